// Polygons made of any bytes: loops, bulges and coordinates as they come
// (NaN, huge, repeated). The promises: point classes stay 0, 1 or 2, every
// vertex of a finite polygon lies on its edge, contact statuses stay in
// their table, and cutting bulges stays within its bound.
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/poly/KtGePolygon.h"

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

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // Per point: x, y, z, bulge, flags (4 a loop header).
    return {
        std::string("\x10", 1) + Encode({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0}),
        std::string("\x08", 1)
            + Encode({0, 0, 0, 0, 0, 4, 0, 0, 1, 0, 4, 4, 0, 0, 0, 0, 4, 0, 0, 0, 1, 1, 0, 0, 4, 1, 3, 0, 0, 0,
                3, 3, 0, 0, 0, 3, 1, 0, 0, 0}),
        std::string("\x24", 1) + Encode({1, 0, 0, 1, 0, -1, 0, 0, 1, 0}),
        std::string("\x00", 1) + Encode({NAN, 0, 0, 1e12, 4, 1e300, 1e300, 0, -1e-7, 4, 0, 0, 0, 0, 4}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned maxSegments = data[0];
    const size_t n = std::min<size_t>((size - 1) / (5 * sizeof(double)), 512);
    std::vector<KtGePoint3d> pts(n);
    std::vector<KtGeVertex> verts(n);
    bool finite = true;
    for (size_t i = 0; i < n; ++i) {
        double v[5];
        std::memcpy(v, data + 1 + i * sizeof(v), sizeof(v));
        pts[i] = KtGePoint3d(v[0], v[1], v[2]);
        verts[i] = KtGeVertex(0.0, 0.0, v[3], v[4] == 4.0 ? 4u : 0u);
        for (double x : {v[0], v[1], v[2]})
            finite = finite && std::isfinite(x) && std::fabs(x) < 1e6;
    }
    KtGePolygon p;
    p.SetPointsVertices(static_cast<unsigned>(n), pts.data(), verts.data());
    // A vertex lies on its loop's edge unless the loop is that one point
    // over and over, within the point tolerance (a loop of one place has no
    // edge to be on).
    const double tol = AcGeTol().equalPoint();
    CUIntArray counts;
    const int loops = p.GetLoopCounts(counts);
    unsigned start = 0;
    for (int k = 0; k < loops; ++k) {
        const unsigned count = counts[k];
        for (unsigned i = start; i < start + count; ++i) {
            bool apart = false;
            for (unsigned j = start; j < start + count && !apart; ++j)
                apart = std::fabs(pts[j].x - pts[i].x) > tol || std::fabs(pts[j].y - pts[i].y) > tol;
            const int r = p.IsPointInOutEdge(pts[i]);
            if (r < 0 || r > 2 || (finite && apart && r != 2))
                std::abort();
        }
        start += count;
    }
    (void)p.Area2D();
    (void)p.Perimeter();
    (void)p.CentroidXY();
    (void)p.IsConvex();
    for (size_t i = 0; i + 3 < n; i += 4) {
        const int s = KtGePolygon::SegLineLineInt(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x,
            pts[i + 2].y, pts[i + 3].x, pts[i + 3].y, nullptr, nullptr);
        if (s < -8 || s > 6)
            std::abort();
    }
    KtGePolygon clean = p;
    clean.CleanDuplicatePoints();
    if (clean.NumberPoints() > n)
        std::abort();

    KtGePolygon cut = p;
    cut.ConvertBulgesToSegments(maxSegments);
    if (cut.NumberPoints() > n + n * 65536u || cut.HasBulges())
        std::abort();
    return 0;
}
