/*
 * Answers questions about the catalogue's objects, categories, prices, climate zones, favourites,
 * saved defaults and pictures, and makes the few changes to them. A method usually creates its own
 * query on the connection held by the HvDb base and owns it through a unique_ptr, so no open query
 * outlives the call. Missing rows are reported by value: -1, an empty string, false or an empty
 * array. Where several statements must agree with each other, a CSqlReadTransaction spans them.
 * Changes go through an HvUpdate placed on the row just read, or through ExecuteNonQuery.
 */
#include "util/db/HvDbObject.h"
#include "util/db/HvStarterCatalogue.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <strings.h>
#include <algorithm>

#include "base/hv/HvArray.h"
#include "base/hv/HvData.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CatalogPicture.h"
#include "util/shared/CFormat.h"
#include "util/shared/CHvUIBmp.h"
#include "util/shared/CHvUtilFile.h"

namespace {

// Starting from INT_MIN keeps the answer right for negative ids: -3 and -1 give -1. An empty array
// would then give INT_MIN, so it answers 0 instead.
int maximum(const PfArray<int>& ids)
{
    int m = INT_MIN;
    for (int v : ids)
        m = v > m ? v : m;
    return ids.IsEmpty() ? 0 : m;
}

// The columns RenderData may read. A column name cannot be bound as a parameter, so it has to be
// joined into the statement, and only these spellings are.
const char* const kRenderColumns[] = {"HandImage",          "PastelImage",  "WaterColorImage", "PhotoImage",
                                      "ColoredPencilImage", "StylizedImage"};

} // namespace

HvDbObject::HvDbObject(const std::string& databaseFile) : HvDb(databaseFile) {}
HvDbObject::HvDbObject(const std::string& source, int connectionType) : HvDb(source, connectionType) {}
HvDbObject::~HvDbObject() = default;

// Statements that answer with the first or last of several rows, or with a
// list, read in key order: a server hands rows out in no fixed order (a
// changed row moves), and every engine must give the same answer.
std::string HvDbObject::First(const std::string& statement, const HvDbParams& params)
{
    // No row and an empty first column give the same answer. A caller that must tell them apart
    // has to look at Read itself, as ObjectName and GetDefaultValue do.
    std::unique_ptr<HvQuery> q(CreateQuery(statement, params, GetFrame()));
    return q->Read() ? q->GetString(0) : std::string();
}

// --- names and identity ---

std::string HvDbObject::Name(int objectId, Hv::eDbName kind)
{
    // Whole statements, not joined on every call: a name is asked for per
    // symbol shown.
    static const std::string kByKind[] = {"Select CommonName from Objects where ObjectID = @ObjectID",
                                          "Select BotanicalName from Objects where ObjectID = @ObjectID",
                                          "Select SpanishName from Objects where ObjectID = @ObjectID"};
    const std::string* statement = nullptr;
    // A kind other than these three is answered before any query is made.
    switch (kind) {
    case Hv::kCommonName: statement = &kByKind[0]; break;
    case Hv::kBotanicalName: statement = &kByKind[1]; break;
    case Hv::kSpanishName: statement = &kByKind[2]; break;
    default: return {};
    }
    return First(*statement, {{"@ObjectID", objectId}});
}

// Each output may be null and is then skipped. When the object does not exist, the outputs keep
// what the caller had in them, so they count only after true.
bool HvDbObject::ObjectName(int objectId, std::string* common, std::string* botanical, std::string* zones)
{
    CSqlCommand cmd("Select CommonName, BotanicalName, ClimateZones"
                    "  from Objects"
                    " where ObjectID = @ObjectID",
                    Connection());
    cmd.AddParameter("@ObjectID", objectId);
    CSqlDataReader r = cmd.ExecuteQuery();
    if (!r.Read())
        return false;
    if (common)
        *common = r.GetString(0);
    if (botanical)
        *botanical = r.GetString(1);
    if (zones)
        *zones = r.GetString(2);
    return true;
}

// Translates a common name to the botanical one, or the other way round, and returns the object's
// id. When several objects share the name, the lowest ObjectID decides. Without a match the name
// is handed back unchanged with -1, so converted can be shown either way.
int HvDbObject::convertPlantName(const std::string& name, std::string* converted, bool fromCommon)
{
    // Names of 31 characters and more were cut by older programs: match by pattern.
    size_t characters = 0;
    // Counts characters, not bytes: a UTF-8 continuation byte has the form 10xxxxxx, which the
    // mask 0xC0 turns into 0x80. "Piñon" has six bytes but counts as five; by bytes, a name with
    // accents would reach the limit too early.
    for (char c : name)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0; // UTF-8 lead bytes
    const bool longName = characters > 30;
    std::string sql = fromCommon ? "select BotanicalName, ObjectID   from Objects" : "select CommonName, ObjectID   from Objects";
    if (fromCommon)
        sql += longName ? "  where CommonName like (@Pattern)" : "  where CommonName = @Pattern";
    else
        sql += longName ? "  where BotanicalName like (@Pattern)" : "  where BotanicalName = @Pattern";
    sql += " order by ObjectID";
    CSqlCommand cmd(sql, Connection());
    cmd.AddParameter("@Pattern", name);
    CSqlDataReader r = cmd.ExecuteQuery();
    if (r.Read()) {
        if (converted)
            *converted = r.GetString(0);
        return r.GetInt32(1);
    }
    if (converted)
        *converted = name;
    return -1;
}

// A name shared by two or more objects is as unusable as an unknown one: both give -1, so an id
// from here belongs to exactly one object.
int HvDbObject::ObjectID(const std::string& name, Hv::eDbName kind)
{
    static const std::string kByKind[] = {"Select ObjectID from Objects where CommonName = @Name",
                                          "Select ObjectID from Objects where BotanicalName = @Name",
                                          "Select ObjectID from Objects where SpanishName = @Name"};
    const std::string* statement = nullptr;
    switch (kind) {
    case Hv::kCommonName: statement = &kByKind[0]; break;
    case Hv::kBotanicalName: statement = &kByKind[1]; break;
    case Hv::kSpanishName: statement = &kByKind[2]; break;
    default: return -1;
    }
    std::unique_ptr<HvQuery> q(CreateQuery(*statement, {{"@Name", name}}, GetFrame()));
    // Exactly one: a second row is looked for, not every row counted.
    if (!q->Read())
        return -1;
    // The id is taken before the second Read, which moves the query off this row.
    const int id = q->GetInteger(0, -1);
    return q->Read() ? -1 : id;
}

int HvDbObject::ObjectNamesAndIDs(PfArray<std::string>& names, PfArray<int>& ids, Hv::eDbName)
{
    // The two arrays run in parallel: entry i of both belongs to the same object. The ids come out
    // ascending, which is the order that ClimateZones with a list of ids needs.
    names.RemoveAll();
    ids.RemoveAll();
    CSqlReadTransaction read(Connection());
    std::unique_ptr<HvQuery> q(CreateQuery("Select ObjectID, CommonName from Objects order by ObjectID", GetFrame()));
    while (q->Read()) {
        ids.Add(q->GetInteger(0, -1));
        // Moved in, not copied: the index of the whole catalogue is read at start-up.
        names.Add(std::string());
        names[names.GetCount() - 1] = q->GetString(1);
    }
    return ids.GetCount();
}

bool HvDbObject::IsValid(int objectId)
{
    std::unique_ptr<HvQuery> q(
        CreateQuery("Select Classification from Objects where ObjectID = @ObjectID", {{"@ObjectID", objectId}}, GetFrame()));
    // The row's existence is the answer; the value of Classification plays no part.
    return q->Read();
}

int HvDbObject::MaximumObjectID()
{
    // MAX over an empty table still answers with one row, holding null, so Read alone does not
    // show that there are no objects; the -1 handed to GetInteger is for that case.
    std::unique_ptr<HvQuery> q(CreateQuery("Select MAX(ObjectID) From Objects", GetFrame()));
    return q->Read() ? q->GetInteger(0, -1) : -1;
}

std::string HvDbObject::Classification(int objectId)
{
    return First("Select Classification from Objects where ObjectID = @ObjectID", {{"@ObjectID", objectId}});
}

// --- categories ---

std::string HvDbObject::Category(int categoryId)
{
    std::unique_ptr<HvQuery> q(CreateQuery("Select Category, DisplayName from Categories where CategoryID = @CategoryID",
                                           {{"@CategoryID", categoryId}}, GetFrame()));
    if (!q->Read())
        return {};
    // Only a null DisplayName falls back to Category; one that is stored but empty is not
    // replaced.
    return q->IsDBNull(1) ? q->GetString(0) : q->GetString(1);
}

int HvDbObject::Categories(PfArray<int>& ids, PfArray<std::string>& names)
{
    std::unique_ptr<HvQuery> q(CreateQuery("Select CategoryID,Category, DisplayName from Categories order by CategoryID", GetFrame()));
    // A query that could not be made leaves the caller's arrays as they were.
    if (!q->IsValid())
        return 0;
    ids.RemoveAll();
    while (q->Read()) {
        ids.Add(std::atoi(q->GetString(0).c_str()));
        names.Add(q->IsDBNull(2) ? q->GetString(1) : q->GetString(2));
    }
    // The result is the highest id, not the number of categories: ids 1, 2 and 7 give 7. The count
    // is that of the ids array.
    return maximum(ids);
}

int HvDbObject::Subcategories(PfArray<int>& ids, PfArray<std::string>& names)
{
    std::unique_ptr<HvQuery> q(CreateQuery("Select SubcategoryID,Subcategory from Subcategories order by SubcategoryID", GetFrame()));
    if (!q->IsValid())
        return 0;
    ids.RemoveAll();
    while (q->Read()) {
        ids.Add(std::atoi(q->GetString(0).c_str()));
        names.Add(q->GetString(1));
    }
    // The highest SubcategoryID here as well, while the overload for one category returns the
    // number of names.
    return maximum(ids);
}

int HvDbObject::Subcategories(int categoryId, PfArray<std::string>& names)
{
    names.RemoveAll();
    std::unique_ptr<HvQuery> q(CreateQuery("Select Subcategory from Subcategories where CategoryID = @CategoryID order by SubcategoryID",
                                           {{"@CategoryID", categoryId}}, GetFrame()));
    while (q->Read())
        names.Add(q->GetString(0));
    return names.GetCount();
}

// The library column is matched regardless of letter case, as the planner
// finds a subcategory's library file.
int HvDbObject::LibrarySubcategories(const std::string& library, PfArray<int>& ids)
{
    ids.RemoveAll();
    std::unique_ptr<HvQuery> q(CreateQuery("Select SubcategoryID from Subcategories where lower(PlannerSLB) = lower(@PlannerSLB) "
                                           "order by SubcategoryID",
                                           {{"@PlannerSLB", library}}, GetFrame()));
    while (q->Read())
        ids.Add(q->GetInteger(0, -1));
    return ids.GetCount();
}

// Goes from the object to its SubcategoryID and from there to the subcategory's row. The read
// transaction makes both statements see the same state, so the row found is the one the object
// pointed to. The fields of data are written only after both rows were found; on false it is
// unchanged.
bool HvDbObject::SubCategoryData(int objectId, CSubCategoryData* data)
{
    if (objectId == -1 || !data)
        return false;
    CSqlReadTransaction read(Connection());
    int sub = -1;
    {
        std::unique_ptr<HvQuery> q(CreateQuery("Select SubcategoryID from Objects where ObjectID = @ObjectID",
                                               {{"@ObjectID", objectId}}, GetFrame()));
        if (!q->Read())
            return false;
        sub = q->GetInteger(0, -1);
    }
    if (sub == -1)
        return false;
    // The columns are named, in the positions the delivered table had them,
    // so that a database whose columns were added in another order reads the same.
    std::unique_ptr<HvQuery> q(CreateQuery(
        "Select SubcategoryID, CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB,"
        " Updateable, LaborType, RateID, CostMethod, DisplayName from Subcategories where SubcategoryID = @SubcategoryID",
        {{"@SubcategoryID", sub}}, GetFrame()));
    if (!q->Read())
        return false;
    // The indexes below follow the column list of the statement: 5 is PlannerSLB and 10 is
    // DisplayName. Reordering that list means changing them too.
    data->m_subcategoryID = sub;
    data->m_categoryID = q->GetInteger(1, -1);
    data->m_symbolLibrary = q->GetString(5);
    data->m_name = q->IsDBNull(10) ? q->GetString(2) : q->GetString(10);
    // An empty discount leaves m_discount as it was, so that field may still hold the caller's
    // earlier value when the same structure is filled repeatedly.
    const std::string discount = q->GetString(3);
    if (!discount.empty())
        data->m_discount = static_cast<float>(HvData::LeadingDouble(discount.c_str()));
    data->m_imageFolder = q->GetString(4);
    return true;
}

// Follows a group to its list of subcategories, and each of those to its objects joined with their
// prices. There is one entry per price row, so an object with three prices appears three times,
// with the same name and three price ids. False means either an unknown group or a group without
// priced objects.
bool HvDbObject::PolyNamesAndPriceIDs(const std::string& group, PfArray<std::string>& names, PfArray<int>& priceIds)
{
    names.RemoveAll();
    priceIds.RemoveAll();
    CSqlReadTransaction read(Connection());
    std::string list;
    {
        std::unique_ptr<HvQuery> q(CreateQuery("Select SubcategoryIDList from PolyType where PolyGroup = @PolyGroup",
                                               {{"@PolyGroup", group}}, GetFrame()));
        if (!q->Read())
            return false;
        list = q->GetString(0);
    }
    // Every number of the list, whatever separates them ("4, 5" is two).
    HvIntArray subcategories;
    HvParse::List(list.c_str(), subcategories, 0);
    for (int sub : subcategories) {
        std::unique_ptr<HvQuery> q(CreateQuery("Select CommonName, PriceID from Objects inner join Prices on "
                                               "Objects.ObjectID = Prices.ObjectID where SubcategoryID = @SubcategoryID"
                                               " order by Objects.ObjectID, PriceID",
                                               {{"@SubcategoryID", sub}}, GetFrame()));
        // Of the names that begin with an underscore, only the first row of each subcategory is
        // kept. Rows "_Mulch", "_Mulch", "Bark" give "_Mulch" and "Bark". The flag starts anew for
        // each subcategory, so the next one may add its own.
        bool underscoreTaken = false;
        while (q->Read()) {
            const std::string name = q->GetString(0);
            if (!name.empty() && name[0] == '_') {
                if (underscoreTaken)
                    continue;
                underscoreTaken = true;
            }
            names.Add(name);
            priceIds.Add(q->GetInteger(1, -1));
        }
    }
    return !names.IsEmpty();
}

// --- sizes and prices ---

std::string HvDbObject::DefaultPlantSize(int objectId)
{
    std::unique_ptr<HvQuery> q(CreateQuery("Select SizeOrUnit,DefaultSizeOrUnit from Prices where ObjectID = @ObjectID order by PriceID",
                                           {{"@ObjectID", objectId}}, GetFrame()));
    // The first row marked as default wins, in PriceID order; without a marked row the size is
    // empty.
    while (q->Read())
        if (q->GetInteger(1, 0) != 0)
            return q->GetString(0);
    return {};
}

// Either output may be null, and the rows are still walked and counted. The loop does not stop at
// a marked row, so when several are marked as default the one with the highest PriceID is
// reported.
int HvDbObject::PlantSizes(int objectId, PfArray<std::string>* sizes, std::string* defaultSize)
{
    if (sizes)
        sizes->RemoveAll();
    if (defaultSize)
        defaultSize->clear();
    std::unique_ptr<HvQuery> q(CreateQuery("Select SizeOrUnit,DefaultSizeOrUnit from Prices where ObjectID = @ObjectID order by PriceID",
                                           {{"@ObjectID", objectId}}, GetFrame()));
    if (!q->IsValid())
        return 0;
    while (q->Read()) {
        const std::string size = q->GetString(0);
        if (sizes)
            sizes->Add(size);
        if (defaultSize && q->GetInteger(1, 0) != 0)
            *defaultSize = size;
    }
    return q->GetRowCount();
}

std::string HvDbObject::Price(int objectId, bool formatted)
{
    const std::string price =
        First("Select ListPrice from Prices where DefaultSizeOrUnit <> 0 and ObjectID = @ObjectID order by PriceID", {{"@ObjectID", objectId}});
    // A missing price stays empty even when formatting is asked for; otherwise it would be
    // converted like a number and shown as an amount.
    if (price.empty() || !formatted)
        return price;
    return CFormat::FormatCurrency(HvData::LeadingDouble(price.c_str()));
}

// Gives -1 when the object has no price row of that size; of several such rows, the one with the
// lowest PriceID is taken.
int HvDbObject::PriceID(int objectId, const std::string& size)
{
    std::unique_ptr<HvQuery> q(CreateQuery("Select PriceID from Prices where ObjectID = @ObjectID and SizeOrUnit = @SizeOrUnit order by PriceID",
                                           {{"@ObjectID", objectId}, {"@SizeOrUnit", size}}, GetFrame()));
    return q->Read() ? q->GetInteger(0, -1) : -1;
}

int HvDbObject::PriceID(int objectId)
{
    // Takes the object's first price row, whatever its size and whether or not it is marked as
    // default.
    std::unique_ptr<HvQuery> q(
        CreateQuery("Select PriceID from Prices where ObjectID = @ObjectID order by PriceID", {{"@ObjectID", objectId}}, GetFrame()));
    return q->Read() ? q->GetInteger(0, -1) : -1;
}

// --- climate zones ---

std::string HvDbObject::ClimateZones(int objectId)
{
    return First("Select ClimateZones from Objects where ObjectID = @ObjectID", {{"@ObjectID", objectId}});
}

// Sets bit n for zone n: "3,4,5" gives 8 + 16 + 32 = 56. Unlike ReadClimateZones, which ignores
// numbers outside 1 to 10, each piece between commas sets a bit here, and a piece that is no
// number counts as zone 0.
unsigned HvDbObject::ClimateZonesToFlag(const std::string& zones)
{
    unsigned mask = 0;
    size_t start = 0;
    // The comparison includes the end of the text, so an empty piece there is still read: "3,"
    // gives 8 + 1 = 9 and an empty text gives 1. After the last piece start is one past the size,
    // which ends the loop.
    while (start <= zones.size()) {
        size_t comma = zones.find(',', start);
        if (comma == std::string::npos)
            comma = zones.size();
        const int n = std::atoi(zones.substr(start, comma - start).c_str());
        // Shifting by a negative amount or by 32 and more is undefined for a 32-bit value, so the
        // number is first brought into 0 to 31: 34 sets bit 2 and -1 sets bit 31.
        mask |= 1u << (((n % 32) + 32) % 32);
        start = comma + 1;
    }
    return mask;
}

// The flags are indexed by ObjectID itself, so count has to be the highest id plus one for every
// object to get a place; objects beyond it are passed over. A negative count gives an empty array.
int HvDbObject::ClimateZones(int count, PfArray<unsigned int>& flags)
{
    flags.SetSize(count < 0 ? 0 : count);
    const int size = flags.GetSize();
    ReadClimateZones([size](int id) { return id >= 0 && id < size ? id : -1; }, flags);
    return flags.GetSize();
}

// The flags are in step with ids: flags[i] belongs to ids[i]. The ids must be ascending, since
// they are searched by halving; in an unsorted list objects would be missed and keep the value for
// all zones.
int HvDbObject::ClimateZones(const PfArray<int>& ids, PfArray<unsigned int>& flags)
{
    flags.SetSize(ids.GetSize());
    const int* first = ids.GetData();
    const int* last = first + ids.GetSize();
    ReadClimateZones(
        [first, last](int id) {
            // lower_bound gives the first entry not below id, which need not be equal to it, hence
            // the comparison. With ids 3, 8 and 12, object 8 gets place 1, and object 9 lands on
            // 12 and gets -1.
            const int* at = std::lower_bound(first, last, id);
            return at != last && *at == id ? static_cast<int>(at - first) : -1;
        },
        flags);
    return flags.GetSize();
}

// Reads the zones of the whole table in one pass instead of one query per object. The callers
// differ only in slot, which turns an ObjectID into a place in flags, or into a negative number
// for an object nobody asked about.
void HvDbObject::ReadClimateZones(const std::function<int(int)>& slot, PfArray<unsigned int>& flags)
{
    // Bits 1 to 10 set: 2048 - 2 = 2046. Bit 0 stays clear, as there is no zone 0.
    constexpr unsigned kAllZones = 2046; // zones 1 to 10
    // Filled in first, so an entry whose object has no row, or whose row has no zones text, counts
    // as growing in all zones.
    for (unsigned& f : flags)
        f = kAllZones;
    CSqlReadTransaction read(Connection());
    std::unique_ptr<HvQuery> q(CreateQuery("Select ObjectID, ClimateZones from Objects", GetFrame()));
    std::string text; // one text's room for every row
    while (q->Read()) {
        const int entry = slot(q->GetInteger(0, -1));
        if (entry < 0)
            continue;
        q->GetString(1, text);
        // Room for ten numbers of three digits with nine separators between them: 30 + 9 = 39.
        if (text.size() > 39)
            text.resize(39);
        // "1,2,3,4,5,6,7,8,9,10" has eleven digits and nine commas, 20 characters in all, so the
        // value set beforehand already fits and nothing is parsed.
        if (text.empty() || text.size() == 20) // the full list of the ten zones
            continue;
        // Up to ten zone numbers of at most three digits, each followed by
        // one separator of any kind; an entry that is no number reads as 0
        // and, like any number outside 1 to 10, names no zone.
        int zones[10] = {};
        const int read = HvParse::List(text.c_str(), 10, zones, 3);
        // The mask is built from nothing, not from the value set beforehand: "3,4" gives 8 + 16 =
        // 24. A text that names no valid zone therefore ends as 0, unlike an empty text, which
        // keeps all zones.
        unsigned mask = 0;
        for (int z = 0; z < read; ++z)
            if (zones[z] >= 1 && zones[z] <= 10)
                mask |= 1u << zones[z];
        flags[entry] = mask;
    }
}

// --- favourites ---

bool HvDbObject::IsFavorite(int objectId)
{
    // One row for the object is enough, whichever folder it is in.
    std::unique_ptr<HvQuery> q(
        CreateQuery("Select FolderID from FavoritesDetail where ObjectID = @ObjectID", {{"@ObjectID", objectId}}, GetFrame()));
    return q->Read();
}

int HvDbObject::Favorites(int folderId, PfArray<int>& ids)
{
    ids.RemoveAll();
    std::unique_ptr<HvQuery> q(
        CreateQuery("Select ObjectID from FavoritesDetail where FolderID=@FolderID order by ItemID", {{"@FolderID", folderId}}, GetFrame()));
    while (q->Read())
        ids.Add(q->GetInteger(0, -1));
    return ids.GetCount();
}

std::string HvDbObject::FavoriteFolderName(int folderId)
{
    return First("Select Name from Favorites where FolderID=@FolderID", {{"@FolderID", folderId}});
}

// The three arrays run in parallel, one entry per folder, and parentIds refers to the FolderID of
// another entry rather than to its position.
int HvDbObject::FavoriteFolders(PfArray<int>& folderIds, PfArray<int>& parentIds, PfArray<std::string>& names)
{
    folderIds.RemoveAll();
    parentIds.RemoveAll();
    names.RemoveAll();
    std::unique_ptr<HvQuery> q(CreateQuery("Select FolderID,ParentID,Name from Favorites order by FolderID", GetFrame()));
    while (q->Read()) {
        folderIds.Add(q->GetInteger(0, -1));
        parentIds.Add(q->GetInteger(1, -1));
        names.Add(q->GetString(2));
    }
    return folderIds.GetCount();
}

int HvDbObject::RootFavoriteFolder()
{
    // Stays 1 when no folder has a parent below 1. The loop reads to the end, so of several such
    // folders the highest FolderID is returned: 1 and 6 give 6.
    int root = 1;
    std::unique_ptr<HvQuery> q(CreateQuery("Select FolderID from Favorites where ParentID < 1 order by FolderID", GetFrame()));
    while (q->Read())
        root = q->GetInteger(0, root);
    return root;
}

namespace {

// Sets or clears an object's favourite flag; false when there is no such object.
bool markFavorite(HvDbObject& db, int objectId, bool favorite)
{
    // The update works on the row that Read has just reached, and index 0 is the first column of
    // this select. Without a successful Read there is no row to write to.
    std::unique_ptr<HvUpdate> u(db.CreateUpdate("Select Favorites from Objects where ObjectID = @ObjectID",
                                                {{"@ObjectID", objectId}}, db.GetFrame()));
    if (!u->Read())
        return false;
    u->SetBoolean(0, favorite);
    u->Update();
    return true;
}

} // namespace

bool HvDbObject::AddFavorite(int objectId)
{
    return markFavorite(*this, objectId, true);
}

bool HvDbObject::DeleteFavorite(int objectId)
{
    return markFavorite(*this, objectId, false);
}

// --- saved defaults ---

bool HvDbObject::GetDefaultValue(const std::string& type, const std::string& subtype, std::string& value)
{
    // The value is assigned only when a row exists, so a caller can put its own fallback in it
    // beforehand. A default saved as an empty text still answers true.
    std::unique_ptr<HvQuery> q(CreateQuery("Select SubtypeValue from Defaults where Type=@Type and Subtype=@Subtype",
                                           {{"@Type", type}, {"@Subtype", subtype}}, GetFrame()));
    if (!q->Read())
        return false;
    value = q->GetString(0);
    return true;
}

void HvDbObject::AddDefaultValue(const std::string& type, const std::string& subtype, const std::string& value)
{
    // Only the result of the lookup matters here; the old text is not used. It decides between
    // update and insert, so that saving the same type and subtype again changes the row rather
    // than adding a second one.
    std::string old;
    if (GetDefaultValue(type, subtype, old))
        ExecuteNonQuery("update Defaults set SubtypeValue=@SubtypeValue where Type = @Type and Subtype = @Subtype",
                        {{"@SubtypeValue", value}, {"@Type", type}, {"@Subtype", subtype}});
    else
        ExecuteNonQuery("insert into Defaults (Type, Subtype, SubtypeValue) values (@Type,@Subtype,@SubtypeValue)",
                        {{"@Type", type}, {"@Subtype", subtype}, {"@SubtypeValue", value}});
}

void HvDbObject::ResetDefaults()
{
    // Clears the defaults of every type; afterwards GetDefaultValue answers false until a value is
    // saved again.
    ExecuteNonQuery("delete from Defaults");
}

// --- lists, pictures and render images ---

void HvDbObject::InfoData(int infoType, PfArray<std::string>* names, PfArray<std::string>* displayNames, PfArray<int>* ids)
{
    if (names)
        names->RemoveAll();
    if (displayNames)
        displayNames->RemoveAll();
    if (ids)
        ids->RemoveAll();
    std::unique_ptr<HvQuery> q(CreateQuery("Select InfoID,InfoName,DisplayName from Info where InfoType = @InfoType order by InfoID",
                                           {{"@InfoType", infoType}}, GetFrame()));
    // One entry per row goes into each array that was passed, so those given stay parallel. A null
    // array is skipped without affecting the others.
    while (q->Read()) {
        if (ids)
            ids->Add(q->GetInteger(0, -1));
        if (names)
            names->Add(q->GetString(1));
        if (displayNames)
            displayNames->Add(q->GetString(2));
    }
}

bool HvDbObject::IsImageFile(int objectId)
{
    // Asks only about the picture with index 1 and only whether a file name is recorded; the disk
    // is not looked at.
    return !First("Select PictureFileName from Pictures where ObjectID = @ObjectID and PictureIndex = 1",
                  {{"@ObjectID", objectId}})
                .empty();
}

// A name without a folder is completed with the image folder of the object's subcategory. When
// that subcategory cannot be found the path is empty, because the bare name would point nowhere
// definite.
std::string HvDbObject::FullPicturePath(int objectId, const std::string& fileName)
{
    if (!CatalogPictureNeedsFolder(fileName))
        return fileName; // empty, or a full path already
    CSubCategoryData data;
    if (!SubCategoryData(objectId, &data))
        return {};
    return CatalogPicturePath(data.m_imageFolder, fileName);
}

std::string HvDbObject::ImageFilename(int objectId)
{
    if (objectId == -1)
        return {};
    // The file name and the folder come from separate statements, and this keeps them in one state
    // of the database. SubCategoryData opens a read transaction of its own on the same connection,
    // so these have to be able to nest.
    CSqlReadTransaction read(Connection());
    // Takes the lowest PictureIndex present, so an object whose first picture is not number 1
    // still gets one; PictureID settles a tie.
    const std::string name = First("Select PictureFileName from Pictures where ObjectID = @ObjectID order by PictureIndex, PictureID",
                                   {{"@ObjectID", objectId}});
    return FullPicturePath(objectId, name);
}

std::string HvDbObject::ImageFilenameByIndex(int objectId, int pictureIndex, bool, bool useThumbnail, CHvUIBmp* bitmap,
                                             int width, int height)
{
    // Opened as an update because the thumbnail may be written back to this same row further down.
    std::unique_ptr<HvUpdate> u(
        CreateUpdate("Select PictureFileName,Thumbnail from Pictures where ObjectID = @ObjectID and PictureIndex = @PictureIndex",
                     {{"@ObjectID", objectId}, {"@PictureIndex", pictureIndex}}, GetFrame()));
    if (!u->Read())
        return {};
    const std::string path = FullPicturePath(objectId, u->GetString(0));
    // Without a bitmap to fill, the path is returned as recorded, with no check that the file
    // exists; the paths further down answer empty for a missing file.
    if (path.empty() || !bitmap)
        return path;
    const bool exists = CHvUtilFile(path.c_str(), false).isFile(false);
    // The picture is loaded at its own size here: width and height are not used and the stored
    // thumbnail is not touched.
    if (!useThumbnail) {
        bitmap->load(path.c_str(), false);
        return exists ? path : std::string();
    }
    // When the picture cannot be loaded, the function leaves before the row is changed, so a
    // thumbnail stored earlier survives.
    if (!bitmap->load(path.c_str(), false))
        return {};
    bitmap->setSize(width, height, true);
    // The thumbnail is encoded in memory; nothing passes through a shared
    // temporary file.
    const uint8_t* bytes = nullptr;
    const size_t size = bitmap->FileData(&bytes, CHvUIBmp::kPng);
    // The encoded bytes are copied into a vector for column 1, the Thumbnail of the select. An
    // empty encoding writes nothing and leaves the stored thumbnail as it was.
    if (size > 0) {
        u->SetBinary(1, std::vector<uint8_t>(bytes, bytes + size));
        u->Update();
    }
    return exists ? path : std::string();
}

std::string HvDbObject::RenderData(int objectId, const std::string& column)
{
    // The caller's column is compared regardless of letter case, but the statement is built with
    // the spelling of the list. An unknown column is answered empty without a query.
    for (const char* known : kRenderColumns) {
        if (strcasecmp(known, column.c_str()) != 0)
            continue;
        return First(std::string("Select ") + known + " from Render where ObjectID = @ObjectID", {{"@ObjectID", objectId}});
    }
    return {};
}

void HvDbObject::initImagePathFromSetupRegistry()
{
    // Only a folder in the delivered form is moved into the user's folders:
    // a path that is already the user's stays as it is, however often this
    // runs.
    CRegistry reg;
    // Both settings are read once before the loop, so every row is converted with the same pair of
    // folders.
    const std::string imagePath = reg.GetImagePath();
    const std::string userPath = reg.GetUserPath();
    std::unique_ptr<HvUpdate> u(CreateUpdate("Select ImagePath from Subcategories", GetFrame()));
    while (u->Read()) {
        const std::string path = u->GetString(0);
        const std::string folder = HvStarterCatalogue::UserImageFolder(path, imagePath, userPath);
        // An unchanged folder is not written, so only rows whose path really moves cause an
        // update.
        if (folder == path)
            continue;
        u->SetString(0, folder);
        u->Update();
    }
}
