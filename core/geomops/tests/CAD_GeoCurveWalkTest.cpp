// The fitted and spline curve walks and their expansions into arrays: the
// budget shares, the points against the curves' closed forms, the callbacks'
// say over the walk, walks inside walks, and the point limits.
#include "core/geomops/CAD_GeoCurveWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

class CAD_GeoCurveWalkTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    void SetLimit(int32_t n) { ASSERT_EQ(KtIni::SetIndex(kMaxVertices, n), KT_STATUS_OK); }

    KtGePoly Poly(std::vector<KtGePoint3d>& p, uint32_t flags)
    {
        KtGePoly poly;
        poly.m_flags = flags;
        poly.m_count = static_cast<uint32_t>(p.size());
        poly.m_points = p.empty() ? nullptr : p.data();
        return poly;
    }
};

// Collects what a walk hands over and counts its begin and end calls.
struct Collector {
    std::vector<KtGePoint3d> points;
    int begins = 0, ends = 0;
    size_t stopAfter = SIZE_MAX; // the point callback refuses the point after this many
    bool refuseBegin = false;

    KtGeWalkBegin Begin()
    {
        return [this] {
            ++begins;
            return !refuseBegin;
        };
    }
    KtGeWalkPoint Point()
    {
        return [this](const KtGePoint3d& p) {
            if (points.size() >= stopAfter)
                return false;
            points.push_back(p);
            return true;
        };
    }
    KtGeWalkEnd End()
    {
        return [this] {
            ++ends;
            return true;
        };
    }
};

KtGePoint3d Blend(const std::vector<KtGePoint3d>& p, std::vector<std::pair<int, double>> weights)
{
    KtGePoint3d q(0, 0, 0);
    const int n = static_cast<int>(p.size());
    for (auto [i, w] : weights) {
        const KtGePoint3d& c = p[static_cast<size_t>(((i % n) + n) % n)];
        q.x += w * c.x, q.y += w * c.y, q.z += w * c.z;
    }
    return q;
}

// The uniform cubic B-spline of span i at t = 1 and t = 1/2 (closed curve).
KtGePoint3d SpanEnd(const std::vector<KtGePoint3d>& p, int i)
{
    return Blend(p, {{i, 1.0 / 6}, {i + 1, 4.0 / 6}, {i + 2, 1.0 / 6}});
}
KtGePoint3d SpanMiddle(const std::vector<KtGePoint3d>& p, int i)
{
    return Blend(p, {{i - 1, 1.0 / 48}, {i, 23.0 / 48}, {i + 1, 23.0 / 48}, {i + 2, 1.0 / 48}});
}

void ExpectPoints(const std::vector<KtGePoint3d>& got, const std::vector<KtGePoint3d>& want, double tol,
    const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << what << " point " << i;
        EXPECT_NEAR(got[i].z, want[i].z, tol) << what << " point " << i;
    }
}

TEST_F(CAD_GeoCurveWalkTest, FiveVertexSplineSharesItsBudgetOneOneTwoTwoTwo)
{
    // Budget 2 x 5 = 10, closed, 5 spans: floor(10/6) = 1, floor(9/5) = 1,
    // floor(8/4) = 2, floor(6/3) = 2, floor(4/2) = 2; 8 points.
    std::vector<KtGePoint3d> p{{0, 0, 1}, {4, 0, 0}, {6, 3, 2}, {2, 5, 0}, {-1, 2, 0}};
    const std::vector<KtGePoint3d> want{SpanEnd(p, 0), SpanEnd(p, 1), SpanMiddle(p, 2), SpanEnd(p, 2),
        SpanMiddle(p, 3), SpanEnd(p, 3), SpanMiddle(p, 4), SpanEnd(p, 4)};
    Collector c;
    EXPECT_TRUE(CAD_GeoWalkSplineCurve(Poly(p, KtGePoly::kSpline | KtGePoly::kClosed), c.Begin(), c.Point(), c.End(),
        true, 2));
    EXPECT_EQ(c.begins, 1);
    EXPECT_EQ(c.ends, 1);
    // The blending constants are eight-digit decimals: within 1e-7.
    ExpectPoints(c.points, want, 1e-6, "walk");

    std::vector<KtGePoint3d> array;
    EXPECT_EQ(CAD_GeoSplineToArray(Poly(p, KtGePoly::kSpline | KtGePoly::kClosed), array, 2), 1);
    std::vector<KtGePoint3d> flat = want;
    for (KtGePoint3d& q : flat)
        q.z = 0;
    ExpectPoints(array, flat, 1e-6, "array (z = 0)");
}

TEST_F(CAD_GeoCurveWalkTest, OpenSplineStartsAndEndsAtItsEndVertices)
{
    std::vector<KtGePoint3d> p{{1, 2, 0}, {3, 7, 0}, {8, 6, 0}, {9, 1, 0}};
    for (int factor : {1, 3, 10}) {
        Collector c;
        EXPECT_TRUE(CAD_GeoWalkSplineCurve(Poly(p, KtGePoly::kSpline), nullptr, c.Point(), nullptr, false, factor));
        ASSERT_GE(c.points.size(), 2u);
        EXPECT_EQ(c.points.front(), p.front()) << factor;
        EXPECT_NEAR(c.points.back().x, p.back().x, 1e-6) << factor;
        EXPECT_NEAR(c.points.back().y, p.back().y, 1e-6) << factor;
        // The first point and the spans' shares of 4 x factor (3 spans).
        const size_t n = 4 * size_t(factor);
        const size_t s0 = n / 4, s1 = (n - s0) / 3, s2 = (n - s0 - s1) / 2;
        EXPECT_EQ(c.points.size(), 1 + s0 + s1 + s2) << factor;
    }
}

TEST_F(CAD_GeoCurveWalkTest, SplineBudgetStopsBelowMaxVertices)
{
    struct {
        int32_t limit;
        int factor;
        size_t points;
    } cases[] = {
        // 4 x 100 is cut to 324: 64, 65, 65, 65 (the last 65 never given out).
        {325, 100, 259},
        // 4 x 10 = 40 is within 31,999: 8 a span.
        {32000, 10, 32},
        // No budget: a closed curve hands over nothing.
        {32000, 0, 0},
        {32000, -5, 0},
    };
    std::vector<KtGePoint3d> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        SetLimit(c.limit);
        Collector walk;
        EXPECT_TRUE(CAD_GeoWalkSplineCurve(Poly(p, KtGePoly::kSpline | KtGePoly::kClosed), nullptr, walk.Point(),
            nullptr, true, c.factor));
        EXPECT_EQ(walk.points.size(), c.points) << c.limit << " x " << c.factor;
        std::vector<KtGePoint3d> array;
        EXPECT_EQ(CAD_GeoSplineToArray(Poly(p, KtGePoly::kSpline | KtGePoly::kClosed), array, c.factor), 1);
        EXPECT_EQ(array.size(), c.points);
    }
}

TEST_F(CAD_GeoCurveWalkTest, CallbacksStopTheWalkAtOnce)
{
    std::vector<KtGePoint3d> p{{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {1, 4, 0}, {-1, 2, 0}};
    for (bool spline : {true, false}) {
        const KtGePoly poly = Poly(p, spline ? KtGePoly::kSpline : KtGePoly::kFittedCurve);
        auto walk = [&](Collector& c) {
            return spline ? CAD_GeoWalkSplineCurve(poly, c.Begin(), c.Point(), c.End(), false, 10)
                          : CAD_GeoWalkFittedCurve(poly, c.Begin(), c.Point(), c.End(), false, 6, 0.0);
        };
        Collector refused;
        refused.refuseBegin = true;
        EXPECT_FALSE(walk(refused)) << spline;
        EXPECT_TRUE(refused.points.empty()) << spline;
        EXPECT_EQ(refused.ends, 0) << spline;

        Collector stopped;
        stopped.stopAfter = 3;
        EXPECT_FALSE(walk(stopped)) << spline;
        EXPECT_EQ(stopped.points.size(), 3u) << spline << ": the points until then stay";
        EXPECT_EQ(stopped.ends, 0) << spline;

        // All three callbacks may be absent.
        EXPECT_TRUE(spline ? CAD_GeoWalkSplineCurve(poly, nullptr, nullptr, nullptr, false, 10)
                           : CAD_GeoWalkFittedCurve(poly, nullptr, nullptr, nullptr, false, 6, 0.0));
    }
}

TEST_F(CAD_GeoCurveWalkTest, FittedPiecesOfAStraightLine)
{
    // Points on a line give straight pieces: with no minimum length each of
    // the 3 pieces is halved 4 times, so the points fall at x = k/16.
    std::vector<KtGePoint3d> p{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    Collector c;
    EXPECT_TRUE(CAD_GeoWalkFittedCurve(Poly(p, KtGePoly::kFittedCurve), nullptr, c.Point(), nullptr, false, 4, 0.0));
    std::vector<KtGePoint3d> want;
    for (int k = 0; k <= 48; ++k)
        want.emplace_back(k / 16.0, 0, 0);
    ExpectPoints(c.points, want, 1e-12, "open line");
}

TEST_F(CAD_GeoCurveWalkTest, FittedDepthIsClampedTo15)
{
    // A two-point curve is one straight piece: 2^depth points after point 0.
    std::vector<KtGePoint3d> p{{0, 0, 0}, {1, 1, 0}};
    struct {
        int depth;
        size_t points;
    } cases[] = {{0, 2}, {3, 9}, {10, 1025}, {15, 32769}, {16, 32769}, {-1, 32769}, {99, 32769}};
    for (const auto& c : cases) {
        size_t count = 0;
        const KtGeWalkPoint tally = [&count](const KtGePoint3d&) { return ++count, true; };
        EXPECT_TRUE(CAD_GeoWalkFittedCurve(Poly(p, KtGePoly::kFittedCurve), nullptr, tally, nullptr, false, c.depth, 0.0));
        EXPECT_EQ(count, c.points) << "depth " << c.depth;
    }
}

TEST_F(CAD_GeoCurveWalkTest, FittedCurvePassesThroughItsVertices)
{
    // Depth 0 hands over only the pieces' end points: the vertices, the
    // closed curve ending at its first vertex.
    std::vector<KtGePoint3d> p{{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {1, 4, 0}, {-1, 2, 0}};
    Collector open, closed;
    EXPECT_TRUE(CAD_GeoWalkFittedCurve(Poly(p, KtGePoly::kFittedCurve), nullptr, open.Point(), nullptr, false, 0, 0.01));
    ExpectPoints(open.points, p, 0.0, "open");
    EXPECT_TRUE(CAD_GeoWalkFittedCurve(Poly(p, KtGePoly::kFittedCurve | KtGePoly::kClosed), nullptr, closed.Point(),
        nullptr, true, 0, 0.01));
    std::vector<KtGePoint3d> ring(p.begin() + 1, p.end());
    ring.push_back(p[0]);
    ExpectPoints(closed.points, ring, 0.0, "closed");
}

TEST_F(CAD_GeoCurveWalkTest, FittedCurveOfPointsCloserThanTheMinimumLength)
{
    std::vector<KtGePoint3d> p{{0, 0, 0}, {0.001, 0, 0}, {0.002, 0.001, 0}, {0.001, 0.002, 0}};
    Collector open, closed;
    EXPECT_TRUE(CAD_GeoWalkFittedCurve(Poly(p, KtGePoly::kFittedCurve), nullptr, open.Point(), nullptr, false, 10, 0.01));
    ExpectPoints(open.points, {p[0]}, 0.0, "open: its first point only");
    EXPECT_TRUE(CAD_GeoWalkFittedCurve(Poly(p, KtGePoly::kFittedCurve), nullptr, closed.Point(), nullptr, true, 10, 0.01));
    EXPECT_TRUE(closed.points.empty());
}

TEST_F(CAD_GeoCurveWalkTest, FittedPiecesBendingLessThanTheLimitAreNotHalved)
{
    // Round a unit square, tangents of 0.71 are kept below a minimum length
    // of 1 and the pieces' second derivatives reach 3, below the limit 4 x 1:
    // nothing is halved. With 0.25 the tangents are stretched to the chord
    // and the second derivatives (1.76, 1.41) pass the limit 1.
    std::vector<KtGePoint3d> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const KtGePoly poly = Poly(p, KtGePoly::kFittedCurve | KtGePoly::kClosed);
    size_t coarse = 0, fine = 0;
    CAD_GeoWalkFittedCurve(poly, nullptr, [&](const KtGePoint3d&) { return ++coarse, true; }, nullptr, true, 10, 1.0);
    CAD_GeoWalkFittedCurve(poly, nullptr, [&](const KtGePoint3d&) { return ++fine, true; }, nullptr, true, 10, 0.25);
    EXPECT_EQ(coarse, 4u);
    EXPECT_GT(fine, 4u);
}

TEST_F(CAD_GeoCurveWalkTest, AWalkInsideACallbackKeepsItsOwnState)
{
    std::vector<KtGePoint3d> outer{{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {1, 4, 0}};
    std::vector<KtGePoint3d> inner{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const KtGePoly outerPoly = Poly(outer, KtGePoly::kFittedCurve);
    const KtGePoly innerPoly = Poly(inner, KtGePoly::kFittedCurve | KtGePoly::kClosed);
    Collector alone;
    CAD_GeoWalkFittedCurve(outerPoly, nullptr, alone.Point(), nullptr, false, 5, 0.0);

    Collector nested;
    size_t innerPoints = 0;
    const KtGeWalkPoint point = [&](const KtGePoint3d& q) {
        nested.points.push_back(q);
        // Another walk of another depth and minimum length.
        CAD_GeoWalkFittedCurve(innerPoly, nullptr, [&](const KtGePoint3d&) { return ++innerPoints, true; }, nullptr,
            true, 2, 0.3);
        return true;
    };
    EXPECT_TRUE(CAD_GeoWalkFittedCurve(outerPoly, nullptr, point, nullptr, false, 5, 0.0));
    ExpectPoints(nested.points, alone.points, 0.0, "outer walk");
    EXPECT_GT(innerPoints, 0u);
}

TEST_F(CAD_GeoCurveWalkTest, FittedArrayHoldsAtMostMaxVerticesLessOne)
{
    // 4 closed pieces of 2^10 points each: 4,096 points.
    std::vector<KtGePoint3d> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const KtGePoly poly = Poly(p, KtGePoly::kFittedCurve | KtGePoly::kClosed);
    struct {
        int32_t limit;
        int result;
        size_t points;
    } cases[] = {{325, 0, 324}, {4096, 0, 4095}, {4097, 1, 4096}, {32000, 1, 4096}};
    for (const auto& c : cases) {
        SetLimit(c.limit);
        std::vector<KtGePoint3d> out{{9, 9, 9}};
        EXPECT_EQ(CAD_GeoFittedToArray(poly, out, 10, 0.0), c.result) << c.limit;
        EXPECT_EQ(out.size(), c.points) << c.limit;
    }
}

TEST_F(CAD_GeoCurveWalkTest, ExpandCurvePoly)
{
    std::vector<KtGePoint3d> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<KtGePoint3d> out;
    // A spline of no drawing: factor 10, 40 points, 8 a span.
    EXPECT_EQ(CAD_GeoExpandCurvePoly(nullptr, Poly(p, KtGePoly::kSpline | KtGePoly::kClosed), out), 1);
    EXPECT_EQ(out.size(), 32u);
    // A fitted curve of no drawing: depth 3, 8 points a piece.
    EXPECT_EQ(CAD_GeoExpandCurvePoly(nullptr, Poly(p, KtGePoly::kFittedCurve | KtGePoly::kClosed), out), 1);
    EXPECT_EQ(out.size(), 32u);
    // A fitted curve too small for its pieces gives its own vertices.
    std::vector<KtGePoint3d> tiny{{0, 0, 0}, {0.01, 0, 0}, {0.01, 0.01, 0}, {0, 0.01, 0}};
    EXPECT_EQ(CAD_GeoExpandCurvePoly(nullptr, Poly(tiny, KtGePoly::kFittedCurve | KtGePoly::kClosed), out), 1);
    ExpectPoints(out, tiny, 0.0, "tiny fitted");
    // So does one with more points than MaxVertices - 1.
    SetLimit(20);
    EXPECT_EQ(CAD_GeoExpandCurvePoly(nullptr, Poly(p, KtGePoly::kFittedCurve | KtGePoly::kClosed), out), 1);
    ExpectPoints(out, p, 0.0, "too many");
    // No curve: 0 and nothing.
    EXPECT_EQ(CAD_GeoExpandCurvePoly(nullptr, Poly(p, KtGePoly::kClosed), out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(CAD_GeoCurveWalkTest, CurvesOfFewPointsOrNone)
{
    struct {
        const char* what;
        std::vector<KtGePoint3d> points;
        uint32_t flags;
        size_t handed;
    } cases[] = {
        {"empty spline", {}, KtGePoly::kSpline, 0},
        {"one-point open spline", {{1, 1, 0}}, KtGePoly::kSpline, 1},
        {"one-point closed spline", {{1, 1, 0}}, KtGePoly::kSpline | KtGePoly::kClosed, 5},
        {"empty fitted", {}, KtGePoly::kFittedCurve, 0},
        {"one-point open fitted", {{1, 1, 0}}, KtGePoly::kFittedCurve, 1},
        {"one-point closed fitted", {{1, 1, 0}}, KtGePoly::kFittedCurve | KtGePoly::kClosed, 0},
        {"two-point open fitted", {{0, 0, 0}, {1, 0, 0}}, KtGePoly::kFittedCurve, 2},
    };
    for (auto& c : cases) {
        Collector walk;
        const KtGePoly poly = Poly(c.points, c.flags);
        const bool closed = poly.isClosed();
        EXPECT_TRUE(poly.isSpline() ? CAD_GeoWalkSplineCurve(poly, nullptr, walk.Point(), nullptr, closed, 10)
                                    : CAD_GeoWalkFittedCurve(poly, nullptr, walk.Point(), nullptr, closed, 0, 0.01))
            << c.what;
        EXPECT_EQ(walk.points.size(), c.handed) << c.what;
    }
}

TEST_F(CAD_GeoCurveWalkTest, ExpandCurvePolyFollowsTheDrawingsVariables)
{
    std::vector<KtGePoint3d> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<KtGePoint3d> five{{0, 0, 0}, {4, 0, 0}, {6, 3, 0}, {2, 5, 0}, {-1, 2, 0}};
    KtFakeDCDrawing drawing;
    std::vector<KtGePoint3d> out;
    struct {
        int32_t factor;
        size_t points;
    } splines[] = {
        {2, 8}, // 1, 1, 2, 2, 2
        // Below 1 the curve is drawn, and expands, as with 1: budget 5,
        // spans of 0, 1, 1, 1, 1.
        {0, 4},
        {-3, 4},
    };
    for (const auto& c : splines) {
        drawing.splineSegments = c.factor;
        EXPECT_EQ(CAD_GeoExpandCurvePoly(&drawing, Poly(five, KtGePoly::kSpline | KtGePoly::kClosed), out), 1);
        EXPECT_EQ(out.size(), c.points) << "factor " << c.factor;
    }
    struct {
        int32_t depth;
        size_t points;
    } fitted[] = {
        {0, 4}, {1, 8}, {2, 16},
        // 15 halvings at most, but the pieces bend less than 4 x 0.02
        // after 3.
        {99, 32},
    };
    for (const auto& c : fitted) {
        drawing.fittedDepth = c.depth;
        EXPECT_EQ(CAD_GeoExpandCurvePoly(&drawing, Poly(square, KtGePoly::kFittedCurve | KtGePoly::kClosed), out), 1);
        EXPECT_EQ(out.size(), c.points) << "depth " << c.depth;
    }
}

} // namespace
