#pragma once
// The checks of the symbol editor's window tests that need no window: a
// symbol library read by olefile, an independent reader of compound files,
// and the drawn pixels of a pane as a mask, compared with another's.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfImage.h"

namespace glyphor_tests {

// One named entry of a library's directory as olefile reads it, with the
// sizes of its definition and colour preview streams (-1 when missing).
struct OleEntry {
    std::string name, type, description, storage;
    int objectId = 0;
    long definitionBytes = -1, colorBytes = -1;
};

struct OleLibrary {
    bool ok = false;
    // What the reader printed, for a failure message.
    std::string output;
    int version = 0;
    int entries = 0;
    std::vector<OleEntry> named;
    const OleEntry* Find(const std::string& name) const
    {
        for (const OleEntry& e : named)
            if (e.name == name)
                return &e;
        return nullptr;
    }
};

// The library at path as tests/support/glyphor/read_slb.py reads it with
// olefile in strict mode; each entry's colour preview is written into dumps
// as "<directory index>.bmp".
OleLibrary ReadWithOlefile(const std::filesystem::path& library, const std::filesystem::path& dumps);

// The drawn pixels of a picture: coloured or dark ones, which the paper,
// its light grid and the desk are not (as ShapeInkNear counts them).
inline bool IsDrawn(const PfRgba& c)
{
    const int spread = std::max({ c.r, c.g, c.b }) - std::min({ c.r, c.g, c.b });
    return spread > 80 || int(c.r) + c.g + c.b < 3 * 128;
}

// Which pixels of a picture are drawn, cut to the box around them.
struct Mask {
    int width = 0, height = 0;
    std::vector<char> on;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[size_t(y) * width + x]; }
    int Count() const { return int(std::count(on.begin(), on.end(), 1)); }
};

// The drawn pixels of shot inside its margin, cut to their box.
Mask DrawnMask(const PfImage& shot, int margin);

// The share of a's drawn pixels that b, drawn on a's box, has within reach
// pixels; b is stretched onto a's box when the two differ in size.
double Covered(const Mask& a, const Mask& b, int reach);

} // namespace glyphor_tests
