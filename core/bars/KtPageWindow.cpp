#include "core/bars/KtPageWindow.h"

#include <wx/choice.h>
#include <wx/window.h>

#include <algorithm>

KtPageWindow::~KtPageWindow()
{
    wxWindow* window = m_window;
    Forget();
    // The window's handlers are bound to this control (or the page holding
    // it): the window goes with it.
    if (window)
        window->Destroy();
}

void KtPageWindow::Forget()
{
    if (m_window)
        m_window->Unbind(wxEVT_DESTROY, &KtPageWindow::OnWindowDestroyed, this);
    m_window = nullptr;
}

void KtPageWindow::OnWindowDestroyed(wxWindowDestroyEvent& event)
{
    // The event climbs to the parents: only the window's own is ours.
    event.Skip();
    if (event.GetEventObject() == m_window)
        Forget();
}

void KtPageWindow::AttachWindow(wxWindow* window, int id, const CRect& rect)
{
    Forget();
    m_window = window;
    m_created = true;
    m_id = id;
    m_rect = rect;
    if (m_window) {
        m_window->Bind(wxEVT_DESTROY, &KtPageWindow::OnWindowDestroyed, this);
        m_window->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
        m_window->Show(m_shown);
        m_window->Enable(m_enabled);
    }
}

void KtPageWindow::ShowWindow(int showCommand)
{
    if (!m_created)
        return;
    m_shown = showCommand != kPageSwHide;
    if (m_window)
        m_window->Show(m_shown);
}

void KtPageWindow::EnableWindow(bool enable)
{
    if (!m_created)
        return;
    m_enabled = enable;
    if (m_window)
        m_window->Enable(enable);
    WindowChanged();
}

void KtPageWindow::MoveWindow(const CRect& rect, bool repaint)
{
    if (!m_created)
        return;
    m_rect = rect;
    if (m_window) {
        int height = rect.Height();
        if (dynamic_cast<wxChoice*>(m_window))
            height = std::max(height, m_window->GetBestSize().GetHeight());
        m_window->SetSize(rect.left, rect.top, rect.Width(), height);
        // A toolkit drop-down keeps the height its font needs: the rectangle
        // is the one it took, which the layout below it follows.
        const wxRect taken = m_window->GetRect();
        m_rect = CRect(taken.x, taken.y, taken.x + taken.width, taken.y + taken.height);
        if (repaint)
            m_window->Refresh();
    }
}

void KtPageWindow::DestroyPageWindow()
{
    Forget();
}
