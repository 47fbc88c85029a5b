#pragma once
// What the corner, chamfer and fillet engines share beyond the pass: the
// working copy of a polyline reached by index, its write back, and the
// picked entities held by id across a roll-back.
#include <cstdint>

#include "core/geomops/CAD_TrimEngine.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

class KtDbEntity;
class KtDwg;

// The engines' working copy of a polyline (KtTrimWorkPoly) with its points
// and vertex records reached by index; the records are always there (all
// zero when the polyline has none, which its flag 0x20 tells).
class KtTrimPolyCopy : public KtTrimWorkPoly {
public:
    int Count() { return static_cast<int>(Poly().m_count); }
    KtGePoint3d& Point(int i) { return Poly().m_points[i]; }
    KtGeVertex& Vertex(int i) { return Poly().m_vertices[i]; }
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
