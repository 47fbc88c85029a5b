/*
 * Checks KtGePoly, a polyline that works on point and vertex arrays held outside it, along with
 * the per-vertex data of KtGeVertex and the list and array containers. Most tests build a
 * PolyFixture, which holds the arrays and wires them into the public fields of its poly member.
 * They then change flags, widths or vertices in place and ask again, with no refresh call between,
 * so the answers have to come from the current fields. Loops share one point array, and a header
 * flag on a vertex starts a new loop there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A polyline over arrays the fixture keeps alive.
struct PolyFixture {
    // Declared ahead of vertices because members are initialised in declaration order and vertices
    // takes its size from points.
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    KtGePoly poly;

    // The vertex array is made even when withVertices is false, so a test can attach it later.
    // poly keeps plain pointers into both vectors, so neither may be resized while poly is in use.
    PolyFixture(std::vector<KtGePoint3d> pts, bool closed, bool withVertices)
        : points(std::move(pts)), vertices(points.size())
    {
        poly.m_count = static_cast<uint32_t>(points.size());
        poly.m_points = points.data();
        poly.m_flags = closed ? KtGePoly::kClosed : 0;
        if (withVertices) {
            // Flag and pointer go together: the pointer alone does not make hasVertexData() true,
            // as WidthAndFlags checks.
            poly.m_flags |= KtGePoly::kHasVertexData;
            poly.m_vertices = vertices.data();
        }
    }
};

// Counter-clockwise, without repeating the first point; closing is left to the kClosed flag.
std::vector<KtGePoint3d> Square(double size = 10.0)
{
    return {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
}

// An outer square 0..10 and a hole 4..6 (header on point 4).
PolyFixture SquareWithHole(bool closed)
{
    // The outer loop runs counter-clockwise and the hole clockwise.
    PolyFixture f({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {4, 4, 0}, {4, 6, 0}, {6, 6, 0}, {6, 4, 0}},
        closed, true);
    // Point 0 needs no header, since the first loop starts there anyway. Two loops therefore need
    // one flag.
    f.vertices[4].setFlag(KtGeVertex::kLoopHeader);
    // Returning by name builds f in place or moves it. A moved vector hands over its buffer, so
    // the addresses taken in the constructor still hold.
    return f;
}

TEST(KtGeVertex, ConstructorsAndTests)
{
    KtGeVertex w(2.5);
    EXPECT_EQ(w.startWidth, 2.5);
    EXPECT_EQ(w.endWidth, 2.5);
    EXPECT_EQ(w.bulge, 0.0);
    // The argument types choose the constructor: one double gives both widths, a double with an
    // unsigned gives bulge and flags, and a lone unsigned gives flags. Dropping the u suffix would
    // change or blur that choice.
    KtGeVertex b(0.5, 4u);
    EXPECT_EQ(b.getBulge(), 0.5);
    EXPECT_TRUE(b.isLoopHeader());
    EXPECT_FALSE(b.isHidden());
    EXPECT_TRUE(KtGeVertex(1u).isHidden());
    // The threshold is on the magnitude and includes its limit: 1e-6 counts as a bulge, 9e-7 does
    // not.
    EXPECT_TRUE(KtGeVertex(1e-6, 0u).hasBulge());
    EXPECT_TRUE(KtGeVertex(-1e-6, 0u).hasBulge());
    EXPECT_FALSE(KtGeVertex(9e-7, 0u).hasBulge());
    EXPECT_FALSE(KtGeVertex(-1e-7, 0u).hasBulge());
    KtGeVertex s;
    // set returns the vertex itself, or the chained setFlag would not show in s. setFlag replaces
    // the old flags: adding 4 to 5 by or would leave 5, but 4 is expected.
    s.set(1, 2, 0.25, 5).setFlag(4);
    EXPECT_EQ(s.flags, 4u);
    EXPECT_EQ(s.set(3.0).bulge, 0.0);
    EXPECT_EQ(s.endWidth, 3.0);
}

// No points still reports one loop, of length 0, so a loop count of 1 does not prove that there
// are points.
TEST(KtGePoly, DefaultIsEmptyWithNormalZ)
{
    KtGePoly p;
    EXPECT_EQ(p.m_count, 0u);
    EXPECT_EQ(p.m_points, nullptr);
    EXPECT_EQ(p.bulgeNormal().z, 1.0);
    EXPECT_FALSE(p.isValid());
    EXPECT_TRUE(p.isPlanar());
    EXPECT_EQ(p.isPointInOutEdge(KtGePoint2d(0, 0)), 0);
    HvIntArray counts;
    EXPECT_EQ(p.getLoopCounts(counts), 1);
    ASSERT_EQ(counts.GetSize(), 1);
    EXPECT_EQ(counts[0], 0);
}

// One call with its angle in radians; name is printed when the row fails.
struct SegsRow {
    const char* name;
    double angle;
    unsigned n;
    unsigned expected;
};

TEST(KtGePoly, CalcSegsInBulge)
{
    // For the full circle, 2pi / (3pi/4) * 36 = 96, and one more gives 97; the half circle gives
    // 48 + 1 = 49. With n 0 or angle 0 the sum is 1, which is raised to 2. The huge n would give
    // about 5.7e9, more than 32 bits hold, so the largest unsigned value is expected.
    const SegsRow rows[] = {
        {"full circle n 36", 2 * kPi, 36, 97},
        {"half circle n 36", kPi, 36, 49},
        {"three eighths turn n 1", 0.75 * kPi, 1, 2},
        {"three eighths turn n 4", 0.75 * kPi, 4, 5},
        {"negative angle counts its size", -kPi, 36, 49},
        {"n 0 gives two", kPi, 0, 2},
        {"zero angle gives two", 0.0, 36, 2},
        {"huge n is capped", 2 * kPi, 0x80000000u, 4294967295u},
        {"NaN gives two", std::nan(""), 36, 2},
    };
    for (const SegsRow& r : rows)
        EXPECT_EQ(KtGePoly::CalcSegsInBulge(KtGeAngle(r.angle), r.n), r.expected) << r.name;
    // A half circle from (1,0) to (-1,0) by bulge 1.
    KtGeCircArc2d arc(AcGePoint2d(1, 0), AcGePoint2d(-1, 0), 1.0);
    // A bulge is the tangent of a quarter of the sweep, so bulge 1 means 4 * atan(1) = pi, and the
    // arc overload must agree with the half circle row.
    EXPECT_EQ(KtGePoly::CalcSegsInBulge(arc, 36), 49u);
}

// A strip of k segments needs k + 1 points, so sp equals segs plus strips: 4 + 1 = 5 for the whole
// square.
TEST(KtGePoly, AnalyzeSquare)
{
    PolyFixture f(Square(), true, true);
    unsigned segs, sp, strips;
    bool arcs, hidden, width;
    f.poly.analyze(segs, sp, strips, arcs, hidden, width, 0, 0);
    EXPECT_EQ(segs, 4u);
    EXPECT_EQ(sp, 5u);
    EXPECT_EQ(strips, 1u);
    EXPECT_FALSE(hidden);
    EXPECT_FALSE(arcs);
    EXPECT_FALSE(width);

    // Hides the side from point 1 to point 2. The walk then gives the strips 0-1 and 2-3-0, with 2
    // + 3 = 5 points, so sp stays the same while segs drops.
    f.vertices[1].setFlag(KtGeVertex::kHidden);
    f.poly.analyze(segs, sp, strips, arcs, hidden, width, 0, 0);
    EXPECT_EQ(segs, 3u);
    EXPECT_EQ(sp, 5u);
    EXPECT_EQ(strips, 2u);
    EXPECT_TRUE(hidden);
    // Drawn hidden segments count like the others.
    f.poly.analyze(segs, sp, strips, arcs, hidden, width, KtGePoly::kAnalyzeHidden, 0);
    EXPECT_EQ(segs, 4u);
    EXPECT_EQ(strips, 1u);
    EXPECT_FALSE(hidden);

    // The flag is cleared first so that the hidden side does not split the strip in the counts
    // below.
    f.vertices[1].setFlag(0);
    f.vertices[0].setBulge(1.0);
    f.vertices[2].setWidth(0.5, 0.0);
    f.poly.analyze(segs, sp, strips, arcs, hidden, width, KtGePoly::kAnalyzeCutBulges, 36);
    EXPECT_TRUE(arcs);
    EXPECT_TRUE(width);
    // With n 36 the half circle takes the 49 of CalcSegsInBulge and one more, and the straight
    // sides add 3: 53 segments, 54 points.
    EXPECT_EQ(segs, 49u + 1 + 3);
    EXPECT_EQ(sp, 49u + 1 + 3 + 1);
    // Without cutting the arc is one segment.
    f.poly.analyze(segs, sp, strips, arcs, hidden, width, 0, 36);
    // The 36 has no effect without kAnalyzeCutBulges, yet arcs still reports that a bulge is
    // there.
    EXPECT_EQ(segs, 4u);
    EXPECT_TRUE(arcs);
}

TEST(KtGePoly, AnalyzeOpenAndLoopsAndNoVertices)
{
    PolyFixture open(Square(), false, true);
    unsigned segs, sp, strips;
    bool arcs, hidden, width;
    open.poly.analyze(segs, sp, strips, arcs, hidden, width, 0, 0);
    EXPECT_EQ(segs, 3u);
    EXPECT_EQ(sp, 4u);
    EXPECT_EQ(strips, 1u);

    PolyFixture holed = SquareWithHole(true);
    holed.poly.analyze(segs, sp, strips, arcs, hidden, width, 0, 0);
    // Each loop start closes one strip point and opens a strip.
    EXPECT_EQ(segs, 8u);
    EXPECT_EQ(strips, 2u);
    EXPECT_EQ(sp, 10u);

    PolyFixture plain(Square(), false, false);
    // Without vertex data the width comes from m_width.
    plain.poly.m_width = 0.25;
    plain.poly.analyze(segs, sp, strips, arcs, hidden, width, 0, 0);
    EXPECT_EQ(segs, 3u);
    EXPECT_EQ(strips, 1u);
    EXPECT_TRUE(width);
    plain.poly.m_flags |= KtGePoly::kClosed;
    plain.poly.analyze(segs, sp, strips, arcs, hidden, width, 0, 0);
    EXPECT_EQ(segs, 4u);
}

TEST(KtGePoly, NextAndLastVertexAlongLoops)
{
    PolyFixture closed = SquareWithHole(true);
    // The last point of a loop leads back to that loop's start, not to the next index: 3 to 0 and
    // 7 to 4. Indexes outside 0..7 give -1.
    const int next[][2] = {{3, 0}, {7, 4}, {5, 6}, {0, 1}, {-1, -1}, {9, -1}};
    for (const auto& r : next)
        EXPECT_EQ(closed.poly.findNextVertex(r[0]), r[1]) << "next of " << r[0];
    const int last[][2] = {{0, 3}, {4, 7}, {5, 4}, {1, 0}};
    for (const auto& r : last)
        EXPECT_EQ(closed.poly.findLastVertex(r[0]), r[1]) << "last of " << r[0];

    PolyFixture open = SquareWithHole(false);
    // In the open polyline the last loop has no closing step, but the earlier loop still closes
    // going forward. Going back from either loop start gives -1, so the two calls are not inverses
    // at point 0.
    EXPECT_EQ(open.poly.findNextVertex(7), -1);
    EXPECT_EQ(open.poly.findNextVertex(3), 0);
    EXPECT_EQ(open.poly.findLastVertex(0), -1);
    EXPECT_EQ(open.poly.findLastVertex(4), -1);

    // Segments are named by their start point. 3 and 0 meet at point 0, while 3 and 4 are
    // neighbours by index but lie in different loops. A segment is not adjacent to itself.
    EXPECT_TRUE(closed.poly.areSegmentsAdjacent(3, 0));
    EXPECT_TRUE(closed.poly.areSegmentsAdjacent(4, 7));
    EXPECT_FALSE(closed.poly.areSegmentsAdjacent(3, 4));
    EXPECT_FALSE(closed.poly.areSegmentsAdjacent(2, 2));

    PolyFixture plain(Square(), true, false);
    EXPECT_EQ(plain.poly.findNextVertex(3), 0);
    EXPECT_EQ(plain.poly.findLastVertex(0), 3);
    plain.poly.m_flags = 0;
    EXPECT_EQ(plain.poly.findNextVertex(3), -1);
    EXPECT_EQ(plain.poly.findLastVertex(0), -1);
}

TEST(KtGePoly, LoopsAndHoles)
{
    PolyFixture holed = SquareWithHole(true);
    EXPECT_EQ(holed.poly.numberHoles(), 1);
    // Starts counts with one element, 99, so that overwriting would show. The return value is the
    // number of loops, not the array size.
    HvIntArray counts(1, 99), starts;
    EXPECT_EQ(holed.poly.getLoopCounts(counts), 2);
    // Appends after what the array held.
    ASSERT_EQ(counts.GetSize(), 3);
    EXPECT_EQ(counts[0], 99);
    EXPECT_EQ(counts[1], 4);
    EXPECT_EQ(counts[2], 4);
    EXPECT_EQ(holed.poly.getLoops(starts), 2);
    ASSERT_EQ(starts.GetSize(), 2);
    EXPECT_EQ(starts[1], 4);

    // Three points: no loop structure even with a header.
    PolyFixture tri({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true, true);
    tri.vertices[1].setFlag(KtGeVertex::kLoopHeader);
    HvIntArray c3;
    EXPECT_EQ(tri.poly.getLoopCounts(c3), 1);
    ASSERT_EQ(c3.GetSize(), 1);
    EXPECT_EQ(c3[0], 3);

    // A header on every point: every point a loop of one.
    PolyFixture every(Square(), true, true);
    for (auto& v : every.vertices)
        v.setFlag(KtGeVertex::kLoopHeader);
    HvIntArray ce;
    // The header on point 0 must not add an empty loop before it, which would give 5.
    EXPECT_EQ(every.poly.getLoopCounts(ce), 4);
    for (int i = 0; i < ce.GetSize(); ++i)
        EXPECT_EQ(ce[i], 1);
}

TEST(KtGePoly, PlaneAndPlanarity)
{
    // A repeated first point and then three points in line: the plane has to come from the first
    // points that span one, here with the help of (1,1,1).
    PolyFixture skew({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 1}}, false, false);
    const AcGePlane pl = skew.poly.plane();
    for (const auto& p : skew.points)
        EXPECT_TRUE(pl.isOn(p)) << p.x << "," << p.y << "," << p.z;
    // The plane containing (1,0,0) and (1,1,1) through the origin: normal ±(0,-1,1)/√2.
    EXPECT_NEAR(std::fabs(pl.normal().y), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(pl.normal().x, 0.0, 1e-12);
    EXPECT_TRUE(skew.poly.isPlanar());

    // Two points leave the plane open. For a sloping line the vertical plane is expected, so
    // (0,0,7), straight above the start, lies on it too.
    PolyFixture steep({{0, 0, 0}, {1, 0, 5}}, false, false);
    const AcGePlane vertical = steep.poly.plane();
    EXPECT_TRUE(vertical.isOn(steep.points[1]));
    EXPECT_NEAR(vertical.normal().z, 0.0, 1e-12);
    EXPECT_TRUE(vertical.isOn(KtGePoint3d(0, 0, 7)));
    PolyFixture plumb({{2, 3, 0}, {2, 3, 4}, {2, 3, 9}}, false, false);
    const AcGePlane wall = plumb.poly.plane();
    EXPECT_NEAR(wall.normal().z, 0.0, 1e-12);
    EXPECT_TRUE(wall.isOn(plumb.points[2]));

    // A level line gets the horizontal plane instead, with its normal pointing up.
    PolyFixture flatLine({{0, 0, 2}, {1, 0, 2}, {3, 0, 2}}, false, false);
    EXPECT_NEAR(flatLine.poly.normal().z, 1.0, 1e-12);

    PolyFixture one({{1, 2, 3}}, false, false);
    EXPECT_NEAR(one.poly.normal().z, 1.0, 1e-12);
    EXPECT_TRUE(one.poly.plane().isOn(one.points[0]));

    // The fourth point lies 2 above the plane z = 1 of the others. The raised square shows that
    // planar does not mean z = 0.
    PolyFixture bent({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 3}}, true, false);
    EXPECT_FALSE(bent.poly.isPlanar());
    PolyFixture raised({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, true, false);
    EXPECT_TRUE(raised.poly.isPlanar());
}

TEST(KtGePoly, Validity)
{
    PolyFixture line({{0, 0, 0}, {1, 0, 0}}, false, false);
    EXPECT_TRUE(line.poly.isValid());
    // The same two points that make a valid line are too few once a curve flag is set; three are
    // enough for a spline.
    line.poly.m_flags = KtGePoly::kSpline;
    EXPECT_FALSE(line.poly.isValid());
    line.poly.m_flags = KtGePoly::kFittedCurve;
    EXPECT_FALSE(line.poly.isValid());
    PolyFixture same({{1, 1, 0}, {1, 1, 0}}, false, false);
    EXPECT_FALSE(same.poly.isValid());
    PolyFixture single({{1, 1, 0}}, false, false);
    EXPECT_FALSE(single.poly.isValid());
    PolyFixture spline3({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, false, false);
    spline3.poly.m_flags = KtGePoly::kSpline;
    EXPECT_TRUE(spline3.poly.isValid());
}

TEST(KtGePoly, WidthAndFlags)
{
    PolyFixture f(Square(), false, true);
    // Starts at -1 so that a written 0 can be told from no write at all.
    double w = -1;
    EXPECT_TRUE(f.poly.isConstWidth(&w));
    EXPECT_EQ(w, 0.0);
    f.poly.setWidth(0.5);
    EXPECT_EQ(f.poly.m_width, 0.5);
    EXPECT_TRUE(f.poly.isConstWidth(&w));
    EXPECT_EQ(w, 0.5);
    // The last vertex of an open polyline starts no segment.
    f.vertices[3].setWidth(2.0);
    EXPECT_TRUE(f.poly.isConstWidth(&w));
    f.poly.m_flags |= KtGePoly::kClosed;
    EXPECT_FALSE(f.poly.isConstWidth(&w));
    // The start width matches the other vertices, but the segment tapers from 0.5 to 0.75, so the
    // width is not constant. A null result pointer is accepted.
    f.vertices[3].setWidth(0.5, 0.75);
    EXPECT_FALSE(f.poly.isConstWidth(nullptr));

    PolyFixture none(Square(), true, false);
    w = 7;
    EXPECT_TRUE(none.poly.isConstWidth(&w));
    EXPECT_EQ(w, 0.0);
    // Vertex data counts only with its flag.
    none.poly.m_vertices = none.vertices.data();
    EXPECT_FALSE(none.poly.hasVertexData());

    KtGePoly p;
    p.m_flags = KtGePoly::kCircumscribed | KtGePoly::kSegmentHighlight;
    EXPECT_TRUE(p.isRegular());
    EXPECT_TRUE(p.isCircumscribed());
    EXPECT_FALSE(p.isInscribed());
    EXPECT_TRUE(p.useSegmentHighlight());
    KtGePoly copy = p;
    EXPECT_EQ(copy.m_flags, p.m_flags);
}

// Expected answers: 0 outside, 1 inside, 2 on an edge or corner.
struct InOutRow {
    const char* name;
    double x, y;
    int expected;
};

TEST(KtGePoly, PointInOutEdgeWithHole)
{
    PolyFixture holed = SquareWithHole(true);
    // A point in the hole is inside both loops and must come out as outside. At y = 10 a
    // horizontal line runs along the top edge and through two corners, where a count of crossings
    // easily goes wrong.
    const InOutRow rows[] = {
        {"in the ring", 2, 2, 1},
        {"in the hole", 5, 5, 0},
        {"on the hole's edge", 4, 5, 2},
        {"on the outer corner", 10, 10, 2},
        {"on a horizontal edge", 3, 0, 2},
        {"far outside", 20, 5, 0},
        {"left of the square at a vertex height", -1, 10, 0},
        {"not a number", std::nan(""), 5, 0},
    };
    for (const InOutRow& r : rows)
        EXPECT_EQ(holed.poly.isPointInOutEdge(KtGePoint2d(r.x, r.y)), r.expected) << r.name;
}

TEST(KtGePoly, Containers)
{
    KtGePoly a, b;
    KtGePolyList list;
    // An empty list answers null.
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_TRUE(list.IsEmpty());
    // The list holds pointers, so the checks compare addresses. AddHead puts b before a, and
    // removing the head leaves a as the tail.
    list.AddTail(&a);
    list.AddHead(&b);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead(), &b);
    EXPECT_EQ(list.RemoveHead(), &b);
    EXPECT_EQ(list.GetTail(), &a);
    KtGePolyArray arr;
    arr.Add(&a);
    EXPECT_EQ(arr[0], &a);
    KtGeVertexArray verts;
    verts.Add(KtGeVertex(0.5, 4u));
    EXPECT_TRUE(verts[0].isLoopHeader());
}

} // namespace
