// The one-shot commands this folder performs for the simple command road:
// select all (104) and explode (96) act on the active drawing's selection,
// and both are built, so menus and keys no longer grey them.
#include <gtest/gtest.h>

#include <memory>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/tables/KtVar.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

// Gives each test a fresh drawing, made active through host.drawing, and runs commands by number
// through the registry, so registration is exercised along with the action.
class CAD_ConvertActionsTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        KtCmdDrawingTest::SetUp();
        // A drawing with the command layer's selection sets.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        // Created after the factory is set, so that the drawing gets its selection sets from
        // KtSetsMake.
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        host.drawing = dwg.get();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the drawing goes while its selection factory is still
        // installed.
        dwg.reset();
        KtDwgSetSelectionFactory(m_factoryBefore);
        KtCmdDrawingTest::TearDown();
    }
    KtDbLine* Line(double y)
    {
        auto* line = new KtDbLine(KtGePoint3d(0, y, 0), KtGePoint3d(10, y, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return line;
    }
    long Perform(int id)
    {
        KtCmdPerformer perform = KtFindCommandPerformer(id);
        // -1 marks a number with no performer, which keeps it apart from the 0 of an action that
        // did nothing.
        return perform ? perform(id, 0, 0) : -1;
    }
    // Counts top-level entities only: a group is one, whatever it holds.
    size_t MainCount() { return dwg->GetListMain()->GetCount(); }

private:
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

TEST_F(CAD_ConvertActionsTest, SelectAllAndExplodeAreBuiltCommands)
{
    EXPECT_TRUE(KtHasCommandAction(96));
    EXPECT_TRUE(KtHasCommandAction(104));
}

TEST_F(CAD_ConvertActionsTest, SelectAllTakesEveryEntityAndExplodeBreaksTheSelectedGroup)
{
    Line(0);
    Line(5);
    auto* group = new KtDbGroup;
    group->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    // Members go straight into the group's own list, so the main list stays at three entities.
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 9, 0), KtGePoint3d(3, 9, 0)));
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 12, 0), KtGePoint3d(3, 12, 0)));
    KtSets* sets = KtDwgGetSets(dwg.get());
    ASSERT_NE(sets, nullptr);

    EXPECT_EQ(Perform(104), 1);
    EXPECT_EQ(sets->GetEntityCount(0), 3u) << "two lines and the group";

    // Select all left three entities in the set; clearing it lets explode work on the group alone.
    sets->UserClear(false, false);
    ASSERT_TRUE(sets->UserAdd(group, false));
    dwg->UndoOpen("Explode");
    EXPECT_EQ(Perform(96), 1);
    // Three entities, less the group, plus its two lines: 3 - 1 + 2 = 4.
    EXPECT_EQ(MainCount(), 4u) << "the group's two lines take its place beside the two lines";
}

TEST_F(CAD_ConvertActionsTest, WithoutAnActiveDrawingNothingHappens)
{
    host.drawing = nullptr;
    // 0 rather than -1 shows that the command was found and declined for want of a drawing.
    EXPECT_EQ(Perform(104), 0);
    EXPECT_EQ(Perform(96), 0);
}

TEST_F(CAD_ConvertActionsTest, HatchToLinesIsOneUndoStepOfItsLines)
{
    EXPECT_TRUE(KtHasCommandAction(240));
    // A square of four lines around 0..8; hatch 1 turned by -45 (the
    // drawing's entity hatch settings) at scale 4: y = 0.125 + k.
    KtVar& var = dwg->Variables();
    var.HatchSpacing = 0.25;
    var.HatchScale = 1;
    var.HatchAngle = KtGeAngle(0.0);
    var.HatchEntityScale = 4;
    var.HatchEntityAngle = KtGeAngle(-3.14159265358979323846 / 4);
    var.GridSnap = KtGePoint2d(0.25, 0.25);
    // HatchToLines passes this value on as the hatch index.
    var.HatchStyle = 1;
    // The modulo closes the square: the fourth line runs from corner 3 back to corner 0.
    const KtGePoint3d c[4] = {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}};
    for (int i = 0; i < 4; ++i)
        (new KtDbLine(c[i], c[(i + 1) % 4]))->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    // Empties the undo list, so the step found later can only come from the conversion.
    dwg->UndoClear();
    EXPECT_EQ(Perform(104), 1);
    EXPECT_EQ(Perform(240), 1);
    ASSERT_EQ(MainCount(), 5u) << "the four sides and the group of hatch lines";
    KtDbGroup* group = nullptr;
    for (KtDbEntity* e : dwg->GetListMain()->Entities())
        if (auto* g = dynamic_cast<KtDbGroup*>(e))
            group = g;
    ASSERT_NE(group, nullptr);
    // k runs from 0 to 7: the last line lies at y = 7.125, and 8.125 would be outside the square.
    EXPECT_EQ(group->GetEntList()->GetCount(), 8u);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(MainCount(), 4u) << "one undo takes every hatch line away";
}

// One line encloses nothing, so the gathered group stays empty and HatchToLines returns 0 before
// it opens an undo step. The main list keeps its single line and there is nothing to undo.
TEST_F(CAD_ConvertActionsTest, HatchToLinesOverNoAreaLeavesNoGroupAndNoStep)
{
    dwg->Variables().HatchStyle = 1;
    Line(0);
    dwg->UndoClear();
    EXPECT_EQ(Perform(104), 1);
    EXPECT_EQ(Perform(240), 0);
    EXPECT_EQ(MainCount(), 1u);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

} // namespace
