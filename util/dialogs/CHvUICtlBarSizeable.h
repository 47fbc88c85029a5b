#pragma once
// A dockable bar of a frame whose docked thickness the user changes by
// dragging its inner edge, and which floats or docks again at a double
// click on its background. It is a pane of the frame's dock manager: the
// pane's sash is the sizing edge, and the thickness follows HvBarThickness
// (at least the minimum, at most the old thickness plus the frame's client
// extent). The sizes live in the object only.
#include <wx/gdicmn.h>
#include <wx/panel.h>

#include "util/shared/CHvControlRules.h"

class wxAuiManager;
class wxAuiManagerEvent;

class CHvUICtlBarSizeable : public wxPanel {
public:
    CHvUICtlBarSizeable();
    // Creates the bar as a pane of manager docked at side, all three sizes
    // set to size; false when the window could not be made.
    virtual bool Create(wxAuiManager* manager, wxWindow* frame, wxSize size, int id, HvDockSide side);
    wxSize MinimumSize() const { return m_minimum; }
    void setMinimumSize(wxSize size);
    // Lays the bar out again (docks it at its stored thickness); nothing
    // while the primary mouse button is down.
    void redraw();
    HvDockSide Side() const { return m_side; }
    // The thickness docked at the top or bottom (horizontal) or at a side.
    int Thickness() const;
    wxSize HorizontalSize() const { return m_horizontal; }
    wxSize VerticalSize() const { return m_vertical; }
    wxSize FloatingSize() const { return m_floating; }
    // Docks at side, or floats.
    void DockAt(HvDockSide side);

private:
    void OnSize(wxSizeEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void Apply();

    wxAuiManager* m_manager = nullptr;
    wxWindow* m_frame = nullptr;
    wxSize m_minimum{130, 130};
    wxSize m_horizontal{200, 200}, m_vertical{200, 200}, m_floating{300, 300};
    HvDockSide m_side = HvDockSide::kFloating;
    bool m_applying = false;
    int m_frameShare = 0; // the pane's gripper and borders, across the bar
    int m_lastAcross = 0; // the window's extent across the bar at its last layout
};
