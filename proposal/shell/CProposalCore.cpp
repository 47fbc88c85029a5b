/*
 * Runs the proposal program's commands and data work apart from its main window, which is reached
 * through m_host and may be absent. StartDatabasesAndCommand has to come before FinishStartUp: the
 * first opens the connections and chooses the start command, the second queries them and posts the
 * next command. Commands arrive in OnAppCommand, which runs dialogs or opens proposal windows
 * through OpenProposalWithMode, while OnPrivateMessage serves requests for accounting data and for
 * closing or reopening the databases. The object, quote and greenhouse connections are shared by
 * the methods here, and many of these catch database exceptions and show them instead of passing
 * them on.
 */
#include "proposal/shell/CProposalCore.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/PfMessage.h"
#include "platform/PfProcess.h"
#include "platform/PfUi.h"
#include "proposal/shell/LaterCallees.h"
#include "proposal/shell/ProposalIds.h"
#include "proposal/shell/ProposalMenu.h"
#include "proposal/shell/ProposalReports.h"
#include "proposal/shell/StartCommand.h"
#include "resources/proposal/ProposalStringIds.h"
#include "util/pricing/COrganizeFavorites.h"
#include "util/customers/CDlgChooseCustomer.h"
#include "util/db/CheckDatabaseFields.h"
#include "util/db/HvDbBackup.h"
#include "util/db/HvDbSchema.h"
#include "util/db/HvStarterCatalogue.h"
#include "util/editor/COEMainDialog.h"
#include "util/pricing/CPriceEditorAll.h"
#include "util/pricing/CPriceEditorByProject.h"
#include "util/pricing/CSearch.h"
#include "util/shared/CDlgPDFCreator.h"
#include "util/shared/CHvUIBmp.h"

extern const PfModule g_proposalModule;

namespace proposal {

namespace {

// Directories do not count, while a link to a regular file does because stat follows links. A
// failed stat, for whatever cause, reads as no file.
bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Strips spaces and tabs from both ends but leaves line breaks alone. For text that is all blanks
// b runs up to e, and the result is empty.
std::string trimmed(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return text.substr(b, e - b);
}

// Without a parent the request is marked ownerless, so callers that have no window at hand can
// leave the parent out.
void showString(unsigned id, PfMessageKind kind, PfWindow* parent = nullptr,
                const std::vector<std::string>& arguments = {})
{
    PfMessageRequest r;
    r.text = FormatProposalString(id, arguments);
    r.kind = kind;
    r.parent = parent;
    r.ownerless = parent == nullptr;
    PfMessageBox(r);
}

} // namespace

// Fills the placeholders of a stored string from left to right: "%s of %d" with {"2", "5"} gives
// "2 of 5". The letter after the percent sign does not matter, since the arguments are text
// already. A placeholder without an argument vanishes, and surplus arguments are ignored.
std::string FormatProposalString(unsigned id, const std::vector<std::string>& arguments)
{
    const std::string format = LoadProposalString(id);
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A percent sign at the very end, or before a letter not handled here, falls through and
        // is copied as it stands.
        if (format[i] == '%' && i + 1 < format.size()) {
            const char c = format[i + 1];
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (c == 's' || c == 'd' || c == 'i') {
                // Arguments go in as text: a "%" inside one is never read as a format.
                if (next < arguments.size())
                    out += arguments[next++];
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// The stored sentence takes two arguments in this order: the name of the command, then the reason.
void RefuseNotBuilt(const std::string& shortName, PfWindow* parent)
{
    showString(kIdsCannotExecute, PfMessageKind::Information, parent,
               {shortName, LoadProposalString(kIdsNotBuiltYet)});
}

void CQuickBooksObj::ShowLastError()
{
    RefuseNotBuilt("QuickBooks");
}

CProposalCore::CProposalCore() : m_hResource(&g_proposalModule) {}

// This also runs after CloseDatabases may have closed the same connections, so Close has to bear
// being called twice.
CProposalCore::~CProposalCore()
{
    m_ObjectConnection.Close();
    m_QuoteConnection.Close();
    m_GreenhouseConnection.Close();
}

// Null as long as no host is attached; the dialogs and messages that take this value then have no
// owner.
PfWindow* CProposalCore::Parent() const
{
    return m_host ? m_host->MainWindow() : nullptr;
}

// ---- Start-up ------------------------------------------------------------------

bool CProposalCore::OpenDatabases()
{
    // The preparation in this block is for databases kept as files. Other connection types go
    // straight to opening.
    CRegistry settings;
    if (settings.GetConnectionType() == CSqlConnection::kFile) {
        // A new installation gets the installed starter catalogue, and the
        // database files it lacks with the current schema, before the backup
        // check looks for them.
        HvStarterCatalogue::InstallOnStart();
        std::string error;
        // A failure here arrives as text, not as an exception, so it is wrapped in one for
        // DisplaySQLError. Start-up ends before a connection is opened.
        if (!HvDbSchema::CreateMissingFiles(settings.GetDatabasePath(), &error)) {
            DisplaySQLError(Parent(), CException(error));
            return false;
        }
        if (!BackupDatabasesIfNeeded())
            return false;
    }
    // The three connections open in turn and the first failure ends the sequence. Connections
    // opened before it stay open until CloseDatabases or the destructor closes them.
    try {
        const int type = settings.GetConnectionType();
        m_ObjectConnection.SetDatabaseConnection(settings.GetObjectServer(), type);
        m_ObjectConnection.Open();
        m_QuoteConnection.SetDatabaseConnection(settings.GetQuoteServer(), type);
        m_QuoteConnection.Open();
        m_GreenhouseConnection.SetDatabaseConnection(settings.GetGreenhouseServer(), type);
        m_GreenhouseConnection.Open();
    } catch (const std::exception& e) {
        DisplaySQLError(Parent(), e);
        return false;
    }
    return true;
}

// False has two meanings: no company was set up, or the query failed and the error was shown.
// Callers take the setup path in both cases. The quote connection must be open.
bool CProposalCore::HasCompany()
{
    try {
        // A new quote database holds one Company row with an empty name,
        // which Company Setup updates. Setup refuses an empty name but takes
        // one of blanks, so only an empty or missing name is a company that
        // was never set up.
        CSqlDataReader r = CSqlCommand("select CompanyName from Company", m_QuoteConnection).ExecuteQuery();
        // Read comes first because there is no row to take the name from when the table is empty.
        return r.Read() && !r.GetString(0).empty();
    } catch (const std::exception& e) {
        DisplaySQLError(Parent(), e);
        return false;
    }
}

// On false the databases did not open, and neither the company, the command line nor the start
// command has been set.
bool CProposalCore::StartDatabasesAndCommand(const std::string& commandLine)
{
    if (!OpenDatabases())
        return false;
    // The same company number that CreateQuoteHeader writes into new proposals.
    m_CompanyID = 1;
    if (m_Settings.GetConnectionType() == CSqlConnection::kFile)
        CheckDatabaseFields();
    m_CommandLine = commandLine;
    const StartChoice choice = ChooseStartCommand(commandLine);
    m_StartCommand = choice.command;
    // The project is kept for the quick command alone, as OnAppCommand hands it to the wizard in
    // that case and in no other.
    if (choice.command == kCmdQuickNew)
        m_QuickNewProject = choice.quickNewProject;
    return true;
}

// Leaves the two settings either both on or both off. Integration off switches the disconnected
// mode off; integration on without the disconnected mode switches integration off; both on stays
// as it is.
void CProposalCore::NormaliseAccountingSettings()
{
    m_QuickBooksConnected = false;
    if (!m_Settings.GetQuickBooksIntegration())
        m_Settings.SetQuickBooksDisconnectedIntegration(false);
    else if (!m_Settings.GetQuickBooksDisconnectedIntegration())
        m_Settings.SetQuickBooksIntegration(false);
}

void CProposalCore::FinishStartUp()
{
    // The stock templates a proposal falls back on; a folder that cannot
    // take them only costs the preview of proposals without a template.
    InstallStockTemplates(m_Settings.GetDatabasePath());
    LoadHorticopiaPath();
    const bool company = HasCompany();
    if (!company) {
        // The flag tells the setup command that it belongs to start-up. Its handler then posts the
        // start command once a company exists, which is why that command is not posted below in
        // this case.
        m_SetupBeforeStart = true;
        PostCommand(kCmdCompanySetup);
    }
    NormaliseAccountingSettings();
    // The settings never leave integration on without the disconnected mode,
    // so start-up does not connect to the accounting program here.
    if (company)
        PostCommand(kCmdStartCommand);
}

// The session ends before the connection is dropped. Clearing the flag makes a second call do
// nothing.
void CProposalCore::EndAccountingSession()
{
    if (m_QuickBooksConnected) {
        m_QuickBooks.EndSession();
        m_QuickBooks.Disconnect();
        m_QuickBooksConnected = false;
    }
}

// Hands the command to the host, to come back through OnAppCommand, instead of running it inside
// the caller. Without a host the command is dropped.
void CProposalCore::PostCommand(int id)
{
    if (m_host)
        m_host->PostCommand(id);
}

void CProposalCore::CloseDatabases()
{
    m_ObjectConnection.Close();
    m_QuoteConnection.Close();
    m_GreenhouseConnection.Close();
}

// Uses DestroyProposalWindow, so it does not go through the request that
// CloseProposalsAndDatabases makes, which a window may refuse.
void CProposalCore::CloseAllProposals()
{
    if (!m_host)
        return;
    for (ProposalWindow w : m_host->ProposalWindows())
        m_host->DestroyProposalWindow(w);
}

// Opens the connections with the servers and type that OpenDatabases gave them, so that method
// must have run before. A failure shows a message and leaves the later connections unopened; the
// caller gets no result to test.
void CProposalCore::ReopenDatabases()
{
    try {
        m_ObjectConnection.Open();
        m_QuoteConnection.Open();
        m_GreenhouseConnection.Open();
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
    }
}

void CProposalCore::LoadHorticopiaPath()
{
    m_HorticopiaPath = m_Settings.GetHorticopiaPath();
}

// ---- Commands -------------------------------------------------------------------

std::string CProposalCore::SelectionFormula(int quoteID)
{
    // For quote 42 this gives "{QuoteHeader.QuoteID} = 42". The number is formatted from an int,
    // so no outside text enters the formula.
    return "{QuoteHeader.QuoteID} = " + std::to_string(quoteID);
}

// The name "Plain" leads to "Quote_Plain.vdr" in the database folder if that file exists. A name
// with a slash, a backslash or two dots, or one without a file, gets the standard template's path.
std::string CProposalCore::QuoteTemplatePath(const std::string& name) const
{
    const std::string folder = m_Settings.GetDatabasePath();
    // A name from the database that could reach outside the folder is not
    // followed; the standard template stands in for it.
    const bool safe = name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
                      name.find("..") == std::string::npos;
    if (safe) {
        const std::string path = AppendPathEx(folder, "Quote_" + name + ".vdr");
        if (fileExists(path))
            return path;
    }
    return AppendPathEx(folder, kStandardQuoteTemplate);
}

void CProposalCore::BuildReportsMenu()
{
    m_ReportMenu.clear();
}

void CProposalCore::ImportCustomers() { Refuse(kCmdImportCustomers); }
void CProposalCore::ExportCustomers() { Refuse(kCmdExportCustomers); }
void CProposalCore::ExportPrices() { Refuse(kCmdExportPrices); }
void CProposalCore::ExportProposal(int command) { Refuse(command); }

void CProposalCore::PrepareReportImages(const std::string& /*formula*/) {}

bool CProposalCore::OnReportCommand(int /*id*/)
{
    return false;
}

// The mode is stored before the window is created, so code that runs during creation already sees
// it. It keeps its value until the next open. Without a host the result is false, though the mode
// has changed.
bool CProposalCore::OpenProposalWithMode(const std::string& templatePath, const std::string& title,
                                         const std::string& formula, bool editing)
{
    PrepareReportImages(formula);
    m_OpenForEditing = editing;
    return m_host && m_host->CreateProposalWindow(templatePath, title, formula);
}

bool CProposalCore::OpenProposal(const std::string& templatePath, const std::string& title,
                                 const std::string& formula)
{
    return OpenProposalWithMode(templatePath, title, formula, false);
}

// A command without a short name is reported by its number, for example "command 123", so the
// message is never left without a subject.
void CProposalCore::Refuse(int id)
{
    std::string name = CommandShortName(id);
    if (name.empty())
        name = "command " + std::to_string(id);
    RefuseNotBuilt(name, Parent());
}

int CProposalCore::CreateInstantProposal(int /*projectID*/, int /*customerID*/, CProposalHeader& /*info*/)
{
    RefuseNotBuilt("Instant Proposal", Parent());
    return -1;
}

// Opens the proposal itself for editing, then one further window for each default template whose
// file exists. The windows share one formula, so they show the same quote. With the setting "Cover
// / Plan" the extra files are "Prompt_Cover.vdr" and "Prompt_Plan.vdr".
void CProposalCore::OpenWithPresentationTemplates(const std::string& proposalName, const std::string& templateName,
                                                  int quoteID)
{
    const std::string formula = SelectionFormula(quoteID);
    OpenProposalWithMode(QuoteTemplatePath(templateName), kProposalTitlePrefix + proposalName, formula, true);
    const std::string folder = m_Settings.GetDatabasePath();
    std::stringstream names(m_Settings.GetDefaultTemplates());
    std::string piece;
    // Splitting at the slash means that no piece can hold one, so the test below needs to look
    // just for backslashes and double dots.
    while (std::getline(names, piece, '/')) {
        piece = trimmed(piece);
        // Empty pieces come from doubled slashes or blanks between them. A rejected piece is
        // skipped and the rest of the list still opens.
        if (piece.empty() || piece.find('\\') != std::string::npos || piece.find("..") != std::string::npos)
            continue;
        const std::string path = AppendPathEx(folder, "Prompt_" + piece + ".vdr");
        if (fileExists(path))
            OpenProposal(path, piece + " - " + proposalName, formula);
    }
}

void CProposalCore::OpenInstantProposal()
{
    // The ids come from the command line that StartDatabasesAndCommand stored, not from a choice
    // made in a dialog.
    const InstantIds ids = ParseInstantLine(m_CommandLine);
    CProposalHeader info;
    int quoteID = -1;
    {
        // The inner block ends the wait cursor before any window or message that follows.
        PfWaitCursor wait;
        quoteID = CreateInstantProposal(ids.project, ids.customer, info);
    }
    // Nothing was created (a missing project, a failed write): the reason was
    // shown, and no window opens on a proposal that does not exist.
    if (quoteID <= 0)
        return;
    OpenWithPresentationTemplates(info.QuoteName, info.ReportTemplate, quoteID);
}

// Handled cases return from inside the switch, so the code after it sees just the ids that no case
// took. The start command comes back into this method with the command chosen at start-up.
void CProposalCore::OnAppCommand(int id)
{
    switch (id) {
    case kCmdQuickNew:
    case kCmdNew: {
        CDlgProposalWizard wizard;
        // The two commands share the wizard and differ in this preset project alone.
        if (id == kCmdQuickNew)
            wizard.SetQuickNewProject(m_QuickNewProject);
        // The template, name and quote id are read from the wizard after it was confirmed.
        // Cancelling opens nothing.
        if (wizard.DoModal() == kIdOk)
            OpenProposalWithMode(QuoteTemplatePath(wizard.GetReportTemplate()),
                                 kProposalTitlePrefix + wizard.GetProposalName(),
                                 SelectionFormula(wizard.GetQuoteID()), true);
        return;
    }
    case kCmdOpen:
    case kCmdDuplicate:
    case kCmdDelete:
    case kCmdPrintReports: {
        CDlgChooseProposal chooser(Parent());
        const unsigned caption = id == kCmdOpen        ? kIdsChooseToEdit
                                 : id == kCmdDuplicate ? kIdsChooseToDuplicate
                                 : id == kCmdDelete    ? kIdsChooseToDelete
                                                       : kIdsChooseToPrint;
        chooser.SetCaption(LoadProposalString(caption));
        // Several proposals can be chosen for deletion; the other three commands work on a single
        // choice.
        chooser.SetMultipleSelection(id == kCmdDelete);
        // The chooser refuses until it is built; the work after it is ready.
        if (chooser.DoModal() != kIdOk)
            return;
        if (id == kCmdDelete) {
            const std::vector<int> ids = chooser.GetSelectedQuoteIDs();
            // An empty selection passes a count of 0, and the loop in DeleteProposals then does
            // not run.
            DeleteProposals(static_cast<int>(ids.size()), ids.data());
        }
        return;
    }
    case kCmdBackup: {
        PfMessageRequest r;
        r.text = LoadProposalString(kIdsBackupQuestion);
        r.kind = PfMessageKind::Question;
        r.buttons = PfMessageButtons::YesNo;
        r.parent = Parent();
        if (PfMessageBox(r) == PfMessageAnswer::Yes)
            BackupDatabases(false);
        return;
    }
    case kCmdExit:
        if (m_host)
            m_host->DestroyMainWindow();
        return;
    case kCmdStartCommand:
        // -1 stands for a start without a command of its own.
        if (m_StartCommand == -1) {
            // The start-up dialog offers its five actions once it is built;
            // until then nothing opens.
            return;
        }
        // Re-entering here gives the start command the same handling as the same id chosen by the
        // user.
        OnAppCommand(m_StartCommand);
        return;
    case kCmdHelp: {
        const std::string path = AppendPathEx(m_ProgramFolder, kHelpFile);
        // The tests run from left to right, so the host is not used while null. A missing file, a
        // missing host and a failed open end in the same message.
        if (!fileExists(path) || !m_host || !m_host->OpenDocument(path))
            showString(kIdsErrorLoadingHelp, PfMessageKind::Error, Parent());
        return;
    }
    case kCmdTutorials: {
        // The tutorials are a program of their own; without it installed
        // the command is not built.
        const std::string program = AppendPathEx(m_Settings.GetTutorialPath(), kTutorialsProgram);
        if (!fileExists(program)) {
            Refuse(kCmdTutorials);
            return;
        }
        // The program runs beside this one: nothing waits for its end, and a failed start shows no
        // message.
        RunProgram({program}, false, false);
        return;
    }
    case kCmdInstant:
        OpenInstantProposal();
        return;
    case kCmdImportPrices: { CDlgImportPrices d; d.DoModal(); return; }
    case kCmdPriceAdjustments: {
        PfWaitCursor wait;
        CPriceAdjustments d(LoadProposalString(kIdsPriceAdjustmentsCaption), nullptr, 0);
        d.DoModal();
        return;
    }
    case kCmdCustomerList: {
        CDlgChooseCustomer d(m_CompanyID, Parent());
        d.SetTitle(LoadProposalString(kIdsCustomerListCaption));
        d.SetCustomerID(-1);
        d.DoModal();
        return;
    }
    case kCmdCompanySetup: {
        CProposalSettings d(LoadProposalString(kIdsProposalSettingsCaption), nullptr, 0);
        d.DoModal();
        // The start's own setup: the command the program was started for
        // goes on once there is a company, else the user is told it was not
        // carried out.
        if (m_SetupBeforeStart) {
            // Cleared before anything is posted, so a later visit to Company Setup does not run
            // the start command a second time.
            m_SetupBeforeStart = false;
            // The database is asked again, so what counts is the stored company name and not how
            // the dialog was closed.
            if (HasCompany())
                PostCommand(kCmdStartCommand);
            else if (m_StartCommand != -1)
                showString(kIdsNoCompanyNoProposal, PfMessageKind::Information, Parent());
        }
        return;
    }
    case kCmdPricesAll: {
        // The wait cursor while the dialog opens its database, not over the dialog.
        std::optional<CPriceEditorAll> d;
        {
            PfWaitCursor wait;
            // The optional is declared outside the block, so the dialog can be built under the
            // wait cursor and outlive it.
            d.emplace(Parent());
        }
        d->DoModal();
        return;
    }
    case kCmdPricesByProject: {
        std::optional<CPriceEditorByProject> d;
        {
            PfWaitCursor wait;
            d.emplace(Parent());
        }
        d->DoModal();
        return;
    }
    case kCmdPricesByCategory: { CPriceEditorCategory d(Parent()); d.DoModal(); return; }
    case kCmdPricesByFavorites: { CPriceEditorFavorites d(Parent()); d.DoModal(); return; }
    case kCmdEditDatabase: { COEMainDialog d(-1, Parent(), COEMainDialog::kAppNone); d.DoModal(); return; }
    case kCmdCommonTools: { CCommonTools d(LoadProposalString(kIdsCommonToolsCaption), nullptr, 0); d.DoModal(); return; }
    case kCmdEditAssemblies: { COEGroup d(Parent()); d.DoModal(); return; }
    case kCmdOrganizeFavorites: {
        // The try block covers building the dialog as well as running it, so a database error from
        // either becomes a message instead of leaving this method.
        try {
            COrganizeFavorites d(Parent());
            d.DoModal();
        } catch (const std::exception& error) {
            DisplaySQLError(Parent(), error);
        }
        return;
    }
    case kCmdCatalogueSearch:
        // Without holders the search only keeps the criteria for the next one.
        try {
            CSearch d(nullptr, CSearch::kSearchObjects, 1);
            d.DoModal();
        } catch (const std::exception& e) {
            DisplaySQLError(Parent(), e);
        }
        return;
    case kCmdAbout: { CDlgSplashAbout d; d.DoModal(); return; }
    case kCmdExportDatabase: { CExportDatabase d; d.DoModal(); return; }
    case kCmdImportDatabase: { CImportDatabase d; d.DoModal(); return; }
    case kCmdPdfBooklet: { CDlgPDFCreator d(Parent()); d.DoModal(); return; }
    // The exchange files (customers, prices, proposals) come with their own parts.
    case kCmdImportCustomers: ImportCustomers(); return;
    case kCmdExportCustomers: ExportCustomers(); return;
    case kCmdExportPrices: ExportPrices(); return;
    case kCmdExportQuickBooks:
    case kCmdExportClip:
    case kCmdExportHorticopia:
    case kCmdLoadHorticopia:
    case kCmdPrintHorticopia:
    case kCmdExportSlicePlus:
    case kCmdExportIncludeSoftware:
        ExportProposal(id);
        return;
    default:
        break;
    }
    if (OnReportCommand(id))
        return;
    std::string first = LoadProposalString(static_cast<unsigned>(id));
    first = first.substr(0, first.find('\n'));
    PfMessageRequest r;
    r.text = "TODO: " + first;
    r.parent = Parent();
    PfMessageBox(r);
}

// ---- Private messages -------------------------------------------------------------

void CProposalCore::CloseProposalsAndDatabases()
{
    // The windows close before the connections do, so work done while a window closes still finds
    // its database open.
    if (m_host) {
        // Each window is asked once: one that refuses stays open, and the
        // loop still ends.
        for (ProposalWindow w : m_host->ProposalWindows())
            m_host->CloseProposalWindow(w);
    }
    CloseDatabases();
}

// The meaning of the two parameters depends on the message: they carry pointers to a customer, a
// list of terms, a list id or the place for a result. The pointers are cast without a check of
// their type, so sender and case must agree, and the objects must live until the call returns. The
// results differ by message too: 1 or 0 for changes, -1 for a customer that cannot be read.
intptr_t CProposalCore::OnPrivateMessage(int message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case kMsgUpdateCustomer:
        return m_QuickBooks.UpdateCustomer(reinterpret_cast<CQBCustomer*>(lParam)) ? 1 : 0;
    case kMsgAddCustomer:
        return m_QuickBooks.AddCustomer(reinterpret_cast<CQBCustomer*>(lParam)) ? 1 : 0;
    case kMsgDeleteCustomer:
        return m_QuickBooks.DeleteCustomer(reinterpret_cast<CQBCustomer*>(lParam)) ? 1 : 0;
    case kMsgGetTerms:
        m_QuickBooks.GetTermsList(reinterpret_cast<std::vector<CQBTerm>*>(lParam));
        return 0;
    case kMsgCloseDatabases:
        CloseProposalsAndDatabases();
        return 0;
    case kMsgReopenDatabases:
        ReopenDatabases();
        return 0;
    // Answers 1 when the customer still has the sender's edit sequence, 0 when it has changed
    // since, and -1 when the customer could not be read.
    case kMsgCustomerIsCurrent: {
        const char* listID = reinterpret_cast<const char*>(wParam);
        const char* sequence = reinterpret_cast<const char*>(lParam);
        CQBCustomer* customer = nullptr;
        if (!listID || !m_QuickBooks.GetCustomerInfo(listID, &customer) || !customer)
            return -1;
        // A null sequence is compared as empty text, since a string cannot be compared with a null
        // pointer. The result is taken before the customer is deleted.
        const bool same = customer->GetEditSequence() == (sequence ? sequence : "");
        // GetCustomerInfo hands over an object that this case has to free.
        delete customer;
        return same ? 1 : 0;
    }
    case kMsgReadCustomer: {
        const char* listID = reinterpret_cast<const char*>(wParam);
        // The customer goes straight into the sender's pointer and is not deleted here, so freeing
        // it falls to the sender.
        return listID && m_QuickBooks.GetCustomerInfo(listID, reinterpret_cast<CQBCustomer**>(lParam)) ? 1 : -1;
    }
    default:
        return 0;
    }
}

// ---- Shared operations ------------------------------------------------------------

bool CProposalCore::SaveCompanyLogo(const std::string& picturePath)
{
    CHvUIBmp picture;
    // A file that loads but is not an image is refused with the same message as one that cannot be
    // loaded.
    if (!picture.load(picturePath.c_str(), false) || !picture.isImage()) {
        showString(kIdsNotAValidImage, PfMessageKind::Error);
        return false;
    }
    // One side over its limit is enough: a 200 x 150 picture is resized for its height, while one
    // of exactly 250 x 100 is left alone.
    if (picture.Image().Width() > 250 || picture.Image().Height() > 100)
        picture.setSize(250, 100, true);
    try {
        CSqlDataReader r =
            CSqlCommand("select CompanyLogo, LogoFileName from Company", m_QuoteConnection).ExecuteUpdateableQuery();
        const uint8_t* bytes = nullptr;
        // Two things must hold before the row is touched: there is a Company row, and the picture
        // yields PNG data. The size is what is tested; the pointer is not used further.
        if (r.Read() && picture.FileData(&bytes, CHvUIBmp::kPng) > 0) {
            // The indexes follow the select: 0 is the logo and 1 the file name. Both are set
            // before the one Update, so they change together.
            r.SetString(1, picturePath);
            r.SetBitmap(0, picture);
            r.Update();
            return true;
        }
        showString(kIdsUnableToAddImage, PfMessageKind::Error);
        return false;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return false;
    }
}

// Returns the base name if it is free, else the first free numbered one: with "Garden" and "Garden
// 1" taken, the result is "Garden 2". After a database error the message is shown and the base
// name comes back without having been checked.
std::string CProposalCore::MakeUniqueQuoteName(const std::string& baseName)
{
    std::string candidate = baseName;
    try {
        // The names taken with this base, read once: the search then ends
        // however many there are.
        CSqlCommand cmd("select QuoteName from QuoteHeader where QuoteName = @QuoteName or QuoteName like @Pattern escape '!'",
                        m_QuoteConnection);
        std::string escaped;
        // Wildcards in the name must match themselves, so "50%_A" becomes "50!%!_A". The escape
        // sign itself is doubled for the same reason.
        for (char c : baseName) {
            if (c == '%' || c == '_' || c == '!')
                escaped += '!';
            escaped += c;
        }
        cmd.AddParameter("@QuoteName", baseName, true);
        // The blank before the wildcard keeps the match to names such as "Garden 1"; "Gardens" is
        // not fetched.
        cmd.AddParameter("@Pattern", escaped + " %", true);
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<std::string> taken;
        while (r.Read())
            taken.push_back(r.GetString(0));
        auto isTaken = [&](const std::string& name) {
            for (const std::string& t : taken)
                if (t == name)
                    return true;
            return false;
        };
        for (int i = 1; isTaken(candidate); ++i)
            candidate = baseName + " " + std::to_string(i);
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
    }
    return candidate;
}

// Appends one block of price texts to the row at rowIndex, adding empty rows up to it when needed.
// Texts already in the row stay, so a second call for the same row adds a second block. A missing
// price or a database error leaves the new block empty but still present, which keeps the
// positions after it stable.
void CProposalCore::GetPriceRow(std::vector<std::vector<std::string>>& rows, int priceID, size_t rowIndex)
{
    if (rows.size() <= rowIndex)
        rows.resize(rowIndex + 1);
    std::vector<std::string>& row = rows[rowIndex];
    row.insert(row.end(), kPriceRowTexts, std::string());
    // Taken after the insert, because growing the row can move its strings. It points at the first
    // text of the new block.
    std::string* texts = row.data() + row.size() - kPriceRowTexts;
    try {
        CSqlCommand cmd("select PriceID, ObjectID, SKU, SizeOrUnit,"
                        "       DefaultSizeOrUnit, EnglishOrMetric, ListPrice,"
                        "       NetPrice, Cost, DeliveryCharge, InstallationCharge,"
                        "       GuaranteeCharge, LaborCharge, Taxable, Supplier,"
                        "       Discount, ChangedFlag, Availability"
                        "  from Prices"
                        " where PriceID = @PriceID",
                        m_ObjectConnection);
        cmd.AddParameter("@PriceID", priceID);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (r.Read())
            PriceRowTexts(r, 0, texts);
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
    }
}

// Builds the column list for a select that joins prices with other tables: the prefix "p." gives
// "p.PriceID, p.ObjectID" and so on. The order must stay the same as in the query of GetPriceRow,
// since PriceRowTexts reads by position.
std::string CProposalCore::PriceRowColumns(const std::string& prefix)
{
    std::string out;
    for (const char* c : {"PriceID", "ObjectID", "SKU", "SizeOrUnit", "DefaultSizeOrUnit", "EnglishOrMetric",
                          "ListPrice", "NetPrice", "Cost", "DeliveryCharge", "InstallationCharge", "GuaranteeCharge",
                          "LaborCharge", "Taxable", "Supplier", "Discount", "ChangedFlag", "Availability"})
        out += (out.empty() ? "" : ", ") + prefix + c;
    return out;
}

// Reads 18 columns starting at column first, so the price columns may follow others in a wider
// select. The target needs room for 19 texts, as the last index is 18.
void CProposalCore::PriceRowTexts(const CSqlDataReader& r, int first, std::string* texts)
{
    // Index 2 stays empty: the columns from SKU on fill 3 to 18.
    static constexpr int kIndex[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // Column first + 2, the SKU, goes to text 3. A null column leaves its text as the caller
    // prepared it.
    for (int c = 0; c < static_cast<int>(std::size(kIndex)); ++c)
        if (!r.IsDBNull(first + c))
            texts[kIndex[c]] = r.GetString(first + c);
}

// Returns how many proposals were deleted. Each has a transaction of its own, so an error at the
// third of five leaves the first two deleted, ends the loop and returns 2. A null list deletes
// nothing.
int CProposalCore::DeleteProposals(int count, const int* quoteIDs)
{
    int deleted = 0;
    for (int i = 0; i < count && quoteIDs; ++i) {
        try {
            CSqlTransaction transaction(m_QuoteConnection);
            // Detail rows go before the header they refer to, so at no step does a detail lack its
            // header.
            for (const char* statement : {"delete from QuoteDetail where QuoteID = @QuoteID",
                                          "delete from PKQuoteDetails where QuoteID = @QuoteID",
                                          "delete from QuoteHeader where QuoteID = @QuoteID"}) {
                CSqlCommand cmd(statement, m_QuoteConnection);
                cmd.AddParameter("@QuoteID", quoteIDs[i]);
                cmd.ExecuteNonQuery();
            }
            // Counting comes after the commit, so a proposal whose commit fails is not included.
            transaction.Commit();
            ++deleted;
        } catch (const std::exception& e) {
            DisplaySQLError(Parent(), e);
            break;
        }
    }
    return deleted;
}

// A path already known is returned without asking. Otherwise the search dialog runs, and a path it
// finds is saved in the settings; an empty result leaves the settings as they were.
std::string CProposalCore::FindHorticopiaProgram()
{
    if (!m_HorticopiaPath.empty())
        return m_HorticopiaPath;
    CDlgHorticopiaSearch search;
    search.DoModal();
    const std::string found = search.GetFoundPath();
    if (!found.empty())
        m_Settings.SetHorticopiaPath(found);
    return found;
}

// ---- Instant proposal services ------------------------------------------------------

double ReadLocalNumber(const std::string& text, const std::string& decimalSymbol, const std::string& thousandsSymbol)
{
    // Reads the leading number of a text with the given symbols. With "," as decimal and "." as
    // thousands symbol, "1.234,5" runs as 1, skipped point, 1234, then 5 x 0.1, giving 1234.5.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Scale doubles as the state: 0 while reading the whole part, and the weight of the next digit
    // after the decimal symbol.
    double whole = 0.0, scale = 0.0;
    bool any = false;
    for (; i < text.size(); ) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (scale == 0.0) {
                whole = whole * 10.0 + (c - '0');
            } else {
                whole += (c - '0') * scale;
                scale /= 10.0;
            }
            ++i;
        } else if (scale == 0.0 && !decimalSymbol.empty() && text.compare(i, decimalSymbol.size(), decimalSymbol) == 0) {
            // From here on both symbol branches are closed, so a second decimal symbol or a later
            // thousands symbol ends the number.
            scale = 0.1;
            i += decimalSymbol.size();
        } else if (scale == 0.0 && any && !thousandsSymbol.empty() && thousandsSymbol != decimalSymbol &&
                   text.compare(i, thousandsSymbol.size(), thousandsSymbol) == 0) {
            // Group lengths are not checked: with "," as the symbol, "1,2,3" reads as 123. The
            // symbol counts just after a digit, so a leading one ends the reading.
            i += thousandsSymbol.size();
        } else {
            // What follows the number is ignored, as in "12 days", which gives 12. Text without a
            // leading number gives 0.
            break;
        }
    }
    return negative ? -whole : whole;
}

// Writes a new quote row and gives its id back in quoteID. On failure the error is shown, the
// result is false and quoteID keeps its old value. The header's thumbnail is filled on the way,
// before the commit.
bool CProposalCore::CreateQuoteHeader(int greenhouseID, int& quoteID, CProposalHeader& header)
{
    try {
        // Insert, note and thumbnail together: a failure leaves no half-made proposal.
        CSqlTransaction transaction(m_QuoteConnection);
        CSqlCommand insert("insert into QuoteHeader (CustomerID, QuoteNumber, PONumber, QuoteDate, ExpirationDate,"
                           " TaxRate, Terms, Deposit, QuoteAcceptance, VersionNumber, QuoteName, ProjectName,"
                           " ReportTemplate, ProposalTitle, JobDescription, Comments, CoverPageTitle, CompanyID,"
                           " GreenhouseID) values (@CustomerID, @QuoteNumber, @PONumber, @QuoteDate,"
                           " @ExpirationDate, @TaxRate, @Terms, @Deposit, @QuoteAcceptance, @VersionNumber,"
                           " @QuoteName, @ProjectName, @ReportTemplate, @ProposalTitle, @JobDescription, @Comments,"
                           " @CoverPageTitle, @CompanyID, @GreenhouseID)",
                           m_QuoteConnection);
        insert.AddParameter("@CustomerID", static_cast<int>(header.CustomerID));
        insert.AddParameter("@QuoteNumber", header.QuoteNumber, true);
        insert.AddParameter("@PONumber", header.PONumber, true);
        insert.AddParameter("@QuoteDate", header.QuoteDate);
        insert.AddParameter("@ExpirationDate", header.ExpirationDate);
        insert.AddParameter("@TaxRate", header.TaxRate);
        insert.AddParameter("@Terms", header.Terms, true);
        // The deposit is held as text in the local number format, so it is read with the user's
        // own symbols. An empty deposit is stored as 0.
        insert.AddParameter("@Deposit",
                            ReadLocalNumber(header.Deposit, m_Settings.GetDecimalSymbol(), m_Settings.GetThousandsSymbol()));
        // Exactly "Y" counts as accepted; "y" or "Yes" is stored as false.
        insert.AddParameter("@QuoteAcceptance", header.QuoteAcceptance == "Y");
        insert.AddParameter("@VersionNumber", header.VersionNumber, true);
        insert.AddParameter("@QuoteName", header.QuoteName, true);
        insert.AddParameter("@ProjectName", header.ProjectName, true);
        insert.AddParameter("@ReportTemplate", header.ReportTemplate, true);
        insert.AddParameter("@ProposalTitle", header.ProposalTitle, true);
        insert.AddParameter("@JobDescription", header.JobDescription, true);
        insert.AddParameter("@Comments", header.Comments, true);
        insert.AddParameter("@CoverPageTitle", header.CoverPageTitle, true);
        insert.AddParameter("@CompanyID", 1);
        insert.AddParameter("@GreenhouseID", greenhouseID);
        insert.ExecuteNonQuery();
        // The row this insert made, not the highest id someone else may have added meanwhile.
        const int id = insert.GetIdentity();

        // The note is not part of the insert but is written into the new row afterwards. An empty
        // one leaves the column as the insert left it.
        if (!header.Note.empty()) {
            CSqlCommand note("select [Note] from QuoteHeader where QuoteID = @QuoteID", m_QuoteConnection);
            note.AddParameter("@QuoteID", id);
            CSqlDataReader r = note.ExecuteUpdateableQuery();
            if (r.Read()) {
                r.SetString(0, header.Note);
                r.Update();
            }
        }

        // Stays empty when the greenhouse has no row, and the empty data is then written to the
        // header and the new row all the same.
        std::vector<uint8_t> thumbnail;
        {
            // This reads through another connection than the transaction's, and the inner block
            // releases its reader before the quote row is opened for update.
            CSqlCommand read("Select ProjectThumbnail from Greenhouses where GreenhouseID = @GreenhouseID",
                             m_GreenhouseConnection);
            read.AddParameter("@GreenhouseID", greenhouseID);
            CSqlDataReader r = read.ExecuteQuery();
            if (r.Read())
                thumbnail = r.GetBinary(0);
        }
        header.thumbnail.setFileData(thumbnail.data(), thumbnail.size());

        CSqlCommand picture("select ProjectThumbnail from QuoteHeader where QuoteID = @QuoteID", m_QuoteConnection);
        picture.AddParameter("@QuoteID", id);
        CSqlDataReader r = picture.ExecuteUpdateableQuery();
        if (r.Read()) {
            r.SetBinary(0, thumbnail.data(), thumbnail.size());
            r.Update();
        }
        transaction.Commit();
        // Assigned after the commit, so the caller does not receive the id of a row that was
        // rolled back.
        quoteID = id;
        return true;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return false;
    }
}

// Unlike many methods here, this one catches nothing: a database error goes on to the caller.
void CProposalCore::GetObjectDescription(int objectID, std::string& classification, std::string& description,
                                         bool& inPlantList, bool& inSupplyForm)
{
    classification.clear();
    description.clear();
    // The defaults come first because an unknown object returns early: its texts are empty and it
    // is included in both lists.
    inPlantList = true;
    inSupplyForm = true;
    CSqlCommand cmd("select Classification, CommonName, BotanicalName, SpanishName, IncludeInPlantList,"
                    " IncludeInSupplyForm from Objects where ObjectID = @ObjectID",
                    m_ObjectConnection);
    cmd.AddParameter("@ObjectID", objectID);
    CSqlDataReader r = cmd.ExecuteQuery();
    if (!r.Read())
        return;
    classification = r.GetString(0);
    const std::string common = r.GetString(1);
    const std::string botanical = r.GetString(2);
    const std::string spanish = r.GetString(3);
    inPlantList = r.GetBoolean(4);
    inSupplyForm = r.GetBoolean(5);

    CSqlDataReader company = CSqlCommand("select DescriptionOnQuote from Company", m_QuoteConnection).ExecuteQuery();
    // Without a Company row the setting stays unset, which ObjectDescriptionText treats as 0.
    const std::optional<int> setting = company.Read() ? std::optional<int>(company.GetInt32(0)) : std::nullopt;
    description = ObjectDescriptionText(setting, common, botanical, spanish);
}

// Chooses the names by the company's setting. With the common name "Red Maple" and the botanical
// name "Acer rubrum", setting 3 gives "Acer rubrum, (Red Maple)". No setting counts as 0, the
// common name, and a number outside 0 to 5 gives empty text.
std::string CProposalCore::ObjectDescriptionText(std::optional<int> descriptionOnQuote, const std::string& common,
                                                 const std::string& botanical, const std::string& spanish)
{
    switch (descriptionOnQuote.value_or(0)) {
    case 0: return common;
    case 1: return botanical;
    case 2: return common + ", (" + botanical + ")";
    case 3: return botanical + ", (" + common + ")";
    case 4: return spanish;
    case 5: return spanish + ", (" + common + ")";
    default: return {};
    }
}

// ---- Programs and folders -------------------------------------------------------------

bool RunProgram(const std::vector<std::string>& argv, bool wait, bool report)
{
    // The result tells whether the program started, not how it ended: the exit status collected
    // below is not looked at.
    const PfStartedProgram started = PfStartProgram(argv);
    if (started.error != 0) {
        if (report) {
            // The arguments are joined with blanks for the message alone; the start itself used
            // the separate strings.
            std::string line;
            for (const std::string& a : argv)
                line += (line.empty() ? "" : " ") + a;
            showString(kIdsErrorExecuting, PfMessageKind::Error, nullptr, {line, std::to_string(started.error)});
        }
        return false;
    }
    int status = 0;
    if (wait) {
        // A signal can interrupt the wait before the program ends, so that one error is tried
        // again. Any other error ends the loop.
        while (::waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        // An ended child stays in the process table until it is waited for, so one that is not
        // waited for here has to be collected later.
        PfReapWhenEnded(started.pid);
    }
    return true;
}

// Finds the documents folder in the text of a user-dirs file. With the home "/home/u", the value
// "$HOME/Papers" becomes "/home/u/Papers". Lines with an unquoted, unclosed or relative value are
// skipped, and empty text means no usable entry.
std::string DocumentsFolderFromUserDirs(const std::string& text, const std::string& home)
{
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        size_t i = 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        static const std::string kKey = "XDG_DOCUMENTS_DIR=";
        // The key must stand at the start of the line after blanks, so a line commented out with
        // "#" does not match.
        if (line.compare(i, kKey.size(), kKey) != 0)
            continue;
        std::string value = line.substr(i + kKey.size());
        if (value.size() < 2 || value.front() != '"')
            continue;
        const size_t close = value.find('"', 1);
        if (close == std::string::npos)
            continue;
        value = value.substr(1, close - 1);
        // The variable is replaced at the start of the value and nowhere else; 5 is the length of
        // "$HOME".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // Requires an absolute path. The loop goes on after a match, so the last valid entry wins.
        if (!value.empty() && value[0] == '/')
            found = value;
    }
    return found;
}

// Falls back to the home folder whenever the configured one is absent or unusable, and to "/" if
// HOME is unset or empty, so the result is never empty.
std::string GetDocumentsFolder()
{
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv && *homeEnv ? homeEnv : "/";
    const char* configEnv = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of ".config" in the home folder; the leading
    // slash test also turns away an empty value.
    const std::string config = configEnv && configEnv[0] == '/' ? configEnv : AppendPathEx(home, ".config");
    std::ifstream file(AppendPathEx(config, "user-dirs.dirs"));
    if (file) {
        std::string text;
        char buffer[4096];
        // The file is a few lines; more than 64 KiB is not one of ours.
        while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
            // The last block is usually shorter than the buffer and makes read fail, so gcount
            // decides how many bytes belong to the text.
            text.append(buffer, static_cast<size_t>(file.gcount()));
            if (text.size() > 65536)
                break;
        }
        const std::string folder = DocumentsFolderFromUserDirs(text, home);
        struct stat st {};
        // The entry may name a folder that was since removed, so it has to exist as a directory
        // before it is returned.
        if (!folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return folder;
    }
    return home;
}

} // namespace proposal
