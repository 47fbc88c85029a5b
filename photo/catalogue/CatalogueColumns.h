#pragma once
// The column order in which the catalogue's readers take the rows of a
// "Select *" by position. The schema keeps Objects, Pictures and
// GreenhouseItems in an order of its own (columns were added and moved over
// the years); these lists are the order the readers were written against.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pictavo {

// The columns of a table in reading order; empty for a table of no fixed order.
const std::vector<std::string_view>& CatalogueColumns(std::string_view table);
// The column at a reading position; empty outside the list.
std::string_view CatalogueColumnAt(std::string_view table, int position);

// Positions of the Objects columns the image editor reads.
enum eObjectColumn : int {
    kObjObjectID = 0,
    kObjSubcategoryID = 1,
    kObjCommonName = 2,
    kObjBotanicalName = 3,
    kObjTypicalHeight = 4,
    kObjMaximumHeight = 5,
    kObjClimateZones = 6,
    kObjSun = 9,
    kObjWidth = 10,
    kObjColor = 11,
    kObjSoil = 12,
    kObjClassification = 13,
    kObjDescription = 14,
    kObjImageContributor = 15,
    kObjContributorWebSite = 16,
    kObjGrowthSpeed = 18,
    kObjSpanishName = 26,
};
enum ePictureColumn : int {
    kPicPictureID = 0,
    kPicObjectID = 1,
    kPicPictureFileName = 2,
    kPicPictureIndex = 3,
    kPicPictureSeason = 4,
    kPicChangedFlag = 5,
    kPicThumbnail = 6,
    kPicFavorites = 7,
};
enum eGreenhouseItemColumn : int {
    kGhiObjectID = 2,
    kGhiSize = 3,
    kGhiPosX = 4,
    kGhiPosY = 5,
    kGhiPictureID = 13,
};
enum eSubcategoryColumn : int {
    kSubSubcategoryID = 0,
    kSubCategoryID = 1,
    kSubSubcategory = 2,
    kSubImagePath = 4,
};

// A statement "Select * from <table> ..." of a table with a reading order,
// with the star replaced by that order's column list; any other statement
// as it stands. The table found goes into table (empty when the statement
// reads no single table). A column for which hasColumn (when given) answers
// false is selected as a null of that name.
std::string ExpandSelectStar(const std::string& statement, std::string* table = nullptr,
                             const std::function<bool(std::string_view)>& hasColumn = {});

// The key of a catalogue table, by whose order its rows are read when a
// statement asks no order; empty for a table without one known here.
std::string_view CatalogueKey(std::string_view table);
// The statement with " order by <key>" added when it reads one table with a
// known key and asks no order of its own: the server engine keeps no row
// order, and the readers expect the rows as the catalogue file holds them.
std::string InKeyOrder(const std::string& statement, std::string_view table);

} // namespace pictavo
