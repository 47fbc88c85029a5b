// Points, homogeneous points, sizes and point arrays: construction, equality, polar forms, transforms, region tests, measures.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeSize.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;

TEST(KtGePoint, FixedEqualityPerCoordinate)
{
    // Coordinates must differ by less than one millionth; a difference of 0.000001 is already too
    // much.
    EXPECT_TRUE(KtGePoint2d(0, 0) == KtGePoint2d(0.0000009, 0));
    EXPECT_FALSE(KtGePoint2d(0, 0) == KtGePoint2d(0.000001, 0));
    EXPECT_TRUE(KtGePoint2d(0, 0) != KtGePoint2d(0, 0.000001));
    EXPECT_TRUE(KtGePoint3d(1, 2, 3) == KtGePoint3d(1, 2, 3.0000009));
    EXPECT_FALSE(KtGePoint3d(1, 2, 3) == KtGePoint3d(1, 2, 3.000001));
    KtGeTol loose;
    loose.setEqualPoint(0.1);
    // Each coordinate is held to the tolerance by itself. These points lie about 0.156 apart, yet
    // count as equal at 0.1 because no single difference reaches it.
    EXPECT_TRUE(KtGePoint3d(0, 0, 0).IsEqualTo(AcGePoint3d(0.09, -0.09, 0.09), loose));
    EXPECT_FALSE(KtGePoint3d(0, 0, 0).IsEqualTo(AcGePoint3d(0.1, 0, 0), loose));
    // NaN compares false with everything, so a point holding one does not even equal its twin.
    EXPECT_FALSE(KtGePoint2d(NAN, 0) == KtGePoint2d(NAN, 0));
}

TEST(KtGePoint, ConstructionAndPolar)
{
    KtGePoint3d p(AcGePoint3d(1, 1, 5), 2, KtGeAngle(0.0));
    EXPECT_TRUE(p == KtGePoint3d(3, 1, 0)); // z is 0, not the centre's
    KtGePoint3d q(7, 7, 7);
    // Unlike the constructor above, which sets z to 0, SetPolar leaves the z of 7 alone.
    q.SetPolar(AcGePoint2d(0, 0), 1, KtGeAngle(kPi / 2));
    // The cosine of a quarter turn is not exactly 0 in doubles, so the expected value is computed
    // the same way.
    EXPECT_DOUBLE_EQ(q.x, std::cos(kPi / 2));
    EXPECT_DOUBLE_EQ(q.y, 1);
    EXPECT_DOUBLE_EQ(q.z, 7);
    KtGePoint2d polar(2.0, KtGeAngle(kPi));
    EXPECT_TRUE(polar == KtGePoint2d(-2, 0));
    double r = 0;
    KtGeAngle a;
    KtGePoint2d(0, -3).GetPolar(r, a);
    EXPECT_DOUBLE_EQ(r, 3);
    // Straight down reads as three quarters of a turn, not as minus one quarter.
    EXPECT_DOUBLE_EQ(a, 4.712388980384691);
    // No length is -1, so finding it again proves that the call wrote nothing.
    r = -1;
    KtGePoint3d(3, 4, 0).GetPolar(r, a, 1); // not the XY plane: untouched
    EXPECT_EQ(r, -1);
    KtGePoint3d(3, 4, 0).GetPolar(r, a, 2);
    EXPECT_DOUBLE_EQ(r, 5);
    KtGePoint3d lifted = KtGePoint2d(1, 2);
    EXPECT_EQ(lifted.z, 0);
    lifted.Set(KtGePoint2d(4, 5), 6);
    EXPECT_TRUE(lifted == KtGePoint3d(4, 5, 6));
    // The plane's origin plus 1 along its first axis and 3 along its second: (0, 0, 2) becomes (1,
    // 3, 2).
    KtGePoint3d onPlane(AcGePlane(AcGePoint3d(0, 0, 2), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis), AcGePoint2d(1, 3));
    EXPECT_TRUE(onPlane == KtGePoint3d(1, 3, 2));
}

TEST(KtGePoint, HomogeneousAssignment)
{
    KtGePoint3d p(9, 9, 9);
    // Assignment divides by w: (2, 4, 6) over 2 is (1, 2, 3).
    p = KtGePoint4d(2, 4, 6, 2);
    EXPECT_TRUE(p == KtGePoint3d(1, 2, 3));
    // With w at 0 there is no finite point to assign, so the old value must stay.
    p = KtGePoint4d(5, 5, 5, 0);
    EXPECT_TRUE(p == KtGePoint3d(1, 2, 3));
    KtGePoint4d h;
    h = AcGePoint3d(1, 2, 3);
    EXPECT_EQ(h.w, 1);
    KtGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0));
    // The fourth row now yields w = 2. A homogeneous point keeps it undivided: x is 1 + 1 = 2 and
    // w is 2, which stands for an x of 1.
    m.entry[3][3] = 2;
    h.transformBy(m);
    EXPECT_EQ(h.x, 2);
    EXPECT_EQ(h.w, 2);
}

TEST(KtGePoint, Arithmetic)
{
    KtGePoint3d p(1, 2, 3);
    // A plain number is taken from every coordinate. The steps after it run (1, 2, 3), (2, 4, 6),
    // (0.5, 1, 1.5).
    p -= 1.0;
    EXPECT_TRUE(p == KtGePoint3d(0, 1, 2));
    p += AcGeVector3d(1, 1, 1);
    p *= 2;
    p /= 4;
    EXPECT_TRUE(p == KtGePoint3d(0.5, 1, 1.5));
    EXPECT_TRUE(2.0 * p == KtGePoint3d(1, 2, 3));
    AcGeVector3d v = KtGePoint3d(3, 3, 3) - KtGePoint3d(1, 2, 3);
    EXPECT_TRUE(v.isEqualTo(AcGeVector3d(2, 1, 0)));
    EXPECT_DOUBLE_EQ(KtGePoint2d(0, 0).DistanceTo(KtGePoint2d(3, 4)), 5);
    EXPECT_DOUBLE_EQ(KtGePoint2d(0, 0).DistanceSquared(KtGePoint2d(3, 4)), 25);
    KtGePoint2d s;
    s.SetToSum(AcGePoint2d(1, 1), AcGeVector2d(2, 3));
    EXPECT_TRUE(s == KtGePoint2d(3, 4));
    EXPECT_EQ(s[1], 4);
}

TEST(KtGePoint, Transforms)
{
    // The terms are given row by row, so (1, 1) maps to x = 1 + 5 and y = 2 + 1. Dividing by the
    // last row would bring in 9 + 9 + 9 = 27 and spoil both.
    KtGeMatrix2d m2(1, 0, 5, 0, 2, 1, 9, 9, 9); // the projective row is ignored
    KtGePoint2d p(1, 1);
    p.transformBy(m2);
    EXPECT_TRUE(p == KtGePoint2d(6, 3));
    KtGeMatrix3d m3 = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3));
    m3.entry[0][2] = 100; // a z term: the 2D point is taken at z = 0
    KtGePoint2d q(1, 1);
    q.transformBy(m3);
    EXPECT_TRUE(q == KtGePoint2d(2, 3));
    KtGeMatrix3d proj;
    proj.entry[3][2] = 1; // w = z + 1
    // At z = 1, w is 2 and every coordinate is halved.
    KtGePoint3d r = proj * KtGePoint3d(2, 4, 1);
    EXPECT_TRUE(r == KtGePoint3d(1, 2, 0.5));
    KtGePoint3d atInfinity = proj * KtGePoint3d(1, 1, -1); // w = 0: not tested, no crash
    EXPECT_TRUE(std::isinf(atInfinity.x));
}

TEST(KtGePointArray, Measures)
{
    KtGePoint2dArray square;
    for (auto p : {KtGePoint2d(0, 0), KtGePoint2d(1, 0), KtGePoint2d(1, 1), KtGePoint2d(0, 1)})
        square.Add(p);
    // The area is signed: positive for corners running counterclockwise, negative for the same
    // corners in reverse.
    EXPECT_DOUBLE_EQ(square.Area(), 1);
    KtGePoint2dArray reversed;
    for (int i = square.GetUpperBound(); i >= 0; --i)
        reversed.Add(square[i]);
    EXPECT_DOUBLE_EQ(reversed.Area(), -1);
    EXPECT_EQ(KtGePoint2dArray().Area(), 0);
    EXPECT_TRUE(square.Centroid() == KtGePoint2d(0.5, 0.5));
    // An empty array has no middle and answers the origin.
    EXPECT_TRUE(KtGePoint2dArray().Centroid() == KtGePoint2d(0, 0));

    KtGePoint2dArray set;
    // The result alone does not tell whether a point was added. It is true for one found within
    // the tolerance and also for one appended to a filled array, so the size is checked each time.
    EXPECT_FALSE(set.AddIfNotFound(KtGePoint2d(1, 1), 0.1)); // appended to an empty array
    EXPECT_TRUE(set.AddIfNotFound(KtGePoint2d(1.05, 0.95), 0.1));
    EXPECT_EQ(set.GetSize(), 1);
    EXPECT_TRUE(set.AddIfNotFound(KtGePoint2d(2, 2), 0.1));
    EXPECT_EQ(set.GetSize(), 2);

    KtGePoint3dArray path;
    for (auto p : {KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(0, 0, 0)})
        path.Add(p);
    // Only neighbouring repeats are merged. The two leading origins count once, but the return to
    // the origin at the end counts again: 3, where counting distinct places would give 2.
    EXPECT_EQ(path.GetUniqueSize(), 3);
    EXPECT_EQ(KtGePoint3dArray().GetUniqueSize(), 0);
}

TEST(KtGeSize, NormalizeMakesExtentsNonNegative)
{
    KtGeSize2d s(-2, 3);
    s.Normalize();
    EXPECT_EQ(s.width, 2);
    EXPECT_EQ(s.height, 3);
    KtGeSize3d t;
    // Set hands back the size itself, so Normalize acts on t and not on a copy.
    t.Set(-1, -2, 3).Normalize();
    EXPECT_EQ(t.x, 1);
    EXPECT_EQ(t.y, 2);
}

TEST(KtGeSize, FromBoxesAndExtents)
{
    KtGeSize2d flat(KtGeBox2d(1, 2, 4, 7));
    EXPECT_EQ(flat.width, 3);
    EXPECT_EQ(flat.height, 5);
    // The extents are second corner minus first: 1 - 4 and 2 - 7.
    flat.Set(KtGeBox2d(4, 7, 1, 2)); // corners as stored: reversed gives negative extents
    EXPECT_EQ(flat.width, -3);
    EXPECT_EQ(flat.height, -5);

    KtGeSize3d box(KtGeBox3d(1, 2, 3, 2, 4, 9));
    EXPECT_EQ(box.x, 1);
    EXPECT_EQ(box.y, 2);
    EXPECT_EQ(box.z, 6);

    KtGeExtent extent(AcGePoint3d(-1, -2, -3), AcGePoint3d(1, 2, 3));
    KtGeSize3d fromExtent(extent);
    EXPECT_EQ(fromExtent.x, 2);
    EXPECT_EQ(fromExtent.y, 4);
    EXPECT_EQ(fromExtent.z, 6);
    extent.SetToEmpty(); // the flags are not consulted: the corners are
    fromExtent.Set(extent);
    // The corners of an emptied extent coincide in x and z, so their differences are 0.
    EXPECT_EQ(fromExtent.x, 0);
    EXPECT_EQ(fromExtent.z, 0);
}

TEST(KtGePoint, IsInRegion)
{
    // The square (0,0)-(2,2) as an outline and as a box.
    KtGePoint3d square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    KtGePoly poly;
    // The closed flag supplies the edge from the last corner back to the first, so the first
    // corner is not repeated in the array.
    poly.m_flags = KtGePoly::kClosed;
    poly.m_count = 4;
    poly.m_points = square;
    KtGeBox2d box(0, 0, 2, 2);
    // The accepted classes are bits that may be combined; the test answers true when the point's
    // own class is among them.
    constexpr uint32_t kIn = 0x1, kOut = 0x2, kEdge = 0x20;
    struct Case {
        const char* name;
        KtGePoint3d point;
        bool useBox;
        uint32_t accept;
        bool expected;
    };
    // An outline sets its boundary apart from its inside and also looks at z: with the outline at
    // z = 0, a point at -1 is inside but those at 0.5 and -1.5 are outside. The box ignores z, so
    // 7 is inside, and counts its boundary as inside. A NaN coordinate must never come out as
    // inside or on the edge.
    const std::vector<Case> cases = {
        {"InsideOutline", {1, 1, 0}, false, kIn, true},
        {"InsideNotAsked", {1, 1, 0}, false, kOut | kEdge, false},
        {"OutsideOutline", {3, 1, 0}, false, kOut, true},
        {"OnOutlineEdge", {2, 1, 0}, false, kEdge, true},
        {"OnOutlineIsNotInside", {2, 1, 0}, false, kIn, false},
        {"LowestZBand", {1, 1, -1}, false, kIn, true},
        {"AboveZBandIsOutside", {1, 1, 0.5}, false, kOut, true},
        {"AboveZBandNotInside", {1, 1, 0.5}, false, kIn | kEdge, false},
        {"BelowZBandIsOutside", {1, 1, -1.5}, false, kOut, true},
        {"BoxInside", {1, 1, 7}, true, kIn, true},
        {"BoxBoundaryIsInside", {2, 1, 0}, true, kIn, true},
        {"BoxOutside", {3, 1, 0}, true, kOut, true},
        {"BoxOutsideNotInside", {3, 1, 0}, true, kIn | kEdge, false},
        {"NaNIsOutside", {NAN, 1, 0}, false, kOut, true},
        {"NaNNotOnOutline", {NAN, 1, 0}, false, kIn | kEdge, false},
        {"NaNOutsideBox", {1, NAN, 0}, true, kIn, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both shapes are passed each time; useBox picks the one that decides.
        EXPECT_EQ(c.point.IsInRegion(c.useBox, box, poly, c.accept), c.expected);
    }
    KtGePoly none; // no points at all: everything is outside
    EXPECT_TRUE(KtGePoint3d(1, 1, 0).IsInRegion(false, box, none, kOut));
}

} // namespace
