/*
 * Shows a CDlgPDFCreator as a wxWidgets dialog; that object holds the rows and does the work, and
 * the window only displays them. The add, remove and move handlers copy the list view's selection
 * into the rows, let the data object act on them and refill the view. OnOK asks for an output
 * name, merges under a progress box and closes the dialog only on success.
 */
#include "util/dialogs/CHvPdfBookletWindow.h"

#include <wx/button.h>
#include <wx/icon.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>

#include <string>
#include <vector>

#include "util/dialogs/HvEmbeddedPng.h"

extern const unsigned char g_hvBookletIcon[];
extern const unsigned long g_hvBookletIcon_size;

namespace {

// The data object's strings are UTF-8; U and S convert at the border, so that file names outside
// ASCII survive both ways.
wxString U(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

std::string S(const wxString& text)
{
    return text.ToStdString(wxConvUTF8);
}

using D = CDlgPDFCreator;

// Holds the data by reference, so the data object must outlive the window.
class BookletWindow : public wxDialog {
public:
    BookletWindow(wxWindow* parent, CDlgPDFCreator& data)
        : wxDialog(parent, D::IDD, D::kCaption, wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_data(data)
    {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(HvEmbeddedPng(g_hvBookletIcon, g_hvBookletIcon_size)));
        SetIcon(icon);
        auto* outer = new wxBoxSizer(wxVERTICAL);
        m_list = new wxListCtrl(this, D::kIdcList, wxDefaultPosition, wxSize(660, 260), wxLC_REPORT);
        m_list->InsertColumn(0, "File Name", wxLIST_FORMAT_LEFT, 402);
        m_list->InsertColumn(1, "Size", wxLIST_FORMAT_LEFT, 250);
        outer->Add(m_list, 1, wxEXPAND | wxALL, 8);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        struct Button {
            int id;
            const char* label;
            void (BookletWindow::*handler)();
        } const buttons[] = {
            {D::kIdcAddFile, "Add File...", &BookletWindow::OnAdd},
            {D::kIdcRemoveFile, "Remove File", &BookletWindow::OnRemove},
            {D::kIdcMoveUp, "Move Up", &BookletWindow::OnBnClickedMoveup},
            {D::kIdcMoveDown, "Move Down", &BookletWindow::OnBnClickedMovedown},
        };
        for (const Button& b : buttons) {
            auto* button = new wxButton(this, b.id, b.label);
            // Copied out of the table because the lambda outlives it: buttons is gone when the
            // constructor returns.
            const auto handler = b.handler;
            button->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); });
            row->Add(button, 0, wxRIGHT, 6);
        }
        row->AddStretchSpacer();
        auto* ok = new wxButton(this, wxID_OK, "OK");
        ok->SetDefault();
        // Handled without Skip, so wxDialog's own OK handling does not close the window and OnOK
        // decides. Cancel is not bound here and keeps the default, which ends the modal loop.
        ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
        row->Add(ok, 0, wxRIGHT, 6);
        row->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
        outer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        SetSizerAndFit(outer);
        CentreOnParent();
    }

private:
    // The list view from the rows, the selection included.
    void Fill()
    {
        // Row i becomes item i, which TakeSelection counts on, so the view must not be sorted on
        // its own. Clearing the items loses their selection; it comes back from the rows.
        m_list->DeleteAllItems();
        const auto& rows = m_data.Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const long item = m_list->InsertItem(static_cast<long>(i), U(rows[i].path));
            m_list->SetItem(item, 1, U(rows[i].size));
            if (rows[i].selected)
                m_list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }

    // The rows' selection from the list view.
    void TakeSelection()
    {
        // Must run before the data object acts on the selected rows and before Fill, which would
        // otherwise restore an outdated selection.
        auto& rows = m_data.Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].selected = m_list->GetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED) != 0;
    }

    void Error(const std::string& text)
    {
        wxMessageBox(U(text), D::kCaption, wxOK | wxICON_ERROR, this);
    }

    void OnAdd()
    {
        wxFileDialog chooser(this, "Add File", wxEmptyString, wxEmptyString, D::kFilter,
                             wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
        if (chooser.ShowModal() != wxID_OK)
            return;
        wxArrayString paths;
        chooser.GetPaths(paths);
        std::vector<std::string> chosen;
        for (const wxString& path : paths)
            chosen.push_back(S(path));
        // Taken after the chooser, so cancelling it leaves the rows untouched.
        TakeSelection();
        const std::vector<std::string> unread = m_data.OnBnClickedAddfile(chosen);
        Fill();
        if (!unread.empty())
            Error("These files cannot be read and were not added:\n" + [&] {
                std::string out;
                for (const std::string& p : unread)
                    out += "\n" + p;
                return out;
            }());
    }

    void OnRemove()
    {
        TakeSelection();
        m_data.OnBnClickedRemovefile();
        Fill();
        m_list->SetFocus();
    }

    void OnBnClickedMoveup()
    {
        TakeSelection();
        // A negative result leaves the view as it stands, without a refill.
        if (m_data.OnBnClickedMoveup() >= 0)
            Fill();
        m_list->SetFocus();
    }

    void OnBnClickedMovedown()
    {
        TakeSelection();
        if (m_data.OnBnClickedMovedown() >= 0)
            Fill();
        m_list->SetFocus();
    }

    void OnOK()
    {
        TakeSelection();
        // Asked with an empty name so that an empty list is refused before the user has to choose
        // a file; the text is used in that case only.
        std::string refusal = m_data.RefusalFor(std::string());
        if (m_data.Rows().empty()) {
            Error(refusal);
            return;
        }
        wxFileDialog chooser(this, "Save Booklet", wxEmptyString, wxEmptyString, D::kFilter,
                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (chooser.ShowModal() != wxID_OK)
            return;
        std::string output = S(chooser.GetPath());
        // The length test comes first, because size() - 4 would wrap around for a shorter name and
        // compare would throw. "plan" becomes "plan.pdf".
        if (output.size() < 4 || output.compare(output.size() - 4, 4, ".pdf") != 0)
            output += ".pdf";
        // Asked again, now that the real output name is known.
        refusal = m_data.RefusalFor(output);
        if (!refusal.empty()) {
            Error(refusal);
            return;
        }
        CPdfBooklet::Result result;
        {
            // The inner block destroys the progress box before an error is shown or the dialog
            // ends.
            wxProgressDialog progress(D::kCaption, "Merging the PDF files...", 100, this,
                                      wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
            // Pulse returns false once the user has pressed abort, and the callback passes that on
            // to the merge.
            result = m_data.OnOK(output, [&] { return progress.Pulse(); });
        }
        if (!result.ok) {
            // A merge the user cancelled needs no message. After a failure, too, the dialog stays
            // open with its rows for another try.
            if (!result.cancelled)
                Error(result.message);
            return;
        }
        EndModal(wxID_OK);
    }

    CDlgPDFCreator& m_data;
    wxListCtrl* m_list = nullptr;
};

} // namespace

int CHvPdfBookletViews::RunPdfBooklet(CDlgPDFCreator& dialog)
{
    // The cast holds only if Parent() really is a wxWindow pointer or null.
    BookletWindow window(reinterpret_cast<wxWindow*>(dialog.Parent()), dialog);
    // Any end other than wxID_OK counts as cancel, closing the window included.
    return window.ShowModal() == wxID_OK ? D::IDOK : D::IDCANCEL;
}
