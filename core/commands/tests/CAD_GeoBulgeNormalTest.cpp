// The normal in which a polyline being drawn bulges: a single segment (two
// points, or three whose last two are one) bulges in the plane through it
// that holds the UCS normal, a segment along that normal still gets one, a
// planar polyline keeps its own plane turned to the UCS normal's side, and
// any other takes the UCS normal.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/commands/KtRubberband.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

class CAD_GeoBulgeNormalTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        KtCmdDrawingTest::SetUp();
        host.drawing = dwg.get();
    }
    AcGeVector3d NormalOf(std::vector<KtGePoint3d> points)
    {
        KtGePoly poly;
        poly.m_points = points.data();
        poly.m_count = static_cast<uint32_t>(points.size());
        return CAD_GeoBulgeNormal(view.get(), poly);
    }
};

void ExpectVector(const AcGeVector3d& v, double x, double y, double z)
{
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
    EXPECT_NEAR(v.z, z, 1e-12);
}

TEST_F(CAD_GeoBulgeNormalTest, InThePlanUcs)
{
    const double h = 1 / std::sqrt(2.0);
    const struct {
        const char* name;
        std::vector<KtGePoint3d> points;
        AcGeVector3d expected;
    } rows[] = {
        {"one segment in plan", {{0, 0, 0}, {3, 1, 0}}, {0, 0, 1}},
        {"one segment and the rubber point on its end", {{0, 0, 0}, {3, 1, 0}, {3, 1, 0}}, {0, 0, 1}},
        {"one rising segment: the upright plane through it", {{0, 0, 0}, {2, 0, 2}}, {-h, 0, h}},
        {"a segment along the UCS normal: v x X", {{0, 0, 0}, {0, 0, 5}}, {0, 1, 0}},
        {"a clockwise plan polyline turned up", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {0, 0, 1}},
        {"a tilted planar polyline", {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {0, -h, h}},
        {"the same, wound the other way", {{0, 1, 1}, {1, 0, 0}, {0, 0, 0}}, {0, -h, h}},
        {"not planar: the UCS normal", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, -1}}, {0, 0, 1}},
        {"one point: the UCS normal", {{4, 4, 0}}, {0, 0, 1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const AcGeVector3d n = NormalOf(r.points);
        ExpectVector(n, r.expected.x, r.expected.y, r.expected.z);
    }
}

TEST_F(CAD_GeoBulgeNormalTest, InATiltedUcs)
{
    // The UCS of the front: its normal is -Y.
    ASSERT_TRUE(
        dwg->SetUCS(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0)));
    ExpectVector(NormalOf({{0, 0, 0}, {4, 0, 0}}), 0, -1, 0);
    // A polyline in the UCS plane, wound either way, faces its normal.
    ExpectVector(NormalOf({{0, 0, 0}, {3, 0, 0}, {3, 0, 2}}), 0, -1, 0);
    ExpectVector(NormalOf({{3, 0, 2}, {3, 0, 0}, {0, 0, 0}}), 0, -1, 0);
    // A segment along the normal: v x Z, as the UCS is not the plan one.
    ExpectVector(NormalOf({{0, 0, 0}, {0, -3, 0}}), -1, 0, 0);
}

} // namespace
