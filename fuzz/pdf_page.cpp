// Page 1 of a PDF held in the bytes, rendered as a PNG: either false with
// no file left, or a PNG that Cairo's reader decodes, within the pixel limit.
// The pages are rendered small (a few pixels an inch, a small pixel budget)
// so that a page the mutations make huge costs no more than a small one: the
// reading of the file is what is fuzzed, the full resolution is the tests'.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/render/KtPdfPage.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A PDF of pages of width x height points, each with a filled square and a line.
std::string Pdf(double width, double height, int pages)
{
    std::string out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &out, width, height);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < pages; ++i) {
        cairo_set_source_rgb(cr, 0.2 * i, 0.5, 0.1);
        cairo_rectangle(cr, width / 4, height / 4, width / 2, height / 2);
        cairo_fill(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, width, height);
        cairo_stroke(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out;
}

constexpr double kFuzzPpi = 24;
constexpr uint64_t kFuzzMaxPixels = 1 << 16;

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string truncated = Pdf(144, 72, 1);
    truncated.resize(truncated.size() / 2);
    return {
        Pdf(144, 72, 1),
        Pdf(612, 792, 3),
        Pdf(1, 20000, 1),
        Pdf(14400, 14400, 1), // 200 x 200 inches
        truncated,
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n",
        "%PDF-1.7\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string png = (FuzzFolder() / "page.png").string();
    std::error_code ec;
    std::filesystem::create_directories(FuzzFolder(), ec);
    std::filesystem::remove(png, ec);
    if (!KtPdfPageToPng(reinterpret_cast<const char*>(data), size, png, kFuzzPpi, kFuzzMaxPixels)) {
        if (std::filesystem::exists(png))
            std::abort();
        return 0;
    }
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        std::abort();
    // The budget, with one more row and column for the rounding of the sides.
    const double width = cairo_image_surface_get_width(image);
    const double height = cairo_image_surface_get_height(image);
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 ||
        width * height > double(kFuzzMaxPixels) + width + height + 1)
        std::abort();
    cairo_surface_destroy(image);
    std::filesystem::remove(png, ec);
    return 0;
}
