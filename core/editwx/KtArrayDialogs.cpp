/*
 * Builds the rectangular and circular array dialogs out of wx controls and handles their messages.
 * Two layout functions create the controls, sharing helpers for the copy rows, the extents box and
 * the buttons, and both give their two copy rows the same First and Second control ids. Two thin
 * dialog procedures feed one shared handler, which takes the drawing from the dialog's user data
 * and passes filling, enabling and accepting the fields to the KtArray functions.
 * KtArrayDialogsInstall ties it together by registering the layouts and handing over the
 * procedures.
 */
#include "core/editwx/KtArrayDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/edit/CAD_Array.h"

namespace {

constexpr int kFieldWidth = 80;

// A height of -1 leaves the control at its default height, so only the width is fixed. The text
// starts empty.
wxTextCtrl* Edit(wxWindow* parent, int id, int width = kFieldWidth)
{
    return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1));
}

// A row of copies: "Regular:" with the count and the spacing after "copies
// @", or "Irregular:" with the list of offsets.
wxStaticBoxSizer* Row(wxWindow* w, const char* title, int regular, int irregular, int count, int spacing, int list)
{
    auto* group = new wxStaticBoxSizer(wxVERTICAL, w, title);
    // The controls are children of the static box rather than of the dialog, as wx expects for the
    // contents of a wxStaticBoxSizer.
    wxWindow* box = group->GetStaticBox();
    // Four columns with gaps of 4 vertically and 6 horizontally. The four items added below (radio
    // button, count, label, spacing) therefore fill exactly one line, and a fifth would wrap to a
    // second.
    auto* grid = new wxFlexGridSizer(4, 4, 6);
    // wxRB_GROUP starts a new radio group. The "Irregular:" button below omits the style and so
    // joins this one, which keeps the choice in one row independent of the other row.
    grid->Add(new wxRadioButton(box, regular, "Regular:", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
        wxALIGN_CENTER_VERTICAL);
    grid->Add(Edit(box, count, 60), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(box, wxID_ANY, "copies @"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(Edit(box, spacing), 0, wxALIGN_CENTER_VERTICAL);
    group->Add(grid, 0, wxALL, 6);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(new wxRadioButton(box, irregular, "Irregular:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // Proportion 1 gives the list the spare width when the dialog makes the box wider than its
    // contents; 220 is only the starting width.
    line->Add(Edit(box, list, 220), 1, wxALIGN_CENTER_VERTICAL);
    group->Add(line, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 6);
    return group;
}

wxStaticBoxSizer* SelectionSet(wxWindow* w)
{
    auto* group = new wxStaticBoxSizer(wxVERTICAL, w, "Selection Set");
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    grid->Add(new wxStaticText(box, wxID_ANY, "Minimum XY:"));
    // Both value labels start empty, so the width of 180 reserves room for text set later through
    // their ids.
    grid->Add(new wxStaticText(box, kArrayExtentMin, wxString(), wxDefaultPosition, wxSize(180, -1)));
    grid->Add(new wxStaticText(box, wxID_ANY, "Maximum XY:"));
    grid->Add(new wxStaticText(box, kArrayExtentMax, wxString(), wxDefaultPosition, wxSize(180, -1)));
    group->Add(grid, 0, wxALL, 6);
    return group;
}

wxSizer* OkCancel(wxWindow* w)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The two buttons carry the ids that ArrayProc compares with, so a different id here would
    // leave a click unhandled. SetDefault lets Enter press OK.
    auto* ok = new wxButton(w, kDlgIdOk, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(w, kDlgIdCancel, "Cancel"), 0, wxALL, 4);
    return buttons;
}

bool RectangularLayout(PfWindow* dialog)
{
    // The window is checked before any sizer is created, because a sizer belongs to the window
    // only after SetSizer at the end. Returning false means that nothing was built.
    wxWindow* w = KtWx(dialog);
    if (!w)
        return false;
    w->SetLabel("Rectangular Array");
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(Row(w, "&Horizontal Duplication", kArrayFirstRegular, kArrayFirstIrregular, kArrayFirstCount,
                 kArrayFirstSpacing, kArrayFirstList),
        0, wxALL | wxEXPAND, 6);
    top->Add(Row(w, "&Vertical Duplication", kArraySecondRegular, kArraySecondIrregular, kArraySecondCount,
                 kArraySecondSpacing, kArraySecondList),
        0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 6);
    auto* group = new wxBoxSizer(wxHORIZONTAL);
    group->Add(new wxCheckBox(w, kArrayCreateGroup, "Create"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    group->Add(new wxStaticText(w, wxID_ANY, "Group"), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(group, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(SelectionSet(w), 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 6);
    top->Add(OkCancel(w), 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    return true;
}

bool CircularLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    if (!w)
        return false;
    w->SetLabel("Circular Array");
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The centre choice has a radio group of its own: typed coordinates, or a point selected after
    // OK. ArrayProc treats these two buttons like the row buttons, but only for the circular
    // dialog.
    auto* centre = new wxStaticBoxSizer(wxVERTICAL, w, "&Center of Array");
    wxWindow* box = centre->GetStaticBox();
    auto* xy = new wxBoxSizer(wxHORIZONTAL);
    xy->Add(new wxRadioButton(box, kArrayCentreTyped, "XY", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
        wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    xy->Add(Edit(box, kArrayCentreX), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    xy->Add(Edit(box, kArrayCentreY), 0, wxALIGN_CENTER_VERTICAL);
    centre->Add(xy, 0, wxALL, 6);
    centre->Add(new wxRadioButton(box, kArrayCentrePicked, "Select after OK"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    centre->Add(new wxCheckBox(box, kArrayAlign, "Ali&gn Horizontally with Basepoint"), 0,
        wxLEFT | wxRIGHT | wxBOTTOM, 6);
    top->Add(centre, 0, wxALL | wxEXPAND, 6);
    // The First ids that mean horizontal copies in the rectangular dialog mean radial copies here,
    // and the Second ids mean angular instead of vertical ones.
    top->Add(Row(w, "&Radial Duplication", kArrayFirstRegular, kArrayFirstIrregular, kArrayFirstCount,
                 kArrayFirstSpacing, kArrayFirstList),
        0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 6);
    top->Add(Row(w, "&Angular Duplication", kArraySecondRegular, kArraySecondIrregular, kArraySecondCount,
                 kArraySecondSpacing, kArraySecondList),
        0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 6);
    auto* base = new wxBoxSizer(wxHORIZONTAL);
    base->Add(new wxStaticText(w, wxID_ANY, "&Basepoint of Selection Set"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The choice is created without entries, so they have to be added before the user can pick a
    // basepoint.
    base->Add(new wxChoice(w, kArrayBaseChoice, wxDefaultPosition, wxSize(180, -1)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(base, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(new wxCheckBox(w, kArrayKeepUpright, "&Keep Upright"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(new wxCheckBox(w, kArrayCreateGroup, "Cr&eate Group"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(SelectionSet(w), 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 6);
    top->Add(OkCancel(w), 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    return true;
}

bool IsRowRadio(int id, bool circular)
{
    // This range test relies on the numeric order of the ids: one inserted between
    // kArrayFirstRegular and kArraySecondIrregular would also count as a radio button.
    if (id >= kArrayFirstRegular && id <= kArraySecondIrregular)
        return true;
    return circular && (id == kArrayCentreTyped || id == kArrayCentrePicked);
}

intptr_t ArrayProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam, bool circular)
{
    // The cast is unchecked, so whoever opens the dialog must store a KtDwg pointer as its user
    // data.
    auto* drawing = reinterpret_cast<KtDwg*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
    switch (message) {
    case KtDlgMsg::InitDialog:
        // Filling the fields sends no command: the radio buttons switch the
        // fields only once the dialog is open.
        if (circular)
            KtArrayCircInit(dialog, drawing);
        else
            KtArrayRectInit(dialog, drawing);
        CAD_DlgInitialize(dialog, kDlgCenterOnMainWindow);
        return 1;
    case KtDlgMsg::Command: {
        // Only the low 16 bits hold the control id. A wParam of 0x00020005, for example, gives id
        // 5.
        const int id = int(wParam & 0xFFFF);
        if (IsRowRadio(id, circular)) {
            KtArrayEnableRows(dialog, circular);
            return 1;
        }
        if (id == kDlgIdOk) {
            // The dialog ends only if the matching OK function returns true.
            if (circular ? KtArrayCircOk(dialog, drawing) : KtArrayRectOk(dialog, drawing))
                CAD_DlgEnd(dialog, kDlgIdOk);
            return 1; // a refused field keeps the dialog open
        }
        if (id == kDlgIdCancel) {
            CAD_DlgEnd(dialog, kDlgIdCancel);
            return 1;
        }
        // Commands from other controls, such as typing in a field, are reported as not handled.
        return 0;
    }
    default:
        return CAD_DlgDefProc(dialog, message, wParam, lParam);
    }
}

} // namespace

// The callback signature has no room for the circular flag, so each dialog has its own procedure
// to supply it. The flag must match the layout, since it selects the init, enable and OK
// functions.
intptr_t CAD_RectArrayDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    return ArrayProc(dialog, message, wParam, lParam, false);
}

intptr_t CAD_CircArrayDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    return ArrayProc(dialog, message, wParam, lParam, true);
}

void KtArrayDialogsInstall()
{
    // Each layout is registered under its dialog id.
    KtDlgRegisterLayout(nullptr, kDlgRectangularArray, &RectangularLayout);
    KtDlgRegisterLayout(nullptr, kDlgCircularArray, &CircularLayout);
    KtInstallArrayCommands({&CAD_RectArrayDlgProc, &CAD_CircArrayDlgProc});
}
