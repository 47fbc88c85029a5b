/*
 * Ties the two side panes to the main frame: the workspace bar is made here directly, the content
 * pane through a link object that may be absent. InstallSolidorPanels registers the set before any
 * window exists, CreateWindows fills it once there is a frame, and WindowsDestroyed empties it
 * again. Refresh calls that find no workspace window do nothing.
 */
#include "viewer3d/panels/CSolidorPanels.h"

#include <wx/notebook.h>

#include "viewer3d/panels/CContentBar.h"
#include "viewer3d/panels/CContentView.h"
#include "viewer3d/panels/CThumbnailDlg.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/panels/CWorkspaceBar.h"
#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorServices.h"

namespace solidor {

// Can be called again: only windows still missing are made. A missing content window counts as
// failure only when a link was set.
bool CSolidorPanels::CreateWindows(wxWindow* frame)
{
    if (!frame)
        return false;
    if (!m_workspace)
        m_workspace = new CWorkspaceBar(frame, kIdWorkspaceBar, m_target);
    if (!m_content && m_contentBar)
        m_content = m_contentBar->CreateWindow(frame);
    return m_workspace != nullptr && (!m_contentBar || m_content != nullptr);
}

wxWindow* CSolidorPanels::WorkspaceWindow() const
{
    return m_workspace;
}

// Only forgets the pointers, as the frame destroys its child windows itself; CreateWindows can
// then build new ones.
void CSolidorPanels::WindowsDestroyed()
{
    m_workspace = nullptr;
    m_content = nullptr;
    if (m_contentBar)
        m_contentBar->WindowDestroyed();
}

void CSolidorPanels::RefreshPanel(int lock)
{
    if (m_workspace)
        m_workspace->RefreshPanel(lock);
}

void CSolidorPanels::FillObjectList()
{
    if (m_workspace)
        m_workspace->FillObjectList();
}

int CSolidorPanels::UpdateDocumentState()
{
    if (m_contentBar)
        return m_contentBar->UpdateDocumentState();
    return m_target.HasView() ? 1 : 0;
}

namespace {

// The program's Content Explorer: the catalogue browser in the content pane.
class ContentBarLink : public CContentPaneLink {
public:
    wxWindow* CreateWindow(wxWindow* frame) override
    {
        m_bar = new CContentBar(frame, kIdContentBar);
        return m_bar->Window();
    }
    void WindowDestroyed() override { m_bar = nullptr; }
    int UpdateDocumentState() override
    {
        if (!m_bar)
            return 0;
        m_bar->UpdateDocumentState();
        // Reports 1 only when both the bar and its tabs are enabled, read after the update above
        // has set them.
        return m_bar->IsEnabled() && m_bar->Tabs() && m_bar->Tabs()->IsEnabled() ? 1 : 0;
    }

private:
    CContentBar* m_bar = nullptr;
};

} // namespace

CSolidorPanels& InstallSolidorPanels()
{
    // Statics, so the addresses handed out below stay valid after this function returns.
    static CSolidorPanels panels;
    static ContentBarLink content;
    SetSolidorPanes(&panels);
    panels.SetContentBar(&content);
    // The browser's Set Thumbnail Size... asks with the thumbnail size dialog.
    CContentView::SetThumbSizeAsker([](wxWindow* parent, int& size) {
        CLumoraSolidorApp* app = SolidorApp();
        if (!app)
            return false;
        CThumbnailDlg dialog(parent, *app);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        // The dialog works on the application, so the accepted size is read back from there.
        size = app->GetThumbSize();
        return true;
    });
    return panels;
}

} // namespace solidor
