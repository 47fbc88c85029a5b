// Loading a proposal of 2,000 rows into its records with their amounts and
// totals (the window's row load and totals, without a window) against a
// plain select of the same columns through the data layer, on SQLite. Both
// are first checked to read the same rows; then the medians are compared
// with the target of at most 3 times the plain select.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchRatio.h"
#include "platform/PfSettings.h"
#include "proposal/shell/ProposalCalc.h"
#include "proposal/shell/ProposalLoad.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"

using namespace proposal;

namespace {

constexpr int kRows = 2000;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

int fillProposal(CSqlConnection& c)
{
    CSqlCommand cmd("insert into QuoteHeader (QuoteName, TaxRate) values ('Bench', 8)", c);
    cmd.ExecuteNonQuery();
    const int quote = cmd.GetIdentity();
    CSqlTransaction t(c);
    for (int i = 0; i < kRows; ++i) {
        cmd.SetStatement("insert into QuoteDetail (QuoteID, RowNumber, SKU, Description, Layer, Quantity, ListPrice, "
                         "ItemDiscount, DeliveryCharge, InstallCharge, GuaranteeCharge, LaborCharge, TaxStatusMaterial, "
                         "LaborTaxStatus, InstallTaxStatus, DeliveryTaxStatus, GuaranteeTaxStatus, LaborType, Cost) "
                         "values (@QuoteID, @RowNumber, @SKU, 'Acer rubrum', 'Trees', @Quantity, @List, 10, 5, 2, 1, "
                         "@Labor, 1, 1, 0, 0, 0, @LaborType, @Cost)");
        cmd.AddParameter("@QuoteID", quote);
        cmd.AddParameter("@RowNumber", i);
        cmd.AddParameter("@SKU", "SKU-" + std::to_string(i));
        cmd.AddParameter("@Quantity", 1.0 + i % 7);
        cmd.AddParameter("@List", 10.0 + i % 100);
        cmd.AddParameter("@Labor", 3.0 + i % 5);
        cmd.AddParameter("@LaborType", i % 2);
        cmd.AddParameter("@Cost", 4.0 + i % 50);
        cmd.ExecuteNonQuery();
    }
    t.Commit();
    return quote;
}

} // namespace

int main()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "proposalbench.XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        die("no temporary folder");
    const std::string folder = tmpl;
    auto settings = std::make_unique<PfSettings>(folder + "/config", folder + "/machine");
    CRegistry::UseStore(settings.get());
    CRegistry().SetDatabasePath(folder);
    std::string error;
    if (!HvDbSchema::CreateMissingFiles(folder, &error))
        die(error);
    CSqlConnection c;
    c.SetDatabaseConnection(CRegistry().GetQuoteServer(), CSqlConnection::kFile);
    c.Open();
    const int quote = fillProposal(c);

    TaxProperties taxes;
    taxes.taxRate = "8.0000  ";
    double sink = 0;
    // The two read the same rows, in the same order, with the same list prices.
    {
        const PriceRows rows = LoadPriceRows(c, quote, false, "");
        const std::vector<std::vector<double>> plain = SelectPriceColumns(c, quote);
        if (rows.size() != static_cast<size_t>(kRows) || plain.size() != rows.size())
            die("the row counts differ");
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->GetRecordID() != static_cast<int>(plain[i][0]) || rows[i]->GetListPrice() != plain[i][6] ||
                rows[i]->GetQuantity() != plain[i][7])
                die("row " + std::to_string(i) + " differs");
    }
    const double ours = bench::medianMs(
        [&] {
            const PriceRows rows = LoadPriceRows(c, quote, false, "");
            sink += ComputeTotals(rows, taxes, 0, ".").total;
        },
        15);
    const double plain = bench::medianMs([&] { sink += SelectPriceColumns(c, quote).size(); }, 15);
    std::printf("(checksum %.2f)\n", sink);
    bench::reportRatio("2,000 proposal rows with amounts and totals", ours, "plain select, same columns", plain, 3.0);
    c.Close();
    CRegistry::UseStore(nullptr);
    std::filesystem::remove_all(folder);
    return 0;
}
