#pragma once
// A polyline entity set from points and, when any are given, their vertex
// data, the way the polyline tests build their cases.
#include <cstdint>
#include <vector>

#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"

// SetPOLY's status for the record of points, flags (kHasVertexData added
// with vertices), vertices and width.
inline KtStatus SetFrom(KtDbPoly& poly, std::vector<KtGePoint3d> points, std::uint32_t flags,
    std::vector<KtGeVertex> vertices = {}, double width = 0.0)
{
    KtGePoly header;
    header.m_flags = flags | (vertices.empty() ? 0u : KtGePoly::kHasVertexData);
    header.m_count = static_cast<std::uint32_t>(points.size());
    header.m_points = points.empty() ? nullptr : points.data();
    header.m_vertices = vertices.empty() ? nullptr : vertices.data();
    header.m_width = width;
    return poly.SetPOLY(header);
}
