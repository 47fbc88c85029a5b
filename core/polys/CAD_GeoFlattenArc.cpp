#include "core/polys/CAD_GeoFlattenArc.h"

#include <algorithm>
#include <cmath>

#include "core/geomops/CAD_Geo.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

// A drawing's arc resolution beyond this would only make a huge array.
constexpr int kMostArcSegments = 1024;

} // namespace

void CAD_GeoFlattenArc(const KtGePoint3d& start, const KtGePoint3d& end, double bulge, int resolution,
                       KtGePoint3dArray& points)
{
    points.RemoveAll();
    if (start.isEqualTo(end, KtGe::m_tol)) {
        points.Add(start);
        return;
    }
    KtGeCircArc2d arc;
    if (!(std::fabs(bulge) >= KtGeVertex::kBulgeTol) || CAD_GeoBulgeToArc(start, end, bulge, &arc) != KT_STATUS_OK) {
        points.Add(start);
        points.Add(end);
        return;
    }
    const unsigned segs = static_cast<unsigned>(std::clamp(resolution, 1, kMostArcSegments));
    const unsigned n = KtGePoly::CalcSegsInBulge(arc, segs) + 1;
    // A negative bulge leaves the arc running from the end back to the
    // start: walk it from its end angle backwards.
    const double included = double(arc.EndAng()) - double(arc.StartAng());
    const double from = bulge < 0 ? double(arc.EndAng()) : double(arc.StartAng());
    const double step = (bulge < 0 ? -included : included) / n;
    const KtGePoint2d& c = arc.Center();
    const double r = arc.Radius();
    points.Add(start);
    for (unsigned k = 1; k < n; ++k) {
        const double a = from + step * k;
        const double z = start.z + (end.z - start.z) * k / n;
        points.Add(KtGePoint3d(c.x + r * std::cos(a), c.y + r * std::sin(a), z));
    }
    points.Add(end);
}
