// The entity walk confined to a world box over a drawing's main list: the
// entities it visits, in the walk's order and under its layer flags; the
// spatial index behind it following adds, deletions, recorded changes, undo
// and redo; entities leaving the list in the middle of a walk; and a large
// random plan where it must agree with testing every entity's extent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/records/KtGeInsert.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/KtGet.h"
#include "geometry/primitives/KtGeExtent.h"

namespace {

KtGeExtent Box(double x0, double y0, double x1, double y1)
{
    return KtGeExtent(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

class KtDwgBoxedWalkTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        dwg = NewDrawing();
    }
    void TearDown() override
    {
        dwg.reset();
        KtDwgFileFixture::TearDown();
    }
    KtDbLine* Line(double x0, double y0, double x1, double y1, std::uint32_t flags = KtDbEntity::kAddNoUndo)
    {
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, flags);
        return line;
    }
    std::vector<KtDbEntity*> Walk(const KtGeExtent* box, unsigned flags = 0)
    {
        KtDbEntities* entities = dwg->Entities();
        KtGet walker;
        entities->GetReset(flags, walker, box);
        std::vector<KtDbEntity*> seen;
        while (KtDbEntity* e = entities->GetNext(walker))
            seen.push_back(e);
        return seen;
    }
    std::unique_ptr<KtDwg> dwg;
};

using Seen = std::vector<KtDbEntity*>;

TEST_F(KtDwgBoxedWalkTest, VisitsOnlyWhatMeetsTheBoxInTheWalksOrder)
{
    KtDbLine* a = Line(0, 0, 10, 0);      // along the bottom
    KtDbLine* b = Line(20, 20, 30, 30);   // up and right
    KtDbLine* c = Line(5, -5, 5, 5);      // crosses a
    auto* ring = new KtDbCircle(KtGePoint3d(50, 50, 0), 5);
    ring->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo); // extent 45..55
    const struct {
        const char* name;
        KtGeExtent box;
        Seen forward;
    } rows[] = {
        {"around the crossing", Box(4, -1, 6, 1), {a, c}},
        {"touching a's end only", Box(10, 0, 12, 2), {a}},
        {"between everything", Box(12, 12, 18, 18), {}},
        {"inside the circle's extent", Box(49, 49, 51, 51), {ring}},
        {"corners given the other way round", Box(31, 31, 19, 19), {b}},
        {"all of them", Box(-100, -100, 100, 100), {a, b, c, ring}},
        {"a point on b", Box(25, 25, 25, 25), {b}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Walk(&row.box), row.forward);
        Seen backward(row.forward.rbegin(), row.forward.rend());
        EXPECT_EQ(Walk(&row.box, KtGet::kBackwards), backward);
    }
    // Without a box the walk is the whole list as before, also for a walker
    // that walked a box until this reset.
    EXPECT_EQ(Walk(nullptr), (Seen{a, b, c, ring}));
    KtDbEntities* entities = dwg->Entities();
    KtGet walker;
    const KtGeExtent box = Box(4, -1, 6, 1);
    entities->GetReset(0, walker, &box);
    ASSERT_EQ(entities->GetNext(walker), a);
    entities->GetReset(0, walker);
    Seen all;
    while (KtDbEntity* e = entities->GetNext(walker))
        all.push_back(e);
    EXPECT_EQ(all, (Seen{a, b, c, ring}));
}

TEST_F(KtDwgBoxedWalkTest, KeepsTheLayerFlags)
{
    auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    const int hidden = layers->AddLAY("Hidden", "", KtLayer::kMasked, 1, 1, 0, 2);
    KtDbLine* shown = Line(0, 0, 10, 0);
    KtDbLine* masked = Line(0, 1, 10, 1);
    masked->SetLayer(hidden);
    const KtGeExtent box = Box(4, -1, 6, 2);
    EXPECT_EQ(Walk(&box), (Seen{shown, masked}));
    EXPECT_EQ(Walk(&box, KtDbEntities::kSkipMaskedLayers), (Seen{shown}));
    EXPECT_EQ(Walk(&box, KtDbEntities::kSkipMaskedLayers | KtGet::kBackwards), (Seen{shown}));
}

TEST_F(KtDwgBoxedWalkTest, FollowsAddsDeletionsChangesUndoAndRedo)
{
    const KtGeExtent box = Box(100, 100, 110, 110);
    KtDbLine* far = Line(0, 0, 1, 1);
    EXPECT_EQ(Walk(&box), Seen{});
    // Added.
    dwg->UndoOpen("Add");
    KtDbLine* inside = Line(101, 101, 102, 102, 0);
    EXPECT_EQ(Walk(&box), Seen{inside});
    // Moved in by a recorded change.
    dwg->UndoOpen("Move");
    {
        KtEntityChange change(*far);
        far->setEndPoint(KtGePoint3d(105, 105, 0));
    }
    EXPECT_EQ(Walk(&box), (Seen{far, inside}));
    // Undone, then redone.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Walk(&box), Seen{inside});
    ASSERT_EQ(dwg->Redo(true), 1);
    ASSERT_EQ(Walk(&box).size(), 2u);
    // Deleted (recorded), and the deletion undone.
    dwg->UndoOpen("Delete");
    KtDbEntity* moved = Walk(&box).front();
    moved->Delete(0);
    ASSERT_EQ(Walk(&box).size(), 1u);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Walk(&box).size(), 2u);
    // Undoing the add takes the added line away again.
    ASSERT_EQ(dwg->Undo(true), 1); // the move
    ASSERT_EQ(dwg->Undo(true), 1); // the add
    EXPECT_EQ(Walk(&box), Seen{});
}

TEST_F(KtDwgBoxedWalkTest, AnEntityLeavingDuringTheWalkIsPassedOver)
{
    std::vector<KtDbLine*> lines;
    for (int i = 0; i < 6; ++i)
        lines.push_back(Line(i, 0, i, 10));
    const KtGeExtent box = Box(-1, 4, 10, 6);
    KtDbEntities* entities = dwg->Entities();
    KtGet walker;
    entities->GetReset(0, walker, &box);
    ASSERT_EQ(entities->GetNext(walker), lines[0]);
    // A new one joins, then lines 1 and 3 go for good (freed) before the
    // walk reaches them. The new line is made first so that it cannot take
    // a freed line's memory and pass for it.
    Line(7, 0, 7, 10);
    lines[1]->Delete(KtDbEntity::kAddNoUndo);
    lines[3]->Delete(KtDbEntity::kAddNoUndo);
    Seen rest;
    while (KtDbEntity* e = entities->GetNext(walker))
        rest.push_back(e);
    EXPECT_EQ(rest, (Seen{lines[2], lines[4], lines[5]}));
}

// A group's box is its members': a member changed in place moves the group
// in or out of a box, though only the member list heard of the change.
TEST_F(KtDwgBoxedWalkTest, FollowsAChangeOfAGroupsMember)
{
    KtDwgAddDrawing add(*dwg);
    KtDbGroup* group = nullptr;
    ASSERT_EQ(CAD_EntBeginGroup(&add, &group), KT_STATUS_OK);
    const AcGeLineSeg3d segment(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    KtDbEntity* member = nullptr;
    ASSERT_EQ(CAD_EntAddLine(&add, &segment, nullptr, nullptr, &member), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndGroup(&add), KT_STATUS_OK);
    ASSERT_NE(group, nullptr);
    auto* line = dynamic_cast<KtDbLine*>(member);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetList(), group->GetEntList());
    const KtGeExtent box = Box(50, 50, 60, 60);
    EXPECT_EQ(Walk(&box), Seen{});
    line->setEndPoint(KtGePoint3d(55, 55, 0)); // a recorded change of the member
    EXPECT_EQ(Walk(&box), Seen{group});
    line->setEndPoint(KtGePoint3d(2, 2, 0));
    EXPECT_EQ(Walk(&box), Seen{});
}

// Redefining a symbol recomputes its inserts' boxes: the walk finds an
// insert where its new definition reaches and no longer where only the old
// one did.
TEST_F(KtDwgBoxedWalkTest, FollowsASymbolRedefinedUnderItsInserts)
{
    KtDwgAddDrawing add(*dwg);
    KtGeSymbol symbolRecord;
    symbolRecord.m_name = "Hedge";
    KtDbSymbol* symbol = nullptr;
    ASSERT_EQ(CAD_EntBeginSymbol(&add, &symbolRecord, nullptr, &symbol, 1, 0), KT_STATUS_OK);
    const AcGeLineSeg3d small(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    ASSERT_EQ(CAD_EntAddLine(&add, &small, nullptr, nullptr, nullptr), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
    KtGeInsert record;
    record.m_name = "Hedge";
    record.SetPosition(100, 100, 0);
    KtDbEntity* insert = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&add, &record, nullptr, nullptr, &insert), KT_STATUS_OK);
    ASSERT_NE(insert, nullptr);
    const KtGeExtent near = Box(100.5, 100.5, 100.6, 100.6);
    const KtGeExtent far = Box(120, 120, 121, 121);
    EXPECT_EQ(Walk(&near), Seen{insert});
    EXPECT_EQ(Walk(&far), Seen{});
    // The definition now reaches from (10, 10) to (30, 30) of its own.
    ASSERT_EQ(CAD_EntBeginSymbolEdit(&add, symbol, 0), KT_STATUS_OK);
    const AcGeLineSeg3d large(AcGePoint3d(10, 10, 0), AcGePoint3d(30, 30, 0));
    ASSERT_EQ(CAD_EntAddLine(&add, &large, nullptr, nullptr, nullptr), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndSymbolEdit(&add), KT_STATUS_OK);
    EXPECT_EQ(Walk(&far), Seen{insert});
    EXPECT_EQ(Walk(&near), Seen{});
}

// A plan of random lines and circles: for every box the boxed walk visits
// exactly the entities whose own extent meets it, in list order.
TEST_F(KtDwgBoxedWalkTest, AgreesWithAskingEveryEntityOnARandomPlan)
{
    std::mt19937 random(55);
    std::uniform_real_distribution<double> at(0, 1000), size(0, 40);
    for (int i = 0; i < 3000; ++i) {
        const double x = at(random), y = at(random);
        if (i % 3 == 0) {
            auto* circle = new KtDbCircle(KtGePoint3d(x, y, 0), size(random) + 0.5);
            circle->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        } else {
            Line(x, y, x + size(random) - 20, y + size(random) - 20);
        }
    }
    KtDbList* main = dwg->GetListMain();
    for (int i = 0; i < 300; ++i) {
        const double x = at(random), y = at(random), w = size(random) / 4;
        const KtGeExtent box = Box(x - w, y - w, x + w, y + w);
        Seen expected;
        for (KtDbEntity* e : main->Entities()) {
            KtGeExtent extent;
            ASSERT_TRUE(e->GetExtent(extent));
            if (extent.Min().x <= x + w && x - w <= extent.Max().x && extent.Min().y <= y + w &&
                y - w <= extent.Max().y)
                expected.push_back(e);
        }
        ASSERT_EQ(Walk(&box), expected) << "box " << i;
    }
}

// Adds at the end, deletions (recorded and for good) and recorded changes are
// followed entity by entity: the walk agrees with asking every entity after
// each of them, and the list is not read whole again. A change naming no
// entity (a reorder) has it read whole once, and still agrees.
TEST_F(KtDwgBoxedWalkTest, FollowsNamedChangesWithoutReadingTheListAgain)
{
    std::mt19937 random(75);
    std::uniform_real_distribution<double> at(0, 1000), size(0, 40);
    for (int i = 0; i < 2000; ++i) {
        const double x = at(random), y = at(random);
        Line(x, y, x + size(random) - 20, y + size(random) - 20);
    }
    KtDbList* main = dwg->GetListMain();
    const KtEntityIndex& index = dwg->Entities()->MainIndex();
    auto expected = [&](const KtGeExtent& box) {
        Seen seen;
        for (KtDbEntity* e : main->Entities()) {
            KtGeExtent extent;
            if (!e->GetExtent(extent) || (extent.Min().x <= box.Max().x && box.Min().x <= extent.Max().x &&
                                             extent.Min().y <= box.Max().y && box.Min().y <= extent.Max().y))
                seen.push_back(e);
        }
        return seen;
    };
    auto someBox = [&]() {
        const double x = at(random), y = at(random), w = 5 + size(random);
        return Box(x - w, y - w, x + w, y + w);
    };
    const KtGeExtent first = someBox();
    ASSERT_EQ(Walk(&first), expected(first));
    const std::uint64_t builds = index.Builds();
    dwg->UndoOpen("Edits");
    for (int step = 0; step < 150; ++step) {
        std::vector<KtDbEntity*> all(main->Entities().begin(), main->Entities().end());
        std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
        auto* line = dynamic_cast<KtDbLine*>(all[pick(random)]);
        ASSERT_NE(line, nullptr);
        const double x = at(random), y = at(random);
        switch (step % 4) {
        case 0: // a new line at the end, recorded
            Line(x, y, x + 3, y + 3, 0);
            break;
        case 1: // moved by a recorded change
        {
            KtEntityChange change(*line);
            line->setStartPoint(KtGePoint3d(x, y, 0));
            line->setEndPoint(KtGePoint3d(x + 2, y - 2, 0));
        } break;
        case 2: // deleted, recorded
            line->Delete(0);
            break;
        default: // gone for good
            line->Delete(KtDbEntity::kAddNoUndo);
            break;
        }
        const KtGeExtent box = step % 4 == 1 ? Box(x - 1, y - 3, x + 3, y + 1) : someBox();
        ASSERT_EQ(Walk(&box), expected(box)) << "step " << step;
    }
    EXPECT_EQ(index.Builds(), builds);
    // Undone: the list comes back as it was, and the walk with it.
    ASSERT_EQ(dwg->Undo(true), 1);
    for (int i = 0; i < 20; ++i) {
        const KtGeExtent box = someBox();
        ASSERT_EQ(Walk(&box), expected(box)) << "after the undo, box " << i;
    }
    // A reorder names no entity: the list is read whole, once.
    std::vector<KtDbEntity*> order(main->Entities().begin(), main->Entities().end());
    std::reverse(order.begin(), order.end());
    const std::uint64_t beforeReorder = index.Builds();
    ASSERT_TRUE(main->Reorder(order));
    for (int i = 0; i < 20; ++i) {
        const KtGeExtent box = someBox();
        ASSERT_EQ(Walk(&box), expected(box)) << "after the reorder, box " << i;
    }
    EXPECT_EQ(index.Builds(), beforeReorder + 1);
}

} // namespace
