// The Symbol Explorer's tool bar (new library, large icons, list, details)
// names the drawing core's ids: each has a drawn picture of its own at the
// bar's 16 pixels, none the user commands' plain face, and the new library
// takes the desktop theme's where it has one.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/symbols/KtSymExp.h"
#include "platform/PfIconTheme.h"
#include "platform/PfImage.h"

namespace {

PfImage Picture(KtApp& app, int command)
{
    PfImage image;
    if (std::unique_ptr<std::vector<uint8_t>> block = app.GetButtonBitmap(command, 0)) {
        EXPECT_EQ(image.LoadBmp(*block), PfBmpStatus::Ok);
    }
    return image;
}

TEST(KtSymExpToolPictures, EveryButtonHasADrawnPictureOfItsOwn)
{
    KtApp app;
    constexpr int kUserCommand = 100;
    const PfImage plain = Picture(app, kUserCommand);
    std::vector<std::pair<int, PfImage>> seen;
    for (int command : { kSymExpNewLibrary, kSymExpStyleIcons, kSymExpStyleList, kSymExpStyleDetails }) {
        SCOPED_TRACE(command);
        const PfImage image = Picture(app, command);
        ASSERT_EQ(image.Width(), 16) << "no 16-pixel picture";
        ASSERT_EQ(image.Height(), 16);
        EXPECT_NE(image, plain) << "the user commands' plain face";
        int ink = 0;
        for (const PfRgba& c : image.Pixels())
            ink += c.a == 255;
        EXPECT_GT(ink, 16) << "an empty picture";
        for (const auto& [other, picture] : seen)
            EXPECT_NE(image, picture) << "the same picture as " << other;
        seen.emplace_back(command, image);
    }
    EXPECT_EQ(PfButtonThemeName("kt2", kSymExpNewLibrary), "folder-new");
    EXPECT_EQ(PfButtonThemeName("kt2", kSymExpStyleList), "");
}

} // namespace
