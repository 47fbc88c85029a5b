// The array, wall insert and rubber stamp commands on a real drawing, fed
// clicks: where the inserts land (worked out by hand from the clicks and
// the symbol's size), how the wall is cut, that each placement is one undo
// step, and that the stamp gives back everything it changed, also when it
// fails half-way. Then the unique names of such symbols and the placement
// controls on the drawing's variables.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtAppResources.h"
#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtCtlSymbols.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/CAD_UniqueSymbolName.h"
#include "core/symbols/KtCmd_RubberStamp.h"
#include "core/symbols/KtCmd_SymbolArray.h"
#include "core/symbols/KtCmd_SymbolInsert.h"
#include "core/symbols/KtCtlPlacement.h"
#include "core/symbols/KtSymbolPlacement.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtVar.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeInsert.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// An edit bar that records its sets and can refuse them.
class KtRecordingBar : public KtControlBarFace {
public:
    // The id is recorded even when the set is refused, so a test can still see which set was asked
    // for. Clearing controls here means the list holds just the ids added since the latest set was
    // opened, in the order they were added.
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
    // The last state given for an id wins, and a new control set does not reset it. Tests read the
    // map with operator[], which gives false for an id that was never switched as well as for one
    // that was disabled.
    bool EnableControl(int id, bool enable) override
    {
        enabled[id] = enable;
        return true;
    }
    // Set to false to make BeginControlSet refuse. A command that needs its edit bar then fails
    // inside Init, after whatever it has already done to the drawing.
    bool open = true;
    std::vector<int> sets;
    std::vector<int> controls;
    std::map<int, bool> enabled;
};

// Shared ground for the command tests: a fresh drawing, a recording edit bar and helpers that turn
// world points into clicks. A test defines a symbol, sets the drawing's variables, starts a
// command with Begin, clicks with ClickAt, and reads the result back from the drawing's main list
// with Inserts or Lines.
class KtSymbolCommandsTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        // The selection factory is global, so the previous one is kept and put back in TearDown.
        // It is installed before the drawing is made, so that the drawing's selection comes from
        // KtSetsMake.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        KtCmdTest::SetUp();
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        // Whatever creating the drawing recorded is dropped, so the undo steps a test counts are
        // its own.
        dwg->UndoClear();
        host.drawing = dwg.get();
        KtIni::SetIndex(kMaxVertices, 4096);
        KtIni::SetIndex(kPickRadius, 7);
        KtIni::SetIndex(kMaxRubberBandEntities, -1);
        ASSERT_TRUE(KtAppAllocateBuffers());
        host.activeView = view.get();
        host.editBar = &bar;
        KtIni::SetBool(kRubberbandEntities, true);
        KtIni::SetBool(kAutoSelect, false);
    }
    void TearDown() override
    {
        // Taken down against the order of SetUp: buffers, then the drawing, then the tables the
        // drawing was created after, then the base. The factory goes back last, when no drawing of
        // this test is left.
        KtAppFreeBuffers();
        dwg.reset();
        m_tables.reset();
        KtCmdTest::TearDown();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }

    // A definition of the given lines, made current.
    void DefineSymbol(const char* name, const std::vector<std::pair<KtGePoint3d, KtGePoint3d>>& lines)
    {
        // The lines added between CAD_EntBeginSymbol and CAD_EntEndSymbol become part of the
        // definition, not of the main list. A failed ASSERT leaves this helper only; the calling
        // test goes on. The closing UndoClear keeps the definition out of the undo steps, so a
        // later Undo takes back the command's work and not the symbol.
        KtDwgAddDrawing add(*dwg);
        KtGeSymbol record;
        record.m_name = name;
        KtDbSymbol* definition = nullptr;
        ASSERT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0), KT_STATUS_OK);
        for (const auto& l : lines) {
            AcGeLineSeg3d line(l.first, l.second);
            KtDbEntity* made = nullptr;
            ASSERT_EQ(CAD_EntAddLine(&add, &line, nullptr, nullptr, &made), KT_STATUS_OK);
        }
        ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
        dwg->SetCurrentSymbolFromEntity(name, -1);
        dwg->UndoClear();
    }
    // Gives null when the line is not accepted. The undo record is left alone, so a test that
    // wants its wall out of reach of Undo calls UndoClear afterwards.
    KtDbEntity* AddLine(KtGePoint3d a, KtGePoint3d b)
    {
        KtDwgAddDrawing add(*dwg);
        AcGeLineSeg3d line(a, b);
        KtDbEntity* made = nullptr;
        return CAD_EntAddLine(&add, &line, nullptr, nullptr, &made) == KT_STATUS_OK ? made : nullptr;
    }
    // The record borrows the arrays of the two by-value vectors, which live until the call
    // returns. There is one count for both, so vertices must be empty or as long as points. An
    // empty list leaves kHasVertexData unset. The check is an EXPECT because a gtest ASSERT cannot
    // be used in a function that returns a value.
    KtDbEntity* AddPoly(std::vector<KtGePoint3d> points, bool closed, std::vector<KtGeVertex> vertices = {})
    {
        KtDwgAddDrawing add(*dwg);
        KtGePoly poly;
        poly.m_count = static_cast<uint32_t>(points.size());
        poly.m_points = points.data();
        if (!vertices.empty()) {
            poly.m_vertices = vertices.data();
            poly.m_flags |= KtGePoly::kHasVertexData;
        }
        if (closed)
            poly.m_flags |= KtGePoly::kClosed;
        KtDbEntity* made = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &made), KT_STATUS_OK);
        return made;
    }
    // Gives the command its id, view, drawing and flags before Init, then calls Start only if Init
    // succeeded. The result of Init goes to started, and the command is returned either way, so a
    // test can also look at what a failed start left behind. The caller owns the command.
    template <class Command>
    std::unique_ptr<Command> Begin(int id, long reference = 0)
    {
        auto cmd = std::make_unique<Command>();
        cmd->SetCommandID(id);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        cmd->SetCommandFlags(kCmdFlagDrawing);
        cmd->SetCommandStyle(kCmdStyleRestartStarts);
        started = cmd->Init(5, reference);
        if (started)
            cmd->Start();
        return cmd;
    }
    // The pixel position is the same for all events; the world point is what tells one click from
    // another.
    KtEvent At(double x, double y, unsigned keys = 0)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        event.SetMouse(10, 10, keys);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    // One click is a press and a release at the same point, both carrying the same key state.
    void ClickAt(KtCmd& cmd, double x, double y, unsigned keys = 0)
    {
        KtEvent event = At(x, y, keys);
        cmd.LBDown(&event);
        cmd.LBUp(&event);
    }
    // Walks the main list from its head. Tests index the result, for example all[before] for the
    // first entity a command added, so they rely on new entities being appended at the end. A
    // drawing without a main list gives an empty vector.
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
    // Takes line entities in list order and leaves out polys, inserts and lines that can't be
    // read. Since an unreadable line is skipped without a message, tests check the size before
    // they index.
    std::vector<AcGeLineSeg3d> Lines() const
    {
        std::vector<AcGeLineSeg3d> out;
        KtDwgAddDrawing add(*dwg);
        for (KtDbEntity* e : Entities()) {
            AcGeLineSeg3d seg;
            if (e->GetTYPE() == KtDbLine::kType && CAD_EntGetLine(&add, e, &seg) == KT_STATUS_OK)
                out.push_back(seg);
        }
        return out;
    }
    // The direction counts: a line with the right ends but swapped start and end fails. The z
    // values are not compared.
    static void ExpectLine(const AcGeLineSeg3d& line, double x0, double y0, double x1, double y1)
    {
        EXPECT_NEAR(line.startPoint().x, x0, 1e-9);
        EXPECT_NEAR(line.startPoint().y, y0, 1e-9);
        EXPECT_NEAR(line.endPoint().x, x1, 1e-9);
        EXPECT_NEAR(line.endPoint().y, y1, 1e-9);
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> dwg;
    KtRecordingBar bar;
    // What Init returned in the latest Begin; a second Begin in the same test overwrites it.
    int started = 0;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

// ---- Symbol array --------------------------------------------------------------------------

TEST_F(KtSymbolCommandsTest, ALineArrayPlacesTheLineRulesSymbolsInOneUndoStep)
{
    // A symbol 2 wide centred on its origin.
    DefineSymbol("Shrub", {{{-1, 0, 0}, {1, 0, 0}}, {{0, -1, 0}, {0, 1, 0}}});
    // The variables are set before Begin because starting the command already reads the method: it
    // decides which of the controls are enabled and which are greyed.
    dwg->Variables().iDRAWMETHOD = kArrayMethodLine;
    dwg->Variables().iGAP = kGapNone;
    auto cmd = Begin<KtCmd_SymbolArray>(kCmdIdSymbolArray);
    ASSERT_TRUE(started);
    EXPECT_EQ(bar.sets.back(), kCmdIdSymbolArray);
    // The whole vector is compared, so the order in which the controls are added matters as much
    // as their ids.
    EXPECT_EQ(bar.controls, (std::vector<int>{3091, 3058, 3092, 3679, 2401, 2408, 2407, 2400, 2332}));
    // The spacings come from the symbol's size.
    EXPECT_NEAR(dwg->Variables().SymbolSpacingX, 2.0, 1e-12);
    EXPECT_NEAR(dwg->Variables().SymbolSpacingY, 2.0, 1e-12);
    // Not the grid: row spacing and stagger are greyed.
    EXPECT_FALSE(bar.enabled[2407]);
    EXPECT_FALSE(bar.enabled[3679]);
    // The first click only fixes the start of the line; the inserts are made by the second.
    ClickAt(*cmd, 0, 0);
    EXPECT_TRUE(Inserts().empty());
    ClickAt(*cmd, 10, 0);
    const auto inserts = Inserts();
    // floor((10 + 2 - 2) / 2) = 5 symbols at 1, 3, 5, 7, 9.
    ASSERT_EQ(inserts.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(inserts[k]->position().x, 1.0 + 2.0 * static_cast<double>(k), 1e-9);
        EXPECT_NEAR(inserts[k]->position().y, 0.0, 1e-9);
        EXPECT_EQ(inserts[k]->Name(), "Shrub");
    }
    // One Undo has to take away all five inserts, so the command must close a single step around
    // the whole array and not one for each symbol.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Inserts().empty());
    // The command goes on for the next array.
    ClickAt(*cmd, 0, 5);
    ClickAt(*cmd, 0, 9);
    // The line is 4 long and the symbol 2 wide at spacing 2: floor((4 + 2 - 2) / 2) = 2. The first
    // five are gone through the Undo, so these two are all there is.
    EXPECT_EQ(Inserts().size(), 2u);
}

TEST_F(KtSymbolCommandsTest, AGridArrayOfTheBoxFillsItAndStaggers)
{
    // A single diagonal is enough to give the symbol a box of 2 by 2, from which both the column
    // and the row spacing follow.
    DefineSymbol("Shrub", {{{-1, -1, 0}, {1, 1, 0}}});
    dwg->Variables().iDRAWMETHOD = kArrayMethodGrid;
    dwg->Variables().GridType = 1; // the axis-parallel box of the clicks
    dwg->Variables().StaggerRows = 1;
    auto cmd = Begin<KtCmd_SymbolArray>(kCmdIdSymbolArray);
    ASSERT_TRUE(started);
    EXPECT_TRUE(bar.enabled[2407]);
    EXPECT_TRUE(bar.enabled[3679]);
    EXPECT_FALSE(bar.enabled[3058]) << "grid alignment needs GridType 0";
    // From the far corner back to the near one: the box is the same.
    ClickAt(*cmd, 8, 6);
    ClickAt(*cmd, 0, 0);
    // Rows of 4 along x at y 1, 3, 5; the middle one holds 3 at x 2, 4, 6.
    const auto inserts = Inserts();
    // The box is 8 by 6 at spacing 2 both ways, which gives 4 columns and 3 rows. The staggered
    // middle row has one symbol less: 4 + 3 + 4 = 11. Index 4 is thus the first of the middle row
    // and index 10 the last of the third, counted from the low corner although the first click was
    // at the far one.
    ASSERT_EQ(inserts.size(), 11u);
    EXPECT_NEAR(inserts[4]->position().x, 2.0, 1e-9);
    EXPECT_NEAR(inserts[4]->position().y, 3.0, 1e-9);
    EXPECT_NEAR(inserts[10]->position().x, 7.0, 1e-9);
    EXPECT_NEAR(inserts[10]->position().y, 5.0, 1e-9);
}

TEST_F(KtSymbolCommandsTest, ACircleArrayStartsAtTheSecondClick)
{
    DefineSymbol("Shrub", {{{-1, 0, 0}, {1, 0, 0}}});
    dwg->Variables().iDRAWMETHOD = kArrayMethodCircle;
    auto cmd = Begin<KtCmd_SymbolArray>(kCmdIdSymbolArray);
    ASSERT_TRUE(started);
    // Set after Begin, because starting the command works out the spacings from the symbol's size
    // and would replace this 3 by 2.
    dwg->Variables().SymbolSpacingX = 3.0;
    ClickAt(*cmd, 0, 0);
    ClickAt(*cmd, 0, 5);
    // Radius 5, chord 3: ten symbols, the first half a step past (0, 5).
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 10u);
    // The step is the angle a chord of 3 spans at radius 5: 2 asin(3 / 10), about 0.609. A full
    // turn of 6.283 holds 10.3 of them, so ten. Since sin(step / 2) is 0.3, the first symbol
    // stands at (-1.5, 4.77), counter-clockwise from the clicked point (0, 5).
    const double step = 2 * std::asin(0.3);
    EXPECT_NEAR(inserts[0]->position().x, 5 * std::cos(kPi / 2 + step / 2), 1e-9);
    EXPECT_NEAR(inserts[0]->position().y, 5 * std::sin(kPi / 2 + step / 2), 1e-9);
}

TEST_F(KtSymbolCommandsTest, AnArcArrayFlipsWithCtrlAndAZeroAngleSaysSo)
{
    DefineSymbol("Shrub", {{{-0.5, 0, 0}, {0.5, 0, 0}}});
    dwg->Variables().iDRAWMETHOD = kArrayMethodArc;
    // A half turn over the chord from (0, 0) to (2, 0) gives radius 1 about (1, 0). The symbols
    // then lie wholly on one side of the chord, so the sign of y alone tells which way the arc
    // runs.
    dwg->Variables().ArcAngle = KtGeAngle(kPi);
    auto cmd = Begin<KtCmd_SymbolArray>(kCmdIdSymbolArray);
    ASSERT_TRUE(started);
    ClickAt(*cmd, 0, 0);
    ClickAt(*cmd, 2, 0);
    // The half turn counter-clockwise from (0, 0): below the chord.
    auto inserts = Inserts();
    ASSERT_FALSE(inserts.empty());
    for (KtDbInsert* i : inserts)
        EXPECT_LT(i->position().y, 1e-9);
    ASSERT_EQ(dwg->Undo(true), 1);
    // The same two points with key state 8 on both clicks: the arc has to come out on the other
    // side of the chord. The list of inserts must be fetched again, as the Undo took the former
    // ones away.
    ClickAt(*cmd, 0, 0, 8);
    ClickAt(*cmd, 2, 0, 8);
    inserts = Inserts();
    ASSERT_FALSE(inserts.empty());
    for (KtDbInsert* i : inserts)
        EXPECT_GT(i->position().y, -1e-9);
    ASSERT_EQ(dwg->Undo(true), 1);
    // Neither a zero angle nor one that is no number gives an arc. The first point stays entered
    // in both cases, so Restart is needed to begin the next round with no points.
    for (double bad : {0.0, std::nan("")}) {
        dwg->Variables().ArcAngle = KtGeAngle(bad);
        m_out.Clear();
        ClickAt(*cmd, 0, 0);
        ClickAt(*cmd, 2, 0);
        EXPECT_TRUE(Inserts().empty());
        // The second point is dropped: the command waits for another.
        EXPECT_EQ(cmd->NumPointsEntered(), 1u);
        cmd->Restart();
    }
}

TEST_F(KtSymbolCommandsTest, BadSpacingsPlaceNothingAndTooManyIsRefusedWithAMessage)
{
    DefineSymbol("Shrub", {{{-1, 0, 0}, {1, 0, 0}}});
    dwg->Variables().iDRAWMETHOD = kArrayMethodLine;
    auto cmd = Begin<KtCmd_SymbolArray>(kCmdIdSymbolArray);
    ASSERT_TRUE(started);
    // The last value is positive and finite but would give about 1e301 symbols on a line of 10, so
    // checking the sign alone is not enough. Restart drops any point still waiting, so each value
    // begins with a clean pair of clicks.
    for (double bad : {0.0, -1.0, std::nan(""), 1e-300}) {
        SCOPED_TRACE(bad);
        dwg->Variables().SymbolSpacingX = bad;
        ClickAt(*cmd, 0, 0);
        ClickAt(*cmd, 10, 0);
        EXPECT_TRUE(Inserts().empty());
        cmd->Restart();
    }
    dwg->Variables().SymbolSpacingX = 0.001;
    // Emptied so that boxes.back() can only be the message of the clicks that follow.
    m_out.Clear();
    ClickAt(*cmd, 0, 0);
    ClickAt(*cmd, 1000, 0);
    EXPECT_TRUE(Inserts().empty());
    // The refusal is remembered by the command as well as shown in a box, and no insert may have
    // been made before the count was known.
    EXPECT_TRUE(cmd->TooMany());
    ASSERT_FALSE(m_out.boxes.empty());
    // (1000 + 0.001 - 2) / 0.001 symbols of width 2.
    EXPECT_NE(m_out.boxes.back().text.find("998001"), std::string::npos) << m_out.boxes.back().text;
}

// ---- Symbol insert into a wall ---------------------------------------------------------------

class KtSymbolInsertTest : public KtSymbolCommandsTest {
protected:
    // The door's origin is at one end of its width, not in the middle. The opening therefore runs
    // from the insertion point to one side of it, and mirroring in x moves it to the other side.
    // Being 36 high as well, the door has equal extents both ways.
    void SetUp() override
    {
        KtSymbolCommandsTest::SetUp();
        // A door 36 wide from its origin, its leaf standing up.
        DefineSymbol("Door", {{{0, 0, 0}, {36, 0, 0}}, {{0, 0, 0}, {0, 36, 0}}});
    }
};

TEST_F(KtSymbolInsertTest, TheDoorSplitsTheWallAndOneUndoGivesBackTheWholeLine)
{
    AddLine({0, 0, 0}, {240, 0, 0});
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    EXPECT_NEAR(dwg->Variables().SymbolOpening, 36.0, 1e-12);
    EXPECT_EQ(bar.controls, (std::vector<int>{2401, 2398, 2399, 2400}));
    // The click lies 2 off the wall but still picks it. The second click only gives a direction,
    // and being square to the wall it leaves both scales positive.
    ClickAt(*cmd, 100, 2);
    ClickAt(*cmd, 100, 50);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NEAR(inserts[0]->position().x, 100, 1e-9);
    EXPECT_NEAR(inserts[0]->position().y, 0, 1e-9) << "set on the wall, not at the click";
    EXPECT_NEAR(double(inserts[0]->rotation()), 0.0, 1e-12);
    EXPECT_NEAR(inserts[0]->scaleFactors().sx, 1.0, 1e-12);
    EXPECT_NEAR(inserts[0]->scaleFactors().sy, 1.0, 1e-12);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The opening is 36 long and starts at the insertion point, so 100 to 136 is cut out and two
    // separate lines remain, both still running the way the wall ran.
    ExpectLine(lines[0], 0, 0, 100, 0);
    ExpectLine(lines[1], 136, 0, 240, 0);
    // Insert and cut belong to one step. With two steps, one Undo would leave a wall with a gap
    // and no door, or a door across a whole wall.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Inserts().empty());
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], 0, 0, 240, 0);
}

struct SideCase {
    const char* name;
    double qx, qy;       // the direction point
    double sx, sy;       // the scale signs
    double cutFrom, cutTo; // the opening along the wall
};

// Takes the drawing and the door from the fixture and only adds the parameter, which is why it
// uses WithParamInterface: a second ::testing::Test base would clash.
class KtInsertSides : public KtSymbolInsertTest, public ::testing::WithParamInterface<SideCase> {};

// The second click is judged relative to the first, at (100, 0) on a wall along +x. For (50, 10)
// the difference is (-50, 10): against the wall, so sx is -1, and to its left, so sy stays 1. The
// door then reaches back from 100 to 64, and that is where the wall opens. The sign of y has no
// effect on the cut.
TEST_P(KtInsertSides, TheSidePointedToTurnsTheDoorAndPlacesTheOpening)
{
    const SideCase& c = GetParam();
    AddLine({0, 0, 0}, {240, 0, 0});
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    ClickAt(*cmd, 100, 0);
    ClickAt(*cmd, c.qx, c.qy);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NEAR(inserts[0]->scaleFactors().sx, c.sx, 1e-12);
    EXPECT_NEAR(inserts[0]->scaleFactors().sy, c.sy, 1e-12);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], 0, 0, c.cutFrom, 0);
    ExpectLine(lines[1], c.cutTo, 0, 240, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KtInsertSides,
    ::testing::Values(SideCase{"LeftKeepsY", 120, 30, 1, 1, 100, 136},
        SideCase{"RightMirrorsY", 120, -30, 1, -1, 100, 136},
        SideCase{"BackwardsMirrorsX", 50, 10, -1, 1, 64, 100},
        SideCase{"BackwardsRightMirrorsBoth", 50, -10, -1, -1, 64, 100},
        // Square to the wall keeps x.
        SideCase{"Square", 100, 30, 1, 1, 100, 136}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return info.param.name; });

TEST_F(KtSymbolInsertTest, AnOpeningAtTheLinesStartShortensItFromThatSide)
{
    KtDbEntity* wall = AddLine({0, 0, 0}, {240, 0, 0});
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    // Sets the wall directly and calls CalcInsert without clicks, so the points can be given
    // exactly at the ends. The insertion point coincides with the start, so there is no piece
    // before the opening and one line must be left, not a second one of no length.
    cmd->SetPickedLine(wall);
    ASSERT_EQ(cmd->CalcInsert(dwg.get(), KtGePoint3d(0, 0, 0), KtGePoint3d(0, 10, 0), 1), 1);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], 36, 0, 240, 0);
    // At the end, pointing backwards: the opening ends at the line's end.
    ASSERT_EQ(cmd->CalcInsert(dwg.get(), KtGePoint3d(240, 0, 0), KtGePoint3d(200, 10, 0), 1), 1);
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], 36, 0, 204, 0);
}

TEST_F(KtSymbolInsertTest, ASegmentTooShortOrAnOpeningOfNoNumberIsRefusedAndTheWallStays)
{
    KtDbEntity* wall = AddLine({0, 0, 0}, {20, 0, 0});
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    cmd->SetPickedLine(wall);
    m_out.Clear();
    // From 5 the door would reach 5 + 36 = 41, well past the wall's end at 20.
    EXPECT_EQ(cmd->CalcInsert(dwg.get(), KtGePoint3d(5, 0, 0), KtGePoint3d(5, 10, 0), 1), 0);
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_EQ(m_out.boxes.back().text, "Can't insert symbol because segment is too small");
    // The values are too long, no number and negative. Each must be refused before the wall is
    // touched, which the check of the single line from 0 to 20 after the loop shows for all of
    // them together.
    for (double bad : {1e300, std::nan(""), -5.0}) {
        dwg->Variables().SymbolOpening = bad;
        EXPECT_EQ(cmd->CalcInsert(dwg.get(), KtGePoint3d(5, 0, 0), KtGePoint3d(5, 10, 0), 1), 0) << bad;
    }
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], 0, 0, 20, 0);
    // A wall of no length has no direction.
    KtDbEntity* dot = AddLine({50, 50, 0}, {50, 50, 0});
    // A line without length may be refused by AddLine already, and then there is nothing to test.
    // The opening is put back from -5 to 1 so that it is not the opening that gets the insert
    // refused.
    if (dot) {
        dwg->Variables().SymbolOpening = 1;
        cmd->SetPickedLine(dot);
        EXPECT_EQ(cmd->CalcInsert(dwg.get(), KtGePoint3d(50, 50, 0), KtGePoint3d(50, 60, 0), 1), 0);
    }
    EXPECT_TRUE(Inserts().empty());
}

TEST_F(KtSymbolInsertTest, AZeroScaleCutsNoOpeningAndAZeroOpeningSetsTheDoorInTheWholeWall)
{
    AddLine({0, 0, 0}, {240, 0, 0});
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    // Only the scale changes here; the opening keeps the 36 it got at the start of the command.
    // The insert has to be found impossible before the wall is cut, or a gap without a door would
    // remain.
    dwg->Variables().SymbolScale = KtGePoint2d(0.0, 1.0);
    m_out.Clear();
    ClickAt(*cmd, 100, 0);
    ClickAt(*cmd, 100, 50);
    EXPECT_TRUE(Inserts().empty());
    ASSERT_EQ(Lines().size(), 1u) << "an opening without its door";
    EXPECT_NE(m_out.macro.find("Zero scale"), std::string::npos) << m_out.macro;
    dwg->Variables().SymbolScale = KtGePoint2d(1.0, 1.0);
    // With no opening there is nothing to cut, so the door is placed and the wall stays a single
    // line from 0 to 240.
    dwg->Variables().SymbolOpening = 0.0;
    ClickAt(*cmd, 100, 0);
    ClickAt(*cmd, 100, 50);
    EXPECT_EQ(Inserts().size(), 1u);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], 0, 0, 240, 0);
}

TEST_F(KtSymbolInsertTest, TheClosingSegmentOfAClosedPolyGetsItsOpeningAfterTheLastVertex)
{
    KtDbEntity* poly = AddPoly({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true);
    ASSERT_NE(poly, nullptr);
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    // The closing segment runs down from (0, 100) to (0, 0).
    ClickAt(*cmd, 0, 50);
    ClickAt(*cmd, 10, 50);
    ASSERT_EQ(Inserts().size(), 1u);
    // The segment runs along -y, which is three quarters of a turn. Its left side is +x, so the
    // second click at (10, 50) mirrors nothing, and the opening runs on in the segment's
    // direction.
    EXPECT_NEAR(double(KtGeAngle::Normal(double(Inserts()[0]->rotation()))), 1.5 * kPi, 1e-9);
    KtGePoly record;
    ASSERT_EQ(CAD_EntGetPoly(nullptr, poly, &record), KT_STATUS_OK);
    // Two vertices are added to the four. The segment has no vertex after it in the array, so they
    // go to the end as 4 and 5, at y 50 and 50 - 36 = 14. The poly still closes from there to
    // vertex 0.
    ASSERT_EQ(record.m_count, 6u);
    EXPECT_NEAR(record.m_points[4].y, 50, 1e-9);
    EXPECT_NEAR(record.m_points[5].y, 14, 1e-9);
    ASSERT_TRUE(record.hasVertexData());
    // A vertex holds the flag for the edge that leaves it. Marking vertex 4 hides the edge from 50
    // to 14, while vertex 5 starts the visible rest down to the first corner.
    EXPECT_TRUE(record.m_vertices[4].isHidden()) << "the opening is an invisible edge";
    EXPECT_FALSE(record.m_vertices[5].isHidden());
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(CAD_EntGetPoly(nullptr, Entities().front(), &record), KT_STATUS_OK);
    EXPECT_EQ(record.m_count, 4u);
    EXPECT_TRUE(Inserts().empty());
}

TEST_F(KtSymbolInsertTest, AnInnerSegmentGetsItsTwoVerticesAfterThePickedOne)
{
    KtDbEntity* poly = AddPoly({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, false);
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    ClickAt(*cmd, 20, 0);
    ClickAt(*cmd, 30, 10);
    KtGePoly record;
    ASSERT_EQ(CAD_EntGetPoly(nullptr, poly, &record), KT_STATUS_OK);
    // The three points become five: the opening from 20 to 20 + 36 = 56 goes in at 1 and 2, and
    // the corner at 100 moves from index 1 to 3. An index taken before the insert therefore no
    // longer names the same corner.
    ASSERT_EQ(record.m_count, 5u);
    EXPECT_NEAR(record.m_points[1].x, 20, 1e-9);
    EXPECT_NEAR(record.m_points[2].x, 56, 1e-9);
    EXPECT_NEAR(record.m_points[3].x, 100, 1e-9);
    // This poly was added without vertex data, so cutting the opening has to create it to have
    // somewhere to put the hidden flag.
    EXPECT_TRUE(record.m_vertices[1].isHidden());
}

TEST_F(KtSymbolInsertTest, HiddenBulgedFullAndForeignWallsAreRefusedWithTheirMessages)
{
    // A hidden first segment, a bulged first segment.
    KtDbEntity* hidden = AddPoly({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, false,
        {KtGeVertex(0, 0, 0, 1), KtGeVertex(0, 0, 0, 0), KtGeVertex(0, 0, 0, 0)});
    KtGePoly stored;
    // The poly is read back first, to be sure that the flag was stored. Otherwise the click below
    // would test an ordinary visible segment.
    ASSERT_EQ(CAD_EntGetPoly(nullptr, hidden, &stored), KT_STATUS_OK);
    ASSERT_TRUE(stored.hasVertexData());
    ASSERT_TRUE(stored.m_vertices[0].isHidden());
    AddPoly({{0, 300, 0}, {100, 300, 0}, {100, 400, 0}}, false,
        {KtGeVertex(0, 0, 0.5, 0), KtGeVertex(0, 0, 0, 0), KtGeVertex(0, 0, 0, 0)});
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    m_out.Clear();
    ClickAt(*cmd, 50, 0);
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_EQ(m_out.boxes.back().text, "Can't insert symbol on a hidden segment");
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    m_out.Clear();
    // The click is on the first vertex, which the bulged segment is sure to pass through. The
    // middle of the chord would not do: with a bulge of 0.5 on a chord of 100 the arc is 25 away
    // from it there.
    ClickAt(*cmd, 0, 300);
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_EQ(m_out.boxes.back().text, "Can't insert symbol on a bulge");
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    // A poly at MaxVertices - 2 vertices (325 is the setting's least).
    KtIni::SetIndex(kMaxVertices, 325);
    ASSERT_EQ(KtIni::GetIndex(kMaxVertices), 325);
    std::vector<KtGePoint3d> many;
    // An opening adds two vertices, so 325 - 2 = 323 is the first count that is refused. The
    // points zigzag by 1 in y, and the click at (50, 600) is half a unit from the first segment.
    // As with the other walls, the refusal comes at the first click, so no point is entered.
    for (int i = 0; i < 323; ++i)
        many.emplace_back(100.0 * i, 600.0 + (i % 2), 0.0);
    AddPoly(many, false);
    m_out.Clear();
    ClickAt(*cmd, 50, 600);
    // A warning: the macro output window gets it.
    EXPECT_NE(m_out.macro.find("Maximum number of points already exist"), std::string::npos) << m_out.macro;
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    // Nothing under the click: only a beep, nothing placed.
    ClickAt(*cmd, 5000, 5000);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_TRUE(Inserts().empty());
}

TEST_F(KtSymbolInsertTest, ThePreviewFollowsTheCursorAndCutsNothing)
{
    AddLine({0, 0, 0}, {240, 0, 0});
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    ClickAt(*cmd, 100, 0);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    KtEvent right = At(120, -30);
    // The first click has fixed the position on the wall; moving the cursor only changes the scale
    // signs. The two moves go to opposite sides and directions, so both signs must be worked out
    // anew each time and not flipped from the former state.
    cmd->Move(&right);
    EXPECT_NEAR(cmd->Insert().Position().x, 100, 1e-9);
    EXPECT_NEAR(cmd->Insert().ScaleFactors().sx, 1, 1e-12);
    EXPECT_NEAR(cmd->Insert().ScaleFactors().sy, -1, 1e-12);
    KtEvent back = At(50, 10);
    cmd->Move(&back);
    EXPECT_NEAR(cmd->Insert().ScaleFactors().sx, -1, 1e-12);
    EXPECT_NEAR(cmd->Insert().ScaleFactors().sy, 1, 1e-12);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Inserts().empty());
}

TEST_F(KtSymbolCommandsTest, TheArrayPreviewLaysOutAsTheCursorMovesAndPlacesNothing)
{
    DefineSymbol("Shrub", {{{-1, 0, 0}, {1, 0, 0}}});
    dwg->Variables().iDRAWMETHOD = kArrayMethodLine;
    auto cmd = Begin<KtCmd_SymbolArray>(kCmdIdSymbolArray);
    ASSERT_TRUE(started);
    ClickAt(*cmd, 0, 0);
    KtEvent move = At(10, 0);
    cmd->Move(&move);
    // Spacing 2 on a line of 10 gives five, and on one of 14 seven. The second move must replace
    // the instances of the first; adding to them would give twelve.
    EXPECT_EQ(cmd->Instances().size(), 5u);
    KtEvent longer = At(14, 0);
    cmd->Move(&longer);
    EXPECT_EQ(cmd->Instances().size(), 7u);
    EXPECT_TRUE(Inserts().empty());
}

TEST_F(KtSymbolCommandsTest, TheNameFieldFollowsTheCurrentSymbolWhileNoInsertIsEdited)
{
    DefineSymbol("Shrub", {{{-1, 0, 0}, {1, 0, 0}}});
    DefineSymbol("Tree", {{{-2, 0, 0}, {2, 0, 0}}});
    KtCtl_SymName name;
    // DefineSymbol makes each new symbol current, so the field starts with the one defined last.
    // After that the current symbol changes behind the field's back, and the field shows it only
    // once UpdateOnChange is called.
    ASSERT_TRUE(name.Init());
    EXPECT_EQ(name.GetString(), "Tree");
    dwg->SetCurrentSymbolFromEntity("Shrub", -1);
    name.UpdateOnChange();
    EXPECT_EQ(name.GetString(), "Shrub");
    // A name chosen there becomes current.
    name.ApplyString("Tree");
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Tree");
}

// ---- Rubber stamp ---------------------------------------------------------------------------

class KtRubberStampTest : public KtSymbolCommandsTest {
protected:
    // Angle 0.5 and scale (2, 3) differ from the 0 and 1 the stamp works with, so a value not
    // given back shows up. The two lines have different layers to show that each keeps its own.
    // Together they span 0 to 2 both ways, which puts the stamp's origin at (1, 1). Both are
    // selected, as the stamp is made from the selection.
    void SetUp() override
    {
        KtSymbolCommandsTest::SetUp();
        DefineSymbol("Shrub", {{{-1, 0, 0}, {1, 0, 0}}});
        dwg->Variables().SymbolAngle = KtGeAngle(0.5);
        dwg->Variables().SymbolScale = KtGePoint2d(2.0, 3.0);
        a = AddLine({0, 0, 0}, {2, 0, 0});
        b = AddLine({0, 2, 0}, {2, 2, 0});
        a->SetLayer(3);
        b->SetLayer(5);
        dwg->UndoClear();
        KtSets* sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        sets->UserAdd(a, false);
        sets->UserAdd(b, false);
    }
    // The state of SetUp, as every end of a stamp has to leave it: the symbol by variable and by
    // current name, its angle and scale, and no definition left whose name begins with "Stamp".
    // With a start position of 0, rfind can match only at the beginning of the name, so npos means
    // that it begins otherwise.
    void ExpectGivenBack()
    {
        EXPECT_STREQ(dwg->Variables().SymbolName.text, "Shrub");
        EXPECT_EQ(dwg->CurrentName(), "Shrub");
        EXPECT_NEAR(double(dwg->Variables().SymbolAngle), 0.5, 1e-12);
        EXPECT_NEAR(dwg->Variables().SymbolScale.x, 2.0, 1e-12);
        EXPECT_NEAR(dwg->Variables().SymbolScale.y, 3.0, 1e-12);
        for (KtDbEntity* s : dwg->EntityHost()->SymbolDefinitions())
            EXPECT_EQ(static_cast<KtDbSymbol*>(s)->Name().rfind("Stamp", 0), std::string::npos)
                << static_cast<KtDbSymbol*>(s)->Name();
    }
    KtDbEntity* a = nullptr;
    KtDbEntity* b = nullptr;
};

TEST_F(KtRubberStampTest, EachClickStampsTheLinesOnTheirOwnLayersAndTheEndGivesAllBack)
{
    auto cmd = Begin<KtCmd_RubberStamp>(kCmdIdRubberStamp);
    ASSERT_TRUE(started);
    EXPECT_EQ(bar.sets.back(), kCmdIdRubberStamp);
    EXPECT_EQ(bar.controls, (std::vector<int>{2400, 2396}));
    // The stamp is current, at angle 0 and scale 1; its origin the centre (1, 1).
    EXPECT_EQ(dwg->CurrentName().rfind("Stamp", 0), 0u);
    EXPECT_NEAR(cmd->Stamp().BasePoint().x, 1.0, 1e-9);
    EXPECT_NEAR(cmd->Stamp().BasePoint().y, 1.0, 1e-9);
    EXPECT_NEAR(double(dwg->Variables().SymbolAngle), 0.0, 1e-12);
    // Counted after the start, so anything the start itself might have added to the main list
    // would not be taken for a stamp.
    const std::size_t before = Entities().size();
    ClickAt(*cmd, 10, 10);
    ClickAt(*cmd, 20, 10);
    const auto all = Entities();
    ASSERT_EQ(all.size(), before + 4);
    // The stamp is placed as plain lines, not as inserts. This is what lets the lines outlive the
    // temporary definition, which is gone after End.
    EXPECT_TRUE(Inserts().empty());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    // The first line runs from (0, 0) to (2, 0), that is (-1, -1) to (1, -1) from the origin (1,
    // 1). At the click (10, 10) it becomes (9, 9) to (11, 9). Indices 0 and 1 are the selected
    // lines themselves.
    ExpectLine(lines[2], 9, 9, 11, 9);
    ExpectLine(lines[3], 9, 11, 11, 11);
    ExpectLine(lines[4], 19, 9, 21, 9);
    EXPECT_EQ(all[before]->Layer(), 3);
    EXPECT_EQ(all[before + 1]->Layer(), 5);
    EXPECT_EQ(all[before + 2]->Layer(), 3);
    EXPECT_EQ(all[before + 3]->Layer(), 5);
    // Each stamp is one undo step.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Entities().size(), before + 2);
    cmd->End(0, 0);
    ExpectGivenBack();
}

TEST_F(KtRubberStampTest, AStampWhoseInitFailsHalfWayGivesEverythingBack)
{
    // The refused control set makes Init fail at a point where the stamp may already have changed
    // the current symbol, angle and scale. No End is called here, so the failing Init has to undo
    // its own work.
    bar.open = false;
    auto cmd = Begin<KtCmd_RubberStamp>(kCmdIdRubberStamp);
    EXPECT_FALSE(started);
    ExpectGivenBack();
    // The selection is given back too.
    EXPECT_EQ(KtDwgGetSets(dwg.get())->GetEntityCount(0), 2u);
    bar.open = true;
    // The start also shows that the selection is usable again, since a stamp can't be made from an
    // empty one. The first command object is still alive meanwhile and must not interfere.
    auto array = Begin<KtCmd_RubberStampArray>(kCmdIdRubberStampArray);
    ASSERT_TRUE(started);
    array->End(0, 0);
    ExpectGivenBack();
}

TEST_F(KtRubberStampTest, AnEmptySelectionMakesNoStamp)
{
    KtDwgGetSets(dwg.get())->UserClear(false, false);
    auto cmd = Begin<KtCmd_RubberStamp>(kCmdIdRubberStamp);
    EXPECT_FALSE(started);
    ExpectGivenBack();
}

TEST_F(KtRubberStampTest, TheStampArrayLaysStampsOutAsTheSymbolArrayWould)
{
    dwg->Variables().iDRAWMETHOD = kArrayMethodLine;
    dwg->Variables().iGAP = kGapNone;
    // The array keeps the drawing's scale: at 1 the stamp is 2 by 2.
    dwg->Variables().SymbolScale = KtGePoint2d(1.0, 1.0);
    auto cmd = Begin<KtCmd_RubberStampArray>(kCmdIdRubberStampArray);
    ASSERT_TRUE(started);
    EXPECT_EQ(bar.sets.back(), kCmdIdRubberStampArray);
    // Spacing 2 along a line of 6 holds three.
    EXPECT_NEAR(dwg->Variables().SymbolSpacingX, 2.0, 1e-12);
    const std::size_t before = Entities().size();
    ClickAt(*cmd, 0, 10);
    ClickAt(*cmd, 6, 10);
    const auto all = Entities();
    ASSERT_EQ(all.size(), before + 6);
    // Three stamps of two lines each, one stamp after the other and in each the line of layer 3
    // before that of layer 5, so the layers alternate.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(all[before + i]->Layer(), i % 2 ? 5 : 3) << i;
    const auto lines = Lines();
    ExpectLine(lines[2], 0, 9, 2, 9);
    // The stamps are centred at x 1, 3 and 5. After the two selected lines each stamp takes two
    // places, so index 2 + 2 * 2 = 6 is the first line of the third stamp, from 4 to 6.
    ExpectLine(lines[6], 4, 9, 6, 9);
    // All three in one step.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Entities().size(), before);
    cmd->End(0, 0);
    // Only the name is compared, because this test changed the scale to 1 itself and
    // ExpectGivenBack looks for (2, 3).
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Shrub");
}

TEST_F(KtRubberStampTest, AStampTakenDownWithoutItsEndGivesAllBackToo)
{
    auto cmd = Begin<KtCmd_RubberStamp>(kCmdIdRubberStamp);
    ASSERT_TRUE(started);
    ClickAt(*cmd, 10, 10);
    cmd->Destroy(0, 0);
    ExpectGivenBack();
    // An End after that gives nothing back twice.
    cmd->End(0, 0);
    ExpectGivenBack();
}

TEST(KtStampState, AnEntityBeyondTheLayerArrayKeepsItsLayer)
{
    // A fresh state has recorded no layers, so index 0 is already beyond its end. The answer -1
    // stands for no recorded layer, and the index must be checked before it is used.
    KtStampState state;
    EXPECT_EQ(state.LayerOf(0), -1);
    EXPECT_EQ(state.LayerOf(1000000), -1);
}

// ---- Unique symbol names --------------------------------------------------------------------

TEST_F(KtSymbolCommandsTest, UniqueNamesTakeTheTimeAndASuffixWhenTaken)
{
    KtGeSymbol record;
    // 10:00:00 in an empty drawing.
    ASSERT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &record, "Stamp", 36000), 1);
    EXPECT_EQ(record.m_name, "Stamp36000");
    EXPECT_EQ(record.m_description, "Anonymous Stamp");
    EXPECT_EQ(record.m_type, "_Stamp");
    DefineSymbol("Stamp36000", {{{0, 0, 0}, {1, 0, 0}}});
    ASSERT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &record, "Stamp", 36000), 1);
    EXPECT_EQ(record.m_name, "Stamp360000");
    DefineSymbol("Stamp360000", {{{0, 0, 0}, {1, 0, 0}}});
    ASSERT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &record, "Stamp", 36000), 1);
    EXPECT_EQ(record.m_name, "Stamp360001");
    // A definition without entities does not count as taken.
    {
        KtDwgAddDrawing add(*dwg);
        KtGeSymbol empty;
        empty.m_name = "Mkr_5";
        KtDbSymbol* definition = nullptr;
        ASSERT_EQ(CAD_EntBeginSymbol(&add, &empty, nullptr, &definition, 1, 0), KT_STATUS_OK);
        ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
    }
    ASSERT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &record, "Mkr_", 5), 1);
    EXPECT_EQ(record.m_name, "Mkr_5");
    // Midnight exactly: 0 is no number of a name, 1 is tried, and then the
    // next free one.
    KtGeSymbol midnight;
    ASSERT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &midnight, "Stamp", 0), 1);
    EXPECT_EQ(midnight.m_name, "Stamp1");
    EXPECT_EQ(midnight.m_description, "Anonymous Stamp");
    DefineSymbol("Stamp1", {{{0, 0, 0}, {1, 0, 0}}});
    ASSERT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &midnight, "Stamp", 0), 1);
    // The suffix 0 after Stamp1, not the number 10.
    EXPECT_EQ(midnight.m_name, "Stamp10");
    // A prefix that leaves no room: the texts stay.
    KtGeSymbol untouched;
    untouched.m_description = "d";
    EXPECT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &untouched, std::string(64, 'x').c_str(), 0), 0);
    EXPECT_EQ(untouched.m_description, "d");
    // A prefix that leaves no room for a number.
    EXPECT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &record, std::string(64, 'x').c_str(), 5), 0);
    // The largest 32-bit unsigned value. It must be written out unsigned with all ten digits; as a
    // signed number it would read -1.
    ASSERT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &record, "Stamp", 4294967295u), 1);
    EXPECT_EQ(record.m_name, "Stamp4294967295");
}

TEST_F(KtSymbolCommandsTest, AUniqueNameWalksThePrefixesSuffixesPastManyTakenOnes)
{
    // Mkr_7 and its suffixes 0 to 1499 taken: the first free one is 1500.
    DefineSymbol("Mkr_7", {{{0, 0, 0}, {1, 0, 0}}});
    // Mkr_7 itself has to be taken too, or the search would end before it tried any suffix. The
    // suffixes are then filled without a hole, so every one up to 1499 has to be passed.
    for (int i = 0; i < 1500; ++i)
        DefineSymbol(("Mkr_7" + std::to_string(i)).c_str(), {{{0, 0, 0}, {1, 0, 0}}});
    KtGeSymbol record;
    ASSERT_EQ(CAD_UniqueSymbolNameFrom(dwg.get(), &record, "Mkr_", 7), 1);
    EXPECT_EQ(record.m_name, "Mkr_71500");
    EXPECT_EQ(record.m_type, "_Mkr_");
}

// ---- Placement controls -------------------------------------------------------------------

TEST_F(KtSymbolCommandsTest, TheNumberFieldsKeepTheirVariablesAndRefuseZeroAndNegative)
{
    // One row for each control: the variable it edits, as a pointer to member so that one loop
    // serves them all, and whether it refuses zero and negative numbers. The offset is the one
    // that takes them.
    struct Field {
        std::unique_ptr<KtCtlData> control;
        double KtVar::*variable;
        bool positive;
    };
    Field fields[] = {
        {std::make_unique<KtCtl_SymbolOffset>(), &KtVar::SymbolOffset, false},
        {std::make_unique<KtCtl_SymbolOpening>(), &KtVar::SymbolOpening, true},
        {std::make_unique<KtCtl_SymbolSpacingX>(), &KtVar::SymbolSpacingX, true},
        {std::make_unique<KtCtl_SymbolSpacingY>(), &KtVar::SymbolSpacingY, true},
    };
    for (Field& f : fields) {
        SCOPED_TRACE(f.control->GetControlId());
        // Set before Init, since Init is where the field reads its variable.
        dwg->Variables().*f.variable = 7.5;
        ASSERT_TRUE(f.control->Init());
        EXPECT_EQ(f.control->GetField().numberType, 0x04020103);
        EXPECT_NEAR(f.control->GetField().values[0], 7.5, 1e-12);
        // A number goes in two steps: SetNumber checks it and returns nonzero if it is taken, and
        // Apply then writes it to the variable.
        ASSERT_TRUE(f.control->SetNumber(12.0, 0, 0, true));
        f.control->Apply();
        EXPECT_NEAR(dwg->Variables().*f.variable, 12.0, 1e-12);
        for (double bad : {0.0, -3.0}) {
            m_out.Clear();
            const int taken = f.control->SetNumber(bad, 0, 0, true);
            if (taken)
                f.control->Apply();
            // The field must refuse exactly where positive is set. For the others the bad value
            // was applied, so the variable is compared with 12 only for the positive ones.
            EXPECT_EQ(taken == 0, f.positive) << bad;
            if (f.positive) {
                EXPECT_NEAR(dwg->Variables().*f.variable, 12.0, 1e-12);
            }
        }
    }
}

TEST_F(KtSymbolCommandsTest, TheDrawMethodFillsItsTableAndSwitchesTheArrayControls)
{
    dwg->Variables().iDRAWMETHOD = kArrayMethodArc;
    KtCtl_DrawMethod_Array method;
    ASSERT_TRUE(method.Init());
    EXPECT_EQ(method.GetTableId(), 102);
    EXPECT_EQ(method.GetRow(), 1);
    auto* methods = dynamic_cast<KtTbl_DRAWMETHOD*>(dwg->GetTablePtr(102));
    ASSERT_NE(methods, nullptr);
    ASSERT_EQ(methods->GetCount(), 4);
    const int ids[] = {216, 230, 233, 148};
    // The row is a place in the list, while the id is what the drawing stores: applying row 3 sets
    // the variable to 148. A row outside 0 to 3 gives 0.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(methods->MapRowToID(row), ids[row]);
    EXPECT_EQ(methods->MapRowToID(4), 0);
    EXPECT_EQ(methods->MapRowToID(-1), 0);
    // Grid with GridType 0: all three grid controls enabled.
    dwg->Variables().GridType = 0;
    // The edit bar is told at once, without a running command. All three controls are enabled
    // because the grid type is 0; another type would leave 3058 greyed.
    method.ApplyRow(3);
    EXPECT_EQ(dwg->Variables().iDRAWMETHOD, 148);
    EXPECT_TRUE(bar.enabled[3058]);
    EXPECT_TRUE(bar.enabled[2407]);
    EXPECT_TRUE(bar.enabled[3679]);
    method.ApplyRow(0);
    EXPECT_EQ(dwg->Variables().iDRAWMETHOD, 216);
    EXPECT_FALSE(bar.enabled[3058]);
    EXPECT_FALSE(bar.enabled[2407]);
    EXPECT_EQ(KtDrawMethodRow(148), 3);
    EXPECT_EQ(KtDrawMethodRow(233), 2);
    // An id that is not in the table falls back to the first row.
    EXPECT_EQ(KtDrawMethodRow(224), 0);
}

TEST_F(KtSymbolCommandsTest, GapAndStaggerSetTheirVariablesAndTheGapPicturesAreNamed)
{
    KtCtl_Gap gap;
    ASSERT_TRUE(gap.Init());
    EXPECT_EQ(gap.GetTableId(), 103);
    gap.ApplyRow(2);
    EXPECT_EQ(dwg->Variables().iGAP, 2);
    // A row past the end is ignored, so the variable keeps the 2 set just before.
    gap.ApplyRow(7);
    EXPECT_EQ(dwg->Variables().iGAP, 2) << "no such row";
    KtCtl_StaggerRows stagger;
    ASSERT_TRUE(stagger.Init());
    stagger.ApplyState(1);
    EXPECT_EQ(dwg->Variables().StaggerRows, 1);
    stagger.ApplyState(0);
    EXPECT_EQ(dwg->Variables().StaggerRows, 0);
    KtTbl_GAP table;
    EXPECT_EQ(table.MapRowToID(0), 3290);
    EXPECT_EQ(table.MapRowToID(2), 3292);
    EXPECT_EQ(table.MapRowToID(3), 0);
}

TEST_F(KtSymbolCommandsTest, TheScaleAndAngleControlsSetThePlacementAndTheScaleResizesTheOpening)
{
    DefineSymbol("Door", {{{0, 0, 0}, {36, 0, 0}}, {{0, 0, 0}, {0, 10, 0}}});
    AddLine({0, 0, 0}, {240, 0, 0});
    auto cmd = Begin<KtCmd_SymbolInsert>(kCmdIdSymbolInsert);
    ASSERT_TRUE(started);
    // A host whose active command is the insert.
    struct ActiveHost : KtCmdTestHost {
        KtCmd* ActiveCommand() override { return activeCommand; }
    } active;
    active.drawing = dwg.get();
    active.activeView = view.get();
    active.activeCommand = cmd.get();
    active.editBar = &bar;
    KtCmdHost* before = KtSetCmdHost(&active);
    KtCtl_SymScale scale;
    ASSERT_TRUE(scale.Init());
    EXPECT_EQ(scale.GetField().count, 2);
    ASSERT_TRUE(scale.SetNumber(2.0, 3.0, 1.0, true));
    scale.Apply();
    EXPECT_NEAR(dwg->Variables().SymbolScale.x, 2.0, 1e-12);
    EXPECT_NEAR(dwg->Variables().SymbolScale.y, 3.0, 1e-12);
    // 36 wide at x scale 2.
    EXPECT_NEAR(dwg->Variables().SymbolOpening, 72.0, 1e-12);
    // The height 10 times the y scale 3, while the opening above takes the width and the x scale:
    // 36 * 2 = 72. Applying the scale thus recomputes the sizes from the symbol; nothing is
    // multiplied on top of the old values.
    EXPECT_NEAR(dwg->Variables().SymbolSpacingY, 30.0, 1e-12);
    m_out.Clear();
    EXPECT_FALSE(scale.SetNumber(0.0, 3.0, 1.0, true)) << "a zero scale is refused";
    KtCtl_SymAngleZ angle;
    ASSERT_TRUE(angle.Init());
    ASSERT_TRUE(angle.SetNumber(0.75, 0, 0, true));
    angle.Apply();
    EXPECT_NEAR(double(dwg->Variables().SymbolAngle), 0.75, 1e-12);
    KtCtl_SymName name;
    ASSERT_TRUE(name.Init());
    EXPECT_EQ(name.GetString(), "Door");
    // The separator entry changes nothing.
    name.DropString("--------");
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Door");
    KtSetCmdHost(before);
}

TEST_F(KtSymbolCommandsTest, UpdateOpeningTakesTheWidthForAFlatSymbol)
{
    // 4 wide, 0 high, at scale (2, 3): opening 8, spacings 8 and 12.
    DefineSymbol("Edge", {{{0, 0, 0}, {4, 0, 0}}});
    dwg->Variables().SymbolScale = KtGePoint2d(2.0, 3.0);
    ASSERT_EQ(SymbolInsertUpdateOpening(dwg.get()), 1);
    EXPECT_NEAR(dwg->Variables().SymbolOpening, 8.0, 1e-12);
    EXPECT_NEAR(dwg->Variables().SymbolSpacingX, 8.0, 1e-12);
    // The height is 0, so the width 4 stands in for it, but it is still scaled by y: 4 * 3 = 12. A
    // spacing of 0 would make a grid impossible.
    EXPECT_NEAR(dwg->Variables().SymbolSpacingY, 12.0, 1e-12);
    // Without an edit bar the function reports 0.
    host.editBar = nullptr;
    EXPECT_EQ(SymbolInsertUpdateOpening(dwg.get()), 0);
}

} // namespace

// ---- Wiring ----------------------------------------------------------------------------------

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/app/KtCtlRegistry.h"

namespace {

TEST(KtSymbolCommandWiring, TheFactoryMakesTheArrayInsertAndStampCommandsAndTheirControls)
{
    // The lambdas capture nothing and so convert to plain function pointers. A dynamic_cast of
    // null gives null, so a creator that makes nothing fails the check just like one that makes
    // the wrong class.
    const struct {
        int id;
        bool (*is)(KtCmd*);
    } commands[] = {
        {kCmdIdSymbolInsert, [](KtCmd* c) { return dynamic_cast<KtCmd_SymbolInsert*>(c) != nullptr; }},
        {kCmdIdSymbolArray, [](KtCmd* c) { return dynamic_cast<KtCmd_SymbolArray*>(c) != nullptr; }},
        {kCmdIdRubberStamp, [](KtCmd* c) { return dynamic_cast<KtCmd_RubberStamp*>(c) != nullptr; }},
        {kCmdIdRubberStampArray, [](KtCmd* c) { return dynamic_cast<KtCmd_RubberStampArray*>(c) != nullptr; }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.id);
        // Follows the way from an id to a command: the id finds a row, the row names a class, and
        // the class name finds the creator. Each link is checked on its own, so a failure shows
        // which one is missing.
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->className, nullptr);
        const KtCmdCreator create = KtFindCommandClass(row->className);
        ASSERT_NE(create, nullptr);
        std::unique_ptr<KtCmd> made(create());
        EXPECT_TRUE(c.is(made.get()));
    }
    for (int id : {2397, 2398, 2407, 2408, 3091, 3092, 3679}) {
        const KtCtlCreator create = KtFindControlClass(id);
        ASSERT_NE(create, nullptr) << id;
        // The creator is given the id, and the control has to report the same one back. Whatever
        // is made belongs to the caller, hence the unique_ptr.
        std::unique_ptr<KtCtl> control(create(id));
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->GetControlId(), id);
    }
    // The insert's controls reach the drawing through the link installed here.
    EXPECT_NE(KtGetSymbolControlLink(), nullptr);
}

} // namespace
