// The drawing context's curves and polylines: uniform cubic B-splines,
// fitted curves of Hermite pieces, control polygons with grips, and
// polylines whose segments are straight or bulged, thin or wide.
#include <algorithm>
#include <cmath>

#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeSize.h"

namespace {

constexpr double kPi = 3.141592653589793;

// NaN or infinity in any coordinate fails the test. The curve and polyline methods then give up
// the whole shape, while DrawPolySeg drops just the one segment.
bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A directed segment from (ax, ay) to (bx, by). The direction matters, since Cross measures its
// parameters from the a end and Edges decides the right-hand side by it.
struct Seg2 {
    double ax, ay, bx, by;
};

// The crossing of the infinite lines through s and t: the parameter on
// each (0 at the start, 1 at the end); false when they are parallel.
bool Cross(const Seg2& s, const Seg2& t, double& x, double& y, double& ps, double& pt)
{
    const double dx1 = s.bx - s.ax, dy1 = s.by - s.ay, dx2 = t.bx - t.ax, dy2 = t.by - t.ay;
    // den is the cross product of the two directions, and den / scale is the sine of the angle
    // between them, so the parallel test does not depend on segment length. A zero-length segment
    // gives 0 > 0 and is rejected; the negated comparison turns NaN away as well.
    const double den = dx1 * dy2 - dy1 * dx2;
    const double scale = std::sqrt((dx1 * dx1 + dy1 * dy1) * (dx2 * dx2 + dy2 * dy2));
    if (!(std::fabs(den) > 1e-12 * scale) || !std::isfinite(den))
        return false;
    // Solves s.a + ps * d1 = t.a + pt * d2. For s from (0, 0) to (2, 0) and t from (1, -1) to (1,
    // 1), den is 4, ps and pt are both 2 / 4 = 0.5, and the crossing is (1, 0).
    ps = ((t.ax - s.ax) * dy2 - (t.ay - s.ay) * dx2) / den;
    pt = ((t.ax - s.ax) * dy1 - (t.ay - s.ay) * dx1) / den;
    x = s.ax + ps * dx1;
    y = s.ay + ps * dy1;
    return std::isfinite(x) && std::isfinite(y);
}

// The nearest point of s to (x, y), as the offset from (x, y) to it.
void ToSeg(double x, double y, const Seg2& s, double& ex, double& ey)
{
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double l2 = dx * dx + dy * dy;
    // A zero-length segment would divide by zero here, so its start point counts as the nearest
    // one. The clamp below keeps the foot between the two ends.
    double t = l2 > 0 ? ((x - s.ax) * dx + (y - s.ay) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    // The result is (x, y) minus the nearest point. Both callers use only its length, so the sign
    // has no effect on them.
    ex = x - (s.ax + t * dx);
    ey = y - (s.ay + t * dy);
}

double DistToSeg(double x, double y, const Seg2& s)
{
    double ex, ey;
    ToSeg(x, y, s, ex, ey);
    return std::hypot(ex, ey);
}

// Whether (x, y) lies farther than limit from every one of the segments.
// The squared distances decide unless one lies within rounding of the
// limit; there the exact distance does, as everywhere before.
bool FartherThanAll(double x, double y, const Seg2* const* segs, int count, double limit)
{
    const double l2 = limit * limit;
    // With limit 2 the band is 4 plus or minus 4e-9: a squared distance of 3.9 answers false at
    // once, 4.1 counts as farther, and a value inside the band leaves the decision to the exact
    // loop at the end.
    const double lo = l2 * (1 - 1e-9), hi = l2 * (1 + 1e-9);
    bool unsure = false;
    for (int i = 0; i < count; ++i) {
        double ex, ey;
        ToSeg(x, y, *segs[i], ex, ey);
        const double d2 = ex * ex + ey * ey;
        // Squares that overflow, or a limit whose square is zero or not finite, make the quick
        // test meaningless, so the remaining segments go straight to the hypot loop.
        if (!std::isfinite(d2) || !(l2 > 0) || !std::isfinite(l2)) {
            unsure = true;
            break;
        }
        if (d2 < lo)
            return false;
        if (d2 <= hi)
            unsure = true;
    }
    if (!unsure)
        return true;
    double nearest = 1e300;
    for (int i = 0; i < count; ++i)
        nearest = std::min(nearest, DistToSeg(x, y, *segs[i]));
    return nearest > limit;
}

// Whether the directions from v to o and from v to f lie less than 30
// degrees apart (a spike). The cosine decides unless it lies within
// rounding of the bound; there the two angles do.
bool Spike(double vx, double vy, double ox, double oy, double fx, double fy)
{
    const double ux = ox - vx, uy = oy - vy, wx = fx - vx, wy = fy - vy;
    const double lengths = std::sqrt((ux * ux + uy * uy) * (wx * wx + wy * wy));
    if (lengths > 0 && std::isfinite(lengths)) {
        const double cosine = (ux * wx + uy * wy) / lengths;
        constexpr double kCos30 = 0.8660254037844386;
        if (cosine < kCos30 - 1e-9)
            return false;
        if (cosine > kCos30 + 1e-9)
            return true;
    }
    // Also reached when one of the directions has zero length or the product of lengths overflows;
    // atan2 still gives an answer for a zero vector.
    const double a1 = std::atan2(oy - vy, ox - vx), a2 = std::atan2(fy - vy, fx - vx);
    double ang = (a2 - a1) * 180.0 / kPi;
    while (ang < 0)
        ang += 360;
    while (ang >= 360)
        ang -= 360;
    // The difference is a turn from 0 up to 360, so a narrow gap on the other side shows up as
    // more than 330.
    return ang < 30 || ang > 330;
}

// The length of (dx, dy): the plain square root where the squares cannot
// overflow, which costs a fraction of hypot.
double Length(double dx, double dy)
{
    // Below 1e150 each square stays under 1e300, so their sum still fits in a double.
    return std::max(std::fabs(dx), std::fabs(dy)) < 1e150 ? std::sqrt(dx * dx + dy * dy) : std::hypot(dx, dy);
}

// The edges of a -> b offset by half widths, positive to the right.
void Edges(double ax, double ay, double bx, double by, double w0, double w1, Seg2& pos, Seg2& neg)
{
    const double dx = bx - ax, dy = by - ay, l = Length(dx, dy);
    const double nx = l > 0 ? dy / l : 0, ny = l > 0 ? -dx / l : 0;
    pos = {ax + nx * w0 / 2, ay + ny * w0 / 2, bx + nx * w1 / 2, by + ny * w1 / 2};
    neg = {ax - nx * w0 / 2, ay - ny * w0 / 2, bx - nx * w1 / 2, by - ny * w1 / 2};
}

bool Within(double t) { return t >= 0 && t <= 1; }

// The two corners where this segment's edges (pos, neg) meet a neighbour's
// (npos, nneg), at the shared vertex v; the neighbour's far point is o.
// atStart: the neighbour comes before. False: use the plain edge ends.
bool Mitre(const Seg2& pos, const Seg2& neg, const Seg2& npos, const Seg2& nneg, double half, bool atStart,
    double vx, double vy, double ox, double oy, double fx, double fy, double out[4])
{
    double x1, y1, s1, t1, x2, y2, s2, t2;
    if (!Cross(pos, npos, x1, y1, s1, t1))
        return false;
    if (!Cross(neg, nneg, x2, y2, s2, t2))
        return false;
    // A parameter outside this segment on the shared vertex's side means the crossing sticks out
    // past the vertex, as the tip of a sharp corner does.
    const bool before = atStart ? (s1 < 0 || s2 < 0) : (s1 > 1 || s2 > 1);
    if (before && Spike(vx, vy, ox, oy, fx, fy)) {
        // On a fold-back the neighbour's right side lies on this segment's left. With width 2,
        // arriving along (-1, 0) and leaving along (1, 0.1), like edges cross near x = 20 and x =
        // -20 from the vertex, while opposite edges cross near x = 0. Swapping them squares the
        // corner off instead of drawing a long needle.
        if (!Cross(pos, nneg, x1, y1, s1, t1) || !Cross(neg, npos, x2, y2, s2, t2))
            return false;
    }
    // A crossing that lies on at least one of its two edges is accepted as it is. If either one
    // lies on neither edge, both corners must be within four half widths of some edge, otherwise
    // the caller falls back to square ends.
    if (!((Within(s1) || Within(t1)) && (Within(s2) || Within(t2)))) {
        const Seg2* all[4] = {&pos, &neg, &npos, &nneg};
        if (FartherThanAll(x1, y1, all, 4, 4 * half) || FartherThanAll(x2, y2, all, 4, 4 * half))
            return false;
    }
    out[0] = x1;
    out[1] = y1;
    out[2] = x2;
    out[3] = y2;
    return true;
}

} // namespace

// ---- Shared pieces -----------------------------------------------------------------

bool KtDC::PlainPen(unsigned flags, bool thin)
{
    const KtPen& p = m_realisedPen;
    if (p.lineStyle == 0 && p.widthIndex == 0)
        return false;
    KtPen plain = p;
    plain.width = thin ? 1 : p.width;
    plain.widthIndex = 0;
    plain.lineStyle = 0;
    plain.gdiStyle = 0;
    if (m_pRenderer)
        m_pRenderer->CreatePen(plain, flags);
    // The renderer now holds a pen that differs from m_realisedPen, so the realised state must not
    // be taken as current.
    m_penRealised = false;
    return true;
}

// Maps the vertices to world coordinates, builds a frame at the first one and leaves pts in that
// frame, so pts[0] becomes the origin. Callers calculate there and multiply by toWorld before
// drawing. It fails on a non-finite vertex, on an empty polygon and when all vertices coincide,
// since no x axis exists then; pts may be partly filled in that case.
bool KtDC::PlaneFrame(const KtGePoly& poly, KtGeMatrix3d& toFrame, KtGeMatrix3d& toWorld,
    std::vector<KtGePoint3d>& pts) const
{
    pts.clear();
    for (uint32_t i = 0; i < poly.m_count; ++i) {
        if (!Finite(poly.m_points[i]))
            return false;
        KtGePoint3d w;
        MapXYZ_LCtoWC(poly.m_points[i], w);
        pts.push_back(w);
    }
    // The first vertex that differs from the first gives the x axis.
    AcGeVector3d x;
    for (size_t i = 1; i < pts.size(); ++i) {
        x = pts[i] - pts[0];
        if (x.length() > 1e-12)
            break;
    }
    if (!(x.length() > 1e-12))
        return false;
    x = x * (1.0 / x.length());
    AcGeVector3d n = poly.normal();
    // A zero or non-finite normal is replaced by the z axis so that the cross products below have
    // something to work with.
    if (!(n.length() > 0) || !std::isfinite(n.length()))
        n = AcGeVector3d(0, 0, 1);
    AcGeVector3d y = n.crossProduct(x);
    // The cross product vanishes when the normal runs along x, so another axis stands in. If x is
    // (0, 0, 1), the z axis fails too, and (0, 1, 0) x (0, 0, 1) = (1, 0, 0) supplies y.
    if (!(y.length() > 1e-9))
        y = AcGeVector3d(0, 0, 1).crossProduct(x);
    if (!(y.length() > 1e-9))
        y = AcGeVector3d(0, 1, 0).crossProduct(x);
    y = y * (1.0 / y.length());
    // z is rebuilt from x and y rather than taken from the normal, which need not be perpendicular
    // to the first edge. This keeps the frame orthogonal.
    AcGeVector3d z = x.crossProduct(y);
    z = z * (1.0 / z.length());
    AcGeMatrix3d frame;
    frame.setCoordSystem(pts[0], x, y, z);
    toWorld = frame;
    toFrame = frame.inverse();
    for (KtGePoint3d& p : pts)
        p = toFrame * p;
    return true;
}

// Marks the first point with 0, the last with 2 and those between with 1; a lone point counts as
// the first. The points must be in world coordinates, and the renderer is not tested here, so
// callers must have done so.
void KtDC::GripMarkers(const std::vector<KtGePoint3d>& world, unsigned flags)
{
    const unsigned size = static_cast<unsigned>(std::max(Setting("HandleSize", 0), 0));
    for (size_t i = 0; i < world.size(); ++i)
        m_pRenderer->DrawMarkerBox(world[i], size, i == 0 ? 0 : i + 1 == world.size() ? 2 : 1, flags);
}

// ---- Splines --------------------------------------------------------------------------

void KtDC::DrawSpline(const KtGePoly& poly, unsigned polyFlags, unsigned startSpan, unsigned flags)
{
    if (!m_pRenderer || !poly.m_points)
        return;
    const int n = static_cast<int>(poly.m_count);
    if (n <= 2) {
        // Clearing 0x19 also removes the closed bit 0x1, so two points give one line and not a
        // line there and back. The start index of 0 draws it whatever startSpan says.
        DrawPoly(poly, polyFlags & ~0x19u, 0, flags);
        return;
    }
    RealizePen(flags);
    const bool closed = polyFlags & 0x1;
    KtGeMatrix3d toFrame, toWorld;
    std::vector<KtGePoint3d> P;
    if (!PlaneFrame(poly, toFrame, toWorld, P))
        return;
    KtDCDrawing* dwg = GetDwg();
    const long perPoint = std::max<long>(dwg ? dwg->SplineSegments() : 10, 1);
    // The total number of steps is capped by the vertex limit and is at least 1. It is a budget
    // shared out over the spans below.
    const long f = std::max<long>(std::min<long>(long(n) * perPoint, Setting("MaxVertices", 4096) - 1), 1);
    // There are g - 1 spans: n - 1 for an open curve, n for a closed one, whose last span leads
    // back to the first vertex.
    const int g = closed ? n + 1 : n;
    // Supplies control points beyond the ends. A closed curve wraps, so -1 gives P[n - 1]. An open
    // one mirrors the neighbour: with 2 * P0 - P1 in front, the start value (2 * P0 - P1 + 4 * P0
    // + P1) / 6 is exactly P0, so the curve reaches its end vertices, which a B-spline otherwise
    // would not.
    auto at = [&](int i) -> KtGePoint3d {
        if (closed)
            return P[static_cast<size_t>(((i % n) + n) % n)];
        if (i < 0)
            return KtGePoint3d(2 * P[0].x - P[1].x, 2 * P[0].y - P[1].y, 2 * P[0].z - P[1].z);
        if (i >= n) {
            const KtGePoint3d& a = P[static_cast<size_t>(n - 1)];
            const KtGePoint3d& b = P[static_cast<size_t>(n - 2)];
            return KtGePoint3d(2 * a.x - b.x, 2 * a.y - b.y, 2 * a.z - b.z);
        }
        return P[static_cast<size_t>(i)];
    };
    long remaining = f;
    bool first = true;
    KtGePoint3d firstPoint;
    // Samples start at j = 1, so the curve's starting point has to be set separately here.
    if (!closed && startSpan == 0) {
        m_pRenderer->MoveTo(toWorld * P[0], flags);
        first = false;
    }
    for (int r = 0; r <= g - 2; ++r) {
        // Four open points at 10 steps each give f = 40 and g = 4: the spans take 40 / 4, 30 / 3
        // and 20 / 2, 10 steps each. The minimum of 1 keeps every span present when the budget
        // runs out. Skipped spans take their share too, so a partial redraw samples the rest just
        // as a full draw does.
        const long s = std::max<long>(remaining / (g - r), 1);
        remaining -= s;
        // Span 0 of a closed curve has P[n - 1] as its first control point, so it is drawn even
        // when the start lies further on.
        const bool draw = r >= static_cast<int>(startSpan) || (closed && r == 0);
        if (!draw)
            continue;
        const KtGePoint3d p0 = at(r - 1), p1 = at(r), p2 = at(r + 1), p3 = at(r + 2);
        for (long j = 1; j <= s; ++j) {
            const double t = double(j) / s, t2 = t * t, t3 = t2 * t;
            // The four weights of the uniform cubic B-spline. At t = 0 they are 1/6, 2/3, 1/6, 0
            // and at t = 1 they are 0, 1/6, 2/3, 1/6, so one span ends where the next begins.
            const double b0 = -t3 / 6 + t2 / 2 - t / 2 + 0.16666667;
            const double b1 = t3 / 2 - t2 + 0.66666667;
            const double b2 = -t3 / 2 + t2 / 2 + t / 2 + 0.16666667;
            const double b3 = t3 / 6;
            const KtGePoint3d q(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y, b0 * p0.z + b1 * p1.z + b2 * p2.z + b3 * p3.z);
            const KtGePoint3d w = toWorld * q;
            if (first) {
                firstPoint = w;
                m_pRenderer->MoveTo(w, flags);
                first = false;
            } else if (startSpan != 0 && r == static_cast<int>(startSpan)) {
                m_pRenderer->MoveTo(w, flags);
            } else {
                m_pRenderer->LineTo(w, flags, 1);
            }
        }
    }
    // The first sample of a closed curve lies one step into span 0, while the last span ends at
    // the start of span 0. This line covers that step.
    if (closed && !first)
        m_pRenderer->LineTo(firstPoint, flags, 1);
    if (Setting("ShowCurvePoint", 0) && !IsPrinting() && !(flags & kRqRubberband)) {
        PlainPen(flags, true);
        std::vector<KtGePoint3d> world;
        for (const KtGePoint3d& p : P)
            world.push_back(toWorld * p);
        m_pRenderer->MoveTo(world[0], flags);
        for (size_t i = 1; i < world.size(); ++i)
            m_pRenderer->LineTo(world[i], flags, 0);
        GripMarkers(world, flags);
    }
}

// ---- Fitted curves -----------------------------------------------------------------------

void KtDC::DrawFitted(const KtGePoly& poly, unsigned polyFlags, unsigned startIndex, unsigned flags)
{
    if (!m_pRenderer || !poly.m_points)
        return;
    const int n = static_cast<int>(poly.m_count);
    if (n <= 2) {
        DrawPoly(poly, polyFlags & ~0x19u, 0, flags);
        return;
    }
    RealizePen(flags);
    const bool closed = polyFlags & 0x1;
    KtGeMatrix3d toFrame, toWorld;
    std::vector<KtGePoint3d> P;
    if (!PlaneFrame(poly, toFrame, toWorld, P))
        return;
    const double pixel = m_pView ? m_pView->onePixel() : 0.0;
    double scale = getTransformation().getScale();
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1.0;
    // Half a pixel, divided by the transformation's scale; HermiteFitted skips shorter pieces.
    // Without a usable pixel size it is 0 and only zero-length pieces are skipped.
    m_fitMinLength = (std::isfinite(pixel) ? pixel : 0.0) / 2 / scale;
    m_fitMovePending = 1;
    // Limited before the cast so that a huge index cannot turn into a negative one.
    const int si = static_cast<int>(std::min(startIndex, 0x7FFFFFFFu));
    if (closed) {
        // The piece for h runs from P[h + 1] to P[h + 2], with l as the vertex before it. With n =
        // 5 and si = 3, h = -1 gives l = 4 and draws P0 to P1, h = 0 to 2 are skipped, and h = 3
        // draws P4 to P0.
        for (int h = -1; h <= n - 2; ++h) {
            const int l = (h + n) % n;
            if (l >= si)
                ContinueFitted(toWorld, &P[static_cast<size_t>(l)], &P[static_cast<size_t>((h + 1) % n)],
                    &P[static_cast<size_t>((h + 2) % n)], &P[static_cast<size_t>((h + 3) % n)], flags);
            // Pieces may be skipped after this one, so the next one drawn must begin with its own
            // move rather than a line across the gap.
            if (h == -1 && si != 0)
                m_fitMovePending = 1;
        }
    } else {
        if (si == 0)
            StartFitted(toWorld, &P[0], &P[1], &P[2], flags);
        // For n = 4 the open curve is StartFitted from P0 to P1, one ContinueFitted from P1 to P2
        // and FinishFitted from P2 to P3. For n = 3 this loop does not run.
        for (int r = si; r <= n - 4; ++r)
            ContinueFitted(toWorld, &P[static_cast<size_t>(r)], &P[static_cast<size_t>(r + 1)],
                &P[static_cast<size_t>(r + 2)], &P[static_cast<size_t>(r + 3)], flags);
        const int m = std::max(si, n - 3);
        // A start past the last full piece draws nothing beyond the last vertex.
        if (m + 2 <= n - 1)
            FinishFitted(toWorld, &P[static_cast<size_t>(m)], &P[static_cast<size_t>(m + 1)],
                &P[static_cast<size_t>(m + 2)], flags);
    }
    if (Setting("ShowCurvePoint", 0) && !IsPrinting() && !(flags & kRqRubberband)) {
        PlainPen(flags, true);
        std::vector<KtGePoint3d> world;
        for (const KtGePoint3d& p : P)
            world.push_back(toWorld * p);
        GripMarkers(world, flags);
    }
}

// The first vertex has no predecessor, so its tangent comes from the next two. For (0, 0), (1, 1),
// (2, 0) it is (2, 3), steeper than the chord, which lets the curve bend smoothly into the next
// piece. The end tangent is half the vector from p0 to p2, as in ContinueFitted, so the pieces
// join in direction.
void KtDC::StartFitted(const KtGeMatrix3d& w, const KtGePoint3d* p0, const KtGePoint3d* p1, const KtGePoint3d* p2,
    unsigned flags)
{
    HermiteFitted(w, p0->x, p0->y, (6 * p1->x - 5 * p0->x - p2->x) / 2, (6 * p1->y - 5 * p0->y - p2->y) / 2, p1->x,
        p1->y, (p2->x - p0->x) / 2, (p2->y - p0->y) / 2, p0->z, flags);
}

// Draws only p1 to p2; p0 and p3 merely shape the tangents. The following piece computes the same
// direction at p2, which keeps the join smooth. The whole piece stays at p1's frame z.
void KtDC::ContinueFitted(const KtGeMatrix3d& w, const KtGePoint3d* p0, const KtGePoint3d* p1,
    const KtGePoint3d* p2, const KtGePoint3d* p3, unsigned flags)
{
    HermiteFitted(w, p1->x, p1->y, (p2->x - p0->x) / 2, (p2->y - p0->y) / 2, p2->x, p2->y, (p3->x - p1->x) / 2,
        (p3->y - p1->y) / 2, p1->z, flags);
}

// Mirror image of StartFitted. The leading minus turns the tangent forward along the curve: for
// (0, 0), (1, 1), (2, 0) it is (2, -3).
void KtDC::FinishFitted(const KtGeMatrix3d& w, const KtGePoint3d* p0, const KtGePoint3d* p1, const KtGePoint3d* p2,
    unsigned flags)
{
    HermiteFitted(w, p1->x, p1->y, (p2->x - p0->x) / 2, (p2->y - p0->y) / 2, p2->x, p2->y,
        -(6 * p1->x - 5 * p2->x - p0->x) / 2, -(6 * p1->y - 5 * p2->y - p0->y) / 2, p1->z, flags);
}

void KtDC::HermiteFitted(const KtGeMatrix3d& w, double x0, double y0, double tx0, double ty0, double x1, double y1,
    double tx1, double ty1, double z, unsigned flags)
{
    if (m_pView) {
        const double width = m_pView->GetBox2WC().Size().width;
        // Drops a piece that reaches more than 20 view widths along either frame axis.
        if (std::fabs(x1 - x0) > 20 * width || std::fabs(y1 - y0) > 20 * width)
            return;
    }
    const double L = std::hypot(x1 - x0, y1 - y0);
    // A skipped piece leaves the pen and the pending move as they are, so in a running curve the
    // next piece's first line bridges the gap.
    if (!std::isfinite(L) || L < m_fitMinLength || L == 0)
        return;
    const double l0 = std::hypot(tx0, ty0), l1 = std::hypot(tx1, ty1);
    // Both tangents are brought to the chord's length, keeping their direction, so uneven vertex
    // spacing does not cause wide loops. With a chord of 10, (3, 4) becomes (6, 8). A tangent too
    // short to give a reliable direction is left unscaled.
    if (l0 > m_fitMinLength) {
        tx0 *= L / l0;
        ty0 *= L / l0;
    }
    if (l1 > m_fitMinLength) {
        tx1 *= L / l1;
        ty1 *= L / l1;
    }
    KtDCDrawing* dwg = GetDwg();
    // Each level doubles the lines per piece: the default of 3 gives 8, the upper bound of 12
    // gives 4096.
    const int depth = std::clamp(dwg ? dwg->FittedRenderDepth() : 3, 0, 12);
    // A Hermite piece is the Bezier curve whose inner control points lie a third of each tangent
    // in from the ends.
    ClipFitted(w, x0, y0, x0 + tx0 / 3, y0 + ty0 / 3, x1 - tx1 / 3, y1 - ty1 / 3, x1, y1, z, depth, flags);
}

// Halves the Bezier piece until depth reaches 0, then draws the chord to its end. The left half
// goes first, because each LineTo continues from the point before it.
void KtDC::ClipFitted(const KtGeMatrix3d& w, double x0, double y0, double x1, double y1, double x2, double y2,
    double x3, double y3, double z, int depth, unsigned flags)
{
    if (depth > 0) {
        // The curve's point at its middle, shared by both halves. Controls 0, 1, 2, 3 give (0 + 3
        // + 6 + 3) / 8 = 1.5.
        const double mx = (x0 + 3 * x1 + 3 * x2 + x3) / 8, my = (y0 + 3 * y1 + 3 * y2 + y3) / 8;
        ClipFitted(w, x0, y0, (x0 + x1) / 2, (y0 + y1) / 2, (x0 + 2 * x1 + x2) / 4, (y0 + 2 * y1 + y2) / 4, mx, my, z,
            depth - 1, flags);
        ClipFitted(w, mx, my, (x1 + 2 * x2 + x3) / 4, (y1 + 2 * y2 + y3) / 4, (x2 + x3) / 2, (y2 + y3) / 2, x3, y3, z,
            depth - 1, flags);
        return;
    }
    // Only the first chord of a run moves to its own start; later chords and pieces go on from the
    // pen position.
    if (m_fitMovePending) {
        m_pRenderer->MoveTo(w * AcGePoint3d(x0, y0, z), flags);
        m_fitMovePending = 0;
    }
    m_pRenderer->LineTo(w * AcGePoint3d(x3, y3, z), flags, 1);
}

// ---- Control polygons -------------------------------------------------------------------

void KtDC::DrawControlPoly(const KtGePoly& poly, int withLines, unsigned flags)
{
    if (!m_pRenderer || !poly.m_points)
        return;
    RealizePen(flags);
    // Must follow RealizePen, since PlainPen copies the realised pen. Lines and grips then appear
    // continuous and thin whatever the curve's own line style.
    PlainPen(flags | kRqHairline, true);
    std::vector<KtGePoint3d> world;
    for (uint32_t i = 0; i < poly.m_count; ++i) {
        // All vertices are tested and mapped before anything is drawn, so one bad vertex leaves no
        // partial polygon.
        if (!Finite(poly.m_points[i]))
            return;
        KtGePoint3d w;
        MapXYZ_LCtoWC(poly.m_points[i], w);
        world.push_back(w);
    }
    GripMarkers(world, flags);
    if (withLines && !world.empty()) {
        m_pRenderer->MoveTo(world[0], flags);
        for (size_t i = 1; i < world.size(); ++i)
            m_pRenderer->LineTo(world[i], flags, 0);
    }
}

// ---- Polylines ----------------------------------------------------------------------------

namespace {

// The samples of a bulged segment a -> b, both ends included: k points
// on the arc, or the two ends where the bulge gives no arc.
struct BulgeSamples {
    const KtGePoint3d& a;
    const KtGePoint3d& b;
    double theta = 0, mx = 0, my = 0, vx = 0, vy = 0;
    unsigned k = 2;

    BulgeSamples(const KtGePoint3d& from, const KtGePoint3d& to, double bulge, unsigned segs) : a(from), b(to)
    {
        // The bulge is the tangent of a quarter of the arc's angle, and its sign gives the turning
        // direction: 1 is a half circle, counterclockwise from a to b.
        theta = 4.0 * std::atan(bulge);
        const double cx = b.x - a.x, cy = b.y - a.y, chord = std::hypot(cx, cy);
        if (!(chord > 1e-9) || !std::isfinite(chord) || !std::isfinite(theta) || std::fabs(theta) < 1e-9)
            return;
        // h is the signed distance from the chord's middle to the centre. From (0, 0) to (2, 0)
        // with a quarter circle (bulge about 0.414), tan(45 degrees) is 1, h is 1 and the centre
        // is (1, 1).
        const double h = chord / 2.0 / std::tan(theta / 2.0);
        mx = (a.x + b.x) / 2 - cy / chord * h;
        my = (a.y + b.y) / 2 + cx / chord * h;
        // At least 3 points, so an arc always has one between its ends; the upper bound limits the
        // work for very fine settings.
        k = std::max(std::min(KtGePoly::CalcSegsInBulge(KtGeAngle(std::fabs(theta)), segs) + 2, 100000u), 3u);
        vx = a.x - mx;
        vy = a.y - my;
    }
    KtGePoint3d operator[](unsigned j) const
    {
        // The ends are returned as given, not computed, so rounding cannot open a gap to the
        // neighbouring segments.
        if (j == 0)
            return a;
        if (j + 1 >= k)
            return b;
        const double t = theta * j / (k - 1);
        return KtGePoint3d(mx + vx * std::cos(t) - vy * std::sin(t), my + vx * std::sin(t) + vy * std::cos(t),
            a.z + (b.z - a.z) * j / (k - 1));
    }
};

// The points of a bulged segment a -> b, both ends included.
void BulgePoints(const KtGePoint3d& a, const KtGePoint3d& b, double bulge, unsigned segs,
    std::vector<KtGePoint3d>& out)
{
    const BulgeSamples samples(a, b, bulge, segs);
    out.clear();
    for (unsigned j = 0; j < samples.k; ++j)
        out.push_back(samples[j]);
}

} // namespace

// Without vertex data the segments are straight with one constant width; with it, each vertex
// brings widths, bulge and visibility for the segment it starts. Wide and data-driven segments go
// to DrawPolySeg, which needs the neighbours on both sides to join the corners.
void KtDC::DrawPoly(const KtGePoly& poly, unsigned polyFlags, unsigned startIndex, unsigned flags)
{
    if (!m_pRenderer || !poly.m_points || poly.m_count == 0)
        return;
    const int n = static_cast<int>(poly.m_count);
    for (int i = 0; i < n; ++i)
        if (!Finite(poly.m_points[i]))
            return;
    const bool closed = polyFlags & 0x1;
    const bool useData = (polyFlags & 0x20) && poly.m_vertices;
    const bool noWidths = (flags & 0x20000000) != 0;
    const bool highlightSeg = (polyFlags & 0x10000) != 0;
    const int hlIndex = static_cast<int>(poly.m_word3);
    const double constW = std::isfinite(poly.m_width) ? std::fabs(poly.m_width) : 0.0;
    // The result is kept so that both exits below can switch lighting on again; a new early return
    // after this point has to do the same.
    const int lighting = EnableLighting(0);
    RealizePen(flags);
    const int32_t pen = m_pen;
    // Segments are identified by their start vertex. The pen must be realised after each change,
    // since DrawPolySeg takes its fill colour from the realised pen.
    auto highlight = [&](int startVertex) {
        if (!highlightSeg)
            return;
        SetPen(pen, startVertex == hlIndex ? 1 : 0, 0);
        RealizePen(flags);
    };
    // A closed polyline gets one step more, and i % n then leads it back to vertex 0. A single
    // point has nothing to close.
    const int count = n + ((closed && n >= 2) ? 1 : 0);

    if (!useData) {
        const bool thin = constW == 0 || noWidths;
        // One strip covers the whole line only if nothing is skipped and the pen stays the same
        // throughout.
        if (startIndex == 0 && !highlightSeg && thin) {
            LineStripBegin(poly.m_points[0], 0, flags);
            for (int i = 1; i < count; ++i)
                LineStripPoint(poly.m_points[i % n], flags);
            LineStripEnd(flags);
        } else if (thin) {
            MoveTo(poly.m_points[0], flags);
            for (int i = 1; i < count; ++i) {
                highlight(i - 1);
                if (i < static_cast<int>(startIndex))
                    MoveTo(poly.m_points[i % n], flags);
                else
                    LineTo(poly.m_points[i % n], flags, i > 1);
            }
        } else {
            for (int i = 1; i < count; ++i) {
                if (i < static_cast<int>(startIndex))
                    continue;
                highlight(i - 1);
                const KtGePoint3d& a = poly.m_points[i - 1];
                const KtGePoint3d& b = poly.m_points[i % n];
                const bool hasPrev = closed || i > 1;
                const bool hasNext = closed || i < count - 1;
                // The vertex before a and the one after b, wrapped for closed polylines. With n =
                // 4 the closing segment i = 4 runs from P3 to P0, with P2 before it and P1 after
                // it.
                const KtGePoint3d* prev = hasPrev ? &poly.m_points[(i - 2 + n) % n] : nullptr;
                const KtGePoint3d* next = hasNext ? &poly.m_points[(i + 1) % n] : nullptr;
                DrawPolySeg(prev, a, b, next, hasPrev ? constW : 0, hasPrev ? constW : 0, constW, constW,
                    hasNext ? constW : 0, hasNext ? constW : 0, flags);
            }
        }
        if (lighting)
            EnableLighting(1);
        return;
    }

    // Loops: [start, end) vertex ranges.
    std::vector<std::pair<int, int>> loops;
    int s = 0;
    for (int i = 1; i < n; ++i)
        if (n > 3 && poly.m_vertices[i].isLoopHeader()) {
            loops.emplace_back(s, i);
            s = i;
        }
    loops.emplace_back(s, n);
    KtDCDrawing* dwg = GetDwg();
    const unsigned segs = static_cast<unsigned>(std::max(dwg ? dwg->EllipseSegments() : 32, 4));
    std::vector<KtGePoint3d> arc;
    // Counts segments across all loops from 1, hidden and skipped ones included, because
    // startIndex is compared with this number and not with a position inside a loop.
    int global = 0;
    for (const auto& loop : loops) {
        const int ls = loop.first, le = loop.second;
        const int m = le - ls;
        // A loop of one vertex has no segments, so the remainders by segCount below never divide
        // by zero.
        const int segCount = m - 1 + ((closed && m >= 2) ? 1 : 0);
        auto segStart = [&](int k) { return ls + k; };
        auto segEnd = [&](int k) { return ls + (k + 1) % m; };
        auto widths = [&](int k, double& w0, double& w1) {
            const KtGeVertex& v = poly.m_vertices[segStart(k)];
            w0 = noWidths || !std::isfinite(v.startWidth) ? 0 : std::fabs(v.startWidth);
            w1 = noWidths || !std::isfinite(v.endWidth) ? 0 : std::fabs(v.endWidth);
        };
        // The neighbour point next to the shared vertex: the segment's far
        // end, or its nearest chord's end when it is an arc.
        auto nearPoint = [&](int k, bool fromEnd) -> KtGePoint3d {
            const KtGeVertex& v = poly.m_vertices[segStart(k)];
            const KtGePoint3d& a = poly.m_points[segStart(k)];
            const KtGePoint3d& b = poly.m_points[segEnd(k)];
            if (!noWidths && v.hasBulge() && std::isfinite(v.bulge)) {
                const BulgeSamples samples(a, b, v.bulge, segs);
                return samples[fromEnd ? samples.k - 2 : 1];
            }
            return fromEnd ? a : b;
        };
        for (int k = 0; k < segCount; ++k) {
            ++global;
            const int i = global;
            const KtGeVertex& v = poly.m_vertices[segStart(k)];
            highlight(segStart(k));
            // Flag 0x1 overrides both hiding and the start index. The first segment of a closed
            // polyline is drawn despite a later start.
            const bool draw = (flags & 0x1) || (!v.isHidden() && (i >= static_cast<int>(startIndex) || (i == 1 && closed)));
            if (!draw)
                continue;
            const KtGePoint3d& a = poly.m_points[segStart(k)];
            const KtGePoint3d& b = poly.m_points[segEnd(k)];
            double w0, w1;
            widths(k, w0, w1);
            const bool hasPrev = k > 0 || closed;
            const bool hasNext = k < segCount - 1 || closed;
            const int pk = (k - 1 + segCount) % segCount, nk = (k + 1) % segCount;
            double pw0 = 0, pw1 = 0, nw0 = 0, nw1 = 0;
            KtGePoint3d prevPt, nextPt;
            if (hasPrev && segCount > 1) {
                widths(pk, pw0, pw1);
                prevPt = nearPoint(pk, true);
            }
            if (hasNext && segCount > 1) {
                widths(nk, nw0, nw1);
                nextPt = nearPoint(nk, false);
            }
            const KtGePoint3d* prev = hasPrev && segCount > 1 ? &prevPt : nullptr;
            const KtGePoint3d* next = hasNext && segCount > 1 ? &nextPt : nullptr;
            // With widths suppressed, bulges are ignored too and the segment becomes its straight
            // chord; nearPoint applies the same test so that corners agree.
            if (!noWidths && v.hasBulge() && std::isfinite(v.bulge)) {
                BulgePoints(a, b, v.bulge, segs, arc);
                const int chords = static_cast<int>(arc.size()) - 1;
                for (int c = 0; c < chords; ++c) {
                    // The width changes evenly along the arc. From 1 to 3 over 4 chords, the first
                    // goes from 1 to 1.5 and the second from 1.5 to 2.
                    const double c0 = w0 + (w1 - w0) * c / chords, c1 = w0 + (w1 - w0) * (c + 1) / chords;
                    // Inner chords are each other's neighbours; only the first and last chord use
                    // the adjoining segments, so the whole arc is joined without gaps.
                    const KtGePoint3d* cp = c > 0 ? &arc[static_cast<size_t>(c - 1)] : prev;
                    const KtGePoint3d* cn = c + 1 < chords ? &arc[static_cast<size_t>(c + 2)] : next;
                    const double cpw0 = c > 0 ? w0 + (w1 - w0) * (c - 1) / chords : pw0;
                    const double cpw1 = c > 0 ? c0 : pw1;
                    const double cnw0 = c + 1 < chords ? c1 : nw0;
                    const double cnw1 = c + 1 < chords ? w0 + (w1 - w0) * (c + 2) / chords : nw1;
                    DrawPolySeg(cp, arc[static_cast<size_t>(c)], arc[static_cast<size_t>(c + 1)], cn, cpw0, cpw1, c0,
                        c1, cnw0, cnw1, flags);
                }
            } else {
                DrawPolySeg(prev, a, b, next, pw0, pw1, w0, w1, nw0, nw1, flags);
            }
        }
    }
    // The last segment may have left the highlight on.
    if (highlightSeg)
        SetPen(pen, 0, 0);
    if (lighting)
        EnableLighting(1);
}

// Builds the outline of one straight piece in local coordinates, then draws it as a line, triangle
// or quadrilateral depending on the corners found. Null neighbours or neighbours without width at
// the shared vertex give square ends. Each piece works out its joints alone, from the same
// neighbour data its neighbour sees.
void KtDC::DrawPolySeg(const KtGePoint3d* prev, const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d* next,
    double pw0, double pw1, double w0, double w1, double nw0, double nw1, unsigned flags)
{
    if (!m_pRenderer || a.isEqualTo(b) || !Finite(a) || !Finite(b))
        return;
    for (double* w : {&pw0, &pw1, &w0, &w1, &nw0, &nw1})
        if (!std::isfinite(*w))
            *w = 0;
    Seg2 pos, neg;
    Edges(a.x, a.y, b.x, b.y, w0, w1, pos, neg);
    // Two to four corners, kept on the stack: a wide polyline makes one
    // piece a segment and many segments a drawing.
    std::pair<double, double> corners[4];
    int count = 0;
    // Corners go round the outline: start positive, start negative, end negative, end positive.
    // From (0, 0) to (10, 0) with width 2 they are (0, -1), (0, 1), (10, 1), (10, -1). The drawing
    // below relies on this order.
    auto add = [&](double x, double y) { corners[count++] = {x, y}; };
    // Start corners: positive, then negative.
    if (std::fabs(w0 / 2) < 1e-6) {
        add(a.x, a.y);
    } else {
        double c[4];
        Seg2 ppos, pneg;
        bool mitred = false;
        if (prev && std::fabs(pw1) >= 1e-6 && !prev->isEqualTo(a)) {
            Edges(prev->x, prev->y, a.x, a.y, pw0, pw1, ppos, pneg);
            mitred = Mitre(pos, neg, ppos, pneg, std::max(w0 / 2, pw1 / 2), true, a.x, a.y, prev->x, prev->y, b.x,
                b.y, c);
        }
        if (mitred) {
            add(c[0], c[1]);
            add(c[2], c[3]);
        } else {
            add(pos.ax, pos.ay);
            add(neg.ax, neg.ay);
        }
    }
    // End corners: negative, then positive.
    if (std::fabs(w1 / 2) < 1e-6) {
        add(b.x, b.y);
    } else {
        double c[4];
        Seg2 npos, nneg;
        bool mitred = false;
        if (next && std::fabs(nw0) >= 1e-6 && !next->isEqualTo(b)) {
            Edges(b.x, b.y, next->x, next->y, nw0, nw1, npos, nneg);
            // At this end b is the shared vertex, next the neighbour's far point and a this
            // segment's own, so Spike again compares directions leading away from the joint.
            mitred = Mitre(pos, neg, npos, nneg, std::max(w1 / 2, nw0 / 2), false, b.x, b.y, next->x, next->y, a.x,
                a.y, c);
        }
        if (mitred) {
            // Mitre returns the positive corner first, but here the negative one must come first,
            // or the outline would cross itself.
            add(c[2], c[3]);
            add(c[0], c[1]);
        } else {
            add(neg.bx, neg.by);
            add(pos.bx, pos.by);
        }
    }
    KtGePoint3d w[4];
    // All corners take a's z, so the piece is flat in local coordinates.
    for (int i = 0; i < count; ++i)
        MapXYZ_LCtoWC(KtGePoint3d(corners[i].first, corners[i].second, a.z), w[i]);
    const unsigned long rgb = m_realisedPen.rgb;
    if (count == 2) {
        if (m_pUserStyle) {
            LineWithStyle(m_pUserStyle, w[0], w[1], 1, 1);
        } else {
            m_pRenderer->MoveTo(w[0], flags);
            m_pRenderer->LineTo(w[1], flags, 0);
        }
    } else if (count == 3) {
        if (flags & kRqRubberband) {
            // The two sides that meet at the pointed end.
            const bool pointedStart = std::fabs(w0 / 2) < 1e-6;
            const KtGePoint3d& tip = pointedStart ? w[0] : w[2];
            const KtGePoint3d& s1 = pointedStart ? w[1] : w[0];
            const KtGePoint3d& s2 = pointedStart ? w[2] : w[1];
            m_pRenderer->MoveTo(s1, flags);
            m_pRenderer->LineTo(tip, flags, 0);
            m_pRenderer->LineTo(s2, flags, 0);
        } else {
            m_pRenderer->DrawSolid(w[0], w[1], w[2], rgb, flags);
        }
    } else {
        // Only the two long sides are drawn, w[3] to w[0] on the right and w[1] to w[2] on the
        // left. Leaving out the ends avoids a cross line at each joint.
        if (flags & kRqRubberband) {
            m_pRenderer->MoveTo(w[3], flags);
            m_pRenderer->LineTo(w[0], flags, 0);
            m_pRenderer->MoveTo(w[1], flags);
            m_pRenderer->LineTo(w[2], flags, 0);
        } else {
            m_pRenderer->DrawSolid(w[0], w[1], w[2], w[3], rgb, flags);
        }
    }
}
