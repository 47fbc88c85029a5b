#pragma once
// The proposal program's main window: an MDI frame with menu 1000, the
// status bar with its message pane and key indicators, accelerator table
// 1000 for every window, and the private messages as direct calls.
#include <cstdint>

#include <wx/mdi.h>

namespace proposal {

class CProposalCore;

// The toolkit's number of a command of the menu table: the framework's MDI
// window commands lie above the toolkit's range and take its own MDI ids.
int WxMenuId(int command);

class CMainFrame : public wxMDIParentFrame {
public:
    explicit CMainFrame(CProposalCore* app);
    // Menu, status bar and accelerators; false when one cannot be made.
    bool OnCreate();
    // The private messages of other code in the process, with their results.
    intptr_t SendPrivateMessage(int message, uintptr_t wParam, intptr_t lParam);
    // The Reports popup, rebuilt each time it opens.
    void OnInitMenuPopup(wxMenuEvent& event);
    // The program's title followed by the active proposal window's title:
    // "Verdigo Proposal - Proposal - Deck"; the program's title alone while
    // no proposal window is open.
    wxString FrameTitle();

private:
    void OnCommand(wxCommandEvent& event);
    void OnWindowCommand(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);
    void UpdateIndicators();

    CProposalCore* m_app;
};

} // namespace proposal
