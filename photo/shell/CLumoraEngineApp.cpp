/*
 * Starts and ends the image editor and holds the objects its windows share. OnInit opens the
 * catalogue, reads the preferences, installs the undo manager and the services, and only then
 * makes the document manager and the main frame, which rely on them. What needs the shown frame is
 * posted to FinishStartUp, which ends by acting on the command line. Paths from the command line
 * and from other processes meet in OpenDocumentFile. OnExit takes the installed objects back
 * before the application that holds them goes.
 */
#include "photo/shell/CLumoraEngineApp.h"

#include <csignal>
#include <filesystem>

#include <glib-unix.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <wx/dialog.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/ipc.h>
#include <wx/stdpaths.h>

#include "photo/document/CUndoManager.h"
#include "photo/shell/CLumoraEngineDoc.h"
#include "photo/shell/CMainFrame.h"
#include "photo/shell/CWorkspaceBar.h"
#include "photo/shell/CPropertiesDlg.h"
#include "photo/shell/DrawObjectCommand.h"
#include "photo/shell/IpcCommand.h"
#include "photo/shell/LoadResString.h"
#include "photo/shell/PictavoMenus.h"
#include "photo/shell/RecentFiles.h"
#include "photo/shell/CViewHost.h"
#include "photo/view/CDocView.h"
#include "photo/viewwx/CBitmapEditWindow.h"
#include "platform/PfMessage.h"
#include "platform/PfShellRegistration.h"
#include "resources/pictavo/PictavoStringIds.h"
#include "util/db/HvDbBackup.h"
#include "util/db/HvStarterCatalogue.h"
#include "util/dialogs/CHvDlgZonePicker.h"
#include "util/dialogs/HvUIRequestEnd.h"
#include "util/sql/CRegistry.h"

namespace pictavo {

namespace {

constexpr int kSplashBitmap = 308;
constexpr const char* kObjectDatabase = "Verdigo-Object.mdb";
constexpr const char* kIpcTopic = "system";
constexpr int kRecentFiles = 8;

// The other process's end of the private socket: open commands only.
class PictavoConnection : public wxConnection {
public:
    // Accepts a command only if ParseIpcOpenCommand can read it, and answers false otherwise.
    bool OnExec(const wxString& /*topic*/, const wxString& data) override
    {
        const wxScopedCharBuffer bytes = data.utf8_str();
        std::string path;
        if (!ParseIpcOpenCommand(bytes.data(), bytes.length(), &path))
            return false;
        // The opening is posted, so the sender gets its answer without waiting for the project to
        // load. The path is captured by value because the call runs after this method has
        // returned.
        if (auto* app = dynamic_cast<CLumoraEngineApp*>(wxTheApp))
            app->CallAfter([app, path] { app->OnDDECommand(path); });
        return true;
    }
};

class PictavoServer : public wxServer {
public:
    // A connection for any topic but this one is refused by returning null.
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        return topic == kIpcTopic ? new PictavoConnection : nullptr;
    }
};

// The recent-file list of eight projects, its items from 57616 on. Every
// path goes to the one project template, so the project reader, not the
// file's name, decides whether it is a project.
class PictavoDocManager : public wxDocManager {
public:
    // The base's own set-up would make the base's list: it is made here,
    // where the list below is the one made.
    PictavoDocManager() : wxDocManager(0, false) { Initialize(); }
    wxFileHistory* OnCreateFileHistory() override
    {
        return new PictavoRecentFiles(kRecentFiles, WxId(kIdRecentFileFirst));
    }
    // Falls back to the first template when no pattern matches the path, so the result is null
    // only while no template is registered.
    wxDocTemplate* FindTemplateForPath(const wxString& path) override
    {
        wxDocTemplate* found = wxDocManager::FindTemplateForPath(path);
        if (!found && !GetTemplates().empty())
            found = static_cast<wxDocTemplate*>(GetTemplates().GetFirst()->GetData());
        return found;
    }
};

// The project template: projects and their backups are its files, so an
// opened backup enters the recent-file list as a project does, to be taken
// off it again by the backup's own request.
class PictavoDocTemplate : public wxDocTemplate {
public:
    using wxDocTemplate::wxDocTemplate;
    // The extension is compared in lower case, so Garden.VDB counts as a backup too.
    bool FileMatchesTemplate(const wxString& path) override
    {
        return wxDocTemplate::FileMatchesTemplate(path) || wxFileName(path).GetExt().Lower() == "vdb";
    }
};

} // namespace

// Takes a snapshot: a preference changed later shows here only after another copy.
void CachedPreferences::CopyFrom(const PreferencesRecord& r)
{
    using P = ePreference;
    HQBackground = r[P::HQBackground];
    HQObject = r[P::HQObject];
    OrderGroundcover = r[P::OrderGroundcover];
    DraftMode = r[P::DraftMode];
    PrintMethod = r[P::PrintMethod];
    SizeObject = r[P::SizeObject];
    SizeImport = r[P::SizeImport];
    ShowOrnament = r[P::ShowOrnament];
    AliasObject = r[P::AliasObject];
    DepthShadow = r[P::DepthShadow];
    XPStyleUI = r[P::XPStyleUI];
    EffectMethod = r[P::EffectMethod];
    ImageArray = r[P::ImageArray];
    ShowWizardDialog = r[P::ShowWizardDialog];
    DisableOutline = r[P::DisableOutline];
}

// A word's position is also the index of its ids in m_arrLightSubcategories, so the order and the
// number of words must agree with that array.
const std::array<const char*, 9>& LightSubcategoryWords()
{
    static const std::array<const char*, 9> words = {"light strings", "accent", "deck", "display", "flood",
                                                     "path", "spot", "well", "wire"};
    return words;
}

// Asks for the climate zone once per user and returns true only when it asked. A given runner
// stands in for the real dialog.
bool RunFirstRunZonePicker(wxWindow* frame, const ZonePickerRunner& runPicker)
{
    CRegistry settings;
    // Without a frame the first-run mark is left set, so the question is still open for a later
    // call.
    if (!frame || !settings.IsVirgin())
        return false;
    // The picker starts from the zone already stored.
    int mask = CHvDlgZonePicker::ClimateZoneFromRegistry();
    if (runPicker) {
        runPicker(frame, &mask);
    } else {
        CHvDlgZonePicker picker;
        picker.doModal(frame, &mask);
    }
    // The mark is cleared once the picker returns, however it was closed, so the question does not
    // come back.
    settings.SetIsVirgin(false);
    return true;
}

// Reads up to four numbers from the kernel's release text: 6.8.0-45-generic gives major 6, minor
// 8, service pack 0 and build 45. Any pointer may be null. If uname fails, build is 0 and the
// others keep the caller's values, so callers set them beforehand.
void GetWindowsVersion(int* major, int* minor, int* servicePack, int* build)
{
    if (build)
        *build = 0;
    struct utsname names {};
    if (::uname(&names) != 0)
        return;
    int numbers[4] = {0, 0, 0, 0};
    const char* p = names.release;
    for (int i = 0; i < 4 && *p; ++i) {
        // Whatever is not a digit separates numbers. Numbers the text lacks stay 0.
        while (*p && (*p < '0' || *p > '9'))
            ++p;
        long value = 0;
        // Stops adding digits once the value has reached 100000, so it cannot overflow. 1234567 is
        // read as 123456, and the loop below passes over the 7 so that it is not taken for the
        // next number.
        while (*p >= '0' && *p <= '9' && value < 100000)
            value = value * 10 + (*p++ - '0');
        while (*p >= '0' && *p <= '9')
            ++p;
        numbers[i] = static_cast<int>(value);
    }
    if (major)
        *major = numbers[0];
    if (minor)
        *minor = numbers[1];
    if (servicePack)
        *servicePack = numbers[2];
    // Keeps the low 16 bits, so 70000 would be reported as 4464.
    if (build)
        *build = numbers[3] & 0xFFFF;
}

CLumoraEngineApp::CLumoraEngineApp()
{
    int major = 0, minor = 0, servicePack = 0, build = 0;
    GetWindowsVersion(&major, &minor, &servicePack, &build);
    m_logSettings.header = "Verdigo Image Editor version 18.0 Log File\nWindows Version: " + std::to_string(major) +
                           ", Minor Version: " + std::to_string(minor) + ", Service Pack: " +
                           std::to_string(servicePack) + ", Build: " + std::to_string(build);
    // The folder keeps its closing separator, so the log's name can be appended directly.
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_SEPARATOR);
    m_logSettings.folderPrefix = (folder + "PVLog").ToStdString(wxConvUTF8);
}

CLumoraEngineApp::~CLumoraEngineApp() = default;

wxFileHistory* CLumoraEngineApp::GetRecentFileList() const
{
    // Null before OnInit has made the document manager and after OnExit has dropped it.
    return m_pDocManager ? m_pDocManager->GetFileHistory() : nullptr;
}

std::string CLumoraEngineApp::GetDatabasePath() const
{
    return CRegistry().GetDatabasePath();
}

std::string CLumoraEngineApp::GetTutorialPath() const
{
    return ReadTutorialPath(CRegistry().GetTutorialPath());
}

// Returning false ends the program before its main loop starts. The order of the steps matters, as
// later ones use what earlier ones set up.
bool CLumoraEngineApp::OnInit()
{
    // The earlier user interface is remembered so that OnExit can put it back.
    m_previousUi = PfSetUi(&m_ui);
    SetSearchDialogViews(&m_searchViews);
    SetGreenhouseChooserViews(&m_greenhouseViews);
    SetPriceEditorViews(&m_priceViews);
    SetCatalogueEditorViews(&m_editorViews);
    // Steps 1 to 4 (common controls, OLE, rich edit, GDI+) have nothing to start here.
    m_splash.CreateSplash(kSplashBitmap);
    m_splash.SetProgressText(LoadResString(kIdsSplashInitializing), 10);
    // The crash reporter comes with the recovery work.
    m_splash.SetProgressText(LoadResString(kIdsSplashOpeningDatabase), 9);
    // A new user's data folder gets the installed starter catalogue; the
    // database files it lacks are made by the schema code then.
    HvStarterCatalogue::InstallOnStart();
    // The path must be settled before the catalogue's file name is built from it.
    if (!ValidateResetDatabasePath())
        return false;
    const std::string file = (std::filesystem::path(GetDatabasePath()) / kObjectDatabase).string();
    m_pCatalogue = std::make_unique<CDbLandscape_ex>(file);
    if (m_pCatalogue->Error() != CDbLandscape_ex::kSuccess) {
        // The splash goes first so that it does not cover the message.
        m_splash.DestroySplash();
        std::string text = LoadResString(kIdsUnableToOpenDatabase);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, file);
        PfMessageBox(text, PfMessageKind::Error);
        m_pCatalogue.reset();
        return false;
    }
    // The reads borrow the catalogue, so OnExit empties them before it frees the catalogue.
    m_reads = CCatalogueReads(m_pCatalogue.get());
    // The first-run mark is only read here. RunFirstRunZonePicker clears it later, once the frame
    // is shown.
    if (CRegistry().IsVirgin()) {
        m_bFirstRun = 1;
        try {
            m_pCatalogue->initImagePathFromSetupRegistry(kHalvernUtilKey);
        } catch (...) {
        }
    }
    m_bCategoryDisplayNames = ProbeCategoryDisplayNames() ? 1 : 0;
    m_reads.SetDisplayNames(m_bCategoryDisplayNames != 0);
    // The ids for the nine words are looked up once and kept for the whole run.
    for (size_t i = 0; i < LightSubcategoryWords().size(); ++i) {
        PfArray<int> ids;
        FindSubcategoryIds(kLightingCategory, LightSubcategoryWords()[i], ids);
        m_arrLightSubcategories[i].assign(ids.GetData(), ids.GetData() + ids.GetSize());
    }
    m_splash.SetProgressText(LoadResString(kIdsSplashDocumentManager), 8);
    SetAppName("Verdigo Image Editor");
    SetVendorName("Halvern");
    {
        PreferencesRecord record;
        ReadPreferences(&record);
        m_cached.CopyFrom(record);
    }
    ReadShadowPoint(&m_ptShadow);
    // The undo manager exists before any document, the views' application
    // before any view.
    m_pUndoManager = new CUndoManager;
    // The application owns the manager through a plain pointer, while the document code reaches it
    // through this global one. OnExit clears the global pointer before deleting.
    LumoraSetUndoManager(m_pUndoManager);
    // The options are taken before the services are installed, so the first view to ask finds them
    // filled.
    m_viewServices.TakeOptions();
    CLumoraViewApp::Install(&m_viewServices);
    // The content explorer's views, made with the main frame, ask it from the start.
    CContentShell::Install(&m_contentServices);
    CInsertServices::Install(&m_insertServices);
    // The workspace pane, made with the main frame, asks it from the start.
    CWorkspaceShell::Install(&m_workspaceServices);
    ::CDocView::InstallDrawing();
    // The Object Builder's window for every caller of the bitmap edit dialog.
    CBitmapEditWxRunner::InstallForProgram();
    // The properties dialog for the components' edit-properties operation.
    CPropertiesHost::InstallForProgram();
    m_pDocManager = std::make_unique<PictavoDocManager>();
    if (wxFileHistory* recent = m_pDocManager->GetFileHistory())
        LoadRecentFiles(*recent);
    // The template registers itself with the document manager, which deletes it, so the pointer is
    // not kept.
    new PictavoDocTemplate(m_pDocManager.get(), "Image Editor Files (*.vdp)", "*.vdp", "", "vdp", "Pictavo.Document",
                      "Pictavo Document", wxCLASSINFO(CLumoraEngineDocument), wxCLASSINFO(CLumoraEngineView));
    m_splash.SetProgressText(LoadResString(kIdsSplashGraphicsEngine), 7);
    // The frame's panes ask the services installed above, so it cannot be made earlier.
    m_pMainFrame = new CMainFrame(*this);
    if (!m_pMainFrame->OnCreate()) {
        m_splash.DestroySplash();
        m_pMainFrame->Destroy();
        // Destroy may delete the window later, and the null pointer keeps other code from using it
        // meanwhile.
        m_pMainFrame = nullptr;
        return false;
    }
    SetTopWindow(m_pMainFrame);
    m_pMainFrame->SetCommandHandler(kIdDrawObject, [this] { DrawCatalogueObject(*this); });
    // The application's own commands; New and Open replace the framework's.
    m_pMainFrame->SetCommandHandler(kIdFileNew, [this] { OnNewProject(); });
    m_pMainFrame->SetCommandHandler(kIdFileOpen, [this] { OnOpenProject(); });
    m_pMainFrame->SetCommandHandler(kIdAppAbout, [this] { OnAbout(); });
    m_pMainFrame->SetCommandHandler(kIdTutorials, [this] { OnTutorials(); });
    m_pMainFrame->SetCommandHandler(kIdRemoveRecentFile, [this] { OnRemoveRecentFile(); });
    m_pMainFrame->SetCommandHandler(kIdNewFromCompanionDesign, [this] { OnNewFromCompanionDesign(); });
    m_pMainFrame->SetCommandHandler(kIdImportCompanionDesign, [this] { OnNewFromCompanionDesign(); });
    m_pMainFrame->SetCommandHandler(kIdCompactDatabases, [this] { OnCompactDatabases(); },
                                    &CLumoraEngineApp::CanCompactDatabases);
    m_ui.SetFrame(m_pMainFrame);
    m_splash.SetProgressText(LoadResString(kIdsSplashOptions), 6);
    m_pMainFrame->DragAcceptFiles(true);
    RegisterShell();
    StartIpcServer();
    std::vector<std::string> arguments;
    // Argument 0 is the program itself and is left out.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i].ToStdString(wxConvUTF8));
    // Parsed here but acted on at the end of FinishStartUp.
    m_startCommand = ParseStartCommand(JoinArguments(arguments));
    // A request to end (the session, a terminal) closes open dialogs and the window.
    g_unix_signal_add(
        SIGTERM,
        [](gpointer) -> gboolean {
            // The window closes once every box is answered and the code that
            // waited on it has gone on.
            HvUIRequestEnd([] {
                // The callback is a plain C function pointer and can capture nothing, so it finds
                // the application through the toolkit. GLib runs it from the main loop and not
                // inside the signal, which is why it may touch windows.
                if (auto* app = dynamic_cast<CLumoraEngineApp*>(wxTheApp); app && app->m_pMainFrame)
                    app->m_pMainFrame->Close();
                // The closed frame is deleted, and the program ends, in the
                // toolkit's idle time, which a signal alone does not bring:
                // with no dialog to end and no input coming it would wait.
                wxWakeUpIdle();
            });
            // Keeps the handler installed, so a second signal works if the first did not close the
            // window.
            return G_SOURCE_CONTINUE;
        },
        nullptr);
    m_pMainFrame->Show(true);
    if (!ReadDisableCE()) {
        // ToggleBar would hide a pane that is already showing, so visibility is tested first.
        if (!m_pMainFrame->IsBarVisible(kIdViewContentExplorer))
            m_pMainFrame->ToggleBar(kIdViewContentExplorer);
        if (!m_pMainFrame->IsBarVisible(kIdViewWorkspace))
            m_pMainFrame->ToggleBar(kIdViewWorkspace);
    }
    m_splash.DestroySplash();
    // The first-run question and what follows it wait for the shown frame.
    CallAfter([this] { FinishStartUp(); });
    return true;
}

// Runs from the event loop after OnInit, with the frame on the screen. The start command comes
// last, so a project opens after the first-run question has been answered.
void CLumoraEngineApp::FinishStartUp()
{
    if (!m_pMainFrame)
        return;
    RunFirstRunZonePicker(m_pMainFrame);
    // The picker runs its own event loop, in which the frame may have gone, so it is tested again.
    if (!m_pMainFrame)
        return;
    int minor = 0, servicePack = 0, build = 0;
    GetWindowsVersion(&m_nOSMajorVersion, &minor, &servicePack, &build);
    // 256 holds until the drawing object reports its own limit, and it stays if creating that
    // object throws.
    m_nMaxTextureSize = 256;
    try {
        if (!m_ffd.IsValid()) {
            m_ffd.Create();
            m_nMaxTextureSize = m_ffd.GetMaxTextureSize();
            if (m_ffd.IsValid())
                m_ffd.Destroy();
        }
    } catch (...) {
    }
    ProcessStartCommand(m_startCommand);
}

// Stores the start mode and the skip flag first, even when no document manager exists, and then
// carries out the one action. AwaitIpc opens nothing and leaves the project to a request over the
// socket.
void CLumoraEngineApp::ProcessStartCommand(const StartCommand& command)
{
    if (command.setsStartMode)
        m_nStartMode = command.startMode;
    if (command.skipStartDialog)
        m_bSkipStartDialog = 1;
    m_viewServices.m_options.startupMode = m_nStartMode;
    if (!m_pDocManager)
        return;
    switch (command.action) {
    case eStartAction::FileNew:
    case eStartAction::NewWithoutStart:
        OnNewProject();
        break;
    case eStartAction::AwaitIpc:
        break;
    case eStartAction::OpenRecent:
        // An empty list opens nothing.
        if (wxFileHistory* recent = GetRecentFileList(); recent && recent->GetCount() > 0)
            OpenDocumentFile(recent->GetHistoryFile(0).ToStdString(wxConvUTF8));
        break;
    case eStartAction::FileOpen:
        OnOpenProject();
        break;
    case eStartAction::OpenPath:
        OpenDocumentFile(command.path);
        break;
    }
}

void CLumoraEngineApp::OnDDECommand(const std::string& path)
{
    OpenDocumentFile(path);
}

// The common entry for start arguments, the recent list and requests from other processes. A
// request that cannot be taken is dropped, not queued.
void CLumoraEngineApp::OpenDocumentFile(const std::string& path)
{
    // While a modal window waits, another process's request is not taken.
    if (!m_pMainFrame || !m_pMainFrame->IsEnabled() || !m_pDocManager || path.empty())
        return;
    // The silent flag takes the path without a file dialog, and the template comes from
    // FindTemplateForPath above.
    m_pDocManager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
}

// Null when no project window is active or when the active child is not a document's window.
wxView* CLumoraEngineApp::GetActiveProjectView() const
{
    if (!m_pMainFrame)
        return nullptr;
    auto* frame = dynamic_cast<wxDocMDIChildFrame*>(m_pMainFrame->GetActiveChild());
    return frame ? frame->GetView() : nullptr;
}

::CDocView* CLumoraEngineApp::GetActiveView() const
{
    // The framework's view wraps the editing view, and the latter is what the rest of the program
    // works on.
    auto* view = dynamic_cast<CLumoraEngineView*>(GetActiveProjectView());
    return view ? view->GetEditingView() : nullptr;
}

// The result speaks for the workspace pane alone. It is false without a frame or a pane, even if
// the content bars were updated.
bool CLumoraEngineApp::RefreshPanes(bool workspaceOnly)
{
    if (!m_pMainFrame)
        return false;
    if (!workspaceOnly)
        m_pMainFrame->UpdateContentBars();
    CWorkspaceBar* workspace = m_pMainFrame->Workspace();
    return workspace && workspace->Refresh();
}

bool CLumoraEngineApp::IsLayerVisible(const std::string& category) const
{
    CWorkspaceBar* workspace = m_pMainFrame ? m_pMainFrame->Workspace() : nullptr;
    // Without a workspace pane nothing can hide a layer, so each one counts as visible.
    return !workspace || workspace->IsLayerVisible(category);
}

void CLumoraEngineApp::ShowLayers(const std::string& category, bool alsoObject, bool all)
{
    if (CWorkspaceBar* workspace = m_pMainFrame ? m_pMainFrame->Workspace() : nullptr)
        workspace->ShowLayers(category, alsoObject, all);
}

void CLumoraEngineApp::HideLayers(bool all, const std::string& category)
{
    if (CWorkspaceBar* workspace = m_pMainFrame ? m_pMainFrame->Workspace() : nullptr)
        workspace->HideLayers(all, category);
}

// Makes the desktop entry and the project file type for the current user. An entry already there
// is left as it is and counts as success.
bool CLumoraEngineApp::RegisterShell()
{
    const std::string data = PfXdgDataHome();
    if (data.empty())
        return false;
    const std::string entry = data + "/applications/halvern-pictavo.desktop";
    // With an error code the test reports trouble as false instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(entry, ec))
        return true;
    PfShellProgram program{"halvern", "halvern-pictavo", "Verdigo Image Editor",
                           wxStandardPaths::Get().GetExecutablePath().ToStdString(wxConvUTF8)};
    PfShellFileType type{PfMimeTypeOf("Pictavo.Document"), "Pictavo Document", {".vdp"}, false};
    return PfRegisterShellTypes(program, {type});
}

void CLumoraEngineApp::StartIpcServer()
{
    const std::string folder = IpcSocketFolder();
    if (folder.empty())
        return;
    // The process id keeps copies running side by side apart: process 4321 listens on
    // pictavo-4321.
    m_socketPath = folder + "/pictavo-" + std::to_string(::getpid());
    auto server = std::make_unique<PictavoServer>();
    // The server is kept only if its socket could be made. Otherwise the program runs on without
    // taking requests.
    if (server->Create(wxString::FromUTF8(m_socketPath)))
        m_pIpcServer = std::move(server);
}

// Undoes OnInit's work. An exception skips the steps left in the block, but the toolkit's own
// OnExit still runs.
int CLumoraEngineApp::OnExit()
{
    try {
        // The server goes first, so no new open request arrives while the rest is taken down.
        m_pIpcServer.reset();
        if (!m_socketPath.empty())
            std::filesystem::remove(m_socketPath);
        m_reads = CCatalogueReads(nullptr);
        m_pCatalogue.reset();
        // The list belongs to the document manager, so it is saved before the manager is freed.
        if (m_pDocManager && m_pDocManager->GetFileHistory())
            SaveRecentFiles(*m_pDocManager->GetFileHistory());
        m_pDocManager.reset();
        // The installed services are members of this object, so the global pointers to them are
        // cleared while it still exists.
        CLumoraViewApp::Install(nullptr);
        CContentShell::Install(nullptr);
        CInsertServices::Install(nullptr);
        CWorkspaceShell::Install(nullptr);
        CLumoraPropertiesHost::Install(nullptr);
        // Cleared after the document manager is gone and before the delete, so nobody reaches a
        // freed manager through the global pointer.
        LumoraSetUndoManager(nullptr);
        delete m_pUndoManager;
        m_pUndoManager = nullptr;
        SetSearchDialogViews(nullptr);
        SetGreenhouseChooserViews(nullptr);
        SetPriceEditorViews(nullptr);
        SetCatalogueEditorViews(nullptr);
        m_ui.SetFrame(nullptr);
        PfSetUi(m_previousUi);
    } catch (...) {
    }
    return wxApp::OnExit();
}

} // namespace pictavo
