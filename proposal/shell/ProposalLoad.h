#pragma once
// Reading a stored proposal without a window: the company's tax layout and
// rounding, the header and customer values of the header properties, and the
// rows with their computed amounts. Database failures leave as CSqlException.
#include <memory>
#include <string>
#include <vector>

#include "util/db/CPriceRecord.h"
#include "util/sql/CSql.h"

namespace proposal {

// The positions of the header properties: category, then index.
enum eHeaderCategory : int { kCatCustomer = 0, kCatProject = 1, kCatQuote = 2 };
enum eQuoteProperty : int {
    kPropProposalNumber = 0, kPropPONumber, kPropQuoteDate, kPropExpirationDate, kPropTaxRate, kPropTerms,
    kPropDeposit, kPropQuoteAcceptance, kPropVersionNumber, kPropQuoteName, kPropComments, kPropNotes,
    kPropReportTemplate, kPropProposalTitle, kPropCoverPageTitle, kPropHST, kPropPST, kPropGST,
};
enum eProjectProperty : int { kPropProjectName = 0, kPropJobDescription = 1, kPropProjectImage = 2 };
enum eCustomerProperty : int { kPropCustomerNumber = 0, kPropCompanyName = 14 };

// Which tax properties the header shows, and the rounding mode, from the
// first Company row. Without a row only "Tax Rate" shows and the rounding
// is to cents.
struct CompanyLayout {
    bool found = false;
    bool showTaxRate = true, showHst = false, showPst = false, showGst = false;
    int rounding = 0;
};
// canada: the text of the country that has the three sales taxes; compared
// case-sensitively, as the setup dialog stores it.
CompanyLayout ReadCompanyLayout(CSqlConnection& connection, const std::string& canada);

// One header property's value as loading sets it.
struct HeaderValue {
    enum class Kind { Text, Date, YesNo };
    int category = 0, index = 0;
    Kind kind = Kind::Text;
    std::string text;
    CSqlDateTime date;
    bool yes = false;
};

struct LoadedHeader {
    bool found = false;         // a QuoteHeader row exists
    bool customerFound = false; // its Customers row exists
    int customerID = 0;
    double quoteTotal = 0;
    std::string terms, customerQBID;
    std::vector<HeaderValue> values;
};
// The header and customer values of proposal quoteID; the tax texts only of
// the shown tax properties. imageWord follows the project name in the
// "Project Image" property.
LoadedHeader ReadProposalHeader(CSqlConnection& connection, int quoteID, const CompanyLayout& layout,
                                const std::string& decimalSymbol, const std::string& imageWord);

using PriceRows = std::vector<std::unique_ptr<CPriceRecord>>;

// Gives the rows RowNumber 0, 1, 2, ... in stored order when their numbers
// have a gap or a repeat (in one transaction); rows already numbered so are
// not written. The number of rows written.
int RenumberRows(CSqlConnection& connection, int quoteID);

// The rows of proposal quoteID, numbered 0, 1, 2, ... in stored order (the
// numbers written back as RenumberRows does), each with its net price and
// subtotals. With the accounting link connected a row without an account
// gets incomeAccount written; without the link nothing but the row numbers
// is written. With the link the record's account holds the list id, for the
// window to replace by the account's name.
PriceRows LoadPriceRows(CSqlConnection& connection, int quoteID, bool accountingConnected,
                        const std::string& incomeAccount);

// The same columns read plainly, one value array per row: what a grid would
// show without any of the proposal's arithmetic (the benchmark's yardstick).
std::vector<std::vector<double>> SelectPriceColumns(CSqlConnection& connection, int quoteID);

} // namespace proposal
