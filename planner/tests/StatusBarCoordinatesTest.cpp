// The status bar of the built planner, as a new user meets it, through real
// input only: the pointer over a grid point of a new drawing (whose clicks
// snap to its grid of a foot) shows that point's coordinates in feet and
// inches in the absolute pane, read by tesseract; a right click on the
// coordinate panes offers Status Bar Properties, which opens on the
// coordinates page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;

// A length of whole inches as feet and inches, as a drawing in feet and
// inches without decimals writes it: 246 is 20' 6".
std::string FeetInches(double inches)
{
    const long whole = std::lround(inches);
    const long magnitude = std::labs(whole);
    char text[48];
    std::snprintf(text, sizeof text, "%s%ld' %ld\"", whole < 0 ? "-" : "", magnitude / 12, magnitude % 12);
    return text;
}

class VozuruzStatusBar : public VozuruzPlanner {
protected:
    VozuruzStatusBar() : VozuruzPlanner("vozuruz-status-bar") {}

    // The letters and digits tesseract reads in the right half of the status
    // bar (the coordinate panes).
    std::string CoordinatePanes()
    {
        const std::filesystem::path png = folder.Path() / "coordinates.png";
        if (!input.Screenshot(main, png.string()))
            return {};
        const PfXRect at = input.Geometry(main);
        return Letters(ReadLine(png.string(), int(at.width) / 2, int(at.height) - 24, int(at.width) / 2 - 24, 24));
    }
};

TEST_F(VozuruzStatusBar, ThePointerOverAGridPointShowsItInFeetAndInches)
{
    UseTheUsualHome();
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    // The line command snaps the pointer to the grid as it hovers.
    ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle },
                                                   "vozuruz-status-line-menu.png")
                && MenusClosed() && CommandPrompts())
        << input.Error();
    const Point near = World(At(0.45, 0.55));
    const Point grid{ std::round(near.x / kPlannerGrid) * kPlannerGrid, std::round(near.y / kPlannerGrid) * kPlannerGrid };
    const Pixel over = Screen(grid);
    // A pixel or two off the grid point: the snap puts it on the point.
    ASSERT_TRUE(input.MoveTo(main, over.x + 2, over.y + 1) && input.Sync(main)) << input.Error();
    const std::string want = Letters(FeetInches(grid.x) + ", " + FeetInches(grid.y));
    std::string read;
    const bool shown = input.WaitFor([&] {
        read = CoordinatePanes();
        return read.find(want) != std::string::npos;
    }, 30000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-status-coordinates.png")) << input.Error();
    EXPECT_TRUE(shown) << "the coordinate panes read \"" << read << "\", not " << FeetInches(grid.x) << ", "
                       << FeetInches(grid.y);
    ASSERT_TRUE(Away() && Keys({ "Escape" }) && NoCommandPrompts()) << input.Error();
}

TEST_F(VozuruzStatusBar, StatusBarPropertiesFromTheCoordinatePanesOpensOnTheCoordinatesPage)
{
    UseTheUsualHome();
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const PfXRect at = input.Geometry(main);
    const std::vector<PfXWindow> before = input.TopLevels();
    // Well right of the message pane, which ends before 60 % of the width.
    ASSERT_TRUE(input.Click(main, int(at.width) * 85 / 100, int(at.height) - 10, 3) && input.Sync(main))
        << input.Error();
    const PfXWindow menu = NewWindowSince(before);
    ASSERT_NE(menu, 0u) << "no context menu over the coordinate panes";
    EXPECT_TRUE(input.KeepScreenshot(menu, "vozuruz-status-menu.png")) << input.Error();
    // Status Bar Properties is the menu's last row.
    ASSERT_TRUE(input.Key("Up") && input.Key("Return")) << input.Error();
    const PfXWindow sheet = WaitForTitled("Status Bar Properties", 30000);
    ASSERT_NE(sheet, 0u) << "no Status Bar Properties sheet";
    ASSERT_TRUE(StandsStill(sheet)) << input.Error();
    const std::filesystem::path png = folder.Path() / "sheet.png";
    ASSERT_TRUE(input.Screenshot(sheet, png.string())) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(sheet, "vozuruz-status-sheet.png")) << input.Error();
    const std::string words = Letters(TextOf(ReadSparseWords(png.string())));
    // The coordinates page's check boxes show; the message page's history
    // label does not.
    EXPECT_NE(words.find("displayabsolutecoordinates"), std::string::npos) << words;
    EXPECT_NE(words.find("rubberband"), std::string::npos) << words;
    EXPECT_EQ(words.find("previousmessages"), std::string::npos) << words;
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return !input.IsMapped(sheet); }, 20000)) << "Escape left the sheet open";
}

} // namespace
