/*
 * Draws copies of lines, arcs, circles, polylines, curves and ellipses, either at the drawing's
 * offset distance or through a clicked point. Both commands find the curve with PickCurve and read
 * it in drawing coordinates, mapping a member of an insert or group by its block matrix. The
 * result is left in m_rubber, where the rubber band shows it and the add functions receive it
 * through the command. KtCmd_DrawOffset does all of this anew at every move and press.
 * KtCmd_DrawParallel keeps the geometry of its first click and derives copies from it in Through,
 * looking the picked entity up by UID in between because it may be deleted meanwhile.
 */
#include "core/draw/KtCmd_DrawOffset.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/CAD_EntAddByCommand.h"
#include "core/draw/KtCmd_Line.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtCtl_DrawOffset.h"
#include "core/edit/CAD_SnapPoints.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtPickRecord.h"
#include "core/entities/KtProperty.h"
#include "core/entities/KtSnap.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoOffset.h"
#include "core/geomops/CAD_OffsetPoly.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Bulges below this count as straight, and distances below it as lying on the curve itself.
constexpr double kZero = 1e-6;
// The pick: the hit request's flags; the search of a build and of a
// preview (which never cycles with Alt).
constexpr unsigned kPickHitFlags = 0x2000;
constexpr unsigned kPickBuild = 0x10;
constexpr unsigned kPickPreview = 0x410;
// Snap requests: the parallel's click (object snap once a point is saved,
// the lock before; the point not saved by the snap) and its hover.
constexpr unsigned long kSnapParallelClick = 0x60000;
constexpr unsigned long kSnapHover = 0x8200000;
// The snap engine's caller bit of a hover, and the nearest-point mode.
constexpr unsigned long kSnapEngineHover = 0x200000;
constexpr std::uint32_t kSnapModeNearest = 4;
// UnsaveXYZ without the warning sound.
constexpr unsigned kUnsaveQuiet = 0x2;
constexpr int kCursorPick = 4;
constexpr int kTypeInsert = 14;
// The rubber band's parameter of a fitted and of a spline copy.
constexpr uint32_t kRbFittedCopy = 0x100;
// These two only tell the rubber band how to show a curve's copy; the geometry comes from
// OffsetInto in both cases.
constexpr uint32_t kRbSplineCopy = 0x200;
// The most samples an ellipse's offset takes, whatever EllipseSegments says.
constexpr long long kMostEllipseSamples = 32000;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool IsPolyType(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

bool FinitePoly(const KtGePoly& poly)
{
    for (uint32_t i = 0; i < poly.m_count; ++i)
        if (!Finite(poly.m_points[i]))
            return false;
    // Fewer than two points are no polyline, so an empty result is refused together with one that
    // has a point that is no number.
    return poly.m_count >= 2;
}

KtDwg* DrawingOf(const KtEvent* event, KtDwg* fallback)
{
    KtView* view = event ? event->GetView() : nullptr;
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    return dwg ? dwg : fallback;
}

// The entity under the event's pointer as both commands pick it. With
// insertLayer an insert's own layer is the pick's (an insert without one
// is refused, as a pick on another layer is); else the layer of the member
// used.
bool PickCurve(KtEvent* event, int commandId, unsigned search, bool insertLayer, KtOffsetPick& pick)
{
    KtView* view = event ? event->GetView() : nullptr;
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    if (!dwg)
        return false;
    KtDbEntities* entities = dwg->Entities();
    // When the drawing names a layer here, only curves on that layer can be picked; kOffsetNoLayer
    // lifts the restriction.
    const std::int32_t wanted = entities ? entities->GetDuplicateLayer(nullptr) : kOffsetNoLayer;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    KtDbEntity* entity = nullptr;
    int type = CAD_FindEntity(view, &device, &entity, commandId, kPickHitFlags, search, nullptr, 1);
    if (type == kFindNoEntity || !entity)
        return false;
    pick = KtOffsetPick();
    // The UID is taken before entity is replaced by the member below, so it names the insert or
    // group itself. PickedAlive searches the drawing for that one.
    pick.uid = entity->GetUID();
    std::int32_t layer = entity->Property().Layer();
    if (type == kTypeInsert || type == KtDbGroup::kType) {
        // For an insert or group the search leaves the member it hit, with its type and matrix, in
        // the drawing's pick record. It is read right after the search, before another pick can
        // overwrite it.
        const KtPickRecord& record = dwg->PickRecord();
        if (!record.entity)
            return false;
        if (!(insertLayer && type == kTypeInsert))
            layer = record.entity->Property().Layer();
        else if (layer == kOffsetNoLayer)
            return false;
        // The member's geometry is in block coordinates; callers must apply this matrix whenever
        // inBlock is set. Groups set it as well as inserts.
        pick.matrix = record.matrix;
        pick.inBlock = true;
        entity = record.entity;
        type = record.type;
    }
    if (wanted != kOffsetNoLayer && layer != wanted)
        return false;
    pick.entity = entity;
    pick.type = type;
    pick.layer = layer;
    view->MapXYZ_DCtoWC(device, pick.click, 0);
    return Finite(pick.click);
}

// The polyline of a poly entity, cleaned on a copy of its own, into out;
// mapped by the block matrix when the pick went into a block.
bool ReadPoly(const KtDbEntity& entity, const KtOffsetPick& pick, KtOffsetPoly& out)
{
    std::unique_ptr<KtDbEntity> copy = entity.Copy();
    auto* poly = dynamic_cast<KtDbPoly*>(copy.get());
    if (!poly)
        return false;
    // The copy is detached from the drawing before the cleaning, so that dropping vertices there
    // concerns the copy alone.
    poly->SetDwg(nullptr);
    if (!CAD_CleanPoly(nullptr, poly, 0, 0))
        return false;
    // Counted after the cleaning, which may have left fewer vertices than the entity has.
    const uint32_t count = poly->VertexCount();
    if (count < 2)
        return false;
    out.Reserve(count + 1);
    // The count tells GetPOLY how much room there is. A larger count coming back would reach past
    // the arrays, so it is refused below.
    out.poly.m_count = count;
    if (!poly->GetPOLY(out.poly) || out.poly.m_count < 2 || out.poly.m_count > count)
        return false;
    if (pick.inBlock)
        for (uint32_t i = 0; i < out.poly.m_count; ++i)
            out.poly.m_points[i].transformBy(pick.matrix);
    return FinitePoly(out.poly);
}

// The segment of poly nearest point within the pick radius of view.
bool NearestSegment(KtView* view, const KtGePoly& poly, const KtGePoint3d& point, const KtProperty& property,
    int& index, KtGePoint3d& start, KtGePoint3d& end, double& bulge)
{
    const double pixel = view ? view->onePixel() : 0.0;
    // The pick radius is in pixels and is turned into drawing units: 5 pixels at 0.2 units each
    // allow 1 unit. Without a view the tolerance is 0.
    const double tolerance = static_cast<double>(KtIni::GetIndex(kPickRadius)) * pixel;
    return CAD_PickPolySeg(tolerance, &point, &poly, &property, &index, &start, &end, &bulge, kPolySegNone) != 0;
}

// d to the right of a straight segment, or outside an arc segment's
// circle (the side turned for a clockwise arc); -d to the other side.
double SignedDistance(double d, const KtGePoint3d& point, const KtGePoint3d& start, const KtGePoint3d& end,
    double bulge)
{
    // A point exactly on the line gives -d.
    if (std::fabs(bulge) < kZero)
        return KtGe::DotProduct(point, start, end) > 0 ? d : -d;
    KtGeCircArc2d arc;
    if (CAD_GeoBulgeToArc(start, end, bulge, &arc) != KT_STATUS_OK)
        return KtGe::DotProduct(point, start, end) > 0 ? d : -d;
    // For an arc segment the side is judged by distance from the centre, since a point can be
    // inside the circle and still beyond the chord. With radius 10, a point 13 from the centre and
    // d = 2, a counter-clockwise arc gives 2 and a clockwise one -2.
    const KtGePoint2d c = arc.Center();
    const double r = std::hypot(point.x - c.x, point.y - c.y);
    const double signedD = r > arc.Radius() ? d : -d;
    return bulge < 0 ? -signedD : signedD;
}

// The header of src (flags, width, bulge normal...) over out's arrays,
// holding the segment from index to the vertex after it.
void CutToSegment(const KtGePoly& src, int index, uint32_t flags, KtOffsetPoly& out)
{
    const int next = src.findNextVertex(index);
    out.Reserve(2);
    // The array pointers are saved because assigning src's header overwrites them; without putting
    // them back, the writes below would go into src itself.
    KtGePoint3d* points = out.poly.m_points;
    KtGeVertex* vertices = out.poly.m_vertices;
    out.poly = src;
    out.poly.m_points = points;
    out.poly.m_vertices = vertices;
    out.poly.m_count = 2;
    out.poly.m_flags = flags;
    const uint32_t i = static_cast<uint32_t>(index);
    // When there is no following vertex, the segment shrinks to its own start point instead of
    // reading past the end.
    const uint32_t j = next >= 0 && static_cast<uint32_t>(next) < src.m_count ? static_cast<uint32_t>(next) : i;
    points[0] = src.m_points[i];
    points[1] = src.m_points[j];
    // Without vertex data in src, the default vertices from Reserve remain.
    if (src.m_vertices) {
        vertices[0] = src.m_vertices[i];
        vertices[1] = src.m_vertices[j];
    }
}

// The offset of src by d into record, over the arrays of out.
bool OffsetInto(const KtGePoly& src, double d, KtOffsetPoly& out, KtGePoly& record)
{
    if (!std::isfinite(d) || src.m_count < 2)
        return false;
    // An offset can have more vertices than its source, so room is made for twice as many and 4
    // more: 5 points get 14. Reserve wipes out first, so src must not lie in it.
    out.Reserve(src.m_count * 2 + 4);
    KtGePoly made = out.poly;
    if (!CAD_OffsetPoly(src, d, 1, &made, out.Capacity()) || !FinitePoly(made))
        return false;
    // Written only on success, so a failed offset leaves the earlier record as it was. The record
    // points into out's arrays: out must live as long as it is used, and the next Reserve on out
    // makes it stale.
    record = made;
    return true;
}

// The ellipse in the plan, whole.
AcGeEllipArc2d PlanEllipse(const KtGeEllipArc3d& e)
{
    const AcGePoint3d c = e.center();
    const AcGeVector3d major = e.majorAxis(), minor = e.minorAxis();
    // The start and end angles are carried over, so an elliptical arc stays an arc here; Through
    // widens its own copy to a full turn for measuring.
    return AcGeEllipArc2d(AcGePoint2d(c.x, c.y), AcGeVector2d(major.x, major.y), AcGeVector2d(minor.x, minor.y),
        e.majorRadius(), e.minorRadius(), e.startAng(), e.endAng());
}

bool Outside(const KtGeEllipArc3d& e, const KtGePoint3d& point)
{
    // On an ellipse the distances to the two foci add up to twice the major radius. With radii 5
    // and 3 the foci lie 4 from the centre: (0,4) gives about 11.3 against 10 and is outside,
    // (0,2) about 8.9 and is inside. A point on the curve counts as inside.
    return point.distanceTo(e.focus1()) + point.distanceTo(e.focus2()) > 2 * e.majorRadius();
}

// The ellipse offset by d (inwards for a point inside it, outwards for one
// outside) into record, sampled by EllipseSegments x 8 / 3.
bool OffsetEllipse(const KtDwg& dwg, const KtGeEllipArc3d& e, const KtGePoint3d& side, double d, KtOffsetPoly& out,
    KtGePoly& record)
{
    if (!std::isfinite(d))
        return false;
    // 72 segments give 72 * 8 / 3 = 192 samples. The product is formed in long long, so a large
    // setting cannot overflow before the cap applies; a setting of 0 gives no samples and is
    // refused.
    const long long samples = std::min<long long>(static_cast<long long>(dwg.EllipseSegments()) * 8 / 3,
        kMostEllipseSamples);
    if (samples < 1)
        return false;
    // One point more than there are samples, for the end of the last piece.
    out.Reserve(static_cast<uint32_t>(samples) + 1);
    KtGePoly made = out.poly;
    // The sign runs against that of the arc segments above: here the negative distance goes
    // outwards.
    const double signedD = Outside(e, side) ? -d : d;
    if (!CAD_GeoOffsetCurveToPoly(PlanEllipse(e), signedD, static_cast<int>(samples), &made) || !FinitePoly(made))
        return false;
    record = made;
    return true;
}

template <class C> void Register(const char* name)
{
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

struct Registrations {
    Registrations()
    {
        Register<KtCmd_DrawOffset>("KtCmd_DrawOffset");
        Register<KtCmd_DrawParallel>("KtCmd_DrawParallel");
    }
};
// Constructing this object at program start registers both commands by name.
const Registrations kRegistrations;

} // namespace

void KtOffsetPoly::Reserve(std::uint32_t count)
{
    // Both arrays are refilled with defaults and poly is reset onto them, so pointers and contents
    // from before the call are lost. The header has to be filled in again afterwards.
    m_points.assign(count, KtGePoint3d());
    m_vertices.assign(count, KtGeVertex());
    poly = KtGePoly();
    poly.m_points = count ? m_points.data() : nullptr;
    poly.m_vertices = count ? m_vertices.data() : nullptr;
}

void ParallelThrough(const AcGeLineSeg3d& segment, const KtGePoint3d& point, AcGeLineSeg3d& out)
{
    const AcGePoint3d s = segment.startPoint(), e = segment.endPoint();
    // (nx, ny) is the segment turned by a quarter, and t is how many of its lengths the point lies
    // to that side. For (0,0) to (10,0) and the point (3,4), the normal is (0,10) and t = 40 / 100
    // = 0.4, so both ends move up by 4.
    const double nx = s.y - e.y, ny = e.x - s.x;
    const double nn = nx * nx + ny * ny;
    double dx = 0, dy = 0;
    // A segment without length has no normal; it is passed on unmoved instead of dividing by zero.
    if (nn != 0) {
        const double t = ((point.x - s.x) * nx + (point.y - s.y) * ny) / nn;
        dx = nx * t;
        dy = ny * t;
    }
    // The ends keep their own heights; only x and y are shifted.
    out.set(AcGePoint3d(s.x + dx, s.y + dy, s.z), AcGePoint3d(e.x + dx, e.y + dy, e.z));
}

bool InitOffsetControls(int commandId)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(commandId))
        return false;
    bar->AddControl(KtCtl_DrawOffset::kId, 0, false);
    bar->EndControlSet();
    return true;
}

// ---- KtCmd_DrawOffset ----

int KtCmd_DrawOffset::Init(unsigned wParam, long lParam)
{
    InitOffsetControls(m_commandId);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_DrawOffset::Start()
{
    EnableMove(1);
    EnableLBDown(1);
    SetMsgPrompt(kIdsSelectLinePolylineArcOrCircleCTRL);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetCursor(kCursorPick, 0);
    // The distance can be typed at once.
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->SetFocusToControl(KtCtl_DrawOffset::kId);
    // The last copy's record points into m_copy, so it is dropped before a new round.
    m_rubber.poly = KtGePoly();
    KtCmd::Start();
}

void KtCmd_DrawOffset::End(unsigned wParam, long lParam)
{
    // Start moved the keyboard focus into the distance field, and this gives it back.
    CAD_AppRestoreFocus();
    KtCmd::End(wParam, lParam);
}

void KtCmd_DrawOffset::Move(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView();
    // The old shape comes off first, because OffsetPicked overwrites the m_rubber contents it was
    // drawn from.
    Unrubberband(view, 0);
    if (OffsetPicked(event, true) != kOffsetNone)
        Rubberband(view, 0);
}

void KtCmd_DrawOffset::LBDown(KtEvent* event)
{
    if (!event)
        return;
    Unrubberband(event->GetView(), 0);
    OffsetPicked(event, false);
    // The command starts over after a press whether or not a copy was made, ready for the next
    // curve.
    Restart();
}

int KtCmd_DrawOffset::Refuse(bool preview)
{
    // A refused preview stays silent, since it would otherwise beep at every mouse move over an
    // unsuitable curve.
    if (!preview)
        Beep();
    return kOffsetNone;
}

int KtCmd_DrawOffset::OffsetPicked(KtEvent* event, bool preview)
{
    KtOffsetPick pick;
    // Finding nothing under the pointer is no refusal, so it gives no beep even on a press.
    // Otherwise the answer is the type of the picked entity, with the copy in m_rubber and either
    // the rubber band chosen or the entity added.
    if (!PickCurve(event, m_commandId, preview ? kPickPreview : kPickBuild, false, pick))
        return kOffsetNone;
    KtDwg* dwg = DrawingOf(event, m_dwg);
    KtView* view = event->GetView();
    m_layer = pick.layer;
    m_inBlock = pick.inBlock;
    const KtGePoint3d& q = pick.click;
    // A distance that is no number, or none at all, gives no copy.
    const double d = dwg ? dwg->OffsetDistance() : 0.0;
    if (!dwg || !std::isfinite(d) || !(d > 0))
        return Refuse(preview);
    KtDwgAddDrawing add(*dwg);
    const int type = pick.type;
    if (type == KtDbLine::kType) {
        AcGeLineSeg3d line;
        if (CAD_EntGetLine(&add, pick.entity, &line) != KT_STATUS_OK)
            return Refuse(preview);
        // The mapping comes before the offset, so the distance is in drawing units even for a
        // member of a scaled insert.
        if (pick.inBlock)
            line.transformBy(pick.matrix);
        AcGeLineSeg3d copy;
        if (!CAD_GeoOffsetSegToSide(line, d, q, &copy) || !CAD_GeoIsValidLine(copy)
            || !Finite(KtGePoint3d(copy.startPoint())) || !Finite(KtGePoint3d(copy.endPoint())))
            return Refuse(preview);
        m_rubber.line = copy;
        if (preview)
            SetRubberband(kRbLine, 0);
        else
            CAD_EntAddByLineCommand(this, event);
        return type;
    }
    if (type == KtDbArc::kType || type == KtDbCircle::kType) {
        const bool circle = type == KtDbCircle::kType;
        KtGeCircArc2d arc;
        const KtStatus got = circle ? CAD_EntGetCircle(&add, pick.entity, &arc) : CAD_EntGetArc(&add, pick.entity, &arc);
        if (got != KT_STATUS_OK)
            return Refuse(preview);
        if (pick.inBlock)
            arc.TransformBy(pick.matrix);
        double radius = arc.Radius();
        const KtGePoint2d c = arc.Center();
        // A click exactly on the circle counts as inside. With radius 5 and distance 5, an inside
        // click on a circle gives radius 10; an arc does not get this exception and goes through
        // CAD_GeoOffsetRadius.
        const bool inside = std::hypot(q.x - c.x, q.y - c.y) <= arc.Radius();
        // A circle offset inwards by its own radius would vanish: it grows.
        if (circle && inside && KtGe::IsEqualTo(arc.Radius(), d))
            radius = arc.Radius() + d;
        else if (!CAD_GeoOffsetRadius(arc, d, q, &radius))
            return Refuse(preview);
        if (!std::isfinite(radius))
            return Refuse(preview);
        arc.SetRadius(radius);
        if (circle ? !CAD_GeoIsValidCircle(arc) : !CAD_GeoIsValidArc(arc))
            return Refuse(preview);
        m_rubber.arc = arc;
        if (preview)
            SetRubberband(circle ? kRbCircle : kRbArc, 0);
        else
            (circle ? CAD_EntAddByCircleCommand(this, event) : CAD_EntAddByArcCommand(this, event));
        return type;
    }
    if (IsPolyType(type)) {
        if (!ReadPoly(*pick.entity, pick, m_picked))
            return Refuse(preview);
        int index = 0;
        KtGePoint3d start, end;
        double bulge = 0;
        // No segment within the pick radius ends quietly, like a pick that found nothing.
        if (!NearestSegment(view, m_picked.poly, q, pick.entity->Property(), index, start, end, bulge))
            return kOffsetNone;
        const double signedD = SignedDistance(d, q, start, end, bulge);
        const KtGePoly* source = &m_picked.poly;
        KtOffsetPoly segment;
        // With Ctrl held only the segment nearest the click is copied. The cut piece may be local,
        // because the result is written into m_copy.
        if (event->GetMouseFlags() & kEvtKeyCtrl) {
            // The closed flag is taken off, as a closed piece of two points would run back over
            // itself.
            CutToSegment(m_picked.poly, index, m_picked.poly.m_flags & ~KtGePoly::kClosed, segment);
            source = &segment.poly;
        }
        if (!OffsetInto(*source, signedD, m_copy, m_rubber.poly))
            return Refuse(preview);
        if (preview)
            SetRubberband(kRbPoly, 0);
        else
            CAD_EntAddByPolyCommand(this, event);
        return type;
    }
    if (type == KtDbPoly::kTypeCurve) {
        // The side is judged where the tangent lies: in the block for a
        // pick inside one.
        KtGePoint3d at = q;
        if (pick.inBlock)
            at.transformBy(pick.matrix.inverse());
        // The search below may move at onto the curve, where it no longer shows a side, so the
        // original position is kept for the test.
        const KtGePoint3d probe = at;
        if (!CAD_SnapOnCurve(dwg, pick.entity, at, &m_tangent, 1) || !ReadPoly(*pick.entity, pick, m_picked))
            return Refuse(preview);
        const double signedD =
            KtGe::DotProduct(probe, m_tangent.startPoint(), m_tangent.endPoint()) > 0 ? d : -d;
        // A curve is offset as a whole; Ctrl does not cut a segment out of it.
        if (!OffsetInto(m_picked.poly, signedD, m_copy, m_rubber.poly))
            return Refuse(preview);
        if (preview)
            SetRubberband(kRbPoly, m_picked.poly.isFittedCurve() ? kRbFittedCopy : kRbSplineCopy);
        else
            CAD_EntAddByPolyCommand(this, event);
        return type;
    }
    if (type == KtDbEllipse::kType) {
        KtGeEllipArc3d ellipse;
        if (CAD_EntGetEllipse(&add, pick.entity, &ellipse) != KT_STATUS_OK)
            return Refuse(preview);
        if (pick.inBlock)
            ellipse.TransformBy(pick.matrix);
        // The copy of an ellipse is a sampled polyline, so it is shown and added as one.
        if (!OffsetEllipse(*dwg, ellipse, q, d, m_copy, m_rubber.poly))
            return Refuse(preview);
        if (preview)
            SetRubberband(kRbPoly, 0);
        else
            CAD_EntAddByPolyCommand(this, event);
        return type;
    }
    return kOffsetNone;
}

// ---- KtCmd_DrawParallel ----

int KtCmd_DrawParallel::Init(unsigned wParam, long lParam)
{
    // The parallel has no controls of its own: the bar is emptied.
    if (KtControlBarFace* bar = KtEditBarFace())
        if (bar->BeginControlSet(0))
            bar->EndControlSet();
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_DrawParallel::Start()
{
    // Until a curve is picked there is nothing to show, so moves are off; LBUp turns them on after
    // the first click.
    EnableMove(0);
    EnableLBDown(1);
    EnableLBUp(1);
    SetMsgPrompt(kIdsSelectLinePolylineArcOrCircleCTRL);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetCursor(kCursorPick, 0);
    m_type = kOffsetNone;
    // With no type and no UID, PickedAlive and Through both answer false until a pick succeeds.
    m_uid = 0;
    m_rubber.poly = KtGePoly();
    KtCmd::Start();
}

void KtCmd_DrawParallel::End(unsigned wParam, long lParam)
{
    SetSnapDefault(1);
    KtCmd::End(wParam, lParam);
}

bool KtCmd_DrawParallel::PickedAlive() const
{
    // The search goes by UID and not by a kept pointer, which would dangle once the entity is
    // deleted.
    KtDbDrawing* host = m_dwg ? m_dwg->EntityHost() : nullptr;
    return host && m_uid != 0 && host->FindEntityByUID(m_uid) != nullptr;
}

bool KtCmd_DrawParallel::Pick(KtEvent* event)
{
    KtOffsetPick pick;
    // Here an insert is judged by its own layer rather than by that of the member hit, unlike in
    // KtCmd_DrawOffset.
    if (!PickCurve(event, m_commandId, kPickBuild, true, pick))
        return false;
    KtView* view = event->GetView();
    KtDwg* dwg = DrawingOf(event, m_dwg);
    if (!dwg)
        return false;
    // The click placed on the entity where it lies in the drawing.
    if (!pick.inBlock) {
        // The snap works on the entity's own coordinates, which are those of the drawing only
        // outside a block; a pick inside one keeps the plain click.
        KtSnap snap(event->GetMouseX(), event->GetMouseY());
        const int snapped = pick.type == KtDbPoly::kTypeCurve
            ? CAD_SnapFind(view, &snap, pick.entity, event->GetFlags() | kSnapEngineHover)
            : pick.entity->SnapPoint(view, snap, kSnapModeNearest, 0);
        if (snapped && Finite(snap.snapped)) {
            event->SetWorldPoint(snap.snapped);
            // LBUp has already stored the first point, so the stored one is corrected along with
            // the event's.
            m_saves[0].world = snap.snapped;
        }
    }
    SaveLastXYZ(m_saves[0].world, 0);
    KtDwgAddDrawing add(*dwg);
    const KtGePoint3d& q = pick.click;
    const int type = pick.type;
    if (type == KtDbLine::kType) {
        if (CAD_EntGetLine(&add, pick.entity, &m_segment) != KT_STATUS_OK)
            return false;
        if (pick.inBlock)
            m_segment.transformBy(pick.matrix);
        // m_segment keeps the original while m_rubber.line is replaced at each move. Through
        // starts from the original every time, so shifts do not add up.
        m_rubber.line = m_segment;
        SetRubberband(kRbLine, 0);
    } else if (type == KtDbArc::kType) {
        if (CAD_EntGetArc(&add, pick.entity, &m_arc) != KT_STATUS_OK)
            return false;
        if (pick.inBlock)
            m_arc.TransformBy(pick.matrix);
        m_rubber.arc = m_arc;
        SetRubberband(kRbArc, 0);
    } else if (type == KtDbCircle::kType) {
        if (CAD_EntGetCircle(&add, pick.entity, &m_circle) != KT_STATUS_OK)
            return false;
        if (pick.inBlock)
            m_circle.TransformBy(pick.matrix);
        m_rubber.arc = m_circle;
        SetRubberband(kRbCircle, 0);
    } else if (IsPolyType(type)) {
        if (!ReadPoly(*pick.entity, pick, m_kept))
            return false;
        int index = 0;
        KtGePoint3d start, end;
        double bulge = 0;
        if (!NearestSegment(view, m_kept.poly, q, pick.entity->Property(), index, start, end, bulge))
            return false;
        // This segment is the reference Through measures the distance and the side from, even when
        // the whole polyline is copied.
        m_segment.set(start, end);
        if (event->GetMouseFlags() & kEvtKeyCtrl) {
            KtOffsetPoly cut;
            // Of the flags only the one for vertex data is kept, so the piece is neither closed
            // nor of a special kind.
            CutToSegment(m_kept.poly, index, m_kept.poly.m_flags & KtGePoly::kHasVertexData, cut);
            // The cut has to be finished before this, since Reserve clears the polyline it was
            // read from. The header assignment then overwrites the array pointers, so they are
            // saved and put back before the two points are copied over.
            m_kept.Reserve(2);
            KtGePoint3d* points = m_kept.poly.m_points;
            KtGeVertex* vertices = m_kept.poly.m_vertices;
            m_kept.poly = cut.poly;
            m_kept.poly.m_points = points;
            m_kept.poly.m_vertices = vertices;
            std::copy(cut.poly.m_points, cut.poly.m_points + 2, points);
            std::copy(cut.poly.m_vertices, cut.poly.m_vertices + 2, vertices);
        }
        // The rubber band gets the flags but no points yet; Through supplies them at the first
        // move.
        m_rubber.poly = KtGePoly();
        m_rubber.poly.m_flags = m_kept.poly.m_flags;
        SetRubberband(kRbPoly, 0);
    } else if (type == KtDbPoly::kTypeCurve) {
        // Outside a block the snapped point is used. Inside one the click is taken back into block
        // coordinates, where the curve itself lies.
        KtGePoint3d at = m_saves[0].world;
        if (pick.inBlock) {
            at = q;
            at.transformBy(pick.matrix.inverse());
        }
        if (!CAD_SnapOnCurve(dwg, pick.entity, at, &m_segment, 1) || !ReadPoly(*pick.entity, pick, m_kept))
            return false;
        // The tangent was found in block coordinates and is mapped to the drawing, because Through
        // compares it with drawing points.
        if (pick.inBlock)
            m_segment.transformBy(pick.matrix);
        m_rubber.poly = KtGePoly();
        m_rubber.poly.m_flags = m_kept.poly.m_flags;
        SetRubberband(kRbPoly, m_kept.poly.isFittedCurve() ? kRbFittedCopy : kRbSplineCopy);
    } else if (type == KtDbEllipse::kType) {
        if (CAD_EntGetEllipse(&add, pick.entity, &m_ellipse) != KT_STATUS_OK)
            return false;
        if (pick.inBlock)
            m_ellipse.TransformBy(pick.matrix);
        SetRubberband(kRbPoly, 0);
    } else {
        return false;
    }
    // The pick is recorded only after everything has been read, so a failure on the way never
    // leaves a type with incomplete geometry behind it.
    m_type = type;
    m_layer = pick.layer;
    m_inBlock = pick.inBlock;
    m_uid = pick.uid;
    return true;
}

bool KtCmd_DrawParallel::Through(const KtGePoint3d& point)
{
    // Makes the copy of the kept geometry that passes through point, for the preview and the final
    // click alike, so what is added matches what was shown. False means there is no usable copy
    // for this point.
    if (!Finite(point))
        return false;
    if (m_type == KtDbLine::kType) {
        ParallelThrough(m_segment, point, m_rubber.line);
        return CAD_GeoIsValidLine(m_rubber.line) != 0;
    }
    if (m_type == KtDbArc::kType || m_type == KtDbCircle::kType) {
        KtGeCircArc2d arc = m_type == KtDbArc::kType ? m_arc : m_circle;
        const KtGePoint2d c = arc.Center();
        // The copy is concentric, and its radius is the distance from the centre: a centre at
        // (0,0) and the point (6,8) give 10. Too small a radius is left to the validity check.
        arc.SetRadius(std::hypot(point.x - c.x, point.y - c.y));
        if (m_type == KtDbArc::kType ? !CAD_GeoIsValidArc(arc) : !CAD_GeoIsValidCircle(arc))
            return false;
        m_rubber.arc = arc;
        return true;
    }
    if (IsPolyType(m_type) || m_type == KtDbPoly::kTypeCurve) {
        const KtGePoint3d s = m_segment.startPoint(), e = m_segment.endPoint();
        double distance = CAD_GeoDistToLine(point, s, e);
        // On the reference line the copy would coincide with the original, so there is none.
        if (!std::isfinite(distance) || std::fabs(distance) < kZero)
            return false;
        // Points to the right of the reference keep a positive distance, the others get a negative
        // one, which is the sign OffsetInto expects. For (0,0) to (10,0), the point (4,-3) gives 3
        // and (4,3) gives -3.
        if (KtGe::DotProduct(point, s, e) < 0)
            distance = -distance;
        return OffsetInto(m_kept.poly, distance, m_copy, m_rubber.poly);
    }
    if (m_type == KtDbEllipse::kType) {
        const AcGeEllipArc2d plan = PlanEllipse(m_ellipse);
        AcGeEllipArc2d whole = plan;
        // An elliptical arc is measured as a full ellipse; otherwise a point past its ends would
        // get the distance to an end point and not to the curve.
        whole.setAngles(0, 2 * M_PI);
        const double distance = whole.distanceTo(AcGePoint2d(point.x, point.y));
        if (!std::isfinite(distance) || distance < kZero || !m_dwg)
            return false;
        return OffsetEllipse(*m_dwg, m_ellipse, point, distance, m_copy, m_rubber.poly);
    }
    return false;
}

void KtCmd_DrawParallel::Move(KtEvent* event)
{
    if (!event || m_savedCount == 0)
        return;
    KtView* view = event->GetView();
    if (!PickedAlive()) {
        // The picked entity is gone, so its preview is removed and the command waits for a first
        // click again.
        Unrubberband(view, 0);
        Start();
        return;
    }
    // Without a snapped position the last preview stays on the screen.
    if (SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    SetMsgPrompt(kIdsEnterPoint);
    // The shape has to come off before Through changes m_rubber.
    Unrubberband(view, 0);
    const KtGePoint3d cursor = event->WorldPoint();
    if (Through(cursor)) {
        Rubberband(view, 0);
        return;
    }
    // A line, arc or circle through the cursor that cannot be is simply
    // not shown; an offset polyline or ellipse that fails starts over.
    const bool curve = IsPolyType(m_type) || m_type == KtDbPoly::kTypeCurve || m_type == KtDbEllipse::kType;
    if (!curve)
        return;
    const KtGePoint3d s = m_segment.startPoint(), e = m_segment.endPoint();
    // Through also answers false for a point on the reference line. That is a normal cursor
    // position and must not restart the command; an ellipse has no such line and skips the test.
    if (m_type != KtDbEllipse::kType && std::fabs(CAD_GeoDistToLine(cursor, s, e)) < kZero)
        return; // on the kept segment's line there is nothing to show yet
    Beep();
    Start();
}

void KtCmd_DrawParallel::LBUp(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView();
    // The picked entity is found again: a Delete or an undo since the pick
    // may have taken it.
    if (m_savedCount >= 1 && !PickedAlive()) {
        Unrubberband(view, 0);
        Start();
        return;
    }
    // The snap comes before the point is stored, because the save below takes its world position
    // from the event.
    SnapXYZ(event, kSnapParallelClick, 0);
    // The check protects the index into m_saves just below.
    if (m_savedCount >= GetMaxSave()) {
        Beep();
        return;
    }
    KtSave& save = m_saves[m_savedCount];
    save = KtSave{};
    save.kind = kSavePoint;
    save.x = event->GetMouseX();
    save.y = event->GetMouseY();
    save.snapFlags = kSnapDevice;
    save.world = event->WorldPoint();
    // The point counts as saved before Pick runs, since Pick corrects m_saves[0] and a failed pick
    // takes the point back through UnsaveXYZ.
    ++m_savedCount;
    if (m_savedCount == 1) {
        if (!Pick(event)) {
            // After a failed pick the command is back where it waits for a first click, with no
            // trace of an earlier pick.
            m_type = kOffsetNone;
            m_uid = 0;
            UnsaveXYZ(kUnsaveQuiet);
            return;
        }
        SetMsgPrompt(kIdsEnterPoint);
        EnableMove(1);
        SetSnapDefault(1);
        return;
    }
    const KtGePoint3d point = m_saves[1].world;
    SaveLastXYZ(point, 0);
    Unrubberband(view, 0);
    if (!Through(point)) {
        // Only the second point is taken back; the picked curve stays, so another point can be
        // tried.
        UnsaveXYZ(0); // refused with the warning sound; the command still waits
        return;
    }
    if (m_type == KtDbLine::kType)
        CAD_EntAddByLineCommand(this, event);
    else if (m_type == KtDbArc::kType)
        CAD_EntAddByArcCommand(this, event);
    else if (m_type == KtDbCircle::kType)
        CAD_EntAddByCircleCommand(this, event);
    else
        CAD_EntAddByPolyCommand(this, event);
    // The copy is added from m_rubber before the restart, because Start resets the polyline record
    // held there.
    Restart();
}
