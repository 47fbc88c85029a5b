/*
 * Builds a dialog window around a CBitmapEditDialog and writes the user's answer back into it. The
 * constructor reads the title, picture and file name; RunModal writes the exit choice and the
 * picture only after OK, so Cancel leaves the dialog's data as it was. The runner makes a new
 * window on the stack for each run. The dialog is held by reference and must outlive the window.
 */
#include "photo/viewwx/CBitmapEditWindow.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

// wxImage holds three packed bytes per pixel, row after row, so out moves on with x and the alpha
// value is dropped. The loop writes every byte, which is why the image is created without being
// cleared.
wxBitmap ToWx(const PfBitmap& picture)
{
    wxImage image(picture.Width(), picture.Height(), false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x, out += 3) {
            const PfColor c = picture.GetPixel(x, y);
            out[0] = c.R();
            out[1] = c.G();
            out[2] = c.B();
        }
    return wxBitmap(image);
}

} // namespace

CBitmapEditWindow::CBitmapEditWindow(wxWindow* parent, CBitmapEditDialog& dialog)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(dialog.GetTitle()), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_dialog(dialog)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* pane = new wxScrolledWindow(this, wxID_ANY);
    pane->SetBackgroundColour(*wxWHITE);
    auto* paneSizer = new wxBoxSizer(wxVERTICAL);
    // With no picture this size stays, and the pane falls back to its minimum of 200 by 150.
    wxSize pictureSize(1, 1);
    if (const PfBitmap* picture = dialog.Picture()) {
        auto* shown = new wxStaticBitmap(pane, kIdPicture, ToWx(*picture));
        paneSizer->Add(shown, 0, wxALL, 0);
        pictureSize = wxSize(picture->Width(), picture->Height());
    }
    pane->SetSizer(paneSizer);
    pane->SetScrollRate(10, 10);
    // The picture whole when it fits in most of the screen, scrolled beyond.
    const wxRect screen = wxDisplay(static_cast<const wxWindow*>(parent ? parent : this)).GetClientArea();
    // A 1920 by 1080 client area allows at most 1440 by 720, so a 3000 by 100 picture gets a pane
    // of 1440 by 150. The inner max keeps the upper bound from dropping below the lower one, which
    // std::clamp requires.
    pane->SetMinSize(wxSize(std::clamp(pictureSize.x, 200, std::max(200, screen.width * 3 / 4)),
                            std::clamp(pictureSize.y, 150, std::max(150, screen.height * 2 / 3))));
    sizer->Add(pane, 1, wxEXPAND | wxALL, 8);
    if (!dialog.m_strFileName.empty())
        sizer->Add(new wxStaticText(this, kIdFileName, wxString::FromUTF8(dialog.m_strFileName)), 0,
                   wxLEFT | wxRIGHT, 8);
    m_newObject = new wxCheckBox(this, kIdNewObject, "Save as a &new object");
    sizer->Add(m_newObject, 0, wxALL, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

int CBitmapEditWindow::RunModal()
{
    if (ShowModal() != wxID_OK)
        return 0;
    // Written on every OK, so a choice left from an earlier run does not survive an unticked box.
    m_dialog.m_nExitChoice = m_newObject->GetValue() ? CBitmapEditDialog::kExitNewObject : 0;
    // The editing operations are the window's own; what it shows is kept.
    if (const PfBitmap* picture = m_dialog.Picture())
        m_dialog.SetEditedPicture(picture->Clone());
    return 1;
}

int CBitmapEditWxRunner::Run(CBitmapEditDialog& dialog)
{
    // The cast holds only while the dialog's parent handle really is a wxWindow pointer.
    CBitmapEditWindow window(reinterpret_cast<wxWindow*>(dialog.GetParent()), dialog);
    return window.RunModal();
}

void CBitmapEditWxRunner::InstallForProgram()
{
    // Static, so the address given to Install stays valid after this call returns.
    static CBitmapEditWxRunner runner;
    CBitmapEditRunner::Install(&runner);
}
