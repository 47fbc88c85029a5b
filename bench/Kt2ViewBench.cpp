// Timings of the view: mapping a million world points of a 3D view to the
// device, and clipping a million eye-space segments. The variants are first
// checked to agree.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2BenchWindow.h"
#include "core/render/KtView.h"

namespace {

// The eye points are read in pairs, so the same count gives 500,000 segments to clip.
constexpr int kPoints = 1000000;

// The input shared by the check, the ratios and the benchmarks, which all take it as const or
// leave it unchanged. The window stands before the view because members are initialised in the
// order they are declared and the view is given the window's address.
struct Fixture {
    bench::Kt2BenchWindow window{1280, 800};
    KtView view{nullptr, KtView::k3D, nullptr, nullptr, &window};
    std::vector<AcGePoint3d> world;
    std::vector<KtGePoint3d> eye;
    KtGeMatrix3d composed; // projection times view: the plain product
    // Centre and half-size of the 1280 x 800 window, taking normalised -1..1 to pixels. hy is
    // negative because device y grows downwards: a normalised y of 0.5 gives 0.5 * -400 + 400 =
    // 200, above the middle.
    double cx = 640, cy = 400, hx = 640, hy = -400;

    Fixture()
    {
        view.SetView(KtGePoint3d(900, -1200, 750), KtGePoint3d(0, 0, 0));
        // Read after SetView, so that the product belongs to this camera. The view matrix stands
        // on the right because points are multiplied as columns: it acts first, the projection
        // second.
        composed = view.ProjectionMatrixSet() * view.ViewMatrixSet();
        world.reserve(kPoints);
        eye.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            // x stays within 300 of the origin, y within 200, and z climbs from 0 to 49.5 in steps
            // of 0.5 before starting again.
            world.emplace_back(std::sin(i * 0.001) * 300.0, std::cos(i * 0.0007) * 200.0, (i % 100) * 0.5);
            // The segments to clip reach further: some cross the view's edges.
            KtGePoint3d e;
            view.MapXYZ_WCtoEC(KtGePoint3d(world.back().x * 1.6, world.back().y * 1.6, world.back().z), e);
            eye.push_back(e);
        }
    }
};

// Built once, on the first call. Callers fetch it before their timed part, so that the set-up does
// not count.
Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

// The peer: one 4 x 4 multiply and divide per point into device pixels.
void PlainMap(const Fixture& f, std::vector<CPoint>& out)
{
    const auto& m = f.composed.entry;
    for (size_t i = 0; i < f.world.size(); ++i) {
        const AcGePoint3d& p = f.world[i];
        // Row 2, the depth, is left out: a pixel needs only x, y and the divisor w.
        const double x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
        const double y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
        const double w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        // The cast truncates: 799.9999 becomes 799 and 800.0001 becomes 800, so a tiny rounding
        // difference can shift a pixel by one. out must already hold as many elements as there are
        // world points.
        out[i] = CPoint(static_cast<int>(x / w * f.hx + f.cx), static_cast<int>(y / w * f.hy + f.cy));
    }
}

// Both outputs must be sized to the world points beforehand. The flags are kept as char because a
// std::vector<bool> has no plain array to hand over.
void OursMap(const Fixture& f, std::vector<CPoint>& out, std::vector<char>& visible)
{
    f.view.MapXYZ_WCtoDC(f.world.data(), f.world.size(), out.data(), reinterpret_cast<bool*>(visible.data()));
}

// The peer of the clip: projecting both end points alone.
double PlainProject(const Fixture& f)
{
    const auto& m = f.view.ProjectionMatrixSet().entry;
    // The sum gives the loop a result that depends on each projected end, so the work cannot be
    // dropped as unused.
    double sum = 0;
    for (size_t i = 0; i + 1 < f.eye.size(); i += 2)
        for (size_t k = 0; k < 2; ++k) {
            const KtGePoint3d& p = f.eye[i + k];
            const double x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
            const double y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
            const double w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
            sum += x / w + y / w;
        }
    return sum;
}

double OursClip(const Fixture& f)
{
    double sum = 0;
    for (size_t i = 0; i + 1 < f.eye.size(); i += 2) {
        // Copies, because the clip writes its normalised ends back into its arguments; the
        // fixture's points must stay the same for the next run.
        KtGePoint3d a = f.eye[i], b = f.eye[i + 1];
        if (f.view.ClipLineECtoNC(a, b))
            sum += a.x + a.y + b.x + b.y;
    }
    return sum;
}

bool VariantsAgree()
{
    Fixture& f = TheFixture();
    std::vector<CPoint> ours(kPoints), plain(kPoints);
    std::vector<char> visible(kPoints);
    OursMap(f, ours, visible);
    PlainMap(f, plain);
    size_t shown = 0, differ = 0;
    for (int i = 0; i < kPoints; ++i) {
        CPoint one;
        const bool v = f.view.MapXYZ_WCtoDC(f.world[i], one, 0);
        // Pixels are compared only where the point is visible; for a hidden point the flags alone
        // must match.
        if (v != (visible[i] != 0) || (v && !(one == ours[i])))
            ++differ; // the array form answers as the one-point form
        if (!v)
            continue;
        ++shown;
        // Within a pixel of the plain product (rounding of two products
        // against one at a truncation edge).
        if (std::abs(ours[i].x - plain[i].x) > 1 || std::abs(ours[i].y - plain[i].y) > 1)
            ++differ;
    }
    // Clipping keeps segments wholly inside unchanged: their normalised ends
    // are the plain projection's.
    size_t clipDiffer = 0;
    const auto& m = f.view.ProjectionMatrixSet().entry;
    for (size_t i = 0; i + 1 < f.eye.size(); i += 2) {
        KtGePoint3d a = f.eye[i], b = f.eye[i + 1];
        if (f.view.ClipLineECtoNC(a, b) != 1)
            continue;
        // Only x of the first end is compared, which needs rows 0 and 3 of the projection.
        const KtGePoint3d& p = f.eye[i];
        const double w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        const double x = (m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3]) / w;
        if (std::fabs(x - a.x) > 1e-12)
            ++clipDiffer;
    }
    std::printf("mapping: %zu of %d points shown, %zu differ; clipping: %zu differ\n", shown, kPoints, differ, clipDiffer);
    // More than half of the points must be visible, as hidden ones skip the pixel comparison and a
    // view showing nothing would otherwise pass.
    return differ == 0 && clipDiffer == 0 && shown > kPoints / 2;
}

void Ratios()
{
    Fixture& f = TheFixture();
    std::vector<CPoint> out(kPoints);
    std::vector<char> visible(kPoints);
    // Gathers the sums of both clip variants, and is handed to DoNotOptimize at the end to keep
    // them alive.
    double sink = 0;
    const double plain = bench::medianMs([&] { PlainMap(f, out); });
    const double ours = bench::medianMs([&] { OursMap(f, out, visible); });
    bench::reportRatio("MapXYZ_WCtoDC 1M points, 3D view", ours, "4x4 multiply and divide", plain, 2.0);
    const double project = bench::medianMs([&] { sink += PlainProject(f); });
    const double clip = bench::medianMs([&] { sink += OursClip(f); });
    bench::reportRatio("ClipLineECtoNC 500k segments", clip, "projecting their ends", project, 3.0);
    benchmark::DoNotOptimize(sink);
}

void BM_MapOurs(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::vector<CPoint> out(kPoints);
    std::vector<char> visible(kPoints);
    for (auto _ : state) {
        OursMap(f, out, visible);
        // Lets the buffer's address escape, so that the pixels written count as used.
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_MapPlain(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::vector<CPoint> out(kPoints);
    for (auto _ : state) {
        PlainMap(f, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ClipOurs(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(OursClip(f));
}

void BM_ClipPlainProject(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainProject(f));
}

BENCHMARK(BM_MapOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipPlainProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{VariantsAgree, "the variants disagree"}}, Ratios);
}
