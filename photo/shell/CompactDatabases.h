#pragma once
// Compacting the three catalogue databases in their folder: every database
// first gets its safety copy; then each is compacted into its "C" file and
// copied as it was into its "B" file; only when all of that worked do the
// compacted files replace the databases, each renamed over its own. Any
// failure stops before a database changes and is told with the file it
// concerns.
#include <array>
#include <string>

namespace pictavo {

// The databases in the order they are compacted.
inline constexpr std::array<const char*, 3> kCompactedDatabases = {"Verdigo-Object.mdb", "Verdigo-Quote.mdb",
                                                                   "Verdigo-Greenhouse.mdb"};
inline constexpr const char* kSafetyCopyPrefix = "Before Compact of ";

enum class eCompactOutcome { Compacted, SafetyCopyFailed, CompactFailed };

struct CompactResult {
    eCompactOutcome outcome = eCompactOutcome::Compacted;
    std::string file;  // the database whose step failed
    std::string error; // the engine's or the system's words
};

// Compacts the databases of folder (with or without its trailing '/').
CompactResult CompactDatabaseFiles(const std::string& folder);

// The refusal while the planner or the proposal program runs: "Please close
// Vozuruz and Proposal and run Compact Databases again" and its shorter forms.
std::string CompactBlockedText(bool plannerRuns, bool proposalRuns);
// The message of a failed compaction, naming its database and cause.
std::string CompactFailureText(const CompactResult& result);

} // namespace pictavo
