// Tables with a fault: the generator stops with the file, line and column of
// the fault named, exits 1 and leaves the output folder as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tools/catalogue/StarterTables.h"
#include "tools/catalogue/tests/GeneratorRun.h"

namespace fs = std::filesystem;
using namespace StarterTest;

namespace {

// One fault: the first `from` in file becomes `to` (file removed when from
// is null), and the place the message must begin with.
struct BadCase {
    // Becomes the last part of the test's name through CaseName, so it must be unique in kCases
    // and hold only letters, digits and underscores; gtest stops the whole program on a name that
    // breaks this.
    const char* name;
    // A plain name inside the tables folder. WriteBadTables joins it to the folder of the copy, so
    // the fixture itself is not touched.
    const char* file;
    // Must match the fixture's bytes, tabs and newlines included. A leading newline ties the match
    // to the start of a row and tabs on both sides tie it to a whole field: "\t72\t" cannot match
    // inside a longer number. Null removes the file, and `to` is then not read.
    const char* from;
    // May be longer or shorter than `from`; empty deletes the match. When the match holds a
    // newline, the rows below move up by one, which matters for a line number in `where` that
    // points into the same file.
    const char* to;
    const char* where;
    // The table reader finds it; a picture size is found by the pictures'
    // check that the program runs after the reader.
    bool byReader = true;
};

// Lines of the fixture: objects-starter.tsv has a comment (1), the header
// (2) and the objects 1, 2, 3001, 4101, 4701 (3-7); prices-starter.tsv the
// header (1) and ACRU-15G, ACRU-2C, HYPA-5G, PAV-CON, LT-PATH, IR-SPR4 (2-7).
const BadCase kCases[] = {
    {"MissingColumnInHeader", "objects-starter.tsv", "\tSun\t", "\t", "objects-starter.tsv:2:Sun: "},
    {"ExtraColumnInHeader", "objects-starter.tsv", "CareInformation\n", "CareInformation\tNotes\n",
     "objects-starter.tsv:2:Notes: "},
    {"HeaderColumnTwice", "prices-starter.tsv", "\tCost\t", "\tSKU\t", "prices-starter.tsv:1:SKU: "},
    {"MissingField", "objects-starter.tsv", "\tWater deeply the first summer.", "",
     "objects-starter.tsv:3:CareInformation: "},
    {"DuplicateObjectId", "objects-starter.tsv", "\n2\t4\tdeciduous-shrub", "\n1\t4\tdeciduous-shrub",
     "objects-starter.tsv:4:ObjectID: "},
    {"DuplicateCategoryId", "categories.tsv", "\n2\tShrubs", "\n1\tShrubs", "categories.tsv:3:CategoryID: "},
    {"DuplicateSubcategoryId", "subcategories.tsv", "\n2\t1\tEvergreen", "\n1\t1\tEvergreen",
     "subcategories.tsv:3:SubcategoryID: "},
    {"DuplicateRateId", "laborrates.tsv", "\n2\tPlanting", "\n1\tPlanting", "laborrates.tsv:3:RateID: "},
    {"DuplicatePolyId", "polytypes.tsv", "\n2\tPaver", "\n1\tPaver", "polytypes.tsv:3:PolyID: "},
    {"PriceNotANumber", "prices-starter.tsv", "\t49.95\t", "\tabc\t", "prices-starter.tsv:4:ListPrice: "},
    {"PriceBeyondDouble", "prices-starter.tsv", "\t49.95\t", "\t1e999\t", "prices-starter.tsv:4:ListPrice: "},
    {"PriceNan", "prices-starter.tsv", "\t49.95\t", "\tnan\t", "prices-starter.tsv:4:ListPrice: "},
    {"PriceNegative", "prices-starter.tsv", "\t49.95\t", "\t-49.95\t", "prices-starter.tsv:4:ListPrice: "},
    {"PriceZero", "prices-starter.tsv", "\t49.95\t", "\t0\t", "prices-starter.tsv:4:ListPrice: "},
    {"CostNegative", "prices-starter.tsv", "\t22.00\t", "\t-22\t", "prices-starter.tsv:4:Cost: "},
    {"HoursWithComma", "prices-starter.tsv", "\t0.5\n", "\t0,5\n", "prices-starter.tsv:4:LaborHours: "},
    {"Zone11", "objects-starter.tsv", "\t3,4,5,6,7,8,9\t", "\t3,4,11\t", "objects-starter.tsv:3:ClimateZones: "},
    {"ZoneZero", "objects-starter.tsv", "\t3,4,5,6,7,8\t", "\t0,4\t", "objects-starter.tsv:4:ClimateZones: "},
    {"ZoneNotANumber", "objects-starter.tsv", "\t3,4,5,6,7,8\t", "\t3,x\t", "objects-starter.tsv:4:ClimateZones: "},
    {"GrowthSpeedBeyond10", "objects-starter.tsv", "\tTree\t8\t", "\tTree\t11\t",
     "objects-starter.tsv:3:GrowthSpeed: "},
    {"ColourNotHex", "objects-starter.tsv", "\t3A7D2C\t", "\t3A7D2G\t", "objects-starter.tsv:3:FoliageRGB: "},
    {"PlanWidthZero", "objects-starter.tsv", "\t72\t", "\t0\t", "objects-starter.tsv:4:PlanWidth: "},
    {"TabInName", "objects-starter.tsv", "Red Maple", "Red\tMaple", "objects-starter.tsv:3:"},
    {"InvalidBytes", "objects-starter.tsv", "Red Maple", "Red \xC3\x28Maple", "objects-starter.tsv:3:CommonName: "},
    {"ControlCharacter", "objects-starter.tsv", "Panicle Hydrangea", "Panicle\x07Hydrangea",
     "objects-starter.tsv:4:CommonName: "},
    {"CarriageReturn", "prices-starter.tsv", "\t0.5\n", "\t0.5\r\n", "prices-starter.tsv:4:LaborHours: "},
    {"UnknownSubcategory", "objects-starter.tsv", "\n3001\t20\t", "\n3001\t99\t",
     "objects-starter.tsv:5:SubcategoryID: "},
    {"UnknownPriceObject", "prices-starter.tsv", "\n3001\tPAV", "\n3002\tPAV", "prices-starter.tsv:5:ObjectID: "},
    {"UnknownLightObject", "lighting.tsv", "\n4101\t", "\n4102\t", "lighting.tsv:2:ObjectID: "},
    {"UnknownHeadObject", "irrigation.tsv", "\n4701\t", "\n4702\t", "irrigation.tsv:2:ObjectID: "},
    {"UnknownCategory", "subcategories.tsv", "\n19\t5\tWalls", "\n19\t55\tWalls", "subcategories.tsv:20:CategoryID: "},
    {"UnknownRate", "subcategories.tsv", "\n19\t5\tWalls\t22\tOther\tHardscape Walls\t3",
     "\n19\t5\tWalls\t22\tOther\tHardscape Walls\t9", "subcategories.tsv:20:RateID: "},
    {"UnknownPolySubcategory", "polytypes.tsv", "\t16,17\n", "\t16,77\n", "polytypes.tsv:5:SubcategoryIDList: "},
    {"UnknownLightType", "lighting.tsv", "\tpath\t", "\tlaser\t", "lighting.tsv:2:LightType: "},
    {"UnknownDrawing", "objects-starter.tsv", "\tdeciduous-tree\t", "\toak\t", "objects-starter.tsv:3:Drawing: "},
    {"ObjectWithoutPrice", "prices-starter.tsv", "2\tHYPA-5G\t5 gal\t1\t49.95\t22.00\t15.00\t0.5\n", "",
     "objects-starter.tsv:4:ObjectID: "},
    {"TwoDefaultPrices", "prices-starter.tsv", "15 gal\t0\t", "15 gal\t1\t", "objects-starter.tsv:3:ObjectID: "},
    {"NoDefaultPrice", "prices-starter.tsv", "5 gal\t1\t", "5 gal\t0\t", "objects-starter.tsv:4:ObjectID: "},
    {"DefaultNotZeroOrOne", "prices-starter.tsv", "5 gal\t1\t", "5 gal\t2\t", "prices-starter.tsv:4:Default: "},
    {"DuplicateBotanicalName", "objects-starter.tsv", "Hydrangea paniculata", "Acer rubrum",
     "objects-starter.tsv:4:BotanicalName: "},
    {"WrongPlannerSlb", "subcategories.tsv", "\tTree - Deciduous\t", "\tTree - Leafy\t",
     "subcategories.tsv:2:PlannerSLB: "},
    {"LibraryBeyond32", "subcategories.tsv", "\t1\tEvergreen Trees\t1\t", "\t1\tEvergreen Trees\t33\t",
     "subcategories.tsv:3:Library: "},
    {"EmptyCommonName", "objects-starter.tsv", "\tPath Light\t", "\t\t", "objects-starter.tsv:6:CommonName: "},
    {"EmptySku", "prices-starter.tsv", "\tLT-PATH\t", "\t\t", "prices-starter.tsv:6:SKU: "},
    {"EmptySizeOrUnit", "prices-starter.tsv", "\tSq. Ft.\t", "\t\t", "prices-starter.tsv:5:SizeOrUnit: "},
    {"EmptyCategory", "categories.tsv", "\tTrees\t", "\t\t", "categories.tsv:2:Category: "},
    {"EmptySubcategory", "subcategories.tsv", "\tDeciduous Trees\t", "\t\t", "subcategories.tsv:2:Subcategory: "},
    {"ImageFolderOutside", "subcategories.tsv", "\tTrees Deciduous\t", "\t../Trees\t",
     "subcategories.tsv:2:ImageFolder: "},
    {"SpanishNameTooLong", "objects-starter.tsv", "\tArce rojo\t",
     "\tArce rojo de hojas rojas, de flores rojas y de otoño rojo\t", "objects-starter.tsv:3:SpanishName: "},
    {"SkuTooLong", "prices-starter.tsv", "\tLT-PATH\t", "\tLT-PATH-BRONZE-PAGODA-LOW-VOLTAGE-TWELVE-VOLT-FOUR-WATT\t",
     "prices-starter.tsv:6:SKU: "},
    {"DisplayNameTooLong", "categories.tsv", "\tOutdoor Living\n",
     "\tOutdoor Living, Furnishings, Doors, Windows and Utilities\n", "categories.tsv:7:DisplayName: "},
    {"TableMissing", "lighting.tsv", nullptr, nullptr, "lighting.tsv:1:"},
    {"NoObjectTable", "objects-starter.tsv", nullptr, nullptr, "objects-*.tsv:1:"},
    {"HeaderOnlyEmptyFile", "irrigation.tsv", "ObjectID\tThrow\tFlow\tArc\n4701\t12\t1.6\t360\n", "",
     "irrigation.tsv:1:"},
#ifdef VERDIGO_STARTER_PICTURES
    // A picture 0 pixels wide, and one 30,000 pixels wide.
    {"PictureNoWidth", "objects-starter.tsv", "\t30-40'\t360\t", "\t0'\t360\t", "objects-starter.tsv:3:", false},
    {"PictureTooWide", "objects-starter.tsv", "\t30-40'\t360\t", "\t2400'\t360\t", "objects-starter.tsv:3:", false},
#endif
};

// Named in test lists by its name, not its bytes.
void PrintTo(const BadCase& k, std::ostream* os)
{
    *os << k.name;
}

// Holds no state of its own: each case makes its own temporary folder in the test body, so cases
// can run in any order or alone.
class StarterBadTables : public testing::TestWithParam<BadCase> {};

// Given to INSTANTIATE_TEST_SUITE_P, so that a case can be picked by name, such as
// Faults/StarterBadTables.StopWithThePlaceNamedAndWriteNothing/PriceZero, and not by an index that
// moves when a case is added.
std::string CaseName(const testing::TestParamInfo<BadCase>& info)
{
    return info.param.name;
}

// The fixture tables with the case's fault, in folder.
void WriteBadTables(const BadCase& k, const fs::path& folder)
{
    // Without the recursive option this creates the target folder and copies the files directly in
    // the fixture folder, but no subfolders.
    fs::copy(FixtureTables(), folder);
    const fs::path file = folder / k.file;
    // Has to return here: the steps below read the file that was just removed.
    if (!k.from) {
        fs::remove(file);
        return;
    }
    // The file is taken as one string and not row by row, so that `from` can span rows, as
    // HeaderOnlyEmptyFile does with the header and the row below it.
    std::string text = PfTestReadFile(file);
    const size_t at = text.find(k.from);
    // Catches a fixture that was edited without its cases: otherwise the generator would get
    // tables with no fault in them. The failure ends only this function, so the caller has to
    // check for it.
    ASSERT_NE(at, std::string::npos) << k.from << " is not in " << k.file;
    // strlen leaves out the closing null byte, so exactly the matched text goes; a null byte
    // inside `from` would cut it short.
    text.replace(at, std::strlen(k.from), k.to);
    PfTestWriteFile(file, text);
}

// Puts each fault to two readers in turn: the generator as a program, with an earlier catalogue in
// its output folder, then ReadTables called directly on the same tables. Both must name the same
// place.
TEST_P(StarterBadTables, StopWithThePlaceNamedAndWriteNothing)
{
    const BadCase& k = GetParam();
    PfTestFolder temp("starter-bad");
    const fs::path tables = temp.Path() / "tables";
    // An ASSERT inside the helper returns from the helper alone. Without this wrapper the test
    // would go on with tables that lack the case's fault and fail later for a misleading reason.
    ASSERT_NO_FATAL_FAILURE(WriteBadTables(k, tables));
    // An earlier catalogue in the output folder, which must stay.
    const fs::path parent = temp.Path() / "share";
    // The output gets a parent folder of its own, away from the tables, so that listing the parent
    // shows whatever a stopped run leaves beside the output.
    const fs::path out = parent / "catalogue";
    fs::create_directories(out / "Database");
    PfTestWriteFile(out / "Database" / "earlier.txt", "the earlier catalogue");

    const GeneratorResult run = RunGenerator({tables.string(), out.string()});
    // Exactly 1, not just any failure: a program killed by a signal gives a code above 128 from
    // the shell, and RunGenerator keeps -1 when it finds no exit line.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The program's name in front ties the place to the start of the message, as in
    // "verdigo-catalogue: prices-starter.tsv:4:ListPrice: ". A search is used because the output
    // holds both streams together.
    EXPECT_NE(run.output.find(std::string("verdigo-catalogue: ") + k.where), std::string::npos) << run.output;
    // Whole lists are compared, here and below, so an added name fails as well as a missing one.
    // Here that would be a half-made folder next to the output.
    EXPECT_EQ(PfTestFolderNames(parent), std::vector<std::string>{"catalogue"});
    EXPECT_EQ(PfTestFolderNames(out), std::vector<std::string>{"Database"});
    EXPECT_EQ(PfTestFolderNames(out / "Database"), std::vector<std::string>{"earlier.txt"});
    // The name alone would not show a file that was written over, so the bytes are compared too.
    EXPECT_EQ(PfTestReadFile(out / "Database" / "earlier.txt"), "the earlier catalogue");

    // The reader in the program's library says the same, and leaves its
    // output empty.
    if (!k.byReader)
        return;
    StarterCatalogue::Tables read;
    // Gives the output something to lose. A fresh Tables has no objects anyway, so the emptiness
    // check at the end would pass even if ReadTables never cleared it.
    read.objects.resize(1);
    std::string error;
    EXPECT_FALSE(StarterCatalogue::ReadTables(tables.string(), read, error));
    // rfind with position 0 can match only at the very start, so this is a "begins with" test that
    // does not search the rest of the message.
    EXPECT_EQ(error.rfind(k.where, 0), 0u) << error;
    EXPECT_TRUE(read.objects.empty());
}

// ValuesIn takes the array's length from its type, so a new row in kCases is a new test with
// nothing else to change. The two picture cases are there only when VERDIGO_STARTER_PICTURES is
// defined.
INSTANTIATE_TEST_SUITE_P(Faults, StarterBadTables, testing::ValuesIn(kCases), CaseName);

// The counterpart of the fault cases: the same earlier catalogue is laid out, but with sound
// tables it must be gone afterwards and no working folder may remain beside the new one.
TEST(StarterGoodTables, ReplaceAnEarlierCatalogueWhole)
{
    PfTestFolder temp("starter-good");
    const fs::path parent = temp.Path() / "share";
    const fs::path out = parent / "catalogue";
    fs::create_directories(out / "Database");
    PfTestWriteFile(out / "Database" / "earlier.txt", "the earlier catalogue");

    const GeneratorResult run = RunGenerator({FixtureTables().string(), out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A run that succeeds prints nothing at all; RunGenerator has already cut off the exit line it
    // adds itself.
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(PfTestFolderNames(parent), std::vector<std::string>{"catalogue"});
    EXPECT_EQ(PfTestFolderNames(out), (std::vector<std::string>{"Database", "Symbols"}));
    // Only the listed names are looked for, so the folder may hold others. The old file is checked
    // by its absence below, which shows that the folder was replaced and not merged into.
    const std::vector<std::string> database = PfTestFolderNames(out / "Database");
    for (const char* name : {"Verdigo-Object.mdb", "Verdigo-Quote.mdb", "Verdigo-Greenhouse.mdb", "Images", "Render"})
        EXPECT_NE(std::find(database.begin(), database.end(), name), database.end()) << name;
    EXPECT_EQ(std::find(database.begin(), database.end(), "earlier.txt"), database.end());
}

// What an interrupted run left beside the output goes with the next run;
// other names there stay.
TEST(StarterGoodTables, LeftoversOfAnInterruptedRunGo)
{
    PfTestFolder temp("starter-leftovers");
    const fs::path parent = temp.Path() / "share";
    // The two names that must go have six letters or digits after the dash; ".catalogue.new-keep"
    // has four and must stay, so the prefix alone is not enough for a folder to be removed.
    for (const char* name : {".catalogue.new-AbC123", ".catalogue.old-x1Y2z3", ".catalogue.new-keep", "other"}) {
        fs::create_directories(parent / name / "Database");
        // A file two levels down makes the leftovers non-empty, so removing them has to take their
        // contents too.
        PfTestWriteFile(parent / name / "Database" / "a.txt", "a");
    }
    const GeneratorResult run = RunGenerator({FixtureTables().string(), (parent / "catalogue").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PfTestFolderNames(parent), (std::vector<std::string>{".catalogue.new-keep", "catalogue", "other"}));
}

// Reads the unchanged fixture through the library and compares cells with values written out here,
// so an edit to the fixture's rows needs the same edit in this test.
TEST(StarterGoodTables, ReadAsWritten)
{
    StarterCatalogue::Tables t;
    std::string error;
    ASSERT_TRUE(StarterCatalogue::ReadTables(FixtureTables().string(), t, error)) << error;
    ASSERT_EQ(t.objects.size(), 5u);
    const StarterCatalogue::Object* maple = t.FindObject(1);
    ASSERT_NE(maple, nullptr);
    EXPECT_EQ(maple->commonName, "Red Maple");
    EXPECT_EQ(maple->botanicalName, "Acer rubrum");
    EXPECT_EQ(maple->zones, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(maple->foliageRgb, 0x3A7D2Cu);
    EXPECT_TRUE(maple->hasFlower);
    EXPECT_EQ(maple->flowerRgb, 0xC8302Au);
    EXPECT_EQ(maple->planWidth, 360);
    EXPECT_EQ(maple->file, "objects-starter.tsv");
    EXPECT_EQ(maple->line, 3);
    // Where ends with a colon and a space, so a later check can put its message straight behind
    // it, in the same form as the reader's own errors.
    EXPECT_EQ(t.Where(*maple, "Width"), "objects-starter.tsv:3:Width: ");
    EXPECT_FALSE(t.FindObject(4701)->hasFlower);
    // The inch mark is an ordinary character of the field; it does not open or close a quoted
    // text.
    EXPECT_EQ(t.FindObject(3001)->width, "8\"");
    ASSERT_EQ(t.prices.size(), 6u);
    EXPECT_EQ(t.prices[1].sku, "ACRU-2C");
    EXPECT_TRUE(t.prices[1].isDefault);
    EXPECT_DOUBLE_EQ(t.prices[1].listPrice, 349.0);
    EXPECT_DOUBLE_EQ(t.prices[2].listPrice, 49.95);
    EXPECT_DOUBLE_EQ(t.prices[0].laborHours, 1.5);
    EXPECT_EQ(t.FindSubcategory(41)->plannerSlb, "Lighting");
    EXPECT_EQ(t.FindLight(4101)->type, "path");
    EXPECT_DOUBLE_EQ(t.FindHead(4701)->flowGpm, 1.6);
    EXPECT_EQ(t.FindHead(4701)->arc, 360);
    EXPECT_EQ(t.headers.at("lighting.tsv"),
              (std::vector<std::string>{"ObjectID", "LightType", "Watts", "Lumens", "BeamAngle"}));
}

// The library file names the reader checks against, as the planner's
// string table gives them (19520 + n).
TEST(StarterGoodTables, StandardLibrariesAreThePlannersFiles)
{
    const std::string strings = PfTestReadFile(fs::path(VERDIGO_SOURCE_DIR) / "resources/kt2/strings.txt");
    // The ids run from 19520 for library 0 to 19552 for library 32.
    for (int n = 0; n <= 32; ++n) {
        // The tab closes the number, so an id cannot match the beginning of a longer one.
        const std::string head = std::to_string(19520 + n) + "\t";
        // The newline in front allows a match only at the start of a line. The position found is
        // that of the newline, so the steps below begin one further on.
        const size_t at = strings.find("\n" + head);
        ASSERT_NE(at, std::string::npos) << n;
        const size_t end = strings.find('\n', at + 1);
        const std::string line = strings.substr(at + 1, end - at - 1);
        // The file name is taken from behind the last tab, whatever number of fields stands before
        // it. It carries the ending that StandardLibraryName leaves off.
        const std::string file = line.substr(line.rfind('\t') + 1);
        EXPECT_EQ(StarterCatalogue::StandardLibraryName(n) + ".slb", file) << n;
    }
    // The first number past each end of the range must give an empty name.
    EXPECT_EQ(StarterCatalogue::StandardLibraryName(33), "");
    EXPECT_EQ(StarterCatalogue::StandardLibraryName(-1), "");
}

TEST(StarterGoodTables, UsageIsRefused)
{
    // The first element is spelled out because the list's element type is taken from it; the
    // others are converted to it. "--other x" has the two arguments of a normal run, so it shows
    // that an unknown option is not taken for a table folder.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"only-one"}, {"--server"}, {"--other", "x"}, {"a", "b", "c"}}) {
        // Exit code 1 is also what a faulty table gives, so the word "usage:" is what tells the
        // two apart.
        const GeneratorResult run = RunGenerator(args);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
    }
}

} // namespace
