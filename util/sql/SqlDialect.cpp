// Mapping of the suite's statements (written once, in the forms the Jet
// databases took) into SQLite's and PostgreSQL's SQL.
#include <algorithm>
#include <cctype>

#include "util/sql/CSql.h"
#include "util/sql/SqlDialect.h"

namespace {

// Other is a single character such as a comma, operator or parenthesis, except that a number is
// also Other and stays whole.
enum class TokKind { Space, Word, String, QuotedName, Bracket, Param, Other };

// The text is kept exactly as written, with its quotes, brackets or "@", so joining the texts of
// all tokens gives the statement back. SqlMakeUpdateable relies on that.
struct Tok {
    TokKind kind;
    std::string text;
};

// The cast matters: isalpha is undefined for a negative char, which a UTF-8 byte can be.
bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// word must be given in lower case. A bracketed or quoted name never matches, so [from] is not
// taken for the keyword.
bool is(const Tok& t, const char* word)
{
    return t.kind == TokKind::Word && lower(t.text) == word;
}

[[noreturn]] void refuse(const std::string& why)
{
    throw CSqlException(why, CSqlException::kLayerError);
}

// Splits a statement into tokens; quoted texts and names stay whole.
std::vector<Tok> tokenize(const std::string& s)
{
    std::vector<Tok> out;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        // j is one past the token's end. It starts at i + 1, so each token takes at least one
        // character and the loop ends.
        size_t j = i + 1;
        TokKind kind = TokKind::Other;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (j < n && std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
            kind = TokKind::Space;
        } else if (c == '\'' || c == '"') {
            // '' inside a quoted text is an escaped quote.
            for (;;) {
                if (j >= n)
                    refuse("Unterminated quoted text in SQL statement");
                if (s[j] == c) {
                    // 'it''s' stays one token: the pair in the middle is stepped over and only the
                    // single quote at the end closes it.
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            kind = c == '\'' ? TokKind::String : TokKind::QuotedName;
        } else if (c == '[') {
            while (j < n && s[j] != ']')
                ++j;
            if (j >= n)
                refuse("Unterminated bracketed name in SQL statement");
            ++j;
            kind = TokKind::Bracket;
        } else if (c == '@' && j < n && isWordStart(s[j])) {
            while (j < n && isWordChar(s[j]))
                ++j;
            kind = TokKind::Param;
        } else if (isWordStart(c)) {
            while (j < n && isWordChar(s[j]))
                ++j;
            kind = TokKind::Word;
        } else if (c == '-' && j < n && s[j] == '-') {
            refuse("Comments are not accepted in SQL statements");
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Letters are taken along so that 2e5 is one token and its "e5" does not become a
            // Word.
            while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                ++j;
        }
        out.push_back({kind, s.substr(i, j - i)});
        i = j;
    }
    // One statement only: a trailing semicolon is dropped, anything after one
    // is refused.
    for (size_t k = 0; k < out.size(); ++k) {
        // A semicolon inside a quoted text is part of that String token and does not count here.
        if (out[k].kind != TokKind::Other || out[k].text != ";")
            continue;
        for (size_t m = k + 1; m < out.size(); ++m)
            if (out[m].kind != TokKind::Space)
                refuse("Only one SQL statement may be run at a time");
        out.resize(k);
        break;
    }
    return out;
}

// Gives t.size() or more when nothing but spaces follows, so callers compare the result with the
// size before indexing.
size_t nextSolid(const std::vector<Tok>& t, size_t i)
{
    while (i < t.size() && t[i].kind == TokKind::Space)
        ++i;
    return i;
}

// PostgreSQL folds unquoted names to lower case but takes quoted ones as they stand, so the name
// is lowered here to match: [Object Name] becomes "object name" there and "Object Name" for
// SQLite. A double quote inside the name is doubled.
std::string quoted(const std::string& name, SqlDialect d)
{
    std::string body = d == SqlDialect::Postgres ? lower(name) : name;
    std::string out = "\"";
    for (char c : body) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string bracketBody(const Tok& t)
{
    return t.text.substr(1, t.text.size() - 2);
}

// The engine's name of a column type word of a definition; empty: unchanged.
std::string mapType(const std::string& word, const std::vector<Tok>& t, size_t i, SqlDialect d)
{
    // t and i serve only the look ahead after "double" below; the other words are mapped by
    // themselves.
    const std::string w = lower(word);
    if (d == SqlDialect::Sqlite) {
        if (w == "counter")
            return "INTEGER";
        if (w == "image")
            return "BLOB";
        return {};
    }
    if (w == "counter")
        return "serial";
    if (w == "currency" || w == "money")
        return "double precision";
    if (w == "double") {
        // "double precision" is already PostgreSQL's name. Mapping its first word would give
        // "double precision precision", as the second word is copied after it.
        const size_t k = nextSolid(t, i + 1);
        if (k < t.size() && is(t[k], "precision"))
            return {};
        return "double precision";
    }
    if (w == "bit")
        return "smallint";
    if (w == "image")
        return "bytea";
    if (w == "datetime")
        return "timestamp";
    return {};
}

// "alter table T alter column C type": SQLite's columns take any value, so
// there is nothing to change; PostgreSQL changes the type, converting values.
SqlStatement alterColumn(const std::vector<Tok>& t, SqlDialect d)
{
    // Without the spaces the places are fixed: alter 0, table 1, T 2, alter 3, column 4, C 5, and
    // the type from 6 on, hence at least seven tokens. The pointers lead into t, which must
    // outlive them.
    std::vector<const Tok*> solid;
    for (const Tok& k : t)
        if (k.kind != TokKind::Space)
            solid.push_back(&k);
    if (solid.size() < 7)
        refuse("Incomplete ALTER COLUMN statement");
    SqlStatement out;
    // The empty sql tells the caller that there is nothing to run.
    if (d == SqlDialect::Sqlite)
        return out;
    std::string type;
    for (size_t k = 6; k < solid.size(); ++k) {
        std::string m = mapType(solid[k]->text, t, 0, d);
        type += (type.empty() ? "" : " ") + (m.empty() ? solid[k]->text : m);
    }
    const std::string table = solid[2]->kind == TokKind::Bracket ? quoted(bracketBody(*solid[2]), d) : solid[2]->text;
    const std::string column = solid[5]->kind == TokKind::Bracket ? quoted(bracketBody(*solid[5]), d) : solid[5]->text;
    // The USING cast is needed because PostgreSQL refuses a change of type, such as text to
    // integer, for which it has no implicit conversion.
    out.sql = "ALTER TABLE " + table + " ALTER COLUMN " + column + " TYPE " + type + " USING " + column + "::" + type;
    return out;
}

} // namespace

// Rewrites the statement token by token in one pass and copies what it has no rule for. Type words
// are mapped only in a statement that begins with create or alter, so a column called image in a
// select keeps its name.
SqlStatement SqlTranslate(const std::string& statement, SqlDialect d)
{
    const std::vector<Tok> t = tokenize(statement);
    const size_t first = nextSolid(t, 0);
    const bool ddl = first < t.size() && (is(t[first], "create") || is(t[first], "alter"));
    if (ddl && is(t[first], "alter")) {
        size_t k = first;
        int solid = 0;
        bool alterColumnForm = false;
        // Looks at no more than the first five tokens that are not spaces. The fourth tells the
        // forms apart: "alter table T alter column" goes to alterColumn, while "alter table T add"
        // takes the ordinary pass below.
        for (; k < t.size() && solid < 5; ++k) {
            if (t[k].kind == TokKind::Space)
                continue;
            ++solid;
            if (solid == 4 && is(t[k], "alter")) {
                const size_t m = nextSolid(t, k + 1);
                alterColumnForm = m < t.size() && is(t[m], "column");
            }
        }
        if (alterColumnForm)
            return alterColumn(t, d);
    }

    SqlStatement out;
    bool counterColumn = false; // SQLite: a COUNTER column wants AUTOINCREMENT on its key
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const Tok& k = t[i];
        switch (k.kind) {
        case TokKind::Param:
            // A name used twice gets two numbers: "a = @x or b = @x" gives ?1 and ?2 in SQLite
            // with x listed twice, so placeholders[n - 1] is the name for number n.
            out.placeholders.push_back(k.text.substr(1));
            out.sql += SqlPlaceholder(out.placeholders.size(), d);
            continue;
        case TokKind::Bracket:
            out.sql += quoted(bracketBody(k), d);
            continue;
        case TokKind::Other:
            if (k.text == "(")
                ++depth;
            if (k.text == ")")
                --depth;
            // Ends the column definition. In "decimal(10, 2)" the comma is at depth 2 and ends
            // nothing. The closing parenthesis has already been counted down, so the one that ends
            // the column list is seen at depth 0.
            if ((k.text == "," && depth == 1) || (k.text == ")" && depth == 0))
                counterColumn = false;
            out.sql += k.text;
            continue;
        case TokKind::Word:
            break;
        // Spaces, quoted texts and quoted names pass unchanged, so a text such as 'true' is not
        // rewritten below.
        default:
            out.sql += k.text;
            continue;
        }
        const std::string w = lower(k.text);
        if (w == "default") {
            // The Pictures table's default flag, except in a definition where
            // it gives a column's value for new rows (after the column's type).
            size_t p = i;
            while (p > 0 && t[p - 1].kind == TokKind::Space)
                --p;
            // In "add default bit" the word follows "add" and is a column name, so it is quoted;
            // in "Flag bit default 0" it follows a type and stays the keyword.
            const bool namePosition = p == 0 || t[p - 1].text == "(" || t[p - 1].text == "," ||
                                      is(t[p - 1], "add") || is(t[p - 1], "column");
            out.sql += ddl && !namePosition ? k.text : quoted(k.text, d);
            continue;
        }
        if (d == SqlDialect::Postgres && (w == "true" || w == "false")) {
            out.sql += w == "true" ? "1" : "0"; // yes/no columns are integers there
            continue;
        }
        if (d == SqlDialect::Postgres && w == "like") {
            out.sql += "ilike"; // Jet's LIKE ignores case, as SQLite's does
            continue;
        }
        if (ddl) {
            std::string m = mapType(k.text, t, i, d);
            if (d == SqlDialect::Sqlite && w == "counter")
                counterColumn = true;
            if (!m.empty()) {
                out.sql += m;
                continue;
            }
            // SQLite takes AUTOINCREMENT only after INTEGER PRIMARY KEY, so "ID counter primary
            // key" becomes "ID INTEGER primary key AUTOINCREMENT". Clearing the flag keeps a later
            // "key" in the same definition from getting it too.
            if (d == SqlDialect::Sqlite && counterColumn && w == "key") {
                out.sql += k.text + " AUTOINCREMENT"; // counters never hand out a number twice
                counterColumn = false;
                continue;
            }
        }
        out.sql += k.text;
    }
    return out;
}

// Finds the table, asks keyOf for its key and puts the key or address in front of the select list.
// The rest of the statement keeps the suite's form, with its brackets and "@" names, so it still
// has to go through SqlTranslate.
SqlUpdateable SqlMakeUpdateable(const std::string& statement, SqlDialect d,
                                const std::function<std::string(const std::string& table)>& keyOf,
                                const std::string& address)
{
    const std::vector<Tok> t = tokenize(statement);
    const size_t sel = nextSolid(t, 0);
    if (sel >= t.size() || !is(t[sel], "select"))
        refuse("An updateable reader needs a SELECT statement");
    int depth = 0;
    // t.size() stands for "no from found". Only a "from" outside parentheses counts, so one in a
    // subquery of the select list is passed over.
    size_t from = t.size();
    for (size_t i = sel + 1; i < t.size(); ++i) {
        if (t[i].kind == TokKind::Other && t[i].text == "(")
            ++depth;
        else if (t[i].kind == TokKind::Other && t[i].text == ")")
            --depth;
        else if (depth == 0 && is(t[i], "from")) {
            from = i;
            break;
        }
    }
    const size_t name = nextSolid(t, from + 1);
    if (from >= t.size() || name >= t.size() || (t[name].kind != TokKind::Word && t[name].kind != TokKind::Bracket))
        refuse("An updateable reader must read one table");
    const size_t after = nextSolid(t, name + 1);
    // A comma, a join, an alias or a "group by" after the table all end here, since a result row
    // must stand for one row of one table.
    if (after < t.size() && !is(t[after], "where") && !is(t[after], "order"))
        refuse("An updateable reader must read one table");
    const size_t distinct = nextSolid(t, sel + 1);
    // With the row key added every row would differ, and distinct would no longer merge any.
    if (distinct < t.size() && is(t[distinct], "distinct"))
        refuse("An updateable reader cannot read distinct rows");

    SqlUpdateable out;
    out.table = t[name].kind == TokKind::Bracket ? bracketBody(t[name]) : t[name].text;
    out.key = keyOf(out.table);
    const std::string column = out.key.empty() ? address : quoted(out.key, d);
    for (size_t i = 0; i < t.size(); ++i) {
        out.statement += t[i].text;
        // With key ID in SQLite, "select Name from Objects" becomes: select "ID" as hv_rowkey,
        // Name from Objects.
        if (i == sel)
            out.statement += " " + column + " as hv_rowkey,";
    }
    return out;
}

std::string SqlQuoteName(const std::string& name, SqlDialect d)
{
    return quoted(name, d);
}

std::string SqlPlaceholder(size_t n, SqlDialect d)
{
    std::string text(1, d == SqlDialect::Sqlite ? '?' : '$');
    return text.append(std::to_string(n));
}

// Numbers start at 1 in the order of columns, so the values must be bound in that order. Two
// columns use 1 and 2, which leaves 3 for the row key.
std::string SqlUpdateSet(const std::string& table, const std::vector<std::string>& columns, SqlDialect d)
{
    std::string sql = "update " + quoted(table, d) + " set ";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : "") + quoted(columns[i], d) + " = " + SqlPlaceholder(i + 1, d);
    return sql;
}

// Each character takes six bits, the first one lowest. "08001" gives 8 << 6 = 512 plus 1 << 24 =
// 16777216, together 16777728. Characters beyond the fifth are ignored.
int SqlPackSqlState(const std::string& state)
{
    int code = 0;
    for (size_t i = 0; i < 5 && i < state.size(); ++i)
        code += ((state[i] - '0') & 0x3F) << (6 * i);
    return code;
}
