#include "core/dialogs/KtDlgBridge.h"
#include "core/util/KtDlgRunner.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/app.h>

#include <map>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgProgressWindow.h"
#include "core/dialogs/KtDlgWindow.h"
#include "base/lexifile/Lexifile.h"
#include "core/util/KtAppContext.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

wxWindow* wx(PfWindow* window)
{
    return window ? KtWx(window) : nullptr;
}

wxString fromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

std::string toUtf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// The character limits given to edits. The toolkit refuses a whole text
// that is longer than the limit, where the dialogs expect it cut, so the
// bridge cuts first.
std::map<wxWindow*, unsigned>& limits()
{
    static std::map<wxWindow*, unsigned> m;
    return m;
}

wxString withinLimit(wxWindow* w, const wxString& text)
{
    auto it = limits().find(w);
    return it == limits().end() || text.length() <= it->second ? text : text.Left(it->second);
}

// A spinner writes its position into its buddy's text.
class KtUpDown : public wxSpinButton {
public:
    KtUpDown(wxWindow* parent, int id, wxWindow* buddy)
        : wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS), m_buddy(buddy)
    {
        Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
            if (auto* text = dynamic_cast<wxTextCtrl*>(m_buddy))
                text->ChangeValue(wxString::Format("%d", event.GetPosition()));
            event.Skip();
        });
    }

private:
    wxWindow* m_buddy;
};

// ---- The text-input dialogs ----

intptr_t inputProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (CAD_DlgDefProc(dialog, message, wParam, lParam))
        return 1;
    auto* request = reinterpret_cast<PfInputRequest*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
    wxWindow* w = KtWx(dialog);
    auto* edit = dynamic_cast<wxTextCtrl*>(w->FindWindow(kDlgInputEdit));
    switch (message) {
    case KtDlgMsg::InitDialog:
        if (request) {
            if (auto* label = w->FindWindow(kDlgInputLabel))
                label->SetLabel(fromUtf8(request->prompt));
            w->SetLabel(fromUtf8(request->title));
            if (edit) {
                PfUi& ui = PfGetUi();
                ui.SetTextLimit(KtPf(edit), request->maxChars);
                ui.SetWindowText(KtPf(edit), request->text);
                edit->SelectAll();
                edit->SetFocus();
            }
        }
        w->Layout();
        w->Fit();
        CAD_DlgInitialize(dialog, kDlgCenterOnReference);
        return 1;
    case KtDlgMsg::Command: {
        const int id = int(wParam & 0xFFFF);
        if (id != kDlgIdOk && id != kDlgIdCancel && id != kDlgInputEditor)
            return 0;
        if (id != kDlgIdCancel && request && edit) {
            request->text = toUtf8(edit->GetValue());
            if (request->maxChars > 0)
                request->text.resize(PfTextCodec::CharsToBytes(request->text, size_t(request->maxChars)));
        }
        CAD_DlgEnd(dialog, id);
        return 1;
    }
    default: return 0;
    }
}

bool inputLayout(PfWindow* dialog, bool editor)
{
    wxWindow* w = KtWx(dialog);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(w, kDlgInputLabel, wxString()), 0, wxALL | wxEXPAND, 8);
    top->Add(new wxTextCtrl(w, kDlgInputEdit, wxString(), wxDefaultPosition, wxSize(320, -1)), 0,
        wxLEFT | wxRIGHT | wxEXPAND, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(w, kDlgIdOk, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(w, kDlgIdCancel, "Cancel"), 0, wxALL, 4);
    if (editor)
        buttons->Add(new wxButton(w, kDlgInputEditor,
                         wxString::FromUTF8(Kt_LoadString(Kt2_Module(), kKt2IdsEditorButton))),
            0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    return true;
}

bool inputWithEditor(PfWindow* dialog)
{
    return inputLayout(dialog, true);
}

bool inputPlain(PfWindow* dialog)
{
    return inputLayout(dialog, false);
}

// Dialog 197: the two lists side by side under their labels.
bool browseLibrariesLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    w->SetLabel("Browse Libraries");
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto column = [&](int id, const char* label) {
        auto* c = new wxBoxSizer(wxVERTICAL);
        c->Add(new wxStaticText(w, wxID_ANY, label), 0, wxBOTTOM, 4);
        c->Add(new wxListBox(w, id, wxDefaultPosition, wxSize(180, 220), 0, nullptr, wxLB_SINGLE), 1, wxEXPAND);
        lists->Add(c, 1, wxALL | wxEXPAND, 8);
    };
    column(kDlgBrowseLibraryList, "&Libraries:");
    column(kDlgBrowseSymbolList, "&Symbols:");
    top->Add(lists, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(w, kDlgIdOk, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(w, kDlgIdCancel, "Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    return true;
}

// The dialogs of the layers below the toolkit run as the toolkit's own.
class ModalRunner : public KtDlgRunner {
public:
    int RunModal(KtDialog& request) override { return CAD_DlgRunModal(&request); }
};

ModalRunner g_modalRunner;

} // namespace

KtDlgRunner* KtDlgToolkitRunner()
{
    return &g_modalRunner;
}

KtDlgBridge::KtDlgBridge()
{
    Kt2RegisterDialogLayouts();
    if (!KtDlgGetRunner())
        KtDlgSetRunner(&g_modalRunner);
}

PfWindow* KtDlgBridge::GetDlgItem(PfWindow* dialog, int id)
{
    wxWindow* w = wx(dialog);
    if (!w)
        return nullptr;
    wxWindow* found = w->FindWindow(id);
    return found && found != w ? KtPf(found) : nullptr;
}

void KtDlgBridge::SetFocus(PfWindow* window)
{
    if (wxWindow* w = wx(window))
        w->SetFocus();
}

std::string KtDlgBridge::GetWindowText(PfWindow* window)
{
    wxWindow* w = wx(window);
    if (!w)
        return {};
    if (auto* text = dynamic_cast<wxTextCtrl*>(w))
        return toUtf8(text->GetValue());
    if (auto* combo = dynamic_cast<wxComboBox*>(w))
        return toUtf8(combo->GetValue());
    if (auto* choice = dynamic_cast<wxChoice*>(w))
        return toUtf8(choice->GetStringSelection());
    if (auto* drawn = dynamic_cast<wxOwnerDrawnComboBox*>(w))
        return toUtf8(static_cast<wxItemContainer*>(drawn)->GetStringSelection());
    return toUtf8(w->GetLabel());
}

void KtDlgBridge::SetWindowText(PfWindow* window, const std::string& text)
{
    wxWindow* w = wx(window);
    if (!w)
        return;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
        edit->ChangeValue(withinLimit(w, fromUtf8(text)));
    else if (auto* combo = dynamic_cast<wxComboBox*>(w))
        combo->ChangeValue(fromUtf8(text));
    else
        w->SetLabel(fromUtf8(text));
}

std::string KtDlgBridge::GetWindowClass(PfWindow* window)
{
    wxWindow* w = wx(window);
    if (!w)
        return {};
    if (dynamic_cast<wxTextCtrl*>(w))
        return "edit";
    if (dynamic_cast<wxComboBox*>(w) || dynamic_cast<wxChoice*>(w) || dynamic_cast<wxOwnerDrawnComboBox*>(w))
        return "combobox";
    if (dynamic_cast<wxListBox*>(w))
        return "listbox";
    if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxStaticBox*>(w))
        return "static";
    if (dynamic_cast<wxButton*>(w) || dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w))
        return "button";
    if (dynamic_cast<wxSpinButton*>(w))
        return "msctls_updown32";
    return std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str());
}

void KtDlgBridge::SelectAllText(PfWindow* window)
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(wx(window)))
        edit->SelectAll();
    else if (auto* combo = dynamic_cast<wxComboBox*>(wx(window)))
        combo->SelectAll();
}

void KtDlgBridge::SetTextLimit(PfWindow* window, int chars)
{
    // wx counts characters, so a limit never splits one.
    auto* edit = dynamic_cast<wxTextCtrl*>(wx(window));
    if (!edit)
        return;
    if (limits().find(edit) == limits().end())
        edit->Bind(wxEVT_DESTROY, [edit](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == edit)
                limits().erase(edit);
            event.Skip();
        });
    if (chars > 0) {
        limits()[edit] = unsigned(chars);
        edit->ChangeValue(withinLimit(edit, edit->GetValue()));
    } else {
        limits().erase(edit);
    }
    edit->SetMaxLength(chars > 0 ? unsigned(chars) : 0);
}

void KtDlgBridge::SetModified(PfWindow* window, bool modified)
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(wx(window))) {
        if (modified)
            edit->MarkDirty();
        else
            edit->DiscardEdits();
    }
}

void KtDlgBridge::EnableWindow(PfWindow* window, bool enable)
{
    if (wxWindow* w = wx(window))
        w->Enable(enable);
}

bool KtDlgBridge::IsWindowEnabled(PfWindow* window)
{
    wxWindow* w = wx(window);
    return w && w->IsThisEnabled();
}

void KtDlgBridge::ShowWindow(PfWindow* window, bool show)
{
    if (wxWindow* w = wx(window))
        w->Show(show);
}

void KtDlgBridge::Invalidate(PfWindow* window)
{
    if (wxWindow* w = wx(window))
        w->Refresh(false);
}

bool KtDlgBridge::GetCheck(PfWindow* window)
{
    wxWindow* w = wx(window);
    if (auto* check = dynamic_cast<wxCheckBox*>(w))
        return check->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(w))
        return radio->GetValue();
    return false;
}

void KtDlgBridge::SetCheck(PfWindow* window, bool checked)
{
    wxWindow* w = wx(window);
    if (auto* check = dynamic_cast<wxCheckBox*>(w))
        check->SetValue(checked);
    else if (auto* radio = dynamic_cast<wxRadioButton*>(w))
        radio->SetValue(checked);
}

bool KtDlgBridge::SetEntryText(PfWindow* window, int index, const std::string& text)
{
    auto* items = dynamic_cast<wxItemContainer*>(wx(window));
    if (!items || index < 0 || unsigned(index) >= items->GetCount())
        return false;
    const int selection = items->GetSelection();
    items->SetString(unsigned(index), fromUtf8(text));
    items->SetSelection(selection);
    return true;
}

std::optional<std::vector<int>> KtDlgBridge::GetListSelection(PfWindow* window)
{
    auto* list = dynamic_cast<wxListBox*>(wx(window));
    if (!list)
        return std::nullopt;
    wxArrayInt selections;
    list->GetSelections(selections);
    return std::vector<int>(selections.begin(), selections.end());
}

// The item lists: choices, list boxes and the owner-drawn drop-downs, which
// hold their items without being item controls.
void KtDlgBridge::ClearList(PfWindow* window)
{
    if (auto* list = dynamic_cast<wxItemContainer*>(wx(window)))
        list->Clear();
}

int KtDlgBridge::AddListEntry(PfWindow* window, const std::string& text)
{
    auto* list = dynamic_cast<wxItemContainer*>(wx(window));
    return list ? list->Append(fromUtf8(text)) : -1;
}

int KtDlgBridge::GetListIndex(PfWindow* window)
{
    auto* list = dynamic_cast<wxItemContainer*>(wx(window));
    return list ? list->GetSelection() : -1;
}

void KtDlgBridge::SetListIndex(PfWindow* window, int index)
{
    auto* list = dynamic_cast<wxItemContainer*>(wx(window));
    if (!list)
        return;
    if (index >= 0 && unsigned(index) < list->GetCount())
        list->SetSelection(index);
    else
        list->SetSelection(wxNOT_FOUND);
}

PfWindow* KtDlgBridge::CreateUpDown(PfWindow* dialog, int id, PfWindow* buddy, int lower, int upper, int position)
{
    wxWindow* parent = wx(dialog);
    wxWindow* partner = wx(buddy);
    if (!parent || !partner)
        return nullptr;
    auto* spinner = new KtUpDown(partner->GetParent(), id, partner);
    spinner->SetRange(std::min(lower, upper), std::max(lower, upper));
    spinner->SetValue(position);
    if (auto* text = dynamic_cast<wxTextCtrl*>(partner))
        text->ChangeValue(wxString::Format("%d", spinner->GetValue()));
    // Aligned at the right of its buddy.
    if (wxSizer* sizer = partner->GetContainingSizer())
        sizer->Insert(size_t(sizer->GetItemCount()), spinner, 0, wxEXPAND);
    else
        spinner->SetPosition(wxPoint(partner->GetRect().GetRight() + 1, partner->GetPosition().y));
    return KtPf(spinner);
}

int KtDlgBridge::InputText(PfInputRequest& request)
{
    KtDialog run;
    run.idTemplate = request.editorButton ? kDlgInputWithEditor : kDlgInputPlain;
    run.dlgProc = inputProc;
    run.hwndOwner = request.parent;
    run.hwndOwnerDlg = request.parent;
    run.helpId = kDlgInputHelpId;
    run.commandId = KtGetDlgHost().ActiveCommandId();
    run.flags = request.insideCommand ? kDlgInsideCommand : 0;
    run.userData = reinterpret_cast<intptr_t>(&request);
    return CAD_DlgRunModal(&run);
}

void Kt2RegisterDialogLayouts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    KtDlgRegisterLayout(nullptr, kDlgInputWithEditor, inputWithEditor);
    KtDlgRegisterLayout(nullptr, kDlgInputPlain, inputPlain);
    KtDlgRegisterLayout(nullptr, kDlgBrowseLibraries, browseLibrariesLayout);
}

KtDlgBridge::~KtDlgBridge()
{
    if (m_progressWindow)
        m_progressWindow->Detach();
    if (KtDlgGetRunner() == &g_modalRunner)
        KtDlgSetRunner(nullptr);
}

void KtDlgBridge::OpenProgressWindow(PfWindow* parent, const std::string& title)
{
    CloseProgressWindow();
    // Without a parent it belongs to the program's main window. It shows over
    // that window but leaves it the keyboard: what is typed while the work
    // runs waits for the window it was typed into instead of going to the
    // progress window, and Ctrl+Z pressed just after Ctrl+S still undoes.
    wxWindow* owner = wx(parent);
    if (!owner && wxTheApp)
        owner = wxTheApp->GetTopWindow();
    m_progressWindow = new KtDlgProgressWindow(owner, fromUtf8(title), &m_progressWindow);
    if (owner)
        m_progressWindow->CentreOnParent();
    m_progressWindow->ShowWithoutActivating();
}

bool KtDlgBridge::UpdateProgressWindow(const std::string& phase, const std::string& step, int percent)
{
    if (!m_progressWindow)
        return false;
    m_progressWindow->SetTexts(fromUtf8(phase), fromUtf8(step), percent);
    return true;
}

void KtDlgBridge::CloseProgressWindow()
{
    KtDlgProgressWindow* window = m_progressWindow;
    m_progressWindow = nullptr;
    if (window)
        window->Destroy();
}

void KtDlgBridge::PumpEvents()
{
    if (wxTheApp)
        wxTheApp->Yield(true);
}
