// The hedron operations that compute rather than store: smooth vertex
// normals, crease visibility, quad meshes from a grid of points, and the cut
// by a plane.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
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
// cells much wider than the tolerance: an equal point lies in the same cell
// or, for a point within the tolerance of a cell's side, in the cell beyond
// that side. Points too large for a cell number are compared one by one; a
// point that is not a number equals none. The cells are an open-addressed
// table of chains threaded through one array of entries, so that a lookup
// touches one slot and no cell allocates.
class PointWelder {
public:
    explicit PointWelder(std::size_t expected)
    {
        std::size_t size = 16;
        while (size < 2 * expected)
            size *= 2;
        m_slots.assign(size, Slot{});
        m_entries.reserve(expected);
    }

    // The vertex of the first earlier point equal to p, or null when there
    // is none; p is remembered, with the vertex it got or with the one that
    // SetLastVertex gives it.
    KtGeVertex3d* Weld(const KtGePoint3d& p)
    {
        const uint32_t none = kNone;
        uint32_t best = none;
        auto consider = [&](uint32_t head) {
            for (uint32_t i = head; i != none; i = m_entries[i].next)
                if ((best == none || i < best) && m_entries[i].point->IsEqualTo(p, KtGe::m_tol))
                    best = i;
        };
        int64_t c[3];
        int lo[3], hi[3];
        const bool hashed = cellOf(p, c, lo, hi);
        if (hashed) {
            for (int dx = lo[0]; dx <= hi[0]; ++dx)
                for (int dy = lo[1]; dy <= hi[1]; ++dy)
                    for (int dz = lo[2]; dz <= hi[2]; ++dz) {
                        const Slot& slot = m_slots[find(Key{c[0] + dx, c[1] + dy, c[2] + dz})];
                        if (slot.head != none)
                            consider(slot.head);
                    }
        } else if (finite(p)) {
            // Near the end of the range of cell numbers a hashed point may
            // still be within the tolerance.
            for (const Slot& slot : m_slots)
                if (slot.head != none)
                    consider(slot.head);
        }
        consider(m_outside);
        KtGeVertex3d* v = best != none ? m_entries[best].vertex : nullptr;
        // Entries are numbered in the order of the points, and each chain
        // runs from the newest to the oldest.
        uint32_t self = static_cast<uint32_t>(m_entries.size());
        if (hashed) {
            Slot& slot = m_slots[find(Key{c[0], c[1], c[2]})];
            slot.key = Key{c[0], c[1], c[2]};
            m_entries.push_back({&p, v, slot.head});
            slot.head = self;
        } else {
            m_entries.push_back({&p, v, m_outside});
            m_outside = self;
        }
        return v;
    }
    void SetLastVertex(KtGeVertex3d* v) { m_entries.back().vertex = v; }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct Entry {
        const KtGePoint3d* point;
        KtGeVertex3d* vertex;
        uint32_t next;
    };
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key& k) const { return x == k.x && y == k.y && z == k.z; }
    };
    struct Slot {
        Key key{0, 0, 0};
        uint32_t head = kNone; // kNone: the slot is free
    };

    static uint64_t mix(uint64_t h)
    {
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBULL;
        return h ^ (h >> 31);
    }
    // The slot of k, or the free slot where it belongs. The table is at
    // least twice as large as the points, so a free slot is always found.
    std::size_t find(const Key& k) const
    {
        uint64_t h = mix(static_cast<uint64_t>(k.x) ^ mix(static_cast<uint64_t>(k.y) ^ mix(static_cast<uint64_t>(k.z))));
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask)
            if (m_slots[i].head == kNone || m_slots[i].key == k)
                return i;
    }

    static bool finite(const AcGePoint3d& p)
    {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
    // The cell of p and, per axis, whether the cell below (lo -1) or above
    // (hi +1) may hold an equal point too. Twice the tolerance decides, so
    // that rounding near a side never skips a cell.
    bool cellOf(const AcGePoint3d& p, int64_t c[3], int lo[3], int hi[3]) const
    {
        const double v[3] = {p.x, p.y, p.z};
        const double reach = 2.0 * KtGe::m_tol.equalPoint();
        for (int i = 0; i < 3; ++i) {
            double q = std::floor(v[i] / m_cell);
            // Far inside the range of cell numbers, so that a neighbour's
            // number cannot overflow either; not a number fails here too.
            if (!(std::fabs(q) < 4e18))
                return false;
            c[i] = static_cast<int64_t>(q);
            lo[i] = std::floor((v[i] - reach) / m_cell) < q ? -1 : 0;
            hi[i] = std::floor((v[i] + reach) / m_cell) > q ? 1 : 0;
        }
        return true;
    }

    // Far wider than the tolerance, so that almost every point looks into
    // its own cell only, and far below any spacing of points a drawing
    // meshes, so that a cell holds one point or copies of it.
    const double m_cell = std::max(1e-6, 8.0 * KtGe::m_tol.equalPoint());
    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
    uint32_t m_outside = kNone;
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
        hedron->m_vertices.reserve(static_cast<std::size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            const KtGePoint3d& p = points[static_cast<int>(i)];
            KtGeVertex3d* v = welder.Weld(p);
            if (!v) {
                auto fresh = std::make_unique<KtGeVertex3d>(p);
                hedron->m_vertices.AddTail(fresh.get());
                v = fresh.release();
                welder.SetLastVertex(v);
            }
            grid[static_cast<std::size_t>(i)] = v;
        }
        hedron->m_extent.SetDirty(true);
        for (std::size_t i = 0; i < hedron->m_vertices.size(); ++i)
            hedron->m_vertices[i]->m_index = static_cast<int32_t>(i);
        hedron->m_edges.reserve(static_cast<std::size_t>(2 * count));
        hedron->m_faces.reserve(static_cast<std::size_t>(count));

        EdgeIndex index(hedron->m_vertices.size());
        auto at = [&](int r, int c) { return grid[static_cast<std::size_t>(static_cast<int64_t>(r) * n + c)]; };
        KtGeVertex3dPtrList loop;
        loop.reserve(4);
        auto quad = [&](KtGeVertex3d* a, KtGeVertex3d* b, KtGeVertex3d* c, KtGeVertex3d* d) {
            KtGeVertex3d* cycle[4] = {a, b, c, d};
            loop.clear();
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
