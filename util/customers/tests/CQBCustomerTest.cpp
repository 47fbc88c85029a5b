// Customers: the naming rule by each list setting, the wide getters' one
// buffer, and saving and restacking on both engines.
#include <cstring>

#include "tests/support/halvern/DbFixture.h"
#include "util/customers/CQBCustomer.h"
#include "util/customers/CQBTerm.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;

namespace {

// One row of the naming table: the four name parts, the list setting and the display name they
// must give.
struct NameCase {
    const char* company;
    const char* first;
    const char* middle;
    const char* last;
    int option;
    const char* name;
};

// A company that isn't blank wins under every setting tried and loses its outer blanks. Otherwise
// 0 and 1 put the first name first, 2 and 3 the last name; 0 and 2 shorten the middle name to a
// capital initial, so "marie" becomes "M.", while 1 and 3 keep it as typed. The comma appears only
// when something stands on both sides of it. Setting 4 without a company gives an empty name.
TEST(GetCustomerName, FollowsTheListSetting)
{
    const NameCase cases[] = {
        {"", "Ann", "marie", "Lee", 0, "Ann M. Lee"},
        {"", "Ann", "marie", "Lee", 1, "Ann marie Lee"},
        {"", "Ann", "marie", "Lee", 2, "Lee, Ann M."},
        {"", "Ann", "marie", "Lee", 3, "Lee, Ann marie"},
        {"  Green Co  ", "Ann", "marie", "Lee", 2, "Green Co"},
        {"   ", "Ann", "", "Lee", 0, "Ann Lee"},
        {"", "", "marie", "Lee", 0, "M. Lee"},
        {"", "", "", "Lee", 2, "Lee"},
        {"", "", "marie", "Lee", 2, "Lee, M."},
        {"", "Ann", "marie", "", 2, "Ann M."},
        {"", "Ann", "marie", "", 3, "Ann marie"},
        {"", "", "", "", 0, ""},
        {"", "", "", "", 1, ""},
        {"", "", "", "", 2, ""},
        {"", "", "", "", 3, ""},
        {"", "Ann", "marie", "Lee", 4, ""},
        {"Firm", "Ann", "marie", "Lee", 7, "Firm"},
    };
    for (const NameCase& k : cases) {
        // Names the row in a failure, as all rows run through the same expectation.
        SCOPED_TRACE(std::string(k.company) + "|" + k.first + "|" + k.middle + "|" + k.last + "|" + std::to_string(k.option));
        EXPECT_EQ(GetCustomerName(k.company, k.first, k.middle, k.last, k.option), k.name);
    }
}

TEST(CQBCustomer, WideGettersShareOneBuffer)
{
    CQBCustomer c;
    c.SetFirstName("Ann");
    c.SetLastName("M\xc3\xbcller"); // ü
    const char16_t* first = c.GetWFirstName();
    // Must be checked before the next getter runs, which overwrites the text behind this pointer.
    EXPECT_EQ(std::u16string(first), u"Ann");
    const char16_t* last = c.GetWLastName();
    // The same address: the pointer taken for the first name now leads to the last name.
    EXPECT_EQ(first, last);
    EXPECT_EQ(std::u16string(last), u"M\u00fcller");
    // Too long for its part of the buffer: no usable text; notes may be longer.
    c.SetCity(std::string(1024, 'x'));
    // 1024 letters and the terminator need 1025 units, one over the limit for a city.
    EXPECT_EQ(std::u16string(c.GetWCity()), u"");
    c.SetNotes(std::string(4094, 'n'));
    // 4094 letters and the terminator take exactly the 4095 units of the buffer.
    EXPECT_EQ(std::u16string(c.GetWNotes()).size(), 4094u);
    // The copy converts its own notes into its own buffer, so it doesn't depend on the original's.
    CQBCustomer copy(c);
    EXPECT_EQ(std::u16string(copy.GetWNotes()).size(), 4094u);
}

TEST(CQBTerm, KeepsItsFields)
{
    CQBTerm t;
    t.SetListID("80000001");
    t.SetName("Net 30");
    t.SetEditSequence("71");
    // Not the default type, so a type lost on the way into the copy would show.
    t.SetType(ortrDateDrivenTerms);
    const CQBTerm copy = t;
    EXPECT_EQ(copy.GetListID(), "80000001");
    EXPECT_EQ(copy.GetName(), "Net 30");
    EXPECT_EQ(copy.GetEditSequence(), "71");
    EXPECT_EQ(copy.GetType(), ortrDateDrivenTerms);
}

// Starts each test with one stored customer, C1, and reads columns back over a new connection, so
// a test sees what reached the database.
class CustomerDb : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases())
            return;
        // The stored name 'old' is no result of the naming rule for these parts, so a restack that
        // did nothing would be noticed.
        Exec(eDatabase::Quote, "insert into Customers (CustomerNumber, Company, FirstName, MiddleName, LastName, "
                               "CustomerName) values ('C1', '', 'Ann', 'marie', 'Lee', 'old')");
        CSqlConnection q = Open(eDatabase::Quote);
        CSqlDataReader r = CSqlCommand("select CustomerID from Customers where CustomerNumber = 'C1'", q).ExecuteQuery();
        ASSERT_TRUE(r.Read());
        m_id = r.GetInt32(0);
    }
    // The column name is joined into the statement because a parameter can stand only for a value;
    // pass literal names only. A missing row gives "<no row>", which can't be confused with an
    // empty column.
    std::string Column(const std::string& column) const
    {
        CSqlConnection q = Open(eDatabase::Quote);
        CSqlCommand cmd("select " + column + " from Customers where CustomerID = @CustomerID", q);
        cmd.AddParameter("@CustomerID", m_id);
        CSqlDataReader r = cmd.ExecuteQuery();
        return r.Read() ? r.GetString(0) : "<no row>";
    }
    int m_id = 0;
};

// The quotes, percent sign and semicolon must come back unchanged, which shows that the values
// travel as parameters and not as part of the statement.
TEST_P(CustomerDb, SaveWritesEveryColumnItHolds)
{
    CQBCustomer c;
    c.SetCustomerID(m_id);
    c.SetCustomerName("Lee's \"Garden\" 100%");
    c.SetCompanyName("O'Brien; drop table Customers");
    c.SetFirstName("Ann");
    c.SetMiddleName("Marie");
    c.SetLastName("Lee");
    c.SetAddress1("1 Elm");
    c.SetAddress2("Unit 2");
    c.SetCity("Springfield");
    c.SetState("IL");
    c.SetPostalCode("62704");
    c.SetPhoneNumber("555-0100");
    c.SetCellPhone("555-0101");
    c.SetFax("555-0102");
    c.SetEmail("ann@example.com");
    c.SetCountry("USA");
    c.SetSalesPerson("Bob");
    c.SetNotes("Prefers mornings");
    c.SetEditSequence("71");
    c.SetTerms("Net 30");
    c.SetListID("80000001");
    c.Save();
    // The last pair was never set on the record: the number C1 from the set-up must survive the
    // save.
    const std::pair<const char*, const char*> expected[] = {
        {"CustomerName", "Lee's \"Garden\" 100%"}, {"Company", "O'Brien; drop table Customers"},
        {"FirstName", "Ann"}, {"MiddleName", "Marie"}, {"LastName", "Lee"}, {"Address1", "1 Elm"},
        {"Address2", "Unit 2"}, {"City", "Springfield"}, {"StateOrProvince", "IL"}, {"ZipOrPostalCode", "62704"},
        {"Phone", "555-0100"}, {"CellPhone", "555-0101"}, {"Fax", "555-0102"}, {"Email", "ann@example.com"},
        {"Country", "USA"}, {"SalesPerson", "Bob"}, {"Comments", "Prefers mornings"}, {"EditSequence", "71"},
        {"Terms", "Net 30"}, {"QBID", "80000001"}, {"CustomerNumber", "C1"}};
    for (const auto& [column, value] : expected) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Column(column), value);
    }
}

TEST_P(CustomerDb, SaveOfAnUnknownIdChangesNothing)
{
    CQBCustomer c;
    // The table holds one row, so this id has none; the save must neither throw, show a box nor
    // touch the existing customer.
    c.SetCustomerID(m_id + 1000);
    c.SetFirstName("Zed");
    c.Save();
    EXPECT_EQ(Column("FirstName"), "Ann");
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(CustomerDb, RestackFollowsTheSetting)
{
    CRegistry settings;
    settings.SetCustomerSortOption(0);
    RestackCustomers();
    EXPECT_EQ(Column("CustomerName"), "Ann M. Lee");
    // The first restack stored only the initial "M."; getting "marie" back shows that names are
    // rebuilt from the name columns and not from the previous display name.
    settings.SetCustomerSortOption(3);
    RestackCustomers();
    EXPECT_EQ(Column("CustomerName"), "Lee, Ann marie");
}

// Parameterized tests run only once they are instantiated; this supplies the engines for the cases
// above.
DB_TEST_ENGINES(CustomerDb);

} // namespace
