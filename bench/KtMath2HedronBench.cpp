// Timings of hedron meshing: CreateMesh over grids of 100 x 100 and 500 x 500
// points, whose cost per point should stay within twice the smaller one's
// (points are welded through a hash and edges found through an index). The
// indexed mesh is first checked against the plain algorithm, which welds
// against every earlier point and scans the edge list for every edge.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGePointArray.h"
#include "tests/support/geometry/GeTestHedron.h"

namespace {

// A terrain over an n x n grid, with its first row collapsed to one point
// and every 7th point of a row repeated, so that welding has work to do.
KtGePoint3dArray terrain(int n)
{
    KtGePoint3dArray pts;
    pts.SetSize(n * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            int cc = (c % 7 == 6) ? c - 1 : c;
            double x = r == 0 ? 0.0 : cc * 12.0, y = r == 0 ? 0.0 : r * 12.0;
            pts[r * n + c] = KtGePoint3d(x, y, 30.0 * std::sin(x * 0.01) * std::cos(y * 0.013));
        }
    return pts;
}

bool variantsAgree()
{
    const int n = 60;
    KtGePoint3dArray pts = terrain(n);
    std::unique_ptr<KtGeHedron> indexed(KtGeHedron::CreateMesh(pts, n, n, false, false));
    std::unique_ptr<KtGeHedron> scanned(GeMeshByScanning(pts, n, n, false, false));
    bool same = indexed && scanned && GeTopologyOf(*indexed) == GeTopologyOf(*scanned);
    std::printf("CreateMesh %dx%d: %d vertices, %d edges, %d faces, %s the plain algorithm\n", n, n,
        indexed ? indexed->Vertices().GetCount() : -1, indexed ? indexed->Edges().GetCount() : -1,
        indexed ? indexed->Faces().GetCount() : -1, same ? "same as" : "DIFFERENT FROM");
    return same;
}

double secondsPerPoint(int n, int rounds)
{
    KtGePoint3dArray pts = terrain(n);
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<KtGeHedron> h(KtGeHedron::CreateMesh(pts, n, n, false, false));
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(h.get());
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best / (static_cast<double>(n) * n);
}

void BM_CreateMesh(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    KtGePoint3dArray pts = terrain(n);
    for (auto _ : state) {
        std::unique_ptr<KtGeHedron> h(KtGeHedron::CreateMesh(pts, n, n, false, false));
        benchmark::DoNotOptimize(h.get());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

BENCHMARK(BM_CreateMesh)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!variantsAgree()) {
        std::fprintf(stderr, "the variants disagree; nothing timed\n");
        return 1;
    }
    double small = secondsPerPoint(100, 5), large = secondsPerPoint(500, 2);
    std::printf("CreateMesh per point: 100x100 %.3g us, 500x500 %.3g us, ratio %.2f (target <= 2)\n", small * 1e6,
        large * 1e6, large / small);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
