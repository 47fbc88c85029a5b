/*
 * Pans or zooms a view while the mouse is dragged, under two command ids that share one class and
 * differ in m_mode. Init claims the view and the drawing, and Start arms the command for a press;
 * it runs again after every drag and mode change, so the command stays until End. A left press
 * records the view's state, and drags are measured against that press; a middle press in a plan
 * view starts a timer that drifts the view. BeginDragMark and EndDragMark bracket both drags, and
 * End undoes whatever is still open.
 */
#include "core/views/KtCmd_ViewDynamicPanZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmd_MMBHandler.h"
#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Bar.h"
#include "core/entities/KtControlBarFace.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/CAD_ViewCommands.h"
#include "geometry/ge/AcGeCircArc.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const KtCmdClassRegistrar kRegistrar("KtCmd_ViewDynamicPanZoom",
    [] { return static_cast<KtCmd*>(new KtCmd_ViewDynamicPanZoom); });

// The command flag the command adds at Init.
constexpr uint32_t kFlagPanZoom = 0x800000;
// The view flag of a view being dragged.
constexpr uint32_t kViewDragged = 0x8;
constexpr unsigned kXor = 0x80;
// The middle button held at its press point.
constexpr int kCursorDrift = 40;
// The view operations the moves are shown with.
constexpr int kOpScroll = 326;
constexpr int kOpZoom = 321;
constexpr double kTol = 1e-6;
// The drawing's grips, one state for the program: off when the command
// began, on and not yet hidden, or hidden by the command.
enum class Grips { Off, Shown, Hidden };
// Goes from Shown to Hidden in the first Start and to Off in End. Later Starts find Hidden and
// leave the grips alone, and End switches on only grips that this command switched off.
Grips g_grips = Grips::Off;
// The fast-drawing settings at the first press of a drag.
struct FastSettings {
    int id;
    bool value;
};
// Filled by BeginDragMark and written back by EndDragMark. There is one copy for the program, so
// two drags must not overlap.
FastSettings g_fast[4] = {{kFastPattern, false}, {kFastCurve, false}, {kFastText, false}, {kFastSymbol, false}};

int Swapped(int mode) { return mode == kPanZoomModeZoom ? kPanZoomModePan : kPanZoomModeZoom; }

// Zero marks an id that is neither of the two; Init then declines to start.
int ModeOfId(int id)
{
    if (id == kCmdViewDynamicPanZoom)
        return kPanZoomModePan;
    if (id == kCmdViewDynamicPanZoom2)
        return kPanZoomModeZoom;
    return 0;
}

KtGePoint3d Plain(KtView* view, const CPoint& device)
{
    KtGePoint3d world;
    CPoint d = device;
    CAD_SnapDCtoWC(view, d, world, 0, nullptr, nullptr);
    return world;
}

KtGrips* GripsOf(KtDwg* dwg) { return dwg ? KtDwgGrips(dwg) : nullptr; }

} // namespace

// ---- The rules ----

int KtPanZoomThreshold(int dragRadius) { return std::max(3, dragRadius / 3); }

// The move must exceed the threshold on one axis: with 3, a move of 3 pixels is ignored and one of
// 4 counts. Converting to double first keeps the absolute value defined for the lowest int.
bool KtPanZoomMoves(int dx, int dy, int threshold)
{
    return std::abs(double(dx)) > threshold || std::abs(double(dy)) > threshold;
}

// Upward movement is positive. In a client 800 high, h is 400: dragging up 400 gives 2, down 200
// gives 0.75 and down 400 gives 0.5. Beyond that the slope depends on the screen: with a height of
// 1000, down 650 gives 0.5 - 0.25 * 250 / 500 = 0.375. A client less than 2 pixels high gives 0,
// which ZoomTo ignores.
double KtPanZoomFactor(int dy, int clientHeight, int screenHeight)
{
    const int h = clientHeight / 2, s = screenHeight / 2;
    if (h <= 0)
        return 0;
    if (dy >= 0)
        return double(dy) / h + 1;
    const int down = -dy;
    if (down < h)
        return 1 - 0.5 * down / h;
    if (s <= 0)
        return 0.5;
    return 0.5 - 0.25 * double(down - h) / s;
}

// Dividing by z makes a larger factor show less: a half width of 100 at z = 2 becomes 50 about the
// same centre. On failure the box is left untouched.
bool KtPanZoomBox(const KtGePoint2d& centre, double halfWidth, double halfHeight, double z, KtGeBox2d& box)
{
    if (!std::isfinite(z) || std::abs(z) <= kTol)
        return false;
    const double hw = halfWidth / z, hh = halfHeight / z;
    // Written as negations so that NaN fails too; a negative z is also stopped here, since it
    // turns positive half sizes negative.
    if (!(hw > 0) || !(hh > 0) || !std::isfinite(hw) || !std::isfinite(hh))
        return false;
    box = KtGeBox2d(centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh);
    box.Normalize(kTol);
    return true;
}

// The shift per tick is a tenth of the pointer's offset from the press, p being the world size of
// a pixel. Press (100,100), pointer (150,80) and p = 2 give (10, 4): y changes sign because device
// y grows downwards.
KtGePoint2d KtPanZoomTickShift(int x0, int y0, int x, int y, double p)
{
    const double ox = double(x0) - x, oy = double(y0) - y;
    return KtGePoint2d(-ox * p / 10, oy * p / 10);
}

// Carries the pointer to the opposite edge and moves the press point by a full desktop size the
// same way, so their distance hardly changes. On a desktop from 0 to 1000, pointer 1 and press 500
// become 995 and 1500: the distance goes from 499 to 505.
bool KtPanZoomWrap(const CRect& desktop, CPoint& cursor, CPoint& press)
{
    const int w = desktop.Width(), h = desktop.Height();
    if (w <= 8 || h <= 8)
        return false;
    const int right = desktop.right - 1, bottom = desktop.bottom - 1;
    bool moved = false;
    if (cursor.y <= desktop.top + 2) {
        // Lands 4 pixels inside the edge while wrapping begins at 2, so the new position does not
        // wrap straight back.
        cursor.y = bottom - 4;
        press.y += h;
        moved = true;
    } else if (cursor.y >= bottom - 2) {
        cursor.y = desktop.top + 4;
        press.y -= h;
        moved = true;
    }
    // Tested apart from y, so a pointer in a corner wraps on both axes at once.
    if (cursor.x <= desktop.left + 2) {
        cursor.x = right - 4;
        press.x += w;
        moved = true;
    } else if (cursor.x >= right - 2) {
        cursor.x = desktop.left + 4;
        press.x -= w;
        moved = true;
    }
    return moved;
}

// ---- The command ----

int KtCmd_ViewDynamicPanZoom::EffectiveMode() const
{
    return KtGetCmdHost().IsShiftDown() ? Swapped(m_mode) : m_mode;
}

bool KtCmd_ViewDynamicPanZoom::IsPlan(const KtView* view) const { return view && !view->Is3D(); }

int KtCmd_ViewDynamicPanZoom::Init(unsigned wParam, long lParam)
{
    const int mode = ModeOfId(GetCommandID());
    if (!mode)
        return 0;
    // Chosen while one runs: that one switches its mode, no second starts.
    if (auto* running = dynamic_cast<KtCmd_ViewDynamicPanZoom*>(GetPreviousCommand());
        running && ModeOfId(running->GetCommandID())) {
        running->SetMode(mode);
        return 0;
    }
    m_mode = mode;
    KtCmdHost& host = KtGetCmdHost();
    if (!m_view)
        m_view = host.ActiveView();
    if (!m_dwg)
        m_dwg = host.DrawingOf(m_view);
    // Placed after the early returns: a start that is declined must not disable controls, because
    // only End restores them.
    CAD_BarDisableControls();
    m_last = CPoint(kCmdNone, kCmdNone);
    m_commandFlags |= kFlagPanZoom;
    const KtGrips* grips = GripsOf(m_dwg);
    // Only notes whether the grips are on; Start does the hiding.
    g_grips = grips && grips->IsEnabled() ? Grips::Shown : Grips::Off;
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_ViewDynamicPanZoom::ApplyMode()
{
    const bool zoom = m_mode == kPanZoomModeZoom;
    const int id = zoom ? kCmdViewDynamicPanZoom2 : kCmdViewDynamicPanZoom;
    // The id follows the mode, and Init uses the id to recognise a running command of this kind.
    SetCommandID(id);
    // The status bar names the mode's command.
    SetMsgCommandId(id);
    SetCursor(zoom ? kCursorDynamicZoom : kCursorDynamicPan, 0);
    SetMsgPrompt(zoom ? kIdsZoomInByDraggingUpAndOut : kIdsPanCameraLeftRightOrUpDown);
}

void KtCmd_ViewDynamicPanZoom::Start()
{
    if (g_grips == Grips::Shown)
        if (KtGrips* grips = GripsOf(m_dwg)) {
            grips->Unrubberband();
            grips->SetEnabled(0);
            g_grips = Grips::Hidden;
        }
    ApplyMode();
    SetRubberband(kRbUser, 0);
    // Drag and release events stay off until a press turns on those of its own button, so a stray
    // release cannot end a drag that never began.
    EnableLBDrag(0);
    EnableMBDrag(0);
    EnableLBUp(0);
    EnableMBUp(0);
    EnableLBDown(1);
    EnableMBDown(1);
    EnableTimer(1);
    KtCmd::Start();
    Rubberband(m_view, 0);
}

void KtCmd_ViewDynamicPanZoom::SetMode(int mode)
{
    if (mode != kPanZoomModeZoom && mode != kPanZoomModePan)
        return;
    m_mode = mode;
    // Set before the bars refresh, so they read the id of the new mode.
    SetCommandID(mode == kPanZoomModeZoom ? kCmdViewDynamicPanZoom2 : kCmdViewDynamicPanZoom);
    KtGetCmdHost().BarsUpdateState();
    Start();
}

void KtCmd_ViewDynamicPanZoom::GetCursor(KtView*, unsigned, unsigned)
{
    SetCursor(EffectiveMode() == kPanZoomModeZoom ? kCursorDynamicZoom : kCursorDynamicPan, 0);
}

int KtCmd_ViewDynamicPanZoom::KeyDown(KtEvent*)
{
    KtCmdHost& host = KtGetCmdHost();
    if (!host.ViewUnderCursor())
        return 0;
    // Only the cursor follows Shift: the drag begun next reads the mode
    // swapped, and letting Shift go shows the mode's own cursor again.
    const int cursor = EffectiveMode() == kPanZoomModeZoom ? kCursorDynamicZoom : kCursorDynamicPan;
    if (cursor != GetCursorId())
        SetCursor(cursor, 0);
    return 0;
}

// The same code serves both ways, because EffectiveMode asks for the present state of Shift and
// not for the key of the event.
int KtCmd_ViewDynamicPanZoom::KeyUp(KtEvent* event) { return KeyDown(event); }

void KtCmd_ViewDynamicPanZoom::BeginDragMark(KtView* view)
{
    // A view already marked is left alone, so a second call cannot overwrite the saved settings
    // with values from the middle of a drag.
    if (!view || (view->Flags() & kViewDragged))
        return;
    view->SetFlags(view->Flags() | kViewDragged);
    m_dragView = view;
    for (FastSettings& s : g_fast)
        s.value = KtIni::GetBool(s.id);
}

void KtCmd_ViewDynamicPanZoom::EndDragMark()
{
    // m_dragView doubles as the sign of an open drag, so End may call this after a release has
    // already done so.
    if (!m_dragView)
        return;
    m_dragView->SetFlags(m_dragView->Flags() & ~kViewDragged);
    m_dragView = nullptr;
    for (const FastSettings& s : g_fast)
        KtIni::SetBoolean(s.id, s.value ? 1 : 0, false);
}

void KtCmd_ViewDynamicPanZoom::ReleaseCapture()
{
    if (!m_captured)
        return;
    // Cleared before the mouse is released, so that a CaptureChanged raised by the release returns
    // at once and does not end the drag twice.
    m_captured = false;
    KtGetCmdHost().ReleaseMouse(m_view);
}

void KtCmd_ViewDynamicPanZoom::LBDown(KtEvent* event)
{
    if (!event || !event->GetView())
        return;
    TakeView(event);
    KtView* view = m_view;
    // Fixed for the whole drag: pressing or releasing Shift later does not turn a pan into a zoom.
    m_dragMode = EffectiveMode();
    const CPoint device = event->GetMousePoint();
    const KtGePoint3d world = Plain(view, device);
    KtGetCmdHost().CaptureMouse(view);
    m_captured = true;
    m_press = m_last = device;
    // The plan box at the press is the base for every zoom step of this drag, so rounding does not
    // build up from step to step.
    if (IsPlan(view)) {
        const KtGeBox2d& box = view->Box2d();
        m_centre = box.Center();
        m_halfWidth = (box.Max().x - box.Min().x) / 2;
        m_halfHeight = (box.Max().y - box.Min().y) / 2;
    }
    m_zoom3d = view->ZoomFactor();
    m_grabbed = world;
    m_eye = view->EyePoint();
    BeginDragMark(view);
    EnableLBDrag(1);
    EnableLBUp(1);
    SetCursor(m_dragMode == kPanZoomModeZoom ? kCursorDynamicZoom : kCursorDynamicPan, 0);
    KtCmd::LBDown(event);
}

// Shifts the view by the distance from the pointer back to the grabbed point. Grabbed at (10,5)
// with the pointer now over (12,5), the box moves by -2 in x and (10,5) lies under the pointer
// again.
void KtCmd_ViewDynamicPanZoom::PanTo(KtView* view, const CPoint& device)
{
    const KtGePoint3d p = Plain(view, device);
    if (p == m_grabbed)
        return;
    const AcGeVector3d v = m_grabbed - p;
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return;
    if (view->Is3D()) {
        // Eye and target move by the same vector, so the direction of view and the viewing
        // distance stay as they were.
        view->SetView(view->EyePoint() + v, view->TargetPoint() + v);
        view->MapToViewport(nullptr);
        view->InvalidateView(nullptr, true, true);
        return;
    }
    const KtGeBox2d& b = view->Box2d();
    KtGeBox2d box(b.Min().x + v.x, b.Min().y + v.y, b.Max().x + v.x, b.Max().y + v.y);
    view->Set2d(&box, kOpScroll, false);
    // The grabbed point is under the cursor again: it stays what it was.
}

void KtCmd_ViewDynamicPanZoom::ZoomTo(KtView* view, const CPoint& device)
{
    KtCmdHost& host = KtGetCmdHost();
    CRect client;
    if (!view->ViewWindow() || !view->ViewWindow()->GetClientRect(client))
        return;
    int screenHeight = 0;
    // The height of the desktop the view is on sets the slope of the far zoom-out; the screen's
    // height stands in when the desktop is unknown.
    if (CRect desktop; host.DesktopOfView(view, desktop)) {
        screenHeight = desktop.Height();
    } else {
        int w = 0;
        host.ScreenSize(w, screenHeight);
    }
    const double z = KtPanZoomFactor(m_press.y - device.y, client.Height(), screenHeight);
    if (std::abs(z) <= kTol)
        return;
    if (view->Is3D()) {
        // Relative to the view at the press, as in a plan view.
        const double now = view->ZoomFactor();
        if (now > 0 && std::isfinite(now)) {
            // The division turns the wanted factor into a step from the present one: 2 at the
            // press, z = 1.5 and 2.5 now pass 2 * 1.5 / 2.5 = 1.2.
            view->Zoom(m_zoom3d * z / now, nullptr, 0);
            view->InvalidateView(nullptr, true, true);
        }
        return;
    }
    KtGeBox2d box;
    if (KtPanZoomBox(m_centre, m_halfWidth, m_halfHeight, z, box))
        view->Set2d(&box, kOpZoom, false);
}

void KtCmd_ViewDynamicPanZoom::LBDrag(KtEvent* event)
{
    if (!event || m_ended)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!view)
        return;
    // The toolkit compresses motion: the event's point is the newest.
    CPoint point = event->GetMousePoint();
    // A third of the drag radius, but at least 3 pixels: a radius of 15 gives 5 and one of 6 gives
    // 3.
    const int threshold = KtPanZoomThreshold(KtIni::GetIndex(kDragRadius));
    // m_last stays put for a move that is too small, so slow motion adds up until it passes the
    // threshold.
    if (m_last.x != kCmdNone && !KtPanZoomMoves(point.x - m_last.x, point.y - m_last.y, threshold))
        return;
    // The band is drawn from the active view's eye and target, so it is erased before they change
    // and drawn again after.
    Unrubberband(m_view, 0);
    KtCmdHost& host = KtGetCmdHost();
    if (m_dragMode == kPanZoomModeZoom) {
        CRect desktop;
        // Wrapping is tried on copies. The new pointer and press points are adopted together, and
        // only if the pointer could really be moved; adopting one alone would make the zoom jump.
        CPoint cursor = point, press = m_press;
        if (host.DesktopOfView(view, desktop) && KtPanZoomWrap(desktop, cursor, press) &&
            host.WarpPointer(view, cursor.x, cursor.y)) {
            point = cursor;
            m_press = press;
            event->SetMousePoint(point.x, point.y);
        }
    }
    m_last = point;
    if (m_dragMode == kPanZoomModePan)
        PanTo(view, point);
    else
        ZoomTo(view, point);
    Rubberband(m_view, 0);
}

void KtCmd_ViewDynamicPanZoom::LBUp(KtEvent*)
{
    if (m_ended)
        return;
    EnableLBDrag(0);
    ReleaseCapture();
    // Read before EndDragMark sets m_dragView to null.
    KtView* view = m_dragView ? m_dragView : m_view;
    EndDragMark();
    // Runs with the drag mark off and the fast-drawing settings restored, so the view is renewed
    // under the user's own settings.
    if (view)
        view->New(1);
    if (m_dwg)
        m_dwg->ResetWorkingPlanes();
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->NotifyOfChange();
    Unrubberband(m_view, 0);
    Start();
}

void KtCmd_ViewDynamicPanZoom::MBDown(KtEvent* event)
{
    // The drift shifts a 2D box, so a 3D view ignores the middle button.
    if (!event || !IsPlan(event->GetView()))
        return;
    TakeView(event);
    KtCmdHost& host = KtGetCmdHost();
    host.CaptureMouse(m_view);
    m_captured = true;
    m_press = event->GetMousePoint();
    BeginDragMark(m_view);
    EnableMBDrag(1);
    EnableMBUp(1);
    SetCursor(kCursorDrift, 0);
    // The timer does the moving, while MBDrag merely picks the cursor for the direction. m_timer
    // records that it must be killed.
    host.StartViewTimer(m_view, kPanZoomTimer, kPanZoomTimerPeriod);
    m_timer = true;
}

void KtCmd_ViewDynamicPanZoom::MBDrag(KtEvent* event)
{
    if (!event)
        return;
    const CPoint p = event->GetMousePoint();
    SetCursor(KtCmd_MMBHandler::AutoPanCursor(m_press.x, m_press.y, p.x, p.y), 0);
}

// Returns 0 for a timer that is not its own and 1 for its own, even when the tick moves nothing.
int KtCmd_ViewDynamicPanZoom::TimerEvent(KtEvent* event)
{
    if (!event || event->GetTimerId() != kPanZoomTimer)
        return 0;
    KtCmdHost& host = KtGetCmdHost();
    // With another tick already waiting this one is dropped, so slow drawing does not leave a
    // backlog of shifts.
    if (host.IsTimerQueued() || !m_timer || !IsPlan(m_view))
        return 1;
    int x = 0, y = 0;
    // The pointer is asked for at each tick, so the view keeps drifting while the mouse is held
    // still away from the press point.
    if (!host.CursorPosition(m_view, x, y) || (x == m_press.x && y == m_press.y))
        return 1;
    const KtGePoint2d d = KtPanZoomTickShift(m_press.x, m_press.y, x, y, m_view->onePixel());
    if (!std::isfinite(d.x) || !std::isfinite(d.y))
        return 1;
    const KtGeBox2d& b = m_view->Box2d();
    KtGeBox2d box(b.Min().x + d.x, b.Min().y + d.y, b.Max().x + d.x, b.Max().y + d.y);
    m_view->Set2d(&box, kOpScroll, false);
    return 1;
}

void KtCmd_ViewDynamicPanZoom::MBUp(KtEvent*)
{
    if (m_ended)
        return;
    EnableMBDrag(0);
    if (m_timer) {
        m_timer = false;
        KtGetCmdHost().KillViewTimer(m_view, kPanZoomTimer);
    }
    ReleaseCapture();
    KtView* view = m_dragView ? m_dragView : m_view;
    EndDragMark();
    if (view)
        view->New(1);
    Start();
}

void KtCmd_ViewDynamicPanZoom::CaptureChanged(PfWindow*)
{
    if (!m_captured)
        return;
    // Taken by another window: the capture is gone, the drag ends as its
    // release would.
    m_captured = false;
    KtEvent event(m_view, 0);
    // MBDown turns this event on and Start turns it off, so it tells which button's drag lost the
    // capture.
    if (GetEventMask() & kCmdEvtMBUp)
        MBUp(&event);
    else if (IsLBDragEnabled())
        LBUp(&event);
}

void KtCmd_ViewDynamicPanZoom::RBUp(KtEvent* event) { ContextMenu(event, 0); }

void KtCmd_ViewDynamicPanZoom::ContextMenu(KtEvent* event, unsigned)
{
    CreateContextMenu();
    AppendContextMenu(kCmdEndCommand, 0);
    AppendContextMenu(0, 0);
    // The entry of the current mode is the one marked as default; choosing either entry goes
    // through SetMode.
    AppendContextMenu(kCmdViewDynamicPanZoom, m_mode == kPanZoomModePan ? kCmdMenuDefault : 0);
    AppendContextMenu(kCmdViewDynamicPanZoom2, m_mode == kPanZoomModeZoom ? kCmdMenuDefault : 0);
    AppendContextMenu(0, 0);
    AppendContextMenu(kCmdZoomIn, 0);
    KtView* view = event && event->GetView() ? event->GetView() : m_view;
    // Viewing the selection is offered only when the view's drawing has one.
    if (view && view->Drawing() && view->Drawing()->HasSelection())
        AppendContextMenu(kCmdViewSelection, 0);
    AppendContextMenu(kCmdZoomPage, 0);
    AppendContextMenu(kCmdZoomExtents, 0);
    AppendContextMenu(kCmdViewPrevious, 0);
    const int chosen = DisplayContextMenu(nullptr, 1);
    switch (chosen) {
    case 0:
    case -1:
        return;
    case kCmdEndCommand:
        End(0, 0);
        return;
    case kCmdViewSelection:
    case kCmdViewPrevious:
    case kCmdZoomExtents:
    case kCmdZoomPage:
        // These view commands run at once inside this command, so the band is taken off before the
        // view changes and put back afterwards.
        Unrubberband(m_view, 0);
        CAD_ViewCommandExec(chosen, view);
        Rubberband(m_view, 0);
        return;
    case kCmdViewDynamicPanZoom:
        SetMode(kPanZoomModePan);
        return;
    case kCmdViewDynamicPanZoom2:
        SetMode(kPanZoomModeZoom);
        return;
    default:
        // Anything else, such as zooming in, is posted to the host and not run from within this
        // handler.
        KtGetCmdHost().PostCommand(chosen, 0);
        return;
    }
}

int KtCmd_ViewDynamicPanZoom::Push()
{
    // Takes the band off while another command is on top; Pop draws it again.
    Unrubberband(m_view, 0);
    return 1;
}

int KtCmd_ViewDynamicPanZoom::Pop(unsigned wParam, long lParam)
{
    Rubberband(m_view, 0);
    return KtCmd::Pop(wParam, lParam);
}

void KtCmd_ViewDynamicPanZoom::End(unsigned wParam, long lParam)
{
    // A second call does nothing, so the controls and grips are restored once. With m_ended set,
    // the left-button drag and both release handlers return early.
    if (m_ended || IsReleased())
        return;
    m_ended = true;
    KtCmdHost& host = KtGetCmdHost();
    // Ended mid-drag (Escape, another command): the drag goes first.
    if (m_timer) {
        m_timer = false;
        host.KillViewTimer(m_view, kPanZoomTimer);
    }
    ReleaseCapture();
    EndDragMark();
    Unrubberband(m_view, 0);
    CAD_BarRestoreControls();
    if (g_grips == Grips::Hidden) {
        g_grips = Grips::Off;
        if (KtGrips* grips = GripsOf(m_dwg)) {
            grips->SetEnabled(1);
            grips->Update(1, 0);
        }
    }
    if (m_dwg)
        m_dwg->ResetWorkingPlanes();
    // The base's end comes last, after the final use of m_view and m_dwg.
    KtCmd::End(wParam, lParam);
}

// Draws the active view's camera into an orthographic view: a cross with circles at the target,
// smaller circles at the eye and a line between them. It returns 0 when there is nothing to draw
// into or no usable size.
int KtCmd_ViewDynamicPanZoom::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    KtView* into = dc ? dc->GetView() : nullptr;
    if (!into || !(into->Flags() & KtView::kOrthoAny))
        return 0;
    KtView* current = KtGetCmdHost().ActiveView();
    KtDwg* dwg = m_dwg ? m_dwg : KtGetCmdHost().DrawingOf(current);
    if (!current || !dwg)
        return 0;
    const KtGePoint2d grid = dwg->GridLines();
    // Sizes the marks from the smaller grid value: a grid of 10 by 5 gives s = 1, hence arms of 1
    // and circles of radius 0.5 at the target and 0.25 at the eye.
    const double s = 0.2 * std::min(grid.x, grid.y);
    if (!(s > 0) || !std::isfinite(s))
        return 0;
    const KtGePoint3d target = current->TargetPoint(), eye = current->EyePoint();
    const AcGeVector3d axes[3] = {AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1)};
    KtDCContext saved;
    dc->SaveContext(saved);
    // The view's clip values are kept and put back after the last line, because they belong to the
    // view and RestoreContext is called on the device context.
    const int front = into->ClipFront(), back = into->ClipBack();
    into->SetClipFront(0);
    into->SetClipBack(0);
    dc->SetXORColor(COLORREF(KtIni::GetColor(kXAxisColor)));
    for (const AcGeVector3d& a : axes) {
        dc->DrawLine(target - a * s, target + a * s, kXor);
        dc->DrawCircle(AcGeCircArc3d(target, a, s / 2), kXor);
    }
    dc->SetXORColor(COLORREF(KtIni::GetColor(kZAxisColor)));
    for (const AcGeVector3d& a : axes)
        dc->DrawCircle(AcGeCircArc3d(eye, a, s / 4), kXor);
    dc->DrawLine(eye, target, kXor);
    into->SetClipFront(front);
    into->SetClipBack(back);
    dc->RestoreContext(saved);
    return 1;
}
