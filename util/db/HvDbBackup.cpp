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
#include <utility>
#include <vector>

#include "base/hv/HvFile.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/db/CRegistry.h"
#include "util/db/CSql.h"
#include "util/db/HvDbLookups.h"
#include "util/db/HvDbSchema.h"
#include "util/db/SqlEngine.h"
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

std::string stamp()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Keeps the newest copies of one database: names are "<stem>-<stamp><ext>",
// so they sort by age.
void prune(const std::string& folder, const std::string& stem, const std::string& ext)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> copies;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() == stem.size() + 1 + 15 + ext.size() && name.compare(0, stem.size() + 1, stem + "-") == 0 &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            copies.push_back(name);
    }
    closedir(dir);
    std::sort(copies.begin(), copies.end());
    for (size_t i = 0; i + kBackupGenerations < copies.size(); ++i)
        unlink(AppendPathEx(folder, copies[i]).c_str());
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

// Backs the three up; the number that succeeded, with the message of the result.
int backupAll(bool quiet)
{
    CRegistry reg;
    int ok = 0;
    for (const Database& d : databases(reg)) {
        bool done = false;
        if (reg.GetConnectionType() == CSqlConnection::kServer) {
            std::string stem = HvDbSchema::FileName(d.db);
            stem = stem.substr(0, stem.find_last_of('.'));
            done = BackupServerDatabase(d.source, stem);
        } else {
            done = BackupDatabase(d.source);
        }
        ok += done ? 1 : 0;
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
    // A copy of a database is as private as the database.
    PfAtomicFile copy(AppendPathEx(folder, file.Name() + "-" + stamp() + file.Extension()), 0600);
    if (!copy.IsOpen())
        return false;
    std::string error;
    if (!SqlSqliteBackup(path, copy.TempPath(), &error) || !copy.Commit())
        return false;
    prune(folder, file.Name(), file.Extension());
    return true;
}

bool BackupServerDatabase(const std::string& connection, const std::string& name)
{
    CRegistry reg;
    const std::string folder = reg.GetBackupPath();
    if (!HvDbSchema::MakeFolders(folder))
        return false;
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
    PfAtomicFile dump(AppendPathEx(folder, name + "-" + stamp() + ".dump"), 0600);
    if (!dump.IsOpen())
        return false;
    std::vector<std::string> args = {"pg_dump", "--format=custom", "--file=" + dump.TempPath()};
    if (!schema.empty() && schema != "public")
        args.push_back("--schema=" + schema);
    args.push_back("--dbname=" + conninfo);
    bool ok = run(args, env);
    struct stat st;
    ok = ok && stat(dump.TempPath().c_str(), &st) == 0 && st.st_size > 0;
    if (!ok || !dump.Commit())
        return false;
    prune(folder, name, ".dump");
    return true;
}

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
