#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/poly/KtGePolyIndex.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/poly/tests/KtGePolyTestShapes.h"

namespace {

// A wavy ring with a square hole, its vertices on a coarse grid so that
// many query points sit exactly on vertices, edges and their ray levels.
KtGePolygon WavyWithHole()
{
    std::vector<KtGePoint3d> pts;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * 3.141592653589793 * i / n;
        const double r = 40 + 6 * std::sin(13 * t);
        pts.emplace_back(std::round(r * std::cos(t) * 4) / 4, std::round(r * std::sin(t) * 4) / 4, 0);
    }
    KtGePolygon p = FromPoints(pts);
    KtGePolygon hole(KtGePoint3d(-10, -10, 0), KtGePoint3d(-10, 10, 0), KtGePoint3d(10, 10, 0), KtGePoint3d(10, -10, 0));
    p.AddHole(hole);
    return p;
}

TEST(PointLocator, AnswersAsThePolygonsOwnWalk)
{
    const KtGePolygon p = WavyWithHole();
    const ktpoly::PointLocator loc(p);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grid(-200, 200);
    std::uniform_real_distribution<double> any(-50, 50);
    int counts[3] = {0, 0, 0};
    for (int k = 0; k < 20000; ++k) {
        AcGePoint2d q;
        switch (k % 4) {
        case 0: // on the quarter grid of the vertices
            q = AcGePoint2d(grid(rng) / 4.0, grid(rng) / 4.0);
            break;
        case 1: { // a vertex itself, or an edge's midpoint
            const unsigned i = static_cast<unsigned>(k / 4) % p.NumberPoints();
            const KtGePoint3d& a = *p.Point(i);
            const KtGePoint3d& b = *p.Point((i + 1) % p.NumberPoints());
            q = k % 8 == 1 ? AcGePoint2d(a.x, a.y) : AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2);
            break;
        }
        default:
            q = AcGePoint2d(any(rng), any(rng));
        }
        const int want = p.IsPointInOutEdge(q);
        ASSERT_EQ(loc.Locate(q), want) << q.x << " " << q.y;
        ++counts[want];
    }
    // The sample reaches all three answers.
    EXPECT_GT(counts[0], 1000);
    EXPECT_GT(counts[1], 1000);
    EXPECT_GT(counts[2], 100);
}

// Points near both ends of the doubles' range: the height overflows (1.5e308
// each way), or only the sums over the edges do (0.85e308). The locator
// answers as the polygon's own walk does, not from a slab count made of
// infinities.
TEST(PointLocator, HeightsNearTheDoublesEndAnswerAsTheWalk)
{
    for (const double big : {1.5e308, 0.85e308}) {
        SCOPED_TRACE(big);
        std::vector<KtGePoint3d> pts;
        for (int i = 0; i < 20; ++i) {
            const double t = 2 * 3.141592653589793 * i / 20;
            pts.emplace_back(big * std::cos(t), big * std::sin(t), 0);
        }
        KtGePolygon p = FromPoints(pts);
        const ktpoly::PointLocator loc(p);
        for (const AcGePoint2d& q : {AcGePoint2d(0, 0), AcGePoint2d(1e308, 0), AcGePoint2d(0, -1.6e308),
                 AcGePoint2d(pts[3].x, pts[3].y), AcGePoint2d(1.7e308, 1.7e308)})
            EXPECT_EQ(loc.Locate(q), p.IsPointInOutEdge(q)) << q.x << " " << q.y;
        EXPECT_EQ(loc.Locate(AcGePoint2d(0, 0)), KtGePolygon::kInside);
    }
}

TEST(PointLocator, EdgesWithEqualAndNearlyEqualEnds)
{
    // A comb of 60 teeth pointing right: their tips are vertical edges at
    // x = 10 + k * 1e-9 (ends that agree in all but their last bits), and
    // every other tooth's tip at exactly x = 10, so that the index orders
    // long runs of equal and nearly equal ends.
    std::vector<KtGePoint3d> pts;
    const int teeth = 60;
    pts.emplace_back(0, 0, 0);
    for (int k = 0; k < teeth; ++k) {
        const double tip = k % 2 == 0 ? 10.0 : 10.0 + k * 1e-9;
        pts.emplace_back(2, 2.0 * k, 0);
        pts.emplace_back(tip, 2.0 * k, 0);
        pts.emplace_back(tip, 2.0 * k + 1, 0);
        pts.emplace_back(2, 2.0 * k + 1, 0);
    }
    pts.emplace_back(0, 2.0 * teeth, 0);
    KtGePolygon p = FromPoints(pts);
    const ktpoly::PointLocator loc(p);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> y(-1, 2.0 * teeth + 1), near(-3e-9, 3e-9), x(-1, 12);
    int counts[3] = {0, 0, 0};
    for (int k = 0; k < 20000; ++k) {
        // Half of them just left or right of the tips, the rest anywhere.
        const AcGePoint2d q(k % 2 == 0 ? 10.0 + (k / 2 % teeth) * 1e-9 + near(rng) : x(rng), y(rng));
        const int want = p.IsPointInOutEdge(q);
        ASSERT_EQ(loc.Locate(q), want) << q.x << " " << q.y;
        ++counts[want];
    }
    EXPECT_GT(counts[0], 1000);
    EXPECT_GT(counts[1], 1000);
}

TEST(PointLocator, FollowsLoopsAddedLater)
{
    KtGePolygon p = WavyWithHole();
    ktpoly::PointLocator loc(p);
    const AcGePoint2d q(25, 25);
    ASSERT_EQ(loc.Locate(q), KtGePolygon::kInside);
    const unsigned first = p.NumberPoints();
    p.AddHole(KtGePolygon(KtGePoint3d(20, 20, 0), KtGePoint3d(20, 30, 0), KtGePoint3d(30, 30, 0), KtGePoint3d(30, 20, 0)));
    loc.AddLoop(first, 4);
    EXPECT_EQ(loc.Locate(q), KtGePolygon::kOutside);
    EXPECT_EQ(loc.Locate(AcGePoint2d(20, 25)), KtGePolygon::kOnEdge);

    // More holes of several widths on the quarter grid, sharing slabs with
    // the ring and with each other: still the walk's answers everywhere.
    const double holes[][4] = {{-30, 12, -22, 18}, {-36, -4, 36, -2}, {14, -20, 16, -12}, {-4, 14, 4, 15}};
    for (const auto& h : holes) {
        const unsigned at = p.NumberPoints();
        p.AddHole(KtGePolygon(KtGePoint3d(h[0], h[1], 0), KtGePoint3d(h[0], h[3], 0), KtGePoint3d(h[2], h[3], 0),
            KtGePoint3d(h[2], h[1], 0)));
        loc.AddLoop(at, 4);
    }
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> grid(-200, 200);
    std::uniform_real_distribution<double> any(-50, 50);
    for (int k = 0; k < 8000; ++k) {
        const AcGePoint2d r = k % 2 == 0 ? AcGePoint2d(grid(rng) / 4.0, grid(rng) / 4.0) : AcGePoint2d(any(rng), any(rng));
        ASSERT_EQ(loc.Locate(r), p.IsPointInOutEdge(r)) << r.x << " " << r.y;
    }
    // In the ring and the long strip: out; where the strip crosses the
    // square hole the two cancel.
    EXPECT_EQ(loc.Locate(AcGePoint2d(30, -3)), KtGePolygon::kOutside);
    EXPECT_EQ(loc.Locate(AcGePoint2d(0, -3)), KtGePolygon::kInside);
    EXPECT_EQ(loc.Locate(AcGePoint2d(30, -2)), KtGePolygon::kOnEdge);
}

TEST(MergedPoints, FindsTheLastPointWithinTheDistanceAsALinearSearch)
{
    const double d = 1.5e-9;
    ktpoly::MergedPoints table(d);
    std::vector<KtGePoint3d> plain;
    std::mt19937 rng(11);
    // Clusters a few distances wide, so that many points have several
    // candidates and some sit right at the distance.
    std::uniform_int_distribution<int> centre(-3, 3), step(-4, 4);
    for (int k = 0; k < 5000; ++k) {
        const double x = centre(rng) + step(rng) * 0.5e-9 + (k % 3 == 0 ? 1.5e-9 : 0.0);
        const double y = centre(rng) * 1e3 + step(rng) * 0.5e-9;
        int want = -1;
        for (int i = static_cast<int>(plain.size()) - 1; i >= 0; --i)
            if (std::fabs(plain[static_cast<size_t>(i)].x - x) < d && std::fabs(plain[static_cast<size_t>(i)].y - y) < d) {
                want = i;
                break;
            }
        ASSERT_EQ(table.Find(x, y), want) << k;
        if (want < 0 || k % 5 == 0) {
            // Some points enter without a search, as the second operand's
            // own points do when they are not merged.
            table.Append(KtGePoint3d(x, y, 0));
            plain.emplace_back(x, y, 0);
        }
    }
    // Far coordinates are searched too.
    const int far = table.Append(KtGePoint3d(1e300, -1e300, 0));
    EXPECT_EQ(table.Find(1e300, -1e300), far);
    EXPECT_EQ(table.Find(1e300, 0), -1);
}

} // namespace
