#pragma once
// The proposal program's application object on wxWidgets: start-up in its
// order, the end of the program, and the window layer's answers to the
// shell (proposal windows, posted commands, the main window's end).
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/menu.h>

#include "proposal/app/WxProposalUi.h"
#include "proposal/items/CProposalItems.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/StartCommand.h"
#include "util/dialogs/CHvCustomerDialogs.h"
#include "util/dialogs/CHvPdfBookletWindow.h"
#include "util/pricing/CHvPriceEditorViews.h"
#include "util/pricing/CHvSearchWindows.h"
#include "util/editor/COEMainWindow.h"

typedef struct _GtkWidget GtkWidget;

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

    // A request to end the program from outside (SIGTERM): every box and
    // modal dialog is answered with Cancel, innermost first, each loop
    // returning before the next is ended; then the main window closes as the
    // user would close it, proposal windows first.
    void RequestEnd();

    // The instant proposal and the conversion of a project's items.
    int CreateInstantProposal(int projectID, int customerID, CProposalHeader& info) override;
    bool AddProjectItems(int quoteID, const ProjectItemLists& items, CProposalHeader& header);

private:
    void ContinueEnd();

    WxProposalUi m_ui;
    unsigned m_endSignal = 0;
    bool m_ending = false;
    // How deep the loop ended last was dispatching (0 for none), the boxes
    // and dialogs open around it then, and the turns spent waiting for it.
    int m_endedAtDepth = 0;
    std::vector<GtkWidget*> m_outerModals;
    int m_endWaits = 0;
    CHvCustomerDialogViews m_customerViews;
    CHvPriceEditorViews m_priceViews;
    CHvSearchDialogViews m_searchViews;
    CHvGreenhouseChooserViews m_greenhouseViews;
    COEMainWindowViews m_editorViews;
    CHvPdfBookletViews m_bookletViews;
    PfUi* m_previousUi = nullptr;
};

// The raw command line: the arguments after the program name joined by blanks.
std::string RawCommandLine(int argc, const wxChar* const* argv);

} // namespace proposal
