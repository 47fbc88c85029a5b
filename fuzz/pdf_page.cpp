// Page 1 of a PDF held in the bytes, rendered as a PNG: either false with
// no file left, or a PNG that Cairo's reader decodes, within the pixel limit.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/render/KtPdfPage.h"
#include "platform/PfImage.h"

#include <cairo-pdf.h>
#include <cairo.h>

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

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string truncated = Pdf(144, 72, 1);
    truncated.resize(truncated.size() / 2);
    return {
        Pdf(144, 72, 1),
        Pdf(612, 792, 3),
        Pdf(1, 20000, 1),
        truncated,
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n",
        "%PDF-1.7\n",
    };
}

// A page of 200 x 200 inches: rendered within the pixel limit, but slow
// enough to be run once rather than mutated.
std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {{"huge_page", [] { return Pdf(14400, 14400, 1); }}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string png = (FuzzFolder() / "page.png").string();
    std::error_code ec;
    std::filesystem::create_directories(FuzzFolder(), ec);
    std::filesystem::remove(png, ec);
    if (!KtPdfPageToPng(reinterpret_cast<const char*>(data), size, png)) {
        if (std::filesystem::exists(png))
            std::abort();
        return 0;
    }
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        std::abort();
    const double pixels = double(cairo_image_surface_get_width(image)) * cairo_image_surface_get_height(image);
    if (pixels <= 0 || pixels > double(PfImage::kMaxPixels))
        std::abort();
    cairo_surface_destroy(image);
    std::filesystem::remove(png, ec);
    return 0;
}
