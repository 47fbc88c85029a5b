#pragma once
// The pen width table (21): rows from -1 (By-Layer), each a 4-byte width,
// pixels when positive and hundredths of a millimetre when negative. Its
// drop-down sorts the thin and By-Layer rows first, then the metric widths,
// then the pixel widths, and names metric widths in inches when the user
// asks for that unit.
#include "core/tables/KtTbl.h"

class KtTbl_WIDTH : public KtTbl {
public:
    using KtTbl::GetRowName;
    // Rows below 5, or with PenWidthDisplayUnit off, the row's own name;
    // otherwise the width in inches with three decimals and the inch mark.
    int GetRowName(int row, char* buf, unsigned size) override;
    // Owner-drawn rows of one height, sorted.
    unsigned GetComboStyle() override { return 0x12; }
    int ComboHasIcons() override { return 1; }
    // By-Layer only when the program allows it.
    int IsComboRowVisible(int row) override;
    // Rows 0 and below first, then rows 5 and above, then rows 1 to 4.
    virtual int CompareItem(int first, int second);
    // The row's width (pixels when positive, hundredths of a millimetre when
    // negative); row -1 the width of drawing's current layer (drawing null:
    // the active drawing); 0 without one.
    int GetPenWidth(int row, KtTblDrawing* drawing = nullptr) const;
    // The width sample: a line one pixel wide, or a bar as high as the width
    // (metric widths in the target's pixels) across the cell's middle.
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;
};
