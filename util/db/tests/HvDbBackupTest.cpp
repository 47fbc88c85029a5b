// The database folder check, scheduled and immediate backups, and the shared name and labour-rate lookups.
#include <locale.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/halvern/DbFixture.h"
#include "util/sql/CRegistry.h"
#include "util/db/HvDbBackup.h"
#include "util/db/HvDbLookups.h"

using HvDbSchema::eDatabase;
namespace fs = std::filesystem;

namespace {

// A text of nothing but blanks and punctuation counts as no name and becomes empty. Any other text
// loses only the white space at its ends: the apostrophe in "O'Brien" and the "&" between two
// names stay.
TEST(ObjectNames, NormalizeName)
{
    ExpectTextCases(
        {
            {"  - -  ", ""},
            {"", ""},
            {"'.,\"-_+{}[]()`~!@#$%^&*<>:;/\\", ""},
            {"  O'Brien  ", "O'Brien"},
            {"Smith & Sons", "Smith & Sons"},
            {"\tAda\n", "Ada"},
        },
        [](const char* in) { return NormalizeName(in); });
}

class ObjectNameChoice : public DbTest {};

TEST_P(ObjectNameChoice, ByKindAndSetting)
{
    // Setting 0, 1 or 2 picks the common, botanical or Spanish name; a missing one falls back to
    // the common name, and 7 picks nothing. Kind 0 gives the picked name. Kind 1 gives the
    // counterpart: botanical for setting 0, common for 1. Kind 2 puts the botanical name in
    // brackets after the picked one, kind 3 the picked one after the botanical. Without a
    // botanical name both give "Maple (N\A)". Kind 9 gives an empty text.
    struct Case {
        int show, kind;
        const char *common, *botanical, *spanish, *out;
    } cases[] = {
        {0, 0, "Maple", "Acer", "Arce", "Maple"},
        {1, 0, "Maple", "", "Arce", "Maple"},
        {2, 0, "Maple", "", "Arce", "Arce"},
        {1, 0, "Maple", "Acer", "", "Acer"},
        {2, 0, "Maple", "Acer", "", "Maple"},
        {7, 0, "Maple", "Acer", "Arce", ""},
        {0, 1, "Maple", "Acer", "", "Acer"},
        {1, 1, "Maple", "Acer", "", "Maple"},
        {0, 2, "Maple", "", "", "Maple (N\\A)"},
        {1, 2, "Maple", "Acer", "", "Acer (Acer)"},
        {7, 2, "Maple", "Acer", "", " (Acer)"},
        {0, 3, "Maple", "Acer", "", "Acer (Maple)"},
        {2, 3, "Maple", "", "", "Maple (N\\A)"},
        {7, 3, "Maple", "Acer", "", "Acer ()"},
        {0, 9, "Maple", "Acer", "", ""},
    };
    CRegistry reg;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.show) + "/" + std::to_string(k.kind) + " " + k.out);
        // GetObjectName is not given the setting, so it has to be in the registry before the call.
        reg.SetShowSymbolAs(k.show);
        EXPECT_EQ(GetObjectName(k.kind, k.common, k.botanical, k.spanish), k.out);
    }
}

// The name is chosen from the arguments and the registry alone, so a second engine would test
// nothing new.
INSTANTIATE_TEST_SUITE_P(Settings, ObjectNameChoice, testing::Values(TestEngine::Sqlite), TestEngineName);

// Labour rates and backups on both engines.
class Backups : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        // Backups go below the test's own folder, where BackupCount looks and where no earlier run
        // has left copies.
        CRegistry().SetBackupPath(Folder() + "/backups");
        object = Open(eDatabase::Object);
    }
    void Run(const std::string& sql, const std::string& text = {})
    {
        CSqlCommand cmd(sql, object);
        // An empty text binds no parameter, so @Text cannot be used to store an empty value; such
        // a value has to be written into the statement.
        if (!text.empty())
            cmd.AddParameter("@Text", text);
        cmd.ExecuteNonQuery();
    }
    std::string Info(int type)
    {
        CSqlDataReader r = CSqlCommand("select DisplayName from Info where InfoType = " + std::to_string(type), object).ExecuteQuery();
        // Tells a null value apart from a missing row, which the backup schedule treats
        // differently.
        return r.Read() ? (r.IsDBNull(0) ? "<null>" : r.GetString(0)) : "<none>";
    }
    static std::string DaysAgo(int days)
    {
        // The stored date has the form of the user's locale. A locale object of its own gives that
        // form without changing the locale of the whole test program, and it has to be freed
        // again.
        locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
        std::time_t t = std::time(nullptr) - days * 86400;
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[64];
        strftime_l(buf, sizeof buf, "%x", &tm, loc);
        freelocale(loc);
        return buf;
    }
    int BackupCount() const
    {
        int n = 0;
        // The folder need not exist before the first backup, and iterating a missing folder would
        // throw.
        if (fs::exists(Folder() + "/backups"))
            for (const auto& e : fs::directory_iterator(Folder() + "/backups"))
                n += e.path().filename().string()[0] != '.';
        return n;
    }
    CSqlConnection object;
};

TEST_P(Backups, RateAndTypeComeFromTheObjectOrItsSubcategory)
{
    Run("insert into LaborRate (Description, Rate) values ('Expert', 42.5)");
    // The id belongs to the last insert on this connection, so it has to be read before the next
    // one.
    const int expert = CSqlCommand(object).GetIdentity();
    Run("update Subcategories set LaborType = 2, RateID = " + std::to_string(expert) + " where SubcategoryID = 1");
    // Neither a labour type nor a rate is given, so both have to come from subcategory 1: type 2
    // and 42.5.
    Run("insert into Objects (SubcategoryID, CommonName) values (1, 'Inherits')");
    const int inherits = CSqlCommand(object).GetIdentity();
    // The object's own values win over those of the same subcategory. Rate 1 is a row the database
    // already has, at 5.0.
    Run("insert into Objects (SubcategoryID, CommonName, LaborType, RateID) values (1, 'Own', 5, 1)");
    const int own = CSqlCommand(object).GetIdentity();

    // 99 is none of the expected results, so an output that the call left alone would show.
    int type = 99;
    double rate = 99;
    EXPECT_TRUE(GetRateAndType(inherits, type, rate));
    EXPECT_EQ(type, 2);
    EXPECT_DOUBLE_EQ(rate, 42.5);
    EXPECT_TRUE(GetRateAndType(own, type, rate));
    EXPECT_EQ(type, 5);
    EXPECT_DOUBLE_EQ(rate, 5.0);
    // An unknown object is no failure: the call still returns true and sets both outputs to zero,
    // overwriting the earlier results.
    EXPECT_TRUE(GetRateAndType(999999, type, rate));
    EXPECT_EQ(type, 0);
    EXPECT_DOUBLE_EQ(rate, 0.0);
}

TEST_P(Backups, ScheduleByIntervalAndLastDate)
{
    // With an interval of 7, a backup 7 days old is due and one 6 days old is not. An empty date
    // stores today's without copying anything, so the first backup comes a full interval later,
    // while a date that cannot be read counts as due.
    struct Case {
        const char* name;
        std::string interval; // "<null>" for a null value
        std::string last;
        bool backedUp;
        std::string intervalAfter;
        bool dateIsToday;
    } cases[] = {
        {"due after seven days", "7", DaysAgo(7), true, "7", true},
        {"not due after six", "7", DaysAgo(6), false, "7", false},
        {"null interval counts as seven", "<null>", DaysAgo(8), true, "7", true},
        {"first check records the date only", "7", "", false, "7", true},
        {"unreadable date is due", "3", "not a date", true, "3", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case counts only its own copies.
        fs::remove_all(Folder() + "/backups");
        if (k.interval == "<null>")
            Run("update Info set DisplayName = NULL where InfoType = 8");
        else
            Run("update Info set DisplayName = @Text where InfoType = 8", k.interval);
        // Run binds no empty text, so a blank goes in first and the next statement then stores the
        // empty value.
        Run("update Info set DisplayName = @Text where InfoType = 9", k.last.empty() ? std::string(" ") : k.last);
        if (k.last.empty())
            Run("update Info set DisplayName = '' where InfoType = 9");
        m_messages.clear();
        // True comes back whether or not a backup was due, so the count, the date and the message
        // show what happened.
        EXPECT_TRUE(BackupDatabasesIfNeeded());
        // One copy for each of the three databases.
        EXPECT_EQ(BackupCount(), k.backedUp ? 3 : 0);
        EXPECT_EQ(Info(8), k.intervalAfter);
        // When nothing was due the date has to stay as it was; moving it would put the next backup
        // off at every start.
        EXPECT_EQ(Info(9), k.dateIsToday ? DaysAgo(0) : k.last);
        if (k.backedUp) {
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_EQ(m_messages[0].text, "The Verdigo databases were backed up.");
        } else {
            EXPECT_TRUE(m_messages.empty());
        }
    }
}

TEST_P(Backups, NoDateRowMeansNoBackup)
{
    // A missing row is not the same as an empty date: nothing is copied, and no row is made to
    // hold today's date.
    Run("delete from Info where InfoType = 9");
    EXPECT_TRUE(BackupDatabasesIfNeeded());
    EXPECT_EQ(BackupCount(), 0);
    EXPECT_EQ(Info(9), "<none>");
}

TEST_P(Backups, CopiesAreCompleteDatabases)
{
    Run("insert into Objects (SubcategoryID, CommonName) values (1, 'Copied')");
    m_messages.clear();
    EXPECT_TRUE(BackupDatabases(true));
    EXPECT_TRUE(m_messages.empty()) << "quiet leaves out the success message";
    ASSERT_EQ(BackupCount(), 3);
    // A backup asked for directly also moves the date, so the schedule counts from it.
    EXPECT_EQ(Info(9), DaysAgo(0));
    for (const auto& e : fs::directory_iterator(Folder() + "/backups")) {
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        if (IsServer()) {
            std::ifstream in(e.path(), std::ios::binary);
            char magic[5] = {};
            in.read(magic, 5);
            // The first five bytes of an archive in pg_dump's custom format.
            EXPECT_EQ(std::string(magic, 5), "PGDMP");
            continue;
        }
        // Only the object database has the Objects table that is queried below.
        if (name.rfind("Verdigo-Object-", 0) != 0)
            continue;
        // The copy is opened like any database, which shows that it is usable by itself and holds
        // the row written just before the backup.
        CSqlConnection copy;
        copy.SetDatabaseFile(e.path().string());
        copy.Open();
        CSqlDataReader r = CSqlCommand("select count(*) from Objects where CommonName = 'Copied'", copy).ExecuteQuery();
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.GetInt32(0), 1);
    }
}

TEST_P(Backups, PartialBackupWarnsAndKeepsTheOldDate)
{
    // Well past any interval used here, so the backup is due.
    Run("update Info set DisplayName = @Text where InfoType = 9", DaysAgo(30));
    if (IsServer()) {
        // A role that does not exist makes the connection for this one database fail; on SQLite
        // the file's contents are replaced instead.
        CRegistry().SetQuoteServer(Source(eDatabase::Quote) + " user=no_such_role");
    } else {
        std::ofstream(Source(eDatabase::Quote), std::ios::trunc) << "no longer a database file, just text of some length";
    }
    m_messages.clear();
    // A partial backup still returns true; only the warning and the unchanged date tell it from a
    // full one.
    EXPECT_TRUE(BackupDatabasesIfNeeded());
    EXPECT_EQ(BackupCount(), 2);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Some of the Verdigo databases were backed up.");
    EXPECT_EQ(m_messages[0].kind, PfMessageKind::Warning);
    EXPECT_EQ(Info(9), DaysAgo(30)) << "the backup is tried again at the next start";

    // The same again through the direct call, where quiet may hold back the success message but
    // not this one.
    m_messages.clear();
    EXPECT_TRUE(BackupDatabases(true));
    ASSERT_EQ(m_messages.size(), 1u) << "a partial backup is reported even when quiet";
    EXPECT_EQ(Info(9), DaysAgo(30));
}

// The backup folder by generation (the name part the copies of one run
// share): how many of the three databases each holds a copy of.
std::map<std::string, int> Generations(const std::string& folder)
{
    std::map<std::string, int> out;
    if (!fs::exists(folder))
        return out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        for (const char* stem : {"Verdigo-Object-", "Verdigo-Greenhouse-", "Verdigo-Quote-"}) {
            // Finds a prefix only at position 0. Names with none of the three prefixes are not
            // counted.
            if (name.rfind(stem, 0) != 0)
                continue;
            const std::string rest = name.substr(std::strlen(stem));
            // What follows the prefix, up to the first dot, names the run: a file
            // "Verdigo-Quote-A.mdb" would count for "A", as would the Object and Greenhouse files
            // ending in "-A".
            ++out[rest.substr(0, rest.find('.'))];
        }
    }
    return out;
}

// One database's copy keeps failing (the Quote file is no database any
// more): each start then makes a new, incomplete generation. The complete
// generations from before are what a user restores from; they must stay.
TEST_P(Backups, FailingCopyNeverPrunesTheCompleteGenerations)
{
    const std::string folder = Folder() + "/backups";
    // The number of generations that hold exactly this many copies: 3 is a complete run, 2 one
    // where a single copy failed.
    auto count = [&](int held) {
        int n = 0;
        for (const auto& [g, k] : Generations(folder))
            n += k == held;
        return n;
    };
    // Fills the folder to its limit, so that each further run gives the pruning something to
    // decide.
    for (int i = 0; i < kBackupGenerations; ++i)
        ASSERT_TRUE(BackupDatabases(true));
    ASSERT_EQ(count(3), kBackupGenerations) << "each run is a generation of its own, even within one second";
    // The map is sorted by the name part, and the last checks rely on that being the order in
    // time: begin is the oldest generation and rbegin the newest.
    const std::map<std::string, int> complete = Generations(folder);

    const std::string quote = Source(eDatabase::Quote);
    std::string saved;
    if (IsServer()) {
        CRegistry().SetQuoteServer(quote + " user=no_such_role");
    } else {
        std::ifstream in(quote, std::ios::binary);
        // The whole file is kept in memory, because the next statement destroys it and the last
        // part of the test needs it back.
        saved.assign(std::istreambuf_iterator<char>(in), {});
        std::ofstream(quote, std::ios::trunc) << "no longer a database file, just text of some length";
    }
    for (int start = 1; start <= 6; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        // The successful runs above have stored today's date, so without this the first start
        // would find nothing due.
        Run("update Info set DisplayName = @Text where InfoType = 9", DaysAgo(30));
        EXPECT_TRUE(BackupDatabasesIfNeeded());
        const std::map<std::string, int> now = Generations(folder);
        for (const auto& [g, k] : complete)
            EXPECT_EQ(now.count(g) ? now.at(g) : 0, 3) << "complete generation " << g;
        EXPECT_EQ(count(3), kBackupGenerations);
        // Incomplete runs have a limit of their own: their number grows with each start until it
        // reaches kBackupGenerations and then stays there.
        EXPECT_EQ(count(2), std::min(start, kBackupGenerations)) << "the newest failed runs are kept, not more";
        EXPECT_EQ(count(1) + count(0), 0);
    }

    // Once all three copy again, the new complete generation supersedes the
    // incomplete ones and the oldest complete one.
    if (IsServer())
        CRegistry().SetQuoteServer(quote);
    else
        std::ofstream(quote, std::ios::binary | std::ios::trunc) << saved;
    m_messages.clear();
    // Still due, because the failed runs left the date at 30 days ago.
    EXPECT_TRUE(BackupDatabasesIfNeeded());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "The Verdigo databases were backed up.");
    const std::map<std::string, int> after = Generations(folder);
    // One complete generation came and one went, so the number stays at the limit.
    EXPECT_EQ(count(3), kBackupGenerations);
    EXPECT_EQ(count(2), 0);
    EXPECT_EQ(after.count(complete.begin()->first), 0u) << "the oldest complete generation went";
    // The newest of the earlier generations is still there, so pruning took from the old end only.
    EXPECT_EQ(after.count(complete.rbegin()->first), 1u);
}

DB_TEST_ENGINES(Backups);

// The folder check concerns the database files.
class FolderCheck : public DbTest {};

TEST_P(FolderCheck, MissingFileLetsTheUserChooseAnotherFolder)
{
    MakeDatabases(true);
    // With all files in place the check succeeds without a message or a question.
    EXPECT_TRUE(ValidateResetDatabasePath());
    EXPECT_TRUE(m_messages.empty());

    const std::string good = DatabaseFolder();
    const std::string moved = Folder() + "/moved";
    // The whole folder gets a new name, so the stored path now leads nowhere while the files still
    // exist elsewhere.
    fs::rename(good, moved);
    // Refers to the fixture's answer to the folder question; an empty one means that the user
    // cancelled.
    std::string& answer = m_ui.folderAnswer;
    answer.clear();
    EXPECT_FALSE(ValidateResetDatabasePath()) << "cancelled";
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages[0].text, good + "/Verdigo-Quote.mdb not found");
    ASSERT_EQ(m_ui.folders.size(), 1u);
    const std::string offered = m_ui.folders[0].title + "|" + m_ui.folders[0].startFolder;
    // The question starts at the folder that was set, so the user can look around from there.
    EXPECT_EQ(offered, "Set the path to the Verdigo reports folder. The reports folder contains the reports also.|" + good);

    answer = Folder(); // lacks the files
    EXPECT_FALSE(ValidateResetDatabasePath());
    // A folder without the database files is refused and the stored path stays, so a wrong choice
    // does not lose the old setting.
    EXPECT_EQ(CRegistry().GetDatabasePath(), good);

    answer = moved;
    EXPECT_TRUE(ValidateResetDatabasePath());
    EXPECT_EQ(CRegistry().GetDatabasePath(), moved);
}

TEST_P(FolderCheck, DefaultFolderGetsNewDatabasesOnFirstStart)
{
    // Has to be set before the path is read, since the default folder is worked out below it. It
    // also keeps the test away from the user's real data.
    setenv("XDG_DATA_HOME", (Folder() + "/data").c_str(), 1);
    CRegistry reg;
    // An empty path means that none was chosen, which makes GetDatabasePath fall back to the
    // default folder.
    reg.SetDatabasePath("");
    const std::string folder = reg.GetDatabasePath();
    EXPECT_EQ(folder, Folder() + "/data/Halvern/Verdigo/Database");
    // In the default folder missing files are made without a question; in the test above, a
    // missing file in a chosen folder led to one.
    EXPECT_TRUE(ValidateResetDatabasePath());
    EXPECT_TRUE(m_messages.empty());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // The order of a directory listing is not fixed. The exact comparison that follows also shows
    // that no temporary file was left.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Verdigo-Greenhouse.mdb", "Verdigo-Object.mdb", "Verdigo-Quote.mdb"}));

    CSqlConnection c;
    c.SetDatabaseFile(folder + "/Verdigo-Object.mdb");
    c.Open();
    auto count = [&](const std::string& sql) {
        CSqlDataReader r = CSqlCommand(sql, c).ExecuteQuery();
        return r.Read() ? r.GetInt32(0) : -1;
    };
    // Of the 49 delivered values, 43 alone has no translation: 49 - 1 = 48.
    EXPECT_EQ(count("select count(*) from Translation where InfoID between 1 and 49"), 48);
    EXPECT_EQ(count("select count(*) from Translation where InfoID = 43"), 0);
    CSqlDataReader foot = CSqlCommand("select t.DisplayValue from Info i inner join Translation t on t.InfoID = i.InfoID"
                                      " where i.InfoName = 'GH_6'", c).ExecuteQuery();
    ASSERT_TRUE(foot.Read());
    // The quote mark in the value must come out single, although SQL text needs it doubled.
    EXPECT_EQ(foot.GetString(0), "5'");
    CSqlDataReader inch = CSqlCommand("select t.DisplayValue from Info i inner join Translation t on t.InfoID = i.InfoID"
                                      " where i.InfoName = 'GH_13'", c).ExecuteQuery();
    ASSERT_TRUE(inch.Read());
    EXPECT_EQ(inch.GetString(0), "50' +");

    // A damaged file is not replaced: it is reported.
    std::ofstream(folder + "/Verdigo-Greenhouse.mdb", std::ios::trunc) << "damaged";
    // The file exists, so the check passes and leaves it alone; the damage shows when the database
    // is opened.
    EXPECT_TRUE(ValidateResetDatabasePath());
    CSqlConnection g;
    g.SetDatabaseFile(folder + "/Verdigo-Greenhouse.mdb");
    EXPECT_THROW(g.Open(), CSqlException);
    // The variable belongs to the whole process, and later tests must not get their default folder
    // from this one.
    unsetenv("XDG_DATA_HOME");
}

// Two programs of the suite started together on a new installation both find
// the database files missing and both make them. Each then writes a row to
// every database at once: none may be lost to the other program's file put
// over the one it writes to.
TEST_P(FolderCheck, ProgramsStartingTogetherShareTheFirstFilesMade)
{
    // One harmless row per database, with the query that counts it. Each insert takes @Name, so
    // the same loop can serve all three.
    const struct {
        eDatabase db;
        const char* insert;
        const char* count;
    } rows[] = {
        {eDatabase::Object, "insert into Defaults (Type, Subtype, SubtypeValue) values ('race', @Name, '')",
         "select count(*) from Defaults where Type = 'race'"},
        {eDatabase::Quote, "insert into Customers (Company) values (@Name)", "select count(*) from Customers"},
        {eDatabase::Greenhouse, "insert into Greenhouses (Name, GeneratedBy) values (@Name, 0)",
         "select count(*) from Greenhouses"},
    };
    auto fileOf = [](const std::string& folder, eDatabase db) { return folder + "/" + HvDbSchema::FileName(db); };
    // One program: waits for the start signal, makes the missing files, then
    // writes its row to each database. Its exit code says what failed.
    auto program = [&](const std::string& folder, int start, int index) {
        char go = 0;
        // Blocks until the parent writes. Code 10 means that no signal came, for instance because
        // the pipe was closed.
        if (read(start, &go, 1) != 1)
            return 10;
        if (!HvDbSchema::CreateMissingFiles(folder))
            return 11;
        // This runs in a forked child, so an exception must not get out: it would carry on into
        // the child's copy of the test program. It becomes exit code 13.
        try {
            for (const auto& r : rows) {
                CSqlConnection c;
                c.SetDatabaseFile(fileOf(folder, r.db));
                c.Open();
                CSqlCommand cmd(r.insert, c);
                cmd.AddParameter("@Name", "program " + std::to_string(index));
                // Code 12 means that the insert ran without an error but did not store exactly one
                // row.
                if (cmd.ExecuteNonQuery() != 1)
                    return 12;
            }
        } catch (const std::exception&) {
            return 13;
        }
        return 0;
    };
    // Which program gets ahead is a matter of timing, so one round proves little; each has a new
    // folder, where the files are missing again.
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string folder = Folder() + "/race" + std::to_string(round);
        ASSERT_TRUE(fs::create_directory(folder));
        // Every file put in place under one of the three names: exactly one
        // each, the first; a second would have replaced it.
        const int watch = inotify_init1(IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        // Covers a file made under its final name as well as one moved to it from a temporary
        // name.
        ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                // The child gives up its copy of the writing end; if it kept it, its read could
                // never see the pipe closed and would hang should the parent fail.
                close(start[1]);
                // _exit skips destructors and exit handlers, which in a child would tidy up what
                // the parent still uses.
                _exit(program(folder, start[0], i));
            }
        }
        close(start[0]);
        // One byte for each child, and each reads just one, so both are let go by the same write.
        ASSERT_EQ(write(start[1], "gg", 2), 2); // both go at once
        close(start[1]);
        for (pid_t child : children) {
            int status = 0;
            // Both children have to be finished before the events and rows are looked at, or the
            // counts could still change.
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        std::map<std::string, int> placed;
        // The buffer is read as inotify_event records, so it needs their alignment.
        alignas(inotify_event) char events[64 * 1024];
        // Ends when read returns -1 because no event is waiting.
        for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                // Without a name the event concerns the watched folder itself and not a file in
                // it.
                if (e->len > 0)
                    ++placed[e->name];
                // Records vary in length: the fixed part is followed by len bytes for the name,
                // padding included.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        close(watch);
        for (const auto& r : rows) {
            SCOPED_TRACE(HvDbSchema::FileName(r.db));
            EXPECT_EQ(placed[HvDbSchema::FileName(r.db)], 1) << "put in place once, never replaced";
            CSqlConnection c;
            c.SetDatabaseFile(fileOf(folder, r.db));
            c.Open();
            CSqlDataReader n = CSqlCommand(r.count, c).ExecuteQuery();
            ASSERT_TRUE(n.Read());
            // One row from each program. A file replaced after the first insert would have taken
            // that row with it and left 1.
            EXPECT_EQ(n.GetInt32(0), 2) << "a program's row was lost";
        }
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(folder))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"Verdigo-Greenhouse.mdb", "Verdigo-Object.mdb", "Verdigo-Quote.mdb"}))
            << "nothing but the three files is left";
        // A failed round is enough; further ones would only repeat the messages.
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FolderCheck, testing::Values(TestEngine::Sqlite), TestEngineName);

} // namespace
