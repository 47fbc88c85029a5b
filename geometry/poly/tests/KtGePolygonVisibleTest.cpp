// Visible outlines: one loop walked into simple polygons and lines, loops
// combined by the even-odd rule, and the filter of unfilled pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/poly/KtGePolyNodeArray.h"

namespace {

using Graph = KtGePolygon::PolyNodeArray;

// Opens the protected steps to the tests.
class Outline : public KtGePolygon {
public:
    using KtGePolygon::KtGePolygon;
    using KtGePolygon::MVLFixLoop;
    using KtGePolygon::MVLLocalMinYNode;
    using KtGePolygon::MVLProcessDupEdges;
    using KtGePolygon::MVLRemoveUnfilled;
};

struct Pt {
    double x, y;
};

// The loop's graph as the visible outline builds it: the last point first,
// then every point joined to the one before.
void buildLoop(Graph& g, const std::vector<Pt>& pts)
{
    unsigned c = g.AddNode(KtGePoint3d(pts.back().x, pts.back().y, 0));
    for (const Pt& p : pts) {
        const unsigned e = g.AddNode(KtGePoint3d(p.x, p.y, 0));
        g.AddEdge(e, c);
        c = e;
    }
}

double signedArea(const KtGePolygon& p)
{
    double a = 0.0;
    const unsigned n = p.NumberPoints();
    for (unsigned i = 0; i < n; ++i) {
        const KtGePoint3d& u = *p.Point(i);
        const KtGePoint3d& v = *p.Point((i + 1) % n);
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2.0;
}

struct LoopRow {
    const char* name;
    std::vector<Pt> loop;
    int simple;                 // MVLFixLoop gives 0
    std::vector<double> areas;  // of the polygons walked, counter-clockwise positive, sorted
    int segments;               // doubled stretches shown as lines
};

class VisibleLoop : public testing::TestWithParam<LoopRow> {};

TEST_P(VisibleLoop, WalksIntoSimpleLoops)
{
    const LoopRow& row = GetParam();
    Outline o;
    Graph g;
    buildLoop(g, row.loop);
    KtGePolygonList out;
    KtGeLineSeg3dArray segs;
    const int r = o.MVLFixLoop(g, out, segs);
    EXPECT_EQ(r, row.simple ? 0 : 1);
    std::vector<double> areas;
    for (KtGePolygon* p : out)
        areas.push_back(signedArea(*p));
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), row.areas.size());
    for (size_t k = 0; k < areas.size(); ++k)
        EXPECT_NEAR(areas[k], row.areas[k], 1e-12);
    EXPECT_EQ(segs.GetSize(), row.segments);
    out.Purge();
}

const LoopRow kLoopRows[] = {
    {"Square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, {}, 0},
    {"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0, {1, 1}, 0},
    {"BowTieClockwiseInput", {{0, 2}, {2, 0}, {2, 2}, {0, 0}}, 0, {1, 1}, 0},
    // A figure eight touching itself at one point.
    {"FigureEight", {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}}, 0, {4, 4}, 0},
    {"TracedTwice", {{0, 0}, {3, 0}, {0, 3}, {0, 0}, {3, 0}, {0, 3}}, 0, {}, 3},
    // Three times over: one edge of each triple stays, no line is recorded.
    {"TracedThreeTimes", {{0, 0}, {3, 0}, {0, 3}, {0, 0}, {3, 0}, {0, 3}, {0, 0}, {3, 0}, {0, 3}}, 1, {}, 0},
    // A square with a spike out and back along one line: the spike shows as
    // one line, the square remains.
    {"SquareWithSpike", {{0, 0}, {2, 0}, {2, 1}, {5, 1}, {2, 1}, {2, 2}, {0, 2}}, 0, {4}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, VisibleLoop, testing::ValuesIn(kLoopRows),
    [](const testing::TestParamInfo<LoopRow>& info) { return std::string(info.param.name); });

TEST(VisibleSteps, BowTieTrianglesShareTheCrossing)
{
    Outline o;
    Graph g;
    buildLoop(g, {{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    KtGePolygonList out;
    KtGeLineSeg3dArray segs;
    ASSERT_EQ(o.MVLFixLoop(g, out, segs), 1);
    ASSERT_EQ(out.GetCount(), 2);
    for (KtGePolygon* p : out) {
        EXPECT_EQ(p->NumberPoints(), 3u);
        EXPECT_GT(signedArea(*p), 0.0);
        int atCrossing = 0;
        for (unsigned i = 0; i < p->NumberPoints(); ++i)
            atCrossing += p->Point(i)->x == 1.0 && p->Point(i)->y == 1.0 ? 1 : 0;
        EXPECT_EQ(atCrossing, 1);
    }
    out.Purge();
}

TEST(VisibleSteps, DuplicateEdgesAndTheLowestNode)
{
    Outline o;
    Graph g;
    // Two nodes joined four times and a triangle on top: the even run goes
    // with one line, the lowest node with edges is (1, 0).
    const unsigned a = g.AddNode(KtGePoint3d(0, 1, 0));
    const unsigned b = g.AddNode(KtGePoint3d(3, 1, 0));
    const unsigned c = g.AddNode(KtGePoint3d(1, 0, 0));
    const unsigned d = g.AddNode(KtGePoint3d(5, 0, 0));
    for (int k = 0; k < 4; ++k)
        g.AddEdge(a, b);
    g.AddEdge(c, d);
    g.AddEdge(d, b);
    g.AddEdge(b, c);
    KtGeLineSeg3dArray segs;
    EXPECT_EQ(o.MVLProcessDupEdges(g, segs), static_cast<int>(c));
    EXPECT_EQ(g.Node(a).edges.GetSize(), 0);
    EXPECT_EQ(g.Node(b).edges.GetSize(), 2);
    ASSERT_EQ(segs.GetSize(), 1);
    EXPECT_EQ(segs[0].startPoint(), AcGePoint3d(0, 1, 0));
    EXPECT_EQ(segs[0].endPoint(), AcGePoint3d(3, 1, 0));
    // Round b the remaining edges are in counter-clockwise order from +x.
    unsigned node = 0;
    EXPECT_EQ(o.MVLLocalMinYNode(g, node), 1);
    EXPECT_EQ(node, c);
    g.Node(c).mark = 1;
    g.Node(d).mark = 1;
    EXPECT_EQ(o.MVLLocalMinYNode(g, node), 1);
    EXPECT_EQ(node, b);
    g.Node(b).mark = 1;
    EXPECT_EQ(o.MVLLocalMinYNode(g, node), 0);

    Graph empty;
    EXPECT_EQ(o.MVLProcessDupEdges(empty, segs), -1);
}

TEST(VisibleSteps, EdgesRoundANodeInAngularOrder)
{
    Outline o;
    Graph g;
    const unsigned centre = g.AddNode(KtGePoint3d(0, 0, 0));
    // Directions given out of order: 200, 90, 0, 315, 180, 45 degrees.
    const double degrees[] = {200, 90, 0, 315, 180, 45};
    for (double deg : degrees) {
        const double r = deg * 3.141592653589793 / 180.0;
        const unsigned n = g.AddNode(KtGePoint3d(std::cos(r), std::sin(r), 0));
        g.AddEdge(centre, n);
    }
    KtGeLineSeg3dArray segs;
    o.MVLProcessDupEdges(g, segs);
    std::vector<double> seen;
    for (unsigned e : g.Node(centre).edges) {
        const auto& d = g.Edge(e);
        const unsigned other = d.first == static_cast<int>(centre) ? d.second : d.first;
        const auto& p = g.Node(other).point;
        double a = std::atan2(p.y, p.x) * 180.0 / 3.141592653589793;
        seen.push_back(std::round(a < 0 ? a + 360 : a));
    }
    EXPECT_EQ(seen, (std::vector<double>{0, 45, 90, 180, 200, 315}));
}

TEST(VisibleSteps, RemoveUnfilledDropsPiecesOutside)
{
    Outline square(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 10, 0), KtGePoint3d(0, 10, 0));
    KtGePolygonList list;
    auto* inside = new KtGePolygon(KtGePoint3d(1, 1, 0), KtGePoint3d(4, 1, 0), KtGePoint3d(1, 4, 0));
    auto* outside = new KtGePolygon(KtGePoint3d(11, 1, 0), KtGePoint3d(14, 1, 0), KtGePoint3d(11, 4, 0));
    // Clockwise: no corner turns counter-clockwise, so no point inside it can
    // be found, and it stays although it lies outside.
    auto* clockwise = new KtGePolygon(KtGePoint3d(11, 1, 0), KtGePoint3d(11, 4, 0), KtGePoint3d(14, 1, 0));
    list.AddTail(inside);
    list.AddTail(outside);
    list.AddTail(clockwise);
    square.MVLRemoveUnfilled(list);
    std::vector<KtGePolygon*> left(list.begin(), list.end());
    EXPECT_EQ(left, (std::vector<KtGePolygon*>{inside, clockwise}));
    list.Purge();

    // Concave, tested against itself: its first corner's triangle holds its
    // own reflex point, and the triangle's centroid falls in the notch,
    // outside. The point halfway to the reflex point is inside, so it stays.
    const KtGePoint3d pts[] = {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {2, 1.6, 0}, {1, 9, 0}};
    Outline notched;
    notched.SetPoints(5, pts);
    ASSERT_EQ(notched.IsPointInOutEdge(AcGePoint2d(11.0 / 3, 11.0 / 3)), KtGePolygon::kOutside);
    auto* copy = new KtGePolygon;
    copy->SetPoints(5, pts);
    list.AddTail(copy);
    notched.MVLRemoveUnfilled(list);
    EXPECT_EQ(list.GetCount(), 1);
    list.Purge();
}

} // namespace

namespace {

KtGePolygon loopOf(const std::vector<Pt>& pts, double z = 0.0)
{
    std::vector<KtGePoint3d> p;
    for (const Pt& q : pts)
        p.emplace_back(q.x, q.y, z);
    return KtGePolygon(p.data(), static_cast<unsigned>(p.size()));
}

KtGePolygon loopsOf(const std::vector<std::vector<Pt>>& loops)
{
    KtGePolygon out = loopOf(loops.front());
    for (size_t k = 1; k < loops.size(); ++k)
        out.AddHole(loopOf(loops[k]));
    return out;
}

double totalArea(const KtGePolygonList& list)
{
    double a = 0.0;
    for (KtGePolygon* p : list)
        a += p->Area2D();
    return a;
}

const std::vector<Pt> kSquare4 = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

TEST(MakeVisibleList, SimpleLoopComesBackAsGiven)
{
    // Consecutive duplicate points are kept: the loop is simple.
    KtGePolygon p = loopOf({{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}});
    p.SetBulgeNormal(AcGeVector3d(0, 0, 1));
    KtGePolygonList out;
    KtGeLineSeg3dArray segs;
    segs.Add(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)));
    EXPECT_EQ(p.MakeVisibleList(out, segs, 0), 1);
    EXPECT_EQ(segs.GetSize(), 0);
    ASSERT_EQ(out.GetCount(), 1);
    const KtGePolygon& r = *out.GetHead();
    ASSERT_EQ(r.NumberPoints(), 5u);
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(*r.Point(i), *p.Point(i));
    EXPECT_EQ(r.BulgeNormal(), AcGeVector3d(0, 0, 1));
    out.Purge();
}

struct VisibleRow {
    const char* name;
    std::vector<std::vector<Pt>> loops;
    int polygons;
    int holes; // summed over the polygons
    double area;
    int segments;
};

class MakeVisibleListCase : public testing::TestWithParam<VisibleRow> {};

TEST_P(MakeVisibleListCase, EvenOddOutlines)
{
    const VisibleRow& row = GetParam();
    KtGePolygon p = loopsOf(row.loops);
    const KtGePolygon before = p;
    KtGePolygonList out;
    KtGeLineSeg3dArray segs;
    EXPECT_EQ(p.MakeVisibleList(out, segs, 0), 1);
    EXPECT_EQ(out.GetCount(), row.polygons);
    int holes = 0;
    for (KtGePolygon* q : out)
        holes += q->NumberHoles();
    EXPECT_EQ(holes, row.holes);
    EXPECT_NEAR(totalArea(out), row.area, 1e-9);
    EXPECT_EQ(segs.GetSize(), row.segments);
    ASSERT_EQ(p.NumberPoints(), before.NumberPoints());
    out.Purge();
}

const VisibleRow kVisibleRows[] = {
    {"BowTie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, 2, 0, 2, 0},
    {"TracedTwice", {{{0, 0}, {3, 0}, {0, 3}, {0, 0}, {3, 0}, {0, 3}}}, 0, 0, 0, 3},
    {"TracedThreeTimes", {{{0, 0}, {3, 0}, {0, 3}, {0, 0}, {3, 0}, {0, 3}, {0, 0}, {3, 0}, {0, 3}}}, 1, 0, 13.5, 0},
    {"LoopInsideLoop", {kSquare4, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}}, 1, 1, 12, 0},
    // Even-odd: an inner loop running the same way still makes a hole.
    {"LoopInsideLoopSameWay", {kSquare4, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}}, 1, 1, 12, 0},
    {"CrossingLoops", {kSquare4, {{2, 2}, {6, 2}, {6, 6}, {2, 6}}}, 2, 0, 24, 0},
    {"IdenticalLoops", {kSquare4, kSquare4}, 2, 0, 32, 0},
    {"DisjointLoops", {kSquare4, {{10, 0}, {12, 0}, {12, 2}, {10, 2}}}, 2, 0, 20, 0},
    // Outer, hole, island in the hole, and a hole in the island.
    {"FourLevels",
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, {{2, 2}, {8, 2}, {8, 8}, {2, 8}},
            {{4, 4}, {6, 4}, {6, 6}, {4, 6}}},
        2, 2, 100 - 64 + 36 - 4, 0},
    // Two islands in one hole, given before the loops around them.
    {"IslandsFirst",
        {{{2, 2}, {3, 2}, {3, 3}, {2, 3}}, {{5, 5}, {6, 5}, {6, 6}, {5, 6}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
            {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        3, 1, 100 - 64 + 2, 0},
    // A hole touching the outer loop at a corner goes through the booleans.
    {"HoleTouchingTheOuterLoop", {kSquare4, {{0, 0}, {2, 1}, {1, 2}}}, 1, 1, 16 - 1.5, 0},
    // Loops that look simple but meet themselves within the point tolerance:
    // a vertex a twentieth of it above an edge pinches the loop into two
    // triangles, and so do two corners that far apart.
    {"VertexOnAnEdgeWithinTheTolerance", {{{0, 0}, {4, 0}, {4, 4}, {2, 5e-12}, {0, 4}}}, 2, 0, 8, 0},
    {"CornersWithinTheTolerance", {{{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2 + 5e-12}}}, 2, 0, 8, 0},
    {"HoleCornerOnTheOuterEdgeWithinTheTolerance", {kSquare4, {{2, 5e-12}, {3, 2}, {1, 2}}}, 1, 1, 16 - 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, MakeVisibleListCase, testing::ValuesIn(kVisibleRows),
    [](const testing::TestParamInfo<VisibleRow>& info) { return std::string(info.param.name); });

TEST(MakeVisibleList, TwentyThousandHoles)
{
    // A lawn with 20,000 square plant holes: the holes come back as holes of
    // the one outer polygon, each clockwise, in time.
    std::vector<std::vector<Pt>> loops = {{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}};
    for (int k = 0; k < 20000; ++k) {
        const double x = 3.0 + 7.0 * (k % 141), y = 3.0 + 7.0 * (k / 141), h = 1.0;
        loops.push_back({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}});
    }
    KtGePolygon p = loopsOf(loops);
    KtGePolygonList out;
    KtGeLineSeg3dArray segs;
    ASSERT_EQ(p.MakeVisibleList(out, segs, 0), 1);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead()->NumberHoles(), 20000);
    EXPECT_NEAR(out.GetHead()->Area2D(), 1e6 - 20000 * 4.0, 1e-6);
    EXPECT_EQ(out.GetHead()->IsPointInOutEdge(AcGePoint2d(3, 3)), KtGePolygon::kOutside);
    EXPECT_EQ(out.GetHead()->IsPointInOutEdge(AcGePoint2d(6.5, 6.5)), KtGePolygon::kInside);
    out.Purge();
}

TEST(MakeVisibleList, TiltedPlaneKeepsItsPlane)
{
    // A figure eight turned 30 degrees about x and lifted: with toPlane its
    // two squares and the input stay in that plane.
    const double c = std::cos(0.5235987755982988), s = std::sin(0.5235987755982988);
    std::vector<KtGePoint3d> pts;
    for (const Pt& q : std::vector<Pt>{{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}})
        pts.emplace_back(q.x, q.y * c, q.y * s + 5.0);
    KtGePolygon p(pts.data(), 8);
    KtGePolygonList out;
    KtGeLineSeg3dArray segs;
    ASSERT_EQ(p.MakeVisibleList(out, segs, 1), 1);
    ASSERT_EQ(out.GetCount(), 2);
    auto onPlane = [&](const AcGePoint3d& q) { return std::fabs(-s * q.y + c * (q.z - 5.0)); };
    for (KtGePolygon* t : out) {
        EXPECT_NEAR(t->Area(), 4.0, 1e-9);
        for (unsigned i = 0; i < t->NumberPoints(); ++i)
            EXPECT_LT(onPlane(*t->Point(i)), 1e-12);
    }
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_LT(p.Point(i)->distanceTo(pts[i]), 1e-12);
    out.Purge();

    // A doubled triangle in that plane: its lines come back in the plane too.
    std::vector<KtGePoint3d> twice;
    for (const Pt& q : std::vector<Pt>{{0, 0}, {3, 0}, {0, 3}, {0, 0}, {3, 0}, {0, 3}})
        twice.emplace_back(q.x, q.y * c, q.y * s + 5.0);
    KtGePolygon d(twice.data(), 6);
    ASSERT_EQ(d.MakeVisibleList(out, segs, 1), 1);
    EXPECT_EQ(out.GetCount(), 0);
    ASSERT_EQ(segs.GetSize(), 3);
    for (const AcGeLineSeg3d& seg : segs) {
        EXPECT_LT(onPlane(seg.startPoint()), 1e-12);
        EXPECT_LT(onPlane(seg.endPoint()), 1e-12);
    }
}

TEST(MakeVisibleList, EarlierListEntriesAndEmptyPolygons)
{
    KtGePolygonList out;
    auto* earlier = new KtGePolygon(loopOf(kSquare4));
    out.AddTail(earlier);
    KtGeLineSeg3dArray segs;
    KtGePolygon empty;
    EXPECT_EQ(empty.MakeVisibleList(out, segs, 1), 1);
    EXPECT_EQ(out.GetCount(), 1);
    // One point per loop: every loop is a loop header of itself.
    KtGePolygon dots = loopOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    for (unsigned i = 0; i < 4; ++i) {
        KtGeVertex v;
        v.flags = KtGeVertex::kLoopHeader;
        dots.SetVertex(i, v);
    }
    EXPECT_EQ(dots.MakeVisibleList(out, segs, 0), 1);
    EXPECT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead(), earlier);
    out.Purge();
}

} // namespace
