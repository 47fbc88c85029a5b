/*
 * Classifies points, segments, polylines, boxes, circles and arcs as outside, inside or crossing a
 * region polygon. The region's points and extent are gathered in a Region, non-finite values are
 * refused, and edges are skipped when the extents lie too far apart. The shape is then tried
 * against the edges; if it meets none, one point of it is located with PointIn and answers for the
 * whole shape. The view variant first maps its points to normalised coordinates and then combines
 * the answers of its segments.
 */
#include "core/geomops/CAD_GeoRegion.h"

#include <algorithm>
#include <cmath>

#include "core/geomops/CAD_Geo.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// These numbers are returned to callers as they stand, and CAD_GeoRegionTestPoly also compares
// them with what the box test returns, so they cannot be renumbered here alone.
constexpr int kOutside = 0;
constexpr int kInside = 1;
constexpr int kCrossing = 2;
// Both lines' crossing parameters lie within their segments.
constexpr unsigned kWithinBoth = 0x303;
// The chords a full turn of a region's bulge is cut into.
constexpr unsigned kRegionArcSegments = 36;
// How far the extent test of a point reaches past the region's points, as
// the loop test's own.
constexpr double kPointReach = 1e-6;

bool Finite(double v) { return std::isfinite(v); }
// z is not looked at; code that depends on it has to test it separately, as CAD_GeoRegionTestPoly
// does.
bool Finite(const KtGePoint3d& p) { return Finite(p.x) && Finite(p.y); }

// The region's points with their extent in the plane; ok is false when a
// point is not finite.
struct Region {
    // The points are borrowed from the polygon, so a Region must not outlive it.
    const KtGePoint3d* points = nullptr;
    unsigned count = 0;
    // The extent covers the vertices only; an arc of a bulged edge may reach past it, which is why
    // PointIn does not rely on it for such a region.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool ok = true;
    bool bulges = false;

    explicit Region(const KtGePoly& poly)
    {
        points = poly.m_points;
        count = points ? poly.m_count : 0;
        for (unsigned i = 0; i < count; ++i) {
            const KtGePoint3d& p = points[i];
            if (!Finite(p)) {
                // The extent is only partly built and bulges is still unset at this point, so
                // users must look at ok before any other field.
                ok = false;
                return;
            }
            if (i == 0) {
                minX = maxX = p.x;
                minY = maxY = p.y;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
        if (poly.hasVertexData())
            for (unsigned i = 0; i < count && !bulges; ++i)
                bulges = poly.m_vertices[i].hasBulge();
    }
    double Diagonal() const { return std::hypot(maxX - minX, maxY - minY); }
    // Edge k runs from point k - 1 to point k, edge 0 from the last point to
    // the first.
    const KtGePoint3d& EdgeStart(unsigned k) const { return points[k == 0 ? count - 1 : k - 1]; }
    const KtGePoint3d& EdgeEnd(unsigned k) const { return points[k]; }
};

// Whether two extents, each widened by margin, are apart.
bool Apart(double aMinX, double aMinY, double aMaxX, double aMaxY, double bMinX, double bMinY, double bMaxX,
    double bMaxY, double margin)
{
    // The comparisons are strict, so extents that just touch at the margin are not apart and go on
    // to the exact test.
    return aMaxX + margin < bMinX || bMaxX + margin < aMinX || aMaxY + margin < bMinY || bMaxY + margin < aMinY;
}

// Whether the segment a-b crosses an edge of the region. A crossing lies
// within a millionth of each segment's length beyond its ends, so extents
// farther apart than that cannot hold one.
bool CrossesAnEdge(const KtGePoint3d& a, const KtGePoint3d& b, const Region& region)
{
    // Without points the extent is all zeros and would look like a region at the origin.
    if (region.count == 0)
        return false;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double sMinX = std::min(a.x, b.x), sMaxX = std::max(a.x, b.x);
    const double sMinY = std::min(a.y, b.y), sMaxY = std::max(a.y, b.y);
    // The margin is twice the millionth that a crossing may reach past the ends, taken over the
    // segment and the diagonal. No edge is longer than the diagonal, so this one test can stand
    // for all edges.
    if (Apart(sMinX, sMinY, sMaxX, sMaxY, region.minX, region.minY, region.maxX, region.maxY,
            2e-6 * (length + region.Diagonal())))
        return false;
    const AcGePoint2d p1(a.x, a.y), p2(b.x, b.y);
    for (unsigned k = 0; k < region.count; ++k) {
        const KtGePoint3d& e0 = region.EdgeStart(k);
        const KtGePoint3d& e1 = region.EdgeEnd(k);
        const double edge = std::hypot(e1.x - e0.x, e1.y - e0.y);
        if (Apart(sMinX, sMinY, sMaxX, sMaxY, std::min(e0.x, e1.x), std::min(e0.y, e1.y), std::max(e0.x, e1.x),
                std::max(e0.y, e1.y), 2e-6 * (length + edge)))
            continue;
        if (KtGe::Intersect(p1, p2, AcGePoint2d(e0.x, e0.y), AcGePoint2d(e1.x, e1.y)) == kWithinBoth)
            return true;
    }
    return false;
}

int PointIn(const KtGePoint3d& point, const KtGePoly& poly, const Region& region)
{
    // poly and region must describe the same polygon: the extent and flags come from region, the
    // actual test from poly.
    if (!region.ok || region.count == 0 || !Finite(point))
        return kOutside;
    // Without bulges nothing of the region reaches past its points' extent.
    if (!region.bulges
        && (point.x < region.minX - kPointReach || point.x > region.maxX + kPointReach
            || point.y < region.minY - kPointReach || point.y > region.maxY + kPointReach))
        return kOutside;
    // The polygon is built only after the cheap refusals above, because it is the step that
    // allocates. The chords are cut into this local polygon, and poly stays unchanged.
    KtGePolygon polygon(poly);
    if (region.bulges)
        polygon.ConvertBulgesToSegments(kRegionArcSegments);
    return polygon.IsPointIn(AcGePoint2d(point.x, point.y)) ? kInside : kOutside;
}

int SegIn(const KtGePoint3d& start, const KtGePoint3d& end, const KtGePoly& poly, const Region& region)
{
    if (!region.ok || !Finite(start) || !Finite(end))
        return kOutside;
    if (CrossesAnEdge(start, end, region))
        return kCrossing;
    // With no edge crossed, both ends lie on the same side of the outline, so the start is enough.
    return PointIn(start, poly, region);
}

// The ends of a plan arc, or false when a value of it is not finite.
bool FiniteArc(const KtGeCircArc2d& arc)
{
    // A radius of zero passes. The circle test uses this check too, so a circle needs finite
    // angles even though its test does not use them.
    return Finite(arc.Center().x) && Finite(arc.Center().y) && Finite(arc.Radius()) && arc.Radius() >= 0.0
        && Finite(double(arc.StartAng())) && Finite(double(arc.EndAng()));
}

// Clearing z keeps height differences out of the distance and intersection functions, which take
// 3D points.
KtGePoint3d Plan(const KtGePoint3d& p) { return KtGePoint3d(p.x, p.y, 0.0); }

} // namespace

int CAD_GeoIsPointInPoly(const KtGePoint3d& point, const KtGePoly& region)
{
    return PointIn(point, region, Region(region));
}

int CAD_GeoSegInPoly(const KtGePoint3d& start, const KtGePoint3d& end, const KtGePoly& region)
{
    return SegIn(start, end, region, Region(region));
}

int CAD_GeoSegInPoly(const AcGeLineSeg3d& segment, const KtGePoly& region)
{
    return CAD_GeoSegInPoly(KtGePoint3d(segment.startPoint()), KtGePoint3d(segment.endPoint()), region);
}

int CAD_GeoSegInPoly(const AcGeLineSeg2d& segment, const KtGePoly& region)
{
    const AcGePoint2d a = segment.startPoint(), b = segment.endPoint();
    return CAD_GeoSegInPoly(KtGePoint3d(a.x, a.y, 0.0), KtGePoint3d(b.x, b.y, 0.0), region);
}

int CAD_GeoPolyRegionTest(const KtGePoly& polyline, const KtGePoly& region)
{
    const Region r(region);
    const unsigned n = polyline.m_points ? polyline.m_count : 0;
    if (!r.ok || n == 0)
        return kOutside;
    const KtGePoint3d* p = polyline.m_points;
    // All points are checked before any chord is tried, so one bad point gives outside even if an
    // earlier chord crosses.
    for (unsigned i = 0; i < n; ++i)
        if (!Finite(p[i]))
            return kOutside;
    if (n >= 2) {
        if (polyline.isClosed() && CrossesAnEdge(p[n - 1], p[0], r))
            return kCrossing;
        for (unsigned i = 1; i < n; ++i)
            if (CrossesAnEdge(p[i - 1], p[i], r))
                return kCrossing;
    }
    return PointIn(p[0], region, r);
}

int CAD_GeoBoxRegionTest(const KtGeBox2d& box, const KtGePoly& region)
{
    KtGePoint3d corners[4];
    box.MakeArray(corners);
    KtGePoly outline;
    outline.m_flags = KtGePoly::kClosed;
    outline.m_count = 4;
    // The outline borrows the local array and takes the corners in array order. The closed flag
    // adds the chord from the fourth corner back to the first.
    outline.m_points = corners;
    return CAD_GeoPolyRegionTest(outline, region);
}

int CAD_GeoCircleRegionTest(const KtGeCircArc2d& circle, const KtGePoly& region)
{
    const Region r(region);
    if (!r.ok || !FiniteArc(circle))
        return kOutside;
    const KtGePoint3d centre(circle.Center().x, circle.Center().y, 0.0);
    const double radius = circle.Radius();
    // An edge wholly beyond the circle's extent lies farther than the radius.
    const bool near = !Apart(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, r.minX,
        r.minY, r.maxX, r.maxY, 1e-9 * (radius + r.Diagonal()));
    // The edge is crossed only if it comes closer than the radius: at radius 5 a distance of 4.9
    // crosses, while 5 just touches and leaves the answer to the centre. A circle far from the
    // extent skips the loop but still gets the point test, as its centre may lie within a bulge.
    for (unsigned k = 0; near && k < r.count; ++k)
        if (radius > CAD_GeoDistToSegment(centre, Plan(r.EdgeStart(k)), Plan(r.EdgeEnd(k))))
            return kCrossing;
    return PointIn(centre, region, r);
}

int CAD_GeoArcRegionTest(const KtGeCircArc2d& arc, const KtGePoly& region)
{
    const Region r(region);
    if (!r.ok || !FiniteArc(arc))
        return kOutside;
    const double radius = arc.Radius();
    const KtGePoint2d& c = arc.Center();
    // The extent is that of the full circle, so it may let a distant arc through but does not drop
    // one that could meet an edge.
    const bool near = !Apart(c.x - radius, c.y - radius, c.x + radius, c.y + radius, r.minX, r.minY, r.maxX, r.maxY,
        1e-6 * (radius + r.Diagonal()));
    for (unsigned k = 0; near && k < r.count; ++k) {
        KtGePoint3d p1, p2;
        const AcGeLineSeg3d edge(Plan(r.EdgeStart(k)), Plan(r.EdgeEnd(k)));
        if (CAD_GeoIntersectSegArc(edge, arc, &p1, &p2, true, true) != 0)
            return kCrossing;
    }
    const KtGePoint2d start = arc.StartPoint();
    return PointIn(KtGePoint3d(start.x, start.y, 0.0), region, r);
}

int CAD_GeoEllipseRegionTest(const AcGeEllipArc2d& arc, const KtGePoly& region)
{
    const Region r(region);
    const AcGePoint2d c = arc.center();
    if (!r.ok || !Finite(c.x) || !Finite(c.y) || !Finite(arc.majorRadius()) || !Finite(arc.minorRadius())
        || !Finite(arc.majorAxis().x) || !Finite(arc.majorAxis().y) || !Finite(arc.minorAxis().x)
        || !Finite(arc.minorAxis().y) || !Finite(arc.startAng()) || !Finite(arc.endAng()))
        return kOutside;
    // A square with the larger radius as its half side holds the ellipse whatever way its axes are
    // turned; radii 5 and 3 give a reach of 5.
    const double reach = std::max(std::fabs(arc.majorRadius()), std::fabs(arc.minorRadius()));
    const bool near = !Apart(c.x - reach, c.y - reach, c.x + reach, c.y + reach, r.minX, r.minY, r.maxX, r.maxY,
        1e-6 * (reach + r.Diagonal()) + AcGeContext::gTol.equalPoint());
    for (unsigned k = 0; near && k < r.count; ++k) {
        const KtGePoint3d& e0 = r.EdgeStart(k);
        const KtGePoint3d& e1 = r.EdgeEnd(k);
        const AcGePoint2d a(e0.x, e0.y), b(e1.x, e1.y);
        // A segment without length is no line to meet.
        if (a.isEqualTo(b, AcGeContext::gTol))
            continue;
        int count = 0;
        AcGePoint2d p1, p2;
        if (arc.intersectWith(AcGeLineSeg2d(a, b), count, p1, p2, AcGeContext::gTol) && count > 0)
            return kCrossing;
    }
    const AcGePoint2d start = arc.startPoint();
    return PointIn(KtGePoint3d(start.x, start.y, 0.0), region, r);
}

int CAD_GeoRegionTestPoly(const KtGePoint3d* points, int count, int mode, const KtGeBox3d& box,
    const KtGePoly& region, KtView* view)
{
    if (!points || count < 2 || !view)
        return -1;
    const Region r(region);
    int common = -1;
    KtGePoint3d previous;
    bool previousOk = false;
    for (int i = 0; i < count; ++i) {
        KtGePoint3d eye, mapped;
        view->MapXYZ_LCtoEC(points[i], eye);
        view->MapXYZ_ECtoNC(eye, mapped);
        // z counts here because the box test works on 3D segments.
        const bool ok = Finite(mapped) && Finite(mapped.z);
        if (i > 0) {
            int answer = kOutside;
            if (ok && previousOk) {
                if (mode != 0)
                    answer = box.IsInOut(AcGeLineSeg3d(previous, mapped));
                else
                    answer = SegIn(previous, mapped, region, r);
            }
            // Answers of 1, 1 and 0 return crossing at the third segment, since the path is partly
            // inside and partly outside.
            if (answer == kCrossing || (common != -1 && answer != common))
                return kCrossing;
            common = answer;
        }
        // The point is kept even when it could not be mapped; previousOk then makes the next
        // segment outside as well, so one bad point affects both segments that share it.
        previous = mapped;
        previousOk = ok;
    }
    // At least one segment has been judged by now, so this is 0 or 1 and not the initial -1.
    return common;
}
