// The table combo boxes: which table a control shows, type-ahead by the
// first character, when a colour box opens the palette picker and what it
// starts on and selects, the handlers without a table, and the logical
// palette of the solid-colour table.
#include "core/dialogs/sheets/CAD_TableCombo.h"

#include <gtest/gtest.h>

#include "core/dialogs/sheets/tests/KtSheetsFixture.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "core/tables/KtTblPalette.h"

namespace {

// The flags belong to the table, not to the control: the test asks for them by table id, so
// controls that share a table must carry the same value. Layer table 2 is the one row with 4; the
// others have 8.
struct TableCase {
    const char* name;
    int control;
    int table;
    unsigned flags;
};

// The control map as the dialogs' layouts rely on it.
const TableCase kTables[] = {
    {"PenColor", 2682, 7, 8}, {"ColorFilter", 2529, 7, 8}, {"ColorEntity", 2649, 7, 8}, {"ColorLeader", 3443, 7, 8},
    {"LayerGrid", 2539, 2, 4}, {"LayerStyle", 2542, 9, 8}, {"PenStyle", 2688, 9, 8}, {"Style3445", 3445, 9, 8},
    {"LayerWidth", 2543, 21, 8}, {"PenWidth", 2689, 21, 8}, {"Width3444", 3444, 21, 8},
    {"Fill2650", 2650, 30, 8}, {"FillSolid", 2683, 30, 8}, {"FillGradient", 3295, 30, 8},
    {"Fill3486", 3486, 30, 8}, {"Fill3532", 3532, 30, 8}, {"Hatch", 2685, 10, 8}, {"Hatch3487", 3487, 10, 8},
    {"Marker3457", 3457, 28, 8}, {"Marker3492", 3492, 28, 8}, {"Font3471", 3471, 12, 8}, {"Font3497", 3497, 12, 8},
    {"Justification", 3472, 32, 8}, {"PolygonTypes", 3484, 29, 8}, {"Pattern", 3485, 36, 8},
};

class TableMap : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableMap, ControlShowsItsTable)
{
    const TableCase& c = GetParam();
    EXPECT_EQ(CAD_TableComboTableId(c.control), c.table);
    EXPECT_EQ(CAD_TableComboDrawFlags(c.table), c.flags);
}

INSTANTIATE_TEST_SUITE_P(Controls, TableMap, ::testing::ValuesIn(kTables),
    [](const auto& info) { return std::string(info.param.name); });

// 2686 and 3527 are the pen page's pattern mode and gradient type lists. They get -1 here even
// though 3485 does show table 36, so a caller must be ready for a combo box without a table.
TEST(TableMapOthers, ControlsOutsideTheMapShowNoTable)
{
    for (int id : {0, -1, 2686, 3527, 2540, 2684, 3400, 99999})
        EXPECT_EQ(CAD_TableComboTableId(id), -1) << id;
}

// expected is an index into the list, or -1 when there is nothing to select; current is -1 for a
// list without a selection.
struct TypeAheadCase {
    const char* name;
    int current;
    const char* typed;
    int expected;
};

// Line styles with the selection on the last one starting with S: typing S
// wraps to the first.
const TypeAheadCase kTypeAhead[] = {
    {"WrapsToFirstS", 3, "s", 0},
    {"NextSAfterCurrent", 0, "S", 2},
    {"SecondSFromTheSecond", 2, "s", 3},
    {"NoSelectionStartsAtFirst", -1, "d", 1},
    {"NoMatchLeavesSelection", 1, "x", -1},
    {"OneMatchFindsItselfAgain", 1, "D", 1},
    {"MultiByteUpperCased", 0, "\xC3\xA9", 4},
    {"EmptyTypedNothing", 0, "", -1},
};

class TypeAhead : public ::testing::TestWithParam<TypeAheadCase> {};

// From 3, "s" looks at 4, wraps and stops at "Solid", 0. From 1, "D" goes all the way round and
// finds "Dash" again, so the current item is tried last rather than left out.
TEST_P(TypeAhead, SelectsByFirstCharacter)
{
    // The last literal is split because the c of "cru" is a hex digit and would be read as part of
    // the escape. Its first letter and the typed one differ in their second byte, so they match
    // only when the whole UTF-8 character is upper-cased.
    const std::vector<std::string> items = {"Solid", "Dash", "short", "Sparse", "\xC3\x89" "cru"};
    const TypeAheadCase& c = GetParam();
    EXPECT_EQ(CAD_ComboTypeAheadIndex(items, c.current, c.typed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Styles, TypeAhead, ::testing::ValuesIn(kTypeAhead),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypeAheadEmpty, AListWithoutItemsSelectsNothing)
{
    EXPECT_EQ(CAD_ComboTypeAheadIndex({}, -1, "a"), -1);
}

struct PickerCase {
    const char* name;
    int control;
    bool fullPalette;
    bool opens;
    bool penMode;
};

// The mode is a property of the control and does not depend on whether the picker opens: 2682 has
// pen mode even with the full palette off. For 2529 and 2688 the full palette setting opens
// nothing.
const PickerCase kPicker[] = {
    {"PenColorWithoutFullPalette", 2682, false, false, true},
    {"PenColorWithFullPalette", 2682, true, true, true},
    {"LeaderColorAlways", 3443, false, true, true},
    {"FillSolid", 2683, false, true, false},
    {"FillGradient", 3295, false, true, false},
    {"Fill3486", 3486, false, true, false},
    {"Fill3532", 3532, false, true, false},
    {"OtherColorBox", 2529, true, false, false},
    {"StyleBox", 2688, true, false, false},
};

class Picker : public ::testing::TestWithParam<PickerCase> {};

TEST_P(Picker, OpensForTheColourBoxes)
{
    const PickerCase& c = GetParam();
    EXPECT_EQ(CAD_ComboPaletteOpens(c.control, c.fullPalette), c.opens);
    EXPECT_EQ(CAD_ComboPalettePenMode(c.control), c.penMode);
}

INSTANTIATE_TEST_SUITE_P(Boxes, Picker, ::testing::ValuesIn(kPicker),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickerColours, FillBoxesHoldPaletteRowsThePickerColourIndexes)
{
    // Palette row 8 is colour index 16, row 248 index 8, rows below 8 alike.
    EXPECT_EQ(CAD_ComboPaletteStart(2683, true, 8), 16);
    // The mapping is not a fixed offset: row 8 gives 16 while row 248 gives 8, so converting a
    // value twice, or not at all, lands on another colour.
    EXPECT_EQ(CAD_ComboPaletteStart(2683, true, 248), 8);
    EXPECT_EQ(CAD_ComboPaletteStart(2683, true, 3), 3);
    // 2682 holds colour indexes already, so 20 passes through unchanged in this direction, as 16
    // does on the way back.
    EXPECT_EQ(CAD_ComboPaletteStart(2682, true, 20), 20);
    // With the second argument false the row is ignored: 8 is passed, yet the start is no colour
    // instead of 16.
    EXPECT_EQ(CAD_ComboPaletteStart(2683, false, 8), kComboNoColor);
    EXPECT_EQ(CAD_ComboPaletteItemData(2683, 16), 8);
    EXPECT_EQ(CAD_ComboPaletteItemData(3295, 8), 248);
    EXPECT_EQ(CAD_ComboPaletteItemData(2682, 16), 16);
    // The no-colour value must come back as it is; converted like a colour, it could no longer be
    // recognised.
    EXPECT_EQ(CAD_ComboPaletteItemData(2683, kComboNoColor), kComboNoColor);
    // The answer is the position, not the value: 9 stands at index 2.
    EXPECT_EQ(CAD_ComboFindItemData({5, 8, 9}, 9), 2);
    EXPECT_EQ(CAD_ComboFindItemData({5, 8, 9}, 7), -1);
}

using TableComboHandlers = KtSheetsTest;

TEST_F(TableComboHandlers, AControlWithoutTableDrawsNothingAndComparesEqual)
{
    KtTblDrawItem item;
    EXPECT_EQ(CAD_TableComboBox_OnDrawItem(4242, item), 0);
    EXPECT_EQ(CAD_TableComboBox_OnCompareItem({4242, 1, 2}), 0);
    KtTableComboMeasure measure;
    // 4242 has no table. The measure handler must then answer 0 and leave the structure alone,
    // which the width still at 0 shows.
    measure.controlId = 4242;
    EXPECT_EQ(CAD_TableComboBox_OnMeasureItem(measure), 0);
    EXPECT_EQ(measure.itemWidth, 0);
}

// A negative result puts the first row before the second. Row 27 comes before row 1 and row 4
// after row 5, so comparing the numbers themselves would sort the widths wrongly.
TEST_F(TableComboHandlers, ComparesInTheTablesOwnOrder)
{
    // Widths: rows 0 and below, then 5 and up, then the pixel rows 1 to 4.
    EXPECT_LT(CAD_TableComboBox_OnCompareItem({2689, 0, 5}), 0);
    EXPECT_LT(CAD_TableComboBox_OnCompareItem({2689, 27, 1}), 0);
    EXPECT_GT(CAD_TableComboBox_OnCompareItem({2689, 4, 5}), 0);
    // Palette rows by index in the first order.
    EXPECT_LT(CAD_TableComboBox_OnCompareItem({2683, 8, 9}), 0);
    EXPECT_GT(CAD_TableComboBox_OnCompareItem({2683, 9, 8}), 0);
    // The layer table has no order of its own.
    EXPECT_EQ(CAD_TableComboBox_OnCompareItem({2539, 0, 1}), 0);
}

// The sources have an order: with the flag true the item's own text wins. With it false, 2237
// takes the tip of command 304 and ignores "own", and 305, which has no tip, gives an empty text.
TEST_F(TableComboHandlers, ItemTextsComeFromStringsCommandsOrRows)
{
    m_commands.tips[304] = "Zoom In";
    EXPECT_EQ(CAD_ComboItemText(2688, true, "own", 3), "own");
    EXPECT_EQ(CAD_ComboItemText(2237, false, "own", 304), "Zoom In");
    EXPECT_EQ(CAD_ComboItemText(2563, false, "", 305), "");
    // AddLAY returns a handle but the item data is a row, so FindHandle has to translate before
    // the text is asked for.
    const int handle = Layers().AddLAY("Shrubs", "", KtLayer::kEditable, 0, 0, 0, 0);
    EXPECT_EQ(CAD_ComboItemText(2539, false, "", Layers().FindHandle(handle)), "Shrubs");
    EXPECT_EQ(CAD_ComboItemText(9999, false, "", 0), "");
}

TEST_F(TableComboHandlers, SolidColourPaletteHoldsTheTablesColoursInRowOrder)
{
    std::unique_ptr<KtLogPalette> palette;
    ASSERT_TRUE(CAD_CreateSolidColorPalette(&palette));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->palVersion, 0x300);
    // The solid-colour table holds the classic palette's rows.
    KtTbl* solid = m_tables->GetTablePtr(kTblIdSolidColor, nullptr);
    // These two checks guard the loop below, which reads kClassicColorRows entries by index and
    // would run past a shorter palette.
    ASSERT_EQ(palette->palNumEntries(), solid->GetCount());
    ASSERT_GE(palette->palNumEntries(), kClassicColorRows);
    for (int k = 0; k < kClassicColorRows; ++k) {
        const KtTblColorRow& c = KtTblClassicColors()[k];
        const KtTblPaletteEntry& e = palette->palPalEntry[size_t(k)];
        EXPECT_EQ(e.peRed, c.red) << k;
        EXPECT_EQ(e.peGreen, c.green) << k;
        EXPECT_EQ(e.peBlue, c.blue) << k;
        EXPECT_EQ(e.peFlags, 0x04) << k;
    }
    // Without a place to put the palette the call has to answer false rather than write through
    // the null pointer.
    EXPECT_FALSE(CAD_CreateSolidColorPalette(nullptr));
}

} // namespace
