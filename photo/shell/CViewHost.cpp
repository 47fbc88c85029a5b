/*
 * Fills a pane with the editing view's window and passes auto-save ticks to the view, and focus
 * and repaint requests to the window.
 */
#include "photo/shell/CViewHost.h"

#include <wx/sizer.h>

#include "photo/shell/CMainFrame.h"
#include "photo/view/CDocView.h"
#include "photo/viewwx/CDocViewWindow.h"

namespace pictavo {

CViewHost::CViewHost(wxWindow* parent, ::CDocView* view)
    : CViewPane(parent, wxID_ANY), m_view(view), m_window(new CDocViewWindow(this, view))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_window, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(EVT_PICTAVO_AUTOSAVE, [this](wxCommandEvent&) {
        if (m_view)
            m_view->OnAutoSave();
    });
}

void CViewHost::Detach()
{
    // Both pointers to the view go, here and in the child window, so a later auto-save tick does
    // nothing.
    m_view = nullptr;
    if (m_window)
        m_window->SetView(nullptr);
}

void CViewHost::SetFocusToView()
{
    if (m_window)
        m_window->SetFocus();
}

void CViewHost::RefreshView()
{
    if (m_window)
        m_window->Refresh(false);
}

} // namespace pictavo
