// The controls' bar harness: a frame with a test control bar above a drawing
// pane that shows an arc and a text, and a toolkit dialog whose item 1100 is
// replaced by a typed value control with a text field (1101) after it in the
// tab order. The bar holds, left to right: the arc's radius field
// (KtCtl_ArcRadius), an integer field 1..10 with flat spin halves (2501,
// named "Count"), a field of two lengths (2502), the text's font control
// (KtCtl_TextFont) and an animation control (2503) playing the clip that
// KT_CTL_HARNESS_CLIP names, for ever; KT_CTL_HARNESS_DIALOG makes the
// dialog the active window at the start. The bar's changes of the arc and the
// text run in transactions; Ctrl+Z undoes the last one. Ctrl+Q ends it.
// It writes what happened, one line each, to the file named by KT_HARNESS_LOG:
//   "ready"                             every window is on the screen
//   "field <id> <x> <y> <w> <h>"        a control's screen rectangle
//   "edit <id> <x> <y> <w> <h>"         its edit field's screen rectangle
//   "movie <x> <y> <w> <h>"             the animation's picture on the screen
//   "pane <x> <y> <w> <h>"              the drawing pane on the screen
//   "text <id> <text>"                  an edit field's text changed
//   "focus <id>"                        the window with the keyboard focus
//   "radius <r>"                        the arc's radius after a change
//   "paint <r>"                         the pane drew the arc of radius r
//   "integer <n>"                       the integer field applied n
//   "font <row> name <name>|label <l>"  the text's font row, the name of the
//                                       control's row and the control's label
//   "row <row>"                         the font control shows row
//   "open <x> <y> <w> <h> rows <first-y> <row-height> <items>" the font list opened
//   "item <index> row <row> text <t>"   each item of the open list
//   "closed"                            the list went
//   "message <caption>|<text>"          a message box is about to show
//   "message closed"                    it went
//   "notify <id> <code>"                what the dialog's procedure was told
//   "undo"                              Ctrl+Z undid a transaction
//   "closing"                           the frame goes
//
//   KtCtlBarHarness
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/appwx/KtAppWx.h"
#include "core/controls/KtCombo.h"
#include "core/controls/KtCtlBody.h"
#include "core/controls/KtCtlEdit.h"
#include "core/controls/KtCtlWindow.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/entities/KtCtlCurves.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"
#include "core/entities/KtCtlText.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbText.h"
#include "core/services/KtServices.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/text/KtTextFragment.h"
#include "core/util/KtAppContext.h"
#include "core/controls/harness/KtCtlHarnessDialog.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessFrame.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kWatchMs = 40;
constexpr int kIntegerId = 2501;
constexpr int kLengthsId = 2502;
constexpr int kAnimationId = 2503;
constexpr int kCheckBoxId = 2504;
constexpr int kButtonId = 2505;
constexpr int kButtonCommand = 355;
constexpr int kDialogItem = 1100;
constexpr int kDialogText = 1101;
// A command button on the dialog's third item and the command it gives the
// main window.
constexpr int kDialogButton = 1102;
constexpr int kDialogCommand = 356;
// The pane's scale and the arc's centre on it.
constexpr double kPixelsPerUnit = 20.0;
constexpr int kCentreX = 200, kCentreY = 200;
constexpr double kStartRadius = 4.0;

std::string RectText(const wxRect& r)
{
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " "
           + std::to_string(r.height);
}

std::string Number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

class HarnessApp : public KtApp {
public:
    // The value-applied notices of the check box and the command button.
    long CommandSend(int id, int code, long value, unsigned) override
    {
        if (id == 41 && (value == kCheckBoxId || value == kButtonId))
            KtHarnessLog("applied " + std::to_string(value) + " " + std::to_string(code));
        return 1;
    }
    // The button's command runs here without a drawing.
    int IsCommandDisabled(int id, int context) override
    {
        return id == kButtonCommand || id == kDialogCommand ? 0 : KtApp::IsCommandDisabled(id, context);
    }
    // The integer field's name, which its range message quotes.
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        const std::string text = (id == kIntegerId && kind == 1) ? "Count" : "";
        if (!buffer || size == 0)
            return 0;
        const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
        text.copy(buffer, n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
};

// The toolkit's boxes, each told in the log before it shows.
class HarnessUi : public KtWxUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        KtHarnessLog("message " + request.caption + "|" + request.text);
        const PfMessageAnswer answer = KtWxUi::MessageBox(request);
        KtHarnessLog("message closed");
        return answer;
    }
};

// The drawing's undo: what each transaction changed, to put back.
struct UndoStack {
    std::vector<std::function<void()>> steps;
};

// The edit bar of one entity: a transaction keeps what undoes it and, at its
// end, redraws the pane and shows the change.
class HarnessEditBar : public KtControlBarFace {
public:
    HarnessEditBar(KtDbEntity* entity, UndoStack& undo, std::function<std::function<void()>()> keep,
                   std::function<void()> changed)
        : m_entity(entity), m_undo(undo), m_keep(std::move(keep)), m_changed(std::move(changed))
    {
    }
    KtDbEntity* GetEntity() const override { return m_entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override
    {
        if (m_depth++ == 0)
            m_undo.steps.push_back(m_keep());
    }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override
    {
        if (m_depth > 0 && --m_depth == 0)
            m_changed();
    }

private:
    KtDbEntity* m_entity;
    UndoStack& m_undo;
    std::function<std::function<void()>()> m_keep;
    std::function<void()> m_changed;
    int m_depth = 0;
};

// A whole number of the formatter (type code 2).
constexpr std::uint32_t kIntegerClass = 0x10102;

class IntegerField : public KtCtlData {
public:
    IntegerField() : KtCtlData(kIntegerId) {}
    bool Init() override
    {
        return CreateInteger(0x2802, kCtlDataSpin | kCtlDataRange, kIntegerClass, 0, 5, 1, 10);
    }
    void ApplyNumber(std::uint32_t, double value) override { KtHarnessLog("integer " + Number(value)); }
};

class LengthsField : public KtCtlData {
public:
    LengthsField() : KtCtlData(kLengthsId) {}
    bool Init() override { return CreateNumber(0x2802, kCtlDataTwo, kCtlClassLengthX, 0, 3.0, 1.5, 0, false); }
    void ApplyNumber(std::uint32_t, double) override {}
};

class AnimationControl : public KtCtlAnimation {
public:
    AnimationControl() : KtCtlAnimation(kAnimationId) {}
};

// The typed value control that replaces the dialog's item.
// A two-state check box and a command button on the bar's second row: the
// box tells its state, the bar window the command the button posts.
class HarnessCheckBox : public KtCtlCheckBox {
public:
    HarnessCheckBox() : KtCtlCheckBox(kCheckBoxId) {}
    bool Init() override { return CreateCheckBox(0, 0, 0); }
    void ApplyState(int state) override { KtHarnessLog("check " + std::to_string(state)); }
};

class HarnessButton : public KtCtlCommand {
public:
    HarnessButton() : KtCtlCommand(kButtonId) {}
    bool Init() override { return CreateCommand(0x2000, kButtonCommand, 0); }
};

class DialogButton : public KtCtlCommand {
public:
    DialogButton() : KtCtlCommand(kDialogButton) {}
    bool Init() override { return CreateCommand(0x2000, kDialogCommand, kButtonCommand); }
};

class DialogField : public KtCtlData {
public:
    DialogField() : KtCtlData(kDialogItem) {}
    bool Init() override { return CreateNumber(0, kCtlDataOne, kCtlClassScalar, 0, 7.0, 0, 0, false); }
    void ApplyNumber(std::uint32_t, double value) override { KtHarnessLog("dialog value " + Number(value)); }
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
    void SetCurrentControlID(int id) override { currentId = id; }
    int GetCurrentControl() const override { return current; }
    int GetCurrentControlID() const override { return currentId; }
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
    std::vector<KtCtl*> controls;
    int current = kCtlNoId, currentId = kCtlNoId;
};

bool DialogLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    new wxPanel(w, kDialogItem, wxPoint(10, 10), wxSize(140, 24));
    new wxTextCtrl(w, kDialogText, "", wxPoint(10, 50), wxSize(120, 26));
    new wxPanel(w, kDialogButton, wxPoint(160, 10), wxSize(40, 24));
    w->SetClientSize(220, 100);
    return true;
}

// The drawing pane: the arc as its upper half circle and the text in its font.
class DrawingPane : public wxPanel {
public:
    DrawingPane(wxWindow* parent, const KtDbArc& arc, std::function<std::string()> fontName)
        : wxPanel(parent, wxID_ANY, wxPoint(0, 60), wxSize(400, 300)), m_arc(arc), m_fontName(std::move(fontName))
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    }

private:
    void Paint()
    {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const double r = m_arc.radius();
        const int pixels = static_cast<int>(r * kPixelsPerUnit + 0.5);
        dc.SetPen(wxPen(*wxBLACK, 3));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawEllipticArc(kCentreX - pixels, kCentreY - pixels, 2 * pixels, 2 * pixels, 0.0, 180.0);
        wxFont font(wxFontInfo(14).FaceName(wxString::FromUTF8(m_fontName())));
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLUE);
        dc.DrawText("Garden", 20, 250);
        KtHarnessLog("paint " + Number(r));
    }

    const KtDbArc& m_arc;
    std::function<std::string()> m_fontName;
};

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        m_app = std::make_unique<HarnessApp>();
        KtInstallServices();
        PfSetUi(&m_ui);
        if (!KtTables::Active()) {
            KtHarnessLog("no tables");
            return false;
        }
        m_tables = std::make_unique<KtTblDrawing>();
        KtTables::Active()->CreateDrawingTables(*m_tables);
        KtTblDrawing::SetActive(m_tables.get());
        m_controls = std::make_unique<Controls>();
        KtCtl_ArcRadius& m_radius = m_controls->radius;
        IntegerField& m_integer = m_controls->integer;
        LengthsField& m_lengths = m_controls->lengths;
        KtCtl_TextFont& m_font = m_controls->font;
        AnimationControl& m_animation = m_controls->animation;
        DialogField& m_dialogField = m_controls->dialogField;

        // The drawing: an arc of radius 4 and a text in the font of row 0.
        m_arc = std::make_unique<KtDbArc>(KtGePoint3d(0, 0, 0), kStartRadius, KtGeAngle(0.0),
                                          KtGeAngle(KtGeAngle::kPi));
        m_text = std::make_unique<KtDbText>();
        KtTextFragment format;
        format.SetFont(0);
        m_text->SetTextString("Garden", format);
        m_text->SetFaceRow(0);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "Controls bar harness", wxPoint(0, 0), wxSize(900, 420));
        SetTopWindow(frame);
        m_ui.SetFrame(frame);
        m_barWindow = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(900, 56));
        m_pane = new DrawingPane(frame, *m_arc, [this] { return FontName(TextFont()); });

        m_arcBar = std::make_unique<HarnessEditBar>(
            m_arc.get(), m_undo,
            [this] {
                const double r = m_arc->radius();
                return std::function<void()>([this, r] { m_arc->setRadius(r); });
            },
            [this] { ArcChanged(); });
        m_textBar = std::make_unique<HarnessEditBar>(
            m_text.get(), m_undo,
            [this] {
                const int row = TextFont();
                return std::function<void()>([this, row] { m_text->SetFaceRow(row); });
            },
            [this] { TextChanged(); });

        m_radius.SetBar(m_arcBar.get());
        m_font.SetBar(m_textBar.get());
        int x = 4;
        for (KtCtl* control : std::vector<KtCtl*>{&m_radius, &m_integer, &m_lengths, &m_font, &m_animation}) {
            if (!KtCtlCreateInBar(*control, m_barWindow, &m_bar, kCtlStyleNoTips)) {
                KtHarnessLog("no window for " + std::to_string(control->GetControlID()));
                return false;
            }
            if (control != &m_animation && control->Init(0, 0) != 1) {
                KtHarnessLog("no start of " + std::to_string(control->GetControlID()));
                return false;
            }
            control->CalculateSize();
            CRect r = control->GetControlRect();
            if (control == &m_animation)
                r = CRect(0, 0, 44, 30);
            control->SetControlRect(CRect(x, 4, x + r.Width(), 4 + r.Height()), 1);
            control->ShowHide(true);
            x += r.Width() + 8;
            m_bar.controls.push_back(control);
        }
        // The second row: the check box and the command button.
        int second = 4;
        for (KtCtl* control : std::vector<KtCtl*>{&m_controls->checkBox, &m_controls->button}) {
            if (!KtCtlCreateInBar(*control, m_barWindow, &m_bar, kCtlStyleNoTips) || !control->Init()) {
                KtHarnessLog("no window for " + std::to_string(control->GetControlID()));
                return false;
            }
            control->CalculateSize();
            const CRect r = control->GetControlRect();
            control->SetControlRect(CRect(second, 30, second + std::max(r.Width(), 40), 30 + r.Height()), 1);
            control->ShowHide(true);
            second += std::max(r.Width(), 40) + 8;
            m_bar.controls.push_back(control);
        }
        m_barWindow->Bind(wxEVT_BUTTON, [](wxCommandEvent& event) {
            KtHarnessLog("command " + std::to_string(event.GetId()) + " " + std::to_string(event.GetInt()));
        });
        m_radius.UpdateOnChange();
        m_font.UpdateOnChange();
        const char* clip = std::getenv("KT_CTL_HARNESS_CLIP");
        if (!clip || !m_animation.CreateAnimation(0, kCtlAnimationCenter, clip)
            || m_animation.Play(0, static_cast<unsigned>(-1), static_cast<unsigned>(kCtlAnimationForever)) != 1) {
            KtHarnessLog("no clip");
            return false;
        }

        frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { OnKey(event); });
        // The clip closes while its window is still there.
        KtCtlHarnessCloseWith(frame, m_watch, m_dialog, [this] { m_controls->animation.Close(); });
        frame->Show();
        m_pane->SetFocus();

        m_dialog = new KtDlgWindow(frame, &KtCtlHarnessDialogProc, 0);
        if (!m_dialog->Create(&DialogLayout))
            return false;
        m_dialog->SetTitle("Field dialog");
        m_dialog->SetPosition(wxPoint(0, 480));
        // Attaching starts the control.
        if (!KtCtlAttachToItem(m_dialogField, m_dialog, kDialogItem, 0, 0, 0))
            return false;
        if (!KtCtlAttachToItem(m_controls->dialogButton, m_dialog, kDialogButton, 0, 0, 0))
            return false;
        // The dialog button's command: the main window's as a menu command,
        // never the dialog's.
        frame->Bind(wxEVT_MENU, [](wxCommandEvent& event) {
            KtHarnessLog("main command " + std::to_string(event.GetId()) + " " + std::to_string(event.GetInt()));
        });
        const auto toDialog = [](wxCommandEvent& event) {
            KtHarnessLog("dialog command " + std::to_string(event.GetId()));
        };
        m_dialog->Bind(wxEVT_MENU, toDialog);
        m_dialog->Bind(wxEVT_BUTTON, toDialog);
        m_dialog->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { OnKey(event); });
        m_dialog->Show();
        // With KT_CTL_HARNESS_DIALOG set the dialog is the active window at
        // the start, as a dialog a command opened.
        if (std::getenv("KT_CTL_HARNESS_DIALOG")) {
            m_dialog->Raise();
            if (wxWindow* text = m_dialog->FindWindow(kDialogText))
                text->SetFocus();
        }

        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Watch(); });
        m_watch.Start(kWatchMs);
        return true;
    }
    int OnExit() override
    {
        m_watch.Stop();
        for (KtCtl* control : m_bar.controls) {
            if (KtCombo* list = control->GetDropList())
                list->SetOwnerCtl(nullptr);
        }
        m_bar.controls.clear();
        m_controls.reset();
        KtTblDrawing::SetActive(nullptr);
        PfSetUi(nullptr);
        KtRemoveServices();
        m_app.reset();
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

private:
    KtCtl_ArcRadius& Radius() { return m_controls->radius; }
    KtCtl_TextFont& Font() { return m_controls->font; }
    int TextFont() const
    {
        return m_text->fragments().GetSize() > 0 ? static_cast<int>(m_text->fragments()[0].Font()) : -1;
    }
    std::string FontName(int row) const
    {
        KtTblDrawing* drawing = KtTblDrawing::Active();
        KtTables* tables = KtTables::Active();
        KtTbl* table = drawing && tables ? tables->GetTablePtr(KtCtl_TextFont::kTable, drawing) : nullptr;
        return table && row >= 0 ? table->GetComboRowText(row) : std::string();
    }
    void ArcChanged()
    {
        KtHarnessLog("radius " + Number(m_arc->radius()));
        Radius().UpdateOnChange();
        m_pane->Refresh();
    }
    void TextChanged()
    {
        // The name of the row the control shows, and its label.
        KtHarnessLog("font " + std::to_string(TextFont()) + " name " + FontName(Font().GetRow()) + "|label "
                     + Font().GetControlLabel());
        Font().UpdateOnChange();
        m_pane->Refresh();
    }
    void OnKey(wxKeyEvent& event)
    {
        const bool ctrl = event.GetModifiers() == wxMOD_CONTROL;
        const int key = event.GetKeyCode();
        if (KtCtlHarnessIsCtrlQ(event)) {
            GetTopWindow()->Close();
        } else if (ctrl && (key == 'Z' || key == 'z')) {
            if (!m_undo.steps.empty()) {
                std::function<void()> step = std::move(m_undo.steps.back());
                m_undo.steps.pop_back();
                step();
                KtHarnessLog("undo");
                ArcChanged();
                TextChanged();
            }
        } else {
            event.Skip();
        }
    }
    void WatchEdit(KtCtlData& field, std::string& last)
    {
        auto* edit = dynamic_cast<KtCtlEdit*>(field.GetEdit());
        if (!edit)
            return;
        const std::string text = edit->GetText();
        if (text != last) {
            last = text;
            KtHarnessLog("text " + std::to_string(field.GetControlID()) + " " + text);
        }
    }
    void Watch()
    {
        auto* movie = MovieWindow();
        auto* dialogWindow = static_cast<wxWindow*>(m_controls->dialogField.GetWindow());
        if (!m_ready && m_barWindow->IsShownOnScreen() && movie && movie->IsShownOnScreen() && dialogWindow
            && dialogWindow->IsShownOnScreen()) {
            for (KtCtl* control : m_bar.controls) {
                auto* w = static_cast<wxWindow*>(control->GetWindow());
                KtHarnessLog("field " + std::to_string(control->GetControlID()) + " " + RectText(w->GetScreenRect()));
                if (auto* data = dynamic_cast<KtCtlData*>(control))
                    if (auto* edit = dynamic_cast<KtCtlEdit*>(data->GetEdit()))
                        KtHarnessLog("edit " + std::to_string(control->GetControlID()) + " "
                                     + RectText(edit->GetScreenRect()));
            }
            KtHarnessLog("field " + std::to_string(kDialogItem) + " " + RectText(dialogWindow->GetScreenRect()));
            if (auto* button = static_cast<wxWindow*>(m_controls->dialogButton.GetWindow()))
                KtHarnessLog("field " + std::to_string(kDialogButton) + " " + RectText(button->GetScreenRect()));
            if (auto* edit = dynamic_cast<KtCtlEdit*>(m_controls->dialogField.GetEdit()))
                KtHarnessLog("edit " + std::to_string(kDialogItem) + " " + RectText(edit->GetScreenRect()));
            KtHarnessLog("movie " + RectText(movie->GetScreenRect()));
            KtHarnessLog("pane " + RectText(m_pane->GetScreenRect()));
            KtHarnessLog("ready");
            m_ready = true;
        }
        WatchEdit(Radius(), m_texts[0]);
        WatchEdit(m_controls->integer, m_texts[1]);
        WatchEdit(m_controls->dialogField, m_texts[2]);
        if (Font().GetRow() != m_row) {
            m_row = Font().GetRow();
            KtHarnessLog("row " + std::to_string(m_row));
        }
        KtCombo* list = Font().GetDropList();
        if (list != m_list) {
            if (m_list)
                KtHarnessLog("closed");
            m_list = list;
            if (list) {
                const tagRECT& f = list->FrameRect();
                KtHarnessLog("open " + std::to_string(f.left) + " " + std::to_string(f.top) + " "
                             + std::to_string(f.right - f.left) + " " + std::to_string(f.bottom - f.top) + " rows "
                             + std::to_string(f.top + list->ListRect().top) + " " + std::to_string(list->RowHeight())
                             + " " + std::to_string(list->ItemCount()));
                for (int i = 0; i < list->ItemCount(); ++i)
                    KtHarnessLog("item " + std::to_string(i) + " row " + std::to_string(list->ItemRow(i)) + " text "
                                 + list->ItemText(i));
            }
        }
        wxWindow* focus = wxWindow::FindFocus();
        if (focus != m_focus) {
            m_focus = focus;
            KtHarnessLog("focus " + std::to_string(focus ? focus->GetId() : 0));
        }
    }
    // The animation's picture: the child of its window that shows the clip.
    wxWindow* MovieWindow() const
    {
        auto* window = static_cast<wxWindow*>(m_controls->animation.GetWindow());
        if (!window)
            return nullptr;
        for (wxWindow* child : window->GetChildren())
            return child;
        return nullptr;
    }

    KtHarnessContext m_context{"Verdigo", "Software\\Halvern\\KtCtlBarHarness\\1.0"};
    std::unique_ptr<KtApp> m_app;
    HarnessUi m_ui;
    std::unique_ptr<KtTblDrawing> m_tables;
    std::unique_ptr<KtDbArc> m_arc;
    std::unique_ptr<KtDbText> m_text;
    UndoStack m_undo;
    std::unique_ptr<HarnessEditBar> m_arcBar, m_textBar;
    HarnessBar m_bar;
    // The controls go before the services they use.
    struct Controls {
        KtCtl_ArcRadius radius;
        IntegerField integer;
        LengthsField lengths;
        KtCtl_TextFont font;
        AnimationControl animation;
        DialogField dialogField;
        HarnessCheckBox checkBox;
        HarnessButton button;
        DialogButton dialogButton;
    };
    // Made once the services that give them their bodies are installed.
    std::unique_ptr<Controls> m_controls;
    wxPanel* m_barWindow = nullptr;
    DrawingPane* m_pane = nullptr;
    KtDlgWindow* m_dialog = nullptr;
    wxTimer m_watch;
    bool m_ready = false;
    std::string m_texts[3] = {"\x01", "\x01", "\x01"};
    int m_row = -100;
    KtCombo* m_list = nullptr;
    wxWindow* m_focus = nullptr;
};

} // namespace

int main(int, char** argv)
{
    return KtHarnessMain<HarnessWxApp>(argv);
}
