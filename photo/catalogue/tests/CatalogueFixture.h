/*
 * Gives every catalogue case its own databases and two ways into them: the facade with the reads
 * built over it, and a plain connection for the rows a case needs. SetUp makes the databases and
 * then opens the facade, the reads and the connection, in that order. The row helpers all end in
 * Run or Insert, which bind their values over the plain connection, so a case writes past the
 * reads and then checks what the reads make of the rows.
 */
#pragma once
// A catalogue made by each case on both engines: the delivered categories
// and subcategories, plus the rows a case adds with bound values.
#include <memory>
#include <string>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "tests/support/halvern/DbFixture.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CSql.h"

class CatalogueTest : public DbTest {
protected:
    void SetUp() override
    {
        // On false this returns quietly with db, reads and conn still null, so a derived SetUp
        // must check before it uses them.
        if (!SetUpWithDatabases(true))
            return;
        OpenCatalogue();
    }
    void OpenCatalogue()
    {
        db = std::make_unique<pictavo::CDbLandscape_ex>(ObjectFile());
        // A failed assertion returns from OpenCatalogue only, leaving reads and conn null while
        // the caller runs on.
        ASSERT_TRUE(db->IsDBOpen()) << db->LastError();
        reads = std::make_unique<pictavo::CCatalogueReads>(db.get());
        conn = std::make_unique<CSqlConnection>(Open(HvDbSchema::eDatabase::Object));
    }
    std::string ObjectFile() const
    {
        return DatabaseFolder() + "/" + HvDbSchema::FileName(HvDbSchema::eDatabase::Object);
    }
    // Runs a statement whose values are bound in placeholder order.
    template <typename... Values>
    void Run(const std::string& sql, const Values&... values)
    {
        CSqlCommand cmd(sql, *conn);
        // The fold over the comma operator runs left to right, so the first value becomes @p0, the
        // second @p1. The SQL must number its placeholders the same way.
        int n = 0;
        (cmd.AddParameter("@p" + std::to_string(n++), values), ...);
        cmd.ExecuteNonQuery();
    }
    // The same for an insert into a table with a counter: the new row's counter.
    template <typename... Values>
    int Insert(const std::string& sql, const Values&... values)
    {
        CSqlCommand cmd(sql, *conn);
        int n = 0;
        (cmd.AddParameter("@p" + std::to_string(n++), values), ...);
        cmd.ExecuteNonQuery();
        // The counter is asked of the same command that ran the insert, so it has to follow
        // ExecuteNonQuery.
        return cmd.GetIdentity();
    }
    // Only the subcategory and the common name must be given. Growth is stored as a number,
    // although the object record hands it back as text.
    int AddObject(int subcategory, const std::string& common, const std::string& botanical = "B",
                  const std::string& typical = "", int growth = 0, const std::string& spanish = "")
    {
        return Insert("insert into Objects (SubcategoryID, CommonName, BotanicalName, TypicalHeight, GrowthSpeed,"
                   " SpanishName) values (@p0, @p1, @p2, @p3, @p4, @p5)",
                   subcategory, common, botanical, typical, growth, spanish);
    }
    // Index and season go in unchecked, so a case can store values the reads do not accept, such
    // as index 9.
    int AddPicture(int object, const std::string& file, int index, int season)
    {
        return Insert("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason) values (@p0, @p1, @p2, @p3)",
                   object, file, index, season);
    }
    int AddSubcategory(int category, const std::string& name, const std::string& folder, const std::string& pathName = "")
    {
        return Insert("insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB,"
                   " SubcategoryPathName) values (@p0, @p1, 0, @p2, '', @p3)",
                   category, name, folder, pathName);
    }
    // The caller chooses the category's id, so there is no counter to return and Run is enough.
    void AddCategory(int id, const std::string& name, const std::string& display = "")
    {
        Run("insert into Categories (CategoryID, Category, DisplayName) values (@p0, @p1, @p2)", id, name, display);
    }

    // Members are destroyed in reverse order, so reads goes before the facade whose raw pointer it
    // was given. Keep db declared first.
    std::unique_ptr<pictavo::CDbLandscape_ex> db;
    std::unique_ptr<pictavo::CCatalogueReads> reads;
    std::unique_ptr<CSqlConnection> conn;
};
