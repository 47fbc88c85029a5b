#pragma once
// The proposal program's application object on wxWidgets: start-up in its
// order, the end of the program, and the window layer's answers to the
// shell (proposal windows, posted commands, the main window's end).
#include <string>

#include <wx/app.h>
#include <wx/menu.h>

#include "proposal/app/WxProposalUi.h"
#include "proposal/items/CProposalItems.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/StartCommand.h"
#include "util/dialogs/CHvCustomerDialogs.h"

namespace proposal {

class CMainFrame;

class CProposalApp : public wxApp, public CProposalCore, public IProposalHost {
public:
    CProposalApp();
    bool OnInit() override;
    int OnExit() override;

    CMainFrame* m_pMainFrame = nullptr;
    // The menu every proposal window shows: the main window's menu bar,
    // which the toolkit's MDI children share.
    wxMenuBar* m_hProposalMenu = nullptr;

    // IProposalHost
    PfWindow* MainWindow() override;
    void PostCommand(int id) override;
    bool CreateProposalWindow(const std::string& templatePath, const std::string& title,
                              const std::string& formula) override;
    std::vector<ProposalWindow> ProposalWindows() override;
    void CloseProposalWindow(ProposalWindow window) override;
    void DestroyProposalWindow(ProposalWindow window) override;
    void DestroyMainWindow() override;
    bool OpenDocument(const std::string& path) override;

    // The instant proposal and the conversion of a project's items.
    int CreateInstantProposal(int projectID, int customerID, CProposalHeader& info) override;
    bool AddProjectItems(int quoteID, const ProjectItemLists& items, CProposalHeader& header);

private:
    WxProposalUi m_ui;
    CHvCustomerDialogViews m_customerViews;
    PfUi* m_previousUi = nullptr;
};

// The raw command line: the arguments after the program name joined by blanks.
std::string RawCommandLine(int argc, const wxChar* const* argv);

} // namespace proposal
