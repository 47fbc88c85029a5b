// The harness of the control base: a frame with a control bar of two
// controls (ids 2001 "&Width" with a tip text of its command and no tips by
// its style, 2002 "Height" whose command has no tip text, so its tip is the
// label) and a toolkit dialog whose item 1100 is replaced by a control (its
// command's tip "Row spacing"), with a text field (1101) after it in the tab
// order. Shift+F1 turns on the
// application's context-help mode; the bar's context menu is a pop-up menu
// of one item that Escape closes.
// It writes what happened, one line each, to the file named by
// KT_HARNESS_LOG:
//   "ready <bar x> <y> <w> <h> <dialog control x> <y> <w> <h>"  screen rectangles
//   "command <id> <code> <value>"     what the bar's controls sent the application
//   "current <id>"                    the bar's current control changed
//   "notify <id> <code>"              what the dialog's procedure was told
//   "focus <id>"                      the window that has the keyboard focus
//   "press <id>"                      a bar control took a left press
//   "hot <id> <0|1>"                  a bar control became hot or stopped being
//   "tip <text>" / "tip hidden"       the tip window shows text or went
//   "context <flags>"                 the bar was asked for its context menu
//   "context closed"                  its pop-up menu went
//   "help mode"                       Shift+F1 turned the context-help mode on
//   "help <id>"                       the help of id was asked for
//   "closing"                         the frame goes
//
//   KtCtlHarness
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/appwx/KtAppWx.h"
#include "core/controls/KtCtlBody.h"
#include "core/controls/KtCtlWindow.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/services/KtServices.h"
#include "core/views/KtTipWx.h"
#include "core/views/KtViewsState.h"
#include "core/util/KtAppContext.h"
#include "core/controls/harness/KtCtlHarnessDialog.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessFrame.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kWatchMs = 40;
constexpr int kDialogItem = 1100;
constexpr int kDialogText = 1101;

std::string RectText(const wxRect& r)
{
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " "
           + std::to_string(r.height);
}

class HarnessApp : public KtApp {
public:
    long CommandSend(int id, int code, long value, unsigned) override
    {
        KtHarnessLog("command " + std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(value));
        return 1;
    }
    // The tip text (kind 3) of 2001 only; no labels: the harness sets them.
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        const std::string text = kind != 3 ? "" : id == 2001 ? "Width of the line" : id == 1100 ? "Row spacing" : "";
        if (!buffer || size == 0)
            return 0;
        const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
        text.copy(buffer, n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    uint32_t GetHelpContext(int id) override
    {
        KtHarnessLog("help " + std::to_string(id));
        return static_cast<uint32_t>(id);
    }
};

// A control that applies on Return in a bar, as the typed value fields do.
class HarnessCtl : public KtCtl {
public:
    explicit HarnessCtl(int id) : KtCtl(id) {}
    void Apply() override { SendNotify(kCtlNotifyApplied); }
    void OnLButtonDown(const CPoint& point) override
    {
        KtCtl::OnLButtonDown(point);
        PressBegin();
        if (!InDialog())
            KtHarnessLog("press " + std::to_string(GetControlID()));
    }
    void OnLButtonUp(const CPoint& point) override { PressEnd(point); }
};

// The bar: its controls in a row; Tab moves the focus along them.
class HarnessBar : public KtControlBarFace {
public:
    bool IsControlBar() override { return true; }
    int FindControl(void* window) const override
    {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i]->GetWindow() == window)
                return static_cast<int>(i);
        return kCtlNoId;
    }
    void SetCurrentControl(int index) override { current = index; }
    void SetCurrentControlID(int id) override
    {
        if (id != currentId)
            KtHarnessLog("current " + std::to_string(id));
        currentId = id;
    }
    int NextControl(bool backwards) override
    {
        const int n = static_cast<int>(controls.size());
        if (n == 0)
            return current;
        const int from = current == kCtlNoId ? 0 : current;
        const int next = ((from + (backwards ? -1 : 1)) % n + n) % n;
        controls[static_cast<std::size_t>(next)]->SetFocus();
        return next;
    }
    bool AppendContextMenu(unsigned flags) override
    {
        KtHarnessLog("context " + std::to_string(flags));
        wxMenu menu;
        menu.Append(wxID_ANY, "Bar menu");
        if (window)
            window->PopupMenu(&menu);
        KtHarnessLog("context closed");
        return true;
    }
    void* GetBarWindow() const override { return nullptr; }
    std::vector<std::unique_ptr<HarnessCtl>> controls;
    int current = kCtlNoId, currentId = kCtlNoId;
    wxWindow* window = nullptr;
};

bool DialogLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    new wxPanel(w, kDialogItem, wxPoint(10, 10), wxSize(120, 24));
    new wxTextCtrl(w, kDialogText, "", wxPoint(10, 50), wxSize(120, 26));
    w->SetClientSize(200, 100);
    return true;
}

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        m_app = std::make_unique<HarnessApp>();
        KtInstallServices();
        PfSetUi(&m_ui);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "Control harness", wxPoint(0, 0), wxSize(360, 120));
        SetTopWindow(frame);
        m_ui.SetFrame(frame);
        KtCreateTipWindow(frame);
        // The application is active while its frame is, as the main frame
        // tells the tip window.
        KtViews().appActive = true;
        frame->Bind(wxEVT_ACTIVATE, [](wxActivateEvent& event) {
            KtViews().appActive = event.GetActive();
            event.Skip();
        });
        m_barWindow = new wxPanel(frame);
        m_bar.window = m_barWindow;
        int x = 4;
        for (int id : {2001, 2002}) {
            auto control = std::make_unique<HarnessCtl>(id);
            const std::uint32_t tips = id == 2001 ? kCtlStyleNoTips : 0u;
            if (!KtCtlCreateInBar(*control, m_barWindow, &m_bar, tips | kCtlStyleLabel))
                return false;
            control->SetControlLabel(id == 2001 ? "&Width" : "Height");
            control->CalculateSize();
            const CRect r = control->GetControlRect();
            control->SetControlRect(CRect(x, 4, x + std::max(r.Width(), 60), 4 + r.Height()), 1);
            control->ShowHide(true);
            x += 70;
            m_bar.controls.push_back(std::move(control));
        }
        frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { CloseOnCtrlQ(event); });
        KtCtlHarnessCloseWith(frame, m_watch, m_dialog);
        frame->Show();

        m_dialog = new KtDlgWindow(frame, &KtCtlHarnessDialogProc, 0);
        if (!m_dialog->Create(&DialogLayout))
            return false;
        m_dialog->SetTitle("Control dialog");
        m_dialog->SetPosition(wxPoint(0, 200));
        m_dialogCtl = std::make_unique<HarnessCtl>(kDialogItem);
        if (!KtCtlAttachToItem(*m_dialogCtl, m_dialog, kDialogItem, 0, 0, 0))
            return false;
        m_dialog->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { CloseOnCtrlQ(event); });
        m_dialog->Show();
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Watch(); });
        m_watch.Start(kWatchMs);
        return true;
    }
    int OnExit() override
    {
        m_watch.Stop();
        m_dialogCtl.reset();
        m_bar.controls.clear();
        PfSetUi(nullptr);
        KtRemoveServices();
        m_app.reset();
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

private:
    void CloseOnCtrlQ(wxKeyEvent& event)
    {
        if (KtCtlHarnessIsCtrlQ(event)) {
            GetTopWindow()->Close();
        } else if (event.GetModifiers() == wxMOD_SHIFT && event.GetKeyCode() == WXK_F1) {
            // The application's help command: the next click asks for help.
            m_app->m_helpMode = true;
            KtHarnessLog("help mode");
        } else {
            event.Skip();
        }
    }
    void Watch()
    {
        auto* dialogWindow = static_cast<wxWindow*>(m_dialogCtl ? m_dialogCtl->GetWindow() : nullptr);
        if (!m_ready && m_barWindow->IsShownOnScreen() && dialogWindow && dialogWindow->IsShownOnScreen()) {
            KtHarnessLog("ready " + RectText(m_barWindow->GetScreenRect()) + " "
                         + RectText(dialogWindow->GetScreenRect()));
            m_ready = true;
        }
        for (const auto& control : m_bar.controls) {
            const bool hot = control->IsState(kCtlStateHot);
            bool& was = m_hot[control->GetControlID()];
            if (hot != was) {
                was = hot;
                KtHarnessLog("hot " + std::to_string(control->GetControlID()) + (hot ? " 1" : " 0"));
            }
        }
        const KtTipState tip = KtTipShownState();
        const std::string tipText = tip.shown ? tip.text : std::string();
        if (tip.shown != m_tipShown || tipText != m_tipText) {
            m_tipShown = tip.shown, m_tipText = tipText;
            KtHarnessLog(tip.shown ? "tip " + tipText : std::string("tip hidden"));
        }
        wxWindow* focus = wxWindow::FindFocus();
        const int id = focus ? focus->GetId() : 0;
        if (focus != m_focus) {
            m_focus = focus;
            KtHarnessLog("focus " + std::to_string(id));
        }
    }

    KtHarnessContext m_context{"Verdigo", "Software\\Halvern\\KtCtlHarness\\1.0"};
    std::unique_ptr<KtApp> m_app;
    KtWxUi m_ui;
    HarnessBar m_bar;
    wxPanel* m_barWindow = nullptr;
    KtDlgWindow* m_dialog = nullptr;
    std::unique_ptr<HarnessCtl> m_dialogCtl;
    wxTimer m_watch;
    bool m_ready = false;
    wxWindow* m_focus = nullptr;
    std::map<int, bool> m_hot;
    bool m_tipShown = false;
    std::string m_tipText;
};

} // namespace

int main(int, char** argv)
{
    return KtHarnessMain<HarnessWxApp>(argv);
}
