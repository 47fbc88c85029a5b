// The channel, break and alcove trims, the vertex editor, the inquiry
// commands, the arrays and the text editor in the built planner, as a new
// user on an empty home with the starter catalogue meets them, through real
// input only, with clicks snapped to the new drawing's grid of a foot. Each
// result is saved and read back by the native reader with the values worked
// out here by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "core/entities/KtDbText.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGeAngle.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// The rows of the menus, as resources/vozuruz/menus.txt lists them: the
// Edit menu's trim popup and its break, channel and alcove rows; the Draw
// menu's rectangles and circles; the Construct popup's arrays; the Inquire
// menu's rows after its separator.
constexpr MenuRow kTrimPopup{ 10, 4 };
constexpr MenuRow kTrimBreak{ 7, 2 };
constexpr MenuRow kTrimChannel{ 8, 2 };
constexpr MenuRow kTrimAlcove{ 12, 2 };
constexpr MenuRow kRectanglePopup{ 4, 1 };
constexpr MenuRow kRectangle{ 0, 0 };
constexpr MenuRow kCirclePopup{ 2, 0 };
constexpr MenuRow kCircleCenterSide{ 0, 0 };
constexpr MenuRow kInquireDistance{ 3, 1 };
constexpr MenuRow kInquireArea{ 6, 1 };
constexpr MenuRow kAnnotationPopup{ 15, 5 };
constexpr MenuRow kTextPopup{ 3, 2 };
constexpr MenuRow kTextPoint{ 0, 0 };
constexpr MenuRow kConstructPopup{ 18, 7 };
constexpr MenuRow kRectangularArray{ 2, 1 };
constexpr MenuRow kCircularArray{ 3, 1 };
// The selection menu of a circle: its info row after three separators.
constexpr MenuRow kCircleInfoRow{ 7, 3 };

// The unit of the constructions: the grid of a new planner drawing.
constexpr double g = kPlannerGrid;
constexpr double kPi = KtGeAngle::kPi;
// One wheel notch in a plan view zooms in by the WheelZoomFactor of a first
// start about the pointer.
constexpr double kWheelZoom = 1.2;

bool Near(double a, double b, double tol = 1e-9) { return std::fabs(a - b) <= tol; }

// What the clipboard holds as text, read by xclip as another program
// would; empty when it holds none.
[[maybe_unused]] std::string ClipboardText()
{
    std::string out;
    FILE* pipe = popen("timeout 10 xclip -selection clipboard -o 2>/dev/null", "r");
    if (!pipe)
        return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

struct Seg {
    double ax, ay, bx, by;
};

// What the saved drawing holds, relative to the constructions' corner.
struct Saved {
    std::vector<Seg> lines;
    struct Arc {
        double cx, cy, r, start, end;
    };
    std::vector<Arc> arcs;
    std::vector<Point> circles; // centres
    struct Poly {
        bool closed;
        std::vector<Point> points;
    };
    std::vector<Poly> polys;
};

std::string Describe(const Saved& s)
{
    std::string out;
    char buf[160];
    for (const Seg& l : s.lines) {
        std::snprintf(buf, sizeof buf, "\n  line (%g, %g)-(%g, %g)", l.ax, l.ay, l.bx, l.by);
        out += buf;
    }
    for (const Saved::Arc& a : s.arcs) {
        std::snprintf(buf, sizeof buf, "\n  arc about (%g, %g) r %g from %g to %g", a.cx, a.cy, a.r, a.start, a.end);
        out += buf;
    }
    for (const Point& c : s.circles) {
        std::snprintf(buf, sizeof buf, "\n  circle about (%g, %g)", c.x, c.y);
        out += buf;
    }
    for (const Saved::Poly& p : s.polys) {
        out += p.closed ? "\n  closed poly" : "\n  open poly";
        for (const Point& v : p.points) {
            std::snprintf(buf, sizeof buf, " (%g, %g)", v.x, v.y);
            out += buf;
        }
    }
    return out;
}

// Whether seg runs between (ax, ay) and (bx, by), either way round.
bool SameSeg(const Seg& s, double ax, double ay, double bx, double by)
{
    return (Near(s.ax, ax) && Near(s.ay, ay) && Near(s.bx, bx) && Near(s.by, by))
        || (Near(s.ax, bx) && Near(s.ay, by) && Near(s.bx, ax) && Near(s.by, ay));
}

// Whether points are want, in its order or reversed, from one start: an
// open outline from either end, a closed one from any vertex.
bool SameOutline(const std::vector<Point>& points, std::vector<Point> want, bool closed)
{
    if (points.size() != want.size())
        return false;
    const size_t n = want.size();
    for (int reversed = 0; reversed < 2; ++reversed) {
        for (size_t start = 0; start < n; ++start) {
            if (!closed && start != 0)
                break;
            bool same = true;
            for (size_t i = 0; i < n && same; ++i) {
                const Point& p = points[(start + i) % n];
                same = Near(p.x, want[i].x) && Near(p.y, want[i].y);
            }
            if (same)
                return true;
        }
        std::reverse(want.begin(), want.end());
    }
    return false;
}

// The centres of the buttons of a window's tool bar along its row y: each
// button framed by a pair of the theme's border columns.
std::vector<Pixel> BarButtons(const PfImage& shot, int y)
{
    const auto border = [&](int x) {
        const PfRgba c = shot.Pixel(x, y);
        return std::abs(int(c.r) - 205) <= 6 && std::abs(int(c.g) - 199) <= 6 && std::abs(int(c.b) - 194) <= 6;
    };
    std::vector<int> edges;
    for (int x = 0; x < shot.Width(); ++x)
        if (border(x) && (x == 0 || !border(x - 1)))
            edges.push_back(x);
    std::vector<Pixel> out;
    for (size_t i = 0; i + 1 < edges.size(); i += 2)
        out.push_back({ (edges[i] + edges[i + 1]) / 2, y });
    return out;
}

// The white text fields of a dialog's picture, top to bottom and left to
// right: boxes of white rows at least 24 pixels wide and 12 high.
std::vector<Box> WhiteBoxes(const PfImage& shot)
{
    const auto white = [&](int x, int y) {
        const PfRgba c = shot.Pixel(x, y);
        return c.r == 255 && c.g == 255 && c.b == 255;
    };
    std::vector<Box> boxes;
    std::vector<bool> taken(size_t(shot.Width()) * size_t(shot.Height()), false);
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            if (taken[size_t(y) * size_t(shot.Width()) + size_t(x)] || !white(x, y))
                continue;
            int w = 0;
            while (x + w < shot.Width() && white(x + w, y))
                ++w;
            int h = 0;
            while (y + h < shot.Height() && white(x, y + h) && white(x + w - 1, y + h))
                ++h;
            for (int v = y; v < y + h; ++v)
                for (int u = x; u < x + w; ++u)
                    taken[size_t(v) * size_t(shot.Width()) + size_t(u)] = true;
            if (w >= 24 && h >= 12)
                boxes.push_back({ x, y, w, h });
            x += w;
        }
    return boxes;
}

class VozuruzTrimInquiryArrayMilestone : public VozuruzBarsPlanner {
protected:
    VozuruzTrimInquiryArrayMilestone() : VozuruzBarsPlanner("vozuruz-trim-inquiry-array") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
        // The settings a designer may have: E (with Ctrl and Shift) starts
        // the vertex editor, and texts are typed in the Text Editor rather
        // than in place.
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\nE=string:EditVertices\n"
               "[Software\\Halvern\\Vozuruz\\18.0\\Preferences]\nEditInplace=string:0\n";
    }

    // Starts a command from a menu once the one before has ended.
    void Start(const char* key, const std::vector<MenuRow>& path, const char* shot)
    {
        ASSERT_TRUE(NoCommandPrompts() && PickFromMenu(key, path, shot) && MenusClosed() && CommandPrompts())
            << input.Error();
        // On a busy machine the window manager gives the main window the
        // keyboard back late after the menu; a click before that only
        // gives it the focus and enters no point.
        ASSERT_TRUE(MainHasTheKeys()) << input.Error();
    }
    void Draw(const std::vector<MenuRow>& rows, const char* shot)
    {
        std::vector<MenuRow> path{ kEntityPopup };
        path.insert(path.end(), rows.begin(), rows.end());
        Start("Alt+D", path, shot);
    }
    Pixel At(double x, double y) const { return Screen({ c0.x + x, c0.y + y }); }
    // Clicks at the points, relative to the corner, each once the planner
    // has taken the one before.
    void ClickAt(const std::vector<Point>& points)
    {
        for (const Point& p : points)
            ASSERT_TRUE(Click(At(p.x, p.y))) << input.Error();
    }
    void EndCommand()
    {
        ASSERT_TRUE(MainHasTheKeys() && Away() && Keys({ "Escape" })) << input.Error();
        ASSERT_TRUE(NoCommandPrompts()) << "the command runs on after Escape";
    }

    // The new drawing saved under name: its sheet, as the native reader
    // reads it, maps the screen; then grid snap on and the view zoomed out
    // about the sheet's corner, the corner c0 of the constructions a few
    // feet in from it.
    void SaveAndMap(const char* name)
    {
        ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
        view = sheet.inside;
        ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
        ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName(name, saved));
        {
            std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
            ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
            MapSheet(dwg->Variables().DrawingSheet);
            ASSERT_EQ(dwg->Variables().GridSnap.x, g) << "the grid snap of a new planner drawing is a foot";
            units = dwg->Variables().UnitLinearType;
        }
        ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    }
    // The constructions' corner c0, feetIn in from the sheet's lower left
    // corner; the wheel then zooms in about the lower left of the constructions'
    // room (width by height feet), a notch at a time, as far as the room
    // still fits the view, and the screen is mapped anew: the world point
    // under the pointer stays, the rest moves away from it by the zoom.
    void Corner(double feetIn, double widthFeet, double heightFeet)
    {
        c0 = { std::ceil((paper.Min().x + feetIn * g) / g) * g, std::ceil((paper.Min().y + feetIn * g) / g) * g };
        const Box pane = RuledPane(input.Capture(main));
        const auto fits = [&] {
            for (const Pixel& p : { At(-4 * g, -4 * g), At((widthFeet + 4) * g, (heightFeet + 4) * g) })
                if (!(p.x > pane.x && p.x < pane.x + pane.width && p.y > pane.y && p.y < pane.y + pane.height))
                    return false;
            return true;
        };
        ASSERT_TRUE(fits()) << "the constructions do not fit the view";
        // About the room's lower left corner: the room grows up and right,
        // into the view, away from the sheet's corner.
        const Pixel centre = At(-3 * g, -3 * g);
        const Point fixed = World(centre);
        for (int notch = 0; notch < 8; ++notch) {
            const double ppx = perPixelX, ppy = perPixelY;
            const Box in = sheet.inside;
            perPixelX /= kWheelZoom;
            perPixelY /= kWheelZoom;
            sheet.inside.x = int(std::lround(centre.x + 1 - (fixed.x - paper.Min().x) / perPixelX));
            sheet.inside.y = int(std::lround(centre.y + 1 - (paper.Max().y - fixed.y) / perPixelY));
            if (!fits()) {
                perPixelX = ppx, perPixelY = ppy, sheet.inside = in;
                break;
            }
            ASSERT_TRUE(input.Wheel(main, centre.x, centre.y, 1) && input.Sync(main)) << input.Error();
        }
        ASSERT_TRUE(Away() && StandsStill(main)) << input.Error();
    }

    // The saved drawing, relative to the corner, once when holds of it.
    Saved SavedWhen(const std::function<bool(const Saved&)>& when)
    {
        Saved s;
        input.WaitFor([&] {
            std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
            s = dwg ? Read(*dwg) : Saved{};
            return dwg && when(s);
        }, 30000);
        return s;
    }
    Saved Read(KtDwg& dwg) const
    {
        Saved s;
        for (KtDbEntity* e : Entities(dwg)) {
            if (auto* l = dynamic_cast<KtDbLine*>(e))
                s.lines.push_back({ l->startPoint().x - c0.x, l->startPoint().y - c0.y, l->endPoint().x - c0.x,
                    l->endPoint().y - c0.y });
            else if (auto* a = dynamic_cast<KtDbArc*>(e))
                s.arcs.push_back({ a->center().x - c0.x, a->center().y - c0.y, a->radius(), double(a->startAngle()),
                    double(a->endAngle()) });
            else if (auto* c = dynamic_cast<KtDbCircle*>(e))
                s.circles.push_back({ c->center().x - c0.x, c->center().y - c0.y });
            else if (auto* p = dynamic_cast<KtDbPoly*>(e)) {
                Saved::Poly poly{ p->IsClosed(), {} };
                for (std::uint32_t i = 0; i < p->VertexCount(); ++i)
                    poly.points.push_back({ p->Points()[i].x - c0.x, p->Points()[i].y - c0.y });
                s.polys.push_back(poly);
            }
        }
        return s;
    }
    // The white fields of a dialog, one box each (a field's rounded corners
    // give it nested boxes of white: the outermost is kept).
    std::vector<Box> Fields(PfXWindow dialog)
    {
        std::vector<Box> out;
        for (const Box& b : WhiteBoxes(input.Capture(dialog))) {
            const bool inside = std::any_of(out.begin(), out.end(), [&](const Box& o) {
                return std::abs(o.CentreX() - b.CentreX()) <= 3 && std::abs(o.CentreY() - b.CentreY()) <= 3;
            });
            if (!inside)
                out.push_back(b);
        }
        return out;
    }
    // text typed over what field of dialog holds.
    void Type(PfXWindow dialog, const Box& field, const std::string& text)
    {
        ASSERT_TRUE(input.Click(dialog, field.CentreX(), field.CentreY()) && input.Sync(dialog)) << input.Error();
        ASSERT_TRUE(input.Key("Ctrl+a") && input.Type(text) && input.Sync(dialog)) << input.Error();
    }
    void SaveNow()
    {
        ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    }

    Box view;
    Point c0;
    int units = -1; // the new drawing's linear unit
    fs::path saved;
};

// The line, the bed and the circle, relative to the corner: the line 20'
// along the bottom, the bed a rectangle 20' by 6' 4' above it, the circle of
// 4' about (10', 17'). The channel's two points 4' apart below them: its
// lines run up through x = 8' and 12'. Picked on the line, the bed's
// bottom and the circle's bottom, the channel takes out what lies between
// its lines on the pick's side: the line becomes two lines, the bed an open
// outline of six vertices, the circle an arc. Its ends lie where x = 10' ± 2'
// meets the circle: 60 degrees either side of its bottom, so the arc runs
// from 300 degrees round to 240 degrees. A break of 24" typed, clicked at
// 4' along the line, leaves a gap from 3' to 5'. An alcove cut into the
// second bed's bottom edge from 27' to 31' with the depth point 2' above
// the to point recesses it 2' deep at right angles (the drawing's wall angle
// of 90 degrees): its outline gains the opening's ends and the back's
// corners. One Ctrl+Z takes just the alcove back.
TEST_F(VozuruzTrimInquiryArrayMilestone, ChannelBreakAndAlcoveCutTheLinesBedsAndCircleAtTheHandWorkedPoints)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(SaveAndMap("Trims"));

    // The line first: its command takes G, the grid snap it hands on.
    ASSERT_NO_FATAL_FAILURE(Draw({ kLinePopup, kLineSingle }, "trims-menu-line.png"));
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_NO_FATAL_FAILURE(Corner(6, 34, 21));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 0, 0 }, { 20 * g, 0 } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_NO_FATAL_FAILURE(Draw({ kRectanglePopup, kRectangle }, "trims-menu-rectangle.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 0, 4 * g }, { 20 * g, 10 * g } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_NO_FATAL_FAILURE(Draw({ kCirclePopup, kCircleCenterSide }, "trims-menu-circle.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 10 * g, 17 * g }, { 14 * g, 17 * g } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    // The second bed, right of the first.
    ASSERT_NO_FATAL_FAILURE(Draw({ kRectanglePopup, kRectangle }, "trims-menu-rectangle-2.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 24 * g, 0 }, { 34 * g, 8 * g } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_TRUE(InkShows({ At(10 * g, 0), At(10 * g, 4 * g), At(10 * g, 13 * g), At(29 * g, 0) }))
        << "the line, the beds and the circle do not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "trims-drawn.png")) << input.Error();

    // Trim Channel: its two points, then a pick on each.
    ASSERT_NO_FATAL_FAILURE(Start("Alt+E", { kTrimPopup, kTrimChannel }, "trims-menu-channel.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 8 * g, -3 * g }, { 12 * g, -3 * g } }));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 10 * g, 0 }, { 10 * g, 4 * g }, { 10 * g, 13 * g } }));
    ASSERT_TRUE(Away()) << input.Error();
    EXPECT_TRUE(InkShows({ At(6 * g, 0), At(14 * g, 0), At(10 * g, 10 * g), At(10 * g, 21 * g) },
        { At(10 * g, 0), At(10 * g, 4 * g), At(10 * g, 13 * g) }))
        << "the channel does not show cut";
    EXPECT_TRUE(input.KeepScreenshot(main, "trims-channel.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // Trim Break: 24" typed into its bar, a click at 4' along the line.
    ASSERT_NO_FATAL_FAILURE(Start("Alt+E", { kTrimPopup, kTrimBreak }, "trims-menu-break.png"));
    {
        Band bar;
        std::vector<Box> fields;
        ASSERT_TRUE(SettledEditBar(view.y, bar, fields, 1)) << "the break's bar shows no field";
        EXPECT_TRUE(input.KeepScreenshot(main, "trims-break-bar.png")) << input.Error();
        ASSERT_NO_FATAL_FAILURE(TypeInto(fields.back(), "24\""));
    }
    // The line picked, then the break point on it.
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 4 * g, 0 }, { 4 * g, 0 } }));
    ASSERT_TRUE(Away()) << input.Error();
    // Both pieces show (the snap's spot marks the click in the gap).
    EXPECT_TRUE(InkShows({ At(2 * g, 0), At(6 * g, 0) })) << "the break's pieces do not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "trims-break.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // Trim Alcove: the second bed's bottom edge, from, to and depth.
    ASSERT_NO_FATAL_FAILURE(Start("Alt+E", { kTrimPopup, kTrimAlcove }, "trims-menu-alcove.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 29 * g, 0 }, { 27 * g, 0 }, { 31 * g, 0 }, { 31 * g, 2 * g } }));
    ASSERT_TRUE(Away()) << input.Error();
    EXPECT_TRUE(InkShows({ At(29 * g, 2 * g), At(25 * g, 0), At(33 * g, 0) }, { At(29 * g, 0) }))
        << "the alcove does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "trims-alcove.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // Saved: every cut where the hand puts it.
    const std::vector<Point> bed{ { 12 * g, 4 * g }, { 20 * g, 4 * g }, { 20 * g, 10 * g }, { 0, 10 * g }, { 0, 4 * g },
        { 8 * g, 4 * g } };
    const size_t recessed = 8;
    const auto recessedBed = [&](const Saved& s) {
        return std::any_of(s.polys.begin(), s.polys.end(), [&](const Saved::Poly& p) { return p.points.size() == recessed; });
    };
    ASSERT_NO_FATAL_FAILURE(SaveNow());
    Saved s = SavedWhen([&](const Saved& s) { return s.lines.size() == 3 && recessedBed(s); });
    SCOPED_TRACE("the saved drawing holds" + Describe(s));
    ASSERT_EQ(s.lines.size(), 3u);
    // The channel's pieces of the line end on its lines; the break takes
    // its point by object snap, not the grid: the click's foot on the line,
    // within a pixel of where it was clicked, with the gap of 24" about it.
    // Three pixels: the zoomed mapping is worked out, not read.
    const double pixel = 3 * std::max(perPixelX, perPixelY);
    std::vector<Seg> lines = s.lines;
    for (Seg& l : lines)
        if (l.ax > l.bx)
            l = { l.bx, l.by, l.ax, l.ay };
    std::sort(lines.begin(), lines.end(), [](const Seg& a, const Seg& b) { return a.ax < b.ax; });
    EXPECT_TRUE(Near(lines[0].ax, 0) && Near(lines[1].bx, 8 * g)) << "the break moved the line's ends";
    EXPECT_TRUE(SameSeg(lines[2], 12 * g, 0, 20 * g, 0)) << "the channel's right piece of the line is not 12' to 20'";
    EXPECT_NEAR(lines[1].ax - lines[0].bx, 24, 1e-9) << "the gap is not 24\"";
    EXPECT_NEAR((lines[0].bx + lines[1].ax) / 2, 4 * g, pixel) << "the gap is not about the click";
    for (const Seg& l : lines)
        EXPECT_TRUE(Near(l.ay, 0) && Near(l.by, 0)) << "a piece of the line left its line";
    EXPECT_TRUE(s.circles.empty()) << "the circle was not cut";
    ASSERT_EQ(s.arcs.size(), 1u);
    EXPECT_NEAR(s.arcs[0].cx, 10 * g, 1e-9);
    EXPECT_NEAR(s.arcs[0].cy, 17 * g, 1e-9);
    EXPECT_NEAR(s.arcs[0].r, 4 * g, 1e-9);
    // From 300 degrees counter-clockwise round to 240: 300 degrees of it.
    EXPECT_NEAR(s.arcs[0].start, 300 * kPi / 180, 1e-9);
    EXPECT_NEAR(s.arcs[0].end - s.arcs[0].start, 300 * kPi / 180, 1e-9);
    ASSERT_EQ(s.polys.size(), 2u);
    const Saved::Poly& first = s.polys[0].points.size() == 6 ? s.polys[0] : s.polys[1];
    const Saved::Poly& second = &first == &s.polys[0] ? s.polys[1] : s.polys[0];
    EXPECT_FALSE(first.closed) << "the channel left the first bed closed";
    EXPECT_TRUE(SameOutline(first.points, bed, false)) << "the first bed is not the channel's open outline";
    EXPECT_TRUE(second.closed) << "the alcove opened the second bed";
    // The alcove takes its from, to and depth points by object snap, not
    // the grid: the opening's ends are the clicks' feet on the edge, within
    // a pixel of where they were clicked, and the walls leave the edge at
    // right angles, as deep as the depth point lies from the to point.
    ASSERT_EQ(second.points.size(), recessed);
    size_t f = 0;
    while (f < second.points.size() && !(Near(second.points[f].y, 0, 1e-9) && second.points[f].x > 25 * g
        && second.points[f].x < 29 * g))
        ++f;
    ASSERT_LT(f, second.points.size()) << "no opening's end on the bottom edge";
    // The outline from the from point on, the way it runs through the recess.
    std::vector<Point> from;
    const size_t n = second.points.size();
    const bool up = second.points[(f + 1) % n].y > 0;
    for (size_t i = 0; i < n; ++i)
        from.push_back(second.points[up ? (f + i) % n : (f + n - i) % n]);
    const Point F = from[0], L = from[1], R = from[2], T = from[3];
    EXPECT_NEAR(F.x, 27 * g, pixel);
    EXPECT_NEAR(T.x, 31 * g, pixel);
    EXPECT_NEAR(T.y, 0, 1e-9);
    EXPECT_NEAR(L.x, F.x, 1e-9) << "the from wall is not at right angles";
    EXPECT_NEAR(R.x, T.x, 1e-9) << "the to wall is not at right angles";
    EXPECT_NEAR(L.y, R.y, 1e-9) << "the back is not parallel to the opening";
    EXPECT_NEAR(L.y, 2 * g, pixel) << "the alcove is not as deep as the depth point lies";
    EXPECT_TRUE(Near(from[4].x, 34 * g) && Near(from[4].y, 0) && Near(from[5].x, 34 * g) && Near(from[5].y, 8 * g)
        && Near(from[6].x, 24 * g) && Near(from[6].y, 8 * g) && Near(from[7].x, 24 * g) && Near(from[7].y, 0))
        << "the bed's own corners moved";

    // One Ctrl+Z takes the alcove back, and nothing else.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" })) << input.Error();
    ASSERT_TRUE(InkShows({ At(29 * g, 0) })) << "the undone alcove's edge does not show again";
    ASSERT_NO_FATAL_FAILURE(SaveNow());
    const std::vector<Point> rectangle{ { 24 * g, 0 }, { 34 * g, 0 }, { 34 * g, 8 * g }, { 24 * g, 8 * g } };
    s = SavedWhen([&](const Saved& s) { return !recessedBed(s); });
    ASSERT_EQ(s.polys.size(), 2u) << Describe(s);
    const Saved::Poly& back = s.polys[0].points.size() == 6 ? s.polys[1] : s.polys[0];
    EXPECT_TRUE(SameOutline(back.points, rectangle, true)) << "Ctrl+Z did not give the bed back whole" << Describe(s);
    EXPECT_EQ(s.lines.size(), 3u) << Describe(s);
    EXPECT_EQ(s.arcs.size(), 1u) << Describe(s);

    // A second start opens the drawing by File > Open and shows the cuts.
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_NO_FATAL_FAILURE(OpenByName(saved));
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Trims") != std::string::npos; }, 30000))
        << "the drawing did not open: " << input.Title(main);
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg);
        const Saved again = Read(*dwg);
        EXPECT_EQ(again.lines.size(), 3u);
        EXPECT_EQ(again.arcs.size(), 1u);
        EXPECT_EQ(again.polys.size(), 2u);
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "trims-reopened.png")) << input.Error();
}

// Inquire > Distance by two clicks from (0, 0) to (3', -4'): the result
// window shows 5' with the deltas 3' and -4'; the unit list switched to
// feet shows the same length; Copy puts the shown values on the clipboard,
// one a line, and the drawing's units stay as they were. Inquire > Area by
// the four corners of a 6' by 4' rectangle and a right click: 24 square
// feet, 20' round, 4 vertices. The circle's selection menu's "Circle Info"
// and a pick on it list its centre, radius, area and perimeter.
TEST_F(VozuruzTrimInquiryArrayMilestone, DistanceAreaAndCircleInfoShowTheHandWorkedValuesAndCopyThem)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(SaveAndMap("Inquiry"));
    ASSERT_NO_FATAL_FAILURE(Draw({ kCirclePopup, kCircleCenterSide }, "inquiry-menu-circle.png"));
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_NO_FATAL_FAILURE(Corner(6, 24, 16));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 18 * g, 8 * g }, { 22 * g, 8 * g } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // Distance.
    ASSERT_NO_FATAL_FAILURE(Start("Alt+I", { kInquireDistance }, "inquiry-menu-distance.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 0, 8 * g }, { 3 * g, 4 * g } }));
    const PfXWindow distance = Dialog("Distance");
    ASSERT_NE(distance, 0u) << "no Distance window";
    EXPECT_TRUE(input.KeepScreenshot(distance, "inquiry-distance.png")) << input.Error();
    // Tab gives Copy the keyboard (Save and Print are greyed), a second
    // the distance's unit list; space opens it, Home and Down take its
    // second unit, feet as decimals.
    const auto key = [&](PfXWindow w, const char* k) {
        ASSERT_TRUE(input.Key(k) && input.Sync(w) && StandsStill(w)) << input.Error();
    };
    for (const char* k : { "Tab", "Tab", "space", "Home", "Down" })
        ASSERT_NO_FATAL_FAILURE(key(distance, k));
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "inquiry-distance-units.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(key(distance, "Return"));
    EXPECT_TRUE(input.KeepScreenshot(distance, "inquiry-distance-feet.png")) << input.Error();
    // Back to Copy, and Copy.
    for (const char* k : { "Shift+Tab", "space" })
        ASSERT_NO_FATAL_FAILURE(key(distance, k));
    std::string copied;
    input.WaitFor([&] { return (copied = ClipboardText()).find("5.00'") != std::string::npos; }, 10000);
    EXPECT_EQ(copied, "5.00'\r\n3' 0\"\r\n-4' 0\"\r\n") << "Copy does not put the shown values on the clipboard";
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(distance); }, 20000)) << "the Distance window stays";
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // Area and perimeter of the rectangle's four corners.
    ASSERT_NO_FATAL_FAILURE(Start("Alt+I", { kInquireArea }, "inquiry-menu-area.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 0, 0 }, { 6 * g, 0 }, { 6 * g, 4 * g }, { 0, 4 * g } }));
    ASSERT_TRUE(Click(At(0, 4 * g), 3)) << input.Error();
    const PfXWindow area = Dialog("Area and Perimeter");
    ASSERT_NE(area, 0u) << "no Area and Perimeter window";
    EXPECT_TRUE(input.KeepScreenshot(area, "inquiry-area.png")) << input.Error();
    for (const char* k : { "Tab", "space" })
        ASSERT_NO_FATAL_FAILURE(key(area, k));
    input.WaitFor([&] { return (copied = ClipboardText()).find("sq ft") != std::string::npos; }, 10000);
    // 6' by 4': 24 square feet, 20' round.
    EXPECT_EQ(copied, "24.00 sq ft\r\n20' 0\"\r\n4\r\n") << "the area's values are not on the clipboard";
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(area); }, 20000)) << "the Area window stays";
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // The circle's selection menu.
    ASSERT_TRUE(Click(At(18 * g, 4 * g)) && Away()) << input.Error();
    ASSERT_TRUE(Click(At(18 * g, 4 * g), 3)) << input.Error();
    PfXWindow menu = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : PopupsOnTop())
            if (input.Geometry(w).height > 60)
                menu = w;
        return menu != 0;
    }, 20000)) << "no selection menu";
    ASSERT_TRUE(StandsStill(menu)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "inquiry-selection-menu.png")) << input.Error();
    const PfXRect at = input.Geometry(menu);
    const std::vector<PfXWindow> before = input.TopLevels();
    // Only the menu's own going is waited for: the Info window may already
    // stand above the main window when the menu has gone.
    ASSERT_TRUE(input.Click(input.Root(), at.x + 40, at.y + kCircleInfoRow.Centre())
                && input.WaitFor([&] { return !input.IsMapped(menu); }, 20000))
        << input.Error();
    ASSERT_TRUE(CommandPrompts()) << "Circle Info starts no inquiry";
    // The inquiry takes the selected circle; with none taken yet, a pick
    // on it.
    PfXWindow info = NewWindowSince(before, 5000);
    if (!info) {
        ASSERT_TRUE(MainHasTheKeys() && Click(At(18 * g, 4 * g))) << input.Error();
        info = NewWindowSince(before);
    }
    ASSERT_NE(info, 0u) << "no Info window";
    ASSERT_TRUE(input.Sync(info) && StandsStill(info)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(info, "inquiry-circle-info.png")) << input.Error();
    // The list's tool bar: Save (greyed), Print and Copy.
    const std::vector<Pixel> tools = BarButtons(input.Capture(info), 20);
    ASSERT_GE(tools.size(), 3u) << "the Info window shows no tool bar of three buttons";
    ASSERT_TRUE(input.Click(info, tools[2].x, tools[2].y) && input.Sync(info)) << input.Error();
    input.WaitFor([&] { return (copied = ClipboardText()).find("Radius") != std::string::npos; }, 10000);
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    // The rows as the list shows them, a tab between name and value: the
    // centre where it was drawn, in feet from the drawing's origin; 4'
    // round it: 16 pi square feet, 8 pi feet round (25' 1.59", to the half
    // inch the drawing shows).
    copied.erase(std::remove(copied.begin(), copied.end(), '\r'), copied.end());
    char centre[64];
    std::snprintf(centre, sizeof centre, "Center\t%d' 0\", %d' 0\"\n", int(std::lround(c0.x / g)) + 18,
        int(std::lround(c0.y / g)) + 8);
    for (const std::string& row : { std::string(centre), std::string("Radius\t4' 0\"\n"),
             std::string("Area\t50.27 sq ft\n"), std::string("Length\t25' 1-1/2\"\n") })
        EXPECT_NE(copied.find(row), std::string::npos) << "the Info rows lack " << row << " in " << copied;

    // The drawing's units stay as they were.
    ASSERT_NO_FATAL_FAILURE(SaveNow());
    ASSERT_TRUE(input.WaitFor([&] {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        return dwg && Read(*dwg).circles.size() == 1;
    }, 30000)) << "the saved drawing does not hold the circle";
    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg);
    EXPECT_EQ(dwg->Variables().UnitLinearType, units) << "the unit list changed the drawing's units";
}

// The vertex editor by its key with a bed selected: one corner dragged to
// a point of the grid, another clicked and removed with Delete, Escape; the
// saved bed is the triangle of the three corners kept, the dragged one
// where it was dropped.
TEST_F(VozuruzTrimInquiryArrayMilestone, TheVertexEditorMovesOneCornerAndDeletesAnother)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(SaveAndMap("Vertices"));
    ASSERT_NO_FATAL_FAILURE(Draw({ kRectanglePopup, kRectangle }, "vertices-menu-rectangle.png"));
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_NO_FATAL_FAILURE(Corner(6, 12, 10));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 0, 0 }, { 8 * g, 6 * g } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_TRUE(Click(At(4 * g, 0)) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vertices-selected.png")) << input.Error();
    // The editor's key, the pointer over the drawing.
    const Pixel over = At(10 * g, 9 * g);
    ASSERT_TRUE(input.MoveTo(main, over.x, over.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Shift+e") && input.Sync(main) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vertices-editing.png")) << input.Error();
    // The upper right corner dragged 2' right and 2' up.
    const Pixel from = At(8 * g, 6 * g), to = At(10 * g, 8 * g);
    ASSERT_TRUE(DragBy(from, to) && StandsStill(main)) << input.Error();
    ASSERT_TRUE(Away() && InkShows({ At(9 * g, 4 * g), At(5 * g, 7 * g) })) << "the dragged corner's edges do not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vertices-dragged.png")) << input.Error();
    // The lower left corner clicked and deleted.
    ASSERT_TRUE(Click(At(0, 0)) && StandsStill(main) && Keys({ "Delete" }) && StandsStill(main)) << input.Error();
    ASSERT_TRUE(Away() && InkShows({}, { At(0, 3 * g), At(4 * g, 0) })) << "the deleted corner's edges still show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vertices-deleted.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveNow());
    const Saved s = SavedWhen([](const Saved& s) { return s.polys.size() == 1 && s.polys[0].points.size() == 3; });
    ASSERT_EQ(s.polys.size(), 1u) << Describe(s);
    ASSERT_EQ(s.polys[0].points.size(), 3u) << "the Delete key did not take one corner" << Describe(s);
    const Saved::Poly& tri = s.polys[0];
    EXPECT_TRUE(tri.closed);
    // The two corners left alone where they were drawn, the dragged one
    // where it was dropped (the drag's points are not snapped: within a few
    // pixels of the drop).
    const double pixel = 3 * std::max(perPixelX, perPixelY);
    int kept = 0, dropped = 0;
    for (const Point& p : tri.points) {
        if ((Near(p.x, 8 * g) && Near(p.y, 0)) || (Near(p.x, 0) && Near(p.y, 6 * g)))
            ++kept;
        else if (std::fabs(p.x - 10 * g) <= pixel && std::fabs(p.y - 8 * g) <= pixel)
            ++dropped;
    }
    EXPECT_EQ(kept, 2) << "the corners left alone moved" << Describe(s);
    EXPECT_EQ(dropped, 1) << "the dragged corner is not where it was dropped" << Describe(s);
}

// With a bed selected, Construct > Rectangular Array with 2 copies at 36"
// across and 1 at 24" up gives five copies at those offsets in one undo
// step; Circular Array about a typed centre, 3 copies at 90 degrees and
// Keep Upright carries three copies round it by 90, 180 and 270 degrees,
// each keeping the bed's orientation.
TEST_F(VozuruzTrimInquiryArrayMilestone, RectangularAndCircularArraysCopyTheBedToTheHandWorkedPlaces)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(SaveAndMap("Arrays"));
    ASSERT_NO_FATAL_FAILURE(Draw({ kRectanglePopup, kRectangle }, "arrays-menu-rectangle.png"));
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_NO_FATAL_FAILURE(Corner(6, 24, 20));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 0, 0 }, { 2 * g, g } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_TRUE(Click(At(g, 0)) && Away()) << input.Error();
    ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kConstructPopup, kRectangularArray },
        "arrays-menu-rectangular.png")) << input.Error();
    const PfXWindow rect = Dialog("Rectangular Array");
    ASSERT_NE(rect, 0u) << "no Rectangular Array window";
    EXPECT_TRUE(input.KeepScreenshot(rect, "arrays-rectangular.png")) << input.Error();
    // Its white fields: the rows' counts and spacings (the irregular lists
    // are greyed while Regular is chosen).
    std::vector<Box> fields = Fields(rect);
    ASSERT_EQ(fields.size(), 4u) << "the Rectangular Array window shows " << fields.size() << " white fields";
    ASSERT_NO_FATAL_FAILURE(Type(rect, fields[0], "2"));
    ASSERT_NO_FATAL_FAILURE(Type(rect, fields[1], "36\""));
    ASSERT_NO_FATAL_FAILURE(Type(rect, fields[2], "1"));
    ASSERT_NO_FATAL_FAILURE(Type(rect, fields[3], "24\""));
    EXPECT_TRUE(input.KeepScreenshot(rect, "arrays-rectangular-typed.png")) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(rect); }, 20000)) << "the Rectangular Array window stays";
    ASSERT_TRUE(MainHasTheKeys() && Away()) << input.Error();
    EXPECT_TRUE(InkShows({ At(3 * g + g, 0), At(6 * g + g, 0), At(g, 2 * g), At(7 * g, 2 * g) }))
        << "the copies do not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "arrays-rectangular-done.png")) << input.Error();
    // Six beds: the bed and its copies at 36" steps across and 24" up.
    const auto corners = [](const Saved::Poly& p) {
        Point low{ 1e300, 1e300 };
        for (const Point& v : p.points)
            low = { std::min(low.x, v.x), std::min(low.y, v.y) };
        return low;
    };
    ASSERT_NO_FATAL_FAILURE(SaveNow());
    Saved s = SavedWhen([](const Saved& s) { return s.polys.size() == 6; });
    ASSERT_EQ(s.polys.size(), 6u) << Describe(s);
    std::vector<Point> at;
    for (const Saved::Poly& p : s.polys)
        at.push_back(corners(p));
    for (const Point& want : std::vector<Point>{ { 0, 0 }, { 36, 0 }, { 72, 0 }, { 0, 24 }, { 36, 24 }, { 72, 24 } })
        EXPECT_TRUE(std::any_of(at.begin(), at.end(), [&](const Point& p) { return Near(p.x, want.x) && Near(p.y, want.y); }))
            << "no bed with its corner at (" << want.x << ", " << want.y << ")" << Describe(s);
    // One Ctrl+Z takes the five copies back.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveNow());
    s = SavedWhen([](const Saved& s) { return s.polys.size() == 1; });
    ASSERT_EQ(s.polys.size(), 1u) << "one Ctrl+Z does not take the array back" << Describe(s);

    // Circular Array of the bed, selected again.
    ASSERT_TRUE(MainHasTheKeys() && Click(At(g, 0)) && Away()) << input.Error();
    ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kConstructPopup, kCircularArray },
        "arrays-menu-circular.png")) << input.Error();
    const PfXWindow ring = Dialog("Circular Array");
    ASSERT_NE(ring, 0u) << "no Circular Array window";
    EXPECT_TRUE(input.KeepScreenshot(ring, "arrays-circular.png")) << input.Error();
    // Its XY choice and Keep Upright, found by their words.
    const auto word = [&](const char* text) {
        const fs::path png = folder.Path() / "ring.png";
        Word found;
        input.WaitFor([&] {
            if (!input.Screenshot(ring, png.string()))
                return false;
            for (const Word& w : ReadSparseWords(png.string()))
                if (w.text == text)
                    found = w;
            return !found.text.empty();
        }, 20000);
        return found;
    };
    const Word xy = word("XY"), upright = word("Upright");
    ASSERT_FALSE(xy.text.empty() || upright.text.empty()) << "the Circular Array window's words do not read";
    ASSERT_TRUE(input.Click(ring, xy.x + xy.width / 2, xy.y + xy.height / 2) && input.Sync(ring)) << input.Error();
    ASSERT_TRUE(input.Click(ring, upright.x + upright.width / 2, upright.y + upright.height / 2) && input.Sync(ring))
        << input.Error();
    // The centre's two fields, the radial row's and the angular row's.
    std::vector<Box> ringFields;
    input.WaitFor([&] { return (ringFields = Fields(ring)).size() == 6; }, 20000);
    ASSERT_EQ(ringFields.size(), 6u) << "the typed centre's fields do not open";
    // The centre 6' right of the bed's corner, in inches of the drawing.
    const Point centre{ c0.x + 6 * g, c0.y };
    ASSERT_NO_FATAL_FAILURE(Type(ring, ringFields[0], std::to_string(int(centre.x)) + "\""));
    ASSERT_NO_FATAL_FAILURE(Type(ring, ringFields[1], std::to_string(int(centre.y)) + "\""));
    ASSERT_NO_FATAL_FAILURE(Type(ring, ringFields[4], "3"));
    ASSERT_NO_FATAL_FAILURE(Type(ring, ringFields[5], "90"));
    EXPECT_TRUE(input.KeepScreenshot(ring, "arrays-circular-typed.png")) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(ring); }, 20000)) << "the Circular Array window stays";
    ASSERT_TRUE(MainHasTheKeys() && Away()) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "arrays-circular-done.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveNow());
    s = SavedWhen([](const Saved& s) { return s.polys.size() == 4; });
    ASSERT_EQ(s.polys.size(), 4u) << Describe(s);
    // Each copy is the bed moved, not turned: every vertex by one offset.
    // Its base point B goes round the centre C: B + t = C + R(a)(B - C) for
    // the copies' angles a of 90, 180 and 270 degrees. The first copy's
    // offset gives B; the others must agree with it.
    const Saved::Poly* original = nullptr;
    for (const Saved::Poly& p : s.polys)
        if (Near(corners(p).x, 0) && Near(corners(p).y, 0))
            original = &p;
    ASSERT_TRUE(original) << "the bed itself moved" << Describe(s);
    std::vector<Point> offsets;
    for (const Saved::Poly& p : s.polys) {
        if (&p == original)
            continue;
        ASSERT_EQ(p.points.size(), original->points.size());
        const Point t{ p.points[0].x - original->points[0].x, p.points[0].y - original->points[0].y };
        for (size_t i = 0; i < p.points.size(); ++i)
            EXPECT_TRUE(Near(p.points[i].x - original->points[i].x, t.x, 1e-6)
                && Near(p.points[i].y - original->points[i].y, t.y, 1e-6))
                << "a copy is turned, not kept upright" << Describe(s);
        offsets.push_back(t);
    }
    const Point C{ 6 * g, 0 }; // relative to the corner
    const auto turned = [](Point v, double degrees) {
        const double a = degrees * kPi / 180;
        return Point{ v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a) };
    };
    // B from an offset t at the angle a: (R(a) - I)(B - C) = t. One order
    // of the angles over the copies gives one B for all three.
    const auto base = [&](const Point& t, double a) {
        const double c = std::cos(a * kPi / 180) - 1, sn = std::sin(a * kPi / 180);
        const double det = c * c + sn * sn;
        return Point{ C.x + (c * t.x + sn * t.y) / det, C.y + (-sn * t.x + c * t.y) / det };
    };
    ASSERT_EQ(offsets.size(), 3u);
    std::vector<double> order{ 90, 180, 270 };
    int turns = 0;
    Point B{};
    do {
        const Point b0 = base(offsets[0], order[0]), b1 = base(offsets[1], order[1]), b2 = base(offsets[2], order[2]);
        if (Near(b0.x, b1.x, 1e-6) && Near(b0.y, b1.y, 1e-6) && Near(b0.x, b2.x, 1e-6) && Near(b0.y, b2.y, 1e-6)) {
            ++turns;
            B = b0;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(turns, 1) << "the copies are not the bed carried round (" << C.x << ", " << C.y
                        << ") by 90, 180 and 270 degrees" << Describe(s);
    // Checked against a second method: the base point turned about the
    // centre lands where the copies put it.
    for (size_t k = 0; k < offsets.size(); ++k) {
        bool any = false;
        for (double a : { 90.0, 180.0, 270.0 }) {
            const Point d = turned({ B.x - C.x, B.y - C.y }, a);
            any = any || (Near(C.x + d.x, B.x + offsets[k].x, 1e-6) && Near(C.y + d.y, B.y + offsets[k].y, 1e-6));
        }
        EXPECT_TRUE(any) << "copy " << k << " is not the base point (" << B.x << ", " << B.y << ") turned about the centre";
    }
}

// With in-place editing off in the settings, Text Point and a click open
// the Text Editor: "Rose" typed, Ctrl+B, 1/8" in its height field and OK
// give a text of one bold run 1/8" high on the sheet, saved with the
// drawing. The field holds the height on the sheet: the drawing's height is
// that divided by the drawing scale.
TEST_F(VozuruzTrimInquiryArrayMilestone, TheTextEditorTypesABoldLabelAnEighthOfAnInchHighOnTheSheet)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(SaveAndMap("Label"));
    ASSERT_NO_FATAL_FAILURE(Start("Alt+D", { kAnnotationPopup, kTextPopup, kTextPoint }, "text-menu-text-point.png"));
    const Pixel at = VozuruzPlanner::At(0.35, 0.45);
    ASSERT_TRUE(Click(at)) << input.Error();
    const PfXWindow editor = Dialog("Text Editor -(Untitled)");
    if (!editor)
        input.KeepScreenshot(input.Root(), "text-no-editor.png");
    ASSERT_NE(editor, 0u) << "no Text Editor window";
    EXPECT_TRUE(input.KeepScreenshot(editor, "text-editor.png")) << input.Error();
    // The editor's white boxes: the page, the largest, and the height field
    // above it, the smallest there.
    const std::vector<Box> boxes = Fields(editor);
    ASSERT_FALSE(boxes.empty()) << "the Text Editor shows no white page";
    const Box page = *std::max_element(boxes.begin(), boxes.end(),
        [](const Box& a, const Box& b) { return a.width * a.height < b.width * b.height; });
    const Box* height = nullptr;
    for (const Box& b : boxes)
        if (b.y + b.height <= page.y && (!height || b.width * b.height < height->width * height->height))
            height = &b;
    ASSERT_TRUE(height) << "the Text Editor shows no height field above its page";
    ASSERT_TRUE(input.Click(editor, page.CentreX(), page.CentreY()) && input.Sync(editor)) << input.Error();
    ASSERT_TRUE(input.Type("Rose") && input.Sync(editor) && input.Key("Ctrl+b") && input.Sync(editor)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Type(editor, *height, "1/8\""));
    ASSERT_TRUE(input.Key("Return") && input.Sync(editor) && StandsStill(editor)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(editor, "text-editor-typed.png")) << input.Error();
    // OK, by its word.
    const fs::path png = folder.Path() / "editor.png";
    Word ok;
    ASSERT_TRUE(input.WaitFor([&] {
        if (!input.Screenshot(editor, png.string()))
            return false;
        for (const Word& w : ReadSparseWords(png.string()))
            if (w.text == "OK")
                ok = w;
        return !ok.text.empty();
    }, 20000)) << "the Text Editor's OK does not read";
    ASSERT_TRUE(input.Click(editor, ok.x + ok.width / 2, ok.y + ok.height / 2)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(editor); }, 20000)) << "the Text Editor stays";
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    EXPECT_TRUE(input.KeepScreenshot(main, "text-editor-placed.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveNow());
    std::unique_ptr<KtDwg> dwg;
    std::vector<KtDbText*> texts;
    input.WaitFor([&] {
        dwg = ReadDrawing(saved);
        texts.clear();
        for (KtDbEntity* e : dwg ? Entities(*dwg) : std::vector<KtDbEntity*>{})
            if (auto* t = dynamic_cast<KtDbText*>(e))
                texts.push_back(t);
        return texts.size() == 1;
    }, 30000);
    ASSERT_EQ(texts.size(), 1u) << "the saved drawing holds no text";
    const KtTextFragmentArray& runs = texts[0]->fragments();
    ASSERT_EQ(runs.GetSize(), 1);
    EXPECT_EQ(runs[0].TextString(), "Rose");
    EXPECT_TRUE(runs[0].Flags() & KtTextFragment::kBold) << "the run is not bold";
    const double scale = dwg->DrawingScale();
    ASSERT_GT(scale, 0.0);
    EXPECT_NEAR(runs[0].Height() * scale, 0.125, 1e-9) << "the run is not 1/8\" high on the sheet";
}

} // namespace
