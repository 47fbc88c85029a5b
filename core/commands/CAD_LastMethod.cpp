#include "core/commands/CAD_LastMethod.h"

#include "resources/kt2/Kt2CommandIds.h"

namespace {

// Each family's method, at its default until a command of the family
// starts.
int gLine = kCmdLineSingle;
int gPolyline = kCmdPolylineSingle;
int gArc = kCmdArc3Points;
int gCircle = kCmdCircleCenterSide;
int gPolygon = kCmdPolygonIrregular;
int gCurve = kCmdCurveFitted;
int gDimension = kCmdDimensionHorizontal;
int gMarker = kCmdMarkerPoint;
int gText = kCmdTextPoint;

} // namespace

extern "C" {

int CAD_GetLastLineMethod() { return gLine; }
int CAD_GetLastPolylineMethod() { return gPolyline; }
int CAD_GetLastArcMethod() { return gArc; }
int CAD_GetLastCircleMethod() { return gCircle; }
int CAD_GetLastPolygonMethod() { return gPolygon; }
int CAD_GetLastCurveMethod() { return gCurve; }
int CAD_GetLastDimensionMethod() { return gDimension; }
int CAD_GetLastMarkerMethod() { return gMarker; }
int CAD_GetLastTextMethod() { return gText; }

int CAD_GetLastBoxMethod() { return kCmdCommand1625; }
int CAD_GetLastSphereMethod() { return kCmdCommand1628; }
int CAD_GetLastCylinderMethod() { return kCmdCommand1633; }
int CAD_GetLastConeMethod() { return kCmdCommand1638; }
int CAD_GetLastTorusMethod() { return kCmdCommand1643; }

void CAD_SetLastLineMethod(int commandId) { gLine = commandId; }
void CAD_SetLastPolylineMethod(int commandId) { gPolyline = commandId; }
void CAD_SetLastArcMethod(int commandId) { gArc = commandId; }
void CAD_SetLastCircleMethod(int commandId) { gCircle = commandId; }
void CAD_SetLastPolygonMethod(int commandId) { gPolygon = commandId; }
void CAD_SetLastCurveMethod(int commandId) { gCurve = commandId; }
void CAD_SetLastDimensionMethod(int commandId) { gDimension = commandId; }
void CAD_SetLastMarkerMethod(int commandId) { gMarker = commandId; }
void CAD_SetLastTextMethod(int commandId) { gText = commandId; }

} // extern "C"
