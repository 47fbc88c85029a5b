#pragma once
// The main frame of a drawing program: the MDI client whose children are
// the drawing windows, the menu bar, the status bar, placement, closing and
// the messages of other programs.
#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/views/KtBars.h"
#include "core/views/KtDropTarget.h"
#include "core/views/KtFramePlacement.h"
#include "core/views/KtFrameRules.h"
#include "core/views/KtODMenuItemArray.h"

class CMfcView;
class KtChildFrame;
class KtDockAreas;
class KtDoc;
class PfMenu;
struct KtFrameMetrics;
struct KtIpcRequest;
struct KtKeyMessage;

// The desktop's decoration sizes as the toolkit tells them (the usual
// sizes where it does not).
KtFrameMetrics KtWxFrameMetrics(const wxWindow* window);

// Ids of the frame's own windows and timer.
inline constexpr int kIdStatusBar = 0xE801;
inline constexpr int kIdAutoSaveTimer = 0x7A01; // a name of its own, never a window handle

// The state word of the main frame's module.
inline constexpr uint32_t kFrameCreating = 0x1;
inline constexpr uint32_t kFrameCreated = 0x2;
inline constexpr uint32_t kFrameDestroying = 0x8;


class KtMDIFrame : public wxAuiMDIParentFrame {
public:
    // Registers the frame as the program's main frame.
    KtMDIFrame();
    ~KtMDIFrame() override;

    // Makes the window with its menu, status bar and client; false when the
    // window cannot be made or no base menu comes back.
    virtual bool LoadFrame(const wxString& title);
    KtChildFrame* MDIGetActive() const;
    virtual void OnUpdateFrameTitle(bool addToTitle);

    // The active frame's view and document; null without one.
    CMfcView* GetActiveKtView() const;
    KtDoc* GetActiveKtDoc() const;
    // The printer values of every open drawing are read again (the printer
    // layer is not built yet), and every document's views are redrawn.
    void UpdatePrintValues();
    // The module's state word (kFrameCreating, ...).
    uint32_t State() const { return m_state; }
    // The frame shows the base menu (no drawing window is active).
    wxMenuBar* BaseMenuBar() const { return m_baseMenuBar; }
    // The menu record the bar shows now: the active child's menu, or the
    // base menu.
    PfMenu* MainMenu() const;
    // Changes an item's text in the record and in the bar that shows it.
    bool SetMenuItemText(PfMenu* menu, int id, const std::string& text);
    // Builds the bar again from the record it shows.
    void RedrawMenuBar();
    // The bar is drawn again (its items may have changed).
    void DrawMenuBar();
    // The popup of menuBar with the list of drawing windows (an item 381 to
    // 385), scanning from the last popup to the first; null without one.
    virtual wxMenu* GetWindowMenuPopup(wxMenuBar* menuBar) const;
    // The bars and the client are laid out again; notify: the bars are told.
    virtual void RecalcLayout(bool notify = true);
    bool InLayout() const { return m_inLayout; }
    // The help context menus set (416 while a menu is open, then the item's).
    uint32_t HelpContext() const { return m_helpContext; }

    // ---- Commands ----
    // A command id that reached the frame: the window-system ids go to the
    // active child; in help mode the help is shown; everything else goes to
    // the command engine. Answers the result.
    virtual long OnCommand(int id, int code);
    virtual long OnSysCommand(int code);

    // ---- Keys ----
    // A key message before the accelerators: true when it is swallowed
    // (F4 and F6 in single-document mode).
    virtual bool PreTranslateMessage(const KtKeyMessage& message);
    // The key is one an edit window keeps for itself ("CadEditTest").
    bool IsEditKey(const KtKeyMessage& message) const;
    // A key-down of the drawing windows' table (while one is active) or of
    // the main window's: its command is sent as its menu item would send it,
    // unless the command is disabled; true when the key was a command's.
    bool TranslateAccelerator(const KtKeyMessage& message);

    // ---- Auto-save ----
    // Starts the timer of kAutoSaveMilliseconds when AutoSaveTime is above 0
    // or the recovery copies are written.
    void StartAutoSaveTimer();
    bool IsAutoSaveTimerRunning() const { return m_autoSave.IsRunning(); }
    // One turn of the timer; true when it acted.
    virtual bool OnAutoSaveTimer();

    // ---- Closing ----
    // 1: the session may end (the frame is then destroyed); 0: refused.
    virtual int OnQueryEndSession();
    // Saves the placement and destroys the frame.
    virtual bool DestroyWindow();

    // ---- Messages of other programs and of the macro engine ----
    // WM_USER + 1: a macro text to queue (refused while there is no macro host).
    virtual long Run2DMacro(uint32_t flags, const char* text, const char* second);
    // WM_USER + 2: a symbol-change notice; the application's answer, or 0
    // for a notice that is refused.
    virtual long SymbolChanged(uint32_t argument, std::string_view notice);
    // A request of the program's socket (symbol notices; the rest is the
    // front's).
    void OnIpcRequest(const KtIpcRequest& request);

    // ---- Menus ----
    // A popup opens: isSystemMenu for the window menu of a frame.
    virtual void OnInitMenuPopup(wxMenu* menu, int index, bool isSystemMenu);
    // A popup closed; 0.
    virtual long OnUnInitMenuPopup(wxMenu* menu);
    // Owner-drawn menu items: GTK measures and draws its rows (false).
    virtual bool OnMeasureItem(int controlId, int itemId);
    virtual bool OnDrawItem(int controlId, int itemId);
    // A mnemonic key in a menu (flag 0x2000: the system menu).
    virtual long OnMenuChar(int key, unsigned flags, wxMenu* menu);
    // The records of the items of the menus this frame shows.
    KtODMenuItemArray* MenuItems() const { return m_odMenuItems.get(); }
    // WM_COMMANDHELP: the help for the application's help context; 1.
    virtual long OnCommandHelp();

    // ---- The desktop ----
    // The smallest tracking size: 15 vertical-scroll-bar widths by 15
    // horizontal-scroll-bar heights.
    virtual KtFrameBox OnGetMinMaxInfo() const;
    // The desktop's settings of a section changed (null: all of them).
    virtual void OnWinIniChange(const char* section);
    // A printer's settings changed.
    virtual void OnDevModeChange(const char* device);
    // A power event; the answer (suspending is always allowed).
    virtual long OnPowerBroadcast(int event);
    // A double click on the frame's border or menu bar, in window
    // coordinates; true when it closed the maximised drawing window.
    virtual bool OnNcLButtonDblClk(int x, int y);
    // WM_USER + 50 and WM_USER + 51: another program starts and ends its
    // writing of the shared catalogue; 0.
    virtual long EnterSynchronization();
    virtual long ExitSynchronization();
    // The frame is being moved or sized by the user.
    bool IsSizingOrMoving() const { return m_sizeMove; }

    // Palettes: true-colour displays have none, so nothing changes.
    virtual long OnQueryNewPalette() { return 0; }
    virtual void OnPaletteChanged(wxWindow* /*changing*/) {}

    // The status bar's text.
    void SetStatus(const std::string& text);
    // The docking areas around the client; null before the frame makes them.
    KtDockAreas* DockAreas() const { return m_dockAreas.get(); }
    // Whether the active drawing window is maximised, as DocMaximized.
    void StoreDocMaximized();

protected:
    // WM_CREATE's steps after the window exists; -1 ends the creation.
    virtual int OnCreate();
    void OnMenu(wxCommandEvent& event);
    void OnInitMenuPopup(wxMenuEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnEnterSizeMove(wxMoveEvent& event);
    void OnExitSizeMove(wxMoveEvent& event);
    void OnEnterIdle(wxIdleEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnSysColorChange(wxSysColourChangedEvent& event);
    void OnMenuSelect(wxMenuEvent& event);
    void OnMenuClose(wxMenuEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnEndSession(wxCloseEvent& event);
    void OnActivateApp(wxActivateEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Prepares the items of a popup as the main and in-place frames do.
    void PrepareMenuItems(wxMenu* menu);
    // The text of a popup of the menu bar (its title).
    std::string LoadString(wxMenu* submenu) const;
    // The frame's placement as the settings hold it.
    void StorePlacement();

private:
    void InstallIpc();
    void RemoveIpc();

    uint32_t m_state = 0;
    KtDropTarget m_dropTarget;
    std::unique_ptr<KtODMenuItemArray> m_odMenuItems;
    // The recent drawings' list the File menu last showed (0: none yet),
    // and the menus open now.
    uint64_t m_recentShown = 0;
    int m_openMenus = 0;
    // Notes the user's input anywhere in the program: the bars' state is
    // brought up to date at the first idle turn after it.
    class InputSeen;
    std::unique_ptr<InputSeen> m_inputSeen;
    // Brings the File menu's recent-drawing rows to the list.
    void FollowRecentFiles();
    bool m_inLayout = false;
    bool m_sizeMove = false;
    uint32_t m_helpContext = 0;
    std::unique_ptr<PfMenu> m_baseMenu; // the record the base menu bar was made from
    wxMenuBar* m_baseMenuBar = nullptr; // owned by the frame once set
    wxTimer m_autoSave;
    bool m_ipcInstalled = false;
    std::vector<KtAccelerator> m_editKeys; // "CadEditTest"
    std::vector<KtAccelerator> m_frameKeys; // the application's main-window table
    std::vector<KtAccelerator> m_viewKeys; // the application's drawing-window table
    std::function<void(const KtIpcRequest&, const std::string&)> m_previousListener;
    std::unique_ptr<KtDockAreas> m_dockAreas;
};

// The owner-drawn items a window's menus are made with: those of a window
// that lent its own (KtViewsLendMenuItems), else of the child or main frame
// that holds it, else of the main frame; null without one.
KtODMenuItemArray* KtViewsMenuItemsOf(wxWindow* window);
// While a window that shows menus of its own (a bar) shows one, its menus'
// records are kept in its own items; null items end the loan.
void KtViewsLendMenuItems(wxWindow* window, KtODMenuItemArray* items);
