// The offset curve runs at its distance beside the base, to the left for a
// positive distance, and its derivatives agree with its points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeOffsetCurve.h"

namespace {

// For a circle of radius 2 the left side is the inside when it runs counter-clockwise and the
// outside when it runs clockwise, so a distance of 0.5 gives 2 - 0.5 = 1.5 in the first case and 2
// + 0.5 = 2.5 in the second.
struct CircleCase {
    const char* name;
    bool clockwise;
    double distance;
    double radius; // distance of every offset point from the centre
};

class OffsetCircle : public testing::TestWithParam<CircleCase> {};

TEST_P(OffsetCircle, StaysAtItsRadius)
{
    const CircleCase& c = GetParam();
    // The sweep is a full turn, which is what makes the offset closed as well.
    AcGeCircArc2d base(AcGePoint2d(3.0, -1.0), 2.0, 0.0, 6.283185307179586, AcGeVector2d::kXAxis, c.clockwise);
    AcGeOffsetCurve2d offset(base, c.distance);
    std::vector<AcGePoint2d> pts;
    offset.getSamplePoints(9, pts);
    ASSERT_EQ(pts.size(), 9u);
    for (const AcGePoint2d& p : pts)
        EXPECT_NEAR(std::hypot(p.x - 3.0, p.y + 1.0), c.radius, 1e-12);
    EXPECT_TRUE(offset.isClosed());
}

INSTANTIATE_TEST_SUITE_P(Cases, OffsetCircle,
    testing::Values(CircleCase{"CounterClockwiseInwards", false, 0.5, 1.5},
        CircleCase{"CounterClockwiseOutwards", false, -0.5, 2.5},
        CircleCase{"ClockwiseOutwards", true, 0.5, 2.5}),
    [](const testing::TestParamInfo<CircleCase>& i) { return std::string(i.param.name); });

TEST(OffsetCurve, SegmentMovesToItsLeft)
{
    AcGeLineSeg2d seg(AcGePoint2d(0.0, 0.0), AcGePoint2d(10.0, 0.0));
    AcGeOffsetCurve2d offset(seg, 1.5);
    // A quarter along a segment of length 10 is x = 2.5, and the left of the +x direction is +y.
    AcGePoint2d p = offset.evalPoint(0.25);
    EXPECT_DOUBLE_EQ(p.x, 2.5);
    EXPECT_DOUBLE_EQ(p.y, 1.5);
    EXPECT_FALSE(offset.isClosed());
}

TEST(OffsetCurve, DerivativeMatchesTheChangeOfItsPoints)
{
    AcGeEllipArc2d ellipse(AcGePoint2d(1.0, 2.0), AcGeVector2d(1.0, 1.0), AcGeVector2d(-1.0, 1.0), 4.0, 1.5);
    AcGeOffsetCurve2d offset(ellipse, -0.75);
    for (double t : {0.1, 1.0, 2.5, 4.0}) {
        AcGePoint2d p;
        AcGeVector2d d1;
        offset.evaluate(t, p, &d1, nullptr);
        const double h = 1e-6;
        // The central difference errs by the order of h squared plus rounding of about 1e-10, well
        // inside the 1e-6 allowed.
        AcGePoint2d a = offset.evalPoint(t - h), b = offset.evalPoint(t + h);
        EXPECT_NEAR(d1.x, (b.x - a.x) / (2 * h), 1e-6) << t;
        EXPECT_NEAR(d1.y, (b.y - a.y) / (2 * h), 1e-6) << t;
    }
}

TEST(OffsetCurve, KeepsItsOwnCopyOfTheBase)
{
    AcGeOffsetCurve2d offset;
    {
        // The base is destroyed at the end of this block, so the evaluation below works only if
        // the curve holds its own copy. Distance -1 then lies outside the unit circle, at x = 2.
        AcGeCircArc2d base(AcGePoint2d(0.0, 0.0), 1.0);
        ASSERT_TRUE(offset.setCurve(base));
        offset.setOffsetDistance(-1.0);
    }
    AcGePoint2d p = offset.evalPoint(0.0);
    EXPECT_NEAR(p.x, 2.0, 1e-12);
    EXPECT_NEAR(p.y, 0.0, 1e-12);
}

} // namespace
