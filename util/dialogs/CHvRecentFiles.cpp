#include "util/dialogs/CHvRecentFiles.h"

#include <wx/filehistory.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/CRegistryKey.h"

namespace {

constexpr int kMaxRecent = 8;

std::unique_ptr<CRegistryKey> RecentKey(const std::string& programKey, PfSettings* store)
{
    auto key = store ? std::make_unique<CRegistryKey>(*store) : std::make_unique<CRegistryKey>();
    key->SetRootKey(HKEY_CURRENT_USER);
    if (!key->Open(programKey + "\\Recent File List", true))
        return nullptr;
    return key;
}

std::string ValueName(int i)
{
    return "File" + std::to_string(i + 1);
}

} // namespace

void HvLoadRecentFiles(wxFileHistory& history, const std::string& programKey, PfSettings* store)
{
    std::unique_ptr<CRegistryKey> key = RecentKey(programKey, store);
    if (!key)
        return;
    std::vector<std::string> paths;
    for (int i = 0; i < kMaxRecent; ++i) {
        const std::string path = key->ReadString(ValueName(i), "");
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_regular_file(path, ec))
            paths.push_back(path);
    }
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        history.AddFileToHistory(wxString::FromUTF8(*it));
}

void HvSaveRecentFiles(const wxFileHistory& history, const std::string& programKey, PfSettings* store)
{
    std::unique_ptr<CRegistryKey> key = RecentKey(programKey, store);
    if (!key)
        return;
    const int count = static_cast<int>(std::min<size_t>(history.GetCount(), kMaxRecent));
    for (int i = 0; i < count; ++i)
        key->WriteString(ValueName(i), history.GetHistoryFile(static_cast<size_t>(i)).utf8_string());
    for (int i = count; i < kMaxRecent; ++i)
        if (key->ValueExists(ValueName(i)))
            key->DeleteValue(ValueName(i));
}
