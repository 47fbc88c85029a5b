// The starter catalogue's symbol libraries: every standard library and the
// user library written, each symbol named and linked to its object, at its
// plan width, with its previews; the files pass olefile strictly, the
// planner's library manager accepts the folder, two runs give the same
// bytes, and a fault names its row or its file and leaves nothing behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/settings/KtIni.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbPreview.h"
#include "core/symbols/KtSlbRO.h"
#include "core/symbols/LvLibrarian.h"
#include "core/symbols/tests/LvFakeHost.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tools/catalogue/StarterSymbols.h"
#include "tools/catalogue/StarterTables.h"

namespace {

namespace fs = std::filesystem;
using namespace StarterCatalogue;

constexpr int kPathSymbol = 33; // the setting of the library folder

// One entry as olefile reads it.
struct Entry {
    // The fields stand in the order of the script's tab-separated columns, because ReadWithOlefile
    // fills an Entry by position. Moving one here without moving its column would mix up the
    // values.
    std::string name;
    std::string type;
    int objectId = 0;
    // The sizes of the two stored previews as the script reports them; the tests expect 394 for
    // the small one and 818 for the colour one.
    size_t small = 0;
    size_t color = 0;
    // The colours found in a preview, written as "r,g,b" groups with one space between them, such
    // as "0,0,0 192,192,192".
    std::string colorColours;
    std::string smallColours;
};

struct Library {
    int version = 0;
    // Kept in the order the script prints them, which the tests compare position by position with
    // the order of the symbols in the library.
    std::vector<Entry> entries;
};

// Every library file of the folder read by olefile in strict mode, by file
// name; a defect goes to fault.
std::map<std::string, Library> ReadWithOlefile(const fs::path& folder, std::string& fault)
{
    // The script and each path go in single quotes, so that a name with spaces such as "Tree -
    // Deciduous.slb" reaches the script as one argument.
    std::string command = "/usr/bin/python3 '" STARTER_SYMBOLS_SCRIPT "'";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().string());
    // A directory iterator gives no fixed order; sorting makes the command, and with it any
    // reported fault, the same from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        command += " '" + name + "'";
    // The error stream is joined to the output, so that a Python traceback is read below like any
    // other unknown line and ends up in fault.
    const std::string out = PfTestCommandOutput(command + " 2>&1");
    std::map<std::string, Library> libraries;
    std::istringstream lines(out);
    std::string line;
    // The library whose entries are being read. Nodes of a std::map stay where they are when
    // others are added, so the pointer holds until the next library line. An entry line before any
    // library line is taken as a fault.
    Library* at = nullptr;
    bool done = false;
    fault.clear();
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, std::regex("library (.*) version (\\d+) entries (\\d+)"))) {
            // Indexing creates the library even when no entry follows, so libraries without
            // symbols are counted in the result too.
            at = &libraries[m[1]];
            at->version = std::stoi(m[2]);
        } else if (line.rfind("entry\t", 0) == 0 && at) {
            std::vector<std::string> f;
            std::stringstream fields(line);
            for (std::string part; std::getline(fields, part, '\t');)
                f.push_back(part);
            // The word "entry" and seven values. An empty last column gives only seven parts,
            // since getline returns nothing after a closing tab, and such a line is therefore
            // reported as unreadable.
            if (f.size() != 8) {
                fault = "unreadable line: " + line;
                continue;
            }
            at->entries.push_back({f[1], f[2], std::stoi(f[3]), std::stoul(f[4]), std::stoul(f[5]), f[6], f[7]});
        } else if (line == "done") {
            done = true;
        } else {
            // Whatever fits none of the known forms is collected whole, so the failing test shows
            // the script's own message.
            fault += line + "\n";
        }
    }
    // Without the closing "done" line a script that stopped early, or printed nothing, would look
    // like a good run over fewer files.
    if (!done && fault.empty())
        fault = "olefile did not finish: " + out;
    return libraries;
}

// A file that cannot be opened gives an empty vector, not an error. Two missing files would thus
// compare equal, which is why the tests that compare two folders first assert that their file
// names match.
std::vector<uint8_t> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Names only, sorted so that two lists can be compared directly. Subfolders are listed as well,
// which the test with a folder in the place of a library relies on. A folder that does not exist
// makes the iterator throw.
std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file names a first start needs: the standard libraries and the user's.
std::vector<std::string> FirstStartFiles()
{
    std::vector<std::string> names;
    for (int n = 0; n < LvLibrarian::kStandardCount; ++n)
        names.push_back(LvLibrarian::LibraryName(n));
    names.push_back("User.slb");
    // Sorted the same way as FilesIn, since the tests compare the two lists element by element.
    std::sort(names.begin(), names.end());
    return names;
}

Subcategory Sub(int id, const char* name, int library, const char* slb)
{
    Subcategory s;
    s.id = id;
    s.name = name;
    // The number that LvLibrarian::LibraryName takes, or -1 for a subcategory without a standard
    // library, whose objects get no symbol.
    s.library = library;
    s.plannerSlb = slb;
    return s;
}

Object Row(int id, int subcategory, const char* drawing, const char* name, double planWidth, uint32_t rgb, int line)
{
    Object o;
    o.id = id;
    o.subcategoryId = subcategory;
    o.drawing = drawing;
    o.commonName = name;
    o.planWidth = planWidth;
    o.foliageRgb = rgb;
    o.file = "objects-test.tsv";
    o.line = line;
    return o;
}

// Eight objects of six Drawing words over three libraries, not in id order,
// and one of the user's subcategory, which has no standard library.
Tables SmallTables()
{
    Tables t;
    // Several subcategories may share one library: Pavers and Edging both go to 23, and the three
    // irrigation ones to 32. A symbol still keeps its own subcategory's name as its type.
    t.subcategories = {Sub(1, "Deciduous Trees", 0, "Tree - Deciduous"), Sub(20, "Pavers", 23, "Pavers"),
        Sub(38, "Edging", 23, "Pavers"), Sub(47, "Spray Heads", 32, "Irrigation"), Sub(48, "Rotors", 32, "Irrigation"),
        Sub(49, "Valves and Controllers", 32, "Irrigation"), Sub(34, "User", -1, "User")};
    // The fault test spoils rows by their position here and expects their line numbers, which are
    // the position plus two. Reordering or inserting rows means changing those cases as well.
    t.objects = {
        Row(3002, 20, "paver", "Brick Paver", 8, 0x9C3A2A, 2),
        Row(101, 1, "deciduous-tree", "Red Maple", 420, 0x3F6F2A, 3),
        Row(4010, 49, "valve", "Valve 1 in", 10, 0x303030, 4),
        Row(105, 1, "evergreen-tree", "Sawara Cypress", 180, 0x2E5A3A, 5),
        Row(4002, 48, "head-rotor", "Rotor 30 ft Full", 6, 0x202020, 6),
        Row(3001, 20, "paver", "Concrete Paver", 12, 0x9A9A90, 7),
        Row(4001, 47, "head-spray", "Spray Head 12 ft Quarter", 4, 0x202020, 8),
        Row(3010, 38, "edging", "Steel Edging", 48, 0x404040, 9),
        Row(5000, 34, "bench", "My Bench", 60, 0x806040, 10),
    };
    // Object id first, then the throw in feet; the last value is the arc, 90 for the quarter head
    // and 360 for the full one. The valve has a row with throw 0, so that a head row without a
    // throw is seen to keep its PlanWidth.
    t.heads = {{4001, 12, 1.5, 90}, {4002, 30, 3.0, 360}, {4010, 0, 0, 0}};
    return t;
}

// Started with STARTER_SYMBOLS_OUT, the program is the second process of
// TheStarterTablesDrawEverySymbol: it writes the starter tables' libraries
// into that folder before any test runs, says so and ends.
[[maybe_unused]] const bool g_writer = [] {
    // The variable is not set in a normal run; the initializer then returns false and the tests go
    // on as usual.
    const char* folder = std::getenv("STARTER_SYMBOLS_OUT");
    if (!folder)
        return false;
    Tables tables;
    std::vector<SymbolPlace> places;
    std::string error;
    // The libraries are written only when the tables could be read, and either step leaves its
    // reason in the same error string.
    const bool written =
        ReadTables(STARTER_TABLES_FOLDER, tables, error) && WriteLibraries(tables, folder, places, error);
    // The parent test compares this text exactly with "written" and a line end. On failure the
    // reason stands there instead and shows in the parent's message.
    std::printf("%s\n", written ? "written" : error.c_str());
    // std::_Exit does not flush the stdio buffers, so without this the parent, reading through a
    // pipe, could get an empty answer.
    std::fflush(stdout);
    // Ends the process while static objects are still being set up, before main, so the child
    // never runs a test and cannot start a child of its own. Destructors and exit handlers are
    // skipped too.
    std::_Exit(written ? 0 : 1);
}();

// Each test works in subfolders of the base fixture's folder. The base also supplies the drawing
// that StoredExtent needs and m_out, whose boxes show whether a message box was raised.
class StarterSymbols : public KtDwgFileFixture {
protected:
    fs::path NewFolder(const std::string& name)
    {
        const fs::path folder = fs::path(m_folder) / name;
        fs::create_directories(folder);
        return folder;
    }
    // The extent of symbol index of the library, as the drawing core reads
    // the stored definition.
    bool StoredExtent(const fs::path& library, int index, double& width, double& length)
    {
        // Reads the file afresh, so the extent comes from what was stored and not from what
        // WriteLibraries reported. On failure width and length keep the values they had.
        KtSlbRO reader(library.string());
        auto drawing = NewDrawing();
        KtGeExtent extent;
        if (!reader.IsOpen() || !reader.GetExtent(drawing.get(), index, extent, KtSlbRO::eOpNone))
            return false;
        width = extent.Max().x - extent.Min().x;
        length = extent.Max().y - extent.Min().y;
        return true;
    }
};

TEST_F(StarterSymbols, EachObjectIsOneSymbolOfItsLibraryNamedAndLinkedInObjectIdOrder)
{
    const fs::path folder = NewFolder("Symbols");
    std::vector<SymbolPlace> places;
    std::string error;
    ASSERT_TRUE(WriteLibraries(SmallTables(), folder.string(), places, error)) << error;
    EXPECT_EQ(FilesIn(folder), FirstStartFiles());
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_out.boxes.empty()) << m_out.boxes.front().text;

    struct Expected {
        const char* name;
        const char* type;
        int objectId;
    };
    // Only the libraries that hold symbols are listed. Every other file, User.slb included, must
    // exist and be empty, though the user's subcategory has an object in the tables.
    const std::map<std::string, std::vector<Expected>> expected = {
        {"Tree - Deciduous.slb", {{"Red Maple", "Deciduous Trees", 101}, {"Sawara Cypress", "Deciduous Trees", 105}}},
        {"Pavers.slb",
            {{"Concrete Paver", "Pavers", 3001}, {"Brick Paver", "Pavers", 3002}, {"Steel Edging", "Edging", 3010}}},
        {"Irrigation.slb",
            {{"Spray Head 12 ft Quarter", "Spray Heads", 4001}, {"Rotor 30 ft Full", "Rotors", 4002},
                {"Valve 1 in", "Valves and Controllers", 4010}}},
    };
    // The project's reader.
    for (const std::string& file : FirstStartFiles()) {
        SCOPED_TRACE(file);
        KtSlbRO reader((folder / file).string());
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_EQ(KtSlbRO::ReadFileVersion((folder / file).string()), 514);
        const auto it = expected.find(file);
        // Declared outside the expression so that the reference below has something lasting to
        // refer to when the file is not among the expected ones.
        const std::vector<Expected> none;
        const std::vector<Expected>& want = it == expected.end() ? none : it->second;
        // An assertion and not an expectation, because the loop below reads by index and needs the
        // counts to agree.
        ASSERT_EQ(reader.GetCount(), int(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(reader.Name(int(i)), want[i].name);
            EXPECT_EQ(reader.Type(int(i)), want[i].type);
            EXPECT_EQ(reader.ObjectID(int(i)), want[i].objectId);
            // The link is checked in both directions: the index gives the object id above, and
            // here the object id must lead back to the same index.
            EXPECT_EQ(reader.FindSymbol(want[i].objectId), int(i));
        }
        // The previews the lists show, as stored: no stock picture stands in,
        // and none is made again.
        const std::vector<uint8_t> stored = FileBytes(folder / file);
        KtSlb library((folder / file).string());
        // Each preview size is paired with the stock picture of that size, so a preview is
        // compared with the very picture that could have stood in for it.
        for (int i = 0; i < library.GetCount(); ++i)
            for (const auto& [size, stock] : {std::pair{HvSlb::eImageSmall, kSlbStockSmall},
                     std::pair{HvSlb::eImageColor, kSlbStockColor}}) {
                PfImage preview;
                ASSERT_TRUE(library.Image(size, i, preview)) << i;
                EXPECT_EQ(preview.Width(), int(size));
                EXPECT_EQ(preview.Height(), int(size));
                EXPECT_FALSE(preview == KtSlbStockPicture(stock)) << i;
                // The top left pixel is taken as the background. Its colour must cover more than a
                // third of the picture, and by the next check at least eleven pixels must differ
                // from it, so neither a filled square nor a blank one passes.
                EXPECT_GT(std::count(preview.Pixels().begin(), preview.Pixels().end(), preview.Pixel(0, 0)),
                    size * size / 3)
                    << "the background around the symbol";
                EXPECT_LT(std::count(preview.Pixels().begin(), preview.Pixels().end(), preview.Pixel(0, 0)),
                    size * size - 10)
                    << "the symbol drawn";
            }
        // The bytes read before the library was opened must still be on disk, which shows that
        // asking for the previews did not rewrite the file.
        EXPECT_TRUE(FileBytes(folder / file) == stored);
    }
    // olefile, strictly: the same entries, with both previews in their sizes.
    std::string fault;
    const auto libraries = ReadWithOlefile(folder, fault);
    EXPECT_TRUE(fault.empty()) << fault;
    // Libraries without entries count here as well, so each file of the folder must have been
    // read.
    EXPECT_EQ(libraries.size(), FirstStartFiles().size());
    for (const auto& [file, library] : libraries) {
        SCOPED_TRACE(file);
        EXPECT_EQ(library.version, 514);
        const auto it = expected.find(file);
        const size_t count = it == expected.end() ? 0 : it->second.size();
        ASSERT_EQ(library.entries.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(library.entries[i].name, it->second[i].name);
            EXPECT_EQ(library.entries[i].objectId, it->second[i].objectId);
            EXPECT_EQ(library.entries[i].small, 394u);
            EXPECT_EQ(library.entries[i].color, 818u);
        }
    }
    // Where each symbol went, in object id order; the user's object has none.
    const std::vector<std::tuple<int, int, int>> where = {{101, 0, 0}, {105, 0, 1}, {3001, 23, 0}, {3002, 23, 1},
        {3010, 23, 2}, {4001, 32, 0}, {4002, 32, 1}, {4010, 32, 2}};
    ASSERT_EQ(places.size(), where.size());
    for (size_t i = 0; i < where.size(); ++i) {
        EXPECT_EQ(places[i].objectId, std::get<0>(where[i]));
        EXPECT_EQ(places[i].library, std::get<1>(where[i]));
        EXPECT_EQ(places[i].index, std::get<2>(where[i]));
    }
}

TEST_F(StarterSymbols, ASymbolIsItsPlanWidthAcrossAndAHeadTheCircleItWaters)
{
    const fs::path folder = NewFolder("Symbols");
    std::vector<SymbolPlace> places;
    std::string error;
    ASSERT_TRUE(WriteLibraries(SmallTables(), folder.string(), places, error)) << error;
    // The PlanWidth column in inches; a head twice its throw in feet, at 12
    // inches a foot.
    const std::map<int, double> across = {{101, 420}, {105, 180}, {3001, 12}, {3002, 8}, {3010, 48},
        {4001, 2 * 12 * 12.0}, {4002, 2 * 30 * 12.0}, {4010, 10}};
    ASSERT_EQ(places.size(), across.size());
    for (const SymbolPlace& place : places) {
        SCOPED_TRACE(place.objectId);
        double width = 0, length = 0;
        // The reported library and index are used to find the symbol, so a wrong place shows up
        // here as a wrong extent or a failed read.
        ASSERT_TRUE(StoredExtent(folder / LvLibrarian::LibraryName(place.library), place.index, width, length));
        const double want = across.at(place.objectId);
        // The plan width is the longer side, whichever way the symbol lies. The tolerance grows
        // with the size, so it is equally strict for a paver of 8 inches and a circle of 720.
        EXPECT_NEAR(std::max(width, length), want, want * 1e-9);
        EXPECT_NEAR(place.widthInches, width, want * 1e-9);
        EXPECT_NEAR(place.lengthInches, length, want * 1e-9);
    }
    // The round ones are as long as they are wide; the edging a strip.
    for (const SymbolPlace& place : places) {
        if (place.objectId == 101 || place.objectId == 4001 || place.objectId == 4002) {
            EXPECT_NEAR(place.lengthInches, place.widthInches, 1e-6) << place.objectId;
        }
        if (place.objectId == 3010) {
            // The steel edging is 48 inches wide, so it must be less than 12 long.
            EXPECT_LT(place.lengthInches, place.widthInches / 4);
        }
    }
}

TEST_F(StarterSymbols, TheColourPreviewShowsTheObjectsColourAndTheSmallOneOnlyBlack)
{
    const fs::path folder = NewFolder("Symbols");
    std::vector<SymbolPlace> places;
    std::string error;
    ASSERT_TRUE(WriteLibraries(SmallTables(), folder.string(), places, error)) << error;
    std::string fault;
    const auto libraries = ReadWithOlefile(folder, fault);
    ASSERT_TRUE(fault.empty()) << fault;
    struct Case {
        const char* file;
        size_t index;
        const char* colour; // a colour the colour preview holds
    };
    // The fixed colour nearest the FoliageRGB of the row: 3F6F2A dark green,
    // 9C3A2A dark red; a head's throw circle blue.
    for (const Case& c : {Case{"Tree - Deciduous.slb", 0, "0,128,0"}, Case{"Pavers.slb", 1, "128,0,0"},
             Case{"Irrigation.slb", 0, "0,0,255"}}) {
        SCOPED_TRACE(c.file);
        const Entry& entry = libraries.at(c.file).entries.at(c.index);
        // Blanks are put round both the list and the colour so that only a whole group matches;
        // otherwise "0,128,0" would also be found inside "10,128,0".
        EXPECT_NE((" " + entry.colorColours + " ").find(std::string(" ") + c.colour + " "), std::string::npos)
            << entry.colorColours;
        // Compared as a whole, so one further colour in the small preview, or a missing one, fails
        // the test.
        EXPECT_EQ(entry.smallColours, "0,0,0 192,192,192");
    }
}

TEST_F(StarterSymbols, ThePlannersLibraryManagerAcceptsTheFolderAndLoadsTheLinks)
{
    const fs::path folder = NewFolder("Symbols");
    std::vector<SymbolPlace> places;
    std::string error;
    ASSERT_TRUE(WriteLibraries(SmallTables(), folder.string(), places, error)) << error;
    // The setting names the folder before the librarian is made, so all that the librarian does
    // below happens with this folder in place.
    KtIni::SetString(kPathSymbol, folder.c_str(), false);
    // Declared before the librarian, which is given its address, and therefore destroyed after it.
    LvFakeHost host;
    LvLibrarian librarian(nullptr);
    librarian.SetHost(&host);
    ASSERT_TRUE(librarian.Init());
    EXPECT_EQ(librarian.GetLibraryCount(LvLibrarian::eWithoutUser), LvLibrarian::kStandardCount)
        << "no custom library";
    ASSERT_TRUE(librarian.AreLibrariesExisting(folder.c_str()));
    ASSERT_TRUE(librarian.LoadLibraries());
    EXPECT_EQ(librarian.MissingCount(), 0);
    // One list of object ids for each library, empty ones too; the loop at the end checks that
    // only libraries 0, 23 and 32 have any.
    ASSERT_EQ(host.indexed.size(), 34u);
    EXPECT_EQ(host.indexed[0], (std::vector<int>{101, 105}));
    EXPECT_EQ(host.indexed[23], (std::vector<int>{3001, 3002, 3010}));
    EXPECT_EQ(host.indexed[32], (std::vector<int>{4001, 4002, 4010}));
    for (const auto& [library, ids] : host.indexed)
        if (library != 0 && library != 23 && library != 32) {
            EXPECT_TRUE(ids.empty()) << library;
        }
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(StarterSymbols, TwoRunsWriteTheSameBytes)
{
    std::vector<SymbolPlace> first, second;
    std::string error;
    const fs::path a = NewFolder("A"), b = NewFolder("B");
    ASSERT_TRUE(WriteLibraries(SmallTables(), a.string(), first, error)) << error;
    ASSERT_TRUE(WriteLibraries(SmallTables(), b.string(), second, error)) << error;
    // The names must agree before the bytes are compared, or a file missing from one folder could
    // go unnoticed or be blamed on its content.
    ASSERT_EQ(FilesIn(a), FilesIn(b));
    for (const std::string& file : FilesIn(a))
        EXPECT_TRUE(FileBytes(a / file) == FileBytes(b / file)) << file;
}

// The README's Drawing words, read from the README itself.
std::vector<std::string> ReadmeDrawingWords()
{
    std::ifstream in(fs::path(STARTER_TABLES_FOLDER) / "README.md");
    // The extra parentheses round the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t from = text.find("`Drawing` words:");
    // The empty list makes the caller fail on its count of words, so a reworded README cannot let
    // the test pass without drawing anything.
    if (from == std::string::npos)
        return {};
    const size_t to = text.find("\n\n", from);
    // 16 is the length of the marker searched for above, and the list runs to the next blank line.
    // If there is none, the length becomes huge and substr stops at the end of the text.
    const std::string list = text.substr(from + 16, to - from - 16);
    std::vector<std::string> words;
    const std::regex word("`([a-z-]+)`");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back((*it)[1]);
    return words;
}

TEST_F(StarterSymbols, EveryDrawingWordOfTheTablesDrawsASymbolOfItsWidth)
{
    const std::vector<std::string> words = ReadmeDrawingWords();
    ASSERT_GT(words.size(), 40u);
    // Compared as sets, since the order of the README need not be that of the code. A word present
    // on one side only fails, so a new drawing must be added to both.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()),
        std::set<std::string>(SymbolDrawingWords().begin(), SymbolDrawingWords().end()));
    Tables t;
    t.subcategories = {Sub(27, "Site Furnishings", 21, "Miscellaneous")};
    // The ids rise with the words and all rows share one library, so the symbol at index i belongs
    // to words[i]; the checks below depend on that.
    int id = 3001;
    for (const std::string& w : words) {
        Object o = Row(id, 27, w.c_str(), "", 36, 0x406030, id - 3000);
        // Each row needs a name of its own, because two alike in one library are a fault.
        o.commonName = "Symbol " + w;
        o.hasFlower = true;
        o.flowerRgb = 0xC03060;
        t.objects.push_back(o);
        // These two words are drawn by their throw: 10 feet gives 2 * 10 * 12 = 240 inches,
        // against 36 for the rest.
        if (w == "head-spray" || w == "head-rotor")
            t.heads.push_back({id, 10, 2, 180});
        ++id;
    }
    const fs::path folder = NewFolder("Symbols");
    std::vector<SymbolPlace> places;
    std::string error;
    ASSERT_TRUE(WriteLibraries(t, folder.string(), places, error)) << error;
    ASSERT_EQ(places.size(), words.size());
    std::string fault;
    const auto libraries = ReadWithOlefile(folder, fault);
    ASSERT_TRUE(fault.empty()) << fault;
    const Library& misc = libraries.at("Miscellaneous.slb");
    ASSERT_EQ(misc.entries.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i]);
        double width = 0, length = 0;
        ASSERT_TRUE(StoredExtent(folder / "Miscellaneous.slb", int(i), width, length));
        const bool head = words[i] == "head-spray" || words[i] == "head-rotor";
        const double want = head ? 2 * 10 * 12.0 : 36.0;
        EXPECT_NEAR(std::max(width, length), want, want * 1e-9);
        // Something is drawn in both previews besides the background.
        EXPECT_NE(misc.entries[i].colorColours, "192,192,192");
        EXPECT_NE(misc.entries[i].smallColours, "192,192,192");
    }
}

TEST_F(StarterSymbols, AFaultOfTheTablesNamesItsRowAndWritesNothing)
{
    struct Case {
        const char* name;
        std::function<void(Tables&)> spoil;
        const char* where;
    };
    const std::vector<Case> cases = {
        {"AnUnknownDrawingWord", [](Tables& t) { t.objects[1].drawing = "shrubbery"; }, "objects-test.tsv:3:Drawing: "},
        {"NoPlanWidth", [](Tables& t) { t.objects[0].planWidth = 0; }, "objects-test.tsv:2:PlanWidth: "},
        {"ANaNPlanWidth", [](Tables& t) { t.objects[0].planWidth = std::nan(""); }, "objects-test.tsv:2:PlanWidth: "},
        {"TwoNamesAlikeInOneLibrary", [](Tables& t) { t.objects[3].commonName = "RED MAPLE"; },
            "objects-test.tsv:5:CommonName: "},
        {"NoSuchSubcategory", [](Tables& t) { t.objects[2].subcategoryId = 99; }, "objects-test.tsv:4:SubcategoryID: "},
        {"ALibraryUnderAnotherName", [](Tables& t) { t.subcategories[0].plannerSlb = "Trees"; }, "subcategories.tsv: "},
        {"ALibraryBeyondTheStandardOnes", [](Tables& t) { t.subcategories[1].library = 33; }, "subcategories.tsv: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t = SmallTables();
        c.spoil(t);
        const fs::path folder = NewFolder(c.name);
        std::vector<SymbolPlace> places;
        std::string error;
        EXPECT_FALSE(WriteLibraries(t, folder.string(), places, error));
        // rfind with position 0 looks only at the start, so this asks whether the error begins
        // with the expected text.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_TRUE(places.empty());
        EXPECT_TRUE(FilesIn(folder).empty());
    }
    // The same name in two libraries is no fault.
    Tables t = SmallTables();
    // The spray head of library 32 takes the name of the tree in library 0.
    t.objects[6].commonName = "Red Maple";
    std::vector<SymbolPlace> places;
    std::string error;
    EXPECT_TRUE(WriteLibraries(t, NewFolder("Apart").string(), places, error)) << error;
}

TEST_F(StarterSymbols, ALibraryThatCannotBeWrittenIsNamedAndTheOthersAreRemoved)
{
    // A folder where the paver library would go: the libraries before it
    // were written and go again.
    const fs::path folder = NewFolder("Taken");
    // A file cannot be created where a folder of that name stands, so the failure comes partway
    // through the run, after library 0 and others have been written.
    fs::create_directory(folder / "Pavers.slb");
    std::vector<SymbolPlace> places;
    std::string error;
    EXPECT_FALSE(WriteLibraries(SmallTables(), folder.string(), places, error));
    EXPECT_EQ(error.rfind("Pavers.slb: ", 0), 0u) << error;
    // Something must follow the file name: the reason for the failure.
    EXPECT_GT(error.size(), std::string("Pavers.slb: ").size());
    // Only the folder made above is left: the clean-up takes away the files of this run and leaves
    // what was there before.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Pavers.slb"}));
    EXPECT_TRUE(places.empty());
    EXPECT_TRUE(m_out.boxes.empty()) << "the reason is told in the error, not in a box";

    // A read-only folder: the first library is named.
    const fs::path locked = NewFolder("ReadOnly");
    // The permission bits do not hold back root, so this part needs an ordinary user to see the
    // write fail.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    EXPECT_FALSE(WriteLibraries(SmallTables(), locked.string(), places, error));
    EXPECT_EQ(error.rfind("Tree - Deciduous.slb: ", 0), 0u) << error;
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    ::chmod(locked.c_str(), 0755);
    EXPECT_TRUE(FilesIn(locked).empty());

    // No folder at all.
    EXPECT_FALSE(WriteLibraries(SmallTables(), (fs::path(m_folder) / "Missing").string(), places, error));
    EXPECT_NE(error.find("Missing"), std::string::npos) << error;
}

// The tables of the starter catalogue itself: every object of a standard
// library gets its one symbol there, at the width its row gives.
TEST_F(StarterSymbols, TheStarterTablesDrawEverySymbol)
{
    Tables tables;
    std::string error;
    ASSERT_TRUE(ReadTables(STARTER_TABLES_FOLDER, tables, error)) << error;
    std::map<int, int> libraryOf;
    for (const Subcategory& s : tables.subcategories)
        libraryOf[s.id] = s.library;
    // The pointers refer into tables.objects, so the tables must not be changed while this map is
    // in use.
    std::map<int, const Object*> objects;
    std::map<int, size_t> perLibrary;
    for (const Object& o : tables.objects)
        if (libraryOf.at(o.subcategoryId) >= 0) {
            objects[o.id] = &o;
            ++perLibrary[libraryOf.at(o.subcategoryId)];
        }
    ASSERT_FALSE(objects.empty());

    const fs::path a = NewFolder("A"), b = NewFolder("B");
    std::vector<SymbolPlace> places;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WriteLibraries(tables, a.string(), places, error)) << error;
    // The time is printed and recorded with the test result but not checked, so a slow machine
    // cannot fail the test.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::printf("%zu symbols in %.2f s\n", places.size(), seconds);
    EXPECT_EQ(FilesIn(a), FirstStartFiles());

    ASSERT_EQ(places.size(), objects.size());
    std::set<int> seen;
    for (const SymbolPlace& place : places) {
        SCOPED_TRACE(place.objectId);
        ASSERT_TRUE(objects.count(place.objectId));
        // With the equal counts above and each id known, no repeat here means that every object
        // has exactly one place.
        EXPECT_TRUE(seen.insert(place.objectId).second) << "one symbol an object";
        const Object& o = *objects.at(place.objectId);
        EXPECT_EQ(place.library, libraryOf.at(o.subcategoryId));
        double width = 0, length = 0;
        ASSERT_TRUE(StoredExtent(a / LvLibrarian::LibraryName(place.library), place.index, width, length));
        double want = o.planWidth;
        // The throw replaces the PlanWidth only for a head drawing with a throw above 0; a valve
        // or a head row with throw 0 keeps its column. A throw of 15 feet would give 2 * 12 * 15 =
        // 360 inches.
        for (const Head& h : tables.heads)
            if (h.objectId == o.id && (o.drawing == "head-spray" || o.drawing == "head-rotor") && h.throwFeet > 0)
                want = 2 * 12 * h.throwFeet;
        EXPECT_NEAR(std::max(width, length), want, want * 1e-9) << o.drawing;
    }
    std::string fault;
    const auto libraries = ReadWithOlefile(a, fault);
    EXPECT_TRUE(fault.empty()) << fault;
    for (int n = 0; n < LvLibrarian::kStandardCount; ++n) {
        const Library& library = libraries.at(LvLibrarian::LibraryName(n));
        // Indexing gives 0 for a library that no object belongs to, so its file must be there and
        // hold no entry.
        EXPECT_EQ(library.entries.size(), perLibrary[n]) << LvLibrarian::LibraryName(n);
        for (const Entry& entry : library.entries) {
            ASSERT_TRUE(objects.count(entry.objectId)) << entry.name;
            EXPECT_EQ(entry.name, objects.at(entry.objectId)->commonName);
            EXPECT_EQ(entry.small, 394u) << entry.name;
            EXPECT_EQ(entry.color, 818u) << entry.name;
        }
    }
    // Once more in a process of its own, with other addresses and another
    // heap: nothing of either may reach the files.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The child's home, settings and data folders all lie in an empty test folder, so what it
    // finds or leaves there does not touch the user's own.
    const std::string home = NewFolder("Home").string();
    const std::string child = PfTestCommandOutput("HOME='" + home + "' XDG_CONFIG_HOME='" + home +
                                                  "/config' XDG_DATA_HOME='" + home + "/data' STARTER_SYMBOLS_OUT='" +
                                                  b.string() + "' '" + self + "' 2>&1");
    // The error stream is part of the answer, so even a stray warning from the child fails here.
    ASSERT_EQ(child, "written\n");
    ASSERT_EQ(FilesIn(a), FilesIn(b));
    for (const std::string& file : FilesIn(a))
        EXPECT_TRUE(FileBytes(a / file) == FileBytes(b / file)) << file;
}

} // namespace
