// The plane geometry of the C layer: closed-form results for bulges, sides,
// distances, feet, intersections and snaps, and outputs left alone on every
// failure path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/geomops/CAD_Geo.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Taken from the geometry library, so a full circle built as 0 to 2 * kPi uses the same value of
// pi as the library's own angles.
constexpr double kPi = KtGeAngle::kPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = 1e-9;
// The caller's value that a failing function must leave.
const KtGePoint3d kSentinel(-7.0, -8.0, -9.0);

// Leaving z out gives a point in the plane z = 0. The few tests that concern height pass it
// explicitly.
KtGePoint3d P(double x, double y, double z = 0.0) { return {x, y, z}; }
AcGeLineSeg3d Seg(double x1, double y1, double x2, double y2) { return {P(x1, y1), P(x2, y2)}; }
// The angles are in radians, measured from the x axis, and are passed on exactly as given. Tests
// rely on that to build arcs through angle zero (1.5 pi to 2.5 pi) and arcs with a negative sweep
// (pi/2 to 0).
KtGeCircArc2d Arc(double cx, double cy, double r, double start, double end)
{
    return KtGeCircArc2d(KtGePoint2d(cx, cy), r, start, end, AcGeVector2d(1.0, 0.0), false);
}
// A circle is an arc whose sweep is a whole turn, with both ends at angle 0. Functions that treat
// full circles differently can tell only from the angles.
KtGeCircArc2d Circle(double cx, double cy, double r) { return Arc(cx, cy, r, 0.0, 2.0 * kPi); }

// Only x and y are compared. A test that cares whether z was written or kept must check it
// separately.
void ExpectPoint(const KtGePoint3d& got, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, x, tol);
    EXPECT_NEAR(got.y, y, tol);
}
// The comparison is exact and includes z, because an output that was never written still holds
// these very values. A tolerance could hide a write that happened to land close by.
void ExpectSentinel(const KtGePoint3d& p)
{
    EXPECT_EQ(p.x, kSentinel.x);
    EXPECT_EQ(p.y, kSentinel.y);
    EXPECT_EQ(p.z, kSentinel.z);
}

// The chord runs from p1 to p2, and the bulge is the tangent of a quarter of the swept angle,
// positive when the arc turns counter-clockwise. The other fields are the expected centre, radius
// and angles in radians. A clockwise input is expected as the same arc stored counter-clockwise,
// so its start angle belongs to p2.
struct BulgeRow {
    const char* name;
    KtGePoint3d p1, p2;
    double bulge;
    double cx, cy, r, start, end;
};

class BulgeToArc : public ::testing::TestWithParam<BulgeRow> {};

TEST_P(BulgeToArc, GivesTheCounterClockwiseArc)
{
    const BulgeRow& row = GetParam();
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_GeoBulgeToArc(row.p1, row.p2, row.bulge, &arc), KT_STATUS_OK);
    EXPECT_NEAR(arc.Center().x, row.cx, kEps);
    EXPECT_NEAR(arc.Center().y, row.cy, kEps);
    EXPECT_NEAR(arc.Radius(), row.r, kEps);
    EXPECT_NEAR(double(arc.StartAng()), row.start, kEps);
    EXPECT_NEAR(double(arc.EndAng()), row.end, kEps);
}

// A quarter turn sweeps pi/2, and a quarter of that is pi/8, so the bulge is about 0.41421.
const double kQuarterBulge = std::tan(kPi / 8.0);

// The end angle is expected above the start, not reduced to one turn from zero. For HalfCircleCcw
// the centre is (1, 0), p1 lies at angle pi and p2 at 2 pi rather than 0. For ThreeQuarters, p2 =
// (0, -1) lies at 1.5 pi, which is four times the arc tangent of the bulge.
INSTANTIATE_TEST_SUITE_P(Rows, BulgeToArc,
    ::testing::Values(
        // Through (1,-1): turning counter-clockwise below the chord.
        BulgeRow{"HalfCircleCcw", P(0, 0), P(2, 0), 1.0, 1, 0, 1, kPi, 2 * kPi},
        // Through (1,1): the same circle, stored from (2,0) to (0,0).
        BulgeRow{"HalfCircleCw", P(0, 0), P(2, 0), -1.0, 1, 0, 1, 0, kPi},
        BulgeRow{"QuarterCcw", P(1, 0), P(0, 1), kQuarterBulge, 0, 0, 1, 0, kPi / 2},
        BulgeRow{"QuarterCwStoredReversed", P(0, 1), P(1, 0), -kQuarterBulge, 0, 0, 1, 0, kPi / 2},
        // Three quarters of a turn: bulge tan(3pi/8) about the origin.
        BulgeRow{"ThreeQuarters", P(1, 0), P(0, -1), std::tan(3 * kPi / 8), 0, 0, 1, 0, 1.5 * kPi}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedBulgeRow {
    const char* name;
    KtGePoint3d p1, p2;
    double bulge;
};

class BulgeToArcRefused : public ::testing::TestWithParam<RefusedBulgeRow> {};

TEST_P(BulgeToArcRefused, AnswersValueCannotBeZeroAndKeepsTheArc)
{
    const RefusedBulgeRow& row = GetParam();
    // Each field starts with a different value, so a failing call that overwrote even one of them
    // would show in the exact comparisons below.
    KtGeCircArc2d arc = Arc(5, 6, 7, 0.25, 0.5);
    // The same status is expected for a straight edge, a chord that is too short and input that is
    // not finite. A caller cannot tell these apart from the status alone.
    EXPECT_EQ(CAD_GeoBulgeToArc(row.p1, row.p2, row.bulge, &arc), 0x227A1610u);
    EXPECT_EQ(arc.Center().x, 5.0);
    EXPECT_EQ(arc.Center().y, 6.0);
    EXPECT_EQ(arc.Radius(), 7.0);
    EXPECT_EQ(double(arc.StartAng()), 0.25);
    EXPECT_EQ(double(arc.EndAng()), 0.5);
}

// The short chord is tried with both signs, so the refusal cannot depend on the direction of the
// turn. With bulge 1 its radius would be only 0.00025. Zero bulge is refused too, since a straight
// edge has no finite radius or centre.
INSTANTIATE_TEST_SUITE_P(Rows, BulgeToArcRefused,
    ::testing::Values(RefusedBulgeRow{"Straight", P(0, 0), P(2, 0), 0.0},
        RefusedBulgeRow{"ShortChord", P(0, 0), P(0.0005, 0), 1.0},
        RefusedBulgeRow{"ShortChordNegative", P(0, 0), P(0.0005, 0), -1.0},
        RefusedBulgeRow{"NaNBulge", P(0, 0), P(2, 0), kNaN},
        // 4 atan(1e300) is a full turn, whose half-angle sine is zero.
        RefusedBulgeRow{"HugeBulge", P(0, 0), P(2, 0), 1e300},
        RefusedBulgeRow{"InfinitePoint", P(0, 0), P(kInf, 0), 1.0},
        RefusedBulgeRow{"NaNPoint", P(kNaN, 0), P(2, 0), 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArcToBulge, QuarterArcFullCircleAndRoundTrip)
{
    KtGePoint3d s = kSentinel;
    KtGePoint3d e = kSentinel;
    // A marker that no call here can produce by accident, used to see whether the bulge was
    // written.
    double b = 99.0;
    ASSERT_EQ(CAD_GeoArcToBulge(Arc(0, 0, 1, 0, kPi / 2), &s, &e, &b), 1);
    EXPECT_NEAR(b, 0.41421356237, 1e-9);
    ExpectPoint(s, 1, 0);
    ExpectPoint(e, 0, 1);

    // A full circle has coinciding ends, hence no chord, and its bulge would be the tangent of
    // pi/2. The call answers 0 and must keep the marker, which is why it is set again after the
    // successful call.
    b = 99.0;
    EXPECT_EQ(CAD_GeoArcToBulge(Circle(0, 0, 1), &s, &e, &b), 0);
    EXPECT_EQ(b, 99.0);

    // Bulge to arc and back gives the chord's ends and the bulge again; a
    // negative bulge comes back as the stored counter-clockwise arc.
    for (double bulge : {0.1, 0.5, 1.0, 2.5, -0.3, -1.0}) {
        // The chord from (1, 2) to (4, 6) is 5 long and lies along neither axis, so swapped
        // coordinates or a wrong normal would show. Bulge 1 gives a radius of 2.5. Values above 1
        // cover arcs longer than a half turn.
        KtGeCircArc2d arc;
        ASSERT_EQ(CAD_GeoBulgeToArc(P(1, 2), P(4, 6), bulge, &arc), KT_STATUS_OK) << bulge;
        ASSERT_EQ(CAD_GeoArcToBulge(arc, &s, &e, &b), 1) << bulge;
        EXPECT_NEAR(b, std::fabs(bulge), 1e-9) << bulge;
        // With bulge -0.3 the arc is stored from (4, 6) to (1, 2), so the start and end change
        // places and the bulge returns as 0.3.
        ExpectPoint(bulge > 0 ? s : e, 1, 2);
        ExpectPoint(bulge > 0 ? e : s, 4, 6);
    }
}

// The expected side is -1 when p is left of the direction from a to b, 1 when it is right, and 0
// when it is too near to call.
struct SideRow {
    const char* name;
    KtGePoint3d a, b, p;
    int side;
};

class SideOfLine : public ::testing::TestWithParam<SideRow> {};

// The side follows from the signed area of the triangle a, b, p. Moving the points round in a
// cycle keeps that area, while exchanging two of them changes its sign. A result of 0 stays 0
// either way.
TEST_P(SideOfLine, IsTheSameForEveryCyclicOrder)
{
    const SideRow& row = GetParam();
    EXPECT_EQ(CAD_GeoSideOfLine(row.a, row.b, row.p), row.side);
    EXPECT_EQ(CAD_GeoSideOfLine(row.b, row.p, row.a), row.side);
    EXPECT_EQ(CAD_GeoSideOfLine(row.p, row.a, row.b), row.side);
    // Reversing the line turns the side over.
    EXPECT_EQ(CAD_GeoSideOfLine(row.b, row.a, row.p), -row.side);
}

// The bound applies to twice the area, not to the distance, so a longer line makes the test finer.
// MicronOffLongLine gives 5 * 1e-6 = 5e-6 and counts as left, although a tenth of that does not.
// NaN also gives 0, so 0 alone does not prove that the point is on the line.
INSTANTIATE_TEST_SUITE_P(Rows, SideOfLine,
    ::testing::Values(SideRow{"Left", P(0, 0), P(1, 0), P(0, 1), -1}, SideRow{"Right", P(0, 0), P(1, 0), P(0, -1), 1},
        // Twice the area is 5e-7, below the absolute bound.
        SideRow{"TenthMicronOffLongLine", P(0, 0), P(5, 0), P(2, 1e-7), 0},
        SideRow{"MicronOffLongLine", P(0, 0), P(5, 0), P(2, 1e-6), -1},
        SideRow{"NaN", P(0, 0), P(5, 0), P(kNaN, 1), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Distances, SegmentClampsLineDoesNotAndDegenerateCases)
{
    // The nearest point is the end (1, 0), giving sqrt(2 * 2 + 4 * 4). The unbounded line through
    // the same points is only 4 away, as checked below.
    EXPECT_DOUBLE_EQ(CAD_GeoDistToSegment(P(3, 4), P(0, 0), P(1, 0)), std::sqrt(20.0));
    EXPECT_DOUBLE_EQ(CAD_GeoDistToSegment(P(-3, 4), P(0, 0), P(1, 0)), 5.0);
    EXPECT_DOUBLE_EQ(CAD_GeoDistToSegment(P(0.5, 2), P(0, 0), P(1, 0)), 2.0);
    EXPECT_DOUBLE_EQ(CAD_GeoDistToLine(P(3, 4), P(0, 0), P(1, 0)), 4.0);
    // Three dimensions: the point above the segment.
    EXPECT_DOUBLE_EQ(CAD_GeoDistToSegment(P(0, 0, 3), P(-1, 0), P(1, 0)), 3.0);
    // The point is 6 beyond the end of the segment, yet only its height of 2 counts. Despite
    // taking a segment, this call measures to the whole line, and it does so in three dimensions.
    EXPECT_DOUBLE_EQ(CAD_GeoDistToSegLine(P(7, 0, 2), Seg(0, 0, 1, 0)), 2.0);
    // A = B: the line has no direction, the segment is a point.
    EXPECT_EQ(CAD_GeoDistToLine(P(3, 4), P(1, 1), P(1, 1)), 0.0);
    // From (1, 1) to (4, 5) is a 3-4-5 triangle.
    EXPECT_DOUBLE_EQ(CAD_GeoDistToSegment(P(4, 5), P(1, 1), P(1, 1)), 5.0);
    // Being on the segment allows a small distance, so 1e-7 off still counts, while 0.1 beyond the
    // end does not.
    EXPECT_EQ(CAD_GeoIsPointOnSeg(P(0.5, 1e-7), Seg(0, 0, 1, 0)), 1);
    EXPECT_EQ(CAD_GeoIsPointOnSeg(P(1.1, 0), Seg(0, 0, 1, 0)), 0);
}

TEST(CircleDistances, RadialAndNearerEnd)
{
    double d = -1;
    // The distance is both returned and written to the output. It is unsigned: 3 - 1 = 2 from
    // outside, and 1 - 0.25 = 0.75 from inside.
    EXPECT_DOUBLE_EQ(CAD_GeoDistToCircle(&d, P(0, 3), Circle(0, 0, 1)), 2.0);
    EXPECT_DOUBLE_EQ(d, 2.0);
    EXPECT_DOUBLE_EQ(CAD_GeoDistToCircle(&d, P(0, 0.25), Circle(0, 0, 1)), 0.75);

    KtGeCircArc2d quarter = Arc(0, 0, 1, 0, kPi / 2);
    // The return value tells how the distance was measured: 0 radially to the arc, 1 to its start,
    // -1 to its end. The point (0.5, 0.5) lies at 45 degrees, within the sweep. (1, -1) lies
    // outside it and is 1 from the start (1, 0), and (-1, 1) is 1 from the end (0, 1).
    EXPECT_EQ(CAD_GeoDistToArc(&d, P(0.5, 0.5), quarter), 0);
    EXPECT_NEAR(d, 1.0 - std::sqrt(0.5), 1e-12);
    EXPECT_EQ(CAD_GeoDistToArc(&d, P(1, -1), quarter), 1);
    EXPECT_NEAR(d, 1.0, 1e-12);
    EXPECT_EQ(CAD_GeoDistToArc(&d, P(-1, 1), quarter), -1);
    EXPECT_NEAR(d, 1.0, 1e-12);
}

TEST(AngleOffArc, PlainWrappedNegativeFullAndEmptySpans)
{
    KtGeCircArc2d quarter = Arc(0, 0, 1, 0, kPi / 2);
    // The answer is 1 for an angle off the arc and 0 for one on it, the reverse of what a
    // containment test would return.
    EXPECT_EQ(CAD_GeoIsAngleOffArc(quarter, 0.5), 0);
    EXPECT_EQ(CAD_GeoIsAngleOffArc(quarter, 2.0), 1);
    // The ends themselves are off the arc.
    EXPECT_EQ(CAD_GeoIsAngleOffArc(quarter, 0.0), 1);
    // This arc ends beyond one turn, so 0.1 has to be compared as 0.1 + 2 pi = 6.38, which lies
    // between 4.71 and 7.85. The angle 1.6 pi fits as it stands, and pi fits neither way.
    KtGeCircArc2d wrapped = Arc(0, 0, 1, 1.5 * kPi, 2.5 * kPi);
    EXPECT_EQ(CAD_GeoIsAngleOffArc(wrapped, 0.1), 0);
    EXPECT_EQ(CAD_GeoIsAngleOffArc(wrapped, 1.6 * kPi), 0);
    EXPECT_EQ(CAD_GeoIsAngleOffArc(wrapped, kPi), 1);
    // Negative sweep: from pi/2 back to 0 spans the same quarter.
    KtGeCircArc2d negative = Arc(0, 0, 1, kPi / 2, 0);
    EXPECT_EQ(CAD_GeoIsAngleOffArc(negative, 0.5), 0);
    EXPECT_EQ(CAD_GeoIsAngleOffArc(negative, 3.0), 1);
    // A whole turn leaves nothing off the arc. Equal start and end angles are instead an empty
    // arc, which does not contain even its own angle.
    EXPECT_EQ(CAD_GeoIsAngleOffArc(Circle(0, 0, 1), 3.0), 0);
    EXPECT_EQ(CAD_GeoIsAngleOffArc(Arc(0, 0, 1, 1.0, 1.0), 1.0), 1);
}

TEST(Validity, LinesArcsCirclesEllipses)
{
    // A line needs length. An arc needs both a radius and a sweep that are not tiny: 1e-7 is too
    // small for either one.
    EXPECT_EQ(CAD_GeoIsValidLine(Seg(0, 0, 1, 0)), 1);
    EXPECT_EQ(CAD_GeoIsValidLine(Seg(1, 1, 1, 1)), 0);
    EXPECT_EQ(CAD_GeoIsValidArc(Arc(0, 0, 1, 0, 1)), 1);
    EXPECT_EQ(CAD_GeoIsValidArc(Arc(0, 0, 1e-7, 0, 1)), 0);
    EXPECT_EQ(CAD_GeoIsValidArc(Arc(0, 0, 1, 1, 1 + 1e-7)), 0);
    // A radius of 1e-6 is still accepted and zero is not. The last circle shows that the sign of
    // the radius plays no part in the check.
    EXPECT_EQ(CAD_GeoIsValidCircle(Circle(0, 0, 1e-6)), 1);
    EXPECT_EQ(CAD_GeoIsValidCircle(Circle(0, 0, 0)), 0);
    EXPECT_EQ(CAD_GeoIsValidCircle(Circle(0, 0, -2)), 1);
    // The two ellipses differ only in their minor radius, 0 against 1, so that radius alone
    // decides the result.
    KtGeEllipArc3d flat(P(0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2.0, 0.0, 0.0, 2 * kPi);
    KtGeEllipArc3d round(P(0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2.0, 1.0, 0.0, 2 * kPi);
    EXPECT_EQ(CAD_GeoIsValidEllipse(flat), 0);
    EXPECT_EQ(CAD_GeoIsValidEllipse(round), 1);
}

TEST(PerpendicularFoot, CoefficientsFootAndDegenerateLine)
{
    // These coefficients of the line from (1, 2) to (4, 6) are used again further down to check a
    // foot on the same line, so nothing in between may overwrite them.
    double a = 0, b = 0, c = 0;
    EXPECT_EQ(CAD_GeoLineCoefficients(Seg(1, 2, 4, 6), &a, &b, &c), KT_STATUS_OK);
    // Both ends satisfy a x + b y + c = 0.
    EXPECT_DOUBLE_EQ(a * 1 + b * 2 + c, 0.0);
    EXPECT_DOUBLE_EQ(a * 4 + b * 6 + c, 0.0);
    // The height 5 is a marker. The foot is worked out in the plane, and z must still be 5 after
    // both successful calls.
    KtGePoint3d foot(0, 0, 5);
    ASSERT_EQ(CAD_GeoPerpendicularFoot(Seg(0, 0, 2, 2), P(2, 0), &foot), 1);
    ExpectPoint(foot, 1, 1);
    // The foot lies on the line and p - foot is square to it, off the axes too.
    ASSERT_EQ(CAD_GeoPerpendicularFoot(Seg(1, 2, 4, 6), P(5, -1), &foot), 1);
    EXPECT_NEAR(a * foot.x + b * foot.y + c, 0.0, 1e-9);
    // The line's direction is (3, 4). Here p minus the start is (4, -3), whose product with it is
    // 12 - 12 = 0, so the foot is the start (1, 2) itself.
    EXPECT_NEAR((5 - foot.x) * 3 + (-1 - foot.y) * 4, 0.0, 1e-9);
    EXPECT_EQ(foot.z, 5.0);
    foot = kSentinel;
    EXPECT_EQ(CAD_GeoPerpendicularFoot(Seg(3, 3, 3, 3), P(2, 0), &foot), 0);
    ExpectSentinel(foot);
}

// The code holds one position in each byte, the high byte for s1 and the low byte for s2: 1 before
// the start, 2 beyond the end, 3 within it, ends included. Zero means that there is no
// intersection, and x and y are then unused.
struct SegsRow {
    const char* name;
    AcGeLineSeg3d s1, s2;
    unsigned code;
    double x, y;
};

class IntersectSegs : public ::testing::TestWithParam<SegsRow> {};

TEST_P(IntersectSegs, PositionCodeAndPoint)
{
    const SegsRow& row = GetParam();
    KtGePoint3d out = kSentinel;
    EXPECT_EQ(CAD_GeoIntersectSegs(row.s1, row.s2, &out), row.code);
    if (row.code == 0) {
        ExpectSentinel(out);
        return;
    }
    ExpectPoint(out, row.x, row.y);
    // Unlike the foot functions, this one writes z too, replacing the sentinel's -9 with 0.
    EXPECT_EQ(out.z, 0.0);
    // Swapping the segments swaps the two halves of the code.
    KtGePoint3d swapped = kSentinel;
    // For 0x201 the low byte 01 moves up and the high byte 02 moves down, giving 0x102. A code of
    // 0x303 is unchanged.
    EXPECT_EQ(CAD_GeoIntersectSegs(row.s2, row.s1, &swapped), ((row.code & 0xFF) << 8) | (row.code >> 8));
}

// The segments are extended to whole lines, so a point outside both is still reported and only the
// code tells where it lies. In BeyondFirstBeforeSecond the lines meet at (2, 0), past x = 1 on the
// first and below y = 1 on the second. The last row is perpendicular, but its lengths multiply to
// 1e-4 * 1e-3.
INSTANTIATE_TEST_SUITE_P(Rows, IntersectSegs,
    ::testing::Values(SegsRow{"Crossing", Seg(0, 0, 2, 2), Seg(0, 2, 2, 0), 0x303, 1, 1},
        SegsRow{"BeyondFirstBeforeSecond", Seg(0, 0, 1, 0), Seg(2, 1, 2, 2), 0x201, 2, 0},
        SegsRow{"BeforeFirstWithinSecond", Seg(1, 0, 2, 0), Seg(0, -1, 0, 1), 0x103, 0, 0},
        SegsRow{"AtAnEnd", Seg(0, 0, 1, 0), Seg(1, -1, 1, 1), 0x303, 1, 0},
        SegsRow{"Parallel", Seg(0, 0, 1, 0), Seg(0, 1, 1, 1), 0, 0, 0},
        // The cross product 1e-7 counts as parallel: it is not normalised.
        SegsRow{"ShortCounts AsParallel", Seg(0, 0, 1e-4, 0), Seg(0, 0, 0, 1e-3), 0, 0, 0}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and one row's name contains a
        // space, so spaces are removed before the name is used.
        std::string s = info.param.name;
        std::erase(s, ' ');
        return s;
    });

TEST(IntersectLineCircle, TangentCuttingMissingAndDegenerate)
{
    KtGePoint3d a = kSentinel;
    KtGePoint3d b = kSentinel;
    // 1e-9 off tangency counts as touching: the foot.
    EXPECT_EQ(CAD_GeoIntersectLineCircle(Seg(-5, 1 + 1e-9, 5, 1 + 1e-9), Circle(0, 0, 1), &a, &b), 1);
    // The point reported is the foot on the line, at height 1 + 1e-9, and not the circle's own (0,
    // 1). The tight tolerance of 1e-12 tells the two apart.
    ExpectPoint(a, 0, 1 + 1e-9, 1e-12);
    // The segment stops 3 short of the circle, but the whole line counts. The first output is the
    // crossing further along the segment's direction.
    EXPECT_EQ(CAD_GeoIntersectLineCircle(Seg(-5, 0, -4, 0), Circle(0, 0, 1), &a, &b), 2);
    ExpectPoint(a, 1, 0);
    ExpectPoint(b, -1, 0);
    // A miss clears both outputs.
    EXPECT_EQ(CAD_GeoIntersectLineCircle(Seg(-5, 2, 5, 2), Circle(0, 0, 1), &a, &b), 0);
    ExpectPoint(a, 0, 0);
    ExpectPoint(b, 0, 0);
    // The miss above set both points to zero, so the markers must be restored. A line without
    // length, or with a NaN, also answers 0 but leaves the outputs alone. The return value does
    // not tell these cases from a miss.
    a = b = kSentinel;
    EXPECT_EQ(CAD_GeoIntersectLineCircle(Seg(1, 1, 1, 1), Circle(0, 0, 1), &a, &b), 0);
    ExpectSentinel(a);
    ExpectSentinel(b);
    EXPECT_EQ(CAD_GeoIntersectLineCircle(Seg(kNaN, 0, 1, 0), Circle(0, 0, 1), &a, &b), 0);
    ExpectSentinel(a);
}

// A line touches a circle when the squared distance d^2 of the centre
// equals r^2 within a millionth of d^2 (of r^2 when d^2 is below 1e-6,
// and always when both are): worked out by hand, r^2 - d^2 = g (2r - g)
// for a line g inside, and a cut's chord is 2 sqrt(r^2 - d^2).
struct LineCircleRow {
    const char* name;
    double r, d; // radius, distance of the horizontal line from the centre
    int count;
};

TEST(IntersectLineCircle, TouchingIsTheSquaredDistanceWithinAMillionth)
{
    const LineCircleRow rows[] = {
        {"r 1, 1e-9 inside", 1, 1 - 1e-9, 1},         // 2e-9 of d^2
        {"r 1, 1e-9 outside", 1, 1 + 1e-9, 1},
        {"r 1, 4e-7 inside", 1, 1 - 4e-7, 1},         // 8e-7
        {"r 1, 6e-7 inside", 1, 1 - 6e-7, 2},         // 1.2e-6
        {"r 1, 1e-6 inside", 1, 1 - 1e-6, 2},
        {"r 1, 6e-7 outside", 1, 1 + 6e-7, 0},
        {"r 1000, 1e-4 inside", 1000, 1000 - 1e-4, 1}, // 0.2 of 1e6
        {"r 1000, 0.1 inside", 1000, 1000 - 0.1, 2},
        {"r 1000, 4e-4 outside", 1000, 1000 + 4e-4, 1},
        {"r 1000, 0.01 outside", 1000, 1000 + 0.01, 0},
        {"r 1e6, 1 inside", 1e6, 1e6 - 1, 2},           // 2e-6
        {"r 1e6, 0.4 outside", 1e6, 1e6 + 0.4, 1},
        {"r 0.01, 1e-9 inside", 0.01, 0.01 - 1e-9, 1},  // 2e-7
        {"r 0.01, 1e-7 inside", 0.01, 0.01 - 1e-7, 2},  // 2e-5
        {"r 0.01, 1e-8 outside", 0.01, 0.01 + 1e-8, 0}, // 2e-6
        {"r 1e-4, through the centre", 1e-4, 0, 1},     // both squares below 1e-6
        {"r 1, through the centre", 1, 0, 2},
    };
    for (const LineCircleRow& row : rows) {
        // The circle about (3, -2); the line runs left to right, d above it.
        KtGePoint3d a = kSentinel;
        KtGePoint3d b = kSentinel;
        const double cx = 3, cy = -2;
        // The ends lie 5 left and 7 right of the centre, so the foot is not the segment's midpoint
        // and the two cannot be confused. For the large circles the segment lies wholly inside,
        // and the crossings are found on its extension.
        const int n = CAD_GeoIntersectLineCircle(Seg(cx - 5, cy + row.d, cx + 7, cy + row.d), Circle(cx, cy, row.r), &a, &b);
        ASSERT_EQ(n, row.count) << row.name;
        if (n == 0)
            continue;
        // Rounding errors in the coordinates grow with the radius, so the permitted error does as
        // well.
        const double scale = 1e-12 * row.r;
        if (n == 1) {
            ExpectPoint(a, cx, cy + row.d, 1e-9 * (1 + std::fabs(cy + row.d)));
            continue;
        }
        // d = r - g: r^2 - d^2 = g (2r - g), free of the squares' rounding.
        const double g = row.r - row.d;
        // For r = 1000 and g = 0.1 this is sqrt(0.1 * 1999.9) = 14.14, half of a chord of about
        // 28.28.
        const double half = std::sqrt(g * (2 * row.r - g));
        // The absolute value leaves the order of the two crossings open here. The midpoint check
        // that follows ensures that they lie evenly about the centre.
        EXPECT_NEAR(std::fabs(a.x - b.x), 2 * half, 1e-6 * half) << row.name;
        EXPECT_NEAR((a.x + b.x) / 2, cx, scale + 1e-12) << row.name;
        EXPECT_NEAR(a.y, cy + row.d, 1e-9 * row.r) << row.name;
        EXPECT_NEAR(b.y, cy + row.d, 1e-9 * row.r) << row.name;
    }
}

TEST(IntersectCircles, TwoOneNoneAndConcentric)
{
    KtGePoint3d a = kSentinel;
    KtGePoint3d b = kSentinel;
    // With equal radii and centres 1 apart, both crossings lie at x = 0.5 and sqrt(1 - 0.25) above
    // or below the axis. The lower one comes first, an order the arc and circle test below relies
    // on.
    ASSERT_EQ(CAD_GeoIntersectCircles(Circle(0, 0, 1), Circle(1, 0, 1), &a, &b), 2);
    ExpectPoint(a, 0.5, -std::sqrt(0.75));
    ExpectPoint(b, 0.5, std::sqrt(0.75));
    EXPECT_EQ(a.z, kSentinel.z); // only x and y are written
    ASSERT_EQ(CAD_GeoIntersectCircles(Circle(0, 0, 1), Circle(2, 0, 1), &a, &b), 1);
    ExpectPoint(a, 1, 0);
    a = b = kSentinel;
    // Centres 3 apart exceed the radii's sum of 2, and concentric circles have no direction
    // between their centres. Both answer 0 without clearing the outputs, unlike a line that misses
    // a circle.
    EXPECT_EQ(CAD_GeoIntersectCircles(Circle(0, 0, 1), Circle(3, 0, 1), &a, &b), 0);
    EXPECT_EQ(CAD_GeoIntersectCircles(Circle(0, 0, 1), Circle(0, 0, 2), &a, &b), 0);
    ExpectSentinel(a);
    ExpectSentinel(b);
}

TEST(IntersectArcCircle, CountsOnlyPointsStrictlyOnTheArc)
{
    // The result is a mask and not a number of points: 1 stands for the first crossing, 2 for the
    // second and 3 for both. A result of 2 therefore means that only the second is on the arc.
    KtGePoint3d a, b;
    // The crossings are (0.5, -0.866) then (0.5, 0.866): only the second lies
    // on the upper half, only the first on the lower half.
    EXPECT_EQ(CAD_GeoIntersectArcCircle(Arc(0, 0, 1, 0, kPi), Circle(1, 0, 1), &a, &b), 2);
    EXPECT_EQ(CAD_GeoIntersectArcCircle(Arc(0, 0, 1, kPi, 2 * kPi), Circle(1, 0, 1), &a, &b), 1);
    // A full circle has no ends to exclude, so both crossings stay.
    EXPECT_EQ(CAD_GeoIntersectArcCircle(Circle(0, 0, 1), Circle(1, 0, 1), &a, &b), 3);
    // Touching exactly at the arc's start does not count; at its middle it does.
    EXPECT_EQ(CAD_GeoIntersectArcCircle(Arc(0, 0, 1, 0, kPi), Circle(2, 0, 1), &a, &b), 0);
    EXPECT_EQ(CAD_GeoIntersectArcCircle(Arc(0, 0, 1, 0, kPi), Circle(0, 2, 1), &a, &b), 1);
    ExpectPoint(a, 0, 1);
}

TEST(IntersectSegArc, LimitsOrderAndDegenerateSegment)
{
    KtGePoint3d a = kSentinel;
    KtGePoint3d b = kSentinel;
    // Both crossings give 3 here, not 2, so the result must not be read as a number of points. The
    // first of the two flags confines crossings to the inside of the segment.
    EXPECT_EQ(CAD_GeoIntersectSegArc(Seg(-2, 0, 2, 0), Circle(0, 0, 1), &a, &b, true, true), 3);
    ExpectPoint(a, 1, 0);
    ExpectPoint(b, -1, 0);
    // A crossing exactly at a segment end (t = 0) is ignored with the limit.
    a = b = kSentinel;
    EXPECT_EQ(CAD_GeoIntersectSegArc(Seg(1, 0, 3, 0), Circle(0, 0, 1), &a, &b, true, false), 0);
    ExpectSentinel(a);
    // Here the circle is met at the segment's other end, t = 1, which is excluded in the same way.
    EXPECT_EQ(CAD_GeoIntersectSegArc(Seg(-3, 0, -1, 0), Circle(0, 0, 1), &a, &b, true, false), 0);
    // Without the limit, the crossings at t = 0 and t = -1 both count.
    EXPECT_EQ(CAD_GeoIntersectSegArc(Seg(1, 0, 3, 0), Circle(0, 0, 1), &a, &b, false, false), 3);
    ExpectPoint(a, 1, 0);
    ExpectPoint(b, -1, 0);
    // Either direction of the segment gives the points in the arc's order.
    for (const AcGeLineSeg3d& s : {Seg(-2, 0.5, 2, 0.5), Seg(2, 0.5, -2, 0.5)}) {
        // The crossings lie at 30 and 150 degrees on the arc, so the one on the right comes first
        // whichever way the segment runs.
        ASSERT_EQ(CAD_GeoIntersectSegArc(s, Arc(0, 0, 1, 0, kPi), &a, &b, true, true), 3);
        ExpectPoint(a, std::sqrt(0.75), 0.5);
        ExpectPoint(b, -std::sqrt(0.75), 0.5);
    }
    // Only the second root on the upper half arc.
    EXPECT_EQ(CAD_GeoIntersectSegArc(Seg(0, -2, 0, 2), Arc(0, 0, 1, 0, kPi), &a, &b, true, true), 1);
    // The line meets the circle at (0, -1) first, but that point is off the arc. The one that
    // remains is found in the first output.
    ExpectPoint(a, 0, 1);
    // A tangent: one point.
    EXPECT_EQ(CAD_GeoIntersectSegArc(Seg(-2, 1, 2, 1), Circle(0, 0, 1), &a, &b, true, true), 1);
    ExpectPoint(a, 0, 1);
    a = b = kSentinel;
    EXPECT_EQ(CAD_GeoIntersectSegArc(Seg(0.5, 0, 0.5, 0), Circle(0, 0, 1), &a, &b, false, false), 0);
    ExpectSentinel(a);
    ExpectSentinel(b);
}

TEST(CircleFeetAndTangents, NearerCandidateAndRefusals)
{
    KtGePoint3d out = kSentinel;
    // The arguments are the point to drop from, then the pick. The line from (3, 0) through the
    // centre meets the circle at (1, 0) and (-1, 0), and the pick at (-2, 0) is nearer the second.
    ASSERT_EQ(CAD_GeoPerpendicularFootCircle(Circle(0, 0, 1), P(3, 0), P(-2, 0), &out), 1);
    ExpectPoint(out, -1, 0);
    ASSERT_EQ(CAD_GeoPerpendicularFootCircle(Circle(0, 0, 1), P(3, 0), P(3, 0), &out), 1);
    ExpectPoint(out, 1, 0);
    // From the centre: the far side from the pick.
    ASSERT_EQ(CAD_GeoPerpendicularFootCircle(Circle(0, 0, 1), P(0, 0), P(0, 0.5), &out), 1);
    ExpectPoint(out, 0, -1);
    out = kSentinel;
    // With both the point and the pick at the centre, no direction is left to choose a foot by.
    EXPECT_EQ(CAD_GeoPerpendicularFootCircle(Circle(0, 0, 1), P(0, 0), P(0, 0), &out), 0);
    ExpectSentinel(out);

    // From (2, 0) the radius to a touching point makes an angle with the axis whose cosine is 1/2.
    // The candidates are thus at plus and minus 60 degrees, and the pick decides between them.
    ASSERT_EQ(CAD_GeoTangentPointCircle(Circle(0, 0, 1), P(2, 0), P(0, 5), &out), 1);
    ExpectPoint(out, 0.5, std::sqrt(0.75));
    ASSERT_EQ(CAD_GeoTangentPointCircle(Circle(0, 0, 1), P(2, 0), P(0, -5), &out), 1);
    ExpectPoint(out, 0.5, -std::sqrt(0.75));
    out = kSentinel;
    // A point exactly on the circle is refused just like one inside it.
    EXPECT_EQ(CAD_GeoTangentPointCircle(Circle(0, 0, 1), P(1, 0), P(0, 5), &out), 0);
    EXPECT_EQ(CAD_GeoTangentPointCircle(Circle(0, 0, 1), P(0.2, 0), P(0, 5), &out), 0);
    ExpectSentinel(out);
}

TEST(TangentPointEllipse, OnTheAxisOffItAndInside)
{
    KtGeEllipArc3d e(P(0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2.0, 1.0, 0.0, 2 * kPi);
    KtGePoint3d out = kSentinel;
    // From (4,0): cos t = 1/2, the points (1, +-0.866).
    ASSERT_EQ(CAD_GeoTangentPointEllipse(e, P(4, 0), P(1, 1), &out), 1);
    ExpectPoint(out, 1, std::sqrt(0.75), 1e-7);
    ASSERT_EQ(CAD_GeoTangentPointEllipse(e, P(4, 0), P(1, -1), &out), 1);
    ExpectPoint(out, 1, -std::sqrt(0.75), 1e-7);
    // From (0,2): sin t = 1/2, the points (+-1.732, 0.5).
    ASSERT_EQ(CAD_GeoTangentPointEllipse(e, P(0, 2), P(2, 0), &out), 1);
    ExpectPoint(out, std::sqrt(3.0), 0.5, 1e-7);
    ASSERT_EQ(CAD_GeoTangentPointEllipse(e, P(0, 2), P(-2, 0), &out), 1);
    ExpectPoint(out, -std::sqrt(3.0), 0.5, 1e-7);
    out = kSentinel;
    // The first point is inside the ellipse and the second is on it, at the end of the major axis.
    // Neither gives a tangent point.
    EXPECT_EQ(CAD_GeoTangentPointEllipse(e, P(0.5, 0.2), P(2, 0), &out), 0);
    EXPECT_EQ(CAD_GeoTangentPointEllipse(e, P(2, 0), P(2, 0), &out), 0);
    ExpectSentinel(out);
}

TEST(AngleAtPoint, ArcPointsIntoTheArcFromTheNearerEnd)
{
    KtGeCircArc2d quarter = Arc(0, 0, 1, 0, kPi / 2);
    KtGePoint3d out;
    KtGeAngle angle;
    EXPECT_EQ(CAD_GeoArcAngleAtPoint(quarter, P(2, 0.2), &out, &angle), KT_STATUS_OK);
    // The pick is projected along its radius, so the expected point has the same angle as the
    // pick, about 0.1. This is nearer the start, and the direction is a quarter turn ahead of the
    // radius, towards the end.
    double phi = std::atan2(0.2, 2.0);
    ExpectPoint(out, std::cos(phi), std::sin(phi));
    EXPECT_NEAR(double(angle), phi + kPi / 2, 1e-12);
    // Near the end the direction turns round, back along the arc.
    EXPECT_EQ(CAD_GeoArcAngleAtPoint(quarter, P(0.2, 2), &out, &angle), KT_STATUS_OK);
    phi = std::atan2(2.0, 0.2);
    EXPECT_NEAR(double(angle), phi + 1.5 * kPi, 1e-12);
    // A full circle keeps the counter-clockwise tangent everywhere.
    EXPECT_EQ(CAD_GeoArcAngleAtPoint(Circle(0, 0, 1), P(0, -3), &out, &angle), KT_STATUS_OK);
    ExpectPoint(out, 0, -1);
    // At the bottom of the circle the counter-clockwise tangent points along the x axis, and the
    // angle is expected as 0 rather than a full turn.
    EXPECT_NEAR(double(angle), 0.0, 1e-12);
}

TEST(AngleAtPoint, SegmentFootAndDirectionAwayFromTheNearerEnd)
{
    // The z of 4 must survive, since only x and y of the foot are written.
    KtGePoint3d out(0, 0, 4);
    KtGeAngle angle = 9.0;
    EXPECT_EQ(CAD_GeoSegAngleAtPoint(Seg(0, 0, 4, 0), P(1, 3), &out, &angle), KT_STATUS_OK);
    ExpectPoint(out, 1, 0);
    EXPECT_EQ(out.z, 4.0);
    EXPECT_NEAR(double(angle), 0.0, 1e-12);
    // At x = 3 the nearer end is (4, 0), so the direction runs back towards the start, at angle
    // pi.
    EXPECT_EQ(CAD_GeoSegAngleAtPoint(Seg(0, 0, 4, 0), P(3, 3), &out, &angle), KT_STATUS_OK);
    ExpectPoint(out, 3, 0);
    EXPECT_NEAR(double(angle), kPi, 1e-12);
    // The angle is optional: with a null pointer the foot is still found.
    EXPECT_EQ(CAD_GeoSegAngleAtPoint(Seg(0, 0, 4, 0), P(2.5, -1), &out, nullptr), KT_STATUS_OK);
    ExpectPoint(out, 2.5, 0);
    out = kSentinel;
    // The earlier calls changed both outputs, so they are marked again before the segment without
    // length is tried.
    angle = 9.0;
    EXPECT_NE(CAD_GeoSegAngleAtPoint(Seg(1, 1, 1, 1), P(3, 3), &out, &angle), KT_STATUS_OK);
    ExpectSentinel(out);
    EXPECT_EQ(double(angle), 9.0);
}

TEST(SnapSegEnd, NearerEndWithinTheDistance)
{
    KtGePoint3d out = kSentinel;
    // The distance limit applies to the gap between the pick and the segment, not to the chosen
    // end. This pick is 0.05 from the segment and snaps to an end a full unit away.
    ASSERT_EQ(CAD_GeoSnapSegEnd(Seg(0, 0, 4, 0), P(1, 0.05), &out, 0.1), 1);
    ExpectPoint(out, 0, 0);
    // The pick is equally far from both ends, and the tie goes to the segment's end point.
    ASSERT_EQ(CAD_GeoSnapSegEnd(Seg(0, 0, 4, 0), P(2, 0.05), &out, 0.1), 1);
    ExpectPoint(out, 4, 0);
    ASSERT_EQ(CAD_GeoSnapSegEnd(Seg(0, 0, 4, 0), P(-0.05, 0), &out, 0.1), 1);
    ExpectPoint(out, 0, 0);
    out = kSentinel;
    EXPECT_EQ(CAD_GeoSnapSegEnd(Seg(0, 0, 4, 0), P(1, 0.5), &out, 0.1), 0);
    // The pick is in line with the segment but 1 beyond its end, so the segment's extension does
    // not count. A negative limit, a segment without length and a NaN are refused too, all leaving
    // the output alone.
    EXPECT_EQ(CAD_GeoSnapSegEnd(Seg(0, 0, 4, 0), P(5, 0), &out, 0.1), 0);
    EXPECT_EQ(CAD_GeoSnapSegEnd(Seg(0, 0, 4, 0), P(1, 0), &out, -0.1), 0);
    EXPECT_EQ(CAD_GeoSnapSegEnd(Seg(2, 2, 2, 2), P(2, 2), &out, 0.1), 0);
    EXPECT_EQ(CAD_GeoSnapSegEnd(Seg(0, 0, 4, 0), P(kNaN, 0), &out, 0.1), 0);
    ExpectSentinel(out);
}

// Success and writing are separate fields because they can differ: a pick exactly on the start
// answers 1 but keeps the caller's point.
struct SnapArcRow {
    const char* name;
    KtGeCircArc2d arc;
    KtGePoint3d p;
    int result;
    bool written;
    double x, y;
};

class SnapArcEnd : public ::testing::TestWithParam<SnapArcRow> {};

TEST_P(SnapArcEnd, NearerEndOrNothing)
{
    const SnapArcRow& row = GetParam();
    KtGePoint3d out = kSentinel;
    EXPECT_EQ(CAD_GeoSnapArcEnd(row.arc, row.p, &out, 0.1), row.result);
    if (row.written)
        ExpectPoint(out, row.x, row.y);
    else
        ExpectSentinel(out);
}

// The sine and cosine of 45 degrees. Halved, they give a pick at radius 0.5, in the middle of the
// sweep but 0.5 away from the ring.
const double kR = std::sqrt(0.5);

// The limit of 0.1 concerns the distance from the ring, so the end may be further away. NearStart
// has radius 1.063 at about 16 degrees and snaps to (1, 0). In the full circle both ends are (1,
// 0), even for a pick on the opposite side. With a negative sweep, the start is the point at pi/2.
INSTANTIATE_TEST_SUITE_P(Rows, SnapArcEnd,
    ::testing::Values(SnapArcRow{"NearStart", Arc(0, 0, 1, 0, kPi / 2), P(1.02, 0.3), 1, true, 1, 0},
        SnapArcRow{"NearEnd", Arc(0, 0, 1, 0, kPi / 2), P(0.3, 0.98), 1, true, 0, 1},
        SnapArcRow{"OnStartKeepsOutput", Arc(0, 0, 1, 0, kPi / 2), P(1, 0), 1, false, 0, 0},
        SnapArcRow{"OffTheSweep", Arc(0, 0, 1, 0, kPi / 2), P(-1, 0), 0, false, 0, 0},
        SnapArcRow{"OffTheRing", Arc(0, 0, 1, 0, kPi / 2), P(kR * 0.5, kR * 0.5), 0, false, 0, 0},
        SnapArcRow{"FullCircle", Circle(0, 0, 1), P(-1.05, 0), 1, true, 1, 0},
        // Through 0: from 3pi/2 to 5pi/2.
        SnapArcRow{"WrappedNearEnd", Arc(0, 0, 1, 1.5 * kPi, 2.5 * kPi), P(0.3, 0.95), 1, true, 0, 1},
        SnapArcRow{"WrappedNearStart", Arc(0, 0, 1, 1.5 * kPi, 2.5 * kPi), P(0.3, -0.95), 1, true, 0, -1},
        SnapArcRow{"WrappedOff", Arc(0, 0, 1, 1.5 * kPi, 2.5 * kPi), P(-1, 0), 0, false, 0, 0},
        // A negative sweep from pi/2 back to 0.
        SnapArcRow{"NegativeNearStart", Arc(0, 0, 1, kPi / 2, 0), P(0.3, 0.98), 1, true, 0, 1},
        SnapArcRow{"NegativeNearEnd", Arc(0, 0, 1, kPi / 2, 0), P(1.02, 0.3), 1, true, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class GeoNot3D : public KtUtilTest {};

TEST_F(GeoNot3D, WritesItsLineToTheMacroOutput)
{
    CAD_GeoNot3D();
    EXPECT_NE(m_out.macro.find("3D operations not yet implemented"), std::string::npos) << m_out.macro;
}

// The arc end nearer a pick within a tolerance: arc (10, 0) r 5 from 0 to
// 90 degrees, ends (15, 0) and (10, 5).
TEST(CAD_GeoPickArcEnd, Cases)
{
    // The centre is away from the origin, so an angle taken from the pick without subtracting the
    // centre would give wrong answers.
    const KtGeCircArc2d quarter = Arc(10, 0, 5, 0, kPi / 2);
    // The point at 30 degrees is nearer the start. Exchanging the two values gives the point at 60
    // degrees, which is nearer the end.
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    struct Case {
        const char* name;
        KtGeCircArc2d arc;
        KtGePoint3d pick;
        double tolerance;
        bool picked;
        KtGePoint3d end;
    } cases[] = {
        {"on the ring near the start", quarter, P(10 + 5 * c30, 5 * s30), 0.1, true, P(15, 0)},
        {"on the ring near the end", quarter, P(10 + 5 * s30, 5 * c30), 0.1, true, P(10, 5)},
        {"inside the tolerance, off the ring", quarter, P(10 + 5.05 * c30, 5.05 * s30), 0.1, true, P(15, 0)},
        {"outside the tolerance", quarter, P(10 + 5.5 * c30, 5.5 * s30), 0.1, false, {}},
        {"beyond the sweep", quarter, P(10 - 5, 0), 0.1, false, {}},
        {"just past an end", quarter, P(15.05, -0.01), 0.1, true, P(15, 0)},
        {"on an end", quarter, P(10, 5), 0.0, true, P(10, 5)},
        {"full circle: the point at angle 0", Circle(0, 0, 2), P(0, -2), 0.1, true, P(2, 0)},
        {"negative tolerance", quarter, P(15, 0), -1, false, {}},
        {"tolerance not a number", quarter, P(15, 0), std::numeric_limits<double>::quiet_NaN(), false, {}},
        {"pick not a number", quarter, P(std::numeric_limits<double>::quiet_NaN(), 0), 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtGePoint3d end = kSentinel;
        // The tolerance is inclusive, since a pick on an end succeeds with 0, and there the end is
        // written, which CAD_GeoSnapArcEnd does not do for a pick on the start. The pick (15.05,
        // -0.01) is outside the sweep but only 0.051 from the start, so it still counts.
        EXPECT_EQ(CAD_GeoPickArcEnd(c.arc, c.pick, &end, c.tolerance), c.picked);
        if (c.picked)
            ExpectPoint(end, c.end.x, c.end.y);
        else
            ExpectSentinel(end);
    }
}

// The line from the foot on a curve to a point: on a line, on a circle or
// arc (the radius through the point, on the side of the pick), on an
// ellipse (its closest point); refused kinds and degenerate feet.
TEST(CAD_GeoPerpendicularLine, Cases)
{
    const AcGeLineSeg3d seg = Seg(0, 0, 10, 0);
    const KtGeCircArc2d circle = Circle(0, 0, 5);
    const KtGeCircArc2d arc = Arc(0, 0, 5, 0, kPi / 2);
    KtGeEllipArc3d ellipse;
    ellipse.set(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 4, 2, 0, 2 * kPi);
    // Every refused row expects this one status, whatever the reason for the refusal.
    const KtStatus invalid = KtStatusMake(9687, kMsgWarning);
    struct Case {
        const char* name;
        // The pointer carries no type of its own, so the type beside it must match the object it
        // points to. The objects are locals declared above and outlive the loop.
        const void* geometry;
        int type;
        // The first point is the pick on the curve and the second is where the line must end. From
        // (6, 8), at distance 10 from the centre, a circle of radius 5 offers (3, 4) and (-3, -4),
        // and the pick chooses the nearer. A second point already on the line would make the
        // result a line without length.
        KtGePoint3d first, second;
        KtStatus status;
        KtGePoint3d foot;
    } cases[] = {
        {"line: the foot", &seg, kGeoPerpLine, P(2, 0), P(3, 4), KT_STATUS_OK, P(3, 0)},
        {"line: beyond its end", &seg, kGeoPerpLine, P(2, 0), P(15, -3), KT_STATUS_OK, P(15, 0)},
        {"circle: the near side", &circle, kGeoPerpCircle, P(5, 0), P(6, 8), KT_STATUS_OK, P(3, 4)},
        {"circle: picked on the far side", &circle, kGeoPerpCircle, P(-5, 0), P(6, 8), KT_STATUS_OK, P(-3, -4)},
        {"arc: its whole circle", &arc, kGeoPerpArc, P(0, -5), P(-6, -8), KT_STATUS_OK, P(-3, -4)},
        {"ellipse: at the end of its minor axis", &ellipse, kGeoPerpEllipse, P(0, 2), P(0, 7), KT_STATUS_OK, P(0, 2)},
        {"ellipse: at the end of its major axis", &ellipse, kGeoPerpEllipse, P(4, 0), P(9, 0), KT_STATUS_OK, P(4, 0)},
        {"point on the line", &seg, kGeoPerpLine, P(2, 0), P(6, 0), invalid, {}},
        {"another kind", &seg, 4, P(2, 0), P(3, 4), invalid, {}},
        {"no geometry", nullptr, kGeoPerpLine, P(2, 0), P(3, 4), invalid, {}},
        {"point not a number", &seg, kGeoPerpLine, P(2, 0), P(std::numeric_limits<double>::quiet_NaN(), 4), invalid,
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ends start as the sentinel. A refused call is checked through the start point.
        AcGeLineSeg3d line(kSentinel, kSentinel);
        EXPECT_EQ(CAD_GeoPerpendicularLine(nullptr, c.geometry, c.type, c.first, c.second, &line, nullptr), c.status);
        if (c.status != KT_STATUS_OK) {
            ExpectSentinel(line.startPoint());
            continue;
        }
        // The start is the computed foot and gets a wider tolerance than the end, which is
        // expected to be the given point.
        ExpectPoint(line.startPoint(), c.foot.x, c.foot.y, 1e-6);
        ExpectPoint(line.endPoint(), c.second.x, c.second.y);
    }
}

} // namespace
