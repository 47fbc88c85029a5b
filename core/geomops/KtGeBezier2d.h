#pragma once
// One cubic Bezier segment in the plane (control points P0 to P3) and a
// run of them, as the freehand fit produces them.
#include <vector>

#include "geometry/primitives/KtGePoint.h"

class KtGeBezier2d {
public:
    KtGeBezier2d() = default;
    explicit KtGeBezier2d(const KtGePoint2d* points) : p{points[0], points[1], points[2], points[3]} {}
    KtGeBezier2d(const KtGePoint2d& p0, const KtGePoint2d& p1, const KtGePoint2d& p2, const KtGePoint2d& p3)
        : p{p0, p1, p2, p3}
    {
    }

    KtGePoint2d p[4] = {};
};

using KtGeBezier2dArray = std::vector<KtGeBezier2d>;
