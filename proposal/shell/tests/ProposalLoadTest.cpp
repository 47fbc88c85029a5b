// Reading a stored proposal on both engines: the company's tax layout, the
// header values, the rows with their amounts, renumbering and the account.
#include "proposal/shell/ProposalCalc.h"
#include "proposal/shell/ProposalLoad.h"
#include "tests/support/halvern/DbFixture.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;
using namespace proposal;

namespace {

// The tests run against each engine through one connection, c, to the quote database. The helpers
// insert with that connection and hand back the new row's ID, which ties headers, rows and
// customers together.
class ProposalLoad : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases())
            return;
        c = Open(eDatabase::Quote);
    }
    int AddProposal()
    {
        CSqlCommand cmd("insert into QuoteHeader (QuoteName, CustomerID, TaxRate, Deposit, QuoteTotal, Terms, "
                        "ProjectName, QuoteAcceptance, HST, GST, PST) values ('Deck', @CustomerID, 6.5, 100, 250, "
                        "'Net 30', 'Garden', 1, 13, 5, 7)",
                        c);
        // The customer is inserted here, before this command runs. GetIdentity below therefore
        // still gives the ID of the QuoteHeader row, the last insert on the connection.
        cmd.AddParameter("@CustomerID", AddCustomer());
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    int AddCustomer()
    {
        CSqlCommand cmd("insert into Customers (CustomerNumber, Company, FirstName, LastName, QBID) "
                        "values ('C-1', 'Acme', 'Ann', 'Lee', 'QB7')",
                        c);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    int AddRow(int quoteID, int rowNumber, double list = 0, double discount = 0, double quantity = 1,
               double delivery = 0, int laborType = 0, const char* account = "")
    {
        CSqlCommand cmd("insert into QuoteDetail (QuoteID, RowNumber, SKU, ListPrice, ItemDiscount, Quantity, "
                        "DeliveryCharge, InstallCharge, GuaranteeCharge, LaborCharge, LaborType, AccountListID, "
                        "TaxStatusMaterial) values (@QuoteID, @RowNumber, @SKU, @List, @Discount, @Quantity, "
                        "@Delivery, 0, 0, 0, @LaborType, @Account, 1)",
                        c);
        cmd.AddParameter("@QuoteID", quoteID);
        cmd.AddParameter("@RowNumber", rowNumber);
        // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        // The SKU keeps the number that the row was added with, so a test can tell rows apart
        // after RenumberRows has changed RowNumber.
        cmd.AddParameter("@SKU", "S" + std::to_string(rowNumber));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        cmd.AddParameter("@List", list);
        cmd.AddParameter("@Discount", discount);
        cmd.AddParameter("@Quantity", quantity);
        cmd.AddParameter("@Delivery", delivery);
        cmd.AddParameter("@LaborType", laborType);
        cmd.AddParameter("@Account", account);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    std::vector<int> StoredNumbers(int quoteID)
    {
        // Ordered by ID, which is the order of the AddRow calls, so that a place in the result
        // names the same row before and after renumbering.
        CSqlCommand cmd("select RowNumber from QuoteDetail where QuoteID = @QuoteID order by ID", c);
        cmd.AddParameter("@QuoteID", quoteID);
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<int> out;
        while (r.Read())
            out.push_back(r.GetInt32(0));
        return out;
    }
    CSqlConnection c;
};

TEST_P(ProposalLoad, CompanyCountryChoosesTheTaxProperties)
{
    struct Case {
        const char* country;
        bool taxRate, hst, pst, gst;
    } cases[] = {
        {"Canada", false, false, true, true},
        {"canada", true, false, false, false}, // another case is not Canada
        {"United States", true, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.country);
        // The three active flags are the same in each case, so the country alone makes the
        // difference. For Canada they decide further: HST is off and stays hidden, GST and PST are
        // on and shown.
        CSqlCommand cmd("update Company set Country = @Country, HSTRateActive = 0, GSTRateActive = 1, "
                        "PSTRateActive = 1, Rounding = 2",
                        c);
        cmd.AddParameter("@Country", k.country);
        cmd.ExecuteNonQuery();
        const CompanyLayout layout = ReadCompanyLayout(c, "Canada");
        EXPECT_TRUE(layout.found);
        EXPECT_EQ(layout.showTaxRate, k.taxRate);
        EXPECT_EQ(layout.showHst, k.hst);
        EXPECT_EQ(layout.showPst, k.pst);
        EXPECT_EQ(layout.showGst, k.gst);
        EXPECT_EQ(layout.rounding, 2);
    }
    CSqlCommand(c).ExecuteNonQuery("delete from Company");
    // Without a Company row the layout is still usable: Tax Rate shown and rounding 0, not the 2
    // that the loop stored.
    const CompanyLayout none = ReadCompanyLayout(c, "Canada");
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.showTaxRate);
    EXPECT_EQ(none.rounding, 0);
}

TEST_P(ProposalLoad, RowsAreRenumberedOnlyWhenTheyHaveGapsOrRepeats)
{
    const int quote = AddProposal();
    AddRow(quote, 3);
    AddRow(quote, 7);
    AddRow(quote, 9);
    // Loading also renumbers: 3, 7 and 9 become 0, 1 and 2 both in the table and in the records
    // returned.
    PriceRows rows = LoadPriceRows(c, quote, false, "");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(StoredNumbers(quote), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[static_cast<size_t>(i)]->GetRowNumber(), i);
        // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        // The SKUs still read S3, S7 and S9, so the rows kept their order and just the numbers
        // changed.
        EXPECT_EQ(rows[static_cast<size_t>(i)]->GetSKU(), "S" + std::to_string(i == 0 ? 3 : i == 1 ? 7 : 9));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }
    // Numbered already: nothing written.
    EXPECT_EQ(RenumberRows(c, quote), 0);
    // A repeat is mended.
    AddRow(quote, 1);
    // Stored order 0, 1, 1 (the new row), 2: the new row and the last move on.
    EXPECT_EQ(RenumberRows(c, quote), 2);
    // By ID: the first two rows keep 0 and 1, the third moves from 2 to 3 and the new row,
    // inserted last, from 1 to 2. Of the two rows numbered 1 the older stays in front.
    EXPECT_EQ(StoredNumbers(quote), (std::vector<int>{0, 1, 3, 2}));
}

TEST_P(ProposalLoad, RowAmountsAreComputedInDoublePrecision)
{
    const int quote = AddProposal();
    AddRow(quote, 0, 100, 15, 2, 5, 0);
    AddRow(quote, 1, 10, 0, 1, 0, 1);
    PriceRows rows = LoadPriceRows(c, quote, false, "");
    ASSERT_EQ(rows.size(), 2u);
    // List price 100 less the discount of 15 gives 85, and 2 * 85 = 170. Delivery is charged per
    // unit too, so 2 * 5 brings the subtotal to 180.
    EXPECT_DOUBLE_EQ(rows[0]->GetNet(), 85);
    EXPECT_DOUBLE_EQ(rows[0]->GetMaterialSubTotal(), 170);
    EXPECT_DOUBLE_EQ(rows[0]->GetSubTotal(), 180);
    EXPECT_EQ(rows[0]->GetLaborType(), "Flat");
    EXPECT_EQ(rows[1]->GetLaborType(), "Hourly");
    EXPECT_TRUE(rows[0]->GetTaxStatusMaterial());
    EXPECT_EQ(rows[0]->GetQuoteID(), quote);
    // Another proposal's rows stay out.
    EXPECT_TRUE(LoadPriceRows(c, quote + 1, false, "").empty());
}

TEST_P(ProposalLoad, AccountIsWrittenOnlyWithTheLinkConnected)
{
    const int quote = AddProposal();
    const int id = AddRow(quote, 0);
    // Asks the table and not the loaded records, for the account is to be stored. A missing row
    // gives a text of its own, apart from an empty account.
    auto account = [&] {
        CSqlCommand cmd("select AccountListID from QuoteDetail where ID = @ID", c);
        cmd.AddParameter("@ID", id);
        CSqlDataReader r = cmd.ExecuteQuery();
        return r.Read() ? r.GetString(0) : std::string("<none>");
    };
    LoadPriceRows(c, quote, false, "INC-1");
    EXPECT_EQ(account(), "");
    // Loading with the link connected writes the given account into a row that has none; the call
    // above, not connected, left the same row empty.
    LoadPriceRows(c, quote, true, "INC-1");
    EXPECT_EQ(account(), "INC-1");
}

TEST_P(ProposalLoad, HeaderValuesWithTheDecimalSymbol)
{
    const int quote = AddProposal();
    CompanyLayout layout; // only Tax Rate shown
    const LoadedHeader h = ReadProposalHeader(c, quote, layout, ",", "Image");
    ASSERT_TRUE(h.found);
    EXPECT_TRUE(h.customerFound);
    EXPECT_DOUBLE_EQ(h.quoteTotal, 250);
    EXPECT_EQ(h.customerQBID, "QB7");
    // Looks a value up by category and index. A yes/no value carries a flag in place of a text,
    // and a property that was not listed gives a text of its own, so it cannot be mistaken for an
    // empty one.
    auto value = [&](int category, int index) -> std::string {
        for (const HeaderValue& v : h.values)
            if (v.category == category && v.index == index)
                return v.kind == HeaderValue::Kind::YesNo ? (v.yes ? "Yes" : "No") : v.text;
        return "<unset>";
    };
    // Tax rates get four decimals and width 8, the deposit two decimals and width 12; the trailing
    // blanks are part of the value.
    EXPECT_EQ(value(kCatQuote, kPropTaxRate), "6,5000  ");
    EXPECT_EQ(value(kCatQuote, kPropDeposit), "100,00      ");
    EXPECT_EQ(value(kCatQuote, kPropHST), "<unset>"); // hidden properties are not set
    EXPECT_EQ(value(kCatQuote, kPropTerms), "Net 30");
    EXPECT_EQ(value(kCatQuote, kPropQuoteAcceptance), "Yes");
    // Made from the project's name, a blank and the word passed to ReadProposalHeader.
    EXPECT_EQ(value(kCatProject, kPropProjectImage), "Garden Image");
    EXPECT_EQ(value(kCatCustomer, kPropCustomerNumber), "C-1");
    EXPECT_EQ(value(kCatCustomer, kPropCompanyName), "Acme");
    EXPECT_EQ(value(kCatCustomer, 1), "Ann");
    EXPECT_EQ(value(kCatCustomer, 2), "Lee");
    // The tax texts read back whole.
    EXPECT_DOUBLE_EQ(ReadHeaderNumber(value(kCatQuote, kPropTaxRate), ","), 6.5);

    // The same stored proposal under a Canadian layout: the TaxRate column still holds 6.5, but
    // its value must drop out while GST appears with four decimals and a point.
    layout.showTaxRate = false;
    layout.showGst = layout.showPst = true;
    const LoadedHeader canadian = ReadProposalHeader(c, quote, layout, ".", "Image");
    bool sawGst = false, sawTax = false;
    for (const HeaderValue& v : canadian.values) {
        sawGst = sawGst || (v.index == kPropGST && v.category == kCatQuote && v.text == "5.0000  ");
        sawTax = sawTax || (v.index == kPropTaxRate && v.category == kCatQuote);
    }
    EXPECT_TRUE(sawGst);
    EXPECT_FALSE(sawTax);

    EXPECT_FALSE(ReadProposalHeader(c, quote + 100, layout, ".", "Image").found);

    // Customer texts stored as Windows-1252 bytes show as their characters.
    if (!IsServer()) {
        // Byte E9 is é in Windows-1252 and is not valid UTF-8 by itself, so the reader has to
        // convert it. The second literal is split because a hex escape takes in the hex digits
        // that follow: unsplit, the e after E9 would join the escape.
        CSqlCommand(c).ExecuteNonQuery("update Customers set Company = 'Caf\xE9', FirstName = 'Ren\xE9" "e'");
        const LoadedHeader old = ReadProposalHeader(c, quote, layout, ",", "Image");
        auto oldValue = [&](int category, int index) -> std::string {
            for (const HeaderValue& v : old.values)
                if (v.category == category && v.index == index)
                    return v.text;
            return "<unset>";
        };
        EXPECT_EQ(oldValue(kCatCustomer, kPropCompanyName), "Caf\u00e9");
        EXPECT_EQ(oldValue(kCatCustomer, 1), "Ren\u00e9e");
    }
}

TEST_P(ProposalLoad, NullColumnsAndLongTextsLoad)
{
    CSqlCommand cmd(c);
    cmd.ExecuteNonQuery("insert into QuoteHeader (QuoteName) values (NULL)");
    // Taken before the command is used again, for the next insert gives an identity of its own.
    const int quote = cmd.GetIdentity();
    cmd.SetStatement("insert into QuoteDetail (QuoteID, Description) values (@QuoteID, @Text)");
    cmd.AddParameter("@QuoteID", quote);
    cmd.AddParameter("@Text", std::string(10000, 'x'));
    cmd.ExecuteNonQuery();
    const LoadedHeader h = ReadProposalHeader(c, quote, CompanyLayout{}, ".", "Image");
    EXPECT_TRUE(h.found);
    EXPECT_FALSE(h.customerFound);
    PriceRows rows = LoadPriceRows(c, quote, false, "");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->GetDescription().size(), 10000u);
    // Columns the insert left out read as 0 and do not stop the load.
    EXPECT_EQ(rows[0]->GetNet(), 0);
    EXPECT_EQ(rows[0]->GetRowNumber(), 0);
}

TEST_P(ProposalLoad, SettingsOfTheWindowHaveTheirDefaults)
{
    CRegistry settings;
    EXPECT_EQ(settings.GetCurrencyIndicator(), 0);
    EXPECT_EQ(settings.GetShowOverrideWarning(), "Y");
    EXPECT_TRUE(settings.SetCurrencyIndicator(3));
    EXPECT_TRUE(settings.SetShowOverrideWarning("N"));
    // New objects read back what another one wrote, so the settings are kept outside the object.
    // The defaults had to be checked before the first write.
    EXPECT_EQ(CRegistry().GetCurrencyIndicator(), 3);
    EXPECT_EQ(CRegistry().GetShowOverrideWarning(), "N");
    EXPECT_TRUE(settings.SetIncomeAccount("INC-9"));
    EXPECT_EQ(settings.GetIncomeAccountListID("books.qbw"), "INC-9");
}

DB_TEST_ENGINES(ProposalLoad);

} // namespace

#include <fstream>

#include "proposal/shell/ProposalReports.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

std::string readAll(const std::string& path)
{
    // Binary mode keeps line ends as they are, so the compare with StockQuoteTemplate is byte for
    // byte. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ProposalReports, StockTemplateIsInstalledOnceAndOpens)
{
    PfTestFolder folder;
    const std::string path = AppendPathEx(folder.Path().string(), "Quote_Standard.vdr");
    EXPECT_EQ(OpenReportFile(path), nullptr); // missing
    ASSERT_TRUE(InstallStockTemplates(folder.Path().string()));
    EXPECT_EQ(readAll(path), StockQuoteTemplate());
    std::unique_ptr<CReport> report = OpenReportFile(path);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetName(), "Quote_Standard.vdr");
    report->SetRecordSelectionFormula("{QuoteHeader.QuoteID} = 4");
    EXPECT_EQ(report->GetRecordSelectionFormula(), "{QuoteHeader.QuoteID} = 4");

    // A template the user changed is kept.
    std::ofstream(path, std::ios::trunc) << "VerdigoReport 1\nName: mine\n";
    // Installing again must not overwrite: the file now differs from the stock text and has to
    // stay so, while the call still answers true.
    ASSERT_TRUE(InstallStockTemplates(folder.Path().string()));
    EXPECT_EQ(readAll(path), "VerdigoReport 1\nName: mine\n");
}

TEST(ProposalReports, FilesThatAreNoTemplateOpenNoReport)
{
    PfTestFolder folder;
    const std::string other = AppendPathEx(folder.Path().string(), "Quote_Other.vdr");
    // The name fits a template but the content does not, so the extension alone must not be
    // enough.
    std::ofstream(other) << "GIF89a";
    EXPECT_EQ(OpenReportFile(other), nullptr);
    EXPECT_EQ(OpenReportFile(folder.Path().string()), nullptr); // a folder
    EXPECT_EQ(OpenReportFile(""), nullptr);
    // The temporary stream creates the file and closes it at the end of the statement, leaving it
    // empty.
    std::ofstream(AppendPathEx(folder.Path().string(), "empty.vdr"));
    EXPECT_EQ(OpenReportFile(AppendPathEx(folder.Path().string(), "empty.vdr")), nullptr);
}

} // namespace
