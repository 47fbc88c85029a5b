// The landscape application: its poly groups and their tables, the database
// check, the symbol name commands and the first start's databases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/landscape/tests/LvCatalogueFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtRegistry.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/KtAppContext.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/StarterCatalogueChecks.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

namespace fs = std::filesystem;

namespace {

// The settings number under which the symbol name mode is stored; the mode test writes and reads
// it directly.
constexpr int kShowSymbolNameAs = 351;

// Makes the database check callable from the tests and sends DatabaseFilename straight to LvApp's
// own version, so the real file names are tested.
class LvCheckApp : public LvTestApp {
public:
    using LvApp::ValidateDatabases;
    HvFile DatabaseFilename(eDbFile file) override { return LvApp::DatabaseFilename(file); }
};

// One letter of content is enough, as the tests that use these files depend on their being there
// and not on opening them as databases.
void Touch(const fs::path& file)
{
    std::ofstream(file) << "x";
}

// The rows of a table: name and 4-byte data.
std::vector<std::pair<std::string, int32_t>> Rows(KtTbl* table)
{
    std::vector<std::pair<std::string, int32_t>> rows;
    // A missing table gives no rows, so a comparison fails with a readable message instead of a
    // crash.
    if (!table)
        return rows;
    for (int i = 0; i < table->GetCount(); ++i) {
        int32_t data = 0;
        table->GetRowData(i, &data, sizeof data);
        rows.emplace_back(table->GetRowName(i), data);
    }
    return rows;
}

// ---- Poly group names ------------------------------------------------------------

class LvPolyGroupNamesTest : public KtUtilTest {};

TEST_F(LvPolyGroupNamesTest, GroupsAreNamedInOrderAndFoundByNameWithoutCase)
{
    const std::vector<std::string> expected = {"Annotation", "Grass", "Paver", "Weed Barrier", "Mulch", "Edging",
        "Retaining Wall", "Irrigation Pipe", "Electrical Wire", "Light Strings", "Linkable", "Drainage Pipe",
        "Base Material"};
    // The entry put in beforehand must be gone afterwards: PolyGroups replaces the list and does
    // not append to it.
    HvStringArray names;
    names.Add("left over");
    ASSERT_EQ(LvApp::PolyGroups(names), 13);
    ASSERT_EQ(names.GetSize(), 13);
    for (int g = 0; g < 13; ++g) {
        EXPECT_EQ(names[g], expected[size_t(g)]);
        EXPECT_EQ(LvApp::MapPolyGroup(LvApp::eGroup(g)), expected[size_t(g)]);
    }
    // Case is ignored but blanks are not, so "Grass " finds nothing. Null and empty texts answer
    // -1 like an unknown name.
    const std::vector<std::pair<const char*, int>> cases = {{"grass", 1}, {"GRASS", 1}, {"Base Material", 12},
        {"retaining wall", 6}, {"Annotation", 0}, {"", -1}, {nullptr, -1}, {"Grass ", -1}, {"Lawn", -1}};
    for (const auto& [text, group] : cases)
        EXPECT_EQ(LvApp::MapPolyGroup(text), group) << (text ? text : "(null)");
    // The groups run from 0 to 12, so 13 and -1 are the nearest values outside.
    EXPECT_EQ(LvApp::MapPolyGroup(LvApp::eGroup(13)), "");
    EXPECT_EQ(LvApp::MapPolyGroup(LvApp::eGroup(-1)), "");
}

TEST_F(LvPolyGroupNamesTest, PageKindsAndTooltipsOfTheContentBarTabs)
{
    LvApp app;
    // The position in this list is the tab and the number is its page kind, which differ: tab 0
    // shows page 3 and tab 1 page 1.
    const std::vector<std::pair<int, std::string>> tabs = {{3, "Favorites"}, {1, "Symbol"}, {5, "Assemblies"},
        {6, "Solid Color"}, {8, "Hatch"}, {4, "User"}, {2, "Search"}};
    for (int tab = 0; tab < 7; ++tab) {
        EXPECT_EQ(app.GetPageID(tab), tabs[size_t(tab)].first) << tab;
        EXPECT_EQ(app.GetPageTabTooltip(tab), tabs[size_t(tab)].second) << tab;
    }
    // A tab outside 0 to 6 answers the smallest int, compared here by its bits.
    EXPECT_EQ(static_cast<uint32_t>(app.GetPageID(7)), 0x80000000u);
    EXPECT_EQ(static_cast<uint32_t>(app.GetPageID(-1)), 0x80000000u);
    // The core asks through the application it knows: the landscape tabs answer.
    KtApp& base = app;
    EXPECT_EQ(base.GetPageID(1), 1);
    EXPECT_EQ(base.GetPageID(2), 5);
    // A value no call would give, so that finding it again after the loops shows that the bitmap
    // was left alone.
    int bitmap = -7;
    for (int kind = 0; kind <= 9; ++kind) {
        EXPECT_EQ(app.GetSymbolExPage(kind, &bitmap), nullptr);
        EXPECT_EQ(app.GetHatchExPage(kind, &bitmap), nullptr);
    }
    EXPECT_EQ(bitmap, -7);
    KtApp& core = app;
    EXPECT_EQ(core.GetLvApp(), &app);
}

TEST_F(LvPolyGroupNamesTest, ProgramIdentityComesFromTheSecondFlagWord)
{
    struct Case {
        uint32_t flags2;
        bool landscape, planner, glyphor;
    };
    // Landscape needs 0x400 together with 0x2000000, so neither is enough alone. 0x4000000 decides
    // for InGlyphor by itself, and 0x6000400, which has all three bits, is landscape but not
    // planner.
    const Case cases[] = {
        {0x2000400, true, true, false},
        {0x6000400, true, false, true},
        {0x400, false, false, false},
        {0x2000000, false, false, false},
        {0x4000000, false, false, true},
        {0, false, false, false},
    };
    // The flag word is a member of the application, so a derived class sets it. The static
    // questions below take no object and answer for the running application, which is this one.
    struct FlagApp : LvApp {
        void Set(uint32_t flags2) { m_appFlags2 = flags2; }
    } app;
    for (const Case& c : cases) {
        app.Set(c.flags2);
        EXPECT_EQ(LvApp::InLandscape(), c.landscape) << std::hex << c.flags2;
        EXPECT_EQ(LvApp::InPlanner(), c.planner) << std::hex << c.flags2;
        EXPECT_EQ(LvApp::InGlyphor(), c.glyphor) << std::hex << c.flags2;
        EXPECT_EQ(KtAppLandscape::Running(), static_cast<KtAppLandscape*>(&app));
    }
}

TEST_F(LvPolyGroupNamesTest, TheToolDefaultsAreTheFactoryValues)
{
    LvApp app;
    // Some values are changed first, so that factoryDefaults has something to put back.
    app.m_TextFont = "Other";
    app.m_MulchDepth = 9;
    app.m_PaverEnableEdge = true;
    app.factoryDefaults();
    const std::vector<std::pair<std::string, std::string>> texts = {{app.m_TextFont, "HalvernScript"},
        {app.m_DrawingScale, "1/16\" = 1'"}, {app.m_GrassHatch, "Grass2"}, {app.m_PaverHatch, "Concrete"},
        {app.m_PaverSoldierSides, "None"}, {app.m_WeedBarrierHatch, "Dots"}, {app.m_MulchHatch, "Texture"},
        {app.m_LegendOrder, "0,1,3,6,7"}, {app.m_SheetSize, ""}, {app.m_GrassType, ""}, {app.m_PaverEdgeType, ""},
        {app.m_IrrigationLayoutHead, ""}};
    for (const auto& [value, expected] : texts)
        EXPECT_EQ(value, expected);
    // Whole numbers are turned to double so that one table serves them all. The expected values
    // have exact binary forms, so plain equality is enough.
    const std::vector<std::pair<double, double>> numbers = {{app.m_TextHeight, 0.25}, {app.m_WallWidth, 6},
        {app.m_GrassHatchScale, 10}, {app.m_PaverHatchScale, 5}, {app.m_PaverPathWidth, 72},
        {app.m_PaverEdgeWidth, 12}, {app.m_PaverSoldierDistance, 8}, {app.m_WeedBarrierHatchScale, 125},
        {app.m_MulchHatchScale, 125}, {app.m_MulchDepth, 3}, {app.m_EdgingWidth, 0.75},
        {app.m_RetainingWallWidth, 12}, {app.m_RetainingWallStartHeight, 48}, {app.m_RetainingWallEndHeight, 48},
        {app.m_RetainingWallSoliderDistance, 8}, {app.m_DrainagePipeWidth, 12}, {app.m_IrrigationLayoutRadius, 180},
        {double(app.m_IrrigationLayoutOverlap), 50}, {app.m_PaverFlareStart, 0}, {double(app.m_TextAlign), 0}};
    for (const auto& [value, expected] : numbers)
        EXPECT_EQ(value, expected);
    EXPECT_FALSE(app.m_PaverEnableEdge);
    EXPECT_FALSE(app.m_TextBorder);
    EXPECT_FALSE(app.m_RetainingWallEnableFill);
}

TEST_F(LvPolyGroupNamesTest, CommandsOfLaterLayersSayTheyAreNotBuilt)
{
    LvApp app;
    struct Case {
        int id;
        long result;
        const char* box; // null: none
    };
    // The result and the message are independent: 1767 shows a box and answers 1, while 767 shows
    // none and answers 0.
    const Case cases[] = {
        {348, 0, "Can't execute the 'Inquire Drawing' command because it is not built yet"},
        {754, 0, "Can't execute the 'Explode Nested Symbols' command because it is not built yet"},
        {755, 0, "Can't execute the 'Symbol Analysis' command because it is not built yet"},
        {756, 0, "Can't execute the 'Replace Symbols' command because it is not built yet"},
        {762, 0, "Can't execute the 'Link To Database' command because it is not built yet"},
        {765, 0, "Can't execute the 'Reuse Symbol' command because it is not built yet"},
        {1767, 1, "Can't execute the 'Organize Favorites' command because it is not built yet"},
        {763, 1, nullptr}, // no active drawing: nothing to report
        {764, 1, nullptr}, // no library
        {767, 0, nullptr},
        {1760, 1, nullptr}, // no content bar
    };
    for (const Case& c : cases) {
        // Emptied for each command, so the count below belongs to that command alone.
        m_out.boxes.clear();
        EXPECT_EQ(app.CommandExec(c.id, 0, 0, 0), c.result) << c.id;
        if (c.box) {
            ASSERT_EQ(m_out.boxes.size(), 1u) << c.id;
            EXPECT_EQ(m_out.boxes[0].text, c.box);
        } else {
            EXPECT_TRUE(m_out.boxes.empty()) << c.id;
        }
    }
}

// ---- Symbol name mode ------------------------------------------------------------

TEST_F(LvPolyGroupNamesTest, SymbolNameCommandsWriteTheModeThrough)
{
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    // The modes are 0 to 2. These values lie outside on both sides and are read as 0.
    for (const int32_t stored : {99, -1, 3}) {
        KtIni::SetBoolean(kShowSymbolNameAs, stored, false);
        LvApp app;
        EXPECT_EQ(app.SymbolNameMode(), 0) << "a stored " << stored << " shows common names";
    }
    KtIni::SetBoolean(kShowSymbolNameAs, 2, false);
    LvApp app;
    EXPECT_EQ(app.SymbolNameMode(), 2);
    // The last command repeats the first, so mode 1 is reached once from 2 and once from 0.
    const std::vector<std::pair<int, int>> commands = {{1761, 1}, {1770, 2}, {1762, 0}, {1761, 1}};
    for (const auto& [command, mode] : commands) {
        EXPECT_EQ(app.CommandExec(command, 0, 0, 0), 1);
        EXPECT_EQ(app.SymbolNameMode(), mode);
        // The settings in memory are thrown away and read again, so the value checked below can
        // come only from the store.
        m_app->RestartSettings();
        KtIni::ResetToDefaults();
        ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
        EXPECT_EQ(KtIni::GetBoolean(kShowSymbolNameAs), mode) << "after command " << command;
    }
}

// ---- Poly-group tables -------------------------------------------------------------

class LvPolyTablesTest : public LvCatalogueTest {
protected:
    // Builds a small catalogue of lawns and pavings, two favourites in different folders, and poly
    // types for Grass and Paver only, so that the other groups have nothing to list.
    void SetUp() override
    {
        LvCatalogueTest::SetUp();
        // The base set-up may have skipped the test or failed. A return there ends only that
        // function, so it is asked here before the catalogue is filled.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_context = std::make_unique<KtTestApp>(Folder() + "/Halvern");
        KtSetAppContext(m_context.get());
        Category(1, "Ground");
        Subcategory(10, 1, "Lawns", "");
        Subcategory(20, 1, "Paving", "");
        Subcategory(30, 1, "Other", "");
        // The names mix upper and lower case at the start so that sorting by plain character codes
        // would show: it would put "fescue" after "Zoysia".
        Object(11, "Zoysia", 10);
        Object(12, "Bermuda", 10);
        Object(13, "fescue", 10);
        Object(21, "Concrete", 20);
        Object(22, "Flagstone", 20);
        Object(23, "Brick", 20);
        Object(24, "cobble", 20);
        // A second "Brick" in a subcategory that Paver does not list, used by the lookups by name.
        Object(31, "Brick", 30);
        PolyType(LvApp::kGrass, "10");
        PolyType(LvApp::kPaver, "20");
        // The favourites lie in folders 1 and 5, so a table that read only one folder would miss
        // one of them.
        Run("insert into FavoritesDetail (FolderID, ObjectID) values (@F, @O)", {{"@F", 1}, {"@O", 22}});
        Run("insert into FavoritesDetail (FolderID, ObjectID) values (@F, @O)", {{"@F", 5}, {"@O", 24}});
    }
    void TearDown() override
    {
        // The application goes first, while its context is still installed. The context is then
        // uninstalled before it is destroyed, so the global pointer does not outlive it.
        app.reset();
        KtSetAppContext(nullptr);
        m_context.reset();
        LvCatalogueTest::TearDown();
    }
    KtTbl* Table(LvApp::eGroup group) { return m_tables.GetTablePtr(app->PolyGroupTable(group), nullptr); }

    KtTables m_tables;
    std::unique_ptr<KtTestApp> m_context;
};

TEST_P(LvPolyTablesTest, EachGroupGetsItsTableWithFavouritesFirstAndTheDefaultCurrent)
{
    // The tables already there are counted first, and the group tables are expected from this
    // position on.
    const int before = m_tables.GetCount();
    // The defaults are set before the start-up calls, as the current rows are worked out from them
    // there. One differs from its object only in case, the other names no object.
    app->m_PaverType = "CONCRETE";
    app->m_GrassType = "St. Augustine";
    ASSERT_TRUE(app->InitDatabaseAndLibraries());
    app->InitFinal();
    // Twelve tables for thirteen groups: Annotation has none, which puts Grass at the first new
    // position and Base Material at the eleventh after it.
    EXPECT_EQ(m_tables.GetCount(), before + 12);
    EXPECT_EQ(app->PolyGroupTable(LvApp::kGrass), before);
    EXPECT_EQ(app->PolyGroupTable(LvApp::kBaseMaterial), before + 11);
    char name[64];
    ASSERT_EQ(m_tables.GetTableName(before + 1, name, sizeof name), 1);
    EXPECT_STREQ(name, "PolyGroup Paver");
    EXPECT_EQ(m_tables.GetTableFlags(before + 1) & kTblAppWide, kTblAppWide);

    using Rows_t = std::vector<std::pair<std::string, int32_t>>;
    // Locale collation puts the lower-case name between the others.
    EXPECT_EQ(Rows(Table(LvApp::kGrass)), (Rows_t{{"Bermuda", 12}, {"fescue", 13}, {"Zoysia", 11}}));
    EXPECT_EQ(app->PolyType(LvApp::kGrass), 0) << "a default that names no type";
    // Favourites of any folder come first, then the separator.
    EXPECT_EQ(Rows(Table(LvApp::kPaver)),
        (Rows_t{{"cobble", 24}, {"Flagstone", 22}, {"@-@-@-@-@-@", -1}, {"Brick", 23}, {"Concrete", 21}}));
    // Counted from 0: cobble, Flagstone, the separator, Brick, Concrete.
    EXPECT_EQ(app->PolyType(LvApp::kPaver), 4) << "the default found without case, the separator counted";
    // Groups without a poly type still get a table of one placeholder row, and that row is
    // current.
    for (LvApp::eGroup empty : {LvApp::kWeedBarrier, LvApp::kElectricalWire, LvApp::kBaseMaterial}) {
        EXPECT_EQ(Rows(Table(empty)), (Rows_t{{"Undefined", -1}}));
        EXPECT_EQ(app->PolyType(empty), 0);
    }
    // A group without a table and a number beyond the last group both answer -1.
    EXPECT_EQ(app->PolyType(LvApp::kAnnotation), -1);
    EXPECT_EQ(app->PolyType(LvApp::eGroup(13)), -1);
}

// With "brick" as the default the row is 3, since two favourites and the separator stand before
// it.
TEST_P(LvPolyTablesTest, TheDefaultRowCountsTheSeparator)
{
    app->m_PaverType = "brick";
    ASSERT_TRUE(app->InitDatabaseAndLibraries());
    app->InitFinal();
    EXPECT_EQ(app->PolyType(LvApp::kPaver), 3);
    app->SetPolyType(LvApp::kPaver, 4);
    EXPECT_EQ(app->PolyType(LvApp::kPaver), 4);
    // Setting a row for a group that has no table must do nothing, neither crash nor be
    // remembered.
    app->SetPolyType(LvApp::kAnnotation, 4);
    app->SetPolyType(LvApp::eGroup(13), 4);
    EXPECT_EQ(app->PolyType(LvApp::kAnnotation), -1);
}

TEST_P(LvPolyTablesTest, ATypeIsFoundByItsDataOrItsCommonName)
{
    ASSERT_TRUE(app->InitDatabaseAndLibraries());
    app->InitFinal();
    struct Case {
        LvApp::eGroup group;
        int objectId;
        int row;
    };
    // Object 31 is in no Paver row, but its name "Brick" is that of row 3. Object 11 fails on both
    // counts. The id -1 finds nothing although the separator row carries -1 as its data.
    const Case cases[] = {
        {LvApp::kPaver, 21, 4},
        {LvApp::kPaver, 22, 1},
        {LvApp::kPaver, 31, 3}, // not a row's data: its common name is a row's name
        {LvApp::kPaver, 11, -1},
        {LvApp::kPaver, -1, -1},
        {LvApp::kAnnotation, 21, -1},
        {LvApp::eGroup(13), 21, -1},
        {LvApp::kGrass, 13, 1},
        {LvApp::kWeedBarrier, 21, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app->PolyType(c.group, c.objectId), c.row) << c.group << " " << c.objectId;
}

TEST_P(LvPolyTablesTest, AGroupsTypesComeWithTheirPricesSortedByName)
{
    // The group is given here by its name, "Mulch", which is what PolyGroupIDs looks for.
    Run("insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (4, 'Mulch', '20')");
    // Prices and objects have different numbers, so mixing up the two arrays would show.
    for (auto [price, object] : {std::pair{501, 21}, {502, 22}, {503, 23}, {504, 24}, {505, 31}})
        Run("insert into Prices (PriceID, ObjectID) values (@P, @O)", {{"@P", price}, {"@O", object}});
    ASSERT_TRUE(app->InitDatabaseAndLibraries());
    HvIntArray objectIds, priceIds;
    // Old entries in both arrays must be gone after the call.
    objectIds.Add(7);
    priceIds.Add(7);
    ASSERT_EQ(app->PolyGroupIDs(LvApp::kMulch, objectIds, priceIds), 4);
    // Brick, cobble, Concrete, Flagstone; the name Brick stands for the
    // smaller of its two objects.
    const int objects[] = {23, 24, 21, 22};
    const int prices[] = {503, 504, 501, 502};
    ASSERT_EQ(priceIds.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(objectIds[i], objects[i]) << i;
        EXPECT_EQ(priceIds[i], prices[i]) << i;
    }
    // The Grass row's group name is not "Grass": no row answers that name.
    EXPECT_EQ(app->PolyGroupIDs(LvApp::kGrass, objectIds, priceIds), 0);
    // Both arrays are emptied even when the group has no types, so no ids of the earlier call
    // remain.
    EXPECT_EQ(objectIds.GetSize(), 0);
    EXPECT_EQ(priceIds.GetSize(), 0);
}

TEST_P(LvPolyTablesTest, ANameIsLookedUpInTheLibraryAsked)
{
    ASSERT_TRUE(app->InitDatabaseAndLibraries());
    // The two objects named "Brick" get symbols in libraries 1 and 2, so the library asked for
    // decides between them.
    app->Objects()->SetSymbol(23, 1, 0);
    app->Objects()->SetSymbol(31, 2, 0);
    KtApp& core = *app;
    // -1 asks any library, and object 23 is the answer although 31 has the same name.
    EXPECT_EQ(core.LookupObjectID("Brick", -1), 23);
    EXPECT_EQ(core.LookupObjectID("Brick", 2), 31);
    EXPECT_EQ(core.LookupObjectID("brick", 1), 23);
    // The symbol library files ask the application through the link it
    // installs: a library the manager does not list asks any library.
    KtSlbPlannerLink* link = KtSlbGetPlannerLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->LookupObjectID("Brick", Folder() + "/Unlisted.slb"), 23);
    EXPECT_TRUE(link->IsObjectValid(23));
    EXPECT_FALSE(link->IsObjectValid(9999));
}

TEST_P(LvPolyTablesTest, TheStartOpensTheCatalogueOnEitherConnection)
{
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    const std::string defaultFolder = CRegistry::DefaultDatabasePath();
    // The machine running the test may have this folder already, so its state is remembered and
    // compared instead of demanding that it is absent.
    const bool defaultExisted = fs::exists(defaultFolder);
    const std::string symbols = Folder() + "/Symbols";
    // A full set of libraries is stored as the library folder, so the start finds it without
    // asking for a folder.
    ASSERT_TRUE(LvApp::MakeEmptyLibraries(symbols));
    KtIni::SetString(33, symbols.c_str(), true);
    // A new application, not the fixture's, so that the whole start runs: the check, the opening
    // of the catalogue and the reading of its tables.
    LvApp started;
    ASSERT_TRUE(started.ValidateDatabaseAndLibraries());
    ASSERT_NE(started.ObjectDatabase(), nullptr);
    ASSERT_TRUE(started.InitDatabaseAndLibraries());
    EXPECT_EQ(started.CommonName(22), "Flagstone");
    EXPECT_EQ(started.CurrentFolderID(), started.ObjectDatabase()->RootFavoriteFolder());
    EXPECT_EQ(started.LookupObjectID("Flagstone", -1), 22);
    EXPECT_EQ(fs::exists(defaultFolder), defaultExisted) << "nothing is made in the default data folder";
    EXPECT_TRUE(m_ui.boxes.empty());
}

TEST_P(LvPolyTablesTest, TheFavouritesCacheHoldsTheCurrentFolder)
{
    // Folder 1 holds object 22 and folder 5 holds 24. The cache knows one folder at a time.
    app->SetFavoriteFolder(1);
    EXPECT_EQ(app->CurrentFolderID(), 1);
    EXPECT_TRUE(app->IsFavorite(22));
    EXPECT_FALSE(app->IsFavorite(24)) << "a favourite of another folder";
    HvIntArray ids;
    ids.Add(99);
    // Asking for a folder's favourites also makes it the current one, so the answers of IsFavorite
    // change over from 22 to 24.
    ASSERT_EQ(app->GetFavoriteIDs(5, ids), 1);
    EXPECT_EQ(ids[0], 24);
    EXPECT_EQ(app->CurrentFolderID(), 5);
    EXPECT_TRUE(app->IsFavorite(24));
    EXPECT_FALSE(app->IsFavorite(22));
    // A folder without favourites becomes current all the same.
    EXPECT_EQ(app->GetFavoriteIDs(7, ids), 0);
    EXPECT_EQ(app->CurrentFolderID(), 7);
}

// Runs every test of LvPolyTablesTest once on SQLite and once on PostgreSQL, so the expected rows
// and their order must hold for both.
INSTANTIATE_TEST_SUITE_P(Engines, LvPolyTablesTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
    TestEngineName);

// ---- The database check ------------------------------------------------------------

class LvDatabaseCheckTest : public KtUtilTest {
protected:
    // Gives each test its own settings store and three empty folders: stored is the one in the
    // settings, chosen the one the user picks, and work a working folder.
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // The registry gets a store inside the test's folder, so the settings of the person
        // running the tests are neither read nor changed.
        m_settings = std::make_unique<PfSettings>(m_folder + "/config", m_folder + "/machine");
        CRegistry::UseStore(m_settings.get());
        // The working folder belongs to the whole process, so it is kept here and put back in
        // TearDown for the tests that follow.
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        m_cwd = here;
        stored = fs::path(m_folder) / "stored";
        chosen = fs::path(m_folder) / "chosen";
        work = fs::path(m_folder) / "work";
        for (const fs::path& folder : {stored, chosen, work})
            fs::create_directories(folder);
        CRegistry().SetDatabasePath(stored.string() + "/");
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(m_cwd.c_str()), 0);
        // The registry lets go of the store before it is destroyed, or it would be left with a
        // dangling pointer.
        CRegistry::UseStore(nullptr);
        m_settings.reset();
        KtUtilTest::TearDown();
    }
    static void AllThree(const fs::path& folder)
    {
        for (const char* file : {"Verdigo-Object.mdb", "Verdigo-Greenhouse.mdb", "Verdigo-Quote.mdb"})
            Touch(folder / file);
    }

    std::unique_ptr<PfSettings> m_settings;
    std::string m_cwd;
    fs::path stored, chosen, work;
};

TEST_F(LvDatabaseCheckTest, TheStoredFolderHoldingTheFilesNeedsNoBrowser)
{
    AllThree(stored);
    LvCheckApp app;
    EXPECT_EQ(app.DatabaseFilename(LvApp::kQuoteDb).Text(), stored.string() + "/Verdigo-Quote.mdb");
    // The file kinds end at 2; a number beyond them has no file name.
    EXPECT_EQ(app.DatabaseFilename(LvApp::eDbFile(3)).Text(), "");
    EXPECT_TRUE(app.ValidateDatabases(nullptr));
    // No folder was asked for, as the stored one was good enough.
    EXPECT_TRUE(m_out.folders.empty());
}

// The user's folder replaces the stored one only if the check passes. A refused answer must leave
// the old path in the settings.
TEST_F(LvDatabaseCheckTest, TheChosenFolderIsStoredOnlyWhenItHoldsAllThree)
{
    // Files for the wrong answer to find: with a cancelled browser the folder is empty, and
    // joining it to the file names would hit these in the working folder.
    AllThree(work);
    struct Case {
        const char* name;
        std::string answer;
        int files; // of the three made in the chosen folder
        bool valid;
    };
    const Case cases[] = {
        {"cancelled", "", 0, false},
        {"two of three", chosen.string(), 2, false},
        {"all three", chosen.string(), 3, true},
    };
    // The program runs in a folder that holds the three files by their bare names.
    ASSERT_EQ(chdir(work.c_str()), 0);
    for (const Case& c : cases) {
        // Made anew for each case, or files of the case before would count.
        fs::remove_all(chosen);
        fs::create_directories(chosen);
        const char* files[] = {"Verdigo-Object.mdb", "Verdigo-Greenhouse.mdb", "Verdigo-Quote.mdb"};
        for (int i = 0; i < c.files; ++i)
            Touch(chosen / files[i]);
        m_out.folders.clear();
        // What the test's folder browser answers; an empty text stands for a cancelled one.
        m_out.folderAnswer = c.answer;
        LvCheckApp app;
        EXPECT_EQ(app.ValidateDatabases(nullptr), c.valid) << c.name;
        ASSERT_EQ(m_out.folders.size(), 1u) << c.name;
        EXPECT_EQ(m_out.folders[0].title,
            "Set the path to the Verdigo database files. This folder must also contain the reports.");
        EXPECT_EQ(m_out.folders[0].startFolder, stored.string() + "/");
        // The folder picked without a slash at the end is stored with one.
        EXPECT_EQ(CRegistry().GetDatabasePath(), c.valid ? chosen.string() + "/" : stored.string() + "/") << c.name;
    }
}

// ---- The first start -----------------------------------------------------------------

class LvFirstStartTest : public LvDatabaseCheckTest {
protected:
    // The base set-up has stored a database folder, so the store is exchanged for an empty one
    // here: a first start must find no path in the settings.
    void SetUp() override
    {
        LvDatabaseCheckTest::SetUp();
        m_settings = std::make_unique<PfSettings>(m_folder + "/config2", m_folder + "/machine2");
        CRegistry::UseStore(m_settings.get());
        // Both variables are kept before the first change, so TearDown can restore the values the
        // process came with.
        Keep("HOME");
        Keep("XDG_DATA_HOME");
        setenv("HOME", (fs::path(m_folder) / "home").c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that did not exist is removed again, as an empty one is not the same as none.
        for (const auto& [name, value] : m_env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        LvDatabaseCheckTest::TearDown();
    }
    void Keep(const char* name)
    {
        // The value is copied into a string at once, because a later setenv may change the memory
        // getenv points to.
        const char* value = std::getenv(name);
        m_env.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_env;
};

TEST_F(LvFirstStartTest, TheDatabasesAreMadeInTheUsersDataFolderEvenForARelativeXdgDataHome)
{
    ASSERT_EQ(chdir(work.c_str()), 0);
    const fs::path database = fs::path(m_folder) / "home/.local/share/Halvern/Verdigo/Database";
    // A relative path and an empty one must both be passed over for the folder below HOME. The
    // second round finds the databases the first has made.
    for (const char* xdg : {"relative/data", ""}) {
        setenv("XDG_DATA_HOME", xdg, 1);
        LvApp app;
        ASSERT_TRUE(app.ValidateDatabaseAndLibraries()) << xdg;
        EXPECT_NE(app.ObjectDatabase(), nullptr);
        for (const char* file : {"Verdigo-Object.mdb", "Verdigo-Greenhouse.mdb", "Verdigo-Quote.mdb"})
            EXPECT_TRUE(fs::is_regular_file(database / file)) << file;
        EXPECT_FALSE(fs::exists(work / "relative")) << "nothing is made below the working folder";
        EXPECT_TRUE(m_out.folders.empty());
        EXPECT_TRUE(m_out.boxes.empty());
        // The first start's library folder holds the standard set and the
        // user library, empty; the manager lists them and keeps the folder.
        const fs::path symbols = fs::path(m_folder) / "home/.local/share/Halvern/Verdigo/Symbols";
        EXPECT_TRUE(fs::is_regular_file(symbols / "Tree - Deciduous.slb"));
        EXPECT_TRUE(fs::is_regular_file(symbols / "User.slb"));
        EXPECT_FALSE(fs::exists(symbols / "Favorites.slb"));
        EXPECT_EQ(app.Librarian()->GetLibraryCount(LvLibrarian::eWithAll), 37);
        EXPECT_EQ(app.Librarian()->ValidatedPath().Text(), symbols.string());
        // The library folder is kept under two settings, and both must name the one just made.
        EXPECT_EQ(KtIni::GetString(33), symbols.string());
        EXPECT_EQ(KtIni::GetString(266), symbols.string());
        HvStringArray names;
        EXPECT_EQ(app.LibraryNames(names), 34);
        EXPECT_EQ(app.FindLibrary("irrigation.slb", LvLibrarian::eWithoutPhantoms), 32);
    }
}

// A build that installed a starter catalogue beside the program: the first
// start makes it the user's before it checks the databases and libraries,
// and the library folder the settings keep is the installed libraries'.
TEST_F(LvFirstStartTest, TheInstalledStarterCatalogueIsTheUsersAfterTheFirstStart)
{
    // Lies beside the program folder set further down, which is the "bin" folder next to "share";
    // the start has to find its way from there.
    const fs::path installed = fs::path(m_folder) / "share/verdigo/catalogue";
    fs::create_directories(installed / "Database");
    for (HvDbSchema::eDatabase db : {HvDbSchema::eDatabase::Object, HvDbSchema::eDatabase::Quote,
                                     HvDbSchema::eDatabase::Greenhouse}) {
        CSqlConnection c;
        c.SetDatabaseFile((installed / "Database" / HvDbSchema::FileName(db)).string(), true);
        c.Open();
        HvDbSchema::Create(c, db);
        // Only the object database gets content of its own; the other two are made with their
        // schema and left at that.
        if (db != HvDbSchema::eDatabase::Object)
            continue;
        // Image paths of another system, with backslashes and a drive letter. The check further
        // down expects them to point into the user's folder.
        CSqlCommand(
            "update Subcategories set ImagePath = 'C:\\Verdigo Library\\Images\\' || Subcategory || '\\'", c)
            .ExecuteNonQuery();
        // A row that a newly made database would lack, so finding it later shows that the
        // installed one was taken over.
        CSqlCommand("insert into Objects (ObjectID, SubcategoryID, CommonName) values (101, 1, 'Red Maple')", c)
            .ExecuteNonQuery();
    }
    ASSERT_TRUE(LvApp::MakeEmptyLibraries((installed / "Symbols").string()));
    // Made separately, since MakeEmptyLibraries does not provide it.
    ASSERT_TRUE(KtSlb::CreateEmpty((installed / "Symbols/Favorites.slb").c_str()));
    fs::create_directories(installed / "Database/Render/Hand");
    { std::ofstream(installed / "Database/Render/Hand/HD0101.png") << "png"; }
    KtRegistry::SetProgramFolder(m_folder + "/bin");
    setenv("XDG_DATA_HOME", (fs::path(m_folder) / "data").c_str(), 1);
    LvApp app;
    const bool started = app.ValidateDatabaseAndLibraries();
    // Put back before the assertion, because a failed assertion leaves the test at once and the
    // program folder would stay set for the tests after it.
    KtRegistry::SetProgramFolder("");
    ASSERT_TRUE(started);
    EXPECT_TRUE(m_out.boxes.empty());

    const fs::path verdigo = fs::path(m_folder) / "data/Halvern/Verdigo";
    const std::string objects = (verdigo / "Database/Verdigo-Object.mdb").string();
    EXPECT_EQ(Sqlite3Query(objects, "select ObjectID, CommonName from Objects"), "101|Red Maple\n");
    // The installed path ended in "Images", the subcategory and a backslash. For the first one,
    // Trees, that becomes the user's "Database/Images/Trees/".
    EXPECT_EQ(Sqlite3Query(objects, "select ImagePath from Subcategories where SubcategoryID = 1"),
              (verdigo / "Database/Images/Trees/").string() + "\n");
    const fs::path symbols = verdigo / "Symbols";
    // Compares content and not just names, so a start that made empty libraries in place of the
    // installed ones would fail here when they differ.
    for (const auto& library : fs::directory_iterator(installed / "Symbols"))
        EXPECT_EQ(PfTestReadFile(symbols / library.path().filename()), PfTestReadFile(library.path()))
            << library.path().filename();
    EXPECT_EQ(KtIni::GetString(33), symbols.string());
    EXPECT_EQ(app.Librarian()->ValidatedPath().Text(), symbols.string());
    // The render styles find the installed render images there too.
    EXPECT_EQ(KtIni::GetString(357), (verdigo / "Database/Render").string());
    EXPECT_TRUE(fs::is_regular_file(fs::path(KtIni::GetString(357)) / "Hand/HD0101.png"));
    // The deciduous trees are the current library, so that the explorer and
    // the symbol name field open on them.
    EXPECT_EQ(KtIni::GetString(72), (symbols / "Tree - Deciduous.slb").string());

    // A render folder and a library the user chose stay at the next start.
    const fs::path chosen = fs::path(m_folder) / "my renders";
    fs::create_directories(chosen);
    KtIni::SetString(357, chosen.c_str(), true);
    const std::string shrubs = (symbols / "Shrub - Deciduous.slb").string();
    KtIni::SetString(72, shrubs.c_str(), true);
    // A second application on the same settings and files stands for the next start of the
    // program.
    LvApp again;
    KtRegistry::SetProgramFolder(m_folder + "/bin");
    const bool startedAgain = again.ValidateDatabaseAndLibraries();
    KtRegistry::SetProgramFolder("");
    ASSERT_TRUE(startedAgain);
    EXPECT_EQ(KtIni::GetString(357), chosen.string());
    EXPECT_EQ(KtIni::GetString(72), shrubs);
}

// The library manager asks the application through the link the
// application installs: the object index answers for it.
TEST_F(LvFirstStartTest, TheLibraryManagerReachesTheApplication)
{
    LvApp app;
    LvLibrarianHost* host = app.Librarian()->Host();
    ASSERT_NE(host, nullptr);
    // The object number is one the index does not know; the host must give the same answer for it
    // as the application's own index.
    EXPECT_EQ(host->ObjectLibrary(123456), app.Objects()->Library(123456));
    EXPECT_EQ(host->ObjectIndex(123456), -1);
    EXPECT_FALSE(host->HasPlannerLayers());
    EXPECT_EQ(host->LayerName(23), "Tree");
    EXPECT_EQ(host->LayerName(24), "Water Features");
    // Beyond the named layers the answer is an empty text.
    EXPECT_EQ(host->LayerName(32), "");
    EXPECT_EQ(host->Frame(), app.GetFrame());
}

TEST_F(LvFirstStartTest, AFolderWithoutTheLibrariesAsksForAnotherOrEnds)
{
    const std::string symbols = m_folder + "/Symbols";
    ASSERT_TRUE(LvApp::MakeEmptyLibraries(symbols));
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    // The library folder in the settings starts empty, and the refused cases below must leave it
    // so.
    KtIni::SetString(33, "", false);
    struct Case {
        const char* name;
        std::string answer;
        bool valid;
    };
    // The accepted case comes last because it stores its folder, which would spoil the check for
    // an empty setting in the others.
    const Case cases[] = {{"cancelled", "", false}, {"still empty", work.string(), false}, {"the set", symbols, true}};
    for (const Case& c : cases) {
        m_out.Clear();
        m_out.folderAnswer = c.answer;
        LvApp app;
        // Starts from the empty working folder, so each case has to ask once, and the browser must
        // open there.
        EXPECT_EQ(app.ValidateLibraries(work.c_str(), nullptr), c.valid) << c.name;
        ASSERT_EQ(m_out.folders.size(), 1u) << c.name;
        EXPECT_EQ(m_out.folders[0].title, "Specify the path to the Verdigo Vozuruz symbol libraries (SLB files)");
        EXPECT_EQ(m_out.folders[0].startFolder, work.string());
        if (c.valid) {
            EXPECT_TRUE(m_out.boxes.empty());
            EXPECT_EQ(KtIni::GetString(33), symbols);
        } else {
            ASSERT_EQ(m_out.boxes.size(), 1u) << c.name;
            EXPECT_EQ(m_out.boxes[0].text,
                      "Exiting because can't find valid symbol libraries (SLBs). Please locate before trying again.");
            EXPECT_EQ(KtIni::GetString(33), "");
        }
    }
}

// A path that is stored but lacks the files is the user's choice: the start must refuse it,
// neither making databases in it nor turning to the default data folder.
TEST_F(LvFirstStartTest, AChosenFolderWithoutTheFilesIsNotFilledButRefused)
{
    setenv("XDG_DATA_HOME", (fs::path(m_folder) / "xdg").c_str(), 1);
    CRegistry().SetDatabasePath(chosen.string() + "/");
    LvApp app;
    EXPECT_FALSE(app.ValidateDatabaseAndLibraries());
    EXPECT_EQ(app.ObjectDatabase(), nullptr);
    EXPECT_TRUE(fs::is_empty(chosen));
    // The data folder was pointed at a path that did not exist, so its absence shows that no
    // default databases were made elsewhere.
    EXPECT_FALSE(fs::exists(fs::path(m_folder) / "xdg"));
}

} // namespace

namespace {

TEST_F(LvFirstStartTest, AServerThatDoesNotAnswerIsToldByTheFileNameNeverTheConnectionText)
{
    setenv("XDG_DATA_HOME", (fs::path(m_folder) / "xdg").c_str(), 1);
    struct Case {
        const char* name;
        int type;
        std::string server;
    };
    const Case cases[] = {
        {"a server that does not answer", 1, "host=/nonexistent-verdigo user=planner password=hunter2 dbname=catalogue"},
    };
    for (const Case& c : cases) {
        m_out.boxes.clear();
        CRegistry settings;
        settings.SetConnectionType(c.type);
        settings.SetObjectServer(c.server);
        settings.SetDatabasePath(stored.string() + "/");
        // The files are put in place so that the check for them passes and the failure can come
        // only from the server.
        AllThree(stored);
        LvApp app;
        EXPECT_FALSE(app.ValidateDatabaseAndLibraries()) << c.name;
        EXPECT_EQ(app.ObjectDatabase(), nullptr) << c.name;
        ASSERT_EQ(m_out.boxes.size(), 1u) << c.name;
        EXPECT_EQ(m_out.boxes[0].text, "Unable to load the " + stored.string() + "/Verdigo-Object.mdb database")
            << c.name;
        // The connection text holds a password, which must not reach the screen with the error.
        EXPECT_EQ(m_out.boxes[0].text.find("hunter2"), std::string::npos);
    }
}

} // namespace

// ---- The library report command ----------------------------------------------------------------

// 764 reports the symbols page's library, or with Ctrl held as the command
// comes every library but the phantoms, one file each.
TEST_F(LvPolyGroupNamesTest, LibraryReportWithAndWithoutCtrl)
{
    namespace fs = std::filesystem;
    const std::string symbols = m_folder + "/Symbols", log = m_folder + "/Log";
    ASSERT_TRUE(LvApp::MakeEmptyLibraries(symbols));
    KtIni::SetString(33, symbols.c_str(), false);
    KtIni::SetString(358, log.c_str(), false);
    LvApp app;
    LvLibrarian& librarian = *app.Librarian();
    ASSERT_TRUE(librarian.Init());
    ASSERT_TRUE(librarian.AreLibrariesExisting(symbols.c_str()));
    // The names in the log folder, sorted because a directory gives them in no fixed order. With
    // the error code a folder not yet made counts as empty and does not throw.
    auto reports = [&] {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(log, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    // No symbols page shows a library: nothing is written.
    EXPECT_EQ(app.CommandExec(764, 0, 0, 0), 1);
    EXPECT_TRUE(reports().empty());

    // The code of the Ctrl key, held for this one command and released right after.
    m_out.keysDown = {0x11};
    EXPECT_EQ(app.CommandExec(764, 0, 0, 0), 1);
    m_out.keysDown.clear();
    std::vector<std::string> expected;
    const int count = librarian.GetLibraryCount(LvLibrarian::eWithoutPhantoms);
    for (int library = 0; library < count; ++library)
        expected.push_back(librarian.Name(library, false) + ".log");
    // Sorted like the reports: the manager's order of libraries need not be that of the file
    // names.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reports(), expected);
    EXPECT_EQ(count, LvLibrarian::kStandardCount + 1); // the standard ones and "User.slb"
    std::ifstream door(log + "/Door.log");
    std::string first;
    std::getline(door, first);
    EXPECT_EQ(first, "Report of Door.slb");

    // Without Ctrl the library the symbols page shows, and only that one.
    fs::remove_all(log);
    // Static because the lambda below captures nothing and so cannot reach an ordinary local
    // variable.
    static int shown = -1;
    shown = librarian.FindLibrary("Door.slb", LvLibrarian::eWithoutPhantoms);
    ASSERT_GE(shown, 0);
    const LvSymbolPageLibrary before = LvSetSymbolPageLibrary([] { return shown; });
    EXPECT_EQ(librarian.Host()->SymbolPageLibrary(), shown);
    EXPECT_EQ(app.CommandExec(764, 0, 0, 0), 1);
    // The function asked for the page's library is global, so the one before is put back for later
    // tests.
    LvSetSymbolPageLibrary(before);
    EXPECT_EQ(reports(), std::vector<std::string>{"Door.log"});
}
