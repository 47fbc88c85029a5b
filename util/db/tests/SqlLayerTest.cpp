// The data layer on both engines: bound parameters, readers, updateable rows, schema listing, identities, errors, transactions.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "tests/support/halvern/DbFixture.h"
#include "util/db/HvDb.h"

using HvDbSchema::eDatabase;

namespace {

class SqlLayer : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        c = Open(eDatabase::Greenhouse);
    }
    CSqlConnection c;
};

TEST_P(SqlLayer, ParametersAreBoundByNameAndNeverBecomeStatementText)
{
    const std::string hostile = "x'); delete from Greenhouses; --";
    CSqlCommand cmd("insert into Greenhouses (Name, GeneratedBy, ProjectTime) values (@Name, @GeneratedBy, @ProjectTime)", c);
    cmd.AddParameter("@Name", hostile, true);
    cmd.AddParameter("@GeneratedBy", 3);
    cmd.AddParameter("@ProjectTime", 120);
    EXPECT_EQ(cmd.ExecuteNonQuery(), 1);
    const int id = cmd.GetIdentity();
    EXPECT_GT(id, 0);

    cmd.SetStatement("select GreenhouseID, Name, GeneratedBy, ProjectTime from Greenhouses where Name = @Name");
    cmd.AddParameter("@Name", hostile);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_EQ(r.GetRowCount(), 1);
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetInt32(0), id);
    EXPECT_EQ(r.GetString("name"), hostile); // names in any case
    EXPECT_EQ(r.GetInt32("GENERATEDBY"), 3);
    EXPECT_DOUBLE_EQ(r.GetDouble(3), 120.0);
    EXPECT_FALSE(r.Read());
}

TEST_P(SqlLayer, MisboundParametersAreRefused)
{
    struct Case {
        const char* name;
        std::vector<std::string> params;
    } cases[] = {
        {"too few", {"@Name"}},
        {"too many", {"@Name", "@GeneratedBy", "@Extra"}},
        {"a name the statement lacks", {"@Name", "@Generated"}},
        {"bound twice", {"@Name", "@GeneratedBy", "@name"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CSqlCommand cmd("insert into Greenhouses (Name, GeneratedBy) values (@Name, @GeneratedBy)", c);
        for (const std::string& p : k.params)
            cmd.AddParameter(p, 1);
        EXPECT_THROW(cmd.ExecuteNonQuery(), CSqlException);
    }
    CSqlDataReader r = CSqlCommand("select count(*) from Greenhouses", c).ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetInt32(0), 0);
}

TEST_P(SqlLayer, ParametersBindByNameInAnyOrder)
{
    // Bound backwards, and one name used twice by the statement.
    CSqlCommand cmd("insert into Greenhouses (Name, GeneratedBy, ProjectTime) values (@Name, @Kind, @Kind)", c);
    cmd.AddParameter("@kind", 4);
    cmd.AddParameter("@Name", "backwards");
    EXPECT_EQ(cmd.ExecuteNonQuery(), 1);
    cmd.SetStatement("select Name, GeneratedBy, ProjectTime from Greenhouses where GeneratedBy = @Kind and Name = @Name");
    cmd.AddParameter("@Name", "backwards");
    cmd.AddParameter("@Kind", 4);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetString(0), "backwards");
    EXPECT_EQ(r.GetInt32(1), 4);
    EXPECT_EQ(r.GetInt32(2), 4);
    EXPECT_FALSE(r.Read());
}

TEST_P(SqlLayer, OnlyOneStatementRunsAtATime)
{
    CSqlCommand cmd(c);
    EXPECT_THROW(cmd.ExecuteNonQuery("delete from Greenhouses; delete from GreenhouseItems"), CSqlException);
    EXPECT_NO_THROW(cmd.ExecuteNonQuery("delete from Greenhouses;"));
}

TEST_P(SqlLayer, NullsAndTypesReadAsTheCallersExpect)
{
    CSqlCommand cmd(c);
    cmd.ExecuteNonQuery("insert into GreenhouseItems (GreenhouseID, ObjectID, Size, PosX) values (1, 7, ' 5 Gal. ', 12.5)");
    CSqlDataReader r = CSqlCommand("select ObjectID, Size, PosX, PosY, Layer from GreenhouseItems", c).ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetFieldCount(), 5);
    EXPECT_EQ(r.GetString(1), " 5 Gal. ");
    EXPECT_EQ(r.GetString(2), "12.5");
    EXPECT_TRUE(r.IsDBNull(3));
    EXPECT_TRUE(r.IsDBNull("Layer"));
    EXPECT_EQ(r.GetInt32(3), 0);
    EXPECT_EQ(r.GetString(4), "");
    EXPECT_THROW(r.GetInt32(5), CSqlException);
    EXPECT_THROW(r.GetString("NoSuchColumn"), CSqlException);
}

TEST_P(SqlLayer, UpdateableReaderWritesTheCurrentRowBack)
{
    CSqlCommand cmd(c);
    for (int i = 0; i < 3; ++i)
        cmd.ExecuteNonQuery("insert into GreenhouseItems (GreenhouseID, ObjectID, Layer) values (5, " + std::to_string(i) + ", 'L')");
    cmd.SetStatement("select ObjectID, Layer, PictureID from GreenhouseItems where GreenhouseID = @GreenhouseID order by ObjectID");
    cmd.AddParameter("@GreenhouseID", 5);
    CSqlDataReader r = cmd.ExecuteUpdateableQuery();
    EXPECT_EQ(r.GetFieldCount(), 3); // the row key stays hidden
    while (r.Read()) {
        if (r.GetInt32(0) == 1)
            continue;
        r.SetString("Layer", "Layer " + std::to_string(r.GetInt32(0)));
        r.SetInt32(2, 40 + r.GetInt32(0));
        r.Update();
        r.Update(); // nothing changed since: harmless
    }
    CSqlDataReader back = CSqlCommand("select ObjectID, Layer, PictureID from GreenhouseItems order by ObjectID", c).ExecuteQuery();
    const char* layers[] = {"Layer 0", "L", "Layer 2"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(back.Read());
        EXPECT_EQ(back.GetString(1), layers[i]);
        EXPECT_EQ(back.IsDBNull(2), i == 1);
    }
}

TEST_P(SqlLayer, BinaryColumnsKeepEveryByte)
{
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    CSqlCommand cmd("insert into Greenhouses (Name, GeneratedBy, ProjectThumbnail) values (@Name, 0, @Thumb)", c);
    cmd.AddParameter("@Name", "bytes");
    cmd.AddParameter("@Thumb", bytes);
    cmd.ExecuteNonQuery();
    CSqlDataReader r = CSqlCommand("select ProjectThumbnail from Greenhouses", c).ExecuteUpdateableQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetBinary(0), bytes);
    const uint8_t other[] = {0, 255, 0, 1};
    r.SetBinary(0, other, sizeof other);
    r.Update();
    CSqlDataReader back = CSqlCommand("select ProjectThumbnail from Greenhouses", c).ExecuteQuery();
    ASSERT_TRUE(back.Read());
    EXPECT_EQ(back.GetBinary(0), std::vector<uint8_t>(other, other + 4));
}

TEST_P(SqlLayer, UpdateableReaderNeedsOneTable)
{
    CSqlCommand cmd("select g.Name from Greenhouses g inner join GreenhouseItems i on i.GreenhouseID = g.GreenhouseID", c);
    EXPECT_THROW(cmd.ExecuteUpdateableQuery(), CSqlException);
    CSqlDataReader plain = CSqlCommand("select Name from Greenhouses", c).ExecuteQuery();
    EXPECT_FALSE(plain.Read());
    EXPECT_THROW(plain.SetString(0, "x"), CSqlException);
}

TEST_P(SqlLayer, SchemaIsListedByTableAndColumn)
{
    CSqlCommand cmd(c);
    std::vector<std::string> tables;
    CSqlDataReader t = cmd.QueryTables();
    while (t.Read())
        tables.push_back(t.GetString("TABLE_NAME"));
    ASSERT_EQ(tables.size(), 2u);
    std::vector<std::string> columns;
    CSqlDataReader k = cmd.QueryColumns("Greenhouses");
    while (k.Read())
        columns.push_back(k.GetString("COLUMN_NAME"));
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_TRUE(strcasecmp(columns[0].c_str(), "GreenhouseID") == 0);
    EXPECT_TRUE(strcasecmp(columns[4].c_str(), "ProjectThumbnail") == 0);
    EXPECT_TRUE(strcasecmp(columns[5].c_str(), "SourcePath") == 0);
    EXPECT_EQ(cmd.QueryColumns("NoSuchTable").GetRowCount(), 0);
}

TEST_P(SqlLayer, AddingAnExistingColumnCarriesTheColumnExistsCode)
{
    CSqlCommand cmd(c);
    try {
        cmd.ExecuteNonQuery("ALTER TABLE GreenhouseItems add PictureID int");
        FAIL() << "no exception";
    } catch (const CSqlException& e) {
        EXPECT_EQ(e.GetNativeError(0), CSqlException::kColumnExists);
    }
    try {
        cmd.ExecuteNonQuery("select * from NoSuchTable");
        FAIL() << "no exception";
    } catch (const CSqlException& e) {
        EXPECT_NE(e.GetNativeError(0), CSqlException::kColumnExists);
        EXPECT_NE(e.GetNativeError(0), 0);
    }
}

TEST_P(SqlLayer, JetFormsRunOnTheEngine)
{
    CSqlCommand cmd(c);
    cmd.ExecuteNonQuery("create table Jet ( ItemID COUNTER NOT NULL PRIMARY KEY, [Index] SMALLINT, Amount currency,"
                        " Rate money, Flag bit, Stamp datetime, Picture image, Ratio double, Quantity real )");
    cmd.ExecuteNonQuery("ALTER TABLE Jet ADD COLUMN Default bit");
    cmd.ExecuteNonQuery("insert into Jet ([Index], Amount, Rate, Flag, Quantity) values (2, 1.25, 5.00, true, 2.5)");
    const int first = cmd.GetIdentity();
    cmd.ExecuteNonQuery("insert into Jet ([Index], Flag) values (3, false)");
    EXPECT_EQ(cmd.GetIdentity(), first + 1);
    EXPECT_EQ(cmd.ExecuteNonQuery("update Jet set Default = 1 where [Index] = 2"), 1);
    EXPECT_EQ(cmd.ExecuteNonQuery("alter table Jet alter column Quantity money"), 0);
    // A counter never hands out a number twice, even after the last row went.
    cmd.ExecuteNonQuery("delete from Jet where ItemID = " + std::to_string(first + 1));
    cmd.ExecuteNonQuery("insert into Jet ([Index]) values (4)");
    EXPECT_EQ(cmd.GetIdentity(), first + 2);

    CSqlDataReader r = CSqlCommand("select [Index], Amount, Rate, Flag, Default, Quantity from Jet order by ItemID", c).ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetInt32(0), 2);
    EXPECT_DOUBLE_EQ(r.GetDouble(1), 1.25);
    EXPECT_DOUBLE_EQ(r.GetDouble(2), 5.0);
    EXPECT_TRUE(r.GetBoolean(3));
    EXPECT_TRUE(r.GetBoolean(4));
    EXPECT_DOUBLE_EQ(r.GetDouble(5), 2.5);
    ASSERT_TRUE(r.Read());
    EXPECT_FALSE(r.GetBoolean(3));
}

TEST_P(SqlLayer, TransactionsUndoWhatFailedHalfWay)
{
    {
        CSqlTransaction tx(c);
        CSqlCommand(c).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('kept', 0)");
        {
            CSqlTransaction inner(c);
            CSqlCommand(c).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('dropped', 0)");
            EXPECT_THROW(CSqlCommand(c).ExecuteNonQuery("insert into NoSuchTable values (1)"), CSqlException);
        } // inner rolled back
        CSqlCommand(c).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('after', 0)");
        tx.Commit();
    }
    {
        CSqlTransaction tx(c);
        CSqlCommand(c).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('abandoned', 0)");
    }
    CSqlDataReader r = CSqlCommand("select Name from Greenhouses order by GreenhouseID", c).ExecuteQuery();
    std::vector<std::string> names;
    while (r.Read())
        names.push_back(r.GetString(0));
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "after"}));
}

TEST_P(SqlLayer, CopiedConnectionIsASecondConnection)
{
    CSqlConnection second(c);
    ASSERT_TRUE(second.IsOpen());
    CSqlCommand(c).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('shared', 0)");
    c.Close();
    CSqlDataReader r = CSqlCommand("select Name from Greenhouses", second).ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetString(0), "shared");
    EXPECT_THROW(CSqlCommand("select 1", c).ExecuteQuery(), CSqlException);
}

DB_TEST_ENGINES(SqlLayer);

// Readers read forward and may stop at the row they want; what they read is
// still the result as it was when the statement ran.
class ReaderRows : public SqlLayer {
protected:
    void SetUp() override
    {
        SqlLayer::SetUp();
        if (!c.IsOpen())
            return;
        for (const char* name : {"a", "b", "c", "d", "e"})
            CSqlCommand(std::string("insert into Greenhouses (Name, GeneratedBy) values ('") + name + "', 0)", c)
                .ExecuteNonQuery();
    }
    CSqlDataReader Names() { return CSqlCommand("select Name from Greenhouses order by GreenhouseID", c).ExecuteQuery(); }
    static std::string Rest(CSqlDataReader& r)
    {
        std::string out;
        while (r.Read())
            out += r.GetString(0);
        return out;
    }
};

TEST_P(ReaderRows, WritesOnTheConnectionLeaveAnOpenReadersRows)
{
    CSqlDataReader r = Names();
    ASSERT_TRUE(r.Read());
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetString(0), "b");
    CSqlCommand(c).ExecuteNonQuery("delete from Greenhouses where Name <> 'b'");
    CSqlCommand(c).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('new', 0)");
    EXPECT_EQ(r.GetString(0), "b") << "the current row stays";
    EXPECT_EQ(Rest(r), "cde");
    CSqlDataReader after = Names();
    EXPECT_EQ(Rest(after), "bnew");
}

TEST_P(ReaderRows, RowCountIsTheWholeResultWhereverTheReaderStands)
{
    CSqlDataReader r = Names();
    EXPECT_EQ(r.GetRowCount(), 5);
    ASSERT_TRUE(r.Read());
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetRowCount(), 5);
    EXPECT_EQ(r.GetString(0), "b");
    EXPECT_EQ(Rest(r), "cde");
    EXPECT_EQ(r.GetRowCount(), 5);
    EXPECT_FALSE(r.Read()) << "past the end stays past the end";
    EXPECT_THROW(r.GetString(0), CSqlException) << "no current row";

    CSqlDataReader none = CSqlCommand("select Name from Greenhouses where Name = 'zz'", c).ExecuteQuery();
    EXPECT_EQ(none.GetRowCount(), 0);
    EXPECT_FALSE(none.Read());
}

TEST_P(ReaderRows, ReaderOutlivesItsConnection)
{
    CSqlDataReader r = Names();
    ASSERT_TRUE(r.Read());
    c.Close();
    EXPECT_EQ(r.GetString(0), "a");
    EXPECT_EQ(Rest(r), "bcde");
}

TEST_P(ReaderRows, AnotherConnectionCommitsWhileAReaderStandsInItsRows)
{
    CSqlConnection other(c);
    CSqlDataReader r = Names();
    ASSERT_TRUE(r.Read());
    const auto start = std::chrono::steady_clock::now();
    {
        CSqlTransaction tx(other);
        CSqlCommand(other).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('other', 0)");
        EXPECT_NO_THROW(tx.Commit());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "no wait for the reader's lock";
    EXPECT_EQ(Rest(r), "bcde") << "the reader reads the result as it was";
    CSqlDataReader after = Names();
    EXPECT_EQ(Rest(after), "abcdeother");
}

TEST_P(ReaderRows, TheSameStatementReadTwiceAtOnce)
{
    CSqlDataReader outer = Names();
    std::string seen;
    while (outer.Read()) {
        CSqlDataReader inner = Names();
        seen += outer.GetString(0) + ":" + Rest(inner) + " ";
    }
    EXPECT_EQ(seen, "a:abcde b:abcde c:abcde d:abcde e:abcde ");
}

TEST_P(ReaderRows, AStatementReadAgainAfterTheTableChangedShowsTheNewColumns)
{
    const std::string all = "select * from Greenhouses where Name = 'a'";
    CSqlDataReader before = CSqlCommand(all, c).ExecuteQuery();
    const int columns = before.GetFieldCount();
    before.Close();
    CSqlCommand(c).ExecuteNonQuery("alter table Greenhouses add Extra int");
    CSqlCommand(c).ExecuteNonQuery("update Greenhouses set Extra = 41 where Name = 'a'");
    CSqlDataReader after = CSqlCommand(all, c).ExecuteQuery();
    ASSERT_TRUE(after.Read());
    EXPECT_EQ(after.GetFieldCount(), columns + 1);
    EXPECT_EQ(after.GetInt32("Extra"), 41);
}

TEST_P(ReaderRows, AReadTransactionNeverEndsTheTransactionAroundIt)
{
    {
        CSqlTransaction tx(c);
        CSqlCommand(c).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('undone', 0)");
        {
            CSqlReadTransaction read(c);
            CSqlDataReader r = Names();
            EXPECT_EQ(Rest(r), "abcdeundone");
        }
    } // rolled back
    {
        CSqlReadTransaction read(c);
        CSqlDataReader r = Names();
        EXPECT_EQ(Rest(r), "abcde");
    }
    // The read transaction has ended: a write transaction begins and commits.
    CSqlTransaction tx(c);
    CSqlCommand(c).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('kept', 0)");
    tx.Commit();
    CSqlConnection other(c);
    CSqlDataReader r = CSqlCommand("select Name from Greenhouses order by GreenhouseID", other).ExecuteQuery();
    EXPECT_EQ(Rest(r), "abcdekept");
}

DB_TEST_ENGINES(ReaderRows);

// Between a user's read and write-back, another user deletes the row and a
// new row takes its place on disk: PostgreSQL hands the freed row address
// (ctid) to the next insert once a vacuum has run, SQLite the freed rowid of
// a table whose key is not its rowid. The write-back must find the row by
// its key, leave the new row alone and say that it wrote nothing.
class RowReplacedUnderTheReader : public SqlLayer {
protected:
    // The engine's address of a category's row, as text; empty when none.
    std::string AddressOf(CSqlConnection& other, int id)
    {
        CSqlDataReader r = CSqlCommand(std::string("select ") + (IsServer() ? "ctid::text" : "rowid") +
                                           " from Categories where CategoryID = " + std::to_string(id),
                                       other)
                               .ExecuteQuery();
        return r.Read() ? r.GetString(0) : std::string();
    }
    // Deletes category 3 and inserts 'Stone' (4) where it stood. False when
    // the engine would not put it there (another transaction keeps the old
    // row from being vacuumed away): then the case cannot be shown.
    bool ReplaceCategory3(CSqlConnection& other)
    {
        const std::string before = AddressOf(other, 3);
        CSqlCommand cmd(other);
        cmd.ExecuteNonQuery("delete from Categories where CategoryID = 3");
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (IsServer())
                cmd.ExecuteNonQuery("vacuum Categories");
            cmd.ExecuteNonQuery("insert into Categories (CategoryID, Category) values (4, 'Stone')");
            if (AddressOf(other, 4) == before)
                return true;
            cmd.ExecuteNonQuery("delete from Categories where CategoryID = 4");
            usleep(100000);
        }
        return false;
    }
    std::string StoneDisplayName(CSqlConnection& other)
    {
        CSqlDataReader r = CSqlCommand("select DisplayName from Categories where CategoryID = 4", other).ExecuteQuery();
        return !r.Read() ? "<none>" : r.IsDBNull(0) ? "<null>" : r.GetString(0);
    }
};

TEST_P(RowReplacedUnderTheReader, ReaderUpdateFailsAndLeavesTheNewRow)
{
    CSqlConnection mine = Open(eDatabase::Object);
    CSqlConnection other = Open(eDatabase::Object);
    CSqlCommand cmd("select DisplayName from Categories where CategoryID = @CategoryID", mine);
    cmd.AddParameter("@CategoryID", 3);
    CSqlDataReader r = cmd.ExecuteUpdateableQuery();
    ASSERT_TRUE(r.Read());
    ASSERT_TRUE(ReplaceCategory3(other)) << "the new row never took the old row's place";
    r.SetString(0, "Stone and gravel");
    EXPECT_THROW(r.Update(), CSqlException);
    EXPECT_EQ(StoneDisplayName(other), "<null>");
}

TEST_P(RowReplacedUnderTheReader, HvUpdateShowsTheFailureAndLeavesTheNewRow)
{
    HvDb db(Source(eDatabase::Object), Type());
    CSqlConnection other = Open(eDatabase::Object);
    std::unique_ptr<HvUpdate> u(db.CreateUpdate("select DisplayName from Categories where CategoryID = @CategoryID",
                                                {{"@CategoryID", 3}}, nullptr));
    ASSERT_TRUE(u->Read());
    ASSERT_TRUE(ReplaceCategory3(other)) << "the new row never took the old row's place";
    u->SetString(0, "Stone and gravel");
    m_messages.clear();
    u->Update();
    ASSERT_EQ(m_messages.size(), 1u) << "a write-back that found no row is shown";
    EXPECT_NE(m_messages[0].text.find("no longer exists"), std::string::npos) << m_messages[0].text;
    EXPECT_EQ(StoneDisplayName(other), "<null>");
}

TEST_P(RowReplacedUnderTheReader, ChangedKeyIsFollowed)
{
    CSqlConnection mine = Open(eDatabase::Object);
    CSqlDataReader r = CSqlCommand("select CategoryID, DisplayName from Categories where CategoryID = 3", mine).ExecuteUpdateableQuery();
    ASSERT_TRUE(r.Read());
    r.SetInt32(0, 30);
    r.Update();
    r.SetString(1, "Moved");
    r.Update(); // found under its new key
    CSqlDataReader back = CSqlCommand("select CategoryID, DisplayName from Categories where CategoryID >= 3", mine).ExecuteQuery();
    ASSERT_TRUE(back.Read());
    EXPECT_EQ(back.GetInt32(0), 30);
    EXPECT_EQ(back.GetString(1), "Moved");
    EXPECT_FALSE(back.Read());
}

// The same on a table without a key (Render has a row per object but no
// declared key): the row is found by its address and what it held.
TEST_P(RowReplacedUnderTheReader, KeylessTableIsWrittenByAddressAndContent)
{
    CSqlConnection mine = Open(eDatabase::Object);
    CSqlConnection other = Open(eDatabase::Object);
    CSqlCommand cmd(other);
    for (int id = 1; id <= 3; ++id)
        cmd.ExecuteNonQuery("insert into Render (ObjectID, HandImage, PhotoImage) values (" + std::to_string(id) + ", 'h" +
                            std::to_string(id) + ".png', NULL)");
    auto addressOf = [&](int id) {
        CSqlDataReader r = CSqlCommand(std::string("select ") + (IsServer() ? "ctid::text" : "rowid") +
                                           " from Render where ObjectID = " + std::to_string(id),
                                       other)
                               .ExecuteQuery();
        return r.Read() ? r.GetString(0) : std::string();
    };
    auto images = [&](int id) {
        CSqlDataReader r = CSqlCommand("select HandImage, PhotoImage from Render where ObjectID = " + std::to_string(id), other)
                               .ExecuteQuery();
        if (!r.Read())
            return std::string("<none>");
        return r.GetString(0) + "|" + (r.IsDBNull(1) ? "<null>" : r.GetString(1));
    };

    // Written back twice: the second write finds the row where the first
    // left it (PostgreSQL moves a changed row).
    {
        CSqlDataReader r = CSqlCommand("select * from Render where ObjectID = 2", mine).ExecuteUpdateableQuery();
        ASSERT_TRUE(r.Read());
        r.SetString("HandImage", "new2.png");
        r.Update();
        r.SetString("PhotoImage", "photo2.png");
        r.Update();
    }
    EXPECT_EQ(images(2), "new2.png|photo2.png");
    EXPECT_EQ(images(1), "h1.png|<null>");
    EXPECT_EQ(images(3), "h3.png|<null>");

    // Object 3's row is deleted and object 4's takes its address.
    CSqlCommand read("select HandImage from Render where ObjectID = @ObjectID", mine);
    read.AddParameter("@ObjectID", 3);
    CSqlDataReader r = read.ExecuteUpdateableQuery();
    ASSERT_TRUE(r.Read());
    const std::string before = addressOf(3);
    cmd.ExecuteNonQuery("delete from Render where ObjectID = 3");
    bool replaced = false;
    for (int attempt = 0; attempt < 50 && !replaced; ++attempt) {
        if (IsServer())
            cmd.ExecuteNonQuery("vacuum Render");
        cmd.ExecuteNonQuery("insert into Render (ObjectID, HandImage) values (4, 'h4.png')");
        replaced = addressOf(4) == before;
        if (!replaced) {
            cmd.ExecuteNonQuery("delete from Render where ObjectID = 4");
            usleep(100000);
        }
    }
    ASSERT_TRUE(replaced) << "the new row never took the old row's place";
    r.SetString(0, "changed.png");
    EXPECT_THROW(r.Update(), CSqlException);
    EXPECT_EQ(images(4), "h4.png|<null>");
}

DB_TEST_ENGINES(RowReplacedUnderTheReader);



// Opening what is not a usable database.
class SqlOpen : public DbTest {};

TEST_P(SqlOpen, UnusableDatabasesAreReportedAtOpen)
{
    CSqlConnection c;
    if (IsServer()) {
        std::string down = "host=" + Folder() + " user=nobody dbname=postgres connect_timeout=2";
        c.SetDatabaseConnection(down, CSqlConnection::kServer);
        EXPECT_THROW(c.Open(), CSqlException);
        c.SetDatabaseConnection(Source(eDatabase::Object) + " user=no_such_role", CSqlConnection::kServer);
        EXPECT_THROW(c.Open(), CSqlException);
        return;
    }
    const std::string missing = Folder() + "/missing.mdb";
    c.SetDatabaseFile(missing);
    EXPECT_THROW(c.Open(), CSqlException);
    struct stat st;
    EXPECT_NE(stat(missing.c_str(), &st), 0) << "opening must not create the file";

    const std::string junk = Folder() + "/junk.mdb";
    std::ofstream(junk) << "this is not a database, just some text that fills more than a header would";
    c.SetDatabaseFile(junk);
    try {
        c.Open();
        FAIL() << "a text file opened as a database";
    } catch (const CSqlException& e) {
        EXPECT_NE(std::string(e.what()).find(junk), std::string::npos) << e.what();
    }
}

DB_TEST_ENGINES(SqlOpen);

// A database file that cannot be written: one box that names the file and
// says what to do, however many steps of one user action fail on it, and the
// box again at the user's next action.
class SqlAccess : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        if (IsServer())
            GTEST_SKIP() << "a server has no database file";
        c = Open(eDatabase::Greenhouse);
        path = c.GetSource();
        // Each test is an action of its own, whatever ran before it.
        PfEndUserAction();
    }
    // Another program writes and keeps the file locked.
    void LockByAnotherProgram()
    {
        other = Open(eDatabase::Greenhouse);
        CSqlCommand(other).ExecuteNonQuery("pragma locking_mode = exclusive");
        CSqlCommand(other).ExecuteNonQuery("update Greenhouses set Name = Name");
        CSqlCommand(c).ExecuteNonQuery("pragma busy_timeout = 50");
    }
    std::string LockedText() const
    {
        return "The database file \"" + path +
               "\" is in use by another program, which keeps it locked.\n\nClose the other program (or wait until it "
               "has finished its work), then try again.";
    }
    // The message of a write on connection, shown as the callers show it.
    void WriteAndShow(CSqlConnection& connection, int times)
    {
        for (int i = 0; i < times; ++i) {
            try {
                CSqlCommand(connection).ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('x', 0)");
                ADD_FAILURE() << "the write went through";
            } catch (const CSqlException& e) {
                EXPECT_EQ(e.GetDatabase(), path);
                DisplaySQLError(nullptr, e);
            }
        }
    }
    CSqlConnection c;
    CSqlConnection other;
    std::string path;
};

TEST_P(SqlAccess, ReadOnlyDatabaseIsNamedOnceWithWhatToDo)
{
    // Read-only as a file without write permission is for a user who is not
    // its owner, and for every user alike.
    CSqlCommand(c).ExecuteNonQuery("pragma query_only = 1");
    WriteAndShow(c, 3);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, "Database Error");
    EXPECT_EQ(m_messages[0].text, "The database file \"" + path +
                                      "\" is read-only, so nothing can be saved to it.\n\nAllow your user to write to "
                                      "this file and to its folder, then try again.");
}

TEST_P(SqlAccess, LockedDatabaseIsNamedOnceWithWhatToDo)
{
    LockByAnotherProgram();
    WriteAndShow(c, 3);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, LockedText());
    // Another error still shows its own words.
    try {
        CSqlCommand(c).ExecuteNonQuery("select * from NoSuchTable");
    } catch (const CSqlException& e) {
        DisplaySQLError(nullptr, e);
    }
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[1].text.find("NoSuchTable"), std::string::npos) << m_messages[1].text;
}

TEST_P(SqlAccess, TryingAgainWhileStillLockedShowsTheBoxAgain)
{
    // The user reads the box, closes it and tries again at once, while the
    // other program still holds the file: that is a new action, told again.
    LockByAnotherProgram();
    WriteAndShow(c, 3);
    ASSERT_EQ(m_messages.size(), 1u);
    PfEndUserAction(); // the window layer's loop has gone idle
    WriteAndShow(c, 2);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[1].text, LockedText());
    // A read-only file after that is its own box, and told again alike.
    other.Close();
    CSqlCommand(c).ExecuteNonQuery("pragma query_only = 1");
    WriteAndShow(c, 2);
    PfEndUserAction();
    WriteAndShow(c, 2);
    ASSERT_EQ(m_messages.size(), 4u);
    EXPECT_NE(m_messages[2].text.find("is read-only"), std::string::npos) << m_messages[2].text;
    EXPECT_EQ(m_messages[3].text, m_messages[2].text);
}

// The box's own loop goes idle while it is open; the action that failed has
// not ended for that, so its later steps stay quiet.
class IdleWhileOpenUi : public PfTestUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        PfEndUserAction();
        return PfTestUi::MessageBox(request);
    }
};

TEST_P(SqlAccess, IdleTurnsOfTheOpenBoxDoNotEndTheAction)
{
    IdleWhileOpenUi ui;
    LockByAnotherProgram();
    WriteAndShow(c, 3);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, LockedText());
}

DB_TEST_ENGINES(SqlAccess);

} // namespace
