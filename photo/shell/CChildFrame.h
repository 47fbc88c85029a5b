#pragma once
// The MDI child frame of every open image project: menu 135 and accelerator
// table 135. Its keys become accelerator commands of the main frame, except
// while an edit control has the focus, which keeps its own keys.
#include <vector>

#include <wx/accel.h>
#include <wx/mdi.h>

namespace pictavo {

class CMainFrame;

class CChildFrame : public wxMDIChildFrame {
public:
    CChildFrame(CMainFrame* parent, const wxString& title);
    // The command of a key of table 135; 0 for a key the table lacks.
    int AcceleratorCommand(const wxKeyEvent& event) const;
    // The key handling of the frame (exposed for the tests' simulated keys).
    void OnCharHook(wxKeyEvent& event);

private:
    CMainFrame* m_main;
    std::vector<wxAcceleratorEntry> m_entries;
};

} // namespace pictavo
