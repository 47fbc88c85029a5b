/*
 * Finds the boundary under the pointer, offsets it to the pointer's side and turns the result into
 * an edging polyline or a paver band. Move and LBDown both go through TrackEdge, which picks on
 * the screen and converts to world coordinates, and TrackEntity, which leaves the offset shape in
 * the command's rubber polyline. Click reads that polyline, so it must follow a successful track.
 * The derived commands change the outcome by overriding Distance, OffsetCurve and AddEntity. The
 * picked uid, type and boundary copy stay in members between the track and AddEntity.
 */
#include "planner/commands/LvEdgingCommands.h"

#include <algorithm>
#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtProperty.h"
#include "core/geomops/CAD_OffsetPoly.h"
#include "core/landscape/LvApp.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "planner/commands/LvPaverCommands.h"
#include "planner/commands/LvPaverPath.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

// The pick under the pointer: the pick kind, its hit and search flags.
constexpr int kPickKind = 188;
constexpr unsigned kPickHitFlags = 8192;
constexpr unsigned kPickSearch = 1040;
// The command's poly flags: vertex data present.
constexpr uint32_t kPolyFlagsWidths = 0x20;
// The pick cursor, the polyline rubber band and the offset copy's flags.
constexpr int kCursorPick = 4;
constexpr int kRubberbandPoly = 2;
constexpr uint32_t kRubberbandOffset = 0x40000000u;
// "All Sides" of the areas' soldier sides.
constexpr int kAllSides = 1;
// The edit bar's offset-distance control.
constexpr int kControlOffsetDistance = 2361;
constexpr double kBulgeZero = 1e-6;

// TrackEntity takes these types once its cast to KtDbPoly has worked; type 7, the curve, is then
// offset by a route of its own.
bool IsBoundaryType(int type) { return type >= 4 && type <= 7; }

// The nearest segment of a run of points to p: its two ends; false for
// fewer than two points.
bool NearestSegment(const KtGePoint3d* points, uint32_t count, bool closed, const KtGePoint3d& p, KtGePoint3d& a,
    KtGePoint3d& b)
{
    if (!points || count < 2)
        return false;
    // A closed run has one more segment, from the last point back to the first, which the modulo
    // below reaches: 4 closed points give 4 segments, the last from point 3 to point 0.
    const uint32_t segments = closed ? count : count - 1;
    double best = -1;
    for (uint32_t i = 0; i < segments; ++i) {
        const KtGePoint3d& s = points[i];
        const KtGePoint3d& e = points[(i + 1) % count];
        const double dx = e.x - s.x, dy = e.y - s.y;
        const double length2 = dx * dx + dy * dy;
        // The foot of the perpendicular as a fraction of the segment, clamped so that beyond an
        // end the end point counts. For (0,0) to (10,0) and p at (12,5), 1.2 becomes 1 and the
        // squared distance is 4 + 25 = 29.
        double t = length2 > 0 ? ((p.x - s.x) * dx + (p.y - s.y) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double qx = s.x + t * dx - p.x, qy = s.y + t * dy - p.y;
        const double d = qx * qx + qy * qy;
        // A segment without length has no direction to judge a side by, so it is passed over; if
        // all are such, best stays -1 and the result is false. On a tie the earlier segment stays.
        if (length2 > 0 && (best < 0 || d < best)) {
            best = d;
            a = s;
            b = e;
        }
    }
    return best >= 0;
}

} // namespace

// The result is 1 or -1 and never 0, since TrackEntity multiplies the offset distance by it. A
// point exactly on a straight segment's line gives -1, and so does an arc whose ends coincide.
int LvSegmentSide(const KtGePoint3d& point, const KtGePoint3d& start, const KtGePoint3d& end, double bulge)
{
    // Written as a negated comparison so that a NaN bulge is also taken as straight.
    if (!(std::fabs(bulge) >= kBulgeZero)) {
        // The point against the segment's right-hand normal.
        const double dx = end.x - start.x, dy = end.y - start.y;
        // From (0,0) to (10,0) with the point at (3,-2) this is 3 * 0 + 2 * 10 = 20, so the point
        // is on the right and the result is 1.
        const double dot = (point.x - start.x) * dy - (point.y - start.y) * dx;
        return dot > 0 ? 1 : -1;
    }
    // The arc's centre on the chord's left normal, (c / 2)(1 - b^2) / (2b)
    // from its middle.
    const double cx = end.x - start.x, cy = end.y - start.y;
    const double chord = std::hypot(cx, cy);
    if (!(chord > 0))
        return -1;
    // Chord 10 and bulge 0.5 give 5 * 0.75 / 1 = 3.75, and so a radius of 6.25; bulge 1 gives 0, a
    // half circle centred on the chord's middle. A negative bulge changes the sign and puts the
    // centre across the chord.
    const double h = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const double ox = (start.x + end.x) / 2 - cy / chord * h;
    const double oy = (start.y + end.y) / 2 + cx / chord * h;
    const double radius = std::hypot(start.x - ox, start.y - oy);
    const int side = std::hypot(point.x - ox, point.y - oy) > radius ? 1 : -1;
    return bulge < 0 ? -side : side;
}

LvPlannerDwg* LvCmd_AddEdging::Planner() const { return LvPaverDrawing(GetDwg()); }

int LvCmd_AddEdging::PlannerId() const { return m_plannerId ? m_plannerId : kLvCmdAddEdging; }

int LvCmd_AddEdging::Init(unsigned wParam, long lParam)
{
    m_plannerId = GetCommandID() ? GetCommandID() : kLvCmdAddEdging;
    const bool paver = m_plannerId == kLvCmdPaverOffsetEdging || m_plannerId == kLvCmdPaverFromOffsetEdge;
    if (LvPlannerDwg* drawing = Planner()) {
        drawing->SetPlannerValue(paver ? LvPlannerDwg::kPathWidth : LvPlannerDwg::kEdgingWidth, nullptr);
        drawing->SetSegmentBulge(0);
        if (paver)
            drawing->SetPolyGroup2(LvApp::kEdging);
    }
    SetPolyOptions(0);
    // The planner value is already set by now, so both failing exits below call
    // RestoreSegmentWidths before they return 0.
    if (!KtCmd_Poly::Init(wParam, lParam)) {
        if (LvPlannerDwg* drawing = Planner())
            drawing->RestoreSegmentWidths();
        return 0;
    }
    LvPlannerBarBuilders* builders = LvGetPlannerBarBuilders();
    const int group = m_plannerId == kLvCmdPaverFromOffsetEdge ? LvApp::kPaver : LvApp::kEdging;
    if (!builders || !builders->SetPolyControls(group, m_plannerId)) {
        if (LvPlannerDwg* drawing = Planner())
            drawing->RestoreSegmentWidths();
        return 0;
    }
    return 1;
}

void LvCmd_AddEdging::Start()
{
    EnableMove(1);
    EnableLBDown(1);
    SetMsgPrompt(kPromptSelectPolygon);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetCursor(kCursorPick, 0);
    // OffsetInto asks KtPolyBufferVertices for the room of these same two buffers; change the pair
    // in both places or the limit no longer fits the storage.
    UsePolyBuffers(kPolyBufShapePoints, kPolyBufShapeVertices);
    // Forgets the last pick, so that AddEntity of the paver command finds no entity until a track
    // has succeeded again.
    m_pickedUid = 0;
    m_pickedType = kNothing;
    KtCmd::Start();
    SetCommandID(PlannerId());
}

void LvCmd_OffsetEdging::Start()
{
    LvCmd_AddEdging::Start();
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->SetFocusToControl(kControlOffsetDistance);
}

void LvCmd_AddEdging::End(unsigned wParam, long lParam)
{
    // Fetched before the base class ends the command, so that the restore afterwards need not ask
    // an ended command for its drawing.
    KtDwg* drawing = GetDwg();
    KtCmd_Poly::End(wParam, lParam);
    LvPaverRestore(drawing);
}

// The preview lies one edging width off the boundary to show the side, while the click gets 0 and
// so lands on the boundary itself.
double LvCmd_AddEdging::Distance(bool preview) const
{
    const LvPlannerDwg* drawing = Planner();
    return preview && drawing ? drawing->PlannerValue(LvPlannerDwg::kEdgingWidth) : 0.0;
}

// Ignores the preview flag: the copy is placed where it was shown.
double LvCmd_OffsetEdging::Distance(bool) const
{
    const LvPlannerDwg* drawing = Planner();
    return drawing ? drawing->OffsetDistance() : 0.0;
}

// On false the rubber polyline keeps its old count and flags, but a failed offset may already have
// written into its buffers, so callers must not use the shape then.
bool LvCmd_AddEdging::OffsetInto(const KtGePoly& boundary, double d)
{
    KtGePoly& rubber = m_rubber.poly;
    const unsigned room = KtPolyBufferVertices(kPolyBufShapePoints, kPolyBufShapeVertices);
    if (!rubber.m_points || !rubber.m_vertices || !boundary.m_points || boundary.m_count < 2 || !std::isfinite(d))
        return false;
    if (d == 0) {
        // On the boundary itself.
        if (boundary.m_count > room)
            return false;
        std::copy(boundary.m_points, boundary.m_points + boundary.m_count, rubber.m_points);
        // A boundary without vertex data gets default vertices, because the flag set below
        // promises that the array is filled.
        for (uint32_t i = 0; i < boundary.m_count; ++i)
            rubber.m_vertices[i] = boundary.hasVertexData() ? boundary.m_vertices[i] : KtGeVertex();
        rubber.m_count = boundary.m_count;
        rubber.m_flags = boundary.m_flags | KtGePoly::kHasVertexData;
        return true;
    }
    // A separate record borrows the rubber polyline's buffers, with the count holding their
    // capacity on entry; count and flags are taken over only after the result has been checked.
    KtGePoly out;
    out.m_points = rubber.m_points;
    out.m_vertices = rubber.m_vertices;
    out.m_count = room;
    if (!CAD_OffsetPoly(boundary, d, 1.0, &out, room) || out.m_count < 2 || out.m_count > room)
        return false;
    // The vertex buffer may still hold an earlier shape's bulges and widths, which must be cleared
    // before the result is flagged as having vertex data.
    if (!(out.m_flags & KtGePoly::kHasVertexData))
        for (uint32_t i = 0; i < out.m_count; ++i)
            rubber.m_vertices[i] = KtGeVertex();
    rubber.m_count = out.m_count;
    rubber.m_flags = out.m_flags | KtGePoly::kHasVertexData;
    return true;
}

bool LvCmd_AddEdging::OffsetCurve(KtDbPoly&, double d) { return OffsetInto(m_boundary, d); }

bool LvCmd_OffsetEdging::OffsetCurve(KtDbPoly& curve, double d)
{
    LvPathEdge edge;
    if (!OffsetCurvePoly(&curve, d, 1.0, edge) || edge.Count() < 2)
        return false;
    const KtGePoly record = edge.Record();
    // The edge is offset already, so distance 0 just copies it into the command's buffers, with
    // the check against their room.
    return OffsetInto(record, 0);
}

// The pick is recorded last, after the side and the offset have worked. A failure can still have
// replaced m_boundary and its arrays, so the return value decides whether the members may be used.
int LvCmd_AddEdging::TrackEntity(KtDbEntity* entity, const KtGePoint3d& world, double tolerance, bool preview,
    bool* inside)
{
    if (inside)
        *inside = false;
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    const int type = entity ? entity->GetTYPE() : kNothing;
    if (!poly || !IsBoundaryType(type))
        return kNothing;
    KtGePoly record;
    if (!poly->GetPOLY(record) || !record.m_points || record.m_count < 2)
        return kNothing;
    // The boundary is copied into the command's own vectors and m_boundary pointed at them,
    // because AddEntity reads it later. Resizing either vector elsewhere would leave m_boundary
    // pointing at old storage.
    m_points.assign(record.m_points, record.m_points + record.m_count);
    m_vertices.assign(record.m_count, KtGeVertex());
    if (record.hasVertexData())
        std::copy(record.m_vertices, record.m_vertices + record.m_count, m_vertices.begin());
    m_boundary = record;
    m_boundary.m_points = m_points.data();
    m_boundary.m_vertices = m_vertices.data();
    m_boundary.m_flags |= KtGePoly::kHasVertexData;

    const double D = Distance(preview);
    int side = 0;
    if (type != KtDbPoly::kTypeCurve) {
        KtGePoint3d start, end;
        double bulge = 0;
        int index = kPolySegNone;
        // This gives the segment near the pointer with its bulge, so that an arc is judged by its
        // circle and not by its chord; no segment within tolerance means no track.
        if (!CAD_PickPolySeg(tolerance, &world, &m_boundary, nullptr, &index, &start, &end, &bulge, kPolySegNone))
            return kNothing;
        side = LvSegmentSide(world, start, end, bulge);
        if (!OffsetInto(m_boundary, side * D))
            return kNothing;
    } else {
        // The side of the curve's nearest run of points.
        uint32_t count = 0;
        // The curve is judged by its run of points, each step straight, hence bulge 0 below. The
        // tolerance plays no part here: the nearest step wins at whatever distance.
        const KtGePoint3d* curve = poly->GetCurvePts(0.0, count);
        KtGePoint3d a, b;
        if (!NearestSegment(curve, count, record.isClosed(), world, a, b))
            return kNothing;
        side = LvSegmentSide(world, a, b, 0);
        if (!OffsetCurve(*poly, side * D))
            return kNothing;
    }
    if (inside)
        *inside = side < 0;
    m_pickedUid = entity->GetUID();
    m_pickedType = type;
    SetRubberband(kRubberbandPoly, preview ? 0 : kRubberbandOffset);
    return type;
}

int LvCmd_AddEdging::TrackEdge(KtEvent* event, bool preview, bool* inside)
{
    if (inside)
        *inside = false;
    KtView* view = event && event->GetView() ? event->GetView() : GetView();
    if (!event || !view)
        return kNothing;
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    if (CAD_FindEntity(view, &device, &entity, kPickKind, kPickHitFlags, kPickSearch, nullptr, 1) == kFindNoEntity ||
        !entity)
        return kNothing;
    KtSnap snap(event->GetMouseX(), event->GetMouseY());
    if (!SnapDCtoWC(view, snap, 0))
        return kNothing;
    // The pick radius is in pixels: 5 pixels at 0.1 units each make a tolerance of 0.5. A negative
    // setting counts as 0.
    const double tolerance = std::max(0, KtIni::GetIndex(kPickRadius)) * view->onePixel();
    return TrackEntity(entity, snap.snapped, tolerance, preview, inside);
}

void LvCmd_AddEdging::Move(KtEvent* event)
{
    KtView* view = event && event->GetView() ? event->GetView() : GetView();
    // The drawn preview goes first, since tracking overwrites the polyline it was drawn from.
    Unrubberband(view, 0);
    if (TrackEdge(event, true, nullptr) != kNothing)
        Rubberband(view, 0);
}

void LvCmd_AddEdging::LBDown(KtEvent* event)
{
    KtView* view = event && event->GetView() ? event->GetView() : GetView();
    Unrubberband(view, 0);
    bool inside = false;
    // Tracked afresh and not taken from the last Move, because the click's distance can differ
    // from the preview's.
    if (TrackEdge(event, false, &inside) != kNothing)
        Click(event, inside);
    Restart();
}

KtDbEntity* LvCmd_AddEdging::Click(KtEvent* event, bool inside)
{
    LvPlannerDwg* drawing = Planner();
    KtGePoly& rubber = m_rubber.poly;
    if (!drawing || !rubber.m_points || !rubber.m_vertices || rubber.m_count < 2)
        return nullptr;
    // The width goes on both ends of each vertex before AddEntity, which builds from this
    // polyline; the paver command strips it again.
    const double w = drawing->PlannerValue(LvPlannerDwg::kEdgingWidth);
    for (uint32_t i = 0; i < rubber.m_count; ++i) {
        rubber.m_vertices[i].startWidth = w;
        rubber.m_vertices[i].endWidth = w;
    }
    rubber.m_flags |= kPolyFlagsWidths;
    KtDbEntity* entity = AddEntity(event, 0);
    if (!entity)
        return nullptr;
    drawing->SetPolyGroup(entity);
    if (PlannerId() != kLvCmdAddEdging || !drawing->PaverEdge() || drawing->SoldierSides() != kAllSides)
        return entity;
    // The band and course along the new edging, on the pointer's side.
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    KtGePoly geometry;
    if (!poly || !poly->GetPOLY(geometry))
        return entity;
    if (poly->GetTYPE() == KtDbPoly::kTypeCurve) {
        uint32_t count = 0;
        const KtGePoint3d* curve = poly->GetCurvePts(0.0, count);
        const bool closed = geometry.isClosed();
        if (!curve || count < 2)
            return entity;
        std::vector<KtGePoint3d> points(curve, curve + count);
        // The closed flag already joins the end to the start, so the last point is dropped: 33
        // points become 32.
        if (closed && points.size() > 2)
            points.pop_back();
        KtGePoly plain;
        plain.m_flags = closed ? KtGePoly::kClosed : 0;
        plain.m_count = uint32_t(points.size());
        plain.m_points = points.data();
        KtDbPoly temporary;
        temporary.SetProperty(poly->Property());
        if (temporary.SetPOLY(plain) != KT_STATUS_OK)
            return entity;
        // Same sign as in LvSegmentSide: minus for the left. The temporary poly is never added to
        // the drawing and lives only until this block ends.
        drawing->AddEdgingAlong(&temporary, plain, inside ? -w : w);
        return entity;
    }
    drawing->AddEdgingAlong(entity, geometry, inside ? -w : w);
    return entity;
}

KtDbEntity* LvCmd_PaverFromOffsetEdge::AddEntity(KtEvent* event, unsigned)
{
    LvPlannerDwg* drawing = Planner();
    KtDbDrawing* host = drawing ? drawing->EntityHost() : nullptr;
    // Looked up again by uid, so an entity that has gone since the track gives null and no paver
    // is made.
    KtDbEntity* picked = host && m_pickedUid ? host->FindEntityByUID(m_pickedUid) : nullptr;
    auto* poly = dynamic_cast<KtDbPoly*>(picked);
    if (!poly)
        return nullptr;
    LvPathEdge first, second;
    if (m_pickedType == KtDbPoly::kTypeCurve) {
        uint32_t count = 0;
        const KtGePoint3d* curve = poly->GetCurvePts(0.0, count);
        if (!curve || count < 2)
            return nullptr;
        first.points.assign(curve, curve + count);
    } else if (!first.Assign(m_boundary)) {
        return nullptr;
    }
    // The copy without the click's edging widths.
    KtGePoly offset = m_rubber.poly;
    offset.m_flags &= ~kPolyFlagsWidths;
    if (!second.Assign(offset))
        return nullptr;
    for (KtGeVertex& v : second.vertices)
        v.startWidth = v.endWidth = 0;
    KtProperty record;
    const KtProperty* own = GetPolyProps(event, &record);
    const KtProperty property = own ? *own : KtProperty(drawing);
    // Opened before the band is built, so that the new paver and the removal of the picked entity
    // fall in the same undo step.
    drawing->UndoOpen(PlannerId());
    KtDbPoly* paver = BuildPaverBand(drawing, property, first, second);
    if (!paver)
        return nullptr;
    // Reached only with a paver made, so a failed band leaves the boundary in place. The uid is
    // cleared with the entity, as it no longer names anything to find.
    if (drawing->DeleteSelection()) {
        if (KtDbEntities* entities = drawing->Entities())
            entities->Erase(picked);
        picked->Delete(0);
        m_pickedUid = 0;
    }
    return paver;
}

void LvInstallEdgingCommands()
{
    KtRegisterCommandClass("LvCmd_AddEdging", [] { return static_cast<KtCmd*>(new LvCmd_AddEdging); });
    KtRegisterCommandClass("LvCmd_OffsetEdging", [] { return static_cast<KtCmd*>(new LvCmd_OffsetEdging); });
    KtRegisterCommandClass("LvCmd_PaverOffsetEdging", [] { return static_cast<KtCmd*>(new LvCmd_PaverOffsetEdging); });
    KtRegisterCommandClass(
        "LvCmd_PaverFromOffsetEdge", [] { return static_cast<KtCmd*>(new LvCmd_PaverFromOffsetEdge); });
}
