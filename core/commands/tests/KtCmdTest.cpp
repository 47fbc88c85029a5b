// The command base: its state at construction, the dispatch through the
// event mask, press and drag, the entered point, the keys, the prompt and
// the modal wait.
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "core/commands/CAD_Cmd.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"

namespace {

// Drives commands with hand-built events and reads the outcome from KtLogCmd's log, the test
// host's records, Ui() and the command's getters. Simple cases keep the command on the local
// stack; cases that really end one create it on a KtCmdStack, since ending pops and deletes it.
// Modal waits are scripted: the steps queued in Ui().loopSteps before Wait() run inside it, one
// per loop turn. Catalogue rows are filled before Create, which loads flags and style from them.
// The last fixture swaps in a host with a recording drawing to watch undo steps and spot clearing.
class KtCmdBaseTest : public KtCmdTest {};

TEST_F(KtCmdBaseTest, StartsWithTheDocumentedState)
{
    KtLogCmd cmd;
    // Measured against the bits in MaskDecidesWhichHandlersRun, 0x5C8C lets right-down (0x4), the
    // middle button (0x400, 0x800, 0x1000) and the wheel (0x4000) through. Left down and up (0x1,
    // 0x2), both drags (0x20, 0x40) and the timer (0x8000) start switched off, so a command has to
    // enable them before it receives them.
    EXPECT_EQ(cmd.GetEventMask(), 0x5C8Cu);
    EXPECT_EQ(cmd.GetPrompt(), 50101u);
    EXPECT_EQ(cmd.LockMode(), static_cast<int>(0x80000000u));
    EXPECT_EQ(cmd.GetRubberbandKind(), static_cast<int>(0x80000000u));
    // -1 stands for no recorded press; a press that is not snapped leaves it so.
    EXPECT_EQ(cmd.PressX(), -1);
    EXPECT_EQ(cmd.PressY(), -1);
    EXPECT_EQ(cmd.GetView(), view.get()); // the active view at construction
    EXPECT_EQ(cmd.NumPointsEntered(), 0u);
}

// One send operation, the handler it reaches and the mask bit that lets it.
struct DispatchRow {
    const char* name;
    std::function<void(KtCmd&, KtEvent*)> send;
    // The whole log entry, not just a method name: LBUp also writes the mouse point, hence "LBUp
    // 5,6" for an event at 5, 6.
    const char* handler;
    uint32_t bit;
};

TEST_F(KtCmdBaseTest, MaskDecidesWhichHandlersRun)
{
    const std::vector<DispatchRow> rows = {
        {"LBDown", [](KtCmd& c, KtEvent* e) { c.SendLBDown(e); }, "LBDown", 0x1},
        {"LBUp", [](KtCmd& c, KtEvent* e) { c.SendLBUp(e); }, "LBUp 5,6", 0x2},
        {"RBDown", [](KtCmd& c, KtEvent* e) { c.SendRBDown(e); }, "RBDown", 0x4},
        {"LBDrag", [](KtCmd& c, KtEvent* e) { c.SendLBDrag(e); }, "LBDrag", 0x20},
        {"RBDrag", [](KtCmd& c, KtEvent* e) { c.SendRBDrag(e); }, "RBDrag", 0x40},
        {"MBDown", [](KtCmd& c, KtEvent* e) { c.SendMBDown(e); }, "MBDown", 0x400},
        {"MBUp", [](KtCmd& c, KtEvent* e) { c.SendMBUp(e); }, "MBUp", 0x800},
        {"MBDrag", [](KtCmd& c, KtEvent* e) { c.SendMBDrag(e); }, "MBDrag", 0x1000},
        {"Wheel", [](KtCmd& c, KtEvent* e) { c.SendMBWheelRotate(e); }, "MBWheelRotate", 0x4000},
        {"Timer", [](KtCmd& c, KtEvent* e) { c.SendTimerEvent(e); }, "TimerEvent", 0x8000},
    };
    for (const DispatchRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Three masks per row: nothing, only the row's bit, and everything except it. The last one
        // catches a handler gated by the wrong bit. For LBUp (0x2) the masks are 0, 0x2 and
        // 0xFFFFFFFD; unforced, only 0x2 yields an entry, while kEvtForced yields one under all
        // three.
        for (const uint32_t mask : {0u, row.bit, 0xFFFFFFFFu & ~row.bit}) {
            for (const uint32_t flags : {0u, kEvtForced}) {
                std::vector<std::string> log;
                // A new command for each combination, so that a press or drag left by an earlier
                // send cannot change the result.
                KtLogCmd cmd(&log);
                cmd.SetMask(mask);
                KtEvent event = At(5, 6, flags);
                row.send(cmd, &event);
                const bool expected = (mask & row.bit) || flags == kEvtForced;
                // Only the row's own entry is counted; whatever else a send logs along the way
                // does not matter here.
                EXPECT_EQ(std::count(log.begin(), log.end(), row.handler), expected ? 1 : 0)
                    << "mask " << mask << " flags " << flags;
            }
        }
    }
}

TEST_F(KtCmdBaseTest, DoubleClicksAlwaysPassAndMovesFallBackToHoverSnap)
{
    std::vector<std::string> log;
    KtLogCmd cmd(&log);
    // With every bit off, the double clicks still arrive, and the first move is logged as PreMove.
    // Once EnableMove sets its bit, the same send gives Move instead of PreMove, not both.
    cmd.SetMask(0);
    KtEvent event = At(1, 1);
    cmd.SendLBDoubleClick(&event);
    cmd.SendMBDoubleClick(&event);
    cmd.SendMove(&event);
    cmd.EnableMove(1);
    cmd.SendMove(&event);
    EXPECT_EQ(log, (std::vector<std::string>{"LBDoubleClick", "MBDoubleClick", "PreMove", "Move"}));
}

TEST_F(KtCmdBaseTest, UpEventsNeedAnActiveView)
{
    std::vector<std::string> log;
    KtLogCmd cmd(&log);
    // Every bit is on, so the missing active view is the only thing that can hold the up events
    // back.
    cmd.SetMask(0xFFFF);
    host.activeView = nullptr;
    KtEvent event = At(1, 1);
    cmd.SendLBUp(&event);
    cmd.SendMBUp(&event);
    EXPECT_TRUE(log.empty());
}

TEST_F(KtCmdBaseTest, DownEventsTakeTheEventsView)
{
    KtLogCmd cmd;
    std::unique_ptr<KtView> other = KtView::CreateObject();
    KtEvent event = At(1, 1);
    event.SetView(other.get());
    cmd.SendRBDown(&event);
    EXPECT_EQ(cmd.GetView(), other.get());
    EXPECT_EQ(cmd.GetDwg(), nullptr); // a view without an open drawing
}

TEST_F(KtCmdBaseTest, SendEndNeedsTheEndBit)
{
    std::vector<std::string> log;
    KtLogCmd cmd(&log);
    cmd.EnableEnd(0);
    cmd.SendEnd(0, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(KtCmdBaseTest, MaximumSavesIsCutToEight)
{
    KtLogCmd cmd;
    // The limit is applied to the value being set, 20 becoming 8, and does not stick: a later 3 is
    // taken as it is.
    cmd.SetMaxSave(20);
    EXPECT_EQ(cmd.GetMaxSave(), 8u);
    cmd.SetMaxSave(3);
    EXPECT_EQ(cmd.GetMaxSave(), 3u);
}

TEST_F(KtCmdBaseTest, DragStartsAtTheDragRadius)
{
    // The rows below are written for a radius of 4; with another default they would test the wrong
    // boundary, so the test stops here.
    ASSERT_EQ(KtIni::GetIndex(kDragRadius), 4);
    struct Row {
        int dx, dy;
        int drag;
    };
    // The radius is compared per axis, not with the straight distance: (3, -3) is about 4.24 away
    // but neither axis reaches 4, so it is no drag, while (-4, 2) is one through x alone. Reaching
    // exactly 4 is enough, in either direction.
    for (const Row& row : {Row{3, 0, 0}, Row{0, 3, 0}, Row{3, -3, 0}, Row{4, 0, 1}, Row{0, -4, 1}, Row{-4, 2, 1}}) {
        KtLogCmd cmd;
        cmd.SetMask(0xFFFF);
        // Without the drawing flag the press would not be recorded and there would be no point to
        // measure from.
        cmd.SetCommandFlags(kCmdFlagDrawing);
        KtEvent press = At(100, 100, kEvtWorldPoint);
        cmd.SendLBDown(&press);
        KtEvent moved = At(100 + row.dx, 100 + row.dy);
        EXPECT_EQ(cmd.IsDrag(&moved, 1), row.drag) << row.dx << "," << row.dy;
        EXPECT_EQ(cmd.GetDragState(), row.drag ? 1 : 0);
    }
}

TEST_F(KtCmdBaseTest, DragFromExtremeMousePointsDoesNotOverflow)
{
    KtLogCmd cmd;
    cmd.SetCommandFlags(kCmdFlagDrawing);
    cmd.SetMask(0xFFFF);
    // The distance on each axis is 4294967295, which does not fit in an int. Subtracting as int
    // would be undefined behaviour, so IsDrag must measure in something wider.
    KtEvent press = At(INT_MIN, INT_MAX, kEvtWorldPoint);
    cmd.SendLBDown(&press);
    KtEvent far = At(INT_MAX, INT_MIN);
    EXPECT_EQ(cmd.IsDrag(&far, 2), 1);
    // The second argument of IsDrag becomes the drag state once a drag is recognised: 2 here, 1 in
    // the test of the radius.
    EXPECT_EQ(cmd.GetDragState(), 2);
}

TEST_F(KtCmdBaseTest, PressAndDragEntersTheFirstPointAtThePress)
{
    std::vector<std::string> log;
    KtLogCmd cmd(&log);
    cmd.SetCommandFlags(kCmdFlagDrawing);
    cmd.EnableLBDown(1);
    cmd.EnableLBUp(1);
    KtEvent press = At(10, 20, kEvtWorldPoint);
    cmd.SendLBDown(&press);
    EXPECT_EQ(cmd.PressX(), 10);
    EXPECT_EQ(cmd.PressY(), 20);
    // The press swaps the left-button bits: drag goes on and down goes off, so the following mouse
    // events are taken as a drag and not as another press.
    EXPECT_TRUE(cmd.IsLBDragEnabled());
    EXPECT_FALSE(cmd.GetEventMask() & kCmdEvtLBDown);
    // Exactly one snap, made for the press itself.
    ASSERT_EQ(cmd.snapModes, std::vector<uint32_t>{0x1410002u});
    // Two pixels on each axis stay below the default radius of 4, so no point is entered yet.
    KtEvent small = At(12, 22);
    cmd.SendLBDrag(&small);
    EXPECT_EQ(std::count(log.begin(), log.end(), "LBUp 10,20"), 0);
    // Twenty pixels in x pass the radius. The first point is then entered through LBUp with the
    // press position 10, 20, not the current 30, 22; otherwise a line would start where the drag
    // was noticed.
    KtEvent far = At(30, 22);
    cmd.SendLBDrag(&far);
    EXPECT_EQ(std::count(log.begin(), log.end(), "LBUp 10,20"), 1);
}

TEST_F(KtCmdBaseTest, PressOfANonDrawingCommandIsNotSnapped)
{
    KtLogCmd cmd;
    cmd.EnableLBDown(1);
    KtEvent press = At(10, 20, kEvtWorldPoint);
    cmd.SendLBDown(&press);
    EXPECT_TRUE(cmd.snapModes.empty());
    EXPECT_EQ(cmd.PressX(), -1);
}

TEST_F(KtCmdBaseTest, HoverSnapOnlyWhenSnapIsEnabled)
{
    KtLogCmd cmd;
    KtEvent event = At(1, 1);
    cmd.SendMove(&event);
    EXPECT_TRUE(cmd.snapModes.empty());
    // Same command and same event as before; only this switch makes the move snap, and it snaps
    // once.
    cmd.SetSnapEnabled(1);
    cmd.SendMove(&event);
    EXPECT_EQ(cmd.snapModes, std::vector<uint32_t>{0x2200000u});
}

TEST_F(KtCmdBaseTest, EnteredPointGoesToDownOrUpByTheMaximumSaves)
{
    host.ctrl = true;
    const KtGePoint3d world(1.5, -2.0, 3.0);
    {
        std::vector<std::string> log;
        KtLogCmd cmd(&log);
        cmd.EnableLBDown(1);
        // With one save at most, a typed point acts as a press.
        cmd.SetMaxSave(1);
        const int at[2] = {7, 8};
        cmd.SendXYZ(at, &world);
        EXPECT_EQ(log, std::vector<std::string>{"LBDown"});
    }
    {
        std::vector<std::string> log;
        KtLogCmd cmd(&log);
        // With two saves it acts as the release of a drag: SendXYZ itself sets drag state 1 and
        // turns on the LBUp bit, which a new command has off.
        cmd.SetMaxSave(2);
        host.cursorX = 40;
        host.cursorY = 41;
        // With no mouse point given, the host's cursor position is used, so the log shows 40, 41.
        cmd.SendXYZ(nullptr, &world);
        EXPECT_EQ(log, std::vector<std::string>{"LBUp 40,41"});
        EXPECT_EQ(cmd.GetDragState(), 1);
        EXPECT_TRUE(cmd.GetEventMask() & kCmdEvtLBUp);
    }
}

TEST_F(KtCmdBaseTest, ForceMoveDragsWhileThePrimaryButtonIsDown)
{
    std::vector<std::string> log;
    KtLogCmd cmd(&log);
    cmd.SetMask(0); // forced events pass every mask
    cmd.ForceMove(view.get());
    // The button is asked for at each call, so the same ForceMove that gave a Move now gives an
    // LBDrag.
    host.primaryDown = true;
    cmd.ForceMove(view.get());
    EXPECT_EQ(log, (std::vector<std::string>{"Move", "LBDrag"}));
}

TEST_F(KtCmdBaseTest, CharactersSendTheirCommands)
{
    KtLogCmd cmd;
    KtEvent key = At(0, 0);
    key.SetCharacter('=', 0);
    EXPECT_EQ(cmd.Character(&key), 1);
    key.SetCharacter('@', 0);
    EXPECT_EQ(cmd.Character(&key), 1);
    EXPECT_EQ(host.sent, (std::vector<int>{399, 376}));
    // With application flag 0x1 or a macro running the at sign is a key.
    commands.appFlags = 0x1;
    EXPECT_EQ(cmd.Character(&key), 0);
    commands.appFlags = 0;
    host.macroRunning = true;
    EXPECT_EQ(cmd.Character(&key), 0);
    key.SetCharacter(0xFFFF, 0);
    EXPECT_EQ(cmd.Character(&key), 0);
    // Still the two commands from above: the refused keys returned 0 and sent nothing.
    EXPECT_EQ(host.sent.size(), 2u);
}

TEST_F(KtCmdBaseTest, KeyUpDeletesInDrawingCommandsElseRunsShortcuts)
{
    KtLogCmd cmd;
    KtEvent key = At(0, 0);
    // As a key code 0x2E is Delete; as a character it would be the full stop. KeyUp treats it as
    // the key.
    key.SetCharacter(0x2E, 0);
    host.shortcutResult = 0;
    EXPECT_EQ(cmd.KeyUp(&key), 0);
    EXPECT_EQ(host.shortcuts, std::vector<unsigned>{0x2E});
    cmd.SetCommandFlags(kCmdFlagDrawing);
    // The host's shortcut result is still 0, so this 1 comes from the deletion and not from a
    // shortcut.
    EXPECT_EQ(cmd.KeyUp(&key), 1);
    EXPECT_EQ(host.deletions, 1);
    // Other keys reach the shortcuts even in a drawing command, and the host's result, 3, is
    // handed back unchanged.
    key.SetCharacter(0xFFFF, 0);
    host.shortcutResult = 3;
    EXPECT_EQ(cmd.KeyUp(&key), 3);
}

TEST_F(KtCmdBaseTest, PromptShowsTheCommandNameWhenAsked)
{
    commands.rows[501].name = "Line";
    KtLogCmd cmd;
    cmd.SetMsgCommandId(501);
    ASSERT_TRUE(KtIni::GetBool(kDisplayMessageTool));
    // The setting is read at each showing: while it is on the name is put in front, and after it
    // is switched off the same prompt appears as plain "Ready".
    cmd.SetMsgPrompt(50101);
    KtIni::SetBool(kDisplayMessageTool, false);
    cmd.ShowMsg();
    cmd.SetMsgPrompt(0); // shows nothing
    ASSERT_EQ(Ui().status.size(), 2u);
    EXPECT_EQ(Ui().status[0], "[Line] Ready");
    EXPECT_EQ(Ui().status[1], "Ready");
}

TEST_F(KtCmdBaseTest, AHeldNoticeStandsOverThePromptUntilReleased)
{
    // What an import left out, over the prompt of the base command the
    // opened drawing starts, until the user's next command.
    KtIni::SetBool(kDisplayMessageTool, false);
    KtLogCmd cmd;
    CAD_MsgHoldStatus("Imported 3 entities; 2 were left out.");
    cmd.SetMsgPrompt(50101);
    cmd.ShowMsg();
    CAD_MsgReleaseStatus();
    cmd.ShowMsg();
    // One entry each for the hold, the prompt, and the two ShowMsg calls. Releasing writes nothing
    // itself; the prompt set during the hold was kept and returns with the next ShowMsg.
    ASSERT_EQ(Ui().status.size(), 4u);
    EXPECT_EQ(Ui().status[0], "Imported 3 entities; 2 were left out.") << "holding shows it";
    EXPECT_EQ(Ui().status[1], "Imported 3 entities; 2 were left out.");
    EXPECT_EQ(Ui().status[2], "Imported 3 entities; 2 were left out.");
    EXPECT_EQ(Ui().status[3], "Ready");
}

TEST_F(KtCmdBaseTest, PromptOfAWaitingMacroShowsTheMacroLine)
{
    host.macroLine = "Point 0,0";
    KtLogCmd cmd;
    cmd.SetMsgPrompt(50111);
    // The prompt 50111 is set, but the line the macro waits on is shown in its place, not in
    // addition.
    ASSERT_EQ(Ui().status.size(), 1u);
    EXPECT_EQ(Ui().status[0], "Point 0,0");
}

// ---- The modal wait ----

TEST_F(KtCmdBaseTest, EscapeInWaitCancelsWithoutEndingTheCommand)
{
    std::vector<std::string> log;
    KtLogCmd cmd(&log);
    Ui().loopSteps.push_back([&] {
        KtEvent key = At(0, 0);
        key.SetCharacter(27, 0);
        cmd.Character(&key);
        return PfLoopStep::Handled;
    });
    cmd.SetWaiting(1);
    // A cancelled wait returns 0x21EB1610, one that ended normally 0x0FFFFF0F; callers tell the
    // two apart by this value alone.
    EXPECT_EQ(cmd.Wait(), 0x21EB1610u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "End"), 0);
    EXPECT_TRUE(cmd.GetEventMask() & kCmdEvtEnd); // restored
    EXPECT_FALSE(cmd.IsWaiting());                // the wait is over
}

TEST_F(KtCmdBaseTest, EndInWaitReturnsOkAndKeepsTheCommand)
{
    bool deleted = false;
    auto* cmd = new KtLogCmd(nullptr, &deleted);
    KtCmdStack stack;
    ASSERT_TRUE(stack.Create(1, 1, new KtLogCmd, 1, 0, 0));
    ASSERT_TRUE(stack.Create(2, 2, cmd, 0, 0, 0));
    // An idle turn must not end the wait; the loop goes on to the next step, which makes the two
    // turns counted below.
    Ui().loopSteps.push_back([&] { return PfLoopStep::Idle; });
    Ui().loopSteps.push_back([&] {
        // During a wait, End is used up by the wait: it returns OK and the command stays on the
        // stack. The same call after the wait pops and deletes it.
        cmd->End(0, 0);
        return PfLoopStep::Handled;
    });
    cmd->SetWaiting(1);
    EXPECT_EQ(cmd->Wait(), 0x0FFFFF0Fu);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(stack.GetActiveCommand(), cmd);
    EXPECT_EQ(Ui().loopTurns, 2);
    // Ended outside the wait it goes.
    cmd->End(0, 0);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(stack.GetCount(), 1u);
}

TEST_F(KtCmdBaseTest, CloseRequestAndQuitCancelTheWait)
{
    KtLogCmd cmd;
    Ui().loopSteps.push_back([] { return PfLoopStep::CloseRequest; });
    cmd.SetWaiting(1);
    EXPECT_EQ(cmd.Wait(), 0x21EB1610u);
    // No macro was running, so there was nothing to abort; the second close request, with one
    // running, aborts it once.
    EXPECT_EQ(host.macroAborts, 0);
    host.macroRunning = true;
    Ui().loopSteps.push_back([] { return PfLoopStep::CloseRequest; });
    cmd.SetWaiting(1);
    EXPECT_EQ(cmd.Wait(), 0x21EB1610u);
    EXPECT_EQ(host.macroAborts, 1);
    // No window layer, or the application quits: the wait ends.
    cmd.SetWaiting(1);
    EXPECT_EQ(cmd.Wait(), 0x21EB1610u);
    // Two close requests and the turn that found no step queued.
    EXPECT_EQ(Ui().loopTurns, 3);
}

TEST_F(KtCmdBaseTest, RestartEndsTheWaitOnlyWithItsStyle)
{
    KtLogCmd cmd;
    cmd.SetCommandStyle(kCmdStyleRestartEndsWait);
    Ui().loopSteps.push_back([&] {
        cmd.Restart();
        return PfLoopStep::Handled;
    });
    cmd.SetWaiting(1);
    // Had Restart not ended the wait, the empty step queue would have cancelled it with
    // 0x21EB1610, so this value shows that the style took effect.
    EXPECT_EQ(cmd.Wait(), 0x0FFFFF0Fu);
}

// A command that ends itself in its handler and then still uses itself.
class KtSelfEndingCmd : public KtLogCmd {
public:
    using KtLogCmd::KtLogCmd;
    void RBUp(KtEvent* e) override
    {
        KtLogCmd::RBUp(e); // ends, pops and releases this command
        // Reading a member here is valid only because deletion is put off until SendRBUp has
        // returned.
        afterEnd = GetCommandID();
        End(0, 0); // a second End does nothing
    }
    int afterEnd = 0;
};

TEST_F(KtCmdBaseTest, CommandEndedInItsHandlerIsDeletedWhenTheHandlerReturns)
{
    bool deleted = false;
    KtCmdStack stack;
    std::vector<std::string> baseLog;
    ASSERT_TRUE(stack.Create(1, 1, new KtLogCmd(&baseLog), 1, 0, 0));
    auto* cmd = new KtSelfEndingCmd(nullptr, &deleted);
    ASSERT_TRUE(stack.Create(9, 9, cmd, 0, 0, 0));
    KtEvent up = At(0, 0);
    cmd->SendRBUp(&up); // under the address sanitizer a use after free fails here
    EXPECT_TRUE(deleted);
    EXPECT_EQ(stack.GetCount(), 1u);
    // A second End that popped again would show up as another resume of the base.
    EXPECT_EQ(std::count(baseLog.begin(), baseLog.end(), "Pop 0 0"), 1);
}

TEST_F(KtCmdBaseTest, CommandEndedDuringItsWaitIsDeletedAfterTheWaitReturns)
{
    bool deleted = false;
    KtCmdStack stack;
    ASSERT_TRUE(stack.Create(1, 1, new KtLogCmd, 1, 0, 0));
    class Waiting : public KtLogCmd {
    public:
        using KtLogCmd::KtLogCmd;
        void LBDown(KtEvent*) override
        {
            SetWaiting(1);
            result = Wait();
            *resultOut = result;
        }
        KtStatus result = 0;
        // Points to a variable of the test, since the command's own result is gone once it is
        // deleted. It must be set before LBDown runs.
        KtStatus* resultOut = nullptr;
    };
    auto* cmd = new Waiting(nullptr, &deleted);
    KtStatus result = 0;
    cmd->resultOut = &result;
    ASSERT_TRUE(stack.Create(9, 9, cmd, 0, 0, 0));
    cmd->EnableLBDown(1);
    // Inside the wait the command is ended for good: Destroy pops it.
    Ui().loopSteps.push_back([&] {
        // Clearing the waiting state first makes the wait end with OK. Destroy then pops the
        // command while LBDown and Wait are still running on it, so the object has to outlive
        // both.
        cmd->SetWaiting(0);
        cmd->Destroy(0, 0);
        return PfLoopStep::Handled;
    });
    KtEvent down = At(0, 0);
    cmd->SendLBDown(&down);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(result, 0x0FFFFF0Fu);
    EXPECT_EQ(stack.GetCount(), 1u);
}

// A drawing command that saves each released point it can snap.
class KtSavingCmd : public KtLogCmd {
public:
    using KtLogCmd::KtLogCmd;
    void LBUp(KtEvent* e) override
    {
        // Saves made here are what BadEventsLeaveTheCommandAndTheStackWhole reads back through
        // GetSave.
        if (!IsZeroDistance(e, 0x2))
            SnapXYZ(e, 0x80000 | 0x800000, 0);
    }
};

TEST_F(KtCmdBaseTest, BadEventsLeaveTheCommandAndTheStackWhole)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KtGeBox2d box(0, 0, 100, 100);
    // Gives the view a working 100 by 100 mapping between mouse and world points; the other view,
    // closed, gets none.
    ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
    std::unique_ptr<KtView> closed = KtView::CreateObject(); // a view whose drawing is closed
    const struct {
        const char* name;
        std::function<void(KtEvent&)> make;
    } rows[] = {
        {"NaN world point",
            [&](KtEvent& e) {
                e.AddFlags(kEvtWorldPoint);
                e.SetWorldPoint(KtGePoint3d(nan, 0, nan));
            }},
        {"huge world point",
            [](KtEvent& e) {
                e.AddFlags(kEvtWorldPoint);
                e.SetWorldPoint(KtGePoint3d(1e300, -1e300, 1e300));
            }},
        {"lowest and highest mouse point", [](KtEvent& e) { e.SetMouse(INT_MIN, INT_MAX, 0); }},
        {"highest and lowest mouse point", [](KtEvent& e) { e.SetMouse(INT_MAX, INT_MIN, kEvtKeyLeft); }},
        {"lowest wheel delta", [](KtEvent& e) { e.SetWheelDelta(-32768); }},
        {"highest wheel delta", [](KtEvent& e) { e.SetWheelDelta(32767); }},
        {"key 0xFFFF", [](KtEvent& e) { e.SetKey(0xFFFF, 1, 0, 0); }},
        {"view of a closed drawing", [&](KtEvent& e) { e.SetView(closed.get()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KtCmdStack stack;
        commands.rows[1].flags = kCmdFlagResident;
        ASSERT_TRUE(stack.Create(1, 1, new KtLogCmd, 1, 0, 0));
        commands.rows[50].flags = kCmdFlagDrawing;
        bool deleted = false;
        auto* cmd = new KtSavingCmd(nullptr, &deleted);
        ASSERT_TRUE(stack.Create(50, 50, cmd, 0, 0, 0));
        // Every bit is on, so the bad values get past the mask and into the handlers.
        cmd->SetMask(0xFFFF);
        cmd->SetSnapEnabled(1);
        // Repeated because the sends change the command: a press swaps the left-button bits and
        // saves add up, so later turns meet states the first did not. The event is rebuilt each
        // turn. SendRBUp is left out of the loop, as it ends the command.
        for (int turn = 0; turn < 3; ++turn) {
            KtEvent e = At(10, 10);
            row.make(e);
            cmd->SendLBDown(&e);
            cmd->SendLBDrag(&e);
            cmd->SendLBUp(&e);
            cmd->SendMove(&e);
            cmd->SendLBDoubleClick(&e);
            cmd->SendRBDown(&e);
            cmd->SendRBDrag(&e);
            cmd->SendMBDown(&e);
            cmd->SendMBDrag(&e);
            cmd->SendMBUp(&e);
            cmd->SendMBDoubleClick(&e);
            cmd->SendMBWheelRotate(&e);
            cmd->SendTimerEvent(&e);
            cmd->Character(&e);
            cmd->KeyDown(&e);
            cmd->KeyUp(&e);
            cmd->ForceMove(e.GetView());
        }
        EXPECT_FALSE(deleted);
        EXPECT_EQ(stack.GetCount(), 2u);
        EXPECT_EQ(stack.GetActiveCommand(), cmd);
        // Stops the test before the loop could read beyond the eight saves.
        ASSERT_LE(cmd->NumPointsEntered(), 8u);
        for (unsigned i = 0; i < cmd->NumPointsEntered(); ++i) {
            const KtGePoint3d& p = cmd->GetSave(i).world;
            // NaN and infinity must never be saved. The 1e300 row would pass this check, being
            // huge but finite.
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        // The right button still ends it.
        KtEvent up = At(0, 0);
        cmd->SendRBUp(&up);
        EXPECT_TRUE(deleted);
        EXPECT_EQ(stack.GetCount(), 1u);
    }
}

} // namespace

namespace {

// A drawing that records the undo steps and spot changes the commands ask for.
class KtRecordingDwg : public KtDwg {
public:
    // Notes which command asked, in order, and answers 1 without opening a real undo step.
    int UndoOpen(int commandId) override
    {
        undoSteps.push_back(commandId);
        return 1;
    }
    void SpotClearAll(bool) override { ++spotClears; }
    std::vector<int> undoSteps;
    int spotClears = 0;
};

class KtCmdDrawingHost : public KtCmdTestHost {
public:
    // Gives the same drawing for whatever view is asked about, so every command under this host
    // works on the recording one.
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    KtDwg* dwg = nullptr;
};

class KtCmdLifeCycleTest : public KtCmdTest {
protected:
    // The base fixture goes first; the host it leaves in place is then replaced and remembered for
    // TearDown.
    void SetUp() override
    {
        KtCmdTest::SetUp();
        drawingHost.activeView = view.get();
        drawingHost.dwg = &dwg;
        m_before = KtSetCmdHost(&drawingHost);
    }
    void TearDown() override
    {
        // Undone in reverse order: the earlier host is back before the base fixture cleans up.
        KtSetCmdHost(m_before);
        KtCmdTest::TearDown();
    }
    KtRecordingDwg dwg;
    KtCmdDrawingHost drawingHost;

private:
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtCmdLifeCycleTest, UndoStepsOpenAtStartAndRestartForTheNamedFlags)
{
    for (const uint32_t flags : {0x8u, 0x8000u, 0x40000u, 0x10u}) {
        // The drawing is shared by all four rounds, so its record is emptied before each.
        dwg.undoSteps.clear();
        KtCmdStack stack;
        commands.rows[1].flags = kCmdFlagResident;
        ASSERT_TRUE(stack.Create(1, 1, new KtLogCmd, 1, 0, 0));
        commands.rows[77].flags = flags;
        auto* cmd = new KtLogCmd;
        ASSERT_TRUE(stack.Create(77, 77, cmd, 0, 0, 0));
        cmd->Restart();
        // 0x48008 is 0x40000, 0x8000 and 0x8 together. Each of these opens one step at Start and
        // one at Restart, giving 2; 0x10 is outside the set and gives 0.
        const size_t expected = (flags & 0x48008) ? 2 : 0;
        EXPECT_EQ(dwg.undoSteps.size(), expected) << flags;
        if (expected) {
            EXPECT_EQ(dwg.undoSteps[0], 77);
        }
    }
}

TEST_F(KtCmdLifeCycleTest, DestroyClearsSpotsUnlessTheCommandKeepsThem)
{
    for (const uint32_t flags : {0x0u, 0x10u, 0x4000u}) {
        dwg.spotClears = 0;
        KtCmdStack stack;
        commands.rows[1].flags = kCmdFlagResident;
        ASSERT_TRUE(stack.Create(1, 1, new KtLogCmd, 1, 0, 0));
        commands.rows[78].flags = flags;
        ASSERT_TRUE(stack.Create(78, 78, new KtLogCmd, 0, 0, 0));
        stack.GetActiveCommand()->End(0, 0);
        EXPECT_EQ(stack.GetCount(), 1u);
        // Flags 0x0 clear the spots once; 0x10 and 0x4000 each keep them. The count of exactly 1
        // also shows that starting and resuming the resident base clears nothing.
        EXPECT_EQ(dwg.spotClears, flags ? 0 : 1) << flags;
        // The resident base is never destroyed.
        stack.GetActiveCommand()->End(0, 0);
        EXPECT_EQ(stack.GetCount(), 1u);
    }
}

} // namespace

// ---- The text-edit command test ----------------------------------------------------------------

TEST(CAD_CmdIsTextEditTest, OnlyTheInPlaceEditorsCommandsAreTextEdits)
{
    struct Case {
        int command;
        int expected;
    };
    // The editor's two ids, their neighbours, zero, negatives and the extremes.
    const Case cases[] = {{155, 1}, {613, 1}, {154, 0}, {156, 0}, {612, 0}, {614, 0}, {0, 0}, {-1, 0},
                          {-155, 0}, {-613, 0}, {INT_MIN, 0}, {INT_MAX, 0}, {155 + 65536, 0}, {253, 0}};
    // 155 + 65536 has the same low sixteen bits as 155 and would pass if the id were cut to a
    // short; -155 and -613 would pass if the sign were dropped. The result is compared with
    // exactly 1, not just nonzero.
    for (const Case& c : cases)
        EXPECT_EQ(CAD_CmdIsTextEdit(c.command), c.expected) << c.command;
}
