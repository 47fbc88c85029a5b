/*
 * Builds a segment whose length comes from the drawing, as a two-vertex polyline or as a line
 * depending on the command id. Move and LBUp both call MakeFixedSegment, which writes into the
 * rubber band's own poly or line, and AddEntity then adds that same geometry to the drawing.
 * AddEntity therefore needs a successful MakeFixedSegment just before it. The saves hold the base
 * point and, with CTRL, the direction point. KeyUp changes the angle kept in the drawing, which
 * the next preview and click read.
 */
#include "core/commands/CAD_LastMethod.h"
#include "core/draw/KtCmd_PolylineSegment.h"

#include <cmath>

#include "core/app/KtAppResources.h"
#include "core/app/KtCmdRegistry.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtPolyControls.h"
#include "core/draw/PolylineNormal.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtEvent.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtStatus.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr int kAddErrors = 48;
// Compared with the absolute length, so a negative length is accepted and points the segment the
// opposite way.
constexpr double kZeroLength = 1e-6;
constexpr int kCtlLineMethodMenu = 3687;
constexpr int kCtlSegmentLength = 2335;
constexpr int kCtlSegmentAngle = 2336;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

} // namespace

const KtCmdClassRegistrar kPolylineSegment(
    "KtCmd_PolylineSegment", [] { return static_cast<KtCmd*>(new KtCmd_PolylineSegment); });

bool KtCmd_PolylineSegment::IsPolyline() const { return m_commandId == kCmdPolylineSegment; }

bool KtCmd_PolylineSegment::MakeFixedSegment(int commandId, const KtGePoint3d& base, double angle, KtDwg* dwg,
    void* target)
{
    if (!dwg || !target || !Finite(base) || !std::isfinite(angle))
        return false;
    const double length = dwg->SegmentLength();
    if (!std::isfinite(length) || std::fabs(length) < kZeroLength)
        return false;
    // The angle is in radians and the end keeps the base's z. A length of 10 at angle 0 takes base
    // (2, 3) to (12, 3).
    const KtGePoint3d end(base.x + std::cos(angle) * length, base.y + std::sin(angle) * length, base.z);
    // With very large base coordinates the length can vanish in rounding and leave the end equal
    // to the base; such a segment is refused, as is an end that overflows.
    if (!Finite(end) || (end.x == base.x && end.y == base.y))
        return false;
    // The id alone decides what target is cast to, so a caller must choose the object by the same
    // test, as Move and LBUp do through IsPolyline.
    if (commandId == kCmdPolylineSegment) {
        auto& poly = *static_cast<KtGePoly*>(target);
        if (!poly.m_points || !poly.m_vertices)
            return false;
        poly.m_points[0] = base;
        poly.m_points[1] = end;
        const double width = dwg->SegmentStartWidth();
        // The width goes to the first vertex, and one that is not finite becomes 0. The second
        // vertex is reset so that nothing from an earlier use of the shared buffer stays in it.
        poly.m_vertices[0] = KtGeVertex(std::isfinite(width) ? width : 0.0);
        poly.m_vertices[1] = KtGeVertex();
        poly.m_count = 2;
        poly.m_flags = KtGePoly::kHasVertexData;
        return true;
    }
    static_cast<AcGeLineSeg3d*>(target)->set(base, end);
    return true;
}

int KtCmd_PolylineSegment::Init(unsigned wParam, long lParam)
{
    if (IsPolyline())
        CAD_SetLastPolylineMethod(m_commandId);
    else
        CAD_SetLastLineMethod(m_commandId);
    // Without a bar, or when it declines the set, the command still runs with the length and angle
    // the drawing holds.
    if (KtControlBarFace* bar = KtEditBarFace()) {
        if (bar->BeginControlSet(m_commandId)) {
            KtAppCommands* commands = KtGetAppCommands();
            const bool extrusion = commands && (commands->AppFlags() & kPolyAppFlag3D);
            bar->AddControl(IsPolyline() ? kCtlPolylineMethodMenu : kCtlLineMethodMenu, 0, false);
            bar->AddControl(kCtlPolyDivider, 0, false);
            if (extrusion)
                bar->AddControl(kCtlPolyExtrusion, 0, false);
            if (IsPolyline())
                bar->AddControl(kCtlPolyWidth, 0, false);
            bar->AddControl(kCtlSegmentLength, 0, false);
            // KeyUp finds this field again by the same id to show the turned angle.
            bar->AddControl(kCtlSegmentAngle, 0, false);
            bar->EndControlSet();
        }
    }
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_PolylineSegment::Start()
{
    EnableMove(1);
    EnableLBDrag(0);
    EnableLBDown(1);
    EnableLBUp(1);
    // Room for the base point and, with CTRL, the point that gives the direction.
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterBasepointCTRL2PointAlign50002);
    if (IsPolyline()) {
        SetRubberband(kRbPoly, kRbClosed);
        KtGePoly& poly = m_rubber.poly;
        // Assigning a fresh poly replaces its pointers too, so the application's buffers must be
        // attached after it. The poly borrows them, and MakeFixedSegment refuses a poly without
        // them.
        poly = KtGePoly();
        poly.m_points = static_cast<KtGePoint3d*>(CAD_AppGetBufPtr(kPolyBufShapePoints));
        poly.m_vertices = static_cast<KtGeVertex*>(CAD_AppGetBufPtr(kPolyBufShapeVertices));
    } else {
        SetRubberband(kRbLine, 0);
    }
    m_pressedHere = false;
    KtCmd::Start();
}

void KtCmd_PolylineSegment::Move(KtEvent* event)
{
    if (!event || !m_dwg || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    const KtGePoint3d pointer = event->WorldPoint();
    KtGePoint3d base = pointer;
    double angle = m_dwg->SegmentAngle();
    if (m_savedCount == 1) {
        base = m_saves[0].world;
        // With a base saved, the pointer only turns the segment: base (0, 0) and pointer (3, 3)
        // give 45 degrees, and the distance between them is ignored. Before that, the preview
        // hangs from the pointer at the drawing's angle.
        angle = std::atan2(pointer.y - base.y, pointer.x - base.x);
        SetMsgPrompt(kIdsEnterAnglePoint);
    }
    // The old band is taken down before the geometry it was drawn from is overwritten. If no
    // segment can be made, no band is shown.
    Unrubberband(event->GetView(), 0);
    void* target = IsPolyline() ? static_cast<void*>(&m_rubber.poly) : static_cast<void*>(&m_rubber.line);
    if (MakeFixedSegment(m_commandId, base, angle, m_dwg, target))
        Rubberband(event->GetView(), 0);
}

void KtCmd_PolylineSegment::LBDown(KtEvent* event)
{
    m_pressedHere = true;
    if (m_savedCount == 0 && KtPolyCtrlHeld(event))
        KtCmd::LBDown(event);
    else if (m_savedCount != 0)
        SetMsgPrompt(kIdsEnterAnglePoint);
}

void KtCmd_PolylineSegment::LBUp(KtEvent* event)
{
    if (!event || !m_dwg || !SnapXYZ(event, kSnapClick, 0) || !Finite(event->WorldPoint()))
        return;
    // The point is saved first because the number of saves afterwards selects the case: 1 is a
    // base point, 2 adds a direction.
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == 0)
        return;
    Unrubberband(event->GetView(), 0);
    double angle = m_dwg->SegmentAngle();
    // CTRL at the first release keeps the base and waits, returning without Restart. The second
    // point finishes the segment whether or not CTRL is still held.
    if (KtPolyCtrlHeld(event) || m_savedCount == 2) {
        if (m_savedCount == 1) {
            SetMsgPrompt(kIdsEnterAnglePoint);
            return;
        }
        const KtGePoint3d& a = m_saves[0].world;
        const KtGePoint3d& b = m_saves[1].world;
        // The direction is measured in x and y, so two points that differ only in z give none.
        // Returning here skips Restart, and the command waits for another point.
        if (a.x == b.x && a.y == b.y) {
            UnsaveXYZ(0); // with the warning beep
            return;
        }
        angle = std::atan2(b.y - a.y, b.x - a.x);
    }
    // A release whose press began elsewhere (the button that started the
    // command) adds nothing; a typed point does.
    const bool typed = (event->GetFlags() & kEvtWorldPoint) != 0;
    // The segment is built again from the saved point instead of taken from the last preview,
    // since the click snaps with other flags than the hover and a typed point may come without a
    // move.
    void* target = IsPolyline() ? static_cast<void*>(&m_rubber.poly) : static_cast<void*>(&m_rubber.line);
    if (MakeFixedSegment(m_commandId, m_saves[0].world, angle, m_dwg, target)) {
        if (m_pressedHere || typed)
            AddEntity(event, 0);
    } else {
        Beep();
    }
    m_pressedHere = false;
    Restart();
}

KtDbEntity* KtCmd_PolylineSegment::AddEntity(KtEvent* event, unsigned)
{
    if (!m_dwg)
        return nullptr;
    KtDwgAddDrawing add(*m_dwg);
    m_dwg->UndoOpen(m_commandId);
    KtDbEntity* entity = nullptr;
    KtView* view = event ? event->GetView() : m_view;
    if (IsPolyline()) {
        KtGePoly& poly = m_rubber.poly;
        const AcGeVector3d normal = PolylineNormal(view, poly);
        // A normal of zero length gives no plane for arcs, so the bulges are cleared before the
        // poly is added and its segments become straight.
        if ((poly.m_flags & KtGePoly::kHasVertexData) && normal.length() == 0.0)
            for (uint32_t i = 0; i < poly.m_count; ++i)
                poly.m_vertices[i].bulge = 0.0;
        const KtStatus status = CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &entity);
        // After an error the entity is null, which skips the normal and thickness below;
        // KtPolyEntityAdded and the caller then receive null.
        if (CAD_MsgIsErr(kAddErrors, status))
            entity = nullptr;
        if (entity) {
            entity->setNormal(normal);
            if (auto* added = dynamic_cast<KtDbPoly*>(entity))
                added->setThickness(m_dwg->disExtrude());
        }
    } else {
        const KtStatus status = CAD_EntAddLine(&add, &m_rubber.line, nullptr, nullptr, &entity);
        if (CAD_MsgIsErr(kAddErrors, status))
            entity = nullptr;
        if (entity) {
            // A line takes the normal of the UCS, whereas the polyline's is computed from its own
            // geometry and the view.
            entity->setNormal(m_dwg->UCSNormal());
            if (auto* line = dynamic_cast<KtDbLine*>(entity))
                line->setThickness(m_dwg->disExtrude());
        }
    }
    KtPolyEntityAdded(*m_dwg, add, entity);
    return entity;
}

int KtCmd_PolylineSegment::KeyUp(KtEvent* event)
{
    if (!event || !m_dwg)
        return KtCmd::KeyUp(event);
    double step = 0;
    // Keys that do not turn the angle go to the base class. A turn key with a step of 0 is
    // consumed without changing anything.
    if (!KtPolyTurnKey(event, m_dwg->PlusMinusAngle(), step))
        return KtCmd::KeyUp(event);
    if (step == 0)
        return 1;
    // A step that is not finite must not reach the drawing's angle, because later segments start
    // from it.
    if (std::isfinite(step))
        m_dwg->SetSegmentAngle(KtGeAngle::Normal(double(m_dwg->SegmentAngle()) + step));
    if (KtControlBarFace* bar = KtEditBarFace())
        if (auto* field = dynamic_cast<KtCtlData*>(bar->FindData(kCtlSegmentAngle)))
            field->SetNumber(double(m_dwg->SegmentAngle()), 0, 0, true);
    // Redraws the preview at the new angle without waiting for the mouse. While a CTRL base is
    // saved, Move takes the angle from the pointer, so the turn shows only on a later segment.
    ForceMove(event->GetView());
    return 1;
}
