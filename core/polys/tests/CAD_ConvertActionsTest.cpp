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

namespace {

class CAD_ConvertActionsTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        KtCmdDrawingTest::SetUp();
        // A drawing with the command layer's selection sets.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        host.drawing = dwg.get();
    }
    void TearDown() override
    {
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
        return perform ? perform(id, 0, 0) : -1;
    }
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
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 9, 0), KtGePoint3d(3, 9, 0)));
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 12, 0), KtGePoint3d(3, 12, 0)));
    KtSets* sets = KtDwgGetSets(dwg.get());
    ASSERT_NE(sets, nullptr);

    EXPECT_EQ(Perform(104), 1);
    EXPECT_EQ(sets->GetEntityCount(0), 3u) << "two lines and the group";

    sets->UserClear(false, false);
    ASSERT_TRUE(sets->UserAdd(group, false));
    dwg->UndoOpen("Explode");
    EXPECT_EQ(Perform(96), 1);
    EXPECT_EQ(MainCount(), 4u) << "the group's two lines take its place beside the two lines";
}

TEST_F(CAD_ConvertActionsTest, WithoutAnActiveDrawingNothingHappens)
{
    host.drawing = nullptr;
    EXPECT_EQ(Perform(104), 0);
    EXPECT_EQ(Perform(96), 0);
}

} // namespace
