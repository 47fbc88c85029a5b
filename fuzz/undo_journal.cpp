// Replaying a damaged undo log: the bytes after the first are put into the
// open group of a drawing holding a few lines, a circle and a group, which
// is then undone, redone and undone again (first byte 'U') or rolled back
// from its start (first byte 'B'). Afterwards every entity of the drawing
// has a number of its own, and the step counts are what the replays left.
#include "fuzz/support/FuzzSeeds.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtUndo.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "platform/PfUi.h"

namespace {

class QuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override { return PfDefaultAnswer(request.buttons); }
};

// The drawing every input starts from, and the entities that make it.
struct Scene {
    Scene()
    {
        made = std::make_unique<KtDwg>();
        made->Create();
        dwg = made.get();
        lines[0] = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
        lines[1] = Add(new KtDbLine(KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0)));
        circle = Add(new KtDbCircle(KtGePoint3d(3, 3, 0), 2));
        group = Add(new KtDbGroup);
        group->GetEntList()->Add(new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0)));
        dwg->UndoOpen("Fuzz");
    }
    template <class T>
    T* Add(T* entity)
    {
        entity->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return entity;
    }
    // The open group's log as it stands.
    std::string OpenLog()
    {
        KtUndoState state;
        if (!dwg->UndoGetState(state))
            return {};
        auto* file = static_cast<KtChainFile*>(state.journal);
        std::string bytes(size_t(file->GetLength()), '\0');
        file->Seek(0, PfSeekFrom::Begin);
        file->Read(bytes.data(), bytes.size());
        file->Seek(state.position, PfSeekFrom::Begin);
        return bytes;
    }

    std::unique_ptr<KtDwg> made;
    KtDwg* dwg = nullptr;
    KtDbLine* lines[2] = {};
    KtDbCircle* circle = nullptr;
    KtDbGroup* group = nullptr;
};

void CheckNumbers(KtDwg& dwg)
{
    std::set<uint32_t> seen;
    std::vector<KtDbEntity*> pending;
    for (KtDbEntity* e : dwg.GetListMain()->Entities())
        pending.push_back(e);
    while (!pending.empty()) {
        KtDbEntity* e = pending.back();
        pending.pop_back();
        if (e->GetUID() == 0 || !seen.insert(e->GetUID()).second)
            std::abort();
        if (KtDbList* members = e->GetEntList(0))
            for (KtDbEntity* m : members->Entities())
                pending.push_back(m);
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    std::vector<std::string> seeds;
    {
        // Every kind of record, as the journal writes them.
        Scene s;
        auto* added = new KtDbLine(KtGePoint3d(4, 4, 0), KtGePoint3d(6, 9, 0));
        added->AddToDwg(s.dwg->EntityHost(), nullptr, 0);
        s.lines[0]->setEndPoint(KtGePoint3d(20, 3, 0));
        s.circle->Delete(0);
        s.lines[1]->setWidth(0.5);
        const std::string log = s.OpenLog();
        seeds.push_back("U" + log);
        seeds.push_back("B" + log);
    }
    {
        // A deleted group with its member, and a change of the other line.
        Scene s;
        s.lines[1]->setStartPoint(KtGePoint3d(-1, 5, 0));
        s.group->Delete(0);
        const std::string log = s.OpenLog();
        seeds.push_back("U" + log + std::string("\x03\x00\x00\x00", 4));
        // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        seeds.push_back("U" + log.substr(0, log.size() / 2));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static QuietUi ui;
    PfSetUi(&ui);
    // One set of tables for the whole run, as a program keeps it while it
    // opens drawing after drawing; building it costs more than most reads.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    {
        Scene s;
        KtUndoState start;
        if (!s.dwg->UndoGetState(start))
            std::abort();
        static_cast<KtChainFile*>(start.journal)->Write(data + 1, size - 1);
        if (data[0] == 'B') {
            if (!s.dwg->UndoBackup(start))
                std::abort();
            if (s.dwg->UndoIsValid() != 0)
                std::abort(); // the log is back at its start
        } else if (size > 1) {
            if (s.dwg->Undo() != 1 || s.dwg->UndoIsValid() != 0 || s.dwg->RedoIsValid() != 1)
                std::abort();
            CheckNumbers(*s.dwg);
            if (s.dwg->Redo() != 1 || s.dwg->RedoIsValid() != 0)
                std::abort();
            CheckNumbers(*s.dwg);
            const int steps = s.dwg->UndoIsValid();
            if (steps > 1 || s.dwg->Undo() != (steps ? 1 : 0))
                std::abort();
        }
        CheckNumbers(*s.dwg);
    }
    PfSetUi(nullptr);
    return 0;
}
