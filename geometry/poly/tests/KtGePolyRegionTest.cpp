// The region around a picked point: outer boundary, islands, lines that
// bound nothing, abort.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/poly/KtGePolyNodeArray.h"

namespace {

using Graph = KtGePolygon::PolyNodeArray;

struct Seg {
    double x1, y1, x2, y2;
};

void addSegment(Graph& g, const Seg& s)
{
    const unsigned a = g.AddNode(KtGePoint3d(s.x1, s.y1, 0));
    const unsigned b = g.AddNode(KtGePoint3d(s.x2, s.y2, 0));
    g.AddEdge(a, b);
}

void addRect(Graph& g, double x0, double y0, double x1, double y1)
{
    addSegment(g, {x0, y0, x1, y0});
    addSegment(g, {x1, y0, x1, y1});
    addSegment(g, {x1, y1, x0, y1});
    addSegment(g, {x0, y1, x0, y0});
}

struct RegionRow {
    const char* name;
    std::vector<Seg> segs;
    double px, py;
    int status;
    double area; // of the region, holes taken off
    int holes;
    std::vector<std::pair<double, double>> inside, outside;
};

class PolyRegion : public testing::TestWithParam<RegionRow> {};

TEST_P(PolyRegion, FindsTheRegionAroundThePoint)
{
    const RegionRow& row = GetParam();
    Graph g;
    for (const Seg& s : row.segs)
        addSegment(g, s);
    KtGePolygon result;
    KtGePoint3d p(row.px, row.py, 0);
    ASSERT_EQ(g.MakePolygonFromPoint(p, result), row.status);
    if (row.status != 1) {
        EXPECT_EQ(result.NumberPoints(), 0u);
        return;
    }
    EXPECT_NEAR(std::fabs(result.Area2D()), row.area, 1e-9);
    EXPECT_EQ(result.NumberHoles(), row.holes);
    EXPECT_NE(result.IsPointInOutEdge(AcGePoint2d(row.px, row.py)), KtGePolygon::kOutside);
    for (const auto& [x, y] : row.inside)
        EXPECT_EQ(result.IsPointInOutEdge(AcGePoint2d(x, y)), KtGePolygon::kInside) << x << "," << y;
    for (const auto& [x, y] : row.outside)
        EXPECT_EQ(result.IsPointInOutEdge(AcGePoint2d(x, y)), KtGePolygon::kOutside) << x << "," << y;
}

std::vector<Seg> rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
}

std::vector<Seg> join(std::vector<std::vector<Seg>> parts)
{
    std::vector<Seg> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const RegionRow kRegionRows[] = {
    {"Square", rect(0, 0, 10, 10), 3, 4, 1, 100, 0, {{9, 9}}, {{11, 5}}},
    {"RingWithIsland", join({rect(0, 0, 10, 10), rect(4, 4, 6, 6)}), 2, 2, 1, 96, 1, {{8, 8}, {1, 9}},
        {{5, 5}, {11, 5}}},
    // The milestone: a ring with its island and a line hanging off the ring,
    // one off the island and one loose inside.
    {"RingIslandAndHangingLines",
        join({rect(0, 0, 10, 10), rect(4, 4, 6, 6), {{10, 10, 14, 13}, {6, 6, 7, 8}, {1, 7, 3, 8}}}), 2, 2, 1, 96,
        1, {{8, 8}, {2, 7.6}}, {{5, 5}, {13, 12}}},
    {"PointInTheIsland", join({rect(0, 0, 10, 10), rect(4, 4, 6, 6)}), 5, 5.5, 1, 4, 0, {{4.5, 4.5}}, {{2, 2}}},
    {"OutsideEverything", join({rect(0, 0, 10, 10), rect(20, 0, 30, 10)}), 15, 5, 0, 0, 0, {}, {}},
    {"OnlyOpenLines", {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}}, 5, 5, 0, 0, 0, {}, {}},
    {"CoincidentSideCountsOnce", join({rect(0, 0, 10, 10), {{0, 0, 10, 0}, {2, 0, 7, 0}}}), 5, 1, 1, 100, 0,
        {{5, 9}}, {}},
    // Crossing lines: the region is the cell of the grid around the point.
    {"CellOfCrossingLines", {{0, 1, 10, 1}, {0, 3, 10, 3}, {2, -1, 2, 5}, {6, -1, 6, 5}}, 4, 2, 1, 8, 0, {{5.5, 2.5}},
        {{1, 2}, {4, 0.5}}},
    // A square with a line from one corner into the middle: the line hangs
    // and the region is the whole square.
    {"LineIntoTheMiddle", join({rect(0, 0, 10, 10), {{0, 0, 5, 5}}}), 7, 3, 1, 100, 0, {{1, 9}}, {}},
    // Two squares sharing a side: the one the point is in.
    {"NeighbourSquares", join({rect(0, 0, 10, 10), rect(10, 0, 20, 10)}), 15, 5, 1, 100, 0, {{19, 9}}, {{5, 5}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PolyRegion, testing::ValuesIn(kRegionRows),
    [](const testing::TestParamInfo<RegionRow>& info) { return std::string(info.param.name); });

TEST(PolyRegionAbort, EscapeHeldReturnsTwoAndLeavesTheResult)
{
    KtGePolygon result(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0));
    for (int stopAt : {1, 2, 5, 8}) {
        Graph g;
        addRect(g, 0, 0, 10, 10);
        int asked = 0;
        KtGePoint3d p(5, 5, 0);
        // The sweep asks once per edge (4), the duplicate pass once per node (4).
        const int r = g.MakePolygonFromPoint(p, result, [&] { return ++asked >= stopAt; });
        EXPECT_EQ(r, 2) << stopAt;
        EXPECT_EQ(result.NumberPoints(), 3u);
    }
    // Never stopped, the same graph gives its region.
    Graph g;
    addRect(g, 0, 0, 10, 10);
    KtGePoint3d p(5, 5, 0);
    EXPECT_EQ(g.MakePolygonFromPoint(p, result, [] { return false; }), 1);
    EXPECT_NEAR(result.Area2D(), 100.0, 1e-9);
}

} // namespace
