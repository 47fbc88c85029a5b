#include "viewer3d/panels/CSolidorPanels.h"

#include "viewer3d/panels/CWorkspaceBar.h"
#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorServices.h"

namespace solidor {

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

CSolidorPanels& InstallSolidorPanels()
{
    static CSolidorPanels panels;
    SetSolidorPanes(&panels);
    return panels;
}

} // namespace solidor
