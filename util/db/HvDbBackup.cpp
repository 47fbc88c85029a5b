#include "util/db/HvDbBackup.h"

#include <dirent.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <locale.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <utility>
#include <vector>

#include "base/hv/HvFile.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#include "util/db/HvDbLookups.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/SqlEngine.h"
#include "util/shared/CHvUtilFile.h"
#include "util/shared/CHvUtilString.h"

extern char** environ;

namespace {

bool allFilesIn(const std::string& folder)
{
    for (const char* name : {CRegistry::kQuoteFile, CRegistry::kObjectFile, CRegistry::kGreenhouseFile})
        if (!CHvUtilFile(AppendPathEx(folder, name).c_str(), false).isFile(true))
            return false;
    return true;
}

// Date-only text in the user's locale, and back.
class UserTime {
public:
    UserTime() : m_loc(newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0)))
    {
        if (m_loc == static_cast<locale_t>(0))
            m_loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    }
    ~UserTime()
    {
        if (m_loc != static_cast<locale_t>(0))
            freelocale(m_loc);
    }
    UserTime(const UserTime&) = delete;
    UserTime& operator=(const UserTime&) = delete;

    std::string Today() const
    {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char buf[64];
        const size_t n = strftime_l(buf, sizeof buf, "%x", &tm, m_loc);
        return std::string(buf, n);
    }
    // Midnight of the date the text holds; false when it holds none.
    bool Parse(const std::string& text, std::time_t& out) const
    {
        std::tm tm{};
        const locale_t old = uselocale(m_loc);
        const char* end = strptime(text.c_str(), "%x", &tm);
        uselocale(old);
        if (!end)
            return false;
        tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
        tm.tm_isdst = -1;
        out = std::mktime(&tm);
        return out != static_cast<std::time_t>(-1);
    }

private:
    locale_t m_loc;
};

// --- generations of copies ---
//
// One backup run copies the three databases into one generation: their
// copies share a name part, "<stem>-<generation><ext>", where the generation
// is the time of the run ("20261217-034500"), with "-2", "-3", ... after it
// when a run of the same second came before. A generation is complete when
// it holds a copy of every database; only a complete one restores the three
// as they were together.

// One database's copies: the stem and extension of their names.
struct Member {
    std::string stem;
    std::string ext;
};

// A file's stem and extension (with its point) as its copies are named.
Member memberOf(const CHvUtilFile& file)
{
    const std::string ext = file.Extension();
    return {file.Name(), ext.empty() ? ext : "." + ext};
}

// A generation's place in time: its stamp, then its number within the second.
struct Generation {
    std::string stamp;
    int sequence = 1;
    std::string Text() const { return sequence == 1 ? stamp : stamp + "-" + std::to_string(sequence); }
    bool operator<(const Generation& o) const { return stamp != o.stamp ? stamp < o.stamp : sequence < o.sequence; }
};

constexpr size_t kStampLength = 15; // YYYYMMDD-HHMMSS

std::string copyName(const Member& m, const Generation& g)
{
    return m.stem + "-" + g.Text() + m.ext;
}

// The generation of a copy of m named name; false when name is no such copy.
bool generationOf(const std::string& name, const Member& m, Generation& out)
{
    if (name.size() < m.stem.size() + 1 + kStampLength + m.ext.size() || name.compare(0, m.stem.size() + 1, m.stem + "-") != 0 ||
        name.compare(name.size() - m.ext.size(), m.ext.size(), m.ext) != 0)
        return false;
    const std::string g = name.substr(m.stem.size() + 1, name.size() - m.stem.size() - 1 - m.ext.size());
    for (size_t i = 0; i < kStampLength; ++i)
        if (i == 8 ? g[i] != '-' : !std::isdigit(static_cast<unsigned char>(g[i])))
            return false;
    out.stamp = g.substr(0, kStampLength);
    out.sequence = 1;
    if (g.size() == kStampLength)
        return true;
    if (g[kStampLength] != '-' || g.size() == kStampLength + 1 || g.size() > kStampLength + 6)
        return false;
    int n = 0;
    for (size_t i = kStampLength + 1; i < g.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(g[i])))
            return false;
        n = n * 10 + (g[i] - '0');
    }
    if (n < 2)
        return false; // the first of a second has no number
    out.sequence = n;
    return true;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            names.emplace_back(e->d_name);
        closedir(dir);
    }
    return names;
}

// A generation of this moment that no copy of members in folder has yet.
Generation newGeneration(const std::string& folder, const std::vector<Member>& members)
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    Generation g{buf, 1};
    for (const std::string& name : namesIn(folder))
        for (const Member& m : members) {
            Generation other;
            if (generationOf(name, m, other) && other.stamp == g.stamp && other.sequence >= g.sequence)
                g.sequence = other.sequence + 1;
        }
    return g;
}

// Removes old generations of the copies of members in folder. The newest
// complete generation, and every generation after it, hold the copies a user
// would restore from: a database whose copy keeps failing must not make them
// go. So of the complete generations the newest kBackupGenerations are kept;
// of the incomplete ones only those after the newest complete one, at most
// kBackupGenerations of them (the latest state of the databases that still
// copy). Without any complete generation the newest kBackupGenerations stay.
void prune(const std::string& folder, const std::vector<Member>& members)
{
    std::map<Generation, std::vector<std::string>> copies; // generation: its files
    std::map<Generation, size_t> held;                       // generation: members with a copy
    for (const std::string& name : namesIn(folder))
        for (const Member& m : members) {
            Generation g;
            if (generationOf(name, m, g)) {
                copies[g].push_back(name);
                ++held[g];
                break;
            }
        }
    const Generation* lastComplete = nullptr;
    for (const auto& [g, n] : held)
        if (n == members.size())
            lastComplete = &g;
    int completeKept = 0, incompleteKept = 0, anyKept = 0;
    for (auto it = held.rbegin(); it != held.rend(); ++it) { // newest first
        const Generation& g = it->first;
        bool keep;
        if (!lastComplete)
            keep = anyKept < kBackupGenerations;
        else if (it->second == members.size())
            keep = completeKept++ < kBackupGenerations;
        else
            keep = *lastComplete < g && incompleteKept++ < kBackupGenerations;
        anyKept += keep ? 1 : 0;
        if (!keep)
            for (const std::string& name : copies[g])
                unlink(AppendPathEx(folder, name).c_str());
    }
}

// Runs a program with an argument vector (never a shell) and waits for it.
bool run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "PGPASSWORD=", 11) != 0)
            envStore.emplace_back(*e);
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string conninfoValue(const char* v)
{
    std::string out = "'";
    for (const char* p = v; *p; ++p) {
        if (*p == '\'' || *p == '\\')
            out += '\\';
        out += *p;
    }
    return out + "'";
}

// The three databases in the order they are backed up, with their sources.
struct Database {
    HvDbSchema::eDatabase db;
    std::string source;
};

std::vector<Database> databases(const CRegistry& reg)
{
    return {{HvDbSchema::eDatabase::Object, reg.GetObjectServer()},
            {HvDbSchema::eDatabase::Greenhouse, reg.GetGreenhouseServer()},
            {HvDbSchema::eDatabase::Quote, reg.GetQuoteServer()}};
}

// The copies of the three databases as backups of this kind name them.
std::vector<Member> members(const CRegistry& reg, bool server)
{
    std::vector<Member> out;
    for (const Database& d : databases(reg)) {
        if (server) {
            std::string stem = HvDbSchema::FileName(d.db);
            out.push_back({stem.substr(0, stem.find_last_of('.')), ".dump"});
        } else {
            out.push_back(memberOf(CHvUtilFile(d.source.c_str(), false)));
        }
    }
    return out;
}

// The three databases' members, or the one of path when it is none of them.
std::vector<Member> membersWith(const CRegistry& reg, const Member& one, bool server)
{
    std::vector<Member> all = members(reg, server);
    for (const Member& m : all)
        if (m.stem == one.stem && m.ext == one.ext)
            return all;
    return {one};
}

bool backupFile(const std::string& path, const std::string& folder, const Generation& generation)
{
    const CHvUtilFile file(path.c_str(), false);
    // A copy of a database is as private as the database.
    PfAtomicFile copy(AppendPathEx(folder, copyName(memberOf(file), generation)), 0600);
    if (!copy.IsOpen())
        return false;
    std::string error;
    return SqlSqliteBackup(path, copy.TempPath(), &error) && copy.CommitNoReplace();
}

bool backupServer(const std::string& connection, const std::string& name, const std::string& folder,
                  const Generation& generation);

// Backs the three up into one generation; the number that succeeded, with
// the message of the result.
int backupAll(bool quiet)
{
    CRegistry reg;
    const bool server = reg.GetConnectionType() == CSqlConnection::kServer;
    const std::string folder = reg.GetBackupPath();
    int ok = 0;
    if (HvDbSchema::MakeFolders(folder)) {
        const std::vector<Member> all = members(reg, server);
        const Generation generation = newGeneration(folder, all);
        const std::vector<Database> dbs = databases(reg);
        for (size_t i = 0; i < dbs.size(); ++i) {
            const bool done = server ? backupServer(dbs[i].source, all[i].stem, folder, generation)
                                     : backupFile(dbs[i].source, folder, generation);
            ok += done ? 1 : 0;
        }
        prune(folder, all);
    }
    if (ok == 3 && !quiet)
        PfMessageBox(HvUtilString(kHvUtilIdsTheVerdigoDatabasesWereBackedUp), PfMessageKind::Information);
    else if (ok > 0 && ok < 3)
        PfMessageBox(HvUtilString(kHvUtilIdsSomeOfTheVerdigoDatabasesWereBacked), PfMessageKind::Warning);
    else if (ok == 0)
        PfMessageBox(HvUtilString(kHvUtilIdsNoneOfTheVerdigoDatabasesWereBacked), PfMessageKind::Error);
    return ok;
}

void writeBackupDate(CSqlConnection& c, const std::string& date)
{
    CSqlCommand cmd("update Info set DisplayName = @DisplayName where InfoType = 9", c);
    cmd.AddParameter("@DisplayName", date, true);
    cmd.ExecuteNonQuery();
}

// The folder check applies to the database files; a server has none.
bool checkFolder()
{
    if (CRegistry().GetConnectionType() == CSqlConnection::kServer)
        return true;
    return ValidateResetDatabasePath();
}

} // namespace

bool ValidateResetDatabasePath()
{
    CRegistry reg;
    const std::string folder = reg.GetDatabasePath();
    if (reg.GetConnectionType() == CSqlConnection::kFile && folder == CRegistry::DefaultDatabasePath()) {
        std::string error;
        if (!HvDbSchema::CreateMissingFiles(folder, &error))
            PfMessageBox(error, PfMessageKind::Error);
    }
    if (allFilesIn(folder))
        return true;
    const std::string chosen = HvFile::BrowsePath(nullptr, HvUtilString(kHvUtilIdsSetThePathToTheVerdigoReports).c_str(), folder.c_str(), false);
    if (chosen.empty())
        return false;
    if (!allFilesIn(chosen))
        return false;
    reg.SetDatabasePath(chosen);
    return true;
}

bool BackupDatabase(const std::string& path)
{
    CRegistry reg;
    const std::string folder = reg.GetBackupPath();
    if (!HvDbSchema::MakeFolders(folder))
        return false;
    const CHvUtilFile file(path.c_str(), false);
    const std::vector<Member> all = membersWith(reg, memberOf(file), false);
    const bool ok = backupFile(path, folder, newGeneration(folder, all));
    if (ok)
        prune(folder, all);
    return ok;
}

bool BackupServerDatabase(const std::string& connection, const std::string& name)
{
    CRegistry reg;
    const std::string folder = reg.GetBackupPath();
    if (!HvDbSchema::MakeFolders(folder))
        return false;
    const std::vector<Member> all = membersWith(reg, {name, ".dump"}, true);
    const bool ok = backupServer(connection, name, folder, newGeneration(folder, all));
    if (ok)
        prune(folder, all);
    return ok;
}

namespace {

bool backupServer(const std::string& connection, const std::string& name, const std::string& folder,
                  const Generation& generation)
{
    std::string schema;
    try {
        CSqlConnection c;
        c.SetDatabaseConnection(connection, CSqlConnection::kServer);
        c.Open();
        CSqlDataReader r = CSqlCommand("select current_schema()", c).ExecuteQuery();
        if (r.Read())
            schema = r.GetString(0);
    } catch (const std::exception&) {
        return false;
    }
    // The password goes to the dump program in its environment, which only
    // the user can read, never on its command line.
    char* err = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &err);
    if (!options) {
        PQfreemem(err);
        return false;
    }
    std::string conninfo;
    std::vector<std::string> env;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || !*o->val)
            continue;
        if (std::strcmp(o->keyword, "password") == 0) {
            env.push_back(std::string("PGPASSWORD=") + o->val);
            continue;
        }
        if (!conninfo.empty())
            conninfo += ' ';
        conninfo += o->keyword;
        conninfo += '=';
        conninfo += conninfoValue(o->val);
    }
    PQconninfoFree(options);
    PfAtomicFile dump(AppendPathEx(folder, copyName({name, ".dump"}, generation)), 0600);
    if (!dump.IsOpen())
        return false;
    std::vector<std::string> args = {"pg_dump", "--format=custom", "--file=" + dump.TempPath()};
    if (!schema.empty() && schema != "public")
        args.push_back("--schema=" + schema);
    args.push_back("--dbname=" + conninfo);
    bool ok = run(args, env);
    struct stat st;
    ok = ok && stat(dump.TempPath().c_str(), &st) == 0 && st.st_size > 0;
    return ok && dump.CommitNoReplace();
}

} // namespace

bool BackupDatabasesIfNeeded()
{
    if (!checkFolder())
        return false;
    try {
        CSqlConnection c = OpenCatalogueConnection();
        int interval = 7;
        {
            CSqlDataReader r = CSqlCommand("select DisplayName from Info where InfoType = 8", c).ExecuteQuery();
            if (!r.Read())
                return true;
            if (r.IsDBNull(0))
                CSqlCommand("update Info set DisplayName = '7' where InfoType = 8", c).ExecuteNonQuery();
            else
                interval = std::atoi(r.GetString(0).c_str());
        }
        std::string last;
        {
            CSqlDataReader r = CSqlCommand("select DisplayName from Info where InfoType = 9", c).ExecuteQuery();
            if (!r.Read())
                return true;
            last = r.GetString(0);
        }
        const UserTime dates;
        const std::string today = dates.Today();
        if (!last.empty()) {
            std::time_t then = 0;
            // A date that no longer reads (the date format changed) counts
            // as long past: better one backup too many than none.
            if (dates.Parse(last, then)) {
                const double days = std::difftime(std::time(nullptr), then) / 86400.0;
                if (days < interval)
                    return true;
            }
            // The date moves on only when every copy was made, so a failed
            // backup is tried again at the next start.
            if (backupAll(false) != 3)
                return true;
        }
        writeBackupDate(c, today);
        return true;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return false;
    }
}

bool BackupDatabases(bool quiet)
{
    if (!checkFolder())
        return false;
    try {
        CSqlConnection c = OpenCatalogueConnection();
        if (backupAll(quiet) == 3)
            writeBackupDate(c, UserTime().Today());
        return true;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return false;
    }
}
