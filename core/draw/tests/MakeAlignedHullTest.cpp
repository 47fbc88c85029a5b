// The grid-aligned outline: its corners on square, rotated, isometric and
// polar grids, worked out by hand from the grid directions, and the inputs
// that give no outline.
#include "core/draw/MakeAlignedHull.h"

#include <cmath>
#include <limits>

#include "core/draw/tests/KtDrawTestSupport.h"
// The drawing reaches the font libraries; this program's one copy of their
// leak suppressions.
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// Components of a direction 30 degrees off the x axis, the angle of the isometric grids. The sine
// is written as 0.5 because the library's sine of M_PI / 6 can come out one rounding step below
// it.
const double kC30 = std::cos(M_PI / 6), kS30 = 0.5;

class MakeAlignedHullTest : public KtDrawTest {
protected:
    void Grid(int type, double angle = 0)
    {
        dwg->SetAlignToGrid(1);
        dwg->SetGridType(type);
        dwg->SetGridAngle(KtGeAngle(angle));
    }
};

// The corners are listed in order: the first point, the one reached along the grid's first
// direction, the far corner, and the one reached along the second direction. With square set on a
// grid the far corner need not be the second point.
struct HullCase {
    const char* name;
    int align; // 0: AlignToGrid off
    int gridType;
    double gridAngle;
    KtGePoint3d first, second;
    int square;
    int result;
    KtGePoint3d corners[4];
};

// Compares index by index, so the same outline started at another corner or turned the other way
// fails. The tolerance takes up the rounding of corners that come through sines and cosines.
void ExpectCorners(const KtGePoint3d* got, const KtGePoint3d* want)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "corner " << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << "corner " << i;
    }
}

TEST_F(MakeAlignedHullTest, CornersFollowTheGrid)
{
    // Second points built from the grid directions a and b: first + 2a + 1b.
    const KtGePoint3d rotated(2 * kC30 - kS30, 2 * kS30 + kC30, 0);
    // With a = (kC30, 0.5) and b = (-kC30, 0.5), 2a + b is (kC30, 1.5), about (0.866, 1.5).
    const KtGePoint3d isoTop(2 * kC30 - kC30, 2 * kS30 + kS30, 0);
    // On a grid, square takes the shorter side for both: from (1, 1) to (4, 3) the sides are 3 and
    // 2, so the far corner moves to (3, 3). On the polar grid the sides run along a ray and around
    // the origin, so (1, 0) and (0, 2) give radii 1 and 2 at angles 0 and 90 degrees.
    const HullCase cases[] = {
        {"plain", 0, 0, 0, {0, 0, 0}, {4, 2, 0}, 0, 1, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}},
        {"plain reversed, z kept per corner", 0, 0, 0, {4, 2, 1}, {0, 0, 3}, 0, 1,
            {{4, 2, 1}, {0, 2, 1}, {0, 0, 3}, {4, 0, 3}}},
        {"plain ignores square", 0, 0, 0, {0, 0, 0}, {4, 2, 0}, 1, 1, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}},
        {"square grid", 1, kHullGridXY, 0, {1, 1, 0}, {4, 3, 0}, 0, 1, {{1, 1, 0}, {4, 1, 0}, {4, 3, 0}, {1, 3, 0}}},
        {"square grid, square", 1, kHullGridXY, 0, {1, 1, 0}, {4, 3, 0}, 1, 1,
            {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}},
        {"grid rotated 30", 1, kHullGridXY, M_PI / 6, {0, 0, 0}, rotated, 0, 1,
            {{0, 0, 0}, {2 * kC30, 2 * kS30, 0}, rotated, {-kS30, kC30, 0}}},
        {"grid rotated 30, square", 1, kHullGridXY, M_PI / 6, {0, 0, 0}, rotated, 1, 1,
            {{0, 0, 0}, {kC30, kS30, 0}, {kC30 - kS30, kS30 + kC30, 0}, {-kS30, kC30, 0}}},
        {"isometric top", 1, kHullGridIsoTop, 0, {0, 0, 0}, isoTop, 0, 1,
            {{0, 0, 0}, {2 * kC30, 1, 0}, isoTop, {-kC30, 0.5, 0}}},
        {"isometric top, square", 1, kHullGridIsoTop, 0, {0, 0, 0}, isoTop, 1, 1,
            {{0, 0, 0}, {kC30, 0.5, 0}, {0, 1, 0}, {-kC30, 0.5, 0}}},
        {"isometric left", 1, kHullGridIsoLeft, 0, {0, 0, 0}, {-kC30, 2.5, 0}, 0, 1,
            {{0, 0, 0}, {0, 2, 0}, {-kC30, 2.5, 0}, {-kC30, 0.5, 0}}},
        {"isometric right", 1, kHullGridIsoRight, 0, {0, 0, 0}, {2 * kC30, 2, 0}, 0, 1,
            {{0, 0, 0}, {2 * kC30, 1, 0}, {2 * kC30, 2, 0}, {0, 1, 0}}},
        {"polar", 1, kHullGridPolar, 0, {1, 0, 0}, {0, 2, 0}, 0, 1, {{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}}},
    };
    for (const HullCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one drawing, so each sets alignment, type and angle anew; otherwise the
        // 30 degrees of one row would turn the grids of the rows after it.
        dwg->SetAlignToGrid(c.align);
        dwg->SetGridType(c.gridType);
        dwg->SetGridAngle(KtGeAngle(c.gridAngle));
        KtGePoint3d corners[4];
        ASSERT_EQ(MakeAlignedHull(&c.first, &c.second, dwg.get(), c.square, corners), c.result);
        ExpectCorners(corners, c.corners);
    }
}

TEST_F(MakeAlignedHullTest, NoOutlineForDegenerateOrBadInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row leaves one side without length or a coordinate that is not finite. On the polar
    // grid (1, 1) and (2, 2) lie on the same ray at 45 degrees. In the last row the difference of
    // the coordinates is 3.4e308, past the largest double of about 1.8e308, and becomes infinite.
    struct Case {
        const char* name;
        int align, gridType;
        KtGePoint3d first, second;
    } cases[] = {
        {"equal corners", 0, 0, {2, 3, 0}, {2, 3, 0}},
        {"one horizontal line", 0, 0, {0, 1, 0}, {5, 1, 0}},
        {"one vertical line", 0, 0, {1, 0, 0}, {1, 5, 0}},
        {"equal corners on a grid", 1, kHullGridIsoTop, {2, 3, 0}, {2, 3, 0}},
        {"along one grid direction", 1, kHullGridIsoTop, {0, 0, 0}, {2 * kC30, 1, 0}},
        {"unknown grid kind 99", 1, 99, {0, 0, 0}, {4, 2, 0}},
        {"polar, equal radii", 1, kHullGridPolar, {1, 0, 0}, {0, 1, 0}},
        {"polar, one ray", 1, kHullGridPolar, {1, 1, 0}, {2, 2, 0}},
        {"NaN", 0, 0, {nan, 0, 0}, {4, 2, 0}},
        {"NaN on a grid", 1, kHullGridXY, {0, 0, 0}, {4, nan, 0}},
        {"sides past the largest double", 1, kHullGridIsoTop, {-1.7e308, -1.7e308, 0}, {1.7e308, 1.7e308, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dwg->SetAlignToGrid(c.align);
        dwg->SetGridType(c.gridType);
        KtGePoint3d corners[4];
        // Both settings of square must refuse the input, since a square made from the shorter side
        // would shrink to a point when that side is zero.
        EXPECT_EQ(MakeAlignedHull(&c.first, &c.second, dwg.get(), 0, corners), 0);
        EXPECT_EQ(MakeAlignedHull(&c.first, &c.second, dwg.get(), 1, corners), 0);
    }
    const KtGePoint3d p(0, 0, 0);
    KtGePoint3d corners[4];
    EXPECT_EQ(MakeAlignedHull(nullptr, &p, dwg.get(), 0, corners), 0);
    EXPECT_EQ(MakeAlignedHull(&p, &p, dwg.get(), 0, nullptr), 0);
}

TEST_F(MakeAlignedHullTest, HugeButFiniteCornersStayFinite)
{
    dwg->SetAlignToGrid(0);
    // The square of 1e300 is past the largest double, so a side length worked out from plain
    // squares would turn infinite although the corners themselves can be represented.
    const KtGePoint3d first(0, 0, 0), second(1e300, 1e300, 0);
    KtGePoint3d corners[4];
    ASSERT_EQ(MakeAlignedHull(&first, &second, dwg.get(), 0, corners), 1);
    for (const KtGePoint3d& c : corners)
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(corners[2].x, 1e300);
    EXPECT_DOUBLE_EQ(corners[2].y, 1e300);
    EXPECT_DOUBLE_EQ(corners[1].x, 1e300);
    EXPECT_EQ(corners[1].y, 0);
}

TEST_F(MakeAlignedHullTest, PolarCornersAreTakenAboutTheUcsOrigin)
{
    Grid(kHullGridPolar);
    ASSERT_TRUE(dwg->SetUCS(AcGePoint3d(10, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1)));
    // Radii 1 and 2 about (10,0), at 0 and a quarter turn.
    const KtGePoint3d first(11, 0, 0), second(10, 2, 0);
    KtGePoint3d corners[4];
    ASSERT_EQ(MakeAlignedHull(&first, &second, dwg.get(), 0, corners), 1);
    // About the world's origin the radii would be 11 and about 10.2, which would put the second
    // and fourth corners elsewhere.
    const KtGePoint3d want[4] = {{11, 0, 0}, {12, 0, 0}, {10, 2, 0}, {10, 1, 0}};
    ExpectCorners(corners, want);
    // Equal radii about the UCS origin, though not about the world's.
    const KtGePoint3d third(10, 1, 0);
    EXPECT_EQ(MakeAlignedHull(&first, &third, dwg.get(), 0, corners), 0);
}

TEST_F(MakeAlignedHullTest, SidesWithinTheToleranceAreStraightened)
{
    // 4e-7 off the axis: the near-equal coordinates become equal.
    Grid(kHullGridXY, 1e-7);
    // On this grid the second corner lies about 4 along the first direction, at y = 4e-7, and the
    // fourth about 2 along the other, at x = -2e-7.
    const KtGePoint3d first(0, 0, 0), second(4, 2, 0);
    KtGePoint3d corners[4];
    ASSERT_EQ(MakeAlignedHull(&first, &second, dwg.get(), 0, corners), 1);
    // Compared exactly and not within a tolerance: a leftover of 4e-7 must fail here.
    EXPECT_EQ(corners[1].y, corners[0].y);
    EXPECT_EQ(corners[3].x, corners[0].x);
}

} // namespace
