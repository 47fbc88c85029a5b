/*
 * Fills the area around a clicked point. MakeHatch flattens the entities of the drawing's main
 * list into chains of nodes and edges, asks that graph for the polygon around the point, and turns
 * the answer into a poly with hidden edges. Init swaps the command's own fill method into the
 * drawing's PatternMethod and End puts the saved one back, so the two must stay paired. In
 * between, Move keeps the last world point for DrawRubberbandUser, and LBUp makes the fill, then
 * ends the command or restarts it.
 */
#include "core/draw/KtCmd_FillPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/document/KtDwg.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtCtl_Hatch.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtProperty.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/poly/KtGePolyNodeArray.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr int kMethodSolid = 1;
constexpr int kMethodHatch = 2;
constexpr long kFlagDragMode = 0x10000000;
constexpr long kFlagDragSolid = 0x20000000;
constexpr unsigned kFillMessageFlags = 0x9820;
constexpr int kCursorFill = 5;
constexpr int kRubberbandUser = 15;
// The node graph's first room.
constexpr unsigned kGraphRoom = 8192;
// A view reports a box wholly outside with this.
constexpr int kClippedOutside = 2;
constexpr int kMostArcSegments = 1024;
// Rubber-band drawing: exclusive-or onto the view, wiped from the back buffer.
constexpr unsigned kRubberXor = 0x80;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Elevation is dropped before the transform as well as after it, so under a tilted matrix a
// point's height cannot shift its x and y. All nodes end up at z 0, where MakeHatch also puts the
// clicked point.
KtGePoint3d Flat(const KtGeMatrix3d& m, const KtGePoint3d& p)
{
    KtGePoint3d q = p;
    q.z = 0;
    q.transformBy(m);
    q.z = 0;
    return q;
}

// A run of points chained by edges, closed back to its first when asked.
void Chain(KtGePolygon::PolyNodeArray& graph, const std::vector<KtGePoint3d>& points, bool closed)
{
    // AddPoly flushes empty runs freely; this test keeps points[0] from being read on one.
    if (points.size() < 2)
        return;
    unsigned first = graph.AddNode(points[0]), at = first;
    for (size_t i = 1; i < points.size(); ++i) {
        const unsigned next = graph.AddNode(points[i]);
        graph.AddEdge(at, next);
        at = next;
    }
    // When the run already ends on its first point, within tolerance, the closing edge would have
    // no length and is left out.
    if (closed && !points.back().isEqualTo(points.front(), KtGe::m_tol))
        graph.AddEdge(at, first);
}

// The count is for a full circle; ArcPoints takes the share that its sweep covers. An entity
// outside a drawing gets 36.
int ArcSegments(KtDbEntity* entity)
{
    const KtDbDrawing* dwg = entity ? entity->GetDwg() : nullptr;
    return std::clamp(dwg ? dwg->EllipseSegments() : 36, 1, kMostArcSegments);
}

// The arc's points counter-clockwise from angle s through sweep w.
void ArcPoints(const KtGePoint2d& c, double r, double s, double w, int segments, const KtGeMatrix3d& m,
    std::vector<KtGePoint3d>& out)
{
    // Rounding up keeps each piece no longer than a full circle's piece. With 36 segments, a sweep
    // of 95 degrees gives 9.5, so 10 pieces and 11 points. A negative sweep runs clockwise, which
    // AddPoly uses for negative bulges.
    const int n = std::max(1, int(std::ceil(segments * std::fabs(w) / kTwoPi)));
    for (int i = 0; i <= n; ++i) {
        const double t = s + w * i / n;
        out.push_back(Flat(m, KtGePoint3d(c.x + r * std::cos(t), c.y + r * std::sin(t), 0)));
    }
}

void AddPoly(KtGePolygon::PolyNodeArray& graph, KtDbPoly& poly, const KtGeMatrix3d& m, bool forceClosed)
{
    // A curve is followed through its fitted points, not its vertices, so bulges and hidden flags
    // play no part here. If there are no fitted points the run stays empty and Chain adds nothing.
    if (poly.Type() == KtDbPoly::kTypeCurve) {
        std::uint32_t n = 0;
        const KtGePoint3d* fitted = poly.GetCurvePts(0.0, n);
        std::vector<KtGePoint3d> run;
        for (std::uint32_t i = 0; fitted && i < n; ++i)
            run.push_back(Flat(m, fitted[i]));
        Chain(graph, run, poly.IsClosed() || forceClosed);
        return;
    }
    const std::uint32_t n = poly.Points() ? poly.VertexCount() : 0;
    const KtGePoint3d* p = poly.Points();
    const KtGeVertex* v = poly.Vertices();
    const bool closed = poly.IsClosed() || forceClosed;
    const int segments = ArcSegments(&poly);
    // A normal that points down reverses the sense of each bulge, while x and y are taken as they
    // are.
    const double turn = poly.normal().z < 0 ? -1.0 : 1.0;
    // One segment's points after its start (its arc cut into pieces).
    auto segment = [&](std::uint32_t from, std::uint32_t to, std::vector<KtGePoint3d>& run) {
        const double bulge = v ? turn * v[from].bulge : 0.0;
        if (v && v[from].hasBulge()) {
            KtGeCircArc2d arc(AcGePoint2d(p[from].x, p[from].y), AcGePoint2d(p[to].x, p[to].y), bulge);
            if (arc.Radius() > 0) {
                // A bulge is the tangent of a quarter of the arc's angle, and its sign gives the
                // direction. Bulge 1 gives 4 * atan(1), a half circle; at 36 segments that is 18
                // pieces with 17 inner points.
                const double theta = 4 * std::atan(bulge);
                const double s = std::atan2(p[from].y - arc.Center().y, p[from].x - arc.Center().x);
                std::vector<KtGePoint3d> pts;
                ArcPoints(arc.Center(), arc.Radius(), s, theta, segments, m, pts);
                // Both ends of the arc are dropped: the start is already in the run, and the end
                // is pushed below from the vertex itself. Neighbouring segments so share exactly
                // the same point, free of rounding from the cosine and sine.
                run.insert(run.end(), pts.begin() + 1, pts.end() - 1);
            }
        }
        run.push_back(Flat(m, p[to]));
    };
    std::uint32_t loopStart = 0;
    std::vector<KtGePoint3d> run;
    auto flush = [&](bool closeIt) {
        Chain(graph, run, closeIt);
        run.clear();
    };
    for (std::uint32_t j = 0; j < n; ++j) {
        // A loop ends at the last vertex or just before the next loop header; testing j + 1 == n
        // first keeps v[j + 1] inside the array. With 8 vertices and a header at 4, vertex 3 leads
        // back to 0 and vertex 7 back to 4.
        const bool lastOfLoop = j + 1 == n || (v && v[j + 1].isLoopHeader());
        const std::uint32_t next = lastOfLoop ? loopStart : j + 1;
        const bool hidden = v && v[j].isHidden();
        // In an open poly the last vertex of a loop starts no segment, so 4 points give 3
        // segments.
        if (lastOfLoop && !closed) {
            flush(false);
            loopStart = j + 1;
            continue;
        }
        // A hidden segment cuts the run. The next visible one finds it empty and starts again from
        // its own first vertex, which leaves the gap in the graph.
        if (hidden) {
            flush(false);
        } else {
            if (run.empty())
                run.push_back(Flat(m, p[j]));
            segment(j, next, run);
        }
        // The closing segment has already brought the run back to the loop's first point, so it is
        // flushed without asking Chain for another edge.
        if (lastOfLoop) {
            flush(false);
            loopStart = j + 1;
        }
    }
    flush(false);
}

} // namespace

// Sorts by entity type, cuts curves into straight pieces and calls itself for the members of a
// group. An entity that gives no extent, or an empty one, skips the view test and is still added.
void AddHatchEntity(KtView* view, KtGePolygon::PolyNodeArray& graph, KtDbEntity* entity, const KtGeMatrix3d& m,
    bool topLevel, bool skipOutsideView, bool forceClosed)
{
    if (!entity || entity->IsMasked())
        return;
    KtGeExtent extent;
    if (skipOutsideView && view && entity->GetExtent(extent) && !extent.IsEmpty()) {
        KtGeExtent placed;
        // A member's extent is placed by the matrix before the view test. All four corners are
        // needed, because after a rotation any of them can become the outermost.
        if (!topLevel) {
            for (const KtGePoint3d& c : {KtGePoint3d(extent.Min().x, extent.Min().y, 0),
                     KtGePoint3d(extent.Max().x, extent.Min().y, 0), KtGePoint3d(extent.Max().x, extent.Max().y, 0),
                     KtGePoint3d(extent.Min().x, extent.Max().y, 0)})
                placed += Flat(m, c);
            extent = placed;
        }
        // The small margin gives thickness to flat extents, such as that of a horizontal line,
        // whose height is zero.
        const KtGeBox3d box(extent.Min().x - 1e-6, extent.Min().y - 1e-6, extent.Min().z - 1e-6,
            extent.Max().x + 1e-6, extent.Max().y + 1e-6, extent.Max().z + 1e-6);
        if (view->IsClippedWC(box) == kClippedOutside)
            return;
    }
    if (auto* line = dynamic_cast<KtDbLine*>(entity)) {
        AcGeLineSeg3d seg;
        line->GetLINE(seg);
        Chain(graph, {Flat(m, KtGePoint3d(seg.startPoint())), Flat(m, KtGePoint3d(seg.endPoint()))}, false);
        return;
    }
    if (auto* circle = dynamic_cast<KtDbCircle*>(entity)) {
        KtGeCircArc2d c;
        circle->GetCIRCLE(c);
        std::vector<KtGePoint3d> pts;
        ArcPoints(c.Center(), std::fabs(c.Radius()), 0, kTwoPi, ArcSegments(entity), m, pts);
        // The full sweep ends where it began. Dropping the repeated point lets Chain close the
        // circle onto its first node: 36 segments give 37 points, of which 36 stay.
        pts.pop_back();
        Chain(graph, pts, true);
        return;
    }
    if (auto* arc = dynamic_cast<KtDbArc*>(entity)) {
        KtGeCircArc2d a;
        arc->GetARC(a);
        const double w = std::fabs(double(a.IncludedAng()));
        // ArcPoints is given a positive sweep here, so a clockwise arc is walked from its end
        // point back to its start. The same curve is covered either way.
        const KtGePoint2d first = a.IsClockWise() ? a.EndPoint() : a.StartPoint();
        const double s = std::atan2(first.y - a.Center().y, first.x - a.Center().x);
        std::vector<KtGePoint3d> pts;
        ArcPoints(a.Center(), std::fabs(a.Radius()), s, w, ArcSegments(entity), m, pts);
        // An arc within 1e-6 of a full turn is treated like a circle, so that no tiny gap is left
        // in the boundary.
        const bool full = std::fabs(w - kTwoPi) < 1e-6;
        if (full)
            pts.pop_back();
        Chain(graph, pts, full);
        return;
    }
    if (auto* ellipse = dynamic_cast<KtDbEllipse*>(entity)) {
        AcGeEllipArc2d e;
        if (ellipse->get(e) != KT_STATUS_OK)
            return;
        const double included = std::fabs(double(ellipse->includedAngle()));
        // One piece per 0.1745 radians, about ten degrees, with the fraction cut off: a half
        // ellipse gives 18. Short arcs, up to five such steps, get 6 pieces.
        const int n = included / 0.1745 > 5 ? int(included / 0.1745) : 6;
        std::vector<KtGePoint3d> pts;
        for (int i = 0; i <= n; ++i) {
            const AcGePoint2d q = e.evalPoint(e.startAng() + (e.endAng() - e.startAng()) * i / n);
            pts.push_back(Flat(m, KtGePoint3d(q.x, q.y, 0)));
        }
        const bool closed = ellipse->isClosed() != 0;
        if (closed)
            pts.pop_back();
        Chain(graph, pts, closed);
        return;
    }
    if (auto* poly = dynamic_cast<KtDbPoly*>(entity)) {
        AddPoly(graph, *poly, m, forceClosed);
        return;
    }
    // Members use the group's matrix unchanged but are passed as not top level, so their extents
    // are placed by it before the view test.
    if (auto* group = dynamic_cast<KtDbGroup*>(entity)) {
        if ((group->Flags() & 0x1) || !group->GetEntList())
            return;
        for (KtDbEntity* member : group->GetEntList()->Entities())
            if (member && !member->IsMasked())
                AddHatchEntity(view, graph, member, m, false, true, forceClosed);
    }
}

int KtCmd_FillPoint::Init(unsigned wParam, long lParam)
{
    m_dragMode = (lParam & kFlagDragMode) != 0;
    // In drag mode the method comes from a flag in lParam; otherwise the command's id decides.
    if (m_dragMode)
        m_method = (lParam & kFlagDragSolid) ? kMethodSolid : kMethodHatch;
    else
        m_method = m_commandId == kCmdSolidFill ? kMethodSolid : kMethodHatch;
    if (KtControlBarFace* bar = KtEditBarFace()) {
        // A refused control set stops Init before PatternMethod is touched, so nothing has to be
        // restored on this way out.
        if (!bar->BeginControlSet(m_commandId))
            return 0;
        // Only a hatch fill has an angle and a scale to set.
        if (m_method == kMethodHatch)
            for (int id : {KtCtl_HatchAngle::kId, KtCtl_HatchScale::kId})
                bar->AddControl(id, 0, false);
        bar->EndControlSet();
    }
    if (m_dwg) {
        m_savedMethod = m_dwg->Variables().PatternMethod;
        m_dwg->Variables().PatternMethod = m_method;
    }
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_FillPoint::Start()
{
    SetCursor(kCursorFill, 0);
    SetRubberband(kRubberbandUser, 0);
    EnableMove(1);
    EnableLBUp(1);
    EnableLBDrag(m_dragMode ? 1 : 0);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterPoint);
    KtCmd::Start();
}

void KtCmd_FillPoint::End(unsigned flags, long argument)
{
    // A second End must not write the saved method again, as the drawing may have been given
    // another one since.
    if (IsReleased())
        return;
    if (m_dwg)
        m_dwg->Variables().PatternMethod = m_savedMethod;
    Unrubberband(m_view, 0);
    KtCmd::End(flags, argument);
}

void KtCmd_FillPoint::Move(KtEvent* event)
{
    if (!event || !(event->GetFlags() & kEvtWorldPoint) || !Finite(event->WorldPoint()))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    // The old ring goes before m_last changes and the new one is drawn after, because
    // DrawRubberbandUser takes its place from m_last.
    Unrubberband(view, 0);
    m_last = event->WorldPoint();
    m_haveLast = true;
    Rubberband(view, 0);
}

void KtCmd_FillPoint::LBDrag(KtEvent* event)
{
    // Dragged in from elsewhere, the ring follows the drag.
    if (m_dragMode)
        Move(event);
    else
        KtCmd::LBDrag(event);
}

// The corners are offset in device units around the pointer and mapped back to world points, so
// the ring keeps its size on screen at any zoom. With the pointer at device (100, 200) the outer
// square spans 70 to 130 by 170 to 230. Returns 0 when nothing is drawn.
int KtCmd_FillPoint::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    KtView* view = dc ? dc->GetView() : nullptr;
    CPoint c;
    if (!view || !m_haveLast || !view->MapXYZ_WCtoDC(m_last, c, 0))
        return 0;
    static constexpr int kRing[8][2] = {
        {30, -30}, {30, 30}, {-30, 30}, {-30, -30}, {-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    std::vector<KtGePoint3d> points(8);
    for (int i = 0; i < 8; ++i) {
        view->MapXYZ_DCtoWC(CPoint(c.x + kRing[i][0], c.y + kRing[i][1]), points[size_t(i)], 0);
        if (!Finite(points[size_t(i)]))
            return 0;
    }
    KtDCContext saved;
    dc->SaveContext(saved);
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 4; ++i)
            dc->DrawLine(points[size_t(ring * 4 + i)], points[size_t(ring * 4 + (i + 1) % 4)], kRubberXor);
    std::vector<KtGeVertex> vertices(8);
    // Points 0 to 3 are the outer square and 4 to 7 the hole; the header at 4 makes the second
    // square a loop of its own.
    vertices[4].flags = KtGeVertex::kLoopHeader;
    KtGePoly poly;
    poly.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
    poly.m_count = 8;
    // The poly only points into the two vectors, so they must live until DrawPattern has returned.
    poly.m_points = points.data();
    poly.m_vertices = vertices.data();
    if (m_dwg) {
        const KtVar& var = m_dwg->Variables();
        if (m_method == kMethodHatch) {
            dc->SetPattern(kMethodHatch, var.HatchStyle);
            // The entity's and the drawing's hatch settings combine: angles add up, scales
            // multiply.
            dc->SetHatchRotation(KtGeAngle(double(var.HatchEntityAngle) + double(var.HatchAngle)));
            dc->SetHatchScale(var.HatchEntityScale * var.HatchScale);
        } else {
            dc->SetPattern(kMethodSolid, var.FillColor);
        }
        dc->DrawPattern(poly, 0, kRubberXor);
    }
    dc->RestoreContext(saved);
    return 1;
}

void KtCmd_FillPoint::LBUp(KtEvent* event)
{
    if (!event || !(event->GetFlags() & kEvtWorldPoint) || !Finite(event->WorldPoint()))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    MakeHatch(view, event->WorldPoint(), true);
    // The command may have been released while the fill was made, so this is tested before its
    // state is used again.
    if (IsReleased())
        return;
    // A fill that was dragged in ends the command after one drop. Holding CTRL keeps it running
    // instead, and with drag mode off the clicks that follow fill one area after another.
    if (m_dragMode && !(event->GetMouseFlags() & kEvtKeyCtrl)) {
        End(0, 0);
        return;
    }
    m_dragMode = false;
    Restart();
}

KtDbPoly* KtCmd_FillPoint::MakeHatch(KtView* view, const KtGePoint3d& point, bool add)
{
    if (!m_dwg || !m_dwg->GetListMain() || !Finite(point))
        return nullptr;
    KtGePolygon::PolyNodeArray graph;
    graph.SetArraySize(kGraphRoom);
    const KtGeMatrix3d identity;
    for (KtDbEntity* entity : m_dwg->GetListMain()->Entities())
        AddHatchEntity(view, graph, entity, identity, true, true, false);
    KtGePoint3d at(point.x, point.y, 0);
    KtGePolygon region;
    const int found = graph.MakePolygonFromPoint(at, region);
    // Result 1 means region holds the polygon. Result 2 ends without a word, and any other result
    // reports that no hatch can be made.
    if (found == 2)
        return nullptr;
    if (found != 1) {
        CAD_MsgDispatch(kFillMessageFlags, kIdsNoHatchCanBeGeneratedForThe);
        return nullptr;
    }
    auto poly = std::make_unique<KtDbPoly>();
    if (poly->Set(region) != KT_STATUS_OK)
        return nullptr;
    // Every edge hidden: only the fill shows.
    KtGePoly record;
    poly->GetPOLY(record);
    // The flags are edited on copies of the record's arrays. A record without vertex data gets
    // default vertices, one per point, since a hidden edge is marked on its vertex.
    std::vector<KtGePoint3d> points(record.m_points, record.m_points + record.m_count);
    std::vector<KtGeVertex> vertices(record.m_count);
    if (record.m_vertices)
        std::copy(record.m_vertices, record.m_vertices + record.m_count, vertices.begin());
    for (KtGeVertex& vx : vertices)
        vx.flags |= KtGeVertex::kHidden;
    KtGePoly hidden = record;
    hidden.m_points = points.data();
    hidden.m_vertices = vertices.data();
    // Without kHasVertexData the record would not announce the vertices just attached, nor the
    // hidden flags they carry.
    hidden.m_flags |= KtGePoly::kHasVertexData | KtGePoly::kClosed;
    if (poly->SetPOLY(hidden) != KT_STATUS_OK)
        return nullptr;
    KtProperty property(m_dwg);
    poly->SetProperty(property);
    // Without add the caller owns the poly and the drawing is left as it was.
    if (!add)
        return poly.release();
    KtDwgAddDrawing host(*m_dwg);
    m_dwg->UndoOpen(m_commandId);
    KtDbPoly* added = poly.release();
    added->AddToDwg(m_dwg->EntityHost(), nullptr, 0);
    // No list after AddToDwg means the poly was not taken in, so it still belongs to this method
    // and is deleted. KtPolyEntityAdded is called on both ways out, with null here.
    if (!added->GetList()) {
        delete added;
        KtPolyEntityAdded(*m_dwg, host, nullptr);
        return nullptr;
    }
    KtPolyEntityAdded(*m_dwg, host, added);
    added->RenderAllPanes(0);
    return added;
}

namespace {

const KtCmdClassRegistrar kFillPoint("KtCmd_FillPoint", [] { return static_cast<KtCmd*>(new KtCmd_FillPoint); });

} // namespace
