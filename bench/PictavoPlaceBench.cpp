// Placing catalogue pictures on the photograph: 200 pictures of 800 x 800
// (a plant on white) placed through the editing view's insert operation on a
// 4000 x 3000 page, against what that cannot do without: decoding the files
// with libpng, a plain crop-to-content loop and a pixman region of the
// picture's non-white runs. First the placed bounds and outline regions must
// equal the peer's; placing may take twice its peer. Then the view's part of
// the project file with the 4000 x 3000 photo and the 200 pictures in its
// cache, saved and opened, against PNG-encoding and decoding them alone:
// at most 1.2 times (PictavoPlaceBodyBench.h).
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/PictavoPlaceBodyBench.h"
#include "photo/commands/InsertObjects.h"
#include "photo/view/CDocView.h"
#include "platform/PfBitmap.h"
#include "platform/PfImageEncoder.h"
#include "platform/PfRegion.h"

namespace place {

constexpr int kPageWidth = 4000, kPageHeight = 3000;
constexpr int kPictures = 200;
constexpr int kEdge = 800;
constexpr double kTarget = 2.0;

// A plant on white: an ellipse of the seed's size with a stem below it.
std::unique_ptr<PfBitmap> Plant(int seed)
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(kEdge, kEdge, PfPixelFormat::Rgb24);
    const int cx = kEdge / 2, cy = kEdge * 2 / 5;
    const int rx = 150 + seed % 200, ry = 120 + (seed * 7) % 180;
    for (int y = 0; y < kEdge; ++y) {
        std::uint32_t* row = b->Row(y);
        for (int x = 0; x < kEdge; ++x) {
            const std::int64_t dx = x - cx, dy = y - cy;
            const bool leaf = dx * dx * ry * ry + dy * dy * rx * rx < std::int64_t{rx} * rx * ry * ry;
            const bool stem = y > cy && y < cy + ry + 120 && std::abs(x - cx) < 6;
            if (!leaf && !stem) {
                row[x] = 0xFFFFFFFFu;
                continue;
            }
            const std::uint32_t g = std::uint32_t(90 + (x * 3 + y * 5 + seed) % 120);
            row[x] = 0xFF000000u | (std::uint32_t(30 + seed % 40) << 16) | (g << 8) | std::uint32_t(20 + (x ^ y) % 40);
        }
    }
    b->MarkDirty();
    return b;
}

struct Files {
    Files()
    {
        folder = std::filesystem::temp_directory_path() / ("pictavo-place-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kPictures; ++i) {
            std::vector<std::uint8_t> png;
            if (!PfEncodeBitmap(*Plant(i), PfImageFormat::Png, png))
                std::abort();
            paths.push_back((folder / ("plant" + std::to_string(i) + ".png")).string());
            std::ofstream(paths.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        page = PfBitmap::Create(kPageWidth, kPageHeight, PfPixelFormat::Rgb24);
    }
    ~Files()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::vector<std::string> paths;
    std::unique_ptr<PfBitmap> page;
};

Files& TheFiles()
{
    static Files files;
    return files;
}

// The page with its placed pictures.
struct Placed {
    Placed() { view.SetBackgroundPicture(TheFiles().page.get()); view.m_autoScale = 0; }
    CLumoraEngineDoc doc;
    CDocView view{&doc};
    std::vector<CLumoraImage*> images;
};

void PlaceAll(Placed& p)
{
    const Files& f = TheFiles();
    for (int i = 0; i < kPictures; ++i) {
        const tagPOINT at{(i % 20) * 190, (i / 20) * 280};
        p.images.push_back(
            p.view.AddImageObject(f.paths[static_cast<size_t>(i)], &at, kInsertAssemblyMember, "", 0, "", 1,
                                  tagRECT{0, 0, 0, 0}, 1));
    }
}

// The peer: a file decoded by libpng, cropped to its non-white pixels and
// its region of non-white runs of two pixels or more.
struct Peer {
    int width = 0, height = 0; // the crop
    pixman_region32_t region;
    Peer() { pixman_region32_init(&region); }
    ~Peer() { pixman_region32_fini(&region); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
};

void PeerPlace(const std::string& path, Peer& out)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        std::abort();
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        std::abort();
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    const auto white = [&](int x, int y) {
        const std::uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    };
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!white(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    out.width = right - left + 1;
    out.height = bottom - top + 1;
    std::vector<pixman_box32_t> boxes;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (white(x, y))
                continue;
            const int x0 = x;
            while (x <= right && !white(x, y))
                ++x;
            if (x - x0 > 1)
                boxes.push_back(pixman_box32_t{x0 - left, y - top, x - left, y - top + 1});
        }
    pixman_region32_fini(&out.region);
    pixman_region32_init_rects(&out.region, boxes.data(), static_cast<int>(boxes.size()));
}

bool Agree()
{
    Placed p;
    PlaceAll(p);
    for (int i = 0; i < kPictures; ++i) {
        const CLumoraImage* image = p.images[static_cast<size_t>(i)];
        Peer peer;
        PeerPlace(TheFiles().paths[static_cast<size_t>(i)], peer);
        if (!image || image->m_rect.right - image->m_rect.left != peer.width ||
            image->m_rect.bottom - image->m_rect.top != peer.height) {
            std::fprintf(stderr, "picture %d: the bounds differ from the crop %d x %d\n", i, peer.width, peer.height);
            return false;
        }
        const tagPOINT at{(i % 20) * 190, (i / 20) * 280};
        // Members of an assembly keep their place: the point is the top-left corner.
        if (image->m_rect.left != at.x || image->m_rect.top != at.y) {
            std::fprintf(stderr, "picture %d: not at its drop point\n", i);
            return false;
        }
        const pixman_box32_t* e = pixman_region32_extents(&peer.region);
        const PfRect b = image->GetRegion().Bounds();
        if (b.x != e->x1 || b.y != e->y1 || b.x + b.width != e->x2 || b.y + b.height != e->y2) {
            std::fprintf(stderr, "picture %d: the region's extents differ\n", i);
            return false;
        }
        // Every pixel of a few pictures.
        if (i % 50 == 0)
            for (int y = 0; y < peer.height; ++y)
                for (int x = 0; x < peer.width; ++x)
                    if (image->GetRegion().Contains(x, y) != (pixman_region32_contains_point(&peer.region, x, y, nullptr) != 0)) {
                        std::fprintf(stderr, "picture %d: the regions differ at (%d, %d)\n", i, x, y);
                        return false;
                    }
    }
    return true;
}

void BM_PlaceCataloguePictures(benchmark::State& state)
{
    for (auto _ : state) {
        Placed p;
        PlaceAll(p);
        benchmark::DoNotOptimize(p.images.data());
    }
}
BENCHMARK(BM_PlaceCataloguePictures)->Unit(benchmark::kMillisecond);

void BM_PeerDecodeCropRegion(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& path : TheFiles().paths) {
            Peer peer;
            PeerPlace(path, peer);
            benchmark::DoNotOptimize(peer.width);
        }
}
BENCHMARK(BM_PeerDecodeCropRegion)->Unit(benchmark::kMillisecond);

// Ours against the peer; false when the target is missed.
bool Ratio()
{
    std::unique_ptr<Placed> p;
    const double ours = bench::medianMs([&] { p = std::make_unique<Placed>(); }, [&] { PlaceAll(*p); }, 3);
    p.reset();
    const double peer = bench::medianMs(
        [&] {
            for (const std::string& path : TheFiles().paths) {
                Peer one;
                PeerPlace(path, one);
                benchmark::DoNotOptimize(one.width);
            }
        },
        3);
    return bench::reportRatio("placing 200 catalogue pictures", ours, "libpng + crop loop + pixman", peer, kTarget);
}

} // namespace place

BENCHMARK(placebody::BM_SaveAndOpenViewBody)->Unit(benchmark::kMillisecond);
BENCHMARK(placebody::BM_EncodeAndDecodeBodyPictures)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!place::Agree()) {
        std::fprintf(stderr, "the placed pictures disagree with the peer: nothing timed\n");
        return 1;
    }
    if (!placebody::Agree()) {
        std::fprintf(stderr, "the view body read back disagrees with the pictures saved: nothing timed\n");
        return 1;
    }
    const bool placed = place::Ratio();
    const bool ok = placebody::Ratio() && placed;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
