/*
 * Answers questions about the plant catalogue by running SQL statements on the database behind
 * m_db and copying the cells into strings, arrays and a CObjectData record. The reads cover single
 * objects and their pictures, then categories and subcategories, then favourite folders. Methods
 * build on each other: the record fillers and category lists call smaller lookups, and the
 * subcategory searches filter what a listing returns. Failures show up as empty strings, zero
 * counts or default values, so a caller often cannot tell a missing row from a closed database.
 * Tables are mostly held in short scopes, so one query's table is gone before the next is opened.
 */
#include "photo/catalogue/CCatalogueReads.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/hv/HvFile.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/catalogue/CatalogueColumns.h"

namespace pictavo {

namespace {

// Rows fetched with "Select *" are read by column position through the kObj constants, so those
// constants must follow the column order of the table.
constexpr const char* kObjectQuery = "Select * from Objects where ObjectID = %d";
constexpr const char* kCategoryQuery = "Select Category from Categories where CategoryID = %d";
constexpr const char* kDisplayNameQuery = "Select DisplayName from Categories where CategoryID = %d";
constexpr const char* kPictureByIndexQuery = "Select * from Pictures where ObjectID = %d and PictureIndex = %d";
constexpr int kSeasonList = 5;

// Takes its argument by value because it changes the copy in place. The lambda parameter is
// unsigned char since std::tolower is undefined for negative values, which a plain char can hold
// for accented letters.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // With a start position of 0, rfind can match only at the very beginning, so the rest of the
    // text is not searched.
    return text.rfind(prefix, 0) == 0;
}

// A season as the catalogue compares them: -1 is every season, as 38 is.
int ComparedSeason(int season)
{
    return season == kAnySeasonStored ? kAllSeasonsId : season;
}

// Error reporting off for a query a catalogue may not answer, on again after.
class QuietQueries {
public:
    // Keeps the earlier setting instead of assuming it was on, so nested use restores the right
    // value. The initializer list reads the flag before the body clears it.
    explicit QuietQueries(CHvDatabase_ex& db) : m_db(db), m_was(db.m_bReportErrors) { db.m_bReportErrors = false; }
    ~QuietQueries() { m_db.m_bReportErrors = m_was; }
    // A copy would write the flag back a second time when destroyed, possibly after someone else
    // had changed it, so copying is forbidden.
    QuietQueries(const QuietQueries&) = delete;
    QuietQueries& operator=(const QuietQueries&) = delete;

private:
    CHvDatabase_ex& m_db;
    bool m_was;
};

bool EndsWithSeparator(const std::string& path)
{
    // Both separators count because stored paths may use either; the empty test must come first,
    // as back() on an empty string is undefined.
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

bool IsRegularFile(const std::string& path)
{
    // The error_code overload makes a failed file check come back as false instead of an
    // exception.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(HvFile::ToSystemPath(path), ec);
}

} // namespace

// Brings any picture index into 1 to 6. Values outside fall back to the first picture rather than
// the nearest bound: 6 stays 6, but 0 and 7 both become 1. It is applied to indexes from callers
// and to those read from the Pictures table.
int ValidPictureIndex(int pictureIndex)
{
    return pictureIndex >= 1 && pictureIndex <= 6 ? pictureIndex : 1;
}

bool CCatalogueReads::IsOpen() const
{
    return m_db && m_db->IsDBOpen();
}

// ---- one object ---------------------------------------------------------------

std::string CCatalogueReads::GetObjectData(int objectId, CObjectData& record, int pictureIndex)
{
    // Fills the record in stages and returns the season name of the chosen picture. An empty
    // return means a closed database or a query that did not open, and the fields set before that
    // point keep their new values.
    if (!IsOpen())
        return {};
    {
        CHvOpenTable t(*m_db, FormatQuery(kObjectQuery, {objectId}));
        if (!t.IsOpen())
            return {};
        // ObjectID is stored only when exactly one row matches, so an unknown id leaves it and the
        // name fields as the caller had them.
        if (t.Rows() == 1) {
            record.ObjectID = objectId;
            record.CommonName = t.Text(kObjCommonName, 0);
            record.BotanicalName = t.Text(kObjBotanicalName, 0);
            record.TypicalHeight = t.Text(kObjTypicalHeight, 0);
            record.GrowthSpeed = t.Text(kObjGrowthSpeed, 0);
            record.SpanishName = t.Text(kObjSpanishName, 0);
        }
    }
    GetObjectCategoryText(objectId, &record.CategoryID, &record.SubcategoryID);
    PfArray<std::string> sizes;
    std::string defaultSize;
    m_db->PlantSizes(objectId, &sizes, &defaultSize);
    // The default size wins; without one the first listed size is used. With neither, PlantSizes
    // keeps its old value.
    if (!defaultSize.empty())
        record.PlantSizes = defaultSize;
    else if (sizes.GetSize() > 0)
        record.PlantSizes = sizes[0];
    CSubCategoryData_ex sub;
    m_db->SubCategoryData(objectId, &sub);
    record.Subcategory = sub.m_strName;
    {
        CHvOpenTable t(*m_db, FormatQuery(kCategoryQuery, {sub.m_nCategoryID}));
        if (!t.IsOpen())
            return {};
        if (t.Rows() == 1)
            record.Category = t.Text(0, 0);
    }
    return GetPictureSeasonName(objectId, pictureIndex, nullptr);
}

// Fills a record for an object picked by the user and returns the path of its picture, unlike
// GetObjectData, which returns a season name. The common name comes from shownName instead of the
// table, and SpanishName is not touched.
std::string CCatalogueReads::FillChosenObject(int objectId, const std::string& shownName, int pictureIndex,
                                              const std::string& placeholderPath, CObjectData& record)
{
    if (!IsOpen() || objectId <= 0)
        return {};
    std::string path = m_db->ImageFilenameByIndex(objectId, pictureIndex, true, false, nullptr, 75, 75);
    // The database may name a picture that is not on disk, so the placeholder replaces any path
    // that is empty or is not a regular file.
    if (!IsRegularFile(path))
        path = placeholderPath;
    GetObjectCategoryText(objectId, &record.CategoryID, &record.SubcategoryID);
    record.ObjectID = objectId;
    record.CommonName = shownName;
    {
        CHvOpenTable t(*m_db, FormatQuery(kObjectQuery, {objectId}));
        if (!t.IsOpen())
            return {};
        if (t.Rows() == 1) {
            record.BotanicalName = t.Text(kObjBotanicalName, 0);
            record.TypicalHeight = t.Text(kObjTypicalHeight, 0);
            record.GrowthSpeed = t.Text(kObjGrowthSpeed, 0);
        }
    }
    CSubCategoryData_ex sub;
    m_db->SubCategoryData(objectId, &sub);
    record.Subcategory = sub.m_strName;
    {
        CHvOpenTable t(*m_db, FormatQuery(kCategoryQuery, {sub.m_nCategoryID}));
        if (!t.IsOpen())
            return {};
        if (t.Rows() == 1)
            record.Category = t.Text(0, 0);
    }
    PfArray<std::string> sizes;
    std::string defaultSize;
    m_db->PlantSizes(objectId, &sizes, &defaultSize);
    // Assigned even when empty, so a size left from an earlier object is cleared; there is no
    // fallback to the first listed size here.
    record.PlantSizes = defaultSize;
    return path;
}

// column is a position in the full Objects row, so the kObj constants fit. Anything but exactly
// one matching row gives an empty string.
std::string CCatalogueReads::GetObjectField(int objectId, int column)
{
    if (!IsOpen())
        return {};
    CHvOpenTable t(*m_db, FormatQuery(kObjectQuery, {objectId}));
    return t.IsOpen() && t.Rows() == 1 ? t.Text(column, 0) : std::string();
}

std::string CCatalogueReads::GetObjectCategoryText(int objectId, int* categoryId, int* subcategoryId,
                                                   std::string* category, std::string* subcategory)
{
    // Each output pointer may be null. They are written after the category query has opened, so an
    // early return leaves the caller's variables unchanged.
    if (!IsOpen())
        return {};
    CSubCategoryData_ex sub;
    m_db->SubCategoryData(objectId, &sub);
    std::string name;
    {
        CHvOpenTable t(*m_db, FormatQuery(kCategoryQuery, {sub.m_nCategoryID}));
        if (!t.IsOpen())
            return {};
        if (t.Rows() == 1)
            name = t.Text(0, 0);
    }
    if (categoryId)
        *categoryId = sub.m_nCategoryID;
    if (subcategoryId)
        *subcategoryId = sub.m_nSubcategoryID;
    if (category)
        *category = name;
    if (subcategory)
        *subcategory = sub.m_strName;
    // Category "Shrubs" with subcategory "Evergreen" gives "Shrubs - Evergreen"; without a
    // subcategory name it gives just "Shrubs".
    return sub.m_strName.empty() ? name : name + " - " + sub.m_strName;
}

int CCatalogueReads::GetPlantSizes(int objectId, PfArray<std::string>& sizes, std::string& defaultSize)
{
    if (!IsOpen())
        return 0;
    return m_db->PlantSizes(objectId, &sizes, &defaultSize);
}

std::string CCatalogueReads::GetSeasonPicture(int objectId, int seasonId, int* pictureIndex)
{
    // Returns the file name of the first picture whose season matches. pictureIndex may be null
    // and is left alone when no row matches.
    if (!IsOpen())
        return {};
    std::string result;
    try {
        CHvOpenTable t(*m_db, FormatQuery("Select * from Pictures where ObjectID = %d", {objectId}));
        for (int row = 0; row < t.Rows(); ++row) {
            // Only the stored season is normalized, not the argument. A row holding -1 is compared
            // as 38, so a caller who wants the all-seasons picture must pass 38.
            if (ComparedSeason(t.Int(kPicPictureSeason, row)) != seasonId)
                continue;
            if (pictureIndex)
                *pictureIndex = ValidPictureIndex(t.Int(kPicPictureIndex, row));
            result = t.Text(kPicPictureFileName, row);
            break;
        }
    } catch (const std::exception&) {
    }
    return result;
}

std::string CCatalogueReads::GetPictureSeasonName(int objectId, int pictureIndex, int* seasonId)
{
    // seasonId is written only when a season name is found. On the fallback to kAllSeasons it
    // keeps its old value, so callers should set it beforehand.
    if (!IsOpen() || pictureIndex < 1)
        return kAllSeasons;
    std::string result;
    try {
        // Starting from the any-season value means a picture with no row is looked up as an
        // all-seasons one.
        int season = kAnySeasonStored;
        {
            CHvOpenTable t(*m_db, FormatQuery(kPictureByIndexQuery, {objectId, ValidPictureIndex(pictureIndex)}));
            if (t.Rows() > 0)
                season = t.Int(kPicPictureSeason);
        }
        season = ComparedSeason(season);
        PfArray<std::string> names;
        PfArray<int> ids;
        m_db->InfoData(kSeasonList, &names, nullptr, &ids);
        // names and ids are parallel lists; testing both sizes keeps the index valid if one is
        // shorter.
        for (int i = 0; i < ids.GetSize() && i < names.GetSize(); ++i) {
            if (ids[i] != season)
                continue;
            result = names[i];
            if (!result.empty() && seasonId)
                *seasonId = season;
            break;
        }
    } catch (const std::exception&) {
    }
    return result.empty() ? std::string(kAllSeasons) : result;
}

// Translates an object's picture index into its PictureID, with 0 for no such picture. An index
// out of range is looked up as picture 1.
int CCatalogueReads::GetPictureID(int objectId, int pictureIndex)
{
    if (!IsOpen())
        return 0;
    try {
        CHvOpenTable t(*m_db, FormatQuery(kPictureByIndexQuery, {objectId, ValidPictureIndex(pictureIndex)}));
        return t.Rows() > 0 ? t.Int(kPicPictureID) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The reverse of GetPictureID. Unknown pictures, non-positive ids and read errors all give 1, so
// the result can be used as an index without a further check.
int CCatalogueReads::GetPictureIndex(int objectId, int pictureId)
{
    if (!IsOpen() || pictureId <= 0)
        return 1;
    try {
        CHvOpenTable t(*m_db, FormatQuery("Select * from Pictures where ObjectID = %d and PictureID = %d",
                                          {objectId, pictureId}));
        return t.Rows() > 0 ? ValidPictureIndex(t.Int(kPicPictureIndex)) : 1;
    } catch (const std::exception&) {
        return 1;
    }
}

// ---- categories and subcategories ---------------------------------------------

std::string CCatalogueReads::CategoryName(int categoryId)
{
    if (!IsOpen())
        return {};
    CHvOpenTable t(*m_db, FormatQuery(kCategoryQuery, {categoryId}));
    return t.IsOpen() && t.Rows() == 1 ? t.Text(0, 0) : std::string();
}

namespace {

// The category ids, in table order; false when they cannot be read.
bool CategoryIds(CHvDatabase_ex& db, PfArray<int>& ids)
{
    CHvOpenTable t(db, "Select CategoryID from Categories");
    if (!t.IsOpen())
        return false;
    PfArray<std::string> texts;
    db.fillList(t.Handle(), 0, texts, 2);
    // The texts are already copied out, so the table is released before the conversion, and
    // callers can open their own queries with this one gone.
    t.Release();
    for (int i = 0; i < texts.GetSize(); ++i)
        ids.Add(CatalogueInt(texts[i]));
    return true;
}

} // namespace

// Appends the category names and lowers the count for each irrigation category, which is left out.
// Eight readable categories with one called "Irrigation Heads" give seven names and a return of 7.
// names is not emptied first.
int CCatalogueReads::GetCategoryNames(PfArray<std::string>& names)
{
    if (!IsOpen())
        return 0;
    PfArray<int> ids;
    if (!CategoryIds(*m_db, ids))
        return 0;
    int count = ids.GetSize();
    for (int i = 0; i < ids.GetSize(); ++i) {
        CHvOpenTable t(*m_db, FormatQuery(kCategoryQuery, {ids[i]}));
        if (!t.IsOpen())
            continue;
        const std::string name = t.Text(0, 0);
        if (StartsWith(Lower(name), "irrigation"))
            --count;
        else
            names.Add(name);
    }
    return count;
}

// Tries DisplayName when asked, then Category. The fallback happens at two points: when the
// DisplayName query does not open, and when it opens but the value is empty.
bool CCatalogueReads::CategoryNameFor(int categoryId, std::string& name, bool displayName)
{
    int handle = -1;
    {
        // A catalogue without a DisplayName column makes this query fail, which is expected here,
        // so reporting is off until the block ends.
        QuietQueries quiet(*m_db);
        if (displayName)
            handle = m_db->openTable(FormatQuery(kDisplayNameQuery, {categoryId}));
        if (handle < 0)
            handle = m_db->openTable(FormatQuery(kCategoryQuery, {categoryId}));
    }
    if (handle < 0)
        return false;
    name = m_db->Value(handle, 0, 0, 2);
    // deleteLastTable takes no handle, so no other table may be opened between openTable and this
    // call, and the value must be read before it.
    m_db->deleteLastTable();
    if (name.empty()) {
        CHvOpenTable t(*m_db, FormatQuery(kCategoryQuery, {categoryId}));
        if (t.IsOpen())
            name = t.Text(0, 0);
    }
    return true;
}

int CCatalogueReads::GetCategoryDisplayNames(PfArray<std::string>& names)
{
    if (!IsOpen())
        return 0;
    PfArray<int> ids;
    if (!CategoryIds(*m_db, ids))
        return 0;
    int count = ids.GetSize();
    for (int i = 0; i < ids.GetSize(); ++i) {
        std::string name;
        // m_bDisplayNames decides whether display names are tried at all.
        if (!CategoryNameFor(ids[i], name, m_bDisplayNames))
            continue;
        const std::string lower = Lower(name);
        // Display names may be translated, so the Italian word is tested beside the English one.
        if (StartsWith(lower, "irrigation") || StartsWith(lower, "irrigazione"))
            --count;
        else
            names.Add(name);
    }
    return count;
}

// Tells whether the catalogue carries display names, using category 1 as the sample: the query
// must open and its value must not be empty. It only reports the result and does not set
// m_bDisplayNames.
bool CCatalogueReads::ProbeCategoryDisplayNames()
{
    if (!IsOpen())
        return false;
    try {
        int handle = -1;
        {
            QuietQueries quiet(*m_db);
            handle = m_db->openTable(FormatQuery(kDisplayNameQuery, {1}));
        }
        if (handle < 0)
            return false;
        const bool found = !m_db->Value(handle, 0, 0, 2).empty();
        m_db->deleteLastTable();
        return found;
    } catch (const std::exception&) {
        return false;
    }
}

// Appends to two parallel arrays without emptying them; the return value counts the rows of this
// query, not the size of the arrays.
int CCatalogueReads::GetSubcategoryObjects(int subcategoryId, PfArray<int>& objectIds, PfArray<std::string>& commonNames)
{
    if (!IsOpen())
        return 0;
    CHvOpenTable t(*m_db, FormatQuery("Select * from Objects where SubcategoryID = %d", {subcategoryId}));
    if (!t.IsOpen())
        return 0;
    for (int row = 0; row < t.Rows(); ++row) {
        objectIds.Add(t.Int(kObjObjectID, row));
        commonNames.Add(t.Text(kObjCommonName, row));
    }
    return t.Rows();
}

int CCatalogueReads::GetSubcategoryCount(int categoryId)
{
    if (!IsOpen())
        return 0;
    CHvOpenTable t(*m_db, FormatQuery("Select * from Subcategories where CategoryID = %d", {categoryId}));
    return t.IsOpen() ? t.Rows() : 0;
}

int CCatalogueReads::GetSubcategories(int categoryId, PfArray<int>& ids, PfArray<std::string>& names, bool usePathNames)
{
    if (!IsOpen())
        return 0;
    CHvOpenTable t(*m_db, FormatQuery("Select SubcategoryID, Subcategory, SubcategoryPathName from Subcategories"
                                      " where CategoryID = %d",
                                      {categoryId}));
    if (!t.IsOpen())
        return 0;
    for (int row = 0; row < t.Rows(); ++row) {
        ids.Add(t.Int(0, row));
        const std::string path = t.Text(2, row);
        // The path name is used only when requested and present, so a subcategory without one
        // still gets its plain name and the arrays stay aligned.
        names.Add(usePathNames && !path.empty() ? path : t.Text(1, row));
    }
    return t.Rows();
}

int CCatalogueReads::FindSubcategoryId(int categoryId, const std::string& word)
{
    PfArray<int> ids;
    PfArray<std::string> names;
    GetSubcategories(categoryId, ids, names, true);
    const std::string lowerWord = Lower(word);
    // 0 is returned when nothing matches. The loop runs to the end, so of several matches the last
    // one is kept.
    int found = 0;
    for (int i = 0; i < ids.GetSize() && i < names.GetSize(); ++i) {
        const std::string name = Lower(names[i]);
        if (Contains(name, lowerWord) && !Contains(name, word + "/"))
            found = ids[i];
    }
    return found;
}

// Collects every subcategory whose path name, or plain name if it has none, contains the word in
// any case. The return value counts all subcategories in the category: with 12 subcategories and 2
// matches, ids gains 2 entries and the result is 12.
int CCatalogueReads::FindSubcategoryIds(int categoryId, const std::string& word, PfArray<int>& ids)
{
    PfArray<int> all;
    PfArray<std::string> names;
    const int count = GetSubcategories(categoryId, all, names, true);
    const std::string lowerWord = Lower(word);
    for (int i = 0; i < all.GetSize() && i < names.GetSize(); ++i) {
        if (Contains(Lower(names[i]), lowerWord))
            ids.Add(all[i]);
    }
    return count;
}

// word must already be lowercase, since only the folder is lowered before the comparison. The
// statement must select whole Subcategories rows, because kSubImagePath is a position in them. The
// last matching folder wins.
std::string CCatalogueReads::FolderContaining(const std::string& statement, const std::string& word)
{
    if (!m_db)
        return {};
    std::string found;
    {
        CHvOpenTable t(*m_db, statement);
        for (int row = 0; row < t.Rows(); ++row) {
            const std::string folder = t.Text(kSubImagePath, row);
            if (Contains(Lower(folder), word))
                found = folder;
        }
    }
    // Callers can append a file name directly: "Plants/User" becomes "Plants/User/". A result of
    // nothing found stays empty, so it is not mistaken for the root folder.
    if (!found.empty() && !EndsWithSeparator(found))
        found += '/';
    return found;
}

std::string CCatalogueReads::GetUserSubcategoryPath()
{
    return FolderContaining("Select * from Subcategories", "user");
}

std::string CCatalogueReads::FindSubcategoryPath(int categoryId, const std::string& word)
{
    return FolderContaining(FormatQuery("Select * from Subcategories where CategoryID = %d", {categoryId}), Lower(word));
}

// ---- favourites ---------------------------------------------------------------

int CCatalogueReads::GetFavoriteFolderItems(int folderId, PfArray<int>& objectIds, PfArray<int>& pictureIds)
{
    if (!m_db)
        return 0;
    // Unlike the subcategory lists, the favourites readers empty the arrays first, so the arrays
    // hold this folder's items alone and stay parallel.
    objectIds.RemoveAll();
    pictureIds.RemoveAll();
    CHvOpenTable t(*m_db, FormatQuery("Select ObjectID,PictureID from FavoritesDetail where FolderID=%d", {folderId}));
    for (int row = 0; row < t.Rows(); ++row) {
        objectIds.Add(t.Int(0, row));
        pictureIds.Add(t.Int(1, row));
    }
    return objectIds.GetSize();
}

std::string CCatalogueReads::GetFavoriteFolderName(int folderId)
{
    if (!m_db)
        return {};
    CHvOpenTable t(*m_db, FormatQuery("Select Name from Favorites where FolderID=%d", {folderId}));
    return t.Rows() >= 1 ? t.Text(0, 0) : std::string();
}

int CCatalogueReads::GetFavoriteFolders(PfArray<int>& ids, PfArray<int>& parentIds, PfArray<std::string>& names)
{
    if (!m_db)
        return 0;
    ids.RemoveAll();
    parentIds.RemoveAll();
    names.RemoveAll();
    CHvOpenTable t(*m_db, "Select FolderID,ParentID,Name from Favorites");
    for (int row = 0; row < t.Rows(); ++row) {
        ids.Add(t.Int(0, row));
        parentIds.Add(t.Int(1, row));
        names.Add(t.Text(2, row));
    }
    return ids.GetSize();
}

int CCatalogueReads::GetRootFavoriteFolder()
{
    if (!m_db)
        return 1;
    // A folder with a ParentID below 1 has no parent and counts as a root. If there are several,
    // the last row is taken; with none, folder 1 is assumed.
    CHvOpenTable t(*m_db, "Select FolderID from Favorites where ParentID < 1");
    return t.Rows() > 0 ? t.Int(0, t.Rows() - 1) : 1;
}

// Object and picture must match in the same entry, so an object saved with picture 12 is not found
// when asked for with picture 15.
bool CCatalogueReads::IsInFavoriteFolder(int folderId, int objectId, int pictureId)
{
    PfArray<int> objects, pictures;
    GetFavoriteFolderItems(folderId, objects, pictures);
    for (int i = 0; i < objects.GetSize() && i < pictures.GetSize(); ++i) {
        if (objects[i] == objectId && pictures[i] == pictureId)
            return true;
    }
    return false;
}

} // namespace pictavo
