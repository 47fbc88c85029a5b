#pragma once
// The suite's file-path value: path algebra on the backslash form that files
// store, file-system queries and actions, and path kinds resolved through an
// HvRegistry.
#include <cstdint>
#include <ctime>
#include <string>

#include "base/hv/Hv.h"
#include "base/hv/HvRegistry.h"
#include "platform/PfWindow.h"

class HvDate;
class HvTime;
class HvStringArray;

class HvFile {
public:
    // The result of a time comparison.
    enum eTime : int {
        kTimeEqual = 0,
        kTimeOtherLater = 1, // the other time is the later one
        kTimeThisLater = -1, // this file's time is the later one
    };

    HvFile() = default;
    HvFile(const HvFile&) = default;
    HvFile& operator=(const HvFile&) = default;
    // The text unchanged ("%" included); a null pointer gives the empty path.
    HvFile(const char *path);
    HvFile(const std::string& path) : m_string(path) {}
    // The folder of kind, a backslash, then name. Without a registry the name
    // alone.
    HvFile(const char *name, Hv::ePath kind, HvRegistry *registry);

    // Stores the text as it is; answers a copy of the result.
    HvFile operator=(const char *path);
    void Set(const char *path);
    void Set(const char *name, Hv::ePath kind, HvRegistry *registry);

    operator char const*() const { return m_string.c_str(); }
    const std::string& Text() const { return m_string; }

    // ---- Path algebra on the stored form ----------------------------------
    // The split: the drive is a character and a colon ("C:"), the folder runs
    // to the last backslash or slash included, the extension is the last "."
    // of the final part and what follows, the name the rest. A part longer
    // than its limit (drive 9, folder 255, name 259, extension 255
    // characters) or a null path fails the split; outputs are then untouched.
    static bool SplitPath(const char *path, std::string *drive, std::string *folder,
        std::string *name, std::string *extension);
    static std::string Drive(const char *path, bool withColon);
    static std::string Path(const char *path, bool withSeparator);
    static std::string Name(const char *path, bool withExtension);
    static std::string Extension(const char *path, bool withDot);
    static bool HasExtension(const char *path);
    static bool HasPath(const char *path); // starts with a drive
    static bool IsURL(const char *path);
    // Shortens path for display to about maxLength characters by putting
    // "\.." ("/.." for a URL) in place of leading folders.
    static std::string Abbreviate(const char *path, int maxLength);

    bool SplitPath(std::string *drive, std::string *folder, std::string *name,
        std::string *extension) const
    {
        return SplitPath(m_string.c_str(), drive, folder, name, extension);
    }
    std::string Drive(bool withColon) const { return Drive(m_string.c_str(), withColon); }
    std::string Path(bool withSeparator) const { return Path(m_string.c_str(), withSeparator); }
    std::string Name(bool withExtension) const { return Name(m_string.c_str(), withExtension); }
    std::string Extension(bool withDot) const { return Extension(m_string.c_str(), withDot); }
    bool HasExtension() const { return HasExtension(m_string.c_str()); }
    bool HasPath() const { return HasPath(m_string.c_str()); }
    bool IsURL() const { return IsURL(m_string.c_str()); }
    std::string Abbreviate(int maxLength) const { return Abbreviate(m_string.c_str(), maxLength); }

    // Removes one trailing backslash, except directly after a colon ("C:\").
    void PathClean();
    // folder (cleaned), a backslash, then the old name and extension; false
    // and no change when the old path cannot be split.
    bool SetPath(const char *folder);
    // extension is given with its dot (".bak").
    const HvFile& ReplaceExtension(const char *extension);
    // folder must end with a separator.
    const HvFile& ReplacePath(const char *folder);
    // Compares, without regard to case, with name when it has a drive, else
    // with the folder of kind (or folder) and name.
    bool IsEqualTo(const char *name, Hv::ePath kind, HvRegistry *registry) const;
    bool IsEqualTo(const char *name, const char *folder) const;

    // ---- The file system ---------------------------------------------------
    // Stored paths reach the file system through ToSystemPath, the one place
    // where the stored form becomes a Linux path: separators and drive
    // converted, and each part of the path that does not exist as spelled
    // found in its folder without regard to case (of several such names the
    // first in byte order), so every operation finds the file that Windows
    // would. From the first part that exists in no spelling on, the rest is
    // kept as given.
    static std::string ToSystemPath(const std::string& path);
    // The folder a drive letter ("C:\...") stands for; "/" until set. The
    // drive letter itself is dropped: every drive maps to this one root. Set
    // at start-up, before any other thread uses paths.
    static void SetDriveRoot(const std::string& root);
    static const std::string& DriveRoot();

    static bool IsExisting(const char *path);     // an entry that is not a folder
    static bool IsPathExisting(const char *path); // a folder
    static bool IsReadOnly(const char *path);
    // True when another holder keeps the file's advisory exclusive lock.
    static bool IsLocked(const char *path);
    static bool CreatePath(const char *path);
    // With a name: the user's temporary folder, a separator, then name.
    // Without (null): a new empty file of a unique name made in that folder;
    // the empty text when it cannot be made.
    static std::string Temporary(const char *name);
    // True when the file does not exist; false when locked or read-only.
    static bool Delete(const char *path, bool = false);
    static bool Rename(const char *from, const char *to, bool replace);
    static bool BackupToBAK(const char *path);
    // Copies each existing file into folder (made when missing); a copy
    // already there moves to its name and ".1", an older ".1" to ".2" and so
    // on, so no earlier backup is lost. False at the first failed copy.
    static bool BackupToFolder(HvStringArray& files, const char *folder);

    // One wildcard search ("*" and "?" in the final part, without regard to
    // case) for the whole process, shared by these three; not to be nested
    // nor run on two threads.
    static bool FindFirst(const char *pattern, std::string *name);
    static bool FindNext(std::string *name);
    static int FindFiles(const char *pattern, HvStringArray& names);

    bool IsExisting() const { return IsExisting(m_string.c_str()); }
    bool IsPathExisting() const { return IsPathExisting(m_string.c_str()); }
    bool IsReadOnly() const { return IsReadOnly(m_string.c_str()); }
    bool CreatePath() const { return CreatePath(m_string.c_str()); }
    bool Delete(bool flag = false) const { return Delete(m_string.c_str(), flag); }
    bool Rename(const char *to, bool replace) const { return Rename(m_string.c_str(), to, replace); }
    bool BackupToBAK() const { return BackupToBAK(m_string.c_str()); }

    // The file's size in bytes; 0 when it is not found.
    std::uint64_t Size() const;
    // Creation (where the file system keeps it, else last-write) and
    // last-write times; 0 when the file's status cannot be read.
    std::time_t CreateTime() const;
    std::time_t ModifiedTime() const;
    HvDate Date() const;
    HvTime Time() const;
    // Last-write times compared to the second.
    eTime CompareModifiedTime(const char *other) const;
    eTime CompareModifiedTime(std::time_t time) const;
    eTime CompareCreateTime(const char *) const { return kTimeEqual; }
    eTime CompareCreateTime(std::time_t) const { return kTimeEqual; }

    // ---- Folder browser ----------------------------------------------------
    // The folder the user chose in the window bridge's folder chooser (parent
    // may be null), with a backslash added when trailingBackslash asks and it
    // ends in no separator; the empty text on cancel or when no window layer
    // is installed.
    static std::string BrowsePath(PfWindow *parent, const char *title, const char *startFolder,
        bool trailingBackslash);

protected:
    std::string m_string;
};
