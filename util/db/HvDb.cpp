/*
 * Runs SQL statements over one connection and turns most failures after opening into fallback
 * values. HvDb passes its connection to a new HvQuery or HvUpdate, whose constructor executes the
 * statement at once and keeps the reader. A null reader marks a failed statement, and the
 * accessors test for it before use. Some failures are shown to the user, while row reading, number
 * reading and null tests fail silently. Opening the connection is the exception: its errors reach
 * the caller.
 */
#include "util/db/HvDb.h"

#include <cctype>
#include <cstdlib>

#include "base/hv/HvData.h"

namespace {

// Trimmed in place: a text without white space at its ends (nearly every
// catalogue text) is handed on without a second copy.
void trimInPlace(std::string& s)
{
    // The end is cut first, so the erase at the front has fewer characters to move. The casts keep
    // bytes above 127 from reaching isspace as negative values, which is undefined.
    size_t e = s.size();
    while (e > 0 && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    s.resize(e);
    size_t b = 0;
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    if (b > 0)
        s.erase(0, b);
}

std::string trim(std::string s)
{
    trimInPlace(s);
    return s;
}

// A reader call of the forgiving layer: without a reader, or when the call
// fails, the fallback; a failure is shown (there is no parent to show it over).
template <class Result, class Call>
Result shownOnFailure(const std::unique_ptr<CSqlDataReader>& reader, Result fallback, Call call)
{
    // A null reader gives the fallback without a message, since the constructor has already dealt
    // with the failed statement.
    if (!reader)
        return fallback;
    try {
        return call(*reader);
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return fallback;
    }
}

// The form for calls without a result; the number of arguments selects it.
template <class Call>
void shownOnFailure(const std::unique_ptr<CSqlDataReader>& reader, Call call)
{
    if (!reader)
        return;
    try {
        call(*reader);
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
    }
}

} // namespace

void HvDbBind(CSqlCommand& cmd, const HvDbParams& params)
{
    // The visit picks the AddParameter overload from the type the variant holds, so an int is
    // bound as an int and not as text.
    for (const HvDbParam& p : params)
        std::visit([&](const auto& v) { cmd.AddParameter(p.name, v); }, p.value);
}

// --- HvDb ---

HvDb::HvDb(const std::string& databaseFile)
{
    // The target has to be set before Open, which uses it. An exception here leaves no HvDb object
    // behind.
    m_connection.SetDatabaseFile(databaseFile);
    m_connection.Open();
}

HvDb::HvDb(const std::string& source, int connectionType)
{
    m_connection.SetDatabaseConnection(source, connectionType);
    m_connection.Open();
}

HvDb::~HvDb() = default;

HvQuery* HvDb::CreateQuery(const std::string& statement, PfWindow* parent) const
{
    return new HvQuery(m_connection, statement, parent, false);
}

HvQuery* HvDb::CreateQuery(const std::string& statement, const HvDbParams& params, PfWindow* parent) const
{
    return new HvQuery(m_connection, statement, params, parent, false);
}

HvUpdate* HvDb::CreateUpdate(const std::string& statement, PfWindow* parent) const
{
    return new HvUpdate(m_connection, statement, parent);
}

HvUpdate* HvDb::CreateUpdate(const std::string& statement, const HvDbParams& params, PfWindow* parent) const
{
    return new HvUpdate(m_connection, statement, params, parent);
}

bool HvDb::ExecuteNonQuery(const std::string& statement) const
{
    return ExecuteNonQuery(statement, {});
}

bool HvDb::ExecuteNonQuery(const std::string& statement, const HvDbParams& params) const
{
    try {
        CSqlCommand cmd(statement, m_connection);
        HvDbBind(cmd, params);
        // False does not prove an error: an update that matches no row also gives false.
        return cmd.ExecuteNonQuery() > 0;
    } catch (const CSqlException& e) {
        // Staying silent here lets a statement that adds a column be run again on a database that
        // already has it. This handler must stand before the general one, as the first match is
        // taken.
        if (e.GetNativeError(0) != CSqlException::kColumnExists)
            DisplaySQLError(nullptr, e);
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
    }
    return false;
}

std::string HvDb::SQLQuotedString(const std::string& text)
{
    if (text.find('\'') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size() + 4);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\'') {
            out += text[i];
            continue;
        }
        // Quotes are taken in pairs from the left: a run of three gives one kept pair and one
        // doubled quote, four in all. Text that has been through here once therefore comes out
        // unchanged a second time.
        if (i + 1 < text.size() && text[i + 1] == '\'') {
            out += "''"; // already escaped
            ++i;
            continue;
        }
        out += "''";
    }
    return out;
}

// --- HvQuery ---

HvQuery::HvQuery(CSqlConnection& connection, const std::string& statement, PfWindow* parent, bool updateable)
    : HvQuery(connection, statement, HvDbParams{}, parent, updateable)
{
}

HvQuery::HvQuery(CSqlConnection& connection, const std::string& statement, const HvDbParams& params, PfWindow* parent,
                 bool updateable)
{
    // Nothing caught here leaves the constructor, so callers always get an object and learn of
    // failure through IsValid. A CException is shown over parent; anything else only leaves the
    // query invalid. The reader outlives the command, which ends with this block.
    try {
        CSqlCommand cmd(statement, connection);
        HvDbBind(cmd, params);
        m_reader = std::make_unique<CSqlDataReader>(updateable ? cmd.ExecuteUpdateableQuery() : cmd.ExecuteQuery());
    } catch (const CException& e) {
        DisplaySQLError(parent, e);
        m_reader.reset();
    } catch (...) {
        m_reader.reset();
    }
}

HvQuery::~HvQuery()
{
    // Closing explicitly lets a failure be shown; an exception escaping a destructor would end the
    // program.
    shownOnFailure(m_reader, [](CSqlDataReader& r) { r.Close(); });
}

bool HvQuery::Read()
{
    if (!m_reader)
        return false;
    try {
        // The end of the rows, an invalid query and a failed read all give false, so a reading
        // loop stops in each case.
        return m_reader->Read();
    } catch (...) {
        return false;
    }
}

std::string HvQuery::GetString(int column) const
{
    return shownOnFailure(m_reader, std::string(), [&](CSqlDataReader& r) { return trim(r.GetString(column)); });
}

void HvQuery::GetString(int column, std::string& out) const
{
    // Cleared first, so an invalid query does not leave the previous row's text in out.
    out.clear();
    shownOnFailure(m_reader, [&](CSqlDataReader& r) {
        r.GetString(column, out);
        trimInPlace(out);
    });
}

int HvQuery::GetInteger(int column, int defaultValue) const
{
    // The null test lies inside the guarded call too, so a failure in either step gives the
    // default.
    return shownOnFailure(m_reader, defaultValue, [&](CSqlDataReader& r) {
        return r.IsDBNull(column) ? defaultValue : r.GetInt32(column);
    });
}

double HvQuery::GetData(int column, unsigned kind, double defaultValue) const
{
    if (!m_reader)
        return defaultValue;
    try {
        // Null must be told apart before the text is parsed, because parsing an empty text would
        // give 0 instead of the default.
        if (m_reader->IsDBNull(column))
            return defaultValue;
        const std::string text = m_reader->GetString(column);
        return HvData::ParseDouble(text.c_str(), kind);
    } catch (...) {
        return defaultValue;
    }
}

std::vector<uint8_t> HvQuery::GetBinary(int column) const
{
    return shownOnFailure(m_reader, std::vector<uint8_t>(), [&](CSqlDataReader& r) { return r.GetBinary(column); });
}

int HvQuery::GetRowCount() const
{
    return m_reader ? m_reader->GetRowCount() : 0;
}

bool HvQuery::IsDBNull(int column) const
{
    try {
        // An invalid query or a failed lookup counts as null, which sends callers down their path
        // for a missing value.
        return !m_reader || m_reader->IsDBNull(column);
    } catch (...) {
        return true;
    }
}

bool HvQuery::IsDBNull(const std::string& column) const
{
    try {
        return !m_reader || m_reader->IsDBNull(column);
    } catch (...) {
        return true;
    }
}

// --- HvUpdate ---

HvUpdate::HvUpdate(CSqlConnection& connection, const std::string& statement, PfWindow* parent)
    : HvQuery(connection, statement, parent, true)
{
}

// Passing true selects the updateable query, which the setters and Update rely on.
HvUpdate::HvUpdate(CSqlConnection& connection, const std::string& statement, const HvDbParams& params, PfWindow* parent)
    : HvQuery(connection, statement, params, parent, true)
{
}

void HvUpdate::SetString(int column, const std::string& text)
{
    // The text is written untrimmed, though GetString trims on reading: " a " written here reads
    // back as "a".
    shownOnFailure(m_reader, [&](CSqlDataReader& r) { r.SetString(column, text); });
}

void HvUpdate::SetBoolean(int column, bool value)
{
    shownOnFailure(m_reader, [&](CSqlDataReader& r) { r.SetBoolean(column, value); });
}

void HvUpdate::SetBinary(int column, const std::vector<uint8_t>& bytes)
{
    // For an empty vector the pointer may be null, with a size of 0.
    shownOnFailure(m_reader, [&](CSqlDataReader& r) { r.SetBinary(column, bytes.data(), bytes.size()); });
}

void HvUpdate::Update()
{
    // A failure is shown but not returned, so the caller cannot tell from this call whether the
    // row was written.
    shownOnFailure(m_reader, [&](CSqlDataReader& r) { r.Update(); });
}
