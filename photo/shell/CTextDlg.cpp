/*
 * Moves UTF-8 text between a public string and one multi-line edit, so a caller sets the string
 * before DoModal and reads it after wxID_OK.
 */
#include "photo/shell/CTextDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace pictavo {

CTextDlg::CTextDlg(wxWindow* parent) : wxDialog(parent, kIdd, "Text")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Return starts a new line instead of pressing OK.
    m_pEdit = new wxTextCtrl(this, kIdcText, wxEmptyString, wxDefaultPosition, wxSize(300, 120),
                             wxTE_MULTILINE | wxTE_PROCESS_ENTER);
    top->Add(m_pEdit, 1, wxALL | wxEXPAND, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
}

int CTextDlg::DoModal()
{
    // ChangeValue sends no text event, and refilling on each run drops whatever a cancelled run
    // left in the edit.
    m_pEdit->ChangeValue(wxString::FromUTF8(m_strText));
    m_pEdit->SetFocus();
    const int answer = ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
    if (answer == wxID_OK)
        m_strText = m_pEdit->GetValue().ToStdString(wxConvUTF8);
    return answer;
}

} // namespace pictavo
