#pragma once
// The segment walk of a polyline shared by its hit test and the segment
// picks: with n points, segments 1 to n of a closed poly, 1 to n - 1 of an
// open one; segment i runs from point i - 1 to point i, except that the
// last one, and (with loops recognised) the one before a loop header,
// closes the current loop back to its first point, the next loop starting
// at point i. Segments are numbered from 0 (i - 1).
#include <cstdint>

#include "geometry/primitives/KtGePoly.h"

// Calls visit(number, start, end) with the point indices of each segment in
// walk order until it answers false. Loop headers count only with loops set
// and when the poly has vertex data.
template <typename Visit>
void KtWalkPolySegments(const KtGePoly& poly, bool loops, Visit visit)
{
    const std::uint32_t n = poly.m_count;
    if (n < 2 || !poly.m_points)
        return;
    const bool headers = loops && poly.hasVertexData();
    const std::uint32_t last = poly.isClosed() ? n : n - 1;
    std::uint32_t loopStart = 0;
    for (std::uint32_t i = 1; i <= last; ++i) {
        std::uint32_t end = i;
        if (i == n) {
            end = loopStart;
        } else if (headers && poly.m_vertices[i].isLoopHeader()) {
            end = loopStart;
            loopStart = i;
        }
        if (!visit(static_cast<int>(i - 1), i - 1, end))
            return;
    }
}
