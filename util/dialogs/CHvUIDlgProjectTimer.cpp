#include "util/dialogs/CHvUIDlgProjectTimer.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/shared/CHvUtilString.h"

namespace {

// The displays' places: the dot displays paint themselves on them.
void Display(wxDialog& dialog, int id, int y)
{
    new wxPanel(&dialog, id, wxPoint(10, y), wxSize(150, 30));
}

void BuildTemplate(wxDialog& dialog)
{
    dialog.SetTitle("Project Timer");
    dialog.SetClientSize(250, 120);
    new wxStaticText(&dialog, wxID_ANY, "Accumulated Time", wxPoint(10, 4));
    Display(dialog, CHvUIDlgProjectTimer::kAccumulatedDisplay, 22);
    new wxStaticText(&dialog, wxID_ANY, "Current Session", wxPoint(10, 58));
    Display(dialog, CHvUIDlgProjectTimer::kSessionDisplay, 76);
    new wxButton(&dialog, CHvUIDlgProjectTimer::kPause, "Pause", wxPoint(170, 22), wxSize(70, 30));
    auto* start = new wxButton(&dialog, CHvUIDlgProjectTimer::kStart, "Start", wxPoint(170, 22), wxSize(70, 30));
    start->Hide();
    new wxButton(&dialog, CHvUIDlgProjectTimer::kReset, "Reset", wxPoint(170, 76), wxSize(70, 30));
}

const bool kRegistered = [] {
    HvUIRegisterTemplate(nullptr, CHvUIDlgProjectTimer::kTemplate, BuildTemplate);
    return true;
}();

} // namespace

CHvUIDlgProjectTimer::CHvUIDlgProjectTimer()
{
    (void)kRegistered;
}

CHvUIDlgProjectTimer::~CHvUIDlgProjectTimer() = default;

void CHvUIDlgProjectTimer::execute(int* accumulatedSeconds, wxWindow* parent, bool show)
{
    m_pending = accumulatedSeconds;
    m_clock.Start(accumulatedSeconds);
    doModeless(parent, nullptr, kTemplate, show, kInitParent);
}

void CHvUIDlgProjectTimer::reset(int seconds)
{
    m_clock.Reset(seconds);
}

void CHvUIDlgProjectTimer::destroy()
{
    if (!Window())
        return; // never shown, or ended already
    disableCancel(false);
    Command(wxID_CANCEL, 0);
}

void CHvUIDlgProjectTimer::onInitDialog()
{
    wxDialog* window = GetThisWindow();
    if (!window)
        return;
    m_clock.Start(m_pending);
    // Eight characters on one row, dots of 2 with gaps of 1: black lit dots
    // on the olive face of a dot display.
    const PfColorRef lit = PfRgb(0, 0, 0), unlit = PfRgb(150, 155, 127), face = PfRgb(165, 170, 140);
    m_accumulated.init(window, kAccumulatedDisplay, 8, 1, lit, unlit, face, 2, 1);
    m_session.init(window, kSessionDisplay, 8, 1, lit, unlit, face, 2, 1);
    ShowTexts();
    setInitialFocus(window->FindWindow(kPause));
    setTimer(kCountingTimer, 1000);
    disableCancel(true);
    // Enter ends the window as OK would; any other key goes on.
    window->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& key) {
        if (key.GetKeyCode() == WXK_RETURN || key.GetKeyCode() == WXK_NUMPAD_ENTER)
            Command(wxID_OK, 0);
        else
            key.Skip();
    });
    addToolTip(window->FindWindow(kPause), HvUtilString(kHvUtilIdsPauseTheTimer).c_str());
    addToolTip(window->FindWindow(kStart), HvUtilString(kHvUtilIdsStartTheTimer).c_str());
    addToolTip(window->FindWindow(kReset), HvUtilString(kHvUtilIdsResetTheTimers).c_str());
    // The top right of the screen the parent is on, 20 pixels in.
    const int screen = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay(screen == wxNOT_FOUND ? 0u : static_cast<unsigned>(screen)).GetClientArea();
    const wxSize size = window->GetSize();
    window->Move(area.GetRight() + 1 - size.GetWidth() - 20, area.GetTop() + 20);
}

void CHvUIDlgProjectTimer::ShowTexts()
{
    m_accumulated.setWindowText(m_clock.AccumulatedText().c_str());
    m_session.setWindowText(m_clock.SessionText().c_str());
}

void CHvUIDlgProjectTimer::onTimer(int timerId)
{
    if (timerId != kCountingTimer || !m_clock.IsRunning())
        return;
    m_clock.Tick();
    ShowTexts();
}

bool CHvUIDlgProjectTimer::onWMCommand(int id, int /*code*/)
{
    wxDialog* window = GetThisWindow();
    if (id == kReset) {
        PfMessageRequest ask;
        ask.text = HvUtilString(kHvUtilIdsResetAccumulatedTime);
        ask.kind = PfMessageKind::Question;
        ask.buttons = PfMessageButtons::YesNo;
        ask.parent = reinterpret_cast<PfWindow*>(window);
        if (PfMessageBox(ask) == PfMessageAnswer::Yes)
            reset(0);
        return true;
    }
    if ((id == kPause || id == kStart) && window) {
        m_clock.Command(id);
        wxWindow* start = window->FindWindow(kStart);
        wxWindow* pause = window->FindWindow(kPause);
        if (start)
            start->Show(id != kStart);
        if (pause)
            pause->Show(id == kStart);
        // The keyboard stays in the window with the button that took the place.
        if (wxWindow* shown = id == kStart ? pause : start)
            shown->SetFocus();
        return true;
    }
    return true;
}
