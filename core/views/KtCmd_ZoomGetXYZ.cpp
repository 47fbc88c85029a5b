#include "core/views/KtCmd_ZoomGetXYZ.h"

#include <cmath>

#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/edit/KtEditHost.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "core/views/CAD_ViewCommands.h"
#include "core/views/KtViewStandIns.h"

namespace {

// The command flags each adds at Start: navigation commands that the
// select tool leaves alone (zoom in and pan also keep the selection shown).
constexpr uint32_t kZoomInPanStartFlags = 0x402000;
constexpr uint32_t kZoomOutStartFlags = 0x2000;
// The cursors of the library: zoom in, zoom out, pan.
constexpr int kCursorZoomIn = 7;
constexpr int kCursorZoomOut = 8;
constexpr int kCursorPan = 9;
// The pan's line follows the pointer into every view.
constexpr uint32_t kRbAnyView = 0x100000;
// Corners or points closer than this are one point.
constexpr double kSamePoint = 1e-6;
// The view operations of the point commands.
constexpr int kOpZoomIn = 321;
constexpr int kOpZoomOut = 322;
constexpr int kOpPan = 326;

void GripsActive(KtDwg* drawing)
{
    if (KtGrips* grips = KtDwgGrips(drawing))
        grips->SetActive(true);
}

// The box of the request's two corners with its corners ordered.
KtGeBox2d CornerBox(const CADGET& request)
{
    KtGeBox2d box(request.points[0].x, request.points[0].y, request.points[1].x, request.points[1].y);
    box.Normalize(kSamePoint);
    return box;
}

CPoint DevicePoint(const CADGET& request, int index)
{
    return CPoint(request.devicePoints[index].x, request.devicePoints[index].y);
}

// The zooms' common answer for a plan view: the box, unless smaller than
// the pick tolerance, becomes the window through change; 0 when nothing
// changed.
int ZoomPlan(KtView* view, const CADGET& request, int (*change)(KtView*, KtGeBox2d), int op)
{
    const KtGeBox2d box = CornerBox(request);
    const KtGeSize2d size = box.Size();
    if (!std::isfinite(size.width) || !std::isfinite(size.height)
        || std::min(size.width, size.height) < view->GetPick())
        return 0;
    if (!change(view, box))
        return 0;
    const KtGeBox2d window = view->Box2d();
    view->Set2d(&window, op, true);
    return 1;
}

// Moves the window of a plan view by (dx, dy) and shows it, or pans a 3D
// view by the command's first two device points.
void PanBy(KtCmd_PanGetXYZ* command, KtView* view, double dx, double dy)
{
    if (view->Is3D()) {
        CAD_ViewPan3D(command, view);
        return;
    }
    KtGeBox2d window = view->Box2d();
    window += AcGeVector2d(dx, dy);
    view->Set2d(&window, kOpPan, true);
}

} // namespace

// ---- Shared ------------------------------------------------------------------

int KtCmd_ViewGetXYZ::Init(unsigned wParam, long lParam)
{
    m_commandFlags |= kCmdFlagViewNavigation;
    return KtCmd_GetXYZ::Init(wParam, lParam);
}

KtCmd_ViewGetXYZ* KtCmd_ViewGetXYZ::PushStep(bool in, int id, int parentId, KtView* view, KtDwg* drawing)
{
    KtCmdStack* stack = KtGetEditHost().CommandStack();
    if (!stack)
        return nullptr;
    KtCmd_ViewGetXYZ* command = in ? static_cast<KtCmd_ViewGetXYZ*>(new KtCmd_ZoomInGetXYZ)
                                   : static_cast<KtCmd_ViewGetXYZ*>(new KtCmd_ZoomOutGetXYZ);
    command->SetView(view);
    command->SetDwg(drawing);
    // The stack owns the command from here on, also when it refuses it.
    return stack->Create(id, parentId, command, 0, 0, 0) ? command : nullptr;
}

void KtCmd_ViewGetXYZ::SaveSnapAndLock()
{
    if (!m_dwg)
        return;
    m_savedSnap = m_dwg->Variables().SnapMode;
    m_savedLock = m_dwg->Variables().SnapLockMode;
}

void KtCmd_ViewGetXYZ::End(unsigned wParam, long lParam)
{
    if (IsReleased())
        return;
    if (m_savedSnap != kCmdNone) {
        m_snapFlags = uint32_t(m_savedSnap);
        if (m_dwg)
            m_dwg->Variables().SnapMode = m_savedSnap;
    }
    if (m_savedLock != kCmdNone) {
        m_lockMode = m_savedLock;
        if (m_dwg)
            m_dwg->Variables().SnapLockMode = m_savedLock;
    }
    m_savedSnap = m_savedLock = kCmdNone;
    KtCmd_GetXYZ::End(wParam, lParam);
}

// ---- Zoom in -------------------------------------------------------------------

void KtCmd_ZoomInGetXYZ::Start()
{
    m_commandFlags |= kZoomInPanStartFlags;
    SaveSnapAndLock();
    KtCmd_GetXYZ::Start();
    SetCursor(kCursorZoomIn, 0);
    SetLock(0, 0);
}

void KtCmd_ZoomInGetXYZ::LBUp(KtEvent* event)
{
    if (!event)
        return;
    TakeView(event);
    if (IsDrag(event, 1)) {
        KtCmd_GetXYZ::LBUp(event);
        return;
    }
    if (!m_request->buttonSeen)
        return; // the click started elsewhere
    CAD_ViewZoomStep(m_view, kOpZoomIn, false, 1.0);
    End(0, 0);
}

int KtCmd_ZoomInGetXYZ::OnInputDone(CADGET* request)
{
    KtView* view = request->view ? request->view : m_view;
    if (!view)
        return 0;
    GripsActive(m_dwg);
    if (view->Is3D())
        return CAD_ViewZoomWindow3D(view, DevicePoint(*request, 0), DevicePoint(*request, 1));
    return ZoomPlan(view, *request, &CAD_ViewZoomWindow, kOpZoomIn);
}

// ---- Zoom out ------------------------------------------------------------------

void KtCmd_ZoomOutGetXYZ::Start()
{
    m_commandFlags |= kZoomOutStartFlags;
    SaveSnapAndLock();
    KtCmd_GetXYZ::Start();
    SetCursor(kCursorZoomOut, 0);
    SetLock(0, 0);
}

void KtCmd_ZoomOutGetXYZ::LBUp(KtEvent* event)
{
    if (!event)
        return;
    if (IsDrag(event, 1)) {
        KtCmd_GetXYZ::LBUp(event);
        return;
    }
    if (!m_request->buttonSeen)
        return;
    CAD_ViewZoomStep(m_view, kOpZoomOut, false, 1.0);
    End(0, 0);
}

int KtCmd_ZoomOutGetXYZ::OnInputDone(CADGET* request)
{
    KtView* view = request->view ? request->view : m_view;
    if (!view)
        return 0;
    GripsActive(m_dwg);
    if (view->Is3D())
        return CAD_ViewZoomOut3D(view, DevicePoint(*request, 0), DevicePoint(*request, 1));
    return ZoomPlan(view, *request, &CAD_ViewZoomOutWindow, kOpZoomOut);
}

// ---- Pan -------------------------------------------------------------------------

void KtCmd_PanGetXYZ::Start()
{
    m_commandFlags |= kZoomInPanStartFlags;
    SaveSnapAndLock();
    KtCmd_GetXYZ::Start();
    SetCursor(kCursorPan, 0);
    SetRubberband(m_rubberbandKind, m_rubberbandFlags | kRbAnyView);
    SetLock(0, 0);
}

void KtCmd_PanGetXYZ::LBUp(KtEvent* event)
{
    if (!event)
        return;
    TakeView(event);
    if (IsDrag(event, 1)) {
        KtCmd_GetXYZ::LBUp(event);
        return;
    }
    if (!m_request->buttonSeen || !m_view)
        return;
    CPoint click = event->GetMousePoint();
    KtGePoint3d world;
    if (!CAD_SnapDCtoWC(m_view, click, world, 0, nullptr, nullptr))
        return; // no point there: the command keeps waiting
    // A click in a 3D view pans from the click to the centre of the
    // window, as a drag from the one to the other would.
    CRect client;
    if (m_view->Is3D() && m_view->ViewWindow() && m_view->ViewWindow()->GetClientRect(client)) {
        m_request->devicePoints[0] = {click.x, click.y};
        m_request->devicePoints[1] = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    }
    const KtGePoint2d centre = m_view->Box2d().Center();
    GripsActive(m_dwg);
    PanBy(this, m_view, world.x - centre.x, world.y - centre.y);
    End(0, 0);
}

int KtCmd_PanGetXYZ::OnInputDone(CADGET* request)
{
    KtView* view = request->view ? request->view : m_view;
    if (!view)
        return 0;
    const KtGePoint3d& first = request->points[0];
    const KtGePoint3d& second = request->points[1];
    if (std::hypot(first.x - second.x, first.y - second.y, first.z - second.z) < kSamePoint) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        return 0;
    }
    GripsActive(m_dwg);
    PanBy(this, view, first.x - second.x, first.y - second.y);
    return 1;
}
