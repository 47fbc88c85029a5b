#include "platform/PfPathWiden.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct V {
    double x, y;
};

V Sub(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V Add(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V Mul(V a, double s) { return {a.x * s, a.y * s}; }
double Cross(V a, V b) { return a.x * b.y - a.y * b.x; }
PfPointF F(V v) { return PfPointF{float(v.x), float(v.y)}; }
V Of(PfPointF p) { return {double(p.x), double(p.y)}; }

// The unit direction from a to b; zero for equal points.
V Direction(V a, V b)
{
    const V d = Sub(b, a);
    const double len = std::hypot(d.x, d.y);
    return len > 0 ? Mul(d, 1 / len) : V{0, 0};
}

std::vector<PfPointF> Circle(V c, double r, double flatness)
{
    int sides = 8;
    if (r > flatness && flatness > 0) {
        const double step = 2 * std::acos(1 - flatness / r);
        if (step > 0)
            sides = std::max(sides, int(std::ceil(2 * std::numbers::pi / step)));
    }
    sides = std::min(sides, 1024);
    std::vector<PfPointF> out;
    out.reserve(std::size_t(sides));
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * std::numbers::pi * i / sides;
        out.push_back(F({c.x + r * std::cos(a), c.y + r * std::sin(a)}));
    }
    return out;
}

// The cap at end point p of a line arriving along the unit direction d
// (pointing out of the line); a zero d (a lone point) points right.
void AddCap(std::vector<std::vector<PfPointF>>& out, PfLineCap cap, V p, V d, double w, double flatness)
{
    if (d.x == 0 && d.y == 0)
        d = {1, 0};
    const V n{-d.y, d.x};
    const double h = w / 2;
    switch (cap) {
    case PfLineCap::Square:
        out.push_back({F(Add(p, Mul(n, h))), F(Add(Add(p, Mul(n, h)), Mul(d, h))),
                       F(Add(Sub(p, Mul(n, h)), Mul(d, h))), F(Sub(p, Mul(n, h)))});
        break;
    case PfLineCap::Round:
        out.push_back(Circle(p, h, flatness));
        break;
    case PfLineCap::Triangle:
        out.push_back({F(Add(p, Mul(n, h))), F(Add(p, Mul(d, h))), F(Sub(p, Mul(n, h)))});
        break;
    case PfLineCap::RoundAnchor:
        out.push_back(Circle(p, w, flatness));
        break;
    case PfLineCap::SquareAnchor:
        out.push_back({F(Add(Add(p, Mul(n, w)), Mul(d, w))), F(Add(Sub(p, Mul(n, w)), Mul(d, w))),
                       F(Sub(Sub(p, Mul(n, w)), Mul(d, w))), F(Sub(Add(p, Mul(n, w)), Mul(d, w)))});
        break;
    case PfLineCap::DiamondAnchor:
        out.push_back({F(Add(p, Mul(d, w))), F(Add(p, Mul(n, w))), F(Sub(p, Mul(d, w))), F(Sub(p, Mul(n, w)))});
        break;
    case PfLineCap::ArrowAnchor:
        out.push_back({F(Add(p, Mul(d, w))), F(Sub(Add(p, Mul(n, w)), Mul(d, w))),
                       F(Sub(Sub(p, Mul(n, w)), Mul(d, w)))});
        break;
    default:
        break;
    }
}

} // namespace

std::vector<std::vector<PfPointF>> PfWidenPolyline(std::span<const PfPointF> points, bool closed,
                                                   const PfWidenPen& pen)
{
    std::vector<std::vector<PfPointF>> out;
    if (points.empty())
        return out;
    const double w = std::max(0.0, double(pen.width));
    const double h = w / 2;
    // The points without repeats, so that every segment has a direction.
    std::vector<V> pts;
    pts.reserve(points.size());
    for (const PfPointF& p : points)
        if (pts.empty() || pts.back().x != double(p.x) || pts.back().y != double(p.y))
            pts.push_back(Of(p));
    if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
        pts.pop_back();
    if (pts.size() == 1) {
        if (!closed) {
            AddCap(out, pen.startCap, pts[0], {-1, 0}, w, pen.flatness);
            AddCap(out, pen.endCap, pts[0], {1, 0}, w, pen.flatness);
        }
        return out;
    }
    const std::size_t n = pts.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const V a = pts[i], b = pts[(i + 1) % n];
        const V d = Direction(a, b);
        const V off = Mul(V{-d.y, d.x}, h);
        out.push_back({F(Add(a, off)), F(Add(b, off)), F(Sub(b, off)), F(Sub(a, off))});
    }
    // Joins: bevels on both sides (the inner one lies inside the segments).
    // A miter limit above 1 lets the corner reach out to that many half
    // widths.
    const std::size_t firstJoin = closed ? 0 : 1;
    const std::size_t lastJoin = closed ? n : n - 1;
    for (std::size_t j = firstJoin; j < lastJoin; ++j) {
        const V p = pts[j];
        const V d0 = Direction(pts[(j + n - 1) % n], p), d1 = Direction(p, pts[(j + 1) % n]);
        const V n0{-d0.y * h, d0.x * h}, n1{-d1.y * h, d1.x * h};
        const double turn = Cross(d0, d1);
        const double side = turn > 0 ? -1 : 1; // the outer side of the corner
        const V o0 = Add(p, Mul(n0, side)), o1 = Add(p, Mul(n1, side));
        std::vector<PfPointF> bevel{F(p), F(o0)};
        // The miter tip, when within the limit.
        const V bis = Add(Mul(n0, side), Mul(n1, side));
        const double blen = std::hypot(bis.x, bis.y);
        if (blen > 0 && h > 0) {
            const double cosHalf = blen / (2 * h);
            const double miter = h / std::max(cosHalf, 1e-12); // distance from p to the tip
            if (miter <= double(pen.miterLimit) * h + 1e-9)
                bevel.push_back(F(Add(p, Mul(bis, miter / blen))));
        }
        bevel.push_back(F(o1));
        out.push_back(std::move(bevel));
    }
    if (!closed) {
        AddCap(out, pen.startCap, pts[0], Direction(pts[1], pts[0]), w, pen.flatness);
        AddCap(out, pen.endCap, pts[n - 1], Direction(pts[n - 2], pts[n - 1]), w, pen.flatness);
    }
    return out;
}

bool PfConvexMeetsRect(std::span<const PfPointF> figure, const PfRectF& rect)
{
    if (figure.empty())
        return false;
    const double l = std::min(double(rect.x), double(rect.x) + rect.width);
    const double r = std::max(double(rect.x), double(rect.x) + rect.width);
    const double t = std::min(double(rect.y), double(rect.y) + rect.height);
    const double b = std::max(double(rect.y), double(rect.y) + rect.height);
    const V box[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    // Separating axes: the rectangle's two and each edge normal of the figure.
    double fminX = 1e300, fmaxX = -1e300, fminY = 1e300, fmaxY = -1e300;
    for (const PfPointF& p : figure) {
        fminX = std::min(fminX, double(p.x));
        fmaxX = std::max(fmaxX, double(p.x));
        fminY = std::min(fminY, double(p.y));
        fmaxY = std::max(fmaxY, double(p.y));
    }
    if (fmaxX < l || r < fminX || fmaxY < t || b < fminY)
        return false;
    const std::size_t n = figure.size();
    for (std::size_t i = 0; i < n; ++i) {
        const V p = Of(figure[i]), q = Of(figure[(i + 1) % n]);
        const V axis{q.y - p.y, p.x - q.x};
        if (axis.x == 0 && axis.y == 0)
            continue;
        double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
        for (const PfPointF& v : figure) {
            const double d = double(v.x) * axis.x + double(v.y) * axis.y;
            minA = std::min(minA, d);
            maxA = std::max(maxA, d);
        }
        for (const V& v : box) {
            const double d = v.x * axis.x + v.y * axis.y;
            minB = std::min(minB, d);
            maxB = std::max(maxB, d);
        }
        if (maxA < minB || maxB < minA)
            return false;
    }
    return true;
}

bool PfFiguresMeetRect(const std::vector<std::vector<PfPointF>>& figures, const PfRectF& rect)
{
    return std::any_of(figures.begin(), figures.end(),
                       [&](const std::vector<PfPointF>& f) { return PfConvexMeetsRect(f, rect); });
}

bool PfPolygonContains(std::span<const PfPointF> polygon, PfPointF point)
{
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
        const double xi = polygon[i].x, yi = polygon[i].y, xj = polygon[j].x, yj = polygon[j].y;
        if ((yi > point.y) != (yj > point.y)) {
            const double x = xj + (double(point.y) - yj) * (xi - xj) / (yi - yj);
            if (double(point.x) < x)
                inside = !inside;
        }
    }
    return inside;
}

bool PfPolygonMeetsRect(std::span<const PfPointF> polygon, const PfRectF& rect)
{
    if (polygon.size() < 3)
        return false;
    const float l = std::min(rect.x, rect.x + rect.width), r = std::max(rect.x, rect.x + rect.width);
    const float t = std::min(rect.y, rect.y + rect.height), b = std::max(rect.y, rect.y + rect.height);
    // A vertex inside the rectangle, the rectangle's centre inside the
    // polygon, or an edge crossing the rectangle.
    for (const PfPointF& p : polygon)
        if (p.x >= l && p.x <= r && p.y >= t && p.y <= b)
            return true;
    if (PfPolygonContains(polygon, PfPointF{(l + r) / 2, (t + b) / 2}))
        return true;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PfPointF seg[2] = {polygon[i], polygon[(i + 1) % n]};
        if (PfConvexMeetsRect(seg, PfRectF{l, t, r - l, b - t}))
            return true;
    }
    return false;
}
