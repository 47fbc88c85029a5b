// Painting DIB blocks: the fitting of a picture into a box and the state the
// painter keeps for all pictures.
#include <algorithm>

#include "core/render/KtBitmap.h"
#include "platform/PfDrawTarget.h"

KtDibSize KtBitmap::AutoSize(const PfDrawTarget* target, KtDibSize image, KtDibSize box)
{
    if (image.cx <= 0 || image.cy <= 0 || box.cx <= 0 || box.cy <= 0)
        return {};
    const int resX = target ? target->LogPixelsX() : 96;
    const int resY = target ? target->LogPixelsY() : 96;
    if (resX == resY || resY <= 0) {
        if (image.cx < box.cx && image.cy < box.cy) {
            const int factor = std::min(box.cx / image.cx, box.cy / image.cy);
            return {image.cx * factor, image.cy * factor};
        }
        const int divisor = std::max(image.cx / box.cx + 1, image.cy / box.cy + 1);
        return {image.cx / divisor, image.cy / divisor};
    }
    const double a = double(resX) / double(resY);
    const double r = double(image.cx) / double(image.cy);
    KtDibSize out = box;
    if ((double(box.cx) / double(box.cy)) / a < r)
        out.cy = int(double(box.cx) / (a * r));
    else
        out.cx = int(a * r * double(box.cy));
    return out;
}

void KtBitmap::DibFreeGlobals()
{
    // The painter draws straight into its target's pixels and keeps no work
    // bitmaps or brushes between calls, so there is nothing to release.
}
