// A new planner drawing, made as the program makes it for a new document,
// holds the planner layers with their names, colours and states and the
// planner fields.
#include <gtest/gtest.h>

#include <memory>

#include "base/hv/Hv.h"
#include "core/document/KtDwgHost.h"
#include "core/landscape/LvFields.h"
#include "core/entities/KtDbList.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvPoly.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/poly/KtGePolygon.h"
#include "core/views/KtDoc.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerDwg.h"
#include "planner/app/LvPlannerDwgHost.h"
#include "platform/PfGdiTypes.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// One expected layer row. The test finds it by name, so the order of the rows does not matter.
struct Layer {
    const char* name;
    // Colour parts from 0 to 255. They are never compared directly, but first turned into a row of
    // the drawing's colour table.
    int red, green, blue;
    // The whole state word the layer must have. It is compared for equality, so an extra bit fails
    // as much as a missing one.
    uint32_t state;
};

// The planner's layers, typed by hand from their table.
const Layer kLayers[32] = {
    {"Annotation", 0, 0, 0, 0}, {"DeckFence", 153, 95, 76, 0}, {"Edging", 0, 0, 0, 0},
    {"Electrical", 128, 0, 0, 0}, {"Elevation", 0, 0, 0, 0}, {"Flower", 153, 0, 153, 0},
    {"Foundation", 128, 128, 128, 0}, {"Grass", 0, 127, 0, 0}, {"GroundCover", 0, 0, 0, 0},
    {"Import", 191, 191, 191, 0x02}, {"Irrigation", 0, 0, 255, 0}, {"Legend", 0, 0, 0, 0},
    {"Miscellaneous", 0, 0, 0, 0x80}, {"Mulch", 153, 114, 76, 0}, {"Paver", 0, 0, 0, 0},
    {"Picture", 0, 0, 0, 0x02}, {"PropertyLine", 255, 0, 0, 0}, {"Recreation", 0, 0, 0, 0},
    {"RetainingWall", 0, 0, 0, 0}, {"Roof", 128, 128, 128, 0}, {"Shadow", 192, 192, 192, 0x02},
    {"Shrub", 0, 128, 128, 0}, {"TitleBlock", 0, 0, 0, 0x02}, {"Tree", 128, 128, 0, 0},
    {"Water Features", 0, 0, 128, 0}, {"Linkable", 0, 0, 128, 0}, {"WeedBarrier", 63, 63, 63, 0},
    {"GreenRoof", 63, 63, 63, 0}, {"Drainage", 63, 63, 63, 0}, {"Plotkeeper", 0, 0, 0, 0},
    {"Base Material", 153, 95, 76, 0}, {"Irrigation Coverage", 0, 0, 205, 0},
};

// The position of a name is its field number: "Depth" is 0 and "Garden Kit Number" is 22. The test
// passes the index to Fields()->Handle(), so moving a name breaks the match.
const char* const kFields[23] = {"Depth", "Height", "Instructions", "IrrigationZone", "Landscape Poly Type",
    "Type", "LegendKey", "PlantSize", "Render View", "SKU", "Transparency", "User1", "User2", "User3", "User4",
    "ObjectID", "ExistingObject", "LegendString", "Assembly", "Area", "Garden Cell", "Garden Kit",
    "Garden Kit Number"};

using LvPlannerDwgTest = KtUtilTest;

// The drawing is made through KtDoc instead of being constructed here, so the host's choice of
// drawing class is tested along with the contents.
TEST_F(LvPlannerDwgTest, ANewPlannerDrawingHoldsThePlannerLayersAndFields)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerApp planner;
    LvPlannerDwgHost host(planner);
    // The host must be in place before OnNewDocument, which gets its drawing through it. The
    // previous one is kept to be put back.
    KtDwgHost* before = KtDwgSetHost(&host);
    {
        // The inner block ends the document's life while the planner host is still set and the
        // tables still exist.
        KtDoc doc(nullptr);
        ASSERT_TRUE(doc.OnNewDocument());
        auto* drawing = dynamic_cast<LvPlannerDwg*>(doc.GetDwg());
        ASSERT_NE(drawing, nullptr);
        auto* layers = dynamic_cast<KtTbl_LAYER*>(drawing->GetLayerPtr());
        ASSERT_NE(layers, nullptr);
        // Only the planner's layers: the core's default layer is gone.
        EXPECT_EQ(layers->GetCount(), 32);
        // With the count of 32 above, finding these 32 different names leaves no room for an
        // unexpected layer.
        for (const Layer& row : kLayers) {
            SCOPED_TRACE(row.name);
            int handle = -1;
            ASSERT_TRUE(layers->Search(kStrCmpCase, row.name, &handle));
            KtLayer layer;
            ASSERT_TRUE(layers->GetLayer(handle, layer));
            EXPECT_EQ(layer.state, row.state);
            // The layer holds a colour row, not an RGB value, so the expected colour goes through
            // the same nearest-row search.
            EXPECT_EQ(layer.colour, KtTbl_COLOR::FindClosestRow(drawing, PfRgb(row.red, row.green, row.blue)));
        }
        int miscellaneous = -1;
        ASSERT_TRUE(layers->Search(kStrCmpCase, "Miscellaneous", &miscellaneous));
        EXPECT_EQ(drawing->CurrentLayer(), miscellaneous);
        EXPECT_EQ(drawing->Layers()->Handle(LvLayers::kMiscellaneous), miscellaneous);
        KtTblSort* fields = drawing->GetFieldPtr();
        ASSERT_NE(fields, nullptr);
        EXPECT_EQ(fields->GetCount(), 23);
        for (int number = 0; number < 23; ++number) {
            SCOPED_TRACE(kFields[number]);
            // Needed beside the next check: two lookups that both gave kidNotInTable would compare
            // equal.
            EXPECT_NE(drawing->FieldHandle(kFields[number]), Hv::kidNotInTable);
            EXPECT_EQ(drawing->Fields()->Handle(number), drawing->FieldHandle(kFields[number]));
        }
    }
    // The host is a local of this test, so the global pointer must let go of it before the test
    // returns.
    KtDwgSetHost(before);
}

// A call-out in the program: the drawing made active (as its window's
// activation makes it) gives the units lengths are shown in; nothing else
// sets them. A new planner drawing of a user of U.S. measures shows lengths
// in feet and inches.
TEST_F(LvPlannerDwgTest, AnAreasCalloutIsShownInTheActiveDrawingsUnits)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerApp planner;
    LvPlannerDwgHost host(planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    const KtDwgUnits* unitsBefore = KtCurrentDrawingUnits();
    // Cleared so that units left by earlier code cannot make the call-out come out right. They
    // have to come from SetActive below.
    KtSetCurrentDrawingUnits(nullptr);
    KtTblDrawing* activeBefore = KtTblDrawing::Active();
    constexpr int kMeasurementSystem = 67;
    const int32_t systemBefore = KtIni::GetIndex(kMeasurementSystem);
    // Set before the document is made, because the expected feet and inches belong to a drawing
    // created under this setting.
    ASSERT_EQ(KtIni::SetIndex(kMeasurementSystem, 1, true), KT_STATUS_OK);
    {
        KtDoc doc(nullptr);
        ASSERT_TRUE(doc.OnNewDocument());
        auto* drawing = dynamic_cast<LvPlannerDwg*>(doc.GetDwg());
        ASSERT_NE(drawing, nullptr);
        KtTblDrawing::SetActive(drawing);
        // A 10 ft by 20 ft edging: 720 inches round.
        const KtGePoint3d corners[4] = {{0, 0, 0}, {120, 0, 0}, {120, 240, 0}, {0, 240, 0}};
        auto* poly = new KtDbPoly;
        ASSERT_EQ(poly->Set(KtGePolygon(corners, 4)), KT_STATUS_OK);
        drawing->GetListMain()->Add(poly);
        ASSERT_TRUE(drawing->Fields()->SetValue(poly, LvFields::kLandscapePolyType, "Edging"));
        // The edging shows its length all round, closing side included: 120 + 240 + 120 + 240 =
        // 720 inches, and 720 / 12 = 60 feet with 0 inches left.
        EXPECT_EQ(LvPoly(poly).Callout(), "60' 0\"");
        // Done inside the block, while the drawing still exists, so the active pointer is not left
        // on a drawing whose document is gone.
        KtTblDrawing::SetActive(activeBefore);
    }
    KtIni::SetIndex(kMeasurementSystem, systemBefore, true);
    // Comes after the last SetActive, since activating a drawing can itself change the current
    // units.
    KtSetCurrentDrawingUnits(unitsBefore);
    KtDwgSetHost(before);
}

} // namespace
