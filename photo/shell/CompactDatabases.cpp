#include "photo/shell/CompactDatabases.h"

#include <filesystem>
#include <system_error>

#include "photo/shell/LoadResString.h"
#include "resources/pictavo/PictavoStringIds.h"
#include "util/sql/SqlEngine.h"

namespace pictavo {

namespace {

std::string WithSlash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

void RemoveQuietly(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// A consistent copy of the database at source in place of whatever target
// held: an older copy, even a damaged one, is replaced.
bool CopyDatabase(const std::string& source, const std::string& target, std::string* error)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(target, ec))
        std::filesystem::remove(target, ec);
    if (SqlSqliteBackup(source, target, error))
        return true;
    // A copy cut short (a lock, a full disk) is no copy: it neither takes
    // the room nor passes for a safety copy later.
    if (std::filesystem::is_regular_file(target, ec))
        std::filesystem::remove(target, ec);
    return false;
}

} // namespace

CompactResult CompactDatabaseFiles(const std::string& folder)
{
    const std::string base = WithSlash(folder);
    CompactResult result;
    for (const char* name : kCompactedDatabases) {
        std::string error;
        if (!CopyDatabase(base + name, base + kSafetyCopyPrefix + name, &error))
            return {eCompactOutcome::SafetyCopyFailed, name, error};
    }
    // Every compacted file and every previous-file copy exists before the
    // first database is replaced, so a failure leaves all three as they were.
    auto dropCompacted = [&] {
        for (const char* name : kCompactedDatabases)
            RemoveQuietly(base + name + "C");
    };
    for (const char* name : kCompactedDatabases) {
        const std::string database = base + name;
        std::string error;
        // A compacted file left by an earlier run would refuse the new one.
        std::error_code ec;
        std::filesystem::remove(database + "C", ec);
        if (ec) {
            dropCompacted();
            return {eCompactOutcome::CompactFailed, name, ec.message()};
        }
        if (!SqlSqliteVacuumInto(database, database + "C", &error) ||
            !CopyDatabase(database, database + "B", &error)) {
            dropCompacted();
            return {eCompactOutcome::CompactFailed, name, error};
        }
    }
    for (const char* name : kCompactedDatabases) {
        const std::string database = base + name;
        std::error_code ec;
        // Renamed over the database: there is no moment without it.
        std::filesystem::rename(database + "C", database, ec);
        if (ec) {
            dropCompacted();
            return {eCompactOutcome::CompactFailed, name, ec.message()};
        }
    }
    return result;
}

std::string CompactBlockedText(bool plannerRuns, bool proposalRuns)
{
    std::string text = LoadResString(kIdsPleaseClose);
    if (plannerRuns)
        text += "Vozuruz";
    if (plannerRuns && proposalRuns)
        text += " and Proposal";
    else if (proposalRuns)
        text += "Proposal";
    return text + LoadResString(kIdsAndRunCompactDatabasesAgain);
}

std::string CompactFailureText(const CompactResult& result)
{
    if (result.outcome == eCompactOutcome::SafetyCopyFailed)
        return LoadResString(kIdsErrorBackingUpDatabases) + "\n" + result.file + ": " + result.error + "\n" +
               LoadResString(kIdsDatabasesNotBackedUp);
    return LoadResString(kIdsErrorCompactingDatabase) + "\n" + result.file + ": " + result.error;
}

} // namespace pictavo
