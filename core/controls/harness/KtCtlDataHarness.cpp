// The harness of the typed value control: a frame with a control bar that
// holds one length-free number field (id 2001, showing 2.5) and, beside the
// bar, a text field (id 3001) that stands for the drawing. It writes what
// happened, one line each, to the file named by KT_HARNESS_LOG:
//   "ready <field x> <y> <w> <h>"   the edit field's screen rectangle
//   "applied <value>"                the field applied a number
//   "command <id> <code> <value>"    what the bar's control sent the application
//   "text <text>"                    the edit field's text changed
//   "focus <id>"                     the window that has the keyboard focus
//   "closing"                        the frame goes
//
//   KtCtlDataHarness
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/app/KtApp.h"
#include "core/appwx/KtAppWx.h"
#include "core/controls/KtCtlBody.h"
#include "core/controls/KtCtlEdit.h"
#include "core/controls/KtCtlWindow.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/services/KtServices.h"
#include "core/util/KtAppContext.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kWatchMs = 40;
constexpr int kFieldId = 2001;
constexpr int kDrawingId = 3001;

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
};

// One number in drawing-free units, as the scalar fields of the bars.
class HarnessField : public KtCtlData {
public:
    HarnessField() : KtCtlData(kFieldId) {}
    bool Init() override { return CreateNumber(0, kCtlDataOne, kCtlClassScalar, 0, 2.5, 0, 0, false); }
    void ApplyNumber(std::uint32_t, double value) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "applied %g", value);
        KtHarnessLog(text);
    }
};

class HarnessBar : public KtBar_Control {
public:
    bool IsControlBar() const override { return true; }
    int FindControl(void* window) const override { return field && field->GetWindow() == window ? 0 : kCtlNoId; }
    std::unique_ptr<HarnessField> field;
};

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        m_app = std::make_unique<HarnessApp>();
        KtInstallServices();
        PfSetUi(&m_ui);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "Typed value harness", wxPoint(0, 0), wxSize(360, 120));
        SetTopWindow(frame);
        m_ui.SetFrame(frame);
        m_barWindow = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(360, 40));
        m_drawing = new wxTextCtrl(frame, kDrawingId, "", wxPoint(10, 60), wxSize(120, 26));
        m_bar.field = std::make_unique<HarnessField>();
        HarnessField& field = *m_bar.field;
        if (!KtCtlCreateInBar(field, m_barWindow, &m_bar, kCtlStyleNoTips) || static_cast<KtCtl&>(field).Init(0, 0) != 1)
            return false;
        field.CalculateSize();
        const CRect r = field.GetControlRect();
        field.SetControlRect(CRect(4, 4, 4 + r.Width(), 4 + r.Height()), 1);
        field.ShowHide(true);
        frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { CloseOnCtrlQ(event); });
        frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            m_watch.Stop();
            KtHarnessLog("closing");
            event.Skip();
        });
        frame->Show();
        m_drawing->SetFocus();
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Watch(); });
        m_watch.Start(kWatchMs);
        return true;
    }
    int OnExit() override
    {
        m_watch.Stop();
        m_bar.field.reset();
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
        if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 'q'))
            GetTopWindow()->Close();
        else
            event.Skip();
    }
    void Watch()
    {
        auto* edit = dynamic_cast<KtCtlEdit*>(m_bar.field ? m_bar.field->GetEdit() : nullptr);
        if (!edit)
            return;
        if (!m_ready && edit->IsShownOnScreen()) {
            KtHarnessLog("ready " + RectText(edit->GetScreenRect()));
            m_ready = true;
        }
        const std::string text = edit->GetText();
        if (text != m_text) {
            m_text = text;
            KtHarnessLog("text " + text);
        }
        wxWindow* focus = wxWindow::FindFocus();
        if (focus != m_focus) {
            m_focus = focus;
            KtHarnessLog("focus " + std::to_string(focus ? focus->GetId() : 0));
        }
    }

    KtHarnessContext m_context{"Verdigo", "Software\\Halvern\\KtCtlDataHarness\\1.0"};
    std::unique_ptr<KtApp> m_app;
    KtWxUi m_ui;
    HarnessBar m_bar;
    wxPanel* m_barWindow = nullptr;
    wxTextCtrl* m_drawing = nullptr;
    wxTimer m_watch;
    bool m_ready = false;
    std::string m_text = "\x01";
    wxWindow* m_focus = nullptr;
};

} // namespace

int main(int, char** argv)
{
    auto* app = new HarnessWxApp;
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}
