// The main frame.
#include "core/views/KtMDIFrame.h"

#include <algorithm>
#include <vector>

#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtCmd_Simple.h"
#include "core/app/KtIpc.h"
#include "core/appwx/KtAppWx.h"
#include "core/commands/KtCmd.h"
#include "core/settings/CAD_Doc.h"
#include "core/settings/CAD_Mnu.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtStatus.h"
#include "core/views/CAD_Dge.h"
#include "core/views/CMfcView.h"
#include "core/views/KtBars.h"
#include "core/views/KtChildFrame.h"
#include "core/document/KtDwg.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDockBarsWx.h"
#include "core/views/KtFrameCallees.h"
#include "core/views/KtFramePlacement.h"
#include "core/views/KtFrameRules.h"
#include "core/app/KtAppMacroHost.h"
#include "core/views/KtMenu.h"
#include "core/views/KtMenuWx.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/CAD_App.h"
#include "core/views/KtViewStandIns.h"
#include "core/views/KtTipWx.h"
#include "core/views/KtViewsState.h"
#include "core/views/KtRecovery.h"
#include "core/app/KtAppLandscape.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Context help is never on in an application with this style flag.
constexpr uint32_t kStyleNoContextHelp = 0x2000;
// The menu flag of a command whose item takes the command's menu text.
constexpr uint32_t kMenuTextFromCommand = 0x80000;
// The beginner-mode switch (not in the core's command table).
constexpr int kCmdBeginnerMode = 1786;

// A maximised drawing window shows its window menu as the bar's first popup
// on desktops whose drawing windows are real windows; tabs never do.
bool ChildWindowMenuInBar()
{
    return false;
}

bool InHelpMode(KtApp& app)
{
    return CAD_HelpModeCursor() && !(app.AppFlags() & kStyleNoContextHelp);
}

// The raw text of the AppRectangle setting; the store's own parse of its
// four numbers is more lenient than the frame's placement.
std::string StoredAppRectangle()
{
    KtMetaReg row;
    if (!KtIni::GetMetaByIndex(kAppRectangle, &row) || row.subkey == 0)
        return {};
    const std::optional<std::string> text = KtRegReadText(row.root,
        KtRegProgramKey(row.root) + "\\" + KtIni::SubkeyName(row.subkey), row.name);
    return text ? *text : std::string();
}

std::string MenuText(KtApp& app, int id, unsigned size)
{
    std::vector<char> buffer(size, '\0');
    if (!app.GetCommandString(id, 1, buffer.data(), size, nullptr, 5))
        return {};
    return buffer.data();
}

// The items a menu shows, as ids: 0 for a separator, -1 for a popup.
std::vector<int> ShownIds(const PfMenu& record)
{
    std::vector<int> ids;
    for (int i : KtMenuShownPositions(record)) {
        const PfMenu::Item& item = *record.ItemAt(i);
        ids.push_back(item.IsSeparator() ? 0 : item.IsPopup() ? -1 : item.id);
    }
    return ids;
}

std::vector<int> ShownIds(const wxMenu& menu)
{
    std::vector<int> ids;
    for (const wxMenuItem* item : menu.GetMenuItems())
        ids.push_back(item->IsSeparator() ? 0 : item->IsSubMenu() ? -1 : item->GetId());
    return ids;
}

// The File popup's recent-file rows follow the remembered files: a slot
// filled or emptied since the popup was made adds or takes away its row,
// and no row stands for an empty slot.
void ShowRecentFiles(wxMenu& popup, PfMenu* record)
{
    PfMenu* file = nullptr;
    for (int i = 0; record && !file && i < record->GetItemCount(); ++i)
        if (PfMenu* sub = record->GetSubMenu(i); sub && sub->FindPosition(kIdRecentFile1) >= 0)
            file = sub;
    if (!file)
        return;
    CAD_MnuUpdateRecentFiles(record);
    KtMenuHideEmptyRecentFiles(record);
    const std::vector<int> wanted = ShownIds(*file), shown = ShownIds(popup);
    if (wanted == shown || wanted.empty() || shown.empty() || wanted.front() != shown.front())
        return;
    while (popup.GetMenuItemCount() > 0)
        popup.Destroy(popup.FindItemByPosition(0));
    KtWxFillMenu(popup, *file);
}

} // namespace

KtFrameMetrics KtWxFrameMetrics(const wxWindow* window)
{
    KtFrameMetrics metrics;
    auto take = [window](wxSystemMetric which, int& into) {
        const int value = wxSystemSettings::GetMetric(which, window);
        if (value > 0)
            into = value;
    };
    take(wxSYS_EDGE_X, metrics.edgeWidth);
    take(wxSYS_EDGE_Y, metrics.edgeHeight);
    take(wxSYS_CAPTION_Y, metrics.captionHeight);
    take(wxSYS_MENU_Y, metrics.menuHeight);
    take(wxSYS_VSCROLL_X, metrics.vScrollWidth);
    take(wxSYS_HSCROLL_Y, metrics.hScrollHeight);
    return metrics;
}

// The user's presses, keys and chosen commands, in any window of the
// program. Painting, timers and the pointer's moves are not input.
class KtMDIFrame::InputSeen : public wxEventFilter {
public:
    InputSeen() { wxEvtHandler::AddFilter(this); }
    ~InputSeen() override { wxEvtHandler::RemoveFilter(this); }
    InputSeen(const InputSeen&) = delete;
    InputSeen& operator=(const InputSeen&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType t = event.GetEventType();
        if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_UP || t == wxEVT_LEFT_DCLICK || t == wxEVT_RIGHT_DOWN
            || t == wxEVT_RIGHT_UP || t == wxEVT_MIDDLE_DOWN || t == wxEVT_MIDDLE_UP || t == wxEVT_MOUSEWHEEL
            || t == wxEVT_KEY_DOWN || t == wxEVT_KEY_UP || t == wxEVT_MENU || t == wxEVT_ACTIVATE)
            seen = true;
        return Event_Skip;
    }
    // The first turn brings the bars up to date as they were made.
    bool seen = true;
};

KtMDIFrame::KtMDIFrame() : m_odMenuItems(std::make_unique<KtODMenuItemArray>()), m_autoSave(this, kIdAutoSaveTimer)
{
    KtViews().mainFrame = this;
    KtWxUi::SetMenuHooks({ [this] { return MainMenu(); },
        [this](PfMenu* menu, int id, const std::string& text) { return SetMenuItemText(menu, id, text); },
        [this] { RedrawMenuBar(); } });
}

KtMDIFrame::~KtMDIFrame()
{
    // The manager lets go of the frame before its windows go.
    m_dockAreas.reset();
    RemoveIpc();
    m_autoSave.Stop();
    // A frame destroyed after the next one was made leaves that one's menus.
    if (KtViews().mainFrame == this) {
        KtViews().mainFrame = nullptr;
        KtWxUi::SetMenuHooks({});
    }
    if (KtApp* app = KtGetApp(); app && app->m_pMainWnd == reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(this)))
        app->m_pMainWnd = nullptr;
}

bool KtMDIFrame::LoadFrame(const wxString& title)
{
    KtApp* app = KtGetApp();
    if (!app)
        return false;
    // The MDI client has no window menu of its own: GTK shows the drawing
    // windows as tabs.
    if (!Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
            wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU))
        return false;
    SetWindowMenu(nullptr);
    m_baseMenu.reset(app->LoadBaseMenu());
    if (!m_baseMenu)
        return false;
    m_baseMenuBar = KtWxMenuBarOf(m_baseMenu.get(), m_odMenuItems.get());
    if (!m_baseMenuBar)
        return false;
    SetMenuBar(m_baseMenuBar);
    // The recent drawings' rows as the list stands, before any idle turn.
    FollowRecentFiles();

    Bind(wxEVT_MENU, &KtMDIFrame::OnMenu, this);
    Bind(wxEVT_MENU_OPEN, static_cast<void (KtMDIFrame::*)(wxMenuEvent&)>(&KtMDIFrame::OnInitMenuPopup), this);
    Bind(wxEVT_MENU_HIGHLIGHT, &KtMDIFrame::OnMenuSelect, this);
    Bind(wxEVT_MENU_CLOSE, &KtMDIFrame::OnMenuClose, this);
    Bind(wxEVT_CLOSE_WINDOW, &KtMDIFrame::OnClose, this);
    Bind(wxEVT_QUERY_END_SESSION, &KtMDIFrame::OnEndSession, this);
    Bind(wxEVT_END_SESSION, &KtMDIFrame::OnEndSession, this);
    Bind(wxEVT_ACTIVATE, &KtMDIFrame::OnActivateApp, this);
    Bind(wxEVT_SIZE, &KtMDIFrame::OnSize, this);
    Bind(wxEVT_TIMER, &KtMDIFrame::OnTimer, this, kIdAutoSaveTimer);
    Bind(wxEVT_CHAR_HOOK, &KtMDIFrame::OnCharHook, this);
    Bind(wxEVT_MOVE, &KtMDIFrame::OnMove, this);
    Bind(wxEVT_MOVE_START, &KtMDIFrame::OnEnterSizeMove, this);
    Bind(wxEVT_MOVE_END, &KtMDIFrame::OnExitSizeMove, this);
    Bind(wxEVT_IDLE, &KtMDIFrame::OnEnterIdle, this);
    Bind(wxEVT_SET_CURSOR, &KtMDIFrame::OnSetCursor, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &KtMDIFrame::OnSysColorChange, this);
    return OnCreate() == 0;
}

int KtMDIFrame::OnCreate()
{
    KtApp& app = *KtGetApp();
    m_state |= kFrameCreating;
    m_editKeys = KtCoreAcceleratorTable("CadEditTest");
    m_frameKeys = KtProgramAcceleratorTable(app.AcceleratorResources(), app.LoadMainFrameAccelerator(), "CadMainFrame");
    m_viewKeys = KtProgramAcceleratorTable(app.AcceleratorResources(), app.LoadViewAccelerator(), "CadView");
    // The macro editor's windows need no classes of their own.
    if (!KtRegisterCoreWindowClasses())
        CAD_MsgDispatch(kMsgErrorBox, kIdsCantRegisterWindows);
    m_state |= kFrameCreated;
    KtViews().appActive = true;
    app.m_pMainWnd = reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(this));

    const KtMainPlacement placement = KtMainFramePlacement(KtIni::GetBool(kAppMaximized), StoredAppRectangle());
    switch (placement.kind) {
    case KtMainPlacement::Kind::Maximized: Maximize(true); break;
    case KtMainPlacement::Kind::Box:
        SetSize(placement.box.x, placement.box.y, placement.box.width, placement.box.height);
        break;
    case KtMainPlacement::Kind::SystemDefault: break;
    }
    const KtFrameBox smallest = OnGetMinMaxInfo();
    SetMinSize(wxSize(smallest.width, smallest.height));
    m_dropTarget.Register(this);

    if (!KtTheFrameBars().CreateStatusBar(this))
        CreateStatusBar(1, wxSTB_DEFAULT_STYLE, KtWxWindowId(kIdStatusBar));
    KtCreateTipWindow(this);
    m_dockAreas = std::make_unique<KtDockAreas>(this, GetClientWindow());
    if (!m_dockAreas->Create()) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsCantCreateWindows);
        return -1;
    }
    if (!KtTheFrameBars().CreateBars(this)) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsCantCreateWindows);
        return -1;
    }
    CAD_AppCreatePalette();
    InstallIpc();
    if (!(app.AppFlags() & CAF_NORECOVERY))
        StartAutoSaveTimer();
    m_state &= ~kFrameCreating;
    return 0;
}

KtChildFrame* KtMDIFrame::MDIGetActive() const
{
    return dynamic_cast<KtChildFrame*>(GetActiveChild());
}

CMfcView* KtMDIFrame::GetActiveKtView() const
{
    KtChildFrame* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

KtDoc* KtMDIFrame::GetActiveKtDoc() const
{
    KtChildFrame* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

void KtMDIFrame::OnUpdateFrameTitle(bool addToTitle)
{
    KtApp* app = KtGetApp();
    std::string title = app && !app->m_appName.empty() ? app->m_appName : std::string(GetTitle().utf8_str());
    const size_t dash = title.find(" - ");
    if (dash != std::string::npos)
        title.erase(dash);
    KtDoc* doc = GetActiveKtDoc();
    if (addToTitle && doc)
        title += " - " + doc->GetTitle();
    SetTitle(wxString::FromUTF8(title));
}

void KtMDIFrame::UpdatePrintValues()
{
    // Every open drawing reads the printer's values again; its views are
    // refreshed once for each document.
    KtApp* app = KtGetApp();
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate->GetDocuments()) {
            if (KtDwg* dwg = doc->GetDwg())
                dwg->UpdatePrinterValues();
            if (app)
                app->PostCommand(kCmdRedrawAll, kCmdCodeProgram, kPostToMainFrame);
        }
}

void KtMDIFrame::SetStatus(const std::string& text)
{
    if (GetStatusBar())
        SetStatusText(wxString::FromUTF8(text));
}

// ---- Commands --------------------------------------------------------------

long KtMDIFrame::OnCommand(int id, int code)
{
    KtApp& app = *KtGetApp();
    if (const int sys = KtSysCommandOfId(id)) {
        KtChildFrame* child = MDIGetActive();
        return child ? child->OnSysCommand(sys) : 0;
    }
    if (InHelpMode(app)) {
        app.m_helpCommand = id;
        // The button clicked for its help goes back to the running command's.
        KtCmdStackOps* stack = app.RoadStack();
        CAD_BarsSelectTool(stack && stack->HasActive() ? stack->ActiveId() : 0);
        CAD_HelpShow(id, 0, 1);
        return 1;
    }
    return app.CommandSend(id, code, 0, 0);
}

long KtMDIFrame::OnSysCommand(int code)
{
    KtApp& app = *KtGetApp();
    if (const int sys = KtSysCommandOfId(code)) {
        KtChildFrame* child = MDIGetActive();
        return child ? child->OnSysCommand(sys) : 0;
    }
    if (InHelpMode(app) && KtIsSysCommand(code)) {
        CAD_HelpShow(code, 0, 1);
        return 1;
    }
    switch (code) {
    case kScMinimize: Iconize(true); return 1;
    case kScMaximize: Maximize(true); return 1;
    case kScRestore:
        if (IsIconized())
            Iconize(false);
        else
            Maximize(false);
        return 1;
    case kScClose: Close(); return 1;
    case kScNextWindow: ActivateNext(); return 1;
    case kScPrevWindow: ActivatePrevious(); return 1;
    default: return 0; // size and move are the desktop's own
    }
}

void KtMDIFrame::OnMenu(wxCommandEvent& event)
{
    const int id = event.GetId();
    const bool commandId = (id >= 1 && id <= 1998) || (id >= 15000 && id <= 16999) || KtSysCommandOfId(id) != 0;
    if (!commandId) {
        event.Skip();
        return;
    }
    // The command sees the keys of the click or key press that chose it.
    KtApp* app = KtGetApp();
    const uint32_t before = app ? app->CommandKeyState() : 0;
    if (app)
        app->SetCommandKeyState(KtWxCommandKeys(event));
    OnCommand(id, KtWxPostedCode(event));
    if (KtApp* still = KtGetApp())
        still->SetCommandKeyState(before);
}

// ---- Menus -----------------------------------------------------------------

void KtMDIFrame::PrepareMenuItems(wxMenu* menu)
{
    KtApp* app = KtGetApp();
    if (!menu || !app)
        return;
    wxMenuItemList& items = menu->GetMenuItems();
    if (!items.empty()) {
        const int first = items.front()->GetId();
        if ((first == kCmdFileNew || first == kCmdFileOpen) && m_baseMenu) {
            ShowRecentFiles(*menu, MainMenu());
            CAD_MnuUpdateRecentFiles(m_baseMenu.get());
            for (int id = kIdRecentFile1; id < kIdRecentFile1 + 8; ++id)
                if (const PfMenu::Item* item = m_baseMenu->FindItem(id); item && menu->FindItem(id))
                    menu->SetLabel(id, KtWxMenuLabel(KtODMenuItem(item->text, nullptr, id).GetText().c_str(), id));
        }
    }
    for (wxMenuItem* item : items) {
        const int id = item->GetId();
        if (id <= 0 || item->IsSeparator() || item->IsSubMenu())
            continue;
        if (id == kCmdCommand146) {
            const std::string text = app->IsClipboardAvailable() ? MenuText(*app, id, 32)
                                                                : KtApp::LoadStringA(kIdsPasteTextCtrlV, nullptr);
            if (!text.empty())
                item->SetItemLabel(KtWxMenuLabel(text.c_str(), id));
        } else if (app->GetMenuFlags(id) & kMenuTextFromCommand) {
            const std::string text = MenuText(*app, id, 64);
            if (!text.empty())
                item->SetItemLabel(KtWxMenuLabel(text.c_str(), id));
        }
        item->Enable(app->IsCommandDisabled(id, 5) == 0);
        if (KtWxMenuItemCheckable(item)) {
            // Checked while the active window's splitter is divided.
            if (id == kCmdViewSplitToggle) {
                auto* child = dynamic_cast<KtChildFrame*>(GetActiveChild());
                KtWxMenuItemCheck(item, child && child->GetActiveView() && child->GetActiveView()->IsSplit());
            }
            else if (id == kCmdBeginnerMode)
                KtWxMenuItemCheck(item, !KtIni::GetBool(kBeginner));
        }
    }
}

void KtMDIFrame::OnInitMenuPopup(wxMenuEvent& event)
{
    wxMenu* menu = event.GetMenu();
    int index = -1;
    if (wxMenuBar* bar = GetMenuBar(); bar && menu)
        for (size_t n = 0; n < bar->GetMenuCount(); ++n)
            if (bar->GetMenu(n) == menu)
                index = static_cast<int>(n);
    ++m_openMenus;
    OnInitMenuPopup(menu, index, false);
    event.Skip();
}

void KtMDIFrame::OnInitMenuPopup(wxMenu* menu, int index, bool isSystemMenu)
{
    // The help cursor of help mode is the arrow until the cursor library lands.
    // The drawing windows are tabs (always "maximised") that put no window
    // menu of theirs into the bar: the first popup is always the program's
    // own, and a child's window menu reaches the child itself.
    if (index == 0 && !isSystemMenu && ChildWindowMenuInBar()) {
        MDIGetActive()->OnInitMenuPopup(menu, 0, true);
        return;
    }
    if (isSystemMenu && menu) {
        for (wxMenuItem* item : menu->GetMenuItems())
            if (const int code = KtSysCommandOfWxId(item->GetId()))
                item->Enable(!KtSysMenuItemGreyed(code, IsMaximized(), IsIconized()));
        return;
    }
    PrepareMenuItems(menu);
    // The pictures show the states the items have now.
    KtWxRefreshMenuPictures(menu);
}

long KtMDIFrame::OnUnInitMenuPopup(wxMenu* /*menu*/)
{
    // No system menu is shown here (the drawing windows are tabs): no item
    // has a shifted id to give back.
    return 0;
}

bool KtMDIFrame::OnMeasureItem(int /*controlId*/, int /*itemId*/)
{
    // GTK measures its menu rows; the pictures are sized when they are made.
    return false;
}

bool KtMDIFrame::OnDrawItem(int /*controlId*/, int /*itemId*/)
{
    // GTK draws its menu rows around the pictures made with the items.
    return false;
}

long KtMDIFrame::OnMenuChar(int key, unsigned flags, wxMenu* menu)
{
    // The system menu's mnemonics are the toolkit's.
    if (flags & 0x2000)
        return 0;
    long result = 0;
    return m_odMenuItems->FindKeyboardShortcut(uint32_t(key), flags, menu, result) ? result : 0;
}

std::string KtMDIFrame::LoadString(wxMenu* submenu) const
{
    return submenu ? std::string(wxStripMenuCodes(submenu->GetTitle()).utf8_str()) : std::string();
}

void KtMDIFrame::OnMenuSelect(wxMenuEvent& event)
{
    KtApp& app = *KtGetApp();
    int id = event.GetMenuId();
    KtHideTip();
    if (id == wxID_SEPARATOR || id == wxID_NONE) {
        if (KtCmd* command = KtViewsActiveCommand())
            command->ShowMsg();
        return;
    }
    if (InHelpMode(app))
        return;
    m_helpContext = 416;
    if (wxMenuBar* bar = GetMenuBar()) {
        if (wxMenuItem* item = bar->FindItem(id); item && item->IsSubMenu()) {
            // A popup of the bar: the record's popup at the same position.
            PfMenu* record = MainMenu();
            PfMenu* submenu = nullptr;
            for (size_t n = 0; record && n < bar->GetMenuCount(); ++n)
                if (bar->GetMenu(n) == item->GetSubMenu())
                    submenu = record->GetSubMenu(static_cast<int>(n));
            const int popupId = submenu ? app.GetPopupID(submenu) : 0;
            if (popupId != 0) {
                m_helpContext = static_cast<uint32_t>(popupId);
                CAD_DgeSetStatus(LoadString(item->GetSubMenu()), 1);
            }
            return;
        }
    }
    if (const int sys = KtSysCommandOfId(id))
        id = sys;
    CAD_DgeSetStatus(KtMenuSelectStatus(app, id), 1);
    if (app.IsCommandDisabled(id, 0) == 0)
        m_helpContext = static_cast<uint32_t>(id);
}

void KtMDIFrame::OnMenuClose(wxMenuEvent& event)
{
    m_openMenus = std::max(0, m_openMenus - 1);
    OnUnInitMenuPopup(event.GetMenu());
    if (KtCmd* command = KtViewsActiveCommand())
        command->ShowMsg();
    event.Skip();
}

long KtMDIFrame::OnCommandHelp()
{
    CAD_HelpShow(static_cast<int>(m_helpContext), 0, 1);
    return 1;
}

PfMenu* KtMDIFrame::MainMenu() const
{
    if (KtChildFrame* child = MDIGetActive(); child && child->GetMenuHandle())
        return child->GetMenuHandle();
    return m_baseMenu.get();
}

bool KtMDIFrame::SetMenuItemText(PfMenu* menu, int id, const std::string& text)
{
    if (!menu || !menu->SetItemText(id, text))
        return false;
    if (menu == MainMenu())
        if (wxMenuBar* bar = GetMenuBar(); bar && bar->FindItem(id))
            bar->SetLabel(id, KtWxMenuLabel(text.c_str(), id));
    return true;
}

void KtMDIFrame::RedrawMenuBar()
{
    PfMenu* record = MainMenu();
    KtChildFrame* child = MDIGetActive();
    const bool childs = child && record == child->GetMenuHandle();
    wxMenuBar* bar = KtWxMenuBarOf(record, childs ? child->MenuItems() : m_odMenuItems.get());
    if (!bar)
        return;
    if (childs) {
        child->SetMenuBar(bar);
        return;
    }
    m_baseMenuBar = bar;
    SetMenuBar(bar);
}

void KtMDIFrame::DrawMenuBar()
{
    if (wxMenuBar* bar = GetMenuBar())
        bar->Refresh();
}

wxMenu* KtMDIFrame::GetWindowMenuPopup(wxMenuBar* menuBar) const
{
    if (!menuBar)
        return nullptr;
    for (size_t n = menuBar->GetMenuCount(); n > 0; --n) {
        wxMenu* popup = menuBar->GetMenu(n - 1);
        for (const wxMenuItem* item : popup->GetMenuItems())
            if (KtIsWindowListCommand(item->GetId()))
                return popup;
    }
    return nullptr;
}

// ---- Keys ------------------------------------------------------------------

bool KtMDIFrame::IsEditKey(const KtKeyMessage& message) const
{
    const bool alt = message.kind == KtKeyKind::SysDown || message.kind == KtKeyKind::SysUp;
    return KtAcceleratorMatches(m_editKeys, message.key, message.ctrl, message.shift, alt);
}

bool KtMDIFrame::TranslateAccelerator(const KtKeyMessage& message)
{
    KtApp* app = KtGetApp();
    if (!app || (message.kind != KtKeyKind::Down && message.kind != KtKeyKind::SysDown))
        return false;
    const bool alt = message.kind == KtKeyKind::SysDown;
    // A Ctrl+Shift key the user has bound goes on to the user's shortcut,
    // which the key's press runs after this hook.
    const bool userShortcut = message.ctrl && message.shift && CAD_IsShortCutKey(message.key);
    const int id = KtFrameKeyCommand(m_viewKeys, m_frameKeys, MDIGetActive() != nullptr, message.key, message.ctrl,
        message.shift, alt, userShortcut);
    if (id == 0)
        return false;
    // A greyed command's key does nothing, as its greyed menu item would.
    if (app->IsCommandDisabled(id, kCmdCodeProgram) == 0) {
        // The command sees the keys of its own key press, as a menu row's
        // command sees those of its click.
        const uint32_t before = app->CommandKeyState();
        app->SetCommandKeyState((message.ctrl ? KtApp::kCommandKeyCtrl : 0u)
            | (message.shift ? KtApp::kCommandKeyShift : 0u));
        OnCommand(id, kCmdCodeAccelerator);
        if (KtApp* still = KtGetApp())
            still->SetCommandKeyState(before);
    }
    return true;
}

bool KtMDIFrame::PreTranslateMessage(const KtKeyMessage& message)
{
    KtApp* app = KtGetApp();
    const bool down = message.kind == KtKeyKind::Down || message.kind == KtKeyKind::SysDown;
    return app && KtSdiSwallowsKey(app->isSDI(), down, message.key);
}

void KtMDIFrame::OnCharHook(wxKeyEvent& event)
{
    KtKeyMessage message;
    message.kind = event.AltDown() ? KtKeyKind::SysDown : KtKeyKind::Down;
    message.key = KtWxVirtualKey(event.GetKeyCode());
    message.ctrl = event.ControlDown();
    message.shift = event.ShiftDown();
    KtApp* app = KtGetApp();
    if (event.GetKeyCode() == WXK_ESCAPE && app && CAD_HelpModeCursor()) {
        app->m_helpMode = false;
        return;
    }
    // An edit window keeps its editing keys: they go straight to it.
    if (dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()) && IsEditKey(message)) {
        event.Skip();
        return;
    }
    if (PreTranslateMessage(message) || TranslateAccelerator(message))
        return;
    event.Skip();
}

// ---- Auto-save -------------------------------------------------------------

void KtMDIFrame::StartAutoSaveTimer()
{
    // The recovery copies need the timer whatever AutoSaveTime says.
    if (KtIni::GetIndex(kAutoSaveTime) > 0 || KtRecovery::Get())
        m_autoSave.Start(kAutoSaveMilliseconds);
}

bool KtMDIFrame::OnAutoSaveTimer()
{
    KtCmd* command = KtViewsActiveCommand();
    const uint32_t flags = command ? command->GetCommandFlags() : 0;
    if (!KtAutoSaveMayRun(IsIconized(), flags, wxWindow::GetCapture() != nullptr))
        return false;
    m_autoSave.Stop();
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate->GetDocuments())
            doc->DoAutoSave();
    if (KtRecovery* recovery = KtRecovery::Get())
        recovery->WriteCopies(KtRecovery::Clock::now());
    StartAutoSaveTimer();
    return true;
}

void KtMDIFrame::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == kIdAutoSaveTimer)
        OnAutoSaveTimer();
}

// ---- Activation and placement ----------------------------------------------

void KtMDIFrame::OnActivateApp(wxActivateEvent& event)
{
    event.Skip();
    if (m_state & kFrameDestroying)
        return;
    if (!event.GetActive() || !(m_state & kFrameCreated)) {
        KtViews().appActive = false;
        return;
    }
    KtViews().appActive = true;
    if (KtDoc* doc = GetActiveKtDoc(); doc && doc->GetDwg() != KtViews().activeDrawing)
    {
        doc->OnActivateDoc(1, doc, nullptr, 0);
        DrawMenuBar();
    }
    KtTheFrameBars().UpdateState(0);
}

void KtMDIFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (IsIconized())
        return;
    RecalcLayout(true);
    KtTheFrameBars().PositionsChanged();
}

void KtMDIFrame::RecalcLayout(bool /*notify*/)
{
    m_inLayout = true;
    Layout();
    m_inLayout = false;
    // Bars that asked for a layout are brought up to date once they exist.
    if (KtTheFrameBars().Initialized() && IsShown())
        KtTheFrameBars().UpdateState(3);
}

void KtMDIFrame::OnMove(wxMoveEvent& event)
{
    event.Skip();
}

void KtMDIFrame::OnEnterSizeMove(wxMoveEvent& event)
{
    m_sizeMove = true;
    event.Skip();
}

void KtMDIFrame::OnExitSizeMove(wxMoveEvent& event)
{
    m_sizeMove = false;
    if (!IsIconized() && !IsMaximized()) {
        const wxRect r = GetRect();
        const KtRect rect = KtAppRectangleOf(KtFrameBox{ r.x, r.y, r.width, r.height });
        const KtIniRect stored{ rect.left, rect.top, rect.right, rect.bottom };
        KtIni::SetData(kAppRectangle, &stored, sizeof stored, false);
    }
    event.Skip();
}

void KtMDIFrame::OnEnterIdle(wxIdleEvent& event)
{
    event.Skip();
    // The bars' enabled and pushed buttons follow what the input did.
    if (!m_inputSeen)
        m_inputSeen = std::make_unique<InputSeen>();
    // The update is due after the user's input, and when the program asked
    // for it (a drawing changed, opened or activated); the due mark each
    // update leaves behind is taken back, or every repaint of the bars
    // would bring another update.
    if (KtApp* app = KtGetApp(); app && IsShown() && (m_inputSeen->seen || (app->m_state & kAppStateBarsPending))) {
        m_inputSeen->seen = false;
        app->m_state |= kAppStateBarsPending;
        app->UpdateBarsIfDue();
        app->m_state &= ~kAppStateBarsPending;
    }
    CAD_AppIdlePaint();
    // The File menu's recent drawings follow the list while the menu is
    // closed: rows added to a menu already open would not fit the size
    // the toolkit gave it, which then scrolls.
    // A menu open (or opening) is left alone: the rows change once it
    // has closed.
    if (CAD_DocRecentGeneration() != m_recentShown && m_openMenus == 0)
        FollowRecentFiles();
    // The macros queued for idle time run one per turn.
    if (KtApp* app = KtGetApp())
        app->MacroHost().RunPending();
}

void KtMDIFrame::FollowRecentFiles()
{
    m_recentShown = CAD_DocRecentGeneration();
    if (!m_baseMenu)
        return;
    if (wxMenuBar* bar = GetMenuBar())
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            if (wxMenu* menu = bar->GetMenu(i); menu && menu->GetMenuItemCount() > 0) {
                const int first = menu->FindItemByPosition(0)->GetId();
                if (first == kCmdFileNew || first == kCmdFileOpen)
                    ShowRecentFiles(*menu, MainMenu());
            }
}

void KtMDIFrame::OnSetCursor(wxSetCursorEvent& event)
{
    // Help mode keeps the help cursor over the whole frame.
    if (KtApp* app = KtGetApp(); app && InHelpMode(*app))
        return;
    event.Skip();
}

void KtMDIFrame::OnSysColorChange(wxSysColourChangedEvent& event)
{
    KtBitmap::DibFreeGlobals();
    CAD_AppUpdateUIColors();
    event.Skip();
}

KtFrameBox KtMDIFrame::OnGetMinMaxInfo() const
{
    return KtMainMinTrackSize(KtWxFrameMetrics(this));
}

void KtMDIFrame::OnWinIniChange(const char* section)
{
    if (!section || wxString::FromUTF8(section).IsSameAs("windows", false)) {
        CAD_PrintReadDevice();
        UpdatePrintValues();
    }
    CAD_AppUpdateUIColors();
}

void KtMDIFrame::OnDevModeChange(const char* device)
{
    CAD_PrintReadDevice();
    const std::string name = CAD_PrintDeviceName();
    if (device && !name.empty() && wxString::FromUTF8(device).IsSameAs(wxString::FromUTF8(name), false))
        UpdatePrintValues();
}

long KtMDIFrame::OnPowerBroadcast(int event)
{
    // Reopening the drawings of network drives after a resume needs drive
    // letters, which this desktop has none of.
    return KtPowerBroadcastAnswer(event);
}

bool KtMDIFrame::OnNcLButtonDblClk(int x, int y)
{
    if (KtApp::WindowsVersion() >= kNcIconCloseBelowVersion)
        return false;
    KtChildFrame* child = MDIGetActive();
    if (!child || !child->IsMaximized())
        return false;
    const KtFrameMetrics metrics = KtWxFrameMetrics(this);
    if (!KtMenuBarIconHit(metrics.edgeWidth, metrics.edgeHeight, metrics.captionHeight, metrics.menuHeight, x, y))
        return false;
    child->Close();
    return true;
}

long KtMDIFrame::EnterSynchronization()
{
    if (KtAppLandscape* landscape = KtAppLandscape::InPlanner() ? KtAppLandscape::Running() : nullptr)
        landscape->EnterSynchronization();
    return 0;
}

long KtMDIFrame::ExitSynchronization()
{
    if (KtAppLandscape* landscape = KtAppLandscape::InPlanner() ? KtAppLandscape::Running() : nullptr)
        landscape->ExitSynchronization();
    return 0;
}

void KtMDIFrame::StorePlacement()
{
    KtIni::SetBool(kAppMaximized, IsMaximized(), true);
    if (IsMaximized() || IsIconized())
        return;
    const wxRect r = GetRect();
    const KtRect rect = KtAppRectangleOf(KtFrameBox{ r.x, r.y, r.width, r.height });
    const KtIniRect stored{ rect.left, rect.top, rect.right, rect.bottom };
    KtIni::SetData(kAppRectangle, &stored, sizeof stored, true);
}

void KtMDIFrame::StoreDocMaximized()
{
    // Tabs are never maximised; single-document windows fill the client.
    KtApp* app = KtGetApp();
    if (KtChildFrame* child = MDIGetActive())
        KtIni::SetBool(kDocMaximized, app && !app->isSDI() && child->IsMaximized(), true);
}

// ---- Closing ---------------------------------------------------------------

void KtMDIFrame::OnClose(wxCloseEvent& event)
{
    KtApp* app = KtGetApp();
    const uint32_t style = app ? app->AppFlags() : 0;
    if (!(style & CAF_NOMACRORUN) && app && app->MacroHost().AutoMacro(kMacroQueueAutoExec, kAutoExit) == kMacroRunCancelled
        && event.CanVeto()) {
        event.Veto();
        return;
    }
    if (app)
        app->MacroHost().Abort(kMacroAbortQueue | kMacroAbortEvery);
    if (!(style & 0x2) && app && app->MacroHost().EditorRefusesClose() && event.CanVeto()) {
        event.Veto();
        return;
    }
    StoreDocMaximized();
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate->GetDocuments())
            if (!doc->SaveModified()) {
                if (event.CanVeto()) {
                    event.Veto();
                    return;
                }
            }
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate->GetDocuments())
            doc->OnCloseDocument();
    DestroyWindow();
}

namespace {

class FrameSession : public KtFrameSession {
public:
    explicit FrameSession(KtMDIFrame& frame) : m_frame(frame) {}
    bool IsDestroying() override { return (m_frame.State() & kFrameDestroying) != 0; }
    bool SaveAllModified() override
    {
        for (KtDocTemplate* docTemplate : KtViews().templates)
            for (KtDoc* doc : docTemplate->GetDocuments())
                if (!doc->SaveModified())
                    return false;
        return true;
    }
    int AutoExit() override
    {
        KtApp* app = KtGetApp();
        return app ? app->MacroHost().AutoMacro(kMacroQueueAutoExec, kAutoExit) : 0;
    }
    bool MacroEditorRefuses() override
    {
        KtApp* app = KtGetApp();
        return app && app->MacroHost().EditorRefusesClose();
    }
    void StoreDocMaximized() override { m_frame.StoreDocMaximized(); }
    void EndSession() override
    {
        m_frame.Hide();
        m_frame.DestroyWindow();
    }

private:
    KtMDIFrame& m_frame;
};

} // namespace

int KtMDIFrame::OnQueryEndSession()
{
    KtApp* app = KtGetApp();
    if (!app)
        return 1;
    FrameSession session(*this);
    return KtFrameQueryEndSession(*app, session);
}

void KtMDIFrame::OnEndSession(wxCloseEvent& event)
{
    if (!OnQueryEndSession() && event.CanVeto())
        event.Veto();
}

bool KtMDIFrame::DestroyWindow()
{
    if (m_state & kFrameDestroying)
        return false;
    CAD_AppDeletePalette();
    StorePlacement();
    m_autoSave.Stop();
    RemoveIpc();
    KtTheFrameBars().DestroyBars();
    if (m_dockAreas)
        m_dockAreas->SaveBars();
    // The client's drawing windows go before the frame: the toolkit's tabs
    // cannot outlive their notebook, and the session's end comes here
    // without closing the drawings first.
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate->GetDocuments())
            doc->OnCloseDocument();
    KtBitmap::DibFreeGlobals();
    m_editKeys.clear();
    m_frameKeys.clear();
    m_viewKeys.clear();
    if (KtApp* app = KtGetApp(); app && app->m_pMainWnd == reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(this)))
        app->m_pMainWnd = nullptr;
    m_state |= kFrameDestroying;
    return Destroy();
}

// ---- Messages of other programs ----------------------------------------------

long KtMDIFrame::Run2DMacro(uint32_t flags, const char* text, const char* second)
{
    return KtFrameMacroRequest(flags, text, second);
}

long KtMDIFrame::SymbolChanged(uint32_t argument, std::string_view notice)
{
    KtApp* app = KtGetApp();
    const std::optional<KtSymbolNotice> parsed = KtParseSymbolNotice(notice);
    if (!app || !parsed)
        return 0;
    return app->OnSymbolChanged(parsed->kind, static_cast<int>(argument), parsed->number, parsed->name.c_str());
}

void KtMDIFrame::OnIpcRequest(const KtIpcRequest& request)
{
    if (request.kind == KtIpcRequest::Kind::Symbol)
        SymbolChanged(request.param, request.text);
}

void KtMDIFrame::InstallIpc()
{
    KtApp* app = KtGetApp();
    auto* front = app ? dynamic_cast<KtWxFront*>(app->Front()) : nullptr;
    if (!front || m_ipcInstalled)
        return;
    m_previousListener = front->onRequest;
    front->onRequest = [this](const KtIpcRequest& request, const std::string& echo) {
        if (m_previousListener)
            m_previousListener(request, echo);
        OnIpcRequest(request);
    };
    m_ipcInstalled = true;
}

void KtMDIFrame::RemoveIpc()
{
    if (!m_ipcInstalled)
        return;
    m_ipcInstalled = false;
    KtApp* app = KtGetApp();
    if (auto* front = app ? dynamic_cast<KtWxFront*>(app->Front()) : nullptr)
        front->onRequest = m_previousListener;
    m_previousListener = nullptr;
}

namespace {

std::vector<std::pair<wxWindow*, KtODMenuItemArray*>>& LentMenuItems()
{
    static std::vector<std::pair<wxWindow*, KtODMenuItemArray*>> lent;
    return lent;
}

} // namespace

void KtViewsLendMenuItems(wxWindow* window, KtODMenuItemArray* items)
{
    auto& lent = LentMenuItems();
    std::erase_if(lent, [window](const auto& entry) { return entry.first == window; });
    if (window && items)
        lent.emplace_back(window, items);
}

KtODMenuItemArray* KtViewsMenuItemsOf(wxWindow* window)
{
    for (wxWindow* at = window; at; at = at->GetParent()) {
        for (const auto& [lender, items] : LentMenuItems())
            if (lender == at)
                return items;
        if (auto* child = dynamic_cast<KtChildFrame*>(at))
            return child->MenuItems();
        if (auto* frame = dynamic_cast<KtMDIFrame*>(at))
            return frame->MenuItems();
    }
    return KtViews().mainFrame ? KtViews().mainFrame->MenuItems() : nullptr;
}
