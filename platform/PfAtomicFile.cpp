#include "platform/PfAtomicFile.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tries for a free temporary name; each is random, so a clash is rare.
constexpr int kNameAttempts = 100;
// The temporary name adds a dot, ".tmp" and eight digits to the target's
// name; a longer name is cut so the result fits a file system's 255 bytes.
constexpr std::size_t kMaxBaseInTempName = 240;
constexpr std::size_t kTempDigits = 8;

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

// How the temporary names of a save of target start: a dot, the name (cut
// so that the whole fits), ".tmp"; eight hex digits follow.
std::string TempStart(const std::string& target)
{
    std::string base = BaseOf(target);
    if (base.size() > kMaxBaseInTempName)
        base.resize(kMaxBaseInTempName);
    return "." + base + ".tmp";
}

std::string RandomHex()
{
    std::random_device rd;
    char digits[kTempDigits] = {'0', '0', '0', '0', '0', '0', '0', '0'};
    char buf[kTempDigits];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned>(rd()), 16);
    const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
    std::memcpy(digits + sizeof digits - n, buf, n);
    return std::string(digits, sizeof digits);
}

// The name under which the process reaches its open descriptor fd; linking
// it names a file made without a name.
std::string ProcPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the writer's lock on a new temporary file. Where the file system
// keeps no locks (some network shares) the file is written unlocked; no
// sweep can lock it there either, so none removes it.
bool TakeWriterLock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// name is start followed by the random digits of a temporary name.
bool IsTempName(const char* name, const std::string& start)
{
    const std::string_view text(name);
    if (text.size() != start.size() + kTempDigits || text.substr(0, start.size()) != start)
        return false;
    for (const char c : text.substr(start.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Removes the temporary files of earlier saves of the same target that no
// writer holds any more: a save killed before its rename left them. A
// writer holds its temporary file's lock from before the file has its name
// until the rename, so a file whose lock can be had is nobody's.
void SweepStale(const std::string& folder, const std::string& start)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (IsTempName(entry->d_name, start))
            names.emplace_back(entry->d_name);
    for (const std::string& name : names) {
        const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, named {};
        // The name must still be the file that was locked: a save may have
        // put it in place meanwhile, and a new one taken the name.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dfd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named))
            ::unlinkat(dfd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// True for the answers of a file system that lacks a call, as opposed to one
// that refuses this particular move.
bool NotSupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

// Gives the new content the owner and group of the file it replaces. Only
// the superuser may give a file away; anyone else keeps the file's group
// when they belong to it, so the members of a shared folder's group can
// still write the file. What cannot be kept is left as the writer's.
void KeepOwner(int fd, const struct stat& target)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0 || (own.st_uid == target.st_uid && own.st_gid == target.st_gid))
        return;
    if (::fchown(fd, target.st_uid, target.st_gid) != 0 && own.st_gid != target.st_gid)
        (void)::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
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
    CloseLock();
}

void PfAtomicFile::CloseLock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

void PfAtomicFile::RemoveStaleTemporaries(const std::string& path)
{
    const std::string target = ResolveTarget(path);
    if (!BaseOf(target).empty())
        SweepStale(FolderOf(target), TempStart(target));
}

void PfAtomicFile::Open(std::optional<mode_t> newFileMode)
{
    if (BaseOf(m_target).empty()) {
        Fail("cannot save", EISDIR);
        return;
    }
    // An existing file's permissions hold for the new content from the start,
    // so a private file is never readable by others while it is written.
    std::optional<mode_t> mode = newFileMode;
    struct stat st {};
    const bool replaces = ::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (replaces)
        mode = st.st_mode & 07777;
    const std::string folder = FolderOf(m_target);
    const std::string start = TempStart(m_target);
    m_tempBase = (folder == "/" ? std::string() : folder) + "/" + start;
    SweepStale(folder, start);
    if (!OpenUnnamed(folder, mode) && !OpenNamed(mode))
        return;
    // The owner first: a change of owner clears the set-id bits of the mode.
    if (replaces)
        KeepOwner(m_fd, st);
    // open() took the umask off; the mode asked for is meant exactly.
    if (mode && ::fchmod(m_fd, *mode) != 0)
        Fail("cannot set the permissions of", errno);
}

// A file in the folder that has no name until LinkIn gives it one, locked
// from its first moment. False where the file system or the kernel cannot
// (the named way is tried then).
bool PfAtomicFile::OpenUnnamed(const std::string& folder, std::optional<mode_t> mode)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode ? (*mode & 0777) : 0666);
    if (fd < 0)
        return false;
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    struct stat opened {}, reached {};
    // The name in /proc is the one way to link it in later: without it the
    // file could never be put in place.
    if (lock < 0 || !TakeWriterLock(lock) || ::fstat(fd, &opened) != 0
        || ::stat(ProcPath(lock).c_str(), &reached) != 0 || !SameFile(opened, reached)) {
        if (lock >= 0)
            ::close(lock);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_lockFd = lock;
    return true;
}

// A file under a fresh hidden name, locked; false (with the failure kept)
// when none can be made.
bool PfAtomicFile::OpenNamed(std::optional<mode_t> mode)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string temp = m_tempBase + RandomHex();
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode ? (*mode & 0777) : 0666);
        if (fd < 0) {
            if (errno != EEXIST)
                return Fail("cannot save", errno);
            continue;
        }
        const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lock < 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return Fail("cannot save", err);
        }
        struct stat opened {}, named {};
        if (TakeWriterLock(lock) && ::fstat(fd, &opened) == 0 && ::stat(temp.c_str(), &named) == 0
            && SameFile(opened, named)) {
            m_fd = fd;
            m_lockFd = lock;
            m_temp = temp;
            return true;
        }
        // Another save's sweep had the file between its making and the lock
        // and removes it: a fresh name.
        ::close(lock);
        ::close(fd);
    }
    return Fail("cannot save", EEXIST);
}

// Gives a temporary file without a name its hidden name; the lock it holds
// stays with it.
bool PfAtomicFile::LinkIn()
{
    if (!m_temp.empty())
        return true;
    if (m_lockFd < 0)
        return false;
    const std::string from = ProcPath(m_lockFd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string temp = m_tempBase + RandomHex();
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temp = temp;
            return true;
        }
        if (errno != EEXIST)
            return Fail("cannot save", errno);
    }
    return Fail("cannot save", EEXIST);
}

const std::string& PfAtomicFile::TempPath()
{
    if (m_temp.empty() && m_lockFd >= 0)
        LinkIn();
    return m_temp;
}

int PfAtomicFile::OpenReader() const
{
    if (m_lockFd < 0)
        return -1;
    // A named file is opened by its name, which needs no /proc.
    return ::open(m_temp.empty() ? ProcPath(m_lockFd).c_str() : m_temp.c_str(), O_RDONLY | O_CLOEXEC);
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
    CloseLock();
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
    // The target may have changed its owner or permissions since the open.
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        KeepOwner(m_fd, st);
        (void)::fchmod(m_fd, st.st_mode & 07777);
    }
    if (!Finish() || !LinkIn())
        return false;
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return Fail("cannot replace", errno);
    m_temp.clear();
    CloseLock();
    SyncFolder();
    return true;
}

bool PfAtomicFile::CommitNoReplace(PfNoReplace* how)
{
    if (!Finish() || !LinkIn())
        return false;
    if (!MoveNoReplace(m_temp, m_target, how))
        return Fail("cannot create", errno);
    m_temp.clear();
    CloseLock();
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
