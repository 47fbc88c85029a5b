// The image editor's resize and rotation against the imaging libraries they
// stand beside, on one generated 4000 × 3000 photo: first the variants must
// agree (resize: mean difference at most 3 levels and at most 1 % of pixels
// off by more than 16; rotation: at least 99 % of pixels equal), then each
// is timed. Both outside libraries run on one thread, as ours does.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <vips/vips.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "photo/effects/BitmapFitting.h"
#include "platform/PfBitmap.h"

namespace {

// A fixed-seed photo is built once and shared by the checks and the timings, as 32-bit words for
// our code and pixman and as packed RGB bytes for libvips. Each outside library sits behind a
// function that returns plain pixels, so a check and its timing run the same code. TurnOf supplies
// the geometry that PixmanRotate draws with and RotateAgrees expects. main starts libvips first,
// then runs the checks, and reaches the timings only if both pass.
constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kResizedWidth = 2000, kResizedHeight = 1500;
constexpr float kAngle = 30;

// A photo-like picture: smooth light, a sky, stripes of planting and fine
// noise, with a few pure white pixels for the colour key.
std::unique_ptr<PfBitmap> MakePhoto()
{
    auto photo = PfBitmap::Create(kWidth, kHeight);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        uint32_t* row = photo->Row(y);
        for (int x = 0; x < kWidth; ++x) {
            // The multiplication wraps modulo 2^32, and the fixed start value gives the same
            // picture on every run. The noise is taken from the top four bits, because the low
            // bits of such a generator repeat after short periods; it ranges from -8 to 7.
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28) - 8;
            const double light = 0.5 + 0.5 * std::sin(x * 0.004) * std::cos(y * 0.003);
            int r, g, b;
            if (y < kHeight / 3) {
                r = 90 + int(60 * light), g = 140 + int(50 * light), b = 200 + int(40 * light);
            } else {
                const double stripe = 0.5 + 0.5 * std::sin(x * 0.05 + y * 0.01);
                r = 40 + int(70 * stripe * light), g = 80 + int(120 * light), b = 30 + int(50 * stripe);
            }
            // The cap is 254 rather than 255, so noise can never produce pure white by accident:
            // only the test below writes 0xFFFFFFFF, for example at (0, 0).
            auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 254 ? 254 : v); };
            row[x] = 0xFF000000u | (clamp(r + noise) << 16) | (clamp(g + noise) << 8) | clamp(b + noise);
            if ((x * 7 + y * 13) % 9973 == 0)
                row[x] = 0xFFFFFFFFu;
        }
    }
    photo->MarkDirty();
    return photo;
}

const PfBitmap& Photo()
{
    // Built on the first call and kept until the program ends, so the references and row pointers
    // handed out stay valid for every caller.
    static const std::unique_ptr<PfBitmap> photo = MakePhoto();
    return *photo;
}

// The photo as interleaved RGB bytes for libvips.
const std::vector<uint8_t>& PhotoRgb()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> rgb(size_t{kWidth} * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t w = Photo().Row(y)[x];
                uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
                p[0] = uint8_t(w >> 16), p[1] = uint8_t(w >> 8), p[2] = uint8_t(w);
            }
        return rgb;
    }();
    return bytes;
}

// Returns the resized picture as packed RGB, or an empty vector when any libvips step fails;
// ResizeAgrees notices that by the size.
std::vector<uint8_t> VipsResize()
{
    const std::vector<uint8_t>& rgb = PhotoRgb();
    // libvips does not copy this memory, so the bytes must outlive the image; the static vector in
    // PhotoRgb guarantees that.
    VipsImage* in = vips_image_new_from_memory(rgb.data(), rgb.size(), kWidth, kHeight, 3, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    std::vector<uint8_t> result;
    // One scale, 2000 / 4000 = 0.5, serves both axes and gives 1500 rows from 3000. The call
    // mostly sets up a pipeline; the pixels are computed when the image is written to memory
    // below, so that write has to stay inside the timed work.
    if (in && vips_resize(in, &out, double(kResizedWidth) / kWidth, "kernel", VIPS_KERNEL_LINEAR, nullptr) == 0) {
        size_t size = 0;
        void* bytes = vips_image_write_to_memory(out, &size);
        if (bytes)
            result.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
        // The buffer belongs to the caller once written, and g_free accepts null, so the failed
        // case needs no branch.
        g_free(bytes);
    }
    if (out)
        g_object_unref(out);
    if (in)
        g_object_unref(in);
    return result;
}

// The three corner points RotateImage uses for an angle in [0, 90°).
struct Turn {
    int width, height;
    // Where the source's top-left, top-right and bottom-left corners land in the turned picture,
    // in that order, as x and y.
    double points[3][2];
};

Turn TurnOf(float degrees)
{
    const double theta = degrees * 3.141592654 / 180;
    const double c = std::fabs(std::cos(theta)), s = std::fabs(std::sin(theta));
    Turn t;
    // Sizes round up so that the whole turned picture fits, while the corner points below are cut
    // to whole pixels. For 30° this gives 4965 x 4599 with corners (1500, 0), (4965, 2000) and (0,
    // 2598).
    t.width = int(std::ceil(c * kWidth + s * kHeight));
    t.height = int(std::ceil(s * kWidth + c * kHeight));
    const double pts[3][2] = {{double(int(s * kHeight)), 0}, {double(t.width), double(int(s * kWidth))}, {0, double(int(c * kHeight))}};
    std::memcpy(t.points, pts, sizeof(pts));
    return t;
}

// The same turn with the pixel library: the destination to source transform,
// nearest sampling, onto white.
std::vector<uint32_t> PixmanRotate(const Turn& t)
{
    const PfBitmap& photo = Photo();
    std::vector<uint32_t> dst(static_cast<size_t>(t.width) * t.height, 0xFFFFFFFFu);
    // pixman works directly on the photo's and the vector's memory, so both must outlive the
    // images. It takes the stride in bytes, hence the factor 4. The const_cast only satisfies the
    // signature, since the source is just read.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
        const_cast<uint32_t*>(photo.Row(0)), photo.Stride() * 4);
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_x8r8g8b8, t.width, t.height, dst.data(), t.width * 4);
    // Source to destination: u along the top edge, v down the left edge.
    const double a = (t.points[1][0] - t.points[0][0]) / kWidth, b = (t.points[1][1] - t.points[0][1]) / kWidth;
    const double c = (t.points[2][0] - t.points[0][0]) / kHeight, d = (t.points[2][1] - t.points[0][1]) / kHeight;
    // The four steps form the source to destination matrix; pixman wants the reverse, so it is
    // inverted through the determinant. At 30° a = 0.86625, b = 0.5, c = -0.5 and d = 0.866, which
    // makes det about 1.0002: the rounded corners stretch the picture very slightly.
    const double det = a * d - b * c;
    pixman_f_transform ft;
    pixman_f_transform_init_identity(&ft);
    ft.m[0][0] = d / det, ft.m[0][1] = -c / det;
    ft.m[1][0] = -b / det, ft.m[1][1] = a / det;
    // The offset makes the top-left corner's destination point map back to source (0, 0). It uses
    // the inverted terms, so it must follow them.
    ft.m[0][2] = -(ft.m[0][0] * t.points[0][0] + ft.m[0][1] * t.points[0][1]);
    ft.m[1][2] = -(ft.m[1][0] * t.points[0][0] + ft.m[1][1] * t.points[0][1]);
    pixman_transform transform;
    // pixman samples with 16.16 fixed-point numbers, so the matrix is worked out in floating point
    // and converted once at the end.
    pixman_transform_from_pixman_f_transform(&transform, &ft);
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    // x8r8g8b8 reads opaque; outside the source it reads transparent, so
    // OVER leaves the white there.
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, out, 0, 0, 0, 0, 0, 0, t.width, t.height);
    pixman_image_unref(src);
    pixman_image_unref(out);
    return dst;
}

bool ResizeAgrees()
{
    auto ours = ResizeImage(&Photo(), kResizedWidth, kResizedHeight, false);
    const std::vector<uint8_t> theirs = VipsResize();
    // The size test also catches the empty vector of a failed libvips run, and must precede the
    // loop, which indexes theirs without further checks.
    if (!ours || theirs.size() != size_t{kResizedWidth} * kResizedHeight * 3) {
        std::fprintf(stderr, "resize: a variant produced no picture\n");
        return false;
    }
    double total = 0;
    int64_t far = 0;
    for (int y = 0; y < kResizedHeight; ++y)
        for (int x = 0; x < kResizedWidth; ++x) {
            const PfColor c = ours->GetPixel(x, y);
            const uint8_t* p = &theirs[(static_cast<size_t>(y) * kResizedWidth + x) * 3];
            const int d[3] = {std::abs(c.R() - p[0]), std::abs(c.G() - p[1]), std::abs(c.B() - p[2])};
            total += d[0] + d[1] + d[2];
            // A pixel counts once however many of its channels are off, whereas the mean is taken
            // over all three channels. With 3,000,000 pixels, the 1 % limit is 30,000.
            far += (d[0] > 16 || d[1] > 16 || d[2] > 16) ? 1 : 0;
        }
    const double pixels = double(kResizedWidth) * kResizedHeight;
    const double mean = total / (pixels * 3), farShare = far / pixels;
    std::printf("resize agreement: mean difference %.3f levels, %.4f %% of pixels off by more than 16\n", mean, 100 * farShare);
    return mean <= 3 && farShare <= 0.01;
}

bool RotateAgrees()
{
    const Turn t = TurnOf(kAngle);
    auto ours = RotateImage(&Photo(), kAngle, kWidth, kHeight);
    const std::vector<uint32_t> theirs = PixmanRotate(t);
    // The loop below walks both pictures with t's size, so ours must have exactly that size before
    // any row is read.
    if (!ours || ours->Width() != t.width || ours->Height() != t.height) {
        std::fprintf(stderr, "rotate: sizes differ\n");
        return false;
    }
    // The top byte is forced to 0xFF on both sides, so only colour is compared. The share covers
    // the whole turned picture, white corners included: about 22.8 million pixels at 30°.
    int64_t equal = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            equal += (ours->Row(y)[x] | 0xFF000000u) == (theirs[static_cast<size_t>(y) * t.width + x] | 0xFF000000u) ? 1 : 0;
    const double share = equal / (double(t.width) * t.height);
    std::printf("rotate agreement: %.4f %% of pixels equal\n", 100 * share);
    return share >= 0.99;
}

void BM_ResizeImage(benchmark::State& state)
{
    for (auto _ : state) {
        auto resized = ResizeImage(&Photo(), kResizedWidth, kResizedHeight, false);
        benchmark::DoNotOptimize(resized.get());
    }
}
BENCHMARK(BM_ResizeImage)->Unit(benchmark::kMillisecond);

// Each pass includes setting up the pipeline and copying the result into the vector, not just the
// resampling.
void BM_VipsResize(benchmark::State& state)
{
    for (auto _ : state) {
        auto resized = VipsResize();
        benchmark::DoNotOptimize(resized.data());
    }
}
BENCHMARK(BM_VipsResize)->Unit(benchmark::kMillisecond);

void BM_RotateImage(benchmark::State& state)
{
    for (auto _ : state) {
        auto turned = RotateImage(&Photo(), kAngle, kWidth, kHeight);
        benchmark::DoNotOptimize(turned.get());
    }
}
BENCHMARK(BM_RotateImage)->Unit(benchmark::kMillisecond);

void BM_PixmanRotate(benchmark::State& state)
{
    // The geometry is worked out once outside the loop; filling the destination with white and
    // building the transform are timed.
    const Turn t = TurnOf(kAngle);
    for (auto _ : state) {
        auto turned = PixmanRotate(t);
        benchmark::DoNotOptimize(turned.data());
    }
}
BENCHMARK(BM_PixmanRotate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0]) != 0) {
        std::fprintf(stderr, "libvips does not start\n");
        return 1;
    }
    // No cached results and one thread, so that every run does the work.
    vips_cache_set_max(0);
    vips_concurrency_set(1);
    // Both forms of the photo exist before any timing starts, so no benchmark pays for generating
    // them.
    Photo();
    PhotoRgb();
    // Both checks run, so that both agreements are printed.
    const bool resizeAgrees = ResizeAgrees();
    const bool rotateAgrees = RotateAgrees();
    const bool agree = resizeAgrees && rotateAgrees;
    if (!agree) {
        std::fprintf(stderr, "the variants disagree: nothing timed\n");
        return 1;
    }
    // The benchmark flags are read only after the checks, so a filter on the command line cannot
    // skip them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vips_shutdown();
    return 0;
}
