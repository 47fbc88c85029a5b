// Picture files beyond BMP: a PNG written by Cairo and a JPEG written by
// ImageMagick come back with their sizes and colours, transparency over
// white; page 1 of a PDF written by Cairo comes back at 150 pixels an inch
// and its temporary PNG is gone; a damaged or lying file leaves the bitmap.
#include "core/render/KtBitmap.h"

#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/PfImageEncoder.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// Each test writes its own input with Cairo, an external program or raw bytes, passes it through
// KtBitmap and checks the size and a few single pixels. The save tests go the other way and let
// the identify program name the format of what was written. The fixture keeps the test's files in
// one folder and points TMPDIR at a second one, so a temporary file left behind by a load shows up
// as a folder that is not empty. The convert and identify programs must be runnable for the tests
// that call them.
class KtBitmapLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* was = std::getenv("TMPDIR");
        // Keeps an unset variable apart from one set to an empty string, as TearDown restores the
        // two differently.
        m_hadTmp = was != nullptr;
        // Copied before setenv below, because changing the variable may invalidate the pointer
        // that getenv returned.
        m_tmpBefore = was ? was : "";
        // The folder has to exist even if a load writes nothing there, since is_empty throws on a
        // missing path.
        std::filesystem::create_directories(m_temp.String());
        setenv("TMPDIR", m_temp.String().c_str(), 1);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so without this later tests would inherit
        // this test's folder.
        if (m_hadTmp)
            setenv("TMPDIR", m_tmpBefore.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string Path(const char* name) const { return m_folder.String() + "/" + name; }

    PfTestFolder m_folder{"bitmapload"};
    PfTestFolder m_temp{"bitmapload-temp"};
    std::string m_tmpBefore;
    bool m_hadTmp = false;
};

// 4 x 2 pixels: red, green, blue, half-transparent black on the top row.
void WritePng(const std::string& path)
{
    // A new image surface starts fully clear, so the half-transparent black drawn over it keeps
    // its alpha of 0.5.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
    cairo_t* cr = cairo_create(s);
    const double colours[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 0.5}};
    for (int x = 0; x < 4; ++x) {
        cairo_set_source_rgba(cr, colours[x][0], colours[x][1], colours[x][2], colours[x][3]);
        // The height of 2 gives both rows the same colours, which is why a test can read the grey
        // at row 1.
        cairo_rectangle(cr, x, 0, 1, 2);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // A failed assertion returns from this helper only; the calling test runs on until its own
    // check of Load.
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

TEST_F(KtBitmapLoadTest, APngComesBackWithItsColoursAndTransparencyOverWhite)
{
    const std::string png = Path("four.png");
    WritePng(png);
    KtBitmap b;
    ASSERT_TRUE(b.Load(png));
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.ColorAtPosition(0, 0), 0x0000FFu); // COLORREF: red in the low byte
    EXPECT_EQ(b.ColorAtPosition(1, 0), 0x00FF00u);
    EXPECT_EQ(b.ColorAtPosition(2, 0), 0xFF0000u);
    // Half black over white: about 128 grey.
    const uint32_t grey = b.ColorAtPosition(3, 1);
    // Half of white's 255 is 127.5; the tolerance of 2 leaves room for alpha and blending being
    // rounded to 8 bits.
    EXPECT_NEAR(int(grey & 0xFF), 128, 2);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
}

TEST_F(KtBitmapLoadTest, AJpegOfImageMagickComesBackWithItsSize)
{
    const std::string jpg = Path("grey.jpg");
    const auto rc = PfRunProgram({"convert", "-size", "40x30", "xc:#808080", jpg});
    // The result may hold no exit status, so it is tested before it is dereferenced.
    ASSERT_TRUE(rc && *rc == 0) << "ImageMagick convert";
    KtBitmap b;
    ASSERT_TRUE(b.Load(jpg));
    EXPECT_EQ(b.Width(), 40);
    EXPECT_EQ(b.Height(), 30);
    // JPEG is lossy, so the grey 0x80 (128) is only expected to within 3.
    EXPECT_NEAR(int(b.ColorAtPosition(20, 15) & 0xFF), 128, 3);
}

TEST_F(KtBitmapLoadTest, PageOneOfAPdfComesBackAndItsTemporaryFileGoes)
{
    const std::string pdf = Path("page.pdf");
    // Cairo measures PDF pages in points of 1/72 inch: 144 x 72 is 2 x 1 inches, hence 300 x 150
    // pixels below.
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 144, 72);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0.5, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so the file is complete before it is loaded.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    KtBitmap b;
    ASSERT_TRUE(b.Load(pdf));
    EXPECT_EQ(b.Width(), 300);
    EXPECT_EQ(b.Height(), 150);
    // Green is the second byte of a COLORREF, and 0.5 of 255 is 127.5.
    EXPECT_NEAR(int((b.ColorAtPosition(150, 75) >> 8) & 0xFF), 128, 2);
    EXPECT_TRUE(std::filesystem::is_empty(m_temp.String()));
    // The overload that fills a KtDib must clean up its temporary file as well.
    KtDib dib;
    ASSERT_TRUE(b.Load(pdf, dib));
    EXPECT_TRUE(dib);
    EXPECT_TRUE(std::filesystem::is_empty(m_temp.String()));
}

TEST_F(KtBitmapLoadTest, ADamagedOrLyingFileLeavesTheBitmap)
{
    const std::string good = Path("good.png");
    WritePng(good);
    KtBitmap b;
    ASSERT_TRUE(b.Load(good));
    // A PNG header that announces 100000 x 100000 pixels, and a cut file.
    static const char kLying[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0";
    // The explicit length keeps the zero bytes inside the data, where a plain C string would end,
    // and drops the literal's terminator.
    const std::string lying(kLying, sizeof kLying - 1);
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before Load reads it.
    std::ofstream(Path("lying.png"), std::ios::binary) << lying;
    static const char kCut[] = "\xff\xd8\xff\xe0\0\x10JFIF";
    std::ofstream(Path("cut.jpg"), std::ios::binary) << std::string(kCut, sizeof kCut - 1);
    std::ofstream(Path("empty.gif"), std::ios::binary);
    // The last name is never created and stands for a file that does not exist.
    for (const char* name : {"lying.png", "cut.jpg", "empty.gif", "missing.tif"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(b.Load(Path(name)));
        // The width of good.png must survive each failure in turn, as the same bitmap is used
        // throughout.
        EXPECT_EQ(b.Width(), 4);
        KtDib dib;
        EXPECT_FALSE(b.Load(Path(name), dib));
        EXPECT_FALSE(dib);
    }
}

// What ImageMagick's identify says of a file: "FORMAT WIDTHxHEIGHT" (BMP3: the
// Windows 3 header).
std::string Identify(const std::string& path)
{
    std::string out;
    const auto rc = PfRunProgram({"identify", "-format", "%m %wx%h", path}, &out);
    // The fallback text equals no expected identification, so a failed run shows up in the
    // caller's comparison.
    return rc && *rc == 0 ? out : std::string("identify failed");
}

TEST_F(KtBitmapLoadTest, EncodersAreFoundByTheirExactMimeType)
{
    // Matching is case-sensitive and does not trim, so a capitalised type or a trailing space
    // gives -1.
    const struct {
        const char* mime;
        int position;
    } cases[] = {
        {"image/bmp", 0}, {"image/jpeg", 1}, {"image/gif", 2}, {"image/tiff", 3}, {"image/png", 4},
        {"IMAGE/PNG", -1}, {"image/png ", -1}, {"image/x-icon", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mime);
        PfClsid clsid;
        EXPECT_EQ(KtBitmap::GetEncoderClsid(c.mime, &clsid), c.position);
        if (c.position >= 0) {
            // The returned position is also the index into the encoder list, so both answers must
            // name the same encoder.
            EXPECT_EQ(clsid, PfImageEncoders()[size_t(c.position)].clsid);
        }
    }
    EXPECT_EQ(KtBitmap::GetEncoderClsid(nullptr, nullptr), -1);
}

TEST_F(KtBitmapLoadTest, SavedPicturesAreWhatTheirTypeSays)
{
    const std::string png = Path("four.png");
    WritePng(png);
    KtBitmap b;
    ASSERT_TRUE(b.Load(png));
    const struct {
        int type;
        const char* name;
        const char* identified;
    } cases[] = {
        {KtBitmap::kSaveAsPng, "out.png", "PNG 4x2"},
        {KtBitmap::kSaveAsJpeg, "out.jpg", "JPEG 4x2"},
        {KtBitmap::kSaveAsBmp, "out.bmp", "BMP3 4x2"},
        {KtBitmap::kSaveAsTiff, "out.tif", "TIFF 4x2"},
        {KtBitmap::kSaveAsGif, "out.gif", "GIF 4x2"},
        {9, "nine.bmp", "BMP3 4x2"}, // a type outside the table is BMP
        {-1, "minus.bmp", "BMP3 4x2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(b.SaveAs(Path(c.name).c_str(), c.type));
        EXPECT_EQ(Identify(Path(c.name)), c.identified);
    }
}

TEST_F(KtBitmapLoadTest, AFailedSaveSaysSoAndAnswersFalse)
{
    // Collects the message boxes, so the failed save's text can be read from it.
    PfTestUi ui;
    KtBitmap b;
    const std::string png = Path("four.png");
    WritePng(png);
    ASSERT_TRUE(b.Load(png));
    const std::string nowhere = Path("no-such-folder/out.png");
    EXPECT_FALSE(b.SaveAs(nowhere.c_str(), KtBitmap::kSaveAsPng));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Cannot create file " + nowhere);
    // The failed save must not create the missing folder either, or this path could exist.
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    // An empty path and an empty bitmap save nothing.
    EXPECT_FALSE(b.SaveAs("", KtBitmap::kSaveAsPng));
    KtBitmap empty;
    EXPECT_FALSE(empty.SaveAs(Path("empty.png").c_str(), KtBitmap::kSaveAsPng));
    EXPECT_FALSE(std::filesystem::exists(Path("empty.png")));
}

} // namespace
