// The planner's tool bars of the main frame: its five own bars in their
// order with their places, tool lists and marks, the end of the making at
// the first bar that cannot be made, the timer and render-style bars, and
// the standard bar's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/landscape/LvBar_Plotwise.h"
#include "core/landscape/LvBar_Timer.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/bars/KtToolBar.h"
#include "planner/app/LvPlannerApp.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// What a bar was made with, read back from the bar once the planner is done.
struct BarRecord {
    std::string name;
    int32_t id = 0;
    bool plotwise = false;
    uint32_t style = 0, childId = 0;
    std::vector<int32_t> tools; // the definition's ids, its end left out
    std::vector<int> positions;
    bool loaded = false;
    unsigned caption = 0;
    bool removed = false;
};

// A tool box that records what it is made with; Create and SetToolbox fail
// when asked to. The test's planner owns the bars, so Remove only records.
template <typename Base> class FakeBar : public Base {
public:
    FakeBar(BarRecord& record, bool create, bool load, const std::string& name, int32_t id)
        : Base(name.c_str(), id, nullptr), m_record(record), m_create(create), m_load(load)
    {
    }
    int Create(wxWindow*, uint32_t style, uint32_t flags) override
    {
        m_record.style = style;
        m_record.childId = flags;
        return m_create ? 1 : 0;
    }
    void Remove() override { m_record.removed = true; }
    bool SetToolbox(const KtToolBarDef* definition) override
    {
        for (const KtToolBarDef* entry = definition; entry && entry->id != 0; ++entry) {
            m_record.tools.push_back(entry->id);
            m_record.positions.push_back(entry->position);
        }
        m_record.loaded = true;
        return m_load;
    }
    using KtBar::SetName;
    void SetName(unsigned id) override { m_record.caption = id; }

private:
    BarRecord& m_record;
    bool m_create;
    bool m_load;
};

// The planner whose bars are fakes: bar failAt (1-based; 0: none) fails at
// its creation, or at its tool list when failLoad is set.
class BarPlanner : public LvPlannerApp {
public:
    std::vector<BarRecord> bars;
    std::vector<std::unique_ptr<KtBar_Tool>> made;
    int failAt = 0;
    bool failLoad = false;
    int coreBars = 0;

protected:
    KtBar_Tool* NewToolBar(bool plotwise, const std::string& name, int32_t id) override
    {
        bars.emplace_back();
        BarRecord& record = bars.back();
        record.name = name;
        record.id = id;
        record.plotwise = plotwise;
        const bool fails = int(bars.size()) == failAt;
        KtBar_Tool* bar = plotwise
            ? static_cast<KtBar_Tool*>(new FakeBar<LvBar_Plotwise>(record, !(fails && !failLoad), !(fails && failLoad), name, id))
            : new FakeBar<KtBar_Tool>(record, !(fails && !failLoad), !(fails && failLoad), name, id);
        made.emplace_back(bar);
        return bar;
    }
    void InitCoreUserBars() override { ++coreBars; }
};

class LvPlannerBarsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        planner.bars.reserve(8);
    }
    void TearDown() override
    {
        KtIni::SetBool(kBeginner, false, true);
        KtUtilTest::TearDown();
    }
    BarPlanner planner;
};

// The bars as the planner is to make them, written out from its design.
struct ExpectedBar {
    const char* name;
    int32_t id;
    int x;          // outside Beginner mode
    int xBeginner;
    int dock;
    int shown;      // 1 shown, 0 hidden, 2 shown in Beginner mode only, 3 outside it only
    bool customisable;
    unsigned caption;
    bool advanced;
    size_t tools;
    int firstTool, lastTool;
};
const ExpectedBar kExpected[] = {
    { "Plotwise", 18, 0, 0, 59420, 2, true, 10164, false, 14, 1868, 404 },
    { "AllInOne", 17, -60, 0, 59420, 3, false, 10195, true, 157, 101, 436 },
    { "HyperLink", int32_t(0x80000000u), 100, 100, 59419, 0, false, 9837, false, 4, 287, 192 },
    { "PaperScale", 20, 100, 100, 59419, 1, false, 10163, false, 3, 3738, 596 },
    { "Database", int32_t(0x80000000u), 100, 100, 59419, 0, false, 9833, false, 4, 271, 372 },
};

bool ShownFor(int shown, bool beginner)
{
    return shown == 1 || (shown == 2 && beginner) || (shown == 3 && !beginner);
}

TEST_F(LvPlannerBarsTest, TheFiveBarsAreMadeInTheirOrderThenTheCoresUserBars)
{
    for (bool beginner : { false, true }) {
        SCOPED_TRACE(beginner);
        KtIni::SetBool(kBeginner, beginner, true);
        BarPlanner made;
        made.bars.reserve(8);
        made.InitUserBars();
        ASSERT_EQ(made.bars.size(), 5u);
        EXPECT_EQ(made.UserBarCount(), 5u);
        EXPECT_EQ(made.coreBars, 1);
        for (size_t i = 0; i < 5; ++i) {
            const BarRecord& bar = made.bars[i];
            const KtBar_Tool& tools = *made.made[i];
            const ExpectedBar& want = kExpected[i];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(bar.name, want.name);
            EXPECT_STREQ(tools.GetSection(), want.name);
            EXPECT_EQ(bar.id, want.id);
            EXPECT_EQ(bar.plotwise, i == 0);
            EXPECT_EQ(dynamic_cast<const LvBar_Plotwise*>(&tools) != nullptr, i == 0);
            EXPECT_EQ(tools.GetFloatingPosition(), (PfPoint{ 50, 50 }));
            EXPECT_EQ(tools.GetDockPoint(), (PfPoint{ beginner ? want.xBeginner : want.x, 0 }));
            EXPECT_EQ(tools.GetMruWidth(), 100u);
            EXPECT_EQ(tools.GetDockBarId(), want.dock);
            EXPECT_EQ(tools.IsVisible(), ShownFor(want.shown, beginner));
            EXPECT_EQ(bar.style, 52u);
            EXPECT_EQ(bar.childId, 0xF000u);
            ASSERT_TRUE(bar.loaded);
            ASSERT_EQ(bar.tools.size(), want.tools);
            EXPECT_EQ(bar.tools.front(), want.firstTool);
            EXPECT_EQ(bar.tools.back(), want.lastTool);
            EXPECT_EQ(tools.IsCustomizable(), want.customisable);
            EXPECT_EQ(tools.IsExposedPopup(), want.customisable);
            EXPECT_EQ(bar.caption, want.caption);
            EXPECT_EQ(tools.IsAdvanced(), want.advanced);
            EXPECT_FALSE(bar.removed);
        }
    }
}

TEST_F(LvPlannerBarsTest, ABarThatCannotBeMadeIsRemovedAndEndsTheBars)
{
    for (bool failLoad : { false, true }) {
        for (int failAt = 1; failAt <= 5; ++failAt) {
            SCOPED_TRACE(std::to_string(failAt) + (failLoad ? " tool list" : " window"));
            BarPlanner failing;
            failing.bars.reserve(8);
            failing.failAt = failAt;
            failing.failLoad = failLoad;
            failing.InitUserBars();
            ASSERT_EQ(failing.bars.size(), size_t(failAt));
            EXPECT_EQ(failing.UserBarCount(), size_t(failAt - 1));
            for (int i = 0; i < failAt; ++i)
                EXPECT_EQ(failing.bars[size_t(i)].removed, i == failAt - 1) << i;
            // The failed bar got no marks or caption.
            EXPECT_EQ(failing.bars.back().caption, 0u);
            EXPECT_EQ(failing.coreBars, 0);
        }
    }
}

TEST_F(LvPlannerBarsTest, WithoutTheBarLayerNoBarIsMade)
{
    // The bars of the drawing core cannot be made yet: the first bar fails
    // and the making ends there.
    LvPlannerApp plain;
    plain.InitUserBars();
    EXPECT_EQ(plain.UserBarCount(), 0u);
    EXPECT_EQ(plain.GetBarObject(16, nullptr), nullptr);
}

TEST_F(LvPlannerBarsTest, TheTimerAndRenderStyleBarsAreThePlanners)
{
    std::unique_ptr<KtBar> timer(planner.GetBarObject(10, nullptr));
    ASSERT_NE(dynamic_cast<LvBar_Timer*>(timer.get()), nullptr);
    EXPECT_STREQ(timer->GetSection(), "ProjectTimer");
    EXPECT_EQ(timer->GetBarIndex(), 10);
    // Shown only when the user shows it or the stored settings say so.
    EXPECT_FALSE(timer->IsVisible());
    // Docked, the empty timer bar is as thick as a tool box row (the bar
    // height of the metrics), along its dock it keeps its docked length.
    const int row = KtAppBarMetrics().barHeight;
    ASSERT_LT(row, 100);
    EXPECT_EQ(timer->CalcDynamicLayout(-1, kLmHorzDock), (KtBarSize{ 100, row }));
    EXPECT_EQ(timer->CalcDynamicLayout(-1, kLmVertDock), (KtBarSize{ row, 100 }));

    // The render-style bar belongs to the test's planner (the collection's
    // in the program).
    KtBar* render = planner.GetBarObject(16, nullptr);
    ASSERT_NE(render, nullptr);
    ASSERT_EQ(planner.bars.size(), 1u);
    const BarRecord& bar = planner.bars[0];
    EXPECT_FALSE(bar.plotwise);
    EXPECT_STREQ(render->GetSection(), "ViewRender");
    EXPECT_EQ(render->GetBarIndex(), 16);
    EXPECT_EQ(bar.caption, 9895u);
    EXPECT_EQ(render->GetFloatingPosition(), (PfPoint{ 50, 50 }));
    EXPECT_EQ(render->GetDockPoint(), (PfPoint{ 100, 0 }));
    EXPECT_EQ(render->GetMruWidth(), 100u);
    EXPECT_EQ(render->GetDockBarId(), 59419);
    EXPECT_TRUE(render->IsVisible());
    EXPECT_EQ(bar.style, 52u);
    EXPECT_EQ(bar.childId, 0xF000u);
    EXPECT_EQ(bar.tools, (std::vector<int32_t>{ 1875, 1876, 1877, 1880, 1878, 1893, 1894 }));
    EXPECT_FALSE(render->IsCustomizable());
    EXPECT_FALSE(render->IsExposedPopup());

    // A render-style bar that cannot be made is removed and none comes back.
    BarPlanner failing;
    failing.bars.reserve(2);
    failing.failAt = 1;
    EXPECT_EQ(failing.GetBarObject(16, nullptr), nullptr);
    ASSERT_EQ(failing.bars.size(), 1u);
    EXPECT_TRUE(failing.bars[0].removed);

    // Other ids are the core's, which has none of this one.
    EXPECT_EQ(planner.GetBarObject(3, nullptr), nullptr);
}

TEST_F(LvPlannerBarsTest, TheStandardBarHasThePlannersButtonsAndThereIsNoDefaultBar)
{
    struct Button {
        int command, bitmap;
        uint32_t flags;
    };
    const Button want[] = { { 111, 0, 0 }, { 112, 1, 0 }, { 121, 2, 0 }, { 114, 3, 0 }, { 117, 4, 8 }, { 120, 5, 0 },
        { 144, 6, 8 }, { 145, 7, 0 }, { 146, 8, 0 }, { 118, 9, 0 }, { 3534, 10, 24 }, { 3535, 11, 16 },
        { 288, 12, 8 }, { 698, 13, 8 }, { 699, 14, 0 }, { 321, 15, 0 }, { 325, 16, 0 }, { 3538, 17, 24 },
        { 381, 18, 8 }, { 382, 275, 0 }, { 386, 532, 0 }, { 383, 789, 0 }, { 384, 1046, 0 }, { 385, 1303, 0 } };
    // A button's bitmap word holds its place in its set above its low byte:
    // a place of 0 starts a set.
    const KtToolBarDef* standard = planner.GetStandardBar();
    ASSERT_NE(standard, nullptr);
    size_t n = 0;
    int set = -1;
    for (; standard[n].id != 0; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, std::size(want));
        EXPECT_EQ(standard[n].id, want[n].command);
        EXPECT_EQ(standard[n].position, want[n].bitmap >> 8);
        if (want[n].bitmap >> 8 == 0)
            ++set;
        EXPECT_EQ(standard[n].set, set);
        EXPECT_EQ(standard[n].flags, want[n].flags);
    }
    EXPECT_EQ(n, std::size(want));
    EXPECT_EQ(planner.GetDefaultBar(0), nullptr);
}

} // namespace
