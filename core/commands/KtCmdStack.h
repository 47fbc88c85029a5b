#pragma once
// The application's stack of nested active commands. The bottom entry is the
// base command, which stays while others run; every other command is pushed
// on the one it interrupts and popped when it ends, so that view, inquiry and
// coordinate-entry commands can run in the middle of a drawing command and
// hand back to it. The stack also keeps the user's snap and lock choice and
// the last draw and edit commands. It owns the commands on it.
#include <cstdint>
#include <memory>
#include <vector>

class KtCmd;
class KtDwg;
class KtKeyboardEntryDlg;
class KtView;

// The most commands the stack holds.
inline constexpr unsigned kCmdStackDepth = 15;
// The last draw command of a new stack.
inline constexpr int kCmdStackFirstDrawCommand = 217;
// The command whose snap choice never carries over.
inline constexpr int kCmdIdNoSnapCarry = 30;
// A command whose tool is the one of the command under it.
inline constexpr int kCmdIdToolFromBelow = 65;
// The user snap of a stack whose default snaps name several modes while
// several snaps at once are off: the word of Snap Off (command kCmdSnapOff).
inline constexpr uint32_t kCmdSnapWordOff = 0x400;
// Keyboard-entry modes: show the window (clear: hide it), and only while a
// keyboard snap mode is on.
inline constexpr unsigned kKeyboardInputShow = 0x1;
inline constexpr unsigned kKeyboardInputIfSnapMode = 0x2;
// The keyboard snap modes of SnapMode: absolute and relative entry.
inline constexpr int32_t kSnapKeyboardAbsolute = 0x800;
inline constexpr int32_t kSnapKeyboardRelative = 0x1000;

class KtCmdStack {
public:
    KtCmdStack();
    virtual ~KtCmdStack();
    KtCmdStack(const KtCmdStack&) = delete;
    KtCmdStack& operator=(const KtCmdStack&) = delete;

    // Installs cmd (owned from here on, also when refused) as the base or
    // on top, and runs its Init and Start; false when it was refused.
    virtual bool Create(int id, int parentId, KtCmd* cmd, int asBase, unsigned wParam, long lParam);
    // Removes the active command, resumes the one below and answers its
    // Pop; 0 with fewer than two commands.
    virtual int Pop(unsigned wParam, long lParam);
    // Puts cmd on top of previous; 0 when the stack is full.
    virtual int Push(KtCmd* previous, KtCmd* cmd, int id);
    virtual int Rubberband(KtView* view, unsigned long flags);
    virtual int Unrubberband(KtView* view, unsigned long flags);
    virtual void OnTableChange(int table, int row, KtDwg* dwg);

    int IsSelectionGrayed() const;
    void InvalidateEntity();
    // A drawing or some of its views are about to go: every command working
    // on them (and every command stacked above such a one) is ended as
    // Escape ends it, a command waiting inside its handler is left to
    // return cancelled, and a base command working on them gives them up
    // and resumes on what remains (null drawing: only the views).
    void EndCommandsOn(const KtDwg* drawing, const std::vector<KtView*>& views);

    int IsKeyboardInput() const { return m_keyboardInput; }
    // The keyboard-entry window; none until keyboard entry was first shown.
    KtKeyboardEntryDlg* GetKeyboardInputDlg() const { return m_keyboardDlg.get(); }
    void SetKeyboardInput(int on) { m_keyboardInput = on; }
    // Shows the keyboard-entry window (mode kKeyboardInputShow; with
    // kKeyboardInputIfSnapMode only while a keyboard snap mode is on) for the
    // active command, or the one under a command 30, when it snaps points
    // in an active drawing; made by the installed maker on first use.
    // Answers 1 when it is shown. Without kKeyboardInputShow it is hidden
    // and the focus given back: 0.
    int EnableKeyboardInput(unsigned mode);
    // Closes the window and forgets it.
    void DestroyKeyboardInput();
    // Passed on to the window when there is one.
    void EnableDeleteLast(int on);
    // The mode last asked of EnableKeyboardInput.
    unsigned GetKeyboardMode() const { return m_keyboardMode; }
    uint32_t GetUserSnap() const { return m_userSnap; }
    void SetUserSnap(uint32_t snap) { m_userSnap = snap; }
    uint32_t GetSavedUserSnap() const { return m_savedUserSnap; }
    void SaveUserSnap(uint32_t snap) { m_savedUserSnap = snap; }
    int GetUserLock() const { return m_userLock; }
    void SetUserLock(int lock) { m_userLock = lock; }
    int GetLastDrawCommand() const { return m_lastDrawCommand; }
    void SetLastDrawCommand(int id) { m_lastDrawCommand = id; }
    int GetLastEditCommand() const { return m_lastEditCommand; }
    void SetLastEditCommand(int id) { m_lastEditCommand = id; }
    int GetBaseCommand() const { return m_baseCommand; }
    void SetBaseCommand(int id) { m_baseCommand = id; }
    KtCmd* GetActiveCommand() const { return m_active; }
    unsigned GetCount() const { return m_count; }
    KtCmd* GetCommandPtr(unsigned index) const { return index < m_count ? m_commands[index] : nullptr; }

private:
    void SetActive(KtCmd* cmd);
    // Unlinks the top command and lets it go (deleted at once or when its
    // running handler returns).
    KtCmd* Unlink();

    int m_keyboardInput = 0;
    unsigned m_keyboardMode = 0;
    std::unique_ptr<KtKeyboardEntryDlg> m_keyboardDlg;
    uint32_t m_userSnap = 0;
    uint32_t m_savedUserSnap = 0;
    int m_userLock = 0;
    int m_lastDrawCommand = kCmdStackFirstDrawCommand;
    int m_lastEditCommand = 0;
    int m_baseCommand = 0;
    KtCmd* m_active = nullptr;
    unsigned m_count = 0;
    KtCmd* m_commands[kCmdStackDepth + 1] = {};
};
