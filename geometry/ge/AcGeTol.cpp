#include "geometry/ge/AcGeTol.h"

#include <cfloat>
#include <cmath>

constinit AcGeTol AcGeContext::gTol{};

AcGeTol acGeTolAtMagnitude(const AcGeTol& tol, double magnitude, double length)
{
    // 7e-11 at 1e4 inches: below the default point tolerance, so drawings
    // near the origin keep its meaning exactly.
    constexpr double kUlps = 32.0 * DBL_EPSILON;
    double rounding = kUlps * std::fabs(magnitude);
    if (!std::isfinite(rounding) || !(rounding > tol.equalPoint()))
        return tol;
    AcGeTol scaled(rounding, tol.equalVector());
    double angle = length > 0.0 ? rounding / length : 0.0;
    if (std::isfinite(angle) && angle > tol.equalVector())
        scaled.setEqualVector(angle);
    return scaled;
}
