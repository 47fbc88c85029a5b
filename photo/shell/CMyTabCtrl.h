#pragma once
// A tab control in which every tab carries a page window: the notebook places
// and shows the pages, and a tab that is not enabled refuses to be chosen.
#include <vector>

#include <wx/notebook.h>

namespace pictavo {

class CMyTabCtrl : public wxNotebook {
public:
    CMyTabCtrl(wxWindow* parent, wxWindowID id);
    // Appends a tab with the page; the first page shows, the others hide.
    void AddTab(wxWindow* page, const wxString& caption, int image);
    bool IsTabEnabled(int index) const;
    void EnableTab(int index, bool enabled);
    int PreviousSelection() const { return m_nPrevSel; }

private:
    void OnSelChanging(wxBookCtrlEvent& event);
    void OnSelChange(wxBookCtrlEvent& event);

    std::vector<int> m_arrEnabled;
    int m_nPrevSel = 0;
    int m_nCurrent = 0; // the selection after the last change
};

} // namespace pictavo
