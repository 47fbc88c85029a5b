#include "core/views/KtMenuWx.h"

#include <string>

#include <wx/menu.h>

#include "core/views/KtMenu.h"

namespace {

void fill(wxMenu& menu, const PfMenu& record);

// A popup's items into a new wxMenu.
wxMenu* menuOf(const PfMenu& record)
{
    auto* menu = new wxMenu();
    fill(*menu, record);
    return menu;
}

void fill(wxMenu& menu, const PfMenu& record)
{
    for (int i : KtMenuShownPositions(record)) {
        const PfMenu::Item& item = *record.ItemAt(i);
        if (item.IsSeparator()) {
            menu.AppendSeparator();
            continue;
        }
        const wxString label = KtWxMenuLabel(item.text.c_str(), item.id);
        if (item.IsPopup()) {
            wxMenuItem* sub = menu.AppendSubMenu(menuOf(*item.popup), label);
            // A popup whose rows the program fills later has none to offer yet.
            if (item.popup->GetItemCount() == 0 || (item.flags & (MF_GRAYED | MF_DISABLED)))
                sub->Enable(false);
            continue;
        }
        const wxItemKind kind = (item.flags & MFT_RADIOCHECK) ? wxITEM_RADIO
            : (item.flags & MF_CHECKED)                      ? wxITEM_CHECK
                                                             : wxITEM_NORMAL;
        wxMenuItem* added = menu.Append(item.id, label, wxEmptyString, kind);
        if (kind != wxITEM_NORMAL && (item.flags & MF_CHECKED))
            added->Check(true);
        if (item.flags & (MF_GRAYED | MF_DISABLED))
            added->Enable(false);
    }
}

} // namespace

wxString KtWxMenuLabel(const char* text, int id)
{
    std::string shown = text ? text : "";
    const size_t tab = shown.find('\t');
    if (tab != std::string::npos)
        shown.erase(tab);
    if (shown.empty())
        shown = std::to_string(id);
    return wxString::FromUTF8(shown.c_str());
}

void KtWxFillMenu(wxMenu& menu, const PfMenu& record)
{
    fill(menu, record);
}

wxMenu* KtWxMenuOf(const PfMenu* record)
{
    return record ? menuOf(*record) : nullptr;
}

wxMenuBar* KtWxMenuBarOf(const PfMenu* record)
{
    if (!record)
        return nullptr;
    auto* bar = new wxMenuBar();
    for (int i = 0; i < record->GetItemCount(); ++i) {
        const PfMenu::Item& item = *record->ItemAt(i);
        // The bar's separators only mark the groups of in-place merging: a
        // wx menu bar shows none.
        if (item.IsSeparator())
            continue;
        const wxString label = KtWxMenuLabel(item.text.c_str(), item.id);
        if (item.IsPopup()) {
            bar->Append(menuOf(*item.popup), label);
            continue;
        }
        // A command of the bar itself: a wx menu bar holds only menus, so it
        // becomes a menu of its own holding the one command.
        auto* single = new wxMenu();
        single->Append(item.id, label);
        if (item.flags & (MF_GRAYED | MF_DISABLED))
            single->Enable(item.id, false);
        bar->Append(single, label);
    }
    return bar;
}
