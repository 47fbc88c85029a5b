// The curve layer against closed forms: arc lengths (ellipse quadrants against a series), walks by length, closest points, bounds, intersections, bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeCurveCurveInt.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

// The quarter perimeter of an ellipse by the Gauss-Kummer series, summed in
// long double far past double precision.
double quadrantBySeries(double a, double b)
{
    // The series is pi (a + b) times the sum of binom(1/2, n)^2 h^n, where h is the square of (a -
    // b) / (a + b). In the loop c carries the binomial coefficient and hn the power of h, each
    // from its predecessor: c is 0.5 for n = 1 and -0.125 for n = 2.
    long double h = (long double)(a - b) / (a + b);
    h *= h;
    long double c = 1.0L, hn = 1.0L, sum = 1.0L;
    for (int n = 1; n < 200000; ++n) {
        c *= (0.5L - (n - 1)) / n;
        hn *= h;
        long double term = c * c * hn;
        sum += term;
        // Thin ellipses converge slowly: radii 1 and 0.001 give h of about 0.996 and need
        // thousands of terms, hence the high cap on n.
        if (term < 1e-24L * sum)
            break;
    }
    return double(3.14159265358979323846264338L * (a + b) * sum / 4.0L);
}

// An independent reference for any arc: Simpson's rule in long double with a
// fine fixed grid.
double lengthBySimpson(double a, double b, double t0, double t1)
{
    // Must be even, since Simpson's rule takes the intervals in pairs, with weights 1, 4, 2, ...,
    // 4, 1.
    const int n = 200000;
    long double h = (long double)(t1 - t0) / n, sum = 0;
    // The speed of the point (a cos t, b sin t); its integral over t is the length.
    auto f = [&](long double t) { return sqrtl(a * a * sinl(t) * sinl(t) + b * b * cosl(t) * cosl(t)); };
    for (int i = 0; i <= n; ++i) {
        long double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        sum += w * f(t0 + i * h);
    }
    return double(sum * h / 3);
}

TEST(GeCurveLength, CircleClosedForms)
{
    // The normal is not of unit length, and it must not stretch the arc: only the radius 2.5 and
    // the sweep 2.1 - 0.3 = 1.8 count.
    AcGeCircArc3d arc(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 1), AcGeVector3d(1, 0, 0), 2.5, 0.3, 2.1);
    EXPECT_NEAR(arc.length(), 2.5 * 1.8, 1e-14);
    // The generic quadrature of the curve base agrees with the closed form.
    EXPECT_NEAR(arc.AcGeCurve3d::length(0.3, 2.1), 2.5 * 1.8, 1e-12);
    AcGeCircArc2d full(AcGePoint2d(0, 0), 3.0);
    EXPECT_NEAR(full.length(), kTwoPi * 3.0, 1e-14);
    EXPECT_TRUE(full.isClosed());
    // An ellipse with equal radii has to give the perimeter of the circle.
    AcGeEllipArc3d round(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 2, 2);
    EXPECT_NEAR(round.length(), kTwoPi * 2.0, 1e-14);
}

TEST(GeCurveLength, EllipseQuadrantsAgainstSeries)
{
    struct Case {
        const char* name;
        double a, b;
    } cases[] = {{"Circle", 1, 1}, {"Half", 2, 1}, {"Tenth", 1, 0.1}, {"Hundredth", 10, 0.1},
        {"Thousandth", 1, 0.001}, {"Large", 5e4, 3e4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double expected = quadrantBySeries(c.a, c.b);
        // The axis vectors have length root 2 but serve as directions only; the size comes from
        // the two radii, so the expected value needs no correction. The tolerances are relative
        // because the cases range from radius 1 to 5e4.
        AcGeEllipArc3d e(AcGePoint3d(7, 8, 9), AcGeVector3d(1, 1, 0), AcGeVector3d(-1, 1, 0), c.a, c.b);
        EXPECT_NEAR(e.length(0, kPi / 2), expected, 1e-12 * expected);
        EXPECT_NEAR(e.length(), 4 * expected, 4e-12 * expected);
        // The minor radius larger than the major: the other branch of the integral.
        AcGeEllipArc2d tall(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), c.b, c.a);
        // The quadrants of an ellipse are equally long, so swapping the radii and measuring the
        // second quadrant must give the same value.
        EXPECT_NEAR(tall.length(kPi / 2, kPi), expected, 1e-12 * expected);
    }
}

TEST(GeCurveLength, PartialAndTinyArcs)
{
    // The cases aim at hard spots: a sweep of 13.5 radians, which is more than two turns; a
    // stretch across the sharp end of a thin ellipse, where the speed falls to the minor radius;
    // and a sweep of 1e-7, where subtracting two nearly equal lengths would lose most digits.
    struct Case {
        double a, b, t0, t1;
    } cases[] = {{3, 1, 0.2, 1.3}, {3, 1, -4.0, 9.5}, {1, 0.01, -0.05, 0.05}, {1, 0.3, 2.0, 2.0 + 1e-7},
        {1, 0.001, 1e-4, 2e-4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.t0 << " " << c.t1);
        AcGeEllipArc2d e(AcGePoint2d(0, 0), AcGeVector2d(0, 1), AcGeVector2d(-1, 0), c.a, c.b);
        double expected = lengthBySimpson(c.a, c.b, c.t0, c.t1);
        EXPECT_NEAR(e.length(c.t0, c.t1), expected, 1e-10 * expected);
        // Length carries no sign: exchanging the limits gives the same value and not its negative.
        EXPECT_NEAR(e.length(c.t1, c.t0), expected, 1e-10 * expected);
    }
}

TEST(GeCurveLength, ParamAtLengthWalksBack)
{
    AcGeEllipArc3d full(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 4, 0.5);
    double perimeter = full.length();
    // The last walk is longer than the perimeter. On a closed curve the parameter simply runs on
    // past a full turn, and the length between the two parameters still has to equal the distance
    // walked.
    for (double len : {1e-9, 0.3, 2.5, 7.0, 1.5 * perimeter + 0.1}) {
        SCOPED_TRACE(len);
        double t = full.paramAtLength(0.4, len, true);
        // The tolerance grows with the distance but never falls below 1e-10, so the shortest walk,
        // 1e-9, is checked to a tenth of itself.
        EXPECT_NEAR(full.length(0.4, t), len, 1e-10 * std::max(1.0, len));
        // With false the walk goes against the parameter, so it ends below the start 0.4.
        double back = full.paramAtLength(0.4, len, false);
        EXPECT_LT(back, 0.4 + 1e-12);
        EXPECT_NEAR(full.length(back, 0.4), len, 1e-10 * std::max(1.0, len));
    }
    AcGeEllipArc2d arc(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 4, 1, 0, 1);
    EXPECT_DOUBLE_EQ(arc.paramAtLength(0, 1e6), 1.0); // an open arc stops at its end
    AcGeCircArc3d circle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 2.0);
    // On radius 2 a distance of pi is an angle of pi / 2.
    EXPECT_NEAR(circle.paramAtLength(0, kPi), kPi / 2, 1e-15);
}

TEST(GeCurveClosest, ReallyClosest)
{
    AcGeEllipArc3d e(AcGePoint3d(1, 1, 0), AcGeVector3d(1, 2, 0), AcGeVector3d(-2, 1, 0), 5, 0.8, 0.5, 5.0);
    AcGeCircArc3d c(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 2, 1.0, 4.0);
    // The probes include places where the nearest point is not unique or not obvious: the centre
    // of the ellipse (1, 1, 0), the centre of the circle (0, 0, 1), points off the planes of the
    // arcs, and (2, 0, 1), which is on the full circle but outside the arc's sweep from 1 to 4.
    const AcGePoint3d probes[] = {{1, 1, 0}, {7, 9, 0}, {-3, 2, 1}, {1.2, 0.9, 0}, {0, -6, 3}, {2, 0, 1},
        {0, 0, 1}, {30, -1, 0}};
    const AcGeCurve3d* curves[] = {&e, &c};
    for (const AcGeCurve3d* curve : curves) {
        AcGeInterval range;
        curve->getInterval(range);
        for (const auto& p : probes) {
            SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
            double ours = curve->distanceTo(p);
            double best = INFINITY;
            const int n = 50000;
            for (int i = 0; i <= n; ++i) {
                double t = range.lowerBound() + (range.upperBound() - range.lowerBound()) * i / n;
                best = std::min(best, curve->evalPoint(t).distanceTo(p));
            }
            // The sampled points lie on the curve, so the true distance cannot exceed their best
            // by more than rounding. The next check bounds it from the other side, so a result
            // that is too small fails as well.
            EXPECT_LE(ours, best + 1e-12);
            EXPECT_GT(ours, best - 1e-6); // the grid itself is only this fine
            // The parameter of the closest point must stay within the arc even where the foot on
            // the full curve falls outside it.
            double t = curve->paramOf(p);
            EXPECT_TRUE(range.contains(t));
        }
    }
    EXPECT_TRUE(e.isOn(e.evalPoint(2.0)));
    double t = 0;
    EXPECT_TRUE(e.isOn(e.evalPoint(2.0), t));
    EXPECT_NEAR(t, 2.0, 1e-9);
    // A point lifted 1e-6 out of the plane is already beyond the default tolerance.
    EXPECT_FALSE(e.isOn(e.evalPoint(2.0) + AcGeVector3d(0, 0, 1e-6)));
}

TEST(GeCurveClosest, PlaneArcsWithTolerance)
{
    // A clockwise arc from (1, 0) over the bottom to (-1, 0).
    AcGeCircArc2d arc(AcGePoint2d(1, 0), AcGePoint2d(0, -1), AcGePoint2d(-1, 0));
    // The parameters expected below count along the clockwise direction, so the test stops here if
    // the arc came out the other way.
    ASSERT_TRUE(arc.isClockWise());
    AcGeTol loose;
    loose.setEqualPoint(0.01);
    // The point is 0.005 off the circle, inside the tolerance of 0.01; the next one, 0.02 off, is
    // not.
    EXPECT_TRUE(arc.isOn(AcGePoint2d(0, -1.005), loose));
    EXPECT_FALSE(arc.isOn(AcGePoint2d(0, -1.02), loose));
    EXPECT_FALSE(arc.isOn(AcGePoint2d(0, 1), loose)); // on the circle, outside the sweep
    EXPECT_TRUE(arc.closestPointTo(AcGePoint2d(0.2, 3)).isEqualTo(AcGePoint2d(1, 0))); // the nearer end
    EXPECT_TRUE(arc.closestPointTo(AcGePoint2d(-0.2, 3)).isEqualTo(AcGePoint2d(-1, 0)));
    EXPECT_NEAR(arc.distanceTo(AcGePoint2d(0, -3)), 2, 1e-15);
    double t = 0;
    EXPECT_TRUE(arc.isOn(AcGePoint2d(std::sqrt(0.5), -std::sqrt(0.5)), t));
    // On a clockwise arc the parameter still grows from the start: the point 45 degrees below (1,
    // 0) has pi / 4 and not -pi / 4.
    EXPECT_NEAR(t, kPi / 4, 1e-12);
    EXPECT_TRUE(arc.closestPointTo(arc.center()).isEqualTo(arc.startPoint())); // any point is closest: the start
}

TEST(GeCurveBounds, BlocksHoldEverySample)
{
    AcGeEllipArc3d e(AcGePoint3d(1, 1, 1), AcGeVector3d(1, 2, 3), AcGeVector3d(-2, 1, 0), 5, 2, 0.5, 4.0);
    AcGeCircArc2d c(AcGePoint2d(0, 0), 1, 0.1, 3.0);
    AcGeBoundBlock3d be = e.orthoBoundBlock();
    AcGeBoundBlock2d bc = c.orthoBoundBlock();
    // The sweep from 0.1 to 3.0 passes pi / 2, so the top of the circle bounds y. It stops short
    // of pi, so the least x is that of the end point, cos 3, and not -1.
    EXPECT_NEAR(bc.maxPoint().y, 1.0, 1e-15);
    EXPECT_NEAR(bc.minPoint().x, std::cos(3.0), 1e-15);
    for (int i = 0; i <= 1000; ++i) {
        AcGePoint3d p = e.evalPoint(0.5 + 3.5 * i / 1000);
        // The box is widened by 1e-12 because a sample close to where the curve touches a face may
        // round to just outside.
        EXPECT_TRUE(AcGeBoundBlock3d(be.minPoint() - AcGeVector3d(1e-12, 1e-12, 1e-12),
            be.maxPoint() + AcGeVector3d(1e-12, 1e-12, 1e-12)).contains(p));
    }
}

TEST(GeCurveArcs, ConstructionsAndTransforms)
{
    // The middle point decides which way the arc runs. The same three points taken in reverse,
    // below, give the clockwise arc.
    AcGeCircArc2d ccw(AcGePoint2d(1, 0), AcGePoint2d(0, 1), AcGePoint2d(-1, 0));
    EXPECT_TRUE(ccw.center().isEqualTo(AcGePoint2d(0, 0)));
    EXPECT_FALSE(ccw.isClockWise());
    EXPECT_NEAR(ccw.endAng() - ccw.startAng(), kPi, 1e-15);
    EXPECT_TRUE(ccw.evalPoint((ccw.startAng() + ccw.endAng()) / 2).isEqualTo(AcGePoint2d(0, 1)));
    AcGeCircArc2d cw(AcGePoint2d(-1, 0), AcGePoint2d(0, 1), AcGePoint2d(1, 0));
    EXPECT_TRUE(cw.isClockWise());
    EXPECT_TRUE(cw.startPoint().isEqualTo(AcGePoint2d(-1, 0)));
    EXPECT_TRUE(cw.endPoint().isEqualTo(AcGePoint2d(1, 0)));
    AcGeCircArc2d unchanged(AcGePoint2d(5, 5), 2);
    // Points on one line define no circle, so set leaves the arc as it was, with its centre at (5,
    // 5).
    unchanged.set(AcGePoint2d(0, 0), AcGePoint2d(1, 1), AcGePoint2d(2, 2)); // collinear
    EXPECT_TRUE(unchanged.center().isEqualTo(AcGePoint2d(5, 5)));

    // A bulge is the tangent of a quarter of the included angle, so 1 is a half circle. A positive
    // one runs counter-clockwise, which from (0, 0) to (2, 0) leads below the chord through (1,
    // -1).
    AcGeCircArc2d bulge(AcGePoint2d(0, 0), AcGePoint2d(2, 0), 1.0);
    EXPECT_TRUE(bulge.center().isEqualTo(AcGePoint2d(1, 0)));
    EXPECT_TRUE(bulge.evalPoint((bulge.startAng() + bulge.endAng()) / 2).isEqualTo(AcGePoint2d(1, -1)));
    // With false the third argument is the height of the arc over its chord instead of a bulge.
    // The value -1 puts the arc above the chord, so it runs clockwise through (1, 1).
    AcGeCircArc2d sagitta(AcGePoint2d(0, 0), AcGePoint2d(2, 0), -1.0, false);
    EXPECT_TRUE(sagitta.isClockWise());
    EXPECT_TRUE(sagitta.evalPoint((sagitta.startAng() + sagitta.endAng()) / 2).isEqualTo(AcGePoint2d(1, 1)));
    double area = 0;
    EXPECT_TRUE(bulge.area(bulge.startAng(), bulge.endAng(), area));
    // Half of a disc of radius 1. The qualified call below runs the base class version on the same
    // arc, which must agree with the arc's own.
    EXPECT_NEAR(area, kPi / 2, 1e-14);
    EXPECT_TRUE(bulge.AcGeCurve2d::area(bulge.startAng(), bulge.endAng(), area)); // generic Green's form
    EXPECT_NEAR(area, kPi / 2, 1e-12);

    AcGeCircArc3d three(AcGePoint3d(1, 0, 5), AcGePoint3d(0, 1, 5), AcGePoint3d(-1, 0, 5));
    EXPECT_TRUE(three.center().isEqualTo(AcGePoint3d(0, 0, 5)));
    EXPECT_TRUE(three.normal().isEqualTo(AcGeVector3d::kZAxis));

    // A mirror turns a counter-clockwise 2D arc clockwise; its points follow.
    AcGeMatrix2d mirror;
    // A default matrix is the identity, so negating this one entry flips x and keeps y.
    mirror.entry[0][0] = -1;
    AcGeCircArc2d m = ccw;
    m.transformBy(mirror * AcGeMatrix2d::scaling(2.0));
    EXPECT_TRUE(m.isClockWise());
    // The transform keeps the parameters too: the image of the point at t is again the point at t,
    // although the sense of the arc has changed.
    for (double t : {0.0, 1.0, kPi})
        EXPECT_TRUE(m.evalPoint(t).isEqualTo(mirror * AcGeMatrix2d::scaling(2.0) * ccw.evalPoint(t)));
}

TEST(GeCurveArcs, EllipseTransformKeepsPoints)
{
    AcGeEllipArc3d e(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 3, 1, 0.2, 2.5);
    AcGeMatrix3d m = AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 1)) * AcGeMatrix3d::scaling(AcGeScale3d(1, 2, 0.5));
    m.entry[0][1] = 0.6; // a shear: the image axes are conjugate, not principal
    AcGeEllipArc3d t = e;
    t.transformBy(m);
    // The images of the old axes are no longer square to each other under the shear, so the
    // transform has to find the new principal axes and order the radii.
    EXPECT_TRUE(t.majorAxis().isPerpendicularTo(t.minorAxis(), AcGeTol(1e-10, 1e-9)));
    EXPECT_GE(t.majorRadius(), t.minorRadius());
    EXPECT_TRUE(t.startPoint().isEqualTo(m * e.startPoint(), AcGeTol(1e-9, 1e-12)));
    EXPECT_TRUE(t.endPoint().isEqualTo(m * e.endPoint(), AcGeTol(1e-9, 1e-12)));
    // New principal axes shift the parameters, so points are not compared at equal s; each image
    // only has to lie on the transformed arc. The ends, checked above, must still match one to
    // one.
    for (double s = 0.2; s < 2.5; s += 0.3)
        EXPECT_LT(t.distanceTo(m * e.evalPoint(s)), 1e-9);
    AcGeEllipArc3d flat = e;
    flat.transformBy(AcGeMatrix3d::scaling(0.0)); // everything to a point: kept
    EXPECT_TRUE(flat.center().isEqualTo(e.center()));
}

// The curves are held by shared_ptr because the test framework copies its parameters and the base
// class cannot be copied by value without losing the concrete curve.
struct IntCase {
    std::string name;
    std::shared_ptr<AcGeCurve3d> a, b;
    int count;
};

// Found by gtest through argument lookup, so that a failing case prints its name instead of the
// raw bytes of the struct.
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class CurveIntersections : public testing::TestWithParam<IntCase> {};

TEST_P(CurveIntersections, PointsLieOnBoth)
{
    const IntCase& c = GetParam();
    AcGeCurveCurveInt3d xs(*c.a, *c.b);
    EXPECT_EQ(xs.numIntPoints(), c.count);
    for (int i = 0; i < xs.numIntPoints(); ++i) {
        AcGePoint3d p = xs.intPoint(i);
        EXPECT_LT(c.a->distanceTo(p), 1e-9) << i;
        EXPECT_LT(c.b->distanceTo(p), 1e-9) << i;
        double t1 = 0, t2 = 0;
        // Each parameter belongs to its own curve in the order given to the constructor: t1 is for
        // a and t2 for b. Evaluating both must lead back to the same point.
        ASSERT_TRUE(xs.getIntParams(i, t1, t2));
        EXPECT_LT(c.a->evalPoint(t1).distanceTo(p), 1e-9);
        EXPECT_LT(c.b->evalPoint(t2).distanceTo(p), 1e-9);
    }
    // The order of the two curves must not change how many points are found, even when they are of
    // different kinds.
    AcGeCurveCurveInt3d swapped(*c.b, *c.a);
    EXPECT_EQ(swapped.numIntPoints(), c.count);
    double u = 0, v = 0;
    // The index equal to the count is the first invalid one and must be refused.
    EXPECT_FALSE(xs.getIntParams(xs.numIntPoints(), u, v));
}

std::shared_ptr<AcGeCurve3d> seg(AcGePoint3d p, AcGePoint3d q) { return std::make_shared<AcGeLineSeg3d>(p, q); }
std::shared_ptr<AcGeCurve3d> line(AcGePoint3d p, AcGeVector3d v) { return std::make_shared<AcGeLine3d>(p, v); }
// The angles s and e count from n.perpVector(), so where a partial arc lies depends on the
// perpendicular chosen for n.
std::shared_ptr<AcGeCurve3d> circle(AcGePoint3d c, AcGeVector3d n, double r, double s = 0, double e = kTwoPi)
{
    return std::make_shared<AcGeCircArc3d>(c, n, n.perpVector(), r, s, e);
}
std::shared_ptr<AcGeCurve3d> ellipse(AcGePoint3d c, AcGeVector3d major, AcGeVector3d minor, double a, double b,
    double s = 0, double e = kTwoPi)
{
    return std::make_shared<AcGeEllipArc3d>(c, major, minor, a, b, s, e);
}

const AcGeVector3d Z = AcGeVector3d::kZAxis;

// Some counts deserve a word. Coinciding circles share infinitely many points and report 0. The
// second segment of SegmentsMiss stops just before (1, 1), where the first one ends. The point
// (0.6, 0.8) is on the unit circle, so the vertical line meets it once. Circles in the xy and yz
// planes meet at (0, 1, 0) and (0, -1, 0). Of the four crossings of the full ellipses, the upper
// half of one and the left half of the other share only the upper left.
INSTANTIATE_TEST_SUITE_P(GeCurve, CurveIntersections,
    testing::Values(IntCase{"SegmentsCross", seg({0, 0, 0}, {2, 2, 0}), seg({0, 2, 0}, {2, 0, 0}), 1},
        IntCase{"SegmentsMiss", seg({0, 0, 0}, {1, 1, 0}), seg({0, 2, 0}, {0.9, 1.1, 0}), 0},
        IntCase{"LineThroughCircle", line({-5, 0.5, 0}, {1, 0, 0}), circle({0, 0, 0}, Z, 1), 2},
        IntCase{"LineTouchesCircle", line({-5, 1, 0}, {1, 0, 0}), circle({0, 0, 0}, Z, 1), 1},
        IntCase{"LinePiercesCirclePlane", line({0.6, 0.8, -3}, {0, 0, 1}), circle({0, 0, 0}, Z, 1), 1},
        IntCase{"LinePiercesInsideDisc", line({0.1, 0.1, -3}, {0, 0, 1}), circle({0, 0, 0}, Z, 1), 0},
        IntCase{"SegmentEndsInsideCircle", seg({0, 0, 0}, {0.5, 0, 0}), circle({0, 0, 0}, Z, 1), 0},
        IntCase{"SegmentAndUpperArc", seg({-2, 0.5, 0}, {2, 0.5, 0}), circle({0, 0, 0}, Z, 1, 0, kPi / 2), 1},
        IntCase{"LineThroughEllipse", line({0, -9, 0}, {1, 3, 0}), ellipse({1, 0, 0}, {1, 1, 0}, {-1, 1, 0}, 4, 1), 2},
        IntCase{"CirclesCross", circle({0, 0, 0}, Z, 1), circle({1, 1, 0}, Z, 1), 2},
        IntCase{"CirclesTouch", circle({0, 0, 0}, Z, 1), circle({2, 0, 0}, Z, 1), 1},
        IntCase{"CirclesApart", circle({0, 0, 0}, Z, 1), circle({3, 0, 0}, Z, 1), 0},
        IntCase{"ConcentricCircles", circle({0, 0, 0}, Z, 1), circle({0, 0, 0}, Z, 2), 0},
        IntCase{"SameCircle", circle({0, 0, 0}, Z, 1), circle({0, 0, 0}, -Z, 1), 0},
        IntCase{"CirclesInCrossingPlanes", circle({0, 0, 0}, Z, 1), circle({0, 0, 0}, AcGeVector3d::kXAxis, 1), 2},
        IntCase{"CirclesInParallelPlanes", circle({0, 0, 0}, Z, 1), circle({0, 0, 1}, Z, 1), 0},
        IntCase{"EllipsesFourPoints", ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 1),
            ellipse({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 3, 1), 4},
        IntCase{"EllipsesTouchTwice", ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 1),
            ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 2), 2},
        IntCase{"EllipseAndCircle", ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 1), circle({2, 0.5, 0}, Z, 1), 2},
        IntCase{"EllipseArcsHalves", ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 1, 0, kPi),
            ellipse({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 3, 1, 0, kPi), 1},
        IntCase{"TiltedEllipses", ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, 3, 1),
            ellipse({0, 0, 0}, {0, 1, 1}, {-1, 0, 0}, 3, 1), 4}),
    [](const auto& info) { return info.param.name; });

// The maker is a plain function pointer, so the lambdas in the table cannot capture anything; the
// origin comes in as an argument and the flag picks the second curve of the pair.
struct FarCase {
    std::string name;
    // The curves built about a given origin, and their common points about
    // the origin worked out by hand.
    std::shared_ptr<AcGeCurve3d> (*make)(const AcGePoint3d& o, bool second);
    // Given relative to the origin o, and empty where the curves must miss each other.
    std::vector<AcGePoint3d> points;
};

AcGePoint3d at(const AcGePoint3d& o, double x, double y) { return o + AcGeVector3d(x, y, 0); }

// Site plans in survey coordinates lie 1e6 to 1e8 inches from the origin:
// the same figures there meet in the same points, moved.
TEST(GeCurveIntersections, FarFromTheOrigin)
{
    // The roots behind the expected points. Ellipse x^2/9 + y^2 = 1 and circle (x - 3)^2 + y^2 = 1
    // give x = 2.25 and y^2 = 63/144. The two crossed ellipses give x^2 = y^2 = 0.9. The line y =
    // 0.5 cuts the unit circle at x^2 = 0.75.
    const double r63 = std::sqrt(63.0) / 12, r09 = std::sqrt(0.9), r75 = std::sqrt(0.75);
    // Radii 1.3 about the origin and 0.9 about (1.1, 0.7): the common chord
    // lies at a = (r1^2 - r2^2 + d^2) / 2d along the centre line, h either side.
    long double d = std::hypot(1.1L, 0.7L), a = (1.69L - 0.81L + d * d) / (2 * d), h = std::sqrt(1.69L - a * a);
    // (ex, ey) is the unit vector along the centre line and (-ey, ex) the one square to it; the
    // two points are a along the first and h either way along the second.
    long double ex = 1.1L / d, ey = 0.7L / d;
    const AcGePoint3d q1(double(a * ex - h * ey), double(a * ey + h * ex), 0);
    const AcGePoint3d q2(double(a * ex + h * ey), double(a * ey - h * ex), 0);
    const std::vector<FarCase> cases = {
        {"unit circles crossing",
            [](const AcGePoint3d& o, bool b) { return b ? circle(at(o, 1, 1), Z, 1) : circle(o, Z, 1); },
            {{1, 0, 0}, {0, 1, 0}}},
        {"circles of radius 100 crossing",
            [](const AcGePoint3d& o, bool b) { return b ? circle(at(o, 100, 100), Z, 100) : circle(o, Z, 100); },
            {{100, 0, 0}, {0, 100, 0}}},
        {"circles of odd radii crossing",
            [](const AcGePoint3d& o, bool b) { return b ? circle(at(o, 1.1, 0.7), Z, 0.9) : circle(o, Z, 1.3); },
            {q1, q2}},
        {"circles touching",
            [](const AcGePoint3d& o, bool b) { return b ? circle(at(o, 2, 0), Z, 1) : circle(o, Z, 1); },
            {{1, 0, 0}}},
        {"circles missing by 1e-5",
            [](const AcGePoint3d& o, bool b) { return b ? circle(at(o, 2 + 1e-5, 0), Z, 1) : circle(o, Z, 1); }, {}},
        {"segments missing by 1e-5",
            [](const AcGePoint3d& o, bool b) { return b ? seg(at(o, 1 + 1e-5, 1), at(o, 2, 0)) : seg(o, at(o, 1, 1)); },
            {}},
        {"line through a circle",
            [](const AcGePoint3d& o, bool b) { return b ? line(at(o, -5, 0.5), {1, 0, 0}) : circle(o, Z, 1); },
            {{r75, 0.5, 0}, {-r75, 0.5, 0}}},
        {"ellipse and circle",
            [](const AcGePoint3d& o, bool b) {
                return b ? circle(at(o, 3, 0), Z, 1) : ellipse(o, {1, 0, 0}, {0, 1, 0}, 3, 1);
            },
            {{2.25, r63, 0}, {2.25, -r63, 0}}},
        {"ellipses in four points",
            [](const AcGePoint3d& o, bool b) {
                return b ? ellipse(o, {0, 1, 0}, {-1, 0, 0}, 3, 1) : ellipse(o, {1, 0, 0}, {0, 1, 0}, 3, 1);
            },
            {{r09, r09, 0}, {-r09, r09, 0}, {-r09, -r09, 0}, {r09, -r09, 0}}},
        {"segments crossing",
            [](const AcGePoint3d& o, bool b) { return b ? seg(at(o, 0, 2), at(o, 2, 0)) : seg(o, at(o, 2, 2)); },
            {{1, 1, 0}}},
    };
    for (double offset : {0.0, 1e4, 1e6, 8e6, 1e7, 5e7, 1e8}) {
        // The second origin mixes signs and lifts the figure out of the plane z = 0, so a large z
        // is covered as well.
        for (const AcGePoint3d& o : {AcGePoint3d(offset, offset, 0), AcGePoint3d(offset, -offset, offset / 2)}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name + " at (" + std::to_string(o.x) + ", " + std::to_string(o.y) + ", " +
                    std::to_string(o.z) + ")");
                auto a = c.make(o, false), b = c.make(o, true);
                AcGeCurveCurveInt3d xs(*a, *b);
                EXPECT_EQ(xs.numIntPoints(), int(c.points.size()));
                // A few units in the last place of the coordinates, and a
                // tangent's point along the common tangent.
                double slack = 1e-9 + 1e-13 * offset;
                // Where circles touch, a tiny error in the gap moves the point much further along
                // the tangent: unit circles overlapping by e cross about root e from the touching
                // point, so 1e-10 already means 1e-5.
                if (c.name == "circles touching")
                    slack = 1e-5 + 1e-12 * offset;
                for (const auto& expected : c.points) {
                    AcGePoint3d want = o + expected.asVector();
                    // The order of the points found is left open, so each expected point is
                    // matched with the nearest one. Together with the count above, this leaves no
                    // room for a doubled or a stray point.
                    double best = 1e300;
                    for (int i = 0; i < xs.numIntPoints(); ++i)
                        best = std::min(best, xs.intPoint(i).distanceTo(want));
                    EXPECT_LT(best, slack);
                }
            }
        }
    }
}

TEST(GeCurveIntersections, TwoDimensionalForms)
{
    AcGeCircArc2d c(AcGePoint2d(0, 0), 1);
    int n = 0;
    AcGePoint2d p1, p2;
    EXPECT_TRUE(c.intersectWith(AcGeLine2d(AcGePoint2d(0, 0), AcGeVector2d(1, 1)), n, p1, p2));
    EXPECT_EQ(n, 2);
    EXPECT_NEAR(p1.distanceTo(AcGePoint2d(0, 0)), 1, 1e-15);
    EXPECT_TRUE(c.intersectWith(AcGeCircArc2d(AcGePoint2d(1, 0), 1), n, p1, p2));
    EXPECT_EQ(n, 2);
    AcGeEllipArc2d e(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 2, 1);
    // The segment starts at the centre and leaves the ellipse once, at (2, 0); the opposite
    // crossing of its carrying line, (-2, 0), must not be counted.
    EXPECT_TRUE(e.intersectWith(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(5, 0)), n, p1, p2));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(p1.isEqualTo(AcGePoint2d(2, 0)));
    AcGeCurveCurveInt2d xs(e, AcGeCircArc2d(AcGePoint2d(2, 0), 0.5));
    EXPECT_EQ(xs.numIntPoints(), 2);
    EXPECT_TRUE(xs.intPoint(5).isEqualTo(AcGePoint2d::kOrigin)); // a bad index answers the origin
}

// The point of the ellipse about c with radii a along x and b along y
// nearest to p, by a fine sweep and a bisection on the derivative of the
// squared distance, in long double.
AcGePoint2d nearestOnEllipse(AcGePoint2d c, double a, double b, AcGePoint2d p)
{
    // Working relative to the centre keeps the formulas below to the bare radii.
    long double px = p.x - c.x, py = p.y - c.y;
    auto d2 = [&](long double t) { return (a * cosl(t) - px) * (a * cosl(t) - px) + (b * sinl(t) - py) * (b * sinl(t) - py); };
    const int n = 100000;
    long double best = 0, bestD = d2(0);
    for (int i = 1; i < n; ++i) {
        long double t = 2 * 3.14159265358979323846264338L * i / n;
        if (d2(t) < bestD) {
            bestD = d2(t);
            best = t;
        }
    }
    // The sweep advances by 2 pi / 100000, about 6.3e-5, so a window of 1e-4 on each side of the
    // best sample reaches past both neighbours and holds the minimum.
    long double lo = best - 1e-4L, hi = best + 1e-4L;
    for (int k = 0; k < 200; ++k) {
        long double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        // The distances at the two inner third points are compared and the outer third beside the
        // larger one is dropped. The window shrinks to two thirds each round, so 200 rounds take
        // it below the resolution of a long double.
        if (d2(m1) < d2(m2))
            hi = m2;
        else
            lo = m1;
    }
    long double t = (lo + hi) / 2;
    return AcGePoint2d(double(c.x + a * cosl(t)), double(c.y + b * sinl(t)));
}

TEST(GeCurveBadInput, DefinedResultsNeverHang)
{
    // A radius that is not a number: no length, no point, and a walk that
    // stays where it began.
    AcGeEllipArc3d nan(AcGePoint3d(NAN, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, NAN, 1);
    EXPECT_TRUE(std::isnan(nan.length()));
    // An arc whose length is NaN can fulfil no distance, so the walk must give up and return its
    // start instead of iterating on.
    EXPECT_EQ(nan.paramAtLength(0, 1), 0);
    AcGePoint3d none = nan.closestPointTo(AcGePoint3d(1, 1, 1));
    EXPECT_TRUE(std::isnan(none.x));
    AcGeCurveCurveInt3d noneMeet(nan, AcGeCircArc3d());
    EXPECT_EQ(noneMeet.numIntPoints(), 0);

    // With both radii zero the ellipse is a single point: the length is 0 and a walk stays at 0.5.
    // The segment below runs through that point, yet no intersection is reported.
    AcGeEllipArc3d zero(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 0, 0);
    EXPECT_EQ(zero.length(), 0);
    EXPECT_EQ(zero.paramAtLength(0.5, 3), 0.5);
    AcGeCurveCurveInt3d withZero(zero, AcGeLineSeg3d(AcGePoint3d(-1, 0, 0), AcGePoint3d(1, 0, 0)));
    EXPECT_EQ(withZero.numIntPoints(), 0);

    // Coordinates near the top of the double range: the same figure as the
    // ellipse about (1, -1) with radii 1 and 0.1, scaled by 1e300.
    AcGeEllipArc2d huge(AcGePoint2d(1e300, -1e300), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 1e300, 1e299);
    // Results are divided by 1e300 so that they can be compared with the small figure. Inside the
    // curve code squares of such coordinates would overflow, so it has to scale before squaring.
    EXPECT_NEAR(huge.length() / 1e300, 4 * quadrantBySeries(1, 0.1), 1e-12);
    AcGePoint2d nearest = huge.closestPointTo(AcGePoint2d(0, 0));
    AcGePoint2d expected = nearestOnEllipse(AcGePoint2d(1, -1), 1, 0.1, AcGePoint2d(0, 0));
    EXPECT_NEAR(nearest.x / 1e300, expected.x, 1e-9);
    EXPECT_NEAR(nearest.y / 1e300, expected.y, 1e-9);

    // An infinite radius: every sweep is infinitely long, and no finite walk
    // leaves the start. Sweeps beyond a turn are cut to one turn.
    AcGeEllipArc2d inf(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), INFINITY, 1, 0, 1e300);
    // The sweep asked for is 1e300 long; the start stays and the end is cut to one turn after it.
    EXPECT_EQ(inf.endAng() - inf.startAng(), kTwoPi);
    EXPECT_EQ(inf.length(), HUGE_VAL);
    EXPECT_EQ(inf.paramAtLength(0, 1e300), 0);
    // The end lies before the start, and neighbouring doubles near 1e300 are much further apart
    // than a turn. The exact sweep is therefore not checked, only that the start is kept and the
    // sweep lies between 0 and one turn.
    AcGeCircArc2d arc(AcGePoint2d(0, 0), 1, 1e300, -1e300);
    EXPECT_EQ(arc.startAng(), 1e300);
    EXPECT_GE(arc.endAng() - arc.startAng(), 0);
    EXPECT_LE(arc.endAng() - arc.startAng(), kTwoPi);
    // A normal and a reference vector of zero length: the z axis and a unit
    // vector square to it.
    AcGeCircArc3d weird(AcGePoint3d::kOrigin, AcGeVector3d::kIdentity, AcGeVector3d::kIdentity, 1, 0, 1);
    EXPECT_TRUE(weird.normal().isEqualTo(AcGeVector3d::kZAxis));
    EXPECT_TRUE(weird.refVec().isUnitLength());
    EXPECT_NEAR(weird.refVec().dotProduct(weird.normal()), 0, 1e-15);
    AcGeCircArc2d circle(AcGePoint2d(0, 0), 1);
    int n = 7;
    AcGePoint2d p(3, 4), q(5, 6);
    // A segment without length and, below, a line through a NaN point both count as no
    // intersection, so the call returns false.
    EXPECT_FALSE(circle.intersectWith(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(0, 0)), n, p, q));
    EXPECT_FALSE(circle.intersectWith(AcGeLine2d(AcGePoint2d(NAN, 0), AcGeVector2d(1, 0)), n, p, q));
}

} // namespace

TEST(AcGeCurve3dSamples, RunFromTheStartToTheEndOfTheInterval)
{
    // The half circle of radius 2 about (1, 0, 0) is sampled at 0, pi / 2 and pi, with both ends
    // included: x = 3, the top at y = 2, then x = -1.
    const AcGeCircArc3d arc(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 2.0, 0.0,
                            3.141592653589793);
    std::vector<AcGePoint3d> points;
    arc.getSamplePoints(3, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(3, 0, 0)));
    EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(1, 2, 0)));
    EXPECT_TRUE(points[2].isEqualTo(AcGePoint3d(-1, 0, 0)));
    // A single sample is the start. Spacing the samples by the interval over count - 1 would
    // divide by zero here, so this count needs its own treatment.
    arc.getSamplePoints(1, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(3, 0, 0)));
    // The vector still holds the point of the previous call; asking for no samples must empty it
    // and not leave the old content.
    arc.getSamplePoints(0, points);
    EXPECT_TRUE(points.empty());
}
