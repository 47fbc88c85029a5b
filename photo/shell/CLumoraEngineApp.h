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
#include <wx/weakref.h>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/effects/LuMoraFFDHelper.h"
#include "photo/shell/CContentServices.h"
#include "photo/shell/CInsertServicesWx.h"
#include "photo/shell/LaterCallees.h"
#include "photo/shell/PreferencesRecord.h"
#include "photo/shell/CViewServices.h"
#include "photo/shell/CWorkspaceServices.h"
#include "photo/shell/StartCommand.h"
#include "photo/shell/WxPictavoUi.h"
#include "util/editor/COEMainWindow.h"
#include "util/pricing/CHvPriceEditorViews.h"
#include "util/pricing/CHvSearchWindows.h"

class CDocView;
class wxDocManager;
class wxFileHistory;
class wxServerBase;
class wxView;
class wxWindow;

namespace pictavo {

class CMainFrame;

// The application's commands.
inline constexpr int kIdAppAbout = 57664;
inline constexpr int kIdTutorials = 385;
inline constexpr int kIdRemoveRecentFile = 3000;
inline constexpr int kIdCompactDatabases = 32501;
inline constexpr int kIdNewFromCompanionDesign = 32962;
inline constexpr int kIdImportCompanionDesign = 32964;
// The editing view's fit of the whole page, posted to a new project window.
inline constexpr int kIdViewZoomFit = 32831;
// A modal dialog's answer when the user chose OK.
inline constexpr int kIdOk = 1;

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

    CDbLandscape_ex* GetObjectDatabase() const { return m_pCatalogue.get(); }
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
    // The editing view of the main frame's active project window, or null
    // without a main frame, an active project window or a view.
    ::CDocView* GetActiveView() const;
    // The active project window's view, whose handlers answer its commands.
    wxView* GetActiveProjectView() const;
    // Unless workspaceOnly, the content explorers and the quick-design bar
    // follow the active document; then the workspace pane refreshes. True
    // when the pane shows a document.
    bool RefreshPanes(bool workspaceOnly);
    // The workspace pane's layer operations.
    bool IsLayerVisible(const std::string& category) const;
    void ShowLayers(const std::string& category, bool alsoObject, bool all);
    void HideLayers(bool all, const std::string& category);
    CViewServices& GetViewServices() { return m_viewServices; }
    // ---- The application's commands (those that need no open project).
    // About: the about box comes with its own work; until then it says so.
    void OnAbout();
    // Starts the tutorials program of the tutorial folder through the desktop.
    void OnTutorials();
    // A new project window: tiled to fill the client when it is the only
    // one, then zoomed to fit.
    void OnNewProject();
    // The open dialog with previews in the stored project folder; the
    // chosen project opens, and a folder on a fixed drive is remembered.
    void OnOpenProject();
    // Takes the most recent entry off the recent-file list.
    void OnRemoveRecentFile();
    // A new project that imports a companion design file (start mode 8).
    void OnNewFromCompanionDesign();
    // Compacts the three databases of the database folder, then the program closes.
    void OnCompactDatabases();
    // Whether the database files can be compacted here: not while the
    // catalogue lies on a server.
    static bool CanCompactDatabases();
    // Starts a program (its command line) or, with shell, opens a file with
    // the desktop's program for it; with wait, blocks until it ends. A failure is
    // told when report is set ("Error executing:..."), except the shell's
    // not-found, access-denied and DDE failures.
    void RunProgram(const std::string& commandOrFile, bool wait, bool report, bool shell);
    // True when no planner (Vozuruz), respectively proposal program, runs.
    static bool IsPlannerClosed();
    static bool IsProposalClosed();
    // True when the main frame's active project window shows a document.
    bool HasActiveDocument() const;
    // What the command line asks, done after the frame shows.
    void ProcessStartCommand(const StartCommand& command);

    // ---- The catalogue: one object for the program's life, closed and
    // opened again in place, so the views that borrow it keep it.
    // Closes it when it is open; nothing is shown.
    void CloseObjectDatabase();
    // Opens it again; when it does not open, shows "Unable to open the %s
    // database file" and the main window closes the ordinary way (asking to
    // save each changed project) once the caller is done.
    bool ReopenObjectDatabase();
    bool HasCategoryDisplayNames() const { return m_bCategoryDisplayNames != 0; }
    CCatalogueReads& CatalogueReads() { return m_reads; }

    // Object records and pictures.
    std::string GetObjectData(int objectId, CObjectData& record, int pictureIndex);
    // The object chooser: the chosen object's picture path, its record filled
    // and its picture index stored; empty when nothing was chosen.
    virtual std::string ChooseCatalogueObject(CObjectData& record, int* pictureIndex, int mode);
    std::string GetObjectField(int objectId, int column);
    std::string GetObjectCategoryText(int objectId, int* categoryId = nullptr, int* subcategoryId = nullptr,
                                      std::string* category = nullptr, std::string* subcategory = nullptr);
    int GetPlantSizes(int objectId, PfArray<std::string>& sizes, std::string& defaultSize);
    std::string GetSeasonPicture(int objectId, int seasonId, int* pictureIndex);
    std::string GetPictureSeasonName(int objectId, int pictureIndex, int* seasonId);
    int GetPictureID(int objectId, int pictureIndex);
    int GetPictureIndex(int objectId, int pictureId);
    // The placeholder picture "INA.BMP" of the program's resources.
    std::string PlaceholderPicturePath() const;

    // Categories, subcategories, image folders and favourites.
    std::string CategoryName(int categoryId);
    int GetCategoryNames(PfArray<std::string>& names);
    int GetCategoryDisplayNames(PfArray<std::string>& names);
    bool ProbeCategoryDisplayNames();
    int GetSubcategoryObjects(int subcategoryId, PfArray<int>& objectIds, PfArray<std::string>& commonNames);
    int GetSubcategoryCount(int categoryId);
    int GetSubcategories(int categoryId, PfArray<int>& ids, PfArray<std::string>& names, bool usePathNames);
    int FindSubcategoryId(int categoryId, const std::string& word);
    int FindSubcategoryIds(int categoryId, const std::string& word, PfArray<int>& ids);
    std::string GetUserSubcategoryPath();
    std::string FindSubcategoryPath(int categoryId, const std::string& word);
    int GetFavoriteFolderItems(int folderId, PfArray<int>& objectIds, PfArray<int>& pictureIds);
    std::string GetFavoriteFolderName(int folderId);
    int GetFavoriteFolders(PfArray<int>& ids, PfArray<int>& parentIds, PfArray<std::string>& names);
    int GetRootFavoriteFolder();
    bool IsInFavoriteFolder(int folderId, int objectId, int pictureId);
    int ShowAddToFavorites(int objectId, int pictureId);
    int ShowOrganizeFavorites();

    // The log's error lines, the content explorer's settings, the tools.
    void LogError(int code, const char* detail);
    int ReadShowCommonNames();
    int ReadShowSpanishNames();
    int ReadShowSymbolNameAs();
    int ReadThumbnailSize();
    bool WriteThumbnailSize(int size);
    void ShowToolsDialog();
    void RunObjectBuilder(int objectId, const std::string& commonName, const std::string& picturePath,
                          bool addPicture, bool createFromPicture);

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
    // The main window as the window layer's handle, for boxes and dialogs.
    PfWindow* MainWindowHandle() const;
    // Shows "Unable to open the %s database file" for the catalogue.
    void ShowCatalogueNotOpened() const;

    std::unique_ptr<CDbLandscape_ex> m_pCatalogue;
    CCatalogueReads m_reads{nullptr};
    LuMoraFFDHelper m_ffd;
    // Null once the frame is gone: a close asked for while a start-up box
    // runs (the desktop's end of session) destroys it under the start-up.
    wxWeakRef<CMainFrame> m_pMainFrame;
    std::unique_ptr<wxDocManager> m_pDocManager;
    std::unique_ptr<wxServerBase> m_pIpcServer;
    std::string m_socketPath;
    StartCommand m_startCommand;
    WxPictavoUi m_ui;
    PfUi* m_previousUi = nullptr;
    CHvSearchDialogViews m_searchViews;
    CHvGreenhouseChooserViews m_greenhouseViews;
    CHvPriceEditorViews m_priceViews;
    COEMainWindowViews m_editorViews;
    CViewServices m_viewServices{*this};
    CContentServices m_contentServices{*this};
    CInsertServicesWx m_insertServices{*this};
    CWorkspaceServices m_workspaceServices{*this};
};

} // namespace pictavo

