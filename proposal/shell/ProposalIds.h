#pragma once
// The proposal program's command, window and message numbers by name.
namespace proposal {

// Commands of menu 1000 and those start-up posts.
enum eCommand : int {
    kCmdQuickNew = 2,
    kCmdNew = 4096,
    kCmdOpen = 4097,
    kCmdDuplicate = 4098,
    kCmdBackup = 4099,
    kCmdImportPrices = 4100,
    kCmdImportCustomers = 4101,
    kCmdExportQuickBooks = 4102,
    kCmdExportClip = 4103,
    kCmdExportHorticopia = 4104,
    kCmdExportPrices = 4105,
    kCmdLoadHorticopia = 4106,
    kCmdPrintHorticopia = 4107,
    kCmdExportSlicePlus = 4108,
    kCmdPrintReports = 4109,
    kCmdExportCustomers = 4110,
    kCmdExit = 4111,
    kCmdCustomerList = 4112,
    kCmdCompanySetup = 4113,
    kCmdPriceAdjustments = 4114,
    kCmdPricesAll = 4115,
    kCmdPricesByProject = 4116,
    kCmdPricesByCategory = 4117,
    kCmdEditDatabase = 4118,
    kCmdCommonTools = 4119,
    kCmdEditAssemblies = 4120,
    kCmdOrganizeFavorites = 4122,
    kCmdCatalogueSearch = 4123,
    kCmdPricesByFavorites = 4124,
    kCmdStartCommand = 4128,
    kCmdHelp = 4144,
    kCmdAbout = 4145,
    kCmdDelete = 4147,
    kCmdExportDatabase = 4148,
    kCmdImportDatabase = 4149,
    kCmdTutorials = 4150,
    kCmdExportIncludeSoftware = 4151,
    kCmdPdfBooklet = 7025,
    kCmdFirstReport = 8064,
    kCmdInstant = 62451,
    // The range bound to the application's handler.
    kCmdRangeFirst = 4096,
    kCmdRangeLast = 8192,
    // The framework's window commands of the Window menu.
    kCmdWindowArrange = 57649,
    kCmdWindowCascade = 57650,
    kCmdWindowTileHorizontal = 57651,
    kCmdWindowTileVertical = 57652,
    // The framework's standard commands of accelerator table 1000.
    kCmdFileNewStd = 57600,
    kCmdFileOpenStd = 57601,
    kCmdFilePrintStd = 57607,
    kCmdEditCopy = 57634,
    kCmdEditCut = 57635,
    kCmdEditPaste = 57637,
    kCmdEditUndo = 57643,
    kCmdNextPane = 57680,
    kCmdPrevPane = 57681,
};

// Resources of the main window and the proposal windows.
enum eResource : int {
    kResMainFrame = 1000, // menu, icon, title and accelerator table
    kResProposalWindow = 1001,
    kResStartUpDialog = 1207,
};

// Window numbers.
enum eControl : int {
    kCtlStatusBar = 59393,
};

// The private messages of the main window.
enum eMessage : int {
    kMsgUpdateCustomer = 1044,
    kMsgAddCustomer = 1045,
    kMsgDeleteCustomer = 1046,
    kMsgGetTerms = 1047,
    kMsgCloseDatabases = 1074,
    kMsgReopenDatabases = 1075,
    kMsgCustomerIsCurrent = 1124,
    kMsgReadCustomer = 1125,
};

// The record selection formula and the window title prefix of a proposal.
inline constexpr const char* kSelectionFormula = "{QuoteHeader.QuoteID} = %d";
inline constexpr const char* kProposalTitlePrefix = "Proposal - ";
inline constexpr const char* kStandardQuoteTemplate = "Quote_Standard.vdr";
inline constexpr const char* kHelpFile = "proposal.pdf";
inline constexpr const char* kTutorialsProgram = "Verdigo_Tutorials.exe";

} // namespace proposal
