/*
 * Builds the windows of the exchange dialogs in code and registers each builder under its dialog
 * id. A builder takes the toolkit's window, sets its title, creates the controls under the ids
 * their procedures use, and hands the finished sizer to the window. It fills in no values: lists
 * and fields start empty. Where a procedure has to hear of a change, the builder turns the wx
 * event into a Command message, with the control's id in the low 16 bits and a notification code
 * above them.
 */
#include "core/services/KtDwgDialogLayouts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/exchange/DwfExport.h"
#include "core/exchange/KtImageExport.h"
#include "core/exchange/KtDwgExportOptions.h"
#include "core/exchange/KtDwgImportErrors.h"
#include "core/exchange/KtDwgImportOptions.h"

namespace {

// OK and Cancel at the right of the dialog's foot.
wxSizer* okCancel(wxWindow* w, bool cancel)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(w, kDlgIdOk, "OK");
    // The default button is the one the Enter key presses.
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    // The id, not the label, is what ties the button to the dialog's cancelling. Without it the
    // row holds OK alone, as Import Errors uses it.
    if (cancel)
        buttons->Add(new wxButton(w, kDlgIdCancel, "Cancel"), 0, wxALL, 4);
    return buttons;
}

// Dialog 154: the unit list and the custom factor in the group of the
// default linear units, the "Ask when opening" box under them. The list's
// choice and the field's typing reach the procedure as the commands of
// their ids, as a list box's selection and an edit's change do.
bool importOptionsLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    w->SetLabel("Import Options");
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, w, "Default &Linear Units");
    // The controls in the group are children of the static box and not of the dialog window, so a
    // search for one by id has to go down through the box.
    wxWindow* box = group->GetStaticBox();
    auto* units = new wxChoice(box, kImportOptionsUnits, wxDefaultPosition, wxSize(220, -1));
    group->Add(units, 0, wxALL | wxEXPAND, 6);
    auto* custom = new wxBoxSizer(wxHORIZONTAL);
    // The label is created just before its field, because its mnemonic moves the focus to the next
    // control in creation order.
    custom->Add(new wxStaticText(box, wxID_ANY, "&Custom (units/inch):"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    auto* factor = new wxTextCtrl(box, kImportOptionsFactor, wxString(), wxDefaultPosition, wxSize(100, -1));
    custom->Add(factor, 1, wxALIGN_CENTER_VERTICAL);
    group->Add(custom, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 6);
    group->Add(new wxCheckBox(box, kImportOptionsAsk, "&Ask when opening"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    top->Add(group, 0, wxALL | wxEXPAND, 8);
    top->Add(okCancel(w, true), 0, wxALIGN_RIGHT | wxALL, 4);
    // The window owns the sizer, and the sizers nested in it, from here on; nothing in this
    // function deletes them.
    w->SetSizer(top);
    units->Bind(wxEVT_CHOICE, [dialog](wxCommandEvent& event) {
        // The message packs two numbers into one: an id of 1001 with a code of 1 would give 1001 +
        // 65536 = 66537. The id therefore has to fit in 16 bits, or it would run into the code.
        KtDlgSend(dialog, KtDlgMsg::Command, kImportOptionsUnits | (kDlgCodeListSelChange << 16), 0);
        event.Skip();
    });
    // wxEVT_TEXT comes from SetValue as well as from typing, so a procedure that fills the field
    // that way gets this command too.
    factor->Bind(wxEVT_TEXT, [dialog](wxCommandEvent& event) {
        // No code is shifted in, so the upper 16 bits are zero and the procedure tells this
        // command by the bare id.
        KtDlgSend(dialog, KtDlgMsg::Command, kImportOptionsFactor, 0);
        event.Skip();
    });
    return true;
}

// Dialog 155: the one box over OK and Cancel.
bool exportOptionsLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    w->SetLabel("Export Options");
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxCheckBox(w, kExportOptionsBlackAsWhite, "Black as AutoCAD \"White\""), 0, wxALL, 12);
    top->Add(okCancel(w, true), 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    return true;
}

// Dialog 137: the DWF file format, one of three radio buttons in the group
// "File Format", over OK and Cancel.
bool dwfExportOptionsLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    w->SetLabel("Export Options");
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, w, "File Format");
    wxWindow* box = group->GetStaticBox();
    // wxRB_GROUP starts a set of buttons that exclude one another. The two below lack the flag and
    // so join this set; giving it to them would let several formats be chosen at once.
    group->Add(new wxRadioButton(box, kDwfOptionsAscii, "&ASCII", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
        wxALL, 6);
    group->Add(new wxRadioButton(box, kDwfOptionsBinary, "&Binary Uncompressed"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    group->Add(new wxRadioButton(box, kDwfOptionsCompressed, "Binary &Compressed"), 0, wxLEFT | wxRIGHT | wxBOTTOM,
        6);
    top->Add(group, 0, wxALL | wxEXPAND, 8);
    top->Add(okCancel(w, true), 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    return true;
}

// Dialogs 148 and 149: the picture's size (the view window's or one typed
// in, kept proportional), the view it shows, its background colour and
// whether the page is drawn; 148 adds the JPEG quality. An edit field
// losing the focus reaches the procedure as its command with the code
// kDlgCodeKillFocus.
bool imageExportOptionsLayout(PfWindow* dialog, bool jpeg)
{
    wxWindow* w = KtWx(dialog);
    w->SetLabel("Export Options");
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* size = new wxStaticBoxSizer(wxVERTICAL, w, "Size");
    wxWindow* sizeBox = size->GetStaticBox();
    size->Add(new wxRadioButton(sizeBox, kImageWindowSize, "&Drawing Window", wxDefaultPosition, wxDefaultSize,
                  wxRB_GROUP),
        0, wxALL, 6);
    size->Add(new wxRadioButton(sizeBox, kImageSelectSize, "&Select Size"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    // Two columns with gaps of 4 between rows and 6 between columns. The cells fill in the order
    // of the Add calls, so each label must be added right before its field to share its row.
    auto* fields = new wxFlexGridSizer(2, 4, 6);
    fields->Add(new wxStaticText(sizeBox, kImageWidthLabel, "&Width:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* width = new wxTextCtrl(sizeBox, kImageWidth, wxString(), wxDefaultPosition, wxSize(90, -1));
    fields->Add(width, 0);
    fields->Add(new wxStaticText(sizeBox, kImageHeightLabel, "&Height:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* height = new wxTextCtrl(sizeBox, kImageHeight, wxString(), wxDefaultPosition, wxSize(90, -1));
    fields->Add(height, 0);
    size->Add(fields, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    size->Add(new wxCheckBox(sizeBox, kImageKeepProportional, "&Keep Proportional"), 0, wxLEFT | wxRIGHT | wxBOTTOM,
        12);
    top->Add(size, 0, wxALL | wxEXPAND, 8);
    auto* view = new wxStaticBoxSizer(wxHORIZONTAL, w, "View");
    wxWindow* viewBox = view->GetStaticBox();
    // A new wxRB_GROUP keeps the choice of view apart from the choice of size above it.
    view->Add(new wxRadioButton(viewBox, kImageViewCurrent, "&Current", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
        0, wxALL, 6);
    view->Add(new wxRadioButton(viewBox, kImageViewExtent, "&Extent"), 0, wxALL, 6);
    view->Add(new wxRadioButton(viewBox, kImageViewMarquee, "Mar&quee"), 0, wxALL, 6);
    top->Add(view, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    auto* colour = new wxBoxSizer(wxHORIZONTAL);
    colour->Add(new wxStaticText(w, wxID_ANY, "C&olor:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    colour->Add(new wxChoice(w, kImageColour, wxDefaultPosition, wxSize(160, -1)), 0);
    colour->Add(new wxCheckBox(w, kImageIncludePage, "&Include Page"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
    top->Add(colour, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    // With jpeg false the quality buttons do not exist at all, rather than being hidden, so code
    // shared by both dialogs cannot count on finding their ids.
    if (jpeg) {
        auto* quality = new wxStaticBoxSizer(wxHORIZONTAL, w, "JPEG Quality");
        wxWindow* qualityBox = quality->GetStaticBox();
        quality->Add(new wxRadioButton(qualityBox, kImageQualityLow, "&Low", wxDefaultPosition, wxDefaultSize,
                         wxRB_GROUP),
            0, wxALL, 6);
        quality->Add(new wxRadioButton(qualityBox, kImageQualityMedium, "&Medium"), 0, wxALL, 6);
        quality->Add(new wxRadioButton(qualityBox, kImageQualityHigh, "Hi&gh"), 0, wxALL, 6);
        top->Add(quality, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    }
    top->Add(okCancel(w, true), 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    for (wxTextCtrl* field : {width, height}) {
        const int id = field->GetId();
        // The id is captured by value, since each pass binds a handler for a different field. Skip
        // lets wx go on with its own focus handling, which a native edit control needs.
        field->Bind(wxEVT_KILL_FOCUS, [dialog, id](wxFocusEvent& event) {
            KtDlgSend(dialog, KtDlgMsg::Command, id | (kDlgCodeKillFocus << 16), 0);
            event.Skip();
        });
    }
    return true;
}

// A registered layout takes only the dialog, so these two wrappers fix the flag that tells the two
// image dialogs apart.
bool imageExportJpegLayout(PfWindow* dialog) { return imageExportOptionsLayout(dialog, true); }
bool imageExportOtherLayout(PfWindow* dialog) { return imageExportOptionsLayout(dialog, false); }

// Dialog 132: the log in a read-only field of several lines, OK under it.
bool importErrorsLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    w->SetLabel("Import Errors");
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The proportion of 1 gives the log any extra height when the window grows, while the OK row
    // keeps its own.
    top->Add(new wxTextCtrl(w, kImportErrorsText, wxString(), wxDefaultPosition, wxSize(460, 240),
                 wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL),
        1, wxALL | wxEXPAND, 8);
    top->Add(okCancel(w, false), 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    return true;
}

} // namespace

void KtDwgRegisterDialogLayouts()
{
    // The flag lasts as long as the process and is not cleared by KtRemoveServices, so installing
    // the services a second time does not register the layouts again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The id and the builder must match, since the builder creates the controls that this dialog's
    // procedure looks up. The order of these calls does not matter.
    KtDlgRegisterLayout(nullptr, kDlgImportOptions, importOptionsLayout);
    KtDlgRegisterLayout(nullptr, kDlgExportOptions, exportOptionsLayout);
    KtDlgRegisterLayout(nullptr, kDlgImportErrors, importErrorsLayout);
    KtDlgRegisterLayout(nullptr, kDlgDwfExportOptions, dwfExportOptionsLayout);
    KtDlgRegisterLayout(nullptr, kDlgImageExportJpeg, imageExportJpegLayout);
    KtDlgRegisterLayout(nullptr, kDlgImageExportOptions, imageExportOtherLayout);
}
