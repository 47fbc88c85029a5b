/*
 * Turns clicks, "=" typing or a picked entity into one angle or distance, and builds a scalar from
 * two distances. Angle and distance share a path: Start and Restart arm the command, Move
 * previews, LBUp gathers points or takes a shortcut, and Deliver fills the request and calls
 * OnInputDone before ending or restarting. A waiting command leaves its ending to the waiter and
 * marks the request cancelled if nothing was delivered. A scalar runs one distance command for
 * From and one for To, and scalarPhase in its request tells both sides which is being asked.
 */
#include "core/edit/KtCmd_GetMeasure.h"

#include <cmath>
#include <cstring>

#include "core/commands/CAD_Snap.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Bar.h"
#include "core/edit/CAD_User.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtDbEntities.h"
#include "core/polys/CAD_Find.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"

namespace {

constexpr int kCursorEntity = 4;
constexpr unsigned long kSnapTrack = 0x8200000;
constexpr uint32_t kEvtTyped = 0x1000; // mouse flags of a keyboard request
constexpr uint32_t kAngleNumber = 0x30103;
constexpr uint32_t kLengthNumber = 0x4020103;
// Shared tolerance for degenerate arc radii, repeated clicks and a From distance too small to
// divide by.
constexpr double kZero = 1e-6;
constexpr int kLockCommand = 432;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// Asks one expression in the one-line input box; 1 with a finite value,
// 0 when the text does not parse, -1 for Cancel or an empty text.
int AskNumber(unsigned title, unsigned prompt, uint32_t type, double& value)
{
    char titleText[128] = "";
    char promptText[256] = "";
    CAD_MsgLoadString(nullptr, title, titleText, sizeof titleText);
    CAD_MsgLoadString(nullptr, prompt, promptText, sizeof promptText);
    char text[256] = "";
    // An empty text counts as Cancel, so it returns -1 and not the 0 of a text that fails to
    // parse.
    if (CAD_MsgInput(nullptr, titleText, kMsgInputInCommand, promptText, text, sizeof text) != 1 || !text[0])
        return -1;
    double parsed = 0.0;
    // The result goes through a local, so the caller's value is untouched unless the number parses
    // and is finite.
    if (!CAD_ParNumber(type, 0, 0, text, &parsed) || !std::isfinite(parsed))
        return 0;
    value = parsed;
    return 1;
}

// A value typed for command (AskNumber's); false once a cancelled typing
// ended a one-time request or restarted the command, as a text that does
// not parse restarts it.
template <class Command>
bool TypedValue(Command& command, const CADGET& request, unsigned title, unsigned prompt, uint32_t type, double& value)
{
    const int asked = AskNumber(title, prompt, type, value);
    if (asked > 0)
        return true;
    // Only a cancel can end a one-time request. A text that does not parse restarts even that one,
    // giving the user another try.
    if (asked < 0 && (request.flags & kGetOnce))
        command.End(0, 0);
    else
        command.Restart();
    return false;
}

// The world point of a click, snapped; false when it has none.
bool ClickPoint(KtCmd& command, KtEvent* event, unsigned snap, KtGePoint3d& world)
{
    // An event that already carries a world point bypasses snapping and the mouse position; it
    // only has to be finite.
    if (event->GetFlags() & kEvtWorldPoint) {
        world = event->WorldPoint();
        return Finite(world);
    }
    // SnapXYZ puts its result into the event it is given, so it works on a copy and the caller's
    // event stays as it came. With snap 0 the mouse position is converted further down instead,
    // which the entity picks use.
    if (snap) {
        KtEvent snapped = *event;
        if (command.SnapXYZ(&snapped, snap, 0) != 1)
            return false;
        world = snapped.WorldPoint();
        return Finite(world);
    }
    KtView* view = event->GetView() ? event->GetView() : command.GetView();
    CPoint at = event->GetMousePoint();
    return view && CAD_SnapDCtoWC(view, at, world, 0, nullptr, nullptr) && Finite(world);
}

// Returns null both when there is no view to search and when nothing lies under the mouse, so
// callers need one test for the two cases.
KtDbEntity* PickAt(KtCmd& command, KtEvent* event, int callerId)
{
    KtView* view = event->GetView() ? event->GetView() : command.GetView();
    KtDbEntity* entity = nullptr;
    const CPoint point = event->GetMousePoint();
    if (view)
        CAD_FindEntity(view, &point, &entity, callerId, 0, 24, nullptr, 0);
    return entity;
}

// The keyboard request that "=" sends to the button-up handler.
KtEvent TypedRequest(KtCmd& command, const KtEvent& from)
{
    KtEvent typed = from;
    typed.SetView(from.GetView() ? from.GetView() : command.GetView());
    typed.AddFlags(kEvtForced);
    // This flag is what LBUp tests first, so the request goes to the input box before any point or
    // entity handling.
    typed.SetMouseFlags(kEvtTyped);
    return typed;
}

} // namespace

// ---- Angle ----

KtCmd_GetAngle::~KtCmd_GetAngle()
{
    // Covers a command destroyed without End. End clears the flag, so the controls are restored
    // once for each time they were disabled.
    if (m_barDisabled)
        CAD_BarRestoreControls();
}

void KtCmd_GetAngle::Start()
{
    KtCmd::Start();
    if (!m_barDisabled) {
        CAD_BarDisableControls();
        m_barDisabled = true;
    }
    KtGetEditHost().FocusView(m_view);
    if (m_dwg)
        SetSnapFlags(static_cast<uint32_t>(m_dwg->Variables().SnapMode));
    SetSnapDefault(1);
    Restart();
}

// Also the way back after a failed pick or a rejected text: it drops the points entered so far and
// returns to the three-point mode.
void KtCmd_GetAngle::Restart()
{
    EnableLBDown(1);
    EnableMove(1);
    SetMaxSave(3);
    SetNumPointsEntered(0);
    // No masked Ctrl and Shift state equals this value, so the next Move sees a change and sets
    // mode and prompt afresh.
    m_keys = ~0u;
    m_request->mode = 3;
    m_request->kind = kGetKindAngle;
    SetMsgPrompt(50010);
}

// Ends in one of two ways. A waited-on command only releases its waiter and returns before the
// base End; any other goes on to KtCmd::End. A second call on a released command does nothing.
void KtCmd_GetAngle::End(unsigned wParam, long lParam)
{
    if (IsReleased())
        return;
    if (m_barDisabled) {
        m_barDisabled = false;
        CAD_BarRestoreControls();
    }
    Unrubberband(m_view, 0);
    if (m_waitedOn) {
        // Deliver sets m_delivered before it calls OnInputDone, so an answer already given is not
        // overwritten by the cancel status.
        if (!m_delivered) {
            m_request->status = kCmdWaitCancel;
            m_request->value = 0.0;
        }
        SetWaiting(0);
        return;
    }
    KtCmd::End(wParam, lParam);
}

// Picks how the angle will be taken: mode 2 from two points with Ctrl, mode 4 from an entity with
// Shift, mode 3 from three points otherwise. Ctrl wins when both keys are down. Mode 1, a typed
// value, is set in LBUp.
void KtCmd_GetAngle::SetModeFromKeys(unsigned keys)
{
    if (keys & kEvtKeyCtrl) {
        m_request->mode = 2;
        SetMaxSave(2);
    } else if (keys & kEvtKeyShift) {
        m_request->mode = 4;
    } else {
        m_request->mode = 3;
        SetMaxSave(3);
    }
}

// Only "=" is handled here. It calls LBUp directly with a typed request, so no button press is
// needed and the points entered so far are not used for the value.
int KtCmd_GetAngle::Character(KtEvent* event)
{
    if (!event || event->GetKey() != '=')
        return KtCmd::Character(event);
    SetSnapDefault(1);
    SetMsgPrompt(50032);
    KtEvent typed = TypedRequest(*this, *event);
    LBUp(&typed);
    return 1;
}

// Has two jobs. Before the first point it only follows the modifier keys; after it, it previews
// the angle with a line or an arc about the centre.
void KtCmd_GetAngle::Move(KtEvent* event)
{
    if (!event)
        return;
    if (m_savedCount == 0) {
        const unsigned keys = event->GetMouseFlags() & (kEvtKeyCtrl | kEvtKeyShift);
        // Without this test each mouse move would set the same mode, cursor and prompt again.
        if (keys == m_keys)
            return;
        m_keys = keys;
        SetModeFromKeys(keys);
        if (keys & kEvtKeyCtrl) {
            SetSnapDefault(1);
            SetMsgPrompt(50059);
        } else if (keys & kEvtKeyShift) {
            SetCursor(kCursorEntity, 0);
            SetMsgPrompt(50087);
        } else {
            SetMsgPrompt(50010);
        }
        return;
    }
    KtEvent moved = *event;
    if (SnapXYZ(&moved, kSnapTrack, 0) != 1)
        return;
    const KtGePoint3d cursor = moved.WorldPoint();
    const KtGePoint3d& centre = m_request->points[0];
    KtRubberbandGeometry& g = RubberbandGeometry();
    Unrubberband(m_view, 0);
    const AcGePoint2d c(centre.x, centre.y);
    const AcGePoint2d to(cursor.x, cursor.y);
    const double toRadius = std::hypot(cursor.x - centre.x, cursor.y - centre.y);
    // With one point in mode 3 the band is a plain line from the centre. In mode 2 one point is
    // enough for an arc, measured from the horizontal. Centre (0,0) and cursor (0,5) give radius 5
    // from angle 0; with a start point at (3,4) the radius stays 5 however far the cursor moves.
    if (m_savedCount >= 2 || m_request->mode == 2) {
        // An arc about the centre: from the start point (or from the
        // horizontal at the cursor's radius) round to the cursor.
        const KtGePoint3d& start = m_request->points[1];
        const bool fromStart = m_savedCount >= 2;
        const double radius = fromStart ? std::hypot(start.x - centre.x, start.y - centre.y) : toRadius;
        // Written as negated comparisons so that a NaN radius is refused too. The old band is
        // already gone, so none is shown while the cursor sits on the centre.
        if (!(radius > kZero) || !(toRadius > kZero))
            return;
        const double from = fromStart ? KtGeAngle::Angle(c, AcGePoint2d(start.x, start.y)) : 0.0;
        g.arc = KtGeCircArc2d(c, radius, KtGeAngle(from), KtGeAngle(KtGeAngle::Angle(c, to)), AcGeVector2d(1, 0),
                              false);
        SetRubberband(kRbArc, 0);
    } else {
        g.line = AcGeLineSeg3d(centre, cursor);
        SetRubberband(kRbLine, 0);
    }
    Rubberband(m_view, 0);
}

// The keys held at the first press fix the mode that LBUp will use. Presses after the first point
// leave the mode alone and only arm the release.
void KtCmd_GetAngle::LBDown(KtEvent* event)
{
    if (!event || m_savedCount != 0) {
        EnableLBUp(1);
        return;
    }
    m_pressX = event->GetMouseX();
    m_pressY = event->GetMouseY();
    SetModeFromKeys(event->GetMouseFlags());
    KtGetEditHost().FocusView(event->GetView() ? event->GetView() : m_view);
    EnableLBDown(0);
    EnableLBUp(1);
}

void KtCmd_GetAngle::LBUp(KtEvent* event)
{
    if (!event)
        return;
    CADGET& r = *m_request;
    if (event->GetMouseFlags() & kEvtTyped) {
        double value = 0.0;
        // TypedValue has already ended or restarted the command when it returns false, so nothing
        // may follow here.
        if (!TypedValue(*this, r, 8849, 8828, kAngleNumber, value))
            return;
        r.mode = 1;
        Deliver(value);
        return;
    }
    // An entity answers the request with a single click, and only as the first input. The point is
    // taken unsnapped, and it is passed to GetAngle along with the entity. Any failure beeps and
    // restarts, which also drops mode 4.
    if (m_savedCount == 0 && r.mode == 4) {
        KtDbEntity* entity = PickAt(*this, event, kGetKindAngle);
        KtGePoint3d at;
        KtGeAngle angle;
        if (!entity || !ClickPoint(*this, event, 0, at) ||
            !m_dwg || !m_dwg->Entities() ||
            !m_dwg->Entities()->GetAngle(entity, &angle, at) || !std::isfinite(static_cast<double>(angle))) {
            WarningSound();
            Restart();
            return;
        }
        r.entity = entity;
        r.points[0] = at;
        Deliver(angle);
        return;
    }
    KtGePoint3d world;
    if (!ClickPoint(*this, event, 2, world)) {
        WarningSound();
        return;
    }
    SetLock(0, kLockCommand);
    if (m_savedCount > 0) {
        const KtGePoint3d& last = r.points[m_savedCount - 1];
        // Compares x and y only, because the angle is computed from 2D points: a click straight
        // above the last one gives no direction. The click is ignored and the same point is still
        // awaited.
        if (std::fabs(last.x - world.x) < kZero && std::fabs(last.y - world.y) < kZero)
            return; // a zero-length step
    }
    r.points[m_savedCount] = world;
    SetNumPointsEntered(m_savedCount + 1);
    EnableMove(1);
    // Mode 3 shows prompt 50059 after the first point and 50048 after the second, then delivers on
    // the third. Mode 2 shows 50048 after the first and delivers on the second.
    const unsigned most = r.mode == 2 ? 2u : 3u;
    if (m_savedCount < most) {
        SetMsgPrompt(r.mode == 2 || m_savedCount == 2 ? 50048 : 50059);
        return;
    }
    Unrubberband(m_view, 0);
    const AcGePoint2d c(r.points[0].x, r.points[0].y);
    const AcGePoint2d p(r.points[1].x, r.points[1].y);
    // points[0] is the vertex in both cases. Two points give the direction from it to the second;
    // three give the angle between the directions to the second and third.
    if (r.mode == 2) {
        Deliver(KtGeAngle::Angle(c, p));
    } else {
        const AcGePoint2d q(r.points[2].x, r.points[2].y);
        Deliver(KtGeAngle::Angle(c, p, q));
    }
}

// Takes raw radians from typing, an entity or points, so orientation is applied in this one place.
// Callers must not orient the value beforehand.
void KtCmd_GetAngle::Deliver(double radians)
{
    CADGET& r = *m_request;
    KtGeAngle angle(radians);
    angle.Orient(m_dwg && m_dwg->UnitAnglesCompass(), r.numberType);
    r.value = angle;
    r.kind = kGetKindAngle;
    m_delivered = true;
    m_keepGoing = OnInputDone(&r);
    // OnInputDone may have ended the command, so this is tested before anything else is done with
    // it.
    if (IsReleased())
        return;
    if (m_waitedOn)
        return;
    // A zero from OnInputDone or a one-time request ends the command; otherwise it starts over for
    // another angle.
    if (m_keepGoing == 0 || (r.flags & kGetOnce))
        End(0, 0);
    else
        Restart();
}

int KtCmd_GetAngleWait::OnInputDone(CADGET* request)
{
    // The status is written before the wait is released, so the waiter finds the finished answer.
    request->status = KT_STATUS_OK;
    SetWaiting(0);
    return 1;
}

// ---- Distance ----

KtCmd_GetDistance::~KtCmd_GetDistance()
{
    if (m_barDisabled)
        CAD_BarRestoreControls();
}

// Tells whether this distance is half of a scalar request. Checking the type as well as the ID is
// what permits the static_cast in SetMsgPrompt.
bool KtCmd_GetDistance::UnderScalar() const
{
    const KtCmd* previous = GetPreviousCommand();
    return previous && previous->GetCommandID() == kGetKindScalar && dynamic_cast<const KtCmd_GetScalar*>(previous);
}

void KtCmd_GetDistance::Start()
{
    KtCmd::Start();
    if (!m_barDisabled) {
        CAD_BarDisableControls();
        m_barDisabled = true;
    }
    KtGetEditHost().FocusView(m_view);
    if (m_dwg) {
        SetSnapFlags(static_cast<uint32_t>(m_dwg->Variables().SnapMode));
        // Must be read before Restart below, which writes m_lockBefore back into the drawing.
        m_lockBefore = m_dwg->Variables().SnapLockMode;
    }
    SetSnapDefault(1);
    m_request->kind = kGetKindDistance;
    Restart();
}

void KtCmd_GetDistance::Restart()
{
    EnableLBDown(1);
    EnableMove(1);
    SetMaxSave(2);
    SetNumPointsEntered(0);
    // Under a scalar the lock mode is left alone, since the scalar command saves it in Init and
    // puts it back in its own End.
    if (m_dwg && !UnderScalar())
        m_dwg->Variables().SnapLockMode = m_lockBefore;
    SetMsgPrompt(50018);
}

// Replaces the two plain distance prompts by From or To wording under a scalar. The phase picks
// From or To and the number of points picks first or second, so the count must be updated before a
// prompt is set. In phase 1 with one point in, 50056 becomes 50133.
void KtCmd_GetDistance::SetMsgPrompt(unsigned id)
{
    if (UnderScalar() && (id == 50018 || id == 50056)) {
        const auto* scalar = static_cast<const KtCmd_GetScalar*>(GetPreviousCommand());
        const bool to = scalar->Request()->scalarPhase >= 1;
        const bool pointIn = m_savedCount > 0;
        id = to ? (pointIn ? 50133 : 50132) : (pointIn ? 50131 : 50083);
    }
    KtCmd::SetMsgPrompt(id);
}

void KtCmd_GetDistance::End(unsigned wParam, long lParam)
{
    if (IsReleased())
        return;
    if (m_barDisabled) {
        m_barDisabled = false;
        CAD_BarRestoreControls();
    }
    Unrubberband(m_view, 0);
    if (m_dwg && !UnderScalar())
        m_dwg->Variables().SnapLockMode = m_lockBefore;
    if (m_waitedOn) {
        if (!m_delivered) {
            m_request->status = kCmdWaitCancel;
            m_request->value = 0.0;
        }
        SetWaiting(0);
        return;
    }
    KtCmd::End(wParam, lParam);
}

int KtCmd_GetDistance::Character(KtEvent* event)
{
    if (!event || event->GetKey() != '=')
        return KtCmd::Character(event);
    SetMsgPrompt(50041);
    KtEvent typed = TypedRequest(*this, *event);
    LBUp(&typed);
    return 1;
}

// Shift is read on each move before the first point and is not stored, since LBUp looks at the key
// again on release.
void KtCmd_GetDistance::Move(KtEvent* event)
{
    if (!event)
        return;
    if (m_savedCount == 0) {
        if (event->GetMouseFlags() & kEvtKeyShift) {
            Unrubberband(m_view, 0);
            SetCursor(kCursorEntity, 0);
            SetMsgPrompt(50087);
        } else {
            SetSnapDefault(1);
            SetMsgPrompt(50018);
        }
        return;
    }
    KtEvent moved = *event;
    if (SnapXYZ(&moved, kSnapTrack, 0) != 1)
        return;
    RubberbandGeometry().line = AcGeLineSeg3d(m_request->points[0], moved.WorldPoint());
    SetRubberband(kRbLine, 0);
    Rubberband(m_view, 0);
}

void KtCmd_GetDistance::LBDown(KtEvent* event)
{
    (void)event;
    EnableLBUp(1);
}

void KtCmd_GetDistance::LBUp(KtEvent* event)
{
    if (!event)
        return;
    CADGET& r = *m_request;
    if (event->GetMouseFlags() & kEvtTyped) {
        r.mode = 1;
        double value = 0.0;
        if (!TypedValue(*this, r, 8850, 8833, kLengthNumber, value))
            return;
        Deliver(value);
        return;
    }
    // Shift counts at the release, unlike the angle command, which fixes its mode at the press.
    // Missing an entity only beeps, while an entity that yields no distance restarts the input.
    if (m_savedCount == 0 && (event->GetMouseFlags() & kEvtKeyShift)) {
        KtDbEntity* entity = PickAt(*this, event, kGetKindDistance);
        if (!entity) {
            WarningSound();
            return;
        }
        KtGePoint3d at;
        double distance = 0.0;
        if (!ClickPoint(*this, event, 0, at) || !m_dwg || !m_dwg->Entities() ||
            !m_dwg->Entities()->GetDistance(entity, &distance, at) ||
            !std::isfinite(distance)) {
            WarningSound();
            Restart();
            return;
        }
        r.mode = 4;
        r.entity = entity;
        r.points[0] = at;
        Deliver(distance);
        return;
    }
    KtGePoint3d world;
    if (!ClickPoint(*this, event, 2, world)) {
        WarningSound();
        return;
    }
    // Two clicks on the same spot are accepted here, so a distance of 0 can be delivered.
    r.points[m_savedCount] = world;
    SetNumPointsEntered(m_savedCount + 1);
    if (m_savedCount < 2) {
        EnableMove(1);
        SetMsgPrompt(50056);
        return;
    }
    Unrubberband(m_view, 0);
    r.mode = 2;
    const KtGePoint3d& a = r.points[0];
    const KtGePoint3d& b = r.points[1];
    // The z difference counts as well: (0,0,0) to (3,4,12) gives 13.
    Deliver(std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z)));
}

// Same order as for the angle: value and m_delivered first, then OnInputDone, then end or restart.
// Once released or waited on, the command is left to whoever ended it or waits for it.
void KtCmd_GetDistance::Deliver(double distance)
{
    CADGET& r = *m_request;
    r.value = distance;
    r.kind = kGetKindDistance;
    m_delivered = true;
    m_keepGoing = OnInputDone(&r);
    if (IsReleased() || m_waitedOn)
        return;
    if (m_keepGoing == 0 || (r.flags & kGetOnce))
        End(0, 0);
    else
        Restart();
}

int KtCmd_GetDistanceWait::OnInputDone(CADGET* request)
{
    request->status = KT_STATUS_OK;
    SetWaiting(0);
    return 1;
}

// ---- Scalar ----

int KtCmd_GetScalar::Init(unsigned wParam, long lParam)
{
    // Saved before either distance command runs, so End can restore the mode that was set before
    // the whole scalar input.
    if (m_dwg)
        m_lockBefore = m_dwg->Variables().SnapLockMode;
    m_request->kind = kGetKindScalar;
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_GetScalar::Restart()
{
    SetMaxSave(4);
    SetMsgPrompt(50083);
}

void KtCmd_GetScalar::End(unsigned wParam, long lParam)
{
    if (IsReleased())
        return;
    if (m_dwg)
        m_dwg->Variables().SnapLockMode = m_lockBefore;
    if (m_waitedOn) {
        // Phase 2 is the one that stands for a complete answer; ending in any other phase reports
        // a cancel to the waiter.
        if (m_request->scalarPhase != 2)
            m_request->status = kCmdWaitCancel;
        SetWaiting(0);
        return;
    }
    KtCmd::End(wParam, lParam);
}

// Phases 0 and 1 mark the From and To question and steer the distance prompts, 2 means answered
// and 3 failed. From 2 and To 5 give the value 2.5. Every failure of a distance request comes back
// as kCmdWaitCancel.
KtStatus KtCmd_GetScalar::AskWaiting(KtView* view, uint32_t flags)
{
    Running running(this);
    CADGET& r = *m_request;
    SetWaitedOn(true);
    double distances[2] = {0.0, 0.0};
    KtStatus status = KT_STATUS_OK;
    for (int i = 0; i < 2 && status == KT_STATUS_OK; ++i) {
        r.scalarPhase = i;
        status = CAD_UserGetDistance(kGetKindScalar, view, nullptr, &distances[i], flags | kGetWait);
        // A From distance near zero stops the loop before To is asked, as it is the divisor below.
        if (status == KT_STATUS_OK && i == 0 && std::fabs(distances[0]) < kZero)
            status = kCmdWaitCancel;
    }
    if (status == KT_STATUS_OK) {
        r.fromDistance = distances[0];
        r.toDistance = distances[1];
        r.value = distances[1] / distances[0];
        r.scalarPhase = 2;
        r.status = KT_STATUS_OK;
        OnInputDone(&r);
    } else {
        r.scalarPhase = 3;
        r.status = kCmdWaitCancel;
    }
    EndWaited(); // pops this command
    return status == KT_STATUS_OK ? KT_STATUS_OK : kCmdWaitCancel;
}

int KtCmd_GetScalarWait::OnInputDone(CADGET* request)
{
    // Sets only the status, because AskWaiting ends the command itself right after this call.
    request->status = KT_STATUS_OK;
    return 0;
}

// The scalar command is borrowed, not owned: it has to outlive this distance, whose End still uses
// it.
KtCmd_GetScalarDist::KtCmd_GetScalarDist(KtCmd_GetScalar* scalar) : m_scalar(scalar) {}

// Stores the distance in the scalar's request and moves its phase on: 0 to 1 after From, then to 2
// after To, or to 3 if From is too small to divide by. Returning 0 makes Deliver call End, which
// acts on the new phase.
int KtCmd_GetScalarDist::OnInputDone(CADGET* request)
{
    CADGET& s = *m_scalar->Request();
    if (s.scalarPhase == 0) {
        s.fromDistance = request->value;
        KtGetEditHost().DeactivateGrips(m_dwg);
        s.scalarPhase = 1;
    } else {
        s.toDistance = request->value;
        s.scalarPhase = std::fabs(s.fromDistance) < kZero ? 3 : 2;
    }
    return 0;
}

// Chains the two distances. With From 4 delivered the phase is 1 and a second command asks for To;
// with To 10 it is 2, so the scalar receives 2.5 and ends. An undelivered distance counts as phase
// 3 and ends the scalar without a value.
void KtCmd_GetScalarDist::End(unsigned wParam, long lParam)
{
    if (IsReleased())
        return;
    Running running(this);
    // What is needed later is copied to locals first, because the base End may release this
    // command.
    KtCmd_GetScalar* scalar = m_scalar;
    CADGET& s = *scalar->Request();
    const int phase = m_delivered ? s.scalarPhase : 3;
    KtView* view = m_view;
    KtCmd_GetDistance::End(wParam, lParam);
    if (phase == 1) {
        CAD_UserGetDistance(kGetKindScalar, view, new KtCmd_GetScalarDist(scalar), nullptr, s.flags & ~kGetWait);
        return;
    }
    if (phase == 2) {
        s.value = s.toDistance / s.fromDistance;
        scalar->OnInputDone(&s);
    }
    // The scalar's OnInputDone may already have ended it.
    if (!scalar->IsReleased())
        scalar->End(0, 0);
}

// A right click abandons the distance and passes to the scalar command. It calls the base End
// directly, since this class's own End would end the scalar before it could receive the click.
void KtCmd_GetScalarDist::RBUp(KtEvent* event)
{
    KtCmd_GetScalar* scalar = m_scalar;
    scalar->Request()->scalarPhase = 0;
    m_delivered = false;
    Running running(this);
    KtCmd_GetDistance::End(0, 0);
    if (!scalar->IsReleased())
        scalar->SendRBUp(event);
}
