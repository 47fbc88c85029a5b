/*
 * Runs select statements and keeps each result whole in memory as a table on a stack, so cells are
 * read without a live reader. openTable returns the table's index as its handle, and
 * deleteLastTable drops the newest, so tables are released in reverse order of opening. The
 * accessors check handle, row and column and fall back to an empty or default value. Edits go to
 * the database first and then to the copy in memory. Opening or closing the database discards all
 * tables and the remembered column names.
 */
#include "photo/catalogue/CHvDatabase_ex.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <span>

#include "photo/catalogue/CatalogueColumns.h"
#include "platform/PfArchive.h"
#include "util/db/HvDbBackup.h"
#include "util/sql/CSql.h"
#include "util/sql/CatalogConnection.h"

namespace pictavo {

namespace {

// The lambda takes each byte as unsigned char because std::tolower is undefined for negative
// values other than EOF.
std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A column name without the brackets an engine's reserved word wears.
std::string_view Bare(std::string_view name)
{
    // "[Size]" becomes "Size"; the length test keeps a lone bracket from matching as both ends.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        return name.substr(1, name.size() - 2);
    return name;
}

} // namespace

CHvDatabase_ex::CHvDatabase_ex(const std::string& databaseFile, void*, int)
    : m_file(databaseFile)
{
    // Failure does not throw: the object stays closed, with the reason in m_lastError.
    CHvDatabase_ex::OpenDB();
}

CHvDatabase_ex::~CHvDatabase_ex()
{
    CHvDatabase_ex::CloseDB();
}

bool CHvDatabase_ex::IsDBOpen() const
{
    return m_connection && m_connection->IsOpen();
}

bool CHvDatabase_ex::OpenDB()
{
    // Closing comes first, so a failed reopen leaves the catalogue closed and earlier handles
    // invalid.
    CHvDatabase_ex::CloseDB();
    // Opened in a local and moved into the member only on success, so a connection that failed to
    // open is never kept.
    auto connection = std::make_unique<CSqlConnection>();
    try {
        OpenCatalogConnection(*connection, m_file);
    } catch (const std::exception& e) {
        m_lastError = e.what();
        return false;
    }
    m_connection = std::move(connection);
    m_lastError.clear();
    return true;
}

void CHvDatabase_ex::CloseDB()
{
    m_tables.clear();
    m_columnsOf.clear();
    if (m_connection)
        m_connection->Close();
    m_connection.reset();
}

bool CHvDatabase_ex::backupDatabase(const std::string& path)
{
    return BackupDatabase(path);
}

CSqlConnection& CHvDatabase_ex::Connection() const
{
    // Throws instead of returning null, so code that builds a command needs no check of its own
    // but must run where the exception is caught.
    if (!m_connection)
        throw CSqlException("The catalogue is closed", CSqlException::kLayerError, {}, m_file);
    return *m_connection;
}

void CHvDatabase_ex::Report(const std::exception& error)
{
    // The message is kept even when showing errors is switched off.
    m_lastError = error.what();
    if (m_bReportErrors)
        DisplaySQLError(m_parent, error);
}

// Asks the schema once per table and remembers the names in lower case until the database is
// closed, so "[Size]" and "SIZE" both match "size". An empty answer is remembered too. Exceptions
// pass to the caller; openTable catches them.
bool CHvDatabase_ex::HasColumn(const std::string& table, std::string_view column)
{
    const std::string key = Lower(table);
    auto found = m_columnsOf.find(key);
    if (found == m_columnsOf.end()) {
        std::set<std::string> names;
        CSqlCommand cmd(Connection());
        CSqlDataReader r = cmd.QueryColumns(table);
        while (r.Read())
            names.insert(Lower(r.GetString("COLUMN_NAME")));
        found = m_columnsOf.emplace(key, std::move(names)).first;
    }
    // A table the schema query does not know keeps every column.
    return found->second.empty() || found->second.count(Lower(Bare(column))) > 0;
}

int CHvDatabase_ex::openTable(const std::string& statement)
{
    if (!IsDBOpen())
        return -1;
    try {
        Table table;
        std::string name;
        // This first call is only for the table's name; its expanded statement is dropped.
        ExpandSelectStar(statement, &name);
        // For a table with a known column list, the star is expanded again with HasColumn as
        // filter, so a listed column that this database lacks does not make the query fail. Other
        // statements skip that expansion.
        const std::string expanded = InKeyOrder(
            CatalogueColumns(name).empty()
                ? statement
                : ExpandSelectStar(statement, nullptr, [&](std::string_view c) { return HasColumn(name, c); }),
            name);
        table.name = name;
        CSqlCommand cmd(expanded, Connection());
        CSqlDataReader r = cmd.ExecuteQuery();
        const int fields = r.GetFieldCount();
        for (int c = 0; c < fields; ++c)
            table.columns.push_back(r.GetName(c));
        while (r.Read()) {
            std::vector<Cell> row(static_cast<size_t>(fields));
            for (int c = 0; c < fields; ++c) {
                Cell& cell = row[static_cast<size_t>(c)];
                // Null is kept apart from the bytes, so IsNull can tell it from an empty text.
                cell.null = r.IsDBNull(c);
                if (!cell.null)
                    r.GetString(c, cell.bytes);
            }
            table.rows.push_back(std::move(row));
        }
        // Pushed only once all rows are read, so a failure leaves the stack as it was. A caller
        // that gets -1 must not call deleteLastTable, which would drop a table opened earlier.
        m_tables.push_back(std::move(table));
        return static_cast<int>(m_tables.size()) - 1;
    } catch (const std::exception& e) {
        Report(e);
        return -1;
    }
}

void CHvDatabase_ex::deleteLastTable()
{
    if (!m_tables.empty())
        m_tables.pop_back();
}

// The pointer leads into the stack itself, so it must not be kept across opening or dropping a
// table.
const CHvDatabase_ex::Table* CHvDatabase_ex::At(int handle) const
{
    if (handle < 0 || handle >= static_cast<int>(m_tables.size()))
        return nullptr;
    return &m_tables[static_cast<size_t>(handle)];
}

const CHvDatabase_ex::Cell* CHvDatabase_ex::CellAt(int handle, int column, int row) const
{
    const Table* t = At(handle);
    if (!t)
        return nullptr;
    // Row -1 stands for the table's current record, which then passes the same range check as an
    // explicit row.
    if (row == -1)
        row = t->current;
    if (row < 0 || row >= static_cast<int>(t->rows.size()))
        return nullptr;
    const std::vector<Cell>& cells = t->rows[static_cast<size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size()))
        return nullptr;
    return &cells[static_cast<size_t>(column)];
}

int CHvDatabase_ex::RecordCount(int handle) const
{
    const Table* t = At(handle);
    return t ? static_cast<int>(t->rows.size()) : 0;
}

int CHvDatabase_ex::CurrentRecord(int handle) const
{
    const Table* t = At(handle);
    return t ? t->current : -1;
}

std::string CHvDatabase_ex::Value(int handle, int column, int row, int) const
{
    const Cell* cell = CellAt(handle, column, row);
    return cell && !cell->null ? cell->bytes : std::string();
}

bool CHvDatabase_ex::Value(int handle, int column, PfSerializable& object, int record) const
{
    const Cell* cell = CellAt(handle, column, record);
    if (!cell || cell->null || cell->bytes.empty())
        return false;
    // Bytes that do not load give false instead of an exception; the object may then be partly
    // filled.
    try {
        PfArchiveReader ar(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(cell->bytes.data()),
                                                         cell->bytes.size()));
        object.Load(ar);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::uint8_t> CHvDatabase_ex::Bytes(int handle, int column, int row) const
{
    const Cell* cell = CellAt(handle, column, row);
    if (!cell || cell->null)
        return {};
    return std::vector<std::uint8_t>(cell->bytes.begin(), cell->bytes.end());
}

bool CHvDatabase_ex::IsNull(int handle, int column, int row) const
{
    const Cell* cell = CellAt(handle, column, row);
    return !cell || cell->null;
}

int CHvDatabase_ex::IntValue(int handle, int column, int defaultValue, int row) const
{
    const Cell* cell = CellAt(handle, column, row);
    // The default answers only for a cell that does not exist. A null cell gives 0, and other
    // cells go through CatalogueInt, so text without leading digits also gives 0.
    if (!cell)
        return defaultValue;
    return cell->null ? 0 : CatalogueInt(cell->bytes);
}

int CHvDatabase_ex::fillList(int handle, int column, PfArray<std::string>& list, int kind) const
{
    // Appends one entry per row, empty for a null cell or a bad column, so the new entries stay in
    // step with the row numbers.
    const int rows = RecordCount(handle);
    for (int row = 0; row < rows; ++row)
        list.Add(Value(handle, column, row, kind));
    return rows;
}

bool CHvDatabase_ex::addRecord(int handle, void*, bool current)
{
    if (handle < 0 || handle >= static_cast<int>(m_tables.size()) || m_tables[static_cast<size_t>(handle)].name.empty())
        return false;
    Table& t = m_tables[static_cast<size_t>(handle)];
    if (t.columns.empty())
        return false;
    try {
        CSqlCommand cmd(Connection());
        // The insert names the second column, so a table opened with one column cannot take a
        // record.
        if (t.columns.size() < 2)
            return false;
        // A row of defaults: the counter makes the key, the second column
        // starts empty.
        cmd.ExecuteNonQuery("insert into " + t.name + " (" + t.columns[1] + ") values (NULL)");
        // Read through the same command that inserted the row. It becomes cell 0, which setValue
        // later uses to find the row in the database.
        const int key = cmd.GetIdentity();
        std::vector<Cell> row(t.columns.size());
        row[0].bytes = std::to_string(key);
        row[0].null = false;
        t.rows.push_back(std::move(row));
        // Making the new row current lets the caller fill it through row -1.
        if (current)
            t.current = static_cast<int>(t.rows.size()) - 1;
        return true;
    } catch (const std::exception& e) {
        Report(e);
        return false;
    }
}

bool CHvDatabase_ex::setValue(const std::string& text, int handle, int column, int row)
{
    if (handle < 0 || handle >= static_cast<int>(m_tables.size()))
        return false;
    Table& t = m_tables[static_cast<size_t>(handle)];
    if (row == -1)
        row = t.current;
    // Column 0 is refused because it holds the key that the update searches by, so the table must
    // have been opened with its key as first column.
    if (t.name.empty() || column <= 0 || column >= static_cast<int>(t.columns.size()) || row < 0 ||
        row >= static_cast<int>(t.rows.size()))
        return false;
    Cell& key = t.rows[static_cast<size_t>(row)][0];
    if (key.null)
        return false;
    try {
        // The names come from the table's own columns, the values are bound.
        CSqlCommand cmd("update " + t.name + " set " + t.columns[static_cast<size_t>(column)] + " = @Value where " +
                            t.columns[0] + " = @Key",
                        Connection());
        cmd.AddParameter("@Value", text);
        int keyNumber = 0;
        // The key is bound as a number only when the whole text parses: "42" is bound as 42, while
        // "42a" or a number too large for int is bound as text.
        const auto parsed = std::from_chars(key.bytes.data(), key.bytes.data() + key.bytes.size(), keyNumber);
        if (parsed.ec == std::errc() && parsed.ptr == key.bytes.data() + key.bytes.size())
            cmd.AddParameter("@Key", keyNumber);
        else
            cmd.AddParameter("@Key", key.bytes);
        cmd.ExecuteNonQuery();
        // The copy changes only after the database has accepted the update. Other open tables
        // showing the same row keep their old value.
        Cell& cell = t.rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
        cell.bytes = text;
        cell.null = false;
        return true;
    } catch (const std::exception& e) {
        Report(e);
        return false;
    }
}

// Replaces each "%d" in turn: "a = %d and b = %d" with 7 and 8 gives "a = 7 and b = 8". Marks
// beyond the last id stay in the text, and surplus ids are ignored.
std::string FormatQuery(const char* pattern, std::initializer_list<int> ids)
{
    std::string out;
    const std::string_view text(pattern);
    auto next = ids.begin();
    size_t pos = 0;
    for (;;) {
        const size_t mark = text.find("%d", pos);
        if (mark == std::string_view::npos || next == ids.end()) {
            out.append(text.substr(pos));
            return out;
        }
        out.append(text.substr(pos, mark - pos));
        out += std::to_string(*next++);
        pos = mark + 2;
    }
}

// Reads leading digits after optional spaces and one sign, and ignores the rest: " -12.5" gives
// -12, while "" and "abc" give 0.
int CatalogueInt(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    long long value = 0;
    for (; first < last && std::isdigit(static_cast<unsigned char>(*first)); ++first) {
        value = value * 10 + (*first - '0');
        // Stops before long long could overflow. The limit is one above INT32_MAX so that
        // "-2147483648" is read in full; "99999999999" stops at 9999999999 and is clamped to
        // 2147483647.
        if (value > static_cast<long long>(INT32_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace pictavo
