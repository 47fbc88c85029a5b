#pragma once
// How large a table's drop-down rows and whole list are, and the orders of
// sorted lists: rows measured in the bar font (the current row in the bold
// bar font), text widths capped at 200 pixels, a table without rows measured
// by a sample text and opened ten rows high.
#include <cstdint>
#include <string>

#include "core/tables/KtTblSinks.h"

class KtTbl;

// Where rows are presented.
inline constexpr unsigned kComboKindFace = 1;
inline constexpr unsigned kComboKindList = 2;
inline constexpr unsigned kComboKindLayerDialog = 4;
inline constexpr unsigned kComboKindDialog = 8;
inline constexpr unsigned kComboKindDialogMask = 0xC;

// Special rows of a drop-down.
inline constexpr int kComboRowByLayer = -1;
inline constexpr int kComboRowBySymbol = -2;
inline constexpr int kComboRowOther = -3;
inline constexpr int kComboNoRow = INT32_MIN;

// The widest text a row is measured to, and the sample text of an empty table.
inline constexpr int kComboTextCap = 200;
inline constexpr const char* kComboSampleText = "MyjklpHTA";

// What a table shows in a list of one kind: icons of a size, texts.
struct KtTblComboLook {
    bool icons = false;
    bool text = true;
    KtTblSize icon{18, 18};
};

// The icon cell of the base: 16 wide and the dialog base unit's height less
// one in dialog kinds, else 18 x 18.
KtTblSize KtTblComboIconSize(unsigned kind, int dialogBaseUnitHeight);

// The largest row of table: its width and height + 1; count (optional)
// receives the rows the list shows. bar measures in the bar font, bold in
// the bold bar font (the current row).
KtTblSize KtTblComboMaxRowSize(KtTbl& table, const KtTblComboLook& look, KtTblTextMeasure& bar,
    KtTblTextMeasure& bold, int current, unsigned* count);

// The whole list of rows of rowSize: count rows (10 when 0) one above the
// other, or in columns with the multi-column style; style exactly 0x20
// keeps the row size. Two pixels of frame are added.
KtTblSize KtTblComboSize(uint32_t style, KtTblSize rowSize, unsigned count, unsigned columns);

// The size a list asks for one row: the largest row (maxRow) for row -1
// or rows of one height, else 10 x 10.
KtTblSize KtTblComboRowSize(uint32_t style, int row, KtTblSize maxRow);

// The order of two rows' texts in a sorted list: their first 15 characters
// without case; 0 when either text is missing.
int KtTblCompareComboText(const std::string& first, const std::string& second);

// Width rows: rows 0 and below first, then rows 5 and above, then rows 1 to
// 4, each group by row number.
int KtTblCompareWidthRows(int first, int second);

// Hatch rows: two user rows (above 15) by text, any other pair by row
// number (never equal).
int KtTblCompareHatchRows(int first, int second, const std::string& firstText, const std::string& secondText);
