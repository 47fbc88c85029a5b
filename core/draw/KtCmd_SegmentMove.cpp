/*
 * Moves one polyline segment parallel to itself. A click in the picking tool makes the hit segment
 * the poly's current one, leaves the poly in the file-level target and stacks the move command,
 * whose Init reads both. Under grip editing, Init takes the poly from the edit bar instead. While
 * the pointer moves, the poly stays as it is and just an offset from a copy of the segment is
 * drawn. The release computes the offset afresh, and ApplyMove rebuilds the vertex list and gives
 * it back to the poly. Between events the poly is held by its id and looked up again.
 */
#include "core/draw/KtCmd_SegmentMove.h"

#include <cmath>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtEvent.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/geomops/CAD_GeoEntities.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr int kCmdEditVertices = 157;
constexpr int kControlSet = 105;
constexpr int kCtlMessage = 2374;
constexpr unsigned kMessageStyle = 16;
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned kXorPen = 128;
constexpr double kOnLine = 1e-6;

// Written by SetTarget and read by the next Init, so the target must be set before the command is
// created.
std::uint32_t g_targetUid = 0;
KtDbPoly* g_target = nullptr;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

KtGePoint3d Mid(const AcGeLineSeg3d& s)
{
    const AcGePoint3d a = s.startPoint(), b = s.endPoint();
    return KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

// The segment starting at index is an arc or hidden.
bool Anchors(const std::vector<KtGeVertex>& v, int index)
{
    // A negative index stands for no neighbour and does not anchor.
    return index >= 0 && (v[static_cast<std::size_t>(index)].hasBulge() ||
                             v[static_cast<std::size_t>(index)].isHidden());
}

constexpr unsigned long kSnapPick = 0x120000;
constexpr unsigned kFindClick = 24;
constexpr int kCmdSegmentMove = 600;

// The tool finds the move command by this very string; a change here must be made in the lookup as
// well.
const KtCmdClassRegistrar kRegistration("KtCmd_SegmentMove", [] { return static_cast<KtCmd*>(new KtCmd_SegmentMove); });
const KtCmdClassRegistrar kToolRegistration(
    "KtCmd_PolylineSegmentMove", [] { return static_cast<KtCmd*>(new KtCmd_PolylineSegmentMove); });

} // namespace

void KtCmd_SegmentMove::SetTarget(KtDbPoly* poly)
{
    g_target = poly;
    g_targetUid = poly ? poly->GetUID() : 0;
}

KtDbPoly* KtCmd_SegmentMove::Poly() const
{
    // Looked up again by its id, so that an undo or a delete in between
    // leaves no dangling pointer.
    KtDbDrawing* host = m_dwg ? m_dwg->EntityHost() : nullptr;
    return host && m_uid ? dynamic_cast<KtDbPoly*>(host->FindEntityByUID(m_uid)) : nullptr;
}

// Projects the point onto the segment's line. For (0,0)-(10,0) and the point (3,4), t is 30/100 =
// 0.3, the foot (3,0) and the offset (0,4). t is not clamped, so (15,4) gives the same offset from
// the foot (15,0). A segment of no length has its start as the foot.
AcGeVector3d KtCmd_SegmentMove::SegmentOffset(const AcGeLineSeg3d& segment, const KtGePoint3d& point)
{
    const AcGePoint3d a = segment.startPoint(), b = segment.endPoint();
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double fx = a.x, fy = a.y;
    if (length2 > 0) {
        const double t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / length2;
        fx = a.x + t * dx;
        fy = a.y + t * dy;
    }
    return AcGeVector3d(point.x - fx, point.y - fy, point.z);
}

// Works on copies of the points and vertices and hands them to the poly in one go. A free end of
// the segment is shifted in place, which drags the neighbour along; an end next to an arc or
// hidden segment stays, and a shifted copy of it is inserted, so that neighbour keeps its shape.
bool KtCmd_SegmentMove::ApplyMove(KtEvent* event, KtDbPoly* poly, int s, const KtGePoint3d& from, const KtGePoint3d& to)
{
    if (!poly || !poly->Points() || !Finite(from) || !Finite(to))
        return false;
    const AcGeVector3d v(to.x - from.x, to.y - from.y, to.z - from.z);
    // A release exactly one drag radius off (as a click on the grip itself
    // reports) is no move.
    if (KtView* view = event ? event->GetView() : nullptr) {
        double xs = 0, ys = 0;
        view->GetScaleWD(xs, ys);
        const double radius = KtIni::GetNumber(kDragRadius);
        // With a radius of 4 and scales of 2 and -2, the offset (2,2) is the one refused.
        if (xs != 0 && ys != 0 && KtGe::IsEqualTo(v.x, radius / xs) && KtGe::IsEqualTo(v.y, radius / -ys))
            return false;
    }
    const int n = static_cast<int>(poly->VertexCount());
    const int e = poly->NextVertex(s);
    if (s < 0 || s >= n || e < 0)
        return false;
    std::vector<KtGePoint3d> points(poly->Points(), poly->Points() + n);
    std::vector<KtGeVertex> vertices;
    if (poly->Vertices())
        vertices.assign(poly->Vertices(), poly->Vertices() + n);
    else
        vertices.assign(static_cast<std::size_t>(n), KtGeVertex(poly->Width()));
    // p is the vertex before s, so the segment leaving p is the neighbour at the start; the one
    // leaving e is the neighbour at the end. On an open poly either may be missing, which p and a
    // show by being negative.
    KtGePoly walk;
    poly->GetPOLY(walk);
    const int p = walk.findLastVertex(s);
    const int a = poly->NextVertex(e);
    const bool startAnchored = p >= 0 && p != s && Anchors(vertices, p);
    const bool endAnchored = a >= 0 && e != s && Anchors(vertices, e);
    // Inserted vertices take the moved segment's start width at both ends, so that the connectors
    // match it.
    KtGeVertex fresh;
    fresh.startWidth = fresh.endWidth = vertices[static_cast<std::size_t>(s)].startWidth;
    const auto at = [](int i) { return static_cast<std::ptrdiff_t>(i); };
    // Both shifted points are taken before any insertion, while s and e still index the original
    // list.
    const KtGePoint3d movedEnd = points[static_cast<std::size_t>(e)] + v;
    const KtGePoint3d movedStart = points[static_cast<std::size_t>(s)] + v;
    // The end goes first: both insertions use s + 1, so the start inserted later lands ahead of
    // it. With both ends anchored, P0 P1 P2 P3 and s = 1 become P0 P1 P1' P2' P2 P3. For a closing
    // segment, where e is 0, s + 1 is the end of the list, which is still the right place between
    // s and e.
    if (endAnchored) {
        points.insert(points.begin() + at(s + 1), movedEnd);
        vertices.insert(vertices.begin() + at(s + 1), fresh);
    } else {
        points[static_cast<std::size_t>(e)] = movedEnd;
    }
    if (startAnchored) {
        points.insert(points.begin() + at(s + 1), movedStart);
        vertices.insert(vertices.begin() + at(s + 1), fresh);
    } else {
        points[static_cast<std::size_t>(s)] = movedStart;
    }
    KtGePoly record;
    poly->GetPOLY(record);
    record.m_count = static_cast<std::uint32_t>(points.size());
    // The record points into the two local vectors, so they must not grow or go away before
    // SetPOLY has run.
    record.m_points = points.data();
    record.m_vertices = vertices.data();
    // The flag is set even if the poly had no vertex data, because the list was then filled in
    // from its width.
    record.m_flags |= KtGePoly::kHasVertexData;
    KtDwg* dwg = nullptr;
    if (auto* host = dynamic_cast<KtDwgEntityHost*>(poly->GetDwg()))
        dwg = &host->Drawing();
    KtDbEntities* entities = dwg ? dwg->Entities() : nullptr;
    // The old shape is erased while the poly still has it; once SetPOLY succeeds its geometry is
    // gone. A refusal draws the unchanged poly again.
    if (entities)
        entities->Erase(poly);
    if (poly->SetPOLY(record) != KT_STATUS_OK) {
        if (entities)
            entities->Render(poly);
        return false;
    }
    // The poly is drawn again just when the cleaning returns nonzero; the move counts as done
    // either way.
    if (CAD_CleanPoly(dwg, poly, 1, 0) && entities)
        entities->Render(poly);
    return true;
}

// Finds the poly and copies its current segment. Returns 0 when there is no poly, no current
// segment, no vertex after it, or an edit bar that refuses the control set; having no bar at all
// is accepted.
int KtCmd_SegmentMove::Init(unsigned wParam, long lParam)
{
    KtDbPoly* poly = nullptr;
    m_fromGrips = GetParentCommandID() == kCmdEditVertices;
    if (m_fromGrips) {
        KtControlBarFace* bar = KtEditBarFace();
        poly = bar ? dynamic_cast<KtDbPoly*>(bar->GetEntity()) : nullptr;
    } else {
        KtDbDrawing* host = m_dwg ? m_dwg->EntityHost() : nullptr;
        poly = host && g_targetUid ? dynamic_cast<KtDbPoly*>(host->FindEntityByUID(g_targetUid)) : g_target;
    }
    if (!poly)
        return 0;
    const int s = poly->currentSeg();
    const int e = poly->NextVertex(s);
    if (s < 0 || e < 0)
        return 0;
    m_uid = poly->GetUID();
    m_segmentIndex = s;
    // Kept for End, which makes it the current segment again under grip editing.
    m_rememberedSegment = s;
    m_segment = AcGeLineSeg3d(poly->Points()[s], poly->Points()[e]);
    if (KtControlBarFace* bar = KtEditBarFace()) {
        if (!bar->BeginControlSet(kControlSet))
            return 0;
        bar->AddMessage(kCtlMessage, kMessageStyle, false);
        bar->EndControlSet();
    }
    SetCommandFlags(GetCommandFlags() | 0x8000);
    return KtCmd::Init(wParam, lParam);
}

// Looks for up to two reference points of parallel segments, starting from the segment's middle.
void KtCmd_SegmentMove::Start()
{
    EnableLBUp(1);
    EnableMove(1);
    SetMaxSave(2);
    m_last = Mid(m_segment);
    m_offset = AcGeVector3d(0, 0, 0);
    m_references = 0;
    if (KtDbPoly* poly = Poly())
        m_references = CAD_GeoFindParallelSegs(m_dwg, m_last, poly, m_segmentIndex, m_reference);
    // The count bounds the loop over m_reference, which has two places; a negative result becomes
    // none.
    m_references = m_references < 0 ? 0 : (m_references > 2 ? 2 : m_references);
    SetRubberband(kRbUser, 0);
    SetMsgPrompt(kIdsEnterToPoint);
    KtCmd::Start();
}

void KtCmd_SegmentMove::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    const KtGePoint3d point = event->WorldPoint();
    if (!Finite(point))
        return;
    m_last = point;
    const AcGeVector3d offset = SegmentOffset(m_segment, point);
    // A pointer on the segment's own line gives no direction to move in, so the last band and
    // distance stay.
    if (std::hypot(offset.x, offset.y) < kOnLine)
        return;
    // The band is drawn in XOR and vanishes when drawn a second time in the same place, so it has
    // to be removed before m_offset changes and drawn after.
    Unrubberband(event->GetView(), 0);
    m_offset = offset;
    char length[64] = "";
    CAD_FmtNumber(kTypeLength, 0, std::hypot(offset.x, offset.y), length, sizeof length);
    char text[160] = "";
    CAD_MsgFormat(text, sizeof text, nullptr, kIdsDistanceMoved, length);
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->SetMessageText(kCtlMessage, text);
    Rubberband(event->GetView(), 0);
}

// Draws the shifted segment, a line from each old end to its new one, and a line from each
// reference point to the middle of the shifted segment.
int KtCmd_SegmentMove::DrawRubberbandUser(KtDC* dc, std::uint32_t, void*)
{
    if (!dc)
        return 0;
    const KtGePoint3d a(m_segment.startPoint()), b(m_segment.endPoint());
    const KtGePoint3d a2(a.x + m_offset.x, a.y + m_offset.y, a.z), b2(b.x + m_offset.x, b.y + m_offset.y, b.z);
    dc->DrawLine(a2, b2, kXorPen);
    dc->DrawLine(a, a2, kXorPen);
    dc->DrawLine(b, b2, kXorPen);
    const KtGePoint3d mid((a2.x + b2.x) / 2, (a2.y + b2.y) / 2, (a2.z + b2.z) / 2);
    for (int i = 0; i < m_references; ++i)
        dc->DrawLine(m_reference[i], mid, kXorPen);
    return 1;
}

// A click that does not snap leaves the command running; any other ends it, with a beep if nothing
// moved.
void KtCmd_SegmentMove::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    Unrubberband(event->GetView(), 0);
    const KtGePoint3d point = event->WorldPoint();
    // Taken from the click's own snapped point, since the last hover may have been elsewhere.
    const AcGeVector3d offset = SegmentOffset(m_segment, point);
    const KtGePoint3d from = Mid(m_segment);
    // The point's height is dropped, so the move stays in plan. Clicking (3,4) for (0,0)-(10,0)
    // moves the middle from (5,0) to (5,4).
    const KtGePoint3d to(from.x + offset.x, from.y + offset.y, from.z);
    KtDbPoly* poly = Poly();
    bool moved = false;
    if (poly && Finite(point)) {
        // Opened ahead of ApplyMove, so that the change falls inside the step.
        if (m_dwg)
            m_dwg->UndoOpen(m_commandId);
        moved = ApplyMove(event, poly, m_segmentIndex, from, to);
    }
    if (moved && m_dwg && m_dwg->EntityHost())
        m_dwg->EntityHost()->SetDrawingModifiedFlag(true);
    else
        Beep();
    End(0, 0);
}

void KtCmd_SegmentMove::End(unsigned wParam, long lParam)
{
    // A command already released must not run its ending again.
    if (IsReleased())
        return;
    if (m_fromGrips)
        if (KtDbPoly* poly = Poly())
            poly->setCurrentSeg(m_rememberedSegment);
    KtCmd::End(wParam, lParam);
}

// ---- The segment-move tool ----

void KtCmd_PolylineSegmentMove::Start()
{
    EnableLBUp(1);
    SetMsgPrompt(kIdsSelectPolySegmentToMove);
    KtCmd::Start();
}

// Returns the poly hit by the click, with the segment's index in segment. The index may already be
// written when null is returned, so callers go by the pointer.
KtDbPoly* KtCmd_PolylineSegmentMove::PickSegment(KtEvent* event, int& segment)
{
    KtView* view = event ? event->GetView() : nullptr;
    if (!view || !m_dwg || !SnapXYZ(event, kSnapPick, 0))
        return nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    KtDbEntity* entity = nullptr;
    if (CAD_FindEntity(view, &device, &entity, m_commandId, 0, kFindClick, nullptr, 1) == kFindNoEntity)
        return nullptr;
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    const KtGePoint3d point = event->WorldPoint();
    if (!poly || !Finite(point) ||
        !CAD_EntPickPolySeg(m_dwg, &point, poly, &segment, nullptr, nullptr, nullptr, kPolySegNone))
        return nullptr;
    // Init demands the same following vertex, so a pick without one is refused here.
    return poly->NextVertex(segment) >= 0 ? poly : nullptr;
}

void KtCmd_PolylineSegmentMove::LBUp(KtEvent* event)
{
    int segment = -1;
    KtDbPoly* poly = PickSegment(event, segment);
    if (!poly) {
        Beep();
        return;
    }
    // The segment and the target are set before Create, because the new command's Init reads them.
    poly->setCurrentSeg(segment);
    KtCmd_SegmentMove::SetTarget(poly);
    KtCmdCreator create = KtFindCommandClass("KtCmd_SegmentMove");
    KtCmdStack* stack = GetStack();
    if (!create || !stack || !stack->Create(kCmdSegmentMove, m_commandId, create(), 0, 0, 0))
        Beep();
}
