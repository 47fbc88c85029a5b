#include "core/settings/KtRegistry.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/settings/KtIni.h"

namespace {

std::string& programFolderOverride()
{
    static std::string folder;
    return folder;
}

std::string withoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

} // namespace

int KtRegistry::SettingOfKind(int kind)
{
    static constexpr int kSettings[] = {32, 33, 34, 121, 141, 259, 266, 268, 312, 333, 357, 358};
    if (kind < 4 || kind > 15)
        return 0;
    return kSettings[kind - 4];
}

std::string KtRegistry::FolderOf(HvPathKind::ePath kind)
{
    switch (int(kind)) {
    case 0: return withoutTrailingSeparator(DatabaseFolder());
    case 1: return TemporaryFolder();
    case 2: return CurrentFolder();
    case 3: return ProgramFolder();
    default: break;
    }
    const int setting = SettingOfKind(int(kind));
    return setting ? withoutTrailingSeparator(KtIni::GetString(setting)) : std::string();
}

std::string KtRegistry::ProgramFolder()
{
    if (!programFolderOverride().empty())
        return programFolderOverride();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return CurrentFolder();
    return withoutTrailingSeparator(exe.parent_path().string());
}

void KtRegistry::SetProgramFolder(std::string folder)
{
    programFolderOverride() = withoutTrailingSeparator(std::move(folder));
}

std::string KtRegistry::TemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return withoutTrailingSeparator(tmp && tmp[0] == '/' ? tmp : "/tmp");
}

std::string KtRegistry::CurrentFolder()
{
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : withoutTrailingSeparator(cwd.string());
}

std::string KtRegistry::DocumentsFolder()
{
    if (const char* docs = std::getenv("XDG_DOCUMENTS_DIR"); docs && docs[0] == '/')
        return withoutTrailingSeparator(docs);
    const char* home = std::getenv("HOME");
    return withoutTrailingSeparator(std::string(home && home[0] == '/' ? home : "/tmp") + "/Documents");
}
