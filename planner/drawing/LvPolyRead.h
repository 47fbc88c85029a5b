#pragma once
// A drawing's poly read into a shape of the planner's own: its points, its
// vertex records when it has them, and its flags.
#include <cmath>
#include <cstdint>

#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"

// Shape holds points, vertices (resizable arrays of KtGePoint3d and
// KtGeVertex) and flags. False for a poly without points, one that does not
// read whole, or one with a point that is not finite.
template <class Shape>
bool LvReadPoly(const KtDbPoly& poly, Shape& out)
{
    const uint32_t count = poly.VertexCount();
    if (count == 0)
        return false;
    out.points.resize(count);
    out.vertices.resize(count);
    KtGePoly record;
    record.m_points = out.points.data();
    record.m_vertices = out.vertices.data();
    record.m_count = count;
    if (!poly.GetPOLY(record) || record.m_count != count)
        return false;
    out.flags = record.m_flags;
    if (!(out.flags & KtGePoly::kHasVertexData))
        out.vertices.clear();
    for (const auto& p : out.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return true;
}
