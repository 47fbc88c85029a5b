// The harness of the bar of property controls: the drawing harness's
// application on the drawing windows' front with one control bar, "Test
// controls" (section "TestControls"), docked at the top, which the select
// command fills with three command buttons (30001, 30002 after a gap, 30003)
// as a command fills the edit bar; they show their labels "Plant", "Prune"
// and "Water", the harness's own menu texts of those ids. Ctrl+Q closes it. It writes what
// happened, one line each, to the file named by KT_HARNESS_LOG (F3 fills
// the bar instead with the snap-state and lock-state drop-downs, as a user
// customises a bar with them):
//   "filled <begin> <end> <count>"   what starting and ending the set answered,
//                                    and the controls in it
//   "control <id> <x> <y> <w> <h>"   each control's window on the screen, once
//                                    all are shown
//   "ready"                          after those
//   "row <id> <row> <enabled>"       each drop-down's row, once all are shown
//   "command <id>"                   the Snap Off command sent
//   "focus <id>"                     the window with the keyboard focus
//   "closing"                        the frame goes
//
//   KtBarControlHarness
#include <wx/frame.h>
#include <wx/settings.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Control.h"
#include "core/bars/KtBars.h"
#include "core/bars/harness/KtBarsHarnessApp.h"
#include "core/entities/KtCtl.h"
#include "core/entities/KtCtlTable.h"
#include "core/util/CAD_Str.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsState.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kWatchMs = 50;
constexpr int kIds[] = {30001, 30002, 30003};
// The drop-downs a user may put on a bar: snap state and lock state.
constexpr int kStateIds[] = {2864, 2865};
constexpr int kCmdSnapOffId = 427;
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
    long CommandSend(int id, int code, long value, unsigned param) override
    {
        if (id == kCmdSnapOffId)
            KtHarnessLog("command " + std::to_string(id));
        return KtApp::CommandSend(id, code, value, param);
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

class HarnessWxApp : public KtBarsHarnessWxApp {
public:
    HarnessWxApp() : KtBarsHarnessWxApp("KtBarControlHarness") {}
    bool OnInit() override
    {
        auto app = std::make_unique<HarnessApp>();
        m_app = app.get();
        wxFrame* frame = Start(std::move(app), "Control bar harness");
        if (!frame)
            return false;
        frame->Bind(wxEVT_CHAR_HOOK, [this, frame](wxKeyEvent& event) {
            if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 17))
                frame->Close();
            else if (event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == WXK_F2)
                StartSelect();
            else if (event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == WXK_F3)
                FillStates();
            else
                event.Skip();
        });
        WatchUntilClosed(*frame, kWatchMs, [this] { Watch(); });
        return true;
    }

private:
    // F2 starts the harness's select command, which fills the bar as a
    // command fills the edit bar.
    void StartSelect()
    {
        HarnessControlBar* bar = m_app ? m_app->controlBar : nullptr;
        if (!bar || m_filled)
            return;
        m_filled = true;
        const bool begun = bar->BeginControlSet(kCmdSelect);
        for (int id : kIds)
            bar->AddCommand(id, kCtlStyleLabel | (id == 30002 ? kBarCtlGap : 0u), false);
        const bool ended = bar->EndControlSet();
        KtHarnessLog("filled " + std::to_string(begun ? 1 : 0) + " " + std::to_string(ended ? 1 : 0) + " "
                     + std::to_string(bar->GetControlCount()));
    }

    // F3 fills the bar with the two state drop-downs.
    void FillStates()
    {
        HarnessControlBar* bar = m_app ? m_app->controlBar : nullptr;
        if (!bar || m_filled)
            return;
        m_filled = true;
        const bool begun = bar->BeginControlSet(kCmdSelect);
        for (int id : kStateIds)
            bar->AddControl(id, 0, false);
        const bool ended = bar->EndControlSet();
        bar->UpdateState(0);
        KtHarnessLog("filled " + std::to_string(begun ? 1 : 0) + " " + std::to_string(ended ? 1 : 0) + " "
                     + std::to_string(bar->GetControlCount()));
    }

    void Watch()
    {
        HarnessControlBar* bar = m_app ? m_app->controlBar : nullptr;
        if (!bar)
            return;
        if (!m_ready) {
            m_ready = true;
            KtHarnessLog("ready");
        }
        if (m_filled && !m_listed) {
            std::string lines;
            for (int i = 0; i < bar->GetControlCount(); ++i) {
                KtCtl* c = bar->GetControl(i);
                auto* window = c ? static_cast<wxWindow*>(c->GetWindow()) : nullptr;
                if (!window || !window->IsShownOnScreen())
                    return;
                const wxRect r = window->GetScreenRect();
                lines += "control " + std::to_string(c->GetControlID()) + " " + std::to_string(r.x) + " "
                    + std::to_string(r.y) + " " + std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
                if (auto* table = dynamic_cast<KtCtlTable*>(c))
                    lines += "row " + std::to_string(c->GetControlID()) + " " + std::to_string(table->GetRow()) + " "
                        + std::to_string(c->IsEnabled() ? 1 : 0) + "\n";
            }
            m_listed = true;
            KtHarnessLog(lines + "listed");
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

    HarnessApp* m_app = nullptr; // owned by the base
    bool m_ready = false;
    bool m_filled = false, m_listed = false;
    wxWindow* m_focus = nullptr;
    int m_barWidth = -1;
};

} // namespace

int main(int, char** argv)
{
    return KtHarnessMain<HarnessWxApp>(argv);
}
