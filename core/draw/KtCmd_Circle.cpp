/*
 * Draws circles from clicked points and adds them to the drawing. Clicks are snapped and saved
 * through the base command, and pointer moves build a preview in m_rubber.circle3d. The deciding
 * click builds that same circle again from the saved points, and KtCmd_Circle::AddEntity stores
 * whatever circle3d then holds, so it has to be filled before the call. After the add the command
 * restarts itself for the next circle. A click that gives no usable circle is taken back, and the
 * command keeps waiting.
 */
#include "core/draw/KtCmd_Circle.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtDrawAids.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kTwoPi = KtGeAngle::kTwoPi;
// Smallest radius accepted for a circle; kTiny below is the limit for vector lengths, under which
// a direction counts as undefined.
constexpr double kZero = 1e-6;
constexpr double kTiny = 1e-12;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned kZeroAnySaved = 0x2;
constexpr uint32_t kAddErrors = 0x30;
constexpr int kKeyCtrl = 1;
// The circle tool's edit-bar controls.
constexpr int kCtlCirCenter = 2343;
constexpr int kCtlCirRadius = 2346;

using namespace KtDrawAids;

// Refuses NaN, infinities, negative values and anything under 1e-6; a radius of exactly 1e-6
// passes.
bool UsableRadius(double r) { return std::isfinite(r) && r >= kZero; }

bool UsableCircle(const AcGeCircArc3d& c)
{
    return Finite(c.center()) && Finite(c.normal()) && Finite(c.refVec()) && UsableRadius(c.radius());
}

KtGePoint3d Mid(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

// The lambda captures nothing, so the factory stays valid after this call; each run of it makes a
// new command object.
template <class C> void Register(const char* name)
{
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

// Constructing the one static instance below does the registration during static initialisation,
// so nothing has to call it.
struct Registrations {
    Registrations()
    {
        Register<KtCmd_CircleCenterSide>("KtCmd_CircleCenterSide");
        Register<KtCmd_CircleSideSide>("KtCmd_CircleSideSide");
        Register<KtCmd_Circle3Points>("KtCmd_Circle3Points");
        Register<KtCmd_CircleCenterRadius>("KtCmd_CircleCenterRadius");
    }
};
const Registrations kRegistrations;

} // namespace

// Changes the arc in place, so calling it twice applies the matrix twice. It reads the pick record
// as it stands now, so call it before another pick replaces that record.
void CAD_DimArcToDrawing(KtDwg* drawing, KtGeCircArc2d* arc)
{
    if (!drawing || !arc)
        return;
    arc->TransformBy(drawing->PickRecord().matrix);
}

// ---- KtCmd_Circle ----

int KtCmd_Circle::Init(unsigned wParam, long lParam)
{
    KtRememberDrawMethod(m_commandId);
    const int id = m_commandId;
    // The command's own drawing wins, and the active view's is the fallback. The radius test below
    // is written as a negated comparison so that NaN is replaced by 1.0 too.
    KtDwg* dwg = m_dwg ? m_dwg : KtGetCmdHost().DrawingOf(KtGetCmdHost().ActiveView());
    // No circle of a radius of zero or less touches anything.
    if (id == kCmdCircleTangent2 && dwg && !(dwg->CircleRadius() > 0.0))
        dwg->SetCircleRadius(1.0);
    // The draw-method menu and the divider before it belong to the bars'
    // draw-method store, which this program does not have yet.
    KtControlBarFace* bar = KtEditBarFace();
    if (bar && bar->BeginControlSet(id)) {
        if (KtGetEntityAidsHost().Is3D())
            bar->AddControl(kCtlPolyExtrusion, 0, false);
        // Both tangent commands compute their centre from the picked entities, so they get no
        // centre control. The radius control is left out just for three tangents, where the radius
        // is a result as well.
        if (id != kCmdCircleTangent2 && id != kCmdCircleTangent3)
            bar->AddControl(kCtlCirCenter, 0, false);
        if (id != kCmdCircleTangent3)
            bar->AddControl(kCtlCirRadius, 0, false);
        bar->EndControlSet();
    }
    return KtCmd::Init(wParam, lParam);
}

// Works from m_rubber.circle3d and ignores the flags. The circle is checked before the undo step
// is opened, so an unusable one beeps and leaves no empty step behind.
KtDbEntity* KtCmd_Circle::AddEntity(KtEvent* event, unsigned)
{
    KtDwg* dwg = DrawingOf(event ? event->GetView() : m_view, m_dwg);
    if (!dwg)
        return nullptr;
    AcGeCircArc3d& circle = m_rubber.circle3d;
    if (!UsableCircle(circle)) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        return nullptr;
    }
    // Parallel includes opposite: with a UCS normal of (0,0,1), a circle facing (0,0,-1) is turned
    // to (0,0,1) with the same centre and radius. A circle in a tilted plane keeps its own normal.
    const AcGeVector3d n = UcsNormal(dwg);
    // A circle in the UCS plane is stored facing along the UCS normal.
    if (circle.normal().isParallelTo(n))
        circle.setAxes(n, circle.refVec());
    KtDwgAddDrawing add(*dwg);
    const KtProperty property = add.CurrentProperty();
    // Every circle is an undo step of its own.
    dwg->UndoOpen(m_commandId);
    KtDbEntity* entity = nullptr;
    const KtStatus status = CAD_EntAddCircle3d(&add, &circle, nullptr, &property, &entity);
    // A refused add sets entity to null; the cast below then gives null too, so the thickness step
    // is skipped.
    if (CAD_MsgIsErr(kAddErrors, status))
        entity = nullptr;
    if (auto* added = dynamic_cast<KtDbCircle*>(entity)) {
        const double thickness = dwg->disExtrude();
        // A thickness that is NaN or infinite is stored as 0 instead of reaching the entity.
        added->setThickness(std::isfinite(thickness) ? thickness : 0.0);
    }
    KtPolyEntityAdded(*dwg, add, entity);
    return entity;
}

// Fills circle3d for both the preview and the final circle. It checks that a and b differ but not
// the radius, which callers test with UsableRadius where it matters. On false circle3d is
// untouched.
bool KtCmd_Circle::SetTwoPointCircle(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& centre,
    double radius)
{
    AcGeVector3d v = b - a;
    // Written as a negated comparison so that a NaN length fails as well.
    if (!Finite(v) || !(v.length() > kTiny))
        return false;
    AcGeVector3d n = UcsNormal(m_dwg);
    // The double cross product gives a normal perpendicular to v and as near the UCS normal's line
    // as v allows, but facing the other way. For n = (0,0,1) and v = (2,0,0), w is (0,2,0) and n
    // becomes (0,0,-4); AddEntity turns such a circle round.
    const AcGeVector3d w = n.crossProduct(v);
    // Here v runs along the UCS normal, so the cross product has no direction. World Y serves when
    // that normal is world Z; otherwise v crossed with Z gives a perpendicular.
    if (!(w.length() > kTiny))
        n = n.isParallelTo(AcGeVector3d::kZAxis) ? AcGeVector3d::kYAxis : v.crossProduct(AcGeVector3d::kZAxis);
    else
        n = w.crossProduct(v);
    if (!(n.length() > kTiny))
        return false;
    // The reference vector points from a to b, so angle 0 lies in that direction.
    m_rubber.circle3d.set(centre, n.normal(), v.normal(), radius, 0.0, kTwoPi);
    return true;
}

// ---- KtCmd_CircleCenterSide ----

bool KtCmd_Circle::TakeTwoPointClick(KtEvent* event, unsigned promptAfterFirst)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return false;
    // A click on an already saved point is dropped here, before it can be counted.
    if (IsZeroDistance(event, kZeroAnySaved))
        return false; // it beeped
    // Tested before SaveXYZ raises the count, so 0 means that this click is the first point. The
    // tests after SaveXYZ read the new count.
    if (m_savedCount == 0)
        SetMsgPrompt(promptAfterFirst);
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == 1)
        EnableMove(1);
    if (m_savedCount < 2)
        return false;
    Unrubberband(event->GetView(), 0);
    return true;
}

// Needs both points saved. The command restarts even when AddEntity refuses the circle, since its
// result is not looked at.
void KtCmd_Circle::AddTwoPointCircle(KtEvent* event, const KtGePoint3d& centre, double radius)
{
    const KtGePoint3d p1 = m_saves[0].world, p2 = m_saves[1].world;
    if (!UsableRadius(radius) || !SetTwoPointCircle(p1, p2, centre, radius)) {
        UnsaveXYZ(0);
        return;
    }
    AddEntity(event, 0);
    KtRestartShape(*this);
}

void KtCmd_CircleCenterSide::Start()
{
    // Moves stay off until TakeTwoPointClick has the first point, as there is nothing to preview
    // before that.
    EnableMove(0);
    EnableLBDown(1);
    EnableLBUp(1);
    SetRubberband(kRbCircle3d, 0);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterPoint);
    KtCmd::Start();
}

void KtCmd_CircleCenterSide::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    // The old band is erased before SetTwoPointCircle overwrites the circle it was drawn from.
    Unrubberband(view, 0);
    // Kept in m_keyFlags because LBUp reads it from there to choose the centre.
    m_keyFlags[kKeyCtrl] = CtrlOf(event) ? 1 : 0;
    SetMsgPrompt(m_keyFlags[kKeyCtrl] ? kIdsEnterCenterpoint : kIdsEnterSidePointCTRLEnterCenterpoint);
    if (m_savedCount != 1)
        return;
    const KtGePoint3d first = m_saves[0].world, cursor = event->WorldPoint();
    const bool ctrl = m_keyFlags[kKeyCtrl] != 0;
    // Ctrl changes the centre, not the radius: with the first point at (0,0,0) and the cursor at
    // (3,4,0) the radius is 5 either way, centred on the first point or, with Ctrl, on the cursor.
    if (SetTwoPointCircle(first, cursor, ctrl ? cursor : first, first.distanceTo(cursor)))
        Rubberband(view, 0);
}

void KtCmd_CircleCenterSide::LBUp(KtEvent* event)
{
    if (!TakeTwoPointClick(event, kIdsEnterSidePointCTRLEnterCenterpoint))
        return;
    const KtGePoint3d p1 = m_saves[0].world, p2 = m_saves[1].world;
    // The Ctrl of the last move counts: the prompt told what this click is.
    AddTwoPointCircle(event, m_keyFlags[kKeyCtrl] ? p2 : p1, p1.distanceTo(p2));
}

// ---- KtCmd_CircleSideSide ----

void KtCmd_CircleSideSide::Start()
{
    EnableMove(0);
    EnableLBDown(1);
    EnableLBUp(1);
    SetRubberband(kRbCircle3d, 0);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterFirstPoint);
    KtCmd::Start();
}

void KtCmd_CircleSideSide::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    SetMsgPrompt(kIdsEnterSecondPoint);
    if (m_savedCount != 1)
        return;
    const KtGePoint3d first = m_saves[0].world, cursor = event->WorldPoint();
    const KtGePoint3d centre = Mid(first, cursor);
    // The two points are the ends of a diameter: (0,0,0) and (6,8,0) give the centre (3,4,0) and
    // the radius 5.
    const double radius = centre.distanceTo(first);
    if (UsableRadius(radius) && SetTwoPointCircle(first, cursor, centre, radius))
        Rubberband(view, 0);
}

void KtCmd_CircleSideSide::LBUp(KtEvent* event)
{
    if (!TakeTwoPointClick(event, kIdsEnterSecondPoint))
        return;
    const KtGePoint3d p1 = m_saves[0].world, p2 = m_saves[1].world;
    AddTwoPointCircle(event, Mid(p1, p2), p1.distanceTo(p2) / 2);
}

// ---- KtCmd_Circle3Points ----

namespace {

// The full circle through three points; false when they lie on one line
// or the radius comes out below 1e-6.
bool CircleThrough(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, AcGeCircArc3d& out)
{
    // Repeated or collinear points define no circle, so they are refused before the three-point
    // arc is built. On any false, out keeps its old value.
    if (!Finite(a) || !Finite(b) || !Finite(c) || a.isEqualTo(b) || b.isEqualTo(c) || a.isEqualTo(c)
        || KtGe::isColinear(a, b, c, KtGe::m_tol))
        return false;
    const AcGeCircArc3d through(a, b, c);
    if (!UsableCircle(through))
        return false;
    // The constructed arc runs just from a through b to c, so its angles are replaced by a full
    // turn. Points (1,0,0), (0,1,0) and (-1,0,0) give a half circle of radius 1 about the origin,
    // stored here as 0 to 2 pi.
    out.set(through.center(), through.normal(), through.refVec(), through.radius(), 0.0, kTwoPi);
    return true;
}

} // namespace

void KtCmd_Circle3Points::Start()
{
    EnableMove(0);
    EnableLBDown(1);
    EnableLBUp(1);
    SetRubberband(kRbCircle3d, 0);
    SetMaxSave(3);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterFirstPoint);
    KtCmd::Start();
}

void KtCmd_Circle3Points::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    SetMsgPrompt(kIdsEnterThirdPoint);
    // Two points are needed before a circle can follow the cursor; LBUp turns moves on at the
    // second one.
    if (m_savedCount != 2)
        return;
    if (CircleThrough(m_saves[0].world, m_saves[1].world, event->WorldPoint(), m_rubber.circle3d))
        Rubberband(view, 0);
}

void KtCmd_Circle3Points::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    if (IsZeroDistance(event, kZeroAnySaved))
        return; // it beeped
    // Chosen from the count before this click is saved: 0 asks for the second point, 1 for the
    // third.
    SetMsgPrompt(m_savedCount == 1 ? kIdsEnterThirdPoint : kIdsEnterSecondPoint);
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == 2)
        EnableMove(1);
    if (m_savedCount < 3)
        return;
    Unrubberband(event->GetView(), 0);
    // When the three points give no circle, the last one is taken back and the first two stay for
    // another try.
    if (!CircleThrough(m_saves[0].world, m_saves[1].world, m_saves[2].world, m_rubber.circle3d)) {
        UnsaveXYZ(0);
        return;
    }
    AddEntity(event, 0);
    KtRestartShape(*this);
}

// ---- KtCmd_CircleCenterRadius ----

void KtCmd_CircleCenterRadius::Start()
{
    // Moves are on from the start, because the radius is already known and the circle can follow
    // the cursor before any click.
    EnableMove(1);
    EnableLBDown(1);
    SetRubberband(kRbCircle3d, 0);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterCenterpoint);
    KtCmd::Start();
}

bool KtCmd_CircleCenterRadius::SetCircleAbout(const KtGePoint3d& centre)
{
    // Without a drawing the radius becomes 0, which UsableRadius refuses.
    const double radius = m_dwg ? m_dwg->CircleRadius() : 0.0;
    if (!UsableRadius(radius) || !Finite(centre))
        return false;
    const AcGeVector3d n = UcsNormal(m_dwg);
    // Any direction in the UCS plane will do as reference. A normal of (0,0,1) gives (-1,0,0); a
    // normal along Y makes this product zero, and the X axis is used instead.
    AcGeVector3d r = n.crossProduct(AcGeVector3d::kYAxis);
    if (!(r.length() > kTiny))
        r = n.crossProduct(AcGeVector3d::kXAxis);
    m_rubber.circle3d.set(centre, n, r.normal(), radius, 0.0, kTwoPi);
    return true;
}

void KtCmd_CircleCenterRadius::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    SetMsgPrompt(kIdsEnterCenterpoint);
    if (SetCircleAbout(event->WorldPoint()))
        Rubberband(view, 0);
}

// One press completes the circle, so there is no count to test and no earlier point to compare
// with.
void KtCmd_CircleCenterRadius::LBDown(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    SaveXYZ(event, 1, nullptr);
    Unrubberband(event->GetView(), 0);
    // A CircleRadius that is no usable radius (from a file) draws nothing.
    if (!SetCircleAbout(m_saves[0].world)) {
        UnsaveXYZ(0);
        return;
    }
    AddEntity(event, 0);
    KtRestartShape(*this);
}
