/*
 * Turns the first page of a PDF, from memory or from a file, into a PNG. Both entry points quiet
 * the library, open the document and pass it to render, which asks KtPdfPagePpi for a resolution
 * within the pixel limits before it draws and saves. When rendering fails, the entry points remove
 * the output file.
 */
#include "core/render/KtPdfPage.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/hv/HvFile.h"
#include "platform/PfImage.h"

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMaxSide = 32767;
static_assert(kPdfPageMaxPixels == PfImage::kMaxPixels, "the page keeps within the imaging layer's limit");

void quiet(const std::string&, void*) {}

// A one-page document of one point square, kept open for the program's
// life: the library sets up its shared tables with its first open document
// and drops them with its last, so that without one kept open every page
// read would build them again.
constexpr char kKeptOpen[] = "%PDF-1.4\n"
                             "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                             "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                             "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] >> endobj\n"
                             "trailer << /Root 1 0 R >>\n%%EOF\n";

// The library's complaints about damaged files go nowhere: the answer says it.
void silenceLibrary()
{
    // The comma gives the void call a value, so that a static can hold it and the call runs once.
    // It comes before the first document is opened, so complaints about that one are swallowed
    // too.
    static const bool done = (poppler::set_debug_error_function(&quiet, nullptr), true);
    (void)done;
    // The library reads raw data in place without copying it, so the bytes must outlive the
    // document, as a constant at file level does. The - 1 leaves out the string's closing zero.
    static const std::unique_ptr<poppler::document> keptOpen(
        poppler::document::load_from_raw_data(kKeptOpen, int(sizeof kKeptOpen - 1)));
}

bool render(poppler::document* doc, const std::string& pngPath, double wantedPpi, uint64_t maxPixels)
{
    // A null document is accepted, so callers can hand over the result of a failed load. A locked
    // document still waits for its password and cannot be drawn.
    if (!doc || doc->is_locked() || doc->pages() < 1)
        return false;
    std::unique_ptr<poppler::page> page(doc->create_page(0));
    if (!page)
        return false;
    const poppler::rectf box = page->page_rect(poppler::media_box);
    double w = box.width() / kPointsPerInch;
    double h = box.height() / kPointsPerInch;
    if (page->orientation() == poppler::page::landscape || page->orientation() == poppler::page::seascape)
        std::swap(w, h);
    const double ppi = KtPdfPagePpi(w, h, wantedPpi, maxPixels);
    if (ppi <= 0)
        return false;
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    const poppler::image picture = renderer.render_page(page.get(), ppi, ppi);
    if (!picture.is_valid() || picture.width() <= 0 || picture.height() <= 0)
        return false;
    // The PNG records its resolution as a whole number, so 103.417 is drawn as such but noted as
    // 103.
    return picture.save(pngPath, "png", int(std::lround(ppi)));
}

// A new file only the user can read in the temporary folder, kept closed.
std::string privateTempFile()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    std::string pattern = (folder / "verdigo-pdf-XXXXXX.png").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The 4 is the length of ".png", which mkstemps must keep while it overwrites the X's before
    // it. It does so in place, hence the writable copy ending in a zero.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        return {};
    close(fd);
    return name.data();
}

} // namespace

// The wanted resolution is only ever lowered, first by the longer side and then by the area. For
// 8.5 by 11 inches at 300 with maxPixels 1,000,000, the side allows about 2978 and the area
// sqrt(1000000 / 93.5) = 103.4175, so the answer is 103.417. Zero means that no picture can be
// made.
double KtPdfPagePpi(double widthInches, double heightInches, double wantedPpi, uint64_t maxPixels)
{
    if (!std::isfinite(widthInches) || !std::isfinite(heightInches) || widthInches <= 0 || heightInches <= 0 ||
        !std::isfinite(wantedPpi) || wantedPpi <= 0)
        return 0;
    double ppi = wantedPpi;
    ppi = std::min(ppi, kMaxSide / std::max(widthInches, heightInches));
    const double pixels = double(std::min(maxPixels, uint64_t(PfImage::kMaxPixels)));
    ppi = std::min(ppi, std::sqrt(pixels / (widthInches * heightInches)));
    // A page that would not give one whole pixel a side is no picture.
    if (widthInches * ppi < 1 || heightInches * ppi < 1)
        return 0;
    // Rounding goes down, since rounding up could pass the limits just applied.
    return std::floor(ppi * 1000) / 1000;
}

bool KtPdfPageToPng(const char* data, size_t size, const std::string& pngPath, double ppi, uint64_t maxPixels)
{
    silenceLibrary();
    // The library takes the length as an int. This return comes before any output, so a file
    // already at pngPath stays, while a failure further down removes it.
    if (!data || size == 0 || size > size_t(INT_MAX))
        return false;
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_raw_data(data, int(size)));
    const bool ok = render(doc.get(), pngPath, ppi, maxPixels);
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(pngPath, ec);
    }
    return ok;
}

extern "C" bool ConvertPDFtoPNG(const char* pdfPath, HvFile* png)
{
    silenceLibrary();
    if (!pdfPath || !*pdfPath || !png)
        return false;
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdfPath));
    if (!doc)
        return false;
    const std::string path = privateTempFile();
    if (path.empty())
        return false;
    if (!render(doc.get(), path, kPdfPagePpi, kPdfPageMaxPixels)) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return false;
    }
    // On success the temporary file stays on disk and png receives its path; removing it is not
    // done here.
    png->Set(path.c_str());
    return true;
}
