#pragma once
// The Print dialog's window (dialog 37): the printer to print to with its
// copies, and the drawing's own choices (view, sizing, hairline, grid, all
// black, Preview) that the print hook fills and reads.
#include <wx/dialog.h>

#include <map>
#include <memory>

#include "core/print/CAD_PrintCommand.h"

class wxChoice;
class wxSpinCtrl;

class KtPrintDlgWx : public wxDialog, public KtPrintDlgWindow {
public:
    KtPrintDlgWx(wxWindow* parent, KtPrintDlgRequest& request);
    ~KtPrintDlgWx() override;

    // ---- KtPrintDlgWindow ----
    bool HasControl(int id) override;
    // The window's own Enable(bool) stays beside the control's.
    using wxDialog::Enable;
    void Enable(int id, bool on) override;
    bool GetCheck(int id) override;
    void SetCheck(int id, bool on) override;
    void SetText(int id, const std::string& text) override;
    void ComboClear(int id) override;
    void ComboAdd(int id, const std::string& text, intptr_t data) override;
    int ComboCount(int id) override;
    intptr_t ComboData(int id, int index) override;
    void ComboRemove(int id, int index) override;
    int ComboSelection(int id) override;
    void ComboSelect(int id, int index) override;

private:
    void Layout37();
    void FillPrinters();
    void OnPrinter(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnPreview(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void ShowPort();
    wxChoice* Choice(int id);

    KtPrintDlgRequest& m_request;
    std::unique_ptr<KtPrintHook> m_hook;
    std::map<int, std::vector<intptr_t>> m_data; // item data of the choices
    wxChoice* m_printer = nullptr;
    wxSpinCtrl* m_copies = nullptr;
};

// Shows the dialog for request over its owner; 1 for OK, 0 for Cancel.
int KtPrintDlgRun(KtPrintDlgRequest& request);
// Installs the dialog as the print command's and the Scales page's window
// (every program that prints, at start-up).
void KtPrintWxInstall();
