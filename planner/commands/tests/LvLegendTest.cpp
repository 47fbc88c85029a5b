// The legend: rows by plant and size, what is never counted, the sort, the
// keys and their abbreviations, the remembered column order, the clipboard's
// two forms, the table's blocks and the one undo step of a build.
#include "planner/commands/LvLegend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/polys/KtDbPicture.h"
#include "planner/drawing/tests/LvPlannerDwgFixture.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// A catalogue typed by hand: id -> names, group, plant, price, default size.
class FakeCatalogue : public LvLegendCatalogue {
public:
    // The member order is part of the contract: the tests fill an Object by a bare brace list, so
    // a member moved or put in between would shift names, group, plant flag, price and size.
    struct Object {
        std::string common, botanical, spanish, group;
        bool plant = true;
        std::string price, size;
    };
    // The lookups use operator[], which makes a blank entry for an unknown id: empty texts, and
    // plant true by the default above. An id no test has set up therefore reads as a nameless
    // plant and not as an error.
    std::string CommonName(int id) override { return objects[id].common; }
    std::string Name(int id, int kind) override { return kind == 1 ? objects[id].botanical : objects[id].spanish; }
    std::string Classification(int id) override { return objects[id].group; }
    bool IsPlant(int id) override { return objects[id].plant; }
    std::string Price(int id) override { return objects[id].price; }
    std::string DefaultPlantSize(int id) override { return objects[id].size; }
    // Pictures have a map of their own, so an object has an empty file name until a test gives it
    // one.
    std::string ImageFilename(int id) override { return images[id]; }
    std::map<int, Object> objects;
    std::map<int, std::string> images;
};

class LvLegendTest : public LvPlannerDwgFixture {
protected:
    void SetUp() override
    {
        LvPlannerDwgFixture::SetUp();
        // The names are chosen to work together: Red Maple and Rose Mallow share the initials RM,
        // Azalea has no price, Boulder is the one non-plant, and the groups put two shrubs before
        // one tree.
        catalogue.objects[1] = { "Red Maple", "Acer rubrum", "Arce rojo", "Tree", true, "$50.00", "5 gal" };
        catalogue.objects[2] = { "Rose Mallow", "Hibiscus moscheutos", "Malva", "Shrub", true, "$12.00", "1 gal" };
        catalogue.objects[3] = { "Boulder", "", "", "Rock", false, "", "" };
        catalogue.objects[4] = { "Azalea", "Rhododendron", "Azalea", "Shrub", true, "", "3 gal" };
    }
    void TearDown() override
    {
        // The legend was built on the raw pointer of the drawing, so it goes before the base class
        // tears down. The symbols are the drawing's; clearing the list drops pointers and deletes
        // nothing.
        legend.reset();
        LvPlannerDwgFixture::TearDown();
        symbols.clear();
    }
    void MakeLegend()
    {
        // The drawing must exist first, as the legend takes its pointer in the constructor.
        Make(true);
        legend = std::make_unique<LvLegend>(dwg.get(), &catalogue);
        // The legend works on this very object: tests change options after this call and expect
        // the next CollectRows or Build to follow, and LoadColumnOrder writes its showColumn
        // flags.
        legend->SetOptions(&options);
        // Number, common name, size and quantity.
        legend->SetColumnOrder({ 0, 3, 6, 7 });
    }
    // A definition of the drawing (owned by it) holding a circle.
    KtDbSymbol* Definition(const std::string& name, int objectId, const char* type = "")
    {
        // A definition is shared by name and object id. The type is not compared, so a test that
        // wants another type for the same object needs another name as well.
        for (KtDbSymbol* symbol : symbols)
            if (symbol->Name() == name && symbol->ObjectID() == objectId)
                return symbol;
        auto* symbol = new KtDbSymbol;
        symbol->SetName(name.c_str());
        symbol->SetObjectID(objectId);
        symbol->SetType(type);
        EXPECT_GE(symbol->AddToDwg(dwg->EntityHost(), nullptr, 0), 0) << name;
        symbol->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 12), true);
        symbols.push_back(symbol);
        return symbol;
    }
    // A null size leaves the field unset, which is how a test gets the catalogue's default size; a
    // null name gives "Sym" and the id, so plants of one id share one definition.
    KtDbInsert* Plant(int objectId, const char* size = nullptr, const char* name = nullptr)
    {
        auto* insert = new KtDbInsert;
        // Added without an undo record, so that a later Undo takes back what the legend did and
        // not the planting.
        insert->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        EXPECT_TRUE(insert->SetDefinition(Definition(name ? name : "Sym" + std::to_string(objectId), objectId)));
        if (size)
            dwg->Fields()->SetValue(insert, LvFields::kPlantSize, size);
        return insert;
    }
    // A missing row counts as 0, so a wrong name or size shows as a wrong number and not as a bad
    // index.
    int Quantity(const std::string& name, const std::string& size) const
    {
        const int row = legend->Rows().Find(name, size);
        return row == CLegendRowArray::kNotFound ? 0 : legend->Rows()[row]->inserts.GetSize();
    }
    // The text stays empty when the insert has no key, which is what the undo test looks for.
    std::string Key(KtDbEntity* insert) const
    {
        std::string key;
        dwg->Fields()->Value(insert, LvFields::kLegendString, &key);
        return key;
    }

    FakeCatalogue catalogue;
    LegendOptions options;
    std::unique_ptr<LvLegend> legend;
    std::vector<KtDbSymbol*> symbols; // the drawing's
};

TEST_F(LvLegendTest, OnePlantInOneSizeIsOneRowWhateverTheNumberOfInserts)
{
    // Four inserts give two rows: the first, second and fourth meet under "5 gal", the third
    // stands alone under "15 gal".
    MakeLegend();
    Plant(1, "5 gal");
    Plant(1, "5 gal");
    Plant(1, "15 gal");
    // No size of its own: the catalogue's default size, which equals "5 gal".
    Plant(1);
    ASSERT_TRUE(legend->CollectRows());
    EXPECT_EQ(legend->Rows().GetSize(), 2);
    EXPECT_EQ(Quantity("Red Maple", "5 gal"), 3);
    EXPECT_EQ(Quantity("Red Maple", "15 gal"), 1);
    // The match is exact: no row of "red maple".
    EXPECT_EQ(legend->Rows().Find("red maple", "5 gal"), CLegendRowArray::kNotFound);
}

TEST_F(LvLegendTest, InternalLayersExistingObjectsUnderscoreTypesAndNonPlantsAreNotCounted)
{
    MakeLegend();
    KtDbInsert* counted = Plant(1, "5 gal");
    KtDbInsert* shadowed = Plant(1, "5 gal");
    shadowed->SetLayer(dwg->Layers()->Handle(20)); // Shadow, internal
    KtDbInsert* existing = Plant(1, "5 gal");
    dwg->Fields()->SetValue(existing, LvFields::kExistingObject, 1);
    auto* hidden = new KtDbInsert;
    hidden->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    // The object is the same Red Maple that is counted, so the underscore in the type is the one
    // thing that can keep it out. The name "Hidden" avoids the shared definition "Sym1", whose
    // type is empty.
    ASSERT_TRUE(hidden->SetDefinition(Definition("Hidden", 1, "_marker")));
    Plant(3); // not a plant
    ASSERT_TRUE(legend->CollectRows());
    ASSERT_EQ(legend->Rows().GetSize(), 1);
    // Five inserts were placed and one is left; finding the row by its insert shows that it is the
    // right one.
    EXPECT_EQ(legend->Rows().Find(counted), 0);
    EXPECT_EQ(Quantity("Red Maple", "5 gal"), 1);
    // Non-plants listed on request.
    options.showNonPlants = true;
    // The rows are collected anew, since the option decides what is gathered. Boulder has no
    // default size, so its row is found under an empty one.
    ASSERT_TRUE(legend->CollectRows());
    EXPECT_EQ(Quantity("Boulder", ""), 1);
}

TEST_F(LvLegendTest, NoRowsMeansNoTableAndNoChange)
{
    MakeLegend();
    Plant(3);
    // The one insert is a Boulder, which is left out by default. Build must give up before it adds
    // to the drawing, so the count of the main list is compared.
    const size_t before = dwg->GetListMain()->GetCount();
    EXPECT_FALSE(legend->Build());
    EXPECT_EQ(dwg->GetListMain()->GetCount(), before);
}

TEST_F(LvLegendTest, RowsSortByGroupThenTheSortNameAndKeysFollowTheSort)
{
    MakeLegend();
    KtDbInsert* maple = Plant(1, "5 gal");
    KtDbInsert* mallow = Plant(2, "1 gal");
    KtDbInsert* azalea = Plant(4, "3 gal");
    ASSERT_TRUE(legend->CollectRows());
    // The order of calls matters: collect, sort, then make the texts, because a key is the number
    // of the row's place in the sort.
    legend->SortRows();
    // Find gives a row's index and Rank its place in the sort; the two are not the same number.
    // Rank 2 for the maple becomes key "3".
    ASSERT_TRUE(legend->MakeTexts());
    // Groups "Shrub" < "Tree"; Azalea < Rose Mallow.
    EXPECT_EQ(legend->Rank(legend->Rows().Find(azalea)), 0);
    EXPECT_EQ(legend->Rank(legend->Rows().Find(mallow)), 1);
    EXPECT_EQ(legend->Rank(legend->Rows().Find(maple)), 2);
    EXPECT_EQ(legend->Cell(LvLegend::kColumnNumber, legend->Rows().Find(maple)), "3");
    // Botanical name first in the order: Acer < Hibiscus < Rhododendron, no groups.
    options.groupByPlantType = false;
    // The name column that comes first picks the name to sort by. With 4 before 3 the mode is 1,
    // for which the catalogue gives the botanical name.
    legend->SetColumnOrder({ 4, 3, 0 });
    EXPECT_EQ(legend->NameMode(), 1);
    // The rows are collected again under the new mode. The maple, last among the groups before, is
    // now first as Acer.
    ASSERT_TRUE(legend->CollectRows());
    legend->SortRows();
    EXPECT_EQ(legend->Rank(legend->Rows().Find(maple)), 0);
    EXPECT_EQ(legend->Rank(legend->Rows().Find(mallow)), 1);
    EXPECT_EQ(legend->Rank(legend->Rows().Find(azalea)), 2);
}

TEST_F(LvLegendTest, AbbreviatedKeysAreMadeUniqueByADigit)
{
    MakeLegend();
    options.groupByPlantType = false;
    dwg->SetDisplayKeyAsLetter(1 | 2 | 4);
    KtDbInsert* maple = Plant(1, "5 gal");
    KtDbInsert* mallow = Plant(2, "1 gal");
    ASSERT_TRUE(legend->CollectRows());
    legend->SortRows();
    ASSERT_TRUE(legend->MakeTexts());
    // Both names shorten to RM. Red Maple sorts first, "e" before "o", and keeps the bare letters;
    // the next one gets the digit 1.
    EXPECT_EQ(legend->Cell(0, legend->Rows().Find(maple)), "RM");
    EXPECT_EQ(legend->Cell(0, legend->Rows().Find(mallow)), "RM1");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The order lists the expected ids with empty slots left out.
struct OrderCase {
    const char* name;
    const char* remembered;
    std::vector<int> order;
};

// The parameter comes in through WithParamInterface, because TestWithParam would bring in a second
// Test base beside the fixture's own.
class LvLegendOrderTest : public LvLegendTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(LvLegendOrderTest, TheRememberedOrderOpensWithItsColumnsShown)
{
    MakeLegend();
    legend->LoadColumnOrder(GetParam().remembered);
    std::vector<int> order;
    // The order is held in slots, and a free slot has the id kColumnEmpty; those are dropped
    // before comparing.
    for (int id : legend->ColumnOrder())
        if (id != LvLegend::kColumnEmpty)
            order.push_back(id);
    EXPECT_EQ(order, GetParam().order);
    // Loading also sets the flags, both ways: "3, 0, 7" must leave 0, 3 and 7 true and the other
    // columns false.
    for (int id = 0; id < LegendOptions::kColumns; ++id)
        EXPECT_EQ(options.showColumn[size_t(id)], std::find(order.begin(), order.end(), id) != order.end()) << id;
}

// The column ids run from 0 to 8, so 9 is the first number past the end.
std::string HundredNines()
{
    std::string text = "9";
    for (int i = 1; i < 100; ++i)
        text += ", 9";
    return text;
}

// An entry that is not a column id is dropped without spoiling those before it, as "3,abc" still
// gives 3. Of eleven ids the last two, both repeats, find no place.
const OrderCase kOrderCases[] = {
    { "CommonNumberQty", "3, 0, 7", { 3, 0, 7 } },
    { "HundredEmptySlots", "", {} },
    { "MinusOne", "-1", {} },
    { "NumberThenWord", "3,abc", { 3 } },
    { "AtMostNine", "0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1", { 0, 1, 2, 3, 4, 5, 6, 7, 8 } },
};

INSTANTIATE_TEST_SUITE_P(Orders, LvLegendOrderTest, ::testing::ValuesIn(kOrderCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LvLegendTest, NinesOfAHundredIdsGiveAnEmptyOrder)
{
    MakeLegend();
    legend->LoadColumnOrder(HundredNines());
    for (int id : legend->ColumnOrder())
        EXPECT_EQ(id, LvLegend::kColumnEmpty);
    // Empty slots are not written, so an order with no columns becomes an empty text.
    EXPECT_EQ(legend->ColumnOrderText(), "");
    EXPECT_FALSE(legend->MakeTexts());
}

TEST_F(LvLegendTest, ACheckedColumnGoesLastAndAClearedOneLeavesItsSlot)
{
    MakeLegend();
    legend->SetColumnOrder({ 0, 3, 6, 7 });
    // Column 3 gives up the second place, and the text closes over the gap. Checked again, it does
    // not get that place back but goes behind 7.
    legend->ShowColumn(3, false);
    EXPECT_EQ(legend->ColumnOrderText(), "0, 6, 7");
    legend->ShowColumn(3, true);
    EXPECT_EQ(legend->ColumnOrderText(), "0, 6, 7, 3");
}

TEST_F(LvLegendTest, TheClipboardTextEndsAnEmptyLastCellWithABlank)
{
    MakeLegend();
    options.groupByPlantType = false;
    legend->SetColumnOrder({ 0, 3, 8 });
    // The flags are set by hand to agree with the order: true at 0, 3 and 8.
    options.showColumn = { true, false, false, true, false, false, false, false, true };
    Plant(4, "3 gal"); // no price
    ASSERT_TRUE(legend->CollectRows());
    legend->SortRows();
    ASSERT_TRUE(legend->MakeTexts());
    // The price cell is empty and last, so a blank follows the final tab. The text form ends its
    // lines with a carriage return and a line feed, the CSV form with a line feed alone.
    EXPECT_EQ(legend->ClipboardText(LvLegend::eClipboard::Text), "1\tAzalea\t \r\n");
    EXPECT_EQ(legend->ClipboardText(LvLegend::eClipboard::Csv), "\"1\",\"Azalea\",\" \"\n");
}

TEST_F(LvLegendTest, CsvQuotesEveryFieldDoublesQuotesAndDefusesFormulas)
{
    MakeLegend();
    options.groupByPlantType = true;
    legend->SetColumnOrder({ 3, 7 });
    options.showColumn = { false, false, false, true, false, false, false, true, false };
    // Both the name and the group open with a sign that a spreadsheet reads as the start of a
    // formula. In the CSV an apostrophe goes before it; in the plain text the cell stays as it is.
    catalogue.objects[5] = { "=cmd|' /C calc'!A0", "", "", "-group", true, "", "" };
    // A quote, a tab and a line break in one name: the CSV doubles the quotes and keeps the other
    // two inside the quoted field.
    catalogue.objects[6] = { "Say \"hi\"\tnow\r\nthen", "", "", "Shrub", true, "", "" };
    Plant(5);
    Plant(6);
    Plant(6);
    ASSERT_TRUE(legend->CollectRows());
    legend->SortRows();
    ASSERT_TRUE(legend->MakeTexts());
    // A group's heading is a line with a single field, ahead of its rows. "-group" comes first
    // because "-" sorts before "S"; the quantity 2 is from the two inserts of plant 6.
    EXPECT_EQ(legend->ClipboardText(LvLegend::eClipboard::Csv),
        "\"'-group\"\n\"'=cmd|' /C calc'!A0\",\"1\"\n"
        "\"Shrub\"\n\"Say \"\"hi\"\"\tnow\r\nthen\",\"2\"\n");
    EXPECT_EQ(legend->ClipboardText(LvLegend::eClipboard::Text),
        "-group\r\n=cmd|' /C calc'!A0\t1\r\nShrub\r\nSay \"hi\"\tnow\r\nthen\t2\r\n");
}

// The common-name cells of the table by their x, in drawing order.
std::map<long, int> CommonCellsByX(const KtDbGroup& table, const std::vector<std::string>& names)
{
    // The x is rounded to thousandths to make a whole-number key, so cells of one column are not
    // split by tiny differences in the doubles.
    std::map<long, int> byX;
    for (KtDbEntity* member : *table.GetEntList())
        if (auto* text = dynamic_cast<KtDbText*>(member))
            if (std::find(names.begin(), names.end(), text->textString()) != names.end())
                ++byX[std::lround(text->position().x * 1000)];
    return byX;
}

TEST_F(LvLegendTest, FiveLinesInTwoBlocksAreThreeAndTwo)
{
    MakeLegend();
    options.groupByPlantType = false;
    // Five rows over two blocks are rounded up to three for the first block, and the second takes
    // the two left.
    options.blocks = 2;
    legend->SetColumnOrder({ 3, 7 });
    options.showColumn = { false, false, false, true, false, false, false, true, false };
    std::vector<std::string> names;
    for (int id = 10; id < 15; ++id) {
        catalogue.objects[id] = { "Plant " + std::to_string(id), "", "", "Shrub", true, "", "" };
        names.push_back("Plant " + std::to_string(id));
        Plant(id);
    }
    ASSERT_TRUE(legend->Build());
    ASSERT_NE(legend->Table(), nullptr);
    const std::map<long, int> byX = CommonCellsByX(*legend->Table(), names);
    ASSERT_EQ(byX.size(), 2u);
    // The map is sorted by x, so its first entry is the leftmost block.
    EXPECT_EQ(byX.begin()->second, 3);
    EXPECT_EQ(byX.rbegin()->second, 2);
}

TEST_F(LvLegendTest, ABuildIsOneUndoStepOfTheOldTableTheNewOneAndTheKeys)
{
    MakeLegend();
    options.groupByPlantType = false;
    KtDbInsert* a = Plant(1, "5 gal");
    KtDbInsert* b = Plant(1, "5 gal");
    KtDbInsert* c = Plant(2, "1 gal");
    auto* old = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    // What lies on the legend's layer is taken for the old table, even a plain line, and the build
    // must remove it.
    old->SetLayer(dwg->Layers()->Handle(LvLegend::kKindLegend));
    // The UID is kept because the entity may be gone after the build; the lookup then works
    // without touching the pointer.
    const std::uint32_t oldUid = old->GetUID();
    // This closes off the line added above, so that the one Undo below reaches back to here and no
    // further.
    dwg->UndoOpen("Before");
    ASSERT_TRUE(legend->Build());
    EXPECT_EQ(dwg->EntityHost()->FindEntityByUID(oldUid), nullptr);
    ASSERT_NE(legend->Table(), nullptr);
    EXPECT_EQ(legend->Table()->Layer(), dwg->Layers()->Handle(LvLegend::kKindLegend));
    // Red Maple before Rose Mallow.
    EXPECT_EQ(Key(a), "1");
    EXPECT_EQ(Key(b), "1");
    EXPECT_EQ(Key(c), "2");
    // The flag tells how the insert shows its key: 1 after this build, 0 with no key, and 3 in the
    // later test that places keys to the right.
    EXPECT_EQ(a->GetDBFlag(), 1);
    // The title and the headers of the shown text columns.
    std::vector<std::string> texts;
    for (KtDbEntity* member : *legend->Table()->GetEntList())
        if (auto* text = dynamic_cast<KtDbText*>(member))
            texts.push_back(text->textString());
    for (const char* wanted : { "Legend", "Common Name", "Size", "Qty", "Red Maple", "Rose Mallow" })
        EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
    const std::uint32_t tableUid = legend->Table()->GetUID();
    // One Undo must bring back the line, take away the table, and clear both the key text and the
    // flag.
    ASSERT_TRUE(dwg->Undo(true));
    EXPECT_NE(dwg->EntityHost()->FindEntityByUID(oldUid), nullptr);
    EXPECT_EQ(dwg->EntityHost()->FindEntityByUID(tableUid), nullptr);
    EXPECT_EQ(Key(a), "");
    EXPECT_EQ(a->GetDBFlag(), 0);
}

// A 2 x 2 BMP of 24-bit pixels, written by hand from the format's layout.
std::string TwoByTwoBmp()
{
    std::string b = "BM";
    // BMP numbers are little-endian, so the lowest byte is written first whatever the machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](uint16_t v) { b += char(v & 0xFF); b += char(v >> 8); };
    // The headers take 14 + 40 = 54 bytes, where the pixels start. A row is 2 x 3 = 6 bytes padded
    // to 8, a multiple of four as the format asks, so two rows add 16.
    u32(54 + 16); u32(0); u32(54);
    u32(40); u32(2); u32(2); u16(1); u16(24); u32(0); u32(16); u32(2835); u32(2835); u32(0); u32(0);
    // The length 8 is given because the row holds zero bytes, at which a plain C string would end.
    for (int row = 0; row < 2; ++row)
        b += std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8); // two pixels and two bytes of padding
    return b;
}

TEST_F(LvLegendTest, ThePictureColumnHoldsTheCataloguePictureOfLinkedRowsOnly)
{
    MakeLegend();
    options.groupByPlantType = false;
    options.showNonPlants = true;
    legend->SetColumnOrder({ 3, 2 });
    options.showColumn = { false, false, true, true, false, false, false, false, false };
    PfTestFolder folder("legend-picture");
    const std::string image = (folder.Path() / "maple.bmp").string();
    {
        // The inner block closes the stream, so the whole picture is on disk before Build reads
        // it.
        std::ofstream out(image, std::ios::binary);
        out << TwoByTwoBmp();
    }
    catalogue.images[1] = image;
    Plant(1, "5 gal");
    // An id with no catalogue object and no picture: its row must not add a second picture.
    Plant(-1);
    ASSERT_TRUE(legend->Build());
    int pictures = 0;
    for (KtDbEntity* member : *legend->Table()->GetEntList())
        if (dynamic_cast<KtDbPicture*>(member)) {
            ++pictures;
            EXPECT_EQ(member->Layer(), legend->TableLayer());
        }
    EXPECT_EQ(pictures, 1) << "one linked row, one picture";
}

TEST_F(LvLegendTest, WithoutTheKeyColumnTheKeysAreHiddenAsOneUndoStep)
{
    MakeLegend();
    options.groupByPlantType = false;
    KtDbInsert* a = Plant(1, "5 gal");
    ASSERT_TRUE(legend->Build());
    ASSERT_EQ(a->GetDBFlag(), 1);
    // Keys to the right, then none.
    options.keyPlacement = 1;
    ASSERT_TRUE(legend->Build());
    EXPECT_EQ(a->GetDBFlag(), 3);
    legend->SetColumnOrder({ 3, 7 });
    options.showColumn = { false, false, false, true, false, false, false, true, false };
    ASSERT_TRUE(legend->Build());
    EXPECT_EQ(a->GetDBFlag(), 0);
    ASSERT_TRUE(dwg->Undo(true));
    // Back to 3 and not to 1: Undo takes back the last of the three builds alone.
    EXPECT_EQ(a->GetDBFlag(), 3);
}

TEST_F(LvLegendTest, AHundredThousandPlantsMakeOneRowWithTheirCount)
{
    MakeLegend();
    // The count is beyond 65535, so a 16-bit counter would wrap; the definition is shared, so just
    // the inserts multiply.
    for (int i = 0; i < 100000; ++i)
        Plant(1, "5 gal");
    ASSERT_TRUE(legend->CollectRows());
    EXPECT_EQ(Quantity("Red Maple", "5 gal"), 100000);
}

} // namespace
