// The shared item grid: a virtual table over the owner's rows, with masks,
// check boxes, read-only columns and the owner's cell colours.
#include <gtest/gtest.h>

#include <chrono>

#include <wx/frame.h>

#include "util/dialogs/CHvDataGrid.h"
#include "util/dialogs/tests/WxTestApp.h"

namespace {

// Checks the grid from both ends: what it reads from an owner's rows, and what it hands back when
// a cell is typed in. The owner describes the columns, hooks callbacks onto the grid's data set,
// sets the record count and then opens the set. Cell texts are fetched through the row callback on
// demand, and typed values return through the save callback. This first test uses 100000 rows, so
// that reading them all up front would show in the call count.
TEST(HvDataGrid, CellsComeFromTheOwnerThroughTheDataSet)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(500, 300));
    auto* grid = new CHvDataGrid(frame, 200);
    std::vector<CPriceRecord> rows(100000);
    for (size_t i = 0; i < rows.size(); ++i) {
        // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        rows[i].SetSKU("S" + std::to_string(i));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        // Row 0 gets -1234.5, which column 11 must show as "-$1,234.50": sign before the currency
        // mark, grouped, two decimals.
        rows[i].SetNet(-1234.5 + static_cast<double>(i));
        // Odd rows get 1 and even rows 0. The check box column gives "1" for row 1 and an empty
        // text, not "0", for row 2.
        rows[i].SetTaxStatusMaterial(i % 2);
    }
    std::vector<CHvGridColumn> columns(25);
    columns[11].kind = CHvGridColumn::Kind::Number;
    columns[11].DisplayFormat = "$###,###,##0.00";
    columns[11].editable = false;
    columns[24].kind = CHvGridColumn::Kind::CheckBox;
    columns[0].Visible = false;
    grid->SetColumns(columns);
    int asked = 0;
    CHvDataset& set = grid->get_Dataset();
    // Hands out a pointer into the row's own storage, so the vector must not be resized while the
    // set is open. A number outside the rows gives null.
    set.OnGetRowData = [&](int n) -> const HvVariantArray* {
        ++asked;
        return n >= 0 && n < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(n)].get_Data() : nullptr;
    };
    grid->OnCustomDrawCell = [](int row, int, bool, const std::string&) {
        CHvGridCellLook look;
        // The colour is packed with blue in the high byte and red in the low one: 0xC9F1D2 is red
        // D2, green F1, blue C9, as the attribute check for row 1 expects.
        look.background = row % 2 ? 0xC9F1D2 : 0xEEF5FB;
        return look;
    };
    const auto start = std::chrono::steady_clock::now();
    set.UserRecordCount(static_cast<int>(rows.size()));
    set.Open();
    frame->Show();
    WxTestYield();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(grid->GetNumberRows(), 100000);
    // Reading each row once would already take 100000 calls. The limit leaves room for repeated
    // paints of the visible rows.
    EXPECT_LT(asked, 20000) << "only the rows shown are asked for";
    EXPECT_LT(seconds, 20.0);
    EXPECT_EQ(grid->CellText(0, 1), "S0");
    EXPECT_EQ(grid->CellText(0, 11), "-$1,234.50");
    EXPECT_EQ(grid->CellText(1, 24), "1");
    EXPECT_EQ(grid->CellText(2, 24), "");
    // Row 100000 is one past the last, and its text is empty.
    EXPECT_EQ(grid->CellText(100000, 1), "");
    EXPECT_FALSE(grid->IsColShown(0));
    EXPECT_TRUE(grid->IsReadOnly(0, 11));
    EXPECT_FALSE(grid->IsReadOnly(0, 1));
    // GetAttr hands over a counted reference, which the caller must give back with DecRef once it
    // has read the colour.
    wxGridCellAttr* attr = grid->GetTable()->GetAttr(1, 2, wxGridCellAttr::Any);
    EXPECT_EQ(attr->GetBackgroundColour(), wxColour(0xD2, 0xF1, 0xC9));
    attr->DecRef();

    set.Close();
    WxTestYield();
    EXPECT_EQ(grid->GetNumberRows(), 0);
    frame->Destroy();
    WxTestYield();
}

} // namespace

namespace {

// A typed cell goes into its record's edit buffer and is posted through the
// data set, with the edit's begin and end told; a text that is no number in
// a number column, or any text in a locked column, changes nothing.
TEST(HvDataGrid, ATypedCellIsPostedThroughTheDataSetAndABadNumberIsRefused)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(400, 200));
    auto* grid = new CHvDataGrid(frame, 201);
    std::vector<CHvGridColumn> columns(3);
    columns[1].kind = CHvGridColumn::Kind::Number;
    columns[1].DisplayFormat = "$###,###,##0.00";
    columns[2].kind = CHvGridColumn::Kind::Number;
    grid->SetColumns(columns);
    // The decimal symbol comes first and the grouping symbol second, so "12,3456" is read as
    // 12.3456.
    grid->SetNumberSymbols(",", ".");
    std::vector<CPriceDetailRecord> rows(2);
    CHvDataset& set = grid->get_Dataset();
    set.OnGetRowData = [&](int n) -> const HvVariantArray* {
        return n >= 0 && n < 2 ? rows[static_cast<size_t>(n)].get_Data() : nullptr;
    };
    std::vector<std::pair<int, HvVariantArray>> posted;
    // The values are copied into the list, so they can be examined after the commit has returned.
    set.OnSaveRow = [&](int n, const HvVariantArray& values) { posted.emplace_back(n, values); };
    std::vector<int> actions, edited;
    std::vector<std::string> errors;
    grid->OnAfterDatasetAction = [&](int action) { actions.push_back(action); };
    grid->OnCellEdited = [&](int record) { edited.push_back(record); };
    grid->OnGridError = [&](int, const std::string& text) {
        errors.push_back(text);
        return true;
    };
    set.UserRecordCount(2);
    set.Open();

    grid->CommitTypedValue(1, 1, "12,3456");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 1);
    ASSERT_GT(posted[0].second.size(), 1u);
    EXPECT_EQ(posted[0].second[1].type, HvVariant::Type::R8);
    EXPECT_DOUBLE_EQ(posted[0].second[1].r8, 12.3456) << "the user's decimal symbol";
    // One commit tells of exactly one begin and one post, in that order, and leaves the set out of
    // edit mode.
    EXPECT_EQ(actions, (std::vector<int>{CHvDataGrid::kActionEdit, CHvDataGrid::kActionPost}));
    EXPECT_EQ(edited, (std::vector<int>{1}));
    EXPECT_FALSE(set.IsEditing());

    // Each text is refused for its own reason: no digits, beyond the range of a double, a word
    // that some parsers accept as a number, a grouped number, and an empty text, which must not
    // turn into 0.
    for (const char* bad : {"abc", "1e400", "NaN", "1.234,5", ""}) {
        SCOPED_TRACE(bad);
        grid->CommitTypedValue(0, 1, bad);
    }
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_EQ(posted.size(), 1u) << "nothing posted for a text that is no number";

    grid->SetColumnLocked(2, true);
    EXPECT_TRUE(grid->IsReadOnly(0, 2));
    // The commit is called directly, without a cell editor, so the lock has to hold in the commit
    // itself and not just in IsReadOnly.
    grid->CommitTypedValue(0, 2, "5");
    EXPECT_EQ(posted.size(), 1u) << "a locked column takes no typing";
    grid->SetColumnLocked(2, false);
    EXPECT_FALSE(grid->IsReadOnly(0, 2));
    // The callbacks refer to locals of this test. Destroying the frame and letting the deletion
    // run here ends the grid while those locals still exist.
    frame->Destroy();
    WxTestYield();
}

} // namespace
