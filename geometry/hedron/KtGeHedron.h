#pragma once
// The polyhedron of the geometry library: a boundary representation of
// vertices, edges, co-edges (the use of an edge by a face) and faces.
//
// A hedron owns its vertices, edges and faces; a face owns its co-edges and
// its material. The co-edge list of an edge and the face list of a vertex
// only refer to objects owned elsewhere. An edge between vertices a and b is
// made once; a face that runs from b to a uses it through a reversed co-edge.
#include <cstdint>

#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeMaterial.h"
#include "geometry/hedron/KtGePtrList.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoint.h"

class AcGeMatrix3d;
class HvLoad;
class HvSave;
class KtGeCoedge3d;
class KtGeEdge3d;
class KtGeFace3d;
class KtGePoint3dArray;
class KtGeStretchRequest;
class KtGeVertex3d;

using KtGeVertex3dPtrList = KtGePtrList<KtGeVertex3d>;
using KtGeEdge3dPtrList = KtGePtrList<KtGeEdge3d>;
using KtGeFace3dPtrList = KtGePtrList<KtGeFace3d>;
using KtGeCoedge3dPtrList = KtGePtrList<KtGeCoedge3d>;

// A vertex is its point, so it can be passed wherever a 3D point is read.
class KtGeVertex3d : public KtGePoint3d {
public:
    explicit KtGeVertex3d(const AcGePoint3d& p = AcGePoint3d::kOrigin) : KtGePoint3d(p) {}
    // Point, index and face list.
    KtGeVertex3d(const KtGeVertex3d& v) = default;
    KtGeVertex3d& operator=(const KtGeVertex3d& v) = default;
    // A vertex read from the stream: its point.
    static KtGeVertex3d* Create(HvLoad& load);
    void Save_CAD3D(HvSave& save) const;

    // Every face that has a co-edge starting here, each once.
    const KtGeFace3dPtrList& Faces() const { return m_faces; }
    int NumFaces() const { return m_faces.GetCount(); }
    // Appends unless present.
    void InsertFace(KtGeFace3d* face);
    bool RemoveFace(KtGeFace3d* face) { return m_faces.Remove(face); }
    void TransformBy(const AcGeMatrix3d& m);

    // Scratch: the position while written, the number read, the side of a
    // slicing plane.
    mutable int32_t m_index = 0;

private:
    KtGeFace3dPtrList m_faces;
};

class KtGeEdge3d {
public:
    KtGeEdge3d(KtGeVertex3d* start, KtGeVertex3d* end) : m_start(start), m_end(end) {}
    KtGeEdge3d(const KtGeEdge3d&) = delete;
    KtGeEdge3d& operator=(const KtGeEdge3d&) = delete;

    static KtGeEdge3d* Create(KtGeVertex3d* start, KtGeVertex3d* end);
    static KtGeEdge3d* Create(KtGeVertex3d* start, KtGeVertex3d* end, uint32_t displayFlags, int32_t color,
        uint32_t penColor, bool visible);
    // An edge read from the stream; its vertex positions are resolved in
    // vertices (a position that names no vertex is a file error).
    static KtGeEdge3d* Create(HvLoad& load, const KtGeVertex3dPtrList& vertices);
    // Writes the vertices' m_index positions, so they must be current.
    void Save_CAD3D(HvSave& save) const;

    KtGeVertex3d* StartVertex() const { return m_start; }
    KtGeVertex3d* EndVertex() const { return m_end; }
    void SetStartVertex(KtGeVertex3d* v) { m_start = v; }
    void SetEndVertex(KtGeVertex3d* v) { m_end = v; }
    void SetVertices(KtGeVertex3d* start, KtGeVertex3d* end) { m_start = start; m_end = end; }

    const KtGeCoedge3dPtrList& Coedges() const { return m_coedges; }
    // Appends and sets the co-edge's edge.
    void InsertCoedge(KtGeCoedge3d* coedge);
    // Takes it out and clears its edge; false when absent.
    bool RemoveCoedge(KtGeCoedge3d* coedge);

    uint32_t DisplayFlags() const { return m_displayFlags; }
    void SetDisplayFlags(uint32_t f) { m_displayFlags = f; }
    int32_t Color() const { return m_color; }
    void SetColor(int32_t c) { m_color = c; }
    uint32_t PenColor() const { return m_penColor; }
    void SetPenColor(uint32_t c) { m_penColor = c; }
    bool IsVisible() const { return m_visible; }
    void SetVisibility(bool v) { m_visible = v; }
    // More than one co-edge.
    bool IsShared() const { return m_coedges.GetCount() > 1; }

    // A border (an odd number of co-edges) or a meeting of faces that are
    // not coplanar.
    bool IsCrease() const;
    // Visible exactly when a crease; returns the new visibility.
    bool UpdateVisibility();

    // Scratch: the position while written, the copy's position during a copy,
    // the position that indexes the cut vertex during a slice.
    mutable int32_t m_index = 0;

private:
    KtGeVertex3d* m_start;
    KtGeVertex3d* m_end;
    KtGeCoedge3dPtrList m_coedges;
    uint32_t m_displayFlags = 0;
    int32_t m_color = 0;
    uint32_t m_penColor = 0;
    bool m_visible = true;
};

class KtGeCoedge3d {
public:
    KtGeCoedge3d(KtGeEdge3d* edge, bool reversed) : m_edge(edge), m_reversed(reversed) {}
    KtGeCoedge3d(const KtGeCoedge3d&) = delete;
    KtGeCoedge3d& operator=(const KtGeCoedge3d&) = delete;

    static KtGeCoedge3d* Create(KtGeEdge3d* edge, bool reversed);
    static KtGeCoedge3d* Create(KtGeEdge3d* edge, bool reversed, const AcGeVector3d& vertexNormal);
    // A co-edge read from the stream; its edge position is resolved in
    // edges, and the co-edge is not yet listed by that edge.
    static KtGeCoedge3d* Create(HvLoad& load, const KtGeEdge3dPtrList& edges);
    // Writes the edge's m_index position, so it must be current.
    void Save_CAD3D(HvSave& save) const;

    KtGeFace3d* Face() const { return m_face; }
    void SetFace(KtGeFace3d* f) { m_face = f; }
    KtGeEdge3d* Edge() const { return m_edge; }
    void SetEdge(KtGeEdge3d* e) { m_edge = e; }
    bool IsReversed() const { return m_reversed; }
    void SetReversed(bool r) { m_reversed = r; }
    // The edge's end vertex when reversed, else its start; null without an edge.
    KtGeVertex3d* StartVertex() const;
    KtGeVertex3d* EndVertex() const;
    const AcGeVector3d& VertexNormal() const { return m_vertexNormal; }
    void SetVertexNormal(const AcGeVector3d& n) { m_vertexNormal = n; }
    // The vertex normal as a vector, not normalised again.
    void TransformBy(const AcGeMatrix3d& m);
    // The face normal plus the normals of the other faces at the start vertex
    // whose dot product with it exceeds cosineLimit, normalised.
    void UpdateVertexNormal(double cosineLimit);

    // Scratch: the co-edge's copy during a copy of the hedron.
    mutable KtGeCoedge3d* m_copy = nullptr;

private:
    KtGeFace3d* m_face = nullptr;
    KtGeEdge3d* m_edge;
    bool m_reversed;
    AcGeVector3d m_vertexNormal = AcGeVector3d::kIdentity;
};

class KtGeFace3d {
public:
    // Takes over the co-edges and the material (which may be null); the
    // co-edges get this face.
    KtGeFace3d(const AcGePlane& plane, KtGeCoedge3dPtrList coedges, KtGeMaterial* material);
    KtGeFace3d(const KtGeFace3d&) = delete;
    KtGeFace3d& operator=(const KtGeFace3d&) = delete;
    // Destroys the co-edges and the material.
    virtual ~KtGeFace3d();

    static KtGeFace3d* Create(const AcGePlane& plane, const KtGeCoedge3dPtrList& coedges, KtGeMaterial* material);
    // A face read from the stream with its material (through reader) and its
    // co-edges resolved in edges; nothing is linked to the edges or vertices.
    static KtGeFace3d* Create(HvLoad& load, KtGeMaterialReader reader, const KtGeEdge3dPtrList& edges);
    void Save_CAD3D(HvSave& save) const;

    const AcGePlane& Plane() const { return m_plane; }
    void SetPlane(const AcGePlane& p) { m_plane = p; }
    const KtGeCoedge3dPtrList& Coedges() const { return m_coedges; }
    int NumVertices() const { return m_coedges.GetCount(); }
    KtGeMaterial* Material() const { return m_material; }
    // Takes over m; the material held before is destroyed.
    void SetMaterial(KtGeMaterial* m);
    // Takes it out of the loop and clears its face; false when absent.
    bool RemoveCoedge(KtGeCoedge3d* coedge);
    // After existing, or at the end when existing is not in the loop; sets
    // the new co-edge's face.
    void InsertCoedgeAfter(KtGeCoedge3d* coedge, const KtGeCoedge3d* existing);
    // The mean of the co-edges' start vertices.
    KtGePoint3d Center() const;
    // From the world axes at the origin to the face's system at Center, with
    // the arbitrary axes of the normal.
    AcGeMatrix3d ECSMatrix() const;
    // The plane point and normal, the co-edges' vertex normals, the material.
    void TransformBy(const AcGeMatrix3d& m);

private:
    AcGePlane m_plane;
    KtGeCoedge3dPtrList m_coedges;
    KtGeMaterial* m_material = nullptr;
};

class KtGeHedron {
public:
    KtGeHedron() = default;
    // Takes over the vertices (no edges or faces yet).
    explicit KtGeHedron(const KtGeVertex3dPtrList& vertices, uint32_t flags = 0);
    // Takes over the three lists together.
    KtGeHedron(const KtGeVertex3dPtrList& vertices, const KtGeEdge3dPtrList& edges, const KtGeFace3dPtrList& faces,
        uint32_t flags = 0);
    // A deep copy: vertices, edges and faces in order, materials copied.
    KtGeHedron(const KtGeHedron& other);
    KtGeHedron& operator=(const KtGeHedron& other);
    virtual ~KtGeHedron();

    static KtGeHedron* Create(const KtGeVertex3dPtrList& vertices, uint32_t flags);
    // A hedron read from the stream; faces with a material read it through
    // reader. Throws the stream's file error on a damaged record.
    static KtGeHedron* Create(HvLoad& load, KtGeMaterialReader reader);
    // A quad mesh over m rows of n points (row order); null when points holds
    // fewer than m x n points or memory runs out.
    static KtGeHedron* CreateMesh(const KtGePoint3dArray& points, int m, int n, bool closeColumns, bool closeRows);

    void Save_CAD3D(HvSave& save);
    // Replaces everything by the record read. A damaged record throws the
    // stream's file error; what was read completely before it stays, linked.
    void Load_CAD3D(HvLoad& load, KtGeMaterialReader reader);

    const KtGeVertex3dPtrList& Vertices() const { return m_vertices; }
    const KtGeEdge3dPtrList& Edges() const { return m_edges; }
    const KtGeFace3dPtrList& Faces() const { return m_faces; }
    KtGeVertex3d* Vertex(int i) const { return m_vertices.GetAt(i); }
    KtGeEdge3d* Edge(int i) const { return m_edges.GetAt(i); }
    KtGeFace3d* Face(int i) const { return m_faces.GetAt(i); }
    // The edge a->b (reversed false) or b->a (reversed true), else null.
    KtGeEdge3d* FindEdge(const KtGeVertex3d* a, const KtGeVertex3d* b, bool& reversed) const;

    bool IsManifold() const;
    bool IsClosed() const;
    bool IsLean() const;
    // Recomputed when asked or out of date; a hedron without vertices
    // reports a zero-size extent at the origin. The copy has no marks set.
    KtGeExtent Extent(bool recompute = false);

    uint32_t Flags() const { return m_flags; }
    bool FlagsAreSet(uint32_t mask) const { return (m_flags & mask) == mask; }
    void SetFlags(uint32_t f) { m_flags = f; }
    void AddFlags(uint32_t f) { m_flags |= f; }
    void RemoveFlags(uint32_t f) { m_flags &= ~f; }

    // Appends unless the list holds that pointer already; returns it.
    KtGeVertex3d* InsertVertex(KtGeVertex3d* v);
    // The vertex at p (within the fixed 1e-6 per coordinate), or a new one.
    KtGeVertex3d* InsertVertex(const AcGePoint3d& p);
    // FindEdge, else a new edge a->b (reversed false).
    KtGeEdge3d* InsertEdge(KtGeVertex3d* a, KtGeVertex3d* b, bool& reversed);
    // A face on the loop of vertices, with the given plane or, without one, a
    // plane fitted through the points (its normal by the right-hand rule of
    // the loop); takes over the material on success. Null, with nothing
    // changed, for fewer than three vertices, a repeated vertex, points that
    // fit no plane, or a loop of five or more that leaves its fitted plane.
    KtGeFace3d* InsertFace(const KtGeVertex3dPtrList& loop, const AcGePlane* plane, KtGeMaterial* material);

    // Unlinks the face; edges left without co-edges and start vertices left
    // without faces are destroyed. The face survives; false when absent.
    bool RemoveFace(KtGeFace3d* face);
    bool DeleteFace(KtGeFace3d* face);
    void DeleteAllFaces();
    // These only take elements out of (or destroy them with) the lists;
    // references held elsewhere are not fixed.
    bool RemoveEdge(KtGeEdge3d* e) { return m_edges.Remove(e); }
    bool RemoveVertex(KtGeVertex3d* v) { return m_vertices.Remove(v); }
    bool DeleteEdge(KtGeEdge3d* e);
    bool DeleteVertex(KtGeVertex3d* v);
    void DeleteAllEdges();
    void DeleteAllVertices();
    // Destroys edges without co-edges and vertices without faces.
    void MakeLean();

    // False, unchanged, for a singular matrix.
    bool Transform(const AcGeMatrix3d& m);
    // Changes nothing.
    bool Stretch(const KtGeStretchRequest* request, const AcGeMatrix3d& m);

    // Every co-edge's vertex normal with the limit cos(1 rad).
    void UpdateVertexNormals();
    void UpdateEdgeVisibilities();
    // Keeps the part behind the plane (opposite its normal), without a cap;
    // true when anything was cut away.
    bool Slice(const AcGePlane& plane);

private:
    class EdgeIndex;
    KtGeFace3d* insertFace(const KtGeVertex3dPtrList& loop, const AcGePlane* plane, KtGeMaterial* material,
        EdgeIndex* index, bool verticesListed);
    void destroyAll();
    void readRecord(HvLoad& load, KtGeMaterialReader reader);

    KtGeVertex3dPtrList m_vertices;
    KtGeEdge3dPtrList m_edges;
    KtGeFace3dPtrList m_faces;
    uint32_t m_flags = 0;
    KtGeExtent m_extent{KtGeExtent().SetDirty(true)};
};
