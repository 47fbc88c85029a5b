/*
 * Turns system errors into file exceptions, opens disk files without waiting on special ones, and
 * keeps a file in a byte vector. PfMemFile holds one position that Seek, Read and Write share; it
 * may lie past the end of the data. Its own failures carry -1 as the system error, while
 * ThrowErrno keeps the system's number.
 */
#include "platform/PfFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

PfFileException::PfFileException(PfFileCause cause, int osError, std::string fileName, const std::string& what)
    : std::runtime_error(what), m_cause(cause), m_osError(osError), m_fileName(std::move(fileName))
{
}

PfFileCause PfFileException::CauseFromErrno(int error)
{
    switch (error) {
    case 0:
        return PfFileCause::None;
    case ENOENT:
        return PfFileCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return PfFileCause::BadPath;
    case EMFILE:
    case ENFILE:
        return PfFileCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return PfFileCause::AccessDenied;
    case EBADF:
        return PfFileCause::InvalidFile;
    case EBUSY:
        return PfFileCause::SharingViolation;
    case EINVAL:
    case ESPIPE:
        return PfFileCause::BadSeek;
    case EIO:
        return PfFileCause::HardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return PfFileCause::DiskFull;
    default:
        return PfFileCause::Generic;
    }
}

// The error number arrives by value, so building the text cannot change it even if a library call
// sets errno.
void PfFileException::ThrowErrno(int error, const std::string& fileName, const char* step)
{
    std::string what = std::string(step) + " \"" + fileName + "\": " + std::strerror(error);
    throw PfFileException(CauseFromErrno(error), error, fileName, what);
}

int PfOpenRegularFile(const std::string& path, int flags, unsigned mode, bool devicesToo)
{
    const auto wanted = [devicesToo](const struct stat& st) {
        return S_ISREG(st.st_mode) || (devicesToo && S_ISCHR(st.st_mode));
    };
    struct stat st {};
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    if (::stat(path.c_str(), &st) == 0) {
        if (!wanted(st)) {
            errno = EINVAL;
            return -1;
        }
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        // Only a missing name with O_CREAT goes on to the open; otherwise errno is still the one
        // stat set.
        return -1;
    }
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // The name may have come to mean something else since the first check, so the type is checked
    // again on the descriptor itself. Clearing O_NONBLOCK then gives callers ordinary blocking
    // reads and writes.
    const int status = ::fcntl(fd, F_GETFL);
    const bool opened = ::fstat(fd, &st) == 0;
    if (!opened || !wanted(st) || status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        // Saved before close, which may overwrite errno. A wrong file type sets no errno of its
        // own, hence EINVAL.
        const int error = opened && !wanted(st) ? EINVAL : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::string PfFile::GetFileName() const
{
    // Either separator counts: "a/b\c.txt" gives "c.txt", and a path ending in a separator gives
    // an empty name.
    std::string path = GetFilePath();
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::uint64_t PfMemFile::Seek(std::int64_t offset, PfSeekFrom from)
{
    std::int64_t base = 0;
    if (from == PfSeekFrom::Current)
        base = static_cast<std::int64_t>(m_pos);
    else if (from == PfSeekFrom::End)
        base = static_cast<std::int64_t>(m_data.size());
    // The base is never negative, so adding a negative offset cannot overflow; a positive one is
    // tested by subtraction before the sum is made. With 10 bytes, -4 from the end gives 6, while
    // -11 throws and leaves the position alone.
    if ((offset < 0 && base + offset < 0) ||
        (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset))
        throw PfFileException(PfFileCause::BadSeek, -1, m_path, "memory file: seek outside the file");
    m_pos = static_cast<std::uint64_t>(base + offset);
    return m_pos;
}

void PfMemFile::SetLength(std::uint64_t length)
{
    if (length > m_data.max_size())
        throw PfFileException(PfFileCause::DiskFull, -1, m_path, "memory file: length too large");
    // New bytes are zero. The position stays put, so after shrinking it can lie past the end,
    // where Read returns 0.
    m_data.resize(static_cast<std::size_t>(length));
}

std::size_t PfMemFile::Read(void* buffer, std::size_t count)
{
    // Also keeps the unsigned subtraction below from wrapping when the position is past the end.
    if (m_pos >= m_data.size() || count == 0)
        return 0;
    std::size_t n = std::min<std::uint64_t>(count, m_data.size() - m_pos);
    std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return n;
}

void PfMemFile::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    std::uint64_t end = m_pos + count;
    // The first test catches a sum that wrapped around 64 bits. Both run before any change, so a
    // refused write leaves data and position as they were.
    if (end < m_pos || end > m_data.max_size())
        throw PfFileException(PfFileCause::DiskFull, -1, m_path, "memory file: length too large");
    // With 4 bytes held and the position at 6, writing 3 bytes makes end 9; the resize zeroes
    // bytes 4 and 5, and the copy fills 6 to 8.
    if (end > m_data.size())
        m_data.resize(static_cast<std::size_t>(end));
    std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos = end;
}

std::vector<std::uint8_t> PfMemFile::TakeData()
{
    std::vector<std::uint8_t> out = std::move(m_data);
    // A moved-from vector has no specified content, so it is cleared. With the position back at 0,
    // the object can be written afresh without a zero-filled gap.
    m_data.clear();
    m_pos = 0;
    return out;
}
