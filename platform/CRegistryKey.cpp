#include "platform/CRegistryKey.h"

#include "platform/PfSettings.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kMaxStringBytes = 255;
constexpr std::size_t kMaxWrittenCharacters = 254;

std::size_t CharacterCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

CRegistryKey::CRegistryKey()
    : m_store(PfSettings::Instance())
{
}

CRegistryKey::CRegistryKey(PfSettings& store)
    : m_store(store)
{
}

CRegistryKey::~CRegistryKey() = default;

bool CRegistryKey::SetRootKey(HKEY root)
{
    if (root != HKEY_CLASSES_ROOT && root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE && root != HKEY_USERS)
        return false;
    m_root = root;
    return true;
}

bool CRegistryKey::Open(const std::string& path, bool create)
{
    if (path.empty()) {
        m_key.clear();
        m_selected = false;
        return true;
    }
    const std::string key = m_selected ? m_key + "\\" + path : path;
    if (create) {
        // Only the user's own root can be written.
        if (m_root != HKEY_CURRENT_USER)
            return false;
        // The store makes a key with its first value: a key that holds none
        // yet is made by writing one and taking it away again.
        if (!m_store.KeyExists(PfSettingsRoot::CurrentUser, key)) {
            if (!m_store.SetNumber(key, "", 0) || !m_store.DeleteValue(key, ""))
                return false;
        }
    }
    m_key = key;
    m_selected = true;
    return true;
}

int CRegistryKey::ReadDword(const std::string& name, int defaultValue)
{
    if (!m_selected || (m_root != HKEY_CURRENT_USER && m_root != HKEY_LOCAL_MACHINE))
        return defaultValue;
    const PfSettingsRoot root = m_root == HKEY_CURRENT_USER ? PfSettingsRoot::CurrentUser : PfSettingsRoot::LocalMachine;
    std::vector<std::uint8_t> bytes;
    switch (m_store.GetType(root, m_key, name)) {
    case PfSettingType::Number:
        return static_cast<int>(m_store.GetNumber(root, m_key, name).value_or(static_cast<std::uint32_t>(defaultValue)));
    case PfSettingType::Binary:
        bytes = m_store.GetBinary(root, m_key, name).value_or(std::vector<std::uint8_t>());
        break;
    case PfSettingType::String: {
        const std::string text = m_store.GetString(root, m_key, name).value_or(std::string());
        bytes.assign(text.begin(), text.end());
        bytes.push_back(0);
        break;
    }
    case PfSettingType::None:
        return defaultValue;
    }
    // Up to 4 bytes of the value; the rest of the number stays zero.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, bytes.size()); ++i)
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int>(value);
}

bool CRegistryKey::WriteDword(const std::string& name, int value)
{
    if (!m_selected || m_root != HKEY_CURRENT_USER)
        return false;
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    return m_store.SetBinary(m_key, name, bytes, sizeof bytes);
}

std::string CRegistryKey::ReadString(const std::string& name, const std::string& defaultValue)
{
    if (!m_selected || (m_root != HKEY_CURRENT_USER && m_root != HKEY_LOCAL_MACHINE))
        return defaultValue;
    const PfSettingsRoot root = m_root == HKEY_CURRENT_USER ? PfSettingsRoot::CurrentUser : PfSettingsRoot::LocalMachine;
    if (m_store.GetType(root, m_key, name) != PfSettingType::String)
        return defaultValue;
    std::string text = m_store.GetString(root, m_key, name).value_or(defaultValue);
    // At most 255 bytes with the terminator are read, cut at a character.
    if (text.size() >= kMaxStringBytes) {
        std::size_t cut = kMaxStringBytes - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

bool CRegistryKey::WriteString(const std::string& name, const std::string& value)
{
    if (!m_selected || m_root != HKEY_CURRENT_USER || CharacterCount(value) > kMaxWrittenCharacters)
        return false;
    return m_store.SetString(m_key, name, value);
}
