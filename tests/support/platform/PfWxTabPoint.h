#pragma once
// Where a window test points with the real pointer: a client point of a
// window in its top-level window's coordinates, and the label of a notebook
// tab found by the notebook's own hit test along the middle of its strip.
#include <wx/notebook.h>
#include <wx/window.h>

#include "tests/support/xinput/PfXInput.h"

inline wxPoint PfWxPointOnTop(PfXInput& input, PfXWindow top, const wxWindow* window, const wxPoint& client)
{
    const PfXRect r = input.Geometry(top);
    const wxPoint screen = window->ClientToScreen(client);
    return wxPoint(screen.x - r.x, screen.y - r.y);
}

// False when no point of the strip, stripHeight high, lies on the tab's
// label or picture.
inline bool PfWxTabPoint(PfXInput& input, PfXWindow top, wxNotebook* tabs, int stripHeight, int tab, wxPoint& at)
{
    const int y = stripHeight / 2;
    for (int x = 2; x < tabs->GetClientSize().GetWidth(); x += 2) {
        long flags = 0;
        if (tabs->HitTest(wxPoint(x, y), &flags) == tab && (flags & (wxBK_HITTEST_ONLABEL | wxBK_HITTEST_ONICON))) {
            at = PfWxPointOnTop(input, top, tabs, wxPoint(x + 4, y));
            return true;
        }
    }
    return false;
}
