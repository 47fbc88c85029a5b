// A pane's messages become KtEvents for the active command: which operation,
// which message number and key mark, and what the input gate refuses.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include <string>
#include <vector>

#include "core/app/KtAppFront.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/entities/KtEvent.h"
#include "core/views/KtViewEvents.h"
#include "core/views/KtWxKeys.h"

namespace {

// Builds the input that most tests feed to KtViewTranslate. Key, repeat, keyFlags and timerId stay
// as KtViewInput starts them, so a test that checks one of these must set it afterwards.
KtViewInput Message(unsigned message, int x = 0, int y = 0, unsigned keys = 0)
{
    KtViewInput in;
    in.message = message;
    in.x = x;
    in.y = y;
    in.keys = keys;
    return in;
}

// One row of the routing table: message and keys go in, while op, eventMessage and after are the
// expected results. The name appears in the trace of a failing row.
struct RouteCase {
    const char* name;
    unsigned message;
    unsigned keys;
    KtViewOp op;
    // This need not equal the incoming message. A double click carries its button's down number
    // (0x203 gives 0x201), the wheel carries the move's 0x200, and the input method's 0x286
    // becomes 0x102. Key, timer and capture events carry 0.
    unsigned eventMessage; // the number the event carries
    // Compared with the action's defaultHandling, which is part of the answer even when no
    // operation is sent.
    KtViewDefault after;
};

// The table of the pane's messages with nothing in the way.
const RouteCase kRoutes[] = {
    {"move", 0x200, 0, KtViewOp::SendMove, 0x200, KtViewDefault::Never},
    {"left drag", 0x200, 0x1, KtViewOp::SendLBDrag, 0x200, KtViewDefault::Never},
    {"right drag", 0x200, 0x2, KtViewOp::SendRBDrag, 0x200, KtViewDefault::Never},
    {"middle drag", 0x200, 0x10, KtViewOp::SendMBDrag, 0x200, KtViewDefault::Never},
    {"left and right: left wins", 0x200, 0x3, KtViewOp::SendLBDrag, 0x200, KtViewDefault::Never},
    {"left down", 0x201, 0, KtViewOp::SendLBDown, 0x201, KtViewDefault::Never},
    {"left double click", 0x203, 0, KtViewOp::SendLBDoubleClick, 0x201, KtViewDefault::Always},
    {"left up", 0x202, 0, KtViewOp::SendLBUp, 0x202, KtViewDefault::Never},
    {"right down", 0x204, 0, KtViewOp::SendRBDown, 0x204, KtViewDefault::Never},
    {"right up", 0x205, 0, KtViewOp::SendRBUp, 0x205, KtViewDefault::Never},
    {"middle down", 0x207, 0, KtViewOp::SendMBDown, 0x207, KtViewDefault::Never},
    {"middle double click", 0x209, 0, KtViewOp::SendMBDoubleClick, 0x207, KtViewDefault::Always},
    {"middle up", 0x208, 0, KtViewOp::SendMBUp, 0x208, KtViewDefault::Never},
    {"wheel", 0x20A, 0, KtViewOp::SendMBWheelRotate, 0x200, KtViewDefault::Never},
    {"character", 0x102, 0, KtViewOp::Character, 0x102, KtViewDefault::WhenUnhandled},
    {"input method character", 0x286, 0, KtViewOp::Character, 0x102, KtViewDefault::WhenUnhandled},
    {"key down", 0x100, 0, KtViewOp::KeyDown, 0, KtViewDefault::WhenUnhandled},
    {"key up", 0x101, 0, KtViewOp::KeyUp, 0, KtViewDefault::Never},
    {"system key down", 0x104, 0, KtViewOp::SysKeyDown, 0, KtViewDefault::WhenUnhandled},
    {"system key up", 0x105, 0, KtViewOp::SysKeyUp, 0, KtViewDefault::WhenUnhandled},
    {"timer", 0x113, 0, KtViewOp::SendTimerEvent, 0, KtViewDefault::Never},
    {"capture changed", 0x215, 0, KtViewOp::SendCaptureChanged, 0, KtViewDefault::Never},
    {"right double click has no handler", 0x206, 0, KtViewOp::None, 0, KtViewDefault::Never},
};

// Runs each row through the two steps a pane's message takes: KtViewTranslate picks the operation,
// then KtViewFillEvent writes the event from that action and the same input. The point (11, 22)
// has unequal halves so that swapped coordinates would show.
TEST(KtViewEvents, EachMessageReachesItsOperationWithItsNumber)
{
    for (const RouteCase& c : kRoutes) {
        SCOPED_TRACE(c.name);
        const KtViewInput in = Message(c.message, 11, 22, c.keys);
        // A freshly made state blocks nothing: it counts as having a running command, an active
        // application and the active drawing. The gate tests below therefore change just the
        // fields they are about.
        const KtViewAction action = KtViewTranslate(in, KtViewInputState{});
        EXPECT_EQ(action.op, c.op);
        EXPECT_EQ(action.defaultHandling, c.after);
        // A message without an operation has no event to look at, so the eventMessage in such a
        // row is never compared.
        if (c.op == KtViewOp::None)
            continue;
        KtEvent event;
        // The view may be null here, since none of the values checked below come from it. The
        // command tests at the end pass a real view.
        KtViewFillEvent(action, in, nullptr, event);
        EXPECT_EQ(event.GetWM(), c.eventMessage);
        EXPECT_EQ(event.GetWMArgument(), 4) << "the kind";
        // The range takes in moves, buttons and the wheel. Capture changed (0x215) lies above it
        // and must not be marked as a mouse event, although its input also holds a point.
        const bool mouse = c.message >= 0x200 && c.message <= 0x20A;
        EXPECT_EQ((event.GetFlags() & kEvtMouse) != 0, mouse);
        if (mouse) {
            EXPECT_EQ(event.GetMouseX(), 11);
            EXPECT_EQ(event.GetMouseY(), 22);
            // The event keeps the full button mask even where the operation names a single button:
            // with keys 0x3 the operation is the left drag, yet the flags still read 0x3.
            EXPECT_EQ(event.GetMouseFlags(), c.keys);
        }
        EXPECT_EQ((event.GetFlags() & kEvtForced) != 0, c.message == 0x20A) << "only the wheel passes every mask";
        // The timer is recognised by this flag, as its message number in the event is 0 like that
        // of the key events.
        EXPECT_EQ((event.GetFlags() & kEvtTimer) != 0, c.message == 0x113);
    }
}

// The mark tells the four key messages apart as far as the command needs it: a plain release
// (0x101) gives 0, while both downs and also the system release (0x105) give 1.
TEST(KtViewEvents, KeyEventsCarryTheKeyMarkOfTheirMessage)
{
    const struct {
        unsigned message;
        int mark;
    } cases[] = {{0x100, 1}, {0x101, 0}, {0x104, 1}, {0x105, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        KtViewInput in = Message(c.message);
        in.key = 0x41;
        in.repeat = 3;
        in.keyFlags = 0x2000;
        const KtViewAction action = KtViewTranslate(in, KtViewInputState{});
        KtEvent event;
        KtViewFillEvent(action, in, nullptr, event);
        // SetKey(key, mark, repeat, flags) in that order.
        EXPECT_EQ(event.GetKey(), 0x41u);
        // The getters are offset from the input's field names: GetRepeat returns the mark,
        // GetKeyFlags the repeat count and GetKeyExtra the key flags. With repeat 3 and flags
        // 0x2000, a key down reads 1, 3 and 0x2000.
        EXPECT_EQ(event.GetRepeat(), c.mark);
        EXPECT_EQ(event.GetKeyFlags(), 3);
        EXPECT_EQ(event.GetKeyExtra(), 0x2000u);
        EXPECT_TRUE(event.GetFlags() & kEvtKey);
        EXPECT_EQ(event.GetWM(), 0u);
    }
}

// For a key event the mouse flags serve as the carrier of Ctrl and Shift, so a set GetMouseFlags
// does not mean that the event has a position. Test kEvtMouse before reading the point.
TEST(KtViewEvents, KeyEventsCarryCtrlAndShiftButNoMouseData)
{
    const struct {
        unsigned message;
        unsigned keys;
        // What is left of keys after the button bits are dropped: Shift with the left button held,
        // in the last row, arrives as Shift alone.
        unsigned carried;
    } cases[] = {{0x100, kEvtKeyCtrl, kEvtKeyCtrl}, {0x101, 0, 0}, {0x100, kEvtKeyShift | kEvtKeyCtrl, kEvtKeyShift | kEvtKeyCtrl},
                 {0x101, kEvtKeyShift | kEvtKeyLeft, kEvtKeyShift}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A real point is given on purpose, to show that a position in the input does not turn a
        // key event into a mouse event.
        KtViewInput in = Message(c.message, 5, 6, c.keys);
        in.key = 0x11;
        KtEvent event;
        KtViewFillEvent(KtViewTranslate(in, KtViewInputState{}), in, nullptr, event);
        EXPECT_EQ(event.GetMouseFlags(), c.carried);
        EXPECT_FALSE(event.GetFlags() & kEvtMouse) << "a key event has no point";
    }
}

// Refills one event three times from one input, changing the message between the fills, so each
// check also shows that the new fill replaced the value it reads.
TEST(KtViewEvents, CharactersCarryTheirRepeatAndTheInputMethodOne)
{
    KtViewInput in = Message(0x102);
    in.key = 'x';
    in.repeat = 4;
    KtEvent event;
    KtViewFillEvent(KtViewTranslate(in, {}), in, nullptr, event);
    EXPECT_EQ(event.GetKey(), unsigned('x'));
    // GetKeyFlags holds the repeat count for characters too, as it does for key events.
    EXPECT_EQ(event.GetKeyFlags(), 4);
    // The input still says repeat 4, but a character from the input method counts once whatever
    // the input holds.
    in.message = 0x286;
    KtViewFillEvent(KtViewTranslate(in, {}), in, nullptr, event);
    EXPECT_EQ(event.GetKeyFlags(), 1);
    in.message = 0x113;
    in.timerId = 326;
    KtViewFillEvent(KtViewTranslate(in, {}), in, nullptr, event);
    EXPECT_EQ(event.GetTimerId(), 326u);
}

// ---- The input gate ----------------------------------------------------------

TEST(KtViewEvents, TheFlagsGate)
{
    const struct {
        const char* name;
        // Three separate flag words meet in the gate. Bit 0x2 of viewFlags marks a 3D window,
        // 0x100 of ktViewFlags needs 0x400000 in commandFlags, and 0x1000000 in commandFlags needs
        // the 3D window. Failing either pairing refuses the input: in the last row 0x1400000
        // satisfies the 0x100 rule, but its 0x1000000 part still fails in a 2D window.
        uint32_t viewFlags, ktViewFlags, commandFlags;
        bool refused;
    } cases[] = {
        {"plain 2D", 0, 0, 0, false},
        {"view 0x100 without 0x400000", 0x2, 0x100, 0, true},
        {"view 0x100 with 0x400000", 0x2, 0x100, 0x400000, false},
        {"2D window, 3D command", 0, 0, 0x1000000, true},
        {"3D window, 3D command", 0x2, 0, 0x1000000, false},
        {"2D window, both bits, view 0x100", 0, 0x100, 0x1400000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtViewInputState state;
        state.viewFlags = c.viewFlags;
        state.ktViewFlags = c.ktViewFlags;
        state.commandFlags = c.commandFlags;
        // The gate is asked directly first and then through KtViewTranslate, so a handler that
        // stopped consulting it would fail here even with the gate itself unchanged.
        EXPECT_EQ(KtViewFlagsGate(state), c.refused);
        // The gated handlers send nothing; the right button is never gated.
        EXPECT_EQ(KtViewTranslate(Message(0x201), state).op == KtViewOp::None, c.refused);
        EXPECT_EQ(KtViewTranslate(Message(0x202), state).op == KtViewOp::None, c.refused);
        EXPECT_EQ(KtViewTranslate(Message(0x200), state).op == KtViewOp::None, c.refused);
        EXPECT_EQ(KtViewTranslate(Message(0x204), state).op, KtViewOp::SendRBDown);
    }
}

// Help mode withholds the operation for all these messages; the beep marks just the first press of
// the left or middle button. The double click that may follow, the releases and the right press
// stay silent.
TEST(KtViewEvents, HelpModeBeepsOnLeftAndMiddleDownOnly)
{
    KtViewInputState help;
    help.helpMode = true;
    const struct {
        unsigned message;
        bool beep;
    } cases[] = {{0x201, true}, {0x207, true}, {0x203, false}, {0x202, false}, {0x204, false}, {0x209, false},
        {0x208, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const KtViewAction action = KtViewTranslate(Message(c.message), help);
        EXPECT_EQ(action.beep, c.beep);
        EXPECT_EQ(action.op, KtViewOp::None);
        // Outside help mode the left and middle presses do take the focus, so help mode has to
        // suppress this as well as the operation.
        EXPECT_FALSE(action.setFocus);
    }
    // The right button-up has no help test.
    EXPECT_EQ(KtViewTranslate(Message(0x205), help).op, KtViewOp::SendRBUp);
}

// Escape (27) is used up by leaving the mode: the command does not see it. Translation itself only
// reports clearHelpMode in the action; the state passed in still says help mode for the second
// character.
TEST(KtViewEvents, EscapeLeavesHelpModeOtherCharactersAreDropped)
{
    KtViewInputState help;
    help.helpMode = true;
    KtViewInput in = Message(0x102);
    in.key = 27;
    KtViewAction action = KtViewTranslate(in, help);
    EXPECT_TRUE(action.clearHelpMode);
    EXPECT_EQ(action.op, KtViewOp::None);
    in.key = 'a';
    action = KtViewTranslate(in, help);
    EXPECT_FALSE(action.clearHelpMode);
    EXPECT_EQ(action.op, KtViewOp::None);
}

// While the keyboard is being used for entry, a press is dropped silently and the beep comes with
// the release, so one click gives one beep rather than two.
TEST(KtViewEvents, KeyboardEntryStopsButtonsAndBeepsOnReleaseUnlessTheCommandAsks)
{
    KtViewInputState state;
    state.keyboardInput = true;
    EXPECT_EQ(KtViewTranslate(Message(0x201), state).op, KtViewOp::None);
    EXPECT_FALSE(KtViewTranslate(Message(0x201), state).setFocus);
    EXPECT_FALSE(KtViewTranslate(Message(0x201), state).beep);
    EXPECT_EQ(KtViewTranslate(Message(0x207), state).op, KtViewOp::None);
    EXPECT_TRUE(KtViewTranslate(Message(0x202), state).beep);
    EXPECT_TRUE(KtViewTranslate(Message(0x208), state).beep);
    // This command flag turns off the beep and nothing more: the release is still kept from the
    // command.
    state.commandFlags = 0x40000;
    EXPECT_FALSE(KtViewTranslate(Message(0x202), state).beep);
    EXPECT_EQ(KtViewTranslate(Message(0x202), state).op, KtViewOp::None);
    // Moves stop after the cursor was tracked.
    const KtViewAction move = KtViewTranslate(Message(0x200), state);
    // Tracking and sending are separate results, so the cursor can keep following the pointer
    // while the command gets no moves.
    EXPECT_TRUE(move.trackCursor);
    EXPECT_EQ(move.op, KtViewOp::None);
}

// Focus and timer flushing belong to the left and middle buttons; the right button does neither.
// The flush is also conditional: a release asks for it only while auto-scroll is running.
TEST(KtViewEvents, ButtonDownsTakeTheFocusAndReleasesFlushTheAutoScrollTimer)
{
    KtViewInputState state;
    EXPECT_TRUE(KtViewTranslate(Message(0x201), state).setFocus);
    EXPECT_TRUE(KtViewTranslate(Message(0x207), state).setFocus);
    EXPECT_FALSE(KtViewTranslate(Message(0x204), state).setFocus);
    EXPECT_FALSE(KtViewTranslate(Message(0x202), state).flushAutoScrollTimer);
    state.autoScrollRunning = true;
    EXPECT_TRUE(KtViewTranslate(Message(0x202), state).flushAutoScrollTimer);
    EXPECT_TRUE(KtViewTranslate(Message(0x208), state).flushAutoScrollTimer);
    EXPECT_FALSE(KtViewTranslate(Message(0x205), state).flushAutoScrollTimer);
}

// The state is changed step by step and never reset, so the order of the checks matters: each
// later expectation also depends on the fields set before it.
TEST(KtViewEvents, MovesOverAnotherDrawingAreIgnoredUnlessSelectAndMoveRuns)
{
    KtViewInputState state;
    state.drawingIsActive = false;
    KtViewAction action = KtViewTranslate(Message(0x200), state);
    EXPECT_EQ(action.op, KtViewOp::None);
    EXPECT_FALSE(action.trackCursor);
    // Never here means that the ignored move is also kept from the default handling, unlike the
    // move that arrives while the application is inactive.
    EXPECT_EQ(action.defaultHandling, KtViewDefault::Never);
    // Clicks there still reach the command.
    EXPECT_EQ(KtViewTranslate(Message(0x201), state).op, KtViewOp::SendLBDown);
    // Stays set for the rest of the test. As drawingIsActive remains false, this is what lets the
    // later moves through.
    state.selectMoveActive = true;
    EXPECT_EQ(KtViewTranslate(Message(0x200), state).op, KtViewOp::SendMove);
    // Before the main frame marks the application active: the default only.
    state.appActive = false;
    // The inactive application outranks selectMoveActive, which is still true at this point.
    action = KtViewTranslate(Message(0x200), state);
    EXPECT_EQ(action.op, KtViewOp::None);
    EXPECT_EQ(action.defaultHandling, KtViewDefault::Always);
    // The full-screen cursor follows unless the command snaps by itself.
    state.appActive = true;
    EXPECT_TRUE(KtViewTranslate(Message(0x200), state).fullScreenCursor);
    state.commandAutoSnaps = true;
    EXPECT_FALSE(KtViewTranslate(Message(0x200), state).fullScreenCursor);
}

// The same inputs give different answers depending on Ctrl, Shift and shortcutBound in the state.
// A bound shortcut is withheld on the way down and is tried on the release, so it does not run
// twice for one keystroke.
TEST(KtViewEvents, BoundShortcutKeysNeverReachTheCommandOnTheirWayDown)
{
    KtViewInputState state;
    state.ctrl = state.shift = true;
    state.shortcutBound = true;
    EXPECT_EQ(KtViewTranslate(Message(0x100), state).op, KtViewOp::None);
    EXPECT_EQ(KtViewTranslate(Message(0x100), state).defaultHandling, KtViewDefault::Never);
    // The system key-down leaves the key to the default.
    EXPECT_EQ(KtViewTranslate(Message(0x104), state).op, KtViewOp::None);
    // This is where the two downs differ: the plain one ends here with Never, while the system one
    // is passed on.
    EXPECT_EQ(KtViewTranslate(Message(0x104), state).defaultHandling, KtViewDefault::Always);
    // The releases try the shortcut first.
    EXPECT_TRUE(KtViewTranslate(Message(0x101), state).tryShortCut);
    EXPECT_TRUE(KtViewTranslate(Message(0x105), state).tryShortCut);
    // Without Shift, Ctrl+A goes to the command as a normal key.
    KtViewInputState ctrlOnly;
    // With Ctrl alone the release does not try a shortcut either, so the command receives both
    // halves of the keystroke.
    ctrlOnly.ctrl = true;
    EXPECT_EQ(KtViewTranslate(Message(0x100), ctrlOnly).op, KtViewOp::KeyDown);
    EXPECT_FALSE(KtViewTranslate(Message(0x101), ctrlOnly).tryShortCut);
}

// The same message gives SendCaptureChanged in the routing table, where the state has a command.
// Without one there is nobody to tell.
TEST(KtViewEvents, CaptureChangesReachOnlyARunningCommand)
{
    KtViewInputState state;
    state.hasCommand = false;
    EXPECT_EQ(KtViewTranslate(Message(0x215), state).op, KtViewOp::None);
}

// ---- The events reach a command's handlers -----------------------------------

class KtViewEventsCmdTest : public KtCmdTest {};

// Carries the chain one step further than the tests above: translate, fill, then
// KtViewSendToCommand, with KtLogCmd recording the names of the handlers that were called.
TEST_F(KtViewEventsCmdTest, DoubleClicksAndMovesReachTheirHandlers)
{
    std::vector<std::string> log;
    KtLogCmd command(&log);
    // All bits are set so that the command's mask hides nothing and a missing name points to the
    // routing.
    command.SetMask(0xFFFFFFFF);
    const struct {
        unsigned message;
        unsigned keys;
        const char* handler;
    } cases[] = {{0x203, 0, "LBDoubleClick"}, {0x209, 0, "MBDoubleClick"}, {0x207, 0, "MBDown"},
        {0x208, 0, "MBUp"}, {0x204, 0, "RBDown"}, {0x20A, 0, "MBWheelRotate"}, {0x200, 0x10, "MBDrag"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        log.clear();
        const KtViewInput in = Message(c.message, 5, 6, c.keys);
        const KtViewAction action = KtViewTranslate(in, KtViewInputState{});
        KtEvent event;
        KtViewFillEvent(action, in, view.get(), event);
        KtViewSendToCommand(command, action.op, &event, nullptr);
        // Looks for the name among the entries instead of comparing the whole log, so further
        // entries from the same event are accepted.
        EXPECT_NE(std::find(log.begin(), log.end(), c.handler), log.end()) << ::testing::PrintToString(log);
    }
    // The wheel passes a command that enabled nothing.
    command.SetMask(0);
    // The loop leaves its last handler's entries in the log, and the exact comparison below would
    // fail on them.
    log.clear();
    const KtViewInput wheel = Message(0x20A, 1, 2);
    KtEvent event;
    KtViewFillEvent(KtViewTranslate(wheel, {}), wheel, view.get(), event);
    // With a mask of 0 the event gets through because KtViewFillEvent marked the wheel with
    // kEvtForced.
    KtViewSendToCommand(command, KtViewOp::SendMBWheelRotate, &event, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"MBWheelRotate"});
}

// ---- Shortcut key names and the key table ---------------------------------------

TEST(KtViewShortcutNames, KeysNameTheirValues)
{
    // Function keys count up from 112, so 121 is F10 (121 - 112 + 1) and 135 is F24. 136 is one
    // past the end and, like the arrow key 0x25, gives an empty name rather than an error.
    const struct {
        uint32_t key;
        const char* name;
    } cases[] = {{121, "F10"}, {116, "F5"}, {'7', "7"}, {'A', "A"}, {112, "F1"}, {135, "F24"}, {136, ""},
        {0x25, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(KtShortcutKeyName(c.key), c.name) << c.key;
}

// Several toolkit codes may share one virtual key: the keypad's Left and Enter give the same 0x25
// and 0x0D as the main keys, and a small 'z' gives the capital's 0x5A. The mapping therefore
// cannot be reversed without further information.
TEST(KtWxKeys, ToolkitCodesBecomeVirtualKeys)
{
    // The virtual-key numbers of the Windows key table.
    const struct {
        int wx;
        uint32_t vk;
    } cases[] = {
        {'A', 0x41}, {'z', 0x5A}, {'7', 0x37}, {WXK_F1, 0x70}, {WXK_F10, 0x79}, {WXK_F24, 0x87},
        {WXK_PAGEUP, 0x21}, {WXK_PAGEDOWN, 0x22}, {WXK_END, 0x23}, {WXK_HOME, 0x24}, {WXK_LEFT, 0x25},
        {WXK_UP, 0x26}, {WXK_RIGHT, 0x27}, {WXK_DOWN, 0x28}, {WXK_INSERT, 0x2D}, {WXK_DELETE, 0x2E},
        {WXK_BACK, 0x08}, {WXK_TAB, 0x09}, {WXK_RETURN, 0x0D}, {WXK_ESCAPE, 0x1B}, {WXK_SPACE, 0x20},
        {WXK_SHIFT, 0x10}, {WXK_CONTROL, 0x11}, {WXK_ALT, 0x12}, {WXK_NUMPAD0, 0x60}, {WXK_NUMPAD9, 0x69},
        {WXK_NUMPAD_LEFT, 0x25}, {WXK_NUMPAD_ENTER, 0x0D}, {WXK_MULTIPLY, 0x6A}, {WXK_NUMPAD_DIVIDE, 0x6F},
        {';', 0xBA}, {'\'', 0xDE}, {WXK_NONE, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtWxKeyToVk(c.wx), c.vk) << c.wx;
}

// The results use the bits of a Windows key message's upper half: 0x100 for an extended key,
// 0x2000 for Alt, 0x4000 for a key that was already down and 0x8000 for a release. A release sets
// the last two together, hence 0xC000.
TEST(KtWxKeys, KeyFlags)
{
    EXPECT_EQ(KtWxKeyFlags('A', false, false, false), 0u);
    EXPECT_EQ(KtWxKeyFlags('A', false, false, true), 0x4000u);
    EXPECT_EQ(KtWxKeyFlags('A', true, false, false), 0x2000u);
    EXPECT_EQ(KtWxKeyFlags('A', false, true, false), 0xC000u);
    EXPECT_EQ(KtWxKeyFlags(WXK_LEFT, false, false, false), 0x100u);
    // KtWxKeyToVk gives 0x25 for both Left keys, so the absence of 0x100 is what tells the
    // keypad's one apart.
    EXPECT_EQ(KtWxKeyFlags(WXK_NUMPAD_LEFT, false, false, false), 0u);
}

// ---- Navigation keys in a splitter, the pointer, activation, render types -------

TEST(KtViewNavigationKeys, AKeyUpInASplitterScrollsOrGoesToTheTargetPane)
{
    // Page Up 0x21 to Down 0x28 scroll; Shift sends KeyUp with mark 1; key
    // flag 0x200 (auto-scroll) targets this pane; command style 0x40 or no
    // splitter leaves the normal path (KeyUp, mark 0), save for the keys
    // auto-scroll sends a pane without a splitter.
    const struct {
        unsigned key;
        bool shift;
        // Bit 0x40 means that the command claims the navigation keys, and it wins over both the
        // splitter and the auto-scroll flag: key 0x27 with flag 0x200 and style 0x40 is an
        // ordinary KeyUp.
        uint32_t style;
        bool splitter;
        // Flag 0x200 has two effects: it chooses this pane as the target, and it lets a pane
        // without a splitter scroll at all.
        unsigned keyFlags;
        bool scroll;
        bool target;
        bool targetIsThis;
        KtViewOp op;
        // Compared only in rows that send an operation; the scrolling rows have None, so their 1
        // is not checked.
        int mark;
    } cases[] = {
        {0x21, false, 0, true, 0, true, false, false, KtViewOp::None, 1},
        {0x28, false, 0, true, 0x200, true, false, true, KtViewOp::None, 1},
        {0x25, true, 0, true, 0, false, true, false, KtViewOp::KeyUp, 1},
        {0x26, true, 0, true, 0x200, false, true, true, KtViewOp::KeyUp, 1},
        {0x27, false, 0x40, true, 0, false, false, false, KtViewOp::KeyUp, 0},
        {0x24, false, 0, false, 0, false, false, false, KtViewOp::KeyUp, 0},
        // Without a splitter the pane scrolls itself by the keys auto-scroll
        // sends it (flag 0x200), unless the command claims them.
        {0x27, false, 0, false, 0x200, true, false, true, KtViewOp::None, 1},
        {0x27, true, 0, false, 0x200, false, true, true, KtViewOp::KeyUp, 1},
        {0x27, false, 0x40, false, 0x200, false, false, false, KtViewOp::KeyUp, 0},
        {0x20, false, 0, true, 0, false, false, false, KtViewOp::KeyUp, 0},
        {0x29, false, 0, true, 0, false, false, false, KtViewOp::KeyUp, 0},
    };
    // Keys 0x20 and 0x29 lie just outside the range 0x21 to 0x28 and fix both its ends: with a
    // splitter and no Shift they still take the normal path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        KtViewInput in = Message(0x101);
        in.key = c.key;
        in.keyFlags = c.keyFlags;
        KtViewInputState state;
        state.shift = c.shift;
        state.commandStyle = c.style;
        state.hasSplitter = c.splitter;
        const KtViewAction action = KtViewTranslate(in, state);
        EXPECT_EQ(action.scrollKey, c.scroll);
        EXPECT_EQ(action.targetPane, c.target);
        if (c.scroll || c.target) {
            // The target is meaningful only when the key scrolls or is sent to a target pane, so
            // the other rows leave it unchecked.
            EXPECT_EQ(action.targetIsThis, c.targetIsThis);
        }
        EXPECT_EQ(action.op, c.op);
        if (c.op != KtViewOp::None) {
            EXPECT_EQ(action.keyMark, c.mark);
        }
    }
}

// The rows follow an order of precedence: help mode wins even in an inactive application, then
// inactivity gives the arrow, and after that the drawing under the pointer decides. Over another
// drawing, flag 0x2 beats 0x2000: together they give the arrow, whereas 0x2000 alone shows the
// command's cursor.
TEST(KtViewPointer, TheCursorFollowsHelpModeTheActiveMarkAndTheDrawing)
{
    const struct {
        bool help;
        bool active;
        bool sameDrawing;
        uint32_t flags;
        // Passed beside the state as its own argument. Without a command cursor, 0x2000 over
        // another drawing falls back to the arrow.
        bool commandCursor;
        KtViewCursor cursor;
    } cases[] = {
        {true, false, false, 0, true, KtViewCursor::Help},
        {false, false, true, 0, true, KtViewCursor::Arrow},
        {false, true, true, 0, false, KtViewCursor::Default},
        {false, true, true, 0x2, true, KtViewCursor::Command},
        // Over a pane of another drawing.
        {false, true, false, 0x2 | 0x2000, true, KtViewCursor::Arrow},
        {false, true, false, 0, true, KtViewCursor::Library21},
        {false, true, false, 0x2000, true, KtViewCursor::CommandShow32},
        {false, true, false, 0x2000, false, KtViewCursor::Arrow},
    };
    for (const auto& c : cases) {
        KtViewInputState state;
        state.helpMode = c.help;
        state.appActive = c.active;
        state.drawingIsActive = c.sameDrawing;
        state.commandFlags = c.flags;
        EXPECT_EQ(KtViewChooseCursor(state, c.commandCursor), c.cursor)
            << c.help << c.active << c.sameDrawing << " " << c.flags << " " << c.commandCursor;
    }
}

// Every answer becomes 3 except 4, which is kept, and the out-of-range 0 and 5 become 3 too.
// Answer 2 also loses its "eat" half, so that click still reaches the pane as a message.
TEST(KtViewActivation, AClickNeverActivatesThePaneByItself)
{
    // MA_ACTIVATE 1, MA_ACTIVATEANDEAT 2, MA_NOACTIVATE 3, MA_NOACTIVATEANDEAT 4.
    const int cases[][2] = {{1, 3}, {2, 3}, {3, 3}, {4, 4}, {0, 3}, {5, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(KtViewMouseActivate(c[0]), c[1]) << c[0];
}

// The commands are consecutive but the types are not: 6 maps to 1718, not 1720, so adding an
// offset would not work. 0 stands for a type without a command, which covers the gap at 4 and 5
// and both ends.
TEST(KtViewActivation, RenderTypesNameTheirBarCommands)
{
    const int cases[][2] = {{1, 1715}, {2, 1716}, {3, 1717}, {6, 1718}, {0, 0}, {4, 0}, {5, 0}, {7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KtViewRenderTypeCommand(c[0]), c[1]) << c[0];
}

} // namespace
