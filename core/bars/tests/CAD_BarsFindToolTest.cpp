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
