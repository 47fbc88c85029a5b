// The face lists of spline and fitted-curve polylines: their sampled points
// against the B-spline's basis sums worked out here, the fitted curve
// through its vertices, the band of a wide curve, the sample counts of the
// detail levels, and curves whose points cannot all be sampled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "core/polys/tests/KtPolyRecordingDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

struct CurveData {
    std::vector<KtGePoint3d> points;
    KtGePoly poly;
    CurveData(std::vector<KtGePoint3d> pts, std::uint32_t flags, double width = 0.0) : points(std::move(pts))
    {
        poly.m_flags = flags;
        poly.m_count = static_cast<std::uint32_t>(points.size());
        poly.m_points = points.data();
        poly.m_width = width;
    }
};

// A drawing whose spline curves take their own number of points.
class SplineDrawing : public KtFakeDrawing {
public:
    explicit SplineDrawing(int segments) : m_segments(segments) {}
    int SplineSegments() const override { return m_segments; }

private:
    int m_segments;
};

// The uniform cubic B-spline of four control points at t, with the exact
// basis: (1-t)^3, 3t^3 - 6t^2 + 4, -3t^3 + 3t^2 + 3t + 1 and t^3, over 6.
KtGePoint3d Basis(const KtGePoint3d& c0, const KtGePoint3d& c1, const KtGePoint3d& c2, const KtGePoint3d& c3,
                  double t)
{
    const double u = 1 - t;
    const double b0 = u * u * u / 6, b1 = (3 * t * t * t - 6 * t * t + 4) / 6;
    const double b2 = (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, b3 = t * t * t / 6;
    return KtGePoint3d(b0 * c0.x + b1 * c1.x + b2 * c2.x + b3 * c3.x, b0 * c0.y + b1 * c1.y + b2 * c2.y + b3 * c3.y,
                       b0 * c0.z + b1 * c1.z + b2 * c2.z + b3 * c3.z);
}

double Distance(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

double DistanceToSegment(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The run points of a thin curve's list.
std::vector<KtGePoint3d> RunOf(const KtGeFacelist2d& list)
{
    if (!list.IsSimple() || list.RunCounts().size() != 1)
        return {};
    return std::vector<KtGePoint3d>(list.Points().begin(), list.Points().begin() + list.RunCounts()[0]);
}

class KtGeFacelist2dCurve : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        // Without an active view unless a test gives one.
        host.activeView = nullptr;
    }
};

// A closed spline of a square's corners: every sample lies on the closed
// form of its span. The spans end at the knots (c(i) + 4 c(i+1) + c(i+2))/6,
// which split the samples; within a span of m samples the j-th is at j/m.
TEST_F(KtGeFacelist2dCurve, ClosedSplineOfASquareLiesOnItsBasisSums)
{
    for (double z : {0.0, 5.0}) {
        SCOPED_TRACE(z);
        const std::vector<KtGePoint3d> c = {{0, 0, z}, {4, 0, z}, {4, 4, z}, {0, 4, z}};
        CurveData d(c, KtGePoly::kSpline | KtGePoly::kClosed);
        KtGeFacelist2d list;
        ASSERT_TRUE(list.Build(d.poly, nullptr, 2));
        ASSERT_TRUE(list.IsSimple());
        EXPECT_EQ(list.Count(), 1u);
        EXPECT_TRUE(list.RunSegments().empty()) << "a curve's run has no segment indices";
        const std::vector<KtGePoint3d> run = RunOf(list);
        ASSERT_GE(run.size(), 9u);
        // The closed run ends on its first point again.
        EXPECT_EQ(run.back(), run.front());
        const std::vector<KtGePoint3d> samples(run.begin(), run.end() - 1);
        auto at = [&](int i) { return c[static_cast<std::size_t>((i % 4 + 4) % 4)]; };
        std::size_t k = 0;
        for (int span = 0; span < 4; ++span) {
            const KtGePoint3d knot = Basis(at(span - 1), at(span), at(span + 1), at(span + 2), 1.0);
            std::size_t end = k;
            while (end < samples.size() && Distance(samples[end], knot) > 1e-6)
                ++end;
            ASSERT_LT(end, samples.size()) << "span " << span << " ends on its knot";
            const std::size_t m = end - k + 1;
            for (std::size_t j = 1; j <= m; ++j) {
                const KtGePoint3d expected =
                    Basis(at(span - 1), at(span), at(span + 1), at(span + 2), double(j) / double(m));
                EXPECT_LT(Distance(samples[k + j - 1], expected), 1e-6) << "span " << span << " sample " << j;
            }
            k = end + 1;
        }
        EXPECT_EQ(k, samples.size()) << "every sample belongs to a span";
    }
}

// An open spline of n points has factor points a span after its first:
// 8, 4 and 2 without a drawing for levels 2, 1 and 0, the drawing's own
// number halved and quartered likewise.
TEST_F(KtGeFacelist2dCurve, TheDetailLevelsDivideTheSplinePoints)
{
    const std::vector<KtGePoint3d> c = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 0, 0}};
    CurveData d(c, KtGePoly::kSpline);
    SplineDrawing twelve(12);
    struct Case {
        const KtDbDrawing* drawing;
        unsigned level;
        std::size_t points;
    } cases[] = {{nullptr, 2, 1 + 8 * 4},  {nullptr, 1, 1 + 4 * 4},  {nullptr, 0, 1 + 2 * 4},
                 {&twelve, 2, 1 + 12 * 4}, {&twelve, 1, 1 + 6 * 4}, {&twelve, 0, 1 + 3 * 4},
                 {nullptr, 5, 1 + 8 * 4}};
    for (const Case& t : cases) {
        SCOPED_TRACE(std::to_string(t.level) + (t.drawing ? " of the drawing" : ""));
        KtGeFacelist2d list;
        ASSERT_TRUE(list.Build(d.poly, t.drawing, t.level));
        EXPECT_EQ(list.Level(), t.level);
        const std::vector<KtGePoint3d> run = RunOf(list);
        ASSERT_EQ(run.size(), t.points);
        // An open spline starts and ends on its end points.
        EXPECT_EQ(run.front(), c.front());
        EXPECT_LT(Distance(run.back(), c.back()), 1e-6);
    }
}

// A fitted curve passes through every one of its vertices, in order, and
// is finer than its polygon.
TEST_F(KtGeFacelist2dCurve, AFittedCurvePassesThroughEveryVertex)
{
    const std::vector<KtGePoint3d> c = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}, {25, 0, 0}};
    for (std::uint32_t closed : {0u, KtGePoly::kClosed}) {
        SCOPED_TRACE(closed);
        CurveData d(c, KtGePoly::kFittedCurve | closed);
        KtGeFacelist2d list;
        ASSERT_TRUE(list.Build(d.poly, nullptr, 2));
        const std::vector<KtGePoint3d> run = RunOf(list);
        ASSERT_GT(run.size(), c.size() + 2);
        // In order; a closed curve's walk starts after its first vertex
        // and comes back to it last.
        std::size_t from = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            const KtGePoint3d& v = c[closed ? (i + 1) % c.size() : i];
            auto hit = std::find_if(run.begin() + static_cast<std::ptrdiff_t>(from), run.end(),
                                    [&](const KtGePoint3d& p) { return Distance(p, v) < 1e-9; });
            ASSERT_NE(hit, run.end()) << v.x << " " << v.y;
            from = static_cast<std::size_t>(hit - run.begin());
        }
        if (!closed)
            EXPECT_EQ(run.front(), c.front());
        else
            EXPECT_EQ(run.back(), run.front());
    }
}

// The pick radius of the active view sets how fine a fitted curve is cut:
// a tenth of it, four times for level 0, 64 times in a 3D view; 1.0
// without a view. A zigzag of 0.9 steps gives points of its own only while
// that is finer than 0.9, and then bends enough to be halved.
TEST_F(KtGeFacelist2dCurve, TheActiveViewsPickSetsTheFittedTolerance)
{
    KtGeBox2d box(0, 0, 100, 100);
    ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
    KtIni::SetIndex(kPickRadius, 3);
    const std::vector<KtGePoint3d> c = {{0, 0, 0}, {0.9, 0, 0}, {0.9, 0.9, 0}, {1.8, 0.9, 0}, {1.8, 1.8, 0}};
    CurveData d(c, KtGePoly::kFittedCurve);
    auto points = [&](unsigned level) {
        KtGeFacelist2d list;
        EXPECT_TRUE(list.Build(d.poly, nullptr, level));
        return RunOf(list);
    };
    EXPECT_EQ(points(2), c) << "1.0 without a view: the curve's own points";
    host.activeView = view.get();
    ASSERT_DOUBLE_EQ(view->GetPick(), 3.0);
    // 0.3 and 0.6: every piece hands over its points, halved.
    EXPECT_GT(points(2).size(), c.size());
    EXPECT_GT(points(1).size(), c.size());
    EXPECT_GE(points(2).size(), points(1).size());
    EXPECT_EQ(points(0), c) << "1.2 at level 0: no piece is long enough";
    view->SetFlags(view->Flags() | KtView::k3D);
    EXPECT_EQ(points(2), c) << "64 x 0.3 in a 3D view";
}

// Drawn at a new zoom, a fitted curve is cut again at the active view's
// pick size as it is then: coarser than its pieces, it runs through its
// own points.
TEST_F(KtGeFacelist2dCurve, AFittedCurveIsCutAgainAtANewZoom)
{
    KtGeBox2d box(0, 0, 100, 100);
    ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
    KtIni::SetIndex(kPickRadius, 3);
    host.activeView = view.get();
    CurveData d({{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {18, 9, 0}, {18, 18, 0}}, KtGePoly::kFittedCurve);
    KtDbPoly curve;
    ASSERT_EQ(curve.SetPOLY(d.poly), KT_STATUS_OK);
    auto strip = [&](double pixel) {
        KtPolyRecordingDC dc(pixel);
        curve.Render(&dc, 0);
        const std::vector<std::string> strips = dc.Of("strip");
        return strips.size() == 1 ? std::count(strips[0].begin(), strips[0].end(), ' ') : 0;
    };
    EXPECT_GT(strip(1.0), 5);
    EXPECT_GT(strip(1.0), 5) << "the same zoom keeps the faces";
    // A pick of 400 pixels: 40, longer than every piece.
    KtIni::SetIndex(kPickRadius, 400);
    EXPECT_EQ(strip(0.5), 5);
}

// A spline of width 2: one face a pair of samples, every corner on the
// band's edge, the band covered, the outline's caps at the two ends only,
// and the curve's points are the sampled centre line.
TEST_F(KtGeFacelist2dCurve, AWideCurvesFacesCoverItsBand)
{
    const double width = 2.0;
    // Bends no tighter than half the width: an open zigzag and a closed
    // pentagon.
    const std::vector<KtGePoint3d> zigzag = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 0, 0}};
    const std::vector<KtGePoint3d> pentagon = {{0, 0, 0}, {10, 0, 0}, {14, 8, 0}, {5, 14, 0}, {-4, 8, 0}};
    for (std::uint32_t closed : {0u, KtGePoly::kClosed}) {
        SCOPED_TRACE(closed);
        const std::vector<KtGePoint3d>& c = closed ? pentagon : zigzag;
        CurveData thin(c, KtGePoly::kSpline | closed);
        KtGeFacelist2d centre;
        ASSERT_TRUE(centre.Build(thin.poly, nullptr, 2));
        std::vector<KtGePoint3d> line = RunOf(centre);
        ASSERT_GT(line.size(), 10u);
        if (closed)
            line.pop_back();
        const std::size_t n = line.size();

        CurveData wide(c, KtGePoly::kSpline | closed, width);
        KtGeFacelist2d list;
        ASSERT_TRUE(list.Build(wide.poly, nullptr, 2));
        ASSERT_FALSE(list.IsSimple());
        const auto& faces = list.Faces();
        const auto& pts = list.Points();
        ASSERT_EQ(faces.size(), closed ? n : n - 1);
        for (std::size_t i = 0; i < faces.size(); ++i) {
            SCOPED_TRACE(i);
            const KtGeFace2d& f = faces[i];
            ASSERT_EQ(f.Shape(), KtGeFace2d::kQuad);
            std::uint16_t edges = 5;
            if (!closed && i == 0)
                edges = 13;
            if (!closed && i + 1 == faces.size())
                edges |= 2;
            EXPECT_EQ(f.Edges(), edges);
            if (i > 0) {
                EXPECT_EQ(f.startRight, faces[i - 1].endRight) << "corners are shared";
                EXPECT_EQ(f.startLeft, faces[i - 1].endLeft);
            }
            // The corners lie on the offsets of their own piece, the right
            // ones half the width to its right and the left ones to its
            // left, and near the centre line: a mitre reaches out only by
            // the small turn between two pieces.
            const KtGePoint3d& a0 = line[i];
            const KtGePoint3d& b0 = line[(i + 1) % n];
            const double l0 = std::hypot(b0.x - a0.x, b0.y - a0.y);
            auto side = [&](std::int16_t k) {
                return ((pts[k].x - a0.x) * -(b0.y - a0.y) + (pts[k].y - a0.y) * (b0.x - a0.x)) / l0;
            };
            EXPECT_NEAR(side(f.startRight), -width / 2, 1e-9);
            EXPECT_NEAR(side(f.endRight), -width / 2, 1e-9);
            EXPECT_NEAR(side(f.endLeft), width / 2, 1e-9);
            EXPECT_NEAR(side(f.startLeft), width / 2, 1e-9);
            for (std::int16_t k : {f.startRight, f.endRight, f.endLeft, f.startLeft}) {
                double nearest = std::numeric_limits<double>::max();
                for (std::size_t s = 0; s + 1 < n + (closed ? 1 : 0); ++s)
                    nearest = std::min(nearest, DistanceToSegment(pts[k], line[s], line[(s + 1) % n]));
                EXPECT_GE(nearest, width / 2 - 1e-9);
                EXPECT_LE(nearest, width / 2 * 1.01);
            }
            // Across the middle of its piece the face holds the band: the
            // points just inside either edge lie inside the quad.
            const KtGePoint3d& a = line[i];
            const KtGePoint3d& b = line[(i + 1) % n];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
            const KtGePoint3d quad[4] = {pts[f.startRight], pts[f.endRight], pts[f.endLeft], pts[f.startLeft]};
            for (double side : {-0.99, 0.0, 0.99}) {
                const double px = (a.x + b.x) / 2 + side * width / 2 * nx;
                const double py = (a.y + b.y) / 2 + side * width / 2 * ny;
                int sign = 0;
                bool inside = true;
                for (int e = 0; e < 4; ++e) {
                    const KtGePoint3d& p = quad[e];
                    const KtGePoint3d& q = quad[(e + 1) % 4];
                    const double cross = (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
                    const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
                    if (s != 0 && sign != 0 && s != sign)
                        inside = false;
                    if (s != 0)
                        sign = s;
                }
                EXPECT_TRUE(inside) << side;
            }
        }

        // The entity's curve points are the centre line.
        KtDbPoly entity;
        ASSERT_EQ(entity.SetPOLY(wide.poly), KT_STATUS_OK);
        std::uint32_t count = 0;
        const KtGePoint3d* curve = entity.GetCurvePts(0.0, count);
        ASSERT_NE(curve, nullptr);
        ASSERT_EQ(count, closed ? n + 1 : n);
        for (std::uint32_t i = 0; i < count; ++i)
            EXPECT_LT(Distance(curve[i], line[i % n]), 1e-9) << i;
    }
}

// A curve the walk samples more coarsely than its own points is drawn
// through its own points.
TEST_F(KtGeFacelist2dCurve, TooFewSamplesGiveTheCurvesOwnPoints)
{
    const std::vector<KtGePoint3d> c = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 0, 0}};
    // Two points a control point, quartered at level 0: none.
    CurveData spline(c, KtGePoly::kSpline);
    SplineDrawing two(2);
    KtGeFacelist2d list;
    ASSERT_TRUE(list.Build(spline.poly, &two, 0));
    EXPECT_EQ(RunOf(list), c);
    ASSERT_TRUE(list.Build(spline.poly, &two, 2));
    EXPECT_EQ(RunOf(list).size(), 1 + 2 * 4u);

    // A fitted curve whose pieces are all shorter than the tolerance of 1.
    const std::vector<KtGePoint3d> small = {{0, 0, 0}, {0.3, 0, 0}, {0.3, 0.3, 0}, {0.6, 0.3, 0}};
    CurveData fitted(small, KtGePoly::kFittedCurve | KtGePoly::kClosed);
    ASSERT_TRUE(list.Build(fitted.poly, nullptr, 2));
    std::vector<KtGePoint3d> closedOwn = small;
    closedOwn.push_back(small.front());
    EXPECT_EQ(RunOf(list), closedOwn);
}

// Bad geometry: no crash, no point that is not finite, nothing left of a
// list that could not be made.
TEST_F(KtGeFacelist2dCurve, BadCurvesMakeNoListOrAFiniteOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KtGeFacelist2d list;
    for (std::uint32_t kind : {KtGePoly::kSpline, KtGePoly::kFittedCurve}) {
        SCOPED_TRACE(kind);
        for (double width : {0.0, 1.0}) {
            CurveData bad({{0, 0, 0}, {nan, 1, 0}, {3, 4, 0}, {5, 0, 0}}, kind, width);
            EXPECT_FALSE(list.Build(bad.poly, nullptr, 2));
            EXPECT_TRUE(list.IsEmpty());
            for (const KtGePoint3d& p : list.Points())
                EXPECT_TRUE(Finite(p));

            CurveData same({{2, 3, 0}, {2, 3, 0}, {2, 3, 0}, {2, 3, 0}}, kind | KtGePoly::kClosed, width);
            list.Build(same.poly, nullptr, 2);
            for (const KtGePoint3d& p : list.Points())
                EXPECT_TRUE(Finite(p) && Distance(p, KtGePoint3d(2, 3, 0)) < 1e-6);

            CurveData one({{1, 1, 0}}, kind, width);
            EXPECT_FALSE(list.Build(one.poly, nullptr, 2));
        }

        // 100,000 vertices, more than MaxVertices can hold: no list.
        std::vector<KtGePoint3d> many;
        for (int i = 0; i < 100000; ++i)
            many.emplace_back(i * 0.5, (i % 7) * 0.3, 0.0);
        CurveData big(many, kind);
        EXPECT_FALSE(list.Build(big.poly, nullptr, 2));
        EXPECT_LE(list.Points().size(), 1u);
        // Within the bound the curve is drawn, through at most that many points.
        const std::int32_t before = KtIni::GetIndex(kMaxVertices);
        KtIni::SetIndex(kMaxVertices, 325);
        CurveData fits(std::vector<KtGePoint3d>(many.begin(), many.begin() + 300), kind);
        ASSERT_TRUE(list.Build(fits.poly, nullptr, 2));
        EXPECT_LE(RunOf(list).size(), 325u);
        EXPECT_GE(RunOf(list).size(), 300u);
        KtIni::SetIndex(kMaxVertices, before);
    }
}

// An entity with a curve that has no list shows and measures by its own
// points; one that has draws its curve and, on request, its control polygon.
TEST_F(KtGeFacelist2dCurve, TheEntityDrawsItsCurveAndItsControlPolygonOnRequest)
{
    KtIni::SetBool(kShowCurvePoint, false);
    CurveData d({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, KtGePoly::kSpline);
    KtDbPoly curve;
    ASSERT_EQ(curve.SetPOLY(d.poly), KT_STATUS_OK);
    KtPolyRecordingDC dc(1.0);
    curve.Render(&dc, 0);
    EXPECT_TRUE(dc.Of("control").empty());
    const std::vector<std::string> strips = dc.Of("strip");
    ASSERT_EQ(strips.size(), 1u);
    // "strip" and one x,y a point: 1 + 8 x 3 of them.
    EXPECT_EQ(std::count(strips[0].begin(), strips[0].end(), ' '), 1 + 8 * 3);

    KtIni::SetBool(kShowCurvePoint, true);
    KtPolyRecordingDC shown(1.0);
    curve.Render(&shown, 0);
    EXPECT_EQ(shown.Of("control").size(), 1u);
    EXPECT_EQ(shown.Of("strip").size(), 1u);
    KtPolyRecordingDC band(1.0);
    curve.Render(&band, 0x80);
    EXPECT_TRUE(band.Of("control").empty()) << "not in the rubber band";

    // Its extent is that of the curve: the open spline, its ends held by
    // mirrored phantom points, turns inside its polygon.
    KtGeExtent e;
    ASSERT_TRUE(curve.GetExtent(e));
    const std::vector<KtGePoint3d>& c = d.points;
    const std::vector<KtGePoint3d> controls = {
        KtGePoint3d(2 * c[0].x - c[1].x, 2 * c[0].y - c[1].y, 0), c[0], c[1], c[2], c[3],
        KtGePoint3d(2 * c[3].x - c[2].x, 2 * c[3].y - c[2].y, 0)};
    double maxX = c[0].x, maxY = c[0].y;
    for (std::size_t span = 0; span < 3; ++span)
        for (int j = 1; j <= 8; ++j) {
            const KtGePoint3d q =
                Basis(controls[span], controls[span + 1], controls[span + 2], controls[span + 3], j / 8.0);
            maxX = std::max(maxX, q.x);
            maxY = std::max(maxY, q.y);
        }
    EXPECT_LT(maxX, 10.0);
    EXPECT_NEAR(e.Max().x, maxX, 1e-6);
    EXPECT_NEAR(e.Max().y, maxY, 1e-6);

    // A curve through a point that is not finite: its control polygon.
    KtIni::SetBool(kShowCurvePoint, false);
    CurveData bad({{0, 0, 0}, {std::nan(""), 0, 0}, {10, 10, 0}, {0, 10, 0}}, KtGePoly::kFittedCurve);
    KtDbPoly broken;
    ASSERT_EQ(broken.SetPOLY(bad.poly), KT_STATUS_OK);
    KtPolyRecordingDC fallback(1.0);
    broken.Render(&fallback, 0);
    EXPECT_EQ(fallback.Of("control").size(), 1u);
    std::uint32_t count = 9;
    EXPECT_EQ(broken.GetCurvePts(0.0, count), nullptr);
    EXPECT_EQ(count, 0u);
}

} // namespace
