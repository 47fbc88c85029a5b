/*
 * Keeps one process-wide point list, so points added without a reset first follow those of the
 * curve before.
 */
#include "core/polys/CAD_GeoCurve.h"

namespace {

KtGePoint3dArray& Buffer()
{
    static KtGePoint3dArray points;
    return points;
}

} // namespace

bool CAD_GeoCurveReset()
{
    Buffer().RemoveAll();
    return true;
}

bool CAD_GeoCurveAddPoint(const KtGePoint3d& point)
{
    Buffer().Add(point);
    return true;
}

const KtGePoint3dArray& CAD_GeoCurvePoints() { return Buffer(); }
