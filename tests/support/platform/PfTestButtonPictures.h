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
