/*
 * Moves file data through one 64 KiB buffer that serves both reading and writing. Read and Write
 * work on the buffer, and FlushBuffer sends changed bytes to the disk and moves the buffer to the
 * current position. The position is always m_bufferPos + m_offset, and disk access names its
 * offset explicitly, so the descriptor's own position plays no part. A save writes to the
 * descriptor of m_save and reads back through m_readFd; a plain read has only m_fd. Changes reach
 * the target only through Close, while Abort drops them.
 */
#include "core/stream/KtCFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/hv/HvFile.h"
#include "core/settings/KtRegistry.h"
#include "platform/PfAtomicFile.h"

namespace {

constexpr int kLogFolderKind = 15; // the PathLog folder

// Callers pass errno by value, so the code is taken before the string work here can change it. A
// null error means the caller wants only the false result.
void SetError(PfFileException* error, int osError, const std::string& name, const char* step)
{
    if (!error)
        return;
    std::string what = std::string(step) + " \"" + name + "\": " + std::strerror(osError);
    *error = PfFileException(PfFileException::CauseFromErrno(osError), osError, name, what);
}

// A file the user protected: no write permission for anyone, or none for us.
bool IsReadOnly(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // The mode bits are tested as well as access(), because access() grants the superuser writing
    // even to a file with mode 0444. A missing file counts as not read-only.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Reads as many bytes as fstat reported at the start; a file that ends earlier is a failure, not a
// shorter result. pread leaves the descriptor's position alone.
bool ReadAllAt(int fd, std::vector<std::uint8_t>& out)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

KtCFile::KtCFile() = default;

KtCFile::~KtCFile()
{
    Abort();
}

// The setting is read at Close and outlives Open and Abort, so it holds for later saves by the
// same object too.
bool KtCFile::SetKeepBackup(bool keep)
{
    bool old = m_keepBackup;
    m_keepBackup = keep;
    return old;
}

std::string KtCFile::BackupName(const std::string& path)
{
    std::size_t folder = path.find_last_of("/\\");
    std::size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder: "/a.b/plan" gives "/a.b/plan.BAK",
    // while "/a/plan.x" gives "/a/plan.BAK".
    if (dot == std::string::npos || (folder != std::string::npos && dot < folder))
        return path + ".BAK";
    return path.substr(0, dot + 1) + "BAK";
}

void KtCFile::BufferRelease::operator()(std::uint8_t* p) const noexcept
{
    ::munmap(p, kBufferSize);
}

// Called last by the open functions, once nothing can fail but the buffer's allocation. A buffer
// from an earlier open is kept and cleared.
void KtCFile::Reset()
{
    if (m_buffer) {
        std::memset(m_buffer.get(), 0, kBufferSize);
    } else {
        void* p = ::mmap(nullptr, kBufferSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc(); // as the heap would have
        m_buffer.reset(static_cast<std::uint8_t*>(p)); // zero-filled by the system
    }
    m_offset = 0;
    m_bufferPos = 0;
    m_valid = 0;
    m_dirty = false;
    m_failed = false;
}

bool KtCFile::Open(const std::string& path, std::uint32_t flags, PfFileException* error)
{
    // Whatever was open is given up first, even if the new open then fails; a save not yet closed
    // is lost here.
    Abort();
    m_openFlags = 0;
    bool write = (flags & (kModeWrite | kModeReadWrite)) != 0;
    std::string target = HvFile::ToSystemPath(path);
    if (write)
        return OpenSave(path, flags, error);
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, errno, path, "cannot open");
        return false;
    }
    struct stat st {};
    ::fstat(fd, &st);
    m_fd = fd;
    m_ownsFd = true;
    m_path = path;
    m_target = target;
    m_diskLength = static_cast<std::uint64_t>(st.st_size);
    Reset();
    return true;
}

// The members that make the object open are set only at the end, so each refusal before that
// leaves it closed.
bool KtCFile::OpenSave(const std::string& path, std::uint32_t flags, PfFileException* error)
{
    std::string target = HvFile::ToSystemPath(path);
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        SetError(error, EISDIR, path, "cannot save");
        return false;
    }
    // A read-only file is refused before anything changes; the user chose
    // to protect it.
    if (exists && IsReadOnly(target)) {
        SetError(error, EACCES, path, "cannot save over the read-only file");
        return false;
    }
    // Only kModeCreate without kModeNoTruncate starts empty. Otherwise the old bytes are copied
    // into the temporary file, so that parts the caller never rewrites survive the replacement.
    bool keepContents = !(flags & kModeCreate) || (flags & kModeNoTruncate);
    if (!exists && !(flags & kModeCreate)) {
        SetError(error, ENOENT, path, "cannot open");
        return false;
    }
    auto save = std::make_unique<PfAtomicFile>(target);
    if (!save->IsOpen()) {
        SetError(error, save->Error() ? save->Error() : EIO, path, "cannot create the temporary file for");
        return false;
    }
    m_diskLength = 0;
    if (exists && keepContents) {
        int old = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        std::vector<std::uint8_t> bytes;
        bool ok = old >= 0 && ReadAllAt(old, bytes);
        // Kept before close, which may overwrite errno.
        int readError = errno;
        if (old >= 0)
            ::close(old);
        if (!ok || !save->Write(bytes.data(), bytes.size())) {
            SetError(error, ok ? save->Error() : readError, path, "cannot copy the contents of");
            return false;
        }
        m_diskLength = bytes.size();
    }
    // Reading back what a save wrote goes through a descriptor of its own,
    // which leaves the writing position alone.
    m_readFd = save->OpenReader();
    m_save = std::move(save);
    // The descriptor stays the property of m_save, hence m_ownsFd is false and nothing here closes
    // it. Even with kept contents the position starts at 0, so appending needs a Seek to the end
    // first.
    m_fd = m_save->Fd();
    m_ownsFd = false;
    m_path = path;
    m_target = m_save->TargetPath();
    Reset();
    return true;
}

bool KtCFile::OpenOnHandle(int handle, const std::string& name, std::uint32_t flags, PfFileException* error)
{
    Abort();
    struct stat st {};
    if (handle < 0 || ::fstat(handle, &st) != 0) {
        SetError(error, EBADF, name, "cannot use the open file");
        return false;
    }
    bool write = (flags & (kModeWrite | kModeReadWrite)) != 0;
    // For a save the handle is only checked for being open; the contents and the target are found
    // by name.
    if (write) {
        if (!OpenSave(name, flags, error))
            return false;
        m_openFlags = flags;
        return true;
    }
    // The duplicate lets this object close its descriptor while the caller's handle stays open.
    // Duplicates share one file position, which pread neither uses nor moves.
    int fd = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        SetError(error, errno, name, "cannot use the open file");
        return false;
    }
    m_fd = fd;
    m_ownsFd = true;
    m_path = name;
    m_target = HvFile::ToSystemPath(name);
    m_diskLength = static_cast<std::uint64_t>(st.st_size);
    m_openFlags = flags;
    Reset();
    return true;
}

bool KtCFile::OpenForWrite(const std::string& path, const std::string& name)
{
    std::string file = path;
    KtRegistry registry;
    if (file.empty()) {
        // A log name is a bare file name: a folder part could write anywhere.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
            return false;
        HvFile log(name.c_str(), static_cast<Hv::ePath>(kLogFolderKind), &registry);
        file = log.Text();
    }
    // The log goes through a save like any other file, so it appears under its name only at Close.
    // If the first try fails, the log folder is created and the open is tried once more.
    if (Open(file, kModeCreate | kModeWrite))
        return true;
    std::string folder = HvFile::ToSystemPath(registry.FolderOf(static_cast<Hv::ePath>(kLogFolderKind)));
    // An existing folder is no failure. mkdir makes only the last level, so a missing parent ends
    // in false.
    if (folder.empty() || (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST))
        return false;
    return Open(file, kModeCreate | kModeWrite);
}

// Repeats until all bytes are out, since pwrite may take fewer than asked: of 100 bytes at
// position 0, a first call taking 60 leaves 40 for position 60.
bool KtCFile::WriteAt(int fd, const void* data, std::size_t count, std::uint64_t position)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        ssize_t n = ::pwrite(fd, p, count, static_cast<off_t>(position));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of nothing sets no errno, so a full disk is reported to give the caller a
            // cause.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        count -= static_cast<std::size_t>(n);
        position += static_cast<std::uint64_t>(n);
    }
    return true;
}

void KtCFile::Fail(int error, const char* step)
{
    // Set before throwing, so a caller that swallows the exception still cannot complete the save;
    // only Reset, at the next open, clears it.
    m_failed = true;
    PfFileException::ThrowErrno(error, m_path, step);
}

void KtCFile::WriteThrough(const void* data, std::size_t count, std::uint64_t position)
{
    if (!m_save)
        Fail(EBADF, "cannot write to the file opened for reading");
    if (m_failed)
        Fail(EIO, "cannot write after an earlier failure to");
    if (!WriteAt(m_fd, data, count, position))
        Fail(errno, "cannot write");
    m_diskLength = std::max<std::uint64_t>(m_diskLength, position + count);
}

// Writes all valid bytes, also those after the position, then restarts the buffer at the position.
// With m_bufferPos 0, m_offset 10 and m_valid 100, 100 bytes go out and the buffer is left empty
// at 10, so GetPosition still gives 10. When the write throws, the buffer keeps its state.
void KtCFile::FlushBuffer()
{
    if (m_dirty && m_valid > 0)
        WriteThrough(m_buffer.get(), m_valid, m_bufferPos);
    m_bufferPos += m_offset;
    m_offset = 0;
    m_valid = 0;
    m_dirty = false;
}

void KtCFile::Flush()
{
    if (IsOpen())
        FlushBuffer();
}

std::uint64_t KtCFile::GetLength() const
{
    // Bytes still in the buffer count: 65536 on disk and 100 valid bytes from 65536 on give 65636.
    return std::max<std::uint64_t>(m_diskLength, m_bufferPos + m_valid);
}

std::uint64_t KtCFile::Seek(std::int64_t offset, PfSeekFrom from)
{
    std::int64_t base = 0;
    if (from == PfSeekFrom::Current)
        base = static_cast<std::int64_t>(GetPosition());
    else if (from == PfSeekFrom::End)
        base = static_cast<std::int64_t>(GetLength());
    // A target outside the 64-bit range is refused before it is formed.
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target))
        throw PfFileException(PfFileCause::BadSeek, -1, m_path, "cannot seek that far in \"" + m_path + "\"");
    if (target < 0)
        throw PfFileException(PfFileCause::BadSeek, -1, m_path, "cannot seek before the start of \"" + m_path + "\"");
    auto t = static_cast<std::uint64_t>(target);
    // Within the buffered bytes, or just behind the last, only the offset moves. With 100 valid
    // bytes from 65536 on, 65636 stays in the buffer and 65637 flushes it. This keeps m_offset
    // from passing m_valid, which would put a gap of stale bytes into the file.
    if (t >= m_bufferPos && t <= m_bufferPos + m_valid) {
        m_offset = static_cast<std::size_t>(t - m_bufferPos);
        return t;
    }
    FlushBuffer();
    m_bufferPos = t;
    return t;
}

void KtCFile::SetLength(std::uint64_t length)
{
    if (!m_save)
        Fail(EBADF, "cannot change the length of the file opened for reading");
    // When the new end falls within the buffered bytes they must go out before the cut; flushed
    // later, they would lengthen the file again. The flush also empties the buffer, so Read cannot
    // serve bytes that were cut off.
    if (length <= m_bufferPos + m_valid) {
        FlushBuffer();
    }
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        Fail(errno, "cannot set the length of");
    m_diskLength = length;
}

std::size_t KtCFile::Read(void* buffer, std::size_t count)
{
    if (!IsOpen())
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t copied = 0;
    while (copied < count) {
        if (m_offset < m_valid) {
            std::size_t n = std::min(count - copied, m_valid - m_offset);
            std::memcpy(out + copied, m_buffer.get() + m_offset, n);
            m_offset += n;
            copied += n;
            continue;
        }
        // Saves changed bytes before the refill overwrites them, and moves the buffer to the
        // position from which pread continues. A read of 100000 bytes from the start takes 65536
        // from one fill and 34464 from the next.
        FlushBuffer();
        ssize_t n;
        do
            n = ::pread(m_save ? m_readFd : m_fd, m_buffer.get(), kBufferSize, static_cast<off_t>(m_bufferPos));
        while (n < 0 && errno == EINTR);
        if (n < 0)
            PfFileException::ThrowErrno(errno, m_path, "cannot read");
        m_valid = static_cast<std::size_t>(n);
        // End of file: the caller gets a short count, 0 when nothing was left, and no exception.
        if (m_valid == 0)
            break;
    }
    return copied;
}

void KtCFile::Write(const void* buffer, std::size_t count)
{
    if (!m_save)
        Fail(EBADF, "cannot write to the file opened for reading");
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    while (count > 0) {
        // This is 0 when a read has just used up a full buffer; the flush below then makes room
        // and the loop goes on.
        std::size_t n = std::min(count, kBufferSize - m_offset);
        std::memcpy(m_buffer.get() + m_offset, in, n);
        m_offset += n;
        // Overwriting in the middle keeps the bytes behind it valid, so they are written back with
        // the rest.
        m_valid = std::max(m_valid, m_offset);
        m_dirty = true;
        in += n;
        count -= n;
        if (m_offset == kBufferSize)
            FlushBuffer();
    }
}

// Must run before Commit, while the target still holds the previous contents. It holds that whole
// file in memory and writes the backup as an atomic file of its own, so a failed backup does not
// damage an older one.
void KtCFile::MakeBackup()
{
    struct stat st {};
    if (::stat(m_target.c_str(), &st) != 0)
        return; // a new file has nothing to keep
    std::string bak = BackupName(m_target);
    // A read-only backup is the user's: it stays as it is.
    if (IsReadOnly(bak))
        return;
    int old = ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<std::uint8_t> bytes;
    bool ok = old >= 0 && ReadAllAt(old, bytes);
    int readError = errno;
    if (old >= 0)
        ::close(old);
    if (!ok)
        Fail(readError ? readError : EIO, "cannot read the previous contents for the backup of");
    PfAtomicFile backup(bak);
    if (!backup.Write(bytes.data(), bytes.size()) || !backup.Commit())
        Fail(backup.Error() ? backup.Error() : EIO, "cannot make the backup file of");
}

int KtCFile::SaveDescriptor() const { return m_save ? m_save->Fd() : -1; }

void KtCFile::Close()
{
    if (!IsOpen())
        return;
    if (!m_save) {
        if (m_ownsFd)
            ::close(m_fd);
        m_fd = -1;
        return;
    }
    try {
        FlushBuffer();
        // Catches failures that leave no changed bytes behind, such as a refused SetLength, which
        // FlushBuffer alone would not notice.
        if (m_failed)
            Fail(EIO, "cannot complete the save of");
        if (m_keepBackup)
            MakeBackup();
        if (!m_save->Commit())
            Fail(m_save->Error() ? m_save->Error() : EIO, "cannot complete the save of");
    } catch (...) {
        // The save is dropped before the exception goes on, so the object is closed afterwards and
        // can be opened again.
        Abort();
        throw;
    }
    m_save.reset();
    m_fd = -1;
    if (m_readFd >= 0)
        ::close(m_readFd);
    m_readFd = -1;
}

void KtCFile::Abort() noexcept
{
    if (m_readFd >= 0)
        ::close(m_readFd);
    m_readFd = -1;
    // While saving, m_fd belongs to m_save and must not be closed a second time here.
    if (m_save) {
        m_save->Abandon();
        m_save.reset();
    } else if (m_fd >= 0 && m_ownsFd) {
        ::close(m_fd);
    }
    m_fd = -1;
    m_ownsFd = false;
    m_offset = m_valid = 0;
    m_bufferPos = 0;
    m_dirty = false;
}
