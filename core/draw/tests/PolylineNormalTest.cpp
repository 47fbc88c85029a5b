// The normal a new polyline is drawn in, worked out by hand for plan and
// tilted views: the UCS normal for a polyline that spans a plane, else the
// plane through its one segment that faces the viewer, on the UCS normal's
// side.
#include "core/draw/PolylineNormal.h"

#include <cmath>
#include <vector>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

const double kR = std::sqrt(0.5);

class PolylineNormalTest : public KtDrawTest {
protected:
    AcGeVector3d NormalOf(std::vector<KtGePoint3d> points)
    {
        KtGePoly poly;
        poly.m_points = points.data();
        poly.m_count = static_cast<uint32_t>(points.size());
        return PolylineNormal(view.get(), poly);
    }
};

TEST_F(PolylineNormalTest, NormalsByViewAndPoints)
{
    struct Case {
        const char* name;
        KtGePoint3d eye;
        std::vector<KtGePoint3d> points;
        AcGeVector3d normal;
    } cases[] = {
        {"plan, triangle", {0, 0, 10}, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {0, 0, 1}},
        {"plan, one segment", {0, 0, 10}, {{0, 0, 0}, {4, 0, 0}}, {0, 0, 1}},
        {"tilted, triangle", {0, -10, 10}, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {0, 0, 1}},
        {"tilted, one segment faces the viewer", {0, -10, 10}, {{0, 0, 0}, {4, 0, 0}}, {0, -kR, kR}},
        {"tilted, three points on one line", {0, -10, 10}, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {0, -kR, kR}},
        {"tilted, a repeated point", {0, -10, 10}, {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}}, {0, -kR, kR}},
        {"from below, turned to the UCS normal's side", {0, 10, -10}, {{0, 0, 0}, {4, 0, 0}}, {0, -kR, kR}},
        {"the segment along the sight", {0, 0, 10}, {{0, 0, 0}, {0, 0, 4}}, {0, 0, 1}},
        {"four points", {0, -10, 10}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetView(c.eye, KtGePoint3d(0, 0, 0));
        const AcGeVector3d n = NormalOf(c.points);
        EXPECT_NEAR(n.x, c.normal.x, 1e-12);
        EXPECT_NEAR(n.y, c.normal.y, 1e-12);
        EXPECT_NEAR(n.z, c.normal.z, 1e-12);
    }
}

TEST_F(PolylineNormalTest, TheDrawingsUcsNormalHolds)
{
    // A UCS standing on the world's y-z plane: its normal is world x.
    ASSERT_TRUE(dwg->SetUCS(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0)));
    view->SetView(KtGePoint3d(10, 0, 0), KtGePoint3d(0, 0, 0));
    AcGeVector3d n = NormalOf({{0, 0, 0}, {0, 4, 0}, {0, 4, 3}});
    EXPECT_NEAR(n.x, 1, 1e-12);
    EXPECT_NEAR(n.y, 0, 1e-12);
    EXPECT_NEAR(n.z, 0, 1e-12);
    // Seen from the world's minus-x side the one segment's plane still
    // faces the UCS normal.
    view->SetView(KtGePoint3d(-10, 0, 10), KtGePoint3d(0, 0, 0));
    n = NormalOf({{0, 0, 0}, {0, 4, 0}});
    EXPECT_NEAR(n.x, kR, 1e-12);
    EXPECT_NEAR(n.y, 0, 1e-12);
    EXPECT_NEAR(n.z, -kR, 1e-12);
}

TEST_F(PolylineNormalTest, NoViewOrNoPointsGiveTheUcsNormal)
{
    KtGePoint3d points[2] = {{0, 0, 0}, {4, 0, 0}};
    KtGePoly poly;
    poly.m_points = points;
    poly.m_count = 2;
    const AcGeVector3d n = PolylineNormal(nullptr, poly);
    EXPECT_EQ(n, AcGeVector3d(0, 0, 1));
    KtGePoly empty;
    EXPECT_EQ(PolylineNormal(view.get(), empty), AcGeVector3d(0, 0, 1));
}

} // namespace
