#pragma once
// How a drawing pane turns its window messages into KtEvents: one plain
// record of what arrived, one record of what the pane knows at that moment,
// and the decision (the steps before the event, the event's data, the
// command operation and what follows). The wx window fills the records and
// carries the decision out; nothing here needs a display.
#include <cstdint>

#include "core/util/KtCmdFlags.h"

class KtCmd;
class KtEvent;
class KtView;
class PfWindow;

// The window messages of a pane, by their numbers (the event carries them).
inline constexpr unsigned kWmKeyDown = 0x100;
inline constexpr unsigned kWmKeyUp = 0x101;
inline constexpr unsigned kWmChar = 0x102;
inline constexpr unsigned kWmSysKeyDown = 0x104;
inline constexpr unsigned kWmSysKeyUp = 0x105;
inline constexpr unsigned kWmTimer = 0x113;
inline constexpr unsigned kWmMouseMove = 0x200;
inline constexpr unsigned kWmLButtonDown = 0x201;
inline constexpr unsigned kWmLButtonUp = 0x202;
inline constexpr unsigned kWmLButtonDblClk = 0x203;
inline constexpr unsigned kWmRButtonDown = 0x204;
inline constexpr unsigned kWmRButtonUp = 0x205;
inline constexpr unsigned kWmMButtonDown = 0x207;
inline constexpr unsigned kWmMButtonUp = 0x208;
inline constexpr unsigned kWmMButtonDblClk = 0x209;
inline constexpr unsigned kWmMouseWheel = 0x20A;
inline constexpr unsigned kWmCaptureChanged = 0x215;
inline constexpr unsigned kWmImeChar = 0x286;

// The kind every event of a pane carries.
inline constexpr int kViewEventKind = 4;

// The KtView flag of a view made with view flag 0x80.
inline constexpr uint32_t kKtViewFlag100 = 0x100;

inline constexpr int kVkEscape = 27;

// One message as it reached the pane.
struct KtViewInput {
    unsigned message = 0;
    int x = 0, y = 0;        // client point of a mouse message
    unsigned keys = 0;       // mouse key state (kEvtKeyLeft, ...)
    unsigned key = 0;        // virtual key, or the character of WM_CHAR and WM_IME_CHAR
    int repeat = 1;
    unsigned keyFlags = 0;   // the high word of a key message's lParam
    unsigned timerId = 0;
    int16_t wheelDelta = 0;
};

// What the pane knows when the message arrives.
struct KtViewInputState {
    bool helpMode = false;        // the application is in context-help mode
    bool keyboardInput = false;   // keyboard coordinate entry is open
    uint32_t viewFlags = 0;       // the pane's view flags (0x2: 3D)
    uint32_t ktViewFlags = 0;     // the flags of the pane's KtView
    bool hasCommand = true;
    uint32_t commandFlags = 0;
    uint32_t commandStyle = 0;
    bool ctrl = false;
    bool shift = false;
    // The key has a Ctrl+Shift binding (and both keys are down).
    bool shortcutBound = false;
    bool autoScrollRunning = false;
    // Mouse moves.
    bool drawingIsActive = true;  // the pane shows the application's active drawing
    bool selectMoveActive = false;
    bool appActive = true;        // the application-active mark
    bool commandAutoSnaps = false;
    // Key releases of the navigation keys: the pane sits in a splitter.
    bool hasSplitter = false;
};

// The command operation an event goes to.
enum class KtViewOp {
    None,
    SendMove,
    SendLBDrag,
    SendRBDrag,
    SendMBDrag,
    SendLBDown,
    SendLBDoubleClick,
    SendLBUp,
    SendRBDown,
    SendRBUp,
    SendMBDown,
    SendMBDoubleClick,
    SendMBUp,
    SendMBWheelRotate,
    Character,
    KeyDown,
    KeyUp,
    SysKeyDown,
    SysKeyUp,
    SendTimerEvent,
    SendCaptureChanged,
};

// When the toolkit's default handling follows.
enum class KtViewDefault { Never, Always, WhenUnhandled };

// The decision for one message, in the order the pane carries it out.
struct KtViewAction {
    // Before the event.
    bool beep = false;
    bool clearHelpMode = false;         // Esc in help mode
    bool closeInPlaceItem = false;
    bool hideTip = false;
    bool flushAutoScrollTimer = false;  // send WM_TIMER of the running auto-scroll timer first
    bool trackCursor = false;           // mouse move: the ruler point
    bool fullScreenCursor = false;      // mouse move: the full-screen cursor follows
    bool setFocus = false;
    // Key releases: the Ctrl+Shift shortcut runs first; when it runs,
    // nothing more happens.
    bool tryShortCut = false;
    // Navigation key releases in a splitter: the splitter scrolls the target
    // pane by the key and nothing more happens (scrollKey), or the event
    // goes to the target pane's view (targetPane). The target is this pane
    // when the key came from auto-scroll (key flag 0x200), else the
    // splitter's active pane.
    bool scrollKey = false;
    bool targetPane = false;
    bool targetIsThis = false;
    // The event, when op is not None.
    KtViewOp op = KtViewOp::None;
    uint32_t eventFlags = 0;  // construction flags
    unsigned eventMessage = 0;
    bool mouse = false;       // SetMouse(x, y, keys)
    bool keyData = false;     // SetKey(key, mark, repeat, flags)
    int keyMark = 1;
    bool character = false;   // SetCharacter(ch, repeat)
    bool timer = false;       // SetTimer(id)
    bool wheel = false;       // the wheel delta
    // After the event.
    bool readout = false;     // mouse move: the status readout, when still pending
    bool autoScrollStep = false; // timer: step 7 when the command did not take the tick
    KtViewDefault defaultHandling = KtViewDefault::Never;
};

// The input gate: the view or the window kind refuses the command's input.
bool KtViewFlagsGate(const KtViewInputState& state);

KtViewAction KtViewTranslate(const KtViewInput& in, const KtViewInputState& state);

// Fills event (made for view) as the action says.
void KtViewFillEvent(const KtViewAction& action, const KtViewInput& in, KtView* view, KtEvent& event);

// Hands event to the command's operation; the operation's answer, 1 for the
// operations that give none.
int KtViewSendToCommand(KtCmd& command, KtViewOp op, KtEvent* event, PfWindow* newCapture);

// The key flag of the keys auto-scroll sends.
inline constexpr unsigned kKeyFlagAutoScroll = 0x200;
// The command style bit of a command that takes the navigation keys itself.
inline constexpr uint32_t kCmdStyleOwnScrollKeys = 0x40;
// Page Up (0x21) to Down (0x28): the keys a splitter scrolls by.
inline constexpr bool KtViewIsScrollKey(unsigned vk) { return vk >= 0x21 && vk <= 0x28; }

// The mouse-pointer shape a pane asks for (WM_SETCURSOR).
enum class KtViewCursor {
    Help,          // context-help mode: the help cursor is already set
    Arrow,         // the arrow
    Default,       // the toolkit's default answer
    Command,       // the active command's cursor (KtCmd::GetCursor)
    Library21,     // cursor 21 of the cursor library
    CommandShow32, // KtCmd::ShowCursor(32)
};
// commandCursor: the active command shows a cursor of its own.
KtViewCursor KtViewChooseCursor(const KtViewInputState& state, bool commandCursor);

// The answer to a click that would activate the pane (WM_MOUSEACTIVATE):
// the toolkit's default when it keeps the pane inactive (3, or 4: and eat
// the click), else 3: a click never activates the frame by itself.
inline constexpr int kMaNoActivate = 3;
inline constexpr int kMaNoActivateAndEat = 4;
int KtViewMouseActivate(int defaultAnswer);

// The bar button command of a 3D view's render type (1715 to 1718); 0 for
// a type without one.
int KtViewRenderTypeCommand(int renderType);

// The readout-pending mark of mouse moves: set before the event is sent; a
// command that shows its own readout clears it.
bool& KtViewReadoutPending();
