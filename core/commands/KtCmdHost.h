#pragma once
// What the commands ask of the layers above them: the application's active
// view and the drawing of a view, the active command, the bars, the cursor
// and the keyboard state the view window records, the macro host and the
// command sends (the edit bar is KtEditBarFace, core/entities). The
// application installs its host once; until then (and in tests without one)
// these defaults answer as for a program with no window, no drawing and no
// bars.
//
// The snap engine is installed on its own (KtSnapEngine.h).
#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtControlBarFace.h"

class KtCmd;
class KtCtl;
class KtDbEntity;
class KtDwg;
class KtGePoint3d;
class KtSnap;
class KtView;
class PfCursor;
class PfWindow;
class KtEvent;
struct CPoint;
struct CRect;

// One item of a command's context menu.
// The check-mark flag of a context-menu entry (MF_CHECKED).
inline constexpr unsigned kCmdMenuChecked = 0x08;
// The default entry of a context menu, shown in bold (MF_DEFAULT).
inline constexpr unsigned kCmdMenuDefault = 0x1000;
// A context-menu entry shown greyed (MF_GRAYED).
inline constexpr unsigned kCmdMenuGrayed = 0x01;
// The effects a drag out of the main window answers with.
inline constexpr unsigned kDragOutNone = 0;
inline constexpr unsigned kDragOutCopy = 1;
inline constexpr unsigned kDragOutMove = 2;

struct KtCmdMenuItem {
    int id = 0;
    std::string text;
    bool grayed = false;
    bool checked = false;
    bool isDefault = false;
    // A submenu under text (id 0).
    std::vector<KtCmdMenuItem> popup;
};

class KtCmdHost {
public:
    virtual ~KtCmdHost() = default;

    // ---- Views and drawings ----
    virtual KtView* ActiveView() { return nullptr; }
    // The drawing of view; null for a view whose drawing is closed.
    virtual KtDwg* DrawingOf(KtView* /*view*/) { return nullptr; }
    // Every view of the document view belongs to (view alone without a
    // document layer), and every view of a drawing's document.
    virtual std::vector<KtView*> DocumentViews(KtView* view) { return {view}; }
    virtual std::vector<KtView*> DrawingViews(KtDwg* /*drawing*/) { return {}; }

    // ---- The application's active command and current command name ----
    virtual void SetActiveCommand(KtCmd* /*command*/) {}
    // The application's active command, null for none.
    virtual KtCmd* ActiveCommand() { return nullptr; }
    // The status bar's coordinate panes show world point (a snapped point)
    // of view.
    virtual void ShowCoordinates(KtView* /*view*/, const KtGePoint3d& /*world*/) {}
    virtual void SetCommandName(const std::string& /*name*/) {}
    // The application's documents are closed for good or its main window is
    // going away.
    virtual bool IsShuttingDown() { return false; }
    // Idle processing with count; true when it wants more.
    virtual bool OnIdle(long /*count*/) { return false; }
    virtual long CommandSend(int /*id*/, int /*code*/, long /*value*/, unsigned /*param*/) { return 0; }
    // Queues a command for the main window to run once the current one has
    // returned (code: how it was started).
    virtual void PostCommand(int /*id*/, int /*code*/) {}
    virtual void EnableFullScreenCursor(bool /*on*/) {}
    // The full-screen cursor of view's window moves to point, with the
    // snapped world point and second point (null: none) and the snap kind
    // whose marker it shows; the snap form passes a snap record's.
    virtual void SetFullScreenCursor(KtView* /*view*/, const CPoint* /*point*/, const KtGePoint3d* /*world*/,
                                     const KtGePoint3d* /*second*/, unsigned /*snapKind*/)
    {
    }
    virtual void SetFullScreenCursor(KtView* /*view*/, const KtSnap& /*snap*/) {}
    // The snap bar's dial around a hover-snap point of view.
    virtual void DrawSnapDial(KtView* /*view*/, const KtGePoint3d& /*point*/) {}
    virtual void InvalidateCursorCache() {}
    // The active command's cursor over the drawing windows (null: the
    // system's arrow); the cursor stays the caller's.
    virtual void ShowCommandCursor(const PfCursor* /*cursor*/) {}
    // A bar button of command id is checked or not.
    virtual void CheckCommand(int /*id*/, bool /*checked*/) {}
    virtual void HideTip() {}
    virtual bool IsContextHelpMode() { return false; }
    // Shows items as a pop-up menu at (x, y) of the screen tracked with the
    // right button; the chosen id, 0 when none was chosen or there is no
    // window layer.
    virtual int TrackContextMenu(PfWindow* /*window*/, const std::vector<KtCmdMenuItem>& /*items*/, int /*x*/,
                                 int /*y*/)
    {
        return 0;
    }
    // The Delete key of a drawing command deletes the selection of view;
    // 1 when it did (the program's host answers with the selection
    // commands' CAD_CmdDeleteSelection; nothing without one).
    virtual int DeleteSelection(KtView* /*view*/) { return 0; }
    // The Ctrl+Shift shortcut of a key; its result (0 until the drawing
    // windows install the shortcut runner).
    virtual int RunShortCutCommand(KtEvent* /*event*/) { return 0; }

    // ---- Bars ----
    virtual void BarsUpdateState() {}
    virtual void BarsSelectTool(int /*id*/) {}
    // The status bar's prompt pane is cleared.
    virtual void ClearPrompt() {}

    // ---- The state the view window records from its events ----
    virtual bool IsCtrlDown() { return false; }
    virtual bool IsShiftDown() { return false; }
    // The primary mouse button (the right one when the buttons are swapped).
    virtual bool IsPrimaryButtonDown() { return false; }
    // The cursor in view's client coordinates; false when unknown.
    virtual bool CursorPosition(KtView* /*view*/, int& /*x*/, int& /*y*/) { return false; }
    virtual void SetSystemBeep(bool /*on*/) {}

    // ---- The program's macro host (none: no macro runs) ----
    virtual bool IsMacroRunning();
    // Aborts the innermost running macro.
    virtual void AbortMacro();
    // The line of the running macro (empty while none runs).
    virtual std::string MacroLine();

    // ---- Navigating a view with the middle button and the wheel ----
    // Some window holds the mouse capture now.
    virtual bool IsMouseCaptured() { return false; }
    // Captures the mouse for view's window, and gives it back.
    virtual void CaptureMouse(KtView* /*view*/) {}
    virtual void ReleaseMouse(KtView* /*view*/) {}
    // A timer of view's window; its ticks come as timer events with id.
    virtual void StartViewTimer(KtView* /*view*/, unsigned /*id*/, int /*milliseconds*/) {}
    virtual void KillViewTimer(KtView* /*view*/, unsigned /*id*/) {}
    // A drag at (x, y) of view's client area: near the window's edge the
    // views' auto-scroll timer starts, and its ticks scroll the view while
    // the pointer stays there; 1 when the point is near the edge. Nothing
    // without a window layer.
    virtual int AutoScroll(KtView* /*view*/, int /*x*/, int /*y*/) { return 0; }
    // The views' running auto-scroll timer stops and auto-scroll is armed
    // again.
    virtual void KillAutoScroll() {}
    // The point (x, y) of view's client area lies within a scroll bar's
    // width of the window's edge. Never without a window layer.
    virtual bool IsAtViewEdge(KtView* /*view*/, int /*x*/, int /*y*/) { return false; }
    // A newer mouse move, or timer tick, is already waiting.
    virtual bool IsMouseMoveQueued() { return false; }
    virtual bool IsTimerQueued() { return false; }
    virtual bool IsAltDown() { return false; }
    // The view of the drawing window under the mouse, null for none.
    virtual KtView* ViewUnderCursor() { return nullptr; }
    // The screen's client width and height in pixels.
    virtual void ScreenSize(int& width, int& height)
    {
        width = 1920;
        height = 1080;
    }
    // Centres a 3D view on the point under device, zooming by factor; the
    // 3D point under device (false: none). Nothing until the views answer.
    virtual int ViewCenterOnPoint(KtView* /*view*/, CPoint* /*device*/, double /*factor*/) { return 0; }
    virtual bool PointUnder(KtView* /*view*/, CPoint* /*device*/, KtGePoint3d* /*out*/) { return false; }

    // ---- Dragging past the screen's edges ----
    // The desktop of the display that holds view's window, in view's client
    // coordinates; false when unknown.
    virtual bool DesktopOfView(KtView* /*view*/, CRect& /*desktop*/) { return false; }
    // Moves the pointer to (x, y) of view's client area; false where the
    // session cannot move the pointer.
    virtual bool WarpPointer(KtView* /*view*/, int /*x*/, int /*y*/) { return false; }

    // ---- Dragging the selection across windows ----
    // The point (x, y) of view's client area lies inside the main frame's
    // window (always without a window layer).
    virtual bool IsInMainWindow(KtView* /*view*/, int /*x*/, int /*y*/) { return true; }
    // The drawing view under the point (x, y) of view's client area, with
    // the point in that view's client coordinates; null where no drawing
    // view is.
    virtual KtView* ViewAtPoint(KtView* /*view*/, int /*x*/, int /*y*/, CPoint& /*client*/) { return nullptr; }
    // The child frame of view's window becomes the active one.
    virtual void ActivateViewFrame(KtView* /*view*/) {}
    // Offers a native drawing (its bytes) to other programs by drag and drop,
    // in the program's clipboard format and as a temporary drawing file with
    // extension; the drop effect (kDragOut...), none without a window layer.
    virtual unsigned DragOut(KtView* /*view*/, const std::vector<std::uint8_t>& /*bytes*/,
        const std::string& /*extension*/)
    {
        return 0;
    }
};

// Installs host (null: the defaults) and returns the one installed before.
KtCmdHost* KtSetCmdHost(KtCmdHost* host);
KtCmdHost& KtGetCmdHost();
