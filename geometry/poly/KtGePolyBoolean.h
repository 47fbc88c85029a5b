#pragma once
// Union, intersection and difference of two polygons that may have holes and
// bulge arcs, with the arcs rebuilt on the result. Each operand is cleaned,
// its arcs cut into segments (and recorded), its outline made simple; the
// clip engine does the edge work; runs of result points on a recorded arc
// become one bulge again.
#include <cstdint>

#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGeVertex.h"

class KtGePolyClipUID;

class KtGePolyBoolean {
public:
    // The difference removes the first operand from the second.
    enum EClipType : int { kUnion = 0, kIntersection = 1, kDifference = 2 };

    KtGePolyBoolean();
    virtual ~KtGePolyBoolean();
    KtGePolyBoolean(const KtGePolyBoolean&) = delete;
    KtGePolyBoolean& operator=(const KtGePolyBoolean&) = delete;

    unsigned SetMaxPolyPoints(unsigned n) { return m_maxPolyPoints = n; }
    unsigned SetMaxPolyLoops(unsigned n) { return m_maxPolyLoops = n; }
    unsigned SetMaxBulgeSegments(unsigned n) { return m_maxBulgeSegments = n; }
    int SetReconstructArcs(int b) { return m_reconstructArcs = b; }
    unsigned MaxPolyPoints() const { return m_maxPolyPoints; }
    unsigned MaxPolyLoops() const { return m_maxPolyLoops; }
    unsigned MaxBulgeSegments() const { return m_maxBulgeSegments; }
    int ReconstructArcs() const { return m_reconstructArcs; }
    KtGePolygon::PolyboolArcInfoArray* ArcInfoArray() { return &m_arcs; }

    // 1 and the result in out, or 0 when the result is empty (out untouched).
    // Several result polygons come back packed into one whose later loops
    // are holes; KtGePolygon::MakePolygonsFromPoly splits them again.
    int Process(EClipType type, const KtGePolygon& first, const KtGePolygon& second, KtGePolygon& out);
    // One clip engine call on the operands as they are; the result polygons
    // are appended to list.
    int ProcessNI(EClipType type, KtGePolygon& first, KtGePolygon& second, KtGePolygonList& list);
    int ProcessUnion(KtGePolygonList& firstList, KtGePolygonList& secondList, KtGePolygonList& result);
    int ProcessIntersection(KtGePolygonList& firstList, KtGePolygonList& secondList, KtGePolygonList& result);
    // Every polygon of first removed from every polygon of second.
    int ProcessDifference(KtGePolygonList& firstList, KtGePolygonList& secondList, KtGePolygonList& result);
    int MakePolygonWithArcs(const KtGePolygon* source, KtGePolygon* out);
    void ResetArcConstructor();

protected:
    int MakePolygonFromList(KtGePolygon& out, KtGePolygonList& list);
    int MakePolygonList(KtGePolygonList& list, KtGePoint3d* points, int* loopCounts, void* unused, int n);
    int InitArcNodeSequence(KtGePoint3d* p);
    int IsPointOnArcList(KtGePoint3d* p, int& continues);
    int IsPointOnArc(const KtGePoint3d& p, double d, KtGePolygon::PolyboolArcInfo* rec) const;
    KtGePolygon::PolyboolArcInfo* ReconstructArc(double& bulge, KtGePoint3d& start, KtGePoint3d& end);
    KtGePolygon::PolyboolArcInfo* BuildArcEdge(int unused, KtGeVertex& v);
    static int SimilarArcs(const KtGePolygon::PolyboolArcInfo* a, const KtGePolygon::PolyboolArcInfo* b);
    static int IsArcSegClockwise2d(const AcGePoint2d& centre, const AcGePoint2d& p1, const AcGePoint2d& p2);

private:
    KtGeVertexArray m_outVertices;
    KtGePoint3dArray m_outPoints;
    int m_loopStart = 0;
    KtGePolygon::PolyboolArcInfoArray m_arcs;
    KtGePolygon::PolyboolArcInfoList m_candidates;
    KtGePolygon::PolyboolArcInfo* m_firstArc = nullptr;
    std::vector<KtGePoint3d*> m_chain;
    // Where the arc BuildArcEdge emitted last ends: on its circle, where the
    // chain's last point may lie on a chord of the cut, up to a sagitta
    // inside. The element after the arc starts here, so that the arc's
    // bulge spans the chord it was computed for.
    KtGePoint3d m_arcEnd;
    unsigned m_maxPolyPoints = 0;
    unsigned m_maxPolyLoops = 0;
    unsigned m_maxBulgeSegments = 0;
    int m_reconstructArcs = 0;
    // Set when a clip of the last ProcessUnion, ProcessIntersection or
    // ProcessDifference gave up (KtGePolyClipUID::GaveUp): its later clips
    // are skipped, and Process fails.
    bool m_gaveUp = false;
    int Clip(KtGePolyClipUID& engine, int type, KtGePolygon& a, KtGePolygon& b, KtGePolygonList& out);
};
