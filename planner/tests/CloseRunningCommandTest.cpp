// The planner's last drawing window closed while a command runs in it, as a
// person does it: a single line is started from the Draw menu and its first
// point clicked, the window goes by its tab's close box, then the New button
// makes a new drawing and a click lands on it. The planner goes on (no
// command is left holding the closed drawing), draws no line from the old
// start, shows nothing of the old rubber band, and ends by itself on Exit.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// The tool bar's New button.
constexpr int kCmdFileNew = 111;

class VozuruzCloseRunningCommand : public VozuruzPlanner {
protected:
    VozuruzCloseRunningCommand() : VozuruzPlanner("vozuruz-close-running-command") {}

    bool Click(Pixel p) { return input.Click(main, p.x, p.y) && input.Sync(main); }
    bool Running() const { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

    // The close box of the active drawing tab: the rightmost ink of the
    // tab strip, the rows above the drawing window's edge.
    bool TabCloseBox(const PfImage& shot, int& bx, int& by) const
    {
        const int stripBottom = DrawingWindowTop(shot);
        if (stripBottom < 1)
            return false;
        int v = 0;
        int right = -1, top = -1, bottom = -1;
        for (v = std::max(0, stripBottom - 26); v <= stripBottom; ++v)
            for (int u = 0; u < shot.Width() / 2; ++u) {
                const PfRgba c = shot.Pixel(u, v);
                if (c.r < 90 && c.g < 90 && c.b < 90 && u >= right) {
                    if (u > right)
                        top = v;
                    right = u;
                    bottom = v;
                }
            }
        if (right < 0)
            return false;
        bx = right - 4;
        by = (top + bottom) / 2;
        return true;
    }
};

TEST_F(VozuruzCloseRunningCommand, TheLastDrawingClosedWhileALineRunsLeavesTheNextDrawingWorking)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    // A single line from the Draw menu, its first point clicked; the rubber
    // line follows the pointer.
    const Pixel start = At(0.25, 0.40), pointer = At(0.55, 0.40);
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, "vozuruz-close-menu-line.png")
        && MenusClosed()) << input.Error();
    ASSERT_TRUE(Click(start) && input.MoveTo(main, pointer.x, pointer.y) && input.Sync(main)) << input.Error();
    const Pixel rubber{ (start.x + pointer.x) / 2, start.y };
    EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), rubber.x, rubber.y) > 0; }, 20000))
        << "the line's rubber band does not follow the pointer";
    const PfImage running = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-close-line-running.png")) << input.Error();

    // The drawing window goes by its tab's close box: an unchanged drawing
    // asks nothing, and the planner shows no drawing.
    int bx = 0, by = 0;
    ASSERT_TRUE(TabCloseBox(running, bx, by)) << "the drawing's tab shows no close box";
    ASSERT_TRUE(input.Click(main, bx, by) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return !FindSheet(input.Capture(main)).found; }, 20000))
        << "the drawing window stays";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-close-no-drawing.png")) << input.Error();
    ASSERT_TRUE(Running()) << "the planner ended when its last drawing closed";

    // The tool bar's New button: a new drawing (Ctrl+N finds no window to
    // take it while no drawing is open); a click on it goes to the selection.
    const Place button = FindImage(input.Capture(main), ButtonImage(kCmdFileNew));
    ASSERT_TRUE(button.found) << "the tool bar shows no New button";
    ASSERT_TRUE(input.Click(main, button.x + 8, button.y + 8) && input.Sync(main)) << input.Error();
    const bool shown = FindStillSheet();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-close-new-button.png")) << input.Error();
    ASSERT_TRUE(shown) << "New shows no new drawing";
    ASSERT_TRUE(Running()) << "the planner ended on the new drawing";
    const Pixel elsewhere = At(0.70, 0.60);
    ASSERT_TRUE(Click(elsewhere)) << input.Error();
    // The click has been taken and what it does painted, or the planner ended.
    const bool painted = StandsStill(main);
    ASSERT_TRUE(Running()) << "the planner ended on a click in the new drawing";
    ASSERT_TRUE(painted) << "the new drawing does not stand still after the click: " << input.Error();
    // The old line's start is gone with its drawing: no line runs from it
    // to the click.
    const PfImage after = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-close-new-drawing.png")) << input.Error();
    const Pixel between{ (start.x + elsewhere.x) / 2, (start.y + elsewhere.y) / 2 };
    EXPECT_EQ(ShapeInkNear(after, between.x, between.y), 0) << "a line runs from the closed drawing's start";
    EXPECT_EQ(ShapeInkNear(after, rubber.x, rubber.y), 0) << "the closed drawing's rubber band stays on the screen";

    // Exit ends the planner by itself, in order.
    ASSERT_TRUE(input.Key("Escape") && input.Focus(main) && input.Key("Alt+F") && input.Sync(main)
        && input.Key("x")) << input.Error();
    EXPECT_EQ(WaitForEnd(pid, 60000), 0) << "the planner does not end by itself";
}

} // namespace
