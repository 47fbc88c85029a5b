#include "core/dialogs/KtDlgProgressWindow.h"

#include <wx/gauge.h>
#include <wx/stattext.h>

namespace {
// The template's places and sizes in dialog units.
const wxPoint kPhasePos(8, 8);
const wxPoint kStepPos(18, 20);
const wxPoint kBarPos(18, 30);
const wxSize kTextSize(210, 8);
const wxSize kBarSize(200, 8);
const wxSize kDialogSize(236, 48);
constexpr int kBarRange = 100;
} // namespace

KtDlgProgressWindow::KtDlgProgressWindow(wxWindow* parent, const wxString& title, KtDlgProgressWindow** slot)
    : wxDialog(parent, kDialogId, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_slot(slot), m_focusBefore(wxWindow::FindFocus())
{
    SetClientSize(ConvertDialogToPixels(kDialogSize));
    m_phase = new wxStaticText(this, kPhaseText, wxEmptyString, ConvertDialogToPixels(kPhasePos),
                               ConvertDialogToPixels(kTextSize), wxST_NO_AUTORESIZE);
    m_step = new wxStaticText(this, kStepText, wxEmptyString, ConvertDialogToPixels(kStepPos),
                              ConvertDialogToPixels(kTextSize), wxST_NO_AUTORESIZE);
    m_bar = new wxGauge(this, kBar, kBarRange, ConvertDialogToPixels(kBarPos), ConvertDialogToPixels(kBarSize));
    Bind(wxEVT_CHAR_HOOK, &KtDlgProgressWindow::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &KtDlgProgressWindow::OnClose, this);
}

KtDlgProgressWindow::~KtDlgProgressWindow()
{
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
}

bool KtDlgProgressWindow::Destroy()
{
    // Shown, the window took the keyboard focus. Left to itself the focus
    // falls to the desktop when it goes, and the window that had it is no
    // longer active: the next control there that asks for the focus brings
    // its whole window to the front, over a list it has just opened. So the
    // window is hidden first and the focus goes back where it was.
    wxWindow* back = m_focusBefore.get();
    m_focusBefore = nullptr;
    wxWindow* top = back ? wxGetTopLevelParent(back) : nullptr;
    if (top && top != this && !IsBeingDeleted() && IsShown() && back->IsShownOnScreen()) {
        Hide();
        // The toolkit may not have seen the focus leave yet: its window is
        // made active again whatever it believes, then the control is given
        // the focus.
        top->Raise();
        back->SetFocus();
    }
    return wxDialog::Destroy();
}

void KtDlgProgressWindow::SetTexts(const wxString& phase, const wxString& step, int percent)
{
    if (m_phase->GetLabel() != phase)
        m_phase->SetLabel(phase);
    if (m_step->GetLabel() != step)
        m_step->SetLabel(step);
    m_bar->SetValue(percent < 0 ? 0 : percent > kBarRange ? kBarRange : percent);
    // Painted now: the work that shows it blocks the event loop between steps.
    Refresh();
    Update();
}

void KtDlgProgressWindow::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE) {
        Gone();
        return;
    }
    event.Skip();
}

void KtDlgProgressWindow::OnClose(wxCloseEvent& /*event*/)
{
    Gone();
}

void KtDlgProgressWindow::Gone()
{
    // The owner learns at once, not when the toolkit deletes the window.
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
    Destroy();
}
