/*
 * Gives a case an application with an open catalogue and helpers that write rows by plain SQL.
 * SetUp opens the database and empties the tables, then the case inserts the rows it needs under
 * ids of its own choosing. Nothing here updates the object index, so a case that reads through
 * Index() calls its Update() after the inserts.
 */
#pragma once
// A landscape application over a small hand-made catalogue, on SQLite and on
// the PostgreSQL server: the catalogue's own rows are replaced by the few
// objects, categories, subcategories and poly types each case names.
#include <memory>
#include <string>

#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvObjects.h"
#include "tests/support/halvern/DbFixture.h"

class LvTestApp : public LvApp {
public:
    // Asked for anything but the object database, this answers with an empty HvFile.
    HvFile DatabaseFilename(eDbFile file) override { return file == kObjectDb ? HvFile(objectFile) : HvFile(); }
    void OpenObjectDatabase(const std::string& source, int type)
    {
        m_objectDb = std::make_unique<LvDbObject>(this, source, type);
    }
    void CloseObjectDatabase() { m_objectDb.reset(); }

    std::string objectFile;
};

class LvCatalogueTest : public DbTest {
protected:
    void SetUp() override
    {
        // On this early return app stays null, and Db() and Index() dereference it unchecked.
        if (!SetUpWithDatabases(true))
            return;
        app = std::make_unique<LvTestApp>();
        app->objectFile = Source(HvDbSchema::eDatabase::Object);
        app->OpenObjectDatabase(Source(HvDbSchema::eDatabase::Object), Type());
        // Only these six tables are emptied; rows in others, such as Lighting or FavoritesDetail,
        // are left as they were.
        for (const char* table : {"Objects", "Categories", "Subcategories", "PolyType", "Symbols", "Prices"})
            Run(std::string("delete from ") + table);
    }
    void TearDown() override
    {
        // The application owns the open database object, so it goes before the base class takes
        // down what that object was opened on.
        app.reset();
        DbTest::TearDown();
    }
    void Run(const std::string& sql, const HvDbParams& params = {})
    {
        CSqlCommand cmd(sql, Db().Connection());
        HvDbBind(cmd, params);
        cmd.ExecuteNonQuery();
    }
    void Category(int id, const std::string& name)
    {
        Run("insert into Categories (CategoryID, Category) values (@I, @N)", {{"@I", id}, {"@N", name}});
    }
    void Subcategory(int id, int category, const std::string& name, const std::string& library)
    {
        // The library is stored by its name, not by a number.
        Run("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, PlannerSLB) values (@I, @C, @N, @L)",
            {{"@I", id}, {"@C", category}, {"@N", name}, {"@L", library}});
    }
    void Object(int id, const std::string& name, int subcategory, const std::string& zones = "")
    {
        Run("insert into Objects (ObjectID, SubcategoryID, CommonName, ClimateZones) values (@I, @S, @N, @Z)",
            {{"@I", id}, {"@S", subcategory}, {"@N", name}, {"@Z", zones}});
    }
    void PolyType(int group, const std::string& list)
    {
        // The group number goes into PolyID; PolyGroup gets the same text in every row, so only
        // PolyID tells the rows apart.
        Run("insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (@I, 'Group', @L)",
            {{"@I", group}, {"@L", list}});
    }
    // The garden of most cases: ids 4, 6 and 7 are not in the catalogue, and
    // object 8's subcategory has no row.
    void Garden()
    {
        Category(1, "Tree");
        Category(2, "Shrub");
        Category(4, "Groundcover");
        Category(7, "User");
        Subcategory(10, 1, "Maples", "Trees");
        Subcategory(20, 2, "Roses", "Shrubs");
        Subcategory(30, 4, "Ivy", "Ground");
        Subcategory(40, 7, "Mine", "User");
        Object(1, "Red Maple", 10, "3,4,5");
        Object(2, "Rose", 20);
        Object(3, "rose", 20, "6");
        Object(5, "Ivy", 30, "1,2");
        Object(8, "Apple", 99, "2");
        Object(9, "Zinnia", 40, "10");
    }

    LvDbObject& Db() const { return *app->ObjectDatabase(); }
    LvObjects& Index() const { return *app->Objects(); }

    std::unique_ptr<LvTestApp> app;
};
