// The main frame.
#include "core/views/KtMDIFrame.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtCmd_Simple.h"
#include "core/app/KtIpc.h"
#include "core/appwx/KtAppWx.h"
#include "core/commands/KtCmd.h"
#include "core/settings/CAD_Mnu.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtStatus.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtFramePlacement.h"
#include "core/views/KtFrameRules.h"
#include "core/views/KtMenu.h"
#include "core/views/KtMenuWx.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsState.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Context help is never on in an application with this style flag.
constexpr uint32_t kStyleNoContextHelp = 0x2000;
// The menu flag of a command whose item takes the command's menu text.
constexpr uint32_t kMenuTextFromCommand = 0x80000;
// The beginner-mode switch (not in the core's command table).
constexpr int kCmdBeginnerMode = 1786;

KtFrameBars g_noBars;
KtFrameBars* g_bars = &g_noBars;

bool InHelpMode(KtApp& app)
{
    return app.m_helpMode && !(app.AppFlags() & kStyleNoContextHelp);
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

} // namespace

KtFrameBars& KtTheFrameBars()
{
    return *g_bars;
}

void KtSetFrameBars(KtFrameBars* bars)
{
    g_bars = bars ? bars : &g_noBars;
}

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

KtMDIFrame::KtMDIFrame() : m_autoSave(this, kIdAutoSaveTimer)
{
    KtViews().mainFrame = this;
}

KtMDIFrame::~KtMDIFrame()
{
    RemoveIpc();
    m_autoSave.Stop();
    if (KtViews().mainFrame == this)
        KtViews().mainFrame = nullptr;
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
    m_baseMenuBar = KtWxMenuBarOf(m_baseMenu.get());
    if (!m_baseMenuBar)
        return false;
    SetMenuBar(m_baseMenuBar);

    Bind(wxEVT_MENU, &KtMDIFrame::OnMenu, this);
    Bind(wxEVT_MENU_OPEN, &KtMDIFrame::OnInitMenuPopup, this);
    Bind(wxEVT_MENU_HIGHLIGHT, &KtMDIFrame::OnMenuSelect, this);
    Bind(wxEVT_MENU_CLOSE, &KtMDIFrame::OnMenuClose, this);
    Bind(wxEVT_CLOSE_WINDOW, &KtMDIFrame::OnClose, this);
    Bind(wxEVT_QUERY_END_SESSION, &KtMDIFrame::OnEndSession, this);
    Bind(wxEVT_END_SESSION, &KtMDIFrame::OnEndSession, this);
    Bind(wxEVT_ACTIVATE, &KtMDIFrame::OnActivateApp, this);
    Bind(wxEVT_SIZE, &KtMDIFrame::OnSize, this);
    Bind(wxEVT_TIMER, &KtMDIFrame::OnTimer, this, kIdAutoSaveTimer);
    Bind(wxEVT_CHAR_HOOK, &KtMDIFrame::OnCharHook, this);
    return OnCreate() == 0;
}

int KtMDIFrame::OnCreate()
{
    KtApp& app = *KtGetApp();
    m_state |= kFrameCreating;
    m_editKeys = KtCoreAcceleratorTable("CadEditTest");
    // The macro editor's and the bars' window classes need no registration here.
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
    const KtFrameBox smallest = KtMainMinTrackSize(KtWxFrameMetrics(this));
    SetMinSize(wxSize(smallest.width, smallest.height));

    CreateStatusBar(1, wxSTB_DEFAULT_STYLE, KtWxWindowId(kIdStatusBar));
    if (!KtTheFrameBars().CreateBars(this)) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsCantCreateWindows);
        return -1;
    }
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
    // The drawings' printer values come with the printer layer; the views
    // are redrawn as they would be after it.
    KtApp* app = KtGetApp();
    if (!app)
        return;
    for (KtMultiViewTemplate* docTemplate : KtViews().templates)
        for (size_t n = docTemplate->GetDocuments().size(); n > 0; --n)
            app->PostCommand(kCmdRedrawAll, kCmdCodeProgram, kPostToMainFrame);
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
        CAD_HelpShow(id, 0, 1);
        return 1;
    }
    // Notification codes 1 to 6 are the toolkit's, not a command source.
    if (code >= 1 && code <= 6)
        code = 0;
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
    OnCommand(id, 0);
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
            CAD_MnuUpdateRecentFiles(m_baseMenu.get());
            for (int id = kIdRecentFile1; id < kIdRecentFile1 + 8; ++id)
                if (const PfMenu::Item* item = m_baseMenu->FindItem(id); item && menu->FindItem(id))
                    menu->SetLabel(id, KtWxMenuLabel(item->text.c_str(), id));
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
        if (item->IsCheckable()) {
            // A child holds one pane until the splitter comes: never divided.
            if (id == kCmdCommand1665)
                item->Check(false);
            else if (id == kCmdBeginnerMode)
                item->Check(!KtIni::GetBool(kBeginner));
        }
    }
}

void KtMDIFrame::OnInitMenuPopup(wxMenuEvent& event)
{
    PrepareMenuItems(event.GetMenu());
    event.Skip();
}

void KtMDIFrame::OnMenuSelect(wxMenuEvent& event)
{
    KtApp& app = *KtGetApp();
    int id = event.GetMenuId();
    if (id == wxID_SEPARATOR || id == wxID_NONE) {
        if (KtCmd* command = KtViewsActiveCommand())
            command->ShowMsg();
        return;
    }
    if (InHelpMode(app))
        return;
    if (const int sys = KtSysCommandOfId(id))
        id = sys;
    SetStatus(KtMenuSelectStatus(app, id));
}

void KtMDIFrame::OnMenuClose(wxMenuEvent& event)
{
    if (KtCmd* command = KtViewsActiveCommand())
        command->ShowMsg();
    event.Skip();
}

// ---- Keys ------------------------------------------------------------------

bool KtMDIFrame::IsEditKey(const KtKeyMessage& message) const
{
    const bool alt = message.kind == KtKeyKind::SysDown || message.kind == KtKeyKind::SysUp;
    return KtAcceleratorMatches(m_editKeys, message.key, message.ctrl, message.shift, alt);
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
    if (event.GetKeyCode() == WXK_ESCAPE && app && app->m_helpMode) {
        app->m_helpMode = false;
        return;
    }
    // An edit window keeps its editing keys: they go straight to it.
    if (dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()) && IsEditKey(message)) {
        event.Skip();
        return;
    }
    if (PreTranslateMessage(message))
        return;
    event.Skip();
}

// ---- Auto-save -------------------------------------------------------------

void KtMDIFrame::StartAutoSaveTimer()
{
    if (KtIni::GetIndex(kAutoSaveTime) > 0)
        m_autoSave.Start(kAutoSaveMilliseconds);
}

bool KtMDIFrame::OnAutoSaveTimer()
{
    KtCmd* command = KtViewsActiveCommand();
    const uint32_t flags = command ? command->GetCommandFlags() : 0;
    if (!KtAutoSaveMayRun(IsIconized(), flags, wxWindow::GetCapture() != nullptr))
        return false;
    m_autoSave.Stop();
    // The documents' auto-save copies come with the document layer's
    // recovery files.
    bool due = false;
    for (KtMultiViewTemplate* docTemplate : KtViews().templates)
        due = due || !docTemplate->GetDocuments().empty();
    if (due)
        SetStatus("Auto-save copies of the drawings are not built yet.");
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
        doc->OnActivateDoc(1, doc, nullptr, 0);
    KtTheFrameBars().UpdateState(0);
}

void KtMDIFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (IsIconized())
        return;
    KtTheFrameBars().PositionsChanged();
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
    // The AutoExit macro and the macro editor come with the macro host.
    StoreDocMaximized();
    for (KtMultiViewTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate->GetDocuments())
            if (!doc->SaveModified()) {
                if (event.CanVeto()) {
                    event.Veto();
                    return;
                }
            }
    for (KtMultiViewTemplate* docTemplate : KtViews().templates)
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
        for (KtMultiViewTemplate* docTemplate : KtViews().templates)
            for (KtDoc* doc : docTemplate->GetDocuments())
                if (!doc->SaveModified())
                    return false;
        return true;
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
    StorePlacement();
    m_autoSave.Stop();
    RemoveIpc();
    KtTheFrameBars().DestroyBars();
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
