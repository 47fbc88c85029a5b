#pragma once
// One polyline segment as the points of straight pieces: the start, the
// points along its arc (when it bulges) and the end.
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"

// Empties points, then: the start alone when both ends are one point; the
// two ends for a straight segment (or a bulge that makes no arc); else the
// start, the points that cut the arc into as many equal pieces as the
// resolution asks for its sweep, and the end. z runs evenly from the
// start's to the end's.
void CAD_GeoFlattenArc(const KtGePoint3d& start, const KtGePoint3d& end, double bulge, int resolution,
                       KtGePoint3dArray& points);
