#pragma once
// A popup menu built from a list of menu entries: an entry followed by a
// deeper one opens a submenu named by its text, an empty text is a separator.
// The menu keeps its own copy of the list and answers the entry chosen.
#include <wx/menu.h>

#include "photo/catalogue/CategoryMenus.h"

class wxWindow;

namespace pictavo {

class CUIMenu : public wxMenu {
public:
    // The most nesting levels a list may use.
    static constexpr int kMaxLevels = 256;

    explicit CUIMenu(const CUIMenuItemArray& items) : m_items(items) {}

    // Shows the menu at (x, y) in owner's client coordinates and answers a
    // copy of the first entry of the chosen command (kept until the next
    // call), or null when nothing was chosen.
    const CUIMenuItem* TrackItems(int x, int y, wxWindow* owner);
    // The top menu built from the list, without showing it; the caller owns it.
    wxMenu* BuildMenu() const;
    const CUIMenuItemArray& Items() const { return m_items; }

private:
    CUIMenuItemArray m_items;
};

} // namespace pictavo
