/*
 * Keeps three process-wide tables: creators by class name, ids that have an action, and performers
 * by id. Folders fill them from static registrars while they load, and the command code looks them
 * up later. A lookup that finds nothing answers null or false.
 */
#include "core/app/KtCmdRegistry.h"

#include <map>
#include <set>
#include <string>

namespace {

// Function-local, so that a folder's static registrar may run before any
// other static object of this file exists.
std::map<std::string, KtCmdCreator, std::less<>>& classes()
{
    static std::map<std::string, KtCmdCreator, std::less<>> map;
    return map;
}

std::set<int>& actions()
{
    static std::set<int> set;
    return set;
}

std::map<int, KtCmdPerformer>& performers()
{
    static std::map<int, KtCmdPerformer> map;
    return map;
}

} // namespace

void KtRegisterCommandClass(std::string_view className, KtCmdCreator create)
{
    // The map's transparent comparison lets find take the view itself, so a removal builds no
    // temporary string.
    if (create)
        classes()[std::string(className)] = create;
    else if (auto it = classes().find(className); it != classes().end())
        classes().erase(it);
}

KtCmdCreator KtFindCommandClass(std::string_view className)
{
    auto it = classes().find(className);
    return it == classes().end() ? nullptr : it->second;
}

void KtRegisterCommandAction(int id, bool present)
{
    if (present)
        actions().insert(id);
    else
        actions().erase(id);
}

bool KtHasCommandAction(int id)
{
    return actions().count(id) != 0;
}

void KtRegisterCommandPerformer(int id, KtCmdPerformer perform)
{
    if (perform)
        performers()[id] = perform;
    else
        performers().erase(id);
    // Removing a performer also clears a mark set through KtRegisterCommandAction alone, while
    // that function never touches the performers.
    KtRegisterCommandAction(id, perform != nullptr);
}

KtCmdPerformer KtFindCommandPerformer(int id)
{
    auto it = performers().find(id);
    return it == performers().end() ? nullptr : it->second;
}
