#pragma once
// The base of the drawing core's modal dialogs written as classes: a dialog
// id, its parent and its flags; it runs through the dialog toolkit inside the
// active command (no dialog command is pushed, the command keeps running),
// builds its controls itself and routes each command to the hook of its
// control, OK and Cancel closing it.
#include <cstdint>
#include <functional>
#include <map>

#include "core/util/KtDialog.h"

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

    int GetDialogId() const { return m_id; }
    PfWindow* GetParent() const { return m_parent; }
    uint32_t GetFlags() const { return m_flags; }
    // The dialog's window while it runs, else null.
    PfWindow* GetWindow() const { return m_window; }

    void SetCommandHook(int controlId, CommandHook hook);

    // A command of control id: its hook when it has one, else OK and Cancel
    // close the dialog; true when handled.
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

private:
    static intptr_t Proc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);
    static bool Layout(PfWindow* dialog);

    int m_id;
    PfWindow* m_parent;
    uint32_t m_flags;
    PfWindow* m_window = nullptr;
    std::map<int, CommandHook> m_hooks;
};
