// The mapping of the suite's statements into each engine's SQL, and the refusal of statements this layer does not run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/sql/CSql.h"
#include "util/sql/SqlDialect.h"

namespace {

// Checks the SQL rewriting as plain text, with no database behind it. A table of statements goes
// through SqlTranslate once for each dialect, and the results are compared character by character,
// so letter case and spacing count. SqlMakeUpdateable is tested apart: it puts a row key in front
// of a select's columns and leaves @ names and brackets as they are, the forms SqlTranslate maps.
// Statements that either function cannot handle must throw CSqlException.
struct Case {
    const char* name;
    const char* in;
    const char* sqlite;
    const char* postgres;
};

// PostgreSQL folds unquoted names to lower case, so a bracketed [Name] has to become "name" there
// to meet a column created as plain Name. Default is quoted only where it stands as a column name;
// before a value it stays a keyword in either letter case. Since bit becomes smallint on
// PostgreSQL, true and false become 1 and 0 there, while SQLite keeps them. SQLite's like already
// ignores the case of ASCII letters, which PostgreSQL does only with ilike.
const Case kCases[] = {
    {"parameters become positional", "update T set a = @A where b = @B", "update T set a = ?1 where b = ?2",
     "update T set a = $1 where b = $2"},
    {"texts are left alone", "select 'a @B [c] true' from T where x = @X", "select 'a @B [c] true' from T where x = ?1",
     "select 'a @B [c] true' from T where x = $1"},
    {"bracketed names", "select [Name], [Index] from T", "select \"Name\", \"Index\" from T",
     "select \"name\", \"index\" from T"},
    {"the Default column", "update Pictures set Default = 1", "update Pictures set \"Default\" = 1",
     "update Pictures set \"default\" = 1"},
    {"a value for new rows", "create table T ( Default bit, a bit DEFAULT 0, b int default -1 )",
     "create table T ( \"Default\" bit, a bit DEFAULT 0, b int default -1 )",
     "create table T ( \"default\" smallint, a smallint DEFAULT 0, b int default -1 )"},
    {"adding the Default column", "ALTER TABLE Pictures ADD COLUMN Default bit",
     "ALTER TABLE Pictures ADD COLUMN \"Default\" bit", "ALTER TABLE Pictures ADD COLUMN \"default\" smallint"},
    {"yes/no literals", "update T set a = true where b = false", "update T set a = true where b = false",
     "update T set a = 1 where b = 0"},
    {"like ignores case", "select a from T where b like (@P)", "select a from T where b like (?1)",
     "select a from T where b ilike ($1)"},
    {"counter key", "create table T ( ID COUNTER NOT NULL PRIMARY KEY, P int )",
     "create table T ( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, P int )",
     "create table T ( ID serial NOT NULL PRIMARY KEY, P int )"},
    {"jet types", "ALTER TABLE T ADD COLUMN A currency", "ALTER TABLE T ADD COLUMN A currency",
     "ALTER TABLE T ADD COLUMN A double precision"},
    {"more jet types", "create table T ( a money, b bit, c image, d datetime, e double )",
     "create table T ( a money, b bit, c BLOB, d datetime, e double )",
     "create table T ( a double precision, b smallint, c bytea, d timestamp, e double precision )"},
    {"alter column", "alter table QuoteDetail alter column Quantity money", "",
     "ALTER TABLE QuoteDetail ALTER COLUMN Quantity TYPE double precision USING Quantity::double precision"},
    {"a trailing semicolon", "delete from T;", "delete from T", "delete from T"},
};

TEST(SqlDialect, MapsStatementsForEachEngine)
{
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(SqlTranslate(k.in, SqlDialect::Sqlite).sql, k.sqlite);
        EXPECT_EQ(SqlTranslate(k.in, SqlDialect::Postgres).sql, k.postgres);
    }
    // The table compares only the SQL text. The names behind the positions are checked here:
    // without the @, in the order of their numbers, so "A" belongs to ?1 and "bb" to ?2.
    const SqlStatement st = SqlTranslate("insert into T (a, b) values (@A, @bb)", SqlDialect::Sqlite);
    EXPECT_EQ(st.placeholders, (std::vector<std::string>{"A", "bb"}));
}

TEST(SqlDialect, RefusesWhatItDoesNotRun)
{
    // A semicolon is accepted at the end, as the table shows, but not with a second statement
    // after it. Comments are refused too, as are a text and a bracketed name left open.
    const char* refused[] = {
        "delete from T; drop table U",
        "select 'unterminated from T",
        "select a from T -- where b = 1",
        "select [a from T",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(SqlTranslate(sql, SqlDialect::Sqlite), CSqlException);
        EXPECT_THROW(SqlTranslate(sql, SqlDialect::Postgres), CSqlException);
    }
}

TEST(SqlDialect, UpdateableReadersReadOneTableByItsKey)
{
    std::vector<std::string> asked;
    // Stands in for the engine's key lookup and notes each table it is asked about. An empty
    // result means no key of a single column, as SqliteEngine::KeyColumn also reports it.
    auto keyOf = [&asked](const std::string& table) {
        asked.push_back(table);
        return table == "Objects" ? std::string("ObjectID") : table == "Greenhouses" ? std::string("GreenhouseID") : std::string();
    };
    const SqlUpdateable u = SqlMakeUpdateable("select Favorites from Objects where ObjectID = @ObjectID", SqlDialect::Sqlite, keyOf, "rowid");
    EXPECT_EQ(u.table, "Objects");
    EXPECT_EQ(u.key, "ObjectID");
    EXPECT_EQ(u.statement, "select \"ObjectID\" as hv_rowkey, Favorites from Objects where ObjectID = @ObjectID");
    // The lookup gets the name without its brackets, while the statement keeps them. The key comes
    // before the *, so hv_rowkey is the first column whatever the table holds.
    EXPECT_EQ(SqlMakeUpdateable("Select * from [Greenhouses]", SqlDialect::Postgres, keyOf, "ctid").statement,
              "Select \"greenhouseid\" as hv_rowkey, * from [Greenhouses]");
    // A table without a key of one column: the row address instead.
    const SqlUpdateable keyless = SqlMakeUpdateable("select HandImage from Render where ObjectID = 1", SqlDialect::Postgres, keyOf, "ctid");
    // The empty key tells the caller that hv_rowkey is a row address; SqliteEngine::UpdateRow,
    // given an empty key column, compares the match values as well.
    EXPECT_EQ(keyless.key, "");
    EXPECT_EQ(keyless.statement, "select ctid as hv_rowkey, HandImage from Render where ObjectID = 1");
    // One lookup for each of the three statements, in order.
    EXPECT_EQ(asked, (std::vector<std::string>{"Objects", "Greenhouses", "Render"}));
    // These do not read plain rows of one table: a join, a list of tables, a distinct that merges
    // rows, a statement that is no select, and a select whose only from is inside parentheses.
    const char* refused[] = {
        "select a from T inner join U on T.x = U.x",
        "select a from T, U",
        "select distinct a from T",
        "update T set a = 1",
        "select (select max(a) from U)",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(SqlMakeUpdateable(sql, SqlDialect::Sqlite, keyOf, "rowid"), CSqlException);
    }
}

} // namespace
