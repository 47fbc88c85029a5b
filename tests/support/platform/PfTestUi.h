#pragma once
// The recording window bridge of every test program: while it lives it is the
// installed bridge; it records what would have reached the user and answers
// as the test tells it.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/PfUi.h"

struct PfTestUiState {
    // What the user answers.
    PfMessageAnswer answer = PfMessageAnswer::Ok; // to every box
    bool tickBox = false;                         // in the do-not-show-again box
    bool hasStatusPane = true;
    bool hasMacroOutput = true;
    std::string folderAnswer; // empty: cancelled
    std::string fileAnswer;   // empty: cancelled
    std::string rowAnswer;    // the text of the row to choose; no such row: cancelled
    int64_t cancelAtStep = -1; // the progress step at which the user cancels; -1: never

    // What reached the user.
    std::vector<PfMessageRequest> boxes;
    std::vector<std::string> dialogs; // do-not-show-again texts
    std::vector<std::string> status;  // "<clear>" where the pane was cleared
    std::vector<std::string> sounds;
    std::string macro;
    int focusRestores = 0;
    std::vector<PfFolderRequest> folders;
    std::vector<PfFileRequest> files;
    std::vector<PfRowRequest> rowChoices;
    std::vector<std::string> progress; // "begin <title> of <total>", "step <done>", "end"

    // The application's windows: "disable", "enable", "front" (with "main"
    // when the window is mainWindow, else "other"); events pumped; the wait cursor.
    PfWindow* mainWindow = nullptr;
    std::vector<std::string> windows;
    int pumps = 0;
    std::vector<bool> waitCursor;
    // The main menu (null: none) and its labels by command id; a label is set
    // only for an id the menu holds.
    PfMenu* menu = nullptr;
    std::map<int, std::string> menuItems;
    int menuRedraws = 0;
    // The forms the clipboard was last given together.
    std::string clipboardText, clipboardCsv;
    // The (type, bytes) forms it was last given by SetClipboardFormats, and
    // whether it takes them.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> clipboardFormats;
    bool clipboardTakes = true;
    // One edit window's text and what replaced its selection; rich text only
    // when richText is set.
    std::string editText;
    std::vector<std::string> selectionReplacements;
    bool richText = false;
    std::string richContent;
    // The display's monitors (none: no display), the window that has the
    // keyboard focus and every window given it.
    std::vector<PfMonitor> monitors;
    PfWindow* focus = nullptr;
    std::vector<PfWindow*> focusGiven;
    // The virtual keys held down (0x11 Ctrl, 0x10 Shift, ...).
    std::vector<int> keysDown;
    // The turns a nested event loop takes, first first: each feeds its
    // events and answers what the turn met. An empty queue ends the loop
    // (Quit), so a wait under test never hangs.
    std::deque<std::function<PfLoopStep()>> loopSteps;
    int loopTurns = 0;
};

class PfTestUi : public PfUi, public PfTestUiState {
public:
    PfTestUi();           // installs itself
    ~PfTestUi() override; // installs the one before again
    PfTestUi(const PfTestUi&) = delete;
    PfTestUi& operator=(const PfTestUi&) = delete;

    // Forgets what was recorded and takes the first answers again.
    void Clear() { static_cast<PfTestUiState&>(*this) = PfTestUiState(); }

    PfMessageAnswer MessageBox(const PfMessageRequest& request) override;
    bool DoNotShowAgain(const std::string& text, const std::string& caption) override;
    void RestoreFocus() override { ++focusRestores; }
    bool HasStatusPane() override { return hasStatusPane; }
    void SetStatusText(const std::string& text) override { status.push_back(text); }
    void ClearStatusText() override { status.push_back("<clear>"); }
    bool HasMacroOutput() override { return hasMacroOutput; }
    void MacroOutput(const std::string& text) override { macro += text; }
    void PlaySound(const char* eventName) override { sounds.push_back(eventName); }
    bool SetClipboardForms(const std::string& text, const std::string& csv) override
    {
        clipboardText = text;
        clipboardCsv = csv;
        return true;
    }
    bool SetClipboardFormats(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& forms) override
    {
        if (!clipboardTakes || forms.empty())
            return false;
        clipboardFormats = forms;
        return true;
    }
    std::string ChooseFolder(const PfFolderRequest& request) override;
    std::string ChooseFile(const PfFileRequest& request) override;
    std::optional<size_t> ChooseRow(const PfRowRequest& request) override;
    void BeginProgress(PfWindow* parent, const std::string& title, int64_t total) override;
    bool StepProgress(int64_t done) override;
    void EndProgress() override { progress.push_back("end"); }
    // Recorded in progress as "window <title>", "window <phase> | <step> |
    // <percent>" and "window closed"; cancelAtStep closes it at that percent.
    void OpenProgressWindow(PfWindow* parent, const std::string& title) override;
    bool UpdateProgressWindow(const std::string& phase, const std::string& step, int percent) override;
    void CloseProgressWindow() override { progress.push_back("window closed"); }
    void EnableWindow(PfWindow* window, bool enable) override;
    void BringToFront(PfWindow* window) override;
    void PumpEvents() override { ++pumps; }
    PfLoopStep NestedLoopStep() override
    {
        ++loopTurns;
        if (loopSteps.empty())
            return PfLoopStep::Quit;
        std::function<PfLoopStep()> step = std::move(loopSteps.front());
        loopSteps.pop_front();
        return step();
    }
    void SetWaitCursor(bool on) override { waitCursor.push_back(on); }
    PfMenu* MainMenu() override { return menu; }
    bool SetMenuItemText(PfMenu* m, int id, const std::string& text) override;
    void RedrawMenuBar() override { ++menuRedraws; }
    std::string GetWindowText(PfWindow*) override { return editText; }
    void SetWindowText(PfWindow*, const std::string& text) override { editText = text; }
    void ReplaceSelection(PfWindow*, const std::string& text) override { selectionReplacements.push_back(text); }
    bool StreamInRichText(PfWindow* window, const std::string& rtf, bool replaceSelection) override;
    bool StreamOutRichText(PfWindow* window, std::string& rtf) override;
    void SetFocus(PfWindow* window) override
    {
        focus = window;
        focusGiven.push_back(window);
    }
    PfWindow* GetFocus() override { return focus; }
    std::vector<PfMonitor> Monitors() override { return monitors; }
    bool IsKeyDown(int virtualKey) override
    {
        for (int key : keysDown)
            if (key == virtualKey)
                return true;
        return false;
    }

private:
    PfUi* m_previous;
};

// A window handle for tests that pass an owner: not null, never looked into.
PfWindow* PfTestWindow();
// A second one, and a menu handle, alike.
PfWindow* PfTestOtherWindow();
PfMenu* PfTestMenu();
