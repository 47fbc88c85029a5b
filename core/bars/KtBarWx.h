#pragma once
// The window of a control bar: one pane of the main frame's docking (the
// wxAuiManager of KtDockAreas), docked at one of its four sides or floating
// in a frame of its own. The window paints the bar's frame, gripper and
// sizing strips itself and keeps its children inside the frame's insets; a
// press on the gripper starts the docking's own drag, a press on a sizing
// strip the bar's sizing drag. Where the user docks, floats, moves or sizes
// the pane goes back into the bar's record; the docking's own layout
// strings are never kept.
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "core/bars/KtBar.h"

class PfDrawTarget;
class wxAuiManager;
class wxDC;
struct wxAuiPaneInfo;

class KtBarWnd : public wxWindow, public KtBarWindow {
public:
    KtBarWnd(KtBar& bar, wxWindow* parent, int id, bool visible);
    ~KtBarWnd() override;

    KtBar& Bar() const { return m_bar; }
    // The bar's window id (0xE820 + its index).
    int BarWindowId() const { return m_barWindowId; }
    // The client rectangle inside the frame's insets, in window coordinates.
    wxRect InsideRect() const;
    // The bar's size changed (its content): the pane takes its new size.
    void Relayout();

    // ---- KtBarWindow ----
    wxWindow* Handle() const override { return const_cast<KtBarWnd*>(this); }
    void SetText(const std::string& text, bool floating) override;
    bool IsShown() const override;
    bool HasDockBar() const override;
    bool IsFloating() const override;
    int DockBarId() const override;
    int DockBarLength() const override;
    PfRect WindowRect() const override;
    bool DockBarOrigin(int dockId, PfPoint& origin) const override;
    void ShowBar(bool show, bool delayed) override;
    void FloatAt(PfPoint screen) override;
    void DockAt(int dockId, const PfRect& rect) override;
    void ResizeInDock(const PfRect& /*rect*/) override { Relayout(); }
    void SetCloseBox(bool enable) override;
    void RaiseFloating() override;
    void FrameChanged() override;
    void Invalidate() override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    void ShowOutline(const PfRect& rect) override;
    void HideOutline() override;
    void DestroyBarWindow() override;
    void UpdateRecord() override;

protected:
    // The client's own painting, inside the insets (nothing here).
    virtual void PaintClient(wxDC& /*dc*/, const wxRect& /*inside*/) {}
    // A mouse event inside the client the bar's own handling left alone;
    // true when taken.
    virtual bool ClientMouse(wxMouseEvent& /*event*/) { return false; }
    wxAuiManager* Manager() const;
    wxAuiPaneInfo* Pane() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnShow(wxShowEvent& event);
    void OnFloatingMove(wxMoveEvent& event);
    void OnDropWatch(wxTimerEvent& event);
    // The dock whose drop zone holds screen point; 0 for none.
    int DropDockAt(const wxPoint& screen) const;
    // Reads the pane back into the bar's record.
    void SyncFromPane();
    // The pane's best size for dock side (0: floating).
    wxSize PaneSize(int dockId) const;
    // The pane of a bar not yet placed.
    wxAuiPaneInfo NewPaneInfo() const;
    // Gives pane the bar's size.
    static void FitPane(wxAuiPaneInfo& pane, const wxSize& size);
    void UpdateManager(bool delayed);

    KtBar& m_bar;
    int m_barWindowId;
    bool m_placed = false;
    bool m_syncing = false;
    // The floating frame the bar follows; the docking destroys it when the
    // bar docks again.
    wxWeakRef<wxWindow> m_boundFrame;
    wxFrame* m_outline = nullptr;
    wxTimer m_dropWatch;
};

// Installs the toolkit's bar windows as the windows every bar makes.
void KtUseBarWindows();
// The toolkit's maker itself.
KtBarWindow* KtMakeBarWnd(KtBar& bar, wxWindow* parent, uint32_t style, int id);
// Shows the picture drawn into target (its 0x00RRGGBB words) on dc with its
// top left corner at (x, y), in one piece so a repaint never shows half of it.
void KtBarDrawPicture(wxDC& dc, const PfDrawTarget& target, int x, int y);
