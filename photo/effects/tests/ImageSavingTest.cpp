// Saving a window's picture by the ending of the chosen name, the encoder
// lookup, the PDF path and its refusal while the writer is missing, the
// JPEG frame reader and the editor's texts.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstring>
#include <filesystem>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "photo/effects/EditorServices.h"
#include "photo/effects/ImageSaving.h"
#include "photo/effects/tests/EffectsTestSupport.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// The recording bridge, with a window that shows a picture.
class WindowUi : public PfTestUi {
public:
    PfImage shown;
    bool RenderWindowImage(PfWindow*, PfImage& image) override
    {
        // A WindowUi that has not been given a picture holds an empty one, so the render reports
        // failure; the tests use this as a window that cannot be captured.
        image = shown;
        return !shown.IsEmpty();
    }
};

// A window showing a red 30 × 20 block on white, 60 × 50 in all.
PfImage WindowPicture()
{
    // The ground must be white, because the save crops to what is not white. The exact 30 × 20
    // size expected after a save depends on it.
    PfImage image(60, 50, PfRgba::Opaque(255, 255, 255));
    // The block covers columns 15 to 44 and rows 10 to 29. Its top left corner (15, 10) is what
    // the capture test looks for.
    for (int y = 10; y < 30; ++y)
        for (int x = 15; x < 45; ++x)
            image.SetPixel(x, y, PfRgba::Opaque(200, 20, 20));
    return image;
}

// Files written while it lives can grow to at most the given bytes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, the
        // write fails with an error that the saving code can report, so this has to come before
        // the limit is lowered.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Copying the old limits and changing just the soft one leaves the hard limit alone, so
        // the destructor may raise the soft limit again without special rights.
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in the reverse order: the limit is lifted while the signal is still ignored, so
        // there is no moment when a write could end the test process.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int);
};

std::vector<uint8_t> Bytes(const std::string& text)
{
    // Conversion from char to uint8_t keeps the bit pattern, so a byte such as 0x89 arrives as
    // 0x89 even where char is signed.
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(GetImageEncoderClsidTest, ExactMimeTypeOnly)
{
    PfClsid png;
    // The result is the encoder's index, or -1 when nothing matches; index 0 is a valid find,
    // hence the test for not negative.
    EXPECT_GE(GetImageEncoderClsid("image/png", &png), 0);
    PfClsid untouched;
    // A marker byte: if a failed lookup wrote to its output, the 0xAB would be gone at the check
    // below.
    untouched.bytes[0] = 0xAB;
    // Neither other letter case nor a trailing space is forgiven. This is stricter than the file
    // endings, which are compared without case.
    EXPECT_EQ(GetImageEncoderClsid("IMAGE/PNG", &untouched), -1);
    EXPECT_EQ(GetImageEncoderClsid("image/png ", &untouched), -1);
    EXPECT_EQ(untouched.bytes[0], 0xAB);
    PfClsid jpeg;
    EXPECT_EQ(GetImageEncoderClsid("image/jpeg", &jpeg), 1);
    EXPECT_NE(jpeg, png);
    EXPECT_EQ(GetImageEncoderClsid(nullptr, &jpeg), -1);
}

TEST(SaveEndingTest, EndingsComparedWithoutCase)
{
    struct Row {
        const char* path;
        SaveKind kind;
        const char* written;
    } rows[] = {
        {"a.jpg", SaveKind::Jpeg, "a.jpg"}, {"a.JPG", SaveKind::Jpeg, "a.JPG"}, {"x.jpeg", SaveKind::Jpeg, "x.jpeg"},
        {"a.tif", SaveKind::Tiff, "a.tif"}, {"a.TIFF", SaveKind::Tiff, "a.TIFF"}, {"a.PNG", SaveKind::Png, "a.PNG"},
        {"a.bmp", SaveKind::Bmp, "a.bmp"}, {"a.pdf", SaveKind::Pdf, "a.pdf"}, {"a.txt", SaveKind::Bmp, "a.txt.bmp"},
        {"a.Exif", SaveKind::Bmp, "a.Exif.bmp"}, {"a.wmf", SaveKind::Bmp, "a.wmf.bmp"}, {"noending", SaveKind::Bmp, "noending.bmp"},
        {"", SaveKind::Bmp, ".bmp"},
    };
    // A known ending is kept exactly as typed. An unknown or absent one falls back to BMP, and
    // ".bmp" is appended rather than put in place of the old ending, so "a.txt" becomes
    // "a.txt.bmp" and the empty path becomes ".bmp".
    for (const Row& r : rows) {
        std::string written;
        EXPECT_EQ(SaveEndingForPath(r.path, &written).kind, r.kind) << r.path;
        EXPECT_EQ(written, r.written);
    }
}

TEST(CaptureWindowImageTest, WholeClientOrInsetRectangle)
{
    WindowUi ui;
    EXPECT_EQ(CaptureWindowImage(PfTestWindow(), 0, 0, 0), nullptr) << "a window that cannot render";
    ui.shown = WindowPicture();
    // Zero for both sizes asks for the whole client area, and the inset of 5 is then not applied:
    // the width stays 60.
    auto whole = CaptureWindowImage(PfTestWindow(), 0, 0, 5);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Width(), 60);
    // The inset comes off each side: 52 - 2 × 5 = 42 wide and 25 - 2 × 5 = 15 high, starting at
    // the window's (5, 5).
    auto part = CaptureWindowImage(PfTestWindow(), 52, 25, 5);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Width(), 42);
    EXPECT_EQ(part->Height(), 15);
    EXPECT_EQ(part->GetPixel(10, 5), PfColor::Rgb(200, 20, 20)); // the window's (15, 10)
    // This is the window's (14, 10), the last white pixel left of the block, so a shift by one
    // column in either direction fails one of the two checks.
    EXPECT_EQ(part->GetPixel(9, 5), kPfWhite);
    // 10 - 2 × 5 leaves 0 in both directions, which gives no picture instead of one of size zero.
    EXPECT_EQ(CaptureWindowImage(PfTestWindow(), 10, 10, 5), nullptr) << "an empty rectangle";
}

// Each test drives the whole route of capture, chooser, encoding and writing through
// SaveWindowImageAs, then looks at the recorded boxes and chooser requests and at the files in its
// own folder.
class SaveWindowImageAsTest : public ::testing::Test {
protected:
    WindowUi ui;
    PfTestFolder folder;
    void SetUp() override { ui.shown = WindowPicture(); }
    std::string Save(const std::string& name)
    {
        // An empty name stands for a cancelled chooser. The returned path is the one chosen, which
        // differs from the one written when ".bmp" gets appended.
        ui.fileAnswer = name.empty() ? "" : folder.String() + "/" + name;
        SaveWindowImageAs(PfTestWindow(), 0, 0, 0);
        return ui.fileAnswer;
    }
};

TEST_F(SaveWindowImageAsTest, AsksWithTheChooserOfTheEditor)
{
    Save("a.png");
    // A fatal check, since the next line indexes the first request.
    ASSERT_EQ(ui.files.size(), 1u);
    const PfFileRequest& r = ui.files[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, "Save Effect Image");
    EXPECT_EQ(r.defaultExtension, ".jpg");
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_EQ(r.filter, kSaveImageFilter);
    EXPECT_EQ(r.parent, PfTestWindow());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SaveWindowImageAsTest, EachEndingWritesItsFormatCroppedToContent)
{
    // The name chosen, the name found on disk afterwards, and the first bytes the format must
    // have. The TIFF mark stops after "II*" because the fourth byte is zero and a literal would
    // end there anyway.
    struct Row {
        const char* name;
        const char* written;
        std::string magic;
    } rows[] = {
        {"a.png", "a.png", "\x89PNG"}, {"a.JPG", "a.JPG", std::string("\xFF\xD8\xFF\xE0", 4)},
        {"b.jpeg", "b.jpeg", std::string("\xFF\xD8\xFF\xE0", 4)}, {"a.tif", "a.tif", "II*"},
        {"a.bmp", "a.bmp", "BM"}, {"a.txt", "a.txt.bmp", "BM"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Save(r.name);
        const std::string path = folder.String() + "/" + r.written;
        const std::string bytes = PfTestReadFile(path);
        // Just the prefix is compared, so this proves the format and not the content; the decoding
        // below covers the content.
        ASSERT_EQ(bytes.compare(0, r.magic.size(), r.magic), 0);
        PfImage back;
        const std::vector<uint8_t> data = Bytes(bytes);
        // TIFF is read back with libtiff itself, while the other formats go through PfDecodeImage;
        // both ways end in the same PfImage for the shared checks.
        if (r.magic == "II*") {
            TIFF* tif = TIFFOpen(path.c_str(), "r");
            ASSERT_NE(tif, nullptr);
            uint32_t w = 0, h = 0;
            TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
            // Widening the width to size_t first keeps the product from being computed in 32 bits.
            std::vector<uint32_t> raster(size_t{w} * h);
            // Without the orientation argument libtiff puts the bottom row first in the raster,
            // which would turn the picture upside down.
            ASSERT_TRUE(TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0));
            TIFFClose(tif);
            back = PfImage(int(w), int(h));
            // The raster is one run of packed pixels, row after row: with w = 30, index 61 is
            // column 1 of row 2.
            for (uint32_t i = 0; i < raster.size(); ++i)
                back.SetPixel(int(i % w), int(i / w), PfRgba::Opaque(TIFFGetR(raster[i]), TIFFGetG(raster[i]), TIFFGetB(raster[i])));
        } else {
            ASSERT_EQ(PfDecodeImage(data.data(), data.size(), back), PfCodecStatus::Ok);
        }
        ASSERT_EQ(back.Width(), 30) << "cropped to the red block";
        ASSERT_EQ(back.Height(), 20);
        // The middle is as far from the block's edges as possible, and the tolerance of 6 leaves
        // room for the loss in JPEG; the same checks then serve all rows.
        const PfRgba mid = back.Pixel(15, 10);
        EXPECT_NEAR(mid.r, 200, 6);
        EXPECT_NEAR(mid.g, 20, 6);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SaveWindowImageAsTest, AllWhitePictureIsSavedUncropped)
{
    // With nothing but white there is no content to crop to. The full 12 × 7 must be kept rather
    // than an empty picture written.
    ui.shown = PfImage(12, 7, PfRgba::Opaque(255, 255, 255));
    Save("white.bmp");
    PfImage back;
    ASSERT_EQ(back.LoadBmp(Bytes(PfTestReadFile(folder.String() + "/white.bmp"))), PfBmpStatus::Ok);
    EXPECT_EQ(back.Width(), 12);
    EXPECT_EQ(back.Height(), 7);
}

TEST_F(SaveWindowImageAsTest, CancelledOrUncapturedWritesNothing)
{
    // Cancelling is not a failure, so it leaves neither a file nor a message.
    Save("");
    EXPECT_TRUE(PfTestFolderNames(folder.Path()).empty());
    EXPECT_TRUE(ui.boxes.empty());
    // The cancelled save above left its chooser request in the record; it must go, or the last
    // check of this test would count it.
    ui.files.clear();
    // An empty picture makes the capture fail. The capture comes before the chooser, so the user
    // is told at once and is not asked for a name first.
    ui.shown = PfImage();
    Save("a.png");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Not enough memory, couldn't create image for export.");
    EXPECT_EQ(ui.boxes[0].caption, "Verdigo Image Editor");
    EXPECT_TRUE(ui.files.empty()) << "no chooser without a picture";
}

TEST_F(SaveWindowImageAsTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    // A target in a folder that does not exist, with "%s" in its name: the
    // path is shown as it stands.
    const std::string missing = folder.String() + "/no such folder/%s %n.png";
    ui.fileAnswer = missing;
    SaveWindowImageAs(PfTestWindow(), 0, 0, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The path is inserted once into the message and not read as a format itself; otherwise its
    // "%s" and "%n" would be taken as directives with no arguments behind them.
    EXPECT_EQ(ui.boxes[0].text, "Failed to save: " + missing);
    EXPECT_EQ(ui.boxes[0].caption, "Verdigo Image Editor");

    // A name too long for the file system.
    ui.Clear();
    ui.shown = WindowPicture();
    // 4096 letters in one name exceed what common file systems take (255 bytes), so opening the
    // target fails whatever the user's rights.
    const std::string longName = folder.String() + "/" + std::string(4096, 'x') + ".png";
    ui.fileAnswer = longName;
    SaveWindowImageAs(PfTestWindow(), 0, 0, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(ui.boxes[0].text.rfind("Failed to save: ", 0), 0u);

    // A write that fails half-way (the file size limit, which binds every
    // user): the old file stays byte for byte, no temporary file is left.
    PfTestWriteFile(folder.Path() / "old.png", "old bytes");
    ui.Clear();
    ui.shown = WindowPicture();
    ui.fileAnswer = (folder.Path() / "old.png").string();
    {
        // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes let the write
        // begin and then stop it in the next chunk. The block ends before the checks, so the limit
        // is lifted again by then.
        FileSizeLimit limit(40);
        SaveWindowImageAs(PfTestWindow(), 0, 0, 0);
    }
    EXPECT_EQ(PfTestReadFile(folder.Path() / "old.png"), "old bytes");
    // Comparing the whole listing catches a leftover temporary file under whatever name it was
    // given.
    EXPECT_EQ(PfTestFolderNames(folder.Path()), std::vector<std::string>{"old.png"});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Failed to save: " + ui.fileAnswer);
}

TEST_F(SaveWindowImageAsTest, PdfRefusesWhileTheWriterIsMissing)
{
    // The test has meaning just while no writer is installed. It therefore relies on
    // PdfWriterScope putting the earlier state back in the tests that install one.
    ASSERT_FALSE(IsPdfWriterInstalled());
    Save("a.pdf");
    ASSERT_EQ(ui.boxes.size(), 1u);
    // This is text 9229 with its two places filled by the command's name and the reason.
    EXPECT_EQ(ui.boxes[0].text, "Can't execute the 'Save as PDF' command because it is not built yet");
    EXPECT_TRUE(PfTestFolderNames(folder.Path()).empty());
}

TEST(PrintWindowImageTest, RefusesWhileThePrintLibraryIsMissing)
{
    WindowUi ui;
    ui.shown = WindowPicture();
    PrintWindowImage(PfTestWindow(), 0, 0, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Can't execute the 'Print' command because it is not built yet");
    // The direct call also refuses, with 0, even when given null arguments.
    EXPECT_EQ(PrintImageEnhanced(nullptr, nullptr, 0, nullptr), 0);
}

// A stand-in PDF writer that records what it is asked and writes a
// recognisable text.
struct FakePdf {
    double width = 0, height = 0;
    int imageWidth = 0, imageHeight = 0;
    uint32_t length = 0;
    bool colour = false;
    int pages = 0;
    std::string bytes;
};
FakePdf* g_lastPdf = nullptr;
// A copy of the last finished document. The document itself is freed by the writer's final call,
// so the tests read their numbers here, after the save has returned.
FakePdf g_record;

// The entries serve one document in this order: create it with its page size in inches, add the
// JPEG, ask for the length, then copy the bytes out and free it. The void pointer from the first
// call is the handle for the others.
const PdfWriterCalls kFakeWriter = {
    [](double w, double h) -> void* {
        // Ownership passes out through the handle and ends in the last entry, which deletes it; a
        // caller that stops before that call leaks the document.
        auto* pdf = new FakePdf;
        pdf->width = w, pdf->height = h;
        g_lastPdf = pdf;
        return pdf;
    },
    [](void* p, int w, int h, uint32_t length, const uint8_t*, bool colour) {
        // The JPEG bytes are not looked at, just their count and the stated size. Counting the
        // calls lets the output text show how many pictures were added.
        auto* pdf = static_cast<FakePdf*>(p);
        pdf->imageWidth = w, pdf->imageHeight = h, pdf->length = length, pdf->colour = colour, ++pdf->pages;
        return 0;
    },
    [](void* p) {
        auto* pdf = static_cast<FakePdf*>(p);
        // The text is built here, so this call must come before the copy. For one page it is
        // "%PDF-1.3 pages 1", 16 bytes, and the caller sizes its buffer by the result.
        pdf->bytes = "%PDF-1.3 pages " + std::to_string(pdf->pages);
        return static_cast<uint32_t>(pdf->bytes.size());
    },
    [](void* p, uint8_t* buffer, uint32_t* size) {
        auto* pdf = static_cast<FakePdf*>(p);
        // Nothing is copied into a buffer that is too small, but the size reported back is the
        // full one in both cases.
        if (*size >= pdf->bytes.size())
            std::memcpy(buffer, pdf->bytes.data(), pdf->bytes.size());
        *size = static_cast<uint32_t>(pdf->bytes.size());
        // The record must be taken before the delete on the next line.
        g_record = *pdf;
        delete pdf;
    },
};

class PdfWriterScope {
public:
    // SetPdfWriterCalls returns the table that was in force; keeping it lets the destructor
    // restore it, also when a fatal check leaves the test early.
    PdfWriterScope() : m_before(SetPdfWriterCalls(&kFakeWriter)) {}
    ~PdfWriterScope() { SetPdfWriterCalls(m_before); }

private:
    const PdfWriterCalls* m_before;
};

TEST_F(SaveWindowImageAsTest, PdfPageOfThePictureAndNoTemporaryLeft)
{
    PdfWriterScope writer;
    // Temporary files are steered into a folder of the test's own, so that whatever the PDF path
    // leaves behind can be seen in the listing at the end.
    const std::string tmp = folder.String() + "/tmp";
    std::filesystem::create_directory(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    Save("a.PDF");
    unsetenv("TMPDIR");
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(PfTestReadFile(folder.Path() / "a.PDF"), "%PDF-1.3 pages 1");
    // The writer gets the cropped block, not the 60 × 50 window.
    EXPECT_EQ(g_record.imageWidth, 30);
    EXPECT_EQ(g_record.imageHeight, 20);
    EXPECT_TRUE(g_record.colour);
    // At 72 pixels an inch 30 × 20 would be about 0.42 × 0.28 inches; each side is raised to one
    // inch.
    EXPECT_DOUBLE_EQ(g_record.width, 1.0) << "a 30 × 20 picture gets a page of one inch";
    EXPECT_DOUBLE_EQ(g_record.height, 1.0);
    EXPECT_TRUE(PfTestFolderNames(tmp).empty()) << "the private folder and TEMPPDF.jpg are gone";
}

TEST(SaveJpegAsPdfTest, PageSizeAndRefusals)
{
    PdfWriterScope writer;
    PfTestFolder folder;
    // Sides that divide evenly by 72: 144 / 72 = 2 inches and 216 / 72 = 3 inches, both above the
    // one inch minimum.
    auto picture = SolidPicture(144, 216, PfColor::Rgb(10, 20, 30));
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(PfEncodeJpeg(picture->ToImage(), jpeg));
    const std::string jpegPath = folder.String() + "/in.jpg";
    PfTestWriteFile(jpegPath, std::string(jpeg.begin(), jpeg.end()));
    ASSERT_TRUE(SaveJpegAsPdf(jpegPath, folder.String() + "/out.pdf", 144, 216));
    EXPECT_DOUBLE_EQ(g_record.width, 2.0);
    EXPECT_DOUBLE_EQ(g_record.height, 3.0);
    // The whole JPEG file is handed to the writer as it is, headers included.
    EXPECT_EQ(g_record.length, jpeg.size());

    std::string error;
    EXPECT_FALSE(SaveJpegAsPdf(folder.String() + "/missing.jpg", folder.String() + "/x.pdf", 10, 10, &error));
    EXPECT_FALSE(error.empty());
    // An EXIF JPEG (APP1 first) has no frame this reader finds: no file.
    std::vector<uint8_t> exif = jpeg;
    // Byte 3 is the second half of the first marker after the two SOI bytes, so this turns APP0
    // (FF E0) into APP1 and leaves the rest valid.
    exif[3] = 0xE1;
    PfTestWriteFile(folder.Path() / "exif.jpg", std::string(exif.begin(), exif.end()));
    EXPECT_FALSE(SaveJpegAsPdf(folder.String() + "/exif.jpg", folder.String() + "/exif.pdf", 10, 10, &error));
    PfTestWriteFile(folder.Path() / "keep.pdf", "old");
    // The error text is optional, and a refusal leaves an existing target untouched.
    EXPECT_FALSE(SaveJpegAsPdf(folder.String() + "/exif.jpg", folder.String() + "/keep.pdf", 10, 10));
    EXPECT_EQ(PfTestReadFile(folder.Path() / "keep.pdf"), "old");
    // The full listing also shows that neither x.pdf nor exif.pdf was created by the failed calls.
    EXPECT_EQ(PfTestFolderNames(folder.Path()), (std::vector<std::string>{"exif.jpg", "in.jpg", "keep.pdf", "out.pdf"}));
}

// A JFIF stream: SOI, APP0 of 16 bytes, then the given segments.
std::vector<uint8_t> Jfif(std::vector<uint8_t> tail)
{
    // The APP0 length of 0x0010 counts its own two bytes but not the marker: 2 + 2 + 16 = 20
    // bytes, so the tail starts at index 20. The damage tests below count on this.
    std::vector<uint8_t> data = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // GCC 12 at -O2 warns that the insert reads past the 20 bytes where it moves the elements after
    // the insertion point (once as out of bounds, and with that silenced as an overread); the point
    // is the end, so there are none to move.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
    data.insert(data.end(), tail.begin(), tail.end());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return data;
}

// A length of 4 covers itself and two bytes of filler, 6 bytes in all. It stands between APP0 and
// the frame so that the reader has a segment to step over.
const std::vector<uint8_t> kDqt = {0xFF, 0xDB, 0x00, 0x04, 0x00, 0x00};
// After the marker come the length 17, the precision 8, the height 0x012C = 300, the width 0x0258
// = 600 and 3 components. Height comes before width, and the two differ so that a mix-up shows.
const std::vector<uint8_t> kSof0 = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0x2C, 0x02, 0x58, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST(ReadJpegFrameInfoTest, FindsTheBaselineFrame)
{
    std::vector<uint8_t> tail = kDqt;
    tail.insert(tail.end(), kSof0.begin(), kSof0.end());
    const std::vector<uint8_t> data = Jfif(tail);
    int width = 0;
    uint16_t height = 0;
    char components = 0;
    ASSERT_EQ(ReadJpegFrameInfo(data.data(), int(data.size()), &width, &height, &components), 1);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(components, 3);
    // A real file from the encoder.
    std::vector<uint8_t> jpeg;
    // Uneven, unequal sides, and the encoder's own tables instead of the filler above.
    ASSERT_TRUE(PfEncodeJpeg(PfImage(17, 9, PfRgba::Opaque(1, 2, 3)), jpeg));
    ASSERT_EQ(ReadJpegFrameInfo(jpeg.data(), int(jpeg.size()), &width, &height, &components), 1);
    EXPECT_EQ(width, 17);
    EXPECT_EQ(height, 9);
}

TEST(ReadJpegFrameInfoTest, ShortOrDamagedDataGivesZero)
{
    std::vector<uint8_t> full = kDqt;
    full.insert(full.end(), kSof0.begin(), kSof0.end());
    // 45 bytes: the table segment is at 20 to 25, the frame marker at 26 and the component count
    // at 35. The reader thus needs 36 bytes, and the cuts from 11 to 35 below each lose at least
    // that last field.
    const std::vector<uint8_t> data = Jfif(full);
    // -1 is no possible width, so it shows whether a failed read wrote to its outputs.
    int width = -1;
    uint16_t height = 0;
    char components = 0;
    EXPECT_EQ(ReadJpegFrameInfo(data.data(), -1, &width, &height, &components), 0);
    EXPECT_EQ(ReadJpegFrameInfo(data.data(), 0, &width, &height, &components), 0);
    EXPECT_EQ(ReadJpegFrameInfo(data.data(), 3, &width, &height, &components), 0);
    EXPECT_EQ(ReadJpegFrameInfo(nullptr, 100, &width, &height, &components), 0);
    // Ending inside the frame segment, at every length short of its fields.
    for (size_t cut = 11; cut < data.size() - 9; ++cut)
        EXPECT_EQ(ReadJpegFrameInfo(data.data(), int(cut), &width, &height, &components), 0) << cut;
    EXPECT_EQ(width, -1) << "outputs untouched on failure";
    // Segment lengths 0 and 1.
    for (uint8_t length : {0, 1}) {
        // A segment's length includes its own two bytes, so less than 2 is impossible. Stepping on
        // by a length of 0 would never leave the segment.
        std::vector<uint8_t> bad = data;
        bad[22] = 0, bad[23] = length; // the DQT's length
        EXPECT_EQ(ReadJpegFrameInfo(bad.data(), int(bad.size()), &width, &height, &components), 0);
    }
    // Progressive frames are not recognised.
    std::vector<uint8_t> progressive = data;
    // Byte 27 is the second half of the frame marker: C0 is baseline, C2 progressive.
    progressive[27] = 0xC2;
    EXPECT_EQ(ReadJpegFrameInfo(progressive.data(), int(progressive.size()), &width, &height, &components), 0);
    // No marker where the next segment should start.
    std::vector<uint8_t> lost = data;
    // Byte 26 is the FF that opens the frame marker, exactly where the table segment's length
    // leads.
    lost[26] = 0x00;
    EXPECT_EQ(ReadJpegFrameInfo(lost.data(), int(lost.size()), &width, &height, &components), 0);
}

TEST(LoadResourceStringTest, TextsOfTheEditor)
{
    EXPECT_EQ(LoadResourceString(1321), "Not enough memory, couldn't create image for export.");
    EXPECT_EQ(LoadResourceString(1323), "Failed to save: %s");
    EXPECT_EQ(LoadResourceString(1382), "Save Effect Image");
    EXPECT_EQ(LoadResourceString(57344), "Verdigo Image Editor");
    EXPECT_EQ(LoadResourceString(9229), "Can't execute the '%s' command because %s");
    // Unknown numbers, negative ones included, give an empty text rather than an error.
    EXPECT_EQ(LoadResourceString(4), "");
    EXPECT_EQ(LoadResourceString(-1), "");
}

} // namespace
