// The pen width table's drop-down: its style, its order (By-Layer and the
// hairline, the metric widths, then the pixel widths) and metric widths
// named in inches under PenWidthDisplayUnit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblWidth.h"
#include "core/tables/tests/KtTblDrawingFixture.h"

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
