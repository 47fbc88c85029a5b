// The landscape catalogue facade: the poly types of a group, the library,
// category and subcategory of every object in one pass, an object deleted
// with all its rows or not at all, and an object's maximum height.
#include <string>

#include "core/landscape/tests/LvCatalogueFixture.h"

namespace {

using Facade = LvCatalogueTest;

int Count(LvDbObject& db, const std::string& table, int objectId)
{
    std::unique_ptr<HvQuery> q(db.CreateQuery("select count(*) from " + table + " where ObjectID = @ObjectID",
                                              {{"@ObjectID", objectId}}, nullptr));
    return q->Read() ? q->GetInteger(0, -1) : -1;
}

TEST_P(Facade, PolyTypesFollowTheSubcategoryList)
{
    Garden();
    Object(6, "Boston Ivy", 30);
    PolyType(LvApp::kGrass, "30,10");
    PolyType(LvApp::kPaver, "");
    // Empty, wrong, huge and negative entries name no subcategory.
    PolyType(LvApp::kMulch, "20,,abc,99999999999,-5");
    ASSERT_TRUE(Index().Update());
    HvIntArray ids;
    ASSERT_EQ(Db().PolyTypes(LvApp::kGrass, ids), 3);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], 6);
    EXPECT_EQ(ids[2], 1);
    EXPECT_EQ(Db().PolyTypes(LvApp::kPaver, ids), 0);
    EXPECT_EQ(Db().PolyTypes(LvApp::kEdging, ids), 0); // no row
    ASSERT_EQ(Db().PolyTypes(LvApp::kMulch, ids), 2);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 3);
}

TEST_P(Facade, SubcategoryDataByObjectId)
{
    Garden();
    HvIntArray libraries, categories, subcategories;
    ASSERT_EQ(Db().SubcategoryData(app->Librarian(), 10, libraries, categories, subcategories), 10);
    const int expected[][3] = {
        // category, subcategory of ids 0 to 9; no library is loaded.
        {-1, -1}, {1, 10}, {2, 20}, {2, 20}, {-1, -1}, {4, 30}, {-1, -1}, {-1, -1}, {-1, -1}, {7, 40},
    };
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(libraries[id], -1);
        EXPECT_EQ(categories[id], expected[id][0]);
        EXPECT_EQ(subcategories[id], expected[id][1]);
    }
    // Ids at or past the count have no entry and are passed over.
    ASSERT_EQ(Db().SubcategoryData(nullptr, 3, libraries, categories, subcategories), 3);
    EXPECT_EQ(categories[2], 2);
    EXPECT_EQ(Db().SubcategoryData(nullptr, 0, libraries, categories, subcategories), 0);
    EXPECT_EQ(Db().SubcategoryData(nullptr, -4, libraries, categories, subcategories), 0);
}

TEST_P(Facade, DeleteAsksAndRemovesEveryRow)
{
    Garden();
    Run("insert into Prices (ObjectID) values (2)");
    Run("insert into Symbols (ObjectID, SymbolImageIndex) values (2, 0)");
    Run("insert into Lighting (ObjectID) values (2)");
    Run("insert into FavoritesDetail (FolderID, ObjectID) values (1, 2)");
    Run("insert into Prices (ObjectID) values (3)");

    m_ui.answer = PfMessageAnswer::No;
    EXPECT_FALSE(Db().DeleteObjectID(2));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Are you sure you want to delete Rose?\nOnce deleted, this action cannot be undone.");
    EXPECT_EQ(m_messages[0].buttons, PfMessageButtons::YesNo);
    EXPECT_EQ(Count(Db(), "Objects", 2), 1);
    EXPECT_EQ(Count(Db(), "Prices", 2), 1);

    m_ui.answer = PfMessageAnswer::Yes;
    EXPECT_TRUE(Db().DeleteObjectID(2));
    for (const char* table : {"Objects", "Prices", "Symbols", "Lighting", "FavoritesDetail", "Pictures", "Render"})
        EXPECT_EQ(Count(Db(), table, 2), 0) << table;
    EXPECT_EQ(Count(Db(), "Prices", 3), 1);
    EXPECT_EQ(Count(Db(), "Objects", 3), 1);
}

TEST_P(Facade, AFailedDeletionKeepsEveryRow)
{
    Garden();
    Run("insert into Prices (ObjectID) values (2)");
    Run("insert into Symbols (ObjectID, SymbolImageIndex) values (2, 0)");
    // The last table is gone, so its statement fails after the others ran.
    Run("drop table FavoritesDetail");
    m_ui.answer = PfMessageAnswer::Yes;
    EXPECT_THROW(Db().DeleteObjectID(2), CSqlException);
    EXPECT_EQ(Count(Db(), "Objects", 2), 1);
    EXPECT_EQ(Count(Db(), "Prices", 2), 1);
    EXPECT_EQ(Count(Db(), "Symbols", 2), 1);
}

TEST_P(Facade, TheIndexKeepsAnObjectTheUserKeeps)
{
    Garden();
    ASSERT_TRUE(Index().Update());
    m_ui.answer = PfMessageAnswer::No;
    EXPECT_FALSE(Index().DeleteObjectID(2, true));
    EXPECT_TRUE(Index().IsValid(2, true));
    m_ui.answer = PfMessageAnswer::Yes;
    EXPECT_TRUE(Index().DeleteObjectID(2, true));
    EXPECT_FALSE(Index().IsValid(2, false));
    EXPECT_EQ(Count(Db(), "Objects", 2), 0);
}

TEST_P(Facade, AnObjectTheProgramTakesBackGoesWithoutAQuestion)
{
    Garden();
    Run("insert into Prices (ObjectID) values (2)");
    Run("insert into Symbols (ObjectID, SymbolImageIndex) values (2, 0)");
    Run("insert into Prices (ObjectID) values (3)");
    ASSERT_TRUE(Index().Update());
    ASSERT_TRUE(Index().IsValid(2, false));
    // The answer would keep it, were the user asked.
    m_ui.answer = PfMessageAnswer::No;
    EXPECT_TRUE(Index().RemoveObjectID(2));
    EXPECT_TRUE(m_messages.empty()) << m_messages.front().text;
    for (const char* table : {"Objects", "Prices", "Symbols"})
        EXPECT_EQ(Count(Db(), table, 2), 0) << table;
    EXPECT_FALSE(Index().IsValid(2, false));
    EXPECT_EQ(Index().CommonName(2), "");
    // Its neighbour stays.
    EXPECT_EQ(Count(Db(), "Objects", 3), 1);
    EXPECT_EQ(Count(Db(), "Prices", 3), 1);
    EXPECT_TRUE(Index().IsValid(3, false));
}

TEST_P(Facade, AnObjectTakenBackIsFoundByNameNoMore)
{
    Garden();
    ASSERT_TRUE(Index().Update());
    // Made while the program runs, and added to the index as a save does.
    Object(40, "Arbor", 20);
    ASSERT_TRUE(Index().AddObjectID(40, -1));
    ASSERT_EQ(Index().LookupObjectID("Arbor", -1), 40);
    // The indexed objects of the garden, before and after it in the order.
    const std::pair<int, const char*> kept[] = {{1, "Red Maple"}, {2, "Rose"}, {3, "rose"}, {5, "Ivy"}, {9, "Zinnia"}};
    for (const auto& [id, name] : kept)
        ASSERT_EQ(Index().CommonName(id), name) << id;
    EXPECT_TRUE(Index().RemoveObjectID(40));
    EXPECT_EQ(Index().LookupObjectID("Arbor", -1), -1);
    EXPECT_EQ(Index().CommonName(40), "");
    // The others keep their names.
    for (const auto& [id, name] : kept) {
        EXPECT_EQ(Index().CommonName(id), name) << id;
        EXPECT_NE(Index().LookupObjectID(name, -1), -1) << name;
    }
    EXPECT_EQ(Index().LookupObjectID("Zinnia", -1), 9);
    EXPECT_EQ(Index().LookupObjectID("Ivy", -1), 5);
}

TEST_P(Facade, AnObjectTheCatalogueCannotDeleteStaysInTheIndexToo)
{
    Garden();
    Run("insert into Prices (ObjectID) values (2)");
    ASSERT_TRUE(Index().Update());
    Run("drop table FavoritesDetail");
    EXPECT_THROW(Db().RemoveObjectRows(2), CSqlException);
    EXPECT_FALSE(Index().RemoveObjectID(2));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(Count(Db(), "Objects", 2), 1);
    EXPECT_EQ(Count(Db(), "Prices", 2), 1);
    EXPECT_TRUE(Index().IsValid(2, false));
    EXPECT_FALSE(Index().RemoveObjectID(-1));
}

TEST_P(Facade, MaximumHeightIsTheTrimmedText)
{
    Garden();
    Run("update Objects set MaximumHeight = '  20 ft ' where ObjectID = 1");
    EXPECT_EQ(Db().GetMaximumHeight(1), "20 ft");
    EXPECT_EQ(Db().GetMaximumHeight(2), "");
    EXPECT_EQ(Db().GetMaximumHeight(77), "");
}

TEST_P(Facade, NamesAndWindowComeFromTheApplication)
{
    Garden();
    ASSERT_TRUE(Index().Update());
    EXPECT_EQ(Db().CommonName(9), "Zinnia");
    EXPECT_EQ(Db().CommonName(8), ""); // not a valid object of the index
    EXPECT_EQ(Db().GetFrame(), app->GetFrame());
}

DB_TEST_ENGINES(Facade);

} // namespace
