/*
 * Holds the table that ties a style number to its command, catalogue column and folder label, and
 * builds the path of a style's picture. The path is put together only after folder, label and name
 * have each passed their checks, and an empty result stands for a refusal.
 */
#include "planner/app/LvRenderStyles.h"

#include <climits>

#include "planner/app/LvPlannerCommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr LvRenderStyle kStyles[] = {
    {0, kLvCmdRenderVector, nullptr, 0},
    {1, kLvCmdRenderHand, "HandImage", kIdsHand},
    {2, kLvCmdRenderPastel, "PastelImage", kIdsPastel},
    {3, kLvCmdRenderWaterColor, "WaterColorImage", kIdsWaterColor},
    {4, kLvCmdRenderPhoto, "PhotoImage", kIdsPhoto},
    {5, kLvCmdRenderColoredPencil, "ColoredPencilImage", kIdsColoredPencil},
    {6, kLvCmdRenderStylized, "StylizedImage", kIdsStylized},
};

// A name component longer than this is no file name here.
constexpr size_t kMaxComponent = NAME_MAX;

std::string Slashes(std::string text)
{
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

// Whether every part between slashes is a name: no "..", none too long, no
// control characters.
bool PartsAreNames(const std::string& path)
{
    size_t start = 0;
    // The "<=" also visits the empty part after a trailing slash; empty parts pass.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        // Only a part that is exactly ".." is refused, so "a..b.png" remains a valid name.
        if (part == ".." || part.size() > kMaxComponent)
            return false;
        start = end + 1;
    }
    // Read as unsigned, so UTF-8 bytes above 0x7F pass.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

bool IsRooted(const std::string& text)
{
    if (!text.empty() && text[0] == '/')
        return true;
    // A drive ("C:x.png", "C:/x.png") names another disk's folder.
    return text.size() >= 2 && text[1] == ':';
}

} // namespace

const LvRenderStyle* LvRenderStyleRow(int style)
{
    for (const LvRenderStyle& row : kStyles)
        if (row.style == style)
            return &row;
    return nullptr;
}

int LvRenderStyleOfCommand(int id)
{
    for (const LvRenderStyle& row : kStyles)
        if (row.command == id)
            return row.style;
    return -1;
}

int LvSymbolRenderStyle(int drawingStyle, bool hasOwn, int own)
{
    // An own style out of range, such as 7, counts as none and the drawing's style is used.
    if (hasOwn && own >= 0 && own <= 6)
        return own;
    return drawingStyle;
}

std::string LvStylePictureName(const std::string& folder, const std::string& label, const std::string& text)
{
    if (text.empty())
        return {};
    const std::string base = Slashes(folder);
    const std::string name = Slashes(text);
    if (base.empty() || base[0] != '/' || !PartsAreNames(base))
        return {};
    if (label.empty() || label.find_first_of("/\\") != std::string::npos || label == "." || label == "..")
        return {};
    if (IsRooted(name) || !PartsAreNames(name))
        return {};
    // Folder "/r" or "/r/", label "Hand" and text "x\a.png" all give "/r/Hand/x/a.png".
    std::string path = base;
    if (path.back() != '/')
        path += '/';
    path += label + '/' + name;
    // PATH_MAX counts the terminating zero, so a path of exactly that length is already too long.
    if (path.size() >= PATH_MAX)
        return {};
    return path;
}
