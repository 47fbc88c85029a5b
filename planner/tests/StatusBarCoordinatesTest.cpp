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

    // The drawing saved and read back by the native reader gives the sheet
    // that the screen maps; the line command then takes G, the grid snap,
    // and snaps the pointer to the grid as it hovers.
    void MapAndStartALine()
    {
        ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
        view = sheet.inside;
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
        ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle },
                                                       "vozuruz-status-line-menu.png")
                    && MenusClosed() && CommandPrompts())
            << input.Error();
        ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    }
    // A grid point near the middle of the view.
    Point MiddleGridPoint() const
    {
        const Point near = World({ view.x + view.width / 2, view.y + view.height / 2 });
        return { std::round(near.x / kPlannerGrid) * kPlannerGrid, std::round(near.y / kPlannerGrid) * kPlannerGrid };
    }
    // Waits until the coordinate panes read want (its letters and digits).
    bool PanesRead(const std::string& want, std::string& read)
    {
        return input.WaitFor([&] {
            read = CoordinatePanes();
            return read.find(Letters(want)) != std::string::npos;
        }, 30000);
    }

    Box view;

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
    ASSERT_NO_FATAL_FAILURE(MapAndStartALine());
    const Point middle = MiddleGridPoint();
    const Point grid{ middle.x + 8 * kPlannerGrid, middle.y + 5 * kPlannerGrid };
    const Pixel over = Screen(grid);
    ASSERT_TRUE(input.MoveTo(main, over.x, over.y) && input.Sync(main)) << input.Error();
    const std::string want = FeetInches(grid.x) + ", " + FeetInches(grid.y);
    std::string read;
    const bool shown = PanesRead(want, read);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-status-coordinates.png")) << input.Error();
    EXPECT_TRUE(shown) << "the coordinate panes read \"" << read << "\", not " << want;
    ASSERT_TRUE(Away() && Keys({ "Escape" }) && NoCommandPrompts()) << input.Error();
}

// After a click the relative pane shows the pointer from the clicked point:
// ten feet straight up is 10' 0" at 90 degrees in the polar relative mode of
// a new drawing, while the absolute pane follows the grid.
TEST_F(VozuruzStatusBar, TheRelativePaneCountsFromTheClickInPolarForm)
{
    UseTheUsualHome();
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(MapAndStartALine());
    const Point c1 = MiddleGridPoint();
    ASSERT_TRUE(Click(Screen(c1))) << input.Error();
    const Pixel up = Screen({ c1.x, c1.y + 120 });
    ASSERT_TRUE(input.MoveTo(main, up.x, up.y) && input.Sync(main)) << input.Error();
    std::string read;
    const bool polar = PanesRead(FeetInches(c1.x) + ", " + FeetInches(c1.y + 120) + " 10' 0\", 90.00", read);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-status-relative-polar.png")) << input.Error();
    EXPECT_TRUE(polar) << "the coordinate panes read \"" << read << "\"";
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
