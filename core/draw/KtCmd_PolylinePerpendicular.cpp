/*
 * Draws a one-segment polyline that meets a picked line, arc, circle, ellipse or polyline segment
 * at a right angle. The first LBUp lets KeepCurve copy the curve into a member, with m_curve and
 * m_kind telling which, and stores the pick's UID and point. Move previews through
 * MakePerpendicularSegment and SetSegment. The second LBUp finds the entity by its UID, copies the
 * curve afresh, adds the segment and restarts. When tangent snapping is on and a circle lies under
 * the second point, the far end moves to where the segment touches that circle.
 */
#include "core/commands/CAD_LastMethod.h"
#include "core/draw/KtCmd_PolylinePerpendicular.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_Snap.h"
#include "core/entities/KtSnap.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSave.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtPickRecord.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned long kSnapPlain = 0x160000;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned kPickSearch = 0x10;
constexpr unsigned kTangentSearch = 0x2000;
constexpr int kTangentCommand = 221;
constexpr unsigned kSnapModeTangent = 0x100;
// The entity snap of the press point, told the caller hovers so that it
// starts no pick of its own.
constexpr unsigned long kSnapEngineHover = 0x200000;
constexpr double kZero = 1e-6;
constexpr int kPickCursor = 4;
constexpr int kCtlSegWidths = 2394;
// The result when no foot is found or the segment would be shorter than kZero.
constexpr KtStatus kStatusNoLength = 0x9820;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool IsPoly(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

// Of a and b the one nearer p in the plan (a when both are as near).
KtGePoint3d Nearer(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& p)
{
    return std::hypot(a.x - p.x, a.y - p.y) <= std::hypot(b.x - p.x, b.y - p.y) ? a : b;
}

KtStatus Invalid() { return KtStatusMake(kIdsSelectedEntityTypeIsInvalidForThis, kMsgWarning); }
KtStatus NotFound() { return KtStatusMake(kIdsSomethingNotFound, kMsgWarning); }

// The circle under the second input's pointer for the tangent ending;
// false when there is none or the entity has none.
bool TangentCircle(KtView* view, const KtSave& save, KtGeCircArc2d* circle, KtStatus* status)
{
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    if (!dwg)
        return false;
    const CPoint device(save.x, save.y);
    KtDbEntity* entity = nullptr;
    // Searches under kTangentCommand's number rather than that of the running command.
    int type = CAD_FindEntity(view, &device, &entity, kTangentCommand, 0, kTangentSearch, nullptr, 1);
    if (type == kFindNoEntity || !entity)
        return false;
    if (type == KtDbGroup::kType) {
        const KtPickRecord& record = dwg->PickRecord();
        if (!record.entity)
            return false;
        entity = record.entity;
        type = record.type;
    }
    KtDwgAddDrawing add(*dwg);
    if (type == KtDbArc::kType || type == KtDbCircle::kType) {
        KtGeCircArc2d arc;
        const KtStatus read = type == KtDbArc::kType ? CAD_EntGetArc(&add, entity, &arc)
                                                     : CAD_EntGetCircle(&add, entity, &arc);
        if (read != KT_STATUS_OK)
            return false;
        circle->Set(arc.Center(), arc.Radius());
        return true;
    }
    if (type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeClosed) {
        AcGeLineSeg3d seg;
        double bulge = 0;
        // A straight segment has no circle, so the perpendicular is left as it was, without an
        // error.
        if (!CAD_EntPickPolySegLine(dwg, &save.world, entity, nullptr, &seg, &bulge, kPolySegNone)
            || std::fabs(bulge) <= kZero)
            return false;
        KtGeCircArc2d arc;
        if (CAD_GeoBulgeToArc(seg.startPoint(), seg.endPoint(), bulge, &arc) != KT_STATUS_OK)
            return false;
        circle->Set(arc.Center(), arc.Radius());
        return true;
    }
    *status = Invalid();
    return false;
}

} // namespace

const KtCmdClassRegistrar kPolylinePerpendicular(
    "KtCmd_PolylinePerpendicular", [] { return static_cast<KtCmd*>(new KtCmd_PolylinePerpendicular); });

// curve must point to the type that kind names: AcGeLineSeg3d for a line, KtGeCircArc2d for an arc
// or circle. It arrives as void and the casts cannot check it. first is the pick on the curve and
// settles the cases with several answers. out counts only with KT_STATUS_OK, as it may already
// hold the plain segment when the tangent part fails.
KtStatus MakePerpendicularSegment(KtView* view, const void* curve, int kind, const KtGePoint3d& first,
    const KtGePoint3d& second, AcGeLineSeg3d* out, const KtSave* secondSave)
{
    if (!curve || !out || !Finite(second))
        return Invalid();
    AcGeLineSeg3d plain;
    switch (kind) {
    case kGeoPerpLine: {
        // The foot on the line is the perpendicular line command's own.
        const auto& line = *static_cast<const AcGeLineSeg3d*>(curve);
        const KtStatus status = CAD_GeoPerpendicularLine(view, curve, kind, first, second, &plain, nullptr);
        if (status != KT_STATUS_OK)
            return kStatusNoLength;
        KtGePoint3d foot = plain.startPoint();
        // The foot takes its height from the line, while the other end keeps that of second.
        foot.z = line.startPoint().z;
        plain.set(foot, second);
        break;
    }
    case kGeoPerpArc:
    case kGeoPerpCircle: {
        const auto& circle = *static_cast<const KtGeCircArc2d*>(curve);
        const KtGePoint2d c = circle.Center();
        const double r = circle.Radius();
        const double dx = second.x - c.x;
        const double dy = second.y - c.y;
        if (!std::isfinite(r))
            return Invalid();
        // From the centre every direction is perpendicular and dividing by d would fail, so the
        // segment runs from the centre to the picked point.
        if (std::fabs(dx) <= kZero && std::fabs(dy) <= kZero) {
            plain.set(KtGePoint3d(c.x, c.y, second.z), first);
        } else {
            const double d = std::hypot(dx, dy);
            // The foot lies on the ray from the centre through second. With centre (0,0), radius 5
            // and second (6,8), d is 10 and the foot (3,4). A point inside works too: (0,2) gives
            // the foot (0,5).
            plain.set(KtGePoint3d(c.x + r * dx / d, c.y + r * dy / d, second.z), second);
        }
        break;
    }
    case kGeoPerpEllipse: {
        const KtStatus status = CAD_GeoPerpendicularLine(view, curve, kind, first, second, &plain, nullptr);
        if (status != KT_STATUS_OK)
            return kStatusNoLength;
        break;
    }
    default: return Invalid();
    }
    const KtGePoint3d a = plain.startPoint();
    const KtGePoint3d b = plain.endPoint();
    // Measured in the plan, so ends that differ only in z count as having no length.
    if (!Finite(a) || !Finite(b) || std::hypot(a.x - b.x, a.y - b.y) < kZero)
        return kStatusNoLength;
    *out = plain;

    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    // Without a secondSave, with another SnapInputMethod or without the tangent bit, the plain
    // segment is final.
    if (!dwg || !secondSave || dwg->SnapInputMethod() != 0 || !(dwg->SnapMode() & kSnapModeTangent))
        return KT_STATUS_OK;
    KtGeCircArc2d target;
    KtStatus status = KT_STATUS_OK;
    // status is still KT_STATUS_OK when no circle was found, and out then holds the plain segment.
    if (!TangentCircle(view, *secondSave, &target, &status))
        return status;
    const KtGePoint2d c2 = target.Center();
    const double r2 = target.Radius();
    if (kind == kGeoPerpLine) {
        const auto& line = *static_cast<const AcGeLineSeg3d*>(curve);
        const double lx = line.endPoint().x - line.startPoint().x;
        const double ly = line.endPoint().y - line.startPoint().y;
        const double len = std::hypot(lx, ly);
        if (!(len > kZero))
            return NotFound();
        // A perpendicular to the line touches the circle one radius from its centre, measured
        // along the line. For the line (0,0)-(10,0) and a circle at (4,6) with radius 2 the points
        // are (6,6) and (2,6). With second at (7,6) the first is nearer, and the segment becomes
        // (6,0)-(6,6).
        const KtGePoint3d t1(c2.x + r2 * lx / len, c2.y + r2 * ly / len, 0);
        const KtGePoint3d t2(c2.x - r2 * lx / len, c2.y - r2 * ly / len, 0);
        const KtGePoint3d t = Nearer(t1, t2, second);
        AcGeLineSeg3d toFoot;
        if (CAD_GeoPerpendicularLine(view, curve, kGeoPerpLine, first, t, &toFoot, nullptr) != KT_STATUS_OK)
            return NotFound();
        KtGePoint3d foot = toFoot.startPoint();
        foot.z = line.startPoint().z;
        out->set(foot, t);
        return KT_STATUS_OK;
    }
    if (kind == kGeoPerpArc || kind == kGeoPerpCircle) {
        const auto& circle = *static_cast<const KtGeCircArc2d*>(curve);
        const KtGePoint2d c1 = circle.Center();
        const double r1 = circle.Radius();
        const double d = std::hypot(c1.x - c2.x, c1.y - c2.y);
        // From a centre inside the target circle, or on it, no tangent is drawn. The test also
        // keeps r2 / d below 1 for acos.
        if (!(d > r2) || !std::isfinite(d))
            return NotFound();
        // The touching points of the tangents from c1: turned by
        // acos(r2 / d) either way from the direction c2 to c1.
        const double base = std::atan2(c1.y - c2.y, c1.x - c2.x);
        // A segment perpendicular to the picked circle runs through c1, so the tangents from c1
        // are wanted. With c1 (0,0), c2 (5,0) and r2 3, d is 5, base 180 degrees and beta
        // acos(0.6), about 53.13 degrees. The touching points are (3.2,-2.4) and (3.2,2.4), and
        // second picks the nearer one.
        const double beta = std::acos(r2 / d);
        const KtGePoint3d t1(c2.x + r2 * std::cos(base + beta), c2.y + r2 * std::sin(base + beta), 0);
        const KtGePoint3d t2(c2.x + r2 * std::cos(base - beta), c2.y + r2 * std::sin(base - beta), 0);
        const KtGePoint3d t = Nearer(t1, t2, second);
        const double ux = t.x - c1.x;
        const double uy = t.y - c1.y;
        const double ul = std::hypot(ux, uy);
        if (!(ul > kZero))
            return NotFound();
        const KtGePoint3d p1(c1.x + r1 * ux / ul, c1.y + r1 * uy / ul, 0);
        const KtGePoint3d p2(c1.x - r1 * ux / ul, c1.y - r1 * uy / ul, 0);
        // The line through c1 meets the picked circle on both sides; the side nearer the first
        // pick is taken, so the segment may cross the circle.
        const KtGePoint3d start = Nearer(p1, p2, first);
        out->set(start, t);
        return KT_STATUS_OK;
    }
    // An ellipse has no tangent ending: its plain segment is returned even with a circle under the
    // pointer.
    return KT_STATUS_OK;
}

int KtCmd_PolylinePerpendicular::Init(unsigned wParam, long lParam)
{
    CAD_SetLastPolylineMethod(m_commandId);
    if (KtControlBarFace* bar = KtEditBarFace()) {
        if (bar->BeginControlSet(m_commandId)) {
            for (int id : {kCtlPolylineMethodMenu, kCtlPolyDivider, kCtlSegWidths})
                bar->AddControl(id, 0, false);
            bar->AddMessage(kCtlPolyMessage, kCtlPolyMessageStyle, false);
            bar->EndControlSet();
        }
    }
    return KtCmd_Poly::Init(wParam, lParam);
}

void KtCmd_PolylinePerpendicular::Start()
{
    m_pickedUid = 0;
    // A null m_curve keeps Move from drawing until KeepCurve has succeeded.
    m_curve = nullptr;
    m_kind = 0;
    SetCursor(kPickCursor, 0);
    EnableMove(0);
    EnableLBUp(1);
    EnableLBDown(1);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetRubberband(kRbPoly, kRbClosed);
    SetMsgPrompt(kIdsSelectLineArcOrCircle);
    UsePolyBuffers(kPolyBufShapePoints, kPolyBufShapeVertices);
    m_rubber.poly.m_count = 0;
    KtCmd::Start();
}

// Copies the geometry, so no pointer into the entity is kept. m_curve points at this object's own
// m_line, m_circle or m_ellipse, and a copied command would still point at the old one's members.
// m_kind and m_curve must be set together, because MakePerpendicularSegment casts by kind.
bool KtCmd_PolylinePerpendicular::KeepCurve(KtDbEntity* entity, int type, const KtGePoint3d& pick)
{
    if (!entity || !m_dwg)
        return false;
    KtDwgAddDrawing add(*m_dwg);
    // Cleared before reading, so a read that fails cannot leave the former curve in use.
    m_curve = nullptr;
    if (type == KtDbLine::kType) {
        if (CAD_EntGetLine(&add, entity, &m_line) != KT_STATUS_OK)
            return false;
        m_kind = kGeoPerpLine;
        m_curve = &m_line;
    } else if (type == KtDbArc::kType || type == KtDbCircle::kType) {
        KtGeCircArc2d arc;
        const KtStatus read = type == KtDbArc::kType ? CAD_EntGetArc(&add, entity, &arc)
                                                     : CAD_EntGetCircle(&add, entity, &arc);
        if (read != KT_STATUS_OK)
            return false;
        m_circle.Set(arc.Center(), arc.Radius());
        m_kind = type == KtDbArc::kType ? kGeoPerpArc : kGeoPerpCircle;
        m_curve = &m_circle;
    } else if (IsPoly(type)) {
        double bulge = 0;
        // pick chooses which segment of the polyline is meant, so the second click must pass the
        // first point here, not its own.
        if (!CAD_EntPickPolySegLine(m_dwg, &pick, entity, nullptr, &m_line, &bulge, kPolySegNone))
            return false;
        if (std::fabs(bulge) <= kZero) {
            m_kind = kGeoPerpLine;
            m_curve = &m_line;
        } else {
            KtGeCircArc2d arc;
            if (CAD_GeoBulgeToArc(m_line.startPoint(), m_line.endPoint(), bulge, &arc) != KT_STATUS_OK)
                return false;
            m_circle.Set(arc.Center(), arc.Radius());
            // A curved segment is treated like an arc from here on; its bulge is no longer needed.
            m_kind = kGeoPerpArc;
            m_curve = &m_circle;
        }
    } else if (type == KtDbEllipse::kType) {
        if (CAD_EntGetEllipse(&add, entity, &m_ellipse) != KT_STATUS_OK)
            return false;
        m_kind = kGeoPerpEllipse;
        m_curve = &m_ellipse;
    } else {
        return false;
    }
    return true;
}

void KtCmd_PolylinePerpendicular::SetSegment(const AcGeLineSeg3d& seg)
{
    KtGePoly& poly = m_rubber.poly;
    if (!poly.m_points || !poly.m_vertices || !m_dwg)
        return;
    poly.m_points[0] = seg.startPoint();
    poly.m_points[1] = seg.endPoint();
    const double start = m_dwg->SegmentStartWidth();
    // With ConstrainSegWidth the start width serves for both ends: widths 2 and 5 give 2 and 2.
    const double end = m_dwg->ConstrainSegWidth() ? start : m_dwg->SegmentEndWidth();
    poly.m_vertices[0] = KtGeVertex();
    // Both widths sit on the first vertex, which carries the data of the segment leaving it; the
    // second vertex keeps its defaults.
    poly.m_vertices[0].startWidth = std::isfinite(start) ? start : 0.0;
    poly.m_vertices[0].endWidth = std::isfinite(end) ? end : 0.0;
    poly.m_vertices[1] = KtGeVertex();
    poly.m_count = 2;
    // Assigned, so kClosed is off for the two-point polyline.
    poly.m_flags = KtGePoly::kHasVertexData;
}

void KtCmd_PolylinePerpendicular::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1 || m_savedCount == 0 || !m_curve)
        return;
    SetMsgPrompt(kIdsEnterPoint);
    KtSave hover;
    hover.x = event->GetMouseX();
    hover.y = event->GetMouseY();
    hover.world = event->WorldPoint();
    // Written without raising m_savedCount: the hover is only remembered, and m_hovered tells LBUp
    // that this slot is filled.
    m_saves[1] = hover;
    m_hovered = true;
    // Erased before SetSegment changes the points or the count is set to 0.
    Unrubberband(event->GetView(), 0);
    AcGeLineSeg3d seg;
    if (MakePerpendicularSegment(event->GetView(), m_curve, m_kind, m_first, hover.world, &seg, &hover)
        == KT_STATUS_OK) {
        SetSegment(seg);
        Rubberband(event->GetView(), 0);
    } else {
        m_rubber.poly.m_count = 0;
    }
}

void KtCmd_PolylinePerpendicular::LBUp(KtEvent* event)
{
    // This snap does not count the point: the first click still finds m_savedCount 0 below, and
    // the save is filled in by hand.
    if (!event || !m_dwg || !SnapXYZ(event, kSnapPlain, 0))
        return;
    KtView* view = event->GetView();
    KtSave click;
    click.x = event->GetMouseX();
    click.y = event->GetMouseY();
    click.world = event->WorldPoint();
    if (!Finite(click.world))
        return;
    if (m_savedCount == 0) {
        KtDwg* dwg = KtGetCmdHost().DrawingOf(view);
        const CPoint device(click.x, click.y);
        KtDbEntity* entity = nullptr;
        int type = dwg ? CAD_FindEntity(view, &device, &entity, m_commandId, 0, kPickSearch, nullptr, 1)
                       : kFindNoEntity;
        // For a group the UID kept is that of the group, while the curve is read from the member
        // in the pick record; the second click takes the same way.
        KtDbEntity* held = entity;
        if (type == KtDbGroup::kType && dwg) {
            entity = dwg->PickRecord().entity;
            type = dwg->PickRecord().type;
        }
        // Tried before anything is saved, so an entity that cannot be used only beeps and the
        // command goes on waiting for a first pick.
        if (type == kFindNoEntity || !entity || !KeepCurve(entity, type, click.world)) {
            CAD_MsgDispatchText(CADMSG_BEEP, "");
            return;
        }
        // The press point is placed on the entity.
        KtSnap snap(click.x, click.y);
        // When no snap is found, or its point is not finite, the clicked point itself stays the
        // first point.
        if (CAD_SnapFind(view, &snap, entity, event->GetFlags() | kSnapEngineHover) && Finite(snap.snapped))
            click.world = snap.snapped;
        m_pickedUid = held->GetUID();
        m_first = click.world;
        m_last = click.world;
        m_saves[0] = click;
        m_savedCount = 1;
        // A hover slot left from an earlier shape must not pass for one of this pick.
        m_hovered = false;
        SetMsgPrompt(kIdsEnterPoint);
        EnableMove(1);
        SetSnapDefault(1);
        return;
    }
    Unrubberband(view, 0);
    // The pick is found again: a Delete or an Undo since may have taken it.
    KtDbDrawing* host = m_dwg->EntityHost();
    KtDbEntity* picked = host && m_pickedUid ? host->FindEntityByUID(m_pickedUid) : nullptr;
    KtDbEntity* entity = picked;
    int type = picked ? picked->GetTYPE() : kFindNoEntity;
    if (picked && type == KtDbGroup::kType) {
        entity = m_dwg->PickRecord().entity;
        type = m_dwg->PickRecord().type;
    }
    // Reading the curve again also takes in changes made to the entity since the first click. If
    // it cannot be read any more, the command starts over.
    if (!entity || !KeepCurve(entity, type, m_first)) {
        KtRestartShape(*this);
        return;
    }
    // A point entered without a move before it stands for the hover too.
    const KtSave& hoverSave = m_hovered ? m_saves[1] : click;
    AcGeLineSeg3d seg;
    AcGeLineSeg3d atClick;
    // The last hover and the click must both give a segment, but only the one at the click is
    // added; seg serves just as a test.
    if (MakePerpendicularSegment(view, m_curve, m_kind, m_first, hoverSave.world, &seg, &hoverSave) == KT_STATUS_OK
        && MakePerpendicularSegment(view, m_curve, m_kind, m_first, click.world, &atClick, &click) == KT_STATUS_OK) {
        m_last = click.world;
        // The buffer may still hold the hover's segment, so it is rewritten before AddEntity.
        SetSegment(atClick);
        AddEntity(event, 0);
        KtRestartShape(*this);
        return;
    }
    // The first pick is kept after the beep, so another second point can be entered.
    CAD_MsgDispatchText(CADMSG_BEEP, "");
}
