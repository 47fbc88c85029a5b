// The encoder list and saving a bitmap in each format: the files decode back
// to the picture (within the format's loss) and a failed save leaves the old
// file as it was.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <tiffio.h>

#include <array>
#include <cstdlib>
#include <set>

#include <sys/resource.h>

#include <csignal>

#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfImageEncoder.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// Red grows with x and green with y while blue stays at 96, so swapped channels or flipped axes
// show up in a comparison. Both sizes must be at least 2, because the divisors are w - 1 and h -
// 1. At width 37, x = 18 gives 18 * 255 / 36 = 127.
std::unique_ptr<PfBitmap> Gradient(int w, int h)
{
    auto b = PfBitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, PfColor::Rgb(static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)), 96));
    b->MarkDirty();
    return b;
}

// Returns the largest difference in a single channel, leaving alpha out. A size mismatch gives
// 999, above the 255 a channel can reach, so the empty image of a failed decode exceeds each
// tolerance used below.
int MaxDifference(const PfBitmap& a, const PfImage& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return 999;
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const PfColor c = a.GetPixel(x, y);
            const PfRgba d = b.Pixel(x, y);
            worst = std::max({worst, std::abs(c.R() - d.r), std::abs(c.G() - d.g), std::abs(c.B() - d.b)});
        }
    return worst;
}

PfImage DecodeTiff(const std::string& path)
{
    PfImage image;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return image;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> raster(size_t{w} * h);
    // The top-left orientation puts the picture's first row at raster[0]; libtiff's plain RGBA
    // read starts at the bottom and would turn the picture upside down here.
    if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        image = PfImage(static_cast<int>(w), static_cast<int>(h));
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t p = raster[y * w + x];
                image.SetPixel(x, y, PfRgba::Opaque(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
            }
    }
    TIFFClose(tif);
    return image;
}

PfImage DecodeGif(const std::string& path)
{
    PfImage image;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return image;
    // A file with more or fewer than one frame leaves the image empty, which the size check in
    // MaxDifference then reports.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        const SavedImage& frame = gif->SavedImages[0];
        // A frame's own colour map takes precedence over the file's global one.
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        image = PfImage(gif->SWidth, gif->SHeight);
        for (int y = 0; y < gif->SHeight; ++y)
            for (int x = 0; x < gif->SWidth; ++x) {
                // The index uses the screen width as the row length, which relies on the frame
                // covering the whole screen.
                const GifColorType c = map->Colors[frame.RasterBits[y * gif->SWidth + x]];
                image.SetPixel(x, y, PfRgba::Opaque(c.Red, c.Green, c.Blue));
            }
    }
    DGifCloseFile(gif, &error);
    return image;
}

TEST(PfImageEncoderTest, OneFixedListWithMimeTypesAndDistinctIds)
{
    const char* mimes[] = {"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"};
    ASSERT_EQ(PfImageEncoders().size(), 5u);
    // Held as fixed 16-byte arrays: compared as byte vectors, GCC 12 at -O2 warns of an
    // unbounded memcmp inside the set's own code, where no pragma of ours reaches.
    std::set<std::array<uint8_t, 16>> ids;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(PfImageEncoders()[i].mimeType, mimes[i]);
        const PfClsid& id = PfImageEncoders()[i].clsid;
        ids.insert(std::to_array(id.bytes));
        // The pointers are compared, so the lookup has to return the list's own entry and not an
        // equal copy.
        EXPECT_EQ(PfFindImageEncoder(id), &PfImageEncoders()[i]);
    }
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(PfFindImageEncoder(PfClsid{}), nullptr);
}

struct FormatCase {
    const char* name;
    PfImageFormat format;
    // Largest channel difference allowed by MaxDifference; 0 demands an exact round trip.
    int tolerance;
};

class PfImageEncoderFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PfImageEncoderFormatTest, SavedFileDecodesBack)
{
    const FormatCase& c = GetParam();
    PfTestFolder folder;
    auto picture = Gradient(37, 23);
    // The name has no extension, so the class id alone selects the format.
    const std::string path = folder.String() + "/picture";
    const PfImageEncoderInfo* encoder = nullptr;
    for (const auto& e : PfImageEncoders())
        if (e.format == c.format)
            encoder = &e;
    ASSERT_NE(encoder, nullptr);
    ASSERT_EQ(PfSaveBitmap(*picture, path, encoder->clsid), PfStatus::Ok);
    const std::string raw = PfTestReadFile(path);
    const std::vector<uint8_t> bytes(raw.begin(), raw.end());
    PfImage back;
    switch (c.format) {
    case PfImageFormat::Bmp:
        ASSERT_EQ(back.LoadBmp(bytes), PfBmpStatus::Ok);
        EXPECT_EQ(bytes[0], 'B');
        // Byte 28 is the low byte of the bit count: 14 bytes of file header plus offset 14 in the
        // info header.
        EXPECT_EQ(bytes[28], 24); // bit count
        break;
    case PfImageFormat::Jpeg:
        ASSERT_EQ(PfDecodeJpeg(bytes.data(), bytes.size(), back), PfCodecStatus::Ok);
        EXPECT_EQ(std::string(raw.begin() + 6, raw.begin() + 10), "JFIF");
        break;
    case PfImageFormat::Png: ASSERT_EQ(PfDecodePng(bytes.data(), bytes.size(), back), PfCodecStatus::Ok); break;
    case PfImageFormat::Tiff: back = DecodeTiff(path); break;
    case PfImageFormat::Gif: back = DecodeGif(path); break;
    }
    EXPECT_LE(MaxDifference(*picture, back), c.tolerance);
}

// The 37 by 23 gradient has 851 distinct colours, more than the 256 a GIF colour map can hold, so
// GIF needs slack for the nearest colours; JPEG needs it for its lossy coding.
INSTANTIATE_TEST_SUITE_P(Formats, PfImageEncoderFormatTest,
    ::testing::Values(FormatCase{"Bmp", PfImageFormat::Bmp, 0}, FormatCase{"Png", PfImageFormat::Png, 0},
        FormatCase{"Tiff", PfImageFormat::Tiff, 0}, FormatCase{"Jpeg", PfImageFormat::Jpeg, 12},
        FormatCase{"Gif", PfImageFormat::Gif, 48}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PfImageEncoderTest, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    PfTestFolder folder;
    const std::string path = folder.String() + "/old.bmp";
    PfTestWriteFile(path, "old bytes");
    auto picture = Gradient(40, 40);
    // An unknown class id writes nothing at all.
    EXPECT_EQ(PfSaveBitmap(*picture, path, PfClsid{}), PfStatus::UnknownImageFormat);
    // A write that fails half-way: the file size limit binds every user.
    std::string error;
    {
        // By default SIGXFSZ ends the process. Ignored, it lets the oversized write return an
        // error that the encoder can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        // Lowering just the soft limit lets it be raised again without privileges. A 40 by 40
        // picture at 24 bits needs 4800 bytes of pixels, far above 100.
        limit.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        // EXPECT and not ASSERT: a failing ASSERT would return here and leave the limit and the
        // signal setting changed for the rest of the process.
        EXPECT_EQ(PfSaveBitmap(*picture, path, PfImageEncoders()[0].clsid, &error), PfStatus::Win32Error);
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_NE(error.find("old.bmp"), std::string::npos) << error;
    EXPECT_EQ(PfTestReadFile(path), "old bytes");
    EXPECT_EQ(PfTestFolderNames(folder.Path()), std::vector<std::string>{"old.bmp"});
}

} // namespace
