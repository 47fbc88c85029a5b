// Dynamic pan and zoom on a plan view of (0, 0)-(40, 20) shown on 400 x 200
// pixels: the drag threshold, the zoom of the three drags relative to the
// press, the grabbed point kept under the cursor, the middle button's drift
// and its cursors, Shift swapping the mode, a second start switching it,
// the grips hidden and given back, the context menu's rows and choices, the
// wrap at the screen's edge, and a drag cut short by a lost capture, by
// Escape or by another command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtEvent.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/CAD_Buf.h"
#include "core/views/KtCmd_ViewDynamicPanZoom.h"
#include "core/views/KtViewsCmdHost.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// Runs the pan and zoom command on a real command stack and a real KtView, while the host, window
// and drawing are fakes. SetUp installs the fakes, Run puts a command on the stack, and mouse, key
// and timer events are sent to it by hand. The tests then compare the view's box, the command's
// mode and cursor, and what this host recorded: timers, warps, menu rows, captures. The host finds
// the running command through the stack pointer the fixture gives it. The KtPanZoomRules tests
// need no fixture and call free functions with tables of values.
class Host : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return stack ? stack->GetActiveCommand() : nullptr; }
    void PostCommand(int id, int) override { posted.push_back(id); }
    void CaptureMouse(KtView*) override { ++captures; }
    // Counted while the command runs: the command it hands back to may
    // release the pointer of its own.
    void ReleaseMouse(KtView*) override
    {
        if (dynamic_cast<KtCmd_ViewDynamicPanZoom*>(ActiveCommand()))
            ++releases;
    }
    // Packs id and period into one int, id * 1000 + ms, so one comparison checks both; the two
    // stay apart as long as ms is below 1000.
    void StartViewTimer(KtView*, unsigned id, int ms) override { timers.push_back(int(id) * 1000 + ms); }
    void KillViewTimer(KtView*, unsigned id) override { killed.push_back(int(id)); }
    KtView* ViewUnderCursor() override { return under; }
    int TrackContextMenu(PfWindow*, const std::vector<KtCmdMenuItem>& items, int, int) override
    {
        // The rows are copied for the test to read after the call, and the answer comes at once: a
        // test sets choice before it sends the right button. 0 stands for a menu closed without a
        // choice.
        menu = items;
        return choice;
    }
    bool DesktopOfView(KtView*, CRect& rect) override
    {
        rect = desktop;
        return hasDesktop;
    }
    bool WarpPointer(KtView*, int x, int y) override
    {
        // The attempt is recorded before the answer, so a refused warp is listed as well as a
        // granted one.
        warps.push_back(CPoint(x, y));
        return canWarp;
    }

    // Neither pointer is owned; a test that puts another view in must take it out before that view
    // dies.
    KtCmdStack* stack = nullptr;
    KtView* under = nullptr;
    std::vector<int> posted;
    std::vector<int> timers;
    std::vector<int> killed;
    std::vector<KtCmdMenuItem> menu;
    std::vector<CPoint> warps;
    int choice = 0;
    int captures = 0;
    int releases = 0;
    // A 1920 x 1080 screen with the pane's client origin at (100, 300).
    CRect desktop{-100, -300, 1820, 780};
    bool hasDesktop = true;
    bool canWarp = true;
};

// The menu texts of the command table.
class Commands : public KtCmdTestCommands {
public:
    // Answers from the static command table in place of resources. Returns 0 for an unknown id, a
    // kind outside 0 to 3, a missing text or a buffer of size 0; a text longer than the buffer is
    // cut by snprintf and still returns 1.
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        const KtCommandRow* row = KtCommandTableRow(id);
        // The range of kind is tested before it is used as an index into texts; size 0 is refused
        // because even the closing null would not fit.
        if (!row || kind < 0 || kind > 3 || !row->texts[kind] || size == 0)
            return 0;
        snprintf(buffer, size, "%s", row->texts[kind]);
        return 1;
    }
};

// A drawing whose view reports a selection, for the menu's row 318.
class SelectedDrawing : public KtEmptyViewDrawing {
public:
    bool HasSelection() override { return selected; }
    bool selected = false;
};

// Holds one drawing, one plan view and one command stack per test. Several hooks are process-wide
// (selection factory, grip calls, command host, application commands), so SetUp keeps what each
// setter returned and TearDown puts it back, or the next test would run with pointers to this dead
// fixture.
class KtCmdDynamicPanZoomTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        // Both setters return the former value, which is kept for TearDown.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        m_gripsBefore = KtSetsSetGripCalls({&KtGripsClear, &KtGripsUpdate, &KtGripsMarkDirty});
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        // A plain base command goes in first, so a pan and zoom command always has something
        // beneath it to hand back to; TearDown leaves this one on the stack.
        m_stack.Create(101, 0, new KtCmd, 1, 0, 0);
        // The host gets its drawing and stack before it becomes the current one, so no call can
        // reach it half filled.
        host.drawing = dwg.get();
        host.stack = &m_stack;
        m_hostBefore = KtSetCmdHost(&host);
        m_commandsBefore = KtSetAppCommands(&m_commands);
        // 400 x 200 pixels and the 40 x 20 box below have the same 2:1 shape, which gives exactly
        // 10 pixels to the unit on both axes. The expected boxes in the tests rest on this scale.
        m_window.client = CRect(0, 0, 400, 200);
        plan = std::make_unique<KtView>(&m_drawing, 0x12, nullptr, nullptr, &m_window);
        KtGeBox2d box(0, 0, 40, 20);
        plan->Set2d(&box, KtView::kCmdNone, true);
        host.activeView = plan.get();
        host.under = plan.get();
    }
    void TearDown() override
    {
        // Ends whatever a test left running, down to the base command. This comes before the hooks
        // are restored and the view is deleted, because an ending command may still release the
        // mouse, kill its timer or touch the view.
        while (m_stack.GetCount() > 1)
            m_stack.Pop(0, 0);
        KtSetAppCommands(m_commandsBefore);
        KtSetCmdHost(m_hostBefore);
        // Reverse of the order in SetUp: the view goes first, then the drawing, then the tables.
        plan.reset();
        dwg.reset();
        m_tables.reset();
        KtSetsSetGripCalls(m_gripsBefore);
        KtDwgSetSelectionFactory(m_factoryBefore);
        CAD_BufTerm();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    // Gives null when the top of the stack is some other command, for example once this one has
    // ended.
    KtCmd_ViewDynamicPanZoom* Command()
    {
        return dynamic_cast<KtCmd_ViewDynamicPanZoom*>(m_stack.GetActiveCommand());
    }
    KtCmd_ViewDynamicPanZoom* Run(int id)
    {
        // The new command is handed to the stack and is not deleted here. The result is looked up
        // again and not taken from new, because a start while the command runs leaves the older
        // object on top.
        m_stack.Create(id, 0, new KtCmd_ViewDynamicPanZoom, 0, 0, 0);
        return Command();
    }
    // The event is tied to the plan view; a test with a view of its own has to build its own
    // events.
    KtEvent Mouse(int x, int y)
    {
        KtEvent event(plan.get(), 0);
        event.SetMouse(x, y, 0);
        return event;
    }
    // The command must be running, as its pointer is used unchecked; DragTo and Release do check
    // it.
    void Press(int x, int y)
    {
        KtEvent e = Mouse(x, y);
        Command()->SendLBDown(&e);
    }
    void DragTo(int x, int y)
    {
        KtEvent e = Mouse(x, y);
        // A drag is passed on only while the command asks for left drags, so a move before the
        // press or after the end of a drag has no effect, as in the application.
        if (KtCmd* c = Command(); c && c->IsLBDragEnabled())
            c->SendLBDrag(&e);
    }
    void Release(int x, int y)
    {
        KtEvent e = Mouse(x, y);
        if (KtCmd* c = Command())
            c->SendLBUp(&e);
    }
    void Drag(int x0, int y0, int x1, int y1)
    {
        Press(x0, y0);
        DragTo(x1, y1);
        Release(x1, y1);
    }
    static void ExpectBox(const KtGeBox2d& b, double x0, double y0, double x1, double y1, const std::string& what)
    {
        EXPECT_NEAR(b.Min().x, x0, 1e-9) << what;
        EXPECT_NEAR(b.Min().y, y0, 1e-9) << what;
        EXPECT_NEAR(b.Max().x, x1, 1e-9) << what;
        EXPECT_NEAR(b.Max().y, y1, 1e-9) << what;
    }
    // Adds a line to the drawing and selects it. The checks are EXPECT with an if, since the
    // ASSERT macros of googletest return without a value and cannot be used in a function that
    // returns a pointer. The line is not deleted here once it has been added.
    KtDbLine* SelectLine()
    {
        auto* line = new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(5, 5, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        KtSets* sets = KtDwgGetSets(dwg.get());
        EXPECT_NE(sets, nullptr);
        if (sets) {
            EXPECT_TRUE(sets->UserAdd(line, false));
        }
        return line;
    }

    Host host;
    std::unique_ptr<KtDwg> dwg;
    std::unique_ptr<KtView> plan;
    SelectedDrawing m_drawing;
    FakeViewWindow m_window;
    KtCmdStack m_stack;

private:
    std::unique_ptr<KtTables> m_tables;
    KtCmdHost* m_hostBefore = nullptr;
    Commands m_commands;
    KtAppCommands* m_commandsBefore = nullptr;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtSetsGripCalls m_gripsBefore;
};

// A radius of 30 gives 10 and 12 gives 4; 4 would give 1 and is raised to 3, as are 0 and -1. A
// move counts when it is greater than the threshold on at least one axis. The axes are judged
// apart: (-3, -3) is more than 4 pixels long but does not count, while (2, 5) does.
TEST(KtPanZoomRules, ThresholdIsAThirdOfTheDragRadiusAtLeastThree)
{
    const struct {
        int radius, threshold;
    } cases[] = {{4, 3}, {0, 3}, {-1, 3}, {9, 3}, {12, 4}, {30, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(KtPanZoomThreshold(c.radius), c.threshold) << "DragRadius " << c.radius;
    const struct {
        int dx, dy;
        bool moves;
    } moves[] = {{3, 0, false}, {0, 3, false}, {-3, -3, false}, {4, 0, true}, {0, -4, true}, {2, 5, true}};
    for (const auto& m : moves)
        EXPECT_EQ(KtPanZoomMoves(m.dx, m.dy, 3), m.moves) << m.dx << ", " << m.dy;
}

// dy is positive for a drag upwards. Up, z = 1 + dy / H, so 200 gives 3. Down to one H, z falls in
// a line to 0.5: -50 gives 0.75. Beyond that the rest is measured against S and takes off up to
// another 0.25: for -370 the rest is 270 of 540, half of it, so z = 0.5 - 0.125 = 0.375.
TEST(KtPanZoomRules, ZoomFactorOfTheThreeDrags)
{
    // A client area 200 high (H = 100) on a screen 1080 high (S = 540).
    const struct {
        int dy;
        double z;
    } cases[] = {{0, 1}, {100, 2}, {50, 1.5}, {200, 3}, {-50, 0.75}, {-100, 0.5}, {-640, 0.25}, {-370, 0.375}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KtPanZoomFactor(c.dy, 200, 1080), c.z) << "dy " << c.dy;
    // No client height: no factor.
    EXPECT_EQ(KtPanZoomFactor(10, 1, 1080), 0);
}

// The start is (200, 100) and a pixel is 0.1 units. A cursor at x 300 is 100 pixels off, a tenth
// of that is 10 pixels, and those are 1 unit. y turns its sign, because pixels count downwards and
// the drawing upwards: y 150 gives -0.5.
TEST(KtPanZoomRules, DriftTickIsATenthOfTheOffset)
{
    const struct {
        int x, y;
        double dx, dy;
    } cases[] = {{300, 100, 1, 0}, {100, 100, -1, 0}, {200, 0, 0, 1}, {200, 150, 0, -0.5}, {200, 100, 0, 0}};
    for (const auto& c : cases) {
        const KtGePoint2d d = KtPanZoomTickShift(200, 100, c.x, c.y, 0.1);
        EXPECT_DOUBLE_EQ(d.x, c.dx) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(d.y, c.dy) << c.x << ", " << c.y;
    }
}

// The wrap acts when the cursor is less than 3 pixels from an edge: y 2 wraps, y 3 does not. The
// cursor lands 4 pixels inside the opposite edge, 1080 - 1 - 4 = 1075, far enough not to wrap
// straight back. The press moves by the full screen size in the same direction, 300 + 1080 = 1380,
// so their difference, which sets the zoom, goes on from 298 to 305 without a jump back.
TEST(KtPanZoomRules, WrapMovesCursorAndPressAcrossTheDesktop)
{
    const CRect desktop(0, 0, 1920, 1080);
    const struct {
        CPoint cursor, press;
        bool wraps;
        CPoint cursorAfter, pressAfter;
    } cases[] = {
        {{500, 2}, {500, 300}, true, {500, 1075}, {500, 1380}},
        {{500, 1077}, {500, 300}, true, {500, 4}, {500, -780}},
        {{1, 500}, {600, 500}, true, {1915, 500}, {2520, 500}},
        {{1917, 500}, {600, 500}, true, {4, 500}, {-1320, 500}},
        {{500, 3}, {500, 300}, false, {500, 3}, {500, 300}},
        {{960, 540}, {960, 700}, false, {960, 540}, {960, 700}},
    };
    for (const auto& c : cases) {
        // KtPanZoomWrap changes both points in place, so it gets copies and the table stays whole
        // for the messages.
        CPoint cursor = c.cursor, press = c.press;
        EXPECT_EQ(KtPanZoomWrap(desktop, cursor, press), c.wraps) << c.cursor.x << ", " << c.cursor.y;
        EXPECT_EQ(cursor, c.cursorAfter) << c.cursor.x << ", " << c.cursor.y;
        EXPECT_EQ(press, c.pressAfter) << c.cursor.x << ", " << c.cursor.y;
    }
}

// A single ampersand marks the mnemonic and becomes an underscore; a doubled one is a literal
// ampersand and has to be escaped for markup. A literal underscore is doubled, or GTK would take
// it for a mnemonic. An ampersand at the end marks no letter and is dropped, and an empty text
// still gets its bold tags.
TEST(KtPanZoomRules, DefaultRowReadsBoldInGtkMarkup)
{
    const struct {
        const char* text;
        const char* markup;
    } cases[] = {{"Dynamic &Pan", "<b>Dynamic _Pan</b>"}, {"A && B", "<b>A &amp; B</b>"},
        {"snake_case", "<b>snake__case</b>"}, {"End&", "<b>End</b>"}, {"<x>", "<b>&lt;x&gt;</b>"}, {"", "<b></b>"}};
    for (const auto& c : cases)
        EXPECT_EQ(KtMenuDefaultMarkup(c.text), c.markup) << c.text;
}

TEST(KtPanZoomRules, BothIdsMakeTheCommandWithTheirTexts)
{
    const struct {
        int id;
        const char* menu;
        const char* prompt;
    } cases[] = {{kCmdViewDynamicPanZoom, "Dynamic &Pan", "Pan camera left-right or up-down"},
        {kCmdViewDynamicPanZoom2, "Dynamic &Zoom", "Zoom in by dragging up and out by dragging down"},
        {kCmdEndCommand, "&End", "Ends the running command"}};
    for (const auto& c : cases) {
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_STREQ(row->texts[1], c.menu) << c.id;
        EXPECT_STREQ(row->texts[2], c.prompt) << c.id;
        // For the end command only the texts are checked; the class lookup below is for the two
        // pan and zoom ids.
        if (c.id == kCmdEndCommand)
            continue;
        ASSERT_NE(row->className, nullptr) << c.id;
        const KtCmdCreator create = KtFindCommandClass(row->className);
        ASSERT_TRUE(create) << c.id;
        // The creator returns a raw pointer, and this object never reaches a stack, so it is freed
        // here.
        std::unique_ptr<KtCmd> made(create());
        EXPECT_NE(dynamic_cast<KtCmd_ViewDynamicPanZoom*>(made.get()), nullptr) << c.id;
    }
}

// One class serves both ids, and the id it is started with picks the mode.
TEST_F(KtCmdDynamicPanZoomTest, ModesGiveTheirIdCursorAndPrompt)
{
    KtCmd_ViewDynamicPanZoom* pan = Run(kCmdViewDynamicPanZoom);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->GetMode(), kPanZoomModePan);
    EXPECT_EQ(pan->GetCursorId(), kCursorDynamicPan);
    EXPECT_EQ(pan->GetPrompt(), unsigned(kIdsPanCameraLeftRightOrUpDown));
    EXPECT_TRUE(pan->GetCommandFlags() & 0x800000);
    // Ended before the second start, because a start while it runs would switch this command and
    // not make a new one. The pointer is not used after this line.
    pan->End(0, 0);
    KtCmd_ViewDynamicPanZoom* zoom = Run(kCmdViewDynamicPanZoom2);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetMode(), kPanZoomModeZoom);
    EXPECT_EQ(zoom->GetCursorId(), kCursorDynamicZoom);
    EXPECT_EQ(zoom->GetPrompt(), unsigned(kIdsZoomInByDraggingUpAndOut));
}

TEST_F(KtCmdDynamicPanZoomTest, MovesOfThreePixelsDoNothingAndFourAct)
{
    // Radius 4 gives the threshold 3, so the first drag, 3 right and 3 up, stays within it on both
    // axes.
    KtIni::SetIndex(kDragRadius, 4);
    Run(kCmdViewDynamicPanZoom);
    Press(200, 100);
    DragTo(203, 97);
    ExpectBox(plan->Box2d(), 0, 0, 40, 20, "3 pixels");
    // Once past the threshold the whole distance from the press counts, not just the pixel beyond
    // it: 4 pixels are 0.4 units, where the excess alone would be 0.1.
    DragTo(204, 100);
    // 4 pixels right: the grabbed point follows, the window goes 0.4 left.
    ExpectBox(plan->Box2d(), -0.4, 0, 39.6, 20, "4 pixels");
    Release(204, 100);
}

TEST_F(KtCmdDynamicPanZoomTest, PanKeepsTheGrabbedPointUnderTheCursor)
{
    Run(kCmdViewDynamicPanZoom);
    // Counted after the command has started, so the difference below is the drag's own doing.
    const int scenes = plan->SceneCount();
    // Pixel (100, 50) shows the point (10, 15) at the press. In the box that starts at (-15, 10)
    // the same point lies 25 units from the left and 15 below the top, which is pixel (250, 150),
    // where the drag ends.
    Drag(100, 50, 250, 150);
    // 150 right and 100 down at 10 pixels to the unit.
    ExpectBox(plan->Box2d(), -15, 10, 25, 30, "pan");
    EXPECT_EQ(plan->SceneCount(), scenes + 1) << "the drag is one step of the scene stack";
    EXPECT_EQ(host.captures, 1);
    EXPECT_EQ(host.releases, 1);
    EXPECT_FALSE(Command()->IsLBDragEnabled());
}

// The steps share one press. Were each step applied to the box of the step before, y 0 after y 50
// would give 1.5 * 2 = 3 and a half width of 6.67; measured from the press it is 2 and 10. Back at
// y 100 the first box returns.
TEST_F(KtCmdDynamicPanZoomTest, ZoomIsRelativeToTheWindowAtThePress)
{
    // The screen's height enters the last step: from y 100 to 740 is 100 pixels for the client's
    // half height and 540 for the screen's, z 0.25, half width 80. With the lower edge at 780 that
    // step also stays clear of the wrap.
    host.desktop = CRect(-100, -300, 1820, 780);
    Run(kCmdViewDynamicPanZoom2);
    const struct {
        int y;
        double halfWidth;
    } steps[] = {{50, 20 / 1.5}, {0, 10}, {100, 20}, {200, 40}, {150, 20 / 0.75}, {740, 80}};
    Press(200, 100);
    for (const auto& s : steps) {
        DragTo(200, s.y);
        const std::string what = "cursor at y " + std::to_string(s.y);
        EXPECT_NEAR(plan->Box2d().Max().x - plan->Box2d().Min().x, 2 * s.halfWidth, 1e-9) << what;
        EXPECT_NEAR(plan->Box2d().Center().x, 20, 1e-9) << what;
        EXPECT_NEAR(plan->Box2d().Center().y, 10, 1e-9) << what;
    }
    Release(200, 740);
}

TEST_F(KtCmdDynamicPanZoomTest, ShiftSwapsTheModeOfADragAndTheCursor)
{
    KtCmd_ViewDynamicPanZoom* command = Run(kCmdViewDynamicPanZoom);
    // The Shift state comes from the host; the key event itself names no key. KeyDown and KeyUp
    // are what make the command look at it again, so the cursor changes before a button is
    // pressed.
    host.shift = true;
    KtEvent key(plan.get(), 0);
    command->KeyDown(&key);
    EXPECT_EQ(command->GetCursorId(), kCursorDynamicZoom);
    Press(200, 100);
    // The drag has a mode of its own, taken at the press; GetMode stays pan, as the last line
    // checks.
    EXPECT_EQ(command->GetDragMode(), kPanZoomModeZoom);
    // 100 pixels up is z 2, so the 40 x 20 box shrinks to 20 x 10 about its centre (20, 10).
    DragTo(200, 0);
    ExpectBox(plan->Box2d(), 10, 5, 30, 15, "a zoom drag");
    Release(200, 0);
    host.shift = false;
    command->KeyUp(&key);
    EXPECT_EQ(command->GetCursorId(), kCursorDynamicPan);
    EXPECT_EQ(command->GetMode(), kPanZoomModePan);
}

TEST_F(KtCmdDynamicPanZoomTest, ASecondStartSwitchesTheRunningCommand)
{
    KtCmd_ViewDynamicPanZoom* first = Run(kCmdViewDynamicPanZoom);
    const int count = m_stack.GetCount();
    const int updates = host.barUpdates;
    // The second object passes its id to the running command and does not stay on the stack. The
    // pointer first therefore remains valid, and it is the one checked from here on.
    m_stack.Create(kCmdViewDynamicPanZoom2, 0, new KtCmd_ViewDynamicPanZoom, 0, 0, 0);
    EXPECT_EQ(m_stack.GetCount(), count);
    EXPECT_EQ(Command(), first);
    EXPECT_EQ(first->GetMode(), kPanZoomModeZoom);
    EXPECT_EQ(first->GetCommandID(), kCmdViewDynamicPanZoom2);
    EXPECT_EQ(first->GetMsgCommand(), kCmdViewDynamicPanZoom2) << "the status bar names the new mode";
    EXPECT_EQ(first->GetCursorId(), kCursorDynamicZoom);
    EXPECT_GT(host.barUpdates, updates);
}

TEST_F(KtCmdDynamicPanZoomTest, GripsShownAreHiddenAndGivenBackOffStayOff)
{
    SelectLine();
    KtGrips* grips = KtDwgGrips(dwg.get());
    ASSERT_NE(grips, nullptr);
    // The round with 0 matters as much as the one with 1: a command that simply turned grips on at
    // its end would pass the first and fail the second.
    for (const int before : {1, 0}) {
        grips->SetEnabled(before);
        KtCmd_ViewDynamicPanZoom* command = Run(kCmdViewDynamicPanZoom);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(grips->IsEnabled(), 0) << "while it runs, grips " << before;
        command->End(0, 0);
        EXPECT_EQ(grips->IsEnabled(), before) << "after it ended";
    }
}

TEST_F(KtCmdDynamicPanZoomTest, ContextMenuRowsAndChoices)
{
    KtCmd_ViewDynamicPanZoom* command = Run(kCmdViewDynamicPanZoom);
    struct Row {
        int id;
        bool isDefault;
    };
    auto rows = [&] {
        std::vector<Row> out;
        for (const KtCmdMenuItem& item : host.menu)
            out.push_back({item.id, item.isDefault});
        return out;
    };
    // The size check returns from this lambda alone, which keeps the loop from reading past a
    // shorter menu; the test itself goes on. Rows with id 0 are the separators.
    auto expectRows = [&](const std::vector<Row>& want, const std::string& what) {
        const std::vector<Row> got = rows();
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].id, want[i].id) << what << " row " << i;
            EXPECT_EQ(got[i].isDefault, want[i].isDefault) << what << " row " << i;
        }
    };
    KtEvent right = Mouse(10, 10);
    command->SendRBUp(&right);
    expectRows({{kCmdEndCommand, false}, {0, false}, {kCmdViewDynamicPanZoom, true}, {kCmdViewDynamicPanZoom2, false},
                   {0, false}, {kCmdZoomIn, false}, {kCmdZoomPage, false}, {kCmdZoomExtents, false},
                   {kCmdViewPrevious, false}},
        "pan, nothing selected");
    EXPECT_EQ(host.menu[0].text, "&End");
    EXPECT_EQ(host.menu[2].text, "Dynamic &Pan");
    EXPECT_EQ(host.menu[3].text, "Dynamic &Zoom");

    // 699 chosen: the mode switches and the menu marks it.
    host.choice = kCmdViewDynamicPanZoom2;
    // The selection adds one row, kCmdViewSelection, between zoom in and zoom page.
    m_drawing.selected = true;
    // The rows recorded by this call were built before the choice took effect, so the moved
    // default mark shows first in the next menu, opened with choice 0.
    command->SendRBUp(&right);
    EXPECT_EQ(command->GetMode(), kPanZoomModeZoom);
    host.choice = 0;
    command->SendRBUp(&right);
    expectRows({{kCmdEndCommand, false}, {0, false}, {kCmdViewDynamicPanZoom, false}, {kCmdViewDynamicPanZoom2, true},
                   {0, false}, {kCmdZoomIn, false}, {kCmdViewSelection, false}, {kCmdZoomPage, false},
                   {kCmdZoomExtents, false}, {kCmdViewPrevious, false}},
        "zoom, a selection");
    EXPECT_EQ(command->GetMode(), kPanZoomModeZoom) << "no choice changes nothing";

    // 321 goes to the main window; 284 ends the command.
    host.choice = kCmdZoomIn;
    command->SendRBUp(&right);
    // The whole list is compared: the mode switch chosen earlier must not have been posted, as the
    // command handles it itself.
    EXPECT_EQ(host.posted, std::vector<int>{kCmdZoomIn});
    host.choice = kCmdViewDynamicPanZoom;
    command->SendRBUp(&right);
    EXPECT_EQ(command->GetMode(), kPanZoomModePan);
    const int count = m_stack.GetCount();
    host.choice = kCmdEndCommand;
    // This ends the command, so its pointer must not be used any more.
    command->SendRBUp(&right);
    EXPECT_EQ(m_stack.GetCount(), count - 1);
}

TEST_F(KtCmdDynamicPanZoomTest, MiddleButtonDriftsByATenthOfTheOffsetEachTick)
{
    KtCmd_ViewDynamicPanZoom* command = Run(kCmdViewDynamicPanZoom);
    KtEvent down = Mouse(200, 100);
    command->SendMBDown(&down);
    EXPECT_EQ(command->GetCursorId(), 40);
    EXPECT_EQ(host.timers, std::vector<int>{int(kPanZoomTimer) * 1000 + kPanZoomTimerPeriod});
    // A timer event carries no position, so the command asks the host where the cursor is. The
    // offset is taken from the press at (200, 100), which stays put, so equal ticks give equal
    // steps.
    host.cursorX = 300;
    host.cursorY = 100;
    KtEvent tick(plan.get(), 0);
    tick.SetTimer(kPanZoomTimer);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(command->SendTimerEvent(&tick), 1);
        // 100 pixels right: 10 pixels' worth (1 unit) a tick.
        ExpectBox(plan->Box2d(), n, 0, 40 + n, 20, "tick " + std::to_string(n));
    }
    // A timer of another id is left to others: the return value is 0 and nothing moves.
    KtEvent other(plan.get(), 0);
    other.SetTimer(kPanZoomTimer + 1);
    EXPECT_EQ(command->SendTimerEvent(&other), 0);
    KtEvent up = Mouse(300, 100);
    command->SendMBUp(&up);
    EXPECT_EQ(host.killed, std::vector<int>{int(kPanZoomTimer)});
    EXPECT_EQ(host.releases, 1);
    // A tick may still arrive after the timer was killed. It is taken as the command's own, return
    // value 1, but without the button it moves nothing.
    EXPECT_EQ(command->SendTimerEvent(&tick), 1);
    ExpectBox(plan->Box2d(), 3, 0, 43, 20, "no drift after the release");
}

TEST_F(KtCmdDynamicPanZoomTest, MiddleButtonCursorsByEightSectors)
{
    KtCmd_ViewDynamicPanZoom* command = Run(kCmdViewDynamicPanZoom);
    KtEvent down = Mouse(200, 100);
    command->SendMBDown(&down);
    // Directions with y upwards: right, up-right, up, up-left, left,
    // down-left, down, down-right; sector borders belong to the upper one.
    const struct {
        int x, y, cursor;
    } cases[] = {{200, 100, 40}, {300, 100, 42}, {300, 0, 46}, {200, 0, 43}, {100, 0, 45}, {100, 100, 41},
        {100, 200, 47}, {200, 200, 44}, {300, 200, 48}, {300, 59, 42}, {300, 58, 46}, {300, 141, 42}, {300, 142, 48}, {242, 0, 46}, {241, 0, 43}};
    for (const auto& c : cases) {
        KtEvent move = Mouse(c.x, c.y);
        command->SendMBDrag(&move);
        EXPECT_EQ(command->GetCursorId(), c.cursor) << c.x << ", " << c.y;
    }
}

TEST_F(KtCmdDynamicPanZoomTest, ZoomDragWrapsAtTheScreenEdgeWhereThePointerMoves)
{
    // The pane's client origin at (100, 300) of a 1920 x 1080 screen: the
    // screen's top edge is client y -300.
    for (const bool canWarp : {true, false}) {
        host.canWarp = canWarp;
        host.warps.clear();
        KtGeBox2d box(0, 0, 40, 20);
        // The round before left its zoom in the view; the expected width 40 / z needs the first
        // box again.
        plan->Set2d(&box, KtView::kCmdNone, false);
        KtCmd_ViewDynamicPanZoom* command = Run(kCmdViewDynamicPanZoom2);
        Press(200, 100);
        // One pixel from the screen's top edge, which is inside the 3 pixels where the wrap acts.
        DragTo(200, -299);
        ASSERT_EQ(host.warps.size(), 1u);
        EXPECT_EQ(host.warps[0], CPoint(200, 775)) << "4 pixels inside the bottom edge";
        // Wrapped: press y 100 + 1080, cursor 775: dy 405, z 5.05. Not
        // wrapped: the drag stays at the edge, dy 399, z 4.99.
        const double z = canWarp ? 405.0 / 100 + 1 : 399.0 / 100 + 1;
        EXPECT_NEAR(plan->Box2d().Max().x - plan->Box2d().Min().x, 40 / z, 1e-9) << "warp " << canWarp;
        Release(200, 775);
        command->End(0, 0);
    }
}

// Losing the capture must leave the same state as letting go of the button: the result kept, one
// scene stored, the view's flag down again. What differs is that the host is not asked to release
// a capture it no longer has.
TEST_F(KtCmdDynamicPanZoomTest, LostCaptureEndsTheDragAsItsReleaseWould)
{
    KtCmd_ViewDynamicPanZoom* command = Run(kCmdViewDynamicPanZoom);
    const int scenes = plan->SceneCount();
    Press(100, 50);
    DragTo(250, 150);
    EXPECT_TRUE(plan->Flags() & 0x8);
    KtEvent lost(plan.get(), 0);
    command->SendCaptureChanged(&lost, nullptr);
    EXPECT_FALSE(command->IsLBDragEnabled());
    EXPECT_FALSE(plan->Flags() & 0x8);
    EXPECT_EQ(plan->SceneCount(), scenes + 1);
    EXPECT_EQ(host.releases, 0) << "a capture already gone is not released";
    EXPECT_EQ(Command(), command) << "the command stays";
    ExpectBox(plan->Box2d(), -15, 10, 25, 30, "the pan stays");

    // The same command goes on to a middle button drag. The list of killed timers holds exactly
    // one entry afterwards, so the left drag before it killed none.
    KtEvent down = Mouse(200, 100);
    command->SendMBDown(&down);
    command->SendCaptureChanged(&lost, nullptr);
    EXPECT_EQ(host.killed, std::vector<int>{int(kPanZoomTimer)});
    // With the middle button's release out of the mask, the command no longer waits for a button
    // up that may never reach it.
    EXPECT_FALSE(command->GetEventMask() & kCmdEvtMBUp);
}

TEST_F(KtCmdDynamicPanZoomTest, EndedMidDragGivesBackCaptureTimerAndSettings)
{
    // Escape ends the running command; another command replacing it ends it
    // the same way.
    for (const bool middle : {false, true}) {
        // Both rounds share one host, so its counts start again here.
        host.releases = 0;
        host.killed.clear();
        KtIni::SetBool(kFastText, true);
        KtCmd_ViewDynamicPanZoom* command = Run(kCmdViewDynamicPanZoom);
        if (middle) {
            KtEvent down = Mouse(200, 100);
            command->SendMBDown(&down);
        } else {
            Press(100, 50);
            DragTo(150, 50);
        }
        // Changes the setting during the drag, so the check at the end can tell a value written
        // back from one that was never touched.
        KtIni::SetBool(kFastText, false);
        const int count = m_stack.GetCount();
        // The command is off the stack after this, so the checks below use the stack, the host and
        // the view, not its pointer.
        command->SendEnd(0, 0);
        const std::string what = middle ? "middle" : "left";
        EXPECT_EQ(m_stack.GetCount(), count - 1) << what;
        EXPECT_EQ(host.releases, 1) << what;
        // The timer belongs to the middle button's drift; a left drag has none to kill.
        EXPECT_EQ(host.killed.size(), middle ? 1u : 0u) << what;
        EXPECT_FALSE(plan->Flags() & 0x8) << what;
        EXPECT_TRUE(KtIni::GetBool(kFastText)) << what << ": the setting of the press is written back";
    }
}

TEST_F(KtCmdDynamicPanZoomTest, ZoomDragInA3DViewScalesItsPictureRelativeToThePress)
{
    // A 3D view of 300 x 200 pixels (half height 100) on the 1920 x 1080
    // screen (half height 540), zoomed to 1.5 before the press. A zoom by z
    // keeps the camera and scales every point's normalised place about the
    // centre by z: the picture of the press times z.
    FakeViewWindow window3d;
    window3d.client = CRect(0, 0, 300, 200);
    const struct {
        // In order dy is 100, 50, -100, -640, -50 and 0. The steps jump about on purpose: a zoom
        // built on the step before would drift away, and the last one has to bring back the
        // picture of the press exactly.
        int y;
        double z;
    } steps[] = {{0, 2}, {50, 1.5}, {200, 0.5}, {740, 0.25}, {150, 0.75}, {100, 1}};
    const KtGePoint3d points[] = {{10, 0, 0}, {0, 25, 5}, {-30, 10, 40}};
    for (const bool perspective : {false, true}) {
        const std::string kind = perspective ? "perspective" : "parallel";
        KtView view3d(&m_drawing, 0x817, nullptr, nullptr, &window3d);
        view3d.UpdateAspect();
        if (perspective)
            view3d.SetPerspective();
        else
            view3d.SetParallel();
        view3d.SetView(KtGePoint3d(300, -400, 500), KtGePoint3d(0, 0, 0));
        view3d.Zoom(1.5, nullptr, 0);
        ASSERT_TRUE(view3d.Is3D());
        ASSERT_EQ(view3d.IsPerspective(), perspective);
        // Camera and points are recorded after the zoom to 1.5, as this is the state the drag
        // starts from.
        const KtGePoint3d eye = view3d.EyePoint(), target = view3d.TargetPoint();
        std::vector<KtGePoint2d> before;
        for (const KtGePoint3d& p : points) {
            KtGePoint2d nc;
            view3d.MapXYZ_WCtoNC(p, nc);
            before.push_back(nc);
        }
        // The command works on the view the host names, so the 3D view has to be in place before
        // Run.
        host.activeView = &view3d;
        host.under = &view3d;
        KtCmd_ViewDynamicPanZoom* command = Run(kCmdViewDynamicPanZoom2);
        ASSERT_NE(command, nullptr);
        // The fixture's Mouse, Press and Release are tied to the plan view, so this view needs its
        // own events, sent directly.
        auto mouse = [&](int x, int y) {
            KtEvent event(&view3d, 0);
            event.SetMouse(x, y, 0);
            return event;
        };
        KtEvent down = mouse(150, 100);
        command->SendLBDown(&down);
        for (const auto& step : steps) {
            KtEvent move = mouse(150, step.y);
            command->SendLBDrag(&move);
            const std::string what = kind + ", cursor at y " + std::to_string(step.y);
            // The factor multiplies the zoom there was at the press: at y 200 it is 1.5 * 0.5 =
            // 0.75.
            EXPECT_NEAR(view3d.ZoomFactor(), 1.5 * step.z, 1e-9) << what;
            EXPECT_EQ(view3d.EyePoint(), eye) << what;
            EXPECT_EQ(view3d.TargetPoint(), target) << what;
            for (size_t i = 0; i < before.size(); ++i) {
                KtGePoint2d nc;
                view3d.MapXYZ_WCtoNC(points[i], nc);
                EXPECT_NEAR(nc.x, step.z * before[i].x, 1e-9) << what << ", point " << i;
                EXPECT_NEAR(nc.y, step.z * before[i].y, 1e-9) << what << ", point " << i;
            }
        }
        KtEvent up = mouse(150, 100);
        command->SendLBUp(&up);
        // Ended while view3d still exists. The view dies at the end of this round, and the two
        // lines below take its address out of the host before that.
        command->End(0, 0);
        host.activeView = plan.get();
        host.under = plan.get();
    }
}

} // namespace
