// The colour table's drop-down over a drawing with the Halvern palette:
// the rows it offers with and without PenMode, the "Other..." row, the
// texts of palette rows and the list it fills.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/tests/KtTblColorRowsFixture.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// One line of the list as the sink received it: its text and the row number, or special value,
// attached to it.
struct Item {
    std::string text;
    intptr_t data = 0;
};

// Takes the place of a list window and keeps what FillCombo sends, so the tests can read the final
// state. The calls with empty bodies are accepted and not recorded.
class RecordingList : public KtTblListSink {
public:
    void ResetContent() override { items.clear(); }
    int AddItem(const std::string& text) override
    {
        items.push_back({text, 0});
        // The index returned here is the one to pass to SetItemData for the same item.
        return static_cast<int>(items.size()) - 1;
    }
    // The checked access throws for an index that was not handed out, so a wrong one fails the
    // test instead of writing outside the list.
    void SetItemData(int index, intptr_t value) override { items.at(static_cast<size_t>(index)).data = value; }
    void SetCurSel(int index) override { selected = index; }
    void SetRedraw(bool on) override { redraw = on; }
    void Invalidate() override {}
    void ClearSelections() override {}
    void SetSel(int) override {}
    void SetTopIndex(int index) override { top = index; }

    std::vector<Item> items;
    int selected = -1;
    int top = -1;
    // Starts false, so finding it true after a fill proves that drawing was switched on at the
    // end.
    bool redraw = false;
};

class KtTblColorComboTest : public KtUtilTest {
protected:
    // The order matters: the registry must exist before it can make the drawing's tables, and the
    // palette is one of those, so it is loaded last.
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        KtTblFillStartColorRows(*m_tables);
        ASSERT_EQ(Palette().LoadHalvern4Palette(), 1);
    }
    void TearDown() override
    {
        // The active pointer is cleared before the drawing is freed, or it would point at a dead
        // object. The settings are reset because the tests change PenMode.
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    KtTbl_PALETTE& Palette() { return *KtTblPaletteOf(m_drawing.get()); }
    KtTbl_COLOR& Colors() { return *dynamic_cast<KtTbl_COLOR*>(m_tables->GetTablePtr(kTblIdColor, nullptr)); }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
};

TEST_F(KtTblColorComboTest, WithoutPenModeTheFixedColoursAndOtherAreListed)
{
    ASSERT_EQ(KtIni::SetBool(kPenMode, false), KT_STATUS_OK);
    RecordingList list;
    ASSERT_TRUE(Colors().FillCombo(&list, kComboNoRow));
    // By-Layer and colours 0-15 (row 16 is a palette colour, not shown), then "Other...".
    ASSERT_EQ(list.items.size(), 18u);
    EXPECT_EQ(list.items[0].text, "By-Layer");
    EXPECT_EQ(list.items[0].data, -1);
    for (int k = 0; k < 16; ++k) {
        // By-Layer takes index 0, so colour row k sits at index k + 1.
        EXPECT_EQ(list.items[static_cast<size_t>(k + 1)].data, k);
        EXPECT_EQ(list.items[static_cast<size_t>(k + 1)].text, KtTblFixedColors()[k].name);
    }
    EXPECT_EQ(list.items.back().text, "Other...");
    EXPECT_EQ(list.items.back().data, kComboRowOther);
    // No current row selects row 0.
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(list.top, 1);
    EXPECT_TRUE(list.redraw);
    // By-Layer stays By-Layer.
    ASSERT_TRUE(Colors().FillCombo(&list, -1));
    EXPECT_EQ(list.selected, 0);
    ASSERT_TRUE(Colors().FillCombo(&list, 7));
    // Row 7 is selected at index 8, again because of By-Layer. The same list is filled once more,
    // so its old lines must have been cleared.
    EXPECT_EQ(list.selected, 8);
    EXPECT_EQ(list.top, 8);
}

TEST_F(KtTblColorComboTest, PenModeListsThePaletteColoursThatHaveOne)
{
    ASSERT_EQ(KtIni::SetBool(kPenMode, true), KT_STATUS_OK);
    size_t defined = 0;
    // A colour row from 16 on shows the palette row 8 below it: rows 16 to 255 read palette rows 8
    // to 247.
    for (int row = 16; row <= 255; ++row)
        if (Palette().GetRGB(row - 8) != kColorNone)
            ++defined;
    // Without a defined palette colour the loops below would check nothing and still pass.
    ASSERT_GT(defined, 0u);
    RecordingList list;
    ASSERT_TRUE(Colors().FillCombo(&list, 20));
    // By-Layer and the 16 fixed colours make 17, followed by the defined palette colours;
    // "Other..." is left out in this mode.
    EXPECT_EQ(list.items.size(), 17u + defined);
    for (const Item& item : list.items)
        EXPECT_NE(item.data, kComboRowOther);
    for (size_t i = 17; i < list.items.size(); ++i) {
        // Undefined colours are skipped, so an item's position does not give its row; the attached
        // data does.
        const int row = static_cast<int>(list.items[i].data);
        EXPECT_NE(Palette().GetRGB(row - 8), kColorNone) << row;
        // The list shows at most 31 characters of a palette name.
        EXPECT_EQ(list.items[i].text, Palette().GetRowName(row - 8).substr(0, 31)) << row;
    }
}

TEST_F(KtTblColorComboTest, RowsOffered)
{
    ASSERT_EQ(KtIni::SetBool(kPenMode, false), KT_STATUS_OK);
    EXPECT_EQ(Colors().IsComboRowVisible(-1), 1);
    EXPECT_EQ(Colors().IsComboRowVisible(0), 1);
    EXPECT_EQ(Colors().IsComboRowVisible(15), 1);
    EXPECT_EQ(Colors().IsComboRowVisible(16), 0);
    EXPECT_EQ(Colors().IsComboRowVisible(200), 0);
    // Without PenMode one line is added for "Other...", so 17 rows become 18; with PenMode the
    // count stays 17.
    EXPECT_EQ(Colors().ComboRowCount(17), 18u);
    ASSERT_EQ(KtIni::SetBool(kPenMode, true), KT_STATUS_OK);
    EXPECT_EQ(Colors().ComboRowCount(17), 17u);
    for (int row : {16, 100, 255})
        EXPECT_EQ(Colors().IsComboRowVisible(row), Palette().GetRGB(row - 8) != kColorNone ? 1 : 0) << row;
}

TEST_F(KtTblColorComboTest, RowTexts)
{
    EXPECT_EQ(Colors().GetComboRowText(kComboRowOther), "Other...");
    EXPECT_EQ(Colors().GetComboRowText(-1), "By-Layer");
    EXPECT_EQ(Colors().GetComboRowText(3), KtTblFixedColors()[3].name);
    // Row 20 takes its text from palette row 20 - 8 = 12.
    EXPECT_EQ(Colors().GetComboRowText(20), Palette().GetRowName(12));
    // The palette is reached through the active drawing, so without one a palette row has no text.
    KtTblDrawing::SetActive(nullptr);
    EXPECT_EQ(Colors().GetComboRowText(20), "");
}

TEST_F(KtTblColorComboTest, AnEmptyColourTableFillsNothing)
{
    KtTbl_COLOR empty;
    RecordingList list;
    // A leftover line shows that the list is emptied even when the fill then reports failure.
    list.items.push_back({"left over", 1});
    EXPECT_FALSE(empty.FillCombo(&list, 0));
    EXPECT_TRUE(list.items.empty());
    EXPECT_FALSE(empty.FillCombo(nullptr, 0));
}

} // namespace
