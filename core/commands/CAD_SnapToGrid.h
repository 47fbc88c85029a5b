#pragma once
// Snapping a device point to the drawing's grid in its user coordinate
// system: rectangular, polar or one of the three isometric planes, with the
// construction guides taking part (a crossing of guides wins; near one guide
// the point stays on it where it crosses the nearest grid lines).
class KtGePoint3d;
class KtView;
struct CPoint;

// What CAD_SnapToGrid found.
inline constexpr int kGridSnapNone = 0;
inline constexpr int kGridSnapPoint = 1;    // a grid point, on a guide or not
inline constexpr int kGridSnapCrossing = 2; // a crossing of guides

// Maps device into world and moves it to the grid; device follows the world
// point found. With a grid type outside 0 to 4, or spacings and angles that
// are not finite numbers, the answer is none and world stays where the
// device point maps.
int CAD_SnapToGrid(KtView* view, CPoint& device, KtGePoint3d& world);
