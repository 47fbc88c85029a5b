#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/poly/KtGePolygon.h"
#include "geometry/poly/tests/KtGePolyTestShapes.h"

namespace {

constexpr double kPi = 3.141592653589793;

KtGePolygon UnitSquare() { return FromPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}); }

// The unit square with a clockwise hole of side 0.5 at (0.25, 0.25).
KtGePolygon SquareWithHole()
{
    KtGePolygon p = UnitSquare();
    KtGePolygon hole = FromPoints({{0.25, 0.25, 0}, {0.25, 0.75, 0}, {0.75, 0.75, 0}, {0.75, 0.25, 0}});
    EXPECT_EQ(p.AddHole(hole), 1);
    return p;
}

TEST(KtGePolygon, LoopsFollowTheHeaders)
{
    KtGePolygon tri = FromPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    tri.SetVertex(1, KtGeVertex(0.0, KtGeVertex::kLoopHeader));
    EXPECT_EQ(tri.NumberHoles(), 0);
    CUIntArray c3;
    EXPECT_EQ(tri.GetLoopCounts(c3), 1);
    EXPECT_EQ(c3[0], 3u);

    std::vector<KtGePoint3d> eight;
    for (int i = 0; i < 8; ++i)
        eight.emplace_back(i, i % 2, 0);
    KtGePolygon p = FromPoints(eight);
    p.SetVertex(1, KtGeVertex(0.0, KtGeVertex::kLoopHeader));
    p.SetVertex(4, KtGeVertex(0.0, KtGeVertex::kLoopHeader));
    EXPECT_EQ(p.NumberPointsPrimary(), 4u);

    KtGePolygon holed = SquareWithHole();
    CUIntArray counts;
    for (int i = 0; i < 5; ++i)
        counts.Add(77);
    EXPECT_EQ(holed.GetLoopCounts(counts), 2);
    ASSERT_EQ(counts.GetSize(), 5);
    EXPECT_EQ(counts[0], 4u);
    EXPECT_EQ(counts[1], 4u);
    EXPECT_EQ(counts[2], 77u);
    EXPECT_EQ(counts[4], 77u);
    EXPECT_EQ(holed.NumberHoles(), 1);
}

struct MeasureRow {
    const char* name;
    KtGePolygon (*make)();
    double area2d, area, perimeter;
};

TEST(KtGePolygon, Measures)
{
    const MeasureRow rows[] = {
        {"unit square", [] { return UnitSquare(); }, 1.0, 1.0, 4.0},
        {"clockwise square", [] { return FromPoints({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}); }, 1.0, 1.0, 4.0},
        {"square with hole", [] { return SquareWithHole(); }, 0.75, 0.75, 6.0},
        // A bulge of 1 on the bottom edge: a half circle of radius 0.5 outside.
        {"bulged in", [] {
             KtGePolygon p = UnitSquare();
             p.SetBulgeAt(0, -1.0);
             return p;
         }, 1.0 - kPi / 8, 1.0, 3.0 + kPi / 2},
        {"bulged out", [] {
             KtGePolygon p = UnitSquare();
             p.SetBulgeAt(0, 1.0);
             return p;
         }, 1.0 + kPi / 8, 1.0, 3.0 + kPi / 2},
        {"tilted square in the plane x = z", [] {
             return FromPoints({{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}});
         }, 1.0, std::sqrt(2.0), 2 + 2 * std::sqrt(2.0)},
        {"empty", [] { return KtGePolygon(); }, 0.0, 0.0, 0.0},
        // Two points and two bulges of 1 (or -1): a whole circle of radius
        // 1 either way round, though its chords enclose nothing.
        {"circle of two bulges", [] {
             KtGePolygon p = FromPoints({{-1, 0, 0}, {1, 0, 0}});
             p.SetBulgeAt(0, 1.0);
             p.SetBulgeAt(1, 1.0);
             return p;
         }, kPi, 0.0, 2 * kPi},
        {"clockwise circle of two bulges", [] {
             KtGePolygon p = FromPoints({{-1, 0, 0}, {1, 0, 0}});
             p.SetBulgeAt(0, -1.0);
             p.SetBulgeAt(1, -1.0);
             return p;
         }, kPi, 0.0, 2 * kPi},
    };
    for (const MeasureRow& r : rows) {
        const KtGePolygon p = r.make();
        EXPECT_NEAR(p.Area2D(), r.area2d, 1e-12) << r.name;
        EXPECT_NEAR(p.Area(), r.area, 1e-12) << r.name;
        EXPECT_NEAR(p.Perimeter(), r.perimeter, 1e-12) << r.name;
    }
}

TEST(KtGePolygon, BulgeSignFollowsTheLoopDirection)
{
    // A positive bulge is a counter-clockwise arc: on the counter-clockwise
    // outer loop it lies right of the chord, outside; on the clockwise hole
    // it lies right of the chord too, which is inside the hole's chords, so
    // both add material.
    KtGePolygon out = UnitSquare();
    out.SetBulgeAt(0, 1.0);
    EXPECT_NEAR(out.Area2D(), 1 + kPi / 8, 1e-12);
    // The point test works on the chords.
    EXPECT_EQ(out.IsPointInOutEdge(AcGePoint2d(0.5, -0.4)), KtGePolygon::kOutside);
    KtGePolygon hole = SquareWithHole();
    hole.SetBulgeAt(4, 1.0);
    const double r = 0.25;
    EXPECT_NEAR(hole.Area2D(), 0.75 + kPi * r * r / 2, 1e-12);
    hole.SetBulgeAt(4, -1.0);
    EXPECT_NEAR(hole.Area2D(), 0.75 - kPi * r * r / 2, 1e-12);
}

// Loops whose arcs sweep more than half a circle: the chords alone run the
// other way round, and the area still comes out as the disc's share.
struct ArcLoopRow {
    const char* name;
    std::vector<KtGePoint3d> points;
    std::vector<double> bulges; // per vertex
    double area;
};

KtGePolygon WithBulges(const std::vector<KtGePoint3d>& pts, const std::vector<double>& bulges)
{
    KtGePolygon p = FromPoints(pts);
    for (unsigned i = 0; i < bulges.size(); ++i)
        if (bulges[i] != 0.0)
            p.SetBulgeAt(i, bulges[i]);
    return p;
}

TEST(KtGePolygon, ArcsOfMoreThanHalfACircleKeepTheirArea)
{
    const double b270 = std::tan(3 * kPi / 2 / 4), b90 = std::tan(kPi / 2 / 4), b45 = std::tan(kPi / 4 / 4);
    const double h = std::sqrt(0.5);
    const ArcLoopRow rows[] = {
        // Centre, (1, 0), then 270 degrees counter-clockwise to (0, -1).
        {"three-quarter disc", {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}}, {0, b270, 0}, 3 * kPi / 4},
        {"three-quarter disc listed clockwise", {{0, 0, 0}, {0, -1, 0}, {1, 0, 0}}, {0, -b270, 0}, 3 * kPi / 4},
        // A whole circle of radius 2 as arcs of 270, 45 and 45 degrees: the
        // chord triangle runs clockwise.
        {"circle of three arcs", {{2, 0, 0}, {0, -2, 0}, {2 * h, -2 * h, 0}}, {b270, b45, b45}, 4 * kPi},
        {"circle of two arcs", {{1, 0, 0}, {0, -1, 0}}, {b270, b90}, kPi},
        // The unit disc less its sector from 45 to 180 degrees: along the
        // radii (-1, 0), centre, (h, h), then back clockwise the long way,
        // 225 degrees; the chords run counter-clockwise.
        {"disc less a sector, clockwise arc", {{-1, 0, 0}, {0, 0, 0}, {h, h, 0}}, {0, 0, -std::tan(5 * kPi / 16)},
            5 * kPi / 8},
    };
    for (const ArcLoopRow& r : rows) {
        const KtGePolygon p = WithBulges(r.points, r.bulges);
        EXPECT_NEAR(p.Area2D(), r.area, 1e-12) << r.name;
    }
}

TEST(KtGePolygon, AHoleWithLongArcsCutsItsArea)
{
    // A square of side 4 about the origin, less a three-quarter disc of
    // radius 1, given either way round.
    const double b270 = std::tan(3 * kPi / 2 / 4);
    for (bool clockwise : {false, true}) {
        KtGePolygon p = FromPoints({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
        const KtGePolygon hole = clockwise ? WithBulges({{0, 0, 0}, {0, -1, 0}, {1, 0, 0}}, {0, -b270, 0})
                                           : WithBulges({{0, 0, 0}, {1, 0, 0}, {0, -1, 0}}, {0, b270, 0});
        ASSERT_EQ(p.AddHole(hole), 1);
        EXPECT_NEAR(p.Area2D(), 16 - 3 * kPi / 4, 1e-12) << clockwise;
    }
}

TEST(KtGePolygon, NormalPlaneAndOrientation)
{
    KtGePolygon sq = UnitSquare();
    EXPECT_NEAR(sq.Normal().z, 1.0, 1e-15);
    double e[4];
    ASSERT_EQ(sq.PlaneEquation(e), 1);
    EXPECT_EQ(e[3], 0.0);
    EXPECT_EQ(sq.IsPlanar(-1), 1);
    EXPECT_EQ(sq.OrderDirection(), 0);

    KtGePolygon cw = FromPoints({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    EXPECT_NEAR(cw.Normal().z, -1.0, 1e-15);
    EXPECT_EQ(cw.OrderDirection(), 1);
    EXPECT_NEAR(cw.Normal().z, 1.0, 1e-15);
    EXPECT_EQ(cw.Point(1)->x, 1.0);

    KtGePolygon bent = FromPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}});
    EXPECT_EQ(bent.IsPlanar(1e-3), 0);
    KtGePolygon line = FromPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(line.PlaneEquation(e), 0);
    EXPECT_EQ(line.IsPlanar(1), 0);
    // A degenerate polygon falls back to its bulge normal, then +Z.
    EXPECT_NEAR(line.Normal().z, 1.0, 1e-15);
    line.SetBulgeNormal(AcGeVector3d(0, 1, 0));
    EXPECT_NEAR(line.Normal().y, 1.0, 1e-15);

    KtGePolygon holed = SquareWithHole();
    // The hole given counter-clockwise is turned clockwise.
    KtGePolygon wrong = UnitSquare();
    wrong.AddHole(FromPoints({{0.25, 0.25, 0}, {0.75, 0.25, 0}, {0.75, 0.75, 0}, {0.25, 0.75, 0}}));
    EXPECT_EQ(wrong.OrderDirection(), 1);
    EXPECT_EQ(*wrong.Point(0), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(*wrong.Point(4), KtGePoint3d(0.25, 0.75, 0));
    EXPECT_EQ(*wrong.Point(5), KtGePoint3d(0.75, 0.75, 0));
    EXPECT_NEAR(wrong.Area2D(), holed.Area2D(), 1e-15);
    EXPECT_EQ(wrong.OrderDirection(), 0);
}

TEST(KtGePolygon, Convexity)
{
    EXPECT_EQ(UnitSquare().IsConvex(), 1);
    EXPECT_EQ(FromPoints({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}).IsConvex(), 1);
    EXPECT_EQ(FromPoints({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}).IsConvex(), 0);
    EXPECT_EQ(SquareWithHole().IsConvex(), 0);
    // A square in a vertical plane is still convex.
    EXPECT_EQ(FromPoints({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}).IsConvex(), 1);
    // An outward arc keeps it convex, an inward one does not.
    KtGePolygon out = UnitSquare();
    out.SetBulgeAt(1, 0.4);
    EXPECT_EQ(out.IsConvex(), 1);
    KtGePolygon in = UnitSquare();
    in.SetBulgeAt(1, -0.4);
    EXPECT_EQ(in.IsConvex(), 0);
}

struct PointRow {
    const char* name;
    double x, y;
    int expected;
};

TEST(KtGePolygon, PointInOutEdge)
{
    const KtGePolygon holed = SquareWithHole();
    const PointRow rows[] = {
        {"in the ring", 0.1, 0.5, 1},
        {"in the hole", 0.5, 0.5, 0},
        {"on the hole's edge", 0.25, 0.5, 2},
        {"on an outer vertex", 1, 1, 2},
        {"on a horizontal edge", 0.6, 0, 2},
        {"on a vertical edge", 1, 0.6, 2},
        {"just beyond the extent", 1 + 2e-6, 0.5, 0},
        {"NaN", std::nan(""), 0.5, 0},
        {"huge", 1e300, 0.5, 0},
    };
    for (const PointRow& r : rows)
        EXPECT_EQ(holed.IsPointInOutEdge(AcGePoint2d(r.x, r.y)), r.expected) << r.name;

    // Rays through vertices of a diamond.
    const KtGePolygon diamond = FromPoints({{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}});
    const PointRow rays[] = {
        {"left of the left vertex's height inside", 0.5, 1, 1},
        {"left of the diamond", -0.5, 1, 0},
        {"through top and bottom vertex", 1, 1.5, 1},
        {"above the top vertex", 1, 2.5, 0},
        {"at the height of the right vertex, right of it", 2.5, 1, 0},
    };
    for (const PointRow& r : rays)
        EXPECT_EQ(diamond.IsPointInOutEdge(AcGePoint2d(r.x, r.y)), r.expected) << r.name;
    EXPECT_EQ(KtGePolygon().IsPointInOutEdge(AcGePoint2d(0, 0)), 0);
}

TEST(KtGePolygon, Containment)
{
    const KtGePolygon holed = SquareWithHole();
    EXPECT_EQ(holed.IsInsidePolygon(AcGeLineSeg3d(AcGePoint3d(0.1, 0.1, 0), AcGePoint3d(0.9, 0.1, 0))), 1);
    // Across the hole: the mid point lies in it.
    EXPECT_EQ(holed.IsInsidePolygon(AcGeLineSeg3d(AcGePoint3d(0.1, 0.5, 0), AcGePoint3d(0.9, 0.5, 0))), 0);
    // A U-shape whose mouth the segment crosses: the ends and mid point
    // are inside but an edge is crossed.
    const KtGePolygon u = FromPoints({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0},
        {0, 3, 0}});
    EXPECT_EQ(u.IsInsidePolygon(AcGeLineSeg3d(AcGePoint3d(0.5, 2, 0), AcGePoint3d(2.5, 2, 0))), 0);

    KtGePolygon small = FromPoints({{0.05, 0.05, 0}, {0.2, 0.05, 0}, {0.2, 0.2, 0}, {0.05, 0.2, 0}});
    EXPECT_EQ(holed.IsInsidePolygon(small), 1);
    KtGePolygon around = FromPoints({{0.1, 0.1, 0}, {0.9, 0.1, 0}, {0.9, 0.9, 0}, {0.1, 0.9, 0}});
    EXPECT_EQ(holed.IsInsidePolygon(around), 0);
    EXPECT_EQ(UnitSquare().IsInsidePolygon(around), 1);
}

TEST(KtGePolygon, Centroids)
{
    KtGePoint3d c;
    const KtGePoint3d two[] = {{1, 1, 5}, {2, 2, 5}};
    EXPECT_EQ(KtGePolygon::CentroidXYSimple(2, two, c), 0.0);
    EXPECT_EQ(c, KtGePoint3d(0, 0, 5));

    const KtGePoint3d c1 = UnitSquare().CentroidXY();
    EXPECT_NEAR(c1.x, 0.5, 1e-12);
    EXPECT_NEAR(c1.y, 0.5, 1e-12);
    // An L of two unit squares side by side plus one on top of the left one:
    // centroid ((0.5 + 1.5 + 0.5)/3, (0.5 + 0.5 + 1.5)/3).
    const KtGePoint3d l =
        FromPoints({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}).CentroidXY();
    EXPECT_NEAR(l.x, 2.5 / 3, 1e-12);
    EXPECT_NEAR(l.y, 2.5 / 3, 1e-12);
    // An off-centre hole moves the centroid away from it: 1·(0.5,0.5) −
    // 0.25·(0.75,0.75) over 0.75.
    KtGePolygon h = UnitSquare();
    h.AddHole(FromPoints({{0.5, 0.5, 0}, {0.5, 1, 0}, {1, 1, 0}, {1, 0.5, 0}}));
    const KtGePoint3d hc = h.CentroidXY();
    EXPECT_NEAR(hc.x, (0.5 - 0.25 * 0.75) / 0.75, 1e-12);
    EXPECT_NEAR(hc.y, (0.5 - 0.25 * 0.75) / 0.75, 1e-12);

    // A half disc of radius 1: two points with one bulge; the centroid is
    // 4/(3π) from the centre.
    KtGePolygon disc = FromPoints({{1, 0, 0}, {-1, 0, 0}});
    disc.SetBulgeAt(0, 1.0);
    disc.SetBulgeNormal(AcGeVector3d(0, 0, 1));
    const KtGePoint3d dc = disc.CentroidXY();
    EXPECT_NEAR(dc.x, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(dc.y), 4 / (3 * kPi), 1e-9);
    // Segment area of a half circle of radius 1 by the arc's own area.
    KtGePoint3d sc;
    EXPECT_NEAR(std::fabs(KtGePolygon::BulgeCentroidXY(1.0, KtGePoint3d(1, 0, 0), KtGePoint3d(-1, 0, 0), sc)),
        kPi / 2, 1e-9);
    EXPECT_NEAR(std::hypot(sc.x, sc.y), 4 / (3 * kPi), 1e-9);

    // Centroid in 3D: the square lifted to z = 2 and stood upright.
    KtGePolygon up = FromPoints({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}});
    up.SetBulgeNormal(up.Normal());
    const KtGePoint3d uc = up.Centroid();
    EXPECT_NEAR(uc.x, 1.0, 1e-12);
    EXPECT_NEAR(uc.y, 0.0, 1e-12);
    EXPECT_NEAR(uc.z, 1.0, 1e-12);
}

TEST(KtGePolygon, PlaneMatrix)
{
    AcGeMatrix3d m;
    for (const AcGeVector3d& n : {AcGeVector3d(0, 0, 1), AcGeVector3d(0, 0, -1)}) {
        EXPECT_EQ(KtGePolygon::Make3dTo2dMatrix(n, m), 1);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(m.entry[r][c], r == c ? 1.0 : 0.0);
    }
    KtGePolygon::Make3dTo2dMatrix(AcGeVector3d(1, 0, 0), m);
    const double x[3][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m.entry[r][c], x[r][c]);
    // Any normal maps onto +Z, also one that is not of unit length.
    for (const AcGeVector3d& n : {AcGeVector3d(1, 2, 3), AcGeVector3d(0, 5, 5), AcGeVector3d(-3, 0, 0.5)}) {
        KtGePolygon::Make3dTo2dMatrix(n, m);
        const AcGeVector3d t = m * n.normal();
        EXPECT_NEAR(t.z, 1.0, 1e-12);
        EXPECT_NEAR(t.x, 0.0, 1e-12);
        EXPECT_NEAR(t.y, 0.0, 1e-12);
    }
}

TEST(KtGePolygon, EditingAndRefusals)
{
    KtGePolygon p = UnitSquare();
    EXPECT_EQ(p.Vertex(0), nullptr);
    EXPECT_EQ(p.AddHole(KtGePolygon()), 0);
    EXPECT_EQ(p.Concat(KtGePolygon()), 0);
    EXPECT_EQ(p.NumberPoints(), 4u);
    p.SetWidthsAt(2, 0.5, 0.25);
    ASSERT_NE(p.Vertex(2), nullptr);
    EXPECT_EQ(p.Vertex(0)->startWidth, 0.0);
    EXPECT_EQ(p.Vertex(2)->endWidth, 0.25);
    EXPECT_EQ(p.Vertex(4), nullptr);
    p.SetThickness(1.5);
    EXPECT_EQ(p.Vertex(3)->startWidth, 1.5);
    EXPECT_EQ(p.Extent().Max().x, 1.0);
    p += AcGeVector3d(1, 0, 0);
    EXPECT_EQ(p.Extent().Max().x, 2.0);
    p.SetPoint(0, KtGePoint3d(-1, 0, 0));
    EXPECT_EQ(p.Extent().Min().x, -1.0);
    // Points reset the vertex data.
    p.SetPoints(3, p.Points());
    EXPECT_EQ(p.HasVertexData(), 1);
    const KtGePoint3d tri[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    p.SetPoints(3, tri);
    EXPECT_EQ(p.HasVertexData(), 0);
    // Own vertices passed back with new points are kept.
    p.SetBulgeAt(1, 0.5);
    const KtGePoint3d tri2[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    p.SetPointsVertices(3, tri2, p.Vertices());
    EXPECT_EQ(p.Vertex(1)->bulge, 0.5);
    EXPECT_EQ(p.Point(1)->x, 2.0);
    // Reverse keeps the vertex array where it is.
    KtGePolygon h = SquareWithHole();
    h.Reverse();
    EXPECT_EQ(*h.Point(0), KtGePoint3d(0, 1, 0));
    EXPECT_TRUE(h.Vertex(4)->isLoopHeader());
    EXPECT_EQ(*h.Point(4), KtGePoint3d(0.75, 0.25, 0));
    // Copies are deep.
    KtGePolygon copy = h;
    copy.SetPoint(0, KtGePoint3d(9, 9, 9));
    EXPECT_EQ(*h.Point(0), KtGePoint3d(0, 1, 0));

    KtGePoint2dArray two;
    two.Add(KtGePoint2d(0, 0));
    EXPECT_THROW(KtGePolygon(two, 2), std::invalid_argument);

    KtGePolygonList list;
    list.AddTail(new KtGePolygon(UnitSquare()));
    list.AddTail(new KtGePolygon());
    EXPECT_EQ(list.GetCount(), 2);
    list.Purge();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(KtGePolygonList, AnEmptyListHasNoHeadOrTail)
{
    KtGePolygonList list;
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_TRUE(list.IsEmpty());
    KtGePolygon* p = new KtGePolygon(UnitSquare());
    list.AddTail(p);
    EXPECT_EQ(list.GetHead(), p);
    EXPECT_EQ(list.GetTail(), p);
    EXPECT_EQ(list.RemoveHead(), p);
    EXPECT_EQ(list.RemoveHead(), nullptr);
    delete p;
}

TEST(KtGePolygon, FromPolylineAndTransforms)
{
    std::vector<KtGePoint3d> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<KtGeVertex> verts(4);
    verts[0].setBulge(0.5);
    KtGePoly poly;
    poly.m_count = 4;
    poly.m_points = pts.data();
    poly.m_vertices = verts.data();
    poly.m_flags = KtGePoly::kHasVertexData;
    poly.setBulgeNormal(AcGeVector3d(0, 0, -1));
    KtGePolygon p(poly);
    EXPECT_EQ(p.HasVertexData(), 1);
    EXPECT_EQ(p.Vertex(0)->bulge, 0.5);
    EXPECT_EQ(p.BulgeNormal().z, -1.0);
    poly.m_flags = 0;
    EXPECT_EQ(KtGePolygon(poly).HasVertexData(), 0);

    AcGeMatrix3d m;
    m.entry[0][0] = 2.0;
    const KtGePolygon doubled = p * m;
    EXPECT_NEAR((UnitSquare() * m).Area2D(), 2.0, 1e-12);
    EXPECT_EQ(doubled.Point(1)->x, 2.0);
    EXPECT_EQ(doubled.BulgeNormal().z, -1.0);
    AcGeMatrix3d zero;
    for (auto& row : zero.entry)
        for (double& v : row)
            v = 0.0;
    KtGePolygon flat = p;
    flat *= zero;
    // A collapsed normal is kept as it was.
    EXPECT_EQ(flat.BulgeNormal().z, -1.0);
}

} // namespace
