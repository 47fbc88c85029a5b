// The gate, the router and the posted commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "core/app/KtDlgCommandRegistry.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/tests/KtAppRoadFakes.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"

namespace {

// ---- The gate's ending cases ----------------------------------------------

struct EndingCase {
    const char* name;
    std::vector<uint32_t> above; // flags of the commands above the default one, bottom first
    uint32_t flags;              // of the id sent (the router's dialog bit shows it was reached)
    // Holds the log lines of the ending step alone. The test body appends the closing dialog line
    // itself, so an empty list means that nothing is ended and no grips are touched.
    std::vector<std::string> expected;
    // Counts the default command at the bottom too, so 1 means that everything pushed above it is
    // gone.
    size_t framesLeft;
};

// Googletest builds a new fixture for each row, so the stack and log of one row cannot leak into
// the next.
class KtAppGateEnding : public KtAppRoadTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(KtAppGateEnding, EndsOrKeepsTheActiveCommand)
{
    const EndingCase& c = GetParam();
    // Ids are handed out in push order: the first entry of above becomes 600, the next 601. The
    // expected end lines therefore run from the higher id down.
    int id = 600;
    for (uint32_t f : c.above)
        stack.Push(id++, f);
    // The dialog bit is added to every row because a dialog leaves a line in the log but no frame
    // on the stack. The frame count afterwards is thus purely what the gate left.
    road.flags[kTestId] = c.flags | CMF_DIALOG;
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 9), 1);
    std::vector<std::string> expected = c.expected;
    expected.push_back("dialog 1900 9 9");
    // The whole log is compared, so the order of the ends and the absence of extra lines are
    // checked as well.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(stack.frames.size(), c.framesLeft);
}

// Take the third row: 600 carries the group bit and 601 lies above it. Sending a CMF_PRIMARY |
// CMF_DRAW id ends 601 with 0x0, then 600 itself with 0x1000, the code that the draw bit brings,
// and clears the selection. One frame is left. With CMF_KEEPPRIMARY the loop stops one step
// earlier and 600 stays, so two are left.
const EndingCase kEndingCases[] = {
    { "default_ends_all_above_the_default_command", { 0, CMF_PARENTHETIC }, CMF_BASE,
        { "end 601 0x0", "end 600 0x0" }, 1 },
    { "default_with_default_active_ends_nothing", {}, CMF_BASE, {}, 1 },
    { "group_ends_down_to_its_command_and_that_one_with_draw_code", { CMF_PRIMARY, CMF_PARENTHETIC },
        CMF_PRIMARY | CMF_DRAW, { "end 601 0x0", "end 600 0x1000", "clear-selection" }, 1 },
    { "group_without_draw_ends_with_zero_and_keeps_selection", { CMF_PRIMARY }, CMF_PRIMARY | CMF_GRAYSELECTION,
        { "end 600 0x0", "grips-disable" }, 1 },
    { "group_without_a_group_command_stops_at_the_default_one", { CMF_PARENTHETIC }, CMF_PRIMARY,
        { "end 600 0x0", "clear-selection" }, 1 },
    { "to_group_keeps_the_group_command", { CMF_PRIMARY, 0 }, CMF_KEEPPRIMARY, { "end 601 0x0" }, 2 },
    { "parenthetical_keeps_the_active_command", { 0 }, CMF_PARENTHETIC, {}, 2 },
    { "no_cancel_keeps_the_active_command", { 0 }, CMF_NOCANCEL, {}, 2 },
    { "keeps_selection_keeps_and_disables_the_grips", { 0 }, CMF_GRAYSELECTION, { "grips-disable" }, 2 },
    { "any_other_ends_the_active_command_as_replaced", { 0 }, 0, { "end 600 0x800" }, 1 },
};

// The row's name becomes the suffix of the test name, so it must be unique in the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KtAppGateEnding, ::testing::ValuesIn(kEndingCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KtAppRoadTest, EndingLoopsStopAtTheBottomWithoutTheDefaultBit)
{
    // A bottom command without the default bit: the loops end at the
    // bottom instead of ending it without end.
    stack.frames.clear();
    // Replaces the fixture's bottom command with one whose flag word is 0. A loop that looked only
    // for the default bit would find no frame to stop at.
    stack.Push(3, 0);
    stack.Push(600, 0);
    for (uint32_t f : { CMF_BASE, CMF_PRIMARY, CMF_KEEPPRIMARY }) {
        SCOPED_TRACE(f);
        road.flags[kTestId] = f | CMF_DIALOG;
        log.clear();
        // The counter is reset for each flag word, since the bound below is meant per send: 600
        // may be ended, frame 3 may not.
        stack.ends = 0;
        EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 1);
        EXPECT_LE(stack.ends, 1);
        EXPECT_EQ(stack.frames.size(), 1u);
        // The send has just removed 600, so it is put back to give the next flag word the same two
        // frames.
        stack.Push(600, 0);
    }
}

TEST_F(KtAppRoadTest, TheUsersNextCommandReleasesAHeldNoticeAndTheProgramsDoNot)
{
    road.flags[kTestId] = CMF_DIALOG;
    struct Row {
        int code;
        bool releases;
    };
    // The code alone decides: program and start-up codes leave the notice held, while menu,
    // accelerator and user popup codes count as the user's and release it. The id and its flags
    // are the same in every row.
    for (const Row& row : {Row{kCmdCodeProgram, false}, Row{kCmdCodeStartup, false}, Row{kCmdCodeMenu, true},
             Row{kCmdCodeAccelerator, true}, Row{kCmdCodeUserPopup, true}}) {
        SCOPED_TRACE(row.code);
        // Held afresh in each round, because a releasing row leaves nothing for the next one to
        // test.
        CAD_MsgHoldStatus("2 entities were left out.");
        road.CommandSend(kTestId, row.code, 0, 0);
        EXPECT_EQ(std::string(CAD_MsgHeldStatus()), row.releases ? "" : "2 entities were left out.");
    }
    // The held notice is kept behind free functions and not in the fixture, so it is dropped here
    // even if a row above has failed.
    CAD_MsgReleaseStatus();
}

TEST_F(KtAppRoadTest, AWaitingCommandStopsTheGate)
{
    // The third argument marks the frame as waiting. Its flag word is 0, so without the wait an
    // ordinary id would end it as replaced.
    stack.Push(600, 0, true);
    road.flags[kTestId] = CMF_DIALOG;
    // The refusal comes before both the ending step and the router: the result is 0, the log stays
    // empty and the user gets one box.
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 0);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Wait command not cleared");
}

TEST_F(KtAppRoadTest, TheRunningParentheticalCommandIsNotSentAgain)
{
    stack.Push(kTestId, CMF_PARENTHETIC);
    // The flag word matches the frame on top, so the id would be a second start of the command
    // that is already running. It is dropped with 0 and without touching the frame.
    road.flags[kTestId] = CMF_PARENTHETIC | CMF_DIALOG;
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 0);
    EXPECT_TRUE(log.empty());
    // Its second id counts as the same command.
    stack.frames.back().id = 700;
    // With id 700 and id2 1900 the match can come only from the second id.
    stack.frames.back().id2 = kTestId;
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(KtAppRoadTest, WithoutADrawingNothingIsEnded)
{
    // The same stack and flag word would end 600 with 0x800 if a drawing were there. Without one
    // the ending step is skipped, yet the id still reaches the router and its dialog runs.
    host.drawing = false;
    stack.Push(600, 0);
    road.flags[kTestId] = CMF_DIALOG;
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{ "dialog 1900 0 0" }));
}

TEST_F(KtAppRoadTest, WhileWaitingForAProgramOnlyId99GoesOn)
{
    // In this state an ordinary id is swallowed: the answer is 1, as if handled, but no dialog
    // runs and 600 stays on the stack above the default command.
    road.m_state |= kAppStateSpawnWait;
    road.flags[kTestId] = CMF_DIALOG;
    stack.Push(600, 0);
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stack.frames.size(), 2u);
    // With no program window known nothing comes forward.
    EXPECT_EQ(road.CommandSend(99, 0, 0, 0), 1);
    EXPECT_TRUE(m_out.windows.empty());
    road.m_spawned.push_back(KtSpawnedProgram{});
    // The record needs a window before 99 has something to bring forward. The earlier send of 99
    // also answered 1 but left the window list empty.
    road.m_spawned.back().window = PfTestWindow();
    EXPECT_EQ(road.CommandSend(99, 0, 0, 0), 1);
    EXPECT_EQ(m_out.windows, (std::vector<std::string>{ "front other" }));
    EXPECT_TRUE(host.tools.empty()); // 99 went straight to the router
}

TEST_F(KtAppRoadTest, TheActiveCommandMaySeeTheIdFirst)
{
    // A nonzero answer from the active command becomes the result of CommandSend itself, here 7,
    // and the router is not reached.
    stack.subclassAnswer = 7;
    // CMF_NOCANCEL keeps the ending step quiet, so the exact log comparisons below see only the
    // subclass and dialog lines.
    road.flags[kTestId] = CMF_DIALOG | CMF_NOCANCEL;
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 7);
    EXPECT_EQ(log, (std::vector<std::string>{ "subclass 1900" }));
    // A zero answer lets the id go on.
    stack.subclassAnswer = 0;
    log.clear();
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{ "dialog 1900 0 0" }));
}

TEST_F(KtAppRoadTest, DisabledIdsAreRefusedWithTheReason)
{
    road.flags[kTestId] = CMF_DIALOG;
    road.disabled.insert(kTestId);
    // An active command above the default one shows two things: its tool is made current again
    // after the refusal, and it is not ended by an id that never ran.
    stack.Push(600, 0);
    // This setting chooses where the reason appears: off gives a message box, on gives none.
    KtIni::SetBool(kDisplayToolTips, false);
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    // The test id has no name of its own to show, so the text falls back to 'Undefined'. A named
    // id appears by its name, as the next test shows with 36.
    EXPECT_EQ(m_out.boxes[0].text, "Can't execute the 'Undefined' command because it is switched off");
    EXPECT_EQ(host.tools, (std::vector<int>{ 600 })); // the active command's tool again
    EXPECT_TRUE(log.empty());

    // With tool tips on the reason shows there, not in a box; without a
    // tool the bars are left alone.
    m_out.Clear();
    host.tools.clear();
    KtIni::SetBool(kDisplayToolTips, true);
    road.flags[kTestId] = CMF_DIALOG | CMF_NOTOOL;
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 0);
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_TRUE(host.tools.empty());
    // Two frames after both refusals: the default command and 600.
    EXPECT_EQ(stack.frames.size(), 2u);
}

TEST_F(KtAppRoadTest, ADisabledTableIdNamesItsCommand)
{
    KtIni::SetBool(kDisplayToolTips, false);
    road.disabled.insert(36);
    EXPECT_EQ(road.CommandSend(36, 0, 0, 0), 0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't execute the 'Customize' command because it is switched off");
}

TEST_F(KtAppRoadTest, RecentMacroEntriesRunWithoutTheRouter)
{
    for (int id : { 1538, 1568 }) {
        log.clear();
        // The entry number counts from one and is the id less 1537: 1538 gives entry 1 and 1568
        // gives entry 31.
        EXPECT_EQ(road.CommandSend(id, 0, 0, 0), 1);
        ASSERT_FALSE(log.empty());
        // Only the last line is compared, since the gate may log its own steps before the macro
        // runs.
        EXPECT_EQ(log.back(), "recent-macro " + std::to_string(id - 1537));
    }
}

TEST_F(KtAppRoadTest, IdsOutsideTheRangesReachTheRouterSilently)
{
    // Negative ids and INT_MIN are included because the id is a plain int. They must get the same
    // quiet 0 as the positive ids that lie outside the ranges.
    for (int id : { INT_MIN, -1, 0, 1999, 14999, 17000, 70000 }) {
        SCOPED_TRACE(id);
        log.clear();
        EXPECT_EQ(road.CommandSend(id, 0, 0, 0), 0);
        EXPECT_TRUE(m_out.boxes.empty());
        // The text for an invalid id goes to the macro output, as the router tests below show. It
        // must stay empty for these ids.
        EXPECT_TRUE(m_out.macro.empty());
        EXPECT_EQ(stack.frames.size(), 1u);
        // rfind with position 0 can match only at the start of the line, so this looks for lines
        // that begin with "end" and ignores the word further in.
        for (const std::string& line : log)
            EXPECT_EQ(line.rfind("end", 0), std::string::npos) << line;
    }
}

TEST_F(KtAppRoadTest, TheSentIdsToolBecomesCurrentUnlessItHasNone)
{
    road.flags[kTestId] = CMF_DIALOG;
    road.CommandSend(kTestId, 0, 0, 0);
    // The tool follows the id that was sent. CMF_NOTOOL suppresses the change, so the list stays
    // empty in the second half.
    EXPECT_EQ(host.tools, (std::vector<int>{ kTestId }));
    host.tools.clear();
    road.flags[kTestId] = CMF_DIALOG | CMF_NOTOOL;
    road.CommandSend(kTestId, 0, 0, 0);
    EXPECT_TRUE(host.tools.empty());
}

// ---- The router's rules ------------------------------------------------------

struct RouteCase {
    const char* name;
    uint32_t flags;
    int code;
    long value;
    // The value CommandExec hands back, which differs by route: 42 comes from the view operation,
    // and kCmdResultToActive tells that the id went to the active command.
    long result;
    std::vector<std::string> expected;
};

class KtAppRouterRule : public KtAppRoadTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(KtAppRouterRule, SendsTheIdWhereItsFlagWordSays)
{
    const RouteCase& c = GetParam();
    road.flags[kTestId] = c.flags;
    // The id gets its object here so that the CMF_EVTPROC row can create one. Without it the
    // router refuses the id as invalid.
    road.objects.insert(kTestId);
    // CommandExec is called directly, without the gate, so no row contains lines from the ending
    // step. The last argument, 4, shows up again in the dialog line.
    EXPECT_EQ(road.CommandExec(kTestId, c.code, c.value, 4), c.result);
    EXPECT_EQ(log, c.expected);
}

// Several rows set more than one route bit to fix which one wins: dialog beats view and object,
// view beats object, object beats sub-command, and sub-command beats simple. A simple command with
// CMF_VIEW is the mixed case: it keeps its own frame, pushed before and ended after, but runs the
// view operation inside it. CMF_RESUMENOTIFY changes just the end code, from 0x0 to 0x10000.
const RouteCase kRouteCases[] = {
    { "dialog", CMF_DIALOG | CMF_VIEW | CMF_EVTPROC, 0, 0, 1, { "dialog 1900 4 4" } },
    { "view_operation", CMF_VIEW | CMF_EVTPROC, 0, 8, 42, { "view 1900 8" } },
    { "command_object", CMF_EVTPROC | CMF_EVTCMD, 0, 8, 1, { "create 1900 8" } },
    { "sub_command", CMF_EVTCMD | CMF_SIMPLECMD, 1, 8, kCmdResultToActive, { "command 1900 1 8" } },
    { "simple_command", CMF_SIMPLECMD, 1, 8, 1, { "push-simple 1900 1900", "simple 1900", "simple-action 1900 1",
        "end 1900 0x0" } },
    { "simple_command_with_end_code", CMF_SIMPLECMD | CMF_RESUMENOTIFY, 1, 8, 1,
        { "push-simple 1900 1900", "simple 1900", "simple-action 1900 1", "end 1900 0x10000" } },
    { "simple_view_operation", CMF_SIMPLECMD | CMF_VIEW, 1, 8, 1,
        { "push-simple 1900 1900", "view 1900 8", "end 1900 0x0" } },
};

INSTANTIATE_TEST_SUITE_P(Cases, KtAppRouterRule, ::testing::ValuesIn(kRouteCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KtAppRoadTest, ADeclinedDialogGivesZero)
{
    road.flags[kTestId] = CMF_DIALOG;
    // The dialog's answer is not passed through: 2 comes out as 0.
    host.dialogAnswer = 2;
    EXPECT_EQ(road.CommandExec(kTestId, 0, 0, 0), 0);
}

TEST_F(KtAppRoadTest, ACommandObjectIsRecordedAlsoWhenItFails)
{
    road.flags[kTestId] = CMF_EVTPROC | CMF_DRAW | CMF_EDIT;
    road.objects.insert(kTestId);
    // The object exists but cannot be put on the stack. The id is still noted as the last draw and
    // last edit command, which the repeat ids 143 and 139 read later.
    stack.createSucceeds = false;
    EXPECT_EQ(road.CommandExec(kTestId, 0, 0, 0), 0);
    EXPECT_EQ(stack.lastDraw, kTestId);
    EXPECT_EQ(stack.lastEdit, kTestId);
}

TEST_F(KtAppRoadTest, AnIdWithoutItsObjectIsInvalid)
{
    road.flags[kTestId] = CMF_EVTPROC | CMF_DRAW;
    EXPECT_EQ(road.CommandExec(kTestId, 0, 0, 0), 0);
    EXPECT_NE(m_out.macro.find("Invalid WM_COMMAND 1900 sent to Verdigo."), std::string::npos) << m_out.macro;
    // Unlike a failed creation, a missing object leaves the last draw command untouched, so an
    // invalid id cannot become the one that gets repeated.
    EXPECT_EQ(stack.lastDraw, 0);
    // Without a command stack the object could not be owned: the same refusal.
    road.objects.insert(kTestId);
    road.SetRoad(nullptr, &host);
    m_out.Clear();
    EXPECT_EQ(road.CommandExec(kTestId, 0, 0, 0), 0);
    EXPECT_NE(m_out.macro.find("Invalid WM_COMMAND 1900"), std::string::npos);
}

TEST_F(KtAppRoadTest, AFullStackRunsNoSimpleAction)
{
    road.flags[kTestId] = CMF_SIMPLECMD;
    // The push itself fails, so the log ends with the attempt. Neither the action nor an end may
    // follow, since there is no frame of this command to end.
    stack.createSucceeds = false;
    EXPECT_EQ(road.CommandExec(kTestId, 0, 0, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{ "push-simple 1900 1900" }));
}

TEST_F(KtAppRoadTest, UnhandledIdsAreReportedOnlyInTheRanges)
{
    // An empty flag word names no route. 1900 lies inside the command ranges, so it is reported,
    // while the ids in the loop below get the same 0 without a report.
    road.flags[kTestId] = 0;
    EXPECT_EQ(road.CommandExec(kTestId, 0, 0, 0), 0);
    EXPECT_NE(m_out.macro.find("Invalid WM_COMMAND 1900 sent to Verdigo."), std::string::npos) << m_out.macro;
    m_out.Clear();
    for (int id : { INT_MIN, -1, 0, 70000 }) {
        EXPECT_EQ(road.CommandExec(id, 0, 0, 0), 0);
        EXPECT_TRUE(m_out.macro.empty()) << id;
    }
}

TEST_F(KtAppRoadTest, WindowListIdsGoToTheFrameWithoutTheFlagWord)
{
    // The dialog bit is set to prove that it is ignored: the window list is checked before the
    // flag word. The frame receives the id plus 64800, so 480 becomes 65280 and 496 becomes 65296,
    // and its answer 3 is returned.
    road.flags[480] = CMF_DIALOG;
    EXPECT_EQ(road.CommandExec(480, 0, 0, 0), 3);
    EXPECT_EQ(road.CommandExec(496, 0, 0, 0), 3);
    EXPECT_EQ(log, (std::vector<std::string>{ "mdi 65280", "mdi 65296" }));
    log.clear();
    // This bit switches the window-list treatment off, and 480 then follows its flag word like any
    // other id.
    road.m_appFlags |= 0x1000000u;
    road.CommandExec(480, 0, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{ "dialog 480 0 0" }));
}

// ---- The router's own actions -----------------------------------------------

struct ActionCase {
    const char* name;
    int id;
    std::vector<std::string> expected;
};

class KtAppRouterAction : public KtAppRoadTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(KtAppRouterAction, PerformsTheAction)
{
    const ActionCase& c = GetParam();
    // With no route bit set, the id falls through to the actions the router performs by id.
    road.flags[c.id] = 0;
    // No expected list contains an end line: CommandExec leaves the active command alone, because
    // ending is the gate's work in CommandSend.
    stack.Push(600, 0);
    road.CommandExec(c.id, 0, 0, 0);
    EXPECT_EQ(log, c.expected);
    EXPECT_TRUE(m_out.boxes.empty());
}

// Snap ids 417 to 429 map in a run, id less 417, so 429 gives 12. The ids 430, 468 and 529 lie
// outside it and have their own numbers 14, 13 and 15. The lock ids do not run in order either:
// 436 gives 5 although it lies below 445. For coordinates, an id such as 627 is first turned into
// 622, five lower, and then gives system 2; 1027 becomes 1022 in the same way for the relative
// ones.
const ActionCase kActionCases[] = {
    { "run_pending", 40, { "run-pending" } },
    { "snap_first", 417, { "snap 0", "user-snap 85" } },
    { "snap_last_of_the_run", 429, { "snap 12", "user-snap 85" } },
    { "snap_430", 430, { "snap 14", "user-snap 85" } },
    { "snap_468", 468, { "snap 13", "user-snap 85" } },
    { "snap_529", 529, { "snap 15", "user-snap 85" } },
    { "lock_432", 432, { "lock 0 432" } },
    { "lock_445", 445, { "lock 1 445" } },
    { "lock_447", 447, { "lock 3 447" } },
    { "lock_448", 448, { "lock 4 448" } },
    { "lock_436", 436, { "lock 5 436" } },
    { "coordinates_620", 620, { "coordinate-entry 620", "cs 0" } },
    { "coordinates_627_acts_as_622", 627, { "coordinate-entry 622", "cs 2" } },
    { "coordinates_629_acts_as_624", 629, { "coordinate-entry 624", "cs 4" } },
    { "coordinates_630", 630, { "coordinate-entry 630", "cs 10" } },
    { "relative_1027_acts_as_1022", 1027, { "coordinate-entry 1022", "relative-cs 2" } },
    { "relative_1029_acts_as_1024", 1029, { "coordinate-entry 1024", "relative-cs 4" } },
    { "other_layers_action", 171, { "router-action 171" } },
};

INSTANTIATE_TEST_SUITE_P(Cases, KtAppRouterAction, ::testing::ValuesIn(kActionCases),
    [](const auto& info) { return std::string(info.param.name); });

// A folder above the application object performs a router id: the road
// hands it the id, code and value it received and answers its result; the
// host's own action is not asked.
static long PerformedByAFolder(int id, int code, long value)
{
    // Answers 5 only when id, code and value all arrive unchanged, so the result alone proves that
    // the three were passed on.
    return id == 272 && code == 4 && value == 77 ? 5 : 0;
}

TEST_F(KtAppRoadTest, ARegisteredPerformerTakesItsRouterIdBeforeTheHost)
{
    road.flags[272] = 0;
    EXPECT_EQ(road.CommandExec(272, 4, 77, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{ "router-action 272" }));
    log.clear();
    // A registered performer is asked before the host, whose log must therefore stay empty.
    KtRegisterCommandPerformer(272, PerformedByAFolder);
    EXPECT_TRUE(KtHasCommandAction(272));
    EXPECT_EQ(road.CommandExec(272, 4, 77, 0), 5);
    EXPECT_TRUE(log.empty());
    // A null performer removes the entry. The registry is reached through free functions and
    // outlives the fixture, so leaving it filled would change later tests that use 272.
    KtRegisterCommandPerformer(272, nullptr);
    EXPECT_FALSE(KtHasCommandAction(272));
    EXPECT_EQ(road.CommandExec(272, 4, 77, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{ "router-action 272" }));
}

// An id that no layer performs, and a dialog id whose dialog the host does
// not have, say in a box that they are not built yet; the new-drawing
// wizard without its dialog makes the drawing as New without the wizard.
TEST_F(KtAppRoadTest, IdsNoLayerPerformsSayTheyAreNotBuiltYet)
{
    // Only the end of the text is fixed here; the command's name stands before it.
    const std::string notBuilt = "' command because it is not built yet";
    road.flags[171] = 0;
    // The host is still asked first, as the log line shows, and the box follows because it
    // declines.
    host.routerActions = false;
    EXPECT_EQ(road.CommandExec(171, 0, 0, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{ "router-action 171" }));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text.rfind("Can't execute the '", 0), 0u) << m_out.boxes[0].text;
    EXPECT_NE(m_out.boxes[0].text.find(notBuilt), std::string::npos) << m_out.boxes[0].text;
    m_out.boxes.clear();
    log.clear();

    road.flags[kTestId] = CMF_DIALOG;
    host.hasDialogs = false;
    EXPECT_EQ(road.CommandExec(kTestId, 0, 0, 0), 0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find(notBuilt), std::string::npos) << m_out.boxes[0].text;
    m_out.boxes.clear();
    log.clear();

    // 226 is the wizard that New posts. The dialog is tried, and when the host lacks it the frame
    // is sent 0, the same step New takes without the wizard, so no box appears.
    road.flags[226] = CMF_DIALOG;
    EXPECT_EQ(road.CommandExec(226, 0, 0, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{ "dialog 226 0 0", "frame-send 0" }));
    EXPECT_TRUE(m_out.boxes.empty());

    // With the dialog there it runs, and nothing is said.
    log.clear();
    host.hasDialogs = true;
    EXPECT_EQ(road.CommandExec(kTestId, 0, 0, 0), 1);
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtAppRoadTest, AutoExecQueuesTheSettingsMacro)
{
    road.flags[37] = 0;
    // The setting must name a macro here. The expected log line holds only the two numbers handed
    // to the host, not the file name.
    KtIni::SetString(kAutoExec, "start.mac");
    EXPECT_EQ(road.CommandExec(37, 0, 0, 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{ "auto-macro 66 20" }));
}

TEST_F(KtAppRoadTest, NewDrawingFollowsTheCodeAndTheWizardSetting)
{
    road.flags[111] = 0;
    road.flags[kTestId] = 0;
    // With the wizard on, the code still matters: a user popup sends 0 to the frame at once, while
    // the menu posts 226 to open the wizard.
    KtIni::SetBool(kFileNewWizard, true);
    road.CommandExec(111, kCmdCodeUserPopup, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{ "frame-send 0" }));
    log.clear();
    road.CommandExec(111, kCmdCodeMenu, 0, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(host.posted, (std::vector<uint32_t>{ 226 }));
    // At start-up the default template makes the drawing, and the AutoNew
    // macro is asked for (the host runs nothing while its setting is empty).
    road.CommandExec(111, kCmdCodeStartup, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{ "new-doc", "auto-macro 17 22" }));
    log.clear();
    KtIni::SetBool(kFileNewWizard, false);
    road.CommandExec(111, kCmdCodeMenu, 0, 0);
    // With the wizard off, the menu posts 0 to the frame where the user popup sent it, so the
    // drawing is made later from the message queue.
    EXPECT_EQ(log, (std::vector<std::string>{ "frame-post 0" }));
}

TEST_F(KtAppRoadTest, RepeatsArePostedOnlyWithAView)
{
    // 139 repeats the last edit command and 143 the last draw command. A stored id of 0 means
    // there is none, and nothing is posted.
    road.flags[139] = road.flags[143] = 0;
    stack.lastDraw = 17;
    stack.lastEdit = 0;
    road.CommandExec(139, 0, 0, 0);
    EXPECT_TRUE(host.posted.empty()); // no last edit command
    road.CommandExec(143, 0, 0, 0);
    stack.lastEdit = 168;
    road.CommandExec(139, 0, 0, 0);
    EXPECT_EQ(host.posted, (std::vector<uint32_t>{ 17, 168 }));
    host.view = false;
    road.CommandExec(143, 0, 0, 0);
    // Still two entries: without a view the repeat of 17 is dropped, although the last draw
    // command is known.
    EXPECT_EQ(host.posted.size(), 2u);
}

TEST_F(KtAppRoadTest, PostCommandPacksTheIdAndCodeForTheMainFrameOnly)
{
    road.PostCommand(111, 5, kPostToMainFrame);
    road.PostCommand(111, 5, 0);
    road.PostCommand(111, 5, 1);
    // One message from three calls, because the targets 0 and 1 post nothing. The code goes in the
    // upper 16 bits and the id in the lower: 5 * 65536 + 111 = 327791.
    EXPECT_EQ(host.posted, (std::vector<uint32_t>{ (5u << 16) | 111u }));
    // Without a frame nothing is posted and nothing breaks.
    road.SetRoad(nullptr, nullptr);
    road.PostCommand(111, 5, kPostToMainFrame);
    EXPECT_EQ(host.posted.size(), 1u);
}

TEST_F(KtAppRoadTest, ACommandPostedWithKeysCarriesThemToTheFrameOnlyWhenHeld)
{
    const uint32_t ctrl = KtApp::kCommandKeyCtrl, shift = KtApp::kCommandKeyShift;
    road.PostCommandWithKeys(1828, 3, kPostToMainFrame, ctrl);
    road.PostCommandWithKeys(145, 0, kPostToMainFrame, shift | ctrl);
    // No keys: the plain message; other bits than the two keys are not keys.
    road.PostCommandWithKeys(1828, 3, kPostToMainFrame, 0);
    // 0x100 is masked away, which leaves no keys, so this goes out as a plain message.
    road.PostCommandWithKeys(1828, 3, kPostToMainFrame, 0x100);
    road.PostCommandWithKeys(1828, 3, 0, ctrl);
    const uint32_t legend = (3u << 16) | 1828u;
    // Five calls give four messages, since the one with target 0 posts nothing. Only the first two
    // carried a known key and appear in the keyed list below.
    EXPECT_EQ(host.posted, (std::vector<uint32_t>{ legend, 145u, legend, legend }));
    using Keyed = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(host.postedKeys, (Keyed{ { legend, ctrl }, { 145u, shift | ctrl } }));
    road.SetRoad(nullptr, nullptr);
    road.PostCommandWithKeys(1828, 3, kPostToMainFrame, ctrl);
    EXPECT_EQ(host.posted.size(), 4u);
}

TEST_F(KtAppRoadTest, WithoutTheLayersTheRoadRefusesCleanly)
{
    road.SetRoad(nullptr, nullptr);
    // Each route bit is tried alone with neither stack nor host attached, so every route has to
    // cope with the null pointers and answer 0.
    for (uint32_t f : { CMF_DIALOG, CMF_VIEW, CMF_EVTPROC, CMF_EVTCMD, CMF_SIMPLECMD }) {
        SCOPED_TRACE(f);
        road.flags[kTestId] = f;
        road.objects.clear();
        m_out.Clear();
        EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 0);
    }
}

TEST_F(KtAppRoadTest, HostsMarkTheActionsTheyPerform)
{
    // Turned off so that IsCommandBuilt gives a real answer for 27 and not the fixture's blanket
    // yes.
    road.allBuilt = false;
    EXPECT_FALSE(road.IsCommandBuilt(27));
    host.provided = { 27 };
    // The host is attached again after its list is filled, so that 27 is in the list when the road
    // takes the host on.
    road.SetRoad(&stack, &host);
    EXPECT_TRUE(road.IsCommandBuilt(27));
    // Takes the mark for 27 back, as the command registry is shared beyond this test.
    KtRegisterCommandAction(27, false);
    // What needs no layer is always there.
    EXPECT_TRUE(road.IsCommandBuilt(1600));
}

} // namespace

namespace {

// The dialog entry is a plain function pointer and cannot capture anything, so the runs are
// counted in file-level variables.
int g_runs = 0;
int g_runId = 0;

int RunTestDialog(int id, KtDialog&, uint32_t)
{
    ++g_runs;
    g_runId = id;
    return 1;
}

} // namespace

TEST_F(KtAppRoadTest, AnInstalledDialogRunsBeforeTheProgramsFront)
{
    road.flags[kTestId] = CMF_DIALOG;
    // Reset here because the counter outlives the fixture and would carry over when the test is
    // repeated in one process.
    g_runs = 0;
    KtRegisterDialogCommand(kTestId, &RunTestDialog);
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 1);
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(g_runId, kTestId);
    // Captures the log by reference and counts anew at each call, so the same lambda serves before
    // and after the entry is removed.
    const auto fronts = [&] {
        return std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("dialog ", 0) == 0; });
    };
    EXPECT_EQ(fronts(), 0);
    // Taken out, the front runs it again.
    KtRegisterDialogCommand(kTestId, nullptr);
    EXPECT_EQ(road.CommandSend(kTestId, 0, 0, 0), 1);
    // Still 1: the second send went to the program's front and not to the removed function.
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(fronts(), 1);
}
