// The entity coordinate system of polys: a regular poly turns about its
// centre towards its first corner or the middle of its closing side, an open
// or closed one lies along its first side from its first vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

struct Case {
    const char* what;
    std::uint32_t flags;
    std::vector<KtGePoint3d> points;
    AcGePoint3d origin;
    AcGeVector3d x, y;
};

class KtDbPolyECSTest : public KtUtilTest {};

TEST_F(KtDbPolyECSTest, FramesByPolyKind)
{
    const double h = std::sqrt(0.5);
    const std::vector<KtGePoint3d> diamond = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    // Y = normal x X, the normal up: X turned a quarter anticlockwise.
    const Case cases[] = {
        {"inscribed: towards the first corner", KtDbPoly::kClosed | KtDbPoly::kInscribed, diamond, {0, 0, 0}, {1, 0, 0},
            {0, 1, 0}},
        {"circumscribed: towards the closing side's middle (0.5, -0.5)", KtDbPoly::kClosed | KtDbPoly::kCircumscribed,
            diamond, {0, 0, 0}, {h, -h, 0}, {h, h, 0}},
        {"open: along the first side", 0, {{0, 0, 0}, {3, 4, 0}, {5, 5, 0}}, {0, 0, 0}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}},
        {"closed, first side of no length: world X", KtDbPoly::kClosed, {{2, 2, 0}, {2, 2, 0}, {5, 3, 0}}, {2, 2, 0},
            {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KtGePoint3d> points = c.points;
        KtGePoly record;
        record.m_flags = c.flags;
        record.m_count = std::uint32_t(points.size());
        record.m_points = points.data();
        KtDbPoly poly;
        ASSERT_EQ(poly.SetPOLY(record), KT_STATUS_OK);
        const KtGeMatrix3d m = poly.ECSMatrix();
        const AcGeVector3d axes[3] = {c.x, c.y, AcGeVector3d(0, 0, 1)};
        const double origin[3] = {c.origin.x, c.origin.y, c.origin.z};
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(m(r, 3), origin[r], 1e-12) << r;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(m(r, k), r == 0 ? axes[k].x : r == 1 ? axes[k].y : axes[k].z, 1e-12) << r << k;
        }
    }
}

} // namespace
