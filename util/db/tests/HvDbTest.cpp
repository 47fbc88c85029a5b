// The forgiving access layer: failed statements become invalid queries that read nothing, with the error shown once.
#include <clocale>
#include <string>

#include "tests/support/halvern/DbFixture.h"
#include "util/db/HvDb.h"

using HvDbSchema::eDatabase;

namespace {

// A pair of quotes counts as quoted already and stays; a quote without a partner becomes a pair.
// In "'''" the first two form a pair and the third is doubled, which gives four. Quoting "Jack''s"
// again therefore changes nothing.
TEST(HvDbQuoting, SQLQuotedStringDoublesLoneQuotesOnly)
{
    ExpectTextCases(
        {
            {"", ""},
            {"Rose", "Rose"},
            {"'", "''"},
            {"Jack's", "Jack''s"},
            {"end'", "end''"},
            {"two''side", "two''side"},
            {"'''", "''''"},
            {"a'b''c'", "a''b''c''"},
        },
        [](const char* in) { return HvDb::SQLQuotedString(in); });
}

class HvDbTest : public DbTest {
protected:
    void SetUp() override
    {
        // After a false result db stays null. The return ends only SetUp, and GoogleTest leaves
        // out the test body just when SetUp has skipped or failed fatally, so one of these must
        // have happened by then.
        if (!SetUpWithDatabases(true))
            return;
        db = std::make_unique<HvDb>(Source(eDatabase::Greenhouse), Type());
    }
    std::unique_ptr<HvDb> db;
    PfWindow* const frame = PfTestWindow();
};

TEST_P(HvDbTest, FailedStatementIsAnInvalidQueryThatReadsNothing)
{
    // The failing statement still gives an object and not null, so callers can go on without a
    // check: Read ends their loop at once and the getters hand back the default passed in, here 42
    // and 2.5.
    std::unique_ptr<HvQuery> q(db->CreateQuery("select Name from NoSuchTable", frame));
    EXPECT_FALSE(q->IsValid());
    EXPECT_FALSE(q->Read());
    EXPECT_EQ(q->GetRowCount(), 0);
    EXPECT_EQ(q->GetString(0), "");
    EXPECT_EQ(q->GetInteger(0, 42), 42);
    EXPECT_DOUBLE_EQ(q->GetData(0, 0x10007, 2.5), 2.5);
    // Counted after all the reads above, so it also shows that reading an invalid query adds no
    // second message. The assertion guards the index in the next line.
    ASSERT_EQ(m_messages.size(), 1u) << "the error is shown over the parent";
    EXPECT_EQ(m_messages[0].parent, frame);
}

TEST_P(HvDbTest, FailedStatementWithoutParentIsShownWithTheEnginesText)
{
    // PostgreSQL folds unquoted names to lower case, so its text names nosuchtable where SQLite
    // repeats the spelling of the statement.
    const struct {
        const char* name;
        const char* statement;
        const char* sqliteText;
        const char* postgresText;
    } cases[] = {
        {"query", "select Name from NoSuchTable", "no such table: NoSuchTable", "relation \"nosuchtable\" does not exist"},
        {"update", "select Name from Missing", "no such table: Missing", "relation \"missing\" does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages of one case would otherwise count towards the next, which expects exactly
        // one.
        m_messages.clear();
        // The name is compared as a std::string, by content and not by pointer. Both kinds are
        // held as HvQuery, so an HvUpdate is deleted through its base here.
        std::unique_ptr<HvQuery> q(c.name == std::string("query") ? db->CreateQuery(c.statement, nullptr)
                                                                  : db->CreateUpdate(c.statement, nullptr));
        EXPECT_FALSE(q->IsValid());
        ASSERT_EQ(m_messages.size(), 1u) << "shown once, also without a parent window";
        const PfMessageRequest& box = m_messages[0];
        EXPECT_NE(box.text.find(IsServer() ? c.postgresText : c.sqliteText), std::string::npos) << box.text;
        EXPECT_EQ(box.kind, PfMessageKind::Error);
        EXPECT_EQ(box.caption, "Database Error");
        EXPECT_EQ(box.parent, nullptr);
        EXPECT_TRUE(box.ownerless);
    }
}

TEST_P(HvDbTest, ReadsTrimmedTextsAndDefaultsForNulls)
{
    // PosY is left out of the insert and so is null; the text carries blanks in front and a tab
    // behind, which GetString below takes off at both ends.
    ASSERT_TRUE(db->ExecuteNonQuery("insert into GreenhouseItems (GreenhouseID, ObjectID, Size, PosX) values (@G, @O, @S, @X)",
                                    {{"@G", 1}, {"@O", 9}, {"@S", std::string("  5 Gal.\t")}, {"@X", 3.25}}));
    std::unique_ptr<HvQuery> q(db->CreateQuery("select ObjectID, Size, PosX, PosY from GreenhouseItems", frame));
    ASSERT_TRUE(q->Read());
    EXPECT_EQ(q->GetInteger(0, -1), 9);
    EXPECT_EQ(q->GetString(1), "5 Gal.");
    EXPECT_DOUBLE_EQ(q->GetData(2, 0x10007, -1), 3.25);
    // A null gives the caller's default. The value -7 occurs nowhere in the row, so it can only
    // have come from the argument.
    EXPECT_EQ(q->GetInteger(3, -7), -7);
    EXPECT_DOUBLE_EQ(q->GetData(3, 0x10007, -7.5), -7.5);
    EXPECT_TRUE(q->IsDBNull(3));
    EXPECT_TRUE(q->IsDBNull("PosY"));
    EXPECT_FALSE(q->Read());
}

TEST_P(HvDbTest, ExecuteNonQueryReportsWhetherARowChanged)
{
    // False covers both "nothing matched" and "failed"; only the message tells them apart. The
    // count of messages runs on through this test, so the single one at the end belongs to the
    // last statement.
    EXPECT_FALSE(db->ExecuteNonQuery("update Greenhouses set Name = 'x' where GreenhouseID = 99"));
    EXPECT_TRUE(m_messages.empty()) << "no row is no error";

    EXPECT_FALSE(db->ExecuteNonQuery("ALTER TABLE GreenhouseItems add PictureID int"));
    EXPECT_TRUE(m_messages.empty()) << "an existing column passes silently";

    EXPECT_FALSE(db->ExecuteNonQuery("delete from NoSuchTable"));
    EXPECT_EQ(m_messages.size(), 1u);
}

// Each statement right after an insert of one row: a statement that changes
// no row itself must not answer with the insert's count.
TEST_P(HvDbTest, SchemaStatementsAfterAnInsertChangeNoRow)
{
    // The steps build on each other: Extra and Scratch must be there before the statements that
    // use them. SQLite keeps the change count of the last insert, update or delete through a
    // create, alter or drop, so each step expected to be false follows one that changed rows.
    const struct {
        const char* statement;
        bool changed;
    } steps[] = {
        {"insert into Greenhouses (Name, GeneratedBy) values ('one', 0)", true},
        {"alter table Greenhouses add Extra int", false},
        {"insert into Greenhouses (Name, GeneratedBy) values ('two', 0)", true},
        {"create table Scratch (A int)", false},
        {"insert into Greenhouses (Name, GeneratedBy) values ('three', 0)", true},
        {"update Greenhouses set Extra = 1 where GreenhouseID = -5", false},
        {"insert into Scratch (A) values (1)", true},
        {"alter table Scratch add B int", false},
        {"update Greenhouses set Extra = 2", true},
        {"delete from Greenhouses where GreenhouseID = -5", false},
        {"delete from Scratch", true},
        {"drop table Scratch", false},
    };
    for (const auto& k : steps) {
        SCOPED_TRACE(k.statement);
        EXPECT_EQ(db->ExecuteNonQuery(k.statement), k.changed);
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(HvDbTest, UpdateWritesTheRowAndDoesNothingWhenInvalid)
{
    db->ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('one', 0)");
    {
        // The inner scope ends the update object before the row is read back, so the new name
        // comes from the database and not from the object's own copy.
        std::unique_ptr<HvUpdate> u(db->CreateUpdate("select Name from Greenhouses where GeneratedBy = @G", {{"@G", 0}}, frame));
        ASSERT_TRUE(u->Read());
        u->SetString(0, "renamed");
        u->Update();
    }
    std::unique_ptr<HvQuery> q(db->CreateQuery("select Name from Greenhouses", frame));
    ASSERT_TRUE(q->Read());
    EXPECT_EQ(q->GetString(0), "renamed");

    // The setters and Update on an invalid object have to be silent. The message of the failed
    // statement is checked and cleared first, so the empty list at the end speaks for those three
    // calls alone.
    std::unique_ptr<HvUpdate> bad(db->CreateUpdate("select Name from Missing", nullptr));
    EXPECT_FALSE(bad->IsValid());
    ASSERT_EQ(m_messages.size(), 1u) << "the failed statement itself is shown";
    m_messages.clear();
    bad->SetString(0, "x");
    bad->SetBoolean(0, true);
    bad->Update();
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(HvDbTest, CopyIsASecondConnection)
{
    // The row is written through the copy and counted through the original, without an explicit
    // commit and before any Read.
    HvDb copy(*db);
    EXPECT_TRUE(copy.ExecuteNonQuery("insert into Greenhouses (Name, GeneratedBy) values ('copy', 0)"));
    std::unique_ptr<HvQuery> q(db->CreateQuery("select Name from Greenhouses", frame));
    EXPECT_EQ(q->GetRowCount(), 1);
}

// The process's C locale for a test's time, and the old one back after it.
class ScopedLocale {
public:
    // The name is copied into a string before the locale changes, because a later setlocale call
    // may overwrite the text its result points to.
    explicit ScopedLocale(const char* name) : m_old(std::setlocale(LC_ALL, nullptr))
    {
        // setlocale returns null for a locale that is not installed and then leaves the current
        // one in force.
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

// The window layer sets the user's locale, whose decimal separator may be a
// comma; numbers in the database keep their point.
TEST_P(HvDbTest, NumbersReadTheSameUnderADecimalCommaLocale)
{
    ScopedLocale german("de_DE.UTF-8");
    if (!german.Ok())
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (tools/common.sh makes it)";
    // Without a comma as the separator in force, the checks below would pass without showing
    // anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_TRUE(db->ExecuteNonQuery("insert into GreenhouseItems (GreenhouseID, ObjectID, Size, PosX) values (@G, @O, @S, @X)",
                                    {{"@G", 1}, {"@O", 9}, {"@S", std::string("12.5")}, {"@X", 12.5}}));
    std::unique_ptr<HvQuery> q(db->CreateQuery("select Size, PosX from GreenhouseItems", frame));
    ASSERT_TRUE(q->Read());
    // Exact comparison is right here, since 12.5 has an exact binary form. The default -1 would
    // show a value that was not read.
    EXPECT_EQ(q->GetData(0, 0x10007, -1), 12.5) << "text";
    EXPECT_EQ(q->GetData(1, 0x10007, -1), 12.5) << "real";
    EXPECT_EQ(q->GetString(1), "12.5");
    EXPECT_TRUE(m_messages.empty());

    // Texts as a number column's text holds them, read by GetData (and by the
    // reader's GetDouble) as decimal numbers with a point, never as the C
    // library reads them: no hexadecimal, no infinity, no locale comma.
    const struct {
        const char* text;
        double value;
    } texts[] = {
        {"12.5", 12.5}, {" -2.5e-1", -0.25}, {"1E3", 1000}, {"0x10", 0}, {"inf", 0},
        {"-infinity", 0}, {"nan", 0}, {"12,5", 12}, {"3.75 Gal.", 3.75}, {"1e999", 0},
    };
    ASSERT_TRUE(db->ExecuteNonQuery("delete from GreenhouseItems"));
    for (const auto& k : texts)
        ASSERT_TRUE(db->ExecuteNonQuery("insert into GreenhouseItems (GreenhouseID, Size) values (2, @S)", {{"@S", std::string(k.text)}}));
    // Ordered by the row key, the rows come back in the order of the inserts, so both readers
    // advance in step with the table of texts.
    std::unique_ptr<HvQuery> all(db->CreateQuery("select Size from GreenhouseItems order by GreenhouseItemID", frame));
    // The command is a temporary that ends with this statement, while the reader is used on
    // through the loop; the reader must not need it any longer.
    CSqlDataReader reader = CSqlCommand("select Size from GreenhouseItems order by GreenhouseItemID", db->Connection()).ExecuteQuery();
    for (const auto& k : texts) {
        SCOPED_TRACE(k.text);
        ASSERT_TRUE(all->Read());
        ASSERT_TRUE(reader.Read());
        EXPECT_EQ(all->GetData(0, 0x10007, -1), k.value);
        EXPECT_EQ(reader.GetDouble(0), k.value);
    }
}

// Supplies the engines as parameters; GoogleTest has nothing to run a TEST_P with until its
// fixture is instantiated.
DB_TEST_ENGINES(HvDbTest);

} // namespace
