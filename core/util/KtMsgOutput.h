#pragma once
// Where messages of CAD_MsgDispatch reach the user: message boxes, the
// do-not-show-again dialog, the status bar's message pane, the macro output
// window and sounds. The window layer implements it; without one, boxes go to
// PfMessageBox and the panes and the macro echo do not exist.
#include <string>

enum class KtMsgIcon { None, Exclamation, Stop };

struct KtMsgBoxRequest {
    std::string text;
    std::string caption;
    unsigned buttons = 0;     // KtMsgButtons
    KtMsgIcon icon = KtMsgIcon::None;
    bool systemModal = false; // otherwise task-modal
    // No owner window; otherwise the box is owned by the window that has the
    // focus, or by the active window's top child (climbing from a control bar
    // to its frame) while the main window is visible.
    bool ownerless = false;
};

class KtMsgOutput {
public:
    virtual ~KtMsgOutput() = default;

    // Shows a box and answers the button pressed (KtMsgAnswer).
    virtual int MessageBox(const KtMsgBoxRequest& request) = 0;
    // The do-not-show-again dialog (warning icon, the text, the check box
    // "Do not show this message again." and OK); true when the box was ticked.
    virtual bool DoNotShowAgain(const std::string& text, const std::string& caption) = 0;
    // Gives the focus back to the window that had it before the last box.
    virtual void RestoreFocus() {}

    // The status bar's message pane (at most 127 characters; setting the text
    // it already shows does nothing).
    virtual bool HasStatusPane() { return false; }
    virtual void SetStatusText(const std::string& /*text*/) {}
    virtual void ClearStatusText() {}

    // The macro interpreter's output window; absent while there is no macro host.
    virtual bool HasMacroOutput() { return false; }
    virtual void MacroOutput(const std::string& /*text*/) {}

    // Plays an application sound event ("WarningBeep") without waiting.
    virtual void PlaySound(const char* /*eventName*/) {}
};

// Installs output (null: the default) and returns the previous one.
KtMsgOutput* CAD_MsgSetOutput(KtMsgOutput* output);
