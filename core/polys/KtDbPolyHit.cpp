// Whether a click lies on a polyline: its extent first, then its fill and
// its segments, in a plan view by world distance against the aperture, in a
// 3D view through the request's own tests in normalised coordinates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/entities/CAD_Hit.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtPickRecord.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtPolySegWalk.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtTransform.h"

namespace {

constexpr std::int32_t kPatternSolid = 1;
constexpr std::int32_t kPatternHatch = 2;
constexpr std::int32_t kPatternTexture = 3;
constexpr std::int32_t kPatternGradient = 6;
// The drawing's arc resolution as the tests use it: a file's variable
// beyond this would only slow every click down.
constexpr int kMostArcSegments = 1024;

// Whether the method is one a poly is filled by; any other value (a damaged
// file's) leaves the poly drawn as its outline, and so it is clicked.
bool FillsInside(std::int32_t method)
{
    return method == kPatternSolid || method == kPatternHatch || method == kPatternTexture ||
           method == kPatternGradient;
}

int ArcSegments(const KtDbDrawing* drawing)
{
    const int n = drawing ? drawing->EllipseSegments() : 36;
    return std::clamp(n, 1, kMostArcSegments);
}

bool IsHidden(const KtGeVertex* vertices, int start)
{
    return vertices && (vertices[start].flags & KtGeVertex::kHidden);
}

double BulgeOf(const KtGeVertex* vertices, int start)
{
    return vertices ? vertices[start].bulge : 0.0;
}

} // namespace

int KtDbPoly::isHit(KtHit& hit)
{
    const unsigned n = std::min<unsigned>(m_count, static_cast<unsigned>(m_points.size()));
    if (n == 0)
        return 0;
    // A point at infinity or not a number leaves no shape to click on.
    for (unsigned i = 0; i < n; ++i)
        if (!std::isfinite(m_points[i].x) || !std::isfinite(m_points[i].y) || !std::isfinite(m_points[i].z))
            return 0;
    const unsigned flags = hit.Flags();
    const bool normalised = (flags & KtHit::kNormalised) != 0;
    const double aperture = hit.WorldAperture();
    const AcGePoint2d& at = hit.WorldPoint();
    KtDbDrawing* drawing = hit.Drawing() ? hit.Drawing() : GetDwg();

    // 1. The cached extent, widened by the aperture, rejects far clicks.
    if ((flags & KtHit::kStack2D) && !m_extent.IsDirty() && !m_extent.IsEmpty()) {
        KtGeBox2d box(m_extent.Min().x, m_extent.Min().y, m_extent.Max().x, m_extent.Max().y);
        CAD_HitMapBox(hit, box);
        if (!(at.x >= box.Min().x - aperture && at.x <= box.Max().x + aperture && at.y >= box.Min().y - aperture &&
              at.y <= box.Max().y + aperture))
            return 0;
    }
    // 2. An extruded poly is its face list.
    if (m_thickness != 0.0)
        if (const KtGeHedron* hedron = GetHedron())
            return hit.isOn(*hedron);
    // 3. The plan tests project through the request's stack.
    const KtGeMatrix2d matrix2d = (flags & KtHit::kTestsTransform) && hit.Transform()
                                      ? KtGeMatrix2d(hit.Transform()->matrix3d())
                                      : CAD_HitCurrentMatrix2d();
    KtHitMatrixScope scope(matrix2d);

    // 4. The outline: the poly's own points and vertex data. A curve is hit
    // along its points too, as it draws its control polygon.
    const KtGePoint3d* points = m_points.data();
    const KtGeVertex* vertices = HasVertexData() ? m_vertices.data() : nullptr;
    const int arcSegments = ArcSegments(drawing);

    // 6. The fill.
    std::int32_t method = 0, index = 0;
    Pattern(method, index);
    // The entity's own arrays, borrowed.
    KtGePoly outline;
    GetPOLY(outline);
    outline.m_count = n;
    if (IsClosed() && (flags & (KtHit::kInside | KtHit::kFills))) {
        if (normalised) {
            // Loop by loop, so that a hole stays a hole once clipped; any
            // outline of three points or more bounds a region.
            KtGePolygon polygon(outline);
            polygon.ConvertBulgesToSegments(static_cast<unsigned>(arcSegments));
            KtGePolygon eye = polygon * hit.EyeMatrix();
            double depth = 0;
            for (unsigned i = 0; i < eye.NumberPoints(); ++i)
                depth = i == 0 ? eye.Point(i)->z : std::max(depth, eye.Point(i)->z);
            KtGePolygon clipped;
            KtView* view = hit.GetView();
            if (view && eye.NumberPoints() >= 3 && view->ClipPolygonECtoNC(eye, clipped) > 0 &&
                clipped.NumberPointsPrimary() >= 3 && clipped.IsPointIn(hit.HitPoint())) {
                hit.CurrentResult().depth = depth;
                return 1;
            }
        } else if ((flags & KtHit::kInside) || ((flags & KtHit::kFills) && FillsInside(method))) {
            // Cut where the arcs are the poly's own: a mirroring or
            // stretching insert then carries the pieces where it carries
            // the drawn arcs.
            KtGePolygon polygon(outline);
            polygon.ConvertBulgesToSegments(static_cast<unsigned>(arcSegments));
            if (!CAD_HitIsIdentity(hit))
                polygon *= hit.Transform()->matrix3d();
            if (polygon.NumberPoints() >= 3 && polygon.IsPointIn(at)) {
                if (!(flags & KtHit::kFills) || method != kPatternHatch)
                    return 1;
                // A bitmap hatch covers its inside; a line hatch only where
                // a line lies: a click between the lines is no hit, the
                // outline still is.
                KtHatchPattern* pattern = nullptr;
                KtView* view = hit.GetView();
                KtDCDrawing* tables = view && view->Drawing() ? view->Drawing()->RenderTables() : nullptr;
                if (tables && tables->HatchRow(index, pattern) && pattern && pattern->isBitmap())
                    return 1;
                _HatchLineTest lines;
                lines.kind = _HatchLineTest::kHit;
                lines.hit = &hit;
                if (HitsOwnHatch(view, lines))
                    return 1;
            }
        }
    }

    KtHitResult& result = hit.CurrentResult();
    int answer = 0;

    // 7. Segments of a 3D view.
    if (normalised) {
        KtWalkPolySegments(outline, true, [&](int number, std::uint32_t start, std::uint32_t end) {
            const KtGePoint3d& a = points[start];
            const KtGePoint3d& b = points[end];
            if (a.isEqualTo(b) || IsHidden(vertices, number))
                return true;
            const double bulge = BulgeOf(vertices, number);
            bool hitHere = false;
            int onArc = 0;
            AcGeCircArc3d arc;
            if (std::fabs(bulge) >= KtGeVertex::kBulgeTol && KtGe::bulgeToArc3d(a, b, bulge, m_normal, arc)) {
                const unsigned pieces = KtGePoly::CalcSegsInBulge(KtGeAngle(4 * std::atan(std::fabs(bulge))),
                                                                  static_cast<unsigned>(arcSegments));
                std::vector<AcGePoint3d> samples;
                arc.getSamplePoints(static_cast<int>(std::clamp(pieces, 2u, unsigned(kMostArcSegments))), samples);
                for (std::size_t i = 0; i + 1 < samples.size() && !hitHere; ++i)
                    hitHere = hit.isOn(KtGePoint3d(samples[i]), KtGePoint3d(samples[i + 1])) != 0;
                onArc = 1;
                if (!hitHere && hit.isOn(KtGePoint3d(arc.center()))) {
                    // The centre stands for the whole arc.
                    result.onArc = 1;
                    answer = 1;
                    return false;
                }
            } else {
                hitHere = hit.isOn(b, a) != 0;
            }
            if (!hitHere)
                return true;
            result.edgeStart = number;
            result.edgeEnd = static_cast<int>(end);
            result.firstPoint = b;
            result.secondPoint = a;
            result.onArc = onArc;
            answer = 1;
            return false;
        });
        return answer;
    }

    // 8. Segments of a plan view: the first one in walk order within the
    // aperture is the hit, not the nearest.
    const KtGePoint3d p(at.x, at.y, 0.0);
    // A mirroring matrix turns every arc the other way round its chord.
    const double bulgeSign = CAD_HitCurrentMatrix2d().det() < 0 ? -1.0 : 1.0;
    KtWalkPolySegments(outline, true, [&](int number, std::uint32_t start, std::uint32_t end) {
        KtGePoint2d a2, b2;
        CAD_HitProjectPoint(&hit, &points[start], &a2);
        CAD_HitProjectPoint(&hit, &points[end], &b2);
        if (a2.isEqualTo(b2) || IsHidden(vertices, number))
            return true;
        const KtGePoint3d a(a2.x, a2.y, 0.0), b(b2.x, b2.y, 0.0);
        const double bulge = BulgeOf(vertices, number);
        bool hitHere = false, onArc = false, asArc = false;
        if (std::fabs(bulge) >= KtGeVertex::kBulgeTol) {
            KtGeCircArc2d arc;
            if (CAD_GeoBulgeToArc(a, b, bulgeSign * bulge, &arc) == KT_STATUS_OK) {
                asArc = true;
                double distance = 0;
                CAD_GeoDistToArc(&distance, p, arc);
                hitHere = distance < aperture ||
                          ((flags & KtHit::kCentres) &&
                           std::hypot(arc.Center().x - p.x, arc.Center().y - p.y) < aperture);
                onArc = hitHere;
            }
        }
        if (!asArc)
            hitHere = CAD_GeoDistToSegment(p, a, b) < aperture;
        if (!hitHere)
            return true;
        if (KtPickRecord* record = drawing ? drawing->PickRecord() : nullptr) {
            record->segment.set(points[start], points[end]);
            record->bulge = asArc ? bulge : 0.0;
        }
        result.edgeStart = number;
        result.edgeEnd = static_cast<int>(end);
        result.firstPoint = points[start];
        result.secondPoint = points[end];
        result.onArc = onArc ? 1 : 0;
        answer = 1;
        return false;
    });
    return answer;
}
