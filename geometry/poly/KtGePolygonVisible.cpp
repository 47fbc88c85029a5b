// The steps of the visible outline for one loop in its node graph: doubled
// edges cancel (and show as lines), the edges round each node are put in
// angular order, and walks that always take the sharpest left turn close
// simple loops.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/poly/KtGePolyNodeArray.h"

namespace {
// One level of the walk: where its loops start and the junctions met on
// them that still have unused edges.
struct Level {
    unsigned start = 0;
    std::vector<unsigned> pending;
};

void moveAll(KtGePolygonList& from, KtGePolygonList& to)
{
    for (KtGePolygon* p : from)
        to.AddTail(p);
    from.RemoveAll();
}
} // namespace

int KtGePolygon::MVLProcessDupEdges(PolyNodeArray& graph, KtGeLineSeg3dArray& segments)
{
    auto other = [&](unsigned e, unsigned from) {
        const PolyEdge& d = graph.Edge(e);
        return static_cast<unsigned>(d.first) == from ? static_cast<unsigned>(d.second)
                                                      : static_cast<unsigned>(d.first);
    };
    for (unsigned n = 0; n < graph.Count(); ++n) {
        CUIntArray& list = graph.Node(n).edges;
        if (list.GetSize() < 2)
            continue;
        for (unsigned e : list)
            graph.CalcEdgeParam(n, &graph.Edge(e));
        // Counter-clockwise from +x: rising edges (horizontal ones count as
        // rising) before falling ones, each group by falling inverse slope.
        // Stable, as the bubble passes of a short list would be.
        std::stable_sort(list.begin(), list.end(), [&](unsigned later, unsigned earlier) {
            const PolyEdge& L = graph.Edge(later);
            const PolyEdge& E = graph.Edge(earlier);
            if (E.rise >= 0.0 && L.rise < 0.0)
                return false;
            if (E.rise < 0.0 && L.rise >= 0.0)
                return true;
            return L.invSlope > E.invSlope;
        });
        // Runs of edges to the same node: an even run cancels (and shows as
        // one line), an odd run keeps its first edge.
        std::vector<unsigned> removed;
        int runStart = 0;
        const int size = list.GetSize();
        for (int k = 1; k <= size; ++k) {
            if (k < size && other(list[k], n) == other(list[runStart], n))
                continue;
            const int m = k - runStart;
            if (m > 1) {
                const int from = m % 2 == 1 ? runStart + 1 : runStart;
                for (int j = from; j < k; ++j)
                    removed.push_back(list[j]);
                if (m % 2 == 0) {
                    const PolyEdge& d = graph.Edge(list[runStart]);
                    segments.Add(AcGeLineSeg3d(graph.Node(static_cast<unsigned>(d.first)).point,
                        graph.Node(static_cast<unsigned>(d.second)).point));
                }
            }
            runStart = k;
        }
        for (unsigned e : removed) {
            graph.RemoveEdgeAtNode(other(e, n), e);
            graph.RemoveEdgeAtNode(n, e);
        }
    }
    int lowest = -1;
    for (unsigned n = 0; n < graph.Count(); ++n) {
        const PolyNode& node = graph.Node(n);
        if (node.edges.IsEmpty())
            continue;
        if (lowest < 0 || node.point.y < graph.Node(static_cast<unsigned>(lowest)).point.y)
            lowest = static_cast<int>(n);
    }
    return lowest;
}

int KtGePolygon::MVLIsLoopSelfIntersected(PolyNodeArray& graph)
{
    for (unsigned n = 0; n < graph.Count(); ++n)
        if (graph.Node(n).edges.GetSize() > 2)
            return 1;
    return 0;
}

int KtGePolygon::MVLLocalMinYNode(PolyNodeArray& graph, unsigned& node)
{
    int lowest = -1;
    for (unsigned n = 0; n < graph.Count(); ++n) {
        const PolyNode& p = graph.Node(n);
        if (p.mark != 0 || p.edges.IsEmpty())
            continue;
        if (lowest < 0 || p.point.y < graph.Node(static_cast<unsigned>(lowest)).point.y)
            lowest = static_cast<int>(n);
    }
    if (lowest < 0)
        return 0;
    node = static_cast<unsigned>(lowest);
    return 1;
}

int KtGePolygon::MVLFixLoop(PolyNodeArray& graph, KtGePolygonList& out, KtGeLineSeg3dArray& segments)
{
    // A loop whose crossings cannot all be found (the search gave up) is
    // kept as it stands rather than traced through a half-split graph.
    if (!graph.IntersectEdges())
        return 0;
    const int s = MVLProcessDupEdges(graph, segments);
    if (s < 0)
        return 1;
    if (!MVLIsLoopSelfIntersected(graph) && segments.IsEmpty())
        return 0;

    auto other = [&](unsigned e, unsigned from) {
        const PolyEdge& d = graph.Edge(e);
        return static_cast<unsigned>(d.first) == from ? static_cast<unsigned>(d.second)
                                                      : static_cast<unsigned>(d.first);
    };
    std::vector<KtGePoint3d> buffer;
    buffer.reserve(graph.EdgeCount() + 1);
    std::vector<Level> levels;

    // Each walk keeps the region it traces on its left: at a junction it
    // takes the first edge clockwise from the way back, the sharpest left
    // turn. It ends when it reaches the start of the top level again.
    auto walk = [&](unsigned start, unsigned edge) {
        buffer.clear();
        buffer.push_back(graph.Node(start).point);
        graph.Node(start).mark = 1;
        graph.Edge(edge).useCount += 1;
        unsigned at = other(edge, start), by = edge;
        for (;;) {
            graph.Node(at).mark = 1;
            if (at == levels.back().start) {
                auto* loop = new KtGePolygon(buffer.data(), static_cast<unsigned>(buffer.size()));
                out.AddTail(loop);
                return;
            }
            const CUIntArray& list = graph.Node(at).edges;
            unsigned next = by;
            if (list.GetSize() == 2) {
                next = list[0] == by ? list[1] : list[0];
                graph.Edge(next).useCount += 1;
                buffer.push_back(graph.Node(at).point);
            } else if (list.GetSize() > 2) {
                int k = 0;
                while (k < list.GetSize() && list[k] != by)
                    ++k;
                next = list[k == 0 || k == list.GetSize() ? list.GetSize() - 1 : k - 1];
                graph.Edge(next).useCount += 1;
                buffer.push_back(graph.Node(at).point);
                for (unsigned e : list)
                    if (graph.Edge(e).useCount == 0) {
                        levels.back().pending.push_back(at);
                        break;
                    }
            }
            // With fewer than two edges the walk turns back along the edge it came by.
            at = other(next, at);
            by = next;
        }
    };
    // An unused edge at c whose predecessor round c is used: the next loop
    // from c.
    auto restartEdge = [&](unsigned c, unsigned& edge) {
        const CUIntArray& list = graph.Node(c).edges;
        const int size = list.GetSize();
        for (int k = 0; k < size; ++k) {
            const unsigned before = list[k == 0 ? size - 1 : k - 1];
            if (graph.Edge(list[k]).useCount == 0 && graph.Edge(before).useCount != 0) {
                edge = list[k];
                return true;
            }
        }
        return false;
    };

    unsigned start = static_cast<unsigned>(s);
    for (;;) {
        levels.push_back({start, {}});
        if (graph.Node(start).edges.IsEmpty())
            break;
        walk(start, graph.Node(start).edges[0]);
        for (;;) {
            unsigned c = levels.back().start;
            if (!levels.back().pending.empty()) {
                auto& pending = levels.back().pending;
                std::reverse(pending.begin(), pending.end());
                c = pending.back();
                pending.pop_back();
                levels.push_back({c, {}});
            }
            unsigned edge = 0;
            bool walked = false;
            while (!levels.empty()) {
                if (restartEdge(c, edge)) {
                    walk(c, edge);
                    walked = true;
                    break;
                }
                levels.pop_back();
                if (levels.empty())
                    break;
                Level& top = levels.back();
                if (top.pending.empty()) {
                    c = top.start;
                } else {
                    c = top.pending.back();
                    top.pending.pop_back();
                    levels.push_back({c, {}});
                }
            }
            if (!walked)
                break;
        }
        if (!MVLLocalMinYNode(graph, start))
            return 1;
    }
    return 1;
}

void KtGePolygon::MVLRemoveUnfilled(KtGePolygonList& list)
{
    KtGePolygonList kept;
    while (!list.IsEmpty()) {
        KtGePolygon* p = list.RemoveHead();
        const unsigned n = p->NumberPoints();
        const KtGePoint3d* pts = p->Points();
        bool remove = false;
        for (unsigned i = 0; i < n; ++i) {
            const KtGePoint3d& prev = pts[i == 0 ? n - 1 : i - 1];
            const KtGePoint3d& cur = pts[i];
            const KtGePoint3d& next = pts[(i + 1) % n];
            const double cross = (cur.x - prev.x) * (next.y - prev.y) - (cur.y - prev.y) * (next.x - prev.x);
            if (!(cross > 0.0))
                continue;
            // A point just inside the polygon at its first convex corner: the
            // corner's triangle, moved off any point of the polygon that pokes
            // into it.
            const KtGePolygon triangle(prev, cur, next);
            double bestD = HUGE_VAL;
            AcGePoint3d test((prev.x + cur.x + next.x) / 3.0, (prev.y + cur.y + next.y) / 3.0, cur.z);
            for (unsigned k = 0; k < n; ++k) {
                if (triangle.IsPointInOutEdge(pts[k]) != kInside)
                    continue;
                const double d = (pts[k].x - cur.x) * (pts[k].x - cur.x) + (pts[k].y - cur.y) * (pts[k].y - cur.y);
                if (d < bestD) {
                    bestD = d;
                    test = AcGePoint3d((pts[k].x + cur.x) / 2.0, (pts[k].y + cur.y) / 2.0, cur.z);
                }
            }
            remove = IsPointInOutEdge(test) == kOutside;
            break;
        }
        // Without a corner turning counter-clockwise no point inside can be
        // found: the polygon stays.
        if (remove)
            delete p;
        else
            kept.AddTail(p);
    }
    moveAll(kept, list);
}
