// The library report: its sections line by line against text written by hand
// (flag names, invalid bits, case-blind mismatches, white entities and the
// colour lines), the library the symbols page shows, a second run replacing
// the first whole, and the failures that write nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/LvLibrarian.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "core/symbols/tests/LvFakeHost.h"

namespace fs = std::filesystem;

namespace {

// Index of the setting in which SetUp stores the library folder. The log folder goes under
// kPathLog, which this file takes from the headers instead of declaring it.
constexpr int kPathSymbol = 33;

// The catalogue side of the report: objects by library with their
// categories, subcategories and common names.
class ReportHost : public LvFakeHost {
public:
    // The tests fill this by position, so the order of the members counts: {0, 1, 11, "Oak"} is
    // library 0, category 1, subcategory 11, common name Oak.
    struct Object {
        int library;
        int category;
        int subcategory;
        std::string common;
    };
    // Walks the map, so the ids come out ascending whatever order a test lists them in; the
    // expected object list Oak, Maple, White Birch, Ash relies on that. The array is emptied
    // first, so ids left from an earlier call do not mix in.
    int LibraryObjects(int library, HvIntArray& ids) override
    {
        ids.RemoveAll();
        for (const auto& [id, o] : objects)
            if (o.library == library)
                ids.Add(id);
        return ids.GetSize();
    }
    // The count comes before operator[] because operator[] would insert a missing id. An entry
    // made that way has library 0, so asking about the unknown 999 would add it to the objects
    // LibraryObjects gives for library 0.
    int ObjectCategory(int id) override { return objects.count(id) ? objects[id].category : -1; }
    int ObjectSubcategory(int id) override { return objects.count(id) ? objects[id].subcategory : -1; }
    std::string CategoryName(int c) override { return c == 1 ? "Tree" : c == 2 ? "Shrub" : "?"; }
    std::string SubcategoryName(int s) override { return "Sub " + std::to_string(s); }
    // An unknown id has an empty common name, which is why Elm (999) appears among the mismatches
    // with nothing in the right-hand column.
    std::string CommonName(int id) override { return objects.count(id) ? objects[id].common : std::string(); }
    int SymbolPageLibrary() override { return pageLibrary; }

    std::map<int, Object> objects;
    // What SymbolPageLibrary answers when Report gets -1. The value -1 here stands for a page that
    // shows no library.
    int pageLibrary = -1;
};

class LvLibrarianReportTest : public KtSlbFixture {
protected:
    // The order matters: the settings, the host and the library files are in place before Init and
    // AreLibrariesExisting run. Both are asserted here, so each test starts with a librarian that
    // has accepted the folder.
    void SetUp() override
    {
        KtSlbFixture::SetUp();
        m_library = Path("Symbols");
        // The log folder is only named, not created. Tests rely on this to see whether Report
        // makes it, and one puts a plain file at this path.
        m_log = Path("Log");
        fs::create_directories(m_library);
        KtIni::SetString(kPathSymbol, m_library.c_str(), false);
        KtIni::SetString(kPathLog, m_log.c_str(), false);
        m_librarian.SetHost(&m_host);
        // Every standard library exists as an empty file, and a test then replaces or removes just
        // the one it is about.
        for (int n = 0; n < LvLibrarian::kStandardCount; ++n)
            ASSERT_TRUE(KtSlb::CreateEmpty(Lib(LvLibrarian::LibraryName(n)).c_str())) << n;
        ASSERT_TRUE(m_librarian.Init());
        ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    }

    std::string Lib(const std::string& name) const { return m_library + "/" + name; }
    std::string Log(const std::string& name) const { return m_log + "/" + name; }

    // A definition holding the entities given, each line coloured after it
    // joined the symbol (the pen is a row of the drawing's pen table).
    KtDbSymbol* Symbol(const std::string& name, int32_t objectId, const std::vector<int32_t>& colours)
    {
        auto* s = new KtDbSymbol;
        s->SetName(name.c_str());
        s->SetType("Tree");
        s->SetDescription(("About " + name).c_str());
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a pointer.
        EXPECT_GE(s->AddToDwg(m_dwg->EntityHost(), nullptr, 0), 0) << name;
        for (int32_t colour : colours) {
            auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
            s->GetEntList(kSymList2D)->Add(line, true);
            // A colour of -1 means the line keeps the pen it got on joining the list; it is still
            // an entity of the symbol and counts in the report.
            if (colour != -1)
                line->SetPenColor(colour);
        }
        s->SetObjectID(objectId);
        return s;
    }
    // Builds the library in two passes. KtSlb first writes it normally, then the streams are read
    // back raw, the flags are patched, and a new file is written from the Version, the Directory
    // and the Halvern2D stream of each symbol. Both vectors run in parallel: flags[i] belongs to
    // the symbol added i-th.
    void Write(const std::string& name, const std::vector<KtDbSymbol*>& symbols, const std::vector<uint32_t>& flags)
    {
        const std::string path = Lib(name);
        fs::remove(path);
        ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        ASSERT_TRUE(library.Lock());
        for (KtDbSymbol* s : symbols)
            ASSERT_EQ(library.AddSymbol(m_dwg.get(), s, false), KT_STATUS_OK) << s->Name();
        ASSERT_TRUE(library.Unlock());
        library.Close();
        // Flags as stored, invalid bits too: written into the directory by hand.
        Bytes directory;
        ASSERT_TRUE(ReadRaw(path, {"Directory"}, directory));
        // One directory record takes 200 bytes, so this also proves that there is exactly one flag
        // value per symbol before any offset is computed from it.
        ASSERT_EQ(directory.size(), 200 * flags.size());
        // The flags are a 32-bit little-endian value at byte 192 of a record; for the third symbol
        // (i = 2) that is 200 * 2 + 192 = byte 592 of the stream.
        for (size_t i = 0; i < flags.size(); ++i)
            Le32(directory, 200 * i + 192, flags[i]);
        Bytes version;
        ASSERT_TRUE(ReadRaw(path, {"Version"}, version));
        std::vector<std::pair<std::string, Bytes>> nodes = {{"Version", version}, {"Directory", directory}};
        std::vector<std::string> storages;
        {
            // Storage names are asked of the library and not derived from the symbol names. The
            // inner block ends the reader's life before the file is removed and written again.
            KtSlbRO written(path);
            for (int i = 0; i < written.GetCount(); ++i)
                storages.push_back(written.Storage(i));
        }
        for (const std::string& storage : storages) {
            Bytes data;
            ASSERT_TRUE(ReadRaw(path, {storage, "Halvern2D"}, data)) << storage;
            // A name ending in a slash makes the storage itself; it is listed ahead of the stream
            // that lies in it.
            nodes.push_back({storage + "/", {}});
            nodes.push_back({storage + "/Halvern2D", data});
        }
        fs::remove(path);
        ASSERT_TRUE(WriteRaw(path, nodes));
    }
    // Binary mode gives the bytes as stored, so the check for carriage returns sees what was
    // written. A file that cannot be opened reads as an empty string, which then fails the
    // comparison with the expected text.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_library, m_log;
    // Declared before the librarian, which keeps a pointer to it: members are destroyed in reverse
    // order, so the host outlives the librarian.
    ReportHost m_host;
    LvLibrarian m_librarian{nullptr};
};

// The report of "Tree - Deciduous.slb" (library 0) written by hand from the
// report's layout: Oak (object 101, lines in colours 1, 7, 7, 0, -1),
// MAPLE (102, its common name "Maple", one line of colour 0), Birch (103,
// common name "White Birch", no entities but flags 0x3), Elm (object 999
// not in the catalogue, flags 0x10 | 0x08000000); object 104 "Ash" has no
// symbol.
TEST_F(LvLibrarianReportTest, TheSectionsLineByLine)
{
    // Subcategory 11 is shared by objects 101 and 103 and must be listed once. Object 200 belongs
    // to library 3, so neither Lilac nor subcategory 20 may appear.
    m_host.objects = {{101, {0, 1, 11, "Oak"}},
                      {102, {0, 1, 12, "Maple"}},
                      {103, {0, 2, 11, "White Birch"}},
                      {104, {0, 1, 13, "Ash"}},
                      {200, {3, 2, 20, "Lilac"}}};
    // The position in the list is the index printed in brackets. Flags 0x3 yield two names, while
    // 0x10 is bit 4, which the mask 0x0C00000F (bits 0 to 3, 26 and 27) does not contain, so Elm
    // gets the invalid-bit line.
    Write("Tree - Deciduous.slb",
          {Symbol("Oak", 101, {1, 7, 7, 0, -1}), Symbol("MAPLE", 102, {0}), Symbol("Birch", 103, {}),
           Symbol("Elm", 999, {1})},
          {0, 0x08000000, 0x3, 0x10});
    ASSERT_TRUE(m_librarian.Report(0));

    // Oak shows the colour rules: its two lines of colour 7 give two WHITE lines ahead of its own
    // line, the count 5 takes in every entity, and the colour list names 1 and 7 once each,
    // leaving out 0 and -1. MAPLE is absent from the mismatches because it differs from Maple only
    // in case.
    const std::string expected =
        "Report of Tree - Deciduous.slb\n"
        "\n"
        "Categories Referenced by Some Object\n"
        "[  0]   1 Tree\n"
        "[  1]   2 Shrub\n"
        "\n"
        "Subcategories Referenced by Some Object\n"
        "[  0]  11 Sub 11\n"
        "[  1]  12 Sub 12\n"
        "[  2]  13 Sub 13\n"
        "\n"
        "Symbols Not Available, i.e. in database but not library\n"
        "[  0] 104 Ash\n"
        "\n"
        "Symbols Name and Common Name Mismatches\n"
        "Index Symbol Name                                    !=  Common Name\n"
        "[  2] Birch                                              White Birch\n"
        "[  3] Elm                                                \n"
        "\n"
        "All Objects in Database assigned to this PlannerSLB\n"
        "Oak\n"
        "Maple\n"
        "White Birch\n"
        "Ash\n"
        "\n"
        "Symbol Library Index (aka directory)\n"
        "\n"
        "           Flags Name                                                Storage                         Type  "
        "           Description\n"
        "[  0] 0x00000000 Oak                                                 Oak                             Tree  "
        "           About Oak\n"
        "[  1] 0x08000000 MAPLE                                               MAPLE                           Tree  "
        "           About MAPLE\n"
        "SLBF_NO2DGEOM\n"
        "[  2] 0x00000003 Birch                                               Birch                           Tree  "
        "           About Birch\n"
        "SLBF_CUSTOMBMP,SLBF_DRAWINSERT,\n"
        "[  3] 0x00000010 Elm                                                 Elm                             Tree  "
        "           About Elm\n"
        "Invalid bit set in flag 0x00000010 valid mask 0x0C00000F\n"
        "\n"
        "\n"
        "Non-Black Entity Information\n"
        "\n"
        "        ID ### Symbol Name\n"
        "   WHITE Line\n"
        "   WHITE Line\n"
        "[  0]  101   5 Oak\n"
        "               Colors[  0]   1 Red              RGB(255,  0,  0) HLS(  0,128,255)\n"
        "               Colors[  1]   7 White            RGB(255,255,255) HLS(  0,255,  0)\n"
        "[  1]  102   1 MAPLE\n"
        "[  2]  103   0 Birch\n"
        "[  3]  999   1 Elm\n"
        "               Colors[  0]   1 Red              RGB(255,  0,  0) HLS(  0,128,255)\n";
    EXPECT_EQ(Read(Log("Tree - Deciduous.log")), expected);
}

TEST_F(LvLibrarianReportTest, MinusOneReportsTheSymbolsPagesLibraryOrNothing)
{
    m_host.pageLibrary = -1;
    EXPECT_FALSE(m_librarian.Report(-1));
    // The refusal must come before any folder is made; SetUp left the path free, so its presence
    // would show that Report had begun to write.
    EXPECT_FALSE(fs::exists(m_log));

    m_host.pageLibrary = 3; // "Shrub - Deciduous.slb", empty
    ASSERT_TRUE(m_librarian.Report(-1));
    // With no objects and no symbols each section still prints its heading, and the column titles
    // stay too.
    EXPECT_EQ(Read(Log("Shrub - Deciduous.log")),
              "Report of Shrub - Deciduous.slb\n\nCategories Referenced by Some Object\n"
              "\nSubcategories Referenced by Some Object\n"
              "\nSymbols Not Available, i.e. in database but not library\n"
              "\nSymbols Name and Common Name Mismatches\n"
              "Index Symbol Name                                    !=  Common Name\n"
              "\nAll Objects in Database assigned to this PlannerSLB\n"
              "\nSymbol Library Index (aka directory)\n\n"
              "           Flags Name                                                Storage                         "
              "Type             Description\n"
              "\n\nNon-Black Entity Information\n\n"
              "        ID ### Symbol Name\n");
}

TEST_F(LvLibrarianReportTest, ASecondRunReplacesTheFirstWhole)
{
    m_host.objects = {{101, {0, 1, 11, "Oak"}}, {102, {0, 1, 12, "Maple"}}};
    Write("Tree - Deciduous.slb", {Symbol("Oak", 101, {}), Symbol("Maple", 102, {})}, {0, 0});
    ASSERT_TRUE(m_librarian.Report(0));
    // Kept as text, because the second run replaces the file it came from.
    const std::string first = Read(Log("Tree - Deciduous.log"));
    EXPECT_NE(first.find("Maple\n"), std::string::npos);

    Write("Tree - Deciduous.slb", {Symbol("Oak", 101, {})}, {0});
    // The object has to go together with the symbol; left in the catalogue, Maple would still be
    // printed as an object without a symbol.
    m_host.objects.erase(102);
    ASSERT_TRUE(m_librarian.Report(0));
    const std::string second = Read(Log("Tree - Deciduous.log"));
    EXPECT_EQ(second.find("Maple"), std::string::npos);
    // The second text is shorter on purpose: writing over the old file without cutting it would
    // leave the end of the first report behind.
    EXPECT_LT(second.size(), first.size());
    EXPECT_EQ(second.find('\r'), std::string::npos);
    // Nothing else beside it: no temporary file left by the replacement.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(m_log))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(LvLibrarianReportTest, ALibraryThatDoesNotOpenGivesTheFirstLineOnly)
{
    // Removed only after SetUp has checked the folder, so the librarian still lists the library
    // and the failure comes when Report opens it. The call still returns true.
    fs::remove(Lib("Door.slb"));
    const int door = m_librarian.FindLibrary("Door.slb", LvLibrarian::eWithoutPhantoms);
    // Guards the meaning of the next call, since -1 would report the library of the symbols page
    // instead.
    ASSERT_GE(door, 0);
    ASSERT_TRUE(m_librarian.Report(door));
    EXPECT_EQ(Read(Log("Door.log")), "Report of Door.slb\n");
}

TEST_F(LvLibrarianReportTest, IndexesOutsideTheListThrow)
{
    // The count of all libraries is the first index past the end, and -2 the first below the
    // special value -1.
    EXPECT_THROW(m_librarian.Report(m_librarian.GetLibraryCount(LvLibrarian::eWithAll)), std::invalid_argument);
    EXPECT_THROW(m_librarian.Report(-2), std::invalid_argument);
}

TEST_F(LvLibrarianReportTest, AnUnwritableLogFolderGivesFalseAndKeepsTheOldReport)
{
    fs::create_directories(m_log);
    {
        std::ofstream old(Log("Door.log"));
        old << "old report\n";
    }
    // Mode 0500 forbids adding or renaming entries, yet the existing Door.log could still be
    // rewritten in place. False is therefore expected only because the new report has to enter the
    // folder as a new entry. Root ignores the mode, hence the skip below.
    ASSERT_EQ(::chmod(m_log.c_str(), 0500), 0);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    const int door = m_librarian.FindLibrary("Door.slb", LvLibrarian::eWithoutPhantoms);
    EXPECT_FALSE(m_librarian.Report(door));
    ::chmod(m_log.c_str(), 0700);
    EXPECT_EQ(Read(Log("Door.log")), "old report\n");
}

// A report that cannot be put in place (a folder holds its name) fails and
// leaves no temporary file behind.
TEST_F(LvLibrarianReportTest, AReportThatCannotBePutInPlaceGivesFalse)
{
    // This also creates the log folder itself. A file cannot be renamed over a directory, so the
    // last step of the replacement fails.
    fs::create_directories(Log("Door.log"));
    const int door = m_librarian.FindLibrary("Door.slb", LvLibrarian::eWithoutPhantoms);
    EXPECT_FALSE(m_librarian.Report(door));
    EXPECT_TRUE(fs::is_directory(Log("Door.log")));
    int entries = 0;
    // Counts entries of every kind, so the one expected is the Door.log folder and a leftover
    // temporary file would make two.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_log))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// A log folder setting naming a file: no folder can be made, nothing is written.
TEST_F(LvLibrarianReportTest, ALogFolderThatIsAFileGivesFalse)
{
    {
        std::ofstream file(m_log);
        file << "not a folder";
    }
    const int door = m_librarian.FindLibrary("Door.slb", LvLibrarian::eWithoutPhantoms);
    EXPECT_FALSE(m_librarian.Report(door));
    EXPECT_EQ(Read(m_log), "not a folder");
}

TEST_F(LvLibrarianReportTest, AMissingLogFolderIsMade)
{
    // Removing a path that does not exist is no error, so the starting condition holds whether or
    // not the folder was made before.
    fs::remove_all(m_log);
    const int door = m_librarian.FindLibrary("Door.slb", LvLibrarian::eWithoutPhantoms);
    ASSERT_TRUE(m_librarian.Report(door));
    EXPECT_TRUE(fs::is_regular_file(Log("Door.log")));
}

} // namespace

namespace {

// A symbol holding an insert of another is said to need exploding, below its
// own line.
TEST_F(LvLibrarianReportTest, ANestedSymbolIsNamedBelowItsLine)
{
    KtDbSymbol* oak = Symbol("Oak", 101, {});
    KtDbSymbol* hedge = Symbol("Hedge", 102, {});
    auto* insert = new KtDbInsert();
    // The insert refers to the other symbol by name only. It is itself an entity, so Hedge is
    // counted with 1 while Oak has 0.
    insert->setName("Oak");
    hedge->GetEntList(kSymList2D)->Add(insert, true);
    Write("Tree - Deciduous.slb", {oak, hedge}, {0, 0});
    ASSERT_TRUE(m_librarian.Report(0));
    const std::string report = Read(Log("Tree - Deciduous.log"));
    // Only the end of the report is compared, as the entity section comes last and the earlier
    // sections do not matter here.
    const std::string tail = "        ID ### Symbol Name\n"
                             "[  0]  101   0 Oak\n"
                             "[  1]  102   1 Hedge\n"
                             "                     'Hedge' is nested and needs exploded\n";
    // Without this check the unsigned subtraction below would wrap for a short report and substr
    // would throw.
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

} // namespace
