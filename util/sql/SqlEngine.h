#pragma once
// The engines behind CSqlConnection (inside the data layer only): SQLite for
// database files and PostgreSQL through libpq for servers.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "util/sql/SqlDialect.h"

enum class SqlType { Null, Integer, Real, Text, Blob };

// One value of a row or of a parameter.
struct SqlValue {
    SqlType type = SqlType::Null;
    int64_t i = 0;
    double r = 0.0;
    std::string s; // text (UTF-8) or blob bytes
};

struct SqlParam {
    std::string name; // as given to AddParameter, without "@"
    SqlValue value;
};

struct SqlRows {
    std::vector<std::string> names;
    std::vector<std::vector<SqlValue>> rows;
};

// The rows of one query as the engine steps them, for a reader that may stop
// at the row it wants. Inside the data layer only.
class SqlCursor {
public:
    virtual ~SqlCursor() = default;
    // The next row into row (whose values' storage is reused); false after
    // the last.
    virtual bool Next(std::vector<SqlValue>& row) = 0;
    // The number of rows not yet handed out (the engine steps them all now).
    virtual size_t Remaining() = 0;
};

class SqlEngine {
public:
    virtual ~SqlEngine() = default;
    virtual SqlDialect Dialect() const = 0;
    // A second connection to the same database.
    virtual std::unique_ptr<SqlEngine> Reopen() const = 0;

    // Statements in the engine's SQL with positional parameters.
    virtual int Execute(const std::string& sql, const std::vector<SqlParam>& params) = 0;
    virtual SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params) = 0;
    virtual int64_t LastIdentity() = 0;
    // The rows of a query handed out one by one, with the column names into
    // names; null when the engine hands out whole results only (Query then).
    // A cursor stays valid while the engine lives; any other statement on
    // the engine first steps the open cursors to their end, so a statement
    // that writes never changes what a reader already open reads.
    virtual std::unique_ptr<SqlCursor> OpenCursor(const std::string& sql, const std::vector<SqlParam>& params,
                                                  std::vector<std::string>& names)
    {
        (void)sql;
        (void)params;
        (void)names;
        return nullptr;
    }

    // The engine's form of one of the suite's statements, kept per
    // connection: each distinct statement is mapped once.
    const SqlStatement& Translated(const std::string& statement);

    virtual std::vector<std::string> Tables() = 0;
    virtual std::vector<std::string> Columns(const std::string& table) = 0;

    // The one column of table's primary key, by which an updateable reader
    // finds its rows again; empty when the table has no key of one column.
    virtual std::string KeyColumn(const std::string& table) = 0;
    // The engine's address of a row ("rowid", "ctid"), by which a reader
    // finds a row of a table without such a key. An address is no key: both
    // engines hand a freed one to the next new row, so a row found by its
    // address is also checked to hold what was read.
    virtual std::string RowAddress() const = 0;
    // "update table set columns... where keyColumn = key": the number of
    // rows it changed (placeholders 1..n for the values, n+1 for the key).
    // With keyColumn empty, key is the row's address, and the row must still
    // hold the values of match (by column name, nulls equal to nulls);
    // newKey then receives the row's address after the update (PostgreSQL
    // moves a changed row). With a key column newKey is key.
    virtual int UpdateRow(const std::string& table, const std::string& keyColumn, const std::vector<std::string>& columns,
                          const std::vector<SqlParam>& values, const SqlValue& key, const std::vector<SqlParam>& match,
                          SqlValue& newKey) = 0;

private:
    static constexpr size_t kTranslationsKept = 512;
    std::unordered_map<std::string, SqlStatement> m_translations;

protected:
    // The first column of every row of a catalogue query, as text.
    std::vector<std::string> FirstColumn(const std::string& sql, const std::vector<SqlParam>& params)
    {
        SqlRows r = Query(sql, params);
        std::vector<std::string> out;
        for (auto& row : r.rows)
            out.push_back(row[0].s);
        return out;
    }
};

std::unique_ptr<SqlEngine> SqlOpenSqlite(const std::string& path, bool create);
std::unique_ptr<SqlEngine> SqlOpenPostgres(const std::string& connection);
// Copies the SQLite database at source into a new file at target, consistently
// while others write; false with the engine's message in error.
bool SqlSqliteBackup(const std::string& source, const std::string& target, std::string* error);
// Writes a compacted copy of the SQLite database at source into a new file at
// target (which must not exist); false with the engine's message in error.
bool SqlSqliteVacuumInto(const std::string& source, const std::string& target, std::string* error);

// Packs a five-character SQLSTATE into an int as PostgreSQL's own code does.
int SqlPackSqlState(const std::string& state);
