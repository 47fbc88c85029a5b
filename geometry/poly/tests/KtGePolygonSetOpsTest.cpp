#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/ge/AcGePlane.h"
#include "geometry/poly/KtGePolygon.h"

namespace {

KtGePolygon Rect(double x0, double y0, double x1, double y1, double z = 0)
{
    return KtGePolygon(KtGePoint3d(x0, y0, z), KtGePoint3d(x1, y0, z), KtGePoint3d(x1, y1, z), KtGePoint3d(x0, y1, z));
}

double Sum(const KtGePolygonList& l)
{
    double a = 0;
    for (const KtGePolygon* p : l)
        a += p->Area2D();
    return a;
}

TEST(SetOps2d, IntersectionAndDifferenceAreWhatTheySay)
{
    KtGePolygon a = Rect(0, 0, 2, 2), b = Rect(1, 1, 3, 3);
    KtGePolygonList in, dif;
    EXPECT_EQ(a.Intersection2d(b, in, 0), 1);
    EXPECT_EQ(a.Difference2d(b, dif, 0), 1);
    EXPECT_NEAR(Sum(in), 1.0, 1e-12);
    EXPECT_NEAR(Sum(dif), 3.0, 1e-12);
    // The difference is the part of other outside this polygon: it lies in b.
    for (const KtGePolygon* p : dif)
        for (unsigned i = 0; i < p->NumberPoints(); ++i) {
            EXPECT_GE(p->Point(i)->x, 1.0);
            EXPECT_GE(p->Point(i)->y, 1.0);
        }
    in.Purge();
    dif.Purge();
    KtGePolygonList i2, d2;
    EXPECT_EQ(a.IntAndDif2d(b, i2, d2, 0), 1);
    EXPECT_NEAR(Sum(i2), 1.0, 1e-12);
    EXPECT_NEAR(Sum(d2), 3.0, 1e-12);
    i2.Purge();
    d2.Purge();
}

TEST(SetOps2d, UnionIsOnePolygonOrNothing)
{
    KtGePolygon a = Rect(0, 0, 2, 2), b = Rect(1, 1, 3, 3), far = Rect(5, 5, 6, 6);
    KtGePolygon r = Rect(9, 9, 10, 10);
    ASSERT_EQ(a.Union2d(b, r, 0), 1);
    EXPECT_NEAR(r.Area2D(), 7.0, 1e-12);
    KtGePolygon untouched = Rect(9, 9, 10, 10);
    EXPECT_EQ(a.Union2d(far, untouched, 0), 0);
    EXPECT_EQ(untouched.Point(0)->x, 9.0);
}

TEST(SetOps3d, UnionInATiltedPlane)
{
    const AcGeMatrix3d tilt = AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0).normal());
    KtGePolygon a = Rect(0, 0, 2, 2) * tilt, b = Rect(1, 1, 3, 3) * tilt;
    KtGePolygon r;
    ASSERT_EQ(a.Union3d(b, r, 0), 1);
    EXPECT_NEAR(r.Area(), 7.0, 1e-9);
    double abcd[4];
    ASSERT_EQ(a.PlaneEquation(abcd), 1);
    for (unsigned i = 0; i < r.NumberPoints(); ++i) {
        const KtGePoint3d& p = *r.Point(i);
        EXPECT_NEAR(abcd[0] * p.x + abcd[1] * p.y + abcd[2] * p.z + abcd[3], 0.0, 1e-9);
    }
    // Parallel but apart: 0.
    KtGePolygon c = Rect(0, 0, 2, 2, 1) * tilt, d = Rect(1, 1, 3, 3) * tilt;
    EXPECT_EQ(c.Union3d(d, r, 0), 0);
}

TEST(SetOps3d, AlongADirectionTheResultsLieOnTheOthersPlane)
{
    // other is tilted; this is flat; projecting along Z.
    KtGePolygon a = Rect(0, 0, 2, 2);
    KtGePolygon b(KtGePoint3d(1, 1, 1), KtGePoint3d(3, 1, 2), KtGePoint3d(3, 3, 2), KtGePoint3d(1, 3, 1));
    for (AcGeVector3d v : {AcGeVector3d(0, 0, 1), AcGeVector3d(0.2, 0.1, 1)}) {
        KtGePolygonList in, dif, in2, dif2;
        KtGePolygon a1 = a, b1 = b;
        ASSERT_EQ(a1.Intersection3d(v, b1, in, 0), 1);
        ASSERT_EQ(a1.Difference3d(v, b1, dif, 0), 1);
        ASSERT_EQ(a1.IntAndDif3d(v, b1, in2, dif2, 0), 1);
        double abcd[4];
        ASSERT_EQ(b.PlaneEquation(abcd), 1);
        for (KtGePolygonList* l : {&in, &dif, &in2, &dif2})
            for (const KtGePolygon* p : *l)
                for (unsigned i = 0; i < p->NumberPoints(); ++i) {
                    const KtGePoint3d& q = *p->Point(i);
                    EXPECT_NEAR(abcd[0] * q.x + abcd[1] * q.y + abcd[2] * q.z + abcd[3], 0.0, 1e-9);
                }
        // Projected along Z the overlap is the unit square; in 3D it is the
        // tilted piece of b above it, of area sqrt(1.25).
        if (v.x == 0) {
            EXPECT_NEAR(Sum(in), 1.0, 1e-9);
            EXPECT_NEAR(Sum(dif), 3.0, 1e-9);
            EXPECT_NEAR(in.GetHead()->Area(), std::sqrt(1.25), 1e-9);
        }
        EXPECT_NEAR(Sum(in2), Sum(in), 1e-9);
        for (KtGePolygonList* l : {&in, &dif, &in2, &dif2})
            l->Purge();
    }
}

TEST(IsBrokenByPlane, ThroughTheMiddleMissingAndParallel)
{
    KtGePolygon sq = Rect(0, 0, 2, 2);
    KtGePolygonList pieces;
    AcGePlane mid(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 0, 0));
    ASSERT_EQ(sq.IsBrokenByPlane(mid, pieces), 1);
    ASSERT_EQ(pieces.GetCount(), 2);
    for (const KtGePolygon* p : pieces) {
        EXPECT_NEAR(p->Area2D(), 2.0, 1e-9);
        const KtGeExtent& e = p->Extent();
        EXPECT_TRUE(std::fabs(e.Max().x - 1.0) < 1e-9 || std::fabs(e.Min().x - 1.0) < 1e-9);
        EXPECT_NEAR(e.Min().z, 0.0, 1e-9);
    }
    pieces.Purge();
    AcGePlane miss(AcGePoint3d(5, 0, 0), AcGeVector3d(1, 0, 0));
    EXPECT_EQ(sq.IsBrokenByPlane(miss, pieces), 0);
    EXPECT_TRUE(pieces.IsEmpty());
    AcGePlane parallel(AcGePoint3d(0, 0, 3), AcGeVector3d(0, 0, 1));
    EXPECT_EQ(sq.IsBrokenByPlane(parallel, pieces), 0);
    EXPECT_TRUE(pieces.IsEmpty());
}

TEST(IsOverlapWith, TouchCrossAndApart)
{
    KtGePolygon a = Rect(0, 0, 1, 1), corner = Rect(1, 1, 2, 2), apart = Rect(3, 3, 4, 4);
    EXPECT_EQ(a.IsOverlapWith(corner), 1);
    EXPECT_EQ(a.IsOverlapWith(apart), 0);
    // A plus: no corner of either lies in the other, the edges cross.
    KtGePolygon h = Rect(-2, -0.5, 2, 0.5), v = Rect(-0.5, -2, 0.5, 2);
    EXPECT_EQ(h.IsOverlapWith(v), 1);
    // Boxes overlap, shapes do not: an L and a square in its notch.
    KtGePolygon l(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 1, 0), KtGePoint3d(1, 1, 0));
    KtGePolygon notch = Rect(2, 2, 3, 3);
    EXPECT_EQ(l.IsOverlapWith(notch), 0);
}

TEST(OrderAndCombinePolygons, OuterHoleAndIsland)
{
    KtGePolygonList list;
    list.AddTail(new KtGePolygon(Rect(3, 3, 7, 7)));   // hole
    list.AddTail(new KtGePolygon(Rect(4, 4, 6, 6)));   // island in the hole
    list.AddTail(new KtGePolygon(Rect(0, 0, 10, 10))); // outer
    ASSERT_EQ(KtGePolygon::OrderAndCombinePolygons(list), 2);
    const KtGePolygon* outer = list.GetHead();
    const KtGePolygon* island = list.GetTail();
    EXPECT_EQ(outer->NumberHoles(), 1);
    EXPECT_NEAR(outer->Area2D(), 100 - 16, 1e-12);
    EXPECT_EQ(island->NumberHoles(), 0);
    EXPECT_NEAR(island->Area2D(), 4, 1e-12);
    list.Purge();
}

TEST(OrderAndCombinePolygons, ZeroAreaPolygonsEachOnceInInputOrder)
{
    KtGePolygonList list;
    std::vector<KtGePolygon*> in;
    for (int k = 0; k < 3; ++k) {
        in.push_back(new KtGePolygon(KtGePoint3d(k, 0, 0), KtGePoint3d(k + 1, 0, 0), KtGePoint3d(k + 2, 0, 0)));
        list.AddTail(in.back());
    }
    ASSERT_EQ(KtGePolygon::OrderAndCombinePolygons(list), 3);
    int k = 0;
    for (const KtGePolygon* p : list)
        EXPECT_EQ(p, in[static_cast<size_t>(k++)]);
    list.Purge();
}

TEST(OrderAndCombinePolygons, ManyHolesInALargePolygon)
{
    // A fine ring (indexed nesting) with a grid of square holes, one island
    // inside a hole, and one square outside: the same nesting as by hand.
    std::vector<KtGePoint3d> ring;
    for (int i = 0; i < 1000; ++i) {
        const double t = 2 * 3.141592653589793 * i / 1000;
        ring.emplace_back(100 * std::cos(t), 100 * std::sin(t), 0);
    }
    KtGePolygonList list;
    auto* outer = new KtGePolygon;
    outer->SetPoints(1000, ring.data());
    const double ringArea = outer->Area2D();
    list.AddTail(outer);
    int holes = 0;
    for (int i = -5; i < 5; ++i)
        for (int j = -5; j < 5; ++j) {
            list.AddTail(new KtGePolygon(Rect(i * 10 + 1, j * 10 + 1, i * 10 + 9, j * 10 + 9)));
            ++holes;
        }
    list.AddTail(new KtGePolygon(Rect(3, 3, 5, 5)));       // island in hole (0, 0)
    list.AddTail(new KtGePolygon(Rect(200, 0, 201, 1))); // beside the ring
    ASSERT_EQ(KtGePolygon::OrderAndCombinePolygons(list), 3);
    EXPECT_EQ(list.GetHead()->NumberHoles(), holes);
    EXPECT_NEAR(list.GetHead()->Area2D(), ringArea - holes * 64.0, 1e-6);
    list.Purge();
}

TEST(OrderAndCombinePolygons, OneCandidateAgainstALargeOutline)
{
    // A 1000-gon of radius 100 and one square: well inside, inside but
    // within 0.1 of the outline, across it, and outside it in a corner of
    // its extent. The nesting agrees with the plain test of the pair.
    std::vector<KtGePoint3d> ring;
    for (int i = 0; i < 1000; ++i) {
        const double t = 2 * 3.141592653589793 * i / 1000;
        ring.emplace_back(100 * std::cos(t), 100 * std::sin(t), 0);
    }
    struct Row {
        double x0, y0, x1, y1;
        bool hole;
    };
    const Row rows[] = {
        {-20, -10, 30, 40, true},  // far from the outline
        {95, -1, 99.9, 1, true},   // close to it, inside
        {70, 70, 80, 80, false},   // across it
        {85, 85, 95, 95, false},   // outside, within the extent
        {-99, -99, -90, -90, false}, // the other corner
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x0);
        KtGePolygon outer;
        outer.SetPoints(1000, ring.data());
        KtGePolygon square = Rect(r.x0, r.y0, r.x1, r.y1);
        ASSERT_EQ(outer.IsInsidePolygon(square) != 0, r.hole);
        const double outerArea = outer.Area2D(), squareArea = square.Area2D();

        KtGePolygonList list;
        list.AddTail(new KtGePolygon(square));
        list.AddTail(new KtGePolygon(outer));
        ASSERT_EQ(KtGePolygon::OrderAndCombinePolygons(list), r.hole ? 1 : 2);
        EXPECT_EQ(list.GetHead()->NumberHoles(), r.hole ? 1 : 0);
        EXPECT_NEAR(list.GetHead()->Area2D(), r.hole ? outerArea - squareArea : outerArea, 1e-9);
        list.Purge();
    }
}

TEST(OrderAndCombinePolygons, HolesOfHolesInALargeOutline)
{
    // Nested squares in a large outline, largest first after ordering: the
    // second square lies in the first (a hole), so it is an outline of its
    // own; the third is again a hole of that one.
    std::vector<KtGePoint3d> ring;
    for (int i = 0; i < 500; ++i) {
        const double t = 2 * 3.141592653589793 * i / 500;
        ring.emplace_back(100 * std::cos(t), 100 * std::sin(t), 0);
    }
    KtGePolygonList list;
    list.AddTail(new KtGePolygon(Rect(-5, -5, 5, 5)));
    list.AddTail(new KtGePolygon(Rect(-20, -20, 20, 20)));
    list.AddTail(new KtGePolygon(Rect(-30, -30, 30, 30)));
    auto* outer = new KtGePolygon;
    outer->SetPoints(500, ring.data());
    const double ringArea = outer->Area2D();
    list.AddTail(outer);
    ASSERT_EQ(KtGePolygon::OrderAndCombinePolygons(list), 2);
    // The ring less the 60-square; the 40-square less the 10-square.
    EXPECT_EQ(list.GetHead()->NumberHoles(), 1);
    EXPECT_NEAR(list.GetHead()->Area2D(), ringArea - 3600, 1e-9);
    EXPECT_EQ(list.GetTail()->NumberHoles(), 1);
    EXPECT_NEAR(list.GetTail()->Area2D(), 1600 - 100, 1e-9);
    list.Purge();
}

TEST(MakePolygonsFromPoly, LoopsBecomePiecesWithTheirHoles)
{
    // Two squares each with a hole, and a collinear loop, in one polygon.
    KtGePolygon packed = Rect(0, 0, 4, 4);
    packed.AddHole(Rect(1, 1, 3, 3));
    packed.AddHole(Rect(10, 0, 16, 6));
    packed.AddHole(Rect(12, 2, 14, 4));
    packed.AddHole(KtGePolygon(KtGePoint3d(20, 0, 0), KtGePoint3d(21, 0, 0), KtGePoint3d(22, 0, 0)));
    KtGePolygonList list;
    ASSERT_EQ(KtGePolygon::MakePolygonsFromPoly(packed, list), 2);
    // Largest first, each with its own hole.
    EXPECT_NEAR(list.GetHead()->Area2D(), 36 - 4, 1e-12);
    EXPECT_NEAR(list.GetTail()->Area2D(), 16 - 4, 1e-12);
    EXPECT_EQ(list.GetHead()->NumberHoles(), 1);
    EXPECT_EQ(list.GetTail()->NumberHoles(), 1);
    list.Purge();
    // The same from a polyline with loop headers.
    std::vector<KtGePoint3d> pts(packed.Points(), packed.Points() + packed.NumberPoints());
    std::vector<KtGeVertex> verts(packed.Vertices(), packed.Vertices() + packed.NumberPoints());
    KtGePoly pl;
    pl.m_count = static_cast<uint32_t>(pts.size());
    pl.m_points = pts.data();
    pl.m_vertices = verts.data();
    pl.m_flags = KtGePoly::kHasVertexData | KtGePoly::kClosed;
    ASSERT_EQ(KtGePolygon::MakePolygonsFromPoly(pl, list), 2);
    EXPECT_NEAR(list.GetHead()->Area2D() + list.GetTail()->Area2D(), 44, 1e-12);
    list.Purge();
}

TEST(MakePolygonsFromLoops, IndexedLoopsAndBadCounts)
{
    KtGePoint3d pts[] = {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0), KtGePoint3d(0, 4, 0),
        KtGePoint3d(1, 1, 0), KtGePoint3d(1, 3, 0), KtGePoint3d(3, 3, 0), KtGePoint3d(3, 1, 0)};
    int sizes[] = {4, 4};
    int idx[] = {4, 5, 6, 7, 0, 1, 2, 3};
    KtGePolygonList list;
    ASSERT_EQ(KtGePolygon::MakePolygonsFromLoops(2, sizes, idx, pts, list), 1);
    EXPECT_NEAR(list.GetHead()->Area2D(), 12, 1e-12);
    list.Purge();
    int bad[] = {-3, 0};
    EXPECT_EQ(KtGePolygon::MakePolygonsFromLoops(2, bad, idx, pts, list), 0);
    EXPECT_EQ(KtGePolygon::MakePolygonsFromLoops(2, nullptr, idx, pts, list), 0);
}

} // namespace
