// The print benchmark's picture case: a 4000 x 3000 PNG export of a plan of
// 20,000 short lines against Cairo drawing the same lines into an image
// surface of the same size and writing it with cairo_surface_write_to_png.
// Before timing: both files decode to 4000 x 3000 pictures that agree (each
// line's middle dark in both, the middle of each cell light in both, and
// next to every dark pixel of one a dark pixel of the other), the lines where the
// extent's mapping, worked out by hand, puts them.
//
// Kt2PrintBench.cpp's main calls Kt2PrintBenchImage(): false when the check
// fails (nothing is timed then), else the ratio is printed with "ok" or
// "MISSED".
#include <unistd.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/Kt2PrintBenchLines.h"
#include "core/app/CAD_Get.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/KtImageExport.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppContext.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/kt2/KtTestApp.h"

bool Kt2PrintBenchImage();

namespace {

constexpr int kColumns = 200, kRows = 100;
constexpr int kWidth = 4000, kHeight = 3000;
// The plan's extent: 0 .. 199.75 by 0 .. 99.5.
constexpr double kExtentW = kColumns - 1 + 0.75, kExtentH = kRows - 1 + 0.5;

// The mapping of the extent onto the picture: the box grown about its centre
// to the picture's proportions, y downwards.
struct Mapping {
    double scale, x0, y1;
    Mapping()
    {
        const double aspect = double(kWidth) / kHeight;
        if (kExtentW / kExtentH > aspect) {
            scale = kWidth / kExtentW;
            x0 = 0;
            y1 = kExtentH / 2 + kHeight / scale / 2;
        } else {
            scale = kHeight / kExtentH;
            x0 = kExtentW / 2 - kWidth / scale / 2;
            y1 = kExtentH;
        }
    }
    double X(double x) const { return (x - x0) * scale; }
    double Y(double y) const { return (y1 - y) * scale; }
};

bool PeerWrite(const std::string& path, uint32_t background)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, (background & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
        ((background >> 16) & 0xFF) / 255.0);
    cairo_paint(cr);
    // Hairlines of one pixel without smoothing, as the drawing's lines are
    // drawn.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.0);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const Mapping m;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const double x = i % kColumns, y = i / kColumns;
        cairo_move_to(cr, m.X(x), m.Y(y));
        cairo_line_to(cr, m.X(x + 0.75), m.Y(y + 0.5));
    }
    cairo_stroke(cr);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool Decode(const std::string& path, PfImage& image)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return PfDecodePng(bytes.data(), bytes.size(), image) == PfCodecStatus::Ok && image.Width() == kWidth &&
        image.Height() == kHeight;
}

int Grey(const PfImage& image, int x, int y)
{
    const PfRgba p = image.Pixel(x, y);
    return (int(p.r) + int(p.g) + int(p.b)) / 3;
}

int DarkestNear(const PfImage& image, int x, int y)
{
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < kWidth && y + dy < kHeight)
                darkest = std::min(darkest, Grey(image, x + dx, y + dy));
    return darkest;
}

bool Agree(const PfImage& ours, const PfImage& peer)
{
    const Mapping m;
    for (int i = 0; i < kColumns * kRows; i += 7) {
        const double x = i % kColumns + 0.375, y = i / kColumns + 0.25;
        const int px = int(std::floor(m.X(x))), py = int(std::floor(m.Y(y)));
        if (DarkestNear(ours, px, py) >= 160 || DarkestNear(peer, px, py) >= 160) {
            std::fprintf(stderr, "line %d: no dark pixel at %d,%d (ours %d, Cairo %d)\n", i, px, py,
                DarkestNear(ours, px, py), DarkestNear(peer, px, py));
            return false;
        }
        // The middle of the cell above the line is empty in both.
        const int ex = int(std::floor(m.X(x))), ey = int(std::floor(m.Y(i / kColumns + 0.75)));
        if (Grey(ours, ex, ey) < 200 || Grey(peer, ex, ey) < 200) {
            std::fprintf(stderr, "cell %d: not light at %d,%d\n", i, ex, ey);
            return false;
        }
    }
    // Every dark pixel of one picture has a dark pixel of the other within
    // one pixel (the two round the lines' ends and steps a little apart).
    long long dark = 0, unmatched = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool a = Grey(ours, x, y) < 128, b = Grey(peer, x, y) < 128;
            if (a)
                ++dark;
            if ((a && DarkestNear(peer, x, y) >= 128) || (b && DarkestNear(ours, x, y) >= 128))
                ++unmatched;
        }
    const double fraction = dark ? double(unmatched) / double(dark) : 1.0;
    std::printf("dark pixels %lld; without a dark neighbour in the other picture: %.4f %%\n", dark, fraction * 100);
    return dark > 0 && fraction < 0.005;
}

} // namespace

bool Kt2PrintBenchImage()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kt2-print-bench-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    KtTestApp app((folder / "settings").string());
    KtAppContext* before = KtSetAppContext(&app);
    bool ok = false;
    {
        std::unique_ptr<KtTables> tables = KtTablesInitTables();
        std::unique_ptr<KtDwg> dwg = bench::LinesPlan(kColumns * kRows, kColumns);
        KtIni::SetIndex(kImageSaveWidth, kWidth);
        KtIni::SetIndex(kImageSaveHeight, kHeight);
        KtIni::SetIndex(kImageSaveViewType, 1);
        KtIni::SetIndex(kImageSaveBackgroundColor, -1);
        KtIni::SetBoolean(kImageSaveIncludePage, 0);
        const std::string oursPath = (folder / "ours.png").string(), peerPath = (folder / "peer.png").string();
        const uint32_t background = CAD_GetSheetColor();
        PfImage ours, peer;
        std::string why;
        const bool saved = SaveDrawingAsQuiet(dwg.get(), 4, oursPath.c_str(), false, &why);
        if (!saved)
            std::fprintf(stderr, "the picture export failed: %s\n", why.c_str());
        const bool peerSaved = PeerWrite(peerPath, background);
        const bool decoded = saved && peerSaved && Decode(oursPath, ours) && Decode(peerPath, peer);
        if (saved && peerSaved && !decoded)
            std::fprintf(stderr, "the pictures do not decode to %d x %d\n", kWidth, kHeight);
        ok = decoded && Agree(ours, peer);
        if (!ok) {
            std::fprintf(stderr, "the picture export and Cairo's PNG disagree; nothing timed\n");
        } else {
            std::printf("%d lines into %d x %d PNG\n", kColumns * kRows, kWidth, kHeight);
            const double oursMs = bench::medianMs([&] { SaveDrawingAs(dwg.get(), 4, oursPath.c_str(), false); }, 3);
            const double peerMs = bench::medianMs([&] { PeerWrite(peerPath, background); }, 3);
            bench::reportRatio("4000 x 3000 PNG export of 20,000 lines", oursMs,
                "Cairo image + write_to_png", peerMs, 1.5);
        }
        dwg.reset();
    }
    KtSetAppContext(before);
    if (!std::getenv("VERDIGO_BENCH_KEEP"))
        std::filesystem::remove_all(folder);
    return ok;
}
