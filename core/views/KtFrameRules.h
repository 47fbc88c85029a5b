#pragma once
// The decisions of the main and child frames that need no window: the
// drawing window's title, the window-system command ids, the keys that
// single-document mode swallows, the status text of a menu item, the
// auto-save timer's conditions, the symbol-change notice of another program,
// the macro texts the frame is sent, and the end of the desktop session.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KtApp;

// ---- Titles ----------------------------------------------------------------

struct KtFrameTitleParts {
    std::string document;   // the document's title
    int windowNumber = 0;   // the frame's number among the document's frames
    std::string comment;    // the active view's title comment
    bool readOnly = false;  // the drawing is read-only
    bool modified = false;
    std::string readOnlyMark = " (RO)"; // message 8760 as the program has it
};
// The document's title, ":n" for a window number above 0, the comment, the
// read-only mark, and " *" for a modified document.
std::string KtFrameTitle(const KtFrameTitleParts& parts);

// ---- Window-system commands ------------------------------------------------

// The window-system codes of the desktop's window menu.
inline constexpr int kScSize = 0xF000;
inline constexpr int kScMove = 0xF010;
inline constexpr int kScMinimize = 0xF020;
inline constexpr int kScMaximize = 0xF030;
inline constexpr int kScNextWindow = 0xF040;
inline constexpr int kScPrevWindow = 0xF050;
inline constexpr int kScClose = 0xF060;
inline constexpr int kScRestore = 0xF120;
// Menus, tool buttons and macros carry them as command ids 10000 lower.
inline constexpr int kSysCommandIdOffset = 10000;

// The window-system code a command id stands for (51440 -> SC_SIZE, ...,
// 51728 -> SC_RESTORE); 0 for every other id.
int KtSysCommandOfId(int id);
// A window-system code itself (SC_SIZE ... SC_RESTORE).
bool KtIsSysCommand(int code);

// The command at the bottom of the stack when the stack names none (select).
int KtFrameDefaultBaseCommand();

// ---- Keys ------------------------------------------------------------------

inline constexpr uint32_t kVkF4 = 0x73;
inline constexpr uint32_t kVkF6 = 0x75;
// In single-document mode every key-down of F4 and F6 is swallowed, with or
// without Ctrl, so that the drawing window is neither closed nor switched.
bool KtSdiSwallowsKey(bool singleDocument, bool keyDown, uint32_t virtualKey);

// ---- Accelerator tables --------------------------------------------------

// One key of an accelerator table.
struct KtAccelerator {
    uint32_t key = 0; // the virtual-key code
    bool ctrl = false, shift = false, alt = false;
    int id = 0; // the command id
    bool operator==(const KtAccelerator&) const = default;
};
// The most rows one table may hold; a longer table is refused whole.
inline constexpr size_t kMaxAccelerators = 512;
// The rows of table in an accelerator text ("table<TAB>key<TAB>id" lines,
// "#" comments and blank lines skipped); nullopt when a row of that table
// is damaged (an unknown key, an id that is no number from 1 to 65535,
// too many rows), so that a damaged table never half works.
std::optional<std::vector<KtAccelerator>> KtParseAcceleratorTable(std::string_view text, std::string_view table);
// The key (virtual-key code and Ctrl, Shift and Alt) is in the table.
bool KtAcceleratorMatches(const std::vector<KtAccelerator>& table, uint32_t key, bool ctrl, bool shift, bool alt);
// The command id of the key in the table; 0 when the table has no such key.
int KtAcceleratorCommand(const std::vector<KtAccelerator>& table, uint32_t key, bool ctrl, bool shift, bool alt);
// The command a key press starts from a frame's keys: the drawing
// window's (while one is active), then the main window's; 0 for none. A
// Ctrl+Shift key the user has bound to a shortcut of their own
// (userShortcut) is the shortcut's, whatever the tables hold.
int KtFrameKeyCommand(const std::vector<KtAccelerator>& view, const std::vector<KtAccelerator>& frame,
    bool viewActive, uint32_t key, bool ctrl, bool shift, bool alt, bool userShortcut);
// The core's accelerator table of that name (empty for a name it does not hold).
std::vector<KtAccelerator> KtCoreAcceleratorTable(std::string_view table);
// The keys of the table a program names: its own rows of that name in
// programText (its accelerator resources), else the core's table of that
// name, else the core's table coreTable, whose keys a program keeps when it
// names a table of its own without giving it keys.
std::vector<KtAccelerator> KtProgramAcceleratorTable(
    std::string_view programText, std::string_view table, std::string_view coreTable);

// ---- Menus -----------------------------------------------------------------

// What the status bar shows while a command's menu item is highlighted:
// message 9630 with the reason when the command is disabled now (source 0,
// the menu; a command's tip asks as source 5), else the command's prompt.
// The id is a command id, not a window-system code.
std::string KtMenuSelectStatus(KtApp& app, int id, int source = 0);

// ---- Auto-save -------------------------------------------------------------

// The auto-save timer's period.
inline constexpr int kAutoSaveMilliseconds = 15000;
// The timer acts only while the frame is not minimised, the active command
// is one that allows it (command flag 0x2) and no window holds the mouse.
bool KtAutoSaveMayRun(bool minimized, uint32_t activeCommandFlags, bool mouseCaptured);

// ---- Texts of other programs -----------------------------------------------

// A symbol-change notice: "<kind + 1 as one character><number, decimal,
// blanks before it>\n<symbol name>".
struct KtSymbolNotice {
    int kind = 0;
    int number = 0;
    std::string name;
    bool operator==(const KtSymbolNotice&) const = default;
};
// The longest notice a sender can make (the name and the rest), in bytes.
inline constexpr size_t kMaxSymbolNotice = 1023;
// nullopt for a text that is longer, has no line break after its first
// character, a first character 0, a number that is no decimal integer (or
// does not fit), or a name that is not UTF-8 text without control
// characters.
std::optional<KtSymbolNotice> KtParseSymbolNotice(std::string_view text);

// Flag of a macro request: a second text follows the first.
inline constexpr uint32_t kMacroRequestSecond = 0x100;
// The answer to a request whose second text is missing.
inline constexpr long kMacroRequestNoText = 3;
// The longest macro text the frame takes, in bytes.
inline constexpr size_t kMaxMacroRequestText = 32768;
// A macro text to queue (WM_USER + 1): kMacroRequestNoText for a missing
// text with flag 0x100; 0 (nothing queued) for every other text while the
// program has no macro host, for texts longer than kMaxMacroRequestText and
// for texts that are not UTF-8.
long KtFrameMacroRequest(uint32_t flags, const char* text, const char* second);

// ---- The end of the desktop session ----------------------------------------

// What ending the session asks of the frame and the program.
class KtFrameSession {
public:
    virtual ~KtFrameSession() = default;
    // The frame is already being destroyed.
    virtual bool IsDestroying() { return false; }
    // Every modified document was saved or given up; false: the user cancelled.
    virtual bool SaveAllModified() { return true; }
    // The AutoExit macro's answer (3 cancels); no macro host: 0.
    virtual int AutoExit() { return 0; }
    // A macro editor window refuses to close.
    virtual bool MacroEditorRefuses() { return false; }
    virtual void StoreDocMaximized() {}
    // Hides the program and destroys the frame.
    virtual void EndSession() {}
};
// The session may end (1) or not (0): ends the running commands down to the
// base command, refusing with message 9741 while a modal dialog (command 30)
// runs; then the documents, the AutoExit macro and the macro editor.
int KtFrameQueryEndSession(KtApp& app, KtFrameSession& session);

// ---- Window menus and the desktop ------------------------------------------

// The toolkit keeps menu ids below 32767: the items of a window menu carry
// the window-system code without its top bit. The code of such an id; 0 for
// every other id.
int KtSysCommandOfWxId(int id);
// A window-system item of a frame's window menu is greyed: size, move and
// maximise while the window is maximised, minimise while it is minimised,
// restore while it is neither.
bool KtSysMenuItemGreyed(int code, bool maximized, bool minimized);
// The commands of the window menu's list of drawing windows (381 to 385).
bool KtIsWindowListCommand(int id);

// The desktop's power events and the frame's answers: a suspend may always
// happen (1); every other event answers 0.
inline constexpr int kPbtQuerySuspend = 0x0000;
inline constexpr int kPbtResumeSuspend = 0x0007;
long KtPowerBroadcastAnswer(int event);

// The icon of a maximised drawing window in the menu bar (window
// coordinates of the main frame): x from the frame width to the frame width
// plus the menu height, y from the frame height plus the caption height
// minus 2 to below the frame height plus the caption height plus the menu
// height (the frame sizes are the border's).
bool KtMenuBarIconHit(int frameWidth, int frameHeight, int captionHeight, int menuHeight, int x, int y);
// The oldest desktop whose menu bar icon still closes a drawing window on a
// double click (major * 256 + minor).
inline constexpr int kNcIconCloseBelowVersion = 863;
