/*
 * Cuts a gap into a curve with two clicks: the first picks the curve, the second places the gap.
 * The number of saved points is the command's state: the click that makes it 1 goes to TakeCurve,
 * the one that makes it 2 cuts, and Move draws the preview in between. A refused pick must
 * therefore take its point off again. After the pick the curve is looked up through RefindFirst
 * before it is used, and Start clears the pick for the next curve.
 */
#include "core/edit/KtCmd_TrimBreak.h"

#include <cmath>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_TrimPolyRoom.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_TrimBreak.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The pick and the break point: object snap after the first point, saved.
constexpr unsigned long kSnapBreakClick = 0xf0000;
// The cursor while the preview follows it: the hover snap, the preview
// taken off first.
constexpr unsigned long kSnapBreakHover = 0x8200000;
constexpr unsigned kPickSearch = 24;
constexpr int kCursorPick = 4;
// A bulge smaller than this in size counts as a straight segment.
constexpr double kTiny = 1e-6;

// Compared with what CAD_FindEntity returns for the pick and later with m_type1. TakeCurve refuses
// a type that is neither listed here nor a polyline.
constexpr int kTypeLine = 1;
constexpr int kTypeArc = 2;
constexpr int kTypeCircle = 3;
constexpr int kTypeEllipse = 18;

// Takes the whole range from kTypeOpen to kTypeClosed, so it relies on no other entity type lying
// between them.
bool IsPolyType(int type) { return type >= KtDbPoly::kTypeOpen && type <= KtDbPoly::kTypeClosed; }

// The direction from one point to the other in plan; z is ignored.
double Direction(const AcGePoint2d& from, const KtGePoint3d& to)
{
    return KtGeAngle::Angle(from, AcGePoint2d(to.x, to.y));
}

struct Registration {
    Registration()
    {
        KtRegisterCommandClass("KtCmd_TrimBreak", [] { return static_cast<KtCmd*>(new KtCmd_TrimBreak); });
    }
};
const Registration kRegistration;

} // namespace

// Also runs after each break, so it clears the picked curve and segment along with the saved
// points. Move stays off until a curve is accepted.
void KtCmd_TrimBreak::Start()
{
    EnableLBUp(1);
    EnableMove(0);
    SetRubberband(kRbLine, 0);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    m_entity1 = nullptr;
    m_uid1 = 0;
    m_segment1 = kTrimNoSegment;
    SetMsgPrompt(kIdsSelectLinePolylineArcOrCircle);
    SetCursor(kCursorPick, 0);
    KtCmd::Start();
}

void KtCmd_TrimBreak::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapBreakClick, 0))
        return;
    if (NumPointsEntered() == 1) {
        TakeCurve(event);
        return;
    }
    if (NumPointsEntered() != 2)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    // The curve is held by its id: gone since (an undo in between), the
    // break cannot be made.
    KtDbEntity* curve = RefindFirst();
    // The cut gets the segment and the second point but not the preview's angle, so it does not
    // depend on a Move having run since the pick.
    if (curve && CAD_TrimBreak(m_dwg, curve, m_segment1, SavedPoint(1)))
        MarkModified();
    else
        Beep();
    // Runs after a failed cut too: the next click picks a curve afresh.
    Start();
}

void KtCmd_TrimBreak::TakeCurve(KtEvent* event)
{
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    const int type =
        view ? CAD_FindEntity(view, &device, &entity, m_commandId, 0, kPickSearch, nullptr, 1) : kFindNoEntity;
    // The click has already been saved by SnapXYZ. If it stayed, the next click would count as the
    // second point and be taken for the break point.
    if (type == kFindNoEntity || !entity) {
        DropLastPoint();
        return;
    }
    KtGePoint3d start, end;
    double bulge = 0.0;
    SetEntity1(SavedPoint(0), m_dwg, entity, 0, &start, &end, &bulge);
    KtDwgAddDrawing add(*m_dwg);
    if (type == kTypeLine) {
        if (CAD_EntGetLine(&add, entity, &m_workSegment) != KT_STATUS_OK) {
            DropLastPoint();
            return;
        }
        m_breakAngle = KtGeAngle(Direction(AcGePoint2d(m_workSegment.startPoint().x, m_workSegment.startPoint().y),
            KtGePoint3d(m_workSegment.endPoint())));
    } else if (type == kTypeArc || type == kTypeCircle || type == kTypeEllipse) {
        // The tangent depends on where the cursor is, so 0 only stands in until the first Move
        // gets it from AngleAt.
        m_breakAngle = KtGeAngle(0.0);
    } else if (IsPolyType(type)) {
        auto* poly = dynamic_cast<KtDbPoly*>(entity);
        // A polyline with holes is refused, and so is a pick that gave no segment, since the break
        // has to know which one to cut.
        if (!poly || poly->NumberHoles() > 0 || m_segment1 == kTrimNoSegment) {
            DropLastPoint();
            return;
        }
        // Broken open, a closed polyline gains both ends of the gap; the
        // pieces of an open one are no longer than it.
        if (CAD_TrimPolyNoRoom(poly, m_commandId, poly->IsClosed() ? 2 : 0)) {
            DropLastPoint();
            m_entity1 = nullptr;
            m_uid1 = 0;
            return;
        }
        m_workSegment.set(start, end);
        // A straight segment has one direction along its whole length, which AngleAt reuses: from
        // (0,0) to (0,5) it is a quarter turn. A curved one waits for the first Move.
        m_breakAngle = KtGeAngle(std::fabs(bulge) < kTiny ? Direction(AcGePoint2d(start.x, start.y), end) : 0.0);
    } else {
        DropLastPoint();
        return;
    }
    if (KtDbEntities* entities = m_dwg ? m_dwg->Entities() : nullptr)
        entities->Highlight(entity, 1, m_segment1);
    // Reached only with an accepted curve: the refusals above return before the highlight and the
    // preview are switched on.
    EnableMove(1);
    SetMsgPrompt(kIdsEnterBreakPoint);
    SetSnapDefault(1);
}

bool KtCmd_TrimBreak::AngleAt(KtDbEntity* curve, const KtGePoint3d& c, double& angle) const
{
    KtDwgAddDrawing add(*m_dwg);
    switch (m_type1) {
    case kTypeArc:
    case kTypeCircle: {
        KtGeCircArc2d arc;
        const KtStatus status =
            m_type1 == kTypeArc ? CAD_EntGetArc(&add, curve, &arc) : CAD_EntGetCircle(&add, curve, &arc);
        if (status != KT_STATUS_OK)
            return false;
        // The tangent is at right angles to the radius: with the centre at (0,0) and the cursor at
        // (5,0) the radius has direction 0 and the preview stands upright.
        angle = Direction(arc.Center(), c) + KtGeAngle::kDirectionHalfPi;
        return true;
    }
    case kTypeEllipse: {
        KtGeEllipArc3d ellipse;
        if (CAD_EntGetEllipse(&add, curve, &ellipse) != KT_STATUS_OK)
            return false;
        // The cursor may lie off the ellipse, so the tangent is taken at the ellipse's nearest
        // point, from the first derivative there.
        const AcGePoint3d nearest = ellipse.closestPointTo(AcGePoint3d(c.x, c.y, c.z));
        std::vector<AcGeVector3d> derivatives;
        ellipse.evalPoint(ellipse.angleOf(nearest, 0.0), 1, derivatives);
        if (derivatives.empty())
            return false;
        angle = KtGeAngle::Angle(derivatives[0].y, derivatives[0].x);
        return true;
    }
    default:
        break;
    }
    if (IsPolyType(m_type1)) {
        auto* poly = dynamic_cast<KtDbPoly*>(curve);
        AcGeLineSeg3d seg;
        double bulge = 0.0;
        if (!poly || !poly->GetSegment(m_segment1, seg, bulge))
            return false;
        angle = double(m_breakAngle);
        // A curved segment is turned into its arc and gets the arc's tangent; a straight one keeps
        // the angle found at the pick.
        if (std::fabs(bulge) >= kTiny) {
            KtGeCircArc2d arc;
            if (CAD_GeoBulgeToArc(KtGePoint3d(seg.startPoint()), KtGePoint3d(seg.endPoint()), bulge, &arc) !=
                KT_STATUS_OK)
                return false;
            angle = Direction(arc.Center(), c) + KtGeAngle::kDirectionHalfPi;
        }
        return true;
    }
    // A line keeps the direction of the pick.
    angle = double(m_breakAngle);
    return true;
}

void KtCmd_TrimBreak::Move(KtEvent* event)
{
    if (!event || NumPointsEntered() != 1 || !m_dwg)
        return;
    if (SnapXYZ(event, kSnapBreakHover, 0) != 1)
        return;
    KtDbEntity* curve = RefindFirst();
    if (!curve)
        return;
    const KtGePoint3d c = event->WorldPoint();
    double angle = 0.0;
    if (!AngleAt(curve, c, angle) || !std::isfinite(angle))
        return;
    // Stored only after the checks, so a failed or non-finite result leaves the last good angle in
    // place.
    m_breakAngle = KtGeAngle(angle);
    const double h = m_dwg->Variables().BreakDistance / 2.0;
    if (!std::isfinite(h))
        return;
    // Half the break length to each side of the cursor: with BreakDistance 10, angle 0 and the
    // cursor at (100,50) the preview runs from (105,50) to (95,50).
    const double dx = h * std::cos(angle), dy = h * std::sin(angle);
    m_rubber.line.set(AcGePoint3d(c.x + dx, c.y + dy, c.z), AcGePoint3d(c.x - dx, c.y - dy, c.z));
    Rubberband(event->GetView() ? event->GetView() : m_view, 0);
}

void KtCmd_TrimBreak::End(unsigned wParam, long lParam)
{
    Unrubberband(m_view, 0);
    // One saved point means a curve is picked and highlighted but not yet cut.
    if (NumPointsEntered() == 1)
        UnhighlightFirst();
    KtCmd_Trim::End(wParam, lParam);
}
