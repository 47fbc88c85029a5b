#include "base/hv/HvFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/hv/HvArray.h"
#include "base/hv/HvDate.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

namespace {

// Characters, not bytes: text is UTF-8 and limits count code points.
std::size_t CharCount(const std::string& text)
{
    return PfTextCodec::CodePointCount(text);
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Equal without regard to case, letters beyond ASCII included; otherwise
// byte for byte (a collation could call different names equal).
bool EqualNoCase(const std::string& a, const std::string& b)
{
    return PfTextCodec::MakeUpper(a) == PfTextCodec::MakeUpper(b);
}

// The prefixes asked for are ASCII.
bool StartsWithNoCase(const std::string& text, const char *prefix)
{
    const std::size_t n = std::strlen(prefix);
    return text.size() >= n
        && std::equal(prefix, prefix + n, text.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x))
                   == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trimmed(const std::string& text)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string CleanFolder(std::string folder)
{
    if (!folder.empty() && folder.back() == '\\' && !(folder.size() >= 2 && folder[folder.size() - 2] == ':'))
        folder.pop_back();
    return folder;
}

// folder, cleaned, a backslash, then name. The backslash that a root folder
// ("C:\") keeps through the cleaning is not doubled.
std::string InFolder(const char *folder, const std::string& name)
{
    std::string path = CleanFolder(folder ? folder : "");
    if (path.empty() || !IsSeparator(path.back()))
        path += '\\';
    return path + name;
}

std::string& DriveRootText()
{
    static std::string root = "/";
    return root;
}

// The stored path's text as a Linux path: separators, drive letter and
// network prefix converted, letters as given.
std::string SystemSpelling(const std::string& path)
{
    std::string rest = path;
    std::string prefix;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        rest.erase(0, 2);
        prefix = DriveRootText();
        if (prefix.empty() || prefix.back() != '/')
            prefix += '/';
        while (!rest.empty() && IsSeparator(rest.front()))
            rest.erase(0, 1);
    }
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return prefix + rest;
}

// The entry of folder whose name equals name without regard to case; of
// several such (names that differ only in case), the first in byte order, so
// the answer never depends on the order of the folder listing.
std::optional<std::string> EntryNoCase(const std::string& folder, const std::string& name)
{
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.empty() ? "." : folder.c_str()), &::closedir);
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    const std::string upper = PfTextCodec::MakeUpper(name); // EqualNoCase, name's side made once
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string candidate = entry->d_name;
        if (candidate != "." && candidate != ".." && PfTextCodec::MakeUpper(candidate) == upper
            && (!found || candidate < *found))
            found = candidate;
    }
    return found;
}

// Windows finds a file whatever the case of the name it is asked for; Linux
// does not. Each part of the path that does not exist as spelled is looked up
// in its folder without regard to case; from the first part that does not
// exist in any spelling on, the rest stays as given (a file or folder to be
// made).
std::string ResolveCase(const std::string& sys)
{
    struct stat st {};
    if (sys.empty() || ::lstat(sys.c_str(), &st) == 0)
        return sys;
    std::string resolved;
    std::size_t pos = 0;
    if (sys[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    bool looking = true;
    while (pos <= sys.size()) {
        std::size_t slash = sys.find('/', pos);
        if (slash == std::string::npos)
            slash = sys.size();
        const std::string part = sys.substr(pos, slash - pos);
        if (!part.empty()) {
            std::string candidate = resolved + part;
            if (looking && part != "." && part != ".." && ::lstat(candidate.c_str(), &st) != 0) {
                if (const std::optional<std::string> entry = EntryNoCase(resolved, part))
                    candidate = resolved + *entry;
                else
                    looking = false;
            }
            resolved = std::move(candidate);
        }
        if (slash < sys.size())
            resolved += '/';
        pos = slash + 1;
    }
    return resolved;
}

std::string Sys(const char *path)
{
    return HvFile::ToSystemPath(path ? path : "");
}

bool StatOf(const char *path, struct stat& st)
{
    const std::string sys = Sys(path);
    return !sys.empty() && ::stat(sys.c_str(), &st) == 0;
}

// Whether a and b name one existing file, whatever their spelling (a drive
// letter, a link, a folder reached through a link).
bool IsSameFile(const char *a, const char *b)
{
    struct stat sa {}, sb {};
    return StatOf(a, sa) && StatOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// ---- Wildcards ---------------------------------------------------------------

// "*" any run, "?" one character, letters without regard to case.
bool MatchesWildcard(const char *pattern, const char *name)
{
    const char *starPattern = nullptr;
    const char *starName = nullptr;
    while (*name) {
        // "?" takes a whole UTF-8 character.
        if (*pattern == '?') {
            ++pattern;
            ++name;
            while ((static_cast<unsigned char>(*name) & 0xC0) == 0x80)
                ++name;
        } else if (*pattern == '*') {
            starPattern = pattern++;
            starName = name;
        } else if (*pattern
            && std::tolower(static_cast<unsigned char>(*pattern))
                == std::tolower(static_cast<unsigned char>(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern + 1;
            name = ++starName;
            while ((static_cast<unsigned char>(*name) & 0xC0) == 0x80)
                name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    // A final ".*" also matches a name without an extension, as the Windows
    // file search does: callers list whole folders with "*.*".
    if (pattern[0] == '.' && pattern[1] == '*') {
        pattern += 2;
        while (*pattern == '*')
            ++pattern;
    }
    return *pattern == '\0';
}

bool HasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

struct FoundEntry {
    std::string name;
    bool folder = false;
};

// The entries of the pattern's folder whose names match its final part, in
// name order without regard to case (the order the system's own folder
// listing gives is unspecified on Linux).
std::vector<FoundEntry> Search(const char *pattern)
{
    std::vector<FoundEntry> found;
    // The folder is found like any path; the final part is a pattern, matched
    // below, never looked up as a name.
    const std::string sys = SystemSpelling(pattern ? pattern : "");
    if (sys.empty() || sys.back() == '/')
        return found;
    const std::size_t slash = sys.rfind('/');
    const std::string folder = slash == std::string::npos ? "./" : ResolveCase(sys.substr(0, slash + 1));
    const std::string part = slash == std::string::npos ? sys : sys.substr(slash + 1);
    if (HasWildcard(folder))
        return found;
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return found;
    while (const dirent *entry = ::readdir(dir.get())) {
        if (!MatchesWildcard(part.c_str(), entry->d_name))
            continue;
        FoundEntry item { entry->d_name, false };
        struct stat st {};
        const std::string full = folder + entry->d_name;
        item.folder = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        found.push_back(std::move(item));
    }
    std::sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) {
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(),
            b.name.end(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x))
                    < std::tolower(static_cast<unsigned char>(y));
            });
    });
    return found;
}

// The process-wide search of FindFirst and FindNext.
struct SearchState {
    bool running = false;
    std::vector<FoundEntry> entries;
    std::size_t next = 0;
};

SearchState& TheSearch()
{
    static SearchState state;
    return state;
}

// ---- Copies ------------------------------------------------------------------

// Copies from to a new file to, refusing to overwrite one. The bytes go to a
// temporary file beside the target first, so a failed copy leaves no partial
// target; the copy keeps the source's permissions and last-write time.
// Copies from to to through a temporary beside the target, which takes the
// target's name only once it is complete: with replace an older file of that
// name stays until then, without it the copy refuses one.
// A copy that keeps the older backup of its name: the new copy is made
// whole first, then each older copy moves one number up (the file itself to
// name.1, name.1 to name.2, and so on) and the new copy takes the name. A
// copy that fails leaves the older copies where they were.
bool CopyFileThrough(const char *from, const char *to, bool replace, bool rotate);

bool CopyFileThrough(const char *from, const char *to, bool replace)
{
    return CopyFileThrough(from, to, replace, false);
}

bool Exists(const std::string& sys)
{
    struct stat st {};
    return ::lstat(sys.c_str(), &st) == 0;
}

std::string Older(const std::string& sys, int n)
{
    return sys + "." + std::to_string(n);
}

// Moves the file at sys and its older copies one number up; false, with
// nothing lost, when one of them could not be moved.
bool RotateOlderCopies(const std::string& sys)
{
    if (!Exists(sys))
        return true;
    int oldest = 0;
    while (Exists(Older(sys, oldest + 1)))
        ++oldest;
    for (int n = oldest; n >= 1; --n)
        if (::rename(Older(sys, n).c_str(), Older(sys, n + 1).c_str()) != 0)
            return false;
    return ::rename(sys.c_str(), Older(sys, 1).c_str()) == 0;
}

bool CopyFileThrough(const char *from, const char *to, bool replace, bool rotate)
{
    const std::string src = Sys(from);
    const std::string dst = Sys(to);
    if (src.empty() || dst.empty())
        return false;
    const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // The copy refuses a target that appeared meanwhile, and gets the source's
    // permissions exactly.
    PfAtomicFile out(dst, st.st_mode & 07777);
    const bool ok = out.WriteFrom(in);
    ::close(in);
    if (ok) {
        const struct timespec times[2] = { st.st_atim, st.st_mtim };
        ::futimens(out.Fd(), times);
    }
    if (ok && rotate) {
        // A new file beside the older copies: the source's permissions, not
        // those of the older copy it was opened over.
        if (::fchmod(out.Fd(), st.st_mode & 07777) != 0 || !RotateOlderCopies(dst))
            return false;
        // The name is free now: nothing replaces the older copy.
        if (out.CommitNoReplace())
            return true;
        (void)::renameat2(AT_FDCWD, Older(dst, 1).c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE);
        return false;
    }
    return ok && (replace ? out.Commit() : out.CommitNoReplace());
}

bool CopyFileNoReplace(const char *from, const char *to)
{
    return CopyFileThrough(from, to, false);
}

} // namespace

// -----------------------------------------------------------------------------
// Construction

HvFile::HvFile(const char *path) : m_string(path ? path : "") {}

HvFile::HvFile(const char *name, Hv::ePath kind, HvRegistry *registry)
{
    Set(name, kind, registry);
}

HvFile HvFile::operator=(const char *path)
{
    Set(path);
    return *this;
}

void HvFile::Set(const char *path)
{
    m_string = path ? path : "";
}

void HvFile::Set(const char *name, Hv::ePath kind, HvRegistry *registry)
{
    const std::string bare = name ? name : "";
    m_string = registry ? registry->FolderOf(kind) + "\\" + bare : bare;
}

// -----------------------------------------------------------------------------
// Path algebra

bool HvFile::SplitPath(const char *path, std::string *drive, std::string *folder,
    std::string *name, std::string *extension)
{
    if (!path)
        return false;
    const std::string text = path;
    std::size_t start = 0;
    std::string d;
    if (text.size() >= 2 && text[1] == ':') {
        d = text.substr(0, 2);
        start = 2;
    }
    std::size_t lastSep = std::string::npos;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (IsSeparator(text[i]))
            lastSep = i;
    }
    const std::size_t nameStart = lastSep == std::string::npos ? start : lastSep + 1;
    std::string f = text.substr(start, nameStart - start);
    const std::string last = text.substr(nameStart);
    const std::size_t dot = last.rfind('.');
    std::string n = dot == std::string::npos ? last : last.substr(0, dot);
    std::string e = dot == std::string::npos ? std::string() : last.substr(dot);
    if (CharCount(d) > 9 || CharCount(f) > 255 || CharCount(n) > 259 || CharCount(e) > 255)
        return false;
    if (drive)
        *drive = std::move(d);
    if (folder)
        *folder = std::move(f);
    if (name)
        *name = std::move(n);
    if (extension)
        *extension = std::move(e);
    return true;
}

std::string HvFile::Drive(const char *path, bool withColon)
{
    std::string drive;
    if (!SplitPath(path, &drive, nullptr, nullptr, nullptr))
        return std::string();
    if (!withColon && !drive.empty())
        drive.pop_back();
    return drive;
}

std::string HvFile::Path(const char *path, bool withSeparator)
{
    std::string folder;
    if (!SplitPath(path, nullptr, &folder, nullptr, nullptr))
        return std::string();
    if (!withSeparator && !folder.empty())
        folder.pop_back();
    return folder;
}

std::string HvFile::Name(const char *path, bool withExtension)
{
    std::string name, extension;
    if (!SplitPath(path, nullptr, nullptr, &name, &extension))
        return std::string();
    return withExtension ? name + extension : name;
}

std::string HvFile::Extension(const char *path, bool withDot)
{
    std::string extension;
    if (!SplitPath(path, nullptr, nullptr, nullptr, &extension))
        return std::string();
    if (!withDot && !extension.empty())
        extension.erase(0, 1);
    return extension;
}

bool HvFile::HasExtension(const char *path)
{
    std::string extension;
    return SplitPath(path, nullptr, nullptr, nullptr, &extension) && !extension.empty();
}

bool HvFile::HasPath(const char *path)
{
    std::string drive;
    return SplitPath(path, &drive, nullptr, nullptr, nullptr) && !drive.empty();
}

bool HvFile::IsURL(const char *path)
{
    const std::string text = Trimmed(path ? path : "");
    const std::size_t length = CharCount(text);
    if (length >= 6) {
        for (const char *prefix : { "ftp://", "http:/", "https:", "file:/" }) {
            if (StartsWithNoCase(text, prefix))
                return true;
        }
    }
    if (length >= 8) {
        for (const char *prefix : { "www.", "ftp.", "mailto:", "gopher:" }) {
            if (StartsWithNoCase(text, prefix))
                return true;
        }
    }
    return false;
}

std::string HvFile::Abbreviate(const char *path, int maxLength)
{
    const std::string text = path ? path : "";
    if (CharCount(text) < static_cast<std::size_t>(std::max(maxLength, 0)))
        return text;
    std::string drive, folder, name, extension;
    if (!SplitPath(text.c_str(), &drive, &folder, &name, &extension))
        return std::string();
    const bool url = IsURL(text.c_str());
    // A path of forward slashes alone (this system's own) keeps its kind of
    // separator around the marker; one with a backslash takes the backslash.
    const bool slashes = url || (text.find('/') != std::string::npos && text.find('\\') == std::string::npos);
    const std::string marker = slashes ? "/.." : "\\..";
    if (url) {
        // "http://host/a/" becomes the drive "http:" and the folder "host/a/".
        const std::size_t colon = folder.find(':');
        if (colon != std::string::npos) {
            drive = folder.substr(0, colon + 1);
            folder = colon + 3 <= folder.size() ? folder.substr(colon + 3) : std::string();
        }
    }
    const long fixed = static_cast<long>(CharCount(drive) + CharCount(name) + CharCount(extension)) + 3;
    if (fixed < maxLength) {
        const long budget = maxLength - fixed;
        std::string tail;
        // Separators are single bytes that never occur inside a UTF-8
        // character, so stepping back byte by byte keeps characters whole.
        for (std::size_t i = folder.size(); i-- > 0;) {
            if (!IsSeparator(folder[i]))
                continue;
            const std::string proposed = folder.substr(i);
            if (static_cast<long>(CharCount(proposed)) >= budget)
                break;
            tail = proposed;
        }
        return drive + marker + tail + name + extension;
    }
    return drive + marker + (slashes ? "/" : "\\") + name + extension + "...";
}

void HvFile::PathClean()
{
    m_string = CleanFolder(m_string);
}

bool HvFile::SetPath(const char *folder)
{
    std::string name, extension;
    if (!SplitPath(nullptr, nullptr, &name, &extension))
        return false;
    m_string = InFolder(folder, name + extension);
    return true;
}

const HvFile& HvFile::ReplaceExtension(const char *extension)
{
    std::string drive, folder, name;
    if (SplitPath(&drive, &folder, &name, nullptr))
        m_string = drive + folder + name + (extension ? extension : "");
    return *this;
}

const HvFile& HvFile::ReplacePath(const char *folder)
{
    std::string name, extension;
    if (SplitPath(nullptr, nullptr, &name, &extension))
        m_string = (folder ? folder : "") + name + extension;
    return *this;
}

bool HvFile::IsEqualTo(const char *name, Hv::ePath kind, HvRegistry *registry) const
{
    const std::string bare = name ? name : "";
    if (HasPath(bare.c_str()) || !registry)
        return EqualNoCase(m_string, bare);
    return EqualNoCase(m_string, registry->FolderOf(kind) + "\\" + bare);
}

bool HvFile::IsEqualTo(const char *name, const char *folder) const
{
    const std::string bare = name ? name : "";
    if (HasPath(bare.c_str()))
        return EqualNoCase(m_string, bare);
    return EqualNoCase(m_string, InFolder(folder, bare));
}

// -----------------------------------------------------------------------------
// The file system

// The one place where a stored path meets the Linux file system. Backslashes
// become slashes (so a Linux name cannot hold a backslash through this class);
// a drive letter ("C:" and what follows) stands for the drive root, which
// every letter shares; "\\server\share" becomes "//server/share", which Linux
// reads as a folder below "/". Anything else, relative paths included, passes
// unchanged: the file system itself refuses what it cannot hold.
std::string HvFile::ToSystemPath(const std::string& path)
{
    return ResolveCase(SystemSpelling(path));
}

void HvFile::SetDriveRoot(const std::string& root)
{
    DriveRootText() = root.empty() ? "/" : root;
}

const std::string& HvFile::DriveRoot()
{
    return DriveRootText();
}

bool HvFile::IsExisting(const char *path)
{
    const std::string text = path ? path : "";
    // Like the system's file search, a wildcard name asks for any match.
    if (HasWildcard(Name(text.c_str(), true))) {
        for (const FoundEntry& entry : Search(text.c_str())) {
            if (!entry.folder)
                return true;
        }
        return false;
    }
    struct stat st {};
    return StatOf(path, st) && !S_ISDIR(st.st_mode);
}

bool HvFile::IsPathExisting(const char *path)
{
    struct stat st {};
    return StatOf(path, st) && S_ISDIR(st.st_mode);
}

// The read-only attribute: no write permission for the owner, or none for us
// (root may write anything, so the mode bits are read as well).
bool HvFile::IsReadOnly(const char *path)
{
    struct stat st {};
    if (!StatOf(path, st))
        return false;
    if ((st.st_mode & S_IWUSR) == 0)
        return true;
    return ::access(Sys(path).c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

// Windows' exclusive sharing is replaced by the advisory lock every program of
// the suite takes on a file it keeps open (flock): the file is locked when that
// lock cannot be had now. Opening for reading is enough to ask, so a
// read-only file is not reported as locked.
bool HvFile::IsLocked(const char *path)
{
    if (!IsExisting(path))
        return false;
    const int fd = PfOpenRegularFile(Sys(path), O_RDONLY);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also releases the lock when it was taken
    return locked;
}

// Folders are made one level at a time from the left. A network path
// ("\\server\share") is refused: it has no Linux meaning here. Slashes count
// as separators too, as the folders the system gives use them.
bool HvFile::CreatePath(const char *path)
{
    const std::string text = path ? path : "";
    if (text.size() >= 2 && text[0] == '\\' && text[1] == '\\')
        return false;
    std::string sofar;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        if (end == text.size() && start == end)
            break; // nothing after the last separator
        sofar += text.substr(start, end - start);
        sofar += '\\';
        if (!IsPathExisting(sofar.c_str())) {
            const std::string sys = ToSystemPath(sofar);
            if (::mkdir(sys.c_str(), 0777) != 0 && !(errno == EEXIST && IsPathExisting(sofar.c_str())))
                return false;
        }
        start = end + 1;
    }
    return true;
}

std::string HvFile::Temporary(const char *name)
{
    std::string folder = "/tmp";
    if (const char *env = std::getenv("TMPDIR"); env && *env) {
        struct stat st {};
        if (::stat(env, &st) == 0 && S_ISDIR(st.st_mode))
            folder = env;
    }
    if (folder.back() != '/')
        folder += '/';
    if (name)
        return folder + name;
    // mkstemps makes the name and the file in one step, so no other process
    // can take the name between the two.
    std::string temp = folder + "hvXXXXXX.tmp";
    const int fd = ::mkstemps(temp.data(), 4);
    if (fd < 0)
        return std::string();
    ::close(fd);
    return temp;
}

bool HvFile::Delete(const char *path, bool)
{
    if (!IsExisting(path))
        return true;
    if (IsLocked(path) || IsReadOnly(path))
        return false;
    return ::unlink(Sys(path).c_str()) == 0;
}

bool HvFile::Rename(const char *from, const char *to, bool replace)
{
    if (IsExisting(to)) {
        // A file moved onto itself is already there; deleting the target
        // first would delete the file.
        if (replace && IsSameFile(from, to))
            return true;
        if (!replace || !Delete(to))
            return false;
    }
    const std::string src = Sys(from);
    const std::string dst = Sys(to);
    if (src.empty() || dst.empty() || IsPathExisting(to))
        return false;
    // A move never replaces what appeared at the target meanwhile; rename()
    // alone would. File systems without that check get the plain rename.
    int moved = ::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL)
        moved = ::rename(src.c_str(), dst.c_str());
    if (moved == 0)
        return true;
    // Another file system: copy, then remove the source.
    if (errno != EXDEV || !CopyFileNoReplace(from, to))
        return false;
    if (::unlink(src.c_str()) != 0) {
        ::unlink(dst.c_str());
        return false;
    }
    return true;
}

bool HvFile::BackupToBAK(const char *path)
{
    if (!IsExisting(path))
        return false;
    HvFile backup(path);
    backup.ReplaceExtension(".bak");
    // A path that already ends in ".bak" (in any case) would be deleted as its
    // own backup.
    if (backup.m_string == (path ? path : "") || IsSameFile(path, backup.m_string.c_str())
        || !Delete(backup.m_string.c_str()))
        return false;
    return CopyFileNoReplace(path, backup.m_string.c_str());
}

bool HvFile::BackupToFolder(HvStringArray& files, const char *folder)
{
    if (!IsPathExisting(folder))
        CreatePath(folder);
    for (int i = 0; i < files.GetSize(); ++i) {
        const std::string source = files.GetAt(i);
        if (!IsExisting(source.c_str()))
            continue;
        HvFile target(source);
        target.ReplacePath(folder);
        // A file already in folder is its own backup.
        if (IsSameFile(source.c_str(), target.m_string.c_str()))
            continue;
        // The older backup stays beside the new one (a backup made before an
        // earlier upgrade is the only copy of the file as it was then), and
        // only a complete copy moves it: a copy that fails leaves both it and
        // the file.
        if (IsPathExisting(target.m_string.c_str()) ||
            !CopyFileThrough(source.c_str(), target.m_string.c_str(), true, true))
            return false;
    }
    return true;
}

bool HvFile::FindFirst(const char *pattern, std::string *name)
{
    SearchState& search = TheSearch();
    search = SearchState {};
    search.entries = Search(pattern);
    if (search.entries.empty())
        return false;
    search.running = true;
    search.next = 1;
    if (name)
        *name = search.entries.front().name;
    return true;
}

bool HvFile::FindNext(std::string *name)
{
    SearchState& search = TheSearch();
    if (!search.running)
        return false;
    if (search.next >= search.entries.size()) {
        search = SearchState {};
        return false;
    }
    if (name)
        *name = search.entries[search.next].name;
    ++search.next;
    return true;
}

int HvFile::FindFiles(const char *pattern, HvStringArray& names)
{
    names.RemoveAll();
    std::string name;
    for (bool more = FindFirst(pattern, &name); more; more = FindNext(&name))
        names.Add(name);
    return names.GetSize();
}

std::uint64_t HvFile::Size() const
{
    struct stat st {};
    if (!StatOf(m_string.c_str(), st))
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::time_t HvFile::CreateTime() const
{
    const std::string sys = ToSystemPath(m_string);
    struct statx stx {};
    if (sys.empty() || ::statx(AT_FDCWD, sys.c_str(), 0, STATX_BTIME | STATX_MTIME, &stx) != 0)
        return 0;
    // Not every file system keeps a creation time; the last-write time is the
    // nearest the file can tell.
    if (stx.stx_mask & STATX_BTIME)
        return static_cast<std::time_t>(stx.stx_btime.tv_sec);
    return static_cast<std::time_t>(stx.stx_mtime.tv_sec);
}

std::time_t HvFile::ModifiedTime() const
{
    struct stat st {};
    if (!StatOf(m_string.c_str(), st))
        return 0;
    return st.st_mtime;
}

HvDate HvFile::Date() const
{
    return HvDate(ModifiedTime());
}

HvTime HvFile::Time() const
{
    return HvTime(ModifiedTime());
}

HvFile::eTime HvFile::CompareModifiedTime(const char *other) const
{
    return CompareModifiedTime(HvFile(other).ModifiedTime());
}

HvFile::eTime HvFile::CompareModifiedTime(std::time_t time) const
{
    const HvDate mine(ModifiedTime());
    const HvDate theirs(time);
    if (mine == theirs)
        return kTimeEqual;
    return mine < theirs ? kTimeOtherLater : kTimeThisLater;
}

// -----------------------------------------------------------------------------
// Folder browser

std::string HvFile::BrowsePath(PfWindow *parent, const char *title, const char *startFolder,
    bool trailingBackslash)
{
    std::string folder = PfGetUi().ChooseFolder({parent, title ? title : "", startFolder ? startFolder : ""});
    if (!folder.empty() && trailingBackslash && !IsSeparator(folder.back()))
        folder += '\\';
    return folder;
}
