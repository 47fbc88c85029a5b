#pragma once
// What the entity operations object and the automatic selection ask of the
// subsystems above the entity database: the application's command flags and
// its AutoSelect setting, the user's selection, sets of entities, the edit
// bar, the grips, the stretch region test, the polyline vertex highlight, the
// last picked nested entity and the window focus. The application installs
// one implementation; until it does (and in tests without one) the answers
// below are those of a program with no selection, no bars and no grips.
#include <cstdint>
#include <vector>

#include "geometry/primitives/KtGeMatrix.h"

class KtDbEntity;
class KtGePoint3d;
class KtSet;
class KtStretch;

// An entry of the entity list a command hands to the user's selection.
using KtEntityHandle = KtDbEntity*;

class KtDbEntitiesHost {
public:
    virtual ~KtDbEntitiesHost() = default;

    // ---- Application ----------------------------------------------------------
    // The command flag word of a command id (0: an id without flags).
    virtual std::uint32_t GetCommandFlags(std::int32_t command) { (void)command; return 0; }
    // The AutoSelect setting; the default reads the program settings.
    virtual bool AutoSelectSetting();
    // Gives the keyboard focus back to the active window (the default asks
    // the window bridge).
    virtual void RestoreFocus();
    // The drawing variable SelectionCoordinateSystem.
    virtual void SetSelectionCoordinateSystem(std::int32_t value) { (void)value; }

    // ---- The user's selection ------------------------------------------------------
    // Its entities in order.
    virtual std::vector<KtDbEntity*> UserEntities() { return {}; }
    virtual void UserClear(bool redraw, bool update) { (void)redraw, (void)update; }
    // Makes list the selection's current entity list (the selection keeps it).
    virtual void MakeEntityListCurrent(std::vector<KtEntityHandle> list) { (void)list; }

    // ---- Sets of entities (the set never owns its entities) -----------------------
    // A new empty set of the drawing; null when sets cannot be made.
    virtual KtSet* NewSet() { return nullptr; }
    virtual void FreeSet(KtSet* set) { (void)set; }
    virtual std::vector<KtDbEntity*> SetEntities(KtSet* set) { (void)set; return {}; }
    virtual void SetAdd(KtSet* set, KtDbEntity* entity) { (void)set, (void)entity; }
    // Adds the set's entities to the drawing, each a recorded addition.
    virtual void SetAddToDwg(KtSet* set) { (void)set; }
    // Draws the entities once as one set; the default draws each in every
    // pane of its drawing.
    virtual void RenderEntities(const std::vector<KtDbEntity*>& entities);

    // ---- Bars and grips ----------------------------------------------------------
    virtual void SetAboutPoint(const KtGePoint3d& point) { (void)point; }
    virtual void Unrubberband() {}

    // ---- Region, polylines and picks ------------------------------------------------
    // Whether the stretch region touches the entity, for command.
    virtual bool EntityInRegion2D(KtDbEntity* entity, const KtStretch& stretch, std::int32_t command)
    {
        (void)entity, (void)stretch, (void)command;
        return false;
    }
    // Highlights vertex of a polyline; false when the entity is no polyline.
    virtual bool HighlightVertex(KtDbEntity* entity, std::int32_t vertex)
    {
        (void)entity, (void)vertex;
        return false;
    }
    // The nested entity last picked inside an insert or group, with the
    // placement that maps it into the drawing; null when none.
    virtual KtDbEntity* LastPickedNested(KtGeMatrix3d& placement) { (void)placement; return nullptr; }
    // The straight line of the polyline segment last picked, from its start
    // to its end; false when no pick recorded one.
    virtual bool LastPickedSegment(KtGePoint3d& start, KtGePoint3d& end)
    {
        (void)start, (void)end;
        return false;
    }
};

// The answers of a program without the subsystems above.
KtDbEntitiesHost& KtDefaultEntitiesHost();
