/*
 * Turns one window message and a snapshot of the pane's state into a KtViewAction, then fills a
 * KtEvent from it and hands that to the command. KtViewTranslate picks a helper per message and
 * only decides; the caller carries out the steps before the event, calls KtViewFillEvent, then
 * KtViewSendToCommand, then does what follows. Cursor choice, mouse activation and render-type ids
 * are separate lookups. The one state kept between calls is the mark behind KtViewReadoutPending.
 */
#include "core/views/KtViewEvents.h"

#include "core/commands/KtCmd.h"
#include "core/entities/KtEvent.h"
#include "core/views/KtMultiViewTemplate.h"

namespace {

// Starts from a blank action, so callers add tip hiding, focus and other steps to the result;
// steps set on an earlier action are not carried over.
KtViewAction Event(KtViewOp op, unsigned message)
{
    KtViewAction action;
    action.op = op;
    action.eventMessage = message;
    action.mouse = true;
    return action;
}

KtViewAction KeyEvent(KtViewOp op, int mark, KtViewDefault after)
{
    KtViewAction action;
    action.op = op;
    action.keyData = true;
    action.keyMark = mark;
    action.defaultHandling = after;
    return action;
}

KtViewAction MouseMove(const KtViewInput& in, const KtViewInputState& state)
{
    KtViewAction action;
    // The tip goes on every move, even one the pane then ignores.
    action.hideTip = true;
    if (!state.drawingIsActive && !state.selectMoveActive)
        return action;
    // While the application is inactive the toolkit gets the move and the command does not.
    if (!state.appActive) {
        action.defaultHandling = KtViewDefault::Always;
        return action;
    }
    // The ruler point follows the pointer even when the gate or open keyboard entry keeps the move
    // from the command; the full-screen cursor does too, unless the command snaps by itself.
    action.trackCursor = true;
    action.fullScreenCursor = !state.commandAutoSnaps;
    if (state.keyboardInput || KtViewFlagsGate(state))
        return action;
    // With several buttons down the first match wins: left and right together give SendLBDrag.
    action.op = (in.keys & kEvtKeyLeft) ? KtViewOp::SendLBDrag
        : (in.keys & kEvtKeyRight)      ? KtViewOp::SendRBDrag
        : (in.keys & kEvtKeyMiddle)     ? KtViewOp::SendMBDrag
                                        : KtViewOp::SendMove;
    action.eventMessage = kWmMouseMove;
    action.mouse = true;
    action.readout = true;
    return action;
}

// WM_LBUTTONDOWN and WM_MBUTTONDOWN.
KtViewAction ButtonDown(const KtViewInputState& state, KtViewOp op, unsigned message, bool closeItem)
{
    KtViewAction action;
    if (state.helpMode) {
        action.beep = true;
        return action;
    }
    // A click refused below still hides the tip and, for the left button, closes the in-place
    // item, but it takes no focus and sends no event.
    action.closeInPlaceItem = closeItem;
    action.hideTip = true;
    if (KtViewFlagsGate(state) || state.keyboardInput)
        return action;
    action.setFocus = true;
    KtViewAction event = Event(op, message);
    event.closeInPlaceItem = action.closeInPlaceItem;
    event.hideTip = true;
    event.setFocus = true;
    return event;
}

// Unlike a single press, a double click ignores open keyboard entry and asks for default handling.
// The event carries the button-down number, so op is what marks the double click.
KtViewAction DoubleClick(const KtViewInputState& state, KtViewOp op, unsigned message)
{
    KtViewAction action;
    if (state.helpMode)
        return action;
    action.hideTip = true;
    if (KtViewFlagsGate(state))
        return action;
    action = Event(op, message);
    action.hideTip = true;
    action.defaultHandling = KtViewDefault::Always;
    return action;
}

// WM_LBUTTONUP and WM_MBUTTONUP.
KtViewAction ButtonUp(const KtViewInputState& state, KtViewOp op, unsigned message)
{
    KtViewAction action;
    if (state.helpMode)
        return action;
    // Set ahead of the refusals below, so the timer message of a running auto-scroll is sent even
    // when the command never sees the release.
    action.flushAutoScrollTimer = state.autoScrollRunning;
    if (state.keyboardInput) {
        // Keyboard entry refuses the release, with a beep unless the command has CMF_DCE.
        action.beep = (state.commandFlags & CMF_DCE) == 0;
        return action;
    }
    if (KtViewFlagsGate(state))
        return action;
    KtViewAction event = Event(op, message);
    event.flushAutoScrollTimer = action.flushAutoScrollTimer;
    return event;
}

} // namespace

// True keeps the input from the command. A KtView with flag 0x100 takes only commands with
// CMF_2DOR3D, and a CMF_3DONLY command is refused in a pane whose view flags lack the 3D bit.
bool KtViewFlagsGate(const KtViewInputState& state)
{
    if ((state.ktViewFlags & kKtViewFlag100) && !(state.commandFlags & CMF_2DOR3D))
        return true;
    return !(state.viewFlags & kViewFlag3D) && (state.commandFlags & CMF_3DONLY);
}

KtViewAction KtViewTranslate(const KtViewInput& in, const KtViewInputState& state)
{
    switch (in.message) {
    case kWmMouseMove: return MouseMove(in, state);
    case kWmLButtonDown: return ButtonDown(state, KtViewOp::SendLBDown, kWmLButtonDown, true);
    case kWmLButtonDblClk: return DoubleClick(state, KtViewOp::SendLBDoubleClick, kWmLButtonDown);
    case kWmLButtonUp: return ButtonUp(state, KtViewOp::SendLBUp, kWmLButtonUp);
    case kWmRButtonDown: {
        KtViewAction action;
        // Right clicks pass neither the flags gate nor the keyboard-entry test: help mode alone
        // stops the press, and the release is sent in any state.
        if (state.helpMode)
            return action;
        action = Event(KtViewOp::SendRBDown, kWmRButtonDown);
        action.closeInPlaceItem = true;
        action.hideTip = true;
        return action;
    }
    case kWmRButtonUp: return Event(KtViewOp::SendRBUp, kWmRButtonUp);
    case kWmMButtonDown: return ButtonDown(state, KtViewOp::SendMBDown, kWmMButtonDown, false);
    case kWmMButtonDblClk: return DoubleClick(state, KtViewOp::SendMBDoubleClick, kWmMButtonDown);
    case kWmMButtonUp: return ButtonUp(state, KtViewOp::SendMBUp, kWmMButtonUp);
    case kWmMouseWheel: {
        // The wheel reaches the command whatever events it has enabled.
        KtViewAction action = Event(KtViewOp::SendMBWheelRotate, kWmMouseMove);
        // The event carries the mouse-move number; op and the wheel delta tell it from a move.
        action.eventFlags = kEvtForced;
        action.wheel = true;
        return action;
    }
    case kWmChar: {
        KtViewAction action;
        if (state.helpMode) {
            // Help mode swallows every character; Esc (27) also ends the mode.
            action.clearHelpMode = in.key == kVkEscape;
            return action;
        }
        action.op = KtViewOp::Character;
        action.eventMessage = kWmChar;
        action.character = true;
        action.defaultHandling = KtViewDefault::WhenUnhandled;
        return action;
    }
    case kWmImeChar: {
        KtViewAction action;
        action.op = KtViewOp::Character;
        // The command sees an IME character as WM_CHAR; KtViewFillEvent looks at in.message to
        // give it a repeat of 1.
        action.eventMessage = kWmChar;
        action.character = true;
        action.defaultHandling = KtViewDefault::WhenUnhandled;
        return action;
    }
    case kWmKeyDown:
        // The press of a bound key is dropped, because the shortcut is tried on the release,
        // through tryShortCut.
        if (state.shortcutBound)
            return {};
        return KeyEvent(KtViewOp::KeyDown, 1, KtViewDefault::WhenUnhandled);
    case kWmKeyUp: {
        // A pane without a splitter scrolls itself by the keys auto-scroll
        // sends it; the keys the user presses go on to the command there.
        const bool autoScrollKey = (in.keyFlags & kKeyFlagAutoScroll) != 0;
        // In a splitter, releasing Page Down (0x22) alone sets scrollKey and sends no event; with
        // Shift it becomes a KeyUp event for the target pane's view. A command with style bit 0x40
        // gets the ordinary release below instead.
        if (KtViewIsScrollKey(in.key) && !(state.commandStyle & kCmdStyleOwnScrollKeys)
            && (state.hasSplitter || autoScrollKey)) {
            KtViewAction action;
            if (state.shift) {
                action = KeyEvent(KtViewOp::KeyUp, 1, KtViewDefault::Never);
                action.targetPane = true;
            } else {
                action.scrollKey = true;
            }
            action.targetIsThis = (in.keyFlags & kKeyFlagAutoScroll) != 0;
            return action;
        }
        KtViewAction action = KeyEvent(KtViewOp::KeyUp, 0, KtViewDefault::Never);
        // Only the two modifiers are tested here; whether the key has a binding shows when the
        // shortcut is run.
        action.tryShortCut = state.ctrl && state.shift;
        return action;
    }
    case kWmSysKeyDown:
        // A bound system key still goes to the toolkit, where a bound ordinary key is dropped.
        if (state.shortcutBound) {
            KtViewAction action;
            action.defaultHandling = KtViewDefault::Always;
            return action;
        }
        return KeyEvent(KtViewOp::SysKeyDown, 1, KtViewDefault::WhenUnhandled);
    case kWmSysKeyUp: {
        KtViewAction action = KeyEvent(KtViewOp::SysKeyUp, 1, KtViewDefault::WhenUnhandled);
        action.tryShortCut = state.ctrl && state.shift;
        return action;
    }
    case kWmTimer: {
        KtViewAction action;
        action.op = KtViewOp::SendTimerEvent;
        action.timer = true;
        action.autoScrollStep = true;
        return action;
    }
    case kWmCaptureChanged: {
        KtViewAction action;
        if (state.hasCommand)
            action.op = KtViewOp::SendCaptureChanged;
        return action;
    }
    // A message not listed gives the default action: no event and no default handling.
    default: return {};
    }
}

void KtViewFillEvent(const KtViewAction& action, const KtViewInput& in, KtView* view, KtEvent& event)
{
    // The assignment replaces whatever the event held, so it has to come before the setters.
    event = KtEvent(view, action.eventFlags);
    // The event's message word holds the message number, its argument the
    // kind; key, timer and capture events carry no message number.
    event.SetWM(action.eventMessage, kViewEventKind);
    if (action.mouse)
        event.SetMouse(in.x, in.y, in.keys);
    if (action.keyData) {
        event.SetKey(in.key, action.keyMark, in.repeat, in.keyFlags);
        // Ctrl and Shift as they were at the key.
        event.SetMouseFlags(in.keys & (kEvtKeyCtrl | kEvtKeyShift));
    }
    if (action.character)
        event.SetCharacter(in.key, in.message == kWmImeChar ? 1 : in.repeat);
    if (action.timer)
        event.SetTimer(in.timerId);
    if (action.wheel)
        event.SetWheelDelta(in.wheelDelta);
}

// Operations that give no answer count as handled (1). KtViewTranslate pairs WhenUnhandled only
// with character and key operations, which return the command's own answer, so that answer decides
// whether the toolkit follows.
int KtViewSendToCommand(KtCmd& command, KtViewOp op, KtEvent* event, PfWindow* newCapture)
{
    switch (op) {
    case KtViewOp::None: return 0;
    case KtViewOp::SendMove: command.SendMove(event); return 1;
    case KtViewOp::SendLBDrag: command.SendLBDrag(event); return 1;
    case KtViewOp::SendRBDrag: command.SendRBDrag(event); return 1;
    case KtViewOp::SendMBDrag: command.SendMBDrag(event); return 1;
    case KtViewOp::SendLBDown: command.SendLBDown(event); return 1;
    case KtViewOp::SendLBDoubleClick: command.SendLBDoubleClick(event); return 1;
    case KtViewOp::SendLBUp: command.SendLBUp(event); return 1;
    case KtViewOp::SendRBDown: command.SendRBDown(event); return 1;
    case KtViewOp::SendRBUp: command.SendRBUp(event); return 1;
    case KtViewOp::SendMBDown: command.SendMBDown(event); return 1;
    case KtViewOp::SendMBDoubleClick: command.SendMBDoubleClick(event); return 1;
    case KtViewOp::SendMBUp: command.SendMBUp(event); return 1;
    case KtViewOp::SendMBWheelRotate: command.SendMBWheelRotate(event); return 1;
    case KtViewOp::Character: return command.Character(event);
    case KtViewOp::KeyDown: return command.KeyDown(event);
    case KtViewOp::KeyUp: return command.KeyUp(event);
    case KtViewOp::SysKeyDown: return command.SysKeyDown(event);
    case KtViewOp::SysKeyUp: return command.SysKeyUp(event);
    case KtViewOp::SendTimerEvent: return command.SendTimerEvent(event);
    case KtViewOp::SendCaptureChanged: command.SendCaptureChanged(event, newCapture); return 1;
    }
    return 0;
}

// The order of the tests is the priority: help mode beats an inactive application, and both beat
// whatever the command wants.
KtViewCursor KtViewChooseCursor(const KtViewInputState& state, bool commandCursor)
{
    if (state.helpMode)
        return KtViewCursor::Help;
    if (!state.appActive)
        return KtViewCursor::Arrow;
    if (state.drawingIsActive)
        return commandCursor ? KtViewCursor::Command : KtViewCursor::Default;
    // Over a pane of another drawing.
    if (state.commandFlags & CMF_BASE)
        return KtViewCursor::Arrow;
    // Reached only without CMF_BASE: a command with both flags has already got the arrow.
    if (!(state.commandFlags & CMF_ANYDRAWING))
        return KtViewCursor::Library21;
    return commandCursor ? KtViewCursor::CommandShow32 : KtViewCursor::Arrow;
}

int KtViewMouseActivate(int defaultAnswer)
{
    // A default of 1 becomes 3, while 3 and 4 pass unchanged.
    return defaultAnswer == kMaNoActivate || defaultAnswer == kMaNoActivateAndEat ? defaultAnswer : kMaNoActivate;
}

// The ids follow no fixed offset: type 3 gives 1717 and type 6 gives 1718, while 4 and 5 have no
// button and give 0.
int KtViewRenderTypeCommand(int renderType)
{
    switch (renderType) {
    case 1: return 1715;
    case 2: return 1716;
    case 3: return 1717;
    case 6: return 1718;
    default: return 0;
    }
}

// Returns a reference to one mark shared by all panes, so the sender and the command read and
// write the same value.
bool& KtViewReadoutPending()
{
    static bool pending = false;
    return pending;
}
