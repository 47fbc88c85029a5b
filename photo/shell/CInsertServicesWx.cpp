/*
 * Serves the picture-inserting code with catalogue data from the application and with window work
 * on the view it is given. The view's window is looked up anew at each call, and each method that
 * uses it has an answer for a view without one.
 */
#include "photo/shell/CInsertServicesWx.h"

#include <memory>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/LoadResString.h"
#include "photo/shell/PictavoMenus.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

namespace {

// The pattern menu the cut-out menu holds.
constexpr int kIdrMenuPattern = 160;
constexpr const char* kObjectBuilderItem = "Create New Object in Object Builder";

// Null when the view has no window or when its window is not one of the toolkit's.
wxWindow* WindowOf(CDocView& view) { return dynamic_cast<wxWindow*>(view.GetWindow()); }

} // namespace

std::string CInsertServicesWx::GetObjectData(int objectId, CObjectData& record, int pictureIndex)
{
    return m_app.GetObjectData(objectId, record, pictureIndex);
}

// Refills sizes from the application's own array type, dropping what the caller had in it. The
// returned count is the application's, not the length of the list.
int CInsertServicesWx::GetPlantSizes(int objectId, std::vector<std::string>& sizes, std::string& defaultSize)
{
    PfArray<std::string> list;
    const int count = m_app.GetPlantSizes(objectId, list, defaultSize);
    sizes.clear();
    for (int i = 0; i < list.GetSize(); ++i)
        sizes.push_back(list[i]);
    return count;
}

void CInsertServicesWx::LogError(int code, const char* detail) { m_app.LogError(code, detail); }

tagPOINT CInsertServicesWx::ScreenToClient(CDocView& view, tagPOINT point)
{
    wxWindow* window = WindowOf(view);
    // Without a window the screen point comes back unconverted.
    if (!window)
        return point;
    const wxPoint client = window->ScreenToClient(wxPoint(point.x, point.y));
    return tagPOINT{client.x, client.y};
}

PfWindow* CInsertServicesWx::DialogParent(CDocView& view)
{
    // The platform's windows are the toolkit's.
    return reinterpret_cast<PfWindow*>(WindowOf(view));
}

void CInsertServicesWx::HandlePendingEvents()
{
    // Handles events already posted and does not wait for new ones.
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
}

// Builds the popup, waits for the choice and returns the chosen item's id. Without a window it
// answers as if a new object had been chosen.
int CInsertServicesWx::ChooseCutOut(CDocView& view, bool withPatterns)
{
    wxWindow* window = WindowOf(view);
    if (!window)
        return kCutOutCreate;
    wxMenu menu;
    menu.Append(kCutOutCreate, wxString::FromUTF8(LoadResString(kIdsCreateNewObject)));
    menu.Append(kCutOutObjectBuilder, wxString::FromUTF8(kObjectBuilderItem));
    menu.AppendSeparator();
    if (withPatterns) {
        // If the pattern menu is not found, its entry and the separator after it are left out.
        if (const MenuResource* patterns = FindMenu(kIdrMenuPattern)) {
            auto* sub = new wxMenu;
            for (const MenuNode& node : patterns->popups) {
                if (node.kind == eMenuNode::Popup)
                    sub->AppendSubMenu(BuildPopup(node), wxString::FromUTF8(node.text));
                else if (node.kind == eMenuNode::Separator)
                    sub->AppendSeparator();
                else
                    sub->Append(node.id, wxString::FromUTF8(node.text));
            }
            // The submenu belongs to the menu from here on and is deleted with it.
            menu.AppendSubMenu(sub, wxString::FromUTF8(LoadResString(kIdsCreatePattern)));
            menu.AppendSeparator();
        }
    }
    menu.Append(kCutOutCancel, wxString::FromUTF8(LoadResString(kIdsCutOutCancel)));
    // The menu answers the command instead of sending it; a dismissed menu
    // answers none.
    const int chosen = window->GetPopupMenuSelectionFromUser(menu);
    // A dismissed menu gives kCutOutNone, while the Cancel item gives its own id, so callers can
    // tell the two apart.
    return chosen == wxID_NONE ? kCutOutNone : chosen;
}

} // namespace pictavo
