#pragma once
// The data set behind the shared item grids: an unbound ("user") data set
// whose rows live with the owner. The grid asks the owner for a row's values
// through the row-data callback; Post and Delete raise the row-save and
// row-delete callbacks inside the call, so code that edits rows works the
// same with or without a window showing them.
#include <functional>
#include <string>
#include <vector>

#include "util/db/CPriceRecord.h"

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
    void put_UserRecordCount(int count) { m_count = count < 0 ? 0 : count; }
    int get_UserRecordCount() const { return m_count; }
    // The records the grid shows: the user count while open, else none.
    int RecordCount() const { return m_open ? m_count : 0; }

    int get_RecNo() const { return m_recNo; }
    void put_RecNo(int record);
    // Starts editing the current record: its values go into the edit buffer.
    void Edit();
    bool IsEditing() const { return m_editing; }
    HvVariant get_FieldByNo(int field) const;
    void put_FieldByNo(int field, const HvVariant& value);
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

// A number written by a grid display mask such as "$###,###,##0.00" or
// "###,###,##0.0 $": the digits after the mask's "." give the decimals, a
// "," among the digits asks for grouping, the text before the first digit
// place and after the last stays as it is. The grid's marks are "," and "."
// in the mask and the user's symbols in the text. A value that is not finite
// shows as 0.
std::string HvFormatByMask(double value, const std::string& mask, const std::string& decimalSymbol = ".",
                           const std::string& thousandsSymbol = ",");
