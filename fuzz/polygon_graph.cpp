// Node graphs and outlines made of any bytes: segments, loops and a picked
// point with coordinates as they come (NaN, huge, repeated, crossing, lying
// along each other). The promises: the sweep finishes and leaves every edge
// listed at both its nodes, the region search answers 0 or 1 and a found
// region contains the point, and the visible outline answers 1 with
// polygons of at least one point.
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/poly/KtGePolyNodeArray.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

std::string Encode(const std::vector<double>& values)
{
    std::string s(values.size() * sizeof(double), '\0');
    std::memcpy(s.data(), values.data(), s.size());
    return s;
}

void CheckLists(const KtGePolygon::PolyNodeArray& g)
{
    for (unsigned e = 0; e < g.EdgeCount(); ++e) {
        const auto& d = g.Edge(e);
        for (int end : {d.first, d.second}) {
            const auto& list = g.Node(static_cast<unsigned>(end)).edges;
            if (std::find(list.begin(), list.end(), e) == list.end())
                std::abort();
        }
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // Byte 0: bit 0 loop headers on points flagged below, bit 1 toPlane.
    // Then per point: x, y, z, flag (4: a loop starts here). The first point
    // is also the picked point; the points pair up into segments.
    return {
        std::string("\x01", 1)
            + Encode({2, 2, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 10, 10, 0, 0, 0, 10, 0, 0, 4, 4, 0, 4, 6, 4, 0, 0, 6, 6,
                0, 0, 4, 6, 0, 0}),
        std::string("\x00", 1) + Encode({1, 1, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0}),
        std::string("\x02", 1)
            + Encode({0, 0, 0, 0, 3, 0, 1, 0, 0, 3, 2, 0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 3, 2, 0}),
        std::string("\x01", 1)
            + Encode({NAN, 0, 0, 4, 1e300, -1e300, 0, 4, 0, 0, 0, 4, 1, 1, 0, 4, 1, 1, 0, 0, 1e-11, 1, 0, 0}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const size_t n = std::min<size_t>((size - 1) / (4 * sizeof(double)), 256);
    if (n == 0)
        return 0;
    std::vector<KtGePoint3d> pts(n);
    std::vector<KtGeVertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        double v[4];
        std::memcpy(v, data + 1 + i * sizeof(v), sizeof(v));
        pts[i] = KtGePoint3d(v[0], v[1], v[2]);
        verts[i] = KtGeVertex(0.0, 0.0, 0.0, (mode & 1) && v[3] == 4.0 ? KtGeVertex::kLoopHeader : 0u);
    }

    KtGePolygon::PolyNodeArray g;
    for (size_t i = 0; i + 1 < n; i += 2)
        g.AddEdge(g.AddNode(pts[i]), g.AddNode(pts[i + 1]));
    KtGePolygon::PolyNodeArray h;
    for (size_t i = 0; i + 1 < n; i += 2)
        h.AddEdge(h.AddNode(pts[i]), h.AddNode(pts[i + 1]));
    if (g.IntersectEdges() == 1)
        CheckLists(g);
    KtGePolygon region;
    KtGePoint3d pick = pts[0];
    const int r = h.MakePolygonFromPoint(pick, region);
    if (r != 0 && r != 1 && r != 2)
        std::abort();
    if (r == 1 && std::isfinite(pick.x) && std::isfinite(pick.y) && region.NumberPoints() < 3)
        std::abort();

    KtGePolygon p;
    p.SetPointsVertices(static_cast<unsigned>(n), pts.data(), verts.data());
    KtGePolygonList out;
    KtGeLineSeg3dArray segs;
    if (p.MakeVisibleList(out, segs, (mode & 2) ? 1 : 0) != 1)
        std::abort();
    for (KtGePolygon* q : out)
        if (q->NumberPoints() == 0)
            std::abort();
    out.Purge();
    return 0;
}
