/*
 * Offsets a segment, circle, arc or ellipse by a distance and samples an offset curve into a
 * polyline. The segment functions take an unnormalised direction and its length from directionOf
 * and shift both ends with moveSeg. The circle and arc functions compare the side point's distance
 * from the centre with the radius to choose between growing and shrinking. The ellipse function
 * and the sampler leave the offset itself to AcGeOffsetCurve2d.
 */
#include "core/geomops/CAD_GeoOffset.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoNumbers.h"
#include "core/util/CAD_Mth.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeOffsetCurve.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// The flags of a sampled closed curve: closed, and the mark of a polyline
// that stands for a smooth curve.
constexpr uint32_t kSampledClosedFlags = 0x401;

using kt_geo::finite2;

// The segment's xy direction and its length; false for a segment shorter
// than the zero tolerance or one that is not finite.
bool directionOf(const AcGeLineSeg3d& seg, double& ux, double& uy, double& len)
{
    const AcGePoint3d s = seg.startPoint();
    const AcGePoint3d e = seg.endPoint();
    if (!finite2(s) || !finite2(e))
        return false;
    // ux and uy stay unnormalised, so callers divide them by len when they need a unit normal.
    ux = e.x - s.x;
    uy = e.y - s.y;
    CAD_MthSqrt(ux * ux + uy * uy, &len);
    return std::isfinite(len) && len >= kGeoZero;
}

void moveSeg(const AcGeLineSeg3d& seg, double nx, double ny, double a, double b, AcGeLineSeg3d* out)
{
    // Both ends are copied before out is set, so out may be the segment itself. nx and ny must
    // form a unit vector for a and b to be distances.
    const AcGePoint3d s = seg.startPoint();
    const AcGePoint3d e = seg.endPoint();
    out->set(AcGePoint3d(s.x + a * nx, s.y + a * ny, s.z), AcGePoint3d(e.x + b * nx, e.y + b * ny, e.z));
}

double centreDistanceSquared(const KtGeCircArc2d& c, const KtGePoint3d& p)
{
    const double dx = p.x - c.Center().x;
    const double dy = p.y - c.Center().y;
    return dx * dx + dy * dy;
}

bool finiteCircle(const KtGeCircArc2d& c)
{
    return std::isfinite(c.Center().x) && std::isfinite(c.Center().y) && std::isfinite(c.Radius());
}

} // namespace

int CAD_GeoOffsetLineSeg(const AcGeLineSeg3d& seg, double startDist, double endDist, AcGeLineSeg3d* out)
{
    double ux = 0.0, uy = 0.0, len = 0.0;
    if (!std::isfinite(startDist) || !std::isfinite(endDist) || !directionOf(seg, ux, uy, len))
        return 0;
    moveSeg(seg, uy / len, -ux / len, startDist, endDist, out);
    return 1;
}

int CAD_GeoOffsetSegToSide(const AcGeLineSeg3d& seg, double d, const KtGePoint3d& side, AcGeLineSeg3d* out)
{
    double ux = 0.0, uy = 0.0, len = 0.0;
    if (!std::isfinite(d) || !finite2(side) || !directionOf(seg, ux, uy, len))
        return 0;
    const AcGePoint3d s = seg.startPoint();
    // The cross product is positive for a point on the right: for (0,0) to (10,0) and side (5,-3)
    // it is 5 * 0 - (-3) * 10 = 30, and d keeps its sign.
    const double cross = (side.x - s.x) * uy - (side.y - s.y) * ux;
    const double signedDist = cross > 0.0 ? d : -d;
    moveSeg(seg, uy / len, -ux / len, signedDist, signedDist, out);
    return 1;
}

int CAD_GeoOffsetRadius(const KtGeCircArc2d& circle, double d, const KtGePoint3d& side, double* radius)
{
    if (!std::isfinite(d) || !finite2(side) || !finiteCircle(circle))
        return 0;
    const double r = circle.Radius();
    // A negative distance moves away from the side point, so an outside
    // point can shrink the circle past its centre too: no circle results.
    const double grown = centreDistanceSquared(circle, side) > r * r ? r + d : r - d;
    // With radius 5 and a side point inside, d = 2 gives 3 and d = 6 gives -1, which is refused
    // before radius is written.
    if (grown < 0.0)
        return 0;
    *radius = grown;
    return 1;
}

int CAD_GeoOffsetArc(const KtGeCircArc2d& arc, double d, const KtGePoint3d& side, KtGeCircArc2d* out)
{
    if (!std::isfinite(d) || !finite2(side) || !finiteCircle(arc))
        return 0;
    const double r = arc.Radius();
    out->SetCenter(arc.Center());
    // An inside point with d equal to the radius would leave a circle of size zero; it is counted
    // as outside instead, so radius 5 and d 5 give 10.
    const bool outside = std::sqrt(centreDistanceSquared(arc, side)) > r || KtGe::IsEqualTo(d, r);
    // Whichever way the radius turns negative (a negative distance shrinks
    // towards an outside point), out takes its magnitude and it fails.
    const double radius = outside ? d + r : r - d;
    out->SetRadius(std::fabs(radius));
    return radius < 0.0 ? 0 : 1;
}

int CAD_GeoOffsetEllipse(const AcGeEllipArc2d& ellipse, double d, const KtGePoint3d& side, AcGeOffsetCurve2d* out)
{
    if (!std::isfinite(d) || !finite2(side) || !out->setCurve(ellipse))
        return 0;
    double dist = d;
    if (std::fabs(d) >= kGeoZero) {
        const double a = ellipse.majorRadius();
        const double b = ellipse.minorRadius();
        double e = 0.0;
        CAD_MthSqrt(a * a - b * b, &e);
        const AcGeVector2d axis = ellipse.majorAxis().normal() * e;
        const AcGePoint2d f1 = ellipse.center() + axis;
        const AcGePoint2d f2 = ellipse.center() - axis;
        const AcGePoint2d p(side.x, side.y);
        // The distances from a point on an ellipse to its two foci add up to 2a. With radii 5 and
        // 3 the foci lie 4 from the centre, so (6,0) gives 2 + 10 = 12 > 10 and is outside.
        if (p.distanceTo(f1) + p.distanceTo(f2) > 2.0 * a)
            dist = -dist;
    }
    out->setOffsetDistance(dist);
    return 1;
}

int CAD_GeoOffsetCurveToPoly(const AcGeCurve2d& curve, double d, int n, KtGePoly* out)
{
    // INT32_MAX is refused because a closed curve asks for n + 1 samples, which would overflow.
    if (n < 1 || n == INT32_MAX || !std::isfinite(d) || out->m_points == nullptr)
        return 0;
    AcGeOffsetCurve2d offset;
    if (!offset.setCurve(curve))
        return 0;
    offset.setOffsetDistance(d);
    const bool closed = offset.isClosed(AcGeContext::gTol);
    std::vector<AcGePoint2d> samples;
    offset.getSamplePoints(closed ? n + 1 : n, samples);
    if (samples.empty())
        return 0;
    // All samples are checked before the first write, so a failure leaves out as it was.
    for (const AcGePoint2d& p : samples) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return 0;
    }
    for (std::size_t i = 0; i < samples.size(); ++i)
        out->m_points[i].set(samples[i].x, samples[i].y, 0.0);
    out->m_count = static_cast<uint32_t>(samples.size());
    out->m_flags = closed ? kSampledClosedFlags : 0;
    return 1;
}
