/*
 * Works out how large drop-down rows and whole lists are, and how sorted lists order their rows.
 * KtTbl::GetComboRowSize collects a table's look, has KtTblComboMaxRowSize walk the rows for the
 * largest one, and lets KtTblComboRowSize choose between that and a small fixed size.
 * KtTblComboSize multiplies a row size up to a list size. The comparison functions return -1, 0 or
 * 1 and depend on their arguments alone.
 */
#include "core/tables/KtTblComboMeasure.h"

#include <algorithm>

#include "core/tables/KtTbl.h"

namespace {

// Rows hand at most 63 characters of text to the list.
constexpr size_t kRowTextChars = 63;
constexpr size_t kCompareChars = 15;
// Compared with the whole style, not tested as a bit: any further style bit makes KtTblComboSize
// multiply by the rows again.
constexpr uint32_t kStyleOwnerDrawFixedOnly = 0x20;
constexpr uint32_t kStyleMultiColumn = 0x200;

// Folds A to Z only, whatever the locale; other bytes pass unchanged.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

int Sign(int64_t value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

} // namespace

KtTblSize KtTblComboIconSize(unsigned kind, int dialogBaseUnitHeight)
{
    if (kind & kComboKindDialogMask)
        return {16, dialogBaseUnitHeight - 1};
    return {18, 18};
}

KtTblSize KtTblComboMaxRowSize(KtTbl& table, const KtTblComboLook& look, KtTblTextMeasure& bar,
    KtTblTextMeasure& bold, int current, unsigned* count)
{
    int width = 0;
    int height = 0;
    unsigned shown = 0;
    if (look.icons)
        height = look.icon.cy;
    int first = 0;
    unsigned rows = 0;
    table.GetRange(&first, &rows);
    auto measure = [&](KtTblTextMeasure& font, const std::string& text) {
        int w = 0;
        int h = 0;
        font.Measure(text, &w, &h);
        width = std::max(width, w);
        height = std::max(height, h);
    };
    if (look.text) {
        // Without rows the sample text supplies a width and height, so an empty table still gets a
        // usable row size.
        if (rows == 0)
            measure(bar, kComboSampleText);
        for (unsigned k = 0; k < rows; ++k) {
            const int row = static_cast<int>(static_cast<int64_t>(first) + k);
            if (!table.IsComboRowVisible(row))
                continue;
            // Once a text has reached the cap the width can't grow, so later visible rows are
            // counted without fetching their text. Rows with an empty text, left out before that
            // point, are then counted too.
            if (width >= kComboTextCap) {
                ++shown;
                continue;
            }
            std::string text = table.GetComboRowText(row);
            if (text.empty())
                continue;
            if (text.size() > kRowTextChars)
                text.resize(kRowTextChars);
            ++shown;
            measure(row == current ? bold : bar, text);
        }
        // The margin is added after the cap: a text 260 wide gives 200 + 6, and an 18 pixel icon
        // makes that 224.
        width = std::min(width, kComboTextCap) + 6;
        if (look.icons)
            width += look.icon.cx;
    } else {
        width = look.icon.cx;
        for (unsigned k = 0; k < rows; ++k)
            if (table.IsComboRowVisible(static_cast<int>(static_cast<int64_t>(first) + k)))
                ++shown;
    }
    if (count)
        *count = shown;
    return {width, height + 1};
}

KtTblSize KtTblComboSize(uint32_t style, KtTblSize rowSize, unsigned count, unsigned columns)
{
    if (count == 0)
        count = 10;
    int64_t w = rowSize.cx;
    int64_t h = rowSize.cy;
    if (style != kStyleOwnerDrawFixedOnly) {
        if (style & kStyleMultiColumn) {
            // Zero columns would divide by zero below.
            columns = std::max(columns, 1u);
            // Rounds up, so a partly filled last line still gets its height: 10 rows in 3 columns
            // need (10 + 2) / 3 = 4 lines.
            const int64_t rows = (int64_t{count} + columns - 1) / columns;
            h *= rows;
            w *= columns;
        } else {
            h *= count;
            w += 2;
        }
    }
    h += 2;
    auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {clamp(w), clamp(h)};
}

KtTblSize KtTblComboRowSize(uint32_t style, int row, KtTblSize maxRow)
{
    constexpr uint32_t kOwnerDrawFixed = 0x10;
    if (row == kComboRowByLayer || (style & kOwnerDrawFixed))
        return maxRow;
    return {10, 10};
}

int KtTblCompareComboText(const std::string& first, const std::string& second)
{
    // A missing text ties with any other text, whichever side it is on.
    if (first.empty() || second.empty())
        return 0;
    const size_t a = std::min(first.size(), kCompareChars);
    const size_t b = std::min(second.size(), kCompareChars);
    for (size_t i = 0; i < std::min(a, b); ++i) {
        // Compared as unsigned, so bytes above 127 sort after the ASCII letters even where char is
        // signed.
        const unsigned char x = static_cast<unsigned char>(Lower(first[i]));
        const unsigned char y = static_cast<unsigned char>(Lower(second[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text begins the other, the shorter comes first: "Red" before "Red 2". Lengths are
    // cut to 15 as well, so texts that differ only later are equal.
    return Sign(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

// Rows 0 to 6 come out in the order 0, 5, 6, 1, 2, 3, 4.
int KtTblCompareWidthRows(int first, int second)
{
    if (first == second)
        return 0;
    if (first <= 0 || second <= 0)
        return first < second ? -1 : 1;
    const bool firstLate = first <= 4;
    const bool secondLate = second <= 4;
    if (firstLate != secondLate)
        return firstLate ? 1 : -1;
    return first < second ? -1 : 1;
}

int KtTblCompareHatchRows(int first, int second, const std::string& firstText, const std::string& secondText)
{
    // Rows 16 and 20 are ordered by their texts, rows 15 and 20 by number.
    if (first > 15 && second > 15)
        return KtTblCompareComboText(firstText, secondText);
    return first < second ? -1 : 1;
}

KtTblSize KtTbl::GetComboRowSize(int row, unsigned kind, KtTblTextMeasure& bar, KtTblTextMeasure& bold)
{
    KtTblComboLook look;
    look.icons = ComboHasIcons() != 0;
    look.text = ComboHasText(kind) != 0;
    look.icon = GetComboIconSize(kind);
    // The whole table is measured on each call, even for a row that ends up 10 x 10, because the
    // argument is evaluated first. Passing kComboNoRow means that no row is taken as the current
    // one for the bold font.
    return KtTblComboRowSize(GetComboStyle(), row, KtTblComboMaxRowSize(*this, look, bar, bold, kComboNoRow, nullptr));
}
