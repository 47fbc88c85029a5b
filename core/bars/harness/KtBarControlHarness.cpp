// The harness of the bar of property controls: the drawing harness's
// application on the drawing windows' front with one control bar, "Test
// controls" (section "TestControls"), docked at the top, which the select
// command fills with three command buttons (30001, 30002 after a gap, 30003)
// as a command fills the edit bar; they show their labels "Plant", "Prune"
// and "Water", the harness's own menu texts of those ids. Ctrl+Q closes it. It writes what
// happened, one line each, to the file named by KT_HARNESS_LOG:
//   "filled <begin> <end> <count>"   what starting and ending the set answered,
//                                    and the controls in it
//   "control <id> <x> <y> <w> <h>"   each control's window on the screen, once
//                                    all are shown
//   "ready"                          after those
//   "focus <id>"                     the window with the keyboard focus
//   "closing"                        the frame goes
//
//   KtBarControlHarness
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "core/app/KtApp.h"
#include "core/appwx/KtAppWx.h"
#include "core/bars/KtBar_Control.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/entities/KtCtl.h"
#include "core/services/KtServices.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kCmdSelect = 101;
constexpr int kWatchMs = 50;
constexpr int kIds[] = {30001, 30002, 30003};
// The buttons' menu texts (kind 1), which the bar shows as their labels.
constexpr const char* kLabels[] = {"Plant", "Prune", "Water"};

// A control bar with room for a whole set.
class HarnessControlBar : public KtBar_Control {
public:
    HarnessControlBar() : KtBar_Control("TestControls", kBarIndexFree) { SetCapacity(kBarControlSlots); }
};

class HarnessApp : public KtApp {
public:
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context) override
    {
        const auto* at = std::find(std::begin(kIds), std::end(kIds), id);
        if (at == std::end(kIds) || kind != 1)
            return KtApp::GetCommandString(id, kind, buffer, size, module, context);
        if (buffer && size > 0)
            CAD_StrCopy(buffer, kLabels[at - std::begin(kIds)], size);
        return 1;
    }
    void InitAppBars() override
    {
        auto* bar = new HarnessControlBar;
        PfPoint floating{300, 300}, dockPoint{0, 0};
        bar->SetDefaults(floating, dockPoint, 100, kBarDockTop, true);
        bar->SetName("Test controls");
        if (!bar->Create(KtViews().mainFrame, kCbrsTooltips | kCbrsFlyBy, kCbrsAlignTop | kCbrsAlignBottom)) {
            KtHarnessLog("bar not made");
            delete bar;
            return;
        }
        controlBar = bar;
    }
    HarnessControlBar* controlBar = nullptr;
};

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        KtInstallServices();
        PfSetUi(&m_ui);
        m_app = std::make_unique<HarnessApp>();
        m_app->m_appName = "Control bar harness";
        m_app->m_appFlags |= CAF_NOSTARTDOC;
        m_front = std::make_unique<KtViewsFront>(*m_app, "KtBarControlHarness");
        m_front->SetFrameLayout("Control bar harness", {});
        KtStartInfo info;
        if (!m_app->InitInstance(info)) {
            KtHarnessLog("start failed");
            return false;
        }
        wxFrame* frame = m_front->Frame();
        m_ui.SetFrame(frame);
        frame->SetSize(0, 0, 800, 600);
        if (!KtViewsActiveCommand())
            m_front->Stack().Create(kCmdSelect, 0, new KtCmd, 1, 0, 0);
        if (HarnessControlBar* bar = m_app->controlBar) {
            // The select command fills the bar as a command fills the edit bar.
            const bool begun = bar->BeginControlSet(kCmdSelect);
            for (int id : kIds)
                bar->AddCommand(id, kCtlStyleLabel | (id == 30002 ? kBarCtlGap : 0u), false);
            const bool ended = bar->EndControlSet();
            KtHarnessLog("filled " + std::to_string(begun ? 1 : 0) + " " + std::to_string(ended ? 1 : 0) + " "
                         + std::to_string(bar->GetControlCount()));
        }
        frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
            if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 17))
                frame->Close();
            else
                event.Skip();
        });
        frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            m_watch.Stop();
            KtHarnessLog("closing");
            event.Skip();
        });
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Watch(); });
        m_watch.Start(kWatchMs);
        return true;
    }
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

private:
    void Watch()
    {
        HarnessControlBar* bar = m_app ? m_app->controlBar : nullptr;
        if (!bar)
            return;
        if (!m_ready) {
            std::string lines;
            for (int i = 0; i < bar->GetControlCount(); ++i) {
                KtCtl* c = bar->GetControl(i);
                auto* window = c ? static_cast<wxWindow*>(c->GetWindow()) : nullptr;
                if (!window || !window->IsShownOnScreen())
                    return;
                const wxRect r = window->GetScreenRect();
                lines += "control " + std::to_string(c->GetControlID()) + " " + std::to_string(r.x) + " "
                    + std::to_string(r.y) + " " + std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
            }
            m_ready = true;
            KtHarnessLog(lines + "ready");
        }
        // The bar's window, each time its width changes, with the platform's
        // sizing-frame width by which a control bar is narrower than the frame.
        if (auto* window = static_cast<wxWindow*>(bar->GetBarWindow())) {
            const wxRect r = window->GetScreenRect();
            if (r.width != m_barWidth) {
                m_barWidth = r.width;
                KtHarnessLog("bar " + std::to_string(r.x) + " " + std::to_string(r.width) + " sizing "
                             + std::to_string(std::max(0, wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X))));
            }
        }
        wxWindow* focus = wxWindow::FindFocus();
        if (focus != m_focus) {
            m_focus = focus;
            KtHarnessLog("focus " + std::to_string(focus ? focus->GetId() : 0));
        }
    }

    KtHarnessContext m_context{"Verdigo", "Software\\Halvern\\KtBarControlHarness\\1.0"};
    KtWxUi m_ui;
    std::unique_ptr<HarnessApp> m_app;
    std::unique_ptr<KtViewsFront> m_front;
    wxTimer m_watch;
    bool m_ready = false;
    wxWindow* m_focus = nullptr;
    int m_barWidth = -1;
};

} // namespace

int main(int, char** argv)
{
    auto* app = new HarnessWxApp;
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}
