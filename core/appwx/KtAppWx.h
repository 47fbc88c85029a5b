#pragma once
// The thin wx front of a drawing program: the main loop's idle turns, the
// key preview, the stand-in main frame (until the frame layer brings its
// own), the splash window, the window bridge, the single-instance check, the
// inter-process server and hover tracking. It turns wx events into KtApp's
// calls and carries out what KtApp's start-up asks of a window.
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/snglinst.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/KtAppFront.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtIpc.h"
#include "core/dialogs/KtDlgBridge.h"
#include "platform/PfUi.h"

class KtApp;
class KtAppDlgHost;
class wxCursor;
class wxImage;

// The wx cursor a PfCursor made by KtWxUi holds; null for another.
const wxCursor* KtWxCursorOf(const PfCursor* cursor);
// The image a cursor is made of: the picture's pixels and alpha with the hot
// spot as its options; not ok for an empty picture or a hot spot outside it.
wxImage KtWxCursorImage(const PfImage& picture, int hotX, int hotY);

// The window bridge over wx: boxes, the status pane, the front window, the
// keyboard focus and the monitors.
class KtWxUi : public KtDlgBridge {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override;
    bool IsEscapeDown() override;
    // Any virtual key, from the display server's key map (KtWxKeyTable.cpp).
    bool IsKeyDown(int virtualKey) override;
    uint32_t DesktopWindowColor() override;
    // The active window border's colour and the clipboard's plain text,
    // UTF-8 (KtWxClipboard.cpp).
    uint32_t ActiveBorderColor() override;
    bool GetClipboardText(std::string& text) override;
    bool HasClipboardText() override;
    bool SetClipboardText(const std::string& text) override;
    bool SetClipboardForms(const std::string& text, const std::string& csv) override;
    bool SetClipboardFormats(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& forms) override;
    // Through the toolkit's event queue (KtWxKeyPurge.cpp).
    void PurgeKeyEvents() override;
    bool HasStatusPane() override { return m_frame != nullptr; }
    void SetStatusText(const std::string& text) override;
    void ClearStatusText() override { SetStatusText({}); }
    // Counted, so a wait that ends twice never takes away another's cursor.
    void SetWaitCursor(bool on) override;
    void BringToFront(PfWindow* window) override;
    void SetFocus(PfWindow* window) override;
    PfWindow* GetFocus() override;
    std::vector<PfMonitor> Monitors() override;
    // Cursors as wx cursors (KtWxCursor.cpp).
    std::unique_ptr<PfCursor> CreateCursor(const PfImage& picture, int hotX, int hotY) override;
    void SetWindowCursor(PfWindow* window, const PfCursor* cursor) override;
    // The main window; a program gives it once its start-up has installed
    // what it provides, so the service report is written then. From then on
    // each time the program's event loop goes idle ends a user action
    // (PfEndUserAction).
    void SetFrame(wxFrame* frame);

    // The main frame's menus, which live above this layer: the frame that
    // holds them installs these (empty ones: no menu record, nothing to do).
    struct MenuHooks {
        std::function<PfMenu*()> mainMenu;
        std::function<bool(PfMenu*, int, const std::string&)> setMenuItemText;
        std::function<void()> redrawMenuBar;
    };
    static void SetMenuHooks(MenuHooks hooks);
    // The progress window of long work lives above this layer too: the
    // drawing windows install it (empty ones: no window, never cancelled).
    struct ProgressHooks {
        std::function<void(PfWindow*, const std::string&, int64_t)> begin;
        std::function<bool(int64_t)> step;
        std::function<void()> end;
    };
    // Answers the hooks before.
    static ProgressHooks SetProgressHooks(ProgressHooks hooks);
    void BeginProgress(PfWindow* parent, const std::string& title, int64_t total) override;
    bool StepProgress(int64_t done) override;
    void EndProgress() override;
    PfMenu* MainMenu() override;
    bool SetMenuItemText(PfMenu* menu, int id, const std::string& text) override;
    void RedrawMenuBar() override;
    // One turn of a command's modal wait on the program's running loop: one
    // queued event, else the toolkit's idle work once, else a short wait. The
    // user closing the main frame or a window inside it (a drawing window)
    // meanwhile ends the wait (CloseRequest), and that window is closed again
    // once the wait is over.
    PfLoopStep NestedLoopStep() override;

protected:
    wxFrame* m_frame = nullptr;
    int m_busy = 0;

private:
    // The idle work was done since the last event.
    bool m_idleDone = false;
    // Closes of the main frame or of windows inside it that a wait held
    // back and that are not made again yet: every wait ends before they are.
    std::shared_ptr<std::vector<wxWeakRef<wxWindow>>> m_heldCloses =
        std::make_shared<std::vector<wxWeakRef<wxWindow>>>();
    // The main frame while it lives: a frame closed for good goes while a
    // wait handles its events.
    wxWeakRef<wxFrame> m_liveFrame;
};

// The stand-in main frame: menu choices go to KtApp::CommandSend, idle
// turns to KtApp::OnIdle.
class KtWxMainFrame : public wxFrame {
public:
    KtWxMainFrame(KtApp& app, const std::string& title);

private:
    void OnMenu(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);
    KtApp& m_app;
    long m_idleCount = 0;
};

// A menu of the stand-in frame: its title and (id, text) items.
struct KtWxMenu {
    std::string title;
    std::vector<std::pair<int, std::string>> items;
};

// The code of a command the road posted to a frame; 0 for a real menu
// event, whose integer holds its item's check state instead.
int KtWxPostedCode(const wxCommandEvent& event);
// The modifier keys (KtApp::kCommandKeyCtrl, kCommandKeyShift) of the user's
// event that chose a menu command: those a posted command carries, or for
// the toolkit's own menu event (a click on a row, an accelerator) the state
// of the toolkit's event being handled now, never the keyboard read apart.
uint32_t KtWxCommandKeys(const wxCommandEvent& event);

// The frame's part of the road: posted commands become menu events queued
// for the frame.
class KtWxFrameHost : public KtAppRoadHost {
public:
    void PostFrameMessage(uint32_t packed) override;
    void PostFrameMessageWithKeys(uint32_t packed, uint32_t keys) override;
    void SetFrame(wxFrame* frame) { m_frame = frame; }

protected:
    wxFrame* m_frame = nullptr;
};

// The one table from the toolkit's key codes to the virtual-key codes that
// the commands and the shortcuts compare: letters (either case) and digits
// as the capital and the digit, F1-F24 as 112-135, the navigation, editing,
// keypad and punctuation keys as their virtual keys (VK_LEFT 0x25,
// VK_NUMPAD5 0x65, VK_OEM_MINUS 0xBD, ...); 0 for a key without one.
uint32_t KtWxVirtualKey(int wxKeyCode);
// The toolkit's key code of a virtual key (the main key, not a keypad twin); 0
// for none.
int KtWxKeyCodeOf(uint32_t virtualKey);

class KtWxFront : public KtAppFront, public wxEventFilter {
public:
    // The program name names the single-instance lock and the socket. The
    // front installs itself on app and as the key filter of the program.
    KtWxFront(KtApp& app, std::string program);
    ~KtWxFront() override;
    KtWxFront(const KtWxFront&) = delete;
    KtWxFront& operator=(const KtWxFront&) = delete;

    // The stand-in frame's title and menus, made by CreateMainFrame.
    void SetFrameLayout(const std::string& title, const std::vector<KtWxMenu>& menus);
    // The main frame CreateMainFrame made (null before).
    wxFrame* Frame() const { return m_frame; }
    // Called for every request the server accepts, after the application
    // has handled it (echo: the "DDE=run2('%s')" text of a run2).
    std::function<void(const KtIpcRequest&, const std::string& echo)> onRequest;
    // Called when the splash window closes.
    std::function<void()> onSplashClosed;

    // ---- KtAppFront ----
    bool OtherInstanceAnswered() override;
    void ShowSplash(const std::string& title) override;
    PfWindow* CreateMainFrame() override;
    bool InstallsCrashHandler() override { return true; }
    void PlaceMainFrame(int show, const KtRect& rect, bool move) override;
    bool IsMainWindowVisible() override;
    void ShowMainWindow(int show) override;
    void CloseMainWindow() override;
    void TrackMouseLeave(PfWindow* window, bool on) override;
    void SendMouseLeave(PfWindow* window) override;

    // ---- wxEventFilter: key messages before the accelerators ----
    int FilterEvent(wxEvent& event) override;

protected:
    // The main frame with its menu bar and status bar: the stand-in frame
    // with the layout's menus, unless a frame layer makes its own.
    virtual wxFrame* MakeMainFrame();
    KtApp& App() const { return m_app; }
    const std::string& FrameTitle() const { return m_title; }
    // The program name the front was made with.
    const std::string& ProgramName() const { return m_program; }

private:
    void OnTimer(wxTimerEvent& event);
    void OnLeave(wxMouseEvent& event);
    // A tracked window the toolkit destroys is forgotten before it goes.
    void OnTrackedDestroy(wxWindowDestroyEvent& event);
    void Untrack(wxWindow* window);

    KtApp& m_app;
    std::string m_program;
    std::string m_title;
    std::vector<KtWxMenu> m_menus;
    std::unique_ptr<KtAppDlgHost> m_dialogHost; // the toolkit's dialogs see the application through it
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    std::unique_ptr<KtIpcServer> m_server;
    wxTimer m_timer;
    wxFrame* m_frame = nullptr;
    wxWeakRef<wxFrame> m_splash; // while it is open
    std::set<wxWindow*> m_tracked;
};
