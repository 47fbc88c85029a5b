// Hatches: the scan lines and their vertex rules, the built-in tables, the
// dashes of one span, and fills through the drawing context (built-in and
// table hatches, the solid fallbacks, holes) recorded and drawn into images.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "core/render/KtDC.h"
#include "core/render/KtHatchBuiltins.h"
#include "core/render/KtHatchDashes.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtHatchScanLines.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfFile.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Span {
    double y, x1, x2;
};

// The spans of the rings (each given without its closing point) over the
// lines at the given ys.
std::vector<Span> Spans(const std::vector<std::vector<KtGePoint2d>>& rings, const std::vector<double>& ys)
{
    auto* lines = new HatchScanLine[ys.size()];
    for (size_t i = 0; i < ys.size(); ++i)
        lines[i].y = ys[i];
    const int n = int(ys.size());
    for (const auto& ring : rings)
        for (size_t i = 0; i < ring.size(); ++i)
            EXPECT_EQ(AddEdgeCrossings(ring[i], ring[(i + 1) % ring.size()], lines, n), 1);
    std::vector<Span> out;
    for (int i = 0; i < n; ++i) {
        double x1, x2;
        while (lines[i].crossings && TakeHatchCrossing(lines[i].crossings, x1) && lines[i].crossings &&
               TakeHatchCrossing(lines[i].crossings, x2))
            out.push_back({lines[i].y, x1, x2});
    }
    FreeHatchScanLines(lines, n);
    EXPECT_EQ(lines, nullptr);
    return out;
}

void ExpectSpans(const std::vector<Span>& got, const std::vector<Span>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
        EXPECT_NEAR(got[i].x1, want[i].x1, 1e-12) << i;
        EXPECT_NEAR(got[i].x2, want[i].x2, 1e-12) << i;
    }
}

TEST(KtHatchScanLinesTest, VerticesAndFlatEdgesCountByTheirNeighbours)
{
    const std::vector<double> ys = {0, 2, 5, 10};
    struct Case {
        const char* what;
        std::vector<std::vector<KtGePoint2d>> rings;
        std::vector<Span> spans;
    };
    const std::vector<Case> cases = {
        // Both neighbours of the flat lower and upper edges go the same way:
        // those lines get no span.
        {"square", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, {{2, 0, 10}, {5, 0, 10}}},
        // The flat edge at y 2 comes up from below at x 10 and goes on up
        // at x 5: it counts once, at its end with the smaller x.
        {"step", {{{0, 0}, {10, 0}, {10, 2}, {5, 2}, {5, 4}, {0, 4}}}, {{2, 0, 5}}},
        // A local minimum at y 0 and a maximum at y 10 add nothing; the
        // boundary passes through the vertices at y 5.
        {"diamond", {{{5, 0}, {10, 5}, {5, 10}, {0, 5}}}, {{2, 3, 7}, {5, 0, 10}}},
        // An apex touching the line at y 10.
        {"triangle", {{{0, 0}, {10, 0}, {5, 10}}}, {{2, 0.0 + 1, 9}, {5, 2.5, 7.5}}},
        // A hole between the two spans of a line.
        {"island", {{{0, 1}, {10, 1}, {10, 9}, {0, 9}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}},
            {{2, 0, 10}, {5, 0, 3}, {5, 7, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSpans(Spans(c.rings, ys), c.spans);
    }
}

TEST(KtHatchScanLinesTest, CrossingsStaySortedWithTheNewestFirstAmongEqualX)
{
    HatchCrossing* head = nullptr;
    ASSERT_EQ(InsertHatchCrossing(3, head, 0), 1);
    ASSERT_EQ(InsertHatchCrossing(1, head, 0), 1);
    ASSERT_EQ(InsertHatchCrossing(3, head, 2), 1);
    ASSERT_EQ(InsertHatchCrossing(2, head, 1), 1);
    std::vector<std::pair<double, int>> got;
    for (HatchCrossing* c = head; c; c = c->next)
        got.emplace_back(c->x, c->kind);
    EXPECT_EQ(got, (std::vector<std::pair<double, int>>{{1, 0}, {2, 1}, {3, 2}, {3, 0}}));
    HatchScanLine* line = new HatchScanLine[1];
    line[0].crossings = head;
    FreeHatchScanLines(line, 1);
    EXPECT_EQ(line, nullptr);
    FreeHatchScanLines(line, 1);
}

TEST(KtHatchScanLinesTest, UniformLinesStartAtTheSpacingNearestZeroBelowTheExtent)
{
    struct Case {
        double spacing, ymin, ymax;
        std::vector<double> ys;
    };
    const std::vector<Case> cases = {
        {1, -3.5, 2.5, {-3, -2, -1, 0, 1, 2}},
        {0.5, 0.25, 1.75, {0, 0.5, 1, 1.5}},
        {2, -5, -1, {-4, -2, 0}},
        // A strip narrower than the spacing keeps the one line through it.
        {1, -0.5, 0.5, {0}},
        // Between two lines: the line found lies outside and lays nothing.
        {1, 0.2, 0.8, {0}},
    };
    for (const Case& c : cases) {
        KtGeInstance family;
        family.SetScaleFactors(c.spacing, 1, 1);
        KtGeExtent extent(AcGePoint3d(0, c.ymin, 0), AcGePoint3d(1, c.ymax, 0));
        HatchScanLine* lines = nullptr;
        const int n = MakeUniformScanLines(family, extent, lines);
        ASSERT_EQ(n, int(c.ys.size())) << c.ymin;
        for (int i = 0; i < n; ++i) {
            EXPECT_DOUBLE_EQ(lines[i].y, c.ys[size_t(i)]);
            EXPECT_EQ(lines[i].phase, 0);
        }
        FreeHatchScanLines(lines, n);
    }
}

TEST(KtHatchScanLinesTest, AStripNarrowerThanTheSpacingIsHatchedByItsLine)
{
    KtGeInstance family;
    family.SetScaleFactors(1, 1, 1);
    KtGeExtent extent(AcGePoint3d(0, -0.4, 0), AcGePoint3d(10, 0.4, 0));
    HatchScanLine* lines = nullptr;
    const int n = MakeUniformScanLines(family, extent, lines);
    ASSERT_EQ(n, 1);
    const std::vector<KtGePoint2d> strip = {{0, -0.4}, {10, -0.4}, {10, 0.4}, {0, 0.4}};
    for (size_t i = 0; i < strip.size(); ++i)
        ASSERT_EQ(AddEdgeCrossings(strip[i], strip[(i + 1) % 4], lines, n), 1);
    double x1, x2;
    ASSERT_TRUE(TakeHatchCrossing(lines[0].crossings, x1));
    ASSERT_TRUE(TakeHatchCrossing(lines[0].crossings, x2));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 10);
    FreeHatchScanLines(lines, n);
}

TEST(KtHatchScanLinesTest, PatternLinesAscendWhateverTheSignOfTheirSpacing)
{
    KtGeExtent extent(AcGePoint3d(0, -2.5, 0), AcGePoint3d(1, 3.5, 0));
    struct Case {
        double dy;
        std::vector<double> phases;
    };
    // Shift 0.25 a line: ahead of the line below, or behind it when the
    // spacing is negative.
    const std::vector<Case> cases = {
        {1, {-0.5, -0.25, 0, 0.25, 0.5, 0.75}},
        {-1, {0.5, 0.25, 0, -0.25, -0.5, -0.75}},
    };
    for (const Case& c : cases) {
        KtHatchLine family;
        family.setDelta(KtGePoint2d(0.25, c.dy));
        HatchScanLine* lines = nullptr;
        const int n = MakeHatchLineScanLines(&family, extent, KtGePoint2d(0, 0), lines, 1.0);
        ASSERT_EQ(n, 6);
        for (int i = 0; i < n; ++i) {
            EXPECT_DOUBLE_EQ(lines[i].y, -2 + i) << c.dy;
            EXPECT_DOUBLE_EQ(lines[i].phase, c.phases[size_t(i)]) << c.dy;
        }
        FreeHatchScanLines(lines, n);
    }
    // Scaled: spacing and shift grow with the scale.
    KtHatchLine family;
    family.setDelta(KtGePoint2d(1, 0.5));
    HatchScanLine* lines = nullptr;
    const int n = MakeHatchLineScanLines(&family, KtGeExtent(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 4, 0)),
        KtGePoint2d(0.5, 0.25), lines, 2.0);
    ASSERT_EQ(n, 5);
    EXPECT_DOUBLE_EQ(lines[4].y, 4.25);
    EXPECT_DOUBLE_EQ(lines[4].phase, 8.5);
    FreeHatchScanLines(lines, n);
}

TEST(KtHatchScanLinesTest, UnsoundSpacingsAndExtentsMakeNoLines)
{
    KtGeExtent unit(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 10, 0));
    for (double spacing : {0.0, -1.0, kNaN, kInf, 1e-300}) {
        KtGeInstance family;
        family.SetScaleFactors(spacing, 1, 1);
        HatchScanLine* lines = nullptr;
        EXPECT_EQ(MakeUniformScanLines(family, unit, lines), 0) << spacing;
        EXPECT_EQ(lines, nullptr);
    }
    for (double y : {kNaN, kInf, 1e300}) {
        KtGeInstance family;
        family.SetScaleFactors(1, 1, 1);
        HatchScanLine* lines = nullptr;
        EXPECT_EQ(MakeUniformScanLines(family, KtGeExtent(AcGePoint3d(0, -y, 0), AcGePoint3d(1, y, 0)), lines), 0);
        EXPECT_EQ(lines, nullptr);
    }
    // Lines no distance apart, or spacings and origins that are no number.
    struct Case {
        double dx, dy, ox, oy, scale;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0, 0, 1}, {0, 1, 0, 0, 0}, {kNaN, 1, 0, 0, 1}, {0, kNaN, 0, 0, 1},
             {0, kInf, 0, 0, 1}, {0, 1, kNaN, 0, 1}, {0, 1, 0, kInf, 1}, {0, 1, 0, 0, kNaN}, {0, 1e-300, 0, 0, 1}}) {
        KtHatchLine family;
        family.setDelta(KtGePoint2d(c.dx, c.dy));
        HatchScanLine* lines = nullptr;
        EXPECT_EQ(MakeHatchLineScanLines(&family, unit, KtGePoint2d(c.ox, c.oy), lines, c.scale), 0) << c.dy;
        EXPECT_EQ(lines, nullptr);
    }
}

TEST(KtHatchScanLinesTest, EdgesWithPointsThatAreNoNumbersAddNothing)
{
    HatchScanLine* lines = new HatchScanLine[3];
    for (int i = 0; i < 3; ++i)
        lines[i].y = i;
    EXPECT_EQ(AddEdgeCrossings(KtGePoint2d(0, kNaN), KtGePoint2d(1, 2), lines, 3), 1);
    EXPECT_EQ(AddEdgeCrossings(KtGePoint2d(kNaN, kNaN), KtGePoint2d(kNaN, kNaN), lines, 3), 1);
    EXPECT_EQ(AddEdgeCrossings(KtGePoint2d(0, 0), KtGePoint2d(0, 0), lines, 3), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].crossings, nullptr);
    FreeHatchScanLines(lines, 3);
}

// ---- The built-in tables ------------------------------------------------------------------

TEST(KtHatchBuiltinsTest, EachHatchOwnsItsRunOfFamilies)
{
    // angle (degrees), offset, spacing factor, line style, by hatch.
    const std::vector<std::vector<std::array<double, 4>>> hatches = {
        {{45, 0, 1, 0}},
        {{45, 1, 3, 0}, {45, 0, 3, 0}},
        {{45, 1, 2, 2}, {45, 0, 2, 0}},
        {{45, 0, 5, 0}, {45, 1, 5, 0}, {45, 2, 5, 0}, {45, 3, 5, 0}},
        {{45, 1, 2, 6}, {45, 0, 2, 0}},
        {{45, 0, 1, 6}},
        {{45, 0, 1, 0}, {135, 0, 1, 0}},
        {{135, 0, 2, 2}, {45, 0, 2, 0}},
        {{0, 0, 3, 0}, {0, 0.5, 3, 0}, {0, 1, 3, 0}, {0, 2, 3, 2}},
        {{60, 0, 1, 0}, {120, 0, 1, 0}},
        {{0, 0, 0.5, 0}, {90, 0, 2, 0}},
        {{0, 0, 1, 0}, {90, 0, 1, 0}},
        {{0, 0, 1, 0}, {60, 0, 1, 0}, {120, 0.5, 1, 0}},
        {{45, 0, 1, 2}},
        {{0, 0, 1, 5}},
    };
    EXPECT_EQ(std::vector<int>(kBuiltinHatchFirst.begin(), kBuiltinHatchFirst.end()),
        (std::vector<int>{0, 1, 3, 5, 9, 11, 12, 14, 16, 20, 22, 24, 26, 29, 30, 31}));
    for (int h = 1; h <= 15; ++h) {
        int first = -1, end = -1;
        ASSERT_TRUE(BuiltinHatchFamilies(h, first, end));
        const auto& want = hatches[size_t(h - 1)];
        ASSERT_EQ(end - first, int(want.size())) << h;
        for (size_t i = 0; i < want.size(); ++i) {
            const KtBuiltinHatchFamily& f = kBuiltinHatchFamilies[size_t(first) + i];
            EXPECT_NEAR(double(f.angle), want[i][0] * 3.141592653589793 / 180, 1e-15) << h;
            EXPECT_EQ(f.offset, want[i][1]) << h;
            EXPECT_EQ(f.spacing, want[i][2]) << h;
            EXPECT_EQ(f.lineStyle, int(want[i][3])) << h;
        }
    }
    int first = 0, end = 0;
    for (int h : {0, -5, 16, 2147483647})
        EXPECT_FALSE(BuiltinHatchFamilies(h, first, end)) << h;
}

TEST(KtHatchBuiltinsTest, TheTextRectangleArrowsAreTheirOutlines)
{
    const std::vector<std::pair<double, double>> ten = {{0, 0}, {1, 1}, {-0.25, 0.25}, {-0.5, -0.5}, {0, 1.25},
        {-0.5, 0}, {0, -1.25}, {-0.5, 0.5}, {-0.25, -0.25}, {1, -1}};
    const std::vector<std::pair<double, double>> fifteen = {{0, -1.5}, {1, 1}, {-0.25, 0.25}, {-0.5, -0.5},
        {0, 1.5}, {0.5, -0.5}, {0.25, 0.25}, {-1, 1}, {-1, -1}, {0.25, -0.25}, {0.5, 0.5}, {0, -1.5}, {-0.5, 0.5},
        {-0.25, -0.25}, {1, -1}};
    for (size_t i = 0; i < ten.size(); ++i)
        EXPECT_EQ(kTextRectArrowOutline[i], KtGePoint3d(ten[i].first, ten[i].second, 0)) << i;
    for (size_t i = 0; i < fifteen.size(); ++i)
        EXPECT_EQ(kTextRectCrossOutline[i], KtGePoint3d(fifteen[i].first, fifteen[i].second, 0)) << i;
}

// ---- Dashes of one span ---------------------------------------------------------------------

struct Pieces {
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> got;
    static int Take(void* self, const AcGeLineSeg3d& dash, void* tag)
    {
        EXPECT_EQ(tag, &kTag);
        static_cast<Pieces*>(self)->got.emplace_back(dash.startPoint(), dash.endPoint());
        return 0;
    }
    static int kTag;
};
int Pieces::kTag = 0;

// The pieces along x at y = 3 (a line 3 above the world x axis), as x pairs.
std::vector<std::pair<double, double>> Lay(const KtHatchLine& family, double phase, double x1, double x2,
    double scale = 1)
{
    Pieces pieces;
    KtGeMatrix2d toWorld;
    toWorld.setToInstance(KtGeInstance(0, 3, 1, 1, KtGeAngle(0.0)));
    LayHatchDashes(&family, AcGeVector2d(1, 0), phase, x1, x2, 0, toWorld, &Pieces::Take, &pieces, &Pieces::kTag,
        nullptr, scale, 0);
    std::vector<std::pair<double, double>> out;
    for (const auto& [a, b] : pieces.got) {
        EXPECT_NEAR(a.y, 3, 1e-12);
        EXPECT_NEAR(b.y, a.y == b.y ? 3 : 3 + 2e-6, 1e-12);
        out.emplace_back(a.x, b.x);
    }
    return out;
}

void ExpectPieces(const std::vector<std::pair<double, double>>& got,
    const std::vector<std::pair<double, double>>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
}

KtHatchLine DashDot()
{
    KtHatchLine f;
    for (double s : {0.5, -0.25, 0.0, -0.25})
        f.setSegment(f.segmentCount(), s);
    return f;
}

TEST(KtHatchDashesTest, ASpanCutsTheDashesAtItsEndsAndDotsWithin)
{
    const KtHatchLine f = DashDot();
    ASSERT_EQ(f.loopLength(), 1.0);
    // Dashes 0-0.5, dots at 0.75 (drawn as 2e-6 long), repeating every 1.
    const double d = 2e-6;
    struct Case {
        double phase, x1, x2, scale;
        std::vector<std::pair<double, double>> pieces;
    };
    const std::vector<Case> cases = {
        {0, 0.2, 2.6, 1, {{0.2, 0.5}, {0.75, 0.75 + d}, {1, 1.5}, {1.75, 1.75 + d}, {2, 2.5}}},
        // A dash past the span's end is cut there; a reversed span is the same.
        {0, 2.3, 0.3, 1, {{0.3, 0.5}, {0.75, 0.75 + d}, {1, 1.5}, {1.75, 1.75 + d}, {2, 2.3}}},
        // The repeats start at the phase, also when the span starts before it.
        {0.1, 0, 1.2, 1, {{0.1, 0.6}, {0.85, 0.85 + d}, {1.1, 1.2}}},
        // A span that starts in a gap.
        {0, 0.6, 1.2, 1, {{0.75, 0.75 + d}, {1, 1.2}}},
        // Twice the scale: dashes of 1 every 2.
        {0, 0, 3.4, 2, {{0, 1}, {1.5, 1.5 + d}, {2, 3}}},
        // A dot at the span's very end is drawn.
        {0, 0, 3.5, 2, {{0, 1}, {1.5, 1.5 + d}, {2, 3}, {3.5, 3.5 + d}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        ExpectPieces(Lay(f, c.phase, c.x1, c.x2, c.scale), c.pieces);
    }
    KtHatchLine solid;
    ExpectPieces(Lay(solid, 0, 4, 1), {{4, 1}});
    EXPECT_TRUE(Lay(solid, 0, 1, 1 + 1e-7).empty());
}

TEST(KtHatchDashesTest, RepeatsTooShortOrNoNumberLayTheSpanAsOneLine)
{
    for (double scale : {1e-300, 0.0, kNaN, kInf}) {
        const auto start = std::chrono::steady_clock::now();
        ExpectPieces(Lay(DashDot(), 0, 0, 10, scale), {{0, 10}});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << scale;
    }
    // A record keeps its loop as stored: one of 1e-300 under dashes of 0.5.
    KtHatchLine tiny = DashDot();
    std::vector<uint8_t> bytes;
    {
        PfMemFile file;
        KtSaveContext save(nullptr, &file, 0);
        tiny.Save_CAD3D(save);
        save.Flush();
        bytes = file.GetData();
    }
    const double one = 1.0, small = 1e-300;
    auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(&one),
        reinterpret_cast<const uint8_t*>(&one) + 8);
    ASSERT_NE(at, bytes.end());
    std::copy(reinterpret_cast<const uint8_t*>(&small), reinterpret_cast<const uint8_t*>(&small) + 8, at);
    {
        PfMemFile file(bytes);
        KtLoad load(nullptr, &file, 0);
        tiny.Load_CAD3D(load);
    }
    ASSERT_EQ(tiny.loopLength(), 1e-300);
    const auto start = std::chrono::steady_clock::now();
    ExpectPieces(Lay(tiny, 0, 0, 10), {{0, 10}});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Spans whose ends are no numbers lay nothing.
    EXPECT_TRUE(Lay(DashDot(), 0, kNaN, 1).empty());
    EXPECT_TRUE(Lay(DashDot(), 0, 0, kInf).empty());
}

// ---- Fills through the drawing context -----------------------------------------------------------

// Rings (each without its closing point) as one polyline with loops.
struct Outline {
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    KtGePoly poly;
    explicit Outline(const std::vector<std::vector<KtGePoint2d>>& rings)
    {
        for (const auto& ring : rings)
            for (size_t i = 0; i < ring.size(); ++i) {
                points.emplace_back(ring[i].x, ring[i].y, 0);
                vertices.emplace_back(i == 0 && !points.empty() && points.size() > 1 ? KtGeVertex::kLoopHeader : 0u);
            }
        poly.m_flags = KtGePoly::kClosed | (rings.size() > 1 ? KtGePoly::kHasVertexData : 0);
        poly.m_count = uint32_t(points.size());
        poly.m_points = points.data();
        poly.m_vertices = rings.size() > 1 ? vertices.data() : nullptr;
    }
};

struct Segment {
    KtGePoint3d a, b;
};

// The MoveTo-LineTo pairs the context handed the renderer.
std::vector<Segment> Segments(const KtRecordingRenderer& rec)
{
    std::vector<Segment> out;
    const KtGePoint3d* from = nullptr;
    for (const auto& c : rec.calls) {
        if (c.name == "MoveTo")
            from = &c.points[0];
        else if (c.name == "LineTo" && from)
            out.push_back({*from, c.points[0]});
    }
    return out;
}

// A plan of 40 × 40 world units on 400 × 400 pixels: 10 pixels a unit.
class KtHatchFillTest : public ::testing::Test {
protected:
    KtHatchFillTest() : plan(400, 400, KtGeBox2d(-20, -20, 20, 20))
    {
        pen = plan.drawing.AddPen(1, 1);
        EXPECT_TRUE(plan.Attach());
        rec = plan.Record();
        plan.dc->SetPen(pen, 0, 0);
    }
    std::vector<Segment> Fill(const Outline& o, int hatch)
    {
        rec->calls.clear();
        plan.dc->SetPattern(2, hatch);
        EXPECT_EQ(plan.dc->DrawPattern(o.poly, 0, 0), 0);
        return Segments(*rec);
    }
    size_t Solids() const { return rec->Named("DrawPatternSolid").size(); }

    KtFakeDCApp app;
    KtPlanFixture plan;
    int32_t pen = 0;
    KtRecordingRenderer* rec = nullptr;
};

const Outline kSquare({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
const Outline kIsland({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}});

// Horizontal and vertical segments, each as (fixed coordinate, from, to).
void Split(const std::vector<Segment>& segs, std::vector<std::array<double, 3>>& across,
    std::vector<std::array<double, 3>>& up)
{
    for (const Segment& s : segs) {
        if (std::fabs(s.a.y - s.b.y) < 1e-9)
            across.push_back({s.a.y, std::min(s.a.x, s.b.x), std::max(s.a.x, s.b.x)});
        else if (std::fabs(s.a.x - s.b.x) < 1e-9)
            up.push_back({s.a.x, std::min(s.a.y, s.b.y), std::max(s.a.y, s.b.y)});
        else
            ADD_FAILURE() << "slanted " << s.a.x << "," << s.a.y << " " << s.b.x << "," << s.b.y;
    }
    std::sort(across.begin(), across.end());
    std::sort(up.begin(), up.end());
}

TEST_F(KtHatchFillTest, SquareGridLinesRunThroughHalfTheGridSnapClippedToTheSquare)
{
    // Hatch 12 at spacing 1: lines along x and y one unit apart through
    // (min(g.x, 1) / 2, min(g.y, 1) / 2).
    struct Case {
        KtGePoint2d snap;
        double x0, y0;
    };
    for (const Case& c : std::vector<Case>{{{1, 1}, 0.5, 0.5}, {{0.25, 0.4}, 0.125, 0.2}, {{3, 0.5}, 0.5, 0.25}}) {
        plan.drawing.gridSnap = c.snap;
        std::vector<std::array<double, 3>> across, up;
        Split(Fill(kSquare, 12), across, up);
        ASSERT_EQ(across.size(), 10u);
        ASSERT_EQ(up.size(), 10u);
        for (int k = 0; k < 10; ++k) {
            EXPECT_NEAR(across[size_t(k)][0], c.y0 + k, 1e-9);
            EXPECT_NEAR(across[size_t(k)][1], 0, 1e-9);
            EXPECT_NEAR(across[size_t(k)][2], 10, 1e-9);
            EXPECT_NEAR(up[size_t(k)][0], c.x0 + k, 1e-9);
            EXPECT_NEAR(up[size_t(k)][1], 0, 1e-9);
            EXPECT_NEAR(up[size_t(k)][2], 10, 1e-9);
        }
    }
    // The families are drawn in a solid pen of the current pen's colour, and
    // the pen is put back afterwards.
    EXPECT_EQ(plan.dc->GetPen(), pen);
    EXPECT_EQ(Solids(), 0u);
}

TEST_F(KtHatchFillTest, NoLineCrossesAnIsland)
{
    std::vector<std::array<double, 3>> across, up;
    Split(Fill(kIsland, 12), across, up);
    // Lines at 0.5 + k; those from 3.5 to 6.5 pass the island in two spans.
    ASSERT_EQ(across.size(), 14u);
    ASSERT_EQ(up.size(), 14u);
    for (const auto* family : {&across, &up})
        for (const auto& s : *family) {
            const bool throughIsland = s[0] > 3 && s[0] < 7;
            if (throughIsland)
                EXPECT_TRUE((std::fabs(s[1]) < 1e-9 && std::fabs(s[2] - 3) < 1e-9) ||
                    (std::fabs(s[1] - 7) < 1e-9 && std::fabs(s[2] - 10) < 1e-9))
                    << s[0] << " " << s[1] << " " << s[2];
            else
                EXPECT_TRUE(std::fabs(s[1]) < 1e-9 && std::fabs(s[2] - 10) < 1e-9) << s[0];
        }
}

TEST_F(KtHatchFillTest, DiagonalHatchesTurnWithTheHatchRotation)
{
    // Hatch 1 (45°) turned by another 45°: vertical lines, spacing 1, through
    // (0.5, 0.5) shifted across by nothing.
    plan.dc->SetHatchRotation(KtGeAngle(3.141592653589793 / 4));
    std::vector<std::array<double, 3>> across, up;
    Split(Fill(kSquare, 1), across, up);
    EXPECT_TRUE(across.empty());
    ASSERT_EQ(up.size(), 10u);
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(up[size_t(k)][0], 0.5 + k, 1e-9);
}

TEST_F(KtHatchFillTest, BuiltInFamiliesLieTheirOffsetAboveTheFirstAndTheirSpacingApart)
{
    // Hatch 9 ("Clay"): four families along x, 3 apart, offset by 0, 0.5, 1
    // and 2 above the line through (0.5, 0.5); the last one dashed (style 2).
    // The line at y 10 lies on the square's top edge and shows nothing.
    struct Line {
        double y;
        int32_t style;
    };
    const std::vector<Line> want = {{0.5, 0}, {1, 0}, {1.5, 0}, {2.5, 2}, {3.5, 0}, {4, 0}, {4.5, 0}, {5.5, 2},
        {6.5, 0}, {7, 0}, {7.5, 0}, {8.5, 2}, {9.5, 0}};
    rec->calls.clear();
    plan.dc->SetPattern(2, 9);
    EXPECT_EQ(plan.dc->DrawPattern(kSquare.poly, 0, 0), 0);
    std::vector<Line> got;
    int32_t style = -1;
    const KtGePoint3d* from = nullptr;
    for (const auto& c : rec->calls) {
        if (c.name == "CreatePen")
            style = c.pen.lineStyle;
        else if (c.name == "MoveTo")
            from = &c.points[0];
        else if (c.name == "LineTo" && from) {
            EXPECT_NEAR(from->y, c.points[0].y, 1e-9);
            EXPECT_NEAR(std::min(from->x, c.points[0].x), 0, 1e-9);
            EXPECT_NEAR(std::max(from->x, c.points[0].x), 10, 1e-9);
            got.push_back({from->y, style});
        }
    }
    std::sort(got.begin(), got.end(), [](const Line& a, const Line& b) { return a.y < b.y; });
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
        EXPECT_EQ(got[i].style, want[i].style) << got[i].y;
    }
    EXPECT_EQ(plan.dc->GetPen(), pen);
}

TEST_F(KtHatchFillTest, ATablePatternsOriginScalesAndTurnsWithTheHatch)
{
    // One family along x a unit apart through (0, 0.25).
    auto pattern = std::make_shared<KtHatchPattern>();
    pattern->setName("Lifted");
    auto* line = new KtHatchLine;
    line->setOrigin(KtGePoint2d(0, 0.25));
    line->setDelta(KtGePoint2d(0, 1));
    pattern->AddHatchLine(line);
    plan.drawing.hatchRows[18] = pattern;
    struct Case {
        double scale, degrees;
        bool vertical;
        std::vector<double> at;
    };
    const std::vector<Case> cases = {
        {1, 0, false, {0.25, 1.25, 2.25, 3.25, 4.25, 5.25, 6.25, 7.25, 8.25, 9.25}},
        // Twice the scale: the origin at 0.5 and lines 2 apart.
        {2, 0, false, {0.5, 2.5, 4.5, 6.5, 8.5}},
        // A quarter turn takes the origin to (-0.25, 0) and the lines upright.
        {1, 90, true, {0.75, 1.75, 2.75, 3.75, 4.75, 5.75, 6.75, 7.75, 8.75, 9.75}},
        {1, -90, true, {0.25, 1.25, 2.25, 3.25, 4.25, 5.25, 6.25, 7.25, 8.25, 9.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        plan.dc->SetHatchScale(c.scale);
        plan.dc->SetHatchRotation(KtGeAngle(c.degrees * 3.141592653589793 / 180));
        std::vector<std::array<double, 3>> across, up;
        Split(Fill(kSquare, 18), across, up);
        const auto& lines = c.vertical ? up : across;
        EXPECT_TRUE((c.vertical ? across : up).empty());
        ASSERT_EQ(lines.size(), c.at.size());
        for (size_t i = 0; i < c.at.size(); ++i) {
            EXPECT_NEAR(lines[i][0], c.at[i], 1e-9) << i;
            EXPECT_NEAR(lines[i][1], 0, 1e-9) << i;
            EXPECT_NEAR(lines[i][2], 10, 1e-9) << i;
        }
    }
}

TEST_F(KtHatchFillTest, ATablePatternLaysItsFamiliesFromTheirOrigin)
{
    // One family along x every unit through (0, 0): the square's bottom and
    // top edges lie on lines whose neighbours leave on one side, so only the
    // nine lines between show.
    auto cross = std::make_shared<KtHatchPattern>();
    cross->setName("CrossHatch");
    auto* line = new KtHatchLine;
    line->setDelta(KtGePoint2d(0, 1));
    cross->AddHatchLine(line);
    plan.drawing.hatchRows[16] = cross;
    std::vector<std::array<double, 3>> across, up;
    Split(Fill(kIsland, 16), across, up);
    EXPECT_TRUE(up.empty());
    std::vector<std::array<double, 3>> want;
    for (int y = 1; y <= 9; ++y) {
        if (y > 3 && y < 7) {
            want.push_back({double(y), 0, 3});
            want.push_back({double(y), 7, 10});
        } else if (y == 3 || y == 7) {
            // On the island's flat edges: the line passes the island's corners
            // and its edge counts as no crossing.
            want.push_back({double(y), 0, 10});
        } else {
            want.push_back({double(y), 0, 10});
        }
    }
    ASSERT_EQ(across.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(across[i][size_t(j)], want[i][size_t(j)], 1e-9) << i;
    EXPECT_EQ(plan.dc->GetPen(), pen);
}

TEST_F(KtHatchFillTest, ATablePatternsDashesFollowTheFamilysPhaseFromLineToLine)
{
    // Dashes 1 and gaps 1, each line's dashes starting 0.5 further along.
    auto pattern = std::make_shared<KtHatchPattern>();
    pattern->setName("Brick");
    auto* line = new KtHatchLine;
    line->setSegment(0, 1);
    line->setSegment(1, -1);
    line->setDelta(KtGePoint2d(0.5, 2));
    pattern->AddHatchLine(line);
    plan.drawing.hatchRows[18] = pattern;
    const Outline strip({{{0.2, 1}, {5, 1}, {5, 5}, {0.2, 5}}});
    std::vector<std::array<double, 3>> across, up;
    Split(Fill(strip, 18), across, up);
    // y 2: phase 0.5 -> dashes 0.5-1.5, 2.5-3.5, 4.5-5 (cut); y 4: phase 1
    // -> the dash from -1 ends before the span, then 1-2, 3-4.
    const std::vector<std::array<double, 3>> want = {
        {2, 0.5, 1.5}, {2, 2.5, 3.5}, {2, 4.5, 5}, {4, 1, 2}, {4, 3, 4}};
    ASSERT_EQ(across.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(across[i][size_t(j)], want[i][size_t(j)], 1e-9) << i;
}

TEST_F(KtHatchFillTest, HatchesTooDenseToSeeFillSolidInThePenColourOnEveryTarget)
{
    // 10 pixels a unit: a spacing of 0.1 is one pixel.
    auto fine = std::make_shared<KtHatchPattern>();
    fine->setName("Fine");
    auto* line = new KtHatchLine;
    line->setDelta(KtGePoint2d(0, 0.1));
    fine->AddHatchLine(line);
    plan.drawing.hatchRows[18] = fine;
    line->setDelta(KtGePoint2d(0, 0.09));
    plan.drawing.hatchSpacing = 0.09;
    for (int printing : {0, 1}) {
        SCOPED_TRACE(printing);
        if (printing) {
            plan.dc->Detach(0);
            ASSERT_TRUE(plan.Attach(nullptr, 1));
            rec = plan.Record();
            plan.dc->SetPen(pen, 0, 0);
        }
        for (int hatch : {12, 18}) {
            EXPECT_TRUE(Fill(kSquare, hatch).empty()) << hatch;
            ASSERT_EQ(Solids(), 1u) << hatch;
            // The brush is the pen's colour (row 1 of the fake colours).
            EXPECT_EQ(rec->Named("CreatePatternBrush").back().colour, 0x0000FFu);
            // The pattern is put back as it was.
            EXPECT_EQ(plan.dc->GetPattern(), 2);
            EXPECT_EQ(plan.dc->GetPatternColor(), hatch);
        }
    }
    // A little more than a pixel apart: lines.
    plan.drawing.hatchSpacing = 0.12;
    line->setDelta(KtGePoint2d(0, 0.12));
    EXPECT_FALSE(Fill(kSquare, 12).empty());
    EXPECT_FALSE(Fill(kSquare, 18).empty());
    EXPECT_EQ(Solids(), 0u);
}

TEST_F(KtHatchFillTest, AFamilyOfNoSpacingDrawsNothingAndLeavesTheOthers)
{
    auto pattern = std::make_shared<KtHatchPattern>();
    pattern->setName("Flat");
    auto* flat = new KtHatchLine;
    flat->setDelta(KtGePoint2d(1, 0));
    pattern->AddHatchLine(flat);
    auto* cross = new KtHatchLine;
    cross->setDelta(KtGePoint2d(0, 1));
    cross->setAngle(KtGeAngle(3.141592653589793 / 2));
    pattern->AddHatchLine(cross);
    plan.drawing.hatchRows[18] = pattern;
    for (int printing : {0, 1}) {
        if (printing) {
            plan.dc->Detach(0);
            ASSERT_TRUE(plan.Attach(nullptr, 1));
            rec = plan.Record();
            plan.dc->SetPen(pen, 0, 0);
        }
        std::vector<std::array<double, 3>> across, up;
        Split(Fill(kSquare, 18), across, up);
        EXPECT_TRUE(across.empty());
        EXPECT_EQ(up.size(), 9u);
        EXPECT_EQ(Solids(), 0u);
    }
    // A pattern of that family alone draws nothing at all.
    auto alone = std::make_shared<KtHatchPattern>();
    alone->setName("Alone");
    auto* only = new KtHatchLine;
    only->setDelta(KtGePoint2d(1, 0));
    alone->AddHatchLine(only);
    plan.drawing.hatchRows[19] = alone;
    EXPECT_TRUE(Fill(kSquare, 19).empty());
    EXPECT_EQ(Solids(), 0u);
}

TEST_F(KtHatchFillTest, IndexesPastTheBuiltInHatchesFillSolidAndThoseBelowOneDrawNothing)
{
    struct Case {
        int hatch;
        size_t solids;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {-5, 0}, {16, 1}, {17, 1}, {2147483647, 1}}) {
        EXPECT_TRUE(Fill(kSquare, c.hatch).empty()) << c.hatch;
        EXPECT_EQ(Solids(), c.solids) << c.hatch;
    }
    // A row of the table that owns no pattern draws the built-in hatch.
    plan.drawing.hatchRows[12] = nullptr;
    EXPECT_EQ(Fill(kSquare, 12).size(), 20u);
}

TEST_F(KtHatchFillTest, SolidAndGradientFillsAnswerTheRenderer)
{
    plan.dc->SetPattern(1, 3);
    EXPECT_EQ(plan.dc->DrawPattern(kSquare.poly, 0x401, 0), 7);
    EXPECT_EQ(rec->Named("DrawPatternSolid").back().arg, 0x401);
    EXPECT_EQ(rec->Named("CreatePatternBrush").back().colour, 0x00FF00u);
    plan.dc->SetPattern(6, 3);
    EXPECT_EQ(plan.dc->DrawPattern(kSquare.poly, 0, 0), 8);
    plan.dc->SetPattern(4, 3);
    rec->calls.clear();
    EXPECT_EQ(plan.dc->DrawPattern(kSquare.poly, 0, 0), 0);
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(KtHatchFillTest, TablePatternsFillSolidIn3DAndStopWhileTheSpaceBarIsHeld)
{
    auto cross = std::make_shared<KtHatchPattern>();
    cross->setName("CrossHatch");
    auto* line = new KtHatchLine;
    line->setDelta(KtGePoint2d(0, 1));
    cross->AddHatchLine(line);
    plan.drawing.hatchRows[16] = cross;
    app.space = true;
    EXPECT_TRUE(Fill(kSquare, 16).empty());
    EXPECT_EQ(Solids(), 0u);
    app.space = false;
    app.in3d = true;
    EXPECT_TRUE(Fill(kSquare, 16).empty());
    EXPECT_EQ(Solids(), 1u);
}

TEST_F(KtHatchFillTest, AFamilyCountPastTheFamiliesEndsWhereTheyDo)
{
    auto pattern = std::make_shared<KtHatchPattern>();
    pattern->setName("Short");
    auto* line = new KtHatchLine;
    line->setDelta(KtGePoint2d(0, 1));
    pattern->AddHatchLine(line);
    pattern->setHatchLineCount(5);
    plan.drawing.hatchRows[18] = pattern;
    EXPECT_EQ(Fill(kSquare, 18).size(), 9u);
    EXPECT_THROW(pattern->hatchLinePtr(1), std::invalid_argument);
}

TEST_F(KtHatchFillTest, UnsoundOutlinesScalesAndFamiliesEndWithoutHarm)
{
    const std::vector<std::vector<std::vector<KtGePoint2d>>> outlines = {
        {{{0, 0}, {kNaN, 0}, {10, 10}}},
        {{{0, 0}, {1e300, 0}, {1e300, 1e300}, {-1e300, 5}}},
        {{{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}}},
        {{}},
        {{{1, 1}}},
        {{{1, 1}, {2, 2}}},
        {{{1, 1}, {5, 1}, {5, 5}}, {{2, 2}}},
    };
    auto dashed = std::make_shared<KtHatchPattern>();
    dashed->setName("Dashed");
    for (double dy : {kNaN, kInf, 1e-300, -0.5}) {
        auto* line = new KtHatchLine;
        line->setSegment(0, 1e-300);
        line->setSegment(1, -1e-300);
        line->setDelta(KtGePoint2d(kNaN, dy));
        line->setOrigin(KtGePoint2d(dy, -dy));
        line->setAngle(KtGeAngle(dy));
        dashed->AddHatchLine(line);
    }
    plan.drawing.hatchRows[18] = dashed;
    const auto start = std::chrono::steady_clock::now();
    for (double scale : {1.0, 0.0, kNaN, 1e300, -1.0}) {
        plan.dc->SetHatchScale(scale);
        for (double rotation : {0.0, kNaN, 1e300})
            for (const auto& rings : outlines)
                for (int hatch : {1, 12, 13, 18, 2147483647}) {
                    const Outline o(rings);
                    plan.dc->SetHatchRotation(KtGeAngle(rotation));
                    for (const Segment& s : Fill(o, hatch)) {
                        EXPECT_TRUE(std::isfinite(s.a.x) && std::isfinite(s.a.y)) << hatch;
                        EXPECT_TRUE(std::isfinite(s.b.x) && std::isfinite(s.b.y)) << hatch;
                    }
                }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// ---- Into an image -----------------------------------------------------------------------------

// The milestone's drawing: a circle in hatch 12 and a square with an island
// in a one-family cross hatch, on a white image, 10 pixels a unit.
class KtHatchImageTest : public ::testing::Test {
protected:
    KtHatchImageTest() : plan(400, 400, KtGeBox2d(0, 0, 40, 40))
    {
        plan.drawing.hatchSpacing = 1;
        plan.drawing.gridSnap = KtGePoint2d(1, 1);
        auto cross = std::make_shared<KtHatchPattern>();
        cross->setName("CrossHatch");
        auto* line = new KtHatchLine;
        line->setDelta(KtGePoint2d(0, 1));
        cross->AddHatchLine(line);
        plan.drawing.hatchRows[16] = cross;
        plan.drawing.hatchRows[12] = nullptr;
        pen = plan.drawing.AddPen(0, 1);
        EXPECT_TRUE(plan.Attach());
        plan.image->FillRect(PfRect{0, 0, 400, 400}, 0xFFFFFF);
        plan.dc->SetPen(pen, 0, 0);
    }
    bool Ink(int x, int y) const { return (plan.image->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF; }
    // The device row of world y and column of world x.
    int Row(double y) const
    {
        CPoint d;
        EXPECT_TRUE(plan.dc->MapXYZ_WCtoDC(KtGePoint3d(0, y, 0), d));
        return d.y;
    }
    int Column(double x) const
    {
        CPoint d;
        EXPECT_TRUE(plan.dc->MapXYZ_WCtoDC(KtGePoint3d(x, 0, 0), d));
        return d.x;
    }

    KtFakeDCApp app;
    KtPlanFixture plan;
    int32_t pen = 0;
};

TEST_F(KtHatchImageTest, TheSquareWithAnIslandShowsItsRowsAndNothingInTheIsland)
{
    // Square 20..30 with island 23..27: cross hatch lines at every whole y.
    const Outline square({{{20, 20}, {30, 20}, {30, 30}, {20, 30}}, {{23, 23}, {27, 23}, {27, 27}, {23, 27}}});
    plan.dc->SetPattern(2, 16);
    plan.dc->DrawPattern(square.poly, 0, 0);
    plan.image->Finish();
    for (int y = 21; y <= 29; ++y) {
        const int row = Row(y);
        EXPECT_TRUE(Ink(Column(21.5), row)) << y;
        EXPECT_TRUE(Ink(Column(28.5), row)) << y;
        if (y >= 24 && y <= 26)
            EXPECT_FALSE(Ink(Column(25), row)) << y;
        else
            EXPECT_TRUE(Ink(Column(25), row)) << y;
        // Between the rows nothing.
        EXPECT_FALSE(Ink(Column(21.5), Row(y + 0.5))) << y;
    }
    // Inside the island, off the lines and on them, no ink.
    for (int px = Column(23.3); px <= Column(26.7); ++px)
        for (int py = Row(26.7); py <= Row(23.3); ++py)
            EXPECT_FALSE(Ink(px, py)) << px << "," << py;
}

TEST_F(KtHatchImageTest, TheCircleInHatch12ShowsItsGridInsideOnly)
{
    // A circle of radius 5 about (10, 10), filled by the circle primitive
    // and outlined; lines at 0.5 + k each way.
    plan.dc->SetPattern(2, 12);
    plan.dc->DrawCircle(KtGePoint3d(10, 10, 0), 5.0, 0);
    plan.image->Finish();
    for (double y = 6.5; y <= 13.5; y += 1) {
        EXPECT_TRUE(Ink(Column(10.2), Row(y))) << y;
        EXPECT_TRUE(Ink(Column(y), Row(10.2))) << y;
    }
    // Off the lines inside, and outside the circle, nothing.
    EXPECT_FALSE(Ink(Column(10), Row(10)));
    EXPECT_FALSE(Ink(Column(10.5), Row(16)));
    EXPECT_FALSE(Ink(Column(16), Row(10.5)));
    EXPECT_FALSE(Ink(Column(14.5), Row(14.5)));
}

} // namespace
