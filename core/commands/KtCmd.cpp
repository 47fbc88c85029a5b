/*
 * Carries an interactive drawing command from Init to its end and gives it default behaviour.
 * Events come in through the Send methods, which mostly check m_eventMask before calling the
 * matching handler. The handlers gather points: SnapXYZ turns a mouse position into a world point,
 * writes it back into the event and, on request, stores it with SaveXYZ in m_saves and the last
 * points. The command can be released while its own methods are still on the call stack, so
 * Running guards delay the deletion and later steps test m_released. Wait runs a nested event loop
 * that End, Restart or a cancel brings to its end.
 */
#include "core/commands/KtCmd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtCursors.h"
#include "core/commands/CAD_Lock.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfGdiTypes.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kKeyEscape = 27;
constexpr unsigned kKeyEquals = '=';
constexpr unsigned kKeyAt = '@';
constexpr unsigned kVkDelete = 0x2E;
constexpr int kCmdIdExpressionCalculator = 399;
constexpr int kCmdIdOpenMacroFile = 376;
constexpr int kCmdCodeProgram = 5;
constexpr uint32_t kAppFlagAtIsKey = 0x1;
constexpr unsigned kPromptFlags = 0x500; // an information text into the prompt pane
constexpr size_t kPromptSize = 1024;
constexpr size_t kMessageSize = 256;
constexpr unsigned kCommandNameSize = 32;
// Snap requests of the base handlers.
constexpr uint32_t kSnapHover = 0x2200000;
// Made of request bits named further down: kSnapQuiet, kSnapKeepLast, kSnapNoSpot and kSnapObject.
// A press therefore tries object snap but leaves no spot mark. The hover value above is
// kSnapNoVerify with kSnapHoverMode, so hovering skips SnapVerify.
constexpr uint32_t kSnapPress = 0x1410002;
constexpr uint32_t kSnapFlagNoPressSnap = 0x8000;

// The buffer starts zeroed, so a load that writes nothing yields an empty string.
std::string LoadText(unsigned id)
{
    char buffer[kMessageSize] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// Returns an empty string when there is no command table, the id is 0 or the lookup fails; callers
// use that to fall back on another text. size is the whole room handed to the lookup.
std::string CommandText(int id, int kind, unsigned size)
{
    KtAppCommands* commands = KtGetAppCommands();
    if (!commands || id == 0)
        return {};
    std::string buffer(size, '\0');
    if (!commands->GetCommandString(id, kind, buffer.data(), size, nullptr, 5))
        return {};
    // Cuts the string at its first zero byte. Without this it would keep its full size, and the
    // trailing zeros would end up inside any text joined from it.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

} // namespace

// Stops the build if one of these constants drifts from the string id it is built on.
static_assert(kCmdWaitCancel == KtStatusMake(kIdsUserCanceledOperation, kMsgWarning));
static_assert(kCmdPromptReady == kIdsReady);

// A command starts on the view that is active when it is constructed. Without one, both pointers
// stay null, so later code tests them before use; TakeView replaces them as events arrive.
KtCmd::KtCmd()
{
    KtCmdHost& host = KtGetCmdHost();
    m_view = host.ActiveView();
    m_dwg = m_view ? host.DrawingOf(m_view) : nullptr;
}

KtCmd::~KtCmd() = default;

// The last guard to leave carries out a deletion that Release had to put off. Character calling
// SendEnd holds two guards: a release inside End survives the inner guard (2 to 1) and is carried
// out by the outer one (1 to 0). No member may be touched once the outermost guard is gone.
KtCmd::Running::~Running()
{
    KtCmd* command = m_command;
    if (--command->m_running == 0 && command->m_released)
        delete command;
}

// Takes over a command created with new. It is deleted at once if no guard is active, otherwise
// when the last guard leaves, so the caller must not use the pointer afterwards. Clearing m_stack
// keeps a method that is still running from popping the stack.
void KtCmd::Release(KtCmd* command)
{
    if (!command)
        return;
    command->m_released = true;
    command->m_stack = nullptr;
    if (command->m_running == 0)
        delete command;
}

void KtCmd::SetEnableFlag(int on, uint32_t bits)
{
    if (on)
        m_eventMask |= bits;
    else
        m_eventMask &= ~bits;
}

// A null event keeps the current view and drawing, while an event without a view clears both, so
// the two members stay a matching pair.
void KtCmd::TakeView(const KtEvent* event)
{
    if (!event)
        return;
    m_view = event->GetView();
    m_dwg = m_view ? KtGetCmdHost().DrawingOf(m_view) : nullptr;
}

// ---- Life cycle ----

int KtCmd::Init(unsigned, long)
{
    // kCmdFlagNoSnapDefaults only cancels kCmdFlagDrawing; a command with kCmdStyleDrawing gets
    // the drawing defaults in either case.
    const bool drawing = ((m_commandFlags & kCmdFlagDrawing) && !(m_commandFlags & kCmdFlagNoSnapDefaults)) ||
        (m_commandStyle & kCmdStyleDrawing);
    if (drawing) {
        SetSnapDefault(1);
        CAD_AppRestoreFocus();
        // The focus given back may have activated another window, which
        // ended this command: it takes no more part.
        if (m_released)
            return 0;
        EnableKeyboardXYZ(3);
    } else if (m_previous) {
        // A command that does not draw keeps the snap flags of the command before it, and takes
        // the user's settings from the stack only when there is none.
        m_snapFlags = m_previous->GetSnapFlags();
    } else if (m_stack) {
        m_snapFlags = m_stack->GetUserSnap();
    }
    // The XOR leaves the navigation bit set only when exactly one of the two commands navigates
    // the view. Going from one navigating command to another therefore does not refresh the bars,
    // while changing between kinds does.
    if (!m_previous || ((m_previous->GetCommandFlags() ^ m_commandFlags) & kCmdFlagViewNavigation))
        KtGetCmdHost().BarsUpdateState();
    return 1;
}

// Aligns the view's working plane with the drawing's user coordinate system, then opens the undo
// step under the command id. Either part is skipped when the pointers it needs are null.
void KtCmd::Start()
{
    if (m_view && m_dwg) {
        AcGePoint3d origin;
        AcGeVector3d xAxis, yAxis, zAxis;
        m_dwg->UCS().getCoordSystem(origin, xAxis, yAxis, zAxis);
        m_view->SetPlaneUC(AcGePlane(origin, xAxis, yAxis));
    }
    if ((m_commandFlags & kCmdFlagUndoStep) && m_dwg)
        m_dwg->UndoOpen(m_commandId);
}

void KtCmd::Restart()
{
    // For commands with this style, a restart during a wait only finishes the wait; the command
    // carries on from where it called Wait.
    if ((m_commandStyle & kCmdStyleRestartEndsWait) && m_waiting) {
        m_waiting = 0;
        return;
    }
    // Start opens the undo step itself, so the other branch does so only when Start is not run.
    // Doing both would open it twice.
    if (m_commandStyle & kCmdStyleRestartStarts)
        Start();
    else if ((m_commandFlags & kCmdFlagUndoStep) && m_dwg)
        m_dwg->UndoOpen(m_commandId);
}

// A waiting command needs two calls: the first only clears m_waiting so that Wait returns, the
// second really ends the command.
void KtCmd::End(unsigned wParam, long lParam)
{
    if (m_released)
        return; // ended already: nothing more of it runs
    if (m_waiting) {
        m_waiting = 0;
        return;
    }
    KtCmdHost& host = KtGetCmdHost();
    // The rubber band and the controls are cleared before Destroy, because Destroy may take the
    // command off the stack.
    Unrubberband(m_view, 0);
    if ((m_commandStyle & kCmdStyleEndDestroysControls) && KtEditBarFace())
        KtEditBarFace()->DestroyControls();
    if (m_commandFlags & kCmdFlagViewNavigation)
        host.BarsUpdateState();
    Destroy(wParam, lParam);
}

// Does nothing for a resident command, which stays in place, or for one already released.
void KtCmd::Destroy(unsigned wParam, long lParam)
{
    if (m_released || (m_commandFlags & kCmdFlagResident))
        return;
    KtCmdHost& host = KtGetCmdHost();
    if (KtView* active = host.ActiveView(); active && !(m_commandFlags & kCmdFlagKeepSpots)) {
        if (KtDwg* dwg = host.DrawingOf(active))
            dwg->SpotClearAll(true);
        host.EnableFullScreenCursor(false);
    }
    // The earlier command gets the last points before the pop, so it can continue from the point
    // reached here.
    if ((m_commandFlags & kCmdFlagHandBackLast) && m_previous)
        m_previous->SetLastPoints(m_lastCount, m_lastPoints);
    // Only the active command may pop, otherwise another command would be taken off the stack. The
    // pop is the last step, so no member is read after it.
    if (KtCmdStack* stack = m_stack; stack && stack->GetActiveCommand() == this)
        stack->Pop(wParam, lParam);
}

KtDbEntity* KtCmd::AddEntity(KtEvent*, unsigned) { return nullptr; }


// ---- The rubber band is in KtRubberband.cpp ----

// ---- Enabling ----

void KtCmd::EnableKeyboardXYZ(unsigned mode)
{
    if (m_stack)
        m_stack->EnableKeyboardInput(mode);
}

void KtCmd::EnableSnap(int on)
{
    m_snapEnabled = on;
    ShowCursor(0);
}

void KtCmd::InitKeyFlags() { m_keyFlags[0] = m_keyFlags[1] = m_keyFlags[2] = 0; }

// ---- Prompts ----

void KtCmd::SetMsgCommand(int id)
{
    m_msgCommand = id;
    ShowMsg();
}

void KtCmd::SetMsgModifiers(unsigned id)
{
    m_msgModifiers = id;
    ShowMsg();
}

void KtCmd::SetMsgSnap(unsigned id)
{
    m_msgSnap = id;
    ShowMsg();
}

void KtCmd::SetMsgPrompt(unsigned id)
{
    m_prompt = id;
    ShowMsg();
}

int KtCmd::IsAutoSnap() { return KtIni::GetBool(kAutoSnap) ? 1 : 0; }

// Picks one text by priority: a held notice, the macro line, the snap text around the prompt, then
// the prompt with an optional command name. Prompt id 0 sends nothing and leaves the pane as it
// is.
void KtCmd::ShowMsg()
{
    if (m_prompt == 0)
        return;
    // A held notice (what an import left out) stands over the prompt until
    // the user starts the next command.
    if (const char* held = CAD_MsgHeldStatus(); held[0]) {
        CAD_MsgDispatchText(kPromptFlags, held);
        return;
    }
    KtCmdHost& host = KtGetCmdHost();
    const bool resident = (m_commandFlags & kCmdFlagResident) != 0;
    // A command started over one that shows the macro prompt goes on showing the macro line,
    // unless it is resident.
    if (m_prompt == kCmdPromptMacro || (m_previous && m_previous->GetPrompt() == kCmdPromptMacro && !resident)) {
        CAD_MsgDispatchText(kPromptFlags, host.MacroLine().c_str());
        return;
    }
    const std::string prompt = LoadText(m_prompt);
    std::string text;
    // With snap text "S" and prompt "P" the pane shows "S(P)". Otherwise it shows "[Name] P", or
    // plain "P" when the name is switched off or not found.
    if (m_msgSnap && m_snapEnabled && m_stack && m_stack->IsKeyboardInput()) {
        text = LoadText(m_msgSnap) + "(" + prompt + ")";
    } else {
        const std::string name =
            KtIni::GetBool(kDisplayMessageTool) ? CommandText(m_msgCommand, 3, kCommandNameSize) : std::string();
        text = name.empty() ? prompt : "[" + name + "] " + prompt;
    }
    // Keeps the text and its terminator within kPromptSize: 1024 characters are cut to 1023.
    if (text.size() >= kPromptSize)
        text.resize(kPromptSize - 1);
    CAD_MsgDispatchText(kPromptFlags, text.c_str());
}

// ---- Snap modes, locks, snap keys and the cursor are in KtCmdSnapModes.cpp ----

// ---- Keys ----

int KtCmd::Character(KtEvent* event)
{
    if (!event)
        return 0;
    // SendEnd below can release this command, so the guard must cover the whole method.
    Running running(this);
    KtCmdHost& host = KtGetCmdHost();
    const unsigned ch = event->GetKey();
    if (ch == kKeyEscape) {
        // While waiting, Escape only raises m_cancelWait, which the loop in Wait reads after its
        // current step. SendEnd would have no effect then, because Wait has switched the end event
        // off.
        if (m_waiting)
            m_cancelWait = 1;
        else
            SendEnd(0, 0);
        return 1;
    }
    if (ch == kKeyEquals) {
        host.CommandSend(kCmdIdExpressionCalculator, kCmdCodeProgram, 0, 0);
        return 1;
    }
    if (ch == kKeyAt) {
        KtAppCommands* commands = KtGetAppCommands();
        // The character opens a macro file unless the application claims it as an ordinary key or
        // a macro is running; in those cases it goes on to MapCharacter.
        const bool atIsKey = (commands && (commands->AppFlags() & kAppFlagAtIsKey)) || host.IsMacroRunning();
        if (!atIsKey) {
            host.CommandSend(kCmdIdOpenMacroFile, kCmdCodeProgram, 0, 0);
            return 1;
        }
    }
    return MapCharacter(ch) ? 1 : 0;
}

// Delete removes the selection only in a drawing command; elsewhere it is looked up as a shortcut
// like other keys.
int KtCmd::KeyUp(KtEvent* event)
{
    if (!event)
        return 0;
    KtCmdHost& host = KtGetCmdHost();
    if (IsDrawingCommand() && event->GetKey() == kVkDelete)
        return host.DeleteSelection(event->GetView());
    return host.RunShortCutCommand(event);
}

// ---- Mouse ----

void KtCmd::PreMove(KtEvent* event)
{
    // SendMove comes here when Move is not enabled, so the cursor still gives snap feedback before
    // the command takes moves.
    if (m_snapEnabled)
        SnapXYZ(event, kSnapHover, 0);
}

// Handles only the press for the first point. It records where the button went down, then enables
// dragging and turns further presses off, so the next step is a drag or a release. If the press
// snap fails, nothing changes and the user can press again.
void KtCmd::LBDown(KtEvent* event)
{
    if (!event || !IsDrawingCommand() || m_savedCount != 0)
        return;
    if ((m_snapFlags & kSnapFlagNoPressSnap) || SnapXYZ(event, kSnapPress, 0)) {
        m_pressX = event->GetMouseX();
        m_pressY = event->GetMouseY();
        m_dragState = 0;
        EnableLBDrag(1);
        EnableLBDown(0);
    }
}

// m_savedCount selects the phase. With no point saved, a real drag turns the press into the first
// point; with one saved, dragging acts like a move; with more, the drag is noted and its events
// are switched off.
void KtCmd::LBDrag(KtEvent* event)
{
    if (!event)
        return;
    if (m_savedCount == 0) {
        if (IsDrag(event, 1)) {
            // A copy placed at the press position makes the first point fall where the button went
            // down, not where the drag was detected. The caller's event stays unchanged, and the
            // beep is off only for this made-up release.
            KtEvent press = *event;
            press.SetMousePoint(m_pressX, m_pressY);
            KtCmdHost& host = KtGetCmdHost();
            host.SetSystemBeep(false);
            SendLBUp(&press);
            host.SetSystemBeep(true);
        }
    } else if (m_savedCount == 1) {
        SendMove(event);
    } else {
        m_dragState = 1;
        EnableLBDrag(0);
    }
}

// Follows the same phases as LBDrag for the right button, with drag state 2 instead of 1.
void KtCmd::RBDrag(KtEvent* event)
{
    if (!event)
        return;
    if (m_savedCount == 0) {
        if (IsDrag(event, 2)) {
            KtEvent press = *event;
            press.SetMousePoint(m_pressX, m_pressY);
            KtCmdHost& host = KtGetCmdHost();
            host.SetSystemBeep(false);
            SendRBUp(&press);
            host.SetSystemBeep(true);
        }
    } else if (m_savedCount == 1) {
        SendMove(event);
    } else {
        m_dragState = 2;
        EnableRBDrag(0);
    }
}

// Once a drag is recognised it stays one until m_dragState is reset, even if the mouse returns to
// the press point.
int KtCmd::IsDrag(KtEvent* event, unsigned button)
{
    if (m_dragState)
        return 1;
    if (!event)
        return 0;
    const long long radius = KtIni::GetIndex(kDragRadius);
    // The differences are taken in 64 bits so that extreme coordinates cannot overflow. The larger
    // axis decides: with radius 4, a press at (100,100) and the mouse at (103,104), max(3,4)
    // reaches 4 and it is a drag; at (103,103) it is not.
    const long long dx = std::llabs(static_cast<long long>(event->GetMouseX()) - m_pressX);
    const long long dy = std::llabs(static_cast<long long>(event->GetMouseY()) - m_pressY);
    if (std::max(dx, dy) >= radius) {
        m_dragState = static_cast<int>(button & 3);
        return 1;
    }
    return 0;
}

// Replays the current cursor position as a move, or as a drag while the primary button is held.
// kEvtForced stops SnapXYZ from treating the unmoved point as unchanged, so the hover feedback is
// drawn again.
void KtCmd::ForceMove(KtView* view)
{
    Running running(this);
    KtCmdHost& host = KtGetCmdHost();
    KtEvent event(view, kEvtForced);
    int x = 0, y = 0;
    host.CursorPosition(event.GetView(), x, y);
    event.SetMouse(x, y, 0);
    if (host.IsPrimaryButtonDown()) {
        event.SetMouseFlags(kEvtKeyLeft);
        SendLBDrag(&event);
    } else {
        SendMove(&event);
    }
}

// ---- Dispatch ----

void KtCmd::SendCaptureChanged(KtEvent* event, PfWindow* window)
{
    Running running(this);
    TakeView(event);
    CaptureChanged(window);
}

void KtCmd::SendEnd(unsigned wParam, long lParam)
{
    Running running(this);
    if (m_eventMask & kCmdEvtEnd)
        End(wParam, lParam);
}

void KtCmd::SendMove(KtEvent* event)
{
    Running running(this);
    if (Allowed(event, m_eventMask, kCmdEvtMove))
        Move(event);
    else
        PreMove(event);
}

int KtCmd::SendTimerEvent(KtEvent* event)
{
    Running running(this);
    TakeView(event);
    return Allowed(event, m_eventMask, kCmdEvtTimer) ? TimerEvent(event) : 0;
}

// Feeds a point in as if it had been clicked. Without a device point the current cursor position
// is used, and the state of Ctrl and Shift is carried along.
void KtCmd::SendXYZ(const int* point, const KtGePoint3d* world)
{
    Running running(this);
    KtCmdHost& host = KtGetCmdHost();
    KtEvent event(host.ActiveView(), kEvtWorldPoint);
    int x = 0, y = 0;
    if (point) {
        x = point[0];
        y = point[1];
    } else {
        host.CursorPosition(event.GetView(), x, y);
    }
    unsigned keys = 0;
    if (host.IsCtrlDown())
        keys |= kEvtKeyCtrl;
    if (host.IsShiftDown())
        keys |= kEvtKeyShift;
    event.SetMouse(x, y, keys);
    if (world)
        event.SetWorldPoint(*world);
    // A command that saves a single point takes it on the press. Others receive it as the release
    // that ends a drag, so the drag state is set and the release event enabled first, because
    // SendLBUp would drop it if the mask refused it.
    if (m_maxSaves == 1) {
        SendLBDown(&event);
    } else {
        m_dragState = 1;
        EnableLBUp(1);
        SendLBUp(&event);
    }
}

void KtCmd::SendLBDoubleClick(KtEvent* event)
{
    Running running(this);
    LBDoubleClick(event);
}

void KtCmd::SendLBDown(KtEvent* event)
{
    Running running(this);
    TakeView(event);
    if (Allowed(event, m_eventMask, kCmdEvtLBDown))
        LBDown(event);
}

void KtCmd::SendLBDrag(KtEvent* event)
{
    Running running(this);
    if (Allowed(event, m_eventMask, kCmdEvtLBDrag))
        LBDrag(event);
}

// Unlike SendLBDown, this leaves m_view alone, so a release does not switch the command to the
// event's view. Without an active view the release is dropped.
void KtCmd::SendLBUp(KtEvent* event)
{
    Running running(this);
    if (Allowed(event, m_eventMask, kCmdEvtLBUp) && KtGetCmdHost().ActiveView())
        LBUp(event);
}

void KtCmd::SendMBDoubleClick(KtEvent* event)
{
    Running running(this);
    MBDoubleClick(event);
}

void KtCmd::SendMBDown(KtEvent* event)
{
    Running running(this);
    TakeView(event);
    if (Allowed(event, m_eventMask, kCmdEvtMBDown))
        MBDown(event);
}

void KtCmd::SendMBDrag(KtEvent* event)
{
    Running running(this);
    if (Allowed(event, m_eventMask, kCmdEvtMBDrag))
        MBDrag(event);
}

void KtCmd::SendMBUp(KtEvent* event)
{
    Running running(this);
    if (Allowed(event, m_eventMask, kCmdEvtMBUp) && KtGetCmdHost().ActiveView())
        MBUp(event);
}

void KtCmd::SendMBWheelRotate(KtEvent* event)
{
    Running running(this);
    TakeView(event);
    if (Allowed(event, m_eventMask, kCmdEvtWheel))
        MBWheelRotate(event);
}

void KtCmd::SendRBDown(KtEvent* event)
{
    Running running(this);
    TakeView(event);
    if (Allowed(event, m_eventMask, kCmdEvtRBDown))
        RBDown(event);
}

void KtCmd::SendRBDrag(KtEvent* event)
{
    Running running(this);
    if (Allowed(event, m_eventMask, kCmdEvtRBDrag))
        RBDrag(event);
}

void KtCmd::SendRBUp(KtEvent* event)
{
    Running running(this);
    if (Allowed(event, m_eventMask, kCmdEvtRBUp) && KtGetCmdHost().ActiveView())
        RBUp(event);
}

// Calls End directly, not through SendEnd, so it works even while the end event is switched off.
// During a wait it therefore finishes the wait.
void KtCmd::Command(int id, unsigned, long)
{
    Running running(this);
    if (id == kCmdIdEnd)
        End(0, 0);
}

void KtCmd::ClearLastSpot()
{
    if (m_dwg)
        m_dwg->SpotDeleteLast(true);
}

// Keeps at most two points, taken from the front of the array; points must hold at least that
// many.
void KtCmd::SetLastPoints(unsigned count, const KtGePoint3d* points)
{
    m_lastCount = std::min(count, 2u);
    for (unsigned i = 0; i < m_lastCount; ++i)
        m_lastPoints[i] = points[i];
}

// An index out of range gives null. The control stays owned by the edit bar, so the caller must
// not delete it.
KtCtl* KtCmd::GetControl(int index) const
{
    const auto& controls = m_editBar.set.controls;
    if (index < 0 || static_cast<size_t>(index) >= controls.size())
        return nullptr;
    return controls[static_cast<size_t>(index)].get();
}

// ---- Modal wait ----

KtStatus KtCmd::Wait()
{
    // Anything run by the nested loop may release this command; the guard keeps the object alive
    // so that m_released can still be read below.
    Running running(this);
    KtCmdHost& host = KtGetCmdHost();
    PfUi& ui = PfGetUi();
    // m_waiting must be set before the call, otherwise the loop is never entered and the result is
    // kCmdWaitOk at once.
    KtStatus result = kCmdWaitOk;
    const bool endEnabled = (m_eventMask & kCmdEvtEnd) != 0;
    // End events are held back during the wait and restored afterwards to whatever they were
    // before.
    EnableEnd(0);
    long idleCount = 0;
    bool idle = true;
    while (m_waiting && result == kCmdWaitOk && !m_released) {
        m_cancelWait = 0;
        // OnIdle is called with a rising count until it reports no more work. After that it rests
        // until the loop step reports Idle or Handled, and a handled event also restarts the count
        // at 0.
        if (idle && !host.OnIdle(idleCount++))
            idle = false;
        switch (ui.NestedLoopStep()) {
        case PfLoopStep::Idle:
            idle = true;
            break;
        case PfLoopStep::Handled:
            idle = true;
            idleCount = 0;
            break;
        // A request to close ends the wait as a cancel, and a running macro is stopped too, so
        // that it does not go on feeding input.
        case PfLoopStep::CloseRequest:
            if (host.IsMacroRunning())
                host.AbortMacro();
            result = kCmdWaitCancel;
            break;
        case PfLoopStep::Quit:
            result = kCmdWaitCancel;
            break;
        }
        if (m_cancelWait)
            result = kCmdWaitCancel;
    }
    if (m_released && m_waiting && result == kCmdWaitOk)
        result = kCmdWaitCancel; // ended for good while it still waited
    m_cancelWait = 0;
    // The wait is over however it ended: a later Escape or End ends the
    // command instead of a wait that no longer runs.
    m_waiting = 0;
    if (!m_released)
        EnableEnd(endEnabled ? 1 : 0);
    return result;
}

// ---- Context menu ----

void KtCmd::CreateContextMenu()
{
    m_menu.clear();
    m_hasMenu = 1;
}

void KtCmd::AppendContextMenu(int id, unsigned flags)
{
    AppendContextMenu(id, flags, std::string());
}

// The first entry creates the menu, so CreateContextMenu is needed beforehand only to discard
// existing entries.
void KtCmd::AppendContextMenu(int id, unsigned flags, const std::string& text)
{
    if (!m_hasMenu)
        CreateContextMenu();
    m_menu.push_back(ContextItem{id, flags, text, {}});
}

// An empty popup is refused because DisplayContextMenu recognises a popup by its entries and would
// treat an empty one as a command row.
void KtCmd::AppendContextPopup(const std::string& title, std::vector<ContextItem> items)
{
    if (items.empty())
        return;
    if (!m_hasMenu)
        CreateContextMenu();
    ContextItem item;
    item.text = title;
    item.popup = std::move(items);
    m_menu.push_back(std::move(item));
}

// Removes all top-level entries with this id; entries inside a popup are not searched.
void KtCmd::DeleteContextMenu(int id, unsigned)
{
    std::erase_if(m_menu, [id](const ContextItem& item) { return item.id == id; });
}

void KtCmd::DestroyContextMenu()
{
    m_menu.clear();
    m_hasMenu = 0;
}

// Returns the chosen value when flag is set. Otherwise it sends a positive choice as a command and
// returns 0. It also returns 0 without a menu, and -1 in context help mode, where the menu is
// kept.
int KtCmd::DisplayContextMenu(PfWindow* window, int flag)
{
    KtCmdHost& host = KtGetCmdHost();
    host.HideTip();
    if (!m_hasMenu)
        return 0;
    if (host.IsContextHelpMode()) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        return -1;
    }
    KtAppCommands* commands = KtGetAppCommands();
    // The lambda receives itself as self, since it cannot name itself; that lets it convert popups
    // nested to any depth.
    const auto convert = [&](const auto& self, const std::vector<ContextItem>& entries) -> std::vector<KtCmdMenuItem> {
        std::vector<KtCmdMenuItem> rows;
        for (const ContextItem& entry : entries) {
            KtCmdMenuItem item;
            item.id = entry.id;
            if (!entry.popup.empty()) {
                item.text = entry.text;
                item.popup = self(self, entry.popup);
                rows.push_back(std::move(item));
                continue;
            }
            // An entry without its own text shows the one registered for its command id.
            item.text = entry.text.empty() ? CommandText(entry.id, 1, kMessageSize) : entry.text;
            item.grayed =
                (entry.flags & kCmdMenuGrayed) || (commands && commands->IsCommandDisabled(entry.id, 5) != 0);
            item.checked = (entry.flags & kCmdMenuChecked) != 0;
            item.isDefault = (entry.flags & kCmdMenuDefault) != 0;
            rows.push_back(std::move(item));
        }
        return rows;
    };
    std::vector<KtCmdMenuItem> items = convert(convert, m_menu);
    int x = 0, y = 0;
    host.CursorPosition(m_view, x, y);
    const int chosen = host.TrackContextMenu(window, items, x + 2, y + 2);
    // The menu serves for one display, whether or not something was chosen, and must be built
    // again for the next.
    DestroyContextMenu();
    if (flag)
        return chosen;
    if (chosen > 0)
        host.CommandSend(chosen, 0, 0, 0);
    return 0;
}

// ---- Saved points ----

namespace {

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// Snap requests.
constexpr unsigned long kSnapObject = 0x2;
// These bits belong to the mode argument of SnapXYZ. SnapDCtoWC takes a different word built from
// kSnapFlag bits; kSnapQuiet alone is copied from one to the other.
constexpr unsigned long kSnapNoSpot = 0x10000;
constexpr unsigned long kSnapAfterFirst = 0x40000;
constexpr unsigned long kSnapSave = 0x80000;
constexpr unsigned long kSnapNone = 0x100000;
constexpr unsigned long kSnapHoverMode = 0x200000;
constexpr unsigned long kSnapKeepLast = 0x400000;
constexpr unsigned long kSnapSaveLast = 0x800000;
constexpr unsigned long kSnapQuiet = 0x1000000;
constexpr unsigned long kSnapNoVerify = 0x2000000;
constexpr unsigned long kSnapEraseRubberband = 0x8000000;
constexpr unsigned long kSnapUserCoordinates = 0x10000000;
constexpr unsigned long kSnapReleaseAxisLock = 0x20000;
// Snap flags of a hover snap: with AutoSnap object snap, the lock and the
// engine's quiet hover bits; without it only the grid.
constexpr unsigned long kSnapHoverAuto = 0x1200003;
constexpr unsigned long kSnapHoverGrid = 0x6;
constexpr uint32_t kAppFlag3D = 0x200;
constexpr unsigned kShowCursorForce = 32;
// Last-point flag: no last-point marks around the change.
constexpr unsigned kLastPointsQuiet = 0x4;
constexpr unsigned kDrawXor = 0x80;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

// Sets the count without writing any slot. Lowering it drops the newest points; raising it brings
// back whatever the slots still hold.
void KtCmd::InitSave(unsigned count)
{
    if (m_dwg)
        m_dwg->SpotClearAll(true);
    m_savedCount = std::min(count, 8u);
}

void KtCmd::SaveXYZ(KtEvent* event, unsigned flags, const KtSnap* snap)
{
    if (!event)
        return;
    if (m_savedCount >= 8) {
        WarningSound();
        return;
    }
    KtSave& save = m_saves[m_savedCount];
    // The slot is reset first, so reference points from an earlier use do not survive when no snap
    // record is given.
    save = KtSave{};
    save.kind = kSavePoint;
    save.x = event->GetMouseX();
    save.y = event->GetMouseY();
    save.world = event->WorldPoint();
    if (snap) {
        save.reference1 = snap->reference1;
        save.reference2 = snap->reference2;
        save.snapFlags = snap->flags & 0xF;
    } else {
        save.snapFlags = kSnapDevice | kSnapWorld;
    }
    ++m_savedCount;
    if (flags & 0x1)
        SaveLastXYZ(save.world, 0);
}

// The limit is tested here as well because SaveXYZ does not report a refusal. Without the test, a
// ninth save would relabel the eighth point as an entity.
void KtCmd::SaveEntity(KtEvent* event, KtDbEntity* entity, unsigned flags)
{
    if (!event)
        return;
    if (m_savedCount >= 8) {
        WarningSound();
        return;
    }
    SaveXYZ(event, flags, nullptr);
    m_saves[m_savedCount - 1].kind = kSaveEntity;
    m_saves[m_savedCount - 1].entity = entity;
}

// The rubber band draws straight from m_polyPoints, so its pointer must be renewed whenever the
// vector is reassigned. Old points are lost, and capacity 0 detaches the band.
void KtCmd::SetPolyBuffer(unsigned capacity)
{
    m_polyCapacity = capacity;
    m_polyPoints.assign(capacity, KtGePoint3d());
    m_rubber.poly.m_points = capacity ? m_polyPoints.data() : nullptr;
    m_rubber.poly.m_count = 0;
}

std::vector<KtGePoint3d> KtCmd::PolyPoints() const
{
    const size_t n = std::min<size_t>(m_rubber.poly.m_count, m_polyPoints.size());
    return std::vector<KtGePoint3d>(m_polyPoints.begin(), m_polyPoints.begin() + static_cast<std::ptrdiff_t>(n));
}

// Accepts a point only while the rubber band uses this buffer and m_savedCount equals the poly
// count, because the two must advance together.
void KtCmd::SavePolyXYZ(KtEvent* event, unsigned flags)
{
    if (!event)
        return;
    // The buffer's room bounds the points; beyond it a point is refused.
    const uint32_t count = m_rubber.poly.m_count;
    if (m_rubber.poly.m_points != m_polyPoints.data() || count >= m_polyCapacity || m_savedCount != count) {
        WarningSound();
        return;
    }
    m_polyPoints[count] = event->WorldPoint();
    m_rubber.poly.m_count = count + 1;
    ++m_savedCount;
    if (flags & 0x1)
        SaveLastXYZ(event->WorldPoint(), 0);
}

void KtCmd::SaveXYZFromPrev(unsigned count)
{
    count = std::min(count, 8u);
    m_savedCount = count;
    if (!m_previous)
        return;
    for (unsigned i = 0; i < count; ++i)
        m_saves[i] = m_previous->GetSave(i);
}

// Flag 0x2 silences the beep for a normal step back; with nothing saved it beeps regardless. The
// newest last point goes along with the saved one.
void KtCmd::UnsaveXYZ(unsigned flags)
{
    if (!(flags & 0x2))
        WarningSound();
    if (m_savedCount == 0)
        WarningSound();
    else
        --m_savedCount;
    if (m_lastCount > 0)
        --m_lastCount;
}

// Rebuilds the last points from the buffer, since dropping one would leave a single point where
// two are still known. After removing P3 from P0 to P3, left is 3 and the last points become P1
// and P2.
void KtCmd::UnsavePolyXYZ(unsigned)
{
    if (m_savedCount == 0 || m_rubber.poly.m_count == 0 || m_rubber.poly.m_points != m_polyPoints.data()) {
        WarningSound();
        return;
    }
    --m_savedCount;
    const size_t left = --m_rubber.poly.m_count;
    if (left == 0) {
        m_lastCount = 0;
    } else if (left == 1) {
        m_lastPoints[0] = m_polyPoints[0];
        m_lastCount = 1;
    } else {
        m_lastPoints[0] = m_polyPoints[left - 2];
        m_lastPoints[1] = m_polyPoints[left - 1];
        m_lastCount = 2;
    }
}

// Keeps the two newest points, oldest first: after A and B, saving C leaves B and C. The marks are
// drawn in XOR mode, so the old ones are taken away before the points change and the new ones
// drawn afterwards.
void KtCmd::SaveLastXYZ(const KtGePoint3d& point, unsigned flags)
{
    const bool shown = ShowsLastPoints(flags);
    if (shown)
        DrawLastPointMarks(true);
    if (m_lastCount == 0) {
        m_lastPoints[0] = point;
        m_lastCount = 1;
    } else if (m_lastCount == 1) {
        m_lastPoints[1] = point;
        m_lastCount = 2;
    } else {
        m_lastPoints[0] = m_lastPoints[1];
        m_lastPoints[1] = point;
    }
    if (shown)
        DrawLastPointMarks(false);
}

// Drops the newest point by count alone; of A and B, A remains in slot 0.
void KtCmd::UnsaveLastXYZ(unsigned flags)
{
    if (m_lastCount == 0)
        return;
    const bool shown = ShowsLastPoints(flags);
    if (shown)
        DrawLastPointMarks(true);
    --m_lastCount;
    if (shown)
        DrawLastPointMarks(false);
}

bool KtCmd::ShowsLastPoints(unsigned flags) const
{
    return !(flags & kLastPointsQuiet) && KtIni::GetBool(kDisplayLastPoint);
}

// Goes through the views of the drawing and skips those that give no device context. ReleaseDC is
// reached only after a successful GetDC, so the two stay paired.
void KtCmd::DrawLastPointMarks(bool erase)
{
    KtDrawViewIteration views = CAD_FirstDwgDrawView(m_dwg, 0);
    for (KtView* view = CAD_NextDrawView(views); view; view = CAD_NextDrawView(views)) {
        KtDC* dc = view->GetKtDC();
        if (!dc || !dc->GetDC(kDrawXor))
            continue;
        dc->StartRubberband(0);
        if (erase)
            dc->Unrubberband(kRubberbandSpots);
        else
            dc->Rubberband(kRubberbandSpots);
        dc->EndRubberband();
        dc->ReleaseDC();
    }
}

// Counts back from the newest: with A then B stored, n = 1 gives B and n = 2 gives A. If n is 0 or
// beyond the stored count, the result is 0 and point is left untouched.
int KtCmd::GetLastXYZ(unsigned n, KtGePoint3d* point)
{
    if (n == 0 || n > m_lastCount || !point)
        return 0;
    *point = n == 1 ? m_lastPoints[m_lastCount - 1] : m_lastPoints[0];
    return 1;
}

// Moves the first point without changing either count, then replaces the drawing's spots with a
// single one at the new place.
void KtCmd::ResetSaveFirstXYZ(const KtGePoint3d& point)
{
    const bool shown = ShowsLastPoints(0);
    if (shown)
        DrawLastPointMarks(true);
    m_saves[0].world = point;
    m_lastPoints[0] = point;
    if (shown)
        DrawLastPointMarks(false);
    if (m_dwg) {
        m_dwg->SpotClearAll(true);
        m_dwg->SpotMark(point, true);
    }
    Unrubberband(m_view, 0);
}

// Gives the distance below which two points count as the same. A point given in world coordinates
// gets an almost exact test, while one picked with the mouse in a 2D view cannot be finer than a
// pixel. With no view, or in 3D, a fixed small value is used.
double KtCmd::GetZeroDistance(KtEvent* event)
{
    if (event && (event->GetFlags() & kEvtWorldPoint))
        return 1e-12;
    KtAppCommands* commands = KtGetAppCommands();
    if (!event || !event->GetView() || (commands && (commands->AppFlags() & kAppFlag3D)))
        return 1e-6;
    return event->GetView()->onePixel();
}

int KtCmd::IsZeroDistance(KtEvent* event, unsigned flags)
{
    KtGePoint3d points[8];
    for (unsigned i = 0; i < m_savedCount; ++i)
        points[i] = m_saves[i].world;
    return IsZeroDistance(event, points, flags);
}

// Flag 0x1 compares the event's point with the newest saved one, 0x2 with all of them and takes
// precedence over 0x1. Flag 0x4 ignores the event's point and compares neighbouring saved points.
// If one pixel is 0.5 units, a point 0.3 away is a hit and one exactly 0.5 away is not. A hit also
// beeps.
int KtCmd::IsZeroDistance(KtEvent* event, const KtGePoint3d* points, unsigned flags)
{
    if (!event || !points || m_savedCount == 0)
        return 0;
    const double d = GetZeroDistance(event);
    const KtGePoint3d& p = event->WorldPoint();
    bool hit = false;
    if ((flags & 0x1) && !(flags & 0x2)) {
        hit = p.distanceTo(points[m_savedCount - 1]) < d;
    } else if (flags & 0x2) {
        for (unsigned i = 0; i < m_savedCount && !hit; ++i)
            hit = p.distanceTo(points[i]) < d;
    } else if (flags & 0x4) {
        for (unsigned i = 1; i < m_savedCount && !hit; ++i)
            hit = points[i].distanceTo(points[i - 1]) < d;
    }
    if (!hit)
        return 0;
    WarningSound();
    return 1;
}

// ---- Snapping ----

int KtCmd::SnapDCtoWC(KtView* view, KtSnap& snap, unsigned long snapFlags)
{
    const CPoint device(snap.device.x, snap.device.y);
    const bool objectSnap = KtSnapRunsObjectSnap(view, snapFlags);
    if (objectSnap) {
        if (!CAD_SnapFind(view, &snap, nullptr, snapFlags) || !Finite(snap.snapped))
            return 0;
    } else {
        KtGePoint3d world;
        if (!KtSnapPlainMapping(view, device, world))
            return 0;
        snap.SetXYZ(world);
    }
    KtGePoint3d last;
    // Without a lock request or a point to lock from, the snapped point stands as it is.
    if (!(snapFlags & kSnapFlagLock) || !KtSnapLockStart(view, last))
        return 1;
    if (!objectSnap) {
        snap.flags |= kSnapLocked;
        snap.reference1 = snap.snapped;
        // A plain mapping passes no device point, so snap.device stays at the mouse. After an
        // object snap, below, the device point is moved together with the world point.
        CAD_ApplyLock(view, nullptr, snap.snapped, 0, last);
        return 1;
    }
    // After an object snap the record keeps the point before each lock: the
    // first in reference point 1, a second (the engine locked already) in
    // reference point 2; a third lock is not applied.
    if (snap.flags & kSnapLockedTwice)
        return 1;
    const KtGePoint3d before = snap.snapped;
    CPoint moved(snap.device.x, snap.device.y);
    CAD_ApplyLock(view, &moved, snap.snapped, 0, last);
    snap.device = PfPoint{moved.x, moved.y};
    if (snap.flags & kSnapLocked) {
        snap.flags |= kSnapLockedTwice;
        snap.reference2 = before;
    } else {
        snap.flags |= kSnapLocked;
        snap.reference1 = before;
    }
    return 1;
}

// Returns 0 when there is no point, 1 for a new point and 2 when a hover has not moved. Only a
// result of 1 marks the event as snapped and gives it the snapped point.
int KtCmd::SnapXYZ(KtEvent* event, unsigned long mode, unsigned long rubberFlags)
{
    if (!event)
        return 0;
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = event->GetView();
    KtSnap snap(event->GetMouseX(), event->GetMouseY());
    // From the second point on, such a request also tries object snap.
    if ((mode & kSnapAfterFirst) && m_savedCount > 0)
        mode |= kSnapObject;
    unsigned long word = (mode & kSnapObject) ? kSnapFlagObject : 0;
    if (mode & kSnapQuiet)
        word |= kSnapQuiet;
    const bool hover = (mode & kSnapHoverMode) != 0;
    const bool forced = (event->GetFlags() & kEvtForced) != 0;
    // The hover point did not move since the last hover snap.
    const auto unchanged = [&] {
        return hover && (m_lastSnap.flags & kSnapWorld) && m_lastSnap.snapped == snap.snapped && !forced;
    };
    // A point already given in world coordinates wins over every snap mode; the view only supplies
    // its device position.
    if (event->GetFlags() & kEvtWorldPoint) {
        const KtGePoint3d& world = event->WorldPoint();
        if (!Finite(world))
            return 0; // a given point that is no point is refused
        CPoint device(snap.device.x, snap.device.y);
        if (view)
            view->MapXYZ_WCtoDC(world, device, 0);
        snap = KtSnap(device.x, device.y, world);
    } else if (mode & kSnapObject) {
        if (!SnapDCtoWC(view, snap, word | kSnapFlagLock))
            return 0;
    } else if (mode & kSnapNone) {
        KtGePoint3d world;
        if (!KtSnapPlainMapping(view, CPoint(snap.device.x, snap.device.y), world))
            return 0;
        snap.SetXYZ(world);
        mode |= kSnapNoVerify;
    } else if (hover) {
        const unsigned long hoverWord = IsAutoSnap() ? (kSnapHoverAuto | word) : kSnapHoverGrid;
        if (!SnapDCtoWC(view, snap, hoverWord)) {
            // Leaving a snap restores the cursor here, because UpdateOnSnap is not reached when
            // the hover finds nothing.
            if (m_onSnap) {
                m_onSnap = 0;
                ShowCursor(0);
            }
            const CPoint mouse(event->GetMouseX(), event->GetMouseY());
            host.SetFullScreenCursor(view, &mouse, nullptr, nullptr, static_cast<unsigned>(kSnapKindNone));
            if (mode & kSnapEraseRubberband)
                Unrubberband(view, static_cast<uint32_t>(rubberFlags));
            // Clearing kSnapWorld makes the remembered point invalid, so the next successful hover
            // counts as moved even at the same place.
            if (!(mode & kSnapKeepLast))
                m_lastSnap.flags &= ~kSnapWorld;
            return 0;
        }
        UpdateOnSnap(event, snap);
        // Stops before SnapVerify when the point is the same, so a resting mouse does not repeat
        // that work. The same test further down also covers hovers that came in as a given point
        // or by object snap.
        if (unchanged()) {
            host.DrawSnapDial(view, snap.snapped);
            return 2;
        }
    } else if (!SnapDCtoWC(view, snap, word | kSnapFlagLock)) {
        return 0;
    }
    if (!(mode & kSnapNoVerify) && !SnapVerify(event, snap, mode)) {
        if (hover && !(mode & kSnapKeepLast))
            m_lastSnap.flags &= ~kSnapWorld;
        return 0;
    }
    // The status bar shows the snapped point instead of the raw cursor.
    if (snap.flags & kSnapWorld)
        host.ShowCoordinates(view, snap.snapped);
    if (unchanged()) {
        host.DrawSnapDial(view, snap.snapped);
        return 2;
    }
    if (hover) {
        host.SetFullScreenCursor(view, snap);
        host.DrawSnapDial(view, snap.snapped);
        if (mode & kSnapEraseRubberband)
            Unrubberband(view, static_cast<uint32_t>(rubberFlags));
        if (!(mode & kSnapKeepLast))
            m_lastSnap = snap;
    }
    const bool fromEvent = (event->GetFlags() & kEvtWorldPoint) || (mode & kSnapObject);
    if (fromEvent && !(mode & kSnapNoSpot) && (snap.flags & kSnapWorld) && m_dwg)
        m_dwg->SpotMark(snap.snapped, true);
    // Converting comes after the coordinate display, the remembered hover point and the spot mark,
    // which take the point as snapped. From here on the event and any save hold user coordinates.
    // A reference point is converted only if its lock flag says it was filled.
    if ((mode & kSnapUserCoordinates) && (snap.flags & kSnapWorld) && m_dwg) {
        const KtGeMatrix3d toUser = m_dwg->UCS().inverse();
        snap.snapped.transformBy(toUser);
        if (snap.flags & kSnapLocked)
            snap.reference1.transformBy(toUser);
        if (snap.flags & kSnapLockedTwice)
            snap.reference2.transformBy(toUser);
    }
    if (mode & kSnapReleaseAxisLock)
        CAD_ReleaseAxisLock(view);
    event->AddFlags(kEvtSnapped);
    event->SetWorldPoint(snap.snapped);
    // SaveXYZ reads the point from the event, so it must come after SetWorldPoint.
    if ((mode & kSnapSave) && (snap.flags & kSnapWorld))
        SaveXYZ(event, (mode & kSnapSaveLast) ? 1 : 0, &snap);
    return 1;
}

// Changes the cursor only when the snap state flips, not on each mouse move. The snap must be
// closer than the pick radius on both axes: with radius 10, offsets of 9 and 3 count and an offset
// of 10 does not. The cursor type must allow it and the mouse must be inside the view.
void KtCmd::UpdateOnSnap(const KtEvent* event, const KtSnap& snap)
{
    const long long radius = KtIni::GetIndex(kPickRadius);
    const long long mouseX = event->GetMouseX(), mouseY = event->GetMouseY();
    const long long dx = std::llabs(static_cast<long long>(snap.device.x) - mouseX);
    const long long dy = std::llabs(static_cast<long long>(snap.device.y) - mouseY);
    const KtView* view = event->GetView();
    const bool inside = view && view->DeviceRect().PtInRect(CPoint(event->GetMouseX(), event->GetMouseY()));
    const int onSnap = snap.kind != kSnapKindNone && (KtCursorFlags(m_cursorId) & kCursorFlagDragSnap) && dx < radius && dy < radius &&
        inside;
    if (onSnap == m_onSnap)
        return;
    m_onSnap = onSnap;
    ShowCursor(onSnap ? 0 : kShowCursorForce);
}
