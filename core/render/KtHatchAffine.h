#pragma once
// The 2x3 map of a hatch family's placement: the family frame, where the
// lines run along x, to world (or device) coordinates and back.
#include "geometry/primitives/KtGePoint.h"

class KtGeInstance;

// (x, y) maps to (m0 x + m1 y + m2, m3 x + m4 y + m5); angle is the turn
// the map gives (radians).
struct HatchAffine {
    double m[6] = {1, 0, 0, 0, 1, 0};
    double angle = 0;
};

KtGePoint2d ApplyHatchAffine(const KtGePoint2d& p, const HatchAffine& affine);
// Frame to world: turned by the placement's rotation, scaled by its x
// scale, moved to its position, so that the line y = 0 runs through it.
void HatchAffineFromInstance(const KtGeInstance& instance, HatchAffine& out);
// World to frame with scale 1: R(-a) ((x, y) - position), the inverse of
// HatchAffineFromInstance of the placement at scale 1.
void HatchAffineInverse(const KtGeInstance& instance, HatchAffine& out);
