// Where a tip goes, how large it is, when it comes and when it goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/settings/KtIni.h"
#include "core/views/KtTip.h"

namespace {

// The origin is 0, 0, so 1024 and 768 are both the size and the far edges. The expected places
// near an edge are worked out from these two numbers.
const PfRect kMonitor{0, 0, 1024, 768};

// Sets only the text size, the item and the monitor. A test that needs a picture, a hatch sample
// or the bottom bar sets that flag on the result, so the other flags keep their defaults.
KtTipLayoutInput TextTip(int w, int h, PfRect trigger)
{
    KtTipLayoutInput in;
    in.textWidth = w;
    in.textHeight = h;
    in.trigger = trigger;
    in.monitor = kMonitor;
    return in;
}

TEST(KtTipLayoutTest, TheTipHasMarginsAndSitsAThirdIntoTheItemBelowIt)
{
    // A button from 30 to 60 across and 10 to 34 down; one word 25 x 13.
    const KtTipLayoutResult r = KtTipLayout(TextTip(25, 13, {30, 10, 30, 24}));
    EXPECT_EQ(r.rect, (PfRect{40, 38, 33, 17})); // (60 + 60) / 3, 34 + 4; 25 + 8, 13 + 4
    EXPECT_EQ(r.pictureSide, 0);
}

TEST(KtTipLayoutTest, OverTheBottomBarTheTipGoesAboveTheItem)
{
    KtTipLayoutInput in = TextTip(25, 13, {30, 700, 30, 24});
    // Only the vertical rule changes: x is still (60 + 2 * 30) / 3 = 40, while the gap to the item
    // is 2 pixels above it instead of 4 below it.
    in.overBottomBar = true;
    EXPECT_EQ(KtTipLayout(in).rect, (PfRect{40, 681, 33, 17})); // 700 - 17 - 2
}

TEST(KtTipLayoutTest, NearTheMonitorsEdgesTheTipMovesInsideWithFourPixelsToSpare)
{
    // In the first case the tip would start at (1024 + 2 * 1000) / 3 = 1008 and end at 1041, past
    // 1024, so it moves back to 987. The last case starts at 1040, past the first monitor's width,
    // and must stay there: the limit is the monitor's own right edge, 1024 + 800.
    const struct {
        PfRect trigger;
        PfRect monitor;
        PfPoint at;
    } cases[] = {
        {{1000, 10, 24, 24}, kMonitor, {1024 - 33 - 4, 38}},           // right edge
        {{30, 750, 30, 10}, kMonitor, {40, 768 - 17 - 4}},             // bottom edge
        {{1010, 760, 14, 8}, kMonitor, {1024 - 33 - 4, 768 - 17 - 4}}, // the corner
        {{1030, 10, 30, 24}, {1024, 0, 800, 600}, {1040, 38}},         // a second monitor
    };
    for (const auto& c : cases) {
        KtTipLayoutInput in = TextTip(25, 13, c.trigger);
        in.monitor = c.monitor;
        const PfRect r = KtTipLayout(in).rect;
        EXPECT_EQ((PfPoint{r.x, r.y}), c.at) << c.trigger.x << "," << c.trigger.y;
    }
}

TEST(KtTipLayoutTest, PicturesAndHatchSamplesWidenTheTip)
{
    KtTipLayoutInput in = TextTip(60, 26, {30, 10, 30, 24});
    in.picture = true; // a square as high as the tip: 30
    KtTipLayoutResult r = KtTipLayout(in);
    EXPECT_EQ(r.pictureSide, 30);
    EXPECT_EQ(r.rect.width, 60 + 8 + 30);
    EXPECT_EQ(r.rect.height, 30);

    in.textHeight = 200; // never more than 100
    EXPECT_EQ(KtTipLayout(in).pictureSide, 100);

    in = TextTip(60, 26, {30, 10, 30, 24});
    // A hatch sample is 100 wide whatever the text height, so it also raises the tip from 30 to
    // 100. A picture takes its side from the tip instead.
    in.hatch = true;
    r = KtTipLayout(in);
    EXPECT_EQ(r.pictureSide, 100);
    EXPECT_EQ(r.rect.width, 60 + 8 + 100);
    EXPECT_EQ(r.rect.height, 100);
}

TEST(KtTipLayoutTest, ItemsFarOutsideAnyScreenGiveARectangleThatHolds)
{
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    // The first item ends exactly at the largest int, so adding the 4 pixel gap in 32 bits would
    // overflow.
    const PfRect far[] = {{big - 5, big - 5, 5, 5}, {small, small, 10, 10}, {small, small, big, big}};
    for (const PfRect& t : far) {
        const PfRect r = KtTipLayout(TextTip(25, 13, t)).rect;
        EXPECT_EQ(r.width, 33);
        EXPECT_EQ(r.height, 17);
        // The sum is taken in 64 bits so that a wrong, huge x fails the check instead of
        // overflowing inside it.
        EXPECT_LE(int64_t{r.x} + r.width, 1024);
        EXPECT_LE(int64_t{r.y} + r.height, 768);
    }
}

TEST(KtTipLayoutTest, TheTipHangsFromAThirdIntoTheItemBelowItWhereverTheItemIs)
{
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    // These are the corners before any move into a monitor. The sum of the right edge and twice
    // the left one needs more than 32 bits: the third case reaches -6442450944 before the
    // division. In the last case the quotient is -1431655765.67, which rounding down would turn
    // into -1431655766.
    const struct {
        PfRect trigger;
        PfPoint corner;
    } cases[] = {
        {{30, 10, 30, 24}, {40, 38}},                     // (60 + 2 * 30) / 3, 34 + 4
        {{0, 0, big, big}, {big / 3, big}},               // 2147483647 / 3; 2^31 + 3 is held
        {{small, small, 0, 0}, {small, small + 4}},       // 3 * -2^31 / 3
        {{small, big - 2, big, 2}, {-1431655765, big}},   // (-1 - 2^32) / 3, towards 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtTipCorner(c.trigger), c.corner) << c.trigger.x << "," << c.trigger.y;
}

class TipDelayTest : public ::testing::Test {
protected:
    // The settings are shared by the whole test program, so a value left by an earlier test must
    // not reach the next one.
    void SetUp() override { KtIni::ResetToDefaults(); }
};

TEST_F(TipDelayTest, TheDelayIsHeldToTheSettingsRange)
{
    // "ToolTipDelay" runs from 100 to 10000 ms.
    const struct {
        int32_t in;
        int out;
    } cases[] = {{400, 400}, {0, 100}, {-1, 100}, {std::numeric_limits<int32_t>::max(), 10000}, {100, 100},
                 {10000, 10000}};
    for (const auto& c : cases)
        EXPECT_EQ(KtTipDelay(c.in), c.out) << c.in;
}

KtTipRequest TextRequest(const void* owner, PfRect trigger)
{
    KtTipRequest r;
    r.kind = KtTipKind::Text;
    // The owner is an untyped pointer; the tests pass the address of a local int, so no real
    // window is needed.
    r.owner = owner;
    r.trigger = trigger;
    r.text = "Trees";
    return r;
}

TEST_F(TipDelayTest, ATipFollowsAShownOneAfterOneMillisecond)
{
    int bar = 0;
    KtTip tip;
    auto s = tip.Schedule(TextRequest(&bar, {0, 0, 24, 24}), true, 0, 400);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->hideFirst);
    EXPECT_EQ(s->delayMs, 400);
    // Show is only an answer to the caller. The tip counts as shown once the caller reports its
    // rectangle through Shown, after which the same check gives Keep.
    EXPECT_EQ(tip.TimerCheck(true, true, {5, 5}), KtTipCheck::Show);
    tip.Shown({8, 28, 40, 17});
    EXPECT_EQ(tip.TimerCheck(true, true, {6, 5}), KtTipCheck::Keep);

    s = tip.Schedule(TextRequest(&bar, {24, 0, 24, 24}), true, 0, 400); // the next button
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->hideFirst);
    EXPECT_EQ(s->delayMs, 1);
    // Schedule has already dropped the shown state itself, without a call to Hide; hideFirst
    // leaves the caller to take the old pop-up down.
    EXPECT_FALSE(tip.IsShown());
}

TEST_F(TipDelayTest, RepeatsInactiveProgramsAndHiddenControlsScheduleNothing)
{
    int bar = 0, control = 0;
    KtTip tip;
    EXPECT_FALSE(tip.Schedule(TextRequest(&bar, {0, 0, 24, 24}), false, 0, 400)) << "not the active program";
    // The same request was refused just before and is accepted now, so a refusal is not remembered
    // as a repeat.
    ASSERT_TRUE(tip.Schedule(TextRequest(&bar, {0, 0, 24, 24}), true, 0, 400));
    EXPECT_FALSE(tip.Schedule(TextRequest(&bar, {0, 0, 24, 24}), true, 0, 400)) << "a repeat";

    KtTipRequest window;
    window.kind = KtTipKind::Window;
    window.owner = &bar;
    window.window = &control;
    window.item = 2001;
    EXPECT_FALSE(tip.Schedule(window, true, kTipQuietCommand, 400));
    window.windowVisible = false;
    EXPECT_FALSE(tip.Schedule(window, true, 0, 400));
    window.windowVisible = true;
    EXPECT_TRUE(tip.Schedule(window, true, 0, 400));
}

TEST_F(TipDelayTest, TheTipGoesWhenThePointerLeavesOrItsControlOrTheMainWindowHides)
{
    int bar = 0;
    // The item and main flags are the first two arguments of TimerCheck. The item covers 0 to 23
    // both ways, so 23 is inside and 24 outside.
    const struct {
        bool item, main;
        PfPoint at;
        KtTipKind kind;
        KtTipCheck want;
    } cases[] = {
        {true, true, {30, 5}, KtTipKind::Text, KtTipCheck::Hide},   // left the item
        {true, false, {5, 5}, KtTipKind::Text, KtTipCheck::Hide},   // main window minimised
        {false, true, {5, 5}, KtTipKind::Text, KtTipCheck::Show},   // only window tips need their control
        {false, true, {5, 5}, KtTipKind::Window, KtTipCheck::Hide},
        {true, true, {23, 23}, KtTipKind::Window, KtTipCheck::Show},
        {true, true, {24, 24}, KtTipKind::Window, KtTipCheck::Hide}, // the far edges are outside
    };
    for (const auto& c : cases) {
        // A fresh tip for each case, since a request equal to the pending one would be refused as
        // a repeat.
        KtTip tip;
        KtTipRequest r = TextRequest(&bar, {0, 0, 24, 24});
        r.kind = c.kind;
        ASSERT_TRUE(tip.Schedule(r, true, 0, 400));
        EXPECT_EQ(tip.TimerCheck(c.item, c.main, c.at), c.want) << c.at.x << "," << c.at.y;
    }
}

TEST(KtTipTest, OverlapsOnlyWhileShown)
{
    int bar = 0;
    KtTip tip;
    ASSERT_TRUE(tip.Schedule(TextRequest(&bar, {0, 0, 24, 24}), true, 0, 400));
    EXPECT_FALSE(tip.Overlaps({0, 0, 100, 100}));
    tip.Shown({8, 28, 40, 17});
    EXPECT_TRUE(tip.Overlaps({0, 0, 100, 100}));
    // The tip runs from 8 to 48 across, so the two share only the edge at 48. Their heights do
    // overlap, which leaves x alone to decide.
    EXPECT_FALSE(tip.Overlaps({48, 0, 10, 100})) << "touching is not covering";
    tip.Hide();
    EXPECT_FALSE(tip.Overlaps({0, 0, 100, 100}));
}

} // namespace
