#pragma once
// What the bar harnesses share: the program object that starts a drawing
// application without a document on the drawing windows' front, an 800 x 600
// frame at the screen's corner with the select command running, watches the
// bars on a timer until the frame goes ("closing" in the log), and ends the
// application and the services when the program ends.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "core/app/KtApp.h"
#include "core/appwx/KtAppWx.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/services/KtServices.h"
#include "core/util/KtAppContext.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessFrame.h"
#include "tests/support/harness/KtHarnessLog.h"

class KtBarsHarnessWxApp : public wxApp {
public:
    int OnExit() override
    {
        m_watch.Stop();
        if (m_app)
            m_app->ExitInstance();
        m_front.reset();
        PfSetUi(nullptr);
        KtRemoveServices();
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

protected:
    // The select command, the base command of the drawing programs.
    static constexpr int kCmdSelect = 101;

    // program: the harness's name, for its settings key and its front.
    explicit KtBarsHarnessWxApp(const std::string& program)
        : m_context("Verdigo", "Software\\Halvern\\" + program + "\\1.0"), m_program(program)
    {
    }

    // Starts the application under the title given; its frame, or nullptr
    // after "start failed" in the log.
    wxFrame* Start(std::unique_ptr<KtApp> app, const std::string& title)
    {
        KtSetAppContext(&m_context);
        KtInstallServices();
        PfSetUi(&m_ui);
        m_app = std::move(app);
        m_app->m_appName = title;
        m_app->m_appFlags |= CAF_NOSTARTDOC;
        m_front = std::make_unique<KtViewsFront>(*m_app, m_program);
        m_front->SetFrameLayout(title, {});
        KtStartInfo info;
        if (!m_app->InitInstance(info)) {
            KtHarnessLog("start failed");
            return nullptr;
        }
        wxFrame* frame = m_front->Frame();
        m_ui.SetFrame(frame);
        frame->SetSize(0, 0, 800, 600);
        if (!KtViewsActiveCommand())
            m_front->Stack().Create(kCmdSelect, 0, new KtCmd, 1, 0, 0);
        return frame;
    }

    // Calls watch every ms milliseconds until the frame closes.
    void WatchUntilClosed(wxFrame& frame, int ms, std::function<void()> watch)
    {
        KtHarnessWatchUntilClosed(frame, m_watch, ms, std::move(watch));
    }

private:
    KtHarnessContext m_context;
    std::string m_program;
    KtWxUi m_ui;
    std::unique_ptr<KtApp> m_app;
    std::unique_ptr<KtViewsFront> m_front;
    wxTimer m_watch;
};
