#pragma once
// The application class of the two landscape programs, the planner and the
// symbol editor: both derive their application from it. It adds to the
// drawing core's application the three catalogue databases and their start-up
// check, the catalogue facade, the object index and the library manager it
// owns, the planner's tool defaults, the thirteen poly groups with one
// application-level table per group listing the catalogue's poly types, the
// favourites folder shown and its cached ids, the landscape pages of the
// content bar and the planner-level commands.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "base/hv/HvFile.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppLandscape.h"
#include "core/symbols/LvLibrarian.h"
#include "util/sql/CRegistry.h"

class KtSlb;
class LvDbObject;
class LvObjects;
class LvDwg;
class LvSymbolsPage;
class LvSearchPage;
class LvAssembliesPage;
class LvFavoritesPage;
class LvUserPage;
class LvTexturePage;
class PfWindow;

using LvDwgArray = std::vector<LvDwg*>;

// The page kind a tab has none of.
inline constexpr int kLvNoPageKind = static_cast<int>(0x80000000u);

// The poly-group rows that stand for no poly type.
inline constexpr const char* kLvPolySeparatorRow = "@-@-@-@-@-@";
inline constexpr const char* kLvPolyUndefinedRow = "Undefined";

class LvApp : public KtApp, public KtAppLandscape {
public:
    // The poly groups; group 0 has no table.
    enum eGroup : int {
        kGroupNone = -1,
        kAnnotation = 0,
        kGrass = 1,
        kPaver = 2,
        kWeedBarrier = 3,
        kMulch = 4,
        kEdging = 5,
        kRetainingWall = 6,
        kIrrigationPipe = 7,
        kElectricalWire = 8,
        kLightStrings = 9,
        kLinkable = 10,
        kDrainagePipe = 11,
        kBaseMaterial = 12,
    };
    static constexpr int kGroupCount = 13;

    // The three catalogue database files.
    enum eDbFile : int {
        kObjectDb = 0,
        kGreenhouseDb = 1,
        kQuoteDb = 2,
    };

    // The commands this layer handles itself.
    enum eCommand : int {
        kCmdInquireDrawing = 348,
        kCmdExplodeNestedSymbols = 754,
        kCmdSymbolAnalysis = 755,
        kCmdReplaceSymbols = 756,
        kCmdLinkToDatabase = 762,
        kCmdDrawingReport = 763,
        kCmdLibraryReport = 764,
        kCmdReuseSymbol = 765,
        kCmdSaveAsAssembly = 767,
        kCmdSearchPage = 1760,
        kCmdNamesBotanical = 1761,
        kCmdNamesCommon = 1762,
        kCmdOrganizeFavorites = 1767,
        kCmdNamesSpanish = 1770,
    };

    LvApp();
    ~LvApp() override;

    // ---- Overrides of the drawing core's application ------------------------
    void InitFinal() override;
    bool InitDatabaseAndLibraries() override;
    long CommandExec(int id, int code, long value, unsigned int param) override;
    // The OLE identity of the landscape drawing document.
    virtual std::string GetClassID() const;
    virtual std::string GetTypeID() const;
    virtual std::string GetTypeName() const;
    LvApp* GetLvApp() override { return this; }
    KtSymbolExPage* GetSymbolExPage(int kind, int* tabBitmap) override;
    KtHatchExPage* GetHatchExPage(int kind, int* tabBitmap) override;
    std::string GetPageTabTooltip(int tab) override;
    // The page kind of a content bar tab; kLvNoPageKind for any other tab.
    int GetPageID(int tab) override;
    // The object a symbol or text name stands for, in that library (-1: any).
    int LookupObjectID(const char* name, int library) override;
    void SetCurrentSymbol(int index, int32_t value) { KtApp::SetCurrentSymbol(index, value); }

    // ---- The landscape layer's own operations --------------------------------
    // The start-up check of settings, databases and libraries, run before the
    // drawing core's start-up; false ends the program.
    virtual bool ValidateDatabaseAndLibraries();
    // The database folder followed by the file's name; empty for another value.
    virtual HvFile DatabaseFilename(eDbFile file);
    // The database folder, ending in a separator.
    virtual HvFile DatabasePath();
    virtual LvDbObject* ObjectDatabase() const { return m_objectDb.get(); }
    virtual bool IsGlyphorRunning();
    virtual bool ObjectEditor(int objectId);
    virtual bool LinkToDatabase();
    virtual bool ExplodeNestedSymbols();
    virtual bool SymbolAnalysis();
    virtual bool ReplaceSymbols(LvDwg* drawing);
    virtual void ImportSymbols();
    virtual LvDwg* GetDwg() const;
    // Appends the drawing of every open document; the array's size.
    virtual int Drawings(LvDwgArray& drawings);
    virtual bool ReuseSymbol();
    virtual void OnProjectTimer();
    virtual bool InquireDrawing(LvDwg* drawing, int how);
    void EnterSynchronization() override {}
    void ExitSynchronization() override {}
    virtual LvSymbolsPage* SymbolPage() { return m_symbolsPage; }
    // The library the content bar's symbols page shows; -1 when none.
    static int SymbolPageLibrary();
    virtual LvSearchPage* SearchPage() { return m_searchPage; }
    virtual LvAssembliesPage* AssembliesPage() { return m_assembliesPage; }
    virtual LvFavoritesPage* FavoritesPage() { return m_favoritesPage; }
    virtual LvUserPage* UserPage() { return m_userPage; }
    virtual LvTexturePage* TexturePage() { return m_texturePage; }
    virtual bool IsFavorite(int objectId);
    virtual void AddToFavorites(int objectId);
    virtual bool OrganizeFavorites();
    virtual int GetFavoriteIDs(int folder, HvIntArray& ids);
    virtual void SetFavoriteFolder(int folder);
    virtual int CurrentFolderID() const { return m_favoriteFolder; }
    virtual std::string CommonName(int objectId) const;
    virtual bool EditThisSymbol(int library, int index, const char* name, bool add);
    virtual bool EditThisSymbol(int objectId, bool add);
    virtual int FindLibrary(const char* name, LvLibrarian::eWith kind) const;
    virtual int LibraryNames(HvStringArray& names);
    virtual bool IsPlant(int objectId) const;
    virtual LvLibrarian* Librarian() const { return m_librarian.get(); }
    virtual LvObjects* Objects() const { return m_objects.get(); }
    virtual int LoadAssemblies(KtSlb& library, HvIntArray& ids);
    virtual void DeleteGreenhouse(int greenhouseId);

    // Checks the symbol library folder, asking for another one when needed;
    // builds the library list once.
    bool ValidateLibraries(const char* folder, PfWindow* parent);
    // The library folder of a first start: the standard libraries and the
    // user library, empty, made in the user's data folder where missing; the
    // folder, empty when it cannot be made.
    static std::string MakeDefaultLibraries();
    // Points the render images' folder setting at the user's render folder,
    // where the installed catalogue put its images, while the setting still
    // names the program's own folder that holds none.
    void UseInstalledRenderImages();
    // Makes the first standard library the current one while no library is
    // current, so that a first start's explorer opens on it.
    void UseFirstLibraryAsCurrent();
    // The standard libraries and the user library, empty, made in folder
    // where missing; false when one cannot be made.
    static bool MakeEmptyLibraries(const std::string& folder);

    // ---- Poly groups ---------------------------------------------------------
    void factoryDefaults();
    static std::string MapPolyGroup(eGroup group);
    static eGroup MapPolyGroup(const char* name);
    static int PolyGroups(HvStringArray& names);
    int PolyGroupIDs(eGroup group, HvIntArray& objectIds, HvIntArray& priceIds);
    int PolyGroupTable(eGroup group) const { return m_firstPolyGroupTable + group - 1; }
    void SetPolyType(eGroup group, int row);
    int PolyType(eGroup group) const;
    int PolyType(eGroup group, int objectId);

    // Which catalogue name the symbol pages show: 0 common, 1 botanical, 2 Spanish.
    int SymbolNameMode() const { return m_symbolNameMode; }

    // ---- The tool defaults (lengths in inches) ------------------------------
    std::string m_TextFont;
    double m_TextHeight = 0;
    double m_TextAngle = 0;
    int32_t m_TextAlign = 0;
    bool m_TextBorder = false;
    std::string m_SheetSize;
    std::string m_DrawingScale;
    double m_WallWidth = 0;
    std::string m_GrassType;
    std::string m_GrassHatch;
    double m_GrassHatchScale = 0;
    std::string m_PaverType;
    std::string m_PaverHatch;
    double m_PaverHatchScale = 0;
    double m_PaverPathWidth = 0;
    bool m_PaverEnableEdge = false;
    std::string m_PaverEdgeType;
    double m_PaverEdgeWidth = 0;
    bool m_PaverEnableSoldier = false;
    bool m_PaverEdgingInside = false;
    std::string m_PaverSoldierSides;
    double m_PaverSoldierDistance = 0;
    double m_PaverFlareStart = 0;
    double m_PaverFlareWidth = 0;
    std::string m_WeedBarrierType;
    std::string m_WeedBarrierHatch;
    double m_WeedBarrierHatchScale = 0;
    std::string m_MulchType;
    std::string m_MulchHatch;
    double m_MulchHatchScale = 0;
    double m_MulchDepth = 0;
    std::string m_BaseMaterialType;
    std::string m_EdgingType;
    double m_EdgingWidth = 0;
    std::string m_RetainingWallType;
    double m_RetainingWallWidth = 0;
    double m_RetainingWallStartHeight = 0;
    double m_RetainingWallEndHeight = 0;
    bool m_RetainingWallEnableFill = false;
    double m_RetainingWallSoliderDistance = 0;
    std::string m_IrrigationPipeType;
    std::string m_DrainagePipeType;
    double m_DrainagePipeWidth = 0;
    std::string m_LegendOrder;
    std::string m_IrrigationLayoutHead;
    double m_IrrigationLayoutRadius = 0;
    int32_t m_IrrigationLayoutOverlap = 0;

protected:
    bool ValidateDatabases(PfWindow* parent);

    // The default type name a group's table starts on; null for groups
    // without one.
    const std::string* GroupDefaultType(eGroup group) const;

    CRegistry m_dbSettings;
    LvSymbolsPage* m_symbolsPage = nullptr;
    LvSearchPage* m_searchPage = nullptr;
    LvAssembliesPage* m_assembliesPage = nullptr;
    LvFavoritesPage* m_favoritesPage = nullptr;
    LvUserPage* m_userPage = nullptr;
    LvTexturePage* m_texturePage = nullptr;
    int m_symbolNameMode = 0;
    int m_favoriteFolder = -1;
    HvIntArray m_favoriteIds;
    // What the library manager asks of this application.
    class LibrarianHost;
    std::unique_ptr<LibrarianHost> m_librarianHost;
    // What the symbol library files ask of this application: catalogue
    // object ids for symbol names, and whether an object is still valid.
    class SymbolLibraryLink;
    std::unique_ptr<SymbolLibraryLink> m_symbolLibraryLink;
    std::unique_ptr<LvLibrarian> m_librarian;
    // The library list is built once a run, by the first validation that
    // manages it.
    bool m_librariesListed = false;
    std::unique_ptr<LvObjects> m_objects;
    std::unique_ptr<LvDbObject> m_objectDb;
    int m_firstPolyGroupTable = -1;
    HvIntArray m_polyTypes;
    // What symbol placement asks of this application: the planner layer of a
    // catalogue object's library. Installed while the application lives; the
    // last member, so it goes before the library manager it asks.
    class SymbolPlacementLink;
    struct SymbolPlacementLinkRemover {
        void operator()(SymbolPlacementLink* link) const;
    };
    std::unique_ptr<SymbolPlacementLink, SymbolPlacementLinkRemover> m_symbolPlacementLink;
    SymbolPlacementLink* InstallSymbolPlacementLink();
};

// Makes the content page of a symbol page kind (1 to 5) until the planner's
// own pages come; installed with the content pages (null: no page).
using LvSymbolExPageMaker = KtSymbolExPage* (*)(int kind);
LvSymbolExPageMaker LvSetSymbolExPageMaker(LvSymbolExPageMaker maker);
// Makes the extended hatch page of kind 8 (the hatch tab) until the
// planner's texture page comes; installed with the content pages.
using LvHatchExPageMaker = KtHatchExPage* (*)(int kind);
LvHatchExPageMaker LvSetHatchExPageMaker(LvHatchExPageMaker maker);
// The library the content bar's symbols page shows (-1: none, or no content
// bar); installed with the content pages. The library report of command 764
// reports it.
using LvSymbolPageLibrary = int (*)();
LvSymbolPageLibrary LvSetSymbolPageLibrary(LvSymbolPageLibrary library);
