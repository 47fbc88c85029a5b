// Grip editing in the built planner, as a new user on an empty home with the
// starter catalogue, through real input only. A paver area (Draw > Pavers >
// Rectangle) and a line are drawn on grid points and the area is clicked.
// Its rotation grip dragged to a grid point turns it about its centre by the
// cursor's direction snapped to the drawing's PlusMinusAngle; one Ctrl+Z
// gives back the exact corners. Its top-right corner grip dragged with Ctrl
// held to a point off the diagonal leaves a copy scaled by one factor in
// both axes about the opposite corner and the area as it was; one Ctrl+Z
// takes the copy back. Shift+Right nudges it by the grid snap, one Ctrl+Z
// back. A middle-button pan hides the grips until it ends. Held at the
// view's edge, a corner drag zooms the
// view out, and Escape ends it with nothing changed. Each step is read from
// the saved drawing by the native reader and compared with corners worked
// out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Pavers > Paver Rectangle.
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kPaverRectangle{ 5, 1 };

using Corners = std::vector<Point>;

class VozuruzGripMilestone : public VozuruzPlanner {
protected:
    VozuruzGripMilestone() : VozuruzPlanner("vozuruz-grips") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }

    // The saved drawing's paver areas (their corners) and lines.
    struct Shapes {
        std::vector<Corners> areas;
        std::vector<std::vector<double>> lines;
        double step = 0;
        double snapX = 0;
    };
    Shapes ShapesOf(const fs::path& path)
    {
        Shapes out;
        std::unique_ptr<KtDwg> dwg = ReadDrawing(path);
        if (!dwg)
            return out;
        out.step = double(dwg->PlusMinusAngle());
        out.snapX = dwg->Variables().GridSnap.x;
        for (KtDbEntity* e : Entities(*dwg)) {
            if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
                KtGePoly shape;
                if (!poly->GetPOLY(shape))
                    continue;
                Corners c;
                for (uint32_t i = 0; i < shape.m_count; ++i)
                    c.push_back({ shape.m_points[i].x, shape.m_points[i].y });
                out.areas.push_back(c);
            } else if (auto* line = dynamic_cast<KtDbLine*>(e)) {
                out.lines.push_back({ line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y });
            }
        }
        return out;
    }
    // Ctrl+S, and the shapes of the saved drawing once test takes them; the
    // last ones read on timeout.
    Shapes SavedWhen(const fs::path& path, const std::function<bool(const Shapes&)>& test)
    {
        Shapes shapes;
        if (!(MainHasTheKeys() && Keys({ "Ctrl+s" })))
            return shapes;
        input.WaitFor([&] { return test(shapes = ShapesOf(path)); }, 60000);
        StandsStill(main);
        return shapes;
    }
    static bool Same(const Corners& a, const Corners& b, double tolerance)
    {
        if (a.size() != b.size() || a.empty())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].x - b[i].x) > tolerance || std::fabs(a[i].y - b[i].y) > tolerance)
                return false;
        return true;
    }
    static Corners Map(const Corners& c, const std::function<Point(Point)>& f)
    {
        Corners out;
        for (const Point& p : c)
            out.push_back(f(p));
        return out;
    }
    // A drag from a to b with the left button, Ctrl held with ctrl.
    bool DragGrip(Pixel a, Pixel b, bool ctrl)
    {
        if (!(input.MoveTo(main, a.x, a.y) && input.Sync(main) && StandsStill(main)))
            return false;
        if (ctrl && !(input.KeyDown("Ctrl") && input.Sync(main)))
            return false;
        const bool dragged = input.Drag(main, a.x, a.y, b.x, b.y, 1, 25) && input.Sync(main);
        if (ctrl && !(input.KeyUp("Ctrl") && input.Sync(main)))
            return false;
        return dragged && Away() && StandsStill(main);
    }
    // The grips' green handles within reach of p.
    bool HandleShowsNear(Pixel p, int reach = 6)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            int green = 0;
            for (int y = p.y - reach; y <= p.y + reach; ++y)
                for (int x = p.x - reach; x <= p.x + reach; ++x) {
                    const PfRgba c = shot.Pixel(x, y);
                    green += c.g > 150 && c.r < 100 && c.b < 100;
                }
            return green > 4;
        }, 20000);
    }
};

TEST_F(VozuruzGripMilestone, ARotationGripTurnsByTheSnappedStepAndACtrlCornerDragLeavesAScaledCopy)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Grips", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverRectangle }, "grips-menu-paver-rectangle.png") && MenusClosed());
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the paver's pick: " << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));

    // The unit of the layout: whole feet, and at least ten pixels, so that
    // no click lands within the pick radius of another shape.
    const double u = kPlannerGrid * std::max(1.0, std::ceil(10 * std::max(perPixelX, perPixelY) / kPlannerGrid));
    const Point low = World({ sheet.inside.x + sheet.inside.width / 6, sheet.inside.y + sheet.inside.height * 5 / 6 });
    const double left = std::ceil(low.x / kPlannerGrid) * kPlannerGrid;
    const double bottom = std::ceil(low.y / kPlannerGrid) * kPlannerGrid + 3 * u;
    // The area 8 by 6 units; the line 3 units below it; the rotation's and
    // the scale's releases up to 9 units above the bottom and 12 right.
    const Point a{ left, bottom }, b{ left + 8 * u, bottom + 6 * u };
    const Point top = World({ sheet.inside.x + sheet.inside.width - 20, sheet.inside.y + 20 });
    ASSERT_LT(left + 12 * u, top.x) << "the layout does not fit the view";
    ASSERT_LT(bottom + 9 * u, top.y) << "the layout does not fit the view";

    ASSERT_TRUE(Click(Screen(a)) && Click(Screen(b)) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        const Pixel pa = Screen(a), pb = Screen(b);
        return ShapeInkNear(shot, (pa.x + pb.x) / 2, pa.y) > 0 && ShapeInkNear(shot, pa.x, (pa.y + pb.y) / 2) > 0;
    }, 20000)) << "the paver area does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, "grips-menu-line.png")
        && MenusClosed() && CommandPrompts()) << input.Error();
    const Point l0{ left, bottom - 3 * u }, l1{ left + 8 * u, bottom - 3 * u };
    ASSERT_TRUE(Click(Screen(l0)) && Click(Screen(l1)) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && NoCommandPrompts()) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-drawn.png")) << input.Error();

    const Shapes drawn = SavedWhen(saved, [](const Shapes& s) { return s.areas.size() == 1 && s.lines.size() == 1; });
    ASSERT_EQ(drawn.areas.size(), 1u) << "the saved drawing holds no paver area";
    ASSERT_EQ(drawn.lines.size(), 1u) << "the saved drawing holds no line";
    const Corners original = drawn.areas[0];
    ASSERT_GE(original.size(), 4u);
    for (const Point& p : original) {
        EXPECT_TRUE((std::fabs(p.x - a.x) < 1e-9 || std::fabs(p.x - b.x) < 1e-9)
            && (std::fabs(p.y - a.y) < 1e-9 || std::fabs(p.y - b.y) < 1e-9))
            << "a corner off the clicked rectangle: " << p.x << ", " << p.y;
    }

    // The area clicked: its grips show, the rotation grip a quarter of its
    // width right of its centre.
    const Point centre{ (a.x + b.x) / 2, (a.y + b.y) / 2 };
    const Point turnGrip{ centre.x + 0.25 * (b.x - a.x), centre.y };
    ASSERT_TRUE(Click(Screen({ left + 3 * u, bottom })) && Away()) << input.Error();
    ASSERT_TRUE(HandleShowsNear(Screen(b))) << "the area's grips do not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-selected.png")) << input.Error();

    // Released at 4 units right and 5 up of the centre: a direction of
    // 51.34 degrees, which the step snaps to its nearest multiple (half way
    // up); the grip's own direction is 0.
    const Point release = { centre.x + 4 * u, centre.y + 5 * u };
    const double raw = std::atan2(5.0, 4.0);
    const double step = std::fabs(drawn.step);
    const double turn = std::isfinite(step) && step > 0 ? std::floor(raw / step + 0.5) * step : raw;
    ASSERT_GT(turn, 0) << "the drawing's step turns the direction back to the grip's";
    // Its arrow stands 8 pixels above the grip's point, along the axis the
    // turn starts towards.
    const Pixel arrow{ Screen(turnGrip).x, Screen(turnGrip).y - 8 };
    ASSERT_TRUE(DragGrip(arrow, Screen(release), false)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-rotated.png")) << input.Error();
    const Corners turned = Map(original, [&](Point p) {
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        return Point{ centre.x + dx * std::cos(turn) - dy * std::sin(turn), centre.y + dx * std::sin(turn) + dy * std::cos(turn) };
    });
    const Shapes rotated = SavedWhen(saved, [&](const Shapes& s) { return s.areas.size() == 1 && Same(s.areas[0], turned, 1e-9); });
    ASSERT_EQ(rotated.areas.size(), 1u);
    EXPECT_TRUE(Same(rotated.areas[0], turned, 1e-9)) << "the area is not turned by " << turn * 180 / std::numbers::pi
                                                      << " degrees about its centre; its first corner lies at "
                                                      << rotated.areas[0][0].x << ", " << rotated.areas[0][0].y
                                                      << " for " << turned[0].x << ", " << turned[0].y;
    EXPECT_EQ(rotated.lines, drawn.lines) << "the line that was not selected moved";

    // One Ctrl+Z: the exact corners again.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away() && StandsStill(main)) << input.Error();
    const Shapes back = SavedWhen(saved, [&](const Shapes& s) { return s.areas.size() == 1 && Same(s.areas[0], original, 0); });
    ASSERT_EQ(back.areas.size(), 1u);
    EXPECT_TRUE(Same(back.areas[0], original, 0)) << "one Ctrl+Z does not give back the exact corners";
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-rotation-undone.png")) << input.Error();

    // Selected again, the top-right corner grip dragged with Ctrl to 12 by
    // 8 units from the bottom-left corner, below the diagonal of slope 6/8:
    // pulled onto it at 12 by 9, a copy 1.5 times the size in both axes.
    ASSERT_TRUE(Keys({ "Escape" }) && Click(Screen({ left + 3 * u, bottom })) && Away()) << input.Error();
    ASSERT_TRUE(HandleShowsNear(Screen(b))) << "the area's grips do not show again";
    ASSERT_TRUE(DragGrip(Screen(b), Screen({ left + 12 * u, bottom + 8 * u }), true)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-scaled-copy.png")) << input.Error();
    const Corners scaled = Map(original, [&](Point p) { return Point{ a.x + 1.5 * (p.x - a.x), a.y + 1.5 * (p.y - a.y) }; });
    const auto copied = [&](const Shapes& s) {
        if (s.areas.size() != 2)
            return false;
        const bool firstKept = Same(s.areas[0], original, 0);
        return (firstKept && Same(s.areas[1], scaled, 1e-9)) || (Same(s.areas[1], original, 0) && Same(s.areas[0], scaled, 1e-9));
    };
    const Shapes withCopy = SavedWhen(saved, copied);
    ASSERT_EQ(withCopy.areas.size(), 2u) << "Ctrl and the corner grip made no copy";
    EXPECT_TRUE(copied(withCopy)) << "the copy is not the area scaled by 1.5 in both axes about its bottom-left corner,"
                                     " or the area itself changed";
    EXPECT_EQ(withCopy.lines, drawn.lines);

    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away() && StandsStill(main)) << input.Error();
    const Shapes uncopied = SavedWhen(saved, [&](const Shapes& s) { return s.areas.size() == 1 && Same(s.areas[0], original, 0); });
    ASSERT_EQ(uncopied.areas.size(), 1u) << "one Ctrl+Z does not take the copy back";
    EXPECT_TRUE(Same(uncopied.areas[0], original, 0));
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-copy-undone.png")) << input.Error();

    // Shift with the right arrow nudges the selected area one grid snap
    // right; one Ctrl+Z takes it back.
    ASSERT_TRUE(Keys({ "Escape" }) && Click(Screen({ left + 3 * u, bottom })) && Away()) << input.Error();
    ASSERT_TRUE(HandleShowsNear(Screen(b))) << "the area's grips do not show for the nudge";
    ASSERT_GT(drawn.snapX, 0) << "the drawing has no grid snap to nudge by";
    ASSERT_TRUE(input.MoveTo(main, Screen(centre).x, Screen(centre).y - 4 * int(u / perPixelY)) && input.Sync(main)
        && Keys({ "Shift+Right" }) && Away() && StandsStill(main)) << input.Error();
    const Corners nudged = Map(original, [&](Point p) { return Point{ p.x + drawn.snapX, p.y }; });
    const Shapes moved = SavedWhen(saved, [&](const Shapes& s) { return s.areas.size() == 1 && Same(s.areas[0], nudged, 1e-9); });
    ASSERT_EQ(moved.areas.size(), 1u);
    EXPECT_TRUE(Same(moved.areas[0], nudged, 1e-9)) << "Shift+Right does not move the area by the grid snap of "
                                                    << drawn.snapX;
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-nudged.png")) << input.Error();
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away() && StandsStill(main)) << input.Error();
    const Shapes unnudged = SavedWhen(saved, [&](const Shapes& s) { return s.areas.size() == 1 && Same(s.areas[0], original, 0); });
    ASSERT_EQ(unnudged.areas.size(), 1u);
    EXPECT_TRUE(Same(unnudged.areas[0], original, 0)) << "one Ctrl+Z does not take the nudge back";

    // A middle-button pan hides the grips while it moves the view and shows
    // them again where the area went: the pressed point stays under the
    // pointer, so the area moves with it.
    ASSERT_TRUE(Keys({ "Escape" }) && Click(Screen({ left + 3 * u, bottom })) && Away()) << input.Error();
    ASSERT_TRUE(HandleShowsNear(Screen(b))) << "the area's grips do not show for the pan";
    const Pixel grab = Screen({ left + 10 * u, bottom + 8 * u });
    const int dx = 60, dy = -40;
    const Pixel panned{ Screen(b).x + dx, Screen(b).y + dy };
    const auto greenNear = [&](Pixel p) {
        const PfImage shot = input.Capture(main);
        int green = 0;
        for (int y = p.y - 6; y <= p.y + 6; ++y)
            for (int x = p.x - 6; x <= p.x + 6; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                green += c.g > 150 && c.r < 100 && c.b < 100;
            }
        return green;
    };
    ASSERT_TRUE(input.MoveTo(main, grab.x, grab.y) && input.Sync(main) && input.Press(2) && input.Sync(main)) << input.Error();
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(input.MoveTo(main, grab.x + dx * i / 10, grab.y + dy * i / 10) && input.Sync(main)) << input.Error();
    const bool hidden = input.WaitFor([&] { return greenNear(panned) == 0 && greenNear(Screen(b)) == 0; }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-panning.png")) << input.Error();
    ASSERT_TRUE(input.Release(2) && input.Sync(main) && Away()) << input.Error();
    EXPECT_TRUE(hidden) << "the grips show while the middle button pans";
    EXPECT_TRUE(HandleShowsNear(panned)) << "the grips do not show again after the pan";
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-panned.png")) << input.Error();
    // The sheet moved with the pointer: the screen is mapped anew.
    sheet.inside.x += dx;
    sheet.inside.y += dy;
    MapSheet(paper);

    // The corner grip held at the view's right edge: the view zooms out a
    // step each AutoScrollDelay, and the sheet's white shrinks. Escape ends
    // the drag with the area as it was.
    ASSERT_TRUE(Keys({ "Escape" }) && Click(Screen({ left + 3 * u, bottom })) && Away()) << input.Error();
    ASSERT_TRUE(HandleShowsNear(Screen(b))) << "the area's grips do not show for the edge";
    // The pane's right edge: the desk right of the sheet and its shadow,
    // as far as it reaches along the grip's row (the scroll bar follows).
    const Pixel corner = Screen(b);
    int edge = sheet.inside.x + sheet.inside.width + 20;
    {
        const PfImage shot = input.Capture(main);
        ASSERT_LT(edge, shot.Width()) << "no desk right of the sheet";
        const PfRgba desk = shot.Pixel(edge, corner.y);
        while (edge + 1 < shot.Width() && shot.Pixel(edge + 1, corner.y) == desk)
            ++edge;
        edge -= 2;
    }
    const Box pane{ sheet.inside.x - 40, sheet.inside.y - 40, edge - sheet.inside.x + 40, sheet.inside.height + 80 };
    const auto paperWidth = [&] { return PixelBounds(input.Capture(main), pane, IsWhite).width; };
    const int before = paperWidth();
    ASSERT_TRUE(input.MoveTo(main, corner.x, corner.y) && input.Sync(main) && input.Press(1) && input.Sync(main)) << input.Error();
    for (int x = corner.x + 10; x < edge; x += 40)
        ASSERT_TRUE(input.MoveTo(main, x, corner.y) && input.Sync(main)) << input.Error();
    // A hand held at the edge is never quite still: a pixel along it and back.
    int shift = 0, width = before;
    const bool zoomed = input.WaitFor([&] {
        shift = 1 - shift;
        if (!(input.MoveTo(main, edge - shift, corner.y) && input.Sync(main)))
            return false;
        width = paperWidth();
        return width > 0 && width < before * 9 / 10;
    }, 30000);
    EXPECT_TRUE(input.KeepScreenshot(main, "grips-edge-zoomed.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && input.Release(1) && input.Sync(main) && Away() && StandsStill(main)) << input.Error();
    EXPECT_TRUE(zoomed) << "the sheet stays " << before << " pixels wide (" << width << " now) while the grip is held at the edge";
    const Shapes still = SavedWhen(saved, [&](const Shapes& s) { return s.areas.size() == 1; });
    ASSERT_EQ(still.areas.size(), 1u);
    EXPECT_TRUE(Same(still.areas[0], original, 0)) << "Escape during the drag changed the area";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
