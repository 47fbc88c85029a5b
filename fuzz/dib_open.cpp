// Reading a DIB block from a bitmap file (or a bare DIB) under any bytes: a
// block read holds its header, colours and every row its header says, which
// a bitmap then takes whole; a short or odd file gives none.
#include <cstdlib>

#include "core/render/KtBitmap.h"
#include "fuzz/support/FuzzSeeds.h"

namespace {

// Low byte first, as bitmap files store their numbers. The string must already reach past the
// field, since indexing does not grow it.
void Put(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + size_t(i)] = char(v >> (8 * i));
}

// The string is made at its full size, all zero, so header fields not set here and the palette
// stay zero.
std::string Dib(int width, int height, int bits, bool fileHeader, uint32_t headerSize = 40)
{
    const bool old = headerSize == 12;
    const size_t lead = fileHeader ? 14 : 0;
    // Rows are padded to whole 32-bit words: 4 pixels of 24 bits are 96 bits, 12 bytes, while 4
    // pixels of 1 bit still take 4 bytes.
    const int stride = (width * bits + 31) / 32 * 4;
    const int colours = bits <= 8 ? 1 << bits : 0;
    // The 12-byte header goes with 3-byte palette entries, the longer one with 4-byte entries. At
    // 8 bits with a file header the pixels begin at 14 + 40 + 256 * 4 = 1078.
    const size_t offset = lead + headerSize + size_t(colours) * (old ? 3 : 4);
    std::string f(offset + size_t(stride) * size_t(height), '\0');
    if (fileHeader) {
        f[0] = 'B', f[1] = 'M';
        Put(f, 2, uint32_t(f.size()), 4);
        Put(f, 10, uint32_t(offset), 4);
    }
    Put(f, lead, headerSize, 4);
    if (old) {
        Put(f, lead + 4, uint32_t(width), 2);
        Put(f, lead + 6, uint32_t(height), 2);
        Put(f, lead + 8, 1, 2);
        Put(f, lead + 10, uint32_t(bits), 2);
    } else {
        Put(f, lead + 4, uint32_t(width), 4);
        Put(f, lead + 8, uint32_t(height), 4);
        Put(f, lead + 12, 1, 2);
        Put(f, lead + 14, uint32_t(bits), 2);
    }
    for (size_t i = offset; i < f.size(); ++i)
        f[i] = char(i * 5);
    return f;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (int bits : {1, 4, 8, 24})
        seeds.push_back(Dib(4, 3, bits, true));
    seeds.push_back(Dib(4, 3, 8, false));
    seeds.push_back(Dib(4, 3, 4, true, 12));
    seeds.push_back(Dib(4, 3, 8, false, 12));
    std::string cut = Dib(4, 3, 24, true);
    // 54 header bytes and three rows of 12 make 90, so 85 bytes leave the last row 5 short.
    cut.resize(cut.size() - 5);
    seeds.push_back(cut);
    std::string image = Dib(4, 3, 8, true);
    // The field claims about 4 GB where the width, height and depth need 12 bytes of rows.
    Put(image, 34, 0xFFFFFFFFu, 4); // biSizeImage
    seeds.push_back(image);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KtBmpMemoryIn in(std::span<const uint8_t>(data, size));
    KtDib dib = KtBitmap::DibOpen(in);
    if (!dib)
        return 0;
    PfDibInfoHeader h;
    // Positive sides also keep the product below from wrapping when the height is turned unsigned.
    if (!KtBitmap::DibInfo(dib.get(), &h) || h.biWidth <= 0 || h.biHeight <= 0)
        abort();
    const uint64_t rows = PfDibRowBytes(h.biWidth, h.biBitCount) * uint64_t(h.biHeight);
    // The size must match exactly, and with a 40-byte header even when the input had the 12-byte
    // one.
    if (dib->size() != 40 + size_t(KtBitmap::DibPaletteSize(*dib)) + rows)
        abort();
    KtBitmap bitmap;
    if (!bitmap.PutDib(dib))
        abort();
    KtDib back = bitmap.GetDib();
    if (!back || *back != *dib)
        abort();
    return 0;
}
