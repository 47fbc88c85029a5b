#include "proposal/app/CProposalApp.h"

#include <algorithm>
#include <csignal>

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <wx/dialog.h>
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
    SetPriceEditorViews(&m_priceViews);
    SetSearchDialogViews(&m_searchViews);
    SetGreenhouseChooserViews(&m_greenhouseViews);
    SetCatalogueEditorViews(&m_editorViews);
    SetPdfBookletViews(&m_bookletViews);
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
    // A request to end (the session, a terminal) closes the program as the
    // user would, so every box, proposal window and connection closes in order.
    m_endSignal = g_unix_signal_add(
        SIGTERM,
        [](gpointer) -> gboolean {
            if (auto* app = dynamic_cast<CProposalApp*>(wxTheApp))
                app->RequestEnd();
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
    if (m_endSignal != 0)
        g_source_remove(m_endSignal);
    m_endSignal = 0;
    EndAccountingSession();
    m_ui.SetFrame(nullptr);
    m_hProposalMenu = nullptr;
    PfSetUi(m_previousUi);
    SetCustomerDialogViews(nullptr);
    SetPriceEditorViews(nullptr);
    SetSearchDialogViews(nullptr);
    SetGreenhouseChooserViews(nullptr);
    SetCatalogueEditorViews(nullptr);
    SetPdfBookletViews(nullptr);
    CloseDatabases();
    return wxApp::OnExit();
}

namespace {

// The innermost box or modal dialog: each one shown takes the toolkit's grab
// over the one before and gives it back when it goes. None when none is open.
GtkWidget* innermostModal()
{
    GtkWidget* grab = gtk_grab_get_current();
    GtkWidget* top = grab ? gtk_widget_get_toplevel(grab) : nullptr;
    if (!top)
        return nullptr;
    if (GTK_IS_DIALOG(top))
        return top;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal() && dialog->GetHandle() == top)
            return top;
    return nullptr;
}

// Every box and modal dialog shown now.
std::vector<GtkWidget*> openModals()
{
    std::vector<GtkWidget*> out;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next) {
        GtkWidget* top = GTK_WIDGET(t->data);
        if (gtk_widget_get_visible(top) && gtk_window_get_modal(GTK_WINDOW(top)))
            out.push_back(top);
    }
    g_list_free(tops);
    return out;
}

// Answers a box or modal dialog with Cancel, as its close button would.
void endModal(GtkWidget* top)
{
    if (GTK_IS_DIALOG(top)) {
        gtk_dialog_response(GTK_DIALOG(top), GTK_RESPONSE_DELETE_EVENT);
        return;
    }
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal() && dialog->GetHandle() == top) {
            dialog->EndModal(wxID_CANCEL);
            return;
        }
}

} // namespace

void CProposalApp::RequestEnd()
{
    if (m_ending)
        return;
    m_ending = true;
    m_endedAtDepth = 0;
    ContinueEnd();
}

void CProposalApp::ContinueEnd()
{
    // A callback runs as deep in the toolkit's dispatches as the loop that
    // runs it is nested: 1 in the main loop, 2 in a box over it, and so on.
    // The loop ended last is still returning while callbacks come that deep
    // and the innermost window is one that was open around it: ending that
    // one then would quit the wrong loop, and closing the main window would
    // destroy windows a loop still runs over. A box opened afterwards by the
    // code the ended one returned to is new, and is ended in its turn.
    const int depth = g_main_depth();
    GtkWidget* inner = innermostModal();
    const bool around = !inner || std::find(m_outerModals.begin(), m_outerModals.end(), inner) != m_outerModals.end();
    // Bounded, so that a loop that never returns cannot hold the end back.
    const bool returning = m_endedAtDepth != 0 && depth >= m_endedAtDepth && around && ++m_endWaits < 250;
    if (!returning) {
        m_endWaits = 0;
        if (inner) {
            m_outerModals = openModals();
            m_outerModals.erase(std::remove(m_outerModals.begin(), m_outerModals.end(), inner), m_outerModals.end());
            m_endedAtDepth = depth;
            endModal(inner);
        } else if (depth <= 1) {
            m_ending = false;
            m_endedAtDepth = 0;
            m_outerModals.clear();
            if (m_pMainFrame)
                m_pMainFrame->Close();
            return;
        }
    }
    // The next step in whichever loop then runs: the main loop, or the loop
    // of a box opened by the code the ended one returned to.
    g_timeout_add(
        20,
        [](gpointer) -> gboolean {
            if (auto* app = dynamic_cast<CProposalApp*>(wxTheApp))
                app->ContinueEnd();
            return G_SOURCE_REMOVE;
        },
        nullptr);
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
