/*
 * Builds a tabbed pane of five pages and keeps them in step with the active view. The constructor
 * makes the page objects, OnCreate gives them windows and adds them as tabs, and Refresh then
 * loads, disables or empties them depending on whether the active view has a document. The view,
 * settings and category names come through the installed CWorkspaceShell. The object list is
 * refilled rather than updated, since its rows point at the document's components.
 */
#include "photo/shell/CWorkspaceBar.h"

#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/settings.h>

#include "photo/shell/CTabObjects.h"
#include "photo/shell/CWorkspaceShell.h"
#include "photo/shell/LoadResString.h"
#include "photo/shell/WorkspacePages.h"
#include "photo/view/CDocView.h"
#include "resources/pictavo/PictavoStringIds.h"

extern const unsigned char g_pictavoBitmap336[];
extern const unsigned long g_pictavoBitmap336_size;

namespace pictavo {

namespace {

constexpr int kTabImageSize = 16;
const wxColour kTabImageMask(192, 192, 192);

wxImage WorkspaceTabsImage()
{
    // A PNG handler may be registered already; adding one only when none is found keeps repeated
    // calls from piling them up.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(g_pictavoBitmap336, g_pictavoBitmap336_size);
    return wxImage(stream, wxBITMAP_TYPE_PNG);
}

// A page made here and never given a window is still ours to delete.
template <class Page>
void DeleteIfWindowless(Page* page)
{
    // A page with a parent is destroyed by that parent window, so deleting it here as well would
    // free it twice.
    if (page && !page->GetParent())
        delete page;
}

} // namespace

CWorkspaceBar::CWorkspaceBar()
    : m_pProperties(new CTabProperties)
    , m_pObjects(new CTabObjects)
    , m_pLighting(new CTabLighting)
    , m_pLayers(new CTabLayers)
    , m_pImage(new CTabColorSliderBar)
{
}

CWorkspaceBar::~CWorkspaceBar()
{
    DeleteIfWindowless(m_pProperties);
    DeleteIfWindowless(m_pObjects);
    DeleteIfWindowless(m_pLighting);
    DeleteIfWindowless(m_pLayers);
    DeleteIfWindowless(m_pImage);
}

int CWorkspaceBar::OnCreate()
{
    if (CLumoraTabCtrlBar::OnCreate() == -1)
        return -1;
    CWorkspaceShell& shell = CWorkspaceShell::Get();
    const bool border = !shell.ReadXPStyleUI();
    // The object list takes the tab keys of the pane's controls.
    SetWindowStyleFlag(GetWindowStyleFlag() | wxTAB_TRAVERSAL);
    // The chain stops at the first page that fails; pages after it stay without a window and are
    // left to the destructor.
    if (!m_pProperties->Create(this) || !m_pObjects->Create(this, border) || !m_pLighting->Create(this)
        || !m_pLayers->Create(this) || !m_pImage->Create(this))
        return -1;
    // The order has to follow eTab, whose values number the tabs.
    const std::pair<unsigned, wxWindow*> pages[kTabCount] = {
        {kIdsTabProperties, m_pProperties}, {kIdsTabObject, m_pObjects}, {kIdsTabLighting, m_pLighting},
        {kIdsTabLayer, m_pLayers},          {kIdsTabImage, m_pImage},
    };
    for (const auto& [label, page] : pages)
        if (!AddView(LoadResString(label), page))
            return -1;
    m_pObjects->OnInitialUpdate();
    if (GetTabControl()) {
        const wxImage strip = WorkspaceTabsImage();
        // An image that fails to decode leaves the tabs with text only; creation still succeeds.
        if (strip.IsOk()) {
            m_bmpTabs = std::make_unique<wxBitmap>(strip);
            m_imgTabs = std::make_unique<wxImageList>(kTabImageSize, kTabImageSize, true, 0);
            m_imgTabs->Add(*m_bmpTabs, kTabImageMask);
            // Only a raw pointer is passed, so m_imgTabs has to keep the list alive while the tabs
            // use it.
            SetTabImageList(m_imgTabs.get());
        }
    }
    // The names are dropped after the call; only the count is kept.
    PfArray<std::string> names;
    m_nCategoryCount = shell.GetCategoryNames(names);
    // The pane's own controls keep the state Refresh gives them: their
    // update requests stop here instead of reaching the main frame, which
    // greys every command id it does not answer (the tab strip's among them).
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {});
    return 0;
}

bool CWorkspaceBar::Refresh()
{
    // Without a window nothing is touched, and the answer is false even if a document is active.
    if (!GetHandle())
        return false;
    ::CDocView* view = CWorkspaceShell::Get().GetActiveView();
    const bool document = view && view->GetDocument();
    if (document) {
        // Hidden pages are not loaded here, so a page that becomes visible needs another refresh
        // to show the current selection.
        for (CWorkspacePage* page : {static_cast<CWorkspacePage*>(m_pProperties), static_cast<CWorkspacePage*>(m_pLighting),
                                     static_cast<CWorkspacePage*>(m_pImage)})
            if (page->IsShown())
                page->LoadSelection(true);
    } else {
        for (CWorkspacePage* page : {static_cast<CWorkspacePage*>(m_pLighting), static_cast<CWorkspacePage*>(m_pProperties),
                                     static_cast<CWorkspacePage*>(m_pImage)})
            if (page->GetHandle())
                page->DisableControls();
    }
    if (m_pObjects->GetHandle()) {
        // The rows go first in every case, so none keeps pointing at a component of a document
        // that is no longer active.
        m_pObjects->DeleteAllRows();
        if (document) {
            m_pObjects->Enable(true);
            // The list is filled for the layers tab too, not just for its own.
            if (m_pObjects->IsShown() || m_pLayers->IsShown())
                FillObjectList();
        }
    }
    for (wxWindow* page : {static_cast<wxWindow*>(m_pLayers), static_cast<wxWindow*>(m_pObjects),
                           static_cast<wxWindow*>(m_pProperties), static_cast<wxWindow*>(m_pLighting),
                           static_cast<wxWindow*>(m_pImage)})
        if (page->GetHandle())
            page->Enable(document);
    if (GetTabControl())
        GetTabControl()->Enable(document);
    return document;
}

void CWorkspaceBar::FillObjectList()
{
    if (!m_pObjects->GetHandle())
        return;
    CWorkspaceShell& shell = CWorkspaceShell::Get();
    ::CDocView* view = shell.GetActiveView();
    if (!view) {
        m_pObjects->DeleteAllRows();
        return;
    }
    const CObjectNameLanguage language = CTabObjects::ChooseNameLanguage(
        shell.ReadShowCommonNames(), shell.ReadShowSpanishNames(), shell.ReadShowSymbolNameAs());
    m_pObjects->Fill(view, language);
}

bool CWorkspaceBar::IsLayerVisible(const std::string& /*category*/) const
{
    return true;
}

void CWorkspaceBar::ShowLayers(const std::string& /*category*/, bool /*alsoObject*/, bool /*all*/) {}

void CWorkspaceBar::HideLayers(bool /*all*/, const std::string& /*category*/) {}

void CWorkspaceBar::OnTabSelChange(int tab)
{
    // The old page is read before the base handler switches tabs. Going from objects to lighting
    // sends only false, going back sends only true, and choosing objects again sends neither.
    wxWindow* previous = GetActiveView();
    CLumoraTabCtrlBar::OnTabSelChange(tab);
    if (previous == m_pObjects && GetActiveView() != m_pObjects)
        m_pObjects->OnActivateView(false);
    if (GetActiveView() == m_pObjects && previous != m_pObjects)
        m_pObjects->OnActivateView(true);
}

void CWorkspaceBar::OnSize(wxSizeEvent& event)
{
    Update();
    CLumoraTabCtrlBar::OnSize(event);
    // Twice the scroll bar's width is held back from the column: a 300-pixel client area with a
    // 17-pixel bar gives 300 - 34 = 266.
    const int width = GetClientSize().GetWidth() - 2 * wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // A size event can arrive before OnCreate has made the list's window.
    if (m_pObjects->GetHandle())
        m_pObjects->SetColumnWidthTo(width);
}

} // namespace pictavo
