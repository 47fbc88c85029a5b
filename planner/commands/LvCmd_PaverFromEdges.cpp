/*
 * Joins two or more picked edges, open polys or curves, into one closed paver area. Clicks collect
 * the edges in m_edges by UID, with a flattened copy for a curve. A right click or SendEnd leads
 * to Finish, which hands two or more edges to BuildPaver. There the entities are looked up again,
 * turned into point lists and chained end to end by LvChainEdges, and the resulting ring becomes
 * the paver's boundary. Edging bands and the deletion of the picked edges depend on the drawing's
 * settings. m_finished keeps a second ending from building again.
 */
#include "planner/commands/LvCmd_PaverFromEdges.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtProperty.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvLayers.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeVertex.h"
#include "planner/commands/LvPaverCommands.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

// The steps of an arc.
constexpr int kArcSteps = 32;
// The pick: entities selectable for this pick kind, hit flags, the search
// passes, the snap of the click.
constexpr int kPickKind = 188;
constexpr unsigned kPickHitFlags = 0;
constexpr unsigned kPickSearch = 24;
constexpr unsigned long kPickSnap = 0x120000;
// The rubber band of the picking, the pick cursor.
constexpr int kRubberbandPick = 15;
constexpr int kCursorPick = 4;
// "All Sides" of the areas' soldier sides.
constexpr int kAllSides = 1;
// No vertex: the whole entity highlighted.
constexpr int32_t kWholeEntity = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kOpenPolyType = 4;

// The square root is left out: the callers only compare distances with each other or with zero.
double Distance2(const KtGePoint3d& a, const KtGePoint3d& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Drops a point only when it equals the one just before it exactly. A joint shared by two edges is
// thus kept once, while an earlier point that comes back later stays.
void Push(std::vector<KtGePoint3d>& points, const KtGePoint3d& p)
{
    if (points.empty() || Distance2(points.back(), p) > 0)
        points.push_back(p);
}

// The points of an arc of bulge b from p to q, after p and before q.
void ArcPoints(const KtGePoint3d& p, const KtGePoint3d& q, double b, std::vector<KtGePoint3d>& points)
{
    const double cx = q.x - p.x;
    const double cy = q.y - p.y;
    const double chord = std::hypot(cx, cy);
    // A zero chord has no direction and would divide by zero below. The negated comparison also
    // turns away NaN.
    if (!(chord > 0) || !std::isfinite(b) || !std::isfinite(chord))
        return;
    // The centre lies on the chord's left normal at (c / 2)(1 - b^2) / (2b)
    // from its midpoint; the included angle is 4 atan(b), counter-clockwise
    // for a positive bulge.
    const double h = chord / 2 * (1 - b * b) / (2 * b);
    const double nx = -cy / chord;
    const double ny = cx / chord;
    const double ox = (p.x + q.x) / 2 + nx * h;
    const double oy = (p.y + q.y) / 2 + ny * h;
    const double r = std::hypot(p.x - ox, p.y - oy);
    // Example: p (0,0), q (10,0) and b = 1 give h = 0, centre (5,0), r = 5, start pi and a total
    // sweep of pi. At k = 16 the angle is 3 pi / 2, the point (5,-5), to the right of the chord.
    const double start = std::atan2(p.y - oy, p.x - ox);
    const double step = 4 * std::atan(b) / kArcSteps;
    // Starts at 1 and stops before kArcSteps because both ends belong to the caller, which leaves
    // at most 31 points. The height runs evenly from p.z to q.z.
    for (int k = 1; k < kArcSteps; ++k) {
        const double a = start + step * k;
        const double t = double(k) / kArcSteps;
        Push(points, KtGePoint3d(ox + r * std::cos(a), oy + r * std::sin(a), p.z + (q.z - p.z) * t));
    }
}

// Twice the signed area of a ring: negative when it runs clockwise.
double SignedArea2(const std::vector<KtGePoint3d>& ring)
{
    // The square (0,0), (10,0), (10,10), (0,10) gives 200, twice its area; the same points in
    // reverse give -200. An empty ring gives 0.
    double sum = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const KtGePoint3d& a = ring[i];
        const KtGePoint3d& b = ring[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// A free-standing poly through points with property.
std::unique_ptr<KtDbPoly> MakePoly(std::vector<KtGePoint3d>& points, bool closed, const KtProperty& property)
{
    KtGePoly record;
    record.m_flags = closed ? KtGePoly::kClosed : 0;
    record.m_count = uint32_t(points.size());
    // The record only borrows the caller's buffer, so points must stay alive and unchanged until
    // SetPOLY returns.
    record.m_points = points.data();
    auto poly = std::make_unique<KtDbPoly>();
    poly->SetProperty(property);
    if (poly->SetPOLY(record) != KT_STATUS_OK)
        return nullptr;
    return poly;
}

KtDbEntities* EntitiesOf(KtDwg* drawing) { return drawing ? drawing->Entities() : nullptr; }

} // namespace

// Flattens a poly into straight pieces. An edge without points gives an empty list, which
// BuildPaver skips.
std::vector<KtGePoint3d> EdgePoints(const KtGePoly& edge)
{
    std::vector<KtGePoint3d> points;
    if (!edge.m_points || edge.m_count == 0)
        return points;
    const uint32_t n = edge.m_count;
    const bool closed = edge.isClosed();
    const bool bulges = edge.hasVertexData();
    for (uint32_t i = 0; i < n; ++i) {
        Push(points, edge.m_points[i]);
        // The last vertex starts a segment only in a closed edge, where it runs back to the first
        // point. In an open edge a bulge on the last vertex is ignored.
        const bool segment = i + 1 < n || closed;
        if (!segment || !bulges || !edge.m_vertices[i].hasBulge())
            continue;
        // Adds just the points between the two ends. The end itself comes with the next turn of
        // the loop, or is the first point already in the list.
        ArcPoints(edge.m_points[i], edge.m_points[(i + 1) % n], edge.m_vertices[i].getBulge(), points);
    }
    return points;
}

// Greedy chaining: from the current end, the nearest end of an unused edge comes next. With
// (0,0)-(10,0) and (0,8)-(10,8) the chain stands at (10,0). The second edge's head is 164 away
// squared and its tail 64, so it is reversed, and the ring is (0,0), (10,0), (10,8), (0,8).
LvEdgeChain LvChainEdges(const std::vector<std::vector<KtGePoint3d>>& edges)
{
    LvEdgeChain chain;
    std::vector<bool> chained(edges.size(), false);
    // Records the edge twice: merged into the ring, where a shared joint is dropped, and whole in
    // chain.edges, from which the bands are made later.
    const auto add = [&](size_t index, bool reversed) {
        std::vector<KtGePoint3d> points = edges[index];
        if (reversed)
            std::reverse(points.begin(), points.end());
        for (const KtGePoint3d& p : points)
            Push(chain.points, p);
        chained[index] = true;
        chain.order.push_back(int(index));
        chain.reversed.push_back(reversed);
        chain.edges.push_back(std::move(points));
    };
    // Empty edges count as used from the start, since front() and back() below need at least one
    // point.
    for (size_t i = 0; i < edges.size(); ++i)
        if (edges[i].empty())
            chained[i] = true;
    size_t first = 0;
    while (first < edges.size() && chained[first])
        ++first;
    if (first == edges.size())
        return chain;
    add(first, false);
    for (;;) {
        const KtGePoint3d end = chain.edges.back().back();
        size_t best = edges.size();
        bool bestReversed = false;
        double bestDistance = 0;
        for (size_t i = 0; i < edges.size(); ++i) {
            if (chained[i])
                continue;
            const double head = Distance2(end, edges[i].front());
            const double tail = Distance2(end, edges[i].back());
            // On a tie the edge keeps its own direction, and between equally near edges the lower
            // index wins, so the result depends on the picking order.
            const bool reversed = tail < head;
            const double d = reversed ? tail : head;
            if (best == edges.size() || d < bestDistance) {
                best = i;
                bestReversed = reversed;
                bestDistance = d;
            }
        }
        if (best == edges.size())
            break;
        add(best, bestReversed);
    }
    // The boundary is made with the closed flag, which supplies the last segment, so a repeated
    // first point would only add a segment of no length.
    if (chain.points.size() > 1 && Distance2(chain.points.front(), chain.points.back()) == 0)
        chain.points.pop_back();
    return chain;
}

LvCmd_PaverFromEdges::LvCmd_PaverFromEdges() = default;
LvCmd_PaverFromEdges::~LvCmd_PaverFromEdges() = default;

int LvCmd_PaverFromEdges::Init(unsigned wParam, long lParam)
{
    if (LvPlannerDwg* drawing = LvPaverDrawing(GetDwg()))
        drawing->SetPolyGroup2(LvApp::kEdging);
    // The id is settled before the base Init, with the paver command's own id when none is set;
    // the controls are shown only once the base has accepted.
    const int id = GetCommandID() ? GetCommandID() : kLvCmdPaverFromEdges;
    if (!KtCmd::Init(wParam, lParam))
        return 0;
    LvPaverControls(id);
    return 1;
}

// Also called by Finish when a single edge was picked, so it has to reset everything from the last
// round: the edges, the saved points, the prompt and m_finished.
void LvCmd_PaverFromEdges::Start()
{
    EnableLBUp(1);
    EnableRBUp(1);
    EnableMove(0);
    SetRubberband(kRubberbandPick, 0);
    SetMaxSave(kMostEdges);
    InitSave(0);
    m_edges.clear();
    m_finished = false;
    InitKeyFlags();
    SetMsgPrompt(kPromptFirst);
    SetCursor(kCursorPick, 0);
    KtCmd::Start();
}

// Takes an open poly or a curve and refuses anything else. A refusal leaves m_edges as it was, so
// LBUp can simply ignore the click.
bool LvCmd_PaverFromEdges::AddEdge(KtDbEntity* entity)
{
    if (!entity || m_edges.size() >= kMostEdges)
        return false;
    // The same entity twice would chain an edge with itself and be deleted
    // twice.
    for (const Edge& edge : m_edges)
        if (edge.uid == entity->GetUID())
            return false;
    const int type = entity->GetTYPE();
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    if (!poly)
        return false;
    Edge edge;
    edge.uid = entity->GetUID();
    // A curve is sampled now and kept as a straight poly. A plain poly gets no copy, and its
    // points are read from the entity when the paver is built.
    if (type == KtDbPoly::kTypeCurve) {
        uint32_t count = 0;
        const KtGePoint3d* curve = poly->GetCurvePts(0.0, count);
        KtGePoly record;
        const bool closed = poly->GetPOLY(record) && record.isClosed();
        if (!curve || count < 2)
            return false;
        std::vector<KtGePoint3d> points(curve, curve + count);
        // For a closed curve the last sample is taken as the return to the start and left to the
        // closed flag. Two points are kept in any case.
        if (closed && points.size() > 2)
            points.pop_back();
        edge.copy = MakePoly(points, closed, poly->Property());
        if (!edge.copy)
            return false;
    } else if (type != int(kOpenPolyType)) {
        return false;
    }
    m_edges.push_back(std::move(edge));
    return true;
}

void LvCmd_PaverFromEdges::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kPickSnap, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : GetView();
    if (!view || m_edges.size() >= kMostEdges)
        return;
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    const int type = CAD_FindEntity(view, &device, &entity, kPickKind, kPickHitFlags, kPickSearch, nullptr, 1);
    if (type == kFindNoEntity || !entity || !AddEdge(entity))
        return;
    // The point is saved only after the edge was accepted, which keeps the saved points in step
    // with m_edges.
    SaveXYZ(event, 0, nullptr);
    SetMsgPrompt(kPromptNext);
    if (KtDbEntities* entities = EntitiesOf(GetDwg()))
        entities->Highlight(entity, 1, kWholeEntity);
}

// When Finish returns false the command has started over and must not end.
void LvCmd_PaverFromEdges::RBUp(KtEvent*)
{
    if (Finish())
        End(0, 0);
}

void LvCmd_PaverFromEdges::SendEnd(unsigned wParam, long lParam)
{
    if (Finish())
        KtCmd::SendEnd(wParam, lParam);
}

// Returns whether the command may end. No edge ends it without building, one edge shows a message
// and starts again, two or more build the paver.
bool LvCmd_PaverFromEdges::Finish()
{
    if (m_finished)
        return true;
    // Must come before Start or the clear below, because the highlighted entities are found
    // through the UIDs in m_edges.
    UnhighlightAll();
    if (m_edges.size() == 1) {
        KtApp::MessageBoxA(KtApp::LoadStringA(kMsgTwoEdges, nullptr).c_str(), 0, true);
        Start();
        return false;
    }
    // Set before the build, so that a further call of Finish returns at once and makes no second
    // paver.
    m_finished = true;
    if (m_edges.size() >= 2)
        if (LvPlannerDwg* drawing = LvPaverDrawing(GetDwg()))
            if (!BuildPaver(*drawing))
                CAD_MsgDispatchText(CADMSG_BEEP, "");
    m_edges.clear();
    return true;
}

// Edges hold a UID instead of a pointer, so an entity that has left the drawing since its pick is
// looked up as null and passed over.
KtDbEntity* LvCmd_PaverFromEdges::Refind(uint32_t uid) const
{
    KtDwg* drawing = GetDwg();
    KtDbDrawing* host = drawing && uid ? drawing->EntityHost() : nullptr;
    return host ? host->FindEntityByUID(uid) : nullptr;
}

void LvCmd_PaverFromEdges::UnhighlightAll()
{
    KtDbEntities* entities = EntitiesOf(GetDwg());
    if (!entities)
        return;
    for (const Edge& edge : m_edges)
        if (KtDbEntity* entity = Refind(edge.uid))
            entities->Unhighlight(entity, 1);
}

KtDbEntity* LvCmd_PaverFromEdges::BuildPaver(LvPlannerDwg& drawing)
{
    KtDbDrawing* host = drawing.EntityHost();
    if (!host)
        return nullptr;
    // The edges' points, from the picked entities still in the drawing.
    std::vector<std::vector<KtGePoint3d>> edges;
    std::vector<KtDbEntity*> picked;
    for (const Edge& edge : m_edges) {
        KtDbEntity* entity = Refind(edge.uid);
        // A curve's points come from its copy, yet the entity must still be found: a deleted curve
        // no longer counts as an edge.
        const KtDbPoly* source = edge.copy ? edge.copy.get() : dynamic_cast<KtDbPoly*>(entity);
        KtGePoly record;
        if (!entity || !source || !source->GetPOLY(record))
            continue;
        std::vector<KtGePoint3d> points = EdgePoints(record);
        if (points.empty())
            continue;
        edges.push_back(std::move(points));
        picked.push_back(entity);
    }
    // Counted again, because picked edges may have dropped out in the loop above.
    if (edges.size() < 2)
        return nullptr;
    LvEdgeChain chain = LvChainEdges(edges);
    KtProperty p(&drawing);
    if (LvLayers* layers = drawing.Layers())
        p.SetLayer(layers->Handle(LvLayers::kPaver));
    std::unique_ptr<KtDbPoly> boundary = MakePoly(chain.points, true, p);
    // Every early return lies before UndoOpen, so a failed build opens no undo step, and the
    // unique_ptr frees the boundary.
    if (!boundary || chain.points.size() < 3)
        return nullptr;

    // One undo step: the paver, its bands and courses, the deletions.
    drawing.UndoOpen(GetCommandID() ? GetCommandID() : kLvCmdPaverFromEdges);
    // From here the paver is handled as an entity of the drawing and no longer freed by this
    // function.
    KtDbPoly* paver = boundary.release();
    paver->AddToDwg(host, nullptr, 0);
    KtDbEntities* entities = drawing.Entities();

    if (drawing.PaverEdge() && drawing.SoldierSides() == kAllSides) {
        double w = drawing.PlannerValue(LvPlannerDwg::kPathEdgingWidth);
        // The sign follows the ring's direction, so the bands keep to the same side of the area
        // whichever way the chain runs.
        if (SignedArea2(chain.points) < 0)
            w = -w;
        KtProperty q = p;
        // The chained copies all run the ring's way, so one signed width suits them all. A gap
        // that the ring closes between two edges gets no band.
        for (std::vector<KtGePoint3d>& points : chain.edges) {
            if (points.size() < 2)
                continue;
            // The edge line lives only while its band is made.
            std::unique_ptr<KtDbPoly> line = MakePoly(points, false, q);
            KtGePoly geometry;
            if (line && line->GetPOLY(geometry))
                drawing.AddEdgingAlong(line.get(), geometry, w);
        }
    }

    drawing.SetPolyGroup(paver);
    KtGripsClear(&drawing);
    if (entities) {
        if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject())
            autoSelect->Append(paver);
        entities->Paint(paver, nullptr, 1);
    }
    // The picked edges go last, when the paver and its bands no longer need them, and each is
    // erased from the view before it is deleted.
    if (drawing.DeleteSelection()) {
        for (KtDbEntity* entity : picked) {
            if (entities)
                entities->Erase(entity);
            entity->Delete(0);
        }
    }
    return paver;
}

// Registers the command under its class name with a function that makes a new object on each call
// and hands it over as a raw pointer.
void LvInstallPaverFromEdges()
{
    KtRegisterCommandClass("LvCmd_PaverFromEdges", [] { return static_cast<KtCmd*>(new LvCmd_PaverFromEdges); });
}
