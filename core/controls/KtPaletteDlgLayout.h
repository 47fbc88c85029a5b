#pragma once
// The palette colour dialog's face without its window: where each swatch
// and label sits, which colour a swatch stands for, the texts shown for the
// colour under the mouse, where the dialog opens beside its anchor, and the
// pattern of swatches without a colour.
#include <cstdint>
#include <string>

#include "platform/PfGdiTypes.h"

inline constexpr int kPaletteDlgId = 122;
inline constexpr int kPaletteDlgWidthDu = 248;
inline constexpr int kPaletteDlgHeightDu = 132;

// Control ids.
inline constexpr int kPaletteLabelIndex = 3515;
inline constexpr int kPaletteTextIndex = 3516;
inline constexpr int kPaletteLabelRgb = 3517;
inline constexpr int kPaletteTextRgb = 3518;
inline constexpr int kPaletteSwatchFirst = 5001;  // colour 1 (AutoCAD) or index 0
inline constexpr int kPaletteSwatchLast = 5255;
inline constexpr int kPaletteByLayer = 5256;
inline constexpr int kPaletteBySymbol = 5257;
inline constexpr int kPaletteHotLarge = 5258;
inline constexpr int kPaletteChosenLarge = 5259;
inline constexpr int kPaletteHotSmall = 5260;
inline constexpr int kPaletteChosenSmall = 5261;

// A colour-table index that stands for no colour.
inline constexpr int kPaletteNoColor = static_cast<int>(0x80000000u);

// A control's place in dialog units (x, y, width, height).
struct KtDlgUnits {
    int x = 0, y = 0, cx = 0, cy = 0;
};

// The place of control id; false for an id the dialog does not have.
bool KtPaletteControlPlace(int id, KtDlgUnits* place);

// The AutoCAD index conversions the drawing exchange provides; none: the
// drawing's palette is not the AutoCAD one.
using KtPaletteIndexMap = int (*)(int value);

// The colour-table index swatch or button id stands for: -1 By-Layer, -2
// By-Symbol; kPaletteNoColor for an id that is no swatch. In AutoCAD mode
// swatch 5000 + n is AutoCAD index n through acadToColor, else swatch 5001 +
// k is index k.
int KtPaletteSwatchColor(int id, bool acadMode, KtPaletteIndexMap acadToColor);
// The swatch or button of colour, 0 when none stands for it.
int KtPaletteSwatchOf(int color, bool acadMode, KtPaletteIndexMap colorToAcad);

// The number the index label shows: in AutoCAD mode 0 below 0, else the
// AutoCAD index; otherwise color + 1.
int KtPaletteColorNumber(int color, bool acadMode, KtPaletteIndexMap colorToAcad);
// The index text: the number alone when name is rgbName (a colour without a
// name of its own), the name alone for By-Layer and By-Symbol, else
// "number (name)".
std::string KtPaletteIndexText(int color, int number, const std::string& name, const std::string& rgbName);
// The RGB text: "r,g,b".
std::string KtPaletteRgbText(uint32_t rgb);

// Where a dialog of size opens beside anchor on monitor (screen pixels): one
// pixel below the anchor at its left; shifted left when it passes the
// monitor's right edge; above the anchor (its bottom one pixel above the
// anchor's top) when it does not fit below and there is more room above.
tagRECT KtPalettePlace(int width, int height, const tagRECT& anchor, const tagRECT& monitor);

// Row y (0 to 3) of the 4 x 4 empty-swatch pattern, bit 3 the leftmost
// pixel: 1010, 0100, 1010, 0001.
unsigned KtPaletteEmptyPatternRow(int y);
