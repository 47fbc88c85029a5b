#include "core/entities/KtDbClass.h"

#include <algorithm>
#include <vector>

#include "core/entities/KtDbEntity.h"

namespace {

std::vector<const KtDbClass*>& Classes()
{
    static std::vector<const KtDbClass*> classes{&KtDbEntity::GetThisClass()};
    return classes;
}

} // namespace

void KtDbClassRegistry::Register(const KtDbClass& cls)
{
    auto& classes = Classes();
    if (std::find(classes.begin(), classes.end(), &cls) == classes.end())
        classes.push_back(&cls);
}

void KtDbClassRegistry::Unregister(const KtDbClass& cls)
{
    auto& classes = Classes();
    classes.erase(std::remove(classes.begin(), classes.end(), &cls), classes.end());
}

const KtDbClass* KtDbClassRegistry::FindByName(const std::string& name)
{
    const auto& classes = Classes();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        if (name == (*it)->name)
            return *it;
    return nullptr;
}

const KtDbClass* KtDbClassRegistry::FindByType(std::int32_t type)
{
    if (type == KtDbClass::kNoType)
        return nullptr;
    const auto& classes = Classes();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        if ((*it)->type == type)
            return *it;
    return nullptr;
}
