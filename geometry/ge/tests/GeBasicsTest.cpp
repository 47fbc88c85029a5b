// The platform geometry layer's vectors, matrices, planes, lines and intervals: meaning (right-handed, counter-clockwise, column vectors) and bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ge/AcGeInterval.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/ge/AcGePlane.h"

namespace {

constexpr double kPi = 3.141592653589793;

TEST(AcGeVector, RightHandedAndCounterClockwise)
{
    EXPECT_TRUE(AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis).isEqualTo(AcGeVector3d::kZAxis));
    AcGeVector2d v(1, 0);
    v.rotateBy(kPi / 2);
    EXPECT_TRUE(v.isEqualTo(AcGeVector2d(0, 1)));
    AcGeVector3d w(1, 0, 0);
    w.rotateBy(kPi / 2, AcGeVector3d::kZAxis);
    EXPECT_TRUE(w.isEqualTo(AcGeVector3d(0, 1, 0)));
    // The angle of a plane vector is counted from 0 up to a full turn, so straight down is 3/2 pi
    // and not -pi/2.
    EXPECT_NEAR(AcGeVector2d(0, -1).angle(), 3 * kPi / 2, 1e-15);
    // With a reference normal the angle runs counter-clockwise about it and can pass pi; the form
    // without one, on the next line, stays between 0 and pi.
    EXPECT_NEAR(AcGeVector3d(1, 0, 0).angleTo(AcGeVector3d(0, -1, 0), AcGeVector3d::kZAxis), 3 * kPi / 2, 1e-15);
    // The true angle is pi - 1e-9. A cosine rounded below -1 and handed to acos would give NaN,
    // which fails this check.
    EXPECT_NEAR(AcGeVector3d(1, 0, 0).angleTo(AcGeVector3d(-1, 1e-9, 0)), kPi, 1e-8);
    // In the plane the perpendicular is (-y, x), a quarter turn that keeps the length; in space,
    // below, it comes back with unit length.
    EXPECT_TRUE(AcGeVector2d(1, 2).perpVector().isEqualTo(AcGeVector2d(-2, 1)));
    AcGeVector3d p = AcGeVector3d(0.3, -2, 5).perpVector();
    EXPECT_TRUE(p.isUnitLength());
    EXPECT_TRUE(p.isPerpendicularTo(AcGeVector3d(0.3, -2, 5)));
}

TEST(AcGeVector, Relations)
{
    AcGeVector3d a(1, 2, 3);
    // Parallel ignores the sense of the vectors, while codirectional demands the same sense.
    EXPECT_TRUE(a.isParallelTo(a * -4));
    EXPECT_TRUE(a.isCodirectionalTo(a * 4));
    EXPECT_FALSE(a.isCodirectionalTo(a * -4));
    EXPECT_FALSE(a.isParallelTo(AcGeVector3d::kIdentity)); // the zero vector is parallel to nothing
    EXPECT_TRUE(AcGeVector3d(1, 0, 0).isPerpendicularTo(AcGeVector3d(0, 0, 3)));
    EXPECT_TRUE(a.normal().isUnitLength());
    // A rotation keeps the length of a, the root of 14, so the image is normalized before it is
    // compared with the unit axis.
    AcGeMatrix3d turn = a.rotateTo(AcGeVector3d::kZAxis);
    EXPECT_TRUE((turn * a).normal().isEqualTo(AcGeVector3d::kZAxis));
    // The cross product of opposite vectors is zero and gives no axis to turn about, so this half
    // turn needs an axis from elsewhere.
    AcGeMatrix3d flip = AcGeVector3d(0, 0, -1).rotateTo(AcGeVector3d::kZAxis); // opposite vectors
    EXPECT_TRUE((flip * AcGeVector3d(0, 0, -1)).isEqualTo(AcGeVector3d::kZAxis));
}

TEST(AcGeVector, BadInputGivesDefinedResults)
{
    AcGeVector3d zero;
    EXPECT_TRUE(zero.normal().isEqualTo(zero)); // left as it is
    AcGeVector3d nan(NAN, 0, 0);
    // A NaN vector does not count as zero, so a zero-length check alone does not stop it and the
    // NaN travels on through normal().
    EXPECT_FALSE(nan.isZeroLength());
    EXPECT_TRUE(std::isnan(nan.normal().x));
    // Squaring 1e300 overflows a double, yet the length, about 1.73e300, is representable; the
    // plain root of the sum of squares would answer infinity.
    AcGeVector3d huge(1e300, 1e300, 1e300);
    EXPECT_TRUE(std::isfinite(huge.length()));
    EXPECT_TRUE(huge.normal().isUnitLength());
    AcGeVector3d inf(INFINITY, 0, 0);
    EXPECT_TRUE(std::isinf(inf.length()));
    // A zero vector has no direction to turn from, so the result is the identity rather than a
    // matrix of NaNs.
    EXPECT_TRUE(zero.rotateTo(AcGeVector3d::kXAxis).isEqualTo(AcGeMatrix3d::kIdentity));
    EXPECT_TRUE(zero.perpVector().isZeroLength());
}

TEST(AcGeMatrix, ColumnVectorsAndComposition)
{
    AcGeMatrix3d t = AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0));
    AcGeMatrix3d r = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
    // t * r applies r first.
    EXPECT_TRUE(((t * r) * AcGePoint3d(1, 0, 0)).isEqualTo(AcGePoint3d(1, 1, 0)));
    // Here the translation acts first: (1, 0, 0) moves to (2, 0, 0) and the quarter turn takes
    // that to (0, 2, 0).
    EXPECT_TRUE(((r * t) * AcGePoint3d(1, 0, 0)).isEqualTo(AcGePoint3d(0, 2, 0)));
    AcGeMatrix3d m = t;
    m *= r; // appends on the right
    EXPECT_TRUE(m.isEqualTo(t * r));
    AcGeMatrix3d pre = t;
    pre.preMultBy(r);
    EXPECT_TRUE(pre.isEqualTo(r * t));
    // About the centre (1, 1, 0) the point's offset (1, 0) turns into (-1, 0), giving x = 0 and y
    // = 1; z lies along the axis and stays 5.
    AcGeMatrix3d rc = AcGeMatrix3d::rotation(kPi, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0));
    EXPECT_TRUE((rc * AcGePoint3d(2, 1, 5)).isEqualTo(AcGePoint3d(0, 1, 5)));
    AcGeMatrix2d r2 = AcGeMatrix2d::rotation(kPi / 2, AcGePoint2d(1, 1));
    EXPECT_TRUE((r2 * AcGePoint2d(2, 1)).isEqualTo(AcGePoint2d(1, 2)));
}

TEST(AcGeMatrix, InverseDeterminantSingularity)
{
    AcGeMatrix3d m = AcGeMatrix3d::rotation(0.4, AcGeVector3d(1, 2, 3), AcGePoint3d(4, 5, 6))
        * AcGeMatrix3d::scaling(AcGeScale3d(2, 3, 0.5));
    // The rotation contributes 1 and the scaling 2 * 3 * 0.5 = 3; the translation part does not
    // enter.
    EXPECT_NEAR(m.det(), 3.0, 1e-12);
    EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-10, 1e-12)));
    EXPECT_FALSE(m.isSingular());
    // Singularity does not depend on scale or on the translation.
    EXPECT_FALSE(AcGeMatrix3d::scaling(1e-4).isSingular());
    // The 1e-4 scaling just above has a determinant of only 1e-12, so comparing the bare
    // determinant with a fixed small bound would wrongly call it singular.
    EXPECT_FALSE(AcGeMatrix3d::translation(AcGeVector3d(1e9, 0, 0)).isSingular());
    AcGeMatrix3d flat = AcGeMatrix3d::scaling(AcGeScale3d(1, 1, 0));
    EXPECT_TRUE(flat.isSingular());
    AcGeMatrix3d copy = flat;
    copy.invert();
    EXPECT_TRUE(copy.isEqualTo(flat)); // a singular matrix is kept
    AcGeMatrix3d nan;
    nan.entry[0][0] = NAN;
    EXPECT_TRUE(nan.isSingular());
    AcGeMatrix2d m2 = AcGeMatrix2d::rotation(1.0) * AcGeMatrix2d::scaling(AcGeScale2d(2, 5));
    EXPECT_TRUE((m2 * m2.inverse()).isEqualTo(AcGeMatrix2d::kIdentity, AcGeTol(1e-10, 1e-12)));
    EXPECT_TRUE(AcGeMatrix2d::scaling(0.0).isSingular());
    EXPECT_TRUE(AcGeMatrix2d::rotation(1.0).isUniScaledOrtho());
    EXPECT_FALSE(AcGeMatrix2d::scaling(AcGeScale2d(1, 2)).isUniScaledOrtho());
}

TEST(AcGeMatrix, CoordinateSystems)
{
    AcGePoint3d o(1, 2, 3);
    AcGeVector3d x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    // The matrix carries the first frame onto the second: the origin goes to o and the x axis to
    // x, so (1, 0, 0) lands on o + x = (1, 3, 3).
    AcGeMatrix3d a = AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
        AcGeVector3d::kZAxis, o, x, y, z);
    EXPECT_TRUE((a * AcGePoint3d(1, 0, 0)).isEqualTo(o + x));
    AcGePoint3d ro;
    AcGeVector3d rx, ry, rz;
    a.getCoordSystem(ro, rx, ry, rz);
    EXPECT_TRUE(ro.isEqualTo(o));
    EXPECT_TRUE(rx.isEqualTo(x));
    EXPECT_TRUE(ry.isEqualTo(y));
    // Swapping the two frames yields the inverse, so the product with the first matrix must be the
    // identity.
    AcGeMatrix3d back = AcGeMatrix3d::alignCoordSys(o, x, y, z, AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
        AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    EXPECT_TRUE((back * a).isEqualTo(AcGeMatrix3d::kIdentity));
}

// A plane made again from its own normal is the same plane to the last bit,
// so a plane written and read back writes the same bytes again. A plain
// division by the length would move the last bits of many unit normals.
TEST(AcGePlane, ANormalOfUnitLengthIsKeptAsItIs)
{
    // Counts the normals that a second normalization changes. If it stayed at 0, the exact
    // comparisons in the loop would prove nothing about keeping unit normals.
    int moved = 0;
    for (int i = 1; i <= 2000; ++i) {
        const AcGeVector3d raw(std::sin(i * 0.7), std::cos(i * 1.3), std::sin(i * 0.11) + 0.2);
        const AcGePlane once(AcGePoint3d(1, 2, 3), raw);
        const AcGePlane twice(once.pointOnPlane(), once.normal());
        // Compared with EXPECT_EQ on purpose: a tolerance would hide the last-bit drift this test
        // looks for.
        EXPECT_EQ(once.normal().x, twice.normal().x) << i;
        EXPECT_EQ(once.normal().y, twice.normal().y) << i;
        EXPECT_EQ(once.normal().z, twice.normal().z) << i;
        AcGeVector3d divided = once.normal();
        divided.normalize();
        moved += divided.x != once.normal().x || divided.y != once.normal().y || divided.z != once.normal().z;
        EXPECT_NEAR(once.normal().length(), 1.0, 1e-15) << i;
    }
    EXPECT_GT(moved, 0) << "the case the rule is for occurs among these normals";
    const AcGePlane scaled(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 5));
    EXPECT_EQ(scaled.normal().z, 1.0) << "any other normal is divided by its length";
}

TEST(AcGePlane, ConstructionAndQueries)
{
    // The coefficients are scaled along with the normal: dividing by its length 2 turns (0, 0, 2,
    // -4) into (0, 0, 1, -2), which is why d reads -2 below.
    AcGePlane p(0, 0, 2, -4); // 2z - 4 = 0: z = 2
    EXPECT_TRUE(p.normal().isEqualTo(AcGeVector3d::kZAxis));
    EXPECT_TRUE(p.isOn(AcGePoint3d(7, -3, 2)));
    EXPECT_NEAR(p.signedDistanceTo(AcGePoint3d(0, 0, 5)), 3, 1e-15);
    double a, b, c, d;
    p.getCoefficients(a, b, c, d);
    EXPECT_NEAR(d, -2, 1e-15);
    AcGePoint3d hit;
    // The line has to rise by 2 to reach the plane and moves 2 along y meanwhile, so it hits at
    // (1, 3, 2).
    EXPECT_TRUE(p.intersectWith(AcGeLine3d(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 1, 1)), hit));
    EXPECT_TRUE(hit.isEqualTo(AcGePoint3d(1, 3, 2)));
    EXPECT_FALSE(p.intersectWith(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 1)), hit)); // too short
    EXPECT_FALSE(p.intersectWith(AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)), hit)); // parallel
    AcGeLine3d line;
    // The planes z = 2 and x = 5 share a line along y. Its sense is left open, hence the parallel
    // test on the direction below.
    EXPECT_TRUE(p.intersectWith(AcGePlane(AcGePoint3d(5, 0, 0), AcGeVector3d(1, 0, 0)), line));
    EXPECT_TRUE(p.isOn(line.pointOnLine()));
    EXPECT_NEAR(line.pointOnLine().x, 5, 1e-12);
    EXPECT_TRUE(line.direction().isParallelTo(AcGeVector3d::kYAxis));
    EXPECT_FALSE(p.intersectWith(AcGePlane(AcGePoint3d(0, 0, 9), AcGeVector3d(0, 0, -1)), line));
    // Neither the length nor the sense of the normal matters for coplanarity, but the offset of
    // 0.001 on the next line does.
    EXPECT_TRUE(p.isCoplanarTo(AcGePlane(AcGePoint3d(3, 3, 2), AcGeVector3d(0, 0, -5))));
    EXPECT_FALSE(p.isCoplanarTo(AcGePlane(AcGePoint3d(3, 3, 2.001), AcGeVector3d(0, 0, 1))));
    AcGePlane degenerate(AcGePoint3d(1, 1, 1), AcGeVector3d::kIdentity);
    EXPECT_TRUE(degenerate.normal().isEqualTo(AcGeVector3d::kZAxis)); // a defined plane
    // Only membership in the plane is checked, so the choice of the plane's own u and v axes stays
    // free.
    AcGePoint3d uv = p.evalPoint(AcGePoint2d(1, 2));
    EXPECT_TRUE(p.isOn(uv));
}

TEST(AcGeLinear, SegmentsAndLines)
{
    AcGeLineSeg2d s(AcGePoint2d(0, 0), AcGePoint2d(4, 0));
    EXPECT_DOUBLE_EQ(s.length(), 4);
    EXPECT_TRUE(s.midPoint().isEqualTo(AcGePoint2d(2, 0)));
    EXPECT_TRUE(s.direction().isEqualTo(AcGeVector2d(1, 0)));
    AcGePoint2d x;
    EXPECT_TRUE(s.intersectWith(AcGeLineSeg2d(AcGePoint2d(1, -1), AcGePoint2d(1, 1)), x));
    EXPECT_TRUE(x.isEqualTo(AcGePoint2d(1, 0)));
    EXPECT_FALSE(s.intersectWith(AcGeLineSeg2d(AcGePoint2d(5, -1), AcGePoint2d(5, 1)), x));
    EXPECT_TRUE(s.intersectWith(AcGeLine2d(AcGePoint2d(5, -1), AcGePoint2d(4, 0)), x)); // touches the end
    EXPECT_TRUE(s.isColinearTo(AcGeLine2d(AcGePoint2d(9, 0), AcGeVector2d(-2, 0))));
    EXPECT_TRUE(s.isOn(AcGePoint2d(3, 0)));
    EXPECT_FALSE(s.isOn(AcGePoint2d(5, 0)));
    // The foot of the perpendicular, x = 6, lies past the end of the segment, so the distance is
    // taken to the end (4, 0): 2 across and 3 up.
    EXPECT_NEAR(s.distanceTo(AcGePoint2d(6, 3)), std::hypot(2, 3), 1e-15);
    // A segment's parameter runs from 0 to 1 over its whole length, so 1 unit of 4 is 0.25.
    EXPECT_NEAR(s.paramAtLength(0, 1), 0.25, 1e-15);

    AcGeLineSeg3d a(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 2));
    AcGePoint3d p;
    EXPECT_TRUE(a.intersectWith(AcGeLineSeg3d(AcGePoint3d(0, 2, 0), AcGePoint3d(2, 0, 2)), p));
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1, 1, 1)));
    // Seen along z the segments still cross at (1, 1), but there one is at height 1 and the other
    // at 1.1.
    EXPECT_FALSE(a.intersectWith(AcGeLineSeg3d(AcGePoint3d(0, 2, 0.1), AcGePoint3d(2, 0, 2.1)), p)); // skew
    EXPECT_FALSE(a.intersectWith(AcGeLineSeg3d(AcGePoint3d(1, 0, 0), AcGePoint3d(3, 2, 2)), p)); // parallel
    AcGeLineSeg3d degenerate(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 1));
    // The single point (1, 1, 1) does lie on a, but a segment of zero length has no direction and
    // reports no intersection; distance queries still work and answer that point.
    EXPECT_FALSE(degenerate.intersectWith(a, p));
    EXPECT_TRUE(degenerate.closestPointTo(AcGePoint3d(5, 5, 5)).isEqualTo(AcGePoint3d(1, 1, 1)));
    AcGeLineSeg3d moved = a;
    moved.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
    EXPECT_TRUE(moved.startPoint().isEqualTo(AcGePoint3d(1, 0, 0)));
}

TEST(AcGeInterval, BoundsAndIntersection)
{
    AcGeInterval a(0, 2), b(1, 5), c(3, 4), out;
    EXPECT_TRUE(a.intersectWith(b, out));
    EXPECT_EQ(out.lowerBound(), 1);
    EXPECT_EQ(out.upperBound(), 2);
    // [0, 2] and [3, 4] leave a gap, so there is no common interval.
    EXPECT_FALSE(a.intersectWith(c, out));
    // The bounds belong to the interval. NaN, tested below, is in no interval.
    EXPECT_TRUE(a.contains(2));
    EXPECT_FALSE(a.contains(2.1));
    EXPECT_FALSE(a.contains(NAN));
    EXPECT_FALSE(AcGeInterval().isBounded());
    // Bounds given in the wrong order are put in order.
    EXPECT_EQ(AcGeInterval(3, 1).lowerBound(), 1);
}

} // namespace
