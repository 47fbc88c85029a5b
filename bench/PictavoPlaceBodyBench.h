#pragma once
// The view's part of the project file with a 4000 x 3000 photo and 200
// cached catalogue pictures of 800 x 800, saved and opened, against its
// lower bound: PNG-encoding and decoding the same 201 pictures alone.
// Before timing, the body read back must hold the photo and every cached
// picture as the codec alone gives them back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/PictavoPngPeer.h"
#include "photo/view/CDocView.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace placebody {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kCached = 200;
constexpr int kPictureEdge = 800;
constexpr double kTarget = 1.2;

// A photo-like page: gradients with a few hard edges.
inline std::unique_ptr<PfBitmap> Photo()
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(kPhotoWidth, kPhotoHeight, PfPixelFormat::Rgb24);
    for (int y = 0; y < kPhotoHeight; ++y) {
        std::uint32_t* row = b->Row(y);
        for (int x = 0; x < kPhotoWidth; ++x) {
            const int band = ((x / 160) + (y / 120)) % 2 ? 25 : 0;
            const std::uint32_t r = std::uint32_t(60 + x * 150 / kPhotoWidth);
            const std::uint32_t g = std::uint32_t(100 + band + (x ^ y) % 7);
            const std::uint32_t bl = std::uint32_t(200 - y * 150 / kPhotoHeight);
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | bl;
        }
    }
    b->MarkDirty();
    return b;
}

// A catalogue-like plant: a disc of varying green on white.
inline std::unique_ptr<PfBitmap> Plant(int seed)
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(kPictureEdge, kPictureEdge, PfPixelFormat::Rgb24);
    const int c = kPictureEdge / 2, radius = kPictureEdge * 2 / 5;
    for (int y = 0; y < kPictureEdge; ++y) {
        std::uint32_t* row = b->Row(y);
        for (int x = 0; x < kPictureEdge; ++x) {
            const int dx = x - c, dy = y - c;
            if (dx * dx + dy * dy >= radius * radius) {
                row[x] = 0xFFFFFFFFu;
                continue;
            }
            const std::uint32_t r = std::uint32_t(30 + (x * 3 + seed) % 60);
            const std::uint32_t g = std::uint32_t(100 + (y * 5 + seed * 7) % 110);
            const std::uint32_t bl = std::uint32_t(20 + (x * y + seed) % 50);
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | bl;
        }
    }
    b->MarkDirty();
    return b;
}

struct Body {
    CLumoraEngineDoc doc;
    CDocView view{&doc};
};

struct Fixture {
    Fixture()
    {
        photo = Photo();
        images.push_back(photo->ToImage());
        source.view.SetBackgroundPicture(photo.get());
        for (int i = 0; i < kCached; ++i) {
            std::unique_ptr<PfBitmap> plant = Plant(i);
            images.push_back(plant->ToImage());
            if (source.view.m_imageCache.AddImage(1000 + i, plant.get(), 1 + i % 6) != 0)
                std::abort();
        }
    }
    std::unique_ptr<PfBitmap> photo;
    std::vector<PfImage> images; // the photo, then the cached pictures in cache order
    Body source;
};

inline Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

inline std::vector<std::uint8_t> Save(const Fixture& f)
{
    CLumoraArchiveWriter ar;
    f.source.view.Serialize(ar);
    return ar.TakeBuffer();
}

inline void Open(const std::vector<std::uint8_t>& bytes, Body& into)
{
    CLumoraArchiveReader ar(bytes, kLumoraVersionCurrent, &into.doc, &into.view);
    into.view.Serialize(ar);
}

inline bool SamePixels(const PfBitmap& got, const PfImage& want)
{
    if (got.Width() != want.Width() || got.Height() != want.Height())
        return false;
    for (int y = 0; y < want.Height(); y += 37)
        for (int x = 0; x < want.Width(); x += 29) {
            const PfRgba p = want.Pixel(x, y);
            if (got.GetPixel(x, y) != PfColor(255, p.r, p.g, p.b))
                return false;
        }
    return true;
}

// The variants agree: the body read back holds the photo and every cached
// picture under its key as the codec gives them back.
inline bool Agree()
{
    Fixture& f = TheFixture();
    Body back;
    Open(Save(f), back);
    const PfBitmap* photo = back.view.GetBackground();
    if (!photo || back.view.m_imageCache.GetSize() != kCached || back.view.m_singleImage != 1)
        return false;
    std::vector<PfImage> decoded;
    for (const PfImage& image : f.images) {
        PfImage d;
        if (bench::PngRoundTrip(image, d) == 0)
            return false;
        decoded.push_back(std::move(d));
    }
    if (!SamePixels(*photo, decoded[0]))
        return false;
    for (int i = 0; i < kCached; ++i) {
        const PfBitmap* got = back.view.m_imageCache.FindImage(1000 + i, 1 + i % 6);
        if (!got || !SamePixels(*got, decoded[static_cast<std::size_t>(i) + 1]))
            return false;
    }
    return true;
}

inline void BM_SaveAndOpenViewBody(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        Body back;
        Open(Save(f), back);
        benchmark::DoNotOptimize(back.view.m_imageCache.GetSize());
    }
}

inline void BM_EncodeAndDecodeBodyPictures(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::PngEncodeAndDecode(f.images));
}

// Ours against the codec alone; false when the target is missed.
inline bool Ratio()
{
    Fixture& f = TheFixture();
    const double ours = bench::medianMs(
        [&] {
            Body back;
            Open(Save(f), back);
            benchmark::DoNotOptimize(back.view.m_imageCache.GetSize());
        },
        3);
    const double peer = bench::medianMs([&] { benchmark::DoNotOptimize(bench::PngEncodeAndDecode(f.images)); }, 3);
    return bench::reportRatio("view body: photo + 200 cached, save and open", ours, "PNG encode + decode alone", peer,
                              kTarget);
}

} // namespace placebody
