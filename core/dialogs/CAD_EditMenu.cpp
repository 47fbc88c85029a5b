/*
 * Builds and runs the popup in one pass: the field's state is read into a KtEditFieldState,
 * KtEditMenuEnabled turns it into one flag per entry, and the id picked is carried out on the same
 * field. The rules touch no window, so they can be run on a hand-filled state. Ids, labels and
 * flags are matched by position, so a new entry has to take the same place in each array as in
 * KtEditMenuItem.
 */
#include "core/dialogs/CAD_EditMenu.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "core/dialogs/KtDlgWindow.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr int kMenuIds[kEditMenuItems] = {wxID_UNDO, wxID_CUT, wxID_COPY, wxID_PASTE, wxID_CLEAR, wxID_SELECTALL};

// A clipboard that cannot be opened counts as holding no text, which greys Paste. Once opened it
// is closed before returning.
bool ClipboardHasText()
{
    if (!wxTheClipboard->Open())
        return false;
    const bool text = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
    wxTheClipboard->Close();
    return text;
}

std::string SelectAllText()
{
    char text[128] = "";
    CAD_MsgLoadString(nullptr, kIdsSelectAll, text, sizeof text);
    return text[0] ? text : "Select &All";
}

} // namespace

std::array<bool, kEditMenuItems> KtEditMenuEnabled(const KtEditFieldState& s)
{
    std::array<bool, kEditMenuItems> on{};
    on[int(KtEditMenuItem::Undo)] = s.editable && s.canUndo;
    on[int(KtEditMenuItem::Cut)] = s.editable && s.hasSelection;
    // Copy leaves the text alone, so it is offered on a read-only field too.
    on[int(KtEditMenuItem::Copy)] = s.hasSelection;
    on[int(KtEditMenuItem::Paste)] = s.editable && s.clipboardHasText;
    on[int(KtEditMenuItem::Delete)] = s.editable && s.hasSelection;
    on[int(KtEditMenuItem::SelectAll)] = !s.empty && !s.allSelected;
    return on;
}

void CAD_EditContextMenu(PfWindow* edit, int x, int y)
{
    auto* field = dynamic_cast<wxTextCtrl*>(KtWx(edit));
    if (!field)
        return;
    long from = 0, to = 0;
    field->GetSelection(&from, &to);
    KtEditFieldState state;
    state.editable = field->IsEditable();
    state.canUndo = field->CanUndo();
    state.hasSelection = from != to;
    state.empty = field->IsEmpty();
    // With five characters, a selection from 0 to 5 is everything; 0 to 4 still offers Select All.
    state.allSelected = !state.empty && from == 0 && to == field->GetLastPosition();
    // The clipboard is opened only for an editable field, as Paste is off otherwise.
    state.clipboardHasText = state.editable && ClipboardHasText();
    const std::array<bool, kEditMenuItems> on = KtEditMenuEnabled(state);

    wxMenu menu;
    const char* labels[kEditMenuItems] = {"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", nullptr};
    const std::string selectAll = SelectAllText();
    for (int k = 0; k < kEditMenuItems; ++k) {
        if (k == int(KtEditMenuItem::SelectAll) || k == int(KtEditMenuItem::Cut))
            menu.AppendSeparator();
        menu.Append(kMenuIds[k], wxString::FromUTF8(labels[k] ? labels[k] : selectAll.c_str()));
        menu.Enable(kMenuIds[k], on[size_t(k)]);
    }
    wxPoint at = wxDefaultPosition;
    // Only -1 for both means "no point": a single -1 is a valid screen coordinate.
    if (x != -1 || y != -1)
        at = field->ScreenToClient(wxPoint(x, y));
    else
        at = wxPoint(field->GetClientSize().x / 2, field->GetClientSize().y);
    // A menu closed without a choice gives an id that matches no case, so nothing happens.
    const int chosen = field->GetPopupMenuSelectionFromUser(menu, at);
    switch (chosen) {
    case wxID_UNDO: field->Undo(); break;
    case wxID_CUT: field->Cut(); break;
    case wxID_COPY: field->Copy(); break;
    case wxID_PASTE: field->Paste(); break;
    case wxID_CLEAR: field->RemoveSelection(); break;
    case wxID_SELECTALL: field->SelectAll(); break;
    default: break;
    }
}
