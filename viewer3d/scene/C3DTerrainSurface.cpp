#include "viewer3d/scene/C3DTerrainSurface.h"

#include <algorithm>
#include <cmath>

#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreSimpleSpline.h>

namespace solidor {

namespace {

constexpr float kTextureRepeat = 0.32f;

// Coordinates beyond this are no terrain: the curves through them would
// overflow the float surface.
constexpr float kLargestCoordinate = 1.0e7f;

bool Finite(const Ogre::Vector3& p)
{
    const auto usable = [](float v) { return std::isfinite(v) && std::fabs(v) <= kLargestCoordinate; };
    return usable(p.x) && usable(p.y) && usable(p.z);
}

// A curve through points, tangents computed once all are in.
void Through(Ogre::SimpleSpline& spline, const std::vector<Ogre::Vector3>& points)
{
    spline.clear();
    spline.setAutoCalculate(false);
    for (const Ogre::Vector3& p : points)
        spline.addPoint(p);
    spline.recalcTangents();
}

} // namespace

void LayOutFlatTerrain(TerrainGrid& grid, int gridSize, float side)
{
    if (grid.size() < 60)
        grid.resize(60);
    const int n = std::clamp(gridSize, 2, 60);
    const float step = side / static_cast<float>(n - 1);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            grid[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                Ogre::Vector3(static_cast<float>(c) * step, 0, static_cast<float>(r) * step);
}

void ComputeTerrainSurface(const TerrainGrid& grid, int gridSize, std::vector<TerrainVertex>& out)
{
    const int n = std::clamp(gridSize, 2, std::min(60, static_cast<int>(grid.size())));
    // The grid with unusable points replaced: a point that is NaN, infinite
    // or too large for the float surface sits flat between its row and column.
    std::vector<Ogre::Vector3> points(static_cast<size_t>(n * n));
    const Ogre::Vector3 first = grid[0][0];
    const Ogre::Vector3 last = grid[static_cast<size_t>(n - 1)][static_cast<size_t>(n - 1)];
    const bool frame = Finite(first) && Finite(last);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            Ogre::Vector3 p = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (!Finite(p)) {
                const float fx = frame ? first.x + (last.x - first.x) * static_cast<float>(c) / static_cast<float>(n - 1) : 0.0f;
                const float fz = frame ? first.z + (last.z - first.z) * static_cast<float>(r) / static_cast<float>(n - 1) : 0.0f;
                p = Ogre::Vector3(fx, 0, fz);
            }
            points[static_cast<size_t>(r * n + c)] = p;
        }

    // 1. One curve per column, through its points in row order.
    std::vector<Ogre::SimpleSpline> columns(static_cast<size_t>(n));
    std::vector<Ogre::Vector3> through(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        for (int r = 0; r < n; ++r)
            through[static_cast<size_t>(r)] = points[static_cast<size_t>(r * n + c)];
        Through(columns[static_cast<size_t>(c)], through);
    }
    // 2. 100 row curves through the column curves at t = k / 99, each
    // sampled at the 100 parameters the cells use.
    std::vector<Ogre::Vector3> samples(static_cast<size_t>(kTerrainRowCurves * kTerrainRowCurves));
    Ogre::SimpleSpline row;
    for (int k = 0; k < kTerrainRowCurves; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(kTerrainCells);
        for (int c = 0; c < n; ++c)
            through[static_cast<size_t>(c)] = columns[static_cast<size_t>(c)].interpolate(t);
        Through(row, through);
        for (int b = 0; b < kTerrainRowCurves; ++b)
            samples[static_cast<size_t>(k * kTerrainRowCurves + b)] =
                row.interpolate(static_cast<float>(b) / static_cast<float>(kTerrainCells));
    }
    // 3. Two triangles per cell, six vertices with one texture coordinate each.
    out.resize(static_cast<size_t>(kTerrainVertexCount));
    size_t at = 0;
    const auto sample = [&samples](int a, int b) { return samples[static_cast<size_t>(a * kTerrainRowCurves + b)]; };
    for (int a = 0; a < kTerrainCells; ++a)
        for (int b = 0; b < kTerrainCells; ++b) {
            const Ogre::Vector3 p00 = sample(a, b), p10 = sample(a + 1, b), p11 = sample(a + 1, b + 1),
                                p01 = sample(a, b + 1);
            const float u0 = kTextureRepeat * static_cast<float>(b), u1 = kTextureRepeat * static_cast<float>(b + 1);
            const float v0 = kTextureRepeat * static_cast<float>(a), v1 = kTextureRepeat * static_cast<float>(a + 1);
            out[at++] = {p00, u0, v0};
            out[at++] = {p10, u0, v1};
            out[at++] = {p11, u1, v1};
            out[at++] = {p00, u0, v0};
            out[at++] = {p11, u1, v1};
            out[at++] = {p01, u1, v0};
        }
}

Ogre::Vector3 TerrainNodePosition(const Ogre::Vector3& s)
{
    return Ogre::Vector3(-s.x / 2 + s.x / 10, 0, -s.z / 2 - s.z / 10);
}

float TerrainDragHeightChange(const Ogre::Quaternion& targetOrientation, int mx, int my)
{
    const Ogre::Vector3 w = targetOrientation * Ogre::Vector3(static_cast<float>(-mx), static_cast<float>(my), 0);
    return -2.0f * w.y;
}

} // namespace solidor
