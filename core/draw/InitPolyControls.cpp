/*
 * Fills the edit bar for the polygon, polyline and curve commands. A per-command list gives the
 * controls in order, and a marker in it is swapped for the thickness control or dropped, depending
 * on the application's 3D flag. The message field closes every set.
 */
#include "core/draw/KtPolyControls.h"

#include <vector>

#include "core/entities/KtDbEntityAids.h"
#include "core/util/KtAppCommands.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// Marks where the extrusion-thickness control stands.
constexpr int kExtrusionMark = -1;

// The order of each list is the order in which the controls are added.
std::vector<int> ControlsOf(int commandId)
{
    switch (commandId) {
    case kCmdPolygonRotatedRectangle:
        return {kCtlPolygonMethodMenu, kCtlPolyDivider, kExtrusionMark, kCtlPolyWidth};
    case kCmdPolygonRectangle:
    case kCmdPolygonRectangle2:
        return {kCtlPolygonMethodMenu, kCtlPolyDivider, kCtlGridAlign, kExtrusionMark, kCtlPolyWidth};
    case kCmdPolylineSingle:
        return {kCtlPolylineMethodMenu, kCtlPolyDivider, kExtrusionMark, kCtlSegWidth, kCtlSegBulge};
    case kCmdPolylineSketch:
        return {kCtlPolylineMethodMenu, kCtlPolyDivider, kExtrusionMark, kCtlPolyWidth};
    case kCmdPolygonIrregular:
        return {kCtlPolygonMethodMenu, kCtlPolyDivider, kExtrusionMark, kCtlSegWidth, kCtlSegBulge};
    case kCmdCloudIrregular:
        return {kCtlPolygonMethodMenu, kCtlPolyDivider, kExtrusionMark, kCtlSegWidth, kCtlCloudBulge};
    case kCmdCurveFitted:
    case kCmdCurveSpline:
        return {kCtlCurveMethodMenu, kCtlPolyDivider, kExtrusionMark, kCtlClosedCurve, kCtlPolyWidth};
    default:
        // An unlisted command still gets a control set, holding just the message field.
        return {};
    }
}

} // namespace

int InitPolyControls(int commandId, unsigned)
{
    KtControlBarFace* bar = KtEditBarFace();
    // Nothing may be added unless the bar accepted the set; a set that was begun is closed by
    // EndControlSet below.
    if (!bar || !bar->BeginControlSet(commandId))
        return 0;
    KtAppCommands* commands = KtGetAppCommands();
    // Without an application commands object the thickness control is left out.
    const bool extrusion = commands && (commands->AppFlags() & kPolyAppFlag3D);
    for (int id : ControlsOf(commandId)) {
        if (id != kExtrusionMark)
            bar->AddControl(id, 0, false);
        else if (extrusion)
            bar->AddControl(kCtlPolyExtrusion, 0, false);
    }
    bar->AddMessage(kCtlPolyMessage, kCtlPolyMessageStyle, false);
    bar->EndControlSet();
    return 1;
}
