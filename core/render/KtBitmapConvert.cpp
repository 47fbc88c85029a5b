// DIB blocks to and from the platform's bitmaps, the dither pattern, and
// the packed file header.
#include <algorithm>

#include "core/render/KtBitmap.h"
#include "platform/PfBitmap.h"
#include "platform/PfByteOrder.h"

namespace {

// Picks the smallest sum of squared differences. Grey 128 against black and white gives 49152 and
// 48387, so white wins. On a tie the lower index stays, and an empty palette gives 0.
int NearestIndex(const KtPalette& palette, int r, int g, int b)
{
    int best = 0;
    long bestDistance = -1;
    // At most 256 entries are compared, so the result fits the byte it is stored in.
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
        const long dr = palette[i].red - r, dg = palette[i].green - g, db = palette[i].blue - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// A DIB of the bitmap's pixels at bits (1, 4, 8 with colours; 16, 24, 32).
KtDib FromBitmap(const PfBitmap& bitmap, unsigned bits, const KtPalette& palette)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    // No more colours than the depth can index: 256 colours at 4 bits are cut to the first 16.
    // Above 8 bits there is no table.
    const size_t n = bits <= 8 ? std::min<size_t>(palette.size(), size_t(1) << bits) : 0;
    if (bits <= 8 && n == 0)
        return nullptr;
    const size_t stride = size_t(PfDibRowBytes(w, int(bits)));
    // The zero fill matters: the 1- and 4-bit cases OR into their bytes, and row padding and the
    // fourth byte of each colour are never written.
    KtDib dib = std::make_unique<std::vector<uint8_t>>(kPfDibInfoHeaderSize + 4 * n + stride * size_t(h), 0);
    PfDibInfoHeader hd;
    hd.biSize = kPfDibInfoHeaderSize;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = uint16_t(bits);
    hd.biSizeImage = uint32_t(stride * size_t(h));
    hd.biClrUsed = uint32_t(n);
    PfWriteDibInfoHeader(hd, dib->data());
    for (size_t i = 0; i < n; ++i) {
        uint8_t* e = dib->data() + kPfDibInfoHeaderSize + 4 * i;
        e[0] = palette[i].blue;
        e[1] = palette[i].green;
        e[2] = palette[i].red;
    }
    // Matching against the cut table keeps each index within its bits, so it cannot spill into the
    // neighbouring pixel.
    const KtPalette used(palette.begin(), palette.begin() + std::ptrdiff_t(n));
    uint8_t* rows = dib->data() + kPfDibInfoHeaderSize + 4 * n;
    for (int y = 0; y < h; ++y) {
        // DIB rows run bottom-up: y = 0 goes to the last row of the block.
        uint8_t* row = rows + size_t(h - 1 - y) * stride;
        const uint32_t* in = bitmap.Row(y);
        for (int x = 0; x < w; ++x) {
            // Bitmap pixels hold red in bits 16 to 23 and blue lowest; the top byte is dropped.
            const int r = int((in[x] >> 16) & 0xFF), g = int((in[x] >> 8) & 0xFF), b = int(in[x] & 0xFF);
            switch (bits) {
            // The leftmost pixel takes the highest bit: x = 10 is byte 1, shifted by 5.
            case 1: row[x >> 3] |= uint8_t(NearestIndex(used, r, g, b) << (7 - (x & 7))); break;
            // Even columns take the high half of the byte, odd ones the low half.
            case 4: row[x >> 1] |= uint8_t(NearestIndex(used, r, g, b) << ((x & 1) ? 0 : 4)); break;
            case 8: row[x] = uint8_t(NearestIndex(used, r, g, b)); break;
            // Five bits each, red highest: (255, 128, 0) becomes 31, 16, 0, that is 0x7E00.
            case 16: PfPutLe16(row + 2 * x, uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))); break;
            case 24:
                row[3 * x] = uint8_t(b);
                row[3 * x + 1] = uint8_t(g);
                row[3 * x + 2] = uint8_t(r);
                break;
            default:
                row[4 * x] = uint8_t(b);
                row[4 * x + 1] = uint8_t(g);
                row[4 * x + 2] = uint8_t(r);
                break;
            }
        }
    }
    return dib;
}

} // namespace

// Takes the 14 bytes as 2 + 12 and fills start even when the read fails. The file type is not
// checked here, so that is left to the caller.
bool KtBitmap::ReadBitMapFileHeaderandConvertToDwordAlign(KtBmpIn& file, PfBmpFileHeader* header, uint64_t* start)
{
    if (start)
        *start = file.Position();
    uint8_t raw[kPfBmpFileHeaderSize];
    if (file.Read(raw, 2) != 2 || file.Read(raw + 2, 12) != 12)
        return false;
    if (header)
        *header = PfReadBmpFileHeader(raw);
    return true;
}

bool KtBitmap::WriteMapFileHeaderandConvertFromDwordAlignToPacked(KtBmpOut& file, const PfBmpFileHeader* header)
{
    // Refused before the first byte goes out, so the file is untouched.
    if (!header)
        return false;
    uint8_t raw[kPfBmpFileHeaderSize];
    PfWriteBmpFileHeader(*header, raw);
    return file.Write(raw, 2) && file.Write(raw + 2, 12);
}

KtDib KtBitmap::DibCvtBitmapToDibEx(const PfBitmap* bitmap, uint32_t compression, unsigned bits,
                                    const KtPalette* palette)
{
    if (!bitmap || compression != 0)
        return nullptr;
    if (bits == 0)
        bits = unsigned(bitmap->BitsPerPixel());
    // Depths are rounded up to 1, 4, 8 or 24: 5 becomes 8, and both 16 and 32 become 24.
    bits = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
    return FromBitmap(*bitmap, bits, palette ? *palette : CreateFourBitSystemPal());
}

KtDib KtBitmap::DibCvtBitmapToDib(const PfBitmap* bitmap, uint32_t compression, unsigned bits,
                                  const KtPalette* palette, unsigned usage)
{
    if (!bitmap || compression != 0)
        return nullptr;
    // Usage 0 takes the logical route, which yields only 4 or 8 bits.
    if (usage == 0)
        return DibCreateLogicalDib(bitmap, bits, palette);
    if (bits == 0)
        bits = unsigned(bitmap->BitsPerPixel());
    // Unlike DibCvtBitmapToDibEx, an odd depth is refused, not rounded, and 16 and 32 are kept.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return nullptr;
    return FromBitmap(*bitmap, bits, palette ? *palette : CreateFourBitSystemPal());
}

// Without a depth the palette decides: up to 16 colours give 4 bits, 17 or more give 8. Colours
// past 256 are dropped first.
KtDib KtBitmap::DibCreateLogicalDib(const PfBitmap* bitmap, unsigned bits, const KtPalette* palette)
{
    if (!bitmap)
        return nullptr;
    KtPalette colours = palette ? *palette : CreateFourBitSystemPal();
    if (colours.size() > 256)
        colours.resize(256);
    if (bits == 0)
        bits = colours.size() <= 16 ? 4 : 8;
    if (bits != 4 && bits != 8)
        return nullptr;
    return FromBitmap(*bitmap, bits, colours);
}

namespace {

// Decodes a DIB into 32-bit pixels. A table, if given, replaces the DIB's colours at up to 8 bits
// and needs an entry for each index of that depth; deeper DIBs ignore it.
std::unique_ptr<PfBitmap> ToBitmap(const std::vector<uint8_t>* dib, const uint32_t* table)
{
    KtBitmap b;
    if (!dib || !b.PutDib(dib))
        return nullptr;
    auto out = PfBitmap::Create(b.Width(), b.Height());
    if (!out)
        return nullptr;
    const int bits = b.GetBitsPerPixel();
    for (int y = 0; y < b.Height(); ++y) {
        uint32_t* row = out->Row(y);
        for (int x = 0; x < b.Width(); ++x) {
            PfColorRef c;
            if (bits <= 8 && table) {
                const uint8_t* p = b.GetPixelAddress(x, y);
                // The address is that of the byte holding the pixel, so 4- and 1-bit indexes are
                // picked out of it: x = 10 at 1 bit shifts by 5.
                const unsigned index = bits == 8 ? *p : bits == 4 ? ((x & 1) ? *p & 0xF : *p >> 4) : (*p >> (7 - (x & 7))) & 1;
                c = table[index];
            } else if (bits == 16) {
                // Five bits each of red, green and blue, widened to eight.
                const uint8_t* p =
                    b.GetBitsAddress() + size_t(b.Height() - 1 - y) * size_t(b.StorageWidth()) + 2 * size_t(x);
                const unsigned v = PfGetLe16(p);
                // Repeating the top bits below fills the whole range: 31 becomes 255, 16 becomes
                // 132 and 0 stays 0.
                auto f = [](unsigned c) { return PfColorRef((c << 3) | (c >> 2)); };
                c = f((v >> 10) & 31) | f((v >> 5) & 31) << 8 | f(v & 31) << 16;
            } else if (bits == 32) {
                const uint8_t* p = b.GetBitsAddress() + size_t(b.Height() - 1 - y) * size_t(b.StorageWidth()) + 4 * size_t(x);
                // Stored as blue, green, red; the fourth byte is ignored.
                c = PfColorRef(p[2]) | PfColorRef(p[1]) << 8 | PfColorRef(p[0]) << 16;
            } else {
                c = b.ColorAtPosition(x, y);
            }
            // Colour values keep red in the low byte and pixels keep it in bits 16 to 23, so the
            // two ends swap: 0x0000FF becomes 0xFFFF0000, fully opaque.
            row[x] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
    }
    out->MarkDirty();
    return out;
}

} // namespace

// The palette and usage are ignored; the DIB's own colours decide.
std::unique_ptr<PfBitmap> KtBitmap::DibCvtDibToBitmap(const std::vector<uint8_t>* dib, const KtPalette*, unsigned)
{
    return ToBitmap(dib, nullptr);
}

// Replaces colour table entries, not single pixels, so every pixel with a matching index changes
// to the new colour. Above 8 bits, or when both colours are equal, it is a plain conversion.
std::unique_ptr<PfBitmap> KtBitmap::DibCvtDibToTransparentBitmap(const std::vector<uint8_t>* dib,
                                                                 const KtPalette*, unsigned, uint32_t from,
                                                                 uint32_t to)
{
    KtBitmap b;
    if (!dib || !b.PutDib(dib))
        return nullptr;
    const int bits = b.GetBitsPerPixel();
    if (bits > 8 || from == to)
        return ToBitmap(dib, nullptr);
    // The table as the DIB's own colours, then the replaced entries.
    uint32_t table[256] = {};
    // All indexes the depth can express; those the DIB lists no colour for stay 0.
    const int n = 1 << bits;
    const uint8_t* colours = b.GetClrTabAddress();
    for (int i = 0; i < n && i < b.NumColors(); ++i)
        table[i] = PfColorRef(colours[4 * i + 2]) | PfColorRef(colours[4 * i + 1]) << 8 | PfColorRef(colours[4 * i]) << 16;
    int chosen = -1;
    // This value asks for the colour of the first pixel in memory, the bottom left one. At 4 bits
    // a first byte of 0x3A chooses index 3.
    if (from == 0xFFFFFFFFu)
        chosen = bits == 4 ? b.GetBitsAddress()[0] >> 4 : bits == 8 ? b.GetBitsAddress()[0] : b.GetBitsAddress()[0] >> 7;
    for (int i = 0; i < n; ++i) {
        // Compared with the entry word as stored, blue in the low byte.
        const uint32_t stored = i < b.NumColors() ? PfGetLe32(colours + 4 * i) : 0;
        // The two arguments differ in byte order: pure red is matched as 0x00FF0000 in from but
        // given as 0x000000FF in to. A from of 0 also matches indexes without a stored colour.
        if (stored == from || i == chosen)
            table[i] = to;
    }
    return ToBitmap(dib, table);
}

KtDib KtBitmap::DibCvt(const std::vector<uint8_t>* dib, uint32_t compression, unsigned bits, const KtPalette* palette,
                       unsigned usage)
{
    PfDibInfoHeader h;
    if (!DibInfo(dib, &h))
        return nullptr;
    // Nothing to convert, so the block is copied as it is and the palette is not looked at.
    if (h.biCompression == compression && h.biBitCount == bits)
        return std::make_unique<std::vector<uint8_t>>(*dib);
    const KtPalette own = palette ? *palette : DibCreateDibPalette(dib);
    auto bitmap = DibCvtDibToBitmap(dib, &own, usage);
    if (!bitmap)
        return nullptr;
    // Usage 0 is passed as 1, since 0 would take the logical route and lose every depth but 4 and
    // 8. An empty palette goes on as null, which selects the default colours.
    return DibCvtBitmapToDib(bitmap.get(), compression, bits, own.empty() ? nullptr : &own, usage ? usage : 1);
}

// The depth is rounded as in DibCvtBitmapToDibEx, so asking for 16 bits writes 24. If the
// conversion fails nothing is written.
bool KtBitmap::DibSaveBitmap(KtBmpOut& file, const PfBitmap* bitmap, uint32_t compression, unsigned bits,
                             const KtPalette* palette, unsigned)
{
    const KtDib dib = DibCvtBitmapToDibEx(bitmap, compression, bits, palette);
    return dib && DibWrite(file, dib.get());
}

// The argument is ignored. The block is 40 header bytes, two colours of 4 and eight rows padded to
// 4 bytes: 80 in all.
KtDib KtBitmap::CreateDitherBitmap(int)
{
    const PaintColours c = GetPaintColours();
    KtDib dib = std::make_unique<std::vector<uint8_t>>(kPfDibInfoHeaderSize + 8 + 8 * 4, 0);
    PfDibInfoHeader h;
    h.biSize = kPfDibInfoHeaderSize;
    h.biWidth = 8;
    h.biHeight = 8;
    h.biPlanes = 1;
    h.biBitCount = 1;
    h.biClrUsed = 2;
    PfWriteDibInfoHeader(h, dib->data());
    uint8_t* e = dib->data() + kPfDibInfoHeaderSize;
    // The order sets the indexes: 0 bits show the button face, 1 bits the highlight.
    for (PfColorRef colour : {c.buttonFace, c.buttonHighlight}) {
        // The colour value has blue at the top and the table wants it first, hence the descending
        // shifts.
        e[0] = uint8_t(colour >> 16);
        e[1] = uint8_t(colour >> 8);
        e[2] = uint8_t(colour);
        e += 4;
    }
    // Row 0 (the top, last in memory) is 0xAA: its first pixel is colour 1.
    for (int y = 0; y < 8; ++y)
        (*dib)[kPfDibInfoHeaderSize + 8 + size_t(7 - y) * 4] = (y % 2 == 0) ? 0xAA : 0x55;
    return dib;
}

bool KtBitmap::CreateDitherBrush(KtDib* brush)
{
    if (!brush)
        return false;
    // Frees the former brush before building the new one; the brush is simply the pattern's DIB,
    // owned by the caller.
    brush->reset();
    *brush = CreateDitherBitmap();
    return *brush != nullptr;
}
