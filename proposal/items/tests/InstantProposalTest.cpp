// Project items become proposal rows, and the instant proposal writes a
// header, its rows and kit rows in one piece, on both engines.
#include <chrono>
#include <fstream>
#include <latch>
#include <thread>

#include "proposal/items/CProposalItems.h"
#include "proposal/items/ProjectItemRules.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/ProposalIds.h"
#include "tests/support/halvern/DbFixture.h"
#include "util/customers/CDlgChooseCustomer.h"
#include "util/customers/CustomerDialogViews.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;
using namespace proposal;

namespace {

// Stands in for the program's windows: it answers every request without showing anything and keeps
// a record of the proposal windows asked for, which the command tests compare.
class FakeHost : public IProposalHost {
public:
    PfWindow* MainWindow() override { return nullptr; }
    void PostCommand(int) override {}
    bool CreateProposalWindow(const std::string& path, const std::string& title, const std::string& formula) override
    {
        // Path, title and formula are joined with "|" so that a test can check a whole call with
        // one string comparison.
        opened.push_back(path + "|" + title + "|" + formula);
        return true;
    }
    std::vector<ProposalWindow> ProposalWindows() override { return {}; }
    void CloseProposalWindow(ProposalWindow) override {}
    void DestroyProposalWindow(ProposalWindow) override {}
    void DestroyMainWindow() override {}
    bool OpenDocument(const std::string&) override { return true; }
    // Grows with every call and is not emptied by the host; a test that sends a second command
    // clears it first.
    std::vector<std::string> opened;
};

// The application as the command sees it: the instant proposal of this folder.
class InstantApp : public CProposalCore {
public:
    int CreateInstantProposal(int projectID, int customerID, CProposalHeader& info) override
    {
        // The namespace has to be written out: inside the class the plain name finds this
        // three-argument member and hides the free function, so the call would not compile.
        return proposal::CreateInstantProposal(*this, projectID, customerID, info);
    }
};

// One QuoteDetail row as ItemsDb::Rows reads it back.
struct Row {
    std::string layer, sku, size, classification, description;
    double quantity = 0, list = 0, net = 0, labor = 0;
    // Starts at -1 because 0 is a real row number, the first of a proposal.
    int rowNumber = -1;
    bool material = false, plantList = false, supplyForm = false;
    // Tells a row without an object from one with an id; look at it before relying on objectID.
    bool objectNull = true;
    int objectID = 0;
};

// Gives each test an application on three databases with a small known catalogue, helpers that add
// customers, proposals and projects, and readers for the rows written. The expected numbers in the
// tests come from the catalogue filled in SetUp, so a change there reaches nearly all of them.
class ItemsDb : public DbTest {
protected:
    void SetUp() override
    {
        // Without databases nothing below can run, so the connections stay unopened and no
        // catalogue is written.
        if (!SetUpWithDatabases())
            return;
        app.SetHost(&host);
        app.m_ObjectConnection = Open(eDatabase::Object);
        app.m_QuoteConnection = Open(eDatabase::Quote);
        app.m_GreenhouseConnection = Open(eDatabase::Greenhouse);
        // Objects 501 (a shrub, labour by the flat charge), 502 (edging) and
        // 503 (not quoted); prices 601..604.
        Exec(eDatabase::Object, "insert into Objects (ObjectID, SubcategoryID, Classification, CommonName, BotanicalName,"
                                " SpanishName, IncludeInQuote, IncludeInPlantList, IncludeInSupplyForm, LaborType)"
                                " values (501, 1, 'Shrub', 'Boxwood', 'Buxus', 'Boj', 1, 1, 0, 0)");
        // The list flags are the reverse of object 501's, plant list off and supply form on, so a
        // row that took its flags from the wrong object shows up in the tests.
        Exec(eDatabase::Object, "insert into Objects (ObjectID, SubcategoryID, Classification, CommonName, BotanicalName,"
                                " SpanishName, IncludeInQuote, IncludeInPlantList, IncludeInSupplyForm, LaborType)"
                                " values (502, 1, 'Edging', 'Steel Edge', 'Edge', 'Borde', 1, 0, 1, 0)");
        // IncludeInQuote is 0 while both list flags are 1: only the quote flag may keep this
        // object out of a proposal.
        Exec(eDatabase::Object, "insert into Objects (ObjectID, SubcategoryID, Classification, CommonName, BotanicalName,"
                                " SpanishName, IncludeInQuote, IncludeInPlantList, IncludeInSupplyForm, LaborType)"
                                " values (503, 1, 'Tool', 'Rake', 'Rake', 'Rastrillo', 0, 1, 1, 0)");
        // The numbers are list price, cost and discount in percent: 10 less 10 % gives the net
        // price of 9 the tests look for.
        AddPrice(601, 501, "BX-1", "1 Gal", 10.0, 4.0, 10.0, true);
        AddPrice(602, 502, "ED-1", "Ft", 2.0, 1.0, 0.0, false);
        AddPrice(603, 503, "RK-1", "Each", 30.0, 20.0, 0.0, false);
        // A second price of object 501 with another size and no tax. It separates rules that go by
        // object from those that go by size or price.
        AddPrice(604, 501, "BX-5", "5 Gal", 25.0, 12.0, 0.0, false);
        // A method of 0, unlike null, settles the matter at the object: PriceFactsOf uses the
        // stored list price and never asks the subcategory. Tests that want the subcategory's
        // method set null again.
        Exec(eDatabase::Object, "update Objects set CostMethod = 0 where ObjectID in (501, 502, 503)");
    }
    // Charges and hours are the same for every price: flat labour is 3, and 2 hours make labour by
    // the hour twice the rate.
    void AddPrice(int priceID, int objectID, const char* sku, const char* size, double list, double cost,
                  double discount, bool taxable)
    {
        CSqlConnection c = Open(eDatabase::Object);
        CSqlCommand cmd("insert into Prices (PriceID, ObjectID, SKU, SizeOrUnit, ListPrice, Cost, DeliveryCharge,"
                        " InstallationCharge, GuaranteeCharge, LaborCharge, Discount, Taxable, LaborHours)"
                        " values (@PriceID, @ObjectID, @SKU, @Size, @List, @Cost, 1.5, 2.25, 0.5, 3, @Discount,"
                        " @Taxable, 2)",
                        c);
        cmd.AddParameter("@PriceID", priceID);
        cmd.AddParameter("@ObjectID", objectID);
        cmd.AddParameter("@SKU", sku);
        cmd.AddParameter("@Size", size);
        cmd.AddParameter("@List", list);
        cmd.AddParameter("@Cost", cost);
        cmd.AddParameter("@Discount", discount);
        cmd.AddParameter("@Taxable", taxable);
        cmd.ExecuteNonQuery();
    }
    // Only InstallDefault is set among the four defaults. For a customer who is not exempt,
    // ReadProposalTaxStatus then turns on material and install before it looks at the company.
    int AddCustomer(const std::string& first, const std::string& last, bool exempt)
    {
        CSqlCommand cmd("insert into Customers (FirstName, LastName, TaxExempt, DeliverDefault, InstallDefault,"
                        " GuaranteeDefault, LaborDefault, CompanyID) values (@First, @Last, @Exempt, 0, 1, 0, 0, 1)",
                        app.m_QuoteConnection);
        cmd.AddParameter("@First", first);
        cmd.AddParameter("@Last", last);
        cmd.AddParameter("@Exempt", exempt);
        cmd.ExecuteNonQuery();
        // The identity is asked of the command that did the insert, right after it ran.
        return cmd.GetIdentity();
    }
    // Writes a bare header for AddProjectItems to fill. A customerID of 0 matches no customer,
    // which is how a test gets a proposal without one.
    int AddProposal(int customerID, const std::string& name = "P")
    {
        CSqlCommand cmd("insert into QuoteHeader (QuoteName, CustomerID, CompanyID) values (@Name, @Customer, 1)",
                        app.m_QuoteConnection);
        cmd.AddParameter("@Name", name);
        cmd.AddParameter("@Customer", customerID);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // Adds the project itself; the id returned is what CreateInstantProposal takes as its
    // projectID.
    int AddGreenhouse(const std::string& name)
    {
        CSqlCommand cmd("insert into Greenhouses ([Name], GeneratedBy) values (@Name, 0)", app.m_GreenhouseConnection);
        cmd.AddParameter("@Name", name);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // The tests fill this by position, so the order of the fields matters: object, price, layer,
    // perimeter, area, volume, type, kit. An empty pair of braces leaves a value out, which
    // AddItem stores as null.
    struct Item {
        std::optional<int> objectID, priceID;
        std::string layer;
        std::optional<double> perimeter, area, volume;
        std::string type;
        std::optional<int> kit;
    };
    void AddItem(int greenhouseID, const Item& item)
    {
        CSqlCommand cmd("insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Layer, Perimeter, Area, Volume,"
                        " Type, PKKit, PKLocation) values (@G, @O, @P, @Layer, @Perimeter, @Area, @Volume, @Type, @Kit,"
                        " @Location)",
                        app.m_GreenhouseConnection);
        cmd.AddParameter("@G", greenhouseID);
        // Each optional is bound either way, since the statement names all its parameters whether
        // or not the item has the value.
        auto id = [&](const char* name, const std::optional<int>& v) {
            if (v) cmd.AddParameter(name, *v); else cmd.AddNullParameter(name);
        };
        auto real = [&](const char* name, const std::optional<double>& v) {
            if (v) cmd.AddParameter(name, *v); else cmd.AddNullParameter(name);
        };
        id("@O", item.objectID);
        id("@P", item.priceID);
        cmd.AddParameter("@Layer", item.layer);
        real("@Perimeter", item.perimeter);
        real("@Area", item.area);
        real("@Volume", item.volume);
        cmd.AddParameter("@Type", item.type);
        id("@Kit", item.kit);
        // A location goes only with a kit; an item without a kit has both columns null.
        if (item.kit) cmd.AddParameter("@Location", "A1"); else cmd.AddNullParameter("@Location");
        cmd.ExecuteNonQuery();
    }
    // Sorted by RowNumber, so that an index into the result is the row's place in the proposal.
    std::vector<Row> Rows(int quoteID)
    {
        CSqlCommand cmd("select Layer, SKU, SizeOrUnit, Classification, Description, Quantity, ListPrice, NetPrice,"
                        " LaborCharge, RowNumber, TaxStatusMaterial, IncludeInPlantList, IncludeInSupplyForm, ObjectID"
                        " from QuoteDetail where QuoteID = @QuoteID order by RowNumber",
                        app.m_QuoteConnection);
        cmd.AddParameter("@QuoteID", quoteID);
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<Row> out;
        while (r.Read()) {
            // A new Row for each record, so no value carries over from the one before.
            Row x;
            x.layer = r.GetString(0);
            x.sku = r.GetString(1);
            x.size = r.GetString(2);
            x.classification = r.GetString(3);
            x.description = r.GetString(4);
            x.quantity = r.GetDouble(5);
            x.list = r.GetDouble(6);
            x.net = r.GetDouble(7);
            x.labor = r.GetDouble(8);
            x.rowNumber = r.GetInt32(9);
            x.material = r.GetBoolean(10);
            x.plantList = r.GetBoolean(11);
            x.supplyForm = r.GetBoolean(12);
            x.objectNull = r.IsDBNull(13);
            x.objectID = r.GetInt32(13);
            out.push_back(x);
        }
        return out;
    }
    // Returns the first column of the first row, so it serves for a maximum as well as a count. -1
    // means the query gave no row and cannot be mistaken for a count of 0.
    int Count(const std::string& sql)
    {
        CSqlDataReader r = CSqlCommand(sql, app.m_QuoteConnection).ExecuteQuery();
        return r.Read() ? r.GetInt32(0) : -1;
    }
    // Lists for the conversion of items whose prices GetPriceRow reads.
    ProjectItemLists Lists(const std::vector<Item>& items)
    {
        // The lists run in parallel: position i in each belongs to item i, so every pass has to
        // add one entry to all of them.
        ProjectItemLists l;
        // Measures travel as text, 150 as "150.000000", and TextNumber reads them back. An absent
        // measure has no numeric part, reads as 0 and makes the item a counted one.
        auto text = [](const std::optional<double>& v) { return v ? std::to_string(*v) : std::string(); };
        for (const Item& it : items) {
            // Has to come before the layer is added: until then the size of layers is the index of
            // this item, and afterwards it would be one too high.
            app.GetPriceRow(l.priceColumns, it.priceID.value_or(-1), l.layers.size());
            l.layers.push_back(it.layer);
            // -1 stands for an item without an object or price, below the ids from 1 up that
            // NeedsClassificationLookup accepts.
            l.objectIDs.push_back(it.objectID.value_or(-1));
            l.priceIDs.push_back(it.priceID.value_or(-1));
            // The layer is already in the list here, so the ids run from 1: the first item gets 1,
            // the second 2.
            l.greenhouseItemIDs.push_back(static_cast<int>(l.layers.size()));
            l.perimeters.push_back(text(it.perimeter));
            l.areas.push_back(text(it.area));
            l.volumes.push_back(text(it.volume));
            l.types.push_back(it.type);
        }
        return l;
    }

    // Declared before app, and so destroyed after it, because app is given this object's address
    // in SetUp.
    FakeHost host;
    InstantApp app;
};

} // namespace

// Lengths, areas and volumes become rows in feet, square feet and cubic yards, and equal
// descriptions add up. The five items give four rows, the two Lighting lengths being one.
TEST_P(ItemsDb, MeasuredItemsMergeByDescriptionAndCountInUnits)
{
    const int quote = AddProposal(AddCustomer("Ann", "Lee", false));
    CProposalHeader header;
    const ProjectItemLists lists = Lists({
        {502, 602, "Lighting", 150.0, {}, {}, "", {}},
        {502, 602, "Lighting", 90.0, {}, {}, "", {}},
        {{}, 602, "Paver//Paver Patterns", {}, 1000.0, {}, "Patio", {}},
        {{}, 602, "Mulch", {}, {}, 46656.0, "Bark", {}},
        {501, 601, "Mulch", {}, {}, 0.0, "Bark zero", {}},
    });
    // Stops the test on failure, since every check below reads rows that this call writes.
    ASSERT_TRUE(AddProjectItems(app, quote, lists, header));
    const std::vector<Row> rows = Rows(quote);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].description, "Lighting");
    EXPECT_EQ(rows[0].size, "Ft");
    EXPECT_DOUBLE_EQ(rows[0].quantity, 20.0); // 12.5 + 7.5
    // A measured row carries no object id even though its items named object 502, yet the
    // supply-form flag still comes from that object.
    EXPECT_TRUE(rows[0].objectNull);
    EXPECT_FALSE(rows[0].plantList);
    EXPECT_TRUE(rows[0].supplyForm); // object 502's flag
    EXPECT_EQ(rows[1].description, "Patio");
    EXPECT_EQ(rows[1].size, "Sq Ft");
    // 1000 / 144 is 6.944..., which MeasuredQuantity writes as "6.94" and reads back, so the row
    // holds exactly what it shows.
    EXPECT_DOUBLE_EQ(rows[1].quantity, 6.94);
    EXPECT_FALSE(rows[1].supplyForm); // no object
    EXPECT_EQ(rows[2].size, "Cu Yd");
    // 46656 cubic inches are 36 x 36 x 36, one cubic yard.
    EXPECT_DOUBLE_EQ(rows[2].quantity, 1.0);
    // A volume of 0 is counted: the object's size, name and id.
    EXPECT_EQ(rows[3].size, "1 Gal");
    EXPECT_EQ(rows[3].description, "Boxwood");
    EXPECT_EQ(rows[3].classification, "Shrub");
    EXPECT_EQ(rows[3].objectID, 501);
    EXPECT_DOUBLE_EQ(rows[3].quantity, 1.0);
    // Row numbers start at 0 and leave no gap where two items were merged.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].rowNumber, static_cast<int>(i));
    EXPECT_TRUE(m_messages.empty());
}

// Counted items merge when object and size agree. The layer plays no part: the item on "Other
// layer" joins the two on "Plants" for a quantity of 3, while size "5 Gal" of the same object gets
// its own row.
TEST_P(ItemsDb, CountedItemsMergeByObjectAndSizeAndArePriced)
{
    const int quote = AddProposal(AddCustomer("Ann", "Lee", false));
    CProposalHeader header;
    ASSERT_TRUE(AddProjectItems(app, quote,
                                Lists({{501, 601, "Plants", {}, {}, {}, "", {}},
                                       {501, 601, "Plants", {}, {}, {}, "", {}},
                                       {501, 604, "Plants", {}, {}, {}, "", {}},
                                       {501, 601, "Other layer", {}, {}, {}, "", {}}}),
                                header));
    const std::vector<Row> rows = Rows(quote);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].sku, "BX-1");
    EXPECT_DOUBLE_EQ(rows[0].quantity, 3.0);
    EXPECT_DOUBLE_EQ(rows[0].list, 10.0);
    EXPECT_DOUBLE_EQ(rows[0].net, 9.0);   // 10 less 10 %
    EXPECT_DOUBLE_EQ(rows[0].labor, 3.0); // flat labour: the price's charge
    EXPECT_TRUE(rows[0].plantList);
    EXPECT_FALSE(rows[0].supplyForm);
    EXPECT_EQ(rows[1].size, "5 Gal");
    EXPECT_DOUBLE_EQ(rows[1].quantity, 1.0);
    // A second run appends after the rows there are and still merges.
    ASSERT_TRUE(AddProjectItems(app, quote, Lists({{501, 601, "Plants", {}, {}, {}, "", {}},
                                                   {502, 602, "Fence", {}, {}, {}, "", {}}}),
                                header));
    // The repeated Boxwood raises the first row from 3 to 4, and only the Steel Edge adds a row,
    // numbered 2 after the existing 0 and 1.
    const std::vector<Row> again = Rows(quote);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_DOUBLE_EQ(again[0].quantity, 4.0);
    EXPECT_EQ(again[2].rowNumber, 2);
}

// Object 999 is not in the catalogue. The item must not be lost: it gets a row with its id, blank
// texts and both list flags on, the values in force when no object row overrides them.
TEST_P(ItemsDb, ObjectWithoutRowIsCountedWithEmptyTexts)
{
    const int quote = AddProposal(AddCustomer("Ann", "Lee", false));
    CProposalHeader header;
    ASSERT_TRUE(AddProjectItems(app, quote, Lists({{999, {}, "Plants", {}, {}, {}, "", {}}}), header));
    const std::vector<Row> rows = Rows(quote);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].classification, "");
    EXPECT_EQ(rows[0].description, "");
    EXPECT_TRUE(rows[0].plantList);
    EXPECT_TRUE(rows[0].supplyForm);
    EXPECT_EQ(rows[0].objectID, 999);
}

// Covers the three ways RowMaterialTaxable can go: an exempt customer, a paying one, and no
// customer at all. Each runs the same two items of one object, whose prices differ in the taxable
// flag.
TEST_P(ItemsDb, MaterialTaxIsDecidedRowByRow)
{
    CProposalHeader header;
    const auto run = [&](int customerID) {
        // A new proposal for each run keeps the rows of one customer from merging with those of
        // another.
        const int quote = AddProposal(customerID);
        // EXPECT rather than ASSERT, because ASSERT leaves with a plain return and does not
        // compile in a lambda that returns a value.
        EXPECT_TRUE(AddProjectItems(app, quote,
                                    Lists({{501, 601, "Plants", {}, {}, {}, "", {}},   // taxable price
                                           {501, 604, "Plants", {}, {}, {}, "", {}}}), // exempt price
                                    header));
        std::vector<bool> flags;
        for (const Row& r : Rows(quote))
            flags.push_back(r.material);
        return flags;
    };
    // An exempt customer pays no tax on any row, taxable price or not.
    EXPECT_EQ(run(AddCustomer("Ex", "Empt", true)), (std::vector<bool>{false, false}));
    // The second price is not taxable, but a customer who is not exempt sets the material flag,
    // and that alone taxes the row.
    EXPECT_EQ(run(AddCustomer("Pay", "Er", false)), (std::vector<bool>{true, true}));
    // Without a customer the price decides, and one taxable row does not tax the next.
    EXPECT_EQ(run(0), (std::vector<bool>{true, false}));
}

// The setting is changed between calls on one open connection, so a RoundAmount that kept the
// first value it read would fail at the second check.
TEST_P(ItemsDb, RoundingIsReadAtEveryCall)
{
    EXPECT_DOUBLE_EQ(RoundAmount(app.m_QuoteConnection, 12.345), 12.35);
    Exec(eDatabase::Quote, "update Company set Rounding = 2");
    // 12.345 becomes 12.35 with the starting setting, 12 under mode 2 and 10 under mode 4.
    EXPECT_DOUBLE_EQ(RoundAmount(app.m_QuoteConnection, 12.345), 12.0);
    Exec(eDatabase::Quote, "update Company set Rounding = 4");
    EXPECT_DOUBLE_EQ(RoundAmount(app.m_QuoteConnection, 12.345), 10.0);
    // With no Company row at all, RoundAmount falls back to kRoundCents and the first result
    // returns.
    Exec(eDatabase::Quote, "delete from Company");
    EXPECT_DOUBLE_EQ(RoundAmount(app.m_QuoteConnection, 12.345), 12.35);
}

TEST_P(ItemsDb, ObjectInfoCarriesTheCustomersExemption)
{
    CProposalHeader header;
    // The rate is held in percent, so 8.0 corresponds to a fraction of 0.08.
    header.TaxRate = 8.0;
    header.CustomerID = AddCustomer("Ex", "Empt", true);
    ObjectInfo info = GetObjectInfo(app, 501, header);
    EXPECT_EQ(info.classification, "Shrub");
    EXPECT_TRUE(info.taxExempt);
    EXPECT_DOUBLE_EQ(info.taxFraction, 0.08);
    header.CustomerID = AddCustomer("Pay", "Er", false);
    info = GetObjectInfo(app, 501, header);
    EXPECT_FALSE(info.taxExempt);
    EXPECT_DOUBLE_EQ(info.taxFraction, 0.0);
    // Without an object row only the starting values.
    info = GetObjectInfo(app, 12345, header);
    EXPECT_TRUE(info.taxExempt);
    EXPECT_TRUE(info.inPlantList);
    EXPECT_EQ(info.description, "");
}

// Checks the default values alone, without a database. Code that fills a header may then count on
// every field it leaves alone being blank or zero.
TEST(ProposalHeader, NewRecordHoldsNothing)
{
    const CProposalHeader h;
    // Goes over pointers to the members, so the strings are tested in place and not as copies.
    for (const std::string* text : {&h.QuoteName, &h.QuoteNumber, &h.VersionNumber, &h.ProjectName, &h.Comments,
                                    &h.Note, &h.QuoteAcceptance, &h.Deposit, &h.PONumber, &h.Terms,
                                    &h.CustomerNumber, &h.ReportTemplate, &h.ProposalTitle, &h.JobDescription,
                                    &h.CoverPageTitle})
        EXPECT_TRUE(text->empty());
    // Zero dates that say they are not valid, and no picture.
    EXPECT_FALSE(h.QuoteDate.valid);
    EXPECT_FALSE(h.ExpirationDate.valid);
    EXPECT_EQ(h.QuoteDate.year, 0);
    // Starts at 1 so that the 0 expected below can only have been written by FileData.
    size_t bytes = 1;
    h.thumbnail.FileData(&bytes);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(h.TaxRate, 0.0);
    EXPECT_EQ(h.CustomerID, 0);
}

// Checks the two date helpers on a fixed day, so the result does not depend on when the test runs.
TEST(InstantDates, NumberAndExpiry)
{
    CSqlDateTime when;
    when.year = 2026;
    when.month = 3;
    when.day = 7;
    // An hour other than 0, to show that the expiry drops the time of day.
    when.hour = 15;
    when.valid = true;
    // Month, day and four-digit year with leading zeros, then a dash and the proposal's id.
    EXPECT_EQ(InstantQuoteNumber(when, 42), "03072026-42");
    const CSqlDateTime expiry = DaysAfterAtMidnight(when, 30);
    // March has 31 days: 7 + 30 is 37, which is 6 April.
    EXPECT_EQ(expiry.Text(), "2026-04-06 00:00:00");
    // No 29 February lies between, so 365 days lead to 7 March 2027 and the 366th to the 8th.
    EXPECT_EQ(DaysAfterAtMidnight(when, 366).Text(), "2027-03-08 00:00:00");
    // Adding no days still moves 15:00 back to midnight of the same day.
    EXPECT_EQ(DaysAfterAtMidnight(when, 0).Text(), "2026-03-07 00:00:00");
}

// Follows one instant proposal through all it writes: the header in memory, the stored header, the
// item rows and the kit rows. The project mixes a kit item, an unquoted one and two without an
// object of their own.
TEST_P(ItemsDb, InstantProposalWritesHeaderRowsAndKits)
{
    const int customer = AddCustomer("Ann", "Lee", false);
    AddProposal(customer, "Smith Garden");
    // The plain name and the one with 1 are both taken, so the new proposal has to find 2.
    AddProposal(customer, "Smith Garden 1");
    // The nulls make the header take its fallbacks, which the checks below name: 30 days to
    // expiry, a rate of 3.25 and the template "Standard". The note is set to show that a value
    // that exists is carried over.
    Exec(eDatabase::Quote, "update Company set DaysToExpiration = null, TaxRate = null, DefaultReportTemplate = null,"
                           " [Note] = 'Thank you'");
    const int g = AddGreenhouse("Smith Garden");
    AddItem(g, {501, 601, "Plants", {}, {}, {}, "", 7});
    AddItem(g, {503, 603, "Tools", {}, {}, {}, "", {}});        // not quoted
    AddItem(g, {{}, 602, "Edging", 240.0, {}, {}, "Steel", {}}); // takes its price's object
    AddItem(g, {{}, 602, "Plants", {}, {}, {}, "", {}});         // the price's object, counted
    CProposalHeader header;
    // Returns the new proposal's id, or 0 on failure, and fills the header passed in.
    const int quote = CreateInstantProposal(app, g, customer, header);
    ASSERT_GT(quote, 0);
    EXPECT_TRUE(m_messages.empty());

    EXPECT_EQ(header.QuoteName, "Smith Garden 2");
    EXPECT_EQ(header.ProjectName, "Smith Garden");
    EXPECT_EQ(header.VersionNumber, "1");
    EXPECT_EQ(header.PONumber, "1000");
    EXPECT_EQ(header.ProposalTitle, "Quote");
    EXPECT_EQ(header.ReportTemplate, "Standard");
    EXPECT_EQ(header.Note, "Thank you");
    EXPECT_DOUBLE_EQ(header.TaxRate, 3.25);
    EXPECT_EQ(header.Deposit, "0.00");
    EXPECT_EQ(header.CoverPageTitle, "Custom Landscape Proposal for Ann Lee");
    // 30 days after the proposal's day, at midnight.
    using namespace std::chrono;
    // Counted from the date in the header and not from the clock, so a run that crosses midnight
    // still agrees. The chrono calendar handles month and year ends.
    const sys_days day = year_month_day{year{header.QuoteDate.year}, month{unsigned(header.QuoteDate.month)},
                                        std::chrono::day{unsigned(header.QuoteDate.day)}};
    const year_month_day expiry{day + days{30}};
    EXPECT_EQ(header.ExpirationDate.year, int(expiry.year()));
    EXPECT_EQ(header.ExpirationDate.month, int(unsigned(expiry.month())));
    EXPECT_EQ(header.ExpirationDate.day, int(unsigned(expiry.day())));
    EXPECT_EQ(header.ExpirationDate.hour, 0);

    // Reads the stored row as well, because the checks above only show what the record in memory
    // holds.
    CSqlCommand cmd("select QuoteNumber, QuoteName, CustomerID, GreenhouseID, PONumber from QuoteHeader"
                    " where QuoteID = @QuoteID",
                    app.m_QuoteConnection);
    cmd.AddParameter("@QuoteID", quote);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    char number[32];
    // The number ends in the proposal's own id, so the expected text can only be put together
    // after the call.
    std::snprintf(number, sizeof number, "%02d%02d%04d-%d", header.QuoteDate.month, header.QuoteDate.day,
                  header.QuoteDate.year, quote);
    EXPECT_EQ(r.GetString(0), number);
    EXPECT_EQ(r.GetString(1), "Smith Garden 2");
    EXPECT_EQ(r.GetInt32(2), customer);
    EXPECT_EQ(r.GetInt32(3), g);

    const std::vector<Row> rows = Rows(quote);
    // Four items give three rows, as object 503 is left out.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].sku, "BX-1");
    EXPECT_EQ(rows[1].description, "Steel");
    // 240 inches / 12 is 20 feet.
    EXPECT_DOUBLE_EQ(rows[1].quantity, 20.0);
    EXPECT_EQ(rows[2].sku, "ED-1");
    // The item named only price 602; its row nevertheless carries the object that price belongs
    // to.
    EXPECT_EQ(rows[2].objectID, 502);
    // One kit row per item of the project, the unquoted one too.
    EXPECT_EQ(Count("select count(*) from PKQuoteDetails where QuoteID = " + std::to_string(quote)), 4);
    // The kit number stays with its own item and is not spread to the other three.
    EXPECT_EQ(Count("select count(*) from PKQuoteDetails where PKKit = 7 and QuoteID = " + std::to_string(quote)), 1);
}

// Both runs want the name "Lee Garden". Choosing a free name and storing it have to hold together
// across connections; otherwise both could find the same name free.
TEST_P(ItemsDb, InstantProposalsStartedTogetherGetTwoNames)
{
    // Two programs asked for the same project at once, each with its own
    // connections: each names its proposal while the other may be writing.
    const int customer = AddCustomer("Ann", "Lee", false);
    const int g = AddGreenhouse("Lee Garden");
    {
        // One transaction around the inserts commits the 200 items together, before either run
        // starts.
        CSqlTransaction t(app.m_GreenhouseConnection);
        for (int i = 0; i < 200; ++i)
            AddItem(g, {501, 601, "Plants", {}, {}, {}, "", {}});
        t.Commit();
    }
    constexpr int kRuns = 2;
    // Holds each thread until both have opened their connections, so that the two calls begin
    // together.
    std::latch start(kRuns);
    // Each thread writes only the slot of its own k, so the arrays need no lock; they are read
    // after the joins.
    int quotes[kRuns] = {};
    std::string failures[kRuns];
    std::vector<std::thread> runs;
    for (int k = 0; k < kRuns; ++k)
        runs.emplace_back([&, k] {
            // An exception that left a thread's function would end the whole program, so it is
            // kept as text and checked afterwards.
            try {
                InstantApp other;
                other.m_ObjectConnection = Open(eDatabase::Object);
                other.m_QuoteConnection = Open(eDatabase::Quote);
                other.m_GreenhouseConnection = Open(eDatabase::Greenhouse);
                CProposalHeader header;
                start.arrive_and_wait();
                quotes[k] = CreateInstantProposal(other, g, customer, header);
            } catch (const std::exception& e) {
                failures[k] = e.what();
            }
        });
    // Nothing the threads write may be read before both have been joined.
    for (std::thread& t : runs)
        t.join();
    for (int k = 0; k < kRuns; ++k) {
        EXPECT_EQ(failures[k], "");
        EXPECT_GT(quotes[k], 0);
    }
    EXPECT_TRUE(m_messages.empty());
    // Which run gets which name is left to chance, so the names are sorted before they are
    // compared.
    CSqlDataReader r = CSqlCommand("select QuoteName from QuoteHeader order by QuoteName", app.m_QuoteConnection)
                           .ExecuteQuery();
    std::vector<std::string> names;
    while (r.Read())
        names.push_back(r.GetString(0));
    EXPECT_EQ(names, (std::vector<std::string>{"Lee Garden", "Lee Garden 1"}));
    // The 200 equal items merge into one row in each proposal.
    for (int k = 0; k < kRuns; ++k)
        EXPECT_EQ(Rows(quotes[k]).size(), 1u);
}

TEST_P(ItemsDb, InstantProposalPricesItsRowsAsTheConversionDoes)
{
    // Prices by the cost method of the object and of its subcategory, labour
    // by the hour at the subcategory's rate, an object without a row, a
    // price without a row, and a measured item: the instant proposal, which
    // reads each object and price once with its project, writes the rows the
    // conversion of the same items writes when it reads them one by one.
    Exec(eDatabase::Object, "update Objects set CostMethod = 1, Multiplier = 2.5 where ObjectID = 501");
    // Null method and null rate send both price and labour to the subcategory, which the next
    // statements set up; LaborType 1 charges by the hour.
    Exec(eDatabase::Object, "update Objects set CostMethod = null, LaborType = 1, RateID = null where ObjectID = 502");
    Exec(eDatabase::Object, "update Subcategories set CostMethod = 1, Multiplier = 3, LaborType = 1 where SubcategoryID = 1");
    Exec(eDatabase::Object, "insert into LaborRate (RateID, Description, Rate) values (77, 'Crew', 42.5)");
    Exec(eDatabase::Object, "update Subcategories set RateID = 77 where SubcategoryID = 1");
    // With DescriptionOnQuote at 2 the texts take both names, as in "Boxwood, (Buxus)".
    Exec(eDatabase::Quote, "update Company set Rounding = 1, DescriptionOnQuote = 2");
    // Seven items for six rows: the first and last are the same object and price and merge. 999
    // has no object row and 699 no price row, and the Edging item is measured.
    const std::vector<Item> project = {
        {501, 601, "Plants", {}, {}, {}, "", {}}, {502, 602, "Plants", {}, {}, {}, "", {}},
        {501, 604, "Plants", {}, {}, {}, "", {}}, {999, {}, "Plants", {}, {}, {}, "", {}},
        {501, 699, "Plants", {}, {}, {}, "", {}}, {502, 602, "Edging", 240.0, {}, {}, "Steel", {}},
        {501, 601, "Plants", {}, {}, {}, "", {}},
    };
    const int customer = AddCustomer("Ann", "Lee", false);
    const int g = AddGreenhouse("Deck");
    // The same items go into the project here and through Lists into the conversion below, so any
    // difference between the rows comes from the code that wrote them.
    for (const Item& item : project)
        AddItem(g, item);
    CProposalHeader header;
    const int instant = CreateInstantProposal(app, g, customer, header);
    ASSERT_GT(instant, 0);
    // Uses a name of its own, so that the two proposals can be told apart.
    const int converted = AddProposal(customer, "By the conversion");
    CProposalHeader other;
    ASSERT_TRUE(AddProjectItems(app, converted, Lists(project), other));
    EXPECT_TRUE(m_messages.empty());
    const std::vector<Row> a = Rows(instant), b = Rows(converted);
    ASSERT_EQ(a.size(), 6u);
    // Has to hold before the loop, which uses one index for both vectors.
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Adds the row index to the message of any check that fails in this pass.
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].sku, b[i].sku);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].classification, b[i].classification);
        EXPECT_EQ(a[i].description, b[i].description);
        EXPECT_DOUBLE_EQ(a[i].quantity, b[i].quantity);
        EXPECT_DOUBLE_EQ(a[i].list, b[i].list);
        EXPECT_DOUBLE_EQ(a[i].net, b[i].net);
        EXPECT_DOUBLE_EQ(a[i].labor, b[i].labor);
        EXPECT_EQ(a[i].material, b[i].material);
        EXPECT_EQ(a[i].plantList, b[i].plantList);
        EXPECT_EQ(a[i].supplyForm, b[i].supplyForm);
        EXPECT_EQ(a[i].objectNull, b[i].objectNull);
    }
    // The values themselves: cost 4 by the object's multiplier 2.5; the
    // edging object by its subcategory's 3 and 42.50 an hour for 2 hours.
    EXPECT_DOUBLE_EQ(a[0].list, 10.0);
    EXPECT_DOUBLE_EQ(a[0].quantity, 2.0);
    EXPECT_EQ(a[0].description, "Boxwood, (Buxus)");
    // Cost 1 times 3, not the stored list price of 2: the object's method is null, so the
    // subcategory's applies.
    EXPECT_DOUBLE_EQ(a[1].list, 3.0);
    EXPECT_DOUBLE_EQ(a[1].labor, 85.0);
}

// Reading each price once is meant to last for one run only. The same application object makes
// both proposals, so a value kept from the first would show up in the second.
TEST_P(ItemsDb, ChangesMadeBetweenTwoInstantProposalsReachTheSecond)
{
    // A run reads prices, labour rates and the company's settings once; the
    // next run reads them again, as another program left them.
    Exec(eDatabase::Object, "update Objects set CostMethod = null, LaborType = 1, RateID = null where ObjectID = 502");
    // The rate is given by the subcategory because object 502 has none of its own.
    Exec(eDatabase::Object, "update Subcategories set LaborType = 1, RateID = 77 where SubcategoryID = 1");
    Exec(eDatabase::Object, "insert into LaborRate (RateID, Description, Rate) values (77, 'Crew', 42.5)");
    Exec(eDatabase::Quote, "update Company set DescriptionOnQuote = 0");
    const int customer = AddCustomer("Ann", "Lee", false);
    const int g = AddGreenhouse("Deck");
    AddItem(g, {501, 601, "Plants", {}, {}, {}, "", {}});
    AddItem(g, {502, 602, "Plants", {}, {}, {}, "", {}});
    CProposalHeader first;
    const int before = CreateInstantProposal(app, g, customer, first);
    ASSERT_GT(before, 0);
    {
        // The changes are made on connections separate from the application's, as another program
        // would make them.
        CSqlConnection catalogue = Open(eDatabase::Object), quote = Open(eDatabase::Quote);
        CSqlCommand(catalogue).ExecuteNonQuery("update Prices set ListPrice = 12 where PriceID = 601");
        CSqlCommand(catalogue).ExecuteNonQuery("update LaborRate set Rate = 50 where RateID = 77");
        CSqlCommand(quote).ExecuteNonQuery("update Company set DescriptionOnQuote = 1");
    }
    CProposalHeader second;
    const int after = CreateInstantProposal(app, g, customer, second);
    ASSERT_GT(after, 0);
    EXPECT_TRUE(m_messages.empty());
    // The first proposal is read after the changes and the second run, which also shows that rows
    // already written keep their old price, text and labour.
    const std::vector<Row> a = Rows(before), b = Rows(after);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    // 2 hours at the subcategory's rate.
    EXPECT_DOUBLE_EQ(a[0].list, 10.0);
    EXPECT_EQ(a[0].description, "Boxwood");
    EXPECT_DOUBLE_EQ(a[1].labor, 85.0);
    EXPECT_DOUBLE_EQ(b[0].list, 12.0);
    // The setting went from 0 to 1, and with it the text from the common to the botanical name.
    EXPECT_EQ(b[0].description, "Buxus");
    // 2 hours at the new rate of 50, against 85 at 42.50 before.
    EXPECT_DOUBLE_EQ(b[1].labor, 100.0);
}

// A project with nothing to quote still counts as a success and gives an id above 0 with a header.
TEST_P(ItemsDb, ProjectOfUnquotedItemsGivesHeaderWithoutRows)
{
    const int g = AddGreenhouse("Rakes");
    AddItem(g, {503, 603, "Tools", {}, {}, {}, "", {}});
    CProposalHeader header;
    const int quote = CreateInstantProposal(app, g, AddCustomer("A", "B", false), header);
    ASSERT_GT(quote, 0);
    EXPECT_TRUE(Rows(quote).empty());
    // No quoted item, no kit rows either, although an unquoted item that stands beside quoted ones
    // does get one.
    EXPECT_EQ(Count("select count(*) from PKQuoteDetails"), 0);
    EXPECT_EQ(header.ReportTemplate, "Standard"); // the company names none
}

// A project id that finds nothing has to end in exactly one message and a result of 0, with no
// header written.
TEST_P(ItemsDb, MissingProjectWritesNothingAndSaysSo)
{
    const int before = Count("select count(*) from QuoteHeader");
    // Zero, a negative number and the largest 32-bit int: none is the id of a project here, and
    // each has to be treated alike.
    for (int id : {0, -5, 2147483647}) {
        // Emptied on each pass, so that the count of 1 below belongs to this id alone.
        m_messages.clear();
        CProposalHeader header;
        EXPECT_EQ(CreateInstantProposal(app, id, 1, header), 0);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_NE(m_messages[0].text.find("was not found"), std::string::npos);
    }
    // Compared with the count taken at the start, so the check does not depend on which headers
    // the database held.
    EXPECT_EQ(Count("select count(*) from QuoteHeader"), before);
}

// The header, the rows and the kit rows stand or fall together. The failure comes at the last
// step, when the first two have been written and have to be undone.
TEST_P(ItemsDb, FailureHalfWayLeavesNothing)
{
    const int g = AddGreenhouse("Broken");
    AddItem(g, {501, 601, "Plants", {}, {}, {}, "", 1});
    AddItem(g, {502, 602, "Edging", 120.0, {}, {}, "", {}});
    // The kit rows come last; their table is gone.
    Exec(eDatabase::Quote, "drop table PKQuoteDetails");
    CProposalHeader header;
    // Reported as 0 with a single message; the error does not reach the caller as an exception.
    EXPECT_EQ(CreateInstantProposal(app, g, AddCustomer("A", "B", false), header), 0);
    EXPECT_EQ(m_messages.size(), 1u);
    // Both tables are empty again, since this test added no proposal of its own.
    EXPECT_EQ(Count("select count(*) from QuoteHeader"), 0);
    EXPECT_EQ(Count("select count(*) from QuoteDetail"), 0);
}

// Item texts and project names must be carried as values whatever they contain, and long texts,
// extreme measures and thousands of items must come through whole.
TEST_P(ItemsDb, HostileTextsAndManyItemsAreOnlyData)
{
    // The quote mark would end a literal if the text were pasted into a statement, and % and _ are
    // wildcards in a LIKE search. The length of over 10000 characters shows whether the text is
    // cut.
    const std::string layer = std::string(5000, '%') + "'; drop table QuoteDetail; --" + std::string(5000, '_');
    // The same characters in the name, which is also used to look for names already taken; the
    // proposal has to keep it unchanged and without a number.
    const int g = AddGreenhouse("O'Brien %_ garden");
    {
        CSqlTransaction t(app.m_GreenhouseConnection);
        // 1e300 / 12 is about 8.3e298, still finite after RoundCents multiplies by 100, so the
        // item remains a length.
        AddItem(g, {502, 602, "Lighting " + layer, 1e300, {}, {}, "", {}});
        AddItem(g, {502, 602, "Lighting", -12.0, {}, {}, layer, {}});
        for (int i = 0; i < 10000; ++i)
            AddItem(g, {501, 601, "Plants", {}, {}, {}, "", {}});
        t.Commit();
    }
    CProposalHeader header;
    const int quote = CreateInstantProposal(app, g, AddCustomer("A", "B", false), header);
    ASSERT_GT(quote, 0);
    EXPECT_EQ(header.QuoteName, "O'Brien %_ garden");
    const std::vector<Row> rows = Rows(quote);
    // 10002 items give three rows: the huge length, the counted edging and all the Boxwood in one.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].layer, "Lighting " + layer);
    EXPECT_GT(rows[0].quantity, 1e297);
    EXPECT_EQ(rows[1].objectID, 502); // a negative length is counted
    EXPECT_DOUBLE_EQ(rows[2].quantity, 10000.0);
}

// Runs the command from its command line to the windows it opens: first the proposal's own report,
// then one window for each prompt template that has a file.
TEST_P(ItemsDb, InstantCommandOpensTheProposalAndItsPromptTemplates)
{
    const int g = AddGreenhouse("Deck");
    AddItem(g, {501, 601, "Plants", {}, {}, {}, "", {}});
    const int customer = AddCustomer("Ann", "Lee", false);
    // Only the letter's template is created. The temporary stream closes the file at the end of
    // this statement, so it exists before the command looks for it.
    std::ofstream(AppendPathEx(DatabaseFolder(), "Prompt_Letter.vdr")) << "x";
    // Two names parted by "/" with blanks around them. "Missing" has no file and must be passed
    // over, which is why two windows are expected and not three.
    CRegistry().SetDefaultTemplates(" Letter / Missing ");
    // The customer comes first here and the project second, the other way round from the arguments
    // of CreateInstantProposal.
    app.m_CommandLine = "/instant:" + std::to_string(customer) + ":" + std::to_string(g);
    app.OnAppCommand(kCmdInstant);
    // Shows the first message when the count is wrong, since that usually tells why no window was
    // opened.
    ASSERT_EQ(host.opened.size(), 2u) << (m_messages.empty() ? "" : m_messages[0].text);
    // The highest id is the new proposal, the only one in the database at this point.
    const int quote = Count("select max(QuoteID) from QuoteHeader");
    const std::string formula = "{QuoteHeader.QuoteID} = " + std::to_string(quote);
    EXPECT_EQ(host.opened[0], AppendPathEx(DatabaseFolder(), "Quote_Standard.vdr") + "|Proposal - Deck|" + formula);
    EXPECT_EQ(host.opened[1], AppendPathEx(DatabaseFolder(), "Prompt_Letter.vdr") + "|Letter - Deck|" + formula);

    // A project that does not exist opens nothing.
    host.opened.clear();
    // No project has this id, so the command has to stop with a message before any window is asked
    // for.
    app.m_CommandLine = "/instant:" + std::to_string(customer) + ":99999";
    app.OnAppCommand(kCmdInstant);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_FALSE(m_messages.empty());
}

// Replaces the customer dialogs with a recorder to see how the command calls the chooser, without
// showing a window.
TEST_P(ItemsDb, CustomerListCommandOpensTheChooserToManage)
{
    struct Views : ICustomerDialogViews {
        int RunCustomerEditor(CDlgCustomerData&) override { return 2; }
        int RunCustomerChooser(CDlgChooseCustomer& d) override
        {
            // The mode travels in the customer id: kManageList stands there in place of a real
            // customer.
            modes.push_back(d.GetCustomerID());
            titles.push_back(d.GetTitle());
            return 2;
        }
        std::vector<int> modes;
        std::vector<std::string> titles;
    } views;
    ICustomerDialogViews* previous = SetCustomerDialogViews(&views);
    app.OnAppCommand(kCmdCustomerList);
    // Puts the earlier views back before the local object goes out of scope; otherwise the
    // application would keep a pointer to a destroyed one.
    SetCustomerDialogViews(previous);
    // Comparing whole vectors also proves that the chooser was opened exactly once.
    EXPECT_EQ(views.modes, std::vector<int>{CDlgChooseCustomer::kManageList});
    EXPECT_EQ(views.titles, std::vector<std::string>{"Customer List"});
    EXPECT_TRUE(m_messages.empty());
}

// TEST_P only defines the tests of a suite; they run once the suite is given its parameters, here
// the database engines.
DB_TEST_ENGINES(ItemsDb);
