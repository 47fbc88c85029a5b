#pragma once
// Our data layer in place of the maker's database library: a connection to one
// of the suite's databases (an SQLite file, or a PostgreSQL database or schema
// of a server), commands with "@Name" parameters bound by name, readers over
// the rows of a result, and the exception that carries the engine's code.
//
// Statements are written once in the forms the suite has always used; the
// engine behind a connection maps the few forms it spells differently (counter
// columns, money types, the reserved column name Default, bracketed names,
// ALTER COLUMN, true/false). Every value from outside travels as a bound
// parameter, never inside the statement text.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PfWindow.h"

class CHvUIBmp;

class SqlEngine;
struct SqlResult;
struct SqlParam;
struct SqlValue;
enum class SqlType;

// Base of the exceptions that database calls throw.
class CException : public std::exception {
public:
    explicit CException(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& GetErrorMessage() const { return m_message; }

private:
    std::string m_message;
};

// A failed database call: the engine's message and its native code.
class CSqlException : public CException {
public:
    // Codes our layer gives where the engines' own differ.
    static constexpr int kColumnExists = -1508; // adding a column that exists
    static constexpr int kLayerError = -1;      // misuse found by this layer

    CSqlException(std::string message, int nativeError, std::string sqlState = {}, std::string database = {})
        : CException(std::move(message)), m_native(nativeError), m_sqlState(std::move(sqlState)),
          m_database(std::move(database)) {}

    // The engine's code of the error at index (only index 0 exists): SQLite's
    // extended result code, PostgreSQL's SQLSTATE packed into an int, or one
    // of the codes above.
    int GetNativeError(int index = 0) const { return index == 0 ? m_native : 0; }
    // PostgreSQL's five-character SQLSTATE; empty for SQLite.
    const std::string& GetSqlState() const { return m_sqlState; }
    // The database file the error came from; empty for a server.
    const std::string& GetDatabase() const { return m_database; }

private:
    int m_native;
    std::string m_sqlState;
    std::string m_database;
};

// Shows a database error in a message box through the window bridge, over
// parent (none: no owner). A database file that is read-only or locked by
// another program is named with what to do about it, once for the failures
// of one user action: the same box shows again at the user's next action.
void DisplaySQLError(PfWindow* parent, const std::exception& error);
// The words of that box for an error of a read-only or locked database file;
// empty for any other error.
std::string DatabaseAccessText(const CSqlException& error);

// A date and time as commands bind it; an invalid one binds as null.
struct CSqlDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool valid = false;
    static CSqlDateTime Now(); // local time
    std::string Text() const;  // "YYYY-MM-DD HH:MM:SS"
    // Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or the same with a "T" and
    // fractions of a second (as the engines give dates back); anything else,
    // or a day that does not exist, gives an invalid value.
    static CSqlDateTime Parse(const std::string& text);
};

class CSqlConnection {
public:
    // Connection kinds of the shared settings.
    enum eType : int { kFile = 0, kServer = 1 };

    CSqlConnection();
    ~CSqlConnection();
    // A copy of an open connection is a second open connection to the same
    // database; a copy of a closed one is closed.
    CSqlConnection(const CSqlConnection& other);
    CSqlConnection& operator=(const CSqlConnection& other);
    CSqlConnection(CSqlConnection&& other) noexcept = default;
    CSqlConnection& operator=(CSqlConnection&& other) noexcept = default;

    // source: the database file's path (kind 0) or a libpq connection text
    // (kind 1), as the shared settings hold it.
    void SetDatabaseConnection(const std::string& source, int type);
    // Names a database file. With create, Open makes an empty file when none
    // exists (the schema code does this; nobody else should).
    void SetDatabaseFile(const std::string& path, bool create = false);

    // Throws CSqlException when the database cannot be opened.
    void Open(PfWindow* parent = nullptr);
    void Close();
    bool IsOpen() const { return m_engine != nullptr; }

    int GetConnectionType() const { return m_type; }
    // Kind 0: the file path; kind 1: the connection text (may hold a password,
    // so it is never shown).
    const std::string& GetSource() const { return m_source; }

    // Transactions nest: the outermost begins and commits the transaction,
    // inner ones are savepoints. Prefer CSqlTransaction.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    // A transaction for reading only, where the engine gains by one: SQLite
    // takes the file's lock and checks the file once for all the statements
    // inside instead of once each. False, and nothing begun, on other engines
    // and inside a transaction. Ended by CommitTransaction; prefer
    // CSqlReadTransaction.
    bool BeginReadTransaction();

    SqlEngine& Engine() const; // throws when not open
    std::shared_ptr<SqlEngine> SharedEngine() const { return m_engine; }

private:
    std::string m_source;
    int m_type = kFile;
    bool m_create = false;
    std::shared_ptr<SqlEngine> m_engine;
    int m_depth = 0;
};

// One transaction (or savepoint) on a connection: rolled back unless
// committed, so an early return or an exception undoes it.
class CSqlTransaction {
public:
    explicit CSqlTransaction(CSqlConnection& connection);
    ~CSqlTransaction();
    CSqlTransaction(const CSqlTransaction&) = delete;
    CSqlTransaction& operator=(const CSqlTransaction&) = delete;
    void Commit();
    void Rollback();

private:
    CSqlConnection& m_connection;
    bool m_open = true;
};

// Several reads on a connection as one (see BeginReadTransaction), ended
// when it goes out of scope. Only for statements that change nothing.
class CSqlReadTransaction {
public:
    explicit CSqlReadTransaction(CSqlConnection& connection);
    ~CSqlReadTransaction();
    CSqlReadTransaction(const CSqlReadTransaction&) = delete;
    CSqlReadTransaction& operator=(const CSqlReadTransaction&) = delete;

private:
    CSqlConnection* m_connection = nullptr; // null: none was begun
};

// The rows of one result, read forward. Copies share the rows and the cursor.
class CSqlDataReader {
public:
    CSqlDataReader();
    // Runs statement (without parameters) at once.
    CSqlDataReader(CSqlConnection& connection, const std::string& statement, bool updateable, bool unused);
    explicit CSqlDataReader(std::shared_ptr<SqlResult> result);
    ~CSqlDataReader();
    CSqlDataReader(const CSqlDataReader&) = default;
    CSqlDataReader& operator=(const CSqlDataReader&) = default;

    bool Read(); // the next row; false after the last
    int GetRowCount() const;
    int GetFieldCount() const;
    std::string GetName(int column) const;
    int GetOrdinal(const std::string& name) const; // throws when absent

    // Columns by index from 0 or by name (any case). A null column reads as
    // 0, false or an empty text.
    int GetInt32(int column) const;
    int GetInt32(const std::string& name) const { return GetInt32(GetOrdinal(name)); }
    double GetDouble(int column) const;
    double GetDouble(const std::string& name) const { return GetDouble(GetOrdinal(name)); }
    bool GetBoolean(int column) const;
    bool GetBoolean(const std::string& name) const { return GetBoolean(GetOrdinal(name)); }
    std::string GetString(int column) const;
    std::string GetString(const std::string& name) const { return GetString(GetOrdinal(name)); }
    // The same into out, whose room is used again: a loop over many rows
    // reads its texts without a new allocation per row.
    void GetString(int column, std::string& out) const;
    std::vector<uint8_t> GetBinary(int column) const;
    std::vector<uint8_t> GetBinary(const std::string& name) const { return GetBinary(GetOrdinal(name)); }
    bool IsDBNull(int column) const;
    bool IsDBNull(const std::string& name) const { return IsDBNull(GetOrdinal(name)); }
    // A date column; null or unreadable gives an invalid value.
    CSqlDateTime GetDateTime(int column) const;
    CSqlDateTime GetDateTime(const std::string& name) const { return GetDateTime(GetOrdinal(name)); }
    // The byte count of a binary column, 0 when null.
    size_t GetBinarySize(int column) const;
    size_t GetBinarySize(const std::string& name) const { return GetBinarySize(GetOrdinal(name)); }
    // A picture column decoded into bitmap; false (and bitmap emptied) when
    // the column is null or holds no picture that can be read. The picture
    // calls are defined with the catalogue (util/db), which has the image
    // holder: only programs that link it may call them.
    bool GetBitmap(const std::string& name, CHvUIBmp& bitmap) const;

    // Changes to the current row of an updateable reader, written by Update.
    void SetString(int column, const std::string& value);
    void SetString(const std::string& name, const std::string& value) { SetString(GetOrdinal(name), value); }
    void SetInt32(int column, int value);
    void SetInt32(const std::string& name, int value) { SetInt32(GetOrdinal(name), value); }
    void SetDouble(int column, double value);
    void SetDouble(const std::string& name, double value) { SetDouble(GetOrdinal(name), value); }
    void SetBoolean(int column, bool value);
    void SetBoolean(const std::string& name, bool value) { SetBoolean(GetOrdinal(name), value); }
    void SetBinary(int column, const void* bytes, size_t length);
    void SetBinary(const std::string& name, const void* bytes, size_t length) { SetBinary(GetOrdinal(name), bytes, length); }
    // The picture as PNG bytes; false (nothing changed) when it cannot be encoded.
    bool SetBitmap(int column, CHvUIBmp& bitmap);
    bool SetBitmap(const std::string& name, CHvUIBmp& bitmap) { return SetBitmap(GetOrdinal(name), bitmap); }
    void SetNull(int column);
    void Update();

    void Close();

private:
    SqlResult& Result() const;
    std::shared_ptr<SqlResult> m_result;
};

class CSqlCommand {
public:
    CSqlCommand();
    explicit CSqlCommand(CSqlConnection& connection);
    CSqlCommand(const std::string& statement, CSqlConnection& connection);
    ~CSqlCommand();

    void SetConnection(CSqlConnection& connection);
    // Replaces the statement and drops its parameters.
    void SetStatement(const std::string& statement);

    // Binds the "@Name" placeholder of that name (any case), in any order;
    // every place the statement uses the name takes the value. Running the
    // command refuses a name the statement lacks, a name bound twice and a
    // placeholder left unbound.
    void AddParameter(std::string_view name, const std::string& value, bool unicode = true);
    void AddParameter(std::string_view name, const char* value, bool unicode = true);
    void AddParameter(std::string_view name, int value);
    void AddParameter(std::string_view name, unsigned value);
    void AddParameter(std::string_view name, double value);
    void AddParameter(std::string_view name, bool value);
    void AddParameter(std::string_view name, const CSqlDateTime& value);
    void AddParameter(std::string_view name, const std::vector<uint8_t>& bytes);
    void AddNullParameter(std::string_view name);

    // Runs a statement that returns no rows; the number of rows affected.
    int ExecuteNonQuery();
    int ExecuteNonQuery(const std::string& statement);
    CSqlDataReader ExecuteQuery();
    CSqlDataReader ExecuteUpdateableQuery();
    // The counter value of the connection's last insert.
    int GetIdentity();

    // The schema: rows with TABLE_NAME, and rows with COLUMN_NAME in column order.
    CSqlDataReader QueryTables();
    CSqlDataReader QueryColumns(const std::string& table);

private:
    CSqlConnection& Connection() const;
    // The next value, named, of that type and otherwise empty.
    SqlValue& Slot(std::string_view name, SqlType type);
    CSqlDataReader Run(bool updateable);

    CSqlConnection* m_connection = nullptr;
    std::string m_statement;
    std::vector<SqlParam> m_params;
    std::vector<SqlParam> m_spare; // the room of values bound before
};

// Joins a folder and a name with one path separator between them.
std::string AppendPathEx(const std::string& folder, const std::string& name);
// Joins in place; with an empty name the path ends in a separator.
void AppendPath(std::string& path, const std::string& name);
