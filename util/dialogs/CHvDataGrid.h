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
    // Locks a column against typing (its editor disabled and read-only) or
    // frees it.
    void SetColumnLocked(int column, bool locked);

    // The grid's events to its owner. A cell typed into and left with Enter
    // or by moving on goes into the data set's edit buffer of its record
    // (the edit begins: action 3), then the cell-edited hook runs, and what
    // it left unposted is posted (action 5); a text that is no number in a
    // number column goes to the error hook instead and nothing changes.
    std::function<void(int record)> OnCellEdited;
    std::function<void(int action)> OnAfterDatasetAction;
    // The background of the in-place editor (0x00BBGGRR); unset: the window's.
    std::function<uint32_t()> OnGetEditColor;
    // A failure of the grid's own: true when the owner handled it, else the
    // grid shows the text in a box.
    std::function<bool(int code, const std::string& text)> OnGridError;
    enum eDatasetAction : int { kActionEdit = 3, kActionPost = 5, kActionCancel = 6 };
    enum eGridError : int { kErrorNotANumber = 1 };
    // What a typed text does, as if typed into the cell and confirmed.
    void CommitTypedValue(int row, int column, const std::string& text);

    // Fits the columns to the window (true) or leaves the widths as given.
    void SetAutoFit(bool on) { m_autoFit = on; }
    bool IsAutoFit() const { return m_autoFit; }

private:
    class Table;
    friend class Table;
    class Headers;
    friend class Headers;
    void RowsChanged();
    CHvDataset m_dataset;
    std::vector<CHvGridColumn> m_columns;
    Table* m_table = nullptr;
    std::string m_decimal = ".", m_thousands = ",";
    bool m_autoFit = false;
    int m_shownRows = 0;
};
