// The embedded engine: the suite's database files are SQLite databases.
#include <sqlite3.h>

#include <cstring>

#include "util/db/CSql.h"
#include "util/db/SqlEngine.h"

namespace {

// SQLite reports an existing column only in its message.
int nativeCode(sqlite3* db, int rc)
{
    const char* msg = db ? sqlite3_errmsg(db) : "";
    if (std::strncmp(msg, "duplicate column name", 21) == 0)
        return CSqlException::kColumnExists;
    // The extended code tells apart failures that share a primary code: a broken unique constraint
    // gives 2067 (19 + 8 * 256) where the primary code is plain 19. Without a connection, rc is
    // the best there is.
    return db ? sqlite3_extended_errcode(db) : rc;
}

// Reads the connection's last error, so it must be called straight after the failing call, before
// another SQLite call on the same connection replaces the message.
[[noreturn]] void fail(sqlite3* db, int rc, const std::string& context = {})
{
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (!context.empty())
        msg = context + ": " + msg;
    throw CSqlException(msg, nativeCode(db, rc));
}

// One prepared statement, owned from construction to the end of the scope. It borrows the
// connection, which has to outlive it; copying is off because two owners would finalize the same
// handle twice.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : m_db(db)
    {
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, &tail);
        // A throw here skips the destructor, but SQLite leaves m_stmt null when preparing fails,
        // so nothing is left to finalize.
        if (rc != SQLITE_OK)
            fail(db, rc);
        // SQLite accepts blank or comment-only text and reports success with a null statement, so
        // this case needs its own check.
        if (!m_stmt)
            throw CSqlException("Empty SQL statement", CSqlException::kLayerError);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by position; the parameters' names play no part. SQLite's count is the highest
    // parameter number, so a statement that uses ?1 twice still takes one value.
    void Bind(const std::vector<SqlParam>& params)
    {
        if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(m_stmt))
            throw CSqlException("The statement's parameters and the values bound to them differ in number",
                                CSqlException::kLayerError);
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlValue& v = params[i].value;
            // SQLite numbers parameters from 1, the vector from 0.
            const int at = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            switch (v.type) {
            case SqlType::Null: rc = sqlite3_bind_null(m_stmt, at); break;
            case SqlType::Integer: rc = sqlite3_bind_int64(m_stmt, at, v.i); break;
            case SqlType::Real: rc = sqlite3_bind_double(m_stmt, at, v.r); break;
            case SqlType::Text:
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's strings need
                // not live as long as the statement. The explicit length keeps zero bytes inside
                // the text.
                rc = sqlite3_bind_text(m_stmt, at, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
                break;
            case SqlType::Blob:
                // An empty string still has a non-null data pointer, so an empty blob is bound as
                // a blob of length 0 and not as NULL.
                rc = sqlite3_bind_blob(m_stmt, at, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
                break;
            }
            if (rc != SQLITE_OK)
                fail(m_db, rc);
        }
    }

    // True means a row is ready to be read, false that the statement has finished; an error leaves
    // through the exception.
    bool Step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(m_db, rc);
    }

    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// One connection to one database file. Statements live only inside the methods that run them, so
// none is still open when the destructor closes the connection.
class SqliteEngine final : public SqlEngine {
public:
    SqliteEngine(const std::string& path, bool create) : m_path(path)
    {
        // Without the create flag a missing file is an error instead of a new, empty database.
        // FULLMUTEX has SQLite serialize calls from several threads on this connection.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
        if (create)
            flags |= SQLITE_OPEN_CREATE;
        const int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still hands back a connection that holds the reason and must
            // be closed. The message and code are copied first, as closing frees them.
            std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
            const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
            sqlite3_close(m_db);
            m_db = nullptr;
            throw CSqlException("Cannot open the database " + path + ": " + msg, code);
        }
        sqlite3_extended_result_codes(m_db, 1);
        // Another program of the suite may be writing; wait for it a while.
        sqlite3_busy_timeout(m_db, 5000);
        try {
            // SQLite reads the file only on first use: find a file that is
            // not a database now, not at the first query.
            Statement probe(m_db, "select count(*) from sqlite_master");
            probe.Step();
        } catch (const CSqlException& e) {
            // The destructor does not run when a constructor throws, so the connection is closed
            // here. The probe has been finalized by now, having left its scope; an open statement
            // would make sqlite3_close refuse.
            sqlite3_close(m_db);
            m_db = nullptr;
            throw CSqlException("Cannot open the database " + path + ": " + e.GetErrorMessage(), e.GetNativeError());
        }
    }
    ~SqliteEngine() override { sqlite3_close(m_db); }

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    std::unique_ptr<SqlEngine> Reopen() const override { return std::make_unique<SqliteEngine>(m_path, false); }

    int Execute(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        Statement st(m_db, sql);
        st.Bind(params);
        // sqlite3_changes keeps the count of the last insert, update or
        // delete through any other statement (a create or alter table leaves
        // it as it was): only a statement that moved the running total
        // changed rows itself.
        const sqlite3_int64 before = sqlite3_total_changes64(m_db);
        // Rows the statement returns are dropped, but it has to be stepped to its end to complete.
        while (st.Step()) {
        }
        if (sqlite3_stmt_readonly(st.get()) || sqlite3_total_changes64(m_db) == before)
            return 0;
        // Counts the rows changed directly, without those changed by triggers: a delete of 1 row
        // whose trigger inserts 2 moves the running total by 3 and returns 1.
        return sqlite3_changes(m_db);
    }

    SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        Statement st(m_db, sql);
        st.Bind(params);
        SqlRows out;
        const int n = sqlite3_column_count(st.get());
        // The names are read before the first step, so a result without rows still has its column
        // names.
        for (int c = 0; c < n; ++c) {
            const char* name = sqlite3_column_name(st.get(), c);
            out.names.emplace_back(name ? name : "");
        }
        while (st.Step()) {
            std::vector<SqlValue> row(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c) {
                SqlValue& v = row[static_cast<size_t>(c)];
                // The type is asked for before the value is read, because reading may convert the
                // value and leave its type undefined. It is the type of this row's value, so it
                // can differ from row to row in one column.
                switch (sqlite3_column_type(st.get(), c)) {
                case SQLITE_INTEGER:
                    v.type = SqlType::Integer;
                    v.i = sqlite3_column_int64(st.get(), c);
                    break;
                case SQLITE_FLOAT:
                    v.type = SqlType::Real;
                    v.r = sqlite3_column_double(st.get(), c);
                    break;
                case SQLITE_TEXT: {
                    v.type = SqlType::Text;
                    const unsigned char* p = sqlite3_column_text(st.get(), c);
                    // The byte count is asked for after the text pointer, so it is the length of
                    // the UTF-8 form, zero bytes inside it included.
                    v.s.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st.get(), c)));
                    break;
                }
                case SQLITE_BLOB: {
                    v.type = SqlType::Blob;
                    const void* p = sqlite3_column_blob(st.get(), c);
                    const int len = sqlite3_column_bytes(st.get(), c);
                    // SQLite gives a null pointer for a blob of length 0; the value then stays
                    // empty but keeps the type Blob, apart from NULL.
                    if (p && len > 0)
                        v.s.assign(static_cast<const char*>(p), static_cast<size_t>(len));
                    break;
                }
                default:
                    break;
                }
            }
            out.rows.push_back(std::move(row));
        }
        return out;
    }

    int64_t LastIdentity() override { return sqlite3_last_insert_rowid(m_db); }

    std::vector<std::string> Tables() override
    {
        // The escape makes the underscore literal, so SQLite's own sqlite_ tables are left out
        // while a name such as sqliteData stays in. Views are not listed.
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
        // pk is a column's place in the primary key, from 1, and 0 outside it. A key of two
        // columns gives two names and so an empty result, as does a table without a key; UpdateRow
        // takes an empty name as the sign to go by rowid.
        return keys.size() == 1 ? keys[0] : std::string();
    }

    std::string RowAddress() const override { return "rowid"; }

    int UpdateRow(const std::string& table, const std::string& keyColumn, const std::vector<std::string>& columns,
                  const std::vector<SqlParam>& values, const SqlValue& key, const std::vector<SqlParam>& match,
                  SqlValue& newKey) override
    {
        constexpr SqlDialect d = SqlDialect::Sqlite;
        std::string sql = SqlUpdateSet(table, columns, d);
        // The new values take the placeholders 1 to columns.size() and the key the next one. With
        // two columns and no key column, the rowid is number 3 and the match values follow from 4;
        // all must be filled in that same order.
        size_t n = columns.size() + 1;
        sql += " where " + (keyColumn.empty() ? RowAddress() : SqlQuoteName(keyColumn, d)) + " = " + SqlPlaceholder(n, d);
        std::vector<SqlParam> all = values;
        all.push_back({"rowkey", key});
        if (keyColumn.empty())
            for (const SqlParam& m : match) {
                // A rowid alone may by now belong to a changed or different row, so the match
                // values must agree too, or 0 rows are updated. "is" also holds between two NULLs,
                // where "=" would not.
                sql += " and " + SqlQuoteName(m.name, d) + " is " + SqlPlaceholder(++n, d);
                all.push_back(m);
            }
        newKey = key;
        return Execute(sql, all);
    }

    sqlite3* Handle() const { return m_db; }

private:
    std::string m_path;
    sqlite3* m_db = nullptr;
};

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
    // The target is opened, and so possibly created, only once the source has opened.
    if (sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(target.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(src, 5000);
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            int rc;
            int waits = 0; // a writer that holds the file for over 10 s makes the backup fail
            do {
                // -1 asks for all remaining pages in one step; the loop is there to try again when
                // a lock gets in the way.
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(50);
            } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < 200);
            // Finishing releases the backup and leaves a step's error on the target connection,
            // where the check below and the message are read from. It also has to come before the
            // connections are closed.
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
