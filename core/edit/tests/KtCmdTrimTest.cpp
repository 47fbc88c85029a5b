// The trim commands as the view drives them: the classes the factory makes
// for the trim ids, the edit-bar control each command shows, the picks and
// prompts of the pick-two commands, the refusals (an empty pick, a full
// polyline, the same polygon twice, a closed ellipse), Escape with a pick
// held, the pick held by its id, the divide command's Ctrl, the slice, and
// the five input-bar controls' checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdStack.h"
#include "core/edit/KtCmd_Trim.h"
#include "core/edit/KtCmd_TrimAlcove.h"
#include "core/edit/KtCmd_TrimBreak.h"
#include "core/edit/KtCmd_TrimChannel.h"
#include "core/edit/KtCtl_Trim.h"
#include "core/edit/tests/KtEditControlsBar.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// Radians in one degree: the box angle is stored in radians, while its limits are easier to read
// in degrees.
constexpr double kDegree = 3.141592653589793 / 180.0;

// The edit bar with the trim command's controls.
class TrimBar : public KtEditControlsBar {
public:
    TrimBar() : KtEditControlsBar(KtTrimControlObject) {}
};

// A line that the slice command may pick: its Slice records the plane and
// fills the set with the piece that stays (a line of half its length on the
// side opposite the plane's normal), as a solid would.
class SliceableLine : public KtDbLine {
public:
    SliceableLine(const KtGePoint3d& a, const KtGePoint3d& b) : KtDbLine(a, b) {}
    // Only the slice command gets a yes. Other commands get the answer of a plain line, so the
    // class behaves like one for them.
    int IsSelectable(std::int32_t commandId, int flag) override
    {
        return commandId == kCmdTrimSlice ? 1 : KtDbLine::IsSelectable(commandId, flag);
    }
    // Has three outcomes for the tests: 0 for a cut that fails, 1 with a piece in the set for a
    // solid to be replaced, and 1 with an empty set for a cut in place. The piece is the fixed
    // line from (10, 10) to (20, 10), whatever the plane, so a test can recognise it.
    int Slice(const AcGePlane& plane, KtSet& set) override
    {
        // Counted before the answer is looked at, so a refused cut shows up as a call too.
        ++slices;
        planes.push_back(plane);
        if (!answer)
            return 0;
        if (fills)
            set.Add(new KtDbLine(KtGePoint3d(10, 10, 0), KtGePoint3d(20, 10, 0)));
        return 1;
    }
    // What Slice returns; a test sets it to 0 to play a solid that cannot be cut.
    int answer = 1;
    // Whether a successful Slice puts a piece into the set. With false the entity itself stays in
    // the drawing, and its records can be read after the click.
    bool fills = true;
    int slices = 0;
    // The planes handed to Slice, in order, with the normal as the command turned it.
    std::vector<AcGePlane> planes;
};

// Sets up the bar, the table rows, the vertex limit and the stack for the trim commands. Begin and
// BeginId push a command, the clicks drive it, and EndActive clears it away so that one test can
// run several commands in turn.
class KtCmdTrimTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        KtEditDrawingTest::SetUp();
        // Keeps the former face for TearDown. The bar belongs to the fixture and must not stay
        // installed after it.
        m_barBefore = KtSetEditBarFace(&bar);
        dwg->UndoClear();
        // These are the ids that the tests push through Begin and BeginId. An id used there for
        // the first time belongs in this list too.
        for (int id : {178, 179, 180, 181, 184, 185, 186, 187, 195, 197, 1733})
            commands.rows[id].flags = CMF_EDIT | CMF_PRIMARY;
        // Only the commands whose "too many vertices" message is compared need a name, because the
        // message quotes it.
        commands.rows[179].name = "Trim Fillet";
        commands.rows[180].name = "Trim Chamfer";
        commands.rows[197].name = "Trim Subdivide";
        // High enough to stay out of the way. The tests of the limit lower it, and TearDown sets
        // it again because the setting is not part of the fixture.
        KtIni::SetIndex(kMaxVertices, 4096);
        stack = std::make_unique<KtCmdStack>();
        // The command at the bottom of the stack. EndActive leaves it alone, and it is what
        // remains active when a trim command has ended.
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
    }
    void TearDown() override
    {
        // Emptied before the bar is taken away and the base fixture closes the drawing, since the
        // commands on it were given both the view and the drawing.
        stack.reset();
        KtIni::SetIndex(kMaxVertices, 4096);
        KtSetEditBarFace(m_barBefore);
        KtEditDrawingTest::TearDown();
    }
    // The command of id pushed onto the stack as the road pushes it.
    template <class C>
    C* Begin(int id)
    {
        // The class comes from the caller and the table is not asked, so the test has to name the
        // class that fits the id.
        auto* cmd = new C;
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        if (!stack->Create(id, id, cmd, 0, 0, 0))
            return nullptr;
        // Null unless the new command is on top, so a test never clicks into a command that is not
        // the active one.
        return stack->GetActiveCommand() == cmd ? cmd : nullptr;
    }
    // The command of id made by the factory from its class name and pushed.
    KtCmd* BeginId(int id)
    {
        const KtCommandRow* row = KtCommandTableRow(id);
        // A row without a class name gives no creator, and so null in the end, where the caller's
        // ASSERT_NE reports it.
        const KtCmdCreator make = row && row->className ? KtFindCommandClass(row->className) : nullptr;
        KtCmd* cmd = make ? make() : nullptr;
        if (!cmd)
            return nullptr;
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        if (!stack->Create(id, id, cmd, 0, 0, 0))
            return nullptr;
        return stack->GetActiveCommand() == cmd ? cmd : nullptr;
    }
    bool Active(const KtCmd* cmd) const { return stack->GetActiveCommand() == cmd; }
    // The active command ended as the road ends it for another command.
    void EndActive()
    {
        // With a count of 1 only the bottom command is left, and that one must stay. Calling this
        // when the trim has already ended therefore does nothing.
        if (KtCmd* active = stack->GetActiveCommand(); active && stack->GetCount() > 1)
            active->End(0, 0);
    }
    void Escape(KtCmd& cmd)
    {
        KtEvent event(view.get(), 0);
        // 27 is the character code of Escape. It goes through Character, the way of a typed key,
        // and not through End as in EndActive.
        event.SetCharacter(27, 0);
        cmd.Character(&event);
    }
    KtDbPoly* Poly(std::vector<KtGePoint3d> pts, bool closed)
    {
        // The record borrows the vertices from pts, which lives until the function returns. The
        // closed flag alone joins the last vertex to the first.
        KtGePoly record;
        record.m_count = static_cast<std::uint32_t>(pts.size());
        record.m_points = pts.data();
        record.m_flags = closed ? KtGePoly::kClosed : 0u;
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        return Add(poly);
    }
    // A square of side 20 at (x, y).
    KtDbPoly* Square(double x, double y) { return Poly({{x, y, 0}, {x + 20, y, 0}, {x + 20, y + 20, 0}, {x, y + 20, 0}}, true); }
    // The drawing's one entity as a polyline: null, and a failure, when the
    // drawing holds more or fewer entities than one.
    KtDbPoly* OnlyPoly() const
    {
        const std::vector<KtDbEntity*> now = InDrawing();
        EXPECT_EQ(now.size(), 1u);
        return now.size() == 1 ? dynamic_cast<KtDbPoly*>(now[0]) : nullptr;
    }
    // A running total for the whole test, so the tests compare it with the value taken before the
    // click.
    int Beeps() const
    {
        int n = 0;
        for (const std::string& s : m_out.sounds)
            n += s == "WarningBeep";
        return n;
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> out;
        for (const PfMessageRequest& r : Ui().boxes)
            out.push_back(r.text);
        return out;
    }
    // Finds a control in the set that CAD_TrimInitControls opened last, so that call has to come
    // first. The result is null when the control is absent or is not a data field.
    KtCtlData* Data(int id) { return dynamic_cast<KtCtlData*>(bar.Find(id)); }
    static KtGePoint3d Numbers(KtCtlData& c)
    {
        double x = 0, y = 0, z = 0;
        // Reads what the field shows, which the tests compare separately from the stored variable.
        // A field of one number has it in x.
        EXPECT_NE(c.GetNumber(&x, &y, &z), 0);
        return KtGePoint3d(x, y, z);
    }

    TrimBar bar;
    std::unique_ptr<KtCmdStack> stack;

private:
    KtControlBarFace* m_barBefore = nullptr;
};

TEST_F(KtCmdTrimTest, TheFactoryMakesEachTrimClassByItsIdAndLeavesTheLaterOnesOut)
{
    struct Case {
        int id;
        bool made;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        bool (*is)(KtCmd*);
    };
    // The ids 185, 186 and 187 share one class, so the id alone has to tell the command which of
    // the boolean operations to carry out.
    const Case cases[] = {
        {178, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimCorner*>(c) != nullptr; }},
        {179, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimFillet*>(c) != nullptr; }},
        {180, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimChamfer*>(c) != nullptr; }},
        {181, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimEdge*>(c) != nullptr; }},
        {184, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimDivide*>(c) != nullptr; }},
        {185, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimBool*>(c) != nullptr; }},
        {186, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimBool*>(c) != nullptr; }},
        {187, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimBool*>(c) != nullptr; }},
        {195, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimJoin*>(c) != nullptr; }},
        {197, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimSubdivide*>(c) != nullptr; }},
        {1733, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimSlice*>(c) != nullptr; }},
        {182, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimBreak*>(c) != nullptr; }},
        {183, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimChannel*>(c) != nullptr; }},
        {196, true, [](KtCmd* c) { return dynamic_cast<KtCmd_TrimAlcove*>(c) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->className, nullptr);
        const KtCmdCreator make = KtFindCommandClass(row->className);
        if (!c.made) {
            EXPECT_EQ(make, nullptr);
            continue;
        }
        ASSERT_NE(make, nullptr);
        // This command is not pushed onto a stack, so the test owns it and deletes it at the end
        // of the round.
        std::unique_ptr<KtCmd> command(make());
        EXPECT_TRUE(c.is(command.get()));
    }
}

TEST_F(KtCmdTrimTest, EachCommandOpensAnEmptySetThenItsOwnWithItsOneControl)
{
    struct Case {
        int id;
        // The bar's log in the exact order expected: the empty set, the command's own set by id,
        // the control's id if it has one, and the end.
        std::vector<std::string> calls;
    };
    // Corner, edge and join have no control of their own, yet they open a set under their id. That
    // clears the bar of the controls of the command before.
    const Case cases[] = {
        {179, {"begin 0", "begin 179", "2422", "end"}},
        {180, {"begin 0", "begin 180", "2419", "end"}},
        {197, {"begin 0", "begin 197", "2423", "end"}},
        {178, {"begin 0", "begin 178", "end"}},
        {181, {"begin 0", "begin 181", "end"}},
        {195, {"begin 0", "begin 195", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        bar.calls.clear();
        bar.open = true;
        std::unique_ptr<KtCmd> cmd(KtFindCommandClass(KtCommandTableRow(c.id)->className)());
        // Init is called here without a stack, so the id has to be set by hand; the set that is
        // opened depends on it.
        cmd->SetCommandID(c.id);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        EXPECT_EQ(cmd->Init(0, 0), 1);
        EXPECT_EQ(bar.calls, c.calls);
    }
    // The break and alcove ids have their controls too (for their commands
    // to come); a bar that refuses the set refuses the start.
    bar.calls.clear();
    // Called directly, the function logs no "begin 0", so the empty set in the cases above is
    // opened by the command's Init and not by this function.
    EXPECT_EQ(CAD_TrimInitControls(182), 1);
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 182", "2418", "end"}));
    bar.calls.clear();
    EXPECT_EQ(CAD_TrimInitControls(196), 1);
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 196", "2417", "end"}));
    // The bar now refuses to open a set, and Init must pass that on by returning 0.
    bar.open = false;
    KtCmd_TrimCorner corner;
    corner.SetCommandID(178);
    EXPECT_EQ(corner.Init(0, 0), 0);
}

TEST_F(KtCmdTrimTest, PickTwoCommandsShowTheirPromptsAndAnEmptyPickDoesNotCount)
{
    struct Case {
        int id;
        unsigned first, second;
    };
    // Some prompts are shared: divide asks for its second pick with the fillet's 50091, and join
    // with the corner's 50095. Only the first prompt tells these commands apart.
    const Case cases[] = {
        {178, 50094, 50095}, {179, 50090, 50091}, {180, 50092, 50093}, {181, 50029, 50030},
        {184, 50019, 50091}, {195, 50126, 50095},
    };
    Line(10, 50, 90, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KtCmd* trim = BeginId(c.id);
        ASSERT_NE(trim, nullptr);
        EXPECT_EQ(trim->GetPrompt(), c.first);
        EXPECT_EQ(trim->GetMaxSave(), 2u);
        // 30 units below the line, well away from it. The count and the prompt must both stay,
        // since the prompt follows from the number of picks.
        Click(*trim, 50, 20); // nothing there
        EXPECT_EQ(trim->NumPointsEntered(), 0u);
        EXPECT_EQ(trim->GetPrompt(), c.first);
        Click(*trim, 50, 50); // the line
        EXPECT_EQ(trim->NumPointsEntered(), 1u);
        EXPECT_EQ(trim->GetPrompt(), c.second);
        Click(*trim, 50, 80); // nothing there
        EXPECT_EQ(trim->NumPointsEntered(), 1u);
        EXPECT_EQ(trim->GetPrompt(), c.second);
        // Ends the command with its first pick still held, so that the next id starts from the
        // bottom command again.
        EndActive();
    }
}

TEST_F(KtCmdTrimTest, TheFirstPickIsHighlightedAndEscapeEndsAPickTwoCommandWithoutIt)
{
    KtDbLine* line = Line(10, 50, 90, 50);
    // Edge and the booleans are left out, because Escape with a pick held only drops that pick
    // there. The next test covers them.
    for (int id : {178, 179, 180, 195, 184}) {
        SCOPED_TRACE(id);
        KtCmd* cmd = BeginId(id);
        ASSERT_NE(cmd, nullptr);
        Click(*cmd, 40, 50);
        ASSERT_EQ(cmd->NumPointsEntered(), 1u);
        EXPECT_NE(line->IsHighlighted(), 0u);
        Escape(*cmd);
        // The highlight has to go together with the command. The line stays in the drawing for the
        // next round, and nothing would be left that knows to clear it.
        EXPECT_EQ(line->IsHighlighted(), 0u);
        EXPECT_FALSE(Active(cmd)) << "Escape ends the command";
    }
}

TEST_F(KtCmdTrimTest, EscapeOrARightClickWithAPickHeldDropsThePickOfEdgeAndBoolean)
{
    KtDbLine* line = Line(10, 50, 90, 50);
    KtDbPoly* square = Square(10, 10);
    struct Case {
        int id;
        double x, y;
        KtDbEntity* picked;
        // The prompt before the first pick, which has to return when the pick is dropped. Union
        // and the 187 operation each have their own.
        unsigned prompt;
        bool rightClick;
    };
    const Case cases[] = {
        {181, 40, 50, line, 50029, false},
        {181, 40, 50, line, 50029, true},
        {185, 20, 10, square, 50084, false},
        {187, 20, 10, square, 50123, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.rightClick ? " right click" : " Escape"));
        KtCmd* cmd = BeginId(c.id);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->GetPrompt(), c.prompt);
        Click(*cmd, c.x, c.y);
        ASSERT_EQ(cmd->NumPointsEntered(), 1u);
        EXPECT_NE(c.picked->IsHighlighted(), 0u);
        if (c.rightClick) {
            // The point (50, 90) is clear of both the line and the square, so the click cannot
            // count as a pick.
            KtEvent event = ClickAt(view.get(), 50, 90);
            cmd->RBUp(&event);
        } else {
            Escape(*cmd);
        }
        ASSERT_TRUE(Active(cmd)) << "the command stays";
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_EQ(cmd->GetPrompt(), c.prompt);
        EXPECT_EQ(c.picked->IsHighlighted(), 0u);
        // With nothing picked the same end ends it.
        Escape(*cmd);
        EXPECT_FALSE(Active(cmd));
    }
}

TEST_F(KtCmdTrimTest, AnotherCommandTakingOverEndsTheEdgeCommandWithItsPick)
{
    KtDbLine* line = Line(10, 50, 90, 50);
    auto* cmd = Begin<KtCmd_TrimEdge>(181);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 40, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // The road ends the active command itself, not through its keys.
    EndActive();
    EXPECT_FALSE(Active(cmd));
    EXPECT_EQ(line->IsHighlighted(), 0u);
}

TEST_F(KtCmdTrimTest, TheBooleanRefusesTheSamePolygonTwiceAndAnOpenPolyline)
{
    KtDbPoly* square = Square(10, 10);
    KtDbPoly* open = Poly({{50, 70, 0}, {90, 70, 0}, {90, 90, 0}}, false);
    auto* cmd = Begin<KtCmd_TrimBool>(185);
    ASSERT_NE(cmd, nullptr);
    // This click lies on the open polyline's first segment, so something is found and refused,
    // unlike an empty pick.
    Click(*cmd, 70, 70); // the open polyline: no region
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(open->IsHighlighted(), 0u);
    Click(*cmd, 20, 10);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->FirstEntity(), square);
    // The booleans work on the whole polygon, so no segment is remembered although the click was
    // on a particular side.
    EXPECT_EQ(cmd->FirstSegment(), kTrimNoSegment);
    Click(*cmd, 30, 30); // the same square's far corner
    EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "the same polygon is refused";
    EXPECT_EQ(cmd->GetPrompt(), 50085u);
    // The refusal of the second pick leaves the first one held and highlighted, and it shows no
    // message box.
    EXPECT_NE(square->IsHighlighted(), 0u);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(KtCmdTrimTest, TheJoinRefusesAClosedEllipseAtEitherPick)
{
    // The centre is (50, 80) and the long half axis is 10 along x, so the click at (60, 80) lands
    // exactly on the end of that axis. The angles span a full turn, which makes it closed.
    auto* ellipse = Add(new KtDbEllipse(KtGePoint3d(50, 80, 0), 0.5, AcGeVector3d(10, 0, 0), AcGeVector3d(0, 0, 1),
                                        0.0, KtGeAngle::kTwoPi, 0));
    ASSERT_NE(ellipse->isClosed(), 0);
    Line(10, 20, 90, 20);
    auto* cmd = Begin<KtCmd_TrimJoin>(195);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 60, 80);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    Click(*cmd, 50, 20);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // The same ellipse at the second pick: the held line stays and the second prompt remains, so
    // the user can pick something else.
    Click(*cmd, 60, 80);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), 50095u);
}

TEST_F(KtCmdTrimTest, FilletChamferAndSubdivideRefuseAPolylineThatIsFull)
{
    // MaxVertices 4: the square is full, the triangle has room for one more.
    KtIni::SetIndex(kMaxVertices, 4);
    // Drawn first, because the subdivide part at the end finds the square again as the first
    // entity of the drawing.
    Square(10, 10);
    Poly({{50, 60, 0}, {90, 60, 0}, {90, 90, 0}}, true);
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {179, "Cannot perform Trim Fillet, too many vertices"},
        {180, "Cannot perform Trim Chamfer, too many vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Ui().boxes.clear();
        KtCmd* cmd = BeginId(c.id);
        ASSERT_NE(cmd, nullptr);
        Click(*cmd, 20, 10);
        EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "the full polyline is refused";
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.text});
        // On the lower side of the triangle, whose 3 vertices plus the one that a fillet or
        // chamfer adds just reach the limit of 4.
        Click(*cmd, 70, 60);
        EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "one vertex fewer is taken";
        // Still one message: the pick that was taken added none.
        EXPECT_EQ(BoxTexts().size(), 1u);
        EndActive();
    }
    // Subdivide: the message and the beep; the square keeps its 4 vertices.
    Ui().boxes.clear();
    const int beeps = Beeps();
    auto* sub = Begin<KtCmd_TrimSubdivide>(197);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetPrompt(), 50096u);
    Click(*sub, 20, 10);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot perform Trim Subdivide, too many vertices"});
    // Subdivide has only one pick, and besides the message it beeps when that is refused.
    EXPECT_EQ(Beeps(), beeps + 1);
    auto* square = dynamic_cast<KtDbPoly*>(InDrawing()[0]);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->VertexCount(), 4u);
}

TEST_F(KtCmdTrimTest, PolyFullComparesTheCountWithTheSetting)
{
    KtDbPoly* square = Square(10, 10);
    struct Case {
        std::int32_t maxVertices;
        int full;
    };
    // 4 vertices: full at a limit of 4 or less (0 and below read as no room).
    const Case cases[] = {{5, 0}, {4, 1}, {3, 1}, {0, 1}, {-1, 1}, {4096, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxVertices);
        KtIni::SetIndex(kMaxVertices, c.maxVertices);
        Ui().boxes.clear();
        // The check itself shows the message when the answer is 1, so a caller that gets 1 need
        // not show another. The id chooses the name in the text.
        EXPECT_EQ(CAD_TrimPolyFull(dwg.get(), square, 179), c.full);
        EXPECT_EQ(BoxTexts().size(), c.full ? 1u : 0u);
    }
    // A null polyline counts as not full.
    EXPECT_EQ(CAD_TrimPolyFull(dwg.get(), nullptr, 179), 0);
}

TEST_F(KtCmdTrimTest, TheFirstPickGoneBeforeTheSecondIsDroppedAndAskedForAgain)
{
    KtDbLine* first = Line(10, 50, 90, 50);
    Line(50, 10, 50, 40);
    auto* cmd = Begin<KtCmd_TrimCorner>(178);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 30, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // The first line goes (an undo from the keyboard would do the same).
    first->Delete(0);
    Click(*cmd, 50, 20);
    // The second click hit a good line, but it counts neither as the second pick nor as a new
    // first one. The user starts over.
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), 50094u);
    EXPECT_EQ(cmd->FirstEntity(), nullptr);
}

TEST_F(KtCmdTrimTest, DivideShowsTheFirstOnlyPromptWhileCtrlIsHeldAndPassesTheFlag)
{
    Line(10, 50, 90, 50);
    auto* cmd = Begin<KtCmd_TrimDivide>(184);
    ASSERT_NE(cmd, nullptr);
    struct Step {
        unsigned keys;
        unsigned prompt;
    };
    // Ctrl comes twice in a row on purpose: the prompt follows the state of the key, and a version
    // that toggled at each move would fail at the second step.
    const Step steps[] = {{kEvtKeyCtrl, 50020}, {kEvtKeyCtrl, 50020}, {0, 50019}, {kEvtKeyCtrl, 50020}};
    for (const Step& s : steps) {
        KtEvent move = ClickAt(view.get(), 30, 80, s.keys);
        cmd->SendMove(&move);
        EXPECT_EQ(cmd->GetPrompt(), s.prompt) << s.keys;
    }
    Click(*cmd, 30, 50, kEvtKeyCtrl);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // The flag is read at the first pick and has the value 8, not 1, so code that passes it on
    // should not treat it as a plain yes or no.
    EXPECT_EQ(cmd->FirstOnly(), 8);
    // After the first pick the moves leave the prompt alone.
    KtEvent move = ClickAt(view.get(), 30, 80, 0);
    // Ctrl is no longer held in this move. The second prompt stays all the same, since the choice
    // was made with the first pick.
    cmd->SendMove(&move);
    EXPECT_EQ(cmd->GetPrompt(), 50091u);
    EndActive();
    auto* plain = Begin<KtCmd_TrimDivide>(184);
    ASSERT_NE(plain, nullptr);
    Click(*plain, 30, 50);
    EXPECT_EQ(plain->FirstOnly(), 0);
}

TEST_F(KtCmdTrimTest, SliceCutsByTheUcsPlaneKeepingThePickedSide)
{
    // A vertical UCS plane x = 50: its normal is +x.
    ASSERT_TRUE(dwg->SetUCS(AcGePoint3d(50, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0)));
    for (double x : {30.0, 70.0}) {
        SCOPED_TRACE(x);
        // The line reaches 5 to each side of x and does not touch the plane at x = 50. That is
        // enough here, as this Slice does not compute a cut.
        Add(new SliceableLine(KtGePoint3d(x - 5, 50, 0), KtGePoint3d(x + 5, 50, 0)));
        // Taken after the line is added, and in the second round it also includes the piece left
        // by the first. Removing one entity and adding one keeps the size equal.
        const std::size_t before = InDrawing().size();
        auto* cmd = Begin<KtCmd_TrimSlice>(1733);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->GetPrompt(), 50087u);
        Click(*cmd, x, 50);
        const std::vector<KtDbEntity*> after = InDrawing();
        EXPECT_EQ(after.size(), before) << "the solid replaced by its piece";
        int pieces = 0, solids = 0;
        for (KtDbEntity* e : after) {
            solids += dynamic_cast<SliceableLine*>(e) != nullptr;
            // A SliceableLine is a KtDbLine too, so the second cast is needed to keep an uncut one
            // from being counted as a piece.
            if (auto* l = dynamic_cast<KtDbLine*>(e); l && !dynamic_cast<SliceableLine*>(e))
                pieces += l->startPoint().x == 10 && l->endPoint().x == 20;
        }
        EXPECT_EQ(solids, 0);
        // The pieces add up over the rounds: one after the pick at 30, two after the pick at 70.
        EXPECT_EQ(pieces, x < 50 ? 1 : 2);
        EndActive();
    }
}

TEST_F(KtCmdTrimTest, SliceHandsTheNormalPointingAwayFromThePick)
{
    // The two axes given are y and z, and their cross product is +x. The plane therefore stands
    // upright through x = 50 and separates the two picks.
    ASSERT_TRUE(dwg->SetUCS(AcGePoint3d(50, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0)));
    struct Case {
        double x;
        double normalX;
    };
    // A pick at 30 lies on the negative side, so the normal +x already points away from it. A pick
    // at 70 lies on the positive side, and the normal has to be turned to -x.
    const Case cases[] = {{30, 1}, {70, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto* solid = Add(new SliceableLine(KtGePoint3d(c.x - 5, 50, 0), KtGePoint3d(c.x + 5, 50, 0)));
        // With an empty set the entity is not replaced, so the pointer can still be used after the
        // click to read the recorded plane.
        solid->fills = false; // cut in place: the entity stays
        auto* cmd = Begin<KtCmd_TrimSlice>(1733);
        ASSERT_NE(cmd, nullptr);
        Click(*cmd, c.x, 50);
        ASSERT_EQ(solid->planes.size(), 1u);
        const AcGeVector3d n = solid->planes[0].normal();
        EXPECT_NEAR(n.x, c.normalX, 1e-12);
        EXPECT_NEAR(n.y, 0, 1e-12);
        EXPECT_NEAR(n.z, 0, 1e-12);
        // Turning the normal must not move the plane: it still goes through x = 50 in both cases.
        EXPECT_NEAR(solid->planes[0].pointOnPlane().x, 50, 1e-12);
        EndActive();
        // Removed so that the next round has only its own line in the drawing.
        solid->Delete(0);
    }
}

TEST_F(KtCmdTrimTest, SliceThatCannotCutBeepsAndKeepsTheEntity)
{
    auto* solid = Add(new SliceableLine(KtGePoint3d(25, 50, 0), KtGePoint3d(35, 50, 0)));
    solid->answer = 0;
    auto* cmd = Begin<KtCmd_TrimSlice>(1733);
    ASSERT_NE(cmd, nullptr);
    const int beeps = Beeps();
    Click(*cmd, 30, 50);
    // The command did ask the solid, and the beep comes from its answer 0, not from a pick that
    // found nothing.
    EXPECT_EQ(solid->slices, 1);
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(InDrawing(), std::vector<KtDbEntity*>{solid});
    // Nothing under the cursor: the beep, Slice not asked.
    Click(*cmd, 80, 80);
    EXPECT_EQ(solid->slices, 1);
    EXPECT_EQ(Beeps(), beeps + 2);
}

// ---- The input-bar controls ----

TEST_F(KtCmdTrimTest, TheBoxAngleTakesOnlyAnglesStrictlyBetween20And160Degrees)
{
    // A reference, so each later read shows what the control has stored in the drawing since.
    KtVar& vars = dwg->Variables();
    vars.TrimBoxAngle = KtGeAngle(90 * kDegree);
    ASSERT_EQ(CAD_TrimInitControls(196), 1);
    KtCtlData* field = Data(KtCtl_TrmBoxAngle::kId);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetDataClass(), 0x4030103u);
    EXPECT_DOUBLE_EQ(Numbers(*field).x, 90 * kDegree);
    struct Case {
        double value;
        bool taken;
    };
    // Both limits are themselves refused, while a thousandth of a degree inside is taken. A NaN
    // compares false with everything, so a check written as "refuse if below or above" would let
    // it through.
    const Case cases[] = {
        {20 * kDegree, false},      {160 * kDegree, false},     {20.001 * kDegree, true},
        {159.999 * kDegree, true},  {5 * kDegree, false},       {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},       {45 * kDegree, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value / kDegree);
        // Read afresh in each round, because an accepted value is the one a later refusal must
        // keep: 5 degrees leaves the 159.999 taken just before it.
        const double before = vars.TrimBoxAngle;
        field->ApplyNumber(0x4030103, c.value);
        if (c.taken) {
            EXPECT_DOUBLE_EQ(double(vars.TrimBoxAngle), c.value);
        } else {
            EXPECT_DOUBLE_EQ(double(vars.TrimBoxAngle), before);
            EXPECT_DOUBLE_EQ(Numbers(*field).x, before) << "the field shows the stored angle again";
        }
    }
}

TEST_F(KtCmdTrimTest, AnAcceptedBoxAngleTakesTheActiveCommandsRubberBandOff)
{
    // A test command with its rubber band shown stands for the alcove.
    auto* cmd = new KtLogCmd;
    cmd->SetView(view.get());
    cmd->SetDwg(dwg.get());
    ASSERT_TRUE(stack->Create(196, 196, cmd, 0, 0, 0));
    host.activeCommand = cmd;
    // A host that names this test's command as the active one, so that the control can reach the
    // command whose band it has to take off.
    struct ActiveHost : KtEditDrawingHost {
        KtCmd* ActiveCommand() override { return active; }
        KtCmd* active = nullptr;
    } activeHost;
    activeHost.dwg = dwg.get();
    activeHost.activeView = view.get();
    activeHost.active = cmd;
    // The former host is kept and put back at the end, because activeHost is a local object and
    // must not stay installed after the test.
    KtCmdHost* before = KtSetCmdHost(&activeHost);
    KtControlBarFace* barBefore = KtSetEditBarFace(&bar);
    ASSERT_EQ(CAD_TrimInitControls(196), 1);
    // Shows the band by hand; the next check makes sure it is there, or its absence at the end
    // would prove nothing.
    cmd->Rubberband(view.get(), 0);
    ASSERT_NE(cmd->IsRubberbandShown(), 0);
    // 10 degrees is below the lower limit, so nothing is stored and the band must stay.
    Data(KtCtl_TrmBoxAngle::kId)->ApplyNumber(0x4030103, 10 * kDegree);
    EXPECT_NE(cmd->IsRubberbandShown(), 0) << "a refused angle leaves it";
    Data(KtCtl_TrmBoxAngle::kId)->ApplyNumber(0x4030103, 60 * kDegree);
    EXPECT_EQ(cmd->IsRubberbandShown(), 0);
    KtSetEditBarFace(barBefore);
    KtSetCmdHost(before);
}

TEST_F(KtCmdTrimTest, SubdivisionsAreCutToAWholeNumberWithin2To64)
{
    KtVar& vars = dwg->Variables();
    vars.Subdivisions = 5;
    ASSERT_EQ(CAD_TrimInitControls(197), 1);
    KtCtlData* field = Data(KtCtl_TrmSubdivisions::kId);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetMinimum(), 2);
    EXPECT_EQ(field->GetMaximum(), 64);
    EXPECT_DOUBLE_EQ(Numbers(*field).x, 5);
    struct Case {
        double typed;
        int stored;
    };
    // 7.9 becomes 7, so the fraction is cut off and not rounded. Values outside the range go to
    // the nearer limit: -3 gives 2 and 65 gives 64. 1e300 does not fit an int, so it has to be
    // limited before it is converted.
    const Case cases[] = {{1, 2},     {65, 64},        {7.9, 7}, {2, 2},   {64, 64},
                          {-3, 2},    {1e300, 64},     {0, 2},   {2147483647.0, 64}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->ApplyNumber(0x10101, c.typed);
        EXPECT_EQ(vars.Subdivisions, c.stored);
        // A corrected number is shown in the field (a kept one is what the
        // user typed there).
        if (c.typed != c.stored) {
            EXPECT_DOUBLE_EQ(Numbers(*field).x, c.stored) << "the field shows the stored number";
        }
    }
    // A NaN has no nearer limit. It is dropped, and the 12 of the last case stays.
    field->ApplyNumber(0x10101, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(vars.Subdivisions, 12);
}

TEST_F(KtCmdTrimTest, RadiusLengthAndDistancesAreStoredAsTypedButNeverANonNumber)
{
    KtVar& vars = dwg->Variables();
    vars.FilletRadius = 0.5;
    vars.BreakDistance = 0.25;
    vars.ChamferDistance1 = 0.25;
    vars.ChamferDistance2 = 0.25;
    ASSERT_EQ(CAD_TrimInitControls(179), 1);
    KtCtlData* radius = Data(KtCtl_TrmFilletRadius::kId);
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->GetDataClass(), 0x4020103u);
    EXPECT_DOUBLE_EQ(Numbers(*radius).x, 0.5);
    // Negative, zero and huge radii are stored as they are, so code that uses the radius cannot
    // count on a positive one. The last value, 1e300, is what the two refusals below must leave in
    // place.
    for (double typed : {1.0, -1.0, 0.0, 1e300}) {
        radius->ApplyNumber(0x4020103, typed);
        EXPECT_EQ(vars.FilletRadius, typed);
    }
    radius->ApplyNumber(0x4020103, std::numeric_limits<double>::infinity());
    EXPECT_EQ(vars.FilletRadius, 1e300);
    radius->ApplyNumber(0x4020103, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(vars.FilletRadius, 1e300);

    ASSERT_EQ(CAD_TrimInitControls(182), 1);
    KtCtlData* gap = Data(KtCtl_TrmBreakLen::kId);
    ASSERT_NE(gap, nullptr);
    EXPECT_DOUBLE_EQ(Numbers(*gap).x, 0.25);
    // The break length keeps to the same rule as the radius: any finite number is stored, and a
    // NaN leaves the former one.
    gap->ApplyNumber(0x4020103, 3.5);
    EXPECT_EQ(vars.BreakDistance, 3.5);
    gap->ApplyNumber(0x4020103, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(vars.BreakDistance, 3.5);

    ASSERT_EQ(CAD_TrimInitControls(180), 1);
    KtCtlData* chamfer = Data(KtCtl_TrmChamfer::kId);
    ASSERT_NE(chamfer, nullptr);
    EXPECT_EQ(chamfer->GetNumberCount(), 2);
    // One field holds both distances, the first in x and the second in y.
    chamfer->ApplyXYZ(0x4020103, KtGePoint3d(3, 4, 0));
    EXPECT_EQ(vars.ChamferDistance1, 3);
    EXPECT_EQ(vars.ChamferDistance2, 4);
    // One bad number refuses the pair: the 5 is a good value, yet the second distance stays at 4.
    // Storing half of the pair would leave distances that the user never typed together.
    chamfer->ApplyXYZ(0x4020103, KtGePoint3d(std::numeric_limits<double>::quiet_NaN(), 5, 0));
    EXPECT_EQ(vars.ChamferDistance1, 3);
    EXPECT_EQ(vars.ChamferDistance2, 4);
}

// ---- Passes through the engines: each one undo step ----

// A line's ends, in either order.
bool LineIs(const KtDbEntity* e, double x0, double y0, double x1, double y1)
{
    auto* line = dynamic_cast<const KtDbLine*>(e);
    if (!line)
        return false;
    const KtGePoint3d a = line->startPoint(), b = line->endPoint();
    auto near = [](const KtGePoint3d& p, double x, double y) {
        return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9;
    };
    // Either direction will do, because a trim may turn a line round. The two ends are still
    // matched as a pair, so a line with only one right end fails.
    return (near(a, x0, y0) && near(b, x1, y1)) || (near(a, x1, y1) && near(b, x0, y0));
}

// The area of a polyline's straight outline (shoelace).
double Area(const KtDbPoly& poly)
{
    double twice = 0;
    const std::uint32_t n = poly.VertexCount();
    for (std::uint32_t i = 0; i < n; ++i) {
        const KtGePoint3d& p = poly.Points()[i];
        // The modulus joins the last vertex to the first, so a closed polyline needs no repeated
        // point. With no vertices the loop does not run and the area is 0.
        const KtGePoint3d& q = poly.Points()[(i + 1) % n];
        twice += p.x * q.y - q.x * p.y;
    }
    // The sum is negative for an outline that runs clockwise, hence the absolute value. The square
    // from (10, 10) to (30, 30) gives -200 + 600 + 600 - 200 = 800, halved 400.
    return std::fabs(twice) / 2;
}

TEST_F(KtCmdTrimTest, TheEdgeTrimsAndExtendsSeveralEntitiesToOneEdgeEachItsOwnUndoStep)
{
    KtDbLine* edge = Line(50, 10, 50, 90);
    KtDbLine* across = Line(10, 30, 90, 30);
    KtDbLine* shortLine = Line(10, 70, 40, 70);
    auto* cmd = dynamic_cast<KtCmd_TrimEdge*>(BeginId(181));
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 50, 50);
    ASSERT_EQ(cmd->FirstEntity(), edge);
    // The left part of the crossing line stays: it ends at the edge.
    Click(*cmd, 30, 30);
    EXPECT_TRUE(LineIs(across, 10, 30, 50, 30));
    EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "the edge stays picked";
    EXPECT_EQ(cmd->GetPrompt(), 50030u);
    EXPECT_NE(edge->IsHighlighted(), 0u);
    // The short line reaches it.
    Click(*cmd, 20, 70);
    EXPECT_TRUE(LineIs(shortLine, 10, 70, 50, 70));
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    // One Undo takes back the last trim only, a second the first.
    ASSERT_EQ(dwg->Undo(true), 1);
    // Read from the drawing again and not through the old pointers, since Undo may bring an entity
    // back as another object. The order of the three is the order in which they were drawn.
    std::vector<KtDbEntity*> now = InDrawing();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_TRUE(LineIs(now[2], 10, 70, 40, 70));
    EXPECT_TRUE(LineIs(now[1], 10, 30, 50, 30));
    ASSERT_EQ(dwg->Undo(true), 1);
    now = InDrawing();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_TRUE(LineIs(now[1], 10, 30, 90, 30));
    EXPECT_TRUE(LineIs(now[0], 50, 10, 50, 90));
    // And Redo brings the first back.
    ASSERT_EQ(dwg->Redo(true), 1);
    EXPECT_TRUE(LineIs(InDrawing()[1], 10, 30, 50, 30));
}

TEST_F(KtCmdTrimTest, TrimmingTheEdgeItselfSendsTheUserBackToPickAnEdge)
{
    // An open polyline whose last segment crosses its first at (70, 30):
    // the last segment is the edge, the first is trimmed to it.
    KtDbPoly* poly = Poly({{10, 30, 0}, {90, 30, 0}, {70, 10, 0}, {70, 90, 0}}, false);
    auto* cmd = dynamic_cast<KtCmd_TrimEdge*>(BeginId(181));
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 70, 60);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // Segments count from 0: the one from (70, 10) to (70, 90) is the third, so its index is 2.
    EXPECT_EQ(cmd->FirstSegment(), 2);
    // The edge belongs to the polyline being trimmed. After the cut the remembered segment number
    // may no longer fit, so the command gives up the edge, where in the test before it kept it.
    Click(*cmd, 30, 30);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "a new edge is asked for";
    EXPECT_EQ(cmd->GetPrompt(), 50029u);
    EXPECT_EQ(cmd->FirstEntity(), nullptr);
    // The polyline changed in that pass, and one Undo gives it back.
    const std::vector<KtDbEntity*> now = InDrawing();
    // Accepts any visible change, as the exact result is not the point here. The order of the
    // conditions matters: poly is read only after it is known to be the one entity still in the
    // drawing.
    bool changed = now.size() != 1 || now[0] != poly || poly->VertexCount() != 4 || poly->Points()[1].x != 90;
    EXPECT_TRUE(changed);
    ASSERT_EQ(dwg->Undo(true), 1);
    const std::vector<KtDbEntity*> back = InDrawing();
    ASSERT_EQ(back.size(), 1u);
    auto* again = dynamic_cast<KtDbPoly*>(back[0]);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->VertexCount(), 4u);
    EXPECT_EQ(again->Points()[1].x, 90);
    EXPECT_EQ(again->Points()[3].y, 90);
}

TEST_F(KtCmdTrimTest, FilletOfTwoPerpendicularLinesMeetsThemWithAnArcOfTheTypedRadius)
{
    dwg->Variables().FilletRadius = 1;
    Line(20, 20, 60, 20);
    Line(20, 20, 20, 60);
    auto* cmd = dynamic_cast<KtCmd_TrimFillet*>(BeginId(179));
    ASSERT_NE(cmd, nullptr);
    // The two clicks also choose the parts that stay: the right part of the level line and the
    // upper part of the vertical one.
    Click(*cmd, 40, 20);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    Click(*cmd, 20, 40);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "the pass is done";
    EXPECT_EQ(cmd->GetPrompt(), 50090u);
    // The arc's centre lies 1 from both lines, inside the corner; the lines
    // end at its tangent points (21, 20) and (20, 21).
    const std::vector<KtDbEntity*> now = InDrawing();
    // The entities are told apart by class and counted, so the test does not depend on where the
    // new arc stands in the list.
    int arcs = 0, lines = 0;
    for (KtDbEntity* e : now) {
        if (auto* arc = dynamic_cast<KtDbArc*>(e)) {
            ++arcs;
            EXPECT_NEAR(arc->center().x, 21, 1e-9);
            EXPECT_NEAR(arc->center().y, 21, 1e-9);
            EXPECT_NEAR(arc->radius(), 1, 1e-9);
        } else if (dynamic_cast<KtDbLine*>(e)) {
            ++lines;
            EXPECT_TRUE(LineIs(e, 21, 20, 60, 20) || LineIs(e, 20, 21, 20, 60));
        }
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(lines, 2);
    // One Undo: the two lines exactly as they were, no arc.
    ASSERT_EQ(dwg->Undo(true), 1);
    const std::vector<KtDbEntity*> back = InDrawing();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(LineIs(back[0], 20, 20, 60, 20));
    EXPECT_TRUE(LineIs(back[1], 20, 20, 20, 60));
}

TEST_F(KtCmdTrimTest, AFilletThatCannotBeMadeKeepsTheFirstPickAndLeavesNoStep)
{
    dwg->Variables().FilletRadius = 1;
    KtDbLine* first = Line(10, 30, 90, 30);
    Line(10, 60, 90, 60); // parallel: no fillet
    auto* cmd = dynamic_cast<KtCmd_TrimFillet*>(BeginId(179));
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 40, 30);
    Click(*cmd, 40, 60);
    // A failed pass keeps the first pick and its highlight, so only the second one has to be made
    // again.
    EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "the user picks the second again";
    EXPECT_EQ(cmd->GetPrompt(), 50091u);
    EXPECT_NE(first->IsHighlighted(), 0u);
    const std::vector<KtDbEntity*> now = InDrawing();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_TRUE(LineIs(now[0], 10, 30, 90, 30));
    EXPECT_TRUE(LineIs(now[1], 10, 60, 90, 60));
    // A step opened for the attempt must not stay in the list, or the next Undo would appear to do
    // nothing.
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

TEST_F(KtCmdTrimTest, JoinMakesOnePolylineOfTwoTouchingLinesInOneStep)
{
    Line(10, 50, 40, 50);
    Line(40, 50, 70, 60);
    auto* cmd = dynamic_cast<KtCmd_TrimJoin*>(BeginId(195));
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 20, 50);
    // The middle of the second line, which runs from (40, 50) to (70, 60).
    Click(*cmd, 55, 55);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    auto* poly = OnlyPoly();
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->VertexCount(), 3u);
    EXPECT_FALSE(poly->IsClosed());
    const KtGePoint3d want[3] = {{10, 50, 0}, {40, 50, 0}, {70, 60, 0}};
    // The joined polyline may run either way. Its first x tells which, and in the reverse case
    // vertex i is compared at 2 - i.
    const bool forward = std::fabs(poly->Points()[0].x - 10) < 1e-9;
    for (int i = 0; i < 3; ++i) {
        const KtGePoint3d& p = poly->Points()[forward ? i : 2 - i];
        EXPECT_NEAR(p.x, want[i].x, 1e-9);
        EXPECT_NEAR(p.y, want[i].y, 1e-9);
    }
    ASSERT_EQ(dwg->Undo(true), 1);
    const std::vector<KtDbEntity*> back = InDrawing();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(LineIs(back[0], 10, 50, 40, 50));
    EXPECT_TRUE(LineIs(back[1], 40, 50, 70, 60));
}

TEST_F(KtCmdTrimTest, SubdivideCutsALineIntoTheCurrentNumberOfPieces)
{
    dwg->Variables().Subdivisions = 4;
    Line(10, 50, 90, 50);
    auto* cmd = dynamic_cast<KtCmd_TrimSubdivide*>(BeginId(197));
    ASSERT_NE(cmd, nullptr);
    const int beeps = Beeps();
    Click(*cmd, 30, 50);
    EXPECT_EQ(Beeps(), beeps);
    auto* poly = OnlyPoly();
    ASSERT_NE(poly, nullptr);
    // Four pieces need five vertices, and they stand 80 / 4 = 20 apart: 10, 30, 50, 70 and 90.
    ASSERT_EQ(poly->VertexCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(poly->Points()[i].x, 10 + 20 * i, 1e-9);
        EXPECT_NEAR(poly->Points()[i].y, 50, 1e-9);
    }
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(InDrawing().size(), 1u);
    EXPECT_TRUE(LineIs(InDrawing()[0], 10, 50, 90, 50));
    // Nothing under the cursor: the beep.
    Click(*cmd, 50, 90);
    EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(KtCmdTrimTest, TheBooleanReplacesTwoOverlappingSquaresByTheirUnionOrIntersection)
{
    struct Case {
        int id;
        double area;
    };
    // Two squares of side 20 overlapping in a 10 x 10 square.
    const Case cases[] = {{185, 700}, {186, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (KtDbEntity* e : InDrawing())
            e->Delete(0);
        // Comes after the deletions, so that the one Undo below takes back the boolean and not the
        // clearing of the drawing.
        dwg->UndoClear();
        Square(10, 10);
        Square(20, 20);
        auto* cmd = dynamic_cast<KtCmd_TrimBool*>(BeginId(c.id));
        ASSERT_NE(cmd, nullptr);
        // The clicks lie on sides outside the shared part, at (15, 10) and (40, 35), so each can
        // mean only one of the squares.
        Click(*cmd, 15, 10);
        Click(*cmd, 40, 35);
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_TRUE(BoxTexts().empty());
        auto* poly = OnlyPoly();
        ASSERT_NE(poly, nullptr);
        EXPECT_NEAR(Area(*poly), c.area, 1e-6);
        // The wait cursor showed while the regions were combined.
        ASSERT_GE(Ui().waitCursor.size(), 2u);
        EXPECT_EQ(Ui().waitCursor.front(), true);
        // The last change must switch the wait cursor off, or it would stay after the command is
        // done.
        EXPECT_EQ(Ui().waitCursor.back(), false);
        Ui().waitCursor.clear();
        ASSERT_EQ(dwg->Undo(true), 1);
        EXPECT_EQ(InDrawing().size(), 2u);
        EndActive();
    }
}

TEST_F(KtCmdTrimTest, BooleanOfRegionsThatDoNotMeetSaysSoAndRestarts)
{
    Square(10, 10);
    Square(60, 60);
    auto* cmd = dynamic_cast<KtCmd_TrimBool*>(BeginId(186));
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 15, 10);
    Click(*cmd, 65, 60);
    // The command goes back to the first pick, unlike a fillet that cannot be made, which keeps
    // it. Both squares must be picked again.
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't perform boolean (union, intersection, difference) operation "
                                                   "since entities do not intersect or are too complex."});
    EXPECT_EQ(InDrawing().size(), 2u);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

TEST_F(KtCmdTrimTest, TheSameLinePickedTwiceLeavesTheDrawingAsItWas)
{
    dwg->Variables().FilletRadius = 1;
    // Distances that would give a chamfer on two proper lines, so that only the repeated line can
    // be the reason why nothing happens.
    dwg->Variables().ChamferDistance1 = 1;
    dwg->Variables().ChamferDistance2 = 1;
    for (int id : {178, 179, 180, 184, 195}) {
        SCOPED_TRACE(id);
        for (KtDbEntity* e : InDrawing())
            e->Delete(0);
        dwg->UndoClear();
        Line(10, 50, 90, 50);
        KtCmd* cmd = BeginId(id);
        ASSERT_NE(cmd, nullptr);
        // The two clicks are 40 apart on one line. The commands must compare the entities picked,
        // not the points.
        Click(*cmd, 30, 50);
        Click(*cmd, 70, 50);
        const std::vector<KtDbEntity*> now = InDrawing();
        ASSERT_EQ(now.size(), 1u);
        EXPECT_TRUE(LineIs(now[0], 10, 50, 90, 50));
        EXPECT_EQ(dwg->UndoIsValid(), 0) << "no step for a pass that changed nothing";
        EndActive();
    }
}

TEST_F(KtCmdTrimTest, JoinWithCtrlAtTheFirstPickJoinsTheWholeChainInOneStep)
{
    Line(10, 50, 30, 50);
    Line(30, 50, 50, 60);
    Line(50, 60, 70, 50);
    auto* cmd = dynamic_cast<KtCmd_TrimJoin*>(BeginId(195));
    ASSERT_NE(cmd, nullptr);
    // Cleared so that the text looked for below can only come from this join.
    Ui().status.clear();
    // Ctrl at the first pick makes the second one unnecessary: the command follows the shared ends
    // at (30, 50) and (50, 60) by itself.
    Click(*cmd, 20, 50, kEvtKeyCtrl);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "the chain is joined at the first pick";
    EXPECT_EQ(cmd->GetPrompt(), 50126u);
    EXPECT_NE(std::find(Ui().status.begin(), Ui().status.end(), "Searching for next entity to join..."),
              Ui().status.end());
    ASSERT_GE(Ui().waitCursor.size(), 2u);
    EXPECT_EQ(Ui().waitCursor.front(), true);
    EXPECT_EQ(Ui().waitCursor.back(), false);
    auto* poly = OnlyPoly();
    ASSERT_NE(poly, nullptr);
    // Three lines have six ends, and each of the two shared points becomes one vertex: 6 - 2 = 4.
    EXPECT_EQ(poly->VertexCount(), 4u);
    // One Undo gives the three lines back.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(InDrawing().size(), 3u);
}

TEST_F(KtCmdTrimTest, CornerChamferAndDivideThroughTheirCommands)
{
    // Corner: two lines that fall short of each other meet at (60, 30).
    Line(10, 30, 40, 30);
    Line(60, 10, 60, 25);
    KtCmd* corner = BeginId(178);
    ASSERT_NE(corner, nullptr);
    Click(*corner, 20, 30);
    Click(*corner, 60, 15);
    EXPECT_EQ(corner->NumPointsEntered(), 0u);
    std::vector<KtDbEntity*> now = InDrawing();
    ASSERT_EQ(now.size(), 2u);
    // Both lines grow to the point where they would cross: the first from x = 40 to 60, the second
    // from y = 25 to 30.
    EXPECT_TRUE(LineIs(now[0], 10, 30, 60, 30));
    EXPECT_TRUE(LineIs(now[1], 60, 10, 60, 30));
    ASSERT_EQ(dwg->Undo(true), 1);
    EndActive();
    for (KtDbEntity* e : InDrawing())
        e->Delete(0);
    // The three parts share one drawing, so each ends by deleting the entities and then the undo
    // list, in that order, because the deletions may themselves be recorded.
    dwg->UndoClear();

    // Chamfer of distances 5 and 5 at the corner (20, 20): the lines end 5
    // from it and a line joins those ends.
    dwg->Variables().ChamferDistance1 = 5;
    dwg->Variables().ChamferDistance2 = 5;
    Line(20, 20, 60, 20);
    Line(20, 20, 20, 60);
    KtCmd* chamfer = BeginId(180);
    ASSERT_NE(chamfer, nullptr);
    Click(*chamfer, 40, 20);
    Click(*chamfer, 20, 40);
    EXPECT_EQ(chamfer->NumPointsEntered(), 0u);
    now = InDrawing();
    ASSERT_EQ(now.size(), 3u);
    int found = 0;
    // Each entity can match only one of the three descriptions, so with three entities a sum of 3
    // means that each of them is one of the expected lines. The order in the list does not matter.
    for (KtDbEntity* e : now)
        found += LineIs(e, 25, 20, 60, 20) + LineIs(e, 20, 25, 20, 60) + LineIs(e, 25, 20, 20, 25);
    EXPECT_EQ(found, 3);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(InDrawing().size(), 2u);
    EndActive();
    for (KtDbEntity* e : InDrawing())
        e->Delete(0);
    dwg->UndoClear();

    // Divide: two crossing lines are each cut at the crossing (50, 50).
    Line(10, 50, 90, 50);
    Line(50, 10, 50, 90);
    KtCmd* divide = BeginId(184);
    ASSERT_NE(divide, nullptr);
    // Which half is clicked makes no difference to the result: both halves of both lines stay, and
    // four lines meet at the crossing.
    Click(*divide, 30, 50);
    Click(*divide, 50, 30);
    now = InDrawing();
    ASSERT_EQ(now.size(), 4u);
    // Set back to zero, since the count of the chamfer part is still in it.
    found = 0;
    for (KtDbEntity* e : now)
        found += LineIs(e, 10, 50, 50, 50) + LineIs(e, 50, 50, 90, 50) + LineIs(e, 50, 10, 50, 50) +
                 LineIs(e, 50, 50, 50, 90);
    EXPECT_EQ(found, 4);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(InDrawing().size(), 2u);
}

} // namespace
