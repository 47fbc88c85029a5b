#include "photo/shell/CMyTabCtrl.h"

namespace pictavo {

CMyTabCtrl::CMyTabCtrl(wxWindow* parent, wxWindowID id)
    : wxNotebook(parent, id)
{
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CMyTabCtrl::OnSelChanging, this);
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CMyTabCtrl::OnSelChange, this);
}

void CMyTabCtrl::AddTab(wxWindow* page, const wxString& caption, int image)
{
    // No image list is set, so the image has no visible effect.
    const bool first = m_arrEnabled.empty();
    m_arrEnabled.push_back(1);
    AddPage(page, caption, first, GetImageList() ? image : wxNOT_FOUND);
}

bool CMyTabCtrl::IsTabEnabled(int index) const
{
    return index >= 0 && index < static_cast<int>(m_arrEnabled.size()) && m_arrEnabled[static_cast<size_t>(index)] != 0;
}

void CMyTabCtrl::EnableTab(int index, bool enabled)
{
    if (index >= 0 && index < static_cast<int>(m_arrEnabled.size()))
        m_arrEnabled[static_cast<size_t>(index)] = enabled ? 1 : 0;
}

void CMyTabCtrl::OnSelChanging(wxBookCtrlEvent& event)
{
    m_nPrevSel = m_nCurrent;
    if (!IsTabEnabled(event.GetSelection())) {
        event.Veto();
        // A change the toolkit makes past the veto goes back once it has finished.
        const size_t previous = static_cast<size_t>(m_nPrevSel);
        CallAfter([this, previous] {
            if (GetSelection() != static_cast<int>(previous))
                ChangeSelection(previous);
        });
    }
}

void CMyTabCtrl::OnSelChange(wxBookCtrlEvent& event)
{
    // A change the toolkit made past the veto goes back to the previous tab.
    if (!IsTabEnabled(event.GetSelection())) {
        // The toolkit is still switching: go back once it has finished.
        const size_t previous = static_cast<size_t>(m_nPrevSel);
        CallAfter([this, previous] { ChangeSelection(previous); });
        return;
    }
    m_nCurrent = event.GetSelection();
    event.Skip();
}

} // namespace pictavo
