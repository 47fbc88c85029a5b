// Object records, pictures, categories, subcategories, image folders and
// favourites read from a catalogue each case makes, on both engines.
#include <filesystem>
#include <fstream>

#include "photo/catalogue/CatalogueColumns.h"
#include "photo/catalogue/tests/CatalogueFixture.h"

using namespace pictavo;

namespace {

// The delivered tree: category 1 "Plants" with subcategories 1 Trees,
// 2 Shrubs, 3 Perennials, 4 Grasses; 2 "Hardscape"; 3 "Materials".
constexpr int kTrees = 1;

// Adds one maple with two sizes and four pictures to the delivered tree. Each picture has its own
// index, season and file name, so a wrong row shows up in the result.
class Reads : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // The base SetUp returns normally after a skip or a failed assertion. Without this check
        // the inserts below would go through a null connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        maple = AddObject(kTrees, "Red Maple", "Acer rubrum", "40 ft", 2, "Arce rojo");
        Run("insert into Prices (ObjectID, SizeOrUnit, DefaultSizeOrUnit, ListPrice) values (@p0, '5 gal', 0, 10)", maple);
        Run("insert into Prices (ObjectID, SizeOrUnit, DefaultSizeOrUnit, ListPrice) values (@p0, '15 gal', 1, 30)", maple);
        // Index and season differ on purpose: index 0 is season 34 (Spring), 1 is 35 (Summer), 2
        // is the stored -1 for every season, 3 is 36 (Fall).
        spring0 = AddPicture(maple, "maple0.jpg", 0, 34);
        summer1 = AddPicture(maple, "maple1.jpg", 1, 35);
        every2 = AddPicture(maple, "maple2.jpg", 2, -1);
        fall3 = AddPicture(maple, "maple3.jpg", 3, 36);
    }
    int maple = 0, spring0 = 0, summer1 = 0, every2 = 0, fall3 = 0;
};

TEST_P(Reads, ObjectRecordComesFromItsRowSubcategoryCategoryAndSizes)
{
    CObjectData rec;
    // The return value is the season name of the picture at index 1, while the object itself comes
    // back through rec.
    EXPECT_EQ(reads->GetObjectData(maple, rec, 1), "Summer");
    EXPECT_EQ(rec.ObjectID, maple);
    EXPECT_EQ(rec.CommonName, "Red Maple");
    EXPECT_EQ(rec.BotanicalName, "Acer rubrum");
    EXPECT_EQ(rec.TypicalHeight, "40 ft");
    EXPECT_EQ(rec.GrowthSpeed, "2");
    EXPECT_EQ(rec.SpanishName, "Arce rojo");
    EXPECT_EQ(rec.CategoryID, 1);
    EXPECT_EQ(rec.SubcategoryID, kTrees);
    EXPECT_EQ(rec.Category, "Plants");
    EXPECT_EQ(rec.Subcategory, "Trees");
    EXPECT_EQ(rec.PlantSizes, "15 gal") << "the default size, not the first";
}

TEST_P(Reads, CatalogueObjectAnswersTheFacadesReads)
{
    std::string common, botanical, spanish;
    EXPECT_TRUE(db->ObjectName(maple, &common, &botanical, &spanish));
    EXPECT_EQ(common, "Red Maple");
    EXPECT_EQ(botanical, "Acer rubrum");
    EXPECT_EQ(spanish, "Arce rojo");
    // No object has this id, so the answer is false. The null pointers show that names the caller
    // does not want may be left out.
    EXPECT_FALSE(db->ObjectName(maple + 500, &common, nullptr, nullptr));
    std::string other;
    // The lookup goes from the common name to the botanical one and returns the object's id.
    EXPECT_EQ(db->convertPlantName("Red Maple", &other, true), maple);
    EXPECT_EQ(other, "Acer rubrum");
    // Set-up does not keep the ids of the price rows, so the expected one is read over the plain
    // connection, independently of the facade.
    CSqlCommand price("Select PriceID from Prices where ObjectID = @ObjectID and SizeOrUnit = '15 gal'", *conn);
    price.AddParameter("@ObjectID", maple);
    CSqlDataReader r = price.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(db->PriceID(maple, "15 gal"), r.GetInt32(0));
    CSubCategoryData_ex sub;
    EXPECT_TRUE(db->SubCategoryData(maple, &sub));
    EXPECT_EQ(sub.m_nSubcategoryID, kTrees);
    EXPECT_EQ(sub.m_nCategoryID, 1);
    EXPECT_EQ(sub.m_strName, "Trees");
    PfArray<std::string> seasons;
    PfArray<int> ids;
    // The two lists run in parallel: position 4 holds "All Seasons" in one and its id 38 in the
    // other.
    db->InfoData(5, &seasons, nullptr, &ids);
    ASSERT_EQ(seasons.GetSize(), 5);
    EXPECT_EQ(seasons[4], "All Seasons");
    EXPECT_EQ(ids[4], 38);
    PfArray<std::string> sizes;
    std::string size;
    // The count covers both sizes, while the separate text gets the default one, "15 gal", from
    // the second row.
    EXPECT_EQ(db->PlantSizes(maple, &sizes, &size), 2);
    EXPECT_EQ(size, "15 gal");
    db->CloseDB();
    // With the catalogue closed the price lookup gives -1, a value no row's counter has here, and
    // the subcategory lookup gives false.
    EXPECT_EQ(db->PriceID(maple, "15 gal"), -1);
    EXPECT_FALSE(db->SubCategoryData(maple, &sub));
}

TEST_P(Reads, SeasonNameByPictureIndex)
{
    struct Case {
        int index;
        const char* season;
    };
    // Index 0 asks no picture: a picture stored with index 0 (Spring) is not
    // read. 7 is outside 1..6 and reads index 1; -1 is every season.
    for (const Case& k : {Case{0, "All Seasons"}, Case{1, "Summer"}, Case{7, "Summer"}, Case{2, "All Seasons"},
                          Case{3, "Fall"}, Case{5, "All Seasons"}}) {
        // Index 5 lies inside 1..6 but has no picture, so it gives "All Seasons" and does not fall
        // back to index 1 as 7 does.
        SCOPED_TRACE(k.index);
        CObjectData rec;
        EXPECT_EQ(reads->GetObjectData(maple, rec, k.index), k.season);
    }
    // No season has the id -5, so the value left afterwards tells whether the read wrote to the
    // out parameter.
    int season = -5;
    EXPECT_EQ(reads->GetPictureSeasonName(maple, 2, &season), "All Seasons");
    EXPECT_EQ(season, 38) << "a stored -1 is looked up as 38";
    season = -5;
    EXPECT_EQ(reads->GetPictureSeasonName(maple, 3, &season), "Fall");
    EXPECT_EQ(season, 36);
    season = -5;
    EXPECT_EQ(reads->GetPictureSeasonName(maple, 0, &season), "All Seasons");
    // Index 0 looks up no picture, so the season id is left as the caller set it, although a name
    // is still returned.
    EXPECT_EQ(season, -5);
}

TEST_P(Reads, SeasonPictureFindsEverySeasonAs38)
{
    // The maple2.jpg row holds -1, yet it is asked for as 38; the index then comes from the found
    // row.
    int index = 0;
    EXPECT_EQ(reads->GetSeasonPicture(maple, 38, &index), "maple2.jpg");
    EXPECT_EQ(index, 2);
    index = 0;
    EXPECT_EQ(reads->GetSeasonPicture(maple, -1, &index), "") << "-1 is stored, never asked";
    // A search that finds nothing gives an empty name and leaves the caller's index alone.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(reads->GetSeasonPicture(maple, 36, &index), "maple3.jpg");
    EXPECT_EQ(index, 3);
    // A second Fall picture with a higher index makes the season ambiguous.
    AddPicture(maple, "maple4.jpg", 4, 36);
    EXPECT_EQ(reads->GetSeasonPicture(maple, 36, &index), "maple3.jpg") << "the first row of the season";
    // No picture has season 37, and the picture for every season does not step in for it.
    EXPECT_EQ(reads->GetSeasonPicture(maple, 37, &index), "");
}

TEST_P(Reads, PictureIdAndIndexKeepIndexesInOneToSix)
{
    EXPECT_EQ(reads->GetPictureID(maple, 1), summer1);
    EXPECT_EQ(reads->GetPictureID(maple, 7), summer1);
    // Here 0 counts as out of range and becomes index 1, unlike the season name lookup, where 0
    // means no picture at all.
    EXPECT_EQ(reads->GetPictureID(maple, 0), summer1);
    EXPECT_EQ(reads->GetPictureID(maple, 3), fall3);
    // 6 is within range and stays 6. No row has it, so the id is 0 and not that of index 1.
    EXPECT_EQ(reads->GetPictureID(maple, 6), 0);
    // The row is written past the reads to get an index outside 1..6 into the table.
    const int nine = AddPicture(maple, "maple9.jpg", 9, 34);
    EXPECT_EQ(reads->GetPictureIndex(maple, fall3), 3);
    // The answer 1 stands both for a real index 1 and for a picture that is unknown or has an
    // unusable index, so a caller cannot tell them apart.
    EXPECT_EQ(reads->GetPictureIndex(maple, 0), 1);
    EXPECT_EQ(reads->GetPictureIndex(maple, -4), 1);
    EXPECT_EQ(reads->GetPictureIndex(maple, nine + 100), 1) << "no such picture";
    EXPECT_EQ(reads->GetPictureIndex(maple, nine), 1) << "a stored 9";
}

TEST_P(Reads, CategoryTextJoinsCategoryAndSubcategory)
{
    int category = 0, subcategory = 0;
    std::string categoryName, subcategoryName;
    // The joined text is the return value; the four parts come back through pointers, which the
    // shorter call further down leaves out.
    EXPECT_EQ(reads->GetObjectCategoryText(maple, &category, &subcategory, &categoryName, &subcategoryName),
              "Plants - Trees");
    EXPECT_EQ(category, 1);
    EXPECT_EQ(subcategory, kTrees);
    EXPECT_EQ(categoryName, "Plants");
    EXPECT_EQ(subcategoryName, "Trees");
    // With an empty subcategory name the text is the category alone, without a trailing " - ".
    const int unnamed = AddSubcategory(2, "", "/pics/none/");
    const int stone = AddObject(unnamed, "Stone");
    EXPECT_EQ(reads->GetObjectCategoryText(stone), "Hardscape");
}

TEST_P(Reads, ChosenObjectFallsBackToThePlaceholderPicture)
{
    // Nothing here makes this file. The path is handed back as given, so the result shows which
    // path was chosen, not that a picture can be loaded.
    const std::string placeholder = Folder() + "/INA.BMP";
    CObjectData rec;
    // The stored "maple1.jpg" names no existing file, so the placeholder is returned while the
    // record is still filled in full.
    EXPECT_EQ(reads->FillChosenObject(maple, "Maple as shown", 1, placeholder, rec), placeholder);
    EXPECT_EQ(rec.ObjectID, maple);
    // The name passed by the caller wins over the row's "Red Maple"; the other fields come from
    // the catalogue.
    EXPECT_EQ(rec.CommonName, "Maple as shown");
    EXPECT_EQ(rec.BotanicalName, "Acer rubrum");
    EXPECT_EQ(rec.TypicalHeight, "40 ft");
    EXPECT_EQ(rec.Category, "Plants");
    EXPECT_EQ(rec.Subcategory, "Trees");
    EXPECT_EQ(rec.PlantSizes, "15 gal");

    const std::string real = Folder() + "/real.jpg";
    // The temporary stream closes at the end of the statement, so the file exists before the next
    // read looks for it.
    std::ofstream(real) << "x";
    Run("update Pictures set PictureFileName = @p0 where PictureID = @p1", real, summer1);
    CObjectData again;
    EXPECT_EQ(reads->FillChosenObject(maple, "Maple", 1, placeholder, again), real);
    // Without an object there is no picture to stand in for, so the result is empty and not the
    // placeholder.
    EXPECT_EQ(reads->FillChosenObject(0, "Nothing", 1, placeholder, again), "");
}

TEST_P(Reads, PositionsNameColumnsInTheReadersOrder)
{
    // Fills the columns set-up left empty. Every text is different, so two positions that were
    // swapped would fail.
    Run("update Objects set ClimateZones = '3,4,5', Width = '12 ft', Sun = '1,2', Color = 'Red', Soil = 'Clay',"
        " Classification = 'Tree', Description = 'Tall', ImageContributor = 'Ann', ContributorWebSite = 'ann.example'"
        " where ObjectID = @p0",
        maple);
    struct Case {
        int position;
        const char* text;
    };
    // Positions that name no column, such as 200 and -1, give an empty text. The numbers have
    // gaps, so the list cannot be checked by counting upwards.
    for (const Case& k : {Case{2, "Red Maple"}, Case{3, "Acer rubrum"}, Case{4, "40 ft"}, Case{6, "3,4,5"},
                          Case{9, "1,2"}, Case{10, "12 ft"}, Case{11, "Red"}, Case{12, "Clay"}, Case{13, "Tree"},
                          Case{14, "Tall"}, Case{15, "Ann"}, Case{16, "ann.example"}, Case{18, "2"},
                          Case{26, "Arce rojo"}, Case{200, ""}, Case{-1, ""}}) {
        SCOPED_TRACE(k.position);
        EXPECT_EQ(reads->GetObjectField(maple, k.position), k.text);
    }
    EXPECT_EQ(reads->GetObjectField(maple + 1000, 2), "");
    // With "Select *" the columns come in table order, which the kPic constants must match. A
    // change to the table's column order would break these reads.
    const int h = db->openTable(FormatQuery("Select * from Pictures where PictureID = %d", {fall3}));
    // The handle is negative when the query fails, so it is checked before any value is read
    // through it.
    ASSERT_GE(h, 0);
    EXPECT_EQ(db->Value(h, kPicPictureFileName, -1, 2), "maple3.jpg");
    EXPECT_EQ(db->IntValue(h, kPicPictureIndex, -1, -1), 3);
    EXPECT_EQ(db->IntValue(h, kPicPictureSeason, -1, -1), 36);
    EXPECT_EQ(db->IntValue(h, kPicObjectID, -1, -1), maple);
    db->deleteLastTable();
}

TEST_P(Reads, ReadsReleaseOnlyTheirOwnTables)
{
    // A table the caller already holds open. The reads open their own on the same facade, and this
    // handle must still be valid after them.
    const int mine = db->openTable(FormatQuery("Select CommonName from Objects where ObjectID = %d", {maple}));
    ASSERT_GE(mine, 0);
    CObjectData rec;
    reads->GetObjectData(maple, rec, 1);
    reads->GetSeasonPicture(maple, 38, nullptr);
    reads->GetObjectCategoryText(maple);
    reads->GetPictureIndex(maple, fall3);
    PfArray<std::string> names;
    reads->GetCategoryDisplayNames(names);
    // An id without an object takes the path that finds nothing, which must release its tables
    // too.
    reads->GetObjectData(maple + 999, rec, 2);
    // Only the caller's table is left. A read that forgot a release would give 2 or more, and one
    // that released too much would give 0.
    EXPECT_EQ(db->TableCount(), 1);
    EXPECT_EQ(db->Value(mine, 0, -1, 2), "Red Maple");
    db->deleteLastTable();
    EXPECT_EQ(db->TableCount(), 0);
}

TEST_P(Reads, ClosedCatalogueAnswersEmptyAndTouchesNothing)
{
    db->CloseDB();
    CObjectData rec;
    // The marker shows that a read on a closed catalogue leaves the record as it was and does not
    // clear it.
    rec.CommonName = "kept";
    EXPECT_EQ(reads->GetObjectData(maple, rec, 1), "");
    EXPECT_EQ(rec.CommonName, "kept");
    EXPECT_EQ(reads->FillChosenObject(maple, "x", 1, "/INA.BMP", rec), "");
    EXPECT_EQ(rec.CommonName, "kept");
    EXPECT_EQ(reads->GetObjectField(maple, 2), "");
    EXPECT_EQ(reads->GetObjectCategoryText(maple), "");
    EXPECT_EQ(reads->GetSeasonPicture(maple, 38, nullptr), "");
    // Each read keeps its usual "nothing found" answer when closed: "All Seasons" here, id 0 for a
    // picture, index 1 for its place. Callers need no special case for a closed catalogue.
    EXPECT_EQ(reads->GetPictureSeasonName(maple, 1, nullptr), "All Seasons");
    EXPECT_EQ(reads->GetPictureID(maple, 1), 0);
    EXPECT_EQ(reads->GetPictureIndex(maple, fall3), 1);
    PfArray<std::string> sizes;
    std::string size = "kept";
    EXPECT_EQ(reads->GetPlantSizes(maple, sizes, size), 0);
    EXPECT_EQ(sizes.GetSize(), 0);
    EXPECT_EQ(size, "kept");
    EXPECT_EQ(reads->CategoryName(1), "");
    PfArray<std::string> names;
    EXPECT_EQ(reads->GetCategoryNames(names), 0);
    EXPECT_EQ(reads->GetCategoryDisplayNames(names), 0);
    EXPECT_FALSE(reads->ProbeCategoryDisplayNames());
    PfArray<int> ids;
    EXPECT_EQ(reads->FindSubcategoryIds(1, "trees", ids), 0);
    EXPECT_EQ(ids.GetSize(), 0);
    EXPECT_EQ(reads->FindSubcategoryId(1, "trees"), 0);
    // Closed reads stay silent: none of the calls above showed the user a message.
    EXPECT_TRUE(m_messages.empty());

    ASSERT_TRUE(db->OpenDB()) << "the same object opens again in place";
    // The reads were not rebuilt. They keep using the same facade object, so reopening it is
    // enough.
    EXPECT_EQ(reads->GetPictureIndex(maple, fall3), 3);
    // Reads made over a null facade still answer, with the values an empty catalogue would give,
    // such as root folder 1.
    CCatalogueReads none(nullptr);
    EXPECT_EQ(none.GetUserSubcategoryPath(), "");
    EXPECT_EQ(none.GetRootFavoriteFolder(), 1);
    EXPECT_FALSE(none.ProbeCategoryDisplayNames());
}

TEST_P(Reads, UnusualCellsReadAsTheyAre)
{
    // Ten thousand characters would show a fixed-size buffer or a cut on the way from the cell to
    // the record.
    const std::string longName(10000, 'n');
    const std::string commas(10000, ',');
    const int odd = AddObject(kTrees, longName);
    // The doubled comma is an empty list item, which must come back in place. The two NULL cells
    // test how missing text reads.
    Run("update Objects set ClimateZones = @p0, BotanicalName = NULL, TypicalHeight = NULL where ObjectID = @p1",
        std::string("1,,2"), odd);
    const int many = AddObject(kTrees, "Commas");
    Run("update Objects set ClimateZones = @p0 where ObjectID = @p1", commas, many);
    CObjectData rec;
    rec.BotanicalName = "before";
    // This object has no pictures, so the season falls back to "All Seasons" while the record is
    // still filled.
    EXPECT_EQ(reads->GetObjectData(odd, rec, 1), "All Seasons");
    EXPECT_EQ(rec.CommonName, longName);
    EXPECT_EQ(rec.BotanicalName, "") << "a null cell reads as empty";
    EXPECT_EQ(reads->GetObjectField(odd, kObjClimateZones), "1,,2");
    EXPECT_EQ(reads->GetObjectField(many, kObjClimateZones), commas);
    if (!IsServer()) {
        // The file engine keeps bytes that are no UTF-8; they come back as stored.
        const std::string latin = "Jalape\xF1o";
        const int pepper = AddObject(kTrees, latin);
        EXPECT_EQ(reads->GetObjectField(pepper, kObjCommonName), latin);
    }
    // Ids no object has read nothing; a stored index past the int range is 1.
    for (int id : {-1, 0, 2147483647}) {
        // A fresh record for each id, so that ObjectID 0 afterwards means the read did not write
        // one.
        CObjectData none;
        EXPECT_EQ(reads->GetObjectData(id, none, 1), "All Seasons");
        EXPECT_EQ(none.ObjectID, 0);
        EXPECT_EQ(reads->GetObjectField(id, 2), "");
        EXPECT_EQ(reads->GetPictureID(id, 1), 0);
    }
    if (!IsServer()) {
        const int far = AddPicture(odd, "far.jpg", 1, 34);
        // 2147483648 is one more than the largest int. The file engine stores it as given, and the
        // read must not wrap it to a negative index.
        Run("update Pictures set PictureIndex = 2147483648 where PictureID = @p0", far);
        EXPECT_EQ(reads->GetPictureIndex(odd, far), 1);
        // Text in a number column is kept by the file engine as well, and it ends at index 1 like
        // any other unusable value.
        Run("update Pictures set PictureIndex = 'abc' where PictureID = @p0", far);
        EXPECT_EQ(reads->GetPictureIndex(odd, far), 1);
    }
    EXPECT_TRUE(m_messages.empty());
}

// ---- categories and subcategories -----------------------------------------------

TEST_P(Reads, CategoryListsLeaveOutNamesBeginningWithIrrigation)
{
    // Only the first of these three begins with the whole word "Irrigation"; the second has it
    // later and the third is another spelling.
    AddCategory(9, "Irrigation");
    AddCategory(10, "Drip irrigation");
    AddCategory(11, "Irrigazione");
    PfArray<std::string> names;
    // The three delivered categories plus ids 10 and 11 make five; id 9 is left out.
    EXPECT_EQ(reads->GetCategoryNames(names), 5);
    ASSERT_EQ(names.GetSize(), 5);
    EXPECT_EQ(names[0], "Plants");
    EXPECT_EQ(names[3], "Drip irrigation");
    EXPECT_EQ(names[4], "Irrigazione");

    // One name, one empty text and one NULL, so that each kind of cell is met in the display list.
    Run("update Categories set DisplayName = 'Piante' where CategoryID = 1");
    Run("update Categories set DisplayName = '' where CategoryID = 2");
    Run("update Categories set DisplayName = NULL where CategoryID = 3");
    reads->SetDisplayNames(true);
    PfArray<std::string> shown;
    // One fewer than the plain list: this read also drops "Irrigazione", which GetCategoryNames
    // keeps. Six categories less two gives four.
    EXPECT_EQ(reads->GetCategoryDisplayNames(shown), 4);
    ASSERT_EQ(shown.GetSize(), 4);
    EXPECT_EQ(shown[0], "Piante");
    EXPECT_EQ(shown[1], "Hardscape") << "an empty display name gives the category";
    EXPECT_EQ(shown[2], "Materials");
    EXPECT_EQ(shown[3], "Drip irrigation");
    reads->SetDisplayNames(false);
    PfArray<std::string> plain;
    // The count stays 4 with display names off, so leaving out "Irrigazione" belongs to this read
    // and not to the switch.
    EXPECT_EQ(reads->GetCategoryDisplayNames(plain), 4);
    EXPECT_EQ(plain[0], "Plants");
    EXPECT_EQ(reads->CategoryName(2), "Hardscape");
    EXPECT_EQ(reads->CategoryName(99), "");
}

TEST_P(Reads, ProbeFindsTheFirstCategorysDisplayName)
{
    Run("update Categories set DisplayName = 'Piante' where CategoryID = 1");
    EXPECT_TRUE(reads->ProbeCategoryDisplayNames());
    // The column is there and the row is found, but an empty first display name counts as no
    // display names.
    Run("update Categories set DisplayName = '' where CategoryID = 1");
    EXPECT_FALSE(reads->ProbeCategoryDisplayNames());
    // The probe runs with error reporting off. If it did not switch it back on, later failures
    // would go unseen.
    EXPECT_TRUE(db->m_bReportErrors) << "reporting is on again";
}

TEST_P(Reads, SubcategoryIdsByWord)
{
    AddCategory(8, "Lighting");
    const int display = AddSubcategory(8, "Display", "/l/d/", "Lighting/Display");
    // The name "Sets" lacks the searched word and only the path name holds it, which shows that
    // both texts are searched.
    const int sets = AddSubcategory(8, "Sets", "/l/s/", "Display/Sets");
    const int strings = AddSubcategory(8, "Light Strings", "/l/ls/");
    // Case does not matter, and of the two rows that match the first one is returned.
    EXPECT_EQ(reads->FindSubcategoryId(8, "display"), display);
    EXPECT_EQ(reads->FindSubcategoryId(8, "light strings"), strings);
    EXPECT_EQ(reads->FindSubcategoryId(8, "spot"), 0);
    PfArray<int> ids;
    ids.Add(99);
    // The result is the size of the whole array, with the 99 that was there before: one earlier
    // entry plus two matches gives 3.
    EXPECT_EQ(reads->FindSubcategoryIds(8, "DISPLAY", ids), 3);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(ids[0], 99) << "appended, not emptied";
    EXPECT_EQ(ids[1], display);
    EXPECT_EQ(ids[2], sets);

    PfArray<int> subIds;
    PfArray<std::string> subNames;
    // With true the path name is preferred and the plain name used when there is none; with false
    // the plain name is used throughout.
    EXPECT_EQ(reads->GetSubcategories(8, subIds, subNames, true), 3);
    EXPECT_EQ(subNames[0], "Lighting/Display");
    EXPECT_EQ(subNames[2], "Light Strings") << "no path name: the name";
    subNames.RemoveAll();
    reads->GetSubcategories(8, subIds, subNames, false);
    EXPECT_EQ(subNames[0], "Display");
    EXPECT_EQ(reads->GetSubcategoryCount(1), 4);
    EXPECT_EQ(reads->GetSubcategoryCount(42), 0);
}

TEST_P(Reads, SubcategoryObjectsInTableOrder)
{
    // Added after the maple, so it has to come second.
    const int oak = AddObject(kTrees, "Oak");
    PfArray<int> ids;
    PfArray<std::string> names;
    EXPECT_EQ(reads->GetSubcategoryObjects(kTrees, ids, names), 2);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], maple);
    EXPECT_EQ(ids[1], oak);
    EXPECT_EQ(names[1], "Oak");
    // Both arrays still hold the trees from the call above, yet the result is 0: it speaks of this
    // subcategory alone.
    EXPECT_EQ(reads->GetSubcategoryObjects(2, ids, names), 0);
}

TEST_P(Reads, ImageFoldersKeepTheirOwnCase)
{
    // Two paths hold "user" in different case and a third, added later, does not, so the answer
    // has to be the second row and not simply the newest.
    AddSubcategory(7, "Mine", "/srv/Pictures/User One/");
    AddSubcategory(7, "Yours", "/srv/Pictures/My USER Two");
    AddSubcategory(7, "Other", "/srv/Pictures/Other/");
    EXPECT_EQ(reads->GetUserSubcategoryPath(), "/srv/Pictures/My USER Two/") << "the last, as stored, with a separator";
    AddSubcategory(1, "Palms", "/srv/Pictures/Tropical PALMS");
    EXPECT_EQ(reads->FindSubcategoryPath(1, "Palms"), "/srv/Pictures/Tropical PALMS/");
    EXPECT_EQ(reads->FindSubcategoryPath(1, "cactus"), "");
    // The folder exists under category 1, so asking under category 2 must not find it.
    EXPECT_EQ(reads->FindSubcategoryPath(2, "palms"), "");
}

TEST_P(Reads, FavouriteFolders)
{
    // Clears the table first, so that the ids and counts below come only from this case.
    Run("delete from Favorites");
    EXPECT_EQ(reads->GetRootFavoriteFolder(), 1) << "no folders";
    // Parent 0 marks a folder at the top. The second folder names this one as its parent and so
    // cannot be the root.
    const int roses = Insert("insert into Favorites (ParentID, Name) values (0, 'Roses')");
    const int red = Insert("insert into Favorites (ParentID, Name) values (@p0, 'Red roses')", roses);
    Run("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (@p0, @p1, @p2)", red, maple, summer1);
    Run("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (@p0, @p1, @p2)", red, maple, fall3);
    EXPECT_EQ(reads->GetRootFavoriteFolder(), roses);
    PfArray<int> objects, pictures;
    objects.Add(7);
    EXPECT_EQ(reads->GetFavoriteFolderItems(red, objects, pictures), 2);
    // The 7 added beforehand is gone: this read empties its arrays, whereas FindSubcategoryIds
    // appends to them.
    ASSERT_EQ(objects.GetSize(), 2);
    EXPECT_EQ(objects[0], maple);
    EXPECT_EQ(pictures[1], fall3);
    EXPECT_EQ(reads->GetFavoriteFolderName(red), "Red roses");
    EXPECT_EQ(reads->GetFavoriteFolderName(red + 50), "");
    PfArray<int> folders, parents;
    PfArray<std::string> names;
    EXPECT_EQ(reads->GetFavoriteFolders(folders, parents, names), 2);
    EXPECT_EQ(parents[1], roses);
    EXPECT_EQ(names[0], "Roses");
    // Folder, object and picture must all match one row; the last check shows that a child
    // folder's items do not count for its parent.
    EXPECT_TRUE(reads->IsInFavoriteFolder(red, maple, fall3));
    EXPECT_FALSE(reads->IsInFavoriteFolder(red, maple, spring0)) << "the object with another picture";
    EXPECT_FALSE(reads->IsInFavoriteFolder(roses, maple, fall3));
}

DB_TEST_ENGINES(Reads);

// A catalogue older than the display names: the probe says no and shows nothing.
class OlderCatalogue : public CatalogueTest {
protected:
    // Calls SetUpWithDatabases itself and not the base SetUp, because the base asks for the
    // databases with display names.
    void SetUp() override
    {
        if (!SetUpWithDatabases(false))
            return;
        OpenCatalogue();
    }
};

TEST_P(OlderCatalogue, ProbeWithoutTheColumnShowsNothing)
{
    Run("insert into Categories (CategoryID, Category) values (1, 'Plants')");
    EXPECT_FALSE(reads->ProbeCategoryDisplayNames());
    // Even with the switch on, a missing column must lead back to the category names without a
    // message.
    reads->SetDisplayNames(true);
    PfArray<std::string> names;
    EXPECT_EQ(reads->GetCategoryDisplayNames(names), 1);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], "Plants");
    EXPECT_TRUE(m_messages.empty());
    // A failing query outside the quiet ones is shown once.
    EXPECT_EQ(db->openTable("Select DisplayName from Categories"), -1);
    EXPECT_EQ(m_messages.size(), 1u);
}

DB_TEST_ENGINES(OlderCatalogue);

} // namespace
