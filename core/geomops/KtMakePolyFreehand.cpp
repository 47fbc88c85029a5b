// The freehand fit of the polyline builder: a stroke cut at its corners,
// each piece smoothed, thinned and fitted with as few cubic Bezier segments
// as the pick tolerance allows. Corners and spacing are measured in device
// pixels of the view the stroke was drawn in, so the result follows the zoom.
#include "core/geomops/KtMakePoly.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/entities/KtDbEntity.h"
#include "core/geomops/KtGeBezier2d.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

// addFreehandBezier drives the rest: it maps the points to device pixels, then walks the stroke
// piece by piece. cornerSearch picks where a piece ends, smooth and thin rework it inside the
// shared sample array, and fit turns it into segments. The last sample of one piece is the first
// of the next, so smooth and thin must leave it unchanged. fit splits a piece in half until the
// error is small enough or too few points remain. Entities are made only once the whole stroke is
// fitted, and the result is null even on success.
constexpr double kPi = 3.14159265358979323846;
// Determinants and Newton denominators no larger than about this count as zero, which avoids
// dividing by them.
constexpr double kTiny = 1e-30;
// A window is two halves of at least this many pixels of stroke.
constexpr long kHalfWindowPixels = 5;
// An angle at the window's middle below this is a corner.
constexpr double kCornerAngle = 1.7;
// Thinning keeps a point every this many pixels on longer strokes.
constexpr long kThinStep = 8;
// Four times kThinStep, so the spacing of shorter strokes, a quarter of their length, stays below
// 8.
constexpr long kThinLong = 32;
// Larger than any spacing thin can choose, so its first point is kept at once.
constexpr long kThinStart = 32000;
constexpr unsigned kPointsPerSegment = 8;
constexpr int kNewtonSteps = 3;

struct P2 {
    double x = 0.0;
    double y = 0.0;
};
P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
P2 operator*(P2 a, double k) { return {a.x * k, a.y * k}; }
double dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
double length(P2 a) { return std::sqrt(dot(a, a)); }
P2 normalised(P2 a)
{
    const double l = length(a);
    return l > 0.0 ? a * (1.0 / l) : P2{};
}

// The unsigned angle between two directions, 0 to pi (0 when one is none).
double angleBetween(P2 a, P2 b)
{
    if ((a.x == 0.0 && a.y == 0.0) || (b.x == 0.0 && b.y == 0.0))
        return 0.0;
    return std::atan2(std::fabs(a.x * b.y - a.y * b.x), dot(a, b));
}

// smooth moves only w. The device position stays as mapped, so thin still measures the stroke as
// it was drawn.
struct Sample {
    P2 w;       // world x, y
    long dx = 0; // device position
    long dy = 0;
};

using Samples = std::vector<Sample>;
using Segments = std::vector<KtGeBezier2d>;

// City-block distance, not the straight one: a step of 3 across and 4 down counts as 7.
long pixels(const Sample& a, const Sample& b) { return std::labs(a.dx - b.dx) + std::labs(a.dy - b.dy); }

double b0(double u) { return (1 - u) * (1 - u) * (1 - u); }
double b1(double u) { return 3 * u * (1 - u) * (1 - u); }
double b2(double u) { return 3 * u * u * (1 - u); }
double b3(double u) { return u * u * u; }

P2 toP2(const KtGePoint2d& p) { return {p.x, p.y}; }
KtGePoint2d toKt(P2 p) { return KtGePoint2d(p.x, p.y); }

// De Casteljau's scheme: neighbouring points are blended until one is left. The buffer holds four
// points, so degree may be at most 3; newtonStep also uses it for the derivatives, at degrees 2
// and 1.
P2 evaluate(const P2* c, int degree, double u)
{
    P2 q[4];
    for (int i = 0; i <= degree; ++i)
        q[i] = c[i];
    for (int k = 1; k <= degree; ++k)
        for (int i = 0; i <= degree - k; ++i)
            q[i] = q[i] * (1 - u) + q[i + 1] * u;
    return q[0];
}

// Steps of a window from a towards b: two halves of kHalfWindowPixels.
int window(const Samples& s, int a, int b)
{
    // Each half ends with the step that reaches 5 pixels, so one long step can fill a half. Steps
    // of one pixel give a window of 10, and steps of 5 or more give 2. The walk stops at b, so a
    // window near the end may be shorter, down to 0 when a is b.
    int i = a;
    for (int half = 0; half < 2; ++half) {
        long sum = 0;
        while (sum < kHalfWindowPixels && i < b) {
            sum += pixels(s[i], s[i + 1]);
            ++i;
        }
    }
    return i - a;
}

// The first point in the window where the stroke turns back on itself, -1
// when none.
int reversal(const Samples& s, int a, int w)
{
    // Each tested point needs a neighbour on both sides within the window. A repeated point gives
    // the angle 0 and so is no reversal.
    if (w <= 1)
        return -1;
    for (int i = a + 1; i <= a + w - 1; ++i) {
        const double angle = angleBetween(s[i].w - s[i - 1].w, s[i + 1].w - s[i].w);
        if (std::fabs(angle - kPi) < 1e-6 * kPi)
            return i;
    }
    return -1;
}

// The angle is measured at the middle point towards both ends of the window, so a straight run
// gives pi and a sharper bend a smaller value. A right angle, about 1.571, is below 1.7 and
// counts; an opening of 120 degrees, about 2.094, does not.
bool cornerTest(const Samples& s, int a, int w, double& angle)
{
    if (w <= 1) {
        angle = 0.0;
        return true;
    }
    const int m = a + w / 2;
    angle = angleBetween(s[a].w - s[m].w, s[a + w].w - s[m].w);
    return angle < kCornerAngle;
}

// Returns the index where the piece starting at a should end, or b when no corner lies before it.
// An exact reversal takes precedence over the angle test and is cut at its own point.
int cornerSearch(const Samples& s, int a, int b)
{
    int w = window(s, a, b);
    if (int r = reversal(s, a, w); r >= 0)
        return r;
    // The window already reaches the end, so the rest of the stroke stays one piece.
    if (w == 0 || a + w >= b)
        return b;
    do {
        w = window(s, a, b);
        if (int r = reversal(s, a, w); r >= 0)
            return r;
        double angle = 0.0;
        if (cornerTest(s, a, w, angle)) {
            // The first window under the limit usually lies before the sharpest spot, so the
            // window slides on for as long as the angle keeps shrinking.
            double previous = angle;
            for (;;) {
                ++a;
                w = window(s, a, b);
                if (int r = reversal(s, a, w); r >= 0)
                    return r;
                if (cornerTest(s, a, w, angle) && angle < previous && a + w < b) {
                    previous = angle;
                    continue;
                }
                // The window has moved one step past the best one, hence the minus 1. With the
                // best window at 10 and a width of 10, a is now 11 and the cut falls at 11 + 5 - 1
                // = 15, the middle of the best window. A window that touches b yields no separate
                // corner.
                return a + w < b ? a + w / 2 - 1 : b;
            }
        }
        ++a;
    } while (a + w < b);
    return b;
}

// Weighted averages of 1-2-4-2-1 over 10, or 1-2-1 over 4 beside the ends, where two neighbours
// are not available on both sides. The ends stay fixed so that pieces still meet. The values 0, 0,
// 10, 0, 0 become 0, 2.5, 4, 2.5, 0.
void smooth(Samples& s, int first, int last)
{
    if (last - first + 1 < 3)
        return;
    // Results go to a separate buffer because later points still need the unsmoothed values of
    // earlier ones.
    std::vector<P2> out(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) {
        P2& o = out[static_cast<size_t>(i - first)];
        if (i == first || i == last)
            o = s[i].w;
        else if (i == first + 1 || i == last - 1)
            o = (s[i - 1].w + s[i].w * 2 + s[i + 1].w) * 0.25;
        else
            o = (s[i - 2].w + s[i - 1].w * 2 + s[i].w * 4 + s[i + 1].w * 2 + s[i + 2].w) * 0.1;
    }
    for (int i = first; i <= last; ++i)
        s[i].w = out[static_cast<size_t>(i - first)];
}

// Thins the points first ... last in place; the number of steps left.
int thin(Samples& s, int first, int last)
{
    if (last < first + 4)
        return last - first;
    std::vector<long> step(static_cast<size_t>(last - first + 1), 0);
    long total = 0;
    for (int k = first + 1; k <= last; ++k) {
        step[static_cast<size_t>(k - first)] = pixels(s[k - 1], s[k]);
        total += step[static_cast<size_t>(k - first)];
    }
    // A 20-pixel stroke gets a spacing of 5. With one-pixel steps the points at 0, 6, 12 and 18
    // are kept, as the distance must exceed the spacing; the last of them then gives way to the
    // true end at 20, leaving 3 steps.
    const long spacing = total >= kThinLong ? kThinStep : std::max(1L, total / 4);
    // Copied before the loop writes into the array. Kept points move only towards the front, so
    // s[last] itself still holds the shared end for the next piece.
    const Sample end = s[last];
    long accumulated = kThinStart;
    int next = first;
    for (int k = first; k <= last; ++k) {
        accumulated += step[static_cast<size_t>(k - first)];
        if (accumulated > spacing) {
            s[next++] = s[k];
            accumulated = 0;
        }
    }
    // When all points lie within the spacing only the first is kept; this makes room for the end
    // as well.
    next = std::max(next, first + 2);
    s[next - 1] = end;
    return next - 1 - first;
}

// Chord-length parameters of the points.
std::vector<double> parameters(const std::vector<P2>& p, int first, int last)
{
    std::vector<double> u(static_cast<size_t>(last - first + 1), 0.0);
    double total = 0.0;
    for (int k = first + 1; k <= last; ++k) {
        total += length(p[k] - p[k - 1]);
        u[static_cast<size_t>(k - first)] = total;
    }
    for (double& v : u)
        v = total > 0.0 ? v / total : 0.0;
    if (total > 0.0)
        u.back() = 1.0;
    return u;
}

// The least-squares line or quadratic through values at parameters u: the
// coefficients c0, c1, c2; all 0 for a degenerate system.
void fitQuadratic(const std::vector<double>& u, const std::vector<double>& v, double c[3])
{
    c[0] = c[1] = c[2] = 0.0;
    if (u.size() == 2) {
        c[0] = v[0];
        c[1] = v[1] - v[0];
        return;
    }
    // s holds the sums of the powers of u and r those of the powers times the values; together
    // they form the normal equations, solved below by Cramer's rule.
    double s[5] = {0, 0, 0, 0, 0};
    double r[3] = {0, 0, 0};
    for (size_t i = 0; i < u.size(); ++i) {
        double power = 1.0;
        for (int k = 0; k < 5; ++k) {
            s[k] += power;
            if (k < 3)
                r[k] += power * v[i];
            power *= u[i];
        }
    }
    auto det3 = [](double a, double b, double cc, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + cc * (d * h - e * g);
    };
    const double det = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    // Written as a negation so that a determinant that is not a number is refused too.
    if (!(std::fabs(det) > kTiny))
        return;
    c[0] = det3(r[0], s[1], s[2], r[1], s[2], s[3], r[2], s[3], s[4]) / det;
    c[1] = det3(s[0], r[0], s[2], s[1], r[1], s[3], s[2], r[2], s[4]) / det;
    c[2] = det3(s[0], s[1], r[0], s[1], s[2], r[1], s[2], s[3], r[2]) / det;
}

// The direction of travel at index a of the points first ... last.
P2 localTangent(const std::vector<P2>& p, int a, int first, int last)
{
    int from = 0;
    int to = 0;
    if (a == first) {
        from = first;
        to = first + std::min(last - first, 4);
    } else if (a == last) {
        from = std::max(first, last - 4);
        to = last;
    } else {
        from = std::max(first, a - 2);
        to = std::min(last, from + 4);
    }
    const std::vector<double> u = parameters(p, from, to);
    std::vector<double> xs, ys;
    for (int k = from; k <= to; ++k) {
        xs.push_back(p[k].x);
        ys.push_back(p[k].y);
    }
    double cx[3], cy[3];
    fitQuadratic(u, xs, cx);
    fitQuadratic(u, ys, cy);
    const double at = u[static_cast<size_t>(a - from)];
    return normalised({cx[1] + 2 * cx[2] * at, cy[1] + 2 * cy[2] * at});
}

// The end points and tangent directions are fixed, so only the two handle lengths are solved for,
// by least squares. Both tangents point along the travel, so a usable alpha1 is positive and a
// usable alpha2 negative, which puts the second handle before p3.
KtGeBezier2d generate(const std::vector<P2>& p, int first, int last, const std::vector<double>& u, P2 t1, P2 t2)
{
    const P2 p0 = p[first];
    const P2 p3 = p[last];
    double c11 = 0, c12 = 0, c22 = 0, x1 = 0, x2 = 0;
    for (int i = first; i <= last; ++i) {
        const double t = u[static_cast<size_t>(i - first)];
        const P2 a1 = t1 * b1(t);
        const P2 a2 = t2 * b2(t);
        const P2 r = p[i] - (p0 * (b0(t) + b1(t)) + p3 * (b2(t) + b3(t)));
        c11 += dot(a1, a1);
        c12 += dot(a1, a2);
        c22 += dot(a2, a2);
        x1 += dot(r, a1);
        x2 += dot(r, a2);
    }
    const double det = c11 * c22 - c12 * c12;
    double alpha1 = 0.0;
    double alpha2 = 0.0;
    const bool solvable = std::fabs(det) >= kTiny;
    if (solvable) {
        alpha1 = (c22 * x1 - c12 * x2) / det;
        alpha2 = (c11 * x2 - c12 * x1) / det;
    }
    // Too few points, or a handle pointing the wrong way: both handles become a third of the
    // chord. From (0,0) to (9,0) with tangents along x, the inner control points are (3,0) and
    // (6,0).
    if (last - first + 1 < 4 || !solvable || !(alpha1 > 0.0) || !(alpha2 < 0.0)) {
        alpha1 = length(p3 - p0) / 3.0;
        alpha2 = -alpha1;
    }
    return KtGeBezier2d(toKt(p0), toKt(p0 + t1 * alpha1), toKt(p3 + t2 * alpha2), toKt(p3));
}

// The answer is a squared distance, to be compared with tol2. The ends are skipped because the
// curve passes through them.
double maximumError(const std::vector<P2>& p, int first, int last, const std::vector<double>& u, const KtGeBezier2d& q)
{
    const P2 c[4] = {toP2(q.p[0]), toP2(q.p[1]), toP2(q.p[2]), toP2(q.p[3])};
    double worst = 0.0;
    for (int i = first + 1; i < last; ++i) {
        const P2 d = evaluate(c, 3, u[static_cast<size_t>(i - first)]) - p[i];
        worst = std::max(worst, dot(d, d));
    }
    return worst;
}

// One Newton step towards the parameter where the curve's offset from the point is perpendicular
// to its tangent. At the two ends that offset is zero, so their parameters stay put.
double newtonStep(const KtGeBezier2d& q, P2 point, double u)
{
    const P2 c[4] = {toP2(q.p[0]), toP2(q.p[1]), toP2(q.p[2]), toP2(q.p[3])};
    const P2 d1[3] = {(c[1] - c[0]) * 3, (c[2] - c[1]) * 3, (c[3] - c[2]) * 3};
    const P2 d2[2] = {(d1[1] - d1[0]) * 2, (d1[2] - d1[1]) * 2};
    const P2 diff = evaluate(c, 3, u) - point;
    const P2 first = evaluate(d1, 2, u);
    const P2 second = evaluate(d2, 1, u);
    const double numerator = dot(diff, first);
    const double denominator = dot(diff, second) + dot(first, first);
    if (std::fabs(denominator) <= kTiny)
        return u;
    return u - numerator / denominator;
}

// Appends more to list, each appended segment starting where the one
// before it ends.
void join(Segments& list, const Segments& more)
{
    for (KtGeBezier2d segment : more) {
        if (!list.empty())
            segment.p[0] = list.back().p[3];
        list.push_back(segment);
    }
}

Segments fit(const std::vector<P2>& p, int first, int last, P2 t1, P2 t2, double tol2)
{
    std::vector<double> u = parameters(p, first, last);
    KtGeBezier2d segment = generate(p, first, last, u, t1, t2);
    double error = maximumError(p, first, last, u, segment);
    // A run of at most four points is accepted whatever its error, which also ends the recursion.
    if (tol2 > error || last - first < 4)
        return {segment};
    // The errors are squared, so this means within ten times the tolerance: close enough for
    // better parameters to help before the piece is split.
    if (error < 100 * tol2) {
        for (int step = 0; step < kNewtonSteps; ++step) {
            for (int i = first; i <= last; ++i)
                u[static_cast<size_t>(i - first)] = newtonStep(segment, p[i], u[static_cast<size_t>(i - first)]);
            segment = generate(p, first, last, u, t1, t2);
            error = maximumError(p, first, last, u, segment);
            if (tol2 > error)
                return {segment};
        }
    }
    // At least four steps remain here, so each half has at least two and is shorter than the
    // whole.
    const int mid = (first + last) / 2;
    // Both halves use this one tangent, so the curve keeps its direction across the split.
    const P2 tm = localTangent(p, mid, first, last);
    Segments left = fit(p, first, mid, t1, tm, tol2);
    join(left, fit(p, mid, last, tm, t2, tol2));
    return left;
}

bool finitePoint(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

KtDbEntity* KtMakePoly::addFreehandBezier(const KtGePoint3d* points, int count, KtView* view)
{
    if (!points || count < 3 || !view || !m_usable)
        return nullptr;
    Segments segments;
    try {
        Samples s;
        s.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // A point that is no number has no place on the curve.
            if (!finitePoint(points[i]))
                continue;
            CPoint device;
            view->MapXYZ_WCtoDC(points[i], device, 0);
            s.push_back({{points[i].x, points[i].y}, device.x, device.y});
        }
        const int n = static_cast<int>(s.size());
        if (n < 3)
            return nullptr;
        const double tol = KtIni::GetIndex(kPickRadius) * view->onePixel() / 100.0;
        const double tol2 = tol * tol;
        int start = 0;
        while (start < n - 1) {
            int end = cornerSearch(s, start, n - 1);
            // Every round must move start forward, or the loop would not end.
            if (end <= start || end > n - 1)
                end = n - 1;
            // The second pass works on the first one's result, so an inner point draws on up to
            // four neighbours on each side.
            smooth(s, start, end);
            smooth(s, start, end);
            const int steps = thin(s, start, end);
            std::vector<P2> work(static_cast<size_t>(steps + 1));
            for (int k = 0; k <= steps; ++k)
                work[static_cast<size_t>(k)] = s[start + k].w;
            const P2 t1 = localTangent(work, 0, 0, steps);
            const P2 t2 = localTangent(work, steps, 0, steps);
            join(segments, fit(work, 0, steps, t1, t2, tol2));
            start = end;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (const KtGeBezier2d& q : segments) {
        KtDbEntity* emitted = addBezier(KtGePoint3d(q.p[0].x, q.p[0].y, 0.0), KtGePoint3d(q.p[1].x, q.p[1].y, 0.0),
            KtGePoint3d(q.p[2].x, q.p[2].y, 0.0), KtGePoint3d(q.p[3].x, q.p[3].y, 0.0), kPointsPerSegment, 0.0, 0);
        if (emitted && m_drawing)
            emitted->RenderAllPanes(0);
    }
    return nullptr;
}
