// Timings of the geometry library: mapping a million points through a matrix
// and cutting arcs into points. The variants are first checked to agree.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtTransform.h"

namespace {

constexpr int kPoints = 1000000;
constexpr int kArcs = 10000;
constexpr int kPerArc = 64;

std::vector<KtGePoint3d> makePoints()
{
    std::vector<KtGePoint3d> pts(kPoints);
    for (int i = 0; i < kPoints; ++i)
        pts[i].Set(std::sin(i * 0.001) * 1000.0, std::cos(i * 0.0007) * 500.0, (i % 100) * 0.25);
    return pts;
}

KtGeMatrix3d placement()
{
    KtGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(120.0, -40.0, 3.0));
    m *= AcGeMatrix3d::rotation(0.6, AcGeVector3d(0.2, 0.3, 1.0));
    m *= KtGeMatrix3d::scaling(2.0, 2.0, 1.0, AcGePoint3d::kOrigin);
    return m;
}

// ---- Transform variants

void transformPlatform(const KtGeMatrix3d& m, std::vector<KtGePoint3d>& pts)
{
    for (auto& p : pts)
        p.transformBy(m);
}

void transformProjective(const KtGeMatrix3d& m, std::vector<KtGePoint3d>& pts)
{
    for (auto& p : pts)
        p = m * p;
}

void transformStack(const KtTransform& t, std::vector<KtGePoint3d>& pts)
{
    for (auto& p : pts)
        t.MapXYZ_LCtoWC(p);
}

// ---- Arc tessellation variants: kPerArc points along each arc.

std::vector<AcGeCircArc3d> makeArcs()
{
    std::vector<AcGeCircArc3d> arcs;
    arcs.reserve(kArcs);
    for (int i = 0; i < kArcs; ++i)
        arcs.emplace_back(AcGePoint3d(i * 0.5, -i * 0.25, 0.0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
            1.0 + (i % 17), 0.01 * (i % 300), 0.01 * (i % 300) + 0.5 + (i % 5));
    return arcs;
}

void tessellateCircArc(const std::vector<AcGeCircArc3d>& arcs, std::vector<KtGePoint3d>& out)
{
    std::size_t k = 0;
    for (const auto& a : arcs) {
        double step = (a.endAng() - a.startAng()) / (kPerArc - 1);
        for (int j = 0; j < kPerArc; ++j)
            out[k++] = a.evalPoint(a.startAng() + j * step);
    }
}

void tessellatePolar(const std::vector<AcGeCircArc3d>& arcs, std::vector<KtGePoint3d>& out)
{
    std::size_t k = 0;
    for (const auto& a : arcs) {
        double step = (a.endAng() - a.startAng()) / (kPerArc - 1);
        AcGePoint3d c = a.center();
        for (int j = 0; j < kPerArc; ++j) {
            out[k].z = c.z;
            out[k++].SetPolar(c, a.radius(), KtGeAngle(a.startAng() + j * step));
        }
    }
}

void tessellateEllipse(const std::vector<AcGeEllipArc3d>& arcs, std::vector<KtGePoint3d>& out)
{
    std::size_t k = 0;
    for (const auto& a : arcs) {
        double step = (a.endAng() - a.startAng()) / (kPerArc - 1);
        for (int j = 0; j < kPerArc; ++j)
            out[k++] = a.evalPoint(a.startAng() + j * step);
    }
}

double maxDifference(const std::vector<KtGePoint3d>& a, const std::vector<KtGePoint3d>& b)
{
    double worst = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::fmax(worst, a[i].distanceTo(b[i]));
    return worst;
}

bool variantsAgree()
{
    const KtGeMatrix3d m = placement();
    KtTransform stack;
    stack.push(m);
    std::vector<KtGePoint3d> a = makePoints(), b = a, c = a;
    transformPlatform(m, a);
    transformProjective(m, b);
    transformStack(stack, c);
    double dt = std::fmax(maxDifference(a, b), maxDifference(a, c));

    std::vector<AcGeCircArc3d> arcs = makeArcs();
    std::vector<AcGeEllipArc3d> ellipses(arcs.begin(), arcs.end());
    std::vector<KtGePoint3d> p(kArcs * kPerArc), q(kArcs * kPerArc), r(kArcs * kPerArc);
    tessellateCircArc(arcs, p);
    tessellatePolar(arcs, q);
    tessellateEllipse(ellipses, r);
    double da = std::fmax(maxDifference(p, q), maxDifference(p, r));
    std::printf("variants agree within: transform %.3g, tessellation %.3g\n", dt, da);
    return dt < 1e-9 && da < 1e-9;
}

void BM_TransformPlatform(benchmark::State& state)
{
    const KtGeMatrix3d m = placement();
    std::vector<KtGePoint3d> pts = makePoints();
    for (auto _ : state) {
        transformPlatform(m, pts);
        benchmark::DoNotOptimize(pts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_TransformProjective(benchmark::State& state)
{
    const KtGeMatrix3d m = placement();
    std::vector<KtGePoint3d> pts = makePoints();
    for (auto _ : state) {
        transformProjective(m, pts);
        benchmark::DoNotOptimize(pts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_TransformStack(benchmark::State& state)
{
    KtTransform stack;
    stack.push(placement());
    std::vector<KtGePoint3d> pts = makePoints();
    for (auto _ : state) {
        transformStack(stack, pts);
        benchmark::DoNotOptimize(pts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_TessellateCircArc(benchmark::State& state)
{
    std::vector<AcGeCircArc3d> arcs = makeArcs();
    std::vector<KtGePoint3d> out(kArcs * kPerArc);
    for (auto _ : state) {
        tessellateCircArc(arcs, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kArcs * kPerArc);
}

void BM_TessellatePolar(benchmark::State& state)
{
    std::vector<AcGeCircArc3d> arcs = makeArcs();
    std::vector<KtGePoint3d> out(kArcs * kPerArc);
    for (auto _ : state) {
        tessellatePolar(arcs, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kArcs * kPerArc);
}

void BM_TessellateEllipse(benchmark::State& state)
{
    std::vector<AcGeCircArc3d> arcs = makeArcs();
    std::vector<AcGeEllipArc3d> ellipses(arcs.begin(), arcs.end());
    std::vector<KtGePoint3d> out(kArcs * kPerArc);
    for (auto _ : state) {
        tessellateEllipse(ellipses, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kArcs * kPerArc);
}

BENCHMARK(BM_TransformPlatform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformProjective)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformStack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellateCircArc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellatePolar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellateEllipse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!variantsAgree()) {
        std::fprintf(stderr, "the variants disagree; nothing timed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
