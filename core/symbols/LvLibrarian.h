#pragma once
// The library manager of a landscape application: the ordered list of every
// symbol library (the 33 standard ones, the custom ones found in the library
// folder, "User.slb", then the three generated "phantom" libraries), the menu
// tree through which the user picks one, the command and planner layer of
// each, the catalogue object id of each symbol, and the start-up work on the
// library folder: validation, the upgrade with its backup, and loading.
//
// The manager sits below the landscape application; what it asks of the
// application (the object index, the catalogue lookup, the registry, the main
// frame, the current drawing's planner layers) goes through LvLibrarianHost,
// which the application installs when it makes its manager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "base/hv/HvFile.h"

class HvRegistry;
class KtDlg_Progress;
class KtSlb;
class LvApp;
class PfWindow;
struct KtStencilMenu;

// One library of the list.
class LvLibrary {
public:
    // command 0, layer -1, noLinks set, no ids.
    LvLibrary() = default;
    // noLinks clear.
    LvLibrary(const char* file, int32_t command, int32_t layer);

    HvFile file;          // the file name without folder ("Tree - Deciduous.slb")
    int32_t command = 0;  // the planner command that shows this library; 0: none
    int32_t layer = -1;   // the planner layer its symbols are placed on
    bool noLinks = true;  // no symbol of it is linked to a catalogue object
    HvIntArray ids;       // catalogue object id of each symbol by index; -1: none
};
using LvLibraryArray = std::vector<LvLibrary>;

// One entry of the library menu tree.
class LvMenu {
public:
    LvMenu() = default;
    LvMenu(int32_t level, const char* caption, int32_t library);

    int32_t level = 0;     // 1 top level, 2 inside the nearest level-1 entry before it
    int32_t library = -1;  // the library it opens; -1 for a heading
    std::string caption;
};
using LvMenuArray = std::vector<LvMenu>;

// What the manager asks of the application that owns it.
class LvLibrarianHost {
public:
    virtual ~LvLibrarianHost() = default;
    // The registry whose path kind 5 is the library folder (setting 33).
    virtual HvRegistry* Registry() = 0;
    // The object index: the catalogue library of an object (-1: none), the
    // symbol index recorded for it (-1: none), and recording a library's ids.
    virtual int ObjectLibrary(int objectID) = 0;
    virtual int ObjectIndex(int objectID) = 0;
    virtual void SetIndex(int library, const HvIntArray& ids) = 0;
    // The catalogue object of a symbol name in a library; -1 when none.
    virtual int LookupObjectID(const char* name, int library) = 0;
    // Whether the current drawing has planner layers, and a planner layer's
    // name.
    virtual bool HasPlannerLayers() = 0;
    virtual std::string LayerName(int layer) = 0;
    // The main frame (parent of the upgrade's windows); null when none.
    virtual PfWindow* Frame() = 0;
    // Ends the progress process a conversion may have started.
    virtual void DeleteProcess() = 0;

    // What the library report reads of the catalogue: the objects assigned
    // to a library (valid ids, ascending), an object's category and
    // subcategory with their names, an object's common name; and the library
    // the symbols page shows (-1: none). Without a catalogue nothing.
    virtual int LibraryObjects(int /*library*/, HvIntArray& ids)
    {
        ids.RemoveAll();
        return 0;
    }
    virtual int ObjectCategory(int /*objectID*/) { return -1; }
    virtual int ObjectSubcategory(int /*objectID*/) { return -1; }
    virtual std::string CategoryName(int /*category*/) { return {}; }
    virtual std::string SubcategoryName(int /*subcategory*/) { return {}; }
    virtual std::string CommonName(int /*objectID*/) { return {}; }
    virtual int SymbolPageLibrary() { return -1; }
};

class LvLibrarian {
public:
    // How many entries at the end of the list an operation leaves out.
    enum eWith : int {
        eWithAll = 0,
        eWithoutPhantoms = 3,
        eWithoutUser = 4,
    };

    // The library numbers of the two support libraries kept in the library
    // folder but not in the list.
    static constexpr int kTitleBlocks = 37;
    static constexpr int kBuildingShells = 38;
    static constexpr int kStandardCount = 33;
    static constexpr int kNumberFavorites = 33;
    static constexpr int kNumberUser = 34;
    static constexpr int kNumberSearch = 35;
    static constexpr int kNumberAssemblies = 36;
    // The current file version; above it a library is too new, below it
    // outdated.
    static constexpr unsigned kCurrentVersion = 514;

    explicit LvLibrarian(LvApp* app);
    ~LvLibrarian();
    LvLibrarian(const LvLibrarian&) = delete;
    LvLibrarian& operator=(const LvLibrarian&) = delete;

    // Installs what the manager asks of its application (null: nothing is
    // asked; lookups in the object index then find nothing).
    void SetHost(LvLibrarianHost* host) { m_host = host; }
    LvLibrarianHost* Host() const { return m_host; }
    LvApp* App() const { return m_app; }

    // ---- The list ------------------------------------------------------------
    // The standard file name of library number n (0-38); empty outside.
    static const char* LibraryName(int n);
    int AddLibrary(const LvLibrary& library);
    int AddMenu(const LvMenu& menu);
    int GetLibraryCount(eWith kind) const;
    int GetMenuCount() const { return static_cast<int>(m_menus.size()); }
    const LvMenu& Menu(int index) const { return m_menus.at(static_cast<size_t>(index)); }
    int AssembliesLibrary() const { return m_assemblies; }
    int FavoritesLibrary() const { return m_favorites; }
    int SearchLibrary() const { return m_search; }
    int UserLibrary() const { return m_user; }
    bool IsPhantomLibrary(int index) const;
    // The file name without folder, with or without ".slb"; "Undefined" for
    // an invalid index.
    std::string Name(int index, bool withExtension) const;
    int Names(HvStringArray& names, eWith kind) const;
    // The library folder, a backslash and the file name; throws
    // std::invalid_argument for an invalid index.
    HvFile File(int index) const;
    HvFile ValidatedPath() const { return m_folder; }
    // The library with that file among those the kind covers; a bare name is
    // taken in the library folder of setting 33. -1 when none.
    int FindLibrary(const char* name, eWith kind) const;
    int FindCommand(int command) const;
    int Layers(HvIntArray& layers, eWith kind) const;
    int Layers(HvStringArray& names, eWith kind) const;
    // The planner layer a symbol of that library and object goes on.
    int LAYER(int library, int objectID) const;

    // ---- Catalogue objects -----------------------------------------------------
    int FindObjectID(int objectID, int* library) const;
    bool IsSymbolAvailable(int objectID) const { return FindObjectID(objectID, nullptr) != -1; }
    int ObjectIDs(int library, HvIntArray& ids) const;
    // Links symbol symbolIndex of a library to an object; an index past the
    // end grows the ids with -1 up to it.
    void SetSymbol(int objectID, int library, int symbolIndex);
    int FindLibraries(int objectID, HvIntArray& libraries) const;
    int FindObjectIDs(int library, const HvIntArray& objectIDs, HvBoolArray& found, HvIntArray& symbols) const;
    std::string SymbolName(int objectID) const;
    std::string SymbolType(int objectID) const;
    bool CopySymbols(KtSlb& target, int library, const HvIntArray& symbols, bool reportExisting);

    // The menu tree as stencil menu records, one per entry and an all-zero
    // end record; null when the memory cannot be had.
    std::unique_ptr<KtStencilMenu> StencilMenu() const;

    // ---- Set-up, upgrade and loading -------------------------------------------
    bool Init();
    bool AreLibrariesExisting(const char* folder);
    bool AreLibrariesCurrent();
    bool LoadLibraries();
    bool LoadLibraryA(int library, bool ask);
    bool BackupLibraries(KtDlg_Progress* progress);
    bool UpdateVersion(KtDlg_Progress* progress);
    bool UpdateVersion(const HvFile& file);
    // The symbols without a catalogue object counted by the last loading.
    int MissingCount() const { return m_missing; }

    // Writes the report of one library (-1: the one the symbols page shows)
    // as "<library>.log" in the log folder (setting 358), replacing the last
    // one whole: UTF-8, LF line ends. False when there is no library to
    // report or the file cannot be written; a library file that does not
    // open gives a report of its first line. Throws std::invalid_argument for
    // an index outside the list.
    bool Report(int index);

private:
    const LvLibrary& At(int index) const;
    LvLibrary& At(int index);
    // The folder of path kind 5 (setting 33), as the registry gives it.
    std::string SymbolFolder() const;
    // folder, a backslash, name.
    static HvFile InFolder(const std::string& folder, const std::string& name);
    // The names of the plain files "*.slb" in the folder that may be
    // libraries, in the order the folder gives them.
    static void ScanFolder(const std::string& folder, HvStringArray& names);

    LvApp* m_app;
    LvLibrarianHost* m_host = nullptr;
    LvLibraryArray m_libraries;
    LvMenuArray m_menus;
    int m_assemblies = -1;
    int m_favorites = -1;
    int m_search = -1;
    int m_user = -1;
    HvFile m_folder;
    int m_missing = 0;
};
