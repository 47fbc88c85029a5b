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

#include "core/views/KtFrameRules.h"

class CMfcView;
class KtChildFrame;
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

// The control bars as the frame asks them; the bar layer installs its own.
// Until then there are no bars: the frame shows a plain status bar, and
// every call here does nothing.
class KtFrameBars {
public:
    virtual ~KtFrameBars() = default;
    // Creates the bars in their order; false: "Can't create windows!".
    virtual bool CreateBars(wxWindow* /*frame*/) { return true; }
    virtual void UpdateState(int /*phase*/) {}
    // The bars were moved with the frame.
    virtual void PositionsChanged() {}
    virtual void DestroyBars() {}
};
// The installed bars (the do-nothing set until the bar layer installs one).
KtFrameBars& KtTheFrameBars();
void KtSetFrameBars(KtFrameBars* bars);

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

    // ---- Auto-save ----
    // Starts the timer of kAutoSaveMilliseconds when AutoSaveTime is above 0.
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

    // Palettes: true-colour displays have none, so nothing changes.
    virtual long OnQueryNewPalette() { return 0; }
    virtual void OnPaletteChanged(wxWindow* /*changing*/) {}

    // The status bar's text.
    void SetStatus(const std::string& text);
    // Whether the active drawing window is maximised, as DocMaximized.
    void StoreDocMaximized();

protected:
    // WM_CREATE's steps after the window exists; -1 ends the creation.
    virtual int OnCreate();
    void OnMenu(wxCommandEvent& event);
    void OnInitMenuPopup(wxMenuEvent& event);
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
    // The frame's placement as the settings hold it.
    void StorePlacement();

private:
    void InstallIpc();
    void RemoveIpc();

    uint32_t m_state = 0;
    std::unique_ptr<PfMenu> m_baseMenu; // the record the base menu bar was made from
    wxMenuBar* m_baseMenuBar = nullptr; // owned by the frame once set
    wxTimer m_autoSave;
    bool m_ipcInstalled = false;
    std::vector<KtAccelerator> m_editKeys; // "CadEditTest"
    std::function<void(const KtIpcRequest&, const std::string&)> m_previousListener;
};
