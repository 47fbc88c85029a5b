#include "core/entities/KtDbClass.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/entities/KtDbEntity.h"

namespace {

// Type codes below this are found through a flat table, one slot per code;
// others (none of the entity kinds) by a scan.
constexpr std::int32_t kIndexedTypes = 1024;

struct Registry {
    std::vector<const KtDbClass*> classes{&KtDbEntity::GetThisClass()}; // in order of registration
    // Rebuilt from classes on every change, a later class overwriting an
    // earlier one of the same name or code: the later replaces the earlier.
    std::vector<const KtDbClass*> byType;
    std::unordered_map<std::string_view, const KtDbClass*> byName;

    Registry() { Reindex(); }

    void Reindex()
    {
        byType.assign(kIndexedTypes, nullptr);
        byName.clear();
        for (const KtDbClass* cls : classes) {
            if (cls->type >= 0 && cls->type < kIndexedTypes)
                byType[static_cast<std::size_t>(cls->type)] = cls;
            byName[cls->name] = cls;
        }
    }
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

void KtDbClassRegistry::Register(const KtDbClass& cls)
{
    Registry& r = TheRegistry();
    if (std::find(r.classes.begin(), r.classes.end(), &cls) == r.classes.end()) {
        r.classes.push_back(&cls);
        r.Reindex();
    }
}

void KtDbClassRegistry::Unregister(const KtDbClass& cls)
{
    Registry& r = TheRegistry();
    r.classes.erase(std::remove(r.classes.begin(), r.classes.end(), &cls), r.classes.end());
    r.Reindex();
}

const KtDbClass* KtDbClassRegistry::FindByName(const std::string& name)
{
    const Registry& r = TheRegistry();
    auto it = r.byName.find(std::string_view(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const KtDbClass* KtDbClassRegistry::FindByType(std::int32_t type)
{
    if (type == KtDbClass::kNoType)
        return nullptr;
    const Registry& r = TheRegistry();
    if (type >= 0 && type < kIndexedTypes)
        return r.byType[static_cast<std::size_t>(type)];
    for (auto it = r.classes.rbegin(); it != r.classes.rend(); ++it)
        if ((*it)->type == type)
            return *it;
    return nullptr;
}
