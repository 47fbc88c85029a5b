/*
 * Measures polylines, sampled curves and circular shapes. A plain polyline is summed edge by edge,
 * each edge giving a length and twice a signed area; the absolute sum is halved at the end. A
 * spline or fitted polyline is instead streamed point by point into a running sum, so no point
 * list is stored. In both paths points that are not finite are left out and an open outline gets
 * area 0. The circle, sector and chord functions use closed formulas and share no state with the
 * rest.
 */
#include "core/geomops/CAD_PolyMeasure.h"

#include <cmath>

#include "core/geomops/CAD_GeoCurveWalk.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeArea.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

constexpr double kZero = 1e-6;
constexpr double kPi = 3.14159265358979323846;
// The sampling of a curve when it is measured.
constexpr int kMeasureFitDepth = 10;
constexpr double kMeasureFitMinLength = 0.01;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The mean of the finite points added; long double sums so that corners
// near the largest double do not overflow.
class MeanPoint {
public:
    void Add(const KtGePoint3d& p)
    {
        // A skipped point is not counted in m_n either, so the divisor matches the sums.
        if (!Finite(p))
            return;
        m_x += p.x, m_y += p.y, m_z += p.z;
        ++m_n;
    }
    KtGePoint3d Mean() const
    {
        // With nothing counted the division would be 0/0, so the origin stands in.
        if (m_n == 0)
            return KtGePoint3d(0, 0, 0);
        return KtGePoint3d(double(m_x / m_n), double(m_y / m_n), double(m_z / m_n));
    }

private:
    long double m_x = 0, m_y = 0, m_z = 0;
    long long m_n = 0;
};

void StoreFigures(KtGeArea* area, double* perimeter, KtGePoint3d* average, double a, double l, const KtGePoint3d& mean)
{
    if (area)
        *area = a;
    if (perimeter)
        *perimeter = l;
    if (average)
        *average = mean;
}

// Area, length and mean of the curve's sampled points, summed as they come:
// a fitted curve hands over up to 1,024 points a piece, more than is worth
// keeping.
class CurveSums {
public:
    bool Add(const KtGePoint3d& p)
    {
        m_mean.Add(p);
        // m_last stays at the last finite point, so the next finite one is joined to it by a
        // straight step across the gap.
        if (!Finite(p))
            return true;
        if (!m_any) {
            m_first = p;
            m_any = true;
        } else {
            Step(m_last, p);
        }
        m_last = p;
        return true;
    }

    void Store(bool closed, KtGeArea* area, double* perimeter, KtGePoint3d* average)
    {
        // The closing step is added to the sums here, so Store is meant to be called once, after
        // the walk. If the walk already ended on the first point, the step adds nothing.
        if (closed && m_any)
            Step(m_last, m_first);
        StoreFigures(area, perimeter, average, closed ? std::fabs(m_shoelace) / 2 : 0.0, std::fabs(m_length),
            m_mean.Mean());
    }

private:
    void Step(const KtGePoint3d& a, const KtGePoint3d& b)
    {
        // Cross product of the two corners: the unit square from the origin, counter-clockwise,
        // gives 0 + 1 + 1 + 0 = 2, twice its area.
        m_shoelace += a.x * b.y - a.y * b.x;
        m_length += a.distanceTo(b);
    }

    bool m_any = false;
    KtGePoint3d m_first, m_last;
    double m_shoelace = 0, m_length = 0;
    MeanPoint m_mean;
};

int MeasureCurve(const KtGePoly& poly, KtGeArea* area, double* perimeter, KtGePoint3d* average)
{
    CurveSums sums;
    const KtGeWalkPoint add = [&sums](const KtGePoint3d& p) { return sums.Add(p); };
    const bool closed = poly.isClosed();
    if (poly.isSpline())
        CAD_GeoWalkSplineCurve(poly, nullptr, add, nullptr, closed, KtIni::GetIndex(kMaxVertices));
    else
        CAD_GeoWalkFittedCurve(poly, nullptr, add, nullptr, closed, kMeasureFitDepth, kMeasureFitMinLength);
    sums.Store(closed, area, perimeter, average);
    return 1;
}

} // namespace

void CAD_PolySegMeasure(const KtGePoint3d& p1, const KtGePoint3d& p2, double bulge, double* length, double* area)
{
    double along = 0.0, term = 0.0;
    const double c = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // A NaN chord fails the first test, an infinite one the second.
    if (c >= kZero && std::isfinite(c)) {
        along = c;
        term = (p1.y + p2.y) * (p1.x - p2.x);
        // The radius divides by the bulge, so a nearly straight arc is taken as its chord.
        if (std::fabs(bulge) >= kZero) {
            const double b = std::fabs(bulge);
            const double theta = 4.0 * std::atan(b); // the included angle
            const double r = c * (1.0 + b * b) / (4.0 * b);
            const double h = c * b / 2.0; // the sagitta
            // Twice the sector less twice the triangle under the chord. From (0,0) to (2,0) with
            // bulge 1: c = 2, theta = pi, r = 1, h = 1, so the term is pi, twice the half disc.
            // Above bulge 1, h exceeds r and the triangle is added, as a major arc needs.
            const double segment = r * r * theta + (h - r) * c;
            term += bulge < 0.0 ? -segment : segment;
            along = r * theta;
        }
        // Finite corners can still overflow in the products, for example coordinates near 1e200;
        // one such term would spoil the whole sum.
        if (!std::isfinite(term) || !std::isfinite(along))
            along = term = 0.0;
    }
    if (length)
        *length = along;
    if (area)
        *area = term;
}

int CAD_CalcPoly(const KtGePoly& poly, KtGeArea* area, double* perimeter, KtGePoint3d* average)
{
    const std::uint32_t n = poly.m_points ? poly.m_count : 0;
    if (n == 0) {
        StoreFigures(area, perimeter, average, 0.0, 0.0, KtGePoint3d(0, 0, 0));
        return 1;
    }
    if (poly.isSpline() || poly.isFittedCurve())
        return MeasureCurve(poly, area, perimeter, average);

    const KtGePoint3d* p = poly.m_points;
    const KtGeVertex* v = poly.hasVertexData() ? poly.m_vertices : nullptr;
    double sum = 0.0, along = 0.0;
    MeanPoint mean;
    auto add = [&](std::uint32_t from, std::uint32_t to) {
        double length = 0.0, term = 0.0;
        // The bulge comes from the vertex the edge starts at, so a loop's last vertex holds that
        // of its closing edge.
        CAD_PolySegMeasure(p[from], p[to], v ? v[from].bulge : 0.0, &length, &term);
        along += length;
        sum += term;
    };
    std::uint32_t start = 0;
    // With 8 points and a loop header at 4, the edges are 0-1, 1-2, 2-3, 3-0, 4-5, 5-6 and 6-7;
    // 7-4 follows after the loop if the poly is closed.
    for (std::uint32_t i = 1; i < n; ++i) {
        if (v && v[i].isLoopHeader()) {
            // The closing edge of the loop that ends at i - 1.
            add(i - 1, start);
            start = i;
        } else {
            add(i - 1, i);
        }
        mean.Add(p[i - 1]);
    }
    if (poly.isClosed())
        add(n - 1, start);
    else
        sum = 0.0;
    // The loop adds point i - 1 in each round, so the last point is still due here.
    mean.Add(p[n - 1]);
    StoreFigures(area, perimeter, average, std::fabs(sum) * 0.5, along, mean.Mean());
    return 1;
}

int CAD_GeoCircleArea(const KtGeCircArc2d& circle, KtGeArea* area, double* perimeter, KtGePoint3d* centre)
{
    const double r = circle.Radius();
    if (area)
        *area = kPi * r * r;
    if (perimeter)
        *perimeter = 2 * kPi * r;
    if (centre)
        centre->x = circle.Center().x, centre->y = circle.Center().y;
    return 1;
}

int CAD_GeoSectorArea(const KtGeCircArc2d& arc, KtGeArea* area, double* perimeter, KtGePoint3d* centre)
{
    const double r = arc.Radius();
    // The arc's part of the full circle: radius 2 and a quarter turn give 0.25, hence area pi and
    // perimeter 4 + pi.
    const double share = double(arc.IncludedAng()) / (2 * kPi);
    if (area)
        *area = kPi * r * r * share;
    if (perimeter)
        *perimeter = 2 * r + 2 * kPi * r * share;
    if (centre)
        centre->x = arc.Center().x, centre->y = arc.Center().y;
    return 1;
}

int CAD_GeoChordArea(const KtGeCircArc2d& arc, KtGeArea* area, double* perimeter, KtGePoint3d* centre)
{
    const double r = arc.Radius();
    const double theta = double(arc.IncludedAng());
    const double share = theta / (2 * kPi);
    // Sector less the triangle to the centre. Past a half turn the cosine is negative, so the
    // triangle is added.
    if (area)
        *area = kPi * r * r * share - r * std::sin(theta / 2) * r * std::cos(theta / 2);
    if (perimeter)
        *perimeter = 2 * kPi * r * share + 2 * r * std::sin(theta / 2);
    if (centre)
        centre->x = arc.Center().x, centre->y = arc.Center().y;
    return 1;
}
