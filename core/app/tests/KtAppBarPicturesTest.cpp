// Every button the planner's and the symbol editor's bars name has a
// picture of what it does: the bars' definition files are read here line by
// line, apart from the bar loader, and each command they name is looked up
// in the drawn sheets at every size.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfTestSectionLines.h"

namespace {

// The first field of each line under a "[section]" head: the command of a
// bar's button or control, whatever the columns after it mean.
std::vector<std::pair<std::string, int>> ReadBars(const std::string& path)
{
    std::vector<std::pair<std::string, int>> named;
    for (const PfTestSectionLine& l : PfTestReadSectionLines(path)) {
        std::istringstream fields(l.line);
        int command = 0;
        if (fields >> command)
            named.emplace_back(l.section, command);
        else
            ADD_FAILURE() << path << ": a line that names no command: " << l.line;
    }
    return named;
}

PfImage Picture(KtApp& app, int command, int code)
{
    PfImage image;
    if (std::unique_ptr<std::vector<uint8_t>> block = app.GetButtonBitmap(command, code)) {
        EXPECT_EQ(image.LoadBmp(*block), PfBmpStatus::Ok);
    }
    return image;
}

bool Same(const PfImage& a, const PfImage& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

// The id frame a picture-less command once showed: a rounded outline one
// pixel in from the edge, clear at its four corners, filled with one light
// tint, the digits inside.
bool LooksLikeIdFrame(const PfImage& image)
{
    const int s = image.Width();
    if (s < 16 || image.Height() != s)
        return false;
    for (const auto& [x, y] : { std::pair{ 1, 1 }, { s - 2, 1 }, { 1, s - 2 }, { s - 2, s - 2 } })
        if (image.Pixel(x, y).a != 0)
            return false;
    const PfRgba edge = image.Pixel(2, 1);
    if (edge.a != 255)
        return false;
    for (int i = 2; i < s - 2; ++i)
        if (image.Pixel(i, 1) != edge || image.Pixel(1, i) != edge || image.Pixel(i, s - 2) != edge
            || image.Pixel(s - 2, i) != edge)
            return false;
    return image.Pixel(2, 2).a == 255 && image.Pixel(2, 2) == image.Pixel(s - 3, s - 3);
}

TEST(KtAppBarPictures, EveryCommandABarNamesHasADrawnPictureAtEverySize)
{
    KtApp app;
    const std::string root = VERDIGO_SOURCE_ROOT;
    const char* files[] = { "/resources/vozuruz/toolbars.txt", "/resources/glyphor/toolbars.txt" };
    std::set<int> checked;
    for (const char* file : files) {
        const auto named = ReadBars(root + file);
        EXPECT_FALSE(named.empty()) << file;
        for (const auto& [bar, command] : named) {
            if (!checked.insert(command).second)
                continue;
            SCOPED_TRACE(std::string(file) + " [" + bar + "] " + std::to_string(command));
            for (const auto& [code, pixels] : { std::pair{ 0, 16 }, { 2, 24 }, { 3, 32 }, { 5, 48 } }) {
                const PfImage image = Picture(app, command, code);
                ASSERT_EQ(image.Width(), pixels) << "no picture of size code " << code;
                EXPECT_FALSE(Same(image, Picture(app, 100, code))) << "the user commands' plain face, size " << code;
                EXPECT_FALSE(LooksLikeIdFrame(image)) << "an id in a frame, size " << code;
                int ink = 0;
                for (int y = 0; y < pixels; ++y)
                    for (int x = 0; x < pixels; ++x)
                        ink += image.Pixel(x, y).a == 255;
                EXPECT_GT(ink, pixels) << "an empty picture, size " << code;
            }
        }
    }
    // The planner's bars and the symbol editor's both hold their control
    // entries (undo, redo, zoom level; the paper scale bar's two).
    for (int control : { 3534, 3535, 3538, 3738, 3739 })
        EXPECT_TRUE(checked.count(control)) << control;
}

// Two different tools never share one picture: a tool that only borrowed
// another's drawing would not say what it does.
TEST(KtAppBarPictures, TheDrawnToolsOfABarDifferFromEachOther)
{
    KtApp app;
    const std::string root = VERDIGO_SOURCE_ROOT;
    for (const char* file : { "/resources/vozuruz/toolbars.txt", "/resources/glyphor/toolbars.txt" }) {
        std::map<std::string, std::vector<int>> bars;
        for (const auto& [bar, command] : ReadBars(root + file))
            bars[bar].push_back(command);
        for (const auto& [bar, commands] : bars) {
            std::vector<std::pair<int, PfImage>> seen;
            for (int command : commands) {
                const PfImage image = Picture(app, command, 2);
                // The undo and redo controls are the buttons of undo and redo.
                const std::set<std::set<int>> alike = { { 3534, 299 }, { 3535, 298 } };
                for (const auto& [other, picture] : seen) {
                    if (other != command && !alike.count({ other, command })) {
                        EXPECT_FALSE(Same(image, picture)) << file << " [" << bar << "] " << other << " and " << command;
                    }
                }
                seen.emplace_back(command, image);
            }
        }
    }
}

} // namespace
