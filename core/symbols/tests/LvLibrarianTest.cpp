// The library manager: the library list and menu tree built from a library
// folder, the lookups by name, command, layer and catalogue object, the
// stencil menu records, and the start-up validation, upgrade and loading.
#include <gtest/gtest.h>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/symbols/KtDlg_Progress.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtStencilMenu.h"
#include "core/symbols/LvLibrarian.h"
#include "core/symbols/tests/LvFakeHost.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

namespace fs = std::filesystem;

namespace {

// An index into the KtIni strings, under which SetUp stores the library folder. It only happens to
// equal the 33 standard libraries below, so a change of either number does not carry over to the
// other.
constexpr int kPathSymbol = 33;

// The standard file names, written out here as the file names of the
// shipped set (library numbers 0-32).
const char* const kStandardFiles[33] = {
    "Tree - Deciduous.slb", "Tree - Evergreen.slb", "Shrub - Cacti.slb", "Shrub - Deciduous.slb",
    "Shrub - Evergreen - Broadleaf.slb", "Shrub - Evergreen - Conifer.slb", "Flower - Annual.slb",
    "Flower - Aquatic.slb", "Flower - Bulbs.slb", "Flower - Edible.slb", "Flower - Ferns.slb",
    "Flower - Perennial.slb", "Groundcover.slb", "Groundcover - Plants.slb", "Groundcover - Grass.slb",
    "Groundcover - Vines.slb", "Deck.slb", "Door.slb", "Elevation.slb", "Interior Plants.slb",
    "Japanese Garden.slb", "Miscellaneous.slb", "Other.slb", "Pavers.slb", "Pool.slb", "Recreation.slb",
    "Rosetta.slb", "Speakers.slb", "Utility.slb", "Water Features.slb", "Window.slb", "Lighting.slb",
    "Irrigation.slb"};

// One symbol of a hand-written library: its directory entry's name and
// catalogue object id.
struct FixtureSymbol {
    std::string name;
    // The default of -1 goes through a cast to uint32_t in WriteLibrary and lands in the directory
    // entry as four 0xFF bytes, which read back as -1 in a signed 32-bit field.
    int32_t objectId = -1;
};

// Stores the low width bytes of value, lowest byte first, whatever the byte order of the machine.
// Version 515 is 0x0203, so a width of 2 gives the bytes 03 02. The string must already reach
// offset + width, since the bytes are overwritten in place and nothing is appended.
void PutLe(std::string& bytes, size_t offset, uint32_t value, int width)
{
    for (int b = 0; b < width; ++b)
        bytes[offset + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
}

// Adds one named stream to an open compound file. The ASSERT in here returns from this helper
// alone: the calling test is marked as failed but runs on, so a later check may fail as a
// consequence.
void WriteStream(GsfOutfile* parent, const char* name, const std::string& data)
{
    GsfOutput* out = gsf_outfile_new_child(parent, name, FALSE);
    ASSERT_NE(out, nullptr);
    // An empty directory still becomes a stream, because creating and closing the child is enough
    // for it to exist. This is how a library without symbols gets its "Directory".
    if (!data.empty())
        gsf_output_write(out, data.size(), reinterpret_cast<const guint8*>(data.data()));
    // The child has to be closed while its parent is still open, since closing is what completes
    // the stream in the container. The unref afterwards only gives up this function's reference.
    gsf_output_close(out);
    g_object_unref(out);
}

// A library file written by hand with libgsf: the "Version" stream (the
// version and a 60-byte banner), a "Directory" of 200-byte entries and no
// symbol storages (the manager reads only the directory).
void WriteLibrary(const fs::path& path, uint16_t version, const std::vector<FixtureSymbol>& symbols = {})
{
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
    ASSERT_NE(sink, nullptr);
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    // The compound file object holds a reference of its own to the sink, so ours can go at once.
    // The sink then lives until root is released.
    g_object_unref(sink);
    // Two bytes of version and 60 of banner make the 62. The copy below takes the 22 letters of
    // the text without a terminator, and the zero fill supplies the rest.
    std::string versionBytes(62, '\0');
    PutLe(versionBytes, 0, version, 2);
    std::memcpy(&versionBytes[2], "Verdigo symbol library", 22);
    WriteStream(root, "Version", versionBytes);
    std::string directory;
    for (const FixtureSymbol& s : symbols) {
        // The zero fill ends both copies of the name. The first takes at most 63 bytes from offset
        // 0 and the second at most 31 from offset 160, so a 40-byte name is whole in the first and
        // cut in the second. The object id fills the last four bytes, 196 to 199.
        std::string entry(200, '\0');
        std::memcpy(&entry[0], s.name.data(), std::min<size_t>(s.name.size(), 63));
        std::memcpy(&entry[160], s.name.data(), std::min<size_t>(s.name.size(), 31));
        PutLe(entry, 196, static_cast<uint32_t>(s.objectId), 4);
        directory += entry;
    }
    WriteStream(root, "Directory", directory);
    // Closing the root writes out the container's own tables, so it comes after both streams are
    // closed. Without it the file on disk would not be a complete compound file.
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
}

// Gives each test an empty library folder, the setting that names it, and a librarian tied to a
// fake host. Init is left to the tests, because they first have to write the files that it lists.
class LvLibrarianTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        // The base class comes first, as m_folder is read on the next line.
        KtUtilTest::SetUp();
        m_library = fs::path(m_folder) / "Symbols";
        fs::create_directories(m_library);
        KtIni::SetString(kPathSymbol, m_library.c_str(), false);
        m_librarian.SetHost(&m_host);
    }

    // Only joins the names and creates nothing, so it serves as well for files a test expects to
    // be absent.
    fs::path Lib(const std::string& name) const { return m_library / name; }

    // Writes the 33 standard files with no symbols in them. The default 514 is the version these
    // tests treat as current: 512 and 513 count as outdated, and 515 is refused as too new.
    void WriteStandardSet(uint16_t version = 514)
    {
        for (const char* name : kStandardFiles)
            WriteLibrary(Lib(name), version);
    }

    // The texts of the boxes shown so far.
    std::vector<std::string> Boxes() const
    {
        // A fresh copy on each call, built from what the test UI has recorded since the test
        // began. Boxes add up, so a count of 1 after several calls means that the earlier calls
        // showed none.
        std::vector<std::string> texts;
        for (const PfMessageRequest& box : m_out.boxes)
            texts.push_back(box.text);
        return texts;
    }

    fs::path m_library;
    // Declared before the librarian, which is given its address in SetUp. Members are destroyed in
    // reverse order, so the host outlives the librarian.
    LvFakeHost m_host;
    LvLibrarian m_librarian{nullptr};
};

// ---- The list ---------------------------------------------------------------------------

TEST_F(LvLibrarianTest, StandardSetCountsAndNames)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    // The three scopes build on each other: 33 standard libraries, then the user library for 34,
    // then Favorites, Search and Assemblies for 37.
    EXPECT_EQ(m_librarian.GetLibraryCount(LvLibrarian::eWithoutUser), 33);
    EXPECT_EQ(m_librarian.GetLibraryCount(LvLibrarian::eWithoutPhantoms), 34);
    EXPECT_EQ(m_librarian.GetLibraryCount(LvLibrarian::eWithAll), 37);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(m_librarian.Name(i, true), kStandardFiles[i]) << i;
    EXPECT_EQ(m_librarian.Name(0, false), "Tree - Deciduous");
    // A number outside the list gives the text "Undefined" here, where LAYER, ObjectIDs and
    // SetSymbol throw for a bad library number.
    EXPECT_EQ(m_librarian.Name(-1, true), "Undefined");
    EXPECT_EQ(m_librarian.Name(37, true), "Undefined");
    // The user library follows the last standard or custom library and the three phantoms follow
    // it. These numbers therefore shift with the folder's content: two custom libraries move the
    // user library from 33 to 35.
    EXPECT_EQ(m_librarian.UserLibrary(), 33);
    EXPECT_EQ(m_librarian.FavoritesLibrary(), 34);
    EXPECT_EQ(m_librarian.SearchLibrary(), 35);
    EXPECT_EQ(m_librarian.AssembliesLibrary(), 36);
    EXPECT_EQ(m_librarian.Name(33, true), "User.slb");
    EXPECT_EQ(m_librarian.Name(36, true), "Assemblies.slb");
    EXPECT_TRUE(m_librarian.IsPhantomLibrary(34));
    EXPECT_FALSE(m_librarian.IsPhantomLibrary(33));
    // The static LibraryName numbers a fixed table, not the current list. That is why 37 names a
    // support file here while Name(37) above is already past the end.
    EXPECT_STREQ(LvLibrarian::LibraryName(37), "_TitleBlocks.slb");
    EXPECT_STREQ(LvLibrarian::LibraryName(38), "_DoNotChange_BuildingShells.slb");

    HvStringArray names;
    EXPECT_EQ(m_librarian.Names(names, LvLibrarian::eWithoutPhantoms), 34);
    EXPECT_EQ(names[33], "User");
}

// The standard table as the shipped set has it: each library's command (0:
// none) and planner layer, and the menu tree's entries in display order.
TEST_F(LvLibrarianTest, TheStandardTableGivesCommandsLayersAndTheMenuTree)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    // Indexed by library number, with 0 for a library that has no command. Entry 0 is 1848 and
    // entry 31 is 1799, so FindCommand has to lead back from those values to 0 and 31.
    const int kCommands[33] = {1848, 0, 0, 1849, 0, 0, 1850, 0, 0, 0, 0, 0, 1827, 0, 0, 0, 1802,
                               0, 0, 1860, 0, 0, 0, 1847, 1846, 1803, 1820, 0, 1819, 0, 0, 1799, 1800};
    const int kLayers[33] = {23, 23, 21, 21, 21, 21, 5, 5, 5, 5, 5, 5, 8, 8, 8, 8, 1,
                             6, 4, 12, 12, 12, 12, 14, 17, 17, 0, 12, 0, 24, 6, 3, 10};
    HvIntArray layers;
    ASSERT_EQ(m_librarian.Layers(layers, LvLibrarian::eWithAll), 37);
    for (int n = 0; n < 33; ++n) {
        EXPECT_EQ(layers[n], kLayers[n]) << n;
        // The zeros are skipped because many libraries share them, and a lookup can return just
        // one number.
        if (kCommands[n] != 0) {
            EXPECT_EQ(m_librarian.FindCommand(kCommands[n]), n) << n;
        }
    }
    // The user and phantom libraries: no command, layer "Miscellaneous".
    for (int n = 33; n < 37; ++n)
        EXPECT_EQ(layers[n], 12) << n;
    // Zero is matched like any other command value. Library 0 has 1848, so the first library
    // holding 0 is number 1, and the answer is 1 and not -1.
    EXPECT_EQ(m_librarian.FindCommand(0), 1);

    struct Entry {
        int level;
        const char* caption;
        int library;
    };
    // Five headings with 2, 4, 6, 4 and 15 entries make 36, and Lighting and Irrigation bring it
    // to 38. A heading has library -1, while those two stand at level 1 with a library of their
    // own. The captions are table data and not cut from the file names: "Pavers.slb" appears as
    // "Paver".
    const Entry kMenu[] = {
        {1, "Tree", -1}, {2, "Deciduous", 0}, {2, "Evergreen", 1},
        {1, "Shrub", -1}, {2, "Cacti", 2}, {2, "Deciduous", 3}, {2, "Evergreen Broadleaf", 4},
        {2, "Evergreen Conifer", 5},
        {1, "Flower", -1}, {2, "Annual", 6}, {2, "Aquatic", 7}, {2, "Bulbs", 8}, {2, "Edible", 9},
        {2, "Ferns", 10}, {2, "Perennial", 11},
        {1, "Groundcover", -1}, {2, "Groundcover", 12}, {2, "Plants", 13}, {2, "Grass", 14}, {2, "Vines", 15},
        {1, "Miscellaneous", -1}, {2, "Deck", 16}, {2, "Door", 17}, {2, "Elevation", 18},
        {2, "Interior Plants", 19}, {2, "Japanese Garden", 20}, {2, "Miscellaneous", 21}, {2, "Other", 22},
        {2, "Paver", 23}, {2, "Pool", 24}, {2, "Recreation", 25}, {2, "Rosetta", 26}, {2, "Speakers", 27},
        {2, "Utility", 28}, {2, "Water Features", 29}, {2, "Window", 30},
        {1, "Lighting", 31}, {1, "Irrigation", 32}};
    // Asserted and not just expected, because the loop indexes kMenu by the librarian's count and
    // a longer menu would read past the array.
    ASSERT_EQ(m_librarian.GetMenuCount(), static_cast<int>(std::size(kMenu)));
    for (int i = 0; i < m_librarian.GetMenuCount(); ++i) {
        EXPECT_EQ(m_librarian.Menu(i).level, kMenu[i].level) << i;
        EXPECT_EQ(m_librarian.Menu(i).caption, kMenu[i].caption) << i;
        EXPECT_EQ(m_librarian.Menu(i).library, kMenu[i].library) << i;
    }
}

// One custom library: the stencil has the "Custom" heading and its entry
// after the standard records, 40 in all.
TEST_F(LvLibrarianTest, StencilMenuWithOneCustomLibrary)
{
    WriteStandardSet();
    WriteLibrary(Lib("Roses.slb"), 514);
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    // The custom library takes number 33, the first after the standard ones. It brings no command,
    // and FindCommand(0) still answers 1 because the search meets library 1 first.
    EXPECT_EQ(m_librarian.GetLibraryCount(LvLibrarian::eWithoutUser), 34);
    EXPECT_EQ(m_librarian.FindCommand(0), 1);
    HvIntArray layers;
    m_librarian.Layers(layers, LvLibrarian::eWithAll);
    EXPECT_EQ(layers[33], 12);
    std::unique_ptr<KtStencilMenu> block = m_librarian.StencilMenu();
    ASSERT_TRUE(block);
    // The 38 standard records, the "Custom" heading and one entry make 40, and the closing record
    // makes 41. At 296 bytes each that is 12136 bytes.
    EXPECT_EQ(block->data.size(), 41u * 296u);
    const std::vector<KtStencilMenuRecord> records = KtStencilMenuRecords(*block);
    ASSERT_EQ(records.size(), 40u);
    EXPECT_EQ(records[38].level, 1);
    EXPECT_EQ(records[38].caption, "Custom");
    EXPECT_EQ(records[38].path, "");
    EXPECT_EQ(records[39].level, 2);
    EXPECT_EQ(records[39].caption, "Roses");
    // Folder and file name are joined with a backslash in the stencil records, although the folder
    // itself has forward slashes. The message boxes tested further down contain no backslash at
    // all.
    EXPECT_EQ(records[39].path, m_library.string() + "\\Roses.slb");
}

TEST_F(LvLibrarianTest, FindsLibrariesByNameAndCommand)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    // Letter case does not matter, and a full path is accepted with either separator before the
    // file name.
    EXPECT_EQ(m_librarian.FindLibrary("tREE - deciduous.SLB", LvLibrarian::eWithAll), 0);
    EXPECT_EQ(m_librarian.FindLibrary(Lib("Tree - Deciduous.slb").c_str(), LvLibrarian::eWithAll), 0);
    EXPECT_EQ(m_librarian.FindLibrary((m_library.string() + "\\Tree - Deciduous.slb").c_str(),
                                      LvLibrarian::eWithAll),
              0);
    // The folder part counts when one is given: the file name matches library 0, but the folder is
    // not the librarian's.
    EXPECT_EQ(m_librarian.FindLibrary("/elsewhere/Tree - Deciduous.slb", LvLibrarian::eWithAll), -1);
    // The scope limits the search as it limits the counts. Search is a phantom, so it is found
    // with eWithAll and missing with eWithoutPhantoms.
    EXPECT_EQ(m_librarian.FindLibrary("Search.slb", LvLibrarian::eWithoutPhantoms), -1);
    EXPECT_EQ(m_librarian.FindLibrary("Search.slb", LvLibrarian::eWithAll), m_librarian.SearchLibrary());
    EXPECT_EQ(m_librarian.FindLibrary(nullptr, LvLibrarian::eWithAll), -1);
    EXPECT_EQ(m_librarian.FindCommand(1848), 0);
    EXPECT_EQ(m_librarian.FindCommand(1799), 31);
    EXPECT_EQ(m_librarian.FindCommand(1800), 32);
    EXPECT_EQ(m_librarian.FindCommand(4242), -1);
}

TEST_F(LvLibrarianTest, LayersOfLibrariesAndObjects)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    HvIntArray layers;
    EXPECT_EQ(m_librarian.Layers(layers, LvLibrarian::eWithoutUser), 33);
    // Layer numbers of the table: Tree 23, Shrub 21, Flower 5, Groundcover 8,
    // Deck 1, Rosetta 0, Water Features 24, Lighting 3, Irrigation 10.
    const std::map<int, int> expected = {{0, 23}, {1, 23}, {2, 21}, {6, 5}, {12, 8}, {16, 1}, {17, 6},
                                         {18, 4}, {23, 14}, {24, 17}, {26, 0}, {29, 24}, {31, 3}, {32, 10}};
    for (const auto& [library, layer] : expected)
        EXPECT_EQ(layers[library], layer) << library;
    // A phantom library's layer follows the object.
    EXPECT_EQ(m_librarian.LAYER(m_librarian.SearchLibrary(), 77), 0);
    // The host now places object 77 in library 3, which has layer 21 in the table. The same call
    // that gave 0 for the unknown object must follow it to 21.
    m_host.libraryOf[77] = 3;
    m_host.indexOf[77] = 5;
    EXPECT_EQ(m_librarian.LAYER(m_librarian.SearchLibrary(), 77), 21);
    // A library that is not a phantom answers with its own layer whatever the object is, so
    // library 0 stays at 23 although object 77 belongs to library 3.
    EXPECT_EQ(m_librarian.LAYER(0, 77), 23);
    EXPECT_THROW(m_librarian.LAYER(99, 77), std::invalid_argument);

    HvStringArray names;
    // The overload that fills in names depends on the host. While the host's layers flag is off it
    // returns 0, and with it on, library 0 gets a name made from its number 23.
    EXPECT_EQ(m_librarian.Layers(names, LvLibrarian::eWithAll), 0);
    m_host.layers = true;
    EXPECT_EQ(m_librarian.Layers(names, LvLibrarian::eWithoutUser), 33);
    EXPECT_EQ(names[0], "layer 23");
}

TEST_F(LvLibrarianTest, ObjectLookups)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    // The out pointer may be null when the caller does not want the library. An id of -1 and an id
    // the host does not know both give -1.
    EXPECT_EQ(m_librarian.FindObjectID(-1, nullptr), -1);
    EXPECT_EQ(m_librarian.FindObjectID(5, nullptr), -1);
    m_host.libraryOf[5] = 2;
    m_host.indexOf[5] = 7;
    int library = -1;
    EXPECT_EQ(m_librarian.FindObjectID(5, &library), 7);
    EXPECT_EQ(library, 2);
    EXPECT_TRUE(m_librarian.IsSymbolAvailable(5));

    // Links of libraries 1 and 2; library 1 holds object 9 at index 1.
    m_librarian.SetSymbol(8, 1, 0);
    // The arguments are object, library and index within the library. Object 9 is placed in two
    // libraries, so that FindLibraries must report both, in ascending order.
    m_librarian.SetSymbol(9, 1, 1);
    m_librarian.SetSymbol(9, 2, 0);
    HvIntArray ids;
    EXPECT_EQ(m_librarian.ObjectIDs(1, ids), 2);
    HvIntArray found;
    EXPECT_EQ(m_librarian.FindLibraries(9, found), 2);
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(found[1], 2);
    EXPECT_THROW(m_librarian.ObjectIDs(-1, ids), std::invalid_argument);
    // The list ends at 36 with only the standard set, so 40 is refused. A bad library number
    // throws and does not make the list longer.
    EXPECT_THROW(m_librarian.SetSymbol(1, 40, 0), std::invalid_argument);
}

TEST_F(LvLibrarianTest, SetSymbolPastTheEndKeepsTheIndex)
{
    WriteLibrary(Lib("Tree - Deciduous.slb"), 514);
    ASSERT_TRUE(m_librarian.Init());
    m_librarian.SetSymbol(11, 0, 0);
    // Index 3 comes while only index 0 is filled. The list grows to four with -1 in the gaps, the
    // next call puts 12 into the gap at 1, and index 2 keeps its -1. Appending would have put 14
    // at index 1 and broken the link between index and symbol.
    m_librarian.SetSymbol(14, 0, 3);
    m_librarian.SetSymbol(12, 0, 1);
    HvIntArray ids;
    // Library 0 of Init has its noLinks clear (constructed from the table).
    ASSERT_EQ(m_librarian.ObjectIDs(0, ids), 4);
    EXPECT_EQ(ids[0], 11);
    EXPECT_EQ(ids[1], 12);
    EXPECT_EQ(ids[2], -1);
    EXPECT_EQ(ids[3], 14);
}

TEST_F(LvLibrarianTest, FindObjectIDsTakesEachObjectFromTheFirstLibrary)
{
    // The folder is empty here and Init still succeeds. The standard libraries come from the
    // table, and whether their files exist is a matter for AreLibrariesExisting.
    ASSERT_TRUE(m_librarian.Init());
    m_librarian.SetSymbol(100, 0, 0);
    m_librarian.SetSymbol(200, 0, 1);
    m_librarian.SetSymbol(200, 1, 0);
    m_librarian.SetSymbol(300, 1, 4);
    HvIntArray wanted;
    wanted.Add(300);
    wanted.Add(200);
    wanted.Add(400);
    // Runs parallel to wanted: found[0] belongs to 300, found[1] to 200 and found[2] to 400. The
    // flags carry over from one call to the next, which is how a later library learns what is
    // already taken.
    HvBoolArray found(3, false);
    HvIntArray symbols;
    // Library 0 holds 200 at index 1 and nothing else that is wanted, so one object is found and
    // its symbol index 1 is returned.
    EXPECT_EQ(m_librarian.FindObjectIDs(0, wanted, found, symbols), 1);
    EXPECT_EQ(symbols[0], 1);
    // Library 1 holds both 200 and 300, but 200 was taken from library 0. Only 300 counts, at
    // index 4, and symbols starts afresh with it.
    EXPECT_EQ(m_librarian.FindObjectIDs(1, wanted, found, symbols), 1);
    EXPECT_EQ(symbols[0], 4);
    EXPECT_TRUE(found[0]);
    EXPECT_TRUE(found[1]);
    EXPECT_FALSE(found[2]);
    // A phantom library and a number below zero simply find nothing, where ObjectIDs throws for
    // -1.
    EXPECT_EQ(m_librarian.FindObjectIDs(m_librarian.SearchLibrary(), wanted, found, symbols), 0);
    EXPECT_EQ(m_librarian.FindObjectIDs(-1, wanted, found, symbols), 0);
    HvIntArray libraries;
    EXPECT_EQ(m_librarian.FindLibraries(200, libraries), 2);
}

// ---- The menu tree and its stencil records ---------------------------------------------

TEST_F(LvLibrarianTest, StencilMenuOfTheStandardSet)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    std::unique_ptr<KtStencilMenu> block = m_librarian.StencilMenu();
    ASSERT_TRUE(block);
    // 38 records and the end record, each 4 + 32 + 260 bytes.
    EXPECT_EQ(block->data.size(), 39u * 296u);
    // The end record is all zero. Its level of 0 cannot be taken for an entry, since the entries
    // here have level 1 or 2.
    EXPECT_TRUE(std::all_of(block->data.end() - 296, block->data.end(), [](uint8_t b) { return b == 0; }));
    const std::vector<KtStencilMenuRecord> records = KtStencilMenuRecords(*block);
    ASSERT_EQ(records.size(), 38u);
    // Five headings with their entries, then Lighting and Irrigation.
    const std::vector<std::pair<int, std::string>> heads = {
        {0, "Tree"}, {3, "Shrub"}, {8, "Flower"}, {15, "Groundcover"}, {20, "Miscellaneous"}};
    // Each position is the previous heading plus one plus its entries: 0 + 1 + 2 = 3, 3 + 1 + 4 =
    // 8, 8 + 1 + 6 = 15 and 15 + 1 + 4 = 20. The 15 entries of the last heading end at 35, so
    // Lighting is record 36.
    for (const auto& [at, caption] : heads) {
        EXPECT_EQ(records[at].level, 1) << at;
        EXPECT_EQ(records[at].caption, caption);
        EXPECT_EQ(records[at].path, "");
    }
    EXPECT_EQ(records[1].level, 2);
    EXPECT_EQ(records[1].caption, "Deciduous");
    EXPECT_EQ(records[1].path, m_library.string() + "\\Tree - Deciduous.slb");
    EXPECT_EQ(records[21].caption, "Deck");
    EXPECT_EQ(records[36].level, 1);
    EXPECT_EQ(records[36].caption, "Lighting");
    EXPECT_EQ(records[36].path, m_library.string() + "\\Lighting.slb");
    EXPECT_EQ(records[37].level, 1);
    EXPECT_EQ(records[37].caption, "Irrigation");
    EXPECT_EQ(m_librarian.GetMenuCount(), 38);
}

TEST_F(LvLibrarianTest, StencilCaptionsAreCutTo31Bytes)
{
    KtStencilMenu block;
    // The caption field has 32 bytes, one of them for the terminating zero, so 40 letters are cut
    // to 31.
    KtStencilMenuAppend(block, 2, std::string(40, 'a'), "p");
    // 30 ASCII bytes and a two-byte letter: the letter does not fit whole.
    KtStencilMenuAppend(block, 2, std::string(30, 'b') + "\xC3\xA9" + "c", "");
    KtStencilMenuEnd(block);
    const std::vector<KtStencilMenuRecord> records = KtStencilMenuRecords(block);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].caption, std::string(31, 'a'));
    EXPECT_EQ(records[1].caption, std::string(30, 'b'));
    EXPECT_EQ(block.data[0], 2);
    // The caption starts after the four bytes of the level, so its last byte is at 4 + 31 and has
    // to stay zero even for a caption that fills the field.
    EXPECT_EQ(block.data[4 + 31], 0);
}

// The milestone folder: the standard set, two custom libraries, a library the
// manager must leave alone, the old title-block file and what else a folder
// may hold (a folder named like a library, a pipe, a link loop, a writer's
// leftover temporary, a name that is not UTF-8).
TEST_F(LvLibrarianTest, ListsATestWrittenFolder)
{
    WriteStandardSet();
    WriteLibrary(Lib("Roses.slb"), 514);
    WriteLibrary(Lib("My Patio.slb"), 514);
    WriteLibrary(Lib("_DoNotChange_X.slb"), 514);
    WriteLibrary(Lib("ttlblock.slb"), 514);
    // Differs from "User.slb" in letter case only. It must be taken for the user library and not
    // be listed a second time as a custom one.
    WriteLibrary(Lib("user.SLB"), 514);
    fs::create_directory(Lib("Folder.slb"));
    // Opening a pipe for reading waits for a writer, so a listing that opened this entry could
    // hang.
    ASSERT_EQ(::mkfifo(Lib("Pipe.slb").c_str(), 0600), 0);
    // The two links point at each other, so following either one ends in an error. The listing has
    // to pass over that error and go on.
    fs::create_symlink(Lib("Loop1.slb"), Lib("Loop2.slb"));
    fs::create_symlink(Lib("Loop2.slb"), Lib("Loop1.slb"));
    WriteLibrary(Lib(".Roses.slb.tmp1234abcd.slb"), 514);
    WriteLibrary(Lib("Bad\xFF.slb"), 514);

    ASSERT_TRUE(m_librarian.Init());
    // The 37 of the standard list and just two more, Roses and My Patio. Every other entry written
    // above is left out.
    EXPECT_EQ(m_librarian.GetLibraryCount(LvLibrarian::eWithAll), 39);
    EXPECT_EQ(m_librarian.GetLibraryCount(LvLibrarian::eWithoutUser), 35);
    std::vector<std::string> custom = {m_librarian.Name(33, true), m_librarian.Name(34, true)};
    // The order in which a folder lists its entries is not defined, so the names are sorted before
    // they are compared.
    std::sort(custom.begin(), custom.end());
    EXPECT_EQ(custom, (std::vector<std::string>{"My Patio.slb", "Roses.slb"}));
    EXPECT_EQ(m_librarian.UserLibrary(), 35);
    HvIntArray layers;
    EXPECT_EQ(m_librarian.Layers(layers, LvLibrarian::eWithAll), 39);
    EXPECT_EQ(m_librarian.LAYER(33, -1), 12);

    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    std::unique_ptr<KtStencilMenu> block = m_librarian.StencilMenu();
    ASSERT_TRUE(block);
    const std::vector<KtStencilMenuRecord> records = KtStencilMenuRecords(*block);
    ASSERT_EQ(records.size(), 41u);
    EXPECT_EQ(records[38].level, 1);
    EXPECT_EQ(records[38].caption, "Custom");
    EXPECT_EQ(records[38].path, "");
    EXPECT_EQ(records[39].level, 2);
    // Compared with the librarian's own library 33 and not with a fixed name, for the same reason:
    // either custom library may come first.
    EXPECT_EQ(records[39].caption, m_librarian.Name(33, false));
    EXPECT_EQ(records[39].path, m_library.string() + "\\" + m_librarian.Name(33, true));
}

// A library folder setting that is relative lists no custom library from
// the folder the program runs in.
TEST_F(LvLibrarianTest, ARelativeFolderSettingListsNoCustomLibraries)
{
    WriteLibrary(Lib("Roses.slb"), 514);
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir(m_library.c_str()), 0);
    KtIni::SetString(kPathSymbol, ".", false);
    // The result is kept and checked only after the working folder is restored. A failed ASSERT
    // returns at once and would otherwise leave the following tests running inside this test's
    // folder.
    const bool listed = m_librarian.Init();
    ASSERT_EQ(::chdir(here), 0);
    ASSERT_TRUE(listed);
    // The current folder holds Roses.slb at the time of Init, so a count of 38 would mean that "."
    // had been followed.
    EXPECT_EQ(m_librarian.GetLibraryCount(LvLibrarian::eWithAll), 37);
}

TEST_F(LvLibrarianTest, ListsTenThousandCustomLibraries)
{
    // Empty files are enough for the list: it looks at names only.
    for (int i = 0; i < 10000; ++i)
        PfTestWriteFile(Lib("c" + std::to_string(i) + ".slb"), "");
    ASSERT_TRUE(m_librarian.Init());
    EXPECT_EQ(m_librarian.GetLibraryCount(LvLibrarian::eWithoutUser), 33 + 10000);
    // The 38 standard entries, one "Custom" heading and an entry for each file: 10039.
    EXPECT_EQ(m_librarian.GetMenuCount(), 38 + 1 + 10000);
}

// ---- Validation of the library folder ---------------------------------------------------------

TEST_F(LvLibrarianTest, ValidationOfTheFolder)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    EXPECT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    EXPECT_EQ(m_librarian.ValidatedPath().Text(), m_library.string());
    EXPECT_TRUE(Boxes().empty());

    // A missing standard library fails without a message.
    fs::remove(Lib("Pool.slb"));
    EXPECT_FALSE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    EXPECT_TRUE(Boxes().empty());

    // A library newer than this program: 10549 with its path.
    WriteLibrary(Lib("Pool.slb"), 515);
    // 515 is one above the current 514. Unlike the missing file before, this failure shows a box,
    // and the count of 1 confirms that the earlier calls were silent.
    EXPECT_FALSE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("newer than the version supported"), std::string::npos);
    EXPECT_NE(Boxes()[0].find("(" + (m_library / "Pool.slb").string() + ")"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(Boxes()[0].find('\\'), std::string::npos) << Boxes()[0];
}

TEST_F(LvLibrarianTest, OutdatedReadOnlyLibrariesAreListed)
{
    // A file without its write permission is read-only by its mode, also
    // for the superuser, who could still write it.
    WriteStandardSet();
    WriteLibrary(Lib("Deck.slb"), 512);
    WriteLibrary(Lib("Door.slb"), 513);
    fs::permissions(Lib("Deck.slb"), fs::perms::owner_read);
    fs::permissions(Lib("Door.slb"), fs::perms::owner_read);
    // A read-only library of the current version is accepted.
    fs::permissions(Lib("Pool.slb"), fs::perms::owner_read);
    ASSERT_TRUE(m_librarian.Init());
    EXPECT_FALSE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    ASSERT_EQ(Boxes().size(), 1u);
    // Both files appear in a single box, each in single quotes, with a comma and no space between
    // them. Pool.slb is read-only too but current, so it must not appear.
    const std::string expected = "'" + (m_library / "Deck.slb").string() + "','" + (m_library / "Door.slb").string() + "'";
    EXPECT_NE(Boxes()[0].find("(" + expected + ")"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(Boxes()[0].find('\\'), std::string::npos) << Boxes()[0];
    EXPECT_NE(Boxes()[0].find("read-only symbol libraries"), std::string::npos);
}

TEST_F(LvLibrarianTest, UnusableFoldersFailWithoutWriting)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    PfTestWriteFile(m_library / "plain", "x");
    // In turn an empty path, a relative one, one with a ".." in it, one with a name far too long
    // for a file system, and a plain file in place of a folder.
    const std::vector<std::string> folders = {"",
                                              "Symbols",
                                              m_library.string() + "/../Symbols",
                                              m_library.string() + "/" + std::string(10000, 'a'),
                                              (m_library / "plain").string()};
    for (const std::string& folder : folders) {
        EXPECT_FALSE(m_librarian.AreLibrariesExisting(folder.c_str())) << folder;
        // A failed validation leaves the validated path empty, so a folder accepted earlier cannot
        // remain in force.
        EXPECT_TRUE(m_librarian.ValidatedPath().Text().empty());
    }
    EXPECT_FALSE(m_librarian.AreLibrariesExisting(nullptr));
    EXPECT_TRUE(Boxes().empty());
    // The 33 libraries and the file "plain". Any file left by the failed calls, a user library for
    // instance, would raise the count.
    EXPECT_EQ(PfTestFolderNames(m_library).size(), 34u);
}

// ---- Outdated libraries and the user library --------------------------------------------------

TEST_F(LvLibrarianTest, ThreeOutdatedNeedNoUpgradeFourDo)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    WriteLibrary(Lib("Deck.slb"), 512);
    WriteLibrary(Lib("Door.slb"), 513);
    // A file that cannot be read as a library counts as outdated, which makes Pool.slb the third
    // after Deck and Door.
    PfTestWriteFile(Lib("Pool.slb"), "not a compound file");
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    EXPECT_FALSE(fs::exists(Lib("User.slb")));
    // This call does more than answer: it also makes the missing user library, which the
    // validation before it had left alone. Three outdated libraries are still accepted, and the
    // fourth written below turns the answer to false.
    EXPECT_TRUE(m_librarian.AreLibrariesCurrent());
    // The missing user library is made empty, of the current version.
    ASSERT_TRUE(fs::exists(Lib("User.slb")));
    EXPECT_EQ(KtSlbRO::ReadFileVersion(Lib("User.slb").string()), 514);

    WriteLibrary(Lib("Window.slb"), 512);
    EXPECT_FALSE(m_librarian.AreLibrariesCurrent());
}

TEST_F(LvLibrarianTest, DamagedSmallUserLibraryIsMovedAside)
{
    WriteStandardSet();
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    PfTestWriteFile(Lib("User.slb"), "first format, 40 bytes of the user's own");
    // The unreadable user library is renamed and replaced by an empty current one, so the call
    // still succeeds. The 40 bytes must survive unchanged under the new name, and one box tells
    // the user where they went.
    EXPECT_TRUE(m_librarian.AreLibrariesCurrent());
    EXPECT_EQ(PfTestReadFile(Lib("User.slb.old")), "first format, 40 bytes of the user's own");
    EXPECT_EQ(KtSlbRO::ReadFileVersion(Lib("User.slb").string()), 514);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("User.slb.old"), std::string::npos);

    // A large one may still hold work: it stays where it is.
    PfTestWriteFile(Lib("User.slb"), std::string(5000, 'x'));
    EXPECT_TRUE(m_librarian.AreLibrariesCurrent());
    // The file is just as unreadable as the small one, but at 5000 bytes it is neither moved nor
    // replaced, and the call still answers true.
    EXPECT_EQ(fs::file_size(Lib("User.slb")), 5000u);
}

// ---- The upgrade's backup ---------------------------------------------------------------------

TEST_F(LvLibrarianTest, BackupCopiesRenamesAndDeletes)
{
    WriteStandardSet(513);
    WriteLibrary(Lib("ttlblock.slb"), 512);
    PfTestWriteFile(Lib("shell.slq"), "shells");
    WriteLibrary(Lib("Search.slb"), 514);
    WriteLibrary(Lib("Favorites.slb"), 514);
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    // An older backup stays beside the new one, and the one before it too.
    fs::create_directory(m_library / "Backup");
    // The latest backup has the plain name and older ones move up by a number: the plain file
    // becomes ".1" and the former ".1" becomes ".2". No earlier copy may be overwritten.
    PfTestWriteFile(m_library / "Backup" / "Deck.slb", "older backup");
    PfTestWriteFile(m_library / "Backup" / "Deck.slb.1", "oldest backup");

    KtDlg_Progress progress("Conversion", nullptr);
    ASSERT_TRUE(m_librarian.BackupLibraries(&progress));
    EXPECT_EQ(PfTestReadFile(m_library / "Backup" / "Deck.slb"), PfTestReadFile(Lib("Deck.slb")));
    EXPECT_EQ(PfTestReadFile(m_library / "Backup" / "Deck.slb.1"), "older backup");
    EXPECT_EQ(PfTestReadFile(m_library / "Backup" / "Deck.slb.2"), "oldest backup");
    EXPECT_TRUE(fs::exists(Lib("_TitleBlocks.slb")));
    EXPECT_FALSE(fs::exists(Lib("ttlblock.slb")));
    EXPECT_EQ(PfTestReadFile(Lib("_DoNotChange_BuildingShells.slb")), "shells");
    EXPECT_TRUE(fs::exists(m_library / "Backup" / "_TitleBlocks.slb"));
    EXPECT_TRUE(fs::exists(m_library / "Backup" / "_DoNotChange_BuildingShells.slb"));
    // Search and Favorites are phantom libraries. The upgrade deletes their files, and the count
    // of the backup folder below leaves no room for copies of them.
    EXPECT_FALSE(fs::exists(Lib("Search.slb")));
    EXPECT_FALSE(fs::exists(Lib("Favorites.slb")));
    EXPECT_TRUE(fs::exists(Lib("User.slb")));
    // The user library is made after the copies: the backup holds the 33
    // standard libraries, the two renamed support files and the two older
    // copies.
    EXPECT_EQ(PfTestFolderNames(m_library / "Backup").size(), 37u);
    EXPECT_EQ(progress.Phase(), "Backing up symbol libraries...");
    // The 34 are the libraries without phantoms, so the user library is the last step and takes
    // the bar to 100.
    EXPECT_EQ(progress.StepText(), "Copying (34 of 34) User.slb");
    EXPECT_EQ(progress.Position(), 100);
}

TEST_F(LvLibrarianTest, BackupKeepsBothNamesWhenTheNewOneExists)
{
    WriteStandardSet(513);
    WriteLibrary(Lib("ttlblock.slb"), 512);
    WriteLibrary(Lib("_TitleBlocks.slb"), 514);
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    ASSERT_TRUE(m_librarian.BackupLibraries(nullptr));
    // The new name is already taken by a real file, so the old one is not renamed over it. It
    // stays where it is and is not backed up either.
    EXPECT_TRUE(fs::exists(Lib("ttlblock.slb")));
    EXPECT_FALSE(fs::exists(m_library / "Backup" / "ttlblock.slb"));
    // The new name in the folder is a custom library, backed up as one.
    EXPECT_EQ(m_librarian.FindLibrary("_TitleBlocks.slb", LvLibrarian::eWithoutUser), 33);
    EXPECT_EQ(PfTestReadFile(m_library / "Backup" / "_TitleBlocks.slb"), PfTestReadFile(Lib("_TitleBlocks.slb")));
}

TEST_F(LvLibrarianTest, CancelledBackupChangesNothing)
{
    WriteStandardSet(513);
    WriteLibrary(Lib("Search.slb"), 514);
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    // Taken after Init and the validation, so the comparison covers the backup call alone. Neither
    // a Backup folder nor the removal of Search.slb may show up.
    const std::vector<std::string> before = PfTestFolderNames(m_library);
    m_out.answer = PfMessageAnswer::Cancel;
    EXPECT_FALSE(m_librarian.BackupLibraries(nullptr));
    EXPECT_EQ(PfTestFolderNames(m_library), before);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("need updating to the latest version"), std::string::npos);
}

// ---- The progress window ---------------------------------------------------------------------

TEST_F(LvLibrarianTest, ProgressBarAndTexts)
{
    {
        // The inner block ends the window's life before the record is compared, as the destructor
        // adds the "window closed" line.
        KtDlg_Progress progress("Vozuruz Symbol Library Conversion to New Format", PfTestWindow());
        progress.Begin("Updating symbol libraries...", 3);
        EXPECT_EQ(progress.Position(), 0);
        progress.Step("Converting (1 of 3) A.slb", 1);
        // The percentage is cut and not rounded: 100 / 3 gives 33 and 200 / 3 gives 66, while the
        // last step reaches a full 100.
        EXPECT_EQ(progress.Position(), 33);
        progress.Step("Converting (2 of 3) B.slb", 2);
        EXPECT_EQ(progress.Position(), 66);
        progress.Step("Converting (3 of 3) C.slb", 3);
        EXPECT_EQ(progress.Position(), 100);
    }
    const std::vector<std::string> expected = {
        "window Vozuruz Symbol Library Conversion to New Format",
        "window Updating symbol libraries... |  | 0",
        "window Updating symbol libraries... | Converting (1 of 3) A.slb | 33",
        "window Updating symbol libraries... | Converting (2 of 3) B.slb | 66",
        "window Updating symbol libraries... | Converting (3 of 3) C.slb | 100",
        "window closed"};
    EXPECT_EQ(m_out.progress, expected);
    // One pump for each of the three steps. Begin adds a line to the record but does not pump.
    EXPECT_EQ(m_out.pumps, 3);
}

TEST_F(LvLibrarianTest, EscapeTakesTheProgressAwayAndTheWorkGoesOn)
{
    // The value is a percentage of the bar, not a step number. With four steps, the user's cancel
    // arrives at the second one.
    m_out.cancelAtStep = 50;
    KtDlg_Progress progress("Conversion", nullptr);
    progress.Begin("Phase", 4);
    progress.Step("one", 1);
    progress.Step("two", 2);
    EXPECT_FALSE(progress.IsShown());
    progress.Step("three", 3);
    // The position goes on to 3 of 4, or 75, after the window has gone, so the work needs no check
    // of its own. The record still ends at 50 because the third step was not drawn.
    EXPECT_EQ(progress.Position(), 75);
    // The window closed by the user is not closed again.
    EXPECT_EQ(std::count(m_out.progress.begin(), m_out.progress.end(), "window closed"), 0);
    EXPECT_EQ(m_out.progress.back(), "window Phase | two | 50");
}

} // namespace
