#include <vector>

#include "core/app/KtApp.h"
#include "core/landscape/LvApp.h"
#include "core/util/KtAppContext.h"
#include "platform/PfTextCodec.h"

namespace {
// The group names, loaded from the drawing core's strings on first use.
const std::vector<std::string>& GroupNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> loaded;
        loaded.reserve(LvApp::kGroupCount);
        for (int group = 0; group < LvApp::kGroupCount; ++group)
            loaded.push_back(KtApp::LoadStringA(kIdsPolyGroupFirst + static_cast<unsigned>(group), Kt2_Module()));
        return loaded;
    }();
    return names;
}
} // namespace

std::string LvApp::MapPolyGroup(eGroup group)
{
    if (group < 0 || group >= kGroupCount)
        return {};
    return GroupNames()[static_cast<size_t>(group)];
}

LvApp::eGroup LvApp::MapPolyGroup(const char* name)
{
    if (!name || !*name)
        return kGroupNone;
    const std::vector<std::string>& names = GroupNames();
    for (size_t group = 0; group < names.size(); ++group) {
        if (PfTextCodec::CompareNoCase(names[group], name) == 0)
            return static_cast<eGroup>(group);
    }
    return kGroupNone;
}

int LvApp::PolyGroups(HvStringArray& names)
{
    names.RemoveAll();
    for (const std::string& name : GroupNames())
        names.Add(name);
    return kGroupCount;
}

void LvApp::SetPolyType(eGroup group, int row)
{
    if (group < kGrass || group > kBaseMaterial || group >= m_polyTypes.GetSize())
        return;
    m_polyTypes[group] = row;
}

int LvApp::PolyType(eGroup group) const
{
    if (group < kGrass || group > kBaseMaterial || group >= m_polyTypes.GetSize())
        return -1;
    return m_polyTypes[group];
}
