// The fill outline of a polyline, cached in its face list.
#include <algorithm>
#include <cmath>

#include "core/entities/KtDbDrawing.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "geometry/poly/KtGePolyBoolean.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

void PointAt(KtGePoly& fill, std::uint32_t count, KtGePoint3d* points, KtGeVertex* vertices)
{
    fill.m_flags = KtGePoly::kClosed | (vertices ? KtGePoly::kHasVertexData : 0u);
    fill.m_count = count;
    fill.m_points = points;
    fill.m_vertices = vertices;
    fill.m_width = 0.0;
}

KtGePoint3d Mid(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

// The side of c from the line a to b in XY: 1 left, -1 right, 0 on it or too
// close to tell in doubles. The bound covers the rounding of the differences
// and of the products many times over, so a non-zero answer is exact.
int Side(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c)
{
    const double abx = b.x - a.x, aby = b.y - a.y, acx = c.x - a.x, acy = c.y - a.y;
    const double d = abx * acy - aby * acx;
    const double scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y),
                                   std::fabs(c.x), std::fabs(c.y)});
    const double ab = std::fabs(abx) + std::fabs(aby), ac = std::fabs(acx) + std::fabs(acy);
    const double bound = 1e-13 * (scale * (ab + ac) + ab * ac);
    if (d > bound)
        return 1;
    if (d < -bound)
        return -1;
    return 0;
}

// True unless the segments p-q and r-s surely have no point in common.
bool MayMeet(const KtGePoint3d& p, const KtGePoint3d& q, const KtGePoint3d& r, const KtGePoint3d& s)
{
    const int d1 = Side(p, q, r), d2 = Side(p, q, s);
    if (d1 * d2 > 0)
        return false;
    const int d3 = Side(r, s, p), d4 = Side(r, s, q);
    return d3 * d4 <= 0;
}

// True when the closed loop of points (no two neighbours equal, at least
// three) surely has no edge meeting another but at their shared end, and no
// edge folding back over the one before it. A sweep over x with the edges
// whose x ranges overlap.
bool IsSimpleLoop(const std::vector<KtGePoint3d>& loop)
{
    const std::size_t n = loop.size();
    if (n < 3)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const KtGePoint3d& a = loop[i];
        const KtGePoint3d& b = loop[(i + 1) % n];
        const KtGePoint3d& c = loop[(i + 2) % n];
        if (Side(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) <= 0)
            return false;
    }
    if (n == 3)
        return true;
    struct Edge {
        double xmin, xmax, ymin, ymax;
        std::size_t i;
    };
    std::vector<Edge> edges(n);
    for (std::size_t i = 0; i < n; ++i) {
        const KtGePoint3d& a = loop[i];
        const KtGePoint3d& b = loop[(i + 1) % n];
        edges[i] = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), i};
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.xmin < r.xmin; });
    std::vector<const Edge*> active;
    for (const Edge& e : edges) {
        std::size_t kept = 0;
        for (const Edge* o : active) {
            if (o->xmax < e.xmin)
                continue;
            active[kept++] = o;
            if (o->ymax < e.ymin || e.ymax < o->ymin)
                continue;
            const std::size_t lo = std::min(o->i, e.i), hi = std::max(o->i, e.i);
            if (hi == lo + 1 || (lo == 0 && hi == n - 1))
                continue; // neighbours: checked above
            if (MayMeet(loop[lo], loop[(lo + 1) % n], loop[hi], loop[(hi + 1) % n]))
                return false;
        }
        active.resize(kept);
        active.push_back(&e);
    }
    return true;
}

// The corners of a face in drawing order with repeats dropped, or false for a
// line face.
bool FaceCorners(const KtGeFace2d& f, const std::vector<KtGePoint3d>& points, std::vector<KtGePoint3d>& corners)
{
    corners.clear();
    if (f.Shape() == KtGeFace2d::kLine)
        return false;
    corners = {points[f.startRight], points[f.endRight], points[f.endLeft]};
    if (f.Shape() == KtGeFace2d::kQuad)
        corners.push_back(points[f.startLeft]);
    return true;
}

// A simple loop turns counter-clockwise when it turns left at its lowest
// (then leftmost) point, which is convex.
bool IsCounterClockwise(const std::vector<KtGePoint3d>& loop)
{
    const std::size_t n = loop.size();
    std::size_t low = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (loop[i].y < loop[low].y || (loop[i].y == loop[low].y && loop[i].x < loop[low].x))
            low = i;
    return Side(loop[(low + n - 1) % n], loop[low], loop[(low + 1) % n]) > 0;
}

void DropRepeats(std::vector<KtGePoint3d>& loop)
{
    std::size_t kept = 0;
    for (const KtGePoint3d& p : loop)
        if (kept == 0 || !(p.x == loop[kept - 1].x && p.y == loop[kept - 1].y))
            loop[kept++] = p;
    loop.resize(kept);
    while (loop.size() > 1 && loop.back().x == loop.front().x && loop.back().y == loop.front().y)
        loop.pop_back();
}

bool SamePoint(const KtGePoint3d& a, const KtGePoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

// Each face's outline, as a chain of edges, winds once around the face's
// inside (simple and counter-clockwise), so its winding number is 0 or 1.
// Where two faces are glued, the end cap of one and the start cap of the
// next are the same edge run both ways and cancel: the sum of the faces'
// chains is the strip's outline. So the strip's winding number is the sum
// of the faces' and is never negative; when the strip's outline is simple it
// is 1 inside and 0 outside, and a point is inside it exactly when it is
// inside some face: the outline is the union. A closed ring or a pinched
// strip passes a point twice and is not simple, so it is left to the
// booleans.
bool KtGeFacelist2d::StripOutline(std::vector<KtGePoint3d>& out) const
{
    out.clear();
    if (m_faces.empty() || IsSimple())
        return false;
    const double z = m_points[static_cast<std::size_t>(m_faces.front().startRight)].z;
    std::vector<KtGePoint3d> corners;
    std::vector<KtGePoint3d> right, left;
    right.reserve(m_faces.size() + 1);
    left.reserve(m_faces.size() + 1);
    const KtGeFace2d* previous = nullptr;
    for (const KtGeFace2d& f : m_faces) {
        if (!FaceCorners(f, m_points, corners))
            return false;
        for (const KtGePoint3d& c : corners)
            if (c.z != z || !std::isfinite(c.x) || !std::isfinite(c.y))
                return false;
        DropRepeats(corners);
        if (corners.size() < 3 || !IsSimpleLoop(corners) || !IsCounterClockwise(corners))
            return false;
        // The start and end edges of the face; a triangle with its apex at
        // the end has both end corners on the apex.
        const bool endApex = f.Shape() == KtGeFace2d::kEndCollapsed;
        const KtGePoint3d& sr = m_points[f.startRight];
        const KtGePoint3d& sl = m_points[endApex ? f.endLeft : f.startLeft];
        const KtGePoint3d& er = m_points[f.endRight];
        const KtGePoint3d& el = endApex ? er : m_points[f.endLeft];
        if (previous) {
            const bool prevApex = previous->Shape() == KtGeFace2d::kEndCollapsed;
            const KtGePoint3d& per = m_points[previous->endRight];
            const KtGePoint3d& pel = prevApex ? per : m_points[previous->endLeft];
            if (!SamePoint(sr, per) || !SamePoint(sl, pel))
                return false;
        } else {
            right.push_back(sr);
            left.push_back(sl);
        }
        right.push_back(er);
        left.push_back(el);
        previous = &f;
    }
    out = std::move(right);
    out.insert(out.end(), left.rbegin(), left.rend());
    DropRepeats(out);
    if (!IsSimpleLoop(out)) {
        out.clear();
        return false;
    }
    return true;
}

bool KtGeFacelist2d::UniteFacesOneByOne(KtGePolygon& result, unsigned maxBulgeSegments) const
{
    KtGePolyBoolean boolean;
    boolean.SetReconstructArcs(0);
    boolean.SetMaxBulgeSegments(maxBulgeSegments);
    bool started = false;
    for (const KtGeFace2d& f : m_faces) {
        KtGePolygon piece;
        if (f.Shape() == KtGeFace2d::kQuad)
            piece = KtGePolygon(m_points[f.startRight], m_points[f.endRight], m_points[f.endLeft],
                                m_points[f.startLeft]);
        else if (f.Shape() != KtGeFace2d::kLine)
            piece = KtGePolygon(m_points[f.startRight], m_points[f.endRight], m_points[f.endLeft]);
        else
            continue;
        if (!started) {
            result = piece;
            started = true;
            continue;
        }
        KtGePolygon united;
        if (boolean.Process(KtGePolyBoolean::kUnion, result, piece, united))
            result = united;
        else
            result.Concat(piece);
    }
    return started;
}

bool KtGeFacelist2d::GetFillPOLY(KtGePoly& fill, bool allowOpen, unsigned level, bool curveAsLine)
{
    if (!m_owner)
        return false;
    if (!allowOpen && !m_owner->IsClosed())
        return false;
    if (level == m_level && m_fillCount != kNoFill) {
        PointAt(fill, static_cast<std::uint32_t>(m_fillCount), m_fillPoints.data(),
                m_fillVertices.empty() ? nullptr : m_fillVertices.data());
        return true;
    }
    m_fillCount = kNoFill;
    m_fillPoints.clear();
    m_fillVertices.clear();
    m_flags &= ~kFillIsUnion;

    if (m_owner->Type() == KtDbPoly::kTypeCurve && curveAsLine) {
        if (!Build(level))
            return false;
        if (IsSimple()) {
            m_fillPoints.assign(m_points.begin(), m_points.begin() + m_runCounts[0]);
        } else {
            if (m_faces.empty())
                return false;
            const KtGeFace2d& first = m_faces.front();
            m_fillPoints.push_back(first.startRight == first.startLeft
                                       ? m_points[first.startRight]
                                       : Mid(m_points[first.startRight], m_points[first.startLeft]));
            for (const KtGeFace2d& f : m_faces)
                m_fillPoints.push_back(f.endRight == f.endLeft ? m_points[f.endRight]
                                                               : Mid(m_points[f.endRight], m_points[f.endLeft]));
        }
        m_fillCount = static_cast<std::int32_t>(m_fillPoints.size());
        PointAt(fill, static_cast<std::uint32_t>(m_fillCount), m_fillPoints.data(), nullptr);
        return true;
    }

    const KtDbDrawing* dwg = m_owner->GetDwg();
    const int segments = dwg ? dwg->EllipseSegments() : 36;
    int resolution = segments;
    if (level == 0)
        resolution /= 4;
    else if (level == 1)
        resolution /= 2;
    KtGePoly poly;
    m_owner->GetPOLY(poly);
    unsigned segs = 0, runPoints = 0, runs = 0;
    bool arcs = false, hidden = false, width = false;
    AnalyzePOLY(poly, static_cast<unsigned>(std::max(resolution, 3)), true, segs, runPoints, runs, arcs, hidden,
                width);

    if (allowOpen && width && Build(level) && !IsSimple() && !m_faces.empty()) {
        // A strip of glued faces is its own union; anything else goes
        // through the booleans.
        std::vector<KtGePoint3d> strip;
        if (StripOutline(strip)) {
            m_fillPoints = std::move(strip);
            m_fillVertices.assign(m_fillPoints.size(), KtGeVertex());
            m_flags |= kFillIsUnion;
            m_fillCount = static_cast<std::int32_t>(m_fillPoints.size());
            PointAt(fill, static_cast<std::uint32_t>(m_fillCount), m_fillPoints.data(), m_fillVertices.data());
            return true;
        }
        KtGePolygon result;
        UniteFacesOneByOne(result, static_cast<unsigned>(segments));
        if (result.NumberPoints() > 1) {
            m_fillPoints.assign(result.Points(), result.Points() + result.NumberPoints());
            if (result.Vertices())
                m_fillVertices.assign(result.Vertices(), result.Vertices() + result.NumberPoints());
            else
                m_fillVertices.assign(result.NumberPoints(), KtGeVertex());
            m_flags |= kFillIsUnion;
            m_fillCount = static_cast<std::int32_t>(m_fillPoints.size());
            PointAt(fill, static_cast<std::uint32_t>(m_fillCount), m_fillPoints.data(), m_fillVertices.data());
            return true;
        }
        return false;
    }

    if (!arcs) {
        PointAt(fill, poly.m_count, poly.m_points, poly.hasVertexData() ? poly.m_vertices : nullptr);
        return true;
    }

    // The arcs cut into pieces: each arc gives its start and the points
    // between; the next vertex (or the loop's first) carries on.
    const bool loops = runs >= 2;
    std::uint32_t loopStart = 0;
    for (std::uint32_t i = 0; i < poly.m_count; ++i) {
        const KtGeVertex& v = poly.m_vertices[i];
        const bool startsLoop = i > 0 && v.isLoopHeader();
        if (startsLoop)
            loopStart = i;
        m_fillPoints.push_back(poly.m_points[i]);
        if (loops)
            m_fillVertices.emplace_back(0u + ((startsLoop || i == 0) ? KtGeVertex::kLoopHeader : 0u));
        const bool last = i + 1 == poly.m_count;
        if (!v.hasBulge() || (last && !poly.isClosed()))
            continue;
        const bool nextStartsLoop = !last && poly.m_vertices[i + 1].isLoopHeader();
        const KtGePoint3d& end = (last || nextStartsLoop) ? poly.m_points[loopStart] : poly.m_points[i + 1];
        const double theta = 4.0 * std::atan(v.bulge);
        const unsigned n =
            KtGePoly::CalcSegsInBulge(KtGeAngle(theta), static_cast<unsigned>(std::max(resolution, 3))) + 1;
        const std::size_t before = m_fillPoints.size();
        ArcInnerPoints(poly.m_points[i], end, v.bulge, n, m_fillPoints);
        if (loops)
            m_fillVertices.resize(m_fillVertices.size() + (m_fillPoints.size() - before));
    }
    m_fillCount = static_cast<std::int32_t>(m_fillPoints.size());
    PointAt(fill, static_cast<std::uint32_t>(m_fillCount), m_fillPoints.data(),
            m_fillVertices.empty() ? nullptr : m_fillVertices.data());
    return true;
}
