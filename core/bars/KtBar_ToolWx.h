#pragma once
// The window of a toolbox bar: the bar's pane window that paints the bar
// inside the frame and turns the mouse, its capture, the wheel and the
// press and scroll timers into the bar's handlers; and the pop-across row,
// a borderless pop-up window shown without activation.
#include <wx/timer.h>

#include <memory>

#include "core/bars/KtBarWx.h"
#include "core/bars/KtBar_Tool.h"

class KtToolPopWnd;

class KtBar_UserButton;

class KtBar_ToolWnd : public KtBarWnd, public KtToolPressHost {
public:
    KtBar_ToolWnd(KtBar_Tool& bar, wxWindow* parent, int id, bool visible);
    ~KtBar_ToolWnd() override;

    // ---- The press's needs -----------------------------------------------
    void StartTimer(int id, int ms) override;
    void StopTimer(int id) override;
    void CaptureMouse() override { KtBarWnd::CaptureMouse(); }
    void ReleaseMouse() override { KtBarWnd::ReleaseMouse(); }
    PfPoint ClientToScreen(PfPoint client) override;
    PfRect ScreenArea(PfPoint point) override;
    void PlacePopAcross(const PfRect& rect) override;
    void ShowPopAcross(bool show) override;
    void RepaintPopAcross() override;
    void RaiseFloatingFrame() override { RaiseFloating(); }

protected:
    void PaintClient(wxDC& dc, const wxRect& inside) override;
    // The labels of a user-button bar over its faces.
    static void PaintUserButtonLabels(wxDC& dc, const wxRect& inside, KtBar_UserButton& buttons);
    bool ClientMouse(wxMouseEvent& event) override;

private:
    void OnFrameShow(wxShowEvent& event);
    // The docking placed or sized the window: the bar fits itself into its
    // dock row.
    void OnPlaced(wxEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnToolCaptureLost(wxMouseCaptureLostEvent& event);
    void OnWheel(wxMouseEvent& event);
    wxTimer* Timer(int id);
    // The pointer over the bar as the toolkit last reported it, watched
    // while it is over the bar: a move the toolkit never delivers (the last
    // of several quick ones may be held back and never come when the
    // pointer rests) is seen here, so a button the pointer rests on gets its
    // hot look and tip however the pointer came onto it.
    void WatchPointer(PfPoint point);
    void OnPointerWatch();

    KtBar_Tool& m_tools;
    // The main frame, whose showing brings a floating tool box up again.
    wxWeakRef<wxWindow> m_mainFrame;
    wxTimer m_press, m_back, m_forward, m_watch;
    PfPoint m_pointer{};
    wxWeakRef<wxWindow> m_pop;
};

// The toolkit's window of a toolbox bar.
KtBarWindow* KtMakeToolBarWnd(KtBar_Tool& bar, wxWindow* parent, uint32_t style, int id);
