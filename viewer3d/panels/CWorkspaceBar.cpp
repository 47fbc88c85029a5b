/*
 * Hosts the two notebook pages and keeps them in step with the active scene. RefreshPanel is the
 * central path: it asks RefreshDecision whether to clear, enable and refill, relists the objects
 * if their numbers differ, then updates the page that is showing. The idle handler calls it when
 * the scene pointer changes, and a page change fills the page being opened.
 */
#include "viewer3d/panels/CWorkspaceBar.h"

#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/panels/CTabObjects.h"
#include "viewer3d/panels/CTabProperties.h"
#include "viewer3d/panels/SolidorTabImages.h"
#include "viewer3d/shell/LoadResString.h"

namespace solidor {

namespace {

wxString Text(unsigned id)
{
    return wxString::FromUTF8(LoadResString(id));
}

} // namespace

CWorkspaceBar::CWorkspaceBar(wxWindow* parent, int id, CWorkspaceTarget& target)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(200, 100)), m_target(target)
{
    SetName(Text(kIdsWorkspace));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_tabs = new wxNotebook(this, wxID_ANY);
    m_properties = new CTabProperties(m_tabs, target);
    m_objects = new CTabObjects(m_tabs, *this, target);
    m_tabs->AddPage(m_properties, Text(kIdsTabProperties));
    m_tabs->AddPage(m_objects, Text(kIdsTabObjects));
    m_images = MakeTabImages(kTabImagesWorkspace);
    // SetImageList leaves ownership with m_images, so the images must stay alive while the
    // notebook uses them.
    m_tabs->SetImageList(m_images.get());
    m_tabs->SetPageImage(0, 0);
    m_tabs->SetPageImage(1, 1);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (event.GetSelection() == 1)
            FillObjectList();
        else if (event.GetSelection() == 0)
            m_properties->FillFromSelection();
        event.Skip();
    });
    sizer->Add(m_tabs, 1, wxEXPAND);
    SetSizer(sizer);
    // Another project's window came to the front (its view is activated
    // before the framework makes it the current one), or the last project
    // closed: the bar follows the active scene.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // RefreshPanel records the scene pointer, so the first test turns false again after one
        // refresh. The second catches rows left over when no view remains.
        if (m_target.ActiveScene() != m_shownScene || (m_objects->GetItemCount() > 0 && !m_target.HasView()))
            RefreshPanel(0);
        event.Skip();
    });
}

CWorkspaceBar::~CWorkspaceBar()
{
    // Members are destroyed before the wxPanel base deletes its child windows, so the notebook
    // outlives m_images and must let go of the list first.
    m_tabs->SetImageList(nullptr);
}

void CWorkspaceBar::RefreshPanel(int lock)
{
    m_shownScene = m_target.ActiveScene();
    const bool hasDocument = m_target.HasView();
    const PanelState state = RefreshDecision(hasDocument, lock, m_target.Previewing());
    if (state.clearList) {
        filling = true;
        m_objects->DeleteAllItems();
        filling = false;
    }
    m_objects->Enable(state.enabled);
    m_properties->Enable(state.enabled);
    m_tabs->Enable(state.enabled);
    if (!state.refill)
        return;
    // A scene built or changed since the list was filled is listed again.
    const std::vector<ObjectItem> items = m_target.Objects();
    // Numbers are compared in row order: 3, 5, 8 against 3, 8, 5 causes a refill. The count is
    // checked first, which keeps GetItemData within the existing rows.
    bool same = static_cast<long>(items.size()) == m_objects->GetItemCount();
    for (size_t i = 0; same && i < items.size(); ++i)
        same = static_cast<int>(m_objects->GetItemData(static_cast<long>(i))) == items[i].number;
    if (!same)
        FillObjectList();
    if (m_tabs->GetSelection() == 1) {
        const std::optional<PropertyObject> selected = m_target.Selected();
        if (selected) {
            const long row = m_objects->RowOfNumber(selected->number);
            // The selected object may have no row, in which case the list's selection is left as
            // it is.
            if (row >= 0) {
                filling = true;
                m_objects->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
                m_objects->EnsureVisible(row);
                for (const ObjectItem& item : items)
                    if (item.number == selected->number)
                        m_objects->CheckItem(row, item.visible);
                filling = false;
            }
        }
    }
    if (m_tabs->GetSelection() == 0) {
        m_properties->FillFromSelection();
        m_properties->Refresh();
    }
}

void CWorkspaceBar::FillObjectList()
{
    m_objects->Fill();
}

} // namespace solidor
