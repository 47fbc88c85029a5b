// The application's commands that need no open project: about, tutorials,
// New and Open, the recent list's backup entry, the companion import, the
// compaction of the databases, and starting other programs.
#include <exception>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "photo/cataloguewx/CProgressDlg.h"
#include "photo/document/CLumoraEngineDoc.h"
#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/CLumoraEngineDoc.h"
#include "photo/shell/CMainFrame.h"
#include "photo/shell/CPreviewFileDlg.h"
#include "photo/shell/CViewHost.h"
#include "photo/shell/CompactDatabases.h"
#include "photo/shell/LoadResString.h"
#include "photo/shell/PictavoMenus.h"
#include "photo/shell/ProgramLaunch.h"
#include "photo/view/CDocView.h"
#include "photo/viewwx/CDocViewWindow.h"
#include "platform/PfDrive.h"
#include "platform/PfMessage.h"
#include "platform/PfProcess.h"
#include "resources/pictavo/PictavoStringIds.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace pictavo {

namespace {

constexpr const char* kTutorialsProgram = "Verdigo_Tutorials.exe";
constexpr size_t kMaxPath = 260;
constexpr const char* kProjectFilter = "Verdigo Project (*.VDP)|*.vdp|Verdigo Project Backup (*.VDB)|*.vdb|";

PfMessageAnswer Tell(PfWindow* parent, const std::string& text, PfMessageKind kind,
                     PfMessageButtons buttons = PfMessageButtons::Ok)
{
    PfMessageRequest box;
    box.text = text;
    box.kind = kind;
    box.buttons = buttons;
    box.parent = parent;
    return PfMessageBox(box);
}

void PostCommand(wxEvtHandler* target, int command)
{
    if (target)
        wxQueueEvent(target, new wxCommandEvent(wxEVT_MENU, WxId(command)));
}

// A project window made just now gets its size when the toolkit next lays
// the screen out, which its first painting follows: the page is fitted
// then, not to the size the window was made with.
void FitPageOnFirstPaint(wxView* view)
{
    auto* project = dynamic_cast<CLumoraEngineView*>(view);
    CViewHost* host = project ? project->GetHost() : nullptr;
    wxWindow* window = host ? host->GetViewWindow() : nullptr;
    wxWindow* frame = view->GetFrame();
    if (!window || !frame) {
        PostCommand(frame, kIdViewZoomFit);
        return;
    }
    // The toolkit may paint the window once before its layout settles; until
    // the user works in the window, a later size fits the page again.
    struct Fit {
        bool painted = false;
        bool touched = false;
    };
    auto fit = std::make_shared<Fit>();
    const wxWeakRef<wxWindow> weakFrame(frame);
    window->Bind(wxEVT_PAINT, [weakFrame, fit](wxPaintEvent& event) {
        event.Skip();
        if (fit->painted)
            return;
        fit->painted = true;
        PostCommand(weakFrame.get(), kIdViewZoomFit);
    });
    window->Bind(wxEVT_SIZE, [weakFrame, fit](wxSizeEvent& event) {
        event.Skip();
        if (fit->painted && !fit->touched)
            PostCommand(weakFrame.get(), kIdViewZoomFit);
    });
    const auto touch = [fit](wxEvent& event) {
        event.Skip();
        fit->touched = true;
    };
    window->Bind(wxEVT_LEFT_DOWN, touch);
    window->Bind(wxEVT_RIGHT_DOWN, touch);
    window->Bind(wxEVT_MIDDLE_DOWN, touch);
    window->Bind(wxEVT_MOUSEWHEEL, touch);
    window->Bind(wxEVT_KEY_DOWN, touch);
}

bool RunsProgram(const char* name)
{
    return PfFindProcessIn("/proc", name, static_cast<uint32_t>(::getpid())) != 0;
}

} // namespace

void CLumoraEngineApp::OnAbout()
{
    // The about box is built with its own work.
    if (m_pMainFrame)
        m_pMainFrame->ShowNotBuilt(kIdAppAbout);
}

void CLumoraEngineApp::OnTutorials()
{
    if (::CDocView* view = GetActiveView()) {
        view->Select(nullptr, false);
        view->CancelTracking();
    }
    std::string path = (std::filesystem::path(GetTutorialPath()) / kTutorialsProgram).string();
    if (path.size() > kMaxPath)
        path.resize(kMaxPath);
    // The tutorials are a program of their own: without it installed the
    // command is not built.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        if (m_pMainFrame)
            m_pMainFrame->ShowNotBuilt(kIdTutorials);
        return;
    }
    RunProgram(path, false, true, true);
}

void CLumoraEngineApp::OnNewProject()
{
    if (!m_pDocManager || !m_pMainFrame)
        return;
    const bool hadChild = m_pMainFrame->GetActiveChild() != nullptr;
    wxDocument* document = m_pDocManager->CreateNewDocument();
    // A start dialog cancelled leaves no project and nothing posted.
    wxView* view = document ? document->GetFirstView() : nullptr;
    if (!view)
        return;
    if (!hadChild)
        PostCommand(m_pMainFrame, kIdWindowTile);
    FitPageOnFirstPaint(view);
}

void CLumoraEngineApp::OnOpenProject()
{
    if (!m_pDocManager || !m_pMainFrame)
        return;
    CPreviewFileDlg dialog(true, "vdp", std::string(), OFN_HIDEREADONLY, kProjectFilter, MainWindowHandle(),
                           LoadResString(kIdsOpenVerdigoProject));
    const std::string folder = ReadProjectFolder();
    if (!folder.empty())
        dialog.m_strInitialDir = folder;
    if (dialog.DoModal() != kIdOk)
        return;
    const std::string path = dialog.GetPathName();
    ::CLumoraEngineDoc::SetPreviewMode(false);
    OpenDocumentFile(path);
    // Projects from removable, network or optical drives leave the folder as it was.
    if (!path.empty() && GetDriveTypeA(path.c_str()) == DRIVE_FIXED) {
        const std::string opened = std::filesystem::path(path).parent_path().string();
        if (!opened.empty())
            WriteProjectFolder(opened);
    }
}

void CLumoraEngineApp::OnRemoveRecentFile()
{
    if (wxFileHistory* recent = GetRecentFileList(); recent && recent->GetCount() > 0)
        recent->RemoveFileFromHistory(0);
}

void CLumoraEngineApp::OnNewFromCompanionDesign()
{
    m_nStartMode = 8;
    m_viewServices.m_options.startupMode = m_nStartMode;
    OnNewProject();
    // The import into the new project comes with its own work: the project
    // stays blank.
    if (m_pMainFrame && GetActiveView())
        m_pMainFrame->ShowNotBuilt(kIdNewFromCompanionDesign);
}

bool CLumoraEngineApp::CanCompactDatabases()
{
    return CRegistry().GetConnectionType() != CSqlConnection::kServer;
}

void CLumoraEngineApp::OnCompactDatabases()
{
    if (!m_pMainFrame || !CanCompactDatabases())
        return;
    PfWindow* parent = MainWindowHandle();
    if (m_pDocManager && !m_pDocManager->GetDocuments().empty()) {
        Tell(parent, LoadResString(kIdsSaveAndCloseDocuments), PfMessageKind::Information);
        return;
    }
    const bool plannerRuns = !IsPlannerClosed(), proposalRuns = !IsProposalClosed();
    if (plannerRuns || proposalRuns) {
        Tell(parent, CompactBlockedText(plannerRuns, proposalRuns), PfMessageKind::Information);
        return;
    }
    if (Tell(parent, LoadResString(kIdsCompactQuestion), PfMessageKind::Question, PfMessageButtons::OkCancel) !=
        PfMessageAnswer::Ok)
        return;
    CompactResult result;
    {
        CProgressDlg progress(LoadResString(kIdsCompactingTheDatabases), parent);
        progress.Show();
        progress.SetPos(50);
        progress.SetText(LoadResString(kIdsPleaseWait));
        CloseObjectDatabase();
        try {
            result = CompactDatabaseFiles(GetDatabasePath());
        } catch (const std::exception& e) {
            result = {eCompactOutcome::CompactFailed, std::string(), e.what()};
        }
        progress.End();
        progress.DestroyWindow();
    }
    if (result.outcome != eCompactOutcome::Compacted) {
        Tell(parent, CompactFailureText(result), PfMessageKind::Error);
        // The catalogue is usable again; when it is not, the program closes
        // the ordinary way.
        ReopenObjectDatabase();
        return;
    }
    Tell(parent, LoadResString(kIdsDatabasesCompacted), PfMessageKind::Information);
    CallAfter([this] {
        if (m_pMainFrame)
            m_pMainFrame->Close();
    });
}

void CLumoraEngineApp::RunProgram(const std::string& commandOrFile, bool wait, bool report, bool shell)
{
    const int code = LaunchProgram(commandOrFile, wait, shell);
    if (report && IsLaunchErrorReported(code, shell))
        Tell(MainWindowHandle(), LaunchErrorText(commandOrFile, code), PfMessageKind::Error);
}

bool CLumoraEngineApp::IsPlannerClosed()
{
    return !RunsProgram("Vozuruz");
}

bool CLumoraEngineApp::IsProposalClosed()
{
    return !RunsProgram("Proposal");
}

bool CLumoraEngineApp::HasActiveDocument() const
{
    wxView* view = GetActiveProjectView();
    return view && view->GetDocument();
}

} // namespace pictavo
