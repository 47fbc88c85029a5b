// The content view's context menu: a right click in the list (or the menu
// key) opens it at the pointer. Of its entries the thumbnail size is built;
// it stands on every page but the search, greenhouse and assemblies pages.
#include <wx/menu.h>
#include <wx/utils.h>

#include "photo/cataloguewx/CContentView.h"

namespace pictavo {

namespace {

const char* const kSetThumbnailSizeText = "Set Thumbnail Size...";

} // namespace

void CContentView::OnRClick()
{
    if (m_pInfoTip) {
        DestroyInfoTip();
        RedrawItems();
    }
    wxMenu menu;
    const bool styled = m_nMode != kSearch && m_nMode != kGreenhouse && m_nMode != kAssemblies;
    // List style has no thumbnails to size.
    if (styled && !m_bListStyle)
        menu.Append(kSetThumbnailSize, wxString::FromUTF8(kSetThumbnailSizeText));
    if (menu.GetMenuItemCount() == 0)
        return;
    const int chosen = GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxGetMousePosition()));
    switch (chosen) {
    case kSetThumbnailSize:
        ResetThumbnails(true);
        RedrawItems();
        break;
    default:
        break;
    }
}

} // namespace pictavo
