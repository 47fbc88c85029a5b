// The garden kits laid over the plants of a planner drawing: the grid on the
// kit layer, each plant's cell and kit, the planting list, and one undo step
// holding all of it with the fields cleared before.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "planner/app/LvKitLayout.h"
#include "planner/drawing/tests/LvPlannerDwgFixture.h"

namespace {

class LvKitLayoutTest : public LvPlannerDwgFixture {
protected:
    void SetUp() override
    {
        LvPlannerDwgFixture::SetUp();
        saved = LegendOptions::Process();
        // Symbols without a catalogue object stand for the plants here.
        LegendOptions::Process().showNonPlants = true;
        Make(true);
    }
    void TearDown() override
    {
        LvPlannerDwgFixture::TearDown();
        symbols.clear();
        LegendOptions::Process() = saved;
    }
    // A plant insert of a symbol of the drawing's own, a 12 by 24 in line.
    KtDbInsert* Plant(const char* name, double x, double y)
    {
        KtDbSymbol* definition = nullptr;
        for (KtDbSymbol* symbol : symbols)
            if (symbol->Name() == name)
                definition = symbol;
        if (!definition) {
            definition = new KtDbSymbol;
            definition->SetName(name);
            EXPECT_GE(definition->AddToDwg(dwg->EntityHost(), nullptr, 0), 0);
            definition->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(12, 24, 0)), true);
            definition->SetObjectID(-1);
            symbols.push_back(definition);
        }
        auto* insert = new KtDbInsert;
        EXPECT_TRUE(insert->SetDefinition(definition));
        insert->setPosition(KtGePoint3d(x, y, 0));
        Add(insert);
        EXPECT_EQ(insert->GetDefinition(), definition);
        return insert;
    }
    std::string Field(KtDbEntity* entity, int number)
    {
        std::string text;
        return dwg->Fields()->FindField(entity, number, &text) ? text : std::string("(none)");
    }
    int OnKitLayer()
    {
        KtDbEntityArray on;
        return dwg->Layers()->EntitiesOnLayer(LvLegend::kKindPlotkeeper, on, false);
    }

    LegendOptions saved;
    std::vector<KtDbSymbol*> symbols; // the drawing's
};

TEST_F(LvKitLayoutTest, PlantsGetTheirCellAndKitAndOneUndoTakesEverythingBack)
{
    KtDbInsert* a = Plant("Maple", 0, 0);
    KtDbInsert* b = Plant("Maple", 60, 0);
    KtDbInsert* c = Plant("Rose", 30, -30);
    KtDbInsert* away = Plant("Rose", 1000, 1000);
    ASSERT_TRUE(dwg->Fields()->SetValue(away, LvFields::kGardenCell, "Q9"));
    dwg->UndoOpen("set up");
    const int stepsBefore = dwg->UndoIsValid();

    LvKitResult result;
    std::string why;
    ASSERT_TRUE(LayoutKits(*dwg, {-10, 10, 0}, {100, -100, 0}, LvKitTypes()[0], result, &why)) << why;
    EXPECT_EQ(result.plants, 3);
    EXPECT_EQ(result.grid.code, kLvKitDragRightDown);
    EXPECT_DOUBLE_EQ(result.grid.left, -3);
    EXPECT_DOUBLE_EQ(result.grid.top, 3);
    EXPECT_EQ(result.grid.cols, 20);
    EXPECT_EQ(result.grid.rows, 10);
    EXPECT_EQ(result.grid.kits, 1);
    // (0, 0) is the top left cell; (60, 0) ten cells across; (30, -30)
    // five across and five down.
    EXPECT_EQ(Field(a, LvFields::kGardenCell), "A1");
    EXPECT_EQ(Field(b, LvFields::kGardenCell), "K1");
    EXPECT_EQ(Field(c, LvFields::kGardenCell), "F6");
    for (KtDbInsert* plant : {a, b, c})
        EXPECT_EQ(Field(plant, LvFields::kGardenKitNumber), "1");
    // The plant outside lost its old cell.
    EXPECT_EQ(Field(away, LvFields::kGardenCell), "(none)");
    EXPECT_EQ(result.text, "A1\tMaple\t\r\nK1\tMaple\t\r\nF6\tRose\t\r\n");
    EXPECT_EQ(result.csv, "\"A1\",\"Maple\",\"\"\n\"K1\",\"Maple\",\"\"\n\"F6\",\"Rose\",\"\"\n");
    ASSERT_NE(result.group, nullptr);
    EXPECT_EQ(result.group->Layer(), dwg->Layers()->Handle(LvLegend::kKindPlotkeeper));
    // 21 + 11 cell lines, 20 column and 10 row labels, the kit's 4
    // boundary lines and its number.
    auto* group = dynamic_cast<KtDbGroup*>(result.group);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetEntList()->GetCount(), size_t(21 + 11 + 20 + 10 + 4 + 1));
    EXPECT_GE(OnKitLayer(), 1);

    ASSERT_EQ(dwg->UndoIsValid(), stepsBefore + 1);
    ASSERT_TRUE(dwg->Undo(true));
    EXPECT_EQ(OnKitLayer(), 0);
    EXPECT_EQ(Field(away, LvFields::kGardenCell), "Q9");
    for (KtDbInsert* plant : {a, b, c}) {
        EXPECT_EQ(Field(plant, LvFields::kGardenCell), "(none)");
        EXPECT_EQ(Field(plant, LvFields::kGardenKitNumber), "(none)");
    }
}

TEST_F(LvKitLayoutTest, ABoxWithoutPlantsChangesNothingAndSaysSo)
{
    KtDbInsert* away = Plant("Rose", 1000, 1000);
    ASSERT_TRUE(dwg->Fields()->SetValue(away, LvFields::kGardenCell, "Q9"));
    dwg->UndoOpen("set up");
    const int stepsBefore = dwg->UndoIsValid();
    struct Box {
        KtGePoint3d p1, p2;
    } boxes[] = {
        {{0, 0, 0}, {100, -100, 0}},
        // Of zero size.
        {{5, 5, 0}, {5, 5, 0}},
    };
    for (const Box& box : boxes) {
        LvKitResult result;
        std::string why;
        EXPECT_FALSE(LayoutKits(*dwg, box.p1, box.p2, LvKitTypes()[0], result, &why));
        EXPECT_NE(why.find("no plants"), std::string::npos) << why;
        EXPECT_EQ(Field(away, LvFields::kGardenCell), "Q9");
        EXPECT_EQ(dwg->UndoIsValid(), stepsBefore);
        EXPECT_EQ(OnKitLayer(), 0);
    }
}

TEST_F(LvKitLayoutTest, PlantsTooFarApartAreRefusedBeforeAnyChange)
{
    Plant("Rose", 0, 0);
    KtDbInsert* far = Plant("Rose", 1e300, 0);
    ASSERT_TRUE(dwg->Fields()->SetValue(far, LvFields::kGardenCell, "Q9"));
    dwg->UndoOpen("set up");
    const int stepsBefore = dwg->UndoIsValid();
    LvKitResult result;
    std::string why;
    EXPECT_FALSE(LayoutKits(*dwg, {-1, 1, 0}, {1e300 * 1.5, -1, 0}, LvKitTypes()[0], result, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Field(far, LvFields::kGardenCell), "Q9");
    EXPECT_EQ(dwg->UndoIsValid(), stepsBefore);
}

TEST_F(LvKitLayoutTest, TwoKitsSideBySideNumberTheirPlantsAndKeysAreUnique)
{
    // C7 of the first kit and C7 of the second, 20 cells apart.
    KtDbInsert* first = Plant("Rose", 12, -36);
    KtDbInsert* second = Plant("Rose", 132, -36);
    Plant("Rose", 0, 0);
    dwg->UndoOpen("set up");
    LvKitResult result;
    std::string why;
    ASSERT_TRUE(LayoutKits(*dwg, {-10, 10, 0}, {200, -100, 0}, LvKitTypes()[0], result, &why)) << why;
    EXPECT_EQ(result.grid.kits, 2);
    EXPECT_EQ(Field(first, LvFields::kGardenCell), "C7");
    EXPECT_EQ(Field(second, LvFields::kGardenCell), "C7");
    EXPECT_EQ(Field(first, LvFields::kGardenKitNumber), "1");
    EXPECT_EQ(Field(second, LvFields::kGardenKitNumber), "2");
    // Across the whole grid the second is column W.
    EXPECT_NE(result.text.find("W7\tRose"), std::string::npos) << result.text;
}

} // namespace

namespace {

TEST_F(LvKitLayoutTest, TwoPlantsInCellC7OfTwoKitsAreKeyedC7AndC71)
{
    KtDbInsert* first = Plant("Rose", 12, -36);
    KtDbInsert* second = Plant("Rose", 132, -36);
    LvKitGrid grid;
    ASSERT_TRUE(LvKitFit(LvKitTypes()[0], kLvKitDragRightDown, grid));
    ASSERT_TRUE(LvKitLayoutGrid({first->position(), second->position()}, grid, nullptr));
    std::unique_ptr<LvLegendCatalogue> catalogue = LvMakeAppLegendCatalogue(app.get());
    LvKitLegend rows(dwg.get(), catalogue.get(), grid, "Kit (10x5)");
    rows.SetColumnOrder({0, 3, 7});
    // The kit dialog stores the key style with every bit it lacks checked.
    dwg->SetDisplayKeyAsLetter(7);
    rows.AddInsert(first, 1, "C7");
    rows.AddInsert(second, 2, "C7");
    ASSERT_EQ(rows.Rows().GetSize(), 2);
    EXPECT_EQ(rows.Groups(), (std::vector<std::string>{"Kit (10x5) (1 of 2)", "Kit (10x5) (2 of 2)"}));
    rows.SortRows();
    ASSERT_TRUE(rows.MakeTexts());
    EXPECT_EQ(rows.Cell(0, 0), "C7");
    EXPECT_EQ(rows.Cell(0, 1), "C71");
}

// The "Garden Kits" table of one kit (cell 6, so text 3 high and rows 4.5
// high): its frame's first row sits 4 rows below the kit, at (-3, 3 - 60 -
// 18); the title two rows over the frame's top at -75 + 2.25 + 9; the
// group's name one pad below the first row's line; then one row per plant
// sorted by cell, 4.5 apart.
TEST_F(LvKitLayoutTest, TheKitTableListsEachPlantByCellBelowTheKitInOneStepLeavingTheLegendAlone)
{
    KtDbInsert* a = Plant("Maple", 0, 0);
    KtDbInsert* b = Plant("Maple", 60, 0);
    KtDbInsert* c = Plant("Rose", 30, -30);
    auto* legendLine = Add(new KtDbLine(KtGePoint3d(500, 0, 0), KtGePoint3d(600, 0, 0)));
    legendLine->SetLayer(dwg->Layers()->Handle(LvLegend::kKindLegend));
    const std::uint32_t legendUid = legendLine->GetUID();
    dwg->SetDisplayKeyAsLetter(7);
    // Key, common name and quantity; the quantity is placed but, being no
    // column of a kit's order, gets no header.
    LegendOptions::Process().showColumn = {true, false, false, true, false, false, false, true, false};
    LegendOptions::Process().groupByPlantType = true;
    dwg->UndoOpen("set up");
    const int stepsBefore = dwg->UndoIsValid();

    LvKitResult result;
    std::string why;
    ASSERT_TRUE(LayoutKits(*dwg, {-10, 10, 0}, {100, -100, 0}, LvKitTypes()[0], result, &why)) << why;
    ASSERT_EQ(result.grid.kits, 1);
    ASSERT_DOUBLE_EQ(result.grid.kitHeight, 60);
    auto* table = dynamic_cast<KtDbGroup*>(result.table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Layer(), dwg->Layers()->Handle(LvLegend::kKindPlotkeeper));
    EXPECT_NE(table, result.group);

    std::map<std::string, std::vector<KtGePoint3d>> at;
    double minX = 1e9;
    for (KtDbEntity* member : *table->GetEntList()) {
        if (auto* text = dynamic_cast<KtDbText*>(member))
            at[text->textString()].push_back(text->position());
        if (auto* line = dynamic_cast<KtDbLine*>(member))
            minX = std::min({minX, line->startPoint().x, line->endPoint().x});
    }
    EXPECT_NEAR(minX, -3, 1e-9);
    auto y = [&](const std::string& text, size_t i = 0) {
        return at.count(text) && at[text].size() > i ? at[text][i].y : 1e9;
    };
    ASSERT_EQ(at["Garden Kits"].size(), 1u);
    EXPECT_NEAR(y("Garden Kits"), -63.75, 1e-9);
    EXPECT_EQ(at.count("Legend"), 0u);
    EXPECT_NEAR(y("Common Name"), -72.75 + 2.25, 1e-9);
    EXPECT_EQ(at.count("Qty"), 0u);
    EXPECT_NEAR(y("Kit (10x5)"), -75.75, 1e-9);
    EXPECT_NEAR(y("A1"), -80.25, 1e-9);
    EXPECT_NEAR(y("F6"), -84.75, 1e-9);
    EXPECT_NEAR(y("K1"), -89.25, 1e-9);
    ASSERT_EQ(at["Maple"].size(), 2u);
    EXPECT_NEAR(at["Maple"][0].y, -80.25, 1e-9);
    EXPECT_NEAR(at["Maple"][1].y, -89.25, 1e-9);
    EXPECT_NEAR(y("Rose"), -84.75, 1e-9);
    // One of each plant per row, right of its name, right of its key.
    ASSERT_EQ(at["1"].size(), 3u);
    ASSERT_FALSE(at["A1"].empty());
    EXPECT_LT(at["A1"][0].x, at["Maple"][0].x);
    EXPECT_LT(at["Maple"][0].x, at["1"][0].x);
    // No keys are written onto the symbols.
    for (KtDbInsert* plant : {a, b, c})
        EXPECT_EQ(Field(plant, LvFields::kLegendString), "(none)");
    // The user's legend stays.
    EXPECT_NE(dwg->EntityHost()->FindEntityByUID(legendUid), nullptr);

    const std::uint32_t tableUid = table->GetUID();
    const std::uint32_t gridUid = result.group->GetUID();
    ASSERT_EQ(dwg->UndoIsValid(), stepsBefore + 1);
    ASSERT_TRUE(dwg->Undo(true));
    EXPECT_EQ(dwg->EntityHost()->FindEntityByUID(tableUid), nullptr);
    EXPECT_EQ(dwg->EntityHost()->FindEntityByUID(gridUid), nullptr);
    EXPECT_NE(dwg->EntityHost()->FindEntityByUID(legendUid), nullptr);
    EXPECT_EQ(OnKitLayer(), 0);
    for (KtDbInsert* plant : {a, b, c})
        EXPECT_EQ(Field(plant, LvFields::kGardenCell), "(none)");
}

} // namespace
