// The shared item grid: a virtual table over the owner's rows, with masks,
// check boxes, read-only columns and the owner's cell colours.
#include <gtest/gtest.h>

#include <chrono>

#include <wx/frame.h>

#include "util/dialogs/CHvDataGrid.h"
#include "util/dialogs/tests/WxTestApp.h"

namespace {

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
        rows[i].SetNet(-1234.5 + static_cast<double>(i));
        rows[i].SetTaxStatusMaterial(i % 2);
    }
    std::vector<CHvGridColumn> columns(25);
    columns[11].kind = CHvGridColumn::Kind::Number;
    columns[11].mask = "$###,###,##0.00";
    columns[11].editable = false;
    columns[24].kind = CHvGridColumn::Kind::CheckBox;
    columns[0].visible = false;
    grid->SetColumns(columns);
    int asked = 0;
    CHvDataset& set = grid->get_Dataset();
    set.OnGetRowData = [&](int n) -> const HvVariantArray* {
        ++asked;
        return n >= 0 && n < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(n)].get_Data() : nullptr;
    };
    grid->OnCustomDrawCell = [](int row, int, bool, const std::string&) {
        CHvGridCellLook look;
        look.background = row % 2 ? 0xC9F1D2 : 0xEEF5FB;
        return look;
    };
    const auto start = std::chrono::steady_clock::now();
    set.put_UserRecordCount(static_cast<int>(rows.size()));
    set.Open();
    frame->Show();
    WxTestYield();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(grid->GetNumberRows(), 100000);
    EXPECT_LT(asked, 20000) << "only the rows shown are asked for";
    EXPECT_LT(seconds, 20.0);
    EXPECT_EQ(grid->CellText(0, 1), "S0");
    EXPECT_EQ(grid->CellText(0, 11), "-$1,234.50");
    EXPECT_EQ(grid->CellText(1, 24), "1");
    EXPECT_EQ(grid->CellText(2, 24), "");
    EXPECT_EQ(grid->CellText(100000, 1), "");
    EXPECT_FALSE(grid->IsColShown(0));
    EXPECT_TRUE(grid->IsReadOnly(0, 11));
    EXPECT_FALSE(grid->IsReadOnly(0, 1));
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
