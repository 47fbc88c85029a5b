#pragma once
// What the drawing programs' bar picture tests share: the commands a bar of
// a bars file shows at first, read from the file apart from the bar loader;
// the picture a 16-pixel bar shows for a command; and the look of the id
// frame that a command without a picture once showed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PfIconTheme.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfTestSectionLines.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace vozuruz_tests {

// The commands a bar of the file shows at first: of each set the tool its
// flags mark (2), else its first. In the planner's Standard bar (standardLayout) the lines are command,
// set (its low byte; the high byte the place in the set) and flags; in the
// others command, set, place and flags.
inline std::vector<int> ShownCommands(const std::string& file, const std::string& bar, bool standardLayout)
{
    // Per set: its first tool, and the tool whose flags carry 2 (the one a
    // set shows when it names one).
    std::map<int, int> first, marked;
    std::vector<int> order;
    for (const PfTestSectionLine& l : PfTestReadSectionLines(file)) {
        if (l.section != bar)
            continue;
        std::istringstream fields(l.line);
        int command = 0, set = 0, place = 0, flags = 0;
        fields >> command >> set;
        if (standardLayout) {
            // The button's place in its set is the second field's high byte;
            // each button at place 0 shows.
            place = set >> 8;
            set = static_cast<int>(first.size());
            if (place != 0)
                continue;
        } else {
            fields >> place;
        }
        fields >> flags;
        if (!first.count(set))
            order.push_back(set);
        if (place == 0)
            first[set] = command;
        if (flags & 2)
            marked[set] = command;
    }
    std::vector<int> shown;
    for (int set : order)
        shown.push_back(marked.count(set) ? marked[set] : first[set]);
    return shown;
}

// The buttons of the planner's Standard, Plotwise, Paper Scale and View
// Render bars on a first start, each with its bar's name; the Paper Scale
// bar's sheet size and drawing scale are drop-downs that show their rows'
// names, not pictures, and are left out.
inline std::map<int, std::string> FirstStartBarButtons()
{
    const std::string file = std::string(VERDIGO_SOURCE_ROOT) + "/resources/vozuruz/toolbars.txt";
    std::map<int, std::string> wanted;
    for (const char* bar : { "Standard", "Plotwise", "PaperScale", "ViewRender" })
        for (int command : ShownCommands(file, bar, std::string(bar) == "Standard"))
            wanted.emplace(command, bar);
    // The drop-down lists and the zoom level's text field show their values
    // rather than a picture.
    for (int control : { 3738, 3739, 3538 })
        wanted.erase(control);
    return wanted;
}

// The picture a first start's 16-pixel bar shows for command.
inline PfImage Expected(int command)
{
    PfImage theme;
    if (PfButtonThemePicture("kt2", command, 16, theme)) {
        // Painted opaque where not clear, as the bars paint the pictures.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                PfRgba c = theme.Pixel(x, y);
                c.a = c.a ? 255 : 0;
                theme.SetPixel(x, y, c);
            }
        return theme;
    }
    return ButtonImage(command);
}

// The greyed look of a picture: each colour's grey, three quarters of it
// lifted toward white.
inline PfImage Greyed(const PfImage& image)
{
    PfImage out = image;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba c = image.Pixel(x, y);
            const uint8_t v = uint8_t((c.r * 30 + c.g * 59 + c.b * 11) / 100 * 3 / 4 + 63);
            out.SetPixel(x, y, { v, v, v, c.a });
        }
    return out;
}

// Whether the 16 pixels from (x, y) on the screen hold the frame a command
// without a picture once showed: a one-pixel outline of one colour a pixel
// in from the cell's edge (most of it: the digits may cross it), its corners
// left to the bar's face, and one light tint filling it round the id's
// digits.
inline bool IdFrameAt(const PfImage& shot, Place at)
{
    // The bar's face may shade from row to row: each corner is compared with
    // the face beside it on its own row.
    const int x = at.x, y = at.y;
    const PfRgba edge = shot.Pixel(x + 2, y + 1), tint = shot.Pixel(x + 2, y + 2);
    if (tint == edge || shot.Pixel(x + 1, y + 1) != shot.Pixel(x, y + 1) || edge == shot.Pixel(x, y + 1)
        || shot.Pixel(x + 14, y + 14) != shot.Pixel(x + 15, y + 14))
        return false;
    // The digits of a long id run over the outline's sides here and there.
    int onEdge = 0;
    for (int i = 2; i < 14; ++i)
        onEdge += (shot.Pixel(x + i, y + 1) == edge) + (shot.Pixel(x + 1, y + i) == edge)
            + (shot.Pixel(x + i, y + 14) == edge) + (shot.Pixel(x + 14, y + i) == edge);
    return onEdge >= 36 && shot.Pixel(x + 13, y + 13) == tint && shot.Pixel(x + 2, y + 13) == tint;
}

// Waits until every command of wanted (command → its bar's name) shows its
// picture (or its greyed look; only the greyed look for the commands of
// greyed) in window, keeps the window's picture as shot, and fails for each
// that does not show or shows an id frame.
inline void ExpectBarPictures(PfXInput& input, PfXWindow window, const std::map<int, std::string>& wanted,
                              const std::string& shotName, const std::set<int>& greyed = {})
{
    std::map<int, Place> at;
    std::set<int> missing;
    PfImage shot;
    input.WaitFor([&] {
        shot = input.Capture(window);
        missing.clear();
        for (const auto& [command, bar] : wanted) {
            if (at.count(command))
                continue;
            const PfImage image = Expected(command);
            const bool onlyGreyed = greyed.count(command) != 0;
            Place place = onlyGreyed ? Place{} : FindImage(shot, image);
            if (!place.found)
                place = FindImage(shot, Greyed(image));
            if (place.found)
                at[command] = place;
            else
                missing.insert(command);
        }
        return missing.empty();
    }, 60000);
    EXPECT_TRUE(input.KeepScreenshot(window, shotName)) << input.Error();
    for (int command : missing)
        ADD_FAILURE() << "the " << wanted.at(command) << " bar's button " << command << " does not show its picture"
                      << (greyed.count(command) ? " greyed" : "");
    // Each where a bar stands, apart from the others, and none an id frame.
    std::set<std::pair<int, int>> places;
    for (const auto& [command, place] : at) {
        EXPECT_TRUE(places.emplace(place.x, place.y).second) << command << " shows where another does";
        EXPECT_FALSE(IdFrameAt(shot, place)) << "the " << wanted.at(command) << " bar's button " << command
                                             << " shows an id in a frame";
    }
}

} // namespace vozuruz_tests
