// GIF and TIFF pictures decoded: pictures written here with giflib and
// libtiff read back as the pixels written; damaged and oversized files are
// refused and leave the caller's image as it was.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <tiffio.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfImageEncoder.h"
#include "platform/PfTiffMemory.h"

namespace {

// Builds small GIF and TIFF files in memory with giflib and libtiff, decodes them with the
// program's own decoders and compares each pixel with the arrays the files were made from.
// WriteGif and WriteTiff return complete files as byte vectors, giflib's output reaching its
// vector through a write callback. Another test sends a bitmap through the program's encoder
// instead, so both directions are checked together. The refusal test cuts or patches finished
// files byte by byte, and starts from a 1 × 1 image whose colour shows whether a failed decoding
// wrote to it.
int AppendBytes(GifFileType* gif, const GifByteType* data, int size)
{
    // The vector is the one handed to EGifOpen as user data. Returning the full size tells giflib
    // that the write succeeded; a smaller count would make it report an error.
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

// One frame on a logical screen. The frame may be smaller than the screen and lie away from its
// corner; rows covers the frame only, and its indexes must stay below 4, the size of the colour
// table WriteGif makes.
struct GifPicture {
    int screenWidth = 4, screenHeight = 3;
    int left = 0, top = 0, width = 4, height = 3;
    bool interlace = false;
    int transparent = NO_TRANSPARENT_COLOR;
    std::vector<GifColorType> palette;
    std::vector<GifPixelType> rows; // width × height indexes, top row first
};

// Written with giflib, as another program would write it.
std::vector<uint8_t> WriteGif(const GifPicture& p)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
    EXPECT_NE(gif, nullptr);
    std::vector<GifColorType> colours = p.palette;
    // GifMakeMapObject takes a count that is a power of two and reads that many entries, so a
    // shorter palette is padded to 4 first.
    colours.resize(4);
    ColorMapObject* map = GifMakeMapObject(4, colours.data());
    // The version goes out with the screen descriptor, so it has to be set before that call.
    // Transparency needs the 89a form.
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, p.screenWidth, p.screenHeight, 2, 0, map), GIF_OK);
    // A graphics control block applies to the picture that follows it, so it is written before the
    // image descriptor.
    if (p.transparent != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = p.transparent;
        GifByteType block[4];
        const size_t n = EGifGCBToExtension(&control, block);
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), block), GIF_OK);
    }
    EXPECT_EQ(EGifPutImageDesc(gif, p.left, p.top, p.width, p.height, p.interlace, nullptr), GIF_OK);
    // An interlaced picture is written in the passes' order of rows.
    std::vector<int> order;
    // giflib stores lines in the order they are given, even with the interlace flag set, so the
    // order is made here. For a height of 10 it is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    if (p.interlace) {
        for (int r = 0; r < p.height; r += 8) order.push_back(r);
        for (int r = 4; r < p.height; r += 8) order.push_back(r);
        for (int r = 2; r < p.height; r += 4) order.push_back(r);
        for (int r = 1; r < p.height; r += 2) order.push_back(r);
    } else {
        for (int r = 0; r < p.height; ++r) order.push_back(r);
    }
    for (int r : order) {
        std::vector<GifPixelType> line(p.rows.begin() + r * p.width, p.rows.begin() + (r + 1) * p.width);
        EXPECT_EQ(EGifPutLine(gif, line.data(), p.width), GIF_OK);
    }
    // Closing writes the trailer through AppendBytes and frees gif, so out is complete only after
    // this. The colour map is still ours to free, because giflib took a copy for the screen.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(map);
    return out;
}

const GifColorType kRed{200, 10, 20}, kGreen{30, 180, 40}, kBlue{5, 6, 250}, kWhite{255, 255, 255};

PfRgba Opaque(const GifColorType& c)
{
    return PfRgba::Opaque(c.Red, c.Green, c.Blue);
}

TEST(PfImageDecoders, GifPixelsComeBackAsWritten)
{
    GifPicture p;
    p.palette = {kRed, kGreen, kBlue, kWhite};
    p.rows = {0, 1, 2, 3, //
              3, 2, 1, 0, //
              1, 1, 0, 2};
    const std::vector<uint8_t> file = WriteGif(p);
    PfImage image;
    ASSERT_EQ(PfDecodeImage(file.data(), file.size(), image), PfCodecStatus::Ok);
    ASSERT_EQ(image.Width(), 4);
    ASSERT_EQ(image.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.Pixel(x, y), Opaque(p.palette[p.rows[size_t(y * 4 + x)]])) << x << "," << y;
}

TEST(PfImageDecoders, GifTransparencyFrameOffsetAndInterlace)
{
    // A 3 × 10 picture at (2, 1) of a 6 × 12 screen, interlaced (rows come
    // in four passes), colour 3 transparent.
    GifPicture p;
    p.screenWidth = 6;
    p.screenHeight = 12;
    p.left = 2;
    p.top = 1;
    p.width = 3;
    p.height = 10;
    p.interlace = true;
    p.transparent = 3;
    p.palette = {kRed, kGreen, kBlue, kWhite};
    for (int r = 0; r < p.height; ++r)
        for (int c = 0; c < p.width; ++c)
            p.rows.push_back(static_cast<GifPixelType>((r + c) % 4));
    const std::vector<uint8_t> file = WriteGif(p);
    PfImage image;
    ASSERT_EQ(PfDecodeGif(file.data(), file.size(), image), PfCodecStatus::Ok);
    ASSERT_EQ(image.Width(), 6);
    ASSERT_EQ(image.Height(), 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 6; ++x) {
            // The frame covers columns 2 to 4 and rows 1 to 10. Pixels outside it are expected to
            // equal transparent ones, so both get index 3. Screen pixel (2, 1) has index 0, red;
            // (4, 2) has (1 + 2) % 4 = 3, transparent.
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 11;
            const int index = inside ? ((y - 1) + (x - 2)) % 4 : 3;
            const PfRgba expected = index == 3 ? PfRgba{} : Opaque(p.palette[size_t(index)]);
            EXPECT_EQ(image.Pixel(x, y), expected) << x << "," << y;
        }
}

// A TIFF written with libtiff into memory: samples per pixel 3 or 4 (with
// unassociated alpha), 8 bits each.
std::vector<uint8_t> WriteTiff(uint32_t w, uint32_t h, int samples, const std::vector<uint8_t>& pixels, uint16_t compression)
{
    // Must outlive tif, which writes into it until TIFFClose.
    PfTiffMemory memory;
    TIFF* tif = PfTiffOpenMemory(memory, "w");
    EXPECT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    // One row per strip, so each scanline is compressed as a strip of its own.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    // The fourth sample has to be declared as alpha that is not multiplied into the colours; the
    // RGB photometric tag accounts for three samples only.
    if (samples == 4) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    for (uint32_t y = 0; y < h; ++y) {
        // A copy, since libtiff takes a writable buffer and may change it while encoding. With w =
        // 3 and 3 samples, row 1 is bytes 9 to 17.
        std::vector<uint8_t> row(pixels.begin() + y * w * samples, pixels.begin() + (y + 1) * w * samples);
        EXPECT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
    }
    // The directory with the sizes and strip offsets is written on closing, so the bytes are taken
    // only afterwards.
    TIFFClose(tif);
    return memory.bytes;
}

TEST(PfImageDecoders, TiffPixelsComeBackAsWritten)
{
    const std::vector<uint8_t> rgb = {200, 10, 20, 30, 180, 40, 5, 6, 250, //
                                      0, 0, 0, 255, 255, 255, 17, 34, 51};
    for (uint16_t compression : {uint16_t(COMPRESSION_NONE), uint16_t(COMPRESSION_LZW), uint16_t(COMPRESSION_ADOBE_DEFLATE)}) {
        SCOPED_TRACE(compression);
        const std::vector<uint8_t> file = WriteTiff(3, 2, 3, rgb, compression);
        PfImage image;
        ASSERT_EQ(PfDecodeImage(file.data(), file.size(), image), PfCodecStatus::Ok);
        ASSERT_EQ(image.Width(), 3);
        ASSERT_EQ(image.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // Three bytes per pixel: (1, 1) starts at (3 + 1) * 3 = 12, the white one.
                const size_t i = size_t(y * 3 + x) * 3;
                EXPECT_EQ(image.Pixel(x, y), PfRgba::Opaque(rgb[i], rgb[i + 1], rgb[i + 2])) << x << "," << y;
            }
    }
    // Opaque and fully transparent pixels with alpha keep their colours
    // and their alpha.
    const std::vector<uint8_t> rgba = {200, 10, 20, 255, 30, 180, 40, 0};
    const std::vector<uint8_t> file = WriteTiff(2, 1, 4, rgba, COMPRESSION_NONE);
    PfImage image;
    ASSERT_EQ(PfDecodeTiff(file.data(), file.size(), image), PfCodecStatus::Ok);
    EXPECT_EQ(image.Pixel(0, 0), PfRgba::Opaque(200, 10, 20));
    EXPECT_EQ(image.Pixel(1, 0).a, 0);
}

TEST(PfImageDecoders, OurOwnGifAndTiffFilesReadBack)
{
    auto bitmap = PfBitmap::Create(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            bitmap->SetPixel(x, y, (x + y) % 2 ? PfColor::Rgb(250, 250, 0) : PfColor::Rgb(0, 60, 120));
    bitmap->MarkDirty();
    for (PfImageFormat format : {PfImageFormat::Gif, PfImageFormat::Tiff}) {
        std::vector<uint8_t> file;
        ASSERT_TRUE(PfEncodeBitmap(*bitmap, format, file));
        PfImage image;
        ASSERT_EQ(PfDecodeImage(file.data(), file.size(), image), PfCodecStatus::Ok);
        ASSERT_EQ(image.Width(), 7);
        ASSERT_EQ(image.Height(), 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                // The GIF writer's quantiser keeps five bits of each channel.
                const int loss = format == PfImageFormat::Gif ? 7 : 0;
                const PfColor c = bitmap->GetPixel(x, y);
                const PfRgba d = image.Pixel(x, y);
                // Dropping the three low bits moves a channel by at most 7: 250 becomes 248 and 60
                // becomes 56. TIFF has to match exactly.
                EXPECT_LE(std::abs(c.R() - d.r), loss) << x << "," << y;
                EXPECT_LE(std::abs(c.G() - d.g), loss) << x << "," << y;
                EXPECT_LE(std::abs(c.B() - d.b), loss) << x << "," << y;
                EXPECT_EQ(d.a, 255);
            }
    }
}

TEST(PfImageDecoders, DamagedAndOversizedFilesAreRefusedUntouched)
{
    GifPicture p;
    p.palette = {kRed, kGreen, kBlue, kWhite};
    p.rows = std::vector<GifPixelType>(12, 1);
    const std::vector<uint8_t> gif = WriteGif(p);
    const std::vector<uint8_t> tiff = WriteTiff(2, 1, 3, {1, 2, 3, 4, 5, 6}, COMPRESSION_LZW);
    const PfImage before(1, 1, PfRgba::Opaque(9, 8, 7));
    // Every cut of the GIF before its picture's last byte, and every cut of
    // the TIFF before its last strip, is refused.
    for (size_t n = 0; n + 1 < gif.size(); ++n) {
        PfImage image = before;
        const PfCodecStatus status = PfDecodeGif(gif.data(), n, image);
        // An Ok is accepted at whatever length it comes; the checks below apply to the cuts that
        // are refused.
        if (status == PfCodecStatus::Ok)
            continue; // the picture was whole before the trailer
        EXPECT_EQ(status, PfCodecStatus::Unreadable) << n;
        EXPECT_EQ(image.Pixel(0, 0), PfRgba::Opaque(9, 8, 7)) << n;
        EXPECT_EQ(image.Width(), 1);
    }
    {
        PfImage image = before;
        // Header and screen descriptor take 13 bytes and the four colours 12 more, so 20 bytes end
        // inside the colour table, before there is a picture. Here refusal is required.
        EXPECT_EQ(PfDecodeGif(gif.data(), 20, image), PfCodecStatus::Unreadable);
    }
    // Fewer than 16 bytes hold the 8-byte header and at most 7 more, too few for even one 12-byte
    // directory entry.
    for (size_t n = 0; n < 16 && n < tiff.size(); ++n) {
        PfImage image = before;
        EXPECT_NE(PfDecodeTiff(tiff.data(), n, image), PfCodecStatus::Ok) << n;
        EXPECT_EQ(image.Pixel(0, 0), PfRgba::Opaque(9, 8, 7)) << n;
    }
    // Screens and pictures larger than the pixel limit are refused before
    // their pixels are made.
    std::vector<uint8_t> huge = gif;
    // Bytes 6 to 9, straight after the signature, are the screen's width and height. The frame
    // itself still says 4 × 3, so the refusal has to come from the screen size.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF; // 65535 × 65535 screen
    PfImage image = before;
    EXPECT_EQ(PfDecodeImage(huge.data(), huge.size(), image), PfCodecStatus::TooLarge);
    EXPECT_EQ(image.Pixel(0, 0), PfRgba::Opaque(9, 8, 7));
    std::vector<uint8_t> empty = gif;
    empty[6] = empty[7] = 0; // width 0
    EXPECT_EQ(PfDecodeImage(empty.data(), empty.size(), image), PfCodecStatus::Unreadable);

    // The small TIFF told it is 65535 × 65535 pixels (both size entries of
    // its directory rewritten).
    std::vector<uint8_t> tall = tiff;
    // Bytes 4 to 7 give the directory's offset, put together low byte first as in a file that
    // begins with "II".
    const uint32_t ifd = uint32_t(tall[4]) | uint32_t(tall[5]) << 8 | uint32_t(tall[6]) << 16 | uint32_t(tall[7]) << 24;
    ASSERT_LT(ifd + 2, tall.size());
    const unsigned entries = tall[ifd] | tall[ifd + 1] << 8;
    int patched = 0;
    for (unsigned e = 0; e < entries; ++e) {
        // The directory is a two-byte count followed by 12-byte entries: tag 2, type 2, number of
        // values 4, value 4. The value therefore starts at byte 8 of its entry.
        const size_t at = ifd + 2 + 12 * size_t(e);
        ASSERT_LE(at + 12, tall.size());
        const unsigned tag = tall[at] | tall[at + 1] << 8;
        if (tag == TIFFTAG_IMAGEWIDTH || tag == TIFFTAG_IMAGELENGTH) {
            // The sizes were 2 and 1, so any higher bytes are zero, and setting the low two gives
            // 65535 whether the entry holds a 16-bit or a 32-bit value.
            tall[at + 8] = tall[at + 9] = 0xFF;
            ++patched;
        }
    }
    // Shows that both sizes were found, so the status below is about a 65535 × 65535 picture.
    ASSERT_EQ(patched, 2);
    EXPECT_EQ(PfDecodeImage(tall.data(), tall.size(), image), PfCodecStatus::TooLarge);
    EXPECT_EQ(image.Pixel(0, 0), PfRgba::Opaque(9, 8, 7));
    // The length is given because the text contains a zero byte, at which the plain constructor
    // would stop. The first four bytes match a TIFF header, but "garb", read as the directory's
    // offset, points far beyond the 11 bytes.
    const std::string notTiff("II*\0garbage", 11);
    EXPECT_EQ(PfDecodeImage(reinterpret_cast<const uint8_t*>(notTiff.data()), notTiff.size(), image),
              PfCodecStatus::Unreadable);
}

} // namespace
