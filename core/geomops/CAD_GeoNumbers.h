#pragma once
// The small number tests the plane geometry's functions share.
#include <cmath>

#include "core/geomops/CAD_Geo.h"
#include "core/util/CAD_Mth.h"
#include "geometry/ge/AcGePoint.h"

namespace kt_geo {

// Below the geometry's zero.
inline bool isZero(double x) { return std::fabs(x) < kGeoZero; }

// Both plane coordinates are numbers.
inline bool finite2(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The square root by the C layer's rule (0 for what has none).
inline double sqrtOf(double x)
{
    double r = 0.0;
    CAD_MthSqrt(x, &r);
    return r;
}

} // namespace kt_geo
