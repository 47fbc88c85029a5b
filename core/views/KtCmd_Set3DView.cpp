/*
 * Turns two points of a plan view into the camera of the 3D view. Start arms the mouse, the band
 * and room for two saved points; LBUp saves a point per release, and Move stretches the band from
 * the first one to the pointer. With both points saved and far enough apart, Place ends the
 * command, brings up the 3D view and sets its lens, eye and target. Start and Move must agree on
 * the band: a box for the region, a polyline for the other cameras.
 */
#include "core/views/KtCmd_Set3DView.h"

#include <cmath>
#include <utility>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbEntities.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/views/CAD_ViewCommands.h"
#include "core/views/KtCamera3DRules.h"
#include "core/views/KtCtl_Camera.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const KtCmdClassRegistrar kRegistration("KtCmd_Set3DView", [] { return static_cast<KtCmd*>(new KtCmd_Set3DView); });

// The cross-hair cursor and the snap mode of picking a camera.
constexpr int kCursorCamera = 29;
constexpr int kSnapModeCamera = 10;
// The band is drawn in the view the pointer is in.
constexpr uint32_t kBandFlags = kRbOnlyThisView;
// The fan: eye, the two edges of the field of view, eye.
constexpr unsigned kFanPoints = 4;
// Snap requests: the pointer tracked while moving, a point picked (and
// saved).
constexpr unsigned long kSnapTrack = 0x8200000;
constexpr unsigned long kSnapPick = 0xa0002;
// A change of the view, kept on its scene stack and redrawn.
constexpr int kOpRedraw = 327;
constexpr uint32_t kUpdateRecord = 2;

void Warn() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool CtrlHeld(const KtEvent* event) { return event && (event->GetMouseFlags() & kEvtKeyCtrl); }

// Read when the camera is placed, so a setting changed while the points were being picked still
// counts.
KtCameraSettings Settings()
{
    KtCameraSettings s;
    s.eyeHeight = KtIni::GetNumber(kEyeHeight);
    s.targetHeight = KtIni::GetNumber(kTargetHeight);
    s.angleWalk = KtIni::GetNumber(kAngleWalk);
    s.angleFly = KtIni::GetNumber(kAngleFly);
    s.birdHeight = KtIni::GetNumber(kBirdHeight);
    s.birdAzimuth = KtIni::GetNumber(kBirdAzimuth);
    s.birdUseAzimuth = KtIni::GetBoolean(kBirdUseAzimuth) != 0;
    return s;
}

} // namespace

void KtCmd_Set3DView::Start()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = m_view ? m_view : host.ActiveView();
    // Without a drawing for the view no plan view is activated, but the command still starts.
    if (host.DrawingOf(view))
        KtGetViewCommandsHost().ActivatePlanView(view);
    const int id = GetCommandID();
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(0)) {
        bar->AddControl(KtCtl_Lens::kId, 0, false);
        bar->AddControl(KtCtl_TargetHeight::kId, 0, false);
        // The bird's eye gets azimuth and eye height, the walking camera eye height alone, and the
        // remaining ids just the lens and the target height.
        if (id == kCameraBird)
            bar->AddControl(KtCtl_Azimuth::kId, 0, false);
        if (id == kCameraBird || id == kCameraWalk)
            bar->AddControl(KtCtl_EyeHeight::kId, 0, false);
        bar->EndControlSet();
    }
    EnableMove(1);
    EnableLBUp(1);
    EnableLBDown(1);
    m_rubber = KtRubberbandGeometry();
    if (id == kCameraRegion) {
        SetRubberband(kRbBox, kBandFlags);
    } else {
        SetRubberband(kRbPoly, kBandFlags);
        // Reserves the four points that Move writes; Move gives up when the buffer is missing or
        // smaller.
        SetPolyBuffer(kFanPoints);
    }
    SetCursor(kCursorCamera, 0);
    SetSnap(kSnapModeCamera, 0);
    InitSave(0);
    SetMaxSave(2);
    SetMsgPrompt(id == kCameraRegion ? kIdsSelectViewRegionDrag : kIdsEnterEyePointCTRLTargetPoint);
    KtCmd::Start();
}

void KtCmd_Set3DView::LBDown(KtEvent* event)
{
    if (!event)
        return;
    if (event->GetView() && event->GetView()->Is3D()) {
        Warn();
        return;
    }
    // Once a first point is saved a press does nothing, and the release alone gives the second
    // point.
    if (m_savedCount != 0)
        return;
    m_pressX = event->GetMouseX();
    m_pressY = event->GetMouseY();
    m_dragState = 0;
    EnableLBDrag(1);
    EnableLBDown(0);
}

void KtCmd_Set3DView::Move(KtEvent* event)
{
    if (!event)
        return;
    const bool region = GetCommandID() == kCameraRegion;
    // With no point saved there is nothing to stretch a band from, so only the prompt follows Ctrl
    // and the pointer is passed to PreMove.
    if (m_savedCount == 0) {
        if (!region)
            SetMsgPrompt(CtrlHeld(event) ? kIdsEnterTargetPoint : kIdsEnterEyePointCTRLTargetPoint);
        PreMove(event);
        return;
    }
    if (SnapXYZ(event, kSnapTrack, 0) != 1)
        return;
    KtView* view = event->GetView();
    // The old band has to go before m_rubber or the point buffer changes, while its shape is still
    // known.
    Unrubberband(view, 0);
    const KtGePoint3d first = m_saves[0].world;
    const KtGePoint3d cursor = event->WorldPoint();
    if (region) {
        m_rubber.box.set(first.x, first.y, first.z, cursor.x, cursor.y, cursor.z);
    } else {
        const bool ctrl = CtrlHeld(event);
        SetMsgPrompt(ctrl ? kIdsEnterEyePoint : kIdsEnterTargetPointCTRLEyePoint);
        // The saved point never changes its place, only its role. With a first point (0,0) and the
        // pointer at (10,0), the eye is (0,0) without Ctrl and (10,0) with it.
        const KtGePoint3d eye = ctrl ? cursor : first;
        const KtGePoint3d target = ctrl ? first : cursor;
        // Looked up on every move, so the fan widens or narrows as soon as the setting changes.
        const double lens = KtIni::GetNumber(GetCommandID() == kCameraWalk ? kAngleWalk : kAngleFly);
        const std::array<KtGePoint3d, 4> fan = KtCameraFan(eye, target, lens);
        KtGePoint3d* points = PolyBuffer();
        if (!points || PolyCapacity() < kFanPoints)
            return;
        for (unsigned i = 0; i < kFanPoints; ++i)
            points[i] = fan[i];
        m_rubber.poly.m_count = kFanPoints;
    }
    Rubberband(view, 0);
}

void KtCmd_Set3DView::LBUp(KtEvent* event)
{
    if (!event || (event->GetView() && event->GetView()->Is3D()))
        return;
    if (!SnapXYZ(event, kSnapPick, 0))
        return;
    if (m_savedCount == 1 && GetCommandID() != kCameraRegion)
        SetMsgPrompt(kIdsEnterEndpoint);
    EnableMove(1);
    if (m_savedCount < 2)
        return;
    Unrubberband(event->GetView(), 0);
    const KtGePoint3d& a = m_saves[0].world;
    const KtGePoint3d& b = m_saves[1].world;
    // Measured in plan, heights left out: (0,0,0) and (0,0,5) are 0 apart and cannot make a
    // camera.
    const double apart = std::hypot(b.x - a.x, b.y - a.y);
    KtView* view = event->GetView();
    const bool typed = (event->GetFlags() & kEvtWorldPoint) != 0;
    // A camera needs a direction to look in: points within a pixel are taken
    // for a slip of the hand, and a typed eye on its target looks nowhere.
    const bool tooClose = typed ? GetCommandID() != kCameraRegion && !(apart > 0)
                                : view && !(apart >= view->onePixel());
    if (tooClose) {
        UnsaveXYZ(0); // with its warning
        return;
    }
    Place(CtrlHeld(event));
}

// Works on copies of the saved points, so nothing after End reads m_saves. Ctrl as held at the
// second release decides the order of the points, whatever it was at the first.
void KtCmd_Set3DView::Place(bool ctrl)
{
    const int id = GetCommandID();
    KtGePoint3d eye = m_saves[0].world;
    KtGePoint3d target = m_saves[1].world;
    if (ctrl)
        std::swap(eye, target);
    KtCmdHost& host = KtGetCmdHost();
    KtView* plan = m_view ? m_view : host.ActiveView();
    KtDwg* dwg = host.DrawingOf(plan);
    KtDwgSelection* sets = KtDwgSelectionSets(dwg);
    // The edit bar is cleared only when the drawing has no selection sets or they report nothing
    // selected.
    if (dwg && dwg->Entities() && !(sets && sets->IsAny(0)))
        dwg->Entities()->EditBarClear();
    End(0, 0);
    if (!KtGetViewCommandsHost().Activate3DView(plan))
        return;
    // Asked for again because activating the 3D view can change the active view; the plan view
    // must not receive the camera.
    KtView* view = host.ActiveView();
    KtDwg* current = view ? host.DrawingOf(view) : nullptr;
    if (!view || !current)
        return;
    // A window of no size has no aspect to fit a region into.
    double aspect = 0;
    if (!view->GetAspect(aspect))
        aspect = 0;
    KtCameraPlacement placed;
    // By now the command has ended and the 3D view is up, so a placement that fails leaves that
    // view's camera as it was and just beeps.
    if (!KtCameraPlace(id, eye, target, Settings(), aspect, double(view->ViewAngle()), placed)) {
        Warn();
        return;
    }
    view->SetViewAngle(KtGeAngle(placed.lens));
    view->SetView(placed.eye, placed.target);
    // Comes after the lens and the position, so one update shows and records the finished camera.
    view->Update(kOpRedraw, kUpdateRecord);
}
