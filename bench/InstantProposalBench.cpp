// The instant proposal of a 2,000-item project on SQLite against its lower
// bound: one select of the items with their prices and objects, and one
// prepared insert per resulting row, in one transaction, on raw SQLite. Both
// are first checked to write the same rows; then the medians are compared
// with the target of at most 4 times the lower bound.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BenchRatio.h"
#include "platform/PfSettings.h"
#include "proposal/items/CProposalItems.h"
#include "proposal/shell/CProposalCore.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"

using namespace proposal;

namespace {

// Both the number of generated objects and the number of rows that each side must write.
constexpr int kItems = 2000;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

// Accepts the two normal results of sqlite3_step besides SQLITE_OK, so one check serves opening,
// preparing, executing and stepping.
void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        die(std::string(what) + ": " + sqlite3_errmsg(db));
}

using RowKey = std::tuple<std::string, std::string, std::string, double, double, double>;

// Reads back one proposal in row order, so comparing two results also compares the order of their
// rows. Layer, discount and the ids are not part of the comparison.
std::vector<RowKey> rowsOf(CSqlConnection& quote, int quoteID)
{
    CSqlCommand cmd("select SKU, SizeOrUnit, Description, Quantity, ListPrice, NetPrice from QuoteDetail"
                    " where QuoteID = @QuoteID order by RowNumber",
                    quote);
    cmd.AddParameter("@QuoteID", quoteID);
    CSqlDataReader r = cmd.ExecuteQuery();
    std::vector<RowKey> out;
    while (r.Read())
        out.emplace_back(r.GetString(0), r.GetString(1), r.GetString(2), r.GetDouble(3), r.GetDouble(4),
                         r.GetDouble(5));
    return out;
}

// The lower bound: the project's items with their prices in one select, and
// one prepared insert per row in one transaction.
void lowerBound(const std::string& folder, int greenhouseID, int quoteID)
{
    // Two connections: g reads the project with the catalogue attached, so that one select can
    // join across both files, and q writes the proposal. Opening and closing them is part of the
    // time measured for the lower bound.
    sqlite3* g = nullptr;
    check(sqlite3_open((folder + "/Verdigo-Greenhouse.mdb").c_str(), &g), g, "open");
    const std::string attach = "attach database '" + folder + "/Verdigo-Object.mdb' as catalogue";
    check(sqlite3_exec(g, attach.c_str(), nullptr, nullptr, nullptr), g, "attach");
    sqlite3* q = nullptr;
    check(sqlite3_open((folder + "/Verdigo-Quote.mdb").c_str(), &q), q, "open");
    sqlite3_stmt* select = nullptr;
    // The inner joins drop an item whose price or object does not exist. The order by item id
    // decides the row numbers, and with them the order in which rowsOf compares.
    check(sqlite3_prepare_v2(g,
                             "select p.SKU, p.SizeOrUnit, o.CommonName, o.Classification, p.ListPrice, p.Discount,"
                             " i.Layer, i.ObjectID, i.PriceID, i.GreenhouseItemID"
                             " from GreenhouseItems i join catalogue.Prices p on p.PriceID = i.PriceID"
                             " join catalogue.Objects o on o.ObjectID = p.ObjectID"
                             " where i.GreenhouseID = ?1 order by i.GreenhouseItemID",
                             -1, &select, nullptr),
          g, "select");
    sqlite3_bind_int(select, 1, greenhouseID);
    sqlite3_stmt* insert = nullptr;
    // The quantity is fixed at 1, which is right only because each item has an object of its own
    // and nothing is merged.
    check(sqlite3_prepare_v2(q,
                             "insert into QuoteDetail (QuoteID, SKU, SizeOrUnit, Description, Classification, Quantity,"
                             " ListPrice, ItemDiscount, NetPrice, Layer, ObjectID, PriceID, GreenhouseItemID, RowNumber)"
                             " values (?1, ?2, ?3, ?4, ?5, 1, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
                             -1, &insert, nullptr),
          q, "insert");
    // Without it each insert would be a transaction of its own, and the commits would outweigh the
    // work to be measured.
    check(sqlite3_exec(q, "begin", nullptr, nullptr, nullptr), q, "begin");
    int row = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        const double list = sqlite3_column_double(select, 4);
        const double discount = sqlite3_column_double(select, 5);
        sqlite3_bind_int(insert, 1, quoteID);
        // Columns 0 to 3 of the select go to parameters 2 to 5: SKU to ?2, Classification to ?5.
        // SQLITE_TRANSIENT has the text copied, since the select's pointers are valid only until
        // its next step, while the bindings outlast the reset.
        for (int c = 0; c < 4; ++c)
            sqlite3_bind_text(insert, 2 + c, reinterpret_cast<const char*>(sqlite3_column_text(select, c)), -1,
                              SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 6, list);
        sqlite3_bind_double(insert, 7, discount);
        // The discount is a percentage: a list price of 20 with a discount of 10 gives 20 - 20 *
        // 10 / 100 = 18. The check in main compares doubles exactly, so even a rearranged formula
        // could fail it in the last bit.
        sqlite3_bind_double(insert, 8, list - list * discount / 100);
        sqlite3_bind_text(insert, 9, reinterpret_cast<const char*>(sqlite3_column_text(select, 6)), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 10, sqlite3_column_int(select, 7));
        sqlite3_bind_int(insert, 11, sqlite3_column_int(select, 8));
        sqlite3_bind_int(insert, 12, sqlite3_column_int(select, 9));
        sqlite3_bind_int(insert, 13, row++);
        check(sqlite3_step(insert), q, "insert row");
        // Makes the statement ready for the next row. The old bindings stay, but all 13 parameters
        // are bound again in each pass.
        sqlite3_reset(insert);
    }
    check(sqlite3_exec(q, "commit", nullptr, nullptr, nullptr), q, "commit");
    // Statements before connections: sqlite3_close refuses while one of them is still open.
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    sqlite3_close(g);
    sqlite3_close(q);
}

} // namespace

int main()
{
    // mkdtemp replaces the six X in place, so the text has to be a modifiable string; folder is
    // copied from it afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "instantbench.XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        die("no temporary folder");
    const std::string folder = tmpl;
    auto settings = std::make_unique<PfSettings>(folder + "/config", folder + "/machine");
    // Handed over as a plain pointer: settings keeps ownership and must outlive its use, hence the
    // reset to null at the end.
    CRegistry::UseStore(settings.get());
    CRegistry().SetDatabasePath(folder);
    std::string error;
    // The database files must exist before the connections below are opened.
    if (!HvDbSchema::CreateMissingFiles(folder, &error))
        die(error);

    CProposalCore app;
    app.m_ObjectConnection.SetDatabaseConnection(CRegistry().GetObjectServer(), CSqlConnection::kFile);
    app.m_ObjectConnection.Open();
    app.m_QuoteConnection.SetDatabaseConnection(CRegistry().GetQuoteServer(), CSqlConnection::kFile);
    app.m_QuoteConnection.Open();
    app.m_GreenhouseConnection.SetDatabaseConnection(CRegistry().GetGreenhouseServer(), CSqlConnection::kFile);
    app.m_GreenhouseConnection.Open();

    // 2,000 objects, each with its own row: no item merges with another.
    BuildFixtureCatalogue(app.m_ObjectConnection, kItems);
    CSqlCommand(app.m_ObjectConnection).ExecuteNonQuery("update Objects set CostMethod = 0, IncludeInQuote = 1");
    CSqlCommand(app.m_QuoteConnection).ExecuteNonQuery("update Company set DescriptionOnQuote = 0");
    int greenhouseID = 0;
    {
        CSqlCommand gh("insert into Greenhouses ([Name], GeneratedBy) values ('Bench Garden', 0)",
                       app.m_GreenhouseConnection);
        gh.ExecuteNonQuery();
        greenhouseID = gh.GetIdentity();
        // One row per object, with its lowest price id in column 0 and the object id in column 1.
        // That makes one item for each of the 2,000 objects.
        CSqlDataReader prices = CSqlCommand("select min(PriceID), ObjectID from Prices group by ObjectID order by ObjectID",
                                            app.m_ObjectConnection)
                                    .ExecuteQuery();
        // Groups the inserts into a single commit. The reader that feeds them runs on another
        // connection, to the catalogue.
        CSqlTransaction t(app.m_GreenhouseConnection);
        while (prices.Read()) {
            CSqlCommand item("insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Layer) values (@G, @O, @P,"
                             " 'Plants')",
                             app.m_GreenhouseConnection);
            item.AddParameter("@G", greenhouseID);
            item.AddParameter("@O", prices.GetInt32(1));
            item.AddParameter("@P", prices.GetInt32(0));
            item.ExecuteNonQuery();
        }
        t.Commit();
    }
    int customerID = 0;
    {
        CSqlCommand c("insert into Customers (FirstName, LastName, TaxExempt, CompanyID) values ('Ann', 'Lee', 0, 1)",
                      app.m_QuoteConnection);
        c.ExecuteNonQuery();
        customerID = c.GetIdentity();
    }
    // Run before each measured proposal, so that the tables do not grow from one repetition to the
    // next. The customer and the project's items stay.
    auto emptyProposals = [&] {
        CSqlCommand(app.m_QuoteConnection).ExecuteNonQuery("delete from QuoteDetail");
        CSqlCommand(app.m_QuoteConnection).ExecuteNonQuery("delete from PKQuoteDetails");
        CSqlCommand(app.m_QuoteConnection).ExecuteNonQuery("delete from QuoteHeader");
    };
    auto ours = [&] {
        CProposalHeader header;
        const int id = CreateInstantProposal(app, greenhouseID, customerID, header);
        if (id <= 0)
            die("the instant proposal failed");
        return id;
    };
    // Writes the header through the application's connection and leaves the detail rows to
    // lowerBound, which opens its own connection to the same file.
    auto bound = [&] {
        CSqlCommand h("insert into QuoteHeader (QuoteName, CustomerID) values ('Bound', @C)", app.m_QuoteConnection);
        h.AddParameter("@C", customerID);
        h.ExecuteNonQuery();
        const int id = h.GetIdentity();
        lowerBound(folder, greenhouseID, id);
        return id;
    };

    // The two write the same rows.
    {
        // The two proposals have different ids and can lie in the table side by side, so nothing
        // is emptied between them.
        const std::vector<RowKey> a = rowsOf(app.m_QuoteConnection, ours());
        const std::vector<RowKey> b = rowsOf(app.m_QuoteConnection, bound());
        // The size is tested as well, because two empty results would also be equal.
        if (a.size() != static_cast<size_t>(kItems) || a != b)
            die("the rows differ: " + std::to_string(a.size()) + " and " + std::to_string(b.size()));
    }
    // Emptying the tables belongs to the measured call on both sides, so the ratio includes it in
    // ours and in the bound.
    const double oursMs = bench::medianMs([&] { emptyProposals(); ours(); }, 5);
    const double boundMs = bench::medianMs([&] { emptyProposals(); bound(); }, 5);
    bench::reportRatio("instant proposal of 2,000 items", oursMs, "one select, prepared inserts", boundMs, 4.0);
    // The connections are closed before their files are removed, and the registry lets go of the
    // settings before main destroys them.
    app.CloseDatabases();
    CRegistry::UseStore(nullptr);
    std::filesystem::remove_all(folder);
    return 0;
}
