#pragma once
// What the polyline's conversions share with the conversion driver: the
// redraw request a patterned poly raises, and the second half of a curve's
// conversion, from its curve points to lines or a plain poly.
#include <vector>

#include "geometry/primitives/KtGePoint.h"

struct KtDbClass;
class KtDbPoly;
class KtSet;

// Raised by the conversion of a poly with a pattern (its fill or hatch
// leaves the screen with it); the driver clears it before a run and redraws
// after one when it is raised. Conversions run on one thread, one at a time.
bool KtConvertRedrawRequested();
void KtConvertSetRedrawRequest(bool raised);

// The result of converting curve through its curve points (already
// expanded): target KtDbLine gives one line per pair of neighbouring points
// (closed curves of more than 2 points also one back to the first), the
// curve's property without its pattern; target KtDbPoly one plain poly with
// the curve's open or closed state, whose vertices carry the curve's width
// when it has one, with the whole property. Null for other targets, fewer
// than 2 points, or a refused record.
KtSet* KtConvertCurvePoints(const KtDbPoly& curve, const std::vector<KtGePoint3d>& points, const KtDbClass* target);
