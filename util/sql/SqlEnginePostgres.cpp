// The server engine: a PostgreSQL database (or one schema of it, chosen by the
// connection text's search_path) through libpq.
#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "util/sql/CSql.h"
#include "util/sql/SqlEngine.h"

namespace {

// PostgreSQL's fixed numbers of its built-in types, by which Query chooses the form of a value. A
// type not listed, such as text or timestamp, is handed on as text.
constexpr Oid kOidBool = 16, kOidBytea = 17, kOidInt8 = 20, kOidInt2 = 21, kOidInt4 = 23, kOidOid = 26,
              kOidFloat4 = 700, kOidFloat8 = 701, kOidNumeric = 1700;

// Without a processor of its own libpq prints the server's notices to stderr.
void quietNotices(void*, const char*) {}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// libpq ends its messages with a newline, which would otherwise end up in the exception text. Null
// gives an empty string.
std::string trimmed(const char* text)
{
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// Owns one server connection from constructor to destructor. Statements go through Run, which
// throws on failure, so the other methods only handle results that succeeded. OpenCursor is not
// overridden, so readers get null from it and take whole results from Query.
class PgEngine final : public SqlEngine {
public:
    explicit PgEngine(const std::string& connection) : m_connection(connection)
    {
        m_conn = PQconnectdb(connection.c_str());
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
            // libpq's message names the server and the user, never the password.
            std::string msg = m_conn ? trimmed(PQerrorMessage(m_conn)) : "out of memory";
            // A failed connection must be released too, and here, since the destructor does not
            // run when the constructor throws. The message is copied first because it belongs to
            // the connection.
            PQfinish(m_conn);
            m_conn = nullptr;
            throw CSqlException("Cannot connect to the database server: " + msg, SqlPackSqlState("08001"), "08001");
        }
        PQsetNoticeProcessor(m_conn, quietNotices, nullptr);
        // SqlValue holds text as UTF-8, whatever encoding the database itself uses.
        PQsetClientEncoding(m_conn, "UTF8");
    }
    ~PgEngine() override { PQfinish(m_conn); }

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }
    // The new engine is a session of its own, so LastIdentity there does not see numbers drawn
    // here.
    std::unique_ptr<SqlEngine> Reopen() const override { return std::make_unique<PgEngine>(m_connection); }

    int Execute(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        Result r = Run(sql, params);
        const char* n = PQcmdTuples(r.get());
        // The count is an empty string for statements that touch no rows, such as create table;
        // they give 0.
        return n && *n ? std::atoi(n) : 0;
    }

    SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        Result r = Run(sql, params);
        SqlRows out;
        const int cols = PQnfields(r.get());
        const int rows = PQntuples(r.get());
        for (int c = 0; c < cols; ++c)
            out.names.emplace_back(PQfname(r.get(), c));
        out.rows.reserve(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i) {
            std::vector<SqlValue> row(static_cast<size_t>(cols));
            for (int c = 0; c < cols; ++c) {
                // The value keeps its default type Null. Without this test a null would look like
                // an empty text, as PQgetvalue returns "" for both.
                if (PQgetisnull(r.get(), i, c))
                    continue;
                SqlValue& v = row[static_cast<size_t>(c)];
                const char* text = PQgetvalue(r.get(), i, c);
                switch (PQftype(r.get(), c)) {
                case kOidBool:
                    v.type = SqlType::Integer;
                    // In text form the server sends a boolean as "t" or "f".
                    v.i = text[0] == 't' ? 1 : 0;
                    break;
                case kOidInt2:
                case kOidInt4:
                case kOidInt8:
                case kOidOid:
                    v.type = SqlType::Integer;
                    v.i = std::strtoll(text, nullptr, 10);
                    break;
                case kOidFloat4:
                case kOidFloat8:
                // A numeric is read into a double too, so digits beyond a double's precision are
                // lost.
                case kOidNumeric:
                    v.type = SqlType::Real;
                    // The server's own form ("-1.5e-07", "Infinity", "NaN"), read
                    // without the C locale.
                    std::from_chars(text, text + std::strlen(text), v.r);
                    break;
                case kOidBytea: {
                    v.type = SqlType::Blob;
                    size_t len = 0;
                    // Turns the server's escaped text back into bytes in a buffer that libpq
                    // allocates, hence PQfreemem after the copy. The length is needed because the
                    // bytes may contain zeros.
                    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &len);
                    if (bytes) {
                        v.s.assign(reinterpret_cast<const char*>(bytes), len);
                        PQfreemem(bytes);
                    }
                    break;
                }
                default:
                    v.type = SqlType::Text;
                    v.s.assign(text, static_cast<size_t>(PQgetlength(r.get(), i, c)));
                    break;
                }
            }
            out.rows.push_back(std::move(row));
        }
        return out;
    }

    int64_t LastIdentity() override
    {
        // lastval() is the number last drawn from any sequence in this session. Before the first
        // one the server reports an error, which Run throws.
        SqlRows r = Query("select lastval()", {});
        return r.rows.empty() ? -1 : r.rows[0][0].i;
    }

    std::vector<std::string> Tables() override
    {
        return FirstColumn("select table_name from information_schema.tables"
                           " where table_schema = current_schema() and table_type = 'BASE TABLE'"
                           " order by table_name",
                           {});
    }

    std::vector<std::string> Columns(const std::string& table) override
    {
        SqlParam p;
        p.value.type = SqlType::Text;
        p.value.s = table;
        // The table name is lowered because the layer's quoted names are made in lower case.
        return FirstColumn("select column_name from information_schema.columns"
                           " where table_schema = current_schema() and table_name = lower($1)"
                           " order by ordinal_position",
                           {p});
    }

    std::string KeyColumn(const std::string& table) override
    {
        SqlParam p;
        p.value.type = SqlType::Text;
        // to_regclass reads its argument as an SQL name, so it has to be quoted like one. For an
        // unknown table it gives null, no row matches, and the key comes back empty.
        p.value.s = SqlQuoteName(table, SqlDialect::Postgres);
        const std::vector<std::string> keys =
            FirstColumn("select a.attname from pg_index i"
                        " join pg_attribute a on a.attrelid = i.indrelid and a.attnum = any(i.indkey)"
                        " where i.indrelid = to_regclass($1) and i.indisprimary",
                        {p});
        // The query gives one row per key column, so a key of two columns gives two names and
        // counts as none.
        return keys.size() == 1 ? keys[0] : std::string();
    }

    std::string RowAddress() const override { return "ctid"; }

    int UpdateRow(const std::string& table, const std::string& keyColumn, const std::vector<std::string>& columns,
                  const std::vector<SqlParam>& values, const SqlValue& key, const std::vector<SqlParam>& match,
                  SqlValue& newKey) override
    {
        constexpr SqlDialect d = SqlDialect::Postgres;
        std::string sql = SqlUpdateSet(table, columns, d);
        size_t n = columns.size() + 1;
        std::vector<SqlParam> all = values;
        // The order in all must follow the placeholder numbers: values, then the key, then match.
        // With two columns the values are $1 and $2, the key $3 and the first match value $4.
        all.push_back({"rowkey", key});
        newKey = key;
        if (!keyColumn.empty()) {
            sql += " where " + SqlQuoteName(keyColumn, d) + " = " + SqlPlaceholder(n, d);
            return Execute(sql, all);
        }
        // The address travels as text, such as "(0,5)", and is cast to the type of ctid.
        sql += " where ctid = " + SqlPlaceholder(n, d) + "::tid";
        for (const SqlParam& m : match) {
            // "=" gives null when both sides are null, and the row would not be found; "is not
            // distinct from" is true then.
            sql += " and " + SqlQuoteName(m.name, d) + " is not distinct from " + SqlPlaceholder(++n, d);
            all.push_back(m);
        }
        // An update writes a new version of the row at another address, so the new ctid is fetched
        // in the same statement.
        SqlRows r = Query(sql + " returning ctid", all);
        // The row is gone, has moved or no longer holds the values read; newKey still has the old
        // address.
        if (r.rows.empty())
            return 0;
        newKey = r.rows[0][0];
        return static_cast<int>(r.rows.size());
    }

private:
    Result Run(const std::string& sql, const std::vector<SqlParam>& params)
    {
        const int n = static_cast<int>(params.size());
        // values points into these strings, so they must live until PQexecParams returns. The
        // vector has its full size from the start, as growing it could move the strings.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        std::vector<int> lengths(params.size(), 0), formats(params.size(), 0);
        std::vector<Oid> types(params.size(), 0); // 0: the server infers from the statement
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlValue& v = params[i].value;
            switch (v.type) {
            // The pointer stays null, which libpq sends as an SQL null.
            case SqlType::Null: break;
            case SqlType::Integer: texts[i] = std::to_string(v.i); values[i] = texts[i].c_str(); break;
            case SqlType::Real: {
                char buf[40];
                // Seventeen significant digits bring a double back exactly, and to_chars writes a
                // decimal point in any locale.
                texts[i].assign(buf, std::to_chars(buf, buf + sizeof buf, v.r, std::chars_format::general, 17).ptr);
                values[i] = texts[i].c_str();
                break;
            }
            case SqlType::Text: values[i] = v.s.c_str(); break;
            case SqlType::Blob:
                // Blobs go in binary format, so nothing is escaped, but the length must be given.
                // Text parameters end at their zero byte, and libpq ignores their length.
                values[i] = v.s.data();
                lengths[i] = static_cast<int>(v.s.size());
                formats[i] = 1;
                types[i] = kOidBytea;
                break;
            }
        }
        // The last argument asks for results in text form, which the parsing in Query depends on.
        Result r(PQexecParams(m_conn, sql.c_str(), n, types.data(), values.data(), lengths.data(), formats.data(), 0));
        const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
            return r;
        const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        // A lost connection brings no SQLSTATE from the server, so the one for a connection
        // failure, 08006, stands in.
        std::string sqlState = state ? state : "08006";
        std::string msg = trimmed(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(m_conn));
        if (msg.empty())
            msg = trimmed(PQerrorMessage(m_conn));
        // Drops the eight characters of the server's prefix: "ERROR:" and two spaces.
        if (msg.rfind("ERROR:  ", 0) == 0)
            msg.erase(0, 8);
        // 42701 is PostgreSQL's state for a duplicate column. It gets the layer's own code; other
        // states are packed into an int.
        const int code = sqlState == "42701" ? CSqlException::kColumnExists : SqlPackSqlState(sqlState);
        throw CSqlException(msg, code, sqlState);
    }

    // Kept so that Reopen can connect again with the same text.
    std::string m_connection;
    PGconn* m_conn = nullptr;
};

} // namespace

std::unique_ptr<SqlEngine> SqlOpenPostgres(const std::string& connection)
{
    return std::make_unique<PgEngine>(connection);
}
