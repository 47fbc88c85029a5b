#pragma once
// How one row of a table's list (or the face of its control) is laid out
// before it is painted: whether a row is drawn at all, its background, its
// icon cell, where its text goes and in which colour and font, the etched
// line of a separator and the focus frame of a dialog row. Colours are
// system colour indexes (core/util/KtSysColors.h); rectangles are right and
// bottom exclusive.
#include <cstdint>
#include <string>

#include "core/tables/KtTblComboMeasure.h"
#include "platform/PfGdiTypes.h"

// Row-drawing flags.
inline constexpr unsigned kComboRowIconOnly = 0x1;  // the edit field shows the icon across it, no text
inline constexpr unsigned kComboRowNone = 0x2;      // background only
inline constexpr unsigned kComboRowBoldCurrent = 0x4;

// Item state bits of the row being drawn.
inline constexpr unsigned kComboItemSelected = 0x1;
inline constexpr unsigned kComboItemDisabled = 0x4;
inline constexpr unsigned kComboItemEditField = 0x1000;

// The text of a separator row.
inline constexpr const char* kComboSeparatorText = "@-@-@-@-@-@";

struct KtTblComboRowInput {
    tagRECT item;
    unsigned state = 0;
    int itemId = 0;       // the list index, -1 for none
    int row = 0;          // the item data
    unsigned kind = kComboKindList;
    unsigned flags = 0;
    int current = kComboNoRow;
    int first = 0;        // the table's range
    unsigned count = 0;
    KtTblComboLook look;
};

struct KtTblComboRowPlan {
    bool drawn = false;       // a row, not the background alone
    bool wantsText = false;   // the painter fetches the row's text
    bool separator = false;
    int background = 0;       // fills the whole item
    bool icon = false;
    tagRECT iconCell;
    unsigned iconMode = 0;    // for DrawComboIcon
    tagRECT text;             // where the text goes
    bool bold = false;
    bool opaque = false;      // selected text on the highlight colour
    int textColor = 0;
    bool focusFrame = false;
    // The separator's two lines: x from lineLeft to lineRight, at lineY in
    // the shadow colour and one below in the highlight colour.
    int lineLeft = 0, lineRight = 0, lineY = 0;
};

// The icon mode of a kind: the face 2, the list 1, dialog rows 4.
unsigned KtTblComboIconMode(unsigned kind);

// The plan of a row; text is the row's text as the painter fetched it when
// the plan wanted it (empty otherwise).
KtTblComboRowPlan KtTblPlanComboRow(const KtTblComboRowInput& input, const std::string& text);
