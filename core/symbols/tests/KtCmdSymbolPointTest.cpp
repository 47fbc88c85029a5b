// Point placement of the current symbol on a real drawing: one click, two
// clicks with Ctrl (direction) and Ctrl+Shift (size from the extent's
// height), a symbol without height, the keyboard rotation, the edit bar's
// set, and the exploded form with its one undo step. Expected placements
// are worked out by hand from the clicked points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/app/KtAppResources.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/symbols/KtCmd_Symbol.h"
#include "core/symbols/KtSymbolPlacement.h"
#include "core/tables/KtVar.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// An edit bar that keeps the last set it was given.
class KtPlacementBar : public KtControlBarFace {
public:
    bool BeginControlSet(int id) override
    {
        sets.push_back(id);
        controls.clear();
        return open;
    }
    bool AddControl(int id, unsigned, bool) override
    {
        controls.push_back(id);
        return true;
    }
    bool EndControlSet() override { return true; }
    bool open = true;
    std::vector<int> sets;
    std::vector<int> controls;
};

class KtCmdSymbolPointTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        dwg->UndoClear();
        host.drawing = dwg.get();
        KtIni::SetIndex(kMaxVertices, 4096);
        ASSERT_TRUE(KtAppAllocateBuffers());
        host.activeView = view.get();
        host.editBar = &bar;
        KtIni::SetBool(kRubberbandEntities, true);
        KtIni::SetBool(kAutoSelect, true);
    }

    // A definition named name holding one line from a to b, made current.
    void DefineSymbol(const char* name, KtGePoint3d a, KtGePoint3d b)
    {
        KtDwgAddDrawing add(*dwg);
        KtGeSymbol record;
        record.m_name = name;
        KtDbSymbol* definition = nullptr;
        ASSERT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0), KT_STATUS_OK);
        AcGeLineSeg3d line(a, b);
        KtDbEntity* made = nullptr;
        ASSERT_EQ(CAD_EntAddLine(&add, &line, nullptr, nullptr, &made), KT_STATUS_OK);
        ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
        dwg->SetCurrentSymbolFromEntity(name, -1);
        dwg->UndoClear();
    }
    std::unique_ptr<KtCmd_SymbolPoint> StartPlacement(long reference = 0)
    {
        auto cmd = std::make_unique<KtCmd_SymbolPoint>();
        cmd->SetCommandID(kCmdIdSymbolPoint);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        cmd->SetCommandFlags(kCmdFlagDrawing);
        cmd->SetCommandStyle(kCmdStyleRestartStarts);
        started = cmd->Init(5, reference);
        if (started)
            cmd->Start();
        return cmd;
    }
    // A click at (x, y) with the mouse key state keys (4 Shift, 8 Ctrl).
    void ClickAt(KtCmd& cmd, double x, double y, unsigned keys = 0)
    {
        KtEvent event = Click(x, y);
        event.SetMouseFlags(keys);
        cmd.LBDown(&event);
        cmd.LBUp(&event);
    }
    void KeyUp(KtCmd& cmd, unsigned key)
    {
        KtEvent event(view.get(), 0);
        event.SetKey(key, 1, 0, 0);
        cmd.KeyUp(&event);
    }
    void TearDown() override
    {
        KtAppFreeBuffers();
        dwg.reset();
        m_tables.reset();
        KtCmdTest::TearDown();
    }
    KtEvent Click(double x, double y)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        event.SetMouse(10, 10, 0);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    std::vector<KtDbEntity*> Entities() const
    {
        std::vector<KtDbEntity*> out;
        if (KtDbList* list = dwg->GetListMain())
            for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
                out.push_back(e);
        return out;
    }
    std::vector<KtDbInsert*> Inserts() const
    {
        std::vector<KtDbInsert*> out;
        for (KtDbEntity* e : Entities())
            if (e->GetTYPE() == KtDbInsert::kType)
                out.push_back(static_cast<KtDbInsert*>(e));
        return out;
    }
    double Angle() const { return double(dwg->Variables().SymbolAngle); }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> dwg;
    KtPlacementBar bar;
    int started = 0;
};

TEST_F(KtCmdSymbolPointTest, TheEditBarGetsNameOriginScaleAndRotation)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    ASSERT_FALSE(bar.sets.empty());
    EXPECT_EQ(bar.sets.back(), kCmdIdSymbolPoint);
    // The drawing core alone is no landscape program: the scale control is there.
    EXPECT_EQ(bar.controls, (std::vector<int>{2401, 2399, 2400, 2396}));
}

TEST_F(KtCmdSymbolPointTest, ARefusedBarOrNoSymbolKeepsTheCommandFromStarting)
{
    bar.open = false;
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    auto refusedBar = StartPlacement();
    EXPECT_FALSE(started);
    bar.open = true;
    KtVarSetText(dwg->Variables().SymbolName, "");
    auto noSymbol = StartPlacement();
    EXPECT_FALSE(started);
}

TEST_F(KtCmdSymbolPointTest, OneClickPlacesTheSymbolWithTheDrawingsScaleAndAngle)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    dwg->Variables().SymbolScale = KtGePoint2d(2.0, 3.0);
    dwg->Variables().SymbolAngle = KtGeAngle(0.25);
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    ClickAt(*cmd, 5, 7);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0]->Name(), "Tree");
    EXPECT_NEAR(inserts[0]->position().x, 5.0, 1e-9);
    EXPECT_NEAR(inserts[0]->position().y, 7.0, 1e-9);
    EXPECT_NEAR(inserts[0]->scaleFactors().sx, 2.0, 1e-9);
    EXPECT_NEAR(inserts[0]->scaleFactors().sy, 3.0, 1e-9);
    EXPECT_NEAR(double(inserts[0]->rotation()), 0.25, 1e-9);
    // The command goes on: a second click places a second insert.
    ClickAt(*cmd, 1, 1);
    EXPECT_EQ(Inserts().size(), 2u);
}

TEST_F(KtCmdSymbolPointTest, CtrlFirstClickOnlyRecordsTheBasePointThenRotatesTowardsTheSecond)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    ClickAt(*cmd, 1, 1, 8);
    EXPECT_TRUE(Inserts().empty());
    ClickAt(*cmd, 1, 4, 8);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NEAR(inserts[0]->position().x, 1.0, 1e-9);
    EXPECT_NEAR(inserts[0]->position().y, 1.0, 1e-9);
    // Straight up from the base point: a quarter turn.
    EXPECT_NEAR(double(inserts[0]->rotation()), kPi / 2, 1e-9);
    EXPECT_NEAR(inserts[0]->scaleFactors().sx, 1.0, 1e-9);
}

TEST_F(KtCmdSymbolPointTest, CtrlShiftScalesTheExtentHeightToTheDistanceOfThePoints)
{
    // A symbol two units high; points 5 apart (a 3-4-5 triangle).
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    ClickAt(*cmd, 1, 1, 12);
    ClickAt(*cmd, 4, 5, 12);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NEAR(inserts[0]->scaleFactors().sx, 2.5, 1e-9);
    EXPECT_NEAR(inserts[0]->scaleFactors().sy, 2.5, 1e-9);
    EXPECT_NEAR(inserts[0]->scaleFactors().sz, 1.0, 1e-9);
    EXPECT_NEAR(double(inserts[0]->rotation()), std::atan2(4.0, 3.0), 1e-9);
}

TEST_F(KtCmdSymbolPointTest, ASymbolWithoutHeightTakesTheDrawingsScaleAndItsPreviewStays)
{
    DefineSymbol("Edge", {0, 0, 0}, {4, 0, 0});
    dwg->Variables().SymbolScale = KtGePoint2d(1.5, 1.5);
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    ClickAt(*cmd, 0, 0, 12);
    const KtGeInsert before = cmd->Insert();
    KtEvent move = Click(3, 4);
    move.SetMouseFlags(12);
    cmd->Move(&move);
    EXPECT_NEAR(double(cmd->Insert().Rotation()), double(before.Rotation()), 1e-12);
    ClickAt(*cmd, 3, 4, 12);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NEAR(inserts[0]->scaleFactors().sx, 1.5, 1e-9);
    EXPECT_NEAR(inserts[0]->scaleFactors().sy, 1.5, 1e-9);
}

TEST_F(KtCmdSymbolPointTest, KeypadAndShiftF5RotateByTheStepCtrlDoesNothing)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    dwg->Variables().PlusMinusAngle = KtGeAngle(0.5);
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    KeyUp(*cmd, 0x6B);
    EXPECT_NEAR(Angle(), 0.5, 1e-12);
    KeyUp(*cmd, 0x74);
    EXPECT_NEAR(Angle(), 1.0, 1e-12);
    host.shift = true;
    KeyUp(*cmd, 0x74);
    EXPECT_NEAR(Angle(), 0.5, 1e-12);
    host.shift = false;
    KeyUp(*cmd, 0x6D);
    KeyUp(*cmd, 0x6D);
    // Below zero the angle comes round into [0, 2 pi).
    EXPECT_NEAR(Angle(), 2 * kPi - 0.5, 1e-12);
    host.ctrl = true;
    KeyUp(*cmd, 0x6B);
    KeyUp(*cmd, 0x6D);
    EXPECT_NEAR(Angle(), 2 * kPi - 0.5, 1e-12);
    host.ctrl = false;
    // Later placements take the new angle.
    ClickAt(*cmd, 2, 2);
    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_NEAR(double(Inserts()[0]->rotation()), 2 * kPi - 0.5, 1e-9);
}

TEST_F(KtCmdSymbolPointTest, ExplodedPlacementLeavesTheEntitiesAloneAndOneUndoTakesThemAway)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    const size_t before = Entities().size();
    auto cmd = StartPlacement(static_cast<long>(static_cast<int32_t>(kSymbolRefExplode)));
    ASSERT_TRUE(started);
    ASSERT_TRUE(cmd->ExplodeFlag());
    ClickAt(*cmd, 10, 20);
    const auto all = Entities();
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_TRUE(Inserts().empty());
    auto* line = dynamic_cast<KtDbLine*>(all.back());
    ASSERT_NE(line, nullptr);
    // The definition's line (0,0)-(0,2) carried to the click.
    EXPECT_NEAR(line->startPoint().x, 10.0, 1e-9);
    EXPECT_NEAR(line->startPoint().y, 20.0, 1e-9);
    EXPECT_NEAR(line->endPoint().y, 22.0, 1e-9);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Entities().size(), before);
    EXPECT_TRUE(Inserts().empty());
}

TEST_F(KtCmdSymbolPointTest, SelectFromADrawingWithoutSymbolsSaysSo)
{
    SymbolSelectFromDrawing(kCmdIdPlaceCurrentSymbol, dwg.get());
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_EQ(m_out.boxes.back().text, "Symbol does not exist.");
}

} // namespace
