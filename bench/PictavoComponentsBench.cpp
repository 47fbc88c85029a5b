// The image editor's components on a 4000 × 3000 page: 2,000 solid polygons
// of 40 points, 500 texts and 200 lights, each light showing its lamp
// picture with the white keyed out, as lights draw until the lighting pass
// draws their pools. The view's rendering of the page into a picture is set
// against Cairo filling the same polygons, painting the same lamp pictures
// and Pango drawing the same texts (black ones, and white ones over their
// shadows): first the pages must agree (at least 99 % of pixels within 8
// levels, on the whole page, within the texts' boxes alone and within the
// lamps' heads alone), then both are timed; the rendering may take 1.5
// times as long. Then 10,000 rectangle tests through the
// polygons' shape test, each against a polygon near its rectangle, are set
// against a plain even-odd loop over the same points: first every answer
// must be the same (and both answers must occur), then both are timed; the
// shape test may take 3 times as long.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "photo/document/CLumoraPoly.h"
#include "photo/view/CDocView.h"
#include "photo/view/CLumoraViewApp.h"
#include "platform/PfBitmap.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kPolygons = 2000, kPolygonPoints = 40, kTexts = 500, kLights = 200;
constexpr int kHitTests = 10000;
constexpr int kTextWidth = 180, kTextHeight = 32;
constexpr int kTextPoints = 12;
constexpr int kLampWidth = 100, kLampHeight = 200;
const char* const kFace = "Liberation Sans";

struct Lcg {
    std::uint32_t state;
    int Next(int below)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
    }
};

// A catalogue lamp picture on white: a dark post under a yellow head as
// wide as the picture, so that placing it crops nothing away.
std::unique_ptr<PfBitmap> LampPicture()
{
    std::unique_ptr<PfBitmap> lamp = PfBitmap::Create(kLampWidth, kLampHeight, PfPixelFormat::Rgb24);
    for (int y = 0; y < kLampHeight; ++y)
        for (int x = 0; x < kLampWidth; ++x) {
            PfColor c = PfColor::Rgb(255, 255, 255);
            if (y < 40)
                c = PfColor::Rgb(240, 200, 40);
            else if (x >= 44 && x < 56)
                c = PfColor::Rgb(50, 55, 60);
            lamp->SetPixel(x, y, c);
        }
    return lamp;
}

struct Page {
    CLumoraViewApp app;
    CLumoraEngineDoc doc;
    CDocView view{&doc};
    std::vector<CLumoraPoly*> polygons; // the document owns them
    std::vector<CLumoraText*> texts;
    std::vector<CLumoraLight*> lights;
    std::vector<tagRECT> tests;          // rectangle i is tested against polygon i % kPolygons

    Page()
    {
        app.m_options.render.draftMode = 0;
        doc.m_sizePage = tagSIZE{kWidth, kHeight};
        Lcg rng{2026};
        for (int i = 0; i < kPolygons; ++i) {
            const int cx = 80 + rng.Next(kWidth - 160), cy = 80 + rng.Next(kHeight - 160);
            const int radius = 20 + rng.Next(40);
            auto* poly = new CLumoraPoly(tagRECT{cx, cy, cx, cy});
            poly->m_nStyle = CLumoraPoly::kStylePolygon;
            poly->m_nKind = 0;
            poly->m_nStartArrow = poly->m_nEndArrow = static_cast<std::uint8_t>(CLumoraComponent::kNoArrow);
            poly->SetOutlined(false);
            poly->SetPenWidth(1);
            if (CLumoraBrushProperty* brush = poly->GetBrushProperty())
                brush->SetBrushType(CLumoraBrushProperty::kSolid);
            poly->SetBrushColor(PfColor::Rgb(static_cast<std::uint8_t>(40 + (i * 37) % 180),
                                             static_cast<std::uint8_t>(60 + (i * 53) % 160),
                                             static_cast<std::uint8_t>(30 + (i * 71) % 200)));
            poly->SetAlpha(255);
            poly->m_nOpacity = 100;
            // A star about the centre: a simple outline, so that the fill
            // rules of both sides agree.
            for (int k = 0; k < kPolygonPoints; ++k) {
                const double angle = 2 * M_PI * k / kPolygonPoints;
                const double r = radius * (0.55 + 0.45 * ((k * 7 + i) % 5) / 4.0);
                poly->AddPoint(tagPOINT{cx + static_cast<int>(std::lround(r * std::cos(angle))),
                                        cy + static_cast<int>(std::lround(r * std::sin(angle)))},
                               nullptr);
            }
            poly->RecalcBounds(nullptr);
            doc.AddComponent(poly);
            polygons.push_back(poly);
        }
        for (int i = 0; i < kLights; ++i) {
            const int x = rng.Next(kWidth - kLampWidth), y = rng.Next(kHeight - kLampHeight);
            // Set up as the insert command sets up a catalogue light.
            auto* light = new CLumoraLight(tagRECT{x, y, x + kLampWidth, y + kLampHeight});
            if (CLumoraBrushProperty* brush = light->GetBrushProperty()) {
                brush->SetBrushType(CLumoraBrushProperty::kPattern);
                brush->SetPatternMode(CLumoraBrushProperty::kPatternMask);
            }
            light->SetOutlined(false);
            light->SetPenWidth(kLumoraUnset);
            light->m_bObjectPicture = 1;
            light->m_nKind = 4;
            light->m_bShadow = 0;
            light->m_points.assign(CLumoraLight::kPoolCorners, tagPOINT{0, 0});
            light->m_nCapacity = CLumoraLight::kPoolCorners;
            doc.AddComponent(light);
            light->PlacePicture(LampPicture(), nullptr, nullptr, true);
            lights.push_back(light);
        }
        for (int i = 0; i < kTexts; ++i) {
            const int x = rng.Next(kWidth - kTextWidth), y = rng.Next(kHeight - kTextHeight);
            auto* text = new CLumoraText(tagRECT{x, y, x + kTextWidth, y + kTextHeight});
            text->m_strText = "Rose bed " + std::to_string(i);
            text->m_strFace = kFace;
            text->m_nPointSize = kTextPoints;
            // Black texts, and every other one white over its black shadow.
            text->m_crText = i % 2 ? PfColor(255, 255, 255, 255) : PfColor(255, 0, 0, 0);
            text->m_nFrameMode = 3;                 // no rectangle under it
            text->m_nAlignment = 1;
            doc.AddComponent(text);
            texts.push_back(text);
        }
        for (int i = 0; i < kHitTests; ++i) {
            const tagRECT b = polygons[std::size_t(i % kPolygons)]->m_rect;
            const int x = b.left - 8 + rng.Next(b.right - b.left + 16);
            const int y = b.top - 8 + rng.Next(b.bottom - b.top + 16);
            tests.push_back(tagRECT{x, y, x + 5, y + 5});
        }
    }
};

Page& ThePage()
{
    static Page page;
    return page;
}

std::unique_ptr<PfBitmap> RenderOurs()
{
    return ThePage().view.RenderPage(0, tagPOINT{kLumoraUnset, kLumoraUnset}, tagPOINT{kLumoraUnset, kLumoraUnset},
                                     false, false);
}

// The lamp picture with its white transparent, as Cairo paints it.
const PfBitmap& KeyedLamp()
{
    static const std::unique_ptr<PfBitmap> keyed = [] {
        std::unique_ptr<PfBitmap> lamp = LampPicture();
        std::unique_ptr<PfBitmap> out = PfBitmap::Create(kLampWidth, kLampHeight, PfPixelFormat::Argb32);
        lamp->Flush();
        for (int y = 0; y < kLampHeight; ++y)
            for (int x = 0; x < kLampWidth; ++x) {
                const std::uint32_t v = lamp->Row(y)[x] & 0xFFFFFFu;
                out->Row(y)[x] = v == 0xFFFFFFu ? 0u : 0xFF000000u | v;
            }
        out->MarkDirty();
        return out;
    }();
    return *keyed;
}

// The same page through Cairo and Pango alone, into a new picture as the
// rendering makes one: white, the polygons filled even-odd in their colours
// without smoothing, the lamp pictures over them, the texts centred both
// ways in their boxes.
std::unique_ptr<PfBitmap> RenderPlain()
{
    std::unique_ptr<PfBitmap> page = PfBitmap::Create(kWidth, kHeight, PfPixelFormat::Argb32);
    if (!page)
        return nullptr;
    cairo_t* cr = cairo_create(page->Surface());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Solid fills are drawn without smoothing; texts are smoothed.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const CLumoraPoly* poly : ThePage().polygons) {
        const PfColor c = poly->GetBrushProperty()->GetColor();
        cairo_set_source_rgb(cr, c.R() / 255.0, c.G() / 255.0, c.B() / 255.0);
        cairo_move_to(cr, poly->m_points[0].x, poly->m_points[0].y);
        for (std::size_t k = 1; k < poly->m_points.size(); ++k)
            cairo_line_to(cr, poly->m_points[k].x, poly->m_points[k].y);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    for (const CLumoraLight* light : ThePage().lights) {
        cairo_set_source_surface(cr, KeyedLamp().Surface(), light->m_rect.left, light->m_rect.top);
        cairo_paint(cr);
    }
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFace);
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(font, kTextPoints * 96.0 / 72.0 * PANGO_SCALE);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // Texts are laid out as the editor lays them out, with unhinted metrics
    // and glyphs at their exact places, so that a text measures the same
    // wherever it stands.
    PangoContext* context = pango_cairo_create_context(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    for (const CLumoraText* text : ThePage().texts) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, kTextWidth * PANGO_SCALE);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_text(layout, text->m_strText.c_str(), -1);
        int w = 0, h = 0;
        pango_layout_get_size(layout, &w, &h);
        const double y = text->m_rect.top + (kTextHeight - double(h) / PANGO_SCALE) / 2.0;
        // A light text's shadow lies one pixel up and left (12 points);
        // each is held to its own box.
        const bool white = text->m_crText.R() != 0;
        const auto show = [&](int shift, double level) {
            cairo_save(cr);
            cairo_rectangle(cr, text->m_rect.left + shift, text->m_rect.top + shift, kTextWidth, kTextHeight);
            cairo_clip(cr);
            cairo_set_source_rgb(cr, level, level, level);
            cairo_move_to(cr, text->m_rect.left + shift, y + shift);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
        };
        if (white)
            show(-1, 0.0);
        show(0, white ? 1.0 : 0.0);
        g_object_unref(layout);
    }
    g_object_unref(context);
    pango_font_description_free(font);
    cairo_destroy(cr);
    cairo_surface_flush(page->Surface());
    return page;
}

bool PagesAgree()
{
    std::unique_ptr<PfBitmap> ours = RenderOurs();
    std::unique_ptr<PfBitmap> plain = RenderPlain();
    if (!ours || !plain || ours->Width() != kWidth || ours->Height() != kHeight)
        return false;
    ours->Flush();
    long within = 0, painted = 0, inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t a = ours->Row(y)[x], b = plain->Row(y)[x];
            painted += (a & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
            inked += (a & 0xFFFFFFu) == 0 ? 1 : 0;
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 8;
            within += near ? 1 : 0;
        }
    // The texts cover little of the page: their boxes are held to the same
    // share on their own, so that texts drawn wrongly cannot hide among the
    // polygons.
    long boxWithin = 0, boxAll = 0, litHeads = 0;
    for (const CLumoraText* text : ThePage().texts)
        for (int y = text->m_rect.top; y < text->m_rect.bottom; ++y)
            for (int x = text->m_rect.left; x < text->m_rect.right; ++x) {
                const std::uint32_t a = ours->Row(y)[x], b = plain->Row(y)[x];
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near && std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 8;
                boxWithin += near ? 1 : 0;
                ++boxAll;
            }
    std::printf("text boxes agree on %.3f %% of their pixels (at least 99 %% needed)\n", boxWithin * 100.0 / boxAll);
    const double all = double(kWidth) * kHeight;
    std::printf("pages agree on %.3f %% of pixels (at least 99 %% needed); components cover %.1f %%, text ink %ld "
                "pixels\n",
                within * 100 / all, painted * 100 / all, inked);
    // The lamps' heads are held to the same share on their own, so that
    // lamps drawn wrongly or not at all cannot hide among the polygons.
    long headWithin = 0, headAll = 0;
    const std::uint32_t head = 0xF0C828u;
    for (const CLumoraLight* light : ThePage().lights)
        for (int y = light->m_rect.top; y < light->m_rect.top + 40; ++y)
            for (int x = light->m_rect.left; x < light->m_rect.right; ++x) {
                const std::uint32_t a = ours->Row(y)[x], b = plain->Row(y)[x];
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near && std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 8;
                headWithin += near ? 1 : 0;
                ++headAll;
                litHeads += (a & 0xFFFFFFu) == head ? 1 : 0;
            }
    std::printf("lamp heads agree on %.3f %% of their pixels (at least 99 %% needed), %ld pixels of their yellow\n",
                headWithin * 100.0 / headAll, litHeads);
    // A page without polygons, texts or lamps would agree on too little.
    return within / all >= 0.99 && boxWithin >= boxAll * 0.99 && headWithin >= headAll * 0.99
           && painted / all > 0.1 && inked > kTexts * 40 && litHeads > headAll / 4;
}

// The plain test: a vertex inside the rectangle, the rectangle's centre
// inside the polygon by even-odd crossings, or an edge meeting the
// rectangle (its box overlaps and the rectangle's corners are not all on
// one side of it).
bool PlainMeets(const std::vector<tagPOINT>& pts, const tagRECT& r)
{
    const double l = r.left, t = r.top, rr = r.right, b = r.bottom;
    for (const tagPOINT& p : pts)
        if (p.x >= l && p.x <= rr && p.y >= t && p.y <= b)
            return true;
    const double cx = (l + rr) / 2, cy = (t + b) / 2;
    bool inside = false;
    const std::size_t n = pts.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = pts[i].x, yi = pts[i].y, xj = pts[j].x, yj = pts[j].y;
        if ((yi > cy) != (yj > cy) && cx < (xj - xi) * (cy - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    if (inside)
        return true;
    for (std::size_t i = 0; i < n; ++i) {
        const tagPOINT a = pts[i], c = pts[(i + 1) % n];
        if (std::max(a.x, c.x) < l || std::min(a.x, c.x) > rr || std::max(a.y, c.y) < t || std::min(a.y, c.y) > b)
            continue;
        int sides = 0;
        const double dx = c.x - a.x, dy = c.y - a.y;
        for (const auto& [qx, qy] : {std::pair{l, t}, std::pair{rr, t}, std::pair{rr, b}, std::pair{l, b}}) {
            const double cross = dx * (qy - a.y) - dy * (qx - a.x);
            sides |= cross > 0 ? 1 : cross < 0 ? 2 : 3;
        }
        if (sides == 3)
            return true;
    }
    return false;
}

int HitsOurs(std::vector<char>* answers)
{
    const Page& page = ThePage();
    int hits = 0;
    for (int i = 0; i < kHitTests; ++i) {
        const bool hit = page.polygons[std::size_t(i % kPolygons)]->IntersectsShape(page.tests[std::size_t(i)], nullptr);
        hits += hit ? 1 : 0;
        if (answers)
            answers->push_back(hit);
    }
    return hits;
}

int HitsPlain(std::vector<char>* answers)
{
    const Page& page = ThePage();
    int hits = 0;
    for (int i = 0; i < kHitTests; ++i) {
        const bool hit = PlainMeets(page.polygons[std::size_t(i % kPolygons)]->m_points, page.tests[std::size_t(i)]);
        hits += hit ? 1 : 0;
        if (answers)
            answers->push_back(hit);
    }
    return hits;
}

bool HitsAgree()
{
    std::vector<char> ours, plain;
    const int hits = HitsOurs(&ours);
    HitsPlain(&plain);
    int differ = 0;
    for (std::size_t i = 0; i < ours.size(); ++i)
        differ += ours[i] != plain[i] ? 1 : 0;
    std::printf("rectangle tests: %d of %d meet their polygon, %d answers differ\n", hits, kHitTests, differ);
    // Both answers must occur, or a test that always says one thing passes.
    return differ == 0 && hits > kHitTests / 10 && hits < kHitTests * 9 / 10;
}

void BM_RenderPage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderOurs());
}
BENCHMARK(BM_RenderPage)->Unit(benchmark::kMillisecond);

void BM_PlainCairoPango(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderPlain());
}
BENCHMARK(BM_PlainCairoPango)->Unit(benchmark::kMillisecond);

void BM_IntersectsShape(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(HitsOurs(nullptr));
}
BENCHMARK(BM_IntersectsShape)->Unit(benchmark::kMillisecond);

void BM_PlainEvenOdd(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(HitsPlain(nullptr));
}
BENCHMARK(BM_PlainEvenOdd)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ThePage();
    bool ok = true;
    const int rc = bench::checkedRun(
        argc, argv,
        {{PagesAgree, "the rendered page and the Cairo and Pango page disagree"},
         {HitsAgree, "the shape test and the even-odd loop disagree"}},
        [&] {
            const double ours = bench::medianMs([] { benchmark::DoNotOptimize(RenderOurs()); });
            const double plain = bench::medianMs([] { benchmark::DoNotOptimize(RenderPlain()); });
            ok = bench::reportRatio("page of 2,000 polygons, 500 texts, 200 lights", ours,
                                    "Cairo fills and lamps, Pango texts", plain, 1.5) &&
                 ok;
            const double oursHits = bench::medianMs([] { benchmark::DoNotOptimize(HitsOurs(nullptr)); });
            const double plainHits = bench::medianMs([] { benchmark::DoNotOptimize(HitsPlain(nullptr)); });
            ok = bench::reportRatio("10,000 rectangle tests (IntersectsShape)", oursHits, "plain even-odd loop",
                                    plainHits, 3.0) &&
                 ok;
        });
    return rc != 0 ? rc : ok ? 0 : 1;
}
