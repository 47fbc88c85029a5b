/*
 * Builds the controls of the Scales page on a window that the dialog toolkit supplies, and
 * registers that builder under the page's template id. The builder keeps no state, so it can run
 * again for each page opened. Text fields and the origin choice get handlers that turn their
 * events into Command messages for the page's procedure; the other controls are only created with
 * their ids.
 */
#include "core/printwx/KtScalesPageLayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/print/KtDlg_Scales.h"

namespace {

// A field's typing reaches the procedure as the command of its id, as an
// edit's change does.
wxTextCtrl* edit(wxWindow* parent, PfWindow* page, int id, int width)
{
    // The handler keeps the page pointer and the id by value, since it runs long after this
    // function has returned. Skip lets other handlers see the event too.
    auto* field = new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1));
    field->Bind(wxEVT_TEXT, [page, id](wxCommandEvent& event) {
        KtDlgSend(page, KtDlgMsg::Command, id, 0);
        event.Skip();
    });
    return field;
}

// The control must already have the same parent as the label, because a sizer places children of
// one window; rows in the origin box therefore pass the box for both.
wxSizer* labelled(wxWindow* parent, const char* label, wxWindow* control)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(control, 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

bool scalesLayout(PfWindow* page)
{
    wxWindow* w = KtWx(page);
    w->SetLabel("Scales");
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    // The scale list with the custom-scale editor under it.
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxListBox(w, kScalesList, wxDefaultPosition, wxSize(220, 240)), 1, wxEXPAND | wxBOTTOM, 6);
    left->Add(edit(w, page, kScalesName, 220), 0, wxEXPAND | wxBOTTOM, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(w, kScalesAdd, "&Add"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(w, kScalesDelete, "&Delete"), 0);
    left->Add(buttons, 0, wxBOTTOM, 4);
    top->Add(left, 0, wxEXPAND | wxALL, 8);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(labelled(w, "&Page (Output):", edit(w, page, kScalesPaper, 120)), 0, wxEXPAND | wxBOTTOM, 4);
    right->Add(labelled(w, "Actual (&World):", edit(w, page, kScalesWorld, 120)), 0, wxEXPAND | wxBOTTOM, 4);
    right->Add(new wxCheckBox(w, kScalesApplyChange, "App&ly Scale Change"), 0, wxBOTTOM, 4);
    // wxRB_GROUP starts the pair, so choosing one annotation button clears the other.
    right->Add(new wxRadioButton(w, kScalesAnnotation, "Scale annotation", wxDefaultPosition, wxDefaultSize,
                   wxRB_GROUP),
        0, wxBOTTOM, 2);
    right->Add(new wxRadioButton(w, kScalesNoAnnotation, "Keep annotation size"), 0, wxBOTTOM, 6);

    auto* origin = new wxStaticBoxSizer(wxVERTICAL, w, "Drawing Origin");
    // The controls inside the frame are children of the static box itself, not of the page window.
    wxWindow* box = origin->GetStaticBox();
    auto* choice = new wxChoice(box, kScalesOrigin);
    choice->Bind(wxEVT_CHOICE, [page](wxCommandEvent& event) {
        // The id sits in the low 16 bits and the notification code above it: id 100 with code 1
        // would be 65636. The text fields send a bare id, which is code 0. An id over 65535 would
        // run into the code.
        KtDlgSend(page, KtDlgMsg::Command, kScalesOrigin | (kDlgCodeListSelChange << 16), 0);
        event.Skip();
    });
    origin->Add(choice, 0, wxEXPAND | wxALL, 4);
    origin->Add(labelled(box, "X:", edit(box, page, kScalesOriginX, 100)), 0, wxEXPAND | wxALL, 4);
    origin->Add(labelled(box, "Y:", edit(box, page, kScalesOriginY, 100)), 0, wxEXPAND | wxALL, 4);
    origin->Add(new wxCheckBox(box, kScalesShowOrigin, "Display Drawing Origin"), 0, wxALL, 4);
    right->Add(origin, 0, wxEXPAND | wxBOTTOM, 6);

    auto* automatic = new wxBoxSizer(wxHORIZONTAL);
    automatic->Add(new wxButton(w, kScalesAutoFit, "Auto&Fit"), 0, wxRIGHT, 6);
    automatic->Add(new wxButton(w, kScalesAutoScale, "Auto&Scale"), 0);
    right->Add(automatic, 0);
    top->Add(right, 1, wxEXPAND | wxALL, 8);
    // The page window takes over the whole tree of sizers here, so nothing has to be freed by this
    // function.
    w->SetSizer(top);
    return true;
}

} // namespace

void KtScalesPageInstallLayout()
{
    // Only the function's address is handed over; no control is made until the toolkit calls it
    // with a page.
    KtDlgRegisterLayout(nullptr, kDlgScalesPage, &scalesLayout);
}
