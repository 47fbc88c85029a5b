#pragma once
// The window of a bar of property controls: the bar base's pane window,
// whose client hosts the controls' windows, passes its painting and size
// to the bar and turns the pointer's moves into the controls' tips.
#include "core/bars/KtBarWx.h"

class KtBar_Control;

class KtBar_ControlWnd : public KtBarWnd {
public:
    KtBar_ControlWnd(KtBar_Control& bar, wxWindow* parent, int id, bool visible);

protected:
    void PaintClient(wxDC& dc, const wxRect& inside) override;
    bool ClientMouse(wxMouseEvent& event) override;

private:
    void OnControlBarSize(wxSizeEvent& event);
    // The main frame changed its size: a docked bar takes the frame's width
    // again (it spans the frame, whatever width it was made at).
    void OnFrameSize(wxSizeEvent& event);
    void FollowFrame();

    wxWindow* m_frame = nullptr;

    KtBar_Control& m_controlBar;
};

KtBarWindow* KtMakeControlBarWnd(KtBar_Control& bar, wxWindow* parent, uint32_t style, int id);
