// Elliptical arcs: angle conventions, conjugate radii, lengths, areas, outlines, intersections and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeMatrix.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// An ellipse in the XY plane, major axis at angle rot.
KtGeEllipArc3d ellipse(double a, double b, double start, double end, double rot = 0.0,
    const AcGePoint3d& centre = AcGePoint3d::kOrigin)
{
    // The minor axis is the major one turned a quarter turn counter-clockwise, so major x minor is
    // +z and parameters grow counter-clockwise seen from above. With rot = pi/2 the axes are (0,
    // 1, 0) and (-1, 0, 0).
    AcGeVector3d major(std::cos(rot), std::sin(rot), 0), minor(-std::sin(rot), std::cos(rot), 0);
    // start and end are ellipse parameters, not geometric angles: the point at t is centre + a cos
    // t major + b sin t minor. The two kinds of angle agree on the axes and differ between them
    // unless a equals b.
    return KtGeEllipArc3d(centre, major, minor, a, b, start, end);
}

// Compares coordinate by coordinate, so two accepted points may be up to tol times the square root
// of 3 apart.
void expectNear(const AcGePoint3d& p, const AcGePoint3d& q, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

TEST(KtGeEllipArc3d, ParametersAndGeometricAngles)
{
    // The second argument is the ratio b / a. The ray to the point at parameter t has slope (b /
    // a) tan t, so on the minor axis angle and parameter are the same.
    EXPECT_NEAR(KtGeEllipArc3d::paramToAngle(kPi / 2, 0.5), kPi / 2, 1e-15);
    // Here the slope is 0.5 * tan(pi/4) = 0.5: the parameter 0.785 becomes the angle 0.464. The
    // next check goes the opposite way.
    EXPECT_NEAR(KtGeEllipArc3d::paramToAngle(kPi / 4, 0.5), std::atan(0.5), 1e-15);
    EXPECT_NEAR(KtGeEllipArc3d::angleToParam(std::atan(0.5), 0.5), kPi / 4, 1e-15);
    // Results stay within half a turn of the argument.
    EXPECT_NEAR(KtGeEllipArc3d::paramToAngle(kTwoPi - 0.1, 0.5), kTwoPi - std::atan(0.5 * std::tan(0.1)), 1e-12);
    // A bare arctangent would answer pi; the whole turn in the argument has to survive the
    // conversion.
    EXPECT_NEAR(KtGeEllipArc3d::angleToParam(3 * kPi, 0.5), 3 * kPi, 1e-12);

    // The start is brought into [0, 2 pi) and the end follows it, so -pi/2 to 1 becomes 4.712 to
    // 7.283 and the sweep of 2.571 is unchanged.
    KtGeEllipArc3d a = ellipse(2, 1, -kPi / 2, 1.0);
    EXPECT_NEAR(a.startAngle(), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(a.endAngle(), 1.0 + kTwoPi, 1e-12);
    EXPECT_NEAR(a.includedAngle(), 1.0 + kPi / 2, 1e-12);
    KtGeEllipArc3d same = ellipse(2, 1, 0.7, 0.7);
    EXPECT_NEAR(same.endAngle(), 0.7 + kTwoPi, 1e-12) << "an end equal to the start is a full turn";

    KtGeEllipArc3d q = ellipse(2, 1, 0.0, kPi / 4);
    EXPECT_DOUBLE_EQ(q.radiusRatio(), 0.5);
    // normalIncludedAngle measures the sweep as seen from the centre, 0.464 here, while
    // includedAngle measures it in parameters, which would be 0.785.
    EXPECT_NEAR(q.normalIncludedAngle(), std::atan(0.5), 1e-12);
    // Answers are brought into [0, 2 pi): -0.464 comes back as 5.820.
    EXPECT_NEAR(q.angleAtParam(-kPi / 4), kTwoPi - std::atan(0.5), 1e-12);
    EXPECT_NEAR(q.paramAtAngle(std::atan(0.5)), kPi / 4, 1e-12);
    // Both ends of a full turn lie in the same direction, so a plain difference of directions
    // would give 0 instead of 2 pi.
    EXPECT_NEAR(ellipse(2, 1, 0.0, kTwoPi).normalIncludedAngle(), kTwoPi, 1e-12);
    EXPECT_NEAR(ellipse(2, 1, 0, 1, 0.5).majorAngle(), 0.5, 1e-15);
}

TEST(KtGeEllipArc3d, EvalAngleAndAngleOf)
{
    // The turned axis and the shifted centre make a result that ignores either of them fail.
    KtGeEllipArc3d e = ellipse(2, 1, 0, kTwoPi, 0.3, {1, 1, 0});
    double t = 42;
    EXPECT_FALSE(e.evalAngle({1, 1, 0}, t));
    EXPECT_EQ(t, 42) << "the centre leaves t untouched";
    // The direction 0.2 lies 0.1 short of the major axis at 0.3, so its parameter would be
    // negative, -atan(2 tan 0.1) = -0.198, and must come back as 6.085.
    for (double dir : {0.2, 1.5, 3.0, 4.4, 6.0}) {
        SCOPED_TRACE(dir);
        AcGePoint3d p(1 + 5 * std::cos(dir), 1 + 5 * std::sin(dir), 0);
        ASSERT_TRUE(e.evalAngle(p, t));
        EXPECT_GE(t, 0.0);
        EXPECT_LT(t, kTwoPi);
        // The arc point at t lies on the ray from the centre towards p.
        AcGeVector3d onArc = e.evalPoint(t) - e.center(), towards = p - e.center();
        // A zero cross product also holds for the point diametrically opposite; the positive dot
        // product below rules that one out.
        EXPECT_NEAR(onArc.normal().crossProduct(towards.normal()).length(), 0, 1e-12);
        EXPECT_GT(onArc.dotProduct(towards), 0);

        double param = e.angleOf(e.evalPoint(t), 10.0);
        EXPECT_GE(param, 10.0);
        EXPECT_LT(param, 10.0 + kTwoPi);
        // remainder drops whole turns before comparing: t = 0.2 and param = 12.766 differ by
        // exactly two turns, and 12.766 lies in the turn that begins at 10.
        EXPECT_NEAR(std::remainder(param - t, kTwoPi), 0, 1e-7);
    }
    // At 1e300 adding 2 pi changes nothing in a double, so a loop stepping one turn at a time
    // would never reach its goal.
    EXPECT_TRUE(std::isfinite(e.angleOf({3, 1, 0}, 1e300))) << "no endless walk";
    // Many turns from zero: still brought into the turn that begins at from.
    double t0 = 0;
    ASSERT_TRUE(e.evalAngle({1, 6, 0}, t0));
    // Both signs matter because fmod keeps the sign of its first argument, so a reduction that
    // works for 100 can land a turn too low for -100.
    for (double from : {100.0, -100.0}) {
        SCOPED_TRACE(from);
        double param = e.angleOf(e.evalPoint(t0), from);
        EXPECT_GE(param, from);
        EXPECT_LT(param, from + kTwoPi);
        EXPECT_NEAR(std::remainder(param - t0, kTwoPi), 0, 1e-7);
    }
}

TEST(KtGeEllipArc3d, ConjugateRadii)
{
    AcGeVector3d major, minor;
    // These radii are neither perpendicular nor the principal axes: they are two half diameters,
    // each parallel to the tangent at the other's end.
    ASSERT_TRUE(KtGeEllipArc3d::AxesFromConjugateRadii({2, 0, 0}, {1, 1, 0}, {0, 0, 1}, major, minor));
    double a = major.length(), b = minor.length();
    // The product of the semi-axes equals the area spanned by the conjugate radii, |(2, 0) x (1,
    // 1)| = 2, and the sum of their squares is kept too, 4 + 2 = 6. Together these fix a = 2.288
    // and b = 0.874.
    EXPECT_NEAR(a * b, 2, 1e-12);
    EXPECT_NEAR(a * a + b * b, 6, 1e-12);
    EXPECT_NEAR(major.dotProduct(minor), 0, 1e-12);
    EXPECT_GT(major.crossProduct(minor).z, 0);

    // The ellipse the axes describe passes through both conjugate ends.
    for (AcGeVector3d r : {AcGeVector3d(2, 0, 0), AcGeVector3d(1, 1, 0)}) {
        // major and minor carry their lengths, so one division by a makes the axis a unit vector
        // and the second scales the coordinate to the unit circle.
        double u = r.dotProduct(major) / (a * a), v = r.dotProduct(minor) / (b * b);
        EXPECT_NEAR(u * u + v * v, 1, 1e-12);
    }

    // Perpendicular radii are kept; the minor one turns to follow the normal.
    ASSERT_TRUE(KtGeEllipArc3d::AxesFromConjugateRadii({3, 0, 0}, {0, 1, 0}, {0, 0, -1}, major, minor));
    EXPECT_NEAR(major.x, 3, 1e-15);
    EXPECT_NEAR(minor.y, -1, 1e-15);
    // The longer of two perpendicular radii is the major axis, whichever comes first.
    ASSERT_TRUE(KtGeEllipArc3d::AxesFromConjugateRadii({1, 0, 0}, {0, 3, 0}, {0, 0, 1}, major, minor));
    EXPECT_NEAR(major.y, 3, 1e-15);
    EXPECT_NEAR(major.x, 0, 1e-15);
    EXPECT_NEAR(minor.x, -1, 1e-15) << "major x minor along the normal";

    // Recognisable values that a refused call must leave in place.
    AcGeVector3d keepMajor(9, 9, 9), keepMinor(8, 8, 8);
    struct Bad {
        std::string name;
        AcGeVector3d r1, r2, n;
    };
    // Each row breaks one precondition: the radii must span a plane, have a usable length, come
    // with a non-zero normal and lie perpendicular to it. In the last row r2 . n is 1.
    for (const Bad& c : std::vector<Bad>{{"parallel", {2, 0, 0}, {4, 0, 0}, {0, 0, 1}},
             {"short", {1e-13, 0, 0}, {0, 1, 0}, {0, 0, 1}},
             {"no normal", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
             {"off the plane", {1, 0, 0}, {0, 1, 1}, {0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(KtGeEllipArc3d::AxesFromConjugateRadii(c.r1, c.r2, c.n, keepMajor, keepMinor));
        EXPECT_EQ(keepMajor.x, 9);
        EXPECT_EQ(keepMinor.x, 8);
    }
}

// A stretch of arc from parameter t0 to t1 on an ellipse with radii a and b, and its length.
struct LengthCase {
    std::string name;
    double a, b, t0, t1, expected;
};

TEST(KtGeEllipArc3d, LengthsAgainstReferences)
{
    // References: composite Simpson with 2e5-4e5 steps in extended runs.
    const std::vector<LengthCase> cases = {
        {"circle", 1, 1, 0, kTwoPi, kTwoPi},
        {"quadrant 2:1", 2, 1, 0, kPi / 2, 2.422112055136908},
        {"flat full ellipse", 1, 0.001, 0, kTwoPi, 4.000015588104607},
        {"arc", 3, 1.2, 0.3, 2.1, 4.592458836968107},
        {"long flat arc across zero", 5, 0.05, -1.0, 2.5, 11.307011464463267},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeEllipArc3d e = ellipse(c.a, c.b, c.t0, c.t1);
        // The tolerance is relative, so short and long arcs are held to the same number of digits.
        // The flat rows are the hard ones: the speed along the curve drops sharply near the ends
        // of the major axis, where evenly spaced sampling loses accuracy.
        EXPECT_NEAR(e.length(c.t0, c.t1), c.expected, 1e-9 * c.expected);
    }
    KtGeEllipArc3d q = ellipse(2, 1, 0, kPi / 2);
    EXPECT_NEAR(q.length(), 2.422112055136908, 1e-9);
    // The pie outline adds the radii to both ends, 2 along the major axis and 1 along the minor;
    // the segment outline adds the chord from (2, 0) to (0, 1), which is sqrt(5).
    EXPECT_NEAR(q.piePerimeter(), 2.422112055136908 + 3, 1e-9);
    EXPECT_NEAR(q.segmentPerimeter(), 2.422112055136908 + std::sqrt(5.0), 1e-9);
    KtGeEllipArc3d full = ellipse(2, 1, 0, kTwoPi);
    EXPECT_NEAR(full.piePerimeter(), full.length(), 1e-12) << "no radii on a closed arc";

    KtGeEllipArc3d circle = ellipse(1, 1, 0, kTwoPi);
    // On a unit circle length equals parameter difference. From 0.1 to 6.0 is 5.9, more than half
    // a turn, so the way through zero wins with 0.383, in either argument order.
    EXPECT_NEAR(circle.minArcLength(0.1, 6.0), kTwoPi - 5.9, 1e-12);
    EXPECT_NEAR(circle.minArcLength(6.0, 0.1), kTwoPi - 5.9, 1e-12);
    EXPECT_NEAR(circle.minArcLength(1.0, 2.5), 1.5, 1e-12);
    // Parameters many turns apart: the shorter way is still under half a turn.
    EXPECT_NEAR(circle.minArcLength(0.1, 100.0), 0.1 + 16 * kTwoPi - 100.0, 1e-9);
    // Sixteen turns are 100.531, so 0.1 recurs at 100.631, a distance of 0.631 from 100.
    EXPECT_NEAR(circle.minArcLength(100.0, 0.1), 0.1 + 16 * kTwoPi - 100.0, 1e-9);

    KtGeEllipArc3d r2 = ellipse(2, 2, 0, kTwoPi);
    // The second argument is a signed length along the curve. At radius 2 a length of 1 moves the
    // parameter by 0.5; a length of -2 moves it by -1 to -0.5, which is returned as 2 pi - 0.5.
    EXPECT_NEAR(r2.evalOffsetAngle(0.5, 1.0), 1.0, 1e-9);
    EXPECT_NEAR(r2.evalOffsetAngle(0.5, -2.0), kTwoPi - 0.5, 1e-9);
}

TEST(KtGeEllipArc3d, AreasAndContainment)
{
    KtGeEllipArc3d q = ellipse(2, 1, 0, kPi / 2);
    EXPECT_NEAR(q.pieArea(), kPi / 2, 1e-12);
    // The segment is the pie less the triangle between the centre and the two ends, here 2 * 1 / 2
    // = 1.
    EXPECT_NEAR(q.segmentArea(), kPi / 2 - 1, 1e-12);
    KtGeEllipArc3d big = ellipse(2, 1, 0, 3 * kPi / 2);
    EXPECT_NEAR(big.pieArea(), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(big.segmentArea(), 3 * kPi / 2 + 1, 1e-12) << "beyond half a turn the triangle adds";
    EXPECT_NEAR(ellipse(2, 1, 0, kTwoPi).pieArea(), 2 * kPi, 1e-12);
    // Start past the end of the turn: the sector wraps.
    EXPECT_NEAR(ellipse(2, 1, 3 * kPi / 2, kTwoPi + kPi / 2).pieArea(), kPi, 1e-12);
    // Turned in the XY plane the rule still holds.
    EXPECT_NEAR(ellipse(2, 1, 0, kPi / 2, 0.8, {3, -2, 0}).pieArea(), kPi / 2, 1e-12);
    // Seen from below (normal -z) the quarter runs clockwise and keeps its area.
    KtGeEllipArc3d down(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0), 2, 1, 0, kPi / 2);
    // (0, 1, 0) x (1, 0, 0) is -z. Without this the checks below would pass without touching the
    // downward case.
    ASSERT_LT(down.normal().z, 0);
    EXPECT_NEAR(down.pieArea(), kPi / 2, 1e-12);
    EXPECT_NEAR(down.segmentArea(), kPi / 2 - 1, 1e-12);
    KtGeEllipArc3d downWide(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0), 2, 1, 0.5, 5.0);
    EXPECT_NEAR(downWide.pieArea(), 4.5, 1e-12) << "a sector of a b t / 2 for a parameter sweep t";
    EXPECT_EQ(double(ellipse(0, 0, 0, 1).pieArea()), 0.0);

    KtGeEllipArc3d f = ellipse(5, 3, 0, 1);
    // The foci sit sqrt(25 - 9) = 4 from the centre along the major axis.
    expectNear(f.focus1(), {4, 0, 0});
    expectNear(f.focus2(), {-4, 0, 0});
    // Containment is judged against the whole ellipse, by x^2/25 + y^2/9 strictly below 1: 0.960
    // here, exactly 1 for the next point, 1.007 for the last.
    EXPECT_TRUE(f.contains({4.9, 0, 0})) << "whatever the sweep";
    EXPECT_FALSE(f.contains({5, 0, 0})) << "on the ellipse is not inside";
    EXPECT_FALSE(f.contains({0, 3.01, 0}));
}

TEST(KtGeEllipArc3d, TangentExtentAndOutline)
{
    KtGeEllipArc3d e = ellipse(2, 1, 0, kPi / 2);
    // The point is off the curve, on the major axis; the tangent is taken where that direction
    // meets the ellipse, at (2, 0), and points along +y.
    EXPECT_NEAR(e.angTangent({2.5, 0, 0}), kPi / 2, 1e-7);
    // The box bounds the quarter arc alone; the whole ellipse would reach down to (-2, -1).
    KtGeExtent box = e.extent();
    EXPECT_FALSE(box.IsEmpty());
    expectNear(box.Min(), {0, 0, 0}, 1e-12);
    expectNear(box.Max(), {2, 1, 0}, 1e-12);

    KtGePoint3dArray pts;
    KtGeEllipArc3d full = ellipse(2, 1, 0, kTwoPi, 0.4);
    // A closed outline does not repeat its first point, so 72 steps give 72 points and index 18 is
    // a quarter turn.
    ASSERT_EQ(full.GetEllipseOutline(pts, KtGeEllipArc3d::numFullEllipsePoints), 72);
    ASSERT_EQ(pts.GetSize(), 72);
    expectNear(pts[0], {2 * std::cos(0.4), 2 * std::sin(0.4), 0});
    expectNear(pts[18], full.evalPoint(kPi / 2));

    KtGeEllipArc3d arc = ellipse(2, 1, 0.1, 1.0);
    // Inner points lie on multiples of the step, 0.0873, not at equal parts of the arc. Between
    // 0.1 and 1.0 fall multiples 2 to 11, ten points, and the two exact ends make twelve.
    ASSERT_EQ(arc.GetEllipseOutline(pts, 72), 12);
    ASSERT_EQ(pts.GetSize(), 12);
    const double step = kTwoPi / 72;
    expectNear(pts[0], arc.evalPoint(0.1));
    for (int i = 1; i <= 10; ++i)
        expectNear(pts[i], arc.evalPoint((1 + i) * step));
    expectNear(pts[11], arc.evalPoint(1.0));
    // With no steps the outline is empty, and the points of the previous call are cleared.
    EXPECT_EQ(arc.GetEllipseOutline(pts, 0), 0);
    EXPECT_EQ(pts.GetSize(), 0);
}

TEST(KtGeEllipArc3d, Intersections)
{
    KtGeEllipArc3d e = ellipse(2, 1, 0, kTwoPi);
    KtGePoint3dArray pts;
    pts.Add(KtGePoint3d(7, 7, 7));
    // Subtracting x^2/4 + y^2 = 1 from x^2 + y^2 = 2.25 leaves x^2 = 5/3. The radius lies between
    // the semi-axes, hence four crossings.
    ASSERT_TRUE(e.intersectWith(AcGeCircArc3d({0, 0, 0}, {0, 0, 1}, 1.5), pts));
    ASSERT_EQ(pts.GetSize(), 4) << "the array is emptied first";
    // Absolute values are compared because the crossings mirror each other across both axes and
    // their order is not fixed here.
    for (int i = 0; i < pts.GetSize(); ++i) {
        EXPECT_NEAR(std::fabs(pts[i].x), std::sqrt(5.0 / 3), 1e-9);
        EXPECT_NEAR(std::fabs(pts[i].y), std::sqrt(2.25 - 5.0 / 3), 1e-9);
    }

    KtGeEllipArc3d turned = ellipse(2, 1, 0, kTwoPi, kPi / 2);
    ASSERT_TRUE(e.intersectWith(turned, pts));
    ASSERT_EQ(pts.GetSize(), 4);
    for (int i = 0; i < pts.GetSize(); ++i) {
        // By symmetry the two ellipses meet where |x| = |y|, so 1.25 x^2 = 1.
        EXPECT_NEAR(std::fabs(pts[i].x), std::sqrt(0.8), 1e-9);
        EXPECT_NEAR(std::fabs(pts[i].y), std::sqrt(0.8), 1e-9);
    }
    // A quarter arc meets the turned ellipse once.
    ASSERT_TRUE(ellipse(2, 1, 0, kPi / 2).intersectWith(turned, pts));
    // Of the four crossings, the one in the first quadrant lies within the sweep.
    ASSERT_EQ(pts.GetSize(), 1);
    EXPECT_FALSE(e.intersectWith(AcGeCircArc3d({10, 0, 0}, {0, 0, 1}, 1), pts));
    EXPECT_EQ(pts.GetSize(), 0);

    int count = 0;
    AcGePoint3d p1, p2;
    ASSERT_TRUE(e.intersectWith(AcGeLine3d({-5, 0, 0}, AcGeVector3d(1, 0, 0)), count, p1, p2));
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(std::fabs(p1.x), 2, 1e-12);
    // The line runs through the centre, so the two hits are opposite each other; which comes first
    // is left open.
    EXPECT_NEAR(p1.x, -p2.x, 1e-12);
}

// p is taken by value, so the caller's point stays as it was.
AcGePoint3d apply(const AcGeMatrix3d& m, AcGePoint3d p) { return p.transformBy(m); }

// How far p lies from the whole ellipse e, to first order (the implicit
// equation's value over its gradient).
double offCurve(const KtGeEllipArc3d& e, const AcGePoint3d& p)
{
    AcGeVector3d w = p - e.center();
    double a = e.majorRadius(), b = e.minorRadius();
    // Takes the axes to be unit vectors. A component of w along the normal is not measured, so p
    // should lie in the ellipse's plane.
    double u = w.dotProduct(e.majorAxis()), v = w.dotProduct(e.minorAxis());
    double f = u * u / (a * a) + v * v / (b * b) - 1;
    // The gradient vanishes at the centre, so p must not be the centre. For radii 2 and 1 and p =
    // (2.001, 0), f is 0.00100025 and g is 1.0005, which gives about 0.001.
    double g = 2 * std::hypot(u / (a * a), v / (b * b));
    return std::fabs(f) / g;
}

TEST(KtGeEllipArc3d, IntersectionsOfTurnedAndFlatEllipses)
{
    struct Case {
        std::string name;
        KtGeEllipArc3d first, second;
        int count;
    };
    const std::vector<Case> cases = {
        {"crossing at an angle", ellipse(5, 1, 0, kTwoPi, 0.3), ellipse(4, 2, 0, kTwoPi, 1.4, {0.5, 0.2, 0}), 4},
        {"flat and round", ellipse(100, 0.5, 0, kTwoPi), ellipse(30, 20, 0, kTwoPi, 0.0, {0, 10, 0}), 4},
        {"two flat ones", ellipse(10, 0.1, 0, kTwoPi, 0.01), ellipse(10, 0.1, 0, kTwoPi, -0.01), 4},
        {"far from the origin", ellipse(3, 2, 0, kTwoPi, 0.2, {1e4, -2e4, 0}),
            ellipse(2.5, 2.5, 0, kTwoPi, 0.0, {1e4 + 2, -2e4, 0}), 2},
        {"nested", ellipse(5, 3, 0, kTwoPi), ellipse(2, 1, 0, kTwoPi, 0.5), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGePoint3dArray pts;
        // The return value has to agree with the count: true exactly when at least one crossing is
        // expected.
        EXPECT_EQ(c.first.intersectWith(c.second, pts), c.count > 0);
        ASSERT_EQ(pts.GetSize(), c.count);
        // Allowed error grows with the size of the ellipses: radii of 100 and 30 permit 1.3e-7.
        double scale = c.first.majorRadius() + c.second.majorRadius();
        for (int i = 0; i < pts.GetSize(); ++i) {
            EXPECT_LT(offCurve(c.first, pts[i]), 1e-9 * scale);
            EXPECT_LT(offCurve(c.second, pts[i]), 1e-9 * scale);
        }
    }
}

// mirror says that the matrix reverses the sense of turning in the XY plane, which makes the arc's
// ends change roles.
struct TransformCase {
    std::string name;
    KtGeMatrix3d m;
    bool mirror;
};

TEST(KtGeEllipArc3d, TransformKeepsTheEnds)
{
    const std::vector<TransformCase> cases = {
        {"rotation", AcGeMatrix3d::rotation(0.7, AcGeVector3d::kZAxis, {1, 2, 0}), false},
        {"move", AcGeMatrix3d::translation({3, -4, 2}), false},
        {"uneven scaling", KtGeMatrix3d::scaling(3, 1, 1, AcGePoint3d::kOrigin), false},
        // Stretched along its minor axis until that axis is the longer one.
        {"stretch along the minor axis",
            AcGeMatrix3d::rotation(kPi / 6, AcGeVector3d::kZAxis) * KtGeMatrix3d::scaling(1, 3, 1, AcGePoint3d::kOrigin)
                * AcGeMatrix3d::rotation(-kPi / 6, AcGeVector3d::kZAxis),
            false},
        {"mirror", KtGeMatrix3d::scaling(-1, 1, 1, {2, 0, 0}), true},
        {"mirror and shear", AcGeMatrix3d::translation({1, 1, 0}) * KtGeMatrix3d::scaling(1, -2, 1, AcGePoint3d::kOrigin)
                * KtGeMatrix3d(1, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
            true},
    };
    // With the axes at pi/6, scaling along x or y is oblique to them, so the images of the old
    // axes are no longer perpendicular and new principal axes must be found. The stretch row is
    // aligned with the axes instead and turns radii 2 and 1 into 2 and 3.
    const KtGeEllipArc3d original = ellipse(2, 1, 0.4, 2.6, kPi / 6, {1, -1, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeEllipArc3d e = original;
        ASSERT_TRUE(e.TransformBy(c.m));
        AcGePoint3d s = apply(c.m, original.startPoint()), end = apply(c.m, original.endPoint());
        AcGePoint3d mid = apply(c.m, original.evalPoint(1.5));
        // A mirror reverses the direction of travel while the normal stays on +z here, so the new
        // arc has to begin at the image of the old end.
        expectNear(e.startPoint(), c.mirror ? end : s, 1e-9);
        expectNear(e.endPoint(), c.mirror ? s : end, 1e-9);
        expectNear(e.center(), apply(c.m, original.center()), 1e-12);
        EXPECT_NEAR(e.majorAxis().dotProduct(e.minorAxis()), 0, 1e-12) << "principal axes";
        EXPECT_GE(e.majorRadius(), e.minorRadius() - 1e-12);
        EXPECT_GT(e.normal().z, 0) << "the sweep keeps turning about +z";
        // The middle of the old arc lies on the new one, inside its sweep.
        double t = 0;
        // Parameters are not kept when the principal axes change, so the new one is looked up from
        // the point instead of reusing 1.5.
        ASSERT_TRUE(e.evalAngle(mid, t));
        expectNear(e.evalPoint(t), mid, 1e-9);
        // Both angles are below one turn, so the difference can be negative; two added turns keep
        // fmod's argument positive. For t = 0.5 and a start of 6, 7.066 reduces to 0.783.
        double rel = std::fmod(t - e.startAngle() + 2 * kTwoPi, kTwoPi);
        EXPECT_LT(rel, e.includedAngle());
    }

    KtGeEllipArc3d keep = original;
    // Scaling x by zero flattens the ellipse to a line, which has no axes to offer. Both calls
    // must refuse and leave the arc unchanged.
    KtGeMatrix3d singular = KtGeMatrix3d::scaling(0, 1, 1, AcGePoint3d::kOrigin);
    EXPECT_FALSE(keep.TransformBy(singular));
    EXPECT_FALSE(keep.transformBy(singular));
    expectNear(keep.center(), original.center());
    EXPECT_DOUBLE_EQ(keep.majorRadius(), 2);
    ASSERT_TRUE(keep.transformBy(AcGeMatrix3d::translation({1, 0, 0})));
    expectNear(keep.center(), {2, -1, 0});
}

// Whether p lies on the arc e, read from e's own centre, axes and radii:
// on the ellipse, in its plane, and within its sweep.
void expectOnArc(const KtGeEllipArc3d& e, const AcGePoint3d& p, double tol)
{
    AcGeVector3d w = p - e.center();
    // Dividing by the radii maps the ellipse to the unit circle, so x and y are the cosine and
    // sine of the parameter and atan2 recovers it.
    double x = w.dotProduct(e.majorAxis()) / e.majorRadius(), y = w.dotProduct(e.minorAxis()) / e.minorRadius();
    EXPECT_NEAR(x * x + y * y, 1.0, tol);
    EXPECT_NEAR(w.dotProduct(e.normal()), 0.0, tol);
    // A point at the very start could round to just below it and wrap to almost a full turn, so
    // this suits points strictly inside the sweep.
    double rel = std::fmod(std::atan2(y, x) - e.startAngle() + 4 * kTwoPi, kTwoPi);
    EXPECT_LT(rel, e.includedAngle() + tol) << "inside the sweep";
}

// A placement whose normal is -z: it turns the XY plane over by rotating it, not by mirroring.
KtGeMatrix3d facingDownAt(const AcGePoint3d& position)
{
    KtGeInstance inst;
    inst.SetPosition(position).SetNormal({0, 0, -1});
    return KtGeMatrix3d::instance(inst);
}

struct PlaneCase {
    std::string name;
    KtGeEllipArc3d arc;
};

// Ellipses in the XY plane, in a tilted plane and in a vertical one, under
// matrices that keep, turn over, mirror and stretch their planes: the image
// holds the image of every point of the old arc and no other, its ends are
// the images of the old ends (changing roles under a mirror), and its normal
// is the old normal carried as a normal (the inverse transpose).
TEST(KtGeEllipArc3d, TransformImageInEveryPlane)
{
    // Lengths of (-1, 1, 2) and (1, 1, 0), used to make the tilted axes unit vectors; they are
    // already perpendicular.
    const double s6 = std::sqrt(6.0), s2 = std::sqrt(2.0);
    const std::vector<PlaneCase> arcs = {
        {"flat 3 x 1 from 0.3 to 2.5", ellipse(3, 1, 0.3, 2.5)},
        {"tilted", KtGeEllipArc3d({1, 2, 3}, {1 / s2, 1 / s2, 0}, {-1 / s6, 1 / s6, 2 / s6}, 3, 1, 0.3, 2.5)},
        {"vertical", KtGeEllipArc3d({0, 5, 0}, {1, 0, 0}, {0, 0, 1}, 2, 1.5, 4.0, 6.0)},
    };
    const std::vector<std::pair<std::string, KtGeMatrix3d>> matrices = {
        {"rotation by pi about x", AcGeMatrix3d::rotation(kPi, AcGeVector3d::kXAxis)},
        {"rotation by pi about y", AcGeMatrix3d::rotation(kPi, AcGeVector3d::kYAxis, {1, 0, 0})},
        {"rotation by 2 about (1, 2, 3)", AcGeMatrix3d::rotation(2.0, AcGeVector3d(1, 2, 3), {0, 1, 0})},
        {"instance facing down", facingDownAt({10, 0, 0})},
        {"z mirrored", KtGeMatrix3d::scaling(1, 1, -1, AcGePoint3d::kOrigin)},
        {"scale (-1, 1, -1)", KtGeMatrix3d::scaling(-1, 1, -1, AcGePoint3d::kOrigin)},
        {"mirror in x", KtGeMatrix3d::scaling(-1, 1, 1, {2, 0, 0})},
        {"uniform scaling", KtGeMatrix3d::scaling(2.5, {1, 1, 1})},
        {"uneven scaling", KtGeMatrix3d::scaling(3, 1, 0.5, AcGePoint3d::kOrigin)},
        {"shear and move", AcGeMatrix3d::translation({1, -2, 3}) * KtGeMatrix3d::shearing(0.5, -0.25)},
    };
    for (const auto& a : arcs) {
        for (const auto& [name, m] : matrices) {
            SCOPED_TRACE(a.name + ", " + name);
            KtGeEllipArc3d e = a.arc;
            ASSERT_TRUE(e.TransformBy(m));
            // The determinant decides, not whether points move. Mirroring in z leaves the flat
            // arc's points in place but turns its normal to -z, so the ends swap; scaling by (-1,
            // 1, -1) has determinant 1 and they keep their roles.
            const bool mirror = m.det() < 0.0;
            AcGePoint3d s = apply(m, a.arc.startPoint()), end = apply(m, a.arc.endPoint());
            expectNear(e.startPoint(), mirror ? end : s, 1e-9);
            expectNear(e.endPoint(), mirror ? s : end, 1e-9);
            const double from = a.arc.startAngle(), sweep = a.arc.includedAngle();
            // Seven inner points; the ends were compared above.
            for (int k = 1; k < 8; ++k)
                expectOnArc(e, apply(m, a.arc.evalPoint(from + sweep * k / 8)), 1e-9);
            // The normal as a normal: (M^-1)^T n, whatever the matrix.
            AcGeMatrix3d inv = m.inverse();
            AcGeVector3d n = a.arc.normal();
            // Here the first index of entry follows the components of n, which is what transposes
            // the inverse. The translation column is left out, since a normal has no position.
            AcGeVector3d expected(inv.entry[0][0] * n.x + inv.entry[1][0] * n.y + inv.entry[2][0] * n.z,
                inv.entry[0][1] * n.x + inv.entry[1][1] * n.y + inv.entry[2][1] * n.z,
                inv.entry[0][2] * n.x + inv.entry[1][2] * n.y + inv.entry[2][2] * n.z);
            // The inverse transpose changes lengths, for example to 0.4 under a scaling of 2.5, so
            // the directions are compared after normalising.
            expectNear(AcGePoint3d::kOrigin + e.normal(), AcGePoint3d::kOrigin + expected.normal(), 1e-9);
        }
    }
}

// A point beyond the sweep answers its own parameter, not the nearer end.
TEST(KtGeEllipArc3d, AngleOfBeyondTheSweep)
{
    const KtGeEllipArc3d quarter = ellipse(2, 1, 0, kPi / 2, 0.4, {3, -1, 2});
    // The arc ends at pi/2, yet evalPoint also answers beyond it; of these values just 0.7 is
    // inside the sweep.
    for (double t : {kPi, 2.0, 4.5, 6.0, 0.7}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(quarter.angleOf(quarter.evalPoint(t), 0.0), t, 1e-9);
        // The turn now begins at -pi and excludes pi, so 4.5 comes back as -1.783 and pi itself as
        // -pi. The small margin puts t = pi on the wrapped side.
        EXPECT_NEAR(quarter.angleOf(quarter.evalPoint(t), -kPi), t > kPi - 1e-9 ? t - kTwoPi : t, 1e-9);
    }
}

TEST(KtGeEllipArc3d, ComplementAndConstruction)
{
    KtGeEllipArc3d e = ellipse(2, 1, 0.5, 2.0);
    // The complement runs from the old end to the old start one turn later, so the sweep of 1.5
    // becomes 4.783.
    e.SetToComplement();
    EXPECT_NEAR(e.startAngle(), 2.0, 1e-12);
    EXPECT_NEAR(e.endAngle(), 0.5 + kTwoPi, 1e-12);

    // A circular arc becomes an ellipse with equal radii in the plane z = 0, its angles carried
    // over as parameters.
    KtGeEllipArc3d fromArc(KtGeCircArc2d({1, 2}, 3, 0.5, 1.5, {1, 0}, false));
    expectNear(fromArc.center(), {1, 2, 0});
    EXPECT_DOUBLE_EQ(fromArc.majorRadius(), 3);
    EXPECT_DOUBLE_EQ(fromArc.minorRadius(), 3);
    EXPECT_DOUBLE_EQ(fromArc.startAng(), 0.5);
    EXPECT_DOUBLE_EQ(fromArc.endAng(), 1.5);
    EXPECT_EQ(KtGeEllipArc3d::numFullEllipsePoints, 72);

    // Zero axes: measures give values, nothing divides by zero.
    KtGeEllipArc3d flat = ellipse(0, 0, 0, 1);
    EXPECT_EQ(flat.radiusRatio(), 0.0);
    EXPECT_EQ(flat.length(), 0.0);
    KtGePoint3dArray pts;
    // Eight steps of 0.785 leave one multiple inside 0 to 1, plus the two ends. The points
    // coincide at the centre and are still not merged.
    EXPECT_EQ(flat.GetEllipseOutline(pts, 8), 3);

    // Non-finite parameters and angles far from one turn: answers, no endless walk.
    const double nan = std::nan("");
    // NaN fails every ordered comparison, so range checks cannot catch it; the outline comes back
    // empty and the angle stays NaN.
    KtGeEllipArc3d lost = ellipse(2, 1, nan, nan);
    EXPECT_EQ(lost.GetEllipseOutline(pts, 8), 0);
    EXPECT_TRUE(std::isnan(lost.startAngle()));
    // 1e300 + 1 rounds to 1e300, so start and end are equal here. The checks ask just for a start
    // within one turn and an end above it by at most a full turn.
    KtGeEllipArc3d far = ellipse(2, 1, 1e300, 1e300 + 1);
    EXPECT_GE(far.startAngle(), 0.0);
    EXPECT_LT(far.startAngle(), kTwoPi);
    EXPECT_GT(far.endAngle(), far.startAngle());
    EXPECT_LE(far.endAngle(), far.startAngle() + kTwoPi);
    EXPECT_TRUE(std::isnan(far.minArcLength(0.0, 1e300)));
}

} // namespace
