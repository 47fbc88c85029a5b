/*
 * Turns stored cells, encoded pictures and files into thumbnails of an exact size, and thumbnails
 * back into PNG bytes. Each reading function empties its output first and fills it only when every
 * check has passed, so a false answer leaves an empty image. The file variant only loads the bytes
 * and hands them to the picture variant.
 */
#include "photo/catalogue/ThumbnailCache.h"

#include <cstring>

#include "base/hv/HvFile.h"
#include "platform/PfImageCodec.h"
#include "util/shared/CHvUIBmp.h"
#include "util/shared/CHvUtilFile.h"

namespace pictavo {

namespace {

// The largest thumbnail side made here; the lists ask for 25 to 80.
constexpr int kMaxThumbnailSide = 1024;

// Also keeps the sizes positive, which the casts to unsigned in the header comparison rely on.
bool ValidSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxThumbnailSide && height <= kMaxThumbnailSide;
}

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, so a first byte of 0x80 or more does not overflow
    // int. The bytes 0, 0, 0, 80 give 80.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// The size a PNG's header announces; false for bytes that are no PNG.
bool PngHeaderSize(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), the width (4)
    // and the height (4), so the reads below stay inside the buffer.
    if (!bytes || size < 24 || std::memcmp(bytes, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    width = BigEndian32(bytes + 16);
    height = BigEndian32(bytes + 20);
    return true;
}

} // namespace

bool ThumbnailFromCell(const std::uint8_t* bytes, std::size_t size, int width, int height, PfImage& out)
{
    out = PfImage();
    if (!ValidSize(width, height))
        return false;
    std::uint32_t w = 0, h = 0;
    // A stored thumbnail of another size is turned down here, at the cost of a few bytes read
    // instead of a full decode.
    if (!PngHeaderSize(bytes, size, w, h) || w != static_cast<std::uint32_t>(width) ||
        h != static_cast<std::uint32_t>(height))
        return false;
    PfImage image;
    if (PfDecodePng(bytes, size, image) != PfCodecStatus::Ok || image.Width() != width || image.Height() != height)
        return false;
    out = std::move(image);
    return true;
}

bool ThumbnailFromPicture(const std::uint8_t* bytes, std::size_t size, int width, int height, PfImage& out)
{
    out = PfImage();
    if (!ValidSize(width, height) || !bytes || size == 0)
        return false;
    CHvUIBmp bmp;
    // The loader takes a 32-bit length; the cut keeps a larger size from wrapping round to a small
    // one.
    if (!bmp.load(bytes, static_cast<unsigned>(std::min<std::size_t>(size, UINT32_MAX))))
        return false;
    bmp.createThumbnail(width, height);
    if (bmp.Width() != width || bmp.Height() != height)
        return false;
    out = bmp.Image();
    return true;
}

bool ThumbnailFromFile(const std::string& path, int width, int height, PfImage& out)
{
    out = PfImage();
    if (path.empty() || !ValidSize(width, height))
        return false;
    std::vector<std::uint8_t> bytes;
    if (!CHvUtilFile::ReadRegularFile(HvFile::ToSystemPath(path), bytes, nullptr))
        return false;
    return ThumbnailFromPicture(bytes.data(), bytes.size(), width, height, out);
}

std::vector<std::uint8_t> ThumbnailCell(const PfImage& thumbnail)
{
    std::vector<std::uint8_t> png;
    // Clears what a failed encoder may have left, so that a partial PNG is never handed back as a
    // cell.
    if (thumbnail.IsEmpty() || !PfEncodePng(thumbnail, png))
        png.clear();
    return png;
}

} // namespace pictavo
