/*
 * Turns a project item's category text and stored measures into what a proposal row needs. The
 * text picks a row of the kind table, that row's divisor turns inches into a quantity, and an item
 * without a matching row or a usable measure is counted. Tax flags and price facts come from the
 * quote and catalogue databases through connections the caller passes in. Nothing is cached but
 * the constant word tables, so each read sees the data as it stands at that call.
 */
#include "proposal/items/ProjectItemRules.h"

#include <cmath>

#include "base/hv/HvData.h"
#include "proposal/shell/ProposalCalc.h"
#include "util/shared/CHvUtilFormat.h"
#include "util/sql/CSql.h"

namespace proposal {

namespace {

bool contains(const std::string& text, const std::string& word)
{
    return text.find(word) != std::string::npos;
}

} // namespace

const std::vector<ItemKindRule>& ItemKindTable(eKindForm form)
{
    // Order decides: Length is tried before Area and Area before Volume, so "Paver Edging" is a
    // length. The tables are built once and live on, which lets FindKindRule hand out pointers
    // into them.
    static const std::vector<ItemKindRule> project = {
        {eItemKind::Length, {"Edging", "Electrical", "Irrigation", "Lighting", "Drainage"}, "", "", 12.0, "Ft"},
        {eItemKind::Area,
         {"Grass", "Paver", "Ground Cover", "GroundCover", "Groundcover", "WeedBarrier", "Retaining Wall",
          "RetainingWall", "Weed Barrier"},
         "Weed Barrier", "Wall Patterns", 144.0, "Sq Ft"},
        {eItemKind::Volume, {"Mulch"}, "", "", 46656.0, "Cu Yd"},
    };
    static const std::vector<ItemKindRule> wizard = {
        {eItemKind::Length, {"Edging", "Electrical", "Irrigation", "Lighting"}, "", "", 12.0, "Ft"},
        {eItemKind::Area,
         {"Grass", "Paver", "Ground Cover", "GroundCover", "Groundcover", "Weed Barrier", "WeedBarrier",
          "Retaining Wall", "RetainingWall"},
         "", "", 144.0, "Sq Ft"},
        {eItemKind::Volume, {"Mulch"}, "", "", 46656.0, "Cu Yd"},
    };
    return form == eKindForm::Wizard ? wizard : project;
}

const std::vector<std::string>& LayerKindWords(eKindForm form)
{
    // "Wall" is wider than the table's "Retaining Wall": a layer such as "Garden Wall" stays the
    // category text, yet no rule matches it and the item is counted.
    static const std::vector<std::string> project = {"Edging", "Electrical", "Irrigation", "Lighting", "Grass",
                                                     "Paver", "Ground Cover", "GroundCover", "Groundcover",
                                                     "Weed Barrier", "WeedBarrier", "Wall", "Mulch"};
    static const std::vector<std::string> wizard = {"Edging", "Electrical", "Irrigation", "Lighting", "Grass",
                                                    "Paver", "Ground Cover", "GroundCover", "Groundcover",
                                                    "Weed Barrier", "WeedBarrier", "Retaining Wall",
                                                    "RetainingWall", "Mulch"};
    return form == eKindForm::Wizard ? wizard : project;
}

const ItemKindRule* FindKindRule(const std::string& category, eKindForm form)
{
    for (const ItemKindRule& rule : ItemKindTable(form)) {
        for (const std::string& word : rule.words) {
            if (!contains(category, word))
                continue;
            // Only this word is cancelled, the search goes on. "Weed Barrier//Wall Patterns" ends
            // without a rule for a project, while "Retaining Wall//Wall Patterns" is still an
            // area.
            if (word == rule.unlessWord && contains(category, rule.unlessException))
                continue;
            return &rule;
        }
    }
    return nullptr;
}

eItemKind ClassifyCategory(const std::string& category, eKindForm form)
{
    const ItemKindRule* rule = FindKindRule(category, form);
    return rule ? rule->kind : eItemKind::Counted;
}

bool NeedsClassificationLookup(const std::string& layer, int objectID, eKindForm form)
{
    // Ids of 0 and below, such as the -1 used for an item without an object, have no
    // classification to look up.
    if (objectID <= 0 || !contains(layer, "[type:"))
        return false;
    for (const std::string& word : LayerKindWords(form))
        if (contains(layer, word))
            return false;
    return true;
}

double RoundCents(double x)
{
    // 6.944 becomes 694.4, then 694.9, is cut to 694 and gives 6.94. Adding the half rounds to the
    // nearest cent for values from 0 up.
    return std::trunc(x * 100.0 + 0.5) / 100.0;
}

double TextNumber(const std::string& text)
{
    return HvData::LeadingDouble(text.c_str());
}

std::optional<double> MeasuredQuantity(const ItemKindRule& rule, const std::string& measure)
{
    const double v = TextNumber(measure) / rule.divisor;
    // Written as a negated comparison so that NaN is turned away along with 0 and negative
    // measures.
    if (!(v > 0.0) || !std::isfinite(v))
        return std::nullopt;
    // The quantity is what the two-decimal text says, as the row shows it.
    const double q = RoundCents(TextNumber(CHvUtilFormat::format(v, 2)));
    // A finite v can still overflow in RoundCents: 1e307 times 100 is infinite, and the item is
    // then counted.
    if (!std::isfinite(q))
        return std::nullopt;
    return q;
}

ProposalTaxStatus ReadProposalTaxStatus(CSqlConnection& quote, int quoteID)
{
    // Without a joined customer the flags stay false, so RowMaterialTaxable leaves the decision to
    // the price.
    ProposalTaxStatus s;
    CSqlCommand cmd("select c.TaxExempt, c.DeliverDefault, c.InstallDefault, c.GuaranteeDefault, c.LaborDefault"
                    "  from Customers c inner join QuoteHeader q on c.CustomerID = q.CustomerID"
                    " where q.QuoteID = @QuoteID",
                    quote);
    cmd.AddParameter("@QuoteID", quoteID);
    CSqlDataReader r = cmd.ExecuteQuery();
    if (!r.Read())
        return s;
    s.customerFound = true;
    s.customerExempt = !r.IsDBNull(0) && r.GetBoolean(0);
    // A null TaxExempt gives neither exemption nor the material flag. The customer's other flags
    // are then dropped too, and only a taxable price taxes a row's material.
    s.material = !r.IsDBNull(0) && !r.GetBoolean(0);
    s.delivery = r.GetBoolean(1);
    s.install = r.GetBoolean(2);
    s.guarantee = r.GetBoolean(3);
    s.labor = r.GetBoolean(4);
    if (!s.material) {
        s.delivery = s.install = s.guarantee = s.labor = false;
        return s;
    }
    CSqlDataReader company = CSqlCommand("select DeliveryTaxStatus, InstallTaxStatus, GuaranteeTaxStatus,"
                                         " LaborTaxStatus from Company",
                                         quote)
                                 .ExecuteQuery();
    if (company.Read()) {
        // The company can only add a tax, never remove one: a customer's InstallDefault of 1
        // stands even when InstallTaxStatus is 0.
        s.delivery = s.delivery || company.GetBoolean(0);
        s.install = s.install || company.GetBoolean(1);
        s.guarantee = s.guarantee || company.GetBoolean(2);
        s.labor = s.labor || company.GetBoolean(3);
    }
    return s;
}

bool RowMaterialTaxable(const ProposalTaxStatus& status, bool priceTaxable)
{
    return !status.customerExempt && (priceTaxable || status.material);
}

// PriceFactsOf reads these nine columns by position, 0 for p.Cost to 8 for o.ObjectID, so a change
// of order here has to be made there as well.
const char* const kPriceFactsColumns = "p.Cost, p.ListPrice, p.LaborHours, p.Taxable, o.CostMethod, o.Multiplier,"
                                        " s.CostMethod, s.Multiplier, o.ObjectID";
// Left joins keep the price row when its object or subcategory is missing; a null ObjectID then
// tells PriceFactsOf.
const char* const kPriceFactsJoins = " left join Objects o on o.ObjectID = p.ObjectID"
                                     " left join Subcategories s on s.SubcategoryID = o.SubcategoryID";

PriceFacts ReadPriceFacts(CSqlConnection& catalogue, int priceID, const std::string& listText)
{
    CSqlCommand cmd(std::string("select ") + kPriceFactsColumns + " from Prices p" + kPriceFactsJoins +
                        " where p.PriceID = @PriceID",
                    catalogue);
    cmd.AddParameter("@PriceID", priceID);
    CSqlDataReader r = cmd.ExecuteQuery();
    return PriceFactsOf(r.Read() ? &r : nullptr, 0, listText);
}

PriceFacts PriceFactsOf(const CSqlDataReader* r, int first, const std::string& listText)
{
    PriceFacts f;
    f.listPrice = TextNumber(listText);
    if (!r)
        return f;
    // The offset lets a caller put these columns behind others of its own in one wider select.
    auto at = [first](int c) { return first + c; };
    f.found = true;
    if (!r->IsDBNull(at(0)))
        f.cost = r->GetDouble(at(0));
    f.laborHours = r->GetDouble(at(2));
    f.taxable = r->GetBoolean(at(3));
    // The list price by cost method needs the price's object; without one
    // the stored list price stands, as it does without a price row.
    if (r->IsDBNull(at(8)))
        return f;
    int method = 0;
    double multiplier = 1.0;
    // An object's own method wins even when it is 0; only a null one passes the choice to the
    // subcategory. Method and multiplier are taken from the same level, never mixed.
    if (!r->IsDBNull(at(4))) {
        method = r->GetInt32(at(4));
        multiplier = r->IsDBNull(at(5)) ? 1.0 : r->GetDouble(at(5));
    } else if (!r->IsDBNull(at(6))) {
        method = r->GetInt32(at(6));
        multiplier = r->IsDBNull(at(7)) ? 1.0 : r->GetDouble(at(7));
    }
    // With a method other than 0, a cost of 4 and a multiplier of 2.5 list at 10, and a missing
    // cost lists at 0. Method 0 takes the stored ListPrice.
    f.listPrice = method != 0 ? f.cost.value_or(0.0) * multiplier : r->GetDouble(at(1));
    return f;
}

double RoundAmount(CSqlConnection& quote, double amount)
{
    CSqlDataReader r = CSqlCommand("select Rounding from Company", quote).ExecuteQuery();
    const int mode = r.Read() ? r.GetInt32(0) : kRoundCents;
    // Passes the mode on to the overload that takes one, which does the arithmetic.
    return RoundAmount(mode, amount);
}

} // namespace proposal
