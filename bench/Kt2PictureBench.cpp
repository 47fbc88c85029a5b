// A 4000 x 3000 picture drawn into a 1920 x 1080 pane: fitted to the pane,
// zoomed 4 x about its centre and turned 30 degrees, so that it covers the
// whole pane through its turned path. The peer paints the same pixels from a
// Cairo image with the same matrix (source to device, from the picture's
// corners) and the nearest-pixel filter. The two images are first checked
// to agree within one level; the image is a ramp of one level a pixel, so
// that the whole device pixels of our corners may move a sample by one image
// pixel at most and anything further shows.
// Then the picture's draw is timed against the peer's paint: <= 1.5 x.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "core/polys/KtDbPicture.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfDib.h"
#include "platform/PfDrawTarget.h"

namespace {

constexpr int kImageWidth = 4000, kImageHeight = 3000;
constexpr int kPaneWidth = 1920, kPaneHeight = 1080;
constexpr double kZoom = 4.0;
constexpr double kTurn = 0.5235987755982988; // 30 degrees

// A level a pixel, up and down again: 0, 1, ..., 255, 254, ..., 1, 0, 1, ...
std::uint32_t Zigzag(int v) { return std::uint32_t(std::abs(v % 510 - 255)); }

// The ramp's colour at image pixel (x, y), y from the top: neighbouring
// pixels differ by one level in red along x, in green along y and in blue
// along the diagonal, so that a sample taken one image pixel off still
// agrees within a level, and one taken two pixels off (or mirrored, or
// rows in the wrong order) does not.
std::uint32_t Ramp(int x, int y)
{
    return Zigzag(x) << 16 | Zigzag(y) << 8 | Zigzag(x + y);
}

std::vector<std::uint8_t> MakeDib()
{
    const std::size_t stride = PfDibRowBytes(kImageWidth, 24);
    std::vector<std::uint8_t> dib(40 + stride * kImageHeight, 0);
    PfDibInfoHeader h;
    h.biSize = 40, h.biWidth = kImageWidth, h.biHeight = kImageHeight, h.biPlanes = 1, h.biBitCount = 24;
    h.biSizeImage = std::uint32_t(stride * kImageHeight);
    PfWriteDibInfoHeader(h, dib.data());
    for (int y = 0; y < kImageHeight; ++y) {
        std::uint8_t* row = dib.data() + 40 + stride * std::size_t(kImageHeight - 1 - y);
        for (int x = 0; x < kImageWidth; ++x) {
            const std::uint32_t c = Ramp(x, y);
            row[3 * x] = std::uint8_t(c), row[3 * x + 1] = std::uint8_t(c >> 8), row[3 * x + 2] = std::uint8_t(c >> 16);
        }
    }
    return dib;
}

struct Scene {
    KtView view{nullptr, 0, nullptr, nullptr, nullptr};
    KtDbPicture picture;
    cairo_surface_t* peerImage = nullptr;
    cairo_matrix_t peerMatrix{}; // device to source

    Scene()
    {
        // World units are device pixels: the pane shows world 0..1920 x 0..1080.
        KtGeBox2d box(0, 0, kPaneWidth, kPaneHeight);
        view.SetView2d(CRect(0, 0, kPaneWidth, kPaneHeight), box, nullptr);
        const double fit = std::min(double(kPaneWidth) / kImageWidth, double(kPaneHeight) / kImageHeight);
        const double w = kImageWidth * fit * kZoom, h = kImageHeight * fit * kZoom;
        const double cx = kPaneWidth / 2.0, cy = kPaneHeight / 2.0;
        const double c = std::cos(kTurn), s = std::sin(kTurn);
        // The origin corner: the centre less half the turned diagonal.
        const double ox = cx - (w / 2 * c - h / 2 * s), oy = cy - (w / 2 * s + h / 2 * c);
        picture.SetInstance(KtGeInstance(ox, oy, w, h, KtGeAngle(kTurn)));
        picture.SetDIB(std::make_unique<std::vector<std::uint8_t>>(MakeDib()));

        // The peer's image of the same pixels.
        peerImage = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kImageWidth, kImageHeight);
        cairo_surface_flush(peerImage);
        unsigned char* data = cairo_image_surface_get_data(peerImage);
        const int stride = cairo_image_surface_get_stride(peerImage);
        for (int y = 0; y < kImageHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
            for (int x = 0; x < kImageWidth; ++x)
                row[x] = Ramp(x, y);
        }
        cairo_surface_mark_dirty(peerImage);

        // Source to device: the image's top-left at the far y corner p3, its
        // x along p3 -> p2, its rows down along p3 -> p0; world to device
        // through the view's own mapping in doubles.
        KtGePoint3d p[4];
        picture.GetCorners(p, 0.0);
        auto dev = [&](const KtGePoint3d& q, double& x, double& y) {
            KtGePoint2d d;
            view.MapXYZ_WCtoDC(KtGePoint2d(q.x, q.y), d, 0);
            x = d.x;
            y = d.y;
        };
        double x0, y0, x1, y1, x2, y2;
        dev(p[3], x0, y0);
        dev(p[2], x1, y1);
        dev(p[0], x2, y2);
        cairo_matrix_init(&peerMatrix, (x1 - x0) / kImageWidth, (y1 - y0) / kImageWidth, (x2 - x0) / kImageHeight,
                          (y2 - y0) / kImageHeight, x0, y0);
        cairo_matrix_invert(&peerMatrix);
    }
    ~Scene() { cairo_surface_destroy(peerImage); }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void PeerPaint(PfDrawTarget& target)
{
    Scene& s = TheScene();
    cairo_t* cr = target.Cairo();
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s.peerImage);
    cairo_pattern_set_matrix(pattern, &s.peerMatrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    target.Touched();
}

std::uint32_t PixelOf(const std::vector<std::uint8_t>& dib, int x, int y)
{
    const std::size_t stride = PfDibRowBytes(kPaneWidth, 24);
    const std::size_t at = 40 + stride * std::size_t(kPaneHeight - 1 - y) + std::size_t(x) * 3;
    return std::uint32_t(dib[at + 2]) << 16 | std::uint32_t(dib[at + 1]) << 8 | dib[at];
}

bool PaintAgrees()
{
    Scene& s = TheScene();
    KtDC dc;
    if (dc.BitmapStart(&s.view, 0xFFFFFF) != 1)
        return false;
    s.picture.Render(&dc, 0);
    const std::vector<std::uint8_t> ours = dc.BitmapEnd();
    auto peer = PfDrawTarget::Image(kPaneWidth, kPaneHeight);
    PeerPaint(*peer);
    if (ours.size() != 40 + PfDibRowBytes(kPaneWidth, 24) * kPaneHeight)
        return false;
    int worst = 0;
    for (int y = 0; y < kPaneHeight; ++y)
        for (int x = 0; x < kPaneWidth; ++x) {
            const std::uint32_t a = PixelOf(ours, x, y), b = peer->GetPixel(x, y);
            // PfColorRef is 0x00BBGGRR.
            const int levels[3][2] = {{int(a >> 16 & 0xFF), int(b & 0xFF)},
                                      {int(a >> 8 & 0xFF), int(b >> 8 & 0xFF)},
                                      {int(a & 0xFF), int(b >> 16 & 0xFF)}};
            for (const auto& l : levels)
                worst = std::max(worst, std::abs(l[0] - l[1]));
        }
    std::printf("largest difference from the peer: %d level(s)\n", worst);
    if (worst > 1)
        for (int y : {0, 540, 1079})
            for (int x : {0, 960, 1919})
                std::printf("  at %d,%d ours %06x peer %06x\n", x, y, PixelOf(ours, x, y), peer->GetPixel(x, y));
    return worst <= 1;
}

void Ratios()
{
    Scene& s = TheScene();
    KtDC dc;
    if (dc.BitmapStart(&s.view, 0xFFFFFF) != 1)
        return;
    const double ours = bench::medianMs([&] { s.picture.Render(&dc, 0); }, 9);
    dc.BitmapEnd();
    auto peer = PfDrawTarget::Image(kPaneWidth, kPaneHeight);
    const double theirs = bench::medianMs([&] { PeerPaint(*peer); }, 9);
    bench::reportRatio("picture 4000x3000 turned 30, zoom 4, 1080p", ours, "Cairo paint, same matrix", theirs, 1.5);
}

void BM_PictureRender(benchmark::State& state)
{
    Scene& s = TheScene();
    KtDC dc;
    if (dc.BitmapStart(&s.view, 0xFFFFFF) != 1) {
        state.SkipWithError("no bitmap");
        return;
    }
    for (auto _ : state)
        s.picture.Render(&dc, 0);
    dc.BitmapEnd();
}
BENCHMARK(BM_PictureRender)->Unit(benchmark::kMillisecond);

void BM_CairoPaint(benchmark::State& state)
{
    auto peer = PfDrawTarget::Image(kPaneWidth, kPaneHeight);
    for (auto _ : state)
        PeerPaint(*peer);
}
BENCHMARK(BM_CairoPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{PaintAgrees, "the picture and Cairo's paint differ by more than one level"}},
                             Ratios);
}
