/*
 * Puts the content core's list on the screen: the view is the host that the core's fills call for
 * progress, titles and repaints, and also the window that draws the core's entries. Button
 * commands arrive in OnCommand, and most lead through a menu or dialog to a fill that replaces the
 * list. Worker threads only announce finished thumbnails; taking them happens later on the
 * window's own thread. The search handlers work on the process-wide g_arrSearchResultIDs, which
 * must match the names handed to FillSearchResults index for index.
 */
#include "photo/cataloguewx/CContentView.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/utils.h>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentBar.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CThumbnailDlg.h"
#include "photo/effects/ImageSaving.h"
#include "platform/PfMessage.h"
#include "platform/PfUi.h"
#include "resources/pictavo/PictavoStringIds.h"
#include "util/pricing/COrganizeFavorites.h"
#include "util/db/CHvGreenhouse.h"
#include "util/pricing/CFavorites.h"
#include "util/pricing/CSearch.h"
#include "util/shared/CHvLaterDialogs.h"

namespace pictavo {

namespace {

// The pointer is only relabelled for the platform's dialogs and message boxes, so a null window
// stays null.
PfWindow* AsPfWindow(wxWindow* window) { return reinterpret_cast<PfWindow*>(window); }

// A text of the table with each "%s" filled in turn.
std::string FillIn(std::string text, std::initializer_list<std::string> values)
{
    // Values beyond the last "%s" are ignored, and a "%s" without a value stays in the text.
    size_t from = 0;
    for (const std::string& value : values) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        // The search goes on behind the inserted value, so a "%s" inside a value is not filled:
        // "%s, %s" with "a%s" and "b" gives "a%s, b".
        from = at + value.size();
    }
    return text;
}

// Names of the Objects columns by position.
constexpr int kCommonNameColumn = 2;
constexpr int kBotanicalNameColumn = 3;
constexpr int kSpanishNameColumn = 26;
constexpr int kResultsCommon = 1014;
constexpr int kResultsBotanical = 1015;
constexpr int kResultsSpanish = 1016;
// What sizing a button to its content leaves off.
constexpr int kTrimWidth = 3;
// A button whose content asks for 80 by 26 is therefore moved to 77 by 20.
constexpr int kTrimHeight = 6;

// The nth ancestor of a window (1: its parent); the top one when there are fewer.
wxWindow* Ancestor(wxWindow* window, int n)
{
    wxWindow* w = window;
    // A null window falls through and is returned as null; a window with a single parent answers
    // that parent for n = 3.
    for (int i = 0; i < n && w && w->GetParent(); ++i)
        w = w->GetParent();
    return w;
}

} // namespace

// The same object is the core's host and the list control's source of entries, so fills and
// drawing work on one list. The window itself is made later, in Create.
CContentView::CContentView(int mode, CDbLandscape_ex* catalogue)
    : CContentCore(mode, catalogue, this), CThumbnailListCtrl(static_cast<CContentCore&>(*this))
{
}

CContentView::~CContentView()
{
    DestroyInfoTip();
    // The workers end before the window they report to.
    StopThumbnails();
    // wxWidgets asserts when a mouse that is not captured is released, and also when a window is
    // destroyed while it still holds the capture.
    if (wxWindow::HasCapture())
        ReleaseMouse();
    delete m_pDragImage;
}

long CContentView::PreCreateWindow(long style) const
{
    style |= wxVSCROLL;
    // The default shell answers true, so the view has no border while no shell is installed.
    style |= CContentShell::Get().ReadXPStyleUI() ? wxBORDER_NONE : wxBORDER_SIMPLE;
    return style;
}

bool CContentView::Create(wxWindow* parent, wxWindowID id)
{
    // Handlers are bound only after the window has been made; on failure the caller gets false and
    // nothing is attached.
    if (!CreateList(parent, id, PreCreateWindow(0)))
        return false;
    Bind(wxEVT_SIZE, &CContentView::OnSize, this);
    Bind(wxEVT_BUTTON, &CContentView::OnCommand, this);
    // The event is not skipped, so the menu request ends here and does not travel on to the parent
    // window.
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { OnRClick(); });
    BindPlacing();
    BindDrag();
    return true;
}

void CContentView::OnActivateView(bool) {}

void CContentView::OnDraw(wxDC& dc)
{
    // The buttons are the list's child windows, which the toolkit draws
    // over the list after every paint of it. Asking them to paint again from
    // here would ask the list to paint again too, at every frame.
    CThumbnailListCtrl::OnDraw(dc);
}

void CContentView::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The catalogue is asked only in user mode, where a title button makes sense from two
    // subcategories on; the range test settles the modes from plants to outdoor living without a
    // read.
    const bool titled = (m_nMode >= kPlants && m_nMode <= kOutdoorLiving)
        || (m_nMode == kUser && CCatalogueReads(m_pCatalogue).GetSubcategoryCount(kUserCategory) >= 2);
    if (titled && m_btnTitle.Exists()) {
        // The button keeps its own client size, not the list's, so it returns to the top left
        // corner without being stretched to the new width.
        const wxSize size = m_btnTitle.GetWindow()->GetClientSize();
        m_btnTitle.MoveWindow(0, 0, size.x, size.y);
        m_btnTitle.Show(true);
    }
    RedrawItems();
}

void CContentView::RedrawItems()
{
    // Refreshing only marks the entries for painting; Update paints them at once, which matters to
    // callers that go on working before the event loop runs again.
    RefreshEntries();
    Update();
}

void CContentView::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case kTitleMenu:
        OnTitleMenu();
        break;
    case kSearchCommand:
        OnSearch();
        break;
    case kOpenGreenhouse:
        OnOpenGreenhouse();
        break;
    case kDeleteGreenhouse:
        OnDeleteGreenhouse();
        break;
    case kSelectFavoritesFolder:
        OnSelectFavoritesFolder();
        break;
    case kOrganizeFavorites:
        OnOrganizeFavorites();
        break;
    case kPlaceViewGreenhouse:
        OnPlaceViewGreenhouse();
        break;
    default:
        // An id that is not handled here goes on to the parent windows; the handled ones stop in
        // this view.
        event.Skip();
        break;
    }
}

// ---- the fills' calls to the screen ----------------------------------------

void CContentView::ShowList(bool show) { Show(show); }

bool CContentView::OpenProgress(const std::string& title)
{
    // A window that cannot be shown is dropped again at once. A null m_pProgress is what makes
    // SetProgress and CloseProgress do nothing, so they may be called after a failed opening or a
    // second time.
    m_pProgress = std::make_unique<CProgressDlg>(title, AsPfWindow(Ancestor(this, 2)));
    if (!m_pProgress->Show()) {
        m_pProgress.reset();
        return false;
    }
    return true;
}

void CContentView::SetProgress(const std::string& text, int position)
{
    if (!m_pProgress)
        return;
    m_pProgress->SetText(text);
    m_pProgress->SetPos(position);
}

void CContentView::CloseProgress()
{
    if (!m_pProgress)
        return;
    m_pProgress->End();
    m_pProgress.reset();
}

// The progress window takes no input, and the fill dispatches none
// meanwhile, so nothing needs to hold the mouse.
void CContentView::CaptureMouse(bool) {}

void CContentView::PumpPaint()
{
    // Paints only: no input or command can run into the half-made list.
    // Each paint waits for the X server, so a fill of thousands of rows
    // paints at a screen's pace rather than after every row.
    const auto now = std::chrono::steady_clock::now();
    // The time is taken before painting, so the interval runs from start to start. Calls that come
    // too early return without painting, and a later call catches up.
    if (now - m_lastPaint < kPaintInterval)
        return;
    m_lastPaint = now;
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->Update();
}

bool CContentView::HasTitleButton() const { return m_btnTitle.Exists(); }

void CContentView::SetTitle(const std::string& title)
{
    // The text goes in first because the size is then measured from it.
    m_btnTitle.SetText(title);
    const wxSize size = m_btnTitle.SizeToContent();
    m_btnTitle.MoveWindow(0, 0, size.x - kTrimWidth, size.y - kTrimHeight);
}

void CContentView::ShowMessage(const std::string& text)
{
    PfMessageRequest box;
    box.text = text;
    box.caption = LoadResourceString(kIdsVerdigoImageEditor);
    box.kind = PfMessageKind::None;
    box.buttons = PfMessageButtons::Ok;
    // Null with the default shell, which has no main window.
    box.parent = AsPfWindow(CContentShell::Get().GetMainWindow());
    PfMessageBox(box);
}

void CContentView::ThumbnailsWaiting()
{
    // From a worker: the list takes the pictures on its own thread.
    CallAfter([this] {
        // Several announcements can be queued before the first one runs. One that finds nothing
        // left to take causes no repaint. wxWidgets drops the calls still pending for a window
        // that is destroyed.
        if (DeliverThumbnails() > 0)
            RefreshEntries();
    });
}

void CContentView::WaitCursor(bool on)
{
    // Busy cursors are counted by wxWidgets, so each begin needs exactly one end. The flag
    // swallows repeats: on, on, off makes one begin and one end.
    if (on == m_bWaitCursor)
        return;
    m_bWaitCursor = on;
    if (on)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}

// These answers are fetched from the shell at every call and not kept, so a shell installed or
// replaced later takes effect at once.
int CContentView::ReadThumbnailSize() { return CContentShell::Get().ReadThumbnailSize(); }
int CContentView::ClimateZoneMask() { return CContentShell::Get().ClimateZoneMask(); }
bool CContentView::HasCategoryDisplayNames() { return CContentShell::Get().HasCategoryDisplayNames(); }
void CContentView::LogError(int code, const char* detail) { CContentShell::Get().LogError(code, detail); }
std::string CContentView::PlaceholderPath() { return CContentShell::Get().PlaceholderPath(); }

bool CContentView::IsQuickDesign() const
{
    // A view without a bar counts as not serving quick design.
    const CContentBar* bar = Bar();
    return bar && bar->m_bQuickDesign;
}

// ---- the buttons' commands -------------------------------------------------

void CContentView::OnTitleMenu()
{
    switch (m_nMode) {
    case kPlants:
        ShowCategoryMenu({1, 2, 3});
        break;
    case kGroundcover:
        ShowCategoryMenu({4});
        break;
    case kPaver:
        ShowCategoryMenu({5});
        break;
    case kMiscellaneous:
        ShowCategoryMenu({6});
        break;
    case kLighting:
        ShowGroupedSubcategoryMenu(kLightingCategory);
        break;
    case kOutdoorLiving:
        ShowOutdoorLivingMenu(6);
        break;
    case kUser: {
        CCatalogueReads reads(m_pCatalogue);
        if (reads.GetSubcategoryCount(kUserCategory) < 2) {
            m_nSubcategoryID = reads.FindSubcategoryId(kUserCategory, "user");
            FillSubcategory(m_nSubcategoryID);
        }
        ShowGroupedSubcategoryMenu(kUserCategory);
        break;
    }
    default:
        break;
    }
    // Every mode comes through here, also one without a menu, so the button is reset after each
    // click.
    m_btnTitle.ResetButton();
    if (m_btnTitle.Exists())
        m_btnTitle.RedrawNow();
}

void CContentView::FillSearchResults(const std::vector<std::string>& names)
{
    // Read once before the fill, so that all entries of one result list get the same edge.
    const int size = ReadThumbnailSize();
    FillUnderProgress(LoadResourceString(kIdsSearchingObjects), LoadResourceString(kIdsFilteringObjectOf),
                      static_cast<int>(names.size()),
                      [&](int i) {
                          // Name i belongs to id i, so names must not be longer than
                          // g_arrSearchResultIDs. OnSearch cuts both to one length, and
                          // ShowSearchResultsAs adds one name for each id.
                          AddObjectItem(names[static_cast<size_t>(i)].c_str(),
                                        g_arrSearchResultIDs[static_cast<size_t>(i)], size, kAllPictures, 0, nullptr,
                                        0);
                      });
    RedrawItems();
    if (m_btnSearch.Exists())
        m_btnSearch.RedrawNow();
}

void CContentView::OnSearch()
{
    std::vector<std::string> common;
    std::vector<std::string> botanical;
    std::vector<std::string> spanish;
    HvIntArray ids;
    // The dialog writes into these lists, which belong together by index: entry i of each name
    // list and of the ids describes the same object.
    CSearch search(AsPfWindow(GetParent()), CSearch::kSearchObjects, ClimateZoneMask(), &common, &botanical, &spanish,
                   nullptr, &ids);
    // A cancelled search keeps the results shown and their ids.
    if (search.DoModal() != CSearch::IDOK)
        return;
    g_arrSearchResultIDs.clear();
    for (int i = 0; i < ids.GetSize(); ++i)
        g_arrSearchResultIDs.push_back(ids[i]);
    // The shortest list decides, so no index below runs past an end: 5 ids with only 4 Spanish
    // names leave 4 results.
    const size_t n = std::min({g_arrSearchResultIDs.size(), common.size(), botanical.size(), spanish.size()});
    g_arrSearchResultIDs.resize(n);
    std::vector<std::string> names(n);
    for (size_t i = 0; i < n; ++i) {
        // Spanish wins over common when both switches are on, and botanical is used when neither
        // is. An empty Spanish or botanical name is replaced by the common one, so the entry still
        // has a text.
        if (g_bSpanishNames)
            names[i] = spanish[i].empty() ? common[i] : spanish[i];
        else if (g_bCommonNames)
            names[i] = common[i];
        else
            names[i] = botanical[i].empty() ? common[i] : botanical[i];
    }
    // Follows the same precedence as the names above, so that the marked menu command agrees with
    // the list shown.
    g_nResultNameCommand = g_bSpanishNames ? kResultsSpanish : g_bCommonNames ? kResultsCommon : kResultsBotanical;
    FillSearchResults(names);
}

void CContentView::ShowSearchResultsAs(int command)
{
    if (g_arrSearchResultIDs.empty())
        return;
    // Names the last results anew without searching again: the ids stay as they are and only the
    // names are read from the catalogue. A command other than 1015 or 1016 is taken as common.
    const int column = command == kResultsBotanical ? kBotanicalNameColumn
        : command == kResultsSpanish                 ? kSpanishNameColumn
                                                     : kCommonNameColumn;
    CCatalogueReads reads(m_pCatalogue);
    std::vector<std::string> names;
    for (int id : g_arrSearchResultIDs) {
        std::string name = reads.GetObjectField(id, column);
        if (name.empty())
            name = reads.GetObjectField(id, kCommonNameColumn);
        // Added even when the common name is empty too, because leaving one out would shift the
        // later names onto the wrong ids.
        names.push_back(name);
    }
    FillSearchResults(names);
}

void CContentView::OnOpenGreenhouse()
{
    PfArray<unsigned int> objectIds;
    PfArray<std::string> sizes;
    try {
        CHvGreenhouse greenhouses;
        if (greenhouses.select(AsPfWindow(Ancestor(this, 3)), CHvGreenhouse::kVozuruz,
                               LoadResourceString(kIdsOpenVozuruzGreenhouse), nullptr)
            == -1)
            return;
        // The ids are copied out here because the greenhouse object ends with this block. A
        // failure up to this point returns with the shown list untouched.
        greenhouses.ObjectIDs(&objectIds, &sizes);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
        return;
    }
    // The greenhouse's pictures are made again, at the size now set; a
    // catalogue that cannot forget its thumbnails still shows the greenhouse.
    try {
        // Besides emptying the stored thumbnails, this can refill the view with its last
        // subcategory or folder; the fill below then replaces that list.
        ResetThumbnails(false);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
    RedrawItems();
    const int size = ReadThumbnailSize();
    std::vector<std::string> notImported;
    FillUnderProgress(LoadResourceString(kIdsLoadingGreenhouseObjects),
                      LoadResourceString(kIdsLoadingGreenhouseObjectOf), objectIds.GetSize(),
                      [&](int i) {
                          const int id = static_cast<int>(objectIds[i]);
                          std::string name;
                          // An object the catalogue cannot name is passed over and does not appear
                          // in the message at the end.
                          if (!m_pCatalogue || !m_pCatalogue->ObjectName(id, &name, nullptr, nullptr) || name.empty())
                              return;
                          // AddObjectItem returns nothing, so the image count tells whether it
                          // added an entry: 12 before and 12 after means the object brought no
                          // picture, and its name is noted.
                          const int before = m_imgThumbnails.GetImageCount();
                          AddObjectItem(name.c_str(), id, size, kAllSeasonPicture, 0, nullptr, 0);
                          if (m_imgThumbnails.GetImageCount() == before)
                              notImported.push_back(name);
                      });
    if (notImported.empty())
        return;
    std::string text;
    // One name is set into a sentence; several become a numbered list behind the text, such as "1
    // - Rose" and "2 - Fern", each on its own line.
    if (notImported.size() == 1) {
        text = FillIn(LoadResourceString(kIdsObjectNotImported), {notImported[0]});
    } else {
        text = LoadResourceString(kIdsObjectsNotImported);
        for (size_t i = 0; i < notImported.size(); ++i)
            text += std::to_string(i + 1) + " - " + notImported[i] + "\n";
    }
    ShowMessage(text);
}

void CContentView::OnDeleteGreenhouse()
{
    try {
        CHvGreenhouse greenhouses;
        std::string name;
        // The chosen name comes back through the last argument and serves both the question and
        // the deletion; -1 means nothing was chosen.
        if (greenhouses.select(AsPfWindow(Ancestor(this, 3)), CHvGreenhouse::kVozuruz,
                               LoadResourceString(kIdsDeleteVozuruzGreenhouse), &name)
            == -1)
            return;
        PfMessageRequest box;
        box.text = FillIn(LoadResourceString(kIdsDeleteGreenhouseQuestion), {name});
        box.caption = LoadResourceString(kIdsVerdigoImageEditor);
        box.kind = PfMessageKind::Question;
        box.buttons = PfMessageButtons::YesNo;
        box.parent = AsPfWindow(CContentShell::Get().GetMainWindow());
        // Any answer other than Yes leaves the greenhouse in place.
        if (PfMessageBox(box) != PfMessageAnswer::Yes)
            return;
        greenhouses.deleteGreenhouse(name, CHvGreenhouse::kVozuruz);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

void CContentView::OnSelectFavoritesFolder()
{
    CFavoritesBrowse browse(AsPfWindow(this));
    browse.SetTitle(LoadResourceString(kIdsSelectFavoritesFolder).c_str());
    browse.SetMessage(LoadResourceString(kIdsSelectFavoritesFolderToDisplay).c_str());
    if (browse.DoModal() != CFavoritesBrowse::IDOK)
        return;
    // Set only after OK, so a cancelled choice keeps the current folder for later fills, including
    // the one in ResetThumbnails.
    m_nFolderID = browse.GetFolderID();
    const std::string name = CCatalogueReads(m_pCatalogue).GetFavoriteFolderName(m_nFolderID);
    m_btnFolder.SetText(name);
    m_btnFolder.SetTooltip(LoadResourceString(kIdsSelectFavoritesFolderCurrent) + name);
    const wxSize folder = m_btnFolder.SizeToContent();
    m_btnFolder.MoveWindow(0, 0, folder.x - kTrimWidth, folder.y - kTrimHeight);
    const wxSize organize = m_btnOrganize.SizeToContent();
    // The second button starts where the trimmed first one ends: a folder button measured 90 wide
    // is placed 87 wide, and this one begins at x = 87. A longer folder name therefore moves it to
    // the right.
    m_btnOrganize.MoveWindow(folder.x - kTrimWidth, 0, organize.x - kTrimWidth, organize.y - kTrimHeight);
    if (m_btnFolder.Exists())
        m_btnFolder.RedrawNow();
    FillFavorites(false, m_nFolderID);
}

void CContentView::ShowNotBuiltYet(const std::string& command)
{
    // The text's first "%s" takes the command and its second the reason.
    ShowMessage(
        FillIn(LoadResourceString(kIdsCantExecuteTheCommandBecause), {command, LoadResourceString(kIdsNotBuiltYet)}));
}

void CContentView::OnOrganizeFavorites()
{
    PfWindow* owner = AsPfWindow(CContentShell::Get().GetMainWindow());
    try {
        // The dialog is built inside the try, so an error while it opens is reported in the same
        // way as one during its use.
        COrganizeFavorites organize(owner);
        organize.DoModal();
    } catch (const std::exception& error) {
        DisplaySQLError(owner, error);
    }
}

void CContentView::OnPlaceViewGreenhouse() { ShowNotBuiltYet(LoadResourceString(kIdsTipPlaceViewGreenhouse)); }

void CContentView::ResetThumbnails(bool askSize)
{
    // The dialog stores the new size; cancelled, nothing changes.
    if (askSize && CThumbnailDlg().DoModal() == 0)
        return;
    // The stored thumbnails must go before the refill, which would otherwise find them still there
    // at the old size. Errors are not caught here and reach the caller.
    ClearStoredThumbnails();
    // With -1 there is no subcategory to fill again, and the list stays as it is; this holds for
    // the favourites mode too.
    if (m_nSubcategoryID == -1)
        return;
    if (m_nMode != kFavorites)
        FillSubcategory(m_nSubcategoryID);
    else
        FillFavorites(false, m_nFolderID);
}

} // namespace pictavo
