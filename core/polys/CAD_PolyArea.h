#pragma once
// The measure of one polyline segment: its length and twice its signed area
// contribution (positive counter-clockwise), the chord's trapezoid under it
// plus, for an arc, the circular segment between arc and chord. Summed over
// a closed loop the doubled areas give twice the loop's area.
#include "geometry/primitives/KtGePoint.h"

// The segment from p to q with bulge b; length (when not null) receives the
// straight or arc length. A segment shorter than 1e-6 gives 0 and length 0.
double CAD_GeoBulgeSegmentArea(const KtGePoint3d& p, const KtGePoint3d& q, double b, double* length = nullptr);
