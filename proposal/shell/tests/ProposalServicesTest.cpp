// The shell's services on both engines: unique names, price rows, deletes,
// the logo, header creation and object descriptions; the private messages,
// the command routing and the settings normalisation.
#include <fstream>
#include <list>

#include "platform/PfImageCodec.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/ProposalIds.h"
#include "tests/support/halvern/DbFixture.h"
#include "util/shared/CHvUIBmp.h"

using HvDbSchema::eDatabase;
using namespace proposal;

namespace {

// The window layer as the tests see it: proposal windows are names, and one
// of them may refuse to close.
class FakeHost : public IProposalHost {
public:
    PfWindow* MainWindow() override { return nullptr; }
    void PostCommand(int id) override { posted.push_back(id); }
    // Joins the three arguments with bars so that a test can compare a whole call as one text. The
    // title also goes into windows, so the proposal counts as open from here on.
    bool CreateProposalWindow(const std::string& path, const std::string& title, const std::string& formula) override
    {
        opened.push_back(path + "|" + title + "|" + formula);
        windows.push_back(title);
        return true;
    }
    // A window handle is the address of a string in the list. The handles stay good while other
    // windows close, because erasing from a std::list does not move the remaining elements; a
    // vector would move them.
    std::vector<ProposalWindow> ProposalWindows() override
    {
        std::vector<ProposalWindow> out;
        for (std::string& w : windows)
            out.push_back(&w);
        return out;
    }
    void CloseProposalWindow(ProposalWindow w) override
    {
        auto* title = static_cast<std::string*>(w);
        // Recorded before the refusal is looked at, so that a request to a window that stays open
        // is counted too. The name must also be copied before the erase frees it.
        closeRequests.push_back(*title);
        if (*title == refuses)
            return;
        // Compared by address, since two windows may bear the same title. After the erase both
        // title and the iterator are dead, so the loop has to end there.
        for (auto it = windows.begin(); it != windows.end(); ++it)
            if (&*it == title) {
                windows.erase(it);
                break;
            }
    }
    void DestroyProposalWindow(ProposalWindow w) override
    {
        auto* title = static_cast<std::string*>(w);
        destroyed.push_back(*title);
    }
    void DestroyMainWindow() override { ++mainDestroyed; }
    bool OpenDocument(const std::string& path) override
    {
        documents.push_back(path);
        return true;
    }

    std::vector<int> posted;
    std::vector<std::string> opened, closeRequests, destroyed, documents;
    std::list<std::string> windows;
    std::string refuses;
    int mainDestroyed = 0;
};

// The instant proposal of a later part, as the shell calls it.
class InstantCore : public CProposalCore {
public:
    int CreateInstantProposal(int projectID, int customerID, CProposalHeader& info) override
    {
        // The pair keeps the order of the parameters, project first. The tests create no template
        // named Missing, so opening the result also goes through the fallback to the standard
        // template.
        calls.push_back({projectID, customerID});
        info.QuoteName = "Deck";
        info.ReportTemplate = "Missing";
        return 7;
    }
    std::vector<std::pair<int, int>> calls;
};

// Each test gets a core with a recording host and its three connections open. They are opened one
// by one here; the core's own start-up is left to the tests that examine it.
class ShellDb : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases())
            return;
        core.SetHost(&host);
        core.m_ObjectConnection = Open(eDatabase::Object);
        core.m_QuoteConnection = Open(eDatabase::Quote);
        core.m_GreenhouseConnection = Open(eDatabase::Greenhouse);
    }
    // Reads over a connection of its own, so it sees what the core has committed and not what is
    // still open in a transaction.
    std::string Text(eDatabase db, const std::string& sql) const
    {
        CSqlConnection c = Open(db);
        CSqlDataReader r = CSqlCommand(sql, c).ExecuteQuery();
        return r.Read() ? r.GetString(0) : "<no row>";
    }
    // std::stoi throws on the text for a missing row, so the statement has to give a number, as
    // count(*) does.
    int Count(eDatabase db, const std::string& sql) const { return std::stoi(Text(db, sql)); }
    int AddProposal(const std::string& name)
    {
        CSqlCommand cmd("insert into QuoteHeader (QuoteName, CompanyID) values (@QuoteName, 1)", core.m_QuoteConnection);
        cmd.AddParameter("@QuoteName", name, true);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    void Touch(const std::string& name) const { std::ofstream(AppendPathEx(DatabaseFolder(), name)) << "x"; }

    // Declared before core: members are destroyed in reverse order, so the host outlives the core
    // that was given its address.
    FakeHost host;
    InstantCore core;
};

TEST_P(ShellDb, UniqueNamesCountUpFromTheBase)
{
    EXPECT_EQ(core.MakeUniqueQuoteName("B"), "B");
    AddProposal("B");
    AddProposal("B 1");
    AddProposal("Bx 2");
    // B and B 1 are taken, so 2 is the first free number. Bx 2 begins with the same letter but is
    // another name and must not count.
    EXPECT_EQ(core.MakeUniqueQuoteName("B"), "B 2");
    // Pattern characters in the name are only text.
    AddProposal("50% off");
    AddProposal("50XX off 1");
    // If the percent sign worked as a wildcard, 50XX off 1 would take the number 1 and the answer
    // would be 50% off 2.
    EXPECT_EQ(core.MakeUniqueQuoteName("50% off"), "50% off 1");
    EXPECT_EQ(core.MakeUniqueQuoteName("O'Brien\"; drop table QuoteHeader; --"), "O'Brien\"; drop table QuoteHeader; --");
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(ShellDb, UniqueNameEndsWithThousandsTaken)
{
    {
        // One transaction for the 2000 inserts, Big and Big 1 to Big 1999; without it each would
        // be committed by itself. The block ends it before the name is looked for.
        CSqlTransaction t(core.m_QuoteConnection);
        AddProposal("Big");
        for (int i = 1; i < 2000; ++i)
            AddProposal("Big " + std::to_string(i));
        t.Commit();
    }
    EXPECT_EQ(core.MakeUniqueQuoteName("Big"), "Big 2000");
}

TEST_P(ShellDb, PriceRowFillsItsNineteenTexts)
{
    Exec(eDatabase::Object, "insert into Prices (PriceID, ObjectID, SKU, SizeOrUnit, ListPrice, NetPrice, Cost, "
                            "DeliveryCharge, InstallationCharge, GuaranteeCharge, LaborCharge, Discount, Supplier) "
                            "values (4242, 17, 'SKU-1', '5 gal', 12.5, 10, 6.25, 1, 2, 3, 4, 0.5, null)");
    std::vector<std::vector<std::string>> rows(2);
    // The last argument is the index of the row to fill: row 1 gets its texts and row 0 stays
    // empty.
    core.GetPriceRow(rows, 4242, 1);
    ASSERT_EQ(rows[1].size(), 19u);
    EXPECT_TRUE(rows[0].empty());
    // Pairs of index and text. Numbers come without trailing zeros, 12.5 and 10, and a column
    // without a value as an empty text. Indexes 5, 6, 14, 17 and 18 are not compared.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "4242"}, {1, "17"}, {2, ""}, {3, "SKU-1"}, {4, "5 gal"}, {7, "12.5"}, {8, "10"}, {9, "6.25"},
        {10, "1"},   {11, "2"}, {12, "3"}, {13, "4"}, {15, ""}, {16, "0.5"}};
    for (const auto& [index, text] : expected) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rows[1][index], text);
    }
    std::vector<std::vector<std::string>> none;
    // An unknown price and a vector that is too short: the vector grows to hold the row, which
    // gets its 19 texts, empty, so a caller can index them without asking whether the price was
    // found.
    core.GetPriceRow(none, 99999, 0);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], std::vector<std::string>(19));
}

TEST_P(ShellDb, DeletesRemoveEachProposalWhole)
{
    const int a = AddProposal("A"), b = AddProposal("B"), c = AddProposal("C");
    for (int id : {a, b, c}) {
        Exec(eDatabase::Quote, "insert into QuoteDetail (QuoteID, SKU) values (" + std::to_string(id) + ", 'x')");
        Exec(eDatabase::Quote, "insert into PKQuoteDetails (QuoteID) values (" + std::to_string(id) + ")");
    }
    const int ids[] = {a, b};
    // Takes the number of IDs and the array, and answers how many proposals were deleted. One row
    // then remains in each table, C's.
    EXPECT_EQ(core.DeleteProposals(2, ids), 2);
    for (const char* table : {"QuoteHeader", "QuoteDetail", "PKQuoteDetails"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Count(eDatabase::Quote, std::string("select count(*) from ") + table), 1);
    }
    EXPECT_EQ(Text(eDatabase::Quote, "select QuoteName from QuoteHeader"), "C");

    // A failing step leaves that proposal whole and is shown.
    Exec(eDatabase::Quote, "drop table PKQuoteDetails");
    const int only[] = {c};
    // With one of the three tables gone a delete must fail. What was already deleted for this
    // proposal has to come back, and the proposal does not count in the answer.
    EXPECT_EQ(core.DeleteProposals(1, only), 0);
    EXPECT_EQ(Count(eDatabase::Quote, "select count(*) from QuoteDetail"), 1);
    EXPECT_EQ(Count(eDatabase::Quote, "select count(*) from QuoteHeader"), 1);
    EXPECT_EQ(m_messages.size(), 1u);
}

struct HeaderCase {
    const char* acceptance;
    const char* deposit;
    const char* decimal;
    bool accepted;
    double stored;
};

TEST_P(ShellDb, HeaderRowTakesTheRecordsValues)
{
    // Acceptance is true for a capital Y alone; y and YES store false. A deposit that is empty or
    // no number stores 0, and 250,75 is 250.75 once the comma is the decimal symbol.
    const HeaderCase cases[] = {
        {"Y", "250.75", ".", true, 250.75}, {"y", "", ".", false, 0.0}, {"N", "250,75", ",", false, 250.75},
        {"YES", "abc", ".", false, 0.0},
    };
    for (const HeaderCase& k : cases) {
        SCOPED_TRACE(k.deposit);
        CRegistry().SetDecimalSymbol(k.decimal);
        // Set to the other character, for with the same one for both the comma in 250,75 could not
        // be told from a thousands mark. Both are set before CreateQuoteHeader reads the deposit.
        CRegistry().SetThousandsSymbol(std::string(k.decimal) == "," ? "." : ",");
        CProposalHeader h;
        h.QuoteName = "It's 100% \"new\"";
        h.QuoteNumber = "Q-1";
        h.QuoteAcceptance = k.acceptance;
        h.Deposit = k.deposit;
        h.TaxRate = 7.25;
        h.CustomerID = 12;
        h.QuoteDate = CSqlDateTime::Parse("2026-03-04 05:06:07");
        h.ReportTemplate = "Standard";
        int id = -5;
        ASSERT_TRUE(core.CreateQuoteHeader(99, id, h));
        ASSERT_GT(id, 0);
        CSqlCommand cmd("select QuoteName, QuoteAcceptance, Deposit, TaxRate, CustomerID, CompanyID, GreenhouseID,"
                        " QuoteDate, [Note] from QuoteHeader where QuoteID = @QuoteID",
                        core.m_QuoteConnection);
        cmd.AddParameter("@QuoteID", id);
        CSqlDataReader r = cmd.ExecuteQuery();
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.GetString(0), h.QuoteName);
        EXPECT_EQ(r.GetBoolean(1), k.accepted);
        EXPECT_DOUBLE_EQ(r.GetDouble(2), k.stored);
        EXPECT_DOUBLE_EQ(r.GetDouble(3), 7.25);
        EXPECT_EQ(r.GetInt32(4), 12);
        EXPECT_EQ(r.GetInt32(5), 1);
        EXPECT_EQ(r.GetInt32(6), 99);
        const CSqlDateTime date = r.GetDateTime(7);
        EXPECT_TRUE(date.valid);
        EXPECT_EQ(date.Text(), "2026-03-04 05:06:07");
        EXPECT_TRUE(r.IsDBNull(8)); // an empty note is not written
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(ShellDb, HeaderGetsItsNoteAndTheProjectsThumbnail)
{
    // The zero and FF bytes would not survive being handled as text, and the bytes are no complete
    // picture, so they must be copied without decoding.
    const std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', 0, 1, 2, 0xff};
    {
        CSqlCommand cmd("insert into Greenhouses ([Name], GeneratedBy, ProjectThumbnail) values ('Yard', 1, @Picture)",
                        core.m_GreenhouseConnection);
        cmd.AddParameter("@Picture", picture);
        cmd.ExecuteNonQuery();
    }
    const int greenhouse = std::stoi(Text(eDatabase::Greenhouse, "select GreenhouseID from Greenhouses"));
    CProposalHeader h;
    h.QuoteName = "With note";
    h.Note = "Water twice a week";
    int id = 0;
    ASSERT_TRUE(core.CreateQuoteHeader(greenhouse, id, h));
    size_t size = 0;
    const uint8_t* held = h.thumbnail.FileData(&size);
    ASSERT_EQ(size, picture.size());
    EXPECT_EQ(std::vector<uint8_t>(held, held + size), picture);
    CSqlCommand cmd("select [Note], ProjectThumbnail from QuoteHeader where QuoteID = @QuoteID", core.m_QuoteConnection);
    cmd.AddParameter("@QuoteID", id);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetString(0), "Water twice a week");
    EXPECT_EQ(r.GetBinarySize(1), picture.size());
    EXPECT_EQ(r.GetBinary(1), picture);

    // No such project: an empty thumbnail, and still success.
    CProposalHeader other;
    other.QuoteName = "No project";
    ASSERT_TRUE(core.CreateQuoteHeader(4711, id, other));
    // Starts at 1 so that the 0 below shows that FileData sets the size even without a picture.
    size_t none = 1;
    EXPECT_EQ(other.thumbnail.FileData(&none), nullptr);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(Text(eDatabase::Quote, "select count(*) from QuoteHeader"), "2");
}

TEST_P(ShellDb, FailedHeaderLeavesNoRowAndIsShown)
{
    Exec(eDatabase::Greenhouse, "drop table Greenhouses");
    CProposalHeader h;
    h.QuoteName = "Half";
    h.Note = "note";
    int id = -3;
    EXPECT_FALSE(core.CreateQuoteHeader(1, id, h));
    // The failed call leaves the caller's ID alone, so no ID of a row that was taken back gets
    // out.
    EXPECT_EQ(id, -3);
    EXPECT_EQ(Text(eDatabase::Quote, "select count(*) from QuoteHeader"), "0");
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_P(ShellDb, DescriptionFollowsTheCompanySetting)
{
    Exec(eDatabase::Object, "insert into Objects (ObjectID, Classification, CommonName, BotanicalName, SpanishName, "
                            "IncludeInPlantList, IncludeInSupplyForm) values (801, 'Tree', 'Red Maple', "
                            "'Acer rubrum', null, 0, 1)");
    struct Case {
        int setting;
        const char* description;
    };
    // Settings 2 and 3 join two names, the second in brackets. In setting 5 the first name is
    // empty and the comma and brackets stay; settings 4 and 6 give an empty text for this object.
    const Case cases[] = {{0, "Red Maple"},
                          {1, "Acer rubrum"},
                          {2, "Red Maple, (Acer rubrum)"},
                          {3, "Acer rubrum, (Red Maple)"},
                          {4, ""},
                          {5, ", (Red Maple)"},
                          {6, ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.setting);
        Exec(eDatabase::Quote, "update Company set DescriptionOnQuote = " + std::to_string(k.setting));
        std::string classification = "x", description = "x";
        bool plant = false, supply = false;
        core.GetObjectDescription(801, classification, description, plant, supply);
        EXPECT_EQ(classification, "Tree");
        EXPECT_EQ(description, k.description);
        EXPECT_FALSE(plant);
        EXPECT_TRUE(supply);
    }
    std::string classification = "x", description = "x";
    bool plant = false, supply = false;
    // An object that is not there clears both texts but answers true for both flags.
    core.GetObjectDescription(802, classification, description, plant, supply);
    EXPECT_EQ(classification, "");
    EXPECT_EQ(description, "");
    EXPECT_TRUE(plant);
    EXPECT_TRUE(supply);

    Exec(eDatabase::Quote, "update Company set DescriptionOnQuote = 1");
    Exec(eDatabase::Quote, "delete from Company");
    // The setting was 1, the botanical name, until the row was deleted. Getting the common name
    // shows that the setting is read anew and that a missing row counts as 0.
    core.GetObjectDescription(801, classification, description, plant, supply);
    EXPECT_EQ(description, "Red Maple");
}

TEST_P(ShellDb, LogoIsFittedAndStored)
{
    const std::string path = AppendPathEx(Folder(), "logo.png");
    std::vector<uint8_t> png;
    ASSERT_TRUE(PfEncodePng(PfImage(500, 100, PfRgba{200, 0, 0, 255}), png));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    ASSERT_TRUE(core.SaveCompanyLogo(path));
    CSqlDataReader r = CSqlCommand("select CompanyLogo, LogoFileName from Company", core.m_QuoteConnection).ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetString(1), path);
    CHvUIBmp stored;
    ASSERT_TRUE(r.GetBitmap("CompanyLogo", stored));
    // The picture was 500 wide and 100 high: the width is halved to 250 and the height stays.
    EXPECT_EQ(stored.Image().Width(), 250);
    EXPECT_EQ(stored.Image().Height(), 100);

    const std::string junk = AppendPathEx(Folder(), "junk.png");
    std::ofstream(junk) << "not a picture";
    EXPECT_FALSE(core.SaveCompanyLogo(junk));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Not a valid image file!");
}

TEST_P(ShellDb, ClosingMessageAsksEachWindowOnceThenClosesTheDatabases)
{
    host.windows = {"one", "two", "three"};
    host.refuses = "two";
    // Three requests, one for each window, though closed windows leave the list meanwhile. The
    // refusal of the second window does not hold up the databases, which are closed all the same.
    EXPECT_EQ(core.OnPrivateMessage(kMsgCloseDatabases, 0, 0), 0);
    EXPECT_EQ(host.closeRequests, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(host.windows, (std::list<std::string>{"two"}));
    EXPECT_FALSE(core.m_ObjectConnection.IsOpen());
    EXPECT_FALSE(core.m_QuoteConnection.IsOpen());
    EXPECT_FALSE(core.m_GreenhouseConnection.IsOpen());
    core.OnPrivateMessage(kMsgReopenDatabases, 0, 0);
    EXPECT_TRUE(core.m_ObjectConnection.IsOpen());
    EXPECT_TRUE(core.m_QuoteConnection.IsOpen());
    EXPECT_TRUE(core.m_GreenhouseConnection.IsOpen());
    Exec(eDatabase::Quote, "update Company set CompanyName = 'Lee Landscapes'");
    EXPECT_TRUE(core.HasCompany());
}

TEST_P(ShellDb, AccountingMessagesAnswerTheLinksResult)
{
    CQBCustomer customer;
    // The link is not connected: every operation answers failure.
    EXPECT_EQ(core.OnPrivateMessage(kMsgUpdateCustomer, 0, reinterpret_cast<intptr_t>(&customer)), 0);
    EXPECT_EQ(core.OnPrivateMessage(kMsgAddCustomer, 0, reinterpret_cast<intptr_t>(&customer)), 0);
    EXPECT_EQ(core.OnPrivateMessage(kMsgDeleteCustomer, 0, reinterpret_cast<intptr_t>(&customer)), 0);
    std::vector<CQBTerm> terms;
    EXPECT_EQ(core.OnPrivateMessage(kMsgGetTerms, 0, reinterpret_cast<intptr_t>(&terms)), 0);
    const char* id = "80000001";
    const char* sequence = "71";
    // This message and the next answer -1 for failure, where the ones above answer 0.
    EXPECT_EQ(core.OnPrivateMessage(kMsgCustomerIsCurrent, reinterpret_cast<uintptr_t>(id),
                                    reinterpret_cast<intptr_t>(sequence)),
              -1);
    // Here the argument is the address of a pointer. It starts out set, so finding nullptr
    // afterwards shows that the handler clears it on failure.
    CQBCustomer* read = &customer;
    EXPECT_EQ(core.OnPrivateMessage(kMsgReadCustomer, reinterpret_cast<uintptr_t>(id), reinterpret_cast<intptr_t>(&read)),
              -1);
    EXPECT_EQ(read, nullptr);
}

TEST_P(ShellDb, StartUpPostsCompanySetupOrTheStartCommand)
{
    // A new quote database: its Company row was never set up.
    core.FinishStartUp();
    EXPECT_EQ(host.posted, std::vector<int>{kCmdCompanySetup});
    struct Case {
        const char* statement;
        int posted;
    } cases[] = {
        {"update Company set CompanyName = 'Lee Landscapes', TaxRate = 0", kCmdStartCommand},
        // Company Setup takes a name of blanks as a name.
        {"update Company set CompanyName = '   '", kCmdStartCommand},
        {"update Company set CompanyName = ''", kCmdCompanySetup},
        {"update Company set CompanyName = null", kCmdCompanySetup},
        {"update Company set CompanyName = 'A'", kCmdStartCommand},
        {"delete from Company", kCmdCompanySetup},
    };
    // The statements run one after the other on the same row, so their order counts: the delete
    // comes last because an update after it would find no row.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.statement);
        Exec(eDatabase::Quote, k.statement);
        host.posted.clear();
        core.FinishStartUp();
        EXPECT_EQ(host.posted, std::vector<int>{k.posted});
    }
}

TEST_P(ShellDb, AccountingSettingsAreNormalised)
{
    struct Case {
        bool integration, disconnected, integrationAfter, disconnectedAfter;
    };
    // The two settings hold only together: with one of them off, both end up off.
    const Case cases[] = {{true, false, false, false},
                          {false, true, false, false},
                          {true, true, true, true},
                          {false, false, false, false}};
    for (const Case& k : cases) {
        CRegistry settings;
        settings.SetQuickBooksIntegration(k.integration);
        settings.SetQuickBooksDisconnectedIntegration(k.disconnected);
        // Set beforehand, so that each case shows the flag being cleared, even when both settings
        // stay on.
        core.m_QuickBooksConnected = true;
        core.NormaliseAccountingSettings();
        EXPECT_EQ(settings.GetQuickBooksIntegration(), k.integrationAfter);
        EXPECT_EQ(settings.GetQuickBooksDisconnectedIntegration(), k.disconnectedAfter);
        EXPECT_FALSE(core.m_QuickBooksConnected);
    }
}

TEST_P(ShellDb, StartCommandRunsTheChosenCommand)
{
    core.m_StartCommand = kCmdPricesByCategory;
    // Runs the command that m_StartCommand holds; the message shows that it was reached. With -1,
    // further down, there is nothing to run, and no message or window follows.
    core.OnAppCommand(kCmdStartCommand);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Can't execute the 'Category Prices' command because it is not built yet");
    m_messages.clear();
    core.m_StartCommand = -1;
    core.OnAppCommand(kCmdStartCommand);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(host.opened.empty());
}

TEST_P(ShellDb, UnknownCommandsShowTheirFirstLine)
{
    core.OnAppCommand(4121);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "TODO: ");
    m_messages.clear();
    core.OnAppCommand(4096 + 4000); // the range's end, without a string
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "TODO: ");
}

TEST_P(ShellDb, ExitHelpAndBackupCommands)
{
    core.OnAppCommand(kCmdExit);
    EXPECT_EQ(host.mainDestroyed, 1);

    // The folder holds no proposal.pdf yet, so the first help command has to fail; the second,
    // once the file is there, passes its full path to the host.
    core.SetProgramFolder(Folder());
    core.OnAppCommand(kCmdHelp);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Error loading proposal.pdf");
    std::ofstream(AppendPathEx(Folder(), "proposal.pdf")) << "%PDF-1.4";
    m_messages.clear();
    core.OnAppCommand(kCmdHelp);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(host.documents, std::vector<std::string>{AppendPathEx(Folder(), "proposal.pdf")});

    // Must be set before the command, which asks at once. With No, the question remains the one
    // message.
    m_ui.answer = PfMessageAnswer::No;
    core.OnAppCommand(kCmdBackup);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Are you sure you want to backup the Verdigo databases?");
    EXPECT_EQ(m_messages[0].buttons, PfMessageButtons::YesNo);
}

TEST_P(ShellDb, QuoteTemplatesStayInTheDatabaseFolder)
{
    const std::string folder = DatabaseFolder();
    Touch("Quote_Custom.vdr");
    Touch("Quote_Standard.vdr");
    struct Case {
        const char* name;
        const char* file;
    };
    // A name with no file falls back to the standard template, and so do an empty name and names
    // with a slash or a backslash: the result lies in the database folder in each case.
    const Case cases[] = {{"Custom", "Quote_Custom.vdr"}, {"Gone", "Quote_Standard.vdr"},
                          {"../Custom", "Quote_Standard.vdr"}, {"a/b", "Quote_Standard.vdr"},
                          {"a\\b", "Quote_Standard.vdr"}, {"", "Quote_Standard.vdr"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(core.QuoteTemplatePath(k.name), AppendPathEx(folder, k.file));
    }
}

TEST_P(ShellDb, InstantProposalOpensTheQuoteAndThePresentationsThatExist)
{
    Touch("Prompt_Plants.vdr");
    // Two presentations, split at the slash. Plants has a file from the line above; Care has none
    // and is passed over without a window.
    CRegistry().SetDefaultTemplates("Plants / Care");
    core.m_CommandLine = "/instant:12:34";
    core.OnAppCommand(kCmdInstant);
    ASSERT_EQ(core.calls.size(), 1u);
    // The command line gives the customer first and the project second; CreateInstantProposal
    // takes them the other way round, hence 34 before 12.
    EXPECT_EQ(core.calls[0], (std::pair<int, int>{34, 12}));
    const std::string folder = DatabaseFolder();
    // The quote opens first, with the standard template in place of Missing. Both formulas carry
    // the 7 that InstantCore returned.
    EXPECT_EQ(host.opened, (std::vector<std::string>{
                               AppendPathEx(folder, "Quote_Standard.vdr") + "|Proposal - Deck|{QuoteHeader.QuoteID} = 7",
                               AppendPathEx(folder, "Prompt_Plants.vdr") + "|Plants - Deck|{QuoteHeader.QuoteID} = 7"}));
    EXPECT_FALSE(core.m_OpenForEditing); // the last window opened as a report view
}

TEST_P(ShellDb, ProgramsThatDoNotStartAreReportedWithTheirNumber)
{
    // The last argument asks for a message on failure: the same kind of failure below, with false,
    // is silent. Error 2 is the system's number for a file that does not exist.
    EXPECT_FALSE(RunProgram({"/nonexistent/Verdigo_Tutorials.exe", "--x"}, false, true));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Error executing /nonexistent/Verdigo_Tutorials.exe --x\n\nError Number: 2");
    m_messages.clear();
    EXPECT_FALSE(RunProgram({"/nonexistent/x"}, false, false));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(RunProgram({"true"}, true, true));
}

TEST_P(ShellDb, StartUpOpensTheDatabasesOrEndsWithTheError)
{
    CProposalCore fresh;
    // The line splits into the command and its number, 17, kept in m_QuickNewProject. No host was
    // set, so this start must not need a window.
    ASSERT_TRUE(fresh.StartDatabasesAndCommand("/QUICKNEW 17"));
    EXPECT_TRUE(fresh.m_ObjectConnection.IsOpen());
    EXPECT_TRUE(fresh.m_QuoteConnection.IsOpen());
    EXPECT_TRUE(fresh.m_GreenhouseConnection.IsOpen());
    EXPECT_EQ(fresh.m_CompanyID, 1);
    EXPECT_EQ(fresh.m_StartCommand, kCmdQuickNew);
    EXPECT_EQ(fresh.m_QuickNewProject, 17);
    EXPECT_TRUE(m_messages.empty());
    // Closed here, and core's connections below, so that neither core holds the quote file when it
    // is overwritten.
    fresh.CloseDatabases();

    CProposalCore broken;
    if (IsServer()) {
        // A server that is down.
        CRegistry().SetQuoteServer("host=127.0.0.1 port=1 dbname=none connect_timeout=2");
    } else {
        // A file that is no database.
        core.CloseDatabases();
        std::ofstream(AppendPathEx(DatabaseFolder(), "Verdigo-Quote.mdb"), std::ios::trunc) << "not a database";
    }
    EXPECT_FALSE(broken.StartDatabasesAndCommand("/new"));
    EXPECT_FALSE(m_messages.empty());
    EXPECT_FALSE(broken.m_QuoteConnection.IsOpen());
}

// TEST_P bodies run for the parameters that an instantiation gives them; without this line none of
// the ShellDb tests would run.
DB_TEST_ENGINES(ShellDb);

} // namespace
