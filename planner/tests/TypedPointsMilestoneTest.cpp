// Points typed instead of clicked in the built planner, as a new user on an
// empty home with the starter catalogue, through real input only: the snap
// key of absolute keyboard entry opens "Enter 2D Coordinate" over the
// drawing while a drawing command waits for a point; the typed values, in
// feet and inches, reach the command as the same click would, and the saved
// drawing, read back by the native reader, holds the points typed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// The Draw menu's rectangle popup and its first row, as
// resources/vozuruz/menus.txt lists them.
constexpr MenuRow kRectanglePopup{ 4, 1 };
constexpr MenuRow kRectangle{ 0, 0 };
constexpr const char* kEntryTitle = "Enter 2D Coordinate";

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9; }

class VozuruzTypedPointsMilestone : public VozuruzBarsPlanner {
protected:
    VozuruzTypedPointsMilestone() : VozuruzBarsPlanner("vozuruz-typed-points") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }

    // The new drawing saved under name, so that Ctrl+S writes it later.
    void SaveFirst(const char* name)
    {
        ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
        ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
        ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName(name, saved));
        ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    }
    void Draw(const std::vector<MenuRow>& rows, const char* shot)
    {
        std::vector<MenuRow> path{ kEntityPopup };
        path.insert(path.end(), rows.begin(), rows.end());
        ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", path, shot) && MenusClosed() && CommandPrompts())
            << input.Error();
        ASSERT_TRUE(MainHasTheKeys()) << input.Error();
    }
    // The entry window, shown and holding the keyboard.
    PfXWindow EntryWindow()
    {
        const PfXWindow w = Dialog(kEntryTitle);
        if (w && !input.WaitFor([&] { return input.HasFocus(w); }, 20000))
            return 0;
        return w;
    }
    // Typed into the entry window's two fields: the first field holds the
    // keyboard with its text selected, Tab goes to the second (its text
    // selected as the keyboard reaches it), Return enters the point.
    void TypePoint(PfXWindow entry, const std::string& x, const std::string& y)
    {
        ASSERT_TRUE(input.Sync(entry) && input.Type(x) && input.Sync(entry)) << input.Error();
        ASSERT_TRUE(input.Key("Tab") && input.Sync(entry) && input.Type(y) && input.Sync(entry)) << input.Error();
        ASSERT_TRUE(input.Key("Return") && input.Sync(entry) && input.Sync(main)) << input.Error();
    }
    // The corners of the saved drawing's polylines, once it holds count.
    std::vector<std::vector<Point>> SavedPolys(size_t count)
    {
        std::vector<std::vector<Point>> polys;
        input.WaitFor([&] {
            polys.clear();
            std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
            if (!dwg)
                return false;
            for (KtDbEntity* e : Entities(*dwg))
                if (auto* p = dynamic_cast<KtDbPoly*>(e)) {
                    std::vector<Point> corners;
                    for (std::uint32_t i = 0; i < p->VertexCount(); ++i)
                        corners.push_back({ p->Points()[i].x, p->Points()[i].y });
                    polys.push_back(corners);
                }
            return polys.size() >= count;
        }, 30000);
        return polys;
    }

    // The lines of the saved drawing, once it holds count.
    std::vector<std::pair<Point, Point>> SavedLines(size_t count)
    {
        std::vector<std::pair<Point, Point>> lines;
        input.WaitFor([&] {
            lines.clear();
            std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
            if (!dwg)
                return false;
            for (KtDbEntity* e : Entities(*dwg))
                if (auto* l = dynamic_cast<KtDbLine*>(e))
                    lines.push_back({ { l->startPoint().x, l->startPoint().y }, { l->endPoint().x, l->endPoint().y } });
            return lines.size() >= count;
        }, 30000);
        return lines;
    }

    fs::path saved;
};

// Rectangle: the A key (absolute keyboard entry) opens the entry window;
// 10' and 8' typed give the first corner (120, 96) in inches. Its relative
// button (Alt+L) turns to relative entry, and 20' and 12' 6" typed from
// there give the far corner (360, 246). Escape in the window
// hides it and ends the command.
TEST_F(VozuruzTypedPointsMilestone, ARectangleByTypedCornersIsSavedAtThePointsTyped)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(SaveFirst("Typed"));
    ASSERT_NO_FATAL_FAILURE(Draw({ kRectanglePopup, kRectangle }, "typed-menu-rectangle.png"));
    ASSERT_TRUE(Keys({ "a" })) << input.Error();
    const PfXWindow entry = EntryWindow();
    ASSERT_NE(entry, 0u) << "the snap key of absolute entry opens no entry window with the keyboard";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "typed-entry-absolute.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(TypePoint(entry, "10'", "8'"));
    // The first corner taken, the keyboard is back in the first field.
    ASSERT_TRUE(input.WaitFor([&] { return input.HasFocus(entry); }, 20000)) << "the entry window lost the keyboard";
    ASSERT_TRUE(input.Key("Alt+l") && input.Sync(entry)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(TypePoint(entry, "20'", "12'6\""));
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "typed-entry-relative.png")) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kEntryTitle, 20000)) << "Escape leaves the entry window up";
    ASSERT_TRUE(NoCommandPrompts()) << "the rectangle command runs on after Escape in the entry window";
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();

    const std::vector<std::vector<Point>> polys = SavedPolys(1);
    ASSERT_EQ(polys.size(), 1u) << "the saved drawing holds no one rectangle";
    const std::vector<Point>& corners = polys[0];
    ASSERT_EQ(corners.size(), 4u);
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_TRUE(Near(minX, 120) && Near(minY, 96) && Near(maxX, 360) && Near(maxY, 246))
        << "corners (" << minX << ", " << minY << ") to (" << maxX << ", " << maxY << ")";
    for (const Point& p : corners)
        EXPECT_TRUE((Near(p.x, minX) || Near(p.x, maxX)) && (Near(p.y, minY) || Near(p.y, maxY)))
            << "(" << p.x << ", " << p.y << ") is no corner of the box";
    EXPECT_TRUE(input.KeepScreenshot(main, "typed-rectangle.png")) << input.Error();
    // The planner ends the ordinary way with the entry window made.
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Line: a click on the sheet gives the first point; the R key (relative
// keyboard entry) opens the entry window on its Basic tab, the first of a
// run, which asks for a distance and an angle: 15' typed, and N, the
// compass direction the angle field keeps as a letter, give the end 180"
// straight up from the click.
TEST_F(VozuruzTypedPointsMilestone, TheBasicTabEntersADistanceAndACompassDirection)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(SaveFirst("Basic"));
    ASSERT_NO_FATAL_FAILURE(Draw({ kLinePopup, kLineSingle }, "typed-menu-line.png"));
    ASSERT_TRUE(Click(At(0.3, 0.6))) << input.Error();
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "r" })) << input.Error();
    const PfXWindow entry = EntryWindow();
    ASSERT_NE(entry, 0u) << "the snap key of relative entry opens no entry window with the keyboard";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "typed-entry-basic.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(TypePoint(entry, "15'", "N"));
    ASSERT_TRUE(input.WaitFor([&] { return input.HasFocus(entry); }, 20000)) << "the entry window lost the keyboard";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "typed-entry-basic-entered.png")) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kEntryTitle, 20000)) << "Escape leaves the entry window up";
    ASSERT_TRUE(NoCommandPrompts()) << "the line command runs on after Escape in the entry window";
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();

    const std::vector<std::pair<Point, Point>> lines = SavedLines(1);
    ASSERT_EQ(lines.size(), 1u) << "the saved drawing holds no one line";
    const Point& a = lines[0].first;
    const Point& b = lines[0].second;
    EXPECT_TRUE(Near(b.x - a.x, 0) && Near(b.y - a.y, 180))
        << "the line runs from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
    EXPECT_TRUE(input.KeepScreenshot(main, "typed-line.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
