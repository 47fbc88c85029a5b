// The application's commands that run without a window: compacting the three
// databases (the files left, and nothing changed by a failure), the message
// that names the running programs, and starting programs and documents with
// their arguments unchanged.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/CompactDatabases.h"
#include "photo/shell/ProgramLaunch.h"
#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace fs = std::filesystem;
using namespace pictavo;

namespace {

constexpr int kRows = 400, kKept = 40;

// A database of kRows rows of which all but kKept were deleted: the file
// keeps the deleted rows' pages until it is compacted.
void MakeDatabase(const std::string& path, int tag)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table t (id integer primary key, tag integer, body blob)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const std::string sql = "insert into t (tag, body) values (" + std::to_string(tag) + ", zeroblob(2000))";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const std::string drop = "delete from t where id > " + std::to_string(kKept);
    ASSERT_EQ(sqlite3_exec(db, drop.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The rows and the tag of a database file, read by the engine itself; -1
// when it is no database.
std::pair<int, int> RowsAndTag(const std::string& path)
{
    sqlite3* db = nullptr;
    std::pair<int, int> result{-1, -1};
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "select count(*), max(tag) from t", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            result = {sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)};
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CompactFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < kCompactedDatabases.size(); ++i) {
            ASSERT_NO_FATAL_FAILURE(MakeDatabase(Path(kCompactedDatabases[i]), 10 + int(i)));
            before[i] = Bytes(Path(kCompactedDatabases[i]));
        }
    }
    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }

    PfTestFolder folder{"pictavo-compact"};
    std::string before[3];
};

// Compacts folder in this process with files limited to limit bytes, then
// ends it: status 0 when the first safety copy failed, naming its database.
[[noreturn]] void CompactWithFilesOfAtMost(const std::string& folder, rlim_t limit)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const CompactResult result = CompactDatabaseFiles(folder);
    std::_Exit(result.outcome == eCompactOutcome::SafetyCopyFailed && result.file == "Verdigo-Object.mdb" &&
                       !result.error.empty()
                   ? 0
                   : 1);
}

} // namespace

TEST_F(CompactFolder, EachDatabaseIsReplacedByItsCompactedCopyBesideItsSafetyAndPreviousFiles)
{
    // Files of an earlier run are replaced, not in the way.
    PfTestWriteFile(Path("Verdigo-Object.mdbC"), "left from an earlier run");
    PfTestWriteFile(Path("Verdigo-Quote.mdbB"), "left from an earlier run");
    PfTestWriteFile(Path("Before Compact of Verdigo-Greenhouse.mdb"), "left from an earlier run");
    // The folder as the settings may give it, without its trailing slash.
    const CompactResult result = CompactDatabaseFiles(folder.Path().string());
    ASSERT_EQ(result.outcome, eCompactOutcome::Compacted) << result.file << ": " << result.error;
    for (size_t i = 0; i < kCompactedDatabases.size(); ++i) {
        const std::string name = kCompactedDatabases[i];
        const std::pair<int, int> kept{kKept, 10 + int(i)};
        EXPECT_EQ(RowsAndTag(Path(name)), kept) << name;
        EXPECT_LT(fs::file_size(Path(name)), before[i].size() / 4) << name << " was not compacted";
        EXPECT_EQ(RowsAndTag(Path(kSafetyCopyPrefix + name)), kept) << name;
        EXPECT_EQ(RowsAndTag(Path(name + "B")), kept) << name;
        EXPECT_GE(fs::file_size(Path(name + "B")), before[i].size() / 2) << name << "B is not the previous file";
        EXPECT_FALSE(fs::exists(Path(name + "C"))) << name;
    }
}

TEST_F(CompactFolder, AFolderWithItsTrailingSlashIsTheSame)
{
    const CompactResult result = CompactDatabaseFiles(folder.Path().string() + "/");
    ASSERT_EQ(result.outcome, eCompactOutcome::Compacted) << result.error;
    EXPECT_LT(fs::file_size(Path("Verdigo-Quote.mdb")), before[1].size() / 4);
}

TEST_F(CompactFolder, AFailedSafetyCopyCompactsNothing)
{
    fs::remove(Path("Verdigo-Quote.mdb"));
    const CompactResult result = CompactDatabaseFiles(folder.Path().string());
    EXPECT_EQ(result.outcome, eCompactOutcome::SafetyCopyFailed);
    EXPECT_EQ(result.file, "Verdigo-Quote.mdb");
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(Bytes(Path("Verdigo-Object.mdb")), before[0]);
    EXPECT_EQ(Bytes(Path("Verdigo-Greenhouse.mdb")), before[2]);
    for (const char* name : kCompactedDatabases) {
        EXPECT_FALSE(fs::exists(Path(std::string(name) + "C"))) << name;
        EXPECT_FALSE(fs::exists(Path(std::string(name) + "B"))) << name;
    }
    const std::string text = CompactFailureText(result);
    EXPECT_NE(text.find("Error backing up the databases."), std::string::npos) << text;
    EXPECT_NE(text.find("Verdigo-Quote.mdb"), std::string::npos) << text;
    EXPECT_NE(text.find("no compact was performed."), std::string::npos) << text;
}

TEST_F(CompactFolder, ACopyThatFailsForTheLastDatabaseLeavesAllThreeAsTheyWere)
{
    // The previous-file copy of the last database cannot be written: a
    // folder with something in it stands where it would go.
    fs::create_directory(Path("Verdigo-Greenhouse.mdbB"));
    PfTestWriteFile(Path("Verdigo-Greenhouse.mdbB/keep"), "x");
    const CompactResult result = CompactDatabaseFiles(folder.Path().string());
    EXPECT_EQ(result.outcome, eCompactOutcome::CompactFailed);
    EXPECT_EQ(result.file, "Verdigo-Greenhouse.mdb");
    for (size_t i = 0; i < kCompactedDatabases.size(); ++i) {
        EXPECT_EQ(Bytes(Path(kCompactedDatabases[i])), before[i]) << kCompactedDatabases[i] << " changed";
        EXPECT_FALSE(fs::exists(Path(std::string(kCompactedDatabases[i]) + "C"))) << kCompactedDatabases[i];
    }
    EXPECT_NE(CompactFailureText(result).find("Verdigo-Greenhouse.mdb"), std::string::npos);
}

TEST_F(CompactFolder, ADatabaseThatIsNoDatabaseIsNamedAndNothingChanges)
{
    PfTestWriteFile(Path("Verdigo-Object.mdb"), std::string(4096, 'x'));
    const CompactResult result = CompactDatabaseFiles(folder.Path().string());
    EXPECT_NE(result.outcome, eCompactOutcome::Compacted);
    EXPECT_EQ(result.file, "Verdigo-Object.mdb");
    EXPECT_EQ(Bytes(Path("Verdigo-Quote.mdb")), before[1]);
    EXPECT_EQ(Bytes(Path("Verdigo-Object.mdb")), std::string(4096, 'x'));
}

TEST_F(CompactFolder, ADatabaseLockedByAnotherProgramFailsSoonNamedAndNothingChanges)
{
    // Another program holds the second database for writing and does not let go.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path("Verdigo-Quote.mdb").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive; insert into t (tag) values (99)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto started = std::chrono::steady_clock::now();
    const CompactResult result = CompactDatabaseFiles(folder.Path().string());
    const auto waited = std::chrono::steady_clock::now() - started;
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_LT(waited, std::chrono::seconds(30)) << "the compaction waited for the lock";
    EXPECT_EQ(result.outcome, eCompactOutcome::SafetyCopyFailed);
    EXPECT_EQ(result.file, "Verdigo-Quote.mdb");
    EXPECT_NE(result.error.find("locked"), std::string::npos) << result.error;
    for (size_t i = 0; i < kCompactedDatabases.size(); ++i) {
        const std::string name = kCompactedDatabases[i];
        EXPECT_EQ(Bytes(Path(name)), before[i]) << name << " changed";
        EXPECT_FALSE(fs::exists(Path(name + "C"))) << name;
        EXPECT_FALSE(fs::exists(Path(name + "B"))) << name;
    }
    // A copy that could not be made is not left to pass for a safety copy.
    EXPECT_FALSE(fs::exists(Path(std::string(kSafetyCopyPrefix) + "Verdigo-Quote.mdb")));
    EXPECT_NE(CompactFailureText(result).find("Verdigo-Quote.mdb: database is locked"), std::string::npos)
        << CompactFailureText(result);
}

// The disk fills while the first safety copy is written: in a child whose
// files may not grow past 100 KB, as a full disk refuses a write.
TEST_F(CompactFolder, ADiskThatFillsDuringTheCopiesChangesNoDatabaseAndLeavesNoPartCopy)
{
    EXPECT_EXIT(CompactWithFilesOfAtMost(folder.Path().string(), 100 * 1024), ::testing::ExitedWithCode(0), "");
    for (size_t i = 0; i < kCompactedDatabases.size(); ++i) {
        const std::string name = kCompactedDatabases[i];
        EXPECT_EQ(Bytes(Path(name)), before[i]) << name << " changed";
        EXPECT_FALSE(fs::exists(Path(std::string(kSafetyCopyPrefix) + name))) << name;
        EXPECT_FALSE(fs::exists(Path(name + "C"))) << name;
        EXPECT_FALSE(fs::exists(Path(name + "B"))) << name;
    }
}

TEST(CompactDatabases, TheRefusalNamesTheProgramsThatRun)
{
    EXPECT_EQ(CompactBlockedText(true, false), "Please close Vozuruz and run Compact Databases again");
    EXPECT_EQ(CompactBlockedText(true, true), "Please close Vozuruz and Proposal and run Compact Databases again");
    EXPECT_EQ(CompactBlockedText(false, true), "Please close Proposal and run Compact Databases again");
}

TEST(CompactDatabases, IsOfferedForDatabaseFilesAndNotForACatalogueOnAServer)
{
    PfTestFolder folder("pictavo-compact-offer");
    PfSettings store((folder.Path() / "user").string(), (folder.Path() / "machine").string());
    CRegistry::UseStore(&store);
    ASSERT_TRUE(CRegistry().SetConnectionType(CSqlConnection::kServer));
    EXPECT_FALSE(CLumoraEngineApp::CanCompactDatabases());
    ASSERT_TRUE(CRegistry().SetConnectionType(CSqlConnection::kFile));
    EXPECT_TRUE(CLumoraEngineApp::CanCompactDatabases());
    CRegistry::UseStore(nullptr);
}

// ---- Starting programs -----------------------------------------------------------------

namespace {

bool WaitForFile(const fs::path& path)
{
    for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        if (fs::exists(path, ec) && fs::file_size(path, ec) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // between looks of a wait
    }
    return false;
}

// PATH with folder in front while the case runs.
class PathInFront {
public:
    explicit PathInFront(const fs::path& folder) : m_old(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", (folder.string() + ":" + m_old).c_str(), 1);
    }
    ~PathInFront() { ::setenv("PATH", m_old.c_str(), 1); }

private:
    std::string m_old;
};

} // namespace

TEST(ProgramLaunch, TheShellRoadGivesTheFileAsOneArgumentToTheDesktopsOpener)
{
    PfTestFolder folder("pictavo-launch");
    const fs::path out = folder.Path() / "opened.txt";
    const fs::path opener = folder.Path() / "xdg-open";
    PfTestWriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out.string() + "\"\n");
    fs::permissions(opener, fs::perms::owner_all);
    // A tutorial folder with quotes, a semicolon and a command substitution.
    const fs::path tutorials = folder.Path() / "Tutor \"x\"; $(touch pwned)";
    fs::create_directory(tutorials);
    const fs::path program = tutorials / "Verdigo_Tutorials.exe";
    PfTestWriteFile(program, "tutorials");
    PathInFront path(folder.Path());
    EXPECT_EQ(LaunchProgram(program.string(), true, true), 0);
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_EQ(Bytes(out), "1\n" + program.string() + "\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(ProgramLaunch, AMissingFileOnTheShellRoadIsSilentAndAMissingProgramIsTold)
{
    PfTestFolder folder("pictavo-launch");
    const std::string missing = (folder.Path() / "Verdigo_Tutorials.exe").string();
    const int shellCode = LaunchProgram(missing, false, true);
    EXPECT_EQ(shellCode, kLaunchFileNotFound);
    EXPECT_FALSE(IsLaunchErrorReported(shellCode, true));
    const int directCode = LaunchProgram("\"" + missing + "\" /x", false, false);
    EXPECT_EQ(directCode, kLaunchFileNotFound);
    EXPECT_TRUE(IsLaunchErrorReported(directCode, false));
    EXPECT_EQ(LaunchErrorText(missing, directCode), "Error executing:\n" + missing + "\n\nError code: 2");
    struct Row {
        int code;
        bool shell, reported;
    } rows[] = {{0, true, false},  {0, false, false}, {2, true, false},  {5, true, false}, {29, true, false},
                {31, true, true},  {2, false, true},  {5, false, true},  {29, false, true}, {8, true, true}};
    for (const Row& r : rows)
        EXPECT_EQ(IsLaunchErrorReported(r.code, r.shell), r.reported) << r.code << " " << r.shell;
}

TEST(ProgramLaunch, AFileNoOpenerCanOpenIsTold)
{
    PfTestFolder folder("pictavo-launch");
    const fs::path tutorials = folder.Path() / "Verdigo_Tutorials.exe";
    PfTestWriteFile(tutorials, "tutorials");
    // The desktop's opener is nowhere on the search path.
    const fs::path empty = folder.Path() / "no-programs";
    fs::create_directory(empty);
    const std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", empty.c_str(), 1);
    const int code = LaunchProgram(tutorials.string(), false, true);
    ::setenv("PATH", old.c_str(), 1);
    EXPECT_EQ(code, kLaunchGeneralFailure);
    EXPECT_TRUE(IsLaunchErrorReported(code, true));
    EXPECT_EQ(LaunchErrorText(tutorials.string(), code),
              "Error executing:\n" + tutorials.string() + "\n\nError code: 31");
}

TEST(ProgramLaunch, ACommandLineRunsItsProgramWithItsArgumentsAndTheWaitWaits)
{
    PfTestFolder folder("pictavo-launch");
    const fs::path made = folder.Path() / "a;b $(x) c";
    const fs::path touch = PfFindProgram("touch");
    ASSERT_FALSE(touch.empty());
    // The wait returns once the program has ended: its file is there at once.
    EXPECT_EQ(LaunchProgram("\"" + touch.string() + "\" \"" + made.string() + "\"", true, false), 0);
    EXPECT_TRUE(fs::exists(made));
    EXPECT_FALSE(fs::exists(folder.Path() / "a"));
}

TEST(ProgramLaunch, ARunningPlannerOrProposalProgramIsFoundByItsName)
{
    // The search reads the machine's own process table, where other tests
    // may run a planner or a proposal program at any moment: only what a
    // program started here makes true is asserted (the search over a table of
    // a test's own is the platform's test).
    PfTestFolder folder("pictavo-launch");
    const fs::path sleep = PfFindProgram("sleep");
    ASSERT_FALSE(sleep.empty());
    for (const char* name : {"Vozuruz", "Proposal"}) {
        SCOPED_TRACE(name);
        const fs::path program = folder.Path() / name;
        fs::copy_file(sleep, program);
        const PfStartedProgram started = PfStartProgram({program.string(), "30"});
        ASSERT_GT(started.pid, 0);
        const bool planner = std::string(name) == "Vozuruz";
        EXPECT_FALSE(planner ? CLumoraEngineApp::IsPlannerClosed() : CLumoraEngineApp::IsProposalClosed());
        ::kill(started.pid, SIGKILL);
        ::waitpid(started.pid, nullptr, 0);
    }
}
