#pragma once
// The image editor's application object on wxWidgets: the start-up in its
// order (splash, database, settings, document template, main frame, shell
// registration, first-run climate zone, deformation probe, command line),
// the start-up state the documents and views read, and the end.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "photo/effects/LuMoraFFDHelper.h"
#include "photo/shell/LaterCallees.h"
#include "photo/shell/PreferencesRecord.h"
#include "photo/shell/CViewServices.h"
#include "photo/shell/StartCommand.h"
#include "photo/shell/WxPictavoUi.h"

class CDocView;
class wxDocManager;
class wxFileHistory;
class wxServerBase;
class wxWindow;

namespace pictavo {

class CDbLandscape_ex;
class CMainFrame;

// The fifteen preferences the application object keeps in memory.
struct CachedPreferences {
    int HQBackground = 0, HQObject = 0, OrderGroundcover = 1, DraftMode = 0, PrintMethod = 0, SizeObject = 0,
        SizeImport = 1, ShowOrnament = 1, AliasObject = 0, DepthShadow = 0, XPStyleUI = 1, EffectMethod = 0,
        ImageArray = 1, ShowWizardDialog = 0, DisableOutline = 0;
    void CopyFrom(const PreferencesRecord& record);
};

// The words of the nine light subcategory lists, in order (codes 500 to 508).
const std::array<const char*, 9>& LightSubcategoryWords();

// Step 29: on the first run, the climate-zone picker over the shown frame;
// the first-run mark is cleared whatever the user chose. runPicker shows the
// picker (true on OK); the default shows the shared dialog.
using ZonePickerRunner = std::function<bool(wxWindow* frame, int* mask)>;
bool RunFirstRunZonePicker(wxWindow* frame, const ZonePickerRunner& runPicker = {});

// The system's version as four numbers: uname's release "6.1.0-13" gives 6, 1, 0, 13.
void GetWindowsVersion(int* major, int* minor, int* servicePack, int* build);

class CLumoraEngineApp : public wxApp, public CPreferences {
public:
    CLumoraEngineApp();
    ~CLumoraEngineApp() override;

    bool OnInit() override;
    int OnExit() override;
    bool InitInstance() { return OnInit(); }
    int ExitInstance() { return OnExit(); }

    CDbLandscape_ex* GetObjectDatabase() const { return m_pObjectDatabase.get(); }
    CLogSystem* GetLog() { return &m_log; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    wxFileHistory* GetRecentFileList() const;
    std::string GetDatabasePath() const;
    std::string GetTutorialPath() const;
    static void GetWindowsVersion(int* major, int* minor, int* servicePack, int* build)
    {
        pictavo::GetWindowsVersion(major, minor, servicePack, build);
    }
    // A command text another process sent (the DDE command handling).
    void OnDDECommand(const std::string& path);
    // Opens the project through the framework (an open one is brought to the
    // front); a file that is no project is refused with the model's message.
    void OpenDocumentFile(const std::string& path);
    wxDocManager* GetDocManager() const { return m_pDocManager.get(); }
    // The active project window's editing view, or null.
    ::CDocView* GetActiveView() const;
    CViewServices& GetViewServices() { return m_viewServices; }
    // What the command line asks, done after the frame shows.
    void ProcessStartCommand(const StartCommand& command);

    int m_nOSMajorVersion = 5;
    int m_nStartMode = 1;
    int m_bSkipStartDialog = 0;
    int m_bStartUp = 1;
    int m_bFirstRun = 0;
    int m_nMaxTextureSize = 0;
    int m_nPerspectiveOrientation = 1;
    int m_nPendingTool = -32767;
    int m_bCategoryDisplayNames = 0;
    tagPOINT m_ptShadow{-32767, -32767};
    CachedPreferences m_cached;
    std::array<std::vector<int>, 9> m_arrLightSubcategories;
    CUndoManager* m_pUndoManager = nullptr; // made at start-up, deleted at the end

private:
    void FinishStartUp();
    bool RegisterShell();
    void StartIpcServer();

    CLogSystem m_log;
    CLogSettings m_logSettings;
    CSplashWnd m_splash;
    std::unique_ptr<CDbLandscape_ex> m_pObjectDatabase;
    LuMoraFFDHelper m_ffd;
    CMainFrame* m_pMainFrame = nullptr;
    std::unique_ptr<wxDocManager> m_pDocManager;
    std::unique_ptr<wxServerBase> m_pIpcServer;
    std::string m_socketPath;
    StartCommand m_startCommand;
    WxPictavoUi m_ui;
    PfUi* m_previousUi = nullptr;
    CViewServices m_viewServices{*this};
};

} // namespace pictavo

