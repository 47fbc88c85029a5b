// BMP and DIB data decode to the right pixels for every depth and row order, bad headers fail without reading past the data, and image lists keep one image of their size per Add.
#include "platform/PfImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The test library finds these printers by argument-dependent lookup, so they stand in the global
// namespace beside their types and not in the unnamed one.
void PrintTo(PfBmpStatus status, std::ostream* os) { *os << PfBmpStatusText(status); }
// The casts to int matter: a uint8_t would be streamed as a character.
void PrintTo(const PfRgba& c, std::ostream* os)
{
    *os << "RGBA(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

namespace {

using Bytes = std::vector<uint8_t>;

const PfRgba K = PfRgba::Opaque(0, 0, 0);
const PfRgba W = PfRgba::Opaque(255, 255, 255);
const PfRgba R = PfRgba::Opaque(255, 0, 0);
const PfRgba G = PfRgba::Opaque(0, 255, 0);
const PfRgba B = PfRgba::Opaque(0, 0, 255);
const PfRgba T = PfRgba{}; // transparent: pixels run-length data skips

// Stores the low 16 bits, least significant byte first, and drops the rest: 0x0118 becomes 0x18,
// 0x01. There is no bounds check, so the buffer must already reach at + 1.
void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Grows the buffer before writing, since Put32 needs its four bytes to exist.
void Append32(Bytes& b, uint32_t v)
{
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v);
}

// The fields of a bitmap to build; pixels are the raw rows as stored.
struct Dib {
    // Selects the layout in Build: 12 gives 16-bit dimensions and three-byte palette entries,
    // other values use the 32-bit fields and four-byte entries.
    uint32_t headerSize = 40;
    int32_t width = 1;
    // A negative height marks rows stored top-down; a positive one means the bottom row comes
    // first.
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    // Written as given and never derived from the palette, so a case can make the two disagree.
    // Zero stands for the full palette of the depth, such as 2 entries at 1 bit.
    uint32_t colorsUsed = 0;
    std::vector<PfRgba> palette;
    std::vector<uint32_t> masks; // after a 40-byte header, or in a larger one
    // Has to include the padding of each row to four bytes, as Build adds none.
    Bytes pixels;
    bool fileHeader = true;
    int64_t offBits = -1; // -1: where the pixels are
};

// Lays out the header, then masks, palette and pixels, and puts the 14-byte file header in front
// if asked. It checks nothing, because the failing cases depend on getting contradictory fields
// through unchanged.
Bytes Build(const Dib& d)
{
    // Room for the fields even when a case gives a header size too small.
    Bytes h(std::max<uint32_t>(d.headerSize, 40), 0);
    Put32(h, 0, d.headerSize);
    if (d.headerSize == 12) {
        Put16(h, 4, static_cast<uint16_t>(d.width));
        Put16(h, 6, static_cast<uint16_t>(d.height));
        Put16(h, 8, d.planes);
        Put16(h, 10, d.bitCount);
    } else {
        Put32(h, 4, static_cast<uint32_t>(d.width));
        Put32(h, 8, static_cast<uint32_t>(d.height));
        Put16(h, 12, d.planes);
        Put16(h, 14, d.bitCount);
        Put32(h, 16, d.compression);
        Put32(h, 20, d.sizeImage);
        Put32(h, 32, d.colorsUsed);
        // Larger headers hold the masks from byte 40 on. The loop stops at the header's end: 52
        // bytes take three masks, while the 124-byte header also has room for the alpha mask at
        // 52.
        if (d.headerSize >= 52)
            for (size_t i = 0; i < d.masks.size() && 40 + 4 * i + 4 <= d.headerSize; ++i)
                Put32(h, 40 + 4 * i, d.masks[i]);
    }
    // Cuts the working buffer back to the declared size, but keeps the four bytes of the size
    // field, so a declared size of 0 still reaches the decoder.
    h.resize(std::max<uint32_t>(d.headerSize, 4));
    Bytes dib = h;
    // Just the 40-byte header is followed by separate masks. Appending them after a larger one
    // would shift the palette and the pixels.
    if (d.headerSize == 40)
        for (uint32_t m : d.masks)
            Append32(dib, m);
    // Palette entries are stored blue, green, red. The fourth, reserved byte is left out after a
    // 12-byte header.
    for (const PfRgba& c : d.palette) {
        dib.push_back(c.b);
        dib.push_back(c.g);
        dib.push_back(c.r);
        if (d.headerSize != 12)
            dib.push_back(0);
    }
    // Taken before the pixels are appended, while dib.size() still marks where they begin. The 14
    // is added because the offset in the file header counts from the start of the file.
    const size_t pixelAt = dib.size() + (d.fileHeader ? 14 : 0);
    dib.insert(dib.end(), d.pixels.begin(), d.pixels.end());
    if (!d.fileHeader)
        return dib;
    Bytes file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(14 + dib.size()));
    Put32(file, 10, static_cast<uint32_t>(d.offBits >= 0 ? d.offBits : static_cast<int64_t>(pixelAt)));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// Decodes from a heap block of exactly the data's size, so that the sanitizer
// sees any read past it.
PfBmpStatus Decode(const Bytes& data, PfImage& image, size_t size)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(exact.get(), data.data(), size);
    return image.LoadBmp(exact.get(), size);
}

struct GoodCase {
    const char* name;
    Dib dib;
    int width;
    // The count must be a multiple of width, because the test derives the expected height by
    // dividing the two.
    std::vector<PfRgba> expected; // top-down
};

// Three tests share this list: exact decoding, cutting at each length and random damage. A case
// added here takes part in all of them, so it has to be a valid bitmap.
std::vector<GoodCase> GoodCases()
{
    std::vector<GoodCase> cases;
    {
        Dib d;
        d.width = 3, d.height = 2, d.bitCount = 1, d.palette = {K, W};
        // The highest bit is the leftmost pixel. 0xA0 starts with 1, 0, 1, giving white, black,
        // white for the bottom row; 0x40 starts with 0, 1, 0 for the top row.
        d.pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0}; // bottom row first
        cases.push_back({"1 bit bottom-up", d, 3, {K, W, K, W, K, W}});
    }
    {
        Dib d;
        d.width = 3, d.height = -2, d.bitCount = 4, d.palette = {K, R, G, B};
        d.colorsUsed = 4;
        // The high half of a byte comes first: 0x12, 0x30 are the indexes 1, 2, 3 and then a
        // filler. The negative height makes this the top row.
        d.pixels = {0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0};
        cases.push_back({"4 bit top-down", d, 3, {R, G, B, B, G, R}});
    }
    {
        Dib d;
        d.width = 2, d.height = 2, d.bitCount = 8, d.colorsUsed = 3, d.palette = {K, R, W};
        // The stored bottom row 2, 1 is white, red. In the top row, 0 is black from the palette
        // and 5 falls back to black.
        d.pixels = {2, 1, 0, 0, 0, 5, 0, 0}; // index 5 is past the palette
        cases.push_back({"8 bit short palette", d, 2, {K, K, W, R}});
    }
    {
        Dib d;
        d.width = 2, d.bitCount = 16;
        // The bytes form 0x7C00 and 0x001F, little-endian: five full bits of red, then of blue. A
        // full 31 has to widen to 255 and not to 248.
        d.pixels = {0x00, 0x7C, 0x1F, 0x00};
        cases.push_back({"16 bit 555", d, 2, {R, B}});
    }
    {
        Dib d;
        d.width = 2, d.bitCount = 16, d.compression = 3, d.masks = {0xF800, 0x07E0, 0x001F};
        // With compression 3 the masks decide the layout. 0x07E0 fills the six green bits, which
        // the default 555 layout would read as another colour.
        d.pixels = {0xE0, 0x07, 0xFF, 0xFF};
        cases.push_back({"16 bit 565 bitfields", d, 2, {G, W}});
    }
    {
        Dib d;
        d.height = 2;
        // Each row is three bytes of blue, green, red plus one of padding. The blue row is stored
        // first and so ends up at the bottom; the next case keeps the same bytes and flips just
        // the height's sign.
        d.pixels = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0};
        cases.push_back({"24 bit bottom-up", d, 1, {R, B}});
    }
    {
        Dib d;
        d.height = -2;
        d.pixels = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0};
        cases.push_back({"24 bit top-down", d, 1, {B, R}});
    }
    {
        Dib d;
        d.width = 2, d.bitCount = 32;
        // The fourth byte is zero in both pixels, which is taken as no alpha at all, so they come
        // out opaque.
        d.pixels = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0};
        cases.push_back({"32 bit without alpha", d, 2, {R, G}});
    }
    {
        Dib d;
        d.width = 2, d.bitCount = 32;
        // One fourth byte that isn't zero makes the whole picture use alpha, so the second pixel,
        // with 0, is now fully transparent.
        d.pixels = {0, 0, 0xFF, 0x80, 0, 0xFF, 0, 0};
        cases.push_back({"32 bit with alpha", d, 2, {PfRgba{255, 0, 0, 128}, PfRgba{0, 255, 0, 0}}});
    }
    {
        Dib d;
        d.headerSize = 124, d.bitCount = 32, d.compression = 3;
        d.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        // Read little-endian the pixel is 0x10203040, which the masks split into alpha 0x10, red
        // 0x20, green 0x30 and blue 0x40.
        d.pixels = {0x40, 0x30, 0x20, 0x10};
        cases.push_back({"32 bit version 5 header with alpha mask", d, 1, {PfRgba{0x20, 0x30, 0x40, 0x10}}});
    }
    {
        Dib d;
        // The 12-byte header has no field for the number of colours, so the palette needs all 256
        // entries of the depth; fewer would move the pixels.
        d.headerSize = 12, d.width = 2, d.bitCount = 8, d.palette.assign(256, K);
        d.palette[0] = R, d.palette[1] = G;
        d.pixels = {1, 0, 0, 0};
        cases.push_back({"core header 8 bit", d, 2, {G, R}});
    }
    {
        Dib d;
        d.width = 3, d.height = 2, d.bitCount = 8, d.compression = 1, d.colorsUsed = 3, d.palette = {K, R, G};
        // 3, 1 draws three pixels of index 1 in the bottom row and 0, 0 ends the line. 0, 3
        // announces three literal indexes 2, 0, 1, padded with a zero to an even length, and 0, 1
        // ends the bitmap.
        d.pixels = {3, 1, 0, 0, 0, 3, 2, 0, 1, 0, 0, 1};
        cases.push_back({"RLE8 runs and absolute", d, 3, {G, K, R, R, R, R}});
    }
    {
        Dib d;
        d.width = 3, d.height = 2, d.bitCount = 8, d.compression = 1, d.colorsUsed = 3, d.palette = {K, R, G};
        // 0, 2, 1, 1 moves one right and one row up, then 1, 2 draws a single pixel of index 2:
        // the middle of the top row. Pixels passed over stay transparent.
        d.pixels = {0, 2, 1, 1, 1, 2, 0, 1};
        cases.push_back({"RLE8 delta skips pixels", d, 3, {T, G, T, T, T, T}});
    }
    {
        Dib d;
        d.width = 5, d.bitCount = 4, d.compression = 2, d.colorsUsed = 4, d.palette = {K, R, G, B};
        // A run of four alternates between the two halves of 0x12, giving 1, 2, 1, 2. The fifth
        // pixel is never drawn and stays transparent.
        d.pixels = {4, 0x12, 0, 1};
        cases.push_back({"RLE4 alternating run", d, 5, {R, G, R, G, T}});
    }
    {
        Dib d;
        d.width = 3, d.bitCount = 4, d.compression = 2, d.colorsUsed = 4, d.palette = {K, R, G, B};
        // Three literal indexes 3, 1, 2 take two bytes, already an even length, so no padding
        // precedes the end mark.
        d.pixels = {0, 3, 0x31, 0x20, 0, 1};
        cases.push_back({"RLE4 absolute", d, 3, {B, R, G}});
    }
    {
        Dib d;
        // Without the file header there is no pixel offset to read, so the start of the pixels
        // follows from the header alone.
        d.fileHeader = false;
        d.pixels = {0, 0xFF, 0, 0};
        cases.push_back({"bare DIB", d, 1, {G}});
    }
    return cases;
}

TEST(BmpDecode, EveryDepthAndRowOrder)
{
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.name);
        Bytes data = Build(c.dib);
        PfImage image;
        // Status and size are asserted first, as the pixel comparison makes sense just for a
        // decoded image of the right shape.
        ASSERT_EQ(Decode(data, image, data.size()), PfBmpStatus::Ok);
        ASSERT_EQ(image.Width(), c.width);
        ASSERT_EQ(image.Height(), static_cast<int>(c.expected.size()) / c.width);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE("pixel " + std::to_string(i));
            // Turns the running index into a position: at width 3, index 4 is x = 1, y = 1.
            EXPECT_EQ(image.Pixel(static_cast<int>(i % c.width), static_cast<int>(i / c.width)), c.expected[i]);
        }
    }
}

TEST(BmpDecode, CutDataNeverReadsPastItsEnd)
{
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.name);
        const Bytes data = Build(c.dib);
        const bool rle = c.dib.compression == 1 || c.dib.compression == 2;
        for (size_t size = 0; size < data.size(); ++size) {
            PfImage image;
            PfBmpStatus status = Decode(data, image, size);
            // Uncompressed rows are all needed; run-length data may simply
            // stop (its end mark is optional), which keeps what it drew.
            if (!rle || size < data.size() - c.dib.pixels.size()) {
                // Also covers cuts inside the headers and palette, where run-length bitmaps must
                // fail too. A failed load has to leave the image empty.
                EXPECT_NE(status, PfBmpStatus::Ok) << "size " << size;
                EXPECT_TRUE(image.IsEmpty());
            }
        }
    }
}

TEST(BmpDecode, MutatedDataNeverReadsPastItsEnd)
{
    // Random bytes written over valid bitmaps: any result is allowed but a
    // read past the data (the sanitizer's finding) or an image of the wrong
    // size.
    uint32_t seed = 12345;
    // A fixed seed and a generator that relies on unsigned wrap-around repeat the same damage on
    // each run, so a failure can be reproduced. The low bits of such a generator repeat quickly,
    // hence the shifts where it is used.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.name);
        const Bytes data = Build(c.dib);
        for (int round = 0; round < 300; ++round) {
            Bytes damaged = data;
            // Up to three bytes change per round, as positions can repeat. The value is drawn
            // before the position, because an assignment evaluates its right side first.
            for (int k = 0; k < 3; ++k)
                damaged[(next() >> 8) % damaged.size()] = static_cast<uint8_t>(next() >> 16);
            PfImage image;
            if (Decode(damaged, image, damaged.size()) == PfBmpStatus::Ok) {
                EXPECT_EQ(image.Pixels().size(),
                          static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()));
            }
        }
    }
}

TEST(BmpDecode, StoredPreviewFile)
{
    // A "Small" preview as the library writer stores it: 23 × 23, 4 bits,
    // 16 standard colours, 394 bytes in all.
    Dib d;
    // A row of 23 pixels at 4 bits takes 92 bits, which fills 12 bytes with the padding.
    d.width = 23, d.height = 23, d.bitCount = 4, d.sizeImage = 12 * 23;
    const PfRgba grey = PfRgba::Opaque(192, 192, 192);
    // The order matters: index 0 must be black and index 7 the grey that the pixel bytes 0x77
    // refer to.
    d.palette = {K, PfRgba::Opaque(128, 0, 0), PfRgba::Opaque(0, 128, 0), PfRgba::Opaque(128, 128, 0),
                 PfRgba::Opaque(0, 0, 128), PfRgba::Opaque(128, 0, 128), PfRgba::Opaque(0, 128, 128), grey,
                 PfRgba::Opaque(128, 128, 128), R, G, PfRgba::Opaque(255, 255, 0), B,
                 PfRgba::Opaque(255, 0, 255), PfRgba::Opaque(0, 255, 255), W};
    d.pixels.assign(12 * 23, 0x77);
    // The first stored byte belongs to the bottom row. Its high half is x = 0 and its low half,
    // still 7, keeps x = 1 grey.
    d.pixels[0] = 0x07; // bottom-left pixel black
    Bytes data = Build(d);
    // 14 + 40 for the headers, 16 * 4 for the palette and 12 * 23 = 276 for the pixels make 394.
    ASSERT_EQ(data.size(), 394u);
    PfImage image;
    ASSERT_EQ(image.LoadBmp(data), PfBmpStatus::Ok);
    EXPECT_EQ(image.Pixel(0, 22), K);
    EXPECT_EQ(image.Pixel(1, 22), grey);
    EXPECT_EQ(image.Pixel(22, 0), grey);
}

TEST(BmpDecode, BadHeadersFail)
{
    // A consistent 2 by 2 bitmap: two rows of four bytes each, padding included. Each case starts
    // from it and changes what it needs, so the expected status can be traced to that change.
    auto base = [] {
        Dib d;
        d.width = 2, d.height = 2, d.bitCount = 8, d.colorsUsed = 2, d.palette = {K, W};
        d.pixels.assign(8, 1);
        return d;
    };
    struct Case {
        const char* name;
        Dib dib;
        PfBmpStatus expected;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, PfBmpStatus expected, auto change) {
        Dib d = base();
        change(d);
        cases.push_back({name, d, expected});
    };
    add("header size 0", PfBmpStatus::BadHeader, [](Dib& d) { d.headerSize = 0, d.palette.clear(); });
    add("header size 41", PfBmpStatus::BadHeader, [](Dib& d) { d.headerSize = 41; });
    // A known but unhandled header size gives Unsupported, while 41 matches no known header and
    // gives BadHeader. The 2-bit and 3-bit cases below draw the same line.
    add("OS/2 2.x header", PfBmpStatus::Unsupported, [](Dib& d) { d.headerSize = 64; });
    add("two planes", PfBmpStatus::BadHeader, [](Dib& d) { d.planes = 2; });
    add("zero width", PfBmpStatus::BadHeader, [](Dib& d) { d.width = 0; });
    add("negative width", PfBmpStatus::BadHeader, [](Dib& d) { d.width = -2; });
    add("zero height", PfBmpStatus::BadHeader, [](Dib& d) { d.height = 0; });
    add("3 bits", PfBmpStatus::BadHeader, [](Dib& d) { d.bitCount = 3; });
    add("2 bits", PfBmpStatus::Unsupported, [](Dib& d) { d.bitCount = 2; });
    add("JPEG inside", PfBmpStatus::Unsupported, [](Dib& d) { d.compression = 4; });
    add("unknown compression", PfBmpStatus::BadHeader, [](Dib& d) { d.compression = 9; });
    add("RLE8 at 4 bits", PfBmpStatus::BadHeader, [](Dib& d) { d.compression = 1, d.bitCount = 4; });
    add("RLE8 top-down", PfBmpStatus::BadHeader, [](Dib& d) { d.compression = 1, d.height = -2; });
    add("bitfields at 8 bits", PfBmpStatus::BadHeader, [](Dib& d) { d.compression = 3; });
    // One bit can address two colours, so three are too many.
    add("palette above the depth", PfBmpStatus::BadPalette, [](Dib& d) { d.bitCount = 1, d.colorsUsed = 3; });
    // 200 entries would need 800 bytes, and just the two of the base palette, 8 bytes, follow the
    // header.
    add("palette cut short", PfBmpStatus::Truncated, [](Dib& d) { d.colorsUsed = 200, d.pixels.clear(); });
    add("rows cut short", PfBmpStatus::Truncated, [](Dib& d) { d.pixels.pop_back(); });
    add("pixel offset past the end", PfBmpStatus::Truncated, [](Dib& d) { d.offBits = 10000; });
    // The two headers take 54 bytes, so an offset of 20 points into them.
    add("pixel offset inside the headers", PfBmpStatus::BadHeader, [](Dib& d) { d.offBits = 20; });
    // 1.6 billion pixels are refused for their number before missing rows matter. The 25 million
    // of the next case pass that limit and fail because the data is missing.
    add("huge dimensions", PfBmpStatus::TooLarge, [](Dib& d) { d.width = 40000, d.height = 40000; });
    add("rows of a large picture missing", PfBmpStatus::Truncated, [](Dib& d) { d.width = 5000, d.height = 5000; });
    // Run-length data may be much shorter than its picture, so missing bytes can't be the reason
    // here; the status has to come from the size.
    add("run-length picture far larger than its data", PfBmpStatus::TooLarge,
        [](Dib& d) { d.compression = 1, d.width = 40000, d.height = 1000, d.pixels = {0, 1}; });
    // INT32_MIN has no positive counterpart in 32 bits, so taking its absolute value in that type
    // would overflow.
    add("most negative height", PfBmpStatus::TooLarge, [](Dib& d) { d.height = INT32_MIN; });
    // 0xF00F has a gap between its two groups of bits.
    add("masks not contiguous", PfBmpStatus::BadMasks, [](Dib& d) {
        d.bitCount = 16, d.compression = 3, d.colorsUsed = 0, d.palette.clear(), d.masks = {0xF00F, 0x0F00, 0x00F0};
    });
    // 0xF800 and 0x0FE0 share bit 11.
    add("masks overlapping", PfBmpStatus::BadMasks, [](Dib& d) {
        d.bitCount = 16, d.compression = 3, d.colorsUsed = 0, d.palette.clear(), d.masks = {0xF800, 0x0FE0, 0x001F};
    });
    add("16-bit mask above 16 bits", PfBmpStatus::BadMasks, [](Dib& d) {
        d.bitCount = 16, d.compression = 3, d.colorsUsed = 0, d.palette.clear(), d.masks = {0xF8000, 0x07E0, 0x001F};
    });
    // One mask of three is present, and clearing the pixels keeps their bytes from being read as
    // the other two.
    add("masks missing", PfBmpStatus::Truncated, [](Dib& d) {
        d.bitCount = 16, d.compression = 3, d.colorsUsed = 0, d.palette.clear(), d.masks = {0xF800}, d.pixels.clear();
    });
    add("RLE size beyond the data", PfBmpStatus::Truncated, [](Dib& d) { d.compression = 1, d.sizeImage = 100; });
    // The escape promises five literal pixels, but two bytes follow.
    add("RLE absolute run cut short", PfBmpStatus::Truncated,
        [](Dib& d) { d.compression = 1, d.pixels = {0, 5, 1, 1}; });
    add("RLE delta cut short", PfBmpStatus::Truncated, [](Dib& d) { d.compression = 1, d.pixels = {0, 2, 1}; });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = Build(c.dib);
        // Starts out filled, so the check below proves that a failed load clears earlier contents
        // and doesn't merely leave a new image empty.
        PfImage image(3, 3, W);
        EXPECT_EQ(Decode(data, image, data.size()), c.expected);
        EXPECT_TRUE(image.IsEmpty());
    }
    PfImage image;
    EXPECT_EQ(image.LoadBmp(nullptr, 0), PfBmpStatus::Truncated);
    const uint8_t bm[] = {'B', 'M'};
    EXPECT_EQ(image.LoadBmp(bm, sizeof bm), PfBmpStatus::Truncated);
}

TEST(PfImageTest, PixelsOutsideAreIgnored)
{
    PfImage image(2, 3, R);
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Height(), 3);
    image.SetPixel(1, 2, B);
    // With row-by-row storage and no check of x, (2, 0) would land on (0, 1) of a picture two
    // wide.
    image.SetPixel(2, 0, G);
    image.SetPixel(-1, 0, G);
    EXPECT_EQ(image.Pixel(1, 2), B);
    EXPECT_EQ(image.Pixel(2, 0), T);
    EXPECT_EQ(image.Pixel(0, -1), T);
    EXPECT_TRUE(PfImage(0, 5).IsEmpty());
    // 2^14 squared is 2^28 pixels; a size beyond the limit gives an empty image, as a zero width
    // does.
    EXPECT_TRUE(PfImage(1 << 14, 1 << 14).IsEmpty());
}

TEST(PfImageListTest, OneImageOfTheListSizePerAdd)
{
    PfImageList list;
    // A list without a cell size takes nothing and reports -1.
    EXPECT_EQ(list.Add(PfImage(23, 23, R)), -1);
    ASSERT_TRUE(list.Create(23, 23, 4, 1));
    EXPECT_FALSE(PfImageList().Create(0, 23));

    const PfRgba grey = PfRgba::Opaque(192, 192, 192);
    PfImage picture(23, 23, grey);
    picture.SetPixel(5, 6, R);
    EXPECT_EQ(list.Add(picture), 0);
    // Naming grey as the second argument makes the pixels of that colour transparent, while the
    // red one survives. The same picture without it, at index 0, stays grey.
    EXPECT_EQ(list.Add(picture, grey), 1);
    EXPECT_EQ(list.Add(PfImage(35, 35, B)), 2);  // cut to the cell
    EXPECT_EQ(list.Add(PfImage(10, 10, G)), 3);  // padded with transparent pixels
    ASSERT_EQ(list.GetImageCount(), 4);

    EXPECT_EQ(list.Get(0)->Pixel(0, 0), grey);
    EXPECT_EQ(list.Get(1)->Pixel(0, 0), T);
    EXPECT_EQ(list.Get(1)->Pixel(5, 6), R);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.Get(i)->Width(), 23);
        EXPECT_EQ(list.Get(i)->Height(), 23);
    }
    EXPECT_EQ(list.Get(2)->Pixel(22, 22), B);
    EXPECT_EQ(list.Get(3)->Pixel(9, 9), G);
    EXPECT_EQ(list.Get(3)->Pixel(10, 10), T);
    EXPECT_EQ(list.Get(4), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);

    // Creating the list again drops its images and takes the new cell size.
    ASSERT_TRUE(list.Create(35, 35));
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(list.ImageWidth(), 35);
}

} // namespace
