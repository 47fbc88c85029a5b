// Bulge cutting of a plain polyline, lines clipped at a polygon's boundary,
// and the test whether a polygon's edges cross one another.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/poly/KtGeBulgeArc.h"
#include "geometry/poly/KtGePolyIndex.h"
#include "geometry/poly/KtGePolyTol.h"
#include "geometry/poly/KtGePolygon.h"

namespace {
// One arc is never cut into more pieces than this (see the member form).
constexpr unsigned kMaxArcSegments = 1u << 16;
// KtGe::Intersect: the crossing lies within both segments.
constexpr unsigned kWithinBoth = 0x303;
// Two edges' boxes closer than this are tested for a crossing.
constexpr double kBoxSlack = 0.0001;
// Collinear edges overlap when an end of one lies this far inside the other.
constexpr double kRatioSlack = 1e-6;
} // namespace

// Without vertex data the points are copied as they are; otherwise a vertex is followed by the cut
// points of its arc. Vertices keep their own z while cut points get z 0. out is emptied first, but
// new records are added to those arcs already holds. A null point array counts as no points.
void KtGePolygon::ConvertBulgesToSegments(unsigned maxSegments, const KtGePoly& poly, KtGePoint3dArray& out,
    PolyboolArcInfoArray* arcs)
{
    out.RemoveAll();
    const unsigned n = poly.m_points != nullptr ? poly.m_count : 0;
    if (arcs != nullptr)
        arcs->m_matrix.setToIdentity();
    if (!poly.hasVertexData()) {
        for (unsigned i = 0; i < n; ++i)
            out.Add(poly.m_points[i]);
        return;
    }
    for (unsigned i = 0; i < n; ++i) {
        out.Add(poly.m_points[i]);
        const KtGeVertex& v = poly.m_vertices[i];
        if (!v.hasBulge())
            continue;
        // The arc runs to the next point; the last point's arc closes the
        // polyline when it is closed and is ignored when it is open.
        if (i + 1 == n && !poly.isClosed())
            continue;
        ktpoly::BulgeArc bulge;
        if (!ktpoly::BulgeArcOf(poly.m_points[i], poly.m_points[i + 1 < n ? i + 1 : 0], v.bulge, bulge))
            continue;
        const double sweep = ktpoly::BulgeArcSweep(bulge);
        // At least one piece keeps the division of the sweep below valid, and the upper bound
        // limits how many points one arc can add.
        const unsigned segs =
            std::max(1u, std::min(KtGePoly::CalcSegsInBulge(KtGeAngle(sweep), maxSegments), kMaxArcSegments));
        ktpoly::BulgeArcSteps(bulge, segs, [&out](double x, double y) { out.Add(KtGePoint3d(x, y, 0.0)); });
        // The record gets the sweep of one piece, not of the whole arc: a half circle in 8 pieces
        // passes pi / 8.
        if (arcs != nullptr)
            MakeArcInfo(KtGeAngle(sweep / segs), bulge.arc, arcs);
    }
}

namespace {
// The clipper for one polygon, for 2D and 3D segments alike: the crossing
// parameters along the line, sorted once, and the pieces between them by
// where their middles lie.
template <class Seg, class Arr, class Pt>
int ClipOne(const KtGePolygon& poly, const std::vector<unsigned>& starts, const Seg& line, Arr* inside, Arr* outside,
    Pt (*make)(double, double))
{
    const double tol = KtGePolyTol::kPoint;
    const auto s0 = line.startPoint(), s1 = line.endPoint();
    const double vx = s1.x - s0.x, vy = s1.y - s0.y;
    // A line shorter than the tolerance in both x and y has no usable direction. z is not looked
    // at, so a vertical 3D line ends here too.
    if (std::fabs(vx) < tol && std::fabs(vy) < tol)
        return 0;
    // The longer axis gives the parameter, so the divisor is at least tol in size. From (0,0) to
    // (10,1), a crossing at x = 4 gives t = 0.4.
    const bool alongX = std::fabs(vy) < std::fabs(vx);
    std::vector<double> params;
    params.reserve(32);
    const KtGePoint3d* pts = poly.Points();
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const unsigned b = starts[k], e = starts[k + 1];
        for (unsigned i = b; i < e; ++i) {
            const KtGePoint3d& p = pts[i];
            const KtGePoint3d& q = pts[i == b ? e - 1 : i - 1];
            double x = 0, y = 0;
            const int st = KtGePolygon::SegLineLineInt(p.x, p.y, q.x, q.y, s0.x, s0.y, s1.x, s1.y, &x, &y);
            if (st >= 1 && st <= 6)
                params.push_back(alongX ? (x - s0.x) / vx : (y - s0.y) / vy);
        }
    }
    // For a square from (0,0) to (10,10), a line from (-5,5) to (15,5) gives t = 0.25 and 0.75,
    // hence pieces outside, inside and outside, with middles at x = -2.5, 5 and 12.5. A line that
    // meets no edge gives no piece, even when it lies wholly inside.
    if (!params.empty()) {
        std::sort(params.begin(), params.end());
        auto at = [&](double t) { return make(s0.x + t * vx, s0.y + t * vy); };
        auto emit = [&](const Pt& a, const Pt& b) {
            const AcGePoint2d mid((a.x + b.x) / 2, (a.y + b.y) / 2);
            // The line is cut at its crossings, so the middle can speak for the whole piece. A
            // piece that runs along an edge counts as inside.
            Arr* to = poly.IsPointInOutEdge(mid) != KtGePolygon::kOutside ? inside : outside;
            if (to != nullptr)
                to->Add(Seg(a, b));
        };
        Pt prev = make(s0.x, s0.y);
        size_t first = std::fabs(params[0]) < KtGePolyTol::kFixed ? 1 : 0;
        for (size_t k = first; k < params.size(); ++k) {
            const Pt p = at(params[k]);
            // A line through a vertex can meet two edges at the same place; the repeat would add
            // an empty piece.
            if (p.isEqualTo(prev, AcGeContext::gTol))
                continue;
            emit(prev, p);
            prev = p;
        }
        // What is left after the last crossing, unless the line ends there. With a lone crossing
        // at the start, this adds the whole line.
        if (!(std::fabs(params.back() - 1.0) < KtGePolyTol::kFixed))
            emit(prev, make(s1.x, s1.y));
    }
    // This looks at the arrays' whole content, so they must be empty when clipping starts; ClipAll
    // sees to that. Pieces meant for a null array do not count.
    const bool any = (inside != nullptr && !inside->IsEmpty()) || (outside != nullptr && !outside->IsEmpty());
    return any ? 1 : 0;
}

AcGePoint2d Make2(double x, double y)
{
    return AcGePoint2d(x, y);
}
// The pieces of a 3D line come out at z 0: ClipOne works in XY and drops the line's own heights.
AcGePoint3d Make3(double x, double y)
{
    return AcGePoint3d(x, y, 0.0);
}
} // namespace

int KtGePolygon::ClipLineGuarded(const AcGeLineSeg2d& line, KtGeLineSeg2dArray* inside, KtGeLineSeg2dArray* outside)
{
    return ClipOne<AcGeLineSeg2d, KtGeLineSeg2dArray, AcGePoint2d>(*this, LoopStarts(), line, inside, outside, Make2);
}

int KtGePolygon::ClipLineGuarded(const AcGeLineSeg3d& line, KtGeLineSeg3dArray* inside, KtGeLineSeg3dArray* outside)
{
    return ClipOne<AcGeLineSeg3d, KtGeLineSeg3dArray, AcGePoint3d>(*this, LoopStarts(), line, inside, outside, Make3);
}

namespace {
// Clears the outputs once, up front, because the guarded call appends and runs once per part when
// split is set.
template <class Seg, class Arr>
int ClipAll(KtGePolygon& self, const Seg& line, Arr* inside, Arr* outside, bool split,
    int (KtGePolygon::*guarded)(const Seg&, Arr*, Arr*))
{
    if (inside != nullptr)
        inside->RemoveAll();
    if (outside != nullptr)
        outside->RemoveAll();
    if (!split)
        return (self.*guarded)(line, inside, outside);
    // One outer loop with its holes at a time.
    KtGePolygonList parts;
    KtGePolygon::MakePolygonsFromPoly(self, parts);
    int r = 0;
    for (KtGePolygon* p : parts)
        r |= (p->*guarded)(line, inside, outside);
    // The list's destructor does not delete the parts, so they must be purged here.
    parts.Purge();
    return r;
}
} // namespace

// LoopStarts ends with the point count, so more than two entries mean more than one loop. The
// member pointer is taken here because ClipLineGuarded is protected and ClipAll is a free
// function.
int KtGePolygon::ClipLine(const AcGeLineSeg2d& line, KtGeLineSeg2dArray* inside, KtGeLineSeg2dArray* outside)
{
    const bool split = HasLoops() && LoopStarts().size() > 2;
    return ClipAll<AcGeLineSeg2d, KtGeLineSeg2dArray>(*this, line, inside, outside, split,
        &KtGePolygon::ClipLineGuarded);
}

int KtGePolygon::ClipLine(const AcGeLineSeg3d& line, KtGeLineSeg3dArray* inside, KtGeLineSeg3dArray* outside)
{
    const bool split = HasLoops() && LoopStarts().size() > 2;
    return ClipAll<AcGeLineSeg3d, KtGeLineSeg3dArray>(*this, line, inside, outside, split,
        &KtGePolygon::ClipLineGuarded);
}

// Gathers the edges of all loops, then tests them in pairs and stops at the first hit. Bulges play
// no part: an edge with a bulge is taken as its chord.
int KtGePolygon::IsSelfIntersecting() const
{
    std::vector<AcGePoint2d> a, b;
    const std::vector<unsigned> s = LoopStarts();
    for (size_t k = 0; k + 1 < s.size(); ++k)
        for (unsigned i = s[k]; i < s[k + 1]; ++i) {
            const KtGePoint3d& p = m_points[i];
            const KtGePoint3d& q = m_points[i + 1 < s[k + 1] ? i + 1 : s[k]];
            a.emplace_back(p.x, p.y);
            b.emplace_back(q.x, q.y);
        }
    if (a.empty())
        return 0;
    const KtGeExtent& ext = Extent();
    // Few edges are quick to test pair by pair: 31 edges make 465 pairs. An infinite or NaN extent
    // cannot be divided into cells, so such polygons take the pairwise path too.
    const bool indexed = a.size() >= 32 && std::isfinite(ext.Min().x) && std::isfinite(ext.Min().y)
        && std::isfinite(ext.Max().x) && std::isfinite(ext.Max().y);
    std::unique_ptr<ktpoly::SegmentGrid> grid;
    if (indexed) {
        grid = std::make_unique<ktpoly::SegmentGrid>(ext.Min().x, ext.Min().y, ext.Max().x, ext.Max().y, a.size());
        for (size_t i = 0; i < a.size(); ++i)
            grid->Insert(static_cast<int>(i), a[i].x, a[i].y, b[i].x, b[i].y);
    }
    std::vector<KtGeBox2d> box(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        box[i] = KtGeBox2d(a[i], b[i]).Normalize(KtGePolyTol::kFixed);
    const KtGeTol& tol = KtGe::m_tol;
    auto pair = [&](size_t i, size_t j) {
        const AcGePoint2d &A = a[i], &B = b[i], &C = a[j], &D = b[j];
        const KtGePoint2d kA(A.x, A.y), kB(B.x, B.y);
        const bool sharesEnd =
            kA.IsEqualTo(C, tol) || kA.IsEqualTo(D, tol) || kB.IsEqualTo(C, tol) || kB.IsEqualTo(D, tol);
        if (box[i].IsOverlap(box[j], -kBoxSlack) && !sharesEnd && KtGe::Intersect(A, B, C, D) == kWithinBoth)
            return true;
        const AcGeLineSeg2d ei(A, B), ej(C, D);
        if (ei.isColinearTo(ej, AcGeContext::gTol)) {
            const AcGeVector2d u = B - A;
            const double len = u.length();
            // Signed distance of P from A, in lengths of the edge A-B: with A (0,0) and B (4,0),
            // the point (6,0) gives 1.5 and (-2,0) gives -0.5. A zero-length edge gives NaN or
            // infinity, which falls outside the range tested below.
            auto ratio = [&](const AcGePoint2d& P) {
                const AcGeVector2d w = P - A;
                const double r = w.length() / len;
                return w.dotProduct(u) < 0 ? -r : r;
            };
            const double rc = ratio(C), rd = ratio(D);
            if ((rc > -kRatioSlack && rc < 1 + kRatioSlack) || (rd > -kRatioSlack && rd < 1 + kRatioSlack))
                return true;
        }
        return false;
    };
    std::vector<int> near;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!indexed) {
            for (size_t j = i + 1; j < a.size(); ++j)
                if (pair(i, j))
                    return 1;
            continue;
        }
        // Every edge that can pass either test: boxes within the slack, or
        // an end within one length of this edge's start.
        const double len = (b[i] - a[i]).length() * (1 + 2 * kRatioSlack);
        const double m = std::max(kBoxSlack * 2, len);
        grid->Query(std::min(a[i].x, b[i].x) - m, std::min(a[i].y, b[i].y) - m, std::max(a[i].x, b[i].x) + m,
            std::max(a[i].y, b[i].y) + m, static_cast<int>(a.size()), near);
        // Asking for j > i leaves out the edge itself and keeps the pair in the same order as on
        // the unindexed path.
        for (int j : near)
            if (static_cast<size_t>(j) > i && pair(i, static_cast<size_t>(j)))
                return 1;
    }
    return 0;
}
