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
