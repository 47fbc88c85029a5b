#include "core/geomops/CAD_GeoCurveWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/render/KtDCHosts.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr int kDeepestFit = 15;
// The drawing variables a new drawing has, for a poly of no drawing.
constexpr int kDefaultFitDepth = 3;
constexpr int kDefaultSplineFactor = 10;
// The shortest piece of a fitted curve that the expansion keeps.
constexpr double kExpandMinLength = 0.02;

std::int64_t MaxVertices()
{
    const std::int64_t n = KtIni::GetIndex(kMaxVertices);
    return n > 0 ? n : 0;
}

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double f, Vec a) { return {f * a.x, f * a.y}; }
Vec Of(const KtGePoint3d& p) { return {p.x, p.y}; }

// The state of one fitted walk: nothing of it outlives the walk.
class FittedWalk {
public:
    FittedWalk(const KtGeWalkPoint& point, int depth, double minLength)
        : m_point(point), m_depth(depth < 0 || depth > kDeepestFit ? kDeepestFit : depth), m_minLength(minLength)
    {
    }

    bool Hand(const KtGePoint3d& p) const { return !m_point || m_point(p); }

    // The cubic piece from a to b with end tangents t0 and t1.
    bool Piece(Vec a, Vec b, Vec t0, Vec t1) const
    {
        const double c = std::hypot(b.x - a.x, b.y - a.y);
        if (!(c >= m_minLength))
            return true;
        t0 = Rescaled(t0, c);
        t1 = Rescaled(t1, c);
        const Vec b1 = a + (1.0 / 3.0) * t0;
        const Vec b2 = b - (1.0 / 3.0) * t1;
        const Vec d0 = 6.0 * a - 12.0 * b1 + 6.0 * b2;
        const Vec d1 = 6.0 * b1 - 12.0 * b2 + 6.0 * b;
        return Flatten(a, b, d0, d1, m_depth);
    }

private:
    Vec Rescaled(Vec t, double c) const
    {
        const double l = std::hypot(t.x, t.y);
        return l > m_minLength ? (c / l) * t : t;
    }

    // d0 and d1 are the piece's second derivatives at its ends: a half has
    // a quarter of them, and the mid point follows from them.
    bool Flatten(Vec a, Vec b, Vec d0, Vec d1, int depth) const
    {
        const double bend = 4.0 * m_minLength;
        if (depth > 0 &&
            (std::fabs(d0.x) >= bend || std::fabs(d0.y) >= bend || std::fabs(d1.x) >= bend ||
                std::fabs(d1.y) >= bend)) {
            const Vec m = 0.5 * (a + b) - (1.0 / 16.0) * (d0 + d1);
            const Vec mid = (1.0 / 8.0) * (d0 + d1);
            return Flatten(a, m, 0.25 * d0, mid, depth - 1) && Flatten(m, b, mid, 0.25 * d1, depth - 1);
        }
        return Hand(KtGePoint3d(b.x, b.y, 0.0));
    }

    const KtGeWalkPoint& m_point;
    const int m_depth;
    const double m_minLength;
};

// The pieces of the fitted curve, after point 0 for an open curve.
bool FittedPieces(const KtGePoly& poly, const FittedWalk& walk, bool closed)
{
    const std::int64_t n = poly.m_points ? poly.m_count : 0;
    const KtGePoint3d* p = poly.m_points;
    if (n == 0)
        return true;
    if (closed) {
        auto at = [&](std::int64_t i) { return Of(p[((i % n) + n) % n]); };
        for (std::int64_t k = 0; k < n; ++k)
            if (!walk.Piece(at(k), at(k + 1), 0.5 * (at(k + 1) - at(k - 1)), 0.5 * (at(k + 2) - at(k))))
                return false;
        return true;
    }
    if (!walk.Hand(p[0]))
        return false;
    if (n == 1)
        return true;
    // Two points: the straight piece between them.
    if (n == 2)
        return walk.Piece(Of(p[0]), Of(p[1]), Of(p[1]) - Of(p[0]), Of(p[1]) - Of(p[0]));
    auto at = [&](std::int64_t i) { return Of(p[i]); };
    if (!walk.Piece(at(0), at(1), 0.5 * (4.0 * at(1) - 3.0 * at(0) - at(2)), 0.5 * (at(2) - at(0))))
        return false;
    for (std::int64_t k = 1; k <= n - 3; ++k)
        if (!walk.Piece(at(k), at(k + 1), 0.5 * (at(k + 1) - at(k - 1)), 0.5 * (at(k + 2) - at(k))))
            return false;
    return walk.Piece(at(n - 2), at(n - 1), 0.5 * (at(n - 1) - at(n - 3)),
        0.5 * (3.0 * at(n - 1) + at(n - 3) - 4.0 * at(n - 2)));
}

// The spline's points in walk order, to visit until it answers false; the
// budget is factor x count, at most MaxVertices - 1.
template <typename Visit>
bool SplinePoints(const KtGePoly& poly, bool closed, int factor, Visit visit)
{
    const std::int64_t n = poly.m_points ? poly.m_count : 0;
    const KtGePoint3d* p = poly.m_points;
    if (n == 0)
        return true;
    std::int64_t remaining = std::min<std::int64_t>(std::int64_t(factor) * n, MaxVertices() - 1);
    remaining = std::max<std::int64_t>(remaining, 0);
    auto control = [&](std::int64_t i) -> KtGePoint3d {
        if (closed)
            return p[((i % n) + n) % n];
        // Phantom points mirror the second point about the first (and the
        // one before last about the last): the curve starts and ends there.
        if (i < 0)
            return KtGePoint3d(2 * p[0].x - p[1].x, 2 * p[0].y - p[1].y, 2 * p[0].z - p[1].z);
        if (i >= n)
            return KtGePoint3d(2 * p[n - 1].x - p[n - 2].x, 2 * p[n - 1].y - p[n - 2].y, 2 * p[n - 1].z - p[n - 2].z);
        return p[i];
    };
    std::int64_t spans = n;
    if (!closed) {
        if (!visit(p[0]))
            return false;
        spans = n - 1;
    }
    for (std::int64_t i = 0; i < spans; ++i) {
        const std::int64_t share = remaining / (spans + 1 - i);
        remaining -= share;
        const KtGePoint3d c0 = control(i - 1), c1 = control(i), c2 = control(i + 1), c3 = control(i + 2);
        for (std::int64_t j = 1; j <= share; ++j) {
            const double t = double(j) / double(share), t2 = t * t, t3 = t2 * t;
            // The constants are the eight-digit decimals the curve has always
            // been drawn with, not exact sixths and thirds.
            const double b0 = -t3 / 6 + t2 / 2 - t / 2 + 0.16666667;
            const double b1 = t3 / 2 - t2 + 0.66666667;
            const double b2 = -t3 / 2 + t2 / 2 + t / 2 + 0.16666667;
            const double b3 = t3 / 6;
            const KtGePoint3d q(b0 * c0.x + b1 * c1.x + b2 * c2.x + b3 * c3.x,
                b0 * c0.y + b1 * c1.y + b2 * c2.y + b3 * c3.y, b0 * c0.z + b1 * c1.z + b2 * c2.z + b3 * c3.z);
            if (!visit(q))
                return false;
        }
    }
    return true;
}

} // namespace

bool CAD_GeoWalkFittedCurve(const KtGePoly& poly, const KtGeWalkBegin& begin, const KtGeWalkPoint& point,
    const KtGeWalkEnd& end, bool closed, int depth, double minLength)
{
    if (begin && !begin())
        return false;
    const FittedWalk walk(point, depth, minLength);
    if (!FittedPieces(poly, walk, closed))
        return false;
    return !end || end();
}

bool CAD_GeoWalkSplineCurve(const KtGePoly& poly, const KtGeWalkBegin& begin, const KtGeWalkPoint& point,
    const KtGeWalkEnd& end, bool closed, int factor)
{
    if (begin && !begin())
        return false;
    if (!SplinePoints(poly, closed, factor, [&point](const KtGePoint3d& q) { return !point || point(q); }))
        return false;
    return !end || end();
}

int CAD_GeoFittedToArray(const KtGePoly& poly, std::vector<KtGePoint3d>& out, int depth, double minLength)
{
    out.clear();
    const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(MaxVertices() - 1, 0));
    const KtGeWalkPoint collect = [&out, room](const KtGePoint3d& p) {
        if (out.size() >= room)
            return false;
        out.push_back(p);
        return true;
    };
    const FittedWalk walk(collect, depth, minLength);
    return FittedPieces(poly, walk, poly.isClosed()) ? 1 : 0;
}

int CAD_GeoSplineToArray(const KtGePoly& poly, std::vector<KtGePoint3d>& out, int factor)
{
    out.clear();
    const std::size_t room = static_cast<std::size_t>(MaxVertices());
    return SplinePoints(poly, poly.isClosed(), factor, [&out, room](const KtGePoint3d& q) {
        if (out.size() >= room)
            return false;
        out.emplace_back(q.x, q.y, 0.0);
        return true;
    }) ? 1 : 0;
}

int CAD_GeoExpandCurvePoly(KtDCDrawing* drawing, const KtGePoly& poly, std::vector<KtGePoint3d>& out)
{
    // A factor below 1 is drawn as 1, and expands so.
    if (poly.isSpline())
        return CAD_GeoSplineToArray(poly, out, std::max(drawing ? drawing->SplineSegments() : kDefaultSplineFactor, 1));
    if (!poly.isFittedCurve()) {
        out.clear();
        return 0;
    }
    const int depth = drawing ? drawing->FittedRenderDepth() : kDefaultFitDepth;
    const std::size_t count = poly.m_points ? poly.m_count : 0;
    if (!CAD_GeoFittedToArray(poly, out, depth, kExpandMinLength) || out.size() < count) {
        const std::size_t keep = std::min<std::size_t>(count, static_cast<std::size_t>(MaxVertices()));
        out.assign(poly.m_points, poly.m_points + keep);
    }
    return 1;
}
