/*
 * Reads a stored proposal from the database into plain structures for the window. The company
 * layout comes first, because it decides which tax values the header contains. The header becomes
 * a list of values, each addressed by category and property index, with the customer's values
 * appended through the customer ID found in the header row. Loading the item rows also repairs the
 * table: row numbers with gaps or repeats and missing account ids are written back once the reader
 * is closed. The functions share nothing but the connection they are given.
 */
#include "proposal/shell/ProposalLoad.h"

#include "proposal/shell/ProposalCalc.h"
#include "util/db/HvCustomerName.h"

namespace proposal {

namespace {

// The order is a contract: LoadPriceRows reads these columns by position, from ID at 0 to
// AccountListID at 31. A column put in the middle shifts the numbers behind it, so a new one
// belongs at the end.
constexpr const char* kDetailColumns =
    "ID, Layer, SKU, SizeOrUnit, Classification, Description, ListPrice, Quantity, ItemDiscount, "
    "TaxStatusMaterial, DeliveryCharge, DeliveryTaxStatus, InstallCharge, InstallTaxStatus, GuaranteeCharge, "
    "GuaranteeTaxStatus, LaborCharge, LaborTaxStatus, IncludeInPlantList, IncludeInSupplyForm, ObjectID, "
    "RowNumber, DiscountIndicator, PriceID, FlatRate, HourlyRate, Hours, LaborType, Cost, CostMethod, Multiplier, "
    "AccountListID";

} // namespace

// Takes the first Company row. Without one, the defaults of CompanyLayout stay and found is not
// set by this function.
CompanyLayout ReadCompanyLayout(CSqlConnection& connection, const std::string& canada)
{
    CompanyLayout out;
    CSqlCommand cmd("select Country, HSTRateActive, PSTRateActive, GSTRateActive, Rounding from Company", connection);
    CSqlDataReader r = cmd.ExecuteQuery();
    if (r.Read()) {
        out.found = true;
        out.showHst = r.GetBoolean("HSTRateActive");
        out.showPst = r.GetBoolean("PSTRateActive");
        out.showGst = r.GetBoolean("GSTRateActive");
        out.rounding = r.GetInt32("Rounding");
        // The country must equal the caller's word exactly. A match hides the single tax rate and
        // keeps the three stored flags; any other country shows the single rate and clears the
        // flags, whatever the table says.
        if (r.GetString("Country") == canada) {
            out.showTaxRate = false;
        } else {
            out.showTaxRate = true;
            out.showHst = out.showPst = out.showGst = false;
        }
    }
    r.Close();
    return out;
}

LoadedHeader ReadProposalHeader(CSqlConnection& connection, int quoteID, const CompanyLayout& layout,
                                const std::string& decimalSymbol, const std::string& imageWord)
{
    LoadedHeader out;
    // Both helpers append, so the order of the calls below is the order of the values in the
    // result.
    auto text = [&](int category, int index, std::string value) {
        HeaderValue v;
        v.category = category;
        v.index = index;
        v.text = std::move(value);
        out.values.push_back(std::move(v));
    };
    auto date = [&](int index, const CSqlDateTime& value) {
        HeaderValue v;
        v.category = kCatQuote;
        v.index = index;
        // The kind tells the reader of the list which member holds the value; for a date it is
        // date, and text is left unset.
        v.kind = HeaderValue::Kind::Date;
        v.date = value;
        out.values.push_back(std::move(v));
    };

    CSqlCommand cmd("select CustomerID, QuoteNumber, PONumber, QuoteDate, ExpirationDate, TaxRate, Terms, Deposit, "
                    "QuoteAcceptance, VersionNumber, QuoteName, Comments, ProjectName, [Note], ReportTemplate, "
                    "ProposalTitle, JobDescription, CoverPageTitle, HST, GST, PST, QuoteTotal "
                    "from QuoteHeader where QuoteID = @QuoteID",
                    connection);
    cmd.AddParameter("@QuoteID", quoteID);
    CSqlDataReader r = cmd.ExecuteQuery();
    if (r.Read()) {
        out.found = true;
        out.customerID = r.GetInt32("CustomerID");
        out.quoteTotal = r.GetDouble("QuoteTotal");
        // Terms and the quote total are also kept outside the list, so the caller can use them
        // without searching it.
        out.terms = r.GetString("Terms");
        text(kCatQuote, kPropProposalNumber, r.GetString("QuoteNumber"));
        text(kCatQuote, kPropPONumber, r.GetString("PONumber"));
        date(kPropQuoteDate, r.GetDateTime("QuoteDate"));
        date(kPropExpirationDate, r.GetDateTime("ExpirationDate"));
        // A tax that the layout hides yields no entry at all, rather than an empty one. The 4
        // decimals in 8 characters are the form ReadHeaderNumber later reads back.
        auto tax = [&](bool shown, int index, const char* column) {
            if (shown)
                text(kCatQuote, index, HeaderNumberText(r.GetDouble(column), 4, 8, decimalSymbol));
        };
        tax(layout.showTaxRate, kPropTaxRate, "TaxRate");
        tax(layout.showHst, kPropHST, "HST");
        tax(layout.showPst, kPropPST, "PST");
        tax(layout.showGst, kPropGST, "GST");
        text(kCatQuote, kPropTerms, out.terms);
        text(kCatQuote, kPropDeposit, HeaderNumberText(r.GetDouble("Deposit"), 2, 12, decimalSymbol));
        HeaderValue accepted;
        accepted.category = kCatQuote;
        accepted.index = kPropQuoteAcceptance;
        accepted.kind = HeaderValue::Kind::YesNo;
        accepted.yes = r.GetBoolean("QuoteAcceptance");
        out.values.push_back(accepted);
        text(kCatQuote, kPropVersionNumber, r.GetString("VersionNumber"));
        text(kCatQuote, kPropQuoteName, r.GetString("QuoteName"));
        text(kCatQuote, kPropComments, r.GetString("Comments"));
        const std::string project = r.GetString("ProjectName");
        text(kCatProject, kPropProjectName, project);
        // The picture property shows a caption, not the picture: project "Garden" with the word
        // "Picture" gives "Garden Picture".
        text(kCatProject, kPropProjectImage, project + " " + imageWord);
        text(kCatQuote, kPropNotes, r.GetString("Note"));
        text(kCatQuote, kPropReportTemplate, r.GetString("ReportTemplate"));
        text(kCatQuote, kPropProposalTitle, r.GetString("ProposalTitle"));
        text(kCatProject, kPropJobDescription, r.GetString("JobDescription"));
        text(kCatQuote, kPropCoverPageTitle, r.GetString("CoverPageTitle"));
    }
    // The reader is finished before the same command object is given the customer statement.
    r.Close();
    // Without a header row there is no customer ID to look up.
    if (!out.found)
        return out;

    cmd.SetStatement("select CustomerNumber, Company, FirstName, LastName, Address1, Address2, City, "
                     "StateOrProvince, ZipOrPostalCode, Phone, CellPhone, Fax, Email, WebSite, SalesPerson, QBID "
                     "from Customers where CustomerID = @CustomerID");
    cmd.AddParameter("@CustomerID", out.customerID);
    CSqlDataReader c = cmd.ExecuteQuery();
    // A missing customer does not fail the load: the header values stay, and customerFound tells
    // the caller.
    if (c.Read()) {
        out.customerFound = true;
        out.customerQBID = c.GetString("QBID");
        // Shown as text whatever encoding stored them; a property the user
        // does not edit is not written back.
        text(kCatCustomer, kPropCustomerNumber, CustomerText(c.GetString("CustomerNumber")));
        text(kCatCustomer, kPropCompanyName, CustomerText(c.GetString("Company")));
        static const char* const kColumns[] = {"FirstName", "LastName", "Address1", "Address2", "City",
                                               "StateOrProvince", "ZipOrPostalCode", "Phone", "CellPhone", "Fax",
                                               "Email", "WebSite", "SalesPerson"};
        // The position in kColumns is the property index, from 1 for FirstName to 13 for
        // SalesPerson. Reordering the names would put values under the wrong properties; the
        // customer number and company name use their named indexes instead.
        int index = 1;
        for (const char* column : kColumns)
            text(kCatCustomer, index++, CustomerText(c.GetString(column)));
    }
    c.Close();
    return out;
}

namespace {

// Writes RowNumber i to the i-th row (ID, stored number) whose number is not
// i already, all in one transaction so a failure cannot leave two rows with
// one number. The number of rows written.
int writeRowNumbers(CSqlConnection& connection, const std::vector<std::pair<int, int>>& rows)
{
    // Checking first spares the usual case, rows already numbered 0, 1, 2, a transaction with
    // nothing to write.
    bool inOrder = true;
    for (size_t i = 0; i < rows.size() && inOrder; ++i)
        inOrder = rows[i].second == static_cast<int>(i);
    if (inOrder)
        return 0;
    CSqlTransaction transaction(connection);
    CSqlCommand cmd(connection);
    int written = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Stored numbers 0, 2, 2 need one update: the second row becomes 1 and the third already
        // holds 2.
        if (rows[i].second == static_cast<int>(i))
            continue;
        cmd.SetStatement("update QuoteDetail set RowNumber = @RowNumber where ID = @ID");
        cmd.AddParameter("@RowNumber", static_cast<int>(i));
        cmd.AddParameter("@ID", rows[i].first);
        cmd.ExecuteNonQuery();
        ++written;
    }
    transaction.Commit();
    return written;
}

} // namespace

// Closes gaps and repeats in the stored numbers of one proposal without loading its rows as
// records, and returns how many rows it changed.
int RenumberRows(CSqlConnection& connection, int quoteID)
{
    // ID as the second sort key settles the order of rows that share a number, so repeated runs
    // agree.
    CSqlCommand cmd("select ID, RowNumber from QuoteDetail where QuoteID = @QuoteID order by RowNumber, ID",
                    connection);
    cmd.AddParameter("@QuoteID", quoteID);
    CSqlDataReader r = cmd.ExecuteQuery();
    std::vector<std::pair<int, int>> rows; // ID, RowNumber
    // A missing number is read as -1, which equals no position, so such a row is sure to be given
    // a number.
    while (r.Read())
        rows.emplace_back(r.GetInt32(0), r.IsDBNull(1) ? -1 : r.GetInt32(1));
    r.Close();
    return writeRowNumbers(connection, rows);
}

PriceRows LoadPriceRows(CSqlConnection& connection, int quoteID, bool accountingConnected,
                        const std::string& incomeAccount)
{
    PriceRows rows;
    std::vector<std::pair<int, int>> numbers; // ID, stored RowNumber
    // The sort order must match RenumberRows, since the position in this result becomes the row
    // number.
    CSqlCommand cmd(std::string("select ") + kDetailColumns +
                        " from QuoteDetail where QuoteID = @QuoteID order by RowNumber, ID",
                    connection);
    cmd.AddParameter("@QuoteID", quoteID);
    CSqlDataReader r = cmd.ExecuteQuery();
    // IDs of rows without an account are collected here and updated after the reader is closed.
    std::vector<int> needAccount;
    while (r.Read()) {
        auto row = std::make_unique<CPriceRecord>(r.GetInt32(0), quoteID);
        row->SetLayer(r.GetString(1));
        row->SetSKU(r.GetString(2));
        row->SetSizeType(r.GetString(3));
        row->SetClassification(r.GetString(4));
        row->SetDescription(r.GetString(5));
        const double list = r.GetDouble(6);
        const double quantity = r.GetDouble(7);
        const double discount = r.GetDouble(8);
        const double delivery = r.GetDouble(10), install = r.GetDouble(12), guarantee = r.GetDouble(14),
                     labor = r.GetDouble(16);
        // The discount is a percentage: a list price of 80 with a discount of 25 gives a net price
        // of 60.
        const double net = list - list * discount / 100;
        row->SetCost(r.GetDouble(28));
        row->SetListPrice(list);
        row->SetQuantity(quantity);
        row->SetDiscount(discount);
        row->SetNet(net);
        // Net and both subtotals are computed here, not read from the table. With net 60, quantity
        // 3 and a delivery charge of 5 alone, the material subtotal is 180 and the subtotal 195,
        // because charges count per unit.
        row->SetMaterialSubTotal(quantity * net);
        row->SetSubTotal((net + delivery + install + guarantee + labor) * quantity);
        row->SetCostMethod(r.GetInt32(29));
        row->SetMultiplier(r.GetDouble(30));
        row->SetTaxStatusMaterial(r.GetBoolean(9));
        row->SetDeliveryTaxStatus(r.GetBoolean(11));
        row->SetInstallTaxStatus(r.GetBoolean(13));
        row->SetGuaranteeTaxStatus(r.GetBoolean(15));
        row->SetLaborTaxStatus(r.GetBoolean(17));
        row->SetDeliveryCharge(delivery);
        row->SetInstallCharge(install);
        row->SetGuaranteeCharge(guarantee);
        row->SetLaborCharge(labor);
        row->SetFlatRate(r.GetDouble(24));
        row->SetHourlyRate(r.GetDouble(25));
        row->SetHours(r.GetDouble(26));
        // The table stores a number and the record a word: 0 is "Flat" and any other number
        // "Hourly".
        row->SetLaborType(r.GetInt32(27) == 0 ? "Flat" : "Hourly");
        row->SetIncludeInPlantList(r.GetBoolean(18));
        row->SetIncludeInSupplyForm(r.GetBoolean(19));
        row->SetObjectID(r.GetInt32(20));
        // The stored number is kept apart from the record, which gets its new position on the next
        // line. Comparing the two afterwards shows which rows need an update.
        numbers.emplace_back(row->GetRecordID(), r.IsDBNull(21) ? -1 : r.GetInt32(21));
        // This relies on the row not being in the list yet: the current size is the index it will
        // take.
        row->SetRowNumber(static_cast<int>(rows.size()));
        row->SetPriceID(r.GetInt32(23));
        row->SetDiscountRecord(r.GetBoolean(22));
        // With the link the account holds its list id until the window asks
        // the accounting program for the name; without it, nothing.
        const std::string listID = r.GetString(31);
        // A row without a list id takes the income account when the link is connected, and the
        // same default is saved further down.
        row->SetAccount(accountingConnected ? (listID.empty() ? incomeAccount : listID) : std::string());
        if (accountingConnected && listID.empty())
            needAccount.push_back(row->GetRecordID());
        // The move empties the pointer, so anything that needs the record's ID has to come before
        // it.
        rows.push_back(std::move(row));
    }
    r.Close();
    // Read in stored order, the rows take 0, 1, 2, ...; only numbers with a
    // gap or a repeat are written back.
    writeRowNumbers(connection, numbers);
    // With no income account there is nothing to store, and the rows stay without one. This
    // transaction is separate from the renumbering, so a failure here leaves the new row numbers
    // in place.
    if (!needAccount.empty() && !incomeAccount.empty()) {
        CSqlTransaction transaction(connection);
        for (int id : needAccount) {
            cmd.SetStatement("update QuoteDetail set AccountListID = @AccountListID where ID = @ID");
            cmd.AddParameter("@AccountListID", incomeAccount);
            cmd.AddParameter("@ID", id);
            cmd.ExecuteNonQuery();
        }
        transaction.Commit();
    }
    return rows;
}

// Gives the same rows in the same order as LoadPriceRows, but as bare numbers and without writing
// anything back. The outer index is the row, the inner one the column's position in
// kDetailColumns.
std::vector<std::vector<double>> SelectPriceColumns(CSqlConnection& connection, int quoteID)
{
    CSqlCommand cmd(std::string("select ") + kDetailColumns +
                        " from QuoteDetail where QuoteID = @QuoteID order by RowNumber, ID",
                    connection);
    cmd.AddParameter("@QuoteID", quoteID);
    CSqlDataReader r = cmd.ExecuteQuery();
    std::vector<std::vector<double>> out;
    const int fields = r.GetFieldCount();
    while (r.Read()) {
        std::vector<double> values(static_cast<size_t>(fields));
        // Every column is asked for as a double, text columns included, so that the positions stay
        // aligned with the column list.
        for (int i = 0; i < fields; ++i)
            values[static_cast<size_t>(i)] = r.GetDouble(i);
        out.push_back(std::move(values));
    }
    return out;
}

} // namespace proposal
