// The solid and hatch pages' sizing rules: the swatch cells worked out by
// hand from the rule, the hatch preview's world size and the letterbox of
// picture hatches, with the hostile inputs a drawing may hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/controls/KtFillPageRules.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtLineStyle.h"

namespace {

TEST(KtSolidSwatchCell, TableOfClients)
{
    struct Case {
        const char* name;
        int count, width, height;
        int cellWidth, cellHeight, rows, columns;
    };
    const Case cases[] = {
        // At 13 only 7 · 4 = 28 fit; at 12 exactly 8 · 5 = 40.
        {"forty in 100 x 60", 40, 100, 60, 12, 12, 5, 8},
        // 1 colour in 100 x 60: s grows to 61 (100/61 · 60/61 = 0), so 60;
        // one row and column, the width fills the client.
        {"one colour", 1, 100, 60, 100, 60, 1, 1},
        // 256 in 100 x 60: at 6, 16 · 10 = 160 < 256 at once; s = 5, one row
        // of 12 five-pixel rows: 256 / 12 = 22 columns, 5 + (100 - 110) / 22 = 5.
        {"more than fit at six pixels", 256, 100, 60, 5, 5, 12, 22},
        {"no colours", 0, 100, 60, 16, 16, 0, 0},
        {"negative count", -3, 100, 60, 16, 16, 0, 0},
        {"empty client", 40, 0, 60, 16, 16, 0, 0},
        {"no height", 40, 100, -1, 16, 16, 0, 0},
        // 257 palette rows in a 3 x 3 client: s = 5, one row, 257 columns,
        // 5 + (3 - 1285) / 257 = 1 wide.
        {"a client lower than a swatch", 257, 3, 3, 1, 5, 1, 257},
    };
    for (const Case& c : cases) {
        const KtSwatchCell cell = KtSolidSwatchCell(c.count, c.width, c.height);
        EXPECT_EQ(cell.width, c.cellWidth) << c.name;
        EXPECT_EQ(cell.height, c.cellHeight) << c.name;
        EXPECT_EQ(cell.rows, c.rows) << c.name;
        EXPECT_EQ(cell.columns, c.columns) << c.name;
    }
}

TEST(KtSolidSwatchCell, AHugeClientEnds)
{
    const KtSwatchCell cell = KtSolidSwatchCell(1, 1 << 20, 1 << 20);
    EXPECT_EQ(cell.height, 1 << 20);
    EXPECT_EQ(cell.columns, 1);
}

TEST(KtHatchPreviewSize, TableOfFamilies)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<KtHatchFamilyExtent> families;
        bool bitmap;
        double size;
    };
    const Case cases[] = {
        // Q = 0, R = 0.125: 2R > Q and Q is zero, so 4R.
        {"one continuous family", {{0, 0.125}}, false, 0.5},
        // Q = 1, R = 0.25: 2R <= Q, so 1.25 R.
        {"a long dash, close lines", {{1, 0.25}}, false, 0.3125},
        // Q = 1, R = 0.75: 2R > Q, so 1.25 Q.
        {"a short dash, wide lines", {{1, 0.75}}, false, 1.25},
        // A negative repeat of 0.1 is the smaller gap: R = 0.1, Q = 2.
        {"a gap repeat", {{2, 0.5}, {-0.1, 0.5}}, false, 0.125},
        {"a picture", {{5, 5}}, true, 0.25},
        {"a step of 0", {{0, 0}}, false, 1.0},
        {"loop length NaN", {{nan, 0.125}}, false, 0.5},
        {"step NaN", {{0, nan}}, false, 4 * 2147483647.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KtHatchPreviewSize(c.families, c.bitmap), c.size) << c.name;
}

TEST(KtHatchPreviewSize, TenThousandFamiliesOfAPattern)
{
    KtHatchPattern pattern;
    for (int i = 0; i < 10000; ++i) {
        auto* line = new KtHatchLine;
        line->setDelta(KtGePoint2d(0, 0.125 + i));
        pattern.AddHatchLine(line);
    }
    pattern.setHatchLineCount(10000);
    EXPECT_DOUBLE_EQ(KtHatchPreviewSize(pattern), 0.5);
    // A count beyond the families held stops at the last one.
    pattern.setHatchLineCount(20000);
    EXPECT_DOUBLE_EQ(KtHatchPreviewSize(pattern), 0.5);
}

TEST(KtHatchLetterbox, TableOfPictures)
{
    struct Case {
        const char* name;
        int size, width, height;
        CRect rect;
    };
    const Case cases[] = {
        // a = 2: p = 35 - 17 = 18, top 1 + 9, bottom 34 - 9.
        {"twice as wide, large", 35, 200, 100, {1, 10, 34, 25}},
        // p = 23 - 11 = 12: top 1 + 6, bottom 22 - 6.
        {"twice as wide, small", 23, 200, 100, {1, 7, 22, 16}},
        // a = 0.5: p = 35 - 17 = 18, left and right in by 9.
        {"twice as high, large", 35, 100, 200, {10, 1, 25, 34}},
        // a = 1: p = 0.
        {"square", 35, 64, 64, {1, 1, 34, 34}},
        // 1 x 10,000: p = 35, the sides would cross: one pixel in the middle.
        {"one by ten thousand", 35, 1, 10000, {17, 1, 18, 34}},
        {"ten thousand by one", 23, 10000, 1, {1, 11, 22, 12}},
        {"no picture", 35, 0, 0, {1, 1, 34, 34}},
    };
    for (const Case& c : cases) {
        const CRect r = KtHatchLetterbox(c.size, c.width, c.height);
        EXPECT_EQ(r.left, c.rect.left) << c.name;
        EXPECT_EQ(r.top, c.rect.top) << c.name;
        EXPECT_EQ(r.right, c.rect.right) << c.name;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.name;
    }
}

} // namespace
