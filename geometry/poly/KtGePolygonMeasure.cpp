// Areas, perimeter, normal, plane, convexity and centroids of a polygon.
#include <cmath>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeInterval.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/poly/KtGePolyTol.h"
#include "geometry/poly/KtGePolygon.h"

namespace {

// Measures a polygon by summing over runs of points, closed from the last point to the first.
// Area, Normal and PlaneEquation work in space on the straight edges, while Area2D and CentroidXY
// work in XY and take in the circular segments of the bulges. For areas and centroids loop 0 is
// the outline and later loops are subtracted as holes; Perimeter adds them. IsPlanar and IsConvex
// start from PlaneEquation, and Centroid turns the polygon into XY, calls CentroidXY and turns the
// answer back.
AcGeVector3d Newell(const KtGePoint3d* v, unsigned b, unsigned e)
{
    AcGeVector3d n(0, 0, 0);
    for (unsigned i = b; i < e; ++i) {
        const KtGePoint3d& p = v[i == b ? e - 1 : i - 1];
        const KtGePoint3d& k = v[i];
        // For a flat loop the sum points along the normal and its length is twice the area. The
        // unit square run counter-clockwise gives (0,0,2).
        n.x += (p.y - k.y) * (p.z + k.z);
        n.y += (p.z - k.z) * (p.x + k.x);
        n.z += (p.x - k.x) * (p.y + k.y);
    }
    return n;
}

// The z part of the Newell sum alone: twice the area in XY, positive for a counter-clockwise loop.
double SignedArea2(const KtGePoint3d* v, unsigned b, unsigned e)
{
    double s = 0.0;
    for (unsigned i = b; i < e; ++i) {
        const KtGePoint3d& p = v[i == b ? e - 1 : i - 1];
        s += (p.x - v[i].x) * (p.y + v[i].y);
    }
    return s;
}

// The circular segment between a chord and its bulge arc, signed as the bulge.
double SegmentArea(double chord, double b)
{
    // A bulge is the tangent of a quarter of the arc's sweep. Chord 2 and bulge 1 give theta = pi,
    // r = 1 and an area of pi / 2, half a disc.
    const double theta = 4.0 * std::atan(std::fabs(b));
    const double half = std::sin(theta / 2);
    if (!(half > 0.0))
        return 0.0;
    const double r = chord / (2.0 * half);
    const double s = (theta - std::sin(theta)) * r * r / 2;
    return b < 0 ? -s : s;
}

} // namespace

// Bulges are left out. The outline may run either way, but the holes are summed before their
// absolute values are taken, so they must all run the same way or they cancel. A 10 by 10 square
// with a 2 by 2 hole gives 100 - 4 = 96.
double KtGePolygon::Area() const
{
    if (m_points.empty())
        return 0.0;
    const unsigned primary = NumberPointsPrimary();
    const AcGeVector3d o = Newell(m_points.data(), 0, primary);
    AcGeVector3d h(0, 0, 0);
    const std::vector<unsigned> s = LoopStarts();
    for (size_t k = 1; k + 1 < s.size(); ++k) {
        if (s[k] < primary)
            continue;
        h += Newell(m_points.data(), s[k], s[k + 1]);
    }
    const AcGeVector3d r(std::fabs(o.x) / 2 - std::fabs(h.x) / 2, std::fabs(o.y) / 2 - std::fabs(h.y) / 2,
        std::fabs(o.z) / 2 - std::fabs(h.z) / 2);
    return r.length();
}

double KtGePolygon::Area2D() const
{
    double area = 0.0;
    const bool bulges = HasBulges() != 0;
    const std::vector<unsigned> s = LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const unsigned b = s[k], e = s[k + 1];
        if (e == b)
            continue;
        // The loop's own signed area: its chords, and each bulge's segment
        // on the side the bulge turns to. The chords alone do not give the
        // loop's direction: arcs of more than half a circle can turn it over
        // (a three-quarter disc closed by two radii), or there are no chords
        // to speak of (a circle of two bulge vertices).
        double a = SignedArea2(m_points.data(), b, e) / 2;
        if (bulges)
            for (unsigned i = b; i < e; ++i) {
                if (!m_vertices[i].hasBulge())
                    continue;
                const KtGePoint3d& p = m_points[i];
                const KtGePoint3d& q = m_points[i + 1 < e ? i + 1 : b];
                // For a circle from (0,0) to (2,0) and back, both bulges 1, the chords give 0 and
                // the segments pi / 2 each, so the loop's area is pi.
                a += SegmentArea(std::hypot(q.x - p.x, q.y - p.y), m_vertices[i].bulge);
            }
        area += k == 0 ? std::fabs(a) : -std::fabs(a);
    }
    return area;
}

double KtGePolygon::Perimeter() const
{
    double len = 0.0;
    const std::vector<unsigned> s = LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const unsigned b = s[k], e = s[k + 1];
        for (unsigned i = b; i < e; ++i) {
            const KtGePoint3d& p = m_points[i];
            const KtGePoint3d& q = m_points[i + 1 < e ? i + 1 : b];
            const double c = p.distanceTo(q);
            if (m_hasVertexData && m_vertices[i].hasBulge()) {
                const double theta = 4.0 * std::atan(m_vertices[i].bulge);
                const double half = std::sin(theta / 2);
                // Radius times sweep, with the radius taken from the chord: chord 2 and bulge 1
                // give pi. A half of zero would divide by zero, so the chord itself is used then.
                len += half != 0.0 ? std::fabs(c * theta / (2 * half)) : c;
            } else {
                len += c;
            }
        }
    }
    return len;
}

// When the chords enclose next to nothing, as in a circle of two bulge vertices, the bulge normal
// stands in. It is returned as stored, not scaled to unit length.
AcGeVector3d KtGePolygon::Normal() const
{
    const AcGeVector3d n = Newell(m_points.data(), 0, NumberPoints());
    if (n.lengthSqrd() > kNewellTol)
        return n.normal();
    if (!m_bulgeNormal.isZeroLength())
        return m_bulgeNormal;
    return AcGeVector3d::kZAxis;
}

// The normal has unit length, so putting a point into the equation gives its signed distance from
// the plane. A counter-clockwise square at z = 5 gives 0, 0, 1, -5. On a 0 return abcd is left as
// it was; an empty polygon returns that way before its first point is read.
int KtGePolygon::PlaneEquation(double* abcd) const
{
    const AcGeVector3d n = Newell(m_points.data(), 0, NumberPoints());
    const double len = n.length();
    if (!(len >= kNewellTol))
        return 0;
    const AcGeVector3d u = n * (1.0 / len);
    abcd[0] = u.x;
    abcd[1] = u.y;
    abcd[2] = u.z;
    abcd[3] = -(u.x * m_points[0].x + u.y * m_points[0].y + u.z * m_points[0].z);
    return 1;
}

int KtGePolygon::IsPlanar(double tol) const
{
    double e[4];
    if (!PlaneEquation(e))
        return 0;
    // A negative tolerance asks for the default. Distances are measured from the plane through the
    // first point, not from a best fit.
    if (tol < 0)
        tol = KtGePolyTol::kPoint;
    for (const KtGePoint3d& p : m_points)
        if (!(std::fabs(e[0] * p.x + e[1] * p.y + e[2] * p.z + e[3]) <= tol))
            return 0;
    return 1;
}

// Works on the polygon turned into its own plane, with arcs cut to chords. Two tests are needed:
// turns must not change side, and the outline may reverse its direction along x at most twice. A
// five-pointed star drawn in one stroke turns the same way throughout but goes round twice, so the
// second test catches it.
int KtGePolygon::IsConvex() const
{
    double e[4];
    if (LoopStarts().size() > 2 || !PlaneEquation(e))
        return 0;
    AcGeMatrix3d m;
    Make3dTo2dMatrix(AcGeVector3d(e[0], e[1], e[2]), m);
    KtGePolygon flat = *this * m;
    flat.ConvertBulgesToSegments(16);
    const unsigned n = flat.NumberPoints();
    if (n == 3)
        return 1;
    if (n < 3)
        return 0;
    const KtGePoint3d* p = flat.Points();
    // Vertical edges are ordered by y, so that they too have a direction.
    auto dir = [&](unsigned a, unsigned b) {
        if (p[b].x > p[a].x)
            return -1;
        if (p[b].x < p[a].x)
            return 1;
        if (p[b].y > p[a].y)
            return -1;
        if (p[b].y < p[a].y)
            return 1;
        return 0;
    };
    int last = dir(n - 1, 0);
    int reversals = 0;
    double lastTurn = 0.0;
    for (unsigned k = 0; k < n; ++k) {
        const unsigned next = (k + 1) % n;
        const unsigned prev = k == 0 ? n - 1 : k - 1;
        const int d = dir(k, next);
        if (d == -last && d != 0 && ++reversals >= 3)
            return 0;
        last = d;
        // Cross product of the edges into and out of point k: positive for a left turn, zero for
        // straight on, which is passed over.
        const double f = (p[k].y - p[next].y) * (p[prev].x - p[k].x) - (p[prev].y - p[k].y) * (p[k].x - p[next].x);
        if (f != 0.0) {
            if (lastTurn != 0.0 && (f > 0) != (lastTurn > 0))
                return 0;
            lastTurn = f;
        }
    }
    return 1;
}

double KtGePolygon::CentroidXYSimple(unsigned n, const KtGePoint3d* pts, KtGePoint3d& c)
{
    c = KtGePoint3d(0, 0, n > 0 && pts != nullptr ? pts[0].z : 0.0);
    if (n <= 2 || pts == nullptr)
        return 0.0;
    double st = 0, sx = 0, sy = 0;
    // A fan of triangles from the first point, weighted by signed area so that dents subtract.
    // (0,0), (3,0), (0,3) gives t = 9 and sx = 27, hence x = 27 / 27 = 1.
    for (unsigned k = 1; k + 1 < n; ++k) {
        const double t = (pts[k].x - pts[0].x) * (pts[k + 1].y - pts[0].y)
            - (pts[k].y - pts[0].y) * (pts[k + 1].x - pts[0].x);
        st += t;
        sx += t * (pts[0].x + pts[k].x + pts[k + 1].x);
        sy += t * (pts[0].y + pts[k].y + pts[k + 1].y);
    }
    if (std::fabs(st) > kSmall) {
        c.x = sx / (3 * st);
        c.y = sy / (3 * st);
    } else {
        c.x = sx;
        c.y = sy;
    }
    return std::fabs(st) / 2;
}

// The segment is the sector less the triangle between centre and chord. b must not be zero, since
// theta is a divisor. When the area is within kSmall, x and y of c keep the caller's values, so c
// must be set beforehand.
double KtGePolygon::BulgeCentroidXY(double b, const KtGePoint3d& p1, const KtGePoint3d& p2, KtGePoint3d& c)
{
    if (p1.isEqualTo(p2)) {
        c = p1;
        return 0.0;
    }
    const AcGePoint2d a(p1.x, p1.y), z(p2.x, p2.y);
    AcGeCircArc2d arc(a, z, b, true);
    AcGeInterval iv;
    arc.getInterval(iv);
    double w = 0.0;
    if (!arc.area(iv.lowerBound(), iv.upperBound(), w, AcGeTol(1e-12, 1e-12)))
        w = 0.0;
    const double theta = 4.0 * std::atan(std::fabs(b));
    const double r = arc.radius();
    const double chord = std::hypot(z.x - a.x, z.y - a.y);
    const double sag = chord * std::fabs(b) / 2;
    const AcGePoint2d centre = arc.center();
    const AcGePoint2d mid = arc.evalPoint((iv.lowerBound() + iv.upperBound()) / 2);
    AcGeVector2d u = mid - centre;
    const double ul = u.length();
    if (ul > 0)
        u = u * (1.0 / ul);
    const double sector = r * r * theta / 2;
    const AcGePoint2d sc = centre + u * (4 * r * std::sin(theta / 2) / (3 * theta));
    // Past half a circle r - sag turns negative, so the triangle is added instead, with its
    // centroid on the far side of the centre.
    const double tri = (r - sag) * chord / 2;
    const AcGePoint2d tc = centre + u * ((r - sag) * 2.0 / 3.0);
    if (std::fabs(w) > kSmall) {
        c.x = (sector * sc.x - tri * tc.x) / w;
        c.y = (sector * sc.y - tri * tc.y) / w;
    }
    c.z = p1.z;
    return w;
}

double KtGePolygon::CentroidXYSimpleBulge(unsigned loop, const CUIntArray& counts, KtGePoint3d& c) const
{
    unsigned b = 0;
    for (unsigned k = 0; k < loop; ++k)
        b += counts[static_cast<int>(k)];
    const unsigned n = counts[static_cast<int>(loop)];
    if (b + n > NumberPoints())
        throw std::invalid_argument("KtGePolygon: loop counts past the points");
    double a = CentroidXYSimple(n, m_points.data() + b, c);
    if (!HasBulges())
        return a;
    const bool codir = m_bulgeNormal.isCodirectionalTo(Normal());
    // Holes are taken to run against the outline, so a bulge that enlarges the outline would
    // shrink a hole; the sign is swapped for them, and again when the bulge normal opposes the
    // polygon's.
    const double s = (codir == (loop == 0)) ? 1.0 : -1.0;
    for (unsigned i = b; i < b + n; ++i) {
        const double bulge = m_vertices[i].bulge;
        if (!m_vertices[i].hasBulge())
            continue;
        KtGePoint3d bc = c;
        const double w = BulgeCentroidXY(bulge, m_points[i], m_points[i + 1 < b + n ? i + 1 : b], bc);
        const double h = bulge > 0 ? w * s : w * -s;
        // Area-weighted mean. A 2 by 2 square has a = 4 and c.y = 1; a half disc below its lower
        // side, at y = 0, has h = 1.571 and bc.y = -0.424, which moves c.y to 0.598.
        if (std::fabs(a + h) > kSmall) {
            c.x = (a * c.x + h * bc.x) / (a + h);
            c.y = (a * c.y + h * bc.y) / (a + h);
        }
        a += h;
    }
    return a;
}

KtGePoint3d KtGePolygon::CentroidXY() const
{
    CUIntArray counts;
    const int loops = GetLoopCounts(counts);
    KtGePoint3d c;
    double a = CentroidXYSimpleBulge(0, counts, c);
    for (int k = 1; k < loops; ++k) {
        KtGePoint3d h;
        const double hb = CentroidXYSimpleBulge(static_cast<unsigned>(k), counts, h);
        // A hole pulls the centroid away from itself: a 10 by 10 square centred at x = 5 with a 2
        // by 2 hole at x = 8 gives (500 - 32) / 96 = 4.875.
        if (std::fabs(a - hb) > kSmall) {
            c.x = (a * c.x - hb * h.x) / (a - hb);
            c.y = (a * c.y - hb * h.y) / (a - hb);
        }
        a -= hb;
    }
    c.z = 0.0;
    return c;
}

KtGePoint3d KtGePolygon::Centroid() const
{
    AcGeMatrix3d m;
    Make3dTo2dMatrix(m_bulgeNormal, m);
    const KtGePolygon flat = *this * m;
    KtGePoint3d c = flat.CentroidXY();
    // CentroidXY returns z 0. The height of the turned polygon must be put back before the
    // inverse, or the point would land off its plane.
    c.z = flat.m_points.empty() ? 0.0 : flat.m_points[0].z;
    c.transformBy(m.inverse());
    return c;
}
