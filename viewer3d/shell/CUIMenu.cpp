/*
 * Turns the flat item list into nested wxWidgets menus and reports which item the user picked. One
 * pass over the items keeps the open menu of each level, and Track builds a fresh menu per call,
 * shows it, and maps the returned id back to an item.
 */
#include "viewer3d/shell/CUIMenu.h"

#include <array>

#include <wx/menu.h>
#include <wx/window.h>

namespace solidor {

std::unique_ptr<wxMenu> CUIMenu::BuildMenu() const
{
    auto top = std::make_unique<wxMenu>();
    std::array<wxMenu*, kMaxLevels> menus{};
    menus[0] = top.get();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CUIMenuItem& item = m_items[i];
        // A level with no open menu drops the item: a list that begins with a level 1 item finds
        // menus[1] null.
        if (item.level < 0 || item.level >= kMaxLevels || !menus[static_cast<size_t>(item.level)])
            continue;
        wxMenu* menu = menus[static_cast<size_t>(item.level)];
        const bool deeper = i + 1 < m_items.size() && m_items[i + 1].level > item.level;
        if (deeper && item.level + 1 < kMaxLevels) {
            auto* sub = new wxMenu();
            menus[static_cast<size_t>(item.level) + 1] = sub;
            menu->AppendSubMenu(sub, wxString::FromUTF8(item.text));
        } else if (!item.text.empty()) {
            menu->Append(item.id, wxString::FromUTF8(item.text));
        } else {
            menu->AppendSeparator();
        }
    }
    return top;
}

const CUIMenuItem* CUIMenu::ItemOf(int id) const
{
    if (id == 0)
        return nullptr;
    for (const CUIMenuItem& item : m_items)
        if (item.id == id && !item.text.empty())
            return &item;
    return nullptr;
}

const CUIMenuItem* CUIMenu::Track(int x, int y, wxWindow* owner)
{
    static CUIMenuItem chosen;
    if (!owner)
        return nullptr;
    std::unique_ptr<wxMenu> menu = BuildMenu();
    const int id = owner->GetPopupMenuSelectionFromUser(*menu, x, y);
    // wxID_NONE, the answer of a dismissed menu, becomes 0, which ItemOf never matches.
    const CUIMenuItem* item = ItemOf(id == wxID_NONE ? 0 : id);
    if (!item)
        return nullptr;
    chosen = *item;
    return &chosen;
}

} // namespace solidor
