#pragma once
// The plan area of a ring of points (the last point joined to the first).

#include <cstddef>
#include <vector>

#include "geometry/primitives/KtGePoint.h"

// Twice the signed plan area of the ring's chords (x and y only): positive
// for a counter-clockwise ring, negative for a clockwise one, zero for
// fewer than three points.
inline double KtGeTwiceRingArea(const std::vector<KtGePoint3d>& points)
{
    double sum = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const KtGePoint3d& a = points[i];
        const KtGePoint3d& b = points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}
