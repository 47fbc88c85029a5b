// The window layouts of the symbol editor's dialogs, built in code with wx
// sizers; the dialogs' logic lives in their classes and knows no wx.
#include "glyphs/dialogs/LvSymbolDialogs.h"

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/dialogs/KtDlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "glyphs/app/LvDlg_SymbolCreate.h"

namespace {

using Dlg = LvDlg_SymbolCreate;

// The dialog's size in dialog units; the controls keep their natural height
// on the desktop's dialog font, so the window is at least this large.
constexpr int kWidthDlu = 224;
constexpr int kHeightDlu = 106;

// The edit and drop-down commands the toolkit does not pass on by itself:
// a changed text and a changed selection reach the dialog's procedure as
// the commands of their control.
void ForwardChanges(wxWindow* dialog)
{
    dialog->Bind(wxEVT_TEXT, [dialog](wxCommandEvent& event) {
        KtDlgSend(KtPf(dialog), KtDlgMsg::Command, (event.GetId() & 0xFFFF) | (kDlgCodeEditChange << 16),
            reinterpret_cast<intptr_t>(event.GetEventObject()));
        event.Skip();
    });
    dialog->Bind(wxEVT_CHOICE, [dialog](wxCommandEvent& event) {
        KtDlgSend(KtPf(dialog), KtDlgMsg::Command, (event.GetId() & 0xFFFF) | (kDlgCodeListSelChange << 16),
            reinterpret_cast<intptr_t>(event.GetEventObject()));
        event.Skip();
    });
}

// Return (or Enter) in the fields and lists is the default button: OK, when
// it is enabled. A focused button keeps its own Return.
void ReturnIsOk(wxWindow* dialog)
{
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool isReturn = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
        if (!isReturn || event.HasAnyModifiers() || dynamic_cast<wxButton*>(wxWindow::FindFocus())) {
            event.Skip();
            return;
        }
        wxWindow* ok = dialog->FindWindow(Dlg::kOk);
        if (ok && ok->IsEnabled())
            KtDlgSend(KtPf(dialog), KtDlgMsg::Command, Dlg::kOk & 0xFFFF, reinterpret_cast<intptr_t>(ok));
    });
}

// A paste that would make the text longer than limit characters is cut to
// the room left (the toolkit's own limit would drop the whole paste).
void CutPastes(wxTextCtrl* edit, int limit)
{
    edit->Bind(wxEVT_TEXT_PASTE, [edit, limit](wxClipboardTextEvent& event) {
        std::string pasted;
        {
            wxClipboardLocker lock;
            wxTextDataObject data;
            if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(data)) {
                event.Skip();
                return;
            }
            pasted = data.GetText().utf8_string();
        }
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        const long kept = std::max(0L, edit->GetLastPosition() - (to - from));
        edit->WriteText(wxString::FromUTF8(KtDlgPasteRoom(pasted, size_t(kept), size_t(limit))));
    });
}

// Dialog 190 "Save Symbol": the name, the library and category side by
// side, the description and the link box on the left; OK and Cancel on the
// right.
bool SymbolCreateLayout(PfWindow* window)
{
    wxWindow* w = KtWx(window);
    if (!w)
        return false;
    w->SetLabel("Save Symbol");
    auto label = [w](const char* text, int id = wxID_ANY) { return new wxStaticText(w, id, wxString::FromUTF8(text)); };
    const int gap = w->ConvertDialogToPixels(wxSize(4, 0)).x;

    auto* fields = new wxBoxSizer(wxVERTICAL);
    fields->Add(label("Symbol &Name (Common Name if Linked):"), 0, wxBOTTOM, 2);
    auto* name = new wxTextCtrl(w, Dlg::kName);
    CutPastes(name, Dlg::kMaxText);
    fields->Add(name, 0, wxEXPAND | wxBOTTOM, gap);

    auto* lists = new wxFlexGridSizer(2, 2, 2, gap);
    lists->AddGrowableCol(0, 1);
    lists->AddGrowableCol(1, 1);
    lists->Add(label("Library:"));
    lists->Add(label("Category:", Dlg::kCategoryLabel));
    lists->Add(new wxChoice(w, Dlg::kLibraryList), 0, wxEXPAND);
    lists->Add(new wxChoice(w, Dlg::kCategoryList), 0, wxEXPAND);
    fields->Add(lists, 0, wxEXPAND | wxBOTTOM, gap);

    fields->Add(label("&Description:"), 0, wxBOTTOM, 2);
    auto* description = new wxTextCtrl(w, Dlg::kDescription);
    CutPastes(description, Dlg::kMaxText);
    fields->Add(description, 0, wxEXPAND | wxBOTTOM, gap);
    fields->Add(new wxCheckBox(w, Dlg::kLink, "&Link to Database "), 0);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(w, Dlg::kOk, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, gap);
    buttons->Add(new wxButton(w, Dlg::kCancel, "Cancel"), 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(fields, 1, wxEXPAND | wxALL, 2 * gap);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 2 * gap);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 1, wxEXPAND);
    outer->SetMinSize(w->ConvertDialogToPixels(wxSize(kWidthDlu, kHeightDlu)));
    w->SetSizer(outer);
    ForwardChanges(w);
    ReturnIsOk(w);
    return true;
}

} // namespace

void LvSymbolInstallDialogs()
{
    KtDlgRegisterLayout(nullptr, LvDlg_SymbolCreate::kDialogId, &SymbolCreateLayout);
}
