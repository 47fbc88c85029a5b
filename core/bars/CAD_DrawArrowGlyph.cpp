#include "core/bars/CAD_DrawArrowGlyph.h"

#include "platform/PfDrawTarget.h"

namespace {
constexpr int kRows = 4;
} // namespace

void CAD_DrawArrowGlyph(PfDrawTarget& dc, const PfRect& rect, unsigned direction)
{
    const int L = rect.x, T = rect.y, R = rect.Right(), B = rect.Bottom();
    int x0 = 0, y0 = 0, s = 0;
    bool horizontal = true;
    switch (direction) {
    case kArrowLeft: x0 = L + 3, y0 = (T + B) / 2, s = 1; break;
    case kArrowRight: x0 = R - 4, y0 = (T + B) / 2, s = -1; break;
    case kArrowUp: x0 = (L + R) / 2, y0 = T + 3, s = 1, horizontal = false; break;
    case kArrowDown:
        x0 = (L + R) / 2, y0 = B - 2 - ((B - 3 - (T + 1)) - 3) / 2, s = -1, horizontal = false;
        break;
    default: return;
    }
    // Each segment runs from its start to its end, the end pixel left out,
    // so the point of the triangle is one step from the anchor.
    auto segment = [&](int across, int from, int to) {
        if (horizontal) {
            dc.MoveTo(from, across);
            dc.LineTo(to, across);
        } else {
            dc.MoveTo(across, from);
            dc.LineTo(across, to);
        }
    };
    const int a0 = horizontal ? x0 : y0, c0 = horizontal ? y0 : x0;
    segment(c0, a0 + s, a0 + kRows * s);
    for (int i = 0; i < kRows; ++i) {
        segment(c0 - i, a0 + (i + 1) * s, a0 + kRows * s);
        segment(c0 + i, a0 + (i + 1) * s, a0 + kRows * s);
    }
}
