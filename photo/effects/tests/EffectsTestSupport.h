#pragma once
// Small pictures built in code for the bitmap functions' tests.
#include <memory>

#include "platform/PfBitmap.h"
#include "platform/PfGraphics.h"

inline std::unique_ptr<PfBitmap> SolidPicture(int w, int h, PfColor c)
{
    auto b = PfBitmap::Create(w, h);
    PfGraphics g(*b);
    g.Clear(c);
    return b;
}

// Each pixel a colour of its own (x in red, y in green), none white.
inline std::unique_ptr<PfBitmap> CodedPicture(int w, int h)
{
    auto b = PfBitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, PfColor::Rgb(static_cast<uint8_t>(x % 251), static_cast<uint8_t>(y % 251), 7));
    b->MarkDirty();
    return b;
}

// The rectangle of pixels that are not colour c; (0, 0, 0, 0) when none.
inline PfRect NonColourBounds(const PfBitmap& b, PfColor c)
{
    int x0 = b.Width(), y0 = b.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y) != c) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? PfRect{} : PfRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

inline bool SamePixels(const PfBitmap& a, const PfBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}
