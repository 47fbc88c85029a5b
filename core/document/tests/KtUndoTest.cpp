// The drawing's undo and redo journal: the group log's records byte for
// byte, undo and redo of additions, changes and deletions, the depth bound,
// rolling back to a state, group names, and logs that are damaged.
#include "core/document/KtUndo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDimOrd.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtVar.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/records/KtGeDimension.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Command texts: the names of undo and redo, the tips of two commands.
class CommandTexts : public KtTestAppFlags {
public:
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        const char* text = nullptr;
        if (kind == 0 && id == kUndoCommandUndo)
            text = "Undo";
        else if (kind == 0 && id == kUndoCommandRedo)
            text = "Redo";
        else if (kind == 3 && id == 500)
            text = "Move";
        else if (kind == 3 && id == 501)
            text = "Replace every symbol of the selection by another one";
        if (!text)
            return 0;
        std::snprintf(buffer, size, "%s", text);
        return 1;
    }
};

class CountingHost : public KtDwgHost {
public:
    void UpdateBarsState() override { ++barUpdates; }
    void SendViewCommand(int id) override { viewCommands.push_back(id); }
    void SetModified(KtDwg&, bool modified) override { modifiedMarks += modified ? 1 : 0; }
    void DestroySelectionSet(KtDwg&, int slot) override { destroyedSlots.push_back(slot); }
    int barUpdates = 0;
    int modifiedMarks = 0;
    std::vector<int> viewCommands;
    std::vector<int> destroyedSlots;
};

class KtUndoTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousNumbers = KtSetNumberSettingSource(&m_numbers);
        m_previousApp = KtSetAppCommands(&m_texts);
        m_previousHost = KtDwgSetHost(&m_host);
        m_tables = KtTablesInitTables();
        m_owned = std::make_unique<KtDwg>();
        m_owned->Create();
        m_dwg = m_owned.get();
    }
    void TearDown() override
    {
        m_owned.reset();
        m_tables.reset();
        KtDwgSetHost(m_previousHost);
        KtSetAppCommands(m_previousApp);
        KtSetNumberSettingSource(m_previousNumbers);
        KtUtilTest::TearDown();
    }

    KtDbDrawing* Host() { return m_dwg->EntityHost(); }

    KtDbLine* AddLine(double x0, double y0, double x1, double y1)
    {
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        line->AddToDwg(Host(), nullptr, 0);
        return line;
    }
    KtDbCircle* AddCircle(double x, double y, double r)
    {
        auto* circle = new KtDbCircle(KtGePoint3d(x, y, 0), r);
        circle->AddToDwg(Host(), nullptr, 0);
        return circle;
    }

    // One entity's framed record or body, as a file of this drawing holds it.
    Bytes Record(KtDbEntity& e, bool framed)
    {
        KtMemFile file;
        {
            KtSaveContext writer(Host(), &file, 0);
            if (framed)
                e.WriteEntity(writer);
            else
                e.Save_CAD3D(writer);
            writer.Flush();
        }
        return file.TakeData();
    }
    // The drawing's main list, record after record, in list order.
    Bytes DrawingBytes()
    {
        Bytes all;
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities()) {
            Bytes one = Record(*e, true);
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    }
    // The same records, whatever their order.
    std::vector<Bytes> DrawingRecords()
    {
        std::vector<Bytes> records;
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities())
            records.push_back(Record(*e, true));
        // GCC 12 at -O2 warns that comparing two records hands memcmp 2^63 bytes or more: it does not
        // know that a vector's end never lies before its begin, so to it the shorter size may be negative.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
        std::sort(records.begin(), records.end());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        return records;
    }
    size_t EntityCount() { return DrawingRecords().size(); }
    KtDbEntity* FindByUid(uint32_t uid)
    {
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities())
            if (e->GetUID() == uid)
                return e;
        return nullptr;
    }

    // A new, empty drawing in place of the fixture's.
    void FreshDrawing()
    {
        m_owned.reset();
        m_owned = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_owned->Create());
        m_dwg = m_owned.get();
    }
    // Lines tagged 1 to count (the x of their start), in that order.
    void AddTagged(int count)
    {
        for (int tag = 1; tag <= count; ++tag)
            AddLine(tag, 0, tag, 1);
    }
    // The tags of the main list, head to tail; -1 for an entity not a line.
    std::vector<int> Order()
    {
        std::vector<int> tags;
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities()) {
            auto* line = dynamic_cast<KtDbLine*>(e);
            tags.push_back(line ? int(line->startPoint().x) : -1);
        }
        return tags;
    }
    KtDbEntity* ByTag(int tag)
    {
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities())
            if (auto* line = dynamic_cast<KtDbLine*>(e); line && line->startPoint().x == tag)
                return e;
        return nullptr;
    }
    std::vector<uint32_t> MainUids()
    {
        std::vector<uint32_t> uids;
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities())
            uids.push_back(e->GetUID());
        return uids;
    }
    // The drawing as its file holds it.
    Bytes SavedFile()
    {
        PfMemFile file;
        {
            KtSaveContext save(Host(), &file, 0);
            m_dwg->Save_CAD3D(save);
            save.Flush();
        }
        return file.GetData();
    }

    // The open group's log as it stands.
    Bytes OpenLog()
    {
        KtUndoState state;
        if (!m_dwg->UndoGetState(state))
            return {};
        auto* file = static_cast<KtChainFile*>(state.journal);
        Bytes bytes(size_t(file->GetLength()));
        file->Seek(0, PfSeekFrom::Begin);
        EXPECT_EQ(file->Read(bytes.data(), bytes.size()), bytes.size());
        file->Seek(state.position, PfSeekFrom::Begin);
        return bytes;
    }
    // Puts raw records into the open group, as a damaged log would hold them.
    void AppendToOpenLog(const Bytes& bytes)
    {
        KtUndoState state;
        ASSERT_TRUE(m_dwg->UndoGetState(state));
        static_cast<KtChainFile*>(state.journal)->Write(bytes.data(), bytes.size());
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_previousNumbers = nullptr;
    CommandTexts m_texts;
    KtAppCommands* m_previousApp = nullptr;
    CountingHost m_host;
    KtDwgHost* m_previousHost = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> m_owned;
    KtDwg* m_dwg = nullptr;
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Le32(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// ---- The log ------------------------------------------------------------------------------

TEST_F(KtUndoTest, TheLogHoldsEachRecordAsLaidOutWithNoObjectAddress)
{
    KtDbLine* kept = AddLine(0, 0, 10, 0);
    KtDbCircle* doomed = AddCircle(5, 5, 2);
    m_dwg->UndoOpen("Edit");
    const Bytes keptBody = Record(*kept, false);
    const Bytes doomedRecord = Record(*doomed, true);
    const uint32_t keptUid = kept->GetUID(), doomedUid = doomed->GetUID();

    KtDbLine* added = AddLine(1, 1, 2, 2);
    kept->setStartPoint(KtGePoint3d(-4, 0, 0));
    kept->setStartPoint(KtGePoint3d(-8, 0, 0)); // recorded once per group
    doomed->Delete(0);

    const Bytes expected = Concat({Le32(0), Le32(added->GetUID()), Le32(0), // added, handle slot 0
        Le32(1), Le32(keptUid), Le32(0), Le32(uint32_t(keptBody.size())), keptBody,
        Le32(4), Le32(keptUid), Le32(added->GetUID()), doomedRecord}); // deleted, between its neighbours
    EXPECT_EQ(OpenLog(), expected);
    EXPECT_NE(doomedUid, 0u);
    EXPECT_EQ(m_dwg->UndoIsValid(), 1);
}

TEST_F(KtUndoTest, NothingIsRecordedWithoutAGroupOrWhileSuspended)
{
    // A new drawing opens no group: its entities are not recorded.
    AddLine(0, 0, 1, 1);
    EXPECT_EQ(m_dwg->UndoIsValid(), 0);
    KtUndoState state;
    EXPECT_FALSE(m_dwg->UndoGetState(state));
    EXPECT_EQ(state.position, -1);
    EXPECT_FALSE(m_dwg->UndoBackup(state));

    KtDwg suspended(nullptr, kDwgUndoSuspended);
    ASSERT_TRUE(suspended.Create());
    suspended.UndoOpen("Draw");
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    line->AddToDwg(suspended.EntityHost(), nullptr, 0);
    EXPECT_EQ(suspended.UndoIsValid(), 0);
}

TEST_F(KtUndoTest, AnEmptyGroupIsReusedAndLeavesNoStep)
{
    m_dwg->UndoOpen("First");
    m_dwg->UndoOpen("Second");
    EXPECT_EQ(m_dwg->UndoIsValid(), 0);
    EXPECT_EQ(m_dwg->UndoName(), "Second");
    AddLine(0, 0, 1, 0);
    m_dwg->UndoOpen("Third");
    EXPECT_EQ(m_dwg->UndoIsValid(), 1);
    m_dwg->UndoOpen("Fourth");
    EXPECT_EQ(m_dwg->UndoIsValid(), 1);
}

TEST_F(KtUndoTest, GroupsAreNamedByTheCommandsTip)
{
    const struct {
        int command;
        const char* name;
    } cases[] = {
        {500, "Move"},
        {501, "Replace every symbol of the sel"}, // 31 characters at most
        {static_cast<int>(0x80000000u), "Undefined"},
        {502, "Undefined"}, // a command without a tip
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        m_dwg->UndoOpen(c.command);
        EXPECT_EQ(m_dwg->UndoName(), c.name);
    }
    EXPECT_EQ(std::string(cases[1].name).size(), 31u);
}

TEST_F(KtUndoTest, TheStepsAreListedByNameNewestFirst)
{
    EXPECT_TRUE(m_dwg->UndoNames().empty());
    EXPECT_TRUE(m_dwg->RedoNames().empty());
    // Names kept as given, however long and whatever their bytes.
    const std::string longName(300, 'x');
    const std::string badUtf8 = "Line \xC3\x28 \xFF";
    const std::vector<std::string> given = {"Line", longName, badUtf8, "Circle"};
    for (const std::string& name : given) {
        m_dwg->UndoOpen(name.c_str());
        AddLine(0, 0, 1, 0);
    }
    // The open group is no closed step yet.
    EXPECT_EQ(m_dwg->UndoNames(), (std::vector<std::string>{badUtf8, longName, "Line"}));
    m_dwg->UndoOpen("Next");
    EXPECT_EQ(m_dwg->UndoNames(), (std::vector<std::string>{"Circle", badUtf8, longName, "Line"}));
    m_dwg->Undo();
    m_dwg->Undo();
    EXPECT_EQ(m_dwg->UndoNames(), (std::vector<std::string>{longName, "Line"}));
    EXPECT_EQ(m_dwg->RedoNames(), (std::vector<std::string>{badUtf8, "Circle"}));
    m_dwg->Redo();
    EXPECT_EQ(m_dwg->RedoNames(), (std::vector<std::string>{"Circle"}));
    EXPECT_EQ(m_dwg->UndoName(), badUtf8);

    // A journal of UndoStackDepth steps lists every one of them.
    KtDwg deep(nullptr, 0);
    ASSERT_TRUE(deep.Create());
    const int depth = KtIni::GetIndex(kUndoStackDepth);
    for (int i = 0; i < depth; ++i) {
        deep.UndoOpen(("Step " + std::to_string(i)).c_str());
        (new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 2, 0)))->AddToDwg(deep.EntityHost(), nullptr, 0);
    }
    deep.UndoOpen("Next");
    const std::vector<std::string> names = deep.UndoNames();
    ASSERT_EQ(names.size(), static_cast<size_t>(depth));
    EXPECT_EQ(names.front(), "Step " + std::to_string(depth - 1));
    EXPECT_EQ(names.back(), "Step 0");
}

TEST_F(KtUndoTest, ClearingForgetsEveryStepAndLeavesAnEmptyOpenGroup)
{
    m_dwg->UndoOpen("One");
    AddLine(0, 0, 1, 0);
    m_dwg->UndoOpen("Two");
    AddLine(0, 0, 2, 0);
    m_dwg->Undo();
    ASSERT_EQ(m_dwg->UndoIsValid(), 1);
    ASSERT_EQ(m_dwg->RedoIsValid(), 1);
    EXPECT_EQ(m_dwg->UndoClear(), 1);
    EXPECT_EQ(m_dwg->UndoIsValid(), 0);
    EXPECT_EQ(m_dwg->RedoIsValid(), 0);
    EXPECT_EQ(m_dwg->UndoName(), "");
    KtUndoState state;
    ASSERT_TRUE(m_dwg->UndoGetState(state));
    EXPECT_EQ(state.position, 0);
    // The open group records at once.
    AddLine(0, 0, 3, 0);
    EXPECT_EQ(m_dwg->UndoIsValid(), 1);
}

TEST_F(KtUndoTest, AnEntityReadForUndoIsRecordedAsAnAddition)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0));
    line.SetUID(77);
    KtMemFile file(Record(line, true));
    m_dwg->UndoOpen("Paste");
    KtLoad load(Host(), &file, KtLoad::kLoadRecordUndo);
    std::unique_ptr<KtDbEntity> read = KtDbEntity::ReadEntity(load);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(OpenLog(), Concat({Le32(0), Le32(77), Le32(0)}));
}

// ---- Undo and redo -------------------------------------------------------------------------

TEST_F(KtUndoTest, AddChangeTwiceAndDeleteAreUndoneAndRedoneInTurn)
{
    const std::vector<Bytes> empty = DrawingRecords();

    m_dwg->UndoOpen("Add");
    KtDbLine* line = AddLine(0, 0, 10, 0);
    KtDbCircle* circle = AddCircle(3, 3, 1);
    const uint32_t lineUid = line->GetUID();
    const std::vector<Bytes> afterAdd = DrawingRecords();

    m_dwg->UndoOpen("Change");
    line->setStartPoint(KtGePoint3d(-5, 0, 0));
    line->setEndPoint(KtGePoint3d(20, 7, 0));
    const std::vector<Bytes> afterChange = DrawingRecords();

    m_dwg->UndoOpen("Delete");
    circle->Delete(0);
    const std::vector<Bytes> afterDelete = DrawingRecords();
    ASSERT_EQ(afterDelete.size(), 1u);
    EXPECT_EQ(m_dwg->UndoIsValid(), 3);

    const std::vector<Bytes>* states[] = {&empty, &afterAdd, &afterChange, &afterDelete};
    // Undo walks back through every state, the newest step first.
    for (int step = 3; step >= 1; --step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(m_dwg->Undo(), 1);
        EXPECT_EQ(DrawingRecords(), *states[step - 1]);
        EXPECT_EQ(m_dwg->UndoIsValid(), step - 1);
        EXPECT_EQ(m_dwg->RedoIsValid(), 4 - step);
    }
    // With nothing left to undo nothing happens.
    EXPECT_EQ(m_dwg->Undo(), 0);
    EXPECT_EQ(DrawingRecords(), empty);

    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(m_dwg->Redo(), 1);
        EXPECT_EQ(DrawingRecords(), *states[step]);
        EXPECT_EQ(m_dwg->RedoIsValid(), 3 - step);
    }
    EXPECT_EQ(m_dwg->Redo(), 0);
    EXPECT_EQ(DrawingRecords(), afterDelete);

    // Redone steps are undone again, and the line kept its number throughout.
    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(DrawingRecords(), afterChange);
    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(DrawingRecords(), afterAdd);
    KtDbEntity* found = FindByUid(lineUid);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<KtDbLine*>(found)->startPoint(), KtGePoint3d(0, 0, 0));
}

TEST_F(KtUndoTest, OneUndoOfAChangeRestoresTheDrawingByteForByte)
{
    AddLine(0, 0, 10, 0);
    KtDbLine* line = AddLine(1, 2, 3, 4);
    AddCircle(5, 5, 2.5);
    auto* group = new KtDbGroup;
    group->AddToDwg(Host(), nullptr, 0);
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(7, 7, 0), KtGePoint3d(8, 9, 0)));
    const Bytes before = DrawingBytes();

    m_dwg->UndoOpen(500);
    line->setEndPoint(KtGePoint3d(30, 40, 0));
    line->setWidth(0.25);
    ASSERT_NE(DrawingBytes(), before);
    m_host.viewCommands.clear();
    m_out.Clear();

    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(DrawingBytes(), before);
    // The views redraw, the document is marked, the wait cursor comes and
    // goes and the progress window is titled with the step.
    EXPECT_EQ(m_host.viewCommands, std::vector<int>{kViewCmdUCS});
    EXPECT_GE(m_host.modifiedMarks, 1);
    EXPECT_EQ(m_host.destroyedSlots, std::vector<int>{0});
    EXPECT_EQ(m_out.waitCursor, (std::vector<bool>{true, false}));
    ASSERT_FALSE(m_out.progress.empty());
    EXPECT_EQ(m_out.progress.front(), "begin Undo Move of 100");
    EXPECT_EQ(m_out.progress.back(), "end");

    // Quietly, redo leaves the views and the selection alone.
    m_host.viewCommands.clear();
    m_host.destroyedSlots.clear();
    EXPECT_EQ(m_dwg->Redo(true), 1);
    EXPECT_TRUE(m_host.viewCommands.empty());
    EXPECT_TRUE(m_host.destroyedSlots.empty());
    EXPECT_EQ(line->endPoint(), KtGePoint3d(30, 40, 0));
}

TEST_F(KtUndoTest, DimensionsComeBackWithTheirPointsAndTypeInOneStep)
{
    auto* lin = new KtDbDimLin;
    KtGeDML l;
    l.m_points[0] = KtGePoint3d(0, 0, 0), l.m_points[1] = KtGePoint3d(720, 0, 0);
    l.m_points[2] = KtGePoint3d(360, -192, 0), l.m_points[3] = KtGePoint3d(360, -192, 0);
    l.m_format.m_label = "<>"; // an empty label would come back as this
    lin->SetDIMLIN(l);
    lin->SetDMT(1);
    lin->AddToDwg(Host(), nullptr, 0);
    auto* ord = new KtDbDimOrd;
    KtGeDMO o;
    o.m_points[1] = KtGePoint3d(3, 2, 0), o.m_points[2] = KtGePoint3d(3, 6, 0);
    o.m_format.m_label = "X = <>";
    ord->SetDIMORD(o);
    ord->SetDMT(8);
    ord->AddToDwg(Host(), nullptr, 0);
    const Bytes before = DrawingBytes();

    // A stretch of the linear one, a turn of both, a grip of the ordinate.
    m_dwg->UndoOpen(500);
    l.m_points[1] = KtGePoint3d(840, 0, 0);
    lin->SetDIMLIN(l);
    AcGeMatrix3d turn;
    turn.setToRotation(KtGeAngle::kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(0, 0, 0));
    lin->TransformBy(KtGeMatrix3d(turn));
    ord->TransformBy(KtGeMatrix3d(turn));
    ord->SetOrigin(KtGePoint3d(1, 1, 0));
    ASSERT_EQ(lin->DMT(), 3u);
    ASSERT_NE(DrawingBytes(), before);

    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_EQ(lin->XLine2Point(), KtGePoint3d(720, 0, 0));
    EXPECT_EQ(lin->DMT(), 1u);
    EXPECT_EQ(double(lin->Rotation()), 0.0);
    EXPECT_EQ(ord->Origin(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(ord->LeaderEndPoint(), KtGePoint3d(3, 6, 0));
    EXPECT_EQ(m_dwg->Redo(true), 1);
    EXPECT_EQ(lin->DMT(), 3u);
    EXPECT_EQ(ord->Origin(), KtGePoint3d(1, 1, 0));
}

TEST_F(KtUndoTest, UndoingAGroupTakesItsMembersAlong)
{
    m_dwg->UndoOpen("Group");
    auto* group = new KtDbGroup;
    group->AddToDwg(Host(), nullptr, 0);
    auto* member = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    group->GetEntList()->Add(member);
    const uint32_t memberUid = member->GetUID();
    // The member's change is recorded after the group's addition: once the
    // group is gone, the member must not be found any more.
    member->setEndPoint(KtGePoint3d(4, 4, 0));
    ASSERT_NE(memberUid, 0u);
    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(m_dwg->Redo(), 1);
    ASSERT_EQ(EntityCount(), 1u);
    auto* back = dynamic_cast<KtDbGroup*>(*m_dwg->GetListMain()->Entities().begin());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetEntList()->GetCount(), 1u);
}

TEST_F(KtUndoTest, AnyRecordingForgetsTheRedoSteps)
{
    m_dwg->UndoOpen("Add");
    AddLine(0, 0, 1, 0);
    m_dwg->Undo();
    ASSERT_EQ(m_dwg->RedoIsValid(), 1);
    const int updates = m_host.barUpdates;
    m_dwg->UndoOpen("Other");
    AddLine(0, 0, 2, 0);
    EXPECT_EQ(m_dwg->RedoIsValid(), 0);
    EXPECT_GT(m_host.barUpdates, updates);
}

// ---- Depth -----------------------------------------------------------------------------------

TEST_F(KtUndoTest, TheDepthSettingDropsTheOldestStepOnePerRecording)
{
    ASSERT_EQ(KtIni::GetIndex(kUndoStackDepth), 16); // the setting's default
    std::vector<uint32_t> uids;
    for (int i = 0; i < 17; ++i) {
        m_dwg->UndoOpen(("Step " + std::to_string(i)).c_str());
        uids.push_back(AddLine(i, 0, i, 1)->GetUID());
    }
    m_dwg->UndoOpen("Next");
    ASSERT_EQ(m_dwg->UndoIsValid(), 17); // 17 closed groups, none dropped yet

    // The next recording call drops the oldest one: 16 closed and the open.
    AddLine(100, 0, 100, 1);
    EXPECT_EQ(m_dwg->UndoIsValid(), 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(m_dwg->Undo(), 0);
    // Only the line of the dropped step is left.
    ASSERT_EQ(EntityCount(), 1u);
    EXPECT_NE(FindByUid(uids[0]), nullptr);

    // Each call drops at most one, however far over the bound the list is.
    KtDwg other(nullptr, 0);
    ASSERT_TRUE(other.Create());
    ASSERT_EQ(KtIni::SetIndex(kUndoStackDepth, 256), KT_STATUS_OK);
    for (int i = 0; i < 20; ++i) {
        other.UndoOpen("Step");
        (new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 2, 0)))->AddToDwg(other.EntityHost(), nullptr, 0);
    }
    other.UndoOpen("Next");
    ASSERT_EQ(other.UndoIsValid(), 20);
    ASSERT_EQ(KtIni::SetIndex(kUndoStackDepth, 16), KT_STATUS_OK);
    auto* line = new KtDbLine(KtGePoint3d(0, 5, 0), KtGePoint3d(1, 5, 0));
    line->AddToDwg(other.EntityHost(), nullptr, 0); // 19 closed + the open group
    EXPECT_EQ(other.UndoIsValid(), 20);
    line->setEndPoint(KtGePoint3d(2, 5, 0)); // 18 closed (the line is already recorded)
    EXPECT_EQ(other.UndoIsValid(), 19);
}

// ---- Rolling back ------------------------------------------------------------------------------

TEST_F(KtUndoTest, AnAbandonedChangeRollsBackAndCanBeRecordedAgain)
{
    KtDbLine* line = AddLine(0, 0, 10, 0);
    m_dwg->UndoOpen("Drag");
    const Bytes before = DrawingBytes();
    const Bytes emptyLog = OpenLog();

    KtUndoState state;
    line->BeginChange(&state);
    EXPECT_EQ(state.position, 0);
    line->setEndPoint(KtGePoint3d(50, 50, 0));
    line->AbortChange(state);
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_EQ(OpenLog(), emptyLog); // the rolled-back record is gone
    EXPECT_EQ(m_dwg->UndoIsValid(), 0);

    // The line is recorded afresh by the next change, so undo restores it.
    line->setEndPoint(KtGePoint3d(-3, 0, 0));
    EXPECT_EQ(m_dwg->UndoIsValid(), 1);
    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(DrawingBytes(), before);
}

TEST_F(KtUndoTest, ARollbackAfterTheEntityWasRecordedChangesNothing)
{
    KtDbLine* line = AddLine(0, 0, 10, 0);
    m_dwg->UndoOpen("Drag");
    line->setEndPoint(KtGePoint3d(20, 0, 0));
    const Bytes log = OpenLog();
    KtUndoState state;
    line->BeginChange(&state); // already recorded: nothing is added
    line->setEndPoint(KtGePoint3d(30, 0, 0));
    const Bytes now = DrawingBytes();
    EXPECT_TRUE(m_dwg->UndoBackup(state));
    EXPECT_EQ(DrawingBytes(), now);
    EXPECT_EQ(OpenLog(), log);

    // A rollback to a group no longer open is refused.
    m_dwg->UndoOpen("Next");
    EXPECT_FALSE(m_dwg->UndoBackup(state));
}

TEST_F(KtUndoTest, ARollbackReCreatesWhatWasDeletedAndRemovesWhatWasAdded)
{
    KtDbCircle* circle = AddCircle(1, 1, 1);
    m_dwg->UndoOpen("Try");
    const std::vector<Bytes> before = DrawingRecords();
    KtUndoState state;
    ASSERT_TRUE(m_dwg->UndoGetState(state));
    circle->Delete(0);
    AddLine(0, 0, 4, 4);
    EXPECT_TRUE(m_dwg->UndoBackup(state));
    EXPECT_EQ(DrawingRecords(), before);
    EXPECT_EQ(m_dwg->UndoIsValid(), 0);
}

// ---- Where deleted entities come back --------------------------------------------------------

TEST_F(KtUndoTest, UndoPutsDeletedEntitiesBackWhereTheyStood)
{
    const std::vector<int> all{1, 2, 3, 4, 5};
    const struct {
        const char* what;
        std::vector<int> deleted; // in the order of deletion
        std::vector<int> after;
    } cases[] = {
        {"one from the middle", {3}, {1, 2, 4, 5}},
        {"the head", {1}, {2, 3, 4, 5}},
        {"the tail", {5}, {1, 2, 3, 4}},
        {"a run, first to last", {2, 3, 4}, {1, 5}},
        {"a run, last to first", {4, 3, 2}, {1, 5}},
        {"a run from the middle out", {3, 2, 4}, {1, 5}},
        {"a run at the head", {1, 2}, {3, 4, 5}},
        {"a run at the tail, backwards", {5, 4}, {1, 2, 3}},
        {"two apart", {2, 4}, {1, 3, 5}},
        {"in no order", {4, 1, 5, 2}, {3}},
        {"everything", {3, 1, 5, 2, 4}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDrawing();
        AddTagged(5);
        const std::vector<uint32_t> uids = MainUids();
        m_dwg->UndoOpen("Delete");
        for (int tag : c.deleted) {
            KtDbEntity* e = ByTag(tag);
            ASSERT_NE(e, nullptr);
            e->Delete(0);
        }
        ASSERT_EQ(Order(), c.after);

        EXPECT_EQ(m_dwg->Undo(), 1);
        EXPECT_EQ(Order(), all);
        EXPECT_EQ(MainUids(), uids);
        // Redone and undone again, through the records the replays wrote.
        EXPECT_EQ(m_dwg->Redo(), 1);
        EXPECT_EQ(Order(), c.after);
        EXPECT_EQ(m_dwg->Undo(), 1);
        EXPECT_EQ(Order(), all);
        EXPECT_EQ(MainUids(), uids);
        EXPECT_EQ(m_dwg->Redo(), 1);
        EXPECT_EQ(Order(), c.after);
    }
}

TEST_F(KtUndoTest, DeletionsAtBothEndsAndInsideALongerListComeBackInPlace)
{
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const struct {
        std::vector<int> deleted;
        std::vector<int> after;
    } cases[] = {
        {{1, 9}, {2, 3, 4, 5, 6, 7, 8}},
        {{9, 1}, {2, 3, 4, 5, 6, 7, 8}},
        {{2, 8}, {1, 3, 4, 5, 6, 7, 9}},
        {{3, 4, 6, 7}, {1, 2, 5, 8, 9}},
        {{8, 2, 5}, {1, 3, 4, 6, 7, 9}},
        {{1, 2, 3, 7, 8, 9}, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.deleted));
        FreshDrawing();
        AddTagged(9);
        std::vector<KtDbEntity*> kept;
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities())
            if (std::find(c.deleted.begin(), c.deleted.end(), int(static_cast<KtDbLine*>(e)->startPoint().x)) ==
                c.deleted.end())
                kept.push_back(e);
        m_dwg->UndoOpen("Delete");
        for (int tag : c.deleted)
            ByTag(tag)->Delete(0);
        ASSERT_EQ(Order(), c.after);
        EXPECT_EQ(m_dwg->Undo(), 1);
        EXPECT_EQ(Order(), all);
        // The entities that stayed are the same objects, in the same order.
        std::vector<KtDbEntity*> stayed;
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities())
            if (std::find(kept.begin(), kept.end(), e) != kept.end())
                stayed.push_back(e);
        EXPECT_EQ(stayed, kept);
        EXPECT_EQ(m_dwg->Redo(), 1);
        EXPECT_EQ(Order(), c.after);
        EXPECT_EQ(m_dwg->Undo(), 1);
        EXPECT_EQ(Order(), all);
    }
}

TEST_F(KtUndoTest, AGroupThatAddsAndDeletesANeighbourComesBackInOrder)
{
    struct Step {
        bool add; // else delete
        int tag;
        bool atFront; // where an addition goes
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> after;
    } cases[] = {
        {"added at the end, the one before it deleted", {{true, 9, false}, {false, 3, false}}, {1, 2, 9}},
        {"added at the front, the one after it deleted", {{true, 9, true}, {false, 1, false}}, {9, 2, 3}},
        {"the head deleted, then one added at the front", {{false, 1, false}, {true, 9, true}}, {9, 2, 3}},
        {"the middle deleted, then one added at the end", {{false, 2, false}, {true, 9, false}}, {1, 3, 9}},
        {"two added at the front around a deletion",
            {{true, 8, true}, {false, 1, false}, {true, 9, true}, {false, 2, false}}, {9, 8, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDrawing();
        AddTagged(3);
        m_dwg->UndoOpen("Edit");
        for (const Step& step : c.steps) {
            if (step.add) {
                auto* line = new KtDbLine(KtGePoint3d(step.tag, 0, 0), KtGePoint3d(step.tag, 1, 0));
                line->AddToDwg(Host(), nullptr, step.atFront ? KtDbEntity::kAddAtFront : 0);
            } else {
                KtDbEntity* e = ByTag(step.tag);
                ASSERT_NE(e, nullptr);
                e->Delete(0);
            }
        }
        ASSERT_EQ(Order(), c.after);
        EXPECT_EQ(m_dwg->Undo(), 1);
        EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(m_dwg->Redo(), 1);
        EXPECT_EQ(Order(), c.after);
        EXPECT_EQ(m_dwg->Undo(), 1);
        EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
    }
}

TEST_F(KtUndoTest, ARollbackPutsDeletedEntitiesBackWhereTheyStood)
{
    AddTagged(4);
    m_dwg->UndoOpen("Try");
    KtUndoState state;
    ASSERT_TRUE(m_dwg->UndoGetState(state));
    ByTag(2)->Delete(0);
    ByTag(3)->Delete(0);
    ASSERT_EQ(Order(), (std::vector<int>{1, 4}));
    EXPECT_TRUE(m_dwg->UndoBackup(state));
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(m_dwg->UndoIsValid(), 0);
}

TEST_F(KtUndoTest, ADeletedRecordPlacesItsEntityByTheNeighboursItNames)
{
    const uint32_t kMissing = 999990, kOther = 999991;
    const struct {
        const char* what;
        int kind;
        int previous, next; // tags of the lines named; 0 names none, -1 a UID no entity holds
        std::vector<int> order;
    } cases[] = {
        {"after the one before it", 4, 2, 3, {1, 2, 7, 3}},
        {"after the tail", 4, 3, 0, {1, 2, 3, 7}},
        {"before the one after it when the one before is gone", 4, -1, 3, {1, 2, 7, 3}},
        {"before the head", 4, 0, 1, {7, 1, 2, 3}},
        {"at the front when neither is there", 4, -1, -1, {7, 1, 2, 3}},
        {"at the front when it names none", 4, 0, 0, {7, 1, 2, 3}},
        {"the record without a place: at the front", 2, 0, 0, {7, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDrawing();
        AddTagged(3);
        auto uidOf = [&](int tag, uint32_t missing) -> uint32_t {
            if (tag == 0)
                return 0;
            if (tag < 0)
                return missing;
            return ByTag(tag)->GetUID();
        };
        KtDbLine gone(KtGePoint3d(7, 0, 0), KtGePoint3d(7, 1, 0));
        gone.SetUID(500);
        const Bytes record = Record(gone, true);
        m_dwg->UndoOpen("Hand made");
        if (c.kind == 4)
            AppendToOpenLog(Concat({Le32(4), Le32(uidOf(c.previous, kMissing)), Le32(uidOf(c.next, kOther)), record}));
        else
            AppendToOpenLog(Concat({Le32(2), record}));
        EXPECT_EQ(m_dwg->Undo(), 1);
        EXPECT_EQ(Order(), c.order);
        ASSERT_NE(ByTag(7), nullptr);
        EXPECT_EQ(ByTag(7)->GetUID(), 500u);
    }
}

TEST_F(KtUndoTest, UndoGivesBackTheSavedFileOfTheDrawing)
{
    // Fills that overlap: the order decides which covers which.
    AddLine(0, 0, 10, 0);
    AddCircle(5, 5, 4);
    auto* group = new KtDbGroup;
    group->AddToDwg(Host(), nullptr, 0);
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 3, 0)));
    group->GetEntList()->Add(new KtDbCircle(KtGePoint3d(6, 6, 0), 3));
    KtDbCircle* over = AddCircle(6, 5, 4);
    AddLine(0, 10, 10, 10);
    const Bytes before = SavedFile();
    const uint32_t lastUid = Host()->DBLastUID();

    // A plain deletion hands out no number: the file comes back as it was.
    m_dwg->UndoOpen("Delete");
    over->Delete(0);
    group->Delete(0);
    ASSERT_NE(SavedFile(), before);
    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(Host()->DBLastUID(), lastUid);
    EXPECT_EQ(SavedFile(), before);

    // The group replaced by copies of its members at the end of the list,
    // as an explode does: the two copies took the next two numbers, which
    // undo does not take back.
    auto* back = dynamic_cast<KtDbGroup*>(m_dwg->GetListMain()->Next(m_dwg->GetListMain()->Next(
        m_dwg->GetListMain()->Head())));
    ASSERT_NE(back, nullptr);
    m_dwg->UndoOpen("Explode");
    for (KtDbEntity* member : back->GetEntList()->Entities())
        member->Copy().release()->AddToDwg(Host(), nullptr, 0);
    back->Delete(0);
    ASSERT_EQ(EntityCount(), 6u);
    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(Host()->DBLastUID(), lastUid + 2);
    Host()->SetDBLastUID(lastUid);
    EXPECT_EQ(SavedFile(), before);
}

// ---- Damaged logs ----------------------------------------------------------------------------

TEST_F(KtUndoTest, AnUnknownRecordKindEndsTheReplay)
{
    KtDbLine* first = AddLine(0, 0, 1, 0);
    KtDbLine* second = AddLine(0, 1, 1, 1);
    const uint32_t firstUid = first->GetUID(), secondUid = second->GetUID();
    m_dwg->UndoOpen("Damaged");
    AppendToOpenLog(KtTestBytes().i32(0).u32(firstUid).u32(0xDEADBEEF).i32(7).i32(0).u32(secondUid).u32(0).data);
    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(FindByUid(firstUid), nullptr); // the handle slot is ignored
    EXPECT_NE(FindByUid(secondUid), nullptr);
}

TEST_F(KtUndoTest, DamagedRecordsAreSkippedOrEndTheReplayWithoutHarm)
{
    KtDbLine* line = AddLine(0, 0, 1, 0);
    KtDbLine* other = AddLine(0, 3, 1, 3);
    const uint32_t uid = line->GetUID(), otherUid = other->GetUID();
    const Bytes lineBefore = Record(*line, true);

    // A deleted record whose body is shorter than its length is skipped; a
    // changed record of a missing entity is skipped by its length; a changed
    // record whose body cannot be read leaves the entity as it was; then an
    // added record still applies.
    Bytes garbageBody(12, 0xFF);
    m_dwg->UndoOpen("Damaged");
    AppendToOpenLog(KtTestBytes()
            .i32(2).i32(KtDbLine::kType).u32(4).u32(0xFFFFFFFF) // a line body of four bytes
            .i32(1).u32(999999).u32(0).u32(8).u32(1).u32(2)     // no such entity
            .i32(1).u32(uid).u32(0).u32(12).raw(garbageBody.data(), garbageBody.size())
            .i32(0).u32(otherUid).u32(0)
            .data);
    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(FindByUid(otherUid), nullptr);
    ASSERT_EQ(EntityCount(), 1u);
    EXPECT_EQ(Record(*line, true), lineBefore);

    // A length past the end of the data ends the replay.
    m_dwg->UndoOpen("Cut");
    AppendToOpenLog(KtTestBytes().i32(1).u32(uid).u32(0).u32(0x7FFFFFFF).u32(5).data);
    EXPECT_EQ(m_dwg->Undo(), 1);
    EXPECT_EQ(Record(*line, true), lineBefore);
}

// Every UID of the main list, nested members included.
std::vector<uint32_t> AllUids(KtDbList& list)
{
    std::vector<uint32_t> uids;
    for (KtDbEntity* e : list.Entities()) {
        uids.push_back(e->GetUID());
        if (KtDbList* members = e->GetEntList(0)) {
            std::vector<uint32_t> inner = AllUids(*members);
            uids.insert(uids.end(), inner.begin(), inner.end());
        }
    }
    return uids;
}

TEST_F(KtUndoTest, AReCreatedEntityNeverTakesANumberAnotherHolds)
{
    // Deleted records of entities that still exist (a damaged log): a line,
    // and a group whose member is there too.
    KtDbLine* line = AddLine(0, 0, 1, 0);
    auto* group = new KtDbGroup;
    group->AddToDwg(Host(), nullptr, 0);
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(7, 7, 0), KtGePoint3d(8, 9, 0)));
    const std::vector<uint32_t> before = AllUids(*m_dwg->GetListMain());
    ASSERT_EQ(before.size(), 3u);
    m_dwg->UndoOpen("Twice");
    AppendToOpenLog(Concat({Le32(2), Record(*line, true), Le32(2), Record(*group, true)}));
    EXPECT_EQ(m_dwg->Undo(), 1);

    std::vector<uint32_t> uids = AllUids(*m_dwg->GetListMain());
    ASSERT_EQ(uids.size(), 6u);
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(std::adjacent_find(uids.begin(), uids.end()), uids.end());
    EXPECT_EQ(std::count(uids.begin(), uids.end(), 0u), 0);
    for (uint32_t uid : before) // the entities that were there keep theirs
        EXPECT_TRUE(std::binary_search(uids.begin(), uids.end(), uid)) << uid;
}

// ---- The automatic selection ----------------------------------------------------------

// However a command deletes the shape it has just added, the automatic
// selection lets it go: the edit bar no longer offers it, and the next shape
// takes its place without the gone one being touched.
TEST_F(KtUndoTest, ADeletedNewShapeLeavesTheAutomaticSelection)
{
    struct Road {
        const char* name;
        void (*remove)(KtDwg& dwg, KtDbEntity& shape);
    };
    const Road roads[] = {
        {"a recorded deletion", [](KtDwg&, KtDbEntity& shape) { shape.Delete(0); }},
        {"an unrecorded deletion", [](KtDwg&, KtDbEntity& shape) { shape.Delete(KtDbEntity::kAddNoUndo); }},
        // A quiet undo leaves the edit bar alone, so only the deletion
        // itself can tell the automatic selection.
        {"a quiet undo of its addition", [](KtDwg& dwg, KtDbEntity&) { EXPECT_EQ(dwg.Undo(true), 1); }},
    };
    const bool before = KtIni::GetBool(kAutoSelect);
    KtIni::SetBool(kAutoSelect, true);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        FreshDrawing();
        KtDbEntities* ops = m_dwg->Entities();
        ASSERT_NE(ops, nullptr);
        KtAutoSelect* autoSelect = ops->GetAutoSelectObject();
        ASSERT_NE(autoSelect, nullptr);
        KtDbLine* kept = AddLine(5, 5, 6, 6);
        m_dwg->UndoOpen("Add");
        KtDbLine* shape = AddLine(0, 0, 10, 0);
        autoSelect->AddOne(shape);
        ASSERT_EQ(ops->GetEditBarEntity(), shape);

        road.remove(*m_dwg, *shape);
        ASSERT_EQ(EntityCount(), 1u);
        EXPECT_TRUE(autoSelect->Members().empty());
        EXPECT_EQ(ops->GetEditBarEntity(), nullptr);

        KtDbLine* next = AddLine(0, 1, 10, 1);
        autoSelect->AddOne(next);
        EXPECT_EQ(autoSelect->Members(), std::vector<KtDbEntity*>{next});
        EXPECT_EQ(ops->GetEditBarEntity(), next);
        // Another entity leaving the drawing leaves the member alone.
        kept->Delete(0);
        EXPECT_EQ(ops->GetEditBarEntity(), next);
    }
    KtIni::SetBool(kAutoSelect, before);
}

TEST_F(KtUndoTest, AStepGivesBackTheVariablesAsTheyWereWhenItOpened)
{
    KtVar& v = m_dwg->Variables();
    v.DrawingScale = 1.0 / 48;
    v.SheetOrigin = KtGePoint2d(3, 4);
    m_dwg->UndoOpen("Change Scale");
    m_dwg->UndoRecordVariables();
    v.DrawingScale = 1.0 / 96;
    v.SheetOrigin = KtGePoint2d(6, 8);
    m_dwg->UndoRecordVariables(); // once per step: the first state holds
    v.DrawingScale = 0.5;
    KtDbLine* line = AddLine(0, 0, 1, 0);
    ASSERT_TRUE(line);
    m_dwg->UndoOpen("Next");
    ASSERT_EQ(m_dwg->UndoIsValid(), 1);

    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(v.DrawingScale, 1.0 / 48);
    EXPECT_EQ(v.SheetOrigin.x, 3);
    EXPECT_EQ(v.SheetOrigin.y, 4);
    EXPECT_EQ(m_dwg->GetListMain()->GetCount(), 0u);

    ASSERT_EQ(m_dwg->Redo(true), 1);
    EXPECT_EQ(v.DrawingScale, 0.5);
    EXPECT_EQ(v.SheetOrigin.x, 6);
    EXPECT_EQ(v.SheetOrigin.y, 8);
    EXPECT_EQ(m_dwg->GetListMain()->GetCount(), 1u);
}

TEST_F(KtUndoTest, VariablesAreNotRecordedWithoutAGroupOrWhileSuspended)
{
    KtDwg suspended(nullptr, kDwgUndoSuspended);
    ASSERT_TRUE(suspended.Create());
    suspended.UndoOpen("Scale");
    suspended.UndoRecordVariables();
    EXPECT_EQ(suspended.UndoIsValid(), 0);
}

} // namespace
