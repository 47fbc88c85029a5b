/*
 * Reads the texture limit from the preferences and keeps a validity flag that GetMaxTextureSize
 * does not consult.
 */
#include "photo/effects/LuMoraFFDHelper.h"

#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"

namespace {
constexpr const char* kPreferencesKey = "Software\\Halvern\\Verdigo Image Editor\\18.0\\Preferences";
} // namespace

bool LuMoraFFDHelper::Create()
{
    m_valid = true;
    return true;
}

int LuMoraFFDHelper::GetMaxTextureSize() const
{
    CRegistryKey key = m_store ? CRegistryKey(*m_store) : CRegistryKey();
    if (!key.Open(kPreferencesKey, false))
        return kDefaultMaxTextureSize;
    // A stored 128 falls back to 2048, while 256 is kept.
    const int size = key.ReadInt("MaxTextureSize", kDefaultMaxTextureSize);
    // A texture is at least as large as the start-up's own 256.
    return size >= 256 ? size : kDefaultMaxTextureSize;
}
