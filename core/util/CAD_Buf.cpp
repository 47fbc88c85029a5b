/*
 * Gives callers numbered handles to byte streams over a file, a growable memory block or a file
 * object they hold. CAD_BufInit has to create the slot table before anything can be opened; each
 * call then finds its stream through streamOf and works through the KtBufStream interface, while
 * CAD_BufClose writes what is pending and frees the slot. Character and line reading is built on
 * Peek and Skip, with one pushed-back character kept in the stream beside its data. The table is a
 * plain global without a lock, so callers on several threads must take turns.
 */
#include "core/util/CAD_Buf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/hv/HvFile.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "platform/PfFile.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Not -1, because -1 is itself a value that can be pushed back: it stands for the end of the data.
constexpr int kNoPushBack = -2;
constexpr uint32_t kDefaultBufferSize = 4096;
// A caller's buffer size is a wish, not a reason to take gigabytes.
constexpr uint32_t kMaxBufferSize = 16u << 20;
// Counts the terminating zero, so one CAD_BufPrintf call formats at most 511 bytes of text.
constexpr size_t kPrintfSize = 512;

// One open stream. Positions are kept in 64 bits inside and answered in 32.
class KtBufStream {
public:
    // Close is a separate step from destruction because only Close can report a failed write.
    virtual ~KtBufStream() = default;
    virtual KtStatus Write(const uint8_t* data, uint32_t length) = 0;
    virtual KtStatus Read(uint8_t* buffer, uint32_t length) = 0;
    virtual KtStatus Seek(int64_t offset, int origin) = 0;
    virtual int64_t Position() const = 0;
    virtual int64_t Size() const = 0;
    virtual void Info(uint32_t* capacity, uint32_t* size, uint32_t* position) const = 0;
    virtual KtStatus Close(unsigned keep, std::vector<uint8_t>* block) = 0;
    // The bytes that follow the position without another copy (refilling a
    // file's buffer first); false at the end of the data.
    virtual bool Peek(const uint8_t*& bytes, size_t& count) = 0;
    // Steps over count bytes of the last Peek.
    virtual void Skip(size_t count) = 0;

    // Either kNoPushBack, -1 for a pushed-back end of data, or a byte from 0 to 255. The handle
    // functions use it up before asking the stream for bytes; the Seek methods clear it, as it
    // belongs to the old position.
    int pushBack = kNoPushBack;
};

// ---- Kind 1: a file read or written through a buffer ------------------------
class KtBufFile final : public KtBufStream {
public:
    KtBufFile(int fd, uint32_t bufferSize, int64_t start, int64_t position, bool writing)
        : m_fd(fd), m_start(start), m_bufStart(position), m_fdPos(position), m_writing(writing), m_buffer(bufferSize)
    {
    }
    ~KtBufFile() override
    {
        // Releases the descriptor only. Pending bytes are written by Close, so a stream destroyed
        // without it loses them.
        if (m_fd >= 0)
            ::close(m_fd);
    }

    KtStatus Write(const uint8_t* data, uint32_t length) override
    {
        if (!m_dirty) {
            // Read-ahead bytes are dropped; writing goes on at the position.
            m_bufStart += m_offset;
            m_offset = m_valid = 0;
            m_dirty = true;
        }
        while (length > 0) {
            // Allowed only with an empty buffer, since earlier pending bytes must reach the file
            // first. With a 4096-byte buffer holding 96 bytes, a write of 10000 first fills up
            // 4000 and flushes, then sends the remaining 6000 directly.
            if (m_offset == 0 && length >= m_buffer.size()) {
                // A block at least a buffer long goes straight to the file.
                if (!WriteAll(data, length, m_bufStart))
                    return kBufWriteFailed;
                m_bufStart += length;
                return KT_STATUS_OK;
            }
            const uint32_t room = uint32_t(m_buffer.size()) - m_offset;
            const uint32_t n = std::min(room, length);
            std::memcpy(m_buffer.data() + m_offset, data, n);
            m_offset += n;
            data += n;
            length -= n;
            if (m_offset == m_buffer.size()) {
                const KtStatus flushed = Flush();
                if (flushed != KT_STATUS_OK)
                    return flushed;
                // Flush has cleared the flag, but this write goes on. Without setting it again,
                // the bytes copied in the next round would not count as pending and would never be
                // flushed.
                m_dirty = true;
            }
        }
        return KT_STATUS_OK;
    }

    KtStatus Read(uint8_t* buffer, uint32_t length) override
    {
        // Pending bytes go out first, because reading reuses the same buffer. A failed flush is
        // answered like the end of the data.
        if (m_dirty && Flush() != KT_STATUS_OK)
            return kBufEnd;
        while (length > 0) {
            if (m_offset < m_valid) {
                const uint32_t n = std::min(m_valid - m_offset, length);
                std::memcpy(buffer, m_buffer.data() + m_offset, n);
                m_offset += n;
                buffer += n;
                length -= n;
                continue;
            }
            // Here length is what is left after the buffered bytes. With 100 bytes buffered and a
            // buffer of 4096, a read of 10000 copies the 100 and fetches the other 9900 directly.
            if (length >= m_buffer.size()) {
                // A large read skips the buffer: one copy fewer.
                m_bufStart += m_offset;
                m_offset = m_valid = 0;
                // One read may deliver less than asked, so it is repeated until the length is met.
                // On kBufEnd the bytes already delivered stay in the caller's memory and the
                // position has moved past them.
                while (length > 0) {
                    const ssize_t got = ReadAt(buffer, length, m_bufStart);
                    if (got <= 0)
                        return kBufEnd;
                    m_bufStart += got;
                    buffer += got;
                    length -= uint32_t(got);
                }
                return KT_STATUS_OK;
            }
            if (!Refill())
                return kBufEnd;
        }
        return KT_STATUS_OK;
    }

    KtStatus Seek(int64_t offset, int origin) override
    {
        pushBack = kNoPushBack;
        // Must come before the target is worked out: after it m_valid is 0, so the range test
        // below cannot mistake unwritten bytes for read ones.
        if (m_dirty && Flush() != KT_STATUS_OK)
            return kBufWriteFailed;
        int64_t target = offset;
        if (origin == 1) {
            target = m_bufStart + m_offset + offset;
        } else if (origin == 2) {
            const off_t end = ::lseek(m_fd, 0, SEEK_END);
            if (end < 0)
                return kBufSeekFailed;
            // The lseek has really moved the descriptor; if m_fdPos were not updated, ReadAt and
            // WriteAll would skip a seek they need.
            m_fdPos = end;
            target = end + offset;
        } else if (origin != 0) {
            return kBufSeekFailed;
        }
        // Positions are handed to callers in 32 bits, so a target above INT32_MAX is refused, as
        // is one before the start of the file.
        if (target < 0 || target > INT32_MAX)
            return kBufSeekFailed;
        // A target inside the bytes already read only moves m_offset. With m_bufStart 4096 and
        // 4096 valid bytes, targets 4096 to 8192 stay in the buffer; 8192 leaves nothing unread,
        // and the next read refills.
        if (target >= m_bufStart && target <= m_bufStart + m_valid) {
            m_offset = uint32_t(target - m_bufStart);
            return KT_STATUS_OK;
        }
        // No lseek here: the descriptor is moved later, by the ReadAt or WriteAll that needs it.
        m_bufStart = target;
        m_offset = m_valid = 0;
        return KT_STATUS_OK;
    }

    int64_t Position() const override { return m_bufStart + m_offset; }
    // Fixed when the file is opened; bytes written later do not change it.
    int64_t Size() const override { return m_start; }
    void Info(uint32_t* capacity, uint32_t* size, uint32_t* position) const override
    {
        if (capacity)
            *capacity = 0;
        if (size)
            *size = uint32_t(m_start);
        if (position)
            *position = uint32_t(m_bufStart + (m_dirty ? m_offset : m_valid));
    }

    KtStatus Close(unsigned /*keep*/, std::vector<uint8_t>* /*block*/) override
    {
        // The flush result takes precedence: an error from close is reported only if the flush
        // succeeded.
        KtStatus status = m_dirty ? Flush() : KT_STATUS_OK;
        if (::close(m_fd) != 0 && status == KT_STATUS_OK && m_writing)
            status = kBufWriteFailed;
        // Keeps the destructor from closing the same descriptor number again, which might by then
        // belong to another file.
        m_fd = -1;
        return status;
    }

    bool Peek(const uint8_t*& bytes, size_t& count) override
    {
        if (m_dirty && Flush() != KT_STATUS_OK)
            return false;
        // Refill is reached only with all read bytes used up, so a true result comes with a count
        // of at least 1. CAD_BufReadLine relies on that to make progress.
        if (m_offset >= m_valid && !Refill())
            return false;
        bytes = m_buffer.data() + m_offset;
        count = m_valid - m_offset;
        return true;
    }
    void Skip(size_t count) override { m_offset += uint32_t(count); }

private:
    bool Refill()
    {
        // The used bytes are added to the start before the offset is cleared, so Position stays
        // the same even if the read then fails.
        m_bufStart += m_offset;
        m_offset = m_valid = 0;
        const ssize_t got = ReadAt(m_buffer.data(), uint32_t(m_buffer.size()), m_bufStart);
        // End of file and read error are not told apart; both end the data.
        if (got <= 0)
            return false;
        m_valid = uint32_t(got);
        return true;
    }

    // Reads at a file offset; the descriptor is moved only when it is not
    // there already, so a duplicated pipe (which cannot seek) still reads.
    ssize_t ReadAt(uint8_t* buffer, uint32_t length, int64_t at)
    {
        if (m_fdPos != at) {
            if (::lseek(m_fd, at, SEEK_SET) < 0)
                return -1;
            m_fdPos = at;
        }
        ssize_t got;
        do
            got = ::read(m_fd, buffer, length);
        while (got < 0 && errno == EINTR);
        // Only the bytes actually read move the recorded position, so a short read leaves it
        // matching the descriptor.
        if (got > 0)
            m_fdPos += got;
        return got;
    }

    bool WriteAll(const uint8_t* data, size_t length, int64_t at)
    {
        if (m_fdPos != at) {
            if (::lseek(m_fd, at, SEEK_SET) < 0)
                return false;
            m_fdPos = at;
        }
        while (length > 0) {
            // A write may take fewer bytes than offered, for instance on a pipe; the loop sends
            // the rest, and an interrupted call is repeated.
            const ssize_t put = ::write(m_fd, data, length);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            m_fdPos += put;
            data += put;
            length -= size_t(put);
        }
        return true;
    }

    // Writes the pending bytes; on failure they are dropped so that the next
    // write does not fail on the same bytes again.
    KtStatus Flush()
    {
        const bool ok = m_offset == 0 || WriteAll(m_buffer.data(), m_offset, m_bufStart);
        // The position moves on even after a failure, so the stream stands where the caller
        // believes it does.
        m_bufStart += m_offset;
        m_offset = m_valid = 0;
        m_dirty = false;
        return ok ? KT_STATUS_OK : kBufWriteFailed;
    }

    int m_fd;
    int64_t m_start;    // reading: the size at opening; writing: where it started
    int64_t m_bufStart; // file offset of the buffer's first byte
    int64_t m_fdPos;    // where the descriptor stands
    bool m_writing;     // opened for writing: a failed close loses data
    uint32_t m_offset = 0; // next byte of the buffer
    uint32_t m_valid = 0;  // bytes read into the buffer
    bool m_dirty = false;  // the buffer holds m_offset bytes not yet written
    std::vector<uint8_t> m_buffer;
};

// ---- Kind 2: a growable memory block ------------------------------------------
class KtBufMemory final : public KtBufStream {
public:
    KtBufMemory(uint32_t step) : m_step(step) {}

    bool Allocate(uint32_t initialBytes)
    {
        if (initialBytes > kBufMemoryLimit)
            return false;
        try {
            // Reserves capacity only: m_size stays 0, so a new block reads as empty however large
            // it is.
            m_data.assign(initialBytes, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    KtStatus Write(const uint8_t* data, uint32_t length) override
    {
        // Summed in 64 bits, as position plus length could wrap in 32 and pass the capacity test.
        const uint64_t end = m_position + uint64_t(length);
        if (end > m_data.size()) {
            uint64_t capacity = m_data.size();
            // Step 0 grows to exactly what is needed; otherwise growth is rounded up to whole
            // steps. With capacity 100, step 64 and end 170, the missing 70 bytes become two steps
            // and the new capacity is 228. The limit is tested after rounding.
            if (m_step == 0)
                capacity = end;
            else
                capacity += (end - capacity + m_step - 1) / m_step * m_step;
            if (capacity > kBufMemoryLimit)
                return kBufWriteFailed;
            try {
                m_data.resize(size_t(capacity), 0);
            } catch (const std::bad_alloc&) {
                return kBufWriteFailed;
            }
        }
        if (length > 0)
            std::memcpy(m_data.data() + m_position, data, length);
        // Set only once the growth has succeeded, so a refused write leaves contents and position
        // as they were.
        m_position = uint32_t(end);
        // Overwriting bytes in the middle must not shorten the block, hence the maximum.
        m_size = std::max(m_size, m_position);
        return KT_STATUS_OK;
    }

    KtStatus Read(uint8_t* buffer, uint32_t length) override
    {
        // All or nothing: a read beyond the written bytes copies none and leaves the position
        // alone, unlike the file kind, which delivers what there is.
        if (m_position + uint64_t(length) > m_size)
            return kBufEnd;
        if (length > 0)
            std::memcpy(buffer, m_data.data() + m_position, length);
        m_position += length;
        return KT_STATUS_OK;
    }

    KtStatus Seek(int64_t offset, int origin) override
    {
        pushBack = kNoPushBack;
        int64_t target = offset;
        if (origin == 1)
            target += m_position;
        else if (origin == 2)
            target += m_size;
        else if (origin != 0)
            return kBufSeekFailed;
        // The end itself is allowed, as that is where appending goes on; positions beyond it are
        // not, so no gap can arise.
        if (target < 0 || target > m_size)
            return kBufSeekFailed;
        m_position = uint32_t(target);
        return KT_STATUS_OK;
    }

    int64_t Position() const override { return m_position; }
    int64_t Size() const override { return m_size; }
    void Info(uint32_t* capacity, uint32_t* size, uint32_t* position) const override
    {
        if (capacity)
            *capacity = uint32_t(m_data.size());
        if (size)
            *size = m_size;
        if (position)
            *position = m_position;
    }

    KtStatus Close(unsigned keep, std::vector<uint8_t>* block) override
    {
        if ((keep & kBufKeepBlock) && block) {
            // Cuts the unused capacity off, so the caller receives just the written bytes. Without
            // kBufKeepBlock or a block to fill, the memory is simply released.
            m_data.resize(m_size);
            *block = std::move(m_data);
        }
        m_data = {};
        return KT_STATUS_OK;
    }

    bool Peek(const uint8_t*& bytes, size_t& count) override
    {
        if (m_position >= m_size)
            return false;
        bytes = m_data.data() + m_position;
        count = m_size - m_position;
        return true;
    }
    void Skip(size_t count) override { m_position += uint32_t(count); }

private:
    std::vector<uint8_t> m_data; // its size is the capacity
    uint32_t m_step;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
};

// ---- Kind 3: a file object the caller holds -------------------------------------
// Reads go through a small read-ahead so that lines are not read byte by
// byte from the object; the object's position then runs ahead of the
// stream's, and is put back before anything else touches the object.
class KtBufObject final : public KtBufStream {
public:
    explicit KtBufObject(PfFile* file) : m_file(file), m_buffer(kDefaultBufferSize) {}

    bool Rewind()
    {
        try {
            m_file->SeekToBegin();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    KtStatus Write(const uint8_t* data, uint32_t length) override
    {
        try {
            // The object may stand ahead of the stream because of read-ahead; without stepping
            // back, the data would land too far on.
            Settle();
            m_file->Write(data, length);
        } catch (const std::exception&) {
            return kBufWriteFailed;
        }
        return KT_STATUS_OK;
    }

    KtStatus Read(uint8_t* buffer, uint32_t length) override
    {
        try {
            // Read-ahead bytes come first. If they do not suffice they are then used up, so the
            // object stands exactly at the stream's position and the rest can be read from it
            // directly.
            const uint32_t buffered = std::min(m_valid - m_offset, length);
            std::memcpy(buffer, m_buffer.data() + m_offset, buffered);
            m_offset += buffered;
            if (buffered == length)
                return KT_STATUS_OK;
            const size_t got = m_file->Read(buffer + buffered, length - buffered);
            return got == length - buffered ? KT_STATUS_OK : kBufEnd;
        } catch (const std::exception&) {
            return kBufEnd;
        }
    }

    KtStatus Seek(int64_t offset, int origin) override
    {
        pushBack = kNoPushBack;
        if (origin < 0 || origin > 2)
            return kBufSeekFailed;
        try {
            // Needed before GetPosition below, or a relative seek would count from the end of the
            // read-ahead.
            Settle();
            const int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(m_file->GetPosition()) : int64_t(m_file->GetLength());
            if (base + offset < 0)
                return kBufSeekFailed;
            m_file->Seek(offset, PfSeekFrom(origin));
        } catch (const std::exception&) {
            return kBufSeekFailed;
        }
        return KT_STATUS_OK;
    }

    int64_t Position() const override
    {
        try {
            // After a read-ahead of 4096 bytes of which 10 are used, the object stands at 4096 and
            // 4086 are unread, so the answer is 10.
            return int64_t(m_file->GetPosition()) - int64_t(m_valid - m_offset);
        } catch (const std::exception&) {
            return 0;
        }
    }
    int64_t Size() const override
    {
        try {
            return int64_t(m_file->GetLength());
        } catch (const std::exception&) {
            return 0;
        }
    }
    void Info(uint32_t* capacity, uint32_t* size, uint32_t* position) const override
    {
        if (capacity)
            *capacity = 0;
        if (size)
            *size = uint32_t(Size());
        if (position)
            *position = uint32_t(Position());
    }

    KtStatus Close(unsigned /*keep*/, std::vector<uint8_t>* /*block*/) override
    {
        // The read-ahead can be dropped without Settle because Rewind seeks to the beginning
        // anyway. The object itself is left to its holder.
        m_offset = m_valid = 0;
        return Rewind() ? KT_STATUS_OK : kBufSeekFailed;
    }

    bool Peek(const uint8_t*& bytes, size_t& count) override
    {
        if (m_offset >= m_valid) {
            m_offset = m_valid = 0;
            try {
                m_valid = uint32_t(m_file->Read(m_buffer.data(), m_buffer.size()));
            } catch (const std::exception&) {
                return false;
            }
            if (m_valid == 0)
                return false;
        }
        bytes = m_buffer.data() + m_offset;
        count = m_valid - m_offset;
        return true;
    }
    void Skip(size_t count) override { m_offset += uint32_t(count); }

private:
    // Puts the object back where the stream stands and drops the read-ahead.
    void Settle()
    {
        // Taken before the offsets are cleared; with 4096 bytes read and 10 used, the object is
        // moved back by 4086.
        const uint32_t ahead = m_valid - m_offset;
        m_offset = m_valid = 0;
        if (ahead > 0)
            m_file->Seek(-int64_t(ahead), PfSeekFrom::Current);
    }

    PfFile* m_file; // not owned
    std::vector<uint8_t> m_buffer;
    uint32_t m_offset = 0;
    uint32_t m_valid = 0;
};

struct KtBufSlot {
    uint32_t flags = 0; // 0: free
    std::unique_ptr<KtBufStream> stream;
};

// Null until CAD_BufInit and after CAD_BufTerm. The index is the handle, and slot 0 is never given
// out, so 0 can mean that there is no stream.
std::unique_ptr<std::vector<KtBufSlot>> g_table;

// Turns unknown, closed and out-of-range handles into null, which lets the public functions reject
// them with one test.
KtBufStream* streamOf(int handle)
{
    if (!g_table || handle <= 0 || size_t(handle) >= g_table->size())
        return nullptr;
    KtBufSlot& slot = (*g_table)[size_t(handle)];
    return slot.flags ? slot.stream.get() : nullptr;
}

int freeSlot()
{
    if (!g_table)
        return -1;
    for (size_t i = 1; i < g_table->size(); ++i)
        if ((*g_table)[i].flags == 0)
            return int(i);
    return -1;
}

// Fills out only on success. Reports the failure itself, so the caller just passes the status on.
KtStatus openFile(uint32_t flags, uint32_t size, const char* name, int callerFd, std::unique_ptr<KtBufStream>& out)
{
    const char* shown = name ? name : "";
    // Size 0 selects the default; a request for 64 MiB is cut to 16.
    const uint32_t bufferSize = size == 0 ? kDefaultBufferSize : std::min(size, kMaxBufferSize);
    if (flags & kBufWrite) {
        const bool append = flags & kBufAppend;
        const KtStatus failure = KtStatusMake(kIdsExportOpenFailureCantWriteFile, append ? kMsgWarning : kMsgErrorBox);
        int fd = -1;
        if (flags & kBufDuplicate) {
            // The stream gets a descriptor of its own, so closing it leaves the caller's open.
            // Both share one file offset, though, so reads and writes on either move the other.
            fd = callerFd >= 0 ? ::fcntl(callerFd, F_DUPFD_CLOEXEC, 0) : -1;
            if (fd >= 0 && !append) {
                struct stat st {};
                // Only a regular file can be emptied; a pipe or terminal is written as it is.
                if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
                    ::close(fd);
                    fd = -1;
                }
                // Emptying a file does not move its offset, so the descriptor is put at the start.
                // The result is not tested, as a pipe cannot seek.
                if (fd >= 0)
                    ::lseek(fd, 0, SEEK_SET);
            }
        } else if (name) {
            // A stored Windows path reaches the file system converted; a file
            // or a device is written, never a FIFO, which could hang us.
            const std::string sys = HvFile::ToSystemPath(name);
            fd = PfOpenRegularFile(sys, append ? O_RDWR | O_CREAT : O_WRONLY | O_CREAT | O_TRUNC, 0666, true);
        }
        if (fd < 0)
            return CAD_MsgReport(failure, int(kIdsExportOpenFailureCantWriteFile), shown);
        int64_t start = 0;
        // Appending starts at the present end. Where lseek fails, as on a pipe, the start is taken
        // as 0.
        if (append) {
            const off_t end = ::lseek(fd, 0, SEEK_END);
            start = end < 0 ? 0 : end;
        }
        // Start and position are equal here, so m_fdPos already matches the first write and no
        // seek is tried; this is what makes a pipe writable.
        out = std::make_unique<KtBufFile>(fd, bufferSize, start, start, true);
        return KT_STATUS_OK;
    }
    const int fd = name ? PfOpenRegularFile(HvFile::ToSystemPath(name), O_RDONLY) : -1;
    struct stat st {};
    // The size is needed below, so a file that opens but cannot be queried is closed and reported
    // like one that cannot be found.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return CAD_MsgReport(KtStatusMake(kIdsImportOpenFailureCantFindFile, kMsgErrorBox),
            int(kIdsImportOpenFailureCantFindFile), shown);
    }
    out = std::make_unique<KtBufFile>(fd, bufferSize, int64_t(st.st_size), 0, false);
    return KT_STATUS_OK;
}

} // namespace

KtStatus CAD_BufInit(int slots)
{
    CAD_BufTerm();
    // Slot 0 is not used, so 2 is the smallest table that can hold a stream; n slots allow n - 1
    // open at a time.
    if (slots < 2)
        return CAD_MsgOutOfMemory();
    try {
        g_table = std::make_unique<std::vector<KtBufSlot>>(size_t(slots));
    } catch (const std::bad_alloc&) {
        return CAD_MsgOutOfMemory();
    }
    return KT_STATUS_OK;
}

KtStatus CAD_BufTerm()
{
    if (!g_table)
        return KT_STATUS_OK;
    // Streams still open are closed first, which writes their pending bytes; the table must exist
    // until then, as CAD_BufClose looks each handle up in it.
    for (size_t i = 1; i < g_table->size(); ++i)
        if ((*g_table)[i].flags)
            CAD_BufClose(int(i));
    g_table.reset();
    return KT_STATUS_OK;
}

KtStatus CAD_BufOpen(uint32_t flags, uint32_t initialBytes, uint32_t size, const char* name, int* handle)
{
    // The handle argument works both ways: with kBufDuplicate it brings in the descriptor to copy.
    // It has to be read before it is set to 0, the value the caller sees after a failure.
    const int callerFd = handle ? *handle : -1;
    if (handle)
        *handle = 0;
    // Looked for before the file is touched: with a full table, opening for writing would
    // otherwise empty a file and then fail.
    const int slot = freeSlot();
    if (slot < 0)
        return CAD_MsgOutOfMemory();
    std::unique_ptr<KtBufStream> stream;
    switch (flags & kBufKindMask) {
    case kBufKindFile: {
        const KtStatus opened = openFile(flags, size, name, callerFd, stream);
        if (opened != KT_STATUS_OK)
            return opened;
        break;
    }
    case kBufKindMemory: {
        // For a memory block, size is the growth step and not a buffer size.
        auto memory = std::make_unique<KtBufMemory>(size);
        if (!memory->Allocate(initialBytes))
            return CAD_MsgOutOfMemory();
        stream = std::move(memory);
        break;
    }
    default:
        return kBufBadHandle;
    }
    KtBufSlot& s = (*g_table)[size_t(slot)];
    // The slot is filled only after the stream exists, so a failed opening leaves it free. Nonzero
    // flags mark it as taken.
    s.flags = flags | kBufSlotOpen;
    s.stream = std::move(stream);
    if (handle)
        *handle = slot;
    return KT_STATUS_OK;
}

// The object must outlive the handle, as the stream keeps only its pointer. Reading and writing
// start at the beginning, wherever the object stood before.
KtStatus CAD_BufOpen(uint32_t flags, uint32_t /*initialBytes*/, uint32_t /*size*/, PfFile* object, int* handle)
{
    if (handle)
        *handle = 0;
    if (!object || (flags & kBufKindMask) != kBufKindObject)
        return kBufBadHandle;
    const int slot = freeSlot();
    if (slot < 0)
        return CAD_MsgOutOfMemory();
    auto stream = std::make_unique<KtBufObject>(object);
    if (!stream->Rewind())
        return kBufSeekFailed;
    KtBufSlot& s = (*g_table)[size_t(slot)];
    s.flags = flags | kBufSlotOpen;
    s.stream = std::move(stream);
    if (handle)
        *handle = slot;
    return KT_STATUS_OK;
}

KtStatus CAD_BufClose(int handle, unsigned keep, std::vector<uint8_t>* block)
{
    KtBufStream* stream = streamOf(handle);
    if (!stream)
        return kBufBadHandle;
    KtBufSlot& slot = (*g_table)[size_t(handle)];
    // The slot is freed whatever the status, so a failed close is not to be repeated: the handle
    // is then invalid or already reused.
    const KtStatus status = stream->Close(keep, block);
    slot.stream.reset();
    slot.flags = 0;
    return status;
}

KtStatus CAD_BufWrite(int handle, const void* data, uint32_t length)
{
    KtBufStream* stream = streamOf(handle);
    if (!stream)
        return kBufBadHandle;
    // Tested before the pointer, so an empty write may come with null data.
    if (length == 0)
        return KT_STATUS_OK;
    if (!data)
        return kBufWriteFailed;
    return stream->Write(static_cast<const uint8_t*>(data), length);
}

KtStatus CAD_BufRead(int handle, void* buffer, uint32_t length)
{
    KtBufStream* stream = streamOf(handle);
    if (!stream)
        return kBufBadHandle;
    if (length == 0)
        return KT_STATUS_OK;
    if (!buffer)
        return kBufEnd;
    auto* out = static_cast<uint8_t*>(buffer);
    if (stream->pushBack != kNoPushBack) {
        // A pushed-back character belongs to the data: it comes first.
        const int c = stream->pushBack;
        stream->pushBack = kNoPushBack;
        // A pushed-back end of data is used up by this call; the next read goes to the stream
        // again.
        if (c < 0)
            return kBufEnd;
        *out++ = uint8_t(c);
        // Reading 4 bytes with 'A' pushed back stores the 'A' and asks the stream for 3.
        if (--length == 0)
            return KT_STATUS_OK;
    }
    return stream->Read(out, length);
}

KtStatus CAD_BufSeek(int handle, int32_t offset, int origin)
{
    KtBufStream* stream = streamOf(handle);
    if (!stream)
        return kBufBadHandle;
    return stream->Seek(offset, origin);
}

int CAD_BufGetChar(int handle)
{
    KtBufStream* stream = streamOf(handle);
    if (!stream)
        return -1;
    if (stream->pushBack != kNoPushBack) {
        const int c = stream->pushBack;
        stream->pushBack = kNoPushBack;
        return c;
    }
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    if (!stream->Peek(bytes, count))
        return -1;
    // Read as an unsigned byte, so 0xFF comes back as 255 and cannot be confused with the -1 for
    // the end.
    const int c = bytes[0];
    stream->Skip(1);
    return c;
}

KtStatus CAD_BufUngetChar(int handle, int character)
{
    KtBufStream* stream = streamOf(handle);
    if (!stream)
        return kBufBadHandle;
    // There is room for one character only; a second is refused and the first kept.
    if (stream->pushBack != kNoPushBack)
        return kBufDoubleUnget;
    // Any negative value becomes -1, the end of the data. Others keep their low byte: 321 is
    // stored as 65.
    stream->pushBack = character < 0 ? -1 : (character & 0xFF);
    return KT_STATUS_OK;
}

// Reads up to LF, CR or CR LF and stores the text without the line end. A last line that has no
// line end is stored as well but answered with kBufEnd, so a caller has to look at the buffer
// before stopping.
KtStatus CAD_BufReadLine(int handle, char* buffer, size_t size)
{
    KtBufStream* stream = streamOf(handle);
    if (!stream)
        return kBufBadHandle;
    if (size == 0)
        buffer = nullptr;
    // One byte is kept back for the terminating zero; sizes 0 and 1 leave no room for text.
    const size_t room = size > 0 ? size - 1 : 0;
    size_t stored = 0;
    auto finish = [&](KtStatus status) {
        if (buffer)
            buffer[stored] = '\0';
        return status;
    };
    // What follows a CR: an LF belongs to the line end, anything else to the next line.
    auto afterCr = [&]() {
        // The push-back is empty at this point, so this takes the byte after the CR, and a byte
        // that is no LF can be put back.
        const int next = CAD_BufGetChar(handle);
        if (next >= 0 && next != '\n')
            stream->pushBack = next;
        return finish(KT_STATUS_OK);
    };

    if (stream->pushBack != kNoPushBack) {
        const int c = stream->pushBack;
        // Cleared before use, as afterCr may need the place for another character.
        stream->pushBack = kNoPushBack;
        if (c < 0)
            return finish(kBufEnd);
        if (c == '\n')
            return finish(KT_STATUS_OK);
        if (c == '\r')
            return afterCr();
        if (room == 0)
            return finish(KT_STATUS_OK); // no room: the character is dropped
        buffer[stored++] = char(c);
    }
    for (;;) {
        // With size 4 and the data "abcdef", "abc" is stored and 'd' pushed back to begin the next
        // call. With "abc" and CR LF, the line end is taken too, so no empty line follows.
        if (stored == room) {
            // The buffer is full. A line end that follows is taken with the
            // line; otherwise the rest of the line waits for the next call,
            // except with no room at all, where the character read is
            // dropped so that a loop over lines still advances.
            const int next = CAD_BufGetChar(handle);
            if (next < 0)
                return finish(kBufEnd);
            if (next == '\n')
                return finish(KT_STATUS_OK);
            if (next == '\r')
                return afterCr();
            if (room > 0)
                stream->pushBack = next;
            return finish(KT_STATUS_OK);
        }
        const uint8_t* bytes = nullptr;
        size_t count = 0;
        if (!stream->Peek(bytes, count))
            return finish(kBufEnd);
        // At least 1 here, since Peek gave bytes and the buffer is not full; each round therefore
        // advances or ends the line.
        const size_t want = std::min(count, room - stored);
        // The first line end: a CR is looked for only before the first LF,
        // so that each byte is looked at about once.
        const void* lf = std::memchr(bytes, '\n', want);
        const size_t limit = lf ? size_t(static_cast<const uint8_t*>(lf) - bytes) : want;
        const void* cr = std::memchr(bytes, '\r', limit);
        // For "abc" CR LF "def" and ample room, the LF is at 4 and the CR at 3, so n is 3 and
        // "abc" is copied.
        const size_t n = cr ? size_t(static_cast<const uint8_t*>(cr) - bytes) : limit;
        std::memcpy(buffer + stored, bytes, n);
        stored += n;
        if (n < want) {
            const uint8_t end = bytes[n];
            // Steps over the text and the one line-end byte; the LF of a CR LF pair is left to
            // afterCr.
            stream->Skip(n + 1);
            return end == '\r' ? afterCr() : finish(KT_STATUS_OK);
        }
        stream->Skip(n);
    }
}

KtStatus CAD_BufPrintf(int handle, const char* format, ...)
{
    if (!streamOf(handle))
        return kBufBadHandle;
    if (!format)
        return KT_STATUS_OK;
    char text[kPrintfSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0)
        return kBufWriteFailed;
    // vsnprintf returns the full length the text would have had, so a value of 512 or more means
    // it was cut to 511 bytes.
    if (size_t(n) >= sizeof text) {
        // Cut at a character boundary: no half of a UTF-8 sequence is written.
        const size_t kept = sizeof text - 1;
        size_t lead = kept - 1;
        while (lead > 0 && (uint8_t(text[lead]) & 0xC0) == 0x80)
            --lead;
        const uint8_t b = uint8_t(text[lead]);
        const size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // A three-byte character that starts at 509 would need bytes up to 511, where the zero
        // stands, so the text ends before it; one starting at 508 fits and stays.
        if (lead + length > kept)
            text[lead] = '\0';
    }
    CAD_StrExpandNewlines(text, sizeof text);
    // The length is measured anew, because n no longer holds after a cut or a change of the
    // newlines.
    return CAD_BufWrite(handle, text, uint32_t(std::strlen(text)));
}

// Overwrites bytes at an earlier place, such as a length known only later, and returns to where
// the stream stood. The two seeks discard a pushed-back character.
KtStatus CAD_BufWriteAt(int handle, uint32_t offset, const void* data, uint32_t length)
{
    KtBufStream* stream = streamOf(handle);
    if (!stream)
        return kBufBadHandle;
    const int64_t before = stream->Position();
    KtStatus status = stream->Seek(int64_t(offset), 0);
    if (status != KT_STATUS_OK)
        return status;
    status = CAD_BufWrite(handle, data, length);
    // Done even after a failed write, so the caller's position is kept. For a file it also flushes
    // the bytes just buffered, so a disk error shows up in back; an error of the write itself
    // takes precedence.
    const KtStatus back = stream->Seek(before, 0);
    return status != KT_STATUS_OK ? status : back;
}

// The meaning depends on the kind: for a file the size at opening, or where writing started; for
// memory the bytes written; for an object its present length. A bad handle gives 0, just like an
// empty stream.
uint32_t CAD_BufGetSize(int handle)
{
    KtBufStream* stream = streamOf(handle);
    return stream ? uint32_t(stream->Size()) : 0;
}

uint32_t CAD_BufGetPosition(int handle)
{
    KtBufStream* stream = streamOf(handle);
    return stream ? uint32_t(stream->Position()) : 0;
}

KtStatus CAD_BufGetInfo(int handle, uint32_t* capacity, uint32_t* size, uint32_t* position)
{
    KtBufStream* stream = streamOf(handle);
    if (!stream)
        return kBufBadHandle;
    // Each of the three pointers may be null if the value is not wanted. Only a memory block has a
    // capacity to report; the other kinds answer 0.
    stream->Info(capacity, size, position);
    return KT_STATUS_OK;
}
