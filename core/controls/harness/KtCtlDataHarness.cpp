// The harness of the typed value control: a frame with a control bar that
// holds a unit-free number field (id 2001, showing 2.5) and an integer field
// with spin buttons (id 2002, 5 in 1..8), beside the bar a text field (id
// 3001) that stands for the drawing, and a dialog "Typed value dialog" with
// two number fields (ids 1200 showing 1 and 1201 showing 2). It writes what
// happened, one line each, to the file named by KT_HARNESS_LOG:
//   "ready <field x> <y> <w> <h>"   the edit field's screen rectangle
//   "spin <control x> <y> <w> <h> <edit x> <y> <w> <h> <up-down x> <y> <w> <h>"
//                                    the integer field's control, edit field and
//                                    up-down control (0 0 0 0 without one), on screen
//   "dialog <edit x> <y> <w> <h> <edit x> <y> <w> <h>"  the dialog fields' edits
//   "applied <value>"                field 2001 applied a number
//   "applied <id> <value>"           field 2002 or a dialog field applied a number
//   "pick <id> <command>"            a field was asked to pick its value
//   "command <id> <code> <value>"    what the bar's control sent the application
//   "notify <id> <code>"             what the dialog's procedure was told
//   "text <text>"                    the edit field's text changed
//   "focus <id>"                     the window that has the keyboard focus
//   "closing"                        the frame goes
//
//   KtCtlDataHarness [--classic]     (--classic: the classic look, the flat one else)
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
#include "core/dialogs/KtDlgWindow.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/services/KtServices.h"
#include "core/util/KtAppContext.h"
#include "core/controls/harness/KtCtlHarnessDialog.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessFrame.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kWatchMs = 40;
constexpr int kFieldId = 2001;
constexpr int kDrawingId = 3001;
constexpr int kSpinId = 2002;
constexpr int kDialogFirst = 1200;
constexpr int kDialogSecond = 1201;
bool g_classic = false;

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
    int ChangeProperty(int commandId) override
    {
        KtHarnessLog("pick " + std::to_string(GetControlID()) + " " + std::to_string(commandId));
        return KtCtlData::ChangeProperty(commandId);
    }
};

// An integer with spin buttons, 5 in 1..8; and the dialog's number fields.
class HarnessNumber : public KtCtlData {
public:
    HarnessNumber(int id, bool spin, double value) : KtCtlData(id), m_spin(spin), m_value(value) {}
    bool Init() override
    {
        if (m_spin)
            return CreateInteger(0, kCtlDataSpin | kCtlDataRange, kCtlClassScalar, 0, 5, 1, 8);
        return CreateNumber(0, kCtlDataOne, kCtlClassScalar, 0, m_value, 0, 0, false);
    }
    void ApplyNumber(std::uint32_t, double value) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "applied %d %g", GetControlID(), value);
        KtHarnessLog(text);
    }
    int ChangeProperty(int commandId) override
    {
        KtHarnessLog("pick " + std::to_string(GetControlID()) + " " + std::to_string(commandId));
        return KtCtlData::ChangeProperty(commandId);
    }

private:
    bool m_spin;
    double m_value;
};

bool DialogLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    new wxPanel(w, kDialogFirst, wxPoint(10, 10), wxSize(120, 24));
    new wxPanel(w, kDialogSecond, wxPoint(10, 44), wxSize(120, 24));
    w->SetClientSize(200, 90);
    return true;
}

class HarnessBar : public KtControlBarFace {
public:
    bool IsControlBar() override { return true; }
    int FindControl(void* window) const override
    {
        if (field && field->GetWindow() == window)
            return 0;
        return spin && spin->GetWindow() == window ? 1 : kCtlNoId;
    }
    void SetCurrentControl(int index) override { current = index; }
    int NextControl(bool backwards) override
    {
        const bool toSpin = (current == 0) != backwards;
        KtCtl* next = toSpin ? static_cast<KtCtl*>(spin.get()) : field.get();
        if (next)
            next->SetFocus();
        return toSpin ? 1 : 0;
    }
    std::unique_ptr<HarnessField> field;
    std::unique_ptr<HarnessNumber> spin;
    int current = kCtlNoId;
};

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        m_app = std::make_unique<HarnessApp>();
        KtInstallServices();
        PfSetUi(&m_ui);
        KtCtlAppBody::ForceLook(g_classic ? 0 : 1, 0);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "Typed value harness", wxPoint(0, 0), wxSize(420, 120));
        SetTopWindow(frame);
        m_ui.SetFrame(frame);
        m_barWindow = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(420, 40));
        m_drawing = new wxTextCtrl(frame, kDrawingId, "", wxPoint(10, 60), wxSize(120, 26));
        m_bar.field = std::make_unique<HarnessField>();
        HarnessField& field = *m_bar.field;
        if (!KtCtlCreateInBar(field, m_barWindow, &m_bar, kCtlStyleNoTips) || static_cast<KtCtl&>(field).Init(0, 0) != 1)
            return false;
        field.CalculateSize();
        const CRect r = field.GetControlRect();
        field.SetControlRect(CRect(4, 4, 4 + r.Width(), 4 + r.Height()), 1);
        field.ShowHide(true);
        m_bar.spin = std::make_unique<HarnessNumber>(kSpinId, true, 0.0);
        HarnessNumber& spin = *m_bar.spin;
        if (!KtCtlCreateInBar(spin, m_barWindow, &m_bar, kCtlStyleNoTips) || static_cast<KtCtl&>(spin).Init(0, 0) != 1)
            return false;
        spin.CalculateSize();
        const CRect s = spin.GetControlRect();
        spin.SetControlRect(CRect(r.Width() + 16, 4, r.Width() + 16 + s.Width(), 4 + s.Height()), 1);
        spin.ShowHide(true);
        frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { CloseOnCtrlQ(event); });
        KtCtlHarnessCloseWith(frame, m_watch, m_dialog);
        frame->Show();
        m_dialog = new KtDlgWindow(frame, &KtCtlHarnessDialogProc, 0);
        if (!m_dialog->Create(&DialogLayout))
            return false;
        m_dialog->SetTitle("Typed value dialog");
        m_dialog->SetPosition(wxPoint(0, 220));
        m_first = std::make_unique<HarnessNumber>(kDialogFirst, false, 1.0);
        m_second = std::make_unique<HarnessNumber>(kDialogSecond, false, 2.0);
        if (!KtCtlAttachToItem(*m_first, m_dialog, kDialogFirst, kCtlStyleNoTips, 0, 0)
            || !KtCtlAttachToItem(*m_second, m_dialog, kDialogSecond, kCtlStyleNoTips, 0, 0))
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
        m_first.reset();
        m_second.reset();
        m_bar.spin.reset();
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
        if (KtCtlHarnessIsCtrlQ(event))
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
            auto* spinEdit = dynamic_cast<KtCtlEdit*>(m_bar.spin ? m_bar.spin->GetEdit() : nullptr);
            auto* first = dynamic_cast<KtCtlEdit*>(m_first ? m_first->GetEdit() : nullptr);
            auto* second = dynamic_cast<KtCtlEdit*>(m_second ? m_second->GetEdit() : nullptr);
            if (!spinEdit || !first || !second || !first->IsShownOnScreen())
                return;
            auto* spinWindow = static_cast<wxWindow*>(m_bar.spin->GetWindow());
            wxRect upDown;
            for (wxWindow* child : spinWindow->GetChildren())
                if (child != spinEdit)
                    upDown = child->GetScreenRect();
            KtHarnessLog("spin " + RectText(spinWindow->GetScreenRect()) + " " + RectText(spinEdit->GetScreenRect())
                         + " " + RectText(upDown));
            KtHarnessLog("dialog " + RectText(first->GetScreenRect()) + " " + RectText(second->GetScreenRect()));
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
    KtDlgWindow* m_dialog = nullptr;
    std::unique_ptr<HarnessNumber> m_first, m_second;
    wxTimer m_watch;
    bool m_ready = false;
    std::string m_text = "\x01";
    wxWindow* m_focus = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        g_classic = g_classic || std::string(argv[i]) == "--classic";
    return KtHarnessMain<HarnessWxApp>(argv);
}
