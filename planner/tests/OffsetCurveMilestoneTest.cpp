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
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CSql.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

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

