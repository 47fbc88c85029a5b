// Two polygons made of any bytes (loops, bulges and coordinates as they come:
// NaN, huge, repeated, coinciding) through the clip engine and the booleans,
// in the operation the first byte names (its remainder by three: union,
// intersection, difference), so that each input costs one operation.
// The promises: results are 0 or 1, a failed Process leaves its output
// untouched, and every result polygon of the engine has at least three points
// and finite coordinates.
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/poly/KtGePolyBoolean.h"
#include "geometry/poly/KtGePolyClipUID.h"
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

// Per point: x, y, bulge, flags (4 a loop header).
KtGePolygon Read(const uint8_t* data, size_t n)
{
    std::vector<KtGePoint3d> pts(n);
    std::vector<KtGeVertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        double v[4];
        std::memcpy(v, data + i * sizeof(v), sizeof(v));
        pts[i] = KtGePoint3d(v[0], v[1], 0.0);
        verts[i] = KtGeVertex(0.0, 0.0, v[2], v[3] == 4.0 ? 4u : 0u);
    }
    KtGePolygon p;
    p.SetPointsVertices(static_cast<unsigned>(n), pts.data(), verts.data());
    p.SetBulgeNormal(AcGeVector3d(0, 0, 1));
    return p;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // First byte: the operation; second: points of the first operand; then
    // both operands' points. Each shape goes through every operation.
    const std::string squares = std::string("\x04", 1)
        + Encode({0, 0, 0, 0, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 3, 1, 0, 0, 3, 3, 0, 0, 1, 3, 0, 0});
    const std::string circleAndSquare = std::string("\x02", 1)
        + Encode({-1, 0, 1, 0, 1, 0, 1, 0, 0, -0.5, 0, 0, 2, -0.5, 0, 0, 2, 0.5, 0, 0, 0, 0.5, 0, 0});
    const std::string withHole = std::string("\x08", 1)
        + Encode({0, 0, 0, 0, 4, 0, 0, 0, 4, 4, 0, 0, 0, 4, 0, 0, 1, 1, 0, 4, 1, 3, 0, 0, 3, 3, 0, 0, 3, 1, 0, 0,
            2, -1, 0, 0, 5, 2, 0, 0, 2, 5, 0, 0});
    const std::string bad = std::string("\x03", 1)
        + Encode({NAN, 0, 1e12, 4, 1e300, 1e300, -1e-7, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0});
    const std::string sameEdges = std::string("\x04", 1)
        + Encode({0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    std::vector<std::string> seeds;
    for (const std::string* shape : {&squares, &circleAndSquare, &withHole, &bad, &sameEdges})
        for (char operation : {'\0', '\1', '\2'})
            seeds.push_back(operation + *shape);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int type = data[0] % 3;
    ++data;
    --size;
    const size_t total = std::min<size_t>((size - 1) / (4 * sizeof(double)), 256);
    const size_t na = std::min<size_t>(data[0], total);
    const KtGePolygon a = Read(data + 1, na);
    const KtGePolygon b = Read(data + 1 + na * 4 * sizeof(double), total - na);

    {
        KtGePolygon x = a, y = b;
        x.ConvertBulgesToSegments(8, nullptr);
        y.ConvertBulgesToSegments(8, nullptr);
        KtGePolyClipUID engine;
        KtGePolygonList out;
        const int r = engine.Clip(type, x, y, out);
        if (r != 0 && r != 1)
            std::abort();
        for (const KtGePolygon* p : out) {
            if (p->NumberPoints() < 3)
                std::abort();
            for (unsigned i = 0; i < p->NumberPoints(); ++i)
                if (!std::isfinite(p->Point(i)->x) || !std::isfinite(p->Point(i)->y))
                    std::abort();
        }
        out.Purge();

        KtGePolyBoolean op;
        op.SetMaxBulgeSegments(8);
        op.SetReconstructArcs(type == 0 ? 1 : 0);
        KtGePolygon res(KtGePoint3d(7, 7, 7), KtGePoint3d(8, 7, 7), KtGePoint3d(8, 8, 7));
        const int pr = op.Process(static_cast<KtGePolyBoolean::EClipType>(type), a, b, res);
        if (pr != 0 && pr != 1)
            std::abort();
        if (pr == 0 && (res.NumberPoints() != 3 || res.Point(0)->z != 7.0))
            std::abort();
    }
    return 0;
}
