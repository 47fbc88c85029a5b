#pragma once
// The offset of a fitted or spline polyline entity's generated curve.
#include <cstdint>

class KtDbPoly;
class KtGePoly;

// Offsets the entity's generated curve points (KtDbPoly::GetCurvePts; a
// closed curve's last point, repeating its first, is left out) as
// CAD_OffsetPoly does into out, whose arrays hold capacity entries; for an
// open entity the little loops that the offset makes where the curve bends
// tighter than the distance are cut away at their crossings (the first
// edge is never cut) and the output takes the entity's flags. False, out
// untouched where the polyline offset leaves it, when the entity has no
// curve points, they form no valid poly, the offset fails or the result
// does not fit.
bool CAD_OffsetCurve(KtDbPoly* entity, double d, double factor, KtGePoly* out, uint32_t capacity);
