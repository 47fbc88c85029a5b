/*
 * Runs a tabbed pane of eleven content views, which can also serve as a modal object chooser or as
 * a quick-design pane. The constructor makes the views; OnCreate then gives them windows and tabs,
 * reads the quick-design mode from the pane's title and lets the views fill themselves. A chooser
 * run starts with PrepareChooser, which clears the last answer, and ends when OnOK stores a new
 * one or OnCancel clears it, both releasing the modal state held by the shell. UpdateForDocument
 * matches the controls to the open document and, in quick-design mode, brings up the page that the
 * current tool asks for.
 */
#include "photo/cataloguewx/CContentBar.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>

#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/PictavoBitmaps.h"
#include "photo/effects/ImageSaving.h"
#include "platform/PfMessage.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

namespace {

// The tabs in tab order: title (also the tooltip) of each mode.
constexpr unsigned kTabTitles[CContentBar::kViewCount] = {
    kIdsTabFavorites, kIdsTabPlants, kIdsTabGroundcover, kIdsTabPaver, kIdsTabMiscellaneous, kIdsTabLighting,
    kIdsTabOutdoorLiving, kIdsTabUser, kIdsTabSearch, kIdsTabGreenhouse, kIdsTabAssemblies,
};

// The words of a title that names the quick-design pane, in lower case
// (English, Italian twice, German).
constexpr const char* kQuickDesignWords[] = {"plotwise", "disegna", "superfici", "oberflächewerkzeuge"};

// The quick-design requests' categories.
constexpr int kRequestGroundcover = 4;
constexpr int kRequestPatterns = 5;
constexpr int kSilver = 192;

} // namespace

// A null catalogue means the shell's own, so the shell must be able to supply one by then.
CContentBar::CContentBar(CDbLandscape_ex* catalogue)
{
    if (!catalogue)
        catalogue = CContentShell::Get().GetCatalogue();
    // Created here, their windows made with the pane's; each window owns its view.
    m_pViewFavorites = new CContentView(CContentCore::kFavorites, catalogue);
    m_pViewPlants = new CContentView(CContentCore::kPlants, catalogue);
    m_pViewGroundcover = new CContentView(CContentCore::kGroundcover, catalogue);
    m_pViewPaver = new CContentView(CContentCore::kPaver, catalogue);
    m_pViewMiscellaneous = new CContentView(CContentCore::kMiscellaneous, catalogue);
    m_pViewUser = new CContentView(CContentCore::kUser, catalogue);
    m_pViewSearch = new CContentView(CContentCore::kSearch, catalogue);
    m_pViewGreenhouse = new CContentView(CContentCore::kGreenhouse, catalogue);
    m_pViewLighting = new CContentView(CContentCore::kLighting, catalogue);
    m_pViewAssemblies = new CContentView(CContentCore::kAssemblies, catalogue);
    m_pViewOutdoorLiving = new CContentView(CContentCore::kOutdoorLiving, catalogue);
}

CContentBar::~CContentBar()
{
    // Views whose windows were never made belong to no window yet.
    if (!m_bViewsCreated)
        for (CContentView* view : Views())
            delete view;
}

// The order here is not the tab order: tab 5 is Lighting, while the sixth entry here is the User
// view. Use ViewOfTab to get from a tab number to its view, never an index into this array.
std::array<CContentView*, CContentBar::kViewCount> CContentBar::Views() const
{
    return {m_pViewFavorites, m_pViewPlants, m_pViewGroundcover, m_pViewPaver, m_pViewMiscellaneous, m_pViewUser,
            m_pViewSearch, m_pViewGreenhouse, m_pViewLighting, m_pViewAssemblies, m_pViewOutdoorLiving};
}

// Finds the view by its mode, which doubles as its tab number. OnCreate uses the result unchecked,
// so each number below kViewCount has to be the mode of one of the views.
CContentView* CContentBar::ViewOfTab(int tab) const
{
    for (CContentView* view : Views())
        if (view->m_nMode == tab)
            return view;
    return nullptr;
}

std::string CContentBar::LowerTitle(const std::string& title)
{
    // As the Windows code page lowers letters, whatever the process's locale:
    // A to Z and the accented capitals of Latin-1 (not the multiplication sign).
    wxString text = wxString::FromUTF8(title);
    for (auto it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        const auto code = c.GetValue();
        // Both ranges lie 0x20 below their small letters, so one addition serves them: 0xC4
        // becomes 0xE4.
        if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
            *it = wxUniChar(code + 0x20);
    }
    return text.utf8_string();
}

// Looks for the words anywhere in the lowered title, so "PlotWise Tools" matches. A word added to
// the list must be in lower case or it can never be found.
bool CContentBar::IsQuickDesignTitle(const std::string& title)
{
    const std::string lower = LowerTitle(title);
    for (const char* word : kQuickDesignWords)
        if (lower.find(word) != std::string::npos)
            return true;
    return false;
}

// Returns 0 on success and -1 as soon as the base pane or one view's window cannot be made. The
// label must be set beforehand, because the quick-design mode is derived from it here.
int CContentBar::OnCreate()
{
    if (CLumoraTabCtrlBar::OnCreate() == -1)
        return -1;
    // The views' windows, then the tabs in tab order with their tooltips.
    for (int tab = 0; tab < kViewCount; ++tab) {
        CContentView* view = ViewOfTab(tab);
        if (!view->Create(this))
            return -1;
    }
    // From here on the views belong to their parent window and the destructor no longer deletes
    // them.
    m_bViewsCreated = true;
    // Adding the pages in mode order is what makes a page's index equal to its view's mode, on
    // which the tab handling relies.
    for (int tab = 0; tab < kViewCount; ++tab)
        AddView(LoadResourceString(kTabTitles[tab]), ViewOfTab(tab));
    for (int tab = 0; tab < kViewCount; ++tab)
        SetViewToolTip(tab, LoadResourceString(kTabTitles[tab]));

    if (GetTabControl()) {
        m_imgTabs = std::make_unique<wxImageList>(kTabImageSize, kTabImageSize, true, 0);
        const wxImage strip = PictavoBitmap(kBitmapTabs);
        if (strip.IsOk()) {
            m_bmpTabs = std::make_unique<wxBitmap>(strip);
            // Pixels of this grey become transparent in the tab images.
            m_imgTabs->Add(*m_bmpTabs, wxColour(kSilver, kSilver, kSilver));
            // The tab control gets a plain pointer; the list stays owned by m_imgTabs and has to
            // live as long as the control uses it.
            SetTabImageList(m_imgTabs.get());
        }
    }

    if (m_bChooser) {
        // Only a starting rectangle, shared by both buttons; DoChooserLayout moves them to their
        // places.
        const wxRect first(0, 0, kChooserButtonWidth, kChooserButtonHeight);
        m_btnOK.Create(LoadResourceString(kIdsChooserOK), first, this, kIdOK);
        m_btnCancel.Create(LoadResourceString(kIdsChooserCancel), first, this, kIdCancel);
        m_btnOK.BringToTop();
        m_btnCancel.BringToTop();
    } else {
        SetActiveView(m_pViewFavorites);
    }

    m_strTitle = LowerTitle(GetLabel().utf8_string());
    m_bQuickDesign = IsQuickDesignTitle(m_strTitle);

    Bind(wxEVT_BUTTON, &CContentBar::OnButton, this);
    Bind(wxEVT_UPDATE_UI, &CContentBar::OnUpdateUI, this);
    Bind(wxEVT_SHOW, &CContentBar::OnShowWindow, this);
    Bind(wxEVT_DESTROY, &CContentBar::OnDestroyWindow, this);

    // Once in their pane, the views make their buttons and first fills.
    for (CContentView* view : Views())
        view->OnInitialUpdate();
    LayoutViews();
    return 0;
}

void CContentBar::OnSize(wxSizeEvent& event)
{
    CLumoraTabCtrlBar::OnSize(event);
    if (m_bChooser)
        DoChooserLayout();
    OnRedrawPane();
}

// Refresh only marks the area as dirty and Update paints it at once. The parent is repainted too,
// so that the dock around the pane does not lag behind.
void CContentBar::OnRedrawPane()
{
    Refresh(true);
    Update();
    if (wxWindow* dock = GetParent()) {
        dock->Refresh(true);
        dock->Update();
    }
}

// The sizes passed in are ignored, since the layout measures the client area itself.
void CContentBar::LayoutChooser(int /*cx*/, int /*cy*/, int /*flags*/)
{
    if (m_bChooser)
        DoChooserLayout();
}

void CContentBar::DoChooserLayout()
{
    ++m_nChooserLayouts;
    const wxSize client = m_pViewFavorites->GetParent()->GetClientSize();
    int left = kChooserLeft;
    int right = client.GetWidth() - kChooserRight;
    // The tabs take the top unless they are hidden; our strip may be taller
    // than the one the chooser was drawn for.
    int top = m_bQuickDesign ? 0 : std::max(kChooserTop, TabStripHeight());
    int bottom = client.GetHeight() - kChooserBottom;
    if (GetTabControl() && GetTabControl()->IsShown())
        GetTabControl()->SetSize(left, 0, std::max(0, right - left), top);
    for (CContentView* view : Views()) {
        // Every view gets the same rectangle, and visibility decides which one is seen. The limits
        // at 0 matter in a tiny pane: wxWidgets takes a size of -1 as "default", not as empty.
        view->SetSize(left, top, std::max(0, right - left), std::max(0, bottom - top));
        view->Refresh();
    }
    // Cancel ends 4 pixels before the right margin, and OK stands to its left with another 4
    // pixels between them.
    m_btnOK.MoveWindow(right - 2 * (kChooserButtonWidth + 4), bottom + 4, kChooserButtonWidth, kChooserButtonHeight);
    m_btnCancel.MoveWindow(right - (kChooserButtonWidth + 4), bottom + 4, kChooserButtonWidth, kChooserButtonHeight);
    m_btnOK.Show(!m_bQuickDesign);
    m_btnCancel.Show(true);
}

// To be called before each chooser run. Without it the buttons could keep an earlier state, and an
// answer left from the last run could pass for a new one.
void CContentBar::PrepareChooser()
{
    if (!m_bChooser)
        return;
    m_btnOK.Show(!m_bQuickDesign);
    m_btnOK.Enable(!m_bQuickDesign);
    m_btnCancel.Show(true);
    m_btnCancel.Enable(true);
    DoChooserLayout();
    ClearChoice();
    // The floating frame's close box would hide the chooser without an
    // answer; wxAUI gives the floating pane no close box of its own, so
    // nothing more is to be disabled here.
}

// An empty name with -1 for both numbers means that nothing was chosen.
void CContentBar::ClearChoice()
{
    m_strChosenName.clear();
    m_nChosenData = -1;
    m_nChosenID = -1;
}

// One run can come through here more than once: cancelling a quick-design chooser ends the state
// in EndQuickDesignChoice and again in OnCancel.
void CContentBar::EndModalState()
{
    CContentShell::Get().EndModalState();
}

void CContentBar::EndQuickDesignChoice()
{
    if (!m_bChooser)
        return;
    EndModalState();
    CContentShell::Get().HideQuickDesignPane();
}

// The selection on the active page counts first, and one on the Favorites page is taken if the
// active page has none.
void CContentBar::OnOK()
{
    // Null when no page is active or the page is not a content view; the tests below allow for
    // both.
    auto* active = dynamic_cast<CContentView*>(GetActiveView());
    CContentView* chosen = nullptr;
    if (active && active->GetSelected(nullptr, nullptr) >= 0)
        chosen = active;
    else if (m_pViewFavorites->GetSelected(nullptr, nullptr) >= 0)
        chosen = m_pViewFavorites;
    // The early return leaves the modal state running, so the user can select something and press
    // OK again.
    if (!chosen) {
        PfMessageRequest box;
        box.text = LoadResourceString(kIdsPleaseSelectAnObject);
        box.caption = LoadResourceString(kIdsVerdigoImageEditor);
        box.kind = PfMessageKind::None;
        box.buttons = PfMessageButtons::Ok;
        box.parent = reinterpret_cast<PfWindow*>(CContentShell::Get().GetMainWindow());
        PfMessageBox(box);
        return;
    }
    CContentItemData data;
    const int index = chosen->GetSelected(nullptr, &data);
    if (index >= 0) {
        // An item without data still yields its name, while the two numbers keep the -1 that
        // PrepareChooser gave them.
        if (!data.IsNone()) {
            m_nChosenData = static_cast<int64_t>(data.Value());
            m_nChosenID = data.m_nID;
        }
        const char* name = chosen->GetItemName(index);
        m_strChosenName = name ? name : "";
    }
    // The answer is stored before the modal state ends, so whoever waits on that state finds it
    // complete.
    EndModalState();
    CContentShell::Get().HideObjectChooser();
}

// Clears the choice last, so a cancelled run leaves the same empty answer that PrepareChooser
// began with.
void CContentBar::OnCancel()
{
    if (m_bQuickDesign)
        EndQuickDesignChoice();
    EndModalState();
    CContentShell::Get().HideObjectChooser();
    ClearChoice();
}

void CContentBar::OnButton(wxCommandEvent& event)
{
    // Only the chooser's own buttons; the views' buttons are their views'.
    if (event.GetEventObject() == m_btnOK.GetWindow()) {
        OnOK();
        return;
    }
    if (event.GetEventObject() == m_btnCancel.GetWindow()) {
        OnCancel();
        return;
    }
    // Button events climb from child windows to their parents, so those of the views arrive here
    // as well and must be passed on.
    event.Skip();
}

void CContentBar::OnUpdateUI(wxUpdateUIEvent& event)
{
    // The pane's own controls keep the state the pane gives them: their
    // update requests stop here instead of reaching the main frame, which
    // greys every command id it does not answer (the tab strip's and the
    // page buttons' ids among them).
    if (event.GetId() == kIdOK)
        OnUpdateOK(event);
    else if (event.GetId() == kIdCancel)
        OnUpdateCancel(event);
}

void CContentBar::OnUpdateOK(wxUpdateUIEvent& event)
{
    // Another control may carry the same id; its request is passed on and does not change this
    // button.
    if (event.GetEventObject() != m_btnOK.GetWindow()) {
        event.Skip();
        return;
    }
    if (!m_bChooser || m_bQuickDesign) {
        m_btnOK.Show(false);
        m_btnOK.Enable(false);
        event.Enable(false);
        return;
    }
    m_btnOK.Show(true);
    auto* active = dynamic_cast<CContentView*>(GetActiveView());
    const bool selected = active && active->GetSelected(nullptr, nullptr) >= 0;
    // The event and the button receive the same state, so the two cannot disagree.
    event.Enable(selected);
    m_btnOK.Enable(selected);
}

void CContentBar::OnUpdateCancel(wxUpdateUIEvent& event)
{
    if (event.GetEventObject() != m_btnCancel.GetWindow()) {
        event.Skip();
        return;
    }
    event.Enable(m_bChooser);
}

// The base call returns false when the pane already is in the wanted state, so OnEnable runs only
// on a real change.
bool CContentBar::Enable(bool enable)
{
    const bool changed = CLumoraTabCtrlBar::Enable(enable);
    if (changed)
        OnEnable(enable);
    return changed;
}

// A disabled chooser can no longer be answered, so its modal state is ended rather than left
// waiting.
void CContentBar::OnEnable(bool enabled)
{
    if (!enabled && m_bChooser)
        EndModalState();
}

void CContentBar::OnShowWindow(wxShowEvent& event)
{
    if (event.GetEventObject() == this && !event.IsShown() && m_bChooser)
        EndModalState();
    event.Skip();
}

void CContentBar::OnDestroyWindow(wxWindowDestroyEvent& event)
{
    // Destroy events travel up from child windows too. Without the test for this pane, the end of
    // any child would end the modal state.
    if (event.GetEventObject() == this && m_bChooser)
        EndModalState();
    event.Skip();
}

// Nothing happens without an active view and document, not even the base handling. Favorites,
// User, Assemblies and Search are brought up to date on each visit; the other pages are left as
// they are.
void CContentBar::OnTabSelChange(int tab)
{
    CContentShell& shell = CContentShell::Get();
    if (!shell.HasActiveView() || !shell.HasActiveDocument())
        return;
    switch (tab) {
    case CContentCore::kFavorites:
        m_pViewFavorites->FillFavorites(false, m_pViewFavorites->m_nFolderID);
        break;
    case CContentCore::kUser:
        m_pViewUser->ShowUserFolder();
        break;
    case CContentCore::kAssemblies:
        m_pViewAssemblies->FillAssemblies(false);
        break;
    case CContentCore::kSearch:
        m_pViewSearch->ShowSearch();
        break;
    default:
        break;
    }
    // The tab control is hidden in this mode, so the pages are shown and hidden by hand.
    if (m_bQuickDesign)
        for (CContentView* view : Views())
            view->Show(view->m_nMode == tab);
    CLumoraTabCtrlBar::OnTabSelChange(tab);
}

void CContentBar::ShowRequestedPage(CContentView* view, int tab, bool remember)
{
    SetActiveView(view);
    if (remember) {
        // Records the request that is being shown, which lets UpdateForDocument recognise the same
        // one when it comes again.
        m_nShownSubcategory = m_nToolSubcategory;
        m_strShownName = m_strToolName;
    }
    if (GetTabControl())
        GetTabControl()->ChangeSelection(static_cast<size_t>(tab));
    view->FillSubcategory(m_nToolSubcategory);
    for (CContentView* other : Views())
        if (other != view)
            other->Hide();
    view->Show();
    view->RedrawItems();
}

// Applies the document's state to the tabs and views first, then serves a quick-design request.
// Without a document everything is disabled and no page is changed.
void CContentBar::UpdateForDocument()
{
    CContentShell& shell = CContentShell::Get();
    const bool document = shell.HasActiveView() && shell.HasActiveDocument();
    if (wxNotebook* tabs = GetTabControl()) {
        tabs->Enable(document);
        if (m_bQuickDesign) {
            tabs->Enable(false);
            tabs->Hide();
        } else {
            tabs->Show();
        }
    }
    for (CContentView* view : Views())
        view->Enable(document);
    if (!document)
        return;
    for (CContentView* view : Views())
        view->EnableControls();
    if (!m_bQuickDesign)
        return;
    // Category 4 leads to the Groundcover page, 5 to the Paver page and 1 to 3 to Plants; other
    // values leave the page as it is.
    switch (m_nToolCategory) {
    case kRequestGroundcover:
    case kRequestPatterns: {
        CContentView* view = m_nToolCategory == kRequestGroundcover ? m_pViewGroundcover : m_pViewPaver;
        // Page, subcategory and tool name must all be the same for the request to count as already
        // shown. A new tool name with the same subcategory fills the page again.
        if (GetActiveView() == view && m_nShownSubcategory == m_nToolSubcategory && m_strShownName == m_strToolName)
            return;
        ShowRequestedPage(view, view->m_nMode, true);
        return;
    }
    case 1:
    case 2:
    case 3:
        // A second request while the Plants page shows is ignored.
        if (GetActiveView() == m_pViewPlants)
            return;
        // Not remembered, since the Plants check looks only at the active page. A later return to
        // Groundcover or Paver still refills, because the active page then differs.
        ShowRequestedPage(m_pViewPlants, m_pViewPlants->m_nMode, false);
        return;
    default:
        return;
    }
}

} // namespace pictavo
