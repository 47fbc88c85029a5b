// The rubber band of the command base: the figure of each kind, its labels
// and the walk over the views it is drawn into.
#include "core/commands/KtRubberband.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/commands/CAD_Cmd.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDimBuild.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Fmt.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfGdiTypes.h"

namespace {

constexpr unsigned kXor = 0x80;          // draw flag of every rubber-band primitive
constexpr unsigned kPolyDraw = 0x10000080;
constexpr uint32_t kViewHidden = 0x100;  // view flag: no rubber band unless asked
constexpr uint32_t kCmdFlagHiddenViews = 0x400000;
constexpr unsigned kBandFigure = 0x1;    // the context's mark of the active figure
constexpr unsigned kSizeTextSize = 32;
constexpr double kLabelGap = 5.0;        // device pixels between a segment and its labels
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

KtGePoint3d Plan(const KtGePoint2d& p) { return KtGePoint3d(p.x, p.y, 0); }

// The size of text in device pixels as the labels' face sets it.
struct LabelMetrics {
    double width = 0;
    double ascent = 0;
    double descent = 0;
};

LabelMetrics Measure(cairo_t* cr, const char* text, double pixels)
{
    LabelMetrics m;
    if (!cr || !(pixels > 0) || !std::isfinite(pixels))
        return m;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Sans");
    pango_font_description_set_absolute_size(font, std::min(pixels, 4096.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text, static_cast<int>(strnlen(text, sizeof KtDragLabel::text)));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    m.width = logical.width / double(PANGO_SCALE);
    m.ascent = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    m.descent = std::max(logical.height / double(PANGO_SCALE) - m.ascent, 0.0);
    pango_font_description_free(font);
    g_object_unref(layout);
    return m;
}

// The part of the line through p along d inside box (plan), by clipping the
// parameter range to each slab; false when it misses the box.
bool CutToBox(const KtGePoint3d& p, const AcGeVector3d& d, const KtGeExtent& box, AcGeLineSeg3d& out)
{
    double t0 = -HUGE_VAL, t1 = HUGE_VAL;
    const double from[2] = {box.Min().x, box.Min().y};
    const double to[2] = {box.Max().x, box.Max().y};
    const double at[2] = {p.x, p.y};
    const double along[2] = {d.x, d.y};
    for (int i = 0; i < 2; ++i) {
        if (along[i] == 0) {
            if (at[i] < from[i] || at[i] > to[i])
                return false;
            continue;
        }
        double a = (from[i] - at[i]) / along[i], b = (to[i] - at[i]) / along[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (!(t0 <= t1) || !std::isfinite(t0) || !std::isfinite(t1))
        return false;
    out = AcGeLineSeg3d(AcGePoint3d(p.x + t0 * d.x, p.y + t0 * d.y, p.z),
        AcGePoint3d(p.x + t1 * d.x, p.y + t1 * d.y, p.z));
    return true;
}

// Kind 1: the lines through A and B perpendicular to AB, cut to the
// drawing's extent (its sheet when empty) joined with its stored extent and
// enlarged by its own width and height on every side.
bool ConstructionLines(KtView* view, const KtGePoint3d& a, const KtGePoint3d& b, std::vector<AcGeLineSeg3d>& out)
{
    if (!view || !Finite(a) || !Finite(b))
        return false;
    const AcGeVector3d ab(b.x - a.x, b.y - a.y, 0);
    const double length = ab.length();
    if (!(length > 1e-12) || !std::isfinite(length))
        return false;
    KtGeExtent box;
    if (!view->GetExtent(box, false) || box.IsEmpty())
        view->GetSheetExtent(box);
    KtGeExtent stored;
    if (view->Drawing() && view->Drawing()->GetListExtent(stored) && !stored.IsEmpty())
        box += stored;
    const double w = box.Max().x - box.Min().x, h = box.Max().y - box.Min().y;
    if (!std::isfinite(w) || !std::isfinite(h))
        return false;
    box.set(AcGePoint3d(box.Min().x - w, box.Min().y - h, 0), AcGePoint3d(box.Max().x + w, box.Max().y + h, 0));
    const AcGeVector3d across(-ab.y / length, ab.x / length, 0);
    AcGeLineSeg3d line;
    if (CutToBox(a, across, box, line))
        out.push_back(line);
    if (CutToBox(b, across, box, line))
        out.push_back(line);
    return !out.empty();
}

// The four plan edges of extent at its lowest Z, through matrix.
void BoxEdges(const KtGeExtent& extent, const KtGeMatrix3d& matrix, std::vector<AcGeLineSeg3d>& out)
{
    const KtGePoint3d& lo = extent.Min();
    const KtGePoint3d& hi = extent.Max();
    KtGePoint3d c[4] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}};
    for (KtGePoint3d& p : c)
        p.transformBy(matrix);
    for (int i = 0; i < 4; ++i)
        out.push_back(AcGeLineSeg3d(c[i], c[(i + 1) % 4]));
}

// Kind 14: the entities of drawing's current selection (set 0), in their
// order, when there are not more of them than MaxRubberBandEntities (-1:
// no limit). Above the limit, the box around the selection's grips (the
// selection's own extent while its grips are not measured) as the four
// edges of kind 10 through matrix. False when the selection is empty or its
// box cannot be had.
bool SelectionFigure(KtDwg* drawing, const KtGeMatrix3d& matrix, std::vector<KtDbEntity*>& entities,
    std::vector<AcGeLineSeg3d>& box)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    KtSet* selection = sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
    const int count = selection ? selection->GetEntityCount() : 0;
    if (count <= 0)
        return false;
    const int32_t limit = KtIni::GetIndex(kMaxRubberBandEntities);
    if (limit == -1 || count <= std::max(limit, 0)) {
        entities = selection->Entities();
        return !entities.empty();
    }
    KtGeExtent extent;
    KtGrips* grips = KtDwgGrips(drawing);
    KtGeBox3d gripBox;
    if (grips && grips->EntityCount() > 0 && grips->GetExtent(gripBox))
        extent.set(gripBox.Min(), gripBox.Max());
    else if (!selection->GetExtent(extent))
        return false;
    if (extent.IsEmpty() || !Finite(extent.Min()) || !Finite(extent.Max()))
        return false;
    BoxEdges(extent, matrix, box);
    return true;
}

// Each entity rendered through the context's transform in XOR, on its own
// layer as a repaint draws it; the context's layer is given back.
void DrawSelection(KtDC* dc, const std::vector<KtDbEntity*>& entities)
{
    const int32_t layer = dc->GetLayer();
    for (KtDbEntity* e : entities) {
        if (e->Layer() != dc->GetLayer())
            dc->SetLayer(e->Layer());
        e->Render(dc, kXor);
    }
    dc->SetLayer(layer);
}

// Kind 18: the grip cube of drawing, when its grips measure the current
// selection in their box (transform mode); null without one.
KtGrips* GripCube(KtDwg* drawing)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    if (!sets || sets->GetEntityCount(KtSets::kUserSlot) == 0)
        return nullptr;
    KtGrips* grips = KtDwgGrips(drawing);
    if (!grips || !grips->isSet() || grips->EntityCount() <= 0 || grips->Cube().GetDimensions() <= 0)
        return nullptr;
    return grips;
}

// The cube's visible edges and its rotation axes as the grips draw them,
// in the rubber band's pen (dotted when the band is); the context's pen is
// given back.
void DrawGripCube(KtDC* dc, KtView* view, KtGrips& grips)
{
    const int32_t pen = dc->GetPen();
    grips.DrawCube(view, dc, kXor);
    dc->SetPen(pen, 0, 0);
}

// The pieces of a dimension preview that have length: those whose ends
// coincide are left out.
void AddPiece(const KtGePoint3d& a, const KtGePoint3d& b, std::vector<AcGeLineSeg3d>& out)
{
    if (!a.isEqualTo(b))
        out.push_back(AcGeLineSeg3d(a, b));
}

// Kind 6: the extension lines P1-E1, P2-E2 and the dimension line E1-E2 of a
// linear dimension record (P1, P2, the dimension-line point L, the
// direction a). Horizontal and vertical put E1 and E2 on the level of L; any
// other has the dimension line through L along a, E1 square from P1 and E2
// as far along a as P2 is from P1. False for no figure: points that are no
// numbers, or an aligned record of two coinciding points.
bool LinearDimFigure(const KtGeDML& dim, uint32_t flags, std::vector<AcGeLineSeg3d>& out)
{
    const KtGePoint3d& p1 = dim.m_points[0];
    const KtGePoint3d& p2 = dim.m_points[1];
    const KtGePoint3d& l = dim.m_points[2];
    const double a = double(dim.m_rotation);
    if (!Finite(p1) || !Finite(p2) || !Finite(l) || !std::isfinite(a))
        return false;
    KtGePoint3d e1, e2;
    if (flags & kRbHorizontal) {
        e1 = KtGePoint3d(p1.x, l.y, p1.z);
        e2 = KtGePoint3d(p2.x, l.y, p2.z);
    } else if (flags & kRbVertical) {
        e1 = KtGePoint3d(l.x, p1.y, p1.z);
        e2 = KtGePoint3d(l.x, p2.y, p2.z);
    } else {
        if (p1.distanceTo(p2) <= 1e-6)
            return false;
        const double c = std::cos(a), s = std::sin(a);
        const double across = (l.x - p1.x) * -s + (l.y - p1.y) * c;
        e1 = KtGePoint3d(p1.x - across * s, p1.y + across * c, p1.z);
        const double along = (p2.x - p1.x) * c + (p2.y - p1.y) * s;
        e2 = KtGePoint3d(e1.x + along * c, e1.y + along * s, p1.z);
    }
    if (!Finite(e1) || !Finite(e2))
        return false;
    AddPiece(p1, e1, out);
    AddPiece(p2, e2, out);
    AddPiece(e1, e2, out);
    return !out.empty();
}

// Kind 12: the jogged leader of an ordinate record from the defining point D
// to the leader end T, turning halfway across the larger of the two spans.
bool OrdinateDimFigure(const KtGeDMO& dim, std::vector<AcGeLineSeg3d>& out)
{
    const KtGePoint3d& d = dim.m_points[1];
    const KtGePoint3d& t = dim.m_points[2];
    if (!Finite(d) || !Finite(t))
        return false;
    KtGePoint3d j1, j2;
    if (std::fabs(t.y - d.y) > std::fabs(t.x - d.x)) {
        j1 = KtGePoint3d(d.x, (d.y + t.y) / 2.0, d.z);
        j2 = KtGePoint3d(t.x, j1.y, t.z);
    } else {
        j1 = KtGePoint3d((d.x + t.x) / 2.0, d.y, d.z);
        j2 = KtGePoint3d(j1.x, t.y, t.z);
    }
    if (!Finite(j1) || !Finite(j2))
        return false;
    AddPiece(d, j1, out);
    AddPiece(j1, j2, out);
    AddPiece(j2, t, out);
    return !out.empty();
}

// Kind 7: the arc of an angular record, as the dimension itself draws it.
bool AngularDimFigure(const KtGeDMA& dim, KtGeCircArc2d& arc)
{
    return CAD_DimAngleArc(dim.m_points, arc) != 0 && std::isfinite(arc.Radius()) && arc.Radius() > 1e-9;
}

// A label shows the number as the drawing shows its numbers: in its
// display precision (its decimals, its fraction of an inch), not in every
// digit the value has.
void Format(uint32_t type, double value, char* text, size_t size)
{
    if (!std::isfinite(value) || !CAD_FmtNumber(type, kFmtFixed, value, text, size))
        text[0] = '\0';
}

} // namespace

// ---- The draw-view walk ----

KtDrawViewIteration CAD_FirstDrawView(KtView* view, unsigned long flags)
{
    if (!view)
        return KtDrawViewIteration();
    if (flags & kRbOnlyThisView)
        return KtDrawViewIteration({view});
    return KtDrawViewIteration(KtGetCmdHost().DocumentViews(view));
}

KtDrawViewIteration CAD_FirstDwgDrawView(KtDwg* drawing, unsigned long)
{
    if (!drawing)
        return KtDrawViewIteration();
    return KtDrawViewIteration(KtGetCmdHost().DrawingViews(drawing));
}

KtView* CAD_NextDrawView(KtDrawViewIteration& iteration) { return iteration.Next(); }

AcGeVector3d CAD_GeoBulgeNormal(KtView* view, const KtGePoly& poly)
{
    const auto finite = [](const AcGeVector3d& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    constexpr double kTiny = 1e-12;
    AcGeVector3d ucs = AcGeVector3d::kZAxis;
    if (KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr) {
        const AcGeVector3d n = dwg->UCSNormal();
        if (finite(n) && n.length() > kTiny)
            ucs = n.normal();
    }
    // Turned to the UCS normal's side, so arcs bulge as they do in plan.
    const auto facing = [&](AcGeVector3d n) {
        if (!finite(n) || !(n.length() > kTiny))
            return ucs;
        n = n.normal();
        return n.dotProduct(ucs) < 0 ? -n : n;
    };
    const KtGePoint3d* p = poly.m_points;
    // A single segment: two points that differ, or three whose last two
    // are one (the moving rubber point on the last point); the plane through
    // the segment that holds the UCS normal.
    const bool twoPoints = p && poly.m_count == 2 && !p[0].isEqualTo(p[1]);
    const bool doubledEnd = p && poly.m_count == 3 && p[1].isEqualTo(p[2]);
    if (twoPoints || doubledEnd) {
        const AcGeVector3d v = p[1] - p[0];
        const AcGeVector3d c = ucs.crossProduct(v);
        if (!(c.length() > kTiny)) {
            const AcGeVector3d across = ucs.isParallelTo(AcGeVector3d::kZAxis) ? AcGeVector3d::kXAxis
                                                                                : AcGeVector3d::kZAxis;
            return facing(v.crossProduct(across));
        }
        return facing(c.crossProduct(v));
    }
    if (p && poly.m_count > 0 && poly.isPlanar())
        return facing(poly.normal());
    return ucs;
}

// ---- The command's rubber band ----

void KtCmd::SetRubberband(int kind, uint32_t flags)
{
    m_rubberbandKind = kind;
    m_rubberbandFlags = flags;
}

void KtCmd::Rubberband(KtView* view, uint32_t flags)
{
    if (m_rubberbandShown)
        return;
    DrawRubberband(view, flags, -1, nullptr);
    m_rubberbandShown = 1;
}

void KtCmd::Unrubberband(KtView* view, uint32_t flags)
{
    if (!m_rubberbandShown)
        return;
    DrawRubberband(view, flags | kRbErase, -1, nullptr);
    m_rubberbandShown = 0;
}

int KtCmd::DrawRubberbandUser(KtDC*, uint32_t, void*) { return 0; }

int KtCmd::DrawRubberband(KtView* view, uint32_t flags, int kind, void* data)
{
    KtCmdHost& host = KtGetCmdHost();
    flags |= m_rubberbandFlags;
    if (kind == -1)
        kind = m_rubberbandKind;
    // While select-and-move drags the selection between views the figure
    // goes into the active view's document, and the selection and grip cube
    // drawn are those of the command's drawing, not of the view's.
    KtDwg* selectionDwg = view ? host.DrawingOf(view) : nullptr;
    if (CAD_CmdIsSelectMove() && CAD_CmdSelectMoveCrossView()) {
        view = host.ActiveView();
        selectionDwg = CAD_CmdSelectMoveDwg();
        // The source's windows may have closed while the drag went on
        // elsewhere: compared with the open drawings, never followed then.
        if (selectionDwg && host.DrawingViews(selectionDwg).empty())
            selectionDwg = nullptr;
    }
    if (kind == kRbSymbol && m_rubber.entity) {
        const int32_t limit = KtIni::GetIndex(kMaxRubberBandEntities);
        const KtDbList* list = m_rubber.entity->GetEntList(-1);
        if (limit != -1 && list && list->GetCount() > static_cast<std::size_t>(std::max(limit, 0)))
            kind = kRbEntityBox;
    }

    // What is built before the views are visited.
    std::vector<AcGeLineSeg3d> segments;
    std::vector<KtDbEntity*> selected;
    KtGrips* cube = nullptr;
    KtGeCircArc2d angularArc;
    switch (kind) {
    case kRbLinearDim:
        if (!LinearDimFigure(m_rubber.linear, flags, segments))
            return 0;
        break;
    case kRbOrdinateDim:
        if (!OrdinateDimFigure(m_rubber.ordinate, segments))
            return 0;
        break;
    case kRbAngularDim:
        if (!AngularDimFigure(m_rubber.angular, angularArc))
            return 0;
        break;
    case kRbDiametralDim:
        // The diametral record gives no figure yet.
        return 0;
    case kRbSelection:
        if (!SelectionFigure(selectionDwg, m_rubberMatrix, selected, segments))
            return 0;
        // Above the limit the selection is dragged as its box.
        if (selected.empty())
            kind = kRbEntityBox;
        break;
    case kRbGripCube:
        cube = GripCube(selectionDwg);
        if (!cube)
            return 0;
        break;
    case kRbConstruction:
        if (!ConstructionLines(view, m_rubber.pointA, m_rubber.pointB, segments))
            return 0;
        break;
    case kRbEntityBox: {
        KtGeExtent extent;
        if (!m_rubber.entity || !m_rubber.entity->GetExtent(extent) || extent.IsEmpty() ||
            !Finite(extent.Min()) || !Finite(extent.Max()))
            return 0;
        BoxEdges(extent, m_rubberMatrix, segments);
        break;
    }
    case kRbSymbol:
        if (!m_rubber.entity || !m_rubber.entity->GetEntList(-1))
            return 0;
        break;
    case kRbHedron:
        if (!m_rubber.hedron)
            return 0;
        break;
    case kRbLine:
    case kRbPoly:
    case kRbMarker:
    case kRbArc:
    case kRbCircle:
    case kRbBox:
    case kRbCorners:
    case kRbUser:
    case kRbNothing:
    case kRbArc3d:
    case kRbCircle3d:
        break;
    default:
        return 0;
    }

    const KtCmd* active = host.ActiveCommand();
    const bool intoHidden = active && (active->GetCommandFlags() & kCmdFlagHiddenViews);
    KtDrawViewIteration views = CAD_FirstDrawView(view, flags);
    for (KtView* each = CAD_NextDrawView(views); each; each = CAD_NextDrawView(views)) {
        if ((each->Flags() & kViewHidden) && !intoHidden)
            continue;
        KtDC* dc = each->GetKtDC();
        if (!dc || !dc->GetDC(kXor))
            continue;
        dc->StartRubberband(static_cast<int>(flags & kRbDotted));
        const bool boxOnly = kind == kRbEntityBox;
        const bool pushed =
            !boxOnly && ((flags & kRbThroughMatrix) || kind == kRbSymbol || kind == kRbSelection);
        if (pushed)
            dc->push(m_rubberMatrix);
        if (m_labelCount > 1)
            m_labels[0].enabled = m_labels[1].enabled = 0;
        if (kind == kRbSelection)
            DrawSelection(dc, selected);
        else if (kind == kRbGripCube)
            DrawGripCube(dc, each, *cube);
        else if (kind == kRbAngularDim)
            dc->DrawArc(angularArc, kXor);
        else
            DrawFigure(dc, each, kind, flags, data, segments);
        if (pushed)
            dc->pop();
        for (unsigned i = 0; i < m_labelCount && !boxOnly; ++i)
            if (m_labels[i].enabled)
                DrawRubberbandLabel(dc, m_labels[i]);
        dc->EndRubberband();
        if (flags & kRbErase)
            dc->ClearRBandFlag(kBandFigure);
        else
            dc->SetRBandFlag(kBandFigure);
        dc->ReleaseDC();
    }
    return 1;
}

void KtCmd::DrawFigure(KtDC* dc, KtView* view, int kind, uint32_t flags, void* data,
    const std::vector<AcGeLineSeg3d>& segments)
{
    const bool labels = !(flags & kRbNoLabels);
    KtRubberbandGeometry& g = m_rubber;
    switch (kind) {
    case kRbLine:
        dc->DrawLine(g.line.startPoint(), g.line.endPoint(), kXor);
        if (labels)
            SegmentLabels(view, g.line.startPoint(), g.line.endPoint());
        break;
    case kRbConstruction:
    case kRbEntityBox:
    case kRbLinearDim:
    case kRbOrdinateDim:
        for (const AcGeLineSeg3d& s : segments)
            dc->DrawLine(s.startPoint(), s.endPoint(), kXor);
        break;
    case kRbPoly:
        DrawPolyFigure(dc, view, flags);
        break;
    case kRbMarker:
        dc->DrawMarker(g.markerType, g.marker, 0, kXor);
        break;
    case kRbArc: {
        // More than a full turn draws as one full turn.
        KtGeCircArc2d arc = g.arc;
        const double sweep = double(arc.IncludedAng());
        if (std::fabs(sweep) > kTwoPi && std::isfinite(arc.Radius()))
            arc.SetIncludedAngle(KtGeAngle(std::copysign(kTwoPi, sweep)));
        dc->DrawArc(arc, kXor);
        if (flags & kRbRadiusLines) {
            const KtGePoint3d centre = Plan(g.arc.Center());
            dc->DrawLine(centre, Plan(g.arc.StartPoint()), kXor);
            dc->DrawLine(centre, Plan(arc.EndPoint()), kXor);
        }
        break;
    }
    case kRbCircle:
        dc->DrawCircle(Plan(g.arc.Center()), g.arc.Radius(), kXor);
        break;
    case kRbBox:
        dc->DrawBox(g.box, kXor);
        break;
    case kRbCorners:
        if (flags & kRbDeviceRect) {
            // The device rectangle spanning the corners, one white pixel wide.
            long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            for (int i = 0; i < 4; ++i) {
                CPoint d;
                if (!Finite(g.corners[i]) || !view->MapXYZ_WCtoDC(g.corners[i], d, 0))
                    return;
                x0 = i ? std::min<long>(x0, d.x) : d.x;
                y0 = i ? std::min<long>(y0, d.y) : d.y;
                x1 = i ? std::max<long>(x1, d.x) : d.x;
                y1 = i ? std::max<long>(y1, d.y) : d.y;
            }
            const CPoint device[4] = {CPoint(int(x0), int(y0)), CPoint(int(x1), int(y0)), CPoint(int(x1), int(y1)),
                CPoint(int(x0), int(y1))};
            KtGePoint3d world[4];
            for (int i = 0; i < 4; ++i)
                view->MapXYZ_DCtoWC(device[i], world[i], 0);
            const int32_t pen = dc->GetPen();
            dc->SetPen(KtDC::kPenWhite, 0, 1);
            for (int i = 0; i < 4; ++i)
                dc->DrawLine(world[i], world[(i + 1) % 4], kXor);
            dc->SetPen(pen, 0, 0);
        } else {
            for (int i = 0; i < 4; ++i)
                dc->DrawLine(g.corners[i], g.corners[(i + 1) % 4], kXor);
        }
        break;
    case kRbSymbol:
        if (KtDbList* list = g.entity->GetEntList(-1))
            for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
                e->Render(dc, kXor);
        break;
    case kRbUser:
        DrawRubberbandUser(dc, flags, data);
        break;
    case kRbHedron:
        dc->DrawHedron(*g.hedron, kXor);
        break;
    case kRbArc3d: {
        AcGeCircArc3d arc = g.arc3d;
        const double sweep = arc.endAng() - arc.startAng();
        if (std::fabs(sweep) > kTwoPi)
            arc.setAngles(arc.startAng(), arc.startAng() + std::copysign(kTwoPi, sweep));
        dc->DrawArc(arc, kXor);
        if (flags & kRbRadiusLines) {
            dc->DrawLine(arc.center(), arc.startPoint(), kXor);
            dc->DrawLine(arc.center(), arc.endPoint(), kXor);
        }
        break;
    }
    case kRbCircle3d:
        dc->DrawCircle(g.circle3d, kXor);
        break;
    default:
        break;
    }
}

void KtCmd::DrawPolyFigure(KtDC* dc, KtView* view, uint32_t flags)
{
    KtGePoly poly = m_rubber.poly; // shares the points
    if (!poly.m_points)
        return;
    poly.setBulgeNormal(CAD_GeoBulgeNormal(view, poly));
    uint32_t count = poly.m_count + ((flags & kRbMovingPoint) ? 1u : 0u);
    // Never past the end of the command's own input buffer.
    if (poly.m_points == m_polyPoints.data())
        count = std::min<uint32_t>(count, static_cast<uint32_t>(m_polyPoints.size()));
    if (count == 0)
        return;
    poly.m_count = count;
    if (poly.isClosed() && count == 2) {
        const bool bulges = poly.hasVertexData();
        if (!bulges || poly.m_vertices[0].bulge == -poly.m_vertices[1].bulge)
            poly.m_flags &= ~KtGePoly::kClosed;
    }
    if (poly.isSpline()) {
        dc->DrawSpline(poly, poly.m_flags, 0, kXor);
    } else if (poly.isFittedCurve()) {
        dc->DrawFitted(poly, poly.m_flags, 0, kXor);
    } else {
        unsigned start = 0;
        if ((flags & kRbLastSegment) && !(flags & kRbDotted)) {
            const unsigned back = (poly.m_flags & KtGePoly::kHasVertexData) ? 2 : 1;
            start = count > back ? count - back : 0;
        }
        dc->DrawPoly(poly, poly.m_flags, start, kPolyDraw);
    }
    if ((flags & kRbNoLabels) || count < 2)
        return;
    SegmentLabels(view, poly.m_points[count - 2], poly.m_points[count - 1]);
    if ((flags & kRbSizeLabel) && count == 4)
        SizeLabel(poly.m_points);
}

void KtCmd::SegmentLabels(KtView* view, const KtGePoint3d& p, const KtGePoint3d& q)
{
    if (!KtIni::GetBool(kShowRubberbandLength) || m_labelCount < 2)
        return;
    KtDragLabel& length = m_labels[0];
    KtDragLabel& angle = m_labels[1];
    const KtGePoint3d mid((p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2);
    length.enabled = 1;
    length.align = kLabelCentre | kLabelBaseline;
    length.point = mid;
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double d = p.distanceTo(q);
    if (d >= 1e-6 && std::isfinite(d)) {
        Format(kTypeLength, d, length.text, sizeof length.text);
        Format(kTypeAngle, std::atan2(dy, dx), angle.text, sizeof angle.text);
        angle.enabled = 1;
    } else {
        length.text[0] = '\0';
        angle.text[0] = '\0';
        angle.enabled = 0;
    }
    angle.point = mid;
    // Off the segment on opposite sides, by a gap of a few device pixels; a
    // segment counts as vertical or horizontal within one device pixel.
    const double pixel = view && view->onePixel() > 0 ? view->onePixel() : 1.0;
    const double gap = kLabelGap * pixel;
    auto place = [](KtDragLabel& label, double ox, double oy, unsigned align) {
        label.point.x += ox;
        label.point.y += oy;
        label.align = align;
    };
    if (std::fabs(dx) < pixel) {
        place(length, -gap, 0, kLabelRight | kLabelBottom);
        place(angle, gap, 0, kLabelLeft | kLabelBottom);
    } else if (std::fabs(dy) < pixel) {
        place(length, 0, gap, kLabelCentre | kLabelBaseline);
        place(angle, 0, -gap, kLabelCentre | kLabelTop);
    } else if ((dx > 1e-6 && dy > 1e-6) || (dx < -1e-6 && dy < -1e-6)) {
        place(length, -gap, gap, kLabelRight | kLabelBaseline);
        place(angle, gap, -gap, kLabelLeft | kLabelTop);
    } else {
        place(length, gap, gap, kLabelLeft | kLabelBaseline);
        place(angle, -gap, -gap, kLabelRight | kLabelTop);
    }
}

void KtCmd::SizeLabel(const KtGePoint3d* points)
{
    if (!KtIni::GetBool(kShowRubberbandLength))
        return;
    KtDragLabel& label = m_labels[0];
    char width[kSizeTextSize], height[kSizeTextSize];
    Format(kTypeLength, points[0].distanceTo(points[1]), width, sizeof width);
    Format(kTypeLength, points[1].distanceTo(points[2]), height, sizeof height);
    std::snprintf(label.text, sizeof label.text, "%s x %s", width, height);
    label.enabled = 1;
    label.align = kLabelCentre | kLabelBaseline;
    label.point = KtGePoint3d((points[0].x + points[2].x) / 2, (points[0].y + points[2].y) / 2,
        (points[0].z + points[2].z) / 2);
}

int KtCmd::DrawRubberbandLabel(KtDC* dc, KtDragLabel& label)
{
    if (!dc || !label.text[0] || !Finite(label.point))
        return 1;
    KtView* view = dc->GetView();
    if (!view || !dc->GetDC(kXor))
        return 1;
    CPoint device;
    if (view->MapXYZ_WCtoDC(label.point, device, 0)) {
        // The text's baseline origin in the device, by the alignment.
        const double pixels = label.font.Height();
        HDC target = dc->GetCanvasDC();
        const LabelMetrics m = Measure(target ? target->Cairo() : nullptr, label.text, pixels);
        double x = device.x, y = device.y;
        switch (label.align & 0x6) {
        case kLabelRight:
            x -= m.width;
            break;
        case kLabelCentre:
            x -= m.width / 2;
            break;
        default:
            break;
        }
        switch (label.align & 0x18) {
        case kLabelBaseline:
            break;
        case kLabelBottom:
            y -= m.descent;
            break;
        default:
            y += m.ascent;
            break;
        }
        KtGePoint3d origin;
        view->MapXYZ_DCtoWC(CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))), origin, 0);
        const KtGeFont savedFont = dc->GetFont();
        const int savedAlign = dc->GetTextAlign();
        const double pixel = view->onePixel() > 0 ? view->onePixel() : 1.0;
        KtGeFont font = label.font;
        font.SetHeight(label.font.Height() * pixel).SetWidth(label.font.Width() * pixel);
        dc->SetFont(font);
        dc->SetTextAlign(0); // left, on the baseline
        // Text is drawn as text (not the rubber band's outline of it); the
        // overlay inverts it.
        dc->DrawTextA(label.text, origin, nullptr, 0, -1, -1);
        dc->SetTextAlign(savedAlign);
        dc->SetFont(savedFont);
    }
    dc->ReleaseDC();
    return 1;
}
