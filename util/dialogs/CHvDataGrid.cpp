#include "util/dialogs/CHvDataGrid.h"

#include <charconv>
#include <cmath>

#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "util/shared/CUtilVariant.h"

namespace {

wxColour colour(uint32_t bgr)
{
    return wxColour(static_cast<unsigned char>(bgr & 0xFF), static_cast<unsigned char>((bgr >> 8) & 0xFF),
                    static_cast<unsigned char>((bgr >> 16) & 0xFF));
}

// The in-place editor starts on the cell's plain value ("12.5", not
// "$12.50"), all of it selected, on the owner's editor colour.
class ValueEditor : public wxGridCellTextEditor {
public:
    void BeginEdit(int row, int col, wxGrid* grid) override
    {
        wxGridCellTextEditor::BeginEdit(row, col, grid);
        auto* owner = static_cast<CHvDataGrid*>(grid);
        DoBeginEdit(wxString::FromUTF8(owner->CellValueText(row, col)));
        Text()->SelectAll();
        if (owner->OnGetEditColor)
            Text()->SetBackgroundColour(colour(owner->OnGetEditColor()));
    }
    wxGridCellEditor* Clone() const override { return new ValueEditor; }
};

// Column headers drawn with each column's own header alignment.
class AlignedHeader : public wxGridColumnHeaderRendererDefault {
public:
    explicit AlignedHeader(int align) : m_align(align) {}
    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int, int vertAlign,
                   int textOrientation) const override
    {
        wxGridColumnHeaderRendererDefault::DrawLabel(grid, dc, value, rect, m_align, vertAlign, textOrientation);
    }

private:
    int m_align;
};

int toolkitAlignment(int alignment)
{
    switch (alignment) {
    case CHvGridColumn::kRight: return wxALIGN_RIGHT;
    case CHvGridColumn::kCenter: return wxALIGN_CENTRE;
    default: return wxALIGN_LEFT;
    }
}

// The kinds the grid has no style of its own for, as the variant reads them.
std::string TrimmedVariantText(const HvVariant& v)
{
    std::string text = CUtilVariant(v).ToString();
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

// Header renderers by column, from the columns' header alignment.
class CHvDataGrid::Headers : public wxGridCellAttrProvider {
public:
    explicit Headers(CHvDataGrid& grid) : m_grid(grid) {}
    const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int col) override
    {
        static const AlignedHeader left(wxALIGN_LEFT), right(wxALIGN_RIGHT), centre(wxALIGN_CENTRE);
        if (col < 0 || col >= static_cast<int>(m_grid.m_columns.size()) ||
            m_grid.m_columns[static_cast<size_t>(col)].HeaderAlignment < 0)
            return wxGridCellAttrProvider::GetColumnHeaderRenderer(col);
        switch (m_grid.m_columns[static_cast<size_t>(col)].HeaderAlignment) {
        case CHvGridColumn::kRight: return right;
        case CHvGridColumn::kCenter: return centre;
        default: return left;
        }
    }

private:
    CHvDataGrid& m_grid;
};

// The virtual table: sizes from the data set, values from the owner, looks
// from the owner's drawing callback. Nothing is stored here.
class CHvDataGrid::Table : public wxGridTableBase {
public:
    explicit Table(CHvDataGrid& grid) : m_grid(grid) {}
    int GetNumberRows() override { return m_grid.m_shownRows; }
    int GetNumberCols() override { return static_cast<int>(m_grid.m_columns.size()); }
    wxString GetValue(int row, int col) override { return wxString::FromUTF8(m_grid.CellText(row, col)); }
    // Reached only when the owner let a typed change through.
    void SetValue(int row, int col, const wxString& value) override { m_grid.CommitTypedValue(row, col, value.utf8_string()); }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetColLabelValue(int col) override
    {
        return col >= 0 && col < GetNumberCols() ? wxString::FromUTF8(m_grid.m_columns[static_cast<size_t>(col)].Caption)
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
        attr->SetReadOnly(!c.TakesTyping());
        if (c.kind == CHvGridColumn::Kind::CheckBox) {
            attr->SetRenderer(new wxGridCellBoolRenderer);
            attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        } else if (c.Alignment >= 0) {
            attr->SetAlignment(toolkitAlignment(c.Alignment), wxALIGN_CENTRE);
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
    m_table->SetAttrProvider(new Headers(*this));
    SetTable(m_table, true, wxGridSelectRows);
    SetDefaultEditor(new ValueEditor);
    SetRowLabelSize(0);
    EnableDragRowSize(false);
    m_dataset.OnRowsChanged = [this] { RowsChanged(); };
}

CHvDataGrid::~CHvDataGrid()
{
    // An editor still open when the grid goes is dropped here, while the
    // grid is whole: the base class would take it down through the table,
    // which asks this grid's columns after they are gone. Nothing typed is
    // kept, as when the window closes under any open editor.
    if (IsCellEditControlEnabled()) {
        HideCellEditControl();
        m_cellEditCtrlEnabled = false;
    }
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
        return c.DisplayFormat.empty() ? std::to_string(v.i4)
                                       : HvFormatByMask(v.i4, c.DisplayFormat, m_decimal, m_thousands);
    case HvVariant::Type::R8: {
        if (!c.DisplayFormat.empty())
            return HvFormatByMask(v.r8, c.DisplayFormat, m_decimal, m_thousands);
        const int places = c.DecimalPlaces < 0 ? 0 : c.DecimalPlaces > 10 ? 10 : c.DecimalPlaces;
        return HvFormatByMask(v.r8, places > 0 ? "0." + std::string(static_cast<size_t>(places), '0') : "0", m_decimal,
                              m_thousands);
    }
    default: return TrimmedVariantText(v);
    }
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
    default: return TrimmedVariantText(v);
    }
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
        wxGrid::SetColSize(i, c.Width);
        if (!c.Visible)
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
    m_columns[static_cast<size_t>(column)].Width = width;
    if (m_columns[static_cast<size_t>(column)].Visible)
        wxGrid::SetColSize(column, width);
}

void CHvDataGrid::SetColumnLocked(int column, bool locked)
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    CHvGridColumn& c = m_columns[static_cast<size_t>(column)];
    c.DisableEditor = locked;
    c.ReadOnly = locked;
    // The grid keeps the attributes it asked for last; they changed.
    ClearAttrCache();
    ForceRefresh();
}

void CHvDataGrid::CommitTypedValue(int row, int column, const std::string& text)
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || row < 0 || row >= m_dataset.RecordCount())
        return;
    const CHvGridColumn& c = m_columns[static_cast<size_t>(column)];
    if (!c.TakesTyping())
        return;
    HvVariant value;
    switch (c.kind) {
    case CHvGridColumn::Kind::Number: {
        const std::optional<double> number = HvParseNumberText(text, m_decimal, std::string());
        if (!number) {
            const std::string words = "\"" + text + "\" is not a number.";
            if (!OnGridError || !OnGridError(kErrorNotANumber, words))
                wxMessageBox(wxString::FromUTF8(words), GetParent() ? GetParent()->GetLabel() : wxString(),
                             wxOK | wxICON_ERROR, this);
            return;
        }
        value.type = HvVariant::Type::R8;
        value.r8 = *number;
        break;
    }
    case CHvGridColumn::Kind::CheckBox:
        value.type = HvVariant::Type::Bool;
        value.boolVal = text == "1" ? 1 : 0;
        break;
    case CHvGridColumn::Kind::Text:
        value.type = HvVariant::Type::Bstr;
        value.bstr = text;
        break;
    }
    m_dataset.RecNo(row);
    if (!m_dataset.IsEditing()) {
        m_dataset.Edit();
        if (OnAfterDatasetAction)
            OnAfterDatasetAction(kActionEdit);
    }
    m_dataset.FieldByNo(column, value);
    if (OnCellEdited)
        OnCellEdited(row);
    if (m_dataset.IsEditing())
        m_dataset.Post();
    if (OnAfterDatasetAction)
        OnAfterDatasetAction(kActionPost);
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
