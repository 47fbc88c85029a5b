// Regular polygons from a centre and a corner or a side's mid point.
#include "core/render/CAD_Geo.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1, 0), 0, 6, points), 0);
    EXPECT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), 0, 2, points), 0);
    EXPECT_EQ(CAD_GeoRegularPolygon(nullptr, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), 0, -5, points), 0);
    ASSERT_EQ(points.GetSize(), 1);
    EXPECT_EQ(points[0].x, 9.0);
}

} // namespace
