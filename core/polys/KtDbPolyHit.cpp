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

constexpr std::int32_t kPatternHatch = 2;
// The drawing's arc resolution as the tests use it: a file's variable
// beyond this would only slow every click down.
constexpr int kMostArcSegments = 1024;

int ArcSegments(const KtDbDrawing* drawing)
{
    const int n = drawing ? drawing->EllipseSegments() : 36;
    return std::clamp(n, 1, kMostArcSegments);
}

// One segment of the walk: its number (the index of its start point), the
// index of the point it ends at.
struct Segment {
    int number;
    int end;
};

// The segments of a poly in walk order: with n points 1 to n closed, 1 to
// n - 1 open; segment i ends at point i, except that the last one of a
// closed poly, and one whose end vertex starts a new loop, close the loop
// back to its first point, the next loop starting there.
std::vector<Segment> WalkSegments(unsigned n, bool closed, const KtGeVertex* vertices)
{
    std::vector<Segment> out;
    if (n < 2)
        return out;
    const unsigned last = closed ? n : n - 1;
    out.reserve(last);
    unsigned loopStart = 0;
    for (unsigned i = 1; i <= last; ++i) {
        const bool newLoop = i < n && vertices && (vertices[i].flags & KtGeVertex::kLoopHeader);
        if (i == n || newLoop) {
            out.push_back({static_cast<int>(i - 1), static_cast<int>(loopStart)});
            loopStart = i;
        } else {
            out.push_back({static_cast<int>(i - 1), static_cast<int>(i)});
        }
    }
    return out;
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
    if (IsClosed() && (flags & (KtHit::kInside | KtHit::kFills))) {
        KtGePoly outline;
        GetPOLY(outline);
        outline.setBulgeNormal(m_normal);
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
        } else if ((flags & KtHit::kInside) || ((flags & KtHit::kFills) && method != 0)) {
            KtGePolygon polygon(outline);
            if (!CAD_HitIsIdentity(hit))
                polygon *= hit.Transform()->matrix3d();
            polygon.ConvertBulgesToSegments(static_cast<unsigned>(arcSegments));
            if (polygon.NumberPoints() >= 3 && polygon.IsPointIn(at)) {
                if (!(flags & KtHit::kFills) || method != kPatternHatch)
                    return 1;
                // A bitmap hatch covers its inside; a line hatch only where
                // a line lies, and without the hatch-line test a click
                // between the lines is no hit: the outline still is.
                KtHatchPattern* pattern = nullptr;
                KtView* view = hit.GetView();
                KtDCDrawing* tables = view && view->Drawing() ? view->Drawing()->RenderTables() : nullptr;
                if (tables && tables->HatchRow(index, pattern) && pattern && pattern->isBitmap())
                    return 1;
            }
        }
    }

    const std::vector<Segment> walk = WalkSegments(n, IsClosed(), vertices);
    KtHitResult& result = hit.CurrentResult();

    // 7. Segments of a 3D view.
    if (normalised) {
        for (const Segment& s : walk) {
            const KtGePoint3d& a = points[s.number];
            const KtGePoint3d& b = points[s.end];
            if (a.isEqualTo(b) || IsHidden(vertices, s.number))
                continue;
            const double bulge = BulgeOf(vertices, s.number);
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
                    return 1;
                }
            } else {
                hitHere = hit.isOn(b, a) != 0;
            }
            if (!hitHere)
                continue;
            result.edgeStart = s.number;
            result.edgeEnd = s.end;
            result.firstPoint = b;
            result.secondPoint = a;
            result.onArc = onArc;
            return 1;
        }
        return 0;
    }

    // 8. Segments of a plan view: the first one in walk order within the
    // aperture is the hit, not the nearest.
    const KtGePoint3d p(at.x, at.y, 0.0);
    for (const Segment& s : walk) {
        KtGePoint2d a2, b2;
        CAD_HitProjectPoint(&hit, &points[s.number], &a2);
        CAD_HitProjectPoint(&hit, &points[s.end], &b2);
        if (a2.isEqualTo(b2) || IsHidden(vertices, s.number))
            continue;
        const KtGePoint3d a(a2.x, a2.y, 0.0), b(b2.x, b2.y, 0.0);
        const double bulge = BulgeOf(vertices, s.number);
        bool hitHere = false, onArc = false, asArc = false;
        if (std::fabs(bulge) >= KtGeVertex::kBulgeTol) {
            KtGeCircArc2d arc;
            if (CAD_GeoBulgeToArc(a, b, bulge, &arc) == KT_STATUS_OK) {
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
            continue;
        if (KtPickRecord* record = drawing ? drawing->PickRecord() : nullptr) {
            record->segment.set(points[s.number], points[s.end]);
            record->bulge = asArc ? bulge : 0.0;
        }
        result.edgeStart = s.number;
        result.edgeEnd = s.end;
        result.firstPoint = points[s.number];
        result.secondPoint = points[s.end];
        result.onArc = onArc ? 1 : 0;
        return 1;
    }
    return 0;
}
