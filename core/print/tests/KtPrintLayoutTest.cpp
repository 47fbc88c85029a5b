// How a print area is fitted, cut into pages, counted and marked, and how
// large a 3D picture prints: the numbers worked out by hand from the page.
#include "core/print/KtPrintLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(KtPrintLayoutTest, ScaledAreaOfThirtyByTwentyAtHalfTakesTwoPagesAcross)
{
    // 8 × 10.5 printable inches at 0.5 paper inch per unit: tiles of 16 × 21
    // units; 30 across needs two, 20 down one.
    const KtGeBox2d area(0, 0, 30, 20);
    const auto tiles = KtPrintTiles::Make(area, KtGePoint2d(0, 0), KtGePoint2d(8 / 0.5, 10.5 / 0.5));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->Across(), 2);
    EXPECT_EQ(tiles->Down(), 1);
    const KtGeBox2d first = tiles->Tile(0);
    const KtGeBox2d second = tiles->Tile(1);
    EXPECT_DOUBLE_EQ(first.Min().x, 0);
    EXPECT_DOUBLE_EQ(first.Max().x, 16);
    EXPECT_DOUBLE_EQ(first.Max().y, 21);
    // The second tile starts exactly where the first ends.
    EXPECT_EQ(second.Min().x, first.Max().x);
    EXPECT_DOUBLE_EQ(second.Max().x, 32);
}

TEST(KtPrintLayoutTest, AnAreaEndingATenthOfAMillionthPastATileMakesNoFurtherTile)
{
    const auto tiles = KtPrintTiles::Make(KtGeBox2d(0, 0, 32 + 1e-7, 21 + 1e-7), KtGePoint2d(0, 0), KtGePoint2d(16, 21));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->Across(), 2);
    EXPECT_EQ(tiles->Down(), 1);
    // A millionth beyond does.
    const auto more = KtPrintTiles::Make(KtGeBox2d(0, 0, 32 + 1e-6, 21), KtGePoint2d(0, 0), KtGePoint2d(16, 21));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->Across(), 3);
}

TEST(KtPrintLayoutTest, MarginsMoveTheFirstTileBelowAndLeftOfTheArea)
{
    // A left margin of one inch at 0.5 is 2 units; bottom 0.5 inch is 1 unit.
    const double scale = 0.5;
    const KtGeBox2d area(10, 5, 40, 25);
    const KtGePoint2d corner(area.Min().x - 1.0 / scale, area.Min().y - 0.5 / scale);
    const auto tiles = KtPrintTiles::Make(area, corner, KtGePoint2d(16, 21));
    ASSERT_TRUE(tiles);
    EXPECT_DOUBLE_EQ(tiles->Tile(0).Min().x, 8);
    EXPECT_DOUBLE_EQ(tiles->Tile(0).Min().y, 4);
    // Tiles begin at 8, 24 and 40: the area ends at 40 exactly, so two.
    EXPECT_EQ(tiles->Across(), 2);
    EXPECT_EQ(tiles->Down(), 1);
}

TEST(KtPrintLayoutTest, RowsGoBottomUpAndLeftToRight)
{
    const auto tiles = KtPrintTiles::Make(KtGeBox2d(0, 0, 25, 25), KtGePoint2d(0, 0), KtGePoint2d(10, 10));
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->Count(), 9);
    struct Case {
        int index;
        double x, y;
        bool left, right, below, above;
    };
    const Case cases[] = {
        {0, 0, 0, false, true, false, true},
        {1, 10, 0, true, true, false, true},
        {2, 20, 0, true, false, false, true},
        {3, 0, 10, false, true, true, true},
        {8, 20, 20, true, false, true, false},
    };
    for (const Case& c : cases) {
        const KtGeBox2d box = tiles->Tile(c.index);
        EXPECT_DOUBLE_EQ(box.Min().x, c.x) << c.index;
        EXPECT_DOUBLE_EQ(box.Min().y, c.y) << c.index;
        const auto on = tiles->Continues(c.index);
        EXPECT_EQ(on.left, c.left) << c.index;
        EXPECT_EQ(on.right, c.right) << c.index;
        EXPECT_EQ(on.below, c.below) << c.index;
        EXPECT_EQ(on.above, c.above) << c.index;
    }
}

TEST(KtPrintLayoutTest, UnsoundTilingsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        KtGeBox2d area;
        KtGePoint2d size;
    };
    const Case cases[] = {
        {"zero tile", KtGeBox2d(0, 0, 10, 10), KtGePoint2d(0, 1)},
        {"negative tile", KtGeBox2d(0, 0, 10, 10), KtGePoint2d(-1, 1)},
        {"nan tile", KtGeBox2d(0, 0, 10, 10), KtGePoint2d(nan, 1)},
        {"nan area", KtGeBox2d(0, 0, nan, 10), KtGePoint2d(1, 1)},
        {"infinite area", KtGeBox2d(0, 0, inf, 10), KtGePoint2d(1, 1)},
        // 1e300 units at one unit a page: far beyond 32 bits of pages.
        {"beyond 32 bits across", KtGeBox2d(0, 0, 1e300, 10), KtGePoint2d(1, 1)},
        // Each within 32 bits, their product not.
        {"beyond 32 bits in all", KtGeBox2d(0, 0, 100000, 100000), KtGePoint2d(1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(KtPrintTiles::Make(c.area, KtGePoint2d(0, 0), c.size)) << c.name;
}

TEST(KtPrintLayoutTest, StepCountCountsTheStepsBeginningBeforeTheEnd)
{
    struct Case {
        double start, end, step;
        int count;
    };
    const Case cases[] = {
        {0, 30, 16, 2}, {0, 32, 16, 2}, {0, 32.000002, 16, 3}, {0, 0, 16, 1}, {-2, 30, 16, 2}, {-2, 30.1, 16, 3},
        {5, 4, 1, 1}, // an area that ends before it starts prints one page
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtPrintStepCount(c.start, c.end, c.step, 1e-6), c.count) << c.start << " " << c.end;
}

TEST(KtPrintLayoutTest, FittingWidensTheMarginsAcrossTheSlack)
{
    // A 20 × 10 area on an 8 × 10 page: the area is wider, so the scale is
    // 8 / 20 = 0.4 and the 10 - 4 = 6 inches of height are shared below and
    // above.
    KtPrintMargins margins{0.25, 0.25, 0.25, 0.25};
    auto scale = KtPrintFit(KtGePoint2d(20, 10), KtGePoint2d(8, 10), margins);
    ASSERT_TRUE(scale);
    EXPECT_DOUBLE_EQ(*scale, 0.4);
    EXPECT_DOUBLE_EQ(margins.left, 0.25);
    EXPECT_DOUBLE_EQ(margins.right, 0.25);
    EXPECT_DOUBLE_EQ(margins.bottom, 3.25);
    EXPECT_DOUBLE_EQ(margins.top, 3.25);

    // A 10 × 20 area on a 10 × 8 page: scale 8 / 20, 10 - 4 = 6 across.
    KtPrintMargins across;
    scale = KtPrintFit(KtGePoint2d(10, 20), KtGePoint2d(10, 8), across);
    ASSERT_TRUE(scale);
    EXPECT_DOUBLE_EQ(*scale, 0.4);
    EXPECT_DOUBLE_EQ(across.left, 3);
    EXPECT_DOUBLE_EQ(across.right, 3);
    EXPECT_DOUBLE_EQ(across.bottom, 0);

    // The same aspect: no slack.
    KtPrintMargins same;
    scale = KtPrintFit(KtGePoint2d(16, 20), KtGePoint2d(8, 10), same);
    ASSERT_TRUE(scale);
    EXPECT_DOUBLE_EQ(*scale, 0.5);
    EXPECT_DOUBLE_EQ(same.left + same.right + same.bottom + same.top, 0);
}

TEST(KtPrintLayoutTest, APageWithoutWidthOrHeightFitsNothing)
{
    KtPrintMargins margins;
    EXPECT_FALSE(KtPrintFit(KtGePoint2d(10, 10), KtGePoint2d(0, 8), margins));
    EXPECT_FALSE(KtPrintFit(KtGePoint2d(10, 10), KtGePoint2d(8, 0), margins));
    EXPECT_FALSE(KtPrintFit(KtGePoint2d(10, 10), KtGePoint2d(std::nan(""), 8), margins));
    EXPECT_DOUBLE_EQ(margins.left + margins.bottom, 0);
}

TEST(KtPrintLayoutTest, ContinuationMarksStandWhereTheAreaGoesOn)
{
    // A middle tile of a 3 × 3 job: every corner has both strokes.
    KtPrintTiles::Beyond all{true, true, true, true};
    auto strokes = KtPrintContinuationMarks(999, 799, 20, all);
    EXPECT_EQ(strokes.size(), 8u);
    // The bottom-left tile of a 2 × 2 job: the area goes on right and above.
    KtPrintTiles::Beyond corner{false, true, false, true};
    strokes = KtPrintContinuationMarks(999, 799, 20, corner);
    ASSERT_EQ(strokes.size(), 4u);
    // Top-left: a horizontal stroke to the right (above); top-right: vertical
    // down (right) and horizontal to the left (above); bottom-right: vertical up.
    EXPECT_EQ(strokes[0].x1, 0);
    EXPECT_EQ(strokes[0].x2, 20);
    EXPECT_EQ(strokes[0].y2, 0);
    EXPECT_EQ(strokes[1].x1, 999);
    EXPECT_EQ(strokes[1].y2, 20);
    EXPECT_EQ(strokes[2].x2, 979);
    EXPECT_EQ(strokes[3].y1, 799);
    EXPECT_EQ(strokes[3].y2, 779);
    // One page: no marks.
    EXPECT_TRUE(KtPrintContinuationMarks(999, 799, 20, {}).empty());
}

TEST(KtPrintLayoutTest, AViewOfAspectTwoOnALandscapeAreaPrintsTenByFive)
{
    // 10 × 7.5 inches at 300 pixels an inch.
    const auto picture = KtPrintPictureSize(3000, 2250, 2.0, 300, 300);
    ASSERT_TRUE(picture);
    EXPECT_DOUBLE_EQ(picture->width, 3000);
    EXPECT_DOUBLE_EQ(picture->height, 1500);
    // 10 × 5 inches at 120 pixels an inch.
    EXPECT_EQ(picture->pixelsX, 1200);
    EXPECT_EQ(picture->pixelsY, 600);
    // A tall view on the same area keeps the height.
    const auto tall = KtPrintPictureSize(3000, 2250, 0.5, 300, 300);
    ASSERT_TRUE(tall);
    EXPECT_DOUBLE_EQ(tall->width, 1125);
    EXPECT_DOUBLE_EQ(tall->height, 2250);
}

TEST(KtPrintLayoutTest, APictureHasAtMostTwentySixHundredSquaredPixels)
{
    // 40 × 30 inches at 120 an inch would be 4800 × 3600; shrunk by
    // 2600 / sqrt(4800 × 3600) on each axis: 3002.2 × 2251.7.
    const auto picture = KtPrintPictureSize(40 * 100, 30 * 100, 4.0 / 3.0, 100, 100);
    ASSERT_TRUE(picture);
    const double shrink = 2600 / std::sqrt(4800.0 * 3600.0);
    EXPECT_EQ(picture->pixelsX, int(4800 * shrink));
    EXPECT_EQ(picture->pixelsY, int(3600 * shrink));
    EXPECT_LE(double(picture->pixelsX) * picture->pixelsY, 6760000.0);
    EXPECT_FALSE(KtPrintPictureSize(3000, 2250, 2.0, 0, 300));
    EXPECT_FALSE(KtPrintPictureSize(0, 2250, 2.0, 300, 300));
    EXPECT_FALSE(KtPrintPictureSize(3000, 2250, std::nan(""), 300, 300));
}

} // namespace
