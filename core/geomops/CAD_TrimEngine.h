#pragma once
// What every trim engine shares: the all-or-nothing pass and the small steps
// each engine takes around its edit (the pick's highlight, the 3D refusal,
// the property of new pieces, the vertex limit, the screen update).
//
// The engines edit entities of the drawing document through the polyline
// layer, so they are built into kt2_trim (core/trim/CMakeLists.txt), which
// stands above kt2_polys and below the commands of core/edit; their headers
// live here beside the cut rules they use.
//
// An engine runs inside the caller's undo step. It opens a KtTrimPass at its
// entry; every way out that is not a whole success goes through Fail (or the
// destructor), which rolls the open undo group back to where the pass began,
// puts the unique-id counter back and redraws the views: the drawing is as
// it was, the user's entities included, and the answer is 0.
#include <cstdint>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtProperty.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

#include <vector>

class KtDbEntity;
class KtDwg;

// The entity type codes (CAD_EntGetType) the engines tell apart.
enum KtTrimEntityType : std::int32_t {
    kTrimTypeLine = 1,
    kTrimTypeArc = 2,
    kTrimTypeCircle = 3,
    kTrimTypePolyline = 4,
    kTrimTypePolyRegular = 5,
    kTrimTypePolyIrregular = 6,
    kTrimTypeEllipse = 18,
};

class KtTrimPass {
public:
    // Records the open undo group's position and the unique-id counter.
    explicit KtTrimPass(KtDwg* dwg);
    // Without Commit: as Fail.
    ~KtTrimPass();
    KtTrimPass(const KtTrimPass&) = delete;
    KtTrimPass& operator=(const KtTrimPass&) = delete;

    // True when the changes can be rolled back: a drawing with an open undo
    // group. An engine changes nothing when this is false.
    bool CanRollBack() const { return m_state.IsValid(); }
    KtDwg* Dwg() const { return m_dwg; }
    // Keeps the changes. 1.
    int Commit();
    // Rolls back what was recorded since the pass began and redraws (once;
    // a later Fail or the destructor does nothing more). 0.
    int Fail();
    bool IsOpen() const { return m_open; }
    // An entity of the drawing by unique id, or null: after a rollback an
    // entity the caller held may be a new object (or gone), so a caller
    // that keeps one finds it again by its id.
    KtDbEntity* Find(std::uint32_t uid) const;

private:
    KtDwg* m_dwg;
    KtUndoState m_state;
    std::uint32_t m_lastUid = 0;
    bool m_open = true;
};

// Protocol step 1: the highlight the command set at the pick goes
// (KtDbEntities::Unhighlight (entity, 1)). A null entity is ignored.
void CAD_TrimUnhighlight(KtDwg* dwg, KtDbEntity* entity);
// Protocol step 2: true for a 3D entity, after "3D operations not yet
// implemented" was written to the message output (CAD_GeoNot3D).
bool CAD_TrimRefuse3D(const KtDbEntity* entity);
// Protocol step 3: the entity's image off the screen, and drawn in all panes.
// A null entity is ignored.
void CAD_TrimErase(KtDwg* dwg, KtDbEntity* entity);
void CAD_TrimRender(KtDwg* dwg, KtDbEntity* entity);
// Protocol step 4: the property record new pieces of source carry (a copy;
// no field record goes with it).
KtProperty CAD_TrimSourceProperty(const KtDbEntity* source);
// The vertex limit of a polyline: the setting MaxVertices, 0 when it reads
// as zero or below.
std::int64_t CAD_TrimMaxVertices();
// True when a polyline of count vertices would exceed the limit.
bool CAD_TrimWouldExceed(std::int64_t count);

// True when every coordinate of the point is finite: nothing else is written
// back into a drawing.
bool CAD_TrimIsFinite(const KtGePoint3d& p);

// A polyline's geometry in arrays of its own with room for more vertices,
// for an engine to edit with the CAD_Poly operations (their capacity is
// Capacity()) before writing it back. The vertex array is always there
// (zero records when the polyline has none; its flag 0x20 tells).
class KtTrimWorkPoly {
public:
    // False (the copy empty) for an entity without polyline geometry or
    // room that cannot be had.
    bool Read(const KtDbEntity* entity, std::uint32_t room);
    KtGePoly& Poly() { return m_poly; }
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(m_points.size()); }

private:
    std::vector<KtGePoint3d> m_points;
    std::vector<KtGeVertex> m_vertices;
    KtGePoly m_poly;
};
