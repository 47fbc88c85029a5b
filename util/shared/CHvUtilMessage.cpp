#include "util/shared/CHvUtilMessage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/hv/HvFile.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfMessage.h"
#include "platform/PfStateFolder.h"
#include "platform/PfUi.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/shared/CHvUtilFormat.h"

int CHvUtilMessage::MessageBoxA(const char* text, kMessageBox kind)
{
    const int k = static_cast<int>(kind);
    if (k < 0)
        PfGetUi().PlaySound("SystemDefault");
    const int style = k & 0xFFF;
    PfMessageRequest request;
    request.text = text ? text : "";
    const int buttons = style & 0xF;
    request.buttons = buttons <= 5 ? static_cast<PfMessageButtons>(buttons) : PfMessageButtons::Ok;
    switch (style & 0xF0) {
    case 0x10: request.kind = PfMessageKind::Error; break;
    case 0x20: request.kind = PfMessageKind::Question; break;
    case 0x30: request.kind = PfMessageKind::Warning; break;
    case 0x40: request.kind = PfMessageKind::Information; break;
    default: request.kind = PfMessageKind::None; break;
    }
    return static_cast<int>(PfMessageBox(request));
}

bool CHvUtilMessage::LogFile(const char* text, const char* path, bool keep)
{
    if (!path || !*path)
        return false;
    std::string line = text ? text : "";
    line += "\r\n";
    const std::string sys = HvFile::ToSystemPath(path);
    if (!keep) {
        PfAtomicFile file(sys);
        return file.Write(line) && file.Commit();
    }
    const int fd = ::open(sys.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    size_t done = 0;
    while (ok && done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

CHvUtilException::CHvUtilException(const char* sourceFile, int line, const char* errorText, int level)
    : m_sourceFile(sourceFile ? sourceFile : ""), m_line(line), m_errorText(errorText ? errorText : ""), m_level(level)
{
}

std::string CHvUtilException::ReportText() const
{
    // A level outside the three has no name of its own: it reads as information.
    const unsigned levelId = m_level == kFatal     ? kHvUtilIdsFatal
                             : m_level == kWarning ? kHvUtilIdsWarning
                                                   : kHvUtilIdsInfo;
    const CHvUtilVString level(levelId, nullptr);
    return CHvUtilVString(kHvUtilIdsExceptionThrown, nullptr, level, m_errorText, m_sourceFile, m_line);
}

std::string CHvUtilException::LogPath()
{
    std::filesystem::path folder = PfSuiteStateFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string program = program_invocation_short_name ? program_invocation_short_name : "";
    if (program.empty())
        program = "Verdigo";
    return (folder / (program + ".LOG.TXT")).string();
}

void CHvUtilException::reportError(kDestination destination)
{
    switch (destination) {
    case kDestination::MessageBox:
        CHvUtilMessage::MessageBoxA(ReportText().c_str(), kMessageBox::Ok);
        break;
    case kDestination::LogFile:
        CHvUtilMessage::LogFile(ReportText().c_str(), LogPath().c_str(), true);
        break;
    case kDestination::Database:
        writeErrorToDatabase();
        break;
    }
}

double CHvUtilChronograph::ElapsedTime() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

const char* CHvUtilChronograph::ElapsedTime(int decimals) const
{
    return CHvUtilFormat::format(ElapsedTime(), decimals);
}

void CHvUtilChronograph::dump(const char* label, int decimals) const
{
    const std::string line = CHvUtilVString("It took %s seconds %s\n", ElapsedTime(decimals), label ? label : "");
    std::fputs(line.c_str(), stderr);
}
