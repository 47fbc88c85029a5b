/*
 * Builds the program's main window and passes menu commands, keys, pane changes and auto-save
 * ticks on to whoever answers them. OnCreate does the real construction after the constructor: the
 * native window, the menu bar, the bars listed in BarTable and the status bar, filling m_bars, by
 * which later calls find a bar from its command id. Menu commands go through OnMenuCommand, keys
 * through RouteAccelerator, which falls back to the same menu path; OnUpdateCommand greys and
 * ticks the matching items. Timer ticks become queued events for the image views, and are held
 * back while the object chooser runs an event loop of its own.
 */
#include "photo/shell/CMainFrame.h"

#include <algorithm>
#include <filesystem>

#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/filehistory.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/filename.h>

#include "photo/cataloguewx/CContentBar.h"
#include "photo/shell/CChildFrame.h"
#include "photo/shell/CWorkspaceBar.h"
#include "photo/shell/LoadResString.h"
#include "photo/shell/Panes.h"
#include "photo/shell/PictavoMenus.h"
#include "photo/shell/PreferencesRecord.h"
#include "photo/shell/RecentFiles.h"
#include "platform/PfMessage.h"
#include "platform/PfProcess.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

// OnAutoSaveTick queues this to the image views; the event carries nothing but the id
// kMsgAutoSave.
wxDEFINE_EVENT(EVT_PICTAVO_AUTOSAVE, wxCommandEvent);
// The event's id is the command itself, which OnAccelerator hands to RouteAccelerator together
// with the window focused at that moment.
wxDEFINE_EVENT(EVT_PICTAVO_ACCELERATOR, wxCommandEvent);

namespace {

using B = eBarKind;

// The status bar's fields: the message pane and the three key indicators.
constexpr int kStatusFields = 4;
// The interval the options dialog allows, in minutes: a stored 0, a negative
// or a huge value would stop the timer or overflow the milliseconds.
constexpr int kMinAutoSaveMinutes = 1;
// At the upper bound the timer gets 100 * 60 * 1000 = 6,000,000 milliseconds, well inside an int.
constexpr int kMaxAutoSaveMinutes = 100;

// The bars that a menu command shows or hides. OnMenuCommand, HasHandler and OnUpdateCommand all
// ask here, so an id added to this list is switched, counted as answered and ticked together. The
// status bar is absent because it is no docking pane; callers test for it separately.
bool IsToggle(int id)
{
    switch (id) {
    case kIdViewStandard: case kIdViewText: case kIdViewLayout: case kIdViewPlotwise: case kIdViewEditTools:
    case kIdViewDrawTools: case kIdViewWorkspace: case kIdViewContentExplorer: case kIdViewContentExplorer2:
    case kIdViewWizardBar:
        return true;
    default:
        return false;
    }
}

// Resource strings are UTF-8; converting them explicitly keeps accented text right whatever the
// locale is.
wxString Text(unsigned id)
{
    return wxString::FromUTF8(LoadResString(id));
}

} // namespace

// The rows are built at the first call and shared afterwards. Each gives the command id, kind,
// title, the sides where docking is allowed, the starting side, the toolbar row, the size, and
// whether the bar starts shown. The last is false in every row, so OnCreate adds the bars hidden.
// A new row alone gives a bar but no menu switch: OnMenuCommand calls ToggleBar just for the ids
// in IsToggle and for the status bar.
const std::vector<BarRow>& BarTable()
{
    // Creation's dock order: the menu bar, Standard and Draw Tools in the
    // first row, Text in a new row, Edit Tools after Draw Tools, Layout after
    // Text, Plotwise Tools after Layout; then the panes and the choosers.
    static const std::vector<BarRow> rows = {
        {kIdViewStandard, B::ToolBar, kIdsBarStandard, kDockAny, kDockTop, 1, 0, 0, false},
        {kIdViewDrawTools, B::ToolBar, kIdsBarDrawTools, kDockAny, kDockTop, 1, 0, 0, false},
        {kIdViewText, B::ToolBar, kIdsBarText, kDockTop | kDockBottom, kDockTop, 2, 0, 0, false},
        {kIdViewEditTools, B::ToolBar, kIdsBarEditTools, kDockAny, kDockTop, 1, 0, 0, false},
        {kIdViewLayout, B::ToolBar, kIdsBarLayout, kDockAny, kDockTop, 2, 0, 0, false},
        {kIdViewPlotwise, B::ToolBar, kIdsBarPlotwiseTools, kDockAny, kDockTop, 2, 0, 0, false},
        {kIdViewSlopeTools, B::ToolBar, kIdsBarSlopeTools, kDockAny, kDockTop, 2, 0, 0, false},
        {kIdViewWorkspace, B::Pane, kIdsPaneWorkspace, kDockLeft | kDockRight, kDockRight, 0, 195, 200, false},
        {kIdViewContentExplorer2, B::Pane, kIdsPaneContentExplorer2, kDockAny, kDockLeft, 0, 200, 100, false},
        {kIdViewWizardBar, B::WizardBar, kIdsPanePlotwiseTools, kDockLeft | kDockRight, kDockLeft, 0, 136, 400, false},
        {kIdViewContentExplorer, B::Pane, kIdsPaneContentExplorer, kDockAny, kDockBottom, 0, 200, 100, false},
        {kIdObjectChooser, B::Chooser, kIdsPaneSelectObject, kDockNone, kDockNone, 0, 560, 340, false},
        {kIdShowToolChooser, B::Chooser, kIdsPaneToolChooser, kDockNone, kDockNone, 0, 560, 340, false},
    };
    return rows;
}

// clang-format off
wxBEGIN_EVENT_TABLE(CMainFrame, wxMDIParentFrame)
    EVT_TIMER(kAutoSaveTimerId, CMainFrame::OnTimer)
    EVT_UPDATE_UI_RANGE(1, 0x7FFE, CMainFrame::OnUpdateCommand)
    EVT_MENU_RANGE(1, 0x7FFE, CMainFrame::OnMenuCommand)
    EVT_CLOSE(CMainFrame::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

CMainFrame::CMainFrame(const CPreferences& preferences)
    : m_preferences(preferences)
    , m_autoSaveTimer(this, kAutoSaveTimerId)
{
    // Bound without an id, so that every command sent as this event arrives at one handler.
    Bind(EVT_PICTAVO_ACCELERATOR, &CMainFrame::OnAccelerator, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
}

CMainFrame::~CMainFrame()
{
    *m_alive = false;
    // The choosers go with the frame's windows after this; a frame that is
    // gone holds no modal state for them to end.
    for (CContentBar* chooser : {m_pObjectChooser, m_pToolChooser})
        if (chooser)
            chooser->m_bChooser = false;
    // Stopped before the members go, so that no tick is sent to a frame being destroyed.
    if (m_bAutoSaveArmed)
        m_autoSaveTimer.Stop();
    // The menu bar still exists here; the base class destroys the frame's windows after this body,
    // so the recent list has to let go of its menu first.
    DetachRecentFiles(GetMenuBar());
    if (m_bCreated)
        m_aui.UnInit();
}

// Second step of construction, which can fail where a constructor could not say so: false means
// the frame must not be used. The order matters: the native window comes before its children, the
// menu bar before the recent list attached to it, and the managed window is set before panes are
// added.
bool CMainFrame::OnCreate()
{
    const wxString title = Text(kIdsVerdigoImageEditor);
    // The Window menu is the table's own.
    if (!Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1200, 760),
                wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU))
        return false;
    SetMenuBar(BuildMenuBar(kIdrMenuMain));
    AttachRecentFiles(GetMenuBar());
    m_aui.SetManagedWindow(this);
    // The project area is the centre pane; the bars dock around it and it takes the space they
    // leave.
    m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("client").CenterPane());

    for (const BarRow& row : BarTable()) {
        wxWindow* window = nullptr;
        wxAuiPaneInfo info;
        // The pane name has to be unique within the docking manager; the command id in decimal is,
        // since no two rows share one.
        info.Name(wxString::Format("%d", row.id)).Caption(Text(row.titleId));
        switch (row.kind) {
        case B::ToolBar:
            // The text bar is a real format bar; the other toolbars are plain panels that hold
            // their place in the layout.
            window = row.id == kIdViewText ? static_cast<wxWindow*>(new CFormatBar(this, wxID_ANY, wxDefaultPosition, wxSize(120, 24)))
                                           : new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(80, 24));
            info.ToolbarPane().Row(row.row).Top().Gripper(true).MinSize(wxSize(60, 24));
            break;
        case B::Pane:
            if (row.id == kIdViewWorkspace) {
                auto* workspace = new CWorkspaceBar();
                if (!workspace->CreateBar(this, LoadResString(row.titleId), wxID_ANY)) {
                    // Once made, a toolkit window is given up with Destroy, not delete, so that
                    // events still pending for it are dealt with first.
                    workspace->Destroy();
                    return false;
                }
                m_pWorkspace = workspace;
                window = workspace;
            } else {
                auto* bar = new CContentBar();
                if (!bar->CreateBar(this, LoadResString(row.titleId), wxID_ANY)) {
                    bar->Destroy();
                    return false;
                }
                (row.id == kIdViewContentExplorer ? m_pContentExplorer : m_pContentExplorer2) = bar;
                window = bar;
            }
            info.BestSize(row.width, row.height).CloseButton(true).Gripper(true);
            break;
        case B::WizardBar:
            // The wizard bar is an object that owns no place in the layout itself: the frame keeps
            // it in m_pWizard, and the docking manager gets the window it made.
            m_pWizard = std::make_unique<CWizardBar>(this);
            window = m_pWizard->GetWindow();
            info.BestSize(row.width, row.height).MinSize(136, 400).MaxSize(136, 1000).Gripper(true);
            break;
        case B::Chooser: {
            auto* chooser = new CContentBar();
            // Set before CreateBar, so that the bar is already marked as a chooser while it is
            // being built.
            chooser->m_bChooser = true;
            if (!chooser->CreateBar(this, LoadResString(row.titleId), wxID_ANY)) {
                chooser->Destroy();
                return false;
            }
            (row.id == kIdObjectChooser ? m_pObjectChooser : m_pToolChooser) = chooser;
            window = chooser;
            // A chooser floats, cannot be docked and has no close button, so it goes away through
            // HideObjectChooser or HideToolChooser. For the object chooser this matters, as hiding
            // it there also ends the waiting loop.
            info.BestSize(row.width, row.height).MinSize(200, 100).Float().Dockable(false).CloseButton(false);
            break;
        }
        case B::MenuBar:
            continue;
        }
        if (!window)
            return false;
        // A chooser's side is kDockNone and falls to the default, which leaves it floating.
        switch (row.dockSide) {
        case kDockTop: info.Top(); break;
        case kDockBottom: info.Bottom(); break;
        case kDockLeft: info.Left(); break;
        case kDockRight: info.Right(); break;
        default: break;
        }
        // The allowed sides are bits, tested one by one. Text has kDockTop | kDockBottom, so it
        // may be dragged to the top or bottom edge but not to the left or right.
        info.TopDockable(row.allowed & kDockTop).BottomDockable(row.allowed & kDockBottom)
            .LeftDockable(row.allowed & kDockLeft).RightDockable(row.allowed & kDockRight);
        info.Show(row.visibleAtCreation);
        if (!m_aui.AddPane(window, info))
            return false;
        m_bars[row.id] = window;
        // A right click on a bar shows the toolbar list.
        if (row.kind == B::ToolBar)
            window->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
                OnToolbarMenu(ScreenToClient(e.GetPosition()));
            });
    }
    // The status bar: the message pane, then caps, num and scroll lock.
    wxStatusBar* status = CreateStatusBar(kStatusFields, wxSTB_DEFAULT_STYLE, WxId(kIdViewStatusBar));
    if (!status)
        return false;
    // A negative width takes a share of the remaining space: the message field stretches, and the
    // three key indicators stay 40 pixels wide.
    const int widths[kStatusFields] = {-1, 40, 40, 40};
    status->SetStatusWidths(kStatusFields, widths);
    SetStatusText(Text(kIdsReady), 0);
    m_aui.Update();
    m_bCreated = true;
    // No project is open yet: the content explorers start disabled, once
    // they stand on the screen.
    UpdateContentBarsSoon();
    // The tool chooser is hidden once the message loop runs.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, WxId(kIdHideToolChooser)));
    // Comes last, when the window is complete, since the ticks search its children for image
    // views.
    if (m_preferences.ReadAutoSave())
        EnableAutoSave(true);
    return true;
}

// Null for an id that has no bar, which the callers take as not visible or not switchable.
wxWindow* CMainFrame::Bar(int id) const
{
    const auto found = m_bars.find(id);
    return found == m_bars.end() ? nullptr : found->second;
}

// The docking manager answers an unknown window with an invalid pane instead of failing, so IsOk
// comes before the pane's state is believed.
bool CMainFrame::IsBarVisible(int id)
{
    if (id == kIdViewStatusBar)
        return GetStatusBar() && GetStatusBar()->IsShown();
    wxWindow* bar = Bar(id);
    return bar && m_aui.GetPane(bar).IsOk() && m_aui.GetPane(bar).IsShown();
}

// Returns whether something was switched. Changing a pane's shown flag does nothing on the screen
// until m_aui.Update lays the panes out again.
bool CMainFrame::ToggleBar(int id)
{
    if (id == kIdViewStatusBar) {
        if (!GetStatusBar())
            return false;
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        // The status bar lies outside the docking manager, so the frame has to be told to lay
        // itself out again, or the space would stay taken or the bar would cover the client area.
        SendSizeEvent();
        return true;
    }
    wxWindow* bar = IsToolbarNotBuilt(id) ? nullptr : Bar(id);
    if (!bar)
        return false;
    wxAuiPaneInfo& pane = m_aui.GetPane(bar);
    if (!pane.IsOk())
        return false;
    pane.Show(!pane.IsShown());
    m_aui.Update();
    if (id == kIdViewWorkspace && m_pWorkspace)
        m_pWorkspace->Refresh();
    if (id == kIdViewWizardBar && m_pWizard)
        m_pWizard->Refresh();
    return true;
}

// Takes almost every menu id, so the order of the tests decides who answers: the toolkit's stock
// ids, the bars, registered handlers, file commands, then the frame's own. A command that reaches
// the end is reported with ShowNotBuilt, so no choice passes silently.
void CMainFrame::OnMenuCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id >= wxID_LOWEST && id <= wxID_HIGHEST) {
        // Skipping lets the toolkit's own handlers see their stock ids; without it the range entry
        // in the event table would swallow them.
        event.Skip();
        return;
    }
    const int command = CommandOf(id);
    if (IsToggle(command) || command == kIdViewStatusBar) {
        ToggleBar(command);
        return;
    }
    // The application's own New and Open come before the framework's.
    if (const auto handler = m_handlers.find(command); handler != m_handlers.end()) {
        handler->second();
        return;
    }
    if (OnFileCommand(command, event))
        return;
    switch (command) {
    case kIdShowToolChooser: ShowToolChooser(); return;
    case kIdHideToolChooser: HideToolChooser(); return;
    case kIdHelp: OnHelp(); return;
    case kIdAppExit: Close(); return;
    case kIdWindowCascade: Cascade(); return;
    case kIdWindowTile: Tile(); return;
    case kIdWindowArrange: ArrangeIcons(); return;
    default: ShowNotBuilt(command); return;
    }
}


// True means the command was taken, even if the document manager then did nothing. False, for
// other commands or with no manager, sends OnMenuCommand on to its switch.
bool CMainFrame::OnFileCommand(int command, wxCommandEvent& event)
{
    // The framework's own handlers: the document manager's.
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager || !IsFileCommand(command))
        return false;
    switch (command) {
    case kIdFileNew: manager->OnFileNew(event); break;
    case kIdFileOpen: manager->OnFileOpen(event); break;
    case kIdFileClose: manager->OnFileClose(event); break;
    case kIdFileSave: manager->OnFileSave(event); break;
    case kIdFileSaveAs: manager->OnFileSaveAs(event); break;
    // IsFileCommand has let through just the recent-file range besides the named cases, so the
    // subtraction cannot go below zero: kIdRecentFileFirst + 2 gives entry 2, the third file.
    default: OpenRecentFile(*manager, static_cast<size_t>(command - kIdRecentFileFirst)); break;
    }
    return true;
}

void CMainFrame::OpenRecentFile(wxDocManager& manager, size_t entry)
{
    // The toolkit's own handler only knows the list at its default ids.
    wxFileHistory* recent = manager.GetFileHistory();
    // The id range may be longer than the list, so an id past its end is ignored.
    if (!recent || entry >= recent->GetCount())
        return;
    // The path is copied because the entry may be removed below while the message still needs its
    // text.
    const wxString path = recent->GetHistoryFile(entry);
    if (wxFileName::FileExists(path)) {
        // Silent here means that the path given is opened without asking for a file.
        manager.CreateDocument(path, wxDOC_SILENT);
        return;
    }
    recent->RemoveFileFromHistory(entry);
    PfMessageRequest box;
    box.text = "The file '" + path.utf8_string() +
               "' doesn't exist and couldn't be opened.\nIt has been removed from the most recently used files list.";
    box.kind = PfMessageKind::Error;
    box.parent = reinterpret_cast<PfWindow*>(this);
    PfMessageBox(box);
}

bool CMainFrame::IsFileCommand(int command)
{
    switch (command) {
    case kIdFileNew: case kIdFileOpen: case kIdFileClose: case kIdFileSave: case kIdFileSaveAs:
        return true;
    default:
        return command >= kIdRecentFileFirst && command <= kIdRecentFileLast;
    }
}

// Registers the application's answer to a command, replacing an earlier one; an empty handler
// takes the entry off. As OnMenuCommand looks here before the file commands and its own switch, a
// registered command overrides both.
void CMainFrame::SetCommandHandler(int command, std::function<void()> handler, std::function<bool()> enabled)
{
    if (handler)
        m_handlers[command] = std::move(handler);
    else
        m_handlers.erase(command);
    if (handler && enabled)
        m_enablers[command] = std::move(enabled);
    else
        m_enablers.erase(command);
}

// Tells whether choosing the command would do something. The ids in the switch have to match those
// in OnMenuCommand: one missing here is greyed in the menus, and its key gives the not-built
// message although the frame could carry it out.
bool CMainFrame::HasHandler(int command) const
{
    if (IsToggle(command) || m_handlers.count(command))
        return true;
    if (IsFileCommand(command))
        return wxDocManager::GetDocumentManager() != nullptr;
    switch (command) {
    case kIdViewStatusBar: case kIdHelp: case kIdAppExit: case kIdWindowCascade: case kIdWindowTile:
    case kIdWindowArrange: case kIdShowToolChooser: case kIdHideToolChooser:
        return true;
    default:
        return false;
    }
}

// The toolkit asks this for menu items again and again, so it just reads state. The special groups
// return early, each with its own rule; what is left is enabled by the general test at the end.
void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const int id = CommandOf(event.GetId());
    if (IsToolbarNotBuilt(id)) {
        event.Enable(false);
        event.Check(false);
        return;
    }
    if (IsToggle(id) || id == kIdViewStatusBar) {
        event.Enable(true);
        event.Check(IsBarVisible(id));
        return;
    }
    if (wxDocManager* manager = wxDocManager::GetDocumentManager(); manager && IsFileCommand(id)) {
        switch (id) {
        case kIdFileClose: manager->OnUpdateDisableIfNoDoc(event); break;
        case kIdFileSave: manager->OnUpdateFileSave(event); break;
        case kIdFileSaveAs: manager->OnUpdateFileSaveAs(event); break;
        case kIdFileNew: case kIdFileOpen: event.Enable(true); break;
        default: {
            // A recent-file item names a file only while the list holds it;
            // the grayed placeholder stays grayed.
            const wxFileHistory* recent = manager->GetFileHistory();
            // With three files in the list, kIdRecentFileFirst + 2 is enabled and
            // kIdRecentFileFirst + 3 is not.
            event.Enable(recent && static_cast<size_t>(id - kIdRecentFileFirst) < recent->GetCount());
            break;
        }
        }
        return;
    }
    // The project windows are tabs, which cascading, tiling and arranging
    // leave as they are: those rows are greyed.
    if (id == kIdWindowCascade || id == kIdWindowTile || id == kIdWindowArrange) {
        event.Enable(false);
        return;
    }
    // No customisation dialog and no user-defined toolbars exist here, and a
    // command nobody answers yet is greyed.
    const auto enabled = m_enablers.find(id);
    // A command without an enabler counts as enabled once something answers it.
    event.Enable(HasHandler(id) && (enabled == m_enablers.end() || enabled->second()));
}

// Fills the message's two %s marks, the first with the command's name and the second with the
// reason. A command without a name is shown by its number.
void CMainFrame::ShowNotBuilt(int command)
{
    std::string name = CommandName(command);
    if (name.empty())
        name = std::to_string(command);
    std::string text = LoadResString(kIdsCantExecuteTheCommandBecause);
    const std::string reason = LoadResString(kIdsNotBuiltYet);
    if (const size_t first = text.find("%s"); first != std::string::npos) {
        text.replace(first, 2, name);
        // The search goes on behind the inserted name, so a %s within the name is not mistaken for
        // the second mark. With the first mark at 4 and a name of 5 characters, it starts at 9.
        if (const size_t second = text.find("%s", first + name.size()); second != std::string::npos)
            text.replace(second, 2, reason);
    }
    PfMessageBox(text, PfMessageKind::Warning);
}


// Stops a running timer before anything else, so calling it again with true restarts the interval
// and reads the preference anew.
void CMainFrame::EnableAutoSave(bool enable)
{
    if (m_bAutoSaveArmed)
        m_autoSaveTimer.Stop();
    m_bAutoSaveArmed = false;
    if (!enable)
        return;
    // A stored 0 becomes 1 minute, or 60,000 milliseconds; a stored 500 becomes 100 minutes.
    m_nAutoSaveInterval = std::clamp(m_preferences.ReadAutoSaveInterval(), kMinAutoSaveMinutes, kMaxAutoSaveMinutes);
    m_bAutoSaveArmed = true;
    m_autoSaveTimer.Start(m_nAutoSaveInterval * 60 * 1000);
}

void CMainFrame::OnTimer(wxTimerEvent& event)
{
    // A tick that was already queued when auto-save was switched off still arrives; the armed flag
    // keeps it from saving.
    if (event.GetId() != kAutoSaveTimerId || !m_bAutoSaveArmed) {
        event.Skip();
        return;
    }
    OnAutoSaveTick();
}

void CMainFrame::OnAutoSaveTick()
{
    // While the object chooser waits, ticks are held and the last one comes after.
    if (m_bTicksHeld) {
        // A flag, not a count: however many ticks come while they are held, RunObjectChooser makes
        // up for them with one.
        m_bTickPending = true;
        return;
    }
    // Walks the whole window tree with a list of its own instead of recursion, because the image
    // views sit at different depths inside the project windows.
    std::vector<wxWindow*> pending(GetChildren().begin(), GetChildren().end());
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (dynamic_cast<CViewPane*>(window)) {
            auto* message = new wxCommandEvent(EVT_PICTAVO_AUTOSAVE, kMsgAutoSave);
            // Queued, not sent: the saving starts after this walk is over, so it cannot change the
            // window lists being read. The queue owns the event and deletes it.
            wxQueueEvent(window, message);
        }
        for (wxWindow* child : window->GetChildren())
            pending.push_back(child);
    }
}

// One entry for the whole life of the progress gauge, chosen by code: 1 shows a text and makes the
// gauge, 2 sets range and step, 3 advances, 4 removes the gauge and restores the ready text, 5
// just sets the text. Codes 2 and 3 do nothing without a gauge.
void CMainFrame::StatusBarProgress(int code, int lower, int upper, int step, const char* text)
{
    wxStatusBar* status = GetStatusBar();
    if (!status)
        return;
    wxRect pane;
    status->GetFieldRect(0, pane);
    int left = pane.GetLeft() + 10;
    const int top = pane.GetTop() + 3;
    const int bottom = pane.GetBottom() - 3;
    const int right = pane.GetRight() - left;
    const std::string message = text ? text : "";
    switch (code) {
    case 1: {
        if (!message.empty()) {
            SetStatusText(wxString::FromUTF8(message), 0);
            status->Update();
            const wxString characters = wxString::FromUTF8(message);
            // The text's width is estimated at 5 pixels a character, so a text of 20 characters
            // moves the gauge 100 pixels to the right.
            left += 5 * static_cast<int>(characters.length());
        } else {
            left += 300;
        }
        // A second start while a gauge is there changes the text but keeps the gauge with its
        // range and position. A fresh one has the empty range 0 to 0, so advancing before code 2
        // leaves it at 0.
        if (!m_pProgress) {
            const int width = std::max(1, right - left);
            const int height = std::max(1, bottom - top);
            m_pProgress = new wxGauge(status, kProgressControlId, 100, wxPoint(left, top), wxSize(width, height));
            m_nProgressLower = m_nProgressUpper = m_nProgressPos = 0;
            m_nProgressStep = 10;
        }
        break;
    }
    case 2:
        if (m_pProgress) {
            // Each bound as 16 bits; an upper bound below the lower one is an empty range.
            m_nProgressLower = static_cast<std::int16_t>(lower);
            // The larger value is taken so that the clamp in code 3 never gets a low bound above
            // its high one: bounds 10 and 5 become 10 and 10.
            m_nProgressUpper = std::max<int>(m_nProgressLower, static_cast<std::int16_t>(upper));
            m_nProgressStep = step;
            m_nProgressPos = m_nProgressLower;
            // The gauge counts from 0, so it gets the length of the range, at least 1 even when
            // the range is empty.
            m_pProgress->SetRange(std::max(1, m_nProgressUpper - m_nProgressLower));
            m_pProgress->SetValue(0);
        }
        break;
    case 3:
        if (m_pProgress) {
            // The last step stops at the bound: in a range of 0 to 10 with step 4, the positions
            // are 4, 8 and 10.
            m_nProgressPos = std::clamp(m_nProgressPos + m_nProgressStep, m_nProgressLower, m_nProgressUpper);
            m_pProgress->SetValue(m_nProgressPos - m_nProgressLower);
        }
        break;
    case 4:
        if (m_pProgress) {
            m_pProgress->Destroy();
            m_pProgress = nullptr;
        }
        SetStatusText(Text(kIdsReady), 0);
        break;
    case 5:
        SetStatusText(wxString::FromUTF8(message), 0);
        break;
    default:
        break;
    }
}

void CMainFrame::BeginAutoSaveProgress()
{
    if (!GetStatusBar() || !GetStatusBar()->IsShown())
        return;
    const std::string text = LoadResString(kIdsAutoSavingBackup);
    StatusBarProgress(1, 0, 0, 0, text.c_str());
    // Range 0 to 2 with step 1: the single advance that follows puts the gauge at 1 of 2, half
    // full, for as long as the backup is written.
    StatusBarProgress(2, 0, 2, 1, nullptr);
    StatusBarProgress(3, 0, 0, 0, nullptr);
}

void CMainFrame::EndAutoSaveProgress()
{
    if (!GetStatusBar() || !GetStatusBar()->IsShown())
        return;
    StatusBarProgress(4, 0, 0, 0, nullptr);
}

// Places the chooser at the top left corner of the project area, in screen coordinates as floating
// panes need. The layout is updated before PrepareChooser, so that the chooser is prepared once it
// stands in its floating window.
void CMainFrame::FloatChooser(CContentBar* chooser)
{
    if (!chooser)
        return;
    const wxPoint corner = GetClientWindow()->ClientToScreen(wxPoint(0, 0));
    wxAuiPaneInfo& pane = m_aui.GetPane(chooser);
    pane.Float().FloatingPosition(corner).Show(true);
    m_aui.Update();
    chooser->PrepareChooser();
}

// The tool's category, subcategory and name are stored before the chooser is shown, so that
// neither its preparation nor the update after it meets the previous tool's values.
void CMainFrame::SetWizardTool(int category, int subcategory, const std::string& name)
{
    if (!m_pToolChooser)
        return;
    m_pToolChooser->m_nToolCategory = category;
    m_pToolChooser->m_nToolSubcategory = subcategory;
    m_pToolChooser->m_strToolName = name;
    ShowToolChooser();
    m_pToolChooser->UpdateForDocument();
}

void CMainFrame::ShowToolChooser()
{
    FloatChooser(m_pToolChooser);
}

void CMainFrame::HideToolChooser()
{
    if (!m_pToolChooser)
        return;
    m_aui.GetPane(m_pToolChooser).Hide();
    m_aui.Update();
}


// Shows the object chooser and returns when it has been hidden, like a modal dialog;
// GetObjectChoice then reads the result. A call while the chooser is already waiting returns at
// once, since m_pChooserLoop can name just one loop.
void CMainFrame::RunObjectChooser(int mode)
{
    if (!m_pObjectChooser || m_pChooserLoop)
        return;
    m_pObjectChooser->m_bNoInfoTips = mode != 0;
    FloatChooser(m_pObjectChooser);
    // A loop that waits for events, with the rest of the program disabled
    // and auto-save ticks held until the choice is made.
    {
        // The chooser's top-level window is its floating frame, which exists after FloatChooser
        // has run. Asked for earlier, it would be the main frame, and the chooser itself could end
        // up disabled.
        wxWindowDisabler disabler(wxGetTopLevelParent(m_pObjectChooser));
        wxGUIEventLoop loop;
        m_pChooserLoop = &loop;
        m_bTicksHeld = true;
        // If preparing the chooser has hidden it already, there was no loop for EndModalState to
        // end, and running one now would wait for a choice that never comes.
        if (m_aui.GetPane(m_pObjectChooser).IsShown())
            loop.Run();
        m_pChooserLoop = nullptr;
        m_bTicksHeld = false;
    }
    // Outside the block the windows are enabled again and the hold is off, so the tick made up
    // here is really passed on and not held once more.
    if (m_bTickPending) {
        m_bTickPending = false;
        OnAutoSaveTick();
    }
}

// The pane is hidden before the loop ends, so the chooser is off the screen by the time
// RunObjectChooser returns to its caller.
void CMainFrame::HideObjectChooser()
{
    if (!m_pObjectChooser)
        return;
    m_aui.GetPane(m_pObjectChooser).Hide();
    m_aui.Update();
    EndModalState();
}

void CMainFrame::EndModalState()
{
    if (m_pChooserLoop)
        m_pChooserLoop->Exit();
}

// Reads what the chooser last held. Each pointer may be null when the caller does not need that
// value; without a chooser the answers are -1, an empty name and -1.
void CMainFrame::GetObjectChoice(int* id, std::string* name, std::int64_t* value) const
{
    if (id)
        *id = m_pObjectChooser ? m_pObjectChooser->m_nChosenID : -1;
    if (name)
        *name = m_pObjectChooser ? m_pObjectChooser->m_strChosenName : std::string();
    if (value)
        *value = m_pObjectChooser ? m_pObjectChooser->m_nChosenData : -1;
}

CContentBar* CMainFrame::ContentBar(int id) const
{
    switch (id) {
    case kIdViewContentExplorer: return m_pContentExplorer;
    case kIdViewContentExplorer2: return m_pContentExplorer2;
    case kIdShowToolChooser: return m_pToolChooser;
    case kIdObjectChooser: return m_pObjectChooser;
    default: return nullptr;
    }
}

// Joins several requests into one refresh: the first queues it, and those that come before it runs
// find the flag set and return.
void CMainFrame::UpdateContentBarsSoon()
{
    if (m_bBarsUpdatePending)
        return;
    m_bBarsUpdatePending = true;
    CallAfter([this] {
        // Cleared before the refresh, so that a request made during it queues another one and is
        // not lost.
        m_bBarsUpdatePending = false;
        UpdateContentBars();
    });
}

void CMainFrame::UpdateContentBars()
{
    for (CContentBar* bar : {m_pContentExplorer, m_pContentExplorer2, m_pToolChooser})
        if (bar)
            bar->UpdateForDocument();
    if (m_pWizard)
        m_pWizard->Refresh();
}

// What the system shows in the title of a message box given no caption.
static constexpr const char* kUntitledBoxCaption = "Error";

// The folder comes with its separator, so the name is simply appended: a program in /opt/app gives
// /opt/app/Pictavo.pdf.
std::string CMainFrame::HelpFilePath() const
{
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_SEPARATOR);
    return (folder + "Pictavo.pdf").ToStdString(wxConvUTF8);
}

void CMainFrame::OnHelp()
{
    const std::string path = HelpFilePath();
    std::error_code ec;
    // With the error code given, a path that cannot be examined counts as absent and throws
    // nothing.
    const bool present = std::filesystem::is_regular_file(path, ec);
    if (present) {
        const PfStartedProgram started = PfStartProgram({"xdg-open", path});
        if (started.pid != 0) {
            // The viewer runs on by itself; when it ends, its process must still be collected, or
            // it would remain as a zombie until this program exits.
            PfReapWhenEnded(started.pid);
            return;
        }
    }
    // The box is given no caption and OK alone, no icon: the system titles
    // such a box "Error".
    PfMessageRequest box;
    box.text = LoadResString(kIdsUnableToOpenHelp) + path;
    box.caption = kUntitledBoxCaption;
    box.kind = PfMessageKind::None;
    box.buttons = PfMessageButtons::Ok;
    box.parent = reinterpret_cast<PfWindow*>(this);
    PfMessageBox(box);
}



// Offers a key's command in turn to the focused window, the image view and the frame, and stops at
// the first that takes it. A focus inside an image view skips the first step, as the view has its
// own answers to the edit commands.
void CMainFrame::RouteAccelerator(int command, wxWindow* focus)
{
    m_nLastAccelerator = command;
    // The image view is the focused window or holds it.
    CViewPane* view = nullptr;
    // The climb stops at a top-level window, so focus in a dialog is not counted as focus in the
    // project window that owns it.
    for (wxWindow* w = focus; w && !view; w = w->IsTopLevel() ? nullptr : w->GetParent())
        view = dynamic_cast<CViewPane*>(w);
    const bool viewFocused = view != nullptr;
    if (!viewFocused && focus) {
        int forwarded = 0;
        switch (command) {
        case kIdEditClear: forwarded = wxID_CLEAR; break;
        case kIdEditCopy: forwarded = wxID_COPY; break;
        case kIdEditCut: forwarded = wxID_CUT; break;
        case kIdEditPaste: forwarded = wxID_PASTE; break;
        case kIdViewCommand32595: forwarded = kIdViewCommand32595; break;
        default: break;
        }
        // The focused window's own edit command, when it has one; a window
        // without (a list, a tree) leaves the key to the project window.
        if (forwarded) {
            wxCommandEvent edit(wxEVT_MENU, WxId(forwarded));
            edit.SetEventObject(focus);
            // Without this an unanswered edit command would climb to the parent windows, whose
            // handlers could take it before the project window is asked below.
            edit.StopPropagation();
            if (focus->GetEventHandler()->ProcessEvent(edit))
                return;
        }
    }
    // The view answers first (the active project window's, when the focus
    // is elsewhere), then the frame; nobody yet answers the view's commands.
    wxCommandEvent routed(wxEVT_MENU, WxId(command));
    routed.SetEventObject(this);
    // With the focus elsewhere, in a pane for instance, the active project's view gets the
    // command; with no project open there is no target and the frame decides.
    wxWindow* target = viewFocused ? view : ActiveViewPane();
    if (target && target->GetEventHandler()->ProcessEvent(routed))
        return;
    if (HasHandler(command))
        ProcessWindowEvent(routed);
    else if (command == kIdEscape)
        return; // outside the image view Escape has no drawing step to end
    else
        ShowNotBuilt(command);
}

// The first image view found in the active project window, or null. Top-level children such as
// dialogs are left out of the search.
wxWindow* CMainFrame::ActiveViewPane() const
{
    wxMDIChildFrame* child = GetActiveChild();
    if (!child)
        return nullptr;
    std::vector<wxWindow*> pending{child};
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (dynamic_cast<CViewPane*>(window))
            return window;
        for (wxWindow* w : window->GetChildren())
            if (!w->IsTopLevel())
                pending.push_back(w);
    }
    return nullptr;
}

// Sees keys before the focused control does. The event is marked as skipped at the start, so every
// early return lets the key go on its normal way; that mark is withdrawn once a command is found,
// so the key is not handled a second time as typing.
void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    event.Skip();
    wxWindow* focus = wxWindow::FindFocus();
    // Inside a project window its own frame has decided already.
    for (wxWindow* w = focus; w; w = w->IsTopLevel() ? nullptr : w->GetParent())
        if (dynamic_cast<CChildFrame*>(w))
            return;
    auto* child = dynamic_cast<CChildFrame*>(GetActiveChild());
    if (!child || !focus)
        return;
    // An edit control keeps Ctrl+V, Delete and the rest for itself.
    if (dynamic_cast<wxTextCtrl*>(focus) || dynamic_cast<wxComboBox*>(focus))
        return;
    // The project window's own table translates the key, so shortcuts mean the same with the focus
    // in a pane; 0 means the key is no shortcut.
    const int command = child->AcceleratorCommand(event);
    if (command == 0)
        return;
    event.Skip(false);
    RouteAccelerator(command, focus);
}

void CMainFrame::OnAccelerator(wxCommandEvent& event)
{
    RouteAccelerator(event.GetId(), wxWindow::FindFocus());
}

// The point is in the frame's client coordinates. PopupMenu returns after the menu has closed, so
// the menu can be freed here; the choice itself arrives through OnMenuCommand.
int CMainFrame::OnToolbarMenu(const wxPoint& point)
{
    // The frame's handlers tick the shown bars while the menu is open.
    std::unique_ptr<wxMenu> menu(BuildFirstSubmenu(kIdrMenuToolbars));
    PopupMenu(menu.get(), point);
    return 0;
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // Open projects close first; a project the user keeps open keeps the
    // window open.
    if (wxDocManager* manager = wxDocManager::GetDocumentManager(); manager && !manager->Clear(!event.CanVeto())) {
        event.Veto();
        return;
    }
    // A chooser still waiting would keep RunObjectChooser on the stack; ending its loop lets that
    // call return.
    if (m_pChooserLoop)
        m_pChooserLoop->Exit();
    // Auto-save is stopped after the projects have closed, so a close the user calls off leaves it
    // running. The skip below lets the toolkit destroy the window.
    EnableAutoSave(false);
    event.Skip();
}

} // namespace pictavo
