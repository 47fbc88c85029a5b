// Block copies between two 8-bit bitmaps, cut to both of them.
#include <algorithm>
#include <cstring>

#include "core/render/KtBitmap.h"

namespace {

// An 8-bit bitmap whose pixel block holds every row its header copy says
// (after LoadBMP into a DIB the header copy may describe another picture).
bool Bytewise(const KtBitmap& b)
{
    return b.GetBitsPerPixel() == 8 && b.GetBitsAddress() && b.Width() > 0 && b.Height() > 0 &&
           uint64_t(b.StorageWidth()) * uint64_t(b.Height()) <= b.BitsSize();
}

// Row y of an 8-bit bitmap (0 the top), y inside it.
const uint8_t* Row(const KtBitmap& b, int y) { return b.GetBitsAddress() + size_t(b.Height() - 1 - y) * size_t(b.StorageWidth()); }
uint8_t* Row(KtBitmap& b, int y) { return b.GetBitsAddress() + size_t(b.Height() - 1 - y) * size_t(b.StorageWidth()); }

// v / 2 rounded down, for negative v too.
int64_t FloorHalf(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

} // namespace

void KtBitmap::CopyBits(KtBitmap* dest, int destX, int destY, int width, int height, int srcX, int srcY,
                        uint32_t transparent) const
{
    if (!dest || width <= 0 || height <= 0 || !Bytewise(*this) || !Bytewise(*dest))
        return;
    // Cut the block to the source and to the destination.
    int64_t x0 = 0, y0 = 0, x1 = width, y1 = height;
    x0 = std::max({x0, -int64_t(srcX), -int64_t(destX)});
    y0 = std::max({y0, -int64_t(srcY), -int64_t(destY)});
    x1 = std::min({x1, int64_t(Width()) - srcX, int64_t(dest->Width()) - destX});
    y1 = std::min({y1, int64_t(Height()) - srcY, int64_t(dest->Height()) - destY});
    if (x0 >= x1 || y0 >= y1)
        return;
    const size_t n = size_t(x1 - x0);
    const bool keyed = transparent != kNoTransparent;
    const uint8_t key = uint8_t(transparent);
    for (int64_t j = y1 - 1; j >= y0; --j) {
        const uint8_t* s = Row(*this, int(srcY + j)) + srcX + x0;
        uint8_t* d = Row(*dest, int(destY + j)) + destX + x0;
        if (!keyed) {
            std::memmove(d, s, n);
            continue;
        }
        for (size_t i = 0; i < n; ++i)
            if (s[i] != key)
                d[i] = s[i];
    }
}

void KtBitmap::DoubleBits(KtBitmap* dest, int destX, int destY, int srcX, int srcY, int srcWidth, int srcHeight,
                          uint32_t transparent) const
{
    if (!dest || srcWidth <= 0 || srcHeight <= 0 || !Bytewise(*this) || !Bytewise(*dest))
        return;
    const bool keyed = transparent != kNoTransparent;
    const uint8_t key = uint8_t(transparent);
    // Only the source pixels inside the source whose 2 × 2 block touches the
    // destination are visited, so that a huge block costs no more than the
    // bitmaps hold.
    const int64_t dx = destX, dy = destY, sx0 = srcX, sy0 = srcY;
    const int64_t iFrom = std::max({int64_t(0), -sx0, FloorHalf(-dx)});
    const int64_t iTo =
        std::min({int64_t(srcWidth), int64_t(Width()) - sx0, FloorHalf(int64_t(dest->Width()) - dx + 1)});
    const int64_t jFrom = std::max({int64_t(0), -sy0, FloorHalf(-dy)});
    const int64_t jTo =
        std::min({int64_t(srcHeight), int64_t(Height()) - sy0, FloorHalf(int64_t(dest->Height()) - dy + 1)});
    for (int64_t j = jTo - 1; j >= jFrom; --j) {
        const uint8_t* s = Row(*this, int(sy0 + j));
        for (int k = 0; k < 2; ++k) {
            const int64_t ty = dy + 2 * j + k;
            if (ty < 0 || ty >= dest->Height())
                continue;
            uint8_t* d = Row(*dest, int(ty));
            for (int64_t i = iFrom; i < iTo; ++i) {
                const uint8_t v = s[sx0 + i];
                if (keyed && v == key)
                    continue;
                for (int m = 0; m < 2; ++m) {
                    const int64_t tx = dx + 2 * i + m;
                    if (tx >= 0 && tx < dest->Width())
                        d[tx] = v;
                }
            }
        }
    }
}

void KtBitmap::StretchBits(KtBitmap* dest, int destX, int destY, int destWidth, int destHeight, int srcX,
                           int srcY, int srcWidth, int srcHeight, uint32_t transparent) const
{
    if (!dest || destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0 || !Bytewise(*this) ||
        !Bytewise(*dest))
        return;
    if (int64_t(destWidth) == 2 * int64_t(srcWidth) && int64_t(destHeight) == 2 * int64_t(srcHeight)) {
        DoubleBits(dest, destX, destY, srcX, srcY, srcWidth, srcHeight, transparent);
        return;
    }
    const bool keyed = transparent != kNoTransparent;
    const uint8_t key = uint8_t(transparent);
    // Only the destination rows and columns inside the destination are
    // visited; a source pixel outside the source leaves its pixel as it was.
    const int64_t i0 = std::max<int64_t>(destY, 0), i1 = std::min<int64_t>(int64_t(destY) + destHeight, dest->Height());
    const int64_t j0 = std::max<int64_t>(0, -int64_t(destX));
    const int64_t j1 = std::min<int64_t>(destWidth, int64_t(dest->Width()) - destX);
    if (i0 >= i1 || j0 >= j1)
        return;
    // Source columns rise with the destination's, so those inside the
    // source are one run [c0, c1) of the destination's.
    std::vector<int64_t> columns(size_t(j1 - j0));
    int64_t c0 = j1, c1 = j0;
    for (int64_t j = j0; j < j1; ++j) {
        const int64_t sx = int64_t(srcX) + int64_t(srcWidth) * j / destWidth;
        columns[size_t(j - j0)] = sx;
        if (sx >= 0 && sx < Width()) {
            c0 = std::min(c0, j);
            c1 = j + 1;
        }
    }
    if (c0 >= c1)
        return;
    const int64_t dx = destX;
    int64_t previous = -1;
    const uint8_t* previousRow = nullptr;
    for (int64_t i = i1 - 1; i >= i0; --i) {
        const int64_t sy = int64_t(srcY) + (i - destY) * srcHeight / destHeight;
        uint8_t* d = Row(*dest, int(i));
        if (sy < 0 || sy >= Height()) {
            previous = -1;
            continue;
        }
        if (!keyed && sy == previous && previousRow) {
            std::memcpy(d + dx + c0, previousRow + dx + c0, size_t(c1 - c0));
            previousRow = d;
            continue;
        }
        const uint8_t* s = Row(*this, int(sy));
        for (int64_t j = c0; j < c1; ++j) {
            const uint8_t v = s[columns[size_t(j - j0)]];
            if (keyed && v == key)
                continue;
            d[dx + j] = v;
        }
        previous = sy;
        previousRow = d;
    }
}
