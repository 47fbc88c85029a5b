// Set operations of polygons in 2D and along a direction in 3D, the split by
// a plane, the overlap test, and the routines that turn loops into polygons
// with their holes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ge/AcGePlane.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/poly/KtGePolyClipUID.h"
#include "geometry/poly/KtGePolyIndex.h"
#include "geometry/poly/KtGePolyTol.h"
#include "geometry/poly/KtGePolygon.h"

namespace {
// A polygon whose area is not above this is dropped when loops become polygons.
constexpr double kMinLoopArea = KtGePolyTol::kMinArea;
// Below this on both x and y a direction (or a normal) is taken as Z.
constexpr double kAlongZ = KtGePolyTol::kFixed;
// Polygons with fewer points are searched plainly.
constexpr unsigned kIndexFrom = 64;

// The edges of one polygon on a grid, for the tests that pair every edge of
// one polygon with every edge of another.
struct EdgeIndex {
    std::vector<KtGePoint3d> a, b;
    std::unique_ptr<ktpoly::SegmentGrid> grid;
    std::vector<int> hits;

    explicit EdgeIndex(const KtGePolygon& p)
    {
        const KtGeExtent& e = p.Extent();
        grid = std::make_unique<ktpoly::SegmentGrid>(e.Min().x, e.Min().y, e.Max().x, e.Max().y, p.NumberPoints());
        CUIntArray counts;
        p.GetLoopCounts(counts);
        unsigned first = 0;
        for (int k = 0; k < counts.GetSize(); ++k) {
            AddLoop(p, first, counts[k]);
            first += counts[k];
        }
    }
    void AddLoop(const KtGePolygon& p, unsigned first, unsigned count)
    {
        const KtGePoint3d* pts = p.Points() + first;
        for (unsigned i = 0; i < count; ++i) {
            const KtGePoint3d& s = pts[i == 0 ? count - 1 : i - 1];
            const int id = static_cast<int>(a.size());
            a.push_back(s);
            b.push_back(pts[i]);
            grid->Insert(id, s.x, s.y, pts[i].x, pts[i].y);
        }
    }
    // The ids of the edges whose boxes may meet the segment, in order.
    const std::vector<int>& Near(const KtGePoint3d& s, const KtGePoint3d& t)
    {
        grid->Query(s.x, s.y, t.x, t.y, static_cast<int>(a.size()), hits);
        return hits;
    }
};

bool FiniteExtent(const KtGePolygon& p)
{
    const KtGeExtent& e = p.Extent();
    return std::isfinite(e.Min().x) && std::isfinite(e.Min().y) && std::isfinite(e.Max().x)
        && std::isfinite(e.Max().y);
}

// A polygon's extent, for the first test of IsInsidePolygon.
struct NestBox {
    double x0, y0, x1, y1;
    bool empty;

    static NestBox Of(const KtGePolygon& p)
    {
        const KtGeExtent& e = p.Extent();
        return {e.Min().x, e.Min().y, e.Max().x, e.Max().y, p.NumberPoints() == 0};
    }
    // Whether o's extent lies within this one.
    bool Holds(const NestBox& o) const
    {
        const double tol = KtGePolyTol::kPoint;
        return !o.empty && !(o.x0 < x0 - tol || o.y0 < y0 - tol || o.x1 > x1 + tol || o.y1 > y1 + tol);
    }
};

// A large polygon's point location and edges, kept up to date while holes
// are added to it; answers IsInsidePolygon as the polygon itself does.
struct NestIndex {
    KtGePolygon& p;
    ktpoly::PointLocator locator;
    EdgeIndex edges;

    explicit NestIndex(KtGePolygon& polygon) : p(polygon), locator(polygon), edges(polygon) {}

    void LoopAdded(unsigned first, unsigned count)
    {
        locator.AddLoop(first, count);
        edges.AddLoop(p, first, count);
    }
    bool SegmentInside(const AcGeLineSeg3d& seg)
    {
        const AcGePoint3d a = seg.startPoint(), b = seg.endPoint(), m = seg.midPoint();
        for (const AcGePoint3d& q : {m, a, b})
            if (locator.Locate(AcGePoint2d(q.x, q.y)) == KtGePolygon::kOutside)
                return false;
        const KtGePoint3d ka(a.x, a.y, a.z), kb(b.x, b.y, b.z);
        for (int id : edges.Near(ka, kb)) {
            const KtGePoint3d &s = edges.a[static_cast<size_t>(id)], &t = edges.b[static_cast<size_t>(id)];
            double x, y;
            if (KtGePolygon::SegLineLineInt(a.x, a.y, b.x, b.y, s.x, s.y, t.x, t.y, &x, &y) == 1)
                return false;
        }
        return true;
    }
    bool Inside(KtGePolygon& q)
    {
        const double tol = KtGePolyTol::kPoint;
        const KtGeExtent& me = p.Extent();
        const KtGeExtent& oe = q.Extent();
        if (q.NumberPoints() == 0)
            return false;
        if (oe.Min().x < me.Min().x - tol || oe.Min().y < me.Min().y - tol || oe.Max().x > me.Max().x + tol
            || oe.Max().y > me.Max().y + tol)
            return false;
        const KtGePoint3d* qp = q.Points();
        for (unsigned i = 0; i < q.NumberPoints(); ++i)
            if (locator.Locate(AcGePoint2d(qp[i].x, qp[i].y)) == KtGePolygon::kOutside)
                return false;
        CUIntArray qc;
        q.GetLoopCounts(qc);
        unsigned first = 0;
        for (int k = 0; k < qc.GetSize(); ++k) {
            const unsigned c = qc[k];
            for (unsigned i = 0; i < c; ++i)
                if (!SegmentInside(AcGeLineSeg3d(qp[first + (i == 0 ? c - 1 : i - 1)], qp[first + i])))
                    return false;
            first += c;
        }
        CUIntArray pc;
        p.GetLoopCounts(pc);
        first = pc.GetSize() > 0 ? pc[0] : 0;
        for (int k = 1; k < pc.GetSize(); ++k) {
            if (q.IsPointInOutEdge(*p.Point(first)) == KtGePolygon::kInside)
                return false;
            first += pc[k];
        }
        return true;
    }
};

// Within this range of coordinates the clearance below is many units in
// the last place, so that a point that far from every edge lies robustly on
// one side of each.
constexpr double kClearRange = 1e6;
constexpr double kClearance = 1e-5;
// A large polygon is tested this many times by one scan of its edges before
// its index is made instead.
constexpr int kScansBeforeIndex = 4;

// Whether no edge of p comes near q's extent: then q with its edges lies in
// one region of p's outline, and one of its points tells whether all of q
// lies inside, with no edge of p crossing q's.
bool ClearOfEdges(const KtGePolygon& p, const KtGePolygon& q)
{
    const KtGeExtent& pe = p.Extent();
    const KtGeExtent& qe = q.Extent();
    for (const double v : {pe.Min().x, pe.Min().y, pe.Max().x, pe.Max().y, qe.Min().x, qe.Min().y, qe.Max().x,
             qe.Max().y})
        if (!(std::fabs(v) < kClearRange))
            return false;
    const double x0 = qe.Min().x - kClearance, y0 = qe.Min().y - kClearance;
    const double x1 = qe.Max().x + kClearance, y1 = qe.Max().y + kClearance;
    CUIntArray counts;
    p.GetLoopCounts(counts);
    const KtGePoint3d* pts = p.Points();
    unsigned first = 0;
    for (int k = 0; k < counts.GetSize(); ++k) {
        const unsigned c = counts[k];
        for (unsigned i = 0; i < c; ++i) {
            const KtGePoint3d& a = pts[first + (i == 0 ? c - 1 : i - 1)];
            const KtGePoint3d& b = pts[first + i];
            if (!((a.x < x0 && b.x < x0) || (a.x > x1 && b.x > x1) || (a.y < y0 && b.y < y0)
                    || (a.y > y1 && b.y > y1)))
                return false;
        }
        first += c;
    }
    return true;
}

// Whether q, clear of p's edges, nests in p as IsInsidePolygon decides it:
// its points inside p, and none of p's holes starting inside q. answered
// is false when the one point lies on p's outline after all.
bool InsideClear(const KtGePolygon& p, const KtGePolygon& q, bool& answered)
{
    answered = false;
    const KtGePoint3d& at = *q.Point(0);
    const int r = p.IsPointInOutEdge(AcGePoint2d(at.x, at.y));
    if (r == KtGePolygon::kOnEdge)
        return false;
    answered = true;
    if (r == KtGePolygon::kOutside)
        return false;
    CUIntArray pc;
    p.GetLoopCounts(pc);
    unsigned first = pc.GetSize() > 0 ? pc[0] : 0;
    for (int k = 1; k < pc.GetSize(); ++k) {
        if (q.IsPointInOutEdge(*p.Point(first)) == KtGePolygon::kInside)
            return false;
        first += pc[k];
    }
    return true;
}

using Op2d = int (KtGePolygon::*)(KtGePolygon&, KtGePolygonList&, int);
} // namespace

int KtGePolygon::Union2d(KtGePolygon& other, KtGePolygon& result, int option)
{
    KtGePolyClipUID engine;
    engine.SetMergeSwitch(option);
    KtGePolygonList out;
    const int r = engine.Clip(KtGePolyClipUID::kUnion, *this, other, out);
    const int ok = r != 0 && out.GetCount() == 1 ? 1 : 0;
    if (ok)
        result = *out.GetHead();
    out.Purge();
    return ok;
}

int KtGePolygon::Difference2d(KtGePolygon& other, KtGePolygonList& result, int option)
{
    KtGePolyClipUID engine;
    engine.SetMergeSwitch(option);
    return engine.Clip(KtGePolyClipUID::kDifference, *this, other, result);
}

int KtGePolygon::Intersection2d(KtGePolygon& other, KtGePolygonList& result, int option)
{
    KtGePolyClipUID engine;
    engine.SetMergeSwitch(option);
    return engine.Clip(KtGePolyClipUID::kIntersection, *this, other, result);
}

int KtGePolygon::IntAndDif2d(KtGePolygon& other, KtGePolygonList& intersection, KtGePolygonList& difference,
    int option)
{
    KtGePolyClipUID engine;
    engine.SetMergeSwitch(option);
    return engine.ClipIntersectAndDiffer(*this, other, intersection, difference);
}

int KtGePolygon::Union3d(KtGePolygon& other, KtGePolygon& result, int option)
{
    if (m_points.empty() || other.m_points.empty())
        return 0;
    const AcGeVector3d mine = Normal(), theirs = other.Normal();
    const AcGePlane a(other.m_points[0], theirs), b(m_points[0], mine);
    if (!a.isCoplanarTo(b, AcGeContext::gTol))
        return 0;
    if (std::fabs(theirs.x) < kAlongZ && std::fabs(theirs.y) < kAlongZ)
        return Union2d(other, result, option);
    AcGeMatrix3d m;
    Make3dTo2dMatrix(theirs, m);
    KtGePolygon me = *this * m, them = other * m;
    const int r = me.Union2d(them, result, option);
    if (r != 0)
        result *= m.inverse();
    return r;
}

namespace {
// The 3D forms: the operands projected along v, the results put on other's
// plane and back into the drawing.
int Along(KtGePolygon& self, const AcGeVector3d& v, KtGePolygon& other, KtGePolygonList& first,
    KtGePolygonList* second, int option, Op2d op)
{
    double abcd[4] = {0.0, 0.0, 1.0, 0.0};
    AcGeMatrix3d m;
    const bool flat = std::fabs(v.x) < kAlongZ && std::fabs(v.y) < kAlongZ;
    int r;
    if (flat) {
        other.PlaneEquation(abcd);
        r = second != nullptr ? self.IntAndDif2d(other, first, *second, option) : (self.*op)(other, first, option);
    } else {
        KtGePolygon::Make3dTo2dMatrix(v, m);
        KtGePolygon me = self * m, them = other * m;
        them.PlaneEquation(abcd);
        r = second != nullptr ? me.IntAndDif2d(them, first, *second, option) : (me.*op)(them, first, option);
    }
    if (r != 0) {
        const AcGeMatrix3d back = flat ? AcGeMatrix3d() : m.inverse();
        for (KtGePolygonList* list : {&first, second}) {
            if (list == nullptr)
                continue;
            for (KtGePolygon* p : *list) {
                KtGePoint3d* pts = p->Points();
                for (unsigned i = 0; i < p->NumberPoints(); ++i)
                    pts[i].z = -(abcd[3] + abcd[1] * pts[i].y + abcd[0] * pts[i].x) / abcd[2];
                // Changing the points through the array leaves the cached
                // extent stale; setting them anew refreshes it.
                if (flat)
                    p->SetPoint(0, pts[0]);
                else
                    *p *= back;
            }
        }
    }
    return first.IsEmpty() ? 0 : 1;
}
} // namespace

int KtGePolygon::Difference3d(const AcGeVector3d& direction, KtGePolygon& other, KtGePolygonList& result, int option)
{
    return Along(*this, direction, other, result, nullptr, option, &KtGePolygon::Difference2d);
}

int KtGePolygon::Intersection3d(const AcGeVector3d& direction, KtGePolygon& other, KtGePolygonList& result,
    int option)
{
    return Along(*this, direction, other, result, nullptr, option, &KtGePolygon::Intersection2d);
}

int KtGePolygon::IntAndDif3d(const AcGeVector3d& direction, KtGePolygon& other, KtGePolygonList& intersection,
    KtGePolygonList& difference, int option)
{
    return Along(*this, direction, other, intersection, &difference, option, nullptr);
}

int KtGePolygon::IsBrokenByPlane(AcGePlane& plane, KtGePolygonList& pieces)
{
    double abcd[4];
    if (m_points.empty() || PlaneEquation(abcd) == 0)
        return 0;
    const AcGePlane mine(abcd[0], abcd[1], abcd[2], abcd[3]);
    AcGeLine3d line;
    if (!plane.intersectWith(mine, line, AcGeContext::gTol))
        return 0;
    const KtGeExtent& ext = Extent();
    const KtGePoint3d lo = ext.Min(), hi = ext.Max();
    std::vector<AcGePoint3d> hits;
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        const KtGePoint3d& at = face % 2 == 0 ? lo : hi;
        AcGeVector3d n(axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0);
        const AcGePlane facePlane(at, n);
        AcGePoint3d h;
        if (!line.intersectWith(facePlane, h, AcGeContext::gTol))
            continue;
        const double c[3] = {h.x, h.y, h.z}, l[3] = {lo.x, lo.y, lo.z}, u[3] = {hi.x, hi.y, hi.z};
        bool in = true;
        for (int k = 0; k < 3; ++k)
            if (k != axis && !(c[k] >= l[k] && c[k] <= u[k]))
                in = false;
        if (in)
            hits.push_back(h);
    }
    if (hits.size() < 2)
        return 0;
    const double tol = KtGePolyTol::kPoint;
    size_t far = 0;
    for (size_t i = 1; i < hits.size() && far == 0; ++i)
        if (hits[i].distanceTo(hits[0]) > tol)
            far = i;
    if (far == 0)
        return 0;
    AcGeMatrix3d m;
    Make3dTo2dMatrix(AcGeVector3d(abcd[0], abcd[1], abcd[2]), m);
    KtGePolygon copy = *this * m;
    AcGePoint3d h0 = hits[0], hi2 = hits[far];
    h0.transformBy(m);
    hi2.transformBy(m);
    const double zp = copy.m_points[0].z;
    const KtGeExtent& ce = copy.Extent();
    const double d = 3.0 * ce.Min().distanceTo(ce.Max());
    AcGeVector3d chord = h0 - hi2;
    chord.z = 0.0;
    const double len = chord.length();
    if (!(len > 0.0) || !std::isfinite(d))
        return 0;
    const AcGeVector3d dir = chord * (1.0 / len);
    const KtGePoint3d e0(h0.x + dir.x * d, h0.y + dir.y * d, zp), ei(hi2.x - dir.x * d, hi2.y - dir.y * d, zp);
    const AcGeVector3d o = std::fabs(chord.x) > std::fabs(chord.y) ? AcGeVector3d(0, d, 0) : AcGeVector3d(d, 0, 0);
    KtGePolygon strip(e0, ei, ei + o, e0 + o);
    KtGePolygonList outside;
    const int r = strip.IntAndDif2d(copy, pieces, outside, 0);
    if (r != 0 && pieces.GetCount() + outside.GetCount() > 1) {
        while (!outside.IsEmpty())
            pieces.AddHead(outside.RemoveHead());
        const AcGeMatrix3d back = m.inverse();
        for (KtGePolygon* p : pieces) {
            KtGePoint3d* pts = p->Points();
            for (unsigned i = 0; i < p->NumberPoints(); ++i)
                pts[i].z = zp;
            *p *= back;
        }
        return 1;
    }
    pieces.Purge();
    outside.Purge();
    return 0;
}

int KtGePolygon::IsOverlapWith(KtGePolygon& other)
{
    if (m_points.empty() || other.m_points.empty())
        return 0;
    const double tol = KtGePolyTol::kPoint;
    const KtGeExtent& a = Extent();
    const KtGeExtent& b = other.Extent();
    if (a.Min().x > b.Max().x + tol || b.Min().x > a.Max().x + tol || a.Min().y > b.Max().y + tol
        || b.Min().y > a.Max().y + tol)
        return 0;
    {
        const ktpoly::PointLocator in(other);
        for (const KtGePoint3d& p : m_points)
            if (in.Locate(AcGePoint2d(p.x, p.y)) != kOutside)
                return 1;
    }
    {
        const ktpoly::PointLocator in(*this);
        for (const KtGePoint3d& p : other.m_points)
            if (in.Locate(AcGePoint2d(p.x, p.y)) != kOutside)
                return 1;
    }
    if (!FiniteExtent(*this) || !FiniteExtent(other))
        return 0;
    EdgeIndex theirs(other);
    const std::vector<unsigned> s = LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k)
        for (unsigned i = s[k]; i < s[k + 1]; ++i) {
            const KtGePoint3d& p = m_points[i == s[k] ? s[k + 1] - 1 : i - 1];
            const KtGePoint3d& c = m_points[i];
            for (int id : theirs.Near(p, c)) {
                const KtGePoint3d &u = theirs.a[static_cast<size_t>(id)], &v = theirs.b[static_cast<size_t>(id)];
                double x, y;
                if (SegLineLineInt(p.x, p.y, c.x, c.y, u.x, u.y, v.x, v.y, &x, &y) != 0)
                    return 1;
            }
        }
    return 0;
}

int KtGePolygon::OrderAndCombinePolygons(KtGePolygonList& list)
{
    // Largest first; ties, and polygons without area, keep their order.
    std::vector<std::pair<double, KtGePolygon*>> work;
    for (KtGePolygon* p : list) {
        const double a = p->Area2D();
        work.emplace_back(a > 0.0 ? a : 0.0, p);
    }
    list.RemoveAll();
    std::stable_sort(work.begin(), work.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    // Each polygon's extent beside it, for the first test of every pair.
    struct Candidate {
        KtGePolygon* polygon;
        NestBox box;
    };
    std::vector<Candidate> left;
    left.reserve(work.size());
    for (auto& w : work)
        left.push_back({w.second, NestBox::Of(*w.second)});
    const size_t n = left.size();
    // Each polygon in turn takes, in order, those after it that nest in it;
    // gone marks the ones taken and the ones done.
    std::vector<char> gone(n, 0);
    // Only a box that starts within a polygon's box across x can lie in it:
    // the boxes by their left sides find those without a pass over all the
    // polygons left (many pieces of a difference, none in another, would
    // cost a test of every pair). Boxes that order nothing (not a number,
    // or turned round) are looked at always.
    std::vector<uint32_t> byLeft, always;
    for (size_t i = 0; i < n; ++i) {
        const NestBox& b = left[i].box;
        if (b.empty)
            continue;
        (b.x0 <= b.x1 ? byLeft : always).push_back(static_cast<uint32_t>(i));
    }
    std::stable_sort(byLeft.begin(), byLeft.end(),
        [&](uint32_t a, uint32_t b) { return left[a].box.x0 < left[b].box.x0; });
    std::vector<double> lefts(byLeft.size());
    for (size_t k = 0; k < byLeft.size(); ++k)
        lefts[k] = left[byLeft[k]].box.x0;
    std::vector<uint32_t> found;
    const double tol = KtGePolyTol::kPoint;
    for (size_t head = 0; head < n; ++head) {
        if (gone[head] != 0)
            continue;
        gone[head] = 1;
        KtGePolygon* p = left[head].polygon;
        NestBox pBox = NestBox::Of(*p);
        std::unique_ptr<NestIndex> index;
        int scans = 0;
        // Whether polygon i nests in p (and is taken into it).
        auto take = [&](size_t i) {
            KtGePolygon* q = left[i].polygon;
            bool inside = false;
            bool answered = false;
            if (!pBox.Holds(left[i].box)) {
                inside = false;
            } else if (p->NumberPoints() >= kIndexFrom && FiniteExtent(*p)) {
                // A few holes well away from the outline are placed by one
                // scan of p's edges each; more, or closer ones, by the index.
                if (!index && scans < kScansBeforeIndex) {
                    ++scans;
                    if (ClearOfEdges(*p, *q))
                        inside = InsideClear(*p, *q, answered);
                }
                if (!answered) {
                    if (!index)
                        index = std::make_unique<NestIndex>(*p);
                    inside = index->Inside(*q);
                }
            } else {
                inside = p->IsInsidePolygon(*q) != 0;
            }
            if (!inside)
                return false;
            const unsigned first = p->NumberPoints();
            p->AppendLoop(*q);
            pBox = NestBox::Of(*p);
            if (index)
                index->LoopAdded(first, q->NumberPoints());
            delete q;
            gone[i] = 1;
            return true;
        };
        // The boxes p's box may hold, in order; past the first polygon taken
        // p's box may have grown, and every polygon after it is looked at.
        size_t from = n;
        if (pBox.x0 <= pBox.x1) {
            const auto lo = std::lower_bound(lefts.begin(), lefts.end(), pBox.x0 - tol);
            const auto hi = std::upper_bound(lo, lefts.end(), pBox.x1 + tol);
            found.clear();
            for (auto it = lo; it != hi; ++it) {
                const uint32_t i = byLeft[static_cast<size_t>(it - lefts.begin())];
                if (i > head && gone[i] == 0)
                    found.push_back(i);
            }
            for (uint32_t i : always)
                if (i > head && gone[i] == 0)
                    found.push_back(i);
            std::sort(found.begin(), found.end());
            for (uint32_t i : found)
                if (take(i)) {
                    from = i + 1;
                    break;
                }
        } else {
            from = head + 1;
        }
        for (size_t i = from; i < n; ++i)
            if (gone[i] == 0)
                take(i);
        list.AddTail(p);
    }
    return list.GetCount();
}

int KtGePolygon::MakePolygonsFromPoly(const KtGePoly& poly, KtGePolygonList& list)
{
    const KtGePoint3d* pts = poly.m_points;
    const bool vertices = poly.hasVertexData();
    const unsigned n = pts != nullptr ? poly.m_count : 0;
    unsigned b = 0;
    while (b < n) {
        unsigned e = b + 1;
        if (vertices)
            while (e < n && !poly.m_vertices[e].isLoopHeader())
                ++e;
        else
            e = n;
        auto* p = new KtGePolygon;
        if (vertices)
            p->SetPointsVertices(e - b, pts + b, poly.m_vertices + b);
        else
            p->SetPoints(e - b, pts + b);
        p->SetBulgeNormal(poly.bulgeNormal());
        if (p->Area2D() > kMinLoopArea)
            list.AddHead(p);
        else
            delete p;
        b = e;
    }
    return list.GetCount() > 1 ? OrderAndCombinePolygons(list) : list.GetCount();
}

int KtGePolygon::MakePolygonsFromPoly(const KtGePolygon& polygon, KtGePolygonList& list)
{
    const std::vector<unsigned> s = polygon.LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (s[k + 1] == s[k])
            continue;
        auto* p = new KtGePolygon;
        p->SetPoints(s[k + 1] - s[k], polygon.m_points.data() + s[k]);
        p->SetBulgeNormal(polygon.m_bulgeNormal);
        if (p->Area2D() > kMinLoopArea)
            list.AddHead(p);
        else
            delete p;
    }
    return list.GetCount() > 1 ? OrderAndCombinePolygons(list) : list.GetCount();
}

int KtGePolygon::MakePolygonsFromLoops(int loopCount, int* loopSizes, int* nodeIndices, KtGePoint3d* points,
    KtGePolygonList& list)
{
    if (loopSizes == nullptr || nodeIndices == nullptr || points == nullptr)
        loopCount = 0;
    std::vector<KtGePoint3d> pts;
    size_t at = 0;
    for (int k = 0; k < loopCount; ++k) {
        const int size = loopSizes[k] > 0 ? loopSizes[k] : 0;
        pts.clear();
        for (int i = 0; i < size; ++i)
            pts.push_back(points[nodeIndices[at++]]);
        auto* p = new KtGePolygon;
        p->SetPoints(static_cast<unsigned>(pts.size()), pts.data());
        if (p->Area2D() > kMinLoopArea) {
            p->SetBulgeNormal(p->Normal());
            list.AddHead(p);
        } else {
            delete p;
        }
    }
    return list.GetCount() < 2 ? list.GetCount() : OrderAndCombinePolygons(list);
}
