// The node graph: merging, splitting at crossings and overlaps, hanging edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/poly/KtGePolyNodeArray.h"
#include "geometry/poly/KtGePolyTol.h"

namespace {

using Graph = KtGePolygon::PolyNodeArray;

struct Seg {
    double x1, y1, x2, y2;
};

void addSegment(Graph& g, const Seg& s, double z = 0.0)
{
    const unsigned a = g.AddNode(KtGePoint3d(s.x1, s.y1, z));
    const unsigned b = g.AddNode(KtGePoint3d(s.x2, s.y2, z));
    g.AddEdge(a, b);
}

// The edges in use as point pairs, each pair ordered, the list sorted: what
// the graph looks like whatever the node and edge numbering.
using PointPair = std::tuple<double, double, double, double>;
std::vector<PointPair> edgesOf(const Graph& g, bool onlyListed = true)
{
    std::vector<PointPair> out;
    for (unsigned e = 0; e < g.EdgeCount(); ++e) {
        const auto& d = g.Edge(e);
        const auto& a = g.Node(static_cast<unsigned>(d.first)).point;
        const auto& b = g.Node(static_cast<unsigned>(d.second)).point;
        if (onlyListed) {
            const auto& la = g.Node(static_cast<unsigned>(d.first)).edges;
            if (std::find(la.begin(), la.end(), e) == la.end())
                continue;
        }
        PointPair p{a.x, a.y, b.x, b.y};
        if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y))
            p = {b.x, b.y, a.x, a.y};
        out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<PointPair> pairs(std::vector<Seg> segs)
{
    std::vector<PointPair> out;
    for (const Seg& s : segs) {
        PointPair p{s.x1, s.y1, s.x2, s.y2};
        if (std::make_pair(s.x2, s.y2) < std::make_pair(s.x1, s.y1))
            p = {s.x2, s.y2, s.x1, s.y1};
        out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every edge is listed at both its nodes, and every listed edge joins the node.
void expectConsistent(const Graph& g)
{
    for (unsigned e = 0; e < g.EdgeCount(); ++e) {
        const auto& d = g.Edge(e);
        for (int end : {d.first, d.second}) {
            const auto& list = g.Node(static_cast<unsigned>(end)).edges;
            EXPECT_NE(std::find(list.begin(), list.end(), e), list.end()) << "edge " << e << " at node " << end;
        }
    }
    for (unsigned n = 0; n < g.Count(); ++n)
        for (unsigned e : g.Node(n).edges)
            EXPECT_TRUE(g.Edge(e).first == static_cast<int>(n) || g.Edge(e).second == static_cast<int>(n));
}

TEST(PolyNodeArray, ComparePointsAndIsBetween)
{
    Graph g;
    const double t = KtGePolyTol::kPoint;
    struct Row {
        double ax, ay, bx, by;
        int expected;
    } rows[] = {
        {0, 0, 1, 0, -1},
        {1, 0, 0, 0, 1},
        {0, 0, 0.5 * t, 5, -1}, // x the same within the tolerance: y decides
        {0, 5, 0.5 * t, 0, 1},
        {0, 0, 0.5 * t, 0.5 * t, 0},
        {0, 0, 2 * t, -5, -1},
    };
    for (const Row& r : rows) {
        Graph h;
        h.AddNode(KtGePoint3d(r.ax, r.ay, 0));
        h.AddNode(KtGePoint3d(r.bx, r.by, 0));
        EXPECT_EQ(h.ComparePoints(0, 1), r.expected) << r.ax << "," << r.ay << " vs " << r.bx << "," << r.by;
        EXPECT_EQ(h.ComparePoints(1, 0), -r.expected);
    }
    const KtGePoint3d a(0, 0, 0), b(4, 1, 0);
    EXPECT_EQ(Graph::IsBetween(KtGePoint3d(2, 100, 0), a, b), 1); // x dominates
    EXPECT_EQ(Graph::IsBetween(KtGePoint3d(4, 0, 0), a, b), 1);   // closed range
    EXPECT_EQ(Graph::IsBetween(KtGePoint3d(4.0001, 0, 0), a, b), 0);
    EXPECT_EQ(Graph::IsBetween(KtGePoint3d(100, 0.5, 0), KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)), 1); // y on a tie
    EXPECT_THROW(g.ComparePoints(0, 1), std::invalid_argument);
}

TEST(PolyNodeArray, EdgeParamsSeenFromANode)
{
    Graph g;
    g.AddNode(KtGePoint3d(0, 0, 0));
    g.AddNode(KtGePoint3d(2, 1, 0));
    g.AddNode(KtGePoint3d(-3, 1e-7, 0));
    g.AddEdge(0, 1);
    g.AddEdge(0, 2);
    auto& e0 = g.Edge(0);
    g.CalcEdgeParam(0, &e0);
    EXPECT_DOUBLE_EQ(e0.rise, 1.0);
    EXPECT_DOUBLE_EQ(e0.invSlope, 2.0);
    g.CalcEdgeParam(1, &e0);
    EXPECT_DOUBLE_EQ(e0.rise, -1.0);
    EXPECT_DOUBLE_EQ(e0.invSlope, 2.0);
    auto& e1 = g.Edge(1);
    g.CalcEdgeParam(0, &e1); // flat within 1e-6, pointing -x
    EXPECT_EQ(e1.rise, 0.0);
    EXPECT_EQ(e1.invSlope, -HUGE_VAL);
    g.CalcEdgeParam(2, &e1);
    EXPECT_EQ(e1.invSlope, HUGE_VAL);
    EXPECT_EQ(e1.minX, -3.0);
    EXPECT_EQ(e1.maxY, 1e-7);
    EXPECT_THROW(g.Edge(2), std::invalid_argument);
    EXPECT_THROW(g.AddEdge(0, 7), std::invalid_argument);
    g.AddEdge(1, 1); // a node to itself adds nothing
    EXPECT_EQ(g.EdgeCount(), 2u);
}

TEST(PolyNodeArray, ClosePointsMergeAndTheirEdgeGoes)
{
    Graph g;
    const double t = KtGePolyTol::kPoint;
    addSegment(g, {0, 0, 0.5 * t, 0.3 * t});
    addSegment(g, {0.5 * t, 0.3 * t, 5, 0});
    addSegment(g, {5, 0, 5, 5});
    // Far in y although next in x: stays its own node.
    addSegment(g, {0.2 * t, 3, 5, 5});
    ASSERT_EQ(g.IntersectEdges(), 1);
    EXPECT_EQ(g.EdgeCount(), 3u);
    expectConsistent(g);
    std::vector<unsigned> used;
    for (unsigned n = 0; n < g.Count(); ++n)
        if (!g.Node(n).edges.IsEmpty())
            used.push_back(n);
    EXPECT_EQ(used.size(), 4u);
    for (unsigned n = 0; n < g.Count(); ++n)
        EXPECT_EQ(g.Node(n).mark, 0);
    // Once sorted, a point within the tolerance finds the node it merged into.
    Graph h;
    addSegment(h, {0, 0, 1, 0});
    h.RemoveDuplicatePoints();
    EXPECT_EQ(h.Count(), 2u);
    EXPECT_EQ(h.AddNode(KtGePoint3d(1 + 0.5 * t, -0.5 * t, 0)), 1u);
    EXPECT_EQ(h.AddNode(KtGePoint3d(0.5, 0, 0)), 2u);
    EXPECT_EQ(h.AddNode(KtGePoint3d(0.5 + 0.5 * t, 0, 0)), 2u);
    EXPECT_EQ(h.Count(), 3u);
}

TEST(PolyNodeArray, CrossingGetsANodeWithTheZOfTheSweptEdge)
{
    Graph g;
    addSegment(g, {0, 0, 2, 2}, 5.0);
    addSegment(g, {0, 2, 2, 0}, 7.0);
    ASSERT_EQ(g.IntersectEdges(), 1);
    ASSERT_EQ(g.Count(), 5u);
    const auto& x = g.Node(4);
    EXPECT_DOUBLE_EQ(x.point.x, 1.0);
    EXPECT_DOUBLE_EQ(x.point.y, 1.0);
    EXPECT_EQ(x.point.z, 5.0); // the edge from (0,0) comes first in the sweep
    EXPECT_EQ(x.edges.GetSize(), 4);
    EXPECT_EQ(edgesOf(g), pairs({{0, 0, 1, 1}, {1, 1, 2, 2}, {0, 2, 1, 1}, {1, 1, 2, 0}}));
    expectConsistent(g);
}

TEST(PolyNodeArray, CrossingAtAnEndWithinTheToleranceAddsNoNode)
{
    const double t = KtGePolyTol::kPoint;
    Graph g;
    addSegment(g, {0, 0, 2, 0});
    addSegment(g, {1, 0.8 * t, 1, 1});
    ASSERT_EQ(g.IntersectEdges(), 1);
    EXPECT_EQ(g.Count(), 4u);
    EXPECT_EQ(g.EdgeCount(), 2u);
    // A crossing farther off makes its node.
    Graph h;
    addSegment(h, {0, 0, 2, 0});
    addSegment(h, {1, 3 * t - 1, 1, 1});
    ASSERT_EQ(h.IntersectEdges(), 1);
    EXPECT_EQ(h.Count(), 5u);
    EXPECT_EQ(h.EdgeCount(), 4u);
}

struct OverlapRow {
    const char* name;
    std::vector<Seg> in;
    std::vector<Seg> out;
};

class PolyNodeArrayOverlap : public testing::TestWithParam<OverlapRow> {};

TEST_P(PolyNodeArrayOverlap, SharedStretchesBecomeCoincidentEdges)
{
    const OverlapRow& row = GetParam();
    for (int order = 0; order < 2; ++order) {
        Graph g;
        std::vector<Seg> in = row.in;
        if (order == 1)
            std::reverse(in.begin(), in.end());
        for (const Seg& s : in)
            addSegment(g, s);
        ASSERT_EQ(g.IntersectEdges(), 1);
        EXPECT_EQ(edgesOf(g), pairs(row.out)) << (order ? "reversed" : "as given");
        expectConsistent(g);
    }
}

const OverlapRow kOverlapRows[] = {
    {"InsideSameWay", {{0, 0, 4, 0}, {1, 0, 2, 0}}, {{0, 0, 1, 0}, {1, 0, 2, 0}, {1, 0, 2, 0}, {2, 0, 4, 0}}},
    {"InsideOppositeWay", {{0, 0, 4, 0}, {2, 0, 1, 0}}, {{0, 0, 1, 0}, {1, 0, 2, 0}, {1, 0, 2, 0}, {2, 0, 4, 0}}},
    {"InsideVertical", {{3, 0, 3, 4}, {3, 3, 3, 1}}, {{3, 0, 3, 1}, {3, 1, 3, 3}, {3, 1, 3, 3}, {3, 3, 3, 4}}},
    {"PartialOverlap", {{0, 0, 3, 0}, {2, 0, 5, 0}}, {{0, 0, 2, 0}, {2, 0, 3, 0}, {2, 0, 3, 0}, {3, 0, 5, 0}}},
    {"PartialOverlapOpposite", {{0, 0, 3, 0}, {5, 0, 2, 0}}, {{0, 0, 2, 0}, {2, 0, 3, 0}, {2, 0, 3, 0}, {3, 0, 5, 0}}},
    {"PartialOverlapSlanted", {{0, 0, 3, 3}, {2, 2, 5, 5}}, {{0, 0, 2, 2}, {2, 2, 3, 3}, {2, 2, 3, 3}, {3, 3, 5, 5}}},
    {"FromASharedEnd", {{0, 0, 1, 0}, {0, 0, 3, 0}}, {{0, 0, 1, 0}, {0, 0, 1, 0}, {1, 0, 3, 0}}},
    {"ToASharedEnd", {{2, 0, 3, 0}, {0, 0, 3, 0}}, {{0, 0, 2, 0}, {2, 0, 3, 0}, {2, 0, 3, 0}}},
    {"Identical", {{0, 0, 1, 1}, {1, 1, 0, 0}}, {{0, 0, 1, 1}, {0, 0, 1, 1}}},
    {"EndOnTheMiddle", {{0, 0, 4, 0}, {2, 0, 2, 3}}, {{0, 0, 2, 0}, {2, 0, 4, 0}, {2, 0, 2, 3}}},
    {"TouchingEndsOnly", {{0, 0, 1, 0}, {1, 0, 1, 1}}, {{0, 0, 1, 0}, {1, 0, 1, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PolyNodeArrayOverlap, testing::ValuesIn(kOverlapRows),
    [](const testing::TestParamInfo<OverlapRow>& info) { return std::string(info.param.name); });

// Brute force over all pairs: how many proper crossings a set of segments has.
int crossings(const std::vector<Seg>& segs)
{
    int n = 0;
    for (size_t i = 0; i < segs.size(); ++i)
        for (size_t j = i + 1; j < segs.size(); ++j) {
            const Seg& a = segs[i];
            const Seg& b = segs[j];
            const int s = KtGePolygon::SegLineLineInt(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, nullptr, nullptr);
            n += s == 1 ? 1 : 0;
        }
    return n;
}

// After the sweep edges meet only at nodes: of all pairs whose boxes meet,
// none crosses, touches a middle or runs along another in part.
int contactsOffNodes(const Graph& g)
{
    const double t = KtGePolyTol::kPoint;
    int bad = 0;
    for (unsigned i = 0; i < g.EdgeCount(); ++i)
        for (unsigned j = i + 1; j < g.EdgeCount(); ++j) {
            const auto& a = g.Edge(i);
            const auto& b = g.Edge(j);
            if (a.maxX + t < b.minX || b.maxX + t < a.minX || a.maxY + t < b.minY || b.maxY + t < a.minY)
                continue;
            const auto &p = g.Node(static_cast<unsigned>(a.first)).point,
                       &q = g.Node(static_cast<unsigned>(a.second)).point;
            const auto &r = g.Node(static_cast<unsigned>(b.first)).point,
                       &s = g.Node(static_cast<unsigned>(b.second)).point;
            const int st = KtGePolygon::SegLineLineInt(p.x, p.y, q.x, q.y, r.x, r.y, s.x, s.y, nullptr, nullptr);
            bad += st == 0 || st == 6 || st == -8 ? 0 : 1;
        }
    return bad;
}

std::vector<Seg> randomSegments(std::mt19937& rng, int count, double span, double reach)
{
    std::uniform_real_distribution<double> pos(0.0, span);
    std::uniform_real_distribution<double> len(-reach, reach);
    std::vector<Seg> segs;
    for (int k = 0; k < count; ++k) {
        const double x = pos(rng), y = pos(rng);
        segs.push_back({x, y, x + len(rng), y + len(rng)});
    }
    return segs;
}

TEST(PolyNodeArray, IndexedSweepFindsEveryCrossing)
{
    std::mt19937 rng(20);
    for (int round = 0; round < 4; ++round) {
        // Sparse enough that no two crossings on one segment come within the
        // end snapping distance of each other: one new node per crossing.
        const std::vector<Seg> segs = randomSegments(rng, 40 + 30 * round, 100.0, 12.0);
        Graph g;
        for (const Seg& s : segs)
            addSegment(g, s);
        const unsigned before = g.Count();
        ASSERT_EQ(g.IntersectEdges(), 1);
        expectConsistent(g);
        const int expected = crossings(segs);
        EXPECT_GT(expected, 0);
        EXPECT_EQ(g.Count() - before, static_cast<unsigned>(expected)) << "round " << round;
        EXPECT_EQ(g.EdgeCount(), segs.size() + 2u * static_cast<unsigned>(expected));
        EXPECT_EQ(contactsOffNodes(g), 0) << "round " << round;
    }
    for (int round = 0; round < 3; ++round) {
        // Dense: crossings crowd each other and snap to nodes nearby.
        const std::vector<Seg> segs = randomSegments(rng, 80 + 60 * round, 3.0, 1.0);
        Graph g;
        for (const Seg& s : segs)
            addSegment(g, s);
        ASSERT_EQ(g.IntersectEdges(), 1);
        expectConsistent(g);
        EXPECT_GT(g.EdgeCount(), 4 * segs.size());
        EXPECT_EQ(contactsOffNodes(g), 0) << "dense round " << round;
    }
}

TEST(PolyNodeArray, OverlapsOnAGridLeaveOnlyNodeContacts)
{
    // Axis-parallel segments on a unit grid: many collinear overlaps, shared
    // ends and T-junctions at once.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(0, 12), run(1, 6), dir(0, 1);
    Graph g;
    std::vector<Seg> segs;
    for (int k = 0; k < 300; ++k) {
        const double x = cell(rng), y = cell(rng), l = run(rng);
        segs.push_back(dir(rng) == 0 ? Seg{x, y, x + l, y} : Seg{x, y, x, y + l});
        addSegment(g, segs.back());
    }
    ASSERT_EQ(g.IntersectEdges(), 1);
    expectConsistent(g);
    EXPECT_EQ(contactsOffNodes(g), 0);
    // Splitting keeps the drawn length: each stretch is there as often as
    // segments cover it.
    double in = 0.0, out = 0.0;
    for (const Seg& s : segs)
        in += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    for (const auto& [ax, ay, bx, by] : edgesOf(g))
        out += std::hypot(bx - ax, by - ay);
    EXPECT_NEAR(out, in, 1e-9);
}

TEST(PolyNodeArray, AbortStopsBeforeAnyPair)
{
    Graph g;
    addSegment(g, {0, 0, 2, 2});
    addSegment(g, {0, 2, 2, 0});
    int asked = 0;
    EXPECT_EQ(g.IntersectEdges([&] { return ++asked > 0; }), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g.EdgeCount(), 2u);
    EXPECT_EQ(g.Count(), 4u);
}

TEST(PolyNodeArray, HangingLinesAreMarked)
{
    Graph g;
    const std::vector<Seg> square = {{0, 0, 4, 0}, {4, 0, 4, 4}, {4, 4, 0, 4}, {0, 4, 0, 0}};
    const std::vector<Seg> line = {{4, 4, 6, 6}, {6, 6, 8, 6}, {8, 6, 9, 9}};
    for (const Seg& s : square)
        addSegment(g, s);
    for (const Seg& s : line)
        addSegment(g, s);
    ASSERT_EQ(g.IntersectEdges(), 1);
    g.RemoveHangingEdges();
    int kept = 0, hanging = 0;
    for (unsigned e = 0; e < g.EdgeCount(); ++e) {
        const auto& d = g.Edge(e);
        const auto& a = g.Node(static_cast<unsigned>(d.first)).point;
        const auto& b = g.Node(static_cast<unsigned>(d.second)).point;
        const bool onLine = std::max(a.x, b.x) > 4.5;
        EXPECT_EQ(d.useCount, onLine ? 0 : 1) << a.x << "," << a.y << " - " << b.x << "," << b.y;
        (d.useCount ? kept : hanging) += 1;
    }
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(hanging, 3);
}

TEST(PolyNodeArray, PurgeAndBadInput)
{
    Graph g;
    g.SetArraySize(4);
    EXPECT_EQ(g.GetSize(), 8);
    for (int k = 0; k < 20; ++k)
        addSegment(g, {double(k), 0, double(k), 1});
    EXPECT_EQ(g.Count(), 40u);
    g.Purge();
    EXPECT_EQ(g.Count(), 0u);
    EXPECT_EQ(g.EdgeCount(), 0u);
    EXPECT_EQ(g.SortedCount(), 0u);
    EXPECT_EQ(g.GetSize(), 8);
    // NaN and huge coordinates are carried but meet nothing.
    const double nan = std::nan("");
    addSegment(g, {nan, 0, 1, 1});
    addSegment(g, {0, 1, 1, 0});
    addSegment(g, {-1e300, 1e300, 1e300, -1e300});
    addSegment(g, {nan, nan, nan, nan});
    EXPECT_EQ(g.IntersectEdges(), 1);
    expectConsistent(g);
    // The edges with a NaN end are never split; the finite ones may be (at
    // 1e300 the two short segments lie on the long one to rounding).
    int withNan = 0;
    for (unsigned e = 0; e < g.EdgeCount(); ++e) {
        const auto& d = g.Edge(e);
        const auto& a = g.Node(static_cast<unsigned>(d.first)).point;
        const auto& b = g.Node(static_cast<unsigned>(d.second)).point;
        withNan += std::isnan(a.x + a.y + b.x + b.y) ? 1 : 0;
    }
    EXPECT_EQ(withNan, 2);
}

// The segment test accepts a crossing a few millionths of a length past an
// end, which for a long edge is far more than the point tolerance. Such a
// crossing cuts only the edge it lies within: cutting the long edge there
// gave a piece longer than the edge, the overlap rules cut it back, and the
// sweep went round until its edge limit (the fuzz target's timeout).
TEST(PolyNodeArray, CrossingPastALongEdgesEndCutsOnlyTheOther)
{
    const double len = 1e6;
    struct Row {
        const char* name;
        Seg longEdge, shortEdge;
    } rows[] = {
        {"past the first end", {0, 0, len, len}, {-2, 0, 0, -2}},
        {"past the second end", {0, 0, len, len}, {len + 2, len, len, len + 2}},
        {"reversed, past its first end", {len, len, 0, 0}, {-2, 0, 0, -2}},
        {"steeper edge", {0, 0, len, 2 * len}, {-2, 0, 0, -2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Graph g;
        addSegment(g, r.longEdge);
        addSegment(g, r.shortEdge);
        ASSERT_EQ(g.IntersectEdges(), 1);
        expectConsistent(g);
        // The short edge is cut where the long edge's line crosses it, so its
        // two pieces meet there; the long edge is whole.
        const auto edges = edgesOf(g);
        ASSERT_EQ(edges.size(), 3u);
        EXPECT_EQ(std::count(edges.begin(), edges.end(), pairs({r.longEdge})[0]), 1);
        double total = 0.0;
        for (const auto& [ax, ay, bx, by] : edges)
            total += std::hypot(bx - ax, by - ay);
        const Seg& a = r.longEdge;
        const Seg& b = r.shortEdge;
        const double expected = std::hypot(a.x2 - a.x1, a.y2 - a.y1) + std::hypot(b.x2 - b.x1, b.y2 - b.y1);
        EXPECT_NEAR(total, expected, 1e-9 * expected);
    }
}

// Beyond the point index's cells each huge value has a key of its own: a
// point equal to a node finds it, the next double and the mirrored point do
// not (their distance is many tolerances), up to the largest double.
TEST(PolyNodeArray, HugePointsMergeOnlyWithEqualOnes)
{
    const double big = 1e300;
    Graph g;
    addSegment(g, {big, -big, -big, big});
    g.RemoveDuplicatePoints();
    ASSERT_EQ(g.Count(), 2u);
    const unsigned a = g.AddNode(KtGePoint3d(big, -big, 0));
    const unsigned b = g.AddNode(KtGePoint3d(-big, big, 0));
    EXPECT_NE(a, b);
    EXPECT_LT(a, 2u);
    EXPECT_LT(b, 2u);
    const unsigned next = g.AddNode(KtGePoint3d(std::nextafter(big, HUGE_VAL), -big, 0));
    EXPECT_EQ(next, 2u);
    EXPECT_EQ(g.AddNode(KtGePoint3d(std::nextafter(big, HUGE_VAL), -big, 0)), next);
    EXPECT_EQ(g.AddNode(KtGePoint3d(big, big, 0)), 3u);
    const double far = std::numeric_limits<double>::max();
    EXPECT_EQ(g.AddNode(KtGePoint3d(-far, far, 0)), 4u);
    EXPECT_EQ(g.AddNode(KtGePoint3d(-far, far, 0)), 4u);
    EXPECT_EQ(g.Count(), 5u);
}

// The sweep's work limits leave honest dense drawings alone: the regular
// star {n/k} (n prime) crosses itself n (k - 1) times at distinct points,
// each crossing adding a node and two edges.
TEST(PolyNodeArray, DenseStarsAreSplitAtEveryCrossing)
{
    const double pi = std::acos(-1.0);
    struct Star {
        unsigned n, k;
    };
    for (const Star& star : {Star{31, 15}, Star{61, 30}}) {
        const unsigned n = star.n, k = star.k;
        SCOPED_TRACE(n);
        Graph g;
        auto corner = [&](unsigned i) {
            const double t = 2 * pi * ((i * k) % n) / n;
            return KtGePoint3d(100 * std::cos(t), 100 * std::sin(t), 0);
        };
        for (unsigned i = 0; i < n; ++i) {
            const KtGePoint3d p = corner(i), q = corner(i + 1);
            addSegment(g, {p.x, p.y, q.x, q.y});
        }
        ASSERT_EQ(g.IntersectEdges(), 1);
        const unsigned crossings = n * (k - 1);
        EXPECT_EQ(g.EdgeCount(), n + 2 * crossings);
        unsigned used = 0;
        for (unsigned i = 0; i < g.Count(); ++i)
            used += g.Node(i).edges.IsEmpty() ? 0u : 1u;
        EXPECT_EQ(used, n + crossings);
    }
}

} // namespace
