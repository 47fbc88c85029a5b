// The planner layers: the 32 layers a planner drawing starts with, their
// names, colours, line styles, paint levels and states, the kind and handle
// maps, the internal and building sets, and the paint order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/tests/LvDwgFixture.h"
#include "core/tables/KtTblPaintOrder.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/CAD_Str.h"
#include "platform/PfGdiTypes.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// Checks the planner's layers from two sides: the rows in the drawing's layer table, and the map
// that dwg->Layers() keeps over them. Three numbers must be kept apart: a kind is an index from 0
// to 31 into kLayerRows, a handle names a layer in one drawing for good, and a row is its present
// place in the table. Cases fill the table with PlannerTables or InitLayers, change layers through
// the table or the map, and compare names, states and paint levels. A layer added behind the map's
// back needs UpdateMapping before the map is asked.
struct LayerRow {
    const char* name;
    // The map gives this colour as it is, while the layer table holds the closest row of the
    // drawing's palette, so the two are compared in different ways.
    int red, green, blue;
    int style;
    // The paint level, from 0 to 5.
    int order;
    uint32_t state; // with Miscellaneous current
};

// The layer table of the planner, typed by hand.
const LayerRow kLayerRows[32] = {
    {"Annotation", 0, 0, 0, 0, 5, 0},
    {"DeckFence", 153, 95, 76, 0, 1, 0},
    {"Edging", 0, 0, 0, 0, 3, 0},
    {"Electrical", 128, 0, 0, 1, 4, 0},
    {"Elevation", 0, 0, 0, 0, 1, 0},
    {"Flower", 153, 0, 153, 0, 4, 0},
    {"Foundation", 128, 128, 128, 0, 1, 0},
    {"Grass", 0, 127, 0, 0, 2, 0},
    {"GroundCover", 0, 0, 0, 0, 4, 0},
    {"Import", 191, 191, 191, 0, 0, 0x02},
    {"Irrigation", 0, 0, 255, 1, 4, 0},
    {"Legend", 0, 0, 0, 0, 0, 0},
    {"Miscellaneous", 0, 0, 0, 0, 5, 0x80},
    {"Mulch", 153, 114, 76, 0, 2, 0},
    {"Paver", 0, 0, 0, 0, 3, 0},
    {"Picture", 0, 0, 0, 0, 0, 0x02},
    {"PropertyLine", 255, 0, 0, 8, 1, 0},
    {"Recreation", 0, 0, 0, 0, 4, 0},
    {"RetainingWall", 0, 0, 0, 0, 3, 0},
    {"Roof", 128, 128, 128, 0, 1, 0},
    {"Shadow", 192, 192, 192, 0, 2, 0x02},
    {"Shrub", 0, 128, 128, 0, 4, 0},
    {"TitleBlock", 0, 0, 0, 0, 0, 0x02},
    {"Tree", 128, 128, 0, 0, 4, 0},
    {"Water Features", 0, 0, 128, 0, 4, 0},
    {"Linkable", 0, 0, 128, 1, 4, 0},
    {"WeedBarrier", 63, 63, 63, 0, 2, 0},
    {"GreenRoof", 63, 63, 63, 0, 2, 0},
    {"Drainage", 63, 63, 63, 0, 2, 0},
    {"Plotkeeper", 0, 0, 0, 0, 0, 0},
    {"Base Material", 153, 95, 76, 0, 2, 0},
    {"Irrigation Coverage", 0, 0, 205, 0, 4, 0},
};

// Gives the handle, not the row, of the layer with exactly this name, upper and lower case
// included, or -1 if there is none. A handle is zero or more, so callers can test the result for
// that.
int HandleOf(KtTbl_LAYER* table, const char* name)
{
    int handle = -1;
    return table->Search(kStrCmpCase, name, &handle) ? handle : -1;
}

TEST_F(LvDwgTest, ANewPlannerDrawingHoldsTheThirtyTwoLayersOfTheTable)
{
    PlannerTables();
    ASSERT_EQ(layers->GetCount(), 32);
    // The loop number is the kind, so the order of kLayerRows is itself under test.
    for (int kind = 0; kind < 32; ++kind) {
        const LayerRow& row = kLayerRows[kind];
        SCOPED_TRACE(row.name);
        const int handle = HandleOf(layers, row.name);
        ASSERT_GE(handle, 0);
        KtLayer layer;
        ASSERT_TRUE(layers->GetLayer(handle, layer));
        EXPECT_EQ(layer.colour, KtTbl_COLOR::FindClosestRow(dwg.get(), PfRgb(row.red, row.green, row.blue)));
        EXPECT_EQ(layer.width, 0);
        EXPECT_EQ(layer.style, row.style);
        EXPECT_EQ(layer.order, row.order);
        EXPECT_EQ(layer.state, row.state);
        EXPECT_STREQ(layer.description, row.name);
        EXPECT_EQ(dwg->Layers()->Handle(kind), handle);
        EXPECT_EQ(dwg->Layers()->Name(kind), row.name);
        EXPECT_EQ(dwg->Layers()->Color(kind), PfRgb(row.red, row.green, row.blue));
        EXPECT_EQ(dwg->DefaultOrder(row.name), row.order);
    }
    // The current layer is kept twice, as a handle in the drawing and as a bit in the layer's
    // state, which the table above expects on Miscellaneous.
    EXPECT_EQ(dwg->CurrentLayer(), HandleOf(layers, "Miscellaneous"));
    // A kind just past the end or below zero gives an empty name and the colour 0, not a read
    // outside the table.
    EXPECT_EQ(dwg->Layers()->Name(32), "");
    EXPECT_EQ(dwg->Layers()->Name(-1), "");
    EXPECT_EQ(dwg->Layers()->Color(32), 0u);
}

TEST_F(LvDwgTest, ALayerTheDrawingHasKeepsItsColourStateAndOrder)
{
    layers->ZeroContents();
    // Colour 3, level 1 and the masked state all differ from the planner's own Tree, which has
    // level 4 and state 0, so any overwriting would show.
    const int tree = layers->AddLAY("Tree", "mine", KtLayer::kMasked, 3, 0, 0, 1);
    ASSERT_GE(tree, 0);
    ASSERT_TRUE(dwg->InitLayers(2, LvLayers::kMiscellaneous));
    KtLayer layer;
    ASSERT_TRUE(layers->GetLayer(tree, layer));
    EXPECT_EQ(layer.colour, 3);
    EXPECT_EQ(layer.order, 1);
    EXPECT_EQ(layer.state, uint32_t(KtLayer::kMasked));
    // The existing Tree is taken over and 31 layers are added; a second Tree would make it 33.
    EXPECT_EQ(layers->GetCount(), 32);
    EXPECT_EQ(dwg->Layers()->Handle(LvLayers::kTree), tree);
}

// The drawing resize reaches the picture layer through the drawing: the
// planner's drawing sets the kind's layer, a plain drawing answers false.
TEST_F(LvDwgTest, ThePlannerLayerStateIsSetThroughTheDrawing)
{
    PlannerTables();
    const int picture = dwg->Layers()->Handle(LvLayers::kPicture);
    ASSERT_GE(picture, 0);
    KtLayer layer;
    // Two different states in turn, so at least one of them is a real change, whatever state the
    // layer began with.
    for (std::uint32_t state : {std::uint32_t(KtLayer::kEditable), std::uint32_t(KtLayer::kBackground)}) {
        ASSERT_TRUE(dwg->SetPlannerLayerState(LvLayers::kPicture, state));
        ASSERT_TRUE(layers->GetLayer(picture, layer));
        // The current bit is left out of the comparison, as it says which layer is current and is
        // not part of the state asked for.
        EXPECT_EQ(layer.state & ~std::uint32_t(KtLayer::kCurrent), state);
    }
    // kKinds is not itself a kind, so there is no layer to set.
    EXPECT_FALSE(dwg->SetPlannerLayerState(LvLayers::kKinds, 0));
    KtDwg plain;
    EXPECT_FALSE(plain.SetPlannerLayerState(LvLayers::kPicture, 0));
}

TEST_F(LvDwgTest, TheSymbolEditorMakesOnlyTheAnnotationLayerCurrent)
{
    layers->ZeroContents();
    // Miscellaneous is asked for as the current layer, but the symbol editor gets just the one
    // layer, and that becomes current instead.
    ASSERT_TRUE(dwg->InitLayers(LvDwg::kAppGlyphor, LvLayers::kMiscellaneous));
    ASSERT_EQ(layers->GetCount(), 1);
    const int annotation = HandleOf(layers, "Annotation");
    KtLayer layer;
    ASSERT_TRUE(layers->GetLayer(annotation, layer));
    EXPECT_EQ(layer.state, uint32_t(KtLayer::kCurrent));
    // Level 0 here, although the planner's table gives Annotation level 5.
    EXPECT_EQ(layer.order, 0);
    EXPECT_EQ(layer.colour, KtTbl_COLOR::FindClosestRow(dwg.get(), PfRgb(0, 0, 0)));
}

// Handles are never reused: a drawing whose earlier layers were deleted has
// handles beyond its row count, and its planner layers must still map.
TEST_F(LvDwgTest, TheKindMapReachesHandlesBeyondTheRowCount)
{
    layers->ZeroContents();
    for (int i = 0; i < 100; ++i)
        ASSERT_GE(layers->AddLAY(("old" + std::to_string(i)).c_str(), nullptr, KtLayer::kEditable, 0, 0, 0, 0), 0);
    for (int i = 0; i < 100; ++i) {
        // DeleteRow takes a row, and rows move up as others are deleted, so the row is looked up
        // by name again each time.
        int row = 0;
        ASSERT_TRUE(layers->ParseName(("old" + std::to_string(i)).c_str(), &row));
        layers->DeleteRow(row);
    }
    ASSERT_TRUE(dwg->InitLayers(2, LvLayers::kMiscellaneous));
    const int import = HandleOf(layers, "Import");
    // Makes sure that the case tests what it is meant to: the table is down to 32 rows while a
    // hundred handles are used up. A map sized by the row count would not reach this handle.
    ASSERT_GE(import, layers->GetCount());
    EXPECT_EQ(dwg->Layers()->Handle(LvLayers::kImport), import);
    EXPECT_TRUE(dwg->Layers()->IsLayerInternal(import, false));
    EXPECT_EQ(dwg->Layers()->KindOfHandle(import), LvLayers::kImport);
}

TEST_F(LvDwgTest, InternalAndBuildingLayersAndAnnotationOnRequest)
{
    PlannerTables();
    layers->AddLAY("Mine", nullptr, KtLayer::kEditable, 0, 0, 0, 0);
    // AddLAY goes to the table directly, so the map has to be told.
    dwg->Layers()->UpdateMapping();
    const LvLayers& map = *dwg->Layers();
    // Bit n stands for kind n: 1u << 4 is Elevation and 1u << 29 is Plotkeeper. Foundation (6),
    // PropertyLine (16) and Roof (19) are in both sets.
    const uint32_t internal = 1u << 4 | 1u << 6 | 1u << 9 | 1u << 11 | 1u << 15 | 1u << 16 | 1u << 19 | 1u << 20 |
        1u << 22 | 1u << 29;
    const uint32_t building = 1u << 1 | 1u << 2 | 1u << 6 | 1u << 7 | 1u << 13 | 1u << 14 | 1u << 16 | 1u << 18 |
        1u << 19 | 1u << 24 | 1u << 26 | 1u << 27;
    // Starts at 1 because Annotation, kind 0, belongs to either set only when the flag asks for
    // it, which is checked below.
    for (int kind = 1; kind < 32; ++kind) {
        SCOPED_TRACE(kLayerRows[kind].name);
        const int handle = map.Handle(kind);
        // The shift binds tighter than the &, so this picks out the bit of the kind.
        EXPECT_EQ(map.IsLayerInternal(handle, false), (internal >> kind & 1) != 0);
        EXPECT_EQ(map.IsBuildingOrPropertyLayer(handle, true), (building >> kind & 1) != 0);
    }
    const int annotation = map.Handle(LvLayers::kAnnotation);
    EXPECT_FALSE(map.IsLayerInternal(annotation, false));
    EXPECT_TRUE(map.IsLayerInternal(annotation, true));
    EXPECT_FALSE(map.IsBuildingOrPropertyLayer(annotation, false));
    EXPECT_TRUE(map.IsBuildingOrPropertyLayer(annotation, true));
    // A layer of the user's own is in neither set, and handles that no layer has, negative or
    // huge, must give false and not be used as an index.
    const int mine = HandleOf(layers, "Mine");
    for (bool flag : {false, true}) {
        EXPECT_FALSE(map.IsLayerInternal(mine, flag));
        EXPECT_FALSE(map.IsLayerInternal(-1, flag));
        EXPECT_FALSE(map.IsLayerInternal(1 << 30, flag));
        EXPECT_FALSE(map.IsBuildingOrPropertyLayer(int(0x80000000u), flag));
    }
}

TEST_F(LvDwgTest, GroupColoursNamesAndDefaultOrders)
{
    const LvLayers& map = *dwg->Layers();
    // Color is also asked with a group in place of a kind. A group with no colour of its own gives
    // 0, which is the same value as black.
    EXPECT_EQ(map.Color(LvApp::kLightStrings), 0u);
    EXPECT_EQ(map.Color(LvApp::kAnnotation), PfRgb(0, 0, 0));
    EXPECT_EQ(map.Color(LvApp::kGrass), PfRgb(0, 127, 0));
    EXPECT_EQ(map.Color(LvApp::kIrrigationPipe), PfRgb(0, 0, 255));
    EXPECT_EQ(map.Color(LvApp::kBaseMaterial), PfRgb(153, 95, 76));
    // IsPlannerLayer minds upper and lower case; DefaultOrder below does not, so "tree" is no
    // planner layer and still gets level 4.
    EXPECT_FALSE(LvLayers::IsPlannerLayer("tree"));
    EXPECT_TRUE(LvLayers::IsPlannerLayer("Tree"));
    EXPECT_TRUE(LvLayers::IsPlannerLayer("Irrigation Coverage"));
    EXPECT_FALSE(LvLayers::IsPlannerLayer(nullptr));
    EXPECT_EQ(dwg->DefaultOrder("tree"), 4);
    // An unknown name and a null one both get the lowest level.
    EXPECT_EQ(dwg->DefaultOrder("Lawn"), 0);
    EXPECT_EQ(dwg->DefaultOrder(nullptr), 0);
    // The layer table reading an old file asks the drawing.
    const KtTblDrawing& tables = *dwg;
    EXPECT_EQ(tables.DefaultLayerOrder("SHRUB"), 4);
}

TEST_F(LvDwgTest, ThePaintOrderLeavesOutLayersThatAreOffOrNotPrinted)
{
    PlannerTables();
    LvLayers& map = *dwg->Layers();
    // Of the two states, kFurther takes a layer out of the print alone and kMasked takes it out
    // everywhere.
    map.SetState(LvLayers::kTree, KtLayer::kFurther);
    map.SetState(LvLayers::kShrub, KtLayer::kMasked);
    HvIntArray order;
    // The second argument asks for printing. The result is the number of levels, 6 for 0 to 5, and
    // the array is indexed by handle, with -1 for a layer that is not painted.
    EXPECT_EQ(map.GetPaintOrder(order, false), 6);
    EXPECT_EQ(order[map.Handle(LvLayers::kTree)], 4);
    EXPECT_EQ(order[map.Handle(LvLayers::kShrub)], -1);
    EXPECT_EQ(order[map.Handle(LvLayers::kGrass)], 2);
    EXPECT_EQ(map.GetPaintOrder(order, true), 6);
    EXPECT_EQ(order[map.Handle(LvLayers::kTree)], -1);
    EXPECT_EQ(order[map.Handle(LvLayers::kShrub)], -1);
    EXPECT_EQ(order[map.Handle(LvLayers::kGrass)], 2);
    // Every state bit at once: off.
    map.SetState(LvLayers::kGrass, KtLayer::eLayerState(0xFFFFFFFFu));
    EXPECT_EQ(map.GetPaintOrder(order, false), 6);
    EXPECT_EQ(order[map.Handle(LvLayers::kGrass)], -1);
}

// The views ask the drawing for the levels; a layer turned off anywhere
// (the layer dialog, the drop-down, a property setter: all go through the
// table) is left out at the next ask, not painted from the kept levels.
TEST_F(LvDwgTest, TheViewsPaintOrderFollowsAStateSetInTheLayerTable)
{
    PlannerTables();
    // The views know the drawing through this interface alone, so the case asks through it as
    // well.
    KtTblPaintOrder* views = dwg.get();
    const int tree = dwg->Layers()->Handle(LvLayers::kTree);
    const int import = dwg->Layers()->Handle(LvLayers::kImport);
    std::vector<int> order = views->PaintOrder(false);
    // The levels are indexed by handle, so the array must reach beyond both handles before it is
    // read.
    ASSERT_GT(int(order.size()), std::max(tree, import));
    EXPECT_EQ(order[size_t(tree)], 4);
    EXPECT_EQ(order[size_t(import)], 0);
    // Set in the table and not through the map, which is the way that could leave the kept levels
    // out of date.
    ASSERT_NE(layers->SetState(tree, KtLayer::kMasked), 0);
    order = views->PaintOrder(false);
    EXPECT_EQ(order[size_t(tree)], -1);
    ASSERT_NE(layers->SetState(tree, KtLayer::kFurther), 0);
    EXPECT_EQ(views->PaintOrder(false)[size_t(tree)], 4);
    EXPECT_EQ(views->PaintOrder(true)[size_t(tree)], -1);
    // The core's own drawing has no levels: its views paint whole.
    KtDwg plain;
    // A plain drawing does not have the interface, and the null from the cast is how that is told.
    EXPECT_EQ(dynamic_cast<KtTblPaintOrder*>(static_cast<KtTblDrawing*>(&plain)), nullptr);
}

TEST_F(LvDwgTest, TenThousandLayersMapAndPaint)
{
    PlannerTables();
    for (int i = 0; i < 10000; ++i)
        layers->AddLAY(("extra" + std::to_string(i)).c_str(), nullptr, KtLayer::kEditable, 0, 0, 0, 3);
    // Run once after all the additions, as the map does not follow AddLAY by itself.
    ASSERT_TRUE(dwg->Layers()->UpdateMapping());
    HvIntArray order;
    dwg->Layers()->GetPaintOrder(order, false);
    // 32 planner layers and 10,000 more. The array is indexed by handle and may be longer than the
    // row count, hence "at least".
    EXPECT_GE(order.GetSize(), 10032);
    // The last layer added has the highest handle, so an array cut short would show here.
    EXPECT_EQ(order[HandleOf(layers, "extra9999")], 3);
    EXPECT_EQ(order[dwg->Layers()->Handle(LvLayers::kMulch)], 2);
}

TEST_F(LvDwgTest, EntitiesOnALayerAndMovedToOne)
{
    PlannerTables();
    LvLayers& map = *dwg->Layers();
    auto* a = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    auto* b = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0)));
    map.MoveToLayer(a, LvLayers::kTree);
    map.MoveToLayer(b, LvLayers::kShrub);
    EXPECT_TRUE(map.IsOnLayer(a, LvLayers::kTree));
    EXPECT_FALSE(map.IsOnLayer(b, LvLayers::kTree));
    // Name also takes an entity, and then gives the name of the layer it is on.
    EXPECT_EQ(map.Name(b), "Shrub");
    KtDbEntityArray found;
    EXPECT_EQ(map.EntitiesOnLayer(LvLayers::kTree, found, false), 1);
    EXPECT_EQ(found.front(), a);
    map.SetState(LvLayers::kTree, KtLayer::kMasked);
    // The last argument leaves out layers that are turned off, so the line on Tree is no longer
    // found although it is still there.
    EXPECT_EQ(map.EntitiesOnLayer(LvLayers::kTree, found, true), 0);
    // SetCurrent takes a kind and answers with the handle, which is also what the drawing keeps as
    // its current layer.
    EXPECT_EQ(map.SetCurrent(LvLayers::kShrub), map.Handle(LvLayers::kShrub));
    EXPECT_EQ(dwg->CurrentLayer(), map.Handle(LvLayers::kShrub));
}

} // namespace
