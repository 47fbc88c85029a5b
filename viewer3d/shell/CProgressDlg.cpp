/*
 * Shows the progress of long work in a dialog of its own or in a gauge laid over the status bar.
 * In both classes a null pointer means that the display is not there, and the calls that would
 * move or label it then do nothing. The dialog exists from Show to DestroyWindow, and End only
 * lets go of its bar. The status bar gauge is made by the constructor through Create, placed by
 * Resize beside its message, moved by StepIt and removed by Clear, which the destructor also runs.
 */
#include "viewer3d/shell/CProgressDlg.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/shell/LoadResString.h"
#include "viewer3d/shell/SolidorIds.h"

namespace solidor {

CProgressDlg::CProgressDlg(const std::string& title, wxWindow* parent) : m_title(title), m_parent(parent) {}

CProgressDlg::~CProgressDlg()
{
    End();
    DestroyWindow();
}

void CProgressDlg::Show()
{
    // An existing dialog is kept as it is, even when End has detached its bar; a new bar needs
    // DestroyWindow first.
    if (m_dialog)
        return;
    // Making the dialog in two steps lets Create report failure. No window exists then, so a plain
    // delete is right, and m_dialog is set only after success.
    auto* dialog = new wxDialog();
    if (!dialog->Create(m_parent ? wxGetTopLevelParent(m_parent) : nullptr, kIddProgress,
            wxString::FromUTF8(m_title), wxDefaultPosition, wxDefaultSize, wxCAPTION)) {
        delete dialog;
        return;
    }
    m_dialog = dialog;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_text = new wxStaticText(dialog, kIdcProgressText, wxString(), wxDefaultPosition, wxSize(260, -1));
    auto* gauge = new wxGauge(dialog, kIdcProgress, 100, wxDefaultPosition, wxSize(260, 16));
    sizer->Add(m_text, 0, wxALL | wxEXPAND, 8);
    sizer->Add(gauge, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    dialog->SetSizerAndFit(sizer);
    m_progress = gauge;
    m_progress->SetRange(100);
    dialog->CentreOnParent();
    dialog->Show();
    // Paints the dialog at once, as the caller's work may keep the event loop from running.
    dialog->Update();
}

void CProgressDlg::SetText(const std::string& text)
{
    if (m_text)
        m_text->SetLabel(wxString::FromUTF8(text));
}

void CProgressDlg::SetPos(int position)
{
    // A gauge accepts only values within its range, so 130 is shown as 100 and -5 as 0.
    if (m_progress)
        m_progress->SetValue(std::clamp(position, 0, 100));
}

void CProgressDlg::End()
{
    // Only the bar is let go: SetPos does nothing from here on, while SetText still changes the
    // message line.
    m_progress = nullptr;
}

void CProgressDlg::DestroyWindow()
{
    if (m_dialog) {
        // Destroy also takes the child controls and may delete the dialog later, from the event
        // loop, so all three pointers are cleared right away.
        m_dialog->Destroy();
        m_dialog = nullptr;
        m_text = nullptr;
        m_progress = nullptr;
    }
}

// For a pane at 0,0 of 400 x 20, a message of 80, a space of 4 and 50 percent: the margin is 8,
// left becomes 96, the remaining 304 is halved so right is 248, and 2 comes off top and bottom.
// The result is 96,2 with size 152 x 16.
wxRect ProgressBarRect(const wxRect& pane, int messageWidth, int spaceWidth, int sizePercent)
{
    int left = pane.GetLeft();
    int right = pane.GetLeft() + pane.GetWidth();
    int top = pane.GetTop();
    int bottom = pane.GetTop() + pane.GetHeight();
    const int margin = 2 * spaceWidth;
    if (messageWidth > 0)
        left += messageWidth + 2 * margin;
    right -= (right - left) * (100 - sizePercent) / 100;
    // A message wider than the pane puts left beyond right; the bar then gets width 0 instead of a
    // negative one.
    right = std::max(right, left);
    // Integer division: a pane less than 10 high loses nothing.
    const int tenth = (bottom - top) / 10;
    top += tenth;
    bottom -= tenth;
    return wxRect(left, top, right - left, bottom - top);
}

// The result of Create is dropped here; a null Control() tells that no bar was made.
CProgressBar::CProgressBar(const std::string& message, int sizePercent, int maximum, bool smooth, int pane)
{
    Create(message, sizePercent, maximum, smooth, pane);
}

CProgressBar::~CProgressBar()
{
    Clear();
}

wxStatusBar* CProgressBar::GetStatusBar()
{
    // Looked up at each call and not kept. A top window that is no frame is searched for a status
    // bar by its id.
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (auto* frame = dynamic_cast<wxFrame*>(main))
        return frame->GetStatusBar();
    if (main)
        return dynamic_cast<wxStatusBar*>(main->FindWindow(kIdViewStatusBar));
    return nullptr;
}

bool CProgressBar::Create(const std::string& message, int sizePercent, int maximum, bool smooth, int /*pane*/)
{
    wxStatusBar* bar = GetStatusBar();
    if (!bar || m_control)
        return false;
    // The bar always goes into the message pane.
    m_pane = 0;
    wxRect rect;
    bar->GetFieldRect(m_pane, rect);
    m_control = new wxGauge(bar, kIdcProgressBar, std::max(maximum, 1), rect.GetPosition(), rect.GetSize(),
        wxGA_HORIZONTAL | (smooth ? wxGA_SMOOTH : 0));
    m_lower = 0;
    m_step = 1;
    m_message = message;
    m_size = sizePercent;
    m_previousText = bar->GetStatusText(m_pane);
    Resize();
    return true;
}

void CProgressBar::SetRange(int lower, int upper, int step)
{
    if (!m_control)
        return;
    m_lower = lower;
    // The gauge itself counts from 0, so only the span matters: 10 to 60 gives a range of 50. An
    // upper bound not above the lower one gives 1.
    m_control->SetRange(std::max(upper - lower, 1));
    m_step = step;
}

void CProgressBar::SetStep(int step)
{
    if (!m_control)
        return;
    m_control->Show();
    m_step = step;
}

void CProgressBar::StepIt()
{
    if (!m_control)
        return;
    m_control->Show();
    // With range 10 and step 4 the bar goes 4, 8, then 0, since 12 is past the end. Landing
    // exactly on the range is kept, so a full bar can be seen.
    const int next = m_control->GetValue() + m_step;
    // The control wraps back to its start past the end, as the system's does.
    m_control->SetValue(next > m_control->GetRange() ? 0 : next);
}

void CProgressBar::Resize()
{
    wxStatusBar* bar = GetStatusBar();
    if (!m_control || !bar)
        return;
    if (m_pane < 0 || m_pane > 3)
        m_pane = 0;
    const wxString message = wxString::FromUTF8(m_message);
    // While the gauge is hidden the pane's text is left alone.
    if (m_control->IsShown()) {
        bar->SetStatusText(message, m_pane);
        bar->Update();
    }
    wxClientDC dc(bar);
    // The message must be measured in the status bar's own font, or the bar would overlap the text
    // or stand away from it.
    dc.SetFont(bar->GetFont());
    const int messageWidth = message.empty() ? 0 : dc.GetTextExtent(message).GetWidth();
    const int spaceWidth = dc.GetTextExtent(" ").GetWidth();
    wxRect pane;
    bar->GetFieldRect(m_pane, pane);
    const wxRect rect = ProgressBarRect(pane, messageWidth, spaceWidth, m_size);
    if (rect != m_lastRect) {
        m_control->SetSize(rect);
        m_lastRect = rect;
    }
}

void CProgressBar::Clear()
{
    if (!m_control)
        return;
    m_control->Hide();
    // Without a status bar only the text is skipped; the gauge is still destroyed below.
    if (wxStatusBar* bar = GetStatusBar()) {
        bar->SetStatusText(m_pane == 0 ? wxString::FromUTF8(LoadResString(kIdsReady)) : m_previousText, m_pane);
        bar->Update();
    }
    m_control->Destroy();
    m_control = nullptr;
}

} // namespace solidor
