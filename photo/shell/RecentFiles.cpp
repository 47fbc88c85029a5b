#include "photo/shell/RecentFiles.h"

#include <algorithm>

#include <wx/docview.h>
#include <wx/menu.h>

#include "photo/shell/PictavoMenus.h"

namespace pictavo {

namespace {

constexpr int kIdRecentFilePlaceholder = 57616;
// The grayed item the menu table shows where the list stands.
constexpr const char* kRecentFilePlaceholderText = "Recent File";

wxFileHistory* History()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return manager ? manager->GetFileHistory() : nullptr;
}

// The menu of the bar that holds the placeholder (or the first entry, which
// has its id), or null.
wxMenu* RecentMenu(wxMenuBar* bar)
{
    if (!bar)
        return nullptr;
    wxMenu* menu = nullptr;
    return bar->FindItem(WxId(kIdRecentFilePlaceholder), &menu) ? menu : nullptr;
}

} // namespace

PictavoRecentFiles::PictavoRecentFiles(size_t maxFiles, wxWindowID firstId) : wxFileHistory(maxFiles, firstId) {}

wxString PictavoRecentFiles::EntryLabel(size_t i, const wxString& path)
{
    wxString escaped = path;
    escaped.Replace("&", "&&");
    return wxString::Format("&%zu ", i + 1) + escaped;
}

// The menus are this class's own: the toolkit's list is given none, so it
// keeps only the paths and never appends entries of its own.
void PictavoRecentFiles::AddFileToHistory(const wxString& file)
{
    wxFileHistory::AddFileToHistory(file);
    AddFilesToMenu();
}

void PictavoRecentFiles::RemoveFileFromHistory(size_t i)
{
    wxFileHistory::RemoveFileFromHistory(i);
    AddFilesToMenu();
}

void PictavoRecentFiles::UseMenu(wxMenu* menu)
{
    if (menu && std::find(m_menus.begin(), m_menus.end(), menu) == m_menus.end())
        m_menus.push_back(menu);
}

void PictavoRecentFiles::RemoveMenu(wxMenu* menu)
{
    m_menus.erase(std::remove(m_menus.begin(), m_menus.end(), menu), m_menus.end());
}

void PictavoRecentFiles::AddFilesToMenu()
{
    for (wxMenu* menu : m_menus)
        Lay(menu);
}

void PictavoRecentFiles::AddFilesToMenu(wxMenu* menu)
{
    if (menu)
        Lay(menu);
}

void PictavoRecentFiles::Lay(wxMenu* menu)
{
    const int first = GetBaseId();
    size_t at = 0;
    if (!menu->FindChildItem(first, &at))
        return; // a menu without the list's place
    const int last = first + GetMaxFiles();
    for (int id = first; id < last; ++id)
        while (menu->FindChildItem(id))
            menu->Destroy(id);
    const size_t count = std::min(GetCount(), static_cast<size_t>(GetMaxFiles()));
    if (count == 0) {
        menu->Insert(at, first, kRecentFilePlaceholderText);
        menu->Enable(first, false);
        return;
    }
    for (size_t i = 0; i < count; ++i)
        menu->Insert(at + i, first + static_cast<int>(i), EntryLabel(i, GetHistoryFile(i)));
}

void AttachRecentFiles(wxMenuBar* bar)
{
    wxFileHistory* history = History();
    wxMenu* menu = RecentMenu(bar);
    if (!history || !menu)
        return;
    history->UseMenu(menu);
    history->AddFilesToMenu(menu);
}

void DetachRecentFiles(wxMenuBar* bar)
{
    wxFileHistory* history = History();
    if (!history || !bar)
        return;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        history->RemoveMenu(bar->GetMenu(i));
}

} // namespace pictavo
