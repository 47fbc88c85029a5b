#pragma once
// The image editor's benchmark page: 200 catalogue plants (a textured crown
// on white, 150 x 200, stretched to twice their size) at fixed places on a
// 4000 x 3000 page, as picture components and as the same pictures with
// their white made transparent once, for the plain drawing-library peers.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "photo/document/CLumoraComponent.h"
#include "platform/PfBitmap.h"

namespace bench {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kPictures = 200;
constexpr int kPictureWidth = 150, kPictureHeight = 200;

// A plant: a textured crown on white.
inline std::unique_ptr<PfBitmap> MakePlant(int seed)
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

inline Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// The scene's keyed pictures drawn by the drawing library alone, in page
// units of cr, each stretched to twice its size: the plain peers' drawing.
inline void PaintKeyedPictures(cairo_t* cr)
{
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
}

} // namespace bench
