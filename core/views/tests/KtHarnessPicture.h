#pragma once
// What the window tests of the harness read in its pictures: the pane's
// white sheet, the ink on it and where the drawing's world lies on it.
#include <cmath>
#include <vector>

#include "tests/support/xinput/PfXInput.h"

namespace kt_harness_picture {

inline bool IsWhite(const PfRgba& p) { return p.r == 255 && p.g == 255 && p.b == 255; }
inline bool IsInk(const PfRgba& p) { return p.r < 128 && p.g < 128 && p.b < 128; }

// The pane: the white sheet around the middle of the window.
struct Pane {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom excluded
    int CentreX() const { return left + (right - left) / 2; }
    int CentreY() const { return top + (bottom - top) / 2; }
};

inline Pane FindPane(const PfImage& shot, int x, int y)
{
    // The sheet and the lines on it run without a break; the frame around
    // the pane is neither white nor ink.
    auto onSheet = [&](int u, int v) { return IsWhite(shot.Pixel(u, v)) || IsInk(shot.Pixel(u, v)); };
    Pane p;
    p.left = x;
    while (p.left > 0 && onSheet(p.left - 1, y))
        --p.left;
    p.right = x;
    while (p.right < shot.Width() && onSheet(p.right, y))
        ++p.right;
    p.top = y;
    while (p.top > 0 && onSheet(x, p.top - 1))
        --p.top;
    p.bottom = y;
    while (p.bottom < shot.Height() && onSheet(x, p.bottom))
        ++p.bottom;
    // The rulers are parted from the pane by a line of ink its whole length.
    auto inkColumn = [&](int u) {
        for (int v = p.top; v < p.bottom; ++v)
            if (!IsInk(shot.Pixel(u, v)))
                return false;
        return p.bottom > p.top;
    };
    auto inkRow = [&](int v) {
        for (int u = p.left; u < p.right; ++u)
            if (!IsInk(shot.Pixel(u, v)))
                return false;
        return p.right > p.left;
    };
    if (p.right > p.left && inkColumn(p.left))
        ++p.left;
    if (p.bottom > p.top && inkRow(p.top))
        ++p.top;
    return p;
}

// The middles of the ink runs along row y (columns) or column x (rows)
// inside the pane, a few pixels in from its edges.
inline std::vector<int> InkColumns(const PfImage& shot, const Pane& pane, int y)
{
    std::vector<int> middles;
    for (int x = pane.left + 3; x < pane.right - 3; ++x)
        if (IsInk(shot.Pixel(x, y))) {
            int end = x;
            while (end + 1 < pane.right - 3 && IsInk(shot.Pixel(end + 1, y)))
                ++end;
            middles.push_back((x + end) / 2);
            x = end;
        }
    return middles;
}

inline std::vector<int> InkRows(const PfImage& shot, const Pane& pane, int x)
{
    std::vector<int> middles;
    for (int y = pane.top + 3; y < pane.bottom - 3; ++y)
        if (IsInk(shot.Pixel(x, y))) {
            int end = y;
            while (end + 1 < pane.bottom - 3 && IsInk(shot.Pixel(x, end + 1)))
                ++end;
            middles.push_back((y + end) / 2);
            y = end;
        }
    return middles;
}

// The ink of the picture at world (x, y), the frame's corners giving the
// scale: 0 at left/bottom, kFrameRight and kFrameTop at right/top.
struct WorldMap {
    int left = 0, right = 0, top = 0, bottom = 0;
    double Column(double x, double frameRight) const { return left + x * (right - left) / frameRight; }
    double Row(double y, double frameTop) const { return bottom - y * (bottom - top) / frameTop; }
};

// Places the frame on map: its sides are the outermost ink along row y of
// the pane, its top and bottom the outermost ink along the column midway
// between them; false while either way shows fewer than two lines.
inline bool FindFrame(const PfImage& shot, const Pane& pane, int y, WorldMap& map)
{
    const std::vector<int> across = InkColumns(shot, pane, y);
    if (across.size() < 2)
        return false;
    map.left = across.front();
    map.right = across.back();
    const std::vector<int> up = InkRows(shot, pane, (map.left + map.right) / 2);
    if (up.size() < 2)
        return false;
    map.top = up.front();
    map.bottom = up.back();
    return true;
}

// Ink within a pixel of (x, y).
inline bool InkNear(const PfImage& shot, double x, double y)
{
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    for (int v = cy - 1; v <= cy + 1; ++v)
        for (int u = cx - 1; u <= cx + 1; ++u)
            if (IsInk(shot.Pixel(u, v)))
                return true;
    return false;
}

} // namespace kt_harness_picture
