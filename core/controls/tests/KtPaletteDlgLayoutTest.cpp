// The palette colour dialog's swatch places and colours, its label texts
// and where it opens, against the dialog's layout table and its examples.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/controls/KtPaletteDlgLayout.h"

namespace {

// ASSERT_TRUE returns from this helper alone, so got is not read after a failed lookup and the
// caller's loop still goes on to the next id. The id streamed into each check tells which table
// row failed.
void ExpectPlace(int id, KtDlgUnits want)
{
    KtDlgUnits got;
    ASSERT_TRUE(KtPaletteControlPlace(id, &got)) << id;
    EXPECT_EQ(got.x, want.x) << id;
    EXPECT_EQ(got.y, want.y) << id;
    EXPECT_EQ(got.cx, want.cx) << id;
    EXPECT_EQ(got.cy, want.cy) << id;
}

TEST(KtPaletteDlgLayout, ControlsSitWhereTheLayoutPutsThem)
{
    // For 5010 to 5249, the tens of id - 5000 give the column and the last digit the row. 5248 is
    // 24 tens, so x = 4 + 23 * 10 = 234, and digit 8 is the top row, y = 4. Even digits run
    // upwards from y = 36, odd ones downwards from y = 47, so 5247 lies at 47 + 3 * 8 = 71.
    const struct {
        int id;
        KtDlgUnits place;
    } cases[] = {
        {3515, {4, 89, 30, 9}}, {3516, {35, 89, 135, 9}}, {3517, {175, 89, 20, 9}}, {3518, {204, 89, 40, 9}},
        // Column 0: 18, 16, 14, 12, 10 from the top, then 11 ... 19.
        {5018, {4, 4, 10, 8}}, {5016, {4, 12, 10, 8}}, {5010, {4, 36, 10, 8}}, {5011, {4, 47, 10, 8}},
        {5019, {4, 79, 10, 8}},
        // Column 1 and the last column (23: 240-249).
        {5028, {14, 4, 10, 8}}, {5021, {14, 47, 10, 8}}, {5248, {234, 4, 10, 8}}, {5240, {234, 36, 10, 8}},
        {5249, {234, 79, 10, 8}}, {5247, {234, 71, 10, 8}},
        {5001, {4, 100, 14, 13}}, {5009, {116, 100, 14, 13}}, {5250, {4, 115, 14, 13}}, {5255, {74, 115, 14, 13}},
        {5256, {139, 100, 50, 13}}, {5257, {194, 100, 50, 13}}, {5258, {198, 106, 34, 22}},
        {5259, {209, 100, 34, 22}}, {5260, {224, 119, 14, 9}}, {5261, {229, 115, 14, 9}},
    };
    for (const auto& c : cases)
        ExpectPlace(c.id, c.place);
    // These ids flank the valid runs 3515-3518 and 5001-5261. The output is null, so an unknown id
    // must be refused before a place is written.
    for (int id : {0, 3514, 3519, 5000, 5262, -1})
        EXPECT_FALSE(KtPaletteControlPlace(id, nullptr)) << id;
}

TEST(KtPaletteDlgLayout, EveryGridCellHoldsOneSwatch)
{
    // A repeated corner makes insert return false in second, so two swatches in one cell fail at
    // the later id.
    std::set<std::pair<int, int>> cells;
    for (int id = 5010; id <= 5249; ++id) {
        KtDlgUnits p;
        ASSERT_TRUE(KtPaletteControlPlace(id, &p));
        EXPECT_TRUE(cells.insert({p.x, p.y}).second) << id;
        EXPECT_LE(p.x + p.cx, 248);
    }
}

// Doubling keeps an index and its colour apart (7 and 14), so a result that skipped the mapping
// shows up.
int AcadToColor(int n)
{
    return n * 2;
}
int ColorToAcad(int c)
{
    // Integer halving undoes the doubling for even colours only: 14 gives 7, but so does 15.
    return c / 2;
}

TEST(KtPaletteDlgLayout, SwatchesStandForColours)
{
    // Without the AutoCAD palette swatch 5001 is index 0, numbered 1.
    EXPECT_EQ(KtPaletteSwatchColor(5001, false, nullptr), 0);
    EXPECT_EQ(KtPaletteColorNumber(0, false, nullptr), 1);
    EXPECT_EQ(KtPaletteSwatchColor(5255, false, nullptr), 254);
    EXPECT_EQ(KtPaletteSwatchColor(5256, false, nullptr), -1);
    // The mapping is null in AutoCAD mode here, so -2 has to come from the id alone.
    EXPECT_EQ(KtPaletteSwatchColor(5257, true, nullptr), -2);
    EXPECT_EQ(KtPaletteSwatchColor(5258, false, nullptr), kPaletteNoColor);
    EXPECT_EQ(KtPaletteSwatchColor(3516, false, nullptr), kPaletteNoColor);
    EXPECT_EQ(KtPaletteSwatchOf(0, false, nullptr), 5001);
    EXPECT_EQ(KtPaletteSwatchOf(254, false, nullptr), 5255);
    // Counting on from 5001 would give 5256, which stands for -1, so index 255 has no swatch and
    // yields 0.
    EXPECT_EQ(KtPaletteSwatchOf(255, false, nullptr), 0);
    EXPECT_EQ(KtPaletteSwatchOf(-1, false, nullptr), 5256);
    EXPECT_EQ(KtPaletteSwatchOf(-2, false, nullptr), 5257);
    EXPECT_EQ(KtPaletteSwatchOf(kPaletteNoColor, false, nullptr), 0);
    // In AutoCAD mode swatch 5007 is what AutoCAD index 7 maps to.
    EXPECT_EQ(KtPaletteSwatchColor(5007, true, AcadToColor), 14);
    // This direction takes the inverse mapping, from colour to AutoCAD index: 14 / 2 = 7, then
    // 5000 + 7.
    EXPECT_EQ(KtPaletteSwatchOf(14, true, ColorToAcad), 5007);
    EXPECT_EQ(KtPaletteColorNumber(14, true, ColorToAcad), 7);
    EXPECT_EQ(KtPaletteColorNumber(-1, true, ColorToAcad), 0);
    EXPECT_EQ(KtPaletteSwatchColor(5007, true, nullptr), kPaletteNoColor);
}

TEST(KtPaletteDlgLayout, LabelTexts)
{
    EXPECT_EQ(KtPaletteIndexText(3, 4, "Blue", "RGB(0,0,255)"), "4 (Blue)");
    // A colour named only by its RGB value shows just the number.
    EXPECT_EQ(KtPaletteIndexText(40, 41, "RGB(12,34,56)", "RGB(12,34,56)"), "41");
    EXPECT_EQ(KtPaletteIndexText(-1, 0, "By Layer", "RGB(0,0,0)"), "By Layer");
    EXPECT_EQ(KtPaletteIndexText(-2, 0, "By Symbol", "RGB(0,0,0)"), "By Symbol");
    // The long name must come through uncut; the four extra characters are "6 (" and ")".
    EXPECT_EQ(KtPaletteIndexText(5, 6, std::string(10000, 'n'), "x").size(), 10000u + 4u);
    // Red is the lowest byte: 0x00, 0x80 and 0xFF read upwards give 0, 128 and 255. The top byte
    // is ignored, as the next check shows.
    EXPECT_EQ(KtPaletteRgbText(0x00FF8000), "0,128,255");
    EXPECT_EQ(KtPaletteRgbText(0xFFFFFFFF), "255,255,255");
}

TEST(KtPaletteDlgLayout, OpensBesideItsAnchor)
{
    const tagRECT monitor{0, 0, 1920, 1080};
    const struct {
        const char* name;
        tagRECT anchor;
        int w, h;
        // The right edge case gives left = 1920 - 372 = 1548. Above the anchor, bottom = 1040 - 1
        // = 1039 and top = 1039 - 215 = 824. A negative width counts as zero, so right equals
        // left.
        tagRECT want;
    } cases[] = {
        {"below, one pixel under", {100, 50, 300, 70}, 372, 215, {100, 71, 472, 286}},
        {"shifted left at the right edge", {1800, 50, 1900, 70}, 372, 215, {1548, 71, 1920, 286}},
        // 1000 below 1060: 19 left, above 999: bottom one pixel above the top.
        {"above near the bottom", {100, 1040, 300, 1060}, 372, 215, {100, 824, 472, 1039}},
        // Does not fit below, but less room above: stays below.
        {"below when above is smaller", {100, 10, 300, 900}, 372, 215, {100, 901, 472, 1116}},
        {"empty size", {100, 50, 300, 70}, -4, 0, {100, 71, 100, 71}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tagRECT got = KtPalettePlace(c.w, c.h, c.anchor, monitor);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_EQ(got.right, c.want.right);
        EXPECT_EQ(got.bottom, c.want.bottom);
    }
}

TEST(KtPaletteDlgLayout, EmptySwatchPattern)
{
    // Bit 3 is the leftmost digit. Rows 0 and 2 match, while rows 1 and 3 set different single
    // bits, so the pattern repeats after four rows, not two.
    EXPECT_EQ(KtPaletteEmptyPatternRow(0), 0b1010u);
    EXPECT_EQ(KtPaletteEmptyPatternRow(1), 0b0100u);
    EXPECT_EQ(KtPaletteEmptyPatternRow(2), 0b1010u);
    EXPECT_EQ(KtPaletteEmptyPatternRow(3), 0b0001u);
}

} // namespace
