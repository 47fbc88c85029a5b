// Outline regions from pictures (runs, batching, top-down rows) and shadow
// silhouettes.
#include <gtest/gtest.h>

#include "photo/effects/PictureRegions.h"
#include "photo/effects/tests/EffectsTestSupport.h"

namespace {

// The transparent colour handed to CreateRegionFromBitmap below: white pixels stay outside the
// region.
constexpr PfColorRef kWhiteRef = 0xFFFFFFFFu;

std::unique_ptr<PfBitmap> Row(std::initializer_list<PfColor> pixels)
{
    // A picture one pixel high, as wide as the list is long, so that a run can be written out as
    // it looks.
    auto b = PfBitmap::Create(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (PfColor c : pixels)
        b->SetPixel(x++, 0, c);
    return b;
}

TEST(CreateRegionFromBitmapTest, RunsOfTwoOrMorePixels)
{
    const PfColor W = kPfWhite, B = kPfBlack;
    // Nothing to outline gives an empty region, whereas a missing picture gives null, so callers
    // must tell the two apart.
    auto single = CreateRegionFromBitmap(Row({W, B, W}).get(), kWhiteRef, 0);
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->IsEmpty()) << "a one-pixel run is left out";
    auto two = CreateRegionFromBitmap(Row({W, B, B, W}).get(), kWhiteRef, 0);
    EXPECT_EQ(two->Rects(), (std::vector<PfRect>{PfRect{1, 0, 2, 1}}));
    // The first pixel is a run of one and is dropped. The last run touches the right edge, with no
    // transparent pixel after it, so it has to be closed by the end of the row.
    auto atEnd = CreateRegionFromBitmap(Row({B, W, B, B, B}).get(), kWhiteRef, 0);
    EXPECT_EQ(atEnd->Rects(), (std::vector<PfRect>{PfRect{2, 0, 3, 1}}));
    auto white = CreateRegionFromBitmap(SolidPicture(8, 8, W).get(), kWhiteRef, 0);
    ASSERT_NE(white, nullptr);
    EXPECT_TRUE(white->IsEmpty());
    EXPECT_EQ(CreateRegionFromBitmap(nullptr, kWhiteRef, 0), nullptr);
}

TEST(CreateRegionFromBitmapTest, RowsCountFromTheTop)
{
    auto picture = SolidPicture(7, 5, kPfWhite);
    for (int x = 0; x < 7; ++x)
        picture->SetPixel(x, 0, kPfBlack);
    auto region = CreateRegionFromBitmap(picture.get(), kWhiteRef, 0);
    // Read from the bottom up, the black row would land at y = 4 instead of 0.
    EXPECT_EQ(region->Rects(), (std::vector<PfRect>{PfRect{0, 0, 7, 1}}));
}

TEST(CreateRegionFromBitmapTest, ToleranceWidensTheTransparentRange)
{
    auto picture = Row({PfColor::Rgb(250, 250, 250), PfColor::Rgb(250, 250, 250), PfColor::Rgb(200, 250, 250), PfColor::Rgb(200, 250, 250)});
    // With no tolerance 250 does not count as 255, so all four pixels belong to the region.
    auto exact = CreateRegionFromBitmap(picture.get(), kWhiteRef, 0);
    EXPECT_EQ(exact->Area(), 4);
    // The transparent range now begins at 255 - 10 = 245 in each channel. (250, 250, 250) falls
    // inside it; (200, 250, 250) does not, because of its red alone.
    auto loose = CreateRegionFromBitmap(picture.get(), kWhiteRef, PfRgb(10, 10, 10));
    EXPECT_EQ(loose->Rects(), (std::vector<PfRect>{PfRect{2, 0, 2, 1}}));
}

TEST(CreateRegionFromBitmapTest, BatchesOfTwoThousandEqualOneUnion)
{
    // 2001 runs of two black pixels each: one more than a batch holds.
    const int runsPerRow = 23, rows = 87 + 1;
    // Each run takes three columns, two black and one white, so neighbours cannot merge. 23 × 87 =
    // 2001 runs fill 87 rows, and the 88th stays white.
    auto picture = SolidPicture(runsPerRow * 3, rows, kPfWhite);
    std::vector<PfRect> runs;
    for (int y = 0; y < rows && static_cast<int>(runs.size()) < 2001; ++y)
        for (int r = 0; r < runsPerRow && static_cast<int>(runs.size()) < 2001; ++r) {
            picture->SetPixel(3 * r, y, kPfBlack);
            picture->SetPixel(3 * r + 1, y, kPfBlack);
            runs.push_back(PfRect{3 * r, y, 2, 1});
        }
    ASSERT_EQ(runs.size(), 2001u);
    auto region = CreateRegionFromBitmap(picture.get(), kWhiteRef, 0);
    // The expected region is built from all the runs at once, so a run lost or doubled where one
    // batch ends and the next begins would show.
    EXPECT_TRUE(*region == PfRegion::FromRects(runs));
    EXPECT_EQ(region->Area(), 4002);
}

TEST(CreateShadowSilhouetteTest, ReducedShapeInsideMargins)
{
    auto picture = SolidPicture(300, 200, PfColor::Rgb(0, 90, 0));
    auto shadow = CreateShadowSilhouette(picture.get(), nullptr, 3);
    ASSERT_NE(shadow, nullptr);
    // 300 / 3 = 100 columns, plus room for the margins. The shape takes columns 8 to 99, leaving 9
    // on the right, and rows 5 to 66, leaving 5 below.
    EXPECT_EQ(shadow->Width(), 109);
    EXPECT_EQ(shadow->Height(), 72);
    EXPECT_EQ(NonColourBounds(*shadow, kPfWhite), (PfRect{8, 5, 92, 62}));
    EXPECT_EQ(shadow->GetPixel(50, 30), kPfBlack);
}

TEST(CreateShadowSilhouetteTest, WhiteAndBlackOfThePictureLeaveNoShadow)
{
    auto picture = SolidPicture(100, 100, kPfWhite);
    PfGraphics g(*picture);
    g.FillRectangle(PfBrush::Solid(kPfBlack), PfRectF{0, 0, 50, 100});
    g.FillRectangle(PfBrush::Solid(PfColor::Rgb(200, 30, 30)), PfRectF{50, 0, 25, 100});
    // The picture is shrunk from 100 to 92 and moved by 8, so the checked columns 20, 60 and 80
    // come from about 13 (black), 57 (red) and 78 (white).
    auto shadow = CreateShadowSilhouette(picture.get(), nullptr, 1);
    ASSERT_NE(shadow, nullptr);
    // Drawn at (4 + 4, 4 + 4) as 92 × 92 over the 109-wide canvas.
    EXPECT_EQ(shadow->GetPixel(20, 50), kPfWhite) << "black is remapped to white";
    EXPECT_EQ(shadow->GetPixel(80, 50), kPfWhite) << "white is keyed out";
    EXPECT_EQ(shadow->GetPixel(60, 50), kPfBlack) << "other colours turn black";
}

TEST(CreateShadowSilhouetteTest, FromTheRegionScaledDown)
{
    auto picture = SolidPicture(30, 30, kPfWhite);
    // The picture is all white and would give no shadow by itself, so the shape can come just from
    // the region: each number divided by 3 gives (1, 2, 3, 1). The canvas is 30 / 3 = 10 wide,
    // without added margins.
    PfRegion region(PfRect{3, 6, 9, 3});
    auto shadow = CreateShadowSilhouette(picture.get(), &region, 3);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->Width(), 10);
    EXPECT_EQ(NonColourBounds(*shadow, kPfWhite), (PfRect{1, 2, 3, 1}));
}

TEST(CreateShadowSilhouetteTest, DivisorBelowOneCountsAsOne)
{
    auto picture = SolidPicture(40, 20, PfColor::Rgb(9, 9, 9));
    for (int divisor : {0, -4}) {
        // 0 would otherwise be a division by zero and -4 a negative size; both give the 43 × 21
        // canvas of divisor 1.
        auto shadow = CreateShadowSilhouette(picture.get(), nullptr, divisor);
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->Width(), 43);
        EXPECT_EQ(shadow->Height(), 21);
    }
    EXPECT_EQ(CreateShadowSilhouette(nullptr, nullptr, 3), nullptr);
    // 40 / 100 and 20 / 100 are both 0 in whole numbers, so there is nothing to draw on and the
    // result is null.
    EXPECT_EQ(CreateShadowSilhouette(picture.get(), nullptr, 100), nullptr) << "no canvas at all";
}

} // namespace
