/*
 * Draws closed ellipses from clicks, by the two ends of one axis and a third point or by two
 * corners of a box, and supplies the steps the elliptical arc commands build on. Clicks gather in
 * m_saves, the points and the pointer are turned into two perpendicular semi-axes, SetFullEllipse
 * stores these in m_rubber.ellipse, and AddEntity puts that curve into the drawing. m_calculated
 * says that the stored ellipse is fit to show. The XOR band depends on m_pointer, the saved points
 * and the stored ellipse, so a band on the view is wiped before these change.
 */
#include "core/draw/KtCmd_Ellipse.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_PolygonRectangle.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtPolyControls.h"
#include "core/draw/MakeAlignedHull.h"
#include "core/draw/PolylineNormal.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtSnap.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Lengths below this count as zero, which keeps degenerate axes and undefined directions out of
// the ellipse.
constexpr double kShort = 1e-12;
constexpr unsigned kXor = 0x80;
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapHover = 0x200000;
constexpr uint32_t kAddErrors = 48;
// Slots of m_keyFlags; the arc commands read the Ctrl slot by its number.
constexpr int kKeyShift = 0;
constexpr int kKeyCtrl = 1;

// Edit-bar controls of the ellipse commands.
constexpr int kCtlCircleMethodMenu = 3682;
constexpr int kCtlArcMethodMenu = 3680;
constexpr int kCtlEllipseCentre = 3619;
constexpr int kCtlEllipseStartAngle = 3620;
constexpr int kCtlEllipseIncludedAngle = 3621;
constexpr int kCtlEllipseRadius = 3622;
constexpr int kCtlEllipseMajorAngle = 3623;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }


bool Finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Gives a unit vector in every case: without a drawing, or with an unusable UCS normal, it is the
// world Z axis.
AcGeVector3d UcsNormalOf(KtDwg* dwg)
{
    if (dwg) {
        const AcGeVector3d n = dwg->UCSNormal();
        if (Finite(n) && n.length() > kShort)
            return n.normal();
    }
    return AcGeVector3d(0, 0, 1);
}

// The principal semi-axes of the conjugate semi-diameters u and w, in their
// plane turned to the UCS normal's side.
bool ConjugateAxes(KtDwg* dwg, const AcGeVector3d& u, const AcGeVector3d& w, AcGeVector3d& major,
    AcGeVector3d& minor)
{
    // Written as !(length >= kShort) rather than length < kShort so that a NaN is refused as well.
    if (!Finite(u) || !Finite(w) || !(u.length() >= kShort) || !(w.length() >= kShort))
        return false;
    // Parallel diameters span no plane; their cross product vanishes and the call fails.
    AcGeVector3d normal = u.crossProduct(w);
    if (!Finite(normal) || !(normal.length() >= kShort))
        return false;
    normal = normal.normal();
    // The sign of the cross product depends on the order of the points. With the UCS normal at
    // (0,0,1), u = (2,0,0) and w = (0,1,0) give (0,0,1), while the same two swapped give (0,0,-1),
    // which is turned round here.
    if (normal.dotProduct(UcsNormalOf(dwg)) < 0)
        normal = -normal;
    return KtGeEllipArc3d::AxesFromConjugateRadii(u, w, normal, major, minor);
}

KtGePoint3d Mid(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

const KtCmdClassRegistrar kAxes("KtCmd_EllipseAxes", [] { return static_cast<KtCmd*>(new KtCmd_EllipseAxes); });
const KtCmdClassRegistrar kBox(
    "KtCmd_EllipseRectangle", [] { return static_cast<KtCmd*>(new KtCmd_EllipseRectangle); });

} // namespace

// ---- KtCmd_Ellipse ----

int KtCmd_Ellipse::Init(unsigned wParam, long lParam)
{
    const int id = m_commandId;
    // The arc commands reach this Init too, as they derive from the ellipse commands; the id
    // decides which method menu they get.
    const bool arc = id == kCmdEllipArcRectangle || id == kCmdEllipArcAxes;
    // The closed ellipses count as circles, the elliptical arcs as arcs.
    KtRememberDrawMethod(id);
    KtControlBarFace* bar = KtEditBarFace();
    if (bar && bar->BeginControlSet(id)) {
        bar->AddControl(arc ? kCtlArcMethodMenu : kCtlCircleMethodMenu, 0, false);
        bar->AddControl(kCtlPolyDivider, 0, false);
        if (id == kCmdEllipseRectangle || id == kCmdEllipArcRectangle)
            bar->AddControl(kCtlGridAlign, 0, false);
        // Any other command id gets just the menu and the divider.
        if (arc || id == kCmdEllipseAxes || id == kCmdEllipseRectangle) {
            for (int control : {kCtlEllipseCentre, kCtlEllipseRadius, kCtlEllipseMajorAngle, kCtlEllipseStartAngle,
                     kCtlEllipseIncludedAngle})
                bar->AddControl(control, 0, false);
            bar->AddMessage(kCtlPolyMessage, kCtlPolyMessageStyle, false);
        }
        bar->EndControlSet();
    }
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_Ellipse::Start()
{
    EnableLBDown(1);
    EnableLBUp(1);
    // Moves stay off until the first click, which turns them on in LBUp.
    EnableMove(0);
    InitSave(0);
    InitKeyFlags();
    // The default for the axes command. The box command lowers it to 2, and the arc commands add 2
    // to whatever they find.
    SetMaxSave(3);
    SetRubberband(kRbUser, 0);
    SetMsgPrompt(kIdsEnterPoint);
    m_calculated = 0;
    KtCmd::Start();
}

void KtCmd_Ellipse::SetFullEllipse(const KtGePoint3d& centre, const AcGeVector3d& major, const AcGeVector3d& minor)
{
    // Each vector is split into a unit direction and a radius: (3,4,0) becomes (0.6,0.8,0) with
    // radius 5. Neither may be zero, as it would have no direction; the axis helpers refuse such
    // input first.
    m_rubber.ellipse.set(centre, major.normal(), minor.normal(), major.length(), minor.length(), 0.0, kTwoPi);
}

KtDbEntity* KtCmd_Ellipse::AddEntity(KtEvent*, unsigned)
{
    if (!m_dwg)
        return nullptr;
    KtDwgAddDrawing add(*m_dwg);
    const KtProperty property = add.CurrentProperty();
    // Every added ellipse is an undo step of its own.
    m_dwg->UndoOpen(m_commandId);
    KtDbEntity* entity = nullptr;
    // Adds whatever m_rubber.ellipse holds, a full ellipse or an arc with its angles set, so the
    // arc commands use this method unchanged.
    const KtStatus status = CAD_EntAddEllipse(&add, &m_rubber.ellipse, nullptr, &property, &entity);
    // After an error the pointer is dropped, so the steps below skip the entity and
    // KtPolyEntityAdded is told that there is none.
    if (CAD_MsgIsErr(kAddErrors, status))
        entity = nullptr;
    if (entity) {
        entity->ClearCache();
        if (auto* ellipse = dynamic_cast<KtDbEllipse*>(entity))
            ellipse->setThickness(m_dwg->disExtrude());
    }
    KtPolyEntityAdded(*m_dwg, add, entity);
    return entity;
}

void KtCmd_Ellipse::LBDown(KtEvent* event) { KtCmd::LBDown(event); }

void KtCmd_Ellipse::LBDrag(KtEvent* event)
{
    // Once a point is saved, dragging counts as moving, so the band follows the pointer with the
    // button held down.
    if (event && m_savedCount > 0) {
        SendMove(event);
        return;
    }
    // The poly commands' start gesture, with its own distance.
    if (event && !m_dragState) {
        if (!KtPolyStartDragReached(*event, m_pressX, m_pressY))
            return;
        // Set when the pointer has gone far enough from the press point; later drag events then
        // skip the distance test.
        m_dragState = 1;
    }
    KtCmd::LBDrag(event);
}

// ---- KtCmd_EllipseAxes ----

bool KtCmd_EllipseAxes::AxesFromPoints(KtView* view, const KtGePoint3d& c, const KtGePoint3d& e,
    const KtGePoint3d& p, bool slant, AcGeVector3d& major, AcGeVector3d& minor)
{
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    // With slant, e and p are taken as ends of conjugate semi-diameters, which need not be
    // perpendicular, and the true axes are worked out from them.
    if (slant)
        return ConjugateAxes(dwg, e - c, p - c, major, minor);
    KtGePoint3d points[3] = {c, e, p};
    KtGePoly plane;
    plane.m_points = points;
    plane.m_count = 3;
    const AcGeVector3d n = PolylineNormal(view, plane);
    AcGeVector3d a = e - c;
    const double length = a.length();
    if (!Finite(a) || !(length >= kShort))
        return false;
    const AcGeVector3d toP = p - c;
    // The distance of p from the line of the first axis, which becomes the other radius; where p
    // lies along that line does not matter. With c (0,0,0), e (4,0,0) and p (1,3,0) the cross
    // product has length 12, and 12 / 4 gives 3.
    const double d = toP.crossProduct(a).length() / length;
    if (!std::isfinite(d) || !(d >= kShort))
        return false;
    // Perpendicular to the first axis within the plane; it vanishes when the axis runs along the
    // normal, and then there is no ellipse.
    AcGeVector3d direction = n.crossProduct(a);
    if (!(direction.length() >= kShort))
        return false;
    AcGeVector3d b = direction.normal() * d;
    // The longer one must be the major axis. With a = (4,0,0) and d = 6 along Y they swap to a =
    // (0,6,0) and b = (-4,0,0); the minus sign keeps the cross product of a and b on the same side
    // as before.
    if (length < d) {
        const AcGeVector3d former = a;
        a = b;
        b = -former;
    }
    major = a;
    minor = b;
    return true;
}

int KtCmd_EllipseAxes::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc)
        return 0;
    // This line depends on the saved count, so a band showing it has to be wiped before the second
    // point is saved.
    if (m_savedCount == 1)
        dc->DrawLine(m_saves[0].world, m_pointer, kXor);
    if (m_calculated) {
        const KtGeEllipArc3d& arc = m_rubber.ellipse;
        // Unit axes times their radii give the semi-axes, so each line below spans a whole
        // diameter through the centre.
        const AcGeVector3d a = arc.majorAxis() * arc.majorRadius(), b = arc.minorAxis() * arc.minorRadius();
        const KtGePoint3d centre(arc.center());
        dc->DrawLine(centre - a, centre + a, kXor);
        dc->DrawLine(centre - b, centre + b, kXor);
        dc->DrawEllipse(arc, kXor);
    }
    return 1;
}

void KtCmd_EllipseAxes::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    // The band shown is wiped as it was drawn, before the pointer it was
    // drawn to moves: the overlay only takes away a figure drawn again alike.
    Unrubberband(view, 0);
    m_pointer = event->WorldPoint();
    // Before two points are saved there is no centre yet, so the band just follows the pointer.
    if (m_savedCount != 2) {
        Rubberband(view, 0);
        SetMsgPrompt(kIdsEnterPoint);
        return;
    }
    // Kept for the click that follows: LBUp and the arc command's CompleteEllipse both read this
    // flag.
    m_keyFlags[kKeyCtrl] = KtPolyCtrlHeld(event);
    SetMsgPrompt(m_keyFlags[kKeyCtrl] ? kIdsEnterSlantPoint : kIdsEnterPointCTRLEnterSlantPoint);
    AcGeVector3d major, minor;
    const KtGePoint3d centre(m_rubber.ellipse.center());
    // When the pointer gives no ellipse, for instance on the first axis itself, the last good one
    // stays in the band.
    if (AxesFromPoints(view, centre, m_saves[1].world, m_pointer, m_keyFlags[kKeyCtrl], major, minor)) {
        SetFullEllipse(centre, major, minor);
        m_calculated = 1;
    }
    Rubberband(view, 0);
}

void KtCmd_EllipseAxes::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    if (IsZeroDistance(event, 0x2))
        return; // it beeped
    KtView* view = event->GetView();
    // Comes before SaveXYZ and the new m_pointer, because the band's line is drawn from both the
    // count and the pointer.
    Unrubberband(view, 0);
    SetMsgPrompt(kIdsEnterPoint);
    SaveXYZ(event, 1, nullptr);
    EnableMove(1);
    m_pointer = event->WorldPoint();
    if (m_savedCount == 2) {
        // The first two clicks are the ends of a whole axis: (0,0) and (8,0) put the centre at
        // (4,0), and the semi-axis to the second click is then 4 long. Later steps, those of the
        // arc command included, read the centre from here.
        m_rubber.ellipse.setCenter(Mid(m_saves[0].world, m_saves[1].world));
    } else if (m_savedCount >= 3) {
        AcGeVector3d major, minor;
        const KtGePoint3d centre(m_rubber.ellipse.center());
        // Ctrl counts if it was down at the last move or is down at the click.
        const bool slant = m_keyFlags[kKeyCtrl] || KtPolyCtrlHeld(event);
        if (AxesFromPoints(view, centre, m_saves[1].world, m_saves[2].world, slant, major, minor)) {
            SetFullEllipse(centre, major, minor);
            m_calculated = 1;
            Unrubberband(view, 0);
            AddEntity(event, 0);
            KtRestartShape(*this);
        } else {
            // Takes the third point back, so the axis stays and another third point can be
            // clicked.
            UnsaveXYZ(0);
        }
    }
}

// ---- KtCmd_EllipseRectangle ----

void KtCmd_EllipseRectangle::Start()
{
    KtCmd_Ellipse::Start();
    // Has to follow the base Start, which sets the limit to 3.
    SetMaxSave(2);
    m_pointer = KtGePoint3d();
}

int KtCmd_EllipseRectangle::getAxesAndCenter(KtEvent* event, const KtGePoint3d& first, AcGeVector3d& major,
    AcGeVector3d& minor, KtGePoint3d& centre)
{
    if (!event)
        return 0;
    KtDwg* dwg = event->GetView() ? KtGetCmdHost().DrawingOf(event->GetView()) : nullptr;
    KtGePoint3d corners[4];
    const KtGePoint3d other = event->WorldPoint();
    if (!MakeAlignedHull(&first, &other, dwg, KtPolyShiftHeld(event), corners))
        return 0;
    // The corners run round the box, so the midpoints of sides 01 and 23 face each other and their
    // midpoint is the centre. For (0,0), (6,0), (6,4), (0,4) the midpoints are (3,0), (6,2) and
    // (3,4), the centre is (3,2), and the half-diameters are (3,0) and (0,2).
    const KtGePoint3d m01 = Mid(corners[0], corners[1]), m12 = Mid(corners[1], corners[2]),
                      m23 = Mid(corners[2], corners[3]);
    const KtGePoint3d c = Mid(m01, m23);
    if (!ConjugateAxes(dwg, m12 - c, m23 - c, major, minor))
        return 0;
    // Written only on success; a failed call leaves the caller's centre alone.
    centre = c;
    return 1;
}

bool KtCmd_EllipseRectangle::CreateGridAlignedOutline(KtGePoint3d* corners) const
{
    if (m_savedCount == 0)
        return false;
    const KtGePoint3d first = m_saves[0].world;
    // Built from the first corner and m_pointer alone, so the outline comes out alike for wiping
    // as long as m_pointer has not moved.
    return MakeAlignedHull(&first, &m_pointer, m_dwg, 0, corners) != 0;
}

int KtCmd_EllipseRectangle::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc || !m_calculated)
        return 0;
    KtGePoint3d corners[4];
    if (CreateGridAlignedOutline(corners))
        for (int i = 0; i < 4; ++i)
            dc->DrawLine(corners[i], corners[(i + 1) % 4], kXor);
    dc->DrawEllipse(m_rubber.ellipse, kXor);
    return 1;
}

int KtCmd_EllipseRectangle::SnapVerify(KtEvent* event, KtSnap& snap, unsigned long)
{
    bool applied = false;
    const KtGePoint3d first = m_savedCount ? m_saves[0].world : KtGePoint3d();
    const bool ok = KtSquareConstraint(m_dwg, KtPolyShiftHeld(event), m_savedCount, first, snap.snapped, applied);
    // Records whether the square was really applied, which is not the same as Shift being held.
    m_keyFlags[kKeyShift] = applied;
    return ok ? 1 : 0;
}

void KtCmd_EllipseRectangle::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    // The band shown goes with the pointer and ellipse it was drawn with:
    // the overlay only takes away a figure drawn again alike, so a band
    // wiped with the next point's box would stay on the view.
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    m_pointer = event->WorldPoint();
    if (m_savedCount != 1)
        return;
    AcGeVector3d major, minor;
    KtGePoint3d centre;
    // A flat box gives no axes; the ellipse from the last good position then stays in the band.
    if (getAxesAndCenter(event, m_saves[0].world, major, minor, centre)) {
        SetFullEllipse(centre, major, minor);
        m_calculated = 1;
    }
    Rubberband(view, 0);
}

void KtCmd_EllipseRectangle::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    // The first corner has nothing to build yet: it is saved, and moves are turned on so that the
    // band can start.
    if (m_savedCount == 0) {
        SetMsgPrompt(kIdsEnterPoint);
        SaveXYZ(event, 1, nullptr);
        m_pointer = event->WorldPoint();
        EnableMove(1);
        return;
    }
    AcGeVector3d major, minor;
    KtGePoint3d centre;
    // Wiped before the clicked (maybe squared) ellipse replaces the one
    // the band shows.
    Unrubberband(event->GetView(), 0);
    if (getAxesAndCenter(event, m_saves[0].world, major, minor, centre)) {
        SetFullEllipse(centre, major, minor);
        m_calculated = 1;
        AddEntity(event, 0);
        KtRestartShape(*this);
    } else {
        // The second corner was not saved and m_pointer is untouched, so the band returns as it
        // was and the next click tries again.
        Rubberband(event->GetView(), 0);
        Beep();
    }
}
