/*
 * Places markers at a clicked point or aligned to an entity, with shape and scale from the
 * drawing's current marker settings. KtCmd_MarkerPoint gets position and rotation from one or two
 * points, while KtCmd_MarkerAlign finds the entity under the pointer and leaves the rest to its
 * subclasses through AlignToEntity. Previews use m_rubber.marker; finished markers go through
 * KtAddMarker, which opens the undo step. The control link changes the same drawing settings and
 * forces a move of a running marker command, so its preview follows.
 */
#include "core/commands/CAD_LastMethod.h"
#include "core/draw/KtCmd_Marker.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/edit/CAD_SnapPoints.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtPickRecord.h"
#include "core/entities/KtSnap.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlSymbols.h"
#include "core/entities/KtEvent.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr int kMarkerAddErrors = 48;

constexpr unsigned long kSnapPlain = 0x120000;
constexpr unsigned long kSnapPlainSave = 0x1A0000;
constexpr unsigned kHoverSearch = 0x410;
constexpr unsigned kPressSearch = 0x10;
constexpr int kPickCursor = 4;
constexpr double kZeroBulge = 1e-6;

// The one status for a refused alignment. Move and LBDown just compare with KT_STATUS_OK, so here
// it leads to no preview or to a point taken back.
KtStatus NotAligned() { return KtStatusMake(kIdsErrorFindingSnapPoint, 0x1610); }

bool IsPoly(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// What the marker controls do to the drawing without a marker on the bar:
// its current shape, size and rotation, which a running marker command
// previews at once and places next. A size that is no size, or an angle
// that is no number, is not taken.
class MarkerControls : public KtSymbolControlLink {
public:
    bool InitialValues(int controlId, double values[3], std::string&) override
    {
        KtDwg* dwg = ActiveDrawing();
        if (!dwg)
            return false;
        switch (controlId) {
        case kCtlMarkerType: values[0] = dwg->MarkerType(); return true;
        case kCtlMarkerSize:
            values[0] = dwg->MarkerScale().x;
            values[1] = dwg->MarkerScale().y;
            return true;
        case kCtlMarkerAngle: values[0] = double(dwg->MarkerAngle()); return true;
        default: return false;
        }
    }
    // row carries the choice of shape, values the numbers for size and angle. A refused value
    // returns before the running command is refreshed, leaving drawing and preview as they were.
    void Applied(int controlId, const double values[3], int row, const std::string&) override
    {
        KtDwg* dwg = ActiveDrawing();
        if (!dwg)
            return;
        const auto size = [](double v) { return std::isfinite(v) && v > 0.0; };
        switch (controlId) {
        case kCtlMarkerType:
            if (row < 0)
                return;
            dwg->SetMarkerType(row);
            break;
        case kCtlMarkerSize:
            if (!size(values[0]) || !size(values[1]))
                return;
            dwg->SetMarkerScale(KtGePoint2d(values[0], values[1]));
            break;
        case kCtlMarkerAngle:
            if (!std::isfinite(values[0]))
                return;
            dwg->SetMarkerAngle(KtGeAngle::Normal(values[0]));
            break;
        default: return;
        }
        // With another command running, or none, the cast gives null and the setting waits for the
        // next marker. ForceMove lets a marker command show the new setting without the pointer
        // moving.
        if (auto* command = dynamic_cast<KtCmd_Marker*>(KtGetCmdHost().ActiveCommand()))
            command->ForceMove(command->GetView());
    }
    void Constrained(int, const double[3]) override {}
    void DoubleClicked(int) override {}
    void AppendContextMenu(int) override {}

private:
    static KtDwg* ActiveDrawing()
    {
        KtCmdHost& host = KtGetCmdHost();
        KtView* view = host.ActiveView();
        return view ? host.DrawingOf(view) : nullptr;
    }
};

MarkerControls g_markerControls;

// Sets the link during static initialisation; the pointer stays valid because g_markerControls has
// static storage.
struct MarkerControlsInstall {
    MarkerControlsInstall() { KtSetMarkerControlLink(&g_markerControls); }
};
const MarkerControlsInstall kMarkerControlsInstall;

} // namespace

const KtCmdClassRegistrar kMarkerPoint("KtCmd_MarkerPoint", [] { return static_cast<KtCmd*>(new KtCmd_MarkerPoint); });
const KtCmdClassRegistrar kMarkerAlignEntity(
    "KtCmd_MarkerAlignEntity", [] { return static_cast<KtCmd*>(new KtCmd_MarkerAlignEntity); });
const KtCmdClassRegistrar kMarkerAlignEnd(
    "KtCmd_MarkerAlignEnd", [] { return static_cast<KtCmd*>(new KtCmd_MarkerAlignEnd); });

// Null means that no marker was made: without a drawing, with a non-finite position, or when
// adding it reports an error.
KtDbEntity* KtAddMarker(KtDwg* dwg, const KtGeMarker& marker, int undoId)
{
    if (!dwg || !Finite(marker.Position()))
        return nullptr;
    KtDwgAddDrawing add(*dwg);
    // A marker the entity refuses (a zero scale) opens no undo step; its
    // message says why.
    if (marker.IsValid())
        dwg->UndoOpen(undoId);
    KtDbEntity* entity = nullptr;
    const KtStatus status = CAD_EntAddMarker(&add, &marker, nullptr, nullptr, &entity);
    if (CAD_MsgIsErr(kMarkerAddErrors, status))
        entity = nullptr;
    KtPolyEntityAdded(*dwg, add, entity);
    return entity;
}

// ---- KtCmd_Marker ----

int KtCmd_Marker::Init(unsigned wParam, long lParam)
{
    CAD_SetLastMarkerMethod(m_commandId);
    if (KtControlBarFace* bar = KtEditBarFace()) {
        // The set is filled and closed only once BeginControlSet has accepted it; without a bar
        // the command still starts.
        if (bar->BeginControlSet(m_commandId)) {
            for (int id : {kCtlMarkerMethodMenu, kCtlPolyDivider, kCtlMarkerType, kCtlMarkerOrigin, kCtlMarkerSize,
                     kCtlMarkerAngle})
                bar->AddControl(id, 0, false);
            bar->EndControlSet();
        }
    }
    return KtCmd::Init(wParam, lParam);
}

// Rebuilds the preview record from the drawing's current settings, so a changed control shows at
// the next move. A non-finite rotation becomes 0; without a drawing the scale is 1 by 1 and the
// type 0. markerType repeats the type beside the marker and has to be kept equal to it.
void KtCmd_Marker::PlaceRecord(const KtGePoint3d& position, double rotation)
{
    KtGeMarker& marker = m_rubber.marker;
    const KtGePoint2d scale = m_dwg ? m_dwg->MarkerScale() : KtGePoint2d(1, 1);
    if (!std::isfinite(rotation))
        rotation = 0;
    marker.Set(position.x, position.y, scale.x, scale.y, KtGeAngle::Normal(rotation));
    marker.m_type = m_dwg ? m_dwg->MarkerType() : 0;
    m_rubber.markerType = marker.m_type;
}

// ---- KtCmd_MarkerPoint ----

void KtCmd_MarkerPoint::Start()
{
    EnableMove(1);
    EnableLBDown(1);
    EnableLBUp(1);
    EnableLBDrag(0);
    SetRubberband(kRbMarker, 0);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterBasepointCTRL2PointAlign50036);
    KtCmd::Start();
}

void KtCmd_MarkerPoint::LBDown(KtEvent* event)
{
    // The point is taken on release; a press with CTRL before the first
    // point is the base's.
    if (KtPolyCtrlHeld(event) && m_savedCount == 0)
        KtCmd::LBDown(event);
}

void KtCmd_MarkerPoint::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    const KtGePoint3d pointer = event->WorldPoint();
    // With one point kept, the marker stays on it and turns toward the pointer; before that it
    // follows the pointer at the drawing's angle.
    if (m_savedCount == 1) {
        const KtGePoint3d& first = m_saves[0].world;
        PlaceRecord(first, std::atan2(pointer.y - first.y, pointer.x - first.x));
        SetMsgPrompt(kIdsEnterAlignedAngle);
    } else {
        PlaceRecord(pointer, m_dwg ? double(m_dwg->MarkerAngle()) : 0.0);
    }
    Unrubberband(event->GetView(), 0);
    Rubberband(event->GetView(), 0);
}

// A first click without CTRL places the marker at once, with CTRL it keeps the base point and
// waits. The second click finishes with or without CTRL.
void KtCmd_MarkerPoint::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0) || !Finite(event->WorldPoint()))
        return;
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == 0)
        return;
    Unrubberband(event->GetView(), 0);
    PlaceRecord(KtGePoint3d(), 0);
    KtGePoint3d position;
    double rotation = 0;
    if (KtPolyCtrlHeld(event) || m_savedCount == 2) {
        if (m_savedCount == 1) {
            SetMsgPrompt(kIdsEnterAlignedAngle);
            return;
        }
        const KtGePoint3d& a = m_saves[0].world;
        const KtGePoint3d& b = m_saves[1].world;
        // Equal points give no direction, so the second is taken back and the base stays for
        // another click. Z is ignored because the rotation lies in the XY plane.
        if (a.x == b.x && a.y == b.y) {
            UnsaveXYZ(0);
            return;
        }
        // From (0, 0) to (5, 5) this is atan2(5, 5), an eighth of a turn counterclockwise. The
        // drawing's own marker angle is left alone.
        rotation = std::atan2(b.y - a.y, b.x - a.x);
        position = a;
    } else {
        rotation = m_dwg ? double(m_dwg->MarkerAngle()) : 0.0;
        position = m_saves[0].world;
    }
    PlaceRecord(position, rotation);
    KtAddMarker(m_dwg, m_rubber.marker, m_commandId);
    Restart();
}

// The turn is added to the drawing's marker angle, so markers placed later get it too. A step of 0
// changes nothing, a non-finite one is not added, and keys that don't turn go to the base class.
int KtCmd_MarkerPoint::KeyUp(KtEvent* event)
{
    if (!event || !m_dwg)
        return KtCmd::KeyUp(event);
    double step = 0;
    if (!KtPolyTurnKey(event, m_dwg->PlusMinusAngle(), step))
        return KtCmd::KeyUp(event);
    if (step == 0)
        return 1;
    if (std::isfinite(step))
        m_dwg->SetMarkerAngle(KtGeAngle::Normal(double(m_dwg->MarkerAngle()) + step));
    ForceMove(event->GetView());
    return 1;
}

// ---- KtCmd_MarkerAlign ----

void KtCmd_MarkerAlign::Start()
{
    EnableMove(1);
    EnableLBDown(1);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetRubberband(kRbMarker, 0);
    SetMsgPrompt(kIdsSelectEntity);
    SetCursor(kPickCursor, 0);
    KtCmd::Start();
}

// Null when nothing is hit, which callers test before they use type. For a group the pick record
// names the member that was hit, so alignment works on that member's geometry.
KtDbEntity* KtCmd_MarkerAlign::EntityUnder(KtEvent* event, unsigned search, int& type)
{
    KtView* view = event ? event->GetView() : nullptr;
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    if (!dwg)
        return nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    KtDbEntity* entity = nullptr;
    type = CAD_FindEntity(view, &device, &entity, m_commandId, 0, search, nullptr, 1);
    if (type == kFindNoEntity || !entity)
        return nullptr;
    if (type == KtDbGroup::kType) {
        const KtPickRecord& record = dwg->PickRecord();
        entity = record.entity;
        type = record.type;
    }
    return entity;
}

// Uses the same defaults as PlaceRecord but writes to the caller's marker, so LBDown can build one
// without touching the preview record.
void KtCmd_MarkerAlign::Fill(KtGeMarker& marker, const KtGePoint3d& position, double rotation) const
{
    const KtGePoint2d scale = m_dwg ? m_dwg->MarkerScale() : KtGePoint2d(1, 1);
    marker.Set(position.x, position.y, scale.x, scale.y, KtGeAngle::Normal(std::isfinite(rotation) ? rotation : 0));
    marker.m_type = m_dwg ? m_dwg->MarkerType() : 0;
}

// Returns 1 for a straight segment, 2 for an arc, and 0 if no segment was found or its bulge gave
// no arc. line is filled in the arc case too, because its ends are the input of the conversion.
int KtCmd_MarkerAlign::PolySegment(KtDbEntity* entity, const KtGePoint3d& point, AcGeLineSeg3d* line,
    KtGeCircArc2d* arc) const
{
    double bulge = 0;
    if (!m_dwg || !CAD_EntPickPolySegLine(m_dwg, &point, entity, nullptr, line, &bulge, kPolySegNone))
        return 0;
    if (std::fabs(bulge) <= kZeroBulge)
        return 1;
    return CAD_GeoBulgeToArc(line->startPoint(), line->endPoint(), bulge, arc) == KT_STATUS_OK ? 2 : 0;
}

// Reduces an entity to one of two shapes: 1 with line set, 2 with arc set, 0 when there is no
// usable shape, -1 when the type number and the object's class disagree. A circle is returned in
// arc, provided circles is true. point matters for polylines alone, where it selects the segment.
int KtCmd_MarkerAlign::Geometry(KtDbEntity* entity, int entityType, const KtGePoint3d& point, bool circles,
    AcGeLineSeg3d& line, KtGeCircArc2d& arc) const
{
    if (entityType == KtDbLine::kType) {
        auto* l = dynamic_cast<KtDbLine*>(entity);
        if (!l)
            return -1;
        line.set(l->startPoint(), l->endPoint());
        return 1;
    }
    if (entityType == KtDbArc::kType) {
        auto* a = dynamic_cast<KtDbArc*>(entity);
        if (!a)
            return -1;
        a->GetARC(arc);
        return 2;
    }
    if (circles && entityType == KtDbCircle::kType) {
        auto* c = dynamic_cast<KtDbCircle*>(entity);
        if (!c)
            return -1;
        c->GetCIRCLE(arc);
        return 2;
    }
    return IsPoly(entityType) ? PolySegment(entity, point, &line, &arc) : 0;
}

void KtCmd_MarkerAlign::Move(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapPlain, 0))
        return;
    int type = 0;
    KtDbEntity* entity = EntityUnder(event, kHoverSearch, type);
    Unrubberband(event->GetView(), 0);
    if (!entity)
        return;
    // Slot 0 is filled by hand without counting a saved point, because KtCmd_MarkerAlignEntity
    // starts its snap from there. Preview and press can then share AlignToEntity.
    m_saves[0].world = event->WorldPoint();
    m_saves[0].x = event->GetMouseX();
    m_saves[0].y = event->GetMouseY();
    if (AlignToEntity(event, event->GetView(), entity, type, m_rubber.marker) == KT_STATUS_OK) {
        m_rubber.markerType = m_rubber.marker.m_type;
        Rubberband(event->GetView(), 0);
    }
}

void KtCmd_MarkerAlign::LBDown(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapPlainSave, 0))
        return;
    int type = 0;
    KtDbEntity* entity = EntityUnder(event, kPressSearch, type);
    if (!entity) {
        UnsaveXYZ(0x2);
        return;
    }
    Unrubberband(event->GetView(), 0);
    if (m_savedCount != m_maxSaves)
        return;
    KtGeMarker marker;
    if (AlignToEntity(event, event->GetView(), entity, type, marker) == KT_STATUS_OK) {
        KtAddMarker(m_dwg, marker, m_commandId);
        Restart();
    } else {
        // Without an alignment the point is taken back, so the next press starts with a free slot.
        UnsaveXYZ(0x2);
    }
}

// ---- KtCmd_MarkerAlignEnd ----

KtStatus KtCmd_MarkerAlignEnd::AlignToEntity(KtEvent*, KtView* view, KtDbEntity* entity, int entityType,
    KtGeMarker& marker)
{
    const KtGePoint3d ref = Reference();
    // The pick radius in pixels becomes a distance in the drawing: 5 pixels at 0.1 units a pixel
    // give 0.5.
    const double tolerance = KtIni::GetIndex(kPickRadius) * (view ? view->onePixel() : 1.0);
    AcGeLineSeg3d line;
    KtGeCircArc2d arc;
    const int kind = Geometry(entity, entityType, ref, false, line, arc);
    if (kind < 0)
        return NotAligned();
    KtGePoint3d at;
    KtGeAngle angle;
    if (kind == 1) {
        // The point must lie within the tolerance of the segment.
        const KtGePoint3d s = line.startPoint();
        const KtGePoint3d e = line.endPoint();
        const double dx = e.x - s.x, dy = e.y - s.y;
        const double len2 = dx * dx + dy * dy;
        // A segment without length has no direction and would cause a division by zero below; the
        // negated test also catches NaN.
        if (!(len2 > 0) || !std::isfinite(tolerance))
            return NotAligned();
        // t is the place of ref along the segment, 0 at its start and 1 at its end. For (0, 0) to
        // (10, 0) and ref (12, 1), t = 1.2 is cut to 1, near is (10, 0) and the distance about
        // 2.24. For ref (4, 0.3), t = 0.4, near is (4, 0) and the distance 0.3.
        const double t = ((ref.x - s.x) * dx + (ref.y - s.y) * dy) / len2;
        const double tc = std::fmin(std::fmax(t, 0.0), 1.0);
        const KtGePoint3d near(s.x + tc * dx, s.y + tc * dy, 0);
        if (std::hypot(ref.x - near.x, ref.y - near.y) > tolerance)
            return NotAligned();
        if (CAD_GeoSegAngleAtPoint(line, near, &at, &angle) != KT_STATUS_OK)
            return NotAligned();
        at = near;
    } else if (kind == 2) {
        KtGePoint3d end;
        // Unlike a segment, which may be hit anywhere along its length, an arc is refused unless
        // an end is found for ref with this tolerance.
        if (!CAD_GeoPickArcEnd(arc, ref, &end, tolerance))
            return NotAligned();
        if (CAD_GeoArcAngleAtPoint(arc, ref, &at, &angle) != KT_STATUS_OK)
            return NotAligned();
    } else {
        // A circle has no end; other kinds are not aligned.
        return NotAligned();
    }
    Fill(marker, at, angle);
    return KT_STATUS_OK;
}

// ---- KtCmd_MarkerAlignEntity ----

KtStatus KtCmd_MarkerAlignEntity::AlignToEntity(KtEvent* event, KtView* view, KtDbEntity* entity, int entityType,
    KtGeMarker& marker)
{
    if (!event || !view)
        return NotAligned();
    // The saved point is first snapped to the entity; the snapped point, not the pointer, then
    // selects the polyline segment and gives the angle.
    KtSnap snap(m_saves[0].x, m_saves[0].y, m_saves[0].world);
    if (!CAD_SnapToEntity(&snap, view, entity, event->GetFlags()) || !Finite(snap.snapped))
        return NotAligned();
    const KtGePoint3d p = snap.snapped;
    KtGePoint3d at;
    KtGeAngle angle;
    AcGeLineSeg3d line;
    KtGeCircArc2d arc;
    const int kind = Geometry(entity, entityType, p, true, line, arc);
    if (kind < 0)
        return NotAligned();
    if (kind == 1) {
        if (CAD_GeoSegAngleAtPoint(line, p, &at, &angle) != KT_STATUS_OK)
            return NotAligned();
    } else if (kind == 2) {
        if (CAD_GeoArcAngleAtPoint(arc, p, &at, &angle) != KT_STATUS_OK)
            return NotAligned();
    } else {
        return NotAligned();
    }
    // marker is written as the last step, so a refusal leaves it as it was.
    Fill(marker, at, angle);
    return KT_STATUS_OK;
}
