/*
 * Starts, runs and ends the 3D editor: it sets up catalogue, resources, documents, main window and
 * render engine, and routes the application-wide commands. OnInit works in a fixed order, since
 * the engine needs the resources file and the document template needs a view class, and it gives
 * up at the first step that fails. Paths from the command line and from the local IPC server are
 * both deferred with CallAfter and meet in OpenDocumentFile, which the Open command also uses.
 * OnExit takes things down with the documents ahead of the engine, because their views hold render
 * windows. Most methods accept a missing frame or document manager, as both can be null during
 * start and shut-down.
 */
#include "viewer3d/shell/CLumoraSolidorApp.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <glib-unix.h>
#include <unistd.h>

#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/ipc.h>
#include <wx/printdlg.h>
#include <wx/stdpaths.h>

#include "platform/CRegistryKey.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfIpcCommand.h"
#include "platform/PfMessage.h"
#include "platform/PfProcess.h"
#include "platform/PfShellRegistration.h"
#include "resources/solidor/SolidorStringIds.h"
#include "util/db/HvDbSchema.h"
#include "util/db/HvStarterCatalogue.h"
#include "util/dialogs/CHvRecentFiles.h"
#include "util/dialogs/HvUIRequestEnd.h"
#include "viewer3d/shell/SolidorRecentFiles.h"
#include "util/sql/CRegistry.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/CMainFrame.h"
#include "viewer3d/shell/LoadResString.h"
#include "viewer3d/shell/SolidorBitmaps.h"
#include "viewer3d/shell/SolidorServices.h"
#include "viewer3d/shell/CSolidorPanes.h"
#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorImages.h"
#include "viewer3d/shell/SolidorMenus.h"

namespace solidor {

namespace {

constexpr const char* kIpcTopic = "system";
// Where the program keeps its own state, as the other programs do.
constexpr const char* kProgramKey = "Software\\Halvern\\Verdigo 3D Editor";
// The view class is looked up by this name in the wxWidgets class table, so the code here needs no
// header of it. g_viewClass, when set, goes first.
constexpr const char* kViewClassName = "CLumoraSolidorView";
wxClassInfo* g_viewClass = nullptr;
constexpr const char* kResourcesName = "resources.bin";
constexpr const char* kDefaultTutorialPath = "C:\\Verdigo Library\\Tutorial";
constexpr const char* kTutorialProgram = "Verdigo_Tutorials.exe";
// The system's answers that the tutorials command keeps quiet about: file
// not found, access denied, a failed hand-over.
constexpr int kShellFileNotFound = 2;
constexpr int kShellAccessDenied = 5;
constexpr int kShellDdeFail = 29;

// One client's connection. An exec carries a single open command; the answer true means that the
// command was understood, not that the project was opened.
class SolidorConnection : public wxConnection {
public:
    bool OnExec(const wxString& /*topic*/, const wxString& data) override
    {
        const wxScopedCharBuffer bytes = data.utf8_str();
        const std::optional<std::string> path = ParseDdeCommand(std::string(bytes.data(), bytes.length()));
        // A longer text or another command gets no answer.
        if (!path)
            return false;
        // The open runs later from the event loop, so the client gets its answer without waiting
        // for a project to load. The path is copied into the lambda because the local one is gone
        // by then.
        if (CLumoraSolidorApp* app = SolidorApp())
            app->CallAfter([app, p = *path] { app->OnDDECommand(p); });
        return true;
    }
};

class SolidorServer : public wxServer {
public:
    // A null answer refuses the connection, which happens for every topic but kIpcTopic.
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        return topic == kIpcTopic ? new SolidorConnection : nullptr;
    }
};

class SolidorDocManager : public wxDocManager {
public:
    // The base's own set-up would make its recent-file list before this
    // class exists, so with the toolkit's list in place of this one.
    SolidorDocManager()
        : wxDocManager(0, false)
    {
        Initialize();
    }
    // Called from Initialize, by which time this override is in effect. The document manager owns
    // the returned list and deletes it.
    wxFileHistory* OnCreateFileHistory() override { return new SolidorRecentFiles(kRecentFileCount, WxId(kIdFileMruFirst)); }
};

// The text up to the first line break. Without one, find gives npos and substr returns the whole
// text.
std::string FirstPart(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as that would match at every position.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

// Null when there is no application object or it is of another class, as under a different host
// program; callers have to check.
CLumoraSolidorApp* SolidorApp()
{
    return dynamic_cast<CLumoraSolidorApp*>(wxTheApp);
}

std::string MainFrameTitle()
{
    return FirstPart(LoadResString(kIdrMainFrame));
}

// Rebuilds one path from all arguments, so an unquoted path with blanks survives: "/a/My" and
// "House.vd3" become "/a/My House.vd3". An empty line or "/dde" alone means that there is nothing
// to open.
std::optional<std::string> StartPath(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line += ' ';
        line += argument;
    }
    if (line.empty() || line == "/dde")
        return std::nullopt;
    // The size check keeps a lone quote from counting as both the opening and the closing one. A
    // pair with nothing between them leaves an empty text, caught below.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
        line = line.substr(1, line.size() - 2);
    if (line.empty())
        return std::nullopt;
    return line;
}

std::optional<std::string> ParseDdeCommand(const std::string& text)
{
    std::string path;
    if (!PfParseIpcOpenCommand(text.data(), text.size(), &path))
        return std::nullopt;
    return path;
}

std::string MissingResourcesMessage(const std::string& resourcesPath)
{
    // The message shows the folder, so the file name is cut from the path: "/data/resources.bin"
    // appears as "/data/".
    return "Unable to find resources.bin or a valid database path.\n"
           "The application will now exit.\n\n"
           "Check the Verdigo registry for a valid 'DatabasePath'.\n"
           "A file 'Resources.bin' must reside in the\n"
           "folder listed in the 'DatabasePath' registry value.\n"
           "The current DatabasePath value is:\n\n" +
           ReplaceAll(resourcesPath, kResourcesName, "") +
           "\n\n"
           "If the above DatabasePath is the same path as the 3D Editor\n"
           "application folder - most likely the 'DatabasePath'\n"
           "registry entry for Verdigo is missing.";
}

// Makes sure the database folder holds a resources file, copying the shipped one if needed. An
// existing file is left untouched, whatever it contains. False means there is neither a file in
// place nor a usable one to copy.
bool EnsureResources(const std::string& databaseFolder, const std::string& shipped)
{
    const std::string target = CSolidorEngine::ResourcesPath(databaseFolder);
    std::error_code ec;
    if (std::filesystem::is_regular_file(target, ec))
        return true;
    // The source is read in full before anything is created, so a missing or empty shipped file
    // leaves no new folder behind.
    std::ifstream in(shipped, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    // An error here is not looked at by itself: without the folder the file below cannot be
    // written, and the result is false anyway.
    if (!databaseFolder.empty())
        std::filesystem::create_directories(databaseFolder, ec);
    PfAtomicFile file(target);
    // The chain stops at the first failure, so Commit is reached only after the complete content
    // was written.
    return file.IsOpen() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

CLumoraSolidorApp::CLumoraSolidorApp() = default;

CLumoraSolidorApp::~CLumoraSolidorApp() = default;

void CLumoraSolidorApp::ShowStartMessage(const std::string& text)
{
    m_lastStartMessage = text;
    PfMessageBox(text, PfMessageKind::Error);
}

// A configured path comes back with a closing slash, "/srv/db" as "/srv/db/", so callers can
// append names. With none configured the program folder is returned just as ProgramFolder gives
// it.
std::string CLumoraSolidorApp::GetDatabasePath() const
{
    std::string path = CRegistry().GetDatabasePath();
    if (path.empty())
        return ProgramFolder();
    if (path.back() != '/')
        path += '/';
    return path;
}

// Takes effect only before OnInit, which reads it once for the document template. Null goes back
// to the lookup by name.
void CLumoraSolidorApp::UseViewClass(wxClassInfo* view)
{
    g_viewClass = view;
}

bool CLumoraSolidorApp::OnInit()
{
    // The previous interface is kept so that OnExit can put it back.
    m_previousUi = PfSetUi(&m_ui);
    // Common controls and GDI+ have nothing to start here. The project
    // file completes its records from the catalogue of the data layer.
    C3DSetCatalogueOpener(C3DDefaultCatalogueOpener());
    const std::string database = GetDatabasePath();
    // A new installation's embedded catalogue is made in the default folder,
    // as the other programs make it, so that projects find their objects.
    if (CRegistry().GetConnectionType() == 0 && database == CRegistry::DefaultDatabasePath() + "/") {
        // The starter catalogue with its render images first.
        HvStarterCatalogue::InstallOnStart(ProgramFolder());
        HvDbSchema::CreateMissingFiles(database);
    }
    // Has to come before InitOgre, which starts the engine from this same folder.
    if (!EnsureResources(database, ProgramFolder() + "/" + kResourcesName)) {
        ShowStartMessage(MissingResourcesMessage(CSolidorEngine::ResourcesPath(database)));
        return false;
    }
    SetAppName("Verdigo 3D Editor");
    SetVendorName("Halvern");
    m_pDocManager = std::make_unique<SolidorDocManager>();
    if (wxFileHistory* recent = m_pDocManager->GetFileHistory())
        HvLoadRecentFiles(*recent, kProgramKey);
    // Without a registered view class no document could be shown, so the start ends here.
    wxClassInfo* view = g_viewClass ? g_viewClass : wxClassInfo::FindClass(kViewClassName);
    if (!view)
        return false;
    // Not a leak: the template registers itself with the document manager, which owns and deletes
    // it.
    new wxDocTemplate(m_pDocManager.get(), "Verdigo 3D Editor Files (*.vd3)", "*.vd3", "", "vd3", "Solidor.Document",
        "Solidor Document", wxCLASSINFO(CLumoraSolidorDoc), view);
    m_pMainFrame = new CMainFrame(*this, m_pDocManager.get());
    if (!m_pMainFrame->OnCreate()) {
        // A top-level window is removed with Destroy, not delete. Clearing the pointer matters
        // because other methods test it to see whether there is a frame.
        m_pMainFrame->Destroy();
        m_pMainFrame = nullptr;
        return false;
    }
    SetTopWindow(m_pMainFrame);
    m_ui.SetFrame(m_pMainFrame);
    m_pMainFrame->DragAcceptFiles(true);
    // File types are registered under the user's data folder; when that is unknown the step is
    // left out and the start goes on.
    const std::string data = PfXdgDataHome();
    if (!data.empty()) {
        PfShellProgram program{"halvern", "halvern-solidor", MainFrameTitle(),
            wxStandardPaths::Get().GetExecutablePath().ToStdString(wxConvUTF8)};
        PfShellFileType type{PfMimeTypeOf("Solidor.Document"), "Solidor Document", {".vd3"}, false};
        PfRegisterShellTypes(program, {type});
    }
    StartIpcServer();
    // InitOgre has already told the user the reason, so nothing more is shown here.
    if (!InitOgre()) {
        m_pMainFrame->Destroy();
        m_pMainFrame = nullptr;
        return false;
    }
    m_nRendererStart = 0;
    m_cached.showShadows = GetShowShadows();
    m_cached.transparentGroundBitmap = GetTransparentGroundBitmap();
    // A request to end (the session, a terminal) closes open dialogs and the window.
    g_unix_signal_add(
        SIGTERM,
        [](gpointer) -> gboolean {
            if (CLumoraSolidorApp* app = SolidorApp())
                app->RequestEnd();
            return G_SOURCE_CONTINUE;
        },
        nullptr);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i].ToStdString(wxConvUTF8));
    m_pMainFrame->Show(true);
    // Deferred until the event loop runs, when OnInit is complete and the panes below are up. The
    // path is moved by value into the lambda.
    if (const std::optional<std::string> path = StartPath(arguments))
        CallAfter([this, p = *path] { OpenDocumentFile(p); });
    // ToggleBar would hide a bar that is already visible, so it is called just for hidden ones;
    // both bars thus start out shown.
    if (!m_pMainFrame->IsBarVisible(kIdViewWorkspace))
        m_pMainFrame->ToggleBar(kIdViewWorkspace);
    if (!m_pMainFrame->IsBarVisible(kIdViewContentExplorer))
        m_pMainFrame->ToggleBar(kIdViewContentExplorer);
    RefreshPanes(0, false);
    return true;
}

// Creates and starts the engine with the renderer from the settings. On failure the user sees the
// engine's own message, if it has one, and then a general one, and m_engine is null again so that
// OnExit has no half-started engine to shut down.
bool CLumoraSolidorApp::InitOgre()
{
    const bool useOpenGL = GetUseOpenGL() != 0;
    const std::string database = GetDatabasePath();
    m_engine = std::make_unique<CSolidorEngine>();
    if (m_engine->Init(database, useOpenGL))
        return true;
    const std::string specific = m_engine->FailureMessage(useOpenGL);
    if (!specific.empty())
        ShowStartMessage(specific);
    const std::string resources = CSolidorEngine::ResourcesPath(database);
    std::error_code ec;
    // A missing resources file is named as the cause before the renderer is, since the engine
    // cannot start without it under either renderer.
    if (!std::filesystem::is_regular_file(resources, ec))
        ShowStartMessage(LoadResString(kIdsInitFailureResources) + resources);
    else
        ShowStartMessage(LoadResString(useOpenGL ? kIdsInitFailureOpenGL : kIdsInitFailureDirectX));
    m_engine.reset();
    return false;
}

// The callback looks up application and frame anew instead of capturing them, so it does nothing
// once they are gone. Close(true) does not let the window refuse, and clearing the pointer makes a
// second request harmless.
void CLumoraSolidorApp::RequestEnd()
{
    HvUIRequestEnd([] {
        if (CLumoraSolidorApp* app = SolidorApp(); app && app->m_pMainFrame) {
            app->m_pMainFrame->Close(true);
            app->m_pMainFrame = nullptr;
            app->ExitMainLoop();
        }
    });
}

int CLumoraSolidorApp::OnExit()
{
    // An exception in any of these steps is logged and the remaining ones are skipped, but
    // wxApp::OnExit still runs.
    try {
        // The server goes first so that no further open command arrives while documents are
        // closing; then its socket file is removed.
        m_pIpcServer.reset();
        if (!m_socketPath.empty())
            std::filesystem::remove(m_socketPath);
        // The views and their render windows go before the engine root.
        if (m_pDocManager) {
            m_pDocManager->CloseDocuments(true);
            // The recent-file list belongs to the document manager, so it must be saved before the
            // reset below deletes it.
            if (wxFileHistory* recent = m_pDocManager->GetFileHistory())
                HvSaveRecentFiles(*recent, kProgramKey);
        }
        m_pDocManager.reset();
        if (m_engine)
            m_engine->Shutdown();
        m_engine.reset();
        m_ui.SetFrame(nullptr);
        PfSetUi(m_previousUi);
    } catch (const std::exception& e) {
        CSolidorEngine::Log(std::string("Exit: ") + e.what());
    }
    return wxApp::OnExit();
}

// The socket name carries the process id, for example "solidor-1234", so several running editors
// do not collide. Without a socket folder, or when Create fails, m_pIpcServer stays null and the
// program runs without taking outside commands.
void CLumoraSolidorApp::StartIpcServer()
{
    const std::string folder = PfIpcSocketFolder();
    if (folder.empty())
        return;
    m_socketPath = folder + "/solidor-" + std::to_string(::getpid());
    auto server = std::make_unique<SolidorServer>();
    if (server->Create(wxString::FromUTF8(m_socketPath)))
        m_pIpcServer = std::move(server);
}

wxView* CLumoraSolidorApp::GetActiveView() const
{
    if (!m_pMainFrame || !m_pDocManager)
        return nullptr;
    return m_pDocManager->GetCurrentView();
}

bool CLumoraSolidorApp::HasActiveDocument() const
{
    wxView* view = GetActiveView();
    return view && view->GetDocument();
}

// Asks about child windows, where HasActiveDocument asks about the current view's document. No
// main frame also counts as no window.
bool CLumoraSolidorApp::NoWindowOpen() const
{
    return !m_pMainFrame || !m_pMainFrame->GetActiveChild();
}

// Brings the panes in line with the current document and returns their document state. While the
// panes or the frame are missing, the answer is just 1 or 0 for whether a document is active. The
// object list is refilled before the state is taken.
int CLumoraSolidorApp::RefreshPanes(int lock, bool refill)
{
    CSolidorPanes* panes = SolidorPanes();
    if (!panes || !m_pMainFrame)
        return HasActiveDocument() ? 1 : 0;
    panes->RefreshPanel(lock);
    if (refill)
        panes->FillObjectList();
    return panes->UpdateDocumentState();
}

void CLumoraSolidorApp::EndGroundPlaneEditing()
{
    wxView* view = GetActiveView();
    auto* document = view ? dynamic_cast<CLumoraSolidorDoc*>(view->GetDocument()) : nullptr;
    if (!document)
        return;
    // The toggle turns the flag off; telling the ground-plane objects comes with them.
    document->m_flags.groundPlaneEditing = 1;
    document->m_flags.groundPlaneEditing = 0;
    CSolidorEngine::Log("Ground Plane Editing: the ground-plane objects are not built yet");
}

// Discards nothing itself: it raises a flag that stays set while the events already queued are
// handled, and the deferred call lowers it again.
void CLumoraSolidorApp::FlushMouseMessages()
{
    m_mouseFlushed = true;
    // Whatever is queued now is handled before this runs.
    CallAfter([this] { m_mouseFlushed = false; });
}

std::uint8_t* CLumoraSolidorApp::LoadImageRGBA(const std::string& path, std::uint32_t key, int* width, int* height, bool border)
{
    // The solidor:: prefix is needed: a plain LoadImageRGBA would find this member first and call
    // itself without end. The same holds for LoadBitmapRGBA below.
    return solidor::LoadImageRGBA(path, key, width, height, border);
}

std::uint8_t* CLumoraSolidorApp::LoadBitmapRGBA(const PfImage& bitmap, std::uint32_t key, int* width, int* height, bool border)
{
    return solidor::LoadBitmapRGBA(bitmap, key, width, height, border);
}

void CLumoraSolidorApp::ShowSizeHint()
{
    if (m_pMainFrame)
        m_pMainFrame->SetStatusText(wxString::FromUTF8(LoadResString(kIdsSizeHint)), 0);
}

// Hands a path to the desktop's opener. True means that xdg-open was started, not that it managed
// to open the path. Failures are expressed in the system codes above, so one test decides which of
// them stay quiet.
bool CLumoraSolidorApp::RunProgram(const std::string& path, bool showErrors)
{
    int answer = 0;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        answer = kShellFileNotFound;
    } else {
        const PfStartedProgram started = PfStartProgram({"xdg-open", path});
        if (started.pid > 0) {
            // The child is collected when it ends; otherwise it would remain as a zombie process
            // for as long as the editor runs.
            PfReapWhenEnded(started.pid);
            return true;
        }
        // EACCES is turned into the quiet access-denied code; other errors keep their number and
        // appear in the message.
        answer = started.error == EACCES ? kShellAccessDenied : started.error;
    }
    if (showErrors && answer != kShellFileNotFound && answer != kShellAccessDenied && answer != kShellDdeFail)
        PfMessageBox("Error executing:\n" + path + "\n\nError code: " + std::to_string(answer), PfMessageKind::Error);
    return false;
}

// The common way in for the command line, IPC and the Open command. A path that is not a project
// is turned down before the document manager sees it. wxDOC_SILENT keeps the manager from asking
// the user for a path, and the result tells whether a document came of it.
bool CLumoraSolidorApp::OpenDocumentFile(const std::string& path)
{
    if (!m_pDocManager || !IsProjectPath(path))
        return false;
    wxDocument* document = m_pDocManager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    if (m_pMainFrame)
        m_pMainFrame->Tile(wxVERTICAL);
    return document != nullptr;
}

void CLumoraSolidorApp::OnDDECommand(const std::string& path)
{
    // A modal dialog disables the main frame, so a request arriving meanwhile is dropped, not kept
    // for later.
    if (!m_pMainFrame || !m_pMainFrame->IsEnabled())
        return;
    OpenDocumentFile(path);
}

std::string CLumoraSolidorApp::HelpFilePath() const
{
    return ProgramFolder() + "/Solidor.pdf";
}

// Joins the configured folder and the program name in the folder's own style. "C:\Verdigo
// Library\Tutorial" has backslashes alone and gets a backslash, "/opt/tutorial" gets a slash, and
// a folder with both kinds gets a slash. An empty setting leaves the bare program name.
std::string CLumoraSolidorApp::TutorialProgramPath() const
{
    std::string folder = ReadSharedText(HKEY_CURRENT_USER, "TutorialPath", kDefaultTutorialPath);
    if (folder.empty())
        return kTutorialProgram;
    const char separator = folder.find('/') == std::string::npos && folder.find('\\') != std::string::npos ? '\\' : '/';
    if (folder.back() != '/' && folder.back() != '\\')
        folder += separator;
    return folder + kTutorialProgram;
}

// Unlike RunProgram, this keeps no failure quiet: a missing file and an opener that does not start
// lead to the same message.
void CLumoraSolidorApp::OnHelpFile()
{
    const std::string path = HelpFilePath();
    std::error_code ec;
    bool opened = false;
    if (std::filesystem::is_regular_file(path, ec)) {
        const PfStartedProgram started = PfStartProgram({"xdg-open", path});
        if (started.pid > 0) {
            PfReapWhenEnded(started.pid);
            opened = true;
        }
    }
    if (!opened)
        PfMessageBox("Unable to open help file:\n" + path, PfMessageKind::Error);
}

void CLumoraSolidorApp::OnTutorials()
{
    // The tutorials are a program of their own: without it installed the
    // command is not built.
    std::error_code error;
    if (!std::filesystem::exists(TutorialProgramPath(), error)) {
        if (m_pMainFrame)
            m_pMainFrame->ShowNotBuilt(kIdTutorials);
        return;
    }
    RunProgram(TutorialProgramPath(), true);
}

void CLumoraSolidorApp::OnAppAbout()
{
    CAboutDlg about(m_pMainFrame);
    about.ShowModal();
}

void CLumoraSolidorApp::OnOptions()
{
    COptionsDlg options(m_pMainFrame, *this, m_cached);
    options.DoModal();
}

void CLumoraSolidorApp::OnFileNew()
{
    // A 3D project comes from the planner or the image editor, and an empty
    // one has no scene to build: the command stays greyed until the
    // document's own commands say what a new project holds.
    CSolidorEngine::Log("New 3D project: not built yet");
}

void CLumoraSolidorApp::OnFileOpen()
{
    // GetFirst below is used without a check, so the template list must not be empty.
    if (!m_pDocManager || m_pDocManager->GetTemplates().empty())
        return;
    // The list stores untyped data, hence the cast. SelectDocumentPath gets this one template as
    // its choice and returns null if the user cancels.
    wxDocTemplate* templ = static_cast<wxDocTemplate*>(m_pDocManager->GetTemplates().GetFirst()->GetData());
    wxString path;
    if (m_pDocManager->SelectDocumentPath(&templ, 1, path, 0, false))
        OpenDocumentFile(path.ToStdString(wxConvUTF8));
}

void CLumoraSolidorApp::OnFilePrintSetup()
{
    wxPageSetupDialog setup(m_pMainFrame);
    setup.ShowModal();
}

// Runs the command for a menu id; ids not listed are ignored.
void CLumoraSolidorApp::OnCommand(int id)
{
    switch (id) {
    case kIdFileNew: OnFileNew(); break;
    case kIdFileOpen: OnFileOpen(); break;
    case kIdFilePrintSetup: OnFilePrintSetup(); break;
    case kIdAppAbout: OnAppAbout(); break;
    case kIdHelpFile: OnHelpFile(); break;
    case kIdTutorials: OnTutorials(); break;
    case kIdOptions: OnOptions(); break;
    // InitOgre reads this setting when it starts the engine.
    case kIdUseOpenGL: SetUseOpenGL(1); break;
    case kIdNoShadows:
        // The cached value was read once in OnInit, so it is changed together with the stored
        // setting; otherwise the two would disagree until the next start.
        m_cached.showShadows = 0;
        SetShowShadows(0);
        break;
    default: break;
    }
}

} // namespace solidor
