// Transforming the selection in the built planner, as a new user on an
// empty home with the starter catalogue, through real input only: Edit >
// Transform (rotate, scale, mirror, translate with Ctrl, the `*` repeat),
// the grips (the rotation grip, a corner grip with Ctrl, the nudge, the
// middle-button pan, the drag held at the view's edge) and the stretch
// through the irregular marquee. Each step is read back from the saved
// drawing by the native reader and taken back by one Ctrl+Z.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// Transforming the selection by Edit > Transform in the built planner, as a
// new user on an empty home with the starter catalogue, through real input
// only. A paver area of the starter concrete paver (Draw > Pavers >
// Rectangle) and a line are drawn on the grid, and a click selects the
// area. Rotate with 0 typed in the angle field refuses with message 9384
// and the focus in the field; 30 typed and a click turn the area 30 degrees
// about the click. Scale with 2, 2, 1 and a click doubles it about the
// click; Mirror by two clicks mirrors it in their line; Translate with Ctrl
// held at the second point leaves a copy, and after Escape `*` repeats that
// once on the selection. Each step is read back from the saved drawing by
// the native reader (the vertices within 1e-9 of the hand-computed ones,
// the line where it was drawn), and each is one undo step: one Ctrl+Z per
// step brings the exact coordinates back.
namespace transform_grip_steps {

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Pavers > Paver Rectangle, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kPaverRectangle{ 5, 1 };
// Edit > Transform and its rows.
constexpr MenuRow kTransformPopup{ 9, 4 };
constexpr MenuRow kTranslateRow{ 1, 0 };
constexpr MenuRow kScaleRow{ 2, 0 };
constexpr MenuRow kRotateRow{ 4, 0 };
constexpr MenuRow kMirrorRow{ 6, 0 };

constexpr double g = kPlannerGrid;

// A polyline's vertices and a line's ends as the saved drawing holds them.
using Vertices = std::vector<std::array<double, 3>>;
struct Shapes {
    std::vector<Vertices> areas;
    std::vector<std::array<double, 6>> lines;
    bool read = false;
};

bool Near(const Vertices& a, const Vertices& b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(a[i][k] - b[i][k]) <= tolerance))
                return false;
    return true;
}

std::string Describe(const Shapes& shapes)
{
    std::string out = shapes.read ? "" : "(not read)";
    for (const Vertices& v : shapes.areas) {
        out += " area";
        for (const auto& p : v)
            out += " (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
    }
    out += " lines " + std::to_string(shapes.lines.size());
    return out;
}

std::string Describe(const std::vector<Vertices>& areas)
{
    Shapes shapes;
    shapes.read = true;
    shapes.areas = areas;
    return Describe(shapes);
}

// The image of each vertex under the plan map (x, y) -> f(x, y); z kept.
Vertices Mapped(const Vertices& from, const std::function<std::array<double, 2>(double, double)>& f)
{
    Vertices out;
    for (const auto& v : from) {
        const std::array<double, 2> p = f(v[0], v[1]);
        out.push_back({ p[0], p[1], v[2] });
    }
    return out;
}

class VozuruzTransformMilestone : public VozuruzBarsPlanner {
protected:
    VozuruzTransformMilestone() : VozuruzBarsPlanner("vozuruz-transform") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }

    Shapes ShapesOf(const fs::path& path)
    {
        Shapes out;
        std::unique_ptr<KtDwg> dwg = ReadDrawing(path);
        if (!dwg)
            return out;
        out.read = true;
        for (KtDbEntity* e : Entities(*dwg)) {
            if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
                KtGePoly record;
                if (!poly->GetPOLY(record))
                    continue;
                Vertices v;
                for (std::uint32_t i = 0; i < record.m_count; ++i)
                    v.push_back({ record.m_points[i].x, record.m_points[i].y, record.m_points[i].z });
                out.areas.push_back(v);
            } else if (auto* line = dynamic_cast<KtDbLine*>(e)) {
                const KtGePoint3d a = line->startPoint(), b = line->endPoint();
                out.lines.push_back({ a.x, a.y, a.z, b.x, b.y, b.z });
            }
        }
        return out;
    }
    // Ctrl+S, and the shapes of the saved drawing once test takes them; the
    // last ones read on timeout.
    Shapes SavedWhen(const std::function<bool(const Shapes&)>& test)
    {
        Shapes shapes;
        if (!(Away() && MainHasTheKeys() && Keys({ "Ctrl+s" })))
            return shapes;
        input.WaitFor([&] { return test(shapes = ShapesOf(saved)); }, 60000);
        StandsStill(main);
        return shapes;
    }
    // Whether shapes holds the line as drawn and exactly the areas want,
    // each within tolerance.
    bool Holds(const Shapes& shapes, const std::vector<Vertices>& want, double tolerance) const
    {
        if (!shapes.read || shapes.lines != lines || shapes.areas.size() != want.size())
            return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!Near(shapes.areas[i], want[i], tolerance))
                return false;
        return true;
    }
    // One Ctrl+Z for each step taken, each saved and found: the areas back
    // at what before held, exactly.
    void UndoSteps(int steps, const std::vector<std::vector<Vertices>>& before, const char* what)
    {
        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Ctrl+z" })) << input.Error();
            const std::vector<Vertices>& want = before[before.size() - 1 - i];
            const Shapes back = SavedWhen([&](const Shapes& s) { return Holds(s, want, 0); });
            ASSERT_TRUE(Holds(back, want, 0)) << "Ctrl+Z " << i + 1 << " after " << what
                                              << " does not bring the exact coordinates back";
        }
    }

    // The selection's highlight (magenta) within reach of p.
    static int HighlightNear(const PfImage& shot, Pixel p, int reach)
    {
        int n = 0;
        for (int y = p.y - reach; y <= p.y + reach; ++y)
            for (int x = p.x - reach; x <= p.x + reach; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                n += c.a != 0 && c.r > 180 && c.b > 180 && c.g < 120;
            }
        return n;
    }
    // A click on the area's bottom edge selects it: its highlight shows. (A
    // save clears the selection.)
    void SelectArea()
    {
        const Pixel edge = Screen({ left + 3.5 * g, bottom });
        const bool shown = input.WaitFor([&] {
            if (!Click(edge) || !Away())
                return false;
            return input.WaitFor([&] { return HighlightNear(input.Capture(main), edge, 4) > 0; }, 5000);
        }, 40000);
        EXPECT_TRUE(input.KeepScreenshot(main, "transform-area-selected.png")) << input.Error();
        ASSERT_TRUE(shown) << "a click on the area's edge does not select it";
    }
    // A command of Edit > Transform, once it prompts.
    bool Transform(const MenuRow& row, const char* shot)
    {
        return Away() && NoCommandPrompts() && PickFromMenu("Alt+E", { kTransformPopup, row }, shot) && MenusClosed()
            && CommandPrompts() && StandsStill(main);
    }
    // The edit bar's last white field: the angle or the scale factors.
    Box LastField(const char* what)
    {
        Band edit;
        std::vector<Box> fields;
        EXPECT_TRUE(SettledEditBar(view.y, edit, fields, 1)) << "the bar of " << what << " shows no field";
        EXPECT_TRUE(input.KeepScreenshot(main, (std::string("transform-bar-") + what + ".png").c_str())) << input.Error();
        return fields.empty() ? Box{} : fields.back();
    }
    // Whether the status bar reads text, waited for.
    bool StatusReads(const std::string& text)
    {
        const std::string want = Letters(text);
        std::string line;
        const bool read = input.WaitFor([&] {
            const fs::path png = folder.Path() / "status.png";
            if (!input.Screenshot(main, png.string()))
                return false;
            const PfXRect at = input.Geometry(main);
            line = Letters(ReadLine(png.string(), 0, at.height - 24, std::min(at.width, 600), 24));
            return line.find(want) != std::string::npos;
        }, 20000);
        if (!read)
            std::cerr << "the status bar reads \"" << line << "\"" << std::endl;
        return read;
    }
    // A grid point's pixel, clicked.
    bool ClickAt(double x, double y, int button = 1) { return Click(Screen({ x, y }), button); }

    Box view;
    fs::path saved;
    double left = 0, bottom = 0;
    std::vector<std::array<double, 6>> lines;
};

TEST_F(VozuruzTransformMilestone, TransformsByClicksAndTypedValuesAreOneUndoStepEach)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    view = sheet.inside;
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Transforms", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        left = std::ceil((paper.Min().x + 4 * g) / g) * g;
        bottom = std::ceil((paper.Min().y + 5 * g) / g) * g;
    }

    // The paver area, 8 by 4 feet on the grid, and a line 4 feet below it.
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverRectangle }, "transform-menu-paver.png") && MenusClosed());
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_TRUE(ClickAt(left, bottom) && ClickAt(left + 8 * g, bottom + 4 * g) && Away()) << input.Error();
    ASSERT_TRUE(InkShows({ Screen({ left + 4 * g, bottom }) })) << "the paver area does not show";
    ASSERT_TRUE(Keys({ "Escape" }) && NoCommandPrompts()) << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, "transform-menu-line.png")
        && MenusClosed() && CommandPrompts());
    ASSERT_TRUE(ClickAt(left, bottom - 4 * g) && ClickAt(left + 8 * g, bottom - 4 * g) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    const Shapes drawn = SavedWhen([](const Shapes& s) { return s.areas.size() == 1 && s.lines.size() == 1; });
    ASSERT_EQ(drawn.areas.size(), 1u) << "the saved drawing holds no paver area";
    ASSERT_EQ(drawn.lines.size(), 1u) << "the saved drawing holds no line";
    lines = drawn.lines;
    const Vertices area = drawn.areas[0];
    ASSERT_GE(area.size(), 4u);
    EXPECT_EQ(lines[0], (std::array<double, 6>{ left, bottom - 4 * g, 0, left + 8 * g, bottom - 4 * g, 0 }))
        << "the line is not on the clicked grid points";
    ASSERT_NO_FATAL_FAILURE(SelectArea());

    // Rotate: 0 refused with 9384 and the focus in the angle field; 30 and
    // a click turn the area about the click.
    ASSERT_TRUE(Transform(kRotateRow, "transform-menu-rotate.png"));
    Box angle = LastField("rotate");
    ASSERT_GT(angle.width, 0);
    ASSERT_NO_FATAL_FAILURE(TypeInto(angle, "0"));
    // The field's tip goes before the click: a tip that goes shows the
    // command's prompt again over the message.
    const Pixel empty = Screen({ left + 30 * g, bottom + 30 * g });
    ASSERT_TRUE(input.MoveTo(main, empty.x, empty.y) && input.Sync(main) && StandsStill(main)) << input.Error();
    ASSERT_TRUE(ClickAt(left + 2 * g, bottom + 2 * g)) << input.Error();
    EXPECT_TRUE(StatusReads("Non-Zero Rotation Angle required")) << "no message 9384";
    EXPECT_TRUE(input.WaitFor([&] { return ShowsFocusRing(input.Capture(main), angle); }, 20000))
        << "the angle field does not have the focus";
    EXPECT_TRUE(input.KeepScreenshot(main, "transform-rotate-zero.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(TypeInto(angle, "30"));
    const double cx = left + 2 * g, cy = bottom + 2 * g;
    ASSERT_TRUE(ClickAt(cx, cy) && Away()) << input.Error();
    const double c = std::cos(30 * std::numbers::pi / 180), s = std::sin(30 * std::numbers::pi / 180);
    const Vertices turned = Mapped(area, [&](double x, double y) {
        return std::array<double, 2>{ cx + c * (x - cx) - s * (y - cy), cy + s * (x - cx) + c * (y - cy) };
    });
    EXPECT_TRUE(input.KeepScreenshot(main, "transform-rotated.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && NoCommandPrompts()) << input.Error();
    {
        const Shapes got = SavedWhen([&](const Shapes& s) { return Holds(s, { turned }, 1e-9); });
        ASSERT_TRUE(Holds(got, { turned }, 1e-9)) << "the area did not turn 30 degrees about the click" << ": read" << Describe(got)
            << ", want" << Describe(std::vector<Vertices>{ turned });
    }
    ASSERT_NO_FATAL_FAILURE(UndoSteps(1, { { area } }, "the rotation"));
    ASSERT_NO_FATAL_FAILURE(SelectArea());

    // Scale: 2, 2, 1 typed and a click double the area about the click.
    ASSERT_TRUE(Transform(kScaleRow, "transform-menu-scale.png"));
    const Box factors = LastField("scale");
    ASSERT_GT(factors.width, 0);
    ASSERT_NO_FATAL_FAILURE(TypeInto(factors, "2, 2, 1"));
    const double bx = left + 6 * g, by = bottom + 2 * g;
    ASSERT_TRUE(ClickAt(bx, by) && Away()) << input.Error();
    const Vertices doubled = Mapped(area, [&](double x, double y) {
        return std::array<double, 2>{ bx + 2 * (x - bx), by + 2 * (y - by) };
    });
    EXPECT_TRUE(input.KeepScreenshot(main, "transform-scaled.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && NoCommandPrompts()) << input.Error();
    {
        const Shapes got = SavedWhen([&](const Shapes& s) { return Holds(s, { doubled }, 1e-9); });
        ASSERT_TRUE(Holds(got, { doubled }, 1e-9)) << "the area was not doubled about the click" << ": read" << Describe(got)
            << ", want" << Describe(std::vector<Vertices>{ doubled });
    }
    ASSERT_NO_FATAL_FAILURE(UndoSteps(1, { { area } }, "the scaling"));
    ASSERT_NO_FATAL_FAILURE(SelectArea());

    // Mirror in the line through (left + 12g, bottom) and (left + 14g, bottom + 2g).
    ASSERT_TRUE(Transform(kMirrorRow, "transform-menu-mirror.png"));
    const double mx = left + 12 * g, my = bottom;
    ASSERT_TRUE(ClickAt(mx, my) && ClickAt(mx + 2 * g, my + 2 * g) && Away()) << input.Error();
    // The mirror in the diagonal through (mx, my): x and y change places there.
    const Vertices mirrored = Mapped(area, [&](double x, double y) {
        return std::array<double, 2>{ mx + (y - my), my + (x - mx) };
    });
    EXPECT_TRUE(input.KeepScreenshot(main, "transform-mirrored.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && NoCommandPrompts()) << input.Error();
    {
        const Shapes got = SavedWhen([&](const Shapes& s) { return Holds(s, { mirrored }, 1e-9); });
        ASSERT_TRUE(Holds(got, { mirrored }, 1e-9)) << "the area was not mirrored in the clicked line" << ": read" << Describe(got)
            << ", want" << Describe(std::vector<Vertices>{ mirrored });
    }
    ASSERT_NO_FATAL_FAILURE(UndoSteps(1, { { area } }, "the mirror"));
    ASSERT_NO_FATAL_FAILURE(SelectArea());

    // Translate with Ctrl held at the second point: a copy 10 feet right and
    // 2 up; after Escape, * copies the copy once more by the same.
    ASSERT_TRUE(Transform(kTranslateRow, "transform-menu-translate.png"));
    ASSERT_TRUE(ClickAt(left, bottom)) << input.Error();
    ASSERT_TRUE(input.KeyDown("Ctrl") && input.Sync(main)) << input.Error();
    const bool clicked = ClickAt(left + 10 * g, bottom + 2 * g);
    ASSERT_TRUE(input.KeyUp("Ctrl") && input.Sync(main) && clicked && Away()) << input.Error();
    const Vertices copied = Mapped(area, [&](double x, double y) { return std::array<double, 2>{ x + 10 * g, y + 2 * g }; });
    const Vertices again = Mapped(area, [&](double x, double y) { return std::array<double, 2>{ x + 20 * g, y + 4 * g }; });
    EXPECT_TRUE(input.KeepScreenshot(main, "transform-copied.png")) << input.Error();
    // The copy is the selection now; a save would clear it.
    ASSERT_TRUE(Keys({ "Escape" }) && NoCommandPrompts()) << input.Error();
    ASSERT_TRUE(Away() && MainHasTheKeys() && input.Type("*") && input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "transform-repeated.png")) << input.Error();
    {
        const Shapes got = SavedWhen([&](const Shapes& s) { return Holds(s, { area, copied, again }, 1e-9); });
        ASSERT_TRUE(Holds(got, { area, copied, again }, 1e-9))
            << "Ctrl at the second point and * did not leave a copy and a copy of it: read" << Describe(got) << ", want"
            << Describe(std::vector<Vertices>{ area, copied, again });
    }
    ASSERT_NO_FATAL_FAILURE(UndoSteps(2, { { area }, { area, copied } }, "the copy and its repeat"));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace

} // namespace transform_grip_steps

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
namespace grip_steps {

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

} // namespace grip_steps

// The stretch in the built planner, as a new user on an empty home with the
// starter catalogue, through real input only. A paver area of the starter
// concrete paver is drawn by two clicks on grid points (Draw > Pavers >
// Rectangle) and clicked, which selects it. Edit > Transform > Stretch,
// with no marquee on the drawing, starts the irregular marquee: five clicks
// round the area's two right corners and a right click close it. A from and
// a to point on the grid then move just those two corners by the vector
// between them, as the drawing saved by Ctrl+S holds it for the native
// reader (each vertex within 1e-9 of the one computed here), and one Ctrl+Z
// gives back the exact coordinates.
namespace stretch_steps {

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Pavers > Paver Rectangle, and Edit > Transform > Stretch, as
// resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kPaverRectangle{ 5, 1 };
constexpr MenuRow kTransformPopup{ 9, 4 };
constexpr MenuRow kStretch{ 7, 2 };

// The area: 12 feet by 7, its lower left corner on the first grid point in
// from the sheet's corner; the stretch moves its right side by 3 feet right
// and 2 up.
constexpr double kWidth = 144, kDepth = 84;
constexpr double kMoveX = 36, kMoveY = 24;

class VozuruzStretchMilestone : public VozuruzBarsPlanner {
protected:
    VozuruzStretchMilestone() : VozuruzBarsPlanner("vozuruz-stretch") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }

    // The saved drawing's one paver area's points, once the file holds one
    // for which done says yes; empty when none came.
    std::vector<KtGePoint3d> SavedArea(const fs::path& saved, const std::function<bool(const std::vector<KtGePoint3d>&)>& done)
    {
        std::vector<KtGePoint3d> points;
        input.WaitFor([&] {
            std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
            if (!dwg)
                return false;
            const std::vector<KtDbEntity*> all = Entities(*dwg);
            if (all.size() != 1)
                return false;
            auto* poly = dynamic_cast<KtDbPoly*>(all.front());
            KtGePoly record;
            if (!poly || !poly->GetPOLY(record) || !record.m_points)
                return false;
            points.assign(record.m_points, record.m_points + record.m_count);
            return done(points);
        }, 60000);
        return points;
    }
    // The area's corners as drawn: each of want among got (in any order and
    // from any start), within tol.
    static bool HasCorners(const std::vector<KtGePoint3d>& got, const std::vector<Point>& want, double tol)
    {
        if (got.size() != want.size())
            return false;
        for (const Point& w : want)
            if (std::none_of(got.begin(), got.end(), [&](const KtGePoint3d& p) {
                    return std::fabs(p.x - w.x) <= tol && std::fabs(p.y - w.y) <= tol;
                }))
                return false;
        return true;
    }
    // The pointer to p, then a click of the button, once the planner has
    // answered.
    bool ClickAt(Point w, int button = 1) { return Click(Screen(w), button) && Away(); }
};

TEST_F(VozuruzStretchMilestone, StretchMovesTheTwoCornersInsideTheIrregularMarqueeInOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Stretch", saved));
    double left = 0, bottom = 0;
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        left = std::ceil((paper.Min().x + kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
        bottom = std::ceil((paper.Min().y + kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
    }

    // The paver area by its two corners on grid points.
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverRectangle }, "stretch-menu-paver-rectangle.png") && MenusClosed());
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the paver's pick: " << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    const double right = left + kWidth, top = bottom + kDepth;
    ASSERT_TRUE(ClickAt({ left, bottom }) && ClickAt({ right, top })) << input.Error();
    const Pixel a = Screen({ left, bottom }), b = Screen({ right, top });
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        return ShapeInkNear(shot, (a.x + b.x) / 2, a.y) > 0 && ShapeInkNear(shot, a.x, (a.y + b.y) / 2) > 0;
    }, 20000)) << "the paver area does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-paver-drawn.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();
    const std::vector<Point> drawn = { { left, bottom }, { right, bottom }, { right, top }, { left, top } };
    const std::vector<KtGePoint3d> original
        = SavedArea(saved, [&](const std::vector<KtGePoint3d>& p) { return HasCorners(p, drawn, 1e-9); });
    ASSERT_TRUE(HasCorners(original, drawn, 1e-9)) << "the saved drawing holds no paver area on the clicked corners";

    // A click on its left side selects it.
    ASSERT_TRUE(ClickAt({ left, (bottom + top) / 2 })) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-area-selected.png")) << input.Error();

    // Edit > Transform > Stretch: no marquee yet, so the irregular marquee
    // comes first. Five clicks on grid points round the two right corners,
    // clear of the area's sides, and a right click.
    ASSERT_TRUE(PickFromMenu("Alt+E", { kTransformPopup, kStretch }, "stretch-menu-stretch.png") && MenusClosed());
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    const double g = kPlannerGrid;
    const std::vector<Point> marquee = { { right - 2 * g, bottom - g }, { right + 2 * g, bottom - g },
        { right + 2 * g, top + g }, { right - 2 * g, top + g }, { right - 3 * g, (bottom + top) / 2 } };
    for (const Point& p : marquee)
        ASSERT_TRUE(ClickAt(p)) << input.Error();
    ASSERT_TRUE(ClickAt({ right + 4 * g, top + 2 * g }, 3)) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-marquee.png")) << input.Error();

    // The from point on the lower right corner, the to point 3 feet right
    // and 2 up.
    ASSERT_TRUE(ClickAt({ right, bottom }) && ClickAt({ right + kMoveX, bottom + kMoveY })) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-stretched.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();
    const std::vector<Point> stretched = { { left, bottom }, { right + kMoveX, bottom + kMoveY },
        { right + kMoveX, top + kMoveY }, { left, top } };
    const std::vector<KtGePoint3d> moved
        = SavedArea(saved, [&](const std::vector<KtGePoint3d>& p) { return HasCorners(p, stretched, 1e-9); });
    ASSERT_TRUE(HasCorners(moved, stretched, 1e-9)) << "the stretch did not move just the two right corners";
    // The left corners stay where they were, point for point.
    for (std::size_t i = 0; i < original.size() && i < moved.size(); ++i)
        if (original[i].x == left) {
            EXPECT_EQ(moved[i].x, original[i].x) << i;
            EXPECT_EQ(moved[i].y, original[i].y) << i;
        }

    // One Ctrl+Z: the exact coordinates again.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z", "Ctrl+s" })) << input.Error();
    const std::vector<KtGePoint3d> undone = SavedArea(saved, [&](const std::vector<KtGePoint3d>& p) {
        return p.size() == original.size() && std::equal(p.begin(), p.end(), original.begin());
    });
    ASSERT_EQ(undone.size(), original.size()) << "one Ctrl+Z did not take the stretch back";
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(undone[i].x, original[i].x) << i;
        EXPECT_EQ(undone[i].y, original[i].y) << i;
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-undone.png")) << input.Error();
}

} // namespace

} // namespace stretch_steps
