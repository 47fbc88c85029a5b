/*
 * Forwards the workspace pane's questions to the application object, and runs a command by sending
 * the active project view a menu event.
 */
#include "photo/shell/CWorkspaceServices.h"

#include <wx/docview.h>

#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/PictavoMenus.h"

namespace pictavo {

::CDocView* CWorkspaceServices::GetActiveView() { return m_app.GetActiveView(); }

bool CWorkspaceServices::RunViewCommand(int command)
{
    wxView* view = m_app.GetActiveProjectView();
    if (!view)
        return false;
    wxCommandEvent event(wxEVT_MENU, WxId(command));
    event.SetEventObject(view);
    // ProcessEvent runs the handlers before it returns, so the command is done by then; false
    // means no handler took it, or there was no view.
    return view->ProcessEvent(event);
}

int CWorkspaceServices::GetCategoryNames(PfArray<std::string>& names) { return m_app.GetCategoryNames(names); }
int CWorkspaceServices::ReadShowCommonNames() { return m_app.ReadShowCommonNames(); }
int CWorkspaceServices::ReadShowSpanishNames() { return m_app.ReadShowSpanishNames(); }
int CWorkspaceServices::ReadShowSymbolNameAs() { return m_app.ReadShowSymbolNameAs(); }
bool CWorkspaceServices::ReadXPStyleUI() { return m_app.m_cached.XPStyleUI != 0; }

} // namespace pictavo
