#pragma once
// An independent reference for a surface through a grid of control points,
// for tests and benchmarks: plain Catmull-Rom curves (Hermite segments with
// tangents half the chord across each point, half the end chord at the
// ends, wrapped when a curve ends where it starts), evaluated with the
// parameter spread evenly over the segments.
#include <cstddef>
#include <vector>

namespace ge_reference {

template <typename Real>
struct Point3 {
    Real x = 0, y = 0, z = 0;
};

template <typename Real>
Point3<Real> CatmullRomAt(const std::vector<Point3<Real>>& p, Real t)
{
    const std::size_t n = p.size();
    if (n == 0)
        return {};
    if (n == 1)
        return p[0];
    const auto sub = [](const Point3<Real>& a, const Point3<Real>& b) {
        return Point3<Real>{a.x - b.x, a.y - b.y, a.z - b.z};
    };
    const bool closed = p[0].x == p[n - 1].x && p[0].y == p[n - 1].y && p[0].z == p[n - 1].z;
    const auto tangent = [&](std::size_t i) {
        Point3<Real> d;
        if (closed && (i == 0 || i == n - 1))
            d = sub(p[1], p[n - 2]);
        else if (i == 0)
            d = sub(p[1], p[0]);
        else if (i == n - 1)
            d = sub(p[n - 1], p[n - 2]);
        else
            d = sub(p[i + 1], p[i - 1]);
        return Point3<Real>{d.x / 2, d.y / 2, d.z / 2};
    };
    const Real s = t * static_cast<Real>(n - 1);
    std::size_t i = static_cast<std::size_t>(s);
    if (i >= n - 1)
        return p[n - 1];
    const Real u = s - static_cast<Real>(i);
    const Real u2 = u * u, u3 = u2 * u;
    const Real h1 = 2 * u3 - 3 * u2 + 1, h2 = -2 * u3 + 3 * u2, h3 = u3 - 2 * u2 + u, h4 = u3 - u2;
    const Point3<Real> t0 = tangent(i), t1 = tangent(i + 1);
    const Point3<Real>&a = p[i], &b = p[i + 1];
    return {h1 * a.x + h2 * b.x + h3 * t0.x + h4 * t1.x, h1 * a.y + h2 * b.y + h3 * t0.y + h4 * t1.y,
            h1 * a.z + h2 * b.z + h3 * t0.z + h4 * t1.z};
}

// The surface's samples: column curves through grid[r][c] (r the row), 100
// row curves through the column curves at k / 99, each sampled at b / 99.
// Sample (k, b) is at k * 100 + b.
template <typename Real>
std::vector<Point3<Real>> SurfaceSamples(const std::vector<std::vector<Point3<Real>>>& grid)
{
    const std::size_t n = grid.size();
    std::vector<std::vector<Point3<Real>>> columns(n, std::vector<Point3<Real>>(n));
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c)
            columns[c][r] = grid[r][c];
    std::vector<Point3<Real>> samples(100 * 100), row(n);
    for (int k = 0; k < 100; ++k) {
        for (std::size_t c = 0; c < n; ++c)
            row[c] = CatmullRomAt(columns[c], static_cast<Real>(k) / 99);
        for (int b = 0; b < 100; ++b)
            samples[static_cast<std::size_t>(k * 100 + b)] = CatmullRomAt(row, static_cast<Real>(b) / 99);
    }
    return samples;
}

} // namespace ge_reference
