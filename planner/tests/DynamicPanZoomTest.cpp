// Dynamic zoom and pan in the planner, used as a person uses them: View >
// Dynamic Zoom and drags of half the pane's height halve and double the
// sheet about the pane's centre, View > Previous View gives the picture
// before back to the pixel; the Standard bar's Dynamic Pan moves the sheet
// with the pointer, Shift makes the same kind of drag zoom, the middle button
// held right of its press drifts the sheet left a tenth of the offset a
// tick, and the right button's menu ends the command.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/PfImage.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

// View > Dynamic Zoom and View > Previous View, as resources/vozuruz/menus.txt
// lists the View menu.
constexpr MenuRow kViewDynamicZoom{ 1, 1 };
constexpr MenuRow kViewPrevious{ 6, 3 };

class VozuruzDynamicPanZoom : public VozuruzPlanner {
protected:
    VozuruzDynamicPanZoom() : VozuruzPlanner("vozuruz-dynamic-pan-zoom") {}

    // The drawing pane in the main window's coordinates: inside the lines
    // that part it from its rulers.
    bool FindPane()
    {
        pane = RuledPane(input.Capture(main));
        return pane.width > 0;
    }
    // The paper's white within the pane: the sheet as the view shows it.
    static Box Paper(const PfImage& shot, const Box& in)
    {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = in.y; y < in.y + in.height; ++y)
            for (int x = in.x; x < in.x + in.width; ++x)
                if (IsWhite(shot.Pixel(x, y))) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 < 0 ? Box{} : Box{ x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
    }
    // The paper once two looks in a row find it in one place.
    Box StillPaper()
    {
        Box last{ -1, -1, 0, 0 }, now;
        input.WaitFor([&] {
            now = Paper(input.Capture(main), pane);
            const bool same = now.width > 0 && now.x == last.x && now.y == last.y && now.width == last.width
                && now.height == last.height;
            last = now;
            return same;
        }, 20000);
        return now;
    }
    // The pane's picture.
    PfImage PaneShot()
    {
        const PfImage shot = input.Capture(main);
        PfImage part(pane.width, pane.height);
        for (int y = 0; y < pane.height; ++y)
            for (int x = 0; x < pane.width; ++x)
                part.SetPixel(x, y, shot.Pixel(pane.x + x, pane.y + y));
        return part;
    }

    Box pane;
};

TEST_F(VozuruzDynamicPanZoom, DragsZoomAndPanTheSheetAndTheMenuEndsTheCommand)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(FindPane()) << "no drawing pane";
    const int cx = pane.x + pane.width / 2, cy = pane.y + pane.height / 2;
    const int half = pane.height / 2;
    const Box fitted = StillPaper();
    ASSERT_GT(fitted.width, 100);

    ASSERT_TRUE(Away() && PickFromMenu("Alt+V", { kViewDynamicZoom }, "vozuruz-panzoom-view-menu.png") && MenusClosed())
        << input.Error();
    ASSERT_TRUE(PromptsFor([](const std::string& name) { return name == "dynamic zoom"; }, 20000))
        << "Dynamic Zoom does not start";

    // Down by half the pane's height from a quarter of it: half the width.
    ASSERT_TRUE(DragBy({ cx, pane.y + pane.height / 4 }, { cx, pane.y + pane.height / 4 + half }) && Away())
        << input.Error();
    const Box halved = StillPaper();
    const PfImage halvedShot = PaneShot();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-panzoom-halved.png")) << input.Error();
    EXPECT_NEAR(halved.width, fitted.width / 2.0, 2);
    EXPECT_NEAR(halved.x + halved.width / 2.0, fitted.x + fitted.width / 2.0, 2) << "about the pane's centre";

    // Up by half its height from three quarters of it: twice the width.
    ASSERT_TRUE(DragBy({ cx, pane.y + pane.height * 3 / 4 }, { cx, pane.y + pane.height * 3 / 4 - half }) && Away())
        << input.Error();
    const Box doubled = StillPaper();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-panzoom-doubled.png")) << input.Error();
    EXPECT_NEAR(doubled.width, 2.0 * halved.width, 2);
    EXPECT_NEAR(doubled.x + doubled.width / 2.0, cx, 2) << "about the pane's centre";
    EXPECT_NEAR(doubled.y + doubled.height / 2.0, halved.y + halved.height / 2.0, 2) << "about the pane's centre";

    // View > Previous View: the picture before, to the pixel.
    ASSERT_TRUE(PickFromMenu("Alt+V", { kViewPrevious }, "vozuruz-panzoom-previous-menu.png") && MenusClosed() && Away())
        << input.Error();
    const Box previous = StillPaper();
    EXPECT_EQ(previous.width, halved.width);
    EXPECT_TRUE(StandsStill(main));
    EXPECT_TRUE(PaneShot() == halvedShot) << "Previous View does not give the earlier picture back";

    // The Standard bar's Dynamic Pan, while the zoom runs: a drag by (150,
    // 100) moves the sheet by as much.
    const Place button = FindImage(input.Capture(main), ButtonImage(kCmdViewDynamicPanZoom));
    ASSERT_TRUE(button.found) << "no Dynamic Pan button shows enabled";
    ASSERT_TRUE(Click({ button.x + 8, button.y + 8 }) && Away()) << input.Error();
    ASSERT_TRUE(PromptsFor([](const std::string& name) { return name == "dynamic pan"; }, 20000))
        << "the bar's Dynamic Pan does not switch the mode";
    ASSERT_TRUE(DragBy({ cx - 75, cy - 50 }, { cx + 75, cy + 50 }) && Away()) << input.Error();
    const Box panned = StillPaper();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-panzoom-panned.png")) << input.Error();
    EXPECT_NEAR(panned.x - previous.x, 150, 1);
    EXPECT_NEAR(panned.y - previous.y, 100, 1);
    EXPECT_EQ(panned.width, previous.width);

    // Back by (-150, -100); then with Shift held the same mode zooms: up by
    // half the height doubles, about the pane's centre.
    ASSERT_TRUE(DragBy({ cx + 75, cy + 50 }, { cx - 75, cy - 50 }) && Away()) << input.Error();
    const Box back = StillPaper();
    EXPECT_EQ(back.x, previous.x);
    EXPECT_EQ(back.y, previous.y);
    ASSERT_TRUE(input.KeyDown("Shift") && input.Sync(main)) << input.Error();
    const bool shifted = DragBy({ cx, pane.y + pane.height * 3 / 4 }, { cx, pane.y + pane.height * 3 / 4 - half });
    ASSERT_TRUE(input.KeyUp("Shift") && shifted && Away()) << input.Error();
    const Box grown = StillPaper();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-panzoom-shift.png")) << input.Error();
    EXPECT_NEAR(grown.width, 2.0 * back.width, 2) << "the drag with Shift did not zoom";

    // The middle button held 100 pixels right of its press: the sheet goes
    // left 10 pixels a tick, each step seen once it has come.
    int moved = 0;
    bool steps = true;
    ASSERT_TRUE(MiddleButtonDrift(cx, cy, [&](const PfImage& shot) { return Paper(shot, pane).x; }, moved, steps))
        << input.Error();
    EXPECT_TRUE(steps) << "the sheet moved by " << moved << ", not by steps of 10 pixels";
    EXPECT_GE(moved, 30) << "the sheet does not drift left";

    // The right button's menu: End, the first row, ends the command.
    const PfXRect before = NewPopup({}, 1);
    ASSERT_TRUE(Click({ cx, cy }, 3)) << input.Error();
    const PfXRect menu = NewPopup(before);
    ASSERT_GT(menu.width, 0) << "no context menu";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-panzoom-context-menu.png")) << input.Error();
    ASSERT_TRUE(input.Click(input.Root(), menu.x + 30, menu.y + kMenuRow / 2 + 2) && MenusClosed()) << input.Error();
    EXPECT_TRUE(NoCommandPrompts()) << "End leaves the command running";
}

} // namespace
