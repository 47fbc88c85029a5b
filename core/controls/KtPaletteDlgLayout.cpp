/*
 * Pure functions over their arguments: they keep no state and need no window. The control id ties
 * them together, since the same id yields a place in dialog units and a colour, with 5000 + n
 * numbering swatches 1 to 255. KtPaletteSwatchColor and KtPaletteSwatchOf are the two directions
 * of one mapping, so a change to one needs the matching change in the other. KtPalettePlace stands
 * apart and works in screen pixels.
 */
#include "core/controls/KtPaletteDlgLayout.h"

#include <algorithm>
#include <cstdio>

namespace {

// The column grid of indices 10-249: the upper five rows hold the even
// indices counting down, the lower five the odd ones counting up.
constexpr int kUpperY[5] = {4, 12, 20, 28, 36};
constexpr int kLowerY[5] = {47, 55, 63, 71, 79};

// Each ten indices fill one column, so 10 to 249 give columns 0 to 23. Index 57 is column 4 with
// offset 7, which lands at x 44 and kLowerY[3], y 71.
bool GridPlace(int index, KtDlgUnits* place)
{
    if (index < 10 || index > 249)
        return false;
    const int column = (index - 10) / 10;
    const int within = (index - 10) % 10;
    place->x = 4 + 10 * column;
    place->cx = 10;
    place->cy = 8;
    // Even offsets 8, 6, 4, 2, 0 go top to bottom; odd 1, 3, 5, 7, 9 likewise.
    place->y = within % 2 == 0 ? kUpperY[(8 - within) / 2] : kLowerY[(within - 1) / 2];
    return true;
}

} // namespace

bool KtPaletteControlPlace(int id, KtDlgUnits* place)
{
    KtDlgUnits at;
    const int n = id - 5000;
    if (id == kPaletteLabelIndex)
        at = {4, 89, 30, 9};
    else if (id == kPaletteTextIndex)
        at = {35, 89, 135, 9};
    else if (id == kPaletteLabelRgb)
        at = {175, 89, 20, 9};
    else if (id == kPaletteTextRgb)
        at = {204, 89, 40, 9};
    else if (n >= 1 && n <= 9)
        at = {4 + 14 * (n - 1), 100, 14, 13};
    else if (n >= 10 && n <= 249) {
        if (!GridPlace(n, &at))
            return false;
    } else if (n >= 250 && n <= 255)
        at = {4 + 14 * (n - 250), 115, 14, 13};
    else if (id == kPaletteByLayer)
        at = {139, 100, 50, 13};
    else if (id == kPaletteBySymbol)
        at = {194, 100, 50, 13};
    else if (id == kPaletteHotLarge)
        at = {198, 106, 34, 22};
    else if (id == kPaletteChosenLarge)
        at = {209, 100, 34, 22};
    else if (id == kPaletteHotSmall)
        at = {224, 119, 14, 9};
    else if (id == kPaletteChosenSmall)
        at = {229, 115, 14, 9};
    else
        return false;
    // A null place turns the call into a test of whether the id is known.
    if (place)
        *place = at;
    return true;
}

int KtPaletteSwatchColor(int id, bool acadMode, KtPaletteIndexMap acadToColor)
{
    if (id == kPaletteByLayer)
        return -1;
    if (id == kPaletteBySymbol)
        return -2;
    if (id < kPaletteSwatchFirst || id > kPaletteSwatchLast)
        return kPaletteNoColor;
    if (acadMode)
        return acadToColor ? acadToColor(id - 5000) : kPaletteNoColor;
    return id - kPaletteSwatchFirst;
}

int KtPaletteSwatchOf(int color, bool acadMode, KtPaletteIndexMap colorToAcad)
{
    if (color == -1)
        return kPaletteByLayer;
    if (color == -2)
        return kPaletteBySymbol;
    if (color < 0)
        return 0;
    if (acadMode) {
        const int n = colorToAcad ? colorToAcad(color) : 0;
        // A conversion outside 1 to 255 has no swatch id, so it gives 0.
        return n >= 1 && n <= 255 ? 5000 + n : 0;
    }
    return color <= kPaletteSwatchLast - kPaletteSwatchFirst ? kPaletteSwatchFirst + color : 0;
}

int KtPaletteColorNumber(int color, bool acadMode, KtPaletteIndexMap colorToAcad)
{
    if (acadMode)
        return color < 0 || !colorToAcad ? 0 : colorToAcad(color);
    return color == kPaletteNoColor ? 0 : color + 1;
}

std::string KtPaletteIndexText(int color, int number, const std::string& name, const std::string& rgbName)
{
    char text[64];
    if (color == -1 || color == -2)
        return name;
    if (name == rgbName) {
        std::snprintf(text, sizeof text, "%d", number);
        return text;
    }
    std::snprintf(text, sizeof text, "%d (", number);
    // The name is joined outside the fixed buffer, so its length is not limited: 5 and Red give 5
    // (Red).
    return text + name + ")";
}

std::string KtPaletteRgbText(uint32_t rgb)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u,%u,%u", rgb & 0xFFu, (rgb >> 8) & 0xFFu, (rgb >> 16) & 0xFFu);
    return text;
}

tagRECT KtPalettePlace(int width, int height, const tagRECT& anchor, const tagRECT& monitor)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The sums run in 64 bits so that extreme coordinates cannot wrap before the final clamp.
    int64_t left = anchor.left;
    int64_t top = int64_t{anchor.bottom} + 1;
    if (left + width > monitor.right)
        left = int64_t{monitor.right} - width;
    const int64_t roomBelow = int64_t{monitor.bottom} - top;
    const int64_t roomAbove = int64_t{anchor.top} - 1 - monitor.top;
    // With the anchor from 980 to 1000, a monitor from 0 to 1080 and height 200, 79 pixels remain
    // below and 979 above, so top becomes 779. Equal room keeps the dialog below.
    if (roomBelow < height && roomAbove > roomBelow)
        top = int64_t{anchor.top} - 1 - height;
    auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return tagRECT{clamp32(left), clamp32(top), clamp32(left + width), clamp32(top + height)};
}

unsigned KtPaletteEmptyPatternRow(int y)
{
    constexpr unsigned kRows[4] = {0xA, 0x4, 0xA, 0x1};
    // The mask repeats the pattern every four rows and keeps a negative y inside the array: -1
    // reads row 3.
    return kRows[static_cast<unsigned>(y) & 3u];
}
