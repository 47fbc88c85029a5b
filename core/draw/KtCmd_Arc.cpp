/*
 * Holds three interactive arc commands and the geometry they share. Each command collects clicks
 * in LBUp, previews the arc in Move once all points but the last are saved, and on the last click
 * builds it into m_rubber.arc3d. Finish then has AddEntity read that record, add the arc to the
 * drawing and restart the command. The constructions write their output only on success, and the
 * two that need a plane work in a local frame and transform the result back to world coordinates.
 */
#include "core/draw/KtCmd_Arc.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtDrawAids.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/geomops/CAD_GeoCommand.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kTwoPi = KtGeAngle::kTwoPi;
// Smallest accepted radius, and smallest chord factor before an angle counts as zero.
constexpr double kZero = 1e-6;
// Vectors no longer than this have no usable direction and are not normalised.
constexpr double kTiny = 1e-12;
// Snap requests: a hover that erases the rubber band; a click with object
// snap and lock that ends a one-shot lock.
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned long kSnapClick = 0x20002;
// IsZeroDistance against the newest saved point, and against any.
constexpr unsigned kZeroNewest = 0x1;
constexpr unsigned kZeroAnySaved = 0x2;
// Statuses that stop the adding: warnings and error boxes.
constexpr uint32_t kAddErrors = 0x30;
constexpr int kKeyCtrl = 1;
// The arc tool's edit-bar controls: centre, radius, start and included
// angle (the last shows only where it applies).
constexpr int kCtlArcCenter = 2334;
constexpr int kCtlArcRadius = 2337;
constexpr int kCtlArcAngleStart = 2333;
constexpr int kCtlArcAngleDelta = 2332;

using namespace KtDrawAids;

bool UsableArc(const AcGeCircArc3d& arc)
{
    // Infinite or NaN values and radii below kZero are refused, negative ones included, so callers
    // can divide first and check here.
    return Finite(arc.center()) && Finite(arc.normal()) && Finite(arc.refVec()) && std::isfinite(arc.radius())
        && arc.radius() >= kZero && std::isfinite(arc.startAng()) && std::isfinite(arc.endAng());
}

void Say(bool quiet, unsigned id)
{
    if (!quiet)
        CAD_MsgDispatch(kMsgWarning, int(id));
}

// The matrix that maps the frame (origin, x, y, z) onto the world axes.
AcGeMatrix3d ToFrame(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z)
{
    // Points in the frame's plane come out with z at 0, which lets the 2D constructions work on
    // them.
    return AcGeMatrix3d::alignCoordSys(origin, x, y, z, AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
        AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
}

// The 3D arc of a 2D arc of the frame's plane, back in world coordinates.
AcGeCircArc3d FromFrame(const KtGeCircArc2d& arc, const AcGeMatrix3d& toFrame)
{
    AcGeCircArc3d out(AcGePoint3d(arc.Center().x, arc.Center().y, 0.0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
        arc.Radius(), double(arc.StartAng()), double(arc.EndAng()));
    // The arc was built in frame coordinates, so the inverse of the matrix carries it back to the
    // world.
    out.transformBy(toFrame.inverse());
    return out;
}

// Leaves z out, which suits points already brought into the frame's plane.
double Distance2d(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

template <class C> void Register(const char* name)
{
    // Each call of the factory makes a new command, which the caller receives as a bare pointer.
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

struct Registrations {
    Registrations()
    {
        Register<KtCmd_Arc3Points>("KtCmd_Arc3Points");
        Register<KtCmd_Arc2PointsCenter>("KtCmd_Arc2PointsCenter");
        Register<KtCmd_Arc2PointsAngle>("KtCmd_Arc2PointsAngle");
    }
};
// Its constructor runs during static initialisation, so the three classes are registered without
// an explicit call.
const Registrations kRegistrations;

} // namespace

// ---- The constructions ----

int CAD_Arc3Points(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3, int swap, AcGeCircArc3d* arc)
{
    if (!arc || !Finite(p1) || !Finite(p2) || !Finite(p3))
        return 0;
    // Coinciding or collinear points fix no single circle, so they are refused before the arc is
    // made.
    if (p1.isEqualTo(p2) || p2.isEqualTo(p3) || p1.isEqualTo(p3) || KtGe::isColinear(p1, p2, p3, KtGe::m_tol))
        return 0;
    // With swap the third point is the one passed through and the second is the end. For (1,0),
    // (0,1), (-1,0) the plain arc is the upper half circle; swapped, it runs from (1,0) by way of
    // (0,-1) and (-1,0) to (0,1), three quarters of a turn.
    const KtGePoint3d& middle = swap ? p3 : p2;
    const KtGePoint3d& end = swap ? p2 : p3;
    const AcGeCircArc3d made(p1, middle, end);
    if (!UsableArc(made))
        return 0;
    *arc = made;
    return 1;
}

// Lays a frame through the three points, solves the arc there in 2D and turns it back. With
// centreFirst p2 is the centre and p3 gives the end; otherwise p3 steers the centre of an arc
// between p1 and p2. quiet suppresses the messages, and *arc is untouched on failure.
int CAD_Arc2PointsCenter(KtView* view, const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3,
    int centreFirst, bool quiet, AcGeCircArc3d* arc)
{
    if (!arc)
        return 0;
    if (!Finite(p1) || !Finite(p2) || !Finite(p3) || p1.isEqualTo(p2)) {
        Say(quiet, kIdsErrorCalculatingArcGeometry);
        return 0;
    }
    // A p3 on the line through p1 and p2 spans no plane with them. The midpoint then stands in for
    // it, but only to derive the axes; the frame's origin remains p3.
    const bool onLine = AcGeLine3d(p1, p2).isOn(p3);
    const AcGePoint3d c =
        onLine ? AcGePoint3d((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2) : AcGePoint3d(p3);
    const AcGeVector3d a = p1 - c;
    const AcGeVector3d b = p2 - c;
    AcGeVector3d m(0, 0, 0);
    if (!onLine) {
        // Turning the normal so that its z is not negative makes the frame independent of the
        // order in which the points go round.
        m = a.crossProduct(b);
        if (m.z < 0)
            m = -m;
    } else if (!a.isParallelTo(AcGeVector3d::kZAxis)) {
        // This is the part of the Z axis at right angles to the chord, scaled by the chord's half
        // length squared. A chord along Z has no such part, so m stays zero and is refused below.
        m = a.crossProduct(AcGeVector3d::kZAxis).crossProduct(a);
    }
    if (!Finite(m) || !(m.length() > kTiny) || !(a.length() > kTiny)) {
        Say(quiet, kIdsErrorCalculatingArcGeometry);
        return 0;
    }
    const AcGeVector3d x = a.normal();
    const AcGeVector3d z = m.normal();
    // Equals z cross x, which completes a right-handed frame.
    const AcGeVector3d y = m.crossProduct(a).normal();
    // With p3 as origin, q3 is zero. For p3 (0,0,0), p1 (2,0,0) and p2 (0,2,0), m is (0,0,4), q1
    // is (2,0,0) and q2 is (0,2,0).
    const AcGeMatrix3d toFrame = ToFrame(p3, x, y, z);
    const AcGePoint3d q1 = toFrame * AcGePoint3d(p1);
    const AcGePoint3d q2 = toFrame * AcGePoint3d(p2);
    const AcGePoint3d q3 = toFrame * AcGePoint3d(p3);
    const KtGePoint3d k1(q1.x, q1.y, q1.z), k2(q2.x, q2.y, q2.z), k3(q3.x, q3.y, q3.z);
    // The construction itself tells its refusals; while the pointer only
    // moves, the same tests run here first so that nothing is said.
    if (quiet) {
        if (centreFirst) {
            // Both distances are measured from q2 because the second point is the centre here: one
            // gives the radius, the other must be long enough to give the end a direction.
            const double radius = Distance2d(q1, q2), toEnd = Distance2d(q1, q3);
            if (!std::isfinite(radius) || radius < kZero || !std::isfinite(toEnd) || toEnd < kZero)
                return 0;
        } else {
            KtGePoint3d centre;
            double r = 0, s = 0, e = 0;
            if (!CAD_GeoArcCenterOnBisector(k1, k2, k3, &centre, &r, &s, &e))
                return 0;
        }
    }
    KtGeCircArc2d flat;
    // The argument order differs by mode: p3 goes last when the centre came second, and first when
    // it steers the centre.
    const int made = centreFirst ? CAD_GeoArcCenterPoints(view, k1, k2, k3, 1, &flat)
                                 : CAD_GeoArcCenterPoints(view, k3, k1, k2, 0, &flat);
    if (!made)
        return 0;
    const AcGeCircArc3d out = FromFrame(flat, toFrame);
    if (!UsableArc(out)) {
        Say(quiet, kIdsErrorCalculatingArcGeometry);
        return 0;
    }
    *arc = out;
    return 1;
}

// Makes the arc from a to b in the XY plane from its included angle. It has no quiet switch, so an
// angle with a zero chord factor always brings the warning.
int CAD_Arc2PointsAngle2d(const KtGePoint3d* a, const KtGePoint3d* b, KtGeAngle theta, KtGeCircArc2d* out)
{
    if (!a || !b || !out)
        return 0;
    // A chord is 2 r sin(theta/2), so s is chord over radius. It vanishes at 0 and at a full turn,
    // where no radius can be derived.
    const double s = 2.0 * std::sin(double(theta) / 2.0);
    if (!std::isfinite(s) || std::fabs(s) < kZero) {
        CAD_MsgDispatch(kMsgWarning, int(kIdsValueCannotBeZero));
        return 0;
    }
    const double dx = b->x - a->x, dy = b->y - a->y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    const double k = std::cos(double(theta) / 2.0) / std::fabs(s);
    // The centre lies k chord lengths from the chord's midpoint, on its left for a positive k.
    // With a (0,0), b (2,0) and a quarter turn, s is 1.414 and k is 0.5, giving centre (1,1) and
    // radius 1.414. Beyond half a turn the cosine is negative and the centre changes sides.
    const KtGePoint2d centre(a->x + dx / 2 - k * dy, a->y + dy / 2 + k * dx);
    const double radius = chord / s;
    // A negative s gives a negative radius, which is refused here, as is a chord of no length.
    if (!std::isfinite(radius) || radius < kZero || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return 0;
    // The direction from the centre to a; in the example above the arc runs from 225 degrees at a
    // to 315 degrees at b.
    const double start = KtGeAngle::Angle(a->y - centre.y, a->x - centre.x);
    out->Set(centre, radius);
    out->SetAngles(start, start + double(theta));
    return 1;
}

// Does the 2D construction for points in space, with the plane taken from the chord and the UCS
// normal of the view's drawing. Swapping a and b puts the arc on the other side of the chord.
int CAD_Arc2PointsAngle(KtView* view, const KtGePoint3d& a, const KtGePoint3d& b, KtGeAngle theta, bool quiet,
    AcGeCircArc3d* arc)
{
    if (!arc || !Finite(a) || !Finite(b))
        return 0;
    AcGeVector3d n = UcsNormal(DrawingOf(view, nullptr));
    AcGeVector3d v = a - b;
    // Coinciding points give no chord; this is refused without a message even when quiet is false.
    if (!(v.length() > kTiny))
        return 0;
    AcGeVector3d w = v.crossProduct(n);
    if (!(w.length() > kTiny)) {
        // The chord runs along the normal.
        if (n.isParallelTo(AcGeVector3d::kYAxis)) {
            // Here v also runs along Y, so a cross product with Y would be zero; fixed axes are
            // used instead.
            w = AcGeVector3d::kXAxis;
            n = AcGeVector3d::kZAxis;
        } else {
            // Any plane holding the chord would do; the Y axis serves to pick one, and n follows
            // from it.
            w = v.crossProduct(AcGeVector3d::kYAxis);
            n = v.crossProduct(w);
        }
    } else {
        w = n.crossProduct(v);
    }
    v = v.normal();
    w = w.normal();
    n = n.normal();
    const AcGeMatrix3d toFrame = ToFrame(a, v, w, n);
    const AcGePoint3d q2 = toFrame * AcGePoint3d(b);
    const double s = 2.0 * std::sin(double(theta) / 2.0);
    if (!std::isfinite(s) || std::fabs(s) < kZero) {
        Say(quiet, kIdsValueCannotBeZero);
        return 0;
    }
    // Point a is the frame's origin, so q2 alone holds the chord, and the start direction below is
    // simply the negated centre.
    const double dx = q2.x, dy = q2.y;
    const double radius = std::sqrt(dx * dx + dy * dy) / s;
    const double k = std::cos(double(theta) / 2.0) / std::fabs(s);
    const KtGePoint2d centre(dx / 2 - k * dy, dy / 2 + k * dx);
    const double start = KtGeAngle::Angle(-centre.y, -centre.x);
    KtGeCircArc2d flat;
    flat.Set(centre, radius);
    flat.SetAngles(start, start + double(theta));
    const AcGeCircArc3d out = FromFrame(flat, toFrame);
    // Catches a radius that came out negative or too small.
    if (!UsableArc(out))
        return 0;
    *arc = out;
    return 1;
}

// ---- KtCmd_Arc ----

int KtCmd_Arc::Init(unsigned wParam, long lParam)
{
    KtRememberDrawMethod(m_commandId);
    KtControlBarFace* bar = KtEditBarFace();
    // Without a bar, or when it declines the set, the command goes on with no controls.
    if (bar && bar->BeginControlSet(m_commandId)) {
        if (KtGetEntityAidsHost().Is3D())
            bar->AddControl(kCtlPolyExtrusion, 0, false);
        for (int id : {kCtlArcCenter, kCtlArcRadius, kCtlArcAngleStart, kCtlArcAngleDelta})
            bar->AddControl(id, 0, false);
        bar->EndControlSet();
    }
    return KtCmd::Init(wParam, lParam);
}

// Works from m_rubber.arc3d alone, so the record must be filled before the call. Returns null when
// there is no drawing, the arc is unusable or the add reports a warning or error.
KtDbEntity* KtCmd_Arc::AddEntity(KtEvent* event, unsigned)
{
    // The event's view comes first; the command's own view serves calls without an event.
    KtDwg* dwg = DrawingOf(event ? event->GetView() : m_view, m_dwg);
    if (!dwg)
        return nullptr;
    AcGeCircArc3d& arc = m_rubber.arc3d;
    if (!UsableArc(arc)) {
        CAD_MsgDispatch(kMsgWarning, int(kIdsErrorCalculatingArcGeometry));
        return nullptr;
    }
    const AcGeVector3d n = UcsNormal(dwg);
    // An arc facing away from the UCS normal is turned to face it, covering
    // the same points.
    if (arc.normal().isParallelTo(n) && !arc.normal().isCodirectionalTo(n)) {
        // With the same reference vector and the opposite normal, a point at angle t is found at
        // 360 degrees minus t, so the ends also trade places. An arc from 30 to 90 degrees becomes
        // one from 270 to 330. The rubber-band record itself is rewritten, since arc is a
        // reference to it.
        const double start = kTwoPi - arc.endAng();
        const double end = kTwoPi - arc.startAng();
        arc.set(arc.center(), n, arc.refVec(), arc.radius(), start, end);
    }
    KtDwgAddDrawing add(*dwg);
    // Every arc is an undo step of its own.
    dwg->UndoOpen(m_commandId);
    KtDbEntity* entity = nullptr;
    const KtStatus status = CAD_EntAddArc3d(&add, &arc, nullptr, nullptr, &entity);
    if (CAD_MsgIsErr(kAddErrors, status))
        entity = nullptr;
    // The cast yields null for a null entity as well, so a failed add skips the thickness.
    if (auto* added = dynamic_cast<KtDbArc*>(entity)) {
        const double thickness = dwg->disExtrude();
        added->setThickness(std::isfinite(thickness) ? thickness : 0.0);
    }
    // Also called after a failed add, then with a null entity.
    KtPolyEntityAdded(*dwg, add, entity);
    return entity;
}

void KtCmd_Arc::Finish(KtEvent* event, bool built)
{
    if (!built) {
        // A refused construction adds nothing and does not restart the command, so it carries on
        // from its saved points.
        UnsaveXYZ(0);
        return;
    }
    // The result is not looked at: the command starts over even when the entity was not added.
    AddEntity(event, 0);
    KtRestartShape(*this);
}

// ---- KtCmd_Arc3Points ----

void KtCmd_Arc3Points::Start()
{
    // No arc can be previewed before two points exist, so moves stay off until LBUp has saved the
    // second.
    EnableMove(0);
    EnableLBDown(1);
    EnableLBUp(1);
    SetRubberband(kRbArc3d, 0);
    SetMaxSave(3);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterFirstPoint);
    KtCmd::Start();
}

void KtCmd_Arc3Points::Move(KtEvent* event)
{
    // A hover goes on only for a result of exactly 1, while a click accepts any non-zero result.
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    // The old arc has to be erased before arc3d is overwritten below, as the record describes what
    // is on screen.
    Unrubberband(view, 0);
    // LBUp does not read Ctrl again, so the arc built by the last click follows the state stored
    // by the latest move.
    m_keyFlags[kKeyCtrl] = CtrlOf(event) ? 1 : 0;
    SetMsgPrompt(m_keyFlags[kKeyCtrl] ? kIdsEnterMiddlePoint : kIdsEnterEndpointCTRLEnterMiddlePoint);
    if (m_savedCount != 2)
        return;
    if (CAD_Arc3Points(m_saves[0].world, m_saves[1].world, event->WorldPoint(), m_keyFlags[kKeyCtrl],
            &m_rubber.arc3d))
        Rubberband(view, 0);
}

void KtCmd_Arc3Points::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    if (m_savedCount == 0) {
        SetMsgPrompt(kIdsEnterSecondPoint);
    } else {
        // Compares with the newest point only; a third point on the first passes here and is
        // refused by CAD_Arc3Points.
        if (m_savedCount <= 2 && IsZeroDistance(event, kZeroNewest))
            return; // it beeped
        SetMsgPrompt(kIdsEnterEndpointCTRLEnterMiddlePoint);
    }
    SaveXYZ(event, 1, nullptr);
    // The count now includes this click, so previews begin right after the second point.
    if (m_savedCount == 2)
        EnableMove(1);
    if (m_savedCount < 3)
        return;
    Unrubberband(event->GetView(), 0);
    // Built anew from the saved points, since the last preview used a pointer position that may
    // differ from the click.
    const bool built = CAD_Arc3Points(m_saves[0].world, m_saves[1].world, m_saves[2].world, m_keyFlags[kKeyCtrl],
        &m_rubber.arc3d);
    Finish(event, built);
}

// ---- KtCmd_Arc2PointsCenter ----

void KtCmd_Arc2PointsCenter::Start()
{
    EnableMove(0);
    EnableLBDown(1);
    EnableLBUp(1);
    // Unlike the other two arc commands, this one asks for the radius lines in its rubber band.
    SetRubberband(kRbArc3d, kRbRadiusLines);
    SetMaxSave(3);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterFirstPoint);
    KtCmd::Start();
}

void KtCmd_Arc2PointsCenter::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    m_keyFlags[kKeyCtrl] = CtrlOf(event) ? 1 : 0;
    SetMsgPrompt(m_keyFlags[kKeyCtrl] ? kIdsEnterEndpoint : kIdsEnterCenterpointCTRLEnterEndpoint);
    if (m_savedCount != 2)
        return;
    // An arc that cannot be built is only not shown while the pointer
    // moves; its message comes with the click.
    if (CAD_Arc2PointsCenter(view, m_saves[0].world, m_saves[1].world, event->WorldPoint(), m_keyFlags[kKeyCtrl],
            true, &m_rubber.arc3d))
        Rubberband(view, 0);
}

void KtCmd_Arc2PointsCenter::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    if (m_savedCount == 0) {
        SetMsgPrompt(kIdsEnterSecondPoint);
    } else {
        // The third point may lie on neither saved point: it has to give a direction from the
        // second or steer a centre between both.
        if (IsZeroDistance(event, kZeroAnySaved))
            return; // it beeped
        SetMsgPrompt(kIdsEnterCenterpointCTRLEnterEndpoint);
    }
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == 2)
        EnableMove(1);
    if (m_savedCount < 3)
        return;
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    // Not quiet this time, so a refusal that the preview kept to itself is now reported.
    const bool built = CAD_Arc2PointsCenter(view, m_saves[0].world, m_saves[1].world, m_saves[2].world,
        m_keyFlags[kKeyCtrl], false, &m_rubber.arc3d);
    Finish(event, built);
}

// ---- KtCmd_Arc2PointsAngle ----

void KtCmd_Arc2PointsAngle::Start()
{
    // One saved point is enough for a preview here, because the angle comes from the drawing;
    // moves are enabled after the first click.
    EnableMove(0);
    EnableLBDown(1);
    EnableLBUp(1);
    SetRubberband(kRbArc3d, 0);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterFirstPoint);
    KtCmd::Start();
}

namespace {

// The arc of ArcAngle between a and b, from b to a with flip.
int AngleArc(KtView* view, KtDwg* dwg, const KtGePoint3d& a, const KtGePoint3d& b, bool flip, bool quiet,
    AcGeCircArc3d* arc)
{
    // No drawing counts as angle 0, which the construction then refuses with its zero-value
    // message.
    const double theta = dwg ? double(dwg->ArcAngle()) : 0.0;
    if (!std::isfinite(theta)) {
        Say(quiet, kIdsValueCannotBeZero);
        return 0;
    }
    // The bar keeps ArcAngle within a turn and positive; a drawing from
    // elsewhere may hold any number, which makes no arc between two points
    // (a full turn is said by the construction: its chord factor is zero).
    if (theta < 0.0 || theta > kTwoPi)
        return 0;
    // Swapping the ends mirrors the arc across the chord. For (0,0) and (2,0) with a quarter turn
    // and a UCS normal along Z, the centre moves from (1,1) to (1,-1).
    return flip ? CAD_Arc2PointsAngle(view, b, a, theta, quiet, arc)
                : CAD_Arc2PointsAngle(view, a, b, theta, quiet, arc);
}

} // namespace

void KtCmd_Arc2PointsAngle::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    SetMsgPrompt(kIdsEnterSecondPointCTRLFlip);
    if (m_savedCount != 1)
        return;
    // Ctrl is taken from the command host here, not from the event as in the other two commands.
    m_keyFlags[kKeyCtrl] = KtGetCmdHost().IsCtrlDown() ? 1 : 0;
    // Quiet while moving: an unusable ArcAngle is said once, at the click.
    if (AngleArc(view, DrawingOf(view, m_dwg), m_saves[0].world, event->WorldPoint(), m_keyFlags[kKeyCtrl], true,
            &m_rubber.arc3d))
        Rubberband(view, 0);
}

void KtCmd_Arc2PointsAngle::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    if (m_savedCount == 0) {
        SetMsgPrompt(kIdsEnterSecondPointCTRLFlip);
    } else if (IsZeroDistance(event, kZeroNewest)) {
        // Only one point can be saved at this stage, so testing the newest covers them all.
        return; // it beeped
    }
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == 1)
        EnableMove(1);
    if (m_savedCount < 2)
        return;
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    // Read again at the click, so Ctrl pressed or released since the last move still decides the
    // side.
    m_keyFlags[kKeyCtrl] = KtGetCmdHost().IsCtrlDown() ? 1 : 0;
    const bool built = AngleArc(view, DrawingOf(view, m_dwg), m_saves[0].world, m_saves[1].world,
        m_keyFlags[kKeyCtrl], false, &m_rubber.arc3d);
    Finish(event, built);
}
