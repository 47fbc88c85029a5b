// The closed region around a picked point in a node graph of boundary lines:
// the outer boundary that contains the point and the loops inside it.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/poly/KtGePolyLoopLocator.h"
#include "geometry/poly/KtGePolyNodeArray.h"
#include "geometry/poly/KtGePolyTol.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {
// Distances within this many point tolerances of the nearest one may still
// win the nearest-edge choice by their direction; farther ones never can.
constexpr double kTieReach = 64.0;

// An open walk has one edge fewer than nodes. A closed one has as many, its last edge leading back
// to a node already listed.
struct Walk {
    std::vector<unsigned> nodes; // nodes[0] is the start
    std::vector<unsigned> edges; // edges[k] leads from nodes[k] to nodes[k + 1]
};
} // namespace

// The graph is split and pruned first, then loops are walked off it one at a time, each starting
// from the nearest enabled edge. A loop switches off its own edges and those it rules out of the
// region, until no edge is left to start from. The search ends because nothing here turns an
// edge's useCount back on once RemoveHangingEdges has set it.
int KtGePolygon::PolyNodeArray::MakePolygonFromPoint(
    KtGePoint3d& point, KtGePolygon& result, const AbortCheck& abort)
{
    constexpr double tol = KtGePolyTol::kPoint;
    if (!IntersectEdges(abort))
        return 2;
    RemoveHangingEdges();

    // Coincident edges count once.
    for (unsigned n = 0; n < m_nodeCount; ++n) {
        if (abort && abort())
            return 2;
        const CUIntArray& list = Node(n).edges;
        for (int k = 0; k < list.GetSize(); ++k) {
            const PolyEdge& e = Edge(list[k]);
            // Coincident edges are met at both of their nodes, perhaps in a different order.
            // Skipping one that is already off keeps it from switching off the survivor at the
            // second node, which would lose that side altogether.
            if (e.useCount == 0)
                continue;
            for (int k2 = k + 1; k2 < list.GetSize(); ++k2) {
                PolyEdge& f = Edge(list[k2]);
                if ((f.first == e.first && f.second == e.second) || (f.first == e.second && f.second == e.first))
                    f.useCount = 0;
            }
        }
    }

    auto other = [&](unsigned e, unsigned from) {
        const PolyEdge& d = Edge(e);
        return static_cast<unsigned>(d.first) == from ? static_cast<unsigned>(d.second)
                                                      : static_cast<unsigned>(d.first);
    };
    const AcGePoint2d q(point.x, point.y);

    // The distance of every edge that may start a walk, nearest first; an
    // edge once disabled never comes back, so the search moves on through
    // this list instead of measuring every edge again.
    std::vector<std::pair<double, unsigned>> byDistance;
    for (unsigned e = 0; e < m_edgeCount; ++e) {
        const PolyEdge& d = Edge(e);
        if (d.useCount == 0
            || ComparePoints(static_cast<unsigned>(d.first), static_cast<unsigned>(d.second)) == 0)
            continue;
        const KtGePoint3d& a = Node(static_cast<unsigned>(d.first)).point;
        const KtGePoint3d& b = Node(static_cast<unsigned>(d.second)).point;
        const double dist = AcGeLineSeg2d(AcGePoint2d(a.x, a.y), AcGePoint2d(b.x, b.y)).distanceTo(q, AcGeContext::gTol);
        // A NaN distance would break the ordering std::sort relies on.
        if (std::isfinite(dist))
            byDistance.emplace_back(dist, e);
    }
    std::sort(byDistance.begin(), byDistance.end());
    size_t cursor = 0;

    // On edge e the point at distance 1 from its node v towards its other end.
    auto unitFrom = [&](unsigned e, unsigned v) {
        const KtGePoint3d& a = Node(v).point;
        const KtGePoint3d& b = Node(other(e, v)).point;
        AcGeVector2d dir(b.x - a.x, b.y - a.y);
        const double len = dir.length();
        if (len > 0.0)
            dir /= len;
        return AcGePoint2d(a.x + dir.x, a.y + dir.y);
    };
    auto sharedNode = [&](unsigned e, unsigned f, unsigned& v) {
        const PolyEdge& a = Edge(e);
        const PolyEdge& b = Edge(f);
        if (a.first == b.first || a.first == b.second) {
            v = static_cast<unsigned>(a.first);
            return true;
        }
        if (a.second == b.first || a.second == b.second) {
            v = static_cast<unsigned>(a.second);
            return true;
        }
        return false;
    };
    // The nearest enabled edge; among those equally near that share a node,
    // the one pointing more towards the point; else the first.
    auto nearest = [&](unsigned& best) {
        while (cursor < byDistance.size() && Edge(byDistance[cursor].second).useCount == 0)
            ++cursor;
        if (cursor == byDistance.size())
            return false;
        const double reach = byDistance[cursor].first + kTieReach * tol;
        std::vector<std::pair<unsigned, double>> near;
        for (size_t k = cursor; k < byDistance.size() && byDistance[k].first <= reach; ++k)
            if (Edge(byDistance[k].second).useCount != 0)
                near.emplace_back(byDistance[k].second, byDistance[k].first);
        // Back to index order, so that among equal distances the lowest edge index is met first
        // and rounding does not decide.
        std::sort(near.begin(), near.end());
        double bestD = 1e99;
        bool any = false;
        // When the nearest spot is a corner, its edges are equally far and direction decides. Take
        // edges from (0,0) to (0,10) and (10,0) and the point (-1,-3): both are 3.16 away, but the
        // unit points (0,1) and (1,0) are 4.12 and 3.61 from it, so the edge to (10,0) wins.
        for (const auto& [e, d] : near) {
            unsigned v = 0;
            if (!any || d < bestD - tol) {
                best = e;
                bestD = d;
                any = true;
            } else if (d <= bestD + tol && sharedNode(e, best, v)
                && unitFrom(e, v).distanceTo(q) < unitFrom(best, v).distanceTo(q)) {
                best = e;
                bestD = d;
            }
        }
        return any;
    };

    constexpr double kTurn = KtGePolyTol::kWalkTurn;
    auto direction = [&](unsigned from, unsigned to) {
        const KtGePoint3d& a = Node(from).point;
        const KtGePoint3d& b = Node(to).point;
        double t = KtGeAngle::Angle(b.y - a.y, b.x - a.x);
        if (t < 0.0)
            t += kTurn;
        // Adding a full turn to a tiny negative angle can round to exactly kTurn, which has to
        // count as direction 0.
        if (t >= kTurn)
            t -= kTurn;
        return t;
    };
    // The way on from u, reached from v along edge last; false when none.
    auto wayOn = [&](unsigned u, unsigned v, unsigned last, unsigned& next) {
        const CUIntArray& list = Node(u).edges;
        // At a node with a single edge the walk turns round. Past the first step this meets the
        // node before it and closes a loop of two edges, which is dropped below with its edges
        // switched off.
        if (list.GetSize() < 2) {
            next = last;
            return true;
        }
        if (list.GetSize() == 2) {
            for (unsigned e : list)
                if (other(e, u) != v) {
                    next = e;
                    return Edge(e).useCount != 0;
                }
            return false;
        }
        // The widest counter-clockwise turn from the way back is the sharpest left, which follows
        // the face on the walk's left. Arriving eastwards, back is pi: north measures 270 degrees,
        // east 180 and south 90, so north is taken. A way in the same direction as back measures a
        // full turn, not zero.
        const double back = direction(u, v);
        double bestTurn = -1.0;
        bool found = false;
        for (unsigned e : list) {
            if (Edge(e).useCount == 0 || other(e, u) == v)
                continue;
            double turn = direction(u, other(e, u)) - back + kTurn;
            if (turn > kTurn)
                turn -= kTurn;
            if (turn > bestTurn) {
                bestTurn = turn;
                next = e;
                found = true;
            }
        }
        return found;
    };
    auto hasWayOn = [&](unsigned u, unsigned v) {
        for (unsigned e : Node(u).edges)
            if (Edge(e).useCount != 0 && other(e, u) != v)
                return true;
        return false;
    };

    std::vector<int> loopSizes;
    std::vector<int> loopNodes;
    std::vector<char> candidate(m_nodeCount, 1);
    // Position of each node in the current walk, -1 when off it. It is put back to -1 after every
    // walk, or the next one would close on a stale node.
    std::vector<int> onPath(m_nodeCount, -1);
    std::vector<char> live(m_nodeCount, 0);
    std::vector<KtGePoint3d> buffer;
    bool found = false;

    unsigned best = 0;
    while (nearest(best)) {
        const PolyEdge& be = Edge(best);
        const KtGePoint3d& A = Node(static_cast<unsigned>(be.first)).point;
        const KtGePoint3d& B = Node(static_cast<unsigned>(be.second)).point;
        // Twice the signed area of the triangle A, B, point, positive when the point is right of A
        // to B. With A (0,0), B (1,0) and the point (0,1) it is -1: the point is on the left, so
        // the walk starts at B as if coming from A.
        const double side = (B.x - A.x) * (A.y + B.y) + (A.x - point.x) * (A.y + point.y)
            + (point.x - B.x) * (B.y + point.y);
        // Start so that the point lies on the walk's left.
        unsigned u = side > 0.0 ? static_cast<unsigned>(be.first) : static_cast<unsigned>(be.second);
        const unsigned v0 = other(best, u);

        Walk w;
        w.nodes.push_back(u);
        onPath[u] = 0;
        size_t cycleFrom = 0;
        bool closed = false;
        for (;;) {
            const unsigned cur = w.nodes.back();
            const unsigned prev = w.nodes.size() > 1 ? w.nodes[w.nodes.size() - 2] : v0;
            const unsigned last = w.edges.empty() ? best : w.edges.back();
            unsigned next = 0;
            if (wayOn(cur, prev, last, next)) {
                const unsigned to = other(next, cur);
                w.edges.push_back(next);
                if (to == w.nodes.front()) {
                    closed = true;
                    break;
                }
                // The walk ran into its own middle: what came before that node is a lead-in, and
                // the loop starts at cycleFrom.
                if (onPath[to] >= 0) {
                    cycleFrom = static_cast<size_t>(onPath[to]);
                    closed = true;
                    break;
                }
                onPath[to] = static_cast<int>(w.nodes.size());
                w.nodes.push_back(to);
                continue;
            }
            // Dead end: back up, disabling what led here, to a node that
            // still has another way.
            bool resumed = false;
            while (!w.edges.empty()) {
                Edge(w.edges.back()).useCount = 0;
                w.edges.pop_back();
                onPath[w.nodes.back()] = -1;
                w.nodes.pop_back();
                const unsigned at = w.nodes.back();
                const unsigned before = w.nodes.size() > 1 ? w.nodes[w.nodes.size() - 2] : v0;
                if (hasWayOn(at, before)) {
                    resumed = true;
                    break;
                }
            }
            if (!resumed)
                break;
        }
        for (unsigned n : w.nodes)
            onPath[n] = -1;
        // The lead-in goes off along with the loop. A closed walk has at least one edge, enabled
        // until now, so the outer loop makes progress even when best itself was not walked.
        for (unsigned e : w.edges)
            Edge(e).useCount = 0;
        if (!closed) {
            Edge(best).useCount = 0;
            continue;
        }
        // The closed part: from the node met again round to it.
        const size_t loopEdges = w.edges.size() - cycleFrom;
        // Two edges only run out and back between two nodes and enclose nothing.
        if (loopEdges <= 2)
            continue;
        buffer.clear();
        const size_t firstLoopNode = loopNodes.size();
        for (size_t k = cycleFrom; k < w.nodes.size(); ++k) {
            loopNodes.push_back(static_cast<int>(w.nodes[k]));
            buffer.push_back(Node(w.nodes[k]).point);
        }
        // loopNodes holds the loops end to end and loopSizes cuts it: sizes 4 and 3 mean entries 0
        // to 3, then 4 to 6.
        loopSizes.push_back(static_cast<int>(loopNodes.size() - firstLoopNode));
        const KtGePolygon loop(buffer.data(), static_cast<unsigned>(buffer.size()));
        const KtGePolyLoopLocator locator(loop);
        // Only nodes of edges still enabled can still disable anything.
        std::fill(live.begin(), live.end(), 0);
        for (unsigned e = 0; e < m_edgeCount; ++e) {
            const PolyEdge& d = Edge(e);
            if (d.useCount != 0)
                live[static_cast<unsigned>(d.first)] = live[static_cast<unsigned>(d.second)] = 1;
        }
        const bool around = loop.IsPointInOutEdge(AcGePoint2d(point.x, point.y)) != kOutside;
        found = found || around;
        // A loop around the point rules out the nodes outside it. A loop that does not contain the
        // point is an island and rules out the nodes inside or on it.
        for (unsigned n = 0; n < m_nodeCount; ++n)
            if (candidate[n] && live[n] && (locator.Locate(Node(n).point) == kOutside) == around)
                candidate[n] = 0;
        // The loop's own nodes lie on it and may just have been cleared, yet a neighbouring loop
        // may pass through the same corner.
        for (size_t k = cycleFrom; k < w.nodes.size(); ++k)
            candidate[w.nodes[k]] = 1;
        for (unsigned e = 0; e < m_edgeCount; ++e) {
            PolyEdge& d = Edge(e);
            if (!candidate[static_cast<unsigned>(d.first)] || !candidate[static_cast<unsigned>(d.second)])
                d.useCount = 0;
        }
    }
    if (!found)
        return 0;

    std::vector<KtGePoint3d> points(m_nodeCount);
    for (unsigned n = 0; n < m_nodeCount; ++n)
        points[n] = Node(n).point;
    KtGePolygonList list;
    const int made = MakePolygonsFromLoops(
        static_cast<int>(loopSizes.size()), loopSizes.data(), loopNodes.data(), points.data(), list);
    if (made <= 0 || list.IsEmpty()) {
        list.Purge();
        return 0;
    }
    // The first polygon is copied out before the list is purged; any further ones are dropped.
    result = *list.GetHead();
    list.Purge();
    return 1;
}
