// Regular polygons from a centre and a corner or a side's mid point.
#include "core/render/CAD_Geo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

using CAD_GeoTest = KtUtilTest;

TEST_F(CAD_GeoTest, ASquareFromACornerOrASidesMidPoint)
{
    const struct {
        int mode;
        std::vector<KtGePoint3d> corners;
    } cases[] = {
        {0, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}},
        {kGeoPolygonSideMid, {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}}},
    };
    for (const auto& c : cases) {
        KtGePoint3dArray points;
        ASSERT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 7), c.mode, 4, points), 1);
        ASSERT_EQ(points.GetSize(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(points[i].x, c.corners[size_t(i)].x, 1e-12) << c.mode << " " << i;
            EXPECT_NEAR(points[i].y, c.corners[size_t(i)].y, 1e-12) << c.mode << " " << i;
            EXPECT_EQ(points[i].z, 0.0);
        }
    }
}

TEST_F(CAD_GeoTest, SidesAreLimitedAndDegenerateInputIsRefused)
{
    ASSERT_EQ(KtIni::SetIndex(kMaxVertices, 4096), KT_STATUS_OK);
    KtGePoint3dArray points;
    ASSERT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), 0, 10000, points), 1);
    EXPECT_EQ(points.GetSize(), 4095);
    points.RemoveAll();
    points.Add(KtGePoint3d(9, 9, 9));
    const double nan = std::nan("");
    EXPECT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1, 0), 0, 6, points), 0);
    EXPECT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), 0, 0, points), 0);
    EXPECT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), 0, -5, points), 0);
    EXPECT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(0, 0, 0), KtGePoint3d(nan, 0, 0), 0, 6, points), 0);
    EXPECT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(0, nan, 0), KtGePoint3d(1, 0, 0), 2, 6, points), 0);
    ASSERT_EQ(points.GetSize(), 1);
    EXPECT_EQ(points[0].x, 9.0);
}

TEST_F(CAD_GeoTest, TheSideCountFollowsMaxVertices)
{
    const struct {
        int maxVertices, sides, written;
    } cases[] = {{4096, 10000, 4095}, {325, 10000, 324}, {325, 324, 324}, {325, 200, 200}, {32000, 10000, 10000}};
    for (const auto& c : cases) {
        ASSERT_EQ(KtIni::SetIndex(kMaxVertices, c.maxVertices), KT_STATUS_OK);
        KtGePoint3dArray points;
        ASSERT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(1, 2, 0), KtGePoint3d(4, 2, 0), 0, c.sides, points), 1);
        ASSERT_EQ(points.GetSize(), c.written) << c.maxVertices << " " << c.sides;
        // Every corner on the circle of radius 3, one step apart.
        const double step = 2 * M_PI / c.written;
        for (int i = 0; i < points.GetSize(); i += 97) {
            EXPECT_NEAR(std::hypot(points[i].x - 1, points[i].y - 2), 3.0, 1e-9);
            EXPECT_NEAR(points[i].x, 1 + 3 * std::cos(i * step), 1e-9) << i;
            EXPECT_NEAR(points[i].y, 2 + 3 * std::sin(i * step), 1e-9) << i;
        }
    }
    ASSERT_EQ(KtIni::SetIndex(kMaxVertices, 4096), KT_STATUS_OK);
}

// Two sides have no side mid point (cos of a quarter turn counts as zero):
// either way the corners are the point and the one opposite it.
TEST_F(CAD_GeoTest, TwoSidesAreThePointAndItsOpposite)
{
    for (int mode : {0, kGeoPolygonSideMid}) {
        KtGePoint3dArray points;
        ASSERT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(1, 1, 0), KtGePoint3d(3, 1, 0), mode, 2, points), 1);
        ASSERT_EQ(points.GetSize(), 2);
        EXPECT_NEAR(points[0].x, 3, 1e-12);
        EXPECT_NEAR(points[0].y, 1, 1e-12);
        EXPECT_NEAR(points[1].x, -1, 1e-12) << mode;
        EXPECT_NEAR(points[1].y, 1, 1e-12) << mode;
    }
}

// A hexagon whose side mid point is (0,2): corners 2/cos(30 degrees) out,
// the first half a step past the mid point's direction.
TEST_F(CAD_GeoTest, SideMidModeMovesOutByTheApothem)
{
    KtGePoint3dArray points;
    ASSERT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 2, 0), kGeoPolygonSideMid, 6, points),
        1);
    ASSERT_EQ(points.GetSize(), 6);
    const double r = 4 / std::sqrt(3.0);
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 2 + M_PI / 6 + i * M_PI / 3;
        EXPECT_NEAR(points[i].x, r * std::cos(a), 1e-12) << i;
        EXPECT_NEAR(points[i].y, r * std::sin(a), 1e-12) << i;
    }
    // The side from the last corner to the first has the point given as its mid point.
    EXPECT_NEAR((points[5].x + points[0].x) / 2, 0.0, 1e-12);
    EXPECT_NEAR((points[5].y + points[0].y) / 2, 2.0, 1e-12);
}

} // namespace
