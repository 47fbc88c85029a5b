// The roof generator on wavy outlines of 100, 1,000 and 10,000 vertices
// (radius 100 +/- 10 % from a fixed seed, every edge at 40 degrees). First
// the kept events and the plain passes must give the same faces and lines
// (100 and 300 vertices); then CalcRoof is timed against the quadratic
// bound of a single plain pass written here: every vertex's three-plane
// solve (Cramer's rule) against every other edge's plane. At 1,000 vertices
// the whole roof may take at most 20 such passes. The three CalcRoof times
// and their growth exponents (log10 of each tenfold step) are printed beside.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "core/geomops/AecRoofCreate.h"
#include "core/geomops/tests/AecRoofCheck.h"

namespace {

const double kPitch = 40.0 * std::acos(-1.0) / 180.0;
constexpr double kEave = 0.0;

// A closed outline counter-clockwise around the origin: vertex k at the
// angle 2 pi k / n and a radius drawn from [90, 110]. The raw 32-bit output
// of the Mersenne twister is fixed by the standard, so every library gives
// the same outline.
roofcheck::Footprint wavy(int n)
{
    std::mt19937 gen(20261220u);
    roofcheck::Footprint fp;
    fp.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        double u = static_cast<double>(gen()) / 4294967295.0 * 2.0 - 1.0;
        double r = 100.0 * (1.0 + 0.1 * u);
        double a = 2.0 * roofcheck::kPi * k / n;
        fp.push_back({r * std::cos(a), r * std::sin(a), {{kPitch, kEave}}});
    }
    return fp;
}

// A generator fed with the outline, ready for CalcRoof.
std::unique_ptr<AecRoofCreate> fed(const roofcheck::Footprint& fp)
{
    auto gen = std::make_unique<AecRoofCreate>();
    gen->RoofCreate(static_cast<int>(fp.size()));
    for (size_t i = 0; i < fp.size(); ++i) {
        gen->AddPoint(_RoofPoint{fp[i].x, fp[i].y, kEave}, static_cast<int>(i), 1);
        gen->AddSlope(kPitch, kEave);
    }
    return gen;
}

bool agree(int n)
{
    roofcheck::Footprint fp = wavy(n);
    roofcheck::Roof kept = roofcheck::compute(fp, {0, false, 1, false});
    roofcheck::Roof plain = roofcheck::compute(fp, {0, false, 1, true});
    bool faces = roofcheck::canonical(kept.faces) == roofcheck::canonical(plain.faces);
    bool lines = roofcheck::canonical(kept.lines) == roofcheck::canonical(plain.lines);
    bool ok = kept.calculated == 1 && plain.calculated == 1 && !kept.faces.empty() && faces && lines;
    std::printf("%5d vertices: kept %zu faces %zu lines, plain %zu faces %zu lines: %s\n", n, kept.faces.size(),
        kept.lines.size(), plain.faces.size(), plain.lines.size(), ok ? "same" : "DIFFERENT");
    // Two variants agreeing on a wrong roof prove nothing: the roof must
    // also be sound (planar faces on their edges' planes, tiling the plan).
    std::vector<std::string> bad = roofcheck::invariants(fp, kept);
    if (!bad.empty())
        std::printf("%5d vertices: the roof is not sound: %s", n, roofcheck::joined(bad).c_str());
    return ok && bad.empty();
}

bool Agree() { return agree(100) && agree(300); }

// The planes of the outline's edges at the pitch, as (a, b, c, d) with
// a x + b y + c z + d = 0: z = tan(pitch) * (distance to the left of the edge).
struct Plane {
    double a, b, c, d;
};

std::vector<Plane> planes(const roofcheck::Footprint& fp)
{
    const double t = std::tan(kPitch);
    std::vector<Plane> out;
    out.reserve(fp.size());
    for (size_t i = 0; i < fp.size(); ++i) {
        const roofcheck::Vertex& p = fp[i];
        const roofcheck::Vertex& q = fp[(i + 1) % fp.size()];
        double ex = q.x - p.x;
        double ey = q.y - p.y;
        double len = std::hypot(ex, ey);
        out.push_back({t * ey / len, -t * ex / len, 1.0, t * (p.y * ex - p.x * ey) / len});
    }
    return out;
}

// One plain pass: each vertex's two planes against every other plane, the
// lowest meeting point above the eave kept per vertex (Cramer's rule).
double onePass(const std::vector<Plane>& pl)
{
    const size_t n = pl.size();
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Plane& p = pl[(i + n - 1) % n];
        const Plane& q = pl[i];
        double best = 1e14;
        for (size_t j = 0; j < n; ++j) {
            if (j == i || j == (i + n - 1) % n)
                continue;
            const Plane& r = pl[j];
            double det = p.a * (q.b * r.c - q.c * r.b) - p.b * (q.a * r.c - q.c * r.a) + p.c * (q.a * r.b - q.b * r.a);
            if (std::fabs(det) < 1e-12)
                continue;
            // z by Cramer's rule: the third column replaced by -d.
            double dz = p.a * (q.b * -r.d - -q.d * r.b) - p.b * (q.a * -r.d - -q.d * r.a) +
                -p.d * (q.a * r.b - q.b * r.a);
            double z = dz / det;
            if (z > kEave + 1e-6 && z < best)
                best = z;
        }
        sum += best;
    }
    return sum;
}

// The median of `runs` timed CalcRoofs after one warm-up; runs 0: a single
// cold run (the largest outline, where one run is long enough).
double calcRoofMs(int n, int runs)
{
    roofcheck::Footprint fp = wavy(n);
    std::unique_ptr<AecRoofCreate> gen;
    int answer = 1;
    double ms = 0.0;
    if (runs > 0) {
        ms = bench::medianMs([&] { gen = fed(fp); }, [&] { answer &= gen->CalcRoof(); }, runs);
    } else {
        gen = fed(fp);
        auto start = std::chrono::steady_clock::now();
        answer = gen->CalcRoof();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (answer != 1)
        std::printf("CalcRoof answered 0 at %d vertices (error %d)\n", n, gen->getError());
    return ms;
}

void Ratios()
{
    std::vector<Plane> pl = planes(wavy(1000));
    double passMs = bench::medianMs([&] { benchmark::DoNotOptimize(onePass(pl)); });
    double t100 = calcRoofMs(100, 5);
    double t1000 = calcRoofMs(1000, 3);
    bench::reportRatio("CalcRoof, 1,000 vertices", t1000, "one plain pass", passMs, 20.0);
    double t10000 = calcRoofMs(10000, 0);
    std::printf("CalcRoof: %9.3f ms at 100, %9.3f ms at 1,000, %9.3f ms at 10,000 vertices\n", t100, t1000, t10000);
    std::printf("growth exponents: %.2f (100 -> 1,000), %.2f (1,000 -> 10,000)\n", std::log10(t1000 / t100),
        std::log10(t10000 / t1000));
}

void BM_CalcRoof(benchmark::State& state)
{
    roofcheck::Footprint fp = wavy(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AecRoofCreate> gen = fed(fp);
        state.ResumeTiming();
        benchmark::DoNotOptimize(gen->CalcRoof());
    }
}
BENCHMARK(BM_CalcRoof)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OnePlainPass(benchmark::State& state)
{
    std::vector<Plane> pl = planes(wavy(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(onePass(pl));
}
BENCHMARK(BM_OnePlainPass)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&Agree, "kept events and plain passes give different roofs"}}, &Ratios);
}
