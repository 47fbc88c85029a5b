#include "core/geomops/CAD_OffsetPoly.h"

#include <cmath>
#include <new>
#include <vector>

#include "core/geomops/CAD_Geo.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kTwoPi = KtGeAngle::kTwoPi;

struct Pt {
    double x = 0.0;
    double y = 0.0;
};

// One edge moved to its side: a straight piece, or an arc on the circle
// concentric with the edge's arc. a and b are the moved ends.
struct Piece {
    bool arc = false;
    Pt a, b;
    Pt centre;
    double radius = 0.0;
    int sense = 1; // +1 counter-clockwise, -1 clockwise
};

bool samePoint(const Pt& p, const Pt& q) { return std::fabs(p.x - q.x) < kGeoZero && std::fabs(p.y - q.y) < kGeoZero; }

double distSq(const Pt& p, const Pt& q) { return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y); }

bool isFinite(double v) { return std::isfinite(v); }

// The edge p->q with bulge moved by dist to its right; false for a
// zero-length edge, an arc whose radius would reach 0, or a value that is
// not finite.
bool makePiece(const Pt& p, const Pt& q, double bulge, double dist, Piece& out)
{
    const double ux = q.x - p.x;
    const double uy = q.y - p.y;
    const double len = std::sqrt(ux * ux + uy * uy);
    if (!isFinite(len) || len < kGeoZero || !isFinite(bulge))
        return false;
    if (bulge < KtGeVertex::kBulgeTol && bulge > -KtGeVertex::kBulgeTol) {
        const double nx = uy / len, ny = -ux / len;
        out.arc = false;
        out.a = {p.x + dist * nx, p.y + dist * ny};
        out.b = {q.x + dist * nx, q.y + dist * ny};
        return true;
    }
    // The centre lies left of the chord for a counter-clockwise arc, at
    // (1 - b^2) / (4 b) chords from the chord's middle.
    const double k = (1.0 - bulge * bulge) / (4.0 * bulge);
    const double r = len * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    out.arc = true;
    out.sense = bulge > 0.0 ? 1 : -1;
    out.centre = {(p.x + q.x) / 2.0 - k * uy, (p.y + q.y) / 2.0 + k * ux};
    // Right of a counter-clockwise arc is away from its centre.
    out.radius = r + out.sense * dist;
    if (!isFinite(r) || !isFinite(out.radius) || !isFinite(out.centre.x) || !isFinite(out.centre.y)
        || out.radius < kGeoZero)
        return false;
    const double s = out.radius / r;
    out.a = {out.centre.x + (p.x - out.centre.x) * s, out.centre.y + (p.y - out.centre.y) * s};
    out.b = {out.centre.x + (q.x - out.centre.x) * s, out.centre.y + (q.y - out.centre.y) * s};
    return true;
}

AcGeLineSeg3d segOf(const Pt& a, const Pt& b) { return AcGeLineSeg3d(AcGePoint3d(a.x, a.y, 0.0), AcGePoint3d(b.x, b.y, 0.0)); }

KtGeCircArc2d circleOf(const Piece& piece)
{
    return KtGeCircArc2d(AcGePoint2d(piece.centre.x, piece.centre.y), piece.radius);
}

// The piece's direction of travel at its point x.
Pt tangentAt(const Piece& piece, const Pt& x)
{
    if (!piece.arc)
        return {piece.b.x - piece.a.x, piece.b.y - piece.a.y};
    return {-piece.sense * (x.y - piece.centre.y), piece.sense * (x.x - piece.centre.x)};
}

// Of the found points, the one nearest ref; false when none was found.
bool nearest(int count, const KtGePoint3d& p1, const KtGePoint3d& p2, const Pt& ref, Pt& out)
{
    if (count <= 0)
        return false;
    Pt a{p1.x, p1.y}, b{p2.x, p2.y};
    out = (count == 1 || distSq(a, ref) <= distSq(b, ref)) ? a : b;
    return isFinite(out.x) && isFinite(out.y);
}

// Where the piece before a vertex meets the piece after it.
Pt corner(const Piece& prev, const Piece& cur)
{
    if (samePoint(prev.b, cur.a))
        return {(prev.b.x + cur.a.x) / 2.0, (prev.b.y + cur.a.y) / 2.0};
    const Pt ref{(prev.b.x + cur.a.x) / 2.0, (prev.b.y + cur.a.y) / 2.0};
    KtGePoint3d p1, p2;
    Pt found;
    if (!prev.arc && !cur.arc) {
        if (CAD_GeoIntersectSegs(segOf(prev.a, prev.b), segOf(cur.a, cur.b), &p1) == 0)
            return prev.b;
        return {p1.x, p1.y};
    }
    if (prev.arc && cur.arc) {
        if (nearest(CAD_GeoIntersectCircles(circleOf(prev), circleOf(cur), &p1, &p2), p1, p2, ref, found))
            return found;
    } else {
        const Piece& line = prev.arc ? cur : prev;
        const Piece& arc = prev.arc ? prev : cur;
        if (nearest(CAD_GeoIntersectLineCircle(segOf(line.a, line.b), circleOf(arc), &p1, &p2), p1, p2, ref, found))
            return found;
    }
    // The pieces do not meet: mitre their tangents at the moved ends.
    const Pt t1 = tangentAt(prev, prev.b);
    const Pt t2 = tangentAt(cur, cur.a);
    if (CAD_GeoIntersectSegs(segOf({prev.b.x - t1.x, prev.b.y - t1.y}, prev.b), segOf(cur.a, {cur.a.x + t2.x, cur.a.y + t2.y}),
            &p1)
        == 0)
        return prev.b;
    return {p1.x, p1.y};
}

// The bulge of the arc piece between its new ends, turning its own way.
double bulgeBetween(const Piece& piece, const Pt& from, const Pt& to)
{
    const double ax = from.x - piece.centre.x, ay = from.y - piece.centre.y;
    const double bx = to.x - piece.centre.x, by = to.y - piece.centre.y;
    double angle = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    if (piece.sense > 0 && angle <= 0.0)
        angle += kTwoPi;
    if (piece.sense < 0 && angle >= 0.0)
        angle -= kTwoPi;
    return std::tan(angle / 4.0);
}

struct OutPoint {
    Pt p;
    double z = 0.0;
    KtGeVertex vertex;
};

// Offsets the loop of m points from s; false on any failure.
bool offsetLoop(const KtGePoly& poly, uint32_t s, uint32_t m, double dist, std::vector<OutPoint>& out)
{
    if (m < 2)
        return false;
    const bool closed = poly.isClosed();
    const bool vertices = poly.hasVertexData();
    const uint32_t pieceCount = closed ? m : m - 1;
    std::vector<Piece> pieces(pieceCount);
    for (uint32_t k = 0; k < pieceCount; ++k) {
        const KtGePoint3d& p = poly.m_points[s + k];
        const KtGePoint3d& q = poly.m_points[s + (k + 1) % m];
        const double bulge = vertices ? poly.m_vertices[s + k].bulge : 0.0;
        if (!makePiece({p.x, p.y}, {q.x, q.y}, bulge, dist, pieces[k]))
            return false;
    }
    std::vector<Pt> corners(m);
    for (uint32_t l = 0; l < m; ++l) {
        if (!closed && l == 0)
            corners[l] = pieces[0].a;
        else if (!closed && l == m - 1)
            corners[l] = pieces[m - 2].b;
        else
            corners[l] = corner(pieces[(l + pieceCount - 1) % pieceCount], pieces[l]);
    }
    const std::size_t first = out.size();
    for (uint32_t l = 0; l < m; ++l) {
        OutPoint o;
        o.p = corners[l];
        o.z = poly.m_points[s + l].z;
        if (vertices) {
            o.vertex = poly.m_vertices[s + l];
            if (l < pieceCount && pieces[l].arc)
                o.vertex.bulge = bulgeBetween(pieces[l], corners[l], corners[(l + 1) % m]);
        }
        if (!isFinite(o.p.x) || !isFinite(o.p.y) || !isFinite(o.z) || !isFinite(o.vertex.bulge))
            return false;
        if (out.size() > first && samePoint(out.back().p, o.p)) {
            // The edge between the two collapsed; the point that stays
            // carries the next edge's vertex data (and its own loop mark).
            const uint32_t loopMark = out.back().vertex.flags & KtGeVertex::kLoopHeader;
            out.back().vertex = o.vertex;
            out.back().vertex.flags = (o.vertex.flags & ~KtGeVertex::kLoopHeader) | loopMark;
            continue;
        }
        out.push_back(o);
    }
    return true;
}

} // namespace

bool CAD_OffsetPoly(const KtGePoly& poly, double d, double factor, KtGePoly* out, uint32_t capacity)
{
    const bool claimsVertices = (poly.m_flags & KtGePoly::kHasVertexData) != 0;
    if (out == nullptr || (claimsVertices && poly.m_vertices == nullptr) || poly.m_points == nullptr
        || capacity < poly.m_count || out->m_points == nullptr || (claimsVertices && out->m_vertices == nullptr))
        return false;
    const double holeDist = d * factor;
    if (!isFinite(d) || !isFinite(factor) || !isFinite(holeDist) || poly.m_count == 0)
        return false;
    try {
        std::vector<uint32_t> loopStarts{0};
        if (claimsVertices) {
            for (uint32_t i = 1; i < poly.m_count; ++i) {
                if (poly.m_vertices[i].isLoopHeader())
                    loopStarts.push_back(i);
            }
        }
        std::vector<OutPoint> points;
        points.reserve(poly.m_count);
        for (std::size_t k = 0; k < loopStarts.size(); ++k) {
            const uint32_t s = loopStarts[k];
            const uint32_t e = k + 1 < loopStarts.size() ? loopStarts[k + 1] : poly.m_count;
            if (!offsetLoop(poly, s, e - s, k == 0 ? d : holeDist, points))
                return false;
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            out->m_points[i].set(points[i].p.x, points[i].p.y, points[i].z);
            if (claimsVertices)
                out->m_vertices[i] = points[i].vertex;
        }
        out->m_count = static_cast<uint32_t>(points.size());
        out->m_flags = poly.m_flags;
        out->m_width = poly.m_width;
        out->m_bulgeNormal = poly.m_bulgeNormal;
        return out->m_count > 1;
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return false;
    }
}
