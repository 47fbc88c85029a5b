// The conversion driver: a selection exploded or converted as one undo step
// whose one undo gives back the drawing byte for byte; selections that do
// not convert; a run that fails part-way; fresh ids; and inserts exploded by
// their symbol's lists and pens. Expected placements come from the insert's
// closed-form transform.
#include "core/polys/CAD_Convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntitiesHost.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtSet.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double kPi = 3.14159265358979323846;
// Placed points pass through a sine and cosine; cos(kPi / 2) comes out near 6e-17 and not as 0, so
// coordinates are compared within this distance and not for equality.
constexpr double kTol = 1e-9;

// Supplies the command texts that become undo step names. Only kind 3 of two commands has a text,
// so a step name checked in a test must come from one of those two; another command needs its text
// added here first.
class CommandTexts : public KtTestAppFlags {
public:
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        const char* text = nullptr;
        if (kind == 3 && id == kConvertExplode)
            text = "Explode";
        else if (kind == 3 && id == kConvertCurveToPoly)
            text = "Convert to polyline";
        // An unknown id or kind returns 0 before the buffer is touched, so the caller must not
        // read the buffer on 0.
        if (!text)
            return 0;
        // snprintf cuts a long text to the buffer's size and still ends it with a zero.
        std::snprintf(buffer, size, "%s", text);
        return 1;
    }
};

// The user's selection as the entity operations see it.
class Selection : public KtDbEntitiesHost {
public:
    // Returned by value: a run can walk its own copy while MakeEntityListCurrent replaces the
    // stored list.
    std::vector<KtDbEntity*> UserEntities() override { return entities; }
    void MakeEntityListCurrent(std::vector<KtEntityHandle> list) override { entities = std::move(list); }
    // Borrowed pointers; the drawing or the test owns the entities. Order counts, because the
    // tests compare whole vectors.
    std::vector<KtDbEntity*> entities;
};

// A result that cannot join a drawing: the allocation fails.
class RefusedLine : public KtDbLine {
public:
    using KtDbLine::KtDbLine;
    // Throws before any argument is used. The failure thus comes while results are being added,
    // after the explosion itself has succeeded, which is the point where a run has work to take
    // back.
    int AddToDwg(KtDbDrawing*, KtDbList*, std::uint32_t) override { throw std::bad_alloc(); }
};

// Explodes into a good line and then one that cannot be added.
class HalfExploding : public KtDbLine {
public:
    using KtDbLine::KtDbLine;
    // A plain line does not explode, so this must answer 1 for the selection to reach Explode at
    // all.
    int CanExplode() override { return 1; }
    // The set and both lines are made with new and handed to the caller. The good line goes in
    // first, so a run that adds the parts in set order has already changed the drawing when the
    // second one throws.
    KtSet* Explode(std::uint32_t) override
    {
        auto* set = new KtSet;
        set->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
        set->Add(new RefusedLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0)));
        return set;
    }
};

// Builds a real drawing on three replaced process-wide hooks: number settings, command texts and
// the drawing host. Each setter returns what was installed before, and TearDown puts it back so
// that later tests see their own.
class CAD_ConvertTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousNumbers = KtSetNumberSettingSource(&m_numbers);
        m_previousApp = KtSetAppCommands(&m_texts);
        m_previousHost = KtDwgSetHost(&m_host);
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        m_dwg->Create();
        // The drawing keeps a plain pointer to m_selection, so the selection has to outlive the
        // drawing; TearDown and the member order both see to that.
        m_dwg->Entities()->SetHost(&m_selection);
        // After AddToDwg the symbol is a row of the drawing's table, so nothing here deletes it. A
        // fatal failure in SetUp makes gtest skip the test body, so no test runs with a symbol
        // that has no row.
        m_symbol = new KtDbSymbol;
        m_symbol->SetName("Birch");
        ASSERT_GE(m_symbol->AddToDwg(Host(), nullptr, 0), 0) << "a row of the symbol table";
    }
    void TearDown() override
    {
        // The drawing goes first, while the tables, host and texts it was built with are still
        // installed; the hooks are then restored in the reverse of the order in which SetUp
        // replaced them.
        m_dwg.reset();
        m_tables.reset();
        KtDwgSetHost(m_previousHost);
        KtSetAppCommands(m_previousApp);
        KtSetNumberSettingSource(m_previousNumbers);
        KtUtilTest::TearDown();
    }

    KtDbDrawing* Host() { return m_dwg->EntityHost(); }
    KtDbList* Main() { return m_dwg->GetListMain(); }

    // A null list means the drawing's main list, and the drawing holds the entity from then on.
    // The concrete type is returned so that callers can go on setting it up.
    template <class T> T* Add(T* e)
    {
        e->AddToDwg(Host(), nullptr, 0);
        return e;
    }
    KtDbLine* AddLine(double x0, double y0, double x1, double y1)
    {
        return Add(new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0)));
    }
    // The insert joins the drawing before it is named, and the check on GetDefinition proves that
    // the name was bound to the fixture's symbol. Without that binding there would be nothing to
    // explode.
    KtDbInsert* AddInsert(const KtGePoint3d& at, double rotation, double scale)
    {
        auto* insert = Add(new KtDbInsert);
        insert->setName("Birch");
        EXPECT_EQ(insert->GetDefinition(), m_symbol);
        insert->setPosition(at);
        insert->setRotation(KtGeAngle(rotation));
        insert->setScaleFactors(AcGeScale3d(scale, scale, scale));
        return insert;
    }

    // The whole drawing written to memory, for comparing two states byte for byte. A difference in
    // entity order, ids or properties that reaches the file shows up without a check of its own.
    Bytes Save()
    {
        PfMemFile file;
        {
            KtSaveContext save(m_dwg->EntityHost(), &file, 0);
            m_dwg->Save_CAD3D(save);
            // Flushed, and the context destroyed with its block, before the bytes are read;
            // otherwise the tail it still buffers could be absent from the comparison.
            save.Flush();
        }
        return file.GetData();
    }
    // A snapshot of the main list in drawing order. It stays as taken when the list changes later,
    // but it does not keep the entities alive.
    std::vector<KtDbEntity*> MainEntities()
    {
        std::vector<KtDbEntity*> all;
        for (KtDbEntity* e : Main()->Entities())
            all.push_back(e);
        return all;
    }
    // Whether the user saw a message with that text.
    bool Shown(const std::string& text) const
    {
        // Finds the text anywhere in a message box or a status line. The output gathers over the
        // whole test, so tests clear m_out before the call whose message they look for.
        for (const auto& box : m_out.boxes)
            if (box.text.find(text) != std::string::npos)
                return true;
        for (const auto& line : m_out.status)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_previousNumbers = nullptr;
    CommandTexts m_texts;
    KtAppCommands* m_previousApp = nullptr;
    KtDwgHost m_host;
    KtDwgHost* m_previousHost = nullptr;
    KtDbSymbol* m_symbol = nullptr; // a row of the drawing's symbol table
    std::unique_ptr<KtTables> m_tables;
    Selection m_selection;
    // Declared last, so destroyed first: the selection, tables and host it uses are still there
    // even if TearDown has not run.
    std::unique_ptr<KtDwg> m_dwg;
};

// Compares x and y only; a wrong z goes unnoticed here.
void ExpectPoint(const KtGePoint3d& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kTol);
    EXPECT_NEAR(p.y, y, kTol);
}

TEST_F(CAD_ConvertTest, ExplodingReplacesGroupsAndInsertsInOneUndoStep)
{
    m_symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    // The composites stand between entities that stay, so that undo must put
    // each back in its own place for the drawing to come back the same.
    KtDbLine* kept = AddLine(-5, -5, -4, -4);
    auto* group = Add(new KtDbGroup);
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0)));
    group->GetEntList()->Add(new KtDbCircle(KtGePoint3d(7, 7, 0), 2));
    auto* arc = Add(new KtDbArc(KtGePoint3d(0, 0, 0), 1, KtGeAngle(0), KtGeAngle(1.5 * kPi)));
    KtDbInsert* insert = AddInsert(KtGePoint3d(10, 5, 0), kPi / 2, 2.0);
    auto* circle = Add(new KtDbCircle(KtGePoint3d(20, 0, 0), 3));
    // Opened before the snapshot and before the steps are counted, so that steps + 1 below
    // measures only what the explosion adds.
    m_dwg->UndoOpen("Draw");
    const Bytes before = Save();
    const std::uint32_t lastUid = Host()->DBLastUID();
    const int steps = m_dwg->UndoIsValid();
    std::set<std::uint32_t> ids;
    for (KtDbEntity* e : MainEntities())
        ids.insert(e->GetUID());
    // The members' ids are gathered too: parts that kept the id of the group member they came from
    // would fail the check for fresh ids.
    for (KtDbEntity* e : group->GetEntList()->Entities())
        ids.insert(e->GetUID());
    // Insert before arc, although the drawing holds them the other way round. Results must follow
    // the selection's order, while the entities that stay keep the drawing's.
    m_selection.entities = {group, insert, arc, circle};

    ASSERT_EQ(CAD_ExplodeSelection(m_dwg.get()), 1);

    EXPECT_EQ(m_dwg->UndoName(), "Explode");
    EXPECT_EQ(m_dwg->UndoIsValid(), steps + 1) << "one step";
    const std::vector<KtDbEntity*> now = MainEntities();
    // Five entities stood in the list; the group and the insert leave and bring two parts and one
    // part, so 5 - 2 + 3 = 6, with the parts at the end.
    ASSERT_EQ(now.size(), 6u);
    EXPECT_EQ(now[0], kept);
    EXPECT_EQ(now[1], arc);
    EXPECT_EQ(now[2], circle);
    auto* line = dynamic_cast<KtDbLine*>(now[3]);
    auto* ring = dynamic_cast<KtDbCircle*>(now[4]);
    auto* placed = dynamic_cast<KtDbLine*>(now[5]);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(placed, nullptr);
    ExpectPoint(line->endPoint(), 3, 0);
    ExpectPoint(ring->center(), 7, 7);
    // (0,0)-(1,0) scaled by 2, turned a quarter, moved to (10, 5).
    ExpectPoint(placed->startPoint(), 10, 5);
    // (1, 0) becomes (2, 0) by the scale, (0, 2) by the quarter turn and (10, 7) by the move.
    // Another order of these steps gives another point.
    ExpectPoint(placed->endPoint(), 10, 7);
    std::set<std::uint32_t> fresh;
    for (KtDbEntity* r : {now[3], now[4], now[5]}) {
        EXPECT_NE(r->GetUID(), 0u);
        EXPECT_EQ(ids.count(r->GetUID()), 0u) << "a fresh id";
        fresh.insert(r->GetUID());
        EXPECT_TRUE(r->IsHighlighted());
        EXPECT_EQ(r->GetList(), Main());
    }
    // A set of three proves that the parts also differ from each other in id.
    EXPECT_EQ(fresh.size(), 3u);
    // Parts come first in the new selection, then the entities that could not be exploded, in
    // their old order.
    const std::vector<KtDbEntity*> selected{now[3], now[4], now[5], arc, circle};
    EXPECT_EQ(m_selection.entities, selected);

    ASSERT_EQ(m_dwg->Undo(), 1);
    // Ids are never handed out twice: the counter stays where the run left
    // it, and is the one thing undo does not take back.
    EXPECT_GE(Host()->DBLastUID(), *fresh.rbegin());
    // The counter is set back by hand so that the byte comparison covers everything except this
    // one expected difference.
    Host()->SetDBLastUID(lastUid);
    const Bytes after = Save();
    EXPECT_EQ(after, before) << "one undo gives back the drawing";
}

TEST_F(CAD_ConvertTest, LinesAloneCannotBeExploded)
{
    KtDbLine* a = AddLine(0, 0, 1, 0);
    KtDbLine* b = AddLine(0, 1, 1, 1);
    m_dwg->UndoOpen("Draw");
    const Bytes before = Save();
    const int steps = m_dwg->UndoIsValid();
    // The reverse of drawing order, so a selection rebuilt from the main list would be noticed.
    m_selection.entities = {b, a};
    m_out.Clear();

    EXPECT_EQ(CAD_ExplodeSelection(m_dwg.get()), 0);

    EXPECT_TRUE(Shown("Unable to explode any further"));
    EXPECT_EQ(m_selection.entities, (std::vector<KtDbEntity*>{b, a}));
    EXPECT_EQ(Save(), before);
    // A run without results must not leave an empty step behind, which the user would have to undo
    // for nothing.
    EXPECT_EQ(m_dwg->UndoIsValid(), steps);
}

TEST_F(CAD_ConvertTest, ConvertingKeepsWhatDoesNotConvertSelected)
{
    KtDbLine* line = AddLine(0, 0, 1, 0);
    auto* circle = Add(new KtDbCircle(KtGePoint3d(5, 5, 0), 2));
    m_selection.entities = {line, circle};
    // Here the circle converts and the line does not: the circle gives way to a poly of two
    // vertices, and the line stays in place. The result is still 1, since one conversion is
    // enough.
    ASSERT_EQ(CAD_ConvertSelection(m_dwg.get(), kConvertCurveToPoly, nullptr), 1);
    ASSERT_EQ(m_selection.entities.size(), 2u);
    auto* poly = dynamic_cast<KtDbPoly*>(m_selection.entities[0]);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(m_selection.entities[1], line);
    EXPECT_EQ(poly->VertexCount(), 2u);
    EXPECT_EQ(m_dwg->UndoName(), "Convert to polyline");
    // The new poly goes to the end of the main list, while the selection names it before the line
    // that was left.
    EXPECT_EQ(MainEntities(), (std::vector<KtDbEntity*>{line, poly}));

    m_out.Clear();
    m_selection.entities = {line};
    EXPECT_EQ(CAD_ConvertSelection(m_dwg.get(), kConvertCurveToFitted, nullptr), 0);
    EXPECT_TRUE(Shown("Unable to convert entity"));
    EXPECT_EQ(m_selection.entities, (std::vector<KtDbEntity*>{line}));
}

TEST_F(CAD_ConvertTest, ATargetClassAsksForConvertTo)
{
    auto* poly = Add(new KtDbPoly);
    std::vector<KtGePoint3d> points{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    KtGePoly record;
    // Closed, so the edge from (2, 2) back to (0, 0) counts as well: three points give three
    // lines, where an open poly would give two. The record only points at the vector, which must
    // stay alive until SetPOLY returns.
    record.m_flags = KtGePoly::kClosed;
    record.m_count = 3;
    record.m_points = points.data();
    ASSERT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
    m_selection.entities = {poly};
    ASSERT_EQ(CAD_ConvertSelection(m_dwg.get(), kConvertPolyToLines, &KtDbLine::GetThisClass()), 1);
    ASSERT_EQ(m_selection.entities.size(), 3u);
    for (KtDbEntity* e : m_selection.entities)
        EXPECT_NE(dynamic_cast<KtDbLine*>(e), nullptr);
    EXPECT_EQ(Main()->GetCount(), 3u);
}

TEST_F(CAD_ConvertTest, AnEntityNamedTwiceConvertsOnce)
{
    auto* group = Add(new KtDbGroup);
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0)));
    // Lives on the stack and in no drawing. The run must neither delete it nor drop it from the
    // selection.
    KtDbGroup free;
    free.GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    // The second mention of the group comes after the first has already been exploded; converting
    // it again would work on an entity that has left the drawing.
    m_selection.entities = {group, &free, group};
    ASSERT_EQ(CAD_ExplodeSelection(m_dwg.get()), 1);
    ASSERT_EQ(Main()->GetCount(), 1u);
    auto* line = dynamic_cast<KtDbLine*>(Main()->Head());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(m_selection.entities, (std::vector<KtDbEntity*>{line, &free})) << "the free group has no place for parts";
}

TEST_F(CAD_ConvertTest, ARunThatFailsPartWayLeavesTheDrawingAsItWas)
{
    auto* group = Add(new KtDbGroup);
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0)));
    // Between a group that explodes normally and a line that does not, so the failure strikes
    // after the group has been replaced and undoing that is part of what is checked.
    auto* half = Add(new HalfExploding(KtGePoint3d(4, 4, 0), KtGePoint3d(5, 5, 0)));
    KtDbLine* line = AddLine(0, 0, 1, 0);
    m_dwg->UndoOpen("Draw");
    const Bytes before = Save();
    const int steps = m_dwg->UndoIsValid();
    // Ids are kept and not pointers: an entity brought back may be a new object with the old id,
    // and the old pointer may no longer be valid.
    const std::vector<std::uint32_t> ids{group->GetUID(), half->GetUID(), line->GetUID()};
    m_selection.entities = {group, half, line};
    m_out.Clear();

    EXPECT_EQ(CAD_ExplodeSelection(m_dwg.get()), 0);

    const Bytes after = Save();
    EXPECT_EQ(after, before);
    EXPECT_EQ(m_dwg->UndoIsValid(), steps);
    EXPECT_TRUE(Shown("There is insufficient memory"));
    ASSERT_EQ(m_selection.entities.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_selection.entities[i]->GetUID(), ids[i]);
    EXPECT_EQ(Main()->GetCount(), 3u);
}

TEST_F(CAD_ConvertTest, InsertsFallBackToTheOtherListOnlyForPlainExplosion)
{
    // Only the 3D list is filled, so each call below shows whether it looks beyond the list it was
    // asked for.
    m_symbol->GetEntList(kSymList3D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0)));
    KtDbInsert* insert = AddInsert(KtGePoint3d(1, 1, 0), 0.0, 1.0);
    std::unique_ptr<KtSet> plain(insert->Explode(0));
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->GetEntityCount(), 1);
    auto* line = dynamic_cast<KtDbLine*>(plain->GetOneEntity());
    ASSERT_NE(line, nullptr);
    ExpectPoint(line->startPoint(), 1, 1);
    ExpectPoint(line->endPoint(), 1, 2);
    // The parts belong to no drawing, so they are deleted through the set before the set itself
    // goes.
    plain->DeleteEntities(0);
    // Asking for the 2D list by name finds it empty and gives null, although Explode(0) took the
    // 3D line from the same insert.
    EXPECT_EQ(insert->Convert(kConvertInsert2D, 2), nullptr);
    std::unique_ptr<KtSet> solid(insert->Convert(kConvertInsert3D, 2));
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->GetEntityCount(), 1);
    solid->DeleteEntities(0);
    EXPECT_EQ(insert->Convert(kConvertCurveToPoly, 2), nullptr);
    EXPECT_EQ(insert->CanExplode(), 1);
    // An insert without a definition has no list to take parts from, so it yields null and not an
    // empty set.
    KtDbInsert unbound;
    EXPECT_EQ(unbound.Explode(0), nullptr);
}

TEST_F(CAD_ConvertTest, AHundredThousandEntitiesExplodeAndUndo)
{
    constexpr int kCount = 100000;
    std::vector<KtDbEntity*> selection;
    selection.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Odd numbers are plain lines, even ones groups of one line: 50,000 groups each give one
        // part, so the entity count stays at 100,000 throughout.
        if (i % 2) {
            selection.push_back(AddLine(i, 0, i, 1));
            continue;
        }
        auto* group = Add(new KtDbGroup);
        group->GetEntList()->Add(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i + 1, 0, 0)));
        selection.push_back(group);
    }
    m_dwg->UndoOpen("Draw");
    m_selection.entities = selection;
    ASSERT_EQ(CAD_ExplodeSelection(m_dwg.get()), 1);
    EXPECT_EQ(Main()->GetCount(), static_cast<std::size_t>(kCount));
    EXPECT_EQ(m_selection.entities.size(), static_cast<std::size_t>(kCount));
    std::size_t groups = 0;
    for (KtDbEntity* e : Main()->Entities())
        groups += dynamic_cast<KtDbGroup*>(e) ? 1 : 0;
    EXPECT_EQ(groups, 0u);
    ASSERT_EQ(m_dwg->Undo(), 1);
    groups = 0;
    for (KtDbEntity* e : Main()->Entities())
        groups += dynamic_cast<KtDbGroup*>(e) ? 1 : 0;
    EXPECT_EQ(groups, static_cast<std::size_t>(kCount / 2));
}

TEST_F(CAD_ConvertTest, GroupsNestedTenThousandDeepExplodeOneLevel)
{
    constexpr int kDepth = 10000;
    auto* outer = Add(new KtDbGroup);
    KtDbGroup* inner = outer;
    // Starts at 1 because outer is the first level: 9,999 more make 10,000. Only outer is added to
    // the drawing; the others hang on their parent's list.
    for (int i = 1; i < kDepth; ++i) {
        auto* next = new KtDbGroup;
        inner->GetEntList()->Add(next);
        inner = next;
    }
    inner->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    m_dwg->UndoOpen("Draw");
    m_selection.entities = {outer};
    ASSERT_EQ(CAD_ExplodeSelection(m_dwg.get()), 1);
    ASSERT_EQ(Main()->GetCount(), 1u);
    auto* left = dynamic_cast<KtDbGroup*>(Main()->Head());
    ASSERT_NE(left, nullptr) << "one level comes off";
    // The remaining head is the former second level, moved up whole with everything below it.
    EXPECT_NE(left, outer);
    // The journal keeps the deleted group as a file record, and files hold
    // groups nested only so deep: the undo runs, but cannot bring this one
    // back.
    EXPECT_EQ(m_dwg->Undo(), 1);
}

} // namespace
