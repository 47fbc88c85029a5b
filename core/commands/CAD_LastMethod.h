#pragma once
// The draw method each family of drawing tools used last: one command id per
// family, kept for the program's run (never saved). A 2D family's commands
// store their own id when they start, so the family's draw-method menu and
// its generic command follow the user's last choice; the 3D families keep
// their fixed method.
extern "C" {
// Line (216), polyline (224), arc (228), circle (233), polygon (246),
// curve (249), dimension (256), marker (212) and text (239) families.
int CAD_GetLastLineMethod();
int CAD_GetLastPolylineMethod();
int CAD_GetLastArcMethod();
int CAD_GetLastCircleMethod();
int CAD_GetLastPolygonMethod();
int CAD_GetLastCurveMethod();
int CAD_GetLastDimensionMethod();
int CAD_GetLastMarkerMethod();
int CAD_GetLastTextMethod();
// Box (1625), sphere (1628), cylinder (1633), cone (1638) and torus (1643):
// no setter changes them.
int CAD_GetLastBoxMethod();
int CAD_GetLastSphereMethod();
int CAD_GetLastCylinderMethod();
int CAD_GetLastConeMethod();
int CAD_GetLastTorusMethod();

// Each stores the command id given as its family's method.
void CAD_SetLastLineMethod(int commandId);
void CAD_SetLastPolylineMethod(int commandId);
void CAD_SetLastArcMethod(int commandId);
void CAD_SetLastCircleMethod(int commandId);
void CAD_SetLastPolygonMethod(int commandId);
void CAD_SetLastCurveMethod(int commandId);
void CAD_SetLastDimensionMethod(int commandId);
void CAD_SetLastMarkerMethod(int commandId);
void CAD_SetLastTextMethod(int commandId);
}

#include <vector>

// One family of drawing tools: the control id of its draw-method menu, its
// methods in the menu's order, the generic command that starts the method
// last used (0 for none), and the family's getter and setter (null for the
// 3D families, whose method is fixed).
struct KtDrawMethodFamily {
    int controlId;
    std::vector<int> methods;
    int genericCommand;
    int (*get)();
    void (*set)(int commandId);
};
// The fourteen families, line first.
const std::vector<KtDrawMethodFamily>& KtDrawMethodFamilies();
// The family listing commandId among its methods; null when none does.
const KtDrawMethodFamily* KtDrawMethodFamilyOf(int commandId);
// The family whose generic command is commandId; null when none is.
const KtDrawMethodFamily* KtDrawMethodFamilyOfGeneric(int commandId);
// A drawing command starting: its id becomes its family's method (the
// ellipses count as circles or arcs, the segment polyline as a polyline or
// a line, by their own id). An id of no family, or of a fixed family,
// changes nothing.
void KtRememberDrawMethod(int commandId);
