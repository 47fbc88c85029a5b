#pragma once
// The record of a row of the font table: how a face's character cell and
// widths relate to its ascent, its kind and its names. Renderers read it to
// size text; its layout is fixed (136 bytes) because rows copy it whole.
//
// A text's height is the face's outline ascent: the cell is the height times
// the height ratio, and the em the part of that cell the face gives the em.
// Across the baseline the face keeps its own shape at the width factor the
// row lists as its average character width over the height; another width
// factor stretches its glyphs and advances alike. Measuring and drawing both
// size text through these answers, so a text is drawn as wide as it measures.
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

    // The height ratio, 1 for a row without a usable one.
    double HeightFactor() const;
    // The em of a text of height 1, for a face whose cell (ascent plus
    // descent) is faceCell ems; 0 for a cell that is not a size.
    double EmOfHeight(double faceCell) const;
    // The scale of a stroke row's strokes (the second ratio); 1 for other rows.
    double StrokeScale() const;
    // How much the face's glyphs and advances are widened along the baseline
    // for a text of that width factor: the width factor, times the stroke
    // scale, over the row's average character width. 0 when the row lists
    // no average width or the factor is not a number.
    double Stretch(double factor) const;
};
static_assert(sizeof(KtGeFontRecord) == 136);
