// Page 1 of a PDF as a PNG: pages written by Cairo's PDF surface come back at
// 150 pixels an inch with their colours where they were drawn (read by
// Cairo's PNG reader), in a private temporary file of its own; a locked file
// (encrypted by qpdf), a damaged one and a missing one give false and leave
// nothing; a page of 200 x 200 inches stays within the pixel limit.
#include "core/render/KtPdfPage.h"

#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/hv/HvFile.h"
#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// A page of width x height inches, its left half red and right half blue.
void WritePdf(const std::string& path, double widthInches, double heightInches)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), widthInches * 72, heightInches * 72);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, widthInches * 36, heightInches * 72);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, widthInches * 36, 0, widthInches * 36, heightInches * 72);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

// The red, green and blue of a pixel of an ARGB32 surface.
uint32_t Rgb(cairo_surface_t* png, int x, int y)
{
    const unsigned char* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    return argb & 0xFFFFFF;
}

class KtPdfPageTest : public testing::Test {
protected:
    // The temporary folder of the conversions is one of the test's own, so
    // that what they leave there can be counted.
    void SetUp() override
    {
        const char* was = std::getenv("TMPDIR");
        m_tmpBefore = was ? was : "";
        m_hadTmp = was != nullptr;
        std::filesystem::create_directories(m_temp.String());
        setenv("TMPDIR", m_temp.String().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadTmp)
            setenv("TMPDIR", m_tmpBefore.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string Path(const char* name) const { return m_folder.String() + "/" + name; }
    static long TempFiles()
    {
        return long(std::distance(std::filesystem::directory_iterator(std::filesystem::temp_directory_path()),
            std::filesystem::directory_iterator()));
    }

    PfTestFolder m_folder{"pdfpage"};
    PfTestFolder m_temp{"pdfpage-temp"};
    std::string m_tmpBefore;
    bool m_hadTmp = false;
};

TEST_F(KtPdfPageTest, ThePageComesBackAtOneHundredFiftyPixelsAnInch)
{
    const std::string pdf = Path("two-by-one.pdf");
    WritePdf(pdf, 2, 1);
    HvFile png;
    ASSERT_TRUE(ConvertPDFtoPNG(pdf.c_str(), &png));
    const std::string path = png.Text();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(std::filesystem::path(path).filename(), "tmp.png");
    struct stat st = {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // the user's own

    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 300);
    EXPECT_EQ(cairo_image_surface_get_height(image), 150);
    EXPECT_EQ(Rgb(image, 75, 75), 0xFF0000u);
    EXPECT_EQ(Rgb(image, 225, 75), 0x0000FFu);
    cairo_surface_destroy(image);

    // A second conversion gets a file of its own.
    HvFile again;
    ASSERT_TRUE(ConvertPDFtoPNG(pdf.c_str(), &again));
    EXPECT_NE(again.Text(), path);
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(m_temp.String()));
    std::filesystem::remove(path);
    std::filesystem::remove(again.Text());
}

TEST_F(KtPdfPageTest, LockedDamagedAndMissingFilesGiveFalse)
{
    const std::string pdf = Path("plain.pdf");
    WritePdf(pdf, 1, 1);
    const std::string locked = Path("locked.pdf");
    const int rc = PfRunProgram({"qpdf", "--encrypt", "secret", "owner", "256", "--", pdf, locked}).value_or(-1);
    ASSERT_EQ(rc, 0) << "qpdf";
    {
        std::ofstream out(Path("damaged.pdf"), std::ios::binary);
        out << "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    }
    const long before = TempFiles();
    for (const std::string& path : {locked, Path("damaged.pdf"), Path("missing.pdf"), std::string()}) {
        SCOPED_TRACE(path);
        HvFile png;
        png.Set("/untouched");
        EXPECT_FALSE(ConvertPDFtoPNG(path.c_str(), &png));
        EXPECT_EQ(png.Text(), "/untouched");
    }
    EXPECT_EQ(TempFiles(), before); // no file left behind
}

TEST_F(KtPdfPageTest, AHugePageStaysWithinThePixelLimit)
{
    const double ppi = KtPdfPagePpi(200, 200);
    EXPECT_GT(ppi, 0);
    EXPECT_LE(200 * ppi * 200 * ppi, double(PfImage::kMaxPixels));
    EXPECT_EQ(KtPdfPagePpi(2, 1), 150);
    EXPECT_EQ(KtPdfPagePpi(0, 1), 0);
    EXPECT_EQ(KtPdfPagePpi(std::nan(""), 1), 0);
    EXPECT_EQ(KtPdfPagePpi(1e300, 1e300), 0);
    // 300 inches long and 1 wide: the long side limits it.
    EXPECT_LE(300 * KtPdfPagePpi(300, 1), 32767);

    const std::string pdf = Path("huge.pdf");
    WritePdf(pdf, 200, 200);
    HvFile png;
    ASSERT_TRUE(ConvertPDFtoPNG(pdf.c_str(), &png));
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.Text().c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const double pixels = double(cairo_image_surface_get_width(image)) * cairo_image_surface_get_height(image);
    EXPECT_LE(pixels, double(PfImage::kMaxPixels));
    EXPECT_GT(pixels, 1e6);
    cairo_surface_destroy(image);
    std::filesystem::remove(png.Text());
}

// A caller asking for less: the resolution asked for, or less to keep within
// its own pixel budget (sqrt(65536 / (20 x 20)) = 12.8 pixels an inch); a
// budget above the imaging layer's limit does not pass that limit.
TEST_F(KtPdfPageTest, ASmallerResolutionOrPixelBudgetIsKept)
{
    EXPECT_EQ(KtPdfPagePpi(10, 10, 24, 65536), 24);
    EXPECT_EQ(KtPdfPagePpi(20, 20, 24, 65536), 12.8);
    EXPECT_EQ(KtPdfPagePpi(2, 1, 0, 65536), 0);
    EXPECT_EQ(KtPdfPagePpi(2, 1, std::nan(""), 65536), 0);
    EXPECT_EQ(KtPdfPagePpi(200, 200, 150, uint64_t(1) << 40), KtPdfPagePpi(200, 200));

    const std::string pdf = Path("letter.pdf");
    WritePdf(pdf, 8.5, 11);
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::string png = Path("small.png");
    ASSERT_TRUE(KtPdfPageToPng(bytes.data(), bytes.size(), png, 24, 65536));
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    // 8.5 x 24 = 204 and 11 x 24 = 264 pixels (within the budget of 65536).
    EXPECT_EQ(cairo_image_surface_get_width(image), 204);
    EXPECT_EQ(cairo_image_surface_get_height(image), 264);
    cairo_surface_destroy(image);
}

} // namespace
