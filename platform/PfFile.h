#pragma once
// The file object that typed streams sit on: a byte sequence with a position,
// whether it lives on disk, in memory or nowhere (a counter). Streams only
// ever talk to this interface, so the same record code writes a drawing file,
// a clipboard block or an undo log.
//
// - Read answers the bytes it could copy; a short count means the end of the
//   data, never an error. Errors of the medium throw PfFileException.
// - Write copies everything or throws PfFileException.
// - Positions and lengths are 64-bit; Seek answers the new position.
// - Abort closes without throwing and gives up whatever the file promised to
//   complete on Close (a safe save restores the previous file).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Where a seek offset counts from; the values are those stored by callers.
enum class PfSeekFrom : std::int32_t { Begin = 0, Current = 1, End = 2 };

// Why a file operation failed. The numbers are kept because file exceptions
// carry them to messages and callers compare them.
enum class PfFileCause : std::int32_t {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    RemoveCurrentDir = 7,
    DirectoryFull = 8,
    BadSeek = 9,
    HardIO = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
};

// A failure of a file: its cause, the system's error number (errno; -1 when
// the failure is not the system's) and the file's name.
class PfFileException : public std::runtime_error {
public:
    PfFileException(PfFileCause cause, int osError, std::string fileName, const std::string& what);
    PfFileCause GetCause() const { return m_cause; }
    int GetOsError() const { return m_osError; }
    const std::string& GetFileName() const { return m_fileName; }

    // The cause that matches a system error number.
    static PfFileCause CauseFromErrno(int error);
    // Throws the exception for a system error on fileName, with the step that
    // failed and the system's words in its text.
    [[noreturn]] static void ThrowErrno(int error, const std::string& fileName, const char* step);

private:
    PfFileCause m_cause;
    int m_osError;
    std::string m_fileName;
};

class PfFile {
public:
    // Open flags, with the values callers store and pass on.
    static constexpr std::uint32_t kModeRead = 0x0000;
    static constexpr std::uint32_t kModeWrite = 0x0001;
    static constexpr std::uint32_t kModeReadWrite = 0x0002;
    static constexpr std::uint32_t kShareExclusive = 0x0010;
    static constexpr std::uint32_t kShareDenyWrite = 0x0020;
    static constexpr std::uint32_t kShareDenyRead = 0x0030;
    static constexpr std::uint32_t kShareDenyNone = 0x0040;
    static constexpr std::uint32_t kModeNoInherit = 0x0080;
    static constexpr std::uint32_t kModeCreate = 0x1000;
    static constexpr std::uint32_t kModeNoTruncate = 0x2000;
    static constexpr std::uint32_t kTypeText = 0x4000;
    static constexpr std::uint32_t kTypeBinary = 0x8000;

    PfFile() = default;
    virtual ~PfFile() = default;
    PfFile(const PfFile&) = delete;
    PfFile& operator=(const PfFile&) = delete;

    virtual std::uint64_t GetPosition() const = 0;
    // Moves the position; a target before the start throws (BadSeek).
    virtual std::uint64_t Seek(std::int64_t offset, PfSeekFrom from) = 0;
    std::uint64_t SeekToBegin() { return Seek(0, PfSeekFrom::Begin); }
    std::uint64_t SeekToEnd() { return Seek(0, PfSeekFrom::End); }
    virtual void SetLength(std::uint64_t length) = 0;
    virtual std::uint64_t GetLength() const = 0;
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual void Write(const void* buffer, std::size_t count) = 0;
    virtual void Flush() {}
    // Completes the file (a save becomes the file on disk).
    virtual void Close() {}
    // Closes without throwing and without completing.
    virtual void Abort() noexcept {}

    // The full path, as given (empty for a file without a name).
    virtual std::string GetFilePath() const { return m_path; }
    virtual void SetFilePath(std::string_view path) { m_path = path; }
    // The last component of the path: after the last '/' or '\'.
    std::string GetFileName() const;

protected:
    std::string m_path;
};

// Opens path with the open flags (O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, ...)
// only when it names a regular file (with devicesToo also a character device
// such as /dev/null), or nothing yet and O_CREAT is given. The type is looked
// at before the open, and the open itself does not wait, so a FIFO under the
// name (also one put there in between) never blocks the program. The
// descriptor (close-on-exec, blocking again), or -1 with errno: EINVAL for a
// name of another kind.
int PfOpenRegularFile(const std::string& path, int flags, unsigned mode = 0666, bool devicesToo = false);

// A file in memory that grows as it is written; seeking past the end is
// allowed and a write there fills the gap with zero bytes.
class PfMemFile : public PfFile {
public:
    PfMemFile() = default;
    explicit PfMemFile(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}

    std::uint64_t GetPosition() const override { return m_pos; }
    std::uint64_t Seek(std::int64_t offset, PfSeekFrom from) override;
    void SetLength(std::uint64_t length) override;
    std::uint64_t GetLength() const override { return m_data.size(); }
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;

    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    std::vector<std::uint8_t> TakeData();

private:
    std::vector<std::uint8_t> m_data;
    std::uint64_t m_pos = 0;
};
