/*
 * Keeps pictures as plain RGBA pixel arrays, decodes BMP and DIB bytes into them, and collects
 * equally sized pictures in lists. Loading first empties the image, then hands the bytes to a
 * decoder that reads header, colour masks and palette in that order, since each step moves the
 * position where the next begins. The facts gathered there steer one of two pixel readers, for
 * plain rows or run-length data. The finished picture replaces the empty one only on success.
 * Image lists build on the same pixel access to crop, pad and mask their cells.
 */
#include "platform/PfImage.h"

#include "platform/PfByteOrder.h"

#include <bit>
#include <cstring>
#include <limits>

// --- PfImage -------------------------------------------------------------------------

PfImage::PfImage(int width, int height, PfRgba fill)
{
    // The product is taken in 64 bits because two int sides can overflow: 65536 × 65536 would not
    // fit. A refused size leaves width, height and pixels all empty, so the pixel count matches
    // width × height either way.
    if (width <= 0 || height <= 0 ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels)
        return;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

PfRgba PfImage::Pixel(int x, int y) const
{
    // Both coordinates are checked, not just the final index: in a 10-wide image, x = 12, y = 0
    // would otherwise land on pixel (2, 1).
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return PfRgba{};
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void PfImage::SetPixel(int x, int y, PfRgba colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = colour;
}

// Clipping is left to SetPixel, so x and y may be negative or place part of the source outside.
// Pixels are replaced, alpha included, not blended.
void PfImage::Blit(const PfImage& source, int x, int y)
{
    for (int sy = 0; sy < source.Height(); ++sy)
        for (int sx = 0; sx < source.Width(); ++sx)
            SetPixel(x + sx, y + sy, source.Pixel(sx, sy));
}

// --- BMP / DIB decoding --------------------------------------------------------------

const char* PfBmpStatusText(PfBmpStatus status)
{
    // Without a default case a compiler can warn when a status is added but not given a text here;
    // the final return covers a value outside the enumeration.
    switch (status) {
    case PfBmpStatus::Ok: return "ok";
    case PfBmpStatus::Truncated: return "bitmap data ends early";
    case PfBmpStatus::BadHeader: return "bad bitmap header";
    case PfBmpStatus::Unsupported: return "unsupported bitmap kind";
    case PfBmpStatus::BadPalette: return "bad bitmap palette";
    case PfBmpStatus::BadMasks: return "bad bitmap colour masks";
    case PfBmpStatus::TooLarge: return "bitmap too large";
    }
    return "unknown";
}

namespace {


// Compression codes of the information header.
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitfields = 3;
constexpr uint32_t kJpeg = 4;
constexpr uint32_t kPng = 5;
// The highest code ReadHeader lets through; anything above it is a bad header.
constexpr uint32_t kAlphaBitfields = 6;

// Run-length data may leave most of a picture blank, but a picture of more
// pixels than this per byte of data is refused as implausible.
constexpr uint64_t kRleMaxPixelsPerByte = 256;

// One colour channel given by a bit mask.
struct Channel {
    uint32_t mask = 0;
    unsigned shift = 0;
    uint64_t max = 0; // largest value of the channel; 0 when the mask is empty

    // Shifts the mask down to bit 0 and tests that what remains is all ones: 0x7C00 becomes 31,
    // and 31 & 32 is 0, so it passes; binary 101 gives 5 & 6 = 4 and fails. An empty mask is
    // accepted and leaves max at 0, which Get reads as an absent channel.
    bool Set(uint32_t m)
    {
        mask = m;
        if (m == 0)
            return true;
        shift = static_cast<unsigned>(std::countr_zero(m));
        uint64_t run = static_cast<uint64_t>(m) >> shift;
        if ((run & (run + 1)) != 0)
            return false; // not one contiguous run of bits
        max = run;
        return true;
    }
    uint8_t Get(uint32_t pixel) const
    {
        if (max == 0)
            return 0;
        // Scales the channel to 0..255, rounding to nearest by adding half of max. With five bits,
        // 16 gives (4080 + 15) / 31 = 132 and 31 gives 255. The 64-bit type matters for wide
        // masks, where v * 255 outgrows 32 bits.
        uint64_t v = (static_cast<uint64_t>(pixel) & mask) >> shift;
        return static_cast<uint8_t>((v * 255 + max / 2) / max);
    }
};

// What the headers say about the picture, filled by ReadHeader and its helpers and only read while
// pixels are decoded.
struct DibInfo {
    int64_t width = 0;
    int64_t height = 0; // rows, always positive
    bool topDown = false;
    unsigned bitCount = 0;
    uint32_t compression = kRgb;
    // Byte length of the pixel data as the header states it; consulted for run-length data only,
    // where 0 means everything up to the end of the input.
    uint32_t sizeImage = 0;
    std::vector<PfRgba> palette;
    Channel red, green, blue, alpha;
    bool hasAlphaMask = false;
};

// Reads from the caller's bytes without copying them, so they must outlive the decoder.
// ReadPalette appends to the stored palette, so use a fresh decoder for each picture.
class BmpDecoder {
public:
    BmpDecoder(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    PfBmpStatus Decode(PfImage& out)
    {
        size_t dibStart = 0;
        uint64_t pixelOffset = 0; // from the file header; 0 when there is none
        // The "BM" mark decides between a file and a bare DIB. Once the 14 bytes are known to be
        // there, the subtraction of dibStart from the size in ReadHeader cannot wrap.
        if (m_size >= 2 && m_data[0] == 'B' && m_data[1] == 'M') {
            if (m_size < 14)
                return PfBmpStatus::Truncated;
            pixelOffset = PfGetLe32(m_data + 10);
            dibStart = 14;
        }
        size_t pos = 0;
        PfBmpStatus status = ReadHeader(dibStart, pos);
        if (status != PfBmpStatus::Ok)
            return status;

        // Without a stated offset the pixels follow directly after masks and palette, where
        // ReadHeader left pos. A stated offset may leave a gap after them, and the check against
        // the size keeps the subtraction for available from wrapping.
        uint64_t pixelStart = pos;
        if (pixelOffset != 0) {
            if (pixelOffset < pos)
                return PfBmpStatus::BadHeader; // pixels would overlap the headers
            if (pixelOffset > m_size)
                return PfBmpStatus::Truncated;
            pixelStart = pixelOffset;
        }
        const uint8_t* pixels = m_data + pixelStart;
        const size_t available = m_size - static_cast<size_t>(pixelStart);

        // The data must be able to hold the picture before the picture is
        // made, so that a few bytes cannot ask for a huge image.
        const uint64_t pixelCount = static_cast<uint64_t>(m_info.width) * static_cast<uint64_t>(m_info.height);
        const bool rle = m_info.compression == kRle8 || m_info.compression == kRle4;
        size_t length = available;
        if (rle) {
            if (m_info.sizeImage != 0) {
                // A stated size may shorten the run-length data but never extend it past the
                // input.
                if (m_info.sizeImage > available)
                    return PfBmpStatus::Truncated;
                length = m_info.sizeImage;
            }
            // Runs and moves can cover much with little, but not without end.
            if (pixelCount > static_cast<uint64_t>(length) * kRleMaxPixelsPerByte + 65536)
                return PfBmpStatus::TooLarge;
        } else {
            // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
            // words, so 16 bytes.
            const uint64_t rowBytes = (static_cast<uint64_t>(m_info.width) * m_info.bitCount + 31) / 32 * 4;
            if (rowBytes * static_cast<uint64_t>(m_info.height) > available)
                return PfBmpStatus::Truncated;
        }
        PfImage image(static_cast<int>(m_info.width), static_cast<int>(m_info.height));
        if (image.IsEmpty())
            return PfBmpStatus::TooLarge;
        status = rle ? DecodeRle(pixels, length, image) : DecodeRows(pixels, available, image);
        // A failure halfway through the pixels drops the partly drawn picture, leaving out as it
        // was.
        if (status == PfBmpStatus::Ok)
            out = std::move(image);
        return status;
    }

private:
    PfBmpStatus ReadHeader(size_t start, size_t& pos)
    {
        if (m_size - start < 4)
            return PfBmpStatus::Truncated;
        const uint8_t* h = m_data + start;
        const uint32_t headerSize = PfGetLe32(h);
        const bool core = headerSize == 12;
        if (headerSize == 64)
            return PfBmpStatus::Unsupported; // the OS/2 2.x header
        if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
            headerSize != 124)
            return PfBmpStatus::BadHeader;
        // All field reads below depend on this check: the core form reads up to byte 12, the
        // others up to byte 36 of at least 40.
        if (m_size - start < headerSize)
            return PfBmpStatus::Truncated;

        // Held in 64 bits so that negating the lowest 32-bit height, -2147483648, does not
        // overflow.
        int64_t width, height;
        unsigned planes;
        uint32_t colorsUsed = 0;
        if (core) {
            width = PfGetLe16(h + 4);
            height = PfGetLe16(h + 6);
            planes = PfGetLe16(h + 8);
            m_info.bitCount = PfGetLe16(h + 10);
        } else {
            width = static_cast<int32_t>(PfGetLe32(h + 4));
            height = static_cast<int32_t>(PfGetLe32(h + 8));
            planes = PfGetLe16(h + 12);
            m_info.bitCount = PfGetLe16(h + 14);
            m_info.compression = PfGetLe32(h + 16);
            m_info.sizeImage = PfGetLe32(h + 20);
            colorsUsed = PfGetLe32(h + 32);
        }
        if (planes != 1 || width <= 0 || height == 0)
            return PfBmpStatus::BadHeader;
        // A negative height marks rows stored from the top down. The core header's unsigned 16-bit
        // height can never say so.
        m_info.topDown = height < 0;
        m_info.width = width;
        m_info.height = height < 0 ? -height : height;
        if (static_cast<uint64_t>(m_info.width) * static_cast<uint64_t>(m_info.height) > PfImage::kMaxPixels)
            return PfBmpStatus::TooLarge;

        const unsigned bits = m_info.bitCount;
        const uint32_t compression = m_info.compression;
        if (compression == kJpeg || compression == kPng)
            return PfBmpStatus::Unsupported;
        if (compression > kAlphaBitfields)
            return PfBmpStatus::BadHeader;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return bits == 2 || bits == 64 ? PfBmpStatus::Unsupported : PfBmpStatus::BadHeader;
        const bool rle = compression == kRle8 || compression == kRle4;
        const bool fields = compression == kBitfields || compression == kAlphaBitfields;
        // Each run-length code fits one depth only, and masks need whole 16- or 32-bit pixels; the
        // pixel readers rely on these pairings.
        if ((compression == kRle8 && bits != 8) || (compression == kRle4 && bits != 4) ||
            (fields && bits != 16 && bits != 32))
            return PfBmpStatus::BadHeader;
        if (rle && m_info.topDown)
            return PfBmpStatus::BadHeader; // compressed bitmaps are bottom-up by definition

        // Masks come before the palette in the data, so ReadMasks has to move pos past any it
        // reads there before ReadPalette starts.
        pos = start + headerSize;
        PfBmpStatus status = ReadMasks(h, headerSize, pos);
        if (status != PfBmpStatus::Ok)
            return status;
        return ReadPalette(core, colorsUsed, pos);
    }

    PfBmpStatus ReadMasks(const uint8_t* h, uint32_t headerSize, size_t& pos)
    {
        const unsigned bits = m_info.bitCount;
        const uint32_t compression = m_info.compression;
        uint32_t r = 0, g = 0, b = 0, a = 0;
        if (compression == kBitfields || compression == kAlphaBitfields) {
            // Headers of 52 bytes or more carry the masks inside, at byte 40, so pos stays put;
            // alpha has a place there only from 56 bytes on.
            if (headerSize >= 52) {
                r = PfGetLe32(h + 40);
                g = PfGetLe32(h + 44);
                b = PfGetLe32(h + 48);
                if (headerSize >= 56)
                    a = PfGetLe32(h + 52);
                m_info.hasAlphaMask = headerSize >= 56 || compression == kAlphaBitfields;
            } else {
                // The 40-byte header is followed by the masks.
                size_t count = compression == kAlphaBitfields ? 4 : 3;
                if (m_size - pos < 4 * count)
                    return PfBmpStatus::Truncated;
                r = PfGetLe32(m_data + pos);
                g = PfGetLe32(m_data + pos + 4);
                b = PfGetLe32(m_data + pos + 8);
                if (count == 4)
                    a = PfGetLe32(m_data + pos + 12);
                m_info.hasAlphaMask = count == 4;
                pos += 4 * count;
            }
            if (bits == 16 && ((r | g | b | a) & 0xFFFF0000u) != 0)
                return PfBmpStatus::BadMasks;
            // A bit shared by two channels is refused.
            if ((r & g) || (r & b) || (g & b) || (a & (r | g | b)))
                return PfBmpStatus::BadMasks;
        } else if (bits == 16) {
            // Default 16-bit layout: five bits each for red, green and blue, with the top bit
            // unused.
            r = 0x7C00;
            g = 0x03E0;
            b = 0x001F;
        } else if (bits == 32) {
            r = 0x00FF0000;
            g = 0x0000FF00;
            b = 0x000000FF;
            a = 0xFF000000; // used only when the image has any alpha at all
        }
        // Palette and 24-bit pictures arrive here with all masks zero, which Set accepts.
        if (!m_info.red.Set(r) || !m_info.green.Set(g) || !m_info.blue.Set(b) || !m_info.alpha.Set(a))
            return PfBmpStatus::BadMasks;
        return PfBmpStatus::Ok;
    }

    PfBmpStatus ReadPalette(bool core, uint32_t colorsUsed, size_t& pos)
    {
        const unsigned bits = m_info.bitCount;
        uint64_t count;
        if (bits <= 8) {
            const uint64_t most = 1ull << bits;
            // Zero means a full table: 16 entries at 4 bits. A stated 17 at that depth is refused.
            count = colorsUsed == 0 ? most : colorsUsed;
            if (count > most)
                return PfBmpStatus::BadPalette;
        } else {
            // An optional table for palette devices; skipped.
            count = colorsUsed;
            if (count > 65536)
                return PfBmpStatus::BadPalette;
        }
        const uint64_t entrySize = core ? 3 : 4;
        if (count * entrySize > m_size - pos)
            return PfBmpStatus::Truncated;
        if (bits <= 8) {
            m_info.palette.reserve(static_cast<size_t>(count));
            for (uint64_t i = 0; i < count; ++i) {
                const uint8_t* e = m_data + pos + i * entrySize;
                // Entries are stored blue, green, red; the fourth byte of the longer form is
                // ignored.
                m_info.palette.push_back(PfRgba::Opaque(e[2], e[1], e[0]));
            }
        }
        pos += static_cast<size_t>(count * entrySize);
        return PfBmpStatus::Ok;
    }

    PfRgba PaletteColour(unsigned index) const
    {
        // An index past a short palette shows black, as the display would.
        return index < m_info.palette.size() ? m_info.palette[index] : PfRgba::Opaque(0, 0, 0);
    }

    // Maps a stored row to an image row: in a bottom-up picture 10 rows high, stored row 0 is y =
    // 9.
    int RowToY(int64_t row) const
    {
        return static_cast<int>(m_info.topDown ? row : m_info.height - 1 - row);
    }

    PfBmpStatus DecodeRows(const uint8_t* pixels, size_t available, PfImage& image) const
    {
        const unsigned bits = m_info.bitCount;
        const uint64_t rowBytes = (static_cast<uint64_t>(m_info.width) * bits + 31) / 32 * 4;
        if (rowBytes * static_cast<uint64_t>(m_info.height) > available)
            return PfBmpStatus::Truncated;
        // Plain 32-bit data does not say whether its fourth byte is alpha, so it is read as alpha
        // first and judged after all rows are seen.
        const bool guessAlpha = bits == 32 && m_info.compression == kRgb;
        const bool useAlpha = m_info.hasAlphaMask && m_info.alpha.max != 0;
        bool anyAlpha = false;
        for (int64_t row = 0; row < m_info.height; ++row) {
            const uint8_t* p = pixels + row * rowBytes;
            const int y = RowToY(row);
            for (int64_t x = 0; x < m_info.width; ++x) {
                PfRgba c;
                switch (bits) {
                // The leftmost pixel sits in the highest bit: x = 10 is byte 1, shifted right by
                // 5.
                case 1: c = PaletteColour((p[x >> 3] >> (7 - (x & 7))) & 1); break;
                case 4: c = PaletteColour((p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
                case 8: c = PaletteColour(p[x]); break;
                case 24: c = PfRgba::Opaque(p[3 * x + 2], p[3 * x + 1], p[3 * x]); break;
                default: {
                    uint32_t v = bits == 16 ? PfGetLe16(p + 2 * x) : PfGetLe32(p + 4 * x);
                    c = PfRgba::Opaque(m_info.red.Get(v), m_info.green.Get(v), m_info.blue.Get(v));
                    if (useAlpha || guessAlpha) {
                        c.a = m_info.alpha.Get(v);
                        anyAlpha = anyAlpha || c.a != 0;
                    }
                }
                }
                image.SetPixel(static_cast<int>(x), y, c);
            }
        }
        // A 32-bit bitmap without masks whose fourth bytes are all zero keeps
        // them as padding, not as a fully transparent picture.
        if (guessAlpha && !anyAlpha)
            for (int y = 0; y < image.Height(); ++y)
                for (int x = 0; x < image.Width(); ++x) {
                    PfRgba c = image.Pixel(x, y);
                    c.a = 255;
                    image.SetPixel(x, y, c);
                }
        return PfBmpStatus::Ok;
    }

    // Run-length data, bottom-up. Pixels the data skips stay transparent.
    PfBmpStatus DecodeRle(const uint8_t* d, size_t length, PfImage& image) const
    {
        const bool four = m_info.compression == kRle4;
        int64_t x = 0, row = 0;
        // Advances x even when nothing is drawn, so data running past the right edge is consumed
        // without touching other rows.
        auto put = [&](unsigned index) {
            if (x < m_info.width && row < m_info.height)
                image.SetPixel(static_cast<int>(x), RowToY(row), PaletteColour(index));
            ++x;
        };
        size_t i = 0;
        while (row < m_info.height) {
            // Keeps i at or below length, so length - i never wraps. Only a stop between commands
            // is tolerated; a command cut short below returns Truncated.
            if (length - i < 2)
                return PfBmpStatus::Ok; // data without its end mark: keep what it drew
            const unsigned count = d[i], value = d[i + 1];
            i += 2;
            if (count > 0) {
                // A 4-bit run alternates the two halves of its byte, high first: count 5 with
                // value 0x3A draws 3, A, 3, A, 3.
                for (unsigned k = 0; k < count && x < m_info.width; ++k)
                    put(four ? ((k & 1) ? value & 0xF : value >> 4) : value);
                continue;
            }
            if (value == 0) { // end of line
                x = 0;
                ++row;
            } else if (value == 1) { // end of bitmap
                return PfBmpStatus::Ok;
            } else if (value == 2) { // move right and up
                if (length - i < 2)
                    return PfBmpStatus::Truncated;
                // The move may leave the picture: put skips columns past the width, and a row past
                // the height ends the loop.
                x += d[i];
                row += d[i + 1];
                i += 2;
            } else { // absolute run of value pixels, padded to 16 bits
                // Five 4-bit pixels take 3 bytes, padded to 4. A pad byte missing at the very end
                // of the data is forgiven.
                const size_t bytes = four ? (value + 1) / 2 : value;
                const size_t padded = bytes + (bytes & 1);
                if (length - i < bytes)
                    return PfBmpStatus::Truncated;
                for (unsigned k = 0; k < value; ++k)
                    put(four ? ((k & 1) ? d[i + k / 2] & 0xF : d[i + k / 2] >> 4) : d[i + k]);
                i += padded <= length - i ? padded : length - i;
            }
        }
        return PfBmpStatus::Ok;
    }

    const uint8_t* m_data;
    size_t m_size;
    DibInfo m_info;
};

} // namespace

PfBmpStatus PfImage::LoadBmp(const uint8_t* data, size_t size)
{
    *this = PfImage();
    if (!data)
        return PfBmpStatus::Truncated;
    return BmpDecoder(data, size).Decode(*this);
}

// --- PfImageList ---------------------------------------------------------------------

bool PfImageList::Create(int width, int height, int initial, int grow)
{
    (void)grow; // growth is the vector's
    // Emptying comes first, so a refused size leaves the list not created and Add then answers -1.
    DeleteImageList();
    if (width <= 0 || height <= 0 ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > PfImage::kMaxPixels)
        return false;
    m_width = width;
    m_height = height;
    if (initial > 0 && initial < 65536)
        m_images.reserve(static_cast<size_t>(initial));
    return true;
}

void PfImageList::DeleteImageList()
{
    m_images.clear();
    m_width = m_height = 0;
}

int PfImageList::Add(const PfImage& image)
{
    if (!IsCreated())
        return -1;
    if (image.Width() == m_width && image.Height() == m_height) {
        m_images.push_back(image);
    } else {
        PfImage cell(m_width, m_height);
        cell.Blit(image, 0, 0);
        m_images.push_back(std::move(cell));
    }
    return GetImageCount() - 1;
}

int PfImageList::Add(const PfImage& image, PfRgba maskColour)
{
    int index = Add(image);
    if (index < 0)
        return -1;
    // The cell just added is last in the list, and it is a copy, so the caller's image keeps its
    // mask colour.
    PfImage& cell = m_images.back();
    for (int y = 0; y < cell.Height(); ++y)
        for (int x = 0; x < cell.Width(); ++x) {
            PfRgba c = cell.Pixel(x, y);
            if (c.r == maskColour.r && c.g == maskColour.g && c.b == maskColour.b)
                cell.SetPixel(x, y, PfRgba{});
        }
    return index;
}

// The pointer leads into the list's own storage; a later Add may move the images and
// DeleteImageList destroys them, so do not keep it across either.
const PfImage* PfImageList::Get(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return nullptr;
    return &m_images[static_cast<size_t>(index)];
}
