// Point placement of the current symbol on a real drawing: one click, two
// clicks with Ctrl (direction) and Ctrl+Shift (size from the extent's
// height), a symbol without height, the keyboard rotation, the edit bar's
// set, and the exploded form with its one undo step. Expected placements
// are worked out by hand from the clicked points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <memory>
#include <vector>

#include "core/app/KtAppResources.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/entities/KtCtlSymbols.h"
#include "core/symbols/KtCmd_Symbol.h"
#include "core/symbols/KtSlb.h"
#include "base/hv/HvFile.h"
#include "core/symbols/KtSymbolPlacement.h"
#include "core/tables/KtVar.h"
#include "core/app/KtAppLandscape.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/document/KtDwgHost.h"
#include "core/edit/CADGET.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

// Expected rotations are in radians: a quarter turn is kPi / 2 and a full turn 2 * kPi.
constexpr double kPi = 3.14159265358979323846;

// An edit bar that keeps the last set it was given.
class KtPlacementBar : public KtControlBarFace {
public:
    // The id is noted even when the bar refuses the set. The controls are cleared first, so the
    // list holds those of the latest set and not a mixture of several.
    bool BeginControlSet(int id) override
    {
        sets.push_back(id);
        controls.clear();
        return open;
    }
    // Keeps the ids in the order they arrive, so a test can compare content and order at once; the
    // other two arguments are ignored.
    bool AddControl(int id, unsigned, bool) override
    {
        controls.push_back(id);
        return true;
    }
    bool EndControlSet() override { return true; }
    // False makes the bar refuse each control set, which a placement must treat as a reason not to
    // start.
    bool open = true;
    std::vector<int> sets;
    std::vector<int> controls;
};

// Common ground for the placement tests: a real drawing with its tables, a recording edit bar, and
// helpers that define a symbol, start the command and feed it events. The event helpers call the
// command's handlers directly, so no window or message loop takes part.
class KtCmdSymbolPointTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first. The tables are made before the drawing, and TearDown lets
        // them go in the opposite order.
        KtCmdTest::SetUp();
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        // Drops the undo steps left by creating the drawing, so that a later Undo can meet only
        // what the test itself did.
        dwg->UndoClear();
        host.drawing = dwg.get();
        // The vertex limit is set before the buffers are allocated, so that it is already in place
        // when they are made.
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
        // What is added between CAD_EntBeginSymbol and CAD_EntEndSymbol goes into the definition
        // and not into the main list, so a test starts with an empty drawing. A failed ASSERT here
        // leaves this helper alone; the calling test runs on.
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
        // The definition must not remain as an undo step, or a test's single Undo could reach it
        // once the placement is gone.
        dwg->UndoClear();
    }
    // Brings the command up as far as its first click. The id, view, drawing, flags and style are
    // set before Init, which decides whether the placement can start.
    std::unique_ptr<KtCmd_SymbolPoint> StartPlacement(long reference = 0)
    {
        auto cmd = std::make_unique<KtCmd_SymbolPoint>();
        cmd->SetCommandID(kCmdIdSymbolPoint);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        cmd->SetCommandFlags(kCmdFlagDrawing);
        cmd->SetCommandStyle(kCmdStyleRestartStarts);
        // Start follows only when Init accepts. The command is returned either way, so a test has
        // to look at started before it sends clicks.
        started = cmd->Init(5, reference);
        if (started)
            cmd->Start();
        return cmd;
    }
    // A click at (x, y) with the mouse key state keys (4 Shift, 8 Ctrl).
    void ClickAt(KtCmd& cmd, double x, double y, unsigned keys = 0)
    {
        // Down and up receive the same event, so press and release share one point and one key
        // state. Ctrl with Shift is 8 + 4 = 12.
        KtEvent event = Click(x, y);
        event.SetMouseFlags(keys);
        cmd.LBDown(&event);
        cmd.LBUp(&event);
    }
    void KeyUp(KtCmd& cmd, unsigned key)
    {
        // The event carries the key but no Shift or Ctrl; tests that need those set them on the
        // host.
        KtEvent event(view.get(), 0);
        event.SetKey(key, 1, 0, 0);
        cmd.KeyUp(&event);
    }
    void TearDown() override
    {
        // The drawing goes before the tables it was created with, and the base fixture, which was
        // set up first, goes last.
        KtAppFreeBuffers();
        dwg.reset();
        m_tables.reset();
        KtCmdTest::TearDown();
    }
    // The window position is the same for each click; the tests differ in the world point, which
    // is given outright. Expected coordinates therefore need no view scale or origin.
    KtEvent Click(double x, double y)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        event.SetMouse(10, 10, 0);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    // Follows the main list from its head, so the last element is the entity at the end of the
    // list. A drawing without a main list gives an empty result.
    std::vector<KtDbEntity*> Entities() const
    {
        std::vector<KtDbEntity*> out;
        if (KtDbList* list = dwg->GetListMain())
            for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
                out.push_back(e);
        return out;
    }
    // The type test comes before the cast, which makes the static_cast valid. Lines from an
    // exploded placement are left out.
    std::vector<KtDbInsert*> Inserts() const
    {
        std::vector<KtDbInsert*> out;
        for (KtDbEntity* e : Entities())
            if (e->GetTYPE() == KtDbInsert::kType)
                out.push_back(static_cast<KtDbInsert*>(e));
        return out;
    }
    double Angle() const { return double(dwg->Variables().SymbolAngle); }

    // Declared before dwg because members are destroyed in reverse order: the drawing goes first
    // here too, as in TearDown.
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> dwg;
    KtPlacementBar bar;
    // What Init returned in the latest StartPlacement; 0 means that the command was refused and
    // not started.
    int started = 0;
};

// The whole vector is compared, so a missing control, an extra one or a different order fails the
// test.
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
    // The bar is opened again so that the second refusal can come from nothing but the empty
    // symbol name.
    bar.open = true;
    KtVarSetText(dwg->Variables().SymbolName, "");
    auto noSymbol = StartPlacement();
    EXPECT_FALSE(started);
}

TEST_F(KtCmdSymbolPointTest, OneClickPlacesTheSymbolWithTheDrawingsScaleAndAngle)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    // Two different factors, so that exchanging x and y would be noticed.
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
    // Ctrl turns the first click into a base point. The drawing must stay empty until the second
    // click gives the direction.
    ClickAt(*cmd, 1, 1, 8);
    EXPECT_TRUE(Inserts().empty());
    ClickAt(*cmd, 1, 4, 8);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NEAR(inserts[0]->position().x, 1.0, 1e-9);
    EXPECT_NEAR(inserts[0]->position().y, 1.0, 1e-9);
    // Straight up from the base point: a quarter turn.
    EXPECT_NEAR(double(inserts[0]->rotation()), kPi / 2, 1e-9);
    // Ctrl alone takes the direction and not the distance: the points are 3 apart, yet the scale
    // stays 1.
    EXPECT_NEAR(inserts[0]->scaleFactors().sx, 1.0, 1e-9);
}

TEST_F(KtCmdSymbolPointTest, CtrlShiftScalesTheExtentHeightToTheDistanceOfThePoints)
{
    // A symbol two units high; points 5 apart (a 3-4-5 triangle).
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    // From (1,1) to (4,5) is 3 across and 4 up, so the distance is 5. Divided by the height of 2
    // that gives 2.5 for x and y, while z stays 1; the rotation is atan2(4, 3), about 0.927.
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
    // The line lies flat, so its height is 0 and there is nothing to divide the distance of the
    // points by. The drawing's own 1.5 has to be used in its place.
    DefineSymbol("Edge", {0, 0, 0}, {4, 0, 0});
    dwg->Variables().SymbolScale = KtGePoint2d(1.5, 1.5);
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    ClickAt(*cmd, 0, 0, 12);
    // The preview as it stands after the base point. The move to (3,4) with the same keys must
    // leave its rotation alone, although the pointer now lies in a clear direction.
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
    // With a step of 0.5 the angle runs 0, 0.5, 1.0, then 0.5 with Shift held. The two
    // subtractions lead through 0 to -0.5, which is stored as 2 pi - 0.5.
    dwg->Variables().PlusMinusAngle = KtGeAngle(0.5);
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    KeyUp(*cmd, 0x6B);
    EXPECT_NEAR(Angle(), 0.5, 1e-12);
    KeyUp(*cmd, 0x74);
    EXPECT_NEAR(Angle(), 1.0, 1e-12);
    // Shift reverses the direction of the same key, and the command learns of it from the host
    // because the event carries no key state.
    host.shift = true;
    KeyUp(*cmd, 0x74);
    EXPECT_NEAR(Angle(), 0.5, 1e-12);
    host.shift = false;
    KeyUp(*cmd, 0x6D);
    KeyUp(*cmd, 0x6D);
    // Below zero the angle comes round into [0, 2 pi).
    EXPECT_NEAR(Angle(), 2 * kPi - 0.5, 1e-12);
    // With Ctrl held both keys must be ignored. One check after the pair would also pass if they
    // cancelled out, so it shows that the two together leave the angle unchanged.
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

TEST_F(KtCmdSymbolPointTest, AZeroOrNaNScaleIsRefusedWithItsMessageAndTheCommandGoesOn)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    // NaN is a case of its own because it compares unequal to zero, so a plain test for a zero
    // scale lets it through.
    for (double bad : {0.0, std::nan("")}) {
        SCOPED_TRACE(bad);
        // Each bad scale is tried as an insert and exploded, four passes in all. The cast through
        // int32_t keeps the flag's 32-bit pattern and extends its sign where long is wider.
        for (long reference : {0L, static_cast<long>(static_cast<int32_t>(kSymbolRefExplode))}) {
            dwg->Variables().SymbolScale = KtGePoint2d(bad, 1.0);
            // Emptied in each pass, so that the message found below comes from this click and not
            // from an earlier pass.
            m_out.Clear();
            auto cmd = StartPlacement(reference);
            ASSERT_TRUE(started);
            ClickAt(*cmd, 1, 1);
            // All entities are counted, not just inserts, so a refused exploded placement may not
            // leave loose lines either.
            EXPECT_TRUE(Entities().empty());
            // A warning: the macro output window gets it, no box.
            EXPECT_NE(m_out.macro.find("Invalid symbol (Zero scale) ignored."), std::string::npos) << m_out.macro;
            // A good scale again places at the next click.
            dwg->Variables().SymbolScale = KtGePoint2d(1.0, 1.0);
            ClickAt(*cmd, 2, 2);
            // One entity in both forms: the insert, or the single line that "Tree" consists of.
            EXPECT_EQ(Entities().size(), 1u);
            // Takes the good placement away again, so that the next pass also starts from an empty
            // drawing.
            ASSERT_EQ(dwg->Undo(true), 1);
        }
    }
}

TEST_F(KtCmdSymbolPointTest, HostileReferencesKeepTheCurrentSymbol)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    // Library 4095, index 0xFFFE, no index, and a stray flag bit 28.
    for (uint32_t reference : {0x0FFF0000u, 0x0FFFFFFFu, 0x0000FFFFu, 0x10000001u, 0x1FFFFFFFu}) {
        SCOPED_TRACE(reference);
        // A reference that leads to no symbol does not stop the command. It starts with the symbol
        // that was current before, and none of the three modes is switched on.
        auto cmd = StartPlacement(static_cast<long>(static_cast<int32_t>(reference)));
        ASSERT_TRUE(started);
        EXPECT_STREQ(dwg->Variables().SymbolName.text, "Tree");
        EXPECT_FALSE(cmd->ExplodeFlag());
        EXPECT_FALSE(cmd->EditFieldsFlag());
        EXPECT_FALSE(cmd->DragMode());
        // Without the name control on the bar a switch is taken and changes nothing.
        EXPECT_EQ(cmd->SubclassAppCommand(kCmdIdSymbolFromLibrary, 0, static_cast<long>(static_cast<int32_t>(reference))), 1);
        EXPECT_STREQ(dwg->Variables().SymbolName.text, "Tree");
    }
}

TEST_F(KtCmdSymbolPointTest, FarPointsAndCoincidentAnglePointsPlaceNothingWrong)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    // A second point on the first gives no direction: it is dropped.
    ClickAt(*cmd, 1, 1, 8);
    // Dropping the second point keeps the first as the base. The next click at (1,3) therefore
    // lies straight above (1,1) and completes the placement with a quarter turn.
    ClickAt(*cmd, 1, 1, 8);
    EXPECT_TRUE(Inserts().empty());
    ClickAt(*cmd, 1, 3, 8);
    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_NEAR(double(Inserts()[0]->rotation()), kPi / 2, 1e-9);
    // Points at 1e300 place an insert there or are refused; nothing breaks.
    ClickAt(*cmd, 1e300, -1e300);
    // The square of 1e300 is beyond the range of a double, so a distance worked out from squares
    // becomes infinite. The loop below makes sure that no such value ends up in a scale or
    // rotation.
    ClickAt(*cmd, 0, 1e300, 12);
    ClickAt(*cmd, 1e300, 1e300, 12);
    for (KtDbInsert* insert : Inserts()) {
        EXPECT_TRUE(std::isfinite(insert->scaleFactors().sx));
        EXPECT_TRUE(std::isfinite(double(insert->rotation())));
    }
}

TEST_F(KtCmdSymbolPointTest, ANaNRotationStepLeavesTheAngle)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    dwg->Variables().SymbolAngle = KtGeAngle(1.0);
    // Adding NaN would make the angle NaN, and EXPECT_NEAR fails on NaN, so the check below holds
    // only if the step was left out.
    dwg->Variables().PlusMinusAngle = KtGeAngle(std::nan(""));
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    KeyUp(*cmd, 0x6B);
    EXPECT_NEAR(Angle(), 1.0, 1e-12);
}

TEST_F(KtCmdSymbolPointTest, EditingThePlacedInsertsFieldsSaysItIsNotBuiltYet)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    auto cmd = StartPlacement(static_cast<long>(static_cast<int32_t>(kSymbolRefEditFields)));
    ASSERT_TRUE(started);
    ClickAt(*cmd, 1, 1);
    EXPECT_EQ(Inserts().size(), 1u);
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_EQ(m_out.boxes.back().text, "Can't execute the 'Edit Symbol Fields' command because it is not built yet");
}

TEST_F(KtCmdSymbolPointTest, ExplodedPlacementLeavesTheEntitiesAloneAndOneUndoTakesThemAway)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    // Taken before the placement, so that the count after the click and the count after the undo
    // are both measured against it.
    const size_t before = Entities().size();
    auto cmd = StartPlacement(static_cast<long>(static_cast<int32_t>(kSymbolRefExplode)));
    ASSERT_TRUE(started);
    ASSERT_TRUE(cmd->ExplodeFlag());
    ClickAt(*cmd, 10, 20);
    const auto all = Entities();
    // One more entity and no insert: the single line stands in the drawing by itself, without an
    // insert that was later taken apart.
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_TRUE(Inserts().empty());
    auto* line = dynamic_cast<KtDbLine*>(all.back());
    ASSERT_NE(line, nullptr);
    // The definition's line (0,0)-(0,2) carried to the click.
    EXPECT_NEAR(line->startPoint().x, 10.0, 1e-9);
    EXPECT_NEAR(line->startPoint().y, 20.0, 1e-9);
    EXPECT_NEAR(line->endPoint().y, 22.0, 1e-9);
    // The exploded placement has to form a single undo step, however many entities it adds.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Entities().size(), before);
    EXPECT_TRUE(Inserts().empty());
}

TEST_F(KtCmdSymbolPointTest, SelectFromADrawingWithoutSymbolsSaysSo)
{
    // The drawing has no symbol defined, so there is nothing to pick from, and the user is told so
    // in a message box.
    SymbolSelectFromDrawing(kCmdIdPlaceCurrentSymbol, dwg.get());
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_EQ(m_out.boxes.back().text, "Symbol does not exist.");
}

// ---- The planner's catalogue layers ----------------------------------------------------

// The application commands of the planner (its second flag word).
class KtPlannerCommands : public KtCmdTestCommands {
public:
    // With this flag word the program counts as the landscape planner, which takes the scale
    // control off the bar and brings the catalogue layers into play.
    uint32_t AppFlags2() const override { return kAppFlags2Vozuruz; }
};

// A planner layer for each catalogue object: object 42's library puts its
// symbols on layer handle 7.
class KtFakeCatalogueLayers : public KtSymbolPlacementLink {
public:
    // Any object other than 42 gets -1. Each question is noted, so tests can check for which
    // objects a layer was asked and how often.
    int32_t CatalogueLayer(KtDwg&, int objectId) override
    {
        asked.push_back(objectId);
        return objectId == 42 ? 7 : -1;
    }
    std::vector<int> asked;
};

TEST_F(KtCmdSymbolPointTest, ExplodedInsertsGoOnTheirCatalogueLayerInThePlanner)
{
    // "Bed" holds a line and an insert of "Inner" that stands for object 42.
    DefineSymbol("Inner", {0, 0, 0}, {1, 0, 0});
    {
        // The block ends the adding object's life before "Bed" is made current and the undo list
        // is cleared.
        KtDwgAddDrawing add(*dwg);
        KtGeSymbol record;
        record.m_name = "Bed";
        KtDbSymbol* definition = nullptr;
        ASSERT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0), KT_STATUS_OK);
        AcGeLineSeg3d line(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 3, 0));
        KtDbEntity* made = nullptr;
        ASSERT_EQ(CAD_EntAddLine(&add, &line, nullptr, nullptr, &made), KT_STATUS_OK);
        KtGeInsert inner;
        inner.m_name = "Inner";
        inner.SetScaleFactors(1, 1, 1);
        ASSERT_EQ(CAD_EntAddInsert(&add, &inner, nullptr, nullptr, &made), KT_STATUS_OK);
        // Here the object id sits on the inner insert itself, not on the definition of "Inner".
        // "Bed" has none.
        made->SetObjectID(42);
        ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
    }
    dwg->SetCurrentSymbolFromEntity("Bed", -1);
    dwg->UndoClear();
    KtPlannerCommands planner;
    KtAppCommands* beforeCommands = KtSetAppCommands(&planner);
    KtFakeCatalogueLayers layers;
    KtSymbolPlacementLink* beforeLink = KtSetSymbolPlacementLink(&layers);

    auto cmd = StartPlacement(static_cast<long>(static_cast<int32_t>(kSymbolRefExplode)));
    ASSERT_TRUE(started);
    // In a landscape program the bar has no scale control.
    EXPECT_EQ(bar.controls, (std::vector<int>{2401, 2399, 2396}));
    ClickAt(*cmd, 0, 0);
    KtSetSymbolPlacementLink(beforeLink);
    KtSetAppCommands(beforeCommands);

    const auto inserts = Inserts();
    // Exploding goes one level deep: "Bed" is dissolved into its line and its "Inner" insert, and
    // "Inner" stays an insert.
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0]->Name(), "Inner");
    EXPECT_EQ(inserts[0]->Layer(), 7);
    // Asked exactly once, for the inner insert; the line, which is no insert, led to no question.
    EXPECT_EQ(layers.asked, std::vector<int>{42});
    // The line is no insert: it keeps the layer the placement gave it.
    bool line = false;
    for (KtDbEntity* e : Entities())
        if (dynamic_cast<KtDbLine*>(e)) {
            line = true;
            EXPECT_NE(e->Layer(), 7);
        }
    EXPECT_TRUE(line);
    // One undo takes both away; no "Bed" insert ever stood in the drawing.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtCmdSymbolPointTest, AnInsertOfACatalogueObjectGoesOnItsCatalogueLayerInThePlanner)
{
    // "Shrub" stands for object 42, "Stone" for none.
    DefineSymbol("Shrub", {0, 0, 0}, {1, 0, 0});
    DefineSymbol("Stone", {0, 0, 0}, {1, 0, 0});
    auto* shrub = dynamic_cast<KtDbSymbol*>(dwg->FindSymbol("Shrub"));
    ASSERT_NE(shrub, nullptr);
    // In this test the definition carries the object id, and the insert placed from it has to find
    // its layer through that.
    shrub->SetObjectID(42);
    KtPlannerCommands planner;
    KtAppCommands* beforeCommands = KtSetAppCommands(&planner);
    KtFakeCatalogueLayers layers;
    KtSymbolPlacementLink* beforeLink = KtSetSymbolPlacementLink(&layers);
    const struct {
        const char* name;
        bool onCatalogueLayer;
    } cases[] = {{"Shrub", true}, {"Stone", false}};
    // Both symbols run through the same steps. "Shrub" has to land on layer 7 and "Stone" on any
    // other.
    for (const auto& c : cases) {
        dwg->SetCurrentSymbolFromEntity(c.name, -1);
        dwg->UndoClear();
        auto cmd = StartPlacement();
        ASSERT_TRUE(started) << c.name;
        ClickAt(*cmd, 5, 5);
        // The command is gone before the drawing is examined and undone.
        cmd.reset();
        KtDbInsert* placed = nullptr;
        for (KtDbInsert* i : Inserts())
            if (i->Name() == c.name)
                placed = i;
        ASSERT_NE(placed, nullptr) << c.name;
        EXPECT_EQ(placed->Layer() == 7, c.onCatalogueLayer) << c.name << " on layer " << placed->Layer();
        // One undo takes the insert away again.
        ASSERT_EQ(dwg->Undo(true), 1) << c.name;
        // With the insert undone, the search by name in the next pass cannot find one left from
        // this pass.
        for (KtDbInsert* i : Inserts())
            EXPECT_NE(i->Name(), c.name);
    }
    KtSetSymbolPlacementLink(beforeLink);
    KtSetAppCommands(beforeCommands);
    // One entry after two placements: "Stone" has no object id, so the catalogue was not asked
    // about it.
    EXPECT_EQ(layers.asked, std::vector<int>{42});
}

TEST_F(KtCmdSymbolPointTest, TheLetterWTakesAFreePointOtherLettersDoNot)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    KtEvent v(view.get(), kEvtWorldPoint);
    // The event has a valid world point, so the refusal is due to the letter and not to a missing
    // point.
    v.SetCharacter('v', 0);
    v.SetWorldPoint(KtGePoint3d(1, 2, 0));
    cmd->Character(&v);
    EXPECT_FALSE(cmd->FreePoint());
    KtEvent w(view.get(), kEvtWorldPoint);
    w.SetCharacter('w', 0);
    w.SetWorldPoint(KtGePoint3d(3, 4, 0));
    cmd->Character(&w);
    EXPECT_TRUE(cmd->FreePoint());
    // The point comes from the event of the accepted letter, (3,4), and not from the (1,2) that
    // came with 'v'.
    EXPECT_NEAR(cmd->RubberbandLabel(0).point.x, 3.0, 1e-12);
    EXPECT_NEAR(cmd->RubberbandLabel(0).point.y, 4.0, 1e-12);
}

// ---- Another symbol picked while placement runs ------------------------------------------

// An edit bar that shows the placement's name control.
class KtNameBar : public KtPlacementBar {
public:
    // Answers for the name control alone, and only while shown is true; a test clears shown to act
    // as a bar without that control.
    KtCtl* FindTable(int id) override { return id == KtCtl_SymName::kId && shown ? &name : nullptr; }
    // Counts how often the bar was told of a change, so a test can see that a refused switch
    // caused no notice.
    void NotifyOfChange() override { ++notices; }
    KtCtl_SymName name;
    bool shown = true;
    int notices = 0;
};

// Adds a real library file to the placement fixture, with "Shrub" and "Tree" in it, and makes it
// the default library. Both symbols are defined in the drawing as well.
class KtSymbolSwitchTest : public KtCmdSymbolPointTest {
protected:
    void SetUp() override
    {
        KtCmdSymbolPointTest::SetUp();
        // Replaces the plain bar set by the base fixture, so bar records nothing in these tests
        // and nameBar does.
        host.editBar = &nameBar;
        DefineSymbol("Shrub", {0, 0, 0}, {0, 1, 0});
        DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
        // The process id in the name keeps test runs that go on at the same time out of each
        // other's folder.
        m_folder = ::testing::TempDir() + "/placement-switch-" + std::to_string(::getpid());
        std::filesystem::create_directories(m_folder);
        library = m_folder + "/Garden.slb";
        // A file left by an earlier run with the same id would bring its own symbols and shift the
        // indices the tests count on.
        std::filesystem::remove(library);
        ASSERT_TRUE(KtSlb::CreateEmpty(library.c_str()));
        KtSlb slb;
        ASSERT_TRUE(slb.Open(HvFile(library), false));
        ASSERT_TRUE(slb.Lock());
        // The order fixes the indices: "Shrub" is 0 and "Tree" is 1, so Pack(0, 0) means "Shrub"
        // and index 2 is the first one outside.
        for (const char* name : {"Shrub", "Tree"})
            ASSERT_EQ(slb.AddSymbol(dwg.get(), dynamic_cast<KtDbSymbol*>(dwg->FindSymbol(name)), false),
                      KT_STATUS_OK);
        ASSERT_TRUE(slb.Unlock());
        KtIni::SetString(kDefaultSymbolLibrary, library.c_str());
        // "Tree" is current at the start, so a switch to "Shrub" shows in the name and a refused
        // one leaves "Tree".
        dwg->SetCurrentSymbolFromEntity("Tree", -1);
    }
    void TearDown() override
    {
        // This form of remove_all reports through the error code and does not throw for file
        // errors, so a folder that cannot be removed does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        KtCmdSymbolPointTest::TearDown();
    }
    KtNameBar nameBar;
    std::string library;

private:
    std::string m_folder;
};

TEST_F(KtSymbolSwitchTest, APickedLibrarySymbolBecomesCurrentWithoutANewCommand)
{
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    // The result 1 says that the running placement took the pick itself, so the application has no
    // new command to start.
    EXPECT_EQ(cmd->SubclassAppCommand(kCmdIdSymbolFromLibrary, 0, KtSlbRO::Pack(0, 0)), 1);
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Shrub");
    // The preview must follow the switch as well, or the pointer would still drag the old symbol
    // until the next click.
    EXPECT_EQ(cmd->RubberbandGeometry().entity, dwg->FindSymbol("Shrub"));
    EXPECT_EQ(nameBar.notices, 1);
    // The next click places the new symbol.
    ClickAt(*cmd, 2, 2);
    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_EQ(Inserts()[0]->Name(), "Shrub");
}

TEST_F(KtSymbolSwitchTest, OtherIdsAnIndexOutsideOrNoNameControlChangeNothing)
{
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    // 0 hands the command id back as not meant for placement. The two calls after it return 1,
    // because the id is the right one even though nothing can be switched.
    EXPECT_EQ(cmd->SubclassAppCommand(kCmdIdPlaceCurrentSymbol, 0, KtSlbRO::Pack(0, 0)), 0);
    EXPECT_EQ(cmd->SubclassAppCommand(kCmdIdSymbolFromLibrary, 0, KtSlbRO::Pack(0, 2)), 1);
    nameBar.shown = false;
    EXPECT_EQ(cmd->SubclassAppCommand(kCmdIdSymbolFromLibrary, 0, KtSlbRO::Pack(0, 0)), 1);
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Tree");
    EXPECT_EQ(nameBar.notices, 0);
}

TEST_F(KtSymbolSwitchTest, ASymbolDrawnIntoLinesIsLeftToTheApplication)
{
    // With kSymbolDefaultCommand the symbol belongs to the line insert and not to point placement.
    // The running command therefore answers 0 and leaves the current symbol alone.
    dwg->SetCurrentSymbolFromBar(-1, -1, "Tree", kSymbolDefaultCommand);
    auto cmd = StartPlacement();
    ASSERT_TRUE(started);
    EXPECT_EQ(cmd->SubclassAppCommand(kCmdIdSymbolFromLibrary, 0, KtSlbRO::Pack(0, 0)), 0);
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Tree");
}

// ---- Wiring ------------------------------------------------------------------------------

TEST(KtSymbolPlacementWiring, TheFactoryMakesPointPlacementAndTheRoadReachesTheActions)
{
    // The command table's class of 251 is the one this folder registers.
    const KtCommandRow* row = KtCommandTableRow(kCmdIdSymbolPoint);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->className, nullptr);
    // Goes the way the program does, from the id to the table row, from its class name to the
    // creator, so a class that was not registered under that name shows up here.
    const KtCmdCreator create = KtFindCommandClass(row->className);
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_SymbolPoint*>(made.get()), nullptr);
    // The three ids share one performer, KtSymbolRoadAction, which tells them apart by the id it
    // is given.
    for (int id : {kCmdIdPlaceCurrentSymbol, kCmdIdSymbolFromDrawing, kCmdIdSymbolFromLibrary}) {
        EXPECT_TRUE(KtHasCommandAction(id)) << id;
        EXPECT_EQ(KtFindCommandPerformer(id), &KtSymbolRoadAction) << id;
    }
}

// ---- The road's symbol actions -------------------------------------------------------------

struct KtSentCommand {
    int id;
    int code;
    long value;
    // The defaulted comparison covers all three fields and lets the tests compare whole lists of
    // commands.
    bool operator==(const KtSentCommand&) const = default;
};

class KtRoadCmdHost : public KtCmdTestHost {
public:
    // Notes the command and reports success without running anything, so the road tests see what
    // would be started and with which code and value.
    long CommandSend(int id, int code, long value, unsigned) override
    {
        commands.push_back({id, code, value});
        return 1;
    }
    // Posted commands are kept apart from sent ones, because the tests also check which of the two
    // ways was used. A post has no value, so 0 is noted.
    void PostCommand(int id, int code) override { posted.push_back({id, code, 0}); }
    std::vector<KtSentCommand> commands;
    std::vector<KtSentCommand> posted;
};

class KtExplorerDwgHost : public KtDwgHost {
public:
    // Stands in for the user's choice in the explorer: chooses is the answer and runs counts how
    // often it was asked.
    bool RunSymbolExplorer(KtDwg&) override
    {
        ++runs;
        return chooses;
    }
    bool chooses = true;
    int runs = 0;
};

class KtSymbolRoadTest : public KtCmdSymbolPointTest {
protected:
    // The base fixture goes first because the road host needs its view and drawing. From here on
    // commands go to road and no longer to host.
    void SetUp() override
    {
        KtCmdSymbolPointTest::SetUp();
        road.activeView = view.get();
        road.drawing = dwg.get();
        m_beforeHost = KtSetCmdHost(&road);
        m_beforeDwgHost = KtDwgSetHost(&explorer);
    }
    void TearDown() override
    {
        // The earlier hosts come back before the base fixture takes down the drawing that road
        // points to.
        KtDwgSetHost(m_beforeDwgHost);
        KtSetCmdHost(m_beforeHost);
        KtCmdSymbolPointTest::TearDown();
    }
    KtRoadCmdHost road;
    KtExplorerDwgHost explorer;

private:
    KtCmdHost* m_beforeHost = nullptr;
    KtDwgHost* m_beforeDwgHost = nullptr;
};

TEST_F(KtSymbolRoadTest, PlacingTheCurrentSymbolRunsTheExplorerThenPointPlacement)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    EXPECT_EQ(KtSymbolRoadAction(kCmdIdPlaceCurrentSymbol, 0, 0), 1);
    EXPECT_EQ(explorer.runs, 1);
    // The explorer comes first and placement follows with code 5 and value 0, which leaves the
    // symbol it made current in force.
    EXPECT_EQ(road.commands, (std::vector<KtSentCommand>{{kCmdIdSymbolPoint, 5, 0}}));
}

TEST_F(KtSymbolRoadTest, PlacingTheCurrentSymbolFirstClearsTheSelectionChosenOrNot)
{
    // A drawing with its selection sets, in place of the fixture's.
    const KtDwgSelectionFactory factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
    dwg = std::make_unique<KtDwg>();
    ASSERT_TRUE(dwg->Create());
    // Both hosts still point to the drawing just replaced, so both have to be given the new one.
    road.drawing = dwg.get();
    host.drawing = dwg.get();
    ASSERT_NE(dwg->Selection(), nullptr);
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    for (bool chooses : {true, false}) {
        SCOPED_TRACE(chooses);
        road.commands.clear();
        explorer.chooses = chooses;
        KtDwgAddDrawing add(*dwg);
        AcGeLineSeg3d edge(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0));
        KtDbEntity* line = nullptr;
        ASSERT_EQ(CAD_EntAddLine(&add, &edge, nullptr, nullptr, &line), KT_STATUS_OK);
        ASSERT_TRUE(dwg->Selection()->UserAdd(line, false));
        // Makes sure that the line really is selected, otherwise the check after the action would
        // prove nothing.
        ASSERT_TRUE(dwg->Selection()->UserFind(line));
        EXPECT_EQ(KtSymbolRoadAction(kCmdIdPlaceCurrentSymbol, 0, 0), 1);
        // Holds in both passes: the selection is gone even when the user leaves the explorer
        // without choosing.
        EXPECT_FALSE(dwg->Selection()->UserFind(line));
        if (chooses)
            EXPECT_EQ(road.commands, (std::vector<KtSentCommand>{{kCmdIdSymbolPoint, 5, 0}}));
        else
            EXPECT_TRUE(road.commands.empty());
    }
    KtDwgSetSelectionFactory(factoryBefore);
}

TEST_F(KtSymbolRoadTest, NoChoiceOrARunningMacroStartsNoPlacement)
{
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    explorer.chooses = false;
    EXPECT_EQ(KtSymbolRoadAction(kCmdIdPlaceCurrentSymbol, 0, 0), 1);
    explorer.chooses = true;
    road.macroRunning = true;
    EXPECT_EQ(KtSymbolRoadAction(kCmdIdPlaceCurrentSymbol, 0, 0), 1);
    // The explorer ran in both cases, so a running macro stops the placement after the choice and
    // not the choice itself.
    EXPECT_EQ(explorer.runs, 2);
    EXPECT_TRUE(road.commands.empty());
}

TEST_F(KtSymbolRoadTest, ASymbolDrawnIntoLinesGoesToTheLineInsertWithItsFlags)
{
    DefineSymbol("Door", {0, 0, 0}, {0, 2, 0});
    // Drawn into lines (0x2), exploded (0x4) and with its fields (0x8).
    dwg->SetCurrentSymbolFromBar(-1, -1, "Door", kSymbolDefaultCommand | kSymbolMode1 | kSymbolMode2);
    EXPECT_EQ(KtSymbolRoadAction(kCmdIdPlaceCurrentSymbol, 0, 0), 1);
    // A content page's pick keeps the code it came with; its reference is replaced.
    EXPECT_EQ(KtSymbolRoadAction(kCmdIdSymbolFromLibrary, 3, 0x00020005), 1);
    // Mode 1 turns into the explode flag and mode 2 into the field editing flag of the reference
    // that the line insert receives.
    const long flags = static_cast<long>(static_cast<int32_t>(kSymbolRefExplode | kSymbolRefEditFields));
    EXPECT_EQ(road.commands, (std::vector<KtSentCommand>{{kCmdIdSymbolInsert, 5, flags}, {kCmdIdSymbolInsert, 3, flags}}));
}

TEST_F(KtSymbolRoadTest, PickingAnInsertMakesItsSymbolCurrentAndPostsPointPlacement)
{
    DefineSymbol("Shrub", {0, 0, 0}, {0, 2, 0});
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    KtDwgAddDrawing add(*dwg);
    KtGeInsert record;
    record.m_name = "Shrub";
    record.SetScaleFactors(1, 1, 1);
    KtDbEntity* shrub = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&add, &record, nullptr, nullptr, &shrub), KT_STATUS_OK);
    KtCmd_SymbolSelectGetEntity pick;
    // The pick is tested at its last step: the request is filled by hand and passed to
    // OnInputDone, with no click or search in the drawing.
    pick.SetDwg(dwg.get());
    CADGET request;
    request.entity = shrub;
    EXPECT_EQ(pick.OnInputDone(&request), 1);
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Shrub");
    ASSERT_FALSE(m_out.status.empty());
    EXPECT_EQ(m_out.status.back(), "Selected Symbol is Shrub");
    // Point placement is posted and not sent, with code 0, so it waits until the pick has ended.
    EXPECT_EQ(road.posted, (std::vector<KtSentCommand>{{kCmdIdSymbolPoint, 0, 0}}));
    // Anything but an insert ends the pick and changes nothing.
    request.entity = nullptr;
    EXPECT_EQ(pick.OnInputDone(&request), 0);
    // Still the one command from the first pick; the second call added none.
    EXPECT_EQ(road.posted.size(), 1u);
}

TEST_F(KtSymbolRoadTest, PickingAGroupTakesTheInsertItHolds)
{
    DefineSymbol("Shrub", {0, 0, 0}, {0, 2, 0});
    DefineSymbol("Tree", {0, 0, 0}, {0, 2, 0});
    ASSERT_STREQ(dwg->Variables().SymbolName.text, "Tree");
    // A group of a line and a Shrub insert, and a group of a line alone.
    auto* bed = new KtDbGroup;
    bed->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    bed->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0)), true);
    KtGeInsert record;
    record.m_name = "Shrub";
    record.SetScaleFactors(1, 1, 1);
    auto* shrub = new KtDbInsert;
    ASSERT_EQ(shrub->SetOBJ(record), KT_STATUS_OK);
    bed->GetEntList()->Add(shrub, true);
    auto* edging = new KtDbGroup;
    edging->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    edging->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 4, 0)), true);

    KtCmd_SymbolSelectGetEntity pick;
    pick.SetDwg(dwg.get());
    CADGET request;
    // The group without an insert comes first, while "Tree" is still current, so a change it
    // wrongly caused could not be hidden by the successful pick.
    request.entity = edging;
    EXPECT_EQ(pick.OnInputDone(&request), 0) << "a group without an insert ends the pick";
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Tree");
    EXPECT_TRUE(road.posted.empty());
    request.entity = bed;
    EXPECT_EQ(pick.OnInputDone(&request), 1);
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Shrub");
    EXPECT_EQ(road.posted, (std::vector<KtSentCommand>{{kCmdIdSymbolPoint, 0, 0}}));
}

} // namespace
