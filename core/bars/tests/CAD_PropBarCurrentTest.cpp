// The drawing's current properties and the property bar: the setters write
// the drawing's variables and the bar's controls follow the active drawing
// only; a property chosen on the bar goes to every selected entity in one
// undo step; bad values leave everything as it was.
#include "core/bars/CAD_PropBarCurrent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppCurrent.h"
#include "core/app/KtAppRoad.h"
#include "core/bars/KtBar.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlTable.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbText.h"
#include "core/polys/KtDbPoly.h"
#include "core/services/KtServices.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtVar.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// The cast gives the smallest 32-bit int, -2147483648, so the marker lies far below -1 and -2, the
// rows By-Layer and By-Symbol use, and cannot be mistaken for either.
constexpr int kNoValue = int(0x80000000u);
// NaN compares false with everything, so a test such as x < limit does not catch it; it needs its
// own case next to the infinities.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The property bar's control ids.
constexpr int kLayer = 2676, kColor = 2674, kStyle = 2679, kWidth = 2680, kPattern = 2677, kSolid = 2678,
              kHatch = 2675, kHatchScale = 2859, kGradient = 3274, kGradientType = 2861, kBitmap = 3199;

// Opens two inputs of the setters to the tests: the application flags and the answer to whether
// By-Layer may be chosen. SetUp installs it as the application's commands, so the code under test
// reads these values.
class PropApp : public KtApp {
public:
    // Replaces the whole flag word instead of adding bits, so passing 0 clears whatever an earlier
    // step set.
    void SetAppFlags(uint32_t flags) { m_appFlags = flags; }
    int AllowByLayer() override { return allowByLayer; }
    // With 1 the colour control's row equals the stored colour; with 0 the row is shifted by one.
    int allowByLayer = 1;
};

// The hatch scale field, as a member would make it.
class ScaleField : public KtCtlData {
public:
    using KtCtlData::KtCtlData;
    bool Init() override { return true; }
};

// A property bar holding the table controls and the hatch scale field the
// setters update, found by id as the bar's typed finders find them.
class TestPropertyBar : public KtBar {
public:
    // The bar number 3 is the one SetUp registers the bar under and TearDown removes it by.
    TestPropertyBar() : KtBar("Property", 3, "Property")
    {
        // Every id above except kHatchScale gets a table. The scale is a number, so it is made as
        // a field and found through FindData.
        for (int id : {kLayer, kColor, kStyle, kWidth, kPattern, kSolid, kHatch, kGradient, kGradientType, kBitmap})
            tables[id] = std::make_unique<KtCtlTable>(id);
        scale = std::make_unique<ScaleField>(kHatchScale);
    }
    KtCtl* FindTable(int id) override
    {
        // An id without a table gives null, so the code under test sees a bar that lacks the
        // control. find is used because operator[] would insert an empty entry.
        auto it = tables.find(id);
        return it != tables.end() ? it->second.get() : nullptr;
    }
    KtCtl* FindData(int id) override { return id == kHatchScale ? scale.get() : nullptr; }
    // at() throws for an id the bar does not hold, so a wrong id in a test fails at once instead
    // of reading as some row.
    int Row(int id) const { return tables.at(id)->GetRow(); }
    double Scale() const
    {
        // GetNumber fills three numbers and the scale is the first. Starting from zero keeps the
        // result defined even if the field writes nothing.
        double x = 0, y = 0, z = 0;
        scale->GetNumber(&x, &y, &z);
        return x;
    }

    // The bar owns its controls, so they live until TearDown deletes the bar.
    std::map<int, std::unique_ptr<KtCtlTable>> tables;
    std::unique_ptr<ScaleField> scale;
};

// The command the host reports as the active one.
class IdCommand : public KtCmd {
public:
    // The id is all the tests need of a command: 101 stands for direct selection, and 2000 is used
    // as some other command.
    explicit IdCommand(int id) { SetCommandID(id); }
};

// Lets a test choose the running command. The pointer is not owned and null means no command; the
// tests point it at a local command and set it back to null before that local goes away.
class ActiveCommandHost : public KtCmdHost {
public:
    KtCmd* ActiveCommand() override { return command; }
    KtCmd* command = nullptr;
};

// Escape held for every look; every question answered as the test says.
class EscapeHost : public KtAppRoadHost {
public:
    bool IsEscapeDown() override { return held; }
    // Stays as set however often it is read, so the number of question boxes shows whether the
    // code asks again while the key is still down.
    bool held = false;
};

// The document marks a drawing's change asks for, in order.
class MarksHost : public KtDwgHost {
public:
    // Only records the call and passes nothing on, so the list holds exactly the requests made
    // while this host is installed.
    void SetModified(KtDwg& drawing, bool modified) override { marks.push_back({&drawing, modified}); }
    std::vector<std::pair<KtDwg*, bool>> marks;
};

// The property bar as the setters see it, noting each time they ask the
// content bar to follow.
class ContentFollowBar : public KtAppPropertyBar {
public:
    void ShowRow(int, int) override {}
    void ShowNumber(int, double) override {}
    void ShowPattern(int) override {}
    void UpdateContentBar() override { asked = true; }
    void SetLayer(KtTblDrawing*, int) override {}
    // Set by UpdateContentBar and never cleared here, so a test has to reset it before each case.
    bool asked = false;
};

// Gives each test an application, an active drawing, a second drawing that is not active and a
// registered property bar. Much of this is installed through global setters, so each earlier value
// is kept in a "Before" member and put back by TearDown.
class CAD_PropBarCurrentTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        // The commands installed before the test are saved here, before PropApp exists. The second
        // call's result is not kept, since by then only the null set here is being replaced.
        m_commandsBefore = KtSetAppCommands(nullptr);
        m_propApp = std::make_unique<PropApp>();
        KtSetAppCommands(m_propApp.get());
        KtInstallServices();
        m_dwg = MakeDrawing();
        m_other = MakeDrawing();
        // Only m_dwg is active. m_other exists so that tests can show that writing to an inactive
        // drawing leaves the bar alone.
        KtTblDrawing::SetActive(m_dwg.get());
        ASSERT_TRUE(m_propApp->GetBars());
        // The fixture keeps ownership of the bar after registering it: TearDown unregisters it and
        // then deletes it.
        m_bar = new TestPropertyBar;
        ASSERT_EQ(m_propApp->GetBars()->Register(m_bar, 3), 3);
        m_hostBefore = KtSetCmdHost(&m_host);
    }
    // Takes things down in roughly the reverse order of SetUp. The bar is unregistered before it
    // is deleted and while the application holding the bars still exists, and the active drawing
    // is cleared before the drawings are destroyed, so no global is left pointing at a dead
    // object.
    void TearDown() override
    {
        KtSetCmdHost(m_hostBefore);
        m_propApp->GetBars()->Unregister(3, m_bar);
        delete m_bar;
        KtTblDrawing::SetActive(nullptr);
        m_other.reset();
        m_dwg.reset();
        KtRemoveServices();
        m_propApp.reset();
        KtSetAppCommands(m_commandsBefore);
        KtSetNumberSettingSource(m_numbersBefore);
        KtUtilTest::TearDown();
    }
    static std::unique_ptr<KtDwg> MakeDrawing()
    {
        auto dwg = std::make_unique<KtDwg>();
        dwg->Create();
        return dwg;
    }
    // The active drawing's variables, by reference. Writing through it bypasses the setters:
    // nothing is checked and the bar is not told, which the tests use to plant starting values and
    // bad ones.
    KtVar& Var() { return m_dwg->Variables(); }
    KtDbEntity* AddLine(double y)
    {
        auto* line = new KtDbLine(KtGePoint3d(0, y, 0), KtGePoint3d(10, y, 0));
        line->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return line;
    }
    KtDbEntity* AddArc()
    {
        auto* arc = new KtDbArc(KtGePoint3d(5, 5, 0), 2, KtGeAngle(0.3), KtGeAngle(2.1));
        arc->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return arc;
    }
    KtDbEntity* AddPoly()
    {
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
        KtGePoly header;
        header.m_count = static_cast<std::uint32_t>(points.size());
        // The header only points into the local vector, so points has to stay alive and unchanged
        // until SetPOLY returns.
        header.m_points = points.data();
        auto* poly = new KtDbPoly();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns a pointer.
        EXPECT_EQ(poly->SetPOLY(header), KT_STATUS_OK);
        poly->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return poly;
    }
    KtDbEntity* AddText()
    {
        auto* text = new KtDbText();
        text->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return text;
    }
    // The elements of a braced list are evaluated from left to right, so the entities are always
    // added and returned as line, arc, polyline, text.
    std::vector<KtDbEntity*> FourKinds() { return {AddLine(1), AddArc(), AddPoly(), AddText()}; }
    void Select(const std::vector<KtDbEntity*>& entities) { KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent(entities); }
    // Looks the entity's pen up in the active drawing's pen table, asking for the colour only. If
    // the lookup fails the test is marked failed and kNoValue comes back, which matches no colour
    // the tests apply.
    int ColourOf(KtDbEntity* e)
    {
        int32_t colour = kNoValue;
        EXPECT_TRUE(m_dwg->EntityHost()->GetActuals(e->Pen(), &colour, nullptr, nullptr));
        return colour;
    }
    // count new lines selected and table set to value with Escape held, the
    // abort question answered with answer; the lines.
    std::vector<KtDbEntity*> ApplyWithEscapeHeld(int count, int table, int value, PfMessageAnswer answer)
    {
        std::vector<KtDbEntity*> lines;
        // Line i lies at y = i, so the index in the returned list also tells the order in which
        // the lines were selected.
        for (int i = 0; i < count; ++i)
            lines.push_back(AddLine(i));
        Select(lines);
        EscapeHost escape;
        escape.held = true;
        // The application now points at a local object, so the road host is taken out again before
        // this function returns.
        m_propApp->SetRoad(nullptr, &escape);
        // The base fixture's m_out gives this answer to message boxes and collects them in boxes,
        // where the tests count them.
        m_out.answer = answer;
        CAD_PropBarApplyToSelection(m_dwg.get(), table, value);
        m_propApp->SetRoad(nullptr, nullptr);
        return lines;
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtAppCommands* m_commandsBefore = nullptr;
    std::unique_ptr<PropApp> m_propApp;
    std::unique_ptr<KtDwg> m_dwg, m_other;
    TestPropertyBar* m_bar = nullptr;
    ActiveCommandHost m_host;
    KtCmdHost* m_hostBefore = nullptr;
};

// ---- The setters ---------------------------------------------------------------------

TEST_F(CAD_PropBarCurrentTest, APenColourIsStoredAndShownAndTheNoValueMarkerChangesNothing)
{
    m_propApp->SetPenColor(5);
    EXPECT_EQ(Var().PenColor, 5);
    EXPECT_EQ(m_bar->Row(kColor), 5);
    // The marker has to be refused while -1 and -2 below are stored, so a check that simply
    // refused negative numbers would fail this test.
    m_propApp->SetPenColor(kNoValue);
    EXPECT_EQ(Var().PenColor, 5);
    EXPECT_EQ(m_bar->Row(kColor), 5);
    // By-Layer and By-Symbol are the colour table's first two rows.
    m_propApp->SetPenColor(-1);
    EXPECT_EQ(Var().PenColor, -1);
    m_propApp->SetPenColor(-2);
    EXPECT_EQ(Var().PenColor, -2);
}

TEST_F(CAD_PropBarCurrentTest, WithoutByLayerTheColourControlsRowStartsAtTheTablesFirstRow)
{
    // The drawing still stores 5; only the control's row moves, by the table's first row: 5 + (-1)
    // = 4.
    m_propApp->allowByLayer = 0;
    m_propApp->SetPenColor(5);
    EXPECT_EQ(Var().PenColor, 5);
    // The colour table's rows start at By-Layer, -1.
    EXPECT_EQ(m_bar->Row(kColor), 4);
}

TEST_F(CAD_PropBarCurrentTest, StyleWidthAndFillValuesGoToTheirVariablesAndControls)
{
    // The six values all differ, so a setter that wrote to another one's variable or control would
    // show up.
    m_propApp->SetPenStyle(2);
    m_propApp->SetPenWidth(3);
    m_propApp->SetPatternColor(12);
    m_propApp->SetPatternHatch(4);
    m_propApp->SetPatternGradient(40);
    m_propApp->SetPatternGradientType(9);
    EXPECT_EQ(Var().PenStyle, 2);
    EXPECT_EQ(Var().PenWidth, 3);
    EXPECT_EQ(Var().FillColor, 12);
    EXPECT_EQ(Var().HatchStyle, 4);
    EXPECT_EQ(Var().FillGradient, 40);
    EXPECT_EQ(Var().GradientType, 9);
    EXPECT_EQ(m_bar->Row(kStyle), 2);
    EXPECT_EQ(m_bar->Row(kWidth), 3);
    EXPECT_EQ(m_bar->Row(kSolid), 12);
    EXPECT_EQ(m_bar->Row(kHatch), 4);
    EXPECT_EQ(m_bar->Row(kGradient), 40);
    EXPECT_EQ(m_bar->Row(kGradientType), 9);
}

TEST_F(CAD_PropBarCurrentTest, AHatchScaleNearZeroChangesNothingAndTwoIsTheEntityScale)
{
    const double hatchScale = Var().HatchScale;
    // Starts from 3 so that a refusal, which leaves 3, can be told from a write of the tiny value
    // or of a default.
    Var().HatchEntityScale = 3;
    m_propApp->SetPatternHatchScale(0.0000005);
    EXPECT_DOUBLE_EQ(Var().HatchEntityScale, 3);
    m_propApp->SetPatternHatchScale(2);
    EXPECT_DOUBLE_EQ(Var().HatchEntityScale, 2);
    // The drawing has two scales. The setter writes HatchEntityScale only, and HatchScale keeps
    // the value read at the start.
    EXPECT_DOUBLE_EQ(Var().HatchScale, hatchScale);
    EXPECT_DOUBLE_EQ(m_bar->Scale(), 2);
}

TEST_F(CAD_PropBarCurrentTest, AGradientTypeOfNoValueIsStored)
{
    // Unlike the colour, style and width setters, this one does not treat the marker as "change
    // nothing": it stores it.
    m_propApp->SetPatternGradientType(kNoValue);
    EXPECT_EQ(Var().GradientType, kNoValue);
}

TEST_F(CAD_PropBarCurrentTest, SetPatternWithAHatchLeavesMethodHatchAndTheDrawingsScale)
{
    // Written straight to the variable, so the bar has not seen 7.5 yet. It can reach the scale
    // field only through the SetPattern call with a hatch.
    Var().HatchEntityScale = 7.5;
    m_propApp->SetPattern(m_dwg.get(), 2, 6);
    EXPECT_EQ(Var().PatternMethod, 2);
    EXPECT_EQ(Var().HatchStyle, 6);
    EXPECT_EQ(m_bar->Row(kPattern), 2);
    EXPECT_EQ(m_bar->Row(kHatch), 6);
    EXPECT_DOUBLE_EQ(m_bar->Scale(), 7.5);
}

TEST_F(CAD_PropBarCurrentTest, SetPatternWithAUserDefinedFillSetsOnlyTheMethod)
{
    Var().FillColor = 3;
    Var().HatchStyle = 2;
    Var().FillGradient = 5;
    // Method 4 has no value variable, so the 9 must end up nowhere. Colour, hatch and gradient
    // keep 3, 2 and 5, and the texture stays 0 as in a new drawing.
    m_propApp->SetPattern(m_dwg.get(), 4, 9);
    EXPECT_EQ(Var().PatternMethod, 4);
    EXPECT_EQ(Var().FillColor, 3);
    EXPECT_EQ(Var().HatchStyle, 2);
    EXPECT_EQ(Var().FillGradient, 5);
    EXPECT_EQ(Var().Texture, 0);
}

TEST_F(CAD_PropBarCurrentTest, TheFormsWithADrawingWriteThatDrawingAndLeaveTheActiveOneAndTheBar)
{
    Var().PatternMethod = 0;
    Var().FillColor = 3;
    // The controls are first brought in line with the active drawing, so any row that follows the
    // other drawing's 1 and 17 is noticed.
    m_bar->tables[kPattern]->SetRow(0);
    m_bar->tables[kSolid]->SetRow(3);
    m_propApp->SetPattern(m_other.get(), 1, 17);
    EXPECT_EQ(m_other->Variables().PatternMethod, 1);
    EXPECT_EQ(m_other->Variables().FillColor, 17);
    EXPECT_EQ(Var().PatternMethod, 0);
    EXPECT_EQ(Var().FillColor, 3);
    EXPECT_EQ(m_bar->Row(kPattern), 0);
    EXPECT_EQ(m_bar->Row(kSolid), 3);

    // A pen of the other drawing's pen table.
    const int32_t pen = m_other->EntityHost()->Merge(6, 2, 1);
    Var().PenColor = 1;
    m_propApp->SetPen(m_other.get(), pen);
    EXPECT_EQ(m_other->Variables().PenColor, 6);
    EXPECT_EQ(m_other->Variables().PenWidth, 2);
    EXPECT_EQ(m_other->Variables().PenStyle, 1);
    EXPECT_EQ(Var().PenColor, 1);
    EXPECT_NE(m_bar->Row(kColor), 6);

    // The active drawing's own pen shows on the bar.
    const int32_t own = m_dwg->EntityHost()->Merge(4, 3, 2);
    m_propApp->SetPen(m_dwg.get(), own);
    EXPECT_EQ(Var().PenColor, 4);
    EXPECT_EQ(m_bar->Row(kColor), 4);
    EXPECT_EQ(m_bar->Row(kWidth), 3);
    EXPECT_EQ(m_bar->Row(kStyle), 2);
}

// ---- Bad values --------------------------------------------------------------------

TEST_F(CAD_PropBarCurrentTest, PenRowsNoTableHoldsLeaveTheCurrentValues)
{
    Var().PenColor = 5;
    Var().PenStyle = 1;
    Var().PenWidth = 2;
    // -3 is the first row below By-Symbol (-2), and the other two are the ends of the int range,
    // where arithmetic on the row before the check could overflow.
    for (int bad : {-3, 0x7FFFFFFF, kNoValue}) {
        m_propApp->SetPenColor(bad);
        m_propApp->SetPenStyle(bad);
        m_propApp->SetPenWidth(bad);
        EXPECT_EQ(Var().PenColor, 5) << bad;
        EXPECT_EQ(Var().PenStyle, 1) << bad;
        EXPECT_EQ(Var().PenWidth, 2) << bad;
        // The starting values went straight into the variables and every setter call was refused,
        // so the control still has the no-value row it was made with.
        EXPECT_EQ(m_bar->Row(kColor), kNoValue) << bad;
    }
}

TEST_F(CAD_PropBarCurrentTest, FillRowsBelowEveryTableAreRefused)
{
    Var().FillColor = 6;
    Var().HatchStyle = 3;
    Var().FillGradient = 4;
    // -1 is refused here although pens accept it as By-Layer: the fill setters take no negative
    // row.
    for (int bad : {-3, -1, kNoValue}) {
        m_propApp->SetPatternColor(bad);
        m_propApp->SetPatternHatch(bad);
        m_propApp->SetPatternGradient(bad);
        m_propApp->SetPatternBitmap(bad);
        EXPECT_EQ(Var().FillColor, 6) << bad;
        EXPECT_EQ(Var().HatchStyle, 3) << bad;
        EXPECT_EQ(Var().FillGradient, 4) << bad;
        // A new drawing's bitmap is 0, so 0 here means that none of the bad rows was stored.
        EXPECT_EQ(Var().FillBitmap, 0) << bad;
    }
    m_propApp->SetPatternBitmap(2);
    EXPECT_EQ(Var().FillBitmap, 2);
    EXPECT_EQ(m_bar->Row(kBitmap), 2);
}

TEST_F(CAD_PropBarCurrentTest, FillRowsPastTheirTablesAreRefusedAndTheLastRowsAreTaken)
{
    // The palette holds 256 solid colours, rows 0 to 255; the hatch table
    // the 17 built-in hatches, rows 1 to 17 (user hatches would follow).
    Var().FillColor = 6;
    Var().HatchStyle = 3;
    Var().FillGradient = 4;
    m_bar->tables[kSolid]->SetRow(6);
    m_bar->tables[kHatch]->SetRow(3);
    m_bar->tables[kGradient]->SetRow(4);
    // 256 is the first row past the palette's last, 255. Row 0 is absent from this list because it
    // is valid for both colours and gradients.
    for (int bad : {256, 0x7FFFFFFF}) {
        m_propApp->SetPatternColor(bad);
        m_propApp->SetPatternGradient(bad);
        // The three-argument form has to apply the same limit to the value it passes on. The
        // checks cover the colour and its control, not the method.
        m_propApp->SetPattern(m_dwg.get(), 1, bad);
        EXPECT_EQ(Var().FillColor, 6) << bad;
        EXPECT_EQ(Var().FillGradient, 4) << bad;
        EXPECT_EQ(m_bar->Row(kSolid), 6) << bad;
        EXPECT_EQ(m_bar->Row(kGradient), 4) << bad;
    }
    // Hatch rows start at 1, so 0 is refused here although it is a good colour row; 18 is the
    // first past the 17 built-in ones.
    for (int bad : {0, 18, 0x7FFFFFFF}) {
        m_propApp->SetPatternHatch(bad);
        m_propApp->SetPattern(m_dwg.get(), 2, bad);
        EXPECT_EQ(Var().HatchStyle, 3) << bad;
        EXPECT_EQ(m_bar->Row(kHatch), 3) << bad;
    }
    m_propApp->SetPatternColor(255);
    m_propApp->SetPatternGradient(0);
    m_propApp->SetPatternHatch(17);
    EXPECT_EQ(Var().FillColor, 255);
    EXPECT_EQ(Var().FillGradient, 0);
    EXPECT_EQ(Var().HatchStyle, 17);
    EXPECT_EQ(m_bar->Row(kSolid), 255);
    EXPECT_EQ(m_bar->Row(kGradient), 0);
    EXPECT_EQ(m_bar->Row(kHatch), 17);
    m_propApp->SetPatternHatch(1);
    EXPECT_EQ(Var().HatchStyle, 1);
}

TEST_F(CAD_PropBarCurrentTest, FillMethodsOutsideTheTableAreRefused)
{
    Var().PatternMethod = 2;
    // The table holds methods 0 to 6, so 7 is the first one past it, and the 6 set after the loop
    // is the last one taken.
    for (int bad : {7, -1, 0x7FFFFFFF, kNoValue}) {
        m_propApp->SetPattern(bad);
        EXPECT_EQ(Var().PatternMethod, 2) << bad;
    }
    m_propApp->SetPattern(6);
    EXPECT_EQ(Var().PatternMethod, 6);
}

TEST_F(CAD_PropBarCurrentTest, HatchScalesThatAreNoFiniteNumberAreRefusedAndAHugeOneIsKept)
{
    Var().HatchEntityScale = 3;
    // 5e-7 and 0.0 are finite but too near zero, the other three are not finite; all of them must
    // leave the 3.
    for (double bad : {kNaN, kInf, -kInf, 5e-7, 0.0}) {
        m_propApp->SetPatternHatchScale(bad);
        EXPECT_DOUBLE_EQ(Var().HatchEntityScale, 3) << bad;
    }
    // There is no upper limit: 1e308 is close to the largest double but still finite, so it is
    // stored unchanged.
    m_propApp->SetPatternHatchScale(1e308);
    EXPECT_DOUBLE_EQ(Var().HatchEntityScale, 1e308);
}

TEST_F(CAD_PropBarCurrentTest, ACurrentLayerNamingNoLayerShowsNoLayerAndNothingBreaks)
{
    // The handle matches no layer of the drawing, so the lookup yields no row. The update must
    // still succeed and show the no-value row instead of using a failed lookup's result as a row.
    m_dwg->SetCurrentLayer(987654);
    EXPECT_EQ(CAD_PropBarUpdate(m_dwg.get()), KT_STATUS_OK);
    EXPECT_EQ(m_bar->Row(kLayer), kNoValue);
    m_dwg->SetCurrentLayer(kNoValue);
    EXPECT_EQ(CAD_PropBarUpdate(m_dwg.get()), KT_STATUS_OK);
}

TEST_F(CAD_PropBarCurrentTest, TheUpdateWithBadRowsInTheVariablesKeepsThemAndShowsTheGoodOnes)
{
    // The bad values are planted directly, since the setters would refuse them. The update only
    // reads: it may skip what it cannot show but must not repair the drawing's variables.
    Var().PenColor = -3;
    Var().PenStyle = 0x7FFFFFFF;
    Var().PenWidth = 1;
    Var().PatternMethod = 7;
    Var().HatchEntityScale = kNaN;
    EXPECT_EQ(CAD_PropBarUpdate(m_dwg.get()), KT_STATUS_OK);
    EXPECT_EQ(Var().PenColor, -3);
    EXPECT_EQ(Var().PenStyle, 0x7FFFFFFF);
    // The good width is shown although colour and style are bad, so one bad value does not end the
    // update early.
    EXPECT_EQ(m_bar->Row(kWidth), 1);
}

// ---- The layer -------------------------------------------------------------------

TEST_F(CAD_PropBarCurrentTest, TheLayerShowsItsRowAndOnlyByLayerPensAreSetAgain)
{
    KtTblSort* layers = m_dwg->GetLayerPtr();
    ASSERT_TRUE(layers);
    const int layer = m_dwg->CurrentLayer();
    // The drawing keeps the current layer as a handle while the control shows a row, so the layer
    // table has to translate between them.
    const int row = layers->FindHandle(layer);
    ASSERT_GE(row, 0);
    // Width is By-Layer (-1) and colour is a plain 5. Only the width depends on the layer, so only
    // its control should be written again.
    Var().PenWidth = -1;
    Var().PenColor = 5;
    // Rows 8 and 9 differ from the drawing's values: a control that is set again changes, and one
    // that is left keeps its odd row.
    m_bar->tables[kWidth]->SetRow(8);
    m_bar->tables[kColor]->SetRow(9);
    CAD_PropBarSetLayer(m_dwg.get(), layer);
    EXPECT_EQ(m_bar->Row(kLayer), row);
    EXPECT_EQ(m_bar->Row(kWidth), -1);
    EXPECT_EQ(m_bar->Row(kColor), 9);
}

TEST_F(CAD_PropBarCurrentTest, WithoutLayerControlsOrForNoLayerTheBarIsLeft)
{
    // 42 is a planted row that each call below must leave in place.
    m_bar->tables[kLayer]->SetRow(42);
    CAD_PropBarSetLayer(m_dwg.get(), kNoValue);
    EXPECT_EQ(m_bar->Row(kLayer), 42);
    // Either flag alone is enough to leave the layer control untouched. SetAppFlags replaces the
    // word, so 0x800 is tried without 0x200000.
    m_propApp->SetAppFlags(0x200000);
    CAD_PropBarSetLayer(m_dwg.get(), m_dwg->CurrentLayer());
    EXPECT_EQ(m_bar->Row(kLayer), 42);
    m_propApp->SetAppFlags(0x800);
    CAD_PropBarSetLayer(m_dwg.get(), m_dwg->CurrentLayer());
    EXPECT_EQ(m_bar->Row(kLayer), 42);
    // Another drawing's layer is not the bar's.
    m_propApp->SetAppFlags(0);
    CAD_PropBarSetLayer(m_other.get(), m_other->CurrentLayer());
    EXPECT_EQ(m_bar->Row(kLayer), 42);
}

// ---- The update ------------------------------------------------------------------

TEST_F(CAD_PropBarCurrentTest, TheUpdateShowsEveryValueOfTheDrawing)
{
    Var().PenColor = 3;
    Var().PenStyle = 2;
    Var().PenWidth = 1;
    Var().PatternMethod = 2;
    Var().FillColor = 11;
    Var().HatchStyle = 5;
    // The update puts HatchScale on the scale field, whereas the hatch scale setter works on
    // HatchEntityScale.
    Var().HatchScale = 4.5;
    Var().FillGradient = 21;
    Var().GradientType = 8;
    EXPECT_EQ(CAD_PropBarUpdate(m_dwg.get()), KT_STATUS_OK);
    EXPECT_EQ(m_bar->Row(kColor), 3);
    EXPECT_EQ(m_bar->Row(kStyle), 2);
    EXPECT_EQ(m_bar->Row(kWidth), 1);
    EXPECT_EQ(m_bar->Row(kPattern), 2);
    EXPECT_EQ(m_bar->Row(kSolid), 11);
    EXPECT_EQ(m_bar->Row(kHatch), 5);
    EXPECT_DOUBLE_EQ(m_bar->Scale(), 4.5);
    EXPECT_EQ(m_bar->Row(kGradient), 21);
    EXPECT_EQ(m_bar->Row(kGradientType), 8);
    EXPECT_EQ(m_bar->Row(kLayer), m_dwg->GetLayerPtr()->FindHandle(m_dwg->CurrentLayer()));
}

TEST_F(CAD_PropBarCurrentTest, TheUpdateOfADrawingThatIsNotActiveLeavesTheBar)
{
    m_other->Variables().PenColor = 6;
    m_bar->tables[kColor]->SetRow(2);
    EXPECT_EQ(CAD_PropBarUpdate(m_other.get()), KT_STATUS_OK);
    EXPECT_EQ(m_bar->Row(kColor), 2);
}

// ---- Applying to the selection -----------------------------------------------------

TEST_F(CAD_PropBarCurrentTest, APenColourGoesToLinesArcsPolylinesAndTextsAndOneUndoRestoresAll)
{
    const std::vector<KtDbEntity*> targets = FourKinds();
    std::vector<int> before;
    for (KtDbEntity* e : targets)
        before.push_back(ColourOf(e));
    // If an entity already had colour 6, neither the change nor its undoing could be seen.
    for (int c : before)
        ASSERT_NE(c, 6);
    Select(targets);
    // The undo step is opened before the change, so that the single Undo below covers all four
    // entities. Table 7 is the pen colour.
    m_dwg->UndoOpen(438);
    CAD_PropBarApplyToSelection(m_dwg.get(), 7, 6);
    for (KtDbEntity* e : targets)
        EXPECT_EQ(ColourOf(e), 6);
    m_dwg->Undo(true);
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(ColourOf(targets[i]), before[i]) << i;
}

TEST_F(CAD_PropBarCurrentTest, ALayerAndAHatchGoToEverySelectedEntity)
{
    const std::vector<KtDbEntity*> targets = FourKinds();
    Select(targets);
    // Table 2 is the layer and table 10 the hatch. The test makes no layer 77; the entities are
    // expected to carry the number as given.
    CAD_PropBarApplyToSelection(m_dwg.get(), 2, 77);
    CAD_PropBarApplyToSelection(m_dwg.get(), 10, 4);
    for (KtDbEntity* e : targets) {
        EXPECT_EQ(e->Layer(), 77);
        // Choosing a hatch also sets the fill method to 2, so the index 4 is read as a hatch.
        EXPECT_EQ(e->Property().PatternMethod(), 2);
        EXPECT_EQ(e->Property().PatternIndex(), 4);
    }
}

TEST_F(CAD_PropBarCurrentTest, TheFillMethodTakesTheDrawingsValueOfThatMethod)
{
    Var().FillColor = 13;
    Var().FillGradient = 22;
    KtDbEntity* line = AddLine(1);
    Select({line});
    // Table 36 carries a method, not a value; the index comes from the drawing's variable for that
    // method. Method 1 takes the 13 of FillColor, method 6 the 22 of FillGradient, and method 4
    // has none and gives 0.
    CAD_PropBarApplyToSelection(m_dwg.get(), 36, 1);
    EXPECT_EQ(line->Property().PatternMethod(), 1);
    EXPECT_EQ(line->Property().PatternIndex(), 13);
    CAD_PropBarApplyToSelection(m_dwg.get(), 36, 6);
    EXPECT_EQ(line->Property().PatternIndex(), 22);
    CAD_PropBarApplyToSelection(m_dwg.get(), 36, 4);
    EXPECT_EQ(line->Property().PatternMethod(), 4);
    EXPECT_EQ(line->Property().PatternIndex(), 0);
}

TEST_F(CAD_PropBarCurrentTest, ATextureGoesOnlyToEntitiesWithAMaterial)
{
    KtDbEntity* text = AddText();
    KtDbEntity* arc = AddArc();
    ASSERT_FALSE(text->HasMaterial());
    ASSERT_TRUE(arc->HasMaterial());
    Select({text, arc});
    m_dwg->EntityHost()->SetDrawingModifiedFlag(false);
    // Table 82 is the texture. The arc ends with method 3, texture, and index 3, the value passed;
    // the two being equal is chance.
    CAD_PropBarApplyToSelection(m_dwg.get(), 82, 3);
    EXPECT_EQ(arc->Property().PatternMethod(), 3);
    EXPECT_EQ(arc->Property().PatternIndex(), 3);
    EXPECT_NE(text->Property().PatternMethod(), 3);
}

TEST_F(CAD_PropBarCurrentTest, AnEmptySelectionInDirectSelectionChangesNothing)
{
    KtDbEntity* line = AddLine(1);
    const int before = ColourOf(line);
    // Under direct selection an empty selection means that there is no target, so no other entity
    // is taken in its place.
    IdCommand select(101);
    m_host.command = &select;
    CAD_PropBarApplyToSelection(m_dwg.get(), 7, 6);
    m_host.command = nullptr;
    EXPECT_EQ(ColourOf(line), before);
    EXPECT_NE(before, 6);
}

TEST_F(CAD_PropBarCurrentTest, AnUnknownTableChangesNoEntity)
{
    KtDbEntity* line = AddLine(1);
    // A copy, not a reference, so it keeps the state from before the calls.
    const KtProperty before = line->Property();
    Select({line});
    // 3 lies between the known tables 2 and 7, so handling by range instead of by exact number
    // would show.
    for (int table : {0, -1, 3, 999, kNoValue})
        CAD_PropBarApplyToSelection(m_dwg.get(), table, 5);
    EXPECT_EQ(line->Pen(), before.Pen());
    EXPECT_EQ(line->Layer(), before.Layer());
    EXPECT_EQ(line->Property().PatternMethod(), before.PatternMethod());
}

TEST_F(CAD_PropBarCurrentTest, EscapeHeldAsksOnceAndAYesKeepsWhatWasChanged)
{
    const std::vector<KtDbEntity*> lines = ApplyWithEscapeHeld(1000, 7, 6, PfMessageAnswer::Yes);
    // The question comes after the first entity, which keeps its colour.
    ASSERT_EQ(m_out.boxes.size(), 1u);
    // Only the first line has colour 6. The loop stops at the Yes, and what was already changed is
    // not rolled back.
    EXPECT_EQ(ColourOf(lines[0]), 6);
    EXPECT_NE(ColourOf(lines[1]), 6);
    EXPECT_NE(ColourOf(lines[999]), 6);
}

TEST_F(CAD_PropBarCurrentTest, EscapeHeldAndANoGoesOnToTheEndWithoutAskingAgain)
{
    const std::vector<KtDbEntity*> lines = ApplyWithEscapeHeld(1000, 7, 6, PfMessageAnswer::No);
    // Escape reads as held for all 1000 lines, so a single box shows that the No is remembered for
    // the rest of the run.
    EXPECT_EQ(m_out.boxes.size(), 1u);
    for (KtDbEntity* e : lines)
        EXPECT_EQ(ColourOf(e), 6);
}

TEST_F(CAD_PropBarCurrentTest, ATextureToATextAndALineChangesOnlyTheLineAndOnlyItMarksTheDocument)
{
    // A line carries a material, a text none.
    KtDbEntity* text = AddText();
    KtDbEntity* line = AddLine(1);
    ASSERT_FALSE(text->HasMaterial());
    ASSERT_TRUE(line->HasMaterial());
    const KtProperty textBefore = text->Property();
    Select({text, line});
    MarksHost marks;
    KtDwgHost* before = KtDwgSetHost(&marks);
    CAD_PropBarApplyToSelection(m_dwg.get(), 82, 3);
    // The earlier host goes back before the assertions, because a failed ASSERT leaves the test at
    // once and would leave the global pointing at the local marks.
    KtDwgSetHost(before);
    EXPECT_EQ(line->Property().PatternMethod(), 3);
    EXPECT_EQ(line->Property().PatternIndex(), 3);
    EXPECT_EQ(text->Property().PatternMethod(), textBefore.PatternMethod());
    EXPECT_EQ(text->Property().PatternIndex(), textBefore.PatternIndex());
    ASSERT_FALSE(marks.marks.empty());
    // The number of marks is left open; each one has to name this drawing and set the flag, never
    // clear it.
    for (const auto& mark : marks.marks)
        EXPECT_EQ(mark, std::make_pair(m_dwg.get(), true));
    // The text alone: nothing changes, nothing is marked.
    Select({text});
    // The marks from the line's change are dropped, so the list shows only what the text on its
    // own causes.
    marks.marks.clear();
    KtDwgSetHost(&marks);
    CAD_PropBarApplyToSelection(m_dwg.get(), 82, 5);
    KtDwgSetHost(before);
    EXPECT_TRUE(marks.marks.empty());
    EXPECT_EQ(text->Property().PatternIndex(), textBefore.PatternIndex());
}

TEST_F(CAD_PropBarCurrentTest, AnEmptySelectionInDirectSelectionMarksNothingModified)
{
    KtDbEntity* line = AddLine(1);
    // The line is offered as the auto-selected entity, which would be the target under another
    // command. Direct selection must ignore it, for each of the tables tried.
    m_dwg->Entities()->GetAutoSelectObject()->SetOnly(line);
    IdCommand select(101);
    m_host.command = &select;
    MarksHost marks;
    KtDwgHost* before = KtDwgSetHost(&marks);
    for (int table : {2, 7, 9, 10, 21, 36})
        CAD_PropBarApplyToSelection(m_dwg.get(), table, 6);
    KtDwgSetHost(before);
    m_host.command = nullptr;
    EXPECT_TRUE(marks.marks.empty());
    EXPECT_NE(ColourOf(line), 6);
    EXPECT_NE(line->Layer(), 6);
}

TEST_F(CAD_PropBarCurrentTest, WithoutASelectionTheEditBarsEntityTakesTheProperty)
{
    KtDbEntity* shown = AddLine(1);
    KtDbEntity* other = AddLine(2);
    const int otherColour = ColourOf(other);
    ASSERT_NE(otherColour, 6);
    m_dwg->Entities()->GetAutoSelectObject()->SetOnly(shown);
    // The fallback depends on the edit bar showing this line, so that is confirmed before anything
    // is applied.
    ASSERT_EQ(m_dwg->Entities()->GetEditBarEntity(), shown);
    // Another command than direct selection is running.
    IdCommand line(2000);
    m_host.command = &line;
    CAD_PropBarApplyToSelection(m_dwg.get(), 7, 6);
    CAD_PropBarApplyToSelection(m_dwg.get(), 2, 9);
    m_host.command = nullptr;
    EXPECT_EQ(ColourOf(shown), 6);
    EXPECT_EQ(shown->Layer(), 9);
    EXPECT_EQ(ColourOf(other), otherColour);
    EXPECT_NE(other->Layer(), 9);
}

TEST_F(CAD_PropBarCurrentTest, EscapeHeldAsksTheAbortQuestionAsAYesNoQuestion)
{
    ApplyWithEscapeHeld(3, 9, 1, PfMessageAnswer::No);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Do you want to abort this function?");
    EXPECT_EQ(m_out.boxes[0].buttons, PfMessageButtons::YesNo);
}

TEST_F(CAD_PropBarCurrentTest, AFillMethodWithoutAValueOfItsOwnGoesWithTheValue0)
{
    // Each variable has its own value, so the index on the line tells which one was read.
    Var().FillColor = 13;
    Var().HatchStyle = 5;
    Var().Texture = 8;
    Var().FillBitmap = 9;
    Var().FillGradient = 22;
    KtDbEntity* line = AddLine(1);
    Select({line});
    // Texture (3), bitmap (5) and hatch (2) bring their variables' 8, 9 and 5. Methods 0, 4 and 7
    // have none and bring 0; 7 is applied to the entity although SetPattern refuses it for the
    // drawing.
    const struct {
        int method, index;
    } cases[] = {{3, 8}, {5, 9}, {2, 5}, {0, 0}, {4, 0}, {7, 0}};
    for (const auto& c : cases) {
        // Puts back a method and index that no case expects, so a call that changed nothing, or
        // left the old 77 behind, fails.
        line->SetPattern(1, 77);
        CAD_PropBarApplyToSelection(m_dwg.get(), 36, c.method);
        EXPECT_EQ(line->Property().PatternMethod(), c.method) << c.method;
        EXPECT_EQ(line->Property().PatternIndex(), c.index) << c.method;
    }
}

TEST_F(CAD_PropBarCurrentTest, TheContentBarFollowsAFillColourUnlessPensAreNotOfferedAndAlwaysAHatchOrBitmap)
{
    ContentFollowBar follow;
    KtAppPropertyBar* before = KtAppSetPropertyBar(&follow);
    // Each case is run on the same application in this order, so later cases start from the values
    // that earlier ones stored. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    const struct {
        uint32_t flags;
        void (*set)(KtApp&);
        bool asked;
    } cases[] = {
        {0, [](KtApp& a) { a.SetPatternColor(9); }, true},
        {0x200, [](KtApp& a) { a.SetPatternColor(10); }, false},
        {0x200, [](KtApp& a) { a.SetPatternHatch(5); }, true},
        {0, [](KtApp& a) { a.SetPatternHatch(6); }, true},
        {0x200, [](KtApp& a) { a.SetPatternBitmap(2); }, true},
        {0, [](KtApp& a) { a.SetPatternGradient(7); }, false},
        {0, [](KtApp& a) { a.SetPenColor(3); }, false},
        // A refused value asks for nothing.
        {0, [](KtApp& a) { a.SetPatternColor(kNoValue); }, false},
        {0, [](KtApp& a) { a.SetPatternHatch(kNoValue); }, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        m_propApp->SetAppFlags(c.flags);
        // The bar only ever sets asked, so without this reset one true case would make the
        // following ones look true.
        follow.asked = false;
        c.set(*m_propApp);
        EXPECT_EQ(follow.asked, c.asked) << "case " << i;
        ++i;
    }
    KtAppSetPropertyBar(before);
    // 10 was set while flag 0x200 was on, so that flag holds back only the request to the content
    // bar and not the storing. The two refused values at the end left 10 and 6 alone.
    EXPECT_EQ(Var().FillColor, 10);
    EXPECT_EQ(Var().HatchStyle, 6);
}

} // namespace
