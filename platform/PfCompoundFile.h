#pragma once
// Read-only access to compound files (OLE2 structured storage): a tree of
// storages holding named streams. The format's names are case-insensitive,
// so every lookup here ignores case. While anything of a file is open, the
// file carries a shared advisory lock (flock), the reader's half of the lock
// protocol every program of the suite keeps for library files: a writer holds
// the exclusive lock, and then an open here fails with Locked at once.
//
// Failures are result values (PfStorageStatus), never exceptions; a damaged,
// truncated or foreign file gives a failure, never a crash.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _GsfInfile;
struct _GsfInput;

enum class PfStorageStatus {
    Ok,
    FileNotFound,    // no file at that path
    AccessDenied,    // the file cannot be opened for reading
    Locked,          // another program holds the file for writing
    NotCompoundFile, // readable, but not a compound file
    Corrupt,         // a compound file whose structure is damaged or truncated
    TooLarge,        // larger than this reader or the caller accepts
    NotFound,        // the storage has no child of that name
    WrongKind,       // the child is a stream where a storage was asked, or the reverse
    OutOfMemory,
    ReadError,       // the system failed to read, or the data ends early
    WriteError,      // the system failed to write the file
    AlreadyExists,   // a child or file of that name is there already
    InvalidName,     // a name the format cannot store
    NotLocked,       // a change asked of a file that is not locked
};

// A short English text for logs and tests.
const char* PfStorageStatusText(PfStorageStatus status);

struct PfStorageEntry {
    std::string name; // UTF-8
    bool isStorage = false;
    uint64_t size = 0; // bytes of a stream; 0 for a storage
};

class PfStream {
public:
    PfStream() = default;

    bool IsOpen() const { return static_cast<bool>(m_input); }
    void Close() { m_input.reset(); }
    const std::string& Name() const { return m_name; }
    uint64_t Size() const;

    // Reads exactly size bytes at offset into buffer; ReadError when the stream
    // ends before or the data cannot be read.
    PfStorageStatus ReadAt(uint64_t offset, void* buffer, size_t size) const;

    // The whole stream; TooLarge (and out left empty) when it holds more than
    // limit bytes.
    PfStorageStatus ReadAll(std::vector<uint8_t>& out, uint64_t limit) const;

private:
    friend class PfStorage;
    friend class PfCompoundFileWriter;
    std::shared_ptr<_GsfInput> m_input;
    std::string m_name;
};

class PfStorage {
public:
    PfStorage() = default;

    bool IsOpen() const { return static_cast<bool>(m_infile); }
    void Close()
    {
        m_infile.reset();
        m_upperNames.reset();
    }
    const std::string& Name() const { return m_name; }

    // The storage's children, in the order the file keeps them.
    PfStorageStatus Children(std::vector<PfStorageEntry>& out) const;

    // Children by name, ignoring case; an exact match wins over one that
    // differs only in case.
    PfStorageStatus OpenStorage(const std::string& name, PfStorage& out) const;
    PfStorageStatus OpenStream(const std::string& name, PfStream& out) const;

private:
    friend class PfCompoundFile;
    friend class PfCompoundFileWriter;
    PfStorageStatus OpenChild(const std::string& name, std::shared_ptr<_GsfInput>& child,
                              std::string& childName) const;

    std::shared_ptr<_GsfInfile> m_infile;
    std::string m_name;
    // The children's names in upper case, made at the first lookup that
    // differs in case from the stored name.
    mutable std::shared_ptr<const std::vector<std::string>> m_upperNames;
};

class PfCompoundFile {
public:
    // Files above this size are refused (TooLarge): the compound-file library
    // keeps tables proportional to the file's size on the stack while it reads.
    static constexpr uint64_t kMaxFileSize = 128ull << 20;

    PfCompoundFile() = default;
    ~PfCompoundFile() = default;
    PfCompoundFile(const PfCompoundFile&) = delete;
    PfCompoundFile& operator=(const PfCompoundFile&) = delete;
    PfCompoundFile(PfCompoundFile&&) noexcept = default;
    PfCompoundFile& operator=(PfCompoundFile&&) noexcept = default;

    // Opens the file at a Linux path (UTF-8) for reading, taking the shared
    // lock. An open object is closed first.
    PfStorageStatus Open(const std::string& path);

    // Releases the root storage. Storages and streams opened from it stay
    // readable, and the lock stays, until the last of them is released too.
    void Close() { m_root.Close(); }
    bool IsOpen() const { return m_root.IsOpen(); }
    const PfStorage& Root() const { return m_root; }

    // Whether the file starts with the compound-file signature: Ok when it
    // does, NotCompoundFile when it does not (also for a file too short to
    // hold one), or the reason the file cannot be read. Takes no lock.
    static PfStorageStatus Probe(const std::string& path);

    // Only for tests of the race with another program's writer: the next
    // open calls hook once, after it opened the file and before it locks it.
    static void BeforeNextLockForTest(std::function<void()> hook) { BeforeLockHook() = std::move(hook); }

private:
    friend class PfCompoundFileWriter;
    static std::function<void()>& BeforeLockHook()
    {
        static std::function<void()> hook;
        return hook;
    }
    // Open with the flock operation given (LOCK_SH or LOCK_EX). With lockFd,
    // a duplicate of the locked descriptor is handed out, so that the caller
    // can release the lock before the last storage goes.
    PfStorageStatus OpenWithLock(const std::string& path, int lockOperation, int* lockFd);

    PfStorage m_root;
};
