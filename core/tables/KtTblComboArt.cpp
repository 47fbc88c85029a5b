/*
 * Paints small built-in pictures pixel by pixel onto a target. A picture is found by its exact
 * name, and each letter of its string becomes one pixel in a fixed colour. Letters without a
 * colour take the caller's key, or leave the target untouched when the key is kComboArtClear.
 */
#include "core/tables/KtTblComboArt.h"

#include <cstring>

#include "platform/PfDrawTarget.h"

namespace {

// The letters of rows follow line after line without breaks: with width 16, pixel (3, 2) is letter
// 2 * 16 + 3 = 35.
struct Art {
    const char* name;
    int width;
    int height;
    const char* rows;
};

constexpr Art kArt[] = {
// The pictures of resources/kt2, by the path the build gives.
#include KT2_COMBO_ICONS
};

// The colour of a letter of the pictures; false for the magenta key.
bool ColourOf(char letter, PfColorRef& colour)
{
    switch (letter) {
    case 'k': colour = PfRgb(0, 0, 0); return true;
    case 'g': colour = PfRgb(128, 128, 128); return true;
    case 'w': colour = PfRgb(255, 255, 255); return true;
    case 'r': colour = PfRgb(255, 0, 0); return true;
    case 'b': colour = PfRgb(0, 0, 255); return true;
    default: return false;
    }
}

} // namespace

bool KtTblPaintComboArt(PfDrawTarget& target, const char* name, int x, int y, PfColorRef key)
{
    if (!name)
        return false;
    for (const Art& art : kArt) {
        if (std::strcmp(art.name, name) != 0)
            continue;
        for (int j = 0; j < art.height; ++j)
            for (int i = 0; i < art.width; ++i) {
                // ColourOf leaves colour alone for a letter it doesn't know, so the key set here
                // survives.
                PfColorRef colour = key;
                if (!ColourOf(art.rows[j * art.width + i], colour) && key == kComboArtClear)
                    continue;
                target.SetPixel(x + i, y + j, colour & 0xFFFFFF);
            }
        return true;
    }
    return false;
}
