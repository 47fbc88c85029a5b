// Visible outlines: each loop of a polygon is made planar in a node graph
// and walked into simple polygons; the loops' results are combined by the
// even-odd rule.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/poly/KtGePolyBoolean.h"
#include "geometry/poly/KtGePolyIndex.h"
#include "geometry/poly/KtGePolyNodeArray.h"
#include "geometry/poly/KtGePolyScratch.h"
#include "geometry/poly/KtGePolyTol.h"

namespace {
void moveAll(KtGePolygonList& from, KtGePolygonList& to)
{
    for (KtGePolygon* p : from)
        to.AddTail(p);
    from.RemoveAll();
}

// The tables of loopsStayAsTheyAre, kept for the thread's next call
// (ktpoly::ScratchLease).
struct StayTables {
    // Edges with their ends in the graph's order (x, then y), as its sweep
    // hands them to the segment test; only x and y take part.
    struct End {
        double x, y;
    };
    struct Edge {
        End a, b;
    };
    // The cells an edge's box meets; wide when they are too many to list.
    struct Range {
        int x0, y0, x1, y1;
        bool wide;
    };
    std::vector<std::pair<double, double>> byX;
    std::vector<Edge> edges;
    std::vector<Range> ranges;
    std::vector<uint32_t> start, wide, listed, at, lastMet;

    void Reset()
    {
        byX.clear();
        edges.clear();
        ranges.clear();
        start.clear();
        wide.clear();
        listed.clear();
        at.clear();
        lastMet.clear();
    }
    size_t Capacity() const
    {
        return byX.capacity() * sizeof(byX[0]) + edges.capacity() * sizeof(Edge) + ranges.capacity() * sizeof(Range)
            + (start.capacity() + wide.capacity() + listed.capacity() + at.capacity() + lastMet.capacity())
            * sizeof(uint32_t);
    }
};

// Whether the node graph would leave these loops as they are: no two points
// merge, no edge is split, and every node keeps its two edges to two other
// nodes. Then walking the graph gives the loops back unchanged, and they can
// be taken as they stand. Each of the counts points from first is a closed
// loop; loops without points are skipped. Conservative: false whenever the
// graph might change anything, and for coordinates of 1e5 and more, which
// the graph handles itself.
bool loopsStayAsTheyAre(const KtGePoint3d* pts, unsigned total, const CUIntArray& counts)
{
    constexpr double tol = KtGePolyTol::kPoint;
    // Within this range the tolerance is many units in the last place of
    // every coordinate, so the comparisons below decide robustly.
    constexpr double range = 1e5;
    const ktpoly::ScratchLease<StayTables> lease;
    StayTables& t = *lease;
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (unsigned i = 0; i < total; ++i) {
        const KtGePoint3d& p = pts[i];
        if (!(std::fabs(p.x) < range) || !(std::fabs(p.y) < range))
            return false;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The graph merges points within the tolerance in both coordinates;
    // none may lie even twice that close. By x, each point against those
    // after it that are that close in x.
    {
        const double d = 2.0 * tol;
        std::vector<std::pair<double, double>>& byX = t.byX;
        byX.resize(total);
        for (unsigned i = 0; i < total; ++i)
            byX[i] = {pts[i].x, pts[i].y};
        std::sort(byX.begin(), byX.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < byX.size(); ++i)
            for (size_t j = i + 1; j < byX.size() && byX[j].first - byX[i].first < d; ++j)
                if (std::fabs(byX[j].second - byX[i].second) < d)
                    return false;
    }
    using End = StayTables::End;
    using Edge = StayTables::Edge;
    std::vector<Edge>& edges = t.edges;
    edges.reserve(total);
    unsigned first = 0;
    for (unsigned count : counts) {
        const unsigned begin = first;
        first += count;
        if (count == 0)
            continue;
        if (first > total || count < 3)
            return false;
        for (unsigned i = begin; i < first; ++i) {
            const KtGePoint3d &p = pts[i == begin ? first - 1 : i - 1], &q = pts[i];
            End a{p.x, p.y}, b{q.x, q.y};
            if (b.x < a.x || (b.x == a.x && b.y < a.y))
                std::swap(a, b);
            edges.push_back({a, b});
        }
    }
    if (first != total)
        return false;
    // Every pair whose boxes meet within the tolerance (the pairs the sweep
    // tests) must only touch at shared ends or not meet at all, whichever
    // edge the sweep reaches first.
    auto ignored = [](int status) { return status == 0 || status == 6 || status == -8; };
    auto same = [](const End& p, const End& q) { return p.x == q.x && p.y == q.y; };
    // Edges at a clear angle (the test takes its crossing branch in either
    // order) with both ends of f on one side of e's line, clear of it by
    // far more than the test's slack past an end (5e-6 of a length) and
    // than rounding: the test finds the lines' crossing beyond f's ends and
    // answers no contact, in either order. Without the test's divisions and
    // roots, for the many pairs of a loop whose boxes overlap.
    auto clearlyApart = [](const Edge& e, const Edge& f) {
        const double ux = e.b.x - e.a.x, uy = e.b.y - e.a.y, vx = f.b.x - f.a.x, vy = f.b.y - f.a.y;
        const double cross = ux * vy - uy * vx;
        const double k = KtGePolyTol::kParallelSine;
        if (!(cross * cross > 1.01 * k * k * (ux * ux + uy * uy) * (vx * vx + vy * vy)))
            return false;
        const double sa = ux * (f.a.y - e.a.y) - uy * (f.a.x - e.a.x);
        const double sb = ux * (f.b.y - e.a.y) - uy * (f.b.x - e.a.x);
        if (!((sa > 0 && sb > 0) || (sa < 0 && sb < 0)))
            return false;
        const double lu = std::fabs(ux) + std::fabs(uy);
        const double span = lu + std::fabs(vx) + std::fabs(vy) + std::fabs(f.a.x - e.a.x) + std::fabs(f.a.y - e.a.y);
        const double margin = 1e-4 * std::fabs(sa - sb) + lu * (1e-9 + 1e-12 * span);
        return std::min(std::fabs(sa), std::fabs(sb)) > margin;
    };
    auto meet = [&](const Edge& e, const Edge& f) {
        // Neighbours on a loop (no other pair shares a point) at a clear
        // angle: the test sees one shared end and edges that are not
        // parallel, in either order.
        if (same(e.a, f.a) || same(e.a, f.b) || same(e.b, f.a) || same(e.b, f.b)) {
            const double ux = e.b.x - e.a.x, uy = e.b.y - e.a.y, vx = f.b.x - f.a.x, vy = f.b.y - f.a.y;
            const double cross = ux * vy - uy * vx;
            const double k = KtGePolyTol::kParallelSine;
            if (cross * cross > 1.01 * k * k * (ux * ux + uy * uy) * (vx * vx + vy * vy))
                return true;
        }
        if (clearlyApart(e, f))
            return true;
        return ignored(KtGePolygon::SegLineLineInt(e.a.x, e.a.y, e.b.x, e.b.y, f.a.x, f.a.y, f.b.x, f.b.y, nullptr, nullptr))
            && ignored(KtGePolygon::SegLineLineInt(f.a.x, f.a.y, f.b.x, f.b.y, e.a.x, e.a.y, e.b.x, e.b.y, nullptr, nullptr));
    };
    // Edges by cells about an edge long (at most four per edge), each cell
    // listing its edges in order; an edge over many cells is tested against
    // all others instead.
    const size_t m = edges.size();
    double sum = 0.0;
    for (const Edge& e : edges)
        sum += std::max(e.b.x - e.a.x, std::fabs(e.b.y - e.a.y));
    const double w = maxX - minX, h = maxY - minY;
    const double cap = 2.0 * std::sqrt(static_cast<double>(m)) + 1.0;
    const double cell = std::max({sum / static_cast<double>(m), std::sqrt(w * h) / cap, w / cap, h / cap, 1e-9});
    const int nx = static_cast<int>(std::min(cap, std::floor(w / cell) + 1.0));
    const int ny = static_cast<int>(std::min(cap, std::floor(h / cell) + 1.0));
    auto cx = [&](double x) { return std::clamp(static_cast<int>((x - minX) / cell), 0, nx - 1); };
    auto cy = [&](double y) { return std::clamp(static_cast<int>((y - minY) / cell), 0, ny - 1); };
    using Range = StayTables::Range;
    std::vector<Range>& ranges = t.ranges;
    ranges.resize(m);
    std::vector<uint32_t>& start = t.start;
    start.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny) + 1, 0);
    std::vector<uint32_t>& wide = t.wide;
    constexpr long kWideCells = 64;
    for (size_t i = 0; i < m; ++i) {
        const Edge& e = edges[i];
        Range& r = ranges[i];
        r = {cx(e.a.x - tol), cy(std::min(e.a.y, e.b.y) - tol), cx(e.b.x + tol), cy(std::max(e.a.y, e.b.y) + tol),
            false};
        if (static_cast<long>(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > kWideCells) {
            r.wide = true;
            wide.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                ++start[static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x) + 1];
    }
    if (wide.size() > 64)
        return false;
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<uint32_t>& listed = t.listed;
    listed.resize(start.back());
    {
        std::vector<uint32_t>& at = t.at;
        at.assign(start.begin(), start.end() - 1);
        for (size_t i = 0; i < m; ++i) {
            const Range& r = ranges[i];
            if (r.wide)
                continue;
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x)
                    listed[at[static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x)]++] =
                        static_cast<uint32_t>(i);
        }
    }
    auto boxesMeet = [&](const Edge& e, const Edge& f) {
        const double ey0 = std::min(e.a.y, e.b.y), ey1 = std::max(e.a.y, e.b.y);
        const double fy0 = std::min(f.a.y, f.b.y), fy1 = std::max(f.a.y, f.b.y);
        return !(e.b.x + tol < f.a.x || f.b.x + tol < e.a.x || ey1 + tol < fy0 || fy1 + tol < ey0);
    };
    // Each pair once: an earlier edge met in a cell of a later one.
    std::vector<uint32_t>& lastMet = t.lastMet;
    lastMet.assign(m, ~0u);
    for (size_t i = 0; i < m; ++i) {
        const Range& r = ranges[i];
        if (r.wide)
            continue;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const size_t c = static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x);
                for (uint32_t k = start[c]; k < start[c + 1]; ++k) {
                    const uint32_t j = listed[k];
                    if (j >= i)
                        break;
                    if (lastMet[j] == i)
                        continue;
                    lastMet[j] = static_cast<uint32_t>(i);
                    if (boxesMeet(edges[i], edges[j]) && !meet(edges[i], edges[j]))
                        return false;
                }
            }
    }
    // A wide edge against every other, each pair of wide edges once.
    for (uint32_t v : wide)
        for (size_t j = 0; j < m; ++j) {
            if (j == v || (ranges[j].wide && j > v))
                continue;
            if (boxesMeet(edges[v], edges[j]) && !meet(edges[v], edges[j]))
                return false;
        }
    return true;
}

// The same question asked of the node graph itself: one graph of all loops,
// where any crossing, touch, shared point or doubled edge shows as a node
// with more than two edges or two edges to the same node, or as edges split
// or lost.
bool graphKeepsLoopsApart(const KtGePoint3d* pts, unsigned total, const CUIntArray& counts)
{
    KtGePolygon::PolyNodeArray graph;
    graph.SetArraySize(total);
    std::vector<unsigned> begins;
    unsigned expectedEdges = 0, first = 0;
    constexpr double tol = KtGePolyTol::kPoint;
    auto same = [&](const KtGePoint3d& a, const KtGePoint3d& b) {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
    };
    for (unsigned count : counts) {
        const unsigned begin = first;
        first += count;
        if (count == 0)
            continue;
        if (first > total)
            return false;
        unsigned distinct = 0;
        unsigned c = graph.AddNode(pts[first - 1]);
        for (unsigned i = begin; i < first; ++i) {
            distinct += same(pts[i], pts[i == begin ? first - 1 : i - 1]) ? 0 : 1;
            const unsigned e = graph.AddNode(pts[i]);
            graph.AddEdge(e, c);
            c = e;
        }
        if (distinct < 3)
            return false;
        expectedEdges += distinct;
        begins.push_back(begin);
    }
    if (begins.size() < 2 || !graph.IntersectEdges() || graph.EdgeCount() != expectedEdges)
        return false;
    for (unsigned n = 0; n < graph.Count(); ++n) {
        const CUIntArray& list = graph.Node(n).edges;
        if (list.GetSize() == 0)
            continue;
        if (list.GetSize() != 2)
            return false;
        const auto& a = graph.Edge(list[0]);
        const auto& b = graph.Edge(list[1]);
        const int oa = a.first == static_cast<int>(n) ? a.second : a.first;
        const int ob = b.first == static_cast<int>(n) ? b.second : b.first;
        if (oa == ob)
            return false;
    }
    return true;
}

// Loops of a polygon whose boundaries are each simple and meet no other's:
// the even-odd region of such loops is their nesting, a loop inside an odd
// number of others being a hole of the smallest loop around it. Combining
// them one by one with booleans gives the same region but costs a clip of
// the whole result per loop, which a polygon with thousands of holes cannot
// afford. Returns false, with out untouched, when the loops do not qualify.
bool nestDisjointLoops(const KtGePolygon& poly, const CUIntArray& counts, KtGePolygonList& out)
{
    const KtGePoint3d* pts = poly.Points();
    const unsigned total = poly.NumberPoints();
    for (unsigned i = 0; i < total; ++i)
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y))
            return false;
    int loopsWithPoints = 0;
    for (unsigned count : counts)
        loopsWithPoints += count != 0 ? 1 : 0;
    if (loopsWithPoints < 2)
        return false;
    if (!loopsStayAsTheyAre(pts, total, counts) && !graphKeepsLoopsApart(pts, total, counts))
        return false;

    // Each loop as a polygon of its own, and a grid of their extents to find
    // the loops around a point.
    struct Loop {
        std::unique_ptr<KtGePolygon> polygon;
        double minX, minY, maxX, maxY, area;
        int depth = 0;
        int parent = -1;
    };
    std::vector<Loop> loops;
    unsigned first = 0;
    for (unsigned count : counts) {
        const unsigned begin = first;
        first += count;
        if (count == 0)
            continue;
        Loop l;
        l.polygon = std::make_unique<KtGePolygon>(pts + begin, count);
        const KtGeExtent& e = l.polygon->Extent();
        l.minX = e.Min().x;
        l.minY = e.Min().y;
        l.maxX = e.Max().x;
        l.maxY = e.Max().y;
        l.area = std::fabs(l.polygon->Area2D());
        loops.push_back(std::move(l));
    }
    double gx0 = HUGE_VAL, gy0 = HUGE_VAL, gx1 = -HUGE_VAL, gy1 = -HUGE_VAL;
    for (const Loop& l : loops) {
        gx0 = std::min(gx0, l.minX);
        gy0 = std::min(gy0, l.minY);
        gx1 = std::max(gx1, l.maxX);
        gy1 = std::max(gy1, l.maxY);
    }
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(loops.size()))));
    const double cw = (gx1 - gx0) / side, ch = (gy1 - gy0) / side;
    if (!(cw > 0.0) || !(ch > 0.0) || !std::isfinite(cw) || !std::isfinite(ch))
        return false;
    auto cellX = [&](double x) { return std::clamp(static_cast<int>((x - gx0) / cw), 0, side - 1); };
    auto cellY = [&](double y) { return std::clamp(static_cast<int>((y - gy0) / ch), 0, side - 1); };
    std::vector<std::vector<unsigned>> cells(static_cast<size_t>(side) * side);
    std::vector<unsigned> wide;
    for (unsigned k = 0; k < loops.size(); ++k) {
        const Loop& l = loops[k];
        const int x0 = cellX(l.minX), x1 = cellX(l.maxX), y0 = cellY(l.minY), y1 = cellY(l.maxY);
        if (static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > 64) {
            wide.push_back(k);
            continue;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                cells[static_cast<size_t>(y) * side + x].push_back(k);
    }
    for (unsigned k = 0; k < loops.size(); ++k) {
        // The boundaries are apart, so one point of a loop tells on which
        // side of every other loop the whole loop lies.
        const KtGePoint3d& p = *loops[k].polygon->Point(0);
        auto test = [&](unsigned j) {
            const Loop& o = loops[j];
            if (j == k || p.x < o.minX || p.x > o.maxX || p.y < o.minY || p.y > o.maxY)
                return;
            if (o.polygon->IsPointInOutEdge(AcGePoint2d(p.x, p.y)) == KtGePolygon::kOutside)
                return;
            ++loops[k].depth;
            if (loops[k].parent < 0 || o.area < loops[static_cast<unsigned>(loops[k].parent)].area)
                loops[k].parent = static_cast<int>(j);
        };
        for (unsigned j : cells[static_cast<size_t>(cellY(p.y)) * side + cellX(p.x)])
            test(j);
        for (unsigned j : wide)
            test(j);
    }

    // Outer loops counter-clockwise in input order, each followed by its
    // holes clockwise.
    std::vector<std::vector<unsigned>> holes(loops.size());
    for (unsigned k = 0; k < loops.size(); ++k)
        if (loops[k].depth % 2 == 1 && loops[k].parent >= 0)
            holes[static_cast<unsigned>(loops[k].parent)].push_back(k);
    for (unsigned k = 0; k < loops.size(); ++k) {
        if (loops[k].depth % 2 == 1)
            continue;
        auto* outer = new KtGePolygon(*loops[k].polygon);
        if (outer->Area2D() < 0.0)
            outer->Reverse();
        for (unsigned h : holes[k]) {
            KtGePolygon hole(*loops[h].polygon);
            if (hole.Area2D() > 0.0)
                hole.Reverse();
            outer->AddHole(hole);
        }
        outer->SetBulgeNormal(poly.BulgeNormal());
        out.AddTail(outer);
    }
    return true;
}
} // namespace

int KtGePolygon::MakeVisibleList(KtGePolygonList& polygons, KtGeLineSeg3dArray& segments, int toPlane)
{
    const AcGeMatrix3d toXY = Normal().rotateTo(AcGeVector3d::kZAxis);
    if (toPlane)
        *this *= toXY;

    CUIntArray counts;
    GetLoopCounts(counts);
    unsigned longest = 0;
    for (unsigned c : counts)
        longest = std::max(longest, c);
    // Sized when the first loop needs it.
    PolyNodeArray graph;
    bool graphSized = false;
    segments.RemoveAll();
    KtGeLineSeg3dArray loopSegments;
    KtGePolygonList accumulated, pieces;
    const int listedBefore = polygons.GetCount();

    unsigned first = 0;
    if (nestDisjointLoops(*this, counts, accumulated))
        counts.RemoveAll();
    for (unsigned count : counts) {
        const unsigned begin = first;
        first += count;
        // A loop without points bounds nothing (and has no last point to
        // close it with).
        if (count == 0 || first > NumberPoints())
            continue;
        // A loop the graph would leave alone is taken as it stands.
        CUIntArray single;
        single.Add(count);
        const bool asItStands = loopsStayAsTheyAre(m_points.data() + begin, count, single);
        if (!asItStands) {
            if (!graphSized) {
                graph.SetArraySize(longest);
                graphSized = true;
            }
            unsigned c = graph.AddNode(m_points[first - 1]);
            for (unsigned i = begin; i < first; ++i) {
                const unsigned e = graph.AddNode(m_points[i]);
                graph.AddEdge(e, c);
                c = e;
            }
        }
        if (!asItStands && MVLFixLoop(graph, pieces, loopSegments)) {
            for (KtGePolygon* p : pieces)
                p->SetBulgeNormal(m_bulgeNormal);
            if (!pieces.IsEmpty())
                OrderAndCombinePolygons(pieces);
            segments.Append(loopSegments);
            loopSegments.RemoveAll();
        } else {
            auto* simple = new KtGePolygon(m_points.data() + begin, count);
            simple->SetBulgeNormal(m_bulgeNormal);
            pieces.AddTail(simple);
        }
        // Even-odd: what this loop covers toggles what the loops before it
        // covered.
        if (accumulated.IsEmpty()) {
            moveAll(pieces, accumulated);
        } else if (!pieces.IsEmpty()) {
            KtGePolyBoolean boolean;
            KtGePolygonList x;
            boolean.ProcessDifference(pieces, accumulated, x);
            boolean.ProcessDifference(accumulated, pieces, x);
            if (!x.IsEmpty()) {
                pieces.Purge();
                accumulated.Purge();
                moveAll(x, accumulated);
            } else {
                moveAll(pieces, accumulated);
            }
        }
        graph.Purge();
    }
    moveAll(accumulated, polygons);

    if (toPlane) {
        const AcGeMatrix3d back = toXY.inverse();
        *this *= back;
        int k = 0;
        for (KtGePolygon* p : polygons)
            if (k++ >= listedBefore)
                *p *= back;
        for (AcGeLineSeg3d& s : segments)
            s.transformBy(back);
    }
    return 1;
}
