#include "viewer3d/shell/SolidorRecentFiles.h"

#include <algorithm>

#include <wx/menu.h>

#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorMenus.h"

namespace solidor {

SolidorRecentFiles::SolidorRecentFiles(size_t maxFiles, wxWindowID firstId)
    : wxFileHistory(maxFiles, firstId)
{
}

wxString SolidorRecentFiles::EntryLabel(size_t i, const wxString& path)
{
    wxString escaped = path;
    escaped.Replace("&", "&&");
    return wxString::Format("&%zu ", i + 1) + escaped;
}

// The menus are this class's own: the toolkit's list is given none, so it
// keeps only the paths and never appends entries of its own.
void SolidorRecentFiles::AddFileToHistory(const wxString& file)
{
    wxFileHistory::AddFileToHistory(file);
    AddFilesToMenu();
}

void SolidorRecentFiles::RemoveFileFromHistory(size_t i)
{
    wxFileHistory::RemoveFileFromHistory(i);
    AddFilesToMenu();
}

void SolidorRecentFiles::UseMenu(wxMenu* menu)
{
    if (menu && std::find(m_menus.begin(), m_menus.end(), menu) == m_menus.end())
        m_menus.push_back(menu);
}

void SolidorRecentFiles::RemoveMenu(wxMenu* menu)
{
    m_menus.erase(std::remove(m_menus.begin(), m_menus.end(), menu), m_menus.end());
}

void SolidorRecentFiles::AddFilesToMenu()
{
    for (wxMenu* menu : m_menus)
        Lay(menu);
}

void SolidorRecentFiles::AddFilesToMenu(wxMenu* menu)
{
    if (menu)
        Lay(menu);
}

void SolidorRecentFiles::Lay(wxMenu* menu)
{
    const int first = GetBaseId();
    for (int id = first; id < first + kRecentFileCount; ++id)
        while (menu->FindChildItem(id))
            menu->Destroy(id);
    size_t at = menu->GetMenuItemCount();
    if (!menu->FindChildItem(WxId(kIdOptions), &at)) {
        // A menu without the options item takes the list at its end.
        at = menu->GetMenuItemCount();
    }
    // The list's closing separator, left alone by the entries' removal.
    const wxMenuItemList& items = menu->GetMenuItems();
    if (at >= 2 && items[at - 1]->IsSeparator() && items[at - 2]->IsSeparator()) {
        menu->Destroy(items[at - 1]);
        --at;
    }
    const size_t count = std::min(GetCount(), static_cast<size_t>(kRecentFileCount));
    if (count == 0)
        return;
    for (size_t i = 0; i < count; ++i)
        menu->Insert(at + i, first + static_cast<int>(i), EntryLabel(i, GetHistoryFile(i)));
    menu->InsertSeparator(at + count);
}

} // namespace solidor
