#pragma once
// The toolbar kit's tabbed pane: a docking pane (a wxAUI pane of the main
// frame) whose tab strip, a wxNotebook, selects which of its views shows
// below it. The views are the pane's own children, laid out under the tabs;
// the notebook holds one empty page per view and serves as the tab strip, so
// a derived pane may hide the strip or place the views itself.
#include <string>
#include <vector>

#include <wx/panel.h>

class wxImageList;
class wxNotebook;
class wxBookCtrlEvent;

namespace pictavo {

// The tab strip's control id.
inline constexpr int kLumoraTabControlId = 0x3020;

// The kit's sizing pane: a window the main frame docks as a wxAUI pane,
// which sizes it.
class CLumoraSizingControlBar : public wxPanel {
public:
    using wxPanel::wxPanel;
};

class CLumoraTabCtrlBar : public CLumoraSizingControlBar {
public:
    CLumoraTabCtrlBar();
    ~CLumoraTabCtrlBar() override;

    // Makes the pane's window with its title and runs OnCreate; false when
    // OnCreate answers -1.
    bool CreateBar(wxWindow* parent, const std::string& title, int id);
    // The pane's own creation: the tab strip. 0, or -1 when it fails.
    virtual int OnCreate();

    // A view as the next tab: view is a window whose parent is the pane.
    bool AddView(const std::string& title, wxWindow* view);
    void SetViewToolTip(int tab, const std::string& text);
    // The list is the caller's; tab i shows image i.
    void SetTabImageList(wxImageList* images);
    // Shows view (and selects its tab without a change notice), hiding the others.
    void SetActiveView(wxWindow* view);
    wxWindow* GetActiveView() const { return m_pActiveView; }
    wxNotebook* GetTabControl() const { return m_pTabs; }
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    wxWindow* GetView(int tab) const;
    int FindView(const wxWindow* view) const;
    const std::string& GetViewToolTip(int tab) const;
    // The height of the tab strip at the top; 0 while it is hidden.
    int TabStripHeight() const;

    // The two operations a pane of the kit gives its owner: the layout of a
    // pane that floats as a chooser, and the update when the active
    // document changes. The kit's own do nothing.
    virtual void LayoutChooser(int cx, int cy, int flags);
    virtual void UpdateForDocument();

protected:
    // The user chose another tab: the base activates the tab's view.
    virtual void OnTabSelChange(int tab);
    // The views under the tab strip, filling the rest of the pane.
    virtual void OnSize(wxSizeEvent& event);
    void LayoutViews();

private:
    void OnPageChanged(wxBookCtrlEvent& event);

    wxNotebook* m_pTabs = nullptr; // owned by the pane's window
    std::vector<wxWindow*> m_views; // owned by the pane's window
    std::vector<std::string> m_tips;
    wxWindow* m_pActiveView = nullptr;
};

} // namespace pictavo
