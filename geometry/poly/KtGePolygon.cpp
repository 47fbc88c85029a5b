/*
 * Holds a polygon of one or more loops as a flat run of points, with an optional parallel run of
 * vertex records for bulges, widths and the flags that start each later loop. MakeVertices creates
 * those records on first need, and LoopStarts turns the flags into index ranges that reversal,
 * orientation and containment walk loop by loop. Extent caches the bounding box, which the point
 * test uses to reject far points early. Segment containment builds on the point test, and polygon
 * containment on both.
 */
#include "geometry/poly/KtGePolygon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/ge/AcGeTol.h"
#include "geometry/poly/KtGePolyTol.h"
#include "geometry/primitives/KtGePointInLoop.h"

KtGePolygon::KtGePolygon(const KtGePoly& poly)
{
    if (poly.m_points != nullptr)
        m_points.assign(poly.m_points, poly.m_points + poly.m_count);
    if (poly.hasVertexData()) {
        m_vertices.assign(poly.m_vertices, poly.m_vertices + poly.m_count);
        m_hasVertexData = 1;
    }
    m_bulgeNormal = poly.bulgeNormal();
}

KtGePolygon::KtGePolygon(const KtGePoint3d* points, unsigned count)
{
    if (points != nullptr)
        m_points.assign(points, points + count);
    m_bulgeNormal = Normal();
}

KtGePolygon::KtGePolygon(const KtGePoint2dArray& points, unsigned count)
{
    if (count > static_cast<unsigned>(points.GetSize()))
        throw std::invalid_argument("KtGePolygon: more points asked for than the array holds");
    m_points.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        m_points.emplace_back(points[static_cast<int>(i)].x, points[static_cast<int>(i)].y, 0.0);
    m_bulgeNormal = Normal();
}

KtGePolygon::KtGePolygon(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c) : m_points{a, b, c}
{
    m_bulgeNormal = Normal();
}

KtGePolygon::KtGePolygon(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const KtGePoint3d& d)
    : m_points{a, b, c, d}
{
    m_bulgeNormal = Normal();
}

namespace {
// The result is brought back to unit length because m may scale. A matrix that flattens n to
// nothing leaves the old normal in place, as a zero vector has no direction.
void TransformNormal(AcGeVector3d& n, const AcGeMatrix3d& m)
{
    AcGeVector3d t = m * n;
    if (!t.isZeroLength())
        n = t.normal();
}
} // namespace

KtGePolygon& KtGePolygon::operator*=(const AcGeMatrix3d& m)
{
    for (KtGePoint3d& p : m_points)
        p.transformBy(m);
    TransformNormal(m_bulgeNormal, m);
    m_extentValid = 0;
    return *this;
}

KtGePolygon KtGePolygon::operator*(const KtGeMatrix3d& m) const
{
    KtGePolygon r(*this);
    r *= m;
    return r;
}

KtGePolygon KtGePolygon::operator*(const AcGeMatrix3d& m) const
{
    KtGePolygon r(*this);
    r *= m;
    return r;
}

KtGePolygon& KtGePolygon::operator+=(const AcGeVector3d& v)
{
    for (KtGePoint3d& p : m_points)
        p += v;
    m_extentValid = 0;
    return *this;
}

KtGePolygon KtGePolygon::operator+(const AcGeVector3d& v) const
{
    KtGePolygon r(*this);
    r += v;
    return r;
}

void KtGePolygon::TransformBulgeNormalBy(const KtGeMatrix3d& m)
{
    TransformNormal(m_bulgeNormal, m);
}

const KtGeVertex* KtGePolygon::Vertex(unsigned i) const
{
    return m_hasVertexData && i < m_vertices.size() ? &m_vertices[i] : nullptr;
}

KtGeVertex* KtGePolygon::Vertex(unsigned i)
{
    return m_hasVertexData && i < m_vertices.size() ? &m_vertices[i] : nullptr;
}

void KtGePolygon::SetPoint(unsigned i, const KtGePoint3d& p)
{
    m_points.at(i) = p;
    m_extentValid = 0;
}

void KtGePolygon::SetPoints(unsigned count, const KtGePoint3d* points)
{
    // Assigning a vector from its own range is undefined, so being handed the own buffer changes
    // nothing, whatever count says. The null test is needed because an empty vector's data() may
    // be null too, and a null argument must still resize.
    if (points != nullptr && points == m_points.data())
        return;
    m_hasVertexData = 0;
    m_vertices.clear();
    m_extentValid = 0;
    if (points != nullptr)
        m_points.assign(points, points + count);
    else
        m_points.resize(count);
}

void KtGePolygon::SetPointsVertices(unsigned count, const KtGePoint3d* points, const KtGeVertex* vertices)
{
    // The caller may pass our own vertices along with new points: keep a
    // copy before SetPoints discards them.
    std::vector<KtGeVertex> own;
    if (vertices != nullptr && m_hasVertexData && vertices == m_vertices.data()) {
        if (points != nullptr && points == m_points.data())
            return;
        own = m_vertices;
        vertices = own.data();
    }
    SetPoints(count, points);
    if (vertices != nullptr) {
        m_vertices.assign(vertices, vertices + count);
        m_hasVertexData = 1;
    }
}

// One default record per point keeps m_vertices as long as m_points; records already there are
// left alone.
void KtGePolygon::MakeVertices()
{
    if (!m_hasVertexData) {
        m_vertices.assign(m_points.size(), KtGeVertex());
        m_hasVertexData = 1;
    }
}

void KtGePolygon::SetVertex(unsigned i, const KtGeVertex& v)
{
    MakeVertices();
    m_vertices.at(i) = v;
    m_extentValid = 0;
}

void KtGePolygon::SetBulgeAt(unsigned i, double b)
{
    MakeVertices();
    m_vertices.at(i).setBulge(b);
    m_extentValid = 0;
}

void KtGePolygon::SetWidthsAt(unsigned i, double start, double end)
{
    MakeVertices();
    m_vertices.at(i).setWidth(start, end);
}

void KtGePolygon::SetThickness(double w)
{
    if (!m_hasVertexData && m_points.empty())
        return;
    MakeVertices();
    for (KtGeVertex& v : m_vertices)
        v.setWidth(w);
}

// Built on demand and kept until m_extentValid is cleared, so code that moves a point must clear
// it. Just the points count: a bulge does not widen the box.
const KtGeExtent& KtGePolygon::Extent() const
{
    if (!m_extentValid) {
        m_extent.SetToEmpty();
        for (const KtGePoint3d& p : m_points)
            m_extent += static_cast<const AcGePoint3d&>(p);
        m_extentValid = 1;
    }
    return m_extent;
}

int KtGePolygon::HasBulges() const
{
    if (!m_hasVertexData)
        return 0;
    for (const KtGeVertex& v : m_vertices)
        if (v.hasBulge())
            return 1;
    return 0;
}

int KtGePolygon::NumberHoles() const
{
    if (!HasLoops())
        return 0;
    int n = 0;
    for (size_t i = 1; i < m_vertices.size(); ++i)
        if (m_vertices[i].isLoopHeader())
            ++n;
    return n;
}

unsigned KtGePolygon::NumberPointsPrimary() const
{
    if (!HasLoops())
        return NumberPoints();
    // A header on point 1 would leave a loop of one point: it is ignored.
    for (size_t i = 2; i < m_vertices.size(); ++i)
        if (m_vertices[i].isLoopHeader())
            return static_cast<unsigned>(i);
    return NumberPoints();
}

// Loop k covers the indices from s[k] up to but not including s[k + 1]. Seven points with a header
// at 4 give {0, 4, 7}; an empty polygon gives {0, 0}, one loop of no points.
std::vector<unsigned> KtGePolygon::LoopStarts() const
{
    std::vector<unsigned> s{0};
    if (HasLoops())
        for (unsigned i = 1; i < m_vertices.size(); ++i)
            if (m_vertices[i].isLoopHeader())
                s.push_back(i);
    s.push_back(NumberPoints());
    return s;
}

int KtGePolygon::GetLoopCounts(CUIntArray& counts) const
{
    const std::vector<unsigned> s = LoopStarts();
    const int loops = static_cast<int>(s.size()) - 1;
    for (int k = 0; k < loops; ++k)
        counts.SetAtGrow(k, s[k + 1] - s[k]);
    return loops;
}

// The other polygon's own headers come along, so its holes arrive as further loops. It must hold a
// point, since m_vertices[n] is written, and must not be this polygon, since the inserts would
// read from the vector they grow; AddHole sees to both.
void KtGePolygon::AppendLoop(const KtGePolygon& other)
{
    const size_t n = m_points.size();
    MakeVertices();
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
    if (other.m_hasVertexData)
        m_vertices.insert(m_vertices.end(), other.m_vertices.begin(), other.m_vertices.end());
    else
        m_vertices.resize(m_points.size());
    m_vertices[n].flags |= KtGeVertex::kLoopHeader;
}

int KtGePolygon::AddHole(const KtGePolygon& hole)
{
    if (hole.m_points.empty())
        return 0;
    // A polygon given itself as its hole appends a copy.
    const KtGePolygon copy = &hole == this ? hole : KtGePolygon();
    AppendLoop(&hole == this ? copy : hole);
    return 1;
}

int KtGePolygon::Concat(const KtGePolygon& other)
{
    if (AddHole(other) == 0)
        return 0;
    // AddHole leaves the cached box standing, which is right while the hole lies within it. Loops
    // joined here may lie anywhere, so the box is dropped.
    m_extentValid = 0;
    return 1;
}

void KtGePolygon::Reverse()
{
    const std::vector<unsigned> s = LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k)
        std::reverse(m_points.begin() + s[k], m_points.begin() + s[k + 1]);
}

// Makes the outline counter-clockwise and the other loops clockwise. The sum is twice the signed
// area: the square (0,0), (1,0), (1,1), (0,1) gives 2, so it stays as an outline but is reversed
// as a hole. A loop whose sum is zero is left alone.
int KtGePolygon::OrderDirection()
{
    const std::vector<unsigned> s = LoopStarts();
    int changed = 0;
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const unsigned b = s[k], e = s[k + 1];
        if (e == b)
            continue;
        double sum = 0.0;
        for (unsigned i = b; i < e; ++i) {
            const KtGePoint3d& p = m_points[i == b ? e - 1 : i - 1];
            sum += (p.x - m_points[i].x) * (p.y + m_points[i].y);
        }
        const bool reverse = k == 0 ? sum < 0.0 : sum > 0.0;
        if (reverse) {
            std::reverse(m_points.begin() + b, m_points.begin() + e);
            changed = 1;
        }
    }
    return changed;
}

int KtGePolygon::QuadrantCode(double x, double y, double x0, double y0, double tol)
{
    return KtGeQuadrantCode(x, y, x0, y0, tol);
}

// A point on the edge of a loop, a hole's included, is kOnEdge. Otherwise each loop around the
// point flips the answer: one flip inside the outline gives kInside, a second inside a hole gives
// kOutside again. NaN is refused up front because comparisons with it are false, so it would slip
// past the box test.
KtGePolygon::ContainStatus KtGePolygon::IsPointInOutEdge(const AcGePoint2d& p) const
{
    if (m_points.empty() || !std::isfinite(p.x) || !std::isfinite(p.y))
        return kOutside;
    // Beyond the cached extent no loop needs walking.
    const KtGeExtent& ext = Extent();
    if (p.x < ext.Min().x - kSmall || p.x > ext.Max().x + kSmall || p.y < ext.Min().y - kSmall
        || p.y > ext.Max().y + kSmall)
        return kOutside;
    // One crossing-number test for the whole library, loop by loop; the
    // parity over all loops cuts the holes out.
    bool inside = false;
    const std::vector<unsigned> s = LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const int r = KtGePointInLoop(m_points.data() + s[k], static_cast<int>(s[k + 1] - s[k]), p);
        if (r == kOnEdge)
            return kOnEdge;
        if (r == kInside)
            inside = !inside;
    }
    return inside ? kInside : kOutside;
}

int KtGePolygon::IsInsidePolygon(const AcGeLineSeg3d& seg) const
{
    // The midpoint catches a chord across a notch, where both ends may lie on the boundary while
    // the middle is outside.
    const AcGePoint3d a = seg.startPoint(), b = seg.endPoint(), m = seg.midPoint();
    for (const AcGePoint3d& p : {m, a, b})
        if (IsPointInOutEdge(p) == kOutside)
            return 0;
    const std::vector<unsigned> s = LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k)
        for (unsigned i = s[k]; i < s[k + 1]; ++i) {
            // The first point of a loop pairs with that loop's last, so the closing side is tested
            // and no false side joins two loops.
            const KtGePoint3d& p = m_points[i == s[k] ? s[k + 1] - 1 : i - 1];
            const KtGePoint3d& c = m_points[i];
            double x, y;
            if (SegLineLineInt(a.x, a.y, b.x, b.y, p.x, p.y, c.x, c.y, &x, &y) == 1)
                return 0;
        }
    return 1;
}

int KtGePolygon::IsInsidePolygon(KtGePolygon& other) const
{
    const double tol = KtGePolyTol::kPoint;
    const KtGeExtent& me = Extent();
    const KtGeExtent& oe = other.Extent();
    if (other.m_points.empty())
        return 0;
    if (oe.Min().x < me.Min().x - tol || oe.Min().y < me.Min().y - tol || oe.Max().x > me.Max().x + tol
        || oe.Max().y > me.Max().y + tol)
        return 0;
    for (const KtGePoint3d& p : other.m_points)
        if (IsPointInOutEdge(p) == kOutside)
            return 0;
    const std::vector<unsigned> s = other.LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k)
        for (unsigned i = s[k]; i < s[k + 1]; ++i) {
            const KtGePoint3d& p = other.m_points[i == s[k] ? s[k + 1] - 1 : i - 1];
            if (!IsInsidePolygon(AcGeLineSeg3d(p, other.m_points[i])))
                return 0;
        }
    // A hole of this polygon lying wholly within other crosses none of its sides, so the tests so
    // far miss it. One point per hole is enough to find that case.
    const std::vector<unsigned> mine = LoopStarts();
    for (size_t k = 1; k + 1 < mine.size(); ++k)
        if (other.IsPointInOutEdge(m_points[mine[k]]) == kInside)
            return 0;
    return 1;
}

// Builds a rotation that takes the normal to the z axis, the unit normal itself being the third
// row. For (0, 0.6, 0.8), d is 1 and the rows are (1, 0, 0), (0, 0.8, -0.6) and (0, 0.6, 0.8),
// which send it to (0, 0, 1). The return value is 1 on every path.
int KtGePolygon::Make3dTo2dMatrix(const AcGeVector3d& normal, AcGeMatrix3d& m)
{
    m.setToIdentity();
    // A normal of any length is taken as its direction.
    AcGeVector3d n = normal;
    const double len = n.length();
    if (len > 0.0 && std::isfinite(len))
        n = n * (1.0 / len);
    // Within about 0.18 degrees of the z axis, up or down, m stays the identity, so (0, 0, -1) is
    // not turned over. The negated test sends a zero normal and NaN this way too.
    if (!(n.x * n.x + n.y * n.y >= 1e-5))
        return 1;
    const double d = std::sqrt(n.y * n.y + n.z * n.z);
    // The normal runs almost along x, where dividing by d would blow up. These rows need no
    // division and turn (1, 0, 0) into (0, 0, 1).
    if (d < 1e-5) {
        const double rows[3][3] = {{0, 0, -n.x}, {0, 1, 0}, {n.x, 0, 0}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m.entry[r][c] = rows[r][c];
    } else {
        const double rows[3][3] = {
            {d, -n.x * n.y / d, -n.x * n.z / d}, {0, n.z / d, -n.y / d}, {n.x, n.y, n.z}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m.entry[r][c] = rows[r][c];
    }
    return 1;
}
