/*
 * Keeps a polyhedral mesh in which faces share vertices and edges, with one co-edge for each use
 * an edge gets from a face. The hedron owns its vertices, edges and faces, while a face owns its
 * co-edges and material. The links back, from vertex to faces and from edge to co-edges, own
 * nothing but decide what counts as used. Inserting a face finds or creates its edges, builds the
 * co-edges and only then sets the links back; removing a face undoes those links and frees what no
 * face uses any more. The cached extent is marked dirty whenever the hedron adds, deletes or moves
 * vertices.
 */
#include "geometry/hedron/KtGeHedron.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "geometry/ge/AcGeMatrix.h"
#include "geometry/hedron/KtGeHedronEdgeIndex.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePointArray.h"

// ---- KtGeVertex3d

void KtGeVertex3d::InsertFace(KtGeFace3d* face)
{
    if (!m_faces.Contains(face))
        m_faces.AddTail(face);
}

// Moves the coordinates only. The planes of the faces around the vertex and the hedron's cached
// extent are not told, which is why KtGeHedron::Transform handles all three together.
void KtGeVertex3d::TransformBy(const AcGeMatrix3d& m)
{
    AcGePoint3d::transformBy(m);
}

// ---- KtGeEdge3d

KtGeEdge3d* KtGeEdge3d::Create(KtGeVertex3d* start, KtGeVertex3d* end)
{
    return new KtGeEdge3d(start, end);
}

KtGeEdge3d* KtGeEdge3d::Create(KtGeVertex3d* start, KtGeVertex3d* end, uint32_t displayFlags, int32_t color,
    uint32_t penColor, bool visible)
{
    auto* e = new KtGeEdge3d(start, end);
    e->m_displayFlags = displayFlags;
    e->m_color = color;
    e->m_penColor = penColor;
    e->m_visible = visible;
    return e;
}

// Sets both directions of the link. There is no check for a co-edge already listed, so calling
// this twice would count one use twice in IsManifold and IsClosed.
void KtGeEdge3d::InsertCoedge(KtGeCoedge3d* coedge)
{
    m_coedges.AddTail(coedge);
    coedge->SetEdge(this);
}

bool KtGeEdge3d::RemoveCoedge(KtGeCoedge3d* coedge)
{
    if (!m_coedges.Remove(coedge))
        return false;
    // From here on the co-edge has no edge, so its StartVertex and EndVertex return null. Read
    // them before this call if they are still needed.
    coedge->SetEdge(nullptr);
    return true;
}

// ---- KtGeCoedge3d

KtGeCoedge3d* KtGeCoedge3d::Create(KtGeEdge3d* edge, bool reversed)
{
    // The co-edge knows its edge at once, but the edge counts it only after InsertCoedge, which
    // the face-building code calls as a separate step.
    return new KtGeCoedge3d(edge, reversed);
}

KtGeCoedge3d* KtGeCoedge3d::Create(KtGeEdge3d* edge, bool reversed, const AcGeVector3d& vertexNormal)
{
    auto* c = new KtGeCoedge3d(edge, reversed);
    c->m_vertexNormal = vertexNormal;
    return c;
}

// The start in the face's direction of travel. For an edge from A to B, a forward co-edge starts
// at A and a reversed one at B.
KtGeVertex3d* KtGeCoedge3d::StartVertex() const
{
    if (!m_edge)
        return nullptr;
    return m_reversed ? m_edge->EndVertex() : m_edge->StartVertex();
}

KtGeVertex3d* KtGeCoedge3d::EndVertex() const
{
    if (!m_edge)
        return nullptr;
    return m_reversed ? m_edge->StartVertex() : m_edge->EndVertex();
}

void KtGeCoedge3d::TransformBy(const AcGeMatrix3d& m)
{
    m_vertexNormal.transformBy(m);
}

// ---- KtGeFace3d

KtGeFace3d::KtGeFace3d(const AcGePlane& plane, KtGeCoedge3dPtrList coedges, KtGeMaterial* material)
    : m_plane(plane), m_coedges(std::move(coedges)), m_material(material)
{
    // The face now owns these co-edges and the material, and its destructor deletes them, so
    // neither may be shared with another face.
    for (KtGeCoedge3d* c : m_coedges)
        c->SetFace(this);
}

KtGeFace3d::~KtGeFace3d()
{
    for (KtGeCoedge3d* c : m_coedges)
        delete c;
    delete m_material;
}

KtGeFace3d* KtGeFace3d::Create(const AcGePlane& plane, const KtGeCoedge3dPtrList& coedges, KtGeMaterial* material)
{
    return new KtGeFace3d(plane, coedges, material);
}

void KtGeFace3d::SetMaterial(KtGeMaterial* m)
{
    // Setting the same material again must return here, or the delete below would free the object
    // about to be kept.
    if (m == m_material)
        return;
    delete m_material;
    m_material = m;
}

bool KtGeFace3d::RemoveCoedge(KtGeCoedge3d* coedge)
{
    if (!m_coedges.Remove(coedge))
        return false;
    coedge->SetFace(nullptr);
    return true;
}

// Places the co-edge directly behind the existing one: in A, B, C with A given, the find yields 0
// and the new one goes to position 1. If the existing one is not in this face, the co-edge goes to
// the end.
void KtGeFace3d::InsertCoedgeAfter(KtGeCoedge3d* coedge, const KtGeCoedge3d* existing)
{
    int at = m_coedges.Find(existing);
    if (at < 0)
        m_coedges.AddTail(coedge);
    else
        m_coedges.insert(m_coedges.begin() + at + 1, coedge);
    coedge->SetFace(this);
}

// The plain average of the loop's corners, not the centroid of the area, so extra corners along
// one side pull it that way. Corners (0,0,0), (4,0,0), (4,2,0), (0,2,0) sum to (8,4,0) and give
// (2,1,0). Co-edges without an edge are left out of both sum and count.
KtGePoint3d KtGeFace3d::Center() const
{
    KtGePoint3d sum;
    int n = 0;
    for (const KtGeCoedge3d* c : m_coedges) {
        if (const KtGeVertex3d* v = c->StartVertex()) {
            sum += v->AsVector();
            ++n;
        }
    }
    return n > 0 ? sum / n : sum;
}

// Maps face coordinates to world coordinates: the origin goes to Center() and z to the plane
// normal, with x and y derived from that normal alone.
AcGeMatrix3d KtGeFace3d::ECSMatrix() const
{
    AcGeVector3d normal = m_plane.normal();
    AcGeVector3d xAxis, yAxis;
    KtGe::ArbitraryAxes(normal, xAxis, yAxis);
    return AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
        AcGeVector3d::kZAxis, Center(), xAxis, yAxis, normal);
}

void KtGeFace3d::TransformBy(const AcGeMatrix3d& m)
{
    AcGePoint3d point = m_plane.pointOnPlane();
    AcGeVector3d normal = m_plane.normal();
    point.transformBy(m);
    normal.transformBy(m);
    m_plane.set(point, normal);
    // This reaches only the normals stored on the co-edges. The corner vertices are shared between
    // faces, so the hedron moves them once itself; moving them here would repeat the move for each
    // face.
    for (KtGeCoedge3d* c : m_coedges)
        c->TransformBy(m);
    if (m_material)
        m_material->TransformBy(m);
}

// ---- KtGeHedron: construction and destruction

KtGeHedron::KtGeHedron(const KtGeVertex3dPtrList& vertices, uint32_t flags) : m_vertices(vertices), m_flags(flags)
{
}

KtGeHedron::KtGeHedron(const KtGeVertex3dPtrList& vertices, const KtGeEdge3dPtrList& edges,
    const KtGeFace3dPtrList& faces, uint32_t flags)
    : m_vertices(vertices), m_edges(edges), m_faces(faces), m_flags(flags)
{
}

KtGeHedron* KtGeHedron::Create(const KtGeVertex3dPtrList& vertices, uint32_t flags)
{
    return new KtGeHedron(vertices, flags);
}

KtGeHedron::KtGeHedron(const KtGeHedron& other) : m_flags(other.m_flags), m_extent(other.m_extent)
{
    // The scratch fields of the source map its elements to their copies:
    // a vertex's and an edge's m_index is its position, so the copy at that
    // position in our lists is its counterpart.
    m_vertices.reserve(other.m_vertices.size());
    // The order of the three passes matters: edges look up copied vertices by index, and co-edges
    // look up copied edges. The source is const, yet its m_index and m_copy are overwritten, so
    // values left there earlier do not survive a copy.
    for (std::size_t i = 0; i < other.m_vertices.size(); ++i) {
        other.m_vertices[i]->m_index = static_cast<int32_t>(i);
        m_vertices.AddTail(new KtGeVertex3d(static_cast<const AcGePoint3d&>(*other.m_vertices[i])));
    }
    auto copyOf = [this](const KtGeVertex3d* v) -> KtGeVertex3d* {
        // A vertex that is not in the source's list has no copy.
        return v ? m_vertices.GetAt(v->m_index) : nullptr;
    };
    m_edges.reserve(other.m_edges.size());
    for (std::size_t i = 0; i < other.m_edges.size(); ++i) {
        const KtGeEdge3d* e = other.m_edges[i];
        e->m_index = static_cast<int32_t>(i);
        m_edges.AddTail(KtGeEdge3d::Create(copyOf(e->StartVertex()), copyOf(e->EndVertex()), e->DisplayFlags(),
            e->Color(), e->PenColor(), e->IsVisible()));
    }
    m_faces.reserve(other.m_faces.size());
    for (const KtGeFace3d* f : other.m_faces) {
        KtGeCoedge3dPtrList coedges;
        coedges.reserve(f->Coedges().size());
        for (KtGeCoedge3d* c : f->Coedges()) {
            KtGeEdge3d* edge = c->Edge() ? m_edges.GetAt(c->Edge()->m_index) : nullptr;
            KtGeCoedge3d* copy = KtGeCoedge3d::Create(edge, c->IsReversed(), c->VertexNormal());
            c->m_copy = copy;
            coedges.AddTail(copy);
        }
        // The material is duplicated because each face deletes its own.
        KtGeFace3d* face = KtGeFace3d::Create(f->Plane(), coedges, f->Material() ? f->Material()->Copy() : nullptr);
        // Linking waits until the face exists, since the vertices record the face itself.
        for (KtGeCoedge3d* c : coedges) {
            if (KtGeEdge3d* edge = c->Edge()) {
                edge->InsertCoedge(c);
                if (KtGeVertex3d* start = c->StartVertex())
                    start->InsertFace(face);
            }
        }
        m_faces.AddTail(face);
    }
}

// Copies first and swaps afterwards, so an exception during the copy leaves this hedron as it was.
// The old elements end up in the local copy and are freed by its destructor.
KtGeHedron& KtGeHedron::operator=(const KtGeHedron& other)
{
    if (this == &other)
        return *this;
    KtGeHedron copy(other);
    std::swap(m_vertices, copy.m_vertices);
    std::swap(m_edges, copy.m_edges);
    std::swap(m_faces, copy.m_faces);
    std::swap(m_flags, copy.m_flags);
    std::swap(m_extent, copy.m_extent);
    return *this;
}

KtGeHedron::~KtGeHedron()
{
    destroyAll();
}

void KtGeHedron::destroyAll()
{
    // Deleting a face also frees its co-edges and material, so the loops below have only the edges
    // and vertices themselves left to free.
    for (KtGeFace3d* f : m_faces)
        delete f;
    for (KtGeEdge3d* e : m_edges)
        delete e;
    for (KtGeVertex3d* v : m_vertices)
        delete v;
    m_faces.clear();
    m_edges.clear();
    m_vertices.clear();
}

// ---- queries

KtGeEdge3d* KtGeHedron::FindEdge(const KtGeVertex3d* a, const KtGeVertex3d* b, bool& reversed) const
{
    // Finds an edge in either direction by vertex identity, not position. With an edge from A to
    // B, asking for (B, A) returns it with reversed set to true. When nothing matches, reversed is
    // left unwritten.
    for (KtGeEdge3d* e : m_edges) {
        if (e->StartVertex() == a && e->EndVertex() == b) {
            reversed = false;
            return e;
        }
        if (e->StartVertex() == b && e->EndVertex() == a) {
            reversed = true;
            return e;
        }
    }
    return nullptr;
}

namespace {

// Counts of an edge's co-edges by direction.
void countUses(const KtGeEdge3d* e, int& forward, int& backward)
{
    forward = backward = 0;
    for (const KtGeCoedge3d* c : e->Coedges())
        (c->IsReversed() ? backward : forward)++;
}

} // namespace

// An edge may have no use, one use (a border) or two uses in opposite directions. Counts of 1 and
// 1 pass; 2 and 0 fail, because the two faces then run the same way along the edge.
bool KtGeHedron::IsManifold() const
{
    for (const KtGeEdge3d* e : m_edges) {
        int forward, backward;
        countUses(e, forward, backward);
        if (forward + backward > 2)
            return false;
        if (forward + backward == 2 && (forward != 1 || backward != 1))
            return false;
    }
    return true;
}

// Stricter than IsManifold: border edges and unused edges fail too. With no edges at all the
// answer is true.
bool KtGeHedron::IsClosed() const
{
    for (const KtGeEdge3d* e : m_edges) {
        int forward, backward;
        countUses(e, forward, backward);
        if (forward != 1 || backward != 1)
            return false;
    }
    return true;
}

bool KtGeHedron::IsLean() const
{
    for (const KtGeEdge3d* e : m_edges)
        if (e->Coedges().IsEmpty())
            return false;
    for (const KtGeVertex3d* v : m_vertices)
        if (v->NumFaces() == 0)
            return false;
    return true;
}

// Moving a vertex through its own pointer does not mark the box dirty; pass recompute as true
// after doing so.
KtGeExtent KtGeHedron::Extent(bool recompute)
{
    if (recompute || m_extent.IsDirty()) {
        m_extent.SetToEmpty();
        for (const KtGeVertex3d* v : m_vertices)
            m_extent += static_cast<const AcGePoint3d&>(*v);
    }
    return KtGeExtent(m_extent.Min(), m_extent.Max());
}

// ---- changes

KtGeVertex3d* KtGeHedron::InsertVertex(KtGeVertex3d* v)
{
    // Compares pointers, so two vertices at the same position can both be listed. The overload
    // taking a point is the one that merges by position.
    if (!m_vertices.Contains(v))
        m_vertices.AddTail(v);
    m_extent.SetDirty(true);
    return v;
}

KtGeVertex3d* KtGeHedron::InsertVertex(const AcGePoint3d& p)
{
    // The first vertex that equals the point under the library's comparison is returned with its
    // own coordinates, which may differ slightly from those asked for.
    for (KtGeVertex3d* v : m_vertices)
        if (*v == p)
            return v;
    auto* v = new KtGeVertex3d(p);
    m_vertices.AddTail(v);
    m_extent.SetDirty(true);
    return v;
}

// A new edge has no co-edges, so IsLean is false until a face uses it. The two vertices are not
// added to the vertex list here.
KtGeEdge3d* KtGeHedron::InsertEdge(KtGeVertex3d* a, KtGeVertex3d* b, bool& reversed)
{
    if (KtGeEdge3d* e = FindEdge(a, b, reversed))
        return e;
    reversed = false;
    KtGeEdge3d* e = KtGeEdge3d::Create(a, b);
    m_edges.AddTail(e);
    return e;
}

KtGeFace3d* KtGeHedron::InsertFace(const KtGeVertex3dPtrList& loop, const AcGePlane* plane, KtGeMaterial* material)
{
    return insertFace(loop, plane, material, nullptr, false);
}

// Detaches the face without deleting it: on success the caller owns it, along with its co-edges,
// which no longer have edges.
bool KtGeHedron::RemoveFace(KtGeFace3d* face)
{
    if (!m_faces.Remove(face))
        return false;
    KtGeVertex3dPtrList starts;
    for (KtGeCoedge3d* c : face->Coedges()) {
        KtGeEdge3d* edge = c->Edge();
        // Must be read before RemoveCoedge, which clears the edge pointer that StartVertex goes
        // through.
        KtGeVertex3d* start = c->StartVertex();
        if (edge) {
            edge->RemoveCoedge(c);
            if (edge->Coedges().IsEmpty()) {
                m_edges.Remove(edge);
                delete edge;
            }
        }
        if (start) {
            start->RemoveFace(face);
            starts.AddTail(start);
        }
    }
    for (KtGeVertex3d* v : starts) {
        if (v->NumFaces() == 0 && m_vertices.Remove(v)) {
            delete v;
            m_extent.SetDirty(true);
        }
    }
    return true;
}

bool KtGeHedron::DeleteFace(KtGeFace3d* face)
{
    if (!RemoveFace(face))
        return false;
    delete face;
    return true;
}

void KtGeHedron::DeleteAllFaces()
{
    // DeleteFace shortens the list each time, which ends the loop. Edges and vertices that no face
    // ever used remain.
    while (!m_faces.IsEmpty())
        DeleteFace(m_faces.back());
}

bool KtGeHedron::DeleteEdge(KtGeEdge3d* e)
{
    if (!m_edges.Remove(e))
        return false;
    delete e;
    return true;
}

bool KtGeHedron::DeleteVertex(KtGeVertex3d* v)
{
    if (!m_vertices.Remove(v))
        return false;
    delete v;
    m_extent.SetDirty(true);
    return true;
}

void KtGeHedron::DeleteAllEdges()
{
    for (KtGeEdge3d* e : m_edges)
        delete e;
    m_edges.clear();
}

void KtGeHedron::DeleteAllVertices()
{
    for (KtGeVertex3d* v : m_vertices)
        delete v;
    m_vertices.clear();
    m_extent.SetDirty(true);
}

void KtGeHedron::MakeLean()
{
    KtGeEdge3dPtrList keptEdges;
    for (KtGeEdge3d* e : m_edges) {
        if (e->Coedges().IsEmpty())
            delete e;
        else
            keptEdges.AddTail(e);
    }
    m_edges.swap(keptEdges);
    KtGeVertex3dPtrList keptVertices;
    for (KtGeVertex3d* v : m_vertices) {
        if (v->NumFaces() == 0)
            delete v;
        else
            keptVertices.AddTail(v);
    }
    m_vertices.swap(keptVertices);
    m_extent.SetDirty(true);
}

bool KtGeHedron::Transform(const AcGeMatrix3d& m)
{
    // Refused before anything has moved, so a false result means the hedron is unchanged.
    if (m.isSingular(AcGeContext::gTol))
        return false;
    for (KtGeVertex3d* v : m_vertices)
        v->TransformBy(m);
    m_extent.SetDirty(true);
    for (KtGeFace3d* f : m_faces)
        f->TransformBy(m);
    return true;
}

bool KtGeHedron::Stretch(const KtGeStretchRequest*, const AcGeMatrix3d&)
{
    return false;
}

// ---- InsertFace

namespace {

// How far a point of a loop of five or more may lie from the plane fitted
// through it: the fixed point tolerance of the library's point equality.
constexpr double kLoopPlaneTolerance = 1e-6;

bool fitLoopPlane(const KtGeVertex3dPtrList& loop, AcGePlane& plane)
{
    KtGePoint3dPtrList points(loop.begin(), loop.end());
    AcGePlane fitted;
    if (!KtGe::FitPlane(points, fitted))
        return false;
    // Three or four points are taken as they come (a quad of a curved mesh
    // is rarely flat). A larger loop must lie in its plane: the fit passes
    // through three of its points only, and a face whose other corners
    // leave that plane would shade and slice wrongly.
    if (loop.size() >= 5) {
        // The comparison is written as a negated "within tolerance" so that a distance that is not
        // a number is rejected as well.
        for (const KtGeVertex3d* v : loop)
            if (!(std::fabs(fitted.signedDistanceTo(*v)) <= kLoopPlaneTolerance))
                return false;
    }
    plane = fitted;
    return true;
}

} // namespace

// All refusals come before the first change to the hedron, so a null result leaves it untouched
// and the material still with the caller. Edge use is not limited: after loop A, B, C, a loop B,
// A, D reuses edge A-B reversed, while A, B, D is accepted too but makes IsManifold false.
KtGeFace3d* KtGeHedron::insertFace(const KtGeVertex3dPtrList& loop, const AcGePlane* plane, KtGeMaterial* material,
    EdgeIndex* index, bool verticesListed)
{
    if (loop.size() < 3)
        return nullptr;
    for (const KtGeVertex3d* v : loop)
        if (v == nullptr)
            return nullptr;
    // Up to eight corners need at most 28 pointer comparisons, which avoids building a set. Only
    // identity is tested, not equal positions.
    if (loop.size() <= 8) {
        for (std::size_t i = 0; i < loop.size(); ++i)
            for (std::size_t j = i + 1; j < loop.size(); ++j)
                if (loop[i] == loop[j])
                    return nullptr;
    } else {
        std::unordered_set<const KtGeVertex3d*> seen(loop.begin(), loop.end());
        if (seen.size() != loop.size())
            return nullptr;
    }
    AcGePlane facePlane;
    if (plane)
        facePlane = *plane;
    else if (!fitLoopPlane(loop, facePlane))
        return nullptr;

    // By passing verticesListed as true, the caller vouches that each corner is already in
    // m_vertices, which saves a list search per corner.
    if (!verticesListed) {
        for (KtGeVertex3d* v : loop)
            if (!m_vertices.Contains(v)) {
                m_vertices.AddTail(v);
                m_extent.SetDirty(true);
            }
    }
    KtGeCoedge3dPtrList coedges;
    coedges.reserve(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) {
        KtGeVertex3d* a = loop[i];
        // The remainder closes the loop: with four corners, i = 3 pairs the last corner with
        // loop[0].
        KtGeVertex3d* b = loop[(i + 1) % loop.size()];
        bool reversed = false;
        // A given index replaces the list search entirely, so it must already hold the hedron's
        // edges; one it lacks would be created a second time.
        KtGeEdge3d* edge = index ? index->Find(a, b, reversed) : FindEdge(a, b, reversed);
        if (!edge) {
            reversed = false;
            edge = KtGeEdge3d::Create(a, b);
            m_edges.AddTail(edge);
            if (index)
                index->Add(edge);
        }
        coedges.AddTail(KtGeCoedge3d::Create(edge, reversed));
    }
    KtGeFace3d* face = new KtGeFace3d(facePlane, std::move(coedges), material);
    // Recording the face at start vertices alone covers every corner once, because the loop is
    // closed and its corners are distinct.
    for (KtGeCoedge3d* c : face->Coedges()) {
        c->StartVertex()->InsertFace(face);
        c->Edge()->InsertCoedge(c);
    }
    m_faces.AddTail(face);
    return face;
}
