/*
 * Turns view command ids into changes of a KtView. CAD_ViewCommandExec chooses the operation,
 * sending 3D ids to CAD_ViewCommand3D and the others to the fits, steps and point commands. The
 * fits take an extent, enlarge it and hand it to SetView; a zoom step instead writes two corners
 * into a KtCmd_ViewGetXYZ request and lets that command finish. The functions at the end turn
 * device points or boxes into a new camera or plan window. Most of them give up before touching
 * the view when the input has no size or is not finite.
 */
#include "core/views/CAD_ViewCommands.h"

#include <algorithm>
#include <cmath>

#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_User.h"
#include "core/edit/KtEditHost.h"
#include "core/polys/CAD_SnapOnEntity.h"
#include "core/commands/CAD_Cmd.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/views/KtCmd_ZoomGetXYZ.h"
#include "core/views/KtSplitterWnd.h"
#include "core/views/KtViewStandIns.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Stands in while no host is installed, so KtGetViewCommandsHost can answer a reference without a
// null check by its callers.
KtViewCommandsHost g_noHost;
KtViewCommandsHost* g_host = nullptr;

// The request flags of the point commands: a rectangle (zooms) or a line
// (pan) drawn in device space, the mouse captured, the view taken from each
// event, one input.
constexpr uint32_t kZoomRequestFlags = 0x91048;
// Differs from the zoom flags in the single bit 0x400.
constexpr uint32_t kPanRequestFlags = 0x91448;
// The smallest width and height of a selection's extent.
constexpr double kSelectionMinSize = 5e-8;
// A rectangle narrower or lower than this (device pixels) is a click.
constexpr int kSmallestZoomRectangle = 2;
// The flags of View::Update: record the view, leave it off the scene
// stack, keep the viewport.
constexpr uint32_t kUpdateRecord = 0x2;
// These flags are combined by or: a change of render type passes this one and the next together,
// 0xC000.
constexpr uint32_t kUpdateNoScene = 0x8000;
constexpr uint32_t kUpdateKeepViewport = 0x4000;
// The view's shaded flag.
constexpr uint32_t kRenderShaded = 0x01;
// The standard views' camera: near plane and the depth of the view volume.
constexpr double kStandardFront = 12.0;
// The least plan size CAD_ViewStandard reckons with, so that a tiny drawing does not pull the
// camera right up to it.
constexpr double kStandardMinSize = 10.0;

// Covers the step id and the interactive id, but not kCmdZoomInSelection, which
// CAD_ViewCommandExec replaces by the step id before the call.
bool IsZoomIn(int id) { return id == kCmdZoomInStep || id == kCmdZoomIn; }
bool IsZoomOut(int id) { return id == kCmdZoomOutStep || id == kCmdZoomOut; }

KtDwg* DrawingOf(KtView* view) { return view ? KtGetCmdHost().DrawingOf(view) : nullptr; }

// The drawing's zoom factor; the setting's for a view without drawing.
double ZoomFactorOf(KtView* view)
{
    if (KtDwg* drawing = DrawingOf(view))
        return drawing->ZoomFactor();
    return KtIni::GetNumber(kZoomFactor);
}

bool HasSelection(KtDwg* drawing)
{
    KtDwgSelection* sets = KtDwgSelectionSets(drawing);
    // A drawing without selection sets counts as having nothing selected.
    return sets && sets->IsAny(0);
}

// Enlarges extent in x, y and z by EnlargePercentage of its size, half on
// each side.
void Enlarge(KtGeExtent& extent)
{
    // With a setting of 10, g is 0.1, and an extent from 0 to 200 grows by 10 on each side to -10
    // to 210. A side of size zero stays zero.
    const double g = KtIni::GetIndex(kEnlargePercentage) / 100.0;
    const KtGeSize3d size = extent.Size();
    const KtGePoint3d& lo = extent.Min();
    const KtGePoint3d& hi = extent.Max();
    extent.set(AcGePoint3d(lo.x - size.x * g / 2, lo.y - size.y * g / 2, lo.z - size.z * g / 2),
               AcGePoint3d(hi.x + size.x * g / 2, hi.y + size.y * g / 2, hi.z + size.z * g / 2));
}

// One NaN or infinite coordinate is enough to refuse the extent. The fits ask this before they
// hand a box to the camera.
bool Finite(const KtGeExtent& e)
{
    return std::isfinite(e.Min().x) && std::isfinite(e.Min().y) && std::isfinite(e.Min().z)
        && std::isfinite(e.Max().x) && std::isfinite(e.Max().y) && std::isfinite(e.Max().z);
}

// Runs each on every view of view's document.
template <class Each> void ForDocumentViews(KtView* view, Each each)
{
    // The next view is fetched only after each returns, so the operation runs while the iteration
    // is still open.
    KtDrawViewIteration views = CAD_FirstDrawView(view, 0);
    for (KtView* other = CAD_NextDrawView(views); other; other = CAD_NextDrawView(views))
        each(other);
}

// 3D steps and turns in zoom order: zoom in by the factor, or out.
void Zoom3D(KtView* view, bool in)
{
    // Zooming out uses the reciprocal, so a factor of 2 becomes 0.5 and a step out undoes a step
    // in.
    const double factor = ZoomFactorOf(view);
    view->Zoom(in ? factor : 1.0 / factor, nullptr, 1);
    view->InvalidateView(nullptr, false, false);
}

void Redraw(KtView* view) { view->InvalidateView(nullptr, false, false); }

// The standard views: projection, azimuth and elevation in degrees.
struct StandardView {
    int id;
    int parallel;
    double azimuth;
    double elevation;
};
// The perspective rows come first, then the parallel ones. Elevation 90 belongs to the top views
// and 270 to the bottom ones; the four isometric views share elevation 30 and stand 90 degrees
// apart. IsCommand3D accepts the whole id range from kCmdViewPerspective to kCmdViewIsoNorthWest,
// so a new id inside it also needs a row here.
constexpr StandardView kStandardViews[] = {
    {kCmdViewPerspective, 0, -45, 45},     {kCmdViewPerspectiveTop, 0, 0, 90},
    {kCmdViewPerspectiveBottom, 0, 0, 270}, {kCmdViewPerspectiveLeft, 0, 180, 0},
    {kCmdViewPerspectiveRight, 0, 0, 0},    {kCmdViewPerspectiveFront, 0, -90, 0},
    {kCmdViewPerspectiveBack, 0, 90, 0},    {kCmdViewTop, 1, 0, 90},
    {kCmdViewBottom, 1, 0, 270},            {kCmdViewLeft, 1, 180, 0},
    {kCmdViewRight, 1, 0, 0},               {kCmdViewFront, 1, -90, 0},
    {kCmdViewBack, 1, 90, 0},               {kCmdViewIsoSouthWest, 1, 225, 30},
    {kCmdViewIsoSouthEast, 1, 315, 30},     {kCmdViewIsoNorthEast, 1, 45, 30},
    {kCmdViewIsoNorthWest, 1, 135, 30},
};

// The render types of ids 1714 to 1719.
struct RenderTypeId {
    int id;
    int type;
};
// The types are not consecutive: 4 and 5 have no command, so a type cannot be reckoned from the
// position in this table.
constexpr RenderTypeId kRenderTypes[] = {
    {kCmdRenderType0, 0}, {kCmdRenderType1, 1}, {kCmdRenderType2, 2},
    {kCmdRenderType3, 3}, {kCmdRenderType6, 6}, {kCmdRenderType7, 7},
};

// The ids CAD_ViewCommand3D acts on (the others of 1657 to 1719 go on to
// the plan-view rules).
bool IsCommand3D(int id)
{
    // Keep this list in step with the switch of CAD_ViewCommand3D. A case added only there is not
    // reached from CAD_ViewCommandExec on a 3D view.
    switch (id) {
    case kCmdViewFlip:
    case kCmdViewReverse:
    case kCmdViewMoveBack:
    case kCmdViewMoveForward:
    case kCmdViewMoveDown:
    case kCmdViewMoveUp:
    case kCmdViewMoveRight:
    case kCmdViewMoveLeft:
    case kCmdViewTiltUp:
    case kCmdViewTiltDown:
    case kCmdViewTurnLeft:
    case kCmdViewTurnRight:
    case kCmdViewRollRight:
    case kCmdViewRollLeft:
    case kCmdViewPlanUcs:
    case kCmdViewPlanWorld:
    case kCmdViewSetPerspective:
    case kCmdViewSetParallel:
    case kCmdViewSetOblique: return true;
    default: break;
    }
    if (id >= kCmdViewPerspective && id <= kCmdViewIsoNorthWest)
        return true;
    return std::any_of(std::begin(kRenderTypes), std::end(kRenderTypes), [id](const RenderTypeId& r) { return r.id == id; });
}

} // namespace

KtViewCommandsHost* KtSetViewCommandsHost(KtViewCommandsHost* host)
{
    KtViewCommandsHost* before = g_host;
    g_host = host;
    return before;
}

KtViewCommandsHost& KtGetViewCommandsHost() { return g_host ? *g_host : g_noHost; }

// ---- Choosing the operation ------------------------------------------------------

long CAD_ViewCommandExec(int id, KtView* view)
{
    // Plan-view ids, unknown ids and a null view all answer 1. Only the 3D ids of a 3D view pass
    // on the answer of CAD_ViewCommand3D.
    if (!view)
        return 1;
    // These ids mean something else, or more, in a 3D view, so they are looked at before the
    // plan-view rules.
    if (view->Is3D() && id >= kCmdViewFlip && id <= kCmdRenderType7) {
        if (id == kCmdViewSplitToggle) {
            if (KtGetViewCommandsHost().IsSplit(view))
                view->Unsplit();
            else
                view->Split();
            return 1;
        }
        if (IsCommand3D(id))
            return CAD_ViewCommand3D(id, view);
    }
    // Reached by plan views, and by 3D views for ids not taken above. The comparison relies on the
    // order of the ids: of those above kCmdViewPerspective only top, right and front do anything
    // here, and the rest end without effect.
    if (id > kCmdViewPerspective) {
        if (id == kCmdViewTop || id == kCmdViewRight || id == kCmdViewFront)
            CAD_ViewCommand3D(id, view);
        return 1;
    }
    if (id == kCmdViewPerspective) {
        CAD_ViewCommand3D(id, view);
        return 1;
    }
    const bool is3D = view->Is3D();
    switch (id) {
    case kCmdViewNext: view->Next(); break;
    case kCmdViewUnsplit: view->Unsplit(); break;
    case kCmdViewSelection: CAD_ViewZoomSelection(view); break;
    // The lambda names its parameter each, and so works on every view in turn, not on the view the
    // command came from.
    case kCmdViewSelectionAll: ForDocumentViews(view, [](KtView* each) { CAD_ViewZoomSelection(each); }); break;
    case kCmdZoomIn: CAD_ViewStartZoomIn(view); break;
    case kCmdZoomOut: CAD_ViewStartZoomOut(view); break;
    case kCmdViewPrevious: view->Last(); break;
    case kCmdZoomExtents: CAD_ViewZoomExtents(view); break;
    case kCmdZoomPage: CAD_ViewZoomSheet(view); break;
    case kCmdPan: CAD_ViewStartPan(view); break;
    case kCmdViewUpdate: Redraw(view); break;
    case kCmdRedrawAll: CAD_ViewRedrawAll(view); break;
    case kCmdZoomExtentsAll: ForDocumentViews(view, [](KtView* each) { CAD_ViewZoomExtents(each); }); break;
    case kCmdZoomPageAll: ForDocumentViews(view, [](KtView* each) { CAD_ViewZoomSheet(each); }); break;
    // A 3D view has no saved points for a step about the selection to read:
    // it steps as 335 and 336 do.
    case kCmdZoomInStep:
    case kCmdZoomInSelection:
        if (is3D)
            Zoom3D(view, true);
        else
            CAD_ViewZoomStep(view, kCmdZoomInStep, id == kCmdZoomInSelection, 1.0);
        break;
    case kCmdZoomOutStep:
    case kCmdZoomOutSelection:
        if (is3D)
            Zoom3D(view, false);
        else
            CAD_ViewZoomStep(view, kCmdZoomOutStep, id == kCmdZoomOutSelection, 1.0);
        break;
    case kCmdViewSplit: view->Split(); break;
    default: break;
    }
    return 1;
}

// ---- 3D views ------------------------------------------------------------------

int CAD_ViewCommand3D(int id, KtView* view)
{
    // Looks for the id among the standard views, then among the render types, and last in the
    // switch. The motions, plan views and projections that leave the switch by break share the
    // Update at the end; the others return on their own.
    if (!view)
        return 0;
    for (const StandardView& standard : kStandardViews)
        if (standard.id == id) {
            // The window is told which standard view was chosen before the camera moves.
            if (KtViewWindow* window = view->ViewWindow())
                window->SetStandardView(id);
            return int(CAD_ViewStandard(view, standard.parallel, KtGeAngle(KtGeAngle::DegToRad(standard.azimuth)),
                                        KtGeAngle(KtGeAngle::DegToRad(standard.elevation))));
        }
    for (const RenderTypeId& render : kRenderTypes)
        if (render.id == id) {
            view->SetRenderType(render.type);
            const int32_t value = render.type;
            // The type is also stored as a setting, not just applied to this view.
            KtIni::StoreValue(kRenderType, KT_INI_WRITE, &value);
            const uint32_t flags = view->RenderFlags();
            // Types 0 and 1 clear the shaded bit and the higher ones set it, leaving the other
            // bits alone: flags 0x5 become 0x4 for type 1, and 0x4 becomes 0x5 for type 3.
            view->SetRenderFlags(render.type <= 1 ? flags & ~kRenderShaded : flags | kRenderShaded);
            view->Update(KtView::kCmdRedraw, kUpdateNoScene | kUpdateKeepViewport);
            return 0;
        }
    // Read before the switch changes the camera: the reverse view swaps these two points, and the
    // plan views keep the distance between them.
    const KtGePoint3d eye = view->EyePoint();
    const KtGePoint3d target = view->TargetPoint();
    const double distance = (target - eye).length();
    // The defaults suit the motions, which redraw and are recorded. The plan views and projections
    // below replace one or both.
    int command = KtView::kCmdRedraw;
    uint32_t flags = kUpdateRecord;
    switch (id) {
    // Flip returns at once and does not go through the Update at the end.
    case kCmdViewFlip: view->Flip(); return 0;
    case kCmdViewReverse: view->SetView(target, eye); break;
    case kCmdViewMoveBack: view->Motion(0, 0, view->StepForward(), 0); break;
    case kCmdViewMoveForward: view->Motion(0, 0, -view->StepForward(), 0); break;
    case kCmdViewMoveDown: view->Motion(0, -view->StepVertical(), 0, 0); break;
    case kCmdViewMoveUp: view->Motion(0, view->StepVertical(), 0, 0); break;
    case kCmdViewMoveRight: view->Motion(view->StepSide(), 0, 0, 0); break;
    case kCmdViewMoveLeft: view->Motion(-view->StepSide(), 0, 0, 0); break;
    case kCmdViewTiltUp: view->Rotation(view->StepTurnX(), AcGeVector3d::kXAxis, 0); break;
    // Opposite directions share one step setting with the sign turned, so a tilt down is as large
    // as a tilt up.
    case kCmdViewTiltDown: view->Rotation(KtGeAngle(-double(view->StepTurnX())), AcGeVector3d::kXAxis, 0); break;
    case kCmdViewTurnLeft: view->Rotation(view->StepTurnY(), AcGeVector3d::kYAxis, 0); break;
    case kCmdViewTurnRight: view->Rotation(KtGeAngle(-double(view->StepTurnY())), AcGeVector3d::kYAxis, 0); break;
    case kCmdViewRollRight: view->Rotation(KtGeAngle(-double(view->StepTurnZ())), AcGeVector3d::kZAxis, 0); break;
    case kCmdViewRollLeft: view->Rotation(view->StepTurnZ(), AcGeVector3d::kZAxis, 0); break;
    case kCmdViewPlanUcs: {
        KtDwg* drawing = DrawingOf(view);
        const KtGeMatrix3d ucs = drawing ? drawing->UCS() : KtGeMatrix3d();
        // The fourth column of the matrix is the origin of the user coordinate system and the
        // third its z axis.
        const KtGePoint3d origin(ucs.entry[0][3], ucs.entry[1][3], ucs.entry[2][3]);
        AcGeVector3d z(ucs.entry[0][2], ucs.entry[1][2], ucs.entry[2][2]);
        // A z axis without length or with a NaN would spoil the division below, so the world z
        // axis takes its place. NaN fails the first comparison, which is why the second test is
        // there.
        if (z.length() <= 0 || !std::isfinite(z.length()))
            z = AcGeVector3d::kZAxis;
        z = z / z.length();
        // Looks straight down the z axis from the old distance: origin (1, 2, 0), z pointing up
        // and distance 50 put the eye at (1, 2, 50).
        view->SetView(KtGePoint3d(origin.x + distance * z.x, origin.y + distance * z.y, origin.z + distance * z.z),
                      origin);
        flags = kUpdateNoScene;
        break;
    }
    case kCmdViewPlanWorld:
        view->SetView(KtGePoint3d(0, 0, distance), KtGePoint3d(0, 0, 0));
        flags = kUpdateNoScene;
        break;
    case kCmdViewSetPerspective:
        view->SetPerspective();
        // A change of projection asks for the extent to be fitted again instead of a plain redraw.
        command = KtView::kCmdFitExtent;
        flags = kUpdateNoScene;
        break;
    case kCmdViewSetParallel:
        view->SetParallel();
        command = KtView::kCmdFitExtent;
        flags = kUpdateNoScene;
        break;
    case kCmdViewSetOblique:
        view->SetOblique();
        command = KtView::kCmdFitExtent;
        flags = kUpdateNoScene;
        break;
    default: return 0;
    }
    view->Update(command, flags);
    return 0;
}

// Places the camera on a sphere around the centre of the drawing's extent. The answer is
// KT_STATUS_OK on every path, so a caller cannot tell from it whether the view changed.
KtStatus CAD_ViewStandard(KtView* view, int parallel, KtGeAngle azimuth, KtGeAngle elevation)
{
    if (!view)
        return KT_STATUS_OK;
    if (!view->Is3D()) {
        if (!KtGetViewCommandsHost().Activate3DView(view))
            return KT_STATUS_OK;
        // The host has brought up a 3D view, so from here on the work is done on the active view
        // and not on the plan view passed in.
        view = KtGetCmdHost().ActiveView();
        if (!view)
            return KT_STATUS_OK;
    }
    KtGeExtent extent;
    if (!view->GetExtent(extent, true) || !Finite(extent))
        return KT_STATUS_OK;
    const KtGePoint3d c = extent.Center();
    const KtGeSize3d size = extent.Size();
    // An extent of 100 by 60 by 20 gives s = 100, a distance of 420 and a depth of 5020. One of 3
    // by 4 by 2 is raised to s = 10, giving 42 and 502.
    const double s = std::max({size.x, size.y, kStandardMinSize});
    view->UpdateAspect();
    const KtGeAngle lens(KtIni::GetNumber(kAngleFly));
    view->SetPolarView(c, 4 * s + size.z, azimuth, elevation, kStandardFront, 50 * s + size.z, lens);
    view->SetPlaneUC(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis));
    if (parallel)
        view->SetParallel();
    else
        view->SetPerspective();
    view->Update(KtView::kCmdFitExtent, kUpdateRecord);
    return KT_STATUS_OK;
}

// ---- Fitting boxes ---------------------------------------------------------------

int CAD_ViewZoomExtents(KtView* view)
{
    if (!view)
        return 1;
    // Sent before GetExtent, so the message is already out while the extent is being worked out.
    CAD_MsgDispatch(kDgeInfo, int(kIdsCalculatingDrawingExtent));
    KtGeExtent extent;
    if (!view->GetExtent(extent, true) || !Finite(extent))
        return 1;
    Enlarge(extent);
    view->SetView(extent, kCmdZoomExtents);
    return 1;
}

int CAD_ViewZoomSheet(KtView* view)
{
    if (!view)
        return 1;
    KtGeExtent extent;
    if (!view->GetSheetExtent(extent) || !Finite(extent))
        return 1;
    Enlarge(extent);
    view->SetView(extent, kCmdZoomPage);
    return 1;
}

// Fits the selection, or the sheet when nothing is selected or the grips have no extent to give.
int CAD_ViewZoomSelection(KtView* view)
{
    if (!view)
        return 1;
    KtGeExtent extent;
    KtDwg* drawing = DrawingOf(view);
    KtGrips* grips = HasSelection(drawing) ? KtDwgGrips(drawing) : nullptr;
    KtGeBox3d box;
    if (grips && grips->GetExtent(box))
        extent.set(box.Min(), box.Max());
    else if (!view->GetSheetExtent(extent))
        return 1;
    // A selected point or a level line has no width or height. The minimum has to be applied
    // before Enlarge, because a percentage of zero would still be zero.
    extent.Normalize(kSelectionMinSize);
    if (!Finite(extent))
        return 1;
    Enlarge(extent);
    view->SetView(extent, kCmdViewSelection);
    return 1;
}

int CAD_ViewRedrawAll(KtView*)
{
    // The drawing windows' rulers and scroll bars follow their settings.
    KtSplitterWnd::FollowSettings();
    // The views redrawn are those of the active view's document; the view passed in plays no part.
    if (KtView* current = KtGetCmdHost().ActiveView())
        ForDocumentViews(current, [](KtView* each) { Redraw(each); });
    return 1;
}

// ---- Zoom steps ------------------------------------------------------------------

void CAD_ViewZoomStep(KtView* view, int id, bool aboutSelection, double fraction)
{
    // Zooms by one step without waiting for input. The centre is the selection's if asked for and
    // found, else the snapped press point of a running point command, else the middle of the
    // window.
    if (!view)
        return;
    const bool in = IsZoomIn(id);
    if (!in && !IsZoomOut(id))
        return;
    // The pick size shrinks as the view zooms in, so the inner limit is a lower bound and the
    // outer one an upper bound.
    if (in && view->GetPick() <= kViewZoomInLimit) {
        CAD_MsgDispatch(kMsgWarning, int(kIdsCannotZoomInAnyFurther));
        return;
    }
    if (!in && view->GetPick() >= kViewZoomOutLimit) {
        CAD_MsgDispatch(kMsgWarning, int(kIdsCannotZoomOutAnyFurther));
        return;
    }
    // A factor of no size, below one or not a number leaves the view as it
    // is rather than turning it inside out.
    const double f = (ZoomFactorOf(view) - 1.0) * fraction + 1.0;
    if (!std::isfinite(f) || f <= 0.0)
        return;

    KtDwg* drawing = DrawingOf(view);
    KtGePoint3d centre(view->Box2d().Center().x, view->Box2d().Center().y, 0);
    KtCmd_ViewGetXYZ* running = nullptr;
    KtGrips* grips = aboutSelection && HasSelection(drawing) ? KtDwgGrips(drawing) : nullptr;
    KtGePoint3d selectionCentre;
    if (grips && grips->GetCenterXYZ(selectionCentre, 0)) {
        centre = selectionCentre;
    } else if (id == kCmdZoomIn || id == kCmdZoomOut) {
        // Only the interactive ids look for a running command to reuse. The kind alone does not
        // settle the class, so the cast may still give null, and a new command is then pushed
        // below.
        KtCmd* active = KtGetCmdHost().ActiveCommand();
        running = active && active->GetCommandID() == kGetKindPoints ? dynamic_cast<KtCmd_ViewGetXYZ*>(active)
                                                                      : nullptr;
        if (running) {
            CPoint press = running->PressPoint();
            KtGePoint3d snapped;
            // The middle of the window stays the centre when the snap finds no point.
            if (CAD_SnapDCtoWC(view, press, snapped, 0, nullptr, nullptr))
                centre = snapped;
            CADGET& request = *running->Request();
            // Both device points become the press point, which makes the request a click and not a
            // rectangle.
            request.devicePoints[0] = request.devicePoints[1] = {press.x, press.y};
        }
    }

    KtCmd_ViewGetXYZ* command = running;
    if (!command) {
        // The pushed command gets the interactive id beside the id that was asked for. Without a
        // command the step is dropped.
        command = KtCmd_ViewGetXYZ::PushStep(in, in ? kCmdZoomIn : kCmdZoomOut, id, view, drawing);
        if (!command)
            return;
    }
    const KtGeSize2d size = view->Box2d().Size();
    // The box shrinks for both directions: a window of 100 by 60 with f = 2 gives corners 25 and
    // 15 from the centre. Zooming out relies on the command to read the small box the other way
    // round, as CAD_ViewZoomOutWindow does.
    const double hw = std::fabs(size.width) / 2 / f;
    const double hh = std::fabs(size.height) / 2 / f;
    CADGET& request = *command->Request();
    request.points[0] = KtGePoint3d(centre.x - hw, centre.y - hh, 0);
    request.points[1] = KtGePoint3d(centre.x + hw, centre.y + hh, 0);
    request.view = view;
    command->SetView(view);
    // Points and view must be in place before this call, which hands the request over as if the
    // user had finished the input.
    command->OnInputDone(&request);
    // Only a command pushed here is ended here; one that was already running is left to go on.
    if (!running)
        command->End(0, 0);
}

// ---- Starting the point commands -------------------------------------------------

void CAD_ViewStartZoomIn(KtView* view)
{
    if (!view)
        return;
    if (view->GetPick() <= kViewZoomInLimit) {
        CAD_CmdRunSimple(kCmdZoomIn);
        CAD_MsgDispatch(kMsgWarning, int(kIdsCannotZoomInAnyFurther));
        return;
    }
    // The new command is handed to CAD_UserGetXYZ and no pointer to it is kept here.
    CAD_UserGetXYZ(kCmdZoomIn, view, new KtCmd_ZoomInGetXYZ, kIdsSelectZoomRegionDragOrClickTo, nullptr, 2,
                   kZoomRequestFlags);
}

void CAD_ViewStartZoomOut(KtView* view)
{
    if (!view)
        return;
    // The limit is checked before the command is made, so a view already at it does not ask for
    // points at all.
    if (view->GetPick() >= kViewZoomOutLimit) {
        CAD_MsgDispatch(kMsgWarning, int(kIdsCannotZoomOutAnyFurther));
        return;
    }
    CAD_UserGetXYZ(kCmdZoomOut, view, new KtCmd_ZoomOutGetXYZ, kIdsSelectZoomRegionDragOrClickTo, nullptr, 2,
                   kZoomRequestFlags);
}

void CAD_ViewStartPan(KtView* view)
{
    if (!view)
        return;
    CAD_UserGetXYZ(kCmdPan, view, new KtCmd_PanGetXYZ, kIdsSelectFromAndToPointsDragOr, nullptr, 2, kPanRequestFlags);
}

// ---- The view changes of the point commands ---------------------------------------

int CAD_ViewZoomWindow3D(KtView* view, CPoint first, CPoint second)
{
    // Moves a 3D camera so that the dragged rectangle fills the view. Perspective views get there
    // by distance and parallel ones by zoom factor.
    if (!view)
        return 0;
    // Sorted, so the rectangle may be dragged in any direction.
    const int left = std::min(first.x, second.x), right = std::max(first.x, second.x);
    const int top = std::min(first.y, second.y), bottom = std::max(first.y, second.y);
    // One side under two pixels is enough for a click, which centres on the first point and zooms
    // in by the setting.
    if (right - left < kSmallestZoomRectangle || bottom - top < kSmallestZoomRectangle)
        return CAD_ViewCenterOnPoint(view, &first, KtIni::GetNumber(kZoomFactor));
    KtGePoint2d n0, n1;
    view->MapXYZ_DCtoNC(CPoint(left, top), n0);
    view->MapXYZ_DCtoNC(CPoint(right, bottom), n1);
    KtGePoint3d targetNC;
    const KtGePoint3d eye = view->EyePoint();
    const KtGePoint3d target = view->TargetPoint();
    view->MapXYZ_WCtoNC(target, targetNC);
    // The middle of the rectangle is taken at the depth of the old target, so the new target lies
    // level with it and not on the near plane.
    const KtGePoint3d centreNC((n0.x + n1.x) / 2, (n0.y + n1.y) / 2, targetNC.z);
    KtGePoint3d t;
    view->MapXYZ_NCtoWC(centreNC, t);
    const AcGeVector3d sight = target - eye;
    // The eye shifts together with the target, which keeps the direction and length of sight. The
    // perspective branch may replace it with a nearer eye.
    KtGePoint3d newEye(t.x - sight.x, t.y - sight.y, t.z - sight.z);
    const double nw = std::fabs(n1.x - n0.x), nh = std::fabs(n1.y - n0.y);
    if (view->IsPerspective()) {
        KtGePoint3d upperLeft, upperRight;
        view->MapXYZ_NCtoWC(KtGePoint3d(n0.x, n0.y, targetNC.z), upperLeft);
        view->MapXYZ_NCtoWC(KtGePoint3d(n1.x, n0.y, targetNC.z), upperRight);
        const double w = (upperRight - upperLeft).length();
        const double lens = double(view->ViewAngle());
        // The distance at which the lens just spans the rectangle's width: a width of 10 and a
        // lens of 90 degrees give 10 / (2 * tan 45) = 5.
        const double d = w / (2 * std::tan(lens / 2));
        const double len = sight.length();
        // With an unusable distance the shifted eye from above stays, so the view is centred
        // without coming nearer.
        if (std::isfinite(d) && d > 0 && len > 0)
            newEye = KtGePoint3d(t.x - sight.x / len * d, t.y - sight.y / len * d, t.z - sight.z / len * d);
    } else if (nw > 0 && nh > 0) {
        // The view is 2 wide and 2 high in normalized coordinates. A rectangle of 0.5 by 0.4
        // allows factors of 4 and 5, and the smaller one keeps all of it visible.
        view->Zoom(std::min(2 / nw, 2 / nh), nullptr, 0);
    }
    view->SetView(newEye, t);
    view->Update(KtView::kCmdRedraw, kUpdateRecord);
    return 1;
}

int CAD_ViewZoomOut3D(KtView* view, CPoint first, CPoint second)
{
    if (!view)
        return 0;
    // Only a click zooms out here. A rectangle at least two pixels wide and high answers 0 and
    // leaves the view alone.
    if (std::abs(second.x - first.x) >= kSmallestZoomRectangle && std::abs(second.y - first.y) >= kSmallestZoomRectangle)
        return 0;
    const double factor = KtIni::GetNumber(kZoomFactor);
    // Checked before the reciprocal is taken, since a factor of zero would give an infinite one.
    if (!std::isfinite(factor) || factor == 0.0)
        return 0;
    return CAD_ViewCenterOnPoint(view, &first, 1.0 / factor);
}

// Makes the point under the cursor the new target and comes nearer by factor, or goes further away
// for a factor below one. Answers 0 when nothing was changed.
int CAD_ViewCenterOnPoint(KtView* view, CPoint* devicePoint, double factor)
{
    if (!view || !devicePoint || !std::isfinite(factor) || factor <= 0.0)
        return 0;
    KtGePoint3d p;
    // A device point has no depth, so the point in space comes from the snap. Without one there is
    // nothing to centre on.
    if (!CAD_SnapOnEntity(view, devicePoint->x, devicePoint->y, &p, kSnapOnViewCmd))
        return 0;
    const KtGePoint3d eye = view->EyePoint();
    const KtGePoint3d target = view->TargetPoint();
    KtGePoint3d newEye;
    if (view->IsPerspective()) {
        const AcGeVector3d v = p - eye;
        const double len = v.length();
        // Written with a negation so that a NaN length is refused as well as zero.
        if (!(len > 0))
            return 0;
        // The eye moves along its line to the point: 100 away with a factor of 2 ends 50 away.
        newEye = KtGePoint3d(p.x - v.x / factor, p.y - v.y / factor, p.z - v.z / factor);
    } else {
        // Distance does not change sizes in a parallel view, so the zoom does the scaling and the
        // eye keeps its old direction and distance from the target.
        view->Zoom(factor, nullptr, 0);
        const AcGeVector3d sight = target - eye;
        newEye = KtGePoint3d(p.x - sight.x, p.y - sight.y, p.z - sight.z);
    }
    view->SetView(newEye, p);
    view->Update(KtView::kCmdRedraw, kUpdateRecord);
    return 1;
}

// Moves the picture by the drag between the request's two device points. Eye and target stay where
// they are; only the view offset changes.
int CAD_ViewPan3D(KtCmd_PanGetXYZ* command, KtView* view)
{
    if (!command || !view)
        return 0;
    const CADGET& request = *command->Request();
    AcGeVector3d f;
    CAD_ViewDeviceFraction(view, false, request.devicePoints[0].x, request.devicePoints[0].y,
                           request.devicePoints[1].x, request.devicePoints[1].y, &f);
    AcGeVector2d offset = view->Offset();
    if (view->IsPerspective()) {
        const double d = (view->TargetPoint() - view->EyePoint()).length();
        const double b = view->ViewBack();
        const KtGeMatrix3d proj = view->ProjectionMatrixSet();
        const double kx = proj.entry[0][0], ky = proj.entry[1][1];
        // Each of these is a divisor below, so a zero leaves the view as it was.
        if (b == 0 || kx == 0 || ky == 0)
            return 0;
        // The drag is scaled by distance over back plane and by the projection. With d = 100, b =
        // 500, kx = 2 and a quarter of the width dragged, x moves by 2 * 0.2 * 0.25 / 2 = 0.05.
        // The sign of y turns because device y grows downwards.
        offset += AcGeVector2d(2 * d / b * f.x / kx, -2 * d / b * f.y / ky);
    } else {
        const double m = view->ZoomFactor();
        if (m == 0)
            return 0;
        const double wx = view->ViewRight() - view->ViewLeft();
        const double wy = view->ViewTop() - view->ViewBottom();
        // A volume 80 wide shown at zoom 2 is 40 wide on screen, so a drag over a quarter of the
        // client moves x by 10.
        offset += AcGeVector2d(f.x * wx / m, -f.y * wy / m);
    }
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return 0;
    view->SetOffset(offset);
    view->SetView(view->EyePoint(), view->TargetPoint());
    view->Update(KtView::kCmdRedraw, kUpdateRecord);
    return 1;
}

int CAD_ViewZoomWindow(KtView* view, KtGeBox2d box)
{
    if (!view || !view->ViewWindow())
        return 0;
    CRect client;
    // A window without area, such as a minimized one, has nothing to fit the box into.
    if (!view->ViewWindow()->GetClientRect(client) || client.Width() <= 0 || client.Height() <= 0)
        return 0;
    return view->SetView2d(client, box, nullptr);
}

// Zooms out so that the present window shrinks to about the size of box; a smaller box therefore
// zooms out further.
int CAD_ViewZoomOutWindow(KtView* view, KtGeBox2d box)
{
    if (!view)
        return 0;
    const KtGeSize2d window = view->Box2d().Size();
    const KtGeSize2d size = box.Size();
    if (size.width == 0 || size.height == 0)
        return 0;
    // A window 100 wide and a box 50 wide give 100 * (100 / 50) = 200. Absolute values are used
    // because the box's corners may be in either order.
    const double w = std::fabs(window.width) * (std::fabs(window.width) / std::fabs(size.width));
    const double h = std::fabs(window.height) * (std::fabs(window.height) / std::fabs(size.height));
    // A very small box can push the quotient beyond the range of a double.
    if (!std::isfinite(w) || !std::isfinite(h))
        return 0;
    const KtGePoint2d c = box.Center();
    return CAD_ViewZoomWindow(view, KtGeBox2d(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2));
}

// Gives the drag as a share of the client area, y downwards: from (100, 100) to (300, 250) in an
// 800 by 600 window is (0.25, 0.25). The result is set to zero first, so a view without a usable
// window reads as no movement.
void CAD_ViewDeviceFraction(KtView* view, bool fromCentre, int x1, int y1, int x2, int y2, AcGeVector3d* out)
{
    if (!out)
        return;
    *out = AcGeVector3d(0, 0, 0);
    CRect client;
    if (!view || !view->ViewWindow() || !view->ViewWindow()->GetClientRect(client) || client.Width() <= 0
        || client.Height() <= 0)
        return;
    // The first point passed in is then ignored and the middle of the client area used instead.
    if (fromCentre) {
        x1 = (client.left + client.right) / 2;
        y1 = (client.top + client.bottom) / 2;
    }
    *out = AcGeVector3d(double(x2 - x1) / client.Width(), double(y2 - y1) / client.Height(), 0);
}
