#pragma once
// The terrain's surface as numbers: the grid of control points, the column
// and row curves through them and the 99 x 99 cells of two triangles each
// that the scene writes into its one dynamic section.
#include <array>
#include <vector>

#include <OGRE/OgreVector.h>

namespace solidor {

// 60 rows of 60 points; point (r, c) is row r, column c. Only the first
// grid-size rows and columns are in use.
using TerrainGrid = std::vector<std::array<Ogre::Vector3, 60>>;

inline constexpr int kTerrainRowCurves = 100;
inline constexpr int kTerrainCells = kTerrainRowCurves - 1;
inline constexpr int kTerrainVertexCount = kTerrainCells * kTerrainCells * 6; // 58,806

struct TerrainVertex {
    Ogre::Vector3 position;
    float u = 0;
    float v = 0;
};

// Point (r, c) of a flat grid of the given side at (c s, 0, r s), s = side / (gridSize - 1).
void LayOutFlatTerrain(TerrainGrid& grid, int gridSize, float side);

// The triangle list of the surface through the first gridSize rows and
// columns of the grid (gridSize 2 to 60): kTerrainVertexCount vertices.
// A point that is not a number within 1e7 is taken as height 0 at its place in
// the flat layout of its neighbours, so a damaged grid never poisons the
// whole surface.
void ComputeTerrainSurface(const TerrainGrid& grid, int gridSize, std::vector<TerrainVertex>& out);

// Where "terrain_node" stands for a surface of the given extent:
// (-0.4 S.x, 0, -0.6 S.z).
Ogre::Vector3 TerrainNodePosition(const Ogre::Vector3& surfaceSize);

// The height change of a terrain drag for a mouse movement (mx, my) with the
// camera rig's target node turned by targetOrientation: -2 w.y, w = q (-mx, my, 0).
float TerrainDragHeightChange(const Ogre::Quaternion& targetOrientation, int mx, int my);

} // namespace solidor
