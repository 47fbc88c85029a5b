// The customer chooser and editor without windows: next numbers, letter
// pages, sorting, the OK rules and the editor's checks, and the inserts,
// updates and deletes they make, on both engines.
#include <functional>

#include "tests/support/halvern/DbFixture.h"
#include "util/customers/CDlgChooseCustomer.h"
#include "util/customers/CDlgCustomerData.h"
#include "util/customers/CustomerDialogViews.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;

namespace {

using Chooser = CDlgChooseCustomer;

// The windows as a user drives them: the editor gets what the test types and
// presses OK until its checks pass or the test gives up.
class FakeViews : public ICustomerDialogViews {
public:
    // Installs itself on construction, so having one as a fixture member is enough to catch the
    // editor runs a chooser starts.
    FakeViews() { previous = SetCustomerDialogViews(this); }
    // Puts the earlier views back, so that no pointer to this object stays installed after it is
    // gone.
    ~FakeViews() override { SetCustomerDialogViews(previous); }
    // Stands in for one run of the editor with a single press of OK. If a check refuses, the run
    // ends as cancelled, so the chooser stores nothing and the box shown by the check remains in
    // the messages.
    int RunCustomerEditor(CDlgCustomerData& d) override
    {
        // Recorded before the test types anything, so these are the chooser's own proposals, and
        // they are kept for cancelled runs too.
        proposedNumbers.push_back(d.m_strCustomerNumber);
        proposedSalesPeople.push_back(d.m_strSalesPerson);
        captions.push_back(d.Caption());
        // A test that sets no typing function gets a cancelled editor.
        if (!type)
            return CDlgCustomerData::IDCANCEL;
        type(d);
        return d.OnOK() == 0 ? CDlgCustomerData::IDOK : CDlgCustomerData::IDCANCEL;
    }
    int RunCustomerChooser(CDlgChooseCustomer&) override { return CDlgChooseCustomer::IDCANCEL; }
    std::function<void(CDlgCustomerData&)> type;
    // One entry for each editor run, in order, so the last entry belongs to the latest run.
    std::vector<std::string> proposedNumbers, proposedSalesPeople, captions;
    ICustomerDialogViews* previous = nullptr;
};

} // namespace

// Counts up from the last character: 9 wraps to 0, Z to A and z to a, each carrying to the left.
// Other characters are passed over, so in "12-9" the 9 wraps, the dash stays and the 2 becomes 3.
// A carry left over at the front adds a "1", which turns "999" into "1000" and "Z" into "1A".
TEST(CustomerNumbers, IncrementCarriesFromTheRight)
{
    ExpectTextCases({{"1009", "1010"},
                     {"A99", "B00"},
                     {"999", "1000"},
                     {"Z", "1A"},
                     {"", "1"},
                     {"az", "ba"},
                     {"12-9", "13-0"},
                     {"-", "1-"},
                     {"C7", "C8"}},
                    [](const char* t) { return Chooser::IncrementCustomerNumber(t); });
}

// The next number is the successor of the largest one by value, not by text order, where "9" would
// come after "10". It may have at most 20 characters; a longer successor gives no number at all.
TEST(CustomerNumbers, NextFollowsTheLargestValueAndSkipsTakenOnes)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Chooser::NextCustomerNumber({}), "1");
    EXPECT_EQ(Chooser::NextCustomerNumber(V{"9", "10"}), "11"); // not "10" again
    // Leading zeros don't count: "0099" is longer than "100" as text but smaller in value.
    EXPECT_EQ(Chooser::NextCustomerNumber(V{"0099", "100", "A5"}), "101");
    EXPECT_EQ(Chooser::NextCustomerNumber(V{"A98", "A99"}), "B00");
    EXPECT_EQ(Chooser::NextCustomerNumber(V{"zz", "1aa"}), "1ab");
    // These twenty digits exceed what a 64-bit integer can hold, so the comparison and the step
    // must work on the text.
    EXPECT_EQ(Chooser::NextCustomerNumber(V{"99999999999999999998"}), "99999999999999999999");
    // All nineteen letters wrap to "a" and the carry adds a "1", which makes 20 characters, the
    // longest number allowed.
    EXPECT_EQ(Chooser::NextCustomerNumber(V{std::string(19, 'z')}), "1" + std::string(19, 'a'));
    // Twenty "z": the successor takes 21 characters and is refused.
    EXPECT_EQ(Chooser::NextCustomerNumber(V{std::string(20, 'z')}), std::nullopt);
    // Digits meet the same limit: twenty nines would become a one and twenty zeros.
    EXPECT_EQ(Chooser::NextCustomerNumber(V{std::string(20, '9')}), std::nullopt);
}

// Two rules that differ in punctuation. The page of the first name keeps an apostrophe or dash as
// its own page, while the page shown after a change sends them to "0". Both fold letters to lower
// case.
TEST(CustomerPages, FirstCharacterNamesThePage)
{
    ExpectTextCases({{"Smith", "s"}, {"smith", "s"}, {"9 Lives", "0"}, {"1st", "0"}, {"@home", "0"},
                     {"'Tis", "'"}, {"-dash", "-"}, {"0 Zero", "0"}, {"", ""}},
                    [](const char* t) { return Chooser::PageOfFirstName(t); });
    // The underscore keeps its own page here although the percent sign doesn't, and an empty name
    // goes to "0" instead of giving an empty page.
    ExpectTextCases({{"'Tis", "0"}, {"-dash", "0"}, {"%pct", "0"}, {"Smith", "s"}, {"_under", "_"}, {"", "0"}},
                    [](const char* t) { return Chooser::PageAfterChange(t); });
    // The letter takes two bytes in UTF-8; returning the first alone would leave an invalid text.
    EXPECT_EQ(Chooser::PageOfFirstName("\xc3\x89lan"), "\xc3\x89"); // a whole character
}

TEST(CustomerPages, TabsAndTheirControls)
{
    const auto& tabs = Chooser::LetterTabs();
    // The "0" page and one page for each of the 26 letters.
    ASSERT_EQ(tabs.size(), 27u);
    EXPECT_EQ(tabs.front(), (std::pair<std::string, int>{"0", 7462}));
    // The ids have gaps between "a" and "f", so a letter can't be had by subtracting the id of
    // "a"; from "f" at 7441 to "z" at 7461 they match a run without gaps.
    EXPECT_EQ(Chooser::LetterOfControl(7432), "a");
    EXPECT_EQ(Chooser::LetterOfControl(7434), "b");
    EXPECT_EQ(Chooser::LetterOfControl(7435), "c");
    EXPECT_EQ(Chooser::LetterOfControl(7437), "d");
    EXPECT_EQ(Chooser::LetterOfControl(7439), "e");
    EXPECT_EQ(Chooser::LetterOfControl(7441), "f");
    EXPECT_EQ(Chooser::LetterOfControl(7461), "z");
    // An id in one of the gaps belongs to no tab and gives an empty letter.
    EXPECT_EQ(Chooser::LetterOfControl(7433), "");
    EXPECT_EQ(Chooser::TooltipText(Chooser::kIdcAdd), "Add a new customer");
    EXPECT_EQ(Chooser::TooltipText(Chooser::kIdcDelete), "Delete the selected customer");
    EXPECT_EQ(Chooser::TooltipText(Chooser::kIdcEdit), "Modify the selected customer");
    EXPECT_EQ(Chooser::TooltipText(7462), "");
}

TEST(CustomerEditor, CountryAndStateLists)
{
    const auto& countries = CDlgCustomerData::Countries();
    ASSERT_EQ(countries.size(), 204u);
    EXPECT_EQ(countries.front(), "Afghanistan");
    EXPECT_EQ(countries.back(), "Zimbabwe");
    EXPECT_EQ(countries[9], "Australia");
    const auto& states = CDlgCustomerData::States();
    ASSERT_EQ(states.size(), 59u);
    // A set drops duplicates, so the same size means that each code is listed once.
    EXPECT_EQ(std::set<std::string>(states.begin(), states.end()).size(), 59u);
    for (const char* s : {"AK", "WY", "DC", "AS", "FM", "GU", "MH", "MP", "PR", "PW", "VI"})
        EXPECT_NE(std::find(states.begin(), states.end(), s), states.end()) << s;
    // Several countries begin with "United"; the first in list order is taken, here two places
    // before the match for "united states".
    EXPECT_EQ(CDlgCustomerData::MatchCountry("United"), 191);
    EXPECT_EQ(countries[191], "United Arab Emirates");
    EXPECT_EQ(CDlgCustomerData::MatchCountry("AUSTRALIA"), 9);
    EXPECT_EQ(CDlgCustomerData::MatchCountry("united states"), 193);
    // The whole stored text must be the beginning of a country, so a misspelt one selects nothing.
    EXPECT_EQ(CDlgCustomerData::MatchCountry("Untied States"), -1);
    // An empty text begins every name, so without its own rule it would select the first country.
    EXPECT_EQ(CDlgCustomerData::MatchCountry(""), -1);
}

TEST(CustomerEditor, TextsAreCutAtCharacters)
{
    EXPECT_EQ(CutToCharacters("abcdef", 4), "abcd");
    // Three characters in six bytes: a limit of two keeps four bytes, where counting bytes would
    // keep only one character.
    EXPECT_EQ(CutToCharacters("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(CutToCharacters("ab", 5), "ab");
    EXPECT_EQ(CutToCharacters("\xe2\x82\xac", 0), "");
}

// Gives each test an open quote connection and installed fake views. Rows are added directly, past
// the editor and its checks, so tests can store customers the editor would refuse.
class CustomersDb : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases())
            return;
        quote = Open(eDatabase::Quote);
        // Display names begin with the first name unless a case says otherwise.
        CRegistry().SetCustomerSortOption(0);
    }
    // Returns the new row's id. The display name is put together here without the naming rule or
    // the list setting, and the company id is fixed at 1.
    int Add(const std::string& number, const std::string& company, const std::string& first,
            const std::string& last)
    {
        CSqlCommand cmd("insert into Customers (CustomerNumber, Company, FirstName, LastName, CustomerName, CompanyID)"
                        " values (@N, @C, @F, @L, @Name, 1)",
                        quote);
        cmd.AddParameter("@N", number);
        cmd.AddParameter("@C", company);
        cmd.AddParameter("@F", first);
        cmd.AddParameter("@L", last);
        cmd.AddParameter("@Name", company.empty() ? first + " " + last : company);
        cmd.ExecuteNonQuery();
        // Asked of the command that made the insert, after it ran, to get that row's id.
        return cmd.GetIdentity();
    }
    // Fills a new chooser for one letter and returns the names in the order of its rows, so
    // callers check both the content and the sorting.
    std::vector<std::string> Page(const std::string& letter)
    {
        Chooser c(1, nullptr);
        c.m_strLetter = letter;
        c.FillList();
        std::vector<std::string> names;
        for (const auto& r : c.m_rows)
            names.push_back(r.name);
        return names;
    }
    // For queries that give one integer; -1 means that no row came back, which a count can't
    // produce.
    int Count(const std::string& sql)
    {
        CSqlDataReader r = CSqlCommand(sql, quote).ExecuteQuery();
        return r.Read() ? r.GetInt32(0) : -1;
    }
    CSqlConnection quote;
    FakeViews views;
};

TEST_P(CustomersDb, LetterPagesIgnoreCaseAndTakeWildcardsLiterally)
{
    Add("1", "Smith Co", "Zed", "Young");
    Add("2", "smith lower", "", "");
    Add("3", "", "Ann", "Zed");
    Add("4", "", "zara", "Lee");
    Add("5", "9 Lives", "", "");
    Add("6", "", "", "");
    Add("7", "", "%Percent", "P");
    Add("8", "", "_Under", "U");
    Add("9", "", "\xc3\x81ngel", "A");
    Add("10", "", "Bob", "B");
    using V = std::vector<std::string>;
    // Capital and small letters share a page, and the two names sort together.
    EXPECT_EQ(Page("s"), (V{"Smith Co", "smith lower"}));
    EXPECT_EQ(Page("a"), (V{"Ann Zed"}));
    // "z" holds what begins with it and what sorts after it.
    EXPECT_EQ(Page("z"), (V{"zara Lee", "\xc3\x81ngel A"}));
    // Names that begin with a digit or punctuation gather here, and so does customer 6, who has no
    // name at all.
    EXPECT_EQ(Page("0"), (V{"", "%Percent P", "9 Lives", "_Under U"}));
    // As a pattern the percent sign would match all ten customers; only the one that begins with
    // it may appear.
    EXPECT_EQ(Page("%"), (V{"%Percent P"}));
    EXPECT_EQ(Page("_"), (V{"_Under U"}));
    // No name begins with an apostrophe, but the character must reach the database without ending
    // a text in the statement.
    EXPECT_EQ(Page("'"), (V{}));
    // By last name under settings 2 and 3.
    CRegistry().SetCustomerSortOption(2);
    // The row was stored as "Ann Zed" and not restacked by this test; the list still shows and
    // files it by the current setting.
    EXPECT_EQ(Page("z"), (V{"Zed, Ann"}));
}

TEST_P(CustomersDb, OpeningShowsThePageOfTheFirstName)
{
    // A new chooser for each call, so each opening picks its page from the customers stored at
    // that moment.
    const auto firstPage = [] {
        Chooser c(1, nullptr);
        c.OnInitDialog();
        return c.m_strLetter;
    };
    EXPECT_EQ(firstPage(), "a"); // no customers
    Add("1", "", "Zoe", "Baker");
    EXPECT_EQ(firstPage(), "z");
    Add("2", "Acme", "", "");
    // "Acme" sorts before "Zoe Baker", so the opening page moves to "a" although Acme was added
    // later.
    EXPECT_EQ(firstPage(), "a");
    Exec(eDatabase::Quote, "delete from Customers");
    Add("3", "", "'Tis", "Apostrophe");
    // The opening page follows the first name's own character, even though no letter tab leads
    // there.
    EXPECT_EQ(firstPage(), "'");
}

TEST_P(CustomersDb, SortingByEitherColumnWithoutCase)
{
    // Anna belongs to page "a", so the list below holds only Bea with number 100 and bob with
    // number 30.
    Add("30", "", "bob", "B");
    Add("4", "", "Anna", "A");
    Add("100", "", "Bea", "C");
    Chooser c(1, nullptr);
    c.m_strLetter = "b";
    c.FillList();
    ASSERT_EQ(c.m_rows.size(), 2u);
    EXPECT_EQ(c.m_rows[0].name, "Bea C");
    // Filling sorted by name ascending, so a click on the name column turns the order round.
    c.OnHeaderClick(0); // the same column again: descending
    EXPECT_EQ(c.m_rows[0].name, "bob B");
    c.OnHeaderClick(1); // numbers as text, ascending
    // As text "100" comes before "30"; compared as numbers it would come last.
    EXPECT_EQ(c.m_rows[0].number, "100");
    // The list was descending by name; a click on another column starts ascending again.
    EXPECT_TRUE(c.m_bAscending);
}

// Runs OK in two situations: picking a customer, where a selection is enough, and changing a
// proposal's customer, where choosing the same one counts as a cancel and another one must be
// confirmed.
TEST_P(CustomersDb, OkRulesOfTheThreeModes)
{
    const int ann = Add("11", "", "Ann", "Lee");
    const int abe = Add("12", "", "Abe", "Low");
    Chooser pick(1, nullptr);
    // This value takes the place of a customer id and puts the chooser into picking mode.
    pick.SetCustomerID(Chooser::kPickCustomer);
    pick.m_strLetter = "a";
    pick.FillList();
    // No result means that the dialog stays open; here the box explains why.
    EXPECT_EQ(pick.OnOK(), std::nullopt); // nothing selected
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, "No Customer Selected");
    // Abe Low sorts before Ann Lee, so row 1 is Ann.
    pick.m_rows[1].selected = true;
    EXPECT_EQ(pick.OnOK(), Chooser::IDOK);
    EXPECT_EQ(pick.GetCustomerID(), ann);
    EXPECT_EQ(pick.GetCustomerNumber(), "11");

    Chooser change(1, nullptr);
    // A real customer id makes this the change of an existing proposal's customer.
    change.SetCustomerID(ann);
    change.m_strLetter = "a";
    change.FillList();
    ASSERT_TRUE(change.m_rows[1].selected); // the proposal's customer is preselected
    EXPECT_EQ(change.OnOK(), Chooser::IDCANCEL);
    // Setting a row's flag doesn't clear the others, so the old selection has to be removed by
    // hand.
    change.m_rows[1].selected = false;
    change.m_rows[0].selected = true;
    // Answering No leaves the dialog open with its selection, so the same OK can be tried again
    // below with Yes.
    m_ui.answer = PfMessageAnswer::No;
    EXPECT_EQ(change.OnOK(), std::nullopt);
    m_ui.answer = PfMessageAnswer::Yes;
    EXPECT_EQ(change.OnOK(), Chooser::IDOK);
    EXPECT_EQ(change.GetCustomerID(), abe);
}

TEST_P(CustomersDb, AddingProposesTheNextNumberAndStoresTheCustomer)
{
    // With 9 and 10 stored, the proposal must be 11; by text order 9 would be the largest and 10
    // would be proposed again.
    Add("9", "", "Ann", "Lee");
    Add("10", "", "Abe", "Low");
    // The typing function below leaves the sales person alone, so finding 'Pat' in the stored row
    // shows that the company's value went through the editor.
    Exec(eDatabase::Quote, "update Company set SalesPerson = 'Pat'");
    views.type = [](CDlgCustomerData& d) {
        // The apostrophe and the statement text in the names must be stored as plain data.
        d.m_strFirstName = "O'Brien";
        d.m_strLastName = "-; drop table Customers";
        d.m_bTaxExempt = true;
        d.m_strCountry = "Canada";
    };
    // The chooser's company id, 7, must end up in the new row, unlike the 1 that Add uses.
    Chooser c(7, nullptr);
    c.OnAdd();
    ASSERT_EQ(views.proposedNumbers, (std::vector<std::string>{"11"}));
    EXPECT_EQ(views.proposedSalesPeople[0], "Pat");
    EXPECT_EQ(views.captions[0], "Add New Customer");
    EXPECT_TRUE(m_messages.empty());
    // The chooser turns to the page of the added customer, so the list holds that one row and
    // neither Ann nor Abe.
    EXPECT_EQ(c.m_strLetter, "o");
    ASSERT_EQ(c.m_rows.size(), 1u);
    EXPECT_EQ(c.m_rows[0].name, "O'Brien -; drop table Customers");
    EXPECT_FALSE(c.m_rows[0].selected);
    EXPECT_EQ(Count("select count(*) from Customers where CustomerNumber = '11' and CompanyID = 7 and TaxExempt = 1"
                    " and SalesPerson = 'Pat' and Country = 'Canada'"),
              1);
}

TEST_P(CustomersDb, NumberThatCannotGrowIsRefusedWithAMessage)
{
    // A stored number of the greatest length, all in the highest letter, has no successor within
    // 20 characters.
    Add(std::string(20, 'z'), "", "Ann", "Lee");
    Chooser c(1, nullptr);
    c.OnAdd(); // the editor is cancelled
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].text.find("longer than 20"), std::string::npos);
    // The editor still opens, with an empty number that the user would have to fill in.
    EXPECT_EQ(views.proposedNumbers, (std::vector<std::string>{""}));
    EXPECT_EQ(Count("select count(*) from Customers"), 1);
}

TEST_P(CustomersDb, EditingUpdatesTheRowAndMovesToItsPage)
{
    const int id = Add("5", "", "Ann", "Lee");
    Chooser c(1, nullptr);
    c.m_strLetter = "a";
    // The list hasn't been filled, so nothing can be selected; a box appears and the editor isn't
    // opened.
    c.OnEdit();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, "Error - No Selection");
    c.FillList();
    c.m_rows[0].selected = true;
    views.type = [](CDlgCustomerData& d) {
        // Checked while the editor runs, to see that the row's values were loaded before the user
        // could type.
        EXPECT_EQ(d.m_strFirstName, "Ann");
        d.m_strCompany = "Zenith Gardens";
    };
    c.OnEdit();
    EXPECT_EQ(views.captions.back(), "Edit Customer");
    // A company takes precedence over the person's name, so the customer moves from "a" to "z" and
    // the chooser follows.
    EXPECT_EQ(c.m_strLetter, "z");
    // The id and the number are part of the condition, so this also shows that the existing row
    // was changed and not replaced by a new one.
    EXPECT_EQ(Count("select count(*) from Customers where Company = 'Zenith Gardens' and CustomerNumber = '5'"
                    " and CustomerName = 'Zenith Gardens' and CustomerID = " + std::to_string(id)),
              1);
}

TEST_P(CustomersDb, TextsInAnotherEncodingShowAndStayUntilChanged)
{
    if (IsServer())
        GTEST_SKIP() << "a server database holds valid UTF-8 only";
    // Windows-1252 bytes, as older programs and imported files stored them.
    const std::string company = "Caf\xE9 M\xFCller", first = "Jos\xE9", comments = "\x93Shade\x94 \x96 north side";
    const int id = Add("7", company, first, "Lee");
    Exec(eDatabase::Quote, "update Customers set Comments = '" + comments + "', City = 'Oslo' where CustomerID = " +
                               std::to_string(id));
    // Reads the five columns straight from the table, past the chooser and its conversion, for
    // comparison before and after each edit.
    auto stored = [&] {
        CSqlCommand cmd("select Company, FirstName, Comments, City, CustomerName from Customers where CustomerID = @ID",
                        quote);
        cmd.AddParameter("@ID", id);
        CSqlDataReader r = cmd.ExecuteQuery();
        EXPECT_TRUE(r.Read());
        return std::vector<std::string>{r.GetString(0), r.GetString(1), r.GetString(2), r.GetString(3), r.GetString(4)};
    };
    const std::vector<std::string> before = stored();

    Chooser c(1, nullptr);
    c.m_strLetter = "c";
    c.FillList();
    ASSERT_EQ(c.m_rows.size(), 1u);
    // The list shows converted text: the single byte E9 appears as é and FC as ü.
    EXPECT_EQ(c.m_rows[0].name, "Caf\u00e9 M\u00fcller");
    c.m_rows[0].selected = true;

    // OK without a change writes nothing back.
    views.type = [](CDlgCustomerData& d) {
        EXPECT_EQ(d.m_strCompany, "Caf\u00e9 M\u00fcller");
        EXPECT_EQ(d.m_strFirstName, "Jos\u00e9");
        // Bytes 93, 94 and 96 are the curly quotes and the en dash in Windows-1252, where Latin-1
        // has control characters.
        EXPECT_EQ(d.m_strComments, "\u201cShade\u201d \u2013 north side");
    };
    c.OnEdit();
    EXPECT_TRUE(m_messages.empty());
    // Writing the editor's texts back would have replaced the old bytes with UTF-8, so an
    // unchanged field must be left out of the update.
    EXPECT_EQ(stored(), before);

    // A change of the city writes the city alone.
    c.m_strLetter = "c";
    c.FillList();
    ASSERT_EQ(c.m_rows.size(), 1u);
    // The list was filled again, so the row has to be selected anew before the next edit.
    c.m_rows[0].selected = true;
    views.type = [](CDlgCustomerData& d) { d.m_strCity = "Bergen"; };
    c.OnEdit();
    std::vector<std::string> after = stored();
    // Only City differs. The display name keeps its old bytes too, since no part of the name was
    // edited.
    EXPECT_EQ(after, (std::vector<std::string>{before[0], before[1], before[2], "Bergen", before[4]}));

    // A name the user types is stored as typed, with the display name.
    c.m_strLetter = "c";
    c.FillList();
    ASSERT_EQ(c.m_rows.size(), 1u);
    c.m_rows[0].selected = true;
    views.type = [](CDlgCustomerData& d) { d.m_strCompany = "Caf\u00e9 Nord"; };
    c.OnEdit();
    after = stored();
    // Company and display name now hold the typed UTF-8, while the first name and comments, which
    // weren't touched, keep their old bytes.
    EXPECT_EQ(after, (std::vector<std::string>{"Caf\u00e9 Nord", before[1], before[2], "Bergen", "Caf\u00e9 Nord"}));
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(CustomersDb, DeletingAsksBeforeProposalsGoAndKeepsOthers)
{
    // Ann gets a proposal with rows in both detail tables, and Abe has none, so one delete run
    // meets both cases.
    const int withQuote = Add("1", "", "Ann", "Lee");
    Add("2", "", "Abe", "Low");
    Exec(eDatabase::Quote, "insert into QuoteHeader (CustomerID, QuoteName) values (" + std::to_string(withQuote) +
                               ", 'Q')");
    // The only proposal in the table, so the largest id is the one just inserted.
    const int q = Count("select max(QuoteID) from QuoteHeader");
    Exec(eDatabase::Quote, "insert into QuoteDetail (QuoteID, SKU) values (" + std::to_string(q) + ", 'x')");
    Exec(eDatabase::Quote, "insert into PKQuoteDetails (QuoteID) values (" + std::to_string(q) + ")");
    Chooser c(1, nullptr);
    c.m_strLetter = "a";
    c.OnDelete();
    EXPECT_EQ(m_messages.back().text.find("You must select a customer to delete."), 0u);
    c.FillList();
    for (auto& r : c.m_rows)
        r.selected = true;
    // Drops the earlier box, so the count below covers only this delete run.
    m_messages.clear();
    m_ui.answer = PfMessageAnswer::No;
    c.OnDelete();
    // Abe had no proposals and went unasked; Ann's deletion was declined.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].text.find("Ann Lee has 1 proposal"), std::string::npos);
    // Abe's row left the list at once; declining the question for Ann didn't undo his deletion.
    ASSERT_EQ(c.m_rows.size(), 1u);
    EXPECT_EQ(Count("select count(*) from Customers"), 1);
    EXPECT_EQ(Count("select count(*) from QuoteDetail"), 1);
    m_ui.answer = PfMessageAnswer::Yes;
    // Ann's row is still selected from before, so the second run needs no new selection.
    c.OnDelete();
    EXPECT_TRUE(c.m_rows.empty());
    // Deleting the customer must also remove the proposal's header and both kinds of detail rows;
    // none of the four tables keeps anything.
    EXPECT_EQ(Count("select count(*) from Customers"), 0);
    EXPECT_EQ(Count("select count(*) from QuoteHeader"), 0);
    EXPECT_EQ(Count("select count(*) from QuoteDetail"), 0);
    EXPECT_EQ(Count("select count(*) from PKQuoteDetails"), 0);
}

// Each step mends only the field just refused, so the next OK reaches the following check: first
// name, last name, an empty number, then a number already in use. The returned control id tells
// the window where to put the focus.
TEST_P(CustomersDb, EditorChecksInOrderAndKeepsItsOwnNumber)
{
    const int existing = Add("007", "", "Ann", "Lee");
    CDlgCustomerData d(nullptr);
    d.m_bNewCustomer = true;
    EXPECT_EQ(d.Caption(), "Add New Customer");
    EXPECT_EQ(d.OnOK(), CDlgCustomerData::kIdcFirstName);
    EXPECT_EQ(m_messages.back().caption, "Error - Missing Data");
    EXPECT_EQ(m_messages.back().text, "First name required.\nYou must enter a first name.");
    d.m_strFirstName = "  "; // blanks are not empty
    EXPECT_EQ(d.OnOK(), CDlgCustomerData::kIdcLastName);
    EXPECT_EQ(m_messages.back().text, "Last name required.\nYou must enter a last name.");
    d.m_strLastName = "Low";
    EXPECT_EQ(d.OnOK(), CDlgCustomerData::kIdcCustomerNumber);
    EXPECT_EQ(m_messages.back().text, "Invalid Customer Number.\nYou must enter a number for the customer number.");
    d.m_strCustomerNumber = "007";
    EXPECT_EQ(d.OnOK(), CDlgCustomerData::kIdcCustomerNumber);
    EXPECT_EQ(m_messages.back().caption, "Error - Duplicate Data");
    d.m_strCustomerNumber = "7"; // compared as text
    EXPECT_EQ(d.OnOK(), 0);
    // The blanks pass the check for an empty first name but add nothing to the display name.
    EXPECT_EQ(d.m_strCustomerName, "Low");
    // An existing customer keeps its own number.
    d.m_iCustomerID = existing;
    d.m_strCustomerNumber = "007";
    d.m_bNewCustomer = false;
    EXPECT_EQ(d.Caption(), "Edit Customer");
    EXPECT_EQ(d.OnOK(), 0);
    // A database that fails the check keeps the dialog open and says why.
    const size_t before = m_messages.size();
    // Makes the uniqueness query fail while the fields themselves are still valid.
    Exec(eDatabase::Quote, "drop table Customers");
    EXPECT_EQ(d.OnOK(), CDlgCustomerData::kIdcCustomerNumber);
    // The database error ends inside OnOK: exactly one box is added and nothing is thrown to the
    // window.
    EXPECT_EQ(m_messages.size(), before + 1);
}

TEST_P(CustomersDb, EditorCutsTextsToTheFieldLimits)
{
    CDlgCustomerData d(nullptr);
    std::string e;
    // Forty characters in eighty bytes, so a limit counted in bytes would give a different result
    // from one counted in characters.
    for (int i = 0; i < 40; ++i)
        e += "\xc3\xa9";
    d.m_strFirstName = e;
    d.m_strCustomerNumber = std::string(30, 'z');
    d.m_strComments = std::string(5000, 'c');
    d.ApplyLimits();
    EXPECT_EQ(d.m_strFirstName.size(), 50u); // 25 characters of two bytes
    EXPECT_EQ(d.m_strCustomerNumber, std::string(20, 'z'));
    // One byte to a character here, so the size equals the comments' limit of 4096 characters.
    EXPECT_EQ(d.m_strComments.size(), 4096u);
}

DB_TEST_ENGINES(CustomersDb);
