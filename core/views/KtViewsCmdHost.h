#pragma once
// The command host of the drawing windows: the active view and the drawings
// of views come from the view windows and their documents, the active
// command from the command stack, the keyboard and mouse state from what
// the panes recorded of their last event, the command sends and the help
// mode from the application.
#include <string>

#include "core/commands/KtCmdHost.h"
#include "core/render/KtViewTypes.h"
#include "core/views/KtViewsDCApp.h"

// What the panes recorded of the last input event.
struct KtViewsInputRecord {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool primaryDown = false;
    KtView* view = nullptr; // the pane's view of the last mouse event
    CPoint point;           // its client point
};
KtViewsInputRecord& KtViewsLastInput();

// A menu text with "&" mnemonics as bold GTK label markup with "_"
// mnemonics: the look of a menu's default item.
std::string KtMenuDefaultMarkup(const std::string& text);

class KtViewsCmdHost : public KtCmdHost {
public:
    KtView* ActiveView() override;
    KtDwg* DrawingOf(KtView* view) override;
    std::vector<KtView*> DocumentViews(KtView* view) override;
    std::vector<KtView*> DrawingViews(KtDwg* drawing) override;
    void SetActiveCommand(KtCmd* command) override;
    KtCmd* ActiveCommand() override;
    // Through the status bar's installed readout.
    void ShowCoordinates(KtView* view, const KtGePoint3d& world) override;
    long CommandSend(int id, int code, long value, unsigned param) override;
    void PostCommand(int id, int code) override;
    void HideTip() override;
    // The tool boxes show the command the stack returned to (CAD_BarsSelectTool).
    void BarsSelectTool(int id) override;
    // A pop-up menu 2 pixels right of and below the pointer, over window
    // (null: the main frame); the item chosen, 0 for none.
    int TrackContextMenu(PfWindow* window, const std::vector<KtCmdMenuItem>& items, int x, int y) override;
    bool IsContextHelpMode() override;
    int RunShortCutCommand(KtEvent* event) override;
    // The selection's Delete key (CAD_CmdDeleteSelection).
    int DeleteSelection(KtView* view) override;
    bool IsCtrlDown() override;
    bool IsShiftDown() override;
    bool IsPrimaryButtonDown() override;
    bool CursorPosition(KtView* view, int& x, int& y) override;
    // The toolkit's mouse capture and the panes' timers.
    bool IsMouseCaptured() override;
    void CaptureMouse(KtView* view) override;
    void ReleaseMouse(KtView* view) override;
    void StartViewTimer(KtView* view, unsigned id, int milliseconds) override;
    void KillViewTimer(KtView* view, unsigned id) override;
    // The panes' own auto-scroll timer (CAD_AutoScrollTest, CAD_AutoScroll).
    int AutoScroll(KtView* view, int x, int y) override;
    void KillAutoScroll() override;
    // The edge zone of the panes' auto-scroll (CAD_AutoScrollTest).
    bool IsAtViewEdge(KtView* view, int x, int y) override;
    bool IsAltDown() override;
    KtView* ViewUnderCursor() override;
    void ScreenSize(int& width, int& height) override;
    int ViewCenterOnPoint(KtView* view, CPoint* device, double factor) override;
    bool PointUnder(KtView* view, CPoint* device, KtGePoint3d* out) override;
    // The hover snap's marker and cross hair in view's window, the command
    // cursor over the active pane and the application's full-screen cursor.
    void SetFullScreenCursor(KtView* view, const CPoint* point, const KtGePoint3d* world, const KtGePoint3d* second,
        unsigned snapKind) override;
    void SetFullScreenCursor(KtView* view, const KtSnap& snap) override;
    void EnableFullScreenCursor(bool on) override;
    void ShowCommandCursor(const PfCursor* cursor) override;
    // The geometry of the display that holds view's window, and the
    // toolkit's pointer warp (X11 only: other sessions cannot move it).
    bool DesktopOfView(KtView* view, CRect& desktop) override;
    bool WarpPointer(KtView* view, int x, int y) override;
    // The drag of the selection: the main frame's screen rectangle, the
    // drawing window under the pointer (the tiled child frames' too), the
    // child frame brought to the front and the toolkit's drag and drop.
    bool IsInMainWindow(KtView* view, int x, int y) override;
    KtView* ViewAtPoint(KtView* view, int x, int y, CPoint& client) override;
    void ActivateViewFrame(KtView* view) override;
    unsigned DragOut(KtView* view, const std::vector<std::uint8_t>& bytes, const std::string& extension) override;

private:
    // The drawing contexts ask the application through it while the host is.
    KtViewsDCApp m_dcApp;
    KtCmd* m_active = nullptr;
    bool m_activeSet = false;
};
