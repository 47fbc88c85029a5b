// The window layouts of the landscape layer's dialogs, built in code with wx
// sizers; the dialogs' logic lives in their classes and knows no wx.
#include "core/landscapewx/LvDlgLayouts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/dialogs/KtDlgWindow.h"
#include "core/landscape/LvDlgLayoutCalls.h"
#include "core/landscape/LvDlg_GreenhouseSave.h"
#include "core/landscape/LvDlg_SymbolMismatch.h"

namespace {

// Decodes the text as UTF-8 whatever the locale is; wxString's plain char constructor would go by
// the current locale's encoding instead.
wxString Utf8(const char* text) { return wxString::FromUTF8(text); }

// One layout serves two windows: unlinked gives the title "Unlinked Objects" and a lone Close
// button, otherwise the window is "Greenhouse Save" with OK and Cancel Save. False means the
// dialog has no wx window behind it, and then nothing has been created.
bool GreenhouseSaveLayout(PfWindow* dialog, bool unlinked)
{
    wxWindow* w = KtWx(dialog);
    if (!w)
        return false;
    w->SetLabel(unlinked ? "Unlinked Objects" : "Greenhouse Save");
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto list = [&](int id, const char* label) {
        top->Add(new wxStaticText(w, wxID_ANY, Utf8(label)), 0, wxLEFT | wxRIGHT | wxTOP, 8);
        // Both lists have proportion 1 and so share any extra height equally; the labels, the
        // check box and the buttons keep their own.
        top->Add(new wxListBox(w, id, wxDefaultPosition, wxSize(420, 140)), 1, wxALL | wxEXPAND, 8);
    };
    list(LvDlg_GreenhouseSave::kSymbolList, "&Symbols Not Linked to Database (will not be written to Greenhouse):");
    list(LvDlg_GreenhouseSave::kPolyList, "&Polys Not Linked (missing type or value):");
    top->Add(new wxCheckBox(w, LvDlg_GreenhouseSave::kIgnoreAnnotation, "&Ignore Entities on Annotation Layer"), 0,
             wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (unlinked) {
        auto* close = new wxButton(w, LvDlg_GreenhouseSave::kClose, "Close");
        close->SetDefault();
        buttons->Add(close, 0, wxALL, 4);
    } else {
        auto* ok = new wxButton(w, kDlgIdOk, "OK");
        ok->SetDefault();
        buttons->Add(ok, 0, wxALL, 4);
        buttons->Add(new wxButton(w, kDlgIdCancel, "Cancel Save"), 0, wxALL, 4);
    }
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    // The window owns the sizer from here on, and the controls have been its children since they
    // were created, so nothing is deleted here.
    w->SetSizer(top);
    return true;
}

bool SymbolMismatchLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    if (!w)
        return false;
    w->SetLabel("Symbol Mismatch");
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* ask = new wxStaticText(w, wxID_ANY,
                                 "The following symbol names do not match what is in your database. Check any that "
                                 "you want to link anyway. Press OK when finished.");
    // Wrapping breaks the sentence at 440 pixels, the width asked for the lists below, so that the
    // text does not stretch the window beyond them.
    ask->Wrap(440);
    top->Add(ask, 0, wxALL, 8);
    top->Add(new wxStaticText(w, wxID_ANY, "Link  |  Symbol Name  |  Common Name"), 0, wxLEFT | wxRIGHT, 8);
    // The check list alone has proportion 1: it takes all the extra height, while the list of
    // unknown symbols further down stays at its own.
    top->Add(new wxCheckListBox(w, LvDlg_SymbolMismatch::kGrid, wxDefaultPosition, wxSize(440, 160)), 1,
             wxALL | wxEXPAND, 8);
    auto* unknown = new wxStaticText(w, wxID_ANY,
                                     "The following symbols are linked to objects that are not in the current "
                                     "database. Their links are kept.");
    unknown->Wrap(440);
    top->Add(unknown, 0, wxLEFT | wxRIGHT, 8);
    top->Add(new wxListBox(w, LvDlg_SymbolMismatch::kUnknownList, wxDefaultPosition, wxSize(440, 80)), 0,
             wxALL | wxEXPAND, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(w, LvDlg_SymbolMismatch::kLinkAll, "Link All"), 0, wxALL, 4);
    auto* ok = new wxButton(w, kDlgIdOk, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(w, kDlgIdCancel, "Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    return true;
}

void CheckListSet(PfWindow* dialog, int id, int row, bool checked)
{
    wxWindow* w = KtWx(dialog);
    // The cast yields null for a control of another type, so a wrong id is ignored just like a
    // missing window. With three rows, 0 to 2 are set, while -1 and 3 do nothing.
    auto* list = w ? dynamic_cast<wxCheckListBox*>(w->FindWindow(id)) : nullptr;
    if (list && row >= 0 && unsigned(row) < list->GetCount())
        list->Check(unsigned(row), checked);
}

bool CheckListGet(PfWindow* dialog, int id, int row, bool whenAbsent)
{
    wxWindow* w = KtWx(dialog);
    auto* list = w ? dynamic_cast<wxCheckListBox*>(w->FindWindow(id)) : nullptr;
    // The caller's whenAbsent answers for a missing window, list or row, so that "no such row"
    // need not look like "not checked".
    if (!list || row < 0 || unsigned(row) >= list->GetCount())
        return whenAbsent;
    return list->IsChecked(unsigned(row));
}

} // namespace

void LvInstallDialogLayouts()
{
    // The functions are matched by position, so their order here has to follow the order in which
    // LvSetDlgLayoutCalls' argument takes them.
    LvSetDlgLayoutCalls({&GreenhouseSaveLayout, &SymbolMismatchLayout, &CheckListSet, &CheckListGet});
}
