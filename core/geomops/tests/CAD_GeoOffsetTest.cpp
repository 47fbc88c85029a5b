// Single-element offsets: segments move along their right-hand normal or
// towards a side point, circles and arcs change their radius by the side,
// ellipses become offset curves, and non-finite input fails.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/geomops/CAD_GeoOffset.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeOffsetCurve.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// NaN and infinity feed the rows that must be refused. NaN makes every <, > and == comparison
// false, so a range check that only rejects values "too small" or "too large" lets it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives each row's own name to GoogleTest as the suffix of the test name. Only letters, digits and
// underscores are accepted there, and two rows of one suite may not share a name.
template <class P>
std::string name(const testing::TestParamInfo<P>& i)
{
    return i.param.name;
}

// Only x and y are expected per row; the heights are the same for all rows and are checked in the
// test body.
struct SegCase {
    const char* name;
    double startDist, endDist;
    double sx, sy, ex, ey; // expected ends
};

class OffsetLineSeg : public testing::TestWithParam<SegCase> {};

TEST_P(OffsetLineSeg, MovesEachEndByItsDistance)
{
    const SegCase& c = GetParam();
    // The segment runs along +x, so its right-hand normal in plan is (0, -1) and a distance of 1
    // gives y = -1. The ends differ in height to show that the slope does not tilt the offset and
    // that each end keeps its own z.
    AcGeLineSeg3d seg(AcGePoint3d(0, 0, 3), AcGePoint3d(10, 0, 4));
    AcGeLineSeg3d out;
    ASSERT_EQ(CAD_GeoOffsetLineSeg(seg, c.startDist, c.endDist, &out), 1);
    EXPECT_DOUBLE_EQ(out.startPoint().x, c.sx);
    EXPECT_DOUBLE_EQ(out.startPoint().y, c.sy);
    EXPECT_DOUBLE_EQ(out.endPoint().x, c.ex);
    EXPECT_DOUBLE_EQ(out.endPoint().y, c.ey);
    EXPECT_DOUBLE_EQ(out.startPoint().z, 3.0);
    EXPECT_DOUBLE_EQ(out.endPoint().z, 4.0);
}

// With distances 1 and 2 the result runs from (0, -1) to (10, -2), so it is no longer parallel to
// the input. A negative distance is valid and moves to the left.
INSTANTIATE_TEST_SUITE_P(Cases, OffsetLineSeg,
    testing::Values(SegCase{"SameAtBothEnds", 1, 1, 0, -1, 10, -1}, SegCase{"WiderAtTheEnd", 1, 2, 0, -1, 10, -2},
        SegCase{"NegativeGoesLeft", -1, -1, 0, 1, 10, 1}),
    name<SegCase>);

struct SideCase {
    const char* name;
    double px, py;
    double y; // expected y of the moved segment
};

class OffsetSegToSide : public testing::TestWithParam<SideCase> {};

TEST_P(OffsetSegToSide, LandsOnTheSideOfThePoint)
{
    const SideCase& c = GetParam();
    AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcGeLineSeg3d out;
    ASSERT_EQ(CAD_GeoOffsetSegToSide(seg, 2.0, KtGePoint3d(c.px, c.py, 0), &out), 1);
    EXPECT_DOUBLE_EQ(out.startPoint().x, 0.0);
    EXPECT_DOUBLE_EQ(out.endPoint().x, 10.0);
    EXPECT_DOUBLE_EQ(out.startPoint().y, c.y);
    EXPECT_DOUBLE_EQ(out.endPoint().y, c.y);
}

// The distance is 2 in each row and the point only picks the sign. A point on the line counts as
// left, giving y = 2. (30, -0.1) lies past the end, so the side is that of the endless line, not
// of the segment's own span.
INSTANTIATE_TEST_SUITE_P(Cases, OffsetSegToSide,
    testing::Values(SideCase{"Above", 5, 3, 2}, SideCase{"Below", 5, -3, -2}, SideCase{"OnTheLineGoesLeft", 5, 0, 2},
        SideCase{"BeyondTheEnd", 30, -0.1, -2}),
    name<SideCase>);

struct RadiusCase {
    const char* name;
    double px, py, d;
    int result;
    double radius; // expected, or the untouched marker -7
};

class OffsetRadius : public testing::TestWithParam<RadiusCase> {};

TEST_P(OffsetRadius, FollowsTheSide)
{
    const RadiusCase& c = GetParam();
    // With centre (1, 1) and radius 2, the point (5, 1) is 4 away and outside, (1.5, 1) is 0.5
    // away and inside, and (3, 1) is exactly on the circle.
    KtGeCircArc2d circle(AcGePoint2d(1, 1), 2.0);
    // Preset to a value no offset here can give, so a refused row also proves that the output was
    // not written.
    double r = -7.0;
    EXPECT_EQ(CAD_GeoOffsetRadius(circle, c.d, KtGePoint3d(c.px, c.py, 0), &r), c.result);
    EXPECT_DOUBLE_EQ(r, c.radius);
}

// Outside adds the distance, 2 + 1 = 3; inside or on the circle subtracts it, 2 - 0.5 = 1.5. A
// radius of exactly 0 is still a success, while 2 - 3 = -1 is refused. A negative distance outside
// shrinks by the same rule: 2 - 0.5 = 1.5.
INSTANTIATE_TEST_SUITE_P(Cases, OffsetRadius,
    testing::Values(RadiusCase{"OutsideGrows", 5, 1, 1, 1, 3}, RadiusCase{"InsideShrinks", 1.5, 1, 0.5, 1, 1.5},
        RadiusCase{"InsideTooFar", 1.5, 1, 3, 0, -7}, RadiusCase{"InsideToZero", 1.5, 1, 2, 1, 0},
        RadiusCase{"OnTheCircleShrinks", 3, 1, 1, 1, 1}, RadiusCase{"NaNDistance", 5, 1, kNaN, 0, -7},
        RadiusCase{"InfiniteDistance", 5, 1, kInf, 0, -7}, RadiusCase{"NaNSide", kNaN, 1, 1, 0, -7},
        RadiusCase{"OutsideNegativeShrinks", 5, 1, -0.5, 1, 1.5}, RadiusCase{"OutsideNegativeToZero", 5, 1, -2, 1, 0},
        RadiusCase{"OutsideNegativeTooFar", 5, 1, -3, 0, -7}),
    name<RadiusCase>);

struct ArcCase {
    const char* name;
    double px, py, d;
    int result;
    double radius;
};

class OffsetArc : public testing::TestWithParam<ArcCase> {};

TEST_P(OffsetArc, KeepsTheCentreAndTheCallersAngles)
{
    const ArcCase& c = GetParam();
    KtGeCircArc2d arc(AcGePoint2d(1, 1), 2.0, KtGeAngle(0.5), KtGeAngle(2.0), AcGeVector2d::kXAxis, false);
    // Starts with another centre, radius and angles, so each field shows whether it was written.
    // The angles 0.1 and 0.2 must survive: the caller has to set them itself.
    KtGeCircArc2d out(AcGePoint2d(9, 9), 5.0, KtGeAngle(0.1), KtGeAngle(0.2), AcGeVector2d::kXAxis, false);
    EXPECT_EQ(CAD_GeoOffsetArc(arc, c.d, KtGePoint3d(c.px, c.py, 0), &out), c.result);
    EXPECT_DOUBLE_EQ(out.Radius(), c.radius);
    // Radius 5 is the preset one, expected where a non-finite distance leaves the output alone. In
    // the other rows the centre must be written, even where the result is 0.
    if (c.radius != 5.0) {
        EXPECT_DOUBLE_EQ(out.Center().x, 1.0);
        EXPECT_DOUBLE_EQ(out.Center().y, 1.0);
    }
    EXPECT_DOUBLE_EQ(double(out.StartAng()), 0.1);
    EXPECT_DOUBLE_EQ(double(out.EndAng()), 0.2);
}

// Arcs differ from circles once the radius is used up. 2 - 2 = 0 turns into 2 + 2 = 4 with
// success, and 2 - 3 = -1 returns 0 but still stores the radius 1, so a result of 0 does not mean
// an untouched output.
INSTANTIATE_TEST_SUITE_P(Cases, OffsetArc,
    testing::Values(ArcCase{"OutsideGrows", 5, 1, 1, 1, 3}, ArcCase{"InsideShrinks", 1.5, 1, 0.5, 1, 1.5},
        ArcCase{"InsideByTheRadiusDoubles", 1.5, 1, 2, 1, 4}, ArcCase{"InsidePastTheCentre", 1.5, 1, 3, 0, 1},
        ArcCase{"NaNDistance", 1.5, 1, kNaN, 0, 5}, ArcCase{"MinusInfinity", 1.5, 1, -kInf, 0, 5},
        ArcCase{"OutsideNegativeShrinks", 5, 1, -0.5, 1, 1.5}, ArcCase{"OutsideNegativePastTheCentre", 5, 1, -3, 0, 1}),
    name<ArcCase>);

struct EllipseCase {
    const char* name;
    double px, py, d;
    double expected; // the offset curve's distance
};

class OffsetEllipse : public testing::TestWithParam<EllipseCase> {};

TEST_P(OffsetEllipse, SignFollowsTheSide)
{
    const EllipseCase& c = GetParam();
    // Foci at (+-4, 0): a = 5, b = 3.
    AcGeEllipArc2d ellipse(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 5.0, 3.0);
    AcGeOffsetCurve2d out;
    ASSERT_EQ(CAD_GeoOffsetEllipse(ellipse, c.d, KtGePoint3d(c.px, c.py, 0), &out), 1);
    EXPECT_DOUBLE_EQ(out.offsetDistance(), c.expected);
    // The parallel of an ellipse is not an ellipse, so the result holds the ellipse as its base
    // curve plus a signed distance.
    ASSERT_NE(out.curve(), nullptr);
    EXPECT_EQ(out.curve()->kind(), AcGeCurveKind::kEllipArc);
}

// A point is inside when its distances to the two foci add up to less than 2a = 10. (1, 1) gives
// about 8.3 and keeps the sign; (0, 3.5) gives about 10.6 and (5.5, 0) gives 11, so both negate.
// (0, 10) is outside too, yet a distance of 1e-7 keeps its sign.
INSTANTIATE_TEST_SUITE_P(Cases, OffsetEllipse,
    testing::Values(EllipseCase{"InsideKeeps", 1, 1, 0.5, 0.5}, EllipseCase{"OutsideNegates", 0, 3.5, 0.5, -0.5},
        EllipseCase{"OutsideBeyondTheMajorAxis", 5.5, 0, 2, -2}, EllipseCase{"TinyDistanceStays", 0, 10, 1e-7, 1e-7}),
    name<EllipseCase>);

TEST(OffsetEllipse, RefusesNonFiniteInput)
{
    AcGeEllipArc2d ellipse(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 5.0, 3.0);
    AcGeOffsetCurve2d out;
    EXPECT_EQ(CAD_GeoOffsetEllipse(ellipse, kNaN, KtGePoint3d(1, 1, 0), &out), 0);
    EXPECT_EQ(CAD_GeoOffsetEllipse(ellipse, 1.0, KtGePoint3d(kNaN, 1, 0), &out), 0);
    // Both refused calls share this output, so one check shows that neither stored a curve.
    EXPECT_EQ(out.curve(), nullptr);
}

TEST(OffsetCurveToPoly, ClosedCurveGivesOneMorePoint)
{
    AcGeCircArc2d circle(AcGePoint2d(1, 2), 2.0);
    // Eight steps round a closed curve need nine slots, because the first point is repeated at the
    // end. The caller owns this storage and the record only points to it.
    std::vector<KtGePoint3d> pts(9);
    KtGePoly poly;
    poly.m_points = pts.data();
    // Positive distances go left, which is inwards on a counter-clockwise circle, so -0.5 widens
    // the radius from 2 to 2.5.
    ASSERT_EQ(CAD_GeoOffsetCurveToPoly(circle, -0.5, 8, &poly), 1);
    EXPECT_EQ(poly.m_count, 9u);
    EXPECT_EQ(poly.m_flags, 0x401u);
    for (const KtGePoint3d& p : pts) {
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 2.5, 1e-12);
        EXPECT_EQ(p.z, 0.0);
    }
    EXPECT_NEAR(pts.front().x, pts.back().x, 1e-12);
    EXPECT_NEAR(pts.front().y, pts.back().y, 1e-12);
}

TEST(OffsetCurveToPoly, OpenCurveGivesItsCount)
{
    AcGeCircArc2d arc(AcGePoint2d(0, 0), 3.0, 0.0, std::acos(-1.0));
    std::vector<KtGePoint3d> pts(6);
    KtGePoly poly;
    poly.m_points = pts.data();
    // Flags set beforehand must be gone afterwards: the call replaces them instead of adding to
    // them.
    poly.m_flags = 0x21;
    // Five points over the half turn lie 45 degrees apart on radius 3 - 1 = 2, so index 2 is the
    // top at (0, 2). An open curve gets no repeated point.
    ASSERT_EQ(CAD_GeoOffsetCurveToPoly(arc, 1.0, 5, &poly), 1);
    EXPECT_EQ(poly.m_count, 5u);
    EXPECT_EQ(poly.m_flags, 0u);
    EXPECT_NEAR(pts[0].x, 2.0, 1e-12); // left of a counter-clockwise arc is inwards
    EXPECT_NEAR(pts[4].x, -2.0, 1e-12);
    EXPECT_NEAR(pts[2].y, 2.0, 1e-12);
}

TEST(OffsetCurveToPoly, NoSamplesFail)
{
    AcGeCircArc2d circle(AcGePoint2d(0, 0), 2.0);
    // Three slots are enough for two steps round a closed circle, so the NaN call can fail only
    // because of its distance.
    std::vector<KtGePoint3d> pts(3);
    KtGePoly poly;
    poly.m_points = pts.data();
    for (int n : {0, -4})
        EXPECT_EQ(CAD_GeoOffsetCurveToPoly(circle, 1.0, n, &poly), 0) << n;
    EXPECT_EQ(CAD_GeoOffsetCurveToPoly(circle, kNaN, 2, &poly), 0);
    EXPECT_EQ(poly.m_count, 0u);
}

TEST(OffsetSegments, ShortOrNonFiniteSegmentsFail)
{
    // A marker segment shared by all the calls below; its coordinates must still be there at the
    // end.
    AcGeLineSeg3d out(AcGePoint3d(7, 7, 7), AcGePoint3d(8, 8, 8));
    // A length of 5e-7 is refused although it is not zero, since so short a segment counts as
    // having no usable direction.
    const AcGeLineSeg3d shortSeg(AcGePoint3d(1, 1, 0), AcGePoint3d(1 + 5e-7, 1, 0));
    const AcGeLineSeg3d nanSeg(AcGePoint3d(kNaN, 0, 0), AcGePoint3d(1, 0, 0));
    // A good segment, so that the calls using it fail because of their distance alone.
    const AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(CAD_GeoOffsetLineSeg(shortSeg, 1, 1, &out), 0);
    EXPECT_EQ(CAD_GeoOffsetLineSeg(nanSeg, 1, 1, &out), 0);
    EXPECT_EQ(CAD_GeoOffsetLineSeg(seg, kNaN, 1, &out), 0);
    EXPECT_EQ(CAD_GeoOffsetLineSeg(seg, 1, kInf, &out), 0);
    EXPECT_EQ(CAD_GeoOffsetSegToSide(shortSeg, 1, KtGePoint3d(0, 5, 0), &out), 0);
    EXPECT_EQ(CAD_GeoOffsetSegToSide(seg, -kInf, KtGePoint3d(0, 5, 0), &out), 0);
    EXPECT_EQ(out.startPoint().x, 7.0);
    EXPECT_EQ(out.endPoint().z, 8.0);
}

} // namespace
