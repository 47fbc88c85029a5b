/*
 * Takes library paths apart, compares them and looks them up on disk. NameStart and DotOf define
 * where the name and the extension begin, and the extension, title and comparison functions build
 * on them. File system errors are answered with false or a shorter list, not an exception.
 */
#include "core/controls/KtContentFiles.h"

#include <filesystem>
#include <system_error>

#include "base/hv/HvFile.h"

namespace {
size_t NameStart(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// A dot in a folder name does not count: in "lib.d/blocks" the dot is at 3 and the name starts at
// 6, so there is no extension.
size_t DotOf(std::string_view path)
{
    const size_t start = NameStart(path);
    const size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot < start ? std::string_view::npos : dot;
}

// Folds ASCII letters only, whatever the locale; bytes of multibyte UTF-8 characters stay as they
// are.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
} // namespace

bool KtContentFileExists(const std::string& path)
{
    if (path.empty())
        return false;
    // The librarian stores its libraries' paths in the stored form, its
    // folder joined to the name by a backslash.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(HvFile::ToSystemPath(path)), error);
}

std::string KtContentExtension(std::string_view path)
{
    const size_t dot = DotOf(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

// Only the last dot ends the title: "lib/a.b.dwg" gives "a.b".
std::string KtContentTitle(std::string_view path)
{
    const size_t start = NameStart(path);
    const size_t dot = DotOf(path);
    return std::string(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
}

bool KtContentSameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool KtContentSameLibrary(std::string_view a, std::string_view b)
{
    const size_t da = DotOf(a);
    const size_t db = DotOf(b);
    const std::string_view stemA = a.substr(0, da);
    const std::string_view stemB = b.substr(0, db);
    if (stemA != stemB)
        return false;
    // The extension keeps its dot here, so "a" and "a." are different libraries.
    const std::string_view extA = da == std::string_view::npos ? std::string_view() : a.substr(da);
    const std::string_view extB = db == std::string_view::npos ? std::string_view() : b.substr(db);
    return KtContentSameText(extA, extB);
}

void KtContentCutPath(std::string& text, size_t bytes)
{
    if (text.size() <= bytes)
        return;
    size_t cut = bytes;
    // Steps back over UTF-8 continuation bytes: cutting "aé" (3 bytes) to 2 would split the é, so
    // cut moves to 1 and "a" remains.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
}

std::vector<std::string> KtContentListFolder(const std::string& folder, std::string_view extension)
{
    std::vector<std::string> files;
    if (folder.empty())
        return files;
    std::error_code error;
    const std::filesystem::path root = std::filesystem::path(folder);
    if (!std::filesystem::is_directory(root, error))
        return files;
    std::filesystem::directory_iterator it(root, error), end;
    // An error while walking ends the loop; the files found so far are still returned.
    for (; !error && it != end; it.increment(error)) {
        // Has its own error code, so an entry that cannot be examined is skipped without ending
        // the walk.
        std::error_code kind;
        if (!it->is_regular_file(kind))
            continue;
        const std::string name = it->path().filename().string();
        // The extension is compared without a dot, so callers must pass it that way.
        if (!KtContentSameText(KtContentExtension(name), extension))
            continue;
        std::string path = folder;
        if (path.back() != '/')
            path += '/';
        files.push_back(path + name);
    }
    return files;
}
