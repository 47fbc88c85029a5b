/*
 * Fills three new database files from the starter tables and copies the object rows of such a file
 * to a server. WriteDatabases checks that the symbols, pictures and render rows name known objects
 * before it makes a file; the object database then gets its tree, its objects and their media in
 * one transaction, while the other two keep what the schema puts in them. FillServer reads a
 * finished file back through copyTable, which takes column names and types from the schema and not
 * from the writers' statements. Database faults travel as exceptions up to these two functions,
 * which turn them into false and a text.
 */
#include "tools/catalogue/StarterDatabase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "util/db/HvDbSchema.h"
#include "util/sql/CSql.h"

namespace StarterCatalogue {

namespace {

using HvDbSchema::eDatabase;

// The date the schema's seed gives the Favorites root: fixed, so that two
// runs write the same bytes.
constexpr const char* kCreateDate = "2026-01-01 00:00:00";

// The catalogue's tables, in the order they are copied to a server.
const char* const kCatalogueTables[] = {"Categories", "Subcategories", "Objects", "Prices",  "Pictures",
                                        "Symbols",    "Render",        "Lighting", "PolyType", "LaborRate"};

// Sizes are stored as text with an inch mark. to_chars writes the shortest form that reads back to
// the same number and takes no notice of the locale, so 36.0 becomes 36" and 4.5 becomes 4.5" on
// any machine.
std::string inches(double value)
{
    // The shortest form of a double needs at most 24 characters, so 32 are enough; the zero below
    // is for a conversion that reports an error.
    char buffer[32];
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return (ec == std::errc() ? std::string(buffer, p) : std::string("0")) + "\"";
}

// Takes its own copy of the zones so that sorting leaves the table's row as it was: 7, 5, 6 gives
// "5,6,7". A repeated zone stays repeated, and no zones give an empty text, not a null.
std::string zoneList(std::vector<int> zones)
{
    std::sort(zones.begin(), zones.end());
    std::string out;
    for (int z : zones)
        out += (out.empty() ? "" : ",") + std::to_string(z);
    return out;
}

// A picture without a thumbnail gets a null in the column and not a blob of length zero, so
// copyTable finds it with IsDBNull and hands the null on to the server.
void bindOptional(CSqlCommand& cmd, const char* name, const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        cmd.AddNullParameter(name);
    else
        cmd.AddParameter(name, bytes);
}

// Replaces the schema's tree with the catalogue's. It runs first inside the transaction of
// WriteDatabases, so that the categories and subcategories are in place before the objects that
// carry their ids.
void writeTree(CSqlConnection& c, const Tables& t)
{
    CSqlCommand cmd(c);
    // The schema's small starting tree gives way to the catalogue's own.
    for (const char* table : {"Categories", "Subcategories", "PolyType", "LaborRate"})
        cmd.ExecuteNonQuery(std::string("delete from ") + table);
    for (const Category& k : t.categories) {
        // The statement is set again for each row before its parameters are bound; keep that order
        // when adding a column. Updateable is 0 for the whole delivered tree.
        cmd.SetStatement("insert into Categories (CategoryID, Category, DisplayName, Updateable)"
                         " values (@CategoryID, @Category, @DisplayName, 0)");
        cmd.AddParameter("@CategoryID", k.id);
        cmd.AddParameter("@Category", k.name);
        cmd.AddParameter("@DisplayName", k.displayName);
        cmd.ExecuteNonQuery();
    }
    for (const Subcategory& s : t.subcategories) {
        // Columns that are the same for every starter subcategory stand in the statement as
        // constants: no discount, Updateable, LaborType and CostMethod 0, no DisplayName,
        // Multiplier 1. The rest come from the row.
        cmd.SetStatement("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, SubcategoryDiscount,"
                         " ImagePath, PlannerSLB, Updateable, LaborType, RateID, DisplayName, CostMethod, Multiplier)"
                         " values (@SubcategoryID, @CategoryID, @Subcategory, 0, @ImagePath, @PlannerSLB, 0, 0,"
                         " @RateID, NULL, 0, 1)");
        cmd.AddParameter("@SubcategoryID", s.id);
        cmd.AddParameter("@CategoryID", s.categoryId);
        cmd.AddParameter("@Subcategory", s.name);
        // The stored path ends with a backslash: for the folder Trees it is the delivered head
        // followed by Trees\. The head must stay exactly kDeliveredImagePath, because the programs
        // look for it when they put the user's folder in its place.
        cmd.AddParameter("@ImagePath", std::string(kDeliveredImagePath) + s.imageFolder + "\\");
        cmd.AddParameter("@PlannerSLB", s.plannerSlb);
        cmd.AddParameter("@RateID", s.rateId);
        cmd.ExecuteNonQuery();
    }
    for (const PolyType& p : t.polyTypes) {
        cmd.SetStatement("insert into PolyType (PolyID, PolyGroup, SubcategoryIDList)"
                         " values (@PolyID, @PolyGroup, @SubcategoryIDList)");
        cmd.AddParameter("@PolyID", p.id);
        cmd.AddParameter("@PolyGroup", p.group);
        cmd.AddParameter("@SubcategoryIDList", p.subcategoryList);
        cmd.ExecuteNonQuery();
    }
    for (const LaborRate& l : t.laborRates) {
        cmd.SetStatement("insert into LaborRate (RateID, Description, Rate) values (@RateID, @Description, @Rate)");
        cmd.AddParameter("@RateID", l.id);
        cmd.AddParameter("@Description", l.description);
        cmd.AddParameter("@Rate", l.rate);
        cmd.ExecuteNonQuery();
    }
}

// Writes the objects before the prices and lights, which refer to them by ObjectID. The ids come
// from the tables and are not handed out by the database.
void writeObjects(CSqlConnection& c, const Tables& t)
{
    CSqlCommand cmd(c);
    for (const Object& o : t.objects) {
        // The order of the names must match the order of the values, constants included. After
        // @GrowthSpeed come Favorites and ChangedFlag 0, an empty HorticopiaID and three Include
        // flags of 1; after @SpanishName come LaborType, RateID and CostMethod as null and
        // Multiplier 1.
        cmd.SetStatement(
            "insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName, TypicalHeight, MaximumHeight,"
            " Width, ClimateZones, FlowerColor, FlowerSeason, Sun, Color, Soil, Classification, Description,"
            " GrowthSpeed, Favorites, ChangedFlag, HorticopiaID, IncludeInQuote, IncludeInPlantList,"
            " IncludeInSupplyForm, CareInformation, ImageContributor, ContributorWebSite, LinkToExternal,"
            " Updateable, SpanishName, LaborType, RateID, CostMethod, Multiplier)"
            " values (@ObjectID, @SubcategoryID, @CommonName, @BotanicalName, @TypicalHeight, @MaximumHeight,"
            " @Width, @ClimateZones, @FlowerColor, @FlowerSeason, @Sun, @Color, @Soil, @Classification,"
            " @Description, @GrowthSpeed, 0, 0, '', 1, 1, 1, @CareInformation, @ImageContributor, '', '', 0,"
            " @SpanishName, NULL, NULL, NULL, 1)");
        cmd.AddParameter("@ObjectID", o.id);
        cmd.AddParameter("@SubcategoryID", o.subcategoryId);
        cmd.AddParameter("@CommonName", o.commonName);
        cmd.AddParameter("@BotanicalName", o.botanicalName);
        cmd.AddParameter("@TypicalHeight", o.typicalHeight);
        cmd.AddParameter("@MaximumHeight", o.maximumHeight);
        cmd.AddParameter("@Width", o.width);
        cmd.AddParameter("@ClimateZones", zoneList(o.zones));
        cmd.AddParameter("@FlowerColor", o.flowerColor);
        cmd.AddParameter("@FlowerSeason", o.flowerSeason);
        cmd.AddParameter("@Sun", o.sun);
        cmd.AddParameter("@Color", o.color);
        cmd.AddParameter("@Soil", o.soil);
        cmd.AddParameter("@Classification", o.classification);
        cmd.AddParameter("@Description", o.description);
        cmd.AddParameter("@GrowthSpeed", o.growthSpeed);
        cmd.AddParameter("@CareInformation", o.careInformation);
        cmd.AddParameter("@ImageContributor", kImageContributor);
        cmd.AddParameter("@SpanishName", o.spanishName);
        cmd.ExecuteNonQuery();
    }
    for (const Price& p : t.prices) {
        // @ListPrice stands twice, for ListPrice and for NetPrice, which fits the Discount of 0: a
        // list price of 20 gives a net price of 20. One bound value serves both places.
        cmd.SetStatement("insert into Prices (ObjectID, SKU, SizeOrUnit, DefaultSizeOrUnit, EnglishOrMetric,"
                         " ListPrice, NetPrice, Cost, DeliveryCharge, InstallationCharge, GuaranteeCharge,"
                         " LaborCharge, Discount, Taxable, Supplier, ChangedFlag, Availability, LaborHours)"
                         " values (@ObjectID, @SKU, @SizeOrUnit, @DefaultSizeOrUnit, 1, @ListPrice, @ListPrice,"
                         " @Cost, 0, @InstallationCharge, 0, 0, 0, 1, '', 0, 1, @LaborHours)");
        cmd.AddParameter("@ObjectID", p.objectId);
        cmd.AddParameter("@SKU", p.sku);
        cmd.AddParameter("@SizeOrUnit", p.sizeOrUnit);
        cmd.AddParameter("@DefaultSizeOrUnit", p.isDefault);
        cmd.AddParameter("@ListPrice", p.listPrice);
        cmd.AddParameter("@Cost", p.cost);
        cmd.AddParameter("@InstallationCharge", p.installation);
        cmd.AddParameter("@LaborHours", p.laborHours);
        cmd.ExecuteNonQuery();
    }
    for (const Light& l : t.lights) {
        // A light needs a row of its own besides its object; columns other than ObjectID are left
        // to the defaults of the schema.
        cmd.SetStatement("insert into Lighting (ObjectID) values (@ObjectID)");
        cmd.AddParameter("@ObjectID", l.objectId);
        cmd.ExecuteNonQuery();
    }
}

// Must run after writeObjects, whose ids these rows carry. Each of the three lists may be empty,
// as when the generator is built without symbols or pictures; its table then gets no rows from
// here.
void writeMedia(CSqlConnection& c, const std::vector<SymbolPlace>& symbols, const std::vector<Picture>& pictures,
                const std::vector<Render>& renders)
{
    CSqlCommand cmd(c);
    for (const Picture& p : pictures) {
        cmd.SetStatement("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason, ChangedFlag,"
                         " Thumbnail, BigThumbnail, Favorites, Default)"
                         " values (@ObjectID, @PictureFileName, @PictureIndex, -1, 0, @Thumbnail, @BigThumbnail, 0,"
                         " @IsDefault)");
        cmd.AddParameter("@ObjectID", p.objectId);
        cmd.AddParameter("@PictureFileName", p.fileName);
        cmd.AddParameter("@PictureIndex", p.index);
        bindOptional(cmd, "@Thumbnail", p.thumbnail);
        bindOptional(cmd, "@BigThumbnail", p.bigThumbnail);
        // Picture numbers start at 1, and the first is the one shown by default: index 1 binds
        // true, index 2 false. An object whose numbering started elsewhere would have no default
        // picture.
        cmd.AddParameter("@IsDefault", p.index == 1);
        cmd.ExecuteNonQuery();
    }
    for (const SymbolPlace& s : symbols) {
        // The symbols are in their libraries already: nothing is left for the
        // planner's import to take over.
        cmd.SetStatement("insert into Symbols (ObjectID, SymbolImageIndex, SymbolSizeLength, SymbolSizeWidth,"
                         " SymbolImported, ChangedFlag)"
                         " values (@ObjectID, @SymbolImageIndex, @SymbolSizeLength, @SymbolSizeWidth, 1, 0)");
        cmd.AddParameter("@ObjectID", s.objectId);
        cmd.AddParameter("@SymbolImageIndex", s.index);
        // Length and width go in as text with an inch mark, so 48 is stored as 48" and not as a
        // number.
        cmd.AddParameter("@SymbolSizeLength", inches(s.lengthInches));
        cmd.AddParameter("@SymbolSizeWidth", inches(s.widthInches));
        cmd.ExecuteNonQuery();
    }
    for (const Render& r : renders) {
        cmd.SetStatement("insert into Render (ObjectID, HandImage, PastelImage, WaterColorImage, PhotoImage)"
                         " values (@ObjectID, @HandImage, @PastelImage, @WaterColorImage, @PhotoImage)");
        cmd.AddParameter("@ObjectID", r.objectId);
        cmd.AddParameter("@HandImage", r.hand);
        cmd.AddParameter("@PastelImage", r.pastel);
        cmd.AddParameter("@WaterColorImage", r.waterColor);
        cmd.AddParameter("@PhotoImage", r.photo);
        cmd.ExecuteNonQuery();
    }
}

// Works for any row type with an objectId, so symbols, pictures and render rows share it. It stops
// at the first unknown id and puts what into the text, as in "a picture names the object 57, which
// the tables lack".
template <class T>
bool knownObjects(const Tables& t, const std::vector<T>& rows, const char* what, std::string& error)
{
    for (const T& r : rows) {
        if (!t.FindObject(r.objectId)) {
            error = std::string("a ") + what + " names the object " + std::to_string(r.objectId) +
                    ", which the tables lack";
            return false;
        }
    }
    return true;
}

// Sorting brings equal ids side by side, where adjacent_find sees them: 12, 7, 12 becomes 7, 12,
// 12 and the error names 12. With several repeated ids the lowest is named, whatever the order of
// the input.
bool oneSymbolEach(const std::vector<SymbolPlace>& symbols, std::string& error)
{
    std::vector<int> ids;
    for (const SymbolPlace& s : symbols)
        ids.push_back(s.objectId);
    std::sort(ids.begin(), ids.end());
    const auto twice = std::adjacent_find(ids.begin(), ids.end());
    if (twice != ids.end()) {
        error = "the object " + std::to_string(*twice) + " has two symbols";
        return false;
    }
    return true;
}

// The cast to unsigned char is needed because tolower is undefined for a negative char, which a
// byte above 127 can be.
std::string lowered(const char* text)
{
    std::string s(text);
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Compares without regard to case and throws when nothing matches, so a misspelt name in
// kCatalogueTables ends the copy instead of leaving a table out. The reference points into the
// list that Tables gives, so that list has to outlive the call.
const HvDbSchema::Table& schemaTable(const char* name)
{
    for (const HvDbSchema::Table& t : HvDbSchema::Tables(eDatabase::Object))
        if (lowered(t.name) == lowered(name))
            return t;
    throw CException(std::string("the schema has no table ") + name);
}

// One value for each pair of getter and parameter type that copyTable uses; a new value needs a
// case in its switch.
enum class Kind { Int, Number, YesNo, Binary, Date, Text };

// Goes by the start of the type, so a length or further words after the name do not matter:
// "varchar(50)" falls through to Text. A new schema type that is not text needs a test here, or
// its column is read with GetString.
Kind kindOf(const char* type)
{
    const std::string t = lowered(type);
    // With the start position 0, rfind can match only at the head of the text. That is why
    // smallint has its own test beside int.
    auto starts = [&](const char* head) { return t.rfind(head, 0) == 0; };
    if (starts("counter") || starts("int") || starts("smallint"))
        return Kind::Int;
    if (starts("double") || starts("real") || starts("money") || starts("currency"))
        return Kind::Number;
    if (starts("bit"))
        return Kind::YesNo;
    if (starts("image"))
        return Kind::Binary;
    if (starts("datetime"))
        return Kind::Date;
    return Kind::Text;
}

// Copies every row of one table between two databases of the same schema,
// column by column with the schema's types.
void copyTable(CSqlConnection& from, CSqlConnection& to, const char* name)
{
    // The schema's column list drives the select, the insert and the choice of getter, so one
    // index i means the same column in all three. A column added to the schema is copied without a
    // change here.
    const HvDbSchema::Table& table = schemaTable(name);
    std::string columns;
    std::string values;
    // Builds the two lists in step: for three columns, values becomes "@p0, @p1, @p2".
    for (size_t i = 0; i < table.columns.size(); ++i) {
        columns += (i ? ", " : "") + std::string(table.columns[i].name);
        values += (i ? ", @p" : "@p") + std::to_string(i);
    }
    // The command is a temporary that ends with this statement, while the reader it returned goes
    // on being read below.
    CSqlDataReader r = CSqlCommand("select " + columns + " from " + name, from).ExecuteQuery();
    CSqlCommand cmd(to);
    const std::string insert = std::string("insert into ") + name + " (" + columns + ") values (" + values + ")";
    while (r.Read()) {
        cmd.SetStatement(insert);
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const int col = static_cast<int>(i);
            const std::string p = "@p" + std::to_string(i);
            // Nulls are passed on before a getter is chosen, so an absent value does not turn into
            // 0 or an empty text on the server.
            if (r.IsDBNull(col)) {
                cmd.AddNullParameter(p);
                continue;
            }
            switch (kindOf(table.columns[i].type)) {
            case Kind::Int: cmd.AddParameter(p, r.GetInt32(col)); break;
            case Kind::Number: cmd.AddParameter(p, r.GetDouble(col)); break;
            case Kind::YesNo: cmd.AddParameter(p, r.GetBoolean(col)); break;
            case Kind::Binary: cmd.AddParameter(p, r.GetBinary(col)); break;
            case Kind::Date: cmd.AddParameter(p, r.GetDateTime(col)); break;
            case Kind::Text: cmd.AddParameter(p, r.GetString(col)); break;
            }
        }
        cmd.ExecuteNonQuery();
    }
}

// The table name is joined into the statement as it stands, so pass fixed names only. A result
// without a row counts as 0.
int count(CSqlConnection& c, const char* table)
{
    CSqlDataReader r = CSqlCommand(std::string("select count(*) from ") + table, c).ExecuteQuery();
    return r.Read() ? r.GetInt32(0) : 0;
}

} // namespace

bool WriteDatabases(const Tables& tables, const std::vector<SymbolPlace>& symbols,
                    const std::vector<Picture>& pictures, const std::vector<Render>& renders,
                    const std::string& databaseFolder, std::string& error)
{
    // These checks come before the folder and the files are made, so input they turn down leaves
    // nothing on disk.
    if (!knownObjects(tables, symbols, "symbol", error) || !knownObjects(tables, pictures, "picture", error) ||
        !knownObjects(tables, renders, "render row", error) || !oneSymbolEach(symbols, error))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(databaseFolder, ec);
    if (ec) {
        error = "Cannot create the folder " + databaseFolder + ": " + ec.message();
        return false;
    }
    try {
        for (eDatabase db : {eDatabase::Object, eDatabase::Quote, eDatabase::Greenhouse}) {
            const std::string path = AppendPathEx(databaseFolder, HvDbSchema::FileName(db));
            // An existing file is refused, not overwritten. On false the generator removes its
            // whole work folder, with the files of earlier passes in it.
            if (std::filesystem::exists(path, ec)) {
                error = path + " exists already";
                return false;
            }
            CSqlConnection c;
            c.SetDatabaseFile(path, true);
            c.Open();
            HvDbSchema::Create(c, db);
            if (db == eDatabase::Object) {
                // The transaction and its command end with this block, before the vacuum below:
                // SQLite refuses to vacuum while a transaction is open.
                CSqlTransaction tx(c);
                writeTree(c, tables);
                writeObjects(c, tables);
                writeMedia(c, symbols, pictures, renders);
                CSqlCommand cmd(c);
                // Without a where clause this sets the date in every row that the schema put into
                // Favorites.
                cmd.SetStatement("update Favorites set CreateDate = @CreateDate");
                cmd.AddParameter("@CreateDate", CSqlDateTime::Parse(kCreateDate));
                cmd.ExecuteNonQuery();
                // Comes after the last row with an id of its own and before the commit, as in
                // FillServer.
                HvDbSchema::SyncCounters(c, db);
                tx.Commit();
            }
            // Rewritten whole, so that no page keeps the bytes of a row the
            // seed wrote and a later statement changed.
            CSqlCommand(c).ExecuteNonQuery("vacuum");
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool FillServer(const std::string& objectFile, CSqlConnection& object, CSqlConnection& quote,
                CSqlConnection& greenhouse, std::string& error)
{
    try {
        if (!std::filesystem::is_regular_file(objectFile)) {
            error = "File not found: " + objectFile;
            return false;
        }
        CSqlConnection file;
        file.SetDatabaseFile(objectFile, false);
        file.Open();
        // The tables must exist before the objects can be counted. The other two databases are not
        // touched until the count has come out as 0.
        HvDbSchema::CreateIfEmpty(object, eDatabase::Object);
        const int present = count(object, "Objects");
        if (present > 0) {
            error = "The server's object database holds " + std::to_string(present) +
                    " objects already: the starter catalogue is only loaded into a catalogue without objects.";
            return false;
        }
        HvDbSchema::CreateIfEmpty(quote, eDatabase::Quote);
        HvDbSchema::CreateIfEmpty(greenhouse, eDatabase::Greenhouse);
        // Covers the object database alone. Tables made by the CreateIfEmpty calls above were made
        // before it began, so they are not part of what a failed copy takes back.
        CSqlTransaction tx(object);
        CSqlCommand cmd(object);
        // The schema's small starting tree gives way to the catalogue's own.
        for (const char* table : {"Categories", "Subcategories", "PolyType", "LaborRate"})
            cmd.ExecuteNonQuery(std::string("delete from ") + table);
        for (const char* table : kCatalogueTables)
            copyTable(file, object, table);
        HvDbSchema::SyncCounters(object, eDatabase::Object);
        tx.Commit();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

} // namespace StarterCatalogue
