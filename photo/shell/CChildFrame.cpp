/*
 * Gives a project window its menu bar and turns its keys into main frame commands. The char hook
 * sees a key before the focused control does, looks it up in the entries kept from the accelerator
 * table, and passes a match to the main frame with the focused window. The main frame is borrowed,
 * and a shared flag tells whether it still exists.
 */
#include "photo/shell/CChildFrame.h"

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "photo/shell/CMainFrame.h"
#include "photo/shell/PictavoMenus.h"
#include "photo/shell/RecentFiles.h"

namespace pictavo {

CChildFrame::CChildFrame(CMainFrame* parent, const wxString& title, wxDocument* doc, wxView* view)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, title)
    , m_main(parent)
    , m_mainAlive(parent ? parent->Alive() : nullptr)
    , m_entries(AcceleratorEntries(kIdrAccelProject))
{
    SetMenuBar(BuildMenuBar(kIdrMenuProject));
    AttachRecentFiles(GetMenuBar());
    SetAcceleratorTable(BuildAcceleratorTable(kIdrAccelProject));
    Bind(wxEVT_CHAR_HOOK, &CChildFrame::OnCharHook, this);
}

CChildFrame::~CChildFrame()
{
    // The menu bar must still exist here, as the base class takes the window apart after this
    // body.
    DetachRecentFiles(GetMenuBar());
    // The last project closing leaves the content explorers without a
    // document: once this window is gone they follow.
    if (m_main && m_mainAlive && *m_mainAlive) {
        m_main->UpdateContentBarsSoon();
    }
}

int CChildFrame::AcceleratorCommand(const wxKeyEvent& event) const
{
    int flags = wxACCEL_NORMAL;
    if (event.ControlDown())
        flags |= wxACCEL_CTRL;
    if (event.ShiftDown())
        flags |= wxACCEL_SHIFT;
    if (event.AltDown())
        flags |= wxACCEL_ALT;
    int key = event.GetKeyCode();
    // Letters are compared as capitals, so v (118) is looked up as V (86).
    if (key >= 'a' && key <= 'z')
        key = key - 'a' + 'A';
    for (const wxAcceleratorEntry& entry : m_entries)
        if (entry.GetFlags() == flags && entry.GetKeyCode() == key)
            return CommandOf(entry.GetCommand());
    return 0;
}

void CChildFrame::OnCharHook(wxKeyEvent& event)
{
    // An edit control keeps Ctrl+V, Delete and the rest for itself.
    wxWindow* focus = wxWindow::FindFocus();
    if (dynamic_cast<wxTextCtrl*>(focus) || dynamic_cast<wxComboBox*>(focus)) {
        event.Skip();
        return;
    }
    const int command = AcceleratorCommand(event);
    // Skip lets an unmatched key go on to the focused control. A matched key is not skipped, so it
    // does not act twice.
    if (command == 0 || !m_main) {
        event.Skip();
        return;
    }
    m_main->RouteAccelerator(command, focus);
}

} // namespace pictavo
