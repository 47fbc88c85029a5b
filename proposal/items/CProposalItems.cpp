#include "proposal/items/CProposalItems.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>

#include "platform/PfMessage.h"
#include "proposal/items/ProjectItemRules.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/ProposalCalc.h"
#include "proposal/shell/ProposalMenu.h"
#include "resources/proposal/ProposalStringIds.h"
#include "util/db/HvDbLookups.h"
#include "util/shared/CHvUtilFormat.h"

namespace proposal {

namespace {

// Price columns the conversion reads.
enum ePriceColumn : size_t {
    kColSKU = 3,
    kColSizeOrUnit = 4,
    kColListPrice = 7,
    kColDelivery = 10,
    kColInstall = 11,
    kColGuarantee = 12,
    kColLabor = 13,
    kColDiscount = 16,
};

const std::string& column(const std::vector<std::string>& texts, size_t index)
{
    static const std::string kEmpty;
    return index < texts.size() ? texts[index] : kEmpty;
}

void bindOptionalID(CSqlCommand& cmd, const char* name, int id)
{
    if (id == -1)
        cmd.AddNullParameter(name);
    else
        cmd.AddParameter(name, id);
}

// A row of the proposal an item can merge into: its id and quantity.
struct MergeRow {
    int id = -1;
    double quantity = 0;
};

// What one run keeps: the tax flags, the next row number, the proposal's
// rows by the two keys items merge by (the first row of each key, as the
// lowest id), and the catalogue facts already read. The proposal's rows are
// read once; every row the run writes or merges is kept here too, so each
// item sees what the earlier ones left, as a search of the table would.
struct RunState {
    // The Company row's two settings the rows are made by. The run writes
    // the quote database in one transaction, which no other program can
    // change meanwhile, and never writes Company itself: read once, they are
    // what every reading during the run would give.
    bool companyRead = false;
    std::optional<int> descriptionOnQuote; // none: no Company row
    int rounding = kRoundCents;
    ProposalTaxStatus tax;
    int rowNumber = 0;
    std::map<std::string, MergeRow> byDescription;
    std::map<std::pair<int, std::string>, MergeRow> byObjectAndSize;
    std::map<int, ObjectInfo> objects;
    std::map<int, std::pair<int, double>> rates; // labour type and hourly rate
    HvRateLookups rateLookups;
    // The facts of prices read with their price columns; the others are
    // read as an item needs them.
    std::map<int, PriceFacts> prices;
    std::unique_ptr<CSqlCommand> insert;
};

void writeQuantity(CSqlConnection& quote, int id, double quantity)
{
    CSqlCommand cmd("update QuoteDetail set Quantity = @Quantity where ID = @ID", quote);
    cmd.AddParameter("@Quantity", quantity);
    cmd.AddParameter("@ID", id);
    cmd.ExecuteNonQuery();
}

// A merge writes the row and every key that names it.
void mergeInto(CSqlConnection& quote, RunState& run, int id, double quantity)
{
    writeQuantity(quote, id, quantity);
    for (auto& [key, row] : run.byDescription)
        if (row.id == id)
            row.quantity = quantity;
    for (auto& [key, row] : run.byObjectAndSize)
        if (row.id == id)
            row.quantity = quantity;
}

void loadRows(CSqlConnection& quote, int quoteID, RunState& run)
{
    CSqlCommand cmd("select ID, Description, ObjectID, SizeOrUnit, Quantity, RowNumber from QuoteDetail"
                    " where QuoteID = @QuoteID order by ID",
                    quote);
    cmd.AddParameter("@QuoteID", quoteID);
    CSqlDataReader r = cmd.ExecuteQuery();
    while (r.Read()) {
        const MergeRow row{r.GetInt32(0), r.GetDouble(4)}; // a null quantity counts as 0
        if (!r.IsDBNull(1))
            run.byDescription.emplace(r.GetString(1), row);
        if (!r.IsDBNull(2) && !r.IsDBNull(3))
            run.byObjectAndSize.emplace(std::make_pair(r.GetInt32(2), r.GetString(3)), row);
        if (!r.IsDBNull(5))
            run.rowNumber = std::max(run.rowNumber, r.GetInt32(5) + 1);
    }
}

void readCompany(CSqlConnection& quote, RunState& run)
{
    if (run.companyRead)
        return;
    CSqlDataReader r = CSqlCommand("select DescriptionOnQuote, Rounding from Company", quote).ExecuteQuery();
    if (r.Read()) {
        run.descriptionOnQuote = r.GetInt32(0);
        run.rounding = r.GetInt32(1);
    }
    run.companyRead = true;
}

// An amount rounded by the company's choice, as RoundAmount reads it.
double rounded(CSqlConnection& quote, RunState& run, double amount)
{
    readCompany(quote, run);
    return RoundAmount(run.rounding, amount);
}

// The columns of an object that its rows take, from the first one on.
constexpr const char* kObjectInfoColumns =
    "select Classification, CommonName, BotanicalName, SpanishName, IncludeInPlantList, IncludeInSupplyForm";

// Keeps what the run knows of an object from its row (the columns above,
// from column first on); a missing row (null) gives what GetObjectInfo gives.
const ObjectInfo& keepObjectInfo(CProposalCore& app, RunState& run, int objectID, const CSqlDataReader* r, int first)
{
    ObjectInfo info;
    if (r) {
        readCompany(app.m_QuoteConnection, run);
        info.classification = r->GetString(first);
        info.description = CProposalCore::ObjectDescriptionText(run.descriptionOnQuote, r->GetString(first + 1),
                                                                r->GetString(first + 2), r->GetString(first + 3));
        info.inPlantList = r->GetBoolean(first + 4);
        info.inSupplyForm = r->GetBoolean(first + 5);
    }
    return run.objects.insert_or_assign(objectID, std::move(info)).first->second;
}

// The object's classification, description and list flags, as GetObjectInfo
// gives them (its customer results are not needed for rows): one read of the
// object, with the company's description setting of the run.
const ObjectInfo& objectInfo(CProposalCore& app, RunState& run, int objectID, const CProposalHeader&)
{
    auto it = run.objects.find(objectID);
    if (it != run.objects.end())
        return it->second;
    CSqlCommand cmd(kObjectInfoColumns + std::string(" from Objects where ObjectID = @ObjectID"), app.m_ObjectConnection);
    cmd.AddParameter("@ObjectID", objectID);
    CSqlDataReader r = cmd.ExecuteQuery();
    return keepObjectInfo(app, run, objectID, r.Read() ? &r : nullptr, 0);
}

// Every new row of a proposal, with the 38 columns in this order.
const std::string kInsertRow =
    "insert into QuoteDetail (QuoteID, Layer, SKU, SizeOrUnit, Classification, Description, ListPrice, Quantity,"
    " ItemDiscount, NetPrice, TaxStatusMaterial, DeliveryCharge, DeliveryTaxStatus, InstallCharge,"
    " InstallTaxStatus, GuaranteeCharge, GuaranteeTaxStatus, LaborCharge, LaborTaxStatus, IncludeInPlantList,"
    " IncludeInSupplyForm, ObjectID, RowNumber, DiscountIndicator, PriceID, FlatRate, Hours, HourlyRate,"
    " LaborType, Cost, GreenhouseItemID, OriginalCost, OriginalListPrice, OriginalDeliveryCharge,"
    " OriginalInstallCharge, OriginalGuaranteeCharge, OriginalLaborCharge, OriginalNetPrice)"
    " values (@QuoteID, @Layer, @SKU, @SizeOrUnit, @Classification, @Description, @ListPrice, @Quantity,"
    " @ItemDiscount, @NetPrice, @TaxStatusMaterial, @DeliveryCharge, @DeliveryTaxStatus, @InstallCharge,"
    " @InstallTaxStatus, @GuaranteeCharge, @GuaranteeTaxStatus, @LaborCharge, @LaborTaxStatus,"
    " @IncludeInPlantList, @IncludeInSupplyForm, @ObjectID, @RowNumber, @DiscountIndicator, @PriceID,"
    " @FlatRate, @Hours, @HourlyRate, @LaborType, @Cost, @GreenhouseItemID, @OriginalCost,"
    " @OriginalListPrice, @OriginalDeliveryCharge, @OriginalInstallCharge, @OriginalGuaranteeCharge,"
    " @OriginalLaborCharge, @OriginalNetPrice)";

// Converts one item; a new row takes rowNumber and advances it.
void addItem(CProposalCore& app, int quoteID, const ProjectItemLists& items, size_t i, RunState& run,
             const CProposalHeader& header)
{
    const ProposalTaxStatus& tax = run.tax;
    CSqlConnection& quote = app.m_QuoteConnection;
    const std::string& layer = items.layers[i];
    const int objectID = items.objectIDs[i];
    const int priceID = items.priceIDs[i];
    const std::vector<std::string>& prices = items.priceColumns[i];

    std::string category = layer;
    if (NeedsClassificationLookup(layer, objectID)) {
        const ObjectInfo& info = objectInfo(app, run, objectID, header);
        if (!info.classification.empty())
            category = info.classification;
    }
    const ItemKindRule* rule = FindKindRule(category);
    std::optional<double> measured;
    if (rule) {
        const std::string& measure = rule->kind == eItemKind::Length ? items.perimeters[i]
                                     : rule->kind == eItemKind::Area ? items.areas[i]
                                                                     : items.volumes[i];
        measured = MeasuredQuantity(*rule, measure);
    }
    const std::string description = items.types[i].empty() ? layer : items.types[i];

    // An equal row of the proposal takes the item, rows of this run included.
    if (measured) {
        if (const auto it = run.byDescription.find(description); it != run.byDescription.end()) {
            mergeInto(quote, run, it->second.id, RoundCents(RoundCents(it->second.quantity) + RoundCents(*measured)));
            return;
        }
    } else {
        const auto it = run.byObjectAndSize.find({objectID, column(prices, kColSizeOrUnit)});
        if (it != run.byObjectAndSize.end()) {
            mergeInto(quote, run, it->second.id, RoundCents(it->second.quantity) + 1.0);
            return;
        }
    }

    const auto known = run.prices.find(priceID);
    const PriceFacts facts = known != run.prices.end()
                                 ? known->second
                                 : ReadPriceFacts(app.m_ObjectConnection, priceID, column(prices, kColListPrice));
    int laborType = 1;
    double rate = 1.0;
    if (objectID != -1) {
        auto it = run.rates.find(objectID);
        if (it == run.rates.end()) {
            if (!GetRateAndType(app.m_ObjectConnection, objectID, laborType, rate, run.rateLookups))
                throw CException("The labour rate of the object could not be read.");
            it = run.rates.emplace(objectID, std::make_pair(laborType, rate)).first;
        }
        laborType = it->second.first;
        rate = it->second.second;
    }
    const double list = facts.listPrice;
    const double discount = TextNumber(column(prices, kColDiscount));
    const double net = list - list * discount / 100.0;
    const double delivery = TextNumber(column(prices, kColDelivery));
    const double install = TextNumber(column(prices, kColInstall));
    const double guarantee = TextNumber(column(prices, kColGuarantee));
    const double flatRate = TextNumber(column(prices, kColLabor));
    const double labor = facts.found && laborType != 0 ? facts.laborHours * rate : flatRate;

    std::string classification, rowDescription = description, sizeOrUnit;
    bool inPlantList = false, inSupplyForm = false;
    if (measured) {
        sizeOrUnit = rule->unit;
        if (objectID > 0)
            inSupplyForm = objectInfo(app, run, objectID, header).inSupplyForm;
    } else {
        const ObjectInfo& info = objectInfo(app, run, objectID, header);
        classification = info.classification;
        rowDescription = info.description;
        inPlantList = info.inPlantList;
        inSupplyForm = info.inSupplyForm;
        sizeOrUnit = column(prices, kColSizeOrUnit);
    }

    // One command for every row of the run: each row binds its values in
    // the room the row before left.
    if (!run.insert)
        run.insert = std::make_unique<CSqlCommand>(kInsertRow, quote);
    else
        run.insert->SetStatement(kInsertRow);
    CSqlCommand& insert = *run.insert;
    insert.AddParameter("@QuoteID", quoteID);
    insert.AddParameter("@Layer", layer);
    insert.AddParameter("@SKU", column(prices, kColSKU));
    insert.AddParameter("@SizeOrUnit", sizeOrUnit);
    insert.AddParameter("@Classification", classification);
    insert.AddParameter("@Description", rowDescription);
    insert.AddParameter("@ListPrice", rounded(quote, run, list));
    insert.AddParameter("@Quantity", measured ? *measured : 1.0);
    insert.AddParameter("@ItemDiscount", discount);
    insert.AddParameter("@NetPrice", rounded(quote, run, net));
    insert.AddParameter("@TaxStatusMaterial", RowMaterialTaxable(tax, facts.taxable));
    insert.AddParameter("@DeliveryCharge", rounded(quote, run, delivery));
    insert.AddParameter("@DeliveryTaxStatus", tax.delivery);
    insert.AddParameter("@InstallCharge", rounded(quote, run, install));
    insert.AddParameter("@InstallTaxStatus", tax.install);
    insert.AddParameter("@GuaranteeCharge", rounded(quote, run, guarantee));
    insert.AddParameter("@GuaranteeTaxStatus", tax.guarantee);
    insert.AddParameter("@LaborCharge", rounded(quote, run, labor));
    insert.AddParameter("@LaborTaxStatus", tax.labor);
    insert.AddParameter("@IncludeInPlantList", inPlantList);
    insert.AddParameter("@IncludeInSupplyForm", inSupplyForm);
    bindOptionalID(insert, "@ObjectID", measured ? -1 : objectID);
    insert.AddParameter("@RowNumber", run.rowNumber);
    insert.AddParameter("@DiscountIndicator", false);
    bindOptionalID(insert, "@PriceID", measured ? -1 : priceID);
    insert.AddParameter("@FlatRate", flatRate);
    insert.AddParameter("@Hours", facts.laborHours);
    insert.AddParameter("@HourlyRate", rate);
    insert.AddParameter("@LaborType", laborType);
    // The values in the statement's order, which binds them fastest.
    if (facts.cost)
        insert.AddParameter("@Cost", rounded(quote, run, *facts.cost));
    else
        insert.AddNullParameter("@Cost");
    insert.AddParameter("@GreenhouseItemID", items.greenhouseItemIDs[i]);
    if (facts.cost)
        insert.AddParameter("@OriginalCost", *facts.cost);
    else
        insert.AddNullParameter("@OriginalCost");
    insert.AddParameter("@OriginalListPrice", list);
    insert.AddParameter("@OriginalDeliveryCharge", delivery);
    insert.AddParameter("@OriginalInstallCharge", install);
    insert.AddParameter("@OriginalGuaranteeCharge", guarantee);
    insert.AddParameter("@OriginalLaborCharge", labor);
    insert.AddParameter("@OriginalNetPrice", net);
    insert.ExecuteNonQuery();
    const MergeRow row{insert.GetIdentity(), measured ? *measured : 1.0};
    run.byDescription.emplace(rowDescription, row);
    if (!measured && objectID != -1)
        run.byObjectAndSize.emplace(std::make_pair(objectID, sizeOrUnit), row);
    ++run.rowNumber;
}

void showProposalString(unsigned id, PfWindow* parent, const std::vector<std::string>& arguments)
{
    PfMessageRequest r;
    r.text = FormatProposalString(id, arguments);
    r.kind = PfMessageKind::Error;
    r.parent = parent;
    r.ownerless = parent == nullptr;
    PfMessageBox(r);
}

bool addProjectItems(CProposalCore& app, int quoteID, const ProjectItemLists& items, CProposalHeader& header,
                     RunState& run);

// The price columns of an item, as GetPriceRow reads them, and with them in
// the same read the facts its row is priced by.
void readPrice(CProposalCore& app, RunState& run, std::vector<std::vector<std::string>>& rows, int priceID,
               size_t rowIndex)
{
    if (rows.size() <= rowIndex)
        rows.resize(rowIndex + 1);
    std::vector<std::string>& row = rows[rowIndex];
    row.insert(row.end(), CProposalCore::kPriceRowTexts, std::string());
    std::string* texts = row.data() + row.size() - CProposalCore::kPriceRowTexts;
    try {
        static const std::string kSelect = "select " + CProposalCore::PriceRowColumns("p.") + ", " +
                                           kPriceFactsColumns + " from Prices p" + kPriceFactsJoins +
                                           " where p.PriceID = @PriceID";
        CSqlCommand cmd(kSelect, app.m_ObjectConnection);
        cmd.AddParameter("@PriceID", priceID);
        CSqlDataReader r = cmd.ExecuteQuery();
        const bool found = r.Read();
        if (found)
            CProposalCore::PriceRowTexts(r, 0, texts);
        run.prices[priceID] = PriceFactsOf(found ? &r : nullptr, 18, texts[kColListPrice]);
    } catch (const std::exception& e) {
        // As GetPriceRow: the texts stay as they are, and the row is priced
        // by a read of its own.
        DisplaySQLError(nullptr, e);
    }
}

} // namespace

size_t ProjectItemLists::Count() const
{
    return std::min({priceColumns.size(), layers.size(), objectIDs.size(), priceIDs.size(), greenhouseItemIDs.size(),
                     perimeters.size(), areas.size(), volumes.size(), types.size()});
}

ObjectInfo GetObjectInfo(CProposalCore& app, int objectID, const CProposalHeader& header)
{
    ObjectInfo info;
    app.GetObjectDescription(objectID, info.classification, info.description, info.inPlantList, info.inSupplyForm);
    {
        CSqlCommand exists("select ObjectID from Objects where ObjectID = @ObjectID", app.m_ObjectConnection);
        exists.AddParameter("@ObjectID", objectID);
        if (!exists.ExecuteQuery().Read())
            return info;
    }
    info.companyRow = CSqlCommand("select Rounding from Company", app.m_QuoteConnection).ExecuteQuery().Read();
    CSqlCommand cmd("select TaxExempt from Customers where CustomerID = @CustomerID", app.m_QuoteConnection);
    cmd.AddParameter("@CustomerID", static_cast<int>(header.CustomerID));
    CSqlDataReader r = cmd.ExecuteQuery();
    info.taxExempt = r.Read() && r.GetBoolean(0);
    if (info.taxExempt)
        info.taxFraction = header.TaxRate / 100.0;
    return info;
}

bool AddProjectItems(CProposalCore& app, int quoteID, const ProjectItemLists& items, CProposalHeader& header)
{
    RunState run;
    return addProjectItems(app, quoteID, items, header, run);
}

namespace {

// The conversion with what the caller's run has read of the catalogue already.
bool addProjectItems(CProposalCore& app, int quoteID, const ProjectItemLists& items, CProposalHeader& header,
                     RunState& run)
{
    try {
        CSqlReadTransaction catalogueRead(app.m_ObjectConnection);
        CSqlTransaction transaction(app.m_QuoteConnection);
        run.tax = ReadProposalTaxStatus(app.m_QuoteConnection, quoteID);
        // Row numbers are counted here, inside the transaction, from the
        // proposal's highest at the start.
        loadRows(app.m_QuoteConnection, quoteID, run);
        const size_t count = items.Count();
        for (size_t i = 0; i < count; ++i)
            addItem(app, quoteID, items, i, run, header);
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        DisplaySQLError(app.Parent(), e);
        return false;
    }
}

} // namespace

std::string InstantQuoteNumber(const CSqlDateTime& when, int quoteID)
{
    return HvUtilFormatText("%02i%02i%4i-%i", {when.month, when.day, when.year, quoteID});
}

CSqlDateTime DaysAfterAtMidnight(const CSqlDateTime& when, int days)
{
    std::tm t{};
    t.tm_year = when.year - 1900;
    t.tm_mon = when.month - 1;
    t.tm_mday = when.day + std::clamp(days, -36525, 36525);
    t.tm_hour = 12; // away from the hours a change of summer time skips
    t.tm_isdst = -1;
    std::mktime(&t);
    CSqlDateTime out;
    out.year = t.tm_year + 1900;
    out.month = t.tm_mon + 1;
    out.day = t.tm_mday;
    out.valid = true;
    return out;
}

int CreateInstantProposal(CProposalCore& app, int greenhouseID, int customerID, CProposalHeader& h)
{
    try {
        // The project and the catalogue are only read here: each read as one,
        // so that their files are locked and checked once, not once a statement.
        CSqlReadTransaction projectRead(app.m_GreenhouseConnection);
        CSqlReadTransaction catalogueRead(app.m_ObjectConnection);
        {
            CSqlCommand cmd("select [Name] from Greenhouses where GreenhouseID = @GreenhouseID",
                            app.m_GreenhouseConnection);
            cmd.AddParameter("@GreenhouseID", greenhouseID);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (!r.Read()) {
                showProposalString(kIdsProjectNotFound, app.Parent(), {std::to_string(greenhouseID)});
                return 0;
            }
            h.ProjectName = r.GetString(0);
        }
        // Header, rows and kit rows stand or fall together. The free name is
        // read inside the transaction, which keeps every other writer of the
        // quote database out until the header holding that name is committed:
        // two proposals started together for one project get two names.
        CSqlTransaction transaction(app.m_QuoteConnection);
        // A file database has that from the transaction itself; a server
        // lets readers read past each other until the table is locked.
        if (app.m_QuoteConnection.GetConnectionType() != CSqlConnection::kFile)
            CSqlCommand(app.m_QuoteConnection).ExecuteNonQuery("lock table QuoteHeader in share row exclusive mode");
        const CSqlDateTime now = CSqlDateTime::Now();
        h.QuoteName = app.MakeUniqueQuoteName(h.ProjectName);
        h.VersionNumber = "1";
        h.Comments.clear();
        h.CustomerID = customerID;
        h.JobDescription.clear();
        h.Note.clear();
        h.Deposit = "0" + app.m_Settings.GetDecimalSymbol() + "00";
        h.ProposalTitle = LoadProposalString(kIdsCatQuote);
        h.PONumber = "1000";
        h.QuoteDate = now;

        int days = 30;
        h.ReportTemplate = "Standard";
        h.TaxRate = 3.25;
        {
            CSqlDataReader r = CSqlCommand("select DaysToExpiration, [Note], DefaultReportTemplate, TaxRate from Company",
                                           app.m_QuoteConnection)
                                   .ExecuteQuery();
            if (r.Read()) {
                if (!r.IsDBNull(0))
                    days = r.GetInt32(0);
                if (!r.IsDBNull(1))
                    h.Note = r.GetString(1);
                if (!r.IsDBNull(2))
                    h.ReportTemplate = r.GetString(2);
                if (!r.IsDBNull(3))
                    h.TaxRate = r.GetDouble(3);
            }
        }
        {
            CSqlCommand cmd("select FirstName, LastName from Customers where CustomerID = @CustomerID",
                            app.m_QuoteConnection);
            cmd.AddParameter("@CustomerID", customerID);
            CSqlDataReader r = cmd.ExecuteQuery();
            h.CoverPageTitle.clear();
            if (r.Read()) {
                h.CoverPageTitle = LoadProposalString(kIdsCoverPagePrefix);
                if (!r.IsDBNull(0))
                    h.CoverPageTitle += r.GetString(0) + " ";
                if (!r.IsDBNull(1))
                    h.CoverPageTitle += r.GetString(1);
            }
        }
        h.ExpirationDate = DaysAfterAtMidnight(now, days);

        int quoteID = 0;
        if (!app.InsertQuoteHeader(greenhouseID, quoteID, h))
            return 0;
        // The number carries the id the insert gave, not a guess at the next one.
        h.QuoteNumber = InstantQuoteNumber(now, quoteID);
        {
            CSqlCommand cmd("update QuoteHeader set QuoteNumber = @QuoteNumber where QuoteID = @QuoteID",
                            app.m_QuoteConnection);
            cmd.AddParameter("@QuoteNumber", h.QuoteNumber);
            cmd.AddParameter("@QuoteID", quoteID);
            cmd.ExecuteNonQuery();
        }

        ProjectItemLists items;
        RunState run;
        bool usesKits = false;
        {
            CSqlCommand cmd("select GreenhouseItemID, PriceID, Layer, ObjectID, Perimeter, Area, Volume, Type, PKKit"
                            "  from GreenhouseItems where GreenhouseID = @GreenhouseID order by GreenhouseItemID",
                            app.m_GreenhouseConnection);
            cmd.AddParameter("@GreenhouseID", greenhouseID);
            CSqlDataReader r = cmd.ExecuteQuery();
            while (r.Read()) {
                const int itemID = r.IsDBNull(0) ? 0 : r.GetInt32(0);
                const int priceID = r.IsDBNull(1) ? -1 : r.GetInt32(1);
                int objectID = r.IsDBNull(3) ? 0 : r.GetInt32(3);
                if (!r.IsDBNull(8))
                    usesKits = true;
                if (objectID < 1) {
                    CSqlCommand price("select ObjectID from Prices where PriceID = @PriceID", app.m_ObjectConnection);
                    price.AddParameter("@PriceID", priceID);
                    CSqlDataReader p = price.ExecuteQuery();
                    if (p.Read() && !p.IsDBNull(0))
                        objectID = p.GetInt32(0);
                }
                // The object's row once, for the quote test here and for its rows.
                CSqlCommand quoted(kObjectInfoColumns + std::string(", IncludeInQuote, RateID, LaborType, SubcategoryID"
                                                                    " from Objects where ObjectID = @ObjectID"),
                                   app.m_ObjectConnection);
                quoted.AddParameter("@ObjectID", objectID);
                CSqlDataReader q = quoted.ExecuteQuery();
                const bool found = q.Read();
                if (found && !q.IsDBNull(6) && !q.GetBoolean(6))
                    continue;
                keepObjectInfo(app, run, objectID, found ? &q : nullptr, 0);
                HvRateLookups::Object& rates = run.rateLookups.objects[objectID];
                rates = {};
                if (found) {
                    rates.found = true;
                    for (auto [column, value] : {std::pair{7, &rates.rateID}, std::pair{8, &rates.laborType},
                                                 std::pair{9, &rates.subcategoryID}})
                        if (!q.IsDBNull(column))
                            *value = q.GetInt32(column);
                }
                readPrice(app, run, items.priceColumns, priceID, items.layers.size());
                items.layers.push_back(r.GetString(2));
                items.objectIDs.push_back(objectID);
                items.priceIDs.push_back(priceID);
                items.greenhouseItemIDs.push_back(itemID);
                items.perimeters.push_back(r.GetString(4));
                items.areas.push_back(r.GetString(5));
                items.volumes.push_back(r.GetString(6));
                items.types.push_back(r.GetString(7));
            }
        }
        if (!addProjectItems(app, quoteID, items, h, run))
            return 0;

        if (usesKits) {
            CSqlCommand cmd("select PriceID, ObjectID, PKKit, PKLocation from GreenhouseItems"
                            " where GreenhouseID = @GreenhouseID order by GreenhouseItemID",
                            app.m_GreenhouseConnection);
            cmd.AddParameter("@GreenhouseID", greenhouseID);
            CSqlDataReader r = cmd.ExecuteQuery();
            while (r.Read()) {
                const int priceID = r.IsDBNull(0) ? -1 : r.GetInt32(0);
                std::string sku, size, name;
                {
                    CSqlCommand price("select p.SKU, p.SizeOrUnit, o.CommonName from Objects o inner join Prices p"
                                      " on o.ObjectID = p.ObjectID where p.PriceID = @PriceID",
                                      app.m_ObjectConnection);
                    price.AddParameter("@PriceID", priceID);
                    CSqlDataReader p = price.ExecuteQuery();
                    if (p.Read()) {
                        sku = p.GetString(0);
                        size = p.GetString(1);
                        name = p.GetString(2);
                    }
                }
                CSqlCommand kit("insert into PKQuoteDetails (QuoteID, SKU, SizeOrUnit, Description, ObjectID, PriceID,"
                                " PKKit, PKLocation) values (@QuoteID, @SKU, @SizeOrUnit, @Description, @ObjectID,"
                                " @PriceID, @PKKit, @PKLocation)",
                                app.m_QuoteConnection);
                kit.AddParameter("@QuoteID", quoteID);
                kit.AddParameter("@SKU", sku);
                kit.AddParameter("@SizeOrUnit", size);
                kit.AddParameter("@Description", name);
                // Ids and kit fields as the item stores them, null where it has none.
                if (r.IsDBNull(0)) kit.AddNullParameter("@PriceID"); else kit.AddParameter("@PriceID", r.GetInt32(0));
                if (r.IsDBNull(1)) kit.AddNullParameter("@ObjectID"); else kit.AddParameter("@ObjectID", r.GetInt32(1));
                if (r.IsDBNull(2)) kit.AddNullParameter("@PKKit"); else kit.AddParameter("@PKKit", r.GetInt32(2));
                if (r.IsDBNull(3)) kit.AddNullParameter("@PKLocation"); else kit.AddParameter("@PKLocation", r.GetString(3));
                kit.ExecuteNonQuery();
            }
        }
        transaction.Commit();
        return quoteID;
    } catch (const std::exception& e) {
        DisplaySQLError(app.Parent(), e);
        return 0;
    }
}

} // namespace proposal
