#include "proposal/app/CProposalApp.h"

#include <csignal>

#include <glib-unix.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/mdi.h>
#include <wx/stdpaths.h>

#include "platform/PfProcess.h"
#include "proposal/editor/CChildFrame.h"
#include "proposal/app/CMainFrame.h"
#include "proposal/shell/ProposalIds.h"

namespace proposal {

std::string RawCommandLine(int argc, const wxChar* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += wxString(argv[i]).ToStdString(wxConvUTF8);
    }
    return line;
}

CProposalApp::CProposalApp()
{
    SetHost(this);
}

bool CProposalApp::OnInit()
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i].ToStdString(wxConvUTF8));
    // No COM server exists here. A start by COM would wait forever without
    // a window, so it ends at once; registration changes nothing.
    switch (FindComSwitch(arguments)) {
    case eComSwitch::Embedding:
    case eComSwitch::Automation:
    case eComSwitch::Register:
    case eComSwitch::Unregister:
        return false;
    case eComSwitch::None:
        break;
    }
    m_previousUi = PfSetUi(&m_ui);
    SetCustomerDialogViews(&m_customerViews);
    SetProgramFolder(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath().ToStdString(wxConvUTF8));

    if (!StartDatabasesAndCommand(RawCommandLine(argc, argv.operator wxChar**())))
        return false;

    m_pMainFrame = new CMainFrame(this);
    if (!m_pMainFrame->OnCreate()) {
        m_pMainFrame->Destroy();
        m_pMainFrame = nullptr;
        return false;
    }
    SetTopWindow(m_pMainFrame);
    m_hProposalMenu = m_pMainFrame->GetMenuBar();
    m_ui.SetFrame(m_pMainFrame);
    // A request to end (the session, a terminal) closes the window as the
    // user would, so every proposal window and connection closes in order.
    g_unix_signal_add(
        SIGTERM,
        [](gpointer) -> gboolean {
            if (auto* app = dynamic_cast<CProposalApp*>(wxTheApp); app && app->m_pMainFrame)
                app->m_pMainFrame->Close();
            return G_SOURCE_CONTINUE;
        },
        nullptr);

    FinishStartUp();
    m_pMainFrame->Maximize(true);
    m_pMainFrame->Show(true);
    return true;
}

int CProposalApp::OnExit()
{
    EndAccountingSession();
    m_ui.SetFrame(nullptr);
    m_hProposalMenu = nullptr;
    PfSetUi(m_previousUi);
    SetCustomerDialogViews(nullptr);
    CloseDatabases();
    return wxApp::OnExit();
}

PfWindow* CProposalApp::MainWindow()
{
    return reinterpret_cast<PfWindow*>(m_pMainFrame);
}

void CProposalApp::PostCommand(int id)
{
    if (m_pMainFrame)
        wxQueueEvent(m_pMainFrame, new wxCommandEvent(wxEVT_MENU, id));
}

bool CProposalApp::CreateProposalWindow(const std::string& templatePath, const std::string& title,
                                        const std::string& formula)
{
    return OpenProposalWindow(m_pMainFrame, m_OpenForEditing, templatePath, title, formula) != nullptr;
}

std::vector<ProposalWindow> CProposalApp::ProposalWindows()
{
    std::vector<ProposalWindow> out;
    if (!m_pMainFrame)
        return out;
    wxMDIChildFrame* active = m_pMainFrame->GetActiveChild();
    if (active)
        out.push_back(active);
    for (wxWindow* w : m_pMainFrame->GetChildren())
        if (auto* child = dynamic_cast<CChildFrame*>(w); child && child != active && !child->IsBeingDeleted())
            out.push_back(child);
    return out;
}

void CProposalApp::CloseProposalWindow(ProposalWindow window)
{
    static_cast<wxMDIChildFrame*>(window)->Close();
}

void CProposalApp::DestroyProposalWindow(ProposalWindow window)
{
    static_cast<wxMDIChildFrame*>(window)->Destroy();
}

void CProposalApp::DestroyMainWindow()
{
    if (m_pMainFrame)
        m_pMainFrame->Destroy();
    m_pMainFrame = nullptr;
}

int CProposalApp::CreateInstantProposal(int projectID, int customerID, CProposalHeader& info)
{
    return proposal::CreateInstantProposal(*this, projectID, customerID, info);
}

bool CProposalApp::AddProjectItems(int quoteID, const ProjectItemLists& items, CProposalHeader& header)
{
    return proposal::AddProjectItems(*this, quoteID, items, header);
}

bool CProposalApp::OpenDocument(const std::string& path)
{
    const std::optional<int> status = PfRunProgram({"xdg-open", path});
    return status && *status == 0;
}

} // namespace proposal
