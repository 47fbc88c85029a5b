// The polyline in three dimensions: the faces of an extruded or solid-filled
// poly, side faces for an extrusion by a matrix, flattening onto a plane,
// transforms and stretches.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/polys/CAD_Flatten.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Every hedron of a poly is made with these flags.
constexpr std::uint32_t kHedronFlags = 0x8000;
// A thickness below this is no thickness.
constexpr double kThicknessTol = 1e-6;
constexpr std::int32_t kFillSolid = 1;
// CAD_PointInRegion: accepted only when inside.
constexpr int kRegionInside = 0x11;

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool Finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A hedron over the corners with one face per loop of corner indexes, made
// as KtGeHedron::InsertFace makes faces (the plane fitted through the loop,
// each edge made in the direction of the first face that runs along it), but
// finding edges by their corners' positions: inserting face by face scans
// every vertex and edge and takes minutes for a wall of 40,000 points.
// Faces that InsertFace would refuse (repeated corners, no plane) are left
// out; none when no face could be made. The corners are the hedron's
// vertices in order.
class HedronBuilder {
public:
    ~HedronBuilder()
    {
        for (KtGeFace3d* f : m_faces)
            delete f;
        for (KtGeEdge3d* e : m_edges)
            delete e;
        for (KtGeVertex3d* v : m_vertices)
            delete v;
    }

    KtGeHedron* Build(const std::vector<AcGePoint3d>& corners, const std::vector<std::vector<int>>& faces)
    {
        try {
            m_vertices.reserve(corners.size());
            for (const AcGePoint3d& p : corners)
                m_vertices.AddTail(new KtGeVertex3d(p));
            // No more edges than corners of faces: adding one never moves the
            // list, so a new edge is always listed (and freed on failure).
            std::size_t sides = 0;
            for (const std::vector<int>& face : faces)
                sides += face.size();
            m_edges.reserve(sides);
            m_index.reserve(sides);
            for (const std::vector<int>& face : faces)
                AddFace(face);
            if (m_faces.IsEmpty())
                return nullptr;
            auto hedron = std::make_unique<KtGeHedron>(m_vertices, m_edges, m_faces, kHedronFlags);
            m_vertices.clear();
            m_edges.clear();
            m_faces.clear();
            hedron->UpdateVertexNormals();
            hedron->UpdateEdgeVisibilities();
            return hedron.release();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

private:
    void AddFace(const std::vector<int>& face)
    {
        KtGeVertex3dPtrList loop;
        for (int i : face)
            loop.AddTail(m_vertices[static_cast<std::size_t>(i)]);
        for (std::size_t i = 0; i < loop.size(); ++i)
            for (std::size_t j = i + 1; j < loop.size(); ++j)
                if (loop[i] == loop[j] || loop[i]->isEqualTo(*loop[j], KtGe::m_tol))
                    return;
        AcGePlane plane;
        if (!KtGe::FitPlane(KtGePoint3dPtrList(loop.begin(), loop.end()), plane))
            return;
        KtGeCoedge3dPtrList coedges;
        coedges.reserve(face.size());
        try {
            for (std::size_t i = 0; i < face.size(); ++i) {
                const int a = face[i], b = face[(i + 1) % face.size()];
                bool reversed = false;
                KtGeEdge3d* edge = Edge(a, b, reversed);
                coedges.AddTail(KtGeCoedge3d::Create(edge, reversed));
            }
        } catch (...) {
            for (KtGeCoedge3d* c : coedges)
                delete c;
            throw;
        }
        auto* made = new KtGeFace3d(plane, std::move(coedges), nullptr);
        m_faces.AddTail(made);
        for (KtGeCoedge3d* c : made->Coedges()) {
            c->StartVertex()->InsertFace(made);
            c->Edge()->InsertCoedge(c);
        }
    }

    // The edge between corners a and b, made from a to b when new.
    KtGeEdge3d* Edge(int a, int b, bool& reversed)
    {
        const auto lo = static_cast<std::uint64_t>(std::min(a, b)), hi = static_cast<std::uint64_t>(std::max(a, b));
        auto [it, fresh] = m_index.try_emplace((lo << 32) | hi, nullptr);
        if (fresh) {
            it->second = KtGeEdge3d::Create(m_vertices[static_cast<std::size_t>(a)],
                                            m_vertices[static_cast<std::size_t>(b)]);
            m_edges.AddTail(it->second);
            reversed = false;
        } else {
            reversed = it->second->StartVertex() != m_vertices[static_cast<std::size_t>(a)];
        }
        return it->second;
    }

    KtGeVertex3dPtrList m_vertices;
    KtGeEdge3dPtrList m_edges;
    KtGeFace3dPtrList m_faces;
    std::unordered_map<std::uint64_t, KtGeEdge3d*> m_index;
};

KtGeHedron* MakeHedron(const std::vector<AcGePoint3d>& corners, const std::vector<std::vector<int>>& faces)
{
    HedronBuilder builder;
    return builder.Build(corners, faces);
}

// Moves the poly's points that the test accepts by the displacement, in
// place or on a copy as the stretch says. A poly that loses some points to
// the stretch is no longer regular. Nothing moves, and nothing is copied,
// when no point is accepted or a moved point leaves the finite numbers.
template <class Accepts>
int StretchPoly(KtDbPoly& entity, const KtStretch& stretch, KtSet& set, Accepts accepts)
{
    const std::uint32_t count = entity.VertexCount();
    if (count == 0 || !entity.Points())
        return 1;
    std::vector<KtGePoint3d> points(count);
    std::vector<KtGeVertex> vertices(entity.HasVertexData() ? count : 0);
    KtGePoly poly;
    poly.m_points = points.data();
    poly.m_vertices = vertices.empty() ? nullptr : vertices.data();
    poly.m_count = count;
    if (!entity.GetPOLY(poly))
        return 1;
    std::uint32_t moved = 0;
    for (KtGePoint3d& p : points) {
        if (!accepts(p))
            continue;
        p = p + stretch.displacement;
        if (!Finite(p))
            return 1;
        ++moved;
    }
    if (moved == 0)
        return 1;
    const bool all = moved == count;
    return KtStretchApply(entity, stretch, set, [&](KtDbPoly& e) {
        if (e.SetPOLY(poly) != KT_STATUS_OK)
            return;
        if (!all)
            e.SetPolyFlags(e.PolyFlags() & ~KtDbPoly::kRegular);
    });
}

} // namespace

// ---- Faces ---------------------------------------------------------------------------

const KtGeHedron* KtDbPoly::GetHedron() const
{
    if (!m_hedron && !(m_flags & kHedronFailed)) {
        m_hedron.reset(CreateHedron());
        if (!m_hedron)
            m_flags |= kHedronFailed;
    }
    return m_hedron.get();
}

KtGeHedron* KtDbPoly::CreateHedron() const
{
    const std::uint32_t n = m_count;
    if (n == 0 || m_points.size() < n || !std::isfinite(m_thickness))
        return nullptr;
    for (std::uint32_t i = 0; i < n; ++i)
        if (!Finite(m_points[i]))
            return nullptr;
    std::vector<AcGePoint3d> corners;
    std::vector<std::vector<int>> faces;
    if (std::fabs(m_thickness) < kThicknessTol) {
        // A flat poly has faces only as a solid-filled region of a 3D program.
        if (!KtGetEntityAidsHost().Is3D() || !IsClosed() || n < 3 || Property().PatternMethod() != kFillSolid)
            return nullptr;
        corners.assign(m_points.begin(), m_points.begin() + n);
        for (std::uint32_t i = 0; i + 2 < n; ++i)
            faces.push_back({0, static_cast<int>(i + 1), static_cast<int>(i + 2)});
        return MakeHedron(corners, faces);
    }
    // The walls: bottom and top corners alternate, one quad per segment, no
    // top or bottom face.
    const AcGeVector3d up = m_normal * m_thickness;
    if (!Finite(up))
        return nullptr;
    corners.reserve(2 * static_cast<std::size_t>(n));
    for (std::uint32_t i = 0; i < n; ++i) {
        corners.push_back(m_points[i]);
        corners.push_back(m_points[i] + up);
    }
    const std::uint32_t walls = IsClosed() ? n : n - 1;
    for (std::uint32_t k = 0; k < walls; ++k) {
        const int b0 = static_cast<int>(2 * k), b1 = static_cast<int>(2 * ((k + 1) % n));
        faces.push_back({b0, b1, b1 + 1, b0 + 1});
    }
    if (faces.empty())
        return nullptr;
    return MakeHedron(corners, faces);
}

KtSet* KtDbPoly::ExtrudeBy(const KtGeMatrix3d& m)
{
    auto set = std::make_unique<KtSet>(GetDwg(), 0, 0);
    ClearCache();
    KtProperty face = Property();
    face.SetPattern(0, 0);
    face.SetMode(0);
    const std::uint32_t n = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
    const bool data = HasVertexData() && m_vertices.size() >= n;
    // The face of the segment from a to b: a, a moved, b moved, b. A segment
    // without length has no face (it would be a line).
    auto addFace = [&](std::uint32_t a, std::uint32_t b) {
        if (m_points[a].isEqualTo(m_points[b]))
            return;
        KtGePoint3d corners[4] = {m_points[a], m_points[a], m_points[b], m_points[b]};
        corners[1].transformBy(m);
        corners[2].transformBy(m);
        for (const KtGePoint3d& c : corners)
            if (!Finite(c))
                return;
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed;
        poly.m_count = 4;
        poly.m_points = corners;
        KtDbEntity* made = nullptr;
        if (CAD_EntAddPoly(GetDwg(), poly, nullptr, face, &made) && made)
            set->Add(made);
    };
    std::uint32_t loop = 0;
    for (std::uint32_t i = 1; i <= n; ++i) {
        if (i == n) {
            if (IsClosed())
                addFace(i - 1, loop);
            break;
        }
        if (data && m_vertices[i].isLoopHeader()) {
            addFace(i - 1, loop);
            loop = i;
        } else {
            addFace(i - 1, i);
        }
    }
    return set.release();
}

KtSet* KtDbPoly::Flatten(const AcGePlane& plane) const
{
    if (const KtGeHedron* hedron = GetHedron(); hedron && !hedron->Faces().IsEmpty())
        return CAD_FlattenHedron(hedron, plane, Property());
    std::unique_ptr<KtSet> set;
    try {
        set = std::make_unique<KtSet>();
        const std::uint32_t n = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
        KtGePoly poly;
        GetPOLY(poly);
        poly.m_count = n;
        const bool data = poly.hasVertexData();
        const std::uint32_t segments = n == 0 ? 0 : (IsClosed() ? n : n - 1);
        for (std::uint32_t i = 0; i < segments; ++i) {
            const int next = poly.findNextVertex(static_cast<int>(i));
            if (next < 0 || static_cast<std::uint32_t>(next) >= n)
                continue;
            const AcGePoint3d& a = m_points[i];
            const AcGePoint3d& b = m_points[static_cast<std::uint32_t>(next)];
            if (a.isEqualTo(b))
                continue; // a repeated point draws nothing
            CAD_FlatCurve flat;
            AcGeCircArc3d arc;
            if (data && m_vertices[i].hasBulge() && KtGe::bulgeToArc3d(a, b, m_vertices[i].bulge, m_normal, arc))
                flat = CAD_FlattenProject(arc, plane);
            else
                flat = CAD_FlattenProject(AcGeLineSeg3d(a, b), plane);
            if (std::unique_ptr<KtDbEntity> e = CAD_FlattenEntity(flat, Property())) {
                e->setNormal(AcGeVector3d::kZAxis);
                set->Add(e.release());
            }
        }
    } catch (const std::bad_alloc&) {
        if (set)
            set->DeleteEntities(0);
        CAD_MsgOutOfMemory();
        return nullptr;
    }
    if (!set->IsAny())
        return nullptr;
    return set.release();
}

// ---- Transforms and stretches ------------------------------------------------------

int KtDbPoly::TransformBy(const KtGeMatrix3d& m)
{
    const std::uint32_t n = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
    std::vector<KtGePoint3d> points(m_points.begin(), m_points.begin() + n);
    for (KtGePoint3d& p : points) {
        p.transformBy(m);
        if (!Finite(p))
            return 0; // a matrix that sends a point off the numbers changes nothing
    }
    KtEntityChange change(*this);
    std::copy(points.begin(), points.end(), m_points.begin());
    if (HasVertexData() && m.IsMirrored())
        for (KtGeVertex& v : m_vertices)
            v.bulge = -v.bulge;
    if (m_normal.x != 0.0 || m_normal.y != 0.0 || m_normal.z != 0.0) {
        AcGeVector3d normal = m_normal;
        normal.transformBy(m);
        if (Finite(normal) && !normal.isZeroLength())
            m_normal = normal.normal();
    }
    if (!m.IsUniScaledOrtho() && Type() == kTypeRegular) {
        m_flags &= ~kRegular;
        m_polyType = PolyFlagToType(m_flags);
    }
    KtDbEntity::TransformBy(m);
    ClearCache();
    return 1;
}

int KtDbPoly::Stretch2D(const KtStretch& stretch, KtSet& set)
{
    return StretchPoly(*this, stretch, set, [&](const KtGePoint3d& p) {
        return CAD_PointInRegion2D(p, stretch.box2d, stretch.polygon, stretch.regionKind, kRegionInside);
    });
}

int KtDbPoly::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    if (!view)
        return 0;
    return StretchPoly(*this, stretch, set, [&](const KtGePoint3d& p) {
        KtGePoint3d nc;
        view->MapXYZ_WCtoNC(p, nc);
        return CAD_PointInRegion3D(nc, stretch.regionKind, stretch.box3d, stretch.polygon, kRegionInside);
    });
}
