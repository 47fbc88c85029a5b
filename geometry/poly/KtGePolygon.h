#pragma once
// The planar region of the geometry library: one outer loop and any number
// of holes in one flat, owned point array, with optional per-point vertex
// data (bulges, widths, loop headers), a cached extent and the normal that
// gives the bulges their sign. Outer loops run counter-clockwise and holes
// clockwise seen from +Z once OrderDirection has run.
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "base/hv/HvArray.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfArray.h"

// The counts of a polygon's loops.
class CUIntArray : public PfArray<unsigned> {};
class KtGePolygonList;
class KtGeLineSeg3dArray;

class KtGeLineSeg3dArray : public PfArray<AcGeLineSeg3d> {};
class KtGeLineSeg2dArray : public PfArray<AcGeLineSeg2d> {};
class AcGePlane;
class KtGePolygonList;

class KtGePolygon {
public:
    // 0 outside, 1 inside, 2 on an edge.
    using ContainStatus = int;
    static constexpr int kOutside = 0;
    static constexpr int kInside = 1;
    static constexpr int kOnEdge = 2;
    // A bulge, a Newell sum or a centroid weight below this is zero.
    static constexpr double kSmall = 1e-6;
    static constexpr double kNewellTol = 1e-8;

    // ---- Node graph, visible outlines and the region around a point
    // (KtGePolyNodeArray.h defines the graph).
    // Asked between steps of a long computation that a user started; true
    // stops it with the aborted result. An empty one never stops anything.
    using AbortCheck = std::function<bool()>;
    struct PolyNode;
    struct PolyEdge;
    class PolyEdgeArray;
    class PolyNodeArray;
    // Appends the simple polygons that the loops make by the even-odd rule to
    // polygons and replaces segments with the boundary stretches drawn an even
    // number of times. toPlane: work in the polygon's own plane. Returns 1.
    int MakeVisibleList(KtGePolygonList& polygons, KtGeLineSeg3dArray& segments, int toPlane);

protected:
    int MVLFixLoop(PolyNodeArray& graph, KtGePolygonList& out, KtGeLineSeg3dArray& segments);
    int MVLProcessDupEdges(PolyNodeArray& graph, KtGeLineSeg3dArray& segments);
    int MVLIsLoopSelfIntersected(PolyNodeArray& graph);
    int MVLLocalMinYNode(PolyNodeArray& graph, unsigned& node);
    void MVLRemoveUnfilled(KtGePolygonList& list);

public:
    // ---- End of the node graph block.

    KtGePolygon() = default;
    explicit KtGePolygon(const KtGePoly& poly);
    KtGePolygon(const KtGePoint3d* points, unsigned count);
    KtGePolygon(const KtGePoint2dArray& points, unsigned count);
    KtGePolygon(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c);
    KtGePolygon(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const KtGePoint3d& d);
    KtGePolygon(const KtGePolygon&) = default;
    KtGePolygon& operator=(const KtGePolygon&) = default;
    virtual ~KtGePolygon() = default;

    KtGePolygon& operator*=(const KtGeMatrix3d& m) { return *this *= static_cast<const AcGeMatrix3d&>(m); }
    KtGePolygon& operator*=(const AcGeMatrix3d& m);
    KtGePolygon operator*(const KtGeMatrix3d& m) const;
    KtGePolygon operator*(const AcGeMatrix3d& m) const;
    KtGePolygon& operator+=(const AcGeVector3d& v);
    KtGePolygon operator+(const AcGeVector3d& v) const;
    void TransformBulgeNormalBy(const KtGeMatrix3d& m);

    unsigned NumberPoints() const { return static_cast<unsigned>(m_points.size()); }
    int HasVertexData() const { return m_hasVertexData; }
    const KtGePoint3d* Points() const { return m_points.data(); }
    KtGePoint3d* Points() { return m_points.data(); }
    const KtGeVertex* Vertices() const { return m_hasVertexData ? m_vertices.data() : nullptr; }
    KtGeVertex* Vertices() { return m_hasVertexData ? m_vertices.data() : nullptr; }
    const AcGeVector3d& BulgeNormal() const { return m_bulgeNormal; }
    const KtGePoint3d* Point(unsigned i) const { return &m_points[i]; }
    KtGePoint3d* Point(unsigned i) { return &m_points[i]; }
    const KtGeVertex* Vertex(unsigned i) const;
    KtGeVertex* Vertex(unsigned i);

    void SetPoint(unsigned i, const KtGePoint3d& p);
    void SetPoints(unsigned count, const KtGePoint3d* points);
    void SetPointsVertices(unsigned count, const KtGePoint3d* points, const KtGeVertex* vertices);
    void SetVertex(unsigned i, const KtGeVertex& v);
    void SetBulgeAt(unsigned i, double b);
    void SetWidthsAt(unsigned i, double start, double end);
    void SetThickness(double w);
    void SetBulgeNormal(const AcGeVector3d& n) { m_bulgeNormal = n; }
    const KtGeExtent& Extent() const;
    int HasBulges() const;

    int NumberHoles() const;
    unsigned NumberPointsPrimary() const;
    int GetLoopCounts(CUIntArray& counts) const;
    int AddHole(const KtGePolygon& hole);
    int Concat(const KtGePolygon& other);
    void Reverse();
    int OrderDirection();

    double Area() const;
    double Area2D() const;
    double Perimeter() const;
    AcGeVector3d Normal() const;
    int PlaneEquation(double* abcd) const;
    int IsPlanar(double tol) const;
    int IsConvex() const;

    static double CentroidXYSimple(unsigned n, const KtGePoint3d* pts, KtGePoint3d& c);
    static double BulgeCentroidXY(double b, const KtGePoint3d& p1, const KtGePoint3d& p2, KtGePoint3d& c);
    double CentroidXYSimpleBulge(unsigned loop, const CUIntArray& counts, KtGePoint3d& c) const;
    KtGePoint3d CentroidXY() const;
    KtGePoint3d Centroid() const;

    ContainStatus IsPointInOutEdge(const AcGePoint2d& p) const;
    ContainStatus IsPointInOutEdge(const AcGePoint3d& p) const { return IsPointInOutEdge(AcGePoint2d(p.x, p.y)); }
    int IsPointIn(const AcGePoint2d& p) const { return IsPointInOutEdge(p) != kOutside ? 1 : 0; }
    int IsInsidePolygon(const AcGeLineSeg3d& seg) const;
    int IsInsidePolygon(KtGePolygon& other) const;

    static int QuadrantCode(double x, double y, double x0, double y0, double tol);
    static int Make3dTo2dMatrix(const AcGeVector3d& n, AcGeMatrix3d& m);

    // Kept for callers; they change nothing.
    int CentroidNormal(KtGePoint3d&, AcGeVector3d&) const { return 0; }
    int RemoveColinear(double) { return 0; }

    // ---- Segments and bulges.
    using SegIntStatus = int;
    static SegIntStatus SegLineLineInt(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
        double y4, double* x, double* y);
    // Drops each point that repeats the one before it within the point
    // tolerance, and loops left too short to bound anything.
    void CleanDuplicatePoints();

    // ---- Arc records, bulge cutting, line clipping and self-intersection.
    // One bulge arc as it was before it was cut into segments, so that a
    // boolean result can have its arcs rebuilt.
    struct PolyboolArcInfo {
        AcGeCircArc2d arc;     // the whole arc, in the XY plane of the matrix below
        double stepLength = 0; // chord of one cut segment plus the point tolerance
        double onArcTol = 0;   // sagitta of one cut segment plus the point tolerance
    };
    // The records of every arc cut, and the matrix that took the cut polygon
    // into the XY plane (identity for a polygon already facing +Z).
    class PolyboolArcInfoArray : public PfArray<PolyboolArcInfo> {
    public:
        AcGeMatrix3d m_matrix;
    };
    // Records by pointer; the list owns nothing.
    class PolyboolArcInfoList : public std::vector<PolyboolArcInfo*> {};

    // Appends the record of an arc about to be cut in steps of segAngle, when
    // both its step length and on-arc tolerance are non-zero. Returns 0.
    static int MakeArcInfo(KtGeAngle segAngle, AcGeCircArc2d& arc, PolyboolArcInfoArray* records);
    // Cuts every bulge arc into straight segments; records each arc when
    // arcs is given.
    void ConvertBulgesToSegments(unsigned maxSegments, PolyboolArcInfoArray* arcs = nullptr);
    // The polyline's points with every bulge arc cut into segments, in XY.
    static void ConvertBulgesToSegments(unsigned maxSegments, const KtGePoly& poly, KtGePoint3dArray& out,
        PolyboolArcInfoArray* arcs);
    // Cuts a line at the boundary into pieces inside and outside (either
    // output may be null); 1 when any piece was produced.
    int ClipLine(const AcGeLineSeg2d& line, KtGeLineSeg2dArray* inside, KtGeLineSeg2dArray* outside);
    int ClipLine(const AcGeLineSeg3d& line, KtGeLineSeg3dArray* inside, KtGeLineSeg3dArray* outside);
    // 1 when two edges (of any loops) cross, or overlap along one line.
    int IsSelfIntersecting() const;

    // ---- Set operations in 2D and 3D, and the splitting of loops into
    // polygons with their holes. option is the clip engine's point-merge
    // switch.
    int Union2d(KtGePolygon& other, KtGePolygon& result, int option);
    // The part of other outside this polygon.
    int Difference2d(KtGePolygon& other, KtGePolygonList& result, int option);
    // The part of other inside this polygon.
    int Intersection2d(KtGePolygon& other, KtGePolygonList& result, int option);
    int IntAndDif2d(KtGePolygon& other, KtGePolygonList& intersection, KtGePolygonList& difference, int option);
    int Union3d(KtGePolygon& other, KtGePolygon& result, int option);
    int Difference3d(const AcGeVector3d& direction, KtGePolygon& other, KtGePolygonList& result, int option);
    int Intersection3d(const AcGeVector3d& direction, KtGePolygon& other, KtGePolygonList& result, int option);
    int IntAndDif3d(const AcGeVector3d& direction, KtGePolygon& other, KtGePolygonList& intersection,
        KtGePolygonList& difference, int option);
    int IsBrokenByPlane(AcGePlane& plane, KtGePolygonList& pieces);
    int IsOverlapWith(KtGePolygon& other);
    // Nests polygons lying inside others as their holes; returns the number
    // of polygons left in list.
    static int OrderAndCombinePolygons(KtGePolygonList& list);
    static int MakePolygonsFromPoly(const KtGePoly& poly, KtGePolygonList& list);
    static int MakePolygonsFromPoly(const KtGePolygon& polygon, KtGePolygonList& list);
    static int MakePolygonsFromLoops(int loopCount, int* loopSizes, int* nodeIndices, KtGePoint3d* points,
        KtGePolygonList& list);

protected:
    int ClipLineGuarded(const AcGeLineSeg2d& line, KtGeLineSeg2dArray* inside, KtGeLineSeg2dArray* outside);
    int ClipLineGuarded(const AcGeLineSeg3d& line, KtGeLineSeg3dArray* inside, KtGeLineSeg3dArray* outside);
    // ---- End of the arc-record, clipping and set-operation block.

private:
    void MakeVertices();
    // First index of each loop, plus the point count at the end.
    std::vector<unsigned> LoopStarts() const;
    bool HasLoops() const { return m_hasVertexData && m_points.size() > 3; }
    void AppendLoop(const KtGePolygon& other);

    mutable int m_extentValid = 0;
    int m_hasVertexData = 0;
    std::vector<KtGePoint3d> m_points;
    std::vector<KtGeVertex> m_vertices;
    mutable KtGeExtent m_extent;
    AcGeVector3d m_bulgeNormal{0.0, 0.0, 0.0};
};

// Polygons the holder owns: Purge deletes them; the destructor only forgets.
class KtGePolygonList {
public:
    ~KtGePolygonList() = default;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void AddTail(KtGePolygon* p) { m_items.push_back(p); }
    void AddHead(KtGePolygon* p) { m_items.push_front(p); }
    // Null on an empty list.
    KtGePolygon* GetHead() const { return m_items.empty() ? nullptr : m_items.front(); }
    KtGePolygon* GetTail() const { return m_items.empty() ? nullptr : m_items.back(); }
    KtGePolygon* RemoveHead()
    {
        if (m_items.empty())
            return nullptr;
        KtGePolygon* p = m_items.front();
        m_items.pop_front();
        return p;
    }
    void RemoveAll() { m_items.clear(); }
    void Purge()
    {
        for (KtGePolygon* p : m_items)
            delete p;
        m_items.clear();
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::deque<KtGePolygon*> m_items;
};

class KtGePolygonArray : public PfArray<KtGePolygon*> {};
