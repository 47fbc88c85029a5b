// Geometric computations of KtGe: line crossings with position codes, rounding, linear systems, clipping steps, planes, bulge arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePointArray.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;

// The code has one byte per segment, the first segment in the high byte. In each byte 3 means that
// the crossing lies within the segment, 1 before its start and 2 beyond its end; 0 as a whole
// means no crossing. So 0x203 reads as beyond the end of the first and within the second.
struct CrossCase {
    const char* name;
    AcGePoint2d p3, p4;
    unsigned code;
};

class IntersectCodes : public testing::TestWithParam<CrossCase> {};

// The first segment is fixed from (0, 0) to (2, 0), so any crossing must have y = 0, even when it
// lies outside both segments. The output starts at (99, 99) to show whether it was written.
TEST_P(IntersectCodes, AgainstXAxisSegment)
{
    const CrossCase& c = GetParam();
    AcGePoint2d out(99, 99);
    EXPECT_EQ(KtGe::Intersect(AcGePoint2d(0, 0), AcGePoint2d(2, 0), c.p3, c.p4, &out), c.code);
    if (c.code == 0)
        EXPECT_TRUE(out.isEqualTo(AcGePoint2d(99, 99))); // parallel: not written
    else
        EXPECT_NEAR(out.y, 0.0, 1e-15);
}

// An end point belongs to its segment: a crossing at x = 2 gives 3, while one 2e-6 further on
// already gives 2. In SecondBeyond the other segment runs upwards from y = 1, so the axis is met
// before its start and the low byte is 1. Infinite or NaN ends give 0, like parallel lines.
INSTANTIATE_TEST_SUITE_P(KtGe, IntersectCodes,
    testing::Values(CrossCase{"Crossing", {1, -1}, {1, 1}, 0x303}, CrossCase{"BeyondEnd", {3, -1}, {3, 1}, 0x203},
        CrossCase{"BeforeStart", {-1, -1}, {-1, 1}, 0x103}, CrossCase{"Parallel", {0, 1}, {2, 1}, 0},
        CrossCase{"ExactlyAtEnd", {2, -1}, {2, 1}, 0x303}, CrossCase{"JustBeyondEnd", {2.000002, -1}, {2.000002, 1}, 0x203},
        CrossCase{"SecondBeyond", {1, 1}, {1, 3}, 0x301}, CrossCase{"InfiniteEnd", {1, -INFINITY}, {1, 1}, 0},
        CrossCase{"NaNEnd", {NAN, -1}, {1, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KtGeCompute, IntersectForms)
{
    // The 3D form works in plan: the segments lie at z = 5 and z = 7 and would not meet in space,
    // yet they cross here, and the point comes back with z = 0.
    AcGePoint3d out;
    EXPECT_EQ(KtGe::Intersect(AcGePoint3d(0, 0, 5), AcGePoint3d(2, 0, 5), AcGePoint3d(1, -1, 7), AcGePoint3d(1, 1, 7),
                  &out),
        0x303u);
    EXPECT_TRUE(out.isEqualTo(AcGePoint3d(1, 0, 0)));
    EXPECT_EQ(KtGe::Intersect(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(2, 2)),
                  AcGeLineSeg2d(AcGePoint2d(0, 2), AcGePoint2d(2, 0))),
        0x303u);
    // Given as point and direction, two lines that start from the same point return 0 and leave
    // the output alone.
    AcGePoint2d untouched(5, 5);
    EXPECT_EQ(KtGe::Intersect(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGePoint2d(0, 0), AcGeVector2d(0, 1), &untouched), 0u);
    EXPECT_TRUE(untouched.isEqualTo(AcGePoint2d(5, 5)));
    // Non-finite input is a code, not a crash.
    KtGe::Intersect(AcGePoint2d(NAN, 0), AcGePoint2d(1, 0), AcGePoint2d(0, 1), AcGePoint2d(0, -1));
}

TEST(KtGeCompute, SideTestAndInterpolation)
{
    // The sign gives the side of the first point as seen along the line from the second to the
    // third: positive right, negative left. Zero means on the line, not on the segment, as (5, 0)
    // beyond the end shows.
    EXPECT_GT(KtGe::DotProduct(AcGePoint2d(1, -1), AcGePoint2d(0, 0), AcGePoint2d(2, 0)), 0); // right
    EXPECT_LT(KtGe::DotProduct(AcGePoint2d(1, 1), AcGePoint2d(0, 0), AcGePoint2d(2, 0)), 0);
    EXPECT_EQ(KtGe::DotProduct(AcGePoint2d(5, 0), AcGePoint2d(0, 0), AcGePoint2d(2, 0)), 0);
    EXPECT_TRUE(KtGe::Interpolate(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 4, 6), 0.5).isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_TRUE(KtGe::Interpolate(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(4, 0)), 0.25).isEqualTo(AcGePoint2d(1, 0)));
    // The factor is not limited to 0 to 1: with 2 the point goes twice the vector's length, to (3,
    // 1).
    EXPECT_TRUE(KtGe::Interpolate(AcGePoint2d(1, 1), AcGeVector2d(1, 0), 2).isEqualTo(AcGePoint2d(3, 1)));
}

TEST(KtGeCompute, CoincidenceAndCollinearity)
{
    const KtGeTol& tol = KtGe::m_tol;
    // One equal pair among the three points is enough; here it is the first and the third.
    EXPECT_TRUE(KtGe::isCoincident(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 0, 0), tol));
    EXPECT_FALSE(KtGe::isCoincident(AcGePoint2d(0, 0), AcGePoint2d(1, 0), AcGePoint2d(2, 0), tol));
    EXPECT_TRUE(KtGe::isColinear(AcGePoint2d(0, 0), AcGePoint2d(1, 1), AcGePoint2d(-3, -3), tol));
    // The third point is a mere 1e-6 from the first, but it lies at a right angle to the line. In
    // the next check two points coincide, and then any third point is collinear with them.
    EXPECT_FALSE(KtGe::isColinear(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1e-6, 0), tol));
    EXPECT_TRUE(KtGe::isColinear(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 5), tol));
}

// Triples on one line up to the rounding of their coordinates are collinear
// wherever they lie; a third point off the line by a sine of 1e-5 is not,
// far from the origin as near it.
TEST(KtGeCompute, CollinearityFarFromTheOrigin)
{
    const KtGeTol& tol = KtGe::m_tol;
    for (double offset : {0.0, 1e3, 1e5, 1e6, 1e7, 1e8}) {
        SCOPED_TRACE(offset);
        // The generator is created anew with the same seed for each offset, so all offsets see the
        // same triples and a failure can be repeated.
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> spread(-50, 50), unit(-1, 1), len(0.5, 20), along(1, 3);
        int on2 = 0, on3 = 0, off2 = 0, off3 = 0;
        const int n = 2000;
        for (int i = 0; i < n; ++i) {
            AcGePoint3d a(offset + spread(gen), -offset + spread(gen), offset / 2 + spread(gen));
            AcGeVector3d d(unit(gen), unit(gen), unit(gen));
            // A vector this short has a direction made up mostly of chance and could not be
            // normalised at all at zero length, so a fixed one replaces it.
            if (d.length() < 0.1)
                d = AcGeVector3d(1, 0.5, 0.25);
            d = d.normal() * len(gen);
            // s is positive and t changes sign with i, so c falls on the same side of a as b in
            // one half of the triples and on the opposite side in the other.
            double s = along(gen), t = (i % 2 ? 1 : -1) * along(gen);
            AcGePoint3d b = a + d * s, c = a + d * t;
            // Off the line by a sine of 1e-5 seen from a.
            AcGeVector3d away = d.perpVector().normal() * (1e-5 * (c - a).length());
            AcGePoint3d c2 = c + away;
            // The 2D check sees the points in plan, where the distance from a to c is |t| times
            // the x-y length of d. The shift has to be scaled by that shorter distance to give the
            // same sine of 1e-5 in the plane.
            AcGeVector3d flat(d.x, d.y, 0);
            AcGePoint3d c3 = c + AcGeVector3d(-flat.y, flat.x, 0).normal() * (1e-5 * std::hypot(d.x, d.y) * std::fabs(t));
            auto p2 = [](const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); };
            on3 += KtGe::isColinear(a, b, c, tol);
            on2 += KtGe::isColinear(p2(a), p2(b), p2(c), tol);
            off3 += KtGe::isColinear(a, b, c2, tol);
            off2 += KtGe::isColinear(p2(a), p2(b), p2(c3), tol);
        }
        // Neighbouring doubles near 1e8 are about 1.5e-8 apart. With points at least 0.5 from a,
        // rounding bends the line by far less than 1e-5, so all true triples and no shifted ones
        // can be demanded at each offset.
        EXPECT_EQ(on3, n);
        EXPECT_EQ(on2, n);
        EXPECT_EQ(off3, 0);
        EXPECT_EQ(off2, 0);
    }
}

TEST(KtGeCompute, DeterminantsAndAxes)
{
    // The arguments go row by row: 1 * 4 - 2 * 3 = -2. The rows 1 to 9 depend on each other and
    // must give exactly 0.
    EXPECT_EQ(KtGe::Determinant(1, 2, 3, 4), -2);
    EXPECT_EQ(KtGe::Determinant(2, 0, 0, 0, 3, 0, 0, 0, 4), 24);
    EXPECT_EQ(KtGe::Determinant(1, 2, 3, 4, 5, 6, 7, 8, 9), 0);
    AcGeVector3d x, y;
    // x is perpendicular to both the normal and the y direction here, and y completes a
    // right-handed set, so x cross y gives the normal back. Turning the normal down therefore
    // flips x and keeps y.
    KtGe::ArbitraryAxes(AcGeVector3d(0, 0, 1), x, y);
    EXPECT_TRUE(x.isEqualTo(AcGeVector3d(1, 0, 0)));
    EXPECT_TRUE(y.isEqualTo(AcGeVector3d(0, 1, 0)));
    KtGe::ArbitraryAxes(AcGeVector3d(0, 0, -1), x, y);
    EXPECT_TRUE(x.isEqualTo(AcGeVector3d(-1, 0, 0)));
    EXPECT_TRUE(y.isEqualTo(AcGeVector3d(0, 1, 0)));
    AcGeVector3d n = AcGeVector3d(1, 2, 3).normal();
    KtGe::ArbitraryAxes(n, x, y);
    EXPECT_TRUE(x.isUnitLength());
    EXPECT_TRUE(x.isPerpendicularTo(n));
    EXPECT_TRUE(x.crossProduct(y).isEqualTo(n));
    KtGe::ArbitraryAxes(AcGeVector3d::kIdentity, x, y); // no direction: zero axes, no crash
    EXPECT_TRUE(x.isZeroLength());
}

TEST(KtGeCompute, Rounding)
{
    struct Case {
        // Round gives whole numbers, and its second argument is not a step: 2.4 with 0.5 yields 2,
        // although 2.5 is the nearest multiple of 0.5. RoundOff does take a step, so 7.5 with 5
        // goes up to 10. Halves go away from zero, as -2.5 to -3 shows, and a second argument of 0
        // returns the value unchanged in both.
        const char* name;
        double actual, expected;
    } cases[] = {
        {"RoundHalfUp", KtGe::Round(2.5, 1), 3},
        {"RoundHalfDownNegative", KtGe::Round(-2.5, 1), -3},
        {"RoundShiftedThreshold", KtGe::Round(2.4, 0.5), 2},
        {"RoundZeroWidth", KtGe::Round(2.4, 0), 2.4},
        {"RoundOffDown", KtGe::RoundOff(7, 5), 5},
        {"RoundOffHalfUp", KtGe::RoundOff(7.5, 5), 10},
        {"RoundOffZeroStep", KtGe::RoundOff(7.3, 0), 7.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.actual, c.expected);
    }
    double lo = 1, hi = 9;
    // The range can grow but not shrink: the lower bound goes down to a multiple of the step and
    // the upper one up. For the angles, 1.0 lies above pi/4 and so goes to pi/2.
    KtGe::RoundOut(lo, hi, 5);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);
    KtGeAngle alo(0.1), ahi(1.0);
    KtGe::RoundOut(alo, ahi, KtGeAngle(kPi / 4));
    EXPECT_DOUBLE_EQ(alo, 0);
    EXPECT_DOUBLE_EQ(ahi, kPi / 2);
}

TEST(KtGeCompute, LinearSystems)
{
    double x = 7, y = 7, z = 7;
    // The coefficients go equation by equation with the right side last: x + y = 3 and x - y = 1
    // give (2, 1). The final argument is the tolerance for calling the system singular.
    EXPECT_TRUE(KtGe::Solve(x, y, 1, 1, 3, 1, -1, 1, 1e-9));
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 1);
    // Both unknowns are reset to 7 so that the checks after it can show that a failed call does
    // not write them.
    x = y = 7;
    EXPECT_FALSE(KtGe::Solve(x, y, 1, 2, 3, 2, 4, 6, 1e-9)); // singular
    EXPECT_EQ(x, 7);
    EXPECT_FALSE(KtGe::Solve(x, y, NAN, 0, 0, 0, 1, 0, 1e-9));
    EXPECT_EQ(x, 7);
    // x + y + z = 6, 2y + 5z = -4, 2x + 5y - z = 27
    EXPECT_TRUE(KtGe::Solve(x, y, z, 1, 1, 1, 6, 0, 2, 5, -4, 2, 5, -1, 27, 1e-9));
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 3, 1e-12);
    EXPECT_NEAR(z, -2, 1e-12);
    // The second equation is twice the first, so the three planes have no single common point.
    EXPECT_FALSE(KtGe::Solve(x, y, z, 1, 2, 3, 1, 2, 4, 6, 2, 1, 1, 1, 1, 1e-9));
    // Coefficients that are not finite: no solution, outputs untouched.
    x = y = z = 7;
    EXPECT_FALSE(KtGe::Solve(x, y, INFINITY, 0, 1, 0, 1, 2, 1e-9));
    EXPECT_FALSE(KtGe::Solve(x, y, 1, 0, NAN, 0, 1, 2, 1e-9));
    EXPECT_FALSE(KtGe::Solve(x, y, z, INFINITY, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 1e-9));
    EXPECT_FALSE(KtGe::Solve(x, y, z, 1, 0, 0, NAN, 0, 1, 0, 2, 0, 0, 1, 3, 1e-9));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(z, 7);
}

TEST(KtGeCompute, Clipt)
{
    // te and tl carry the surviving part of the segment from one call to the next. A positive
    // first argument is an entry and raises te to the quotient, here 1 / 2; a negative one is an
    // exit and lowers tl, later to 3 / 4.
    double te = 0, tl = 1;
    EXPECT_TRUE(KtGe::Clipt(2, 1, te, tl, false, 0));
    EXPECT_DOUBLE_EQ(te, 0.5);
    // The entry at 2 lies beyond tl = 1, so the segment is gone. te stays at 0.5 on rejection; had
    // it become 2, the next call could not succeed.
    EXPECT_FALSE(KtGe::Clipt(1, 2, te, tl, false, 0)); // would enter after leaving
    EXPECT_TRUE(KtGe::Clipt(-4, -3, te, tl, false, 0));
    EXPECT_DOUBLE_EQ(tl, 0.75);
    EXPECT_FALSE(KtGe::Clipt(-1, -0.1, te, tl, false, 0)); // leaves before entering
    // A first argument of 0 means parallel to the boundary, so the sign of the second decides:
    // positive is outside, negative inside. The flag lets a distance within the tolerance pass,
    // here 1e-9 against 1e-6.
    EXPECT_FALSE(KtGe::Clipt(0, 1e-9, te, tl, false, 1e-6));
    EXPECT_TRUE(KtGe::Clipt(0, 1e-9, te, tl, true, 1e-6));
    EXPECT_TRUE(KtGe::Clipt(0, -1, te, tl, false, 0));
}

TEST(KtGeCompute, StraightenAndArea)
{
    AcGePoint3d p(1.05, 2.5, 3.01);
    // Each coordinate is treated separately: x and z are within 0.1 of the reference and snap to
    // it, while y is 0.5 away and stays.
    KtGe::Straighten(AcGePoint3d(1, 2, 3), p, 0.1);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1, 2.5, 3)));
    EXPECT_NEAR(KtGe::Area(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0), AcGePoint3d(0, 4, 0)), 6, 1e-12);
    // For points on one line, rounding can push a value under a square root just below zero and
    // produce NaN. The area has to be exactly 0 here, and the thin triangle after it has to keep
    // its small area of 1 * 0.001 / 2.
    EXPECT_EQ(double(KtGe::Area(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(3, 3, 3))), 0); // not NaN
    EXPECT_NEAR(KtGe::Area(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0.5, 1e-3, 0)), 5e-4, 1e-13);
}

// The list holds addresses of the vector's elements, so the vector must stay alive and must not
// reallocate while the list is in use.
KtGePoint3dPtrList listOf(std::vector<KtGePoint3d>& pts)
{
    KtGePoint3dPtrList list;
    for (auto& p : pts)
        list.push_back(&p);
    return list;
}

TEST(KtGeCompute, FitPlaneThroughPoints)
{
    AcGePlane three = KtGe::FitPlane(AcGePoint3d(0, 0, 1), AcGePoint3d(1, 0, 1), AcGePoint3d(0, 1, 1));
    EXPECT_TRUE(three.normal().isEqualTo(AcGeVector3d(0, 0, 1))); // follows the point order
    EXPECT_TRUE(three.isOn(AcGePoint3d(5, 5, 1)));
    AcGePlane clockwise = KtGe::FitPlane(AcGePoint3d(0, 0, 1), AcGePoint3d(0, 1, 1), AcGePoint3d(1, 0, 1));
    EXPECT_TRUE(clockwise.normal().isEqualTo(AcGeVector3d(0, 0, -1)));

    // The normal is read only for rows that fit; the others leave it empty.
    struct Case {
        const char* name;
        std::vector<KtGePoint3d> points;
        bool fits;
        AcGeVector3d normal;
    };
    // The direction of the normal matters as well as the plane: the clockwise pentagon gives -z
    // for the same points. In SixWithRepeats the distinct points are (0, 0, 0), (1, 0, 0) and (0,
    // 0, 1), and x cross z is -y. Repeated points do no harm as long as three distinct ones off a
    // common line remain.
    std::vector<Case> cases = {
        {"Two", {{0, 0, 0}, {1, 0, 0}}, false, {}},
        {"ThreeCollinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, false, {}},
        {"ThreeCoincident", {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}}, false, {}},
        {"Four", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true, {0, 0, 1}},
        {"FourAllOnALine", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false, {}},
        {"FivePentagon", {{0, 0, 2}, {2, 0, 2}, {3, 1, 2}, {1, 3, 2}, {-1, 1, 2}}, true, {0, 0, 1}},
        {"FiveClockwise", {{-1, 1, 2}, {1, 3, 2}, {3, 1, 2}, {2, 0, 2}, {0, 0, 2}}, true, {0, 0, -1}},
        {"SixWithRepeats", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}}, true, {0, -1, 0}},
        {"FiveOnALine", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, false, {}},
        {"ThreeWithNaN", {{0, 0, 0}, {1, 0, 0}, {NAN, 0, 0}}, false, {}},
        {"FourWithInfinity", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, INFINITY, 0}}, false, {}},
        {"FiveWithNaN", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {NAN, NAN, NAN}}, false, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGePoint3dPtrList list = listOf(c.points);
        // A plane far from all the cases shows whether a refused fit wrote to its output.
        AcGePlane plane(AcGePoint3d(9, 9, 9), AcGeVector3d(1, 0, 0));
        EXPECT_EQ(KtGe::FitPlane(list, plane), c.fits);
        if (!c.fits) {
            EXPECT_TRUE(plane.pointOnPlane().isEqualTo(AcGePoint3d(9, 9, 9))); // untouched
            continue;
        }
        EXPECT_TRUE(plane.normal().isEqualTo(c.normal));
        for (const auto& p : c.points)
            EXPECT_TRUE(plane.isOn(p));
    }
}

TEST(KtGeCompute, Coplanarity)
{
    // Three points span a plane wherever they lie, so this holds without any measuring.
    std::vector<KtGePoint3d> few = {{0, 0, 0}, {5, 1, 3}, {1, 1, 9}};
    EXPECT_TRUE(KtGe::isCoplanar(listOf(few), KtGe::m_tol));
    std::vector<KtGePoint3d> five = {{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {2, 6, 1}, {0, 4, 1}};
    EXPECT_TRUE(KtGe::isCoplanar(listOf(five), KtGe::m_tol));
    // Lifting one corner by 0.001 breaks the default tolerance but stays within the looser 0.01
    // used below.
    five[3].z = 1.001;
    EXPECT_FALSE(KtGe::isCoplanar(listOf(five), KtGe::m_tol));
    KtGeTol loose;
    loose.setEqualPoint(0.01);
    EXPECT_TRUE(KtGe::isCoplanar(listOf(five), loose));
    std::vector<KtGePoint3d> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // Points on one line lie in many planes, and the answer is false because no single one is
    // determined.
    EXPECT_FALSE(KtGe::isCoplanar(listOf(line), KtGe::m_tol));
}

TEST(KtGeCompute, GuardedDivision)
{
    EXPECT_DOUBLE_EQ(KtGe::safeDivide(1, 1e7), 1e-7); // a small quotient is a quotient
    // A divisor of zero, or one as small as 1e-7, returns the numerator unchanged instead of a
    // huge or infinite number. What counts is the size of the divisor, not of the quotient.
    EXPECT_DOUBLE_EQ(KtGe::safeDivide(1, 0), 1);
    EXPECT_DOUBLE_EQ(KtGe::safeDivide(6, 3), 2);
    EXPECT_DOUBLE_EQ(KtGe::safeDivide(6, 1e-7), 6);
    EXPECT_DOUBLE_EQ(KtGe::safeModulus(7, 0), 0);
    EXPECT_DOUBLE_EQ(KtGe::safeModulus(7, 5), 2);
    // The remainder takes the sign of the dividend, so a negative value is not brought into 0 to
    // 5.
    EXPECT_DOUBLE_EQ(KtGe::safeModulus(-7, 5), -2);
}

TEST(KtGeCompute, BulgeToArc)
{
    // The 3D arc is stored counter-clockwise about the normal in both cases. A negative bulge is
    // expressed by exchanging the ends, so -1 starts at (2, 0) and passes over (1, 1). Its angles
    // still run from 0 to pi, since they are counted from the start point.
    struct Case {
        const char* name;
        double bulge;
        AcGePoint3d start, middle;
    } cases[] = {
        {"PositiveHalfCircle", 1.0, {0, 0, 0}, {1, -1, 0}},
        {"NegativeHalfCircle", -1.0, {2, 0, 0}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcGeCircArc3d arc;
        ASSERT_TRUE(KtGe::bulgeToArc3d(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), c.bulge, AcGeVector3d::kZAxis, arc));
        EXPECT_TRUE(arc.center().isEqualTo(AcGePoint3d(1, 0, 0)));
        EXPECT_NEAR(arc.radius(), 1, 1e-15);
        EXPECT_TRUE(arc.normal().isEqualTo(AcGeVector3d::kZAxis));
        EXPECT_EQ(arc.startAng(), 0);
        EXPECT_NEAR(arc.endAng(), kPi, 1e-15);
        EXPECT_TRUE(arc.startPoint().isEqualTo(c.start));
        EXPECT_TRUE(arc.evalPoint(kPi / 2).isEqualTo(c.middle));
    }
    AcGeCircArc3d arc;
    // The refusals in turn: no chord, no normal, a chord parallel to the normal, so that no arc
    // between the points fits in the plane, a straight segment, and a bulge that is not a number.
    EXPECT_FALSE(KtGe::bulgeToArc3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0), 1, AcGeVector3d::kZAxis, arc));
    EXPECT_FALSE(KtGe::bulgeToArc3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 1, AcGeVector3d::kIdentity, arc));
    EXPECT_FALSE(KtGe::bulgeToArc3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 1), 1, AcGeVector3d::kZAxis, arc));
    EXPECT_FALSE(KtGe::bulgeToArc3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 0, AcGeVector3d::kZAxis, arc));
    EXPECT_FALSE(KtGe::bulgeToArc3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), NAN, AcGeVector3d::kZAxis, arc));
}

// Bulges the plane arc's construction refuses are refused here too; every
// accepted one runs from the start to the end it was given.
TEST(KtGeCompute, BulgeToArcAgreesWithThePlaneArc)
{
    const AcGePoint3d p1(0, 0, 0), p2(2, 0, 0);
    for (double bulge : {1e10, -1e10, 1e7, 1e300, HUGE_VAL, 1e-7, -1e-7, 1e6, -1e5, 1e3, 0.5, -3.0, 1e-5}) {
        SCOPED_TRACE(bulge);
        // The plane arc leaves a marker arc unchanged when it refuses.
        KtGeCircArc2d plane({7, 7}, 3, 0.25, 0.5, {1, 0}, false);
        plane.Set(AcGePoint2d(0, 0), AcGePoint2d(2, 0), bulge);
        // The radius can serve as the sign of acceptance because no bulge in the list gives
        // exactly 3. With a chord of 2 that would take a bulge of about 0.172 or 5.83.
        const bool planeAccepts = plane.Radius() != 3;
        AcGeCircArc3d arc(AcGePoint3d(9, 9, 9), AcGeVector3d::kZAxis, 4);
        EXPECT_EQ(KtGe::bulgeToArc3d(p1, p2, bulge, AcGeVector3d::kZAxis, arc), planeAccepts);
        if (!planeAccepts) {
            EXPECT_TRUE(arc.center().isEqualTo(AcGePoint3d(9, 9, 9))) << "untouched";
            continue;
        }
        // Counter-clockwise about +z from the start of the drawn direction.
        const AcGePoint3d& s = bulge < 0 ? p2 : p1;
        const AcGePoint3d& e = bulge < 0 ? p1 : p2;
        // The error at the ends grows with the radius, so the allowance does too. A bulge of 1000
        // on this chord means a radius of about 500 and a slack of 5e-10; the fixed 1e-12 covers
        // small arcs.
        double slack = 1e-12 * arc.radius();
        EXPECT_LT(arc.startPoint().distanceTo(s), slack + 1e-12);
        EXPECT_LT(arc.endPoint().distanceTo(e), slack + 1e-12);
        // The start angle is 0, so the end angle is the whole sweep, positive for either sign of
        // the bulge: 0.5 gives about 1.85.
        EXPECT_NEAR(arc.endAng(), 4 * std::atan(std::fabs(bulge)), 1e-12);
    }
}

TEST(KtGeCompute, Bezier)
{
    // The first argument of EvalBezier is the degree, and it uses one control point more than
    // that. At 0.5 the cubic weights are 1, 3, 3, 1 over 8, which gives (2, 1.5). Degree 1 on the
    // same array uses c[0] and c[1] alone, so 0.25 gives (0.25, 0.5).
    AcGePoint3d c[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    EXPECT_TRUE(KtGe::EvalBezier(3, c, 0).isEqualTo(c[0]));
    EXPECT_TRUE(KtGe::EvalBezier(3, c, 1).isEqualTo(c[3]));
    AcGePoint3d mid = KtGe::EvalBezier(3, c, 0.5);
    EXPECT_TRUE(mid.isEqualTo(AcGePoint3d((0 + 3 * 1 + 3 * 3 + 4) / 8.0, (0 + 6 + 6 + 0) / 8.0, 0)));
    EXPECT_TRUE(KtGe::EvalBezier(1, c, 0.25).isEqualTo(AcGePoint3d(0.25, 0.5, 0)));
}

} // namespace
