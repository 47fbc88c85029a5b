// The bitmap toolkit on a 4000 × 3000 24-bit picture: first a check that
// the bitmap's BMP reader gives the pixels the platform decoder gives, then
// LoadBMP against reading the file into memory, SaveBMP against writing the
// same bytes through the atomic file, and DibPaint stretching the picture
// into 1920 × 1080 against pixman's nearest-filter scaling, after checking
// that the two images agree within one level.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pixman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "core/render/KtBitmap.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfImage.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kOutWidth = 1920, kOutHeight = 1080;

// A smooth picture: neighbouring pixels differ by at most one level, so
// that two nearest-neighbour scalers picking neighbouring pixels agree
// within one level.
uint8_t Red(int x, int) { return uint8_t(x * 255 / (kWidth - 1)); }
uint8_t Green(int, int y) { return uint8_t(y * 255 / (kHeight - 1)); }
// The divisor is the largest x + y, 6998, so the last pixel gets exactly 255 and one step in x or
// y adds less than one level.
uint8_t Blue(int x, int y) { return uint8_t((x + y) * 255 / (kWidth + kHeight - 2)); }

// The process id keeps two runs at the same time from sharing files; name is the ending, such as
// _in.bmp.
std::string Path(const char* name) { return "/tmp/kt2_bitmap_bench_" + std::to_string(getpid()) + name; }

const std::vector<uint8_t>& FileBytes()
{
    static const std::vector<uint8_t> file = [] {
        // BMP rows are padded to a multiple of 4 bytes. This width needs no padding, but another
        // kWidth might, and the row offsets below would then be wrong.
        const size_t stride = size_t(kWidth) * 3; // 12000: a multiple of 4
        std::vector<uint8_t> f(54 + stride * kHeight, 0);
        // Writes the low n bytes of v, lowest first, as BMP wants: 4000 is 0x0FA0 and becomes A0
        // 0F 00 00.
        auto put = [&](size_t at, uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                f[at + size_t(i)] = uint8_t(v >> (8 * i));
        };
        f[0] = 'B';
        f[1] = 'M';
        put(2, uint32_t(f.size()), 4);
        // The pixels start after the 14-byte file header and the 40-byte info header. Fields not
        // written here stay zero, which for the compression field means none.
        put(10, 54, 4);
        put(14, 40, 4);
        put(18, kWidth, 4);
        put(22, kHeight, 4);
        put(26, 1, 2);
        put(28, 24, 2);
        for (int y = 0; y < kHeight; ++y) {
            // A positive height means the rows are stored bottom up, so y = 0 goes to the last
            // row, 2999. Within a pixel the order is blue, green, red.
            uint8_t* row = f.data() + 54 + size_t(kHeight - 1 - y) * stride;
            for (int x = 0; x < kWidth; ++x) {
                row[3 * x] = Blue(x, y);
                row[3 * x + 1] = Green(x, y);
                row[3 * x + 2] = Red(x, y);
            }
        }
        return f;
    }();
    return file;
}

const std::string& InputPath()
{
    // The first call writes the file, later calls only return its path. A failed write ends the
    // program, since nothing can be compared without the input.
    static const std::string path = [] {
        const std::string p = Path("_in.bmp");
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!f || std::fwrite(FileBytes().data(), 1, FileBytes().size(), f) != FileBytes().size()) {
            std::fprintf(stderr, "cannot write %s\n", p.c_str());
            std::exit(1);
        }
        std::fclose(f);
        return p;
    }();
    return path;
}

std::vector<uint8_t> ReadWhole(const std::string& path)
{
    std::vector<uint8_t> out;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    // The size comes from seeking to the end. pread takes its own offset, so there is no need to
    // seek back.
    out.resize(size_t(lseek(fd, 0, SEEK_END)));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = pread(fd, out.data() + done, out.size() - done, off_t(done));
        // A short read continues at the new offset; end of file or an error stops the loop, and
        // the result is cut to the bytes really read.
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(fd);
    out.resize(done);
    return out;
}

bool LoadAgrees()
{
    KtBitmap bitmap;
    if (!bitmap.LoadBMP(InputPath()))
        return false;
    PfImage image;
    // Decodes the same bytes from memory. The sizes are compared first, so that the pixel loop
    // stays inside both pictures.
    if (image.LoadBmp(FileBytes()) != PfBmpStatus::Ok || image.Width() != bitmap.Width() ||
        image.Height() != bitmap.Height())
        return false;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const PfRgba p = image.Pixel(x, y);
            // PfColorRef has red in the lowest byte, then green, then blue.
            const PfColorRef c = bitmap.ColorAtPosition(x, y);
            if (PfColorRef(p.r) != (c & 0xFF) || PfColorRef(p.g) != ((c >> 8) & 0xFF) ||
                PfColorRef(p.b) != ((c >> 16) & 0xFF))
                return false;
        }
    return true;
}

KtDib& Dib()
{
    // Loaded once and kept, so that repeated paints do not read the file again.
    static KtDib dib = [] {
        KtBitmap bitmap;
        bitmap.LoadBMP(InputPath());
        return bitmap.GetDib();
    }();
    return dib;
}

std::unique_ptr<PfDrawTarget> Painted()
{
    auto target = PfDrawTarget::Image(kOutWidth, kOutHeight);
    KtBitmap::DibPaint(*target, Dib().get(), nullptr, PfRect{0, 0, kOutWidth, kOutHeight}, KtBitmap::kPaintStretched,
                       nullptr, true);
    return target;
}

// The picture as pixman's source and the scaled result.
struct Pixman {
    // The pixman images work directly on these two buffers and do not own them, so neither vector
    // may be resized while the images exist.
    std::vector<uint32_t> src, dst;
    pixman_image_t* in = nullptr;
    pixman_image_t* out = nullptr;
    Pixman() : src(size_t(kWidth) * kHeight), dst(size_t(kOutWidth) * kOutHeight)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                src[size_t(y) * kWidth + size_t(x)] =
                    0xFF000000u | uint32_t(Red(x, y)) << 16 | uint32_t(Green(x, y)) << 8 | Blue(x, y);
        in = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
        out = pixman_image_create_bits(PIXMAN_x8r8g8b8, kOutWidth, kOutHeight, dst.data(), kOutWidth * 4);
        pixman_transform_t t;
        // pixman's transform leads from the destination back to the source, so shrinking needs
        // factors above 1: 4000 / 1920 is about 2.083 and 3000 / 1080 about 2.778.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kWidth) / kOutWidth),
                                    pixman_double_to_fixed(double(kHeight) / kOutHeight));
        pixman_image_set_transform(in, &t);
        pixman_image_set_filter(in, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    // Runs before the vectors are freed, so the images go before their pixels.
    ~Pixman()
    {
        pixman_image_unref(in);
        pixman_image_unref(out);
    }
    void Scale() { pixman_image_composite32(PIXMAN_OP_SRC, in, nullptr, out, 0, 0, 0, 0, 0, 0, kOutWidth, kOutHeight); }
};

Pixman& Peer()
{
    static Pixman peer;
    return peer;
}

bool PaintAgrees()
{
    const auto ours = Painted();
    Peer().Scale();
    for (int y = 0; y < kOutHeight; ++y)
        for (int x = 0; x < kOutWidth; ++x) {
            const PfColorRef a = ours->GetPixel(x, y);
            const uint32_t b = Peer().dst[size_t(y) * kOutWidth + size_t(x)];
            // The two formats hold red and blue at opposite ends, hence the crossed shifts. The
            // bytes become int first, so that a difference of -1 does not wrap round.
            const int d[3] = {int(a & 0xFF) - int((b >> 16) & 0xFF), int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF),
                              int((a >> 16) & 0xFF) - int(b & 0xFF)};
            for (int v : d)
                if (v < -1 || v > 1)
                    return false;
        }
    return true;
}

void Ratios()
{
    // Fetched before the timing, so that creating the file is not part of it.
    const std::string& in = InputPath();
    const double load = bench::medianMs([&] {
        KtBitmap b;
        benchmark::DoNotOptimize(b.LoadBMP(in));
    });
    const double read = bench::medianMs([&] { benchmark::DoNotOptimize(ReadWhole(in)); });
    bench::reportRatio("LoadBMP of 4000 x 3000 x 24", load, "reading the file", read, 1.5);

    KtBitmap bitmap;
    bitmap.LoadBMP(in);
    // SaveBMP into memory supplies the bytes that the plain write below puts out, so both sides
    // write the same content.
    std::vector<uint8_t> saved;
    KtBmpMemoryOut out(saved);
    bitmap.SaveBMP(out);
    const std::string target = Path("_out.bmp");
    const double save = bench::medianMs([&] { benchmark::DoNotOptimize(bitmap.SaveBMP(target)); });
    const double write = bench::medianMs([&] {
        PfAtomicFile file(target);
        // Commit is reached only when the write has succeeded.
        benchmark::DoNotOptimize(file.Write(saved.data(), saved.size()) && file.Commit());
    });
    bench::reportRatio("SaveBMP of 4000 x 3000 x 24", save, "the same through the atomic file", write, 1.5);
    std::remove(target.c_str());

    // One target serves all passes, so its allocation is not timed.
    auto dest = PfDrawTarget::Image(kOutWidth, kOutHeight);
    const double paint = bench::medianMs([&] {
        KtBitmap::DibPaint(*dest, Dib().get(), nullptr, PfRect{0, 0, kOutWidth, kOutHeight}, KtBitmap::kPaintStretched,
                           nullptr, true);
    });
    const double scale = bench::medianMs([&] { Peer().Scale(); });
    bench::reportRatio("DibPaint stretched to 1920 x 1080", paint, "pixman nearest scaling", scale, 1.5);
}

void BM_LoadBMP(benchmark::State& state)
{
    for (auto _ : state) {
        // A new bitmap in each pass, so its release is timed along with the load.
        KtBitmap b;
        benchmark::DoNotOptimize(b.LoadBMP(InputPath()));
    }
}
BENCHMARK(BM_LoadBMP)->Unit(benchmark::kMillisecond);

void BM_DibPaintStretch(benchmark::State& state)
{
    auto dest = PfDrawTarget::Image(kOutWidth, kOutHeight);
    for (auto _ : state)
        KtBitmap::DibPaint(*dest, Dib().get(), nullptr, PfRect{0, 0, kOutWidth, kOutHeight}, KtBitmap::kPaintStretched,
                           nullptr, true);
}
BENCHMARK(BM_DibPaintStretch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int rc = bench::checkedRun(argc, argv,
                                     {{LoadAgrees, "LoadBMP and the platform decoder give different pixels"},
                                      {PaintAgrees, "DibPaint and pixman's scaling differ by more than one level"}},
                                     Ratios);
    // Removed only after checkedRun has returned, because the load benchmark reads the file too.
    std::remove(InputPath().c_str());
    return rc;
}
