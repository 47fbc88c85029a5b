#pragma once
// A forgiving face over the data layer: one open connection (HvDb), one
// executed query with its rows (HvQuery), and a query whose current row can
// be written back (HvUpdate). A statement that fails becomes an invalid query
// that reads no rows, with the error shown once; callers never see an
// exception from these classes.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "util/sql/CSql.h"

// A value bound to one "@Name" placeholder; values are given in placeholder order.
struct HvDbParam {
    std::string name;
    std::variant<int, double, std::string, bool> value;
};
using HvDbParams = std::vector<HvDbParam>;

// Binds params to cmd in their order.
void HvDbBind(CSqlCommand& cmd, const HvDbParams& params);

class HvQuery;
class HvUpdate;

class HvDb {
public:
    // Opens the database file; a failure to open is thrown (CSqlException).
    explicit HvDb(const std::string& databaseFile);
    // Opens a database by source and connection kind, as the shared settings give them.
    HvDb(const std::string& source, int connectionType);
    virtual ~HvDb();
    // A copy holds a second connection to the same database.
    HvDb(const HvDb& other) = default;
    HvDb& operator=(const HvDb& other) = default;

    // The caller owns the result. The error of a failed statement is shown
    // over parent, or without an owner when parent is null.
    HvQuery* CreateQuery(const std::string& statement, PfWindow* parent) const;
    HvQuery* CreateQuery(const std::string& statement, const HvDbParams& params, PfWindow* parent) const;
    HvUpdate* CreateUpdate(const std::string& statement, PfWindow* parent) const;
    HvUpdate* CreateUpdate(const std::string& statement, const HvDbParams& params, PfWindow* parent) const;

    // Runs a statement that returns no rows; true when it affected a row. An
    // error is shown, except that of adding a column that exists; then false.
    bool ExecuteNonQuery(const std::string& statement) const;
    bool ExecuteNonQuery(const std::string& statement, const HvDbParams& params) const;

    // The text made safe for a single-quoted SQL literal: a lone quote is
    // doubled, a pair of quotes stays as it is. Statements here bind their
    // values instead; this is kept for callers that still quote.
    static std::string SQLQuotedString(const std::string& text);

    CSqlConnection& Connection() const { return m_connection; }

private:
    mutable CSqlConnection m_connection;
};

class HvQuery {
public:
    HvQuery(CSqlConnection& connection, const std::string& statement, PfWindow* parent, bool updateable = false);
    HvQuery(CSqlConnection& connection, const std::string& statement, const HvDbParams& params, PfWindow* parent,
            bool updateable = false);
    virtual ~HvQuery();
    HvQuery(const HvQuery&) = delete;
    HvQuery& operator=(const HvQuery&) = delete;

    bool IsValid() const { return m_reader != nullptr; }
    bool Read();
    // Texts are trimmed of white space at both ends; empty when invalid.
    std::string GetString(int column) const;
    // The same into out, whose room is used again from row to row.
    void GetString(int column, std::string& out) const;
    // The default for an invalid query or a null column.
    int GetInteger(int column, int defaultValue) const;
    // The column's text read as a number (0 when it holds none); the default
    // for an invalid query or a null column. kind is passed on, not used.
    double GetData(int column, unsigned kind, double defaultValue) const;
    std::vector<uint8_t> GetBinary(int column) const;
    int GetRowCount() const;
    bool IsDBNull(int column) const;
    bool IsDBNull(const std::string& column) const;

protected:
    std::unique_ptr<CSqlDataReader> m_reader;
};

class HvUpdate : public HvQuery {
public:
    HvUpdate(CSqlConnection& connection, const std::string& statement, PfWindow* parent);
    HvUpdate(CSqlConnection& connection, const std::string& statement, const HvDbParams& params, PfWindow* parent);

    void SetString(int column, const std::string& text);
    void SetBoolean(int column, bool value);
    void SetBinary(int column, const std::vector<uint8_t>& bytes);
    void Update();
};
