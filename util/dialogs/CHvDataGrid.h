#pragma once
// The shared item grid: a wxGrid over a virtual table whose rows live with
// the owner and reach the grid through its data set (CHvDataset). The grid
// holds no values: every cell it draws asks the data set, which asks the
// owner, so a hundred thousand rows cost nothing until they are shown.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/grid.h>

#include "util/db/CHvDataset.h"

// How one column shows its field.
struct CHvGridColumn {
    enum class Kind { Text, Number, CheckBox };
    std::string caption;
    int width = 60;
    Kind kind = Kind::Text;
    std::string mask; // display mask of a number column
    bool visible = true;
    bool editable = true;
};

// A cell's look as the owner decides it while drawing.
struct CHvGridCellLook {
    uint32_t background = 0xFFFFFF; // 0x00BBGGRR
    std::optional<uint32_t> text;   // unset: the window-text colour
    bool boldItalic = false;
};

class CHvDataGrid : public wxGrid {
public:
    CHvDataGrid(wxWindow* parent, int id);
    ~CHvDataGrid() override;

    CHvDataset& get_Dataset() { return m_dataset; }
    // Replaces every column; a field's column is its index.
    void SetColumns(std::vector<CHvGridColumn> columns);
    const std::vector<CHvGridColumn>& GetColumns() const { return m_columns; }
    void SetColumnWidth(int column, int width);
    // Grid font of name and point size, for cells and column headers.
    void SetGridFont(const std::string& face, int points);
    // The cell text as the grid shows it.
    std::string CellText(int row, int column) const;
    // The cell's value as text, without the column's display mask: a number
    // in full with the user's decimal symbol and no grouping ("-5.55" where
    // the cell shows "-$5.55"), a check box "1" or empty, a text as it is.
    std::string CellValueText(int row, int column) const;
    // Called for every cell drawn: row (absolute), column, selected and the
    // cell's value as text (CellValueText).
    std::function<CHvGridCellLook(int row, int column, bool selected, const std::string& value)> OnCustomDrawCell;
    // The user symbols numbers are shown with.
    void SetNumberSymbols(const std::string& decimalSymbol, const std::string& thousandsSymbol);
    // Fits the columns to the window (true) or leaves the widths as given.
    void SetAutoFit(bool on) { m_autoFit = on; }
    bool IsAutoFit() const { return m_autoFit; }

private:
    class Table;
    friend class Table;
    void RowsChanged();
    CHvDataset m_dataset;
    std::vector<CHvGridColumn> m_columns;
    Table* m_table = nullptr;
    std::string m_decimal = ".", m_thousands = ",";
    bool m_autoFit = false;
    int m_shownRows = 0;
};
