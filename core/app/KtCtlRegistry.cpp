#include "core/app/KtCtlRegistry.h"

#include <map>

namespace {

// Function-local, so that a folder's static registrar may run before any
// other static object of this file exists.
std::map<int, KtCtlCreator>& classes()
{
    static std::map<int, KtCtlCreator> map;
    return map;
}

} // namespace

void KtRegisterControlClass(int id, KtCtlCreator create)
{
    if (create)
        classes()[id] = create;
    else
        classes().erase(id);
}

KtCtlCreator KtFindControlClass(int id)
{
    auto it = classes().find(id);
    return it == classes().end() ? nullptr : it->second;
}
