#include "core/draw/PolylineNormal.h"

#include <cmath>

#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kTiny = 1e-12;

bool Finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The segment of a polyline whose points lie on one line: the longest
// chord from the first point; a zero vector when the points span a plane.
AcGeVector3d SingleSegment(const KtGePoly& poly)
{
    if (!poly.m_points || poly.m_count < 2 || poly.m_count > 3)
        return AcGeVector3d(0, 0, 0);
    const AcGeVector3d a = poly.m_points[1] - poly.m_points[0];
    if (poly.m_count == 2)
        return a;
    const AcGeVector3d b = poly.m_points[2] - poly.m_points[0];
    const AcGeVector3d& longer = a.length() >= b.length() ? a : b;
    const double scale = a.length() * b.length();
    // A zero chord, or two chords on one line: no plane.
    if (!(scale > kTiny) || a.crossProduct(b).length() <= 1e-9 * scale)
        return longer;
    return AcGeVector3d(0, 0, 0);
}

} // namespace

AcGeVector3d PolylineNormal(KtView* view, const KtGePoly& poly)
{
    AcGeVector3d ucsNormal(0, 0, 1);
    if (KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr) {
        const AcGeVector3d n = dwg->UCSNormal();
        if (Finite(n) && n.length() > kTiny)
            ucsNormal = n.normal();
    }
    AcGeVector3d segment = SingleSegment(poly);
    if (!view || !Finite(segment) || !(segment.length() > kTiny))
        return ucsNormal;
    segment = segment.normal();
    // The view direction without its part along the segment: the normal of
    // the plane through the segment seen most face-on.
    AcGeVector3d toViewer = -view->ViewDirection();
    if (!Finite(toViewer) || !(toViewer.length() > kTiny))
        return ucsNormal;
    AcGeVector3d n = toViewer - segment * toViewer.dotProduct(segment);
    if (!(n.length() > 1e-9 * toViewer.length()))
        return ucsNormal;
    n = n.normal();
    return n.dotProduct(ucsNormal) < 0 ? -n : n;
}
