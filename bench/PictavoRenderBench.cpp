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
#include "photo/document/CLumoraRender.h"
#include "platform/PfBitmap.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kPictures = 200;
constexpr int kPictureWidth = 150, kPictureHeight = 200;

// A plant: a textured crown on white.
std::unique_ptr<PfBitmap> MakePlant(int seed)
{
    auto b = PfBitmap::Create(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
        uint32_t* row = b->Row(y);
        for (int x = 0; x < kPictureWidth; ++x) {
            const double dx = (x - kPictureWidth / 2.0) / (kPictureWidth / 2.0);
            const double dy = (y - kPictureHeight / 2.0) / (kPictureHeight / 2.0);
            if (dx * dx + dy * dy > 1) {
                row[x] = 0xFFFFFFFFu;
                continue;
            }
            const uint32_t g = static_cast<uint32_t>(90 + (x * 5 + y * 3 + seed * 17) % 120);
            const uint32_t r = static_cast<uint32_t>(20 + (x + seed) % 40);
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | 30u;
        }
    }
    b->MarkDirty();
    return b;
}

struct Scene {
    std::vector<std::unique_ptr<CLumoraComponent>> components;
    std::vector<cairo_surface_t*> keyed; // the same pictures, white made transparent
    std::unique_ptr<PfBitmap> page;

    Scene()
    {
        page = PfBitmap::Create(kWidth, kHeight);
        uint32_t seed = 7;
        for (int i = 0; i < kPictures; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int x = static_cast<int>(seed % (kWidth - 2 * kPictureWidth));
            seed = seed * 1664525u + 1013904223u;
            const int y = static_cast<int>(seed % (kHeight - 2 * kPictureHeight));
            auto c = std::make_unique<CLumoraComponent>(tagRECT{x, y, x + 2 * kPictureWidth, y + 2 * kPictureHeight});
            c->m_nKind = 4;
            c->m_bObjectPicture = 1;
            c->SetOutlined(false);
            c->m_objectData.CommonName = "Boxwood";
            std::unique_ptr<PfBitmap> plant = MakePlant(i % 16);
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPictureWidth, kPictureHeight);
            auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
            const int stride = cairo_image_surface_get_stride(s) / 4;
            for (int py = 0; py < kPictureHeight; ++py)
                for (int px = 0; px < kPictureWidth; ++px) {
                    const uint32_t w = plant->Row(py)[px];
                    data[py * stride + px] = (w & 0xFFFFFFu) == 0xFFFFFFu ? 0u : w;
                }
            cairo_surface_mark_dirty(s);
            keyed.push_back(s);
            c->SetPicture(std::move(plant));
            components.push_back(std::move(c));
        }
    }
    ~Scene()
    {
        for (cairo_surface_t* s : keyed)
            cairo_surface_destroy(s);
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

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
    const Scene& scene = TheScene();
    for (std::size_t i = 0; i < scene.components.size(); ++i) {
        const tagRECT& r = scene.components[i]->m_rect;
        cairo_save(cr);
        cairo_translate(cr, r.left, r.top);
        cairo_scale(cr, 2, 2);
        cairo_set_source_surface(cr, scene.keyed[i], 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, kPictureWidth, kPictureHeight);
        cairo_fill(cr);
        cairo_restore(cr);
    }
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
