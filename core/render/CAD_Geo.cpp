/*
 * Builds a regular polygon by turning a radius about the centre in equal angle steps, once a given
 * side mid point has been replaced by a corner.
 */
#include "core/render/CAD_Geo.h"

#include <cmath>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeAngle.h"

int CAD_GeoRegularPolygon(KtDCDrawing* /*drawing*/, const KtGePoint3d& centre, const KtGePoint3d& point, int mode,
    int sides, KtGePoint3dArray& points)
{
    const int most = KtIni::GetIndex(kMaxVertices) - 1;
    if (sides > most)
        sides = most;
    if (sides < 1)
        return 0;
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    double radius = std::hypot(dx, dy);
    if (!std::isfinite(radius) || radius < 1e-6)
        return 0;
    const double step = KtGeAngle::kTwoPi / sides;
    double phi = std::atan2(dy, dx);
    if (phi < 0)
        phi += KtGeAngle::kTwoPi;
    // A given corner goes into the result unchanged, not recomputed from its angle.
    KtGePoint3d first(point.x, point.y, 0.0);
    const double c = std::cos(step / 2);
    // Two sides have no side mid point but the corner itself.
    if (mode == kGeoPolygonSideMid && std::fabs(c) >= 1e-6) {
        // The corner lies farther out than the side's mid point and half a step on: 4 sides about
        // (0, 0) with mid point (1, 0) give radius 1.414 at 45 degrees, the corner (1, 1).
        radius /= c;
        phi += step / 2;
        first = KtGePoint3d(centre.x + radius * std::cos(phi), centre.y + radius * std::sin(phi), 0.0);
    }
    points.RemoveAll();
    points.Add(first);
    for (int k = 1; k < sides; ++k) {
        phi += step;
        if (phi > KtGeAngle::kTwoPi)
            phi -= KtGeAngle::kTwoPi;
        points.Add(KtGePoint3d(centre.x + radius * std::cos(phi), centre.y + radius * std::sin(phi), 0.0));
    }
    return 1;
}
