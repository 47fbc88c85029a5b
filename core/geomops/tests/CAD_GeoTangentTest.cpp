// Tangent circles and regular polygons in the plane: the inscribed and
// escribed circles of a triangle (by the in- and excentre formulas), the
// circle between two parallels, the circles beside two lines, a line and
// circles, the eight sign triples of three equal circles and the collinear
// centres (closed forms worked out by hand, and every result checked for
// tangency), and the regular polygon's centre and its centres from an edge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/geomops/CAD_GeoTangent.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTol = 1e-9;
const double kSqrt2 = std::sqrt(2.0);
const double kSqrt3 = std::sqrt(3.0);

KtGePoint3d P(double x, double y) { return {x, y, 0.0}; }

KtGeoTangentCurve Line(double x0, double y0, double x1, double y1, double px, double py)
{
    KtGeoTangentCurve c;
    c.isLine = true;
    c.line.set(P(x0, y0), P(x1, y1));
    c.pick = P(px, py);
    return c;
}

KtGeoTangentCurve Circle(double cx, double cy, double r, double px, double py)
{
    KtGeoTangentCurve c;
    c.isLine = false;
    c.circle = KtGeCircArc2d(KtGePoint2d(cx, cy), r);
    c.pick = P(px, py);
    return c;
}

// The circle's distance from a line, and whether it touches a circle from
// outside (+1) or from inside (-1).
double LineDistance(const KtGeCircArc2d& c, const KtGeoTangentCurve& l)
{
    const AcGePoint3d a = l.line.startPoint();
    const AcGePoint3d b = l.line.endPoint();
    return std::fabs((b.x - a.x) * (c.Center().y - a.y) - (b.y - a.y) * (c.Center().x - a.x)) /
           std::hypot(b.x - a.x, b.y - a.y);
}

void ExpectTouches(const KtGeCircArc2d& got, const KtGeoTangentCurve& k, int side)
{
    if (k.isLine) {
        EXPECT_NEAR(LineDistance(got, k), got.Radius(), 1e-8);
        return;
    }
    const double d = std::hypot(got.Center().x - k.circle.Center().x, got.Center().y - k.circle.Center().y);
    const double want = side > 0 ? got.Radius() + k.circle.Radius() : std::fabs(got.Radius() - k.circle.Radius());
    EXPECT_NEAR(d, want, 1e-8) << (side > 0 ? "outside" : "inside");
}

// ---- Shared steps ------------------------------------------------------------------------

TEST(CAD_GeoBisectDirections, HalfTheCounterClockwiseAngleBelowAHalfTurnElseFromB)
{
    const struct {
        double a, b, want;
    } rows[] = {
        {0, kPi / 2, kPi / 4},
        {kPi / 2, 0, kPi / 4},            // 3pi/2 from a: half of pi/2 from b
        {kPi, kPi / 2, 3 * kPi / 4},
        {0, kPi, 3 * kPi / 2},            // exactly a half turn counts from b
        {3 * kPi / 2, kPi / 4, 15 * kPi / 8},
        {1, 1, 1},
    };
    for (const auto& r : rows) {
        KtGeAngle got(-7.0);
        CAD_GeoBisectDirections(r.a, r.b, &got);
        EXPECT_NEAR(double(got), r.want, kTol) << r.a << " " << r.b;
    }
}

TEST(CAD_GeoTriangleAngle, TheAngleOppositeTheFirstSideByTheLawOfCosines)
{
    const struct {
        double a, b, c;
    } rows[] = {{3, 4, 5}, {5, 3, 4}, {4, 5, 3}, {1, 1, 1}, {6, 6, 10}, {2.5, 7, 6}};
    for (const auto& r : rows) {
        double got = -7;
        ASSERT_EQ(CAD_GeoTriangleAngle(r.a, r.b, r.c, &got), 1);
        EXPECT_NEAR(got, std::acos((r.b * r.b + r.c * r.c - r.a * r.a) / (2 * r.b * r.c)), kTol);
    }
    const struct {
        double a, b, c;
    } refused[] = {{1, 2, 3}, {1, 1, 3}, {0, 0, 0}, {kNaN, 1, 1}, {5, 2, 3}};
    for (const auto& r : refused) {
        double got = -7;
        EXPECT_EQ(CAD_GeoTriangleAngle(r.a, r.b, r.c, &got), 0) << r.a << " " << r.b << " " << r.c;
        EXPECT_EQ(got, -7);
    }
}

// ---- Regular polygons --------------------------------------------------------------------

TEST(CAD_GeoPolygonRegFromEdge, CentresAnApothemRightAndLeftOfTheEdge)
{
    const struct {
        KtGePoint3d p1, p2;
        int sides;
        double rx, ry, lx, ly;
    } rows[] = {
        {P(0, 0), P(2, 0), 4, 1, -1, 1, 1},
        {P(0, 0), P(2, 0), 3, 1, -1 / kSqrt3, 1, 1 / kSqrt3},
        {P(0, 0), P(1, 0), 6, 0.5, -kSqrt3 / 2, 0.5, kSqrt3 / 2},
        {P(0, 0), P(0, 2), 4, 1, 1, -1, 1}, // upwards: right is +x
        {P(1, 1), P(3, 1), 2, 2, 1, 2, 1},  // two sides: the edge's mid point
    };
    for (const auto& r : rows) {
        KtGePoint3d right(9, 9, 5);
        KtGePoint3d left(9, 9, 6);
        ASSERT_EQ(CAD_GeoPolygonRegFromEdge(r.p1, r.p2, &right, &left, r.sides), 1);
        EXPECT_NEAR(right.x, r.rx, kTol) << r.sides;
        EXPECT_NEAR(right.y, r.ry, kTol) << r.sides;
        EXPECT_NEAR(left.x, r.lx, kTol) << r.sides;
        EXPECT_NEAR(left.y, r.ly, kTol) << r.sides;
        EXPECT_EQ(right.z, 5);
        EXPECT_EQ(left.z, 6);
    }
    KtGePoint3d right(9, 9, 0);
    KtGePoint3d left(9, 9, 0);
    EXPECT_EQ(CAD_GeoPolygonRegFromEdge(P(1, 1), P(1, 1), &right, &left, 5), 0);
    EXPECT_EQ(CAD_GeoPolygonRegFromEdge(P(0, 0), P(1, 0), &right, &left, 1), 0);
    EXPECT_EQ(CAD_GeoPolygonRegFromEdge(P(0, 0), P(1, 0), &right, &left, 0), 0);
    EXPECT_EQ(CAD_GeoPolygonRegFromEdge(P(0, 0), P(kNaN, 0), &right, &left, 4), 0);
    EXPECT_EQ(right.x, 9);
    EXPECT_EQ(left.y, 9);
}

TEST(CAD_GeoRegularPolygonCenter, TheCentreOfEveryCountFromThreeToNine)
{
    for (int n = 3; n <= 9; ++n) {
        std::vector<KtGePoint3d> points;
        for (int i = 0; i < n; ++i)
            points.push_back(P(3 + 5 * std::cos(0.3 + 2 * kPi * i / n), -2 + 5 * std::sin(0.3 + 2 * kPi * i / n)));
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed;
        poly.m_count = uint32_t(n);
        poly.m_points = points.data();
        KtGePoint3d centre(0, 0, 0);
        ASSERT_EQ(CAD_GeoRegularPolygonCenter(poly, &centre), KT_STATUS_OK) << n;
        EXPECT_NEAR(centre.x, 3, 1e-9) << n;
        EXPECT_NEAR(centre.y, -2, 1e-9) << n;
    }
}

TEST(CAD_GeoRegularPolygonCenter, ParallelLinesAndTooFewPointsAreAGeometricProblem)
{
    std::vector<KtGePoint3d> points = {P(0, 0), P(1, 0), P(2, 0), P(3, 0)};
    KtGePoly poly;
    poly.m_count = 4;
    poly.m_points = points.data();
    KtGePoint3d centre(-7, -8, -9);
    EXPECT_EQ(CAD_GeoRegularPolygonCenter(poly, &centre), 0x226C1610u);
    poly.m_count = 2;
    EXPECT_EQ(CAD_GeoRegularPolygonCenter(poly, &centre), 0x226C1610u);
    std::vector<KtGePoint3d> bad = {P(0, 0), P(kNaN, 0), P(1, 1)};
    poly.m_count = 3;
    poly.m_points = bad.data();
    EXPECT_EQ(CAD_GeoRegularPolygonCenter(poly, &centre), 0x226C1610u);
    EXPECT_EQ(centre.x, -7);
    EXPECT_EQ(centre.y, -8);
}

// ---- Three lines -------------------------------------------------------------------------

// The triangle A (0,0), B (4,0), C (0,3) with lines AB, BC, CA. Its
// incentre and excentres by the weighted vertex formulas (a = |BC| = 5,
// b = |CA| = 3, c = |AB| = 4; area 6, s = 6).
struct TriangleRow {
    const char* name;
    KtGePoint3d pick1, pick2, pick3;
    double wa, wb, wc; // weights of A, B and C
    double radius; // area / s, or area / (s - the opposite side)
};

TEST(CAD_GeoTangentCircle3, ThreeLinesGiveTheInscribedOrAnEscribedCircleByThePicks)
{
    const TriangleRow rows[] = {
        {"middle of each side: inscribed", P(2, 0), P(2, 1.5), P(0, 1.5), 5, 3, 4, 1},
        {"AB beyond B: excircle opposite C", P(6, 0), P(2, 1.5), P(0, 1.5), 5, 3, -4, 3},
        {"BC beyond B: excircle opposite C", P(2, 0), P(8, -3), P(0, 1.5), 5, 3, -4, 3},
        {"CA beyond C: excircle opposite B", P(2, 0), P(2, 1.5), P(0, 5), 5, -3, 4, 2},
        {"BC beyond C: excircle opposite B", P(2, 0), P(-4, 6), P(0, 1.5), 5, -3, 4, 2},
    };
    for (const TriangleRow& r : rows) {
        SCOPED_TRACE(r.name);
        const KtGeoTangentCurve curves[3] = {Line(0, 0, 4, 0, r.pick1.x, r.pick1.y),
            Line(4, 0, 0, 3, r.pick2.x, r.pick2.y), Line(0, 3, 0, 0, r.pick3.x, r.pick3.y)};
        KtGeCircArc2d got(KtGePoint2d(0, 0), 0.0, 0.25, 1.5, AcGeVector2d(1, 0), false);
        ASSERT_EQ(CAD_GeoTangentCircle3(curves, &got), 1);
        const double w = r.wa + r.wb + r.wc;
        EXPECT_NEAR(got.Center().x, (r.wb * 4 + r.wc * 0) / w, kTol);
        EXPECT_NEAR(got.Center().y, (r.wb * 0 + r.wc * 3) / w, kTol);
        EXPECT_NEAR(got.Radius(), r.radius, kTol);
        for (const KtGeoTangentCurve& k : curves)
            ExpectTouches(got, k, 1);
        // The angles are not the solver's.
        EXPECT_EQ(double(got.StartAng()), 0.25);
        EXPECT_EQ(double(got.EndAng()), 1.5);
    }
}

TEST(CAD_GeoTangentCircle3, TwoParallelsFourApartGiveRadiusTwoOnTheSideOfTheirPick)
{
    const struct {
        const char* name;
        KtGeoTangentCurve a, b, c;
        double x, y;
    } rows[] = {
        // Lines 1 and 2 parallel: the side of line 3 where line 2 was picked.
        {"line 2 picked right", Line(0, 0, 10, 0, 3, 0), Line(0, 4, 10, 4, 8, 4), Line(5, -1, 5, 5, 5, 2), 7, 2},
        {"line 2 picked left", Line(0, 0, 10, 0, 8, 0), Line(0, 4, 10, 4, 2, 4), Line(5, -1, 5, 5, 5, 2), 3, 2},
        // Lines 3 and 1 parallel (3 before 1 in the cycle): line 1's pick.
        {"lines 3 and 1", Line(0, 0, 10, 0, 8, 0), Line(5, -1, 5, 5, 5, 2), Line(10, 4, 0, 4, 2, 4), 7, 2},
        // Lines 2 and 3 parallel: line 3's pick.
        {"lines 2 and 3", Line(5, -1, 5, 5, 5, 2), Line(0, 0, 10, 0, 8, 0), Line(0, 4, 10, 4, 1, 4), 3, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const KtGeoTangentCurve curves[3] = {r.a, r.b, r.c};
        KtGeCircArc2d got;
        ASSERT_EQ(CAD_GeoTangentCircle3(curves, &got), 1);
        EXPECT_NEAR(got.Center().x, r.x, kTol);
        EXPECT_NEAR(got.Center().y, r.y, kTol);
        EXPECT_NEAR(got.Radius(), 2, kTol);
    }
}

TEST(CAD_GeoTangentCircle3, NoCircleForParallelsCoincidentLinesOrOnePoint)
{
    const struct {
        const char* name;
        KtGeoTangentCurve a, b, c;
    } rows[] = {
        {"three parallels", Line(0, 0, 10, 0, 1, 0), Line(0, 4, 10, 4, 1, 4), Line(0, 8, 10, 8, 1, 8)},
        {"two lines on one", Line(0, 0, 10, 0, 1, 0), Line(2, 0, 8, 0, 3, 0), Line(5, -1, 5, 5, 5, 2)},
        {"through one point", Line(-1, 0, 1, 0, 0.5, 0), Line(0, -1, 0, 1, 0, 0.5), Line(-1, -1, 1, 1, 0.5, 0.5)},
        {"a pick that is no number", Line(0, 0, 4, 0, kNaN, 0), Line(4, 0, 0, 3, 2, 1.5), Line(0, 3, 0, 0, 0, 1.5)},
        {"coincident picks on the corner", Line(0, 0, 4, 0, 4, 0), Line(4, 0, 0, 3, 4, 0), Line(0, 3, 0, 0, 4, 0)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const KtGeoTangentCurve curves[3] = {r.a, r.b, r.c};
        KtGeCircArc2d got(KtGePoint2d(-7, -8), 9.0);
        const int found = CAD_GeoTangentCircle3(curves, &got);
        if (found) {
            // Whatever the picks choose must be a real circle touching all three.
            EXPECT_TRUE(std::isfinite(got.Center().x) && std::isfinite(got.Radius()));
            for (const KtGeoTangentCurve& k : curves)
                ExpectTouches(got, k, 1);
            continue;
        }
        EXPECT_EQ(got.Center().x, -7);
        EXPECT_EQ(got.Center().y, -8);
        EXPECT_EQ(got.Radius(), 9);
    }
}

// ---- Two lines and a circle --------------------------------------------------------------

// The axes and the unit circle about (5,5) (mirrored into the second
// quadrant): the circle (c, c) of radius c touching both axes and the circle
// from outside, sqrt(2)(5 - c) = 1 + c, or around it, sqrt(2)(5 - c) = c - 1.
TEST(CAD_GeoTangentCircle3, TwoLinesAndACircleFromOutsideOrInsideByThePick)
{
    const double outside = (5 * kSqrt2 - 1) / (1 + kSqrt2);
    const double around = (5 * kSqrt2 + 1) / (1 + kSqrt2);
    const struct {
        const char* name;
        double sx;      // +1 first quadrant, -1 second
        double pickOut; // the circle's pick, along the diagonal
        double c;
        int side;
    } rows[] = {
        {"pick before the centre", 1, 4.4, outside, 1},
        {"pick past the centre", 1, 5.6, around, -1},
        {"second quadrant, before", -1, 4.4, outside, 1},
        {"second quadrant, past", -1, 5.6, around, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const KtGeoTangentCurve curves[3] = {Line(-10, 0, 10, 0, 5 * r.sx, 0), Line(0, -10, 0, 10, 0, 5),
            Circle(5 * r.sx, 5, 1, r.pickOut * r.sx, r.pickOut)};
        for (int first = 0; first < 3; ++first) {
            // The circle may be given in any place.
            const KtGeoTangentCurve order[3] = {curves[first], curves[(first + 1) % 3], curves[(first + 2) % 3]};
            KtGeCircArc2d got;
            ASSERT_EQ(CAD_GeoTangentCircle3(order, &got), 1) << first;
            EXPECT_NEAR(got.Center().x, r.c * r.sx, kTol) << first;
            EXPECT_NEAR(got.Center().y, r.c, kTol) << first;
            EXPECT_NEAR(got.Radius(), r.c, kTol) << first;
            ExpectTouches(got, curves[2], r.side);
        }
    }
    const KtGeoTangentCurve parallel[3] = {Line(-10, 0, 10, 0, 5, 0), Line(-10, 3, 10, 3, 5, 3),
        Circle(5, 5, 1, 4.4, 4.4)};
    KtGeCircArc2d got(KtGePoint2d(-7, -8), 9.0);
    EXPECT_EQ(CAD_GeoTangentCircle3(parallel, &got), 0);
    EXPECT_EQ(got.Radius(), 9);
}

// ---- A line and two circles --------------------------------------------------------------

// The x axis and unit circles 3 off it at x = 0 and 10. Both picked outside:
// A = 0, x = 5 and y = (25 + 9 - 1) / 8. The first picked inside: x^2 + 20x -
// 92 = 0, so x = 8 sqrt(3) - 10 and y = (x^2 + 8) / 4.
TEST(CAD_GeoTangentCircle3, ALineAndTwoCirclesOnEitherSideOfTheLine)
{
    const double xi = 8 * kSqrt3 - 10;
    const struct {
        const char* name;
        double side;       // the circles above (+1) or below (-1) the line
        bool lineBackwards; // the line drawn from right to left
        double pick1;      // the first circle's pick, off its centre
        double x, y;
        int touch1;
    } rows[] = {
        {"above, both outside", 1, false, 1.5, 5, 33.0 / 8, 1},
        {"below, both outside", -1, false, 1.5, 5, 33.0 / 8, 1},
        {"below, line backwards", -1, true, 1.5, 5, 33.0 / 8, 1},
        {"above, line backwards", 1, true, 1.5, 5, 33.0 / 8, 1},
        {"above, first inside", 1, false, 0.5, xi, (xi * xi + 8) / 4, -1},
        {"below, first inside", -1, false, 0.5, xi, (xi * xi + 8) / 4, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const KtGeoTangentCurve line =
            r.lineBackwards ? Line(20, 0, -10, 0, 7, 0) : Line(-10, 0, 20, 0, 7, 0);
        const KtGeoTangentCurve c1 = Circle(0, 3 * r.side, 1, 0, (3 + r.pick1) * r.side);
        const KtGeoTangentCurve c2 = Circle(10, 3 * r.side, 1, 10, 4.5 * r.side);
        const KtGeoTangentCurve curves[3] = {c1, line, c2};
        KtGeCircArc2d got;
        ASSERT_EQ(CAD_GeoTangentCircle3(curves, &got), 1);
        EXPECT_NEAR(got.Center().x, r.x, kTol);
        EXPECT_NEAR(got.Center().y, r.y * r.side, kTol);
        EXPECT_NEAR(got.Radius(), r.y, kTol);
        ExpectTouches(got, line, 1);
        ExpectTouches(got, c1, r.touch1);
        ExpectTouches(got, c2, 1);
    }
}

// ---- Three circles -----------------------------------------------------------------------

// Unit circles about the corners of the equilateral triangle of side 4,
// centroid G at circumradius d = 4/sqrt(3). Each pattern of picks, inside
// (-) or outside (+), gives the circle touching each circle from that side:
// all outside, radius d - 1 about G; all inside, d + 1 about G; one inside,
// radius (3 sqrt(3) - 1)/2 with its centre (3 + sqrt(3))/2 - 2/sqrt(3) from G
// towards that circle; one outside, radius (3 sqrt(3) + 1)/2, centre 2/sqrt(3)
// - (sqrt(3) - 3)/2 from G away from it.
TEST(CAD_GeoTangentCircle3, TheEightSignTriplesOfThreeEqualCircles)
{
    const KtGePoint3d centres[3] = {P(0, 0), P(4, 0), P(2, 2 * kSqrt3)};
    const KtGePoint3d g = P(2, 2 / kSqrt3);
    const double d = 4 / kSqrt3;
    for (int pattern = 0; pattern < 8; ++pattern) {
        int sides[3];
        KtGeoTangentCurve curves[3];
        int minus = 0;
        for (int i = 0; i < 3; ++i) {
            sides[i] = (pattern >> (2 - i)) & 1 ? -1 : 1;
            minus += sides[i] < 0;
            const double ux = (centres[i].x - g.x) / d;
            const double uy = (centres[i].y - g.y) / d;
            // Outside: beyond the circle away from G; inside: half way out.
            const double f = sides[i] > 0 ? 2.0 : 0.5;
            curves[i] = Circle(centres[i].x, centres[i].y, 1, centres[i].x + f * ux, centres[i].y + f * uy);
        }
        SCOPED_TRACE(::testing::Message() << "signs " << sides[0] << " " << sides[1] << " " << sides[2]);
        KtGePoint3d want = g;
        double radius = 0;
        if (minus == 0 || minus == 3) {
            radius = minus == 0 ? d - 1 : d + 1;
        } else {
            const bool one = minus == 1;
            int odd = 0;
            for (int i = 0; i < 3; ++i)
                if ((sides[i] < 0) == one)
                    odd = i;
            const double m = one ? (3 + kSqrt3) / 2 - 2 / kSqrt3 : -(2 / kSqrt3 - (kSqrt3 - 3) / 2);
            want = P(g.x + m * (centres[odd].x - g.x) / d, g.y + m * (centres[odd].y - g.y) / d);
            radius = one ? (3 * kSqrt3 - 1) / 2 : (3 * kSqrt3 + 1) / 2;
        }
        KtGeCircArc2d got;
        ASSERT_EQ(CAD_GeoTangentCircle3(curves, &got), 1);
        EXPECT_NEAR(got.Center().x, want.x, 1e-9);
        EXPECT_NEAR(got.Center().y, want.y, 1e-9);
        EXPECT_NEAR(got.Radius(), radius, 1e-9);
        for (int i = 0; i < 3; ++i)
            ExpectTouches(got, curves[i], sides[i]);
    }
}

// Unit circles about (0,0), (4,0), (8,0), picked outside: no circle touches
// all three from outside (the equations' determinant is zero), none touches
// the first two from outside and holds the third; the third triple gives the
// circle of radius 4 about (4, +-3), around the middle one, and the picks
// above or below choose the half.
TEST(CAD_GeoTangentCircle3, CollinearCentresTryTheTriplesInTurn)
{
    for (double side : {1.0, -1.0}) {
        const KtGeoTangentCurve curves[3] = {Circle(0, 0, 1, 0, 2 * side), Circle(4, 0, 1, 4, 2 * side),
            Circle(8, 0, 1, 8, 2 * side)};
        KtGeCircArc2d got;
        ASSERT_EQ(CAD_GeoTangentCircle3(curves, &got), 1) << side;
        EXPECT_NEAR(got.Center().x, 4, kTol) << side;
        EXPECT_NEAR(got.Center().y, 3 * side, kTol) << side;
        EXPECT_NEAR(got.Radius(), 4, kTol) << side;
        ExpectTouches(got, curves[0], 1);
        ExpectTouches(got, curves[1], -1);
        ExpectTouches(got, curves[2], 1);
    }
}

TEST(CAD_GeoTangentCircle3, IdenticalCentresOrCirclesAndCirclesOfNoSizeGiveNoCircle)
{
    const struct {
        const char* name;
        KtGeoTangentCurve a, b, c;
    } rows[] = {
        {"one centre", Circle(1, 1, 1, 1, 3), Circle(1, 1, 2, 1, 4), Circle(1, 1, 3, 1, 5)},
        {"two identical circles", Circle(0, 0, 1, 0, 2), Circle(0, 0, 1, 0, 2), Circle(5, 0, 1, 5, 2)},
        {"radius no number", Circle(0, 0, kNaN, 0, 2), Circle(4, 0, 1, 4, 2), Circle(2, 3, 1, 2, 5)},
        {"radius 0", Circle(0, 0, 1, 0, 2), Circle(4, 0, 0, 4, 2), Circle(2, 3, 1, 2, 5)},
        {"beside lines, radius 0", Line(-10, 0, 10, 0, 5, 0), Line(0, -10, 0, 10, 0, 5), Circle(5, 5, 0, 4, 4)},
        {"beside a line, radius 0", Line(-10, 0, 20, 0, 7, 0), Circle(0, 3, 0, 0, 4.5), Circle(10, 3, 1, 10, 4.5)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const KtGeoTangentCurve curves[3] = {r.a, r.b, r.c};
        KtGeCircArc2d got(KtGePoint2d(-7, -8), 9.0);
        EXPECT_EQ(CAD_GeoTangentCircle3(curves, &got), 0);
        EXPECT_EQ(got.Center().x, -7);
        EXPECT_EQ(got.Radius(), 9);
    }
}

// ---- Two curves and a radius -------------------------------------------------------------

TEST(CAD_GeoTangentCircle2, TwoLinesAtRightAnglesPutTheCentreRootTwoAlongThePickedQuadrant)
{
    const struct {
        double p1x, p2y; // picks on the x axis and the y axis
    } rows[] = {{5, 5}, {-5, 5}, {-5, -5}, {5, -5}};
    for (const auto& r : rows) {
        const KtGeoTangentCurve curves[2] = {Line(-10, 0, 10, 0, r.p1x, 0), Line(0, -10, 0, 10, 0, r.p2y)};
        KtGePoint3d got(0, 0, 4);
        ASSERT_EQ(CAD_GeoTangentCircle2(curves, 1.0, &got), 1);
        EXPECT_NEAR(std::hypot(got.x, got.y), kSqrt2, kTol);
        EXPECT_NEAR(got.x, r.p1x > 0 ? 1 : -1, kTol);
        EXPECT_NEAR(got.y, r.p2y > 0 ? 1 : -1, kTol);
        EXPECT_EQ(got.z, 4);
    }
    // Sixty degrees: 1/sin(30 degrees) = 2 along the bisector at 30 degrees.
    const KtGeoTangentCurve sixty[2] = {Line(0, 0, 10, 0, 5, 0), Line(0, 0, 5, 5 * kSqrt3, 2, 2 * kSqrt3)};
    KtGePoint3d got;
    ASSERT_EQ(CAD_GeoTangentCircle2(sixty, 1.0, &got), 1);
    EXPECT_NEAR(got.x, kSqrt3, kTol);
    EXPECT_NEAR(got.y, 1, kTol);
}

TEST(CAD_GeoTangentCircle2, ALineAndACircleTakeTheNearerOrFartherCrossing)
{
    const struct {
        const char* name;
        KtGeoTangentCurve line, circle;
        double radius, x, y;
        int side;
    } rows[] = {
        // Outside: sqrt(x^2 + 9) = 2 + 2.
        {"outside", Line(-10, 0, 10, 0, 3, 0), Circle(0, 5, 2, 1, 7), 2, std::sqrt(7.0), 2, 1},
        // Picked inside, the new circle larger than it and smaller than its
        // diameter: around it, the farther crossing.
        {"around it", Line(-10, -4.5, 10, -4.5, 3, -4.5), Circle(0, 0, 3, 0.5, 1), 4, -std::sqrt(0.75), -0.5, -1},
        // Picked inside, smaller: within it, the nearer crossing.
        {"within it", Line(-10, -2, 10, -2, 3, -2), Circle(0, 0, 3, 0.5, -1), 1, kSqrt3, -1, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        for (bool lineFirst : {true, false}) {
            const KtGeoTangentCurve curves[2] = {lineFirst ? r.line : r.circle, lineFirst ? r.circle : r.line};
            KtGePoint3d got;
            ASSERT_EQ(CAD_GeoTangentCircle2(curves, r.radius, &got), 1) << lineFirst;
            EXPECT_NEAR(got.x, r.x, kTol) << lineFirst;
            EXPECT_NEAR(got.y, r.y, kTol) << lineFirst;
            const KtGeCircArc2d made(KtGePoint2d(got.x, got.y), r.radius);
            ExpectTouches(made, r.line, 1);
            ExpectTouches(made, r.circle, r.side);
        }
    }
}

// Unit circles 10 apart: a radius of 5 reaches both (the triangle of sides
// 6, 6, 10 puts the centre at (5, +-sqrt(11)) on the side of the first
// pick); a radius of 3 cannot (1 + 1 + 6 < 10).
TEST(CAD_GeoTangentCircle2, TwoCirclesFromTheTriangleOfCentreDistances)
{
    for (double side : {1.0, -1.0}) {
        const KtGeoTangentCurve curves[2] = {Circle(0, 0, 1, 0, 2 * side), Circle(10, 0, 1, 10, 2 * side)};
        KtGePoint3d got;
        ASSERT_EQ(CAD_GeoTangentCircle2(curves, 5.0, &got), 1);
        EXPECT_NEAR(got.x, 5, kTol);
        EXPECT_NEAR(got.y, std::sqrt(11.0) * side, kTol);
    }
    const KtGeoTangentCurve apart[2] = {Circle(0, 0, 1, 0, 2), Circle(10, 0, 1, 10, 2)};
    KtGePoint3d got(-7, -8, 0);
    EXPECT_EQ(CAD_GeoTangentCircle2(apart, 3.0, &got), 0);
    const KtGeoTangentCurve same[2] = {Circle(1, 1, 1, 1, 3), Circle(1, 1, 2, 1, 4)};
    EXPECT_EQ(CAD_GeoTangentCircle2(same, 3.0, &got), 0);
    EXPECT_EQ(got.x, -7);
    EXPECT_EQ(got.y, -8);
}

TEST(CAD_GeoTangentCircle2, ParallelLinesAndRadiiNotAboveZeroGiveNothing)
{
    const KtGeoTangentCurve crossing[2] = {Line(-10, 0, 10, 0, 5, 0), Line(0, -10, 0, 10, 0, 5)};
    const KtGeoTangentCurve parallel[2] = {Line(-10, 0, 10, 0, 5, 0), Line(-10, 2, 10, 2, 5, 2)};
    const KtGeoTangentCurve same[2] = {Line(-10, 0, 10, 0, 5, 0), Line(-10, 0, 10, 0, 5, 0)};
    const KtGeoTangentCurve circles[2] = {Circle(0, 0, 1, 0, 2), Circle(4, 0, 1, 4, 2)};
    const KtGeoTangentCurve point[2] = {Circle(0, 0, 0, 0, 2), Circle(4, 0, 1, 4, 2)};
    const KtGeoTangentCurve pointOnLine[2] = {Line(-10, 0, 10, 0, 5, 0), Circle(0, 5, 0, 1, 7)};
    const KtGeoTangentCurve nanCircle[2] = {Line(-10, 0, 10, 0, 5, 0), Circle(0, 5, kNaN, 1, 7)};
    const struct {
        const char* name;
        const KtGeoTangentCurve* curves;
        double radius;
    } rows[] = {
        {"parallel", parallel, 1}, {"one line twice", same, 1}, {"radius 0", crossing, 0},
        {"radius -1", crossing, -1}, {"radius NaN", crossing, kNaN}, {"circles, radius 0", circles, 0},
        {"circles, radius NaN", circles, kNaN}, {"a circle of radius 0", point, 2},
        {"a line and a circle of radius 0", pointOnLine, 2}, {"a line and a circle of radius NaN", nanCircle, 2},
    };
    for (const auto& r : rows) {
        KtGePoint3d got(-7, -8, 0);
        EXPECT_EQ(CAD_GeoTangentCircle2(r.curves, r.radius, &got), 0) << r.name;
        EXPECT_EQ(got.x, -7) << r.name;
        EXPECT_EQ(got.y, -8) << r.name;
    }
}

} // namespace
