#pragma once
// The data set behind the shared item grids: an unbound ("user") data set
// whose rows live with the owner. The grid asks the owner for a row's values
// through the row-data callback; Post and Delete raise the row-save and
// row-delete callbacks inside the call, so code that edits rows works the
// same with or without a window showing them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/db/CPriceRecord.h"

// How one column of a grid shows its field. A column that is read-only or
// has its editor disabled takes no typing.
struct CHvGridColumn {
    enum class Kind { Text, Number, CheckBox };
    // Alignment of the cells and of the header: 0 left, 1 right, 2 centre.
    enum eAlignment : int { kLeft = 0, kRight = 1, kCenter = 2 };
    std::string Caption;
    int Width = 60;
    // The kind the column is added as; it also decides how a typed text is
    // read, so the grid knows no separate column type.
    Kind kind = Kind::Text;
    std::string DisplayFormat; // mask of a number column ("$###,###,##0.00")
    int DecimalPlaces = 2;
    bool Visible = true;
    bool editable = true;
    bool DisableEditor = false;
    bool ReadOnly = false;
    // -1: by kind (numbers right, others left) and the grid's header default.
    int Alignment = -1;
    int HeaderAlignment = -1;
    // Sort state of the key column (2: the rows are in its order).
    int Sorted = 0;
    std::string ObjectName, FieldName;
    bool TakesTyping() const { return editable && !DisableEditor && !ReadOnly; }
};

// A cell's look as the owner decides it while drawing.
struct CHvGridCellLook {
    uint32_t background = 0xFFFFFF; // 0x00BBGGRR
    std::optional<uint32_t> text;   // unset: the window-text colour
    bool boldItalic = false;
};

class CHvDataset {
public:
    // The owner's answers: the value array of a record (null for none), a
    // posted record with its edit buffer, a deleted record.
    std::function<const HvVariantArray*(int record)> OnGetRowData;
    std::function<void(int record, const HvVariantArray& values)> OnSaveRow;
    std::function<void(int record)> OnDeleteRow;
    // The window showing the rows, told when they must be read again.
    std::function<void()> OnRowsChanged;

    void Close();
    void Open();
    bool IsOpen() const { return m_open; }
    void DisableControls() { ++m_disabled; }
    void EnableControls();
    void UserRecordCount(int count) { m_count = count < 0 ? 0 : count; }
    int UserRecordCount() const { return m_count; }
    // The records the grid shows: the user count while open, else none.
    int RecordCount() const { return m_open ? m_count : 0; }

    int RecNo() const { return m_recNo; }
    void RecNo(int record);
    // Starts editing the current record: its values go into the edit buffer.
    void Edit();
    bool IsEditing() const { return m_editing; }
    HvVariant FieldByNo(int field) const;
    void FieldByNo(int field, const HvVariant& value);
    // Stores the edit buffer through the row-save callback; false when no
    // record is being edited.
    bool Post();
    // Deletes the current record through the row-delete callback.
    bool Delete();
    // The grid reads every row again.
    void Refresh();

    // A value of record's array, as the grid shows it; empty when none.
    HvVariant Value(int record, int field) const;

private:
    void Changed();
    bool m_open = false;
    int m_disabled = 0;
    bool m_pending = false;
    int m_count = 0;
    int m_recNo = 0;
    bool m_editing = false;
    HvVariantArray m_buffer;
};

// The name the proposal window's code gives the grid's data set.
using CdxDataset = CHvDataset;

// A typed number: blanks around it taken off, thousands symbols (when given)
// allowed only between groups of three digits of the whole part and then
// removed, the decimal symbol read as the point; then the whole text must be
// one finite number. None for "abc", "1e400", "NaN", "1.234,5" with "." as
// the decimal symbol, or an empty text.
std::optional<double> HvParseNumberText(const std::string& text, const std::string& decimalSymbol,
                                        const std::string& thousandsSymbol);

// A number written by a grid display mask such as "$###,###,##0.00" or
// "###,###,##0.0 $": the digits after the mask's "." give the decimals, a
// "," among the digits asks for grouping, the text before the first digit
// place and after the last stays as it is. The grid's marks are "," and "."
// in the mask and the user's symbols in the text. A value that is not finite
// shows as 0.
std::string HvFormatByMask(double value, const std::string& mask, const std::string& decimalSymbol = ".",
                           const std::string& thousandsSymbol = ",");
