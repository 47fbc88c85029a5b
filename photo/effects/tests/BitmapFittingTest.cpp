// Fitting, cropping, resizing, tiling, rotating: sizes and placements of the
// editor's cases, the quality rows, and bad sizes and angles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "photo/effects/BitmapFitting.h"
#include "photo/effects/tests/EffectsTestSupport.h"

namespace {

const PfColor kRed = PfColor::Rgb(255, 0, 0);
const PfColor kGrey = PfColor::Rgb(100, 100, 100);

// Compares the table's columns as plain numbers, so a changed entry shows up here even where the
// pixel tests would not notice it.
TEST(BitmapQualityTableTest, RowsHoldThePlatformNumbers)
{
    struct Expected {
        const char* function;
        bool fast;
        int interpolation, smoothing, quality, mode, offset;
        bool white, key;
    } rows[] = {
        {"ResizeImage", false, 6, 2, 2, 0, 2, false, false},
        {"ResizeImage", true, 5, 3, 1, 0, 2, true, true},
        {"CreateTiledImage", false, 6, 2, 2, 0, 2, false, false},
        {"CreateTiledImage", true, 5, 3, 1, 0, 2, true, true},
        {"ResizeImageInPlace", false, 1, 4, 1, 0, 2, false, false},
        {"ResizeImageInPlace", true, 5, 3, 1, 0, 2, true, true},
        {"ResizeToHBITMAP", false, 1, 4, 1, 0, 2, false, false},
        {"ResizeToHBITMAP", true, 2, 4, 2, 0, 2, true, true},
        {"RotateImage", false, 5, 1, -1, -1, -1, true, true},
        {"CreateFittedImage", false, 5, -1, -1, -1, -1, false, false},
    };
    for (const Expected& e : rows) {
        // Adds the function and mode to a failure message, as the checks in the loop share their
        // source lines.
        SCOPED_TRACE(std::string(e.function) + (e.fast ? " fast" : " normal"));
        const BitmapQualityRow* row = FindBitmapQuality(e.function, e.fast);
        // A fatal check: the lines below read through row.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->interpolation, e.interpolation);
        EXPECT_EQ(row->smoothing, e.smoothing);
        EXPECT_EQ(row->compositingQuality, e.quality);
        EXPECT_EQ(row->compositingMode, e.mode);
        EXPECT_EQ(row->pixelOffset, e.offset);
        EXPECT_EQ(row->clearWhite, e.white);
        EXPECT_EQ(row->whiteKey, e.key);
    }
    // An unknown name has no fallback row, so callers of the lookup must be ready for null.
    EXPECT_EQ(FindBitmapQuality("NoSuchFunction", false), nullptr);
}

// sw and sh are the source's size. drawn is the part of the 174 × 134 canvas the picture should
// cover, as left, top, width and height.
struct FitCase {
    const char* name;
    int sw, sh;
    bool centre;
    PfRect drawn;
};

class CreateFittedImageTest : public ::testing::TestWithParam<FitCase> {};

// The red picture lies on a blue canvas, so the bounds of whatever is not blue are exactly the
// drawn rectangle.
TEST_P(CreateFittedImageTest, DrawsIntoTheThumbnailBox)
{
    const FitCase& c = GetParam();
    auto source = SolidPicture(c.sw, c.sh, kRed);
    auto fitted = CreateFittedImage(source.get(), 174, 134, PfColor::Rgb(0, 0, 255), c.centre);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->Width(), 174);
    EXPECT_EQ(fitted->Height(), 134);
    EXPECT_EQ(NonColourBounds(*fitted, PfColor::Rgb(0, 0, 255)), c.drawn);
}

// Small pictures are not enlarged: 50 × 40 sits at x = (174 - 50) / 2 = 62, and at y = 134 - 40 =
// 94 at the bottom or 94 / 2 = 47 centred. Larger ones shrink: 1250 × 1000 becomes 167.5, cut to
// 167, by 134, and 2000 × 1000 becomes 174 × 87, with the centred y of 23.5 cut to 23. 5000 × 2
// would be less than a pixel high, so its height is raised to 20, at y = (134 - 20) / 2 = 57.
INSTANTIATE_TEST_SUITE_P(Cases, CreateFittedImageTest,
    ::testing::Values(FitCase{"SmallBottom", 50, 40, false, {62, 94, 50, 40}},
        FitCase{"SmallCentred", 50, 40, true, {62, 47, 50, 40}},
        FitCase{"TallerInProportion", 1250, 1000, true, {3, 0, 167, 134}},
        FitCase{"WideBottom", 2000, 1000, false, {0, 47, 174, 87}},
        FitCase{"WideCentred", 2000, 1000, true, {0, 23, 174, 87}},
        FitCase{"ThinSideBecomesTwenty", 5000, 2, true, {0, 57, 174, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateFittedImageTest, NullSourceAndZeroBackground)
{
    // A null source still gives a canvas, but a black one, although white was asked for.
    auto empty = CreateFittedImage(nullptr, 10, 10, kPfWhite, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetPixel(5, 5), kPfBlack);
    auto source = SolidPicture(4, 4, kRed);
    auto black = CreateFittedImage(source.get(), 10, 10, PfColor(0u), true);
    EXPECT_EQ(black->GetPixel(0, 0), kPfBlack) << "an ARGB of 0 leaves the canvas black";
    // Sizes are refused with null at both ends: an empty canvas and one too large for a bitmap.
    EXPECT_EQ(CreateFittedImage(source.get(), 0, 0, kPfWhite, true), nullptr);
    EXPECT_EQ(CreateFittedImage(source.get(), 30000, 30000, kPfWhite, true), nullptr);
}

TEST(CropImageToContentTest, SmallestRectangleAroundTheContent)
{
    auto picture = SolidPicture(20, 15, kPfWhite);
    picture->SetPixel(5, 7, kPfBlack);
    // One content pixel gives a 1 × 1 result, which shows that the last column and row are counted
    // in.
    auto one = CropImageToContent(picture.get(), PfRgb(255, 255, 255));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->Width(), 1);
    EXPECT_EQ(one->Height(), 1);
    EXPECT_EQ(one->GetPixel(0, 0), kPfBlack);
    picture->SetPixel(12, 2, kRed);
    auto two = CropImageToContent(picture.get(), PfRgb(255, 255, 255));
    // Content now spans columns 5 to 12 and rows 2 to 7, so the size is 12 - 5 + 1 = 8 by 7 - 2 +
    // 1 = 6. The red pixel moves from (12, 2) to (12 - 5, 2 - 2) = (7, 0).
    EXPECT_EQ(two->Width(), 8);
    EXPECT_EQ(two->Height(), 6);
    EXPECT_EQ(two->GetPixel(7, 0), kRed);

    auto white = SolidPicture(9, 4, kPfWhite);
    // A picture with no content comes back whole, not as null or an empty bitmap. The key here
    // also has its top byte set and still matches white.
    auto whole = CropImageToContent(white.get(), 0xFFFFFFFFu);
    EXPECT_EQ(whole->Width(), 9);
    EXPECT_EQ(whole->Height(), 4);
    // With black as the key the white picture is all content.
    EXPECT_EQ(CropImageToContent(white.get(), 0)->Width(), 9);
    EXPECT_EQ(CropImageToContent(nullptr, 0), nullptr);
}

// A 32-bit picture cleared to transparent white around its content: the
// transparent pixels are background for the white key, as for the black.
TEST(CropImageToContentTest, TransparentPixelsOfA32BitPictureAreNoContent)
{
    auto picture = PfBitmap::Create(12, 9, PfPixelFormat::Argb32);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            picture->SetPixel(x, y, PfColor(0x00FFFFFFu));
    picture->SetPixel(5, 7, kPfBlack);
    picture->SetPixel(8, 3, PfColor(0x80FF0000u)); // half-transparent red is content
    auto white = CropImageToContent(picture.get(), 0xFFFFFFFFu);
    ASSERT_NE(white, nullptr);
    // The content pixels are (5, 7) and (8, 3): columns 5 to 8 make 4, rows 3 to 7 make 5, and the
    // black one lands at (5 - 5, 7 - 3) = (0, 4).
    EXPECT_EQ(white->Width(), 4);
    EXPECT_EQ(white->Height(), 5);
    // The crop does not keep the source's 32-bit format.
    EXPECT_EQ(white->BitsPerPixel(), 24);
    EXPECT_EQ(white->GetPixel(0, 4), kPfBlack);
    // With the black key only the red pixel is content.
    auto black = CropImageToContent(picture.get(), 0);
    ASSERT_NE(black, nullptr);
    // The opaque black pixel now equals the key and the transparent ones are still background,
    // which leaves (8, 3) alone.
    EXPECT_EQ(black->Width(), 1);
    EXPECT_EQ(black->Height(), 1);
}

TEST(ResizeImageTest, StretchesWithoutKeepingProportions)
{
    auto picture = SolidPicture(100, 100, kGrey);
    for (bool fast : {false, true}) {
        auto resized = ResizeImage(picture.get(), 50, 25, fast);
        ASSERT_NE(resized, nullptr);
        EXPECT_EQ(resized->Width(), 50);
        EXPECT_EQ(resized->Height(), 25);
        // The far corner of an evenly grey picture must stay exactly grey in both modes; a blend
        // with the canvas at the edge would show here.
        EXPECT_EQ(resized->GetPixel(49, 24), kGrey);
    }
    EXPECT_EQ(ResizeImage(nullptr, 5, 5, false), nullptr);
    EXPECT_EQ(ResizeImage(picture.get(), 0, 0, false), nullptr);
    EXPECT_EQ(ResizeImage(picture.get(), 30000, 30000, false), nullptr);
}

// White source pixels end up white either way: fast mode leaves them out and the white canvas
// shows, normal mode paints them. The fast enlargement from 4 to 8 turns the red pixel into the
// block (0, 0) to (1, 1).
TEST(ResizeImageTest, FastModeKeysWhiteOntoAWhiteCanvasNormalModeDrawsIt)
{
    auto picture = SolidPicture(4, 4, kPfWhite);
    picture->SetPixel(0, 0, kRed);
    auto fast = ResizeImage(picture.get(), 8, 8, true);
    EXPECT_EQ(fast->GetPixel(7, 7), kPfWhite);
    EXPECT_EQ(fast->GetPixel(0, 0), kRed);
    EXPECT_EQ(fast->GetPixel(1, 1), kRed) << "nearest neighbour doubles the pixel";
    auto normal = ResizeImage(picture.get(), 8, 8, false);
    // Only the corner far from the red pixel is compared, since smoothing may mix colours near it.
    EXPECT_EQ(normal->GetPixel(7, 7), kPfWhite);
}

TEST(ResizeImageInPlaceTest, ReplacesTheImageOrLeavesIt)
{
    std::unique_ptr<PfBitmap> image = SolidPicture(10, 10, kGrey);
    EXPECT_EQ(ResizeImageInPlace(image, 3, 4, false), 0);
    EXPECT_EQ(image->Width(), 3);
    EXPECT_EQ(image->Height(), 4);
    // Kept to show that a refused resize leaves the very same object in place, not an equal copy.
    PfBitmap* before = image.get();
    EXPECT_EQ(ResizeImageInPlace(image, 0, 4, false), int(PfStatus::InvalidParameter));
    EXPECT_EQ(image.get(), before);
    std::unique_ptr<PfBitmap> none;
    // An empty pointer is no error: the status is 0, as for success.
    EXPECT_EQ(ResizeImageInPlace(none, 3, 3, true), 0);
    // before is still valid here only because the refused call above did not replace the image.
    auto handle = ResizeToHBITMAP(before, 6, 2, true);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->BitsPerPixel(), 24);
    EXPECT_EQ(handle->Width(), 6);
}

// The pattern is 4 × 2, red on the left half and blue on the right, so a pixel's colour follows
// from x modulo the tile width: column 9 gives 9 mod 4 = 1, red.
TEST(CreateTiledImageTest, RepeatsTheScaledPattern)
{
    const PfColor blue = PfColor::Rgb(0, 0, 255);
    auto pattern = SolidPicture(4, 2, kRed);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            pattern->SetPixel(x, y, blue);
    auto tiled = CreateTiledImage(pattern.get(), 10, 3, 1, 1, false);
    ASSERT_NE(tiled, nullptr);
    // Red columns 0-1, blue 2-3, then again from 4 and from row 2.
    EXPECT_EQ(tiled->GetPixel(0, 2), kRed);
    EXPECT_EQ(tiled->GetPixel(3, 0), blue);
    EXPECT_EQ(tiled->GetPixel(4, 1), kRed);
    EXPECT_EQ(tiled->GetPixel(7, 2), blue);
    EXPECT_EQ(tiled->GetPixel(9, 2), kRed);
    // Scaled by 2: a tile of 8 × 4 whose outer columns keep their colours.
    auto scaled = CreateTiledImage(pattern.get(), 20, 5, 2, 2, false);
    EXPECT_EQ(scaled->GetPixel(0, 0), kRed);
    // Column 7 is the last of the first 8-pixel tile and column 8 the first of the next; column 15
    // is 15 - 8 = 7 again, blue. Row 4 starts the second row of tiles.
    EXPECT_EQ(scaled->GetPixel(7, 3), blue);
    EXPECT_EQ(scaled->GetPixel(8, 4), kRed);
    EXPECT_EQ(scaled->GetPixel(15, 0), blue);
}

// The tile's side in float: 10 pixels at 0.7 give a tile of 7, so the
// pattern starts again at column (row) 7, not 6.
TEST(CreateTiledImageTest, ATenPixelPatternAtSevenTenthsTilesEverySevenPixels)
{
    const PfColor blue = PfColor::Rgb(0, 0, 255);
    // One pattern changes colour along x and the other along y, so each scale is tested on its
    // own.
    auto wide = SolidPicture(10, 2, kRed);
    auto tall = SolidPicture(2, 10, kRed);
    for (int i = 5; i < 10; ++i)
        for (int j = 0; j < 2; ++j) {
            wide->SetPixel(i, j, blue);
            tall->SetPixel(j, i, blue);
        }
    // Scaling 10 pixels down to 7 can mix red and blue at the borders, so the stronger channel is
    // compared, not the exact colour.
    const auto bluish = [](PfColor c) { return c.B() > c.R(); };
    // 0.7f is slightly below 0.7. Multiplied by 10 in double it gives 6.9999999, which would be
    // cut to 6; the float product rounds to 7.
    auto across = CreateTiledImage(wide.get(), 16, 2, 0.7f, 1, false);
    ASSERT_NE(across, nullptr);
    EXPECT_TRUE(bluish(across->GetPixel(6, 0))) << "column 6 is the tile's last, blue";
    EXPECT_FALSE(bluish(across->GetPixel(7, 0))) << "column 7 starts the next tile, red";
    EXPECT_FALSE(bluish(across->GetPixel(0, 1)));
    auto down = CreateTiledImage(tall.get(), 2, 16, 1, 0.7f, false);
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(bluish(down->GetPixel(0, 6)));
    EXPECT_FALSE(bluish(down->GetPixel(1, 7)));
}

TEST(CreateTiledImageTest, BadScalesGiveThePlainCanvas)
{
    auto pattern = SolidPicture(2, 2, kRed);
    // Zero, negative, not a number, far too large, and 0.1, which makes the 2-pixel pattern 0.2
    // wide, less than one pixel. Only the horizontal scale is bad, as the vertical one stays 1.
    const float bad[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e30f, 0.1f};
    for (float scale : bad) {
        for (bool fast : {false, true}) {
            auto tiled = CreateTiledImage(pattern.get(), 5, 5, scale, 1, fast);
            ASSERT_NE(tiled, nullptr) << scale;
            // The bare canvas differs by mode: white in fast mode, black in normal mode.
            EXPECT_EQ(tiled->GetPixel(2, 2), fast ? kPfWhite : kPfBlack) << scale;
        }
    }
    // A null pattern is treated differently from a bad scale: there is no canvas at all.
    EXPECT_EQ(CreateTiledImage(nullptr, 5, 5, 1, 1, false), nullptr);
}

// w and h are the canvas expected for a 100 × 50 picture turned by degrees.
struct RotateCase {
    const char* name;
    float degrees;
    int w, h;
};

class RotateImageSizeTest : public ::testing::TestWithParam<RotateCase> {};

TEST_P(RotateImageSizeTest, CanvasJustHoldsTheTurnedPicture)
{
    auto picture = SolidPicture(100, 50, kRed);
    auto turned = RotateImage(picture.get(), GetParam().degrees, 100, 50);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->Width(), GetParam().w);
    EXPECT_EQ(turned->Height(), GetParam().h);
}

// Zero degrees keeps 100 × 50 exactly, while the other turns give one pixel more each way than the
// turned picture: 51 × 101 or 101 × 51. Angles below 0 or above 360 give the size of the same turn
// within the circle.
INSTANTIATE_TEST_SUITE_P(Angles, RotateImageSizeTest,
    ::testing::Values(RotateCase{"Zero", 0, 100, 50}, RotateCase{"Quarter", 90, 51, 101},
        RotateCase{"Half", 180, 101, 51}, RotateCase{"ThreeQuarters", 270, 51, 101},
        RotateCase{"MinusQuarter", -90, 51, 101}, RotateCase{"FullTurnPlusQuarter", 450, 51, 101}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RotateImageTest, QuarterTurnIsClockwiseAndMinusNinetyEqualsTwoSeventy)
{
    auto picture = CodedPicture(6, 4); // red = source x, green = source y
    auto quarter = RotateImage(picture.get(), 90, 6, 4);
    ASSERT_NE(quarter, nullptr);
    // The turned 6 × 4 picture is 4 × 6, and the canvas one more each way. The size is checked
    // fatally because fixed pixels are read below.
    ASSERT_EQ(quarter->Width(), 5);
    ASSERT_EQ(quarter->Height(), 7);
    // Clockwise: the source's top-left ends at the top-right, its top-right
    // at the bottom-right, its bottom-left at the top-left.
    EXPECT_EQ(quarter->GetPixel(4, 0).R(), 0);
    EXPECT_EQ(quarter->GetPixel(4, 0).G(), 0);
    // The corners are whole pixels of the canvas, which is one wider than the
    // turned picture: the last column narrows to the bottom.
    EXPECT_EQ(quarter->GetPixel(3, 6), picture->GetPixel(5, 0));
    EXPECT_EQ(quarter->GetPixel(4, 6), kPfWhite);
    EXPECT_EQ(quarter->GetPixel(0, 0).R(), 0);
    // Green 3 is the source's bottom row and red 0 its left column, so this is its bottom-left
    // pixel.
    EXPECT_EQ(quarter->GetPixel(0, 0).G(), 3);
    auto minus = RotateImage(picture.get(), -90, 6, 4);
    auto plus = RotateImage(picture.get(), 270, 6, 4);
    ASSERT_NE(minus, nullptr);
    EXPECT_TRUE(SamePixels(*minus, *plus));
    // 270: the source's top-right corner comes to the top-left.
    EXPECT_GE(plus->GetPixel(0, 0).R(), 4);
    EXPECT_EQ(plus->GetPixel(0, 0).G(), 0);
}

TEST(RotateImageTest, ZeroDegreesStretchesAndWhiteStaysWhite)
{
    auto picture = SolidPicture(2, 2, kPfWhite);
    picture->SetPixel(0, 0, kRed);
    auto turned = RotateImage(picture.get(), 0, 4, 4);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->Width(), 4);
    // Doubling 2 × 2 to 4 × 4 spreads the red pixel over columns and rows 0 and 1; blending would
    // break the exact match at (1, 1).
    EXPECT_EQ(turned->GetPixel(1, 1), kRed);
    EXPECT_EQ(turned->GetPixel(3, 3), kPfWhite);
}

TEST(RotateImageTest, AnglesThatAreNotNumbersGiveNull)
{
    auto picture = SolidPicture(10, 10, kRed);
    EXPECT_EQ(RotateImage(picture.get(), std::numeric_limits<float>::quiet_NaN(), 10, 10), nullptr);
    EXPECT_EQ(RotateImage(picture.get(), std::numeric_limits<float>::infinity(), 10, 10), nullptr);
    EXPECT_EQ(RotateImage(picture.get(), static_cast<float>(1e300), 10, 10), nullptr); // infinite as a float
    auto huge = RotateImage(picture.get(), 1e30f, 10, 10); // finite: one reduction, no endless loop
    ASSERT_NE(huge, nullptr);
    // At any angle a 10 × 10 picture needs at most its diagonal, 14.14, which rounds up to 15. The
    // turn itself is not checked, as a float this large has no meaningful angle.
    EXPECT_LE(huge->Width(), 15);
    EXPECT_EQ(RotateImage(nullptr, 10, 10, 10), nullptr);
    EXPECT_EQ(RotateImage(picture.get(), 45, 30000, 30000), nullptr);
    EXPECT_EQ(RotateImage(picture.get(), 45, 0, 0), nullptr);
}

TEST(ReplaceBitmapColorTest, OnlyTheExactColourChanges)
{
    PfBitmapHandle bitmap = SolidPicture(3, 1, PfColor::Rgb(192, 192, 192));
    // Blue is one level off the searched colour, so a match with any tolerance would change this
    // pixel as well.
    bitmap->SetPixel(1, 0, PfColor::Rgb(192, 192, 193));
    auto replaced = ReplaceBitmapColor(bitmap, 0xC0C0C0, PfRgb(1, 2, 3), false);
    ASSERT_NE(replaced, nullptr);
    // Without the release flag the caller keeps the original, which the next call uses again.
    EXPECT_NE(bitmap, nullptr);
    EXPECT_EQ(replaced->GetPixel(0, 0), PfColor::Rgb(1, 2, 3));
    EXPECT_EQ(replaced->GetPixel(1, 0), PfColor::Rgb(192, 192, 193));
    auto again = ReplaceBitmapColor(bitmap, 0xC0C0C0, 0, true);
    EXPECT_EQ(bitmap, nullptr) << "released when asked";
    EXPECT_EQ(again->GetPixel(2, 0), kPfBlack);
    // The handle was emptied by the release above, so this is the null-bitmap case.
    EXPECT_EQ(ReplaceBitmapColor(bitmap, 0, 0, true), nullptr);
}

TEST(CopyBitmapIntoTest, TargetBecomesACopy)
{
    PfBitmapHandle source = CodedPicture(5, 3);
    PfBitmapHandle target = SolidPicture(1, 1, kRed);
    CopyBitmapInto(&source, &target);
    ASSERT_NE(target, nullptr);
    // The pixels are equal but the objects differ, so changing one bitmap later does not touch the
    // other. The old 1 × 1 target is replaced, size included.
    EXPECT_NE(target.get(), source.get());
    EXPECT_TRUE(SamePixels(*source, *target));
    // A null pointer on either side makes the call do nothing; the last check shows the target
    // kept its earlier copy.
    CopyBitmapInto(nullptr, &target);
    CopyBitmapInto(&source, nullptr);
    EXPECT_TRUE(SamePixels(*source, *target));
}

} // namespace
