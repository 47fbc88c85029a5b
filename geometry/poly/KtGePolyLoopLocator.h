#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/poly/KtGePolyTol.h"
#include "geometry/poly/KtGePolygon.h"

// Which side of one closed loop each of many points lies on, in the answers
// of KtGePolygon::IsPointInOutEdge. The loop's edges are kept in horizontal
// bands, so a point meets only the edges of its band: a crossing count
// there decides every point clearly off the boundary, and a point near an
// edge is handed to the polygon's own test.
class KtGePolyLoopLocator {
public:
    explicit KtGePolyLoopLocator(const KtGePolygon& loop) : m_loop(loop)
    {
        m_n = loop.NumberPoints();
        m_pts = loop.Points();
        if (m_n == 0)
            return;
        double big = 1.0;
        m_minX = m_maxX = m_pts[0].x;
        m_minY = m_maxY = m_pts[0].y;
        for (unsigned i = 0; i < m_n; ++i) {
            m_minX = std::min(m_minX, m_pts[i].x);
            m_maxX = std::max(m_maxX, m_pts[i].x);
            m_minY = std::min(m_minY, m_pts[i].y);
            m_maxY = std::max(m_maxY, m_pts[i].y);
            big = std::max({big, std::fabs(m_pts[i].x), std::fabs(m_pts[i].y)});
        }
        // Near enough to an edge that rounding of the crossing count could
        // matter, or the polygon's test could call it on the edge.
        m_near = 8.0 * KtGePolyTol::kPoint + 1e-12 * big;
        m_bands = std::max(1u, m_n / 4);
        m_height = (m_maxY - m_minY) / m_bands;
        if (!(m_height > 0.0) || !std::isfinite(m_height)) {
            m_bands = 1;
            m_height = 0.0;
        }
        m_edges.resize(m_bands);
        for (unsigned i = 0; i < m_n; ++i) {
            const KtGePoint3d& a = m_pts[i];
            const KtGePoint3d& b = m_pts[(i + 1) % m_n];
            const unsigned lo = Band(std::min(a.y, b.y) - m_near), hi = Band(std::max(a.y, b.y) + m_near);
            for (unsigned k = lo; k <= hi; ++k)
                m_edges[k].push_back(i);
        }
    }

    int Locate(const KtGePoint3d& p) const
    {
        if (m_n == 0 || !std::isfinite(p.x) || !std::isfinite(p.y) || m_height == 0.0)
            return m_loop.IsPointInOutEdge(p);
        if (p.x < m_minX - 1e-6 || p.x > m_maxX + 1e-6 || p.y < m_minY - 1e-6 || p.y > m_maxY + 1e-6)
            return KtGePolygon::kOutside;
        bool inside = false;
        for (unsigned i : m_edges[Band(p.y)]) {
            const KtGePoint3d& a = m_pts[i];
            const KtGePoint3d& b = m_pts[(i + 1) % m_n];
            if (NearEdge(p, a, b))
                return m_loop.IsPointInOutEdge(p);
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        return inside ? KtGePolygon::kInside : KtGePolygon::kOutside;
    }

private:
    unsigned Band(double y) const
    {
        if (m_height == 0.0)
            return 0;
        const double k = std::floor((y - m_minY) / m_height);
        if (!(k > 0.0))
            return 0;
        return k >= m_bands - 1 ? m_bands - 1 : static_cast<unsigned>(k);
    }
    bool NearEdge(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b) const
    {
        if (p.x < std::min(a.x, b.x) - m_near || p.x > std::max(a.x, b.x) + m_near
            || p.y < std::min(a.y, b.y) - m_near || p.y > std::max(a.y, b.y) + m_near)
            return false;
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (!(len > m_near))
            return true;
        return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len <= m_near;
    }

    const KtGePolygon& m_loop;
    const KtGePoint3d* m_pts = nullptr;
    unsigned m_n = 0;
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0, m_near = 0, m_height = 0;
    unsigned m_bands = 1;
    std::vector<std::vector<unsigned>> m_edges;
};
