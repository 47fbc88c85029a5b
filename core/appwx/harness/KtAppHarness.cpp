// The harness of the application object: a KtApp on the wx front with its
// settings in the user's folders, the stand-in frame titled "KtApp harness"
// with a menu of a few ids, and fakes of the command stack, views and
// dialogs that write which branch each id reached to the file named by
// KT_HARNESS_LOG (one line each). With --send id,id,... those ids go
// through KtApp::CommandSend once the window is up. It installs the drawing
// core's services as every program does, so its service report (asked for by
// VERDIGO_SERVICE_REPORT) is that of a drawing program.
#include <wx/app.h>
#include <wx/menu.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtCmd_Simple.h"
#include "core/appwx/KtAppWx.h"
#include "core/commands/KtCmd.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtAppContext.h"
#include "platform/PfSettings.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessFrame.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

// The harness's ids and their kinds.
constexpr int kIdDialog = 1901;
constexpr int kIdView = 1902;
constexpr int kIdObject = 1903;
constexpr int kIdSub = 1904;
constexpr int kIdSimple = 1905;
// Lies outside 1901 to 1905 on purpose of the range test in IsCommandDisabled: an id placed
// between kIdDialog and kIdSimple would be reported as enabled there.
constexpr int kIdDisabled = 1907;

// Holds at most one simple command: CreateSimple stores it, ActiveCommand hands it what arrives,
// and EndActive destroys it. Command objects are not kept at all.
class HarnessStack : public KtCmdStackOps {
public:
    // These three answers are constant, so the caller sees an active base command with id 2 even
    // before anything is created and after EndActive.
    bool HasActive() override { return true; }
    int ActiveId() override { return 2; }
    uint32_t ActiveFlags() override { return CMF_BASE; }
    bool Create(int id, int, KtCmd* object, int, int, long) override
    {
        // The stack takes ownership of the object that GetCommandObject made with new. It is
        // destroyed at once, so only its arrival shows in the log and none of its events run.
        delete object;
        KtHarnessLog("command-object " + std::to_string(id));
        return true;
    }
    bool CreateSimple(int id, int, std::unique_ptr<KtCmd_Simple> simple) override
    {
        // A simple command still held from an earlier push is destroyed by this assignment.
        m_simple = std::move(simple);
        KtHarnessLog("simple-pushed " + std::to_string(id));
        return true;
    }
    void ActiveCommand(int id, unsigned code, long value) override
    {
        // The choice depends on what is held, not on the id. Sending 1904 before 1905 logs
        // "sub-command 1904"; while 1905's command is still held, 1904 would be logged as
        // "simple-command 1904" instead.
        if (m_simple) {
            KtHarnessLog("simple-command " + std::to_string(id));
            m_simple->Command(id, code, value);
        } else {
            KtHarnessLog("sub-command " + std::to_string(id));
        }
    }
    void EndActive(uint32_t, long) override { m_simple.reset(); }

private:
    std::unique_ptr<KtCmd_Simple> m_simple;
};

// The road's host, also the recording macro host of the harness: it writes
// what it is asked to queue and run instead of running macros.
class HarnessHost : public KtWxFrameHost, public KtAppMacroHost {
public:
    std::vector<int> ProvidedActions() override { return { kIdSimple }; }
    bool HasDrawing() override { return true; }
    int DialogCommandExec(int id, KtDialog&, uint32_t) override
    {
        KtHarnessLog("dialog " + std::to_string(id));
        return 1;
    }
    long ViewCommandExec(int id, long) override
    {
        KtHarnessLog("view " + std::to_string(id));
        return 1;
    }
    bool RouterAction(int id, int, long, uint32_t, long& result) override
    {
        KtHarnessLog("router-action " + std::to_string(id));
        result = 0;
        return true;
    }
    bool SimpleAction(int id, unsigned, long) override
    {
        KtHarnessLog("simple-action " + std::to_string(id));
        return true;
    }
    // The router's id 40 runs what is queued; idle turns do too, and are
    // written once.
    void RunPending() override
    {
        // The flag is raised by HarnessApp::OnIdle around the base call, which is how the same
        // method tells an idle turn from id 40. Calls outside idle are logged each time.
        if (!inIdle)
            KtHarnessLog("router-action 40");
        else if (!m_idleSeen)
            KtHarnessLog("idle work");
        // Once set, the flag stays set: the first idle call logs and sets it, later idle calls are
        // silent, and a call outside idle leaves it as it was.
        m_idleSeen |= inIdle;
    }
    int SetPending(uint32_t kind, const char* text, const char*) override
    {
        // The text is appended to a std::string and so must not be null. Kind 17 with "Garden"
        // gives "pending 17 Garden"; the last argument is not logged.
        KtHarnessLog("pending " + std::to_string(kind) + " " + text);
        return 1;
    }
    int AutoMacro(uint32_t, int) override { return 1; }
    void Abort(uint32_t) override {}
    bool IsMacroRunning() override { return false; }
    std::string MacroLine() override { return {}; }
    int DocumentMacro(const std::string&, const std::string&) override { return 0; }
    bool inIdle = false;

private:
    bool m_idleSeen = false;
};

class HarnessApp : public KtApp {
public:
    // The recording host stands in for the program's macro host.
    void InitMacros() override {}
    // The flag word picks the road an id takes, so each harness id carries a different kind and
    // ends in a different fake. kIdDisabled is of the dialog kind too, and only IsCommandDisabled
    // keeps it from the dialog branch. Other ids, such as 40, keep the flags KtApp gives them.
    uint32_t GetCommandFlags(int id) override
    {
        switch (id) {
        case kIdDialog: return CMF_EXIST | CMF_DIALOG | CMF_NOCANCEL;
        case kIdView: return CMF_EXIST | CMF_VIEW | CMF_NOCANCEL;
        case kIdObject: return CMF_EXIST | CMF_EVTPROC;
        case kIdSub: return CMF_EXIST | CMF_EVTCMD | CMF_NOCANCEL;
        case kIdSimple: return CMF_EXIST | CMF_SIMPLECMD | CMF_NOCANCEL;
        case kIdDisabled: return CMF_EXIST | CMF_DIALOG;
        default: return KtApp::GetCommandFlags(id);
        }
    }
    int IsCommandDisabled(int id, int context) override
    {
        if (id == kIdDisabled) {
            // The wording completes the sentence of the message box, which the test looks for as
            // "because it is disabled for the current application".
            std::snprintf(m_reason, sizeof m_reason, "%s", "it is disabled for the current application");
            return 1;
        }
        if (id >= kIdDialog && id <= kIdSimple)
            return 0;
        return KtApp::IsCommandDisabled(id, context);
    }
    // Each call makes a new object that belongs to the caller; HarnessStack::Create deletes it.
    KtCmd* GetCommandObject(int id) override { return id == kIdObject ? new KtCmd : nullptr; }
    void HoverClear(PfWindow* window) override
    {
        // Tested before the base call, which may change m_hoverWindow. A null window matches
        // whatever is tracked; another window than the tracked one logs nothing.
        if (m_hoverWindow && (!window || window == m_hoverWindow))
            KtHarnessLog("hover cleared");
        KtApp::HoverClear(window);
    }
    bool OnIdle(long count) override
    {
        // The host is null until OnInit sets it, hence both checks. The flag must be lowered again
        // after the base call, or a later id 40 would be taken for idle work.
        if (host)
            host->inIdle = true;
        const bool more = KtApp::OnIdle(count);
        if (host)
            host->inIdle = false;
        return more;
    }
    HarnessHost* host = nullptr;
};

class HarnessUi : public KtWxUi {
public:
    // Boxes are written to the log instead of waiting for a click.
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        KtHarnessLog("box " + request.text);
        return PfMessageAnswer::Ok;
    }
    bool HasMacroOutput() override { return true; }
    void MacroOutput(const std::string& text) override { KtHarnessLog("macro " + text); }
};

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        // The context, the services and the bridge are in place before the application object is
        // constructed.
        KtSetAppContext(&m_context);
        KtInstallServices();
        PfSetUi(&m_ui);
        m_app = std::make_unique<HarnessApp>();
        m_app->m_appName = "KtApp harness";
        m_app->m_appFlags |= CAF_SINGLEINSTANCE | CAF_NOSTARTDOC;
        // The fakes must be set before InitInstance, since the start-up already runs commands
        // through them: the test expects "command-object 101" and "dialog 71" in the log.
        m_app->SetRoad(&m_stack, &m_host);
        m_app->host = &m_host;
        KtSetAppMacroHost(&m_host);
        // The test sends its requests to this same name through KtIpcSend, so the two must be
        // changed together.
        m_front = std::make_unique<KtWxFront>(*m_app, "KtAppHarness");
        m_front->SetFrameLayout("KtApp harness",
            { { "&Harness",
                  { { kIdDialog, "Dialog" }, { kIdView, "View" }, { kIdObject, "Command object" },
                      { kIdSub, "Sub-command" }, { kIdSimple, "Simple" }, { 40, "Run pending" } } },
                { "&Help", { { kIdDisabled, "Disabled" } } } });
        m_front->onSplashClosed = [] { KtHarnessLog("splash closed"); };
        // A second start arrives as Front, "run2 a'b" as Invalid, and "run2 Garden" reaches the
        // last branch with the echo "DDE=run2('Garden')".
        m_front->onRequest = [](const KtIpcRequest& request, const std::string& echo) {
            if (request.kind == KtIpcRequest::Kind::Front)
                KtHarnessLog("front requested");
            else if (request.kind == KtIpcRequest::Kind::Invalid)
                KtHarnessLog("request refused");
            else
                KtHarnessLog("echo " + echo);
        };
        KtStartInfo info;
        // A start that handed over to a running instance also fails here; m_otherInstanceActivated
        // separates it from a real failure. Returning false ends the program before its event
        // loop.
        if (!m_app->InitInstance(info)) {
            KtHarnessLog(m_app->m_otherInstanceActivated ? "second start ended" : "start failed");
            return false;
        }
        wxFrame* frame = m_front->Frame();
        m_ui.SetFrame(frame);
        m_host.SetFrame(frame);
        KtIni::SetBool(kDisplayToolTips, false);
        KtHarnessLog("title " + frame->GetTitle().ToStdString());
        KtHarnessLog("menus " + std::to_string(frame->GetMenuBar()->GetMenuCount()));
        KtHarnessLog(std::string("frame ") + (frame->IsMaximized() ? "maximized" : "normal"));
        // The list of top-level windows includes the main frame, which is left out; the splash
        // appears as "window About KtApp harness".
        for (wxWindow* window : wxTopLevelWindows)
            if (window != frame)
                KtHarnessLog("window " + window->GetLabel().ToStdString());
        // The lambda is queued and runs from the event loop, after OnInit has returned.
        // CommandSend is evaluated before its "sent" line is written, so the branch line comes
        // first: "dialog 1901", then "sent 1901 -> 1".
        CallAfter([this] {
            for (int id : m_send)
                KtHarnessLog("sent " + std::to_string(id) + " -> "
                    + std::to_string(m_app->CommandSend(id, 0, 0, 0)));
            // Tells a waiting test that all ids have been sent. The hover line follows it, so it
            // has to be waited for separately.
            KtHarnessLog("ready");
            // The frame hears the mouse leave once it is registered.
            wxFrame* frame = m_front->Frame();
            // The cast goes through wxWindow first, so that the opaque pointer holds the address
            // of the wxWindow part of the frame.
            m_app->HoverRegister(reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(frame)));
            wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
            leave.SetEventObject(frame);
            frame->GetEventHandler()->ProcessEvent(leave);
            frame->GetEventHandler()->ProcessEvent(leave); // no longer tracked: nothing
        });
        return true;
    }
    // The front holds a reference to the application object, so it goes after ExitInstance but
    // while m_app still exists. The bridge is unset because m_ui is a member and ends with this
    // object.
    int OnExit() override
    {
        KtSetAppMacroHost(nullptr);
        if (m_app)
            m_app->ExitInstance();
        m_front.reset();
        PfSetUi(nullptr);
        KtRemoveServices();
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

    std::vector<int> m_send;

private:
    KtHarnessContext m_context{ "KtApp harness", "Software\\Halvern\\KtAppHarness\\1.0" };
    // Declared before m_front, so that it is destroyed after it if OnExit has not reset the front.
    std::unique_ptr<HarnessApp> m_app;
    std::unique_ptr<KtWxFront> m_front;
    HarnessStack m_stack;
    HarnessHost m_host;
    HarnessUi m_ui;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> send;
    // The bound guarantees a value after the option, so a trailing "--send" is ignored. Lists of
    // repeated options are joined in order.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--send") {
            std::stringstream list(argv[i + 1]);
            std::string item;
            // Items that are not numbers become 0 through atoi: "1901,,40" gives 1901, 0 and 40. A
            // comma at the end adds nothing.
            while (std::getline(list, item, ','))
                send.push_back(std::atoi(item.c_str()));
        }
    auto* app = new HarnessWxApp;
    app->m_send = send;
    return KtHarnessRun(app, argv);
}
