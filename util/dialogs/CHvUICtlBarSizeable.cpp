#include "util/dialogs/CHvUICtlBarSizeable.h"

#include <wx/aui/framemanager.h>
#include <algorithm>

#include <wx/utils.h>

#include "util/dialogs/CHvUICtl.h"

CHvUICtlBarSizeable::CHvUICtlBarSizeable() = default;

bool CHvUICtlBarSizeable::Create(wxAuiManager* manager, wxWindow* frame, wxSize size, int id, HvDockSide side)
{
    if (!manager || !frame || !wxPanel::Create(frame, id, wxDefaultPosition, size))
        return false;
    m_manager = manager;
    m_frame = frame;
    m_horizontal = m_vertical = m_floating = size;
    m_side = side;
    wxAuiPaneInfo pane;
    pane.Name(wxString::Format("bar%d", id)).CaptionVisible(false).Gripper(true).CloseButton(false).Resizable(true);
    manager->AddPane(this, pane);
    Bind(wxEVT_SIZE, &CHvUICtlBarSizeable::OnSize, this);
    Bind(wxEVT_LEFT_DCLICK, &CHvUICtlBarSizeable::OnDoubleClick, this);
    Apply();
    return true;
}

void CHvUICtlBarSizeable::setMinimumSize(wxSize size)
{
    const PfPoint positive = HvBarMinimumSize({size.GetWidth(), size.GetHeight()});
    m_minimum = wxSize(positive.x, positive.y);
    Apply();
}

int CHvUICtlBarSizeable::Thickness() const
{
    const bool horizontal = m_side == HvDockSide::kTop || m_side == HvDockSide::kBottom;
    return horizontal ? m_horizontal.GetHeight() : m_vertical.GetWidth();
}

void CHvUICtlBarSizeable::redraw()
{
    if (CHvUICtl::isKeyPressed(1))
        return;
    Apply();
}

void CHvUICtlBarSizeable::DockAt(HvDockSide side)
{
    m_side = side;
    Apply();
}

void CHvUICtlBarSizeable::Apply()
{
    if (!m_manager)
        return;
    wxAuiPaneInfo& pane = m_manager->GetPane(this);
    if (!pane.IsOk())
        return;
    m_applying = true;
    const wxSize least(std::max(1, m_minimum.GetWidth() - m_frameShare), std::max(1, m_minimum.GetHeight() - m_frameShare));
    pane.MinSize(least).FloatingSize(m_floating);
    switch (m_side) {
    case HvDockSide::kTop:
        pane.Top().Dock().BestSize(m_horizontal);
        break;
    case HvDockSide::kBottom:
        pane.Bottom().Dock().BestSize(m_horizontal);
        break;
    case HvDockSide::kLeft:
        pane.Left().Dock().BestSize(m_vertical);
        break;
    case HvDockSide::kRight:
        pane.Right().Dock().BestSize(m_vertical);
        break;
    case HvDockSide::kFloating:
        pane.Float();
        break;
    }
    // The dock keeps a size of its own once it was laid out: the thickness
    // is forced as the least size for one layout, then the minimum is back.
    if (m_side != HvDockSide::kFloating) {
        const bool horizontal = m_side == HvDockSide::kTop || m_side == HvDockSide::kBottom;
        const int forced = std::max(1, Thickness() - m_frameShare);
        pane.MinSize(horizontal ? wxSize(least.GetWidth(), forced) : wxSize(forced, least.GetHeight()));
        m_manager->Update();
        m_manager->GetPane(this).MinSize(least);
    }
    m_manager->Update();
    m_applying = false;
}

void CHvUICtlBarSizeable::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize now = event.GetSize();
    const bool horizontal = m_side == HvDockSide::kTop || m_side == HvDockSide::kBottom;
    const int across = horizontal ? now.GetHeight() : now.GetWidth();
    if (m_applying || !m_manager) {
        // The pane's gripper and borders take their share of the thickness.
        if (m_side != HvDockSide::kFloating)
            m_frameShare = Thickness() - across;
        m_lastAcross = across;
        return;
    }
    const wxAuiPaneInfo& pane = m_manager->GetPane(this);
    if (!pane.IsOk())
        return;
    if (pane.IsFloating()) {
        m_floating = now;
        return;
    }
    // The sash moved: the new thickness by the bar's rule.
    const wxSize client = m_frame->GetClientSize();
    const int movement = across - m_lastAcross;
    m_lastAcross = across;
    if (horizontal) {
        const int old = m_horizontal.GetHeight();
        m_horizontal.SetHeight(HvBarThickness(old, movement, m_minimum.GetHeight(), client.GetHeight()));
    } else if (m_side == HvDockSide::kLeft || m_side == HvDockSide::kRight) {
        const int old = m_vertical.GetWidth();
        m_vertical.SetWidth(HvBarThickness(old, movement, m_minimum.GetWidth(), client.GetWidth()));
    }
}

void CHvUICtlBarSizeable::OnDoubleClick(wxMouseEvent& event)
{
    // A double click on a child control is the child's own.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    wxAuiPaneInfo& pane = m_manager->GetPane(this);
    if (pane.IsFloating()) {
        if (m_side == HvDockSide::kFloating)
            m_side = HvDockSide::kLeft;
        m_applying = true;
        pane.Dock();
        m_manager->Update();
        m_applying = false;
        Apply();
    } else {
        m_applying = true;
        pane.Float();
        m_manager->Update();
        m_applying = false;
    }
}
