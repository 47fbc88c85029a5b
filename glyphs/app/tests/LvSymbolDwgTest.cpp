// A new symbol drawing starts with the editor's one layer and its fields,
// and with the variables of its measurement system at the default scale.
// Every expected value is the table's, metric millimetres converted to
// inches by hand (one inch is 25.4 mm).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/commands/KtSets.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtDwgSelection.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Str.h"
#include "glyphs/app/LvSymbolApp.h"
#include "glyphs/app/LvSymbolDwg.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr int kMeasurementSystemSetting = 67;
constexpr int kFontTable = 12;

// One variable of the record by its name, whatever its storage kind; a
// point answers its x (y is read by PointY).
double Var(KtTblDrawing& drawing, const char* name)
{
    const KtVarEntry* entry = KtVar::EntryByName(name);
    EXPECT_NE(entry, nullptr) << name;
    if (!entry)
        return NAN;
    const void* field = drawing.Variables().FieldAddress(entry->id);
    EXPECT_NE(field, nullptr) << name;
    if (!field)
        return NAN;
    switch (entry->Kind()) {
    case kVarKindInt: return *static_cast<const int32_t*>(field);
    case kVarKindUInt: return *static_cast<const uint32_t*>(field);
    case kVarKindDouble: return *static_cast<const double*>(field);
    case kVarKindPoint:
    case kVarKindPair: return static_cast<const KtGePoint2d*>(field)->x;
    default: ADD_FAILURE() << name << " has kind " << entry->Kind(); return NAN;
    }
}

double PointY(KtTblDrawing& drawing, const char* name)
{
    const KtVarEntry* entry = KtVar::EntryByName(name);
    return entry ? static_cast<const KtGePoint2d*>(drawing.Variables().FieldAddress(entry->id))->y : NAN;
}

// The variables of the table that do not depend on the scale.
struct Expected {
    const char* name;
    double imperial;
    double metric;
    bool point;
};

const Expected kTable[] = {
    {"WallWidth", 6, 140 / 25.4, false},
    {"GridSnap", 2, 100 / 25.4, true},
    {"GridDots", 2, 100 / 25.4, true},
    {"GridLines", 12, 1000 / 25.4, true},
    {"SegmentStartWidth", 4, 100 / 25.4, false},
    {"SegmentEndWidth", 4, 100 / 25.4, false},
    {"OffsetDistance", 96, 4000 / 25.4, false},
    {"FilletRadius", 144, 5000 / 25.4, false},
    {"ChamferDistance1", 72, 2000 / 25.4, false},
    {"ChamferDistance2", 72, 2000 / 25.4, false},
    {"HatchSpacing", 4, 10 / 25.4, false},
    {"UnitLinearType", 8, 5, false},
    {"UnitLinearFracPrec", 3, 2, false},
    {"UnitAreaType", 0, 5, false},
    {"UnitAreaDecPrec", 2, 2, false},
    {"UnitVolumeType", 2, 5, false},
    {"PolygonRadius", 6, 150 / 25.4, false},
    {"PenColor", -1, -1, false},
    {"PenWidth", -1, -1, false},
    {"PenStyle", -1, -1, false},
    {"FillColor", 252, 252, false},
    {"FillGradient", 252, 252, false},
    {"TranCopy", 0, 0, false},
    {"PageOrient", 2, 2, false},
    {"SheetOrient", 2, 2, false},
    {"SheetSize", 11, 11, false},
    {"DrawingScaleType", 0, 0, false},
};

class LvSymbolDwgTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_selectionBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        m_app = std::make_unique<LvSymbolApp>();
        m_systemBefore = KtIni::GetIndex(kMeasurementSystemSetting);
    }
    void TearDown() override
    {
        KtIni::SetIndex(kMeasurementSystemSetting, m_systemBefore, true);
        m_app.reset();
        KtDwgSetSelectionFactory(m_selectionBefore);
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    // A new symbol drawing of a user of that measurement system.
    std::unique_ptr<LvSymbolDwg> NewDrawing(int32_t system)
    {
        EXPECT_EQ(KtIni::SetIndex(kMeasurementSystemSetting, system, true), KT_STATUS_OK);
        auto drawing = std::make_unique<LvSymbolDwg>(m_app.get(), nullptr, 0);
        EXPECT_TRUE(drawing->Create());
        return drawing;
    }
    void ExpectTable(LvSymbolDwg& drawing, bool imperial)
    {
        for (const Expected& row : kTable) {
            SCOPED_TRACE(row.name);
            const double want = imperial ? row.imperial : row.metric;
            EXPECT_NEAR(Var(drawing, row.name), want, 1e-9);
            if (row.point) {
                EXPECT_NEAR(PointY(drawing, row.name), want, 1e-9);
            }
        }
        EXPECT_NEAR(PointY(drawing, "SheetSize"), 8.5, 1e-12);
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<LvSymbolApp> m_app;
    KtDwgSelectionFactory m_selectionBefore = nullptr;
    int32_t m_systemBefore = 0;
};

TEST_F(LvSymbolDwgTest, ImperialVariablesAtTheStandardScale)
{
    m_app->m_DrawingScale.clear();
    auto drawing = NewDrawing(1);
    ExpectTable(*drawing, true);
    // 1/16" = 1': one inch of paper shows 192 inches.
    EXPECT_NEAR(Var(*drawing, "DrawingScale"), 1.0 / 192.0, 1e-15);
    // Paper sizes become drawing sizes: 0.25 x 192 and 0.125 x 192.
    for (const char* name : {"TextHeight", "DimTextHeight", "DBVisibleHeight", "LeaderTextHeight"})
        EXPECT_NEAR(Var(*drawing, name), 48, 1e-9) << name;
    EXPECT_NEAR(Var(*drawing, "DimTerminatorSize"), 24, 1e-9);
}

TEST_F(LvSymbolDwgTest, MetricVariablesWithoutAScaleNameAreAtOneToAHundred)
{
    m_app->m_DrawingScale.clear();
    auto drawing = NewDrawing(0);
    ExpectTable(*drawing, false);
    EXPECT_NEAR(Var(*drawing, "DrawingScale"), 0.01, 1e-15);
    for (const char* name : {"TextHeight", "DimTextHeight", "DBVisibleHeight", "LeaderTextHeight"})
        EXPECT_NEAR(Var(*drawing, name), 25, 1e-9) << name;
    // 4 mm of paper at 1:100.
    EXPECT_NEAR(Var(*drawing, "DimTerminatorSize"), 400 / 25.4, 1e-9);
}

TEST_F(LvSymbolDwgTest, TheFactoryScaleNameGivesItsScaleInBothSystems)
{
    ASSERT_EQ(m_app->m_DrawingScale, "1/16\" = 1'");
    for (int32_t system : {0, 1}) {
        SCOPED_TRACE(system);
        auto drawing = NewDrawing(system);
        EXPECT_NEAR(Var(*drawing, "DrawingScale"), 1.0 / 192.0, 1e-15);
        EXPECT_NEAR(Var(*drawing, "TextHeight"), 0.25 * 192, 1e-9);
        ExpectTable(*drawing, system != 0);
    }
}

TEST_F(LvSymbolDwgTest, AScaleNameNoListKnowsKeepsTheSystemsScale)
{
    m_app->m_DrawingScale = "abc";
    EXPECT_NEAR(Var(*NewDrawing(0), "DrawingScale"), 0.01, 1e-15);
    EXPECT_NEAR(Var(*NewDrawing(1), "DrawingScale"), 1.0 / 192.0, 1e-15);
    EXPECT_NEAR(Var(*NewDrawing(0), "TextHeight"), 25, 1e-9);
}

TEST_F(LvSymbolDwgTest, AnyMeasurementSystemButZeroIsImperial)
{
    m_app->m_DrawingScale.clear();
    for (int32_t system : {INT32_MIN, 2, -1, INT32_MAX}) {
        SCOPED_TRACE(system);
        auto drawing = NewDrawing(system);
        ExpectTable(*drawing, true);
        EXPECT_NEAR(Var(*drawing, "DrawingScale"), 1.0 / 192.0, 1e-15);
    }
}

TEST_F(LvSymbolDwgTest, TheDefaultFontNameChoosesItsRowOrLeavesTheDefaultFont)
{
    m_app->m_TextFont = "No Such Font Anywhere";
    auto plain = NewDrawing(1);
    const int defaultFont = plain->GetDefaultFont();
    for (const char* name : {"TextFont", "DimTextFont", "DBVisibleFont"})
        EXPECT_EQ(Var(*plain, name), defaultFont) << name;

    // Any other row of the font table, by its name.
    KtTbl* fonts = plain->GetTablePtr(kFontTable);
    ASSERT_NE(fonts, nullptr);
    ASSERT_GE(fonts->GetCount(), 2);
    int other = fonts->GetBase();
    if (other == defaultFont)
        ++other;
    const std::string otherName = fonts->GetRowName(other);
    ASSERT_FALSE(otherName.empty());
    m_app->m_TextFont = otherName;
    auto named = NewDrawing(1);
    for (const char* name : {"TextFont", "DimTextFont", "DBVisibleFont"})
        EXPECT_EQ(Var(*named, name), other) << name;
}

TEST_F(LvSymbolDwgTest, TheLayerTableHoldsOnlyTheEditorsLayer)
{
    auto drawing = NewDrawing(1);
    auto* layers = dynamic_cast<KtTbl_LAYER*>(drawing->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->GetCount(), 1);
    int annotation = -1;
    ASSERT_TRUE(layers->Search(kStrCmpCase, "Annotation", &annotation));
    EXPECT_EQ(drawing->CurrentLayer(), annotation);
    // The core's own layer "1" is gone.
    int core = -1;
    EXPECT_FALSE(layers->Search(kStrCmpCase, "1", &core));
    EXPECT_EQ(drawing->AppKind(), 4);
}

TEST_F(LvSymbolDwgTest, TheLibrarySymbolIsKnownOnlyOnceItIsSet)
{
    auto drawing = NewDrawing(1);
    EXPECT_FALSE(drawing->HoldsLibrarySymbol());
    EXPECT_EQ(drawing->SymbolFlags() & 0x1000u, 0u);
    drawing->SetLibrarySymbol(3, 42, "Tree Oak");
    EXPECT_TRUE(drawing->HoldsLibrarySymbol());
    EXPECT_EQ(drawing->SymbolFlags() & 0x1000u, 0x1000u);
    EXPECT_EQ(drawing->SymbolLibrary(), 3);
    EXPECT_EQ(drawing->SymbolObjectId(), 42);
    EXPECT_EQ(drawing->SymbolName(), "Tree Oak");
}

} // namespace
