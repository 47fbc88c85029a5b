// The command geometry of the arc and angle commands: arcs by centre and by
// end points (the quarter arcs, the sweep never above a half circle, the
// warnings on the message line and never in a box) and the angle of an
// angular dimension in the quarter of its arc point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/geomops/CAD_GeoCommand.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Absolute tolerance for coordinates, radii and radians alike; the test figures are all of a few
// units, so it leaves room for rounding only.
constexpr double kTol = 1e-9;
const double kSqrt3 = std::sqrt(3.0);

KtGePoint3d P(double x, double y) { return {x, y, 0.0}; }

// Direction from one point to another in radians, counter-clockwise from the x axis. atan2 answers
// from -pi to pi, so a negative result gets a full turn added: from (1,1) to (1,0) it gives -pi/2,
// returned as 3/2 pi.
double Dir(const KtGePoint3d& from, const KtGePoint3d& to)
{
    const double a = std::atan2(to.y - from.y, to.x - from.x);
    return a < 0 ? a + 2 * kPi : a;
}

// The point of the arc at angle a, taking a as measured from the x axis. An arc whose angles
// counted from another reference direction would give wrong points here.
KtGePoint3d At(const KtGeCircArc2d& arc, double a)
{
    return P(arc.Center().x + arc.Radius() * std::cos(a), arc.Center().y + arc.Radius() * std::sin(a));
}

class CAD_GeoArcCenterPointsTest : public KtUtilTest {
protected:
    // The warning said on the message line with the warning sound, no box.
    void ExpectWarned(const char* text)
    {
        // back() on an empty list is undefined, so this check must come first and be fatal. It
        // leaves only this helper; the calling test goes on with its next line.
        ASSERT_FALSE(m_out.status.empty());
        EXPECT_EQ(m_out.status.back(), text);
        EXPECT_TRUE(m_out.boxes.empty());
        EXPECT_FALSE(m_out.sounds.empty());
        // Searched for as a part, since the macro text may hold more than this one warning.
        EXPECT_NE(m_out.macro.find(text), std::string::npos) << m_out.macro;
    }
};

// End points A (1,0) and B (0,1); the centre on their bisector as far from
// AB as C and on its side. The arc drawn is the shorter one between A and B.
TEST_F(CAD_GeoArcCenterPointsTest, ByEndPointsTheArcOfAtMostHalfACircle)
{
    const KtGePoint3d a = P(1, 0);
    const KtGePoint3d b = P(0, 1);
    // The centre is C moved along AB's direction onto the bisector. For C (4,1) the distance from
    // line AB is 4/sqrt(2), which from the midpoint (0.5,0.5) is a step of (2,2), hence (2.5,2.5).
    const struct {
        const char* name;
        KtGePoint3d c, centre;
        bool fromB; // the arc runs from B to A
    } rows[] = {
        {"quarter about (1,1), B to A", P(1, 1), P(1, 1), true},
        {"quarter about the origin, A to B", P(0, 0), P(0, 0), false},
        {"far below: a flat arc A to B", P(-3, -3), P(-3, -3), false},
        {"far above: a flat arc B to A", P(3, 3), P(3, 3), true},
        {"off the diagonal", P(4, 1), P(2.5, 2.5), true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        KtGeCircArc2d arc;
        ASSERT_EQ(CAD_GeoArcCenterPoints(nullptr, r.c, a, b, 0, &arc), 1);
        EXPECT_NEAR(arc.Center().x, r.centre.x, kTol);
        EXPECT_NEAR(arc.Center().y, r.centre.y, kTol);
        EXPECT_NEAR(arc.Radius(), std::hypot(1 - r.centre.x, r.centre.y), kTol);
        EXPECT_LE(double(arc.IncludedAng()), kPi + kTol);
        // Arcs run counter-clockwise, so the side of the centre decides which end point comes
        // first. About (1,1) B lies at pi and A at 3/2 pi: B to A sweeps a quarter, A to B would
        // sweep three.
        const KtGePoint3d first = r.fromB ? b : a;
        const KtGePoint3d last = r.fromB ? a : b;
        // Comparing points instead of angles lets every row pass whichever full turn the angles
        // are given in; the exact angles are checked for the two quarters after the loop.
        const KtGePoint3d s = At(arc, arc.StartAng());
        const KtGePoint3d e = At(arc, arc.EndAng());
        EXPECT_NEAR(s.x, first.x, kTol);
        EXPECT_NEAR(s.y, first.y, kTol);
        EXPECT_NEAR(e.x, last.x, kTol);
        EXPECT_NEAR(e.y, last.y, kTol);
    }
    EXPECT_TRUE(m_out.status.empty());
    // The two quarters of the edge cases, by their angles.
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_GeoArcCenterPoints(nullptr, P(1, 1), a, b, 0, &arc), 1);
    EXPECT_NEAR(double(arc.StartAng()), kPi, kTol);
    EXPECT_NEAR(double(arc.EndAng()), 1.5 * kPi, kTol);
    ASSERT_EQ(CAD_GeoArcCenterPoints(nullptr, P(0, 0), a, b, 0, &arc), 1);
    EXPECT_NEAR(double(arc.StartAng()), 0, kTol);
    EXPECT_NEAR(double(arc.EndAng()), kPi / 2, kTol);
}

TEST_F(CAD_GeoArcCenterPointsTest, ByCentreCounterClockwiseFromAToB)
{
    // Mode 1: the radius comes from A alone, and B gives only a direction, so B at distance 5
    // still ends an arc of radius 2. The end angle is kept above the start by adding a full turn:
    // from pi to a B at pi/2 the end is 5/2 pi, a sweep beyond a half circle.
    const struct {
        KtGePoint3d c, a, b;
        double radius, start, end;
    } rows[] = {
        {P(0, 0), P(2, 0), P(0, 5), 2, 0, kPi / 2},
        {P(0, 0), P(0, 2), P(3, 0), 2, kPi / 2, 2 * kPi},
        {P(1, 1), P(1, 4), P(1 - 5, 1), 3, kPi / 2, kPi},
        {P(1, 1), P(1 - 3, 1), P(1, 1.5), 3, kPi, 2.5 * kPi},
    };
    for (const auto& r : rows) {
        KtGeCircArc2d arc;
        ASSERT_EQ(CAD_GeoArcCenterPoints(nullptr, r.c, r.a, r.b, 1, &arc), 1);
        EXPECT_NEAR(arc.Center().x, r.c.x, kTol);
        EXPECT_NEAR(arc.Center().y, r.c.y, kTol);
        EXPECT_NEAR(arc.Radius(), r.radius, kTol);
        EXPECT_NEAR(double(arc.StartAng()), r.start, kTol);
        EXPECT_NEAR(double(arc.EndAng()), r.end, kTol);
    }
    EXPECT_TRUE(m_out.status.empty());
}

TEST_F(CAD_GeoArcCenterPointsTest, RefusalsAreWarningsOnTheMessageLine)
{
    const struct {
        const char* name;
        KtGePoint3d c, a, b;
        int mode;
        const char* text;
    } rows[] = {
        {"A on the centre", P(1, 1), P(1, 1), P(3, 1), 1, "Value cannot be zero!"},
        {"B on the centre", P(1, 1), P(3, 1), P(1, 1), 1, "Points can't be the same."},
        {"A no number", P(1, 1), P(kNaN, 1), P(3, 1), 1, "Value cannot be zero!"},
        {"one end point twice", P(0, 0), P(2, 2), P(2, 2), 0, "Error calculating arc geometry"},
        {"a point no number", P(kNaN, 0), P(1, 0), P(0, 1), 0, "Error calculating arc geometry"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Emptied for each row, so that the last status line can only come from this row's call.
        m_out.status.clear();
        // Filled with values that no row would produce: a refusal must leave the caller's arc
        // untouched, which is why the comparisons below are exact.
        KtGeCircArc2d arc(KtGePoint2d(-7, -8), 9.0, 0.5, 1.0, AcGeVector2d(1, 0), false);
        EXPECT_EQ(CAD_GeoArcCenterPoints(nullptr, r.c, r.a, r.b, r.mode, &arc), 0);
        ExpectWarned(r.text);
        EXPECT_EQ(arc.Center().x, -7);
        EXPECT_EQ(arc.Radius(), 9);
        EXPECT_EQ(double(arc.StartAng()), 0.5);
    }
}

TEST(CAD_GeoArcCenterOnBisector, CentreRadiusAndTheEndsDirections)
{
    // Only the distance of s from line AB and its side count. For (0,0), (0,4) and s (7,1) the
    // centre is (7,2), the height 1 being dropped; s on AB itself gives the midpoint.
    const struct {
        KtGePoint3d a, b, s, centre;
    } rows[] = {
        {P(1, 0), P(0, 1), P(1, 1), P(1, 1)},
        {P(-2, 0), P(2, 0), P(5, -3), P(0, -3)},
        {P(-2, 0), P(2, 0), P(0, 0), P(0, 0)},
        {P(0, 0), P(0, 4), P(7, 1), P(7, 2)},
    };
    for (const auto& r : rows) {
        KtGePoint3d centre;
        // The negative start values make an angle that was not written fail the checks for zero or
        // more.
        double radius = 0, start = -1, end = -1;
        ASSERT_EQ(CAD_GeoArcCenterOnBisector(r.a, r.b, r.s, &centre, &radius, &start, &end), 1);
        EXPECT_NEAR(centre.x, r.centre.x, kTol);
        EXPECT_NEAR(centre.y, r.centre.y, kTol);
        EXPECT_NEAR(radius, std::hypot(r.a.x - r.centre.x, r.a.y - r.centre.y), kTol);
        EXPECT_NEAR(start, Dir(r.centre, r.a), kTol);
        EXPECT_NEAR(end, Dir(r.centre, r.b), kTol);
        EXPECT_GE(start, 0);
        EXPECT_GE(end, 0);
    }
    KtGePoint3d centre(-7, -8, 0);
    double radius = 9, start = 9, end = 9;
    // Equal end points have no bisector, and a NaN in s gives no distance; both return 0 and keep
    // the outputs.
    EXPECT_EQ(CAD_GeoArcCenterOnBisector(P(1, 1), P(1, 1), P(3, 3), &centre, &radius, &start, &end), 0);
    EXPECT_EQ(CAD_GeoArcCenterOnBisector(P(0, 0), P(2, 2), P(kNaN, -1), &centre, &radius, &start, &end), 0);
    EXPECT_EQ(centre.x, -7);
    EXPECT_EQ(radius, 9);
}

// Line 1 along the x axis, line 2 from the origin at 90 or 60 degrees; the
// arc point's quarter gives the angle or its supplement.
TEST(CAD_GeoDimAngle, TheAngleInTheQuarterOfTheArcPoint)
{
    const struct {
        const char* name;
        KtGePoint3d l2end, q;
        double want;
    } rows[] = {
        {"right angle", P(0, 10), P(3, 3), kPi / 2},
        {"right angle, other quarter", P(0, 10), P(-3, 3), kPi / 2},
        {"sixty degrees", P(5, 5 * kSqrt3), P(3, 1), kPi / 3},
        {"sixty degrees, the supplement", P(5, 5 * kSqrt3), P(-3, 3), 2 * kPi / 3},
        {"sixty degrees, below", P(5, 5 * kSqrt3), P(-3, -1), kPi / 3},
        {"the arc point on line 2", P(0, 10), P(0, 5), kPi / 2},
        {"the arc point on line 1", P(5, 5 * kSqrt3), P(4, 0), kPi / 3},
        {"the arc point on the crossing", P(5, 5 * kSqrt3), P(0, 0), kPi / 3},
    };
    for (const auto& r : rows) {
        const KtGePoint3d points[6] = {P(0, 0), P(10, 0), P(0, 0), r.l2end, r.q, P(0, 0)};
        double angle = -1;
        ASSERT_EQ(CAD_GeoDimAngle(points, &angle), 1) << r.name;
        EXPECT_NEAR(angle, r.want, kTol) << r.name;
        // The angle pointer may be null; the return value still tells whether there is an angle.
        EXPECT_EQ(CAD_GeoDimAngle(points, nullptr), 1) << r.name;
    }
    // Lines that do not start at their crossing: (2,-1)-(2,5) and (-4,3)-(8,3).
    const KtGePoint3d shifted[5] = {P(2, -1), P(2, 5), P(-4, 3), P(8, 3), P(5, 7)};
    // The lines cross at (2,3), inside both segments, and the arc point (5,7) lies up and to the
    // right of it.
    double angle = -1;
    ASSERT_EQ(CAD_GeoDimAngle(shifted, &angle), 1);
    EXPECT_NEAR(angle, kPi / 2, kTol);
    // Parallel lines: the angle stays as it was.
    const KtGePoint3d parallel[5] = {P(0, 0), P(10, 0), P(0, 2), P(10, 2), P(3, 1)};
    // Reset because the call before left pi/2 here; the exact comparisons then show that neither
    // refusal writes to it.
    angle = 0;
    EXPECT_EQ(CAD_GeoDimAngle(parallel, &angle), 0);
    EXPECT_EQ(angle, 0);
    // These lines cross at a right angle, so the NaN in the arc point alone causes the refusal.
    const KtGePoint3d nan[5] = {P(0, 0), P(10, 0), P(0, 0), P(0, 10), P(kNaN, 1)};
    EXPECT_EQ(CAD_GeoDimAngle(nan, &angle), 0);
    EXPECT_EQ(angle, 0);
}

} // namespace
