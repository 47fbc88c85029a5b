// Arcs and circles drawn in the built planner by real input only, over a new
// user's empty home and the starter catalogue, with grid snap on the new
// drawing's grid of a foot (g): Arc 3 Points through (0, 0), (g, g), (2g, 0)
// is the upper half circle of radius g about (g, 0); Circle Center Side at
// (0, 0) and (3g, 4g) has the radius 5g; three lines along the sides of the
// triangle (0, 0), (4g, 0), (0, 3g) and Circle Tangent 3 picked at their
// middles give the incircle of radius g about (g, g). Saved, the native
// reader finds each with those values; a second start opens the drawing by
// File > Open and shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "geometry/primitives/KtGeAngle.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// The Draw menu's entity popup holds the arc popup and the circle popup
// after the line popup; their rows, as resources/vozuruz/menus.txt lists
// them.
constexpr MenuRow kArcPopup{ 1, 0 };
constexpr MenuRow kArc3Points{ 0, 0 };
constexpr MenuRow kCirclePopup{ 2, 0 };
constexpr MenuRow kCircleCenterSide{ 0, 0 };
constexpr MenuRow kCircleTangent3{ 5, 1 };
// The unit of the constructions: the grid of a new planner drawing.
constexpr double g = kPlannerGrid;
constexpr double kPi = KtGeAngle::kPi;
// One wheel notch in a plan view zooms in by the WheelZoomFactor of a first
// start about the pointer; the notches that part the triangle's sides by
// more than the pick's reach.
constexpr double kWheelZoom = 1.2;
constexpr int kZoomNotches = 5;

class VozuruzArcCircleMilestone : public VozuruzPlanner {
protected:
    VozuruzArcCircleMilestone() : VozuruzPlanner("vozuruz-arc-circle") {}

    // Starts a drawing command of the entity popup from the Draw menu once
    // the one before has ended; G then turns grid snap on where asked: a
    // drawing command hands its snap modes on to the next.
    void Draw(const std::vector<MenuRow>& rows, const char* shot, bool gridSnap = false)
    {
        std::vector<MenuRow> path{ kEntityPopup };
        path.insert(path.end(), rows.begin(), rows.end());
        ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", path, shot) && MenusClosed() && CommandPrompts())
            << input.Error();
        // On a busy machine the window manager gives the main window the
        // keyboard back late after the menu; a click before that only
        // gives it the focus and enters no point.
        ASSERT_TRUE(MainHasTheKeys()) << input.Error();
        if (gridSnap) {
            ASSERT_TRUE(Keys({ "g" })) << input.Error();
        }
    }
    // Clicks at the points of the drawing's plane, each once the planner
    // has taken the one before.
    void ClickAt(const std::vector<Point>& points)
    {
        for (const Point& p : points)
            ASSERT_TRUE(Click(Screen(p))) << input.Error();
    }
    // Ends the running command by Escape.
    void EndCommand() { ASSERT_TRUE(MainHasTheKeys() && Keys({ "Escape" }) && Away()) << input.Error(); }

    struct Read {
        std::vector<const KtDbArc*> arcs;
        std::vector<const KtDbCircle*> circles;
        size_t lines = 0;
    };
    // What the drawing holds, for a failure's message.
    static std::string Listed(KtDwg* dwg)
    {
        std::string out;
        for (KtDbEntity* e : dwg ? Entities(*dwg) : std::vector<KtDbEntity*>{}) {
            if (auto* arc = dynamic_cast<KtDbArc*>(e))
                out += "arc about " + std::to_string(arc->center().x) + "," + std::to_string(arc->center().y) + " r "
                    + std::to_string(arc->radius()) + "; ";
            else if (auto* circle = dynamic_cast<KtDbCircle*>(e))
                out += "circle about " + std::to_string(circle->center().x) + "," + std::to_string(circle->center().y)
                    + " r " + std::to_string(circle->radius()) + "; ";
            else if (auto* line = dynamic_cast<KtDbLine*>(e))
                out += "line " + std::to_string(line->startPoint().x) + "," + std::to_string(line->startPoint().y)
                    + " to " + std::to_string(line->endPoint().x) + "," + std::to_string(line->endPoint().y) + "; ";
            else
                out += "type " + std::to_string(e->GetTYPE()) + "; ";
        }
        return out;
    }
    static Read Sorted(KtDwg& dwg)
    {
        Read out;
        for (KtDbEntity* e : Entities(dwg)) {
            if (auto* arc = dynamic_cast<KtDbArc*>(e))
                out.arcs.push_back(arc);
            else if (auto* circle = dynamic_cast<KtDbCircle*>(e))
                out.circles.push_back(circle);
            else if (dynamic_cast<KtDbLine*>(e))
                ++out.lines;
        }
        return out;
    }
};

TEST_F(VozuruzArcCircleMilestone, ArcsAndCirclesOnTheGridAreSavedWithTheirValuesAndShownAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;

    // The empty drawing saved first: its sheet, as the native reader reads
    // it, maps the screen's.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("ArcsCircles", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        EXPECT_EQ(dwg->Variables().GridSnap.x, g) << "the grid snap of a new planner drawing is a foot";
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    const double left = std::ceil((paper.Min().x + 2 * g) / g) * g;
    const double bottom = std::ceil((paper.Min().y + 2 * g) / g) * g;
    // Each construction at a place of its own, from its own origin.
    const Point arcAt{ left, bottom }, circleAt{ left + 10 * g, bottom + 6 * g }, triangleAt{ left + 18 * g, bottom };
    const auto at = [](const Point& o, double x, double y) { return Point{ o.x + x, o.y + y }; };
    for (const Point& p : { arcAt, at(circleAt, 5 * g, 5 * g), at(triangleAt, 4 * g, 3 * g) }) {
        const Pixel s = Screen(p);
        ASSERT_TRUE(s.x > view.x && s.x < view.x + view.width && s.y > view.y && s.y < view.y + view.height)
            << "a construction lies outside the view at " << s.x << ", " << s.y;
    }

    // Arc 3 Points.
    ASSERT_NO_FATAL_FAILURE(Draw({ kArcPopup, kArc3Points }, "vozuruz-arc-3-points-menu.png", true));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ at(arcAt, 0, 0), at(arcAt, g, g), at(arcAt, 2 * g, 0) }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    EXPECT_TRUE(InkShows({ Screen(at(arcAt, g, g)) })) << "the arc does not show";

    // Circle Center Side.
    ASSERT_NO_FATAL_FAILURE(Draw({ kCirclePopup, kCircleCenterSide }, "vozuruz-circle-center-side-menu.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ at(circleAt, 0, 0), at(circleAt, 3 * g, 4 * g) }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    EXPECT_TRUE(InkShows({ Screen(at(circleAt, 5 * g, 0)), Screen(at(circleAt, 0, -5 * g)) }))
        << "the circle does not show";

    // The triangle's sides, one line each.
    ASSERT_NO_FATAL_FAILURE(Draw({ kLinePopup, kLineSingle }, "vozuruz-arc-circle-line-menu.png"));
    const Point t0 = at(triangleAt, 0, 0), t1 = at(triangleAt, 4 * g, 0), t2 = at(triangleAt, 0, 3 * g);
    ASSERT_NO_FATAL_FAILURE(ClickAt({ t0, t1, t1, t2, t2, t0 }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    EXPECT_TRUE(InkShows({ Screen(at(triangleAt, 2 * g, 0)), Screen(at(triangleAt, 2 * g, 1.5 * g)),
        Screen(at(triangleAt, 0, 1.5 * g)) }))
        << "the triangle does not show";

    // Circle Tangent 3, each side picked at its middle.
    // Circle Tangent 3, each side picked at its middle, zoomed in about the
    // triangle so that no other side lies within the pick's reach; zoomed
    // out again after.
    ASSERT_NO_FATAL_FAILURE(Draw({ kCirclePopup, kCircleTangent3 }, "vozuruz-circle-tangent-3-menu.png"));
    const Pixel centre = Screen(at(triangleAt, 2 * g, 1.5 * g));
    for (int i = 0; i < kZoomNotches; ++i)
        ASSERT_TRUE(input.Wheel(main, centre.x, centre.y, 1) && input.Sync(main)) << input.Error();
    const double zoom = std::pow(kWheelZoom, kZoomNotches);
    const auto zoomed = [&](const Point& p) {
        const Pixel s = Screen(p);
        return Pixel{ int(std::lround(centre.x + (s.x - centre.x) * zoom)),
            int(std::lround(centre.y + (s.y - centre.y) * zoom)) };
    };
    ASSERT_TRUE(InkShows({ zoomed(at(triangleAt, 2 * g, 0)), zoomed(at(triangleAt, 0, 1.5 * g)) }))
        << "the zoomed view does not show the triangle where expected";
    for (const Point& middle : { at(triangleAt, 2 * g, 0), at(triangleAt, 2 * g, 1.5 * g), at(triangleAt, 0, 1.5 * g) })
        ASSERT_TRUE(Click(zoomed(middle))) << input.Error();
    EXPECT_TRUE(InkShows({ zoomed(at(triangleAt, g, 2 * g)) })) << "the zoomed tangent circle does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-circle-tangent-3-zoomed.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    for (int i = 0; i < kZoomNotches; ++i)
        ASSERT_TRUE(input.Wheel(main, centre.x, centre.y, -1) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Away()) << input.Error();
    EXPECT_TRUE(InkShows({ Screen(at(triangleAt, g, 2 * g)) })) << "the tangent circle does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-arcs-circles-drawn.png")) << input.Error();

    // Saved, the native reader finds each with its values.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    std::unique_ptr<KtDwg> dwg;
    Read read;
    ASSERT_TRUE(input.WaitFor([&] {
        dwg = ReadDrawing(saved);
        if (!dwg)
            return false;
        read = Sorted(*dwg);
        return read.arcs.size() == 1 && read.circles.size() == 2 && read.lines == 3;
    }, 30000)) << "the saved drawing does not hold the arc, the two circles and the three lines: " << Listed(dwg.get());
    const KtDbArc& arc = *read.arcs[0];
    EXPECT_NEAR(arc.center().x, arcAt.x + g, 1e-9);
    EXPECT_NEAR(arc.center().y, arcAt.y, 1e-9);
    EXPECT_NEAR(arc.radius(), g, 1e-9);
    EXPECT_NEAR(arc.normal().z, 1, 1e-12);
    // The upper half: from angle 0 to a half turn, counter-clockwise.
    EXPECT_NEAR(double(arc.startAngle()), 0, 1e-9);
    EXPECT_NEAR(double(arc.endAngle()), kPi, 1e-9);
    const KtDbCircle* big = read.circles[0]->radius() > read.circles[1]->radius() ? read.circles[0] : read.circles[1];
    const KtDbCircle* inner = big == read.circles[0] ? read.circles[1] : read.circles[0];
    EXPECT_NEAR(big->center().x, circleAt.x, 1e-9);
    EXPECT_NEAR(big->center().y, circleAt.y, 1e-9);
    EXPECT_NEAR(big->radius(), 5 * g, 1e-9);
    // The incircle of the 3-4-5 triangle: radius (3g + 4g - 5g) / 2.
    EXPECT_NEAR(inner->center().x, triangleAt.x + g, 1e-9);
    EXPECT_NEAR(inner->center().y, triangleAt.y + g, 1e-9);
    EXPECT_NEAR(inner->radius(), g, 1e-9);

    // A second start opens the drawing by File > Open and shows them.
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(input.Focus(main) && Keys({ "Alt+F", "o" })) << input.Error();
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "no open dialog";
    ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
    ASSERT_TRUE(input.Type(saved.filename().string()) && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("ArcsCircles") != std::string::npos; }, 30000))
        << "the drawing did not open: " << input.Title(main);
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    // The opened drawing shows at its own view, the sheet whole: the sheet
    // maps the screen again.
    ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
    MapSheet(paper);
    EXPECT_TRUE(InkShows({ Screen(at(arcAt, g, g)), Screen(at(circleAt, 5 * g, 0)), Screen(at(circleAt, -5 * g, 0)),
        Screen(at(triangleAt, g, 2 * g)) }))
        << "the opened drawing does not show the arc and the circles";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-arcs-circles-reopened.png")) << input.Error();
}

} // namespace
