/*
 * Gathers clicked vertices into the command's own point buffer, previews the curve through them
 * and builds one poly entity from three or more. LBUp tests and saves a vertex, Move rewrites the
 * slot after the last one, and RBUp builds the entity and starts over. They share m_rubber.poly:
 * its points aim at the buffer, its count is the number of vertices entered and its flags tell
 * fitted from spline. The derived Start methods set those flags before the base Start runs. The
 * preview is drawn in XOR, so it is taken off before the points or the count change.
 */
#include "core/draw/KtCmd_Curve.h"

#include <algorithm>
#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtPolyControls.h"
#include "core/edit/CAD_CmdSelect.h"
#include "core/render/KtDC.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kVkDelete = 0x2E;
constexpr unsigned kKeyEscape = 27;
// Snap requests: a vertex with object snap and lock, no spot mark; a hover.
constexpr unsigned long kSnapVertex = 0x30002;
constexpr unsigned long kSnapHover = 0x200000;
// The rubber band drawn whole, not only its tail.
constexpr uint32_t kRbWhole = 0x10000000;
// The rubber band's parameters: the moving point counted in, a fitted and a
// spline curve, closed.
constexpr uint32_t kRbFitted = 0x900;
constexpr uint32_t kRbSpline = 0xA00;
// The drawing flag of the curve figures: drawn in XOR.
constexpr unsigned kCurveXor = 128;
// The rubber band uses the moving point and two slots after the vertices.
constexpr unsigned kRubberSlots = 3;
// IsZeroDistance against the last vertex.
constexpr unsigned kZeroLast = 0x1;
constexpr int kPolyKindCurve = 7;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool OpenCloseSet(const KtDwg* dwg) { return dwg && dwg->OpenClose() != 0; }

template <class C> void Register(const char* name)
{
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

struct Registrations {
    Registrations()
    {
        Register<KtCmd_CurveFitted>("KtCmd_CurveFitted");
        Register<KtCmd_CurveSpline>("KtCmd_CurveSpline");
    }
};
const Registrations kRegistrations;

} // namespace

// ---- KtCmd_Curve ----

unsigned KtCmd_Curve::VertexLimit()
{
    // Compared while still signed, so that a negative setting can't turn into a huge unsigned
    // limit. A curve needs more than two vertices, hence the floor: 50 gives 50, while 2, 0 and -5
    // give 3.
    const int32_t setting = KtIni::GetIndex(kMaxVertices);
    return setting > 2 ? static_cast<unsigned>(setting) : 3u;
}

uint32_t KtCmd_Curve::CurveParameter() const
{
    const uint32_t base = m_rubber.poly.isSpline() ? kRbSpline : kRbFitted;
    return OpenCloseSet(m_dwg) ? base | kRbClosed : base;
}

void KtCmd_Curve::UseCurveBuffer(unsigned limit)
{
    // The flags are put back after the buffer is replaced, so the fitted or spline kind chosen
    // earlier survives. A limit of 100 asks for 103 points.
    const uint32_t flags = m_rubber.poly.m_flags;
    SetPolyBuffer(limit + kRubberSlots);
    m_rubber.poly.m_flags = flags;
    m_rubber.poly.m_vertices = nullptr;
}

void KtCmd_Curve::PlaceMovingPoint(const KtGePoint3d& point)
{
    KtGePoint3d* points = PolyBuffer();
    const unsigned count = m_rubber.poly.m_count;
    // Writes up to three slots, fewer at the end of the buffer: with 101 of 103 points in use,
    // slots 101 and 102 are written and the loop stops.
    for (unsigned i = count; i < count + kRubberSlots && i < PolyCapacity(); ++i)
        points[i] = point;
}

void KtCmd_Curve::ShowPrompt()
{
    SetMsgPrompt(m_rubber.poly.m_count != 0 ? kIdsEnterVertexDELETEDeleteLastVertex : kIdsEnterVertex);
}

int KtCmd_Curve::Init(unsigned wParam, long lParam)
{
    CAD_SetLastCurveMethod(m_commandId);
    InitPolyControls(m_commandId, kPolyKindCurve);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_Curve::Start()
{
    const unsigned limit = VertexLimit();
    UseCurveBuffer(limit);
    SetMaxSave(limit);
    EnableLBUp(1);
    EnableLBDown(1);
    // No vertex exists yet to draw from; LBUp turns moves on after the first one.
    EnableMove(0);
    InitSave(0);
    InitKeyFlags();
    ShowVertexCount(0);
    SetMsgPrompt(kIdsEnterVertex);
    KtCmd_Poly::Start();
    EnableLBDrag(0);
}

KtDbEntity* KtCmd_Curve::AddEntity(KtEvent* event, unsigned flags)
{
    if (!m_dwg)
        return nullptr;
    KtGePoly& poly = m_rubber.poly;
    if (OpenCloseSet(m_dwg))
        poly.m_flags |= KtGePoly::kClosed;
    const double width = m_dwg->SegmentStartWidth();
    poly.setWidth(std::isfinite(width) ? width : 0.0);
    return KtCmd_Poly::AddEntity(event, flags);
}

int KtCmd_Curve::DrawRubberbandUser(KtDC* dc, uint32_t flags, void*)
{
    if (!dc || !m_rubber.poly.m_points)
        return 0;
    KtGePoly poly = m_rubber.poly; // shares the points
    // The moving point is drawn with the vertices, never past the buffer.
    poly.m_count = std::min<uint32_t>(poly.m_count + 1, PolyCapacity());
    if (OpenCloseSet(m_dwg))
        poly.m_flags |= KtGePoly::kClosed;
    else
        poly.m_flags &= ~KtGePoly::kClosed;
    // While the pointer moves only the tail of the curve changes.
    unsigned first = 0;
    // With 9 vertices and the moving point the count is 10, so drawing begins at point 6; below
    // five points it begins at 0.
    if (!(flags & kRbWhole) && poly.m_count >= 5)
        first = poly.m_count - 4;
    if (poly.isSpline())
        dc->DrawSpline(poly, poly.m_flags, first, kCurveXor);
    else
        dc->DrawFitted(poly, poly.m_flags, first, kCurveXor);
    return 1;
}

void KtCmd_Curve::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapVertex, 0))
        return;
    KtView* view = event->GetView();
    KtGePoly& poly = m_rubber.poly;
    const unsigned count = poly.m_count;
    // The second test keeps the write to points[count] below inside the buffer. Both refuse before
    // the preview is touched.
    if (count >= m_maxPoints || count + kRubberSlots > PolyCapacity()) {
        Beep();
        return;
    }
    if (count > 0) {
        if (IsZeroDistance(event, poly.m_points, kZeroLast))
            return; // it beeped
        Unrubberband(view, 0);
    }
    // The click is tried first: the vertices with it must span a plane.
    KtGePoint3d* points = PolyBuffer();
    // Overwrites the slot of the moving point. The real count stays as it is until SavePolyXYZ, so
    // a refused click leaves the entered vertices unchanged.
    points[count] = event->WorldPoint();
    KtGePoly trial = poly;
    trial.m_count = count + 1;
    const AcGeVector3d normal = CAD_GeoBulgeNormal(view, trial);
    // The negated comparison also catches NaN; infinity needs the second test. A refused click
    // puts the preview back, as it was taken off above.
    if (!(normal.length() > 0) || !std::isfinite(normal.length())) {
        Beep();
        Rubberband(view, 0);
        return;
    }
    SavePolyXYZ(event, 1);
    ShowVertexCount(poly.m_count);
    PlaceMovingPoint(event->WorldPoint());
    ShowPrompt();
    Rubberband(view, kRbWhole);
    EnableMove(1);
    // Reads the count after the save: with a limit of 3 the third click builds the curve without a
    // right click.
    if (poly.m_count >= m_maxPoints)
        RBUp(event);
}

void KtCmd_Curve::Move(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView();
    KtGePoly& poly = m_rubber.poly;
    const unsigned count = poly.m_count;
    if (count >= PolyCapacity())
        return;
    KtGePoint3d* points = PolyBuffer();
    const int snapped = SnapXYZ(event, kSnapHover, 0);
    // Result 2 leaves the moving point and the preview as they stand; result 1 takes the event's
    // point; anything else falls through to the last vertex.
    if (snapped == 2)
        return;
    if (snapped == 1) {
        Unrubberband(view, 0);
        ShowPrompt();
        points[count] = event->WorldPoint();
        Rubberband(view, 0);
        return;
    }
    // Once the moving point rests on the last vertex, further moves without a snap skip the
    // redraw.
    if (count > 0 && !points[count].isEqualTo(points[count - 1])) {
        Unrubberband(view, 0);
        points[count] = points[count - 1];
        Rubberband(view, 0);
    }
}

void KtCmd_Curve::RBUp(KtEvent* event)
{
    // End sends this flag with an event of its own: the curve is then built without a Restart,
    // since the command is on its way out. Without the flag, two vertices or fewer end the
    // command.
    const bool finish = event && (event->GetFlags() & kEvtPolyFinish);
    if (m_rubber.poly.m_count > 2 || finish) {
        Unrubberband(event ? event->GetView() : m_view, kRbWhole);
        if (m_rubber.poly.m_count > 2)
            AddEntity(event, 0);
        if (!finish)
            Restart();
        return;
    }
    End(0, 0);
}

int KtCmd_Curve::Character(KtEvent* event)
{
    // With two vertices or fewer RBUp would call End itself, before the base sees the key.
    if (event && event->GetKey() == kKeyEscape && m_rubber.poly.m_count > 2)
        RBUp(event); // the curve is built; the base then ends the command
    return KtCmd_Poly::Character(event);
}

void KtCmd_Curve::End(unsigned wParam, long lParam)
{
    if (IsReleased())
        return;
    Unrubberband(m_view, kRbWhole);
    if (m_rubber.poly.m_count > 2) {
        KtEvent finish(m_view, kEvtPolyFinish);
        RBUp(&finish);
        // The vertices are in the entity now; a count of 0 keeps them from being taken for pending
        // ones.
        m_rubber.poly.m_count = 0;
    }
    KtCmd_Poly::End(wParam, lParam);
}

int KtCmd_Curve::KeyUp(KtEvent* event)
{
    if (!event || event->GetKey() != kVkDelete)
        return KtCmd_Poly::KeyUp(event);
    KtView* view = event->GetView();
    KtGePoly& poly = m_rubber.poly;
    if (poly.m_count > 0) {
        Unrubberband(view, kRbWhole);
        UnsavePolyXYZ(0);
        if (poly.m_count > 0) {
            KtGePoint3d* points = PolyBuffer();
            const KtGePoint3d last = points[poly.m_count - 1];
            int x = 0, y = 0;
            if (KtGetCmdHost().CursorPosition(view, x, y))
                event->SetMousePoint(x, y);
            // The moving point follows the pointer where it snaps, else it
            // waits on the last vertex.
            PlaceMovingPoint(last);
            if (SnapXYZ(event, kSnapHover, 0) == 1)
                points[poly.m_count] = event->WorldPoint();
            Rubberband(view, kRbWhole);
        } else {
            EnableLBDown(1);
            EnableMove(0);
        }
    } else {
        CAD_CmdDeleteSelection(view);
    }
    ShowPrompt();
    ShowVertexCount(poly.m_count);
    return 1;
}

// ---- KtCmd_CurveFitted, KtCmd_CurveSpline ----

void KtCmd_CurveFitted::Start()
{
    EnableLBDrag(0);
    // Reset and flagged ahead of the base Start, whose UseCurveBuffer carries the flags over.
    m_rubber.poly = KtGePoly();
    m_rubber.poly.m_flags = KtGePoly::kFittedCurve;
    SetRubberband(kRbUser, OpenCloseSet(m_dwg) ? kRbFitted | kRbClosed : kRbFitted);
    KtCmd_Curve::Start();
}

void KtCmd_CurveFitted::Switch(KtEvent*)
{
    const unsigned limit = VertexLimit();
    // The vertices entered with the method left become this curve's.
    if (PolyCapacity() < limit + 3) {
        // A copy by value, taken before UseCurveBuffer replaces the buffer; limit bounds what is
        // copied back.
        const std::vector<KtGePoint3d> kept = PolyPoints();
        UseCurveBuffer(limit);
        std::copy_n(kept.begin(), std::min<size_t>(kept.size(), limit), PolyBuffer());
    }
    m_rubber.poly.m_points = PolyBuffer();
    // The smaller number wins: 120 saved vertices under a limit of 100 leave 100.
    m_rubber.poly.m_count = std::min(m_savedCount, limit);
    m_rubber.poly.m_vertices = nullptr;
    m_rubber.poly.m_flags = (m_rubber.poly.m_flags & ~KtGePoly::kSpline) | KtGePoly::kFittedCurve;
    EnableLBDown(1);
    EnableLBUp(1);
    EnableMove(m_rubber.poly.m_count > 0 ? 1 : 0);
    SetMaxSave(limit);
    ShowPrompt();
    InitKeyFlags();
    SetRubberband(kRbUser, CurveParameter());
}

void KtCmd_CurveSpline::Start()
{
    m_rubber.poly = KtGePoly();
    m_rubber.poly.m_flags = KtGePoly::kSpline;
    SetRubberband(kRbUser, OpenCloseSet(m_dwg) ? kRbSpline | kRbClosed : kRbSpline);
    KtCmd_Curve::Start();
}

void KtCmd_CurveSpline::Switch(KtEvent*)
{
    const unsigned limit = VertexLimit();
    // One kind bit goes as the other comes, ahead of CurveParameter, which reads the kind from the
    // poly.
    m_rubber.poly.m_flags = (m_rubber.poly.m_flags & ~KtGePoly::kFittedCurve) | KtGePoly::kSpline;
    EnableLBDown(1);
    EnableLBUp(1);
    EnableMove(m_rubber.poly.m_count > 0 ? 1 : 0);
    SetMaxSave(limit);
    ShowPrompt();
    InitKeyFlags();
    SetRubberband(kRbUser, CurveParameter());
}
