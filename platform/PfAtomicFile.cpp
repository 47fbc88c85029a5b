#include "platform/PfAtomicFile.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tries for a free temporary name; each is random, so a clash is rare.
constexpr int kNameAttempts = 100;
// The temporary name adds a dot, ".tmp" and eight digits to the target's
// name; a longer name is cut so the result fits a file system's 255 bytes.
constexpr std::size_t kMaxBaseInTempName = 240;

// Where new content for path goes: a symbolic link is followed to the file it
// points to, so the link stays. One that points nowhere is replaced itself.
std::string ResolveTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string target = real;
    std::free(real);
    return target;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomHex()
{
    std::random_device rd;
    char digits[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned>(rd()), 16);
    const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
    std::memcpy(digits + sizeof digits - n, buf, n);
    return std::string(digits, sizeof digits);
}

// True for the answers of a file system that lacks a call, as opposed to one
// that refuses this particular move.
bool NotSupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

} // namespace

PfAtomicFile::PfAtomicFile(const std::string& path, std::optional<mode_t> newFileMode)
    : m_path(path), m_target(ResolveTarget(path))
{
    Open(newFileMode);
}

PfAtomicFile::~PfAtomicFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
}

void PfAtomicFile::Open(std::optional<mode_t> newFileMode)
{
    std::string base = BaseOf(m_target);
    if (base.empty()) {
        Fail("cannot save", EISDIR);
        return;
    }
    if (base.size() > kMaxBaseInTempName)
        base.resize(kMaxBaseInTempName);
    // An existing file's permissions hold for the new content from the start,
    // so a private file is never readable by others while it is written.
    std::optional<mode_t> mode = newFileMode;
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    const std::string folder = FolderOf(m_target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string temp = folder + "/." + base + ".tmp" + RandomHex();
        m_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? (*mode & 0777) : 0666);
        if (m_fd >= 0) {
            m_temp = temp;
            break;
        }
        if (errno != EEXIST) {
            Fail("cannot save", errno);
            return;
        }
    }
    if (m_fd < 0) {
        Fail("cannot save", EEXIST);
        return;
    }
    // open() took the umask off; the mode asked for is meant exactly.
    if (mode && ::fchmod(m_fd, *mode) != 0)
        Fail("cannot set the permissions of", errno);
}

bool PfAtomicFile::Fail(const char* step, int error)
{
    if (m_error == 0) {
        m_error = error;
        m_step = step;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
    return false;
}

bool PfAtomicFile::Write(const void* data, std::size_t size)
{
    if (m_fd < 0)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail("cannot write", errno);
        if (n == 0)
            return Fail("cannot write", ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool PfAtomicFile::WriteFrom(int in)
{
    std::vector<char> buffer(1 << 16);
    while (m_fd >= 0) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail("cannot read", errno);
        if (got == 0)
            return true;
        if (!Write(buffer.data(), static_cast<std::size_t>(got)))
            return false;
    }
    return false;
}

// Flushes and closes the temporary file: after this only the rename is left.
bool PfAtomicFile::Finish()
{
    if (m_fd < 0)
        return false;
    if (::fsync(m_fd) != 0)
        return Fail("cannot flush", errno);
    const int rc = ::close(m_fd);
    m_fd = -1;
    if (rc != 0)
        return Fail("cannot write", errno);
    return true;
}

void PfAtomicFile::SyncFolder() const
{
    const int dfd = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

bool PfAtomicFile::Commit()
{
    if (m_fd < 0)
        return false;
    // The target may have changed its permissions since the open.
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(m_fd, st.st_mode & 07777);
    if (!Finish())
        return false;
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return Fail("cannot replace", errno);
    m_temp.clear();
    SyncFolder();
    return true;
}

bool PfAtomicFile::CommitNoReplace(PfNoReplace* how)
{
    if (!Finish())
        return false;
    if (!MoveNoReplace(m_temp, m_target, how))
        return Fail("cannot create", errno);
    m_temp.clear();
    SyncFolder();
    return true;
}

void PfAtomicFile::Abandon()
{
    Fail("gave up saving", ECANCELED);
}

bool PfAtomicFile::MoveNoReplace(const std::string& from, const std::string& to, PfNoReplace* how)
{
    PfNoReplace way = PfNoReplace::Renamed;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (!NotSupported(errno))
            return false;
        // A hard link refuses an existing name as well.
        way = PfNoReplace::Linked;
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) != 0 && errno != ENOENT) {
                const int err = errno;
                ::unlink(to.c_str());
                errno = err;
                return false;
            }
        } else {
            // FAT and some shares have no hard links: check, then rename. Only
            // here can a file that appears between the two be replaced.
            if (errno != EPERM && !NotSupported(errno))
                return false;
            way = PfNoReplace::CheckedRename;
            struct stat st {};
            if (::lstat(to.c_str(), &st) == 0) {
                errno = EEXIST;
                return false;
            }
            if (errno != ENOENT || ::rename(from.c_str(), to.c_str()) != 0)
                return false;
        }
    }
    if (how)
        *how = way;
    return true;
}

std::string PfAtomicFile::ErrorText() const
{
    if (m_error == 0)
        return {};
    char buf[256];
    // GNU strerror_r returns the text, which may or may not be buf.
    return std::string(m_step) + " \"" + m_path + "\": " + strerror_r(m_error, buf, sizeof buf);
}
