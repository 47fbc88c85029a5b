// The library manager with real library files: loading the object ids, the
// whole upgrade with its progress window, the conversion that keeps symbols
// it cannot convert, and the lookups that open a library for one symbol.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/LvLibrarian.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "core/symbols/tests/LvFakeHost.h"
#include "platform/PfCompoundFileWriter.h"
#include "tests/support/platform/PfTestFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPathSymbol = 33;

class LvLibrarianFiles : public KtSlbFixture {
protected:
    void SetUp() override
    {
        KtSlbFixture::SetUp();
        m_library = Path("Symbols");
        fs::create_directories(m_library);
        KtIni::SetString(kPathSymbol, m_library.c_str(), false);
        m_librarian.SetHost(&m_host);
        for (int n = 0; n < LvLibrarian::kStandardCount; ++n)
            ASSERT_TRUE(KtSlb::CreateEmpty(Lib(LvLibrarian::LibraryName(n)).c_str())) << n;
    }

    std::string Lib(const std::string& name) const { return m_library + "/" + name; }

    // Replaces a library by one of the named symbols with the given ids.
    void Library(const std::string& name, const std::vector<std::pair<std::string, int>>& symbols)
    {
        const std::string path = Lib(name);
        fs::remove(path);
        ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        ASSERT_TRUE(library.Lock());
        for (const auto& [symbol, id] : symbols)
            ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define(symbol, id), false), KT_STATUS_OK) << symbol;
        ASSERT_TRUE(library.Unlock());
    }

    // A library of an older directory layout without symbols, written by hand.
    void OldEmptyLibrary(const std::string& name, uint16_t version)
    {
        fs::remove(Lib(name));
        ASSERT_TRUE(WriteRaw(Lib(name), {{"Version", VersionRecord(version)}, {"Directory", {}}}));
    }

    std::string m_library;
    LvFakeHost m_host;
    LvLibrarian m_librarian{nullptr};
};

std::vector<std::string> Names(const std::string& path)
{
    KtSlbRO library(path);
    std::vector<std::string> names;
    for (int i = 0; i < library.GetCount(); ++i)
        names.push_back(library.Name(i));
    return names;
}

TEST_F(LvLibrarianFiles, LoadingReadsTheIdsOfEveryLibraryAndReportsTheTotal)
{
    Library("Tree - Deciduous.slb", {{"Oak", 101}, {"Maple", 102}});
    Library("Pool.slb", {{"Spa", -1}});
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    ASSERT_TRUE(m_librarian.LoadLibraries());
    EXPECT_TRUE(fs::exists(Lib("User.slb")));
    HvIntArray ids;
    ASSERT_EQ(m_librarian.ObjectIDs(0, ids), 2);
    EXPECT_EQ(ids[0], 101);
    EXPECT_EQ(ids[1], 102);
    // Every library up to the user library reaches the object index; the
    // phantom libraries are not loaded.
    EXPECT_EQ(m_host.indexed.size(), 34u);
    EXPECT_EQ(m_host.indexed[0], (std::vector<int>{101, 102}));
    EXPECT_EQ(m_host.indexed[24], (std::vector<int>{-1}));
    EXPECT_EQ(m_host.indexed.count(m_librarian.SearchLibrary()), 0u);
    // The total is told also when it is 0, as a warning without a box.
    EXPECT_NE(m_out.macro.find("There are total of 0 symbols in the Symbol Libraries that are not in the object "
                               "database."),
              std::string::npos)
        << m_out.macro;
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(m_librarian.MissingCount(), 0);
}

// A library of an older layout has no object ids: they come from the
// catalogue by symbol name, and the symbols it does not know are told.
TEST_F(LvLibrarianFiles, AnOlderLibraryTakesItsIdsFromTheCatalogue)
{
    for (const char* name : {"Deck.slb", "Door.slb"}) {
        Bytes directory;
        Append(directory, Entry512("Oak", "Tree", "An oak", 0));
        Append(directory, Entry512("Elm", "Tree", "An elm", 0));
        fs::remove(Lib(name));
        ASSERT_TRUE(WriteRaw(Lib(name), {{"Version", VersionRecord(512)},
                                         {"Directory", directory},
                                         {"Oak/", {}},
                                         {"Oak/Halvern2D", Bytes(16, 1)},
                                         {"Oak/Bitmaps/", {}},
                                         {"Elm/", {}},
                                         {"Elm/Halvern2D", Bytes(16, 1)},
                                         {"Elm/Bitmaps/", {}}}));
    }
    m_host.catalogue["Elm"] = 55;
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    m_out.Clear();
    ASSERT_TRUE(m_librarian.LoadLibraryA(16, true));
    // Opening upgraded the file in place.
    EXPECT_EQ(KtSlbRO::ReadFileVersion(Lib("Deck.slb")), 514);
    HvIntArray ids;
    ASSERT_EQ(m_librarian.ObjectIDs(16, ids), 2);
    EXPECT_EQ(ids[0], -1);
    EXPECT_EQ(ids[1], 55);
    EXPECT_NE(m_out.macro.find("There are 1 (of 2) symbols in Deck.slb that are not in the object database."),
              std::string::npos)
        << m_out.macro;

    // None known: the library is marked without links and answers no ids.
    m_host.catalogue.clear();
    ASSERT_TRUE(m_librarian.LoadLibraryA(17, true));
    EXPECT_EQ(m_librarian.ObjectIDs(17, ids), 0);
    EXPECT_NE(m_out.macro.find("There are 2 (of 2) symbols in Door.slb"), std::string::npos);
    EXPECT_EQ(m_librarian.MissingCount(), 3);
}

// Library names are taken without regard to case, as the folder of a set
// copied from another system may spell them: a standard library stored under
// other letters is found, checked and loaded, and is no custom library.
TEST_F(LvLibrarianFiles, ALibraryStoredUnderOtherLettersIsTheStandardOne)
{
    Library("Pool.slb", {{"Spa", 31}});
    fs::rename(Lib("Pool.slb"), Lib("POOL.SLB"));
    Library("Deck.slb", {{"Bench", 41}});
    fs::rename(Lib("Deck.slb"), Lib("deck.slb"));
    ASSERT_TRUE(m_librarian.Init());
    EXPECT_EQ(m_librarian.GetLibraryCount(LvLibrarian::eWithoutUser), 33);
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    ASSERT_TRUE(m_librarian.LoadLibraries());
    HvIntArray ids;
    ASSERT_EQ(m_librarian.ObjectIDs(24, ids), 1);
    EXPECT_EQ(ids[0], 31);
    ASSERT_EQ(m_librarian.ObjectIDs(16, ids), 1);
    EXPECT_EQ(ids[0], 41);
    EXPECT_FALSE(fs::exists(Lib("Pool.slb")));
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(LvLibrarianFiles, AMissingLibraryEndsTheLoadingButNotThePhantoms)
{
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    EXPECT_TRUE(m_librarian.LoadLibraryA(m_librarian.SearchLibrary(), true));
    EXPECT_TRUE(m_librarian.LoadLibraryA(m_librarian.FavoritesLibrary(), true));
    EXPECT_FALSE(m_librarian.LoadLibraryA(m_librarian.AssembliesLibrary(), true));
    fs::remove(Lib("Door.slb"));
    m_out.boxes.clear();
    EXPECT_FALSE(m_librarian.LoadLibraries());
}

// A user library that is a pipe or a folder is no library: the loading
// neither waits on it nor replaces it, and ends after telling it.
TEST_F(LvLibrarianFiles, AUserLibraryThatIsNoFileEndsTheLoadingWithoutWaiting)
{
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    ASSERT_EQ(::mkfifo(Lib("User.slb").c_str(), 0600), 0);
    bool loaded = true;
    EXPECT_TRUE(PfTestReturnsWhileFifoWaits(Lib("User.slb"), [&] { loaded = m_librarian.LoadLibraries(); }));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(fs::is_fifo(Lib("User.slb")));

    fs::remove(Lib("User.slb"));
    fs::create_directory(Lib("User.slb"));
    EXPECT_FALSE(m_librarian.LoadLibraries());
    EXPECT_TRUE(fs::is_directory(Lib("User.slb")));
}

TEST_F(LvLibrarianFiles, SymbolNamesAndTypesComeFromTheObjectsLibrary)
{
    Library("Shrub - Cacti.slb", {{"Agave", 7}, {"Saguaro", 8}});
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    m_host.libraryOf[8] = 2;
    m_host.indexOf[8] = 1;
    EXPECT_EQ(m_librarian.SymbolName(8), "Saguaro");
    EXPECT_EQ(m_librarian.SymbolType(8), "Tree");
    EXPECT_EQ(m_librarian.SymbolName(9), "");
    fs::remove(Lib("Shrub - Cacti.slb"));
    EXPECT_EQ(m_librarian.SymbolName(8), "");
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(LvLibrarianFiles, CopySymbolsSkipsObjectsTheTargetHolds)
{
    Library("Shrub - Cacti.slb", {{"Agave", 7}, {"Saguaro", 8}, {"Yucca", 9}});
    Library("Search.slb", {{"Saguaro", 8}});
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    KtSlb target;
    ASSERT_TRUE(target.Open(HvFile(Lib("Search.slb")), false));
    HvIntArray symbols;
    symbols.Add(2);
    symbols.Add(1);
    symbols.Add(0);
    EXPECT_TRUE(m_librarian.CopySymbols(target, 2, symbols, true));
    target.Close();
    EXPECT_EQ(Names(Lib("Search.slb")), (std::vector<std::string>{"Saguaro", "Yucca", "Agave"}));
    EXPECT_FALSE(m_librarian.CopySymbols(target, m_librarian.SearchLibrary(), symbols, true));
    EXPECT_FALSE(m_librarian.CopySymbols(target, -1, symbols, true));
}

// A symbol that cannot be read again stays as it was stored; the others are
// written in the current format in their places.
TEST_F(LvLibrarianFiles, ConversionKeepsSymbolsItCannotConvert)
{
    Library("Deck.slb", {{"S0", 1}, {"S1", 2}, {"S2", 3}, {"S3", 4}, {"S4", 5}, {"S5", 6}, {"S6", 7}, {"S7", 8}});
    const std::string path = Lib("Deck.slb");
    const Bytes garbage(48, 0x5A);
    {
        KtSlbRO library(path);
        ASSERT_EQ(library.GetCount(), 8);
        const std::string third = library.Storage(2), seventh = library.Storage(6);
        library.Close();
        PfCompoundFileWriter writer;
        ASSERT_EQ(writer.Lock(path), PfStorageStatus::Ok);
        ASSERT_EQ(writer.WriteStream({third, "Halvern2D"}, garbage), PfStorageStatus::Ok);
        ASSERT_EQ(writer.WriteStream({seventh, "Halvern2D"}, garbage), PfStorageStatus::Ok);
        ASSERT_EQ(writer.Unlock(), PfStorageStatus::Ok);
    }
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    m_out.Clear();
    EXPECT_TRUE(m_librarian.UpdateVersion(HvFile(path)));
    EXPECT_EQ(Names(path), (std::vector<std::string>{"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7"}));
    KtSlbRO library(path);
    for (int i : {2, 6}) {
        Bytes stored;
        ASSERT_TRUE(ReadRaw(path, {library.Storage(i), "Halvern2D"}, stored)) << i;
        EXPECT_EQ(stored, garbage) << i;
    }
    auto scratch = NewDrawing();
    EXPECT_NE(library.LoadSymbol(scratch.get(), 7, KtSlbRO::eOpNone), nullptr);
    EXPECT_NE(m_out.macro.find("2 of the 8 symbols in Deck.slb could not be converted"), std::string::npos)
        << m_out.macro;
}

// Four outdated libraries: the question, the backup, the conversion with its
// progress window, then the loading; the frame takes no input meanwhile.
TEST_F(LvLibrarianFiles, FourOutdatedLibrariesAreUpgradedBeforeLoading)
{
    for (const char* name : {"Deck.slb", "Door.slb"})
        OldEmptyLibrary(name, 512);
    for (const char* name : {"Pool.slb", "Window.slb"})
        OldEmptyLibrary(name, 513);
    Library("Tree - Deciduous.slb", {{"Oak", 101}});
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    m_out.Clear();
    ASSERT_TRUE(m_librarian.LoadLibraries());
    ASSERT_GE(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("need updating to the latest version"), std::string::npos);
    for (const char* name : {"Deck.slb", "Door.slb", "Pool.slb", "Window.slb", "Tree - Deciduous.slb", "User.slb"})
        EXPECT_EQ(KtSlbRO::ReadFileVersion(Lib(name)), 514) << name;
    EXPECT_EQ(KtSlbRO::ReadFileVersion(m_library + "/Backup/Deck.slb"), 512);
    EXPECT_EQ(Names(Lib("Tree - Deciduous.slb")), (std::vector<std::string>{"Oak"}));
    // The progress window: opened with the title, both phases, the bar at 100
    // at each phase's last step, closed.
    const std::vector<std::string>& p = m_out.progress;
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), "window Vozuruz Symbol Library Conversion to New Format");
    EXPECT_NE(std::find(p.begin(), p.end(),
                        "window Backing up symbol libraries... | Copying (34 of 34) User.slb | 100"),
              p.end());
    EXPECT_NE(std::find(p.begin(), p.end(),
                        "window Updating symbol libraries... | Converting (34 of 34) User.slb | 100"),
              p.end());
    EXPECT_EQ(p.back(), "window closed");
    EXPECT_EQ(m_out.windows, (std::vector<std::string>{"disable other", "enable other"}));
    EXPECT_EQ(m_host.processesEnded, 1);
    EXPECT_EQ(m_host.indexed.size(), 34u);
}

// A second upgrade keeps the first one's backup: the files as they were
// before each upgrade are both in the backup folder, the older numbered, and
// an upgraded library keeps its owner, group and mode.
TEST_F(LvLibrarianFiles, ASecondUpgradeKeepsTheFirstBackup)
{
    const bool superuser = ::geteuid() == 0;
    for (int round : {1, 2}) {
        SCOPED_TRACE(round);
        const uint16_t version = round == 1 ? 512 : 513;
        for (const char* name : {"Deck.slb", "Door.slb", "Pool.slb", "Window.slb"}) {
            OldEmptyLibrary(name, version);
            if (superuser) {
                ASSERT_EQ(::chown(Lib(name).c_str(), 4321, 8765), 0);
            }
            ASSERT_EQ(::chmod(Lib(name).c_str(), 0664), 0);
        }
        // Each start builds its own list.
        LvLibrarian librarian{nullptr};
        librarian.SetHost(&m_host);
        ASSERT_TRUE(librarian.Init());
        ASSERT_TRUE(librarian.AreLibrariesExisting(m_library.c_str()));
        m_out.Clear();
        ASSERT_TRUE(librarian.LoadLibraries());
        for (const char* name : {"Deck.slb", "Door.slb", "Pool.slb", "Window.slb"}) {
            EXPECT_EQ(KtSlbRO::ReadFileVersion(Lib(name)), 514) << name;
            struct stat st {};
            ASSERT_EQ(::stat(Lib(name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
            if (superuser) {
                EXPECT_EQ(st.st_uid, 4321u) << name;
                EXPECT_EQ(st.st_gid, 8765u) << name;
            }
        }
    }
    EXPECT_EQ(KtSlbRO::ReadFileVersion(m_library + "/Backup/Deck.slb"), 513);
    EXPECT_EQ(KtSlbRO::ReadFileVersion(m_library + "/Backup/Deck.slb.1"), 512);
    EXPECT_EQ(KtSlbRO::ReadFileVersion(m_library + "/Backup/Window.slb.1"), 512);
    EXPECT_FALSE(fs::exists(m_library + "/Backup/Deck.slb.2"));
}

// Three outdated libraries need no upgrade of the whole set: no question of
// it, no backup; each one is brought up to date as it is loaded, after its
// own question.
TEST_F(LvLibrarianFiles, ThreeOutdatedLibrariesAreEachAskedForAsTheyLoad)
{
    OldEmptyLibrary("Deck.slb", 512);
    OldEmptyLibrary("Door.slb", 513);
    OldEmptyLibrary("Pool.slb", 513);
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    m_out.Clear();
    ASSERT_TRUE(m_librarian.LoadLibraries());
    std::vector<std::string> texts;
    for (const PfMessageRequest& box : m_out.boxes)
        texts.push_back(box.text);
    const std::string folder = m_library + "\\";
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Do you want to update " + folder + "Deck.slb to a version 2.0 symbol library?",
                         "Do you want to update " + folder + "Door.slb to a version 2.0 symbol library?",
                         "Do you want to update " + folder + "Pool.slb to a version 2.0 symbol library?"}));
    for (const char* name : {"Deck.slb", "Door.slb", "Pool.slb"})
        EXPECT_EQ(KtSlbRO::ReadFileVersion(Lib(name)), 514) << name;
    EXPECT_FALSE(fs::exists(m_library + "/Backup"));
    EXPECT_TRUE(m_out.progress.empty());
}

TEST_F(LvLibrarianFiles, ACancelledUpgradeEndsTheStartWithTheLibrariesUnchanged)
{
    for (const char* name : {"Deck.slb", "Door.slb", "Pool.slb", "Window.slb"})
        OldEmptyLibrary(name, 512);
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    m_out.Clear();
    m_out.answer = PfMessageAnswer::Cancel;
    EXPECT_FALSE(m_librarian.LoadLibraries());
    EXPECT_EQ(KtSlbRO::ReadFileVersion(Lib("Deck.slb")), 512);
    EXPECT_FALSE(fs::exists(m_library + "/Backup"));
    EXPECT_EQ(m_out.windows, (std::vector<std::string>{"disable other", "enable other"}));
}

} // namespace

namespace {

// Another program's save of a library: written beside it, renamed over it.
void ReplaceAsAnotherProgram(const std::string& from, const std::string& path)
{
    fs::copy_file(from, path + ".new", fs::copy_options::overwrite_existing);
    fs::rename(path + ".new", path);
}

} // namespace

// Loading after this program's own write gives what it wrote; after
// another program's replacement it gives the new file's ids.
TEST_F(LvLibrarianFiles, LoadingFollowsTheLastWriteOfThisOrAnotherProgram)
{
    const std::string name = LvLibrarian::LibraryName(5);
    Library(name, {{"Oak", 11}, {"Elm", 12}});
    ASSERT_TRUE(m_librarian.Init());
    ASSERT_TRUE(m_librarian.AreLibrariesExisting(m_library.c_str()));
    HvIntArray ids;
    ASSERT_TRUE(m_librarian.LoadLibraryA(5, true));
    ASSERT_EQ(m_librarian.ObjectIDs(5, ids), 2);
    EXPECT_EQ(ids[0], 11);
    EXPECT_EQ(ids[1], 12);
    {
        // This program's change of an id.
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(Lib(name)), false));
        ASSERT_TRUE(library.SetObjectID(1, 42));
    }
    ASSERT_TRUE(m_librarian.LoadLibraryA(5, true));
    ASSERT_EQ(m_librarian.ObjectIDs(5, ids), 2);
    EXPECT_EQ(ids[0], 11);
    EXPECT_EQ(ids[1], 42);
    // Another program's library of three takes its place.
    const std::string other = Path("Other.slb");
    ASSERT_TRUE(KtSlb::CreateEmpty(other.c_str()));
    {
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(other), false));
        ASSERT_TRUE(library.Lock());
        for (const auto& [symbol, id] : std::vector<std::pair<std::string, int>>{{"Ash", 7}, {"Yew", 8}, {"Fir", 9}})
            ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define(symbol, id), false), KT_STATUS_OK);
        ASSERT_TRUE(library.Unlock());
    }
    ReplaceAsAnotherProgram(other, Lib(name));
    ASSERT_TRUE(m_librarian.LoadLibraryA(5, true));
    ASSERT_EQ(m_librarian.ObjectIDs(5, ids), 3);
    EXPECT_EQ(ids[0], 7);
    EXPECT_EQ(ids[2], 9);
}
