#pragma once
// The base of the drawing core's modal dialogs written as classes: a dialog
// id, its parent and its flags; it runs through the dialog toolkit inside the
// active command (no dialog command is pushed, the command keeps running),
// builds its controls itself and routes each command to the hook of its
// control, OK and Cancel closing it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/util/KtDialog.h"

class KtDlg;
class KtGePoint3d;

// The code of a Command (its high word) an edit control sends when its text
// changed.
inline constexpr int kDlgCodeEditChange = 0x0300;

// Plays class dialogs without the toolkit, for tests of their logic: while
// one is installed, DoModal opens the dialog on the player's window handle
// (its controls answered by the installed window bridge) instead of a
// toolkit window, and the player acts as the user until the dialog ends.
class KtDlgPlayer {
public:
    virtual ~KtDlgPlayer() = default;
    // The handle the dialog opens on; null: it cannot open (Cancel).
    virtual PfWindow* Open(KtDlg& dialog) = 0;
    // Acts as the user on the open dialog; returns when it ended, or when
    // the user has nothing more to do (the dialog is then cancelled).
    virtual void Play(KtDlg& dialog) = 0;
};
// Installs player (null: the toolkit runs the dialogs) and returns the one
// installed before.
KtDlgPlayer* KtDlgSetPlayer(KtDlgPlayer* player);

// What a one-line field that holds at most limit characters takes of a
// pasted text while it keeps kept characters: the text up to its first line
// break, invalid bytes replaced, cut at a character to the room left.
std::string KtDlgPasteRoom(const std::string& pasted, size_t kept, size_t limit);

// What the list tool bar's Save, Print and Copy do to a list of the
// list-view grid, installed by the layer that holds the grid's export and
// print; an action not installed leaves its button greyed.
struct KtDlgListActions {
    void (*save)(PfWindow* list) = nullptr;
    void (*print)(PfWindow* list, const std::string& title) = nullptr;
    void (*copy)(PfWindow* list) = nullptr;
};
// Installs actions and answers those installed before.
KtDlgListActions KtDlgSetListActions(KtDlgListActions actions);

// The list tool bar's buttons.
inline constexpr int kDlgListSave = 114;
inline constexpr int kDlgListPrint = 117;
inline constexpr int kDlgListCopy = 145;

class KtDlg {
public:
    // A hook of one control's commands (the notification code is the high
    // word of the command); true when it handled the command.
    using CommandHook = std::function<bool(int code)>;

    KtDlg(int dialogId, PfWindow* parent, uint32_t flags = 0);
    virtual ~KtDlg();
    KtDlg(const KtDlg&) = delete;
    KtDlg& operator=(const KtDlg&) = delete;

    // Hides the tooltip and runs the dialog: kDlgIdOk or kDlgIdCancel (also
    // when it could not be opened).
    virtual int DoModal();
    // The request DoModal hands the toolkit.
    KtDialog Request() const;
    // Makes the dialog as a modeless window over owner (null: the main
    // window), hidden, its controls made and initialised; it stays until
    // DestroyModeless or the object goes. False when it cannot be made.
    bool CreateModeless(PfWindow* owner);
    void DestroyModeless();
    bool IsModeless() const { return m_modeless; }
    // Shows or hides the modeless window.
    void ShowModeless(bool show);
    bool IsModelessShown() const;

    int GetDialogId() const { return m_id; }
    PfWindow* GetParent() const { return m_parent; }
    uint32_t GetFlags() const { return m_flags; }
    // The dialog's window while it runs, else null.
    PfWindow* GetWindow() const { return m_window; }

    void SetCommandHook(int controlId, CommandHook hook);

    // ---- The controls of the open dialog by id; without the window or the
    // control each does nothing and answers empty, false or whenAbsent ----
    // The text of a control; with maxChars above 0 at most that many
    // characters (code points) can be typed, and a longer text is cut at a
    // character. No flag is defined yet.
    void SetText(int id, const std::string& text, int maxChars = 0, uint32_t flags = 0);
    std::string GetText(int id) const;
    // No text, or only blanks.
    bool IsEmpty(int id) const;
    void Enable(int id) { Enable(id, true); }
    void Enable(int id, bool on);
    void Disable(int id) { Enable(id, false); }
    bool IsEnabled(int id) const;
    void SetCheckBox(int id, bool on);
    bool GetCheckBox(int id, bool whenAbsent = false) const;
    // An error box with text (flags: the message flags; 0 the error box)
    // owned by the dialog, then the keyboard focus on the control.
    void ShowError(int id, const std::string& text, uint32_t flags = 0);
    // The dialog's caption.
    void SetCaption(const std::string& text);
    // The control's text read as a number of type (the CAD_Fmt.h codes): as
    // CAD_DlgParNumber (a text that does not parse is told, the field keeps
    // the focus), except that an empty field sets value to 0 and answers
    // false without a message.
    bool Parse(int id, uint32_t type, double& value) const;
    // Writes value (or a point's coordinates) formatted in type with the
    // format flags into the control; false without the window or control.
    bool Format(int id, uint32_t type, unsigned flags, double value);
    bool Format(int id, uint32_t type, unsigned flags, const KtGePoint3d& point);
    // The control itself; null without the window or the control.
    PfWindow* Item(int id) const;

    // The dialog ended (OK or Cancel) and with which result.
    bool Ended() const { return m_ended; }
    int EndResult() const { return m_endResult; }

    // The list tool bar toolBarId (whose buttons are Save, Print and Copy)
    // acts on list listId; its buttons are then enabled as the installed
    // actions allow.
    void InitSavePrintCopy(int toolBarId, int listId);
    // Enables or disables the three buttons (one without its action stays
    // greyed).
    void EnableSavePrintCopy(bool enable);

    // A command of control id: its hook when it has one, then the list tool
    // bar's Save, Print and Copy, else OK and Cancel close the dialog; true
    // when handled.
    virtual bool OnCommand(int id, int code);
    virtual void OnOK();
    virtual void OnCancel();

protected:
    // Makes the controls inside window; the default takes the layout
    // registered for the dialog id. False: the dialog does not open.
    virtual bool CreateControls(PfWindow* window);
    // Grips off in the active drawing, the toolkit's initialisation (saved
    // position when the flags ask for it); true.
    virtual bool OnInitDialog();
    // The window is going; its controls still exist.
    virtual void OnDestroy() {}
    // Any other message of the procedure; true when handled.
    virtual bool OnMessage(KtDlgMsg /*message*/, intptr_t /*wParam*/, intptr_t /*lParam*/) { return false; }
    // Closes the dialog with result.
    void End(int result);

private:
    int Played(KtDlgPlayer& player);

    static intptr_t Proc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);
    static intptr_t ModelessProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);
    intptr_t Dispatch(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);
    static bool Layout(PfWindow* dialog);

    int m_id;
    PfWindow* m_parent;
    uint32_t m_flags;
    PfWindow* m_window = nullptr;
    std::map<int, CommandHook> m_hooks;
    bool m_played = false;
    bool m_modeless = false;
    bool m_ended = false;
    int m_endResult = kDlgIdCancel;
    int m_idToolBar = 0;
    int m_idList = 0;
};
