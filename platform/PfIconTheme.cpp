/*
 * Finds the picture for a toolbar button, first as an icon of the desktop's theme and then as a
 * cell of a picture strip. A built-in text table turns a program and command into an icon name.
 * The theme search reads each theme's index, tries the folders that fit the wanted size, and moves
 * on to the inherited themes. The desktop's search settings and the result for each name and size
 * are kept for the whole run, so a theme changed meanwhile is not noticed.
 */
#include "platform/PfIconTheme.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/PfImageCodec.h"

extern const unsigned char g_pfButtonThemes[];
extern const unsigned long g_pfButtonThemes_size;

namespace {

// Icon files are small; anything larger is not one.
constexpr std::streamsize kMaxIconBytes = 4 << 20;

std::string Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The whole text must be a decimal number: "24" gives 24, while "24px", "+24", an empty text or a
// number too large for int gives the fallback.
int ToInt(const std::string& text, int fallback)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// Items are trimmed and empty ones dropped, so "a, ,b" gives a and b.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (std::string t = Trim(part); !t.empty())
            parts.push_back(t);
    return parts;
}

// One folder of a theme as its index describes it.
struct ThemeDir {
    std::string path;
    int size = 0, scale = 1, minSize = 0, maxSize = 0, threshold = 2;
    std::string type = "Threshold";

    // Tells only whether the index offers the folder for this size; ReadIcon still checks the
    // picture's real pixels. Any type other than Fixed or Scalable is treated as Threshold: size
    // 22 with threshold 2 accepts 20 to 24.
    bool Matches(int want) const
    {
        if (scale != 1)
            return false;
        if (type == "Fixed")
            return size == want;
        if (type == "Scalable")
            return minSize <= want && want <= maxSize;
        return size - threshold <= want && want <= size + threshold;
    }
};

struct ThemeIndex {
    bool found = false;
    std::vector<std::string> inherits;
    std::vector<ThemeDir> dirs;
};

// The sections of an index.theme file: name → key → value.
std::map<std::string, std::map<std::string, std::string>> ReadIni(const std::string& path)
{
    // A file that can't be opened gives an empty map, the same as an empty file. Keys before the
    // first header land in the section with the empty name, and a repeated key keeps its last
    // value.
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::ifstream in(path);
    std::string section, line;
    while (std::getline(in, line)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        if (t.front() == '[' && t.back() == ']') {
            section = t.substr(1, t.size() - 2);
            continue;
        }
        // Only the first equals sign splits the line, so a value may contain more of them.
        const size_t eq = t.find('=');
        if (eq != std::string::npos)
            sections[section][Trim(std::string_view(t).substr(0, eq))] = Trim(std::string_view(t).substr(eq + 1));
    }
    return sections;
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A theme's index from the first base that has one; its folders in every
// base that holds the theme, as the desktop merges them.
ThemeIndex ReadTheme(const std::vector<std::string>& bases, const std::string& theme)
{
    ThemeIndex index;
    std::map<std::string, std::map<std::string, std::string>> ini;
    for (const std::string& base : bases) {
        const std::string file = base + "/" + theme + "/index.theme";
        std::ifstream probe(file);
        if (probe) {
            ini = ReadIni(file);
            index.found = true;
            break;
        }
    }
    // A theme found in no base gives an empty index, and the search simply goes on to the next
    // theme in its chain.
    if (!index.found)
        return index;
    const auto head = ini.find("Icon Theme");
    if (head == ini.end())
        return index;
    const auto value = [&](const std::map<std::string, std::string>& keys, const char* key) {
        const auto it = keys.find(key);
        return it == keys.end() ? std::string() : it->second;
    };
    index.inherits = SplitList(value(head->second, "Inherits"));
    for (const std::string& name : SplitList(value(head->second, "Directories"))) {
        const auto keys = ini.find(name);
        if (keys == ini.end())
            continue;
        ThemeDir dir;
        dir.size = ToInt(value(keys->second, "Size"), 0);
        dir.scale = ToInt(value(keys->second, "Scale"), 1);
        // The limits default to the folder's own size, so a Scalable folder of size 48 that names
        // neither limit matches 48 alone.
        dir.minSize = ToInt(value(keys->second, "MinSize"), dir.size);
        dir.maxSize = ToInt(value(keys->second, "MaxSize"), dir.size);
        dir.threshold = ToInt(value(keys->second, "Threshold"), 2);
        if (const std::string type = value(keys->second, "Type"); !type.empty())
            dir.type = type;
        if (dir.size <= 0)
            continue;
        // One listed folder may yield several entries, one for each base that has it, in the order
        // of the bases. An earlier base therefore wins for the same folder.
        for (const std::string& base : bases)
            if (IsDirectory(base + "/" + theme + "/" + name)) {
                ThemeDir at = dir;
                at.path = base + "/" + theme + "/" + name;
                index.dirs.push_back(at);
            }
    }
    return index;
}

// A PNG file of exactly size × size pixels.
bool ReadIcon(const std::string& path, int size, PfImage& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes;
    char chunk[8192];
    // The last chunk is usually short, which makes read fail although bytes arrived; gcount keeps
    // that chunk from being lost.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (static_cast<std::streamsize>(bytes.size()) > kMaxIconBytes)
            return false;
    }
    PfImage image;
    // An icon of another size is refused, not scaled, and out is left untouched on every failure.
    if (PfDecodePng(bytes.data(), bytes.size(), image) != PfCodecStatus::Ok || image.Width() != size
        || image.Height() != size)
        return false;
    out = std::move(image);
    return true;
}

// The table: program → command → icon name.
const std::map<std::string, std::map<int, std::string>, std::less<>>& Table()
{
    // Built on the first call and only read afterwards, so later callers need no lock.
    static const auto table = [] {
        std::map<std::string, std::map<int, std::string>, std::less<>> read;
        std::stringstream in(std::string(reinterpret_cast<const char*>(g_pfButtonThemes), g_pfButtonThemes_size));
        for (std::string line; std::getline(in, line);) {
            line = line.substr(0, line.find('#'));
            std::stringstream fields(line);
            std::string program, command, name;
            if (!(fields >> program >> command >> name))
                continue;
            const int id = ToInt(command, -1);
            // Lines whose command is not a positive number are skipped; if a program lists a
            // command twice, the later line wins.
            if (id > 0)
                read[program][id] = name;
        }
        return read;
    }();
    return table;
}

} // namespace

PfIconThemeSearch PfDesktopIconThemeSearch()
{
    PfIconThemeSearch where;
    const char* home = std::getenv("HOME");
    if (home && *home)
        where.bases.push_back(std::string(home) + "/.icons");
    const char* data = std::getenv("XDG_DATA_DIRS");
    // The order of the bases is the order of preference: the home folder's icons come before
    // these.
    for (const std::string& dir : [&] {
             std::vector<std::string> dirs;
             std::stringstream in(data && *data ? data : "/usr/local/share:/usr/share");
             for (std::string d; std::getline(in, d, ':');)
                 if (!d.empty())
                     dirs.push_back(d);
             return dirs;
         }())
        where.bases.push_back(dir + "/icons");
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (home && *home)
        config = std::string(home) + "/.config";
    if (!config.empty()) {
        const auto ini = ReadIni(config + "/gtk-3.0/settings.ini");
        if (const auto s = ini.find("Settings"); s != ini.end())
            if (const auto name = s->second.find("gtk-icon-theme-name"); name != s->second.end())
                where.theme = name->second;
    }
    if (where.theme.empty())
        where.theme = "Adwaita";
    return where;
}

std::string PfButtonThemeName(std::string_view program, int command)
{
    const auto p = Table().find(program);
    if (p == Table().end())
        return {};
    const auto c = p->second.find(command);
    return c == p->second.end() ? std::string() : c->second;
}

bool PfIconThemeFind(const PfIconThemeSearch& where, std::string_view name, int size, PfImage& out)
{
    out = PfImage();
    // The name becomes part of a file path, so one holding a slash or two dots in a row is
    // refused.
    if (name.empty() || size <= 0 || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    // The chain: the theme, what it inherits (each once, breadth first),
    // hicolor last.
    std::vector<std::string> chain{ where.theme.empty() ? std::string("hicolor") : where.theme };
    std::set<std::string> seen(chain.begin(), chain.end());
    // The chain grows while it is walked, hence the index instead of an iterator. If A inherits B
    // and C, and B inherits D, the order is A, B, C, D, hicolor. The seen set ends the walk even
    // when themes inherit each other.
    for (size_t i = 0; i < chain.size(); ++i) {
        const ThemeIndex index = ReadTheme(where.bases, chain[i]);
        for (const ThemeDir& dir : index.dirs)
            if (dir.Matches(size) && ReadIcon(dir.path + "/" + std::string(name) + ".png", size, out))
                return true;
        for (const std::string& parent : index.inherits)
            if (seen.insert(parent).second)
                chain.push_back(parent);
        // Added only once the last theme has brought in its parents; a theme that names hicolor
        // itself has already given it an earlier place.
        if (i + 1 == chain.size() && seen.insert("hicolor").second)
            chain.push_back("hicolor");
    }
    return false;
}

bool PfButtonThemePicture(std::string_view program, int command, int size, PfImage& out)
{
    out = PfImage();
    const std::string name = PfButtonThemeName(program, command);
    if (name.empty())
        return false;
    static std::mutex lock;
    static std::map<std::pair<std::string, int>, PfImage> found;
    static const PfIconThemeSearch desktop = PfDesktopIconThemeSearch();
    // Held during the file search as well, so two threads never search at once or change the map
    // together.
    const std::lock_guard<std::mutex> hold(lock);
    const auto key = std::make_pair(name, size);
    auto it = found.find(key);
    if (it == found.end()) {
        PfImage image;
        // The result can be ignored because a failed search leaves the image empty. That empty
        // image is stored too, so a missing icon is searched for only once.
        PfIconThemeFind(desktop, name, size, image);
        it = found.emplace(key, std::move(image)).first;
    }
    out = it->second;
    return !out.IsEmpty();
}

bool PfButtonSheetPicture(const PfButtonSheet& sheet, int command, PfImage& out)
{
    out = PfImage();
    if (!sheet.png || !sheet.list)
        return false;
    // The strip holds square cells side by side, in the order of the list's lines. Blank and
    // comment lines take no cell, but a line with an unreadable number still does.
    int cell = -1, index = 0;
    std::stringstream in(std::string(reinterpret_cast<const char*>(sheet.list), sheet.listSize));
    for (std::string line; std::getline(in, line);) {
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        if (ToInt(line, -1) == command) {
            cell = index;
            break;
        }
        ++index;
    }
    PfImage whole;
    if (cell < 0 || PfDecodePng(sheet.png, sheet.pngSize, whole) != PfCodecStatus::Ok)
        return false;
    const int side = whole.Height();
    // For the third entry and a strip 16 pixels high, cell is 2, the strip must be at least 48
    // wide, and columns 32 to 47 are copied. The product is taken in 64 bits so that it can't
    // overflow.
    if (side <= 0 || static_cast<int64_t>(cell + 1) * side > whole.Width())
        return false;
    PfImage picture(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.SetPixel(x, y, whole.Pixel(cell * side + x, y));
    out = std::move(picture);
    return true;
}

// The size applies to the theme icon only; a picture from the sheet comes back as large as its
// cell, so callers must read the size from out.
bool PfButtonPicture(std::string_view program, const PfButtonSheet& sheet, int command, int size, PfImage& out)
{
    return PfButtonThemePicture(program, command, size, out) || PfButtonSheetPicture(sheet, command, out);
}
