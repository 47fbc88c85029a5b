// A drawing command started right after a click on another drawing's tab, as
// a person does it: with two drawings open, the first drawing's tab is
// clicked, a single line is started from the Draw menu and drawn by two
// clicks. The planner goes on, the line runs and is drawn in the drawing the
// tab showed, and the clicks after it still reach the program: the tab of the
// other drawing shows that drawing again, without the line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;

// The tool bar's New button.

class VozuruzTabSwitchCommand : public VozuruzPlanner {
protected:
    VozuruzTabSwitchCommand() : VozuruzPlanner("vozuruz-tab-switch-command") {}

    bool Running() const { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

    // Whether the screen shows ink at every point of shown and none at any
    // point of gone, waited for (a capture in the middle of a repaint may
    // show less).
    bool Shows(const std::vector<Pixel>& shown, const std::vector<Pixel>& gone = {})
    {
        return InkShows(shown, gone);
    }
};

TEST_F(VozuruzTabSwitchCommand, ALineStartedFromTheMenuAfterATabClickIsDrawnInThatTabsDrawing)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_NO_FATAL_FAILURE(NewDrawingByTheButton());
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-tab-two-drawings.png")) << input.Error();

    // The first drawing's tab: the leftmost word of the strip; the second,
    // active one follows.
    std::vector<Box> words = TabWords(input.Capture(main));
    ASSERT_GE(words.size(), 2u) << "the strip shows no two drawing tabs";
    const Box first = words.front(), second = words[1];
    const std::string secondCaption = input.Title(main);
    ASSERT_TRUE(input.Click(main, first.CentreX(), first.CentreY()) && input.Sync(main)) << input.Error();
    // The main window's caption names the first drawing again.
    const bool switched = input.WaitFor([&] { return input.Title(main) != secondCaption; }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-tab-first-again.png")) << input.Error();
    ASSERT_TRUE(Running()) << "the planner ended on a click on the other drawing's tab";
    ASSERT_TRUE(switched) << "the first drawing's tab does not bring it forward";
    const std::string firstCaption = input.Title(main);

    // A single line from the Draw menu: the planner stays, and the line
    // runs in the drawing the tab shows.
    ASSERT_TRUE(Away()) << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, "vozuruz-tab-menu-line.png")
        && MenusClosed()) << input.Error();
    ASSERT_TRUE(Running()) << "the planner ended when the line started after the tab click";
    const Pixel start = At(0.25, 0.40), end = At(0.60, 0.55);
    const Pixel middle{ (start.x + end.x) / 2, (start.y + end.y) / 2 };
    const Pixel quarter{ start.x + (end.x - start.x) / 4, start.y + (end.y - start.y) / 4 };
    ASSERT_TRUE(Shows({}, { middle })) << "the sheet shows ink before the line";
    ASSERT_TRUE(Click(start) && input.MoveTo(main, end.x, end.y) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(Shows({ middle })) << "the line's rubber band does not follow the pointer";
    ASSERT_TRUE(Click(end)) << input.Error();
    ASSERT_TRUE(Running()) << "the planner ended on the line's clicks";
    // The line stays once the command has let the pointer go.
    ASSERT_TRUE(Away() && input.Key("Escape") && input.Sync(main)) << input.Error();
    EXPECT_TRUE(Shows({ middle, quarter })) << "the line is not drawn";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-tab-line-drawn.png")) << input.Error();

    // The line was drawn in the drawing the tab brought forward.
    EXPECT_EQ(input.Title(main), firstCaption) << "the line brought the other drawing forward";

    // The clicks still reach the program (no window holds the mouse): the
    // second drawing's tab shows that drawing, which has no line, and the
    // first one's shows the line again.
    ASSERT_TRUE(input.Click(main, second.CentreX(), second.CentreY()) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return input.Title(main) == secondCaption; }, 20000))
        << "a click on the second drawing's tab does not reach the planner: " << input.Title(main);
    EXPECT_TRUE(Shows({}, { middle })) << "the second drawing shows the first one's line";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-tab-second-again.png")) << input.Error();
    words = TabWords(input.Capture(main));
    ASSERT_GE(words.size(), 1u);
    ASSERT_TRUE(input.Click(main, words.front().CentreX(), words.front().CentreY()) && input.Sync(main))
        << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return input.Title(main) == firstCaption; }, 20000))
        << "a click on the first drawing's tab does not reach the planner: " << input.Title(main);
    EXPECT_TRUE(Shows({ middle })) << "the first drawing's tab does not show its line again";
    ASSERT_TRUE(Running()) << "the planner ended";
}

} // namespace
