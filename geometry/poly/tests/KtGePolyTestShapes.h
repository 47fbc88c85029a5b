#pragma once
// Polygons the polygon tests build from plain corner lists.
#include <initializer_list>
#include <utility>
#include <vector>

#include "geometry/poly/KtGePolygon.h"

// One loop through pts, without vertex data.
inline KtGePolygon FromPoints(const std::vector<KtGePoint3d>& pts)
{
    KtGePolygon p;
    p.SetPoints(static_cast<unsigned>(pts.size()), pts.data());
    return p;
}

// One loop through the (x, y) corners, at z = 0.
inline KtGePolygon Poly(std::initializer_list<std::pair<double, double>> xy)
{
    std::vector<KtGePoint3d> pts;
    for (auto [x, y] : xy)
        pts.emplace_back(x, y, 0);
    return FromPoints(pts);
}
