#include "core/commands/CAD_LastMethod.h"
#include "core/draw/KtCmd_PolyReg.h"

#include <cmath>
#include <vector>

#include "core/app/KtAppResources.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGe.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtEvent.h"
#include "core/geomops/CAD_GeoTangent.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/CAD_Geo.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/draw/KtPolyControls.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kZeroWidth = 1e-6;
constexpr double kZeroLength = 1e-6;
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned kCoincident = 0x2;
// Keys the centre-and-radius polygon turns by.
constexpr unsigned kVkAdd = 0x6B;
constexpr unsigned kVkSubtract = 0x6D;
constexpr unsigned kVkF5 = 0x74;
// The edit-bar controls of the polygon set.
constexpr int kCtlPolygonCentre = 2388;
constexpr int kCtlPolygonRadius = 2392;
constexpr int kCtlPolygonCircInsc = 2390;
constexpr int kCtlPolygonSides = 2391;
constexpr int kCtlPolygonAngle = 2387;
constexpr unsigned kCtlHiddenUnlessEditing = 128;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The sides a build takes of PolygonSides: at most MaxVertices - 1.
unsigned SidesWanted(const KtDwg* dwg)
{
    return dwg ? dwg->PolygonSides() : 0u;
}

void SpreadWidth(KtGePoly& poly, double width)
{
    if (KtGe::IsNotZero(width, kZeroWidth) && std::isfinite(width) && poly.m_vertices) {
        for (uint32_t i = 0; i < poly.m_count; ++i)
            poly.m_vertices[i] = KtGeVertex(width);
        poly.m_flags |= KtGePoly::kHasVertexData;
    } else {
        poly.m_flags &= ~KtGePoly::kHasVertexData;
    }
}

} // namespace

const KtCmdClassRegistrar kCenterEdge(
    "KtCmd_PolygonRegCenterEdge", [] { return static_cast<KtCmd*>(new KtCmd_PolygonRegCenterEdge); });
const KtCmdClassRegistrar kEdgeOpposite(
    "KtCmd_PolygonRegEdgeOpposite", [] { return static_cast<KtCmd*>(new KtCmd_PolygonRegEdgeOpposite); });
const KtCmdClassRegistrar kEdgeAdjacent(
    "KtCmd_PolygonRegEdgeAdjacent", [] { return static_cast<KtCmd*>(new KtCmd_PolygonRegEdgeAdjacent); });
const KtCmdClassRegistrar kCenterRadius(
    "KtCmd_PolygonRegCenterRadius", [] { return static_cast<KtCmd*>(new KtCmd_PolygonRegCenterRadius); });

int InitRegularPolygonControls(int commandId)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(commandId))
        return 0;
    KtAppCommands* commands = KtGetAppCommands();
    bar->AddControl(kCtlPolygonMethodMenu, 0, false);
    bar->AddControl(kCtlPolyDivider, 0, false);
    if (commands && (commands->AppFlags() & kPolyAppFlag3D))
        bar->AddControl(kCtlPolyExtrusion, 0, false);
    bar->AddControl(kCtlPolyWidth, 0, false);
    bar->AddControl(kCtlPolygonCentre, kCtlHiddenUnlessEditing, false);
    bar->AddControl(kCtlPolygonRadius, 0, false);
    bar->AddControl(kCtlPolygonCircInsc, kCtlHiddenUnlessEditing, false);
    bar->AddControl(kCtlPolygonSides, 0, false);
    bar->AddControl(kCtlPolygonAngle, 0, false);
    return bar->EndControlSet() ? 1 : 0;
}

bool KtBuildRegularPolygon(const KtGePoint3d& centre, const KtGePoint3d& ref, int method, unsigned sides,
    KtGePoly& poly, unsigned room)
{
    poly.m_count = 0;
    if (!poly.m_points || sides < kPolygonSidesLeast || !Finite(centre) || !Finite(ref))
        return false;
    const int32_t setting = KtIni::GetIndex(kMaxVertices);
    const unsigned most = setting > 1 ? static_cast<unsigned>(setting) - 1 : 0u;
    if (sides > most)
        sides = most;
    if (sides > room)
        sides = room;
    if (sides < kPolygonSidesLeast)
        return false;
    KtGePoint3dArray points;
    const int mode = method == kPolygonRegCircumscribe ? kGeoPolygonSideMid : 0;
    if (!CAD_GeoRegularPolygon(nullptr, centre, ref, mode, static_cast<int>(sides), points))
        return false;
    const unsigned built = static_cast<unsigned>(points.GetSize());
    if (built < kPolygonSidesLeast || built > room)
        return false;
    for (unsigned i = 0; i < built; ++i) {
        if (!Finite(points[i]))
            return false;
        poly.m_points[i] = points[i];
    }
    // The count is what was built, never more than the points written.
    poly.m_count = built;
    poly.m_flags |= KtGePoly::kClosed;
    return true;
}

int AddRegularPolygon(KtView* view, KtDwg* dwg, KtGePoly& poly, int undoId)
{
    (void)view;
    if (!dwg || !poly.m_points || poly.m_count < kPolygonSidesLeast)
        return 0;
    poly.m_flags = KtGePoly::kClosed | kPolyFlagShape
        | (dwg->PolygonRegMethod() == kPolygonRegCircumscribe ? kPolyFlagRegEdgeMid : kPolyFlagRegVertex);
    SpreadWidth(poly, dwg->SegmentStartWidth());
    KtDwgAddDrawing add(*dwg);
    dwg->UndoOpen(undoId);
    KtDbEntity* entity = nullptr;
    const KtStatus status = CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &entity);
    if (CAD_MsgIsErr(48, status) || !entity)
        return 0;
    entity->setNormal(dwg->UCSNormal());
    if (auto* added = dynamic_cast<KtDbPoly*>(entity))
        added->setThickness(dwg->disExtrude());
    KtDwgGetHost().SetModified(*dwg, true);
    if (KtDbEntities* entities = dwg->Entities())
        if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject())
            autoSelect->AddOne(entity);
    // The drawing's last added entity stays what it was.
    return 1;
}

int GetRegularPolygonFrame(KtDwg*, KtDbEntity* entity, KtGePoint3d* centre, double* radius, KtGeAngle* angle)
{
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    if (!poly || poly->GetTYPE() != 5 || !centre)
        return 0;
    const uint32_t count = poly->VertexCount();
    if (count < kPolygonSidesLeast)
        return 0;
    std::vector<KtGePoint3d> points(count);
    std::vector<KtGeVertex> vertices(count);
    KtGePoly record;
    record.m_points = points.data();
    record.m_vertices = vertices.data();
    record.m_count = count;
    if (!poly->GetPOLY(record) || record.m_count < kPolygonSidesLeast)
        return 0;
    KtGePoint3d found;
    if (CAD_GeoRegularPolygonCenter(record, &found) != KT_STATUS_OK)
        return 0;
    KtGePoint3d ref = points[0];
    if (record.m_flags & kPolyFlagRegEdgeMid) {
        const KtGePoint3d& last = points[record.m_count - 1];
        ref = KtGePoint3d((last.x + points[0].x) / 2, (last.y + points[0].y) / 2, (last.z + points[0].z) / 2);
    }
    *centre = found;
    if (radius)
        *radius = std::hypot(ref.x - found.x, ref.y - found.y);
    if (angle)
        *angle = KtGeAngle::Normal(std::atan2(ref.y - found.y, ref.x - found.x));
    return 1;
}

int KtRebuildRegularPolygon(KtControlBarFace* bar, KtDwg* dwg, KtDbPoly* poly, const KtGePoint3d& centre,
    double radius, double angle, int method, unsigned sides)
{
    if (!poly || !std::isfinite(radius) || !(radius > 0) || !std::isfinite(angle))
        return 0;
    const uint32_t old = poly->VertexCount();
    std::vector<KtGePoint3d> oldPoints(old ? old : 1);
    std::vector<KtGeVertex> oldVertices(old ? old : 1);
    KtGePoly record;
    record.m_points = oldPoints.data();
    record.m_vertices = oldVertices.data();
    record.m_count = old;
    if (!poly->GetPOLY(record))
        return 0;
    const unsigned room = sides > kPolygonSidesMost ? sides : kPolygonSidesMost;
    std::vector<KtGePoint3d> points(room);
    KtGePoly built;
    built.m_points = points.data();
    const KtGePoint3d ref(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0);
    if (!KtBuildRegularPolygon(centre, ref, method, sides, built, room))
        return 0;
    std::vector<KtGeVertex> vertices(built.m_count);
    const bool withData = (record.m_flags & KtGePoly::kHasVertexData) && record.m_count > 0;
    for (uint32_t i = 0; i < built.m_count; ++i)
        vertices[i] = withData ? oldVertices[i < record.m_count ? i : record.m_count - 1] : KtGeVertex();
    KtGePoly next = record;
    next.m_points = points.data();
    next.m_vertices = withData ? vertices.data() : nullptr;
    next.m_count = built.m_count;
    next.m_flags = (record.m_flags & ~(kPolyFlagRegEdgeMid | kPolyFlagRegVertex))
        | (method == kPolygonRegCircumscribe ? kPolyFlagRegEdgeMid : kPolyFlagRegVertex);
    if (bar)
        bar->BeginTransaction(poly, dwg ? dwg->EntityHost() : nullptr);
    const KtStatus status = poly->SetPOLY(next);
    if (bar)
        bar->EndTransaction(poly, dwg ? dwg->EntityHost() : nullptr);
    return status == KT_STATUS_OK ? 1 : 0;
}

// ---- KtCmd_PolyReg ----

void KtCmd_PolyReg::SetAngle(const KtGeAngle& angle)
{
    if (!std::isfinite(double(angle)))
        return;
    m_angle = angle;
    if (m_view)
        ForceMove(m_view);
}

int KtCmd_PolyReg::Init(unsigned wParam, long lParam)
{
    CAD_SetLastPolygonMethod(m_commandId);
    m_polyOptions = kPolyOptStartWidth;
    InitRegularPolygonControls(m_commandId);
    m_radius = m_dwg ? m_dwg->PolygonRadius() : 0.0;
    m_angle = KtGeAngle();
    return KtCmd_Poly::Init(wParam, lParam);
}

void KtCmd_PolyReg::Start()
{
    SetRubberband(kRbPoly, kRbClosed);
    KtCmd_Poly::Start();
}

void KtCmd_PolyReg::BeginShape(unsigned maxPoints, bool moves, unsigned prompt)
{
    EnableLBUp(1);
    EnableLBDown(1);
    EnableMove(moves ? 1 : 0);
    SetMaxSave(maxPoints);
    InitSave(0);
    InitKeyFlags();
    UsePolyBuffers(kPolyBufShapePoints, kPolyBufShapeVertices);
    SetMsgPrompt(prompt);
    KtCmd_PolyReg::Start();
}

bool KtCmd_PolyReg::Build(const KtGePoint3d& centre, const KtGePoint3d& ref)
{
    if (!m_dwg)
        return false;
    const unsigned room = KtPolyBufferVertices(kPolyBufShapePoints, kPolyBufShapeVertices);
    return KtBuildRegularPolygon(centre, ref, m_dwg->PolygonRegMethod(), SidesWanted(m_dwg), m_rubber.poly, room);
}

void KtCmd_PolyReg::ShowBuilt(KtView* view)
{
    SpreadWidth(m_rubber.poly, m_dwg ? m_dwg->SegmentStartWidth() : 0.0);
    SetRubberband(kRbPoly, kRbClosed);
    Rubberband(view, 0);
}

void KtCmd_PolyReg::Place(KtEvent* event, bool built)
{
    if (built)
        AddRegularPolygon(event ? event->GetView() : m_view, m_dwg, m_rubber.poly, m_commandId);
    else
        Beep();
    KtRestartShape(*this);
}

bool KtCmd_PolyReg::TakePoint(KtEvent* event, unsigned prompt)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return false;
    if (IsZeroDistance(event, kCoincident))
        return false; // it beeped
    SetMsgPrompt(prompt);
    SaveXYZ(event, 1, nullptr);
    EnableMove(1);
    if (m_savedCount < m_maxPoints)
        return false;
    Unrubberband(event->GetView(), 0);
    return true;
}

// ---- KtCmd_PolygonRegCenterEdge ----

void KtCmd_PolygonRegCenterEdge::Start() { BeginShape(2, false, kIdsEnterCenterpoint); }

void KtCmd_PolygonRegCenterEdge::Move(KtEvent* event)
{
    if (!event || m_savedCount == 0 || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    m_ctrl = KtPolyCtrlHeld(event);
    SetMsgPrompt(m_ctrl ? kIdsEnterCenterpoint : kIdsEnterEdgePointCTRLEnterCenterpoint);
    Unrubberband(event->GetView(), 0);
    const KtGePoint3d pointer = event->WorldPoint();
    const KtGePoint3d first = m_saves[0].world;
    if (m_ctrl ? Build(pointer, first) : Build(first, pointer))
        ShowBuilt(event->GetView());
}

void KtCmd_PolygonRegCenterEdge::LBUp(KtEvent* event)
{
    if (!TakePoint(event, kIdsEnterCenterpoint))
        return;
    const bool ctrl = m_ctrl || KtPolyCtrlHeld(event);
    const KtGePoint3d& a = m_saves[0].world;
    const KtGePoint3d& b = m_saves[1].world;
    Place(event, ctrl ? Build(b, a) : Build(a, b));
}

// ---- KtCmd_PolygonRegEdgeOpposite ----

void KtCmd_PolygonRegEdgeOpposite::Start() { BeginShape(2, false, kIdsEnterEdgePoint); }

void KtCmd_PolygonRegEdgeOpposite::Move(KtEvent* event)
{
    if (!event || m_savedCount == 0 || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    SetMsgPrompt(kIdsEnterOppositeEdgePoint);
    Unrubberband(event->GetView(), 0);
    const KtGePoint3d first = m_saves[0].world;
    const KtGePoint3d pointer = event->WorldPoint();
    const KtGePoint3d centre((first.x + pointer.x) / 2, (first.y + pointer.y) / 2, 0);
    if (Build(centre, first))
        ShowBuilt(event->GetView());
}

void KtCmd_PolygonRegEdgeOpposite::LBUp(KtEvent* event)
{
    if (!TakePoint(event, kIdsEnterEdgePoint))
        return;
    const KtGePoint3d& a = m_saves[0].world;
    const KtGePoint3d& b = m_saves[1].world;
    Place(event, Build(KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, 0), a));
}

// ---- KtCmd_PolygonRegEdgeAdjacent ----

bool KtCmd_PolygonRegEdgeAdjacent::CandidateCentres(const KtGePoint3d& a, const KtGePoint3d& b, unsigned sides,
    KtGePoint3d* right, KtGePoint3d* left)
{
    if (sides < kPolygonSidesLeast || !Finite(a) || !Finite(b))
        return false;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length) || length < kZeroLength)
        return false;
    const double circum = (length / 2) / std::sin(KtGeAngle::kPi / sides);
    const double apothem = std::sqrt(std::fmax(circum * circum - length * length / 4, 0.0));
    if (!std::isfinite(apothem))
        return false;
    // The unit normal on the right of a to b.
    const double nx = dy / length;
    const double ny = -dx / length;
    const double mx = (a.x + b.x) / 2;
    const double my = (a.y + b.y) / 2;
    if (right)
        *right = KtGePoint3d(mx + nx * apothem, my + ny * apothem, 0);
    if (left)
        *left = KtGePoint3d(mx - nx * apothem, my - ny * apothem, 0);
    return true;
}

void KtCmd_PolygonRegEdgeAdjacent::Start() { BeginShape(2, false, kIdsEnterEdgePoint); }

void KtCmd_PolygonRegEdgeAdjacent::Move(KtEvent* event)
{
    if (!event || m_savedCount == 0 || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    m_ctrl = KtPolyCtrlHeld(event);
    SetMsgPrompt(m_ctrl ? kIdsEnterAdjacentEdgePoint : kIdsEnterAdjacentEdgePointCTRLFlip);
    Unrubberband(event->GetView(), 0);
    const KtGePoint3d first = m_saves[0].world;
    const KtGePoint3d pointer = event->WorldPoint();
    KtGePoint3d right, left;
    if (!CandidateCentres(first, pointer, SidesWanted(m_dwg), &right, &left))
        return;
    if (Build(m_ctrl ? left : right, pointer))
        ShowBuilt(event->GetView());
}

void KtCmd_PolygonRegEdgeAdjacent::LBUp(KtEvent* event)
{
    if (!TakePoint(event, kIdsEnterEdgePoint))
        return;
    const bool flip = m_ctrl || KtPolyCtrlHeld(event);
    const KtGePoint3d& a = m_saves[0].world;
    const KtGePoint3d& b = m_saves[1].world;
    KtGePoint3d right, left;
    const bool built = CandidateCentres(a, b, SidesWanted(m_dwg), &right, &left) && Build(flip ? left : right, b);
    Place(event, built);
}

// ---- KtCmd_PolygonRegCenterRadius ----

void KtCmd_PolygonRegCenterRadius::Start() { BeginShape(1, true, kIdsEnterCenterpoint); }

KtGeAngle KtCmd_PolygonRegCenterRadius::CurrentAngle() const { return m_angle; }

void KtCmd_PolygonRegCenterRadius::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    SetMsgPrompt(kIdsEnterCenterpoint);
    m_radius = m_dwg ? m_dwg->PolygonRadius() : 0.0;
    Unrubberband(event->GetView(), 0);
    const KtGePoint3d centre = event->WorldPoint();
    const double a = CurrentAngle();
    const KtGePoint3d ref(centre.x + m_radius * std::cos(a), centre.y + m_radius * std::sin(a), 0);
    if (Build(centre, ref))
        ShowBuilt(event->GetView());
}

void KtCmd_PolygonRegCenterRadius::LBDown(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount < m_maxPoints)
        return;
    m_radius = m_dwg ? m_dwg->PolygonRadius() : 0.0;
    const KtGePoint3d centre = m_saves[0].world;
    const double a = CurrentAngle();
    const KtGePoint3d ref(centre.x + m_radius * std::cos(a), centre.y + m_radius * std::sin(a), 0);
    Unrubberband(event->GetView(), 0);
    Place(event, Build(centre, ref));
}

int KtCmd_PolygonRegCenterRadius::KeyUp(KtEvent* event)
{
    if (!event || !m_dwg)
        return KtCmd_PolyReg::KeyUp(event);
    const unsigned key = event->GetKey();
    const bool ctrl = KtPolyCtrlHeld(event);
    const bool shift = KtPolyShiftHeld(event);
    double step = m_dwg->PlusMinusAngle();
    if (key == kVkAdd || key == kVkSubtract) {
        if (ctrl)
            return 1;
        if (key == kVkSubtract)
            step = -step;
    } else if (key == kVkF5 && !ctrl) {
        if (shift)
            step = -step;
    } else {
        return KtCmd_PolyReg::KeyUp(event);
    }
    // A step that is not a number leaves the rotation as it is.
    if (!std::isfinite(step))
        return 1;
    m_angle = KtGeAngle::Normal(double(m_angle) + step);
    if (KtControlBarFace* bar = KtEditBarFace())
        if (auto* field = dynamic_cast<KtCtlData*>(bar->FindData(kCtlPolygonAngle)))
            field->SetNumber(double(m_angle), 0, 0, true);
    ForceMove(event->GetView());
    return 1;
}
