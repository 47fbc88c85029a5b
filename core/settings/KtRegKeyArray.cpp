#include "core/settings/KtRegKeyArray.h"

#include <charconv>

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/util/CAD_Str.h"
#include "platform/PfSettings.h"

namespace {

constexpr size_t kMaxName = 1024;

// The number a subkey name stands for: decimal digits only.
bool numberOf(const std::string& text, int32_t& number)
{
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

KtRegKeyArray::KtRegKeyArray(std::string subkeyPath, int capacity)
    : m_path(std::move(subkeyPath)), m_capacity(capacity > 0 ? capacity : 0)
{
    scan();
}

KtRegKeyArray::~KtRegKeyArray() = default;

std::string KtRegKeyArray::keyPath() const
{
    return KtRegProgramKey(kRegCurrentUser) + "\\" + m_path;
}

std::vector<std::string> KtRegKeyArray::subkeys() const
{
    return KtRegSettings().GetSubkeys(PfSettingsRoot::CurrentUser, keyPath());
}

void KtRegKeyArray::scan()
{
    m_used.assign(size_t(m_capacity), false);
    m_open = KtRegSettings().KeyExists(PfSettingsRoot::CurrentUser, keyPath());
    m_count = 0;
    if (!m_open)
        return;
    const std::vector<std::string> names = subkeys();
    m_count = int(names.size());
    for (const std::string& n : names) {
        int32_t number;
        if (numberOf(n, number) && number >= 0 && number < m_capacity)
            m_used[size_t(number)] = true;
    }
}

std::string KtRegKeyArray::nameOf(const std::string& subkey) const
{
    auto name = KtRegSettings().GetString(PfSettingsRoot::CurrentUser, keyPath() + "\\" + subkey, "Name");
    if (!name)
        return subkey;
    if (name->size() > kMaxName)
        name->resize(kMaxName);
    return *name;
}

int32_t KtRegKeyArray::Add(const char* name)
{
    PfSettings& settings = KtRegSettings();
    // Numbers taken since the last look (by a copy of this list or another
    // program) must not be given out again: that would overwrite their entry.
    scan();
    if (!m_open) {
        if (!settings.CreateKey(keyPath()))
            return kNone;
        m_open = true;
    }
    int32_t number = 0;
    while (number < m_capacity && m_used[size_t(number)])
        ++number;
    if (number >= m_capacity)
        return kNone;
    if (!settings.SetString(keyPath() + "\\" + std::to_string(number), "Name", name ? name : ""))
        return kNone;
    m_used[size_t(number)] = true;
    ++m_count;
    return number;
}

bool KtRegKeyArray::Delete(const char* name)
{
    if (!m_open)
        return false;
    const int32_t number = Find(name, kStrCmpEq | kStrCmpCase);
    if (number == kNone)
        return false;
    if (!KtRegSettings().DeleteKey(keyPath() + "\\" + std::to_string(number)))
        return false;
    --m_count;
    if (number >= 0 && number < m_capacity)
        m_used[size_t(number)] = false;
    return true;
}

int KtRegKeyArray::FindIndex(const char* name, unsigned flags) const
{
    if (!m_open || m_count == 0 || !name)
        return -1;
    const std::vector<std::string> names = subkeys();
    for (size_t i = 0; i < names.size(); ++i)
        if (CAD_StrCompare(name, flags, nameOf(names[i]).c_str()))
            return int(i);
    return -1;
}

int32_t KtRegKeyArray::Find(const char* name, unsigned flags) const
{
    const int position = FindIndex(name, flags);
    if (position < 0)
        return kNone;
    int32_t number;
    const std::vector<std::string> names = subkeys();
    if (size_t(position) >= names.size() || !numberOf(names[size_t(position)], number))
        return kNone;
    return number;
}

bool KtRegKeyArray::GetIndexName(int position, char* buffer, size_t size) const
{
    if (!m_open || position < 0 || !buffer || size == 0)
        return false;
    const std::vector<std::string> names = subkeys();
    if (size_t(position) >= names.size())
        return false;
    auto name = KtRegSettings().GetString(PfSettingsRoot::CurrentUser, keyPath() + "\\" + names[size_t(position)], "Name");
    if (!name)
        return false;
    CAD_StrCopy(buffer, name->c_str(), size);
    return true;
}

int KtRegKeyArray::FillList(KtRegListSink& list, unsigned flags, intptr_t base) const
{
    if (!m_open)
        return 0;
    if (!(flags & kFillKeep))
        list.ResetContent();
    list.SetRedraw(false);
    const std::vector<std::string> names = subkeys();
    for (size_t i = 0; i < names.size(); ++i)
        list.AddString(nameOf(names[i]), base + intptr_t(i));
    list.SetRedraw(true);
    return int(names.size());
}
