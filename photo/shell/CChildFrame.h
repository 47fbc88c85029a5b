#pragma once
// The MDI child frame of every open image project: menu 135 and accelerator
// table 135. Its keys become accelerator commands of the main frame, except
// while an edit control has the focus, which keeps its own keys. It is the
// window of its project's view: commands reach the view first, activating
// it activates the view, and closing it closes the view.
#include <memory>
#include <vector>

#include <wx/accel.h>
#include <wx/docmdi.h>

namespace pictavo {

class CMainFrame;

class CChildFrame : public wxDocMDIChildFrame {
public:
    // doc and view may be null: a project window of no document.
    CChildFrame(CMainFrame* parent, const wxString& title, wxDocument* doc = nullptr, wxView* view = nullptr);
    ~CChildFrame() override;
    // The command of a key of table 135; 0 for a key the table lacks.
    int AcceleratorCommand(const wxKeyEvent& event) const;
    // The key handling of the frame (exposed for the tests' simulated keys).
    void OnCharHook(wxKeyEvent& event);

private:
    CMainFrame* m_main;
    std::shared_ptr<const bool> m_mainAlive;
    std::vector<wxAcceleratorEntry> m_entries;
};

} // namespace pictavo
