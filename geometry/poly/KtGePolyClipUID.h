#pragma once
// The edge-level engine under the polygon booleans: union, intersection or
// difference of two straight-edged polygons with holes in XY. Both operands'
// edges go into one table, every edge is split at every contact with the
// other operand, each piece is labelled outside, inside or shared, the pieces
// the operation needs are kept and chained into closed loops. Bulges are
// ignored (callers cut them first); z is carried, all geometry is XY.
#include <cstdint>

#include "geometry/poly/KtGePolygon.h"
#include "platform/PfArray.h"

class KtGePolyClipUID {
public:
    // One edge or piece of an edge.
    struct UID_EDGE {
        int32_t status = 0;     // 0 outside the other operand, 1 inside, 2 on its boundary
        int32_t discard = 0;    // 0 keep, 1 drop, 2 consumed by the loop assembler
        int32_t source = 0;     // 1 second operand, 2 first operand
        int32_t start = 0;      // point table index
        int32_t end = 0;        // point table index
        int32_t direction = -1; // shared piece: 1 same way as its twin, 0 opposite, -1 no twin
    };
    class UID_EDGE_ARRAY : public PfArray<UID_EDGE> {};

    static constexpr int kUnion = 0;
    static constexpr int kIntersection = 1;
    static constexpr int kDifference = 2;
    // The work stops (result 0) when the first operand falls into this many pieces.
    static constexpr int kMaxPieces = 100000;

    KtGePolyClipUID() = default;
    virtual ~KtGePolyClipUID() = default;

    // Non-zero: the second operand's own points are never merged with each
    // other.
    int MergeSwitch() const { return m_noMergeSecond; }
    void SetMergeSwitch(int v) { m_noMergeSecond = v; }

    // type 0 union, 1 intersection, 2 difference (second minus first).
    // Appends the result polygons to out; 0 when the operands do not
    // interact, an operand is degenerate, too little is kept, or anything
    // failed inside. Loops of both operands may be reversed in place.
    int Clip(int type, KtGePolygon& first, KtGePolygon& second, KtGePolygonList& out);
    // The intersection, and when it is not empty the second minus the first,
    // from one edge table.
    int ClipIntersectAndDiffer(KtGePolygon& first, KtGePolygon& second, KtGePolygonList& intersection,
        KtGePolygonList& difference);
    // Whether the last call failed because its operands kept splitting each
    // other past the piece or pair limits, rather than not interacting: a
    // boolean made of many calls fails as a whole then.
    int GaveUp() const { return m_gaveUp; }

    // The tables of one call.
    struct Work;

protected:
    int OrientLoops(KtGePolygon& polygon);
    int BuildEdgeTable(Work& w, KtGePolygon& first, KtGePolygon& second);
    int SelectUnion(Work& w, KtGePolygonList& out);
    int SelectIntersection(Work& w, KtGePolygonList& out);
    int SelectDifference(Work& w, KtGePolygonList& out);
    int AssembleLoops(Work& w, KtGePolygonList& out);
    static int AddMergedPoint(Work& w, const KtGePoint3d& p);
    // Whether a lies between c and b along the larger axis of b - c.
    static int LiesBetween(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c);
    static int ClassifyEdge(const Work& w, const UID_EDGE& e, const KtGePolygon& polygon);

private:
    int m_noMergeSecond = 0;
    int m_gaveUp = 0;
};
