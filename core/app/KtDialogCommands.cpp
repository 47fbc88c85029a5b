/*
 * Keeps one run per dialog command id in a map that both functions reach through Runs.
 */
#include "core/app/KtDialogCommands.h"

#include <unordered_map>

namespace {

// Built on first use: folders register while their objects are loaded.
std::unordered_map<int, KtDialogCommandRun>& Runs()
{
    static std::unordered_map<int, KtDialogCommandRun> runs;
    return runs;
}

} // namespace

KtDialogCommandRun KtRegisterDialogCommand(int id, KtDialogCommandRun run)
{
    auto& runs = Runs();
    auto it = runs.find(id);
    // The old run is read before the map changes, since the assignment or erase below would lose
    // it.
    const KtDialogCommandRun before = it != runs.end() ? it->second : nullptr;
    if (run)
        runs[id] = run;
    else if (it != runs.end())
        runs.erase(it);
    return before;
}

KtDialogCommandRun KtFindDialogCommand(int id)
{
    auto& runs = Runs();
    auto it = runs.find(id);
    return it != runs.end() ? it->second : nullptr;
}
