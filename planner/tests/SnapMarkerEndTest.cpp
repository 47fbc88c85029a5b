// The snap marker goes with its command: a single line drawn by two clicks
// in the built planner, as a person draws it, is selected with its handles
// shown, and once the pointer has left the drawing and Escape has ended the
// command, no marker is left on the plan where the last click snapped.
#include <gtest/gtest.h>

#include <string>

#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;

// The markers' red, which nothing else on a new plan shows: the paper,
// its greys, the selection's magenta, the handles' green.
bool IsMarkerRed(const PfRgba& c) { return c.r > 200 && c.g < 80 && c.b < 80; }

int MarkerRedNear(const PfImage& shot, Pixel p, int reach)
{
    int n = 0;
    for (int y = p.y - reach; y <= p.y + reach; ++y)
        for (int x = p.x - reach; x <= p.x + reach; ++x)
            n += IsMarkerRed(shot.Pixel(x, y));
    return n;
}

class VozuruzSnapMarkerEnd : public VozuruzPlanner {
protected:
    VozuruzSnapMarkerEnd() : VozuruzPlanner("vozuruz-snap-marker-end") {}
};

TEST_F(VozuruzSnapMarkerEnd, NoMarkerStaysWhereTheLastClickSnappedOnceTheCommandEnds)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Pixel a0 = At(0.30, 0.40), a1 = At(0.60, 0.40), b0 = At(0.35, 0.65);
    const auto line = [&](const char* shot) {
        return NoCommandPrompts() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, shot)
            && MenusClosed() && CommandPrompts();
    };
    // A first line, for the second one's end to snap to.
    ASSERT_TRUE(line("vozuruz-marker-menu-1.png"));
    ASSERT_TRUE(Click(a0) && Click(a1) && Away() && Keys({ "Escape" })) << input.Error();
    ASSERT_TRUE(line("vozuruz-marker-menu-2.png"));
    ASSERT_TRUE(Click(b0)) << input.Error();
    // Three pixels beside the first line's end the pointer snaps onto it,
    // and the marker shows there; E turns the end snap on where it was off.
    const Pixel near{ a1.x + 3, a1.y + 2 };
    const auto marked = [&](int timeoutMs) {
        return input.WaitFor([&] { return MarkerRedNear(input.Capture(main), a1, 12) > 4; }, timeoutMs);
    };
    ASSERT_TRUE(input.MoveTo(main, near.x, near.y) && input.Sync(main)) << input.Error();
    if (!marked(3000)) {
        ASSERT_TRUE(Keys({ "e" })) << input.Error();
        ASSERT_TRUE(input.MoveTo(main, near.x + 1, near.y) && input.Sync(main)) << input.Error();
    }
    const bool shown = marked(20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-marker-before-click.png")) << input.Error();
    ASSERT_TRUE(shown) << "no snap marker on the first line's end";
    ASSERT_TRUE(Click(near)) << input.Error();
    // The command goes on for the next line: over the empty sheet its
    // marker follows the pointer.
    const Pixel rest = At(0.80, 0.80);
    ASSERT_TRUE(input.MoveTo(main, rest.x, rest.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return MarkerRedNear(input.Capture(main), rest, 12) > 4; }, 20000))
        << "no marker under the pointer";
    // Escape ends the command: the new line stays selected and its handles
    // show, green, where no command runs.
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    ASSERT_TRUE(NoCommandPrompts()) << "Escape did not end the command";
    const bool handles = input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        int green = 0;
        for (int y = a1.y - 12; y <= b0.y + 12; ++y)
            for (int x = b0.x - 12; x <= a1.x + 12; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                green += c.g > 150 && c.r < 100 && c.b < 100;
            }
        return green > 4;
    }, 20000);
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    const PfImage after = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-marker-after-end.png")) << input.Error();
    EXPECT_TRUE(handles) << "the new line shows no handles";
    EXPECT_EQ(MarkerRedNear(after, rest, 12), 0) << "the command's snap marker stays on the plan";
}

} // namespace
