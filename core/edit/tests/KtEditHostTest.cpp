// The input commands' view of the user's selection through the edit host's
// defaults: the count, the first member and membership come from the
// drawing's selection sets; highlighting an entity draws it so without
// making it a member.
#include <gtest/gtest.h>

#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtDbLine.h"

namespace {

class KtEditHostSelection : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        m_before = KtDwgSetSelectionFactory(&KtSetsMake);
        KtCmdDrawingTest::SetUp();
    }
    void TearDown() override
    {
        KtCmdDrawingTest::TearDown();
        KtDwgSetSelectionFactory(m_before);
    }
    KtDbLine* Line(double y)
    {
        auto* line = new KtDbLine(KtGePoint3d(0, y, 0), KtGePoint3d(1, y, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return line;
    }

private:
    KtDwgSelectionFactory m_before = nullptr;
};

TEST_F(KtEditHostSelection, CountFirstAndMembershipAreTheDrawingsSelection)
{
    KtEditHost& host = KtGetEditHost();
    KtDbLine* a = Line(0);
    KtDbLine* b = Line(1);
    KtSets* sets = KtDwgGetSets(dwg.get());
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(host.SelectedCount(dwg.get()), 0u);
    EXPECT_EQ(host.FirstSelected(dwg.get()), nullptr);
    ASSERT_TRUE(sets->UserAdd(b, false));
    ASSERT_TRUE(sets->UserAdd(a, false));
    EXPECT_EQ(host.SelectedCount(dwg.get()), 2u);
    EXPECT_EQ(host.FirstSelected(dwg.get()), b);
    EXPECT_TRUE(host.IsUserSelected(dwg.get(), a));
    sets->UserDelete(a, false);
    EXPECT_FALSE(host.IsUserSelected(dwg.get(), a));
    // No drawing: nothing selected.
    EXPECT_EQ(host.SelectedCount(nullptr), 0u);
    EXPECT_FALSE(host.IsUserSelected(nullptr, b));
}

TEST_F(KtEditHostSelection, HighlightDrawsWithoutSelecting)
{
    KtEditHost& host = KtGetEditHost();
    KtDbLine* a = Line(0);
    host.Highlight(dwg.get(), a, true);
    EXPECT_TRUE(a->IsHighlighted());
    EXPECT_FALSE(host.IsUserSelected(dwg.get(), a));
    host.Highlight(dwg.get(), a, false);
    EXPECT_FALSE(a->IsHighlighted());
}

} // namespace
