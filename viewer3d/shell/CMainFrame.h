#pragma once
// The 3D editor's main window: an MDI frame with menu 128, tool bar 128, the
// status bar with its idle text, the workspace pane on the left and the
// content pane on the right (wxAUI panes), and the commands of the frame.
#include <map>
#include <memory>

#include <wx/aui/aui.h>
#include <wx/docmdi.h>

class wxDocManager;

namespace solidor {

class CLumoraSolidorApp;
class CLumoraSolidorDoc;

class CMainFrame : public wxDocMDIParentFrame {
public:
    CMainFrame(CLumoraSolidorApp& app, wxDocManager* manager);
    ~CMainFrame() override;

    // The creation steps; false when a bar or pane cannot be made.
    bool OnCreate();

    bool ToggleBar(int id);
    bool IsBarVisible(int id);
    wxWindow* Bar(int id) const;
    wxAuiManager& Aui() { return m_aui; }
    // Whether a command is offered (enabled) now.
    bool IsCommandEnabled(int id) const;
    // Runs a command as its menu item would.
    void RunCommand(int id);
    // Menu 129 while a project is open, else menu 128.
    void SyncMenus();
    int MenuId() const { return m_menuId; }
    // The project document of the active window; null without one.
    CLumoraSolidorDoc* ActiveDocument() const;
    // The last "not built yet" command reached (0 for none).
    int LastNotBuilt() const { return m_lastNotBuilt; }
    // Tells the user that command is not built yet.
    void ShowNotBuilt(int command);

private:
    // The menu and update handlers of the commands, bound id by id.
    void BindCommands();
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnClose(wxCloseEvent& event);
    // Files dropped on the window open as projects, each as File Open would.
    void OnDropFiles(wxDropFilesEvent& event);

    CLumoraSolidorApp& m_app;
    wxDocManager* m_manager;
    wxAuiManager m_aui;
    std::map<int, wxWindow*> m_bars;
    int m_lastNotBuilt = 0;
    int m_menuId = 128;
};

// The MDI child frame of one 3D view; it adds nothing to the framework's
// (the main frame shows menu 129 while a project is open) but passing the
// files dropped on it to the main frame.
class CChildFrame : public wxDocMDIChildFrame {
public:
    CChildFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent, const wxString& title);
};

// Dialog 100 "About Verdigo 3D Editor".
class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
};

} // namespace solidor
