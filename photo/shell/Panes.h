#pragma once
// The panes and bars of the main window whose contents later work fills in:
// the editing view's marker class, the workspace pane, the content explorer
// (also as the two choosers), the wizard bar and the format bar. Each exists
// as an empty window with the calls the main frame makes.
#include <string>

#include <wx/panel.h>

namespace pictavo {

// The pane of an image view; the main frame finds every open view by this class.
class CViewPane : public wxPanel {
public:
    using wxPanel::wxPanel;
};

// The workspace pane and the wizard bar: their window is an empty panel the
// frame docks; Refresh brings the pane up to date with the active document.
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

class CWorkspaceBar : public CPaneHolder {
public:
    using CPaneHolder::CPaneHolder;
};

class CWizardBar : public CPaneHolder {
public:
    using CPaneHolder::CPaneHolder;
};

class CFormatBar : public wxPanel {
public:
    using wxPanel::wxPanel;
};

class CContentBar : public wxPanel {
public:
    using wxPanel::wxPanel;
    // Set before creation: the pane is a chooser with OK and Cancel.
    bool m_bChooser = false;
    // The tool choice the main frame writes in.
    int m_nChoiceCategory = -1;
    int m_nChoiceSubcategory = -1;
    std::string m_strChoiceName;
    // The chosen catalogue entry: its item value and name; -1 and empty until chosen.
    int m_nResultValue = -1;
    std::string m_strResultName;

    void PrepareChooser()
    {
        m_nResultValue = -1;
        m_strResultName.clear();
    }
    void RefreshForDocument() {}
};

} // namespace pictavo
