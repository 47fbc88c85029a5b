#pragma once
// The catalogue editor's window on wxWidgets: the tool bar with its two
// drop-down buttons, the catalogue tree, the three panes and Close. It shows
// what the editor's logic holds and hands it every user action; one
// COEMainWindowViews object is installed by each program at start-up.
#include <wx/dialog.h>

#include "util/editor/COETree.h"
#include "util/editor/COEViews.h"

class COEMainDialog;
class COECategoryWindow;
class COEObjectTabWindow;
class CSubPane;
class wxStaticText;
class wxToolBar;
class wxTreeCtrl;
class wxTreeEvent;
class wxPanel;

class COEMainWindowViews : public ICatalogueEditorViews {
public:
    int RunCatalogueEditor(COEMainDialog& editor) override;
};

class COEMainWindow : public wxDialog {
public:
    COEMainWindow(wxWindow* parent, COEMainDialog& editor);
    ~COEMainWindow() override;
    wxTreeCtrl* Tree() const { return m_tree; }
    wxToolBar* ToolBar() const { return m_toolBar; }
    // The pane window of pane 0, 1 or 2 (category, subcategory, object).
    wxPanel* PaneWindow(int pane) const { return m_panes[pane].window; }
    // The object pane's notebook window.
    COEObjectTabWindow* ObjectTabWindow() const { return m_objectTab; }
    COECategoryWindow* CategoryWindow() const { return m_categoryWindow; }
    // Before the window goes: the loader threads waited for, the node records freed.
    void Finish();

private:
    class TreeBridge;
    struct Pane {
        CSubPane* pane = nullptr;
        wxPanel* window = nullptr;
        wxStaticText* text = nullptr;
    };
    void ShowPane(Pane& pane);
    void OnExpanding(wxTreeEvent& event, bool expanding);
    void OnExpanded(wxTreeEvent& event, bool expanded);
    void OnSelChanging(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnClose(wxCommandEvent& event);

    COEMainDialog& m_editor;
    wxToolBar* m_toolBar = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    TreeBridge* m_treeBridge = nullptr;
    Pane m_panes[3];
    COEObjectTabWindow* m_objectTab = nullptr;
    COECategoryWindow* m_categoryWindow = nullptr;
    bool m_finished = false;
};
