// How a table paints its drop-down rows into a target: the pixels at the
// edges of the background, the swatch's edge and fill, the separator's
// lines and the focus frame, from the rectangles' closed forms and the
// system colours; texts go to the painter the item carries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblComboRow.h"
#include "core/tables/KtTblDefaultRows.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblText.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr PfColorRef kPaper = PfRgb(1, 2, 3);

struct TextCall {
    tagRECT rect;
    std::string text;
    bool bold;
    PfColorRef colour;
};

class RecordingText : public KtTblTextPainter {
public:
    void DrawRowText(PfDrawTarget&, const tagRECT& rect, const std::string& text, bool bold, PfColorRef colour, bool,
        PfColorRef) override
    {
        calls.push_back({rect, text, bold, colour});
    }
    std::vector<TextCall> calls;
};

// Rows 0 to 3; row 2 is a separator.
class FourRows : public KtTbl {
public:
    void GetRange(int* first, unsigned* count) override
    {
        *first = 0;
        *count = 4;
    }
    std::string GetRowName(int row) override { return row == 2 ? kComboSeparatorText : "Row " + std::to_string(row); }
    int GetRowName(int row, char* buf, unsigned size) override { return KtTblCopyText(GetRowName(row), buf, size); }
};

PfColorRef Sys(int index)
{
    return KtGetSysColor(index) & 0xFFFFFF;
}

class KtTblComboPaintTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtResetSysColors();
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        if (Colors().GetCount() == 0)
            CAD_TblInitColors(&Colors());
        m_target = PfDrawTarget::Image(64, 48);
        m_target->FillRect({0, 0, 64, 48}, kPaper);
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    KtTbl_COLOR& Colors() { return *dynamic_cast<KtTbl_COLOR*>(m_tables->GetTablePtr(kTblIdColor, nullptr)); }
    PfColorRef At(int x, int y) const { return m_target->GetPixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
    std::unique_ptr<PfDrawTarget> m_target;
};

TEST_F(KtTblComboPaintTest, AListSwatchSitsInASunkenEdge)
{
    tagRECT cell{10, 20, 28, 38};
    ASSERT_EQ(Colors().DrawComboIcon(*m_target, 1, cell, nullptr, 1), 1);
    const PfColorRef red = Colors().GetRGB(1) & 0xFFFFFF;
    ASSERT_NE(red, Sys(kSysColorBtnShadow));
    const struct {
        int x, y;
        PfColorRef colour;
    } cases[] = {
        // Outer ring: shadow above and left, highlight below and right.
        {10, 20, Sys(kSysColorBtnShadow)}, {26, 20, Sys(kSysColorBtnShadow)}, {10, 36, Sys(kSysColorBtnShadow)},
        {27, 20, Sys(kSysColorBtnHighlight)}, {27, 37, Sys(kSysColorBtnHighlight)}, {10, 37, Sys(kSysColorBtnHighlight)},
        // Inner ring: dark shadow above and left, light below and right.
        {11, 21, Sys(kSysColor3DDkShadow)}, {25, 21, Sys(kSysColor3DDkShadow)}, {26, 36, Sys(kSysColor3DLight)},
        {11, 36, Sys(kSysColor3DLight)},
        // The colour inside the two pixels of edge, corner to corner.
        {12, 22, red}, {25, 35, red},
        // Nothing outside the cell.
        {9, 20, kPaper}, {10, 19, kPaper}, {28, 37, kPaper}, {27, 38, kPaper},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(KtTblComboPaintTest, ADialogSwatchHasABlackFrame)
{
    tagRECT cell{10, 20, 26, 35};
    ASSERT_EQ(Colors().DrawComboIcon(*m_target, 4, cell, nullptr, 4), 1);
    const PfColorRef blue = Colors().GetRGB(4) & 0xFFFFFF;
    const struct {
        int x, y;
        PfColorRef colour;
    } cases[] = {
        {10, 20, 0}, {25, 20, 0}, {10, 34, 0}, {25, 34, 0},
        {11, 21, blue}, {24, 33, blue},
        {9, 20, kPaper}, {26, 34, kPaper}, {25, 35, kPaper},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(KtTblComboPaintTest, OtherHasNoSwatchAndBadCellsPaintNothing)
{
    tagRECT cell{10, 20, 28, 38};
    EXPECT_EQ(Colors().DrawComboIcon(*m_target, kComboRowOther, cell, nullptr, 1), 1);
    for (tagRECT bad : {tagRECT{10, 20, 10, 20}, tagRECT{30, 30, 10, 10}, tagRECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
             tagRECT{0, 0, INT32_MAX, 5}})
        EXPECT_EQ(Colors().DrawComboIcon(*m_target, 1, bad, nullptr, 1), 1);
    uint64_t painted = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            painted += At(x, y) != kPaper;
    EXPECT_EQ(painted, 0u);
}

TEST_F(KtTblComboPaintTest, ASelectedColourRowIsHighlightedEdgeToEdgeWithItsSwatchAndText)
{
    RecordingText text;
    KtTblDrawItem item;
    item.target = m_target.get();
    item.rect = {0, 5, 60, 24};  // 19 high
    item.item = 2;
    item.data = 1;
    item.state = kDrawItemSelected;
    item.text = &text;
    Colors().DrawComboRow(item, kComboKindList, kComboRowBoldCurrent, 1);
    const PfColorRef highlight = Sys(kSysColorHighlight);
    EXPECT_EQ(At(0, 5), highlight);
    EXPECT_EQ(At(59, 23), highlight);
    EXPECT_EQ(At(59, 5), highlight);
    EXPECT_EQ(At(0, 4), kPaper);
    EXPECT_EQ(At(60, 23), kPaper);
    EXPECT_EQ(At(0, 24), kPaper);
    // The 18 x 18 cell from left + 1, top' = top + 1 + (19 - 1 - 18) / 2.
    EXPECT_EQ(At(1, 6), Sys(kSysColorBtnShadow));
    EXPECT_EQ(At(18, 23), Sys(kSysColorBtnHighlight));
    EXPECT_EQ(At(3, 8), Colors().GetRGB(1) & 0xFFFFFF);
    // The text after the cell and 5 pixels, bold as the current row.
    ASSERT_EQ(text.calls.size(), 1u);
    EXPECT_EQ(text.calls[0].text, Colors().GetComboRowText(1));
    EXPECT_EQ(text.calls[0].rect.left, 0 + 18 + 5);
    EXPECT_EQ(text.calls[0].rect.right, 60);
    EXPECT_TRUE(text.calls[0].bold);
    EXPECT_EQ(text.calls[0].colour & 0xFFFFFF, Sys(kSysColorHighlightText));
}

TEST_F(KtTblComboPaintTest, RowBackgroundsByKindAndState)
{
    const struct {
        unsigned kind;
        unsigned state;
        unsigned flags;
        PfColorRef background;
        bool focus;
    } cases[] = {
        {kComboKindList, 0, 0, Sys(kSysColorMenu), false},
        {kComboKindFace, 0, 0, Sys(kSysColorMenu), false},
        {kComboKindDialog, 0, 0, Sys(kSysColorWindow), false},
        {kComboKindDialog, kDrawItemSelected, 0, Sys(kSysColorHighlight), true},
        {kComboKindList, kDrawItemSelected, kComboRowNone, Sys(kSysColorHighlight), false},
    };
    for (const auto& c : cases) {
        m_target->FillRect({0, 0, 64, 48}, kPaper);
        RecordingText text;
        KtTblDrawItem item;
        item.target = m_target.get();
        item.rect = {4, 4, 44, 20};
        item.item = 3;
        item.data = 2;
        item.state = c.state;
        item.text = &text;
        Colors().DrawComboRow(item, c.kind, c.flags, kComboNoRow);
        // The focus frame is dotted: its corner pixel in the text colour,
        // every other one of its right edge of the background.
        EXPECT_EQ(At(4, 4), c.focus ? Sys(kSysColorWindowText) : c.background) << c.kind << " " << c.state;
        EXPECT_EQ(At(43, 5), c.background) << c.kind << " " << c.state;
        EXPECT_EQ(At(43, 19) == c.background || c.focus, true) << c.kind << " " << c.state;
        EXPECT_EQ(At(44, 19), kPaper);
        EXPECT_EQ(text.calls.empty(), (c.flags & kComboRowNone) != 0) << c.kind << " " << c.state;
    }
}

TEST_F(KtTblComboPaintTest, ASeparatorIsAnEtchedLineAndNeverHighlighted)
{
    FourRows rows;
    RecordingText text;
    KtTblDrawItem item;
    item.target = m_target.get();
    item.rect = {0, 10, 50, 26};
    item.item = 2;
    item.data = 2;
    item.state = kDrawItemSelected;
    item.text = &text;
    rows.DrawComboRow(item, kComboKindList, 0, kComboNoRow);
    const int middle = (10 + 26) / 2;
    EXPECT_EQ(At(3, middle), Sys(kSysColorBtnShadow));
    EXPECT_EQ(At(47, middle), Sys(kSysColorBtnShadow));
    EXPECT_EQ(At(3, middle + 1), Sys(kSysColorBtnHighlight));
    EXPECT_EQ(At(48, middle), Sys(kSysColorMenu));
    EXPECT_EQ(At(2, middle), Sys(kSysColorMenu));
    EXPECT_EQ(At(0, 10), Sys(kSysColorMenu));
    EXPECT_TRUE(text.calls.empty());
    // The row beside it is text.
    item.data = 1;
    rows.DrawComboRow(item, kComboKindList, 0, kComboNoRow);
    ASSERT_EQ(text.calls.size(), 1u);
    EXPECT_EQ(text.calls[0].text, "Row 1");
    EXPECT_EQ(text.calls[0].rect.left, 5);
}

TEST_F(KtTblComboPaintTest, TheBaseListIsFilledWithTheNamedRowsTheCurrentOneOnTop)
{
    FourRows rows;
    struct List : KtTblListSink {
        void ResetContent() override { texts.clear(); }
        int AddItem(const std::string& text) override
        {
            texts.push_back(text);
            return int(texts.size()) - 1;
        }
        void SetItemData(int, intptr_t value) override { data.push_back(value); }
        void SetCurSel(int index) override { selected = index; }
        void SetRedraw(bool) override {}
        void Invalidate() override {}
        void ClearSelections() override {}
        void SetSel(int) override {}
        void SetTopIndex(int index) override { top = index; }
        std::vector<std::string> texts;
        std::vector<intptr_t> data;
        int selected = -1, top = -1;
    } list;
    ASSERT_TRUE(rows.FillCombo(&list, 3));
    EXPECT_EQ(list.texts, (std::vector<std::string>{"Row 0", "Row 1", kComboSeparatorText, "Row 3"}));
    EXPECT_EQ(list.data, (std::vector<intptr_t>{0, 1, 2, 3}));
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(list.top, 3);
    // By-Layer as the current row is row 0.
    list.data.clear();
    ASSERT_TRUE(rows.FillCombo(&list, -1));
    EXPECT_EQ(list.selected, 0);
}

TEST_F(KtTblComboPaintTest, ASolidFillSwatchFillsItsFaceOrSitsInASunkenEdge)
{
    auto* solids = dynamic_cast<KtTbl_SOLIDCOLOR*>(m_tables->GetTablePtr(kTblIdSolidColor, nullptr));
    ASSERT_NE(solids, nullptr);
    if (solids->GetCount() == 0)
        CAD_TblInitSolidColors(solids);
    const PfColorRef fill = solids->GetRGB(1) & 0xFFFFFF;
    ASSERT_NE(fill, kPaper);
    // A control's face: the rectangle and one more column and row.
    tagRECT rect{10, 10, 20, 18};
    EXPECT_EQ(solids->DrawComboIcon(*m_target, 1, rect, nullptr), 1);
    EXPECT_EQ(At(10, 10), fill);
    EXPECT_EQ(At(20, 18), fill);
    EXPECT_EQ(At(21, 18), kPaper);
    EXPECT_EQ(At(20, 19), kPaper);
    // A list row: the edge over 10 to 18 across (the last column left out),
    // the fill inside it.
    for (unsigned state : {0u, unsigned(kDrawItemDisabled)}) {
        m_target->FillRect({0, 0, 64, 48}, kPaper);
        KtTblDrawItem item;
        item.state = state;
        tagRECT cell{10, 10, 20, 18};
        EXPECT_EQ(solids->DrawComboIcon(*m_target, 1, cell, &item, 1), 1);
        EXPECT_EQ(At(10, 10), Sys(kSysColorBtnShadow));
        EXPECT_EQ(At(18, 17), Sys(kSysColorBtnHighlight));
        EXPECT_EQ(At(19, 17), kPaper);
        EXPECT_EQ(At(12, 12), state ? Sys(kSysColorBtnShadow) : fill);
        EXPECT_EQ(At(16, 15), state ? Sys(kSysColorBtnShadow) : fill);
    }
}

} // namespace
