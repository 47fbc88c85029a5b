#pragma once
// The headless stand-in of a class dialog's window, for tests of a dialog's
// logic: while it lives it is the window bridge and the dialog player, so a
// dialog's DoModal opens on controls kept here as data (edits with their
// character limit, drop-down lists, check boxes, buttons, statics) and a
// test's user acts on them as a person would (typing, choosing an entry,
// clicking) - a disabled control takes nothing. Message boxes are recorded
// and answered from a queue of answers, then with the bridge's answer.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"
#include "tests/support/platform/PfTestUi.h"

namespace dlg_fake {

enum class Kind { Edit, List, Check, Button, Static };

struct Control {
    Kind kind = Kind::Static;
    std::string text;                 // an edit's text, a label's caption
    std::vector<std::string> entries; // a list's entries
    int selection = -1;               // the list's selected entry; -1: none
    bool enabled = true;
    bool checked = false;
    int limit = 0; // the most characters an edit takes; 0: no limit
};

class FakeDialogs : public PfTestUi, public KtDlgPlayer {
public:
    FakeDialogs();           // installs itself as bridge and as player
    ~FakeDialogs() override; // installs those before again

    // The controls a dialog of that id opens with, by control id (its
    // layout as data); a dialog without one cannot open.
    void Layout(int dialogId, std::map<int, Control> controls);
    // What the user does once a dialog opened: called once per run, with
    // the dialog; when it returns without the dialog ended, the user closes
    // it with Cancel.
    std::function<void(FakeDialogs&, KtDlg&)> user;

    // ---- The user's actions on the open dialog; false when the control is
    // missing, of another kind or disabled ---------------------------------
    // Types text over an edit's text: cut at the edit's limit, at a character.
    bool Type(int id, const std::string& text);
    // Chooses entry index of a list.
    bool Choose(int id, int index);
    // Clicks a check box (its tick turns) or a button.
    bool Click(int id);
    // A list loses its choice without any command reaching the dialog, as
    // when a program clears it; a person cannot clear a drop-down list.
    bool Deselect(int id);

    // ---- What the dialog shows ------------------------------------------
    const Control* Find(int id) const;
    const std::string& Caption() const { return m_caption; }
    // The control ids given the keyboard focus, in order.
    std::vector<int> focusIds;
    // The texts of the message boxes shown, in order.
    std::vector<std::string> Texts() const;
    // The answers of the next boxes, first first; then PfTestUi's answer.
    std::deque<PfMessageAnswer> answers;
    // How many dialogs opened, and the one open now (null between runs).
    int opened = 0;
    KtDlg* open = nullptr;

    // ---- The window bridge -------------------------------------------------
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override;
    PfWindow* GetDlgItem(PfWindow* dialog, int id) override;
    void SetFocus(PfWindow* window) override;
    std::string GetWindowText(PfWindow* window) override;
    void SetWindowText(PfWindow* window, const std::string& text) override;
    std::string GetWindowClass(PfWindow* window) override;
    void SetTextLimit(PfWindow* window, int chars) override;
    void EnableWindow(PfWindow* window, bool enable) override;
    bool IsWindowEnabled(PfWindow* window) override;
    bool GetCheck(PfWindow* window) override;
    void SetCheck(PfWindow* window, bool checked) override;
    void ClearList(PfWindow* window) override;
    int AddListEntry(PfWindow* window, const std::string& text) override;
    int GetListIndex(PfWindow* window) override;
    void SetListIndex(PfWindow* window, int index) override;

    // ---- The player --------------------------------------------------------
    PfWindow* Open(KtDlg& dialog) override;
    void Play(KtDlg& dialog) override;

private:
    PfWindow* DialogHandle() { return reinterpret_cast<PfWindow*>(&m_caption); }
    Control* Of(PfWindow* window);
    int IdOf(PfWindow* window) const;

    std::map<int, std::map<int, Control>> m_layouts;
    std::map<int, Control> m_controls; // of the open dialog
    std::string m_caption;
    KtDlgPlayer* m_playerBefore = nullptr;
};

} // namespace dlg_fake
