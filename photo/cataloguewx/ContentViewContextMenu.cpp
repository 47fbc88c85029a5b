// The content view's context menu: a right click in the list (or the menu
// key) opens it at the pointer. Of its entries the thumbnail size and the
// switch between icon view and list style are built; they stand on every
// page but the search, greenhouse and assemblies pages.
#include <wx/menu.h>
#include <wx/utils.h>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"

namespace pictavo {

namespace {

const char* const kSetThumbnailSizeText = "Set Thumbnail Size...";
const char* const kIconViewText = "Icon View";
const char* const kListViewText = "List View";

} // namespace

void CContentView::OnRClick()
{
    if (m_pInfoTip) {
        DestroyInfoTip();
        RedrawItems();
    }
    wxMenu menu;
    const bool styled = m_nMode != kSearch && m_nMode != kGreenhouse && m_nMode != kAssemblies;
    if (styled && m_bListStyle) {
        menu.Append(kToggleListStyle, wxString::FromUTF8(kIconViewText));
    } else if (styled) {
        menu.Append(kSetThumbnailSize, wxString::FromUTF8(kSetThumbnailSizeText));
        menu.Append(kToggleListStyle, wxString::FromUTF8(kListViewText));
    }
    if (menu.GetMenuItemCount() == 0)
        return;
    const int chosen = GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxGetMousePosition()));
    switch (chosen) {
    case kSetThumbnailSize:
        ResetThumbnails(true);
        RedrawItems();
        break;
    case kToggleListStyle:
        // The list lays its entries out by the flag; the refill makes the
        // pictures anew for the new style.
        m_bListStyle = !m_bListStyle;
        if (m_nMode == kUser) {
            CCatalogueReads reads(m_pCatalogue);
            if (reads.GetSubcategoryCount(kUserCategory) < 2)
                m_nSubcategoryID = reads.FindSubcategoryId(kUserCategory, "user");
        }
        if (m_nMode != kFavorites)
            FillSubcategory(m_nSubcategoryID);
        else
            FillFavorites(false, m_nFolderID);
        RedrawItems();
        CContentShell::Get().RefreshWorkspacePane();
        break;
    default:
        break;
    }
}

} // namespace pictavo
