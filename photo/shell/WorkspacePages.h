#pragma once
// The workspace pane's pages that show the selected component's properties,
// lighting, layers and picture adjustment. They stand here as empty pages
// with the calls the pane makes; their controls come with their own work.
#include <wx/panel.h>

namespace pictavo {

class CWorkspacePage : public wxPanel {
public:
    CWorkspacePage() = default;
    // The page's window in the pane.
    bool Create(wxWindow* bar) { return wxPanel::Create(bar, wxID_ANY); }
    // Shows the selection of the active view; with reload set, read again.
    virtual void LoadSelection(bool /*reload*/) {}
    // No project is open: nothing on the page can be used.
    virtual void DisableControls() {}
};

class CTabProperties : public CWorkspacePage {};
class CTabLighting : public CWorkspacePage {};
class CTabLayers : public CWorkspacePage {};
class CTabColorSliderBar : public CWorkspacePage {};

} // namespace pictavo
