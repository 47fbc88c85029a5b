#pragma once
// The image editor's reads of the catalogue: one object's record, fields,
// category text, sizes and pictures; categories, subcategories, image
// folders and favourites folders. Each query opens its tables on the
// catalogue's stack and releases exactly those before it returns, so a read
// may run while the caller holds a table of its own. With no catalogue, or
// with it closed, each answers its empty result and leaves its outputs alone.
#include <string>

#include "photo/document/CObjectData.h"
#include "platform/PfArray.h"

namespace pictavo {

class CDbLandscape_ex;

// The season name given when no season applies.
inline constexpr const char* kAllSeasons = "All Seasons";
// The stored season of every season, and the value that means it too.
inline constexpr int kAllSeasonsId = 38;
inline constexpr int kAnySeasonStored = -1;
// The user's category and the lighting category.
inline constexpr int kUserCategory = 7;
inline constexpr int kLightingCategory = 8;

class CCatalogueReads {
public:
    // catalogue may be null (no catalogue object); displayNames: the start-up
    // probe found display names in the categories.
    explicit CCatalogueReads(CDbLandscape_ex* catalogue, bool displayNames = false)
        : m_db(catalogue), m_bDisplayNames(displayNames) {}
    void SetDisplayNames(bool on) { m_bDisplayNames = on; }
    bool HasCategoryDisplayNames() const { return m_bDisplayNames; }
    CDbLandscape_ex* Catalogue() const { return m_db; }

    // ---- one object ------------------------------------------------------
    // Fills the record; the season name of the picture of that index.
    std::string GetObjectData(int objectId, CObjectData& record, int pictureIndex);
    // Steps after a choice in the object chooser: the record of the chosen
    // object (its shown name as common name) and its picture path, the
    // placeholder's path when the file is missing; empty when nothing was
    // chosen or a query failed.
    std::string FillChosenObject(int objectId, const std::string& shownName, int pictureIndex,
                                 const std::string& placeholderPath, CObjectData& record);
    std::string GetObjectField(int objectId, int column);
    std::string GetObjectCategoryText(int objectId, int* categoryId = nullptr, int* subcategoryId = nullptr,
                                      std::string* category = nullptr, std::string* subcategory = nullptr);
    int GetPlantSizes(int objectId, PfArray<std::string>& sizes, std::string& defaultSize);
    std::string GetSeasonPicture(int objectId, int seasonId, int* pictureIndex);
    std::string GetPictureSeasonName(int objectId, int pictureIndex, int* seasonId);
    int GetPictureID(int objectId, int pictureIndex);
    int GetPictureIndex(int objectId, int pictureId);

    // ---- categories and subcategories --------------------------------------
    std::string CategoryName(int categoryId);
    int GetCategoryNames(PfArray<std::string>& names);
    int GetCategoryDisplayNames(PfArray<std::string>& names);
    bool ProbeCategoryDisplayNames();
    int GetSubcategoryObjects(int subcategoryId, PfArray<int>& objectIds, PfArray<std::string>& commonNames);
    int GetSubcategoryCount(int categoryId);
    int GetSubcategories(int categoryId, PfArray<int>& ids, PfArray<std::string>& names, bool usePathNames);
    int FindSubcategoryId(int categoryId, const std::string& word);
    int FindSubcategoryIds(int categoryId, const std::string& word, PfArray<int>& ids);
    // The image folder of the user's subcategory (the last whose folder
    // contains "user", in any case), as stored, ending in a separator; empty
    // when none.
    std::string GetUserSubcategoryPath();
    std::string FindSubcategoryPath(int categoryId, const std::string& word);

    // ---- favourites --------------------------------------------------------
    int GetFavoriteFolderItems(int folderId, PfArray<int>& objectIds, PfArray<int>& pictureIds);
    std::string GetFavoriteFolderName(int folderId);
    int GetFavoriteFolders(PfArray<int>& ids, PfArray<int>& parentIds, PfArray<std::string>& names);
    int GetRootFavoriteFolder();
    bool IsInFavoriteFolder(int folderId, int objectId, int pictureId);

private:
    bool IsOpen() const;
    std::string FolderContaining(const std::string& statement, const std::string& word);
    // The name of a category, display name first when the catalogue has them;
    // false when no query answered.
    bool CategoryNameFor(int categoryId, std::string& name, bool displayName);

    CDbLandscape_ex* m_db;
    bool m_bDisplayNames;
};

// A picture index as the catalogue keeps them: outside 1..6 it is 1.
int ValidPictureIndex(int pictureIndex);

} // namespace pictavo
