// The built-in tool button images as the bars get them: packed bitmaps that
// the bitmap reader decodes, of the size the size code names, with the
// pictures the drawing script gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtButtonPictures.h"
#include "platform/PfImage.h"

namespace {

constexpr int kCmdAny = 100;
constexpr int kCmdRectangle = 245;

struct SizeCode {
    int code;
    int pixels;
};
constexpr SizeCode kSizes[] = { { 0, 16 }, { 2, 24 }, { 3, 32 }, { 5, 48 } };

PfImage Decoded(KtApp& app, int command, int code)
{
    std::unique_ptr<std::vector<uint8_t>> block = app.GetButtonBitmap(command, code);
    PfImage image;
    if (block) {
        EXPECT_EQ(image.LoadBmp(*block), PfBmpStatus::Ok) << command << " " << code;
    }
    return image;
}

TEST(KtAppButtonImages, EachSizeCodeGivesASquareImageOfItsSize)
{
    KtApp app;
    for (const SizeCode& size : kSizes) {
        SCOPED_TRACE(size.code);
        for (int command : { kCmdAny, kCmdRectangle, 1868, 3739 }) {
            const PfImage image = Decoded(app, command, size.code);
            EXPECT_EQ(image.Width(), size.pixels) << command;
            EXPECT_EQ(image.Height(), size.pixels) << command;
        }
    }
}

TEST(KtAppButtonImages, TheRectangleButtonShowsARectangleOutline)
{
    KtApp app;
    for (const SizeCode& size : kSizes) {
        SCOPED_TRACE(size.code);
        const PfImage image = Decoded(app, kCmdRectangle, size.code);
        ASSERT_FALSE(image.IsEmpty());
        // The outline as the drawing script lays it: a margin of an eighth,
        // half the inner width high, centred; clear inside and outside.
        const int s = size.pixels, m = std::max(1, s / 8), h = (s - 2 * m) / 2, top = (s - h) / 2;
        const PfRgba ink = PfRgba::Opaque(32, 32, 48);
        EXPECT_EQ(image.Pixel(m, top + h / 2), ink);
        EXPECT_EQ(image.Pixel(s - 1 - m, top + h / 2), ink);
        EXPECT_EQ(image.Pixel(s / 2, top), ink);
        EXPECT_EQ(image.Pixel(s / 2, top + h - 1), ink);
        EXPECT_EQ(image.Pixel(s / 2, s / 2).a, 0);
        EXPECT_EQ(image.Pixel(0, 0).a, 0);
        EXPECT_EQ(image.Pixel(s / 2, 0).a, 0);
    }
}

TEST(KtAppButtonImages, TheStandardBarsNewAndZoomInButtonsShowAPageAndAMagnifier)
{
    KtApp app;
    const PfRgba ink = PfRgba::Opaque(32, 32, 48);
    for (const SizeCode& size : kSizes) {
        SCOPED_TRACE(size.code);
        // The pictures lie on a 16-unit grid: unit v at pixel
        // (v * (s - t) / 15) rounded, t the line width of a sixteenth.
        const int s = size.pixels, t = std::max(1, s / 16);
        auto at = [&](int v) { return std::min(s - t, (v * (s - t) * 2 + 15) / 30); };
        // New: a blank page from unit 3 to 13, its top right corner folded
        // away.
        const PfImage page = Decoded(app, 111, size.code);
        ASSERT_FALSE(page.IsEmpty());
        EXPECT_EQ(page.Pixel(s / 2, s / 2), PfRgba::Opaque(250, 250, 244));
        EXPECT_EQ(page.Pixel(at(3), s / 2), ink);
        EXPECT_EQ(page.Pixel(s - 1, 0).a, 0);
        EXPECT_EQ(page.Pixel(0, s / 2).a, 0);
        // Zoom in: a light blue lens round unit 6 with a plus across it and
        // the handle down to the bottom right.
        const PfImage lens = Decoded(app, 321, size.code);
        ASSERT_FALSE(lens.IsEmpty());
        EXPECT_EQ(lens.Pixel(at(6), at(6)), ink);
        EXPECT_EQ(lens.Pixel(at(4), at(4)), PfRgba::Opaque(150, 190, 240));
        EXPECT_EQ(lens.Pixel(at(14), at(14)), ink);
        EXPECT_EQ(lens.Pixel(0, s - 1).a, 0);
    }
}

// Command 100's picture, a frame with a dot in the middle, is left to the
// user's own commands: the planner's tools have pictures of their own, and
// a cell that shows only the command's id in a frame is gone.
TEST(KtAppButtonImages, EveryListedToolHasAPictureOfItsOwn)
{
    KtApp app;
    const PfImage any = Decoded(app, kCmdAny, 3);
    EXPECT_EQ(any.Pixel(16, 16), PfRgba::Opaque(32, 32, 48));
    EXPECT_EQ(any.Pixel(4, 16), PfRgba::Opaque(32, 32, 48));
    EXPECT_EQ(any.Pixel(10, 10).a, 0);
    // The id frame: clear corners, the frame beside them and its light tint
    // inside, around the digits.
    auto framed = [&](const PfImage& image) {
        const bool clearCorners = image.Pixel(1, 1).a == 0 && image.Pixel(14, 14).a == 0;
        const bool frame = image.Pixel(2, 1).a == 255 && image.Pixel(1, 2).a == 255 && image.Pixel(3, 3).a == 255;
        const bool clearOutside = image.Pixel(0, 0).a == 0 && image.Pixel(15, 8).a == 0;
        return clearCorners && frame && clearOutside;
    };
    // The planner's property line and render plan, the paver path, the undo
    // and zoom controls and the paper scale bar's two.
    for (int command : { 1868, 1875, 1865, 3534, 3535, 3538, 3738, 3739 }) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(KtButtonPictureIsIdFrame(command));
        const PfImage image = Decoded(app, command, 0);
        ASSERT_EQ(image.Width(), 16);
        EXPECT_FALSE(framed(image));
        bool sameAsAny = true, inked = false;
        const PfImage plain = Decoded(app, kCmdAny, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                sameAsAny = sameAsAny && image.Pixel(x, y) == plain.Pixel(x, y);
                inked = inked || image.Pixel(x, y).a == 255;
            }
        EXPECT_FALSE(sameAsAny);
        EXPECT_TRUE(inked);
    }
    // No cell, no frame.
    EXPECT_FALSE(KtButtonPictureIsIdFrame(113));
    EXPECT_FALSE(KtButtonPictureIsIdFrame(0));
}

} // namespace
