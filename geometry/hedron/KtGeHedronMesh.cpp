// The hedron operations that compute rather than store: smooth vertex
// normals, crease visibility, quad meshes from a grid of points, and the cut
// by a plane.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/hedron/KtGeHedronEdgeIndex.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePointArray.h"

namespace {

// cos(1 rad): faces meeting at less than one radian shade as one surface.
constexpr double kSmoothCosine = 0.5403023058681398;
// |d| below this puts a vertex on a slicing plane.
constexpr double kOnPlane = 1e-6;

} // namespace

void KtGeCoedge3d::UpdateVertexNormal(double cosineLimit)
{
    if (!m_face)
        return;
    AcGeVector3d own = m_face->Plane().normal();
    AcGeVector3d sum = own;
    if (const KtGeVertex3d* start = StartVertex()) {
        for (const KtGeFace3d* f : start->Faces()) {
            if (f == m_face)
                continue;
            AcGeVector3d n = f->Plane().normal();
            if (n.dotProduct(own) > cosineLimit)
                sum += n;
        }
    }
    m_vertexNormal = sum.normal(AcGeContext::gTol);
}

bool KtGeEdge3d::IsCrease() const
{
    if (m_coedges.GetCount() % 2 == 1)
        return true;
    for (std::size_t i = 0; i < m_coedges.size(); ++i) {
        const KtGeFace3d* a = m_coedges[i]->Face();
        for (std::size_t j = i + 1; j < m_coedges.size(); ++j) {
            const KtGeFace3d* b = m_coedges[j]->Face();
            if (a && b && !a->Plane().isCoplanarTo(b->Plane(), AcGeContext::gTol))
                return true;
        }
    }
    return false;
}

bool KtGeEdge3d::UpdateVisibility()
{
    m_visible = IsCrease();
    return m_visible;
}

void KtGeHedron::UpdateVertexNormals()
{
    for (KtGeFace3d* f : m_faces)
        for (KtGeCoedge3d* c : f->Coedges())
            c->UpdateVertexNormal(kSmoothCosine);
}

void KtGeHedron::UpdateEdgeVisibilities()
{
    for (KtGeEdge3d* e : m_edges)
        e->UpdateVisibility();
}

// ---- CreateMesh

namespace {

// Finds, for each point of a grid, the first earlier point equal to it
// within the global tolerance (per coordinate, strictly), through a hash of
// cells at least as wide as the tolerance: an equal point lies in the same
// or a neighbouring cell. Points too large for a cell number are compared
// one by one; a point that is not a number equals none.
class PointWelder {
public:
    explicit PointWelder(std::size_t expected) { m_cells.reserve(expected); }

    // The vertex of the first earlier point equal to p, or fresh when there
    // is none; p is remembered with the vertex it got.
    KtGeVertex3d* Weld(const KtGePoint3d& p, KtGeVertex3d* fresh)
    {
        const Entry* best = nullptr;
        auto consider = [&](const std::vector<Entry>& entries) {
            for (const Entry& e : entries)
                if ((!best || e.order < best->order) && e.point->IsEqualTo(p, KtGe::m_tol))
                    best = &e;
        };
        int64_t c[3];
        const bool hashed = cellOf(p, c);
        if (hashed) {
            for (int64_t dx = -1; dx <= 1; ++dx)
                for (int64_t dy = -1; dy <= 1; ++dy)
                    for (int64_t dz = -1; dz <= 1; ++dz) {
                        auto it = m_cells.find(Key{c[0] + dx, c[1] + dy, c[2] + dz});
                        if (it != m_cells.end())
                            consider(it->second);
                    }
        } else if (finite(p)) {
            // Near the end of the range of cell numbers a hashed point may
            // still be within the tolerance.
            for (const auto& cell : m_cells)
                consider(cell.second);
        }
        consider(m_outside);
        KtGeVertex3d* v = best ? best->vertex : fresh;
        Entry entry{&p, v, m_order++};
        if (hashed)
            m_cells[Key{c[0], c[1], c[2]}].push_back(entry);
        else
            m_outside.push_back(entry);
        return v;
    }

private:
    struct Entry {
        const KtGePoint3d* point;
        KtGeVertex3d* vertex;
        uint64_t order;
    };
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key& k) const { return x == k.x && y == k.y && z == k.z; }
    };
    struct Hash {
        std::size_t operator()(const Key& k) const
        {
            uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL;
            h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
            h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
            return static_cast<std::size_t>(h);
        }
    };

    static bool finite(const AcGePoint3d& p)
    {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
    bool cellOf(const AcGePoint3d& p, int64_t c[3]) const
    {
        const double v[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            double q = std::floor(v[i] / m_cell);
            // Far inside the range of cell numbers, so that a neighbour's
            // number cannot overflow either; not a number fails here too.
            if (!(std::fabs(q) < 4e18))
                return false;
            c[i] = static_cast<int64_t>(q);
        }
        return true;
    }

    // Twice the tolerance: an equal point is at most one cell away.
    double m_cell = std::max(2.0 * KtGe::m_tol.equalPoint(), 1e-300);
    std::unordered_map<Key, std::vector<Entry>, Hash> m_cells;
    std::vector<Entry> m_outside;
    uint64_t m_order = 0;
};

} // namespace

KtGeHedron* KtGeHedron::CreateMesh(const KtGePoint3dArray& points, int m, int n, bool closeColumns, bool closeRows)
{
    if (m < 0 || n < 0)
        return nullptr;
    const int64_t count = static_cast<int64_t>(m) * n;
    if (count > points.GetSize())
        return nullptr;
    try {
        auto hedron = std::make_unique<KtGeHedron>();
        std::vector<KtGeVertex3d*> grid(static_cast<std::size_t>(count));
        PointWelder welder(static_cast<std::size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            const KtGePoint3d& p = points[static_cast<int>(i)];
            auto fresh = std::make_unique<KtGeVertex3d>(p);
            KtGeVertex3d* v = welder.Weld(p, fresh.get());
            grid[static_cast<std::size_t>(i)] = v;
            if (v == fresh.get())
                hedron->m_vertices.AddTail(fresh.release());
        }
        hedron->m_extent.SetDirty(true);

        EdgeIndex index;
        index.Reserve(static_cast<std::size_t>(2 * count + 16));
        auto at = [&](int r, int c) { return grid[static_cast<std::size_t>(static_cast<int64_t>(r) * n + c)]; };
        auto quad = [&](KtGeVertex3d* a, KtGeVertex3d* b, KtGeVertex3d* c, KtGeVertex3d* d) {
            KtGeVertex3d* cycle[4] = {a, b, c, d};
            KtGeVertex3dPtrList loop;
            for (int k = 0; k < 4; ++k)
                if (cycle[k] != cycle[(k + 1) % 4])
                    loop.AddTail(cycle[k]);
            if (loop.size() >= 3)
                hedron->insertFace(loop, nullptr, nullptr, &index, true);
        };
        for (int r = 0; r + 1 < m; ++r) {
            for (int c = 0; c + 1 < n; ++c)
                quad(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
            if (closeColumns && n > 0)
                quad(at(r, n - 1), at(r, 0), at(r + 1, 0), at(r + 1, n - 1));
        }
        if (closeRows && m > 0) {
            for (int c = 0; c + 1 < n; ++c)
                quad(at(m - 1, c), at(m - 1, c + 1), at(0, c + 1), at(0, c));
            if (closeColumns && n > 0)
                quad(at(m - 1, n - 1), at(m - 1, 0), at(0, 0), at(0, n - 1));
        }
        hedron->UpdateVertexNormals();
        hedron->UpdateEdgeVisibilities();
        return hedron.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- Slice

namespace {

constexpr int32_t kBehind = -1;
constexpr int32_t kOn = 0;
constexpr int32_t kInFront = 1;

} // namespace

bool KtGeHedron::Slice(const AcGePlane& plane)
{
    if (m_faces.IsEmpty())
        return false;
    const AcGePoint3d origin = plane.pointOnPlane();
    const AcGeVector3d normal = plane.normal();
    for (KtGeVertex3d* v : m_vertices) {
        double d = (*v - origin).dotProduct(normal);
        v->m_index = std::fabs(d) < kOnPlane ? kOn : (d > 0.0 ? kInFront : kBehind);
    }

    // The cut vertex of each edge, by the edge's position; edges made while
    // the faces are rebuilt get no position and no cut.
    const std::size_t edgeCount = m_edges.size();
    std::vector<KtGeVertex3d*> cut(edgeCount, nullptr);
    for (std::size_t i = 0; i < edgeCount; ++i) {
        KtGeEdge3d* e = m_edges[i];
        e->m_index = static_cast<int32_t>(i);
        KtGeVertex3d* s = e->StartVertex();
        KtGeVertex3d* t = e->EndVertex();
        if (!s || !t)
            continue;
        AcGeLineSeg3d segment(*s, *t);
        if (segment.isOn(plane, AcGeContext::gTol)) {
            s->m_index = kOn;
            t->m_index = kOn;
            continue;
        }
        AcGePoint3d p;
        if (!segment.intersectWith(plane, p, AcGeContext::gTol))
            continue;
        if (*s == p) {
            s->m_index = kOn;
        } else if (*t == p) {
            t->m_index = kOn;
        } else {
            KtGeVertex3d* v = InsertVertex(p);
            v->m_index = kOn;
            cut[i] = v;
        }
    }
    auto cutOf = [&](const KtGeEdge3d* e) -> KtGeVertex3d* {
        if (!e || e->m_index < 0 || static_cast<std::size_t>(e->m_index) >= edgeCount)
            return nullptr;
        return cut[static_cast<std::size_t>(e->m_index)];
    };

    // Only faces that were there before are walked, and their edges are the
    // ones numbered above (deleting a face shifts the list, not the numbers).
    KtGeFace3dPtrList walk(m_faces.begin(), m_faces.end());
    bool deleted = false;
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        KtGeFace3d* face = *it;
        if (face->Coedges().IsEmpty()) {
            deleted |= DeleteFace(face);
            continue;
        }
        KtGeVertex3dPtrList loop;
        int behind = 0, inFront = 0;
        for (const KtGeCoedge3d* c : face->Coedges()) {
            KtGeVertex3d* start = c->StartVertex();
            if (start) {
                if (start->m_index == kInFront) {
                    ++inFront;
                } else {
                    if (start->m_index == kBehind)
                        ++behind;
                    loop.AddTail(start);
                }
            }
            if (KtGeVertex3d* v = cutOf(c->Edge()))
                loop.AddTail(v);
        }
        if (behind == 0) {
            deleted |= DeleteFace(face);
        } else if (inFront > 0) {
            KtGeMaterial* copy = face->Material() ? face->Material()->Copy() : nullptr;
            AcGePlane own = face->Plane();
            if (!InsertFace(loop, &own, copy))
                delete copy;
            deleted |= DeleteFace(face);
        }
    }
    if (!deleted)
        return false;
    UpdateVertexNormals();
    UpdateEdgeVisibilities();
    return true;
}
