#pragma once
// A polyline's geometry copied out of its entity into arrays of its own, so
// that a trim engine can edit it in place and write it back (or throw it
// away) without touching the entity until then. The arrays hold the
// polyline's points plus room for a few more; the vertex records are always
// there (all zero when the polyline has none, which its flag 0x20 tells).
#include <cstdint>
#include <vector>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

class KtDbEntity;
class KtDwg;

class KtTrimPolyCopy {
public:
    // False (the copy empty) for an entity without polyline geometry.
    bool Read(const KtDbEntity* entity, std::uint32_t room);
    KtGePoly& Poly() { return m_poly; }
    const KtGePoly& Poly() const { return m_poly; }
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(m_points.size()); }
    int Count() const { return static_cast<int>(m_poly.m_count); }
    KtGePoint3d& Point(int i) { return m_points[static_cast<size_t>(i)]; }
    KtGeVertex& Vertex(int i) { return m_vertices[static_cast<size_t>(i)]; }

private:
    std::vector<KtGePoint3d> m_points;
    std::vector<KtGeVertex> m_vertices;
    KtGePoly m_poly;
};

// Writes the copy into entity (erased from the screen first, drawn again on
// success); false when the polyline layer refused it.
bool CAD_TrimWritePoly(KtDwg* dwg, KtDbEntity* entity, KtGePoly& poly);

// The entity an engine's in/out pointer names, held by its id: after a
// roll-back (which may have made the entity anew) Restore names it again,
// or null when it is gone.
class KtTrimHeld {
public:
    KtTrimHeld(KtDwg* dwg, KtDbEntity** slot);
    void Restore();

private:
    KtDwg* m_dwg;
    KtDbEntity** m_slot;
    KtDbEntity* m_entity;
    std::uint32_t m_uid;
};
