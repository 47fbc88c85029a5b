// The fill outline of a polyline, cached in its face list.
#include <cmath>

#include "core/entities/KtDbDrawing.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "geometry/poly/KtGePolyBoolean.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

void PointAt(KtGePoly& fill, std::uint32_t count, KtGePoint3d* points, KtGeVertex* vertices)
{
    fill.m_flags = KtGePoly::kClosed | (vertices ? KtGePoly::kHasVertexData : 0u);
    fill.m_count = count;
    fill.m_points = points;
    fill.m_vertices = vertices;
    fill.m_width = 0.0;
}

KtGePoint3d Mid(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

} // namespace

bool KtGeFacelist2d::GetFillPOLY(KtGePoly& fill, bool allowOpen, unsigned level, bool curveAsLine)
{
    if (!m_owner)
        return false;
    if (!allowOpen && !m_owner->IsClosed())
        return false;
    if (level == m_level && m_fillCount != kNoFill) {
        PointAt(fill, static_cast<std::uint32_t>(m_fillCount), m_fillPoints.data(),
                m_fillVertices.empty() ? nullptr : m_fillVertices.data());
        return true;
    }
    m_fillCount = kNoFill;
    m_fillPoints.clear();
    m_fillVertices.clear();
    m_flags &= ~kFillIsUnion;

    if (m_owner->Type() == KtDbPoly::kTypeCurve && curveAsLine) {
        if (!Build(level))
            return false;
        if (IsSimple()) {
            m_fillPoints.assign(m_points.begin(), m_points.begin() + m_runCounts[0]);
        } else {
            if (m_faces.empty())
                return false;
            const KtGeFace2d& first = m_faces.front();
            m_fillPoints.push_back(first.startRight == first.startLeft
                                       ? m_points[first.startRight]
                                       : Mid(m_points[first.startRight], m_points[first.startLeft]));
            for (const KtGeFace2d& f : m_faces)
                m_fillPoints.push_back(f.endRight == f.endLeft ? m_points[f.endRight]
                                                               : Mid(m_points[f.endRight], m_points[f.endLeft]));
        }
        m_fillCount = static_cast<std::int32_t>(m_fillPoints.size());
        PointAt(fill, static_cast<std::uint32_t>(m_fillCount), m_fillPoints.data(), nullptr);
        return true;
    }

    const KtDbDrawing* dwg = m_owner->GetDwg();
    const int segments = dwg ? dwg->EllipseSegments() : 36;
    int resolution = segments;
    if (level == 0)
        resolution /= 4;
    else if (level == 1)
        resolution /= 2;
    KtGePoly poly;
    m_owner->GetPOLY(poly);
    unsigned segs = 0, runPoints = 0, runs = 0;
    bool arcs = false, hidden = false, width = false;
    AnalyzePOLY(poly, static_cast<unsigned>(std::max(resolution, 3)), true, segs, runPoints, runs, arcs, hidden,
                width);

    if (allowOpen && width && Build(level) && !IsSimple() && !m_faces.empty()) {
        KtGePolyBoolean boolean;
        boolean.SetReconstructArcs(0);
        boolean.SetMaxBulgeSegments(static_cast<unsigned>(segments));
        KtGePolygon result;
        bool started = false;
        for (const KtGeFace2d& f : m_faces) {
            KtGePolygon piece;
            if (f.Shape() == KtGeFace2d::kQuad)
                piece = KtGePolygon(m_points[f.startRight], m_points[f.endRight], m_points[f.endLeft],
                                    m_points[f.startLeft]);
            else if (f.Shape() != KtGeFace2d::kLine)
                piece = KtGePolygon(m_points[f.startRight], m_points[f.endRight], m_points[f.endLeft]);
            else
                continue;
            if (!started) {
                result = piece;
                started = true;
                continue;
            }
            KtGePolygon united;
            if (boolean.Process(KtGePolyBoolean::kUnion, result, piece, united))
                result = united;
            else
                result.Concat(piece);
        }
        if (result.NumberPoints() > 1) {
            m_fillPoints.assign(result.Points(), result.Points() + result.NumberPoints());
            if (result.Vertices())
                m_fillVertices.assign(result.Vertices(), result.Vertices() + result.NumberPoints());
            else
                m_fillVertices.assign(result.NumberPoints(), KtGeVertex());
            m_flags |= kFillIsUnion;
            m_fillCount = static_cast<std::int32_t>(m_fillPoints.size());
            PointAt(fill, static_cast<std::uint32_t>(m_fillCount), m_fillPoints.data(), m_fillVertices.data());
            return true;
        }
        return false;
    }

    if (!arcs) {
        PointAt(fill, poly.m_count, poly.m_points, poly.hasVertexData() ? poly.m_vertices : nullptr);
        return true;
    }

    // The arcs cut into pieces: each arc gives its start and the points
    // between; the next vertex (or the loop's first) carries on.
    const bool loops = runs >= 2;
    std::uint32_t loopStart = 0;
    for (std::uint32_t i = 0; i < poly.m_count; ++i) {
        const KtGeVertex& v = poly.m_vertices[i];
        const bool startsLoop = i > 0 && v.isLoopHeader();
        if (startsLoop)
            loopStart = i;
        m_fillPoints.push_back(poly.m_points[i]);
        if (loops)
            m_fillVertices.emplace_back(0u + ((startsLoop || i == 0) ? KtGeVertex::kLoopHeader : 0u));
        const bool last = i + 1 == poly.m_count;
        if (!v.hasBulge() || (last && !poly.isClosed()))
            continue;
        const bool nextStartsLoop = !last && poly.m_vertices[i + 1].isLoopHeader();
        const KtGePoint3d& end = (last || nextStartsLoop) ? poly.m_points[loopStart] : poly.m_points[i + 1];
        const double theta = 4.0 * std::atan(v.bulge);
        const unsigned n =
            KtGePoly::CalcSegsInBulge(KtGeAngle(theta), static_cast<unsigned>(std::max(resolution, 3))) + 1;
        const std::size_t before = m_fillPoints.size();
        ArcInnerPoints(poly.m_points[i], end, v.bulge, n, m_fillPoints);
        if (loops)
            m_fillVertices.resize(m_fillVertices.size() + (m_fillPoints.size() - before));
    }
    m_fillCount = static_cast<std::int32_t>(m_fillPoints.size());
    PointAt(fill, static_cast<std::uint32_t>(m_fillCount), m_fillPoints.data(),
            m_fillVertices.empty() ? nullptr : m_fillVertices.data());
    return true;
}
