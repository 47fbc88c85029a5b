#pragma once
// The drawing core's disk file: buffered (64 KiB) reading and writing, and a
// save that never harms the previous file.
//
// Opened for writing, the file is a PfAtomicFile: everything goes to a
// temporary file beside the target, and only Close puts it in place. A save
// that fails (a write error, a full disk, an exception before Close) or is
// abandoned (Abort, or destruction without Close) leaves the previous file
// byte for byte and no temporary file. With SetKeepBackup(true) the previous
// contents become the ".BAK" file beside it at Close; a backup that cannot be
// made fails the save and leaves the old file untouched. A read-only target
// is refused before anything changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PfFile.h"

class PfAtomicFile;

class KtCFile : public PfFile {
public:
    static constexpr std::size_t kBufferSize = 65536;

    KtCFile();
    // An open save that was not closed is abandoned.
    ~KtCFile() override;

    // Opens path with PfFile's open flags. Any write mode saves safely (see
    // above); without kModeCreate (or with kModeNoTruncate) the save starts
    // from the file's present contents. False with error filled on failure;
    // never throws.
    virtual bool Open(const std::string& path, std::uint32_t flags, PfFileException* error = nullptr);
    // As Open, over a descriptor the caller keeps (the document's lock on its
    // own file): a save still goes to a temporary file and replaces the file
    // at Close; reading uses a duplicate of the descriptor from the start.
    // A descriptor that is not open fails with InvalidFile.
    virtual bool OpenOnHandle(int handle, const std::string& name, std::uint32_t flags,
                              PfFileException* error = nullptr);
    // A log or report file: path when given, else name in the log folder
    // (path kind 15; the folder is created when missing). A name with a
    // folder part is refused.
    virtual bool OpenForWrite(const std::string& path, const std::string& name);
    // Sets the path without any test.
    virtual void AssignFilePath(const std::string& path) { m_path = path; }
    // Keep the previous contents as ".BAK" at Close; answers the old value.
    bool SetKeepBackup(bool keep);

    bool IsOpen() const { return m_fd >= 0; }
    // The descriptor of the temporary file a save writes, which Close puts
    // in place of the target (a lock taken on it before Close holds the new
    // file from its first moment); -1 when no save is open.
    int SaveDescriptor() const;
    bool IsSaving() const { return m_save != nullptr; }

    std::uint64_t GetPosition() const override { return m_bufferPos + m_offset; }
    std::uint64_t Seek(std::int64_t offset, PfSeekFrom from) override;
    void SetLength(std::uint64_t length) override;
    std::uint64_t GetLength() const override;
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    void Flush() override;
    // Completes the file: a save is put in place (with its backup); throws
    // PfFileException when that fails, with the previous file untouched.
    void Close() override;
    // Gives up without throwing: a save is removed, the previous file stays.
    void Abort() noexcept override;

    // The ".BAK" name of path: its extension (from the last "." of the file
    // name) replaced by "BAK", or ".BAK" appended without one.
    static std::string BackupName(const std::string& path);

protected:
    // Writes count bytes at position of the open descriptor; false with errno
    // set when they could not all be written. Tests make it fail.
    virtual bool WriteAt(int fd, const void* data, std::size_t count, std::uint64_t position);

private:
    bool OpenSave(const std::string& path, std::uint32_t flags, PfFileException* error);
    void Reset();
    void FlushBuffer();
    void WriteThrough(const void* data, std::size_t count, std::uint64_t position);
    void MakeBackup();
    void Fail(int error, const char* step);

    int m_fd = -1;
    int m_readFd = -1; // reading back a save in progress
    bool m_ownsFd = false;
    std::unique_ptr<PfAtomicFile> m_save;
    std::string m_target; // the file a save replaces, as the system names it
    bool m_failed = false;
    bool m_keepBackup = false;
    std::uint32_t m_openFlags = 0;
    // The buffer comes straight from the system, not from the heap: a heap
    // block this large would make the allocator sweep every small block
    // freed since (the entities of the drawing closed before) on each open.
    struct BufferRelease {
        void operator()(std::uint8_t* p) const noexcept;
    };
    std::unique_ptr<std::uint8_t[], BufferRelease> m_buffer; // kBufferSize bytes
    std::size_t m_offset = 0;      // current position inside the buffer
    std::uint64_t m_bufferPos = 0; // file position of the buffer's first byte
    std::size_t m_valid = 0;       // meaningful bytes in the buffer
    bool m_dirty = false;
    std::uint64_t m_diskLength = 0;
};
