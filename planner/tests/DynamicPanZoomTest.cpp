// Dynamic zoom and pan in the planner, used as a person uses them: View >
// Dynamic Zoom and drags of half the pane's height halve and double the
// sheet about the pane's centre, View > Previous View gives the picture
// before back to the pixel; the Standard bar's Dynamic Pan moves the sheet
// with the pointer, Shift makes the same kind of drag zoom, the middle button
// held right of its press drifts the sheet left a tenth of the offset a
// tick, and the right button's menu ends the command. The top ruler's major
// ticks stand a foot times a power of two apart at each zoom, and both
// rulers go with the pan.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
    static Box Paper(const PfImage& shot, const Box& in) { return PixelBounds(shot, in, IsWhite); }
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

    // The major ticks of the top ruler (columns, across) or of the left one
    // (rows, down): the lines dark over at least 10 of the ruler's 15
    // pixels, clear of the two lines that part it from the pane.
    std::vector<int> MajorTicks(const PfImage& shot, bool across) const
    {
        std::vector<int> ticks;
        const int length = across ? pane.width : pane.height;
        for (int i = 0; i < length; ++i) {
            int dark = 0;
            for (int d = 3; d < kRulerBand; ++d) {
                const PfRgba c = across ? shot.Pixel(pane.x + i, pane.y - d) : shot.Pixel(pane.x - d, pane.y + i);
                dark += int(c.r) + c.g + c.b < 3 * 90;
            }
            if (dark >= 10)
                ticks.push_back((across ? pane.x : pane.y) + i);
        }
        return ticks;
    }
    // The top ruler's major ticks stand a foot times a power of two apart at
    // the scale the sheet shows (its width on the screen over its width in
    // the world), the finest such spacing that holds a label: half of it
    // is narrower than a label of a few characters and its margin, 40
    // pixels at most here, unless it is a foot.
    void ExpectFeetSpacing(const PfImage& shot, const Box& paper, const char* when) const
    {
        const std::vector<int> ticks = MajorTicks(shot, true);
        ASSERT_GE(ticks.size(), 2u) << when << ": the top ruler shows no two major ticks";
        const double spacing = double(ticks.back() - ticks.front()) / double(ticks.size() - 1);
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i] - ticks[i - 1], spacing, 1.0) << when << ": tick " << i;
        const double scale = paper.width / worldWidth;
        const double feet = spacing / scale / 12;
        const double power = std::exp2(std::round(std::log2(feet)));
        EXPECT_NEAR(spacing, power * 12 * scale, 1.0) << when << ": " << feet << " feet between major ticks";
        EXPECT_TRUE(power < 1.5 || spacing / 2 < 40) << when << ": " << spacing << " pixels hold finer labels";
    }
    // Each tick of after is one of before moved by shift, give or take a
    // whole spacing and a pixel.
    static void ExpectShifted(const std::vector<int>& before, const std::vector<int>& after, int shift, const char* what)
    {
        ASSERT_GE(before.size(), 2u) << what;
        ASSERT_GE(after.size(), 2u) << what;
        const double spacing = double(before.back() - before.front()) / double(before.size() - 1);
        for (int t : after) {
            const double off = std::remainder(t - (before.front() + shift), spacing);
            EXPECT_LE(std::fabs(off), 1.0) << what << ": the tick at " << t << " is " << off << " off";
        }
    }

    Box pane;
    double worldWidth = 0;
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
    // The sheet's width in the world: the paper's over the drawing's scale
    // (paper inches to the world's), as the saved drawing holds them.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("panzoom", saved));
    const std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
    worldWidth = dwg->Variables().SheetSize.x / dwg->Variables().DrawingScale;
    ASSERT_GT(worldWidth, 0);
    ASSERT_TRUE(StillPaper().x == fitted.x) << "the save moved the sheet";
    ASSERT_NO_FATAL_FAILURE(ExpectFeetSpacing(input.Capture(main), fitted, "fitted"));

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
    ASSERT_NO_FATAL_FAILURE(ExpectFeetSpacing(input.Capture(main), halved, "halved"));

    // Up by half its height from three quarters of it: twice the width.
    ASSERT_TRUE(DragBy({ cx, pane.y + pane.height * 3 / 4 }, { cx, pane.y + pane.height * 3 / 4 - half }) && Away())
        << input.Error();
    const Box doubled = StillPaper();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-panzoom-doubled.png")) << input.Error();
    EXPECT_NEAR(doubled.width, 2.0 * halved.width, 2);
    EXPECT_NEAR(doubled.x + doubled.width / 2.0, cx, 2) << "about the pane's centre";
    EXPECT_NEAR(doubled.y + doubled.height / 2.0, halved.y + halved.height / 2.0, 2) << "about the pane's centre";
    ASSERT_NO_FATAL_FAILURE(ExpectFeetSpacing(input.Capture(main), doubled, "doubled"));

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
    const PfImage beforePan = input.Capture(main);
    ASSERT_TRUE(DragBy({ cx - 75, cy - 50 }, { cx + 75, cy + 50 }) && Away()) << input.Error();
    const Box panned = StillPaper();
    // The rulers go with the sheet.
    const PfImage afterPan = input.Capture(main);
    ExpectShifted(MajorTicks(beforePan, true), MajorTicks(afterPan, true), 150, "the top ruler after the pan");
    ExpectShifted(MajorTicks(beforePan, false), MajorTicks(afterPan, false), 100, "the left ruler after the pan");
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
