/*
 * Gathers vertices from mouse and key events into a rubber-band polyline and turns the finished
 * polyline into a drawing entity. The base class points the polyline at a pair of shared work
 * buffers and makes the add, its undo step and the follow-up. The vertex-by-vertex class appends a
 * vertex at a left release, lets one extra vertex past the count follow the pointer, and finishes
 * on a right release, at the vertex maximum or when the command is ended early. Start has to run
 * before any vertex is taken, since it sets both the buffers and the maximum.
 */
#include "core/draw/KtCmd_Poly.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app/KtAppResources.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/draw/PolylineNormal.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtProperty.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kVkDelete = 0x2E;
// The edit bar's message control.
constexpr int kPolyMessageControl = 2374;
// Serves as the zero tolerance for bulges as well as for widths.
constexpr double kZeroWidth = 1e-6;
// Snap requests: a click's point with object snap, the spot kept and the
// axis lock released; a hover.
constexpr unsigned long kSnapVertex = 0x30002;
constexpr unsigned long kSnapHover = 0x200000;
// Errors that stop the adding (warnings and error boxes).
constexpr uint32_t kAddErrors = 48;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

} // namespace

unsigned KtPolyBufferVertices(int pointsBuffer, int verticesBuffer)
{
    if (!CAD_AppGetBufPtr(pointsBuffer) || !CAD_AppGetBufPtr(verticesBuffer))
        return 0;
    const size_t points = CAD_AppBufSize(pointsBuffer) / sizeof(KtGePoint3d);
    const size_t vertices = CAD_AppBufSize(verticesBuffer) / sizeof(KtGeVertex);
    // The smaller buffer sets the limit, less one slot for the vertex following the pointer: room
    // for 500 points and 400 vertices gives 399. The test for 0 keeps the subtraction from
    // wrapping round, and the cap keeps the result within a signed int.
    const size_t room = points < vertices ? points : vertices;
    return room == 0 ? 0u : static_cast<unsigned>(room - 1 > 0x7FFFFFFFu ? 0x7FFFFFFFu : room - 1);
}

bool KtPolyStartDragReached(const KtEvent& event, int pressX, int pressY)
{
    // Widened before subtracting so that far-apart coordinates cannot overflow an int. The larger
    // axis distance decides: 3 across and 5 down reaches the limit of 5, while 4 and 4 does not.
    const long long dx = std::llabs(static_cast<long long>(event.GetMouseX()) - pressX);
    const long long dy = std::llabs(static_cast<long long>(event.GetMouseY()) - pressY);
    return std::max(dx, dy) >= kPolyStartDragPixels;
}

bool KtPolyShiftHeld(const KtEvent* event)
{
    return (event && (event->GetMouseFlags() & kEvtKeyShift)) || KtGetCmdHost().IsShiftDown();
}

bool KtPolyCtrlHeld(const KtEvent* event)
{
    return (event && (event->GetMouseFlags() & kEvtKeyCtrl)) || KtGetCmdHost().IsCtrlDown();
}

bool KtPolyTurnKey(const KtEvent* event, double step, double& turn)
{
    constexpr unsigned kVkAdd = 0x6B;
    constexpr unsigned kVkSubtract = 0x6D;
    constexpr unsigned kVkF5 = 0x74;
    turn = 0;
    if (!event)
        return false;
    const unsigned key = event->GetKey();
    const bool ctrl = KtPolyCtrlHeld(event);
    if (key == kVkAdd || key == kVkSubtract) {
        // With Ctrl the result is still true but turn stays 0, so the caller can tell a key that
        // was taken from one that was not. F5 with Ctrl differs: it falls through and returns
        // false.
        if (!ctrl)
            turn = key == kVkSubtract ? -step : step;
        return true;
    }
    if (key == kVkF5 && !ctrl) {
        turn = KtPolyShiftHeld(event) ? -step : step;
        return true;
    }
    return false;
}

void KtPolyEntityAdded(KtDwg& dwg, KtDwgAddDrawing& add, KtDbEntity* entity)
{
    if (entity) {
        KtDwgGetHost().SetModified(dwg, true);
        if (KtDbEntities* entities = dwg.Entities())
            if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject())
                autoSelect->AddOne(entity);
    }
    if (KtDbDrawing* host = add.EntityHost())
        host->SetLastAdded(entity);
}

void KtRestartShape(KtCmd& command)
{
    command.Restart();
    // Points still entered after Restart mean that it did not begin the shape afresh. A command
    // that is waiting or released is left as it is.
    if (command.NumPointsEntered() != 0 && !command.IsWaiting() && !command.IsReleased())
        command.Start();
}

// ---- KtCmd_Poly ----

KtCmd_Poly::KtCmd_Poly() = default;

void KtCmd_Poly::UsePolyBuffers(int pointsBuffer, int verticesBuffer)
{
    KtGePoly& poly = m_rubber.poly;
    // The polyline only borrows the buffers. Replacing it whole drops the count and flags of the
    // previous shape, so flags have to be set after this call.
    poly = KtGePoly();
    poly.m_points = static_cast<KtGePoint3d*>(CAD_AppGetBufPtr(pointsBuffer));
    poly.m_vertices = static_cast<KtGeVertex*>(CAD_AppGetBufPtr(verticesBuffer));
}

void KtCmd_Poly::Start()
{
    // The closed flag is carried over from the rubber band here; a derived Start therefore calls
    // UsePolyBuffers first, which would otherwise wipe it.
    if (m_rubberbandFlags & kRbClosed)
        m_rubber.poly.m_flags |= KtGePoly::kClosed;
    KtCmd::Start();
}

KtProperty* KtCmd_Poly::GetPolyProps(KtEvent*, KtProperty*) { return nullptr; }

void KtCmd_Poly::ShowVertexCount(unsigned count)
{
    char text[128] = "";
    if (count != 0)
        CAD_MsgFormat(text, sizeof text, nullptr, kIdsVertices, static_cast<unsigned long>(count));
    m_vertexText = text;
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->SetMessageText(kPolyMessageControl, m_vertexText);
    if (KtCmdStack* stack = GetStack())
        stack->EnableDeleteLast(count != 0);
}

KtDbEntity* KtCmd_Poly::AddEntity(KtEvent* event, unsigned)
{
    if (!m_dwg || !m_rubber.poly.m_points)
        return nullptr;
    // The record must outlive the add below, because GetPolyProps may return a pointer to it.
    KtProperty record;
    KtProperty* property = GetPolyProps(event, &record);
    KtDwgAddDrawing add(*m_dwg);
    // Every added polyline is an undo step of its own, whatever the
    // command's flags opened before, unless it is a part of one gesture.
    if (!m_joinUndoStep)
        m_dwg->UndoOpen(m_commandId);
    KtDbEntity* entity = nullptr;
    const KtStatus status = CAD_EntAddPoly(&add, &m_rubber.poly, nullptr, property, &entity);
    // An error status clears the pointer, so a null entity is the one sign of failure for the
    // steps below and for the caller.
    if (CAD_MsgIsErr(kAddErrors, status))
        entity = nullptr;
    if (entity) {
        // A finish without an event still needs a view to take the normal from, hence the
        // command's own.
        entity->setNormal(PolylineNormal(event ? event->GetView() : m_view, m_rubber.poly));
        if (auto* poly = dynamic_cast<KtDbPoly*>(entity))
            poly->setThickness(m_dwg->disExtrude());
    }
    KtPolyEntityAdded(*m_dwg, add, entity);
    return entity;
}

void KtCmd_Poly::LBDown(KtEvent* event) { KtCmd::LBDown(event); }

void KtCmd_Poly::LBDrag(KtEvent* event)
{
    // Before the first point the press waits for the gesture's own
    // distance; once reached, the base enters the point at the press.
    if (event && m_savedCount == 0 && !m_dragState) {
        if (!KtPolyStartDragReached(*event, m_pressX, m_pressY))
            return;
        m_dragState = 1;
    }
    KtCmd::LBDrag(event);
}

// ---- KtCmd_RubberbandPoly ----

void KtCmd_RubberbandPoly::Start()
{
    EnableLBUp(1);
    EnableLBDown(1);
    EnableMove(0);
    const int32_t setting = KtIni::GetIndex(kMaxVertices);
    const unsigned wanted = setting > 0 ? static_cast<unsigned>(setting) : 0u;
    const unsigned room = KtPolyBufferVertices(kPolyBufInputPoints, kPolyBufInputVertices);
    // The setting may lower the limit but never raise it above the buffers: 1000 with room for 399
    // gives 399. A setting of zero or less gives 0, and AppendVertex then refuses even the first
    // point.
    SetMaxSave(wanted < room ? wanted : room);
    InitSave(0);
    InitKeyFlags();
    ShowVertexCount(0);
    UsePolyBuffers(kPolyBufInputPoints, kPolyBufInputVertices);
    KtCmd_Poly::Start();
}

void KtCmd_RubberbandPoly::TakeSegmentStyle(unsigned index)
{
    KtGePoly& poly = m_rubber.poly;
    if (!m_dwg || !poly.m_vertices)
        return;
    // A vertex holds the style of the segment that leaves it, so callers pass the index of the
    // last fixed vertex to style the segment running to the pointer.
    KtGeVertex& vertex = poly.m_vertices[index];
    if (m_polyOptions & kPolyOptBulge) {
        // A bulge set back to 0 while the segment follows the pointer
        // straightens it again.
        const double bulge = m_dwg->SegmentBulge();
        // The vertex data flag is only ever raised in this method, never cleared, since earlier
        // vertices may still depend on it.
        vertex.bulge = KtGe::IsNotZero(bulge, kZeroWidth) ? bulge : 0.0;
        if (vertex.bulge != 0.0)
            poly.m_flags |= KtGePoly::kHasVertexData;
    }
    // A width that is no number (a damaged file) is no width.
    const double startWidth = m_dwg->SegmentStartWidth();
    const double endWidth = m_dwg->SegmentEndWidth();
    const double start = std::isfinite(startWidth) ? startWidth : 0.0;
    // With the widths constrained the end follows the start: 2 and 5 become 2 and 2.
    const double end = m_dwg->ConstrainSegWidth() ? start : (std::isfinite(endWidth) ? endWidth : 0.0);
    vertex.startWidth = start;
    vertex.endWidth = end;
    // The widths are stored in either case; the quiet option only keeps them from raising the
    // flag.
    if (!(m_polyOptions & kPolyOptWidthsQuiet)
        && (KtGe::IsNotZero(start, kZeroWidth) || KtGe::IsNotZero(end, kZeroWidth)))
        poly.m_flags |= KtGePoly::kHasVertexData;
}

bool KtCmd_RubberbandPoly::AppendVertex(const KtGePoint3d& point)
{
    KtGePoly& poly = m_rubber.poly;
    if (!poly.m_points || !poly.m_vertices || poly.m_count >= m_maxPoints)
        return false;
    poly.m_points[poly.m_count] = point;
    ++poly.m_count;
    // The base's saved count must keep step with the polyline's, as LBDrag in the base class reads
    // it to tell whether a first point exists.
    m_savedCount = poly.m_count;
    SaveLastXYZ(point, 0);
    return true;
}

void KtCmd_RubberbandPoly::DropVertex()
{
    KtGePoly& poly = m_rubber.poly;
    if (poly.m_count == 0)
        return;
    const unsigned left = --poly.m_count;
    m_savedCount = left;
    // Rebuilds the base's memory of the last two points from what remains. Dropping one of five
    // vertices leaves four, so the pair comes from indices 2 and 3; with one left only the first
    // slot counts, and with none neither does.
    m_lastCount = left < 2 ? left : 2;
    if (left == 1) {
        m_lastPoints[0] = poly.m_points[0];
    } else if (left >= 2) {
        m_lastPoints[0] = poly.m_points[left - 2];
        m_lastPoints[1] = poly.m_points[left - 1];
    }
}

void KtCmd_RubberbandPoly::LBUp(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    if (!event || !m_dwg || !poly.m_points || !poly.m_vertices || !SnapXYZ(event, kSnapVertex, 0))
        return;
    const KtGePoint3d point = event->WorldPoint();
    const unsigned count = poly.m_count;
    if (count > 0) {
        const KtGePoint3d& last = poly.m_points[count - 1];
        // Written as a negated comparison so that a distance that is no number is refused too,
        // along with a point too close to the last one.
        bool refused = !(point.distanceTo(last) >= GetZeroDistance(event));
        if (!refused && (m_polyOptions & kPolyOptBulge) && KtGe::IsNotZero(m_dwg->SegmentBulge(), kZeroWidth)) {
            AcGeCircArc3d arc;
            // A bulged segment also needs a real arc between the two points; if none can be formed
            // the click is refused before anything changes.
            refused = !KtGe::bulgeToArc3d(last, point, m_dwg->SegmentBulge(), poly.bulgeNormal(), arc);
        }
        if (refused) {
            Beep();
            return;
        }
    }
    // The figure has to be erased while the buffers still hold the points it was drawn with.
    Unrubberband(event->GetView(), 0);
    if (!AppendVertex(point)) {
        Beep();
        return;
    }
    const unsigned n = poly.m_count;
    ShowVertexCount(n);
    // The shared buffer may hold data of an earlier shape, and TakeSegmentStyle leaves the bulge
    // untouched without the bulge option, so the vertex is cleared first.
    poly.m_vertices[n - 1] = KtGeVertex();
    TakeSegmentStyle(n - 1);
    // The vertex that follows the pointer starts on the new one; the
    // buffers hold one vertex more than the maximum for it.
    poly.m_points[n] = point;
    poly.m_vertices[n] = poly.m_vertices[n - 1];
    poly.setBulgeNormal(PolylineNormal(event->GetView(), poly));
    Rubberband(event->GetView(), 0);
    EnableMove(1);
    // The click that fills the last place also finishes the polyline: with a maximum of 399 that
    // is the 399th vertex.
    if (n >= m_maxPoints)
        RBUp(event);
}

void KtCmd_RubberbandPoly::Move(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    if (!event || !poly.m_points || !poly.m_vertices || poly.m_count == 0)
        return;
    // Index n is the slot just past the fixed vertices, the one that follows the pointer.
    const unsigned n = poly.m_count;
    const int snapped = SnapXYZ(event, kSnapHover, 0);
    if (snapped == 2)
        return;
    KtView* view = event->GetView();
    if (snapped) {
        // While the moving vertex still lies on the last one, a closed
        // figure runs back along its first side: that figure is erased and
        // the next drawn whole, never by their last segments alone, which
        // would leave the first side drawn.
        const bool whole = poly.isClosed() && poly.m_points[n].isEqualTo(poly.m_points[n - 1]);
        // Read before the erase, which changes the answer; the redraw below depends on whether a
        // figure was on screen.
        const bool shown = IsRubberbandShown() != 0;
        Unrubberband(view, whole ? 0 : kRbLastSegment);
        poly.m_points[n] = event->WorldPoint();
        TakeSegmentStyle(n - 1);
        // In a closed figure the pointer vertex starts the closing segment, so it needs the same
        // style.
        if (poly.isClosed())
            poly.m_vertices[n] = poly.m_vertices[n - 1];
        Rubberband(view, shown && !whole ? kRbLastSegment : 0);
    } else if (!poly.m_points[n].isEqualTo(poly.m_points[n - 1])) {
        // Without a snapped point the pointer vertex is folded back onto the last fixed one, which
        // takes the trailing segment off the screen.
        Unrubberband(view, 0);
        poly.m_points[n] = poly.m_points[n - 1];
        Rubberband(view, 0);
    }
}

void KtCmd_RubberbandPoly::RBUp(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    // Set on the event that End builds; such a finish adds the polyline but leaves the ending
    // itself to End.
    const bool finish = event && (event->GetFlags() & kEvtPolyFinish);
    if (poly.m_count > 1 || finish) {
        Unrubberband(event ? event->GetView() : m_view, 0);
        // The closed flag already leads back to the start, so a last click on the first point
        // would double it: A, B, C, D, A is stored as four vertices.
        if (poly.isClosed() && poly.m_count > 1 && poly.m_points[poly.m_count - 1].isEqualTo(poly.m_points[0]))
            DropVertex();
        // Only a failed add ends the command here. The mark on the event tells End, when it is the
        // caller, that the ending has already been done.
        if (poly.m_count > 1 && poly.isValid() && !AddEntity(event, 0)) {
            if (event)
                event->AddFlags(kEvtPolyEnded);
            End(kEvtPolyEnded, 0);
            return;
        }
        if (!finish)
            KtRestartShape(*this);
        return;
    }
    if (poly.m_vertices && poly.m_count < m_maxPoints + 1)
        TakeSegmentStyle(poly.m_count);
    if (event)
        event->AddFlags(kEvtPolyEnded);
    // At most one vertex is entered at this point, so End does not call back into RBUp.
    End(0, 0);
}

void KtCmd_RubberbandPoly::End(unsigned flags, long argument)
{
    // The ended flag breaks the circle between End and RBUp: after a failed add RBUp calls End
    // with it, and the same polyline is not tried again.
    if (!(flags & kEvtPolyEnded) && m_rubber.poly.m_count > 1 && !IsReleased()) {
        // Escape or another command keeps the polyline drawn so far.
        KtEvent blank(m_view, kEvtPolyFinish);
        RBUp(&blank);
        if (blank.GetFlags() & kEvtPolyEnded)
            return;
    }
    KtCmd::End(flags, argument);
}

int KtCmd_RubberbandPoly::KeyUp(KtEvent* event)
{
    if (!event || event->GetKey() != kVkDelete)
        return KtCmd_Poly::KeyUp(event);
    KtGePoly& poly = m_rubber.poly;
    if (poly.m_count == 0)
        return KtCmd_Poly::KeyUp(event);
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    // Removing the only vertex is a fresh start: Start empties the polyline and turns moves off.
    if (poly.m_count == 1) {
        Start();
    } else {
        // The slot past the new end still holds the removed vertex, which acts as the pointer
        // vertex until a move overwrites it.
        DropVertex();
        Rubberband(view, 0);
        ForceMove(view);
    }
    ShowVertexCount(poly.m_count);
    return 1;
}
