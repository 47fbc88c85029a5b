// The hedron record of the native stream. Writing numbers every vertex and
// edge by its position in its list; reading refers back to those positions.
//
//   flags u32 | V i32, V x point (3 d) | E i32, E x (start i32, end i32,
//   display flags u32, colour i32, pen colour u32, visible i32) | F i32,
//   F x (plane point 3 d, plane normal 3 d, has material u32, [material],
//   C i32, C x (edge i32, reversed i32, vertex normal 3 d))
//
// A reader trusts nothing: every count is checked against the bytes left
// before anything is allocated, positions must name an element already read,
// and numbers must be finite and small enough that their products stay
// finite. An element is linked into the hedron only once it has been read
// whole, so a damaged record leaves a hedron that holds what came before it,
// fully linked.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "geometry/hedron/KtGeHedron.h"

namespace {

// Coordinates beyond this are refused: squares and cross products of
// numbers up to it stay finite.
constexpr double kMaxCoordinate = 1e100;

// The smallest stored sizes, for checking counts against the bytes left.
constexpr std::uint64_t kVertexBytes = 24;
constexpr std::uint64_t kEdgeBytes = 24;
constexpr std::uint64_t kFaceBytes = 56;
constexpr std::uint64_t kCoedgeBytes = 32;

[[noreturn]] void refuse(PfArchiveCause cause, const std::string& what)
{
    throw PfArchiveError(cause, "hedron record: " + what);
}

bool usable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

void check(const AcGePoint3d& p, const char* what)
{
    if (!usable(p.x) || !usable(p.y) || !usable(p.z))
        refuse(PfArchiveCause::BadValue, std::string(what) + " is not a usable number");
}

void check(const AcGeVector3d& v, const char* what)
{
    if (!usable(v.x) || !usable(v.y) || !usable(v.z))
        refuse(PfArchiveCause::BadValue, std::string(what) + " is not a usable number");
}

int32_t readCount(HvLoad& load, std::uint64_t minBytes, const char* what)
{
    int32_t n = load.ReadInt();
    if (n < 0)
        refuse(PfArchiveCause::BadValue, std::string("negative number of ") + what);
    load.CheckCount(static_cast<std::uint64_t>(n), minBytes, what);
    return n;
}

template <class T>
T* elementAt(const KtGePtrList<T>& list, int32_t position, const char* what)
{
    T* p = list.GetAt(position);
    if (!p)
        refuse(PfArchiveCause::BadIndex, std::string("position ") + std::to_string(position) + " names no " + what);
    return p;
}

// The position of an element that must be in list (its m_index, checked).
template <class T>
int32_t positionOf(const KtGePtrList<T>& list, const T* p, const char* what)
{
    if (!p || list.GetAt(p->m_index) != p)
        refuse(PfArchiveCause::BadValue, std::string("a ") + what + " outside the hedron cannot be written");
    return p->m_index;
}

} // namespace

// ---- elements

KtGeVertex3d* KtGeVertex3d::Create(HvLoad& load)
{
    AcGePoint3d p;
    load.ReadPoint3d(p);
    check(p, "a vertex");
    return new KtGeVertex3d(p);
}

void KtGeVertex3d::Save_CAD3D(HvSave& save) const
{
    save.WritePoint3d(*this);
}

KtGeEdge3d* KtGeEdge3d::Create(HvLoad& load, const KtGeVertex3dPtrList& vertices)
{
    KtGeVertex3d* start = elementAt(vertices, load.ReadInt(), "vertex");
    KtGeVertex3d* end = elementAt(vertices, load.ReadInt(), "vertex");
    uint32_t displayFlags = load.ReadUInt();
    int32_t color = load.ReadInt();
    uint32_t penColor = load.ReadUInt();
    bool visible = load.ReadInt() != 0;
    return Create(start, end, displayFlags, color, penColor, visible);
}

void KtGeEdge3d::Save_CAD3D(HvSave& save) const
{
    save.WriteInt(m_start ? m_start->m_index : -1);
    save.WriteInt(m_end ? m_end->m_index : -1);
    save.WriteULong(m_displayFlags);
    save.WriteInt(m_color);
    save.WriteULong(m_penColor);
    save.WriteInt(m_visible ? 1 : 0);
}

KtGeCoedge3d* KtGeCoedge3d::Create(HvLoad& load, const KtGeEdge3dPtrList& edges)
{
    KtGeEdge3d* edge = elementAt(edges, load.ReadInt(), "edge");
    bool reversed = load.ReadInt() != 0;
    AcGeVector3d normal;
    load.ReadVector3d(normal);
    check(normal, "a vertex normal");
    return Create(edge, reversed, normal);
}

void KtGeCoedge3d::Save_CAD3D(HvSave& save) const
{
    save.WriteInt(m_edge ? m_edge->m_index : -1);
    save.WriteInt(m_reversed ? 1 : 0);
    save.WriteVector3d(m_vertexNormal);
}

KtGeFace3d* KtGeFace3d::Create(HvLoad& load, KtGeMaterialReader reader, const KtGeEdge3dPtrList& edges)
{
    AcGePoint3d point;
    AcGeVector3d normal;
    load.ReadPoint3d(point);
    load.ReadVector3d(normal);
    check(point, "a face's plane point");
    check(normal, "a face's plane normal");
    if (normal.isZeroLength(AcGeContext::gTol))
        refuse(PfArchiveCause::BadValue, "a face's plane has no normal");
    std::unique_ptr<KtGeMaterial> material;
    if (load.ReadUInt() & 1) {
        if (!reader)
            refuse(PfArchiveCause::BadValue, "a face's material cannot be read here");
        material.reset(reader(load));
        if (!material)
            refuse(PfArchiveCause::BadValue, "a face's material could not be read");
    }
    int32_t count = readCount(load, kCoedgeBytes, "co-edges");
    std::vector<std::unique_ptr<KtGeCoedge3d>> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        read.emplace_back(KtGeCoedge3d::Create(load, edges));
    KtGeCoedge3dPtrList coedges;
    coedges.reserve(read.size());
    for (auto& c : read)
        coedges.AddTail(c.release());
    return Create(AcGePlane(point, normal), coedges, material.release());
}

void KtGeFace3d::Save_CAD3D(HvSave& save) const
{
    save.WritePoint3d(m_plane.pointOnPlane());
    save.WriteVector3d(m_plane.normal());
    save.WriteULong(m_material ? 1u : 0u);
    if (m_material)
        m_material->Save_CAD3D(save);
    save.WriteInt(m_coedges.GetCount());
    for (const KtGeCoedge3d* c : m_coedges)
        c->Save_CAD3D(save);
}

// ---- the hedron

void KtGeHedron::Save_CAD3D(HvSave& save)
{
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        m_vertices[i]->m_index = static_cast<int32_t>(i);
    for (std::size_t i = 0; i < m_edges.size(); ++i)
        m_edges[i]->m_index = static_cast<int32_t>(i);
    // A reference to an element outside the lists would be written as a
    // position that names something else: refuse before writing anything.
    for (const KtGeEdge3d* e : m_edges) {
        positionOf(m_vertices, e->StartVertex(), "vertex");
        positionOf(m_vertices, e->EndVertex(), "vertex");
    }
    for (const KtGeFace3d* f : m_faces)
        for (const KtGeCoedge3d* c : f->Coedges())
            positionOf(m_edges, c->Edge(), "edge");

    save.WriteULong(m_flags);
    save.WriteInt(m_vertices.GetCount());
    for (const KtGeVertex3d* v : m_vertices)
        v->Save_CAD3D(save);
    save.WriteInt(m_edges.GetCount());
    for (const KtGeEdge3d* e : m_edges)
        e->Save_CAD3D(save);
    save.WriteInt(m_faces.GetCount());
    for (const KtGeFace3d* f : m_faces)
        f->Save_CAD3D(save);
}

KtGeHedron* KtGeHedron::Create(HvLoad& load, KtGeMaterialReader reader)
{
    auto h = std::make_unique<KtGeHedron>();
    h->Load_CAD3D(load, reader);
    return h.release();
}

void KtGeHedron::Load_CAD3D(HvLoad& load, KtGeMaterialReader reader)
{
    destroyAll();
    m_flags = load.ReadUInt();
    m_extent.SetDirty(true);
    readRecord(load, reader);
}

void KtGeHedron::readRecord(HvLoad& load, KtGeMaterialReader reader)
{
    int32_t v = readCount(load, kVertexBytes, "vertices");
    m_vertices.reserve(static_cast<std::size_t>(v));
    for (int32_t i = 0; i < v; ++i) {
        m_vertices.AddTail(KtGeVertex3d::Create(load));
        m_vertices.back()->m_index = i;
    }
    int32_t e = readCount(load, kEdgeBytes, "edges");
    m_edges.reserve(static_cast<std::size_t>(e));
    for (int32_t i = 0; i < e; ++i)
        m_edges.AddTail(KtGeEdge3d::Create(load, m_vertices));
    int32_t f = readCount(load, kFaceBytes, "faces");
    m_faces.reserve(static_cast<std::size_t>(f));
    for (int32_t i = 0; i < f; ++i) {
        KtGeFace3d* face = KtGeFace3d::Create(load, reader, m_edges);
        for (KtGeCoedge3d* c : face->Coedges()) {
            c->Edge()->InsertCoedge(c);
            c->StartVertex()->InsertFace(face);
        }
        m_faces.AddTail(face);
    }
}
