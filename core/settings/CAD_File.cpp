#include "core/settings/CAD_File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/hv/HvFile.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegistry.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr uint32_t kCopyPiece = 32768;
constexpr char kEndOfFileMark = 26;
constexpr size_t kMaxExtension = 31;

bool isSeparator(char c)
{
    return c == '/' || c == '\\' || c == ':';
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The same character of two paths: case ignored, "/" and "\" alike.
bool samePathChar(char a, char b)
{
    if ((a == '/' || a == '\\') && (b == '/' || b == '\\'))
        return true;
    return upper(a) == upper(b);
}

bool hasDrive(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Copies text into buffer when it fits with its terminator.
bool place(const std::string& text, char* buffer, size_t size)
{
    if (!buffer || text.size() + 1 > size)
        return false;
    std::memmove(buffer, text.c_str(), text.size() + 1);
    return true;
}

KtStatus reportFile(unsigned id, const char* path)
{
    return CAD_MsgReport(KtStatusMake(id, kMsgErrorBox), int(id), path ? path : "");
}

ssize_t readSome(int fd, void* buffer, size_t size)
{
    ssize_t got;
    do
        got = ::read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= size_t(put);
    }
    return true;
}

int32_t defaultFilterOf(int kind)
{
    int32_t filter = kNoFilter, folder = kNoFilter;
    if (!KtGetFileServices().GetFileKind(kind, filter, folder))
        return kNoFilter;
    return filter;
}

} // namespace

std::string CAD_FileFullPath(const std::string& path)
{
    std::filesystem::path p(path);
    if (p.is_relative())
        p = std::filesystem::path(KtRegistry::CurrentFolder()) / p;
    std::string full = p.lexically_normal().string();
    if (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return full;
}

KtStatus CAD_FileMakeFullPath(const char* path, char* buffer, size_t size)
{
    if (!path)
        return kFileNoKindRow;
    return place(CAD_FileFullPath(path), buffer, size) ? KT_STATUS_OK : kFileNoKindRow;
}

int CAD_FileHasFolder(const char* path)
{
    return path && std::strpbrk(path, "/\\:") ? 1 : 0;
}

int CAD_FileGetExtension(const char* path, const char** extension)
{
    if (!path) {
        if (extension)
            *extension = nullptr;
        return 0;
    }
    const char* end = path + std::strlen(path);
    const char* dot = nullptr;
    for (const char* p = path; *p; ++p) {
        if (isSeparator(*p))
            dot = nullptr;
        else if (*p == '.')
            dot = p;
    }
    const char* found = dot && dot + 1 < end ? dot + 1 : end;
    if (extension)
        *extension = found;
    return *found ? 1 : 0;
}

KtStatus CAD_FileDefaultExtension(char* path, const char* extension, size_t size)
{
    if (!path || CAD_FileGetExtension(path, nullptr) || !extension || !*extension)
        return KT_STATUS_OK;
    // "name." ends in a dot already: only the extension is added.
    const size_t length = std::strlen(path);
    std::string added = (length > 0 && path[length - 1] == '.') ? std::string(extension) : std::string(".") + extension;
    CAD_StrCat(path, added.c_str(), size);
    return KT_STATUS_OK;
}

namespace {
// Where the extension of path starts, its dot included (the end without one).
size_t extensionStem(const char* path)
{
    const char* extension = nullptr;
    CAD_FileGetExtension(path, &extension);
    size_t stem = size_t(extension - path);
    // An extension found starts after its dot; without one, the end has none.
    if (*extension)
        --stem;
    else if (stem > 0 && path[stem - 1] == '.')
        --stem;
    return stem;
}

// "." and the first item of a ";"-separated list, at most kMaxExtension bytes of it.
std::string firstExtension(const char* extensionList)
{
    std::string first = extensionList ? extensionList : "";
    first = first.substr(0, std::min(first.find(';'), first.size()));
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    return "." + std::string(PfTextCodec::CutToBytes(first, kMaxExtension));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}
} // namespace

int CAD_FileSetExtension(char* path, const char* extensionList, size_t size)
{
    if (!path || size == 0)
        return 1;
    path[extensionStem(path)] = '\0';
    CAD_StrCat(path, firstExtension(extensionList).c_str(), size);
    return 1;
}

void CAD_FileSetExtension(std::string& path, const char* extensionList)
{
    path.resize(extensionStem(path.c_str()));
    path += firstExtension(extensionList);
}

KtStatus CAD_FileProgramPath(const char* name, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return kFileNoKindRow;
    const std::string folder = KtRegistry::ProgramFolder() + "/";
    const std::string full = folder + (name ? name : "");
    if (full.size() <= size - 1) {
        place(full, buffer, size);
        return KT_STATUS_OK;
    }
    CAD_StrCopy(buffer, (folder + "?").c_str(), size);
    return CAD_MsgReport(KtStatusMake(kIdsCantMakeDLLFileNameUsing, kMsgErrorBox), int(kIdsCantMakeDLLFileNameUsing),
        name ? name : "");
}

KtStatus CAD_FileDefaultFolder(int kind, char* buffer, size_t size)
{
    if (KtIni::GetBool(kOnePath)) {
        const std::string current = KtRegistry::CurrentFolder();
        if (buffer)
            CAD_StrCopy(buffer, current.c_str(), size);
        return KtStatus(current.size());
    }
    int32_t filter = kNoFilter, folder = kNoFilter;
    if (!KtGetFileServices().GetFileKind(kind, filter, folder) || folder == kNoFilter)
        return kFileNoKindRow;
    if (buffer)
        KtIni::GetString(folder, buffer, size);
    return KT_STATUS_OK;
}

KtStatus CAD_FileAddDefaultFolder(int kind, char* path, size_t size)
{
    if (!path || CAD_FileHasFolder(path))
        return KT_STATUS_OK;
    std::vector<char> folder(kMaxPath * 4, '\0');
    const KtStatus status = CAD_FileDefaultFolder(kind, folder.data(), folder.size());
    if (status == kFileNoKindRow)
        return status;
    std::string full = folder.data();
    if (full.empty() || full.back() != '/')
        full += '/';
    full += path;
    CAD_StrCopy(path, full.c_str(), size);
    return KT_STATUS_OK;
}

int CAD_FileRelativePos(const char* pathText, int kind, const char* baseText)
{
    if (!pathText || HvFile::IsURL(pathText) || !CAD_FileHasFolder(pathText))
        return 0;
    const std::string path = pathText;
    std::string base;
    if (baseText)
        base = baseText;
    else
        base = KtIni::GetString(kind == kFileKindMacro ? kPathMacro : kind == kFileKindSymbolLibrary ? kPathSymbol : kPathDrawing);

    size_t pos = 0;
    bool drive = false;
    if (hasDrive(path) && hasDrive(base) && upper(path[0]) == upper(base[0])) {
        pos = 2;
        drive = true;
    } else if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        // A server path: the backslash that ends the server's name, when the
        // base names the same server.
        const size_t end = path.find('\\', 2);
        if (end == std::string::npos || base.size() < end)
            return 0;
        for (size_t i = 0; i < end; ++i)
            if (!samePathChar(path[i], base[i]))
                return 0;
        pos = end;
    }
    while (pos < base.size() && pos < path.size() && samePathChar(path[pos], base[pos]))
        ++pos;
    if (pos == 0)
        return 0;
    if (pos < base.size() || pos >= path.size() || (path[pos] != '\\' && path[pos] != '/'))
        return drive ? 2 : 0; // outside the base: after the drive, or the whole path
    return int(pos + 1);
}

int32_t CAD_FileFilterFromExtension(int kind, const char* extension)
{
    if (!extension || kind < 0 || kind > 31)
        return kNoFilter;
    if (*extension == '.')
        ++extension;
    KtFileServices& services = KtGetFileServices();
    const int rows = services.FilterCount();
    for (int i = 0; i < rows; ++i) {
        KtFilter f;
        if (!services.GetFilter(i, f) || !(f.kindMask & (1u << kind)))
            continue;
        const bool reads = f.SupportImport() && (f.flags & kFilterReads);
        const bool writes = f.SupportExport() && (f.flags & kFilterWrites);
        if (!reads && !writes)
            continue;
        // "*.dwg;*.dxf": each item after its "*.".
        std::string list = f.patterns;
        size_t at = 0;
        while (at <= list.size()) {
            size_t end = list.find(';', at);
            if (end == std::string::npos)
                end = list.size();
            std::string item = list.substr(at, end - at);
            if (item.compare(0, 2, "*.") == 0)
                item.erase(0, 2);
            if (!item.empty() && CAD_StrCompare(item.c_str(), kStrCmpEq, extension))
                return i;
            at = end + 1;
        }
    }
    return kNoFilter;
}

int32_t CAD_FileFilterFind(int kind, const char* extension)
{
    const int32_t found = CAD_FileFilterFromExtension(kind, extension);
    return found != kNoFilter ? found : defaultFilterOf(kind);
}

int32_t CAD_FileFilterOfPath(int kind, const char* path)
{
    const char* extension = nullptr;
    if (path && CAD_FileGetExtension(path, &extension))
        return CAD_FileFilterFind(kind, extension);
    return defaultFilterOf(kind);
}

KtStatus CAD_FileLoadIntoEdit(PfWindow* window, int kind, const char* path, bool replaceSelection)
{
    // A stored Windows path reaches the file system converted; a FIFO or
    // device in the file's place is no text file and must not hang us.
    const int fd = path ? PfOpenRegularFile(HvFile::ToSystemPath(path), O_RDONLY) : -1;
    if (fd < 0)
        return reportFile(kIdsCantFindFile, path);
    std::string bytes;
    char piece[kCopyPiece];
    for (;;) {
        const ssize_t got = readSome(fd, piece, sizeof piece);
        if (got < 0) {
            ::close(fd);
            return reportFile(kIdsCantFindFile, path);
        }
        if (got == 0)
            break;
        bytes.append(piece, size_t(got));
    }
    ::close(fd);
    PfUi& ui = PfGetUi();
    if (kind == kFileKindRichText)
        return ui.StreamInRichText(window, bytes, replaceSelection) ? KT_STATUS_OK : reportFile(kIdsCantFindFile, path);
    if (!bytes.empty() && bytes.back() == kEndOfFileMark)
        bytes.pop_back();
    // Macro and text files of older versions are Windows-1252.
    const std::string text = PfTextCodec::IsValidUtf8(bytes) ? bytes : PfTextCodec::Windows1252ToUtf8(bytes);
    if (replaceSelection)
        ui.ReplaceSelection(window, text);
    else
        ui.SetWindowText(window, text);
    return KT_STATUS_OK;
}

KtStatus CAD_FileSaveFromEdit(PfWindow* window, int kind, const char* path)
{
    PfUi& ui = PfGetUi();
    PfWaitCursor wait;
    std::string content;
    if (kind == kFileKindRichText) {
        if (!ui.StreamOutRichText(window, content))
            return reportFile(kIdsCannotCreateFile, path);
    } else {
        content = ui.GetWindowText(window);
        content += kEndOfFileMark;
    }
    if (!path || !*path)
        return reportFile(kIdsCannotCreateFile, path);
    PfAtomicFile file(HvFile::ToSystemPath(path));
    if (!file.IsOpen() || !file.Write(content) || !file.Commit())
        return reportFile(kIdsCannotCreateFile, path);
    return KT_STATUS_OK;
}

int CAD_FileCopyBytes(int source, int target, uint32_t count)
{
    std::vector<char> piece(std::min(count, kCopyPiece));
    while (count > 0) {
        const uint32_t want = std::min(count, kCopyPiece);
        const ssize_t got = readSome(source, piece.data(), want);
        if (got < 0)
            return 0;
        if (got > 0 && !writeAll(target, piece.data(), size_t(got)))
            return 0;
        if (uint32_t(got) < want)
            return 1;
        count -= want;
    }
    return 1;
}

uint32_t CAD_FileReadBlock(int fd, void* buffer, uint32_t size)
{
    auto* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < size) {
        const uint32_t want = std::min(size - done, kCopyPiece);
        const ssize_t got = readSome(fd, out + done, want);
        if (got <= 0)
            return 0;
        done += uint32_t(got);
    }
    return size;
}

uint32_t CAD_FileSizeOfHandle(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? uint32_t(uint64_t(st.st_size) & 0xFFFFFFFFu) : 0;
}
