/*
 * Runs a content page whose items come from library files: it fills the drop-down with libraries,
 * lets the user add one, and switches the list between pictures and names. m_groupFiles holds the
 * paths behind the drop-down, and each entry's data is an index into it; the current library
 * itself is kept in the settings. A derived page sets its ids, settings and extension before
 * Create and can override UpdateGroup and UpdateList to supply its own content. Whatever changes
 * the current library must store the setting first, because UpdateGroup selects by it.
 */
#include "core/controls/KtImagePage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtBars.h"
#include "core/controls/KtContentFiles.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {
constexpr int kCmdIconView = 610;
constexpr int kCmdIconViewToo = 193;
constexpr int kCmdListView = 609;
constexpr int kFilterLength = 256;
} // namespace

KtImagePage::KtImagePage() = default;
KtImagePage::~KtImagePage() = default;

bool KtImagePage::HasActiveDrawing()
{
    return KtTblDrawing::Active() != nullptr;
}

int KtImagePage::Create(wxWindow* parent)
{
    if (!m_group.Create(parent, CRect(1, 31, 41, 171), m_groupId))
        return 0;
    m_group.SetID(m_groupId);
    // A virtual call, so a derived page's version runs here, at a time when the buttons and the
    // list are not yet created.
    UpdateGroup();
    m_browse.SetBar(ParentWindow());
    m_explore.SetBar(ParentWindow());
    m_browse.Create(parent, m_browseId, m_browseCommand);
    m_explore.Create(parent, m_exploreId, m_exploreCommand);
    if (!m_list.Create(parent, CRect(0, 0, 0, 0), m_listId, m_sorted, m_labelsAlways))
        return 0;
    // Also virtual. It has to follow the list's creation, as it fills the list and ends by
    // selecting an item.
    UpdateList();
    // The list compares this id to decide whether its context menu offers the symbol commands.
    m_list.SetPageID(PageID());
    return 1;
}

void KtImagePage::ShowImageControls(bool show, bool enable)
{
    KtPageWindow* controls[] = { &m_group, &m_browse, &m_explore, &m_list };
    for (KtPageWindow* control : controls) {
        ShowControl(control, show ? kPageSwShowNA : kPageSwHide);
        EnableControl(control, enable);
    }
}

void KtImagePage::EnableImageControls(bool enable)
{
    KtPageWindow* controls[] = { &m_group, &m_browse, &m_explore, &m_list };
    for (KtPageWindow* control : controls)
        EnableControl(control, enable);
}

bool KtImagePage::ShowPage(bool show)
{
    // The controls are shown even without an active drawing, but greyed.
    ShowImageControls(show, HasActiveDrawing());
    return false;
}

void KtImagePage::UpdateDrawing(KtDwg* drawing)
{
    EnableImageControls(drawing != nullptr);
}

bool KtImagePage::SizeControls(int width, int height)
{
    // In a narrow bar the buttons go below the drop-down instead of to its right, and the list
    // starts 26 lower to make room for them.
    const bool narrow = ParentWindow() && ParentWindow()->WidthFlag() == 1;
    MoveControl(&m_group, narrow ? CRect(1, 34, width - 1, 48) : CRect(1, 34, width - 54, 48));
    CRect group;
    // The rectangle is read back because the drop-down's real height may differ from the 14 asked
    // for, and the controls below are placed by it.
    GetControlRect(&m_group, &group);
    const int groupHeight = group.Height();
    CRect browse = narrow ? CRect(1, groupHeight + 38, 23, groupHeight + 60)
                          : CRect(group.right + 4, 34, group.right + 26, 56);
    MoveControl(&m_browse, browse);
    // At width 200 in the wide layout, a drop-down that ends at 146 puts browse at 150 to 172 and
    // explore at 176 to 198, just inside the list's right edge of 199.
    MoveControl(&m_explore, CRect(browse.right + 4, browse.top, browse.right + 26, browse.bottom));
    const int bottomControls = ParentWindow() ? ParentWindow()->GetBottomControlsHeight(m_bottomKind) : 32;
    MoveControl(&m_list, CRect(1, groupHeight + (narrow ? 64 : 38), width - 1, height - 9 - bottomControls));
    return true;
}

int KtImagePage::CurrentSelection() const
{
    return m_list.GetSelected();
}

int KtImagePage::CurrentData() const
{
    const int item = m_list.GetSelected();
    return item < 0 ? -1 : m_list.GetItemData(item);
}

int KtImagePage::ItemData(int item) const
{
    return item < 0 ? -1 : m_list.GetItemData(item);
}

std::string KtImagePage::CurrentName(Hv::eDbName /*kind*/) const
{
    const int data = CurrentData();
    if (data < 0 || data >= static_cast<int>(m_itemNames.size()))
        return {};
    return m_itemNames[static_cast<size_t>(data)];
}

bool KtImagePage::CurrentChanged(int /*item*/)
{
    return false;
}

int KtImagePage::CurrentGroup() const
{
    if (m_group.GetCount() == 0)
        return -1;
    return std::max(m_group.GetCurSel(), 0);
}

bool KtImagePage::Browse()
{
    KtFileInfo info;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.requestFlags = kFileDlgOpen | kFileDlgMustExist;
    request.initialFolder = KtIni::GetString(m_libraryFolderSetting);
    if (m_browseFilter >= 0) {
        std::string filter = KtApp::LoadStringA(static_cast<unsigned>(m_browseFilter), nullptr);
        if (filter.size() > kFilterLength)
            filter.resize(kFilterLength);
        request.filterText = filter;
    }
    // Cancelling counts as handled. The result of BrowseChosen is dropped too, since it has
    // already shown its own message on failure.
    if (!CAD_DlgFileOpen(&request, nullptr))
        return true;
    BrowseChosen(info.path);
    return true;
}

bool KtImagePage::BrowseChosen(const std::string& path)
{
    // Both checks come before anything is stored, so a refused path leaves the setting, the
    // drop-down and the list as they were.
    if (!KtContentFileExists(path)) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsContentLibraryDoesNotExist, path.c_str());
        return false;
    }
    if (!KtContentSameText(KtContentExtension(path), m_libraryExtension)) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsIsInvalidContentLibrary, path.c_str());
        return false;
    }
    // Remembered so that UpdateGroup can list a library that lies outside the library folder.
    m_addedLibraries.push_back(path);
    // Stored before the rebuild, because UpdateGroup reads this setting to find the entry to
    // select.
    KtIni::SetString(m_currentLibrarySetting, path.c_str(), true);
    UpdateGroup();
    UpdateList();
    return true;
}

bool KtImagePage::UpdateGroup()
{
    m_group.ResetContent();
    m_groupFiles.clear();
    int current = -1;
    std::string cur = KtIni::GetString(m_currentLibrarySetting);
    KtContentCutPath(cur, 259);
    auto add = [&](const std::string& path) {
        // The size before the push is the index this path is about to get: with two files already
        // listed, a match sets current to 2.
        if (KtContentSameLibrary(path, cur))
            current = static_cast<int>(m_groupFiles.size());
        m_groupFiles.push_back(path);
        const int index = m_group.AddString(KtContentTitle(path));
        // The entry carries its index into m_groupFiles, so OnGroupChange finds the path without
        // relying on the entry's position.
        m_group.SetItemData(index, static_cast<intptr_t>(m_groupFiles.size() - 1));
    };
    for (const std::string& path : KtContentListFolder(KtIni::GetString(m_libraryFolderSetting), m_libraryExtension))
        add(path);
    // A library deleted since it was added is left out of the drop-down but stays in
    // m_addedLibraries, so it is listed again if the file returns.
    for (const std::string& path : m_addedLibraries)
        if (KtContentFileExists(path))
            add(path);
    // The stored library was in neither source. If its file exists it gets an entry of its own,
    // and add marks it as current; otherwise the first entry is selected.
    if (current == -1) {
        if (KtContentFileExists(cur))
            add(cur);
        else
            current = 0;
    }
    m_group.SetCurSel(current);
    // With no library stored yet, the first one found becomes the current library. A setting that
    // names a missing file is not overwritten.
    if (cur.empty() && !m_groupFiles.empty())
        KtIni::SetString(m_currentLibrarySetting, m_groupFiles.front().c_str(), true);
    return true;
}

bool KtImagePage::OnGroupChange()
{
    const intptr_t data = m_group.GetItemData(CurrentGroup());
    if (data < 0 || m_groupFiles.empty() || data >= static_cast<intptr_t>(m_groupFiles.size()))
        return false;
    const std::string& path = m_groupFiles[static_cast<size_t>(data)];
    if (KtContentFileExists(path)) {
        KtApp* app = KtGetApp();
        // The list is not refilled here: the application is told of the new library, and its
        // answer is the result.
        return app && app->SymbolLibraryChanged(path.c_str());
    }
    CAD_MsgDispatch(kMsgErrorBox, kIdsSymbolLibraryDoesNotExist, path.c_str());
    return false;
}

bool KtImagePage::UpdateLibrary()
{
    // The flag starts out true, so the first call rebuilds the drop-down and the list; later calls
    // do so only if it has been set again.
    if (m_libraryOutOfDate) {
        UpdateGroup();
        UpdateList();
    }
    m_libraryOutOfDate = false;
    return true;
}

bool KtImagePage::UpdateList()
{
    // A derived UpdateList calls this version last. InsertItem changes only the list's own items,
    // and Arrange is what passes them on to the window.
    m_list.Arrange();
    if (m_list.GetItemCount() > 0)
        m_list.Select(0);
    UpdateControls(kPageStateChanged, kPageStateChanged);
    return true;
}

void KtImagePage::OnPageContextCommand(int command)
{
    int view = 0;
    if (command == kCmdIconView || command == kCmdIconViewToo) {
        view = kListViewIcon;
    } else if (command == kCmdListView) {
        view = kListViewList;
    } else {
        // Anything but a change of view goes to the application as a plain command.
        if (KtApp* app = KtGetApp())
            app->CommandExec(command, 0, 0, 0);
        return;
    }
    // Pages that label their items in both views keep their texts. On the others the names appear
    // in list view only, so they are put back from m_itemNames by item position, or blanked for
    // icon view.
    if (!m_labelsAlways) {
        for (int item = 0; item < m_list.GetItemCount(); ++item) {
            if (view == kListViewList)
                m_list.SetItemText(item,
                    item < static_cast<int>(m_itemNames.size()) ? m_itemNames[static_cast<size_t>(item)] : std::string());
            else
                m_list.SetItemText(item, std::string());
        }
    }
    m_list.SetViewMode(view);
    // Neither the new texts nor the new mode has been mirrored so far; this passes them on
    // together.
    m_list.Arrange();
}
