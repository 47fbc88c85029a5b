/*
 * Lets one vertex-by-vertex command draw a line, polyline, half circle, circle, spline or fitted
 * curve, open or closed. The path type and the closed state are the shared source from which the
 * drawing's setting, the polyline's flags, the rubber band and the prompts are derived. A change
 * of shape arrives in Command, which updates those two and calls Switch; vertices already entered
 * stay and are redrawn in the new shape. Clicks and moves go through the vertex-by-vertex base,
 * and the two-point shapes finish themselves after the second vertex.
 */
#include "core/draw/KtCmd_PolyPath.h"

#include <cmath>
#include <vector>

#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_PolylineSingle.h"
#include "core/entities/KtProperty.h"
#include "core/geomops/CAD_GeoCurveWalk.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The rubber band's polyline flags by shape.
constexpr uint32_t kRbPolyOpen = 0x800;
// Each closed value is its open one plus 0x80, the closed-figure flag that the base Start tests.
constexpr uint32_t kRbPolyClosed = 0x880;
constexpr uint32_t kRbSplineOpen = 0xA00;
constexpr uint32_t kRbSplineClosed = 0xA80;
constexpr uint32_t kRbFittedOpen = 0x900;
constexpr uint32_t kRbFittedClosed = 0x980;
// The flags of an arc-segment polygon: a circle with vertex data.
constexpr uint32_t kFlagsSemicircle = 0x24;
constexpr uint32_t kFlagsCircle = 0x25;
// Drawn in exclusive-or.
constexpr unsigned kXorPoly = 0x10000080;

bool IsCurve(uint32_t type) { return type == KtCmd_PolyPath::kPathSpline || type == KtCmd_PolyPath::kPathFitted; }

bool FinishesAtTwo(uint32_t type)
{
    return type == KtCmd_PolyPath::kPathSemicircle || type == KtCmd_PolyPath::kPathCircle ||
        type == KtCmd_PolyPath::kPathLine;
}

// The command's drawing, or before the stack has given it one the active
// view's.
KtDwg* DrawingOf(KtDwg* own)
{
    if (own)
        return own;
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

} // namespace

bool KtCmd_PolyPath::ShapeOfRow(int row, uint32_t& type, bool& isClosed)
{
    // The order must match the rows SetPolyType writes for a command that may close its path: a
    // closed spline is written as 6 and read back here from row 6. An index outside the table
    // leaves both results untouched.
    static const struct {
        uint32_t type;
        bool closed;
    } rows[] = {{kPathLine, false}, {kPathPolyline, false}, {kPathPolyline, true}, {kPathSemicircle, false},
        {kPathCircle, true}, {kPathSpline, false}, {kPathSpline, true}, {kPathFitted, false}, {kPathFitted, true}};
    if (row < 0 || row >= int(sizeof rows / sizeof rows[0]))
        return false;
    type = rows[row].type;
    isClosed = rows[row].closed;
    return true;
}

void KtCmd_PolyPath::SetPolyType()
{
    KtDwg* dwg = DrawingOf(m_dwg);
    if (!dwg)
        return;
    // A line is row 0 of the open list even where the command may close its path.
    if (pathType == kPathLine) {
        dwg->SetPolyTypeOpen(0);
        return;
    }
    if (closable) {
        int row = -1;
        switch (pathType) {
        case kPathPolyline: row = closed ? 2 : 1; break;
        case kPathSpline: row = closed ? 6 : 5; break;
        case kPathFitted: row = closed ? 8 : 7; break;
        case kPathSemicircle:
        // The half circle and the circle share a case, so here the closed state alone tells them
        // apart.
        case kPathCircle: row = closed ? 4 : 3; break;
        default: break;
        }
        if (row >= 0)
            dwg->SetPolyTypeOpenClose(row);
        return;
    }
    // The open-only list is shorter and numbered differently: a spline is row 3 here but row 5 or
    // 6 above. An unknown type keeps -1 and leaves the setting alone.
    int row = -1;
    switch (pathType) {
    case kPathPolyline: row = 1; break;
    case kPathSpline: row = 3; break;
    case kPathFitted: row = 4; break;
    case kPathSemicircle:
    case kPathCircle: row = 2; break;
    default: break;
    }
    if (row >= 0)
        dwg->SetPolyTypeOpen(row);
}

void KtCmd_PolyPath::SetPolyFlags()
{
    KtGePoly& poly = m_rubber.poly;
    KtDwg* dwg = DrawingOf(m_dwg);
    uint32_t flags = 0;
    if (pathType == kPathSpline)
        flags |= KtGePoly::kSpline;
    else if (pathType == kPathFitted)
        flags |= KtGePoly::kFittedCurve;
    if (closed)
        flags |= KtGePoly::kClosed;
    if (pathType == kPathSemicircle || pathType == kPathCircle) {
        // Arc segments: every new segment takes the bulge of half a turn.
        m_polyOptions |= kPolyOptBulge;
        // A bulge is the tangent of a quarter of the arc's angle, so half a turn gives tan(45°) =
        // 1.
        if (dwg)
            dwg->SetSegmentBulge(1.0);
        if (pathType == kPathCircle) {
            closed = true;
            // Assigned, not combined: the arc shapes replace whatever the closed state put into
            // the flags above.
            flags = kFlagsCircle;
        } else {
            flags = kFlagsSemicircle;
        }
    } else if (dwg) {
        // The bulge option is not taken back after an arc shape, so this zero is what makes the
        // segments straight again when TakeSegmentStyle next reads it.
        dwg->SetSegmentBulge(0);
    }
    poly.m_flags = flags;
}

uint32_t KtCmd_PolyPath::RubberbandFlags() const
{
    switch (pathType) {
    case kPathPolyline: return closed ? kRbPolyClosed : kRbPolyOpen;
    case kPathSpline: return closed ? kRbSplineClosed : kRbSplineOpen;
    case kPathFitted: return closed ? kRbFittedClosed : kRbFittedOpen;
    case kPathCircle: return kRbPolyClosed;
    default: return kRbPolyOpen;
    }
}

void KtCmd_PolyPath::SetRubberbandFlags() { SetRubberband(kRbUser, RubberbandFlags()); }

int KtCmd_PolyPath::Init(unsigned wParam, long lParam)
{
    SetPolyType();
    SetPolyFlags();
    SetRubberbandFlags();
    return KtCmd_RubberbandPoly::Init(wParam, lParam);
}

void KtCmd_PolyPath::Start()
{
    KtCmd_RubberbandPoly::Start();
    // Has to follow the base Start, which resets the polyline and its flags when it takes the
    // buffers.
    SetPolyFlags();
    SetRubberbandFlags();
    SetMsgPrompt(kIdsEnterVertex);
}

void KtCmd_PolyPath::Switch(KtEvent* event)
{
    EnableLBDown(1);
    EnableLBUp(1);
    // Moves matter only once a first vertex is there for the segment to start from.
    EnableMove(m_rubber.poly.m_count ? 1 : 0);
    EnableLBDrag(0);
    SetMaxSave(KtFreePolyMaximum());
    SetMsgPrompt(kIdsEnterVertex);
    InitKeyFlags();
    SetPolyType();
    SetPolyFlags();
    SetRubberbandFlags();
    // Vertices survive the switch, so the figure is shown again at once; without a view in the
    // event the command's own is used.
    if (m_rubber.poly.m_count && m_rubber.poly.m_points)
        Rubberband(event && event->GetView() ? event->GetView() : m_view, 0);
}

void KtCmd_PolyPath::Move(KtEvent* event)
{
    // The prompt is chosen before the base handles the move, which returns early while there is no
    // vertex, so the first prompt appears all the same.
    const bool first = m_rubber.poly.m_count == 0;
    unsigned prompt = first ? kIdsEnterVertex : kIdsEnterVertexDELETEDeleteLastVertex;
    if (pathType == kPathSemicircle || pathType == kPathLine)
        prompt = first ? kIdsEnterStartpoint : kIdsEnterEndpoint;
    else if (pathType == kPathCircle)
        prompt = first ? kIdsEnterCenterpoint : kIdsEnterEdgePoint;
    SetMsgPrompt(prompt);
    KtCmd_RubberbandPoly::Move(event);
}

void KtCmd_PolyPath::LBUp(KtEvent* event)
{
    // A refused second point leaves the count at 1 and the shape keeps waiting. The base may also
    // have finished at the vertex maximum and ended the command, hence the release test below.
    KtCmd_RubberbandPoly::LBUp(event);
    // The two-point shapes end by themselves at their second point.
    if (FinishesAtTwo(pathType) && m_rubber.poly.m_count >= 2 && !IsReleased())
        RBUp(event);
}

void KtCmd_PolyPath::Command(int id, unsigned wParam, long lParam)
{
    if (id != kCmdShapeChanged || wParam != kShapeNotice)
        return;
    uint32_t type = 0;
    bool rowClosed = false;
    if (!ShapeOfRow(int(lParam), type, rowClosed))
        return;
    // Starts from open so that nothing carries over from the previous shape: the closed spline row
    // gives an open spline in a command that may not close its path.
    closed = false;
    pathType = type;
    // A circle is closed whatever the command; other closed rows only
    // where the command may close its path.
    if (rowClosed && (closable || type == kPathCircle))
        closed = true;
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    if (KtDwg* dwg = host.DrawingOf(view))
        dwg->SetPolyTypeOpenClose(int32_t(lParam));
    else if (m_dwg)
        m_dwg->SetPolyTypeOpenClose(int32_t(lParam));
    // Switch takes only the view from this event.
    KtEvent event(view ? view : m_view, 0);
    Switch(&event);
}

KtProperty* KtCmd_PolyPath::GetPolyProps(KtEvent*, KtProperty* record)
{
    // AddEntity calls this before it adds the polyline, so the width set below on the polyline
    // itself goes into the add. The result may be null, which stands for the drawing's current
    // properties.
    KtProperty* result = KtPolyStartWidthProps(m_dwg, m_rubber.poly, record);
    if (m_dwg) {
        const double width = m_dwg->SegmentStartWidth();
        m_rubber.poly.setWidth(std::isfinite(width) ? width : 0.0);
    }
    return result;
}

int KtCmd_PolyPath::DrawRubberbandUser(KtDC* dc, uint32_t flags, void*)
{
    const KtGePoly& own = m_rubber.poly;
    if (!dc || !own.m_points || own.m_count == 0)
        return 0;
    KtGePoly poly = own; // shares the points
    // Raising the count on the copy leaves the command's own count alone, although both use the
    // same points.
    poly.m_count = own.m_count + 1; // the pointer vertex too
    // The length and angle of the leg being dragged: a polyline's last, a
    // line's only one.
    if ((pathType == kPathPolyline || pathType == kPathLine) && !(flags & kRbNoLabels)) {
        // At least one vertex is entered, so the count here is 2 or more and the subtraction
        // cannot wrap. With three vertices entered it is 4, and the leg runs from index 2 to 3.
        const unsigned from = pathType == kPathLine ? 0 : poly.m_count - 2;
        SegmentLabels(dc->GetView(), poly.m_points[from], poly.m_points[from + 1]);
    }
    switch (pathType) {
    case kPathPolyline:
    case kPathLine:
    case kPathSemicircle:
    case kPathCircle: dc->DrawPoly(poly, poly.m_flags, 0, kXorPoly); return 1;
    case kPathSpline:
        // A curve needs three points; with two, its flag is taken off and a straight segment is
        // drawn.
        if (poly.m_count >= 3)
            dc->DrawSpline(poly, poly.m_flags, 0, kXorPoly);
        else
            dc->DrawPoly(poly, poly.m_flags & ~KtGePoly::kSpline, 0, kXorPoly);
        return 1;
    case kPathFitted:
        if (poly.m_count >= 3)
            dc->DrawFitted(poly, poly.m_flags, 0, kXorPoly);
        else
            dc->DrawPoly(poly, poly.m_flags & ~KtGePoly::kFittedCurve, 0, kXorPoly);
        return 1;
    default: return 0;
    }
}

int KtCmd_PolyPath::PathPoints(KtGePoint3dArray& array)
{
    array.RemoveAll();
    const KtGePoly& own = m_rubber.poly;
    if (!own.m_points || own.m_count == 0)
        return 0;
    // The vertices and the one following the pointer.
    const unsigned count = own.m_count + 1;
    if (pathType == kPathSemicircle) {
        const KtGePoint3d& p0 = own.m_points[0];
        const KtGePoint3d& p1 = own.m_points[1];
        // The two points are the ends of the diameter, and the path turns counter-clockwise from
        // the first in steps of 6 degrees. From (0, 0) to (10, 0) the centre is (5, 0), the radius
        // 5 and the start angle 180 degrees; a quarter turn on, the path is at (5, -5).
        const double cx = (p0.x + p1.x) / 2, cy = (p0.y + p1.y) / 2;
        const double radius = std::hypot(p0.x - cx, p0.y - cy);
        const double start = std::atan2(p0.y - cy, p0.x - cx);
        for (int i = 0; i < kSemicirclePoints; ++i) {
            const double angle = start + double(i) * M_PI / 30;
            // The first point is taken as it is, free of rounding, and the whole path keeps its
            // height.
            array.Add(i == 0 ? p0 : KtGePoint3d(cx + radius * std::cos(angle), cy + radius * std::sin(angle), p0.z));
        }
        return int(array.GetSize());
    }
    if (IsCurve(pathType) && count >= 3) {
        KtGePoly poly = own;
        poly.m_count = count;
        std::vector<KtGePoint3d> expanded;
        if (!CAD_GeoExpandCurvePoly(nullptr, poly, expanded))
            return 0;
        const int32_t setting = KtIni::GetIndex(kMaxVertices);
        // The vertex setting also caps the expanded curve, with 4096 when it is zero or less;
        // points beyond the cap are left off.
        const size_t most = setting > 0 ? size_t(setting) : 4096u;
        for (size_t i = 0; i < expanded.size() && i < most; ++i)
            array.Add(expanded[i]);
        return int(array.GetSize());
    }
    for (unsigned i = 0; i < count; ++i)
        array.Add(own.m_points[i]);
    // Closing repeats the first point, so two vertices and the pointer give four points. A curve
    // reaches this only with fewer than three points.
    if (closed)
        array.Add(own.m_points[0]);
    return int(array.GetSize());
}
