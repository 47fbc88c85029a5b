#include "photo/cataloguewx/CustomToolTipPlus.h"

#include <wx/tipwin.h>
#include <wx/window.h>

CustomToolTipPlus::CustomToolTipPlus(wxWindow* owner, int) : m_pOwner(owner) {}

CustomToolTipPlus::~CustomToolTipPlus()
{
    if (m_pWindow) {
        m_pWindow->SetTipWindowPtr(nullptr);
        m_pWindow->Close();
        m_pWindow = nullptr;
    }
}

void CustomToolTipPlus::AddTip(wxWindow* control, const TipDataPlus& data)
{
    m_pControl = control;
    m_data = data;
}

void CustomToolTipPlus::ShowAtCursor()
{
    if (m_pWindow) {
        m_pWindow->SetTipWindowPtr(nullptr);
        m_pWindow->Close();
        m_pWindow = nullptr;
    }
    wxWindow* parent = m_pControl ? m_pControl : m_pOwner;
    if (!parent)
        return;
    // The lines end in carriage return and line feed; the window breaks at
    // line feeds.
    wxString text = wxString::FromUTF8(m_data.text);
    text.Replace("\r\n", "\n");
    text.Trim();
    m_pWindow = new wxTipWindow(parent, text, m_nWidth, &m_pWindow);
}
