#pragma once
// One catalogue database as the image editor reads it: a connection (a file,
// or the server the shared settings name) and a stack of result tables, each
// read whole when it is opened, released last opened first. Statements are
// texts with integer ids formatted into them; a "Select *" of a known table
// reads its columns in the catalogue's traditional order (CatalogueColumns.h),
// whatever order the schema keeps them in, so positions name columns.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <optional>
#include <string>
#include <vector>

#include "platform/PfArray.h"
#include "platform/PfWindow.h"

class CSqlConnection;
class PfSerializable;

namespace pictavo {

class CHvDatabase_ex {
public:
    // While false, a failing statement shows nothing; the failure value still
    // comes back.
    bool m_bReportErrors = true;

    // The file names the database; with the shared settings on a server the
    // server's catalogue is opened instead. Opens it at once.
    CHvDatabase_ex(const std::string& databaseFile, void* unused = nullptr, int flags = 0);
    virtual ~CHvDatabase_ex();
    CHvDatabase_ex(const CHvDatabase_ex&) = delete;
    CHvDatabase_ex& operator=(const CHvDatabase_ex&) = delete;

    bool IsDBOpen() const;
    // Opens the database again in place (the same object, its tables gone);
    // false when it cannot be opened.
    virtual bool OpenDB();
    // Releases every table and the connection.
    virtual void CloseDB();
    // 1 while the database is open, 0 otherwise.
    int Error() const { return IsDBOpen() ? 1 : 0; }
    const std::string& DbFilename() const { return m_file; }
    // The engine's words for the last failure to open or to read.
    const std::string& LastError() const { return m_lastError; }
    // Copies the database file into the backup folder of the shared
    // settings, consistently even while it is open; false on failure.
    static bool backupDatabase(const std::string& path);

    // Runs the statement and pushes its whole result; the handle, or -1 when
    // it fails (shown once while errors are reported). The first row is current.
    int openTable(const std::string& statement);
    // Releases the newest table; nothing when none is open.
    void deleteLastTable();
    // How many tables are open.
    int TableCount() const { return static_cast<int>(m_tables.size()); }

    int RecordCount(int handle) const;
    int CurrentRecord(int handle) const;
    // The text of a cell; row -1 is the current row. Empty for a null cell or
    // a position outside the table.
    std::string Value(int handle, int column, int row, int kind) const;
    // The cell's bytes archived into object (its Load); false when the cell
    // is empty or the bytes do not read as the object.
    bool Value(int handle, int column, PfSerializable& object, int record) const;
    // The cell's bytes; empty for a null cell.
    std::vector<std::uint8_t> Bytes(int handle, int column, int row) const;
    bool IsNull(int handle, int column, int row) const;
    // The cell read as a whole decimal number; 0 for empty, null or no number;
    // the default when the table has no such cell.
    int IntValue(int handle, int column, int defaultValue, int row) const;
    // Appends the column's texts of every row; the number appended.
    int fillList(int handle, int column, PfArray<std::string>& list, int kind) const;
    // Appends a record with the table's defaults and makes it current; its key
    // (column 0) is then readable. False when the table is no single table.
    bool addRecord(int handle, void* unused, bool current);
    // Writes one cell of a single table's row and stores it at once.
    bool setValue(const std::string& text, int handle, int column, int row);

    // The window the error messages show over (none: no owner).
    void SetMessageParent(PfWindow* parent) { m_parent = parent; }
    PfWindow* MessageParent() const { return m_parent; }

protected:
    CSqlConnection& Connection() const;
    // Shows the failure when errors are reported; keeps its words.
    void Report(const std::exception& error);

private:
    struct Cell {
        std::string bytes;
        bool null = true;
    };
    struct Table {
        std::string name; // the one table read, or empty
        std::vector<std::string> columns;
        std::vector<std::vector<Cell>> rows;
        int current = 0;
    };
    const Table* At(int handle) const;
    // Whether the open database's table has the column (names in lower case,
    // read once per table).
    bool HasColumn(const std::string& table, std::string_view column);
    const Cell* CellAt(int handle, int column, int row) const;

    std::string m_file;
    std::unique_ptr<CSqlConnection> m_connection;
    std::vector<Table> m_tables;
    std::string m_lastError;
    PfWindow* m_parent = nullptr;
    std::map<std::string, std::set<std::string>> m_columnsOf;
};

// One table opened on a database's stack for the length of a scope: released
// on every way out, exactly once.
class CHvOpenTable {
public:
    CHvOpenTable(CHvDatabase_ex& db, const std::string& statement) : m_db(db), m_handle(db.openTable(statement)) {}
    ~CHvOpenTable() { Release(); }
    CHvOpenTable(const CHvOpenTable&) = delete;
    CHvOpenTable& operator=(const CHvOpenTable&) = delete;

    bool IsOpen() const { return m_handle >= 0; }
    int Handle() const { return m_handle; }
    int Rows() const { return m_db.RecordCount(m_handle); }
    std::string Text(int column, int row = -1) const { return m_db.Value(m_handle, column, row, 2); }
    int Int(int column, int row = -1) const { return m_db.IntValue(m_handle, column, -1, row); }
    void Release()
    {
        if (m_handle >= 0)
            m_db.deleteLastTable();
        m_handle = -1;
    }

private:
    CHvDatabase_ex& m_db;
    int m_handle;
};

// A statement with each "%d" of the pattern replaced, in order, by an id.
std::string FormatQuery(const char* pattern, std::initializer_list<int> ids);
// A text read as the standard conversion to int reads it: leading white
// space, a sign, digits; 0 when there are none; held to the int range.
int CatalogueInt(const std::string& text);

} // namespace pictavo
