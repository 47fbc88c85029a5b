#pragma once
#include <functional>
// The catalogue facade: the read side of the plant and object catalogue
// ("Verdigo-Object.mdb") as the drawing programs ask it: names, categories,
// sizes, prices, climate zones, favourites, saved defaults, pictures and
// render images. Failed queries show the database error over GetFrame and
// give the empty answers.
#include <string>

#include "base/hv/Hv.h"
#include "platform/PfArray.h"
#include "util/db/HvDb.h"

class CHvUIBmp;

// One subcategory's data as the facade hands it out.
class CSubCategoryData {
public:
    CSubCategoryData() = default;
    int m_subcategoryID = -1;
    int m_categoryID = -1;
    std::string m_name;         // DisplayName, or Subcategory when that is null
    float m_discount = 0.0f;
    std::string m_imageFolder;  // ImagePath, ending in a path separator
    std::string m_symbolLibrary; // PlannerSLB
};

class HvDbObject : public HvDb {
public:
    explicit HvDbObject(const std::string& databaseFile);
    HvDbObject(const std::string& source, int connectionType);
    ~HvDbObject() override;
    HvDbObject(const HvDbObject&) = default;

    // Supplied by the deriving application.
    virtual std::string CommonName(int objectId) = 0;
    virtual PfWindow* GetFrame() = 0;

    // Names and identity.
    std::string Name(int objectId, Hv::eDbName kind);
    // True and the columns (untrimmed) into the non-null pointers when the
    // object exists. Database errors are thrown.
    bool ObjectName(int objectId, std::string* common, std::string* botanical, std::string* zones);
    // The id of the object with that common (or botanical) name, and its other
    // name; -1 and the name itself when none. Database errors are thrown.
    int convertPlantName(const std::string& name, std::string* converted, bool fromCommon);
    // The id when exactly one object has the name; else -1.
    int ObjectID(const std::string& name, Hv::eDbName kind);
    int ObjectNamesAndIDs(PfArray<std::string>& names, PfArray<int>& ids, Hv::eDbName kind);
    bool IsValid(int objectId);
    int MaximumObjectID();
    std::string Classification(int objectId);

    // Categories and subcategories.
    std::string Category(int categoryId);
    int Categories(PfArray<int>& ids, PfArray<std::string>& names);    // the highest id
    int Subcategories(PfArray<int>& ids, PfArray<std::string>& names); // the highest id
    int Subcategories(int categoryId, PfArray<std::string>& names);    // the count
    int LibrarySubcategories(const std::string& library, PfArray<int>& ids);
    bool SubCategoryData(int objectId, CSubCategoryData* data);
    bool PolyNamesAndPriceIDs(const std::string& group, PfArray<std::string>& names, PfArray<int>& priceIds);

    // Sizes and prices.
    std::string DefaultPlantSize(int objectId);
    int PlantSizes(int objectId, PfArray<std::string>* sizes, std::string* defaultSize);
    std::string Price(int objectId, bool formatted);
    int PriceID(int objectId, const std::string& size);
    int PriceID(int objectId);

    // Climate zones: a zone set is a mask with bit n for zone n.
    std::string ClimateZones(int objectId);
    static unsigned ClimateZonesToFlag(const std::string& zones);
    int ClimateZones(int count, PfArray<unsigned int>& flags);
    // The same for the ids of a list sorted ascending: flags[k] holds the
    // zones of ids[k] (all zones for an id without a row); the cost follows
    // the rows, not the largest id.
    int ClimateZones(const PfArray<int>& ids, PfArray<unsigned int>& flags);

    // Favourites.
    bool IsFavorite(int objectId);
    int Favorites(int folderId, PfArray<int>& ids);
    std::string FavoriteFolderName(int folderId);
    int FavoriteFolders(PfArray<int>& folderIds, PfArray<int>& parentIds, PfArray<std::string>& names);
    int RootFavoriteFolder();
    bool AddFavorite(int objectId);
    bool DeleteFavorite(int objectId);

    // Saved defaults.
    bool GetDefaultValue(const std::string& type, const std::string& subtype, std::string& value);
    void AddDefaultValue(const std::string& type, const std::string& subtype, const std::string& value);
    void ResetDefaults();

    // Lists, pictures and render images.
    void InfoData(int infoType, PfArray<std::string>* names, PfArray<std::string>* displayNames, PfArray<int>* ids);
    bool IsImageFile(int objectId);
    std::string ImageFilename(int objectId);
    std::string ImageFilenameByIndex(int objectId, int pictureIndex, bool unused, bool useThumbnail, CHvUIBmp* bitmap,
                                     int width, int height);
    // column: one of the Render table's image columns; any other name gives
    // an empty text and runs no statement.
    std::string RenderData(int objectId, const std::string& column);
    void initImagePathFromSetupRegistry();

private:
    // Reads every object's zones into flags[slot(id)] where slot gives an
    // entry (-1 for none); the flags are sized by the caller.
    void ReadClimateZones(const std::function<int(int)>& slot, PfArray<unsigned int>& flags);
    std::string FullPicturePath(int objectId, const std::string& fileName);
    std::string First(const std::string& statement, const HvDbParams& params);
};
