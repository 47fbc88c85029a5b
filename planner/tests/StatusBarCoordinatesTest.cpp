// The status bar of the built planner, as a new user meets it, through real
// input only: the pointer over a grid point of a new drawing (whose clicks
// snap to its grid of a foot) shows that point's coordinates in feet and
// inches in the absolute pane, read by tesseract; a right click on the
// coordinate panes offers Status Bar Properties, which opens on the
// coordinates page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/document/KtDwg.h"
#include "core/tables/KtVar.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the fonts of the tests' drawings fill is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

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
    // bar (the coordinate panes), an o read as the zero it stands for.
    std::string CoordinatePanes()
    {
        const std::filesystem::path png = folder.Path() / "coordinates.png";
        if (!input.Screenshot(main, png.string()))
            return {};
        const PfXRect at = input.Geometry(main);
        std::string read =
            Letters(ReadLine(png.string(), int(at.width) / 2, int(at.height) - 24, int(at.width) / 2 - 24, 24));
        std::replace(read.begin(), read.end(), 'o', '0');
        return read;
    }
};

TEST_F(VozuruzStatusBar, ThePointerOverAGridPointShowsItInFeetAndInches)
{
    UseTheUsualHome();
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    // The drawing saved and read back by the native reader gives the sheet
    // that the screen maps.
    std::filesystem::path saved;
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Status", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        ASSERT_EQ(dwg->Variables().GridSnap.x, kPlannerGrid) << "the grid snap of a new planner drawing is a foot";
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    // The line command takes G, the grid snap, and snaps the pointer to the
    // grid as it hovers; the view is zoomed so that a foot spans pixels.
    ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle },
                                                   "vozuruz-status-line-menu.png")
                && MenusClosed() && CommandPrompts())
        << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    const Point near = World({ view.x + view.width / 2, view.y + view.height / 2 });
    const Point grid{ std::round(near.x / kPlannerGrid) * kPlannerGrid + 8 * kPlannerGrid,
                      std::round(near.y / kPlannerGrid) * kPlannerGrid + 5 * kPlannerGrid };
    const Pixel over = Screen(grid);
    ASSERT_TRUE(input.MoveTo(main, over.x, over.y) && input.Sync(main)) << input.Error();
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
    const std::vector<PfXWindow> before = PopupsOnTop();
    // Well right of the message pane, which ends before 60 % of the width.
    ASSERT_TRUE(input.Click(main, int(at.width) * 85 / 100, int(at.height) - 10, 3) && input.Sync(main))
        << input.Error();
    const PfXWindow menu = PopupSince(before, 0, -1, 20000);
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
