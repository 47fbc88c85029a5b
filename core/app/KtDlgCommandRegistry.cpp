/*
 * Maps dialog command ids to the functions that run them, with a second lookup for ids that share
 * a row.
 */
#include "core/app/KtDlgCommandRegistry.h"

#include <map>

namespace {

std::map<int, KtDialogPerformer>& performers()
{
    static std::map<int, KtDialogPerformer> map;
    return map;
}

// Ids that run the dialog of another id of their row.
struct SharedRow {
    int id, first;
};
constexpr SharedRow kSharedRows[] = {{215, 353}};

} // namespace

void KtRegisterDialogCommand(int id, KtDialogPerformer run)
{
    if (run)
        performers()[id] = run;
    else
        performers().erase(id);
}

KtDialogPerformer KtFindDialogCommand(int id)
{
    auto& map = performers();
    if (auto it = map.find(id); it != map.end())
        return it->second;
    // An id's own entry wins. Otherwise 215 gets what 353 registered, at whatever time that
    // happened.
    for (const SharedRow& row : kSharedRows)
        if (row.id == id)
            if (auto it = map.find(row.first); it != map.end())
                return it->second;
    return nullptr;
}
