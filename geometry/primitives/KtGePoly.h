#pragma once
// The light polyline record the drawing core hands to the geometry library:
// flags, a point count and borrowed point and vertex arrays, a constant
// width and the normal that gives bulges their sign. It owns nothing; copies
// share the arrays.
#include <cstdint>

#include "geometry/primitives/KtGePoint.h"

class KtGeVertex;

class KtGePoly {
public:
    static constexpr uint32_t kClosed = 0x1;
    static constexpr uint32_t kHasVertexData = 0x20;

    KtGePoly() = default;

    bool isClosed() const { return (m_flags & kClosed) != 0; }
    bool hasVertexData() const { return (m_flags & kHasVertexData) != 0 && m_vertices != nullptr; }
    const AcGeVector3d& bulgeNormal() const { return m_bulgeNormal; }
    void setBulgeNormal(const AcGeVector3d& n) { m_bulgeNormal = n; }

    uint32_t m_flags = 0;
    uint32_t m_word2 = 0; // carried for the drawing core, not read here
    uint32_t m_count = 0;
    KtGePoint3d* m_points = nullptr;
    KtGeVertex* m_vertices = nullptr;
    double m_width = 0.0;
    uint32_t m_word3 = 0; // carried for the drawing core, not read here
    uint32_t m_word4 = 0;
    AcGeVector3d m_bulgeNormal{0.0, 0.0, 1.0};
};
