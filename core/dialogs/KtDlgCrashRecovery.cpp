/*
 * Shows two modal dialogs, one offering recovery files left by an earlier session and one
 * announcing a fatal error. Each is built on the stack with its controls laid out by sizers, and
 * the call returns only once the dialog has closed. Neither touches a file itself: the first
 * reports the choice as a number, and the second calls the recover function it was given when
 * Continue is pressed and shows the text that comes back.
 */
#include "core/dialogs/KtDlgCrashRecovery.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The warning about an unfinished earlier attempt goes in front; the rest of the text is the same
// in both cases.
std::string KtDlgCrashRecoveryText(bool interrupted)
{
    std::string text;
    if (interrupted)
        text = "An earlier attempt to reload these files did not finish: there may be problems with the files.\n\n";
    text += "Crash recovery files from a previous session have been detected.  They can be reloaded to restore "
            "work that was interrupted by a previous crash, but there may be problems with the files.\n\n"
            "Click Recover to attempt to reload these files now, Delete to destroy them, or Ignore to leave them "
            "alone.";
    return text;
}

int KtDlgRunCrashRecovery(wxWindow* owner, const std::string& files, bool interrupted)
{
    wxDialog dialog(owner, kDlgCrashRecovery, "Crash Recovery");
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(&dialog, wxID_ANY, wxString::FromUTF8(KtDlgCrashRecoveryText(interrupted)));
    // Wrapped to the list's width before SetSizerAndFit, so the dialog is sized for the broken
    // lines.
    text->Wrap(460);
    column->Add(text, 0, wxALL, 10);
    column->Add(new wxStaticText(&dialog, wxID_ANY, "Recovery Files:"), 0, wxLEFT | wxRIGHT, 10);
    auto* list = new wxTextCtrl(&dialog, kDlgCrashRecoveryFiles, wxString::FromUTF8(files), wxDefaultPosition,
        wxSize(460, 120), wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    column->Add(list, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* recover = new wxButton(&dialog, wxID_OK, "&Recover");
    auto* remove = new wxButton(&dialog, kDlgCrashRecoveryDelete, "&Delete");
    auto* ignore = new wxButton(&dialog, wxID_CANCEL, "&Ignore");
    buttons->Add(recover, 0, wxALL, 5);
    buttons->Add(remove, 0, wxALL, 5);
    buttons->Add(ignore, 0, wxALL, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    dialog.SetSizerAndFit(column);
    // wx ends a modal dialog by itself for the OK and Cancel ids; Delete has an id of its own and
    // needs EndModal.
    remove->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent&) { dialog.EndModal(kDlgCrashRecoveryDelete); });
    recover->SetDefault();
    recover->SetFocus();
    dialog.CentreOnParent();
    switch (dialog.ShowModal()) {
    case wxID_OK:
        return 1;
    case kDlgCrashRecoveryDelete:
        return kDlgCrashRecoveryDelete;
    // Ignore, Escape and closing the window all arrive as wxID_CANCEL and give 2, so a dismissed
    // dialog counts as Ignore.
    default:
        return 2;
    }
}

int KtDlgRunFatalError(wxWindow* owner, const std::string& folder, const std::function<std::string()>& recover)
{
    wxDialog dialog(owner, kDlgFatalError, "Application - Fatal Error");
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(&dialog, wxID_ANY,
        "A fatal internal error has occurred and the application must shut down.  Currently open drawings which "
        "have been modified will be written to a temporary directory for later recovery.\n\n"
        "Click the Continue button to attempt to write recovery files.  Click the Shut Down Now button to skip the "
        "recovery process.");
    text->Wrap(460);
    column->Add(text, 0, wxALL, 10);
    column->Add(new wxStaticText(&dialog, wxID_ANY, "&Recovery Directory:"), 0, wxLEFT | wxRIGHT, 10);
    // The copies go to the program's own recovery folder: it is shown, not chosen.
    column->Add(new wxTextCtrl(&dialog, kDlgCrashRecoveryDelete, wxString::FromUTF8(folder), wxDefaultPosition,
                    wxSize(460, -1), wxTE_READONLY),
        0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* log = new wxTextCtrl(&dialog, kDlgCrashRecoveryFiles, wxEmptyString, wxDefaultPosition, wxSize(460, 120),
        wxTE_MULTILINE | wxTE_READONLY);
    column->Add(log, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* proceed = new wxButton(&dialog, wxID_OK, "&Continue");
    auto* shutDown = new wxButton(&dialog, wxID_CANCEL, "&Shut Down Now");
    buttons->Add(proceed, 0, wxALL, 5);
    buttons->Add(shutDown, 0, wxALL, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    dialog.SetSizerAndFit(column);
    // This handler does not skip the event, so wx's own closing on OK does not run and the dialog
    // stays up with the log. An empty recover gives an empty log. After recover returns, the
    // button is disabled so that it cannot be pressed again, and the focus goes to the one button
    // left.
    proceed->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        log->SetValue(wxString::FromUTF8(recover ? recover() : std::string()));
        proceed->Disable();
        shutDown->SetFocus();
    });
    shutDown->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { dialog.EndModal(proceed->IsEnabled() ? 1 : 2); });
    proceed->SetDefault();
    dialog.CentreOnParent();
    dialog.ShowModal();
    return 1;
}
