// The sizes of a table's drop-down rows and lists, measured with a font of
// fixed character widths (10 pixels a character, 13 high; the bold font 11
// and 14), and the orders of sorted lists. Expected sizes are worked out by
// hand from the measuring rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/tables/KtTbl.h"
#include "core/tables/KtTblComboMeasure.h"

namespace {

// Width depends only on the number of characters, so each expected size follows from a name's
// length. Each measured text is also kept in call order, which lets a test check what was asked
// for as well as the resulting size.
class FixedFont : public KtTblTextMeasure {
public:
    FixedFont(int perChar, int height) : m_perChar(perChar), m_height(height) {}
    void Measure(const std::string& text, int* width, int* height) override
    {
        texts.push_back(text);
        *width = m_perChar * static_cast<int>(text.size());
        *height = m_height;
    }
    std::vector<std::string> texts;

private:
    int m_perChar, m_height;
};

// A table whose rows with a name starting with '~' are not shown.
class ShownTable : public KtTbl {
public:
    // rfind with position 0 can match only at the start, so this is a prefix test. An empty name
    // does not match and stays visible, which the counting tests rely on.
    int IsComboRowVisible(int row) override { return GetRowName(row).rfind('~', 0) == 0 ? 0 : 1; }
};

void AddRows(KtTbl& table, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        table.AddRow(new KtRow(name.c_str()));
}

struct Measured {
    KtTblSize size;
    unsigned count;
};

// Bold is one pixel wider per character and one higher than the plain font, so the size alone
// tells whether a row was measured as the current one.
Measured MeasureRows(const std::vector<std::string>& names, const KtTblComboLook& look, int current = kComboNoRow)
{
    ShownTable table;
    AddRows(table, names);
    FixedFont bar(10, 13), bold(11, 14);
    // Starts at a value no test expects, so a call that left the count unset would show up.
    unsigned count = 99;
    const KtTblSize size = KtTblComboMaxRowSize(table, look, bar, bold, current, &count);
    return {size, count};
}

TEST(KtTblComboMeasure, AnEmptyTableMeasuresTheSampleTextAndOpensTenRowsHigh)
{
    ShownTable table;
    FixedFont bar(10, 13), bold(11, 14);
    unsigned count = 99;
    const KtTblSize row = KtTblComboMaxRowSize(table, KtTblComboLook{}, bar, bold, kComboNoRow, &count);
    // Stops the test here if nothing was measured, since the next line indexes the first text.
    ASSERT_EQ(bar.texts.size(), 1u);
    EXPECT_EQ(bar.texts[0], "MyjklpHTA");
    EXPECT_EQ(row.cx, 96);  // 90 + 6
    EXPECT_EQ(row.cy, 14);  // 13 + 1
    EXPECT_EQ(count, 0u);
    const KtTblSize list = KtTblComboSize(0x10, row, count, 1);
    // The list adds 2 to the row's width, 96 + 2, and a count of 0 is sized as ten rows.
    EXPECT_EQ(list.cx, 98);
    EXPECT_EQ(list.cy, 142);  // 10 rows of 14 + 2
}

TEST(KtTblComboMeasure, RowsAreMeasuredTheCurrentOneInBold)
{
    // Plain widths are 30, 50 and 40. Row 1 is current, so "Green" counts 5 x 11 = 55 instead of
    // 50 and also sets the height.
    const Measured m = MeasureRows({"Red", "Green", "Blue"}, KtTblComboLook{}, 1);
    EXPECT_EQ(m.size.cx, 61);  // bold "Green" 55 + 6
    EXPECT_EQ(m.size.cy, 15);  // bold 14 + 1
    EXPECT_EQ(m.count, 3u);
    const Measured plain = MeasureRows({"Red", "Green", "Blue"}, KtTblComboLook{});
    EXPECT_EQ(plain.size.cx, 56);
    EXPECT_EQ(plain.size.cy, 14);
}

TEST(KtTblComboMeasure, TextsPastTheCapStillCount)
{
    // Past 200 pixels the visible rows count without being measured: the
    // empty one too, the hidden one not; an empty row before the cap does not.
    const Measured m = MeasureRows({"", std::string(25, 'A'), "BBBBB", "", "~hidden"}, KtTblComboLook{});
    // 25 characters make 250, which is cut to 200 before the 6 is added. The three counted rows
    // are the long one, "BBBBB" and the second empty one.
    EXPECT_EQ(m.size.cx, 206);
    EXPECT_EQ(m.count, 3u);
    KtTblComboLook icons;
    icons.icons = true;
    icons.icon = {32, 18};
    const Measured withIcons = MeasureRows({std::string(25, 'A'), "B"}, icons);
    // The icon's width is added after the cap, so a row with an icon can be wider than 206.
    EXPECT_EQ(withIcons.size.cx, 238);  // 206 + 32
    EXPECT_EQ(withIcons.size.cy, 19);   // the icon's 18 + 1
}

TEST(KtTblComboMeasure, LongNamesAreMeasuredToSixtyThreeCharacters)
{
    ShownTable table;
    AddRows(table, {std::string(10000, 'x')});
    // One pixel a character keeps 63 characters well below the 200 pixel cap, so the width of 63 +
    // 6 can only come from the cut in length.
    FixedFont bar(1, 13), bold(1, 14);
    const KtTblSize row = KtTblComboMaxRowSize(table, KtTblComboLook{}, bar, bold, kComboNoRow, nullptr);
    ASSERT_FALSE(bar.texts.empty());
    EXPECT_EQ(bar.texts.back().size(), 63u);
    EXPECT_EQ(row.cx, 69);
}

TEST(KtTblComboMeasure, IconOnlyRowsAreAsWideAsTheIcon)
{
    KtTblComboLook look;
    look.icons = true;
    look.text = false;
    look.icon = {48, 16};
    const Measured m = MeasureRows({"a", "~b", "c", ""}, look);
    // Without text the 6 pixel margin is not added. The empty row counts here, unlike an empty
    // text row before the cap, and only "~b" is left out.
    EXPECT_EQ(m.size.cx, 48);
    EXPECT_EQ(m.size.cy, 17);
    EXPECT_EQ(m.count, 3u);
}

TEST(KtTblComboMeasure, IconCells)
{
    // Dialog cells are one pixel less high than the size given, while list and face cells grow by
    // 2.
    EXPECT_EQ(KtTblComboIconSize(kComboKindDialog, 16).cx, 16);
    EXPECT_EQ(KtTblComboIconSize(kComboKindDialog, 16).cy, 15);
    EXPECT_EQ(KtTblComboIconSize(kComboKindLayerDialog, 13).cy, 12);
    EXPECT_EQ(KtTblComboIconSize(kComboKindList, 16).cx, 18);
    EXPECT_EQ(KtTblComboIconSize(kComboKindFace, 16).cy, 18);
}

TEST(KtTblComboMeasure, ListSizes)
{
    // Style 0x10 gives 5 x 18 + 2 = 92 high. With 0x210 the width is 8 x 48 with no 2 added, and
    // 16 rows fill exactly two lines without starting a third. Style 0x20 stays one row high
    // whatever the count, and the last case shows that a large count is not limited.
    const struct {
        uint32_t style;
        KtTblSize row;
        unsigned count, columns;
        int w, h;
    } cases[] = {
        {0x10, {100, 18}, 5, 1, 102, 92},
        {0x12, {100, 18}, 0, 1, 102, 182},
        // Eight columns: 20 rows in 3 lines, 10 (for 0) in 2.
        {0x210, {48, 16}, 20, 8, 384, 50},
        {0x210, {48, 16}, 0, 8, 384, 34},
        {0x210, {48, 16}, 16, 8, 384, 34},
        {0x20, {48, 16}, 20, 1, 48, 18},
        {0x10, {100, 18}, 100000, 1, 102, 1800002},
    };
    for (const auto& c : cases) {
        const KtTblSize got = KtTblComboSize(c.style, c.row, c.count, c.columns);
        EXPECT_EQ(got.cx, c.w) << c.style << " " << c.count;
        EXPECT_EQ(got.cy, c.h) << c.style << " " << c.count;
    }
}

TEST(KtTblComboMeasure, RowSizes)
{
    const KtTblSize largest{120, 19};
    EXPECT_EQ(KtTblComboRowSize(0x10, 5, largest).cx, 120);
    EXPECT_EQ(KtTblComboRowSize(0x210, 5, largest).cy, 19);
    // With style 0x2 only the row number differs between these two calls: -1 gets the largest
    // size, row 5 a fixed 10.
    EXPECT_EQ(KtTblComboRowSize(0x2, -1, largest).cx, 120);
    EXPECT_EQ(KtTblComboRowSize(0x2, 5, largest).cx, 10);
    EXPECT_EQ(KtTblComboRowSize(0x40, 0, largest).cy, 10);
}

TEST(KtTblComboMeasure, TextsCompareByTheirFirstFifteenCharactersWithoutCase)
{
    // The texts differ only from the sixteenth character on, so they compare equal.
    EXPECT_EQ(KtTblCompareComboText("ABCDEFGHIJKLMNOpq", "abcdefghijklmnoXY"), 0);
    EXPECT_EQ(KtTblCompareComboText("abc", "ABD"), -1);
    EXPECT_EQ(KtTblCompareComboText("Blue", "black"), 1);
    EXPECT_EQ(KtTblCompareComboText("ab", "abc"), -1);
    // An empty text on either side compares equal, although a shorter non-empty text such as "ab"
    // sorts before "abc".
    EXPECT_EQ(KtTblCompareComboText("", "x"), 0);
    EXPECT_EQ(KtTblCompareComboText("x", ""), 0);
}

TEST(KtTblComboMeasure, WidthRowsSortByLayerFirstAndThinRowsLast)
{
    std::vector<int> rows = {4, 10, 1, -1, 5, 0, 3, 6, 2};
    // std::sort needs a strict less-than, so the three-way result is tested for below zero and
    // equal rows give false.
    std::sort(rows.begin(), rows.end(), [](int a, int b) { return KtTblCompareWidthRows(a, b) < 0; });
    // Rows 1 to 4 go behind all the others, so row 10 comes before row 1. Within each group the
    // numbers ascend.
    EXPECT_EQ(rows, (std::vector<int>{-1, 0, 5, 6, 10, 1, 2, 3, 4}));
    EXPECT_EQ(KtTblCompareWidthRows(3, 3), 0);
    EXPECT_EQ(KtTblCompareWidthRows(1, 5), 1);
    EXPECT_EQ(KtTblCompareWidthRows(-1, 1), -1);
}

TEST(KtTblComboMeasure, HatchRowsSortBuiltInByNumberUserByText)
{
    // The texts would give the opposite order here, so the result shows that the numbers decide
    // when one row is below 16.
    EXPECT_EQ(KtTblCompareHatchRows(3, 20, "z", "a"), -1);
    EXPECT_EQ(KtTblCompareHatchRows(20, 3, "a", "z"), 1);
    EXPECT_EQ(KtTblCompareHatchRows(16, 17, "brick", "Ashlar"), 1);
    EXPECT_EQ(KtTblCompareHatchRows(16, 17, "Brick - walls", "brick - WALLS"), 0);
    // 15 and 16 lie on either side of the boundary: the number still wins over "b" and "a",
    // whereas 16 and 17 above compare by text without case.
    EXPECT_EQ(KtTblCompareHatchRows(15, 16, "b", "a"), -1);
    EXPECT_NE(KtTblCompareHatchRows(5, 5, "a", "a"), 0);
}

} // namespace
