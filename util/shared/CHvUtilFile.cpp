#include "util/shared/CHvUtilFile.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "base/hv/HvFile.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"
#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/shared/CHvUtilFormat.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMaxLoad = 512u << 20; // larger files are not read into memory

void Say(unsigned id, const std::string& first, const std::string& second = {})
{
    PfMessageBox(CHvUtilVString(id, nullptr, first, second), PfMessageKind::Error);
}

std::string System(const std::string& name)
{
    return HvFile::ToSystemPath(name);
}

bool HasWildcard(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}

// fnmatch with the Windows search's wildcards: "*" and "?" only, any case.
bool WildMatch(const std::string& pattern, const std::string& name)
{
    std::string p;
    for (char c : pattern) {
        if (c == '[' || c == ']' || c == '\\')
            p += '\\';
        p += c;
    }
    return fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}

} // namespace

// ---- Names -----------------------------------------------------------------

CHvUtilFile::CHvUtilFile(const char* fileName, bool load) : m_filename(fileName ? fileName : "")
{
    if (!m_filename.empty())
        Split();
    if (load)
        Load();
}

void CHvUtilFile::resetFilename(const char* name)
{
    m_filename = name ? name : "";
    Split();
}

void CHvUtilFile::Split()
{
    m_drive.clear();
    m_path.clear();
    m_name.clear();
    m_extension.clear();
    const std::string& f = m_filename;
    const bool drive = f.size() >= 2 && f[1] == ':' && std::isalpha(static_cast<unsigned char>(f[0]));
    const bool windows = drive || (f.find('\\') != std::string::npos && f[0] != '/');
    size_t from = 0;
    if (drive) {
        m_drive = f.substr(0, 2);
        from = 2;
    }
    const size_t slash = f.find_last_of(windows ? "/\\" : "/");
    std::string base;
    if (slash == std::string::npos || slash < from) {
        base = f.substr(from);
    } else {
        m_path = f.substr(from, slash + 1 - from);
        base = f.substr(slash + 1);
    }
    // A leading point names a hidden file, not an extension.
    const size_t dot = base.find_last_of('.');
    if (dot == std::string::npos || dot == 0) {
        m_name = base;
    } else {
        m_name = base.substr(0, dot);
        m_extension = base.substr(dot + 1);
    }
}

// ---- Held bytes ------------------------------------------------------------

const uint8_t* CHvUtilFile::FileData(size_t* size) const
{
    if (size)
        *size = m_held ? m_data.size() - 1 : 0;
    return m_held ? m_data.data() : nullptr;
}

bool CHvUtilFile::FileData(void* buffer, size_t length) const
{
    if (!m_held || length == 0 || !buffer || length > m_data.size() - 1)
        return false;
    std::memcpy(buffer, m_data.data(), length);
    return true;
}

void CHvUtilFile::setFileData(const void* bytes, size_t length)
{
    if (length == 0 || !bytes)
        return;
    const auto* b = static_cast<const uint8_t*>(bytes);
    m_data.assign(b, b + length);
    m_data.push_back(0);
    m_held = true;
}

// ---- The file on disk ------------------------------------------------------

std::string CHvUtilFile::Match() const
{
    if (m_filename.empty())
        return {};
    const std::string sys = System(m_filename);
    const size_t slash = sys.find_last_of('/');
    const std::string last = slash == std::string::npos ? sys : sys.substr(slash + 1);
    if (!HasWildcard(last)) {
        struct stat st;
        return ::stat(sys.c_str(), &st) == 0 ? sys : std::string();
    }
    const std::string folder = slash == std::string::npos ? "." : sys.substr(0, slash + 1);
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (WildMatch(last, name))
            names.push_back(name);
    }
    if (names.empty())
        return {};
    std::sort(names.begin(), names.end());
    return (slash == std::string::npos ? std::string() : folder) + names.front();
}

bool CHvUtilFile::isFile(bool report) const
{
    const bool exists = !Match().empty();
    if (!exists && report)
        Say(kHvUtilIdsNotFound, m_filename);
    return exists;
}

bool CHvUtilFile::isExecutable() const
{
    std::string ext = m_extension;
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return (ext == "dll" || ext == "exe") && isFile(false);
}

bool CHvUtilFile::ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes, bool* missing)
{
    if (missing)
        *missing = false;
    const int fd = PfOpenRegularFile(path, O_RDONLY);
    if (fd < 0) {
        if (missing)
            *missing = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) <= kMaxLoad;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

bool CHvUtilFile::Load()
{
    if (m_filename.empty())
        return false;
    std::vector<uint8_t> bytes;
    bool missing = false;
    const bool read = ReadRegularFile(System(m_filename), bytes, &missing);
    if (missing)
        return false;
    m_data.clear();
    m_held = false;
    if (!read || bytes.empty()) {
        Say(kHvUtilIdsUnableToLoad, m_filename);
        return false;
    }
    m_data = std::move(bytes);
    m_data.push_back(0);
    m_held = true;
    return true;
}

bool CHvUtilFile::Store(const char* name)
{
    const bool given = name && *name;
    if (!given && (m_filename.empty() || !m_held))
        return false;
    const std::string target = given ? std::string(name) : m_filename;
    PfAtomicFile file(System(target));
    const bool ok = file.Write(m_data.data(), m_held ? m_data.size() - 1 : 0) && file.Commit();
    if (!ok)
        Say(kHvUtilIdsUnableToStore, target);
    return ok;
}

bool CHvUtilFile::Copy(const char* target, bool report)
{
    if (!target || !*target || m_filename.empty())
        return false;
    std::vector<uint8_t> bytes;
    bool missing = false;
    bool ok = ReadRegularFile(System(m_filename), bytes, &missing);
    if (ok) {
        PfAtomicFile file(System(target));
        ok = file.Write(bytes) && file.Commit();
    }
    if (!ok && report)
        Say(kHvUtilIdsUnableToCopy, m_filename, target);
    return ok;
}

bool CHvUtilFile::Rename(const char* newName, bool report)
{
    const bool ok = newName && *newName && !m_filename.empty() && isFile(false) &&
                    ::rename(System(m_filename).c_str(), System(newName).c_str()) == 0;
    if (!ok) {
        if (report)
            Say(kHvUtilIdsUnableToRename, m_filename, newName ? newName : "");
        return false;
    }
    resetFilename(newName);
    return true;
}

bool CHvUtilFile::Delete(bool report)
{
    const std::string sys = System(m_filename);
    struct stat st;
    const bool ok = !m_filename.empty() && ::lstat(sys.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
                    ::unlink(sys.c_str()) == 0;
    if (!ok) {
        if (report)
            Say(kHvUtilIdsUnableToDelete, m_filename);
        return false;
    }
    resetFilename("");
    return true;
}

bool CHvUtilFile::Attributes(int* out) const
{
    const std::string match = Match();
    struct stat st;
    if (match.empty() || ::stat(match.c_str(), &st) != 0)
        return false;
    int bits = 0;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        bits |= kReadOnly;
    const std::string name = fs::path(match).filename().string();
    if (!name.empty() && name[0] == '.')
        bits |= kHidden;
    if (S_ISDIR(st.st_mode))
        bits |= kFolder;
    if (out)
        *out = bits;
    return true;
}

int CHvUtilFile::Attributes() const
{
    int bits = 0;
    return Attributes(&bits) ? bits : 0;
}

bool CHvUtilFile::setAttributes(int bits) const
{
    const std::string match = Match();
    struct stat st;
    if (match.empty() || ::stat(match.c_str(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07777;
    // Read-only takes away every write permission; clearing it gives the
    // owner's back. Hidden is the name's own: it is not changed here.
    if (bits & kReadOnly)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    if (bits & kClearReadOnly)
        mode |= S_IWUSR;
    return mode == (st.st_mode & 07777) || ::chmod(match.c_str(), mode) == 0;
}

uint32_t CHvUtilFile::Size() const
{
    const std::string match = Match();
    struct stat st;
    if (match.empty() || ::stat(match.c_str(), &st) != 0)
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

namespace {
bool LastWrite(const std::string& match, std::tm& when)
{
    struct stat st;
    if (match.empty() || ::stat(match.c_str(), &st) != 0)
        return false;
    const std::time_t t = st.st_mtime;
    return localtime_r(&t, &when) != nullptr;
}
} // namespace

const char* CHvUtilFile::Date(bool longForm, bool usOrder) const
{
    static std::string text;
    std::tm when{};
    text = !LastWrite(Match(), when) ? std::string()
           : CHvUtilFormat::FormatTime(when, longForm ? "%A, %B %d, %Y" : usOrder ? "%m/%d/%Y" : "%d/%m/%Y");
    return text.c_str();
}

const char* CHvUtilFile::Time(bool hours24) const
{
    static std::string text;
    std::tm when{};
    text = !LastWrite(Match(), when) ? std::string() : CHvUtilFormat::FormatTime(when, hours24 ? "%H:%M:%S" : "%I:%M:%S %p");
    return text.c_str();
}

const char* CHvUtilFile::TempFilename(const char* name)
{
    static std::string text;
    if (name) {
        const std::string n = name;
        const bool plain = !n.empty() && n != "." && n != ".." && n.find_first_of("/\\") == std::string::npos &&
                           n.find('\0') == std::string::npos;
        text = plain ? HvFile::Temporary(name) : std::string();
    } else {
        text = HvFile::Temporary(nullptr);
    }
    return text.c_str();
}

// ---- String array ----------------------------------------------------------

int CHvUtilStringArray::findString(const char* text) const
{
    if (!text)
        return -1;
    for (size_t i = 0; i < size(); ++i)
        if (!(*this)[i].empty() && (*this)[i] == text)
            return static_cast<int>(i);
    return -1;
}

// ---- Folder listing --------------------------------------------------------

CHvUtilDirectory::CHvUtilDirectory(const char* folder, unsigned flags, const char* pattern)
    : m_pattern(pattern && *pattern ? pattern : "*"), m_flags(flags)
{
    if (folder && *folder)
        Search(System(folder));
}

void CHvUtilDirectory::Search(const std::string& folder)
{
    std::error_code ec;
    std::vector<fs::directory_entry> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (WildMatch(m_pattern, it->path().filename().string()))
            found.push_back(*it);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : found) {
        std::string path = entry.path().string();
        if (m_flags & (kUpper | kLower))
            std::transform(path.begin(), path.end(), path.begin(), [this](unsigned char c) {
                return static_cast<char>((m_flags & kUpper) ? std::toupper(c) : std::tolower(c));
            });
        std::error_code e;
        const bool link = entry.is_symlink(e);
        if (entry.is_directory(e)) {
            ++m_depth;
            if (m_flags & kFolders)
                Add(path);
            // A linked folder may lead back above itself: it is listed, not entered.
            if (!link)
                Search(entry.path().string());
            --m_depth;
        } else if (m_flags & kFiles) {
            Add(path);
        }
    }
}

void CHvUtilDirectory::Add(const std::string& path)
{
    std::string entry = path;
    if (!(m_flags & kFullPath)) {
        const size_t slash = entry.find_last_of('/');
        if (slash != std::string::npos)
            entry = entry.substr(slash + 1);
    }
    if (m_flags & kFolders)
        entry += '/';
    m_entries.push_back(entry);
    m_levels.push_back(static_cast<uint32_t>(std::max(m_depth, 0)));
}

const char* CHvUtilDirectory::GetAt(size_t index) const
{
    if (index >= m_entries.size())
        throw std::invalid_argument("folder list index");
    return m_entries[index].c_str();
}

uint32_t CHvUtilDirectory::Level(size_t index) const
{
    if (index >= m_levels.size())
        throw std::invalid_argument("folder list index");
    return m_levels[index];
}

// ---- Text files ------------------------------------------------------------

CHvUtilTextFile::CHvUtilTextFile(const char* path) : m_file(path, false)
{
    std::vector<uint8_t> bytes;
    if (path && *path && CHvUtilFile::ReadRegularFile(System(path), bytes, nullptr)) {
        m_lines = SplitLines(bytes.data(), bytes.size());
        m_file.setFileData(bytes.data(), bytes.size());
    }
}

CHvUtilStringArray CHvUtilTextFile::SplitLines(const uint8_t* bytes, size_t size)
{
    CHvUtilStringArray lines;
    size_t i = 0;
    while (i < size) {
        const size_t start = i;
        while (i < size && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        if (i == start)
            break; // an empty line: only where the file begins with a line break
        lines.emplace_back(reinterpret_cast<const char*>(bytes) + start, i - start);
        while (i < size && (bytes[i] == '\r' || bytes[i] == '\n'))
            ++i;
    }
    return lines;
}

const char* CHvUtilTextFile::GetAt(size_t index) const
{
    if (index >= m_lines.size())
        throw std::invalid_argument("text file line index");
    return m_lines[index].c_str();
}

// ---- Records ---------------------------------------------------------------

namespace {

struct UnitRow {
    const char* names[4];
    double factor; // to inches
};

constexpr UnitRow kUnits[] = {
    {{"\"", "in", "inch", "inches"}, 1.0},
    {{"'", "ft", "foot", "feet"}, 12.0},
    {{"yd", "yard", "yards", "yds"}, 36.0},
    {{"mm", "millimeter", "millimeters", nullptr}, 1.0 / 25.4},
    {{"cm", "centimeter", "centimeters", nullptr}, 1.0 / 2.54},
    {{"m", "meter", "meters", nullptr}, 1.0 / 0.0254},
};

// atoi without its undefined overflow: clamped to int.
int ReadInt(const std::string& text, int base)
{
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, base);
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

unsigned ReadHex(const std::string& text)
{
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 16);
    return static_cast<unsigned>(std::min<unsigned long long>(v, 0xFFFFFFFFull));
}

// The real at the start of text, without the locale: blanks skipped, an
// optional sign, then what from_chars reads; 0 when nothing is there.
double ReadReal(const std::string& text, size_t* end = nullptr)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        value = text.find_first_of("eE", i) != std::string::npos && text.find("e-", i) != std::string::npos ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc()) {
        if (end)
            *end = 0;
        return 0;
    }
    if (end)
        *end = static_cast<size_t>(r.ptr - text.data());
    return negative ? -value : value;
}

} // namespace

double CHvUtilParse::UnitFactor(const std::string& lowerName)
{
    for (const UnitRow& row : kUnits)
        for (const char* name : row.names)
            if (name && lowerName == name)
                return row.factor;
    return 0;
}

size_t CHvUtilParse::parse(const char* text, kParseType type, char separator)
{
    m_parts.clear();
    m_starts.clear();
    m_ends.clear();
    m_fixed = false;
    m_recordLength = 0;
    m_type = type;
    m_record = text ? text : "";
    if (m_record.empty())
        return 0;
    size_t from = 0;
    for (;;) {
        const size_t at = m_record.find(separator, from);
        m_parts.push_back(m_record.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return m_parts.size();
}

size_t CHvUtilParse::parse(const char* text, const std::vector<uint32_t>* widths)
{
    m_parts.clear();
    m_starts.clear();
    m_ends.clear();
    m_fixed = true;
    m_type = kParseType::Text;
    m_recordLength = 0;
    m_record = text ? text : "";
    if (!widths)
        return 0;
    uint64_t total = 0;
    for (uint32_t w : *widths)
        total += w;
    if (total > kMaxRecord)
        return 0;
    uint32_t start = 0;
    for (uint32_t w : *widths) {
        m_starts.push_back(start);
        m_ends.push_back(start + w);
        m_parts.push_back(start < m_record.size() ? m_record.substr(start, w) : std::string());
        start += w;
    }
    m_recordLength = start;
    return m_parts.size();
}

const void* CHvUtilParse::GetAt(size_t index) const
{
    static std::string text;
    static int integer;
    static double real;
    static int rect[4];
    static int point[2];
    static int size[2];
    if (index >= m_parts.size())
        throw std::invalid_argument("record field index");
    const std::string& part = m_parts[index];
    auto need = [this](size_t n) {
        if (m_parts.size() < n)
            throw std::invalid_argument("record has too few fields");
    };
    switch (m_type) {
    case kParseType::Text:
        text = part;
        return text.c_str();
    case kParseType::Integer:
    case kParseType::Integer2:
        integer = ReadInt(part, 10);
        return &integer;
    case kParseType::Real: {
        std::string p = part;
        std::replace(p.begin(), p.end(), ',', '.');
        real = ReadReal(p);
        return &real;
    }
    case kParseType::Hex:
        integer = static_cast<int>(ReadHex(part));
        return &integer;
    case kParseType::Rect:
        need(4);
        for (int i = 0; i < 4; ++i)
            rect[i] = ReadInt(m_parts[static_cast<size_t>(i)], 10);
        return rect;
    case kParseType::Point:
    case kParseType::Size: {
        need(2);
        int* into = m_type == kParseType::Point ? point : size;
        into[0] = ReadInt(m_parts[0], 10);
        into[1] = ReadInt(m_parts[1], 10);
        return into;
    }
    case kParseType::Length: {
        real = ReadReal(part);
        const size_t unit = part.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'\"");
        if (unit != std::string::npos) {
            std::string name = part.substr(unit);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (const double factor = UnitFactor(name))
                real *= factor;
        }
        return &real;
    }
    }
    return nullptr;
}

int CHvUtilParse::findExact(const char* text) const
{
    if (m_type != kParseType::Text || !text)
        return -1;
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i] == text)
            return static_cast<int>(i);
    return -1;
}

void CHvUtilParse::dump(const char* title) const
{
    std::string out = std::string(title ? title : "") + "\n";
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const void* v = GetAt(i);
        std::string line;
        switch (m_type) {
        case kParseType::Text: line = static_cast<const char*>(v); break;
        case kParseType::Integer: line = CHvUtilVString("%d", *static_cast<const int*>(v)); break;
        case kParseType::Real: line = CHvUtilFormat::format(*static_cast<const double*>(v), 6); break;
        case kParseType::Hex: line = CHvUtilVString("0x%08x", static_cast<unsigned>(*static_cast<const int*>(v))); break;
        case kParseType::Rect: {
            const int* r = static_cast<const int*>(v);
            line = CHvUtilVString("%d,%d,%d,%d", r[0], r[1], r[2], r[3]);
            break;
        }
        case kParseType::Point:
        case kParseType::Size: {
            const int* p = static_cast<const int*>(v);
            line = CHvUtilVString("%d,%d", p[0], p[1]);
            break;
        }
        default: break;
        }
        out += "   " + line + "\n";
        if (m_type == kParseType::Rect || m_type == kParseType::Point || m_type == kParseType::Size)
            break;
    }
    std::fputs(out.c_str(), stderr);
}
