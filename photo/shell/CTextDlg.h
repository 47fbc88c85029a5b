#pragma once
// Dialog 188 "Text": the text of a text component, typed in a multi-line
// edit that takes Return as a new line; OK keeps what was typed, Cancel
// changes nothing.
#include <string>

#include <wx/dialog.h>

class wxTextCtrl;

namespace pictavo {

class CTextDlg : public wxDialog {
public:
    static constexpr int kIdd = 188;
    static constexpr int kIdcText = 1054;

    explicit CTextDlg(wxWindow* parent);

    // Fills the edit with m_strText, runs the dialog modally and, on OK,
    // takes the edit's text back into m_strText. wxID_OK or wxID_CANCEL.
    int DoModal();

    std::string m_strText; // empty at construction

private:
    wxTextCtrl* m_pEdit = nullptr;
};

} // namespace pictavo
