/*
 * Draws rectangles from clicked points, either from two corners or from one side and a third point
 * that sets the width or the slant. Start sets how many points are collected and picks the shape
 * buffers, so it must run before an outline is written. Move rebuilds the rubber band in
 * m_rubber.poly from the saved points and the pointer. The last LBUp builds the outline once more
 * from saved points alone, hands it to AddEntity and restarts the shape. Key states found along
 * the way stay in m_keyFlags until the click reads them.
 */
#include "core/draw/KtCmd_PolygonRectangle.h"
#include "core/draw/KtCmd_Poly.h"

#include <cmath>

#include "core/commands/CAD_LastMethod.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtPolyControls.h"
#include "core/draw/MakeAlignedHull.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtAppResources.h"
#include "core/entities/KtProperty.h"
#include "core/entities/KtSnap.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Widths closer to zero than this count as none, and the polyline is then flagged as having no
// vertex data.
constexpr double kZeroWidth = 1e-6;
constexpr double kSideTolerance = 1e-6;
// Snap requests: a corner click, and a hover that erases the rubber band.
constexpr unsigned long kSnapCorner = 0x20002;
constexpr unsigned long kSnapHoverErase = 0x8200000;
constexpr unsigned long kSnapHover = 0x200000;
constexpr uint32_t kRectangleFlags = KtGePoly::kClosed | kPolyFlagShape;
// The key-flag slots: SHIFT squared the point, CTRL gives the slant.
constexpr int kKeyShift = 0;
constexpr int kKeyCtrl = 1;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }


} // namespace

const KtCmdClassRegistrar kRectangle("KtCmd_PolygonRectangle", [] { return static_cast<KtCmd*>(new KtCmd_PolygonRectangle); });
const KtCmdClassRegistrar kRotated(
    "KtCmd_PolygonRotatedRectangle", [] { return static_cast<KtCmd*>(new KtCmd_PolygonRotatedRectangle); });

// ---- KtCmd_PolygonRectangular ----

int KtCmd_PolygonRectangular::Init(unsigned wParam, long lParam)
{
    KtRememberDrawMethod(m_commandId);
    InitPolyControls(m_commandId, 6);
    m_polyOptions = kPolyOptStartWidth;
    return KtCmd_Poly::Init(wParam, lParam);
}

KtProperty* KtCmd_PolygonRectangular::GetPolyProps(KtEvent*, KtProperty* record)
{
    KtGePoly& poly = m_rubber.poly;
    // Plain assignment also drops a kHasVertexData left from an earlier width; it returns below
    // only for a width that is not zero.
    poly.m_flags = kRectangleFlags;
    const double width = m_dwg ? m_dwg->SegmentStartWidth() : 0.0;
    if (KtGe::IsNotZero(width, kZeroWidth) && poly.m_vertices) {
        for (uint32_t i = 0; i < poly.m_count; ++i)
            poly.m_vertices[i].setWidth(width);
        poly.m_flags |= KtGePoly::kHasVertexData;
    }
    // A null record is allowed: the outline's flags and widths are already up to date here.
    if (!record)
        return nullptr;
    record->SetToDefault(m_dwg);
    return record;
}

// ---- KtCmd_PolygonRectangle ----

void KtCmd_PolygonRectangle::Start()
{
    EnableLBDown(1);
    EnableLBUp(1);
    // Moves stay off until LBUp has saved a first corner, as there is nothing to stretch before
    // that.
    EnableMove(0);
    InitSave(0);
    InitKeyFlags();
    SetMaxSave(2);
    SetRubberband(kRbPoly, kRbClosed | kRbSizeLabel);
    SetMsgPrompt(kIdsEnterCornerOfRectangleSHIFTConstrain);
    UsePolyBuffers(kPolyBufShapePoints, kPolyBufShapeVertices);
    KtCmd_Poly::Start();
}

// Squares snap.snapped in place. Before the first corner is entered a default point is passed, and
// the count of 0 tells KtSquareConstraint so. Whether the point was squared is kept for
// BuildOutline; returning 0 refuses the point.
int KtCmd_PolygonRectangle::SnapVerify(KtEvent* event, KtSnap& snap, unsigned long)
{
    bool applied = false;
    const KtGePoint3d first = m_savedCount ? m_saves[0].world : KtGePoint3d();
    const bool ok = KtSquareConstraint(m_dwg, KtPolyShiftHeld(event), m_savedCount, first, snap.snapped, applied);
    m_keyFlags[kKeyShift] = applied;
    return ok ? 1 : 0;
}

bool KtCmd_PolygonRectangle::BuildOutline(const KtGePoint3d& other)
{
    KtGePoly& poly = m_rubber.poly;
    // Emptied first, so that a refusal below leaves no outline from an earlier call.
    poly.m_count = 0;
    if (!poly.m_points || !poly.m_vertices || KtPolyBufferVertices(kPolyBufShapePoints, kPolyBufShapeVertices) < 4)
        return false;
    const double width = m_dwg ? m_dwg->SegmentStartWidth() : 0.0;
    // Whole vertices are assigned, not just widths, so nothing left in the buffer by another shape
    // survives.
    for (int i = 0; i < 4; ++i)
        poly.m_vertices[i] = KtGeVertex(width);
    const KtGePoint3d first = m_saves[0].world;
    // SHIFT counts when SnapVerify squared the point or when the key is down now.
    if (!MakeAlignedHull(&first, &other, m_dwg, m_keyFlags[kKeyShift] || KtPolyShiftHeld(nullptr), poly.m_points))
        return false;
    poly.m_count = 4;
    return true;
}

void KtCmd_PolygonRectangle::Move(KtEvent* event)
{
    if (!event || m_savedCount == 0)
        return;
    if (SnapXYZ(event, kSnapHoverErase, 0) != 1)
        return;
    // The old outline is erased while the buffer still holds its points; BuildOutline overwrites
    // them.
    Unrubberband(event->GetView(), 0);
    if (BuildOutline(event->WorldPoint()))
        Rubberband(event->GetView(), 0);
}

void KtCmd_PolygonRectangle::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapCorner, 0))
        return;
    SaveXYZ(event, 1, nullptr);
    SetMsgPrompt(kIdsEnterCornerOfRectangleSHIFTConstrain);
    EnableMove(1);
    if (m_savedCount < 2)
        return;
    Unrubberband(event->GetView(), 0);
    if (BuildOutline(m_saves[1].world)) {
        AddEntity(event, 0);
        KtRestartShape(*this);
    } else {
        // The refused second corner is taken back, so the first one stands and another can be
        // tried.
        UnsaveXYZ(0);
        Beep();
    }
}

// ---- KtCmd_PolygonRotatedRectangle ----

void KtCmd_PolygonRotatedRectangle::Start()
{
    EnableLBDown(1);
    EnableLBUp(1);
    EnableMove(0);
    InitSave(0);
    InitKeyFlags();
    SetMaxSave(3);
    SetRubberband(kRbPoly, kRbClosed);
    SetMsgPrompt(kIdsEnterPoint);
    UsePolyBuffers(kPolyBufShapePoints, kPolyBufShapeVertices);
    KtCmd_Poly::Start();
}

// Works in the plan. For p0 (0,0), p1 (4,0) and p2 (5,3), cross is 4*3 - 0*5 = 12 and the distance
// 12 / 4 = 3. The rectangle gets the offset (0,3) and the corners (0,0), (4,0), (4,3), (0,3); with
// slant the offset is p2 - p1 = (1,3), and the last two corners become (5,3) and (1,3). The
// corners may be partly written when false is returned.
bool KtCmd_PolygonRotatedRectangle::MakeRotated(const KtGePoint3d& p0, const KtGePoint3d& p1, const KtGePoint3d& p2,
    bool slant, KtGePoint3d* corners)
{
    if (!corners || p0.isEqualTo(p1) || p1.isEqualTo(p2))
        return false;
    const AcGeVector3d side = p1 - p0;
    const AcGeVector3d toP2 = p2 - p0;
    const double length = side.length();
    if (!std::isfinite(length) || !(length > 0))
        return false;
    // The signed distance of p2 from the side's line, in the plan.
    const double cross = side.x * toP2.y - side.y * toP2.x;
    // cross is the area of the parallelogram on side and toP2, so dividing by the side's length
    // leaves its height.
    const double distance = std::fabs(cross) / length;
    if (!std::isfinite(distance) || distance < kSideTolerance)
        return false;
    AcGeVector3d offset;
    if (slant) {
        offset = p2 - p1;
    } else {
        AcGeVector3d perpendicular(-side.y / length, side.x / length, 0);
        // The perpendicular points left of p0-p1; a negative cross means p2 lies on the right, so
        // it is turned round.
        if (cross < 0)
            perpendicular = -perpendicular;
        offset = perpendicular * distance;
    }
    corners[0] = p0;
    corners[1] = p1;
    corners[2] = p1 + offset;
    corners[3] = p0 + offset;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y) || !std::isfinite(corners[i].z))
            return false;
    return true;
}

void KtCmd_PolygonRotatedRectangle::TakeWidths()
{
    KtGePoly& poly = m_rubber.poly;
    const double width = m_dwg ? m_dwg->SegmentStartWidth() : 0.0;
    if (KtGe::IsNotZero(width, kZeroWidth)) {
        // The shared buffer may still hold another command's bulges and
        // hidden segments: each vertex starts afresh.
        for (uint32_t i = 0; i < poly.m_count; ++i)
            poly.m_vertices[i] = KtGeVertex(width);
        poly.m_flags |= KtGePoly::kHasVertexData;
    } else {
        // Cleared explicitly, because Move and LBUp change single flags and would otherwise carry
        // the bit over from a wider outline.
        poly.m_flags &= ~KtGePoly::kHasVertexData;
    }
}

void KtCmd_PolygonRotatedRectangle::Move(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    if (!event || !poly.m_points || !poly.m_vertices || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    if (KtPolyBufferVertices(kPolyBufShapePoints, kPolyBufShapeVertices) < 4)
        return;
    KtView* view = event->GetView();
    const KtGePoint3d pointer = event->WorldPoint();
    if (m_savedCount == 2) {
        m_keyFlags[kKeyCtrl] = KtPolyCtrlHeld(event);
        SetMsgPrompt(m_keyFlags[kKeyCtrl] ? kIdsEnterSlantPoint : kIdsEnterPointCTRLEnterSlantPoint);
    } else {
        SetMsgPrompt(kIdsEnterPoint);
    }
    Unrubberband(view, 0);
    if (m_savedCount == 1) {
        // With one point saved the band is a single side, so it must not be drawn closed.
        poly.m_flags &= ~KtGePoly::kClosed;
        poly.m_points[0] = m_saves[0].world;
        poly.m_points[1] = pointer;
        poly.m_count = 2;
    } else if (m_savedCount == 2) {
        poly.m_flags |= KtGePoly::kClosed;
        if (!MakeRotated(m_saves[0].world, m_saves[1].world, pointer, m_keyFlags[kKeyCtrl], poly.m_points)) {
            // p2 on the side's line gives no rectangle: the count of 0 leaves nothing to draw, and
            // the old band is already erased.
            poly.m_count = 0;
            return;
        }
        poly.m_count = 4;
    } else {
        return;
    }
    TakeWidths();
    Rubberband(view, 0);
}

void KtCmd_PolygonRotatedRectangle::LBUp(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    if (!event || !SnapXYZ(event, kSnapCorner, 0))
        return;
    // Tested before SaveXYZ, so a point refused here never enters m_saves.
    if (IsZeroDistance(event, 0x2))
        return; // it beeped
    SetMsgPrompt(kIdsEnterPoint);
    SaveXYZ(event, 1, nullptr);
    EnableMove(1);
    if (m_savedCount == 2) {
        // The side's two-point band goes; the next Move draws four corners instead.
        Unrubberband(event->GetView(), 0);
        return;
    }
    if (m_savedCount < 3)
        return;
    // CTRL counts if it was down at the last Move or is down at the click.
    const bool slant = m_keyFlags[kKeyCtrl] || KtPolyCtrlHeld(event);
    if (poly.m_points && poly.m_vertices && KtPolyBufferVertices(kPolyBufShapePoints, kPolyBufShapeVertices) >= 4
        && MakeRotated(m_saves[0].world, m_saves[1].world, m_saves[2].world, slant, poly.m_points)) {
        poly.m_flags |= KtGePoly::kClosed;
        poly.m_count = 4;
        TakeWidths();
        Unrubberband(event->GetView(), 0);
        AddEntity(event, 0);
        KtRestartShape(*this);
    } else {
        // Only the third point is taken back; the side stays and its width can be entered again.
        UnsaveXYZ(0);
    }
}
