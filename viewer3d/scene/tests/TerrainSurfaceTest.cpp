// The terrain surface against plain Catmull-Rom curves, its extent and
// placement, and the height of a drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <OGRE/OgreQuaternion.h>

#include "tests/support/geometry/GeCatmullRomReference.h"
#include "viewer3d/scene/C3DTerrainSurface.h"

using namespace solidor;
using ge_reference::Point3;

namespace {

// Copies the first n by n points of the grid into doubles, row r and column c keeping their
// places, so the reference curves start from the same points the surface gets and the rest of the
// storage plays no part.
std::vector<std::vector<Point3<double>>> Reference(const TerrainGrid& grid, int n)
{
    std::vector<std::vector<Point3<double>>> out(static_cast<size_t>(n), std::vector<Point3<double>>(static_cast<size_t>(n)));
    for (size_t r = 0; r < static_cast<size_t>(n); ++r)
        for (size_t c = 0; c < static_cast<size_t>(n); ++c)
            out[r][c] = {grid[r][c].x, grid[r][c].y, grid[r][c].z};
    return out;
}

TEST(TerrainSurface, FlatGridOfThirtyOverFiveHundred)
{
    // Storage for 60 points a side, of which the layout uses the first 30; index 29 is therefore
    // the far corner, and 30 points leave 29 gaps of 500 / 29, about 17.24.
    TerrainGrid grid(60);
    LayOutFlatTerrain(grid, 30, 500);
    EXPECT_EQ(grid[29][29], Ogre::Vector3(500, 0, 500));
    EXPECT_FLOAT_EQ(grid[0][1].x, 500.0f / 29);
    std::vector<TerrainVertex> vertices;
    ComputeTerrainSurface(grid, 30, vertices);
    // 99 by 99 cells of two triangles, 99 * 99 * 6 = 58806. A failed ASSERT ends the test here,
    // before the fixed indices below could read past the end.
    ASSERT_EQ(vertices.size(), 58806u);
    // The bounds start inside out, so the first vertex replaces both of them.
    Ogre::Vector3 low(1e9f), high(-1e9f);
    for (const TerrainVertex& v : vertices) {
        low.makeFloor(v.position);
        high.makeCeil(v.position);
    }
    EXPECT_NEAR(low.x, 0, 1e-3);
    EXPECT_NEAR(low.z, 0, 1e-3);
    EXPECT_NEAR(high.x, 500, 1e-3);
    EXPECT_NEAR(high.z, 500, 1e-3);
    EXPECT_EQ(low.y, 0);
    EXPECT_EQ(high.y, 0);
    const Ogre::Vector3 node = TerrainNodePosition(high - low);
    EXPECT_NEAR(node.x, -200, 1e-2);
    EXPECT_EQ(node.y, 0);
    EXPECT_NEAR(node.z, -300, 1e-2);
    // The first cell's six vertices and texture coordinates 0.32 apart.
    EXPECT_EQ(vertices[0].u, 0);
    EXPECT_EQ(vertices[0].v, 0);
    // Vertex 1 lies one row on, which raises v, vertex 2 one row and one column on, and vertex 5
    // one column on, which raises u alone. The last vertex is vertex 5 of cell (98, 98), hence
    // column 99 in u but row 98 in v.
    EXPECT_FLOAT_EQ(vertices[1].v, 0.32f);
    EXPECT_FLOAT_EQ(vertices[2].u, 0.32f);
    EXPECT_FLOAT_EQ(vertices[5].u, 0.32f);
    EXPECT_EQ(vertices[5].v, 0);
    EXPECT_FLOAT_EQ(vertices.back().u, 0.32f * 99);
    EXPECT_FLOAT_EQ(vertices.back().v, 0.32f * 98);
}

TEST(TerrainSurface, AgreesWithPlainCatmullRomCurves)
{
    // From the smallest grid, where one span covers everything, up to the full storage of 60.
    for (const int n : {2, 3, 20, 60}) {
        TerrainGrid grid(60);
        LayOutFlatTerrain(grid, n, 1000);
        // Uneven but repeatable heights between -40 and 50: for r = 1, c = 1 it is 20 % 11 = 9,
        // then 9 * 9 - 40 = 41.
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                grid[static_cast<size_t>(r)][static_cast<size_t>(c)].y = static_cast<float>(((r * 7 + c * 13) % 11) * 9 - 40);
        std::vector<TerrainVertex> vertices;
        ComputeTerrainSurface(grid, n, vertices);
        const auto samples = ge_reference::SurfaceSamples(Reference(grid, n));
        ASSERT_EQ(vertices.size(), 58806u);
        double worst = 0;
        for (int a = 0; a < 99; ++a)
            for (int b = 0; b < 99; ++b) {
                // Vertices are counted by cell, 99 to a row, samples by point, 100 to a row. For a
                // = 1, b = 2 the vertices start at 101 * 6 = 606 and the samples are 102, 202, 203
                // and 102, 203, 103: two triangles sharing the diagonal.
                const size_t at = static_cast<size_t>((a * 99 + b) * 6);
                const Point3<double> expected[6] = {samples[static_cast<size_t>(a * 100 + b)],
                    samples[static_cast<size_t>((a + 1) * 100 + b)], samples[static_cast<size_t>((a + 1) * 100 + b + 1)],
                    samples[static_cast<size_t>(a * 100 + b)], samples[static_cast<size_t>((a + 1) * 100 + b + 1)],
                    samples[static_cast<size_t>(a * 100 + b + 1)]};
                for (size_t k = 0; k < 6; ++k) {
                    const Ogre::Vector3& p = vertices[at + k].position;
                    worst = std::max({worst, std::fabs(p.x - expected[k].x), std::fabs(p.y - expected[k].y),
                        std::fabs(p.z - expected[k].z)});
                }
            }
        EXPECT_LT(worst, 0.05) << "grid " << n;
    }
}

TEST(TerrainSurface, ARaisedPointRaisesAHumpAroundIt)
{
    TerrainGrid grid(60);
    LayOutFlatTerrain(grid, 12, 1100); // points 100 apart
    // With points 100 apart this one stands at x = 500, z = 500.
    grid[5][5].y = 300;
    std::vector<TerrainVertex> vertices;
    ComputeTerrainSurface(grid, 12, vertices);
    float top = 0;
    int raised = 0;
    for (const TerrainVertex& v : vertices) {
        top = std::max(top, v.position.y);
        if (v.position.y > 1 && (std::fabs(v.position.x - 500) > 60 || std::fabs(v.position.z - 500) > 60))
            ++raised;
        // Nothing far from the point moves.
        if (std::fabs(v.position.x - 500) > 200 || std::fabs(v.position.z - 500) > 200) {
            // A Catmull-Rom span is shaped by four points, so one point reaches two spans to
            // either side, here 200 units.
            EXPECT_NEAR(v.position.y, 0, 1e-3) << v.position;
        }
    }
    EXPECT_GT(top, 250);
    // The curves pass through their points, so the peak belongs near 300; the upper bound leaves
    // half a unit of slack.
    EXPECT_LE(top, 300.5f);
    EXPECT_GT(raised, 0) << "the hump reaches into the neighbouring cells";
}

TEST(TerrainSurface, UnusablePointsLieFlat)
{
    TerrainGrid grid(60);
    LayOutFlatTerrain(grid, 10, 900);
    // Four ways to be unusable: not a number, infinite, and two finite values too large to
    // calculate with, one of them in x instead of the height. Each point shapes several spans, so
    // a single bad one would otherwise spread over its neighbours.
    grid[4][4] = Ogre::Vector3(std::numeric_limits<float>::quiet_NaN(), 1, 1);
    grid[6][2].y = std::numeric_limits<float>::infinity();
    grid[2][6].y = 1e30f;
    grid[7][7].x = -3e38f;
    std::vector<TerrainVertex> vertices;
    ComputeTerrainSurface(grid, 10, vertices);
    for (const TerrainVertex& v : vertices) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
        EXPECT_NEAR(v.position.y, 0, 1e-3);
    }
    // Sizes outside the grid's storage give a surface too.
    ComputeTerrainSurface(grid, 0, vertices);
    // The vector still holds the previous surface, so the count also shows that a call replaces
    // the old vertices instead of appending to them.
    EXPECT_EQ(vertices.size(), 58806u);
    ComputeTerrainSurface(grid, 1000, vertices);
    EXPECT_EQ(vertices.size(), 58806u);
}

TEST(TerrainSurface, DragHeightFollowsTheMouse)
{
    // Mouse up by one pixel with the rig turned only about the vertical: +2.
    EXPECT_FLOAT_EQ(TerrainDragHeightChange(Ogre::Quaternion::IDENTITY, 0, -1), 2.0f);
    // A turn about the vertical leaves the height axis alone: the 13 pixels sideways add nothing
    // and 5 pixels down give 5 * -2 = -10.
    EXPECT_FLOAT_EQ(TerrainDragHeightChange(Ogre::Quaternion(Ogre::Degree(70), Ogre::Vector3::UNIT_Y), 13, 5), -10.0f);
    // Pitched by 90 degrees about x the vertical movement goes into z.
    EXPECT_NEAR(TerrainDragHeightChange(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_X), 0, 4), 0.0f, 1e-5);
}

} // namespace
