#pragma once
// The mapping of the suite's statements into each engine's SQL (inside the
// data layer only).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class SqlDialect { Sqlite, Postgres };

// A statement mapped for one engine.
struct SqlStatement {
    std::string sql;                       // the engine's SQL; empty: nothing to run
    std::vector<std::string> placeholders; // "@Name" names in order, without "@"
    bool distinct = false;                 // each name once (set by the engine's cache)
};

// Maps the suite's form of a statement into the engine's. Throws
// CSqlException on a statement this layer refuses (more than one statement).
SqlStatement SqlTranslate(const std::string& statement, SqlDialect dialect);

// For an updateable reader: the single table a "select ... from Table ..."
// reads, its key column (keyOf(table), the engine's answer), and the
// statement with that key prepended as column 0. A table without a key of
// one column is read with the row address (address) as column 0 instead,
// and key is empty. Throws CSqlException when the statement does not read
// one table.
struct SqlUpdateable {
    std::string table;
    std::string key;
    std::string statement;
};
SqlUpdateable SqlMakeUpdateable(const std::string& statement, SqlDialect dialect,
                                const std::function<std::string(const std::string& table)>& keyOf,
                                const std::string& address);

// Quotes a column or table name that came from a result set for this engine.
std::string SqlQuoteName(const std::string& name, SqlDialect dialect);

// "update <table> set <column 1> = <placeholder 1>, ..." in the engine's SQL;
// the caller adds the condition on the row key, placeholder columns.size() + 1.
std::string SqlUpdateSet(const std::string& table, const std::vector<std::string>& columns, SqlDialect dialect);
// The engine's numbered placeholder: "?n" or "$n".
std::string SqlPlaceholder(size_t n, SqlDialect dialect);
