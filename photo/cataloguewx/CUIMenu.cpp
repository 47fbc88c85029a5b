/*
 * Turns a flat list of entries with nesting levels into a tree of wxMenus, and maps the command
 * picked there back to its entry. TrackItems builds a new tree for each call and frees it on
 * return; the answer lives on in g_chosen, which all CUIMenu objects share.
 */
#include "photo/cataloguewx/CUIMenu.h"

#include <array>
#include <memory>

#include <wx/window.h>

namespace pictavo {

namespace {

// The process-wide copy of the last chosen entry.
CUIMenuItem g_chosen;

} // namespace

wxMenu* CUIMenu::BuildMenu() const
{
    auto top = std::make_unique<wxMenu>();
    // Holds the latest menu opened at each level. With levels 1, 2, 2, 1 the first entry opens
    // menus[2], the next two go into it and the last returns to the top.
    std::array<wxMenu*, kMaxLevels> menus{};
    menus[1] = top.get();
    auto menuOf = [&](int level) -> wxMenu* {
        return level >= 1 && level < kMaxLevels ? menus[static_cast<size_t>(level)] : nullptr;
    };
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CUIMenuItem& item = m_items[i];
        wxMenu* menu = menuOf(item.nLevel);
        // An entry whose level has no menu yet is dropped.
        if (!menu)
            continue;
        // The last entry sees 0 here, so it can't open an empty submenu.
        const int nextLevel = i + 1 < m_items.size() ? m_items[i + 1].nLevel : 0;
        if (nextLevel > item.nLevel && nextLevel < kMaxLevels) {
            auto* sub = new wxMenu();
            menus[static_cast<size_t>(nextLevel)] = sub;
            menu->AppendSubMenu(sub, wxString::FromUTF8(item.strText));
        } else if (!item.strText.empty()) {
            menu->Append(item.nID, wxString::FromUTF8(item.strText));
        } else {
            menu->AppendSeparator();
        }
    }
    return top.release();
}

const CUIMenuItem* CUIMenu::TrackItems(int x, int y, wxWindow* owner)
{
    if (!owner || m_items.empty())
        return nullptr;
    const std::unique_ptr<wxMenu> menu(BuildMenu());
    if (menu->GetMenuItemCount() == 0)
        return nullptr;
    const int chosen = owner->GetPopupMenuSelectionFromUser(*menu, wxPoint(x, y));
    if (chosen == wxID_NONE)
        return nullptr;
    // The text test passes over separators that carry the same nID.
    for (const CUIMenuItem& item : m_items)
        if (item.nID == chosen && !item.strText.empty()) {
            g_chosen = item;
            return &g_chosen;
        }
    return nullptr;
}

} // namespace pictavo
