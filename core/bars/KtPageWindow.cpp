#include "core/bars/KtPageWindow.h"

#include <wx/window.h>

KtPageWindow::~KtPageWindow() = default;

void KtPageWindow::AttachWindow(wxWindow* window, int id, const CRect& rect)
{
    m_window = window;
    m_created = true;
    m_id = id;
    m_rect = rect;
    if (m_window) {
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
        m_window->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
        if (repaint)
            m_window->Refresh();
    }
}

void KtPageWindow::DestroyPageWindow()
{
    m_window = nullptr;
}
