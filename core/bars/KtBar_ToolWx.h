#pragma once
// The window of a toolbox bar: the bar's pane window that paints each set's
// current tool inside the frame and hands left presses and releases over a
// set to the bar.
#include "core/bars/KtBarWx.h"

class KtBar_Tool;

class KtBar_ToolWnd : public KtBarWnd {
public:
    KtBar_ToolWnd(KtBar_Tool& bar, wxWindow* parent, int id, bool visible);
    ~KtBar_ToolWnd() override;

protected:
    void PaintClient(wxDC& dc, const wxRect& inside) override;
    bool ClientMouse(wxMouseEvent& event) override;

private:
    void OnFrameShow(wxShowEvent& event);
    // The docking placed or sized the window: the bar fits itself into its
    // dock row.
    void OnPlaced(wxEvent& event);

    KtBar_Tool& m_tools;
    // The main frame, whose showing brings a floating tool box up again.
    wxWeakRef<wxWindow> m_mainFrame;
    bool m_pressing = false;
};

// The toolkit's window of a toolbox bar.
KtBarWindow* KtMakeToolBarWnd(KtBar_Tool& bar, wxWindow* parent, uint32_t style, int id);
