// Solidor: the terrain surface that every move of a height drag rebuilds
// (100 row curves, 58,806 vertices), first checked against plain
// Catmull-Rom curves over the same grid, then timed against that plain
// loop at grid sizes 30 and 60.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchRatio.h"
#include "tests/support/geometry/GeCatmullRomReference.h"
#include "viewer3d/scene/C3DTerrainSurface.h"

using namespace solidor;
using ge_reference::Point3;

namespace {

// Holds the same points twice, in the program's type and in the reference's. The program's grid
// has room for 60 x 60 points whatever the size; size says how many rows and columns are in use.
struct Grid {
    TerrainGrid grid = TerrainGrid(60);
    std::vector<std::vector<Point3<float>>> plain;
    int size = 0;
};

Grid MakeGrid(int n)
{
    Grid g;
    g.size = n;
    LayOutFlatTerrain(g.grid, n, 5000);
    // Waves of up to 40 units replace the flat heights. On level ground the curves would be level
    // too, and errors in the interpolation would not show.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            g.grid[static_cast<size_t>(r)][static_cast<size_t>(c)].y =
                40.0f * std::sin(0.3f * static_cast<float>(r)) * std::cos(0.2f * static_cast<float>(c));
    // Copied after the heights are set, so that both forms describe the same surface.
    g.plain.assign(static_cast<size_t>(n), std::vector<Point3<float>>(static_cast<size_t>(n)));
    for (size_t r = 0; r < static_cast<size_t>(n); ++r)
        for (size_t c = 0; c < static_cast<size_t>(n); ++c) {
            const Ogre::Vector3& p = g.grid[r][c];
            g.plain[r][c] = {p.x, p.y, p.z};
        }
    return g;
}

// The plain loop: the reference's samples, then the same six vertices per cell.
void PlainSurface(const Grid& g, std::vector<TerrainVertex>& out)
{
    const auto samples = ge_reference::SurfaceSamples(g.plain);
    out.resize(static_cast<size_t>(kTerrainVertexCount));
    size_t at = 0;
    const auto put = [&](int a, int b, float u, float v) {
        // Samples are stored in rows of 100, so the one at row 2, column 5 has index 205.
        const Point3<float>& p = samples[static_cast<size_t>(a * 100 + b)];
        out[at++] = {Ogre::Vector3(p.x, p.y, p.z), u, v};
    };
    for (int a = 0; a < kTerrainCells; ++a)
        for (int b = 0; b < kTerrainCells; ++b) {
            // Both edges are computed from the cell number, not by adding 0.32 to the first.
            // Adjacent cells thus get the identical float on their shared edge, and CheckAgree can
            // compare the coordinates exactly.
            const float u0 = 0.32f * static_cast<float>(b), u1 = 0.32f * static_cast<float>(b + 1);
            const float v0 = 0.32f * static_cast<float>(a), v1 = 0.32f * static_cast<float>(a + 1);
            // Two triangles that share the diagonal from (a, b) to (a + 1, b + 1). The order has
            // to match that of ComputeTerrainSurface, since the vertices are compared by index.
            put(a, b, u0, v0);
            put(a + 1, b, u0, v1);
            put(a + 1, b + 1, u1, v1);
            put(a, b, u0, v0);
            put(a + 1, b + 1, u1, v1);
            put(a, b + 1, u1, v0);
        }
}

void CheckAgree(const Grid& g)
{
    std::vector<TerrainVertex> ours, plain;
    ComputeTerrainSurface(g.grid, g.size, ours);
    PlainSurface(g, plain);
    // 58,806 is 99 x 99 cells with six vertices each, the cells between 100 x 100 samples.
    if (ours.size() != plain.size() || ours.size() != 58806u) {
        std::fprintf(stderr, "vertex counts differ: %zu against %zu\n", ours.size(), plain.size());
        std::exit(1);
    }
    for (size_t i = 0; i < ours.size(); ++i) {
        const Ogre::Vector3 d = ours[i].position - plain[i].position;
        // Positions may differ by 0.05 on each axis, because the two sides may round differently;
        // the texture coordinates must be equal.
        if (std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}) > 0.05f || ours[i].u != plain[i].u
            || ours[i].v != plain[i].v) {
            std::fprintf(stderr, "grid %d: vertex %zu differs from the plain curves\n", g.size, i);
            std::exit(1);
        }
    }
}

void BM_RebuildTerrainSurface(benchmark::State& state)
{
    const Grid g = MakeGrid(static_cast<int>(state.range(0)));
    // Kept across iterations, so only the first one has to allocate the vertices.
    std::vector<TerrainVertex> out;
    for (auto _ : state) {
        ComputeTerrainSurface(g.grid, g.size, out);
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_PlainCatmullRom(benchmark::State& state)
{
    const Grid g = MakeGrid(static_cast<int>(state.range(0)));
    std::vector<TerrainVertex> out;
    for (auto _ : state) {
        PlainSurface(g, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RebuildTerrainSurface)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCatmullRom)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bool ok = true;
    for (const int n : {2, 30, 60}) {
        const Grid g = MakeGrid(n);
        CheckAgree(g);
        // The 2 x 2 grid is checked for its edge case, curves with no inner points, and is too
        // small to be worth timing.
        if (n == 2)
            continue;
        std::vector<TerrainVertex> a, b;
        const double ours = bench::medianMs([&] { ComputeTerrainSurface(g.grid, g.size, a); }, 9);
        const double plain = bench::medianMs([&] { PlainSurface(g, b); }, 9);
        const std::string what = "terrain surface, grid " + std::to_string(n);
        // The report stands to the left of &&, so it is still printed after an earlier target was
        // missed.
        ok = bench::reportRatio(what.c_str(), ours, "plain Catmull-Rom loop", plain, 2.0) && ok;
        if (n == 60) {
            const bool fast = ours < 16.0;
            std::printf("%-44s %9.3f ms  (target < 16 ms) %s\n", "one rebuild at grid 60", ours, fast ? "ok" : "MISSED");
            ok = ok && fast;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Either missed target, the ratio or the 16 ms, makes the exit status 1, but only after the
    // registered benchmarks have run.
    return ok ? 0 : 1;
}
