#pragma once
// The planar graph of polygon boundaries: nodes (points) and edges (pairs of
// node indices). It is filled point by point and edge by edge, then made
// planar by IntersectEdges: points within the point tolerance merge, and every
// crossing or overlap of two edges is split at a node, so that afterwards
// edges meet only at nodes and a stretch where two boundaries run along each
// other is two coincident edges between the same two nodes. The visible
// outline and the region around a picked point walk the result.
//
// All comparisons are in x and y; z is carried. An index outside the arrays
// throws std::invalid_argument.
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGePoint.h"
#include "platform/PfArray.h"

struct KtGePolygon::PolyNode {
    KtGePoint3d point;
    // Indices into the edge array.
    CUIntArray edges;
    // While duplicates merge: the index before sorting, then the index of
    // the node it merged into. During loop walks: visited (0 or 1).
    int32_t mark = 0;
};

struct KtGePolygon::PolyEdge {
    int32_t first = 0;
    int32_t second = 0;
    // Traversals of a loop walk; 1 kept and 0 hanging after
    // RemoveHangingEdges; 0 means disabled to the region search.
    int32_t useCount = 0;
    // Seen from the node given to CalcEdgeParam: the y difference to the
    // other end, and x difference over y difference (+/-HUGE_VAL when flat).
    double rise = 0.0;
    double invSlope = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double minX = 0.0;
    double minY = 0.0;
};

class KtGePolygon::PolyEdgeArray : public PfArray<KtGePolygon::PolyEdge> {};

// The array's size is the node capacity; Count() nodes are in use.
class KtGePolygon::PolyNodeArray : public PfArray<KtGePolygon::PolyNode> {
public:
    PolyNodeArray();
    ~PolyNodeArray() override;
    PolyNodeArray(const PolyNodeArray&) = delete;
    PolyNodeArray& operator=(const PolyNodeArray&) = delete;

    unsigned Count() const { return m_nodeCount; }
    unsigned EdgeCount() const { return m_edgeCount; }
    unsigned SortedCount() const { return m_sortedCount; }
    int GrowthStep() const { return m_growBy; }

    // Checked access to nodes and edges in use.
    PolyNode& Node(unsigned i);
    const PolyNode& Node(unsigned i) const;
    PolyEdge& Edge(unsigned i);
    const PolyEdge& Edge(unsigned i) const;
    const CUIntArray& EdgeOrder() const { return m_edgeOrder; }

    // Growth step n, both arrays sized to 2n.
    void SetArraySize(unsigned n);
    // Removes every node and edge; both arrays back to twice the growth step.
    void Purge();

    // The node at that point: before the graph is sorted always a new one;
    // after it, the node it merges into when there is one.
    unsigned AddNode(const KtGePoint3d& point);
    // Nothing when a == b; else a new edge listed at both nodes.
    void AddEdge(unsigned a, unsigned b);
    // A new edge with its box, listed at neither node; returns its index.
    unsigned NextPolyEdge(unsigned a, unsigned b);
    void AddEdgeToNode(unsigned node, unsigned edge);
    // The first occurrence; nothing when absent.
    void RemoveEdgeAtNode(unsigned node, unsigned edge);
    // Replaces the first occurrence.
    void ChangeEdgeAtNode(unsigned node, unsigned oldEdge, unsigned newEdge);
    void CalcEdgeBound(unsigned edge);
    void CalcEdgeParam(unsigned node, PolyEdge* edge);
    // -1, 0 or 1 by x, then y, each within the point tolerance.
    int ComparePoints(unsigned i, unsigned j) const;
    // p within the closed range of a and b along the dominant axis of a-b.
    static int IsBetween(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b);

    // Nodes lo..hi (inclusive) by position, x then y.
    void QuicksortXY(unsigned lo, unsigned hi);
    // order[lo..hi] (inclusive) by the first node of the edge each names.
    void QuicksortEdges(CUIntArray& order, unsigned lo, unsigned hi);
    void SortEdges();
    void RemoveDuplicatePoints();
    void RemoveHangingEdges();
    // 1 when every crossing is split, 0 when abort stopped it part way.
    int IntersectEdges(const AbortCheck& abort = {});

    // The closed region around point with its islands: 1 and the region in
    // result, 0 when none encloses the point, 2 when abort stopped it (result
    // untouched in both). Consumes the graph.
    int MakePolygonFromPoint(KtGePoint3d& point, KtGePolygon& result, const AbortCheck& abort = {});

private:
    struct PointIndex;
    struct EdgeGrid;

    void Grow();
    unsigned AppendEdge(unsigned a, unsigned b);
    // Whether node h lies strictly within edge e: nearer to each end than
    // the ends are to each other. A crossing accepted a little past an end
    // (the segment test's slack grows with the length) may merge into a node
    // beyond it; cutting there would give a piece longer than the edge,
    // which the overlap rules cut back into the edge it came from, and the
    // sweep would never end.
    bool Splits(unsigned e, unsigned h) const;
    // Cuts e at h into e and a new edge, when h lies within it.
    bool SplitEdge(unsigned e, unsigned h);
    void IntersectPair(unsigned bi, unsigned ai);

    unsigned m_nodeCount = 0;
    int m_growBy = 0;
    unsigned m_edgeCount = 0;
    unsigned m_sortedCount = 0;
    PolyEdgeArray m_edges;
    CUIntArray m_edgeOrder;

    // Finds nodes near a point once the graph is sorted; and, during the
    // sweep, edges near a box.
    std::unique_ptr<PointIndex> m_pointIndex;
    EdgeGrid* m_grid = nullptr;
    // Edge-list places looked at by ChangeEdgeAtNode, which IntersectEdges
    // bounds.
    long long m_listScans = 0;
};
