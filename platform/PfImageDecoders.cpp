// GIF and TIFF pictures to PfImage, through giflib and libtiff. Sizes are
// checked against the pixel limit before anything of the picture's size is
// allocated.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/PfImageCodec.h"
#include "platform/PfTiffMemory.h"

namespace {

// The read position over bytes the caller owns. pos never passes size, so size - pos cannot wrap
// around.
struct GifSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

int GifReadBytes(GifFileType* gif, GifByteType* out, int length)
{
    auto* s = static_cast<GifSource*>(gif->UserData);
    if (length <= 0)
        return 0;
    // Near the end fewer bytes are given than asked: with size 100, pos 90 and length 20, it
    // copies 10 and returns 10. giflib takes the short count as a failed read, which is how a
    // cut-off file is noticed.
    const size_t n = std::min(static_cast<size_t>(length), s->size - s->pos);
    std::memcpy(out, s->data + s->pos, n);
    s->pos += n;
    return static_cast<int>(n);
}

// Besides the pixel limit, each side must fit an int, as PfImage takes int sizes. Two sides below
// 2^31 also keep the product within 64 bits.
bool WithinLimit(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF &&
           width * height <= PfImage::kMaxPixels;
}

// The first picture of the file over a transparent screen of the file's
// size. Later pictures of an animation are not read.
PfCodecStatus ReadGif(GifFileType* gif, PfImage& out)
{
    // A negative side is raised to 0 first, since the cast would turn it into a huge number. A
    // zero side is then reported as Unreadable, not TooLarge.
    if (!WithinLimit(static_cast<uint64_t>(std::max(gif->SWidth, 0)), static_cast<uint64_t>(std::max(gif->SHeight, 0))))
        return gif->SWidth > 0 && gif->SHeight > 0 ? PfCodecStatus::TooLarge : PfCodecStatus::Unreadable;
    // Matches no palette index, so without a graphics control block every index within the palette
    // is drawn.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) != GIF_OK)
            return PfCodecStatus::Unreadable;
        if (record == TERMINATE_RECORD_TYPE)
            return PfCodecStatus::Unreadable; // no picture at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return PfCodecStatus::Unreadable;
            // The sub-blocks must be read until giflib returns null, or the next record would
            // start in the middle of the extension. In each, byte 0 is the length and the data
            // follows. The last control block before the picture decides the transparent index.
            while (block) {
                if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4) {
                    GraphicsControlBlock control;
                    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                        transparent = control.TransparentColor;
                }
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    return PfCodecStatus::Unreadable;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) != GIF_OK)
            return PfCodecStatus::Unreadable;
        const GifImageDesc& desc = gif->Image;
        // The picture's own palette comes before the file's shared one; with neither, the indices
        // have no colours.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || desc.Width <= 0 || desc.Height <= 0 ||
            !WithinLimit(static_cast<uint64_t>(desc.Width), static_cast<uint64_t>(desc.Height)))
            return PfCodecStatus::Unreadable;
        std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
        // Sized as the screen, not as the picture, so whatever the picture does not cover keeps
        // the initial value.
        PfImage image(gif->SWidth, gif->SHeight, PfRgba{});
        // Interlaced pictures come in four passes of rows.
        static const int kStart[] = {0, 4, 2, 1};
        static const int kStep[] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = desc.Interlace ? kStart[pass] : 0;
            const int step = desc.Interlace ? kStep[pass] : 1;
            // giflib hands over lines in file order. An interlaced picture of height 10 brings
            // rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
            for (int row = start; row < desc.Height; row += step) {
                if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
                    return PfCodecStatus::Unreadable;
                for (int x = 0; x < desc.Width; ++x) {
                    const int index = line[static_cast<size_t>(x)];
                    // An index past the end of the palette is left unpainted, like the transparent
                    // one, instead of reading beyond Colors.
                    if (index == transparent || index >= map->ColorCount)
                        continue;
                    const GifColorType& c = map->Colors[index];
                    image.SetPixel(desc.Left + x, desc.Top + row, PfRgba::Opaque(c.Red, c.Green, c.Blue));
                }
            }
        }
        // Reached only after the last line was read, so a picture that breaks off leaves out as it
        // was.
        out = std::move(image);
        return PfCodecStatus::Ok;
    }
}

} // namespace

PfCodecStatus PfDecodeGif(const uint8_t* data, size_t size, PfImage& out)
{
    // 13 bytes are the six of the signature and the seven of the screen descriptor.
    if (!data || size < 13)
        return PfCodecStatus::Unreadable;
    GifSource source{data, size, 0};
    int error = 0;
    // DGifOpen already reads through the callback, so source is complete before the call, and it
    // must live until DGifCloseFile.
    GifFileType* gif = DGifOpen(&source, GifReadBytes, &error);
    if (!gif)
        return PfCodecStatus::Unreadable;
    // ReadGif returns from many places without closing; the handle is closed here for all of them.
    const PfCodecStatus status = ReadGif(gif, out);
    DGifCloseFile(gif, &error);
    return status;
}

PfCodecStatus PfDecodeTiff(const uint8_t* data, size_t size, PfImage& out)
{
    if (!data || size < 8)
        return PfCodecStatus::Unreadable;
    // The TIFF callbacks work on this object, so it has to outlive TIFFClose.
    PfTiffMemory memory;
    memory.data = data;
    memory.size = size;
    // "m": no memory mapping; the bytes are read through the callbacks.
    TIFF* tif = PfTiffOpenMemory(memory, "rm");
    if (!tif)
        return PfCodecStatus::Unreadable;
    uint32_t width = 0, height = 0;
    PfCodecStatus status = PfCodecStatus::Unreadable;
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1) {
        // Comes before both allocations below, the raster at four bytes a pixel and the image.
        if (!WithinLimit(width, height)) {
            status = width > 0 && height > 0 ? PfCodecStatus::TooLarge : PfCodecStatus::Unreadable;
        } else {
            // libtiff writes its reason for a refusal here and expects room for 1024 characters.
            // The text is not passed on.
            char message[1024] = {};
            std::vector<uint32_t> raster;
            if (TIFFRGBAImageOK(tif, message) == 1) {
                raster.resize(static_cast<size_t>(width) * height);
                // The orientation asks for the top row first; the plain TIFFReadRGBAImage would
                // put the bottom row first. With width 100, pixel (5, 2) is then raster[205].
                if (TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) == 1) {
                    PfImage image(static_cast<int>(width), static_cast<int>(height));
                    for (uint32_t y = 0; y < height; ++y)
                        for (uint32_t x = 0; x < width; ++x) {
                            // One packed word per pixel; the TIFFGet macros take it apart by
                            // shifts, whatever the machine's byte order.
                            const uint32_t p = raster[static_cast<size_t>(y) * width + x];
                            image.SetPixel(static_cast<int>(x), static_cast<int>(y),
                                           PfRgba{static_cast<uint8_t>(TIFFGetR(p)), static_cast<uint8_t>(TIFFGetG(p)),
                                                  static_cast<uint8_t>(TIFFGetB(p)), static_cast<uint8_t>(TIFFGetA(p))});
                        }
                    out = std::move(image);
                    status = PfCodecStatus::Ok;
                }
            }
        }
    }
    TIFFClose(tif);
    return status;
}
