#include "core/tables/CAD_Marker.h"

#include "geometry/primitives/KtGeBox.h"

namespace {

struct Box {
    double minX, minY, maxX, maxY;
};

constexpr Box kSquare{-0.5, -0.5, 0.5, 0.5};

// By type: a shape's strokes, arcs and corners lie inside its box; the Point
// is a box too small to see but not empty.
constexpr Box kBoxes[kMarkerShapeCount] = {
    kSquare, kSquare, kSquare, kSquare, kSquare, kSquare, kSquare, kSquare, // 0-7
    {-0.625, 0.0, 0.625, 1.0},  // 8 Omega
    {-0.5, 0.0, 0.5, 1.0},      // 9 Hemi
    {-0.5, -1.0, 0.5, 1.0},     // 10 Break
    {0.0, -0.5, 2.0, 0.5},      // 11 Medium Arrow
    {0.0, -0.25, 2.0, 0.25},    // 12 Closed Long Arrow
    {0.0, -0.5, 0.5, 0.5},      // 13 Closed Arrow
    {0.0, -0.5, 0.5, 0.5},      // 14 Open Short Arrow
    {-1.0, -1.0, 1.0, 1.0},     // 15 Crosshair
    kSquare,                    // 16 No-plot Diamond
    {0.0, -0.5, 2.0, 0.5},      // 17 Open Arrow
    kSquare, kSquare,           // 18 Slash, 19 Backslash
    {-0.5, -0.44, 0.5, 0.44},   // 20 Hexagon
    kSquare,                    // 21 Detail
    {-0.5, -0.55, 0.5, 0.55},   // 22 Round
    {-1e-6, -1e-6, 1e-6, 1e-6}, // 23 Point
};

} // namespace

void CAD_MarkerBox(int type, KtGeBox2d& box)
{
    const Box& b = type >= 0 && type < kMarkerShapeCount ? kBoxes[type] : kSquare;
    box = KtGeBox2d(b.minX, b.minY, b.maxX, b.maxY);
}
