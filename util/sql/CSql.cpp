#include "util/sql/CSql.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

#include "platform/PfMessage.h"
#include "platform/PfUi.h"
#include "util/sql/SqlEngine.h"

// The rows of one result with the cursor and the changes of the current row.
// A result read forward only takes its rows from the engine's cursor as the
// reader moves, holding just the current row; an updateable one holds all.
struct SqlResult {
    SqlRows data;
    int current = -1;
    std::unique_ptr<SqlCursor> cursor; // the rows still to come, or null
    std::vector<SqlValue> row;         // with a cursor: the current row
    bool ended = false;                // with a cursor: read past the last row
    bool updateable = false;
    std::string table;
    std::string key; // the table's key column, which the hidden column 0 holds;
                     // empty: column 0 holds the row's address
    int hidden = 0;  // leading columns the reader keeps to itself (the row key)
    std::vector<SqlValue> original; // without a key: the current row as read
    std::weak_ptr<SqlEngine> engine;
    std::vector<bool> changed;

    bool Streamed() const { return cursor != nullptr; }
    bool HasRow() const
    {
        if (Streamed())
            return current >= 0 && !ended;
        return current >= 0 && current < static_cast<int>(data.rows.size());
    }
    std::vector<SqlValue>& Row() { return Streamed() ? row : data.rows[static_cast<size_t>(current)]; }
};

namespace {
bool distinctPlaceholders(const SqlStatement& st);
} // namespace

const SqlStatement& SqlEngine::Translated(const std::string& statement)
{
    auto it = m_translations.find(statement);
    if (it != m_translations.end())
        return it->second;
    SqlStatement st = SqlTranslate(statement, Dialect());
    st.distinct = distinctPlaceholders(st);
    if (m_translations.size() >= kTranslationsKept)
        m_translations.clear();
    return m_translations.emplace(statement, std::move(st)).first->second;
}

namespace {

// Names of columns and parameters compare in ASCII case only, as the
// engines fold them, without a call to the C library per character.
char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

std::string_view paramName(std::string_view name)
{
    return !name.empty() && name[0] == '@' ? name.substr(1) : name;
}

[[noreturn]] void misuse(const std::string& what)
{
    throw CSqlException(what, CSqlException::kLayerError);
}

// "%.15g" in the C locale, whatever locale the process runs in.
std::string realText(double v)
{
    char buf[40];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr);
}

} // namespace

std::string DatabaseAccessText(const CSqlException& error)
{
    if (error.GetDatabase().empty() || !error.GetSqlState().empty() || error.GetNativeError() < 0)
        return {};
    // SQLite's primary result codes, under their extended forms.
    constexpr int kBusy = 5, kLocked = 6, kReadOnly = 8;
    const std::string& file = error.GetDatabase();
    switch (error.GetNativeError() & 0xFF) {
    case kReadOnly:
        return "The database file \"" + file +
               "\" is read-only, so nothing can be saved to it.\n\nAllow your user to write to this file and to its "
               "folder, then try again.";
    case kBusy:
    case kLocked:
        return "The database file \"" + file +
               "\" is in use by another program, which keeps it locked.\n\nClose the other program (or wait until it "
               "has finished its work), then try again.";
    default: return {};
    }
}

void DisplaySQLError(PfWindow* parent, const std::exception& error)
{
    PfMessageRequest r;
    r.parent = parent;
    r.ownerless = !parent;
    r.kind = PfMessageKind::Error;
    r.caption = "Database Error";
    r.text = error.what();
    if (auto* sql = dynamic_cast<const CSqlException*>(&error)) {
        const std::string access = DatabaseAccessText(*sql);
        if (!access.empty()) {
            // One cause makes the later steps of the user's action fail alike:
            // the user reads it once, and again at the next action, which is
            // the "try again" the box advises. The action is taken once the
            // box has closed, because its own loop ends actions while it is open.
            static std::string s_lastText;
            static std::optional<uint64_t> s_lastAction;
            if (access == s_lastText && s_lastAction == PfUserActionCount())
                return;
            r.text = access;
            PfMessageBox(r);
            s_lastText = access;
            s_lastAction = PfUserActionCount();
            return;
        }
        if (!sql->GetSqlState().empty())
            r.text += " (" + sql->GetSqlState() + ")";
        else if (sql->GetNativeError() != CSqlException::kLayerError)
            r.text += " (" + std::to_string(sql->GetNativeError()) + ")";
    }
    PfMessageBox(r);
}

CSqlDateTime CSqlDateTime::Now()
{
    CSqlDateTime d;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.valid = true;
    return d;
}

CSqlDateTime CSqlDateTime::Parse(const std::string& text)
{
    CSqlDateTime t;
    auto digits = [&](size_t at, size_t count, int& out) {
        if (at + count > text.size())
            return false;
        int n = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            n = n * 10 + (text[i] - '0');
        }
        out = n;
        return true;
    };
    if (!digits(0, 4, t.year) || text.size() < 10 || text[4] != '-' || !digits(5, 2, t.month) || text[7] != '-' ||
        !digits(8, 2, t.day))
        return {};
    if (text.size() > 10) {
        if ((text[10] != ' ' && text[10] != 'T') || !digits(11, 2, t.hour) || text.size() < 19 || text[13] != ':' ||
            !digits(14, 2, t.minute) || text[16] != ':' || !digits(17, 2, t.second))
            return {};
    }
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > kDays[t.month - 1] || t.hour > 23 || t.minute > 59 ||
        t.second > 60)
        return {};
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    if (t.month == 2 && t.day == 29 && !leap)
        return {};
    t.valid = true;
    return t;
}

std::string CSqlDateTime::Text() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

// --- connection ---

CSqlConnection::CSqlConnection() = default;
CSqlConnection::~CSqlConnection() = default;

CSqlConnection::CSqlConnection(const CSqlConnection& other)
    : m_source(other.m_source), m_type(other.m_type), m_create(false)
{
    if (other.m_engine)
        m_engine = other.m_engine->Reopen();
}

CSqlConnection& CSqlConnection::operator=(const CSqlConnection& other)
{
    if (this == &other)
        return *this;
    std::shared_ptr<SqlEngine> engine;
    if (other.m_engine)
        engine = other.m_engine->Reopen();
    m_source = other.m_source;
    m_type = other.m_type;
    m_create = false;
    m_engine = std::move(engine);
    m_depth = 0;
    return *this;
}

void CSqlConnection::SetDatabaseConnection(const std::string& source, int type)
{
    m_source = source;
    m_type = type;
    m_create = false;
}

void CSqlConnection::SetDatabaseFile(const std::string& path, bool create)
{
    m_source = path;
    m_type = kFile;
    m_create = create;
}

void CSqlConnection::Open(PfWindow*)
{
    Close();
    if (m_source.empty())
        misuse(m_type == kServer ? "No database server is set" : "No database file is set");
    if (m_type == kFile)
        m_engine = SqlOpenSqlite(m_source, m_create);
    else if (m_type == kServer)
        m_engine = SqlOpenPostgres(m_source);
    else
        misuse("Unknown database connection type " + std::to_string(m_type));
}

void CSqlConnection::Close()
{
    m_engine.reset();
    m_depth = 0;
}

SqlEngine& CSqlConnection::Engine() const
{
    if (!m_engine)
        misuse("The database connection is not open");
    return *m_engine;
}

void CSqlConnection::BeginTransaction()
{
    SqlEngine& e = Engine();
    if (m_depth == 0)
        e.Execute(e.Dialect() == SqlDialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN", {});
    else
        e.Execute("SAVEPOINT hv_sp" + std::to_string(m_depth), {});
    ++m_depth;
}

bool CSqlConnection::BeginReadTransaction()
{
    if (!m_engine || m_depth > 0 || m_engine->Dialect() != SqlDialect::Sqlite)
        return false;
    // Deferred: the shared lock is taken by the first read, and no writer is
    // kept out.
    m_engine->Execute("BEGIN DEFERRED", {});
    ++m_depth;
    return true;
}

void CSqlConnection::CommitTransaction()
{
    if (m_depth <= 0)
        misuse("No transaction to commit");
    SqlEngine& e = Engine();
    --m_depth;
    e.Execute(m_depth == 0 ? std::string("COMMIT") : "RELEASE SAVEPOINT hv_sp" + std::to_string(m_depth), {});
}

void CSqlConnection::RollbackTransaction()
{
    if (m_depth <= 0)
        misuse("No transaction to roll back");
    SqlEngine& e = Engine();
    --m_depth;
    if (m_depth == 0) {
        e.Execute("ROLLBACK", {});
        return;
    }
    const std::string sp = "hv_sp" + std::to_string(m_depth);
    e.Execute("ROLLBACK TO SAVEPOINT " + sp, {});
    e.Execute("RELEASE SAVEPOINT " + sp, {});
}

CSqlTransaction::CSqlTransaction(CSqlConnection& connection) : m_connection(connection)
{
    m_connection.BeginTransaction();
}

CSqlTransaction::~CSqlTransaction()
{
    if (!m_open)
        return;
    try {
        m_connection.RollbackTransaction();
    } catch (...) {
        // The connection is gone; the engine has dropped the transaction.
    }
}

void CSqlTransaction::Commit()
{
    if (!m_open)
        return;
    m_open = false;
    m_connection.CommitTransaction();
}

void CSqlTransaction::Rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_connection.RollbackTransaction();
}

CSqlReadTransaction::CSqlReadTransaction(CSqlConnection& connection)
{
    try {
        if (connection.BeginReadTransaction())
            m_connection = &connection;
    } catch (const CSqlException&) {
        // The reads run one by one, as without it.
    }
}

CSqlReadTransaction::~CSqlReadTransaction()
{
    if (!m_connection)
        return;
    try {
        m_connection->CommitTransaction();
    } catch (...) {
        // Nothing was written: a read that cannot be committed is ended by a
        // rollback, which loses nothing, so the next transaction can begin.
        try {
            if (m_connection->IsOpen())
                m_connection->Engine().Execute("ROLLBACK", {});
        } catch (...) {
        }
    }
}

// --- reader ---

CSqlDataReader::CSqlDataReader() = default;
CSqlDataReader::~CSqlDataReader() = default;

CSqlDataReader::CSqlDataReader(std::shared_ptr<SqlResult> result) : m_result(std::move(result)) {}

CSqlDataReader::CSqlDataReader(CSqlConnection& connection, const std::string& statement, bool updateable, bool)
{
    CSqlCommand cmd(statement, connection);
    *this = updateable ? cmd.ExecuteUpdateableQuery() : cmd.ExecuteQuery();
}

SqlResult& CSqlDataReader::Result() const
{
    if (!m_result)
        misuse("The reader is closed");
    return *m_result;
}

bool CSqlDataReader::Read()
{
    SqlResult& r = Result();
    if (r.Streamed()) {
        if (r.ended)
            return false;
        if (!r.cursor->Next(r.row)) {
            r.ended = true;
            ++r.current;
            return false;
        }
        ++r.current;
        return true;
    }
    if (r.current < static_cast<int>(r.data.rows.size()))
        ++r.current;
    std::fill(r.changed.begin(), r.changed.end(), false);
    return r.current < static_cast<int>(r.data.rows.size());
}

int CSqlDataReader::GetRowCount() const
{
    SqlResult& r = Result();
    if (r.Streamed()) {
        const size_t read = static_cast<size_t>(r.ended ? r.current : r.current + 1);
        return static_cast<int>(read + r.cursor->Remaining());
    }
    return static_cast<int>(r.data.rows.size());
}

int CSqlDataReader::GetFieldCount() const
{
    const SqlResult& r = Result();
    return static_cast<int>(r.data.names.size()) - r.hidden;
}

std::string CSqlDataReader::GetName(int column) const
{
    if (column < 0 || column >= GetFieldCount())
        misuse("Column index " + std::to_string(column) + " is out of range");
    return Result().data.names[static_cast<size_t>(column + Result().hidden)];
}

int CSqlDataReader::GetOrdinal(const std::string& name) const
{
    const SqlResult& r = Result();
    for (size_t i = static_cast<size_t>(r.hidden); i < r.data.names.size(); ++i)
        if (equalNoCase(r.data.names[i], name))
            return static_cast<int>(i) - r.hidden;
    misuse("The result has no column " + name);
}

namespace {

SqlValue& cell(SqlResult& r, int column)
{
    if (column < 0 || column >= static_cast<int>(r.data.names.size()) - r.hidden)
        misuse("Column index " + std::to_string(column) + " is out of range");
    if (!r.HasRow())
        misuse("The reader has no current row");
    return r.Row()[static_cast<size_t>(column + r.hidden)];
}

} // namespace

int CSqlDataReader::GetInt32(int column) const
{
    const SqlValue& v = cell(Result(), column);
    switch (v.type) {
    case SqlType::Integer:
        if (v.i < std::numeric_limits<int32_t>::min() || v.i > std::numeric_limits<int32_t>::max())
            misuse("The value of column " + GetName(column) + " does not fit in an integer");
        return static_cast<int>(v.i);
    case SqlType::Real:
        if (!std::isfinite(v.r) || std::fabs(v.r) > 2147483647.0)
            misuse("The value of column " + GetName(column) + " does not fit in an integer");
        return static_cast<int>(v.r);
    case SqlType::Text: {
        const long long n = std::strtoll(v.s.c_str(), nullptr, 10);
        return n < INT32_MIN || n > INT32_MAX ? 0 : static_cast<int>(n);
    }
    default:
        return 0;
    }
}

namespace {

// A text column read as a number takes the number it begins with, after
// blanks, as the catalogue's own parser does; anything else reads 0.
double leadingDouble(const std::string& text)
{
    const char* p = text.c_str();
    const char* const end = p + text.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    if (p < end && *p == '+' && (p + 1 == end || p[1] != '-'))
        ++p; // std::from_chars takes no plus sign
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

} // namespace

double CSqlDataReader::GetDouble(int column) const
{
    const SqlValue& v = cell(Result(), column);
    switch (v.type) {
    case SqlType::Integer: return static_cast<double>(v.i);
    case SqlType::Real: return v.r;
    case SqlType::Text: return leadingDouble(v.s);
    default: return 0.0;
    }
}

bool CSqlDataReader::GetBoolean(int column) const
{
    const SqlValue& v = cell(Result(), column);
    switch (v.type) {
    case SqlType::Integer: return v.i != 0;
    case SqlType::Real: return v.r != 0.0;
    case SqlType::Text:
        return equalNoCase(v.s, "true") || equalNoCase(v.s, "yes") || equalNoCase(v.s, "t") ||
               std::strtol(v.s.c_str(), nullptr, 10) != 0;
    default: return false;
    }
}

std::string CSqlDataReader::GetString(int column) const
{
    const SqlValue& v = cell(Result(), column);
    switch (v.type) {
    case SqlType::Integer: return std::to_string(v.i);
    case SqlType::Real: return realText(v.r);
    case SqlType::Text:
    case SqlType::Blob: return v.s;
    default: return {};
    }
}

void CSqlDataReader::GetString(int column, std::string& out) const
{
    const SqlValue& v = cell(Result(), column);
    switch (v.type) {
    case SqlType::Integer: out = std::to_string(v.i); return;
    case SqlType::Real: out = realText(v.r); return;
    case SqlType::Text:
    case SqlType::Blob: out.assign(v.s); return;
    default: out.clear(); return;
    }
}

std::vector<uint8_t> CSqlDataReader::GetBinary(int column) const
{
    const SqlValue& v = cell(Result(), column);
    if (v.type != SqlType::Blob && v.type != SqlType::Text)
        return {};
    return std::vector<uint8_t>(v.s.begin(), v.s.end());
}

bool CSqlDataReader::IsDBNull(int column) const
{
    return cell(Result(), column).type == SqlType::Null;
}

CSqlDateTime CSqlDataReader::GetDateTime(int column) const
{
    const SqlValue& v = cell(Result(), column);
    if (v.type != SqlType::Text)
        return {};
    return CSqlDateTime::Parse(v.s);
}

size_t CSqlDataReader::GetBinarySize(int column) const
{
    const SqlValue& v = cell(Result(), column);
    return v.type == SqlType::Blob || v.type == SqlType::Text ? v.s.size() : 0;
}

namespace {

void change(SqlResult& r, int column, SqlValue v)
{
    if (!r.updateable)
        misuse("The reader is not updateable");
    SqlValue& target = cell(r, column);
    if (r.changed.size() < r.data.names.size())
        r.changed.resize(r.data.names.size(), false);
    // The row as read (or as last written), which a row found by its address
    // must still hold.
    if (r.key.empty() && std::find(r.changed.begin(), r.changed.end(), true) == r.changed.end())
        r.original = r.data.rows[static_cast<size_t>(r.current)];
    target = std::move(v);
    r.changed[static_cast<size_t>(column + r.hidden)] = true;
}

} // namespace

void CSqlDataReader::SetString(int column, const std::string& value)
{
    SqlValue v;
    v.type = SqlType::Text;
    v.s = value;
    change(Result(), column, std::move(v));
}

void CSqlDataReader::SetInt32(int column, int value)
{
    SqlValue v;
    v.type = SqlType::Integer;
    v.i = value;
    change(Result(), column, std::move(v));
}

void CSqlDataReader::SetDouble(int column, double value)
{
    SqlValue v;
    v.type = SqlType::Real;
    v.r = value;
    change(Result(), column, std::move(v));
}

void CSqlDataReader::SetBoolean(int column, bool value)
{
    SetInt32(column, value ? 1 : 0);
}

void CSqlDataReader::SetBinary(int column, const void* bytes, size_t length)
{
    SqlValue v;
    v.type = SqlType::Blob;
    if (bytes && length)
        v.s.assign(static_cast<const char*>(bytes), length);
    change(Result(), column, std::move(v));
}

void CSqlDataReader::SetNull(int column)
{
    change(Result(), column, SqlValue{});
}

void CSqlDataReader::Update()
{
    SqlResult& r = Result();
    if (!r.updateable)
        misuse("The reader is not updateable");
    if (r.current < 0 || r.current >= static_cast<int>(r.data.rows.size()))
        misuse("The reader has no current row");
    std::shared_ptr<SqlEngine> engine = r.engine.lock();
    if (!engine)
        misuse("The database connection of the reader is closed");
    std::vector<std::string> columns;
    std::vector<SqlParam> values;
    auto& row = r.data.rows[static_cast<size_t>(r.current)];
    for (size_t i = static_cast<size_t>(r.hidden); i < r.changed.size(); ++i) {
        if (!r.changed[i])
            continue;
        columns.push_back(r.data.names[i]);
        values.push_back({r.data.names[i], row[i]});
    }
    if (columns.empty())
        return;
    // The row is found by its key, which no other row can have, or by its
    // address and all it held when read: when it is gone (another user
    // deleted it) nothing is written, and the caller hears so.
    std::vector<SqlParam> match;
    if (r.key.empty()) {
        const std::vector<std::string> tableColumns = engine->Columns(r.table);
        for (size_t i = static_cast<size_t>(r.hidden); i < r.data.names.size() && i < r.original.size(); ++i)
            for (const std::string& c : tableColumns)
                if (equalNoCase(c, r.data.names[i])) {
                    match.push_back({c, r.original[i]});
                    break;
                }
    }
    SqlValue newKey;
    if (engine->UpdateRow(r.table, r.key, columns, values, row[0], match, newKey) == 0)
        throw CSqlException("The row to update in " + r.table + " no longer exists", CSqlException::kLayerError);
    row[0] = newKey;
    // A changed key is where the row is found from now on.
    for (size_t i = 0; i < columns.size(); ++i)
        if (!r.key.empty() && equalNoCase(columns[i], r.key))
            row[0] = values[i].value;
    std::fill(r.changed.begin(), r.changed.end(), false);
}

void CSqlDataReader::Close()
{
    m_result.reset();
}

// --- command ---

CSqlCommand::CSqlCommand() = default;
CSqlCommand::~CSqlCommand() = default;
CSqlCommand::CSqlCommand(CSqlConnection& connection) : m_connection(&connection) {}
CSqlCommand::CSqlCommand(const std::string& statement, CSqlConnection& connection)
    : m_connection(&connection), m_statement(statement)
{
}

void CSqlCommand::SetConnection(CSqlConnection& connection)
{
    m_connection = &connection;
}

void CSqlCommand::SetStatement(const std::string& statement)
{
    m_statement = statement;
    // The values' room is kept for the next binding: a command run again
    // with new values binds them without allocating.
    for (SqlParam& p : m_params)
        m_spare.push_back(std::move(p));
    m_params.clear();
}

CSqlConnection& CSqlCommand::Connection() const
{
    if (!m_connection)
        misuse("The command has no connection");
    return *m_connection;
}

SqlValue& CSqlCommand::Slot(std::string_view name, SqlType type)
{
    // A statement binds a few dozen values at most: room for them at once.
    if (m_params.empty())
        m_params.reserve(16);
    if (m_spare.empty()) {
        m_params.emplace_back();
    } else {
        m_params.push_back(std::move(m_spare.back()));
        m_spare.pop_back();
    }
    SqlParam& p = m_params.back();
    p.name.assign(paramName(name));
    p.value.type = type;
    p.value.i = 0;
    p.value.r = 0.0;
    p.value.s.clear();
    return p.value;
}

void CSqlCommand::AddParameter(std::string_view name, const std::string& value, bool)
{
    Slot(name, SqlType::Text).s.assign(value);
}

void CSqlCommand::AddParameter(std::string_view name, const char* value, bool)
{
    Slot(name, SqlType::Text).s.assign(value ? value : "");
}

void CSqlCommand::AddParameter(std::string_view name, int value)
{
    Slot(name, SqlType::Integer).i = value;
}

void CSqlCommand::AddParameter(std::string_view name, unsigned value)
{
    Slot(name, SqlType::Integer).i = static_cast<int64_t>(value);
}

void CSqlCommand::AddParameter(std::string_view name, double value)
{
    Slot(name, SqlType::Real).r = value;
}

void CSqlCommand::AddParameter(std::string_view name, bool value)
{
    AddParameter(name, value ? 1 : 0);
}

void CSqlCommand::AddParameter(std::string_view name, const CSqlDateTime& value)
{
    if (!value.valid) {
        AddNullParameter(name);
        return;
    }
    AddParameter(name, value.Text());
}

void CSqlCommand::AddParameter(std::string_view name, const std::vector<uint8_t>& bytes)
{
    Slot(name, SqlType::Blob).s.assign(bytes.begin(), bytes.end());
}

void CSqlCommand::AddNullParameter(std::string_view name)
{
    Slot(name, SqlType::Null);
}

namespace {

// Whether a statement names each of its placeholders once, worked out once
// for each translated statement.
bool distinctPlaceholders(const SqlStatement& st)
{
    for (size_t i = 0; i < st.placeholders.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (equalNoCase(st.placeholders[i], st.placeholders[j]))
                return false;
    return true;
}

// The values in placeholder order, found by name: the caller binds them in
// any order, and a name used twice in the statement takes its one value at
// each place. A value whose name the statement lacks, a name bound twice and
// a placeholder left without a value are refused before the engine runs:
// params itself when they were bound in that order, as nearly every caller
// binds them, else the values ordered in out.
const std::vector<SqlParam>& orderedParams(const SqlStatement& st, const std::vector<SqlParam>& params,
                                           std::vector<SqlParam>& out)
{
    if (params.size() == st.placeholders.size() && st.distinct) {
        bool inOrder = true;
        for (size_t i = 0; i < params.size() && inOrder; ++i)
            inOrder = equalNoCase(params[i].name, st.placeholders[i]);
        // Each placeholder once and each value at its place: no name is
        // bound twice, none is missing and none is unknown.
        if (inOrder)
            return params;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            if (equalNoCase(params[i].name, params[j].name))
                misuse("Parameter @" + params[i].name + " is bound twice");
        bool used = false;
        for (const std::string& p : st.placeholders)
            used = used || equalNoCase(p, params[i].name);
        if (!used)
            misuse("The statement has no parameter @" + params[i].name);
    }
    out.clear();
    out.reserve(st.placeholders.size());
    for (const std::string& p : st.placeholders) {
        const SqlParam* found = nullptr;
        for (const SqlParam& v : params)
            if (equalNoCase(p, v.name))
                found = &v;
        if (!found)
            misuse("No value was bound for parameter @" + p);
        out.push_back(*found);
    }
    return out;
}

} // namespace

int CSqlCommand::ExecuteNonQuery()
{
    SqlEngine& e = Connection().Engine();
    const SqlStatement& st = e.Translated(m_statement);
    std::vector<SqlParam> ordered;
    const std::vector<SqlParam>& values = orderedParams(st, m_params, ordered);
    if (st.sql.empty())
        return 0; // a change the engine has no need of
    return e.Execute(st.sql, values);
}

int CSqlCommand::ExecuteNonQuery(const std::string& statement)
{
    SetStatement(statement);
    return ExecuteNonQuery();
}

CSqlDataReader CSqlCommand::Run(bool updateable)
{
    CSqlConnection& c = Connection();
    SqlEngine& e = c.Engine();
    auto result = std::make_shared<SqlResult>();
    std::string text;
    if (updateable) {
        auto keyOf = [&](const std::string& table) {
            std::string key = e.KeyColumn(table);
            if (key.empty()) {
                // A table that is not there is told in the engine's words.
                const SqlStatement& plain = e.Translated(m_statement);
                std::vector<SqlParam> ordered;
                e.Query(plain.sql, orderedParams(plain, m_params, ordered));
            }
            return key;
        };
        SqlUpdateable u = SqlMakeUpdateable(m_statement, e.Dialect(), keyOf, e.RowAddress());
        text = u.statement;
        result->table = u.table;
        result->key = u.key;
        result->updateable = true;
        result->hidden = 1;
    }
    const SqlStatement& st = e.Translated(updateable ? text : m_statement);
    std::vector<SqlParam> ordered;
    const std::vector<SqlParam>& values = orderedParams(st, m_params, ordered);
    if (st.sql.empty())
        misuse("The statement returns no rows");
    if (!updateable)
        result->cursor = e.OpenCursor(st.sql, values, result->data.names);
    if (!result->cursor) {
        result->data = e.Query(st.sql, values);
        result->changed.assign(result->data.names.size(), false);
    }
    result->engine = c.SharedEngine();
    return CSqlDataReader(std::move(result));
}

CSqlDataReader CSqlCommand::ExecuteQuery()
{
    return Run(false);
}

CSqlDataReader CSqlCommand::ExecuteUpdateableQuery()
{
    return Run(true);
}

int CSqlCommand::GetIdentity()
{
    const int64_t id = Connection().Engine().LastIdentity();
    return id < INT32_MIN || id > INT32_MAX ? -1 : static_cast<int>(id);
}

namespace {

CSqlDataReader listing(const char* column, const std::vector<std::string>& names)
{
    auto result = std::make_shared<SqlResult>();
    result->data.names.push_back(column);
    for (const std::string& n : names) {
        SqlValue v;
        v.type = SqlType::Text;
        v.s = n;
        result->data.rows.push_back({v});
    }
    return CSqlDataReader(std::move(result));
}

} // namespace

CSqlDataReader CSqlCommand::QueryTables()
{
    return listing("TABLE_NAME", Connection().Engine().Tables());
}

CSqlDataReader CSqlCommand::QueryColumns(const std::string& table)
{
    return listing("COLUMN_NAME", Connection().Engine().Columns(table));
}

// --- paths ---

std::string AppendPathEx(const std::string& folder, const std::string& name)
{
    std::string out = folder;
    AppendPath(out, name);
    return out;
}

void AppendPath(std::string& path, const std::string& name)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    size_t start = 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    path += name.substr(start);
}
