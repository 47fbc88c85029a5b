#pragma once
// Comparing a picture of the editing view's window with the page rendered
// at page size and scaled as the view's zoom maps it: of the client pixels
// the page covers, how many are within a tolerance of the page pixel under
// their centre. Window tests of the view and of the program share it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "photo/view/CZoomView.h"
#include "platform/PfBitmap.h"
#include "platform/PfImage.h"

struct PageMatchResult {
    std::int64_t compared = 0; // client pixels on the page
    std::int64_t within = 0;   // of those, within the tolerance on each channel
    double Fraction() const { return compared ? double(within) / double(compared) : 0.0; }
};

// shot holds the client at (clientX, clientY) and is at least client wide
// and high there; page is the page rendering; mapping is the view's screen
// mapping. A border of one pixel around the page's edge is left out, where
// a scaled picture's edge may fall either way.
inline PageMatchResult MatchPage(const PfImage& shot, int clientX, int clientY, tagSIZE client, const PfBitmap& page,
                                 const CZoomMapping& mapping, int tolerance)
{
    PageMatchResult result;
    const double sx = mapping.ScaleX(), sy = mapping.ScaleY();
    if (!(sx > 0) || !(sy > 0))
        return result;
    const double left = mapping.viewportOrg.x, top = mapping.viewportOrg.y;
    const double right = left + page.Width() * sx, bottom = top + page.Height() * sy;
    const int x0 = std::max(0, static_cast<int>(std::ceil(left)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::ceil(top)) + 1);
    const int x1 = std::min(client.cx, static_cast<int>(std::floor(right)) - 1);
    const int y1 = std::min(client.cy, static_cast<int>(std::floor(bottom)) - 1);
    for (int y = y0; y < y1; ++y) {
        const int py = std::clamp(static_cast<int>(std::floor((y + 0.5 - top) / sy)), 0, page.Height() - 1);
        for (int x = x0; x < x1; ++x) {
            const int px = std::clamp(static_cast<int>(std::floor((x + 0.5 - left) / sx)), 0, page.Width() - 1);
            const int sxp = clientX + x, syp = clientY + y;
            if (sxp < 0 || syp < 0 || sxp >= shot.Width() || syp >= shot.Height())
                continue;
            const PfRgba got = shot.Pixel(sxp, syp);
            const PfColor want = page.GetPixel(px, py);
            ++result.compared;
            if (std::abs(int(got.r) - want.R()) <= tolerance && std::abs(int(got.g) - want.G()) <= tolerance &&
                std::abs(int(got.b) - want.B()) <= tolerance)
                ++result.within;
        }
    }
    return result;
}
