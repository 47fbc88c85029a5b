// The bitmap's BMP reader under any bytes: a loaded bitmap is one this code
// holds (positive sizes within the pixel limit, at most 256 colours, rows
// as long as its header says), a refused file leaves the bitmap as it was,
// and what loads saves to a file that loads to the same pixels.
#include <cstdlib>

#include "core/render/KtBitmap.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfImage.h"

namespace {

// Writes the low bytes of v over s, lowest first, so 40 in four bytes becomes 28 00 00 00. It
// never grows s: at + bytes must lie within the string.
void Put(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + size_t(i)] = char(v >> (8 * i));
}

// The size is fixed up front so that each Put lands inside it. A 12-byte header takes 16-bit sizes
// and three-byte palette entries, the longer one 32-bit sizes and four-byte entries.
std::string Bitmap(int width, int height, int bits, uint32_t headerSize = 40)
{
    const bool old = headerSize == 12;
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    const int stride = (width * bits + 31) / 32 * 4;
    const int colours = bits <= 8 ? 1 << bits : 0;
    const size_t offset = 14 + headerSize + size_t(colours) * (old ? 3 : 4);
    std::string f(offset + size_t(stride) * size_t(height), '\0');
    f[0] = 'B', f[1] = 'M';
    Put(f, 2, uint32_t(f.size()), 4);
    Put(f, 10, uint32_t(offset), 4);
    Put(f, 14, headerSize, 4);
    if (old) {
        Put(f, 18, uint32_t(width), 2);
        Put(f, 20, uint32_t(height), 2);
        Put(f, 22, 1, 2);
        Put(f, 24, uint32_t(bits), 2);
    } else {
        Put(f, 18, uint32_t(width), 4);
        Put(f, 22, uint32_t(height), 4);
        Put(f, 26, 1, 2);
        Put(f, 28, uint32_t(bits), 2);
    }
    for (size_t i = offset; i < f.size(); ++i)
        f[i] = char(i * 7);
    return f;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (int bits : {1, 4, 8, 16, 24, 32})
        seeds.push_back(Bitmap(5, 3, bits));
    seeds.push_back(Bitmap(3, 2, 8, 12));
    seeds.push_back(Bitmap(3, 2, 24, 12));
    std::string top = Bitmap(2, 2, 8);
    // Patched in after building, because Bitmap sizes its string from a positive height; a
    // negative one marks rows stored top-down.
    Put(top, 22, uint32_t(-2), 4);
    seeds.push_back(top);
    std::string many = Bitmap(2, 2, 8);
    // The header's count of used colours, far above the 256 that 8 bits can index.
    Put(many, 46, 65535, 4);
    seeds.push_back(many);
    std::string far = Bitmap(2, 2, 24);
    Put(far, 10, 0xFFFFFFFFu, 4);
    seeds.push_back(far);
    std::string huge = Bitmap(1, 1, 24);
    // 65536 × 65536 is 2^32, which wraps to 0 in 32-bit arithmetic.
    Put(huge, 18, 65536, 4);
    Put(huge, 22, 65536, 4);
    seeds.push_back(huge);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KtBitmap bitmap;
    if (!bitmap.Create(2, 2))
        abort();
    // A mark to recognise after a refused load, which must leave both size and pixels alone.
    bitmap.GetPixelAddress(0, 0)[0] = 77;
    KtBmpMemoryIn in(std::span<const uint8_t>(data, size));
    if (!bitmap.LoadBMP(in)) {
        if (bitmap.Width() != 2 || bitmap.GetPixelAddress(0, 0)[0] != 77)
            abort();
        return 0;
    }
    const int w = bitmap.Width(), h = bitmap.Height();
    // Widened before multiplying, so that a large product cannot wrap below the limit.
    if (w <= 0 || h <= 0 || uint64_t(w) * uint64_t(h) > PfImage::kMaxPixels || bitmap.NumColors() > 256)
        abort();
    if (bitmap.BitsSize() != size_t(bitmap.StorageWidth()) * size_t(h))
        abort();
    std::vector<uint8_t> saved;
    KtBmpMemoryOut out(saved);
    if (!bitmap.SaveBMP(out))
        abort();
    KtBitmap back;
    KtBmpMemoryIn again(saved);
    if (!back.LoadBMP(again) || back.Width() != w || back.Height() != h)
        abort();
    // Only the corners are compared, which keeps the cost independent of the size yet can show
    // swapped rows or columns.
    for (int y : {0, h - 1})
        for (int x : {0, w - 1})
            if (back.ColorAtPosition(x, y) != bitmap.ColorAtPosition(x, y))
                abort();
    return 0;
}
