#pragma once
// What the polyline's edit dialog and edit-bar entries need of the folders
// above the polyline library: the drawing commands' poly-type change and
// the planner's test for one of its own area polys and its inquiry rows. Each folder installs
// its call once when it is loaded; without one the type change is refused
// and no poly is a planner poly.
class KtDbEntity;
class KtDlg_InquireProperties;
class KtView;

struct KtPolyEditHooks {
    // Changes the entity's poly type (0 to 8) as the poly-type controls do;
    // false when refused.
    bool (*setPolyType)(KtView* view, int type, KtDbEntity* entity) = nullptr;
    // The entity is an area or path poly tied to a planner group.
    bool (*isPlannerPoly)(const KtDbEntity* entity) = nullptr;
    // A landscape program's inquiry rows of a poly (its group, catalogue
    // object, size, price and call-out), from row on; the next row.
    int (*inquireRows)(KtDbEntity* entity, KtDlg_InquireProperties* dialog, int row) = nullptr;
};

KtPolyEditHooks& KtGetPolyEditHooks();

// The entity's poly type through the installed change; false without one.
bool CAD_EntSetPolyType(KtView* view, int type, KtDbEntity* entity, int flags);
