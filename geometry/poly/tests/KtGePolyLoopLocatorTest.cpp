// The banded point location of the region search answers as the polygon's
// own point test does: inside, outside and on the edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/poly/KtGePolyLoopLocator.h"

namespace {

TEST(PolyLoopLocator, AgreesWithThePolygonsOwnTest)
{
    std::mt19937 rng(164);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 12; ++round) {
        // A star-shaped loop of up to 400 points, on a coarse grid in odd
        // rounds so that points fall on its vertices and along its edges.
        const int n = 3 + static_cast<int>(unit(rng) * 400);
        const bool grid = round % 2 == 1;
        std::vector<KtGePoint3d> pts;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * 3.141592653589793 * k / n, r = 20.0 + 80.0 * unit(rng);
            double x = r * std::cos(a), y = r * std::sin(a);
            if (grid) {
                x = std::round(x);
                y = std::round(y);
            }
            pts.emplace_back(x, y, 0.0);
        }
        if (round == 4)
            std::reverse(pts.begin(), pts.end()); // clockwise
        const KtGePolygon loop(pts.data(), static_cast<unsigned>(pts.size()));
        const KtGePolyLoopLocator locator(loop);
        std::vector<KtGePoint3d> queries;
        for (int k = 0; k < 3000; ++k) {
            double x = -110 + 220 * unit(rng), y = -110 + 220 * unit(rng);
            if (grid) {
                x = std::round(x);
                y = std::round(y);
            }
            queries.emplace_back(x, y, 0.0);
        }
        for (size_t k = 0; k < pts.size(); ++k) {
            const KtGePoint3d& a = pts[k];
            const KtGePoint3d& b = pts[(k + 1) % pts.size()];
            queries.push_back(a);
            queries.emplace_back((a.x + b.x) / 2, (a.y + b.y) / 2, 0.0);
            queries.emplace_back((a.x + b.x) / 2 + 1e-11, (a.y + b.y) / 2 - 1e-11, 0.0);
            queries.emplace_back((a.x + b.x) / 2 + 1e-7, (a.y + b.y) / 2, 0.0);
        }
        int inside = 0, onEdge = 0;
        for (const KtGePoint3d& q : queries) {
            const int expected = loop.IsPointInOutEdge(q);
            ASSERT_EQ(locator.Locate(q), expected) << "round " << round << " at " << q.x << ", " << q.y;
            inside += expected == KtGePolygon::kInside ? 1 : 0;
            onEdge += expected == KtGePolygon::kOnEdge ? 1 : 0;
        }
        EXPECT_GT(inside, 100);
        EXPECT_GE(onEdge, n);
    }
}

TEST(PolyLoopLocator, DegenerateLoops)
{
    const KtGePolygon empty;
    EXPECT_EQ(KtGePolyLoopLocator(empty).Locate(KtGePoint3d(0, 0, 0)), KtGePolygon::kOutside);
    // Flat in y: every point goes to the polygon's own test.
    const KtGePoint3d flat[] = {{0, 0, 0}, {5, 0, 0}, {9, 0, 0}};
    const KtGePolygon line(flat, 3);
    const KtGePolyLoopLocator l(line);
    for (const KtGePoint3d& q : {KtGePoint3d(2, 0, 0), KtGePoint3d(2, 1, 0), KtGePoint3d(std::nan(""), 0, 0)})
        EXPECT_EQ(l.Locate(q), line.IsPointInOutEdge(q));
}

} // namespace
