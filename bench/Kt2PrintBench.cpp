// The print benchmark: a 100,000-line plan printed over 2 x 2 pages to the
// PDF printer, against Cairo drawing the same lines per page into a PDF
// surface of the same page size. Before timing: both files hold four pages
// (pdfinfo) and page 1 rasterised by pdftoppm agrees. Then the DWF case
// (Kt2PrintBenchDwf.cpp) and, where built, the picture case
// (Kt2PrintBenchImage.cpp); each prints its ratio with "ok" or "MISSED".
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbLine.h"
#include "core/print/CAD_PrintJob.h"
#include "core/print/CAD_PrintValues.h"
#include "core/print/KtPrinter.h"
#include "core/print/KtPrinterDevice.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

bool Kt2PrintBenchDwf();
#ifdef VERDIGO_PRINT_BENCH_IMAGE
bool Kt2PrintBenchImage();
#endif

namespace {

// 40 x 30 units at 0.4 inch a unit: 16 x 12 inches on a letter page of
// 8.5 x 11: two pages across and two down. The 100,000 lines are 50 copies
// of 2,000 strokes, one in each cell of 50 x 40, so that the pages stay
// mostly white and their ink can be compared place by place.
constexpr int kColumns = 50, kRows = 40, kStrokes = kColumns * kRows, kLines = 100000;
constexpr double kScale = 0.4;
constexpr double kCellX = 40.0 / kColumns, kCellY = 30.0 / kRows;
// The stroke of line i: from its cell's lower-left corner, across three
// quarters of the cell and up half of it.
void Stroke(int i, double& x, double& y)
{
    const int cell = i % kStrokes;
    x = (cell % kColumns) * kCellX;
    y = (cell / kColumns) * kCellY;
}

std::string Run(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        ::pclose(p);
    }
    return out;
}

int Pages(const std::string& pdf)
{
    const std::string info = Run("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

PfImage FirstPage(const std::string& pdf, const std::string& base)
{
    // Without smoothing every line is whole pixels, in both renderings alike.
    Run("pdftoppm -r 40 -aa no -aaVector no -png -singlefile '" + pdf + "' '" + base + "' 2>/dev/null");
    std::ifstream in(base + ".png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PfImage image;
    PfDecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image);
    return image;
}

struct Plan {
    KtDwg& dwg;
    std::string folder;
    // The PDF printer's page, read by the printing layer.
    int width = 0, height = 0, ppi = 0;
    double ppu = 0;

    std::string Ours()
    {
        const std::string path = folder + "/ours.pdf";
        CAD_PrintDrawing(nullptr, dwg, 1);
        return path;
    }
    // The same lines per tile with Cairo, device pixel (0, 0) at the page's
    // top-left, a unit ppu pixels.
    std::string Peer()
    {
        const std::string path = folder + "/peer.pdf";
        const double pt = 72.0 / ppi;
        cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width * pt, height * pt);
        cairo_t* cr = cairo_create(surface);
        const double tileW = width / ppu, tileH = height / ppu;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) {
                const double x0 = column * tileW, y0 = row * tileH;
                cairo_save(cr);
                cairo_scale(cr, pt, pt);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_set_line_width(cr, 1);
                for (int i = 0; i < kLines; ++i) {
                    double x = 0, y = 0;
                    Stroke(i, x, y);
                    cairo_move_to(cr, (x - x0) * ppu, (height - 1) - (y - y0) * ppu);
                    cairo_line_to(cr, (x + kCellX * 0.75 - x0) * ppu, (height - 1) - (y + kCellY * 0.5 - y0) * ppu);
                }
                cairo_stroke(cr);
                cairo_restore(cr);
                cairo_show_page(cr);
            }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        return path;
    }
};

bool PrintCase()
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("kt2-print-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    bool ok = false;
    {
        KtTestApp app(folder + "/settings");
        KtAppContext* appBefore = KtSetAppContext(&app);
        KtTestNumberSettings numbers;
        KtNumberSettingSource* numbersBefore = KtSetNumberSettingSource(&numbers);
        KtTestAppFlags flags;
        KtAppCommands* flagsBefore = KtSetAppCommands(&flags);
        KtDwgHost host;
        KtDwgHost* hostBefore = KtDwgSetHost(&host);
        {
            std::unique_ptr<KtTables> tables = KtTablesInitTables();
            auto dwg = std::make_unique<KtDwg>();
            dwg->Create();
            for (int i = 0; i < kLines; ++i) {
                double x = 0, y = 0;
                Stroke(i, x, y);
                (new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + kCellX * 0.75, y + kCellY * 0.5, 0)))
                    ->AddToDwg(dwg->EntityHost(), dwg->GetListMain(), 0);
            }
            KtPrinterDevices::Clear();
            KtThePrinter().ReadDevice();
            dwg->SetDrawingScale(kScale);
            dwg->SetPrintSizingMethod(kPrintScaled);
            dwg->SetPageOrient(1);
            dwg->SetSheetMargin(KtGeBox3d());
            dwg->SetMarquee({}, {}, KtGeBox2d(0, 0, 40, 30), KtGeBox3d(), nullptr);
            dwg->SetPrintView(kPrintViewMarquee);
            KtPrintJobHost jobHost;
            jobHost.askOutputFile = [&](PfWindow*, const std::string&) { return folder + "/ours.pdf"; };
            const KtPrintJobHost jobBefore = KtPrintSetJobHost(jobHost);
            CAD_PrintGetValues(*dwg, kPrintValuesRelease, 1);
            const KtDwgPrintValues& pv = dwg->PrintValues();
            Plan plan{*dwg, folder, pv.printableSize[0], pv.printableSize[1], pv.pixelsPerInch[0],
                kScale * pv.pixelsPerInch[0]};
            int across = 0, down = 0;
            CAD_PrintTileCount(*dwg, across, down);
            const std::string ours = plan.Ours();
            const std::string peer = plan.Peer();
            const int oursPages = Pages(ours), peerPages = Pages(peer);
            const PfImage a = FirstPage(ours, folder + "/ours1"), b = FirstPage(peer, folder + "/peer1");
            // Page 1 compared place by place: each inked pixel of either has
            // ink in the other at the same place, or within one pixel (a line
            // ending on a pixel edge falls either way).
            long total = 0, oursInk = 0, peerInk = 0, both = 0, oursNear = 0, peerNear = 0;
            const bool sameSize = a.Width() == b.Width() && a.Height() == b.Height() && a.Width() > 0;
            auto ink = [](const PfImage& image, int x, int y) {
                return x >= 0 && y >= 0 && x < image.Width() && y < image.Height() && image.Pixel(x, y).r < 128;
            };
            auto near = [&](const PfImage& image, int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (ink(image, x + dx, y + dy))
                            return true;
                return false;
            };
            if (sameSize)
                for (int y = 0; y < a.Height(); ++y)
                    for (int x = 0; x < a.Width(); ++x) {
                        ++total;
                        const bool p = ink(a, x, y), q = ink(b, x, y);
                        oursInk += p;
                        peerInk += q;
                        both += p && q;
                        oursNear += p && near(b, x, y);
                        peerNear += q && near(a, x, y);
                    }
            const double oursMatched = oursInk ? double(oursNear) / double(oursInk) : 0;
            const double peerMatched = peerInk ? double(peerNear) / double(peerInk) : 0;
            const long either = oursInk + peerInk - both;
            const double inkedShare = total ? double(oursInk) / double(total) : 0;
            std::printf("print: %d x %d tiles; pages %d and %d; page 1 at 40 ppi: %.1f %% inked (Cairo %.1f %%), "
                        "%.1f %% of the ink in both at the same pixel, %.2f %% of ours and %.2f %% of Cairo's "
                        "within a pixel of the other's\n",
                across, down, oursPages, peerPages, inkedShare * 100, total ? peerInk * 100.0 / double(total) : 0.0,
                either ? both * 100.0 / double(either) : 0.0, oursMatched * 100, peerMatched * 100);
            // Page 1 carries a quarter of the plan, and is mostly paper.
            ok = across == 2 && down == 2 && oursPages == 4 && peerPages == 4 && sameSize && inkedShare > 0.01
                && inkedShare < 0.5 && oursMatched >= 0.97 && peerMatched >= 0.97;
            if (!ok) {
                std::fprintf(stderr, "the print and the Cairo pages disagree; nothing timed\n");
            } else {
                const double oursMs = bench::medianMs([&] { plan.Ours(); }, 3);
                const double peerMs = bench::medianMs([&] { plan.Peer(); }, 3);
                bench::reportRatio("100,000-line plan over 2 x 2 pages to the PDF printer", oursMs,
                    "the same lines per page, Cairo PDF surface", peerMs, 1.5);
            }
            KtPrintSetJobHost(jobBefore);
            dwg.reset();
        }
        KtDwgSetHost(hostBefore);
        KtSetAppCommands(flagsBefore);
        KtSetNumberSettingSource(numbersBefore);
        KtSetAppContext(appBefore);
    }
    std::filesystem::remove_all(folder);
    return ok;
}

} // namespace

int main()
{
    bool ok = PrintCase();
    ok = Kt2PrintBenchDwf() && ok;
#ifdef VERDIGO_PRINT_BENCH_IMAGE
    ok = Kt2PrintBenchImage() && ok;
#endif
    return ok ? 0 : 1;
}
