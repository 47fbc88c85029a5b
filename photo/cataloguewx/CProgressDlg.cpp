/*
 * Builds a modeless progress window and lets a busy caller drive it. Show makes the dialog, then
 * hands its gauge to the bar member, through which positions pass. Text and first display are
 * painted at once with Update, as the caller may not return to the event loop meanwhile.
 */
#include "photo/cataloguewx/CProgressDlg.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace pictavo {

namespace {

wxWindow* AsWx(PfWindow* window) { return reinterpret_cast<wxWindow*>(window); }

// 305 x 35 dialog units at two pixels each.
constexpr int kBarWidth = 580;

} // namespace

void CProgressBarMember::SetPos(int position)
{
    // Out-of-range positions are pinned, so 130 shows as 100; without a gauge the call does
    // nothing.
    if (m_gauge)
        m_gauge->SetValue(std::clamp(position, 0, 100));
}

int CProgressBarMember::GetPos() const { return m_gauge ? m_gauge->GetValue() : 0; }

CProgressDlg::CProgressDlg(std::string title, PfWindow* parent) : m_title(std::move(title)), m_parent(parent) {}

CProgressDlg::~CProgressDlg() { DestroyWindow(); }

bool CProgressDlg::Show()
{
    // A second Show keeps the existing window and its position.
    if (m_dialog)
        return true;
    wxWindow* parent = AsWx(m_parent);
    auto* dialog = new wxDialog();
    if (!dialog->Create(parent ? wxGetTopLevelParent(parent) : nullptr, kIddProgress, "Dialog", wxDefaultPosition,
                        wxDefaultSize, wxCAPTION)) {
        // m_dialog is still null here, so a later Show can try again.
        delete dialog;
        return false;
    }
    m_dialog = dialog;
    dialog->SetLabel(wxString::FromUTF8(m_title));
    m_text = new wxStaticText(dialog, kIdcProgressText, wxString(), wxDefaultPosition, wxSize(kBarWidth, -1));
    auto* gauge = new wxGauge(dialog, kIdcProgressBar, 100, wxDefaultPosition, wxSize(kBarWidth, 18));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 0, wxALL | wxEXPAND, 8);
    sizer->Add(gauge, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    dialog->SetSizerAndFit(sizer);
    m_progress.m_gauge = gauge;
    gauge->SetRange(100);
    gauge->SetValue(0);
    if (parent)
        dialog->CentreOnParent();
    else
        dialog->Centre();
    dialog->Show();
    dialog->Update();
    return true;
}

void CProgressDlg::SetText(const std::string& text)
{
    if (!m_text)
        return;
    m_text->SetLabel(wxString::FromUTF8(text));
    m_text->Update();
}

// Only the bar is detached; the window stays up and SetText still works.
void CProgressDlg::End() { m_progress.m_gauge = nullptr; }

void CProgressDlg::DestroyWindow()
{
    // The gauge is a child and dies with the dialog, so the bar must let go first.
    End();
    if (!m_dialog)
        return;
    m_dialog->Destroy();
    m_dialog = nullptr;
    m_text = nullptr;
}

} // namespace pictavo
