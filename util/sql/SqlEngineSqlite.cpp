// The embedded engine: the suite's database files are SQLite databases.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "util/sql/CSql.h"
#include "util/sql/SqlEngine.h"

namespace {

// SQLite reports an existing column only in its message.
int nativeCode(sqlite3* db, int rc)
{
    const char* msg = db ? sqlite3_errmsg(db) : "";
    if (std::strncmp(msg, "duplicate column name", 21) == 0)
        return CSqlException::kColumnExists;
    return db ? sqlite3_extended_errcode(db) : rc;
}

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& context = {})
{
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (!context.empty())
        msg = context + ": " + msg;
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    throw CSqlException(msg, nativeCode(db, rc), {}, file ? file : "");
}

// Texts and blobs are copied for a cursor, which steps on after the caller's
// values are gone; a statement run to its end within the call (kept is
// false) reads them where they are.
void bindAll(sqlite3* db, sqlite3_stmt* stmt, const std::vector<SqlParam>& params, bool kept = true)
{
    const sqlite3_destructor_type storage = kept ? SQLITE_TRANSIENT : SQLITE_STATIC;
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt))
        throw CSqlException("The statement's parameters and the values bound to them differ in number",
                            CSqlException::kLayerError);
    for (size_t i = 0; i < params.size(); ++i) {
        const SqlValue& v = params[i].value;
        const int at = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        switch (v.type) {
        case SqlType::Null: rc = sqlite3_bind_null(stmt, at); break;
        case SqlType::Integer: rc = sqlite3_bind_int64(stmt, at, v.i); break;
        case SqlType::Real: rc = sqlite3_bind_double(stmt, at, v.r); break;
        case SqlType::Text:
            rc = sqlite3_bind_text(stmt, at, v.s.data(), static_cast<int>(v.s.size()), storage);
            break;
        case SqlType::Blob:
            rc = sqlite3_bind_blob(stmt, at, v.s.data(), static_cast<int>(v.s.size()), storage);
            break;
        }
        if (rc != SQLITE_OK)
            fail(db, rc);
    }
}

// One step; true on a row, false at the end.
bool stepRow(sqlite3* db, sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(db, rc);
}

// The current row of stmt into row, reusing the storage of its values.
void readRow(sqlite3_stmt* stmt, std::vector<SqlValue>& row)
{
    const int n = sqlite3_data_count(stmt);
    row.resize(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        SqlValue& v = row[static_cast<size_t>(c)];
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
            v.type = SqlType::Integer;
            v.i = sqlite3_column_int64(stmt, c);
            v.s.clear();
            break;
        case SQLITE_FLOAT:
            v.type = SqlType::Real;
            v.r = sqlite3_column_double(stmt, c);
            v.s.clear();
            break;
        case SQLITE_TEXT: {
            v.type = SqlType::Text;
            const unsigned char* p = sqlite3_column_text(stmt, c);
            v.s.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
            break;
        }
        case SQLITE_BLOB: {
            v.type = SqlType::Blob;
            const void* p = sqlite3_column_blob(stmt, c);
            const int len = sqlite3_column_bytes(stmt, c);
            if (p && len > 0)
                v.s.assign(static_cast<const char*>(p), static_cast<size_t>(len));
            else
                v.s.clear();
            break;
        }
        default:
            v.type = SqlType::Null;
            v.s.clear();
            break;
        }
    }
}

class SqliteEngine;

// A query's rows stepped as the reader asks for them. Before the engine runs
// any other statement it steps the rest into pending and gives the statement
// back, so a cached statement is used by one cursor at a time and a write
// never changes rows a reader has still to read.
class SqliteCursor final : public SqlCursor {
public:
    SqliteCursor(SqliteEngine* engine, sqlite3* db, sqlite3_stmt* stmt) : m_engine(engine), m_db(db), m_stmt(stmt) {}
    ~SqliteCursor() override;

    // Steps the first row, so that a failing query fails here.
    void Start();
    bool Next(std::vector<SqlValue>& row) override;
    size_t Remaining() override
    {
        Drain();
        return m_pending.size() - m_next;
    }
    // Steps the rest into pending and gives the statement back.
    void Drain();
    // The engine is going: the statement is gone with it.
    void Detach()
    {
        m_stmt = nullptr;
        m_engine = nullptr;
    }

private:
    void Finish();

    SqliteEngine* m_engine;
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    bool m_hasRow = false; // the statement stands on a row not yet handed out
    std::vector<std::vector<SqlValue>> m_pending;
    size_t m_next = 0;
    std::exception_ptr m_error; // a step of Drain that failed
};

class SqliteEngine;

// The engines of the process with the thread that opened each. A reader
// standing inside its rows keeps a shared lock on its file, under which no
// other connection can commit: a write on one connection first steps the
// readers of the other connections of its thread to their end, as they
// would be if each had read all at once. Another thread's connections are
// never touched (they may be in use); their readers are waited for like
// another program's.
struct SqliteEngines {
    std::mutex mutex;
    std::vector<SqliteEngine*> engines;
};

SqliteEngines& sqliteEngines()
{
    static SqliteEngines* all = new SqliteEngines; // outlives every engine
    return *all;
}

class SqliteEngine final : public SqlEngine {
public:
    SqliteEngine(const std::string& path, bool create) : m_path(path)
    {
        // One thread at a time uses a connection (a worker thread opens its
        // own), as the kept statements and open cursors here require anyway:
        // SQLite need not lock the connection on every call.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        if (create)
            flags |= SQLITE_OPEN_CREATE;
        const int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
            const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
            sqlite3_close(m_db);
            m_db = nullptr;
            throw CSqlException("Cannot open the database " + path + ": " + msg, code, {}, path);
        }
        sqlite3_extended_result_codes(m_db, 1);
        // Another program of the suite may be writing; wait for it a while.
        sqlite3_busy_timeout(m_db, 5000);
        // SQLite reads the file only on first use: find a file that is not a
        // database now, not at the first query.
        sqlite3_stmt* probe = nullptr;
        int prc = sqlite3_prepare_v2(m_db, "select count(*) from sqlite_master", -1, &probe, nullptr);
        if (prc == SQLITE_OK) {
            prc = sqlite3_step(probe);
            if (prc == SQLITE_ROW || prc == SQLITE_DONE)
                prc = SQLITE_OK;
        }
        if (prc != SQLITE_OK) {
            const std::string msg = sqlite3_errmsg(m_db);
            const int code = nativeCode(m_db, prc);
            sqlite3_finalize(probe);
            sqlite3_close(m_db);
            m_db = nullptr;
            throw CSqlException("Cannot open the database " + path + ": " + msg, code, {}, path);
        }
        sqlite3_finalize(probe);
        SqliteEngines& all = sqliteEngines();
        std::lock_guard<std::mutex> lock(all.mutex);
        all.engines.push_back(this);
    }

    ~SqliteEngine() override
    {
        {
            SqliteEngines& all = sqliteEngines();
            std::lock_guard<std::mutex> lock(all.mutex);
            all.engines.erase(std::remove(all.engines.begin(), all.engines.end(), this), all.engines.end());
        }
        // Readers still open keep their rows.
        DrainCursors();
        for (SqliteCursor* c : m_open)
            c->Detach();
        ForgetStatements();
        sqlite3_close(m_db);
    }

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    std::unique_ptr<SqlEngine> Reopen() const override { return std::make_unique<SqliteEngine>(m_path, false); }

    int Execute(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        // Writes and the ends of transactions go through here, reads never.
        DrainThreadCursors();
        sqlite3_stmt* st = Prepared(sql);
        Rewind rewind{st, true};
        bindAll(m_db, st, params, false);
        // sqlite3_changes keeps the count of the last insert, update or
        // delete through any other statement (a create or alter table leaves
        // it as it was): only a statement that moved the running total
        // changed rows itself.
        const sqlite3_int64 before = sqlite3_total_changes64(m_db);
        while (stepRow(m_db, st)) {
        }
        if (sqlite3_stmt_readonly(st) || sqlite3_total_changes64(m_db) == before)
            return 0;
        return sqlite3_changes(m_db);
    }

    SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        DrainCursors();
        sqlite3_stmt* st = Prepared(sql);
        Rewind rewind{st, true};
        bindAll(m_db, st, params, false);
        SqlRows out;
        bool row = stepRow(m_db, st);
        // The names after the first step: a statement kept from before a
        // change of the schema is prepared again by that step.
        names(st, out.names);
        while (row) {
            out.rows.emplace_back();
            readRow(st, out.rows.back());
            row = stepRow(m_db, st);
        }
        return out;
    }

    std::unique_ptr<SqlCursor> OpenCursor(const std::string& sql, const std::vector<SqlParam>& params,
                                          std::vector<std::string>& columnNames) override
    {
        DrainCursors();
        sqlite3_stmt* st = Prepared(sql);
        try {
            bindAll(m_db, st, params);
        } catch (...) {
            sqlite3_reset(st);
            throw;
        }
        auto cursor = std::make_unique<SqliteCursor>(this, m_db, st);
        m_open.push_back(cursor.get());
        cursor->Start();
        names(st, columnNames);
        return cursor;
    }

    int64_t LastIdentity() override { return sqlite3_last_insert_rowid(m_db); }

    std::vector<std::string> Tables() override
    {
        return FirstColumn("select name from sqlite_master where type = 'table' and name not like 'sqlite!_%' escape '!' order by rowid", {});
    }

    std::vector<std::string> Columns(const std::string& table) override
    {
        SqlParam p;
        p.value.type = SqlType::Text;
        p.value.s = table;
        return FirstColumn("select name from pragma_table_info(?1) order by cid", {p});
    }

    std::string KeyColumn(const std::string& table) override
    {
        SqlParam p;
        p.value.type = SqlType::Text;
        p.value.s = table;
        const std::vector<std::string> keys = FirstColumn("select name from pragma_table_info(?1) where pk > 0", {p});
        return keys.size() == 1 ? keys[0] : std::string();
    }

    std::string RowAddress() const override { return "rowid"; }

    int UpdateRow(const std::string& table, const std::string& keyColumn, const std::vector<std::string>& columns,
                  const std::vector<SqlParam>& values, const SqlValue& key, const std::vector<SqlParam>& match,
                  SqlValue& newKey) override
    {
        constexpr SqlDialect d = SqlDialect::Sqlite;
        std::string sql = SqlUpdateSet(table, columns, d);
        size_t n = columns.size() + 1;
        sql += " where " + (keyColumn.empty() ? RowAddress() : SqlQuoteName(keyColumn, d)) + " = " + SqlPlaceholder(n, d);
        std::vector<SqlParam> all = values;
        all.push_back({"rowkey", key});
        if (keyColumn.empty())
            for (const SqlParam& m : match) {
                sql += " and " + SqlQuoteName(m.name, d) + " is " + SqlPlaceholder(++n, d);
                all.push_back(m);
            }
        newKey = key;
        return Execute(sql, all);
    }

    void Forget(SqliteCursor* cursor) { m_open.erase(std::remove(m_open.begin(), m_open.end(), cursor), m_open.end()); }

private:
    // Gives a kept statement back for its next use, however the use ended.
    // Resets a statement at the end of a call; one whose values were bound
    // in place lets go of them too, so that it never holds a pointer into
    // values that are gone.
    struct Rewind {
        sqlite3_stmt* st;
        bool unbind = false;
        ~Rewind()
        {
            sqlite3_reset(st);
            if (unbind)
                sqlite3_clear_bindings(st);
        }
    };

    static void names(sqlite3_stmt* st, std::vector<std::string>& out)
    {
        const int n = sqlite3_column_count(st);
        out.clear();
        out.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            const char* name = sqlite3_column_name(st, c);
            out.emplace_back(name ? name : "");
        }
    }

    // The statement for sql, prepared on its first use and kept for the
    // connection's life. No cursor holds it: every entry point steps the
    // open cursors to their end first.
    sqlite3_stmt* Prepared(const std::string& sql)
    {
        auto it = m_statements.find(sql);
        if (it != m_statements.end())
            return it->second;
        if (m_statements.size() >= kStatementsKept)
            ForgetStatements();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK)
            fail(m_db, rc);
        if (!st)
            throw CSqlException("Empty SQL statement", CSqlException::kLayerError);
        m_statements.emplace(sql, st);
        return st;
    }

    void ForgetStatements()
    {
        for (auto& [sql, st] : m_statements)
            sqlite3_finalize(st);
        m_statements.clear();
    }

    // The open cursors of every connection this thread opened.
    void DrainThreadCursors()
    {
        std::vector<SqliteEngine*> mine;
        {
            SqliteEngines& all = sqliteEngines();
            std::lock_guard<std::mutex> lock(all.mutex);
            for (SqliteEngine* e : all.engines)
                if (e->m_owner == std::this_thread::get_id() && !e->m_open.empty())
                    mine.push_back(e);
        }
        DrainCursors();
        for (SqliteEngine* e : mine)
            e->DrainCursors();
    }

    void DrainCursors()
    {
        if (m_open.empty())
            return;
        const std::vector<SqliteCursor*> open = m_open;
        for (SqliteCursor* c : open)
            c->Drain();
    }

    // Statements of a connection that builds them from names (updates of
    // readers, the schema code) are many; more than this are prepared anew.
    static constexpr size_t kStatementsKept = 256;

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
    std::vector<SqliteCursor*> m_open;
    std::thread::id m_owner = std::this_thread::get_id();
};

SqliteCursor::~SqliteCursor()
{
    Finish();
}

void SqliteCursor::Start()
{
    m_hasRow = stepRow(m_db, m_stmt);
    if (!m_hasRow)
        Finish();
}

bool SqliteCursor::Next(std::vector<SqlValue>& row)
{
    if (m_next < m_pending.size()) {
        row = std::move(m_pending[m_next++]);
        return true;
    }
    if (m_error) {
        std::exception_ptr e = m_error;
        m_error = nullptr;
        std::rethrow_exception(e);
    }
    if (!m_stmt)
        return false;
    if (!m_hasRow)
        m_hasRow = stepRow(m_db, m_stmt);
    if (!m_hasRow) {
        Finish();
        return false;
    }
    readRow(m_stmt, row);
    m_hasRow = false;
    return true;
}

void SqliteCursor::Drain()
{
    if (!m_stmt)
        return;
    try {
        for (;;) {
            if (!m_hasRow)
                m_hasRow = stepRow(m_db, m_stmt);
            if (!m_hasRow)
                break;
            m_pending.emplace_back();
            readRow(m_stmt, m_pending.back());
            m_hasRow = false;
        }
    } catch (...) {
        // Told to the reader when it reaches the row that failed.
        m_error = std::current_exception();
    }
    Finish();
}

void SqliteCursor::Finish()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_stmt = nullptr;
    m_hasRow = false;
    if (m_engine)
        m_engine->Forget(this);
    m_engine = nullptr;
}

} // namespace

std::unique_ptr<SqlEngine> SqlOpenSqlite(const std::string& path, bool create)
{
    return std::make_unique<SqliteEngine>(path, create);
}

// Copies the database at source into a new file at target through SQLite's
// backup interface, which gives a consistent copy while others write.
bool SqlSqliteBackup(const std::string& source, const std::string& target, std::string* error)
{
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(target.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(src, 5000);
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            int rc;
            int waits = 0; // a writer that holds the file for over 10 s makes the backup fail
            do {
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(50);
            } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < 200);
            sqlite3_backup_finish(b);
            ok = rc == SQLITE_DONE && sqlite3_errcode(dst) == SQLITE_OK;
        }
    }
    if (!ok && error)
        *error = dst ? sqlite3_errmsg(dst) : (src ? sqlite3_errmsg(src) : "cannot open");
    // The source must be a database: a copy of anything else is no backup.
    sqlite3_close(src);
    sqlite3_close(dst);
    return ok;
}

bool SqlSqliteVacuumInto(const std::string& source, const std::string& target, std::string* error)
{
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(source.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        // The target is a bound value: no file name becomes SQL.
        if (sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(statement, 1, target.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK)
            ok = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_finalize(statement);
    }
    if (!ok && error)
        *error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return ok;
}
