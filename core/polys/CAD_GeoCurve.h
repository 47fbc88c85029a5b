#pragma once
// The two callbacks through which the spline and fitted-curve generators
// hand their points to the outline builder: one shared point buffer that the
// first empties and the second appends to.
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"

// Both answer true.
bool CAD_GeoCurveReset();
bool CAD_GeoCurveAddPoint(const KtGePoint3d& point);
// The points handed over since the last reset.
const KtGePoint3dArray& CAD_GeoCurvePoints();
