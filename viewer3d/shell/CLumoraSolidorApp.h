#pragma once
// The 3D editor's application object on wxWidgets: the start-up in its
// order, the engine root, the two cached preferences, and the services the
// scene, the document and the panes call (the active view, the panes'
// refresh, the database folder, pictures into engine buffers, the mouse
// messages to ignore after long work).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>

#include "viewer3d/shell/COptionsDlg.h"
#include "viewer3d/shell/CSolidorEngine.h"
#include "viewer3d/shell/CSolidorPreferences.h"
#include "viewer3d/shell/WxSolidorUi.h"

class PfImage;
class wxDocManager;
class wxServerBase;
class wxView;

namespace Ogre {
class Root;
}

namespace solidor {

class CMainFrame;

// The main window's title: the first part of string 128.
std::string MainFrameTitle();

// What the raw command line asks: a path to open (surrounding double quotes
// dropped, blanks kept), or nothing for an empty line and for "/dde".
std::optional<std::string> StartPath(const std::vector<std::string>& arguments);

// An open command from another process, in place of a DDE execute request:
// the path, or nothing for a text of more than 519 characters or another command.
std::optional<std::string> ParseDdeCommand(const std::string& text);

// The start-up message of a database folder without "resources.bin".
std::string MissingResourcesMessage(const std::string& resourcesPath);

// Makes sure databaseFolder holds "resources.bin", copying the program's own
// through the atomic file when none is there. False when there is none after.
bool EnsureResources(const std::string& databaseFolder, const std::string& shipped);

class CLumoraSolidorApp : public wxApp, public CSolidorPreferences {
public:
    CLumoraSolidorApp();
    ~CLumoraSolidorApp() override;

    // The class of the program's views, named by the program: without it
    // the class registered under the view's name is used.
    static void UseViewClass(wxClassInfo* view);

    bool OnInit() override;
    int OnExit() override;
    bool InitInstance() { return OnInit(); }
    int ExitInstance() { return OnExit(); }

    // Sets the engine up on databaseFolder; false with the messages shown.
    bool InitOgre();
    Ogre::Root* GetOgreRoot() const { return m_engine ? m_engine->Root() : nullptr; }

    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    wxDocManager* GetDocManager() const { return m_pDocManager.get(); }
    wxView* GetActiveView() const;
    bool HasActiveDocument() const;
    bool NoWindowOpen() const;
    // The workspace bar refreshed with lock, its object list refilled when
    // asked, then the content bar's state: 1 when a document is active.
    int RefreshPanes(int lock, bool refill);
    // The shared settings' database folder with a trailing separator, or the
    // program folder when it is empty.
    std::string GetDatabasePath() const;
    void EndGroundPlaneEditing();
    // Mouse messages already queued when a long operation ends are ignored
    // (wx cannot take them out of the queue): the views ask MouseFlushed.
    void FlushMouseMessages();
    bool MouseFlushed() const { return m_mouseFlushed; }
    std::uint8_t* LoadImageRGBA(const std::string& path, std::uint32_t key, int* width, int* height, bool border);
    std::uint8_t* LoadBitmapRGBA(const PfImage& bitmap, std::uint32_t key, int* width, int* height, bool border);
    void ShowSizeHint();
    void ShowStatusHint() { ShowSizeHint(); }
    // Opens a program or document with the desktop's opener; a missing file
    // (the system's answer 2) shows nothing.
    bool RunProgram(const std::string& path, bool showErrors);

    // The session's request to end (SIGTERM): every open dialog and box is
    // answered as its close button would, then the main window closes.
    void RequestEnd();

    // A project path: opened in its own window, the windows tiled.
    bool OpenDocumentFile(const std::string& path);
    // A command text another process sent (the DDE command handling).
    void OnDDECommand(const std::string& path);
    // The application's commands.
    void OnCommand(int id);
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnHelpFile();
    void OnTutorials();
    void OnAppAbout();
    void OnOptions();
    std::string HelpFilePath() const;
    std::string TutorialProgramPath() const;

    // ShowShadows and TransparentGroundBitmap as read at start-up and
    // changed by the commands and the options dialog.
    CachedPreferences m_cached;
    int m_nRendererStart = 0;
    // The last message the start-up showed (the tests read it).
    std::string m_lastStartMessage;

private:
    void StartIpcServer();
    void ShowStartMessage(const std::string& text);

    std::unique_ptr<CSolidorEngine> m_engine;
    std::unique_ptr<wxDocManager> m_pDocManager;
    CMainFrame* m_pMainFrame = nullptr;
    std::unique_ptr<wxServerBase> m_pIpcServer;
    std::string m_socketPath;
    WxSolidorUi m_ui;
    PfUi* m_previousUi = nullptr;
    bool m_mouseFlushed = false;
};

// The application object while it runs; null in tests that make none.
CLumoraSolidorApp* SolidorApp();

} // namespace solidor
