#pragma once
// Small geometry on page rectangles and convex figures shared by the
// components' hit tests.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/PfGdiTypes.h"

namespace lumora_geometry {

inline tagRECT Normalised(const tagRECT& r)
{
    return tagRECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                   std::max(r.top, r.bottom)};
}

// Whether two normalised rectangles share an area.
inline bool Overlap(const tagRECT& a, const tagRECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

inline bool SameRect(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The smallest rectangle holding every point (its right and bottom on the
// farthest points, not past them); all zero for no point.
inline tagRECT PointBounds(std::span<const tagPOINT> points)
{
    if (points.empty())
        return tagRECT{0, 0, 0, 0};
    tagRECT box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const tagPOINT& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// Float to int the way a C cast does, but a value beyond int's range is cut
// to it rather than undefined, and not-a-number gives 0.
inline int Truncate(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

struct Vec {
    double x, y;
};

// The four corners of a rectangle, clockwise from the top-left.
inline std::vector<Vec> Corners(const tagRECT& r)
{
    return {{double(r.left), double(r.top)}, {double(r.right), double(r.top)}, {double(r.right), double(r.bottom)},
            {double(r.left), double(r.bottom)}};
}

// Whether two convex polygons overlap with an area (separating axes; touching
// edges do not count).
inline bool ConvexOverlap(const std::vector<Vec>& a, const std::vector<Vec>& b)
{
    if (a.empty() || b.empty())
        return false;
    for (const std::vector<Vec>* poly : {&a, &b}) {
        const std::size_t n = poly->size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vec p = (*poly)[i], q = (*poly)[(i + 1) % n];
            const Vec axis{q.y - p.y, p.x - q.x};
            if (axis.x == 0 && axis.y == 0)
                continue;
            double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
            for (const Vec& v : a) {
                const double d = v.x * axis.x + v.y * axis.y;
                minA = std::min(minA, d);
                maxA = std::max(maxA, d);
            }
            for (const Vec& v : b) {
                const double d = v.x * axis.x + v.y * axis.y;
                minB = std::min(minB, d);
                maxB = std::max(maxB, d);
            }
            if (maxA <= minB || maxB <= minA)
                return false;
        }
    }
    return true;
}

} // namespace lumora_geometry
