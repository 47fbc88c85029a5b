#pragma once
// The window bridge: everything code below the window layer asks of a window
// (message boxes, the status pane, the macro output, sounds, the folder, file
// and list choosers, progress). The window layer installs its implementation
// once at start-up; tests install a recording one. While none is installed,
// the defaults of this class answer: boxes go to standard error with their
// default answer, there is no status pane, macro output or sound, every
// chooser is cancelled and progress is never cancelled.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PfGdiTypes.h"
#include "platform/PfImage.h"
#include "platform/PfMessage.h"
#include "platform/PfWindow.h"

// A menu of the window layer as code below it names one: opaque, like PfWindow.
class PfMenu;

// A mouse cursor the window layer made from a picture; it goes with its owner.
// What one turn of a nested event loop met: nothing queued (idle work may
// run), one event handled, a close request of the main frame, or the end of
// the application.
enum class PfLoopStep { Idle, Handled, CloseRequest, Quit };

class PfCursor {
public:
    virtual ~PfCursor() = default;
};

struct PfFolderRequest {
    PfWindow* parent = nullptr;
    std::string title;
    std::string startFolder;
};

struct PfFileRequest {
    PfWindow* parent = nullptr;
    std::string title;
    std::string startFolder;
    std::string fileName; // proposed
    // Pairs of description and patterns: "Drawings (*.vdg)|*.vdg|All files|*".
    std::string filter;
    bool save = false; // a file to write, rather than one to open
    // Appended to a chosen name without an ending (".jpg"); empty: none.
    std::string defaultExtension;
    // A save asks before it names an existing file.
    bool overwritePrompt = false;
};

// One line of text to ask for.
struct PfInputRequest {
    PfWindow* parent = nullptr;
    std::string title;
    std::string prompt;
    std::string text;      // the initial text, then the answer
    int maxChars = 0;      // the most characters the answer may hold; 0: no limit
    bool editorButton = true; // offer the "&Editor" button
    bool insideCommand = false; // runs inside the active command
};

// One monitor of the display, in screen pixels.
struct PfMonitor {
    PfRect whole;
    PfRect work;
};

// One row of a list to choose ("Select a Greenhouse").
struct PfRowRequest {
    PfWindow* parent = nullptr;
    std::string caption; // empty: the chooser's own title
    std::vector<std::string> rows;
    // Shown as a warning when OK is pressed without a row; the chooser stays open.
    std::string noSelectionText;
};

class PfUi {
public:
    virtual ~PfUi() = default;

    // ---- Boxes -----------------------------------------------------------
    virtual PfMessageAnswer MessageBox(const PfMessageRequest& request);
    // The do-not-show-again box: the warning icon, the text, the check box
    // "Do not show this message again." and OK. True when the box was ticked.
    virtual bool DoNotShowAgain(const std::string& text, const std::string& caption);
    // Gives the focus back to the window that had it before the last box.
    virtual void RestoreFocus() {}

    // ---- The status bar's message pane (at most 127 characters; setting the
    // text it already shows does nothing) ----------------------------------
    virtual bool HasStatusPane() { return false; }
    virtual void SetStatusText(const std::string& /*text*/) {}
    virtual void ClearStatusText() {}

    // ---- The macro interpreter's output window; absent while there is no
    // macro host -------------------------------------------------------------
    virtual bool HasMacroOutput() { return false; }
    virtual void MacroOutput(const std::string& /*text*/) {}

    // The Escape key is held down now, read from the keyboard itself rather
    // than from queued events (a busy loop polls it); false where the bridge
    // cannot tell.
    virtual bool IsEscapeDown() { return false; }
    // The key of a Windows virtual-key number (0x1B Escape, 0x20 space, 0x03
    // Ctrl+Break, 0x01 to 0x04 the mouse buttons) is held down now, from the
    // display server's key map; false where the bridge cannot tell.
    virtual bool IsKeyDown(int /*virtualKey*/) { return false; }
    // The desktop's window background colour as RGB, red in the low byte.
    virtual uint32_t DesktopWindowColor() { return 0xFFFFFF; }
    // The desktop's colour of an active window's border as RGB, red in the
    // low byte.
    virtual uint32_t ActiveBorderColor() { return 0xB4B4B4; }
    // The clipboard's plain text as UTF-8 bytes; false when the clipboard
    // cannot be opened or holds no plain text (text then empty).
    virtual bool GetClipboardText(std::string& text)
    {
        text.clear();
        return false;
    }
    virtual bool HasClipboardText() { return false; }
    // Puts text on the clipboard as plain text; false when it cannot.
    virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
    // Puts both forms on the clipboard together, replacing what it held:
    // text as plain text, csv as "text/csv"; false when it cannot.
    virtual bool SetClipboardForms(const std::string& /*text*/, const std::string& /*csv*/) { return false; }
    // Puts every (MIME type, bytes) form on the clipboard together,
    // replacing what it held, the first as the preferred one; "text/plain"
    // is UTF-8 text. False when it cannot, or for no form.
    virtual bool SetClipboardFormats(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& /*forms*/)
    {
        return false;
    }
    // Drops the key presses and releases queued for the program's windows
    // and not yet handled, so that keys the user pressed to stop a long
    // drawing do not reach the command afterwards.
    virtual void PurgeKeyEvents() {}

    // Plays an application sound event ("WarningBeep") without waiting.
    virtual void PlaySound(const char* /*eventName*/) {}

    // ---- Choosers: the chosen folder or file, empty when cancelled; the
    // chosen row, none when cancelled ----------------------------------------
    virtual std::string ChooseFolder(const PfFolderRequest& /*request*/) { return {}; }
    virtual std::string ChooseFile(const PfFileRequest& /*request*/) { return {}; }
    virtual std::optional<size_t> ChooseRow(const PfRowRequest& /*request*/) { return std::nullopt; }

    // ---- Pictures of windows: the window renders what it shows into image,
    // off screen (the screen is never read back); false when it cannot. ----
    virtual bool RenderWindowImage(PfWindow* /*window*/, PfImage& /*image*/) { return false; }

    // ---- Progress of one long job: total steps, then the steps done; false
    // when the user cancelled. Prefer PfProgress. --------------------------
    virtual void BeginProgress(PfWindow* /*parent*/, const std::string& /*title*/, int64_t /*total*/) {}
    virtual bool StepProgress(int64_t /*done*/) { return true; }
    virtual void EndProgress() {}
    // ---- A progress window of its own, modeless and owned by parent: a
    // phase line, a step line and a bar from 0 to 100. Escape or its close
    // box takes it away, and the next update then answers false; the work
    // that shows it goes on. Without a window layer there is none. ---------
    virtual void OpenProgressWindow(PfWindow* /*parent*/, const std::string& /*title*/) {}
    virtual bool UpdateProgressWindow(const std::string& /*phase*/, const std::string& /*step*/, int /*percent*/)
    {
        return true;
    }
    virtual void CloseProgressWindow() {}

    // ---- The application's own windows while it waits for another program --
    virtual void EnableWindow(PfWindow* /*window*/, bool /*enable*/) {}
    // Brings a window to the front and shows it normally.
    virtual void BringToFront(PfWindow* /*window*/) {}
    // Handles the events that are waiting and returns at once.
    virtual void PumpEvents() {}
    // One turn of a nested event loop that a modal wait of the model layer
    // runs: handles at most one queued event and tells what it was. Without
    // a window layer there is nothing to wait for, so the wait ends.
    virtual PfLoopStep NestedLoopStep() { return PfLoopStep::Quit; }
    // The wait cursor, shown from true until false.
    virtual void SetWaitCursor(bool /*on*/) {}

    // ---- Cursors: one made of a picture (transparent pixels let the window
    // show through) with its hot spot, null when the layer makes none; and
    // the cursor shown over a window (null: the window's default) ---------
    virtual std::unique_ptr<PfCursor> CreateCursor(const PfImage& /*picture*/, int /*hotX*/, int /*hotY*/)
    {
        return nullptr;
    }
    virtual void SetWindowCursor(PfWindow* /*window*/, const PfCursor* /*cursor*/) {}

    // ---- Menus: the main window's menu (null while there is none), an
    // item's label by command id (false when the menu has no such item) ----
    virtual PfMenu* MainMenu() { return nullptr; }
    virtual bool SetMenuItemText(PfMenu* /*menu*/, int /*id*/, const std::string& /*text*/) { return false; }
    virtual void RedrawMenuBar() {}

    // ---- Dialog items: the control of a dialog by its id (null when the
    // dialog has none), and giving a window the keyboard focus ----------
    virtual PfWindow* GetDlgItem(PfWindow* /*dialog*/, int /*id*/) { return nullptr; }
    virtual void SetFocus(PfWindow* /*window*/) {}
    // The window of this program that has the keyboard focus; null: none.
    virtual PfWindow* GetFocus() { return nullptr; }

    // ---- Monitors, the primary one first: the whole area and the work
    // area (without panels and docks) of each; none without a display -----
    virtual std::vector<PfMonitor> Monitors() { return {}; }

    // ---- Controls of dialogs beyond their text. A control answers as its
    // kind does: an edit its text, a choice or combo box its entries, a list
    // box its selection, a check or radio button its tick. The defaults know
    // no control. ------------------------------------------------------------
    // The kind of a control, compared without case by callers: "edit",
    // "static", "combobox", "listbox", "button"; empty for none.
    virtual std::string GetWindowClass(PfWindow* /*window*/) { return {}; }
    // Selects the whole text of an edit control.
    virtual void SelectAllText(PfWindow* /*window*/) {}
    // At most chars characters may be typed into an edit control.
    virtual void SetTextLimit(PfWindow* /*window*/, int /*chars*/) {}
    virtual void SetModified(PfWindow* /*window*/, bool /*modified*/) {}
    virtual bool IsWindowEnabled(PfWindow* /*window*/) { return false; }
    virtual void ShowWindow(PfWindow* /*window*/, bool /*show*/) {}
    // Repaints a window later, without erasing it first.
    virtual void Invalidate(PfWindow* /*window*/) {}
    virtual bool GetCheck(PfWindow* /*window*/) { return false; }
    virtual void SetCheck(PfWindow* /*window*/, bool /*checked*/) {}
    // Replaces entry index of a choice or combo box, keeping its selection;
    // false when there is no such entry.
    virtual bool SetEntryText(PfWindow* /*window*/, int /*index*/, const std::string& /*text*/) { return false; }
    // The selected entries of a multi-selection list box; none when the
    // window gives no selection.
    virtual std::optional<std::vector<int>> GetListSelection(PfWindow* /*window*/) { return std::nullopt; }
    // A single-selection list box: emptied, an entry added at the end (its
    // index; -1 when it cannot be), the selected entry (-1: none) and the
    // selection set (-1: none). A change of the selection by the user reaches
    // the dialog as a command of the list with code 1 (kDlgCodeListSelChange).
    virtual void ClearList(PfWindow* /*window*/) {}
    virtual int AddListEntry(PfWindow* /*window*/, const std::string& /*text*/) { return -1; }
    virtual int GetListIndex(PfWindow* /*window*/) { return -1; }
    virtual void SetListIndex(PfWindow* /*window*/, int /*index*/) {}
    // An up-down spinner with id beside control buddy of dialog, writing its
    // position into the buddy's text; null when it cannot be made.
    virtual PfWindow* CreateUpDown(PfWindow* /*dialog*/, int /*id*/, PfWindow* /*buddy*/, int /*lower*/, int /*upper*/,
        int /*position*/)
    {
        return nullptr;
    }

    // ---- One line of text asked of the user (the text-input dialogs) -------
    // Answers the button that closed the dialog: 1 OK, 2 Cancel, the editor
    // button's id, or 3 when the dialog could not run; text holds the answer
    // after OK and after the editor button.
    virtual int InputText(PfInputRequest& /*request*/) { return 3; }

    // ---- Edit windows: the whole text, or the selection replaced ----------
    virtual std::string GetWindowText(PfWindow* /*window*/) { return {}; }
    virtual void SetWindowText(PfWindow* /*window*/, const std::string& /*text*/) {}
    virtual void ReplaceSelection(PfWindow* /*window*/, const std::string& /*text*/) {}
    // Rich text in and out of a rich-edit window; false when the window takes
    // no rich text (as here, until the rich-text editor fills these in).
    virtual bool StreamInRichText(PfWindow* /*window*/, const std::string& /*rtf*/, bool /*replaceSelection*/) { return false; }
    virtual bool StreamOutRichText(PfWindow* /*window*/, std::string& /*rtf*/) { return false; }
};

// Installs ui (null: the defaults) and returns the one installed before.
PfUi* PfSetUi(PfUi* ui);
// The installed bridge, else the defaults.
PfUi& PfGetUi();

// The user's actions (a command, a key, a click). The window layer ends one
// each time its event loop has handled what the user did and waits for more;
// code below it compares two counts to tell whether two things happened in
// one action. Without a window layer the whole run is one action.
void PfEndUserAction();
uint64_t PfUserActionCount();

// The wait cursor for the life of a scope, also when it is left by an
// exception.
class PfWaitCursor {
public:
    PfWaitCursor();
    ~PfWaitCursor();
    PfWaitCursor(const PfWaitCursor&) = delete;
    PfWaitCursor& operator=(const PfWaitCursor&) = delete;

private:
    PfUi& m_ui; // the one that showed it takes it away
};

// The progress of one scope: begun on construction, ended when it goes.
class PfProgress {
public:
    PfProgress(PfWindow* parent, const std::string& title, int64_t total);
    ~PfProgress();
    PfProgress(const PfProgress&) = delete;
    PfProgress& operator=(const PfProgress&) = delete;

    // False when the user cancelled.
    bool Step(int64_t done) { return m_ui.StepProgress(done); }

private:
    PfUi& m_ui; // the one that began it ends it
};
