// Auto-scroll finds the edge zones of a pane, sends one arrow key per
// direction and keeps one timer running; the wheel goes to the pane under
// the cursor.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/edit/KtEditHost.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/CAD_ViewScroll.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// A pane that records what auto-scroll asks of it.
class FakePane : public FakeViewWindow, public KtViewPane {
public:
    FakePane() : view(nullptr, 0, nullptr, nullptr, this) {}

    // KtViewPane
    uint32_t PaneViewFlags() const override { return flags; }
    void PaneScrollBarSize(int& cx, int& cy) const override
    {
        cx = 16;
        cy = 12;
    }
    void PaneSendKey(unsigned vk, unsigned lParam) override
    {
        keys.push_back(vk);
        params.push_back(lParam);
    }
    void PaneStartTimer(unsigned id, int ms) override { timers.push_back({id, ms}); }
    void PaneKillTimer(unsigned id) override { killed.push_back(id); }
    KtViewPane* PaneUnderCursor() override { return under ? under : this; }
    CPoint PaneCursorClient() override { return cursor; }
    KtView* PaneView() override { return &view; }

    KtView view;
    uint32_t flags = 0;
    std::vector<unsigned> keys;
    std::vector<unsigned> params;
    std::vector<std::pair<unsigned, int>> timers;
    std::vector<unsigned> killed;
    KtViewPane* under = nullptr;
    CPoint cursor;
};

class KtViewScrollTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        KtViewAutoScroll() = KtAutoScrollState{};
    }
    void TearDown() override
    {
        KtViewAutoScroll() = KtAutoScrollState{};
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    FakePane pane;
    const CRect rect{100, 50, 300, 150}; // 200 × 100 on the screen
};

TEST_F(KtViewScrollTest, EdgeZones)
{
    // The zones are a scroll bar wide (16) and high (12), inside the rect
    // without its right and bottom edges.
    const struct {
        int x, y;
        uint32_t bits;
    } cases[] = {
        {200, 100, 0},
        {116, 100, 0x2}, {117, 100, 0},            // left edge at left + cx
        {284, 100, 0x4}, {283, 100, 0},            // right edge at right - cx
        {200, 62, 0x8}, {200, 63, 0},              // top at top + cy
        {200, 138, 0x10}, {200, 137, 0},           // bottom at bottom - cy
        {100, 50, 0xA}, {299, 149, 0x14},          // corners
        {300, 100, 0}, {200, 150, 0}, {99, 100, 0}, // outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        pane.view.SetAutoScroll(0x1E | 0x100);
        EXPECT_EQ(CAD_AutoScrollTest(&pane.view, &rect, c.x, c.y), c.bits ? 1 : 0);
        EXPECT_EQ(pane.view.AutoScroll() & 0x1E, c.bits);
        EXPECT_EQ(pane.view.AutoScroll() & 0x100, 0x100u) << "other bits stay";
    }
}

TEST_F(KtViewScrollTest, APaneWithoutScrollBarsNeverAutoScrolls)
{
    pane.flags = 0x800;
    EXPECT_EQ(CAD_AutoScrollTest(&pane.view, &rect, 101, 51), 0);
    pane.view.SetAutoScroll(0x4);
    EXPECT_EQ(CAD_AutoScroll(&pane.view, nullptr, &rect, 1), 0);
    EXPECT_TRUE(pane.keys.empty());
    EXPECT_TRUE(pane.timers.empty());
}

TEST_F(KtViewScrollTest, OneKeyPerDirectionInOrderThenOneTimer)
{
    pane.view.SetAutoScroll(0x2 | 0x4 | 0x8 | 0x10);
    EXPECT_EQ(CAD_AutoScroll(&pane.view, nullptr, &rect, 1), 4);
    // Right, left, up, down: VK_RIGHT 0x27, VK_LEFT 0x25, VK_UP 0x26, VK_DOWN 0x28.
    EXPECT_EQ(pane.keys, (std::vector<unsigned>{0x27, 0x25, 0x26, 0x28}));
    EXPECT_EQ(pane.params, std::vector<unsigned>(4, 0x2000000));
    EXPECT_EQ(pane.timers, (std::vector<std::pair<unsigned, int>>{{326, 500}}));
    EXPECT_EQ(KtViewAutoScroll().pane, &pane);
    EXPECT_EQ(KtViewAutoScroll().timerId, 326u);
    EXPECT_FALSE(KtViewAutoScroll().armed);
    // Not armed: the next call does nothing until a tick re-arms it.
    EXPECT_EQ(CAD_AutoScroll(&pane.view, nullptr, &rect, 1), 0);
    EXPECT_EQ(pane.keys.size(), 4u);
}

TEST_F(KtViewScrollTest, StepZeroOnlyStartsTheTimer)
{
    pane.view.SetAutoScroll(0x4);
    EXPECT_EQ(CAD_AutoScroll(&pane.view, nullptr, &rect, 0), 0);
    EXPECT_TRUE(pane.keys.empty());
    EXPECT_EQ(pane.timers.size(), 1u);
    EXPECT_EQ(pane.view.AutoScroll() & 0x1E, 0u);
}

TEST_F(KtViewScrollTest, ADelayOfZeroSwitchesAutoScrollOff)
{
    KtIni::SetIndex(kAutoScrollDelay, 0, false);
    pane.view.SetAutoScroll(0x4);
    EXPECT_EQ(CAD_AutoScroll(&pane.view, nullptr, &rect, 1), 0);
    EXPECT_TRUE(pane.keys.empty());
    EXPECT_TRUE(pane.timers.empty());
    KtIni::SetIndex(kAutoScrollDelay, 120, false);
    EXPECT_EQ(CAD_AutoScroll(&pane.view, nullptr, &rect, 1), 1);
    EXPECT_EQ(pane.timers, (std::vector<std::pair<unsigned, int>>{{326, 120}}));
}

TEST_F(KtViewScrollTest, ATickKillsTheTimerAndScrollsOnlyInAZone)
{
    pane.view.SetAutoScroll(0x4);
    CAD_AutoScroll(&pane.view, nullptr, &rect, 0);
    // Out of every zone: the timer goes and stays gone, auto-scroll armed.
    KtViewAutoScrollTick(&pane.view, 326, CPoint(200, 100), rect);
    EXPECT_EQ(pane.killed, std::vector<unsigned>{326});
    EXPECT_EQ(KtViewAutoScroll().timerId, 0u);
    EXPECT_TRUE(KtViewAutoScroll().armed);
    EXPECT_EQ(pane.timers.size(), 1u);
    // In the left zone: one left key and the timer again.
    KtViewAutoScrollTick(&pane.view, 326, CPoint(101, 100), rect);
    EXPECT_EQ(pane.keys, std::vector<unsigned>{0x25});
    EXPECT_EQ(pane.timers.size(), 2u);
    // Any other timer id is killed too, whatever started it.
    KtViewAutoScrollTick(&pane.view, 77, CPoint(200, 100), rect);
    EXPECT_EQ(pane.killed, (std::vector<unsigned>{326, 326, 77}));
}

TEST_F(KtViewScrollTest, APaneThatGoesForgetsItsTimer)
{
    pane.view.SetAutoScroll(0x4);
    CAD_AutoScroll(&pane.view, nullptr, &rect, 1);
    KtViewAutoScrollForget(&pane);
    EXPECT_EQ(KtViewAutoScroll().pane, nullptr);
    EXPECT_EQ(KtViewAutoScroll().timerId, 0u);
    EXPECT_TRUE(KtViewAutoScroll().armed);
}

TEST_F(KtViewScrollTest, ACommandsDragNearTheWindowsEdgeStartsTheTimerWithoutScrollingYet)
{
    // The window lies at (100, 50)-(500, 250) on the screen; its client
    // point (x, y) is (x + 100, y + 50) there. The zones are 16 wide and 12
    // high, the right and bottom edges outside the window.
    const struct {
        const char* name;
        int x, y;
        int near;
    } cases[] = {
        {"middle", 200, 100, 0},
        {"just before the right zone", 383, 100, 0},
        {"right zone", 384, 100, 1},
        {"last pixel", 399, 199, 1},
        {"left zone", 16, 100, 1},
        {"just after the left zone", 17, 100, 0},
        {"top zone", 200, 12, 1},
        {"bottom zone", 200, 188, 1},
        {"past the right edge", 400, 100, 0},
        {"above the window", 200, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtViewAutoScroll() = KtAutoScrollState{};
        pane.timers.clear();
        EXPECT_EQ(KtViewAutoScrollDrag(&pane.view, c.x, c.y), c.near);
        EXPECT_TRUE(pane.keys.empty());
        if (c.near) {
            EXPECT_EQ(pane.timers, (std::vector<std::pair<unsigned, int>>{{326, 500}}));
            EXPECT_EQ(KtViewAutoScroll().pane, &pane);
            EXPECT_FALSE(KtViewAutoScroll().armed);
        } else {
            EXPECT_TRUE(pane.timers.empty());
            EXPECT_TRUE(KtViewAutoScroll().armed);
        }
    }
    // While the timer runs, further drags in the zone start no second one.
    KtViewAutoScroll() = KtAutoScrollState{};
    pane.timers.clear();
    EXPECT_EQ(KtViewAutoScrollDrag(&pane.view, 390, 100), 1);
    EXPECT_EQ(KtViewAutoScrollDrag(&pane.view, 395, 100), 1);
    EXPECT_EQ(pane.timers.size(), 1u);
    // The tick at the right zone scrolls right and starts the next step.
    KtViewAutoScrollTick(&pane.view, 326, CPoint(495, 150), CRect(100, 50, 500, 250));
    EXPECT_EQ(pane.keys, std::vector<unsigned>{0x27});
    EXPECT_EQ(pane.timers.size(), 2u);
}

TEST_F(KtViewScrollTest, AViewWithoutAPaneOrWithoutScrollBarsIsNeverNearItsEdge)
{
    KtView bare(nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(KtViewAutoScrollDrag(&bare, 390, 100), 0);
    EXPECT_EQ(KtViewAutoScrollDrag(nullptr, 390, 100), 0);
    pane.flags = 0x800;
    EXPECT_EQ(KtViewAutoScrollDrag(&pane.view, 390, 100), 0);
    EXPECT_TRUE(pane.timers.empty());
}

TEST_F(KtViewScrollTest, KillingStopsTheRunningTimerOfEitherKindAndArmsAutoScrollAgain)
{
    // Nothing runs: nothing is killed.
    KtViewAutoScrollKill();
    EXPECT_TRUE(pane.killed.empty());
    EXPECT_TRUE(KtViewAutoScroll().armed);
    const struct {
        const char* name;
        unsigned timer;
    } cases[] = {{"scroll step", 326}, {"zoom-out step", 336}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane.killed.clear();
        pane.timers.clear();
        if (c.timer == 326)
            ASSERT_EQ(KtViewAutoScrollDrag(&pane.view, 390, 100), 1);
        else
            ASSERT_EQ(CAD_AutoScrollZoomOut(&pane.view, 0), 1);
        ASSERT_EQ(KtViewAutoScroll().timerId, c.timer);
        KtViewAutoScrollKill();
        EXPECT_EQ(pane.killed, std::vector<unsigned>{c.timer});
        EXPECT_EQ(KtViewAutoScroll().pane, nullptr);
        EXPECT_EQ(KtViewAutoScroll().timerId, 0u);
        EXPECT_TRUE(KtViewAutoScroll().armed);
        // Armed again: the next drag near the edge starts the timer anew.
        EXPECT_EQ(KtViewAutoScrollDrag(&pane.view, 390, 100), 1);
        EXPECT_EQ(pane.timers.back(), (std::pair<unsigned, int>{326, 500}));
        KtViewAutoScrollKill();
    }
}

TEST_F(KtViewScrollTest, TheWheelIsTakenWithoutACommandAndByThePaneUnderTheCursor)
{
    FakePane other;
    pane.under = &other;
    EXPECT_EQ(CAD_ViewWheelRotate(&pane.view, 120, 0), 1);
    EXPECT_EQ(CAD_ViewWheelRotate(nullptr, 120, 0), 0) << "no pane";
}

} // namespace

namespace {

class StackHost : public KtEditHost {
public:
    KtCmdStack* CommandStack() override { return stack; }
    KtCmdStack* stack = nullptr;
};

// A drag past the edge zooms out half a step, then waits for its timer.
TEST_F(KtViewScrollTest, TheZoomOutStepOfAutoScrollRunsOnceArmedAndWaitsForItsTimer)
{
    // A plan pane of 200 × 100 pixels showing 0..20 × 0..10; half a step of
    // the ZoomFactor 2 is a factor of 1.5 about the middle.
    KtGeBox2d shown(0, 0, 20, 10);
    pane.view.SetView2d(CRect(0, 0, 200, 100), shown, nullptr);
    // The step runs as a zoom command over the running one.
    KtCmdStack stack;
    stack.Create(101, 0, new KtCmd, 1, 0, 0);
    StackHost edit;
    edit.stack = &stack;
    KtEditHost* const editBefore = KtSetEditHost(&edit);
    EXPECT_EQ(CAD_AutoScrollZoomOut(&pane.view, 1), 1);
    KtSetEditHost(editBefore);
    EXPECT_NEAR(pane.view.Box2d().Size().width, 30.0, 1e-9);
    EXPECT_NEAR(pane.view.Box2d().Size().height, 15.0, 1e-9);
    EXPECT_NEAR(pane.view.Box2d().Center().x, 10.0, 1e-9);
    EXPECT_NEAR(pane.view.Box2d().Center().y, 5.0, 1e-9);
    EXPECT_EQ(pane.timers, (std::vector<std::pair<unsigned, int>>{{336, 500}}));
    EXPECT_EQ(KtViewAutoScroll().timerId, 336u);
    EXPECT_FALSE(KtViewAutoScroll().armed);
    // Not armed again until the timer ticks: nothing.
    EXPECT_EQ(CAD_AutoScrollZoomOut(&pane.view, 1), 0);
    EXPECT_EQ(pane.timers.size(), 1u);
    // Without step only the timer starts; a delay of 0 does nothing.
    KtViewAutoScroll().armed = true;
    EXPECT_EQ(CAD_AutoScrollZoomOut(&pane.view, 0), 1);
    KtViewAutoScroll().armed = true;
    KtIni::SetIndex(kAutoScrollDelay, 0, false);
    EXPECT_EQ(CAD_AutoScrollZoomOut(&pane.view, 1), 0);
    EXPECT_EQ(pane.timers.size(), 2u);
}

// A pane that no splitter holds scrolls by a navigation key as the
// splitter's scroll bars would: over the extents widened by their own width
// (height) to each side, an arrow a quarter of the view, the page keys a
// whole one; Home and End across, Page Up and Page Down along.
TEST(KtViewScrollKeys, TheKeysMoveTheViewOverTheExtentsAndOneExtentBeyond)
{
    // Extents 0..100 by 0..50: the range is -100..200 across, -50..100 along.
    const KtGeBox2d extents(0, 0, 100, 50);
    const KtGeBox2d view(10, 5, 50, 25); // 40 by 20
    const struct {
        unsigned key;
        KtGeBox2d box;
    } cases[] = {
        {0x27, {20, 5, 60, 25}},   // Right: a quarter of 40 to the right
        {0x25, {0, 5, 40, 25}},    // Left
        {0x23, {50, 5, 90, 25}},   // End: a whole width right
        {0x24, {-30, 5, 10, 25}},  // Home
        {0x26, {10, 10, 50, 30}},  // Up: a quarter of 20 up
        {0x28, {10, 0, 50, 20}},   // Down
        {0x21, {10, 25, 50, 45}},  // Page Up
        {0x22, {10, -15, 50, 5}},  // Page Down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        KtGeBox2d out;
        ASSERT_EQ(1, KtViewScrollBoxByKey(view, extents, c.key, out));
        EXPECT_NEAR(out.Min().x, c.box.Min().x, 1e-9);
        EXPECT_NEAR(out.Min().y, c.box.Min().y, 1e-9);
        EXPECT_NEAR(out.Max().x, c.box.Max().x, 1e-9);
        EXPECT_NEAR(out.Max().y, c.box.Max().y, 1e-9);
    }
    // The range's ends hold the view: it stops at them, and once there the
    // key does nothing.
    KtGeBox2d out;
    ASSERT_EQ(1, KtViewScrollBoxByKey(KtGeBox2d(150, 5, 190, 25), extents, 0x23, out));
    EXPECT_NEAR(out.Min().x, 160, 1e-9);
    EXPECT_NEAR(out.Max().x, 200, 1e-9);
    EXPECT_EQ(0, KtViewScrollBoxByKey(KtGeBox2d(160, 5, 200, 25), extents, 0x27, out));
    ASSERT_EQ(1, KtViewScrollBoxByKey(KtGeBox2d(-90, -45, -50, -25), extents, 0x22, out));
    EXPECT_NEAR(out.Min().y, -50, 1e-9);
    EXPECT_EQ(0, KtViewScrollBoxByKey(KtGeBox2d(-90, -50, -50, -30), extents, 0x28, out));
    // A view past the range the way the key goes, or wider than the whole
    // range, has nothing to scroll over (a lone vertical line has no
    // width); past the other end it comes back into the range.
    EXPECT_EQ(-1, KtViewScrollBoxByKey(KtGeBox2d(170, 5, 210, 25), extents, 0x27, out));
    EXPECT_EQ(-1, KtViewScrollBoxByKey(KtGeBox2d(-200, 0, 250, 20), extents, 0x27, out));
    EXPECT_EQ(-1, KtViewScrollBoxByKey(KtGeBox2d(-10, 0, 30, 20), KtGeBox2d(5, 0, 5, 50), 0x27, out));
    ASSERT_EQ(1, KtViewScrollBoxByKey(KtGeBox2d(170, 5, 210, 25), extents, 0x25, out));
    EXPECT_NEAR(out.Min().x, 160, 1e-9);
    // Keys that are no navigation keys do not scroll.
    EXPECT_EQ(0, KtViewScrollBoxByKey(view, extents, 0x20, out));
    EXPECT_EQ(0, KtViewScrollBoxByKey(view, extents, 0x29, out));
}

TEST_F(KtViewScrollTest, APaneScrollsItselfByAKeyAndShowsTheNewBox)
{
    KtGeBox2d shown(0, 0, 8, 4);
    pane.view.SetView2d(CRect(0, 0, 200, 100), shown, nullptr);
    const KtGeBox2d before = pane.view.Box2d();
    // Without a drawing the extents are the sheet the view falls back to
    // (10 by 10): a quarter of the view's width to the right.
    KtGeExtent extent;
    ASSERT_TRUE(pane.view.GetExtent(extent, false));
    KtGeBox2d expected;
    ASSERT_EQ(KtViewScrollBoxByKey(before, KtGeBox2d(extent), 0x27, expected), 1);
    KtViewScrollByKey(&pane.view, 0x27);
    EXPECT_NEAR(pane.view.Box2d().Min().x, expected.Min().x, 1e-9);
    EXPECT_NEAR(pane.view.Box2d().Min().x - before.Min().x, before.Size().width / 4, 1e-9);
    EXPECT_NEAR(pane.view.Box2d().Size().width, before.Size().width, 1e-9);
    EXPECT_NEAR(pane.view.Box2d().Min().y, before.Min().y, 1e-9);
    // A key that does not scroll leaves the view.
    const KtGeBox2d moved = pane.view.Box2d();
    KtViewScrollByKey(&pane.view, 0x20);
    EXPECT_EQ(pane.view.Box2d(), moved);
}

} // namespace
