// The picture names of the rendered symbol styles under any folder, label
// and catalogue text: a name given is the folder, the label and the text
// with backslashes read as "/", absolute, below the folder, with no ".."
// part, and short enough for the file system; nothing else is given.
#include "fuzz/support/FuzzSeeds.h"
#include "planner/app/LvRenderStyles.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace {

std::string Slashes(std::string text)
{
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // Folder, label and text, separated by NUL bytes.
    std::vector<std::string> seeds;
    auto seed = [&](const std::string& folder, const std::string& label, const std::string& text) {
        seeds.push_back(folder + '\0' + label + '\0' + text);
    };
    seed("/home/u/.local/share/Verdigo/Render", "Hand", "HD0001.png");
    seed("/r/", "Photo", "Trees\\Red Oak.png");
    seed("/r", "Hand", "..\\..\\x");
    seed("/r", "Hand", "/etc/passwd");
    seed("/r", "Hand", "C:\\x.png");
    seed("Render", "Hand", "a.png");
    seed("..", "Hand", "a.png");
    seed("/r/../x", "Pastel", "a.png");
    seed("/r", "Ha/nd", "a.png");
    seed("/r", "Hand", std::string(10000, 'a'));
    seed("/r", "Hand", "a\nb.png");
    seed("/r", "Hand", "");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    const size_t second = first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
    if (second == std::string::npos)
        return 0;
    const std::string folder = input.substr(0, first);
    const std::string label = input.substr(first + 1, second - first - 1);
    const std::string text = input.substr(second + 1);
    const std::string path = LvStylePictureName(folder, label, text);
    if (path.empty())
        return 0;
    std::string base = Slashes(folder);
    if (base.back() != '/')
        base += '/';
    const std::string expected = base + label + '/' + Slashes(text);
    if (path != expected || path[0] != '/' || path.size() >= PATH_MAX)
        std::abort();
    if (path.find("/../") != std::string::npos || path.ends_with("/.."))
        std::abort();
    return 0;
}
