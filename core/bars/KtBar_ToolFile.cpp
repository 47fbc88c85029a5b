// The toolbox bar's file: reading and writing its tool sets.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/bars/KtBar_Tool.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "platform/PfAtomicFile.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Toolbox file names keep up to 260 characters.
constexpr size_t kToolboxPathChars = 260;
// Nothing past the largest file the counts can describe is read.
constexpr size_t kToolboxMaxBytes = kToolboxHeaderSize + 32767 * kToolboxRecordSize;

// Opens path without creating it and without blocking on a FIFO; -1 when it
// does not open or is not a regular file.
int OpenToolbox(const std::string& path, int mode)
{
    const int fd = ::open(path.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadAll(int fd, std::vector<uint8_t>& bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0)
        return false;
    const size_t want = std::min<size_t>(static_cast<size_t>(st.st_size), kToolboxMaxBytes);
    bytes.resize(want);
    size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, bytes.data() + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return true;
}

} // namespace

bool KtBar_Tool::ReadToolbox(const char* fileName)
{
    if (!fileName || !*fileName)
        return false;
    // A longer name is refused rather than cut: the cut name could be
    // another file.
    const std::string path(fileName);
    if (CAD_StrCharsToBytes(fileName, kToolboxPathChars, 0) < path.size())
        return false;
    bool readOnly = false;
    int fd = OpenToolbox(path, O_RDWR);
    if (fd < 0) {
        readOnly = true;
        fd = OpenToolbox(path, O_RDONLY);
    }
    if (fd < 0)
        return false;
    std::vector<uint8_t> bytes;
    const bool read = ReadAll(fd, bytes);
    ::close(fd);

    m_readOnly = readOnly;
    ReleaseSets();
    m_firstVisible = 0;
    m_toolbar.file = path;
    std::vector<KtToolSet> sets;
    if (!read || !KtToolboxParse(bytes, sets))
        return false;
    for (KtToolSet& set : sets)
        for (KtTool& tool : set.tools)
            LoadImage(tool);
    m_toolbar.sets = std::move(sets);
    m_columns = std::min(m_columns, std::max(1, GetCtlCount()));
    return true;
}

bool KtBar_Tool::WriteToolbox()
{
    WriteName();
    if (m_toolbar.file.empty())
        return false;
    char title[kToolboxTitleSize] = {};
    CAD_MsgLoadString(nullptr, kIdsHalvernToolbar, title, sizeof title);
    const std::vector<uint8_t> bytes = KtToolboxBytes(m_toolbar.sets, title);
    // The whole file is replaced only once the new one is complete, so a
    // failed save keeps the old toolbox and no bytes of it linger after the
    // new last record.
    PfAtomicFile file(m_toolbar.file);
    return file.IsOpen() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}
