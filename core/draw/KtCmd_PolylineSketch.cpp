#include "core/draw/KtCmd_PolylineSketch.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_PolylineSingle.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/KtMakePoly.h"
#include "core/polys/KtDwgPolyDrawing.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kPolylineKind = 4;
constexpr int kFitGrowth = 32;

const KtCmdClassRegistrar kRegistration(
    "KtCmd_PolylineSketch", [] { return static_cast<KtCmd*>(new KtCmd_PolylineSketch); });

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

} // namespace

int KtCmd_PolylineSketch::Init(unsigned wParam, long lParam)
{
    KtRememberDrawMethod(m_commandId);
    InitPolyControls(m_commandId, kPolylineKind);
    m_polyOptions = kPolyOptStartWidth;
    return KtCmd_Poly::Init(wParam, lParam);
}

void KtCmd_PolylineSketch::Start()
{
    EnableLBDown(1);
    EnableLBUp(1);
    EnableLBDrag(0);
    EnableMove(0);
    InitSave(0);
    InitKeyFlags();
    SetMaxSave(KtFreePolyMaximum());
    UsePolyBuffers(kPolyBufInputPoints, kPolyBufInputVertices);
    // No length labels: a stroke draws segment after segment without
    // erasing, so each segment's label would stay behind on the screen.
    SetRubberband(kRbPoly, kRbNoLabels);
    SetMsgPrompt(kIdsDragMouseToAddVertices);
    m_dragStep = false;
    KtCmd_Poly::Start();
}

void KtCmd_PolylineSketch::LBDown(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    if (!event || poly.m_count != 0 || !poly.m_points)
        return;
    // A path needs two vertices: with room for fewer nothing can be drawn.
    if (m_maxPoints < 2) {
        Beep();
        return;
    }
    CPoint device(event->GetMouseX(), event->GetMouseY());
    KtGePoint3d world;
    if (!CAD_SnapDCtoWC(event->GetView(), device, world, 0, nullptr, nullptr))
        return;
    m_pressX = event->GetMouseX();
    m_pressY = event->GetMouseY();
    poly.m_points[0] = world;
    poly.m_count = 1;
    m_savedCount = 1;
    m_dragStep = false;
    EnableLBDrag(1);
    EnableLBDown(0);
}

void KtCmd_PolylineSketch::LBDrag(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    if (!event || poly.m_count == 0 || !poly.m_points)
        return;
    const long long dx = static_cast<long long>(event->GetMouseX()) - m_pressX;
    const long long dy = static_cast<long long>(event->GetMouseY()) - m_pressY;
    const long long travel = static_cast<long long>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    // A unit below one pixel still wants the pointer to have moved.
    const long long unit = m_dwg && m_dwg->SketchUnit() > 1 ? m_dwg->SketchUnit() : 1;
    if (travel < unit)
        return;
    CPoint device(event->GetMouseX(), event->GetMouseY());
    KtGePoint3d world;
    if (!CAD_SnapDCtoWC(event->GetView(), device, world, 0, nullptr, nullptr))
        return;
    KtView* view = event->GetView();
    if (poly.m_count >= m_maxPoints) {
        // Full: what is drawn so far goes in, and the path goes on from its
        // last point in the same undo step.
        const KtGePoint3d last = poly.m_points[poly.m_count - 1];
        Unrubberband(view, 0);
        AddFitted(event);
        poly.m_points[0] = last;
        poly.m_count = 1;
        m_savedCount = 1;
    }
    m_pressX = event->GetMouseX();
    m_pressY = event->GetMouseY();
    poly.m_points[poly.m_count] = world;
    ++poly.m_count;
    m_savedCount = poly.m_count;
    // Only the new segment is drawn; the earlier ones stay on the screen.
    if (IsRubberbandShown())
        DrawRubberband(view, kRbLastSegment, -1, nullptr);
    else
        Rubberband(view, kRbLastSegment);
}

void KtCmd_PolylineSketch::OpenDragStep()
{
    if (m_dragStep || !m_dwg)
        return;
    // A step that gets no record is taken over by the next one, so a fit
    // that adds nothing leaves no step behind.
    m_dwg->UndoOpen(m_commandId);
    m_dragStep = true;
}

bool KtCmd_PolylineSketch::AddPart(KtEvent* event)
{
    // The first part opens the drag's undo step; the parts after it join it.
    SetJoinUndoStep(m_dragStep);
    KtDbEntity* added = AddEntity(event, 0);
    SetJoinUndoStep(false);
    m_dragStep = m_dragStep || added != nullptr;
    return added != nullptr;
}

void KtCmd_PolylineSketch::AddFitted(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    if (!m_dwg || poly.m_count < 2)
        return;
    // The builder adds each poly that reaches the vertex limit to the
    // drawing itself, drawn at once: they go into the drag's step too.
    OpenDragStep();
    KtDwgPolyDrawing target(*m_dwg);
    KtMakePoly builder(kFitGrowth);
    builder.open(&target, 0, nullptr, 0);
    builder.addFreehandBezier(poly.m_points, static_cast<int>(poly.m_count), event ? event->GetView() : m_view);
    // What the builder still holds is added here, never past the buffer:
    // in parts of at most its room, each starting where the one before
    // ended.
    const unsigned fitted = builder.getSize();
    unsigned from = 0;
    while (fitted >= 2 && from + 1 < fitted) {
        const unsigned count = fitted - from < m_maxPoints ? fitted - from : m_maxPoints;
        poly.m_flags = 0;
        poly.m_count = count;
        for (unsigned i = 0; i < count; ++i) {
            poly.m_points[i] = builder.getPoint(from + i);
            poly.m_vertices[i] = KtGeVertex();
        }
        if (!poly.isValid() || !AddPart(event))
            break;
        from += count - 1;
    }
    builder.abort();
    poly.m_count = 0;
    poly.m_flags = 0;
}

void KtCmd_PolylineSketch::RestartStroke()
{
    Restart();
    // Where the command's style does not start it again, the next press
    // must still begin a stroke.
    if (!IsReleased() && !IsWaiting() && !(GetEventMask() & kCmdEvtLBDown))
        Start();
}

void KtCmd_PolylineSketch::LBUp(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    Unrubberband(event ? event->GetView() : m_view, 0);
    if (poly.m_count > 1)
        AddFitted(event);
    poly.m_count = 0;
    m_savedCount = 0;
    RestartStroke();
}

void KtCmd_PolylineSketch::RBUp(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    Unrubberband(event ? event->GetView() : m_view, 0);
    if (poly.m_count > 1) {
        if (poly.isValid())
            AddPart(event);
        poly.m_count = 0;
        m_savedCount = 0;
        RestartStroke();
        return;
    }
    End(0, 0);
}

KtProperty* KtCmd_PolylineSketch::GetPolyProps(KtEvent*, KtProperty* record)
{
    return KtPolyStartWidthProps(m_dwg, m_rubber.poly, record);
}
