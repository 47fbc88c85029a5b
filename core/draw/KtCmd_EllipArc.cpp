/*
 * Draws an elliptical arc by running an ellipse command for the first points and adding two clicks
 * for the start and end angles. KtEllipArcSteps steers by the saved-point count n against e, the
 * ellipse's own point count read in Start: below e - 1 a click goes to the ellipse command, at e -
 * 1 it completes the ellipse, at e it fixes the start angle, and after that it adds the arc. The
 * curve being built lives in m_rubber.ellipse and is shown as an XOR band, so the band is wiped
 * before that curve or m_reference changes.
 */
#include "core/draw/KtCmd_EllipArc.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr unsigned kXor = 0x80;
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapClickSave = 0xB0002;
constexpr unsigned long kSnapHover = 0x200000;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// "Start Angle: 30" or "Included Angle: 90" on the message control.
void ShowAngle(std::string& message, unsigned label, double angle)
{
    char text[128] = "";
    char number[64] = "";
    CAD_MsgLoadString(nullptr, label, text, sizeof text);
    // An angle that is not finite or cannot be formatted leaves the number blank; the label still
    // shows.
    if (!std::isfinite(angle) || !CAD_FmtNumber(kTypeAngle, 0, angle, number, sizeof number))
        number[0] = '\0';
    // The text is kept in message even without an edit bar, so AngleMessage() does not depend on
    // the bar.
    message = std::string(text) + " " + number;
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->SetMessageText(kCtlPolyMessage, message);
}

void ClearAngle(std::string& message)
{
    message.clear();
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->SetMessageText(kCtlPolyMessage, message);
}

// The parameter of point on the arc's ellipse, 0 for its centre.
double AngleOf(const KtGeEllipArc3d& arc, const KtGePoint3d& point)
{
    double t = 0;
    // A failed evaluation also reads as 0, so a caller cannot tell it from a true zero angle.
    return arc.evalAngle(point, t) ? t : 0.0;
}

const KtCmdClassRegistrar kArcAxes("KtCmd_EllipArcAxes", [] { return static_cast<KtCmd*>(new KtCmd_EllipArcAxes); });
const KtCmdClassRegistrar kArcBox(
    "KtCmd_EllipArcRectangle", [] { return static_cast<KtCmd*>(new KtCmd_EllipArcRectangle); });

} // namespace

KtGePoint3d KtProjectOnEllipse(KtView* view, const KtGeEllipArc3d& arc, const KtGePoint3d& point)
{
    const AcGeVector3d normal = arc.normal();
    const KtGePoint3d centre(arc.center());
    AcGeVector3d sight(0, 0, -1);
    if (view) {
        sight = view->IsPerspective() ? AcGeVector3d(point - view->EyePoint()) : view->ViewDirection();
    }
    const double along = sight.dotProduct(normal);
    const double offset = (centre - point).dotProduct(normal);
    // The length of sight cancels out in offset / along, so it need not be a unit vector; the
    // limit on along is scaled by that length for the same reason. A sight nearly parallel to the
    // plane would throw the hit far away.
    if (Finite(sight) && sight.length() > 1e-12 && std::fabs(along) > 1e-9 * sight.length()) {
        // With sight (0,0,-1), normal (0,0,1), the centre at z 0 and the point at z 10, along is
        // -1 and offset -10, so the point moves 10 along the sight and lands at z 0.
        const KtGePoint3d hit = point + sight * (offset / along);
        if (std::isfinite(hit.x) && std::isfinite(hit.y) && std::isfinite(hit.z))
            return hit;
    }
    return point + normal * offset;
}

// ---- The arc steps ----

template <class Ellipse> void KtEllipArcSteps<Ellipse>::Start()
{
    Ellipse::Start();
    // Read after the base Start, which sets the limit: 3 for the axes command, 2 for the box. The
    // two extra places hold the start and end points.
    m_ellipsePoints = this->GetMaxSave();
    this->SetMaxSave(m_ellipsePoints + 2);
    m_showLine = 0;
    m_message.clear();
}

template <class Ellipse> int KtEllipArcSteps<Ellipse>::DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data)
{
    const int drawn = Ellipse::DrawRubberbandUser(dc, flags, data);
    if (dc && m_showLine)
        dc->DrawLine(KtGePoint3d(this->m_rubber.ellipse.center()), m_reference, kXor);
    return drawn;
}

template <class Ellipse> void KtEllipArcSteps<Ellipse>::Move(KtEvent* event)
{
    const unsigned e = m_ellipsePoints, n = this->m_savedCount;
    // Until the ellipse is complete its own Move does the work; here only the counts e (start
    // angle pending) and e + 1 (end angle pending) are handled.
    if (!event || (n != e && n != e + 1)) {
        Ellipse::Move(event);
        return;
    }
    if (this->SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    this->Unrubberband(view, 0);
    KtGeEllipArc3d& arc = this->m_rubber.ellipse;
    const KtGePoint3d onPlane = KtProjectOnEllipse(view, arc, event->WorldPoint());
    if (n == e) {
        m_reference = event->WorldPoint();
        m_showLine = 1;
        this->Rubberband(view, 0);
        ShowAngle(m_message, kIdsStartAngle9911, AngleOf(arc, onPlane));
    } else {
        m_reference = onPlane;
        const double start = arc.startAng();
        double end = AngleOf(arc, onPlane);
        // The end must lie past the start, so the sweep is above zero and at most one full turn. A
        // start of 5.5 and an end of 0.5 give 6.783, a sweep of about 1.283; an end equal to the
        // start gives the whole ellipse.
        while (end <= start)
            end += kTwoPi;
        arc.setAngles(start, end);
        this->Rubberband(view, 0);
        ShowAngle(m_message, kIdsIncludedAngle9912, arc.normalIncludedAngle());
    }
}

template <class Ellipse> void KtEllipArcSteps<Ellipse>::LBUp(KtEvent* event)
{
    const unsigned e = m_ellipsePoints, n = this->m_savedCount;
    if (!event)
        return;
    KtView* view = event->GetView();
    KtGeEllipArc3d& arc = this->m_rubber.ellipse;
    if (n + 1 < e) {
        // The ellipse command's own steps, within the ellipse's points.
        const unsigned max = this->GetMaxSave();
        this->SetMaxSave(e);
        Ellipse::LBUp(event);
        // The raised limit has to come back, or the start and end clicks would find no room.
        this->SetMaxSave(max);
    } else if (n + 1 == e) {
        if (!this->SnapXYZ(event, kSnapClick, 0))
            return;
        // Wiped while it still holds the ellipse it was drawn with.
        this->Unrubberband(view, 0);
        // On failure nothing has been saved and the arc is unchanged, so the old band is put back
        // and the same step waits for another click.
        if (!CompleteEllipse(event)) {
            this->Rubberband(view, 0);
            Beep();
            return;
        }
        this->m_calculated = 1;
        // The click that completes the ellipse also serves as the first reference point, so the
        // angle line and message appear at once, before the pointer moves.
        m_reference = KtProjectOnEllipse(view, arc, event->WorldPoint());
        m_showLine = 1;
        this->Rubberband(view, 0);
        this->SetMsgPrompt(kIdsEnterStartAngle);
        this->SaveXYZ(event, 1, nullptr);
        this->EnableLBDown(0);
        this->EnableLBUp(1);
        this->EnableMove(1);
        ShowAngle(m_message, kIdsStartAngle9911, AngleOf(arc, m_reference));
    } else if (n == e) {
        // The snap call itself saves the point here, unlike the step above with its separate
        // SaveXYZ. The count reaching e + 1 confirms it, and only then does m_saves[e] hold the
        // start point.
        if (!this->SnapXYZ(event, kSnapClickSave, 0) || this->m_savedCount != e + 1)
            return;
        this->Unrubberband(view, 0);
        m_reference = KtProjectOnEllipse(view, arc, this->m_saves[e].world);
        const double start = AngleOf(arc, m_reference);
        // A full turn from the start keeps the whole ellipse in the band until Move sets an end
        // angle, and startAng() hands the start on to that Move.
        arc.setAngles(start, start + kTwoPi);
        this->Rubberband(view, 0);
        this->SetMsgPrompt(kIdsEnterEndAngle);
        ShowAngle(m_message, kIdsIncludedAngle9912, arc.normalIncludedAngle());
    } else {
        // The arc goes in with the angles already held in m_rubber.ellipse.
        ClearAngle(m_message);
        this->Unrubberband(view, 0);
        this->AddEntity(event, 0);
        KtRestartShape(*this);
    }
}

// The member bodies are in this source file, so each ellipse class used as a base has to be
// instantiated here for other files to link.
template class KtEllipArcSteps<KtCmd_EllipseAxes>;
template class KtEllipArcSteps<KtCmd_EllipseRectangle>;

// ---- The two arc commands ----

bool KtCmd_EllipArcAxes::CompleteEllipse(KtEvent* event)
{
    AcGeVector3d major, minor;
    const KtGePoint3d centre(m_rubber.ellipse.center());
    // The third point is not saved yet, so it comes from the event. Slot 1 of m_keyFlags is the
    // Ctrl state that the ellipse's Move recorded, which selects the slanted construction.
    if (!AxesFromPoints(event->GetView(), centre, m_saves[1].world, event->WorldPoint(), m_keyFlags[1] != 0, major,
            minor))
        return false;
    SetFullEllipse(centre, major, minor);
    return true;
}

bool KtCmd_EllipArcRectangle::CompleteEllipse(KtEvent* event)
{
    AcGeVector3d major, minor;
    KtGePoint3d centre;
    if (!getAxesAndCenter(event, m_saves[0].world, major, minor, centre))
        return false;
    SetFullEllipse(centre, major, minor);
    // The box outline is drawn from m_pointer, so it has to match the clicked corner. It is set
    // only on success; after a failure the old band must be redrawn as it was.
    m_pointer = event->WorldPoint();
    return true;
}
