#pragma once
// The one way every format saves a file: the new content goes to a temporary
// file beside the target and replaces the target only when it is complete
// and on disk, so a save that fails or is abandoned leaves the old file byte
// for byte and no temporary file behind.
//
//     PfAtomicFile file(path);
//     if (!file.Write(bytes) || !file.Commit())
//         report(file.ErrorText());
//
// - The temporary file is made in the target's folder, so the final rename
//   stays within one file system. Where the file system allows, it has no
//   name until just before the rename (O_TMPFILE), so a program killed while
//   it writes leaves nothing behind; elsewhere it has a fresh hidden name
//   (opened O_EXCL). Either way the writer holds a lock on it (flock) until
//   the rename, and each save first removes the target's hidden temporary
//   files that no living writer holds: what a killed save left goes with the
//   next save of that file.
// - A target that is a symbolic link (or a chain of them) is written where it
//   points: the link stays a link. A link that points nowhere is replaced.
// - An existing target keeps its permissions, its owner and its group (as
//   far as the writer may give them: anyone keeps a group they belong to).
//   A new file gets the mode the caller asks for exactly, or 0666 less the
//   umask.
// - Only rename() publishes the file, so it works where hard links are
//   refused (FAT, SMB shares). CommitNoReplace, for callers that must never
//   replace an existing file, says which way it managed that.
// - Writers that need a name rather than a descriptor (a database library, a
//   program run to write the file) write to TempPath(), which names the
//   temporary file from then on.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// How a file was put in place without replacing an existing one.
enum class PfNoReplace {
    Renamed,       // one rename that the kernel refuses over an existing file
    Linked,        // a hard link, then the old name removed (no such rename here)
    CheckedRename, // neither: a rename after checking that the target is absent
};

class PfAtomicFile {
public:
    // Opens the temporary file for path at once; IsOpen() says whether that
    // worked. newFileMode is applied exactly (no umask) when the target does
    // not exist yet.
    explicit PfAtomicFile(const std::string& path, std::optional<mode_t> newFileMode = std::nullopt);
    // Without a successful commit the temporary file is removed.
    ~PfAtomicFile();
    PfAtomicFile(const PfAtomicFile&) = delete;
    PfAtomicFile& operator=(const PfAtomicFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes; false (and every later step false) when any write failed.
    bool Write(const void* data, std::size_t size);
    bool Write(std::span<const std::uint8_t> data) { return Write(data.data(), data.size()); }
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Appends all that the open descriptor in gives, to its end (a copy). A
    // read that fails fails the file as a failed write does.
    bool WriteFrom(int in);

    // The open temporary file, for a caller that writes or stamps it itself;
    // -1 when not open. The descriptor stays owned by this object.
    int Fd() const { return m_fd; }
    // Where the content is written until the commit: a temporary file that
    // has no name yet is given its hidden name now. Empty when that fails,
    // which fails the file as a failed write does.
    const std::string& TempPath();
    // A new descriptor that reads what has been written so far (the caller
    // closes it); -1 when not open.
    int OpenReader() const;
    // The file the commit replaces: the path given, links followed.
    const std::string& TargetPath() const { return m_target; }

    // Flushes the temporary file to disk and renames it over the target. False
    // on any failure (a write, the flush, the rename), with the old file as it
    // was and the temporary file removed. Once the rename is done the folder
    // is flushed too; the new file is in place whether or not that succeeds.
    bool Commit();
    // As Commit, but an existing target is refused (Error() is EEXIST) and
    // left as it is. how (optional) says which way the file was put in place.
    bool CommitNoReplace(PfNoReplace* how = nullptr);
    // Removes the temporary file now; later steps fail.
    void Abandon();

    // Moves the file from to the name to unless something already has that
    // name; false with errno set otherwise (EEXIST when the name is taken).
    // Tries the one-step rename, then a hard link and unlink, then a rename
    // after a check; how (optional) says which worked.
    static bool MoveNoReplace(const std::string& from, const std::string& to, PfNoReplace* how = nullptr);

    // Removes the temporary files beside path (links followed) that saves of
    // it left and no living writer holds. Every save does this first.
    static void RemoveStaleTemporaries(const std::string& path);

    // The errno of the first failure, 0 when none.
    int Error() const { return m_error; }
    // What failed, on which file, and the system's words for Error().
    std::string ErrorText() const;

private:
    void Open(std::optional<mode_t> newFileMode);
    bool OpenUnnamed(const std::string& folder, std::optional<mode_t> mode);
    bool OpenNamed(std::optional<mode_t> mode);
    bool LinkIn();
    void CloseLock();
    bool Fail(const char* step, int error);
    bool Finish();
    void SyncFolder() const;

    std::string m_path;
    std::string m_target;
    std::string m_temp;
    std::string m_tempBase; // the temporary names' start: folder, "/.", the target's name, ".tmp"
    int m_fd = -1;
    // A second descriptor of the temporary file, which holds its lock (and
    // keeps a file without a name) from the open until the rename.
    int m_lockFd = -1;
    int m_error = 0;
    const char* m_step = "";
};
