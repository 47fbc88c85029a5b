/*
 * Runs a row of tabs over a set of sibling views, of which the active one is shown. The notebook's
 * pages, the views and the tips share one index, and AddView extends all three together. A click
 * passes through OnPageChanged and the virtual OnTabSelChange to SetActiveView, which code may
 * also call directly. CreateBar has to come before AddView, because OnCreate makes the notebook.
 */
#include "photo/kit/CLumoraTabCtrlBar.h"

#include <algorithm>

#include <wx/imaglist.h>
#include <wx/notebook.h>

namespace pictavo {

namespace {

// GetViewToolTip returns a reference, so an index out of range needs a string that outlives the
// call.
const std::string kNoTip;

} // namespace

CLumoraTabCtrlBar::CLumoraTabCtrlBar() = default;

CLumoraTabCtrlBar::~CLumoraTabCtrlBar() = default;

bool CLumoraTabCtrlBar::CreateBar(wxWindow* parent, const std::string& title, int id)
{
    if (!CLumoraSizingControlBar::Create(parent, id, wxDefaultPosition, wxSize(200, 100), wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;
    SetLabel(wxString::FromUTF8(title));
    SetName(wxString::FromUTF8(title));
    // The handler is bound before the tabs exist, so the layout code must bear a null notebook.
    // Binding the virtual member still reaches a derived pane's override.
    Bind(wxEVT_SIZE, &CLumoraTabCtrlBar::OnSize, this);
    return OnCreate() != -1;
}

int CLumoraTabCtrlBar::OnCreate()
{
    m_pTabs = new wxNotebook(this, kLumoraTabControlId, wxPoint(0, 0), wxDefaultSize, wxNB_TOP | wxNB_NOPAGETHEME);
    m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CLumoraTabCtrlBar::OnPageChanged, this);
    return 0;
}

bool CLumoraTabCtrlBar::AddView(const std::string& title, wxWindow* view)
{
    // The view must be a child of the pane, not of the notebook, since LayoutViews places it in
    // the pane's coordinates.
    if (!m_pTabs || !view || view->GetParent() != this)
        return false;
    // The page itself stays empty: the view lies under the strip beside it.
    auto* page = new wxPanel(m_pTabs, wxID_ANY, wxDefaultPosition, wxSize(1, 1));
    if (!m_pTabs->AddPage(page, wxString::FromUTF8(title), false))
        return false;
    // Recorded only once the notebook has taken the page, so a refusal leaves the lists in step
    // with the tabs.
    m_views.push_back(view);
    m_tips.emplace_back(title);
    view->Show(m_views.size() == 1);
    if (m_views.size() == 1)
        m_pActiveView = view;
    LayoutViews();
    return true;
}

void CLumoraTabCtrlBar::SetViewToolTip(int tab, const std::string& text)
{
    if (tab < 0 || tab >= GetViewCount())
        return;
    // The text of a tab not selected is kept here until SetActiveView puts it on the notebook.
    m_tips[static_cast<size_t>(tab)] = text;
    // GTK gives a notebook one tooltip; it names the tab shown.
    if (m_pTabs && m_pTabs->GetSelection() == tab)
        m_pTabs->SetToolTip(wxString::FromUTF8(text));
}

const std::string& CLumoraTabCtrlBar::GetViewToolTip(int tab) const
{
    return tab >= 0 && tab < GetViewCount() ? m_tips[static_cast<size_t>(tab)] : kNoTip;
}

void CLumoraTabCtrlBar::SetTabImageList(wxImageList* images)
{
    if (!m_pTabs || !images)
        return;
    m_pTabs->SetImageList(images);
    // Stops at the shorter of the two: with three tabs and two images the last tab gets none. Tabs
    // added later get no image from this call.
    for (int tab = 0; tab < GetViewCount() && tab < images->GetImageCount(); ++tab)
        m_pTabs->SetPageImage(static_cast<size_t>(tab), tab);
    // Images can change the strip's height, and the views start below it.
    LayoutViews();
}

wxWindow* CLumoraTabCtrlBar::GetView(int tab) const
{
    return tab >= 0 && tab < GetViewCount() ? m_views[static_cast<size_t>(tab)] : nullptr;
}

// AddView refuses null, so a null view is never found and gives -1.
int CLumoraTabCtrlBar::FindView(const wxWindow* view) const
{
    for (size_t i = 0; i < m_views.size(); ++i)
        if (m_views[i] == view)
            return static_cast<int>(i);
    return -1;
}

void CLumoraTabCtrlBar::SetActiveView(wxWindow* view)
{
    const int tab = FindView(view);
    if (tab < 0)
        return;
    m_pActiveView = view;
    // ChangeSelection sends no page event, where SetSelection would; otherwise activating a view
    // would come back through OnPageChanged.
    if (m_pTabs && m_pTabs->GetSelection() != tab)
        m_pTabs->ChangeSelection(static_cast<size_t>(tab));
    if (m_pTabs)
        m_pTabs->SetToolTip(wxString::FromUTF8(m_tips[static_cast<size_t>(tab)]));
    // The views share one rectangle, so the others go before the chosen one appears.
    for (wxWindow* other : m_views)
        if (other != view)
            other->Hide();
    view->Show();
}

int CLumoraTabCtrlBar::TabStripHeight() const
{
    if (!m_pTabs || !m_pTabs->IsShown())
        return 0;
    // The strip's own height: the notebook with pages of no height.
    return m_pTabs->GetBestSize().GetHeight();
}

void CLumoraTabCtrlBar::LayoutChooser(int /*cx*/, int /*cy*/, int /*flags*/) {}

void CLumoraTabCtrlBar::UpdateForDocument() {}

void CLumoraTabCtrlBar::OnTabSelChange(int tab)
{
    // A tab out of range gives a null view, which SetActiveView ignores.
    SetActiveView(GetView(tab));
}

void CLumoraTabCtrlBar::OnSize(wxSizeEvent& event)
{
    LayoutViews();
    event.Skip();
}

void CLumoraTabCtrlBar::LayoutViews()
{
    const wxSize client = GetClientSize();
    const int strip = TabStripHeight();
    if (m_pTabs && m_pTabs->IsShown())
        m_pTabs->SetSize(0, 0, client.GetWidth(), strip);
    // Hidden views are sized too, so changing tabs needs no layout. A pane 20 high under a strip
    // of 30 gives height 0, not -10.
    for (wxWindow* view : m_views)
        view->SetSize(0, strip, client.GetWidth(), std::max(0, client.GetHeight() - strip));
}

void CLumoraTabCtrlBar::OnPageChanged(wxBookCtrlEvent& event)
{
    // Page events travel up from inner windows, so another notebook's event is passed on. The
    // strip's own event is not skipped and ends here.
    if (event.GetEventObject() != m_pTabs) {
        event.Skip();
        return;
    }
    OnTabSelChange(event.GetSelection());
}

} // namespace pictavo
