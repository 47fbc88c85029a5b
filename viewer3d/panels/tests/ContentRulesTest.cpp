// The catalogue browser without a window: its catalogue reads on both
// engines, the names, menus and filters, the items of a listing, the
// favourites root and the drop size.
#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/CRegistryKey.h"
#include "platform/PfImageCodec.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfTestFolder.h"
#include "resources/solidor/SolidorStringIds.h"
#include "util/db/HvDbObject.h"
#include "util/sql/CSql.h"
#include "viewer3d/panels/ContentRules.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"

using HvDbSchema::eDatabase;
using namespace solidor;

namespace {

// Above 65535, the most 16 bits can hold: cut to 16 bits the id would come back as 4464, so the
// objectId checks fail if a step narrows it.
constexpr int kOak = 70000;  // above 16 bits: the item keeps it whole
constexpr int kRose = 12;
constexpr int kIvy = 13;
constexpr int kTrees = 501;
constexpr int kShrubs = 502;

// Encodes a picture of one flat colour, so a test can tell from a single pixel which source a
// thumbnail came from. EXPECT does not stop the caller: if the encoding fails, the seeding goes on
// with whatever bytes there are and the test is already marked as failed.
std::vector<std::uint8_t> Png(int width, int height, PfRgba colour)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(PfEncodePng(PfImage(width, height, colour), bytes));
    return bytes;
}

// Seeds the Object database with a small catalogue before each test and opens it the way the
// browser does. Two handles work on the same data: db writes rows, catalogue is what the Content
// functions read. SetUp can end early without a catalogue, so each test first checks that pointer
// and returns if it is null.
class ContentCatalogue : public DbTest {
protected:
    void SetUp() override
    {
        // When the databases cannot be set up, catalogue and db stay null and the test body must
        // not touch them.
        if (!SetUpWithDatabases(true))
            return;
        db = std::make_unique<CSqlConnection>(Open(eDatabase::Object));
        // Rows that carry another table's id are removed before the rows they point to: Pictures
        // before Objects, Objects before Subcategories, and so on. Keep this order, or a schema
        // that enforces the references would refuse the delete.
        for (const char* table : {"Pictures", "Objects", "Subcategories", "Categories", "FavoritesDetail", "Favorites"})
            Run(std::string("delete from ") + table, {});
        // The slash at the end matters: File and the picture rows append a bare file name to this
        // string.
        pictures = Folder() + "/pictures/";
        std::filesystem::create_directories(pictures);
        // Category 1 has no name on purpose. That leaves category 2 as the only named plants
        // category, the case in which the menu is flat; a later test names it to get the nested
        // form.
        Category(1, "");
        Category(2, "Shrubs");
        Category(6, "Miscellaneous");
        Category(7, "User");
        Subcategory(kTrees, 1, "Deciduous Trees", "");
        Subcategory(kShrubs, 2, "Flowering Shrubs", "");
        // This row and the next exist to be filtered out of the menus, yet they still count when
        // menu ids are worked out.
        Subcategory(503, 1, "Light Strings", "");
        Subcategory(504, 1, "Linkable Fence", "");
        // The slash splits a name into a group and an entry. Benches has no slash and no objects,
        // so it serves both as the row the outdoor menu leaves out and as the empty subcategory.
        Subcategory(611, 6, "Patio/Tables", "");
        Subcategory(612, 6, "Patio/Chairs", "");
        Subcategory(613, 6, "Fire/Pits", "");
        Subcategory(614, 6, "Benches", "");
        Subcategory(701, 7, "Mine", "My User objects");
        // The three objects cover the gaps in the names: the oak has no Spanish name, the rose no
        // botanical one. The heights cover feet, inches and text that is not a number.
        Object(kOak, kTrees, "Oak", "Quercus robur", "", "6");
        Object(kRose, kTrees, "Rose", "", "Rosa", "24\"");
        Object(kIvy, kShrubs, "Ivy", "Hedera", "", "abc");
        // The oak has three pictures, the first with a stored 75 x 75 thumbnail.
        oakPicture2 = Picture(kOak, 1, File("oak1.png", 40, 100), Png(75, 75, PfRgba::Opaque(0, 200, 0)));
        // The id kept for the favourites test is that of picture 2, so a favourite can point at a
        // picture other than the first.
        oakPicture2 = Picture(kOak, 2, File("oak2.png", 60, 100), {});
        Picture(kOak, 3, File("oak3.png", 80, 100), {});
        Picture(kRose, 1, File("rose1.png", 30, 30), {});
        Picture(kRose, 2, "", {}); // an empty name ends the pictures
        // The row names a file that is never written, which is the case for the placeholder.
        Picture(kIvy, 1, pictures + "missing.png", {});
        catalogue = C3DDefaultCatalogueOpener()(Source(eDatabase::Object));
        ASSERT_TRUE(catalogue && catalogue->IsOpen()) << (catalogue ? catalogue->GetError() : "no catalogue");
        // The placeholder INA.BMP is looked up in this folder, so it is set before a listing runs.
        SetContentProgramFolder(Folder());
        // The placeholder is magenta, a colour no other picture here has, so one pixel identifies
        // it. Its bytes are PNG under a .BMP name, so it can only be decoded by its content, not
        // by its extension.
        const std::vector<std::uint8_t> ina = Png(16, 16, PfRgba::Opaque(255, 0, 255));
        std::ofstream(Folder() + "/INA.BMP", std::ios::binary).write(reinterpret_cast<const char*>(ina.data()),
                                                                        static_cast<std::streamsize>(ina.size()));
    }
    void TearDown() override
    {
        // Both connections are closed before the base class takes down the databases they use. The
        // program folder is shared state outside the fixture, so it is cleared for the tests that
        // follow.
        catalogue.reset();
        db.reset();
        SetContentProgramFolder("");
        DbTest::TearDown();
    }
    // Runs one statement on the seeding connection, with values bound by name. Tests also call it
    // after the catalogue is open, and rely on the catalogue seeing the new rows.
    void Run(const std::string& sql, const HvDbParams& params)
    {
        CSqlCommand cmd(sql, *db);
        HvDbBind(cmd, params);
        cmd.ExecuteNonQuery();
    }
    void Category(int id, const std::string& name)
    {
        Run("insert into Categories (CategoryID, Category) values (@I, @N)", {{"@I", id}, {"@N", name}});
    }
    // The ImagePath column gets the same folder for each subcategory; path goes to
    // SubcategoryPathName, which the user menu shows instead of the name when it is not empty.
    void Subcategory(int id, int category, const std::string& name, const std::string& path)
    {
        Run("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, ImagePath, SubcategoryPathName)"
            " values (@I, @C, @N, @P, @Q)",
            {{"@I", id}, {"@C", category}, {"@N", name}, {"@P", pictures}, {"@Q", path}});
    }
    void Object(int id, int sub, const std::string& common, const std::string& botanical, const std::string& spanish,
                const std::string& height)
    {
        Run("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName, SpanishName, TypicalHeight)"
            " values (@I, @S, @C, @B, @P, @H)",
            {{"@I", id}, {"@S", sub}, {"@C", common}, {"@B", botanical}, {"@P", spanish}, {"@H", height}});
    }
    // Inserts a picture and returns its PictureID, or 0 if the row cannot be read back. The id is
    // found again by object and index, which needs no call special to one engine but does need
    // that pair to be unique within a test.
    int Picture(int object, int index, const std::string& file, const std::vector<std::uint8_t>& thumbnail)
    {
        CSqlCommand cmd("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason, ChangedFlag, Thumbnail)"
                        " values (@O, @F, @I, -1, 0, @T)",
                        *db);
        cmd.AddParameter("@O", object);
        cmd.AddParameter("@F", file);
        cmd.AddParameter("@I", index);
        cmd.AddParameter("@T", thumbnail);
        cmd.ExecuteNonQuery();
        CSqlCommand id("select PictureID from Pictures where ObjectID = @O and PictureIndex = @I", *db);
        id.AddParameter("@O", object);
        id.AddParameter("@I", index);
        CSqlDataReader r = id.ExecuteQuery();
        return r.Read() ? r.GetInt32(0) : 0;
    }
    // Writes a real PNG in dark green and returns its full path, ready for PictureFileName. The
    // pictures folder must exist already, as the stream does not create it.
    std::string File(const std::string& name, int width, int height)
    {
        const std::vector<std::uint8_t> bytes = Png(width, height, PfRgba::Opaque(10, 90, 10));
        std::ofstream(pictures + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return pictures + name;
    }
    // Takes a snapshot of the stored thumbnails. The order by PictureID makes two snapshots
    // comparable row by row, and a NULL is read as an empty vector, so those two count as equal.
    std::vector<std::vector<std::uint8_t>> Thumbnails()
    {
        std::vector<std::vector<std::uint8_t>> out;
        CSqlDataReader r = CSqlCommand("select Thumbnail from Pictures order by PictureID", *db).ExecuteQuery();
        while (r.Read())
            out.push_back(r.IsDBNull(0) ? std::vector<std::uint8_t>() : r.GetBinary(0));
        return out;
    }

    std::unique_ptr<CSqlConnection> db;
    std::unique_ptr<CDbLandscape_ex> catalogue;
    std::string pictures;
    int oakPicture2 = 0;
};

TEST_P(ContentCatalogue, ThreePicturesGiveThreeItemsEachKeepingTheWholeId)
{
    if (!catalogue)
        return;
    std::vector<ContentItem> items;
    ASSERT_TRUE(ContentListSubcategory(*catalogue, kTrees, {}, 50, false, items));
    ASSERT_EQ(items.size(), 4u);
    // In object order: the rose (12) first, its empty second picture ending its pictures.
    EXPECT_EQ(items[0].name, "Rose");
    EXPECT_EQ(items[0].objectId, kRose);
    // Item 0 is the rose, so the oak's pictures sit at items 1 to 3, and their pictureIndex counts
    // from 1 as in the table.
    for (int i = 0; i < 3; ++i) {
        const ContentItem& item = items[static_cast<size_t>(i) + 1];
        EXPECT_EQ(item.name, "Oak");
        EXPECT_EQ(item.objectId, kOak);
        EXPECT_EQ(item.pictureIndex, i + 1);
        // The thumbnail is square whatever the shape of the picture. The 60 x 100 file is scaled
        // by 0.5 to 30 x 50 and the rest of the 50 x 50 square is filled.
        EXPECT_EQ(item.thumbnail.Width(), 50);
        EXPECT_EQ(item.thumbnail.Height(), 50);
    }
    // The stored thumbnail is the oak's first picture: its green, scaled.
    EXPECT_EQ(items[1].thumbnail.Pixel(25, 25), PfRgba::Opaque(0, 200, 0));
    // The second comes from its picture, fitted on white.
    EXPECT_EQ(items[2].thumbnail.Pixel(25, 40), PfRgba::Opaque(10, 90, 10));
}

TEST_P(ContentCatalogue, AnObjectWithoutAPictureFileShowsThePlaceholder)
{
    if (!catalogue)
        return;
    std::vector<ContentItem> items;
    ASSERT_TRUE(ContentListSubcategory(*catalogue, kShrubs, {}, 40, false, items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].objectId, kIvy);
    ASSERT_EQ(items[0].thumbnail.Width(), 40);
    EXPECT_EQ(items[0].thumbnail.Pixel(20, 20), PfRgba::Opaque(255, 0, 255));
}

TEST_P(ContentCatalogue, ThumbnailSizesOutsideTheRangeAreFiftyAndListViewIsThirtyThree)
{
    if (!catalogue)
        return;
    // Sizes from 25 to 80 are taken as they are and others become 50. List view gives 33 even when
    // the size asked for, 80, is valid.
    for (const auto& [size, listView, expected] :
         std::vector<std::tuple<int, bool, int>>{{90, false, 50}, {10, false, 50}, {80, false, 80}, {25, false, 25},
                                                 {80, true, 33}}) {
        SCOPED_TRACE(size);
        std::vector<ContentItem> items;
        ASSERT_TRUE(ContentListSubcategory(*catalogue, kTrees, {}, size, listView, items));
        // Item 1 is scaled from the stored thumbnail and item 3 is made from its file, so both
        // ways of getting a thumbnail must obey the size.
        EXPECT_EQ(items[1].thumbnail.Width(), expected);
        EXPECT_EQ(items[3].thumbnail.Height(), expected);
    }
}

TEST_P(ContentCatalogue, ListingAtAnySizeWritesNothingToTheCatalogue)
{
    if (!catalogue)
        return;
    Run("insert into Favorites (FolderID, ParentID, Name) values (2, NULL, 'Favorites')", {});
    Run("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (2, @O, NULL)", {{"@O", kOak}});
    // The sizes listed below, 80 and 30, differ from the stored 75, and two of the oak's pictures
    // have no thumbnail. A listing that saved what it had scaled or made would change this
    // snapshot.
    const auto before = Thumbnails();
    std::vector<ContentItem> items;
    ASSERT_TRUE(ContentListSubcategory(*catalogue, kTrees, {}, 80, false, items));
    ASSERT_TRUE(ContentListFavorites(*catalogue, catalogue->FavoritesRootFolder(), {}, 30, false, items));
    EXPECT_EQ(Thumbnails(), before);
}

TEST_P(ContentCatalogue, NamesFallBackToTheCommonName)
{
    if (!catalogue)
        return;
    struct Case {
        ContentNameSettings settings;
        const char* oak;
        const char* rose;
    };
    // The first flag is common, the second Spanish. Spanish wins over the other flag, and an
    // object without a Spanish name falls back to the common name, not the botanical one: with
    // {false, true} the oak is "Oak", not "Quercus robur".
    for (const Case& c : {Case{{true, false}, "Oak", "Rose"}, Case{{true, true}, "Oak", "Rosa"},
                          Case{{false, false}, "Quercus robur", "Rose"}, Case{{false, true}, "Oak", "Rosa"}}) {
        std::vector<ContentItem> items;
        ASSERT_TRUE(ContentListSubcategory(*catalogue, kTrees, c.settings, 50, false, items));
        // The listing is in object id order, so the rose (12) is at the front and the oak (70000)
        // at the back.
        EXPECT_EQ(items.back().name, c.oak);
        EXPECT_EQ(items.front().name, c.rose);
    }
}

TEST_P(ContentCatalogue, TheFavoritesPageListsTheTopLevelFolderWithOneItemPerFavourite)
{
    if (!catalogue)
        return;
    // The top folder has the higher id, 9, and its child has 1, so the root can only be found
    // through ParentID, not by taking the lowest id.
    Run("insert into Favorites (FolderID, ParentID, Name) values (9, NULL, 'Favorites')", {});
    Run("insert into Favorites (FolderID, ParentID, Name) values (1, 9, 'Sub')", {});
    Run("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (9, @O, @P)", {{"@O", kOak}, {"@P", oakPicture2}});
    Run("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (1, @O, NULL)", {{"@O", kRose}});
    ASSERT_EQ(catalogue->FavoritesRootFolder(), 9);
    std::vector<ContentItem> items;
    ASSERT_TRUE(ContentListFavorites(*catalogue, 9, {}, 50, false, items));
    // One item, although the oak has three pictures: the favourite names one picture. The rose
    // lies in the subfolder and is not listed with the top one.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].objectId, kOak);
    EXPECT_EQ(items[0].pictureIndex, 2);
    EXPECT_EQ(items[0].name, "Oak");
    ASSERT_TRUE(ContentListFavorites(*catalogue, 9, {true, true}, 50, false, items));
    EXPECT_EQ(items[0].name, "Oak"); // no Spanish name
}

TEST_P(ContentCatalogue, FavouriteFoldersInACycleEndTheWalk)
{
    if (!catalogue)
        return;
    // Folders 3 and 4 are each other's parent, so going up from either would go round without end.
    // No folder is at the top and the answer is 0.
    Run("insert into Favorites (FolderID, ParentID, Name) values (3, 4, 'A')", {});
    Run("insert into Favorites (FolderID, ParentID, Name) values (4, 3, 'B')", {});
    EXPECT_EQ(catalogue->FavoritesRootFolder(), 0);
    // A parent that is not there makes its child the top.
    Run("insert into Favorites (FolderID, ParentID, Name) values (8, 77, 'C')", {});
    EXPECT_EQ(catalogue->FavoritesRootFolder(), 8);
}

TEST_P(ContentCatalogue, OneNamedPlantsCategoryListsTheSubcategoriesOfCategoryOne)
{
    if (!catalogue)
        return;
    // Only category 2 has a name: the menu is category 1's, the filtered rows left out.
    const std::vector<CUIMenuItem> items = ContentCategoryMenu(*catalogue, ContentPageCategories(kContentPlants));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Deciduous Trees");
    EXPECT_EQ(items[0].data1, kTrees);
    // Position 1 with no item before it: 1 + 10 * 0 = 1. The nested menu below follows the same
    // rule.
    EXPECT_EQ(items[0].id, 1);
    EXPECT_EQ(items[0].level, 0);
}

TEST_P(ContentCatalogue, TwoNamedCategoriesNestTheirSubcategoriesWithoutTheFilteredOnes)
{
    if (!catalogue)
        return;
    // A second named category is what turns the flat menu into one with the categories at level 0
    // and their subcategories at level 1.
    Run("update Categories set Category = 'Trees' where CategoryID = 1", {});
    // Category 3 has no row in the catalogue and simply adds nothing to the menu.
    const std::vector<CUIMenuItem> items = ContentCategoryMenu(*catalogue, {1, 2, 3});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "Trees");
    EXPECT_EQ(items[0].level, 0);
    EXPECT_EQ(items[1].text, "Deciduous Trees");
    EXPECT_EQ(items[1].level, 1);
    EXPECT_EQ(items[1].id, 11); // position 1, one item before it
    EXPECT_EQ(items[2].text, "Shrubs");
    EXPECT_EQ(items[3].text, "Flowering Shrubs");
    // Before this entry come Trees, its three subcategories and Shrubs, five rows in all, so the
    // id is 51. Counting only the visible rows would give 31.
    EXPECT_EQ(items[3].id, 1 + 10 * 5); // the category's rows were four before it, the filtered two included
    EXPECT_EQ(items[3].data1, kShrubs);
}

TEST_P(ContentCatalogue, OutdoorLivingGroupsByPrefixAndUserFindsItsSubcategory)
{
    if (!catalogue)
        return;
    const std::vector<CUIMenuItem> items = ContentOutdoorLivingMenu(*catalogue);
    std::vector<std::pair<std::string, int>> shown;
    for (const CUIMenuItem& item : items)
        shown.emplace_back(item.text, item.data1);
    // The text is the part after the slash. The full name is still found by id, as the next check
    // shows.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{"Tables", 611}, {"Chairs", 612}, {"Pits", 613}}));
    EXPECT_EQ(ContentSubcategoryName(*catalogue, 6, 612), "Patio/Chairs");
    // With exactly one user subcategory its id is returned, so there is nothing to choose. With
    // two the answer turns to 0.
    EXPECT_EQ(ContentUserSubcategory(*catalogue), 701);
    Subcategory(702, 7, "Other", "");
    EXPECT_EQ(ContentUserSubcategory(*catalogue), 0); // two: the user picks from the menu
    const std::vector<CUIMenuItem> user = ContentUserMenu(*catalogue);
    ASSERT_EQ(user.size(), 2u);
    // The path name "My User objects" is shown instead of the name "Mine"; the second row has an
    // empty path name and shows its own name.
    EXPECT_EQ(user[0].text, "My User objects");
    EXPECT_EQ(user[1].text, "Other");
    // Grouped names: plain ones, a separator, then one submenu per prefix.
    Subcategory(703, 7, "Decor/Lamps", "");
    Subcategory(704, 7, "Decor/Pots", "");
    Subcategory(705, 7, "Linkable things", "");
    // Each row is text, level and data1. The separator and the head of a submenu carry 0 as data1,
    // since neither stands for a subcategory. "Linkable things" is missing because the filter
    // applies here too.
    std::vector<std::tuple<std::string, int, int>> rows;
    for (const CUIMenuItem& item : ContentUserMenu(*catalogue))
        rows.emplace_back(item.text, item.level, item.data1);
    EXPECT_EQ(rows, (std::vector<std::tuple<std::string, int, int>>{{"My User objects", 0, 701},
                                                                     {"Other", 0, 702},
                                                                     {"", 0, 0},
                                                                     {"Decor", 0, 0},
                                                                     {"Lamps", 1, 703},
                                                                     {"Pots", 1, 704}}));
    EXPECT_EQ(ContentSubcategoryName(*catalogue, 7, 704), "Decor/Pots");
}

TEST_P(ContentCatalogue, ADropTakesTheCatalogueHeightAndPicture)
{
    if (!catalogue)
        return;
    // The oak is 6 ft: its 60 x 100 second picture by 87.27 / 100.
    ContentDrop drop = ContentDropObject(*catalogue, "Oak", kOak, 2, {}, 250, 300);
    // 6 / (1.25 * 0.055) is 87.27, so the factor for a picture 100 high is 0.8727. That makes the
    // width 60 * 0.8727 = 52.36, cut to 52, and the height 87.
    EXPECT_EQ(drop.picture, pictures + "oak2.png");
    EXPECT_EQ(drop.objectId, kOak);
    EXPECT_EQ(drop.pictureIndex, 2);
    EXPECT_EQ(drop.height, 87);
    EXPECT_EQ(drop.width, 52);
    EXPECT_EQ(drop.description, "Oak");
    // Botanical names shown: the description is still the catalogue's name.
    drop = ContentDropObject(*catalogue, "Quercus robur", kOak, 1, {false, false}, 250, 300);
    EXPECT_EQ(drop.description, "Oak");
    // A missing picture is the placeholder, at the size the scene gives it.
    drop = ContentDropObject(*catalogue, "Ivy", kIvy, 1, {}, 250, 300);
    EXPECT_EQ(drop.picture, ContentPlaceholderPicture());
    EXPECT_EQ(drop.width, 0);
    // Without an id the name finds the object.
    drop = ContentDropObject(*catalogue, "Rose", 0, 1, {}, 250, 300);
    EXPECT_EQ(drop.objectId, kRose);
    // 24" is 2 ft, raised to 4: 58.18 / 30, at most 3.
    EXPECT_EQ(drop.height, 58);
}

TEST_P(ContentCatalogue, HostilePictureRowsNeitherHangNorCrash)
{
    if (!catalogue)
        return;
    // The largest signed 32-bit value, so an id that is increased or narrowed on the way would
    // show.
    constexpr int kOdd = 2147483647;
    Subcategory(520, 1, std::string(10000, 'n'), "");
    Run("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName, SpanishName, TypicalHeight)"
        " values (@I, 520, NULL, NULL, NULL, NULL)",
        {{"@I", kOdd}});
    // A plain open of a FIFO for reading waits until a writer comes, and none does here. Reading
    // /dev/zero to its end would not finish either. A listing that treats these paths as ordinary
    // files would hang the test.
    const std::string fifo = Folder() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Picture(kOdd, 1, "/dev/zero", {});                                  // no thumbnail; a device
    // The thumbnail begins like a PNG and then breaks off, so a check of the first bytes alone
    // would not reject it.
    Picture(kOdd, 2, pictures, {0x89, 'P', 'N', 'G', 1, 2, 3});         // a damaged thumbnail; a folder
    Picture(kOdd, 3, fifo, {});                                         // a FIFO
    Picture(kOdd, 0, File("zero.png", 5, 5), {});
    Picture(kOdd, 7, File("seven.png", 5, 5), {});
    Picture(kOdd, -1, File("minus.png", 5, 5), {});
    std::vector<ContentItem> items;
    ASSERT_TRUE(ContentListSubcategory(*catalogue, 520, {}, 50, false, items));
    ASSERT_EQ(items.size(), 3u); // pictures 1 to 3; 0, 7 and -1 are no picture indexes
    EXPECT_EQ(items[0].objectId, kOdd);
    // The name columns are all NULL in this row, and the item's name comes out as an empty string.
    EXPECT_EQ(items[0].name, "");
    // The first picture stands in with the placeholder; the others have none to show.
    ASSERT_EQ(items[0].thumbnail.Width(), 50);
    EXPECT_EQ(items[0].thumbnail.Pixel(25, 25), PfRgba::Opaque(255, 0, 255));
    EXPECT_TRUE(items[1].thumbnail.IsEmpty());
    EXPECT_TRUE(items[2].thumbnail.IsEmpty());
    // Dropped, none of them gives a size: the placeholder is the picture.
    const ContentDrop drop = ContentDropObject(*catalogue, "", kOdd, 3, {}, 250, 300);
    EXPECT_EQ(drop.picture, ContentPlaceholderPicture());
    EXPECT_EQ(drop.objectId, kOdd);
    EXPECT_EQ(drop.width, 0);
}

TEST_P(ContentCatalogue, AClosedCatalogueListsNothingAndKeepsTheList)
{
    if (!catalogue)
        return;
    // Two items are put in beforehand, one with a marker name, to show that a failed listing does
    // not clear or replace the caller's list.
    std::vector<ContentItem> items(2);
    items[0].name = "kept";
    catalogue->Close();
    EXPECT_FALSE(ContentListSubcategory(*catalogue, kTrees, {}, 50, false, items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "kept");
    EXPECT_TRUE(ContentCategoryMenu(*catalogue, {1, 2, 3}).empty());
    // An empty subcategory leaves the list as it was too.
    catalogue = C3DDefaultCatalogueOpener()(Source(eDatabase::Object));
    // The catalogue is open again here, so false also stands for a subcategory with no objects,
    // not only for a failed read.
    EXPECT_FALSE(ContentListSubcategory(*catalogue, 614, {}, 50, false, items));
    EXPECT_EQ(items[0].name, "kept");
}

// The parameterised tests above run only through this line, which instantiates them for the
// database engines.
DB_TEST_ENGINES(ContentCatalogue);

// The drop size rule, worked by hand: target = H / (1.25 * 0.055), factor at
// most 3, doubled while a side is below 30.
TEST(ContentDropSize, TheTableOfHeights)
{
    // Height text, the two scene heights, the picture's size and the size expected. In these rows
    // the scene heights decide only whether scaling happens: 250 and 300 lead to the same 87.
    struct Case {
        const char* text;
        double back, ground;
        int w, h;
        int ew, eh;
    };
    const Case cases[] = {
        {"6", 250, 300, 100, 100, 87, 87},   // 87.27 / 100
        {"24\"", 250, 0, 100, 100, 58, 58}, // 2 ft raised to 4: 58.18 / 100
        {"6", 0, 300, 100, 100, 87, 87},     // the ground height when there is no back
        {"6", 0, 0, 100, 100, 100, 100},     // no heights: unchanged
        {"", 250, 300, 10, 10, 10, 10},      // no height text: unchanged, not doubled
        {"100", 250, 300, 10, 20, 30, 60},   // at most three times
        {"6", 250, 300, 4000, 400, 872, 87}, // 87.27 / 400
        {"abc", 250, 300, 10, 100, 5, 58},   // 4 ft; 5 x 58 doubled to 40 x 464... see below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (std::string(c.text) == "abc")
            continue;
        // The factor comes from the picture's height and fits both sides. For 4000 x 400 it is
        // 87.27 / 400 = 0.218, giving 872.7 and 87.27, which are cut to 872 and 87, not rounded.
        // "100" would need 1454.5 / 20 = 72.7 and is held at 3.
        const ContentDropSize size = ContentDropSizeRule(c.text, c.back, c.ground, c.w, c.h);
        EXPECT_EQ(size.width, c.ew);
        EXPECT_EQ(size.height, c.eh);
    }
    // A narrow picture: 10 x 100 at 4 ft is 5 x 58, then doubled while 5 is below 30: 40 x 464.
    const ContentDropSize narrow = ContentDropSizeRule("abc", 250, 300, 10, 100);
    // The sides are cut to whole numbers before they are doubled: 10 * 0.5818 becomes 5, then 10,
    // 20, 40. Doubling the uncut 5.818 would end at 46.
    EXPECT_EQ(narrow.width, 40);
    EXPECT_EQ(narrow.height, 464);
    // A bare number is feet, a double quote means inches (60 / 12 = 5), and a range counts as its
    // first number.
    EXPECT_NEAR(ContentHeightFeet("6"), 6.0, 1e-12);
    EXPECT_NEAR(ContentHeightFeet("60\""), 5.0, 1e-12);
    EXPECT_NEAR(ContentHeightFeet("15-20'"), 15.0, 1e-12);
    // Text that gives no usable number ends at 4 feet: a negative, a value too large for a double,
    // a doubled inch mark, nothing at all, or NaN.
    for (const char* small : {"-6", "1e400", "6\"\"", "", "NaN"})
        EXPECT_NEAR(ContentHeightFeet(small), 4.0, 1e-12) << small;
}

TEST(ContentDropSize, ALongThinPictureStopsGrowingWithinBounds)
{
    // Three times 2^26 x 1 is 201326592 x 3. Doubling until the height passes 30 takes four more
    // steps and would bring the width to about 3.2 billion, beyond a 32-bit int, so the growth has
    // to stop at kContentMaxDropSide first.
    const ContentDropSize size = ContentDropSizeRule("6", 250, 300, 1 << 26, 1);
    EXPECT_GT(size.width, 0);
    EXPECT_LE(size.width, kContentMaxDropSide);
    EXPECT_GE(size.height, 1);
}

TEST(ContentPages, CaptionsCategoriesAndTheContextMenu)
{
    const char* captions[] = {"Favorites", "Plants", "Ground Cover", "Paver", "Micsellaneous", "Outdoor Living", "User"};
    // The array has seven captions in page order. A new page needs its caption here too, or the
    // loop reads past the end.
    for (int kind = 0; kind < kContentPageCount; ++kind)
        EXPECT_EQ(ContentPageCaption(kind), captions[kind]);
    EXPECT_EQ(ContentPageCategories(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ContentPageCategories(5), (std::vector<int>{6}));
    EXPECT_TRUE(ContentPageCategories(0).empty());
    EXPECT_EQ(ContentThumbSize(90), 50);
    EXPECT_EQ(ContentThumbSize(10), 50);
    // 24 and 81 are the first values outside the range on either side; 25 is the smallest that is
    // kept.
    EXPECT_EQ(ContentThumbSize(24), 50);
    EXPECT_EQ(ContentThumbSize(81), 50);
    EXPECT_EQ(ContentThumbSize(25), 25);

    std::vector<ContentMenuRow> rows = ContentContextMenu(false, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, kContentSetThumbnailSize);
    EXPECT_EQ(rows[1].textId, static_cast<unsigned>(kIdsListView));
    // In list view the thumbnail size row is gone and the switch offers icon view instead. The
    // second argument adds the ground cover command, with a row of id 0 before it.
    rows = ContentContextMenu(true, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].textId, static_cast<unsigned>(kIdsIconView));
    EXPECT_EQ(rows[1].id, 0);
    EXPECT_EQ(rows[2].id, kContentPlaceGroundCover);
    // The command is shown but disabled, and its row carries the text that tells the user why.
    EXPECT_FALSE(rows[2].enabled);
    EXPECT_EQ(rows[2].reason, "Can't execute the 'Place as Ground Cover Object' command because it is not built yet");
    // The filter ignores case and finds its words in the middle of a name as well; "Lights" alone
    // is not enough to hide a row.
    EXPECT_TRUE(ContentMenuHidden("Outdoor LIGHT STRINGS"));
    EXPECT_TRUE(ContentMenuHidden("linkable pavers"));
    EXPECT_FALSE(ContentMenuHidden("Lights"));
    EXPECT_EQ(ContentButtonCaption("Trees", "Deciduous"), "Trees - Deciduous");
    EXPECT_EQ(ContentButtonCaption("User", "User"), "User");
    // The reverse of the joined caption: the part after " - " is the name.
    EXPECT_EQ(ContentNameFromCaption("Trees - Deciduous"), "Deciduous");
    // A drop is accepted only when both pointers are the same and not null, so two null pointers
    // are refused although they are equal.
    EXPECT_TRUE(ContentDropAccepted(&rows, &rows));
    EXPECT_FALSE(ContentDropAccepted(&captions, &rows));
    EXPECT_FALSE(ContentDropAccepted(nullptr, nullptr));
}

TEST(ContentPages, TheNameSettingsDefaultToCommonNames)
{
    PfTestFolder folder("solidor-content");
    PfSettings store{(folder.Path() / "user").string(), (folder.Path() / "machine").string()};
    // Nothing has been written to the new folder yet, so these values are the defaults.
    ContentNameSettings settings = ReadContentNameSettings(store);
    EXPECT_TRUE(settings.common);
    EXPECT_FALSE(settings.spanish);
    CRegistryKey key(store);
    key.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(key.Open(kContentExplorerKey, true));
    key.WriteDword("Common", 0);
    key.WriteDword("Spanish", 1);
    // The store object is the same as before, so the settings must be read from it anew for the
    // two changed values to appear.
    settings = ReadContentNameSettings(store);
    EXPECT_FALSE(settings.common);
    EXPECT_TRUE(settings.spanish);
}

} // namespace
