// What a DIB block's header says: its form, colours, rows and palette.
#include <algorithm>

#include "core/render/KtBitmap.h"
#include "platform/PfByteOrder.h"

// Reads the fields of a DIB header straight from its bytes and derives the palette and the
// completed header from them. The first four bytes decide between the core and the Windows form,
// and that choice sets the field offsets and the entry size (3 or 4 bytes) used everywhere else. A
// block under four bytes counts as Windows form and then fails the size tests.
bool KtBitmap::IsWinDIB(std::span<const uint8_t> header)
{
    return header.size() < 4 || PfGetLe32(header.data()) != kPfDibCoreHeaderSize;
}

int KtBitmap::DibNumColors(std::span<const uint8_t> header)
{
    unsigned bits;
    if (!IsWinDIB(header)) {
        if (header.size() < kPfDibCoreHeaderSize)
            return 0;
        bits = PfGetLe16(header.data() + 10);
    } else {
        if (header.size() < kPfDibInfoHeaderSize)
            return 0;
        // A stated colour count wins over the bit count, but just its low 16 bits are read.
        const uint32_t used = PfGetLe32(header.data() + 32) & 0xFFFF;
        if (used)
            return int(used);
        bits = PfGetLe16(header.data() + 14);
    }
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int KtBitmap::DibPaletteSize(std::span<const uint8_t> header)
{
    return DibNumColors(header) * (IsWinDIB(header) ? 4 : 3);
}

int KtBitmap::DibStorageWidth(const PfDibInfoHeader* header)
{
    if (!header)
        return -1;
    // The row size is worked out in 64 bits, so a width too large for int gives -1 instead of
    // wrapping.
    const uint64_t bytes = PfDibRowBytes(header->biWidth, header->biBitCount);
    return bytes > uint64_t(INT32_MAX) ? -1 : int(bytes);
}

bool KtBitmap::DibInfo(const std::vector<uint8_t>* dib, PfDibInfoHeader* out)
{
    if (!dib || !out)
        return false;
    std::span<const uint8_t> block(*dib);
    PfDibInfoHeader h;
    if (!IsWinDIB(block)) {
        if (block.size() < kPfDibCoreHeaderSize)
            return false;
        h = PfReadDibCoreHeader(block.data());
    } else {
        auto read = PfReadDibInfoHeader(block);
        if (!read)
            return false;
        h = *read;
    }
    // Fills in the size a header may leave at 0. A height of zero or less leaves it at 0.
    if (h.biSizeImage == 0) {
        const int stride = DibStorageWidth(&h);
        h.biSizeImage = stride > 0 && h.biHeight > 0 ? uint32_t(uint64_t(stride) * uint64_t(h.biHeight)) : 0;
    }
    if (h.biClrUsed == 0)
        h.biClrUsed = uint32_t(DibNumColors(block));
    *out = h;
    return true;
}

KtPalette KtBitmap::DibCreateBIPalette(std::span<const uint8_t> header)
{
    KtPalette palette;
    const int n = DibNumColors(header);
    const bool win = IsWinDIB(header);
    if (n > 0) {
        const size_t size = win ? kPfDibInfoHeaderSize : kPfDibCoreHeaderSize;
        const size_t stride = win ? 4 : 3;
        // A table cut short gives an empty palette, not a partial one.
        if (header.size() < size + stride * size_t(n))
            return palette;
        palette.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            const uint8_t* e = header.data() + size + stride * size_t(i);
            // Entries are stored blue, green, red, hence the reversed indices.
            palette[size_t(i)] = KtPaletteEntry{e[2], e[1], e[0], 0};
        }
        return palette;
    }
    const unsigned bits = win ? (header.size() >= 16 ? PfGetLe16(header.data() + 14) : 0u)
                              : (header.size() >= 12 ? PfGetLe16(header.data() + 10) : 0u);
    // With no table, 24-bit pictures get a colour cube. The bytes wrap to 0 at 256, giving 8 reds,
    // 8 greens and 4 blues, 256 in all; entry 9 is (32, 32, 0).
    if (bits == 24) {
        palette.resize(256);
        uint8_t r = 0, g = 0, b = 0;
        for (auto& e : palette) {
            e = KtPaletteEntry{r, g, b, 0};
            r = uint8_t(r + 32);
            if (r == 0) {
                g = uint8_t(g + 32);
                if (g == 0)
                    b = uint8_t(b + 64);
            }
        }
    }
    return palette;
}

KtPalette KtBitmap::DibCreateDibPalette(const std::vector<uint8_t>* dib)
{
    return dib ? DibCreateBIPalette(*dib) : KtPalette{};
}

KtPalette KtBitmap::CreateFourBitSystemPal()
{
    static const uint8_t kColours[16][3] = {
        {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    KtPalette palette;
    for (const auto& c : kColours)
        palette.push_back(KtPaletteEntry{c[0], c[1], c[2], 4});
    return palette;
}
