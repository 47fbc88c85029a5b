/*
 * Collects one or more world points from clicks or typed coordinates, with the request's flags
 * choosing snapping, dragging, mouse capture and the shape of the preview. LBDown notes that a
 * click began here, Move tracks the snapped position and draws the band from the first point, and
 * LBUp resolves, stores and counts each point. When the wanted number is in, a waiting command
 * releases its waiter, while any other goes through Deliver to OnInputDone and then ends or
 * restarts. Points are kept in both world and device form, because some bands are drawn from
 * device positions.
 */
#include "core/edit/KtCmd_GetXYZ.h"

#include <algorithm>
#include <cmath>

#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/edit/CAD_Bar.h"
#include "core/edit/KtEditHost.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"

namespace {

constexpr int kCursorCrossHair = 3;
constexpr int kSnapModeOff = 10;
constexpr unsigned long kSnapClick = 0x2;
constexpr unsigned long kSnapTrack = 0x8200000;
constexpr uint32_t kAppStyleDeviceBox = 0x200;
constexpr uint32_t kRbAnyView = 0x100000;
constexpr uint32_t kRbBoxFlags = 0x200000;
constexpr uint32_t kRbDeviceBoxFlags = 0x1300000;
constexpr double kSamePoint = 1e-6;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Each axis is compared on its own, z included, so two points one above the other are different
// points.
bool SamePoint(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint && std::fabs(a.z - b.z) < kSamePoint;
}

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// The cursor cannot be confined to a window here: a captured point is
// clamped to the view's window instead.
CPoint Confined(const KtView* view, const CPoint& point)
{
    const CRect& r = view->DeviceRect();
    // An empty rectangle has no valid range to clamp to, so the point is returned unchanged. Right
    // and bottom are exclusive: a width of 0 to 800 allows x up to 799.
    if (r.right <= r.left || r.bottom <= r.top)
        return point;
    return CPoint(std::clamp<int32_t>(point.x, r.left, r.right - 1), std::clamp<int32_t>(point.y, r.top, r.bottom - 1));
}

} // namespace

KtCmd_GetXYZ::KtCmd_GetXYZ() = default;

KtCmd_GetXYZ::KtCmd_GetXYZ(CADGET* request) : KtCmd_Input(request) {}

KtCmd_GetXYZ::~KtCmd_GetXYZ() { RestoreBar(); }

// Can be called repeatedly: End and the destructor both use it, and the flag lets only the first
// call restore the controls.
void KtCmd_GetXYZ::RestoreBar()
{
    if (!m_barDisabled)
        return;
    m_barDisabled = false;
    CAD_BarRestoreControls();
}

int KtCmd_GetXYZ::Init(unsigned wParam, long lParam)
{
    CAD_BarDisableControls();
    // Set before the base Init, so that if that fails the destructor still gives the controls
    // back.
    m_barDisabled = true;
    if (!KtCmd::Init(wParam, lParam))
        return 0;
    const uint32_t flags = m_request->flags;
    if (flags & kGetSnap)
        SetSnapDefault(1);
    if (flags & kGetSnapOff) {
        KtGetEditHost().SetSnapMode(m_dwg, kSnapModeOff);
        EnableMove(1);
    }
    EnableLBDown(1);
    EnableLBUp(1);
    SetNumPointsEntered(0);
    if (flags & kGetBox)
        SetCursor(kCursorCrossHair, 0);
    KtGetEditHost().DeactivateGrips(m_dwg);
    // Until a press is seen, LBUp ignores releases, such as that of a click which began before
    // this command.
    m_request->buttonSeen = 0;
    return 1;
}

void KtCmd_GetXYZ::Restart() { Start(); }

void KtCmd_GetXYZ::Start()
{
    KtCmd::Start();
    EnableLBUp(1);
    EnableLBDown(1);
    SetNumPointsEntered(0);
    // Forgets the last tracked position; otherwise Move could skip the first event as unchanged.
    m_hasSnapPoint = false;
    m_request->buttonSeen = 0;
}

// Gives back the controls, the mouse capture and the band on both paths, then either releases the
// waiter or runs the base End. It does not touch the request's status; a cancel is recorded in
// RBUp.
void KtCmd_GetXYZ::End(unsigned wParam, long lParam)
{
    if (IsReleased())
        return;
    RestoreBar();
    if (m_request->flags & kGetCapture)
        KtGetEditHost().CaptureMouse(m_view, false);
    Unrubberband(m_view, 0);
    if (m_waitedOn) {
        SetWaiting(0);
        return;
    }
    m_msgSnap = 0;
    KtCmd::End(wParam, lParam);
}

void KtCmd_GetXYZ::LBDown(KtEvent* event)
{
    if (!event)
        return;
    const uint32_t flags = m_request->flags;
    if (flags & kGetAnyView)
        TakeView(event);
    if (event->GetFlags() & kEvtWorldPoint) {
        // A typed point is taken as it is.
        KtEvent typed = *event;
        typed.AddFlags(kEvtForced);
        // Calls the release handler directly, as typed coordinates have no button release of their
        // own to wait for.
        LBUp(&typed);
        return;
    }
    m_request->buttonSeen = 1;
    if (!(flags & kGetDrag)) {
        EnableLBUp(1);
        return;
    }
    if (m_savedCount != 0)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtEditHost& host = KtGetEditHost();
    host.FocusView(view);
    // Held until End, or until LBUp has the last point of a waiting request.
    if (flags & kGetCapture)
        host.CaptureMouse(view, true);
    m_pressX = event->GetMouseX();
    m_pressY = event->GetMouseY();
    m_dragState = 0;
    EnableLBDrag(1);
    EnableLBDown(0);
    EnableLBUp(1);
}

void KtCmd_GetXYZ::Move(KtEvent* event)
{
    if (!event)
        return;
    const uint32_t flags = m_request->flags;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!view)
        return;
    const CPoint device = (flags & kGetCapture) ? Confined(view, event->GetMousePoint()) : event->GetMousePoint();
    // Only both flags together select the full SnapXYZ tracking. With one or neither, the position
    // is converted directly and those flag bits are passed along.
    if ((flags & (kGetSnap | kGetLock)) == (kGetSnap | kGetLock)) {
        KtEvent moved = *event;
        moved.SetMousePoint(device.x, device.y);
        if (SnapXYZ(&moved, kSnapTrack, 0) != 1)
            return;
        m_snapPoint = moved.WorldPoint();
        m_snapDevice = device;
        m_hasSnapPoint = true;
    } else {
        // An unmoved mouse would give the same point, so conversion and redrawing are skipped.
        if (m_hasSnapPoint && device == m_snapDevice)
            return;
        CPoint at = device;
        KtGePoint3d world;
        if (!CAD_SnapDCtoWC(view, at, world, static_cast<int>(flags & (kGetSnap | kGetLock)), nullptr, nullptr))
            return;
        Unrubberband(view, 0);
        m_snapPoint = world;
        m_snapDevice = device;
        m_hasSnapPoint = true;
    }
    if (m_savedCount == 0)
        return;
    const KtGePoint3d& first = m_request->points[0];
    const CPoint firstDevice(m_request->devicePoints[0].x, m_request->devicePoints[0].y);
    const uint32_t anyView = (flags & kGetAnyView) ? kRbAnyView : 0;
    KtRubberbandGeometry& g = RubberbandGeometry();
    // The device rectangle between the first point's and the mouse's
    // device positions, as four world corners.
    auto deviceCorners = [&] {
        // The corners run round the rectangle: first point (10,10) and mouse (30,20) give (10,10),
        // (30,10), (30,20), (10,20).
        const CPoint c[4] = {firstDevice, CPoint(device.x, firstDevice.y), device, CPoint(firstDevice.x, device.y)};
        for (int i = 0; i < 4; ++i)
            view->MapXYZ_DCtoWC(c[i], g.corners[i], 0);
        SetRubberband(kRbCorners, anyView | kRbDeviceBoxFlags);
    };
    auto worldBox = [&] {
        // The cursor may lie on any side of the first point, so the extremes are taken per axis:
        // (5,1) and (2,4) give a box from (2,1) to (5,4).
        g.box = KtGeBox3d(KtGePoint3d(std::min(first.x, m_snapPoint.x), std::min(first.y, m_snapPoint.y),
                                      std::min(first.z, m_snapPoint.z)),
                          KtGePoint3d(std::max(first.x, m_snapPoint.x), std::max(first.y, m_snapPoint.y),
                                      std::max(first.z, m_snapPoint.z)));
        SetRubberband(kRbBox, anyView | kRbBoxFlags);
    };
    // The first matching flag wins, in the order line, box, construction, drag. With none of them
    // set the points are tracked without a band.
    if (flags & kGetLine) {
        // In this form both ends come from device positions, so the line follows the mouse and not
        // the snapped point.
        if (flags & kGetXorDevice) {
            KtGePoint3d a, b;
            view->MapXYZ_DCtoWC(firstDevice, a, 0);
            view->MapXYZ_DCtoWC(device, b, 0);
            g.line = AcGeLineSeg3d(a, b);
        } else {
            if (SamePoint(first, m_snapPoint))
                return;
            g.line = AcGeLineSeg3d(first, m_snapPoint);
        }
        SetRubberband(kRbLine, anyView);
    } else if (flags & kGetBox) {
        KtAppCommands* commands = KtGetAppCommands();
        if (commands && (commands->AppFlags() & kAppStyleDeviceBox))
            deviceCorners();
        else
            worldBox();
    } else if (flags & kGetConstruction) {
        g.pointA = first;
        g.pointB = m_snapPoint;
        SetRubberband(kRbConstruction, anyView);
    } else if (flags & kGetDrag) {
        if (flags & kGetXorDevice)
            deviceCorners();
        else
            worldBox();
    } else {
        return;
    }
    Rubberband(view, 0);
}

void KtCmd_GetXYZ::LBUp(KtEvent* event)
{
    if (!event)
        return;
    CADGET& r = *m_request;
    const bool typed = (event->GetFlags() & kEvtWorldPoint) != 0;
    if (!typed && !r.buttonSeen)
        return; // the click started elsewhere
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtEvent taken = *event;
    CPoint device = event->GetMousePoint();
    // A release outside the window is moved to its edge, as Move did for the preview.
    if (!typed && view && (r.flags & kGetCapture)) {
        device = Confined(view, device);
        taken.SetMousePoint(device.x, device.y);
    }
    KtGePoint3d world;
    if (typed) {
        world = event->WorldPoint();
        if (!Finite(world)) {
            WarningSound();
            return;
        }
        // The typed point is mapped back to a device position, so devicePoints agrees with points
        // when Move draws from it.
        if (view)
            view->MapXYZ_WCtoDC(world, device, 0);
    } else if (m_waitedOn && (r.flags & kGetLock)) {
        if (SnapXYZ(&taken, kSnapClick, 0) != 1)
            return;
        world = taken.WorldPoint();
    } else {
        CPoint at = device;
        if (!CAD_SnapDCtoWC(view, at, world, static_cast<int>(r.flags & (kGetSnap | kGetLock)), nullptr, nullptr))
            return;
    }
    const unsigned index = m_savedCount;
    // Keeps the index within the request's point arrays, whatever number of saves was asked for.
    if (index >= static_cast<unsigned>(kGetMostPoints)) {
        WarningSound();
        return;
    }
    // A repeated point beeps and is not stored, so the count stays and the next click is tried
    // again.
    if ((r.flags & kGetNoRepeat) && index > 0 && SamePoint(world, r.points[index - 1])) {
        WarningSound();
        return;
    }
    r.points[index] = world;
    r.devicePoints[index] = {device.x, device.y};
    if (index == 0)
        r.view = view;
    taken.SetMousePoint(device.x, device.y);
    taken.SetWorldPoint(world);
    SaveXYZ(&taken, (r.flags & kGetSaveLast) ? 1 : 0, nullptr);
    // A limit of 0 is treated as one point. With a limit of 3, Move is enabled here once the
    // second point is saved, ready for the preview of the last.
    const unsigned most = std::max(m_maxSaves, 1u);
    if (m_savedCount + 1 == most)
        EnableMove(1);
    if (m_savedCount < most)
        return;
    Unrubberband(m_view, 0);
    if (m_waitedOn) {
        if (r.flags & kGetCapture)
            KtGetEditHost().CaptureMouse(view, false);
        SetWaiting(0);
        return;
    }
    r.kind = kGetKindPoints;
    r.firstPoint = r.points[0];
    Deliver();
}

void KtCmd_GetXYZ::RBUp(KtEvent* event)
{
    // Recorded before the base handling, which may end the command.
    m_request->status = kCmdWaitCancel;
    KtCmd::RBUp(event);
}

// OnInputDone decides what follows: 0 ends the command, as does a one-time request, and anything
// else restarts it with no points.
void KtCmd_GetXYZ::Deliver()
{
    m_keepGoing = OnInputDone(m_request);
    if (IsReleased())
        return; // OnInputDone ended the command
    if (m_keepGoing == 0 || (m_request->flags & kGetOnce))
        End(0, 0);
    else
        Restart();
}

// Acts as if the first point had been entered: it is stored like a click in LBUp, so the next
// click becomes points[1] and completes the pair. Call it after Start, which resets the count.
// Adding kGetLine makes Move draw a line from the seeded point.
void KtCmd_GetXYZ::SeedStartPoint(const KtGePoint3d& point)
{
    CADGET& r = *m_request;
    CPoint device;
    if (m_view)
        m_view->MapXYZ_WCtoDC(point, device, 0);
    r.points[0] = point;
    r.devicePoints[0] = {device.x, device.y};
    r.view = m_view;
    KtEvent event(m_view, kEvtWorldPoint);
    event.SetMouse(device.x, device.y, 0);
    event.SetWorldPoint(point);
    SaveXYZ(&event, (r.flags & kGetSaveLast) ? 1 : 0, nullptr);
    EnableMove(1);
    SetMaxSave(2);
    r.flags |= kGetLine;
}

// Only marks the request as answered; on a waiting command LBUp releases the waiter without
// passing through Deliver.
int KtCmd_GetXYZWait::OnInputDone(CADGET* request)
{
    request->status = KT_STATUS_OK;
    return 1;
}
