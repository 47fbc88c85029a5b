// The schema and its upgrade: new rows get the schema's values, an old-schema fixture reaches the current schema with its rows filled, and a second run changes nothing.
#include <strings.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "tests/support/halvern/DbFixture.h"
#include "util/sql/CRegistry.h"
#include "util/db/CheckDatabaseFields.h"

using HvDbSchema::eDatabase;

namespace {

// The engines differ in the case of the names they report: PostgreSQL folds unquoted names to
// lower case, SQLite keeps them as written. The tests compare names through this. The cast to
// unsigned char is needed because tolower is undefined for negative values.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The columns of one table, in lower case.
std::set<std::string> columns(CSqlConnection& c, const std::string& table)
{
    std::set<std::string> out;
    CSqlDataReader k = CSqlCommand(c).QueryColumns(table);
    while (k.Read())
        out.insert(lower(k.GetString(0)));
    return out;
}

// Every table with its columns, in lower case.
std::map<std::string, std::set<std::string>> shape(CSqlConnection& c)
{
    std::map<std::string, std::set<std::string>> out;
    CSqlCommand cmd(c);
    CSqlDataReader t = cmd.QueryTables();
    while (t.Read()) {
        const std::string table = t.GetString(0);
        // SQLite keeps this table itself for its automatic ids; it is no part of the schema and
        // would make two equal schemas differ.
        if (lower(table) == "sqlite_sequence")
            continue;
        // The columns are asked for with the name as the engine gave it; only the key of the
        // result is put in lower case.
        const std::set<std::string> names = columns(c, table);
        out[lower(table)].insert(names.begin(), names.end());
    }
    return out;
}

// Every row of every table as text, for comparing two states of a database.
std::vector<std::string> contents(CSqlConnection& c)
{
    std::vector<std::string> out;
    // The tables come from shape, so they arrive sorted by name and without SQLite's counter
    // table.
    for (const auto& [table, columns] : shape(c)) {
        CSqlDataReader r = CSqlCommand("select * from " + table, c).ExecuteQuery();
        std::vector<std::string> rows;
        while (r.Read()) {
            std::string row = table + ":";
            for (int i = 0; i < r.GetFieldCount(); ++i) {
                const std::string name = lower(r.GetName(i));
                // Creation dates are left out of the text, so a change in such a column goes
                // unnoticed by the snapshots.
                if (name == "createdate")
                    continue;
                // A null is written out so that it differs from an empty text: "sku=<null>;"
                // against "sku=;".
                row += name + "=" + (r.IsDBNull(i) ? "<null>" : r.GetString(i)) + ";";
            }
            rows.push_back(row);
        }
        // The select has no order, so the rows of a table are sorted before they are compared.
        // Equal rows stay in the list, so a doubled row is still noticed.
        std::sort(rows.begin(), rows.end());
        out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
}

// The columns of a table that an index of its own holds, in lower
// case, from the engine's own catalogue.
std::set<std::string> indexedColumns(CSqlConnection& c, const std::string& table)
{
    const bool server = c.GetConnectionType() == CSqlConnection::kServer;
    // The server query leaves out primary keys and takes all columns of an index. The SQLite query
    // joins each index to its column list and takes just the first column (seqno 0), the one a
    // search by that column alone can use.
    CSqlCommand cmd(server ? "select a.attname from pg_index i join pg_class t on t.oid = i.indrelid"
                             " join pg_namespace n on n.oid = t.relnamespace"
                             " join pg_attribute a on a.attrelid = t.oid and a.attnum = any(i.indkey)"
                             " where n.nspname = current_schema() and t.relname = lower(@Table) and not i.indisprimary"
                           : "select ii.name from sqlite_master m, pragma_index_info(m.name) ii"
                             " where m.type = 'index' and lower(m.tbl_name) = lower(@Table) and ii.seqno = 0",
                    c);
    // Both queries put the parameter in lower case, so callers can pass the name as the schema
    // writes it.
    cmd.AddParameter("@Table", table);
    std::set<std::string> out;
    CSqlDataReader r = cmd.ExecuteQuery();
    while (r.Read())
        out.insert(lower(r.GetString(0)));
    return out;
}

// The searches by name and the reads of an object's rows by its id.
void expectSearchIndexes(CSqlConnection& object)
{
    // The columns are written in lower case because indexedColumns returns them so; the table
    // names may keep their capitals.
    const struct {
        const char* table;
        const char* column;
    } wanted[] = {
        {"Objects", "commonname"},  {"Objects", "botanicalname"}, {"Objects", "subcategoryid"},
        {"Prices", "objectid"},     {"Pictures", "objectid"},     {"Render", "objectid"},
        {"FavoritesDetail", "objectid"},
    };
    for (const auto& w : wanted) {
        SCOPED_TRACE(std::string(w.table) + "." + w.column);
        // The result is a set, so 1 means present; two indexes on the same column would also give
        // 1.
        EXPECT_EQ(indexedColumns(object, w.table).count(w.column), 1u);
    }
}

// A database's tables, columns and rows, to show that a run left it as it was.
struct Snapshot {
    // Taken before a run and handed to expectAsBefore after it. The rows are kept as text, so the
    // comparison needs no knowledge of the schema.
    std::map<std::string, std::set<std::string>> shape;
    std::vector<std::string> contents;
};

Snapshot snapshot(CSqlConnection& c)
{
    return {shape(c), contents(c)};
}

void expectAsBefore(const char* name, CSqlConnection& c, const Snapshot& before)
{
    // The name goes into the failure text, since the same two checks run for several databases in
    // one test.
    SCOPED_TRACE(name);
    EXPECT_EQ(shape(c), before.shape);
    EXPECT_EQ(contents(c), before.contents);
}

// Starts from databases of the old schema and keeps a connection to each of the three. A test
// fills rows, runs CheckDatabaseFields, which takes no connection, and then reads the outcome
// through these members.
class Upgrade : public DbTest {
protected:
    void SetUp() override
    {
        // When the databases could not be set up, the connections stay closed and nothing more is
        // done here.
        if (!SetUpWithDatabases(false))
            return;
        quote = Open(eDatabase::Quote);
        object = Open(eDatabase::Object);
        greenhouse = Open(eDatabase::Greenhouse);
    }
    static void Run(CSqlConnection& c, const std::string& sql)
    {
        CSqlCommand(sql, c).ExecuteNonQuery();
    }
    static int Int(CSqlConnection& c, const std::string& sql)
    {
        CSqlDataReader r = CSqlCommand(sql, c).ExecuteQuery();
        // A null and a missing row both give -99, a number no test expects as a stored value.
        // Where the difference matters, use Text.
        return r.Read() && !r.IsDBNull(0) ? r.GetInt32(0) : -99;
    }
    static std::string Text(CSqlConnection& c, const std::string& sql)
    {
        CSqlDataReader r = CSqlCommand(sql, c).ExecuteQuery();
        return r.Read() ? (r.IsDBNull(0) ? "<null>" : r.GetString(0)) : "<none>";
    }
    // Fills the old databases with rows chosen for the edges of the upgrade. The ids are given
    // explicitly because the rows refer to each other and the tests look them up by number.
    void FillOldRows()
    {
        Run(object, "insert into Categories (CategoryID, Category) values (1, 'Plants')");
        Run(object, "insert into Subcategories (SubcategoryID, CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB)"
                    " values (67, 1, 'Old', 0, '', 'Old')");
        Run(object, "insert into Subcategories (SubcategoryID, CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB)"
                    " values (68, 1, 'New', 0, '', 'New')");
        // Object 12 is the one most rows refer to. It is flagged as a favourite and has two
        // flagged pictures, 200 and 201, which the upgrade turns into two favourites entries.
        Run(object, "insert into Objects (ObjectID, SubcategoryID, CommonName, Classification, Favorites) values (12, 67, 'Rose', 'Shrub', 1)");
        // 6251 and 6252 are the two sides of a limit: the upgrade marks the first as not
        // updateable and the second as updateable. Subcategories 67 and 68 above are the same kind
        // of pair.
        Run(object, "insert into Objects (ObjectID, SubcategoryID, CommonName, Classification, Favorites) values (6251, 67, 'Last old', 'X', 0)");
        Run(object, "insert into Objects (ObjectID, SubcategoryID, CommonName, Classification, Favorites) values (6252, 68, 'First new', 'Y', 0)");
        // The price the proposal rows are matched to: row 7 below has its object and size but no
        // SKU, row 3 has its SKU but no object.
        Run(object, "insert into Prices (PriceID, ObjectID, SKU, SizeOrUnit, DefaultSizeOrUnit, Cost) values (100, 12, 'ROSE-5', '5 Gal.', 1, 7.5)");
        Run(object, "insert into Pictures (PictureID, ObjectID, PictureFileName, PictureIndex, Favorites) values (200, 12, 'a.jpg', 1, 1)");
        Run(object, "insert into Pictures (PictureID, ObjectID, PictureFileName, PictureIndex, Favorites) values (201, 12, 'b.jpg', 2, 1)");
        // A picture with index 2 whose object has none with index 1.
        Run(object, "insert into Pictures (PictureID, ObjectID, PictureFileName, PictureIndex, Favorites) values (202, 6251, 'c.jpg', 2, 0)");
        // The delivered lookup values hold InfoID 1 to 49.
        for (int id = 1; id <= 49; ++id)
            Run(object, "insert into Info (InfoID, InfoType, InfoName, DisplayName) values (" + std::to_string(id) +
                            ", 1, 'Value', 'Value')");
        Run(object, "insert into Info (InfoID, InfoType, InfoName, DisplayName) values (50, 8, 'Interval', '7')");
        Run(object, "insert into Render (ObjectID, HandImage) values (12, 'h.png')");
        // Must come after the inserts with explicit ids and before any insert that leaves the id
        // to the database, such as the subcategory added at the end of the first test; otherwise a
        // new row could be given an id that is already taken.
        HvDbSchema::SyncCounters(object, eDatabase::Object);

        Run(quote, "insert into QuoteHeader (QuoteID, CustomerID, QuoteName) values (5, 1, 'Five')");
        // Inserted before row 3 although its id is higher, so that numbering by id and numbering
        // by order of insertion give different results.
        Run(quote, "insert into QuoteDetail (ID, QuoteID, ObjectID, SKU, SizeOrUnit, Description, Quantity, ListPrice, LaborCharge)"
                   " values (7, 5, 12, '', '5 Gal.', 'Rose', 2.346, 10, 3)");
        // Only the SKU links this row to the catalogue; ObjectID 0 stands for none. Its own
        // description is expected to give way to the object's name.
        Run(quote, "insert into QuoteDetail (ID, QuoteID, ObjectID, SKU, SizeOrUnit, Description, Quantity, ListPrice, LaborCharge)"
                   " values (3, 5, 0, 'ROSE-5', '', 'typed in', 2.344, 20, 0)");
        // A row of another quote, one without a header, with an SKU that no price has and with a
        // negative quantity and price.
        Run(quote, "insert into QuoteDetail (ID, QuoteID, ObjectID, SKU, SizeOrUnit, Description, Quantity, ListPrice, LaborCharge)"
                   " values (4, 9, 0, 'NOPE', '', 'DISCOUNT', -2.346, -5, 0)");
        // The company is nothing but dashes and blanks and the first name has blanks around it, so
        // the upgrade has to empty the one and trim the other.
        Run(quote, "insert into Customers (CustomerID, Company, FirstName, LastName) values (1, '  --  ', ' Ann ', 'Lee')");
        Run(quote, "insert into Company (CompanyID, CompanyName) values (1, 'Us')");
        HvDbSchema::SyncCounters(quote, eDatabase::Quote);

        // The three items cover an object with pictures, an object without any, and no object at
        // all; each ends with a different PictureID.
        Run(greenhouse, "insert into GreenhouseItems (GreenhouseID, ObjectID) values (1, 12)");
        Run(greenhouse, "insert into GreenhouseItems (GreenhouseID, ObjectID) values (1, 6252)");
        Run(greenhouse, "insert into GreenhouseItems (GreenhouseID) values (1)");
    }
    CSqlConnection quote, object, greenhouse;
};

TEST_P(Upgrade, OldSchemaReachesTheCurrentSchema)
{
    FillOldRows();
    // Set before the run, because the upgrade copies the logo path from the registry into the
    // Company row.
    CRegistry().SetCompanyLogo("/logos/us.png");
    CheckDatabaseFields();
    // An upgrade step that fails shows a message and does not throw, so each message is reported
    // here with its text.
    for (const auto& m : m_messages)
        ADD_FAILURE() << m.text;

    // The same tables and columns as a database made new.
    for (eDatabase db : {eDatabase::Object, eDatabase::Quote, eDatabase::Greenhouse}) {
        CSqlConnection fresh;
        const std::string file = Folder() + "/fresh.mdb";
        // The same file name serves all three databases in turn, so the file of the previous one
        // has to go first.
        std::remove(file.c_str());
        fresh.SetDatabaseFile(file, true);
        fresh.Open();
        HvDbSchema::Create(fresh, db);
        CSqlConnection upgraded = Open(db);
        // The fresh database is a file even when the upgraded one is on a server, so the
        // comparison also holds the two engines to the same tables and columns.
        EXPECT_EQ(shape(upgraded), shape(fresh)) << HvDbSchema::FileName(db);
    }

    // Proposal rows.
    EXPECT_EQ(Int(quote, "select RowNumber from QuoteDetail where ID = 3"), 0);
    EXPECT_EQ(Int(quote, "select RowNumber from QuoteDetail where ID = 7"), 1);
    EXPECT_EQ(Int(quote, "select RowNumber from QuoteDetail where ID = 4"), 0);
    // Quantities are rounded to two decimals, and the sign matters: 2.346 becomes 2.35 but -2.346
    // becomes -2.34.
    EXPECT_EQ(Text(quote, "select Quantity from QuoteDetail where ID = 7"), "2.35");
    EXPECT_EQ(Text(quote, "select Quantity from QuoteDetail where ID = 3"), "2.34");
    EXPECT_EQ(Text(quote, "select Quantity from QuoteDetail where ID = 4"), "-2.34");
    // Row 7 was matched by object 12 and size "5 Gal.", and takes both the id and the SKU from
    // that price.
    EXPECT_EQ(Int(quote, "select PriceID from QuoteDetail where ID = 7"), 100);
    EXPECT_EQ(Text(quote, "select SKU from QuoteDetail where ID = 7"), "ROSE-5");
    // Row 3 was matched the other way, by its SKU. The object found through the price then
    // supplies the description and the classification.
    EXPECT_EQ(Int(quote, "select ObjectID from QuoteDetail where ID = 3"), 12);
    EXPECT_EQ(Int(quote, "select PriceID from QuoteDetail where ID = 3"), 100);
    EXPECT_EQ(Text(quote, "select Description from QuoteDetail where ID = 3"), "Rose");
    EXPECT_EQ(Text(quote, "select Classification from QuoteDetail where ID = 3"), "Shrub");
    // Without a matching price the typed description stays as it was.
    EXPECT_EQ(Text(quote, "select Description from QuoteDetail where ID = 4"), "DISCOUNT");
    EXPECT_EQ(Int(quote, "select PriceID from QuoteDetail where ID = 4"), -99) << "no price row: no PriceID";
    EXPECT_EQ(Int(quote, "select DiscountIndicator from QuoteDetail where ID = 4"), 1);
    EXPECT_EQ(Int(quote, "select DiscountIndicator from QuoteDetail where ID = 7"), 0);
    EXPECT_EQ(Text(quote, "select OriginalCost from QuoteDetail where ID = 3"), "7.5") << "the cost the row got from its price";
    // With no price to take a cost from, the original cost is 0 and not null.
    EXPECT_EQ(Text(quote, "select OriginalCost from QuoteDetail where ID = 4"), "0");
    EXPECT_EQ(Text(quote, "select OriginalListPrice from QuoteDetail where ID = 7"), "10");
    // The flat rate takes over the row's old labour charge of 3.
    EXPECT_EQ(Text(quote, "select FlatRate from QuoteDetail where ID = 7"), "3");
    EXPECT_EQ(Text(quote, "select Cost from QuoteDetail where ID = 7"), "7.5");
    EXPECT_EQ(Int(quote, "select CostMethod from QuoteDetail where ID = 4"), 0);
    EXPECT_EQ(Text(quote, "select Multiplier from QuoteDetail where ID = 4"), "1");

    // Customers and company.
    EXPECT_EQ(Text(quote, "select Company from Customers"), "");
    EXPECT_EQ(Text(quote, "select FirstName from Customers"), "Ann");
    // Built from the cleaned names: " Ann " and "Lee" give "Lee, Ann", without the stray blanks.
    EXPECT_EQ(Text(quote, "select CustomerName from Customers"), "Lee, Ann");
    EXPECT_EQ(Text(quote, "select Country from Customers"), "United States");
    // The customer is tied to the one row that the Company table holds.
    EXPECT_EQ(Int(quote, "select CompanyID from Customers"), 1);
    EXPECT_EQ(Text(quote, "select LogoFileName from Company"), "/logos/us.png");
    EXPECT_EQ(Int(quote, "select HSTRateActive from Company"), 1);

    // Catalogue.
    EXPECT_EQ(Int(object, "select Updateable from Subcategories where SubcategoryID = 67"), 0);
    EXPECT_EQ(Int(object, "select Updateable from Subcategories where SubcategoryID = 68"), 1);
    // Shows that the 0 given to old rows is not the column's default: a row added later without a
    // value gets 1.
    Run(object, "insert into Subcategories (CategoryID, Subcategory) values (1, 'Added after the upgrade')");
    EXPECT_EQ(Int(object, "select Updateable from Subcategories where Subcategory = 'Added after the upgrade'"), 1)
        << "new subcategories are updateable";
    EXPECT_EQ(Int(object, "select Updateable from Objects where ObjectID = 6251"), 0);
    EXPECT_EQ(Int(object, "select Updateable from Objects where ObjectID = 6252"), 1);
    // Picture 200 has index 1 and becomes its object's default; 201, with index 2, keeps a null.
    EXPECT_EQ(Int(object, "select Default from Pictures where PictureID = 200"), 1);
    EXPECT_EQ(Int(object, "select Default from Pictures where PictureID = 201"), -99);
    EXPECT_EQ(Int(object, "select count(*) from Translation"), 48 + 27);
    EXPECT_EQ(Int(object, "select count(*) from Info where InfoType = 10"), 15);
    EXPECT_EQ(Text(object, "select DisplayName from Info where InfoName = 'GS_8'"), "8 (Tree)");
    EXPECT_EQ(Text(object, "select Description from LaborRate"), "Standard");
    EXPECT_EQ(Text(object, "select Name from Favorites"), "Favorites");
    // A flagged object with two flagged pictures: two entries, one per picture.
    EXPECT_EQ(Int(object, "select count(*) from FavoritesDetail where ObjectID = 12"), 2);
    EXPECT_EQ(Int(object, "select count(*) from FavoritesDetail where PictureID is null"), 0);
    // With the count of two above, this shows that the entries start at the first flagged picture.
    EXPECT_EQ(Int(object, "select min(PictureID) from FavoritesDetail"), 200);

    // Greenhouse items.
    EXPECT_EQ(Int(greenhouse, "select PictureID from GreenhouseItems where ObjectID = 12"), 200);
    EXPECT_EQ(Int(greenhouse, "select PictureID from GreenhouseItems where ObjectID = 6252"), -99);
    EXPECT_EQ(Int(greenhouse, "select PictureID from GreenhouseItems where ObjectID is null"), 0);
    // Greenhouses get the path of the drawing they were saved from; the old
    // ones have none.
    EXPECT_EQ(columns(greenhouse, "Greenhouses").count("sourcepath"), 1u);
    EXPECT_EQ(Int(greenhouse, "select count(*) from Greenhouses where SourcePath is not null"), 0);
}

TEST_P(Upgrade, SecondRunChangesNothing)
{
    FillOldRows();
    CheckDatabaseFields();
    // Taken after the first run, so a difference found below can come only from the second one.
    const Snapshot q = snapshot(quote), o = snapshot(object), g = snapshot(greenhouse);
    CheckDatabaseFields();
    // The list was never cleared, so this covers both runs.
    EXPECT_TRUE(m_messages.empty());
    expectAsBefore("quote", quote, q);
    expectAsBefore("object", object, o);
    expectAsBefore("greenhouse", greenhouse, g);
}

TEST_P(Upgrade, ExistingLookupListIsNotReseeded)
{
    // One row of type 10 is enough for the list to count as present. The upgrade would otherwise
    // add its 15 rows, and a user's own display name would stand beside a delivered one.
    Run(object, "insert into Info (InfoType, InfoName, DisplayName) values (10, 'GH_None', 'Mine')");
    CheckDatabaseFields();
    EXPECT_EQ(Int(object, "select count(*) from Info where InfoType = 10"), 1);
    EXPECT_EQ(Int(object, "select count(*) from Translation"), 0) << "created empty and left so";
}

TEST_P(Upgrade, StepStoppedHalfWayIsFinished)
{
    // An older program added this column of the last item of the step and stopped.
    Run(quote, "ALTER TABLE QuoteHeader ADD COLUMN GreenhouseID int");
    FillOldRows();
    CheckDatabaseFields();
    EXPECT_TRUE(m_messages.empty());
    // The column that was already there must not make the step count as done, nor make it fail:
    // the other columns still have to arrive.
    const std::set<std::string> detail = columns(quote, "QuoteDetail");
    EXPECT_TRUE(detail.count("greenhouseitemid"));
    EXPECT_TRUE(detail.count("discountindicator"));
}

TEST_P(Upgrade, FailedStepIsUndoneAndShown)
{
    FillOldRows();
    // Proposal rows cannot be updated: the step fails after adding columns.
    Run(quote, "drop table QuoteHeader");
    // The table is made again with a single column, so statements that need the others fail while
    // the table itself exists.
    Run(quote, "create table QuoteHeader ( QuoteID int )");
    Run(object, "drop table Prices");
    CheckDatabaseFields();
    // An assertion, because without a reported failure the checks below would say nothing about
    // undoing a step.
    ASSERT_FALSE(m_messages.empty());
    // The first step failed on the missing Prices table: none of its columns stayed.
    const std::set<std::string> detail = columns(quote, "QuoteDetail");
    // Both engines can take back an added column with the transaction, so a failed step leaves
    // nothing behind that a later run could mistake for finished work.
    EXPECT_FALSE(detail.count("originalcost"));
    EXPECT_FALSE(detail.count("rownumber"));
    // The later steps ran.
    EXPECT_EQ(Int(object, "select count(*) from Info where InfoType = 10"), 15);
}

TEST_P(Upgrade, SearchIndexesAreAddedOnceInOneStep)
{
    FillOldRows();
    // Makes sure that the indexes found later come from the run and not from the old schema.
    EXPECT_TRUE(indexedColumns(object, "Objects").empty()) << "an old database has none";
    CheckDatabaseFields();
    EXPECT_TRUE(m_messages.empty());
    expectSearchIndexes(object);
    // A second run finds them there and adds nothing.
    CheckDatabaseFields();
    EXPECT_TRUE(m_messages.empty());
    expectSearchIndexes(object);
    // Common name, botanical name and subcategory: a second index on some other column would raise
    // the count.
    EXPECT_EQ(indexedColumns(object, "Objects").size(), 3u);
}

TEST_P(Upgrade, IndexStepStoppedHalfWayIsFinished)
{
    // An older run made one index and stopped.
    Run(object, "create index IX_Objects_CommonName on Objects (CommonName)");
    CheckDatabaseFields();
    EXPECT_TRUE(m_messages.empty());
    expectSearchIndexes(object);
}

TEST_P(Upgrade, CatalogueOpenedReadOnlyIsToldAtEveryStartAndKept)
{
    if (IsServer())
        GTEST_SKIP() << "a server has no database file";
    FillOldRows();
    // The file's header asks for a newer engine to write it (write version
    // 5 at byte 18): the engine opens it for reading only, though the user
    // may write the file.
    const std::string path = object.GetSource();
    // Closed before the header is changed, so that no open connection still works with the old
    // header.
    object.Close();
    {
        // Both in and out are needed: out alone would empty the file, while here a single byte
        // changes in place.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.good());
        f.seekp(18);
        f.put('\x05');
    }
    object = Open(eDatabase::Object);
    // Taken through the new connection, which can still read, so the later comparison shows that
    // neither run wrote to the catalogue.
    const Snapshot o = snapshot(object);
    const std::string readOnly = "The database file \"" + path +
                                 "\" is read-only, so nothing can be saved to it.\n\nAllow your user to write to "
                                 "this file and to its folder, then try again.";

    // Each start is an action of its own; its failing steps give one box.
    for (size_t start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // Ends the action before, so that the same message is shown again at this start and not
        // held back as a repeat.
        PfEndUserAction();
        CheckDatabaseFields();
        // The list is not cleared between starts, so it holds one message after the first and two
        // after the second. Several failing steps within one start must not add more.
        ASSERT_EQ(m_messages.size(), start);
        EXPECT_EQ(m_messages.back().text, readOnly);
        expectAsBefore("object", object, o);
    }
    // The other databases were brought up to date all the same.
    EXPECT_TRUE(columns(quote, "QuoteDetail").count("discountindicator"));
    EXPECT_TRUE(columns(greenhouse, "GreenhouseItems").count("pkkit"));
}

DB_TEST_ENGINES(Upgrade);

// For databases that already have the current schema. There is no SetUp here, so each test calls
// MakeDatabases(true) before it opens anything.
class UpgradeCurrent : public DbTest {};

TEST_P(UpgradeCurrent, CurrentDatabaseIsLeftAsItIs)
{
    MakeDatabases(true);
    CSqlConnection quote = Open(eDatabase::Quote), object = Open(eDatabase::Object);
    // The row leaves most columns to the schema, so an upgrade step that wrongly ran its filling
    // on a current database would have something to change.
    CSqlCommand(quote).ExecuteNonQuery("insert into QuoteDetail (QuoteID, Quantity, Description) values (1, 2.5, 'Kept')");
    const Snapshot q = snapshot(quote), o = snapshot(object);
    CheckDatabaseFields();
    EXPECT_TRUE(m_messages.empty());
    expectAsBefore("quote", quote, q);
    expectAsBefore("object", object, o);
}

TEST_P(UpgradeCurrent, NewRowsGetTheValuesOfTheSchema)
{
    MakeDatabases(true);
    CSqlConnection object = Open(eDatabase::Object);
    CSqlCommand cmd(object);
    // Only the key columns are given; what the other columns hold afterwards comes from the
    // schema's defaults.
    cmd.ExecuteNonQuery("insert into Subcategories (CategoryID, Subcategory) values (1, 'New')");
    cmd.ExecuteNonQuery("insert into Objects (SubcategoryID, CommonName) values (1, 'New')");
    cmd.ExecuteNonQuery("insert into Prices (ObjectID, SizeOrUnit) values (1, 'New')");
    cmd.ExecuteNonQuery("insert into Pictures (ObjectID, PictureFileName) values (1, 'New')");
    cmd.ExecuteNonQuery("insert into Symbols (ObjectID, SymbolSizeLength) values (1, 'New')");
    // Each row above is found by the text column it was given.
    struct Case {
        const char* table;
        const char* key;
        const char* column;
        const char* value;
    } cases[] = {
        {"Subcategories", "Subcategory", "SubcategoryDiscount", "0"},
        {"Subcategories", "Subcategory", "Updateable", "1"},
        {"Objects", "CommonName", "ClimateZones", "1,2,3,4,5,6,7,8,9,10"},
        {"Objects", "CommonName", "Favorites", "0"},
        {"Objects", "CommonName", "ChangedFlag", "0"},
        {"Objects", "CommonName", "IncludeInQuote", "1"},
        {"Objects", "CommonName", "IncludeInPlantList", "1"},
        {"Objects", "CommonName", "IncludeInSupplyForm", "1"},
        {"Prices", "SizeOrUnit", "ChangedFlag", "0"},
        {"Pictures", "PictureFileName", "PictureSeason", "-1"},
        {"Pictures", "PictureFileName", "ChangedFlag", "0"},
        {"Symbols", "SymbolSizeLength", "SymbolImported", "0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.table) + "." + k.column);
        // Names cannot be passed as parameters, so the statement is put together from the
        // constants in the table above.
        CSqlDataReader r = CSqlCommand(std::string("select ") + k.column + " from " + k.table + " where " + k.key +
                                           " = 'New'",
                                       object)
                               .ExecuteQuery();
        ASSERT_TRUE(r.Read());
        // Checked apart from the value, so that a missing default is told as a null and not just
        // as a wrong text.
        EXPECT_FALSE(r.IsDBNull(0));
        // The values are compared as text, so numbers and the list of climate zones go through the
        // same check.
        EXPECT_EQ(r.GetString(0), k.value);
    }
}

TEST_P(UpgradeCurrent, NewDatabaseHasTheSearchIndexes)
{
    MakeDatabases(true);
    CSqlConnection object = Open(eDatabase::Object);
    // These databases were made new, so this checks the creation of the schema, while the Upgrade
    // tests check the step that adds the same indexes later.
    expectSearchIndexes(object);
}

DB_TEST_ENGINES(UpgradeCurrent);

} // namespace
