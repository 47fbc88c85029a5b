/*
 * Builds an ordered list of symbol libraries and a two-level menu that refers to them by list
 * index, then answers lookups by file name, command, layer and object id. Init fills the list in a
 * fixed order, and the counting function relies on it by cutting entries off the end. Within a
 * library, the position of an object id is the index of its symbol. The opposite question, which
 * library holds an object, goes to the host; without a host it finds nothing. An index stays valid
 * until Init runs again, since other additions go at the end.
 */
#include "core/symbols/LvLibrarian.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "base/hv/HvRegistry.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtRegistry.h"
#include "core/symbols/KtStencilMenu.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtGrammar.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {
// The registry's path kind of the library folder (setting 33).
constexpr int kPathKindSymbol = 5;
// The planner layer of the user, phantom and custom libraries.
constexpr int32_t kLayerMiscellaneous = 12;

// One row of the standard table: the menu heading it opens under (0: none,
// the entry is itself a level-1 entry), its caption, command and layer.
struct StandardLibrary {
    unsigned heading;
    unsigned caption;
    int32_t command;
    int32_t layer;
};

// The row number serves as library number for LibraryName and, as Init starts from an empty list,
// as list index too. Rows of one heading must stay together, because Init opens a heading each
// time the value changes.
constexpr StandardLibrary kStandard[LvLibrarian::kStandardCount] = {
    {kIdsTree, kIdsDeciduous10304, 1848, 23},
    {kIdsTree, kIdsEvergreen, 0, 23},
    {kIdsShrub, kIdsCacti, 0, 21},
    {kIdsShrub, kIdsDeciduous10308, 1849, 21},
    {kIdsShrub, kIdsEvergreenBroadleaf, 0, 21},
    {kIdsShrub, kIdsEvergreenConifer, 0, 21},
    {kIdsFlower, kIdsAnnual, 1850, 5},
    {kIdsFlower, kIdsAquatic, 0, 5},
    {kIdsFlower, kIdsBulbs, 0, 5},
    {kIdsFlower, kIdsEdible, 0, 5},
    {kIdsFlower, kIdsFerns, 0, 5},
    {kIdsFlower, kIdsPerennial, 0, 5},
    {kIdsGroundcover10318, kIdsGroundcover10319, 1827, 8},
    {kIdsGroundcover10318, kIdsPlants, 0, 8},
    {kIdsGroundcover10318, kIdsGrass, 0, 8},
    {kIdsGroundcover10318, kIdsVines, 0, 8},
    {kIdsMiscellaneous10323, kIdsDeck, 1802, 1},
    {kIdsMiscellaneous10323, kIdsDoor, 0, 6},
    {kIdsMiscellaneous10323, kIdsElevation, 0, 4},
    {kIdsMiscellaneous10323, kIdsInteriorPlants, 1860, 12},
    {kIdsMiscellaneous10323, kIdsJapaneseGarden, 0, 12},
    {kIdsMiscellaneous10323, kIdsMiscellaneous10329, 0, 12},
    {kIdsMiscellaneous10323, kIdsOther10330, 0, 12},
    {kIdsMiscellaneous10323, kIdsPaver, 1847, 14},
    {kIdsMiscellaneous10323, kIdsPool, 1846, 17},
    {kIdsMiscellaneous10323, kIdsRecreation, 1803, 17},
    {kIdsMiscellaneous10323, kIdsRosetta, 1820, 0},
    {kIdsMiscellaneous10323, kIdsSpeakers, 0, 12},
    {kIdsMiscellaneous10323, kIdsUtility, 1819, 0},
    {kIdsMiscellaneous10323, kIdsWaterFeatures, 0, 24},
    {kIdsMiscellaneous10323, kIdsWindow, 0, 6},
    {0, kIdsLighting, 1799, 3},
    {0, kIdsIrrigation, 1800, 10},
};

std::string Lexifile(unsigned id)
{
    // The zeroed buffer gives an empty text when nothing is loaded.
    char buffer[1024] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

bool HasFolder(const std::string& name)
{
    return name.find_first_of("/\\") != std::string::npos || HvFile::HasPath(name.c_str());
}

// A path in one spelling for comparisons: either separator, letters of any
// case.
std::string Comparable(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        // Runs of separators shrink to one, also at the start, so "C:\Lib\\Oak.SLB" becomes
        // "c:/lib/oak.slb". The result is good for comparing, not for opening a file.
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which letters outside ASCII can have.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}
} // namespace

// ---- LvLibrary and LvMenu ---------------------------------------------------------

LvLibrary::LvLibrary(const char* name, int32_t command_, int32_t layer_)
    : file(name), command(command_), layer(layer_), noLinks(false)
{
}

// A null caption becomes an empty one, as std::string can't be built from null.
LvMenu::LvMenu(int32_t level_, const char* caption_, int32_t library_)
    : level(level_), library(library_), caption(caption_ ? caption_ : "")
{
}

// ---- The list -----------------------------------------------------------------------

LvLibrarian::LvLibrarian(LvApp* app) : m_app(app) {}

LvLibrarian::~LvLibrarian() = default;

const char* LvLibrarian::LibraryName(int n)
{
    // One shared text, as callers expect: copy it before the next call.
    static std::string name;
    // The name texts have consecutive ids, so the library number is simply added to the first one.
    name = n >= 0 && n <= kBuildingShells ? KtCoreText(kKt2IdsLibraryTreeDeciduous + static_cast<unsigned>(n)) : "";
    return name.c_str();
}

// Appends a copy and returns its index, which menu entries and the members for the special
// libraries then hold. Duplicates are not looked for.
int LvLibrarian::AddLibrary(const LvLibrary& library)
{
    m_libraries.push_back(library);
    return static_cast<int>(m_libraries.size()) - 1;
}

int LvLibrarian::AddMenu(const LvMenu& menu)
{
    m_menus.push_back(menu);
    return static_cast<int>(m_menus.size()) - 1;
}

int LvLibrarian::GetLibraryCount(eWith kind) const
{
    // The value of the kind is the number of entries dropped from the end. With no custom
    // libraries the list has 37 entries: 34 without phantoms, 33 without the user library as well.
    // A list shorter than that gives 0.
    return std::max(0, static_cast<int>(m_libraries.size()) - static_cast<int>(kind));
}

bool LvLibrarian::IsPhantomLibrary(int index) const
{
    // The three members are -1 until Init has run, so without the first test an index of -1 would
    // pass as a phantom.
    return index != -1 && (index == m_favorites || index == m_search || index == m_assemblies);
}

// Throws std::invalid_argument, where the vector's own at() would throw std::out_of_range.
const LvLibrary& LvLibrarian::At(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_libraries.size()))
        throw std::invalid_argument("library index");
    return m_libraries[static_cast<size_t>(index)];
}

LvLibrary& LvLibrarian::At(int index)
{
    if (index < 0 || index >= static_cast<int>(m_libraries.size()))
        throw std::invalid_argument("library index");
    return m_libraries[static_cast<size_t>(index)];
}

std::string LvLibrarian::Name(int index, bool withExtension) const
{
    if (index < 0 || index >= static_cast<int>(m_libraries.size()))
        return Lexifile(kIdsUndefined10359);
    const std::string& file = m_libraries[static_cast<size_t>(index)].file.Text();
    if (withExtension)
        return file;
    // Only the last dot counts: "Oak.v2.slb" gives "Oak.v2", and a name without a dot stays as it
    // is.
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Entries are left out only at the end, so a position in names is also the library's index.
int LvLibrarian::Names(HvStringArray& names, eWith kind) const
{
    names.RemoveAll();
    const int count = GetLibraryCount(kind);
    for (int i = 0; i < count; ++i)
        names.Add(Name(i, false));
    return names.GetSize();
}

HvFile LvLibrarian::InFolder(const std::string& folder, const std::string& name)
{
    return HvFile(folder + "\\" + name);
}

HvFile LvLibrarian::File(int index) const
{
    // Uses the stored folder, unlike FindLibrary, which asks the registry.
    return InFolder(m_folder.Text(), At(index).file.Text());
}

std::string LvLibrarian::SymbolFolder() const
{
    HvRegistry* registry = m_host ? m_host->Registry() : nullptr;
    if (registry)
        return registry->FolderOf(static_cast<HvPathKind::ePath>(kPathKindSymbol));
    // Without a host or its registry, a temporary KtRegistry answers for the same path kind.
    KtRegistry fallback;
    return fallback.FolderOf(static_cast<HvPathKind::ePath>(kPathKindSymbol));
}

int LvLibrarian::FindLibrary(const char* name, eWith kind) const
{
    if (!name)
        return -1;
    const std::string folder = SymbolFolder();
    auto resolve = [&](const std::string& file) {
        return Comparable(HasFolder(file) ? file : folder + "\\" + file);
    };
    // Both sides get the folder when they lack one and are then brought to one spelling, so a bare
    // "Oak.slb" matches the full path of "OAK.SLB" in the library folder. The first match wins.
    const std::string wanted = resolve(name);
    const int count = GetLibraryCount(kind);
    for (int i = 0; i < count; ++i) {
        if (resolve(m_libraries[static_cast<size_t>(i)].file.Text()) == wanted)
            return i;
    }
    return -1;
}

// Covers the phantoms too and returns the first match: after Init, 1849 gives index 3. As 0 means
// no command, a search for 0 gives the first library without one.
int LvLibrarian::FindCommand(int command) const
{
    for (size_t i = 0; i < m_libraries.size(); ++i) {
        if (m_libraries[i].command == command)
            return static_cast<int>(i);
    }
    return -1;
}

int LvLibrarian::Layers(HvIntArray& layers, eWith kind) const
{
    layers.RemoveAll();
    const int count = GetLibraryCount(kind);
    for (int i = 0; i < count; ++i)
        layers.Add(m_libraries[static_cast<size_t>(i)].layer);
    return layers.GetSize();
}

int LvLibrarian::Layers(HvStringArray& names, eWith kind) const
{
    names.RemoveAll();
    // Names need a host with planner layers; the overload for numbers works without either.
    if (!m_host || !m_host->HasPlannerLayers())
        return 0;
    const int count = GetLibraryCount(kind);
    for (int i = 0; i < count; ++i)
        names.Add(m_host->LayerName(m_libraries[static_cast<size_t>(i)].layer));
    return names.GetSize();
}

int LvLibrarian::LAYER(int library, int objectID) const
{
    // A phantom's own layer says nothing about the object, so the layer comes from the library the
    // host names for it. The owner stays -1 when nothing is found, which gives layer 0. Other
    // indices outside the list throw.
    if (IsPhantomLibrary(library)) {
        int owner = -1;
        FindObjectID(objectID, &owner);
        return owner == -1 ? 0 : At(owner).layer;
    }
    return At(library).layer;
}

// ---- Catalogue objects -----------------------------------------------------------------

int LvLibrarian::FindObjectID(int objectID, int* library) const
{
    if (objectID == -1 || !m_host)
        return -1;
    const int number = m_host->ObjectLibrary(objectID);
    if (number == -1)
        return -1;
    // Written only when the object has a library, so callers set their variable to -1 first. The
    // symbol index returned can still be -1 after that.
    if (library)
        *library = number;
    return m_host->ObjectIndex(objectID);
}

int LvLibrarian::ObjectIDs(int library, HvIntArray& ids) const
{
    ids.RemoveAll();
    const LvLibrary& entry = At(library);
    // The flag goes before the ids: they are not given out while it is set. Otherwise the -1
    // entries are copied too, which keeps positions equal to symbol indices.
    if (entry.noLinks)
        return 0;
    for (int i = 0; i < entry.ids.GetSize(); ++i)
        ids.Add(entry.ids[i]);
    return ids.GetSize();
}

void LvLibrarian::SetSymbol(int objectID, int library, int symbolIndex)
{
    // The library is checked first, so a wrong one throws even when the symbol index is negative
    // and would be ignored.
    LvLibrary& entry = At(library);
    if (symbolIndex < 0)
        return;
    // An index past the end keeps its place: the positions between stay
    // unlinked, so every later symbol's index still names its own entry.
    while (entry.ids.GetSize() <= symbolIndex)
        entry.ids.Add(-1);
    // With two ids and index 4, the loop has added three entries of -1, and the last of them is
    // overwritten here.
    entry.ids[symbolIndex] = objectID;
}

int LvLibrarian::FindLibraries(int objectID, HvIntArray& libraries) const
{
    libraries.RemoveAll();
    // The user library is searched, the three phantoms are not.
    const int count = GetLibraryCount(eWithoutPhantoms);
    for (int i = 0; i < count; ++i) {
        const LvLibrary& entry = m_libraries[static_cast<size_t>(i)];
        if (!entry.noLinks && entry.ids.Find(objectID) != -1)
            libraries.Add(i);
    }
    return libraries.GetSize();
}

int LvLibrarian::FindObjectIDs(int library, const HvIntArray& objectIDs, HvBoolArray& found,
                               HvIntArray& symbols) const
{
    // The flags in found carry over between calls, so a caller can go through several libraries
    // and get each object from the first that has it. The symbols list holds only the hits of this
    // library and doesn't run parallel to objectIDs. With objects 7, 8, 9, the second already
    // found, and ids 9, 7, it becomes 1, 0.
    symbols.RemoveAll();
    if (library < 0 || library >= GetLibraryCount(eWithoutPhantoms))
        return 0;
    const LvLibrary& entry = m_libraries[static_cast<size_t>(library)];
    if (entry.noLinks)
        return 0;
    // The shorter array sets the limit, so neither is read past its end.
    const int count = std::min(objectIDs.GetSize(), found.GetSize());
    for (int i = 0; i < count; ++i) {
        if (found[i])
            continue;
        const int k = entry.ids.Find(objectIDs[i]);
        if (k != -1) {
            found[i] = true;
            symbols.Add(k);
        }
    }
    return symbols.GetSize();
}

std::unique_ptr<KtStencilMenu> LvLibrarian::StencilMenu() const
{
    auto block = std::make_unique<KtStencilMenu>();
    try {
        // The extra record is the end record; room for all is taken before the first is written.
        block->data.reserve((m_menus.size() + 1) * KtStencilMenuRecord::kSize);
        for (const LvMenu& menu : m_menus) {
            // Headings have no library and get an empty path; File would throw for -1.
            const std::string path = menu.library != -1 ? File(menu.library).Text() : std::string();
            KtStencilMenuAppend(*block, menu.level, menu.caption, path);
        }
        KtStencilMenuEnd(*block);
    } catch (const std::bad_alloc&) {
        // Only a lack of memory while filling ends in null; the exception File throws for a bad
        // index passes through.
        return nullptr;
    }
    return block;
}

// ---- Building the list ------------------------------------------------------------------

bool LvLibrarian::Init()
{
    // Starting empty allows a second run, but indices handed out before no longer hold.
    m_libraries.clear();
    m_menus.clear();
    unsigned heading = 0;
    for (int n = 0; n < kStandardCount; ++n) {
        const StandardLibrary& row = kStandard[n];
        // The first two rows share a heading, so they give one level-1 entry and two level-2
        // entries. Rows with heading 0 open none and go in at level 1 themselves.
        if (row.heading != 0 && row.heading != heading)
            AddMenu(LvMenu(1, Lexifile(row.heading).c_str(), -1));
        heading = row.heading;
        const int index = AddLibrary(LvLibrary(LibraryName(n), row.command, row.layer));
        AddMenu(LvMenu(row.heading != 0 ? 2 : 1, Lexifile(row.caption).c_str(), index));
    }

    HvStringArray found;
    ScanFolder(SymbolFolder(), found);
    const std::string doNotChange = Lexifile(kIdsDoNotChange);
    static constexpr const char* kSkipped[] = {"ttlblock.slb", "Favorites.slb", "User.slb", "Search.slb",
                                               "Assemblies.slb"};
    std::vector<std::string> custom;
    for (int i = 0; i < found.GetSize(); ++i) {
        const std::string& name = found[i];
        // At this point the list holds just the standard libraries, so their files are not taken
        // for custom ones, whatever the case of their letters.
        if (FindLibrary(name.c_str(), eWithAll) != -1)
            continue;
        // An empty prefix would match every name and drop all custom libraries, hence the first
        // test. The prefix is compared with its case.
        if (!doNotChange.empty() && name.compare(0, doNotChange.size(), doNotChange) == 0)
            continue;
        // Four of these names belong to libraries added at the end of the list; taken here, they
        // would appear twice.
        const std::string lower = Comparable(name);
        if (std::any_of(std::begin(kSkipped), std::end(kSkipped),
                        [&](const char* skipped) { return lower == Comparable(skipped); }))
            continue;
        custom.push_back(name);
    }
    // The names were collected first so that the heading appears only when something goes under
    // it.
    if (!custom.empty()) {
        AddMenu(LvMenu(1, Lexifile(kIdsCustom).c_str(), -1));
        for (const std::string& name : custom) {
            const int index = AddLibrary(LvLibrary(name.c_str(), 0, kLayerMiscellaneous));
            AddMenu(LvMenu(2, Name(index, false).c_str(), index));
        }
    }
    // These four must come last and in this order: leaving out three entries drops the phantoms,
    // leaving out four drops the user library too. Their list indices are not their library
    // numbers, and they get no menu entry.
    m_user = AddLibrary(LvLibrary(LibraryName(kNumberUser), 0, kLayerMiscellaneous));
    m_favorites = AddLibrary(LvLibrary(LibraryName(kNumberFavorites), 0, kLayerMiscellaneous));
    m_search = AddLibrary(LvLibrary(LibraryName(kNumberSearch), 0, kLayerMiscellaneous));
    m_assemblies = AddLibrary(LvLibrary(LibraryName(kNumberAssemblies), 0, kLayerMiscellaneous));
    return GetLibraryCount(eWithoutPhantoms) > 0 && GetMenuCount() > 0;
}

