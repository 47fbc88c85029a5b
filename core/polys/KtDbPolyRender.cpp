// How a poly shows and measures itself: its drawing with fill, hatch,
// gradient, wide outline, highlighted segment and curve control polygon; its
// cached extent; its reference and annotation points; its curve points.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGePointArray.h"

using kt_curves::DrawFaces;
using kt_curves::SetCurveFill;
using kt_curves::SetCurvePen;

namespace {

// The detail level every drawing, extent and hit read of the outline uses.
constexpr unsigned kOutlineLevel = 2;
// Render flags of the poly's own drawing.
constexpr unsigned kRenderScaled = 0x800;
// Added when the poly is drawn from its own points; the rubberband draw adds kRubberbandDraw in
// its place.
constexpr unsigned kDrawPolyFlags = 0x20000000;
constexpr unsigned kRubberbandDraw = 0x1;
// A centroid counts as inside its extent box within this.
constexpr double kAboutTol = 1e-6;
// A curve's control polygon is drawn with its lines.
constexpr std::uint32_t kControlLines = 0x8;
// With this setting the current segment's faces keep the pen's colour.
constexpr std::int32_t kNoHighlightColour = -1;

bool IsCurve(const KtDbPoly& p) { return p.Type() == KtDbPoly::kTypeCurve; }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void AddFinite(KtGeExtent& extent, const KtGePoint3d& p)
{
    // One infinite or not-a-number coordinate would spoil the whole box, so such a point is left
    // out and the others still count.
    if (Finite(p))
        extent += p;
}

// The visible edges of a face, as pairs of corner indices.
template <typename Draw>
void FaceEdges(const KtGeFace2d& f, Draw draw)
{
    // One bit per edge, in the order the edges run round the face. A quad with e = 5 draws
    // startRight to endRight and endLeft to startLeft, and leaves its two other sides out.
    const std::uint16_t e = f.Edges();
    switch (f.Shape()) {
    case KtGeFace2d::kLine:
        // A line face has a single edge and is drawn whatever its edge bits say.
        draw(f.startRight, f.endRight);
        break;
    case KtGeFace2d::kQuad:
        if (e & 1)
            draw(f.startRight, f.endRight);
        if (e & 2)
            draw(f.endRight, f.endLeft);
        if (e & 4)
            draw(f.endLeft, f.startLeft);
        if (e & 8)
            draw(f.startLeft, f.startRight);
        break;
    default: // a triangle a, b, c
        // The third corner is endLeft, so bit 4 closes the triangle back to startRight; startLeft
        // is not read for this shape.
        if (e & 1)
            draw(f.startRight, f.endRight);
        if (e & 2)
            draw(f.endRight, f.endLeft);
        if (e & 4)
            draw(f.endLeft, f.startRight);
        break;
    }
}

bool InPoints(const std::vector<KtGePoint3d>& points, std::int16_t i)
{
    return i >= 0 && static_cast<std::size_t>(i) < points.size();
}

} // namespace

// Turns a transparency percentage written as text into an opacity percentage. Leading spaces are
// skipped and text after the number is ignored: " 30%" gives 70. Empty text, text that does not
// start with a number and a number too large for an int all give 100, fully opaque.
int KtDbPoly::OpacityOfTransparency(const std::string& text)
{
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ')
        ++first;
    if (first == last)
        return 100;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first)
        return 100;
    // The clamp keeps the answer within 0 to 100: "250" gives 0 and "-5" gives 100.
    return 100 - std::clamp(value, 0, 100);
}

// ---- Drawing --------------------------------------------------------------------------

KtStatus KtDbPoly::Render(KtDC* dc, unsigned renderFlags)
{
    // A refusal by PreRender means there is nothing to draw here, not an error, so the status is
    // still OK.
    if (!PreRender(dc, renderFlags))
        return KT_STATUS_OK;
    const KtProperty& prop = Property();
    const bool segmentHighlight = (prop.Mode() & kModeSegmentHighlight) != 0;
    const unsigned drawFlags = m_flags | (segmentHighlight ? kSegmentHighlight : 0u);
    SetCurvePen(*this, dc, renderFlags);
    if (dc->GetEntityMaterial() != GetMaterialPtr())
        dc->SetMaterial(GetMaterialPtr());

    // A planner's transparency field makes the poly see-through; until the
    // planner's fields answer, every poly is opaque.
    dc->SetOpacity(100);

    // The poly's own points serve as the control polygon of a curve, and as the outline when the
    // face list has nothing to draw.
    KtGePoly own;
    GetPOLY(own);

    // A poly with thickness is drawn as its faces and leaves here, so neither its pattern nor its
    // flat outline is drawn. Without a hedron it goes on as a flat poly.
    if (std::fabs(m_thickness) >= kt_curves::kZeroTol) {
        if (const KtGeHedron* faces = GetHedron()) {
            DrawFaces(*this, dc, *faces, renderFlags);
            // Each way out of the drawing after PreRender has agreed passes through RenderDBA; a
            // new early return has to do the same.
            RenderDBA(dc, renderFlags);
            return KT_STATUS_OK;
        }
    }

    // This step has to come before the face list is fetched below: it may delete that list, and a
    // pointer taken earlier would then be stale.
    if (IsCurve(*this)) {
        double tolerance = 0.0;
        // A tenth of a pixel: with a pixel 0.5 units wide the tolerance is 0.05. Without a view it
        // stays 0.
        if (KtView* view = dc->GetView())
            tolerance = view->onePixel() / 10.0;
        if (renderFlags & kRenderScaled) {
            const double scale = dc->getTransformation().getScale();
            // Under a scaling transformation the tolerance is brought to the poly's own units, so
            // 0.05 at scale 2 becomes 0.025. A scale that is zero or not finite would ruin the
            // division and is passed over.
            if (std::isfinite(scale) && std::fabs(scale) > kt_curves::kZeroTol)
                tolerance /= scale;
        }
        // The points are dropped when the tolerance has changed; redrawing at the same zoom reuses
        // them.
        if (!KtGe::IsEqualTo(tolerance, m_curveTolerance)) {
            ClearCurvePts();
            // A fitted curve is cut as finely as the view's pick radius: at
            // a new zoom its faces are made again.
            if (m_flags & kFitted)
                DeleteFaceList();
        }
        m_curveTolerance = tolerance;
    }

    KtGeFacelist2d* list = GetFaceList(kOutlineLevel);
    // A list that is missing, empty or not yet built sends the drawing to the last branch, which
    // works from the poly's own points.
    const bool content = list && list->Count() > 0 && list->IsBuilt();

    bool fillIsUnion = false;
    std::int32_t method = 0, index = 0;
    Pattern(method, index);
    // A pattern needs a closed poly, and is left out while rubberbanding or when the fast pattern
    // setting is on. The poly is then drawn by its faces or outline below.
    if (method != 0 && !(renderFlags & kRenderRubberband) && IsClosed() && !KtIni::GetBool(kFastPattern)) {
        KtGePoly outline;
        bool have = false;
        if (list) {
            // The fill takes its outline from the face list when there is one, so that it follows
            // the shape as drawn rather than the bare points.
            have = list->GetFillPOLY(outline, false, kOutlineLevel, true);
            // Kept for later: if the pattern is not drawn, a list with this flag is shown by its
            // face edges and not as solids.
            fillIsUnion = (list->Flags() & KtGeFacelist2d::kFillIsUnion) != 0;
        } else {
            have = GetPOLY(outline);
        }
        if (have && outline.m_count >= 3 && outline.m_points) {
            SetCurveFill(*this, dc, true);
            // A pattern that was drawn ends the work; a false answer falls through to the ordinary
            // drawing, so the poly does not vanish.
            if (dc->DrawPattern(outline, drawFlags, renderFlags)) {
                RenderDBA(dc, renderFlags);
                return KT_STATUS_OK;
            }
        }
    }

    if (content) {
        const std::vector<KtGePoint3d>& pts = list->Points();
        // A simple list holds its points as consecutive runs. Run counts 3 and 2 mean that points
        // 0 to 2 form one strip and points 3 and 4 another, with no line from 2 to 3.
        if (list->IsSimple()) {
            const std::vector<std::int32_t>& runs = list->RunCounts();
            const std::vector<std::int16_t>& segs = list->RunSegments();
            std::size_t at = 0;
            // Picking out one segment needs a segment number for every point. With fewer numbers
            // than points the runs are drawn as plain strips.
            const bool perEdge = segmentHighlight && segs.size() >= pts.size();
            for (std::int32_t n : runs) {
                // The start of each run is the sum of the counts before it, so after a bad count
                // no later run can be placed and drawing stops.
                if (n <= 0 || at + static_cast<std::size_t>(n) > pts.size())
                    break;
                if (perEdge) {
                    for (std::int32_t k = 0; k + 1 < n; ++k) {
                        const std::size_t a = at + static_cast<std::size_t>(k);
                        // The number stored at an edge's first point names its segment. A pen
                        // change per edge is why this path draws single lines rather than a strip.
                        dc->SetPen(prop.Pen(), segs[a] == m_currentSeg ? 1 : 0, 0);
                        dc->DrawLine(pts[a], pts[a + 1], renderFlags);
                    }
                } else {
                    dc->LineStripBegin(pts[at], 0, renderFlags);
                    for (std::int32_t k = 1; k < n; ++k)
                        dc->LineStripPoint(pts[at + static_cast<std::size_t>(k)], renderFlags);
                    dc->LineStripEnd(renderFlags);
                }
                at += static_cast<std::size_t>(n);
            }
        } else if ((renderFlags & kRenderRubberband) || fillIsUnion || dc->IsWireframe(renderFlags)) {
            // Here the faces show as their visible edges, without any solid.
            for (const KtGeFace2d& f : list->Faces())
                FaceEdges(f, [&](std::int16_t a, std::int16_t b) {
                    if (InPoints(pts, a) && InPoints(pts, b))
                        dc->DrawLine(pts[static_cast<std::size_t>(a)], pts[static_cast<std::size_t>(b)], renderFlags);
                });
        } else {
            unsigned long highlightColour = KtDC::kPenColour;
            const std::int32_t setting = KtIni::GetIndex(kHighlightColor);
            // The setting is a colour index; the drawing answers by palette row.
            if (setting != kNoHighlightColour && GetDwg())
                highlightColour = GetDwg()->GetRGB(KtTbl_COLOR::COLORtoPAL(setting));
            for (const KtGeFace2d& f : list->Faces()) {
                unsigned long colour = KtDC::kPenColour;
                if (segmentHighlight) {
                    const bool current = f.segment == m_currentSeg;
                    // The pen is set for every face, not just the current one, so that the
                    // highlight does not carry over to the faces after it.
                    dc->SetPen(prop.Pen(), current ? 1 : 0, 0);
                    if (current)
                        colour = highlightColour;
                }
                const std::int16_t a = f.startRight, b = f.endRight, c = f.endLeft, d = f.startLeft;
                // Every shape uses the first two corners, so they are checked for all. The other
                // two are checked by shape below, since a line or triangle need not have them.
                if (!InPoints(pts, a) || !InPoints(pts, b))
                    continue;
                const auto P = [&](std::int16_t i) -> const KtGePoint3d& { return pts[static_cast<std::size_t>(i)]; };
                if (f.Shape() == KtGeFace2d::kLine)
                    dc->DrawLine(P(a), P(b), renderFlags);
                else if (f.Shape() == KtGeFace2d::kQuad && InPoints(pts, c) && InPoints(pts, d))
                    dc->DrawSolid(P(a), P(b), P(c), P(d), colour, renderFlags);
                else if (InPoints(pts, c))
                    dc->DrawSolid(P(a), P(b), P(c), colour, renderFlags);
            }
        }
        // A curve drawn as its curve shows its control polygon on request.
        if (IsCurve(*this) && m_count > 2 && KtIni::GetBool(kShowCurvePoint) && !dc->IsPrinting() &&
            !(renderFlags & kRenderRubberband))
            dc->DrawControlPoly(own, static_cast<int>(m_flags & kControlLines), renderFlags);
    } else {
        // A curve of two points or fewer has no control polygon worth showing and is drawn as a
        // plain poly.
        const bool curve = IsCurve(*this) && m_count > 2;
        if (!curve && own.m_count > 0 && own.m_points) {
            // When every segment is hidden nothing is drawn, except while rubberbanding, where the
            // user still has to see what is being dragged.
            if (list && list->IsAllHiddenSegments()) {
                if (renderFlags & kRenderRubberband) {
                    dc->StartRubberband(1);
                    dc->DrawPoly(own, drawFlags, 0, renderFlags | kRubberbandDraw);
                    dc->EndRubberband();
                }
            } else {
                dc->DrawPoly(own, drawFlags, 0, renderFlags | kDrawPolyFlags);
            }
        }
        // A curve whose points cannot be generated shows as its control
        // polygon; one with points shows it on request.
        if (curve && !dc->IsPrinting() && !(renderFlags & kRenderRubberband)) {
            std::uint32_t generated = 0;
            // The call is made for its count: zero means that no curve can be generated and the
            // control polygon has to stand in for it.
            GetCurvePts(m_curveTolerance, generated);
            if (generated == 0)
                dc->DrawControlPoly(own, 1, renderFlags);
            else if (KtIni::GetBool(kShowCurvePoint))
                dc->DrawControlPoly(own, static_cast<int>(m_flags & kControlLines), renderFlags);
        }
    }

    RenderDBA(dc, renderFlags);
    return KT_STATUS_OK;
}

void KtDbPoly::Highlight(int segment, int flag)
{
    // Segment -1 stands for the whole entity and takes the base class's highlight.
    if (segment == -1) {
        KtDbEntity::Highlight(flag);
        return;
    }
    // The mode bit and the segment number must both be in place before the panes are redrawn:
    // Render reads the bit and compares the number with those of the edges and faces.
    m_property.SetMode(m_property.Mode() | kModeSegmentHighlight);
    m_currentSeg = segment;
    RenderAllPanes(0);
}

// ---- Curve points ------------------------------------------------------------------------

const KtGePoint3d* KtDbPoly::GetCurvePts(double /*tolerance*/, std::uint32_t& count)
{
    count = 0;
    if (!IsCurve(*this))
        return nullptr;
    // The points are made once and kept until cleared, which Render does when its tolerance
    // changes. A failed attempt leaves the array empty, so the next call tries again.
    if (m_curvePoints.empty()) {
        KtGeFacelist2d* list = GetFaceList(kOutlineLevel);
        KtGePoly fill;
        if (list && list->GetFillPOLY(fill, true, kOutlineLevel, true) && fill.m_points && fill.m_count)
            m_curvePoints.assign(fill.m_points, fill.m_points + fill.m_count);
    }
    // The pointer returned leads into m_curvePoints and is good until those points are cleared or
    // made again.
    count = static_cast<std::uint32_t>(m_curvePoints.size());
    return m_curvePoints.empty() ? nullptr : m_curvePoints.data();
}

// ---- Extent and reference points ------------------------------------------------------------

bool KtDbPoly::GetExtent(KtGeExtent& extent)
{
    // The box is measured again when marked dirty, and also when empty, so a poly that had no
    // measurable points is retried on each call.
    if (m_extent.IsDirty() || m_extent.IsEmpty()) {
        KtGeExtent e;
        e.SetToEmpty();
        bool fromPoly = true;
        std::uint32_t curveCount = 0;
        const KtGePoint3d* curve = (IsCurve(*this) && m_count > 2) ? GetCurvePts(m_curveTolerance, curveCount) : nullptr;
        if (curve) {
            for (std::uint32_t i = 0; i < curveCount; ++i)
                AddFinite(e, curve[i]);
            // Generated points already lie on the curve; adding the control points would make the
            // box larger than what is drawn.
            fromPoly = false;
        } else if (KtGeFacelist2d* list = GetFaceList(kOutlineLevel); list && list->Count() > 0 && list->IsBuilt()) {
            const std::vector<KtGePoint3d>& pts = list->Points();
            if (list->IsSimple()) {
                std::size_t n = 0;
                for (std::int32_t r : list->RunCounts())
                    n += r > 0 ? static_cast<std::size_t>(r) : 0;
                for (std::size_t i = 0; i < std::min(n, pts.size()); ++i)
                    AddFinite(e, pts[i]);
            } else {
                // Points are measured up to the highest index a face uses, so unused ones after it
                // do not widen the box. Faces with corners 0, 1, 2, 3 and 2, 3, 5, 4 measure
                // points 0 to 5; no faces leave -1 and measure none.
                int highest = -1;
                for (const KtGeFace2d& f : list->Faces()) {
                    int top = std::max<int>(f.startRight, f.endRight);
                    if (f.Shape() != KtGeFace2d::kLine)
                        top = std::max<int>(top, f.endLeft);
                    if (f.Shape() == KtGeFace2d::kQuad)
                        top = std::max<int>(top, f.startLeft);
                    highest = std::max(highest, top);
                }
                for (int i = 0; i <= highest && static_cast<std::size_t>(i) < pts.size(); ++i)
                    AddFinite(e, pts[static_cast<std::size_t>(i)]);
            }
            // With hidden segments in the list, the poly's own points and arcs are added to the
            // same box, so that those segments count too.
            fromPoly = list->HasHiddenSegments();
        }
        if (fromPoly) {
            // A curve whose points cannot be had yet measures by its control
            // polygon, which holds a spline.
            const std::size_t n = std::min<std::size_t>(m_count, m_points.size());
            for (std::size_t i = 0; i < n; ++i)
                AddFinite(e, m_points[i]);
            // The end points alone miss the bow of an arc: a segment from (0, 0) to (2, 0) with
            // bulge 1 is a half circle that reaches one unit off its chord.
            if (HasVertexData() && n >= 2) {
                for (std::size_t i = 0; i < n; ++i) {
                    const double bulge = m_vertices[i].bulge;
                    if (!std::isfinite(bulge) || std::fabs(bulge) < KtGeVertex::kBulgeTol)
                        continue;
                    // The segment ends at the next point of its loop; a closed
                    // poly's last one at its first.
                    std::size_t next = i + 1;
                    bool lastOfLoop = next >= n || m_vertices[next].isLoopHeader();
                    if (lastOfLoop) {
                        // The last point of an open poly starts no segment, so its bulge is
                        // ignored.
                        if (!IsClosed() && next >= n)
                            continue;
                        // Walks back to the loop's header. With headers at 0 and 4 and seven
                        // points in a closed poly, the segment from 3 ends at 0 and the one from 6
                        // ends at 4.
                        std::size_t first = i;
                        while (first > 0 && !m_vertices[first].isLoopHeader())
                            --first;
                        next = first;
                    }
                    KtGeCircArc2d arc;
                    if (CAD_GeoBulgeToArc(m_points[i], m_points[next], bulge, &arc) != KT_STATUS_OK)
                        continue;
                    const KtGeExtent a = arc.extent();
                    if (!a.IsEmpty() && Finite(a.Min()) && Finite(a.Max())) {
                        // Arcs lie in the plane of their segment.
                        KtGeExtent flat(AcGePoint3d(a.Min().x, a.Min().y, m_points[i].z),
                                        AcGePoint3d(a.Max().x, a.Max().y, m_points[i].z));
                        e += flat;
                    }
                }
            }
        }
        m_extent = e;
        m_extent.SetDirty(false);
    }
    // On failure the caller's box is left as it was.
    if (m_extent.IsEmpty())
        return false;
    extent = m_extent;
    return true;
}

int KtDbPoly::GetAbout(KtGePoint3d& point) const
{
    KtGeExtent extent;
    // Measuring may refresh the cached box, hence the cast in a const method.
    const_cast<KtDbPoly*>(this)->GetExtent(extent);
    point = extent.IsEmpty() ? KtGePoint3d() : extent.Center();
    // The centroid is preferred to the box centre for a flat closed outline, as it follows the
    // shape and not just its limits.
    if (IsClosed() && m_count >= 3 && isPlanar() && !extent.IsEmpty()) {
        KtGePolygon polygon;
        Get(polygon);
        const KtGePoint3d c = polygon.Centroid();
        const auto within = [](double v, double lo, double hi) {
            return std::isfinite(v) && v >= lo - kAboutTol && v <= hi + kAboutTol;
        };
        // The centroid of a degenerate outline may be not a number or lie far off; the box centre
        // then stays. The tolerance lets rounding pass: in a flat box at z = 0 a centroid at z =
        // 1e-9 is accepted.
        if (within(c.x, extent.Min().x, extent.Max().x) && within(c.y, extent.Min().y, extent.Max().y) &&
            within(c.z, extent.Min().z, extent.Max().z))
            point = c;
    }
    return 1;
}

void KtDbPoly::GetFieldPosition(KtGePoint3d& position)
{
    // The vertex average of the points.
    const std::size_t n = std::min<std::size_t>(m_count, m_points.size());
    // Without points the average would divide by zero, so the base class chooses the position.
    if (n == 0) {
        KtDbEntity::GetFieldPosition(position);
        return;
    }
    double x = 0, y = 0, z = 0;
    for (std::size_t i = 0; i < n; ++i)
        x += m_points[i].x, y += m_points[i].y, z += m_points[i].z;
    // Every point weighs the same and bulges do not count: (0, 0), (4, 0) and (4, 2) average to
    // about (2.67, 0.67), and closely set points pull the position towards them.
    position = KtGePoint3d(x / double(n), y / double(n), z / double(n));
}
