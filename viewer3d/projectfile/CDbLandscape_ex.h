#pragma once
// The catalogue reads the 3D project reader makes: an object's category, its
// picture files by id or by name, and its name. Read-only.
#include <memory>
#include <string>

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
};

// Opens the catalogue of a database file (or the catalogue server the shared
// settings name) through the data layer; tests install an opener of their
// own, and none (null) means the catalogue cannot be opened.
using C3DCatalogueOpener = std::unique_ptr<CDbLandscape_ex> (*)(const std::string& databaseFile);
void C3DSetCatalogueOpener(C3DCatalogueOpener opener);
std::unique_ptr<CDbLandscape_ex> C3DOpenCatalogue(const std::string& databaseFile);
// The opener of the data layer, installed at start.
C3DCatalogueOpener C3DDefaultCatalogueOpener();
