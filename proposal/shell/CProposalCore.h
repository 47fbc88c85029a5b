#pragma once
// What the proposal program's application object does without a window
// toolkit: the three database connections and their opening, closing and
// reopening; the start command; the routing of every menu command; the main
// window's private messages; and the services the commands and the instant
// proposal share (unique names, price rows, deletes, the logo, header
// creation, object descriptions, starting programs). The window layer
// derives its application object from it and answers the host calls.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PfStringTable.h"
#include "platform/PfWindow.h"
#include "proposal/shell/CProposalHeader.h"
#include "proposal/shell/CQuickBooksObj.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace proposal {

// One entry of the Reports menu: its command (from 8064 up), its text and
// the report template it opens.
struct CReportMenuData {
    int command = 0;
    std::string text;
    std::string templatePath;
};

// A proposal window as the shell names it.
using ProposalWindow = void*;

// What the shell asks of the window layer.
class IProposalHost {
public:
    virtual ~IProposalHost() = default;
    virtual PfWindow* MainWindow() = 0;
    // Posts a command to the main window; it reaches OnAppCommand once the
    // event loop runs.
    virtual void PostCommand(int id) = 0;
    // Makes a proposal window and loads the report into it; false (and no
    // window) when it could not.
    virtual bool CreateProposalWindow(const std::string& templatePath, const std::string& title,
                                      const std::string& formula) = 0;
    // The proposal windows, the active one first.
    virtual std::vector<ProposalWindow> ProposalWindows() = 0;
    // Asks a window to close (it may refuse), or destroys it.
    virtual void CloseProposalWindow(ProposalWindow window) = 0;
    virtual void DestroyProposalWindow(ProposalWindow window) = 0;
    // Ends the program by destroying the main window.
    virtual void DestroyMainWindow() = 0;
    // Opens a document with the program the desktop associates with it.
    virtual bool OpenDocument(const std::string& path) = 0;
};

class CProposalCore {
public:
    CProposalCore();
    virtual ~CProposalCore();
    CProposalCore(const CProposalCore&) = delete;
    CProposalCore& operator=(const CProposalCore&) = delete;

    void SetHost(IProposalHost* host) { m_host = host; }
    // The folder of the program's own executable (the help file lies there).
    void SetProgramFolder(const std::string& folder) { m_ProgramFolder = folder; }

    // ---- Start-up and end --------------------------------------------------
    // Steps after the window toolkit is up and before the main window: open
    // the databases, set the company, bring a file database's schema up to
    // date and choose the start command from the raw command line. False
    // ends the program (the failed step showed its message).
    bool StartDatabasesAndCommand(const std::string& commandLine);
    // After the main window exists: the plant-program path, the accounting
    // settings, and the company setup or the start command posted.
    void FinishStartUp();
    // Settings normalisation of the two accounting flags.
    void NormaliseAccountingSettings();
    // The end of the program: the accounting session, if one is open.
    void EndAccountingSession();

    bool OpenDatabases();
    // True when the quote database holds a company that Company Setup
    // stored: a Company row with a name.
    bool HasCompany();
    void PostCommand(int id);
    virtual void CloseDatabases();
    virtual void CloseAllProposals();
    virtual void ReopenDatabases();
    void LoadHorticopiaPath();

    // ---- Commands ------------------------------------------------------------
    void OnAppCommand(int id);
    bool OpenProposalWithMode(const std::string& templatePath, const std::string& title, const std::string& formula,
                              bool editing);
    bool OpenProposal(const std::string& templatePath, const std::string& title, const std::string& formula);
    // "Quote_" + name + ".vdr" in the database folder; "Quote_Standard.vdr"
    // there when that file is missing or the name could leave the folder.
    std::string QuoteTemplatePath(const std::string& name) const;
    // The report pictures of a proposal; nothing until the report layer exists.
    void PrepareReportImages(const std::string& formula);
    // A Reports entry; false when the id is none (no report layer yet).
    bool OnReportCommand(int id);
    static std::string SelectionFormula(int quoteID);
    // Rebuilds the Reports popup from the report templates; until the
    // report layer exists it keeps its one separator and lists no entry.
    void BuildReportsMenu();

    // The exchange files of customers, prices and proposals; each refuses
    // until its part is built.
    void ImportCustomers();
    void ExportCustomers();
    void ExportPrices();
    void ExportProposal(int command);

    // ---- The main window's private messages ---------------------------------
    intptr_t OnPrivateMessage(int message, uintptr_t wParam, intptr_t lParam);
    // 1074: asks each proposal window once to close, then closes the connections.
    void CloseProposalsAndDatabases();

    // ---- Shared operations ------------------------------------------------
    bool SaveCompanyLogo(const std::string& picturePath);
    std::string MakeUniqueQuoteName(const std::string& baseName);
    static constexpr int kPriceRowTexts = 19;
    void GetPriceRow(std::vector<std::vector<std::string>>& rows, int priceID, size_t rowIndex);
    // The Prices columns GetPriceRow reads, in its order ("p." names them for
    // a join), and the 19 texts from a row of them starting at column first.
    static std::string PriceRowColumns(const std::string& prefix);
    static void PriceRowTexts(const CSqlDataReader& r, int first, std::string* texts);
    // Each proposal in its own transaction: an error leaves that proposal
    // whole, is shown, and ends the command. The number deleted.
    int DeleteProposals(int count, const int* quoteIDs);
    std::string FindHorticopiaProgram();

    // ---- Instant proposal services ------------------------------------------
    bool CreateQuoteHeader(int greenhouseID, int& quoteID, CProposalHeader& header);
    // The name the instant proposal calls the same insert by.
    bool InsertQuoteHeader(int greenhouseID, int& quoteID, CProposalHeader& header)
    {
        return CreateQuoteHeader(greenhouseID, quoteID, header);
    }
    // An object's description as the company's DescriptionOnQuote setting
    // wants it (none: no Company row, the common name).
    static std::string ObjectDescriptionText(std::optional<int> descriptionOnQuote, const std::string& common,
                                             const std::string& botanical, const std::string& spanish);
    void GetObjectDescription(int objectID, std::string& classification, std::string& description, bool& inPlantList,
                              bool& inSupplyForm);
    // The instant proposal builds the proposal (not built yet: refuses, -1).
    virtual int CreateInstantProposal(int projectID, int customerID, CProposalHeader& info);

    // ---- State the other parts reach through the application ----------------
    CSqlConnection m_ObjectConnection;
    CSqlConnection m_GreenhouseConnection;
    CSqlConnection m_QuoteConnection;
    std::string m_HorticopiaPath;
    std::vector<CReportMenuData> m_ReportMenu;
    // The module holding the program's texts (and, later, its dialogs).
    const PfModule* m_hResource = nullptr;
    int m_StartCommand = -1;
    // Company Setup was asked for at the start, before the start command.
    bool m_SetupBeforeStart = false;
    int m_QuickNewProject = 0;
    bool m_OpenForEditing = false;
    std::string m_PrinterDevice, m_PrinterPort, m_PrinterDriver;
    CRegistry m_Settings;
    int m_CompanyID = 0;
    CQuickBooksObj m_QuickBooks;
    bool m_QuickBooksConnected = false;
    std::string m_CommandLine;
    std::string m_ProgramFolder;

    // The main window, owner of the boxes the commands show (none in tests).
    PfWindow* Parent() const;

private:
    void Refuse(int id);
    void OpenInstantProposal();
    void OpenWithPresentationTemplates(const std::string& proposalName, const std::string& templateName, int quoteID);
    IProposalHost* m_host = nullptr;
};

// Reads a number written with the user's decimal and thousands symbols, from
// the start of the text ("250,75" with the decimal comma gives 250.75); a
// text without a number gives 0. Never goes through the C locale.
double ReadLocalNumber(const std::string& text, const std::string& decimalSymbol, const std::string& thousandsSymbol);

// Starts a program from an argument vector, never through a shell. With wait,
// waits for it to end. When it does not start and report is set, says so
// with the system's error number. True when it started.
bool RunProgram(const std::vector<std::string>& argv, bool wait, bool report);

// The user's documents folder: the XDG documents folder, else the home folder.
std::string GetDocumentsFolder();
// The documents folder named in the text of a user-dirs.dirs file, with
// "$HOME" replaced by home; empty when the file names none.
std::string DocumentsFolderFromUserDirs(const std::string& text, const std::string& home);

// The text of a string of the program's table with printf-style arguments.
std::string FormatProposalString(unsigned id, const std::vector<std::string>& arguments);

} // namespace proposal
