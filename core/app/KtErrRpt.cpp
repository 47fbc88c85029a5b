/*
 * Prepares the crash report's paths and texts from the settings, hands them to the platform's
 * crash handler, and finds a report left by an earlier run. Init must come before Install, which
 * uses only what Init stored and disarms the handler when a text is missing. SetAppData passes on
 * the latest command name separately.
 */
#include "core/app/KtErrRpt.h"

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfCrashReport.h"
#include "platform/PfFile.h"
#include "platform/PfStateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// The sender program the settings name by default; it is never started here.
constexpr const char* kSenderName = "VerdigoCrashSender";

std::string ProgramName()
{
    // The name becomes a folder below the state folder, where "." or ".." would lead to another
    // place.
    const std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    return name.empty() || name == "." || name == ".." ? std::string("Verdigo") : name;
}

std::string ModuleFolder()
{
    // The error code keeps a failed read from throwing. The '/' is added because Init appends the
    // sender's name directly.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty())
        return {};
    return self.parent_path().string() + "/";
}

std::string Setting(int id)
{
    std::string text = KtIni::GetString(id);
    if (text.size() > kErrRptSettingChars)
        text.resize(kErrRptSettingChars);
    return text;
}

} // namespace

KtErrRpt::KtErrRpt() = default;

KtErrRpt::~KtErrRpt() = default;

uint32_t KtErrRpt::DumpTypeFor(uint32_t flags, const char* acMiniDump)
{
    if (!acMiniDump || !*acMiniDump)
        return flags;
    // The whole text must be a decimal number: "33" gives 33 & 0x1F = 1, while "0x10" stops at the
    // 'x' and leaves flags as they are, unmasked.
    long long value = 0;
    const char* end = acMiniDump + std::char_traits<char>::length(acMiniDump);
    const auto [stop, error] = std::from_chars(acMiniDump, end, value);
    if (error != std::errc() || stop != end)
        return flags; // not a number: the flags stay
    return uint32_t(value) & 0x1Fu;
}

std::string KtErrRpt::StateFolder(const std::string& program)
{
    return (std::filesystem::path(PfSuiteStateFolder()) / program).string();
}

std::string KtErrRpt::UsablePath(const std::string& setting, const std::string& fallback)
{
    // An embedded null character would cut the name short in the C calls below.
    if (setting.empty() || setting.size() >= PATH_MAX || setting.back() == '/' || setting.find('\0') != std::string::npos)
        return fallback;
    struct stat st {};
    if (::stat(setting.c_str(), &st) == 0) {
        // An existing name must be a regular file the user may write.
        return S_ISREG(st.st_mode) && ::access(setting.c_str(), W_OK) == 0 ? setting : fallback;
    }
    // A file that does not exist yet needs a folder that can be written and entered; a bare name
    // is tried in the current folder. The fallback is returned unchecked.
    const std::filesystem::path folder = std::filesystem::path(setting).parent_path();
    const std::string dir = folder.empty() ? std::string(".") : folder.string();
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(dir.c_str(), W_OK | X_OK) != 0)
        return fallback;
    return setting;
}

void KtErrRpt::Init()
{
    const std::string module = m_moduleFolderSet ? m_moduleFolder : ModuleFolder();
    const std::string folder = StateFolder(ProgramName());
    m_fallbackPath = folder + "/" + kErrRptDumpName;
    const std::string sendPath = Setting(kMiniDumpSendAppPath);
    const std::string sendArgs = Setting(kMiniDumpSendAppArgs);
    const std::string dumpPath = Setting(kMiniDumpFilePath);
    // Without the program's folder every empty setting stays empty.
    m_sendAppPath = !sendPath.empty() || module.empty() ? sendPath : module + kSenderName;
    // A set path is tested and may give way to the fallback. An empty one becomes the fallback
    // when the program's folder is known, and otherwise stays empty, which leaves the report
    // unarmed.
    m_dumpFilePath = !dumpPath.empty() || module.empty() ? UsablePath(dumpPath, dumpPath.empty() ? "" : m_fallbackPath)
                                                          : m_fallbackPath;
    // Built after the dump path, which it quotes.
    m_sendAppArgs = !sendArgs.empty() || module.empty() ? sendArgs : "/DMP \"" + m_dumpFilePath + "\" /URL \"\"";
    m_dumpFlags = uint32_t(KtIni::GetIndex(kMiniDumpFlags));
    // "Software\Halvern\<product>\<version>": the product and its version.
    const std::string key = KtRegProgramKey(kRegCurrentUser);
    // Example: a key ending in "\Pen\7" gives "Pen 7". The test for 0 keeps version - 1 from
    // wrapping round; with fewer than two backslashes the version text is left alone.
    const size_t version = key.find_last_of('\\');
    const size_t product = version == std::string::npos || version == 0 ? std::string::npos : key.find_last_of('\\', version - 1);
    if (product != std::string::npos)
        m_versionText = key.substr(product + 1, version - product - 1) + " " + key.substr(version + 1);
    m_dumpType = DumpTypeFor(m_dumpFlags, std::getenv("ACMINIDUMP"));
    m_armed = !m_sendAppPath.empty() && !m_sendAppArgs.empty() && !m_dumpFilePath.empty();
}

bool KtErrRpt::Install()
{
    if (!m_armed) {
        PfCrashDisarm();
        return false;
    }
    std::error_code ec;
    // Made now so that the fallback has a folder to go to. An error is not reported here; the
    // answer comes from PfCrashArm.
    std::filesystem::create_directories(std::filesystem::path(m_fallbackPath).parent_path(), ec);
    PfCrashReportSettings settings;
    settings.path = m_dumpFilePath;
    settings.fallbackPath = m_fallbackPath;
    settings.header = "Verdigo crash report\nProgram: " + ProgramName() + "\n";
    if (!m_versionText.empty())
        settings.header += "Version: " + m_versionText + "\n";
    settings.dumpType = m_dumpType;
    return PfCrashArm(settings);
}

bool KtErrRpt::GetAppData(std::string* text) const
{
    if (m_appData.empty())
        return false;
    if (text)
        *text = m_appData;
    return true;
}

bool KtErrRpt::SetAppData(const char* text)
{
    // A null text becomes the empty one, so the handler is also told when no command is left.
    m_appData = text ? text : "";
    PfCrashSetLastCommand(m_appData.c_str());
    return !m_appData.empty();
}

std::optional<std::string> KtErrRpt::TakePendingReport(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    const int fd = PfOpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    // The 20 bytes match the start of the header Install sets, so the two texts must change
    // together.
    char head[20] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    // Only a report of ours is told and moved: another file of that name
    // (setting 344 may name anything) stays where it is.
    if (got < 20 || std::string(head, 20) != "Verdigo crash report")
        return std::nullopt;
    const std::string aside = path + ".old";
    // The rename replaces an older ".old" file. When it fails the report keeps its name, and the
    // next start will find it again.
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return path;
    return aside;
}

KtErrRpt& KtTheErrRpt()
{
    static KtErrRpt report;
    return report;
}
