#pragma once
// The tolerances of the polygon code in one place. Segment tests, the clip
// engine, set operations, the node graph, visible outlines and the region
// search all compare against these, so that what one step calls the same
// point, a straight segment or an empty loop is what the next step calls it
// too. Change one here and every step moves together.
#include "geometry/ge/AcGeTol.h"
#include "geometry/primitives/KtGe.h"

namespace KtGePolyTol {

// The point tolerance of a default-constructed AcGeTol: the node graph's
// merge, comparison and box tests, the segment tests' end snapping.
inline constexpr double kPoint = kAcGeDefaultEqualPoint;

// The point tolerance of the library's global tolerance set (KtGe::m_tol):
// the node graph's scan of nodes added after it was sorted.
inline double GlobalPoint() { return KtGe::m_tol.equalPoint(); }

// Relative equality, a straight segment's largest bulge, and the rise below
// which a graph edge counts as horizontal.
inline constexpr double kFixed = 1e-6;

// Per coordinate: two points of the clip engine closer than this are one.
inline constexpr double kClipMerge = 1.5e-9;

// Squared distance under which a computed crossing sits on a segment's end.
inline constexpr double kEndSnap2 = 3.6e-9;

// Doubled area (or area) below which a loop bounds nothing.
inline constexpr double kMinArea = 3e-8;

// Below this sine of the angle between them two segments are parallel.
inline constexpr double kParallelSine = 0.0005;

// A full turn as the region search writes it: its angles are wrapped into
// [0, kWalkTurn), a hair more than 2 pi, so a direction just below 2 pi is
// never folded onto 0.
inline constexpr double kWalkTurn = 6.283185308;

} // namespace KtGePolyTol
