// How two segments meet, and bulge arcs cut into straight segments.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/poly/KtGeBulgeArc.h"
#include "geometry/poly/KtGePolyScratch.h"
#include "geometry/poly/KtGePolyTol.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePointInLoop.h"

namespace {
// Below this sine two segments are parallel.
constexpr double kParallelSine = KtGePolyTol::kParallelSine;
// Parameter slack past a segment's ends, and the squared distance under
// which a computed crossing sits on an end point.
constexpr double kParamSlack = 5e-6;
constexpr double kEndDist2 = KtGePolyTol::kEndSnap2;
// One arc is never cut into more pieces than this, whatever the caller asks:
// the output stays bounded by the input's size.
constexpr unsigned kMaxArcSegments = 1u << 16;
// Farther than this from the other's line, an end does not lie on it.
constexpr double kOnLine = KtGePolyTol::kClipMerge;
// The crossing of two segments that are not on one line: 0 when it lies
// beyond an end (with the slack), 2 to 5 when it sits on an end, else 1.
template <class Put>
int CrossingStatus(double x1, double y1, double x3, double y3, double d1x, double d1y, double d2x, double d2y,
    double x2, double y2, double x4, double y4, double h, Put& put)
{
    const double den = d1x * d2y - d1y * d2x;
    const double t = ((x3 - x1) * d2y - (y3 - y1) * d2x) / den;
    const double u = ((x3 - x1) * d1y - (y3 - y1) * d1x) / den;
    if (!(t <= 1 + kParamSlack && t >= -kParamSlack && u <= 1 + kParamSlack && u >= -kParamSlack))
        return 0;
    const double px = x1 + t * d1x, py = y1 + t * d1y;
    put(px, py);
    auto near2 = [&](double qx, double qy) { return (px - qx) * (px - qx) + (py - qy) * (py - qy) < kEndDist2; };
    if (t > 1 - h && near2(x2, y2))
        return 3;
    if (t < h && near2(x1, y1))
        return 2;
    if (u > 1 - h && near2(x4, y4))
        return 5;
    if (u < h && near2(x3, y3))
        return 4;
    return 1;
}
} // namespace

KtGePolygon::SegIntStatus KtGePolygon::SegLineLineInt(double x1, double y1, double x2, double y2, double x3,
    double y3, double x4, double y4, double* x, double* y)
{
    const double tol = KtGePolyTol::kPoint;
    const double h = tol * 0.5;
    auto put = [&](double px, double py) {
        if (x != nullptr)
            *x = px;
        if (y != nullptr)
            *y = py;
    };
    const int c1 = KtGeQuadrantCode(x3, y3, x1, y1, h), c2 = KtGeQuadrantCode(x4, y4, x1, y1, h);
    const int c3 = KtGeQuadrantCode(x3, y3, x2, y2, h), c4 = KtGeQuadrantCode(x4, y4, x2, y2, h);
    int shared = 0;
    bool atP1 = false, p4AtP1 = false, p3AtP2 = false;
    if (c1 == 0 || c2 == 0) {
        put(x1, y1);
        ++shared;
        atP1 = true;
        p4AtP1 = c2 == 0;
        if (c1 == 0 && c2 == 0)
            return 6;
    }
    if (c3 == 0 || c4 == 0) {
        put(x2, y2);
        ++shared;
        p3AtP2 = c3 == 0;
        if (c3 == 0 && c4 == 0)
            return 6;
    }
    if (shared == 2)
        return -8;
    if (shared == 0 && (c1 & c2 & c3 & c4) != 0)
        return 0;
    double d1x = x2 - x1, d1y = y2 - y1, d2x = x4 - x3, d2y = y4 - y3;
    // Lengths by the plain root while the squares cannot overflow.
    constexpr double kPlainLength = 1e150;
    const bool plain = std::fabs(d1x) < kPlainLength && std::fabs(d1y) < kPlainLength
        && std::fabs(d2x) < kPlainLength && std::fabs(d2y) < kPlainLength;
    const double l1 = plain ? std::sqrt(d1x * d1x + d1y * d1y) : std::hypot(d1x, d1y);
    const double l2 = plain ? std::sqrt(d2x * d2x + d2y * d2y) : std::hypot(d2x, d2y);
    if (!(l1 >= tol) || !(l2 >= tol))
        return 0;
    const double s = std::fabs((d1x / l1) * (d2y / l2) - (d1y / l1) * (d2x / l2));
    if (shared == 1) {
        if (s > kParallelSine)
            return 6;
        if ((atP1 && p4AtP1) || (!atP1 && p3AtP2)) {
            d2x = -d2x;
            d2y = -d2y;
        }
        const double prod = std::fabs(d1y) < std::fabs(d1x) ? d1x * d2x : d1y * d2y;
        if (prod < 0)
            return 6;
        // Overlapping only when the shorter one's far end lies on the longer
        // one's line; two long edges leaving one point a few hundredths of
        // a degree apart only meet there.
        const bool firstShorter = l1 * l1 < l2 * l2;
        const double off = firstShorter ? std::fabs(d1x * d2y - d1y * d2x) / l2 : std::fabs(d1x * d2y - d1y * d2x) / l1;
        if (!(off <= kOnLine))
            return 6;
        return firstShorter ? -2 : -3;
    }
    if (s < kParallelSine) {
        // On segment 1's dominant axis; for y the roles of x and y swap.
        double a1 = x1, a2 = x2, a3 = x3, a4 = x4, b1 = y1, b3 = y3, b4 = y4, da = d1x, db = d1y;
        if (!(std::fabs(d1x) > std::fabs(d1y))) {
            a1 = y1, a2 = y2, a3 = y3, a4 = y4, b1 = x1, b3 = x3, b4 = x4, da = d1y, db = d1x;
        }
        const double slope = db / da;
        const bool onLine = std::fabs(a1 - a4) > h && std::fabs(a1 - a3) > h
            && std::fabs(slope - (b1 - b4) / (a1 - a4)) < h && std::fabs(slope - (b1 - b3) / (a1 - a3)) < h;
        // Not on one line: segments this close to parallel can still cross
        // (long edges meeting at a few hundredths of a degree), and a
        // crossing missed here would leave the boolean operations with an
        // edge that leads nowhere. The crossing test below decides.
        if (!onLine)
            return CrossingStatus(x1, y1, x3, y3, d1x, d1y, d2x, d2y, x2, y2, x4, y4, h, put);
        const double q1 = (a1 - a3) * (a1 - a4), q2 = (a2 - a4) * (a2 - a3);
        if ((q1 > 0) != (q2 > 0))
            return -1;
        if (q1 > 0)
            return std::fabs(a1 - a3) < std::fabs(a1 - a4) ? -7 : -5;
        return std::fabs(a1 - a3) < std::fabs(a2 - a3) ? -6 : -4;
    }
    return CrossingStatus(x1, y1, x3, y3, d1x, d1y, d2x, d2y, x2, y2, x4, y4, h, put);
}

int KtGePolygon::MakeArcInfo(KtGeAngle segAngle, AcGeCircArc2d& arc, PolyboolArcInfoArray* records)
{
    if (records == nullptr)
        return 0;
    const double h = std::fabs(static_cast<double>(segAngle)) / 2.0;
    const double r = arc.radius();
    const double tol = KtGe::m_tol.equalPoint();
    const double c = std::cos(h), s = std::sin(h);
    const double onArc = std::isnan(c) ? 0.0 : r * (1.0 - c) + tol;
    const double step = std::isnan(s) ? 0.0 : 2.0 * r * s + tol;
    if (onArc != 0.0 && step != 0.0) {
        PolyboolArcInfo rec;
        rec.arc = arc;
        rec.stepLength = step;
        rec.onArcTol = onArc;
        records->Add(rec);
    }
    return 0;
}

void KtGePolygon::ConvertBulgesToSegments(unsigned maxSegments, PolyboolArcInfoArray* arcs)
{
    if (!HasBulges())
        return;
    const AcGeVector3d normal = Normal();
    const bool flat = normal.isParallelTo(AcGeVector3d::kZAxis);
    AcGeMatrix3d toXY;
    if (!flat) {
        toXY = normal.rotateTo(AcGeVector3d::kZAxis);
        *this *= toXY;
    }
    if (arcs != nullptr)
        arcs->m_matrix = toXY;
    const double z = m_points[0].z;
    std::vector<KtGePoint3d> pts;
    std::vector<KtGeVertex> verts;
    pts.reserve(m_points.size() + 3 * static_cast<size_t>(std::min(maxSegments, 1u << 16)));
    verts.reserve(pts.capacity());
    const std::vector<unsigned> starts = LoopStarts();
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const unsigned b = starts[k], e = starts[k + 1];
        for (unsigned i = b; i < e; ++i) {
            pts.push_back(m_points[i]);
            KtGeVertex v = m_vertices[i];
            if (!v.hasBulge()) {
                verts.push_back(v);
                continue;
            }
            ktpoly::BulgeArc bulge;
            if (!ktpoly::BulgeArcOf(m_points[i], m_points[i + 1 < e ? i + 1 : b], v.bulge, bulge)) {
                v.bulge = 0.0;
                verts.push_back(v);
                continue;
            }
            const double sweep = ktpoly::BulgeArcSweep(bulge);
            const unsigned n = std::min(KtGePoly::CalcSegsInBulge(KtGeAngle(sweep), maxSegments), kMaxArcSegments);
            const double w0 = v.startWidth, w1 = v.endWidth;
            const double r = (w0 - w1) / n;
            double w = w0 - r;
            v.bulge = 0.0;
            v.endWidth = w;
            verts.push_back(v);
            ktpoly::BulgeArcSteps(bulge, n, [&](double x, double y) {
                pts.emplace_back(x, y, z);
                verts.emplace_back(w, w - r, 0.0, 0u);
                w -= r;
            });
            if (arcs != nullptr)
                MakeArcInfo(KtGeAngle(sweep / n), bulge.arc, arcs);
        }
    }
    SetPointsVertices(static_cast<unsigned>(pts.size()), pts.data(), verts.data());
    if (!flat)
        *this *= toXY.inverse();
}

void KtGePolygon::CleanDuplicatePoints()
{
    const double tol = KtGePolyTol::kPoint;
    auto same = [tol](const KtGePoint3d& a, const KtGePoint3d& b) {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
    };
    // Gathered in the thread's kept tables: most polygons lose nothing, and
    // the copy is then dropped.
    const ktpoly::ScratchLease<ktpoly::PointTables> lease;
    std::vector<KtGePoint3d>& pts = lease->pts;
    std::vector<KtGeVertex>& verts = lease->verts;
    pts.reserve(m_points.size());
    verts.reserve(m_points.size());
    bool dropped = false;
    const std::vector<unsigned> s = LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const unsigned b = s[k], e = s[k + 1];
        const size_t first = pts.size();
        bool bulge = false;
        for (unsigned i = b; i < e; ++i) {
            // Always against the input neighbour: a creeping run collapses
            // to its first point.
            if (same(m_points[i], m_points[i == b ? e - 1 : i - 1]) && e - b > 1) {
                dropped = true;
                continue;
            }
            pts.push_back(m_points[i]);
            if (m_hasVertexData) {
                verts.push_back(m_vertices[i]);
                bulge = bulge || m_vertices[i].hasBulge();
            }
        }
        const size_t kept = pts.size() - first;
        if (kept < 3 && !(kept >= 2 && bulge)) {
            dropped = dropped || kept > 0;
            pts.resize(first);
            if (m_hasVertexData)
                verts.resize(first);
            continue;
        }
        if (m_hasVertexData && first > 0)
            verts[first].flags = KtGeVertex::kLoopHeader;
    }
    if (!dropped)
        return;
    if (m_hasVertexData)
        SetPointsVertices(static_cast<unsigned>(pts.size()), pts.data(), verts.data());
    else
        SetPoints(static_cast<unsigned>(pts.size()), pts.data());
}
