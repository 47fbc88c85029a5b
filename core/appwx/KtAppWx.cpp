// The thin wx front.
#include "core/appwx/KtAppWx.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/statbmp.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtAppPaintColours.h"
#include "core/appwx/KtAppDlgHost.h"
#include "core/util/KtSysColors.h"
#include "platform/PfServiceSlots.h"
#include "platformwx/PfWxDialogOwner.h"

bool KtWxUi::IsEscapeDown()
{
    // The X server's own key map: answers while the main loop is busy.
    return wxGetKeyState(WXK_ESCAPE);
}

uint32_t KtWxUi::DesktopWindowColor()
{
    const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    return uint32_t(colour.Red()) | uint32_t(colour.Green()) << 8 | uint32_t(colour.Blue()) << 16;
}

PfMessageAnswer KtWxUi::MessageBox(const PfMessageRequest& request)
{
    long style = wxOK;
    switch (request.buttons) {
    case PfMessageButtons::YesNo: style = wxYES_NO; break;
    case PfMessageButtons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    case PfMessageButtons::OkCancel: style = wxOK | wxCANCEL; break;
    default: break;
    }
    if (request.kind == PfMessageKind::Error)
        style |= wxICON_ERROR;
    else if (request.kind == PfMessageKind::Warning)
        style |= wxICON_WARNING;
    else if (request.kind == PfMessageKind::Question)
        style |= wxICON_QUESTION;
    // The box belongs to the window it was asked for from, else to the
    // active one, else to the main window.
    wxWindow* owner = request.ownerless
        ? nullptr
        : PfWxDialogOwner(reinterpret_cast<wxWindow*>(request.parent), m_frame);
    const int answer = wxMessageBox(wxString::FromUTF8(request.text), wxString::FromUTF8(request.caption), style,
        owner);
    switch (answer) {
    case wxYES: return PfMessageAnswer::Yes;
    case wxNO: return PfMessageAnswer::No;
    case wxCANCEL: return PfMessageAnswer::Cancel;
    default: return PfMessageAnswer::Ok;
    }
}

namespace {

// Idle means the loop has handled what the user did and waits for more: the
// user's action has ended. A yield inside a running action (pumped events,
// progress) goes idle too, yet the action goes on.
void EndUserActionOnIdle(wxIdleEvent& event)
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && !loop->IsYielding())
        PfEndUserAction();
    event.Skip();
}

} // namespace

namespace {

// The core's system colours from the toolkit's theme, which numbers them the
// same way.
void FillSysColors()
{
    for (int index = 0; index < kSysColorCount; ++index) {
        const wxColour colour = wxSystemSettings::GetColour(static_cast<wxSystemColour>(index));
        if (colour.IsOk())
            KtSetSysColor(index, PfRgb(colour.Red(), colour.Green(), colour.Blue()));
    }
}

} // namespace

void KtWxUi::SetFrame(wxFrame* frame)
{
    m_frame = frame;
    m_liveFrame = frame;
    if (wxTheApp) {
        wxTheApp->Unbind(wxEVT_IDLE, &EndUserActionOnIdle);
        if (frame)
            wxTheApp->Bind(wxEVT_IDLE, &EndUserActionOnIdle);
    }
    if (frame) {
        PfWxKeepDialogsOverOwners();
        FillSysColors();
        // The painter's colours take the desktop's system colours too.
        KtAppInstallPaintColours();
        PfServiceReportOnRequest();
    }
}

namespace {

using HeldWindows = std::vector<wxWeakRef<wxWindow>>;

// The user's closes of the main frame and of the windows inside it (the
// drawing windows) while one turn of a modal wait runs: the waiting command
// still holds their drawings and views, so each close is held back and made
// again from the program's own loop, once every wait has ended. Dialogs are
// windows of their own and close.
class HeldCloses : public wxEventFilter {
public:
    HeldCloses(wxWindow* frame, const std::shared_ptr<HeldWindows>& held) : m_frame(frame), m_held(held)
    {
        if (frame)
            wxEvtHandler::AddFilter(this);
    }
    ~HeldCloses() override
    {
        if (m_installed)
            wxEvtHandler::RemoveFilter(this);
    }
    HeldCloses(const HeldCloses&) = delete;
    HeldCloses& operator=(const HeldCloses&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_CLOSE_WINDOW)
            return Event_Skip;
        auto& close = static_cast<wxCloseEvent&>(event);
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        // A forced close cannot wait.
        if (!close.CanVeto() || !window || !m_frame || wxGetTopLevelParent(window) != m_frame.get())
            return Event_Skip;
        close.Veto();
        m_any = true;
        const auto same = [window](const wxWeakRef<wxWindow>& held) { return held.get() == window; };
        if (std::none_of(m_held->begin(), m_held->end(), same)) {
            m_held->emplace_back(window);
            // The queued call goes with the window when it is destroyed first.
            window->CallAfter([list = std::weak_ptr<HeldWindows>(m_held), window] {
                if (const std::shared_ptr<HeldWindows> held = list.lock())
                    held->erase(std::remove_if(held->begin(), held->end(),
                                    [window](const wxWeakRef<wxWindow>& w) { return !w || w.get() == window; }),
                        held->end());
                window->Close();
            });
        }
        return Event_Processed;
    }
    bool Any() const { return m_any; }

private:
    wxWeakRef<wxWindow> m_frame;
    bool m_installed = m_frame.get() != nullptr;
    std::shared_ptr<HeldWindows> m_held;
    bool m_any = false;
};

} // namespace

PfLoopStep KtWxUi::NestedLoopStep()
{
    // Long enough not to spin, short enough for the wait's own checks.
    constexpr unsigned long kWaitMs = 20;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop || !wxTheApp)
        return PfLoopStep::Quit;
    // A close held back by an inner wait ends the waits around it too.
    HeldWindows& held = *m_heldCloses;
    held.erase(std::remove_if(held.begin(), held.end(), [](const wxWeakRef<wxWindow>& w) { return !w; }), held.end());
    if (!held.empty())
        return PfLoopStep::CloseRequest;
    HeldCloses closes(m_liveFrame && !m_liveFrame->IsBeingDeleted() ? m_liveFrame.get() : nullptr, m_heldCloses);
    PfLoopStep step = PfLoopStep::Idle;
    if (loop->Pending()) {
        m_idleDone = false;
        step = loop->Dispatch() ? PfLoopStep::Handled : PfLoopStep::Quit;
    } else if (!m_idleDone) {
        // Queued calls, repaints and idle handlers run once the events are
        // handled, as the program's own loop runs them.
        m_idleDone = !loop->ProcessIdle();
    } else if (const int dispatched = loop->DispatchTimeout(kWaitMs); dispatched == 0) {
        step = PfLoopStep::Quit;
    } else if (dispatched > 0) {
        m_idleDone = false;
        step = PfLoopStep::Handled;
    }
    return closes.Any() ? PfLoopStep::CloseRequest : step;
}

void KtWxUi::SetStatusText(const std::string& text)
{
    if (m_frame && m_frame->GetStatusBar())
        m_frame->SetStatusText(wxString::FromUTF8(text));
}

void KtWxUi::SetWaitCursor(bool on)
{
    if (on) {
        ++m_busy;
        wxBeginBusyCursor();
    } else if (m_busy > 0) {
        --m_busy;
        wxEndBusyCursor();
    }
}

namespace {
KtWxUi::MenuHooks g_menuHooks;

const PfServiceSlotEntry kMenuSlot("main frame menus",
                                   [] { return g_menuHooks.mainMenu ? std::string("call") : std::string(); });
} // namespace

void KtWxUi::SetMenuHooks(MenuHooks hooks)
{
    g_menuHooks = std::move(hooks);
}

PfMenu* KtWxUi::MainMenu()
{
    return g_menuHooks.mainMenu ? g_menuHooks.mainMenu() : nullptr;
}

bool KtWxUi::SetMenuItemText(PfMenu* menu, int id, const std::string& text)
{
    return g_menuHooks.setMenuItemText && g_menuHooks.setMenuItemText(menu, id, text);
}

void KtWxUi::RedrawMenuBar()
{
    if (g_menuHooks.redrawMenuBar)
        g_menuHooks.redrawMenuBar();
}

namespace {
KtWxUi::ProgressHooks g_progressHooks;
} // namespace

KtWxUi::ProgressHooks KtWxUi::SetProgressHooks(ProgressHooks hooks)
{
    ProgressHooks before = std::move(g_progressHooks);
    g_progressHooks = std::move(hooks);
    return before;
}

void KtWxUi::BeginProgress(PfWindow* parent, const std::string& title, int64_t total)
{
    if (g_progressHooks.begin)
        g_progressHooks.begin(parent, title, total);
}

bool KtWxUi::StepProgress(int64_t done)
{
    return g_progressHooks.step ? g_progressHooks.step(done) : true;
}

void KtWxUi::EndProgress()
{
    if (g_progressHooks.end)
        g_progressHooks.end();
}

void KtWxUi::BringToFront(PfWindow* /*window*/)
{
    // Windows of other processes are not reachable here; the main frame is.
    if (m_frame)
        m_frame->Raise();
}

void KtWxUi::SetFocus(PfWindow* window)
{
    // A PfWindow of the window layer is its wxWindow.
    if (window)
        reinterpret_cast<wxWindow*>(window)->SetFocus();
}

PfWindow* KtWxUi::GetFocus()
{
    return reinterpret_cast<PfWindow*>(wxWindow::FindFocus());
}

std::vector<PfMonitor> KtWxUi::Monitors()
{
    std::vector<PfMonitor> monitors;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i) {
        const wxDisplay display(i);
        const wxRect whole = display.GetGeometry();
        const wxRect work = display.GetClientArea();
        PfMonitor monitor{ { whole.x, whole.y, whole.width, whole.height }, { work.x, work.y, work.width, work.height } };
        if (display.IsPrimary())
            monitors.insert(monitors.begin(), monitor);
        else
            monitors.push_back(monitor);
    }
    return monitors;
}

KtWxMainFrame::KtWxMainFrame(KtApp& app, const std::string& title)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxSize(640, 480)), m_app(app)
{
    Bind(wxEVT_MENU, &KtWxMainFrame::OnMenu, this);
    Bind(wxEVT_IDLE, &KtWxMainFrame::OnIdle, this);
}

void KtWxMainFrame::OnMenu(wxCommandEvent& event)
{
    const uint32_t before = m_app.CommandKeyState();
    m_app.SetCommandKeyState(KtWxCommandKeys(event));
    m_app.CommandSend(event.GetId(), KtWxPostedCode(event), 0, 0);
    m_app.SetCommandKeyState(before);
}

void KtWxMainFrame::OnIdle(wxIdleEvent& event)
{
    // The turns count up while the application wants more idle time and
    // start again at 0 once it has had enough.
    if (m_app.OnIdle(m_idleCount)) {
        ++m_idleCount;
        event.RequestMore();
    } else {
        m_idleCount = 0;
    }
    event.Skip();
}

namespace {

// Marks a posted command's menu event: the toolkit's own menu events leave
// the extra long at 0.
constexpr long kPostedCommandMark = 0x4B74506F;

} // namespace

int KtWxPostedCode(const wxCommandEvent& event)
{
    // The code in the low 16 bits, the keys it was asked for with above.
    return event.GetExtraLong() == kPostedCommandMark ? event.GetInt() & 0xFFFF : 0;
}

uint32_t KtWxCommandKeys(const wxCommandEvent& event)
{
    if (event.GetExtraLong() == kPostedCommandMark)
        return (static_cast<uint32_t>(event.GetInt()) >> 16) & (KtApp::kCommandKeyCtrl | KtApp::kCommandKeyShift);
    uint32_t keys = 0;
    GdkModifierType state{};
    if (event.GetExtraLong() == 0 && gtk_get_current_event_state(&state)) {
        if (state & GDK_CONTROL_MASK)
            keys |= KtApp::kCommandKeyCtrl;
        if (state & GDK_SHIFT_MASK)
            keys |= KtApp::kCommandKeyShift;
    }
    return keys;
}

void KtWxFrameHost::PostFrameMessage(uint32_t packed)
{
    PostFrameMessageWithKeys(packed, 0);
}

void KtWxFrameHost::PostFrameMessageWithKeys(uint32_t packed, uint32_t keys)
{
    if (!m_frame)
        return;
    auto* event = new wxCommandEvent(wxEVT_MENU, static_cast<int>(packed & 0xFFFFu));
    keys &= KtApp::kCommandKeyCtrl | KtApp::kCommandKeyShift;
    event->SetInt(static_cast<int>((packed >> 16) | (keys << 16)));
    event->SetExtraLong(kPostedCommandMark);
    m_frame->GetEventHandler()->QueueEvent(event);
}

namespace {

// The splash window: the picture, titled, closed by itself after 3000 ms;
// the wait cursor shows while it is open.
class KtWxSplash : public wxFrame {
public:
    KtWxSplash(const wxBitmap& picture, const std::string& title, std::function<void()> closed)
        : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP),
          m_closed(std::move(closed)), m_timer(this)
    {
        auto* image = new wxStaticBitmap(this, 2654, picture);
        SetClientSize(image->GetBestSize());
        CentreOnScreen();
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Close(true); });
        Bind(wxEVT_CLOSE_WINDOW, &KtWxSplash::OnClose, this);
        wxBeginBusyCursor();
        m_timer.StartOnce(3000);
    }

private:
    void OnClose(wxCloseEvent&)
    {
        m_timer.Stop();
        wxEndBusyCursor();
        if (m_closed)
            m_closed();
        Destroy();
    }
    std::function<void()> m_closed;
    wxTimer m_timer;
};

} // namespace

KtWxFront::KtWxFront(KtApp& app, std::string program) : m_app(app), m_program(std::move(program))
{
    m_timer.Bind(wxEVT_TIMER, &KtWxFront::OnTimer, this);
    m_dialogHost = std::make_unique<KtAppDlgHost>(app, *this);
    KtSetDlgHost(m_dialogHost.get());
    m_app.SetFront(this);
    wxEvtHandler::AddFilter(this);
}

KtWxFront::~KtWxFront()
{
    wxEvtHandler::RemoveFilter(this);
    m_timer.Stop();
    if (&KtGetDlgHost() == m_dialogHost.get())
        KtSetDlgHost(nullptr);
    // Only windows still alive are left here: each destroyed one took
    // itself out at its destroy event.
    while (!m_tracked.empty())
        Untrack(*m_tracked.begin());
    if (m_app.Front() == this)
        m_app.SetFront(nullptr);
}

void KtWxFront::SetFrameLayout(const std::string& title, const std::vector<KtWxMenu>& menus)
{
    m_title = title;
    m_menus = menus;
}

bool KtWxFront::OtherInstanceAnswered()
{
    m_checker = std::make_unique<wxSingleInstanceChecker>(
        wxString::FromUTF8("KtSemaphore:" + m_program + "-" + wxGetUserId().ToStdString()));
    if (!m_checker->IsAnotherRunning())
        return false;
    if (KtIpcSend(m_program, "front"))
        return true;
    // The lock is held but nobody answers: a program that ended without
    // freeing it lets this start go on, unless the program still runs.
    return KtApp::FindProcessByExeName(m_program.c_str(), true) != 0;
}

void KtWxFront::ShowSplash(const std::string& title)
{
    std::string_view png = m_app.FindBitmap("CadLogo256");
    if (png.empty())
        png = m_app.FindBitmap("CadLogo");
    if (png.empty())
        return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    if (!image.IsOk())
        return;
    auto* splash = new KtWxSplash(wxBitmap(image), title, onSplashClosed);
    splash->Show();
    m_splash = splash;
}

wxFrame* KtWxFront::MakeMainFrame()
{
    auto* frame = new KtWxMainFrame(m_app, m_title);
    auto* bar = new wxMenuBar;
    for (const KtWxMenu& menu : m_menus) {
        auto* pop = new wxMenu;
        for (const auto& [id, text] : menu.items)
            pop->Append(id, wxString::FromUTF8(text));
        bar->Append(pop, wxString::FromUTF8(menu.title));
    }
    frame->SetMenuBar(bar);
    frame->CreateStatusBar();
    return frame;
}

PfWindow* KtWxFront::CreateMainFrame()
{
    m_frame = MakeMainFrame();
    if (!m_frame)
        return nullptr;
    m_server = std::make_unique<KtIpcServer>(m_program);
    m_timer.Start(100);
    // A PfWindow of the window layer is its wxWindow.
    return reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(m_frame));
}

void KtWxFront::PlaceMainFrame(int show, const KtRect& rect, bool /*move*/)
{
    if (!m_frame)
        return;
    // The desktop keeps one rectangle: the normal one, which a maximised
    // frame returns to.
    m_frame->SetSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    switch (show) {
    case kShowMaximized: m_frame->Maximize(true); break;
    case kShowMinimized:
    case kShowMinimize:
    case kShowMinNoActive: m_frame->Iconize(true); break;
    default: break;
    }
    if (show != kShowHide)
        m_frame->Show();
    m_frame->Update();
    // The splash stays above the frame for the rest of its time.
    if (m_splash)
        m_splash->Raise();
}

bool KtWxFront::IsMainWindowVisible()
{
    return m_frame && m_frame->IsShown();
}

void KtWxFront::ShowMainWindow(int show)
{
    if (!m_frame)
        return;
    if (show == kShowMinimize || show == kShowMinimized) {
        m_frame->Iconize(true);
        return;
    }
    m_frame->Iconize(false);
    if (show == kShowMaximized)
        m_frame->Maximize(true);
    m_frame->Show();
    m_frame->Raise();
}

void KtWxFront::CloseMainWindow()
{
    // Queued on the frame itself: a frame that goes first takes the call
    // with it.
    if (wxFrame* frame = m_frame)
        frame->CallAfter([frame] { frame->Close(); });
}

void KtWxFront::TrackMouseLeave(PfWindow* window, bool on)
{
    auto* w = reinterpret_cast<wxWindow*>(window);
    if (!w)
        return;
    if (on && m_tracked.insert(w).second) {
        w->Bind(wxEVT_LEAVE_WINDOW, &KtWxFront::OnLeave, this);
        w->Bind(wxEVT_DESTROY, &KtWxFront::OnTrackedDestroy, this);
    } else if (!on && m_tracked.count(w)) {
        Untrack(w);
    }
}

void KtWxFront::Untrack(wxWindow* window)
{
    if (!m_tracked.erase(window))
        return;
    window->Unbind(wxEVT_LEAVE_WINDOW, &KtWxFront::OnLeave, this);
    window->Unbind(wxEVT_DESTROY, &KtWxFront::OnTrackedDestroy, this);
}

void KtWxFront::OnTrackedDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (wxWindow* window = event.GetWindow())
        Untrack(window);
}

void KtWxFront::SendMouseLeave(PfWindow* window)
{
    auto* w = reinterpret_cast<wxWindow*>(window);
    if (!w)
        return;
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(leave);
}

void KtWxFront::OnLeave(wxMouseEvent& event)
{
    event.Skip();
    m_app.HoverClear(reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(event.GetEventObject())));
}

int KtWxFront::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP)
        return Event_Skip;
    const auto& key = static_cast<wxKeyEvent&>(event);
    // A running macro notes the press even when its poll of the key misses it.
    if (type == wxEVT_KEY_DOWN && key.GetKeyCode() == WXK_ESCAPE)
        if (KtAppMacroHost* macros = KtGetAppMacroHost())
            macros->EscapePressed();
    KtKeyMessage message;
    message.kind = type == wxEVT_KEY_DOWN ? (key.AltDown() ? KtKeyKind::SysDown : KtKeyKind::Down)
                                          : (key.AltDown() ? KtKeyKind::SysUp : KtKeyKind::Up);
    message.key = KtWxVirtualKey(key.GetKeyCode());
    message.ctrl = key.ControlDown();
    message.shift = key.ShiftDown();
    return m_app.PreTranslateMessage(message) == KtKeyRoute::Consumed ? Event_Processed : Event_Skip;
}

void KtWxFront::OnTimer(wxTimerEvent&)
{
    if (!m_server)
        return;
    m_server->Poll([this](const KtIpcRequest& request) {
        std::string echo;
        switch (request.kind) {
        case KtIpcRequest::Kind::Front: ShowMainWindow(kShowNormal); break;
        case KtIpcRequest::Kind::Run2:
            echo = KtIpcRun2Echo(request.text);
            m_app.AcceptRun2(request.text, 17);
            break;
        case KtIpcRequest::Kind::Dde: {
            std::string name;
            int kind = 0;
            if (KtParseDdeRun2(request.text.c_str(), name, kind))
                echo = KtIpcRun2Echo(name);
            m_app.OnDDECommand(request.text.c_str());
            break;
        }
        default: break; // symbol notices are the planner's own
        }
        if (onRequest)
            onRequest(request, echo);
    });
}
