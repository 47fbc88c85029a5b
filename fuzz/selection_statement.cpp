// Selection statements under any input, over a small drawing of two layers,
// a field and a few lines. First byte even: the rest is a statement text,
// parsed, printed, compiled and evaluated; a text that parses prints in the
// fixed keyword form a text that parses again, and what that prints
// reparses to the same statement stream. First byte odd: the rest is a
// statement stream as the dialog and the macro language append it, printed,
// compiled and evaluated; nothing reads past it and a refused compile leaves
// no code.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtSets.h"
#include "core/commands/KtStatementSet.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbLine.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/CAD_Buf.h"
#include "core/util/KtGrammar.h"

namespace {

struct Drawing {
    Drawing()
    {
        FuzzInstallKtApp();
        KtDwgSetSelectionFactory(&KtSetsMake);
        CAD_BufInit();
        tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        dwg->Create();
        sets = KtDwgGetSets(dwg.get());
        auto* layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetTablePtr(2));
        const int beds = layers ? layers->AddLAY("Beds", "", KtLayer::eLayerState(0), -1, -1, -1, 0) : 0;
        const int paths = layers ? layers->AddLAY("Paths", "", KtLayer::eLayerState(0), -1, -1, -1, 0) : 0;
        if (auto* fields = dynamic_cast<KtTbl_FIELD*>(dwg->GetTablePtr(3))) {
            KtField species;
            species.type[0] = KtTbl_FIELD::kString;
            fields->AddFLD("Species", &species);
        }
        for (int i = 0; i < 6; ++i) {
            auto* line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, i + 1.0, 0));
            line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            line->SetLayer(i < 3 ? beds : paths);
            lines.push_back(line);
        }
    }
    std::unique_ptr<KtTables> tables;
    std::unique_ptr<KtDwg> dwg;
    KtSets* sets = nullptr;
    std::vector<KtDbLine*> lines;
};

Drawing& TheDrawing()
{
    static Drawing drawing;
    return drawing;
}

struct Slot {
    explicit Slot(Drawing& d) : drawing(d)
    {
        slot = d.sets ? d.sets->Create(KtSet::kCreateStatement, 3) : KtSets::kNoSlot;
        set = slot == KtSets::kNoSlot ? nullptr : dynamic_cast<KtStatementSet*>(d.sets->GetSet(slot));
        if (!set)
            std::abort();
    }
    ~Slot() { drawing.sets->Destroy(slot); }
    Drawing& drawing;
    int slot = 0;
    KtStatementSet* set = nullptr;
};

std::string Printed(KtStatementSet& set, bool literal)
{
    std::vector<char> text(16384, '\0');
    set.Format(text.data(), static_cast<unsigned>(text.size()), literal);
    if (!std::memchr(text.data(), 0, text.size()))
        std::abort();
    return text.data();
}

void Evaluate(Drawing& d, KtStatementSet& set)
{
    Printed(set, false);
    if (!set.Check()) {
        if (!set.OpCodes().empty() || !set.Tests().empty())
            std::abort();
        return;
    }
    for (KtDbLine* line : d.lines)
        set.TestEntity(line, (set.EvaluationMode() & KtSet::kEvalDisjunction) != 0);
}

// The text parses into the set; false when it is refused.
bool Parse(KtStatementSet& set, const std::string& text)
{
    KtGrammar grammar(text.c_str(), 0);
    return set.ParseExpression(&grammar, nullptr);
}

// Texts whose round trip the printed form keeps: printable ASCII and no
// entity list printed short.
bool Plain(const std::string& printed)
{
    for (char c : printed)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    return printed.find(".] ") == std::string::npos;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const auto le32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const auto le64 = [](double v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
    std::string box = "\x01" + le32(0x4030) + le32(0x11);
    for (double v : {0.0, 0.0, 0.0, 3.0, 3.0, 0.0})
        box += le64(v);
    std::string deep(1, '\0');
    for (int i = 0; i < 300; ++i)
        deep += "(";
    deep += "all";
    return {
        std::string("\x00", 1) + "lay = Beds AND NOT col = 1",
        std::string("\x00", 1) + "(ent = [1 2 3] OR layer = Paths) BUT inside 0 0 2 9",
        std::string("\x00", 1) + "totally inside irregular 0 0, 4 0, 4 4, 0 4 OR ALL",
        std::string("\x00", 1) + "db Species = ro?e* OR db 'Species' >= 'b'",
        std::string("\x00", 1) + "layer = %getstring(Which) OR width = %current",
        std::string("\x00", 1) + "all all not all",
        std::string("\x00", 1) + "lay*er = '",
        std::string("\x00", 1) + "db 'x' !",
        std::string("\x00", 1) + "inside %argbox",
        std::string("\x00", 1) + "\xff\xfe\x80 layer",
        deep,
        box,
        "\x01" + le32(0x10) + le32(6) + le32(0x4020) + le32(2) + le32(1) + le32(2),
        "\x01" + le32(0x4080) + le32(0x21) + le32(0x7fffffff),
        "\x01" + le32(0x4070) + le32(0) + le32(1) + "\x05" + "ab*c?",
        "\x01" + le32(0x1020) + "\x03" + "Ask",
        "\x01" + le32(0xF0) + le32(3) + le32(4),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 20000)
        return 0;
    Drawing& d = TheDrawing();
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        Slot one(d);
        if (one.set->AddData(rest.data(), static_cast<unsigned>(rest.size())) != KT_STATUS_OK)
            return 0;
        Printed(*one.set, true);
        Evaluate(d, *one.set);
        return 0;
    }
    std::string printed;
    {
        Slot one(d);
        if (!Parse(*one.set, rest))
            return 0;
        printed = Printed(*one.set, true);
        Evaluate(d, *one.set);
    }
    // A text holding both quotes has no printed form that reads back.
    if (!Plain(printed) || (rest.find('\'') != std::string::npos && rest.find('"') != std::string::npos))
        return 0;
    // What prints parses again; from then on printing and parsing keep the
    // statement stream.
    Slot second(d);
    if (!Parse(*second.set, printed))
        std::abort();
    const std::string again = Printed(*second.set, true);
    Slot third(d);
    if (!Parse(*third.set, again) || third.set->Statement() != second.set->Statement() ||
        Printed(*third.set, true) != again)
        std::abort();
    Evaluate(d, *third.set);
    return 0;
}
