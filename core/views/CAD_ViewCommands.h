#pragma once
// The view commands: zooming to the drawing's extent, the sheet or the
// selection, zooming in and out by the zoom factor, the zoom and pan point
// commands, redraws, splitting, the scene stack, and the camera steps,
// standard views, projections and render types of 3D views. All of them
// work on one KtView and only choose and combine its operations.
//
// What they ask of the windows (the document's 3D view, the splitter) goes
// through KtViewCommandsHost, which the drawing windows install; without it
// no document has a 3D view and no window is split.
#include <cstdint>

#include "core/render/KtViewTypes.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"

class KtCmd_PanGetXYZ;
class KtView;
class AcGeVector3d;

// What the view commands ask of the drawing windows.
class KtViewCommandsHost {
public:
    virtual ~KtViewCommandsHost() = default;
    // Brings forward (or makes) the 3D view of view's document; false when
    // view has no document or the view cannot be made.
    virtual bool Activate3DView(KtView* /*view*/) { return false; }
    // Brings forward (or makes) the plan view of view's document; false as
    // for the 3D view.
    virtual bool ActivatePlanView(KtView* /*view*/) { return false; }
    // The splitter of view's frame has more than one row or column.
    virtual bool IsSplit(KtView* /*view*/) { return false; }
};

// Installs host (null: the defaults) and returns the one installed before.
KtViewCommandsHost* KtSetViewCommandsHost(KtViewCommandsHost* host);
KtViewCommandsHost& KtGetViewCommandsHost();

// The limits of zooming: the pick tolerance (world units per pick radius)
// below which no zoom in and above which no zoom out goes.
inline constexpr double kViewZoomInLimit = 5e-8;
inline constexpr double kViewZoomOutLimit = 5e9;

// A view command on view (steps 3 and 4 of choosing it: the caller has
// chosen the view); 1, or for the ids that reach CAD_ViewCommand3D its
// result. A null view does nothing and answers 1.
long CAD_ViewCommandExec(int id, KtView* view);

// The camera steps, standard views, projections and render types of a 3D
// view: 0, or for a standard view the status of CAD_ViewStandard.
int CAD_ViewCommand3D(int id, KtView* view);
// Shows the drawing from azimuth and elevation (parallel nonzero: in
// parallel projection), then zooms to its extent; always KT_STATUS_OK.
KtStatus CAD_ViewStandard(KtView* view, int parallel, KtGeAngle azimuth, KtGeAngle elevation);

// The zooms to a box of the drawing; 1.
int CAD_ViewZoomExtents(KtView* view);
int CAD_ViewZoomSheet(KtView* view);
int CAD_ViewZoomSelection(KtView* view);
// Redraws every view of the document of the application's current view; 1.
int CAD_ViewRedrawAll(KtView* view);

// One zoom step of view: id 335 or 321 zooms in, 336 or 322 zooms out, by
// (ZoomFactor - 1) × fraction + 1 with the drawing's ZoomFactor, about the
// selection (aboutSelection), the press of a running zoom command, or the
// centre of the view.
void CAD_ViewZoomStep(KtView* view, int id, bool aboutSelection, double fraction);

// Centres a 3D view on the world point under devicePoint and magnifies it
// by factor; 1 when the view changed, 0 when no point lies there.
int CAD_ViewCenterOnPoint(KtView* view, CPoint* devicePoint, double factor);

// Start the zoom-in, zoom-out and pan point commands.
void CAD_ViewStartZoomIn(KtView* view);
void CAD_ViewStartZoomOut(KtView* view);
void CAD_ViewStartPan(KtView* view);

// The view changes of the point commands.
int CAD_ViewZoomWindow3D(KtView* view, CPoint first, CPoint second);
int CAD_ViewZoomOut3D(KtView* view, CPoint first, CPoint second);
int CAD_ViewPan3D(KtCmd_PanGetXYZ* command, KtView* view);
int CAD_ViewZoomWindow(KtView* view, KtGeBox2d box);
int CAD_ViewZoomOutWindow(KtView* view, KtGeBox2d box);

// out = ((x2 - x1) / client width, (y2 - y1) / client height, 0), the first
// point being the client centre with fromCentre; zero for a client of no
// size.
void CAD_ViewDeviceFraction(KtView* view, bool fromCentre, int x1, int y1, int x2, int y2, AcGeVector3d* out);
