#pragma once
// A popup menu with nested submenus, built from a flat list of items with
// their nesting levels: an item followed by a deeper one becomes the title
// of a submenu holding the deeper items.
#include <memory>
#include <string>
#include <vector>

class wxMenu;
class wxWindow;

namespace solidor {

struct CUIMenuItem {
    int id = 0;
    std::string text; // empty: a separator
    int level = 0;    // 0 for the top level
    int data1 = 0;    // kept for the caller
    int data2 = 0;
};

class CUIMenu {
public:
    static constexpr int kMaxLevels = 256;

    std::vector<CUIMenuItem>& Items() { return m_items; }
    void Add(const CUIMenuItem& item) { m_items.push_back(item); }

    // The level-0 menu of the items (the caller owns it).
    std::unique_ptr<wxMenu> BuildMenu() const;
    // The item of a chosen id (the first with it), or null for 0 or an unknown id.
    const CUIMenuItem* ItemOf(int id) const;
    // Shows the menu at (x, y) of owner; the chosen item, or null when nothing
    // was chosen. The answer is one copy that the next call overwrites.
    const CUIMenuItem* Track(int x, int y, wxWindow* owner);

private:
    std::vector<CUIMenuItem> m_items;
};

} // namespace solidor
