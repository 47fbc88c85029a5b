// The image editor's dialogs on large pictures: the file dialog's preview of
// a 4000 x 3000 JPEG and of a project file into the 240 x 170 preview area,
// against libjpeg-turbo's scaled decode (and the PNG reader) with a Cairo
// fit; and the background dialog's recompute (brightness 20, contrast 20,
// colour 5) of a 4000 x 3000 photo against a plain loop of the three colour
// matrices. First the variants must agree (99 % of pixels within 8 levels),
// then each pair is timed side by side against its target of 1.5 x.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "photo/shell/BackgroundAdjust.h"
#include "photo/shell/PreviewFilePicture.h"
#include "photo/shell/tests/ProjectHeadBytes.h"
#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kAreaWidth = 240, kAreaHeight = 170;
// Smaller than the preview area in both directions, so the project's thumbnail is drawn at its own
// size, with margins of (240 - 174) / 2 = 33 and (170 - 134) / 2 = 18 pixels.
constexpr int kThumbWidth = 174, kThumbHeight = 134;
// Both sides must fill the margins with this same colour. The JPEG preview leaves 14 of 240
// columns uncovered, almost 6 % of the pixels, so another colour on one side would fail the 99 %
// check.
const PfColor kFace = PfColor::Rgb(239, 235, 231);
constexpr double kTarget = 1.5;

// A photo-like picture: smooth light, a sky, stripes of planting and noise.
std::unique_ptr<PfBitmap> MakePhoto(int width, int height)
{
    auto photo = PfBitmap::Create(width, height);
    // The fixed seed gives the same picture in each run, so agreement and file size don't vary.
    // The multiplication wraps at 32 bits, which is well defined for unsigned numbers.
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = photo->Row(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15 and so a noise of -8 to 7. The high bits are used
            // because the low bits of such a generator repeat after a short period.
            const int noise = static_cast<int>(seed >> 28) - 8;
            const double light = 0.5 + 0.5 * std::sin(x * 0.004) * std::cos(y * 0.003);
            int r, g, b;
            // The upper third, 1,000 rows of the photo, is sky and the rest is planting. Light and
            // stripe both stay within 0 to 1, so before the noise the channels run from 30 to 240.
            if (y < height / 3) {
                r = 90 + int(60 * light), g = 140 + int(50 * light), b = 200 + int(40 * light);
            } else {
                const double stripe = 0.5 + 0.5 * std::sin(x * 0.05 + y * 0.01);
                r = 40 + int(70 * stripe * light), g = 80 + int(120 * light), b = 30 + int(50 * stripe);
            }
            auto clamp = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 254)); };
            row[x] = 0xFF000000u | (clamp(r + noise) << 16) | (clamp(g + noise) << 8) | clamp(b + noise);
        }
    }
    // The pixels were written directly through Row, so the bitmap is told about the change before
    // anyone uses it.
    photo->MarkDirty();
    return photo;
}

// Made once and shared by the JPEG file, the recompute and its peer, so both sides work on the
// same 12 million pixels.
const PfBitmap& Photo()
{
    static const std::unique_ptr<PfBitmap> photo = MakePhoto(kWidth, kHeight);
    return *photo;
}

// Where the test files are, and where in the project file the PNG lies. The peer doesn't parse the
// head: it goes straight to byte thumbnailAt and reads thumbnailBytes from there, so both must
// match what PictavoProjectHead writes.
struct Files {
    std::filesystem::path folder;
    std::string jpeg;
    std::string project;
    std::size_t thumbnailAt = 8;
    std::size_t thumbnailBytes = 0;
};

// The photo as a JPEG file and a project file whose head holds its
// thumbnail, followed by a megabyte standing for the page.
const Files& TheFiles()
{
    static const Files files = [] {
        Files f;
        // An array and not a pointer to a literal, because mkdtemp replaces the six X characters
        // in place.
        char pattern[] = "/tmp/verdigo-bench-dialogs-XXXXXX";
        f.folder = mkdtemp(pattern);
        std::vector<uint8_t> bytes;
        PfEncodeJpeg(Photo().ToImage(), bytes);
        f.jpeg = (f.folder / "photo.jpg").string();
        std::ofstream(f.jpeg, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        // Drawn anew at the small size by the same formulas, not scaled down from the large photo.
        // The stripes therefore have the same width in pixels in both pictures.
        const std::unique_ptr<PfBitmap> thumb = MakePhoto(kThumbWidth, kThumbHeight);
        std::vector<uint8_t> png;
        PfEncodePng(thumb->ToImage(), png);
        f.thumbnailBytes = png.size();
        f.project = (f.folder / "garden.vdp").string();
        std::ofstream out(f.project, std::ios::binary);
        out << PictavoProjectHead(uint32_t(png.size()), std::string(png.begin(), png.end()));
        out << std::string(1 << 20, '\0');
        // The stream is destroyed when the lambda ends, which writes out the rest of the project
        // file before TheFiles returns to its first caller.
        return f;
    }();
    return files;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end iterator. The file is read whole, so the peer's time for the
    // project file includes the megabyte after the thumbnail.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The peer's Cairo fit: the picture scaled into the area, proportions kept,
// centred on the face colour (a picture that fits is drawn at its size).
std::vector<uint32_t> CairoFit(cairo_surface_t* picture)
{
    std::vector<uint32_t> out(size_t{kAreaWidth} * kAreaHeight);
    // The surface draws directly into the vector, which must keep its size and place until the
    // surface is destroyed. A row takes 240 * 4 = 960 bytes, with no padding, so pixel (x, y) is
    // at index y * 240 + x, as Agrees expects.
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.data()),
                                                                  CAIRO_FORMAT_RGB24, kAreaWidth, kAreaHeight,
                                                                  kAreaWidth * 4);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, kFace.R() / 255.0, kFace.G() / 255.0, kFace.B() / 255.0);
    cairo_paint(cr);
    // Whole pixels, the longer side on the area's edge.
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    int dw = w, dh = h;
    // Drawn unscaled only if both sides are smaller than the area. A picture exactly 240 wide and
    // 100 high goes through the scaling branch and comes out as 240 x 100 all the same.
    if (!(w < kAreaWidth && h < kAreaHeight)) {
        // Compares the proportions by cross products, without rounding. For 500 x 375 that is 500
        // * 170 = 85,000 against 375 * 240 = 90,000, so the height decides: dh = 170 and dw = 170
        // * 500 / 375 = 226, cut down from 226.67.
        if (int64_t{w} * kAreaHeight >= int64_t{h} * kAreaWidth)
            dw = kAreaWidth, dh = int(int64_t{kAreaWidth} * h / w);
        else
            dh = kAreaHeight, dw = int(int64_t{kAreaHeight} * w / h);
    }
    // The integer division keeps the picture on whole pixels: (240 - 226) / 2 = 7 columns from the
    // left and 0 rows from the top. It has to come before the scaling, which would shrink the
    // offsets as well.
    cairo_translate(cr, (kAreaWidth - dw) / 2, (kAreaHeight - dh) / 2);
    cairo_scale(cr, double(dw) / w, double(dh) / h);
    cairo_set_source_surface(cr, picture, 0, 0);
    // The filter belongs to the source pattern, and cairo_set_source_surface creates a new one, so
    // it can't be set any earlier.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    return out;
}

// The manager must remain the first member. The library hands back a pointer to it, and the error
// handler casts that to JpegError to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg-turbo's own scaled decode: 1/8 of 4000 x 3000 still covers the area.
std::vector<uint32_t> PeerJpegPreview()
{
    const std::vector<uint8_t> bytes = ReadAll(TheFiles().jpeg);
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    // The library's own error_exit ends the whole program. This one jumps back to the setjmp
    // below, which must have run before any call that can fail. The empty vector returned there
    // fails the size test in Agrees.
    error.manager.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The scale must be set after jpeg_read_header, which fills in the defaults, and before
    // jpeg_start_decompress, which fixes the output size. One eighth gives 500 x 375 and needs
    // just one value from each 8 x 8 block, which makes this a fast peer.
    info.scale_num = 1;
    info.scale_denom = 8;
    // Blue, green, red and a filler byte are, on a little-endian machine, the words of Cairo's
    // RGB24. The decoder can therefore write its rows straight into the surface.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const int w = int(info.output_width), h = int(info.output_height);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    // jpeg_read_scanlines advances output_scanline itself, which moves the row address on and ends
    // the loop.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = data + size_t(info.output_scanline) * size_t(stride);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(picture);
    std::vector<uint32_t> out = CairoFit(picture);
    cairo_surface_destroy(picture);
    return out;
}

// A reading position within the file's bytes. The count left stops the PNG reader at the end of
// the thumbnail, before the page data.
struct PngSource {
    const uint8_t* data;
    size_t left;
};

// The project's thumbnail through Cairo's PNG reader (libpng), fitted.
std::vector<uint32_t> PeerProjectPreview()
{
    const std::vector<uint8_t> bytes = ReadAll(TheFiles().project);
    PngSource source{bytes.data() + TheFiles().thumbnailAt, TheFiles().thumbnailBytes};
    cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
            auto* s = static_cast<PngSource*>(closure);
            // Cairo asks for a fixed number of bytes at a time and expects all of them, so a
            // request beyond the end is an error and not a short read.
            if (length > s->left)
                return CAIRO_STATUS_READ_ERROR;
            std::memcpy(out, s->data, length);
            s->data += length;
            s->left -= length;
            return CAIRO_STATUS_SUCCESS;
        },
        &source);
    std::vector<uint32_t> out;
    // On failure Cairo returns a surface in an error state and not a null pointer, hence the test
    // of the status. The result then stays empty and Agrees reports it.
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS)
        out = CairoFit(picture);
    cairo_surface_destroy(picture);
    return out;
}

// The three colour matrices of brightness 20, contrast 20 and colour 5,
// applied pixel by pixel, each result kept in 0..1 as a colour matrix keeps it.
std::vector<uint32_t> PeerRecompute()
{
    const PfBitmap& photo = Photo();
    std::vector<uint32_t> out(size_t{kWidth} * kHeight);
    // Brightness 20 adds 20 / 500 = 0.04, contrast 20 multiplies by 1.2, and colour 5 is a
    // saturation of 1.5. They mirror RecomputeValues, so a change there needs one here.
    const float t = 20.0f / 500.0f, c = 1.2f, s = 1.5f;
    // With s = 1.5 the weights turn negative: -0.1543, -0.3047 and -0.041, together -0.5. Adding s
    // on the diagonal brings the sum of a row to 1, so greys keep their value and colours move
    // away from grey.
    const float lr = 0.3086f * (1 - s), lg = 0.6094f * (1 - s), lb = 0.082f * (1 - s);
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t* in = photo.Row(y);
        uint32_t* o = &out[size_t(y) * kWidth];
        for (int x = 0; x < kWidth; ++x) {
            float v[3] = {float((in[x] >> 16) & 0xFF) / 255.0f, float((in[x] >> 8) & 0xFF) / 255.0f,
                          float(in[x] & 0xFF) / 255.0f};
            // Brightness comes first and contrast second, with a clamp after both, so the order
            // affects the result. The term (1 - c) / 2 = -0.1 keeps the middle fixed: 0.5 * 1.2 -
            // 0.1 = 0.5. A grey of 100 becomes 0.392 + 0.04 = 0.432, then 0.4186, and is stored as
            // 107.
            for (float& f : v)
                f = std::clamp(std::clamp(f + t, 0.0f, 1.0f) * c + (1 - c) / 2, 0.0f, 1.0f);
            const float r = std::clamp((lr + s) * v[0] + lg * v[1] + lb * v[2], 0.0f, 1.0f);
            const float g = std::clamp(lr * v[0] + (lg + s) * v[1] + lb * v[2], 0.0f, 1.0f);
            const float b = std::clamp(lr * v[0] + lg * v[1] + (lb + s) * v[2], 0.0f, 1.0f);
            // Adding 0.5 before the cast rounds to the nearest level. The clamped maximum gives
            // 255.5, which is cut to 255 and still fits its eight bits.
            o[x] = 0xFF000000u | (uint32_t(r * 255 + 0.5f) << 16) | (uint32_t(g * 255 + 0.5f) << 8) |
                   uint32_t(b * 255 + 0.5f);
        }
    }
    return out;
}

pictavo::CBackgroundValues RecomputeValues()
{
    pictavo::CBackgroundValues v;
    v.brightness = 20;
    v.contrast = 20;
    v.colour = 5;
    return v;
}

std::unique_ptr<PfBitmap> OursPreview(const std::string& path)
{
    return pictavo::PreviewFilePicture(path, kAreaWidth, kAreaHeight, kFace);
}

// The share of pixels whose channels all lie within 8 levels.
bool Agrees(const char* what, const PfBitmap* ours, const std::vector<uint32_t>& theirs, int width, int height)
{
    // Catches a missing picture and the empty vector of a failed peer before any pixel is read.
    // The size is multiplied as size_t and must match exactly, because the loop below indexes by
    // it.
    if (!ours || ours->Width() != width || ours->Height() != height || theirs.size() != size_t(width) * height) {
        std::fprintf(stderr, "%s: a variant produced no picture of the size\n", what);
        return false;
    }
    int64_t near = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t a = ours->Row(y)[x], b = theirs[size_t(y) * width + x];
            bool close = true;
            // The top byte is left out, since RGB24 does not define it. Both sides keep red, green
            // and blue at the same shifts.
            for (int shift : {16, 8, 0})
                close = close && std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 8;
            near += close ? 1 : 0;
        }
    // For a preview of 240 x 170 = 40,800 pixels up to 408 may differ, for the full photo up to
    // 120,000.
    const double share = near / (double(width) * height);
    std::printf("%s agreement: %.3f %% of pixels within 8 levels\n", what, 100 * share);
    return share >= 0.99;
}

bool JpegPreviewAgrees()
{
    // The temporary returned by OursPreview lives until the whole expression ends, so the plain
    // pointer stays valid throughout the comparison.
    return Agrees("JPEG preview", OursPreview(TheFiles().jpeg).get(), PeerJpegPreview(), kAreaWidth, kAreaHeight);
}

bool ProjectPreviewAgrees()
{
    return Agrees("project preview", OursPreview(TheFiles().project).get(), PeerProjectPreview(), kAreaWidth,
                  kAreaHeight);
}

bool RecomputeAgrees()
{
    return Agrees("background recompute", pictavo::AdjustBackground(Photo(), RecomputeValues()).get(),
                  PeerRecompute(), kWidth, kHeight);
}

void Ratios()
{
    // The checks have already called both variants, so the photo and the files exist and their
    // creation isn't counted. DoNotOptimize keeps the compiler from dropping a result nobody
    // reads.
    const double oursJpeg = bench::medianMs([] { benchmark::DoNotOptimize(OursPreview(TheFiles().jpeg)); }, 9);
    const double peerJpeg = bench::medianMs([] { benchmark::DoNotOptimize(PeerJpegPreview()); }, 9);
    bench::reportRatio("preview of a 4000 x 3000 JPEG", oursJpeg, "libjpeg-turbo 1/8 + Cairo", peerJpeg, kTarget);
    const double oursProject = bench::medianMs([] { benchmark::DoNotOptimize(OursPreview(TheFiles().project)); }, 9);
    const double peerProject = bench::medianMs([] { benchmark::DoNotOptimize(PeerProjectPreview()); }, 9);
    bench::reportRatio("preview of a project file", oursProject, "libpng (Cairo) + Cairo", peerProject, kTarget);
    const double oursRecompute =
        bench::medianMs([] { benchmark::DoNotOptimize(pictavo::AdjustBackground(Photo(), RecomputeValues())); });
    const double peerRecompute = bench::medianMs([] { benchmark::DoNotOptimize(PeerRecompute()); });
    bench::reportRatio("background recompute of 4000 x 3000", oursRecompute, "three colour matrices, a loop",
                       peerRecompute, kTarget);
}

void BM_JpegPreview(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OursPreview(TheFiles().jpeg));
}
BENCHMARK(BM_JpegPreview)->Unit(benchmark::kMillisecond);

// Covers reading the file, the scaled decode and the Cairo fit, the same way from path to finished
// preview that OursPreview takes.
void BM_PeerJpegPreview(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PeerJpegPreview());
}
BENCHMARK(BM_PeerJpegPreview)->Unit(benchmark::kMillisecond);

void BM_ProjectPreview(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OursPreview(TheFiles().project));
}
BENCHMARK(BM_ProjectPreview)->Unit(benchmark::kMillisecond);

void BM_PeerProjectPreview(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PeerProjectPreview());
}
BENCHMARK(BM_PeerProjectPreview)->Unit(benchmark::kMillisecond);

void BM_BackgroundRecompute(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pictavo::AdjustBackground(Photo(), RecomputeValues()));
}
BENCHMARK(BM_BackgroundRecompute)->Unit(benchmark::kMillisecond);

// The result vector is allocated and zeroed again in each iteration, so filling 48 MB once more is
// part of the peer's time.
void BM_PeerRecompute(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PeerRecompute());
}
BENCHMARK(BM_PeerRecompute)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Created here, before the checks and timings, so that no measured call pays for drawing the
    // photo or encoding the files.
    Photo();
    TheFiles();
    // Passes the three checks, each with the message for its failure, together with the function
    // that times the pairs.
    const int result = bench::checkedRun(argc, argv,
                                         {{JpegPreviewAgrees, "the JPEG previews disagree"},
                                          {ProjectPreviewAgrees, "the project previews disagree"},
                                          {RecomputeAgrees, "the recomputed backgrounds disagree"}},
                                         Ratios);
    std::error_code ignored;
    // Happens after the run, because the previews read the files again on each call. The overload
    // with an error code doesn't throw, so a folder that can't be removed leaves the exit code as
    // it is.
    std::filesystem::remove_all(TheFiles().folder, ignored);
    return result;
}
