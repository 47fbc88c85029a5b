#pragma once
// The 3D editor's side panes as the program installs them: the workspace
// bar over the active view's scene, and the content bar, which the
// catalogue browser's library hands in (SetContentBar).
#include "viewer3d/panels/CSolidorWorkspaceScene.h"
#include "viewer3d/shell/CSolidorPanes.h"

namespace solidor {

class CWorkspaceBar;

// The content bar as these panes reach it.
class CContentPaneLink {
public:
    virtual ~CContentPaneLink() = default;
    // Makes the bar's window as a child of the main frame.
    virtual wxWindow* CreateWindow(wxWindow* frame) = 0;
    // The frame destroyed the window.
    virtual void WindowDestroyed() {}
    // Enables the pages by whether a document is active; 1 when one is.
    virtual int UpdateDocumentState() = 0;
};

class CSolidorPanels : public CSolidorPanes {
public:
    bool CreateWindows(wxWindow* frame) override;
    wxWindow* WorkspaceWindow() const override;
    wxWindow* ContentWindow() const override { return m_content; }
    void WindowsDestroyed() override;
    void RefreshPanel(int lock) override;
    void FillObjectList() override;
    int UpdateDocumentState() override;

    // The content bar (null: none); set before the main frame is made. The
    // caller keeps ownership.
    void SetContentBar(CContentPaneLink* bar) { m_contentBar = bar; }
    CWorkspaceBar* WorkspaceBar() const { return m_workspace; }
    CWorkspaceTarget& Target() { return m_target; }

private:
    CSolidorWorkspaceScene m_target;
    CWorkspaceBar* m_workspace = nullptr;
    CContentPaneLink* m_contentBar = nullptr;
    wxWindow* m_content = nullptr;
};

// The program's panes, installed in the shell's slot; the same object every call.
CSolidorPanels& InstallSolidorPanels();

} // namespace solidor
