#pragma once
// A bitmap of one colour: the plain pictures and pages the image editor's
// tests start from.
#include <memory>

#include "platform/PfBitmap.h"

inline std::unique_ptr<PfBitmap> Filled(int w, int h, PfColor colour)
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(w, h, PfPixelFormat::Rgb24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, colour);
    return b;
}
