// The garden kits' grid, labels and planting lists, over plain values.
#include <gtest/gtest.h>

#include "planner/app/LvKits.h"

namespace {

// Looks a kit up by its row in the type table and fits it to a drag code. The grid it returns
// knows its cells per kit and its labels but not yet its place; a test that needs left, top or the
// kit count passes it on to LvKitLayoutGrid.
LvKitGrid Fitted(int code, int row = 0)
{
    LvKitGrid grid;
    EXPECT_TRUE(LvKitFit(LvKitTypes().at(size_t(row)), code, grid));
    return grid;
}

TEST(LvKits, TableRowsAreTheTwoKits)
{
    const auto types = LvKitTypes();
    // Asserted rather than expected, as both rows are indexed below.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].name, "Kit (10x5)");
    EXPECT_DOUBLE_EQ(types[0].width, 120);
    EXPECT_DOUBLE_EQ(types[0].height, 60);
    EXPECT_DOUBLE_EQ(types[0].cell, 6);
    // The metric kit is 5 m by 2 m with 20 cm cells, in inches.
    EXPECT_EQ(types[1].name, "Metric Kit (5x2)");
    // Inches times 2.54 give centimetres, so 500 here is the 5 m. The inch values are not exact in
    // binary, hence the tolerance.
    EXPECT_NEAR(types[1].width * 2.54, 500, 1e-9);
    EXPECT_NEAR(types[1].height * 2.54, 200, 1e-9);
    EXPECT_NEAR(types[1].cell * 2.54, 20, 1e-9);
}

TEST(LvKits, DragCodesFromTheCorners)
{
    // With y growing upwards, the first four rows are right and down, right and up, left and up,
    // left and down. The last two settle the ties: an equal y counts as down, and a drag of no
    // length counts as left and down.
    struct Case {
        KtGePoint3d p1, p2;
        int code;
    } cases[] = {
        {{0, 10, 0}, {10, 0, 0}, 7}, {{0, 0, 0}, {10, 10, 0}, 5}, {{10, 0, 0}, {0, 10, 0}, 4},
        {{10, 10, 0}, {0, 0, 0}, 6}, {{0, 5, 0}, {10, 5, 0}, 7},  {{5, 5, 0}, {5, 5, 0}, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LvKitDragCode(c.p1, c.p2), c.code) << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y;
}

TEST(LvKits, Letters)
{
    // The count has no zero digit: after Z (25) comes AA (26), and 701 = 26 + 26 * 26 - 1 is the
    // last label of two letters.
    const std::pair<int, const char*> cases[] = {
        {0, "A"}, {2, "C"}, {19, "T"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {52, "BA"}, {701, "ZZ"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(LvKitLetters(n), text) << n;
    // Past two letters each label is still its own.
    EXPECT_NE(LvKitLetters(702), LvKitLetters(26));
    EXPECT_NE(LvKitLetters(702), LvKitLetters(703));
}

TEST(LvKits, DownwardsLeftToRightIsTwentyByTenLettersAbove)
{
    // 120 / 6 gives 20 cells across and 60 / 6 gives 10 down. Indices start at 0, so column 2 and
    // row 6 read C7.
    const LvKitGrid grid = Fitted(kLvKitDragRightDown);
    EXPECT_EQ(grid.cellsX, 20);
    EXPECT_EQ(grid.cellsY, 10);
    std::string columns, rows;
    for (int i = 0; i < grid.cellsX; ++i)
        columns += grid.ColumnLabel(i);
    for (int j = 0; j < grid.cellsY; ++j)
        rows += grid.RowLabel(j) + " ";
    EXPECT_EQ(columns, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(rows, "1 2 3 4 5 6 7 8 9 10 ");
    EXPECT_EQ(grid.CellLabel(2, 6), "C7");
}

TEST(LvKits, UpwardsLeftToRightTurnsTheKit)
{
    // The turned kit stands on its short side. Letters stay with the 20 cells of the long side, so
    // here they name the rows, and a cell's label still puts the letter first.
    const LvKitGrid grid = Fitted(kLvKitDragRightUp);
    EXPECT_EQ(grid.cellsX, 10);
    EXPECT_EQ(grid.cellsY, 20);
    EXPECT_EQ(grid.ColumnLabel(0), "1");
    EXPECT_EQ(grid.ColumnLabel(9), "10");
    EXPECT_EQ(grid.RowLabel(0), "A");
    EXPECT_EQ(grid.RowLabel(19), "T");
    // Row C, column 7.
    EXPECT_EQ(grid.CellLabel(6, 2), "C7");
}

TEST(LvKits, RightToLeftCountsFromTheFarSide)
{
    const LvKitGrid up = Fitted(kLvKitDragLeftUp);
    EXPECT_EQ(up.ColumnLabel(0), "T");
    EXPECT_EQ(up.ColumnLabel(19), "A");
    EXPECT_EQ(up.RowLabel(0), "10");
    EXPECT_EQ(up.RowLabel(9), "1");
    // Counted from the right and from below: column 19 - 17 = 2 is C, row 9 - 3 = 6 is 7.
    EXPECT_EQ(up.CellLabel(17, 3), "C7");
    const LvKitGrid down = Fitted(kLvKitDragLeftDown);
    EXPECT_EQ(down.cellsX, 10);
    EXPECT_EQ(down.cellsY, 20);
    EXPECT_EQ(down.ColumnLabel(0), "10");
    EXPECT_EQ(down.ColumnLabel(9), "1");
    EXPECT_EQ(down.RowLabel(0), "T");
    EXPECT_EQ(down.RowLabel(19), "A");
    // Turned and reversed at once: row 19 - 17 = 2 gives the C and column 9 - 3 = 6 the 7.
    EXPECT_EQ(down.CellLabel(3, 17), "C7");
}

TEST(LvKits, PlantsAtZeroAndSixtyGiveLeftMinusThreeAndElevenColumns)
{
    LvKitGrid grid = Fitted(kLvKitDragRightDown);
    // Two kits' worth of cells before rounding is reached by the far plant.
    ASSERT_TRUE(LvKitLayoutGrid({{0, 0, 0}, {60, 0, 0}}, grid, nullptr));
    // The grid starts half a cell (3) left of and above the outermost plants, which puts those
    // plants in the middle of their cells.
    EXPECT_DOUBLE_EQ(grid.left, -3);
    EXPECT_DOUBLE_EQ(grid.top, 3);
    // ceil(63 / 6) = 11 columns and 1 row, then one whole kit of 20 by 10.
    EXPECT_EQ(grid.kitsX, 1);
    EXPECT_EQ(grid.kitsY, 1);
    EXPECT_EQ(grid.cols, 20);
    EXPECT_EQ(grid.rows, 10);
    // Started at -1 so that a CellOf that wrote nothing would show. (60 + 3) / 6 = 10.5 falls in
    // column 10, and 3 / 6 = 0.5 in row 0.
    int s = -1, r = -1;
    grid.CellOf({60, 0, 0}, s, r);
    EXPECT_EQ(s, 10);
    EXPECT_EQ(r, 0);
}

TEST(LvKits, TwentyFiveCellsAcrossMakeTwoKitsOneOfTwo)
{
    LvKitGrid grid = Fitted(kLvKitDragRightDown);
    // From x = 0 to 144: ceil(147 / 6) = 25 columns; 54 down: 10 rows.
    ASSERT_TRUE(LvKitLayoutGrid({{0, 0, 0}, {144, 0, 0}, {30, -54, 0}}, grid, nullptr));
    EXPECT_EQ(grid.kitsX, 2);
    EXPECT_EQ(grid.kitsY, 1);
    EXPECT_EQ(grid.kits, 2);
    EXPECT_EQ(grid.cols, 40);
    // KitText takes an index from 0, while KitNumber below answers from 1.
    EXPECT_EQ(grid.KitText(0), "1 of 2");
    EXPECT_EQ(grid.KitText(1), "2 of 2");
    int s = 0, r = 0;
    grid.CellOf({0, 0, 0}, s, r);
    EXPECT_EQ(grid.KitNumber(s, r), 1);
    grid.CellOf({144, 0, 0}, s, r);
    EXPECT_EQ(s, 24);
    EXPECT_EQ(grid.KitNumber(s, r), 2);
    // In its kit the far plant is column E (24 - 20), across the grid Y.
    EXPECT_EQ(grid.CellLabel(s % grid.cellsX, r % grid.cellsY), "E1");
    EXPECT_EQ(grid.GridCellLabel(s, r), "Y1");
}

TEST(LvKits, WholeGridLabelsOfTheReversedDragsStayInRange)
{
    // Dragged right to left, the labels count from the far side of the
    // whole grid: the second kit's cells get letters and numbers of their
    // own, none below "A" and no number below 1.
    LvKitGrid grid = Fitted(kLvKitDragLeftUp);
    ASSERT_TRUE(LvKitLayoutGrid({{0, 0, 0}, {144, 0, 0}}, grid, nullptr));
    ASSERT_EQ(grid.cols, 40);
    // Column 0 of 40 lies 39 from the far side, and 39 = 26 + 13 reads AN; row 0 of 10 reads 10.
    EXPECT_EQ(grid.GridCellLabel(0, 0), "AN10");
    EXPECT_EQ(grid.GridCellLabel(39, 9), "A1");
    LvKitGrid turned = Fitted(kLvKitDragLeftDown);
    // 200 down needs ceil(203 / 6) = 34 rows, rounded up to two turned kits of 20.
    ASSERT_TRUE(LvKitLayoutGrid({{0, 0, 0}, {0, -200, 0}}, turned, nullptr));
    ASSERT_EQ(turned.rows, 40);
    EXPECT_EQ(turned.GridCellLabel(0, 0), "AN10");
    EXPECT_EQ(turned.GridCellLabel(9, 39), "A1");
    for (int s = 0; s < turned.cols; ++s)
        for (int r = 0; r < turned.rows; ++r) {
            // Each cell is tried, because a label counted from one kit's size instead of the whole
            // grid's would go wrong only in the second kit.
            const std::string label = turned.GridCellLabel(s, r);
            EXPECT_GE(label[0], 'A') << s << "," << r;
            EXPECT_EQ(label.find('-'), std::string::npos) << label;
            EXPECT_EQ(label.substr(label.find_first_of("0123456789")).front() == '0', false) << label;
        }
}

TEST(LvKits, BadGridsAreRefused)
{
    std::string why;
    // The same grid goes through each refusal and is then laid out for one plant, so a refusal
    // must leave it usable.
    LvKitGrid grid = Fitted(kLvKitDragRightDown);
    EXPECT_FALSE(LvKitLayoutGrid({}, grid, &why));
    EXPECT_FALSE(why.empty());
    // Plants 1e300 apart would need a grid beyond any allocation.
    why.clear();
    EXPECT_FALSE(LvKitLayoutGrid({{0, 0, 0}, {1e300, 0, 0}}, grid, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(LvKitLayoutGrid({{-1e300, 0, 0}, {1e300, 1e300, 0}}, grid, &why));
    // A NaN compares false with everything, so a plain "too large" test would let it through.
    EXPECT_FALSE(LvKitLayoutGrid({{std::nan(""), 0, 0}}, grid, &why));
    // One plant: one cell, one kit.
    ASSERT_TRUE(LvKitLayoutGrid({{5, 5, 0}}, grid, &why));
    EXPECT_EQ(grid.kits, 1);
    LvKitGrid none;
    // A cell of zero size would be a division by zero, and in the last case a width of 5 holds no
    // whole cell of 6.
    EXPECT_FALSE(LvKitFit({"x", 120, 60, 0}, kLvKitDragRightDown, none));
    EXPECT_FALSE(LvKitFit({"x", 120, 60, std::nan("")}, kLvKitDragRightDown, none));
    EXPECT_FALSE(LvKitFit({"x", 5, 60, 6}, kLvKitDragRightDown, none));
}

TEST(LvKits, PlantingListsKeepEveryNameWhole)
{
    const std::vector<LvKitLine> lines = {
        {"C7", "Red Maple", "5 gal"},
        {"A1", "Say \"hi\"", ""},
        {"B2", "=cmd|' /C calc'!A0", "+1"},
        {"B3", "Tab\there\r\nnext", "@x"},
        {"B4", "-minus", "3, 4"},
    };
    // Tabs and line ends separate the fields and rows of this form, so each such character inside
    // a name becomes one space: "\r\n" leaves two. Quotes and leading signs stay as they are.
    EXPECT_EQ(LvKitListText(lines),
        "C7\tRed Maple\t5 gal\r\n"
        "A1\tSay \"hi\"\t\r\n"
        "B2\t=cmd|' /C calc'!A0\t+1\r\n"
        "B3\tTab here  next\t@x\r\n"
        "B4\t-minus\t3, 4\r\n");
    // Here each field is quoted and inner quotes are doubled, so tabs and line breaks can stay. A
    // field that begins with =, +, - or @ gets an apostrophe in front, which keeps a spreadsheet
    // from reading it as a formula; "3, 4" needs none.
    EXPECT_EQ(LvKitListCsv(lines),
        "\"C7\",\"Red Maple\",\"5 gal\"\n"
        "\"A1\",\"Say \"\"hi\"\"\",\"\"\n"
        "\"B2\",\"'=cmd|' /C calc'!A0\",\"'+1\"\n"
        "\"B3\",\"Tab\there\r\nnext\",\"'@x\"\n"
        "\"B4\",\"'-minus\",\"3, 4\"\n");
}

} // namespace
