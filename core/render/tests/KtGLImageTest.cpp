// Texture pictures: the power-of-two sizes against worked cases, RGBA bytes
// of hand-written 8- and 24-bit DIBs bottom row first with the key colour
// transparent, and a picture whose sides are no powers of two losing its
// buffer and answering false.
#include "core/render/KtGLImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/render/KtBitmap.h"

namespace {

void le32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + size_t(k)] = uint8_t(v >> (8 * k));
}

// A DIB block: the 40-byte header, colours (blue, green, red, 0), rows.
std::vector<uint8_t> Dib(int width, int height, int bits, const std::vector<uint32_t>& colours,
    const std::vector<uint8_t>& rows)
{
    std::vector<uint8_t> b(40 + colours.size() * 4, 0);
    le32(b, 0, 40);
    le32(b, 4, uint32_t(width));
    le32(b, 8, uint32_t(height));
    b[12] = 1;
    b[14] = uint8_t(bits);
    le32(b, 32, uint32_t(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i)
        le32(b, 40 + i * 4, colours[i]);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

TEST(KtGLImageTest, PowersOfTwo)
{
    const struct {
        int n, nearest, down;
    } cases[] = {
        {0, 64, 0}, {1, 64, 1}, {10, 64, 8}, {64, 64, 64}, {96, 64, 64}, // 96: a tie goes to 64
        {100, 128, 64}, {300, 256, 256}, {1000, 1024, 512}, {4096, 4096, 4096},
        {1 << 20, 65536, 32768}, // at most 16 significant bits: 2^16 is the nearer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(NearestPowerOf2(c.n), c.nearest);
        EXPECT_EQ(ScaleDownToPowerOf2(c.n), c.down);
    }
}

TEST(KtGLImageTest, EightBitPixelsThroughTheirColoursWithTheKeyTransparent)
{
    // 64 x 64, colour 1 (red) everywhere but the first byte of the bottom
    // row, colour 2 (key green).
    std::vector<uint8_t> rows(64 * 64, 1);
    rows[0] = 2;
    const auto dib = Dib(64, 64, 8, {0x000000, 0xFF0000 /* BGR0: red */, 0x00FF00}, rows);
    KtBitmap b;
    ASSERT_TRUE(b.Create(dib));
    GLRGBABITMAP image;
    ASSERT_TRUE(b.ConvertToGLImage(image, 1, 0x00FF00)); // COLORREF green
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
    ASSERT_EQ(image.rgba.size(), 64u * 64 * 4);
    EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin(), image.rgba.begin() + 8),
        (std::vector<uint8_t>{0, 255, 0, 0, 255, 0, 0, 255}));
    // Without the key flag every alpha is 255.
    GLRGBABITMAP opaque;
    ASSERT_TRUE(b.ConvertToGLImage(opaque, 0, 0x00FF00));
    EXPECT_EQ(opaque.rgba[3], 255);
}

TEST(KtGLImageTest, TwentyFourBitRowsSkipTheirPaddingIntoTheCallersBuffer)
{
    // 3 x 2: rows of 9 bytes padded to 12; bottom row blue, green, red;
    // top row white, black, grey.
    const std::vector<uint8_t> rows = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9,
        255, 255, 255, 0, 0, 0, 128, 128, 128, 9, 9, 9};
    KtBitmap b;
    ASSERT_TRUE(b.Create(Dib(3, 2, 24, {}, rows)));
    GLRGBABITMAP image;
    image.rgba.assign(3 * 2 * 4, 7); // the caller's: no size check
    ASSERT_TRUE(b.ConvertToGLImage(image, 0, 0));
    const std::vector<uint8_t> expected = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255,
        255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 255};
    EXPECT_EQ(image.rgba, expected);
    EXPECT_EQ(image.width, 0); // the caller's record is not touched
}

TEST(KtGLImageTest, APictureOfOtherSidesLosesItsBufferAndAnswersFalse)
{
    KtBitmap b;
    ASSERT_TRUE(b.Create(Dib(3, 2, 24, {}, std::vector<uint8_t>(24, 0))));
    GLRGBABITMAP image;
    EXPECT_FALSE(b.ConvertToGLImage(image, 0, 0));
    EXPECT_TRUE(image.rgba.empty());
    KtBitmap empty;
    GLRGBABITMAP none;
    EXPECT_FALSE(empty.ConvertToGLImage(none, 0, 0));
    EXPECT_FALSE(ValidateGLImageSize(none));
}

} // namespace
