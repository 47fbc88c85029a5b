// The planner's drawing: its variables for both measurement systems, the
// planner values and segment widths, legend keys, the save's hand-off to the
// greenhouse, the target walk, the selection tests and the property groups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KtAppCurrent.h"
#include "core/tables/KtTblCurrentTarget.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvBmp.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "platform/PfFile.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "planner/drawing/tests/LvPlannerDwgFixture.h"

namespace {

using LvPlannerDwgVariablesTest = LvPlannerDwgFixture;

// One variable's value in both systems, typed from the planner's table of
// defaults (metric sizes as the metric lengths they are, in inches).
struct Variable {
    const char* name;
    double (*read)(const LvPlannerDwg&);
    double us;
    double metric;
};

const Variable kVariables[] = {
    {"FillColor", [](const LvPlannerDwg& d) { return double(d.FillColor()); }, 252, 252},
    {"FillGradient", [](const LvPlannerDwg& d) { return double(d.FillGradient()); }, 252, 252},
    {"TranCopy", [](const LvPlannerDwg& d) { return double(d.TranCopy()); }, 0, 0},
    {"GridSnap.x", [](const LvPlannerDwg& d) { return d.GridSnap().x; }, 12, 3.937007874015748},
    {"GridSnap.y", [](const LvPlannerDwg& d) { return d.GridSnap().y; }, 12, 3.937007874015748},
    {"GridDots.x", [](const LvPlannerDwg& d) { return d.GridDots().x; }, 12, 3.937007874015748},
    {"GridLines.x", [](const LvPlannerDwg& d) { return d.GridLines().x; }, 120, 39.37007874015748},
    {"GridLines.y", [](const LvPlannerDwg& d) { return d.GridLines().y; }, 120, 39.37007874015748},
    {"SegmentStartWidth", [](const LvPlannerDwg& d) { return d.SegmentStartWidth(); }, 4, 3.9370078740157477},
    {"SegmentEndWidth", [](const LvPlannerDwg& d) { return d.SegmentEndWidth(); }, 4, 3.9370078740157477},
    {"OffsetDistance", [](const LvPlannerDwg& d) { return d.OffsetDistance(); }, 96, 157.48031496062993},
    {"SoldierCourseDistance", [](const LvPlannerDwg& d) { return d.SoldierCourseDistance(); }, 8,
        7.874015748031495},
    {"FilletRadius", [](const LvPlannerDwg& d) { return d.FilletRadius(); }, 144, 196.8503937007874},
    {"ChamferDistance1", [](const LvPlannerDwg& d) { return d.ChamferDistance1(); }, 72, 78.74015748031496},
    {"ChamferDistance2", [](const LvPlannerDwg& d) { return d.ChamferDistance2(); }, 72, 78.74015748031496},
    {"HatchSpacing", [](const LvPlannerDwg& d) { return d.HatchSpacing(); }, 4, 0.39370078740157477},
    {"HatchEntityScale", [](const LvPlannerDwg& d) { return d.HatchEntityScale(); }, 15, 15},
    {"UnitLinearType", [](const LvPlannerDwg& d) { return double(d.UnitLinearType()); }, 8, 5},
    {"UnitLinearFracPrec", [](const LvPlannerDwg& d) { return double(d.UnitLinearFracPrec()); }, 3, 2},
    {"UnitAreaType", [](const LvPlannerDwg& d) { return double(d.UnitAreaType()); }, 1, 6},
    {"UnitAreaDecPrec", [](const LvPlannerDwg& d) { return double(d.UnitAreaDecPrec()); }, 2, 2},
    {"UnitVolumeType", [](const LvPlannerDwg& d) { return double(d.UnitVolumeType()); }, 2, 5},
    {"PolygonRadius", [](const LvPlannerDwg& d) { return d.PolygonRadius(); }, 6, 5.905511811023621},
    {"DrawingScale", [](const LvPlannerDwg& d) { return d.DrawingScale(); }, 1.0 / 192, 1.0 / 100},
    {"DrawingScaleType", [](const LvPlannerDwg& d) { return double(d.DrawingScaleType()); }, 0, 0},
    // A terminator of 1/8 in (4 mm) on paper, as large in the world as the scale makes it.
    {"DimTerminatorSize", [](const LvPlannerDwg& d) { return d.DimTerminatorSize(); }, 0.125 * 192,
        0.15748031496062992 * 100},
    {"PenColor", [](const LvPlannerDwg& d) { return double(d.PenColor()); }, -1, -1},
    {"PenStyle", [](const LvPlannerDwg& d) { return double(d.PenStyle()); }, -1, -1},
    {"PenWidth", [](const LvPlannerDwg& d) { return double(d.PenWidth()); }, -1, -1},
    {"PageOrient", [](const LvPlannerDwg& d) { return double(d.PageOrient()); }, 2, 2},
    {"SheetOrient", [](const LvPlannerDwg& d) { return double(d.SheetOrient()); }, 2, 2},
    {"WallWidth", [](const LvPlannerDwg& d) { return d.WallWidth(); }, 6, 6},
};

TEST_F(LvPlannerDwgVariablesTest, ANewDrawingTakesTheDefaultsOfTheUsersMeasurementSystem)
{
    // Without a named default scale the measurement system's scale holds.
    app->m_DrawingScale.clear();
    for (const bool us : {true, false}) {
        SCOPED_TRACE(us ? "U.S." : "metric");
        Make(us);
        for (const Variable& v : kVariables) {
            SCOPED_TRACE(v.name);
            const double expected = us ? v.us : v.metric;
            EXPECT_NEAR(v.read(*dwg), expected, 1e-9 * std::fmax(1.0, std::fabs(expected)));
        }
        KtTblDrawing::SetActive(nullptr);
        dwg.reset();
    }
}

TEST_F(LvPlannerDwgVariablesTest, TextOfAnEighthInchOnPaperIsTwoFeetInTheWorldAtOneInchToSixteenFeet)
{
    app->m_TextHeight = 0.125;
    Make(true);
    EXPECT_DOUBLE_EQ(dwg->TextHeight(), 24.0);
    EXPECT_DOUBLE_EQ(dwg->DimTextHeight(), 24.0);
    EXPECT_DOUBLE_EQ(dwg->LeaderTextHeight(), 24.0);
    EXPECT_DOUBLE_EQ(dwg->DBVisibleHeight(), 24.0);
    // The core's 1/8 in break on paper, 0.375 in leader, 1 x 1 marker.
    EXPECT_DOUBLE_EQ(dwg->DimBreakLength(), 0.125 * 192);
    EXPECT_DOUBLE_EQ(dwg->DimLeaderLength(), 0.375 * 192);
    EXPECT_DOUBLE_EQ(dwg->MarkerScale().x, 192.0);
    EXPECT_DOUBLE_EQ(dwg->MarkerScale().y, 192.0);
}

TEST_F(LvPlannerDwgVariablesTest, TheSheetOfANewDrawingIsItsPaperAtTheDrawingScale)
{
    // The default paper without a printer is 17 x 11 in, landscape; at
    // 1/192 it spans 272 ft x 176 ft of the garden, at 1/100 1700 x 1100 in.
    app->m_DrawingScale.clear();
    for (const auto& [us, factor] : {std::pair{true, 192.0}, std::pair{false, 100.0}}) {
        SCOPED_TRACE(us ? "U.S." : "metric");
        Make(us);
        EXPECT_DOUBLE_EQ(dwg->SheetSize().x, 17.0);
        EXPECT_DOUBLE_EQ(dwg->SheetSize().y, 11.0);
        const KtGeBox3d sheet = dwg->DrawingSheet();
        EXPECT_NEAR(sheet.Min().x, 0.0, 1e-9);
        EXPECT_NEAR(sheet.Min().y, 0.0, 1e-9);
        EXPECT_NEAR(sheet.Max().x, 17.0 * factor, 1e-9);
        EXPECT_NEAR(sheet.Max().y, 11.0 * factor, 1e-9);
        // A 1-foot (10 cm) snap is a small step of that sheet: 272 (about
        // 432) of them across.
        EXPECT_NEAR((sheet.Max().x - sheet.Min().x) / dwg->GridSnap().x, us ? 272.0 : 17.0 * 100 / (10 / 2.54),
            1e-6);
        KtTblDrawing::SetActive(nullptr);
        dwg.reset();
    }
}

TEST_F(LvPlannerDwgVariablesTest, ANamedDefaultScaleIsTheScaleOfThatName)
{
    const struct {
        const char* name;
        bool us;
        double scale;
    } cases[] = {
        {"1/16\" = 1'", true, 1.0 / 192},  // the factory default
        {"1/16\" = 1'", false, 1.0 / 192}, // a name holds in metric programs too
        {"1:200", false, 0.005},
        {"1/8\" = 1'", true, 1.0 / 96},
        {"no such scale", true, 1.0},     // the look-up's answer for a name it does not know
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->m_DrawingScale = c.name;
        Make(c.us);
        EXPECT_DOUBLE_EQ(dwg->DrawingScale(), c.scale);
        // Paper sizes follow: a quarter-inch text is 0.25 / scale in the world.
        EXPECT_NEAR(dwg->TextHeight(), app->m_TextHeight / c.scale, 1e-9 / c.scale);
        KtTblDrawing::SetActive(nullptr);
        dwg.reset();
    }
}

TEST_F(LvPlannerDwgVariablesTest, TheOptionsStartFromTheToolDefaults)
{
    app->m_PaverEnableEdge = true;
    app->m_PaverEdgingInside = true;
    app->m_PaverFlareStart = 18;
    app->m_PaverFlareWidth = 9;
    app->m_RetainingWallEnableFill = true;
    app->m_EdgingWidth = 1.5;
    app->m_PaverPathWidth = 60;
    app->m_PaverEdgeWidth = 6;
    app->m_MulchDepth = 2;
    app->m_RetainingWallStartHeight = 30;
    app->m_RetainingWallEndHeight = 24;
    app->m_RetainingWallWidth = 10;
    app->m_DrainagePipeWidth = 4;
    app->m_WallWidth = 5;
    Make(true);
    EXPECT_TRUE(dwg->PaverEdge());
    EXPECT_TRUE(dwg->EdgingInside());
    EXPECT_TRUE(dwg->WallFillable());
    EXPECT_FALSE(dwg->AddRoof());
    EXPECT_FALSE(dwg->DeleteSelection());
    EXPECT_TRUE(dwg->OrthoLock());
    EXPECT_DOUBLE_EQ(dwg->FlareStart(), 18);
    EXPECT_DOUBLE_EQ(dwg->FlareWidth(), 9);
    EXPECT_DOUBLE_EQ(dwg->WallWidth(), 5);
    const double expected[] = {1.5, 60, 6, 2, 30, 24, 10, 4};
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_DOUBLE_EQ(dwg->PlannerValue(kind), expected[kind]) << kind;
    EXPECT_DOUBLE_EQ(dwg->PlannerValue(8), 0);
    EXPECT_DOUBLE_EQ(dwg->PlannerValue(-1), 0);
}

TEST_F(LvPlannerDwgVariablesTest, SoldierSidesFollowTheSoldierFlagWhenTheSidesNameIsNotARow)
{
    // A name that is no row of the soldier course table ("None", "All
    // Sides") leaves the sides to the flag; a row's name, case ignored,
    // gives that row, whatever the flag says.
    const struct {
        const char* sides;
        bool soldier;
        int expected;
    } cases[] = {
        {"All round", false, 0}, {"All round", true, 1}, {"None", true, 0},
        {"all sides", false, 1},
    };
    for (const auto& c : cases) {
        app->m_PaverEnableSoldier = c.soldier;
        app->m_PaverSoldierSides = c.sides;
        Make(true);
        EXPECT_EQ(dwg->SoldierSides(), c.expected) << c.sides << " " << c.soldier;
        EXPECT_EQ(dwg->SoldierCourse(), c.expected != 0) << c.sides << " " << c.soldier;
        KtTblDrawing::SetActive(nullptr);
        dwg.reset();
    }
}

// ---- Planner values and segment widths --------------------------------------------------

using LvPlannerValuesTest = LvPlannerDwgFixture;

TEST_F(LvPlannerValuesTest, ThePathEdgingWidthLeavesTheSegmentWidthsAlone)
{
    Make(true);
    const double w = 5;
    dwg->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &w);
    EXPECT_DOUBLE_EQ(dwg->PlannerValue(2), 5);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 4);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 4);
}

TEST_F(LvPlannerValuesTest, APathWidthSetsBothSegmentWidthsAndRemembersTheOldOnes)
{
    Make(true);
    const double w = -30;
    dwg->SetPlannerValue(LvPlannerDwg::kPathWidth, &w);
    EXPECT_DOUBLE_EQ(dwg->PlannerValue(1), -30);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 30);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 30);
    dwg->RestoreSegmentWidths();
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 4);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 4);
}

TEST_F(LvPlannerValuesTest, AKindOutsideTheValuesOrNoValueSetsTheSegmentWidthsFromTheStoredValue)
{
    Make(true);
    // No value: the stored mulch depth (3 in) becomes the segment width.
    dwg->SetPlannerValue(LvPlannerDwg::kMulchDepth, nullptr);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 3);
    const double w = 9;
    dwg->SetPlannerValue(12, &w);
    EXPECT_DOUBLE_EQ(dwg->SegmentStartWidth(), 0);
    EXPECT_DOUBLE_EQ(dwg->SegmentEndWidth(), 0);
    EXPECT_DOUBLE_EQ(dwg->PlannerValue(12), 0);
}

// ---- Legend keys -------------------------------------------------------------------

using LvLegendKeyTest = LvPlannerDwgFixture;

TEST_F(LvLegendKeyTest, KeysAreRepeatedLettersOrNumbers)
{
    Make(true);
    const struct {
        int n;
        const char* letters;
        const char* number;
    } cases[] = {{1, "A", "1"}, {2, "B", "2"}, {26, "Z", "26"}, {27, "AA", "27"}, {28, "BB", "28"},
        {52, "ZZ", "52"}, {53, "AAA", "53"}};
    for (const auto& c : cases) {
        dwg->SetDisplayKeyAsLetter(1);
        EXPECT_EQ(dwg->LegendKey(c.n), c.letters) << c.n;
        // Only bit 0 chooses letters.
        dwg->SetDisplayKeyAsLetter(2);
        EXPECT_EQ(dwg->LegendKey(c.n), c.number) << c.n;
    }
}

// ---- Save and the greenhouse ------------------------------------------------------------

class LvRecordingDwg : public LvPlannerDwg {
public:
    using LvPlannerDwg::LvPlannerDwg;
    int SaveToGreenhouse(bool quick) override
    {
        greenhouseSaves.push_back(quick);
        return 1;
    }
    std::vector<bool> greenhouseSaves;
};

class LvPlannerSaveTest : public LvPlannerDwgFixture {
protected:
    void SetUp() override
    {
        LvPlannerDwgFixture::SetUp();
        ASSERT_EQ(KtIni::SetIndex(kMeasurementSystem, 1, true), KT_STATUS_OK);
        drawing = std::make_unique<LvRecordingDwg>(app.get(), nullptr, 0);
        ASSERT_TRUE(drawing->Create());
        KtTblDrawing::SetActive(drawing.get());
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        drawing.reset();
        LvPlannerDwgFixture::TearDown();
    }
    // Saves to path as the document does: the drawing written, then, once
    // its file is in place, told so; the greenhouse writes seen in between
    // go to beforeInPlace.
    int SaveAs(const std::string& path, uint32_t flags = 0)
    {
        PfMemFile bytes;
        KtDwgFileInfo info;
        info.path = path;
        info.file = &bytes;
        info.flags = flags | kFileNoRecent;
        const int saved = drawing->Save(&info);
        beforeInPlace = drawing->greenhouseSaves;
        if (saved) {
            info.file = nullptr;
            drawing->FileSaved(info);
        }
        return saved;
    }
    std::vector<bool> beforeInPlace;
    std::unique_ptr<LvRecordingDwg> drawing;
};

TEST_F(LvPlannerSaveTest, TheGreenhouseIsWrittenAfterASaveUnderADrawingExtensionInAnyCase)
{
    const struct {
        const char* path;
        bool greenhouse;
    } cases[] = {
        {"/home/u/Patio.vdn", true},
        {"/home/u/Patio.DWG", true},
        {"/home/u/Patio.Dxf", true},
        {"/home/u/Patio.dwf", true},
        {"/home/u/Patio.zvf", true},
        {"/home/u/Patio.txt", false},
        {"/home/u/Patio.vdn.bak", false},
        {"/home/u/my.dwg.files/Patio", false},
        {"/home/u/Patio.vdnx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        drawing->greenhouseSaves.clear();
        ASSERT_EQ(SaveAs(c.path), 1);
        EXPECT_TRUE(beforeInPlace.empty()) << "the greenhouse is written before the file is in place";
        EXPECT_EQ(drawing->greenhouseSaves, c.greenhouse ? std::vector<bool>{false} : std::vector<bool>{});
    }
}

TEST_F(LvPlannerSaveTest, AFailedSaveOrTheAutoSaveCopyLeavesTheGreenhouseAlone)
{
    // No output file: nothing written, no greenhouse.
    KtDwgFileInfo none;
    none.path = "/home/u/Patio.vdn";
    EXPECT_EQ(drawing->Save(&none), 0);
    EXPECT_TRUE(drawing->greenhouseSaves.empty());
    // The auto-save copy is written with the copy flag.
    EXPECT_EQ(SaveAs("/home/u/Patio.AutoBackup.vdn", kFileCopy), 1);
    EXPECT_TRUE(drawing->greenhouseSaves.empty());
}

// ---- Targets -------------------------------------------------------------------------

using LvPlannerTargetsTest = LvPlannerDwgFixture;

struct Visits {
    std::vector<KtDbEntity*> seen;
    bool deleteEach = false;
};

int Visit(LvPlannerDwg* /*drawing*/, KtDbEntity* entity, void* context)
{
    static_cast<Visits*>(context)->seen.push_back(entity);
    return 0;
}

TEST_F(LvPlannerTargetsTest, WithoutASelectionEveryEntityOnAVisibleLayerIsATarget)
{
    Make(true);
    KtDbLine* a = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
    KtDbLine* hidden = Add(new KtDbLine(KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0)));
    KtDbLine* b = Add(new KtDbLine(KtGePoint3d(0, 9, 0), KtGePoint3d(10, 9, 0)));
    // The Picture layer switched off.
    dwg->Layers()->MoveToLayer(hidden, LvLayers::kPicture);
    auto* layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    ASSERT_TRUE(layers->SetState(hidden->Layer(), KtLayer::kMasked));
    ASSERT_TRUE(layers->IsLayerMasked(hidden->Layer()));
    Visits visits;
    EXPECT_EQ(dwg->ForEachTarget(&Visit, &visits), 2);
    EXPECT_EQ(visits.seen, (std::vector<KtDbEntity*>{a, b}));

    // With a selection: the selection alone.
    Select(b);
    Visits selected;
    EXPECT_EQ(dwg->ForEachTarget(&Visit, &selected), 1);
    EXPECT_EQ(selected.seen, std::vector<KtDbEntity*>{b});
}

int AddAnother(LvPlannerDwg* drawing, KtDbEntity* entity, void* context)
{
    Visit(drawing, entity, context);
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    line->AddToDwg(drawing->EntityHost(), nullptr, 0);
    return 0;
}

TEST_F(LvPlannerTargetsTest, EntitiesAddedByTheCallbackAreNotVisited)
{
    Make(true);
    KtDbLine* a = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
    KtDbLine* b = Add(new KtDbLine(KtGePoint3d(0, 9, 0), KtGePoint3d(10, 9, 0)));
    Visits visits;
    EXPECT_EQ(dwg->ForEachTarget(&AddAnother, &visits), 2);
    EXPECT_EQ(visits.seen, (std::vector<KtDbEntity*>{a, b}));
}

// ---- Selection tests ------------------------------------------------------------------

using LvPlannerSelectionTest = LvPlannerDwgFixture;

TEST_F(LvPlannerSelectionTest, APlannerPolyCountsAmongMoreThanOneSelectedEntity)
{
    Make(true);
    KtDbPoly* area = Add(MakeArea({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    ASSERT_NE(area, nullptr);
    KtDbLine* line = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
    Select(area);
    EXPECT_FALSE(dwg->SelectionHasPlannerPoly());
    Select(line);
    EXPECT_TRUE(dwg->SelectionHasPlannerPoly());
}

TEST_F(LvPlannerSelectionTest, AnEntityWithoutTheExistingMarkIsUnmarked)
{
    Make(true);
    KtDbLine* a = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
    KtDbLine* b = Add(new KtDbLine(KtGePoint3d(0, 9, 0), KtGePoint3d(10, 9, 0)));
    ASSERT_TRUE(dwg->Fields()->SetValue(a, 16, true));
    Select(a);
    EXPECT_FALSE(dwg->SelectionHasUnmarkedObject());
    Select(b);
    EXPECT_TRUE(dwg->SelectionHasUnmarkedObject());
}

// ---- Property groups -----------------------------------------------------------------

using LvPlannerGroupsTest = LvPlannerDwgFixture;

TEST_F(LvPlannerGroupsTest, EachGroupStartsWithThePenByLayerAndTheHatchOfItsDefaults)
{
    Make(true);
    for (int g = 0; g < 13; ++g) {
        SCOPED_TRACE(g);
        const KtProperty* record = dwg->GroupProperty(g);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->PenColor(dwg.get()), -1);
        // Grass, Paver, Weed Barrier and Mulch hatch; the others are unfilled.
        const bool hatched = g >= 1 && g <= 4;
        EXPECT_EQ(record->PatternMethod(), hatched ? 2 : 0);
        const double scales[13] = {15, 10, 5, 125, 125, 15, 15, 15, 15, 15, 15, 15, 15};
        EXPECT_DOUBLE_EQ(record->HatchScale(), scales[g]);
    }
    EXPECT_EQ(dwg->GroupProperty(13), nullptr);
    EXPECT_EQ(dwg->GroupProperty(-1), nullptr);
}

} // namespace

namespace {

TEST_F(LvPlannerGroupsTest, SwitchingGroupsBringsBackTheFillEachGroupWasLeftWith)
{
    Make(true);
    // Where the application's setters store: the active drawing's variables.
    KtTblCurrentTarget target;
    KtAppCurrentTarget* before = KtAppSetCurrentTarget(&target);
    dwg->SetPropertyGroup(LvApp::kPaver);
    KtProperty paver(dwg.get());
    EXPECT_EQ(paver.PatternMethod(), 2);
    EXPECT_DOUBLE_EQ(dwg->HatchEntityScale(), 5);
    // The user turns the paver fill off while the Paver group is current.
    dwg->SetPatternMethod(0);
    dwg->PropertyChanged();
    dwg->SetPropertyGroup(LvApp::kMulch);
    KtProperty mulch(dwg.get());
    EXPECT_EQ(mulch.PatternMethod(), 2);
    EXPECT_DOUBLE_EQ(dwg->HatchEntityScale(), 125);
    dwg->SetPropertyGroup(LvApp::kPaver);
    KtProperty back(dwg.get());
    EXPECT_EQ(back.PatternMethod(), 0);
    EXPECT_DOUBLE_EQ(dwg->HatchEntityScale(), 5);
    KtAppSetCurrentTarget(before);
}

} // namespace

namespace {

// Inserts of definitions named for the test; the definitions outlive the
// drawing's inserts.
class LvPlannerSymbolsTest : public LvPlannerDwgFixture {
protected:
    KtDbInsert* Insert(const char* name, int objectId)
    {
        // An insert's catalogue object is its definition's.
        KtDbSymbol* definition = nullptr;
        for (auto& symbol : symbols)
            if (symbol->Name() == name && symbol->ObjectID() == objectId)
                definition = symbol.get();
        if (!definition) {
            symbols.push_back(std::make_unique<KtDbSymbol>());
            definition = symbols.back().get();
            definition->SetName(name);
            definition->SetObjectID(objectId);
        }
        auto* insert = new KtDbInsert;
        EXPECT_TRUE(insert->SetDefinition(definition));
        return insert;
    }
    // Into the main list as it is, bound to its test definition.
    KtDbInsert* Put(KtDbInsert* insert)
    {
        dwg->GetListMain()->Add(insert);
        return insert;
    }
    void TearDown() override
    {
        LvPlannerDwgFixture::TearDown();
        symbols.clear();
    }
    std::vector<std::unique_ptr<KtDbSymbol>> symbols;
};

TEST_F(LvPlannerSymbolsTest, SeveralInsertsOfOneSymbolNameAreOneSymbol)
{
    Make(true);
    KtDbInsert* a = Put(Insert("Rose", 3));
    KtDbInsert* b = Put(Insert("Rose", 4));
    KtDbInsert* other = Put(Insert("rose", 3));
    Select(a);
    // One insert alone is no set of one symbol.
    EXPECT_FALSE(dwg->SelectionIsOneSymbolName());
    Select(b);
    EXPECT_TRUE(dwg->SelectionIsOneSymbolName());
    // The names compare with their letter case.
    Select(other);
    EXPECT_FALSE(dwg->SelectionIsOneSymbolName());
}

TEST_F(LvPlannerSymbolsTest, TheCommonSymbolSharesTheFirstInsertsName)
{
    // Inserts without a catalogue object: the names decide.
    Make(true);
    KtDbInsert* first = Put(Insert("Rose", -1));
    KtDbInsert* sameName = Put(Insert("Rose", -1));
    KtDbInsert* otherCase = Put(Insert("rose", -1));
    KtDbLine* line = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    Select(first);
    EXPECT_EQ(dwg->CommonSelectedSymbol(), first);
    Select(line);
    Select(sameName);
    // The last insert accepted; the line is passed over.
    EXPECT_EQ(dwg->CommonSelectedSymbol(), sameName);
    Select(otherCase);
    EXPECT_EQ(dwg->CommonSelectedSymbol(), nullptr);
}

TEST_F(LvPlannerSymbolsTest, OnlyAPictureOrABitmapHatchIsAPictureFill)
{
    Make(true);
    KtDbPoly* area = Add(MakeArea({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    EXPECT_FALSE(dwg->HasPictureFill(area));
    KtDbInsert* insert = Put(Insert("Rose", -1));
    // No definition and no catalogue object: no picture.
    EXPECT_FALSE(dwg->HasPictureFill(insert));
    EXPECT_FALSE(dwg->HasPictureFill(nullptr));
}

// The thumbnail: the drawing as a JPEG picture of the picture export's
// size, read back into the image; a size of none makes no thumbnail.
class LvPlannerThumbnailTest : public LvPlannerDwgFixture {};

TEST_F(LvPlannerThumbnailTest, TheThumbnailIsThePictureOfTheExportSize)
{
    Make(true);
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 50, 0)));
    const int saved[] = {KtIni::GetIndex(kImageSaveWidth), KtIni::GetIndex(kImageSaveHeight)};
    KtIni::SetIndex(kImageSaveWidth, 96);
    KtIni::SetIndex(kImageSaveHeight, 40);
    LvBmp image;
    EXPECT_TRUE(dwg->MakeThumbnail(image, 0));
    EXPECT_TRUE(image.isImage());
    EXPECT_EQ(image.Width(), 96);
    EXPECT_EQ(image.Height(), 40);
    // No view window to take the size of: nothing is made, the image kept.
    KtIni::SetIndex(kImageSaveWidth, -1);
    EXPECT_FALSE(dwg->MakeThumbnail(image, 0));
    EXPECT_EQ(image.Width(), 96);
    KtIni::SetIndex(kImageSaveWidth, saved[0]);
    KtIni::SetIndex(kImageSaveHeight, saved[1]);
}

} // namespace
