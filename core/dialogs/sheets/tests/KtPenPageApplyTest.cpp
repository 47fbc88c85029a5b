// The Pen Settings page's OK over a drawing with selected entities: every
// list's row becomes current; what differs from the drawing also goes to the
// selection, in one undo step; a changed solid colour alone makes the fill
// solid, a changed hatch alone makes it hatched; nothing changed leaves the
// entities and the undo journal alone.
#include "core/dialogs/sheets/KtPenPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/KtApp.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/dialogs/sheets/KtLayerPage.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtVar.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// Runs KtPenPageApply on a real drawing that holds a line and a closed polygon, both selected,
// then reads back the drawing's variables, the entities' colour and pattern, and the undo count.
// Except in the test of lists without a selection, a choice starts as Shown(), equal to the
// drawing's values, and a test alters just the fields it is about, so an effect can be traced to
// that difference. Undo is measured by reading UndoIsValid before the call and again after
// UndoOpen("After"), then undoing one step.
class SheetApp : public KtApp {};

// Answers that no command is active, so the page is applied as it would be with the drawing idle.
class NoCommandHost : public KtCmdHost {
public:
    KtCmd* ActiveCommand() override { return nullptr; }
};

constexpr int kSheetCommand = 353;

// Owns the application object and the drawing; the line and polygon are plain pointers to entities
// handed to the drawing, and the fixture never deletes them. TearDown takes things down in the
// reverse of SetUp's order, because the drawing is created on top of the services and the
// application.
class PenPageApply : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        // The previous commands object has to be saved by this call: the next KtSetAppCommands
        // ignores its result, which by then would be this null.
        m_commandsBefore = KtSetAppCommands(nullptr);
        m_app = std::make_unique<SheetApp>();
        KtSetAppCommands(m_app.get());
        KtInstallServices();
        m_dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_dwg->Create());
        KtTblDrawing::SetActive(m_dwg.get());
        m_hostBefore = KtSetCmdHost(&m_host);
        // These starting values differ from every value the tests choose later: pen colour 1
        // against 5, solid 3 against 9, gradient 4 against 12, hatch 1 against 3, method 0 against
        // 2. If one matched, its case would no longer be a change.
        KtVar& v = Var();
        v.PenColor = 1;
        v.PenStyle = 0;
        v.PenWidth = 0;
        v.PatternMethod = 0;
        v.FillColor = 3;
        v.FillGradient = 4;
        v.GradientType = 0;
        v.HatchStyle = 1;
        m_line = AddLine();
        m_poly = AddClosedPoly();
        // KtPenPageApply is given no entities, so the selection can reach it only through the
        // drawing.
        Select({m_line, m_poly});
        // Comes after the entities are added and selected, so that the count a test reads at its
        // start already has the set-up behind it.
        m_dwg->UndoOpen("Before");
    }
    void TearDown() override
    {
        KtSetCmdHost(m_hostBefore);
        // The active drawing is cleared before it is destroyed, or the global pointer would
        // outlive it.
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtRemoveServices();
        m_app.reset();
        KtSetAppCommands(m_commandsBefore);
        KtSetNumberSettingSource(m_numbersBefore);
        // A test writes kPenMode; the reset keeps that from leaking into the next test.
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    KtVar& Var() { return m_dwg->Variables(); }
    KtDbEntity* AddLine()
    {
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        line->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return line;
    }
    KtDbEntity* AddClosedPoly()
    {
        // The header only points at this vector, so the vector must stay alive until SetPOLY has
        // returned.
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
        KtGePoly header;
        header.m_count = static_cast<std::uint32_t>(points.size());
        header.m_points = points.data();
        header.m_flags |= KtGePoly::kClosed;
        auto* poly = new KtDbPoly();
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(poly->SetPOLY(header), KT_STATUS_OK);
        poly->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return poly;
    }
    void Select(const std::vector<KtDbEntity*>& entities)
    {
        KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent(entities);
    }
    int ColourOf(KtDbEntity* e)
    {
        int32_t colour = 0;
        // Asks for the colour in effect for the entity's pen; style and width are not wanted,
        // hence the nulls.
        EXPECT_TRUE(m_dwg->EntityHost()->GetActuals(e->Pen(), &colour, nullptr, nullptr));
        return colour;
    }
    std::pair<int, int> PatternOf(KtDbEntity* e)
    {
        // Starts at -1, a pair no case expects, so a call that set nothing would show up as a
        // mismatch.
        int32_t method = -1, index = -1;
        e->Pattern(method, index);
        return {method, index};
    }
    // The page as it opened on the drawing: every list on the drawing's row.
    KtPenPageChoice Shown()
    {
        KtPenPageChoice c;
        const KtVar& v = Var();
        c.color = v.PenColor;
        c.style = v.PenStyle;
        c.width = v.PenWidth;
        c.mode = v.PatternMethod;
        c.solid = v.FillColor;
        c.gradient = v.FillGradient;
        c.gradientType = v.GradientType;
        c.hatch = v.HatchStyle;
        // The palette state lives in the settings and not in the drawing, yet it has to match too
        // for the choice to count as unchanged.
        c.fullPalette = KtIni::GetBool(kPenMode);
        return c;
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtAppCommands* m_commandsBefore = nullptr;
    std::unique_ptr<SheetApp> m_app;
    std::unique_ptr<KtDwg> m_dwg;
    NoCommandHost m_host;
    KtCmdHost* m_hostBefore = nullptr;
    KtDbEntity* m_line = nullptr;
    KtDbEntity* m_poly = nullptr;
};

TEST_F(PenPageApply, NothingChangedLeavesTheEntitiesAndTheUndoJournal)
{
    const int colour = ColourOf(m_line);
    const auto fill = PatternOf(m_poly);
    const int steps = m_dwg->UndoIsValid();
    KtPenPageApply(*m_dwg, kSheetCommand, Shown());
    // Opening another step must not raise the count when nothing was recorded in between.
    m_dwg->UndoOpen("After");
    EXPECT_EQ(m_dwg->UndoIsValid(), steps);
    EXPECT_EQ(ColourOf(m_line), colour);
    EXPECT_EQ(PatternOf(m_poly), fill);
    EXPECT_EQ(Var().PatternMethod, 0);
}

TEST_F(PenPageApply, AChangedPenColourIsCurrentAndReachesTheSelectionInOneUndoStep)
{
    const int before = ColourOf(m_line);
    // If the line already had colour 5, the checks below would pass without the page doing
    // anything.
    ASSERT_NE(before, 5);
    const int steps = m_dwg->UndoIsValid();
    KtPenPageChoice chosen = Shown();
    chosen.color = 5;
    KtPenPageApply(*m_dwg, kSheetCommand, chosen);
    EXPECT_EQ(Var().PenColor, 5);
    EXPECT_EQ(ColourOf(m_line), 5);
    EXPECT_EQ(ColourOf(m_poly), 5);
    // The fill was not asked for.
    EXPECT_EQ(Var().PatternMethod, 0);
    m_dwg->UndoOpen("After");
    EXPECT_EQ(m_dwg->UndoIsValid(), steps + 1);
    // A single Undo has to bring back both entities, which shows that the line and the polygon
    // were changed within the same step.
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(ColourOf(m_line), before);
    EXPECT_EQ(ColourOf(m_poly), before);
}

// One OK of the sheet changing the pen on the Pen Settings page and adding a
// layer on the Layer Properties page is one undo step: one Ctrl+Z takes back
// both.
TEST_F(PenPageApply, ThePenAndLayerPagesOfOneOkAreOneUndoStep)
{
    const int before = ColourOf(m_line);
    ASSERT_NE(before, 5);
    KtTbl_LAYER* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    const int layerCount = layers->GetCount();
    const int steps = m_dwg->UndoIsValid();

    KtPenPageChoice chosen = Shown();
    chosen.color = 5;
    KtPenPageApply(*m_dwg, kSheetCommand, chosen);
    KtLayerPage page(*m_dwg);
    const int row = page.NewLayer();
    page.SetCell(row, KtLayerPage::kColumnName, "Hedges");
    // The layer page is applied after the pen page with no UndoOpen between them in the test; the
    // count below must still grow by one, not two.
    ASSERT_TRUE(page.Apply(*m_dwg, "Layers, Pens and Colors", true));
    EXPECT_EQ(layers->GetCount(), layerCount + 1);
    EXPECT_EQ(ColourOf(m_line), 5);

    m_dwg->UndoOpen("After");
    EXPECT_EQ(m_dwg->UndoIsValid(), steps + 1);
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(layers->GetCount(), layerCount);
    EXPECT_EQ(ColourOf(m_line), before);
    EXPECT_EQ(ColourOf(m_poly), before);
}

// One fill choice and its expected result. Fields left at kPenPageNoRow keep the value from
// Shown(), so only the others count as changed.
struct FillCase {
    const char* name;
    int solid, gradient, hatch, mode; // kPenPageNoRow: as shown
    int method;                       // the method made current and given to the polygon
    int value;                        // the polygon's fill value
};

// Solid 9 with hatch 3 and the mode left alone gives method 1 with value 9, as solid goes before
// hatch. The same pair with mode 2 chosen gives method 2 with value 3, as a chosen mode decides
// which list supplies the value.
const FillCase kFills[] = {
    {"OnlySolidMakesItSolid", 9, kPenPageNoRow, kPenPageNoRow, kPenPageNoRow, 1, 9},
    {"OnlyHatchMakesItHatched", kPenPageNoRow, kPenPageNoRow, 3, kPenPageNoRow, 2, 3},
    {"OnlyGradientMakesItAGradient", kPenPageNoRow, 12, kPenPageNoRow, kPenPageNoRow, 6, 12},
    {"TheModeChosenWins", 9, kPenPageNoRow, 3, 2, 2, 3},
    {"SolidBeforeHatch", 9, kPenPageNoRow, 3, kPenPageNoRow, 1, 9},
};

// Inherits the whole fixture, so each case gets a fresh drawing with method 0 and solid 3.
class PenPageFill : public PenPageApply, public ::testing::WithParamInterface<FillCase> {};

TEST_P(PenPageFill, TheFillMethodFollowsWhatChanged)
{
    const FillCase& c = GetParam();
    const auto before = PatternOf(m_poly);
    KtPenPageChoice chosen = Shown();
    if (c.solid != kPenPageNoRow)
        chosen.solid = c.solid;
    if (c.gradient != kPenPageNoRow)
        chosen.gradient = c.gradient;
    if (c.hatch != kPenPageNoRow)
        chosen.hatch = c.hatch;
    if (c.mode != kPenPageNoRow)
        chosen.mode = c.mode;
    const int steps = m_dwg->UndoIsValid();
    KtPenPageApply(*m_dwg, kSheetCommand, chosen);
    EXPECT_EQ(Var().PatternMethod, c.method);
    EXPECT_EQ(PatternOf(m_poly), std::make_pair(c.method, c.value));
    m_dwg->UndoOpen("After");
    EXPECT_EQ(m_dwg->UndoIsValid(), steps + 1);
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(PatternOf(m_poly), before);
}

INSTANTIATE_TEST_SUITE_P(Fill, PenPageFill, ::testing::ValuesIn(kFills),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PenPageApply, ListsWithoutASelectionKeepTheDrawingsValues)
{
    // Only the palette state is filled in; the lists stay as a new choice has them, and SetUp's
    // values 1, 3, 1 and 0 must survive.
    KtPenPageChoice none;
    none.fullPalette = KtIni::GetBool(kPenMode);
    KtPenPageApply(*m_dwg, kSheetCommand, none);
    EXPECT_EQ(Var().PenColor, 1);
    EXPECT_EQ(Var().FillColor, 3);
    EXPECT_EQ(Var().HatchStyle, 1);
    EXPECT_EQ(Var().PatternMethod, 0);
}

TEST_F(PenPageApply, TheFullPaletteStateIsWrittenWhenItChanged)
{
    // Must come before Shown(), which copies the setting; the true set below is then a real
    // change.
    KtIni::SetBool(kPenMode, false);
    KtPenPageChoice chosen = Shown();
    chosen.fullPalette = true;
    KtPenPageApply(*m_dwg, kSheetCommand, chosen);
    EXPECT_TRUE(KtIni::GetBool(kPenMode));
}

} // namespace
