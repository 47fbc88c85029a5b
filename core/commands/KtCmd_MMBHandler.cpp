/*
 * Turns the middle button and the wheel into view navigation. A press pushes a KtCmd_MMBHandler;
 * Init picks one mode from Ctrl, Shift and the kind of view, Start notes the press, copies the
 * view and captures the mouse, and MBDrag or the drift's timer does the moving. MBUp tells a click
 * from a drag, zooms or finishes the move and calls End, which puts back what Start and the drag
 * changed. The modes share m_savedCount: 1 after the press, 2 once a drag is under way. Double
 * click and wheel act on the view directly, without the handler.
 */
#include "core/commands/KtCmd_MMBHandler.h"

#include <cmath>
#include <numbers>

#include "core/app/KtApp.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/render/KtViewHosts.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeMatrix.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Mouse key-state bits of events.
constexpr unsigned kKeyCtrl = 0x8;
// View flags: a 3D view, a drift running, a locked camera.
constexpr uint32_t kView3D = 0x4;
constexpr uint32_t kViewDrifting = 0x8;
constexpr uint32_t kViewCameraLocked = 0xE0000;
// Command flags the navigation sets at Start, and the rubber band's flag
// for this view only.
constexpr uint32_t kNavigationStartFlags = 0x402000;
constexpr uint32_t kBandThisViewOnly = 0x100000;
// Cursors of the modes.
constexpr int kCursorPan = 38;
constexpr int kCursorOrbit = 31;
constexpr int kCursorLine = 9;
constexpr int kCursorDrift = 40;
// View operations recorded with the box.
constexpr int kOpZoomOut = 321;
constexpr int kOpZoomIn = 322;
// World distance up to which a release still counts as a click at the press. It also serves as the
// length below which a rotation axis counts as missing, and as the tolerance given to Normalize.
constexpr double kSamePoint = 1e-6;

double Angle(double a)
{
    // fmod keeps the sign of its first argument, so a negative angle needs one more full turn to
    // land in 0 to 2π: -π/2 becomes 3π/2.
    const double two = 2 * std::numbers::pi;
    a = std::fmod(a, two);
    return a < 0 ? a + two : a;
}

// The zoom factor of a click; 0 when the setting is no factor to zoom by.
double ClickFactor(bool inverse)
{
    // With the setting at 2 a plain click gives 2 and an inverse one 0.5. Callers must test for 0
    // before they zoom.
    const double v = KtIni::GetNumber(kZoomFactor);
    if (!std::isfinite(v) || v <= 0)
        return 0;
    return inverse ? 1.0 / v : v;
}

} // namespace

// End deletes the copy and clears the pointer, so this delete only has work to do when End did not
// get that far.
KtCmd_MMBHandler::~KtCmd_MMBHandler() { delete m_viewCopy; }

bool KtCmd_MMBHandler::Is3D() const { return m_navView && (m_navView->Flags() & kView3D); }

void KtCmd_MMBHandler::Cursor(int id)
{
    m_cursor = id;
    SetCursor(id, 0);
}

KtGePoint3d KtCmd_MMBHandler::Plain(const CPoint& device) const
{
    // Maps through the view as it is now: once a pan has moved the view, the same pixel gives
    // another world point. The pan branches of MBDrag count on that to see how far the view still
    // has to go.
    KtGePoint3d world;
    CPoint d = device;
    CAD_SnapDCtoWC(m_navView, d, world, 0, nullptr, nullptr);
    return world;
}

int KtCmd_MMBHandler::AutoPanCursor(int x0, int y0, int x, int y)
{
    if (x == x0 && y == y0)
        return kCursorDrift;
    // Client y grows downwards, so y is subtracted the other way round to make angles run
    // counter-clockwise. From a press at (100, 100), a mouse at (100, 50) gives 90° and cursor 43;
    // one at (100, 150) gives -90°, made 270°, and cursor 44.
    double deg = std::atan2(double(y0 - y), double(x - x0)) * 180.0 / std::numbers::pi;
    if (deg < 0)
        deg += 360.0;
    if (deg >= 22.5 && deg < 67.5)
        return 46;
    if (deg >= 67.5 && deg < 112.5)
        return 43;
    if (deg >= 112.5 && deg < 157.5)
        return 45;
    if (deg >= 157.5 && deg < 202.5)
        return 41;
    if (deg >= 202.5 && deg < 247.5)
        return 47;
    if (deg >= 247.5 && deg < 292.5)
        return 44;
    if (deg >= 292.5 && deg < 337.5)
        return 48;
    // The sector around 0° is split by the wrap, from 337.5 up and below 22.5, so it is what
    // remains after the other seven tests.
    return 42;
}

int KtCmd_MMBHandler::Init(unsigned wParam, long lParam)
{
    if (!m_navView)
        return 0;
    KtCmdHost& host = KtGetCmdHost();
    SetView(m_navView);
    SetDwg(host.DrawingOf(m_navView));
    m_viewCopy = nullptr;
    m_captured = 0;
    const bool ctrl = host.IsCtrlDown(), shift = host.IsShiftDown();
    const bool three = Is3D();
    // The tests leave exactly one mode set. In 3D Shift wins over Ctrl, so both together orbit; in
    // a plan view Ctrl wins over Shift, so both together drift.
    m_orbit = three && shift;
    m_look = three && ctrl && !m_orbit;
    m_autoPan = !three && ctrl;
    // Looking around is not panning as well.
    m_pan = !m_autoPan && !m_orbit && !m_look && !shift;
    m_linePan = !three && shift && !ctrl;
    // The grips are hidden at the first drag and shown again at the end;
    // inactive grips are left alone.
    const KtGrips* grips = GetDwg() ? KtDwgGrips(GetDwg()) : nullptr;
    m_gripsHidden = grips && grips->IsActive() ? 0 : -1;
    // A locked camera refuses only the two modes that turn it; panning in 3D still goes ahead.
    if ((m_orbit || m_look) && (m_navView->Flags() & kViewCameraLocked))
        return 0;
    // The interrupted command keeps its spots and cursor.
    m_commandFlags |= kCmdFlagViewNavigation | kCmdFlagKeepSpots;
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_MMBHandler::Start()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = m_navView;
    // The camera as it was at the press. Orbit and look compute each position from this copy, so
    // rounding does not add up over a long drag, and MBUp maps the release point through it.
    m_viewCopy = new KtView(*view);
    int x = 0, y = 0;
    // A negative m_pressX means that nobody handed over a press position, as MBDown does; the
    // present cursor position stands in for it.
    if (m_pressX < 0 && host.CursorPosition(view, x, y)) {
        m_pressX = x;
        m_pressY = y;
    }
    m_press = CPoint(m_pressX, m_pressY);
    m_saves[0].x = m_press.x;
    m_saves[0].y = m_press.y;
    m_saves[0].world = Plain(m_press);
    m_grabbed = m_saves[0].world;
    m_savedCount = 1;

    if (m_autoPan) {
        // The flag and the timer belong together: End clears the one and kills the other, for this
        // mode only.
        view->SetFlags(view->Flags() | kViewDrifting);
        EnableTimer(1);
        Cursor(kCursorDrift);
        host.StartViewTimer(view, kMMBPanTimer, kMMBPanPeriod);
    } else if (m_pan) {
        Cursor(kCursorPan);
    } else if (m_orbit) {
        Cursor(kCursorOrbit);
    } else if (m_linePan) {
        SetRubberband(kRbLine, 0);
        Cursor(kCursorLine);
    } else {
        Cursor(kCursorPan);
    }
    EnableMBDrag(1);
    EnableMBUp(1);
    m_commandFlags |= kNavigationStartFlags;
    // Noted before the base Start runs; End writes the value back to the command and the drawing,
    // unless it is 0.
    if (KtDwg* dwg = GetDwg())
        m_snapFlags = uint32_t(dwg->SnapMode());
    m_rubberbandFlags |= kBandThisViewOnly;
    KtCmd::Start();

    // A 3D pan may change the view's plane, so the plane is kept for End. In perspective the
    // grabbed point becomes the one hit under the cursor, if there is one, and the plane is laid
    // through it square to the line of sight.
    if (m_pan && Is3D()) {
        m_savedPlane = view->PlaneUC();
        m_planeSaved = true;
        if (view->IsPerspective()) {
            KtGePoint3d hit;
            CPoint d = m_press;
            if (host.PointUnder(view, &d, &hit))
                m_grabbed = hit;
            const AcGeVector3d dir = view->TargetPoint() - view->EyePoint();
            if (dir.length() > 0)
                view->SetPlaneUC(AcGePlane(m_grabbed, dir.normal()));
        }
    }
    // m_captured is set only after the call, so a CaptureChanged that arrives during it finds 0
    // and does not end the command.
    host.CaptureMouse(view);
    m_captured = 1;
}

void KtCmd_MMBHandler::ShiftBox(double dx, double dy, bool record)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    // Both corners move by the same amount, so the scale stays: a box from (0, 0) to (100, 50)
    // shifted by 10 in x runs from (10, 0) to (110, 50).
    const KtGeBox2d& b = m_navView->Box2d();
    KtGeBox2d box(b.Min().x + dx, b.Min().y + dy, b.Max().x + dx, b.Max().y + dy);
    m_navView->Set2d(&box, kCmdMMBHandler, record);
}

void KtCmd_MMBHandler::MBDrag(KtEvent* event)
{
    if (!event || m_ended)
        return;
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = m_navView;
    const CPoint mouse = event->GetMousePoint();
    // Runs once per press: the state goes from 0 to 1 here even if the drawing has no grips to
    // hide, and End shows them again only from state 1.
    if (m_gripsHidden == 0) {
        if (KtGrips* grips = GetDwg() ? KtDwgGrips(GetDwg()) : nullptr) {
            grips->Unrubberband();
            grips->SetEnabled(0);
        }
        m_gripsHidden = 1;
    }
    if (m_autoPan) {
        // Dragging only picks the cursor here; the view itself is moved by TimerEvent, also while
        // the mouse rests.
        Cursor(AutoPanCursor(m_press.x, m_press.y, mouse.x, mouse.y));
        // Moved off the press: the release ends a drift, not a click.
        if (mouse != m_press)
            m_savedCount = 2;
        return;
    }
    if (m_orbit || m_look) {
        // Moves may be skipped while newer ones wait, because the angles are measured from the
        // press and not from the last move.
        if (host.IsMouseMoveQueued() || mouse == m_lastMouse)
            return;
        m_lastMouse = mouse;
        int w = 0, h = 0;
        host.ScreenSize(w, h);
        if (w <= 0 || h <= 0)
            return;
        const double ox = m_press.x - mouse.x, oy = m_press.y - mouse.y;
        const KtGePoint3d eye = view->EyePoint(), target = view->TargetPoint();
        const AcGeVector3d z(0, 0, 1);
        if (m_orbit) {
            // Half the screen size makes half a turn: on a screen 1920 wide, dragging 960 pixels
            // to the left gives π about the vertical through the target.
            const double a1 = Angle(std::numbers::pi * ox / (w / 2.0));
            const double a2 = Angle(std::numbers::pi * oy / (h / 2.0));
            KtGePoint3d e = m_viewCopy->EyePoint();
            e.transformBy(AcGeMatrix3d::rotation(a1, z, target));
            AcGeVector3d dir = target - e;
            AcGeVector3d axis = dir.crossProduct(z);
            // Looking straight up or down, the sight line is parallel to Z and the cross product
            // vanishes; world X then helps to build an axis, since normal() needs a length.
            if (axis.length() < kSamePoint)
                axis = dir.crossProduct(AcGeVector3d(1, 0, 0));
            if (axis.length() > 0)
                e.transformBy(AcGeMatrix3d::rotation(a2, axis.normal(), target));
            view->SetView(e, target);
        } else {
            // Looking turns the target about a fixed eye, the reverse of orbiting. On a screen
            // 1920 wide, 480 pixels sideways make half a turn.
            const double a1 = Angle(2 * std::numbers::pi * ox / (w / 2.0));
            const double a2 = Angle(2 * std::numbers::pi * oy / h);
            KtGePoint3d t = m_viewCopy->TargetPoint();
            t.transformBy(AcGeMatrix3d::rotation(a1, z, eye));
            AcGeVector3d dir = t - eye;
            AcGeVector3d axis = dir.crossProduct(z);
            if (axis.length() < kSamePoint)
                axis = dir.crossProduct(AcGeVector3d(1, 0, 0));
            if (axis.length() > 0)
                t.transformBy(AcGeMatrix3d::rotation(a2, axis.normal(), eye));
            view->SetView(eye, t);
        }
        view->InvalidateView(nullptr, false, false);
        m_savedCount = 2;
        return;
    }
    if (m_pan) {
        if (host.IsMouseMoveQueued())
            return;
        const KtGePoint3d world = Plain(mouse);
        // The grabbed point is already under the mouse, so there is nothing to move and a press
        // without movement remains a click.
        if (world == m_grabbed)
            return;
        m_savedCount = 2;
        if (Is3D()) {
            // Eye and target move by the same vector, which keeps direction and distance. The next
            // drag maps through the moved camera, so each step adds only what is left.
            const AcGeVector3d d = m_grabbed - world;
            view->SetView(view->EyePoint() + d, view->TargetPoint() + d);
            view->MapToViewport(nullptr);
            view->InvalidateView(nullptr, false, false);
            return;
        }
        const KtGePoint3d& press = m_saves[0].world;
        if (world.distanceTo(press) <= kSamePoint)
            return;
        if (KtGrips* grips = GetDwg() ? KtDwgGrips(GetDwg()) : nullptr)
            grips->SetActive(true);
        // With the press at world (10, 10) and the mouse now over (13, 10), the box moves by -3 in
        // x, which brings (10, 10) back under the mouse.
        ShiftBox(press.x - world.x, press.y - world.y, false);
        return;
    }
    if (m_linePan) {
        const KtGePoint3d world = Plain(mouse);
        if (m_savedCount >= 2 && world == m_saves[1].world)
            return;
        // The old line has to be taken off before its end point changes, and the new one drawn
        // after. The view stays put until MBUp shifts it.
        Unrubberband(view, 0);
        m_saves[1].x = mouse.x;
        m_saves[1].y = mouse.y;
        m_saves[1].world = world;
        m_rubber.line.set(m_saves[0].world, world);
        m_savedCount = 2;
        Rubberband(view, 0);
    }
}

int KtCmd_MMBHandler::TimerEvent(KtEvent* event)
{
    if (!event || event->GetTimerId() != kMMBPanTimer)
        return 0;
    KtCmdHost& host = KtGetCmdHost();
    // The drift's own timer is answered with 1 even when nothing moves; 0 is kept for timers that
    // are not this command's.
    if (host.IsTimerQueued() || m_ended)
        return 1;
    int x = 0, y = 0;
    if (!host.CursorPosition(m_navView, x, y) || (x == m_press.x && y == m_press.y))
        return 1;
    const double s = m_navView->onePixel();
    if (!Is3D()) {
        // Each tick moves the box by a tenth of the mouse's distance from the press: 50 pixels to
        // the right at 2 units a pixel give 10 units. The signs differ because client y runs
        // downwards.
        ShiftBox(-(m_press.x - x) * s / 10.0, (m_press.y - y) * s / 10.0, false);
        m_savedCount = 2;
    }
    return 1;
}

void KtCmd_MMBHandler::MBUp(KtEvent* event)
{
    if (m_ended)
        return;
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = m_navView;
    if (m_captured) {
        // Cleared before the release, so that a CaptureChanged it sets off returns early instead
        // of ending the command before the click or pan below is carried out.
        m_captured = 0;
        host.ReleaseMouse(view);
    }
    Unrubberband(view, 0);
    const CPoint mouse = event ? event->GetMousePoint() : m_press;
    // Seen with the camera of the press: a pan keeps the pressed point under
    // the mouse, so the view of now would take every drag for a click.
    KtGePoint3d now = m_saves[0].world;
    if (!m_viewCopy || !KtSnapPlainMapping(m_viewCopy, mouse, now))
        now = Plain(mouse);
    const bool ctrl = event ? (event->GetMouseFlags() & kKeyCtrl) != 0 : host.IsCtrlDown();
    // A drag that comes back to the pressed point counts as a click too, even with m_savedCount at
    // 2.
    const bool click = m_savedCount < 2 || m_saves[0].world.distanceTo(now) <= kSamePoint;
    if (click) {
        const double factor = ClickFactor(ctrl);
        if (factor == 0) {
            // Not a factor to zoom by: the view stays.
        } else if (!Is3D()) {
            view->Zoom(factor, &m_saves[0].world, 1);
        } else if (host.IsAltDown()) {
            // Alt aims the camera instead of zooming: the point under the press becomes the
            // target. A parallel view moves its eye by the same offset and keeps its direction; a
            // perspective eye stays and turns.
            KtGePoint3d hit;
            CPoint d = m_press;
            if (host.PointUnder(view, &d, &hit)) {
                KtGePoint3d eye = view->EyePoint();
                if (!view->IsPerspective())
                    eye = eye + (hit - view->TargetPoint());
                view->SetView(eye, hit);
                view->MapToViewport(nullptr);
                view->InvalidateView(nullptr, false, false);
            }
        } else {
            CPoint d = m_press;
            host.ViewCenterOnPoint(view, &d, factor);
        }
    } else if (m_orbit || m_look) {
        view->New(2);
    } else if (m_pan || m_autoPan) {
        view->New(Is3D() ? 2 : 1);
    } else if (m_linePan) {
        const KtGePoint3d& a = m_saves[0].world;
        const KtGePoint3d& b = m_saves[1].world;
        if (Is3D()) {
            const AcGeVector3d d = a - b;
            view->SetView(view->EyePoint() + d, view->TargetPoint() + d);
            view->MapToViewport(nullptr);
            view->New(2);
            view->InvalidateView(nullptr, false, false);
        } else {
            if (KtGrips* grips = GetDwg() ? KtDwgGrips(GetDwg()) : nullptr)
                grips->SetActive(true);
            // From a at (10, 10) to b at (30, 10) the box moves by -20 in x, so the pressed point
            // ends up where the button was released. This shift is recorded, unlike those made
            // during a drag or drift.
            ShiftBox(a.x - b.x, a.y - b.y, true);
        }
    }
    End(0, 0);
}

void KtCmd_MMBHandler::End(unsigned wParam, long lParam)
{
    if (m_ended || IsReleased())
        return;
    // Set before anything is undone, so that a drag, timer tick or second End arriving meanwhile
    // returns at once.
    m_ended = true;
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = m_navView;
    if (m_planeSaved && view)
        view->SetPlaneUC(m_savedPlane);
    if (m_autoPan && view) {
        host.KillViewTimer(view, kMMBPanTimer);
        view->SetFlags(view->Flags() & ~kViewDrifting);
    }
    if (m_captured) {
        m_captured = 0;
        host.ReleaseMouse(view);
    }
    if (m_snapFlags != 0) {
        const uint32_t flags = m_snapFlags;
        SetSnapFlags(flags);
        if (KtDwg* dwg = GetDwg())
            dwg->SetSnapMode(int(flags));
    }
    if (m_gripsHidden == 1) {
        // The drawing may have gone meanwhile: its grips are looked up
        // only through a drawing the views still show.
        KtDwg* dwg = GetDwg();
        if (dwg && (host.DrawingOf(view) == dwg || !host.DrawingViews(dwg).empty()))
            if (KtGrips* grips = KtDwgGrips(dwg)) {
                grips->SetEnabled(1);
                grips->Update(1, 0);
            }
        m_gripsHidden = 0;
    }
    delete m_viewCopy;
    m_viewCopy = nullptr;
    // The base End comes last, since the steps above still need the view, the drawing and the
    // members.
    KtCmd::End(wParam, lParam);
}

void KtCmd_MMBHandler::CaptureChanged(PfWindow*)
{
    if (!m_captured)
        return;
    // Taken away from outside: nothing to give back.
    m_captured = 0;
    // Ending here skips MBUp: no click zoom follows and a line pan is dropped, while a pan or
    // orbit keeps what the drag has already shown.
    End(0, 0);
}

// ---- The base command's middle button and wheel ----

void KtCmd::MBDown(KtEvent* event)
{
    KtCmdHost& host = KtGetCmdHost();
    if (!event || host.IsMouseCaptured() || !m_stack)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!view)
        return;
    auto* handler = new KtCmd_MMBHandler(view);
    // Handing over the press position spares Start the cursor query, which could already give a
    // later point than the press.
    handler->m_pressX = event->GetMouseX();
    handler->m_pressY = event->GetMouseY();
    m_stack->Create(kCmdMMBHandler, kCmdMMBHandler, handler, 0, 0, 0);
}

void KtCmd::MBDoubleClick(KtEvent* event)
{
    KtView* view = event && event->GetView() ? event->GetView() : m_view;
    if (!view)
        return;
    Push();
    KtGePoint3d world;
    CPoint device = event ? event->GetMousePoint() : CPoint();
    CAD_SnapDCtoWC(view, device, world, 0, nullptr, nullptr);
    const double factor = ClickFactor(event && (event->GetMouseFlags() & kKeyCtrl));
    if (factor == 0)
        return;
    if (view->Flags() & kView3D)
        KtGetCmdHost().ViewCenterOnPoint(view, &device, factor);
    else
        view->Zoom(factor, &world, 1);
}

void KtCmd::MBWheelRotate(KtEvent* event)
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = m_view;
    if (!event || !view || !view->Drawing())
        return;
    // The wheel acts on the view under the cursor when that has a drawing, not necessarily on the
    // command's own.
    if (KtView* under = host.ViewUnderCursor(); under && under->Drawing())
        view = under;
    Push();
    const double s = KtIni::GetNumber(kWheelZoomFactor);
    const int delta = event->GetWheelDelta();
    if (!std::isfinite(s) || s <= 0 || s == 1) {
        Pop(0, 0);
        return;
    }
    // An application in 3D zooms its cameras; plan views zoom their box.
    if (KtApp* app = KtGetApp(); app && app->Is3D()) {
        KtDwg* dwg = host.DrawingOf(view);
        const double z = dwg ? dwg->ZoomFactor() : 2.0;
        // A ZoomFactor of 2, also taken when there is no drawing, leaves k equal to s. A value of
        // 1 makes k infinite, and the test below then leaves the camera alone.
        const double k = s / (z - 1);
        if (std::isfinite(k) && k > 0) {
            if (view->IsParallel()) {
                view->Zoom(delta < 0 ? 1.0 / k : k, nullptr, 0);
            } else {
                const KtGePoint3d eye = view->EyePoint(), target = view->TargetPoint();
                const AcGeVector3d dir = target - eye;
                if (host.IsCtrlDown() && dir.length() > 0) {
                    const KtGePoint2d g = dwg ? dwg->GridLines() : KtGePoint2d(1, 1);
                    // With Ctrl, eye and target travel together along the sight line by the
                    // smaller of the two GridLines values, so the eye's distance to the target
                    // stays.
                    const double step = std::min(g.x, g.y) * (delta >= 0 ? 1 : -1);
                    const AcGeVector3d d = dir.normal() * step;
                    view->SetView(eye + d, target + d);
                } else {
                    // The target stays and the eye's distance is scaled: with k at 2, wheel up
                    // halves it and wheel down doubles it.
                    const double f = delta < 0 ? k : 1.0 / k;
                    view->SetView(target - dir * f, target);
                }
                view->MapToViewport(nullptr);
            }
            view->New(2);
            view->InvalidateView(nullptr, false, false);
        }
        Pop(0, 0);
        return;
    }
    const bool out = delta < 0;
    const double scale = out ? 1.0 / s : s;
    const double pick = view->GetPick();
    if (out && pick >= 5e9) {
        CAD_MsgDispatch(kMsgWarning, int(kIdsCannotZoomOutAnyFurther));
        return;
    }
    if (!out && pick <= 5e-8) {
        CAD_MsgDispatch(kMsgWarning, int(kIdsCannotZoomInAnyFurther));
        return;
    }
    const KtGeBox2d old = view->Box2d();
    KtGePoint2d centre = old.Center();
    int x = 0, y = 0;
    CRect client;
    // A window of no size has no scale to zoom by: the view stays.
    const bool hasClient = view->ViewWindow() && view->ViewWindow()->GetClientRect(client) && client.Width() > 0 &&
                           client.Height() > 0;
    // Outside the client area the zoom keeps the middle of the box as its fixed point.
    if (host.CursorPosition(view, x, y) && hasClient && client.PtInRect(CPoint(x, y))) {
        KtGePoint3d w;
        CPoint d(x, y);
        CAD_SnapDCtoWC(view, d, w, 0, nullptr, nullptr);
        centre = KtGePoint2d(w.x, w.y);
    }
    const double ow = old.Max().x - old.Min().x, oh = old.Max().y - old.Min().y;
    // Written as a negation so that a NaN size is refused as well; both sizes are divisors below.
    if (!(ow > 0) || !(oh > 0)) {
        Pop(0, 0);
        return;
    }
    // Keeps the point under the cursor at the same fraction of the box. For x from 0 to 100, the
    // cursor at 25 and scale 2: rx is 0.25, hw 25 and cx 37.5, so the new box runs from 12.5 to
    // 62.5 and 25 again lies a quarter in.
    const double rx = (centre.x - old.Min().x) / ow, ry = (centre.y - old.Min().y) / oh;
    const double hw = ow / 2 / scale, hh = oh / 2 / scale;
    const double cx = centre.x + (0.5 - rx) * 2 * hw, cy = centre.y + (0.5 - ry) * 2 * hh;
    KtGeBox2d box(cx - hw, cy - hh, cx + hw, cy + hh);
    box.Normalize(kSamePoint);
    const double side = std::min(box.Max().x - box.Min().x, box.Max().y - box.Min().y);
    // A box whose shorter side would fall below the pick size is dropped and the view stays as it
    // was.
    if (std::isfinite(side) && side >= pick && hasClient) {
        view->SetView2d(client, box, nullptr);
        view->Set2d(&box, out ? kOpZoomOut : kOpZoomIn, true);
    }
    Pop(0, 0);
}
