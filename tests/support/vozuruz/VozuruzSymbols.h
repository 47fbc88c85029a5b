#pragma once
// What the window tests of library symbols share: the words tesseract reads
// in a screenshot (the Symbol Explorer's buttons and labels), and a library
// preview decoded by ImageMagick, an independent reader, to be found on the
// screen.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/xinput/PfXInput.h"

namespace vozuruz_tests {

// One word tesseract read, with its box in the picture it was given.
struct Word {
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
};

// The words tesseract reads in the png at path, shown at three times its
// size; boxes in the png's own pixels.
std::vector<Word> ReadWords(const std::string& path);

// The words tesseract reads as sparse text (words anywhere, as on buttons
// and tabs) in the png at path, made grey, its contrast stretched and shown
// at three times its size: the words of grey faces read too.
std::vector<Word> ReadSparseWords(const std::string& path);

// The one line of text tesseract reads in the box (x, y, width, height) of
// the png at path, shown at four times its size.
std::string ReadLine(const std::string& path, int x, int y, int width, int height);

// The words joined, each followed by a blank.
std::string TextOf(const std::vector<Word>& words);

// The Symbol Explorer's Set Current and Close buttons among the words read
// in its window: the last "Current" and "Close" above buttonsBelow (the
// status bar's "Current:" stands at the foot); null where none reads so.
struct ExplorerButtons {
    const Word* setCurrent = nullptr;
    const Word* close = nullptr;
};
ExplorerButtons FindExplorerButtons(const std::vector<Word>& words, int buttonsBelow);

// The Symbol Explorer's buttons as read, once its window has laid them out,
// in the column right of its list (its last 140 pixels, above the status
// bar): the window's picture and its part are written as scratch's .png
// files. The words read are left in words, which the buttons point into.
// Null buttons when none read so within timeoutMs.
ExplorerButtons WaitForExplorerButtons(PfXInput& input, PfXWindow explorer, const std::filesystem::path& scratch,
    std::vector<Word>& words, int timeoutMs = 60000);

// Opens the library named (its label in the Symbol Explorer's tree, such as
// "User.slb") as a user does with the keys and a double click: the tree,
// which opens with the current library selected, is given the keys by a
// click on that item's icon; the name's first letter selects the next item
// that starts with it, and a double click on that item makes it the current
// library. The name's letter must lead to it from the current library,
// pressed presses times where other items starting with it come between;
// where the tree holds other items of that letter between (the folders
// above the library folder), the key move (such as "Up") is pressed presses
// times instead, from the current library to the name's.
// False when the tree shows no selection, or the letter moves it nowhere,
// within timeoutMs.
bool OpenExplorerLibrary(PfXInput& input, PfXWindow explorer, const std::string& name, int timeoutMs = 20000,
    int presses = 1, const std::string& move = "");

// The first word whose letters are those of text; null when none is.
const Word* FindWord(const std::vector<Word>& words, const std::string& text);

// The picture of a bitmap file as ImageMagick decodes it, through a binary
// PPM of its own written beside scratch; empty when it cannot.
PfImage DecodeWithImageMagick(const std::vector<uint8_t>& bmp, const std::filesystem::path& scratch);

} // namespace vozuruz_tests
