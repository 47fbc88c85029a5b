// The fill outline: the polyline itself when it needs no copy, its arcs cut
// into pieces and cached, the union of a wide polyline's faces against its
// area worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

void SetPoly(KtDbPoly& poly, std::vector<KtGePoint3d> points, std::uint32_t flags, double width,
             std::vector<KtGeVertex> vertices = {})
{
    KtGePoly header;
    header.m_flags = flags | (vertices.empty() ? 0u : KtGePoly::kHasVertexData);
    header.m_count = static_cast<std::uint32_t>(points.size());
    header.m_points = points.data();
    header.m_vertices = vertices.empty() ? nullptr : vertices.data();
    header.m_width = width;
    ASSERT_EQ(poly.SetPOLY(header), KT_STATUS_OK);
}

// The shoelace area of the fill's loops (straight pieces only).
double Area(const KtGePoly& fill)
{
    double sum = 0.0;
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < fill.m_count; ++i) {
        const bool lastOfLoop = i + 1 == fill.m_count ||
                                (fill.m_vertices && fill.m_vertices[i + 1].isLoopHeader());
        const KtGePoint3d& p = fill.m_points[i];
        const KtGePoint3d& q = lastOfLoop ? fill.m_points[start] : fill.m_points[i + 1];
        sum += p.x * q.y - q.x * p.y;
        if (lastOfLoop)
            start = i + 1;
    }
    return sum / 2;
}

TEST(KtGeFacelist2dFill, PlainClosedPolylineIsItsOwnFill)
{
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, KtDbPoly::kClosed, 0.0);
    KtGeFacelist2d list(&poly);
    KtGePoly fill;
    ASSERT_TRUE(list.GetFillPOLY(fill, false, 2, true));
    EXPECT_EQ(fill.m_points, poly.Points()) << "no copy";
    EXPECT_EQ(fill.m_count, 3u);
    EXPECT_TRUE(fill.isClosed());
    EXPECT_DOUBLE_EQ(Area(fill), 6.0);

    KtDbPoly open;
    SetPoly(open, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 0, 0.0);
    KtGeFacelist2d openList(&open);
    EXPECT_FALSE(openList.GetFillPOLY(fill, false, 2, true)) << "an open poly has no fill without allowOpen";
    KtGeFacelist2d orphan;
    EXPECT_FALSE(orphan.GetFillPOLY(fill, true, 2, true));
}

TEST(KtGeFacelist2dFill, ArcsAreCutAndTheResultCached)
{
    // A unit square whose top edge, from (1, 1) to (0, 1), is a half circle
    // turning left (bulging up): area 1 + pi/8 less what the chords cut.
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, KtDbPoly::kClosed, 0.0,
            {KtGeVertex(), KtGeVertex(), KtGeVertex(1.0, 0), KtGeVertex()});
    KtGeFacelist2d list(&poly);
    KtGePoly fill;
    ASSERT_TRUE(list.GetFillPOLY(fill, false, 2, true));
    const double pi = std::acos(-1.0);
    const unsigned n = KtGePoly::CalcSegsInBulge(KtGeAngle(pi), 36) + 1;
    EXPECT_EQ(fill.m_count, 4 + (n - 1));
    EXPECT_EQ(fill.m_vertices, nullptr) << "one loop: no vertex data";
    // n chords of a half circle of radius 0.5 enclose n/2 r^2 sin(pi/n).
    EXPECT_NEAR(Area(fill), 1.0 + n / 2.0 * 0.25 * std::sin(pi / n), 1e-9);
    for (std::uint32_t i = 3; i < 3 + n - 1; ++i)
        EXPECT_NEAR(std::hypot(fill.m_points[i].x - 0.5, fill.m_points[i].y - 1.0), 0.5, 1e-12) << i;
    const KtGePoint3d* cached = fill.m_points;
    KtGePoly again;
    ASSERT_TRUE(list.GetFillPOLY(again, false, 2, true));
    EXPECT_EQ(again.m_points, cached);
    EXPECT_EQ(again.m_count, fill.m_count);
}

TEST(KtGeFacelist2dFill, WidePolylineFillsTheUnionOfItsFaces)
{
    // (0, 0) to (4, 0) to (4, 4), width 2: two mitred trapezoids of area 8
    // sharing the mitre edge, 16 together.
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 0, 2.0);
    KtGeFacelist2d list(&poly);
    KtGePoly fill;
    EXPECT_FALSE(list.GetFillPOLY(fill, false, 2, true));
    ASSERT_TRUE(list.GetFillPOLY(fill, true, 2, true));
    EXPECT_TRUE(fill.isClosed());
    EXPECT_TRUE(list.Flags() & KtGeFacelist2d::kFillIsUnion);
    EXPECT_NEAR(std::fabs(Area(fill)), 16.0, 1e-6);
    ASSERT_TRUE(fill.m_vertices);
    for (std::uint32_t i = 1; i < fill.m_count; ++i)
        EXPECT_FALSE(fill.m_vertices[i].isLoopHeader()) << "one outline, not two loops side by side";
    // The L's outer corner (5, -1) and inner corner (3, 1) are on it.
    int corners = 0;
    for (std::uint32_t i = 0; i < fill.m_count; ++i)
        corners += fill.m_points[i].isEqualTo(KtGePoint3d(5, -1, 0)) || fill.m_points[i].isEqualTo(KtGePoint3d(3, 1, 0));
    EXPECT_EQ(corners, 2);
}

} // namespace

namespace {

TEST(KtGeFacelist2dFill, ThePolyCachesItsListPerLevelUntilItChanges)
{
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {4, 0, 0}}, 0, 2.0);
    KtGeFacelist2d* list = poly.GetFaceList(2);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1u);
    EXPECT_EQ(poly.GetFaceList(2), list);
    EXPECT_EQ(list->Points()[list->Faces()[0].startLeft], KtGePoint3d(0, 1, 0));
    poly.SetWidth(4.0);
    KtGeFacelist2d* rebuilt = poly.GetFaceList(2);
    EXPECT_EQ(rebuilt->Points()[rebuilt->Faces()[0].startLeft], KtGePoint3d(0, 2, 0)) << "the change dropped the old list";
    EXPECT_EQ(poly.GetFaceList(0)->Level(), 0u);
}

} // namespace
