// Timings of the geometry library: mapping a million points through a matrix
// and cutting arcs into points. The variants are first checked to agree.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/BenchRatio.h"

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtTransform.h"

namespace {

// Maps the same million points, and cuts the same ten thousand arcs, by several routes and times
// each one. makePoints, placement and makeArcs build fixed input, so results can be compared index
// by index. main runs the two agreement checks, then the side-by-side ratios, then the registered
// benchmarks; a failed check ends the run before anything is timed. The transform variants work in
// place, on points or on a flat array of doubles, while the arc variants write into a buffer the
// caller has sized.
constexpr int kPoints = 1000000;
constexpr int kArcs = 10000;
constexpr int kPerArc = 64;

std::vector<KtGePoint3d> makePoints()
{
    std::vector<KtGePoint3d> pts(kPoints);
    // The values depend on i alone: x stays within 1000 and y within 500 of zero, while z climbs
    // in steps of 0.25 and starts again every 100 points. Point 250 has z = 50 * 0.25 = 12.5.
    for (int i = 0; i < kPoints; ++i)
        pts[i].Set(std::sin(i * 0.001) * 1000.0, std::cos(i * 0.0007) * 500.0, (i % 100) * 0.25);
    return pts;
}

// The tilted rotation axis mixes x, y and z, and the scale differs along z, so a swapped row or a
// dropped term shows up in the comparisons. Translation, rotation and scaling leave the last row
// at 0, 0, 0, 1, which transformPlain and toEigen rely on when they read just the upper three
// rows.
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

// Goes through the stack one point at a time. To match the other variants the stack must hold the
// placement matrix and nothing else.
void transformStack(const KtTransform& t, std::vector<KtGePoint3d>& pts)
{
    for (auto& p : pts)
        t.MapXYZ_LCtoWC(p);
}

// The array transforms of the library: the matrix over the whole array, and
// the transform stack over its top.
void transformArray(const KtGeMatrix3d& m, std::vector<KtGePoint3d>& pts) { m.transformPoints(pts.data(), pts.size()); }

void transformStackArray(const KtTransform& t, std::vector<KtGePoint3d>& pts)
{
    t.MapXYZ_LCtoWC(pts.data(), pts.size());
}

// The lower bound: a plain loop over interleaved doubles with the affine
// matrix in locals.
void transformPlain(const KtGeMatrix3d& m, std::vector<double>& xyz)
{
    const auto& e = m.entry;
    // The copies let the compiler keep the entries in registers: xyz holds doubles too, so a store
    // into it could otherwise change the matrix as far as the compiler can tell.
    const double m00 = e[0][0], m01 = e[0][1], m02 = e[0][2], m03 = e[0][3];
    const double m10 = e[1][0], m11 = e[1][1], m12 = e[1][2], m13 = e[1][3];
    const double m20 = e[2][0], m21 = e[2][1], m22 = e[2][2], m23 = e[2][3];
    // Testing i + 2 instead of subtracting from size() keeps an empty vector from wrapping the
    // unsigned size, and leaves one or two trailing doubles untouched.
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
        // The three inputs are read before the first store, because each output needs the old x, y
        // and z.
        const double x = xyz[i], y = xyz[i + 1], z = xyz[i + 2];
        // arrayVariantsAgree compares these sums bit for bit, so regrouping the terms can make it
        // fail through rounding alone.
        xyz[i] = m00 * x + m01 * y + m02 * z + m03;
        xyz[i + 1] = m10 * x + m11 * y + m12 * z + m13;
        xyz[i + 2] = m20 * x + m21 * y + m22 * z + m23;
    }
}

// The peer: Eigen's affine transform applied column by column to a 3 x n
// matrix over the same kind of interleaved doubles.
void transformEigen(const Eigen::Affine3d& t, std::vector<double>& xyz)
{
    // The map is a view of xyz and copies nothing; the division drops an incomplete last triple.
    Eigen::Map<Eigen::Matrix3Xd> p(xyz.data(), 3, static_cast<Eigen::Index>(xyz.size() / 3));
    for (Eigen::Index i = 0; i < p.cols(); ++i)
        p.col(i) = t * p.col(i);
}

Eigen::Affine3d toEigen(const KtGeMatrix3d& m)
{
    // An Affine3d sets its last row to 0, 0, 0, 1 when constructed, so the twelve entries copied
    // here complete it.
    Eigen::Affine3d t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            t.matrix()(r, c) = m.entry[r][c];
    return t;
}

// Puts coordinate k of point i at 3 * i + k, so point 2 fills places 6 to 8. arrayVariantsAgree
// reads the results back by the same rule.
std::vector<double> interleaved(const std::vector<KtGePoint3d>& pts)
{
    std::vector<double> xyz;
    xyz.reserve(pts.size() * 3);
    for (const auto& p : pts) {
        xyz.push_back(p.x);
        xyz.push_back(p.y);
        xyz.push_back(p.z);
    }
    return xyz;
}

// The array variants against each other: the library's arrays and the plain
// loop bit for bit with the one-point transform, Eigen within rounding.
bool arrayVariantsAgree()
{
    const KtGeMatrix3d m = placement();
    KtTransform stack;
    stack.push(m);
    const std::vector<KtGePoint3d> pts = makePoints();
    std::vector<KtGePoint3d> one = pts, arr = pts, stacked = pts;
    transformPlatform(m, one);
    transformArray(m, arr);
    transformStackArray(stack, stacked);
    std::vector<double> plain = interleaved(pts), eigen = plain;
    transformPlain(m, plain);
    transformEigen(toEigen(m), eigen);
    std::size_t differ = 0;
    double eigenOff = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const double ref[3] = {one[i].x, one[i].y, one[i].z};
        const double a[3] = {arr[i].x, arr[i].y, arr[i].z};
        const double s[3] = {stacked[i].x, stacked[i].y, stacked[i].z};
        for (int k = 0; k < 3; ++k) {
            // Comparing bit patterns is stricter than ==, as it tells 0.0 from -0.0. A coordinate
            // counts once, however many of the three variants miss it.
            if (std::bit_cast<uint64_t>(ref[k]) != std::bit_cast<uint64_t>(a[k])
                || std::bit_cast<uint64_t>(ref[k]) != std::bit_cast<uint64_t>(s[k])
                || std::bit_cast<uint64_t>(ref[k]) != std::bit_cast<uint64_t>(plain[3 * i + k]))
                ++differ;
            // The error is relative for coordinates beyond 1 and absolute below, so values near
            // zero do not inflate it. An error of 5e-10 at 500 counts as 1e-12, and 1e-13 at 0.01
            // stays 1e-13.
            eigenOff = std::fmax(eigenOff, std::fabs(eigen[3 * i + k] - ref[k]) / std::fmax(1.0, std::fabs(ref[k])));
        }
    }
    std::printf("array transforms: %zu coordinates not bit-identical, Eigen within %.3g\n", differ, eigenOff);
    return differ == 0 && eigenOff < 1e-12;
}

// Median times of one million points through the placement matrix, ratios
// against the plain loop (and Eigen for reference).
bool arrayRatios()
{
    const KtGeMatrix3d m = placement();
    KtTransform stack;
    stack.push(m);
    const Eigen::Affine3d e = toEigen(m);
    std::vector<KtGePoint3d> pts = makePoints();
    std::vector<double> xyz = interleaved(pts);
    // Each run maps the points once more in place; a few runs of the
    // placement keep every value finite.
    double plain = bench::medianMs([&] { transformPlain(m, xyz); });
    double eigen = bench::medianMs([&] { transformEigen(e, xyz); });
    double arr = bench::medianMs([&] { transformArray(m, pts); });
    double stacked = bench::medianMs([&] { transformStackArray(stack, pts); });
    bool ok = bench::reportRatio("transform 1M points, array", arr, "plain loop", plain, 1.2);
    // The call stands left of && so that it runs and reports even when the ratio above returned
    // false.
    ok = bench::reportRatio("transform 1M points, KtTransform array", stacked, "plain loop", plain, 1.5) && ok;
    bench::reportRatioForTheRecord("plain loop", plain, "Eigen, per column", eigen);
    return ok;
}

// ---- Arc tessellation variants: kPerArc points along each arc.

std::vector<AcGeCircArc3d> makeArcs()
{
    std::vector<AcGeCircArc3d> arcs;
    arcs.reserve(kArcs);
    // Radii run from 1 to 17, starts from 0 to 2.99 and sweeps from 0.5 to 4.5, so each arc runs
    // forwards and stays short of a full turn. Arc 20 has its centre at (10, -5), radius 4, and
    // runs from 0.2 to 0.7.
    for (int i = 0; i < kArcs; ++i)
        arcs.emplace_back(AcGePoint3d(i * 0.5, -i * 0.25, 0.0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
            1.0 + (i % 17), 0.01 * (i % 300), 0.01 * (i % 300) + 0.5 + (i % 5));
    return arcs;
}

// Fills out from the front and does not grow it, so out must already hold kPerArc points for each
// arc.
void tessellateCircArc(const std::vector<AcGeCircArc3d>& arcs, std::vector<KtGePoint3d>& out)
{
    std::size_t k = 0;
    for (const auto& a : arcs) {
        // 64 points leave 63 gaps, so the first point falls on the start and the last on the end.
        // A sweep of 0.5 gives steps of about 0.0079.
        double step = (a.endAng() - a.startAng()) / (kPerArc - 1);
        for (int j = 0; j < kPerArc; ++j)
            out[k++] = a.evalPoint(a.startAng() + j * step);
    }
}

// Matches evalPoint because makeArcs gives its arcs the z axis as normal and the x axis as zero
// direction; an arc in a tilted plane would come out differently, since z is held at the centre's.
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

// The ellipses are converted from the circular arcs and so have equal radii; the same parameter
// steps must land on the same points.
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
    // b and c are copied before a is mapped; a then serves as the reference for both.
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
    // These are absolute distances. Mapped coordinates run into the thousands, where a double
    // still resolves far finer than 1e-9.
    return dt < 1e-9 && da < 1e-9;
}

// The input is built outside the loop and is not timed. Each pass maps the output of the pass
// before, since the points change in place.
void BM_TransformPlatform(benchmark::State& state)
{
    const KtGeMatrix3d m = placement();
    std::vector<KtGePoint3d> pts = makePoints();
    for (auto _ : state) {
        transformPlatform(m, pts);
        benchmark::DoNotOptimize(pts.data());
        // Together with DoNotOptimize this makes the compiler treat the stored points as read, so
        // the stores cannot be dropped.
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

// The buffer is allocated once and overwritten by each pass, so the timing holds the evaluation
// and not the allocation.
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

void BM_TransformArray(benchmark::State& state)
{
    const KtGeMatrix3d m = placement();
    std::vector<KtGePoint3d> pts = makePoints();
    for (auto _ : state) {
        transformArray(m, pts);
        benchmark::DoNotOptimize(pts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_TransformStackArray(benchmark::State& state)
{
    KtTransform stack;
    stack.push(placement());
    std::vector<KtGePoint3d> pts = makePoints();
    for (auto _ : state) {
        transformStackArray(stack, pts);
        benchmark::DoNotOptimize(pts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The points are flattened before the loop, so the change of layout is not timed.
void BM_TransformPlain(benchmark::State& state)
{
    const KtGeMatrix3d m = placement();
    std::vector<double> xyz = interleaved(makePoints());
    for (auto _ : state) {
        transformPlain(m, xyz);
        benchmark::DoNotOptimize(xyz.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_TransformEigen(benchmark::State& state)
{
    const Eigen::Affine3d e = toEigen(placement());
    std::vector<double> xyz = interleaved(makePoints());
    for (auto _ : state) {
        transformEigen(e, xyz);
        benchmark::DoNotOptimize(xyz.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_TransformPlatform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformStackArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformEigen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformProjective)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformStack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellateCircArc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellatePolar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellateEllipse)->Unit(benchmark::kMillisecond);

} // namespace

// Stands outside the unnamed namespace, where the name would get internal linkage and not reach
// its definition in the other source file.
bool ktMath2LengthRatios(); // in KtMath2CurvesBench.cpp

int main(int argc, char** argv)
{
    if (!variantsAgree() || !arrayVariantsAgree()) {
        std::fprintf(stderr, "the variants disagree; nothing timed\n");
        return 1;
    }
    arrayRatios();
    ktMath2LengthRatios();
    // Takes the flags it knows out of argv; whatever remains is reported next and ends the program
    // with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
