#pragma once
// The rules by which a project's items become proposal rows, shared by the
// instant proposal, the new-proposal wizard and the refresh from a project:
// the category text of an item, the kind table (length, area, volume or
// counted), the measured quantity, the cents rounding of quantities, the tax
// status of a proposal and the catalogue reads of a new row.
#include <optional>
#include <string>
#include <vector>

class CSqlConnection;
class CSqlDataReader;

namespace proposal {

enum class eItemKind { Length, Area, Volume, Counted };

// Which form of the conversion asks: the instant proposal and the refresh
// share one word list, the wizard has its own.
enum class eKindForm { Project, Wizard };

// One row of the kind table: the first row whose words the category text
// contains decides. A word listed under "unless" does not match when the
// text also holds that exception.
struct ItemKindRule {
    eItemKind kind;
    std::vector<std::string> words;
    std::string unlessWord;      // a word of words that the exception cancels
    std::string unlessException; // its exception ("Wall Patterns")
    double divisor;              // inches to the unit: 12, 144, 46656
    const char* unit;            // "Ft", "Sq Ft", "Cu Yd"
};

// The measured rows of the table in the order they are tried.
const std::vector<ItemKindRule>& ItemKindTable(eKindForm form = eKindForm::Project);

// The words whose presence in a layer keeps the layer as the category text.
const std::vector<std::string>& LayerKindWords(eKindForm form = eKindForm::Project);

// The rule that decides a category text (case-sensitive search anywhere),
// none for a counted item.
const ItemKindRule* FindKindRule(const std::string& category, eKindForm form = eKindForm::Project);
eItemKind ClassifyCategory(const std::string& category, eKindForm form = eKindForm::Project);

// True when the object's classification should stand in for the layer: the
// layer holds no kind word, holds "[type:" and the object id is above 0.
bool NeedsClassificationLookup(const std::string& layer, int objectID, eKindForm form = eKindForm::Project);

// r2: trunc(x * 100 + 0.5) / 100, the cents rounding of quantities.
double RoundCents(double x);

// The measured quantity of a stored measure (inches, square or cubic) for a
// rule: the measure read as a number, divided, written with 2 decimals and
// read back in cents. None when the result is not above 0 or not finite:
// the item is then counted.
std::optional<double> MeasuredQuantity(const ItemKindRule& rule, const std::string& measure);

// A stored text as a number: its leading numeric part, "." as the decimal
// point whatever the locale, 0 when there is none or it is not finite.
double TextNumber(const std::string& text);

// ---- Tax status ----------------------------------------------------------
struct ProposalTaxStatus {
    bool customerFound = false;
    bool customerExempt = false;
    bool material = false, delivery = false, install = false, guarantee = false, labor = false;
};
// The five flags of a proposal from its customer (joined through its
// QuoteHeader row) and, for a customer who is not exempt, the company's four.
ProposalTaxStatus ReadProposalTaxStatus(CSqlConnection& quote, int quoteID);
// Whether one row's material is taxed: never for an exempt customer, else
// when the row's price is taxable or the proposal's starting flag is set.
bool RowMaterialTaxable(const ProposalTaxStatus& status, bool priceTaxable);

// ---- Catalogue reads of a new row ----------------------------------------
struct PriceFacts {
    bool found = false;         // the Prices row exists
    std::optional<double> cost; // none when the row or the column is missing
    double listPrice = 0;       // by the cost method; price column 7 without a row
    double laborHours = 0;
    bool taxable = false;
};
// The price's cost, list price by the object's (else the subcategory's) cost
// method and multiplier, labour hours and taxable flag. listText is the
// price column 7 that stands in without a Prices row.
PriceFacts ReadPriceFacts(CSqlConnection& catalogue, int priceID, const std::string& listText);
// What ReadPriceFacts reads: its columns ("p." the price, "o." the object,
// "s." the subcategory), the joins after "from Prices p", and the facts from
// a row of those columns starting at column first (null: no Prices row).
extern const char* const kPriceFactsColumns;
extern const char* const kPriceFactsJoins;
PriceFacts PriceFactsOf(const CSqlDataReader* r, int first, const std::string& listText);

// ---- Rounding ---------------------------------------------------------------
// An amount rounded by the company's Rounding, read on that connection at
// this call (no Company row or a null value: cents).
double RoundAmount(CSqlConnection& quote, double amount);

} // namespace proposal
