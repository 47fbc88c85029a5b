// Painting an image project's page: 200 catalogue pictures (white keyed out,
// stretched to twice their size) on a 4000 × 3000 page, painted by the
// component painter against the same paints made directly with the drawing
// library from pictures keyed once. First the two pages must agree (at
// least 99 % of pixels within 8 levels), then both are timed; the painter
// may take at most twice as long.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/PictavoBenchScene.h"
#include "photo/document/CLumoraRender.h"
#include "platform/PfBitmap.h"

namespace {

using bench::kHeight;
using bench::kPictureHeight;
using bench::kWidth;
using bench::TheScene;

void ClearPage(PfBitmap& page)
{
    PfGraphics(page).Clear(PfColor::Rgb(120, 160, 90));
}

void PaintOurs(PfBitmap& page)
{
    ClearPage(page);
    CLumoraPaintContext ctx;
    for (auto& c : TheScene().components)
        CLumoraRender::Draw(*c, {}, page, ctx);
}

void PaintPlain(PfBitmap& page)
{
    ClearPage(page);
    cairo_t* cr = cairo_create(page.Surface());
    bench::PaintKeyedPictures(cr);
    cairo_destroy(cr);
    cairo_surface_flush(page.Surface());
}

bool Agree()
{
    auto ours = PfBitmap::Create(kWidth, kHeight);
    auto plain = PfBitmap::Create(kWidth, kHeight);
    PaintOurs(*ours);
    PaintPlain(*plain);
    ours->Flush();
    plain->Flush();
    long within = 0, painted = 0;
    const uint32_t background = ours->Row(0)[0];
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = ours->Row(y)[x], b = plain->Row(y)[x];
            painted += a != background ? 1 : 0;
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) <= 8;
            within += near ? 1 : 0;
        }
    const double share = static_cast<double>(within) / (static_cast<double>(kWidth) * kHeight);
    const double cover = static_cast<double>(painted) / (static_cast<double>(kWidth) * kHeight);
    std::printf("pages agree on %.3f %% of pixels (at least 99 %% needed); pictures cover %.1f %%\n", share * 100,
                cover * 100);
    // An empty page would agree with an empty page.
    return share >= 0.99 && cover > 0.2;
}

void BM_ComponentPainter(benchmark::State& state)
{
    auto page = PfBitmap::Create(kWidth, kHeight);
    for (auto _ : state) {
        PaintOurs(*page);
        benchmark::DoNotOptimize(page->Row(0));
    }
}
BENCHMARK(BM_ComponentPainter)->Unit(benchmark::kMillisecond);

void BM_PlainCairoPaints(benchmark::State& state)
{
    auto page = PfBitmap::Create(kWidth, kHeight);
    for (auto _ : state) {
        PaintPlain(*page);
        benchmark::DoNotOptimize(page->Row(0));
    }
}
BENCHMARK(BM_PlainCairoPaints)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TheScene();
    if (!Agree()) {
        std::fprintf(stderr, "the variants disagree: nothing timed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto page = PfBitmap::Create(kWidth, kHeight);
    const double ours = bench::medianMs([&] { PaintOurs(*page); });
    const double plain = bench::medianMs([&] { PaintPlain(*page); });
    return bench::reportRatio("200 pictures on a 4000 x 3000 page", ours, "plain cairo paints", plain, 2.0) ? 0 : 1;
}
