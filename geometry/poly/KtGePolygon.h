#pragma once
// The planar region of the geometry library: one outer loop and any number
// of holes in one flat, owned point array, with optional per-point vertex
// data (bulges, widths, loop headers), a cached extent and the normal that
// gives the bulges their sign. Outer loops run counter-clockwise and holes
// clockwise seen from +Z once OrderDirection has run.
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

#include "base/hv/HvArray.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfArray.h"

// The counts of a polygon's loops.
class CUIntArray : public PfArray<unsigned> {};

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
    // Cuts every bulge arc into straight segments (arc records are not kept).
    void ConvertBulgesToSegments(unsigned maxSegments);
    // Drops each point that repeats the one before it within the point
    // tolerance, and loops left too short to bound anything.
    void CleanDuplicatePoints();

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
    KtGePolygon* GetHead() const { return m_items.front(); }
    KtGePolygon* GetTail() const { return m_items.back(); }
    KtGePolygon* RemoveHead()
    {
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
class KtGeLineSeg3dArray : public PfArray<AcGeLineSeg3d> {};
class KtGeLineSeg2dArray : public PfArray<AcGeLineSeg2d> {};
