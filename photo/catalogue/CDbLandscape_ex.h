#pragma once
// The image editor's catalogue ("Verdigo-Object.mdb"): the table stack of
// CHvDatabase_ex and the catalogue facade's reads over one database, opened
// and reopened in place for the program's life.
#include <memory>
#include <string>

#include "photo/catalogue/CHvDatabase_ex.h"
#include "photo/catalogue/CHvUIBmp_ex.h"
#include "platform/PfArray.h"

class HvDbObject;

namespace pictavo {

// A subcategory as the catalogue hands it out.
struct CSubCategoryData_ex {
    int m_nSubcategoryID = -1;
    int m_nCategoryID = -1;
    std::string m_strName;
    std::string m_strImageFolder; // ends with its separator
};

class CDbLandscape_ex : public CHvDatabase_ex {
public:
    static constexpr int kSuccess = 1;

    explicit CDbLandscape_ex(const std::string& objectDatabase);
    ~CDbLandscape_ex() override;

    bool OpenDB() override;
    void CloseDB() override;

    // The full path of the object's picture of that index (1 to 6); empty when
    // it has none. With a bitmap, also the picture in it: as a width x height
    // thumbnail when useThumbnail is set, made once from the file and kept in
    // the picture's Thumbnail cell, else the whole picture. A picture that
    // cannot be read leaves the bitmap empty; the path still comes back.
    std::string ImageFilenameByIndex(int objectId, int pictureIndex, bool unused, bool useThumbnail,
                                     CHvUIBmp_ex* bitmap, int width, int height);
    // The same for the one object of that common name.
    std::string ImageFilenameByIndex(const std::string& commonName, int pictureIndex, bool unused, bool useThumbnail,
                                     CHvUIBmp_ex* bitmap, int width, int height);
    // An information list (kind 4 sun exposures, kind 5 seasons): names,
    // display names when asked, ids. Lists are appended.
    void InfoData(int kind, PfArray<std::string>* names, PfArray<std::string>* displayNames, PfArray<int>* ids);
    // The names into the outputs that are not null; false when no such object.
    bool ObjectName(int objectId, std::string* common, std::string* botanical, std::string* spanish);
    // The object's sizes (appended) and its default size; their number.
    int PlantSizes(int objectId, PfArray<std::string>* sizes, std::string* defaultSize);
    int PriceID(int objectId, const std::string& size);
    // The object's subcategory; false (record untouched) when it has none.
    bool SubCategoryData(int objectId, CSubCategoryData_ex* record);
    // The id of the object of that common (fromCommon) or botanical name and
    // its other name; -1 when none.
    int convertPlantName(const std::string& name, std::string* converted, bool fromCommon);
    // Points the subcategories' picture folders at the folders the shared
    // settings name (the first run after set-up).
    void initImagePathFromSetupRegistry(const std::string& key);

    // The facade over the same database, or null while it is closed.
    HvDbObject* Facade() const { return m_facade.get(); }

private:
    std::string PicturePath(int objectId, const std::string& storedName);
    // The facade over the open connection's database; false (all closed) when
    // it cannot be opened.
    bool MakeFacade();
    std::unique_ptr<HvDbObject> m_facade;
};

} // namespace pictavo
