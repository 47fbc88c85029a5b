/*
 * Reads and writes the editor's preferences through a registry-style key that is opened anew for
 * each call, on the given store or on the default one. No value is kept in the object. When a key
 * cannot be opened, reads fall back to a fixed value and writes return false.
 */
#include "viewer3d/shell/CSolidorPreferences.h"

#include <charconv>

#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"

namespace solidor {

namespace {

CRegistryKey MakeKey(PfSettings* store)
{
    return store ? CRegistryKey(*store) : CRegistryKey();
}

} // namespace

int CSolidorPreferences::Get(const PreferenceRow& row) const
{
    CRegistryKey key = MakeKey(m_store);
    key.SetRootKey(HKEY_CURRENT_USER);
    // Two fallbacks differ here: for shadows, a key that cannot be opened gives 0, while the
    // default passed to ReadInt below is 1.
    if (!key.Open(kPreferencesKey, true))
        return 0;
    // The value is read by its size whatever its type; a larger one gives the default.
    return key.ReadInt(row.name, row.defaultValue);
}

bool CSolidorPreferences::Set(const PreferenceRow& row, int value)
{
    CRegistryKey key = MakeKey(m_store);
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.Open(kPreferencesKey, true))
        return false;
    if (value < 0)
        return false;
    return key.WriteInt(row.name, value);
}

int CSolidorPreferences::GetThumbSize() const
{
    CRegistryKey key = MakeKey(m_store);
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.Open(kImageEditorPreferencesKey, false))
        return kThumbSizeDefault;
    const std::string text = key.ReadString("CEThumbSize", "50");
    // The leading digits, as the C library's conversion takes them; none gives 0.
    int size = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars does not skip blanks, so that is done here. " 40" gives 40 and "65px" gives 65;
    // "abc" or a number too large for int gives 0, which the range test turns into 50.
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    const auto [end, ec] = std::from_chars(first, last, size);
    if (ec != std::errc() || end == first)
        size = 0;
    if (size < kThumbSizeMin || size > kThumbSizeMax)
        return kThumbSizeDefault;
    return size;
}

bool CSolidorPreferences::SetThumbSize(int size)
{
    // A size out of range is replaced, not refused: 100 is stored as "50" and can still return
    // true.
    if (size < kThumbSizeMin || size > kThumbSizeMax)
        size = kThumbSizeDefault;
    CRegistryKey key = MakeKey(m_store);
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.Open(kImageEditorPreferencesKey, false))
        return false;
    return key.WriteString("CEThumbSize", std::to_string(size));
}

std::string CSolidorPreferences::ReadSharedText(unsigned root, const char* name, const std::string& def) const
{
    CRegistryKey key = MakeKey(m_store);
    // The default also covers a root that is not accepted.
    if (!key.SetRootKey(root) || !key.Open(kHalvernUtilSettingsKey, false))
        return def;
    return key.ReadString(name, def);
}

int UsableTerrainGridSize(int stored)
{
    // Both ends are included: 2 and 60 stay, while 1 and 61 become 30. Sizes the dialog does not
    // offer, such as 45, pass unchanged.
    return stored >= kTerrainGridMin && stored <= kTerrainGridMax ? stored : kTerrainGridSize.defaultValue;
}

} // namespace solidor
