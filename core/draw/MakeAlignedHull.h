#pragma once
// The four-corner outline two opposite corners span in a drawing: an
// axis-parallel rectangle, or with the drawing's AlignToGrid on a
// parallelogram along the grid's two directions (a ring sector's corners on
// a polar grid). Callable from C: the symbol arrays and the planner use it.
#include "geometry/primitives/KtGePoint.h"

class KtDwg;

// The grid kinds the outline follows (drawing variable GridType).
inline constexpr int kHullGridXY = 0;
inline constexpr int kHullGridPolar = 1;
inline constexpr int kHullGridIsoTop = 2;
inline constexpr int kHullGridIsoLeft = 3;
inline constexpr int kHullGridIsoRight = 4;

extern "C" {
// Fills corners[0..3]: first; the corner reached from first along the first
// direction; the far corner; the corner reached along the second direction.
// With square set on an aligned grid the sides are made equal, the shorter
// wins. 1, or 0 (corners unspecified) when no outline exists: equal or
// non-finite points, points on one axis line, an unknown grid kind, a
// result that is no number.
int MakeAlignedHull(const KtGePoint3d* first, const KtGePoint3d* second, KtDwg* dwg, int square,
    KtGePoint3d* corners);
}
