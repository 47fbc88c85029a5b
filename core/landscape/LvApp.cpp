/*
 * Brings up the landscape application and answers its content bar, commands and favourites. The
 * constructor wires the librarian, the object index and the links; ValidateDatabaseAndLibraries
 * then settles the database and library folders and opens the object database, and
 * InitDatabaseAndLibraries loads the index and the libraries from there. That order matters,
 * because the root favourites folder is taken from the database opened in the first step. Folder
 * choices and the symbol name mode live in KtIni or m_dbSettings, so they outlast a run. Page
 * makers are plain function pointers set from outside, and until they are set the page getters
 * return null.
 */
#include "core/landscape/LvApp.h"

#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"
#include "core/landscape/LvGreenhouse.h"

#include <filesystem>
#include <system_error>

#include "core/commands/KtCmdHost.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvObjects.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegistry.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "platform/PfServiceSlots.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "util/db/CheckDatabaseFields.h"
#include "util/db/HvDbBackup.h"
#include "util/db/HvDbSchema.h"
#include "util/db/HvStarterCatalogue.h"
#include "util/sql/CSql.h"

namespace fs = std::filesystem;

namespace {
// Settings of the drawing core the landscape layer reads.
constexpr int kSettingPathSymbol = 33;
constexpr int kSettingPathWizard = 266;
constexpr int kSettingShowSymbolNameAs = 351;
// The symbol pages' refresh after the name mode changed.
constexpr int kSymbolPagesNameMode = 129;
// The Ctrl key's virtual key code.
constexpr int kVkControl = 0x11;

// The content bar's tabs: the page kind and the tooltip's string id.
struct LvTab {
    int pageKind;
    unsigned tooltip;
};
// The array order is the tab order, since GetPageID and GetPageTabTooltip index it by tab number:
// tab 0 has page kind 3, tab 4 has kind 8. A new tab needs just one more entry here, as kTabCount
// follows the length.
constexpr LvTab kTabs[] = {{3, kKt2IdsTabFavorites}, {1, kKt2IdsTabSymbol}, {5, kKt2IdsTabAssemblies},
    {6, kKt2IdsTabSolidColor}, {8, kKt2IdsTabHatch}, {4, kKt2IdsTabUser}, {2, kKt2IdsTabSearch}};
constexpr int kTabCount = static_cast<int>(sizeof kTabs / sizeof kTabs[0]);

// The symbol name mode a setting value stands for; a value outside the three
// modes shows common names.
int NameMode(int32_t value)
{
    return value >= 0 && value <= 2 ? value : 0;
}

void NotBuilt(const char* command)
{
    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), command, "it is not built yet");
}

bool FileExists(const std::string& path)
{
    // With an error_code the check does not throw on a file system error; a path that cannot be
    // examined counts as a missing file.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Gives folders one form, so they can be compared or have a file name appended: "/data" and
// "/data/" both become "/data/". An empty folder stays empty, because adding the slash would turn
// it into the root folder.
std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}
} // namespace

// The library manager's way to the application: the object index, the
// catalogue lookup, the library folder's registry, the main frame.
class LvApp::LibrarianHost : public LvLibrarianHost {
public:
    // Holds a plain reference, so this host must not be used after the application is gone.
    explicit LibrarianHost(LvApp& app) : m_app(app) {}
    HvRegistry* Registry() override { return &m_registry; }
    // The index is tested for null because the constructor connects this host to the librarian
    // before it creates m_objects. Without an index the answer is -1, which cannot be mistaken for
    // library 0.
    int ObjectLibrary(int objectID) override { return m_app.Objects() ? m_app.Objects()->Library(objectID) : -1; }
    int ObjectIndex(int objectID) override { return m_app.Objects() ? m_app.Objects()->Index(objectID) : -1; }
    void SetIndex(int library, const HvIntArray& ids) override
    {
        if (m_app.Objects())
            m_app.Objects()->SetIndex(library, ids);
    }
    int LookupObjectID(const char* name, int library) override { return m_app.LookupObjectID(name, library); }
    bool HasPlannerLayers() override { return m_app.GetDwg() != nullptr; }
    std::string LayerName(int layer) override { return LvLayers::KindName(layer); }
    PfWindow* Frame() override { return m_app.GetFrame(); }
    void DeleteProcess() override { m_app.DeleteProcess(); }
    int LibraryObjects(int library, HvIntArray& ids) override
    {
        // Emptied before the index is tested, so a caller gets no leftover ids together with the
        // count 0.
        ids.RemoveAll();
        return m_app.Objects() ? m_app.Objects()->LibraryObjects(library, ids) : 0;
    }
    int ObjectCategory(int objectID) override { return m_app.Objects() ? m_app.Objects()->Category(objectID) : -1; }
    int ObjectSubcategory(int objectID) override
    {
        return m_app.Objects() ? m_app.Objects()->Subcategory(objectID) : -1;
    }
    std::string CategoryName(int category) override
    {
        return m_app.Objects() ? m_app.Objects()->CategoryName(category) : std::string();
    }
    std::string SubcategoryName(int subcategory) override
    {
        return m_app.Objects() ? m_app.Objects()->SubcategoryName(subcategory) : std::string();
    }
    std::string CommonName(int objectID) override
    {
        return m_app.Objects() ? m_app.CommonName(objectID) : std::string();
    }
    int SymbolPageLibrary() override { return LvApp::SymbolPageLibrary(); }

private:
    LvApp& m_app;
    KtRegistry m_registry;
};

// Registers itself as the symbol library's planner link for as long as it lives, and turns a
// library path and symbol name into an object id through the application.
class LvApp::SymbolLibraryLink : public KtSlbPlannerLink {
public:
    // Setting the link returns the one held before, which is kept for the destructor to put back.
    explicit SymbolLibraryLink(LvApp& app) : m_app(app), m_before(KtSlbSetPlannerLink(this)) {}
    ~SymbolLibraryLink() override
    {
        // Puts the earlier link back, but only if this one is still installed. If another link was
        // set in the meantime, the exchange returns that one instead of this, and it is installed
        // again, so links may be destroyed in a different order than they were made.
        if (KtSlbPlannerLink* held = KtSlbSetPlannerLink(m_before); held != this)
            KtSlbSetPlannerLink(held);
    }
    int LookupObjectID(const std::string& name, const std::string& libraryPath) override
    {
        // Works in two steps: the path gives a library number among the libraries without
        // phantoms, and that number with the name gives the object id.
        return m_app.LookupObjectID(name.c_str(), m_app.FindLibrary(libraryPath.c_str(), LvLibrarian::eWithoutPhantoms));
    }
    bool IsObjectValid(int objectId) override
    {
        LvObjects* objects = m_app.Objects();
        return objects && objects->IsValid(objectId, true);
    }

private:
    LvApp& m_app;
    KtSlbPlannerLink* m_before;
};

LvApp::LvApp()
{
    m_symbolLibraryLink = std::make_unique<SymbolLibraryLink>(*this);
    m_librarianHost = std::make_unique<LibrarianHost>(*this);
    m_librarian = std::make_unique<LvLibrarian>(this);
    // The librarian gets a bare pointer; m_librarianHost keeps the ownership, so the host has to
    // stay in place while the librarian uses it.
    m_librarian->SetHost(m_librarianHost.get());
    m_objects = std::make_unique<LvObjects>(this);
    // A first reading, so that the mode is always 0, 1 or 2; ValidateDatabaseAndLibraries reads it
    // again once KtIni::Init has succeeded.
    m_symbolNameMode = NameMode(KtIni::GetBoolean(kSettingShowSymbolNameAs));
    factoryDefaults();
    m_symbolPlacementLink.reset(InstallSymbolPlacementLink());
}

// Defaulted here and not in the class, because the unique_ptr members need the complete types
// LibrarianHost and SymbolLibraryLink, which this source defines.
LvApp::~LvApp() = default;

// Resets the values in memory only; nothing is written to the settings. The material and pipe
// types start empty, while hatches, scales and widths get usable starting values.
void LvApp::factoryDefaults()
{
    m_TextFont = "HalvernScript";
    m_TextHeight = 0.25;
    m_TextAngle = 0;
    m_TextAlign = 0;
    m_TextBorder = false;
    m_SheetSize.clear();
    m_DrawingScale = "1/16\" = 1'";
    m_WallWidth = 6;
    m_GrassType.clear();
    m_GrassHatch = "Grass2";
    m_GrassHatchScale = 10;
    m_PaverType.clear();
    m_PaverHatch = "Concrete";
    m_PaverHatchScale = 5;
    m_PaverPathWidth = 72;
    m_PaverEnableEdge = false;
    m_PaverEdgeType.clear();
    m_PaverEdgeWidth = 12;
    m_PaverEnableSoldier = false;
    m_PaverEdgingInside = false;
    m_PaverSoldierSides = "None";
    m_PaverSoldierDistance = 8;
    m_PaverFlareStart = 0;
    m_PaverFlareWidth = 0;
    m_WeedBarrierType.clear();
    m_WeedBarrierHatch = "Dots";
    m_WeedBarrierHatchScale = 125;
    m_MulchType.clear();
    m_MulchHatch = "Texture";
    m_MulchHatchScale = 125;
    m_MulchDepth = 3;
    m_BaseMaterialType.clear();
    m_EdgingType.clear();
    m_EdgingWidth = 0.75;
    m_RetainingWallType.clear();
    m_RetainingWallWidth = 12;
    m_RetainingWallStartHeight = 48;
    m_RetainingWallEndHeight = 48;
    m_RetainingWallEnableFill = false;
    m_RetainingWallSoliderDistance = 8;
    m_IrrigationPipeType.clear();
    m_DrainagePipeType.clear();
    m_DrainagePipeWidth = 12;
    m_LegendOrder = "0,1,3,6,7";
    m_IrrigationLayoutHead.clear();
    m_IrrigationLayoutRadius = 180;
    m_IrrigationLayoutOverlap = 50;
}

// ---- Start-up -------------------------------------------------------------------

bool LvApp::ValidateDatabaseAndLibraries()
{
    // Must come first: the name mode and the library and render folders below are read from these
    // settings.
    if (KtIni::Init() != KT_STATUS_OK)
        return false;
    m_symbolNameMode = NameMode(KtIni::GetBoolean(kSettingShowSymbolNameAs));
    // With a server connection there are no local database files to create or look for, so that
    // whole block is skipped; the libraries are still checked.
    const bool server = m_dbSettings.GetConnectionType() == CSqlConnection::kServer;
    if (!server) {
        // A first start makes the embedded databases in the default data
        // folder; a folder the user chose is checked as it is.
        const std::string folder = m_dbSettings.GetDatabasePath();
        // Both sides get a trailing slash first, so a default folder stored without one is not
        // taken for a folder the user chose.
        if (WithSeparator(folder) == WithSeparator(CRegistry::DefaultDatabasePath())) {
            // The installed starter catalogue first, so that a new user
            // designs with it; what it lacks is then made empty.
            HvStarterCatalogue::InstallOnStart(KtRegistry::ProgramFolder());
            std::string error;
            if (!HvDbSchema::CreateMissingFiles(folder, &error)) {
                CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToLoadTheDatabase),
                    DatabaseFilename(kObjectDb).Text().c_str());
                return false;
            }
        }
        if (!ValidateDatabases(nullptr))
            return false;
    }
    // A first start has the setting's own default, the program's folder,
    // which holds no libraries here: the standard set is made, empty, in the
    // user's data folder, as the databases are.
    std::string libraries = KtIni::GetString(kSettingPathSymbol);
    const std::string programDefault = KtRegistry::ProgramFolder() + "/" + KtApp::LoadStringA(kIdsSymbols9554, nullptr);
    // Two cases lead to a new set: no folder stored, or the program's default stored but not
    // there. Any other folder, even a missing one, goes to ValidateLibraries, which can ask the
    // user. If the set cannot be made, the empty string takes the same way.
    if (libraries.empty() || (libraries == programDefault && !HvFile::IsPathExisting(libraries.c_str())))
        libraries = MakeDefaultLibraries();
    if (!ValidateLibraries(libraries.c_str(), nullptr))
        return false;
    // Has to follow ValidateLibraries, since it reads the librarian's validated path.
    UseFirstLibraryAsCurrent();
    UseInstalledRenderImages();
    try {
        // Failure to open arrives as an exception. The assignment then does not happen, so
        // m_objectDb keeps its earlier value, which is null on a first start; that is why other
        // methods test it before use.
        m_objectDb = std::make_unique<LvDbObject>(this);
    } catch (const std::exception&) {
        // The name shown is the file's, never a server's connection text.
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToLoadTheDatabase), DatabaseFilename(kObjectDb).Text().c_str());
        return false;
    }
    BackupDatabasesIfNeeded();
    CheckDatabaseFields();
    return true;
}

void LvApp::UseFirstLibraryAsCurrent()
{
    // A first start names no current library: the Symbol Explorer and the
    // symbol name field would open on nothing, and the libraries' folder lies
    // under a hidden folder a new user never finds. The first standard
    // library (the deciduous trees) is current until the user picks another.
    if (!KtIni::GetString(kDefaultSymbolLibrary).empty() || !m_librarian)
        return;
    const std::string folder = m_librarian->ValidatedPath().Text();
    if (folder.empty())
        return;
    const std::string first = (std::filesystem::path(folder) / LvLibrarian::LibraryName(0)).string();
    std::error_code error;
    // The setting is written only when the file is there. Otherwise it stays empty, and the next
    // start tries again.
    if (std::filesystem::is_regular_file(first, error))
        KtIni::SetString(kDefaultSymbolLibrary, first.c_str(), true);
}

// Accepts the current folder when all three database files are in it; otherwise it asks once for
// another and requires the same three files there. The path is stored only after that check, so a
// cancelled or unsuitable choice leaves the old one in force.
bool LvApp::ValidateDatabases(PfWindow* parent)
{
    const std::string folder = DatabasePath().Text();
    if (FileExists(DatabaseFilename(kObjectDb).Text()) && FileExists(DatabaseFilename(kGreenhouseDb).Text()) &&
        FileExists(DatabaseFilename(kQuoteDb).Text()))
        return true;
    const std::string prompt = KtApp::LoadStringA(kIdsSetThePathToTheVerdigoDatabase, nullptr);
    const std::string chosen = HvFile::BrowsePath(parent, prompt.c_str(), folder.c_str(), false);
    // A cancelled browser gives no folder: the bare names would be looked
    // up in whatever folder the program happens to run in.
    if (chosen.empty())
        return false;
    const std::string base = WithSeparator(chosen);
    for (unsigned id : {kIdsVerdigoObjectMdb, kIdsVerdigoGreenhouseMdb, kIdsVerdigoQuoteMdb}) {
        if (!FileExists(base + KtApp::LoadStringA(id, nullptr)))
            return false;
    }
    return m_dbSettings.SetDatabasePath(base);
}

// Tries the given folder, then one folder picked by the user, and stores the first that holds the
// libraries. When neither does, it shows the closing message and returns false, which makes
// ValidateDatabaseAndLibraries fail as well.
bool LvApp::ValidateLibraries(const char* folder, PfWindow* parent)
{
    // The list is set up once; after a failed Init the flag stays false, so the next call tries
    // again.
    if (!m_librariesListed)
        m_librariesListed = m_librarian->Init();
    // Writes the same folder to both path settings, so that the two cannot drift apart, and
    // returns true so the callers can return it directly.
    auto keep = [](const char* chosen) {
        KtIni::SetString(kSettingPathWizard, chosen, true);
        KtIni::SetString(kSettingPathSymbol, chosen, true);
        return true;
    };
    if (m_librarian->AreLibrariesExisting(folder))
        return keep(folder);
    const std::string title = KtApp::LoadStringA(kIdsSpecifyThePathToTheVerdigoVozuruz, nullptr);
    const std::string chosen = HvFile::BrowsePath(parent, title.c_str(), folder ? folder : "", false);
    if (!chosen.empty() && m_librarian->AreLibrariesExisting(chosen.c_str()))
        return keep(chosen.c_str());
    CAD_MsgBox(parent, 0, kMsgErrorBox, int(kIdsExitingBecauseCantFindValidSymbol));
    return false;
}

void LvApp::UseInstalledRenderImages()
{
    // The render images come with the catalogue into the user's data
    // folder; the setting's own default, a folder beside the program, holds
    // none. A folder the user chose stays.
    const std::string current = KtIni::GetString(kPathRender);
    const std::string programDefault = KtRegistry::ProgramFolder() + "/" + KtApp::LoadStringA(kIdsRender, nullptr);
    // Leaves the setting alone if it names a folder other than the program's default, even a
    // missing one, or if the default folder exists. Only an empty setting or an absent default
    // goes on.
    if (!current.empty() && (current != programDefault || HvFile::IsPathExisting(current.c_str())))
        return;
    const std::string installed = m_dbSettings.GetRenderPath();
    // If the installed images are absent too, the setting keeps its old value.
    if (HvFile::IsPathExisting(installed.c_str()))
        KtIni::SetString(kPathRender, installed.c_str(), true);
}

std::string LvApp::MakeDefaultLibraries()
{
    // Beside the first start's databases, in the user's data folder, where
    // the starter catalogue's libraries are installed.
    const std::string folder = HvStarterCatalogue::DefaultSymbolFolder();
    // An empty string signals failure to the caller, which hands it on as a folder still to be
    // found.
    return MakeEmptyLibraries(folder) ? folder : std::string();
}

// Can be run again on a folder that is partly filled: existing libraries are not touched and only
// missing ones are made. The first failure stops it, and the files made until then remain.
bool LvApp::MakeEmptyLibraries(const std::string& folder)
{
    std::error_code error;
    // A folder that already exists is no error here; missing parent folders are made along the
    // way.
    fs::create_directories(folder, error);
    if (error)
        return false;
    // The upper bound is included, so the user library is made too; the favourites number is
    // passed over and gets no file.
    for (int n = 0; n <= LvLibrarian::kNumberUser; ++n) {
        if (n == LvLibrarian::kNumberFavorites)
            continue;
        const std::string path = (fs::path(folder) / LvLibrarian::LibraryName(n)).string();
        if (!HvFile::IsExisting(path.c_str()) && !KtSlb::CreateEmpty(path.c_str()))
            return false;
    }
    return true;
}

HvFile LvApp::DatabaseFilename(eDbFile file)
{
    // Indexed by the enum value itself, so the order must follow eDbFile from kObjectDb to
    // kQuoteDb. The range check below keeps other values out of the array and answers them with an
    // empty HvFile.
    static constexpr unsigned kNames[] = {kIdsVerdigoObjectMdb, kIdsVerdigoGreenhouseMdb, kIdsVerdigoQuoteMdb};
    if (file < kObjectDb || file > kQuoteDb)
        return HvFile();
    return HvFile(DatabasePath().Text() + KtApp::LoadStringA(kNames[file], nullptr));
}

HvFile LvApp::DatabasePath()
{
    // Ends in a slash unless it is empty, which lets DatabaseFilename append the file name
    // directly.
    return HvFile(WithSeparator(m_dbSettings.GetDatabasePath()));
}

bool LvApp::InitDatabaseAndLibraries()
{
    // The first step that fails ends the loading, and the favourites are then not set.
    if (!m_objects->Update())
        return false;
    if (!m_librarian->LoadLibraries())
        return false;
    // Without an open object database the folder becomes -1, and SetFavoriteFolder leaves the
    // favourites list empty.
    SetFavoriteFolder(m_objectDb ? m_objectDb->RootFavoriteFolder() : -1);
    return true;
}

// ---- Identity and pages ---------------------------------------------------------

std::string LvApp::GetClassID() const
{
    return "{D1850007-B2E2-11D1-951E-0060B0A2F69F}";
}

std::string LvApp::GetTypeID() const
{
    return "Tessary.Landscape.1";
}

std::string LvApp::GetTypeName() const
{
    return "Landscape Vozuruz Drawing";
}

namespace {
// These three stay null until the LvSet functions below fill them, so their users test them before
// each call.
LvSymbolExPageMaker g_symbolExPageMaker = nullptr;
LvHatchExPageMaker g_hatchExPageMaker = nullptr;
LvSymbolPageLibrary g_symbolPageLibrary = nullptr;
constexpr int kHatchExPageKind = 8;
constexpr int kHatchTabPicture = 64;
// The symbols tab's picture, which every interim symbol page shows.
constexpr int kSymbolTabPicture = 59;

// The lambda looks at the pointer each time it is called, not when the entry is built, so the
// answer changes from empty to "call" as soon as a maker is set.
const PfServiceSlotEntry kSymbolExPagesSlot(
    "symbol pages of the landscape kinds", [] { return std::string(g_symbolExPageMaker ? "call" : ""); });
const PfServiceSlotEntry kHatchExPageSlot(
    "extended hatch page of the landscape", [] { return std::string(g_hatchExPageMaker ? "call" : ""); });
const PfServiceSlotEntry kSymbolPageLibrarySlot(
    "library of the content bar's symbols page", [] { return std::string(g_symbolPageLibrary ? "call" : ""); });
} // namespace

// Returns the previous maker, so that a caller can put it back later. The other two setters work
// the same way.
LvSymbolExPageMaker LvSetSymbolExPageMaker(LvSymbolExPageMaker maker)
{
    LvSymbolExPageMaker before = g_symbolExPageMaker;
    g_symbolExPageMaker = maker;
    return before;
}

KtSymbolExPage* LvApp::GetSymbolExPage(int kind, int* tabBitmap)
{
    // Kinds 1 to 5 are the symbol pages; kinds 6 and 8 from kTabs get null here. On a refusal
    // tabBitmap is left as it was, so the caller should look at the returned page first.
    if (kind < 1 || kind > 5 || !g_symbolExPageMaker)
        return nullptr;
    if (tabBitmap)
        *tabBitmap = kSymbolTabPicture;
    return g_symbolExPageMaker(kind);
}

LvSymbolPageLibrary LvSetSymbolPageLibrary(LvSymbolPageLibrary library)
{
    LvSymbolPageLibrary before = g_symbolPageLibrary;
    g_symbolPageLibrary = library;
    return before;
}

int LvApp::SymbolPageLibrary()
{
    // Without a provider the answer is -1, the same value LibrarianHost gives for an unknown
    // library.
    return g_symbolPageLibrary ? g_symbolPageLibrary() : -1;
}

LvHatchExPageMaker LvSetHatchExPageMaker(LvHatchExPageMaker maker)
{
    LvHatchExPageMaker before = g_hatchExPageMaker;
    g_hatchExPageMaker = maker;
    return before;
}

KtHatchExPage* LvApp::GetHatchExPage(int kind, int* tabBitmap)
{
    // Only kind 8, the hatch tab's entry in kTabs, is served; as with the symbol pages, a refusal
    // does not touch tabBitmap.
    if (kind != kHatchExPageKind || !g_hatchExPageMaker)
        return nullptr;
    if (tabBitmap)
        *tabBitmap = kHatchTabPicture;
    return g_hatchExPageMaker(kind);
}

int LvApp::GetPageID(int tab)
{
    // Valid tabs run from 0 to 6 with the present table: tab 6 gives page kind 2, while tab 7 and
    // negative numbers give kLvNoPageKind.
    if (tab < 0 || tab >= kTabCount)
        return kLvNoPageKind;
    return kTabs[tab].pageKind;
}

std::string LvApp::GetPageTabTooltip(int tab)
{
    if (tab < 0 || tab >= kTabCount)
        return {};
    std::string text = KtApp::LoadStringA(kTabs[tab].tooltip, Kt2_Module());
    // The limit holds for the loaded string alone; the page's own text is added afterwards, so the
    // result may be longer than 255.
    if (text.size() > 255)
        text.resize(255);
    // The bar's page is found by the same tab number, so the bar has to keep its pages in the
    // order of kTabs. Without a bar or page the loaded string is returned by itself.
    if (KtBar_Content* bar = KtGetContentBar())
        if (KtContentPage* page = bar->PageAt(tab))
            text += page->GetTabTooltip();
    return text;
}

int LvApp::LookupObjectID(const char* name, int library)
{
    return m_objects->LookupObjectID(name, library);
}

// ---- Commands -------------------------------------------------------------------

long LvApp::CommandExec(int id, int code, long value, unsigned int param)
{
    // Several handlers return bool, which becomes 1 or 0 here. Ids not listed go to KtApp, so a
    // command added here takes precedence over one the base handles.
    switch (id) {
    case kCmdInquireDrawing: return InquireDrawing(GetDwg(), static_cast<int>(value));
    case kCmdExplodeNestedSymbols: return ExplodeNestedSymbols();
    case kCmdSymbolAnalysis: return SymbolAnalysis();
    case kCmdReplaceSymbols: return ReplaceSymbols(GetDwg());
    case kCmdLinkToDatabase: return LinkToDatabase();
    case kCmdDrawingReport:
        // A report with no landscape drawing active does nothing, but the command still returns 1.
        if (LvDwg* drawing = GetDwg())
            drawing->Report(LvDwg::kReportDrawing);
        return 1;
    case kCmdLibraryReport:
        // The Ctrl key as the command came: held while the menu entry was
        // chosen or the key pressed, whatever the view saw last.
        if (PfGetUi().IsKeyDown(kVkControl)) {
            // With Ctrl held, each library gets its own report: a count of 3 reports libraries 0,
            // 1 and 2. Otherwise a single call is made with -1.
            const int count = m_librarian->GetLibraryCount(LvLibrarian::eWithoutPhantoms);
            for (int library = 0; library < count; ++library)
                m_librarian->Report(library);
        } else {
            m_librarian->Report(-1);
        }
        return 1;
    case kCmdReuseSymbol: return ReuseSymbol();
    case kCmdSaveAsAssembly:
        if (LvDwg* drawing = GetDwg())
            return drawing->SaveAsAssembly();
        return 0;
    case kCmdSearchPage:
        // Acts only when the content bar and its search page exist.
        return 1;
    case kCmdNamesBotanical:
    case kCmdNamesCommon:
    case kCmdNamesSpanish:
        // Botanical is 1, common 0 and Spanish 2, the three values NameMode lets through; a fourth
        // mode would need its range widened, or it would fall back to common names at the next
        // start.
        m_symbolNameMode = id == kCmdNamesBotanical ? 1 : id == kCmdNamesCommon ? 0 : 2;
        KtIni::SetBoolean(kSettingShowSymbolNameAs, m_symbolNameMode, true);
        // The pages are refreshed last, after the member and the stored setting both hold the new
        // mode.
        UpdateSymbolPages(kSymbolPagesNameMode, nullptr);
        return 1;
    case kCmdOrganizeFavorites: return OrganizeFavorites();
    default: return KtApp::CommandExec(id, code, value, param);
    }
}

// ---- Operations of later layers ---------------------------------------------------

bool LvApp::IsGlyphorRunning()
{
    return KtApp::FindProcessByExeName("Glyphor", true) != 0;
}

bool LvApp::ObjectEditor(int /*objectId*/)
{
    NotBuilt("Symbol Maintenance");
    return false;
}

bool LvApp::LinkToDatabase()
{
    NotBuilt("Link To Database");
    return false;
}

bool LvApp::ExplodeNestedSymbols()
{
    NotBuilt("Explode Nested Symbols");
    return false;
}

bool LvApp::SymbolAnalysis()
{
    NotBuilt("Symbol Analysis");
    return false;
}

bool LvApp::ReplaceSymbols(LvDwg* /*drawing*/)
{
    NotBuilt("Replace Symbols");
    return false;
}

bool LvApp::ReuseSymbol()
{
    NotBuilt("Reuse Symbol");
    return false;
}

bool LvApp::InquireDrawing(LvDwg* /*drawing*/, int /*how*/)
{
    NotBuilt("Inquire Drawing");
    return false;
}

LvDwg* LvApp::GetDwg() const
{
    // Gives null both when no drawing is active and when the active one is not a landscape
    // drawing, so callers have to test the result.
    return dynamic_cast<LvDwg*>(KtTblDrawing::Active());
}

int LvApp::Drawings(LvDwgArray& drawings)
{
    return static_cast<int>(drawings.size());
}

void LvApp::OnProjectTimer()
{
    // Only the active landscape drawing's timer moves on; a tick with none active is dropped.
    if (LvDwg* drawing = GetDwg())
        drawing->IncrementProjectTimer();
}

bool LvApp::EditThisSymbol(int /*library*/, int /*index*/, const char* /*name*/, bool /*add*/)
{
    return false;
}

bool LvApp::EditThisSymbol(int /*objectId*/, bool /*add*/)
{
    return false;
}

int LvApp::FindLibrary(const char* name, LvLibrarian::eWith kind) const
{
    return m_librarian->FindLibrary(name, kind);
}

int LvApp::LibraryNames(HvStringArray& names)
{
    return m_librarian->Names(names, LvLibrarian::eWithoutPhantoms);
}

std::string LvApp::CommonName(int objectId) const
{
    return m_objects->CommonName(objectId);
}

bool LvApp::IsPlant(int objectId) const
{
    return m_objects->IsPlant(objectId);
}

int LvApp::LoadAssemblies(KtSlb& /*library*/, HvIntArray& /*ids*/)
{
    return 0;
}

void LvApp::DeleteGreenhouse(int greenhouseId)
{
    // The writer lives just for this one deletion and is freed on return; if none can be created,
    // nothing is deleted.
    std::unique_ptr<LvGreenhouse> writer(LvGreenhouse::Create(this, nullptr));
    if (writer)
        writer->DeleteGreenhouse(greenhouseId);
}

// ---- Favourites -----------------------------------------------------------------

void LvApp::SetFavoriteFolder(int folder)
{
    // The folder number and the cached ids belong together and change here together. Clearing the
    // ids before the database is tested keeps the old folder's favourites from showing under the
    // new number.
    m_favoriteFolder = folder;
    m_favoriteIds.RemoveAll();
    if (m_objectDb)
        m_objectDb->Favorites(folder, m_favoriteIds);
    // The favourites page is not built yet: there is none to tell.
}

bool LvApp::IsFavorite(int objectId)
{
    // An empty list counts as not read yet, so for a folder without favourites the database is
    // asked on each call.
    if (m_favoriteIds.GetSize() == 0 && m_objectDb)
        m_objectDb->Favorites(m_favoriteFolder, m_favoriteIds);
    for (int i = 0; i < m_favoriteIds.GetSize(); ++i) {
        if (m_favoriteIds[i] == objectId)
            return true;
    }
    return false;
}

int LvApp::GetFavoriteIDs(int folder, HvIntArray& ids)
{
    // Asking for another folder makes it the current one: with folder 5 current, a call for 8
    // loads the ids of 8, and IsFavorite answers for folder 8 from then on.
    if (m_favoriteIds.GetSize() == 0 || folder != m_favoriteFolder)
        SetFavoriteFolder(folder);
    // The caller gets its own copy of the ids and may change it without touching the cached list.
    ids.RemoveAll();
    for (int i = 0; i < m_favoriteIds.GetSize(); ++i)
        ids.Add(m_favoriteIds[i]);
    return ids.GetSize();
}

void LvApp::AddToFavorites(int /*objectId*/)
{
    NotBuilt("Add To Favorites");
}

bool LvApp::OrganizeFavorites()
{
    NotBuilt("Organize Favorites");
    // Setting a folder always reads its ids again, even when the number is unchanged, so the
    // cached list matches the database afterwards.
    SetFavoriteFolder(CurrentFolderID());
    return true;
}
