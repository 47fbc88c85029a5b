#pragma once
// The panes and bars of the main window whose contents later work fills in:
// the editing view's marker class, the wizard bar and the format bar. Each
// exists as an empty window with the calls the main frame makes.

#include <wx/panel.h>

namespace pictavo {

// The pane of an image view; the main frame finds every open view by this class.
class CViewPane : public wxPanel {
public:
    using wxPanel::wxPanel;
};

// The wizard bar: its window is an empty panel the frame docks; Refresh
// brings the bar up to date with the active document.
class CPaneHolder {
public:
    explicit CPaneHolder(wxWindow* parent) : m_window(new wxPanel(parent, wxID_ANY)) {}
    wxWindow* GetWindow() const { return m_window; }
    void Refresh() { ++m_refreshes; }
    int Refreshes() const { return m_refreshes; }

private:
    wxPanel* m_window; // owned by its parent window
    int m_refreshes = 0;
};

class CWizardBar : public CPaneHolder {
public:
    using CPaneHolder::CPaneHolder;
};

class CFormatBar : public wxPanel {
public:
    using wxPanel::wxPanel;
};

} // namespace pictavo
