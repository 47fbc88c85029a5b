/*
 * Backs an open dialog with plain data, using addresses as window handles: the dialog's is that of
 * m_caption, a control's that of its Control in m_controls. Open copies the layout stored for the
 * dialog's id, so Layout has to come first, and Play hands control to the user callback. The
 * user's actions change the data and then, except for Deselect, send OnCommand to the dialog,
 * which reads and writes the same data through the bridge methods.
 */
#include "tests/support/dialogs/KtDlgFake.h"

#include <utility>

#include "platform/PfTextCodec.h"

namespace dlg_fake {

// The player handed back here is reinstated by the destructor, so fakes that overlap have to be
// destroyed in reverse order.
FakeDialogs::FakeDialogs() : m_playerBefore(KtDlgSetPlayer(this)) {}

FakeDialogs::~FakeDialogs()
{
    KtDlgSetPlayer(m_playerBefore);
}

void FakeDialogs::Layout(int dialogId, std::map<int, Control> controls)
{
    m_layouts[dialogId] = std::move(controls);
}

const Control* FakeDialogs::Find(int id) const
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

std::vector<std::string> FakeDialogs::Texts() const
{
    std::vector<std::string> texts;
    for (const PfMessageRequest& box : boxes)
        texts.push_back(box.text);
    return texts;
}

bool FakeDialogs::Type(int id, const std::string& text)
{
    auto it = m_controls.find(id);
    if (!open || it == m_controls.end() || it->second.kind != Kind::Edit || !it->second.enabled)
        return false;
    Control& edit = it->second;
    // The limit counts characters but substr counts bytes, hence the conversion; a limit of 2
    // turns "abc" into "ab", and 0 takes the text whole.
    edit.text = edit.limit > 0 ? text.substr(0, PfTextCodec::CharsToBytes(text, size_t(edit.limit))) : text;
    // Sent after the text is stored, so that a handler calling GetWindowText gets the new text.
    open->OnCommand(id, kDlgCodeEditChange);
    return true;
}

bool FakeDialogs::Choose(int id, int index)
{
    auto it = m_controls.find(id);
    if (!open || it == m_controls.end() || it->second.kind != Kind::List || !it->second.enabled)
        return false;
    // With three entries 0 to 2 pass; any other index leaves the selection alone and sends no
    // command.
    if (index < 0 || size_t(index) >= it->second.entries.size())
        return false;
    it->second.selection = index;
    open->OnCommand(id, kDlgCodeListSelChange);
    return true;
}

bool FakeDialogs::Click(int id)
{
    auto it = m_controls.find(id);
    if (!open || it == m_controls.end() || !it->second.enabled)
        return false;
    Control& control = it->second;
    // The tick turns before the command goes out, so the handler's GetCheck sees the new state.
    // Edits, lists and statics are refused without a command.
    if (control.kind == Kind::Check)
        control.checked = !control.checked;
    else if (control.kind != Kind::Button)
        return false;
    open->OnCommand(id, 0);
    return true;
}

bool FakeDialogs::Deselect(int id)
{
    auto it = m_controls.find(id);
    if (!open || it == m_controls.end() || it->second.kind != Kind::List)
        return false;
    it->second.selection = -1;
    return true;
}

PfMessageAnswer FakeDialogs::MessageBox(const PfMessageRequest& request)
{
    boxes.push_back(request);
    if (answers.empty())
        return answer;
    // Copied out first, because pop_front destroys the element. With one answer queued, the first
    // box gets it and the second gets the inherited answer.
    const PfMessageAnswer next = answers.front();
    answers.pop_front();
    return next;
}

Control* FakeDialogs::Of(PfWindow* window)
{
    // Map nodes keep their address while entries stay in place, which is what lets an address
    // serve as a handle. Open assigns m_controls anew, so a handle must not be kept from one run
    // to the next.
    for (auto& [id, control] : m_controls)
        if (reinterpret_cast<PfWindow*>(&control) == window)
            return &control;
    return nullptr;
}

int FakeDialogs::IdOf(PfWindow* window) const
{
    for (const auto& [id, control] : m_controls)
        if (reinterpret_cast<const PfWindow*>(&control) == window)
            return id;
    // 0 stands for no control of this dialog, so SetFocus records nothing for a foreign window.
    return 0;
}

PfWindow* FakeDialogs::GetDlgItem(PfWindow* dialog, int id)
{
    // Needs a running dialog: once Play has cleared open, every lookup gives null.
    if (!open || dialog != DialogHandle())
        return nullptr;
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : reinterpret_cast<PfWindow*>(&it->second);
}

void FakeDialogs::SetFocus(PfWindow* window)
{
    PfTestUi::SetFocus(window);
    if (const int id = IdOf(window))
        focusIds.push_back(id);
}

std::string FakeDialogs::GetWindowText(PfWindow* window)
{
    if (window == DialogHandle())
        return m_caption;
    Control* control = Of(window);
    if (!control)
        return {};
    // The selection is used as an index without a range check, so a layout has to give -1 or a
    // valid entry.
    if (control->kind == Kind::List)
        return control->selection >= 0 ? control->entries[size_t(control->selection)] : std::string();
    return control->text;
}

void FakeDialogs::SetWindowText(PfWindow* window, const std::string& text)
{
    // The dialog's own handle is not in m_controls, so it is compared before Of is asked.
    if (window == DialogHandle()) {
        m_caption = text;
        return;
    }
    Control* control = Of(window);
    if (!control)
        return;
    // The same cut as in Type, but no edit-change command follows.
    control->text = control->kind == Kind::Edit && control->limit > 0
        ? text.substr(0, PfTextCodec::CharsToBytes(text, size_t(control->limit)))
        : text;
}

std::string FakeDialogs::GetWindowClass(PfWindow* window)
{
    const Control* control = Of(window);
    if (!control)
        return {};
    switch (control->kind) {
    case Kind::Edit: return "edit";
    case Kind::List: return "combobox";
    // Check boxes and push buttons share one class name, so a caller cannot tell them apart by it.
    case Kind::Check:
    case Kind::Button: return "button";
    case Kind::Static: return "static";
    }
    return {};
}

void FakeDialogs::SetTextLimit(PfWindow* window, int chars)
{
    // A negative limit becomes 0, no limit. Text already in the edit is not shortened; the limit
    // counts from the next Type or SetWindowText.
    if (Control* control = Of(window); control && control->kind == Kind::Edit)
        control->limit = chars > 0 ? chars : 0;
}

void FakeDialogs::EnableWindow(PfWindow* window, bool enable)
{
    PfTestUi::EnableWindow(window, enable);
    if (Control* control = Of(window))
        control->enabled = enable;
}

bool FakeDialogs::IsWindowEnabled(PfWindow* window)
{
    const Control* control = Of(window);
    return control && control->enabled;
}

bool FakeDialogs::GetCheck(PfWindow* window)
{
    const Control* control = Of(window);
    return control && control->checked;
}

void FakeDialogs::SetCheck(PfWindow* window, bool checked)
{
    if (Control* control = Of(window); control && control->kind == Kind::Check)
        control->checked = checked;
}

void FakeDialogs::ClearList(PfWindow* window)
{
    if (Control* control = Of(window); control && control->kind == Kind::List) {
        control->entries.clear();
        // The old index would point past the emptied entries when GetWindowText next uses it.
        control->selection = -1;
    }
}

int FakeDialogs::AddListEntry(PfWindow* window, const std::string& text)
{
    Control* control = Of(window);
    if (!control || control->kind != Kind::List)
        return -1;
    control->entries.push_back(text);
    return int(control->entries.size()) - 1;
}

int FakeDialogs::GetListIndex(PfWindow* window)
{
    const Control* control = Of(window);
    return control && control->kind == Kind::List ? control->selection : -1;
}

void FakeDialogs::SetListIndex(PfWindow* window, int index)
{
    // With two entries, 1 is selected and 2 or -5 clears the choice. Unlike Choose, this sends no
    // command.
    if (Control* control = Of(window); control && control->kind == Kind::List)
        control->selection = index >= 0 && size_t(index) < control->entries.size() ? index : -1;
}

PfWindow* FakeDialogs::Open(KtDlg& dialog)
{
    auto it = m_layouts.find(dialog.GetDialogId());
    if (it == m_layouts.end())
        return nullptr;
    // A copy, so what a run changes never reaches the layout and the next Open starts afresh.
    m_controls = it->second;
    m_caption.clear();
    ++opened;
    open = &dialog;
    return DialogHandle();
}

void FakeDialogs::Play(KtDlg& dialog)
{
    if (user)
        user(*this, dialog);
    // Also reached when no user is set. The command goes straight to the dialog, so the layout
    // needs no Cancel button, and open is still set for the handler's lookups.
    if (!dialog.Ended())
        dialog.OnCommand(kDlgIdCancel, 0);
    // The controls and caption stay, so Find and Caption give the final state until the next Open.
    open = nullptr;
}

} // namespace dlg_fake
