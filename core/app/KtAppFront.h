#pragma once
// What the application object's start-up, main loop and shut-down ask of the
// window front (the wx front implements it; tests record the calls). Until
// one is installed the defaults answer as for a program without windows:
// no other instance, no splash, no main frame.
#include <cstdint>
#include <string>

#include "core/app/KtAppResources.h"

class PfWindow;

// Show commands of the main frame, numbered as the desktop's start-up
// information gives them.
inline constexpr int kShowHide = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinimize = 6;
inline constexpr int kShowMinNoActive = 7;
inline constexpr int kShowDefault = 10;

// What the program was started with.
struct KtStartInfo {
    std::string file;        // a drawing to open; empty: none
    bool shellNew = true;    // no open, print or other shell request
    bool embedded = false;   // started as an embedded or automated server
    bool noSplash = false;
    int show = kShowNormal;  // the show command the program was started with
};

class KtAppFront {
public:
    virtual ~KtAppFront() = default;

    // Another start of this program runs and was asked to come forward (this
    // start then ends). A held lock without such a process answers false.
    virtual bool OtherInstanceAnswered() { return false; }
    // The splash window titled title, closed by itself after 3000 ms.
    virtual void ShowSplash(const std::string& /*title*/) {}
    // Makes the main frame and answers its window (null: it failed).
    virtual PfWindow* CreateMainFrame() { return nullptr; }
    // The auto-save timer of 15000 ms on the main frame.
    virtual void StartAutoSaveTimer() {}
    // The recovery copies of the open drawings are written from now on (the
    // main frame's timer runs for them).
    virtual void StartRecovery() {}
    // Offers the recovery copies that earlier sessions left (dialog 131);
    // true when drawings were reloaded.
    virtual bool OfferRecovery() { return false; }
    // A fatal signal writes the crash report (the program's own front says
    // so; a test's front leaves the test program's signals alone).
    virtual bool InstallsCrashHandler() { return false; }
    // Dialog 130 over the main window; 0 when it cannot be shown.
    virtual int RunFatalErrorDialog() { return 0; }
    // Places the main frame: show command, normal rectangle, and whether it
    // is also moved there; then lays out its bars, shows and updates it.
    virtual void PlaceMainFrame(int /*show*/, const KtRect& /*rect*/, bool /*move*/) {}
    // Lays out the bars of the frame (embedded start).
    virtual void LayoutBars() {}
    // Carries out a shell request other than a new file; false: it failed.
    virtual bool ProcessShellCommand(const KtStartInfo& /*info*/) { return true; }
    virtual bool IsMainWindowVisible() { return false; }
    // Brings the main window forward with show (the "run2" request).
    virtual void ShowMainWindow(int /*show*/) {}
    // Closes the main window at the toolkit's next turn, as the user's close
    // of the window does.
    virtual void CloseMainWindow() {}

    // ---- Idle work that needs the bars and views ----
    virtual void UpdateBarsState(int /*phase*/) {}
    // Refreshes the scroll ranges of the drawing views (2D) or the limits
    // of out-of-date drawings (3D).
    virtual void RefreshViews(bool /*threeDimensional*/) {}
    // The zoom-level control shows the active view's zoom.
    virtual void ShowZoomLevel() {}
    // Embedded items of changed documents are told of their change.
    virtual void NotifyChangedItems() {}

    // ---- Mouse leave: reported once for window, or cancelled ----
    virtual void TrackMouseLeave(PfWindow* /*window*/, bool /*on*/) {}
    // The window hears that the mouse left it.
    virtual void SendMouseLeave(PfWindow* /*window*/) {}
};

// The main frame's normal rectangle at start-up: from the work area of the
// primary screen (null: it could not be read) or the stored "AppRectangle"
// text (null or unreadable: none). A stored height below 10 becomes 480 and
// a width below 10 becomes 640.
KtRect KtAppPlacementRect(const KtRect* workArea, const char* stored);
// The show command for the start's show command and setting 65.
int KtAppPlacementShow(int startShow, bool maximized);

// Key messages as the front hands them to PreTranslateMessage.
enum class KtKeyKind { Down, Up, SysDown, SysUp, Char };
struct KtKeyMessage {
    KtKeyKind kind = KtKeyKind::Down;
    uint32_t key = 0; // the virtual-key code: 'A'-'Z', '0'-'9', 112-135 for F1-F24
    bool ctrl = false;
    bool shift = false;
};
// What becomes of a key message.
enum class KtKeyRoute {
    Translate, // the accelerators see it, then the window
    Deliver,   // straight to the window, no accelerators
    Consumed,  // used up
};

// The value name of a Ctrl+Shift shortcut key ("A", "7", "F12"); empty for
// other keys.
std::string KtShortcutKeyName(uint32_t key);
// The command name bound to key with Ctrl and Shift ("Commands\ShortCut"
// under the program key); empty: none.
std::string KtShortcutCommand(uint32_t key);

// Reads "[run2("name"[, kind])" (what follows is not examined): the macro
// name and kind (17 when none is given). False for a text that does not
// begin so.
bool KtParseDdeRun2(const char* text, std::string& name, int& kind);
