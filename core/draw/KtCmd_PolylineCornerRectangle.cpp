/*
 * Adds an open three-point polyline that completes a parallelogram on two picked straight
 * segments. The first LBUp stores and highlights a segment, Move previews the shape against the
 * segment under the pointer, and the second LBUp adds it and restarts. Both go through
 * PickSegment, then BuildCorner, which leaves the geometry to CornerPoints and fills
 * m_rubber.poly. Between events the first pick is known by UID and segment index, so RefreshFirst
 * must succeed before m_firstSegment is used again.
 */
#include "core/commands/CAD_LastMethod.h"
#include "core/draw/KtCmd_PolylineCornerRectangle.h"

#include <cmath>

#include "core/app/KtAppResources.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtPickRecord.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned long kSnapPick = 0x90002;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned kPickSearch = 0x10;
constexpr double kZero = 1e-6;
constexpr unsigned kUnsaveQuiet = 0x2;
constexpr int kPickCursor = 4;
constexpr int kCtlCornerLength1 = 3519;
constexpr int kCtlCornerLength2 = 3520;
// The most negative int32, passed for a line in place of a segment index; indexes of polyline
// segments start at 0, so the two cannot clash.
constexpr int32_t kHighlightLine = static_cast<int32_t>(0x80000000u);

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool IsPoly(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

// The unit direction from the corner c along seg towards its point nearest
// pick (or, when that is c itself, towards an end that is not c).
bool DirectionFrom(const KtGePoint3d& c, const AcGeLineSeg3d& seg, const KtGePoint3d& pick, double* ux, double* uy)
{
    const KtGePoint3d s = seg.startPoint();
    const KtGePoint3d e = seg.endPoint();
    const double dx = e.x - s.x;
    const double dy = e.y - s.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > kZero * kZero) || !std::isfinite(len2))
        return false;
    double t = ((pick.x - s.x) * dx + (pick.y - s.y) * dy) / len2;
    // Clamping keeps the point within the segment when the pick lies beyond an end. A t that is
    // not a number becomes 0, since fmax and fmin pass over it.
    t = std::fmin(std::fmax(t, 0.0), 1.0);
    KtGePoint3d near(s.x + t * dx, s.y + t * dy, 0);
    // The nearest point may be the corner itself and give no direction; the start is used then, or
    // the end if the start is the corner too.
    if (std::hypot(near.x - c.x, near.y - c.y) < kZero)
        near = std::hypot(s.x - c.x, s.y - c.y) < kZero ? e : s;
    const double vx = near.x - c.x;
    const double vy = near.y - c.y;
    const double length = std::hypot(vx, vy);
    if (!(length >= kZero) || !std::isfinite(length))
        return false;
    *ux = vx / length;
    *uy = vy / length;
    return true;
}

} // namespace

const KtCmdClassRegistrar kCornerRectangle(
    "KtCmd_PolylineCornerRectangle", [] { return static_cast<KtCmd*>(new KtCmd_PolylineCornerRectangle); });

// For first (2,0)-(10,0) picked at (5,0) and second (0,3)-(0,9) picked at (0,5), cross is 48 and t
// is -12 / 48 = -0.25, so the lines cross at (0,0) although the segments do not touch. The
// directions are (1,0) and (0,1), and lengths 4 and 2 give (4,0), (4,2), (0,2). A negative length
// would turn its direction round, so BuildCorner passes sizes. All three points get z 0.
bool KtCmd_PolylineCornerRectangle::CornerPoints(const AcGeLineSeg3d& first, const KtGePoint3d& firstPick,
    const AcGeLineSeg3d& second, const KtGePoint3d& secondPick, double length1, double length2, KtGePoint3d* out)
{
    if (!out || !std::isfinite(length1) || !std::isfinite(length2))
        return false;
    // The crossing of the two infinite lines, in the plan.
    const KtGePoint3d p = first.startPoint();
    const KtGePoint3d q = second.startPoint();
    const double rx = first.endPoint().x - p.x, ry = first.endPoint().y - p.y;
    const double sx = second.endPoint().x - q.x, sy = second.endPoint().y - q.y;
    const double cross = rx * sy - ry * sx;
    const double scale = std::hypot(rx, ry) * std::hypot(sx, sy);
    // cross / scale is the sine of the angle between the lines, so the test for parallel lines
    // does not depend on how long the segments are. A segment of no length has scale 0 and is
    // refused as well.
    if (!(scale > 0) || !std::isfinite(cross) || std::fabs(cross) <= kZero * scale)
        return false;
    const double t = ((q.x - p.x) * sy - (q.y - p.y) * sx) / cross;
    const KtGePoint3d c(p.x + t * rx, p.y + t * ry, 0);
    double u1x = 0, u1y = 0, u2x = 0, u2y = 0;
    if (!Finite(c) || !DirectionFrom(c, first, firstPick, &u1x, &u1y)
        || !DirectionFrom(c, second, secondPick, &u2x, &u2y))
        return false;
    const KtGePoint3d a(c.x + u1x * length1, c.y + u1y * length1, 0);
    out[0] = a;
    out[1] = KtGePoint3d(a.x + u2x * length2, a.y + u2y * length2, 0);
    out[2] = KtGePoint3d(c.x + u2x * length2, c.y + u2y * length2, 0);
    return Finite(out[0]) && Finite(out[1]) && Finite(out[2]);
}

int KtCmd_PolylineCornerRectangle::Init(unsigned wParam, long lParam)
{
    CAD_SetLastPolylineMethod(m_commandId);
    // Without a bar, or when the set cannot be begun, the controls are left out and the command
    // still starts.
    if (KtControlBarFace* bar = KtEditBarFace()) {
        if (bar->BeginControlSet(m_commandId)) {
            for (int id : {kCtlPolylineMethodMenu, kCtlPolyDivider, kCtlPolyWidth, kCtlCornerLength1,
                     kCtlCornerLength2})
                bar->AddControl(id, 0, false);
            bar->AddMessage(kCtlPolyMessage, kCtlPolyMessageStyle, false);
            bar->EndControlSet();
        }
    }
    return KtCmd_Poly::Init(wParam, lParam);
}

void KtCmd_PolylineCornerRectangle::Start()
{
    // Must come before the UID and index are reset, because the highlighted entity is found
    // through them.
    ClearHighlight();
    m_firstUid = m_secondUid = 0;
    m_firstIndex = m_secondIndex = -1;
    EnableLBUp(1);
    EnableMove(0);
    SetMaxSave(2);
    InitSave(0);
    SetMsgPrompt(kIdsSelectTheFirstLineOrPolygonSegment);
    SetCursor(kPickCursor, 0);
    SetRubberband(kRbPoly, kRbClosed);
    UsePolyBuffers(kPolyBufShapePoints, kPolyBufShapeVertices);
    m_rubber.poly.m_count = 0;
    KtCmd::Start();
}

void KtCmd_PolylineCornerRectangle::End(unsigned flags, long argument)
{
    ClearHighlight();
    KtCmd_Poly::End(flags, argument);
}

void KtCmd_PolylineCornerRectangle::ClearHighlight()
{
    if (!m_highlighted)
        return;
    // Dropped before the lookup, so a deleted entity is not searched for again on the next call.
    m_highlighted = false;
    KtDbDrawing* host = m_dwg ? m_dwg->EntityHost() : nullptr;
    KtDbEntity* entity = host && m_firstUid ? host->FindEntityByUID(m_firstUid) : nullptr;
    if (entity && m_dwg->Entities())
        m_dwg->Entities()->Highlight(entity, 0, m_firstIndex < 0 ? kHighlightLine : m_firstIndex);
}

// On 0 the entity and index are not written, but segment may already hold the ends of a curved
// segment; callers use it only after 1.
int KtCmd_PolylineCornerRectangle::PickSegment(KtEvent* event, KtDbEntity** entityOut, int* index,
    AcGeLineSeg3d* segment)
{
    KtView* view = event ? event->GetView() : nullptr;
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    if (!dwg)
        return 0;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    KtDbEntity* entity = nullptr;
    int type = CAD_FindEntity(view, &device, &entity, m_commandId, 0, kPickSearch, nullptr, 1);
    if (type == kFindNoEntity || !entity)
        return 0;
    // For a group the pick record names the member that was hit, and that member is examined
    // instead.
    if (type == KtDbGroup::kType) {
        const KtPickRecord& record = dwg->PickRecord();
        if (!record.entity)
            return 0;
        entity = record.entity;
        type = record.type;
    }
    if (type == KtDbLine::kType) {
        auto* line = dynamic_cast<KtDbLine*>(entity);
        if (!line)
            return 0;
        segment->set(line->startPoint(), line->endPoint());
        *index = -1;
    } else if (IsPoly(type)) {
        double bulge = 0;
        int found = -1;
        const KtGePoint3d point = event->WorldPoint();
        // A curved segment has no single direction to build along, so a bulge beyond kZero refuses
        // the pick.
        if (!CAD_EntPickPolySegLine(dwg, &point, entity, &found, segment, &bulge, kPolySegNone)
            || std::fabs(bulge) > kZero)
            return 0;
        *index = found;
    } else {
        return 0;
    }
    *entityOut = entity;
    return 1;
}

// Reads the segment's present ends, so a first pick that was moved is followed. The kind must
// still match the index: a line needs -1, a polyline 0 or more. A missing entity fails both casts,
// as dynamic_cast of null is null.
bool KtCmd_PolylineCornerRectangle::RefreshFirst()
{
    KtDbDrawing* host = m_dwg ? m_dwg->EntityHost() : nullptr;
    KtDbEntity* entity = host && m_firstUid ? host->FindEntityByUID(m_firstUid) : nullptr;
    bool ok = false;
    if (auto* line = dynamic_cast<KtDbLine*>(entity); line && m_firstIndex < 0) {
        m_firstSegment.set(line->startPoint(), line->endPoint());
        ok = true;
    } else if (auto* poly = dynamic_cast<KtDbPoly*>(entity); poly && m_firstIndex >= 0) {
        const uint32_t count = poly->VertexCount();
        const uint32_t i = static_cast<uint32_t>(m_firstIndex);
        if (count >= 2 && i < count) {
            // The last vertex joins back to the first: with 4 vertices index 3 gives 3-0, which
            // exists only if the polyline is closed.
            const uint32_t j = i + 1 < count ? i + 1 : 0;
            if (j != 0 || (poly->PolyFlags() & KtGePoly::kClosed)) {
                m_firstSegment.set(poly->Points()[i], poly->Points()[j]);
                ok = true;
            }
        }
    }
    if (!ok) {
        // With the flag down, a later ClearHighlight returns at once instead of looking for the
        // lost entity.
        m_highlighted = false;
        m_firstUid = 0;
        m_firstIndex = -1;
    }
    return ok;
}

int KtCmd_PolylineCornerRectangle::BuildCorner(KtEvent*, bool silent)
{
    KtGePoly& poly = m_rubber.poly;
    // A failure below must leave no outline of an earlier hover behind.
    poly.m_count = 0;
    if (!m_dwg || !poly.m_points || !poly.m_vertices
        || KtPolyBufferVertices(kPolyBufShapePoints, kPolyBufShapeVertices) < 3)
        return 0;
    KtGePoint3d corners[3];
    // The lengths are sizes: a negative one from a drawing counts as its
    // size, one that is zero or not a number makes no corner.
    const double length1 = std::fabs(m_dwg->CornerLength1());
    const double length2 = std::fabs(m_dwg->CornerLength2());
    // Written as !(x >= kZero) so that NaN is refused too; an infinite length passes here and is
    // stopped in CornerPoints.
    if (!(length1 >= kZero) || !(length2 >= kZero)
        || !CornerPoints(m_firstSegment, m_firstPick, m_secondSegment, m_secondPick, length1, length2, corners)) {
        if (!silent)
            Beep();
        return 0;
    }
    const double width = m_dwg->SegmentStartWidth();
    for (int i = 0; i < 3; ++i) {
        poly.m_points[i] = corners[i];
        poly.m_vertices[i] = KtGeVertex(std::isfinite(width) ? width : 0.0);
    }
    poly.m_count = 3;
    // Assigned, not added, so kClosed is off and the polyline stays open at the picked segments.
    poly.m_flags = KtGePoly::kHasVertexData;
    return 1;
}

void KtCmd_PolylineCornerRectangle::Move(KtEvent* event)
{
    if (!event || m_savedCount != 1 || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    // Erased before BuildCorner rewrites the points that the drawn band came from.
    Unrubberband(event->GetView(), 0);
    if (!RefreshFirst()) {
        // The first pick went (a Delete or an Undo): the command starts over.
        KtRestartShape(*this);
        return;
    }
    m_secondPick = event->WorldPoint();
    KtDbEntity* entity = nullptr;
    int index = -1;
    // Silent, since a hover over parallel lines is no mistake; nothing is drawn then.
    if (PickSegment(event, &entity, &index, &m_secondSegment) && BuildCorner(event, true))
        Rubberband(event->GetView(), 0);
}

void KtCmd_PolylineCornerRectangle::LBUp(KtEvent* event)
{
    // The pick's snap saves the point.
    if (!event || !SnapXYZ(event, kSnapPick, 0) || m_savedCount == 0)
        return;
    KtDbEntity* entity = nullptr;
    int index = -1;
    if (m_savedCount == 1) {
        // The entity pointer is used only within this event. What lasts is its UID, which
        // RefreshFirst looks up later.
        if (!PickSegment(event, &entity, &index, &m_firstSegment)) {
            UnsaveXYZ(0); // with the warning beep
            return;
        }
        m_firstUid = entity->GetUID();
        m_firstIndex = index;
        m_firstPick = event->WorldPoint();
        if (m_dwg && m_dwg->Entities()) {
            m_dwg->Entities()->Highlight(entity, 1, index < 0 ? kHighlightLine : index);
            m_highlighted = true;
        }
        SetMsgPrompt(kIdsSelectTheSecondLineOrPolygonSegment);
        EnableMove(1);
        return;
    }
    if (!RefreshFirst()) {
        Unrubberband(event->GetView(), 0);
        KtRestartShape(*this);
        return;
    }
    if (!PickSegment(event, &entity, &index, &m_secondSegment)) {
        // The first pick and its highlight stay, so another second segment can be tried.
        UnsaveXYZ(0); // with the warning beep
        return;
    }
    Unrubberband(event->GetView(), 0);
    m_secondUid = entity->GetUID();
    m_secondIndex = index;
    // Must be set before BuildCorner, which takes the second direction from it.
    m_secondPick = event->WorldPoint();
    if (!BuildCorner(event, false)) {
        UnsaveXYZ(kUnsaveQuiet); // it beeped
        return;
    }
    ClearHighlight();
    AddEntity(event, 0);
    KtRestartShape(*this);
}
