// The perspective and bilinear quadrangle warps and the packed-DIB helpers,
// byte for byte against headers written by hand.
#include <gtest/gtest.h>

#include <climits>

#include "photo/effects/QuadWarp.h"
#include "photo/effects/tests/EffectsTestSupport.h"

namespace {

// The corners run clockwise from the top left: top left, top right, bottom right, bottom left.
// Some tests break that order on purpose.
struct Quad {
    int x0, y0, x1, y1, x2, y2, x3, y3;
};

// The warp takes the source over, so a test that later compares against it makes a second picture
// or keeps the raw pointer first.
PfBitmapHandle Warp(PfBitmapHandle source, const Quad& q, bool bilinear)
{
    return WarpBitmapToQuad(nullptr, std::move(source), q.x0, q.y0, q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, bilinear);
}

// The parameter chooses the map: true for bilinear, false for perspective. What both maps must do
// alike is tested here.
class QuadWarpTest : public ::testing::TestWithParam<bool> {};

TEST_P(QuadWarpTest, RectangleGivesAScaledCopy)
{
    auto source = CodedPicture(10, 8);
    auto expected = CodedPicture(10, 8);
    // The box is 20 by 16, twice the 10 by 8 source each way, so a source pixel covers two by two:
    // target (5, 3) must show source (2, 1). The offset of 100 and 50 drops out of the result.
    auto result = Warp(std::move(source), Quad{100, 50, 120, 50, 120, 66, 100, 66}, GetParam());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->Width(), 20);
    ASSERT_EQ(result->Height(), 16);
    EXPECT_EQ(result->BitsPerPixel(), 24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(result->GetPixel(x, y), expected->GetPixel(x / 2, y / 2)) << x << "," << y;
}

// The edge from (100, 10) to (20, 100) crosses the one from (40, 10) to (60, 80). Comparing
// pointers, not pixels, shows that the very same bitmap comes back and not an equal copy.
TEST_P(QuadWarpTest, BowTieGivesTheSourceItself)
{
    auto source = CodedPicture(10, 10);
    PfBitmap* raw = source.get();
    auto result = Warp(std::move(source), Quad{60, 80, 100, 10, 20, 100, 40, 10}, GetParam());
    EXPECT_EQ(result.get(), raw);
}

TEST_P(QuadWarpTest, SwappedTopCornersWarpTheSame)
{
    // The bottom corners lie outside the top ones, so that the box is the
    // same whichever way the top corners come.
    const Quad given{4, 0, 36, 2, 40, 30, 0, 28};
    const Quad swapped{36, 2, 4, 0, 40, 30, 0, 28};
    auto a = Warp(CodedPicture(12, 9), given, GetParam());
    auto b = Warp(CodedPicture(12, 9), swapped, GetParam());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(SamePixels(*a, *b));
}

TEST_P(QuadWarpTest, TrapezoidKeepsCornersAndWhiteOutside)
{
    // The left edge runs from (10, 0) to (0, 40) and the right one from (30, 0) to (40, 40). At
    // row 2 the right edge stands near x = 30.5, so (38, 2) lies outside. In the expected colours
    // red is the source column and green the row, so (9, 9, 7) is the last pixel of the 10 by 10
    // picture.
    auto result = Warp(CodedPicture(10, 10), Quad{10, 0, 30, 0, 40, 40, 0, 40}, GetParam());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Width(), 40);
    EXPECT_EQ(result->Height(), 40);
    EXPECT_EQ(result->GetPixel(1, 1), kPfWhite);   // left of the top edge
    EXPECT_EQ(result->GetPixel(38, 2), kPfWhite);
    EXPECT_EQ(result->GetPixel(10, 0), PfColor::Rgb(0, 0, 7));  // the source's top-left
    EXPECT_EQ(result->GetPixel(39, 39), PfColor::Rgb(9, 9, 7)); // its bottom-right
}

TEST_P(QuadWarpTest, ZeroWidthTopGivesAWhiteBox)
{
    // Both top corners meet at (20, 0). Unlike the bow tie, this gives a new bitmap of the box's
    // size, and the empty bounds mean that no pixel differs from white.
    auto result = Warp(CodedPicture(10, 10), Quad{20, 0, 20, 0, 40, 30, 0, 30}, GetParam());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Width(), 40);
    EXPECT_EQ(result->Height(), 30);
    EXPECT_EQ(NonColourBounds(*result, kPfWhite), PfRect{});
}

TEST_P(QuadWarpTest, ThirtyTwoBitSourceGivesTwentyFourBits)
{
    auto source = PfBitmap::Create(4, 4, PfPixelFormat::Argb32);
    // One flat colour makes the expected pixel independent of how the map samples; only the change
    // of format is at stake.
    PfGraphics(*source).Clear(PfColor::Rgb(9, 99, 199));
    auto result = Warp(std::move(source), Quad{0, 0, 8, 0, 8, 8, 0, 8}, GetParam());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->BitsPerPixel(), 24);
    EXPECT_EQ(result->GetPixel(7, 7), PfColor::Rgb(9, 99, 199));
}

TEST_P(QuadWarpTest, NullAndFarCornersAllocateNothing)
{
    EXPECT_EQ(Warp(nullptr, Quad{0, 0, 10, 0, 10, 10, 0, 10}, GetParam()), nullptr);
    auto source = CodedPicture(5, 5);
    PfBitmap* raw = source.get();
    // INT_MAX - INT_MIN is 4294967295, which no 32-bit int holds, so the box cannot be measured in
    // int. The source must come back unchanged.
    auto far = Warp(std::move(source), Quad{INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX}, GetParam());
    EXPECT_EQ(far.get(), raw);
    // The bitmap that came back is handed in again, so raw still names a living object for the
    // second comparison.
    auto flat = Warp(std::move(far), Quad{0, 0, 10, 0, 10, 0, 0, 0}, GetParam());
    EXPECT_EQ(flat.get(), raw) << "a box of no height";
}

INSTANTIATE_TEST_SUITE_P(Maps, QuadWarpTest, ::testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "Bilinear" : "Perspective"); });

// A plain test, because it needs both maps at once. The maps agree on a parallelogram, so the quad
// must not be one: opposite corners' x values add up to 0 + 30 and 40 + 5. The outline is the same
// for both, hence the equal bounds.
TEST(QuadWarpTest, PerspectiveAndBilinearDifferInside)
{
    const Quad q{0, 0, 40, 10, 30, 40, 5, 30};
    auto p = Warp(CodedPicture(20, 20), q, false);
    auto b = Warp(CodedPicture(20, 20), q, true);
    EXPECT_FALSE(SamePixels(*p, *b));
    EXPECT_EQ(NonColourBounds(*p, kPfWhite), NonColourBounds(*b, kPfWhite));
}

// The bits field is the depth asked for; bitCount, imageSize and fits are what the set-up must
// store and answer.
struct HeaderCase {
    const char* name;
    int width, height, bits;
    uint16_t bitCount;
    uint32_t imageSize;
    bool fits;
};

class SetupDibHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(SetupDibHeaderTest, BitCountRoundedAndSizeInSixtyFourBits)
{
    const HeaderCase& c = GetParam();
    PfDibInfoHeader h;
    h.biClrUsed = 77; // zeroed by the set-up
    // The fields checked below are filled in even when the answer is false.
    EXPECT_EQ(SetupDibHeader(h, c.width, c.height, c.bits), c.fits);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, c.bitCount);
    EXPECT_EQ(h.biSizeImage, c.imageSize);
    EXPECT_EQ(h.biClrUsed, 0u);
}

// Rows are padded to four bytes. Five pixels at 24 bits take 15 bytes, padded to 16, so two rows
// make 32; at 4 bits they take 20 bits, padded to 4 bytes, so 8. The huge width needs over six
// thousand million bytes a row, which the 32-bit size field cannot hold: it stays 0 and the answer
// is false.
INSTANTIATE_TEST_SUITE_P(Cases, SetupDibHeaderTest,
    ::testing::Values(HeaderCase{"Zero", 5, 2, 0, 1, 8, true}, HeaderCase{"Two", 5, 2, 2, 4, 8, true},
        HeaderCase{"Eight", 5, 2, 8, 8, 16, true}, HeaderCase{"Sixteen", 5, 2, 16, 24, 32, true},
        HeaderCase{"ThirtyTwo", 5, 2, 32, 24, 32, true}, HeaderCase{"SixtyFour", 5, 2, 64, 24, 32, true},
        HeaderCase{"HugeWidth", INT_MAX, 2, 24, 24, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DibHelpersTest, CountsPalettesAndPixelOffsetsOfHandWrittenHeaders)
{
    // A 40-byte header of 8 bits with 0 colours used: 256 entries of 4 bytes.
    std::vector<uint8_t> info(40, 0);
    // Fields are little-endian, so setting the lowest byte is enough: offset 0 is the header size,
    // 14 the bit count and 32 the colours used.
    info[0] = 40;
    info[14] = 8;
    EXPECT_EQ(DibColorCount(info), 256u);
    EXPECT_EQ(DibPaletteBytes(info), 1024u);
    EXPECT_EQ(DibPixelBits(info), 40u + 1024);
    // A count given in the header replaces the full 256: 40 + 5 * 4 = 60.
    info[32] = 5; // colours used
    EXPECT_EQ(DibColorCount(info), 5u);
    EXPECT_EQ(DibPixelBits(info), 60u);
    info[32] = 0;
    info[14] = 24;
    EXPECT_EQ(DibColorCount(info), 0u);
    EXPECT_EQ(DibPixelBits(info), 40u);
    info[14] = 2;
    EXPECT_EQ(DibColorCount(info), 0u);
    // A 12-byte core header of 4 bits: 16 entries of 3 bytes.
    const std::vector<uint8_t> core = {12, 0, 0, 0, 3, 0, 2, 0, 1, 0, 4, 0};
    // The core header has 16-bit fields: width 3, height 2, one plane, 4 bits. The pixels start at
    // 12 + 16 * 3 = 60.
    EXPECT_EQ(DibColorCount(core), 16u);
    EXPECT_EQ(DibPaletteBytes(core), 48u);
    EXPECT_EQ(DibPixelBits(core), 60u);
    // Too short for the size it claims, or another size.
    EXPECT_EQ(DibPixelBits(std::span<const uint8_t>(info.data(), 39)), 0u);
    // A size of 64 is neither of the two header sizes used above, so no colours are counted.
    const std::vector<uint8_t> odd = {64, 0, 0, 0};
    EXPECT_EQ(DibColorCount(odd), 0u);
    EXPECT_EQ(DibPixelBits({}), 0u);
}

TEST(DibHelpersTest, CreateDibFromBitmapByteForByte)
{
    auto b = PfBitmap::Create(2, 2);
    b->SetPixel(0, 0, PfColor::Rgb(1, 2, 3));
    b->SetPixel(1, 0, PfColor::Rgb(4, 5, 6));
    b->SetPixel(0, 1, PfColor::Rgb(7, 8, 9));
    b->SetPixel(1, 1, PfColor::Rgb(10, 11, 12));
    const std::vector<uint8_t> dib = CreateDibFromBitmap(b.get());
    const std::vector<uint8_t> expected = {
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, // size, w, h, planes, bits, BI_RGB, image 16
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        9, 8, 7, 12, 11, 10, 0, 0, // bottom row first, BGR, padded to 8
        3, 2, 1, 6, 5, 4, 0, 0,
    };
    EXPECT_EQ(dib, expected);
    EXPECT_TRUE(CreateDibFromBitmap(nullptr).empty());
}

} // namespace
