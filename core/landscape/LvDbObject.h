#pragma once
#include <functional>
// The landscape programs' catalogue facade: the shared catalogue facade on
// the object database, bound to the landscape application, which gives the
// names of objects and the window of error boxes, with what only the drawing
// core asks: the poly types of a group, the library, category and
// subcategory of every object in one pass, the deletion of an object, and
// an object's maximum height.
#include <string>

#include "base/hv/HvArray.h"
#include "core/landscape/LvApp.h"
#include "util/db/HvDbObject.h"

class LvLibrarian;

class LvDbObject : public HvDbObject {
public:
    // Opens the application's object database: the file in its database
    // folder, or the server source of the settings for a server connection.
    // An error of opening is thrown (CSqlException).
    explicit LvDbObject(LvApp* app);
    // The same on the database at source.
    LvDbObject(LvApp* app, const std::string& source, int connectionType);
    LvDbObject(const LvDbObject&) = default;
    ~LvDbObject() override;

    std::string CommonName(int objectId) override;
    PfWindow* GetFrame() override;

    int PolyTypes(LvApp::eGroup group, HvIntArray& objectIds);
    // Entries 0 to count - 1 of the three arrays, by object id; the count,
    // 0 when a query fails.
    int SubcategoryData(LvLibrarian* librarian, int count, HvIntArray& libraries, HvIntArray& categories,
                        HvIntArray& subcategories);
    // The same for the ids of a list sorted ascending: entry k of the three
    // arrays belongs to ids[k]; the cost follows the rows, not the largest id.
    int SubcategoryData(LvLibrarian* librarian, const HvIntArray& ids, HvIntArray& libraries, HvIntArray& categories,
                        HvIntArray& subcategories);
    // Asks the user, then deletes the object's rows of every table holding
    // them, all or none; true when they were deleted.
    bool DeleteObjectID(int objectId);
    // The same without a question, for an object the program made itself
    // and takes back (a symbol whose save failed). A failed statement is
    // thrown (CSqlException) with every row kept.
    void RemoveObjectRows(int objectId);
    std::string GetMaximumHeight(int objectId);

private:
    // Both forms: each object's data at entry slot(id) (-1: none) of arrays
    // of count entries.
    int ReadSubcategoryData(LvLibrarian* librarian, int count, const std::function<int(int)>& slot,
                            HvIntArray& libraries, HvIntArray& categories, HvIntArray& subcategories);
    LvApp* m_app; // borrowed: the application outlives its facade
};
