// The pen width table's drop-down: its style, its order (By-Layer and the
// hairline, the metric widths, then the pixel widths) and metric widths
// named in inches under PenWidthDisplayUnit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblWidth.h"
#include "core/tables/tests/KtTblDrawingFixture.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

namespace {

class KtTblWidthTest : public KtTblDrawingTest<> {
protected:
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        KtTblDrawingTest<>::TearDown();
    }
    KtTbl_WIDTH& Widths() { return Table<KtTbl_WIDTH>(kTblIdWidth); }
};

TEST_F(KtTblWidthTest, MetricWidthsInInchesWhenAsked)
{
    ASSERT_EQ(KtIni::SetBool(kPenWidthDisplayUnit, false), KT_STATUS_OK);
    EXPECT_EQ(Widths().GetRowName(5), "0.05 mm");
    ASSERT_EQ(KtIni::SetBool(kPenWidthDisplayUnit, true), KT_STATUS_OK);
    // 0.05 mm = 0.00197 in, 0.13 mm = 0.00512 in, 1.00 mm = 0.03937 in,
    // 1.06 mm = 0.04173 in.
    EXPECT_EQ(Widths().GetRowName(5), "0.002\"");
    EXPECT_EQ(Widths().GetRowName(7), "0.005\"");
    EXPECT_EQ(Widths().GetRowName(21), "0.039\"");
    EXPECT_EQ(Widths().GetRowName(22), "0.042\"");
    // Rows below 5 keep their names.
    EXPECT_EQ(Widths().GetRowName(-1), "By-Layer");
    EXPECT_EQ(Widths().GetRowName(0), "Hairline");
    EXPECT_EQ(Widths().GetRowName(4), "9 pixel");
    char small[4] = "xx";
    EXPECT_EQ(Widths().GetRowName(5, small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(Widths().GetRowName(100000), "");
}

TEST_F(KtTblWidthTest, TheListReadsThinMetricThenPixelRows)
{
    EXPECT_EQ(Widths().GetComboStyle(), 0x12u);
    EXPECT_EQ(Widths().ComboHasIcons(), 1);
    EXPECT_EQ(Widths().IsComboRowVisible(-1), 1);
    std::vector<int> rows = {3, 7, -1, 1, 5, 0, 4, 2, 6};
    std::sort(rows.begin(), rows.end(), [this](int a, int b) { return Widths().CompareItem(a, b) < 0; });
    EXPECT_EQ(rows, (std::vector<int>{-1, 0, 5, 6, 7, 1, 2, 3, 4}));
}

} // namespace

namespace {

class KtTblWidthPaintTest : public KtTblWidthTest {};

constexpr PfColorRef kPaper = PfRgb(1, 2, 3);

TEST_F(KtTblWidthPaintTest, TheRowsWidthsAsStored)
{
    // The default rows: the hairline 1 pixel, "5 pixel", 0.05 mm, 2.00 mm.
    EXPECT_EQ(Widths().GetPenWidth(0), 1);
    EXPECT_EQ(Widths().GetPenWidth(2), 5);
    EXPECT_EQ(Widths().GetPenWidth(5), -5);
    EXPECT_EQ(Widths().GetPenWidth(26), -200);
}

TEST_F(KtTblWidthPaintTest, ASampleIsALineOrABarAsHighAsTheWidthAcrossTheMiddle)
{
    KtResetSysColors();
    const PfColorRef text = KtGetSysColor(kSysColorBtnText) & 0xFFFFFF;
    const PfColorRef highlight = KtGetSysColor(kSysColorHighlight) & 0xFFFFFF;
    auto paint = [&](int row) {
        std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(64, 48, 96);
        target->FillRect({0, 0, 64, 48}, kPaper);
        tagRECT cell{0, 0, 48, 18};
        KtTblDrawItem item;
        EXPECT_EQ(Widths().DrawComboIcon(*target, row, cell, &item, 4), 1);
        return target;
    };
    // The hairline: one pixel at y 9 from x 1 to 46 inside the black frame.
    {
        auto t = paint(0);
        EXPECT_EQ(t->GetPixel(0, 0) & 0xFFFFFF, 0u);
        EXPECT_EQ(t->GetPixel(47, 17) & 0xFFFFFF, 0u);
        EXPECT_EQ(t->GetPixel(1, 9) & 0xFFFFFF, text);
        EXPECT_EQ(t->GetPixel(46, 9) & 0xFFFFFF, text);
        EXPECT_EQ(t->GetPixel(1, 8) & 0xFFFFFF, kPaper);
        EXPECT_EQ(t->GetPixel(1, 10) & 0xFFFFFF, kPaper);
    }
    // 2.00 mm at 96 pixels an inch: trunc(96 x 200 x 0.03937 / 100) = 7
    // pixels, from 9 - 3 to 9 + 3: outlined, filled inside.
    {
        auto t = paint(26);
        EXPECT_EQ(t->GetPixel(1, 6) & 0xFFFFFF, text);
        EXPECT_EQ(t->GetPixel(46, 12) & 0xFFFFFF, text);
        EXPECT_EQ(t->GetPixel(2, 7) & 0xFFFFFF, highlight);
        EXPECT_EQ(t->GetPixel(45, 11) & 0xFFFFFF, highlight);
        EXPECT_EQ(t->GetPixel(2, 5) & 0xFFFFFF, kPaper);
        EXPECT_EQ(t->GetPixel(2, 13) & 0xFFFFFF, kPaper);
    }
}

} // namespace
