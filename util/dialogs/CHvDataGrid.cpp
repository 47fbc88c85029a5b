#include "util/dialogs/CHvDataGrid.h"

#include <charconv>
#include <cmath>

#include <wx/settings.h>

namespace {

wxColour colour(uint32_t bgr)
{
    return wxColour(static_cast<unsigned char>(bgr & 0xFF), static_cast<unsigned char>((bgr >> 8) & 0xFF),
                    static_cast<unsigned char>((bgr >> 16) & 0xFF));
}

} // namespace

// The virtual table: sizes from the data set, values from the owner, looks
// from the owner's drawing callback. Nothing is stored here.
class CHvDataGrid::Table : public wxGridTableBase {
public:
    explicit Table(CHvDataGrid& grid) : m_grid(grid) {}
    int GetNumberRows() override { return m_grid.m_shownRows; }
    int GetNumberCols() override { return static_cast<int>(m_grid.m_columns.size()); }
    wxString GetValue(int row, int col) override { return wxString::FromUTF8(m_grid.CellText(row, col)); }
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetColLabelValue(int col) override
    {
        return col >= 0 && col < GetNumberCols() ? wxString::FromUTF8(m_grid.m_columns[static_cast<size_t>(col)].caption)
                                                  : wxString();
    }
    wxString GetTypeName(int, int col) override
    {
        return col >= 0 && col < GetNumberCols() &&
                       m_grid.m_columns[static_cast<size_t>(col)].kind == CHvGridColumn::Kind::CheckBox
                   ? wxGRID_VALUE_BOOL
                   : wxGRID_VALUE_STRING;
    }
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override
    {
        auto* attr = new wxGridCellAttr;
        if (col < 0 || col >= GetNumberCols())
            return attr;
        const CHvGridColumn& c = m_grid.m_columns[static_cast<size_t>(col)];
        attr->SetReadOnly(!c.editable);
        if (c.kind == CHvGridColumn::Kind::CheckBox) {
            attr->SetRenderer(new wxGridCellBoolRenderer);
            attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        } else if (c.kind == CHvGridColumn::Kind::Number) {
            attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        }
        if (m_grid.OnCustomDrawCell) {
            const bool selected = m_grid.IsInSelection(row, col) || m_grid.GetGridCursorRow() == row;
            const CHvGridCellLook look = m_grid.OnCustomDrawCell(row, col, selected, m_grid.CellValueText(row, col));
            attr->SetBackgroundColour(colour(look.background));
            attr->SetTextColour(look.text ? colour(*look.text)
                                          : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
            if (look.boldItalic) {
                wxFont font = m_grid.GetDefaultCellFont();
                font.SetWeight(wxFONTWEIGHT_BOLD);
                font.SetStyle(wxFONTSTYLE_ITALIC);
                attr->SetFont(font);
            }
        }
        return attr;
    }

private:
    CHvDataGrid& m_grid;
};

CHvDataGrid::CHvDataGrid(wxWindow* parent, int id) : wxGrid(parent, id)
{
    m_table = new Table(*this);
    SetTable(m_table, true, wxGridSelectRows);
    SetRowLabelSize(0);
    EnableDragRowSize(false);
    m_dataset.OnRowsChanged = [this] { RowsChanged(); };
}

CHvDataGrid::~CHvDataGrid()
{
    m_dataset.OnRowsChanged = nullptr;
}

std::string CHvDataGrid::CellText(int row, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    const HvVariant v = m_dataset.Value(row, column);
    const CHvGridColumn& c = m_columns[static_cast<size_t>(column)];
    switch (v.type) {
    case HvVariant::Type::Empty: return {};
    case HvVariant::Type::Bool: return v.boolVal ? "1" : "";
    case HvVariant::Type::Bstr: return v.bstr;
    case HvVariant::Type::I4:
        if (c.kind == CHvGridColumn::Kind::CheckBox)
            return v.i4 ? "1" : "";
        return c.mask.empty() ? std::to_string(v.i4) : HvFormatByMask(v.i4, c.mask, m_decimal, m_thousands);
    case HvVariant::Type::R8:
        return HvFormatByMask(v.r8, c.mask.empty() ? std::string("0.00") : c.mask, m_decimal, m_thousands);
    }
    return {};
}

std::string CHvDataGrid::CellValueText(int row, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    const HvVariant v = m_dataset.Value(row, column);
    switch (v.type) {
    case HvVariant::Type::Empty: return {};
    case HvVariant::Type::Bool: return v.boolVal ? "1" : "";
    case HvVariant::Type::Bstr: return v.bstr;
    case HvVariant::Type::I4: return std::to_string(v.i4);
    case HvVariant::Type::R8: {
        if (!std::isfinite(v.r8))
            return "0";
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v.r8);
        std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
        const size_t point = text.find('.');
        if (point != std::string::npos)
            text.replace(point, 1, m_decimal);
        return text;
    }
    }
    return {};
}

void CHvDataGrid::SetColumns(std::vector<CHvGridColumn> columns)
{
    const int before = static_cast<int>(m_columns.size());
    m_columns = std::move(columns);
    const int after = static_cast<int>(m_columns.size());
    BeginBatch();
    if (after < before) {
        wxGridTableMessage m(m_table, wxGRIDTABLE_NOTIFY_COLS_DELETED, after, before - after);
        ProcessTableMessage(m);
    } else if (after > before) {
        wxGridTableMessage m(m_table, wxGRIDTABLE_NOTIFY_COLS_APPENDED, after - before);
        ProcessTableMessage(m);
    }
    for (int i = 0; i < after; ++i) {
        const CHvGridColumn& c = m_columns[static_cast<size_t>(i)];
        wxGrid::SetColSize(i, c.width);
        if (!c.visible)
            HideCol(i);
        else
            ShowCol(i);
    }
    EndBatch();
}

void CHvDataGrid::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    m_columns[static_cast<size_t>(column)].width = width;
    if (m_columns[static_cast<size_t>(column)].visible)
        wxGrid::SetColSize(column, width);
}

void CHvDataGrid::SetGridFont(const std::string& face, int points)
{
    wxFont font(wxFontInfo(points).FaceName(wxString::FromUTF8(face)));
    SetDefaultCellFont(font);
    SetLabelFont(font);
    SetDefaultRowSize(GetCharHeight() + font.GetPixelSize().GetHeight() / 2 + 6, true);
    ForceRefresh();
}

void CHvDataGrid::SetNumberSymbols(const std::string& decimalSymbol, const std::string& thousandsSymbol)
{
    m_decimal = decimalSymbol;
    m_thousands = thousandsSymbol;
}

void CHvDataGrid::RowsChanged()
{
    const int now = m_dataset.RecordCount();
    if (now != m_shownRows) {
        BeginBatch();
        if (now < m_shownRows) {
            wxGridTableMessage m(m_table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, now, m_shownRows - now);
            m_shownRows = now;
            ProcessTableMessage(m);
        } else {
            const int added = now - m_shownRows;
            m_shownRows = now;
            wxGridTableMessage m(m_table, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, added);
            ProcessTableMessage(m);
        }
        EndBatch();
    }
    ForceRefresh();
}
