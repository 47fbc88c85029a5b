// The layout of a table's list rows before painting, case by case, each
// worked out by hand from the row-drawing rules: the no-row states, the
// backgrounds, the icon cell centred in the row, the text's place, colour
// and font, separators and the focus frame of dialog rows.
#include <gtest/gtest.h>

#include "core/tables/KtTblComboRow.h"
#include "core/util/KtSysColors.h"

namespace {

// Baseline that the cases start from and change field by field, so a case shows just what differs.
// The row is 18 pixels high with an icon of the same height, and row equals current, which makes
// it the current row.
KtTblComboRowInput ListRow()
{
    KtTblComboRowInput in;
    in.item = {0, 20, 200, 38};
    in.kind = kComboKindList;
    in.row = 3;
    in.current = 3;
    // Rows run from first to first + count - 1, here -1 to -1 + 18 - 1 = 16. NoRowStates puts its
    // edge cases at 16 and 17, so changing either number moves them.
    in.first = -1;
    in.count = 18;
    in.look.icons = true;
    in.look.icon = {18, 18};
    return in;
}

void ExpectRect(const tagRECT& got, const tagRECT& want)
{
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

TEST(KtTblComboRow, AListRowWithItsIconAndTheCurrentRowInBold)
{
    KtTblComboRowInput in = ListRow();
    in.flags = kComboRowBoldCurrent;
    const KtTblComboRowPlan plan = KtTblPlanComboRow(in, "Red");
    EXPECT_TRUE(plan.drawn);
    EXPECT_TRUE(plan.wantsText);
    EXPECT_EQ(plan.background, kSysColorMenu);
    ASSERT_TRUE(plan.icon);
    EXPECT_EQ(plan.iconMode, 1u);
    // top + 1 + (18 - 1 - 18) / 2 = 21, 18 x 18 from left + 1.
    ExpectRect(plan.iconCell, {1, 21, 19, 39});
    // Text starts 4 pixels right of the icon cell: 19 + 4 = 23. The -1 / 2 in the centring above
    // truncates to 0; rounding down would lift the icon to 20.
    EXPECT_EQ(plan.text.left, 23);
    EXPECT_TRUE(plan.bold);
    EXPECT_FALSE(plan.opaque);
    EXPECT_EQ(plan.textColor, kSysColorWindowText);
    EXPECT_FALSE(plan.focusFrame);
    // Bold needs both the flag and row == current, so each is taken away in turn while the other
    // holds.
    in.current = 4;
    EXPECT_FALSE(KtTblPlanComboRow(in, "Red").bold);
    in.current = 3;
    in.flags = 0;
    EXPECT_FALSE(KtTblPlanComboRow(in, "Red").bold);
}

TEST(KtTblComboRow, ASelectedDialogRow)
{
    KtTblComboRowInput in = ListRow();
    // A 16 pixel row with a 15 pixel icon leaves nothing to centre: 0 + 1 + (16 - 1 - 15) / 2 = 1,
    // down to 1 + 15 = 16. The text then starts at 17 + 4 = 21.
    in.item = {0, 0, 150, 16};
    in.kind = kComboKindDialog;
    in.state = kComboItemSelected;
    in.look.icon = {16, 15};
    const KtTblComboRowPlan plan = KtTblPlanComboRow(in, "Green");
    EXPECT_EQ(plan.background, kSysColorHighlight);
    EXPECT_EQ(plan.iconMode, 4u);
    ExpectRect(plan.iconCell, {1, 1, 17, 16});
    EXPECT_EQ(plan.text.left, 21);
    EXPECT_TRUE(plan.opaque);
    EXPECT_EQ(plan.textColor, kSysColorHighlightText);
    EXPECT_TRUE(plan.focusFrame);
}

TEST(KtTblComboRow, NoRowStates)
{
    const struct {
        const char* name;
        unsigned kind, flags, state;
        int itemId, row;
        bool drawn;
        // Checked for undrawn rows too: a row without content still gets its background, and
        // selection still changes it.
        int background;
    } cases[] = {
        {"background only", kComboKindList, kComboRowNone, 0, 0, 3, false, kSysColorMenu},
        {"empty edit field", kComboKindList, 0, kComboItemEditField, -1, 3, false, kSysColorMenu},
        {"dialog row past the range", kComboKindDialog, 0, 0, 0, 17, false, kSysColorWindow},
        {"dialog row before the range", kComboKindLayerDialog, 0, 0, 0, -2, false, kSysColorWindow},
        {"dialog row at the range's end", kComboKindDialog, 0, 0, 0, 16, true, kSysColorWindow},
        {"list row past the range", kComboKindList, 0, 0, 0, 17, true, kSysColorMenu},
        {"selected background only", kComboKindList, kComboRowNone, kComboItemSelected, 0, 3, false,
            kSysColorHighlight},
    };
    // The range limits dialog kinds alone: row 17 is refused for a dialog but drawn for a list.
    // The icon follows drawn in each case, and without an icon cell the text falls back to left +
    // 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtTblComboRowInput in = ListRow();
        in.kind = c.kind;
        in.flags = c.flags;
        in.state = c.state;
        in.itemId = c.itemId;
        in.row = c.row;
        const KtTblComboRowPlan plan = KtTblPlanComboRow(in, "x");
        EXPECT_EQ(plan.drawn, c.drawn);
        EXPECT_EQ(plan.background, c.background);
        EXPECT_EQ(plan.icon, c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(plan.text.left, 5);
        }
    }
}

// The separator is recognised by its whole text, so the nine characters tried last are an ordinary
// name where the eleven are not. The state is selected on purpose, to show that a separator keeps
// the menu background.
TEST(KtTblComboRow, ASeparatorIsAnEtchedLineNeverHighlighted)
{
    KtTblComboRowInput in = ListRow();
    in.state = kComboItemSelected;
    const KtTblComboRowPlan plan = KtTblPlanComboRow(in, "@-@-@-@-@-@");
    EXPECT_TRUE(plan.separator);
    EXPECT_EQ(plan.background, kSysColorMenu);
    EXPECT_FALSE(plan.icon);
    // In a row from 0 to 200 the line starts 3 pixels in and ends 2 short of the right edge, at
    // the middle height (20 + 38) / 2 = 29.
    EXPECT_EQ(plan.lineLeft, 3);
    EXPECT_EQ(plan.lineRight, 198);
    EXPECT_EQ(plan.lineY, 29);
    EXPECT_FALSE(KtTblPlanComboRow(in, "@-@-@-@-@").separator);
}

TEST(KtTblComboRow, TheEditFieldShowsTheIconAcrossIt)
{
    KtTblComboRowInput in = ListRow();
    in.kind = kComboKindFace;
    in.state = kComboItemEditField;
    in.flags = kComboRowIconOnly;
    const KtTblComboRowPlan plan = KtTblPlanComboRow(in, "");
    EXPECT_FALSE(plan.wantsText);
    EXPECT_EQ(plan.iconMode, 2u);
    // The cell is the row shrunk by one pixel on each side and ignores the 18 x 18 icon size. Text
    // would start at 199 + 4 = 203, beyond the row's right edge of 200, but wantsText is false.
    ExpectRect(plan.iconCell, {1, 21, 199, 37});
    EXPECT_EQ(plan.text.left, 203);
}

TEST(KtTblComboRow, DisabledRowsAndRowsWithoutIcons)
{
    KtTblComboRowInput in = ListRow();
    in.state = kComboItemDisabled;
    in.look.icons = false;
    const KtTblComboRowPlan plan = KtTblPlanComboRow(in, "Blue");
    EXPECT_EQ(plan.textColor, kSysColorGrayText);
    EXPECT_FALSE(plan.icon);
    EXPECT_EQ(plan.text.left, 5);
    // Degenerate rectangles lay out without failing.
    in.item = {0, 0, 0, 0};
    // Icons go back on so that the centring arithmetic also runs with a row of no height and,
    // below, with one turned over.
    in.look.icons = true;
    const KtTblComboRowPlan empty = KtTblPlanComboRow(in, "x");
    EXPECT_TRUE(empty.icon);
    in.item = {100, 100, -100, -100};
    EXPECT_TRUE(KtTblPlanComboRow(in, "x").drawn);
}

} // namespace
