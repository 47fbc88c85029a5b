// The dot-matrix display's cells: where they sit, the glyph rows, which
// colour each dot shows, and codes and cells outside the table and grid.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "util/shared/CHvLCDMatrix.h"

namespace {

// The three colours differ, so a comparison can tell a lit dot from an unlit one and both from the
// background.
constexpr PfColorRef kLit = PfRgb(0, 0, 0), kUnlit = PfRgb(150, 155, 127), kBack = PfRgb(165, 170, 140);

// Eight cells in one row, with dots of 2 pixels and 1 pixel between them. A dot step is thus 3,
// and a cell step is 5 × 3 + 2 = 17. No text is set, so the cells start empty.
CHvLCDMatrix TimerDisplay()
{
    CHvLCDMatrix lcd;
    lcd.init(8, 1, kLit, kUnlit, kBack, 2, 1);
    return lcd;
}

TEST(CHvLCDMatrix, GlyphRowsAsStored)
{
    // A glyph is 35 characters, seven rows of five joined from the top down, with a star for a lit
    // dot. The one for 48 starts with " *** ", "*   *", "*  **".
    const struct {
        int code;
        const char* glyph;
    } rows[] = {
        {32, "                                   "},
        {48, " *** *   **  *** * ***  **   * *** "},
        {65, " *** *   **   **   *******   **   *"},
        {97, "           ***     * *****   * ****"},
        {124, "  *    *    *    *    *    *    *  "},
    };
    const CHvLCDMatrix lcd;
    for (const auto& row : rows)
        EXPECT_EQ(lcd.Glyph(row.code), row.glyph) << row.code;
}

TEST(CHvLCDMatrix, EveryPrintableCodeHasAGlyphAndOthersAreAllLit)
{
    const CHvLCDMatrix lcd;
    // Starts at 33 because the glyph of the space, 32, is blank and has no star to find.
    for (int code = 33; code <= 126; ++code) {
        const std::string g = lcd.Glyph(code);
        EXPECT_NE(g.find('*'), std::string::npos) << code;
        EXPECT_NE(g.find(' '), std::string::npos) << code;
    }
    // Codes from 0 to 255 without a glyph of their own show as a full block of lit dots.
    for (int code : {0, 31, 127, 200, 255})
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                EXPECT_TRUE(lcd.DotLit(code, column, row)) << code;
}

TEST(CHvLCDMatrix, CellsSitAtAPitchOfSeventeen)
{
    const CHvLCDMatrix lcd = TimerDisplay();
    ASSERT_EQ(lcd.CellCount(), 8);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(lcd.Cell(c)->x, 2 + 17 * c);
        EXPECT_EQ(lcd.Cell(c)->y, 2);
    }
    PfColorRef colour = 0;
    PfRect last;
    // The display is copied so that its cells can be filled: an empty cell has no dots to measure.
    CHvLCDMatrix lit = lcd;
    lit.setAllCodes(200);
    ASSERT_TRUE(lit.Dot(7, 4, 6, colour, last));
    // Cell 7 starts at 2 + 7 × 17 = 121, and its dot in column 4 is 4 × 3 = 12 further on. Row 6
    // lies at 2 + 6 × 3 = 20. Each dot covers two pixels, hence the last ones at 134 and 21.
    EXPECT_EQ(last.x, 133);
    EXPECT_EQ(last.Right() - 1, 134);
    EXPECT_EQ(last.y, 20);
    EXPECT_EQ(last.Bottom() - 1, 21);
    // Rows below the first one start one cell height (7 × 3 + 2) lower.
    CHvLCDMatrix two;
    two.init(2, 2, kLit, kUnlit, kBack, 2, 1);
    EXPECT_EQ(two.Cell(2)->x, 2);
    EXPECT_EQ(two.Cell(2)->y, 25);
    EXPECT_EQ(two.Cell(3)->x, 19);
}

TEST(CHvLCDMatrix, TextFillsCellsAndEmptyTextBlanksThem)
{
    CHvLCDMatrix lcd = TimerDisplay();
    EXPECT_EQ(lcd.Cell(0)->code, -1); // empty before any text
    lcd.setText("01:01:02 and more");
    EXPECT_EQ(lcd.Cell(0)->code, '0');
    EXPECT_EQ(lcd.Cell(2)->code, ':');
    // The eighth character of the text; what follows it finds no cell and is dropped.
    EXPECT_EQ(lcd.Cell(7)->code, '2');
    lcd.setText("");
    PfColorRef colour = 0;
    PfRect square;
    for (int c = 0; c < 8; ++c) {
        // Empty text writes the code 32 and not -1. The difference shows on screen: a blank cell
        // draws its 35 unlit dots, an empty one draws nothing.
        EXPECT_EQ(lcd.Cell(c)->code, 32);
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column) {
                ASSERT_TRUE(lcd.Dot(c, column, row, colour, square));
                EXPECT_EQ(colour, kUnlit);
            }
    }
    // Where char is signed this byte is -56, so it must be widened as unsigned to arrive as code
    // 200.
    lcd.setText("\xC8"); // byte 200: no glyph, all lit
    ASSERT_TRUE(lcd.Dot(0, 2, 3, colour, square));
    EXPECT_EQ(colour, kLit);
}

TEST(CHvLCDMatrix, HighlightSwapsColoursAndBackgroundAloneLeavesDots)
{
    CHvLCDMatrix lcd = TimerDisplay();
    // A space has only unlit dots, so a dot that shows the lit colour after highlighting proves
    // the swap.
    lcd.setText(" ");
    ASSERT_TRUE(lcd.highlightCharacter(0, true));
    PfColorRef colour = 0;
    PfRect square;
    ASSERT_TRUE(lcd.Dot(0, 0, 0, colour, square));
    EXPECT_EQ(colour, kLit);
    const PfColorRef back = PfRgb(1, 2, 3);
    // A null pointer means that this colour stays as it is.
    lcd.setColors(nullptr, nullptr, &back);
    EXPECT_EQ(lcd.Background(), back);
    EXPECT_EQ(lcd.Cell(3)->lit, kLit);
    EXPECT_EQ(lcd.Cell(3)->unlit, kUnlit);
    const PfColorRef red = PfRgb(255, 0, 0);
    lcd.setColors(&red, nullptr, nullptr);
    EXPECT_EQ(lcd.Cell(3)->lit, red);
    EXPECT_EQ(lcd.Cell(3)->unlit, kUnlit);
}

TEST(CHvLCDMatrix, RedefinedBlankLightsBlankedCells)
{
    CHvLCDMatrix lcd = TimerDisplay();
    // Blanking uses whatever glyph code 32 has at that time, not a fixed empty pattern, so a
    // redefined space shows up in cleared cells.
    ASSERT_TRUE(lcd.setCharacterDotDefinition(32, std::string(35, '*').c_str()));
    lcd.setText("");
    PfColorRef colour = 0;
    PfRect square;
    ASSERT_TRUE(lcd.Dot(5, 4, 6, colour, square));
    EXPECT_EQ(colour, kLit);
}

TEST(CHvLCDMatrix, SelfTestEndsOnTheLastCode)
{
    CHvLCDMatrix lcd = TimerDisplay();
    for (int code = 0; code < 256; ++code)
        ASSERT_TRUE(lcd.setAllCodes(code));
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(lcd.Cell(c)->code, 255);
}

TEST(CHvLCDMatrix, SecondInitStartsOver)
{
    CHvLCDMatrix lcd = TimerDisplay();
    lcd.setCharacterDotDefinition(65, std::string(35, ' ').c_str());
    lcd.setText("AAAA");
    // A second init drops the cells, their codes and the redefined glyph for 65. With dots of 1
    // pixel and no gap, the cell step becomes 5 × 1 + 2 = 7.
    lcd.init(3, 1, kUnlit, kLit, kBack, 1, 0);
    EXPECT_EQ(lcd.CellCount(), 3);
    EXPECT_EQ(lcd.Cell(0)->code, -1);
    EXPECT_EQ(lcd.Cell(1)->x, 2 + 7);
    EXPECT_EQ(lcd.Glyph(65), " *** *   **   **   *******   **   *");
}

TEST(CHvLCDMatrix, CodesAndCellsOutsideChangeNothing)
{
    CHvLCDMatrix lcd = TimerDisplay();
    lcd.setText("AB");
    // -2 and 256 are the nearest values outside on either side; -1 is missing from the list
    // because a single cell accepts it as "empty".
    for (int code : {-2, 256, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(lcd.setCellCode(0, code)) << code;
        EXPECT_FALSE(lcd.setAllCodes(code)) << code;
        EXPECT_FALSE(lcd.setCharacterDotDefinition(code, "*")) << code;
        EXPECT_EQ(lcd.Glyph(code), "");
    }
    EXPECT_TRUE(lcd.setCellCode(1, -1));
    EXPECT_EQ(lcd.Cell(0)->code, 'A');
    // Eight cells have the indexes 0 to 7, so 8 is the first one outside.
    for (int cell : {-1, 8, 9, INT_MAX}) {
        EXPECT_FALSE(lcd.highlightCharacter(cell, true)) << cell;
        EXPECT_FALSE(lcd.setCellCode(cell, 65)) << cell;
        EXPECT_EQ(lcd.Cell(cell), nullptr);
    }
    PfColorRef colour = 0;
    PfRect square;
    EXPECT_FALSE(lcd.Dot(1, 0, 0, colour, square)); // an empty cell draws nothing
    EXPECT_FALSE(lcd.Dot(0, 5, 0, colour, square));
    EXPECT_FALSE(lcd.Dot(0, 0, 7, colour, square));
}

TEST(CHvLCDMatrix, ExtentHoldsTheLastDotAndTheMargin)
{
    const CHvLCDMatrix lcd = TimerDisplay();
    // The width is the margin of 2 plus eight cell steps of 17, each of which already holds its
    // gap. The height is 2 + 7 × 3 + 2 = 25.
    EXPECT_EQ(lcd.Extent(), (PfPoint{2 + 8 * 17, 2 + 21 + 2}));
}

} // namespace
