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

const std::vector<KtDrawMethodFamily>& KtDrawMethodFamilies()
{
    static const std::vector<KtDrawMethodFamily> families = {
        {3687, {216, 608, 217, 218, 221, 222, 223}, 203, CAD_GetLastLineMethod, CAD_SetLastLineMethod},
        {3690, {224, 79, 598, 597, 227}, 204, CAD_GetLastPolylineMethod, CAD_SetLastPolylineMethod},
        {3680, {228, 229, 230, 406, 412}, 205, CAD_GetLastArcMethod, CAD_SetLastArcMethod},
        {3682, {233, 234, 235, 236, 237, 238, 269, 247}, 206, CAD_GetLastCircleMethod, CAD_SetLastCircleMethod},
        {3689, {245, 201, 241, 242, 243, 244, 246, 349}, 208, CAD_GetLastPolygonMethod, CAD_SetLastPolygonMethod},
        {3684, {249, 250}, 209, CAD_GetLastCurveMethod, CAD_SetLastCurveMethod},
        {3696, {256, 257, 259, 258, 260, 261, 262, 263, 264, 265}, 0, CAD_GetLastDimensionMethod,
            CAD_SetLastDimensionMethod},
        {3688, {212, 213, 214}, 0, CAD_GetLastMarkerMethod, CAD_SetLastMarkerMethod},
        {3692, {239, 612}, 0, CAD_GetLastTextMethod, CAD_SetLastTextMethod},
        {3681, {1624, 1625}, 1623, CAD_GetLastBoxMethod, nullptr},
        {3691, {1627, 1628, 1629, 1630}, 1626, CAD_GetLastSphereMethod, nullptr},
        {3685, {1632, 1633, 1634, 1635}, 1631, CAD_GetLastCylinderMethod, nullptr},
        {3683, {1637, 1638, 1639, 1640}, 1636, CAD_GetLastConeMethod, nullptr},
        {3693, {1642, 1643, 1644}, 1641, CAD_GetLastTorusMethod, nullptr},
    };
    return families;
}

const KtDrawMethodFamily* KtDrawMethodFamilyOf(int commandId)
{
    for (const KtDrawMethodFamily& family : KtDrawMethodFamilies())
        for (int method : family.methods)
            if (method == commandId)
                return &family;
    return nullptr;
}

const KtDrawMethodFamily* KtDrawMethodFamilyOfGeneric(int commandId)
{
    if (commandId == 0)
        return nullptr;
    for (const KtDrawMethodFamily& family : KtDrawMethodFamilies())
        if (family.genericCommand == commandId)
            return &family;
    return nullptr;
}

void KtRememberDrawMethod(int commandId)
{
    const KtDrawMethodFamily* family = KtDrawMethodFamilyOf(commandId);
    if (family && family->set)
        family->set(commandId);
}
