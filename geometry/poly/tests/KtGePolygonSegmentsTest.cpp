/*
 * Checks how two segments are classified against each other, how bulged edges are cut into chords,
 * and how repeated points are dropped from loops. The segment and duplicate checks are driven by
 * tables whose row name is printed on failure, so a new case is normally just a new row. The bulge
 * tests compare the result with the exact circle: points on the radius, areas of inscribed
 * polygons, and counts taken from CalcSegsInBulge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/ge/AcGeTol.h"
#include "geometry/poly/KtGePolygon.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Segment 1 is P1-P2 and segment 2 is P3-P4. In the table, codes 1 to 6 are single contacts: a
// crossing, P1 or P2 on segment 2, P3 or P4 on segment 1, a shared end. Negative codes are
// collinear overlaps. px and py count only where hasPoint is set.
struct SegRow {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int status;
    int swapped; // the status with the two segments exchanged
    bool hasPoint;
    double px, py;
};

// Every status, and what the same pair gives in the other order.
const SegRow kSegRows[] = {
    {"apart", 0, 0, 1, 0, 0, 2, 1, 2, 0, 0, false, 0, 0},
    {"crossing beyond an end", 0, 0, 1, 0, 2, -1, 2, 1, 0, 0, false, 0, 0},
    {"proper crossing", 0, 0, 2, 0, 1, -1, 1, 1, 1, 1, true, 1, 0},
    {"through P1", 0, 0, 2, 0, 0, -1, 0, 1, 2, 4, true, 0, 0},
    {"through P2", 0, 0, 2, 0, 2, -1, 2, 1, 3, 5, true, 2, 0},
    {"segment 1 through P3", 1, -1, 1, 1, 1, 0, 2, 0, 4, 2, true, 1, 0},
    {"segment 1 through P4", 1, -1, 1, 1, 2, 0, 1, 0, 5, 3, true, 1, 0},
    {"shared end at an angle", 0, 0, 1, 0, 1, 0, 1, 1, 6, 6, true, 1, 0},
    {"shared end, opposite ways", 0, 0, 1, 0, 0, 0, -1, 0, 6, 6, true, 0, 0},
    {"collinear partial overlap", 0, 0, 2, 0, 1, 0, 3, 0, -1, -1, false, 0, 0},
    {"collinear from a shared end, 1 shorter", 0, 0, 1, 0, 0, 0, 2, 0, -2, -3, true, 0, 0},
    {"collinear from a shared end, 1 longer", 0, 0, 2, 0, 0, 0, 1, 0, -3, -2, true, 0, 0},
    {"1 inside 2, opposite", 1, 0, 2, 0, 3, 0, 0, 0, -4, -5, false, 0, 0},
    {"2 inside 1, opposite", 0, 0, 3, 0, 2, 0, 1, 0, -5, -4, false, 0, 0},
    {"1 inside 2, same way", 1, 0, 2, 0, 0, 0, 3, 0, -6, -7, false, 0, 0},
    {"2 inside 1, same way", 0, 0, 3, 0, 1, 0, 2, 0, -7, -6, false, 0, 0},
    {"same segment", 0, 0, 1, 1, 0, 0, 1, 1, -8, -8, true, 1, 1},
    {"reversed segment", 0, 0, 1, 1, 1, 1, 0, 0, -8, -8, true, 1, 1},
    {"parallel apart", 0, 0, 2, 0, 0, 1, 2, 1, 0, 0, false, 0, 0},
    {"degenerate segment 2", 0, 0, 2, 0, 1, 0, 1, 1e-12, 0, 0, false, 0, 0},
    {"vertical crossing", 0, -1, 0, 1, -1, 0, 1, 0, 1, 1, true, 0, 0},
    // Long edges at a sine of 0.0002 (below the parallel limit) still cross.
    {"crossing at a tiny angle", 0, 0, 100, 0, 0, -0.01, 100, 0.01, 1, 1, true, 50, 0},
    {"parallel a hair apart", 0, 0, 100, 0, 0, 1e-6, 100, 1e-6, 0, 0, false, 0, 0},
    // From one end at a sine of 0.0002: they meet only there.
    {"shared end at a tiny angle", 0, 0, 100, 0, 0, 0, 50, 0.01, 6, 6, true, 0, 0},
};

// Exchanging the segments turns 2 into 4, 3 into 5, -2 into -3, -4 into -5 and -6 into -7, and
// back; 0, 1, 6, -1 and -8 stay as they are. Code that reads a status must therefore keep track of
// which segment it passed first.
TEST(SegLineLineInt, EveryStatusInBothOrders)
{
    for (const SegRow& r : kSegRows) {
        // No row expects -99 as a coordinate, so finding it again shows that x was left alone when
        // there is no single contact point.
        double x = -99, y = -99;
        EXPECT_EQ(KtGePolygon::SegLineLineInt(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4, &x, &y), r.status)
            << r.name;
        if (r.hasPoint) {
            EXPECT_NEAR(x, r.px, 1e-12) << r.name;
            EXPECT_NEAR(y, r.py, 1e-12) << r.name;
        } else {
            EXPECT_EQ(x, -99) << r.name;
        }
        // The exchanged call passes null for both outputs, so it also covers callers that want the
        // status alone.
        EXPECT_EQ(KtGePolygon::SegLineLineInt(r.x3, r.y3, r.x4, r.y4, r.x1, r.y1, r.x2, r.y2, nullptr, nullptr),
            r.swapped)
            << r.name << " swapped";
    }
}

TEST(SegLineLineInt, NonFiniteInputIsNoContact)
{
    const double nan = std::nan("");
    EXPECT_EQ(KtGePolygon::SegLineLineInt(nan, 0, 1, 0, 0, -1, 0, 1, nullptr, nullptr), 0);
    // Products of coordinates this large overflow to infinity, so no particular status is
    // expected, just one not below -8, the lowest code in the table.
    EXPECT_EQ(KtGePolygon::SegLineLineInt(0, 0, 1e300, 0, 0, -1e300, 1, 1e300, nullptr, nullptr) >= -8, true);
}

TEST(ConvertBulgesToSegments, FullCircleOfTwoBulges)
{
    const KtGePoint3d pts[] = {{1, 0, 0}, {-1, 0, 0}};
    KtGePolygon p;
    p.SetPoints(2, pts);
    p.SetBulgeAt(0, 1.0);
    p.SetBulgeAt(1, 1.0);
    // Two points fix no plane, so the normal is given. With +Z, positive bulges run
    // counter-clockwise and the area below comes out positive.
    p.SetBulgeNormal(AcGeVector3d(0, 0, 1));
    const unsigned half = KtGePoly::CalcSegsInBulge(KtGeAngle(kPi), 8);
    p.ConvertBulgesToSegments(8);
    EXPECT_EQ(p.NumberPoints(), 2 * half);
    EXPECT_EQ(p.HasBulges(), 0);
    for (unsigned i = 0; i < p.NumberPoints(); ++i)
        EXPECT_NEAR(std::hypot(p.Point(i)->x, p.Point(i)->y), 1.0, 1e-12) << i;
    // The chords' area approaches the disc from inside.
    const double n = 2.0 * half;
    // This is the area of a regular polygon with n corners on the unit circle; 16 corners, for
    // example, would give about 3.06 against pi.
    EXPECT_NEAR(p.Area2D(), n / 2 * std::sin(2 * kPi / n), 1e-9);
}

TEST(ConvertBulgesToSegments, NegativeBulgesWidthsAndTiltedPlanes)
{
    // A square whose bottom edge bulges inwards by a half circle.
    const KtGePoint3d pts[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    KtGePolygon p;
    p.SetPoints(4, pts);
    // The arguments are start width, end width, bulge and flags. A bulge of -1 on the bottom edge
    // of this counter-clockwise square bends the half circle up into it, around (1, 0).
    p.SetVertex(0, KtGeVertex(1.0, 0.0, -1.0, 0));
    // The area taken here already allows for the arc: it is near 4 - pi/2, about 2.43, and not the
    // 4 of the straight square.
    const double before = p.Area2D();
    p.ConvertBulgesToSegments(16);
    const unsigned g = KtGePoly::CalcSegsInBulge(KtGeAngle(kPi), 16);
    // Cutting one edge into g pieces puts g - 1 new points between its ends.
    ASSERT_EQ(p.NumberPoints(), 4 + g - 1);
    for (unsigned i = 1; i < g; ++i) {
        EXPECT_NEAR(std::hypot(p.Point(i)->x - 1, p.Point(i)->y), 1.0, 1e-12);
        EXPECT_GT(p.Point(i)->y, 0.0) << i;
        // Running from (0,0) towards (2,0).
        EXPECT_GT(p.Point(i)->x, p.Point(i - 1)->x) << i;
    }
    // Widths fall evenly from 1 to 0 along the pieces.
    EXPECT_NEAR(p.Vertex(0)->startWidth, 1.0, 1e-12);
    // A piece's widths are stored at its start point, so vertex g - 1 holds the last piece, which
    // ends at (2, 0).
    EXPECT_NEAR(p.Vertex(g - 1)->endWidth, 0.0, 1e-12);
    EXPECT_NEAR(p.Area2D(), before, 0.05);
    // The chords cut out the inscribed half polygon of g pieces.
    EXPECT_NEAR(p.Area2D(), 4.0 - g * 0.5 * std::sin(kPi / g), 1e-9);

    // Stood up in the plane y = 0: the cut stays in that plane.
    const KtGePoint3d up[] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    KtGePolygon v;
    v.SetPoints(4, up);
    // The bulged edge runs along Z from (2, 0, 0) to (2, 0, 2) and has no length seen from above,
    // so an arc worked out in X and Y alone would fail here.
    v.SetBulgeAt(1, 0.5);
    v.ConvertBulgesToSegments(16);
    EXPECT_GT(v.NumberPoints(), 4u);
    for (unsigned i = 0; i < v.NumberPoints(); ++i)
        EXPECT_NEAR(v.Point(i)->y, 0.0, 1e-9) << i;

    // Ends that coincide become a straight vertex.
    const KtGePoint3d same[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    KtGePolygon d;
    d.SetPoints(4, same);
    d.SetBulgeAt(0, 1.0);
    // A chord of zero length gives the arc no radius. The bulge is reset to 0 and both points
    // stay, as dropping repeats is left to CleanDuplicatePoints.
    d.ConvertBulgesToSegments(16);
    EXPECT_EQ(d.NumberPoints(), 4u);
    EXPECT_EQ(d.Vertex(0)->bulge, 0.0);
}

TEST(ConvertBulgesToSegments, HugeCountsStayBounded)
{
    const KtGePoint3d pts[] = {{1, 0, 0}, {-1, 0, 0}};
    // Zero is the lowest count, and 0x80000000 is one that wraps to 0 when doubled in 32 bits.
    for (const unsigned n : {0u, 0x80000000u}) {
        KtGePolygon p;
        p.SetPoints(2, pts);
        p.SetBulgeAt(0, 1.0);
        // Four times the arctangent of 1e12 is just short of a full turn, so this arc is nearly a
        // whole circle between two distinct points.
        p.SetBulgeAt(1, 1e12);
        p.ConvertBulgesToSegments(n);
        EXPECT_GE(p.NumberPoints(), 4u) << n;
        // The limit allows 65536 pieces for each of the two arcs on top of the two given points.
        EXPECT_LE(p.NumberPoints(), 2u + 2 * 65536u) << n;
    }
}

// loopCounts holds the points expected in each loop after cleaning, the outer loop first.
struct CleanRow {
    const char* name;
    std::vector<KtGePoint3d> points;
    std::vector<unsigned> headers; // points that start a hole
    std::vector<double> bulges;    // per point, or empty
    std::vector<unsigned> loopCounts;
};

TEST(CleanDuplicatePoints, Table)
{
    // At half the tolerance each point of the creeping run equals its neighbour, while the last
    // lies a full tolerance from the first; the whole run still has to shrink to one point.
    const double t = AcGeTol().equalPoint() / 2;
    const CleanRow rows[] = {
        {"nothing to drop", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {}, {}, {3}},
        {"repeat in the middle", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {}, {}, {3}},
        {"last repeats the first", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, {}, {}, {3}},
        {"creeping run keeps its first", {{0, 0, 0}, {1, 0, 0}, {1 + t, 0, 0}, {1 + 2 * t, 0, 0}, {1, 1, 0}}, {}, {},
            {3}},
        {"hole that collapses is dropped",
            {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 1, 0}, {2, 2, 0}, {2, 2, 0}}, {4}, {}, {4}},
        {"two points with a bulge stay", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {}, {0.5, 0.5, 0.5}, {2}},
        {"all points equal", {{3, 3, 0}, {3, 3, 0}, {3, 3, 0}, {3, 3, 0}}, {}, {}, {0}},
    };
    for (const CleanRow& r : rows) {
        KtGePolygon p;
        p.SetPoints(static_cast<unsigned>(r.points.size()), r.points.data());
        for (unsigned h : r.headers)
            p.SetVertex(h, KtGeVertex(0.0, KtGeVertex::kLoopHeader));
        for (size_t i = 0; i < r.bulges.size(); ++i)
            p.SetBulgeAt(static_cast<unsigned>(i), r.bulges[i]);
        // Two distinct points without bulges enclose nothing, so such a hole goes, whereas two
        // bulged points can enclose an area and stay. A polygon emptied altogether still reports
        // one loop, with a count of 0.
        p.CleanDuplicatePoints();
        CUIntArray counts;
        const int loops = p.GetLoopCounts(counts);
        ASSERT_EQ(loops, static_cast<int>(r.loopCounts.size())) << r.name;
        for (int k = 0; k < loops; ++k)
            EXPECT_EQ(counts[k], r.loopCounts[k]) << r.name << " loop " << k;
        // Only neighbours in the array are compared; a last point that repeats the first shows up
        // in the loop counts instead.
        for (unsigned i = 1; i < p.NumberPoints(); ++i)
            EXPECT_FALSE(p.Point(i)->isEqualTo(*p.Point(i - 1))) << r.name << " point " << i;
    }
}

// The hole's last point repeats its first at (1, 1), and it is the first that goes. The header
// flag has to move on to (1, 2), or the hole would merge into the outer loop.
TEST(CleanDuplicatePoints, HoleKeepsItsHeaderWhenItsFirstPointGoes)
{
    const std::vector<KtGePoint3d> pts = {
        {0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {1, 1, 0}};
    KtGePolygon p;
    p.SetPoints(8, pts.data());
    p.SetVertex(4, KtGeVertex(0.25, KtGeVertex::kLoopHeader | KtGeVertex::kHidden));
    p.CleanDuplicatePoints();
    ASSERT_EQ(p.NumberPoints(), 7u);
    EXPECT_EQ(*p.Point(4), KtGePoint3d(1, 2, 0));
    // The flags are compared as a whole: kHidden belonged to the dropped point and must not follow
    // the header to the next one.
    EXPECT_EQ(p.Vertex(4)->flags, KtGeVertex::kLoopHeader);
    EXPECT_EQ(p.NumberHoles(), 1);
}

} // namespace
