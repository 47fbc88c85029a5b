// Finding a command's toolbox buttons across the application's bars, one
// after the other.
#include "core/bars/CAD_BarsFindTool.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtBarsInstall.h"
#include "core/bars/tests/KtToolTestFixture.h"

namespace {

class FindToolTest : public KtToolTest {
protected:
    void SetUp() override
    {
        KtToolTest::SetUp();
        KtBarsInstall();
        // The collection of the bar layer, with the tests' windows.
        KtSetBarWindowMaker(KtMakeTestToolWindow);
    }
    void TearDown() override
    {
        bars.clear();
        KtBarsRemove();
        KtToolTest::TearDown();
    }
    KtBar_Tool& Make(const char* section, int slot, const std::vector<KtToolBarDef>& def)
    {
        bars.push_back(std::make_unique<KtBar_Tool>(section, slot, nullptr));
        EXPECT_TRUE(bars.back()->SetToolbox(def.data()));
        EXPECT_NE(bars.back()->Create(nullptr, 0, 0xF000), 0);
        return *bars.back();
    }
    std::vector<std::unique_ptr<KtBar_Tool>> bars;
};

} // namespace

TEST_F(FindToolTest, EveryButtonOfTheCommandIsFoundOnceInBarOrder)
{
    KtBar_Tool& second = Make("B", 13, { { 245, 0, 0, 0 }, { 0, 0, 0, 0 } });
    KtBar_Tool& first = Make("A", 1, { { 201, 0, 0, 0 }, { 245, 0, 1, 0 }, { 269, 1, 0, 0 }, { 245, 1, 1, 0 },
        { 0, 0, 0, 0 } });
    Make("Empty", 21, { { 0, 0, 0, 0 } });
    // A bar given its slot keeps the count; the frame counts them in as it
    // makes them.
    KtGetBars()->SetCount(22);
    struct Hit {
        KtBar_Tool* bar;
        int set, position;
    };
    const Hit expected[] = { { &first, 0, 1 }, { &first, 1, 1 }, { &second, 0, 0 } };
    KtBar_Tool* bar = nullptr;
    int set = -1, position = -1;
    bool cont = false;
    for (const Hit& h : expected) {
        ASSERT_TRUE(CAD_BarsFindTool(245, bar, set, position, cont));
        EXPECT_EQ(bar, h.bar);
        EXPECT_EQ(set, h.set);
        EXPECT_EQ(position, h.position);
        cont = true;
    }
    EXPECT_FALSE(CAD_BarsFindTool(245, bar, set, position, true));
    EXPECT_EQ(bar, nullptr);
    // A new search starts at the first bar again.
    ASSERT_TRUE(CAD_BarsFindTool(245, bar, set, position, false));
    EXPECT_EQ(bar, &first);
    EXPECT_FALSE(CAD_BarsFindTool(999, bar, set, position, false));
}

// Selecting a command: each set that holds it shows it as its current tool,
// pressed; the other sets keep their current tools.
TEST_F(FindToolTest, SelectingACommandMakesItCurrentInEverySetThatHoldsIt)
{
    KtBar_Tool& a = Make("A", 1, { { 201, 0, 0, 0 }, { 245, 0, 1, 0 }, { 269, 1, 0, 0 }, { 300, 1, 1, 0 },
        { 0, 0, 0, 0 } });
    KtBar_Tool& b = Make("B", 13, { { 310, 0, 0, 0 }, { 245, 0, 1, 0 }, { 320, 1, 0, 0 }, { 0, 0, 0, 0 } });
    KtGetBars()->SetCount(14);
    const auto current = [](KtBar_Tool& bar, int set) { return bar.GetToolBarPtr()->sets[static_cast<size_t>(set)].current; };
    const auto currentId = [](KtBar_Tool& bar, int set) {
        return bar.GetToolBarPtr()->sets[static_cast<size_t>(set)].CurrentTool()->id;
    };
    ASSERT_EQ(currentId(a, 0), 201);
    ASSERT_EQ(currentId(a, 1), 269);
    ASSERT_EQ(currentId(b, 0), 310);

    KtGetBars()->SelectTool(245);
    EXPECT_EQ(currentId(a, 0), 245);
    EXPECT_EQ(currentId(b, 0), 245);
    EXPECT_EQ(current(a, 1), 0); // the set without it keeps its tool
    EXPECT_EQ(current(b, 1), 0);
    EXPECT_EQ(a.GetToolBarPtr()->pressedSet, 0);
    EXPECT_EQ(a.GetToolBarPtr()->pressedTool, 1);
    EXPECT_EQ(b.GetToolBarPtr()->pressedSet, 0);
    EXPECT_EQ(b.GetToolBarPtr()->pressedTool, 1);

    // Another command: the first one's buttons are released, its tools stay
    // the sets' current ones.
    KtGetBars()->SelectTool(300);
    EXPECT_EQ(currentId(a, 1), 300);
    EXPECT_EQ(currentId(a, 0), 245);
    EXPECT_EQ(a.GetToolBarPtr()->pressedSet, 1);
    EXPECT_EQ(b.GetToolBarPtr()->pressedSet, kToolNone);
    EXPECT_EQ(b.GetToolBarPtr()->pressedTool, kToolNone);
    EXPECT_EQ(KtGetBars()->GetSelectedTool(), 300);
}

TEST_F(FindToolTest, ACommandWithoutAButtonChangesNoCurrentToolAndLeavesNothingPressed)
{
    KtBar_Tool& a = Make("A", 1, { { 201, 0, 0, 0 }, { 245, 0, 1, 0 }, { 269, 1, 0, 0 }, { 300, 1, 1, 0 },
        { 0, 0, 0, 0 } });
    KtGetBars()->SetCount(2);
    KtGetBars()->SelectTool(245);
    ASSERT_EQ(a.GetToolBarPtr()->pressedSet, 0);
    KtGetBars()->SelectTool(999);
    EXPECT_EQ(a.GetToolBarPtr()->sets[0].current, 1);
    EXPECT_EQ(a.GetToolBarPtr()->sets[1].current, 0);
    EXPECT_EQ(a.GetToolBarPtr()->pressedSet, kToolNone);
}

TEST_F(FindToolTest, ASetThatKeepsItsDefaultOnTopShowsItsDefaultPressed)
{
    KtBar_Tool& a = Make("A", 1, { { 201, 0, 0, kToolKeepDefault }, { 245, 0, 1, 0 }, { 0, 0, 0, 0 } });
    KtGetBars()->SetCount(2);
    KtGetBars()->SelectTool(245);
    EXPECT_EQ(a.GetToolBarPtr()->sets[0].current, 0);
    EXPECT_EQ(a.GetToolBarPtr()->pressedSet, 0);
    EXPECT_EQ(a.GetToolBarPtr()->pressedTool, 0);
}

// The frame's bars as the drawing windows reach them select through the
// installed bar layer.
TEST_F(FindToolTest, TheFrameBarsSelectThroughTheInstalledLayer)
{
    KtBar_Tool& a = Make("A", 1, { { 201, 0, 0, 0 }, { 245, 0, 1, 0 }, { 0, 0, 0, 0 } });
    KtGetBars()->SetCount(2);
    CAD_BarsSelectTool(245);
    EXPECT_EQ(a.GetToolBarPtr()->sets[0].current, 1);
    EXPECT_EQ(a.GetToolBarPtr()->pressedSet, 0);
}
