#pragma once
// Checks of a tool bar's drawn button pictures shared by the programs'
// tests: each command of a bar has a picture of its own in the program's
// sheet, inked, and no two commands of the bar share one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PfIconTheme.h"
#include "platform/PfImage.h"

inline void PfExpectDrawnBarPictures(const PfButtonSheet& sheet, const std::vector<int>& bar, int size = 16)
{
    std::vector<std::pair<int, PfImage>> seen;
    for (int command : bar) {
        if (command == 0)
            continue;
        SCOPED_TRACE("command " + std::to_string(command));
        PfImage image;
        ASSERT_TRUE(PfButtonSheetPicture(sheet, command, image)) << "no drawn picture";
        ASSERT_EQ(image.Width(), size);
        ASSERT_EQ(image.Height(), size);
        int ink = 0, clear = 0;
        for (const PfRgba& c : image.Pixels())
            (c.a == 255 ? ink : clear) += c.a == 255 || c.a == 0;
        EXPECT_GT(ink, size) << "an empty picture";
        EXPECT_EQ(ink + clear, size * size) << "every pixel opaque or clear";
        for (const auto& [other, picture] : seen)
            if (other != command) {
                EXPECT_NE(picture, image) << "the same picture as " << other;
            }
        seen.emplace_back(command, image);
    }
}

// Where shot shows every opaque pixel of image (its top-left); found false
// when nowhere.
struct PfPicturePlace {
    int x = 0, y = 0;
    bool found = false;
};

inline PfPicturePlace PfFindPicture(const PfImage& shot, const PfImage& image)
{
    std::vector<std::pair<int, int>> opaque;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.Pixel(x, y).a == 255)
                opaque.emplace_back(x, y);
    if (opaque.empty())
        return {};
    for (int y = 0; y + image.Height() <= shot.Height(); ++y)
        for (int x = 0; x + image.Width() <= shot.Width(); ++x) {
            bool all = true;
            for (const auto& [ix, iy] : opaque) {
                const PfRgba want = image.Pixel(ix, iy), got = shot.Pixel(x + ix, y + iy);
                if (got.r != want.r || got.g != want.g || got.b != want.b) {
                    all = false;
                    break;
                }
            }
            if (all)
                return { x, y, true };
        }
    return {};
}

// The dock tool bar's greyed look of a picture: each channel four tenths of
// the way from white.
inline PfImage PfToolkitDisabled(const PfImage& image)
{
    PfImage out = image;
    auto faded = [](int v) { return static_cast<uint8_t>(255 + 0.4 * (v - 255)); };
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba c = image.Pixel(x, y);
            out.SetPixel(x, y, { faded(c.r), faded(c.g), faded(c.b), c.a });
        }
    return out;
}
