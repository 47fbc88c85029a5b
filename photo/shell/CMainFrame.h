#pragma once
// The image editor's main window: an MDI frame whose bars and panes are
// wxAUI panes with the ids, titles and sides of their table, the status bar
// with its progress bar, the auto-save timer, the two floating choosers,
// keyboard routing of the project windows' keys and the help command.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/mdi.h>
#include <wx/timer.h>

class wxDocManager;
class wxGauge;
class wxGUIEventLoop;

namespace pictavo {

class CContentBar;
class CWorkspaceBar;
class CWizardBar;
class CPreferences;

// Message 33818: an image view saves its backup. Sent once per view per tick.
inline constexpr int kMsgAutoSave = 33818;
wxDECLARE_EVENT(EVT_PICTAVO_AUTOSAVE, wxCommandEvent);
// A key of a project window's table, marked as an accelerator command.
wxDECLARE_EVENT(EVT_PICTAVO_ACCELERATOR, wxCommandEvent);

inline constexpr int kAutoSaveTimerId = 1;
inline constexpr int kProgressControlId = 1;

enum class eBarKind { MenuBar, ToolBar, Pane, WizardBar, Chooser };
// Where a bar may dock, as the frame allows it.
enum eDockSide : int { kDockTop = 1, kDockBottom = 2, kDockLeft = 4, kDockRight = 8, kDockAny = 15, kDockNone = 0 };

struct BarRow {
    int id;
    eBarKind kind;
    unsigned titleId;  // string id of the window title
    int allowed;       // eDockSide bits
    int dockSide;      // where creation docks it (kDockNone: floats)
    int row;           // toolbar row at the top
    int width, height; // default size (panes)
    bool visibleAtCreation;
};
// The bars in the order creation docks them.
const std::vector<BarRow>& BarTable();

// The image editor's commands the frame answers itself.
inline constexpr int kIdCustomizeToolbars = 32826;
inline constexpr int kIdViewStandard = 59392;
inline constexpr int kIdViewStatusBar = 59393;
inline constexpr int kIdViewText = 59396;
inline constexpr int kIdViewLayout = 33038;
inline constexpr int kIdViewPlotwise = 33024;
inline constexpr int kIdViewEditTools = 33056;
inline constexpr int kIdViewDrawTools = 32802;
inline constexpr int kIdViewSlopeTools = 33070;
inline constexpr int kIdViewWorkspace = 32827;
inline constexpr int kIdViewContentExplorer = 32828;
inline constexpr int kIdViewContentExplorer2 = 32890;
inline constexpr int kIdShowToolChooser = 32891;
inline constexpr int kIdHideToolChooser = 32892;
inline constexpr int kIdViewWizardBar = 32893;
inline constexpr int kIdObjectChooser = 33074;
inline constexpr int kIdHelp = 57667;
inline constexpr int kIdUserToolbarFirst = 32761;
inline constexpr int kIdUserToolbarLast = 32784;
inline constexpr int kIdFileNew = 57600;
inline constexpr int kIdAppExit = 57665;
inline constexpr int kIdWindowCascade = 57650;
inline constexpr int kIdWindowTile = 57651;
inline constexpr int kIdWindowArrange = 57649;
inline constexpr int kIdEditClear = 57632;
inline constexpr int kIdEditCopy = 57634;
inline constexpr int kIdEditCut = 57635;
inline constexpr int kIdEditPaste = 57637;
inline constexpr int kIdEditUndo = 57643;
inline constexpr int kIdEditRedo = 57644;
inline constexpr int kIdFileOpen = 57601;
inline constexpr int kIdFileClose = 57602;
inline constexpr int kIdFileSave = 57603;
inline constexpr int kIdFileSaveAs = 57604;
inline constexpr int kIdRecentFileFirst = 57616;
inline constexpr int kIdRecentFileLast = 57623;
inline constexpr int kIdEscape = 32768;
inline constexpr int kIdProperties = 32788;
inline constexpr int kIdModifyBackground = 925;
inline constexpr int kIdViewCommand32595 = 32595;
inline constexpr int kIdDrawObject = 33059;

class CMainFrame : public wxMDIParentFrame {
public:
    explicit CMainFrame(const CPreferences& preferences);
    ~CMainFrame() override;

    // The creation steps; false when a bar or pane cannot be made.
    bool OnCreate();

    void EnableAutoSave(bool enable);
    bool AutoSaveArmed() const { return m_bAutoSaveArmed; }
    int AutoSaveIntervalMinutes() const { return m_nAutoSaveInterval; }
    // The tick of timer 1: message 33818 to every open image view.
    void OnAutoSaveTick();

    void StatusBarProgress(int code, int lower, int upper, int step, const char* text);
    wxGauge* ProgressControl() const { return m_pProgress; }
    void BeginAutoSaveProgress();
    void EndAutoSaveProgress();

    void SetWizardTool(int category, int subcategory, const std::string& name);
    void ShowToolChooser();
    void HideToolChooser();
    // mode set: no information tips while the user chooses.
    void RunObjectChooser(int mode);
    void HideObjectChooser();
    // The object chooser's result: the chosen object's whole id, the entry's
    // name and its item data whole (picture index above the id); -1, empty
    // and -1 until the user chooses and after a cancelled choice.
    void GetObjectChoice(int* id, std::string* name, std::int64_t* value) const;
    bool ObjectChooserRunning() const { return m_pChooserLoop != nullptr; }
    // The choice's wait ends (the chooser went away or answered).
    void EndModalState();
    // The content explorers and the quick-design pane follow the active document.
    void UpdateContentBars();
    // The same once the events in hand are done: a project window being
    // activated is the frame's active child only after its activation.
    void UpdateContentBarsSoon();
    CContentBar* ContentBar(int id) const;
    // Set while the frame stands: its project windows ask it when they go.
    std::shared_ptr<const bool> Alive() const { return m_alive; }

    // Toggles a bar or pane by its command id; false for an id of no bar.
    bool ToggleBar(int id);
    bool IsBarVisible(int id);
    wxWindow* Bar(int id) const;
    wxAuiManager& Aui() { return m_aui; }
    CWorkspaceBar* Workspace() const { return m_pWorkspace; }

    // A project window's key as a command (the accelerator branch of the
    // routing): edit keys go to a focused window that is no image view.
    void RouteAccelerator(int command, wxWindow* focus);
    int LastAcceleratorCommand() const { return m_nLastAccelerator; }
    // Keys typed outside every project window (in a pane or a bar): the
    // active project window's table holds for them too.
    void OnCharHook(wxKeyEvent& event);
    // The image view of the active project window; none without one.
    wxWindow* ActiveViewPane() const;
    // Whether the frame or a view answers command; the others are greyed.
    bool HasHandler(int command) const;
    // A command the application answers through the frame; with enabled
    // given, the command is greyed while it answers false.
    void SetCommandHandler(int command, std::function<void()> handler, std::function<bool()> enabled = {});
    // "Can't execute the '<command>' command because it is not built yet".
    void ShowNotBuilt(int command);

    std::string HelpFilePath() const;
    // The bar context menu: menu 130's list at point (client coordinates); 0.
    int OnToolbarMenu(const wxPoint& point);

private:
    void OnTimer(wxTimerEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnHelp();
    void OnAccelerator(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // New, Open, Close, Save, Save As and the recent files: the document
    // manager's handlers; false for another command.
    bool OnFileCommand(int command, wxCommandEvent& event);
    static bool IsFileCommand(int command);
    // Opens the recent-file list's entry (0 first); a file no longer there
    // leaves the list with a message.
    void OpenRecentFile(wxDocManager& manager, size_t entry);
    void FloatChooser(CContentBar* chooser);

    const CPreferences& m_preferences;
    wxAuiManager m_aui;
    wxTimer m_autoSaveTimer;
    int m_nAutoSaveInterval = 10;
    bool m_bAutoSaveArmed = false;
    bool m_bTicksHeld = false;
    bool m_bTickPending = false;
    wxGauge* m_pProgress = nullptr;
    int m_nProgressLower = 0;
    int m_nProgressUpper = 0;
    int m_nProgressStep = 0;
    int m_nProgressPos = 0;
    CWorkspaceBar* m_pWorkspace = nullptr; // a child window
    std::unique_ptr<CWizardBar> m_pWizard;
    CContentBar* m_pContentExplorer = nullptr;
    CContentBar* m_pContentExplorer2 = nullptr;
    CContentBar* m_pToolChooser = nullptr;
    CContentBar* m_pObjectChooser = nullptr;
    wxGUIEventLoop* m_pChooserLoop = nullptr;
    int m_nLastAccelerator = 0;
    std::map<int, wxWindow*> m_bars;
    std::map<int, std::function<void()>> m_handlers;
    std::map<int, std::function<bool()>> m_enablers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_bBarsUpdatePending = false;
    bool m_bCreated = false;

    wxDECLARE_EVENT_TABLE();
};

} // namespace pictavo
