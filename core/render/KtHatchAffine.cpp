/*
 * Builds the two directions of a hatch placement's map as six coefficients, which ApplyHatchAffine
 * multiplies out for a point.
 */
#include "core/render/KtHatchAffine.h"

#include <cmath>

#include "geometry/primitives/KtGeInstance.h"

KtGePoint2d ApplyHatchAffine(const KtGePoint2d& p, const HatchAffine& a)
{
    return KtGePoint2d(a.m[0] * p.x + a.m[1] * p.y + a.m[2], a.m[3] * p.x + a.m[4] * p.y + a.m[5]);
}

void HatchAffineFromInstance(const KtGeInstance& instance, HatchAffine& out)
{
    const double a = double(instance.Rotation());
    // The x scale serves both axes; the instance's y scale has no part in the map.
    const double q = instance.ScaleFactors().sx;
    const double c = std::cos(a) * q, s = std::sin(a) * q;
    out.m[0] = c;
    out.m[1] = -s;
    out.m[2] = instance.Position().x;
    out.m[3] = s;
    out.m[4] = c;
    out.m[5] = instance.Position().y;
    out.angle = a;
}

void HatchAffineInverse(const KtGeInstance& instance, HatchAffine& out)
{
    const double a = double(instance.Rotation());
    const double c = std::cos(a), s = std::sin(a);
    const double px = instance.Position().x, py = instance.Position().y;
    // R(-a) = [c s; -s c], applied to (x - px, y - py).
    out.m[0] = c;
    out.m[1] = s;
    // Sends the position to the frame's origin: at 90 degrees and position (2, 0), the point (2,
    // 3) becomes (3, 0).
    out.m[2] = -(c * px + s * py);
    out.m[3] = -s;
    out.m[4] = c;
    out.m[5] = s * px - c * py;
    out.angle = -a;
}
