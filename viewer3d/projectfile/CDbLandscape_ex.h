#pragma once
// The catalogue reads the 3D project reader makes: an object's category, its
// picture files by id or by name, and its name. Read-only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One subcategory of a category: its id, name and path name.
struct C3DSubcategoryRow {
    int id = 0;
    std::string name;
    std::string pathName;
};

// One row of a subcategory's objects with pictures (one row per picture).
struct C3DCatalogueObjectRow {
    std::string commonName;
    std::string botanicalName;
    int objectId = 0;
    std::string climateZones;
    std::string spanishName;
};

// One entry of a favourites folder; pictureId 0 when the entry names none.
struct C3DFavoriteRow {
    int objectId = 0;
    int pictureId = 0;
};

class CDbLandscape_ex {
public:
    virtual ~CDbLandscape_ex() = default;

    // Whether the catalogue is open and usable; the text of its last error.
    virtual bool IsOpen() const = 0;
    virtual std::string GetError() const = 0;
    virtual void Close() = 0;

    // The category of the object's subcategory; 0 when unknown.
    virtual int SubCategoryData(int objectId) = 0;
    // The picture file pictureIndex (1 to 6) of an object; empty when none.
    virtual std::string ImageFilenameByIndex(int objectId, int pictureIndex) = 0;
    virtual std::string ImageFilenameByIndex(const std::string& objectName, int pictureIndex) = 0;
    virtual std::string ObjectName(int objectId) = 0;

    // The catalogue browser's reads. Each answers nothing (empty, 0 or false)
    // when the catalogue is closed or the read fails; GetError then tells why.
    virtual int SubcategoryCount(int /*categoryId*/) { return 0; }
    virtual bool Subcategories(int /*categoryId*/, std::vector<C3DSubcategoryRow>& /*rows*/) { return false; }
    virtual std::string CategoryName(int /*categoryId*/) { return {}; }
    virtual int CategoryOfSubcategory(int /*subcategoryId*/) { return 0; }
    // The objects of a subcategory that have a picture file, one row per
    // picture, in object order; false when the read failed.
    virtual bool ObjectsWithPictures(int /*subcategoryId*/, std::vector<C3DCatalogueObjectRow>& /*rows*/) { return false; }
    // The catalogue's top-level favourites folder (no parent); 0 when none.
    virtual int FavoritesRootFolder() { return 0; }
    virtual bool Favorites(int /*folderId*/, std::vector<C3DFavoriteRow>& /*rows*/) { return false; }
    virtual std::string SpanishName(int /*objectId*/) { return {}; }
    virtual std::string BotanicalName(int /*objectId*/) { return {}; }
    // The picture index of a favourite's picture; 0 when unknown.
    virtual int FavoritePictureIndex(int /*objectId*/, int /*pictureId*/) { return 0; }
    // The object's height text as the catalogue holds it.
    virtual std::string TypicalHeight(int /*objectId*/) { return {}; }
    // The stored thumbnail of a picture (encoded bytes); empty when none.
    virtual std::vector<std::uint8_t> Thumbnail(int /*objectId*/, int /*pictureIndex*/) { return {}; }
    // The one object of that common name; 0 for none or several.
    virtual int ObjectIdByName(const std::string& /*name*/) { return 0; }
};

// Opens the catalogue of a database file (or the catalogue server the shared
// settings name) through the data layer; tests install an opener of their
// own, and none (null) means the catalogue cannot be opened.
using C3DCatalogueOpener = std::unique_ptr<CDbLandscape_ex> (*)(const std::string& databaseFile);
void C3DSetCatalogueOpener(C3DCatalogueOpener opener);
std::unique_ptr<CDbLandscape_ex> C3DOpenCatalogue(const std::string& databaseFile);
// The opener of the data layer, installed at start.
C3DCatalogueOpener C3DDefaultCatalogueOpener();
