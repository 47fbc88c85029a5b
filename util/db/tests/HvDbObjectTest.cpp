// The catalogue facade over a fixture catalogue: names, categories, sizes, prices, zones, favourites, defaults, pictures.
#include <filesystem>

#include "tests/support/halvern/DbFixture.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "util/sql/CRegistry.h"
#include "util/db/HvDbObject.h"
#include "util/shared/CHvUIBmp.h"

using HvDbSchema::eDatabase;

namespace {

// HvDbObject leaves the common name and the frame window to its subclass, so the tests supply
// both: the common name is looked up through Name() and the window is the test window.
class TestFacade : public HvDbObject {
public:
    TestFacade(const std::string& source, int type) : HvDbObject(source, type) {}
    std::string CommonName(int id) override { return Name(id, Hv::kCommonName); }
    PfWindow* GetFrame() override { return PfTestWindow(); }
};

// Fixture objects are numbered 0 to 299. Id(kObjects) is therefore the first id past the
// catalogue, which the tests use as an id without an object.
constexpr int kObjects = 300;

class Facade : public DbTest {
protected:
    void SetUp() override
    {
        // On an early return db stays null and fixture stays empty, so nothing below may be used.
        if (!SetUpWithDatabases(true))
            return;
        // The facade has to exist first, because the fixture catalogue is written through the
        // facade's own connection.
        db = std::make_unique<TestFacade>(Source(eDatabase::Object), Type());
        fixture = BuildFixtureCatalogue(db->Connection(), kObjects);
    }
    // Turns a fixture index into a database id. Expected values are worked out from the index,
    // since the first id is whatever the database assigned.
    int Id(int i) const { return fixture.firstObjectID + i; }
    // Changes the tables behind the facade's back but over its connection, so the next facade call
    // works on the changed rows. Values are passed as bound parameters and need no quoting.
    void Run(const std::string& sql, const HvDbParams& params = {})
    {
        CSqlCommand cmd(sql, db->Connection());
        HvDbBind(cmd, params);
        cmd.ExecuteNonQuery();
    }
    int AddObject(int subcategory, const std::string& common, const std::string& botanical)
    {
        Run("insert into Objects (SubcategoryID, CommonName, BotanicalName) values (@S, @C, @B)",
            {{"@S", subcategory}, {"@C", common}, {"@B", botanical}});
        // The new id is asked for on the connection that made the insert, directly after it;
        // another insert in between would give that row's id instead.
        return CSqlCommand(db->Connection()).GetIdentity();
    }
    std::unique_ptr<TestFacade> db;
    FixtureCatalogue fixture;
};

TEST_P(Facade, NamesByKind)
{
    EXPECT_EQ(db->Name(Id(3), Hv::kCommonName), FixtureCommonName(3));
    EXPECT_EQ(db->Name(Id(3), Hv::kBotanicalName), FixtureBotanicalName(3));
    EXPECT_EQ(db->Name(Id(3), Hv::kSpanishName), "Planta 3");
    // Object 3 has a Spanish name and object 4 has none. A missing name, an unknown kind and an
    // unknown id all give an empty text.
    EXPECT_EQ(db->Name(Id(4), Hv::kSpanishName), "");
    EXPECT_EQ(db->Name(Id(3), static_cast<Hv::eDbName>(7)), "");
    EXPECT_EQ(db->Name(-1, Hv::kCommonName), "");
    EXPECT_EQ(db->CommonName(Id(10)), FixtureCommonName(10));

    std::string common, botanical, zones;
    // A null output pointer means that this name is not wanted; the others are still filled.
    EXPECT_TRUE(db->ObjectName(Id(1), &common, nullptr, &zones));
    EXPECT_EQ(common, FixtureCommonName(1));
    EXPECT_EQ(zones, FixtureZones(1));
    EXPECT_FALSE(db->ObjectName(-5, &common, &botanical, &zones));
}

TEST_P(Facade, ObjectIDNeedsExactlyOneMatch)
{
    EXPECT_EQ(db->ObjectID(FixtureCommonName(7), Hv::kCommonName), Id(7));
    EXPECT_EQ(db->ObjectID(FixtureBotanicalName(8), Hv::kBotanicalName), Id(8));
    EXPECT_EQ(db->ObjectID("Planta 9", Hv::kSpanishName), Id(9));
    // Gives the common name of object 7 to a second object. The lookup that found Id(7) before
    // must now return -1, because an arbitrary pick could be the wrong plant.
    AddObject(1, FixtureCommonName(7), "Other botanical");
    EXPECT_EQ(db->ObjectID(FixtureCommonName(7), Hv::kCommonName), -1) << "shared by two objects";
    EXPECT_EQ(db->ObjectID("Nobody", Hv::kCommonName), -1);
    EXPECT_EQ(db->ObjectID(FixtureCommonName(7), static_cast<Hv::eDbName>(3)), -1);
}

TEST_P(Facade, NamesFromInputAreValuesNotStatementText)
{
    const int jack = AddObject(2, "Jack's Rose", "Rosa 'Jack'");
    EXPECT_EQ(db->ObjectID("Jack's Rose", Hv::kCommonName), jack);
    EXPECT_EQ(db->ObjectID("Rosa 'Jack'", Hv::kBotanicalName), jack);
    EXPECT_EQ(db->ObjectID("x' or '1'='1", Hv::kCommonName), -1);
    // Pasted into the statement, this text would make the condition true for every subcategory; as
    // a value it matches none. The temporary array lives until the call has returned, which is
    // enough as only the count is checked.
    EXPECT_EQ(db->LibrarySubcategories("x' or '1'='1", *std::make_unique<PfArray<int>>()), 0);
    db->AddDefaultValue("Tools", "Last'; delete from Objects; --", "O'Brien");
    std::string value;
    EXPECT_TRUE(db->GetDefaultValue("Tools", "Last'; delete from Objects; --", value));
    EXPECT_EQ(value, "O'Brien");
    // The rose was added last and so has the highest id. Had the delete inside the key text been
    // run, the table would be empty and the result -1.
    EXPECT_EQ(db->MaximumObjectID(), jack);
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(Facade, ConvertPlantName)
{
    std::string other;
    // The flag tells which kind of name is passed in: true for a common name, with the botanical
    // one handed back, and false for the reverse.
    EXPECT_EQ(db->convertPlantName(FixtureCommonName(5), &other, true), Id(5));
    EXPECT_EQ(other, FixtureBotanicalName(5));
    EXPECT_EQ(db->convertPlantName(FixtureBotanicalName(6), &other, false), Id(6));
    EXPECT_EQ(other, FixtureCommonName(6));
    // When nothing matches, the id is -1 and the other name receives the input itself, so the
    // caller still has a text to show.
    EXPECT_EQ(db->convertPlantName("Twelve chars", &other, true), -1);
    EXPECT_EQ(other, "Twelve chars");
    // Names of 31 characters and more are matched as patterns.
    const std::string longName = "A very long common name of a plant";
    const int id = AddObject(1, longName, "Longus plantus");
    // The pattern has 32 characters, 31 up to "pl" and the percent sign, so it is long enough to
    // be matched as a pattern, and the sign stands for "ant".
    EXPECT_EQ(db->convertPlantName("A very long common name of a pl%", &other, true), id);
    EXPECT_EQ(other, "Longus plantus");
    // Characters, not bytes, are counted: 30 accented characters still match exactly.
    const int maple = AddObject(1, "Érable à sucre du Québec, doré", "Acer saccharum");
    // This text also has 30 characters, so its percent sign is taken literally and finds nothing.
    // In UTF-8 it takes 33 bytes; a count of bytes would treat it as a pattern and wrongly find
    // the maple.
    EXPECT_EQ(db->convertPlantName("Érable à sucre du Québec, dor%", &other, true), -1);
    EXPECT_EQ(db->convertPlantName("Érable à sucre du Québec, doré", &other, true), maple);
}

TEST_P(Facade, ListsOfObjectsAndIdentity)
{
    PfArray<std::string> names;
    PfArray<int> ids;
    // The leftover entry must be gone after the call; if the list were only appended to, it would
    // hold 301 names.
    names.Add("stale");
    EXPECT_EQ(db->ObjectNamesAndIDs(names, ids, Hv::kBotanicalName), kObjects);
    ASSERT_EQ(names.GetCount(), kObjects);
    EXPECT_EQ(names[0], FixtureCommonName(0)) << "common names whatever the kind";
    EXPECT_TRUE(db->IsValid(Id(0)));
    EXPECT_FALSE(db->IsValid(Id(kObjects)));
    EXPECT_EQ(db->MaximumObjectID(), Id(kObjects - 1));
    EXPECT_EQ(db->Classification(Id(5)), "Hardscape");
    // Prices and pictures refer to objects by id, so they are deleted before the objects they
    // belong to.
    Run("delete from Prices");
    Run("delete from Pictures");
    Run("delete from Objects");
    // An empty table has no highest id, and -1 reports that.
    EXPECT_EQ(db->MaximumObjectID(), -1);
}

TEST_P(Facade, CategoriesAndSubcategories)
{
    PfArray<int> ids;
    PfArray<std::string> names;
    EXPECT_EQ(db->Categories(ids, names), 3);
    Run("insert into Categories (CategoryID, Category, DisplayName) values (10, 'Lights', 'Outdoor Lights')");
    // Only names is emptied by hand. The three ids of the first call are still in the array, and
    // the count of four below shows that the call replaces them.
    names.RemoveAll();
    EXPECT_EQ(db->Categories(ids, names), 10) << "the highest id, not the count";
    EXPECT_EQ(ids.GetCount(), 4);
    // The display name is returned where it differs from the category's own name, here "Lights".
    EXPECT_EQ(db->Category(10), "Outdoor Lights");
    EXPECT_EQ(db->Category(1), "Plants");
    EXPECT_EQ(db->Category(99), "");

    EXPECT_EQ(db->Subcategories(ids, names), 8);
    EXPECT_EQ(db->Subcategories(1, names), 4);
    EXPECT_EQ(names[0], "Trees");
    EXPECT_EQ(db->LibrarySubcategories("Pavers", ids), 1);
    EXPECT_EQ(ids[0], 5);
    // The library's file name in another letter case names the same library.
    EXPECT_EQ(db->LibrarySubcategories("PAVERS", ids), 1);
    EXPECT_EQ(ids[0], 5);
    // The library name must match as a whole; the beginning of a name is not enough.
    EXPECT_EQ(db->LibrarySubcategories("Paver", ids), 0);
}

TEST_P(Facade, SubCategoryDataOfAnObject)
{
    CSubCategoryData data;
    ASSERT_TRUE(db->SubCategoryData(Id(1), &data)); // subcategory 2, Shrubs
    EXPECT_EQ(data.m_subcategoryID, 2);
    EXPECT_EQ(data.m_categoryID, 1);
    EXPECT_EQ(data.m_name, "Shrubs");
    EXPECT_EQ(data.m_symbolLibrary, "Shrubs");
    // The folder ends with a slash, so a picture's file name can be appended directly.
    EXPECT_EQ(data.m_imageFolder, CRegistry().GetImagePath() + "/Shrubs/");
    Run("update Subcategories set DisplayName = 'Flowering Shrubs', SubcategoryDiscount = 12.5 where SubcategoryID = 2");
    ASSERT_TRUE(db->SubCategoryData(Id(1), &data));
    EXPECT_EQ(data.m_name, "Flowering Shrubs");
    EXPECT_FLOAT_EQ(data.m_discount, 12.5f);
    EXPECT_FALSE(db->SubCategoryData(-1, &data));
    EXPECT_FALSE(db->SubCategoryData(Id(kObjects + 5), &data));
    // The object exists but no subcategory 77 does, and without that row there is no data to
    // return.
    const int orphan = AddObject(77, "Orphan", "Orphanus");
    EXPECT_FALSE(db->SubCategoryData(orphan, &data));
}

TEST_P(Facade, PolyGroupTakesOneUnderscoreObjectPerSubcategory)
{
    // Both objects get one price row below, so each could appear in the group. Which of the two is
    // kept is not checked, only that one is.
    const int a = AddObject(4, "_Sod A", "x");
    const int b = AddObject(4, "_Sod B", "y");
    for (int id : {a, b})
        Run("insert into Prices (ObjectID, SizeOrUnit, DefaultSizeOrUnit) values (@O, 'Sq. Ft.', 1)", {{"@O", id}});
    PfArray<std::string> names;
    PfArray<int> prices;
    ASSERT_TRUE(db->PolyNamesAndPriceIDs("Grass", names, prices));
    int underscore = 0;
    for (const std::string& n : names)
        underscore += n[0] == '_';
    EXPECT_EQ(underscore, 1);
    EXPECT_EQ(names.GetCount(), prices.GetCount());
    // Subcategory 4 holds fixture objects 3, 11, 19, ... with 1 + i % 3 prices each.
    int expected = 1;
    // Objects 3, 11 and 19 have 1, 3 and 2 prices, and this repeats. The 38 objects up to 299 make
    // 76 entries, and with the one underscore object 77.
    for (int i = 3; i < kObjects; i += 8)
        expected += 1 + i % 3;
    EXPECT_EQ(names.GetCount(), expected);
    // An unknown group returns false and also empties the list, which still holds the entries of
    // the call before.
    EXPECT_FALSE(db->PolyNamesAndPriceIDs("No'Group", names, prices));
    EXPECT_EQ(names.GetCount(), 0);

    // A list of two subcategories written with a blank after the comma:
    // subcategory 5 holds fixture objects 4, 12, 20, ...
    Run("update PolyType set SubcategoryIDList = '4, 5' where PolyGroup = 'Grass'");
    // The 37 objects of subcategory 5 add 74 entries, which makes 151. If the blank before the 5
    // spoiled the number, the count would stay at 77.
    for (int i = 4; i < kObjects; i += 8)
        expected += 1 + i % 3;
    ASSERT_TRUE(db->PolyNamesAndPriceIDs("Grass", names, prices));
    EXPECT_EQ(names.GetCount(), expected);
    EXPECT_EQ(prices.GetCount(), expected);
    // The index works out as 4 + 295 / 8 * 8 = 4 + 36 * 8 = 292, the last fixture object in
    // subcategory 5.
    EXPECT_EQ(names[names.GetCount() - 1], FixtureCommonName(4 + (kObjects - 5) / 8 * 8)) << "subcategory 5 comes last";
}

TEST_P(Facade, SizesAndPrices)
{
    // Object 2 has three sizes; make the last one a second default.
    Run("update Prices set DefaultSizeOrUnit = 1 where ObjectID = @O and SizeOrUnit = '15 Gal.'", {{"@O", Id(2)}});
    // A changed row keeps its place: "first" and "last" follow the price rows' order.
    Run("update Prices set Supplier = 'Nursery' where ObjectID = @O and SizeOrUnit = '1 Gal.'", {{"@O", Id(2)}});
    // With two sizes marked as default, this method takes the first one, while PlantSizes below
    // reports the last.
    EXPECT_EQ(db->DefaultPlantSize(Id(2)), "1 Gal.");
    PfArray<std::string> sizes;
    std::string def;
    EXPECT_EQ(db->PlantSizes(Id(2), &sizes, &def), 3);
    EXPECT_EQ(def, "15 Gal.");
    EXPECT_EQ(db->PlantSizes(Id(2), nullptr, nullptr), 3);
    EXPECT_EQ(db->PlantSizes(-1, &sizes, &def), 0);
    // The default size is cleared when there are no sizes, so the "15 Gal." of the earlier call
    // does not linger.
    EXPECT_EQ(def, "");

    EXPECT_EQ(db->Price(Id(7), false), "12");
    // Only the amount with two decimals is looked for, so the test does not depend on what the
    // formatting puts around it.
    EXPECT_NE(db->Price(Id(7), true).find("12.00"), std::string::npos) << db->Price(Id(7), true);
    EXPECT_EQ(db->Price(-1, true), "");
    const int p = db->PriceID(Id(2), "5 Gal.");
    EXPECT_GT(p, 0);
    EXPECT_EQ(db->PriceID(Id(2), "5 Gal.' or '1'='1"), -1);
    // Without a size the default price is meant. That is the "1 Gal." row, stored directly before
    // "5 Gal.", hence the id one lower.
    EXPECT_EQ(db->PriceID(Id(2)), p - 1);
    EXPECT_EQ(db->PriceID(-1), -1);
}

TEST_P(Facade, ClimateZones)
{
    const struct {
        const char* text;
        // Zone n sets bit n, so "3,5" gives 8 + 32 = 0x28. In "10,31,32" the 32 wraps round to bit
        // 0.
        unsigned mask;
    } toFlag[] = {
        {"3,5", 0x28},
        {"1,33", 0x2}, // 33 modulo 32 is 1: zone 1 twice
        {"3, 5", 0x28},
        {"10,31,32", 0x80000401},
    };
    for (const auto& k : toFlag) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(HvDbObject::ClimateZonesToFlag(k.text), k.mask);
    }
    EXPECT_EQ(db->ClimateZones(Id(1)), "3,5");
    PfArray<unsigned int> flags;
    // The flags are indexed by object id, not by fixture index, so the array must reach past the
    // highest id.
    const int count = Id(kObjects) + 1;
    EXPECT_EQ(db->ClimateZones(count, flags), count);
    struct Case {
        int i;
        // 2046 is 0x7FE, bits 1 to 10, which stands for all ten zones. An id without an object
        // gets the same mask.
        unsigned mask;
    } cases[] = {{0, 2046}, {1, (1u << 3) | (1u << 5)}, {2, 0xF0}, {3, 2046}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.i);
        EXPECT_EQ(flags[Id(k.i)], k.mask);
    }
    EXPECT_EQ(flags[0], 2046u) << "no object";
    // Texts as a designer types them: each with the object it is stored on
    // (fixture objects 1, 5, 9, ... hold "3,5" before) and its mask.
    const struct {
        const char* text;
        unsigned mask;
    } typed[] = {
        {"none", 0},
        {"3, 5", 0x28},      // a blank after the comma
        {"1,2,x,5", 0x26},   // an entry that is no number
        {" 7 ;8", 0x180},    // other separators
        {"0,11,-3,4", 0x10}, // numbers that name no zone
        {"1,2,3,4,5,6,7,8,9,10,", 0x7FE},
        {"1,1,1,1,1,1,1,1,1,1,5", 0x2}, // the eleventh is not read
    };
    // Text t goes to object 1 + 4t, so the seven texts land on objects 1 to 25. Unlike
    // ClimateZonesToFlag, this reading ignores numbers outside 1 to 10 instead of wrapping them. A
    // text without any number gives 0, not all zones.
    for (size_t t = 0; t < std::size(typed); ++t)
        Run("update Objects set ClimateZones = @Z where ObjectID = @O",
            {{"@Z", std::string(typed[t].text)}, {"@O", Id(1 + 4 * static_cast<int>(t))}});
    db->ClimateZones(count, flags);
    for (size_t t = 0; t < std::size(typed); ++t) {
        SCOPED_TRACE(typed[t].text);
        EXPECT_EQ(flags[Id(1 + 4 * static_cast<int>(t))], typed[t].mask);
    }
    // A count below the ids skips the rows past it.
    EXPECT_EQ(db->ClimateZones(2, flags), 2);
}

TEST_P(Facade, Favorites)
{
    const int root = db->RootFavoriteFolder();
    EXPECT_GE(root, 1);
    EXPECT_EQ(db->FavoriteFolderName(root), "Favorites");
    // Folder membership is written straight to the detail table, which IsFavorite and Favorites
    // read.
    Run("insert into FavoritesDetail (FolderID, ObjectID) values (@F, @O)", {{"@F", root}, {"@O", Id(4)}});
    EXPECT_TRUE(db->IsFavorite(Id(4)));
    EXPECT_FALSE(db->IsFavorite(Id(5)));
    PfArray<int> ids, parents;
    PfArray<std::string> names;
    EXPECT_EQ(db->Favorites(root, ids), 1);
    EXPECT_EQ(db->FavoriteFolders(ids, parents, names), 1);
    // A parent of -1 marks a folder that lies in no other.
    EXPECT_EQ(parents[0], -1);

    EXPECT_TRUE(db->AddFavorite(Id(5)));
    EXPECT_FALSE(db->AddFavorite(-3));
    // AddFavorite also shows in the Favorites column of the object's own row, so that column is
    // read directly.
    std::unique_ptr<HvQuery> q(db->CreateQuery("select Favorites from Objects where ObjectID = @O", {{"@O", Id(5)}}, nullptr));
    ASSERT_TRUE(q->Read());
    EXPECT_EQ(q->GetInteger(0, 0), 1);
    EXPECT_TRUE(db->DeleteFavorite(Id(5)));
    Run("delete from Favorites");
    // Even with every folder row deleted, a usable root id comes back.
    EXPECT_EQ(db->RootFavoriteFolder(), 1);
}

TEST_P(Facade, SavedDefaults)
{
    std::string value = "unchanged";
    EXPECT_FALSE(db->GetDefaultValue("Poly", "Width", value));
    // A failed lookup leaves the output alone, so a caller can put its fallback value there
    // beforehand.
    EXPECT_EQ(value, "unchanged");
    db->AddDefaultValue("Poly", "Width", "12");
    db->AddDefaultValue("Poly", "Width", "14");
    EXPECT_TRUE(db->GetDefaultValue("Poly", "Width", value));
    EXPECT_EQ(value, "14");
    std::unique_ptr<HvQuery> q(db->CreateQuery("select count(*) from Defaults", nullptr));
    ASSERT_TRUE(q->Read());
    // The second value for the same section and key replaced the first; one row remains, not two.
    EXPECT_EQ(q->GetInteger(0, 0), 1);
    db->ResetDefaults();
    EXPECT_FALSE(db->GetDefaultValue("Poly", "Width", value));
}

TEST_P(Facade, LookupListsAndRenderImages)
{
    PfArray<std::string> names, displays;
    PfArray<int> ids;
    db->InfoData(10, &names, &displays, &ids);
    ASSERT_EQ(names.GetCount(), 15);
    EXPECT_EQ(names[0], "GH_None");
    db->InfoData(11, nullptr, &displays, nullptr);
    // The array was already filled by the first call, so a count of twelve shows that it is
    // replaced, not extended. Null outputs are skipped.
    EXPECT_EQ(displays.GetCount(), 12);

    Run("insert into Render (ObjectID, HandImage, StylizedImage) values (@O, 'hand.png', 'style.png')", {{"@O", Id(1)}});
    EXPECT_EQ(db->RenderData(Id(1), "HandImage"), "hand.png");
    EXPECT_EQ(db->RenderData(Id(1), "stylizedimage"), "style.png");
    // ObjectID is a real column of the table but holds no image, so it is refused. A column name
    // cannot be bound as a value, which is why only the known image columns are accepted, in any
    // letter case.
    EXPECT_EQ(db->RenderData(Id(1), "ObjectID"), "");
    EXPECT_EQ(db->RenderData(Id(1), "HandImage from Render union select CommonName"), "");
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(Facade, PicturePaths)
{
    EXPECT_TRUE(db->IsImageFile(Id(0)));
    EXPECT_FALSE(db->IsImageFile(Id(1)));
    EXPECT_EQ(db->ImageFilename(Id(0)), CRegistry().GetImagePath() + "/Trees/plant0.jpg");
    EXPECT_EQ(db->ImageFilename(Id(1)), "");
    EXPECT_EQ(db->ImageFilename(-1), "");
    // A stored name with a full path is returned unchanged; a bare file name, as for object 0, is
    // joined to the image path and the subcategory's folder.
    Run("update Pictures set PictureFileName = @N where ObjectID = @O", {{"@N", std::string("C:\\Pictures\\rose.jpg")}, {"@O", Id(2)}});
    EXPECT_EQ(db->ImageFilename(Id(2)), "C:\\Pictures\\rose.jpg");
}

TEST_P(Facade, ThumbnailIsMadeInMemoryAndStored)
{
    // A 40 × 20 picture in the subcategory's folder.
    const std::string folder = CRegistry().GetImagePath() + "/Trees";
    std::filesystem::create_directories(folder);
    CHvUIBmp source;
    source.SetImage(PfImage(40, 20, PfRgba::Opaque(200, 10, 10)));
    // PNG keeps the colours exactly, so the red value of 200 can be compared below. The name still
    // ends in .jpg because that is what the fixture's picture row holds.
    ASSERT_TRUE(source.save((folder + "/plant0.jpg").c_str(), CHvUIBmp::kPng));

    CHvUIBmp bmp;
    const std::string path = db->ImageFilenameByIndex(Id(0), 1, false, true, &bmp, 16, 16);
    EXPECT_EQ(path, folder + "/plant0.jpg");
    ASSERT_TRUE(bmp.isImage());
    EXPECT_EQ(bmp.Image().Width(), 16);
    EXPECT_EQ(bmp.Image().Height(), 16);
    // Scaled by 0.4, the picture becomes 16 × 8 and fills rows 8 to 15 of the square; the rows
    // above are white.
    EXPECT_EQ(bmp.Image().Pixel(8, 0), PfRgba::Opaque(255, 255, 255)) << "fitted to the bottom";
    EXPECT_EQ(bmp.Image().Pixel(8, 15).r, 200);

    std::unique_ptr<HvQuery> q(db->CreateQuery("select Thumbnail from Pictures where ObjectID = @O", {{"@O", Id(0)}}, nullptr));
    ASSERT_TRUE(q->Read());
    const std::vector<uint8_t> png = q->GetBinary(0);
    // A PNG file starts with a signature of eight bytes whose second byte is the letter P, so
    // there must be more than those eight.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    // A missing picture file gives an empty path and no thumbnail.
    CHvUIBmp none;
    EXPECT_EQ(db->ImageFilenameByIndex(Id(2), 1, false, true, &none, 16, 16), "");
    // Here no bitmap is asked for, and the path is returned although the file does not exist.
    EXPECT_EQ(db->ImageFilenameByIndex(Id(2), 1, false, false, nullptr, 0, 0), CRegistry().GetImagePath() + "/Perennials/plant2.jpg");
}

TEST_P(Facade, ImageFoldersAfterInstallation)
{
    // Only a folder of the delivered form moves into the user's folders; a
    // folder that is already the user's stays as it is.
    struct Case {
        const char* stored;
        const char* expected;
    };
    // The delivered prefix is recognised in any letter case and must end at a folder boundary, so
    // ImagesOld is left alone. Moved paths get forward slashes and a closing slash, and the User
    // folder goes below the user path. Other paths keep even their missing slash.
    const Case cases[] = {
        {"C:\\Verdigo Library\\Images\\Trees\\", "/srv/images/Trees/"},
        {"c:\\verdigo library\\IMAGES\\Shrubs\\Evergreen", "/srv/images/Shrubs/Evergreen/"},
        {"C:\\Verdigo Library\\Images\\User\\", "/home/u/pictures/User/"},
        {"/home/u/.local/share/Halvern/Verdigo/Database/Images/Trees/",
         "/home/u/.local/share/Halvern/Verdigo/Database/Images/Trees/"},
        {"/srv/images/Trees/", "/srv/images/Trees/"},
        {"C:\\Pics", "C:\\Pics"},
        {"C:\\Verdigo Library\\ImagesOld\\Trees\\", "C:\\Verdigo Library\\ImagesOld\\Trees\\"},
        {"", ""},
    };
    // Case i is stored on subcategory i + 1, and the fixture has eight subcategories for the eight
    // cases. A ninth case would have no row to update, and the read loop below would stop on it.
    const int count = static_cast<int>(std::size(cases));
    for (int i = 0; i < count; ++i)
        Run("update Subcategories set ImagePath = @P where SubcategoryID = @S",
            {{"@P", std::string(cases[i].stored)}, {"@S", i + 1}});
    CRegistry reg;
    // Both paths must be set before the folders are converted, since they are where the converted
    // folders point.
    reg.SetImagePath("/srv/images");
    reg.SetUserPath("/home/u/pictures");
    // A second run (the image editor's after the planner's) changes nothing more.
    for (int run = 0; run < 2; ++run) {
        db->initImagePathFromSetupRegistry();
        std::unique_ptr<HvQuery> q(db->CreateQuery("select SubcategoryID, ImagePath from Subcategories where SubcategoryID <= @N order by SubcategoryID",
                                                   {{"@N", count}}, nullptr));
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(cases[i].stored);
            ASSERT_TRUE(q->Read());
            EXPECT_EQ(q->GetInteger(0, -1), i + 1);
            EXPECT_EQ(q->GetString(1), cases[i].expected) << "run " << run;
        }
    }
}

// The first start without an installed catalogue: the seed rows' folders are
// the user's already and stay so.
TEST_P(Facade, SeedFoldersStayAfterInstallation)
{
    CRegistry reg;
    // Set before the catalogue is created, because the seed rows are expected to carry this path
    // from the start.
    reg.SetImagePath("/srv/images");
    CSqlConnection seeded;
    const std::string folder = Folder() + "/seeded";
    ASSERT_TRUE(HvDbSchema::MakeFolders(folder));
    seeded.SetDatabaseFile(folder + "/seed.mdb", true);
    seeded.Open();
    HvDbSchema::Create(seeded, eDatabase::Object);
    // The facade below opens the same file through a connection of its own, so this one is closed
    // first.
    seeded.Close();
    // The seed catalogue is a file whichever engine the test runs with, so the type is fixed here
    // and not taken from Type().
    TestFacade facade(folder + "/seed.mdb", CSqlConnection::kFile);
    facade.initImagePathFromSetupRegistry();
    std::unique_ptr<HvQuery> q(facade.CreateQuery("select Subcategory, ImagePath from Subcategories order by SubcategoryID", nullptr));
    int rows = 0;
    while (q->Read()) {
        ++rows;
        EXPECT_EQ(q->GetString(1), "/srv/images/" + q->GetString(0) + "/");
    }
    // Without any rows the loop above would check nothing and the test would still pass.
    EXPECT_GT(rows, 0);
}

// Parameterised tests run only for the engines they are instantiated with, so the fixture has to
// be named here.
DB_TEST_ENGINES(Facade);

} // namespace
