/*
 * Drags one grip handle of the selection and turns the drag into a single matrix that moves,
 * rotates, scales or copies the selected entities. The free functions compute that matrix from the
 * press and current points; rotation and scaling work in the grip frame, entering through
 * frame.inverse and leaving through frame.matrix. The command keeps the press point in m_saves[0]
 * and the current one in m_saves[1]. LBDrag derives a matrix from them for DrawRubberbandUser to
 * show, and LBUp derives it afresh and applies it. Init must have copied the handle and found the
 * drawing before Start reads the frame, and m_ended makes End run its work once.
 */
#include "core/edit/KtCmd_Grip.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtRubberband.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Tran.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtSet.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const KtCmdClassRegistrar kGrip("KtCmd_Grip", [] { return static_cast<KtCmd*>(new KtCmd_Grip); });

// The grip command's control set and its message control.
constexpr int kGripControlSet = 106;
constexpr int kCtlMessage = 2374;
constexpr unsigned kCtlMessageStyle = 16;
// The snap words of the drag and of the release.
constexpr unsigned long kSnapDrag = 0x200000;
constexpr unsigned long kSnapRelease = 0xE0000;
// A key-up message finishing a nudge, and the typed-point flag of an event.
constexpr unsigned kWmKeyUp = 257;
constexpr uint32_t kEvtTyped = 0x100;
// Number types: lengths, the status angle, the move text's angle, scalars.
constexpr uint32_t kGripTypeLength = 0x4020103;
constexpr uint32_t kGripTypeStatusAngle = 0x4030103;
constexpr uint32_t kGripTypeAngle = 0x30103;
constexpr uint32_t kGripTypeScalar = 0x10103;
// Drawing flag of the feedback.
constexpr unsigned kXor = 0x80;
// The view scale past which no view zooms out.
constexpr double kZoomOutLimit = 5e9;
// Serves both as the length below which an offset counts as zero and as the smallest scale factor
// taken at face value.
constexpr double kTiny = 1e-6;
constexpr double kTwoPi = KtGeAngle::kTwoPi;
// Virtual keys of the modifiers.
constexpr unsigned kVkShift = 0x10;
constexpr unsigned kVkControl = 0x11;
// The text buffers of the status texts.
constexpr std::size_t kStatusSize = 512;
constexpr std::size_t kFieldSize = 32;

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Access by index lets the frame's planeI and planeJ choose the axes at run time; an index other
// than 0 or 1 means z.
double At(const KtGePoint3d& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }

void Set(KtGePoint3d& p, int i, double v)
{
    if (i == 0)
        p.x = v;
    else if (i == 1)
        p.y = v;
    else
        p.z = v;
}

KtGePoint3d Mapped(const KtGeMatrix3d& m, const KtGePoint3d& p) { return KtGePoint3d(m * AcGePoint3d(p)); }

std::string Field(uint32_t type, double value)
{
    // A value that is not finite or cannot be formatted becomes an empty field, so the rest of the
    // status text still appears.
    char text[kFieldSize] = {};
    if (!std::isfinite(value) || !CAD_FmtNumber(type, 0, value, text, sizeof text))
        text[0] = '\0';
    return text;
}

// "x<sep> y" and, in a 3D program, "<sep> z".
std::string Coordinates(double x, double y, double z)
{
    // The setting holds a character code. Values outside 1 to 0x7E fall back to a comma: 59 gives
    // a semicolon, while 0 or 200 gives a comma.
    int separator = KtNumberSetting(kSeparatorChar);
    if (separator <= 0 || separator > 0x7E)
        separator = ',';
    const std::string sep(1, char(separator));
    std::string text = Field(kGripTypeLength, x) + sep + " " + Field(kGripTypeLength, y);
    const KtApp* app = KtGetApp();
    if (app && app->Is3D())
        text += sep + " " + Field(kGripTypeLength, z);
    return text;
}

bool SameDirection(double a, double b)
{
    // Both angles must lie within one turn. Directions just above 0 and just below 2 pi differ by
    // almost a full turn yet are the same, which the second test catches.
    const double d = std::fabs(a - b);
    const double tol = KtGeTol().equalAngle();
    return d <= tol || d >= kTwoPi - tol;
}

double Normalised(double a)
{
    // fmod keeps the sign of its argument, so a negative remainder is lifted by one turn.
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    // A tiny negative angle plus 2 pi can round to exactly 2 pi; returning 0 for it keeps the
    // result in [0, 2 pi).
    return a >= kTwoPi ? 0.0 : a;
}

} // namespace

// ---- The rules of the drag ----------------------------------------------------------------

double KtGripConstrainDirection(double a, double step)
{
    // A zero or non-finite step means no constraint. Otherwise, with a step of 15 degrees, 52
    // gives floor(3.97) * 15 = 45, and -20 gives floor(-0.83) * 15 = -15.
    if (!std::isfinite(step) || step == 0.0 || !std::isfinite(a))
        return a;
    step = std::fabs(step);
    // The nearest multiple, half way up: floor rather than a cast, which
    // would round the directions below zero towards it.
    return std::floor(a / step + 0.5) * step;
}

// Gives the world matrix that turns the direction of p about frame.about into the direction of q,
// both measured in the frame's plane. The result is empty when the two directions coincide or an
// angle is not finite, and delta is then left unwritten.
std::optional<KtGeMatrix3d> KtGripRotation(const KtGripFrame& frame, const KtGePoint3d& p, const KtGePoint3d& q,
    bool constrain, double step, double* delta)
{
    const KtGePoint3d pc = Mapped(frame.inverse, p), qc = Mapped(frame.inverse, q), ac = Mapped(frame.inverse, frame.about);
    const int i = frame.planeI, j = frame.planeJ;
    const double a1 = KtGeAngle::Angle(At(pc, j) - At(ac, j), At(pc, i) - At(ac, i));
    double a2 = KtGeAngle::Angle(At(qc, j) - At(ac, j), At(qc, i) - At(ac, i));
    // Only the target direction is constrained, not the turn. With p at 10 degrees, q at 52 and a
    // step of 15, the target becomes 45 and the turn 35.
    if (constrain)
        a2 = KtGripConstrainDirection(a2, step);
    a2 = Normalised(a2);
    if (!std::isfinite(a1) || !std::isfinite(a2) || SameDirection(a1, a2))
        return std::nullopt;
    // The turn is kept positive: from 350 to 10 degrees it is 10 + 360 - 350 = 20, and from 90 to
    // 45 it is 315.
    const double turn = a2 > a1 ? a2 - a1 : a2 + kTwoPi - a1;
    // The axis is chosen so that a positive turn runs from axis planeI towards axis planeJ: z to x
    // turns about Y, y to z about X, x to y about Z. A pair in any other order also ends up with
    // Z.
    AcGeVector3d axis = AcGeVector3d::kZAxis;
    if (i == 2 && j == 0)
        axis = AcGeVector3d::kYAxis;
    else if (i == 1 && j == 2)
        axis = AcGeVector3d::kXAxis;
    const KtGeMatrix3d r(AcGeMatrix3d::rotation(turn, axis, AcGePoint3d(ac)));
    if (delta)
        *delta = turn;
    // Read from the right: world to frame, turn there, back to world.
    return KtGeMatrix3d(frame.matrix * r * frame.inverse);
}

int KtGripEdgeAxis(int id)
{
    // The tables share no id and together cover 12 to 35, so the order of the searches does not
    // matter. Any other id gives -1, which KtGripScaleFactors refuses.
    static constexpr int kX[] = {15, 19, 23, 27, 29, 30, 33, 34};
    static constexpr int kY[] = {13, 17, 21, 25, 28, 31, 32, 35};
    static constexpr int kZ[] = {12, 14, 16, 18, 20, 22, 24, 26};
    for (int v : kX)
        if (v == id)
            return 0;
    for (int v : kY)
        if (v == id)
            return 1;
    for (int v : kZ)
        if (v == id)
            return 2;
    return -1;
}

std::optional<KtGripScale> KtGripScaleFactors(const KtGrip& handle, const KtGripFrame& frame,
    const KtGePoint3d& current, const KtGePoint3d& fixedWorld, const KtGePoint3d& size)
{
    const KtGePoint3d fixed = Mapped(frame.inverse, fixedWorld);
    const KtGePoint3d gp = Mapped(frame.inverse, handle.point());
    const KtGePoint3d now = Mapped(frame.inverse, current);
    double factors[3] = {1.0, 1.0, 1.0};
    const auto factor = [&](int k) {
        // A handle level with the fixed point would divide by zero. With a divisor of 1 the factor
        // is the plain offset, which is near zero as long as the drag stays at that level.
        double den = At(gp, k) - At(fixed, k);
        if (std::fabs(den) < kTiny)
            den = 1.0;
        return (At(now, k) - At(fixed, k)) / den;
    };
    // A corner handle scales along all three axes. A factor near zero becomes 1, so an axis
    // without extent is left alone instead of being flattened.
    if (handle.isCorner()) {
        for (int k = 0; k < 3; ++k) {
            const double f = factor(k);
            factors[k] = std::fabs(f) < kTiny ? 1.0 : f;
        }
    } else if (handle.isEdge()) {
        // An edge handle scales along one axis; the other two factors stay 1.
        const int k = KtGripEdgeAxis(handle.id());
        if (k < 0)
            return std::nullopt;
        const double f = factor(k);
        if (std::fabs(f) < kTiny) {
            // Scaling to nothing flattens a selection with extent along the
            // axis; one without extent there keeps its factor of one.
            if (std::fabs(At(size, k)) >= kTiny)
                return std::nullopt;
            factors[k] = 1.0;
        } else {
            factors[k] = f;
        }
    } else {
        return std::nullopt;
    }
    for (double f : factors)
        if (!std::isfinite(f))
            return std::nullopt;
    // The fixed point is returned in frame coordinates, as KtGripScaleMatrix expects it.
    return KtGripScale{AcGeScale3d(factors[0], factors[1], factors[2]), fixed};
}

KtGeMatrix3d KtGripScaleMatrix(const KtGripFrame& frame, const KtGripScale& scale)
{
    const KtGeMatrix3d s(AcGeMatrix3d::scaling(scale.factors, AcGePoint3d(scale.fixed)));
    return KtGeMatrix3d(frame.matrix * s * frame.inverse);
}

// Moves the pointer onto a diagonal through the fixed point and the press, or onto its mirror
// image, so that both factors in the plane have the same size. The coordinate outside the plane
// stays as it was.
KtGePoint3d KtGripProportional(const KtGripFrame& frame, const KtGePoint3d& fw, const KtGePoint3d& pw,
    const KtGePoint3d& qw)
{
    const KtGePoint3d f = Mapped(frame.inverse, fw), p = Mapped(frame.inverse, pw);
    KtGePoint3d q = Mapped(frame.inverse, qw);
    const int i = frame.planeI, j = frame.planeJ;
    const double pi = At(p, i) - At(f, i), pj = At(p, j) - At(f, j);
    // A press level with the fixed point on one axis defines no diagonal, so the pointer is only
    // held to that level.
    if (std::fabs(pi) < kTiny) {
        Set(q, i, At(f, i));
    } else if (std::fabs(pj) < kTiny) {
        Set(q, j, At(f, j));
    } else {
        const double k = pj / pi;
        const double du = At(q, i) - At(f, i), dv = At(q, j) - At(f, j);
        // A pointer level with the fixed point on one axis has no usable slope dv / du; the
        // missing offset is taken from the signed slope of the press instead.
        if (std::fabs(du) < kTiny) {
            Set(q, i, At(f, i) + dv / k);
        } else if (std::fabs(dv) < kTiny) {
            Set(q, j, At(f, j) + du * k);
        } else {
            // The larger relative offset wins and the other follows. With the fixed point at 0 and
            // the press at (4, 2), K is 0.5: a pointer at (2, 3) has slope 1.5 and becomes (6, 3),
            // and (6, 1) also becomes (6, 3). A pointer at (-6, 1) becomes (-6, 3), so the factors
            // are -1.5 and 1.5.
            const double s = dv / du, K = std::fabs(k);
            if (K < s)
                Set(q, i, At(f, i) + dv / K);
            else if (s > 0)
                Set(q, j, At(f, j) + du * K);
            else if (s > -K)
                Set(q, j, At(f, j) - du * K);
            else
                Set(q, i, At(f, i) - dv / K);
        }
    }
    return Mapped(frame.matrix, q);
}

// Works in world coordinates, without the grip frame: it carries p to q while r stays in place, by
// a turn about r and a uniform scaling from r.
std::optional<KtGeMatrix3d> KtGripDegenerateMatrix(const KtGePoint3d& p, const KtGePoint3d& q, const KtGePoint3d& r)
{
    const AcGeVector3d pr = p - r, qr = q - r;
    // A point lying on r gives no direction to turn from or to, and a zero length would spoil the
    // ratio below.
    if (qr.length() <= KtGeTol().equalPoint() || pr.length() <= KtGeTol().equalPoint())
        return std::nullopt;
    const AcGeVector3d u = pr.normal(), w = qr.normal();
    const double tol = KtGeTol().equalVector();
    double sign = 1.0;
    KtGeMatrix3d turn;
    // Parallel directions have no cross product to serve as an axis. Equal ones need no turn;
    // opposite ones are handled by a negative scale through r.
    if ((u - w).length() <= tol) {
        sign = 1.0;
    } else if ((u + w).length() <= tol) {
        sign = -1.0;
    } else {
        const AcGeVector3d a = u.crossProduct(w).normal();
        // The angle from u to w about a: in the frame with x along u and
        // y along a x u it lies in (0, pi).
        const AcGeVector3d y = a.crossProduct(u);
        const double theta = std::atan2(w.dotProduct(y), w.dotProduct(u));
        turn = KtGeMatrix3d(AcGeMatrix3d::rotation(theta, a, AcGePoint3d(r)));
    }
    // With p at distance 2 from r and q at distance 3 the scale is 1.5, or -1.5 when q lies on the
    // opposite side.
    const double s = sign * qr.length() / pr.length();
    if (!std::isfinite(s))
        return std::nullopt;
    const KtGeMatrix3d scale(AcGeMatrix3d::scaling(s, AcGePoint3d(r)));
    return KtGeMatrix3d(turn * scale);
}

// ---- Texts and the auto-zoom --------------------------------------------------------------

std::size_t CAD_FmtMoveStatus(const KtGePoint3d& a, const KtGePoint3d& b, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return 0;
    // Emptied first and closed again at the last byte after formatting, so the length is always
    // taken from a terminated string.
    buffer[0] = '\0';
    const AcGeVector3d d = b - a;
    const std::string from = Coordinates(a.x, a.y, a.z), to = Coordinates(b.x, b.y, b.z);
    const std::string distance = Field(kGripTypeLength, d.length());
    const std::string differences = Coordinates(d.x, d.y, d.z);
    // The angle is that of the move seen in the world XY plane; its z difference does not enter.
    const std::string angle = Field(kGripTypeAngle, KtGeAngle::Angle(d.y, d.x));
    CAD_MsgFormat(buffer, size, nullptr, kIdsFromToDistanceAngle, from.c_str(), to.c_str(), distance.c_str(),
        differences.c_str(), angle.c_str());
    buffer[size - 1] = '\0';
    return std::strlen(buffer);
}

// Starts the timer that repeats the zoom while the pointer rests at the view's edge. With zoomNow
// zero it only starts the wait; otherwise it zooms out first. Returns 1 when the timer was
// started.
int CAD_ArmAutoZoom(KtView* view, int zoomNow, KtAutoZoomArm& arm)
{
    const int delay = KtIni::GetIndex(kAutoScrollDelay);
    // arm.armed must be true on entry and is cleared once the timer runs, so further drag events
    // at the edge do not restart the wait. A delay of zero or less switches the feature off.
    if (!view || !arm.armed || delay <= 0)
        return 0;
    KtCmdHost& host = KtGetCmdHost();
    if (zoomNow) {
        KtCmd* active = host.ActiveCommand();
        if (active)
            active->Unrubberband(view, 0);
        if (view->GetPick() >= kZoomOutLimit) {
            CAD_MsgDispatch(kMsgWarning, int(kIdsCannotZoomOutAnyFurther));
        } else {
            // Half a zoom step: the drawing's factor brought half way to 1.
            KtDwg* drawing = host.DrawingOf(view);
            double zoom = drawing ? drawing->ZoomFactor() : 2.0;
            if (!std::isfinite(zoom) || zoom <= 1.0)
                zoom = 2.0;
            // A drawing factor of 2 gives 1 / 1.5, about 0.67, and a factor of 4 gives 1 / 2.5 =
            // 0.4. A missing, non-finite or too small factor was replaced by 2 above.
            view->Zoom(1.0 / ((zoom - 1.0) * 0.5 + 1.0), nullptr, 1);
        }
        // Another command may have become active during the zoom; the old pointer is only compared
        // before the band is drawn again.
        if (active && active == host.ActiveCommand())
            active->Rubberband(view, 0);
    }
    host.StartViewTimer(view, kGripAutoZoomTimer, delay);
    arm.view = view;
    arm.timerId = kGripAutoZoomTimer;
    arm.armed = false;
    return 1;
}

void KtAutoZoomDisarm(KtAutoZoomArm& arm)
{
    // The record holds the view and id needed to stop the timer, so it is reset only afterwards.
    if (arm.view && arm.timerId)
        KtGetCmdHost().KillViewTimer(arm.view, arm.timerId);
    arm = KtAutoZoomArm{};
}

// ---- The command --------------------------------------------------------------------------

KtCmd_Grip::~KtCmd_Grip() { KtAutoZoomDisarm(m_zoom); }

int KtCmd_Grip::Init(unsigned wParam, long lParam)
{
    // The handle arrives as a pointer in lParam and is copied, so the command does not depend on
    // the caller's object later on.
    const auto* handle = reinterpret_cast<const KtGrip*>(lParam);
    if (!handle)
        return 0;
    m_grip = *handle;
    KtCmdHost& host = KtGetCmdHost();
    if (!m_view)
        m_view = host.ActiveView();
    if (!m_dwg && m_view)
        m_dwg = host.DrawingOf(m_view);
    if (!m_dwg)
        return 0;
    // Without an edit bar the command still runs, only without status texts; a bar that refuses
    // the control set makes Init fail.
    KtControlBarFace* bar = KtEditBarFace();
    if (bar) {
        if (!bar->BeginControlSet(kGripControlSet))
            return 0;
        bar->AddMessage(kCtlMessage, kCtlMessageStyle, false);
        bar->EndControlSet();
    }
    return KtCmd::Init(wParam, lParam);
}

// Looked up at each call and null once the drawing is gone, so callers must check the result.
KtGrips* KtCmd_Grip::Grips() const { return DrawingGone() ? nullptr : KtDwgGrips(m_dwg); }

KtSet* KtCmd_Grip::Selection() const
{
    KtSets* sets = DrawingGone() ? nullptr : KtDwgGetSets(m_dwg);
    return sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
}

bool KtCmd_Grip::DrawingGone() const
{
    // Compared, never followed: the drawing's window may have closed.
    if (!m_dwg)
        return true;
    // The command's own view may be closed while another one still shows the drawing; it counts as
    // gone only when no view is left.
    KtCmdHost& host = KtGetCmdHost();
    if (m_view && host.DrawingOf(m_view) == m_dwg)
        return false;
    return host.DrawingViews(m_dwg).empty();
}

void KtCmd_Grip::Start()
{
    KtGrips* grips = Grips();
    if (!grips) {
        End(0, 0);
        return;
    }
    // The frame is taken once here, so the whole drag is measured against the same about point and
    // axes.
    m_frame.about = grips->aboutPoint();
    m_frame.matrix = grips->GetMatrix();
    m_frame.inverse = m_frame.matrix.inverse();
    // A full negative turn lies outside the range for which DrawRubberbandUser draws the arc, so
    // none appears before the first rotation is found.
    m_angle = -kTwoPi;
    CAD_AppRestoreFocus();
    KtCmdHost& host = KtGetCmdHost();
    if (m_view)
        host.CaptureMouse(m_view);
    m_dragState = 0;
    EnableLBDrag(1);
    EnableMove(1);
    EnableLBUp(1);
    EnableLBDown(1);
    EnableTimer(1);
    SetRubberband(kRbUser, 0);
    m_saves[0].world = m_grip.point();
    m_saves[0].kind = kSavePoint;
    int x = 0, y = 0;
    if (m_view && host.CursorPosition(m_view, x, y)) {
        m_saves[0].x = x;
        m_saves[0].y = y;
    }
    SaveLastXYZ(m_grip.point(), 0);
    EnableSnap(1);
    KtCmd::Start();
    // The frame's planeI and planeJ are passed along here; rotation and proportional scaling later
    // pick their axes by them.
    const AcGePlane plane = grips->plane(m_grip, m_frame.planeI, m_frame.planeJ);
    // Stays in force during the drag; End resets it if the drawing still exists.
    m_dwg->SetWorkingPlanes(plane.pointOnPlane(), plane.normal());
}

void KtCmd_Grip::End(unsigned wParam, long lParam)
{
    if (m_ended)
        return;
    // Set before the mouse is released, because a capture change reported during the release
    // reaches CaptureChanged, which would otherwise enter End again.
    m_ended = true;
    KtCmdHost& host = KtGetCmdHost();
    if (m_view)
        host.ReleaseMouse(m_view);
    KtAutoZoomDisarm(m_zoom);
    if (m_view)
        Unrubberband(m_view, 0);
    if (!DrawingGone())
        m_dwg->ResetWorkingPlanes();
    KtCmd::End(wParam, lParam);
}

void KtCmd_Grip::CaptureChanged(PfWindow*)
{
    // Losing the mouse capture ends the command without applying anything.
    if (!m_ended)
        End(0, 0);
}

void KtCmd_Grip::Prompt(bool ctrl)
{
    m_ctrl = ctrl;
    KtGrips* grips = Grips();
    // Tested before the handle's kind, as in LBDrag: with degenerate grips the kind does not
    // decide the prompt.
    if (grips && grips->isDegenerate()) {
        SetMsgPrompt(ctrl ? kIdsCopySelectedEntities : kIdsMoveSelectedEntitiesCTRLCopy);
        return;
    }
    if (m_grip.isTranslation())
        SetMsgPrompt(ctrl ? kIdsCopySelectedEntities : kIdsMoveSelectedEntitiesCTRLCopy);
    else if (m_grip.isRotation())
        SetMsgPrompt(ctrl ? kIdsCopyRotateSelectedEntitiesSHIFT : kIdsRotateSelectedEntitiesCTRLCopySHIFT);
    else if (m_grip.isEdge())
        SetMsgPrompt(ctrl ? kIdsCopyScaleSelectedEntities : kIdsScaleSelectedEntitiesCTRLCopy);
    else if (m_grip.isCorner())
        SetMsgPrompt(ctrl ? kIdsCopyScaleSelectedEntitiesSHIFT : kIdsScaleSelectedEntitiesCTRLCopySHIFT);
}

void KtCmd_Grip::LBDown(KtEvent* event)
{
    if (!event || m_ended)
        return;
    SetSnapDefault(1);
    KtView* view = event->GetView() ? event->GetView() : m_view;
    // The drag starts from the handle's own point, not from where the pointer hit it, so the pick
    // offset does not enter the result.
    m_saves[0].world = m_grip.point();
    m_saves[0].kind = kSavePoint;
    CPoint device(event->GetMouseX(), event->GetMouseY());
    if (view)
        view->MapXYZ_WCtoDC(m_grip.point(), device, 0);
    m_saves[0].x = device.x;
    m_saves[0].y = device.y;
    m_pressX = device.x;
    m_pressY = device.y;
    // One point is known now; LBUp takes the release as the second one while the count is below 2.
    m_savedCount = 1;
    Prompt((event->GetMouseFlags() & kEvtKeyCtrl) != 0);
}

// Returns the view the event belongs to and makes it m_view, or returns null when there is none.
// Snapping and drawing afterwards must use the returned view.
KtView* KtCmd_Grip::FollowPointer(KtEvent* event)
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!view)
        return nullptr;
    CPoint client;
    KtView* other = host.ViewAtPoint(view, event->GetMouseX(), event->GetMouseY(), client);
    // When the pointer has moved over another view of the same drawing, the band is removed from
    // the old view and the event is rewritten to the new view's coordinates.
    if (other && other != view && host.DrawingOf(other) == m_dwg) {
        Unrubberband(view, 0);
        event->SetMousePoint(client.x, client.y);
        event->SetView(other);
        view = other;
    }
    if (host.DrawingOf(view) != m_dwg)
        view = m_view;
    m_view = view;
    return view;
}

KtGePoint3d KtCmd_Grip::FixedPoint() const
{
    // A setting decides whether scaling holds the about point or the handle's own reference point;
    // either is in world coordinates.
    return KtIni::GetBool(kScaleAboutAboutPoint) ? m_frame.about : m_grip.reference();
}

// On false, m and scale are left untouched.
bool KtCmd_Grip::ScaleTo(const KtGePoint3d& current, KtGeMatrix3d& m, KtGripScale& scale) const
{
    KtGrips* grips = Grips();
    if (!grips)
        return false;
    const KtGeSize3d s = grips->Cube().GetSize();
    const auto factors = KtGripScaleFactors(m_grip, m_frame, current, FixedPoint(), KtGePoint3d(s.x, s.y, s.z));
    if (!factors)
        return false;
    scale = *factors;
    m = KtGripScaleMatrix(m_frame, scale);
    return true;
}

void KtCmd_Grip::ShowStatus(const char* text)
{
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->SetMessageText(kCtlMessage, text);
}

void KtCmd_Grip::LBDrag(KtEvent* event)
{
    if (!event || m_ended)
        return;
    if (DrawingGone()) {
        End(0, 0);
        return;
    }
    if (!IsDrag(event, 1))
        return;
    KtView* view = FollowPointer(event);
    KtGrips* grips = Grips();
    if (!view || !grips)
        return;
    KtCmdHost& host = KtGetCmdHost();
    const int x = event->GetMouseX(), y = event->GetMouseY();
    // At the view's edge a translation scrolls, while the other drags wait for the auto-zoom
    // timer. The event is used up in both cases.
    if (m_grip.isTranslation() && !grips->isDegenerate()) {
        if (host.AutoScroll(view, x, y))
            return;
    } else if (host.IsAtViewEdge(view, x, y)) {
        CAD_ArmAutoZoom(view, 0, m_zoom);
        return;
    }
    if (SnapXYZ(event, kSnapDrag, 0) != 1)
        return;
    const bool ctrl = (event->GetMouseFlags() & kEvtKeyCtrl) != 0;
    const bool shift = (event->GetMouseFlags() & kEvtKeyShift) != 0;
    KtGePoint3d current = event->WorldPoint();
    const KtGePoint3d& press = m_saves[0].world;
    char text[kStatusSize] = {};
    if (grips->isDegenerate()) {
        const auto m = KtGripDegenerateMatrix(press, current, m_grip.reference());
        if (!m)
            return;
        // The band is taken down while the saved point and matrix still hold the values it was
        // drawn with; only then are they replaced and the band drawn again.
        Unrubberband(view, 0);
        m_saves[1].world = current;
        m_rubberMatrix = *m;
        Rubberband(view, 0);
        Prompt(ctrl);
        CAD_FmtMoveStatus(press, current, text, sizeof text);
    } else if (m_grip.isTranslation()) {
        return;
    } else if (m_grip.isRotation()) {
        Unrubberband(view, 0);
        double turn = 0.0;
        // Shift lifts the constraint to multiples of the drawing's angle step.
        const auto m = KtGripRotation(m_frame, press, current, !shift, double(m_dwg->PlusMinusAngle()), &turn);
        if (m) {
            m_constrained = shift ? 0 : 1;
            m_saves[1].world = current;
            m_rubberMatrix = *m;
            m_angle = turn;
            Rubberband(view, 0);
        } else {
            // Without a rotation the band stays off and the status shows an angle of zero.
            m_angle = 0.0;
        }
        Prompt(ctrl);
        CAD_MsgLoadString(nullptr, kIdsRotationAngle, text, sizeof text);
        CAD_StrCat(text, Field(kGripTypeStatusAngle, m_angle).c_str(), sizeof text);
    } else if (m_grip.isScaling()) {
        // Corners scale proportionally unless Shift is held. LBUp repeats this step, so the result
        // matches the feedback.
        if (m_grip.isCorner() && !shift)
            current = KtGripProportional(m_frame, FixedPoint(), press, current);
        m_saves[1].world = current;
        KtGeMatrix3d m;
        KtGripScale scale;
        if (!ScaleTo(current, m, scale))
            return;
        Unrubberband(view, 0);
        m_rubberMatrix = m;
        Rubberband(view, 0);
        Prompt(ctrl);
        CAD_MsgLoadString(nullptr, kIdsScaleX, text, sizeof text);
        CAD_StrCat(text, Field(kGripTypeScalar, scale.factors.sx).c_str(), sizeof text);
        CAD_StrCat(text, " ", sizeof text);
        CAD_MsgAppendString(nullptr, kIdsScaleY, text, sizeof text);
        CAD_StrCat(text, Field(kGripTypeScalar, scale.factors.sy).c_str(), sizeof text);
    } else {
        return;
    }
    ShowStatus(text);
}

void KtCmd_Grip::LBUp(KtEvent* event)
{
    if (!event || m_ended)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (view)
        Unrubberband(view, 0);
    if (DrawingGone()) {
        End(0, 0);
        return;
    }
    view = FollowPointer(event);
    KtGrips* grips = Grips();
    if (!grips) {
        End(0, 0);
        return;
    }
    // Nudge sends its step here as a key-up message, which selects the translation branch whatever
    // the handle's kind.
    const bool keyUp = event->GetWM() == kWmKeyUp;
    if (m_savedCount < 2) {
        // A release that cannot be snapped or is not finite ends the command with the entities
        // unchanged.
        if (SnapXYZ(event, kSnapRelease, 0) != 1 || !Finite(event->WorldPoint())) {
            End(0, 0);
            return;
        }
        // The release is the second point, the press the first.
        m_saves[1].world = event->WorldPoint();
        m_savedCount = 2;
    }
    const bool ctrl = (event->GetMouseFlags() & kEvtKeyCtrl) != 0;
    const bool shift = (event->GetMouseFlags() & kEvtKeyShift) != 0;
    const unsigned mode = ctrl ? kTranCopy : kTranMove;
    KtGeMatrix3d m;
    grips->SetDirty(0);
    const KtGePoint3d press = m_saves[0].world;
    KtGePoint3d current = m_saves[1].world;
    bool apply = true;
    if (m_grip.isTranslation() || keyUp) {
        // A translation needs a nonzero m_dragState, as Nudge sets it, or a typed point; otherwise
        // nothing is moved.
        if (m_dragState == 0 && !(event->GetFlags() & kEvtTyped))
            apply = false;
        else
            m.setToTranslation(current - press);
    } else if (grips->isDegenerate()) {
        const auto d = KtGripDegenerateMatrix(press, current, m_grip.reference());
        // With no usable matrix the command beeps and ends without changing the selection.
        if (!d) {
            WarningSound();
            End(0, 0);
            return;
        }
        m = *d;
    } else if (m_grip.isRotation()) {
        const auto r = KtGripRotation(m_frame, press, current, !shift, double(m_dwg->PlusMinusAngle()), nullptr);
        if (!r) {
            WarningSound();
            End(0, 0);
            return;
        }
        m = *r;
    } else if (m_grip.isScaling()) {
        if (m_grip.isCorner() && !shift)
            current = KtGripProportional(m_frame, FixedPoint(), press, current);
        m_saves[1].world = current;
        KtGripScale scale;
        if (!ScaleTo(current, m, scale)) {
            WarningSound();
            End(0, 0);
            return;
        }
    } else {
        apply = false;
    }
    // When nothing is applied, m goes back to identity so that transformBy below leaves the
    // handles where they are.
    if (apply && Selection() && Selection()->IsAny())
        CAD_TranSelectionSet(m_dwg, m, mode | kTranUndoStep, kTranKindDirect, 0);
    else
        m = KtGeMatrix3d();
    // Looked up again because the transformation has run since the first lookup.
    grips = Grips();
    if (grips) {
        grips->transformBy(m);
        grips->Unrubberband();
        grips->UpdateExtent();
        grips->UpdateSet(view, 0, 1);
    }
    if (m_dwg->Entities())
        m_dwg->Entities()->EditBarClear();
    End(0, 0);
}

void KtCmd_Grip::Nudge(const AcGeVector3d& step, KtEvent* keyUp)
{
    if (!keyUp || m_ended)
        return;
    // The step is stored as a pair from the origin to its end, so that current minus press in LBUp
    // gives exactly the step. The count of 2 keeps LBUp from snapping a release point.
    m_saves[0].world = KtGePoint3d();
    m_saves[1].world = KtGePoint3d() + step;
    m_saves[0].kind = m_saves[1].kind = kSavePoint;
    m_savedCount = 2;
    m_dragState = 1;
    // The caller's event is copied, not changed. Clearing the mouse flags makes the nudge a move
    // even while Ctrl is held.
    KtEvent up = *keyUp;
    up.SetWM(kWmKeyUp, 0);
    up.SetMouseFlags(0);
    SendLBUp(&up);
}

int KtCmd_Grip::KeyDown(KtEvent* event)
{
    // Ctrl changes only the prompt here; whether the entities are copied is read from the event's
    // flags at the release.
    if (event && event->GetKey() == kVkControl && !m_ended) {
        Prompt(true);
        return 1;
    }
    return event && event->GetKey() == kVkShift ? 1 : 0;
}

int KtCmd_Grip::KeyUp(KtEvent* event)
{
    if (event && event->GetKey() == kVkControl && !m_ended) {
        Prompt(false);
        return 1;
    }
    if (event && event->GetKey() == kVkShift)
        return 1;
    return KtCmd::KeyUp(event);
}

int KtCmd_Grip::TimerEvent(KtEvent* event)
{
    if (!event || event->GetTimerId() != kGripAutoZoomTimer)
        return 0;
    // Remembered before disarming, which clears the record.
    KtView* view = m_zoom.view ? m_zoom.view : m_view;
    KtAutoZoomDisarm(m_zoom);
    if (m_ended || DrawingGone() || !view)
        return 1;
    KtCmdHost& host = KtGetCmdHost();
    int x = 0, y = 0;
    // The zoom repeats only while the pointer is still at the edge; once it has left, the next
    // drag event there starts a new wait.
    if (host.CursorPosition(view, x, y) && host.IsAtViewEdge(view, x, y))
        CAD_ArmAutoZoom(view, 1, m_zoom);
    return 1;
}

int KtCmd_Grip::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc || m_ended || DrawingGone())
        return 1;
    KtSet* selection = Selection();
    // A negative limit means no limit. Otherwise the count must be below it: 100 allows 99
    // entities, and 0 draws none.
    const int limit = KtIni::GetIndex(kMaxRubberBandEntities);
    if (selection && KtIni::GetBool(kRubberbandEntities) &&
        (limit < 0 || selection->GetEntityCount() < limit)) {
        // The entities are drawn through the pushed matrix and are not themselves changed; pop
        // must follow to restore the context.
        dc->push(m_rubberMatrix);
        for (KtDbEntity* e : selection->Entities())
            if (e)
                e->Render(dc, kXor);
        dc->pop();
    }
    // The remaining lines and the arc belong to rotation only.
    if (!m_grip.isRotation() || (Grips() && Grips()->isDegenerate()))
        return 1;
    const KtGePoint3d& about = m_frame.about;
    const KtGePoint3d& p0 = m_saves[0].world;
    const KtGePoint3d& p1 = m_saves[1].world;
    const AcGeVector3d v = p0 - about;
    const double length = v.length();
    // Written as a negated comparison so that a length that is not a number is also refused before
    // the division.
    if (!(length > kTiny) || !std::isfinite(length))
        return 1;
    dc->DrawLine(about, p0, kXor);
    const AcGeVector3d unit = v / length;
    const AcGeVector3d end = AcGeMatrix3d::rotation(m_angle, AcGeVector3d::kZAxis) * unit;
    // A constrained turn shows the direction it settled on at the handle's distance, since the
    // pointer may lie off it. A free turn draws to the pointer itself.
    if (m_constrained) {
        dc->DrawLine(about, about + end * length, kXor);
    } else {
        dc->DrawLine(about, p1, kXor);
        const AcGeVector3d w = p1 - about;
        // When the pointer is nearer to the centre than the handle, the line is extended to the
        // handle's distance: at 4 of 10, the last 6 are added.
        if (length > w.length() && w.length() > kTiny) {
            dc->StartRubberband(1);
            dc->DrawLine(p1, about + w.normal() * length, kXor);
            dc->EndRubberband();
        }
    }
    // A zero or full turn has no arc to show. Other turns are drawn at 0.8 of the handle's
    // distance, starting at the press direction.
    if (std::fabs(m_angle) > 0 && std::fabs(m_angle) < kTwoPi) {
        AcGeCircArc3d arc(AcGePoint3d(about), AcGeVector3d::kZAxis, unit, 0.8 * length, 0.0, m_angle);
        dc->DrawArc(arc, kXor);
    }
    return 1;
}
