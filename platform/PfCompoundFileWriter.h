#pragma once
// Changing a compound file (OLE2 structured storage) that other programs of
// the suite read at the same time.
//
//     PfCompoundFileWriter file;
//     if (file.Lock(path) != PfStorageStatus::Ok)
//         return;                       // another program holds it
//     file.WriteStream({"Sym1", "Data"}, bytes);
//     file.Remove({"Old"});
//     if (file.Unlock() != PfStorageStatus::Ok)
//         report(...);                  // the old file is still there, whole
//
// - Lock takes the exclusive advisory lock (flock) of the file at once or
//   fails with Locked: readers (PfCompoundFile) hold the shared one while
//   anything of the file is open. Locks nest; only the last Unlock finishes.
// - A writer replaces a file by renaming a new one over it, so a lock taken
//   on a name that meanwhile names another file is dropped and taken again on
//   the file the name names now.
// - Changes stay in memory. The last Unlock of a changed file writes the
//   whole tree once into a temporary file beside it and renames that over the
//   file (PfAtomicFile); storages and streams that were not changed, also
//   those this program knows nothing of, are copied byte for byte, with their
//   class ids. A file nothing was changed in is not written. A write that
//   fails leaves the old file as it was and reports the failure; the changes
//   are then dropped.
// - The temporary files that writers killed while writing left beside the
//   file are removed when it is locked.
// - Names are compared ignoring case, as the format does. A name is 1 to 31
//   characters without '/', '\', ':' or '!'; another name is InvalidName.
//
// Children are addressed by their path from the root storage: {} is the root,
// {"A"} its child A, {"A", "B"} the child B of A.
//
// Failures are result values, never exceptions.
#include "platform/PfCompoundFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

using PfStoragePath = std::vector<std::string>;
using PfClassId = std::array<uint8_t, 16>;

// What identifies one state of a file on disk: a file renamed over it gives
// another device or inode, a write in place another size or time.
struct PfFileStatus {
    bool exists = false; // false when nothing is at the path (the rest is 0)
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0; // last modification, nanoseconds since 1970

    // The status of the file at path, links followed.
    static PfFileStatus Of(const std::string& path);
    bool operator==(const PfFileStatus&) const = default;
};

// Whether the file at path cannot be changed by this program: the file is not
// writable, or its folder is not (a replacing rename needs the folder). A
// missing file is read-only when its folder is not writable.
bool PfIsReadOnlyFile(const std::string& path);

enum class PfLockMode {
    Existing,  // the file must exist and be a compound file
    CreateNew, // the file must not exist: the first Unlock makes it, and fails
               // (AlreadyExists) when another program made one meanwhile
};

class PfCompoundFileWriter {
public:
    PfCompoundFileWriter();
    // An object destroyed while locked drops its changes and its lock.
    ~PfCompoundFileWriter();
    PfCompoundFileWriter(const PfCompoundFileWriter&) = delete;
    PfCompoundFileWriter& operator=(const PfCompoundFileWriter&) = delete;

    // The first Lock opens the file at path and takes its exclusive lock;
    // Locked at once when another program holds any lock on it. A Lock while
    // locked only counts (the path must name the same file, else WrongKind).
    PfStorageStatus Lock(const std::string& path, PfLockMode mode = PfLockMode::Existing);
    // Counts a Lock down; the last one writes the file when anything changed
    // and releases the lock. NotLocked without a Lock. WriteError (or the
    // reason) when the file could not be written: the old file then stays.
    PfStorageStatus Unlock();
    // Drops every change and the lock at once, whatever the count.
    void Abandon();

    bool IsLocked() const;
    int LockCount() const;
    // Whether anything was changed since the first Lock.
    bool IsChanged() const;
    // The path given to the first Lock.
    const std::string& Path() const;
    // The file as it was when locked (or as written by the last Unlock).
    const PfFileStatus& LockedStatus() const;

    // --- reading, with the changes made so far ---------------------------
    // The storage's children in the order the file keeps them.
    PfStorageStatus Children(const PfStoragePath& storage, std::vector<PfStorageEntry>& out);
    // Ok when the child exists; isStorage tells its kind. The stored name (its
    // case may differ from the one asked) goes to storedName when given.
    PfStorageStatus Find(const PfStoragePath& child, bool& isStorage, std::string* storedName = nullptr);
    // The whole stream; TooLarge when it holds more than limit bytes.
    PfStorageStatus ReadStream(const PfStoragePath& stream, std::vector<uint8_t>& out, uint64_t limit);
    PfStorageStatus ClassId(const PfStoragePath& storage, PfClassId& out);

    // --- changes (NotLocked unless locked) -----------------------------------
    // Creates the stream, or replaces the content of an existing one (the
    // same content again is no change); the storage it is in must exist
    // (NotFound), and a storage of that name is WrongKind.
    PfStorageStatus WriteStream(const PfStoragePath& stream, std::span<const uint8_t> data);
    // Creates an empty storage; AlreadyExists when a child of that name is
    // there (a storage or a stream).
    PfStorageStatus CreateStorage(const PfStoragePath& storage);
    // Removes a stream, or a storage with all it holds.
    PfStorageStatus Remove(const PfStoragePath& child);
    // Gives a child a new name in the same storage; AlreadyExists when another
    // child has that name. A change of case only is a rename too.
    PfStorageStatus Rename(const PfStoragePath& child, const std::string& newName);
    PfStorageStatus SetClassId(const PfStoragePath& storage, const PfClassId& id);

    // Whether name may name a child (see above).
    static bool IsValidName(const std::string& name);

    // Only for tests of the failure paths: the next write fails after its
    // temporary file is made and partly written, as a full disk would.
    void FailNextWriteForTest() { m_failNextWrite = true; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_failNextWrite = false;
};
