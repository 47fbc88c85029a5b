#pragma once
// The record of a row of the font table: how a face's character cell and
// widths relate to its ascent, its kind and its names. Renderers read it to
// size text; its layout is fixed (136 bytes) because rows copy it whole.
#include <cstdint>

struct KtGeFontRecord {
    double heightRatio = 0.0; // character cell height over the outline ascent
    double secondRatio = 0.0;
    double widthFactor = 0.0; // average character width over height
    int32_t fontType = 0;     // type bits of the enumeration, 4 for TrueType
    int32_t emSquare = 0;     // design units
    uint8_t charSet = 0;
    char faceName[32] = {};   // terminated
    char fullName[64] = {};   // terminated
};
static_assert(sizeof(KtGeFontRecord) == 136);
