#include "tests/support/vozuruz/VozuruzSymbols.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"

namespace vozuruz_tests {

std::vector<Word> ReadWords(const std::string& path)
{
    const std::string big = path + ".big.png";
    const std::string tsv = PfTestCommandOutput("convert '" + path + "' -resize 300% '" + big
        + "' && tesseract '" + big + "' stdout tsv 2>/dev/null");
    std::vector<Word> words;
    std::istringstream lines(tsv);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        std::string cell;
        while (std::getline(row, cell, '\t'))
            cells.push_back(cell);
        if (cells.size() < 12 || cells[0] != "5" || cells[11].empty())
            continue;
        Word w;
        w.text = cells[11];
        w.x = std::atoi(cells[6].c_str()) / 3;
        w.y = std::atoi(cells[7].c_str()) / 3;
        w.width = std::atoi(cells[8].c_str()) / 3;
        w.height = std::atoi(cells[9].c_str()) / 3;
        words.push_back(w);
    }
    return words;
}

std::vector<Word> ReadSparseWords(const std::string& path)
{
    const std::string big = path + ".sparse.png";
    const std::string tsv = PfTestCommandOutput("convert '" + path + "' -colorspace Gray -level 20%,80% -resize 300% '"
        + big + "' && tesseract '" + big + "' stdout --psm 11 tsv 2>/dev/null");
    std::vector<Word> words;
    std::istringstream lines(tsv);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        std::string cell;
        while (std::getline(row, cell, '\t'))
            cells.push_back(cell);
        if (cells.size() < 12 || cells[0] != "5" || cells[11].empty())
            continue;
        words.push_back({ cells[11], std::atoi(cells[6].c_str()) / 3, std::atoi(cells[7].c_str()) / 3,
            std::atoi(cells[8].c_str()) / 3, std::atoi(cells[9].c_str()) / 3 });
    }
    return words;
}

std::string ReadLine(const std::string& path, int x, int y, int width, int height)
{
    const std::string big = path + ".line.png";
    return PfTestCommandOutput("convert '" + path + "' -crop " + std::to_string(width) + "x" + std::to_string(height)
        + "+" + std::to_string(x) + "+" + std::to_string(y) + " +repage -resize 400% '" + big
        + "' && tesseract '" + big + "' stdout --psm 7 2>/dev/null");
}

std::string TextOf(const std::vector<Word>& words)
{
    std::string text;
    for (const Word& w : words)
        text += w.text + " ";
    return text;
}

const Word* FindWord(const std::vector<Word>& words, const std::string& text)
{
    for (const Word& w : words)
        if (Letters(w.text) == Letters(text))
            return &w;
    return nullptr;
}

PfImage DecodeWithImageMagick(const std::vector<uint8_t>& bmp, const std::filesystem::path& scratch)
{
    const std::filesystem::path in = scratch.string() + ".bmp", out = scratch.string() + ".ppm";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    PfTestCommandOutput("convert 'bmp:" + in.string() + "' -depth 8 'ppm:" + out.string() + "' 2>&1");
    std::ifstream ppm(out, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    ppm >> magic >> width >> height >> maximum;
    ppm.get();
    if (magic != "P6" || width <= 0 || height <= 0 || maximum != 255)
        return PfImage();
    PfImage image(width, height, PfRgba{ 0, 0, 0, 0 });
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char rgb[3] = { 0, 0, 0 };
            ppm.read(reinterpret_cast<char*>(rgb), 3);
            image.SetPixel(x, y, PfRgba::Opaque(rgb[0], rgb[1], rgb[2]));
        }
    return ppm ? image : PfImage();
}

ExplorerButtons FindExplorerButtons(const std::vector<Word>& words, int buttonsBelow)
{
    ExplorerButtons found;
    for (const Word& w : words)
        if (w.y < buttonsBelow && Letters(w.text) == "current")
            found.setCurrent = &w;
        else if (w.y < buttonsBelow && Letters(w.text) == "close")
            found.close = &w;
    return found;
}

ExplorerButtons WaitForExplorerButtons(PfXInput& input, PfXWindow explorer, const std::filesystem::path& scratch,
    std::vector<Word>& words, int timeoutMs)
{
    ExplorerButtons buttons;
    const std::string png = scratch.string() + ".png", part = scratch.string() + "-part.png";
    input.WaitFor([&] {
        buttons = {};
        words.clear();
        const PfXRect box = input.Geometry(explorer);
        const int left = box.width - 140, height = box.height - 40;
        if (left <= 0 || height <= 0 || !input.Screenshot(explorer, png))
            return false;
        PfTestCommandOutput("convert '" + png + "' -crop 140x" + std::to_string(height) + "+" + std::to_string(left)
            + "+0 +repage '" + part + "'");
        words = ReadSparseWords(part);
        for (Word& w : words)
            w.x += left;
        buttons = FindExplorerButtons(words, height);
        return buttons.setCurrent && buttons.close;
    }, timeoutMs);
    return buttons;
}

namespace {

// The rows of the selection's highlight in the Symbol Explorer's tree, the
// window's left three tenths, and where it starts across; found false when
// no highlight shows.
struct Highlight {
    int top = -1, bottom = -1, left = 0;
    bool found = false;
};

Highlight TreeHighlight(const PfImage& shot)
{
    Highlight h;
    h.left = shot.Width();
    for (int y = 0; y < shot.Height(); ++y) {
        int blue = 0, first = -1;
        for (int x = 0; x < shot.Width() * 3 / 10; ++x) {
            const PfRgba p = shot.Pixel(x, y);
            if (p.b >= 150 && p.b - p.r >= 70 && p.g > p.r) {
                ++blue;
                if (first < 0)
                    first = x;
            }
        }
        if (blue < 20)
            continue;
        if (h.top < 0)
            h.top = y;
        h.bottom = y;
        h.left = std::min(h.left, first);
    }
    h.found = h.top >= 0 && h.bottom - h.top >= 10;
    return h;
}

} // namespace

bool OpenExplorerLibrary(PfXInput& input, PfXWindow explorer, const std::string& name, int timeoutMs, int presses,
    const std::string& move)
{
    // The tree opens with the current library selected: a click on that
    // item's icon, left of its label's highlight, gives the tree the keys
    // without starting to rename the item.
    Highlight was;
    PfImage before;
    auto selection = [&] {
        return input.WaitFor([&] {
            before = input.Capture(explorer);
            was = TreeHighlight(before);
            return was.found;
        }, timeoutMs);
    };
    if (!selection()) {
        std::cerr << "the explorer's tree shows no selection" << std::endl;
        return false;
    }
    // The selection moved: its highlight stands elsewhere, or where it stood
    // (the tree turned by as many rows as the selection went down) over
    // another label.
    auto moved = [&](const PfImage& shot, const Highlight& h) {
        if (h.top != was.top || h.bottom != was.bottom || shot.Width() != before.Width())
            return true;
        for (int y = h.top; y <= h.bottom; ++y)
            for (int x = 0; x < shot.Width() * 3 / 10; ++x)
                if (!(shot.Pixel(x, y) == before.Pixel(x, y)))
                    return true;
        return false;
    };
    // The selection as the tree with the keys shows it.
    if (!input.Click(explorer, was.left - 10, (was.top + was.bottom) / 2) || !input.Sync(explorer) || !selection()) {
        std::cerr << "the click on the selected item's icon: " << input.Error() << std::endl;
        return false;
    }
    const std::string letter = !move.empty() ? move
                                             : std::string(1, char(std::tolower(static_cast<unsigned char>(name.front()))));
    // Each press but the last once the selection has left where it stood.
    for (int k = 1; k < presses; ++k) {
        if (!input.Key(letter) || !input.Sync(explorer))
            return false;
        PfImage shot;
        if (!input.WaitFor([&] {
                shot = input.Capture(explorer);
                const Highlight h = TreeHighlight(shot);
                return h.found && moved(shot, h);
            }, timeoutMs)) {
            std::cerr << "press " << k << " of " << letter << " moved the tree's selection nowhere" << std::endl;
            return false;
        }
        before = shot;
        was = TreeHighlight(shot);
    }
    if (!input.Key(letter) || !input.Sync(explorer))
        return false;
    // The tree turns the new selection into view at a later turn of its
    // loop, when it is idle: its highlight is clicked once it stands at one
    // place before and after the program has answered.
    Highlight now;
    PfImage clicked;
    if (!input.WaitFor([&] {
            const PfImage shot = input.Capture(explorer);
            const Highlight first = TreeHighlight(shot);
            if (!first.found || !moved(shot, first) || !input.Sync(explorer))
                return false;
            clicked = input.Capture(explorer);
            now = TreeHighlight(clicked);
            return now.found && now.top == first.top && now.bottom == first.bottom && now.left == first.left;
        }, timeoutMs)) {
        std::cerr << "the key " << letter << " moved the tree's selection nowhere" << std::endl;
        return false;
    }
    if (!input.DoubleClick(explorer, now.left + 20, (now.top + now.bottom) / 2) || !input.Sync(explorer))
        return false;
    // The double click met the item the letter selected: the highlight,
    // wherever the tree shows it now, shows the same label.
    auto label = [](const PfImage& shot, const Highlight& h) {
        std::vector<PfRgba> pixels;
        for (int y = h.top; y <= h.bottom; ++y)
            for (int x = h.left; x < shot.Width() * 3 / 10; ++x)
                pixels.push_back(shot.Pixel(x, y));
        return pixels;
    };
    const std::vector<PfRgba> chosen = label(clicked, now);
    const auto opened = [&](int ms) {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(explorer);
            const Highlight after = TreeHighlight(shot);
            return after.found && after.left == now.left && label(shot, after) == chosen;
        }, ms);
    };
    if (opened(timeoutMs / 2))
        return true;
    // A busy machine may part the double click's two clicks by more than
    // the double-click time, and the second then starts to rename the
    // item: a first Return ends that unchanged (or opens the item), a
    // second opens the item the tree holds selected as a double click does.
    std::cerr << "the double click on " << name << " left no highlight: Return opens it" << std::endl;
    return input.Key("Return") && input.Sync(explorer) && input.Key("Return") && input.Sync(explorer)
        && opened(timeoutMs / 2);
}

} // namespace vozuruz_tests
