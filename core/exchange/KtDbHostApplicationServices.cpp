/*
 * Turns the file names a drawing mentions into paths that exist on disk, and keeps one temporary
 * log file for the read in progress. SetCurrentFile comes before FindFile, because the folder of
 * the current file is the first place searched for a bare font or shape name. FindFile goes on to
 * the shape folder and the user's choice, and falls back on SearchPath. The log's path is held in
 * m_errorLog, and every way of ending a read goes through RemoveErrorLog.
 */
#include "core/exchange/KtDbHostApplicationServices.h"

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/dialogs/CAD_DlgFile.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kErrorBox = 0x9820;


// stat follows symbolic links, so a link to a regular file passes, while a folder or a device does
// not.
bool IsFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name's last component has a dot.
bool HasExtension(const std::string& name)
{
    // The dot must come after the last separator: "fonts.d/txt" has its dot at 5 and its slash at
    // 7, so it counts as having no extension.
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// A drive prefix such as "C:" counts as a folder too, which keeps such a name from being joined to
// the search folders.
bool HasFolder(const std::string& name)
{
    return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
           (name.size() >= 2 && name[1] == ':');
}

// Exactly one slash is put at the seam: "/fonts//" and "/a.shx" give "/fonts/a.shx".
std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    size_t start = 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    return f + "/" + name.substr(start);
}

// A file directly under the root keeps "/" as its folder; a bare file name gives an empty string,
// which callers take as no folder to search.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// Compares the last count characters without regard to case; a string shorter than count never
// matches, which also keeps the pointer arithmetic inside both strings.
bool SameEnd(const std::string& a, const std::string& b, size_t count)
{
    if (a.size() < count || b.size() < count)
        return false;
    return strcasecmp(a.c_str() + a.size() - count, b.c_str() + b.size() - count) == 0;
}

std::string ProgramFolder()
{
    // readlink writes no terminator, so the string is built from the returned length. On failure
    // the folder is empty and SearchPath passes over it.
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return std::string();
    return FolderOf(std::string(buffer.data(), size_t(n)));
}

// The request points at the local info, which carries the candidate in and the picked path out.
// chosen is written only after a confirmed, non-empty choice.
bool ChooseShapeFile(const std::string& candidate, std::string& chosen)
{
    KtFileInfo info;
    info.path = candidate;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.titleId = int32_t(kIdsOpenShapeFile);
    request.filterText = "Shape files (*.shx)|*.shx|All files (*.*)|*.*|";
    if (!CAD_DlgFileOpen(&request, candidate.c_str()) || info.path.empty())
        return false;
    chosen = info.path;
    return true;
}

} // namespace

// The shape folder is a function, not a stored string, so each search reads the setting afresh;
// the program's folder is read once here.
KtDbHostApplicationServices::KtDbHostApplicationServices()
    : m_chooser(&ChooseShapeFile),
      m_shapeFolder([] { return KtIni::GetString(kPathShape); }),
      m_programFolder(ProgramFolder())
{
}

KtDbHostApplicationServices::~KtDbHostApplicationServices()
{
    RemoveErrorLog();
}

KtDbHostApplicationServices& KtDbHostApplicationServices::Instance()
{
    static KtDbHostApplicationServices instance;
    return instance;
}

void KtDbHostApplicationServices::SetCurrentFile(const std::string& path)
{
    // The old log goes first, which also leaves m_errorLog empty if no new file can be created.
    RemoveErrorLog();
    m_currentFile = path;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/verdigo-dxf-log-XXXXXX";
    // mkstemp overwrites the X characters in place, so it needs a writable, terminated buffer
    // rather than the string.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data()); // created 0600: the log is the user's alone
    if (fd < 0)
        return;
    ::close(fd);
    m_errorLog = name.data();
}

void KtDbHostApplicationServices::RemoveErrorLog()
{
    // Clearing the path makes a repeated call harmless, as cleanup and the destructor may both
    // come here.
    if (!m_errorLog.empty())
        ::unlink(m_errorLog.c_str());
    m_errorLog.clear();
}

const char* KtDbHostApplicationServices::DefaultExtension(int hint)
{
    switch (hint) {
    case kFindCompiledShape: return ".shx";
    case kFindTrueType: return ".ttf";
    case kFindXRefDrawing: return ".dwg";
    case kFindPatternFile: return ".pat";
    case kFindApplication: return ".dbx";
    case kFindFontMap: return ".fmp";
    default: return "";
    }
}

std::string KtDbHostApplicationServices::SearchPath(const std::string& name, const std::string& ext) const
{
    if (name.empty())
        return std::string();
    const std::string file = HasExtension(name) ? name : name + ext;
    // A name that already carries a folder is tested as it stands and never looked up elsewhere.
    if (HasFolder(file))
        return IsFile(file) ? file : std::string();
    std::vector<std::string> folders;
    folders.push_back(m_programFolder);
    folders.push_back(".");
    if (const char* path = std::getenv("PATH")) {
        std::string all = path;
        size_t start = 0;
        // Empty PATH entries are skipped, so "/usr/bin::/bin" adds two folders; the last entry has
        // no colon after it and ends the loop.
        while (start <= all.size()) {
            const size_t colon = all.find(':', start);
            const std::string folder = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            if (!folder.empty())
                folders.push_back(folder);
            if (colon == std::string::npos)
                break;
            start = colon + 1;
        }
    }
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const std::string candidate = Join(folder, file);
        if (IsFile(candidate))
            return candidate;
    }
    return std::string();
}

int KtDbHostApplicationServices::FindFile(const std::string& name, int hint, std::string& path, std::size_t bufferChars)
{
    path.clear();
    const std::string ext = DefaultExtension(hint);
    if (hint == kFindFont || hint == kFindCompiledShape || hint == kFindTrueType) {
        std::string candidate = name;
        if (!HasExtension(candidate))
            candidate += hint == kFindCompiledShape ? ".shx" : ".ttf";
        std::string found;
        // Names ending in TTF skip the drawing folder, the shape folder and the dialog, and go
        // straight to SearchPath below.
        if (!SameEnd(candidate, "TTF", 3)) {
            if (HasFolder(candidate)) {
                if (IsFile(candidate))
                    found = candidate;
            } else {
                const std::string drawingFolder = FolderOf(m_currentFile);
                if (!drawingFolder.empty() && IsFile(Join(drawingFolder, candidate)))
                    found = Join(drawingFolder, candidate);
                const std::string shapes = m_shapeFolder ? m_shapeFolder() : std::string();
                if (found.empty() && !shapes.empty() && IsFile(Join(shapes, candidate)))
                    found = Join(shapes, candidate);
                std::string chosen;
                // The user is asked only when both folders failed, and never for a TrueType hint.
                // The choice must end in the same three characters as the candidate: for
                // "txt.shx", "romans.SHX" is accepted and "romans.ttf" is not.
                if (found.empty() && hint != kFindTrueType && m_chooser && m_chooser(candidate, chosen) &&
                    SameEnd(chosen, candidate, 3))
                    found = chosen;
            }
        }
        if (!found.empty()) {
            // The terminator counts: a path of 20 characters needs bufferChars of at least 21.
            // path stays empty when it does not fit.
            if (bufferChars < found.size() + 1)
                return kFindBufferTooSmall;
            path = found;
            return kFindOk;
        }
    }
    const std::string found = SearchPath(name, ext);
    if (!found.empty() && found.size() < bufferChars) {
        path = found;
        return kFindOk;
    }
    return kFindNotFound;
}

bool DwgLibraryInit()
{
    KtDbHostApplicationServices& host = KtDbHostApplicationServices::Instance();
    if (acdbValidateSetup(1033) != 0)
        return false;
    host.m_initialised = true;
    return true;
}

int DwgLibraryInitFailed()
{
    CAD_MsgDispatch(kErrorBox, int(kIdsObjectDBXInitializationFailedMakeSure));
    return 0;
}

void DwgLibraryCleanUp()
{
    KtDbHostApplicationServices& host = KtDbHostApplicationServices::Instance();
    // Without a successful DwgLibraryInit, or on a second call, nothing happens.
    if (!host.m_initialised)
        return;
    host.RemoveErrorLog();
    host.m_initialised = false;
}

int acdbValidateSetup(int /*language*/)
{
    return 0;
}

namespace AcadVersionInfo {

int releaseMinorVersion()
{
    return 1;
}

int getDwgVersion(int* version)
{
    // version may be null; the result is returned either way.
    if (version)
        *version = 29;
    return 37;
}

} // namespace AcadVersionInfo
