// The planner's bars on a first start, as a person meets them: every button
// the Standard, Plotwise, Paper Scale and View Render bars show is the drawn
// picture of its command (the desktop theme's where it has the standard
// commands at the bars' size): none shows its id in a frame or a stand-in.
// The bars' buttons are read from resources/vozuruz/toolbars.txt here, apart
// from the bar loader: each set shows its first tool.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PfIconTheme.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;

// The commands a bar of the file shows at first: the first tool of each
// set. The Standard bar's lines are command, set (its low byte; the high
// byte the place in the set) and flags; the others' command, set, place and
// flags.
std::vector<int> ShownCommands(const std::string& bar)
{
    std::ifstream in(std::string(VERDIGO_SOURCE_ROOT) + "/resources/vozuruz/toolbars.txt");
    std::vector<int> shown;
    std::string section, line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        if (section != bar)
            continue;
        std::istringstream fields(line);
        int command = 0, set = 0, place = 0;
        fields >> command >> set;
        if (bar == "Standard")
            place = set >> 8;
        else
            fields >> place;
        if (place == 0)
            shown.push_back(command);
    }
    return shown;
}

// The picture a first start's 16-pixel bar shows for command.
PfImage Expected(int command)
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
PfImage Greyed(const PfImage& image)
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
bool IdFrameAt(const PfImage& shot, Place at)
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

class VozuruzBarPictures : public VozuruzPlanner {
protected:
    VozuruzBarPictures() : VozuruzPlanner("vozuruz-bar-pictures") {}
};

TEST_F(VozuruzBarPictures, EveryButtonOfTheFirstStartsBarsShowsItsCommandsPicture)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    std::map<int, std::string> wanted;
    for (const char* bar : { "Standard", "Plotwise", "PaperScale", "ViewRender" })
        for (int command : ShownCommands(bar))
            wanted.emplace(command, bar);
    ASSERT_GT(wanted.size(), 20u);
    std::map<int, Place> at;
    std::set<int> missing;
    PfImage shot;
    input.WaitFor([&] {
        shot = input.Capture(main);
        missing.clear();
        for (const auto& [command, bar] : wanted) {
            if (at.count(command))
                continue;
            const PfImage image = Expected(command);
            Place place = FindImage(shot, image);
            if (!place.found)
                place = FindImage(shot, Greyed(image));
            if (place.found)
                at[command] = place;
            else
                missing.insert(command);
        }
        return missing.empty();
    }, 60000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-bar-pictures.png")) << input.Error();
    for (int command : missing)
        ADD_FAILURE() << "the " << wanted[command] << " bar's button " << command << " does not show its picture";
    // Each found where a bar stands: above the drawing or beside it, apart
    // from each other.
    std::set<std::pair<int, int>> places;
    for (const auto& [command, place] : at) {
        EXPECT_TRUE(places.emplace(place.x, place.y).second) << command << " shows where another does";
        EXPECT_FALSE(IdFrameAt(shot, place)) << "the " << wanted[command] << " bar's button " << command
                                             << " shows an id in a frame";
    }
}

} // namespace
