/*
 * Holds the table layouts of three databases (object catalogue, quotes, greenhouses) and builds
 * new databases from them. Create runs the whole build inside one transaction: tables from the
 * layout lists, then indexes, then the starting rows, then the counters. CreateIfEmpty and
 * CreateMissingFiles are the two ways into it, the first for an open connection, the second for
 * database files in a folder. The layout lists are shared by table creation and counter repair,
 * and the seed functions name the same columns in their SQL text, so a renamed column has to
 * change in both places.
 */
#include "util/db/HvDbSchema.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "platform/PfAtomicFile.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#include "util/sql/SqlEngine.h"

namespace HvDbSchema {

namespace {

// The type text must begin with COUNTER: SyncCounters finds the self-numbering columns by
// comparing the first seven characters of the type.
constexpr const char* kCounter = "COUNTER NOT NULL PRIMARY KEY";
// A key without a counter, so each insert has to supply the number itself, as the seeds for
// Categories, PolyType and Company do.
constexpr const char* kKey = "int NOT NULL PRIMARY KEY";
constexpr const char* kInt = "int";
constexpr const char* kText = "text";
constexpr const char* kNumber = "double";
// Has no default, so a new row holds null here unless the insert names the column. kYes and kNo
// are the variants that fill in a value.
constexpr const char* kYesNo = "bit";
// Yes/no columns with the value new rows get.
constexpr const char* kYes = "bit DEFAULT 1";
constexpr const char* kNo = "bit DEFAULT 0";
constexpr const char* kDate = "datetime";
constexpr const char* kBinary = "image";

// Each entry gives the table name, a mark, and the columns as name, type and mark. CreateStatement
// leaves out marked columns when it is asked for the layout that is not current; the marked tables
// have marks on all their columns. Names in square brackets go into the SQL as they stand, and
// SyncCounters strips the brackets again. Objects.ClimateZones defaults to zones 1 to 10, so an
// object inserted without zones fits all ten.
const std::vector<Table> kObjectTables = {
    {"Categories", false,
     {{"CategoryID", kKey, false},
      {"Category", kText, false},
      {"DisplayName", "varchar(50)", true},
      {"Updateable", "bit", true}}},
    {"Subcategories", false,
     {{"SubcategoryID", kCounter, false},
      {"CategoryID", kInt, false},
      {"Subcategory", kText, false},
      {"SubcategoryDiscount", "double DEFAULT 0", false},
      {"ImagePath", kText, false},
      {"PlannerSLB", kText, false},
      {"Updateable", "bit DEFAULT 1", true},
      {"LaborType", "int", true},
      {"RateID", "int", true},
      {"DisplayName", "varchar(50)", true},
      {"SubcategoryPathName", "varchar(230)", true},
      {"CostMethod", "int", true},
      {"Multiplier", "double", true}}},
    {"Objects", false,
     {{"ObjectID", kCounter, false},
      {"SubcategoryID", kInt, false},
      {"CommonName", kText, false},
      {"BotanicalName", kText, false},
      {"TypicalHeight", kText, false},
      {"MaximumHeight", kText, false},
      {"Width", kText, false},
      {"ClimateZones", "text DEFAULT '1,2,3,4,5,6,7,8,9,10'", false},
      {"FlowerColor", kText, false},
      {"FlowerSeason", kText, false},
      {"Sun", kText, false},
      {"Color", kText, false},
      {"Soil", kText, false},
      {"Classification", kText, false},
      {"Description", kText, false},
      {"GrowthSpeed", kInt, false},
      {"Favorites", kNo, false},
      {"ChangedFlag", kNo, false},
      {"HorticopiaID", kText, false},
      {"IncludeInQuote", kYes, false},
      {"IncludeInPlantList", kYes, false},
      {"IncludeInSupplyForm", kYes, false},
      {"CareInformation", kText, false},
      {"ImageContributor", kText, false},
      {"ContributorWebSite", kText, false},
      {"LinkToExternal", kText, false},
      {"Updateable", "bit", true},
      {"SpanishName", "varchar(50)", true},
      {"LaborType", "int", true},
      {"RateID", "int", true},
      {"CostMethod", "int", true},
      {"Multiplier", "double", true}}},
    {"Prices", false,
     {{"PriceID", kCounter, false},
      {"ObjectID", kInt, false},
      {"SKU", kText, false},
      {"SizeOrUnit", kText, false},
      {"DefaultSizeOrUnit", kYesNo, false},
      {"EnglishOrMetric", kYesNo, false},
      {"ListPrice", kNumber, false},
      {"NetPrice", kNumber, false},
      {"Cost", kNumber, false},
      {"DeliveryCharge", kNumber, false},
      {"InstallationCharge", kNumber, false},
      {"GuaranteeCharge", kNumber, false},
      {"LaborCharge", kNumber, false},
      {"Discount", kNumber, false},
      {"Taxable", kYesNo, false},
      {"Supplier", kText, false},
      {"ChangedFlag", kNo, false},
      {"Availability", kYesNo, false},
      {"LaborHours", "real", true}}},
    {"Pictures", false,
     {{"PictureID", kCounter, false},
      {"ObjectID", kInt, false},
      {"PictureFileName", kText, false},
      {"PictureIndex", kInt, false},
      {"PictureSeason", "int DEFAULT -1", false},
      {"ChangedFlag", kNo, false},
      {"Thumbnail", kBinary, false},
      {"BigThumbnail", kBinary, false},
      {"Favorites", kYesNo, false},
      {"Default", "bit", true}}},
    {"Symbols", false,
     {{"SymbolID", kCounter, false},
      {"ObjectID", kInt, false},
      {"SymbolImageIndex", kInt, false},
      {"SymbolSizeLength", kText, false},
      {"SymbolSizeWidth", kText, false},
      {"SymbolImported", kNo, false},
      {"ChangedFlag", kYesNo, false}}},
    {"Render", false,
     {{"ObjectID", kInt, false},
      {"HandImage", kText, false},
      {"PastelImage", kText, false},
      {"WaterColorImage", kText, false},
      {"PhotoImage", kText, false},
      {"ColoredPencilImage", "varchar(32)", true},
      {"StylizedImage", "varchar(32)", true}}},
    {"Lighting", false, {{"ObjectID", kInt, false}}},
    {"PolyType", false,
     {{"PolyID", kKey, false}, {"PolyGroup", kText, false}, {"SubcategoryIDList", kText, false}}},
    {"Info", false,
     {{"InfoID", kCounter, false},
      {"InfoType", kInt, false},
      {"InfoName", kText, false},
      {"DisplayName", kText, false}}},
    {"Favorites", true,
     {{"FolderID", kCounter, true},
      {"ParentID", "int", true},
      {"Name", "varchar(120)", true},
      {"CreateDate", "datetime", true}}},
    {"Defaults", true,
     {{"[ID]", kCounter, true},
      {"[Index]", "SMALLINT", true},
      {"Type", "varchar(255)", true},
      {"Subtype", "varchar(255)", true},
      {"SubtypeValue", "varchar(255)", true}}},
    {"FavoritesDetail", true,
     {{"ItemID", kCounter, true},
      {"FolderID", "int", true},
      {"ObjectID", "int", true},
      {"PictureID", "int", true},
      {"CreateDate", "datetime", true}}},
    {"LaborRate", true,
     {{"RateID", kCounter, true}, {"Description", "varchar(255)", true}, {"Rate", "money", true}}},
    {"Translation", true,
     {{"TranslationID", kCounter, true},
      {"InfoID", "int not null", true},
      {"LocaleID", "int not null", true},
      {"DisplayValue", "varchar(255)", true}}},
};

// None of the column types declares a foreign key, so the database itself does not stop a
// QuoteDetail row from outliving its QuoteHeader, or a header from naming a CustomerID that is
// gone. Code that deletes or renumbers rows has to keep these links itself.
const std::vector<Table> kQuoteTables = {
    {"Customers", false,
     {{"CustomerID", kCounter, false},
      {"CustomerNumber", kText, false},
      {"Company", kText, false},
      {"FirstName", kText, false},
      {"LastName", kText, false},
      {"Address1", kText, false},
      {"Address2", kText, false},
      {"City", kText, false},
      {"StateOrProvince", kText, false},
      {"ZipOrPostalCode", kText, false},
      {"Phone", kText, false},
      {"CellPhone", kText, false},
      {"Fax", kText, false},
      {"Email", kText, false},
      {"WebSite", kText, false},
      {"SalesPerson", kText, false},
      {"CustomerType", kYesNo, false},
      {"TaxExempt", kYesNo, false},
      {"DeliverDefault", kYesNo, false},
      {"InstallDefault", kYesNo, false},
      {"GuaranteeDefault", kYesNo, false},
      {"LaborDefault", kYesNo, false},
      {"Comments", kText, false},
      {"Country", "varchar(128)", true},
      {"QBID", "varchar(128)", true},
      {"Terms", "varchar(128)", true},
      {"EditSequence", "varchar(16)", true},
      {"MiddleName", "varchar(25)", true},
      {"CustomerName", "varchar(41)", true},
      {"CompanyID", "int", true}}},
    {"Company", false,
     {{"CompanyID", kKey, false},
      {"CompanyName", kText, false},
      {"Address1", kText, false},
      {"Address2", kText, false},
      {"City", kText, false},
      {"StateOrProvince", kText, false},
      {"ZipOrPostalCode", kText, false},
      {"PhoneNumber", kText, false},
      {"CellPhone", kText, false},
      {"Fax", kText, false},
      {"Email", kText, false},
      {"WebSite", kText, false},
      {"SalesPerson", kText, false},
      {"TaxRate", kNumber, false},
      {"DaysToExpiration", kInt, false},
      {"Delivery", kYesNo, false},
      {"Install", kYesNo, false},
      {"Guarantee", kYesNo, false},
      {"Labor", kYesNo, false},
      {"DeliveryTaxStatus", kYesNo, false},
      {"InstallTaxStatus", kYesNo, false},
      {"GuaranteeTaxStatus", kYesNo, false},
      {"LaborTaxStatus", kYesNo, false},
      {"[Note]", kText, false},
      {"DefaultReportTemplate", kText, false},
      {"DescriptionOnQuote", kInt, false},
      {"CompanyNameOnQuote", kYesNo, false},
      {"SQUOnQuote", kYesNo, false},
      {"CompanyLogo", "image", true},
      {"LogoFileName", "varchar(128)", true},
      {"Country", "varchar(128)", true},
      {"GSTRate", "real", true},
      {"PSTRate", "real", true},
      {"HSTRateActive", "bit", true},
      {"GSTRateActive", "bit", true},
      {"PSTRateActive", "bit", true},
      {"Rounding", "int", true}}},
    {"QuoteHeader", false,
     {{"QuoteID", kCounter, false},
      {"CustomerID", kInt, false},
      {"QuoteNumber", kText, false},
      {"PONumber", kText, false},
      {"QuoteName", kText, false},
      {"VersionNumber", kText, false},
      {"Terms", kText, false},
      {"QuoteDate", kDate, false},
      {"ExpirationDate", kDate, false},
      {"TaxRate", kNumber, false},
      {"Deposit", kNumber, false},
      {"QuoteAcceptance", kYesNo, false},
      {"Comments", kText, false},
      {"ProjectName", kText, false},
      {"[Note]", kText, false},
      {"ReportTemplate", kText, false},
      {"ProposalTitle", kText, false},
      {"JobDescription", kText, false},
      {"ProjectThumbnail", kBinary, false},
      {"GreenhouseID", "int", true},
      {"CoverPageTitle", "varchar(255)", true},
      {"CompanyID", "int", true},
      {"HST", "double", true},
      {"GST", "double", true},
      {"PST", "double", true},
      {"ActiveTaxCode", "int", true},
      {"QuoteTotal", "double", true}}},
    {"QuoteDetail", false,
     {{"ID", kCounter, false},
      {"QuoteID", kInt, false},
      {"Layer", kText, false},
      {"SKU", kText, false},
      {"SizeOrUnit", kText, false},
      {"Classification", kText, false},
      {"Description", kText, false},
      {"ObjectID", kInt, false},
      {"Quantity", "money", false},
      {"ListPrice", kNumber, false},
      {"ItemDiscount", kNumber, false},
      {"NetPrice", kNumber, false},
      {"TaxStatusMaterial", kYesNo, false},
      {"DeliveryCharge", kNumber, false},
      {"InstallCharge", kNumber, false},
      {"GuaranteeCharge", kNumber, false},
      {"LaborCharge", kNumber, false},
      {"DeliveryTaxStatus", kYesNo, false},
      {"InstallTaxStatus", kYesNo, false},
      {"GuaranteeTaxStatus", kYesNo, false},
      {"LaborTaxStatus", kYesNo, false},
      {"IncludeInPlantList", kYesNo, false},
      {"IncludeInSupplyForm", kYesNo, false},
      {"OriginalCost", "currency", true},
      {"OriginalLaborCharge", "currency", true},
      {"OriginalGuaranteeCharge", "currency", true},
      {"OriginalInstallCharge", "currency", true},
      {"OriginalDeliveryCharge", "currency", true},
      {"OriginalNetPrice", "currency", true},
      {"OriginalListPrice", "currency", true},
      {"RowNumber", "int", true},
      {"PriceID", "int", true},
      {"FlatRate", "money", true},
      {"Cost", "money", true},
      {"Hours", "real", true},
      {"HourlyRate", "money", true},
      {"LaborType", "int", true},
      {"AccountListID", "varchar(128)", true},
      {"CostMethod", "int", true},
      {"Multiplier", "double", true},
      {"GreenhouseItemID", "int", true},
      {"DiscountIndicator", "Bit", true}}},
    {"PKQuoteDetails", true,
     {{"ItemID", kCounter, true},
      {"QuoteID", "int NOT NULL", true},
      {"SKU", "varchar(50) NULL", true},
      {"SizeOrUnit", "varchar(50) NULL", true},
      {"Description", "varchar(255)", true},
      {"ObjectID", "int", true},
      {"PriceID", "int", true},
      {"PKKit", "int", true},
      {"PKLocation", "varchar(8)", true}}},
};

// Create makes these tables and adds no rows to them. GreenhouseItems refers to objects and prices
// by number only, and the tables those numbers belong to are in the catalogue, a separate database
// file.
const std::vector<Table> kGreenhouseTables = {
    {"Greenhouses", false,
     {{"GreenhouseID", kCounter, false},
      {"[Name]", kText, false},
      {"GeneratedBy", kInt, false},
      {"ProjectTime", kInt, false},
      {"ProjectThumbnail", kBinary, false},
      {"SourcePath", "text", true}}},
    {"GreenhouseItems", false,
     {{"GreenhouseItemID", kCounter, false},
      {"GreenhouseID", kInt, false},
      {"ObjectID", kInt, false},
      {"PriceID", kInt, false},
      {"Size", kText, false},
      {"PosX", kNumber, false},
      {"PosY", kNumber, false},
      {"Perimeter", kNumber, false},
      {"Area", kNumber, false},
      {"Volume", kNumber, false},
      {"Layer", kText, false},
      {"Type", kText, false},
      {"Zone", kText, false},
      {"PictureID", "int", true},
      {"PKKit", "int", true},
      {"PKLocation", "varchar(8)", true}}},
};

// English texts of the delivered lookup values, InfoID 1 to 49 (43 has none).
struct Seed {
    int id;
    const char* text;
};
// The ids are fixed because two tables use them: seedObject writes them as Info.InfoID and
// SeedLookupLists writes them again as Translation.InfoID. Equal texts under different ids are
// intended: "Spring" is 12 among the flower seasons and 34 among the foliage seasons. A new entry
// also needs a range in deliveredType.
const Seed kTranslations[] = {
    {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "9"}, {10, "10"},
    {11, "Early Spring"}, {12, "Spring"}, {13, "Late Spring"}, {14, "Early Summer"}, {15, "Summer"},
    {16, "Late Summer"}, {17, "Early Fall"}, {18, "Fall"}, {19, "Late Fall"}, {20, "Winter"},
    {21, "Red"}, {22, "Yellow"}, {23, "Pink"}, {24, "Blue"}, {25, "White"}, {26, "Orange"},
    {27, "Lavender"}, {28, "Purple"}, {29, "Multicolor"},
    {30, "Full Sun"}, {31, "Full Shade"}, {32, "Lite Shade"}, {33, "Mostly Shade"},
    {34, "Spring"}, {35, "Summer"}, {36, "Fall"}, {37, "Winter"}, {38, "All Seasons"},
    {39, "Green"}, {40, "Tan"}, {41, "Brown"}, {42, "Silver"},
    {44, "Accent"}, {45, "Deck"}, {46, "Flood"}, {47, "Spot"}, {48, "Well"}, {49, "Display"},
};

// One entry of a list whose ids the database assigns. The name is stored in Info.InfoName, and the
// text goes to Translation under the id that the insert produced.
struct Named {
    const char* name;
    const char* text;
};
// SeedLookupLists inserts these from top to bottom as InfoType 10, so the order here is also the
// order in which their InfoIDs are given out.
const Named kHeights[] = {
    {"GH_None", "None Selected"}, {"GH_0", "6\""}, {"GH_1", "12\""}, {"GH_2", "18\""}, {"GH_3", "24\""},
    {"GH_4", "36\""}, {"GH_5", "48\""}, {"GH_6", "5'"}, {"GH_7", "6'"}, {"GH_8", "8'"}, {"GH_9", "10'"},
    {"GH_10", "15'"}, {"GH_11", "20'"}, {"GH_12", "30'"}, {"GH_13", "50' +"},
};
// Stored as InfoType 11, in the same way as the heights.
const Named kGrowthSpeeds[] = {
    {"GS_None", "No Selection"}, {"GS_0", "0"}, {"GS_1", "1"}, {"GS_2", "2 (Flower)"}, {"GS_3", "3"},
    {"GS_4", "4 (Shrub)"}, {"GS_5", "5"}, {"GS_6", "6"}, {"GS_7", "7"}, {"GS_8", "8 (Tree)"},
    {"GS_9", "9"}, {"GS_10", "10"},
};

// The InfoType of each delivered lookup value in a new catalogue.
int deliveredType(int id)
{
    // The tests give upper bounds only and depend on running in ascending order. Id 11 fails this
    // one and passes the next, giving type 2; id 42 falls through to type 6, and whatever is above
    // 42 gives 7.
    if (id <= 10)
        return 1; // climate zones
    if (id <= 20)
        return 2; // flower seasons
    if (id <= 29)
        return 3; // flower colours
    if (id <= 33)
        return 4; // sun
    if (id <= 38)
        return 5; // foliage seasons
    if (id <= 42)
        return 6; // foliage colours
    return 7;     // lighting kinds
}

// Fills a freshly created, empty catalogue. It runs inside the transaction of Create and does not
// commit. It is not repeatable: a second run would insert the same InfoIDs and CategoryIDs and
// break their primary keys.
void seedObject(CSqlConnection& c)
{
    CSqlCommand cmd(c);
    // The delivered lookup values keep their InfoIDs, which Translation names.
    for (const Seed& s : kTranslations) {
        cmd.SetStatement("insert into Info (InfoID, InfoType, InfoName, DisplayName) values (@InfoID, @InfoType, @InfoName, @DisplayName)");
        cmd.AddParameter("@InfoID", s.id);
        cmd.AddParameter("@InfoType", deliveredType(s.id));
        cmd.AddParameter("@InfoName", s.text);
        cmd.AddParameter("@DisplayName", s.text);
        cmd.ExecuteNonQuery();
    }
    // The rows above brought their own InfoIDs, and on Postgres explicit ids do not advance the
    // sequence behind the column. Without this step the next insert would be offered InfoID 1,
    // which is taken. With 49 as the highest id, the following row gets 50.
    SyncCounters(c, eDatabase::Object);
    // Backup interval in days and the date of the last backup.
    cmd.ExecuteNonQuery("insert into Info (InfoType, InfoName, DisplayName) values (8, 'BackupInterval', '7')");
    cmd.ExecuteNonQuery("insert into Info (InfoType, InfoName, DisplayName) values (9, 'LastBackup', '')");
    // Order matters: this call inserts the height and growth lists with only InfoType and
    // InfoName, and the next one fills their DisplayName from the translations written here.
    // Swapped, the copy would find no rows of those types and the names would stay null.
    SeedLookupLists(c);
    CopyEnglishDisplayNames(c);
    cmd.ExecuteNonQuery("insert into LaborRate (Description, Rate) values('Standard', 5.00)");
    // The folder is created with a null ParentID, so it stands at the top of the folder tree.
    // FolderID is left to the counter.
    cmd.SetStatement("insert into Favorites (ParentID, Name, CreateDate) values (NULL, 'Favorites', @CreateDate)");
    cmd.AddParameter("@CreateDate", CSqlDateTime::Now());
    cmd.ExecuteNonQuery();

    // A small catalogue tree to start from.
    struct Cat {
        int id;
        const char* name;
    };
    // Categories.CategoryID is a plain key, so the numbers are given here, and the subcategories
    // below refer to them.
    const Cat cats[] = {{1, "Plants"}, {2, "Hardscape"}, {3, "Materials"}};
    for (const Cat& k : cats) {
        cmd.SetStatement("insert into Categories (CategoryID, Category, Updateable) values (@CategoryID, @Category, 1)");
        cmd.AddParameter("@CategoryID", k.id);
        cmd.AddParameter("@Category", k.name);
        cmd.ExecuteNonQuery();
    }
    struct Sub {
        int category;
        const char* name;
    };
    // The SubcategoryIDs come from the counter of an empty table, so they follow the position in
    // this list: Trees is 1, Grasses 4, Pavers 5, Mulch 8. The PolyType rows below name 4, 5 and 8
    // as literals. Inserting or moving an entry here therefore means changing those lists too; new
    // entries at the end leave them valid.
    const Sub subs[] = {{1, "Trees"},     {1, "Shrubs"}, {1, "Perennials"}, {1, "Grasses"},
                        {2, "Pavers"},    {2, "Walls"},  {2, "Edging"},     {3, "Mulch"}};
    for (const Sub& s : subs) {
        // DisplayName is not set, so it stays null, and readers of the catalogue then use
        // Subcategory as the name to show.
        cmd.SetStatement("insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB,"
                         " Updateable, LaborType, CostMethod, Multiplier)"
                         " values (@CategoryID, @Subcategory, 0, @ImagePath, @PlannerSLB, 1, 0, 0, 1)");
        cmd.AddParameter("@CategoryID", s.category);
        cmd.AddParameter("@Subcategory", s.name);
        // The whole path is stored in the row as it is at creation time. The separator is added
        // because ImagePath is expected to end in one, so that a file name can be appended
        // directly.
        cmd.AddParameter("@ImagePath", AppendPathEx(CRegistry().GetImagePath(), s.name) + "/");
        cmd.AddParameter("@PlannerSLB", s.name);
        cmd.ExecuteNonQuery();
    }
    // SubcategoryIDList is a text column holding SubcategoryIDs. '4' is Grasses, the fourth entry
    // inserted above; '5' and '8' in the next two rows are Pavers and Mulch.
    cmd.ExecuteNonQuery("insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (1, 'Grass', '4')");
    cmd.ExecuteNonQuery("insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (2, 'Paver', '5')");
    cmd.ExecuteNonQuery("insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (3, 'Mulch', '8')");
}

// Gives a new quote database its single Company row. CompanyID has no counter, hence the explicit
// 1. Columns that are not named, such as the address fields, stay null. The values are matched to
// the columns by position, so both lists have to be edited together: DaysToExpiration gets 30 and
// HSTRateActive is the one tax switch set to 1.
void seedQuote(CSqlConnection& c)
{
    CSqlCommand cmd(c);
    cmd.ExecuteNonQuery("insert into Company (CompanyID, CompanyName, Country, TaxRate, DaysToExpiration,"
                        " GSTRate, PSTRate, HSTRateActive, GSTRateActive, PSTRateActive, Rounding)"
                        " values (1, '', 'United States', 0, 30, 0, 0, 1, 0, 0, 0)");
}

// A value other than Object or Quote gets the greenhouse tables. FileName has the same fallback,
// and the two must agree, or a file would be filled with the tables of another database.
const std::vector<Table>& tablesOf(eDatabase db)
{
    switch (db) {
    case eDatabase::Object: return kObjectTables;
    case eDatabase::Quote: return kQuoteTables;
    default: return kGreenhouseTables;
    }
}

} // namespace

// Returns a reference to a list that lives as long as the program. The lists are built during
// static initialisation, so initialisers of static objects in other source files must not call
// this.
const std::vector<Table>& Tables(eDatabase db)
{
    return tablesOf(db);
}

const char* FileName(eDatabase db)
{
    switch (db) {
    case eDatabase::Object: return CRegistry::kObjectFile;
    case eDatabase::Quote: return CRegistry::kQuoteFile;
    default: return CRegistry::kGreenhouseFile;
    }
}

namespace {

// Name searches (common and botanical name, and the objects of a
// subcategory), and the rows of one object in the tables that hold several
// per object.
const std::vector<Index> kObjectIndexes = {
    {"IX_Objects_CommonName", "Objects", "CommonName"},
    {"IX_Objects_BotanicalName", "Objects", "BotanicalName"},
    {"IX_Objects_SubcategoryID", "Objects", "SubcategoryID"},
    {"IX_Prices_ObjectID", "Prices", "ObjectID"},
    {"IX_Pictures_ObjectID", "Pictures", "ObjectID"},
    {"IX_Render_ObjectID", "Render", "ObjectID"},
    {"IX_FavoritesDetail_ObjectID", "FavoritesDetail", "ObjectID"},
};

// A named empty list, because Indexes returns a reference and needs an object that outlives the
// call.
const std::vector<Index> kNoIndexes;

// Used to compare table names without regard to case. The cast to unsigned char is required:
// tolower has undefined behaviour for negative values, which a plain char can hold for bytes above
// 127.
std::string lowered(std::string s)
{
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

} // namespace

// Both branches are const objects of the same type, so the conditional yields a reference to one
// of them and no copy is made. A temporary in either branch would leave the caller with a dangling
// reference.
const std::vector<Index>& Indexes(eDatabase db)
{
    return db == eDatabase::Object ? kObjectIndexes : kNoIndexes;
}

// Adds the indexes of the list whose tables are present, so it can be run on an existing database
// as well as a new one. Databases without listed indexes return before the table names are asked
// for. It opens no transaction of its own.
void CreateIndexes(CSqlConnection& c, eDatabase db)
{
    const std::vector<Index>& indexes = Indexes(db);
    if (indexes.empty())
        return;
    std::vector<std::string> present = c.Engine().Tables();
    for (std::string& name : present)
        name = lowered(name);
    CSqlCommand cmd(c);
    for (const Index& ix : indexes) {
        // A database may lack some of the tables, for instance one without FavoritesDetail, and
        // creating an index on an absent table would be an error. Both names are lowered first
        // because the engine may report a table in another case than the list spells it.
        if (std::find(present.begin(), present.end(), lowered(ix.table)) == present.end())
            continue;
        // Names from the table above, never from input; "if not exists"
        // makes a second run (or a run after one stopped half-way) a no-op.
        cmd.ExecuteNonQuery(std::string("create index if not exists ") + ix.name + " on " + ix.table + " (" + ix.column + ")");
    }
}

// Builds the SQL for one table. For Categories with current false the result is "create table
// Categories ( CategoryID int NOT NULL PRIMARY KEY, Category text )"; with current true,
// DisplayName and Updateable follow. A table whose columns are all marked has to be requested with
// current true, since otherwise no column would remain.
std::string CreateStatement(const Table& table, bool current)
{
    std::string sql = std::string("create table ") + table.name + " (";
    bool first = true;
    for (const Column& c : table.columns) {
        if (!current && c.upgrade)
            continue;
        // The comma depends on whether a column has been written, not on the position in the list,
        // so skipped columns leave no stray separator. The flag may be cleared only after the skip
        // above.
        sql += (first ? " " : ", ") + std::string(c.name) + " " + c.type;
        first = false;
    }
    return sql + " )";
}

// Copies the US English text (locale 1033) from Translation to Info.DisplayName for InfoTypes
// above 9, which leaves out the delivered lookup values and the two backup settings. Running it
// again writes the same texts, but overwrites a DisplayName that was changed in between.
void CopyEnglishDisplayNames(CSqlConnection& object)
{
    CSqlDataReader r = CSqlCommand("select InfoID  from Info where InfoType > 9", object).ExecuteQuery();
    CSqlCommand cmd(object);
    while (r.Read()) {
        const int id = r.GetInt32(0);
        cmd.SetStatement("select DisplayValue from Translation where InfoID = @InfoID and LocaleID = 1033");
        cmd.AddParameter("@InfoID", id);
        CSqlDataReader t = cmd.ExecuteQuery();
        // An entry without an English translation keeps the DisplayName it has.
        if (!t.Read())
            continue;
        // The row in t is still read after cmd has received the new statement, so this depends on
        // readers that keep their result independently of the command they came from.
        cmd.SetStatement("update Info set DisplayName = @DisplayName where InfoID = @InfoID");
        cmd.AddParameter("@DisplayName", t.GetString(0));
        cmd.AddParameter("@InfoID", id);
        cmd.ExecuteNonQuery();
    }
}

// Rebuilds the translations and the height and growth lists. Deleting first keeps a second run
// from doubling rows, but it removes the whole Translation table, other locales included, and the
// two lists are given new InfoIDs. Their DisplayName is left unset, so CopyEnglishDisplayNames has
// to follow. It opens no transaction; a caller that needs all or nothing must provide one, as
// Create does.
void SeedLookupLists(CSqlConnection& c)
{
    CSqlCommand cmd(c);
    cmd.ExecuteNonQuery("delete from Translation");
    for (const Seed& s : kTranslations) {
        cmd.SetStatement("insert into Translation (InfoID, LocaleID, DisplayValue ) values (@InfoID, 1033, @DisplayValue)");
        cmd.AddParameter("@InfoID", s.id);
        cmd.AddParameter("@DisplayValue", s.text);
        cmd.ExecuteNonQuery();
    }
    cmd.ExecuteNonQuery("delete from Info where InfoType = 10 or InfoType = 11");
    auto list = [&](int type, const Named* names, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            cmd.SetStatement("insert into Info (InfoType, InfoName ) values (@InfoType, @InfoName)");
            cmd.AddParameter("@InfoType", type);
            cmd.AddParameter("@InfoName", names[i].name);
            cmd.ExecuteNonQuery();
            // Must be read before the next insert: the Translation row below also takes a counter
            // value, and after it the identity would no longer be that of the Info row.
            const int id = cmd.GetIdentity();
            cmd.SetStatement("insert into Translation(InfoID, LocaleID, DisplayValue) values (@InfoID, 1033, @DisplayValue)");
            cmd.AddParameter("@InfoID", id);
            cmd.AddParameter("@DisplayValue", names[i].text);
            cmd.ExecuteNonQuery();
        }
    };
    list(10, kHeights, std::size(kHeights));
    list(11, kGrowthSpeeds, std::size(kGrowthSpeeds));
}

// Expects a database without these tables, since "create table" fails on one that exists. Commit
// comes last, so an exception from a step before it leaves the work uncommitted.
void Create(CSqlConnection& c, eDatabase db)
{
    CSqlTransaction tx(c);
    CSqlCommand cmd(c);
    for (const Table& t : tablesOf(db))
        cmd.ExecuteNonQuery(CreateStatement(t));
    CreateIndexes(c, db);
    if (db == eDatabase::Object)
        seedObject(c);
    else if (db == eDatabase::Quote)
        seedQuote(c);
    // Covers the rows the seed functions inserted after the tables were made. For the catalogue
    // this is the second call, which does no harm because the next number is computed afresh from
    // the highest id present.
    SyncCounters(c, db);
    tx.Commit();
}

// Sets each counter to continue after the highest id in its table; needed after rows were inserted
// with explicit ids. Engines other than Postgres are left alone. Tables that the database does not
// have are skipped, so it also works on one with only part of the layout.
void SyncCounters(CSqlConnection& c, eDatabase db)
{
    if (c.Engine().Dialect() != SqlDialect::Postgres)
        return;
    std::vector<std::string> present = c.Engine().Tables();
    for (std::string& name : present)
        for (char& ch : name)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const Table& t : tablesOf(db)) {
        std::string key = t.name;
        for (char& ch : key)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (std::find(present.begin(), present.end(), key) == present.end())
            continue;
        for (const Column& col : t.columns) {
            if (std::strncmp(col.type, "COUNTER", 7) != 0)
                continue;
            std::string name = col.name;
            // Turns "[ID]" into "ID". The brackets are quoting and not part of the column name,
            // and the sequence lookup would find no column spelled with them.
            if (name.front() == '[')
                name = name.substr(1, name.size() - 2);
            std::string table = t.name;
            // Postgres folds unquoted names to lower case when a table is created. The quoted
            // names in the query below, and the column argument of pg_get_serial_sequence, are
            // taken literally, so they have to be lowered here to match. The false argument of
            // setval means that the given number is itself the next one handed out: a highest id
            // of 49 gives 50, and an empty table gives 1 through coalesce.
            for (char& ch : name)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            for (char& ch : table)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // Names from the schema table above, never from input.
            c.Engine().Query("select setval(pg_get_serial_sequence('" + table + "', '" + name + "'), coalesce(max(\"" +
                                 name + "\"), 0) + 1, false) from \"" + table + "\"",
                             {});
        }
    }
}

// Returns true when it created the layout and false when it left the database alone. One table of
// whatever name is enough to count as not empty; the tables present are not compared with the
// layout.
bool CreateIfEmpty(CSqlConnection& c, eDatabase db)
{
    CSqlCommand cmd(c);
    CSqlDataReader tables = cmd.QueryTables();
    if (tables.GetRowCount() > 0)
        return false;
    Create(c, db);
    return true;
}

// Creates a folder and its missing parents, one prefix at a time. For "/a/b" the prefixes are "",
// "/a" and "/a/b"; the empty one before the leading slash is skipped. New folders are open to the
// owner only. An empty argument creates nothing and returns true.
bool MakeFolders(const std::string& folder, std::string* error)
{
    std::string path;
    size_t pos = 0;
    while (pos <= folder.size()) {
        size_t next = folder.find('/', pos);
        if (next == std::string::npos)
            next = folder.size();
        path = folder.substr(0, next);
        // EEXIST counts as success, which lets the walk pass over parents that exist already and
        // makes repeated or simultaneous calls harmless.
        if (!path.empty() && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = "Cannot create the folder " + path + ": " + std::strerror(errno);
            return false;
        }
        pos = next + 1;
    }
    return true;
}

// Stops at the first failure, returns false and puts the reason in error when that is not null.
// Databases completed before the failure stay in place, and a later call skips them and goes on
// with the rest. Files that exist are neither opened nor checked.
bool CreateMissingFiles(const std::string& folder, std::string* error)
{
    if (!MakeFolders(folder, error))
        return false;
    for (eDatabase db : {eDatabase::Object, eDatabase::Quote, eDatabase::Greenhouse}) {
        const std::string target = AppendPathEx(folder, FileName(db));
        if (access(target.c_str(), F_OK) == 0)
            continue;
        // Made under a private name and put in place when complete, so that
        // a failure leaves no half database under the real name. Two
        // programs started together may both get here: the first file in
        // place is the database, the other program's is never put over it
        // (someone may already be writing to the first).
        PfAtomicFile file(target, 0600);
        if (!file.IsOpen()) {
            if (error)
                *error = "Cannot create " + target + ": " + std::strerror(file.Error());
            return false;
        }
        try {
            {
                // The inner block ends the life of the connection before the file gets its real
                // name, so nothing in this program still has the database open through it when it
                // is put in place.
                CSqlConnection c;
                c.SetDatabaseFile(file.TempPath(), true);
                c.Open();
                Create(c, db);
            }
            if (!file.CommitNoReplace()) {
                if (file.Error() == EEXIST)
                    continue; // another program made it first: that one is used
                throw CException("Cannot create " + target + ": " + std::strerror(file.Error()));
            }
        } catch (const std::exception& e) {
            if (error)
                *error = e.what();
            return false;
        }
    }
    return true;
}

} // namespace HvDbSchema
