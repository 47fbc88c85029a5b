/*
 * Encodes a PfBitmap in one of five formats and saves it to a file. PfSaveBitmap looks up the
 * class id in a fixed table, has PfEncodeBitmap build the whole file in memory, and only then
 * opens the atomic file, so an encoding failure does not reach the disk. PfEncodeBitmap flushes
 * the bitmap, runs the writer for the format and empties out on failure. BMP, GIF and TIFF are
 * written here pixel by pixel, while JPEG and PNG go through PfImage and the codec functions; all
 * five show pixels over white.
 */
#include "platform/PfImageEncoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/PfAtomicFile.h"
#include "platform/PfBitmap.h"
#include "platform/PfDib.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfTiffMemory.h"

namespace {

// The well-known class ids of the five encoders: {557CF40n-1A04-11D3-9A73-0000F81EF32E}.
constexpr PfClsid EncoderId(uint8_t n)
{
    // The first three fields of the id are stored low byte first: 557CF40n becomes n, F4, 7C, 55,
    // then 1A04 becomes 04, 1A and 11D3 becomes D3, 11. The last eight bytes stay in written
    // order.
    return PfClsid{{n, 0xF4, 0x7C, 0x55, 0x04, 0x1A, 0xD3, 0x11, 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}

// The format field links an entry to its case in PfEncodeBitmap, so a new entry needs a case there
// too; without one, encoding returns false.
constexpr PfImageEncoderInfo kEncoders[] = {
    {EncoderId(0x00), PfImageFormat::Bmp, "Built-in BMP Codec", "image/bmp", "*.BMP;*.DIB;*.RLE"},
    {EncoderId(0x01), PfImageFormat::Jpeg, "Built-in JPEG Codec", "image/jpeg", "*.JPG;*.JPEG;*.JPE;*.JFIF"},
    {EncoderId(0x02), PfImageFormat::Gif, "Built-in GIF Codec", "image/gif", "*.GIF"},
    {EncoderId(0x05), PfImageFormat::Tiff, "Built-in TIFF Codec", "image/tiff", "*.TIF;*.TIFF"},
    {EncoderId(0x06), PfImageFormat::Png, "Built-in PNG Codec", "image/png", "*.PNG"},
};

// The colour of a pixel over white, as every encoder here writes it.
void PixelRgb(const PfBitmap& bitmap, int x, int y, uint8_t rgb[3])
{
    const PfColor c = bitmap.GetPixel(x, y);
    const PfRgba over = PfOverWhite(PfRgba{c.R(), c.G(), c.B(), c.A()});
    rgb[0] = over.r, rgb[1] = over.g, rgb[2] = over.b;
}

bool EncodeBmp(const PfBitmap& bitmap, std::vector<uint8_t>& out)
{
    constexpr size_t kFileHeader = 14;
    // Computed in 64 bits so that the test against UINT32_MAX sees the true total; the size fields
    // of a BMP file have only 32 bits.
    const uint64_t row = PfDibRowBytes(bitmap.Width(), 24);
    const uint64_t pixels = row * static_cast<uint64_t>(bitmap.Height());
    const uint64_t total = kFileHeader + kPfDibInfoHeaderSize + pixels;
    if (total > UINT32_MAX)
        return false;
    // The zero fill also supplies the reserved header bytes 6 to 9 and any bytes of a row beyond 3
    // * Width().
    out.assign(total, 0);
    out[0] = 'B', out[1] = 'M';
    PfPutLe32(&out[2], static_cast<uint32_t>(total));
    PfPutLe32(&out[10], static_cast<uint32_t>(kFileHeader + kPfDibInfoHeaderSize));
    PfDibInfoHeader h;
    h.biSize = kPfDibInfoHeaderSize;
    h.biWidth = bitmap.Width();
    // A positive height declares the rows bottom-up, which has to agree with the order used in the
    // loop below.
    h.biHeight = bitmap.Height();
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biSizeImage = static_cast<uint32_t>(pixels);
    h.biXPelsPerMeter = h.biYPelsPerMeter = 3780; // 96 dots per inch
    PfWriteDibInfoHeader(h, &out[kFileHeader]);
    uint8_t* data = &out[kFileHeader + kPfDibInfoHeaderSize];
    for (int y = 0; y < bitmap.Height(); ++y) {
        // With height 4, y = 0 is stored at 3 * row and y = 3 at the start of the pixel data.
        uint8_t* dst = data + static_cast<uint64_t>(bitmap.Height() - 1 - y) * row; // bottom-up
        for (int x = 0; x < bitmap.Width(); ++x) {
            uint8_t rgb[3];
            PixelRgb(bitmap, x, y, rgb);
            // BMP keeps blue first, so the RGB triple is stored in reverse.
            dst[3 * x] = rgb[2], dst[3 * x + 1] = rgb[1], dst[3 * x + 2] = rgb[0];
        }
    }
    return true;
}

// The output callback given to EGifOpen: UserData is the caller's vector. Returning the full size
// tells giflib that everything was written.
int GifWrite(GifFileType* gif, const GifByteType* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

bool EncodeGif(const PfBitmap& bitmap, std::vector<uint8_t>& out)
{
    const size_t n = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
    // GifQuantizeBuffer wants the colours as three separate planes and fills index with one
    // palette entry per pixel.
    std::vector<GifByteType> r(n), g(n), b(n), index(n);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            uint8_t rgb[3];
            PixelRgb(bitmap, x, y, rgb);
            const size_t i = static_cast<size_t>(y) * bitmap.Width() + x;
            r[i] = rgb[0], g[i] = rgb[1], b[i] = rgb[2];
        }
    int colours = 256;
    GifColorType palette[256];
    if (GifQuantizeBuffer(bitmap.Width(), bitmap.Height(), &colours, r.data(), g.data(), b.data(), index.data(), palette) != GIF_OK)
        return false;
    // giflib accepts only a power of two here, so the map has all 256 entries even when quantizing
    // leaves fewer in colours.
    ColorMapObject* map = GifMakeMapObject(256, palette);
    if (!map)
        return false;
    out.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    bool ok = gif != nullptr;
    // From here each step runs only if the earlier ones succeeded, and control still reaches the
    // close and the free below. giflib copies the map, so this function keeps ownership of its
    // own.
    ok = ok && EGifPutScreenDesc(gif, bitmap.Width(), bitmap.Height(), 8, 0, map) == GIF_OK;
    // No local palette (null): the picture uses the one in the screen descriptor.
    ok = ok && EGifPutImageDesc(gif, 0, 0, bitmap.Width(), bitmap.Height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < bitmap.Height(); ++y)
        ok = EGifPutLine(gif, index.data() + static_cast<size_t>(y) * bitmap.Width(), bitmap.Width()) == GIF_OK;
    // Closing writes the trailer, so a failure here also means an incomplete file.
    if (gif && EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    if (!ok)
        out.clear();
    return ok;
}

bool EncodeTiff(const PfBitmap& bitmap, std::vector<uint8_t>& out)
{
    // Declared before the handle because libtiff writes into it until TIFFClose.
    PfTiffMemory buffer;
    TIFF* tif = PfTiffOpenMemory(buffer, "w");
    if (!tif)
        return false;
    // The strip size comes last because TIFFDefaultStripSize works from the row length, which
    // depends on the width, samples, bits and planar layout set before it.
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(bitmap.Width()))
        && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(bitmap.Height()))
        && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8)
        && TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB)
        && TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
        && TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW)
        && TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT)
        && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint8_t> row(static_cast<size_t>(bitmap.Width()) * 3);
    for (int y = 0; ok && y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x)
            PixelRgb(bitmap, x, y, &row[3 * static_cast<size_t>(x)]);
        // Rows go in ascending order, as LZW strips cannot be written at random.
        ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    // Closing writes what is still pending, the directory included, so the bytes are taken only
    // afterwards. It also runs after a failure, to release the handle.
    TIFFClose(tif);
    if (!ok)
        return false;
    out = std::move(buffer.bytes);
    return true;
}

} // namespace

std::span<const PfImageEncoderInfo> PfImageEncoders()
{
    return kEncoders;
}

// The result points into the static table, so it stays valid and must not be freed.
const PfImageEncoderInfo* PfFindImageEncoder(const PfClsid& clsid)
{
    for (const auto& e : kEncoders)
        if (e.clsid == clsid)
            return &e;
    return nullptr;
}

bool PfEncodeBitmap(const PfBitmap& bitmap, PfImageFormat format, std::vector<uint8_t>& out, int jpegQuality)
{
    out.clear();
    // Done once here, before any format reads pixels; the static writers above do not flush for
    // themselves.
    bitmap.Flush();
    // Stays false for a format value that matches no case.
    bool ok = false;
    switch (format) {
    case PfImageFormat::Bmp: ok = EncodeBmp(bitmap, out); break;
    case PfImageFormat::Gif: ok = EncodeGif(bitmap, out); break;
    case PfImageFormat::Tiff: ok = EncodeTiff(bitmap, out); break;
    case PfImageFormat::Jpeg: {
        // Passed on with its alpha, since PfEncodeJpeg blends over white itself. PfEncodePng does
        // not, which is why the PNG case blends first.
        PfImage image = bitmap.ToImage();
        ok = PfEncodeJpeg(image, out, jpegQuality);
        break;
    }
    case PfImageFormat::Png: {
        // Written opaque, as every encoder here writes.
        PfImage image = bitmap.ToImage();
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                image.SetPixel(x, y, PfOverWhite(image.Pixel(x, y)));
        ok = PfEncodePng(image, out);
        break;
    }
    }
    // A writer may fail with bytes already in out; clearing here gives all formats the same
    // result.
    if (!ok)
        out.clear();
    return ok;
}

PfStatus PfSaveBitmap(
    const PfBitmap& bitmap, const std::string& path, const PfClsid& clsid, std::string* errorText, int jpegQuality)
{
    const PfImageEncoderInfo* encoder = PfFindImageEncoder(clsid);
    // errorText is left as it was in this case, and on success.
    if (!encoder)
        return PfStatus::UnknownImageFormat;
    std::vector<uint8_t> bytes;
    if (!PfEncodeBitmap(bitmap, encoder->format, bytes, jpegQuality)) {
        if (errorText)
            *errorText = std::string("the picture could not be encoded as ") + encoder->mimeType;
        return PfStatus::GenericError;
    }
    PfAtomicFile file(path);
    // Commit is tried only after a complete Write; either failure is reported with the text of the
    // file object.
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
        if (errorText)
            *errorText = file.ErrorText();
        return PfStatus::Win32Error;
    }
    return PfStatus::Ok;
}
