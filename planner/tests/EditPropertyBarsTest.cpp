// The planner's edit and property bars as its start shows them: the edit bar
// paints "Edit Bar" in green at its right end, the property bar stands
// docked; File > Exit by its keys ends the planner.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>

#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;

class VozuruzEditPropertyBars : public VozuruzPlanner {
protected:
    VozuruzEditPropertyBars() : VozuruzPlanner("vozuruz-edit-property-bars") {}
};

TEST_F(VozuruzEditPropertyBars, TheEditBarShowsItsGreenCaptionAtItsRightEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window's layout did not settle";
    PfImage shot;
    int right = -1, top = 1 << 30, bottom = -1;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        // The bars lie above the sheet and the drawing window's rulers.
        CaptionGreenBounds(shot, std::min(shot.Height(), AboveRulers(shot, sheet.inside.y)), right, top, bottom);
        return right >= 0;
    }, 20000)) << "no green caption above the sheet";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-edit-and-property-bars.png")) << input.Error();
    // The caption ends 10 pixels inside the bar's client: along its row the
    // bar's face runs on from the caption's end to the bar's edge.
    const int row = (top + bottom) / 2;
    const PfRgba face = shot.Pixel(right + 2, row);
    int edge = right + 2;
    while (edge < shot.Width() && shot.Pixel(edge, row) == face)
        ++edge;
    EXPECT_GE(edge - right, 10) << "caption end " << right << ", bar edge " << edge;
    EXPECT_LE(edge - right, 16) << "caption end " << right << ", bar edge " << edge;
    EXPECT_LE(bottom - top, 16) << "one line of text";

    // File > Exit by its keys: the planner ends by itself.
    ASSERT_TRUE(input.Key("Alt+F")) << input.Error();
    ASSERT_TRUE(input.Key("x")) << input.Error();
    int status = 0;
    ASSERT_TRUE(input.WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30000))
        << "the planner runs on after File > Exit";
    pid = 0;
}

} // namespace
