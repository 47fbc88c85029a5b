#pragma once
// Plane constructions the drawing context and the drawing commands share.
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"

class KtDCDrawing;

// How CAD_GeoRegularPolygon reads its point.
inline constexpr int kGeoPolygonSideMid = 2; // the mid point of a side; else a corner

// The corners of the regular polygon of sides sides about centre through
// point (a corner, or in mode kGeoPolygonSideMid a side's mid point), in
// counter-clockwise order from the one at or after point, with z 0. The
// sides are at most the setting MaxVertices less one. 1, or 0 (points
// untouched) when point is the centre (or not finite) or there is no side.
// The drawing is not consulted.
int CAD_GeoRegularPolygon(KtDCDrawing* drawing, const KtGePoint3d& centre, const KtGePoint3d& point, int mode,
    int sides, KtGePoint3dArray& points);
