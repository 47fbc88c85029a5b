/*
 * Maps dialog ids to the functions that run them; a later installation for the same id replaces
 * the earlier one.
 */
#include "core/app/KtAppDialogRunners.h"

#include <map>

namespace {

std::map<int, KtAppDialogRunner>& runners()
{
    // Built on first use, so installations made during static initialisation find it ready.
    static std::map<int, KtAppDialogRunner> table;
    return table;
}

} // namespace

void KtAppSetDialogRunner(int id, KtAppDialogRunner run)
{
    if (run)
        runners()[id] = run;
    else
        runners().erase(id);
}

KtAppDialogRunner KtAppGetDialogRunner(int id)
{
    // Uses find because operator[] would insert a null entry for an unknown id.
    const auto it = runners().find(id);
    return it == runners().end() ? nullptr : it->second;
}
