// Arcs, circles, tangent lines, walls, offsets, parallels and curves drawn
// in the built planner, as a new user on an empty home with the starter
// catalogue, through real input only, with clicks snapped to the new
// drawing's grid of a foot. Each construction is saved, read back by the
// native reader with the values worked out here, and opened again after a
// second start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CSql.h"

// Arcs and circles drawn in the built planner by real input only, over a new
// user's empty home and the starter catalogue, with grid snap on the new
// drawing's grid of a foot (g): Arc 3 Points through (0, 0), (g, g), (2g, 0)
// is the upper half circle of radius g about (g, 0); Circle Center Side at
// (0, 0) and (3g, 4g) has the radius 5g; three lines along the sides of the
// triangle (0, 0), (4g, 0), (0, 3g) and Circle Tangent 3 picked at their
// middles give the incircle of radius g about (g, g). Saved, the native
// reader finds each with those values; a second start opens the drawing by
// File > Open and shows them.
namespace arc_circle_steps {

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

} // namespace arc_circle_steps

// A tangent line and a wall drawn in the planner as a new user draws them,
// through real input only, over the starter catalogue a first start on an
// empty home installs. The two circles of radius a foot, ten feet apart,
// come in a drawing written here and opened by File > Open. With clicks
// snapped to the drawing's grid of a foot: Draw > Drawing > Line Tangent
// picked above both circles gives the line over their tops; Draw > Drawing
// > Line Double with 6" typed for the width along three grid points gives
// two legs whose faces meet at the hand-computed corners. Saved, File >
// Exit, a second start and File > Open: the native reader finds each entity
// with those values.
namespace wall_tangent_steps {

namespace {

using namespace vozuruz_tests;

// The rows of the Draw menu's line popup, as resources/vozuruz/menus.txt
// lists them.
constexpr MenuRow kLineDouble{ 3, 0 };
constexpr MenuRow kLineTangent{ 6, 0 };
// The Standard bar's button that opens the grid bar.
constexpr int kCmdEditGrid = 288;
// The grid unit: a foot, in inches.
constexpr double kG = 12;
// Half the typed wall width.
constexpr double kHalfWall = 3;

struct Seg {
    double x1, y1, x2, y2;
};

class VozuruzWallTangentMilestone : public VozuruzPlanner {
protected:
    VozuruzWallTangentMilestone() : VozuruzPlanner("vozuruz-wall-tangent-milestone") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }
    std::filesystem::path Documents() const { return folder.Path() / "home" / "Documents"; }
    std::filesystem::path Drawing() const { return Documents() / "walltangent.vdn"; }

    // A new planner drawing holding the two circles, each construction on
    // grid points right of and above the sheet's corner, all within the
    // view once it is zoomed out: the circles about (left + g, bottom + 4g)
    // and ten feet right of it, the wall from (left + 3g, bottom) right and
    // up.
    void WriteCircles()
    {
        std::unique_ptr<KtDwg> dwg = NewPlannerDrawing();
        ASSERT_TRUE(dwg);
        sheetBox = dwg->Variables().DrawingSheet;
        left = std::ceil((sheetBox.Min().x + 2 * kG) / kG) * kG;
        bottom = std::ceil((sheetBox.Min().y + kG) / kG) * kG;
        circle1 = { left + kG, bottom + 4 * kG };
        circle2 = { circle1.x + 10 * kG, circle1.y };
        wall = { left + 3 * kG, bottom };
        for (const Point& c : { circle1, circle2 }) {
            auto* circle = new KtDbCircle(KtGePoint3d(c.x, c.y, 0), kG);
            circle->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        }
        std::filesystem::create_directories(Documents());
        const Bytes bytes = Save(*dwg);
        std::ofstream(Drawing(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::unique_ptr<KtDwg> back = ReadDrawing(Drawing());
        ASSERT_TRUE(back) << "the native reader refuses the written drawing";
        ASSERT_EQ(Circles(*back).size(), 2u);
    }
    void OpenTheDrawing()
    {
        ASSERT_NO_FATAL_FAILURE(OpenByName(Drawing()));
        ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
        MapSheet(sheetBox);
    }
    static std::vector<KtDbCircle*> Circles(KtDwg& dwg)
    {
        std::vector<KtDbCircle*> out;
        for (KtDbEntity* e : Entities(dwg))
            if (auto* c = dynamic_cast<KtDbCircle*>(e))
                out.push_back(c);
        return out;
    }
    static std::vector<Seg> LinesOf(KtDwg& dwg)
    {
        std::vector<Seg> out;
        for (KtDbEntity* e : Entities(dwg))
            if (auto* line = dynamic_cast<KtDbLine*>(e))
                out.push_back({ line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y });
        return out;
    }
    // Whether seg runs from (x1, y1) to (x2, y2) within 1e-9.
    static bool Is(const Seg& s, const Seg& want)
    {
        return std::fabs(s.x1 - want.x1) <= 1e-9 && std::fabs(s.y1 - want.y1) <= 1e-9
            && std::fabs(s.x2 - want.x2) <= 1e-9 && std::fabs(s.y2 - want.y2) <= 1e-9;
    }
    static bool Holds(const std::vector<Seg>& lines, const Seg& want)
    {
        return std::any_of(lines.begin(), lines.end(), [&](const Seg& s) { return Is(s, want); });
    }
    // The lines the drawing should hold, as the hand works them out: the
    // tangent over the circles' tops, the first leg's faces cut to the
    // corners (10g + 3", -3") and (10g - 3", 3") of the wall's own origin,
    // and the second leg's faces from there up to 10g.
    std::vector<Seg> Expected() const
    {
        const double x = wall.x, y = wall.y, h = kHalfWall;
        return {
            { circle1.x, circle1.y + kG, circle2.x, circle2.y + kG },
            { x, y - h, x + 10 * kG + h, y - h },
            { x, y + h, x + 10 * kG - h, y + h },
            { x + 10 * kG + h, y - h, x + 10 * kG + h, y + 10 * kG },
            { x + 10 * kG - h, y + h, x + 10 * kG - h, y + 10 * kG },
        };
    }
    void ClickAt(Point w)
    {
        const Pixel p = Screen(w);
        const Box pane = RuledPane(input.Capture(main));
        ASSERT_TRUE(p.x > pane.x && p.x < pane.x + pane.width && p.y > pane.y && p.y < pane.y + pane.height)
            << "(" << w.x << ", " << w.y << ") lies off the view";
        ASSERT_TRUE(input.MoveTo(main, p.x + 2, p.y + 2) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.MoveTo(main, p.x, p.y) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Click(p)) << input.Error();
    }
    // The command ends by Escape and the Select prompt comes back.
    void EndCommand()
    {
        ASSERT_TRUE(Away() && Keys({ "Escape" })) << input.Error();
        ASSERT_TRUE(NoCommandPrompts()) << "the command runs on after Escape";
    }
    void TypeInto(const Box& field, const std::string& text)
    {
        ASSERT_TRUE(ClickIntoField(field)) << "the field does not take the keyboard";
        ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
        ASSERT_TRUE(input.Type(text) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Keys({ "Return" })) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
    }
    // The screen mapped on the two circles as they show: the sheet of a
    // letter page is too small a ruler for points feet away, so the
    // circles' centres fix the scale and the place. A centre is the middle
    // of the dark rows around where the sheet puts the circle (a tangent
    // line over its top adds no row) and of the dark run along its middle
    // row.
    void MapOnTheCircles()
    {
        const PfImage shot = input.Capture(main);
        const auto dark = [](const PfRgba& p) { return p.r < 90 && p.g < 90 && p.b < 90; };
        const auto centreOf = [&](Point c, Pixel& centre) {
            const Pixel guess = Screen(c);
            const int reach = int(std::lround(kG / perPixelX)) + 30;
            const Box around{ guess.x - reach, guess.y - reach, 2 * reach, 2 * reach };
            const Box ink = PixelBounds(shot, around, dark);
            if (ink.height < 10)
                return false;
            const int middle = ink.y + ink.height / 2;
            const Box row = PixelBounds(shot, { around.x, middle - 1, around.width, 3 }, dark);
            centre = { row.x + row.width / 2, middle };
            return row.width > 10 && std::abs(row.width - ink.height) <= 3;
        };
        Pixel a, b;
        ASSERT_TRUE(centreOf(circle1, a) && centreOf(circle2, b)) << "the circles do not show round";
        perPixelX = perPixelY = (circle2.x - circle1.x) / double(b.x - a.x);
        sheet.inside.x = int(std::lround(a.x + 1 - (circle1.x - paper.Min().x) / perPixelX));
        sheet.inside.y = int(std::lround(a.y + 1 - (paper.Max().y - circle1.y) / perPixelY));
        const Pixel check = Screen(circle2);
        ASSERT_LE(std::abs(check.x - b.x) + std::abs(check.y - b.y), 1) << "the circles do not map alike";
    }
    // Whether ink shows along the segment from a to b (its quarter points).
    bool InkAlong(Point a, Point b)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (double f : { 0.25, 0.5, 0.75 }) {
                const Pixel p = Screen({ a.x + f * (b.x - a.x), a.y + f * (b.y - a.y) });
                if (ShapeInkNear(shot, p.x, p.y, 3) == 0)
                    return false;
            }
            return true;
        }, 20000);
    }

    KtGeBox3d sheetBox;
    double left = 0, bottom = 0;
    Point circle1, circle2, wall;
};

TEST_F(VozuruzWallTangentMilestone, ATangentLineAndAJoinedWallAreSavedAndReadBack)
{
    ASSERT_NO_FATAL_FAILURE(WriteCircles());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    const Box view = sheet.inside;
    // The grid bar by the Standard bar's Edit Grid button: 12" typed for
    // the grid's snap, its first field.
    const Place gridButton = FindImage(input.Capture(main), ButtonImage(kCmdEditGrid));
    ASSERT_TRUE(gridButton.found) << "the tool bar shows no Edit Grid button";
    ASSERT_TRUE(Click({ gridButton.x + 8, gridButton.y + 8 }) && Away()) << input.Error();
    {
        Band bar;
        std::vector<Box> fields;
        ASSERT_TRUE(SettledEditBar(view.y, bar, fields, 2)) << "the grid bar shows " << fields.size() << " fields";
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-grid-bar.png")) << input.Error();
        ASSERT_NO_FATAL_FAILURE(TypeInto(fields.front(), "12\""));
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-grid-typed.png")) << input.Error();
    }
    // A click on the sheet gives the drawing pane the keys, so that G
    // reaches it and snaps the clicks to the grid.
    ASSERT_TRUE(Click(At(0.5, 0.5)) && Away() && Keys({ "Escape" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_NO_FATAL_FAILURE(MapOnTheCircles());
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-opened.png")) << input.Error();

    // Line Double: 6" typed for the width, the last field of its bar.
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineDouble }, "vozuruz-wall-tangent-menu-wall.png")
        && MenusClosed());
    ASSERT_TRUE(CommandPrompts()) << "Line Double does not start";
    EXPECT_EQ(PromptedCommand(), "line double");
    Band bar;
    std::vector<Box> fields;
    ASSERT_TRUE(SettledEditBar(view.y, bar, fields, 1)) << "the wall's bar shows no field";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-wall-bar.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(TypeInto(fields.back(), "6\""));
    for (const Point& p : { wall, Point{ wall.x + 10 * kG, wall.y }, Point{ wall.x + 10 * kG, wall.y + 10 * kG } })
        ASSERT_NO_FATAL_FAILURE(ClickAt(p));
    ASSERT_TRUE(Away()) << input.Error();
    const bool wallShows = InkAlong({ wall.x + 10 * kG + kHalfWall, wall.y }, { wall.x + 10 * kG + kHalfWall,
        wall.y + 10 * kG });
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-wall.png")) << input.Error();
    ASSERT_TRUE(wallShows) << "the wall does not show";
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // Line Tangent: above the first circle, then above the second.
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineTangent }, "vozuruz-wall-tangent-menu-tangent.png")
        && MenusClosed());
    ASSERT_TRUE(CommandPrompts()) << "Line Tangent does not start";
    EXPECT_EQ(PromptedCommand(), "line tangent");
    ASSERT_NO_FATAL_FAILURE(ClickAt({ circle1.x, circle1.y + kG }));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ circle2.x, circle2.y + kG }));
    ASSERT_TRUE(Away()) << input.Error();
    const bool tangentShows = InkAlong({ circle1.x, circle1.y + kG }, { circle2.x, circle2.y + kG });
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-line.png")) << input.Error();
    ASSERT_TRUE(tangentShows) << "the tangent line does not show";
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // Saved into the opened file: the native reader finds every line.
    const std::vector<Seg> expected = Expected();
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    std::vector<Seg> lines;
    const bool saved = input.WaitFor([&] {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(Drawing());
        lines = dwg ? LinesOf(*dwg) : std::vector<Seg>{};
        return lines.size() == expected.size();
    }, 60000);
    ASSERT_TRUE(saved) << "the saved drawing holds " << lines.size() << " lines";
    StandsStill(main);
    ASSERT_NO_FATAL_FAILURE(Exit());

    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(FindStillSheet()) << "the second start shows no drawing";
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(sheet.inside));
    ASSERT_NO_FATAL_FAILURE(MapOnTheCircles());
    const bool shows = InkAlong({ circle1.x, circle1.y + kG }, { circle2.x, circle2.y + kG });
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-reopened.png")) << input.Error();
    EXPECT_TRUE(shows) << "the reopened drawing does not show the tangent line";

    std::unique_ptr<KtDwg> dwg = ReadDrawing(Drawing());
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
    lines = LinesOf(*dwg);
    ASSERT_EQ(lines.size(), expected.size());
    std::string found;
    for (const Seg& l : lines)
        found += " (" + std::to_string(l.x1) + ", " + std::to_string(l.y1) + ")-(" + std::to_string(l.x2) + ", "
            + std::to_string(l.y2) + ")";
    SCOPED_TRACE("the drawing holds" + found);
    for (const Seg& want : expected)
        EXPECT_TRUE(Holds(lines, want)) << "no line from (" << want.x1 << ", " << want.y1 << ") to (" << want.x2
                                        << ", " << want.y2 << ")";
    const std::vector<KtDbCircle*> circles = Circles(*dwg);
    ASSERT_EQ(circles.size(), 2u);
    for (KtDbCircle* c : circles)
        EXPECT_EQ(c->radius(), kG);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace

} // namespace wall_tangent_steps

// Offsets, parallels and curves drawn in the planner as a new user draws
// them, through real input only, over the starter catalogue a first start on
// an empty home installs, with the grid snap of the planner's one-foot grid
// (g = 12 in), each construction at a place of its own: a line (0, g) -
// (10g, g) by Draw > Drawing > Line; Construct > Draw Offset with 12 typed,
// a hover above the line and a click: a copy at y = 2g; Construct > Draw
// Parallel on that copy and a click at (4g, 4g): a copy at y = 4g; Draw >
// Drawing > Curves > Curve Fitted through four grid points and a right
// click; Draw > Pavers > Spline through five grid points and a right click:
// a closed spline paver whose greenhouse Area is the area of the spline the
// test samples from the saved control points itself (a uniform cubic
// B-spline, the budget shared out over the spans). Saved, the planner ended
// and started again, File > Open: the native reader finds every entity with
// those values and the reopened drawing shows them.
namespace offset_curve_steps {

namespace {

namespace fs = std::filesystem;

using namespace vozuruz_tests;

// The Draw menu's Construct popup with its Draw Parallel and Draw Offset,
// the entity popup's Curves with Curve Fitted, and the paver popup's
// Spline, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kConstructPopup{ 18, 7 };
constexpr MenuRow kDrawParallel{ 0, 0 };
constexpr MenuRow kDrawOffset{ 1, 0 };
constexpr MenuRow kCurvesPopup{ 5, 1 };
constexpr MenuRow kCurveFitted{ 0, 0 };
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kPaverSpline{ 9, 1 };
// The planner's one-foot grid.
constexpr double g = 12;
// The vertex limit of a first start (MaxVertices).
constexpr int kMaxVertices = 4096;
// The starter catalogue's paver the spline is linked to.
const char* const kPaverName = "Concrete Paver";

// A text of words tesseract read on one line, joined in the order read.
struct TextLine {
    std::string text;
    Box box;
};

// The words joined into their lines.
std::vector<TextLine> LinesOf(const std::vector<Word>& words)
{
    std::vector<TextLine> lines;
    for (const Word& w : words) {
        TextLine* into = nullptr;
        for (TextLine& l : lines)
            if (std::abs((l.box.y + l.box.height / 2) - (w.y + w.height / 2)) <= std::max(l.box.height, w.height) / 2)
                into = &l;
        if (!into) {
            lines.push_back({ w.text, { w.x, w.y, w.width, w.height } });
            continue;
        }
        into->text += " " + w.text;
        const int right = std::max(into->box.x + into->box.width, w.x + w.width);
        const int bottom = std::max(into->box.y + into->box.height, w.y + w.height);
        into->box.x = std::min(into->box.x, w.x);
        into->box.y = std::min(into->box.y, w.y);
        into->box.width = right - into->box.x;
        into->box.height = bottom - into->box.y;
    }
    return lines;
}

// The area of a closed uniform cubic B-spline over control points: the
// curve sampled with a budget of kMaxVertices - 1 points shared out over
// its spans (each span takes the rest over the spans left, the last share
// never given out), the blend weights with their eight-digit constants, and
// the shoelace sum over the samples.
double ClosedSplineArea(const std::vector<KtGePoint3d>& p)
{
    const int count = static_cast<int>(p.size());
    const int spans = count;
    int rest = std::min(kMaxVertices * count, kMaxVertices - 1);
    std::vector<KtGePoint3d> samples;
    const auto at = [&](int k) { return p[static_cast<size_t>(((k % count) + count) % count)]; };
    for (int i = 0; i < spans; ++i) {
        const int n = rest / (spans + 1 - i);
        rest -= n;
        for (int j = 1; j <= n; ++j) {
            const double t = static_cast<double>(j) / n;
            const double t2 = t * t, t3 = t2 * t;
            const double b[4] = { -t3 / 6 + t2 / 2 - t / 2 + 0.16666667, t3 / 2 - t2 + 0.66666667,
                -t3 / 2 + t2 / 2 + t / 2 + 0.16666667, t3 / 6 };
            KtGePoint3d q(0, 0, 0);
            for (int k = 0; k < 4; ++k) {
                const KtGePoint3d c = at(i + k - 1);
                q.x += b[k] * c.x;
                q.y += b[k] * c.y;
            }
            samples.push_back(q);
        }
    }
    double twice = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const KtGePoint3d& a = samples[i];
        const KtGePoint3d& c = samples[(i + 1) % samples.size()];
        twice += a.x * c.y - a.y * c.x;
    }
    return std::fabs(twice) / 2;
}

class VozuruzOffsetCurveMilestone : public VozuruzPlanner {
protected:
    VozuruzOffsetCurveMilestone() : VozuruzPlanner("vozuruz-offset-curve-milestone") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }
    void TypeInto(const Box& field, const std::string& text)
    {
        ASSERT_TRUE(ClickIntoField(field)) << "the field does not take the keyboard";
        ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
        ASSERT_TRUE(input.Type(text) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Keys({ "Return" })) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
    }
    // The paver type list at the edit bar's left opened by a click, and the
    // row that reads kPaverName clicked.
    void ChoosePaverType(const Box& view)
    {
        Band bar;
        std::vector<Box> fields;
        ASSERT_TRUE(SettledEditBar(view.y, bar, fields)) << "the paver bar shows no type list";
        KeepPart(input.Capture(main), bar.box, "offset-paver-bar.png");
        const Box& type = fields.front();
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(Click({ type.CentreX(), type.CentreY() })) << input.Error();
        PfXWindow list = 0;
        ASSERT_TRUE(input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                    list = w;
            return list != 0;
        }, 60000)) << "the type list does not open";
        ASSERT_TRUE(input.Sync(list)) << input.Error();
        ASSERT_TRUE(StillGeometry(list).width > 0 && StandsStill(list)) << "the type list does not settle";
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "offset-paver-list-open.png")) << input.Error();
        std::vector<TextLine> rows;
        const TextLine* row = nullptr;
        std::string all;
        const fs::path png = folder.Path() / "paver-types.png";
        ASSERT_TRUE(input.WaitFor([&] {
            if (!input.Screenshot(list, png.string()))
                return false;
            rows = LinesOf(ReadWords(png.string()));
            all.clear();
            row = nullptr;
            for (const TextLine& l : rows) {
                all += l.text + " | ";
                if (Letters(l.text) == Letters(kPaverName)
                    || (ReadsAs(l.text, kPaverName) && Letters(l.text).size() <= Letters(kPaverName).size() + 1))
                    row = &l;
            }
            return row != nullptr;
        }, 60000)) << "the type list reads no \"" << kPaverName << "\": " << all;
        EXPECT_TRUE(input.KeepScreenshot(list, "offset-paver-types.png")) << input.Error();
        ASSERT_TRUE(input.Click(list, row->box.CentreX(), row->box.CentreY()) && input.Sync(main) && Away())
            << input.Error();
        KeepPart(input.Capture(main), bar.box, "offset-paver-chosen.png");
    }
    // A command of the Draw menu by its rows, started.
    bool Draw(const std::vector<MenuRow>& rows, const char* shot)
    {
        return NoCommandPrompts() && PickFromMenu("Alt+D", rows, shot) && MenusClosed() && CommandPrompts();
    }
    // The pixel of the drawing point (x, y) of the place's origin o.
    Pixel On(Point o, double x, double y) const { return Screen({ o.x + x, o.y + y }); }
    // Waits until every pixel shows a drawn shape.
    bool ShowsAt(const std::vector<Pixel>& pixels)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : pixels)
                if (ShapeInkNear(shot, p.x, p.y) == 0)
                    return false;
            return true;
        }, 30000);
    }
    // Clicks at the points and a right click at the last.
    void ClickThrough(const std::vector<Pixel>& points)
    {
        for (const Pixel& p : points)
            ASSERT_TRUE(Click(p)) << input.Error();
        ASSERT_TRUE(Click(points.back(), 3) && Away()) << input.Error();
    }
    static std::vector<KtGePoint3d> PointsOf(KtDbPoly& poly, uint32_t& flags)
    {
        KtGePoly shape;
        EXPECT_TRUE(poly.GetPOLY(shape));
        flags = shape.m_flags;
        return std::vector<KtGePoint3d>(shape.m_points, shape.m_points + shape.m_count);
    }
    static void ExpectPoints(const std::vector<KtGePoint3d>& got, Point o, const std::vector<Point>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, o.x + want[i].x, 1e-9) << "vertex " << i;
            EXPECT_NEAR(got[i].y, o.y + want[i].y, 1e-9) << "vertex " << i;
        }
    }
};

TEST_F(VozuruzOffsetCurveMilestone, OffsetParallelFittedCurveAndSplinePaverAreDrawnSavedAndReopened)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;

    // Saved empty first: its sheet, as the native reader reads it, maps the
    // screen; the places' origins on grid points inside the sheet's corner.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("offsets", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();

    // The line, with the grid's snap turned on while it runs.
    ASSERT_TRUE(Draw({ kEntityPopup, kLinePopup, kLineSingle }, "offset-menu-line.png"));
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    const Point o{ std::ceil((paper.Min().x + 4 * g) / g) * g, std::ceil((paper.Min().y + 4 * g) / g) * g };
    const Point curveAt{ o.x + 16 * g, o.y };
    const Point splineAt{ o.x + 4 * g, o.y + 10 * g };
    for (const Pixel& p : { On(o, 0, 0), On(curveAt, 12 * g, 6 * g), On(splineAt, 10 * g, 8 * g) })
        ASSERT_TRUE(p.x > view.x && p.x < view.x + view.width && p.y > view.y && p.y < view.y + view.height)
            << "a construction lies outside the view at " << p.x << ", " << p.y;
    ASSERT_TRUE(Click(On(o, 0, g)) && Click(On(o, 10 * g, g)) && Away()) << input.Error();
    EXPECT_TRUE(ShowsAt({ On(o, 5 * g, g) })) << "the line does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // Draw Offset: 12 typed into its distance field, the pointer above the
    // line, a click.
    ASSERT_TRUE(Draw({ kConstructPopup, kDrawOffset }, "offset-menu-draw-offset.png"));
    {
        Band bar;
        std::vector<Box> fields;
        ASSERT_TRUE(SettledEditBar(view.y, bar, fields)) << "Draw Offset shows no distance field";
        KeepPart(input.Capture(main), bar.box, "offset-distance-bar.png");
        // Inches by their mark: the drawing's lengths are feet and inches.
        ASSERT_NO_FATAL_FAILURE(TypeInto(fields.front(), "12\""));
        KeepPart(input.Capture(main), bar.box, "offset-distance-typed.png");
    }
    const Pixel above = On(o, 5 * g, g);
    ASSERT_TRUE(input.MoveTo(main, above.x, above.y - 2) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "offset-preview.png")) << input.Error();
    ASSERT_TRUE(Click({ above.x, above.y - 2 }) && Away()) << input.Error();
    EXPECT_TRUE(ShowsAt({ On(o, 2 * g, 2 * g), On(o, 8 * g, 2 * g) })) << "the offset copy does not show";
    // Each copy gives the distance field the keys again: the first Escape
    // leaves the field, the second ends the command.
    ASSERT_TRUE(Keys({ "Escape", "Escape" })) << input.Error();

    // Draw Parallel: the copy picked, a click at (4g, 4g).
    ASSERT_TRUE(Draw({ kConstructPopup, kDrawParallel }, "offset-menu-draw-parallel.png"));
    ASSERT_TRUE(Click(On(o, 7 * g, 2 * g))) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the pick: " << input.Error();
    ASSERT_TRUE(Click(On(o, 4 * g, 4 * g)) && Away()) << input.Error();
    EXPECT_TRUE(ShowsAt({ On(o, 1 * g, 4 * g), On(o, 9 * g, 4 * g) })) << "the parallel copy does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "offset-lines.png")) << input.Error();

    // Curve Fitted through four grid points and a right click.
    const std::vector<Point> fitted{ { 0, 0 }, { 3 * g, 3 * g }, { 6 * g, 0 }, { 9 * g, 4 * g } };
    ASSERT_TRUE(Draw({ kEntityPopup, kCurvesPopup, kCurveFitted }, "offset-menu-curve-fitted.png"));
    {
        std::vector<Pixel> clicks;
        for (const Point& p : fitted)
            clicks.push_back(On(curveAt, p.x, p.y));
        ASSERT_NO_FATAL_FAILURE(ClickThrough(clicks));
        EXPECT_TRUE(ShowsAt(clicks)) << "the fitted curve does not show through its points";
    }
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // The paver spline through five grid points and a right click.
    const std::vector<Point> spline{ { 0, 0 }, { 6 * g, 0 }, { 8 * g, 4 * g }, { 3 * g, 7 * g }, { -2 * g, 4 * g } };
    ASSERT_TRUE(Draw({ kPaverPopup, kPaverSpline }, "offset-menu-paver-spline.png"));
    ASSERT_NO_FATAL_FAILURE(ChoosePaverType(view));
    {
        std::vector<Pixel> clicks;
        for (const Point& p : spline)
            clicks.push_back(On(splineAt, p.x, p.y));
        ASSERT_NO_FATAL_FAILURE(ClickThrough(clicks));
        // A closed spline runs inside its control polygon: near its middle
        // between the first two points' spans.
        EXPECT_TRUE(ShowsAt({ On(splineAt, 3 * g, 0.5 * g) })) << "the spline paver does not show";
    }
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "offset-curves.png")) << input.Error();

    // File > Save under the drawing's name.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    std::unique_ptr<KtDwg> dwg;
    ASSERT_TRUE(input.WaitFor([&] {
        dwg = ReadDrawing(saved);
        return dwg && Entities(*dwg).size() >= 5;
    }, 60000)) << "File > Save saved no lines and curves";
    std::vector<KtDbLine*> lines;
    std::vector<KtDbPoly*> polys;
    for (KtDbEntity* e : Entities(*dwg)) {
        if (auto* line = dynamic_cast<KtDbLine*>(e))
            lines.push_back(line);
        else if (auto* poly = dynamic_cast<KtDbPoly*>(e))
            polys.push_back(poly);
    }
    ASSERT_EQ(lines.size(), 3u) << "the line, its offset and its parallel";
    const double ys[3] = { g, 2 * g, 4 * g };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const KtGePoint3d s = lines[i]->startPoint(), e = lines[i]->endPoint();
        EXPECT_NEAR(std::min(s.x, e.x), o.x, 1e-9);
        EXPECT_NEAR(std::max(s.x, e.x), o.x + 10 * g, 1e-9);
        EXPECT_NEAR(s.y, o.y + ys[i], 1e-9);
        EXPECT_NEAR(e.y, o.y + ys[i], 1e-9);
    }
    KtDbPoly* fittedCurve = nullptr;
    KtDbPoly* splineArea = nullptr;
    for (KtDbPoly* poly : polys) {
        uint32_t flags = 0;
        PointsOf(*poly, flags);
        if (flags & KtGePoly::kFittedCurve)
            fittedCurve = poly;
        else if (flags & KtGePoly::kSpline)
            splineArea = poly;
    }
    ASSERT_NE(fittedCurve, nullptr) << "the saved drawing holds no fitted curve";
    ASSERT_NE(splineArea, nullptr) << "the saved drawing holds no spline paver";
    uint32_t flags = 0;
    ExpectPoints(PointsOf(*fittedCurve, flags), curveAt, fitted);
    EXPECT_FALSE(flags & KtGePoly::kClosed) << "a curve of a first start is open";
    const std::vector<KtGePoint3d> control = PointsOf(*splineArea, flags);
    ExpectPoints(control, splineAt, spline);
    EXPECT_TRUE(flags & KtGePoly::kClosed) << "the paver spline is not closed";
    {
        const std::vector<StarterTableRow> objects
            = ReadStarterRows(StarterTablesFolder(VERDIGO_SOURCE_ROOT), "objects-*");
        const std::vector<StarterTableRow> pavers = StarterRowsWhere(objects, "CommonName", kPaverName);
        ASSERT_EQ(pavers.size(), 1u) << "the starter tables hold no single \"" << kPaverName << "\"";
        EXPECT_EQ(splineArea->ObjectID(), pavers.front().Int("ObjectID"))
            << "the paver spline is not linked to the " << kPaverName;
    }

    // The greenhouse holds the paver with the spline's area.
    CSqlConnection greenhouse;
    greenhouse.SetDatabaseFile(
        (fs::path(data) / "Halvern" / "Verdigo" / "Database" / HvDbSchema::FileName(HvDbSchema::eDatabase::Greenhouse)).string(),
        false);
    greenhouse.Open();
    const auto paverAreas = [&] {
        CSqlCommand cmd("select i.ObjectID, i.Area from GreenhouseItems i join Greenhouses g"
                        " on g.GreenhouseID = i.GreenhouseID where g.SourcePath = @P and i.Layer = 'Paver'",
            greenhouse);
        cmd.AddParameter("@P", saved.string());
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<std::pair<int, double>> out;
        while (r.Read())
            out.emplace_back(r.IsDBNull(0) ? 0 : r.GetInt32(0), r.IsDBNull(1) ? 0.0 : r.GetDouble(1));
        return out;
    };
    std::vector<std::pair<int, double>> stored;
    input.WaitFor([&] { return !(stored = paverAreas()).empty(); }, 20000);
    ASSERT_EQ(stored.size(), 1u) << "the greenhouse of " << saved << " holds no single paver";
    EXPECT_EQ(stored.front().first, splineArea->ObjectID());
    const double area = ClosedSplineArea(control);
    EXPECT_GT(area, 20 * g * g);
    EXPECT_NEAR(stored.front().second, area, 1e-9 * area);

    // Exit, a second start, File > Open: the drawing shows again.
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(input.Focus(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(OpenByName(saved));
    ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
    EXPECT_TRUE(input.KeepScreenshot(main, "offset-reopened.png")) << input.Error();
    // The opened drawing's sheet maps the screen again.
    MapSheet(paper);
    EXPECT_TRUE(ShowsAt({ On(o, 5 * g, g), On(o, 5 * g, 2 * g), On(o, 5 * g, 4 * g), On(curveAt, 6 * g, 0),
        On(splineAt, 3 * g, 0.5 * g) })) << "the opened drawing does not show the lines and curves";
    {
        std::unique_ptr<KtDwg> again = ReadDrawing(saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(Entities(*again).size(), Entities(*dwg).size()) << "opening changed the saved drawing";
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace

} // namespace offset_curve_steps
