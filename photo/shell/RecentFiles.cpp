#include "photo/shell/RecentFiles.h"

#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/menu.h>

#include "photo/shell/PictavoMenus.h"

namespace pictavo {

namespace {

constexpr int kIdRecentFilePlaceholder = 57616;

wxFileHistory* History()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return manager ? manager->GetFileHistory() : nullptr;
}

// The menu of the bar that holds the placeholder, or null.
wxMenu* RecentMenu(wxMenuBar* bar)
{
    if (!bar)
        return nullptr;
    wxMenu* menu = nullptr;
    return bar->FindItem(WxId(kIdRecentFilePlaceholder), &menu) ? menu : nullptr;
}

} // namespace

void AttachRecentFiles(wxMenuBar* bar)
{
    wxFileHistory* history = History();
    wxMenu* menu = RecentMenu(bar);
    if (!history || !menu)
        return;
    // The list takes the placeholder's ids from its first entry on.
    menu->Destroy(WxId(kIdRecentFilePlaceholder));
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
