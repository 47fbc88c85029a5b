/*
 * Turns a bitmap's 4, 8 or 24 bit pixels into four-byte texture pixels and decides which side
 * lengths a texture may have. ConvertDibToGLImage loads a DIB into the bitmap and hands over to
 * ConvertToGLImage, which fills image.rgba row by row. An empty image.rgba on entry asks for a new
 * buffer, whose picture must then pass ValidateGLImageSize; a filled one is the caller's and is
 * only written into.
 */
#include "core/render/KtGLImage.h"

#include <cstdlib>
#include <new>

#include "core/render/KtBitmap.h"
#include "core/util/CAD_Msg.h"

namespace {

constexpr int kSmallestTexture = 64;
constexpr int kMaxBits = 16;

int significantBits(int n)
{
    unsigned v = n > 0 ? unsigned(n) : 0u;
    int b = 0;
    while (v) {
        ++b;
        v >>= 1;
    }
    return b > kMaxBits ? kMaxBits : b;
}

} // namespace

int NearestPowerOf2(int n)
{
    if (n <= 0)
        return kSmallestTexture;
    const int b = significantBits(n);
    // For 100, b is 7, lo 64 and hi 128; 28 is less than 36, so the answer is 128. 96 lies midway
    // and gives 64.
    const long lo = 1L << (b - 1);
    const long hi = 1L << b;
    const long result = std::labs(hi - n) >= std::labs(lo - n) ? lo : hi;
    return result < kSmallestTexture ? kSmallestTexture : int(result);
}

int ScaleDownToPowerOf2(int n)
{
    const int b = significantBits(n);
    return b == 0 ? 0 : 1 << (b - 1);
}

bool ValidateGLImageSize(GLRGBABITMAP& image)
{
    if (image.rgba.empty())
        return false;
    // A side passes only if it is its own nearest power: 128 passes, 100 fails, and so does 32
    // because results start at 64.
    if (NearestPowerOf2(image.width) == image.width && NearestPowerOf2(image.height) == image.height)
        return true;
    image.rgba.clear();
    image.rgba.shrink_to_fit();
    return false;
}

bool KtBitmap::ConvertToGLImage(GLRGBABITMAP& image, int useKey, uint32_t key) const
{
    const int width = Width();
    const int height = Height();
    const int bits = GetBitsPerPixel();
    if (m_bits.empty() || width <= 0 || height <= 0)
        return false;
    const bool own = image.rgba.empty();
    const size_t need = size_t(width) * size_t(height) * 4;
    if (own) {
        try {
            // The zeros stay as transparent black wherever the loop below writes no pixel, as with
            // a bit depth the switch does not handle.
            image.rgba.assign(need, 0);
        } catch (const std::bad_alloc&) {
            CAD_MsgOutOfMemory();
            return false;
        }
    } else if (image.rgba.size() < need) {
        return false; // the caller's buffer cannot hold the picture
    }
    const uint8_t* table = GetClrTabAddress();
    const int colours = NumColors();
    const size_t stride = size_t(StorageWidth());
    auto put = [&](uint8_t* out, uint8_t r, uint8_t g, uint8_t b) {
        out[0] = r;
        out[1] = g;
        out[2] = b;
        // Red sits in the low byte, so key 0x0000FF makes pure red transparent; the key's top byte
        // is ignored.
        const uint32_t colour = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
        out[3] = useKey && colour == (key & 0xFFFFFF) ? 0 : 255;
    };
    auto indexed = [&](uint8_t* out, int index) {
        if (!table || index >= colours)
            return put(out, 0, 0, 0);
        const uint8_t* q = table + size_t(index) * 4; // blue, green, red, 0
        put(out, q[2], q[1], q[0]);
    };
    // Rows in memory order: the bottom row first.
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = m_bits.data() + size_t(row) * stride;
        if (size_t(row + 1) * stride > m_bits.size())
            break;
        uint8_t* out = image.rgba.data() + size_t(row) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            switch (bits) {
            // The high half of a byte is the left pixel: 0xA3 gives index 10, then 3.
            case 4: indexed(out, x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 0x0F); break;
            case 8: indexed(out, in[x]); break;
            case 24: put(out, in[x * 3 + 2], in[x * 3 + 1], in[x * 3]); break;
            default: break;
            }
        }
    }
    // The caller's width and height stay as they were, and its sides need not be powers of two.
    if (!own)
        return true;
    image.width = width;
    image.height = height;
    // A picture whose buffer the size check dropped is no texture.
    return ValidateGLImageSize(image);
}

bool KtBitmap::ConvertDibToGLImage(const KtDib& dib, GLRGBABITMAP& image, int useKey, uint32_t key)
{
    return PutDib(dib) && ConvertToGLImage(image, useKey, key);
}
