#pragma once
// The object pane's window: a notebook (control 7212) with the five tabs.
// Information and Images show their panes' controls; the other three show
// what their stand-in panes say. Each page follows its pane's change
// callback and hands the user's actions to the pane's handlers.
#include <wx/panel.h>

class COEObjectTab;
class wxNotebook;
class wxBookCtrlEvent;

class COEObjectTabWindow : public wxPanel {
public:
    static constexpr int kTabControl = 7212;
    COEObjectTabWindow(wxWindow* parent, COEObjectTab& tab, const wxPoint& place, const wxSize& size);
    ~COEObjectTabWindow() override;
    wxNotebook* Notebook() const { return m_notebook; }
    // The page of tab index.
    wxWindow* Page(int index) const;
    // Shows the tab the tab pane has chosen.
    void ShowTab();

private:
    class InformationPage;
    class ImagesPage;
    class StandInPage;
    void OnPageChanged(wxBookCtrlEvent& event);

    COEObjectTab& m_tab;
    wxNotebook* m_notebook = nullptr;
    InformationPage* m_information = nullptr;
    ImagesPage* m_images = nullptr;
    StandInPage* m_standIns[3] = {};
    bool m_syncing = false;
};
