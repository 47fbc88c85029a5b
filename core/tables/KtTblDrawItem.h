#pragma once
// What a table is given to draw one row of a list or the face of a control:
// the target it draws on, the item's rectangle, the item and its state. The
// list window fills it for every row it paints; nothing is read back from
// the screen. The tables paint pixels; a row's text goes through the
// window layer's text painter, which knows the bar fonts.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/PfGdiTypes.h"

class PfDrawTarget;

// Item state bits.
inline constexpr unsigned kDrawItemSelected = 0x1;
inline constexpr unsigned kDrawItemDisabled = 0x4;
inline constexpr unsigned kDrawItemFocus = 0x10;
inline constexpr unsigned kDrawItemComboEdit = 0x1000;

class KtTblTextPainter {
public:
    virtual ~KtTblTextPainter() = default;
    // One line of text in rect (right and bottom exclusive), vertically
    // centred, cut with an ellipsis; opaque fills rect with back first.
    virtual void DrawRowText(PfDrawTarget& target, const tagRECT& rect, const std::string& text, bool bold,
        PfColorRef colour, bool opaque, PfColorRef back) = 0;
};

// A text painter that keeps the lines it is given, for a window that draws
// them with its own fonts once the table has painted the pixels.
class KtTblRecordedText : public KtTblTextPainter {
public:
    struct Line {
        tagRECT rect;
        std::string text;
        bool bold;
        PfColorRef colour;
    };
    void DrawRowText(PfDrawTarget&, const tagRECT& rect, const std::string& text, bool bold, PfColorRef colour,
        bool, PfColorRef) override
    {
        lines.push_back({rect, text, bold, colour});
    }
    std::vector<Line> Take() { return std::exchange(lines, {}); }

    std::vector<Line> lines;
};

struct KtTblDrawItem {
    PfDrawTarget* target = nullptr;  // none for a face drawn without a list
    tagRECT rect{};                  // right and bottom exclusive
    int item = -1;                   // the list index, -1 for none
    intptr_t data = 0;               // the item data: the row number
    unsigned state = 0;
    void* window = nullptr;          // the control's window for a bare face
    KtTblTextPainter* text = nullptr; // none: rows are drawn without their texts
};
