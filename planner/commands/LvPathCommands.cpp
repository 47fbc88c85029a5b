/*
 * Carries the planner's drawn paths from the first click to the finished entity. Init saves the
 * command id, sets the drawing's segment widths and hands over to the core path command; AddEntity
 * turns the entered points into an entity and links it to a poly group; End gives the widths back
 * and stores the draw method in a static of the class, since the command object may not outlive
 * its run. Two paths build more than a polyline: a fillable wall goes through MakeWallBand, which
 * flattens arcs, offsets the result and replaces the drawn path, and the paved path goes through
 * Edges, which serves both the preview and the final band.
 */
#include "planner/commands/LvPathCommands.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtProperty.h"
#include "core/geomops/CAD_OffsetPoly.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "core/geomops/KtMakePoly.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "planner/commands/LvPaverCommands.h"
#include "planner/commands/LvPlannerBarBuilders.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "planner/drawing/LvPolyRead.h"

namespace {

// Anything smaller counts as nothing: two points as one, a bulge as a straight segment, a wall
// width as no band at all.
constexpr double kZero = 1e-6;
// The polyline option that spreads the segment width over every vertex.
constexpr uint32_t kPathPolyOptions = kPolyOptStartWidth;
// Straight steps per half circle of a two-point arc path.
constexpr unsigned kArcSteps = 32;
// The rubber band of the whole figure.
constexpr uint32_t kRbWhole = 0x10000000;
constexpr unsigned kPreviewFlags = 0x10000080;
// Lengths are written to fields as distances.
constexpr unsigned long kLengthKind = kCtlClassDistance;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// One NaN or infinite coordinate rejects the point, and Offset and CurveToPoly then reject the
// whole path.
bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool ReadPoly(const KtDbPoly& poly, LvPathEdge& out)
{
    out.Clear();
    return LvReadPoly(poly, out);
}

// Offsets source by d into out's own buffers, which CAD_OffsetPoly fills through the raw pointers
// in result. The sign of d picks the side, which MakeWallBand relies on for its two edges. out
// holds a usable edge only when this returns true.
bool Offset(const KtGePoly& source, double d, LvPathEdge& out)
{
    out.Clear();
    if (!std::isfinite(d) || source.m_count < 2)
        return false;
    // Two output points for each input point and two spare: a path of 4 points gets room for 10.
    // The same number is passed as the limit, and a larger count is refused before the vectors are
    // cut to size.
    const uint32_t room = 2 * source.m_count + 2;
    out.points.assign(room, KtGePoint3d());
    out.vertices.assign(room, KtGeVertex());
    KtGePoly result;
    result.m_points = out.points.data();
    result.m_vertices = out.vertices.data();
    result.m_count = room;
    if (!CAD_OffsetPoly(source, d, 1.0, &result, room) || result.m_count < 2 || result.m_count > room) {
        out.Clear();
        return false;
    }
    out.points.resize(result.m_count);
    out.vertices.resize(result.m_count);
    out.flags = result.m_flags;
    // The vertex buffer was filled with defaults to give the call somewhere to write. Without the
    // flag it holds no real data, so it is emptied to agree with out.flags.
    if (!(out.flags & KtGePoly::kHasVertexData))
        out.vertices.clear();
    for (const KtGePoint3d& p : out.points)
        if (!Finite(p))
            return false;
    return true;
}

// A curve path by its points, no more than half of MaxVertices of them;
// false when it has none or too many.
bool CurveToPoly(KtDbPoly& path, LvPathEdge& out)
{
    uint32_t count = 0;
    const KtGePoint3d* curve = path.GetCurvePts(0.0, count);
    const int32_t setting = KtIni::GetIndex(kMaxVertices);
    // A setting of zero or less falls back to 4096, so up to 2048 points pass; a setting of 1000
    // lets 500 through. The band made from the path has two edges, so the path alone may not use
    // the full number.
    const uint32_t most = (setting > 0 ? uint32_t(setting) : 4096u) / 2;
    if (!curve || count < 2 || count > most)
        return false;
    out.Clear();
    out.points.assign(curve, curve + count);
    out.flags = path.IsClosed() ? KtGePoly::kClosed : 0;
    // A closed curve may repeat its first point at the end. The closed flag already joins last to
    // first, so the repeat would be a side of no length in the offset. Only x and y are compared.
    if (path.IsClosed() && out.points.size() > 2 &&
        std::hypot(out.points.back().x - out.points[0].x, out.points.back().y - out.points[0].y) <= kZero)
        out.points.pop_back();
    for (const KtGePoint3d& p : out.points)
        if (!Finite(p))
            return false;
    return true;
}

// A path of fewer than three vertices whose first segment is an arc (and,
// closed, whose second is one too) by 32 straight steps a half circle; any
// other as it is.
bool ArcsToVertices(LvPathEdge& out)
{
    // These cases are a success with nothing changed: three or more points, fewer than two, no
    // vertex data, or a straight first segment. Bulges on longer paths stay in the vertex data.
    if (out.Count() >= 3 || out.vertices.empty() || std::fabs(out.vertices[0].bulge) < kZero || out.Count() < 2)
        return true;
    const bool closed = (out.flags & KtGePoly::kClosed) != 0;
    std::vector<KtGePoint3d> points;
    auto addArc = [&](const KtGePoint3d& a, const KtGePoint3d& b, double bulge) {
        // The arc's points from a to b, by the bulge's included angle.
        const double theta = 4 * std::atan(bulge);
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        // The chord divides below, so ends that coincide must fail here. The negated test also
        // catches a NaN chord.
        if (!(chord > kZero))
            return false;
        // From (0,0) to (2,0) with bulge 1: chord 2, radius 2 / (2 sin(pi/2)) = 1, h about 0, so
        // the centre is (1,0) and the start angle pi. Halfway round, at 3pi/2, the arc passes
        // (1,-1), to the right of the line from a to b.
        const double radius = chord / (2 * std::sin(std::fabs(theta) / 2));
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        const double ux = (b.x - a.x) / chord, uy = (b.y - a.y) / chord;
        // The centre lies left of a->b for a counter-clockwise arc of less
        // than a half turn, right of it for more.
        const double h = radius * std::cos(theta / 2) * (bulge > 0 ? 1 : -1);
        const double cx = mx - uy * h;
        const double cy = my + ux * h;
        const double start = std::atan2(a.y - cy, a.x - cx);
        // A half circle takes 32 steps, a quarter 16. The small subtraction keeps a rounding error
        // in theta from turning an exact 32 into 33. A bulge of at least kZero still gives one
        // step or more, so the division by steps holds.
        const unsigned steps = unsigned(std::ceil(kArcSteps * std::fabs(theta) / M_PI - 1e-9));
        // Only the first arc adds its own start; a second one carries on from the point the first
        // ended on.
        if (points.empty())
            points.push_back(a);
        for (unsigned i = 1; i <= steps; ++i) {
            const double t = start + theta * double(i) / double(steps);
            points.emplace_back(cx + radius * std::cos(t), cy + radius * std::sin(t), a.z);
        }
        return true;
    };
    if (!addArc(out.points[0], out.points[1], out.vertices[0].bulge))
        return false;
    if (closed) {
        // On a closed path the second vertex's bulge shapes the segment from point 1 back to point
        // 0. When that is straight it needs no points, as the closed flag draws it.
        const double back = std::fabs(out.vertices[1].bulge) >= kZero ? out.vertices[1].bulge : 0;
        if (back != 0) {
            if (!addArc(out.points[1], out.points[0], back))
                return false;
            // Two half circles give 1 + 32 + 32 = 65 points, the last of them point 0 again;
            // dropping it leaves 64.
            points.pop_back();
        }
    }
    // The steps replace the arc entirely: the bulges must go with the old points, or they would
    // bend the new short segments.
    out.points = points;
    out.vertices.clear();
    out.flags = closed ? KtGePoly::kClosed : 0;
    return true;
}

// The plain geometry of a wall path.
bool PlainGeometry(KtDbPoly& path, LvPathEdge& out)
{
    // A curve has to be read by its computed points, so it is sorted out before ReadPoly. Both
    // ways leave a path that CAD_CalcPoly and Offset can take.
    if (path.Type() == KtDbPoly::kTypeCurve)
        return CurveToPoly(path, out);
    return ReadPoly(path, out) && ArcsToVertices(out);
}

} // namespace

// ---- LvCmd_PolyPath -------------------------------------------------------------------------

// Before the stack has given the command its drawing, the active view's.
LvPlannerDwg* LvCmd_PolyPath::Planner() const { return LvPaverDrawing(m_dwg); }

// Linking comes after the base call because it needs the finished entity. Without a planner
// drawing the entity is still returned, unlinked.
KtDbEntity* LvCmd_PolyPath::AddEntity(KtEvent* event, unsigned flags)
{
    KtDbEntity* entity = KtCmd_Poly::AddEntity(event, flags);
    if (entity)
        if (LvPlannerDwg* drawing = Planner())
            drawing->SetPolyGroup(entity);
    return entity;
}

// ---- The seven linear items -------------------------------------------------------------------

int LvCmd_PlannerPath::Init(unsigned wParam, long lParam)
{
    // Read before the base Init runs, so that Start can put the same id back and the edit bar is
    // built for it.
    m_plannerId = GetCommandID();
    LvPlannerDwg* drawing = Planner();
    if (drawing) {
        // A width kind draws the segments at that item's width; -1, used by cables, linkable paths
        // and sprinkler pipes, draws them at zero width. RestoreSegmentWidths undoes either, below
        // on refusal or in End.
        if (m_widthKind >= 0)
            drawing->SetPlannerValue(m_widthKind, nullptr);
        else
            drawing->SetSegmentWidths(0);
        drawing->SetSegmentBulge(0);
    }
    closable = m_closable;
    // Each run starts open; of the remembered state these items bring back the draw method only.
    closed = false;
    pathType = m_remembered.pathType;
    m_polyOptions = kPathPolyOptions;
    LvPlannerBarBuilders* builders = LvGetPlannerBarBuilders();
    // The order matters: the edit bar's controls are set only once the base has accepted the
    // command.
    if (!KtCmd_PolyPath::Init(wParam, lParam) || !builders || !builders->SetPolyControls(m_group, m_plannerId)) {
        // A refused command gets no End: the widths go back here.
        if (drawing)
            drawing->RestoreSegmentWidths();
        return 0;
    }
    return 1;
}

// The saved id goes in after the base Start, so the command runs on under its own id whatever the
// base has set.
void LvCmd_PlannerPath::Start()
{
    KtCmd_PolyPath::Start();
    SetCommandID(m_plannerId);
}

void LvCmd_PlannerPath::End(unsigned wParam, long lParam)
{
    // What is needed after the base End is copied to locals here. The remembered reference stays
    // good without the command, because it is bound to a static of the concrete class.
    KtDwg* dwg = m_dwg;
    LvRememberedPath& remembered = m_remembered;
    const uint32_t type = pathType;
    // The base ends first: a path that Escape ends is added there with the
    // command's width. The command may be gone once its base has ended.
    KtCmd_RubberbandPoly::End(wParam, lParam);
    remembered.pathType = type;
    // No drawing, or one that is not a planner drawing, gives null, and there is nothing to put
    // back. The bulge is cleared so that an arc drawn last does not bend the next command's first
    // segment.
    if (auto* drawing = dynamic_cast<LvPlannerDwg*>(dwg)) {
        drawing->RestoreSegmentWidths();
        drawing->SetSegmentBulge(0);
    }
}

// One record for each class, handed by reference to the base constructor. Edging and paver edging
// share a width kind and a group, yet a method picked in one does not change the other.
LvRememberedPath LvCmd_EdgingPath::remembered;
LvRememberedPath LvCmd_PaverEdgingPath::remembered;
LvRememberedPath LvCmd_ElectricalCablePolyPath::remembered;
LvRememberedPath LvCmd_LinkablePolyPath::remembered;
LvRememberedPath LvCmd_DrainagePipePolyPath::remembered;
LvRememberedPath LvCmd_SprinklerPipePolyPath::remembered;
LvRememberedPath LvCmd_RetainingWallPath::remembered;
LvRememberedPath LvCmd_PaverPath::remembered;

LvCmd_EdgingPath::LvCmd_EdgingPath() : LvCmd_PlannerPath(LvPlannerDwg::kEdgingWidth, false, LvApp::kEdging, remembered)
{
}
LvCmd_PaverEdgingPath::LvCmd_PaverEdgingPath()
    : LvCmd_PlannerPath(LvPlannerDwg::kEdgingWidth, false, LvApp::kEdging, remembered)
{
}
LvCmd_ElectricalCablePolyPath::LvCmd_ElectricalCablePolyPath()
    : LvCmd_PlannerPath(-1, false, LvApp::kElectricalWire, remembered)
{
}
LvCmd_LinkablePolyPath::LvCmd_LinkablePolyPath() : LvCmd_PlannerPath(-1, false, LvApp::kLinkable, remembered) {}
LvCmd_DrainagePipePolyPath::LvCmd_DrainagePipePolyPath()
    : LvCmd_PlannerPath(LvPlannerDwg::kDrainagePipeWidth, false, LvApp::kDrainagePipe, remembered)
{
}
LvCmd_SprinklerPipePolyPath::LvCmd_SprinklerPipePolyPath()
    : LvCmd_PlannerPath(-1, false, LvApp::kIrrigationPipe, remembered)
{
}
// The one linear item that may be closed.
LvCmd_RetainingWallPath::LvCmd_RetainingWallPath()
    : LvCmd_PlannerPath(LvPlannerDwg::kWallWidth, true, LvApp::kRetainingWall, remembered)
{
}

// The base adds and links the pipe first, as the zone is a field set on the finished entity. The
// text is read at that moment, so a zone edited between two pipes applies to the later one.
KtDbEntity* LvCmd_SprinklerPipePolyPath::AddEntity(KtEvent* event, unsigned flags)
{
    KtDbEntity* entity = LvCmd_PolyPath::AddEntity(event, flags);
    LvPlannerDwg* drawing = Planner();
    if (entity && drawing && drawing->Fields()) {
        LvPlannerBarBuilders* builders = LvGetPlannerBarBuilders();
        const std::string zone = builders ? builders->ZoneText() : std::string();
        drawing->Fields()->SetValue(entity, LvFields::kIrrigationZone, zone.c_str());
    }
    return entity;
}

// Calls KtCmd_Poly::AddEntity directly rather than the linking version, because the drawn path may
// be replaced by a band and only the entity that remains should be linked.
KtDbEntity* LvCmd_RetainingWallPath::AddEntity(KtEvent* event, unsigned flags)
{
    LvPlannerDwg* drawing = Planner();
    if (!drawing)
        return KtCmd_Poly::AddEntity(event, flags);
    // Kept because a fillable wall sets the drawing's pattern method to 0 below; both later ways
    // out, failure and success, must put it back.
    const int32_t pattern = drawing->PatternMethod();
    const bool fillable = drawing->WallFillable();
    const double width = drawing->PlannerValue(LvPlannerDwg::kWallWidth);
    if (fillable) {
        // The drawn path is not filled.
        drawing->SetPatternMethod(0);
    } else {
        // The segments take the wall's width; the widths saved at Init
        // stay the ones End gives back.
        drawing->SetSegmentStartWidth(std::fabs(width));
        drawing->SetSegmentEndWidth(std::fabs(width));
    }
    KtDbEntity* entity = KtCmd_Poly::AddEntity(event, flags);
    if (!entity) {
        drawing->SetPatternMethod(pattern);
        return nullptr;
    }
    bool isBand = false;
    if (fillable) {
        // On success the drawn path has been deleted, so entity must switch to the band at once.
        // On null the path is untouched and is linked and given its heights like a wall that is
        // not fillable.
        if (KtDbPoly* band = MakeWallBand(drawing, entity, width, LvLayers::kRetainingWall, true, true)) {
            entity = band;
            isBand = true;
            // MakeWallBand took the path out of the automatic selection; its replacement is put in
            // here.
            if (KtAutoSelect* autoSelect = drawing->Entities() ? drawing->Entities()->GetAutoSelectObject() : nullptr)
                autoSelect->Append(band);
        } else {
            // No band: the wall's path stays, and the user hears why.
            Beep();
        }
    }
    drawing->SetPolyGroup(entity);
    // The band stays in the Paver group its filling needs.
    if (isBand)
        drawing->SetPolyGroup(entity, LvApp::kPaver);
    // The start height goes to the height field and the end height to the depth field. They are
    // written this late so that they land on the band, not on a path about to be deleted.
    if (LvFields* fields = drawing->Fields()) {
        fields->SetValue(entity, LvFields::kHeight, drawing->PlannerValue(LvPlannerDwg::kWallStartHeight), kLengthKind);
        fields->SetValue(entity, LvFields::kDepth, drawing->PlannerValue(LvPlannerDwg::kWallEndHeight), kLengthKind);
    }
    drawing->SetPatternMethod(pattern);
    return entity;
}

// Each early return comes before the band is added and leaves the drawn path in place. From
// AddToDwg on there is no failing way out, so the caller gets either a complete replacement or
// null with its entity still valid.
KtDbPoly* MakeWallBand(LvPlannerDwg* drawing, KtDbEntity* entity, double x, int layerKind, bool band, bool soldier)
{
    auto* path = dynamic_cast<KtDbPoly*>(entity);
    KtDbDrawing* host = drawing ? drawing->EntityHost() : nullptr;
    // x may be negative, so its size is tested and not its sign; a NaN fails as well.
    if (!path || !host || !std::isfinite(x) || !(std::fabs(x) >= kZero))
        return nullptr;
    KtProperty q = path->Property();
    LvPathEdge plain;
    if (!PlainGeometry(*path, plain) || plain.Count() < 2)
        return nullptr;
    const KtGePoly geometry = plain.Record();
    double length = 0;
    // Measured on the flattened path before any offset, so the length stored later is that of the
    // drawn line and not of the band's outline.
    if (!CAD_CalcPoly(geometry, nullptr, &length, nullptr) || !std::isfinite(length))
        return nullptr;
    LvPathEdge first, second;
    // With x = 8 a centred band has its edges at -4 and 4; otherwise they lie at 0, the path
    // itself, and 8.
    if (band) {
        if (!Offset(geometry, -x / 2, first) || !Offset(geometry, x / 2, second))
            return nullptr;
    } else {
        first = plain;
        if (!Offset(geometry, x, second))
            return nullptr;
    }
    const KtGePoly a = first.Record();
    const KtGePoly b = second.Record();
    // q is a copy, so the pattern and layer change for the band alone; the soldier course below
    // starts from the path's own property.
    q.SetPattern(0, 0);
    if (LvLayers* layers = drawing->Layers())
        q.SetLayer(layers->Handle(layerKind));
    KtDbPoly* made = drawing->MakeBandPoly(q, a, b);
    if (!made)
        return nullptr;
    made->AddToDwg(host, nullptr, 0);
    drawing->SetPolyGroup(made, LvApp::kPaver);
    KtGripsClear(drawing);
    if (KtDbEntities* entities = drawing->Entities())
        entities->Paint(made, nullptr, 1);
    if (LvFields* fields = drawing->Fields())
        fields->SetValue(made, LvFields::kUser4, length, kLengthKind);
    if (band && soldier) {
        // Lines across the whole band, centred on the path, laid along the
        // plain path.
        std::unique_ptr<KtDbPoly> centre = std::make_unique<KtDbPoly>();
        centre->SetProperty(path->Property());
        // centre only carries the geometry to AddSoldierCourse: it is not added to the drawing
        // here and is freed at the end of this block. If SetPOLY refuses the points, the band
        // stays without a course.
        if (centre->SetPOLY(geometry) == KT_STATUS_OK) {
            // The sign follows the winding: a width of 8 is passed as 8 on a counter-clockwise
            // centre and as -8 on a clockwise one.
            const double across = centre->isClockwise() ? -x : x;
            drawing->AddSoldierCourse(centre.get(), across, 0, drawing->SoldierSides());
        }
    }
    // The band is in the drawing: the drawn path goes, in the same step.
    if (KtDbEntities* entities = drawing->Entities()) {
        // The edit bar and the automatic selection must let go of the path before it is deleted,
        // or they would go on referring to a removed entity.
        if (entities->GetEditBarEntity() == path)
            entities->EditBarClear();
        if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject())
            autoSelect->Forget(path);
    }
    // From here on the entity the caller passed in must not be used.
    path->Erase();
    path->Delete(0);
    return made;
}

// ---- LvCmd_PaverPath ----------------------------------------------------------------------------

int LvCmd_PaverPath::Init(unsigned wParam, long lParam)
{
    m_plannerId = GetCommandID();
    LvPlannerDwg* drawing = Planner();
    if (drawing) {
        drawing->SetSegmentBulge(0);
        drawing->SetPlannerValue(LvPlannerDwg::kPathWidth, nullptr);
        // The first group is for the paved area, the second for the edging made with it.
        drawing->SetPolyGroup(LvApp::kPaver);
        drawing->SetPolyGroup2(LvApp::kEdging);
    }
    closable = false;
    // Unlike the linear items, this command brings back the closed flag as well as the method,
    // though the user may not close the path by hand.
    closed = remembered.closed;
    pathType = remembered.pathType;
    m_polyOptions = kPathPolyOptions;
    LvPlannerBarBuilders* builders = LvGetPlannerBarBuilders();
    if (!KtCmd_PolyPath::Init(wParam, lParam) || !builders || !builders->SetCommandControls(0)) {
        if (drawing)
            drawing->RestoreSegmentWidths();
        return 0;
    }
    return 1;
}

void LvCmd_PaverPath::Start()
{
    KtCmd_PolyPath::Start();
    SetCommandID(m_plannerId);
}

void LvCmd_PaverPath::End(unsigned wParam, long lParam)
{
    KtDwg* dwg = m_dwg;
    // Taken while the command still exists, for the same reason as in LvCmd_PlannerPath::End.
    const LvRememberedPath now{pathType, closed};
    // The preview is taken off first, while the view and the rubber band's points are still there.
    Unrubberband(m_view, kRbWhole);
    KtCmd_RubberbandPoly::End(wParam, lParam);
    remembered = now;
    if (auto* drawing = dynamic_cast<LvPlannerDwg*>(dwg)) {
        drawing->RestoreSegmentWidths();
        drawing->SetSegmentBulge(0);
    }
}

// The one place where the draw method decides the shape, so the preview and the added paver agree.
// count may be one more than the entered points, and the point array must then hold the pointer's
// point in that slot.
int LvCmd_PaverPath::Edges(uint32_t count, LvPathEdge& first, LvPathEdge& second)
{
    LvPlannerDwg* drawing = Planner();
    const KtGePoly& own = m_rubber.poly;
    if (!drawing || !own.m_points || count < 2)
        return kLvPathEdgesFailed;
    // Count and flags are changed on this copy, leaving the rubber band as it was.
    KtGePoly centre = own;
    centre.m_count = count;
    switch (pathType) {
    case kPathSemicircle:
    case kPathCircle: return SemicirclePathEdges(drawing, centre, first, second);
    case kPathSpline:
    case kPathFitted:
        // Two points do not make a curve: the curve flags are cleared and the path is treated as a
        // straight one until a third point comes.
        if (count > 2)
            return PathEdges(drawing, centre, first, second, true);
        centre.m_flags &= ~(KtGePoly::kSpline | KtGePoly::kFittedCurve);
        return PathEdges(drawing, centre, first, second, false);
    case kPathPolyline:
    case kPathLine: return PathEdges(drawing, centre, first, second, false);
    default: return kLvPathEdgesFailed;
    }
}

int LvCmd_PaverPath::DrawRubberbandUser(KtDC* dc, uint32_t flags, void*)
{
    const KtGePoly& own = m_rubber.poly;
    if (!dc || !own.m_points || own.m_count == 0)
        return 1;
    // One more than the entered points: the last is the one following the pointer.
    const uint32_t count = own.m_count + 1;
    // The length and angle of the centre line's leg being dragged, as every
    // path shows them: a polyline's last leg, a line's only one.
    if ((pathType == kPathPolyline || pathType == kPathLine) && !(flags & kRbNoLabels)) {
        // With three points entered count is 4, so a polyline's label is for the leg from point 2
        // to point 3. A line always uses points 0 and 1.
        const uint32_t from = pathType == kPathLine ? 0 : count - 2;
        SegmentLabels(dc->GetView(), own.m_points[from], own.m_points[from + 1]);
    }
    LvPathEdge first, second;
    const int result = Edges(count, first, second);
    KtGePoly centre = own;
    centre.m_count = count;
    // Cleared after Edges has run on the original, so the centre line is drawn from its points
    // alone.
    centre.m_flags &= ~KtGePoly::kHasVertexData;
    const bool curve = (pathType == kPathSpline || pathType == kPathFitted) && count > 2;
    // When no edges could be made the user still sees the centre line; it is also drawn along with
    // edges that lie apart from it.
    if (result == kLvPathEdgesFailed || result == kLvPathEdgesApart) {
        if (curve && pathType == kPathSpline)
            dc->DrawSpline(centre, centre.m_flags, 0, kPreviewFlags);
        else if (curve)
            dc->DrawFitted(centre, centre.m_flags, 0, kPreviewFlags);
        else
            dc->DrawPoly(centre, centre.m_flags & ~(KtGePoly::kSpline | KtGePoly::kFittedCurve), 0, kPreviewFlags);
    }
    if (result > kLvPathEdgesFailed) {
        for (LvPathEdge* edge : {&first, &second}) {
            KtGePoly record = edge->Record();
            record.m_flags &= ~KtGePoly::kHasVertexData;
            dc->DrawPoly(record, record.m_flags, 0, kPreviewFlags);
        }
    }
    return 1;
}

// Uses the entered points alone, without the pointer's. The centre line itself is not added; the
// returned entity is the paver band.
KtDbEntity* LvCmd_PaverPath::AddEntity(KtEvent* event, unsigned)
{
    LvPlannerDwg* drawing = Planner();
    if (!drawing || !m_dwg)
        return nullptr;
    LvPathEdge first, second;
    // Tested before the undo step is opened, so a path without usable edges leaves no empty step
    // behind.
    if (Edges(m_rubber.poly.m_count, first, second) < kLvPathEdgesOnCentre)
        return nullptr;
    KtProperty record;
    KtProperty* property = GetPolyProps(event, &record);
    // When the core gives no property, the drawing's own defaults are used.
    const KtProperty p = property ? *property : KtProperty(m_dwg);
    // The paver and its edging are one step.
    m_dwg->UndoOpen(m_commandId);
    KtDbPoly* paver = BuildPaverBand(drawing, p, first, second);
    if (paver)
        KtDwgGetHost().SetModified(*m_dwg, true);
    return paver;
}

// ---- Registration -------------------------------------------------------------------------------

KtCmd* LvPathCommandObject(int id)
{
    // Each call makes a new object, which is why a draw method can last between runs only in the
    // statics above.
    switch (id) {
    case kLvCmdDrainagePipePath: return new LvCmd_DrainagePipePolyPath;
    case kLvCmdSprinklerPipePath: return new LvCmd_SprinklerPipePolyPath;
    case kLvCmdElectricalCablePath: return new LvCmd_ElectricalCablePolyPath;
    case kLvCmdLinkablePath: return new LvCmd_LinkablePolyPath;
    case kLvCmdPaverPath: return new LvCmd_PaverPath;
    case kLvCmdPaverEdgingPath: return new LvCmd_PaverEdgingPath;
    case kLvCmdRetainingWallPath: return new LvCmd_RetainingWallPath;
    case kLvCmdEdgingPath: return new LvCmd_EdgingPath;
    default: return nullptr;
    }
}

void LvInstallPathCommands()
{
    static const struct {
        const char* name;
        int id;
    } rows[] = {{"LvCmd_DrainagePipePolyPath", kLvCmdDrainagePipePath},
        {"LvCmd_SprinklerPipePolyPath", kLvCmdSprinklerPipePath},
        {"LvCmd_ElectricalCablePolyPath", kLvCmdElectricalCablePath},
        {"LvCmd_LinkablePolyPath", kLvCmdLinkablePath}, {"LvCmd_PaverPath", kLvCmdPaverPath},
        {"LvCmd_PaverEdgingPath", kLvCmdPaverEdgingPath}, {"LvCmd_RetainingWallPath", kLvCmdRetainingWallPath},
        {"LvCmd_EdgingPath", kLvCmdEdgingPath}};
    // The lambdas capture nothing and name their id themselves, so the rows must keep this order:
    // moving one would register a name with another command's object.
    KtRegisterCommandClass(rows[0].name, [] { return LvPathCommandObject(kLvCmdDrainagePipePath); });
    KtRegisterCommandClass(rows[1].name, [] { return LvPathCommandObject(kLvCmdSprinklerPipePath); });
    KtRegisterCommandClass(rows[2].name, [] { return LvPathCommandObject(kLvCmdElectricalCablePath); });
    KtRegisterCommandClass(rows[3].name, [] { return LvPathCommandObject(kLvCmdLinkablePath); });
    KtRegisterCommandClass(rows[4].name, [] { return LvPathCommandObject(kLvCmdPaverPath); });
    KtRegisterCommandClass(rows[5].name, [] { return LvPathCommandObject(kLvCmdPaverEdgingPath); });
    KtRegisterCommandClass(rows[6].name, [] { return LvPathCommandObject(kLvCmdRetainingWallPath); });
    KtRegisterCommandClass(rows[7].name, [] { return LvPathCommandObject(kLvCmdEdgingPath); });
}
