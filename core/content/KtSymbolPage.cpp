/*
 * Shows the symbols of one library as a list of pictures and turns clicks into commands for the
 * drawing. UpdateContentPage marks the library and the list as out of date, and UpdateLibrary and
 * UpdateList then catch up, at once or when ShowPage next shows the page. A refill reads the file
 * in m_file into m_previews, whose image lists m_list draws from, while names, object ids and tips
 * are kept by directory position. That position is also the data of each list item, so tooltips,
 * the current symbol and the drawing commands all use it, never the row in the list.
 */
#include "core/content/KtSymbolPage.h"

#include <algorithm>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Content.h"
#include "core/controls/KtContentFiles.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "geometry/primitives/KtGeBox.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvObjects.h"
#include "core/settings/CAD_File.h"
#include "core/settings/CAD_Mnu.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbRO.h"
#include "core/symbols/KtSymList.h"
#include "core/symbols/KtSymExp.h"
#include "core/symbols/LvLibrarian.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {
// Create hands these numbers to the button windows and Button() maps them back to members. A new
// button therefore needs a case there and an entry in the lists of Create and SizeControls,
// besides its handling in ShowPage and UpdateControls. kCmdPlace has no button; StartDrawCommand
// sends it.
constexpr int kCmdPoint = 251;
constexpr int kCmdInsert = 268;
constexpr int kCmdArray = 463;
constexpr int kCmdPathArray = 757;
constexpr int kCmdFillArray = 1889;
constexpr int kCmdCreate = 174;
constexpr int kCmdFields = 784;
constexpr int kCmdPlace = 273;
constexpr int kCommandSource = 5;
constexpr int kFileKindSymbols = 6;
constexpr int kRecentMax = 8;
constexpr int kPageButtonSize = 22;
constexpr int kButtonGap = 3;
constexpr int kMinListHeight = 50;
// The pictures read before the list shows.
constexpr int kFirstScreenPictures = 40;
constexpr int kOpenHelp = 96;

KtDwg* ActiveDrawing()
{
    // The cast gives null when nothing is active and also when the active entry is not a KtDwg, so
    // callers have to test the result.
    return dynamic_cast<KtDwg*>(KtTblDrawing::Active());
}

// The recent libraries of settings 222 on, MaxFileRecall of them (at most 8).
std::vector<std::string> RecentLibraries()
{
    std::vector<std::string> paths;
    // The clamp keeps the reads within the eight consecutive settings: a recall of 12 reads eight,
    // a negative one reads none. An unused setting can come back as an empty path, which callers
    // drop through AfterSymbolFolder.
    const int count = std::clamp(KtIni::GetIndex(kMaxFileRecall), 0, kRecentMax);
    for (int i = 0; i < count; ++i)
        paths.push_back(KtIni::GetString(kSymbolLibrary1 + i));
    return paths;
}

// The part of path after the symbol folder; empty when nothing is left.
std::string AfterSymbolFolder(const std::string& path)
{
    if (path.empty())
        return {};
    const int at = CAD_FileRelativePos(path.c_str(), kFileKindSymbols, nullptr);
    // Callers take an empty result as "do not list this path", which covers an unset setting, a
    // path the lookup gives no position for and one that ends right at the folder.
    return at >= 0 && static_cast<size_t>(at) < path.size() ? path.substr(static_cast<size_t>(at)) : std::string();
}

std::string FormatWithText(unsigned id, const std::string& text)
{
    std::string format = KtApp::LoadStringA(id, nullptr);
    const size_t at = format.find("%s");
    // Only the first %s is replaced, and the text goes in unread, so a percent sign in a symbol
    // name does no harm. A format without %s comes back unchanged.
    if (at != std::string::npos)
        format.replace(at, 2, text);
    return format;
}
} // namespace

// The base page works from these members, so they are filled in here, before Create builds any
// control.
KtSymbolPage::KtSymbolPage()
{
    SetPageID(kContentPageSymbols);
    m_currentLibrarySetting = kDefaultSymbolLibrary;
    m_libraryFolderSetting = kPathSymbol;
    m_libraryExtension = "slb";
    m_browseFilter = -1;
    m_groupId = 3770;
    m_browseId = 3771;
    m_exploreId = 3772;
    m_listId = 3773;
    m_labelsAlways = true;
    m_browseCommand = 112;
    m_exploreCommand = 309;
}

KtSymbolPage::~KtSymbolPage()
{
    // m_list belongs to the base class and outlives m_previews, and its pending work captures
    // this. Dropping the work first keeps an idle call from reaching a page that is half
    // destroyed.
    m_list.SetPendingWork(nullptr);
}

// Answers null for a command without a button. Create uses the result unchecked, so each command
// in its list must have a case here.
KtCtl_BitmapButton* KtSymbolPage::Button(int command)
{
    switch (command) {
    case kCmdPoint: return &m_point;
    case kCmdInsert: return &m_insert;
    case kCmdArray: return &m_array;
    case kCmdPathArray: return &m_pathArray;
    case kCmdFillArray: return &m_fillArray;
    case kCmdCreate: return &m_create;
    case kCmdFields: return &m_fields;
    default: return nullptr;
    }
}

// The first control that cannot be made ends the method with 0, before the base page builds its
// own controls.
int KtSymbolPage::Create(wxWindow* parent)
{
    m_parentWindow = parent;
    const int commands[] = { kCmdPoint, kCmdInsert, kCmdArray, kCmdPathArray, kCmdFillArray, kCmdCreate, kCmdFields };
    for (int command : commands) {
        KtCtl_BitmapButton* button = Button(command);
        button->SetBar(ParentWindow());
        if (!button->Create(parent, command, command))
            return 0;
    }
    if (!m_libMenu.CreateLibMenu(parent, parent))
        return 0;
    return KtImagePage::Create(parent);
}

bool KtSymbolPage::ShowPage(bool show)
{
    KtImagePage::ShowPage(show);
    KtApp* app = KtGetApp();
    const bool active = HasActiveDrawing();
    const int showCommand = show ? kPageSwShowNA : kPageSwHide;
    ShowControl(&m_point, showCommand);
    EnableControl(&m_point, active);
    // In 3D the insert button is hidden, and SizeControls leaves no gap for it; the two tests have
    // to stay in step.
    const bool threeD = app && app->Is3D();
    ShowControl(&m_insert, threeD ? kPageSwHide : showCommand);
    EnableControl(&m_insert, active);
    for (KtPageWindow* button : { static_cast<KtPageWindow*>(&m_array), static_cast<KtPageWindow*>(&m_pathArray),
             static_cast<KtPageWindow*>(&m_fillArray) }) {
        ShowControl(button, showCommand);
        EnableControl(button, active);
    }
    ShowControl(&m_create, showCommand);
    // Creating a symbol depends on whether the application has the command disabled, not on a
    // chosen symbol. Without an application the button counts as enabled.
    EnableControl(&m_create, !(app && app->IsCommandDisabled(kCmdCreate, kCommandSource)));
    ShowControl(&m_fields, showCommand);
    ShowControl(&m_libMenu, show && m_libMenu.MenuData() ? kPageSwShow : kPageSwHide);
    // Work marked while the page was hidden is done now. The library goes first because the list
    // is read from it.
    if (show) {
        if (m_libraryOutOfDate)
            UpdateLibrary();
        if (m_listOutOfDate)
            UpdateList();
    }
    return true;
}

bool KtSymbolPage::SizeControls(int width, int height)
{
    KtImagePage::SizeControls(width, height);
    CRect r;
    GetControlRect(&m_explore, &r);
    // An explore button not laid out yet counts as a row that ends at 30, so the list starts at
    // 34.
    if (r.IsRectEmpty() && r.bottom == 0)
        r = CRect(0, 0, 0, 30);
    if (m_libMenu.MenuData()) {
        // In a narrow bar the menu button shares the explore button's row at the right edge.
        // Otherwise it gets a row of its own, 4 of gap and 23 of height, which the 27 adds to
        // r.bottom: an explore button ending at 56 puts the menu at 60 to 83 and the list at 87.
        const bool narrow = ParentWindow() && ParentWindow()->WidthFlag() == 1;
        int top = r.top;
        if (!narrow) {
            top = r.bottom + 4;
            r.bottom += 27;
        }
        MoveControl(&m_libMenu, CRect(width - 30, top, width - 1, top + 23));
    } else {
        ShowControl(&m_libMenu, kPageSwHide);
    }
    CRect list(1, r.bottom + 4, width - 1, height - 31);
    // The tested value is the height the list would get. Below 50 the list takes exactly 50 and
    // the buttons move down with it, even past the page's end: with height 130 and r.bottom 56
    // only 39 would be left, so the list runs from 60 to 110 and the buttons start at 114.
    if (height - r.bottom - 35 < kMinListHeight)
        list.bottom = r.bottom + 54;
    MoveControl(&m_list, list);
    const int y = list.bottom + 4;
    KtApp* app = KtGetApp();
    const bool threeD = app && app->Is3D();
    int x = 1;
    for (KtCtl_BitmapButton* button : { static_cast<KtCtl_BitmapButton*>(&m_point),
             static_cast<KtCtl_BitmapButton*>(&m_insert), static_cast<KtCtl_BitmapButton*>(&m_array),
             static_cast<KtCtl_BitmapButton*>(&m_pathArray), static_cast<KtCtl_BitmapButton*>(&m_fillArray),
             static_cast<KtCtl_BitmapButton*>(&m_create), static_cast<KtCtl_BitmapButton*>(&m_fields) }) {
        // Skipped before x moves on, so the later buttons close up: the array button sits at 26 in
        // 3D and at 51 otherwise.
        if (button == &m_insert && threeD)
            continue;
        MoveControl(button, CRect(x, y, x + kPageButtonSize, y + kPageButtonSize));
        x += kPageButtonSize + kButtonGap;
    }
    return true;
}

bool KtSymbolPage::UpdateControls(int /*change*/, int /*change2*/)
{
    // These buttons act on the chosen symbol and need both a drawing and a selection. The create
    // button is left out because it works on what is selected in the drawing; UpdateState and
    // ShowPage set its state.
    const bool on = HasActiveDrawing() && m_list.GetSelected() >= 0;
    for (KtPageWindow* button : { static_cast<KtPageWindow*>(&m_point), static_cast<KtPageWindow*>(&m_insert),
             static_cast<KtPageWindow*>(&m_array), static_cast<KtPageWindow*>(&m_pathArray),
             static_cast<KtPageWindow*>(&m_fillArray), static_cast<KtPageWindow*>(&m_fields) })
        EnableControl(button, on);
    return true;
}

bool KtSymbolPage::UpdateState(unsigned long /*flags*/)
{
    if (m_create.HasWindow()) {
        KtApp* app = KtGetApp();
        EnableControl(&m_create, !(app && app->IsCommandDisabled(kCmdCreate, kCommandSource)));
    }
    return UpdateControls(kPageStateChanged, kPageStateChanged);
}

void KtSymbolPage::UpdateDrawing(KtDwg* drawing)
{
    EnableImageControls(drawing != nullptr);
    if (drawing) {
        // Cheap when only the drawing has changed: UpdateList returns at once unless the list is
        // marked out of date.
        UpdateLibrary();
        UpdateList();
    }
}

// ---- The drop-down ---------------------------------------------------------------------

bool KtSymbolPage::UpdateGroup()
{
    if (!m_group.HasWindow())
        return false;
    m_group.ResetContent();
    const std::string cur = KtIni::GetString(kDefaultSymbolLibrary);
    int selection = -1;
    // Paths outside the symbol folder and files that are gone are passed over, so an index in the
    // drop-down need not match the number of the recent setting.
    for (const std::string& path : RecentLibraries()) {
        const std::string part = AfterSymbolFolder(path);
        if (part.empty() || !KtContentFileExists(path))
            continue;
        const int index = m_group.AddString(KtContentTitle(part));
        if (KtContentSameLibrary(path, cur))
            selection = index;
    }
    // The current library need not be among the recent ones. It is then added at this point so
    // that the drop-down can show it as selected; if its file is missing too, the selection stays
    // -1.
    if (m_group.GetCount() == 0 || selection < 0) {
        const std::string part = AfterSymbolFolder(cur);
        if (!part.empty() && KtContentFileExists(cur))
            selection = m_group.AddString(KtContentTitle(part));
    }
    m_group.SetCurSel(selection);
    return true;
}

std::string KtSymbolPage::RecentLibraryNamed(const std::string& name) const
{
    // The drop-down holds titles only, so the path is found again with the same filters
    // UpdateGroup uses. Of two recent libraries with the same title the first one wins.
    for (const std::string& path : RecentLibraries()) {
        const std::string part = AfterSymbolFolder(path);
        if (!part.empty() && KtContentFileExists(path) && KtContentSameText(KtContentTitle(part), name))
            return path;
    }
    return {};
}

bool KtSymbolPage::OnGroupChange()
{
    const int group = CurrentGroup();
    if (group < 0)
        return false;
    const std::string path = RecentLibraryNamed(m_group.GetLBText(group));
    // An entry that is no recent library, such as the current one UpdateGroup added, gives an
    // empty path and changes nothing.
    if (path.empty() || path == KtIni::GetString(kDefaultSymbolLibrary))
        return false;
    // The switch is handed to the application instead of being made in m_file here; the page
    // itself only rebuilds its drop-down.
    if (KtApp* app = KtGetApp())
        app->SymbolLibraryChanged(path.c_str());
    UpdateGroup();
    return true;
}

bool KtSymbolPage::Browse()
{
    KtFileInfo info;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.requestFlags = kFileDlgOpen | kFileDlgMustExist;
    request.fileKind = kFileKindSymbols;
    request.titleId = kIdsOpenSymbolLibrary;
    request.msgHelpId = kOpenHelp;
    // The answer true means the click was dealt with. Cancelling gives it, and so does a refused
    // file, for which BrowseChosen has already shown a box.
    if (!CAD_DlgFileOpen(&request, nullptr))
        return true;
    BrowseChosen(info.path);
    return true;
}

bool KtSymbolPage::BrowseChosen(const std::string& path)
{
    // Existence is tested before validity so that a missing file gets its own message instead of
    // being reported as corrupt. Nothing is switched or added to the recent files until both tests
    // pass.
    if (!KtContentFileExists(path)) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsSymbolLibraryDoesNotExist, path.c_str());
        return false;
    }
    if (!KtSlbRO::IsValid(path)) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsCorruptSymbolLibrary, path.c_str());
        return false;
    }
    if (KtApp* app = KtGetApp())
        app->SymbolLibraryChanged(path.c_str());
    CAD_MnuAddRecentFile(path.c_str());
    UpdateGroup();
    UpdateList();
    return true;
}

bool KtSymbolPage::Explore()
{
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return false;
    CAD_SymExpSetMode(0);
    KtDwgGetHost().RunSymbolExplorer(*drawing);
    return true;
}

// ---- The list --------------------------------------------------------------------------

std::string KtSymbolPage::SymbolTip(const std::string& name, const std::string& type, const std::string& description)
{
    // A type shows only together with a description: Oak, Tree and Large give "Oak (Tree) Large",
    // Oak and Large give "Oak: Large", and Oak with a type alone gives just "Oak".
    if (!type.empty() && !description.empty())
        return name + " (" + type + ") " + description;
    if (!description.empty())
        return name + ": " + description;
    return name;
}

bool KtSymbolPage::UpdateList()
{
    if (!m_listOutOfDate)
        return true;
    m_list.DeleteAllItems();
    // The list holds pointers to the image lists inside m_previews and a callback that uses them,
    // so both are taken away before the model is destroyed.
    m_list.SetImageLists(nullptr, nullptr);
    m_list.SetPendingWork(nullptr);
    m_previews.reset();
    // A library not (yet) on disk, such as a generated one before its first
    // use, leaves the list empty without a box.
    if (!KtContentFileExists(m_file.Text()))
        return false;
    return FillFromLibrary();
}

bool KtSymbolPage::FillFromLibrary()
{
    // The list is read as the Symbol Explorer reads it, in one opening of
    // the file: the directory, then both picture sizes of a symbol in one
    // pass, the first screen at once and the rest when the program is
    // idle; a slot shows the list's colour until its previews are in. Slot
    // i holds the pictures of the i-th symbol by name.
    auto previews = std::make_unique<KtSymListModel>();
    KtSlb reader;
    if (!FillListFromLibrary(*previews, m_file.Text(), reader, kFirstScreenPictures))
        return false;
    const int count = previews->GetItemCount();
    if (count == 0)
        return false;
    // The page's own records by directory position.
    m_itemNames.assign(static_cast<size_t>(count), std::string());
    m_objectIds.assign(static_cast<size_t>(count), -1);
    m_tooltips.assign(static_cast<size_t>(count), std::string());
    // Maps a directory position to its picture slot. If the directory holds Oak and then Ash, Ash
    // has slot 0 with data 1 and Oak slot 1 with data 0, so slotOf becomes {1, 0} and Oak is
    // inserted with picture 1 and data 0.
    std::vector<int> slotOf(static_cast<size_t>(count), 0);
    KtApp* app = KtGetApp();
    LvApp* lv = app ? app->GetLvApp() : nullptr;
    for (int i = 0; i < count; ++i) {
        const KtSymListItem& item = *previews->Item(i);
        // The position indexes vectors of count entries, so a value outside them ends the fill
        // before anything is written.
        if (item.data < 0 || item.data >= count)
            return false;
        const size_t at = static_cast<size_t>(item.data);
        slotOf[at] = i;
        m_itemNames[at] = item.name;
        m_objectIds[at] = item.objectId;
        std::string& tip = m_tooltips[at];
        tip = SymbolTip(item.name, item.type, item.description);
        // An object id of -1 means the symbol has no database entry to look up. Any other id the
        // database does not know replaces the whole tip with a message naming the symbol.
        if (lv && lv->Objects() && item.objectId != -1 && !lv->Objects()->IsValid(item.objectId, false))
            tip = FormatWithText(kIdsTheCorrespondingDatabaseEntryForDoesNot, item.name);
    }
    // The model has to be in m_previews before the next lines: the image lists are taken from it,
    // and the pending work finds it through the member.
    m_previews = std::move(previews);
    m_list.SetImageLists(&m_previews->LargeImages(), &m_previews->SmallImages());
    m_list.SetPendingWork([this] { return LoadRestOfPictures(); });
    // Rows follow the directory order, and each keeps j as its data. When a derived page hides
    // symbol 0, row 0 carries data 1, which is why rows must not be used as symbol indexes.
    for (int j = 0; j < count; ++j)
        if (!IsFilteredOut(j, m_objectIds[static_cast<size_t>(j)]))
            m_list.InsertItem(m_itemNames[static_cast<size_t>(j)], slotOf[static_cast<size_t>(j)], j);
    m_list.Arrange();
    if (m_list.GetItemCount() > 0)
        m_list.Select(0);
    UpdateControls(kPageStateChanged, kPageStateChanged);
    // Cleared only after a complete fill, so after any earlier return the next UpdateList tries
    // again.
    m_listOutOfDate = false;
    return true;
}

PfRgba KtSymbolPage::PictureBackground() const
{
    return m_previews ? m_previews->WindowColour() : PfRgba{};
}

bool KtSymbolPage::LoadRestOfPictures()
{
    // False tells the caller nothing was read, either because UpdateList has dropped the model or
    // because all pictures are in.
    if (!m_previews || !m_previews->HasPendingImages())
        return false;
    m_previews->LoadPendingImages(-1);
    m_list.SetImageLists(&m_previews->LargeImages(), &m_previews->SmallImages());
    return true;
}

bool KtSymbolPage::CurrentChanged(int item)
{
    const int s = ItemData(item);
    KtApp* app = KtGetApp();
    // The application learns of the new symbol even when no drawing is active; the rest below is
    // for the drawing alone.
    if (app)
        app->SetCurrentSymbol(PageID(), s);
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return true;
    int objectId = -1;
    unsigned flags = 0;
    KtSlbRO library;
    // If the file is missing or does not open, the drawing still gets the index and name, with
    // object id -1 and no flags.
    if (KtContentFileExists(m_file.Text()) && library.Open(m_file)) {
        objectId = library.ObjectID(s);
        flags = library.Flags(s);
        library.Close();
    }
    const std::string name = s >= 0 && s < static_cast<int>(m_itemNames.size()) ? m_itemNames[static_cast<size_t>(s)]
                                                                                 : std::string();
    drawing->SetCurrentSymbolFromBar(s, objectId, name.c_str(), flags);
    return true;
}

bool KtSymbolPage::StartDrawCommand()
{
    const int data = CurrentData();
    if (data >= 0)
        if (KtApp* app = KtGetApp())
            app->CommandSend(kCmdPlace, kCommandSource, KtSlbRO::Pack(m_library, data) | kSymbolRefPlace, 0);
    return true;
}

bool KtSymbolPage::DrawSymbol(int command)
{
    const int data = CurrentData();
    if (data >= 0)
        if (KtApp* app = KtGetApp())
            app->CommandSend(command, kCommandSource, KtSlbRO::Pack(m_library, data), 0);
    return true;
}

std::string KtSymbolPage::GetTooltip(int item)
{
    const int data = ItemData(item);
    // The bound is that of the last fill, so a row without data, or with data beyond those tips,
    // gets an empty text.
    if (data < 0 || data >= static_cast<int>(m_tooltips.size()))
        return {};
    return m_tooltips[static_cast<size_t>(data)];
}

std::string KtSymbolPage::GetTabTooltip()
{
    // Counts the rows in the list, so symbols hidden by IsFilteredOut are not included.
    return "\n" + KtApp::LoadStringA(kIdsCount, nullptr) + ": " + std::to_string(m_list.GetItemCount());
}

// ---- Content updates -------------------------------------------------------------------

bool KtSymbolPage::UpdateContentPage(unsigned flags, const char* data)
{
    bool result = true;
    if (flags & kPageUpdateLibrary) {
        const std::string name = KtContentTitle(data ? data : "");
        // Only the title in data counts; the file is always looked for in the symbol folder. With
        // the folder "/sym" and the title "Trees" the candidate is "/sym/Trees.slb". An empty
        // title, the present library's title or a missing file leaves the page on its library,
        // which is still refreshed below.
        bool switchStands = !KtContentSameText(name, KtContentTitle(m_file.Text()));
        std::string folder = KtIni::GetString(kPathSymbol);
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        const std::string candidate = folder + name + ".slb";
        if (switchStands && (name.empty() || !KtContentFileExists(candidate)))
            switchStands = false;
        if (switchStands) {
            KtIni::SetString(kDefaultSymbolLibrary, candidate.c_str(), true);
            m_file = HvFile(candidate);
            KtApp* app = KtGetApp();
            if (LvApp* lv = app ? app->GetLvApp() : nullptr)
                if (LvLibrarian* librarian = lv->Librarian()) {
                    // DrawSymbol and StartDrawCommand pack this number with the symbol index, so
                    // it is looked up anew when m_file changes.
                    const int number = librarian->FindLibrary(candidate.c_str(), LvLibrarian::eWithoutPhantoms);
                    if (number != -1)
                        m_library = number;
                }
            m_libraryOutOfDate = true;
            m_listOutOfDate = true;
        }
        result = UpdateLibrary();
        // A library update always brings a reread of the list with it. kPageUpdateList forces that
        // reread, while kPageUpdateStale alone refills only a list already marked out of date.
        flags |= kPageUpdateList;
    }
    if (result && (flags & (kPageUpdateList | kPageUpdateStale))) {
        if (flags & kPageUpdateList)
            m_listOutOfDate = true;
        result = UpdateList();
    }
    KtDwg* drawing = ActiveDrawing();
    if (result && (flags & kPageUpdateSelect) && drawing && m_list.GetItemCount() > 0
        && KtContentSameLibrary(drawing->CurrentLibraryFile(), m_file.Text())) {
        // The drawing's index means something only in the same library, hence the comparison
        // above. Rows are searched by their data because hidden symbols shift them; if the wanted
        // symbol is hidden, the selection stays.
        const int wanted = drawing->CurrentIndex();
        for (int item = 0; item < m_list.GetItemCount(); ++item)
            if (m_list.GetItemData(item) == wanted) {
                m_list.Select(item);
                break;
            }
    }
    return result;
}

void KtSymbolPage::SetPageMenu(const KtStencilMenu* menu)
{
    if (!m_libMenu.HasWindow() || menu == m_libMenu.MenuData())
        return;
    m_libMenu.SetMenuData(menu);
    if (KtBar_Content* bar = ParentWindow()) {
        // Getting or losing a menu can add or remove a row above the list, so the page is laid out
        // again. ShowPage follows only for the bar's current page, as it would otherwise bring up
        // the controls of a hidden one.
        SizeControls(bar->LastClientWidth(), bar->PageHeight(bar->LastClientHeight()));
        if (bar->GetPage(-1) == this)
            ShowPage(true);
    }
}

// ---- The extended page -----------------------------------------------------------------

KtSymbolExPage::KtSymbolExPage(int pageId)
{
    // Runs after the base constructor and so replaces the symbol page's id; the settings, control
    // ids and commands set there stay.
    SetPageID(pageId);
    m_bottomKind = 0;
}

// ---- The buttons -----------------------------------------------------------------------

void KtCtl_ContentSymbolDraw::Apply()
{
    // The bar may have a page of another kind in front, and then the click does nothing.
    if (auto* page = dynamic_cast<KtSymbolPage*>(CurrentPage()))
        page->DrawSymbol(GetCommand());
}

void KtCtl_ContentSymbolCreate::Apply()
{
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return;
    KtGeBox2d box;
    // Sent only when the drawing has something selected or a marquee is set; the box just receives
    // the marquee for this test and is not passed on.
    if ((drawing->Selection() && drawing->Selection()->IsAny(0)) || drawing->GetMarqueeWC(box))
        if (KtApp* app = KtGetApp())
            app->CommandSend(kCmdCreate, kCommandSource, 0, 0);
}

void KtCtl_ContentSymbolFields::Apply()
{
    KtContentPage* page = CurrentPage();
    if (!page || page->CurrentData() == static_cast<int>(0x80000000u))
        return;
    KtContentEditFields(page->CurrentData());
}
