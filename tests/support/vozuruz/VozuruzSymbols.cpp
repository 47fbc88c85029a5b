#include "tests/support/vozuruz/VozuruzSymbols.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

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

bool OpenExplorerLibrary(PfXInput& input, PfXWindow explorer, const std::string& letters,
    const std::filesystem::path& scratch, std::vector<Word>& words, int turns)
{
    const std::string png = scratch.string() + ".png";
    Word last{ "", -1, -1, 0, 0 };
    for (int turn = 0; turn < turns; ++turn) {
        const PfXRect box = input.Geometry(explorer);
        const int treeRight = box.width * 3 / 10;
        if (!input.Sync(explorer) || !input.Screenshot(explorer, png))
            return false;
        words = ReadWords(png);
        const Word* seen = nullptr;
        for (const Word& w : words)
            if (Letters(w.text) == letters && w.x + w.width <= treeRight)
                seen = &w;
        if (seen && seen->x == last.x && seen->y == last.y)
            return input.DoubleClick(explorer, seen->x + seen->width / 2, seen->y + seen->height / 2)
                && input.Sync(explorer);
        if (seen)
            last = *seen;
        // The pointer leaves the tree after the wheel, so that the tip of
        // the item under it does not cover the labels read next.
        else if (!input.Wheel(explorer, treeRight / 2, box.height / 2, -3)
            || !input.MoveTo(explorer, box.width / 2, box.height - 8))
            return false;
    }
    return false;
}

} // namespace vozuruz_tests
