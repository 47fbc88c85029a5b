/*
 * Pulls the second corner in so that both sides have the shorter length, keeping its quadrant:
 * from (0,0), the point (5,-3) becomes (3,-3).
 */
#include "core/draw/KtCmd_PolygonRectangle.h"

#include <algorithm>
#include <cmath>

#include "core/document/KtDwg.h"

bool KtSquareConstraint(KtDwg* dwg, bool shift, unsigned entered, const KtGePoint3d& first, KtGePoint3d& point,
    bool& applied)
{
    constexpr double kZero = 1e-6;
    applied = false;
    // On an aligned grid MakeAlignedHull makes the square itself.
    if (dwg && dwg->AlignToGrid())
        return true;
    if (!shift || entered == 0)
        return true;
    // Set before the refusal below, so a false return still reports the constraint as applied.
    applied = true;
    const double hx = first.x - point.x, hy = first.y - point.y;
    const double m = std::min(std::fabs(hx), std::fabs(hy));
    // The negated comparisons also refuse NaN.
    if (!(std::fabs(hx) > kZero) || !(std::fabs(hy) > kZero) || !(m > 0) || !std::isfinite(m))
        return false;
    point.x = first.x + m * (hx > 0 ? -1 : 1);
    point.y = first.y + m * (hy > 0 ? -1 : 1);
    return true;
}
