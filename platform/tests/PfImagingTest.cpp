// The imaging layer: bitmaps and their size limit, the quality table, image
// attributes, drawing, pens with custom caps, regions and their data blocks,
// and the DIB header bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/PfBitmap.h"
#include "platform/PfDib.h"
#include "platform/PfGraphics.h"
#include "platform/PfImage.h"
#include "platform/PfRegion.h"

namespace {

// Sizes must be ones that Create accepts, since its result is used without a check for null.
std::unique_ptr<PfBitmap> Filled(int w, int h, PfColor c, PfPixelFormat f = PfPixelFormat::Rgb24)
{
    auto b = PfBitmap::Create(w, h, f);
    PfGraphics g(*b);
    g.Clear(c);
    return b;
}

TEST(PfBitmapTest, SizesOutsideTheLimitGiveNoBitmap)
{
    EXPECT_EQ(PfBitmap::Create(0, 0), nullptr);
    EXPECT_EQ(PfBitmap::Create(-1, 5), nullptr);
    EXPECT_EQ(PfBitmap::Create(30000, 30000), nullptr);
    // 2^27 pixels in a single row are twice the 2^26 of 8192 by 8192, so a long thin shape is
    // refused as well.
    EXPECT_EQ(PfBitmap::Create(1 << 27, 1), nullptr);
    EXPECT_TRUE(PfBitmap::SizeAllowed(8192, 8192));
    EXPECT_FALSE(PfBitmap::SizeAllowed(8193, 8192));
}

TEST(PfBitmapTest, NewBitmapsAreBlackAndPixelsRoundTrip)
{
    auto rgb = PfBitmap::Create(3, 2);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetPixel(2, 1), kPfBlack);
    EXPECT_EQ(rgb->BitsPerPixel(), 24);
    rgb->SetPixel(1, 1, PfColor(128, 10, 20, 30)); // a 24-bit bitmap keeps no alpha
    EXPECT_EQ(rgb->GetPixel(1, 1), PfColor::Rgb(10, 20, 30));
    // Reading outside the bitmap gives the all-zero colour, with alpha 0, and not the opaque black
    // of a new 24-bit pixel.
    EXPECT_EQ(rgb->GetPixel(5, 5), PfColor(0u));

    auto argb = PfBitmap::Create(2, 2, PfPixelFormat::Argb32);
    EXPECT_EQ(argb->GetPixel(0, 0), PfColor(0u));
    argb->SetPixel(0, 0, PfColor(255, 200, 100, 50));
    argb->SetPixel(1, 0, PfColor(128, 255, 0, 128));
    EXPECT_EQ(argb->GetPixel(0, 0), PfColor(255, 200, 100, 50));
    const PfColor half = argb->GetPixel(1, 0);
    EXPECT_EQ(half.A(), 128);
    EXPECT_EQ(half.R(), 255);
    // The slack of one allows for storage that multiplies colour by alpha: 128 * 128 / 255 rounds
    // to 64, and 64 * 255 / 128 is 127.5.
    EXPECT_NEAR(half.B(), 128, 1);
    // Made opaque, a translucent pixel is its colour over black.
    auto flat = argb->Clone(PfRect{0, 0, 2, 2}, PfPixelFormat::Rgb24);
    // 255 at alpha 128 over black is 255 * 128 / 255 = 128.
    EXPECT_EQ(flat->GetPixel(1, 0).R(), 128);
}

TEST(PfBitmapTest, CloneOfARectangleCutsAtTheEdges)
{
    auto b = PfBitmap::Create(4, 4);
    b->SetPixel(3, 3, kPfWhite);
    // The rectangle reaches two pixels past the right and bottom edges. The clone keeps the full 4
    // by 4 size, source pixel (3, 3) lands at (1, 1), and the part without a source is black.
    auto part = b->Clone(PfRect{2, 2, 4, 4}, PfPixelFormat::Rgb24);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Width(), 4);
    EXPECT_EQ(part->GetPixel(1, 1), kPfWhite);
    EXPECT_EQ(part->GetPixel(3, 3), kPfBlack);
}

TEST(PfBitmapTest, LockedPixelsSeeAndChangeTheBitmap)
{
    auto b = Filled(4, 3, PfColor::Rgb(1, 2, 3));
    {
        // The rectangle is cut to the bitmap, leaving 3 by 2 pixels from (1, 1). The inner block
        // ends the lock before the bitmap is read back.
        PfLockedPixels lock(*b, PfRect{1, 1, 10, 10}, true);
        EXPECT_EQ(lock.Rect(), (PfRect{1, 1, 3, 2}));
        EXPECT_EQ(lock.Get(0, 0), PfColor::Rgb(1, 2, 3));
        // Rows and columns count from the locked rectangle, so row 1, column 2 is (3, 2) in the
        // bitmap. The word holds alpha, red, green and blue from the top byte down.
        lock.Row(1)[2] = 0xFF0A0B0Cu;
    }
    EXPECT_EQ(b->GetPixel(3, 2), PfColor::Rgb(10, 11, 12));
}

TEST(PfBitmapTest, PlainImagesConvertBothWays)
{
    PfImage image(2, 1, PfRgba::Opaque(9, 8, 7));
    image.SetPixel(1, 0, PfRgba{255, 0, 0, 0});
    auto b = PfBitmap::FromImage(image, PfPixelFormat::Argb32);
    EXPECT_EQ(b->GetPixel(0, 0), PfColor::Rgb(9, 8, 7));
    EXPECT_EQ(b->GetPixel(1, 0).A(), 0);
    EXPECT_EQ(b->ToImage().Pixel(0, 0), PfRgba::Opaque(9, 8, 7));
}

// Whole pictures cross between the two forms as their pixels do one by one:
// both formats, opaque, half and fully transparent pixels, a wide and a tall
// picture (rows of their own length).
TEST(PfBitmapTest, ImagesConvertAsTheirPixelsDo)
{
    const PfRgba kinds[] = {PfRgba::Opaque(9, 8, 7), PfRgba{200, 100, 50, 128}, PfRgba{255, 0, 0, 0},
                            PfRgba{1, 254, 127, 255}, PfRgba{30, 60, 90, 1}};
    for (const PfPixelFormat format : {PfPixelFormat::Rgb24, PfPixelFormat::Argb32})
        for (const auto& [w, h] : {std::pair{7, 3}, std::pair{3, 7}}) {
            SCOPED_TRACE(testing::Message() << (format == PfPixelFormat::Rgb24 ? "24-bit " : "32-bit ") << w << " x " << h);
            PfImage image(w, h);
            // The step of two per row makes neighbouring rows start with different kinds of pixel,
            // so a wrong row length can't go unnoticed.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.SetPixel(x, y, kinds[(x + 2 * y) % 5]);
            const auto whole = PfBitmap::FromImage(image, format);
            const auto byPixel = PfBitmap::Create(w, h, format);
            ASSERT_TRUE(whole && byPixel);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const PfRgba p = image.Pixel(x, y);
                    byPixel->SetPixel(x, y, PfColor(p.a, p.r, p.g, p.b));
                }
            const PfImage back = whole->ToImage();
            ASSERT_EQ(back.Width(), w);
            ASSERT_EQ(back.Height(), h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Compares the stored words, which is stricter than comparing the colours read
                    // from them.
                    EXPECT_EQ(whole->Row(y)[x], byPixel->Row(y)[x]) << x << ", " << y;
                    const PfColor c = whole->GetPixel(x, y);
                    // The expected value is what the bitmap holds, not the source image: the
                    // 24-bit format has dropped alpha, and translucent colours may have been
                    // rounded.
                    EXPECT_EQ(back.Pixel(x, y), (PfRgba{c.R(), c.G(), c.B(), c.A()})) << x << ", " << y;
                }
        }
}

// ---- Quality table --------------------------------------------------------------

TEST(PfQualityTableTest, EveryPlatformNumberHasOneRow)
{
    // The count is the number of values of a kind, running from 0 without gaps.
    struct Row {
        PfQualityKind kind;
        int count;
    } kinds[] = {{PfQualityKind::Interpolation, 8}, {PfQualityKind::Smoothing, 6}, {PfQualityKind::CompositingQuality, 5},
        {PfQualityKind::CompositingMode, 2}, {PfQualityKind::PixelOffset, 5}};
    for (const Row& row : kinds) {
        for (int v = 0; v < row.count; ++v)
            EXPECT_EQ(PfQualityLookup(row.kind, v).value, v);
        EXPECT_EQ(PfQualityLookup(row.kind, 99).value, 0) << "unknown values act as the default";
    }
    // The loops above show that each number has a row; matching the sum 8 + 6 + 5 + 2 + 5 = 26
    // shows that the table holds no further ones.
    int total = 0;
    for (const Row& row : kinds)
        total += row.count;
    EXPECT_EQ(PfQualityTable().size(), static_cast<size_t>(total));
}

TEST(PfQualityTableTest, ModesMapOntoTheDrawingLibrary)
{
    using K = PfQualityKind;
    EXPECT_EQ(PfQualityLookup(K::Interpolation, 5).filter, PfFilter::Nearest);
    EXPECT_EQ(PfQualityLookup(K::Interpolation, 6).filter, PfFilter::Good);
    EXPECT_EQ(PfQualityLookup(K::Interpolation, 7).filter, PfFilter::Best);
    EXPECT_EQ(PfQualityLookup(K::Interpolation, 1).filter, PfFilter::Bilinear);
    EXPECT_EQ(PfQualityLookup(K::Smoothing, 3).antialias, PfAntialias::None);
    EXPECT_EQ(PfQualityLookup(K::Smoothing, 4).antialias, PfAntialias::Gray);
    EXPECT_EQ(PfQualityLookup(K::Smoothing, 2).antialias, PfAntialias::Good);
    EXPECT_EQ(PfQualityLookup(K::CompositingMode, 1).op, PfOperator::Source);
    EXPECT_STREQ(PfQualityLookup(K::PixelOffset, 2).name, "HighQuality");
}

// ---- Image attributes and drawing ---------------------------------------------

TEST(PfImageAttributesTest, KeyThenRemapThenMatrix)
{
    PfImageAttributes a;
    // Low and high bounds are equal, so white alone is keyed. Their top byte is zero, yet opaque
    // white matches below: alpha takes no part in the comparison.
    a.SetColorKey(PfColor(0x00FFFFFFu), PfColor(0x00FFFFFFu));
    const PfColorMap map[] = {{kPfBlack, kPfWhite}};
    a.SetRemapTable(map);
    PfColorMatrix zero{};
    for (auto& row : zero.m)
        for (float& v : row)
            v = 0;
    // With all else zero, this entry passes alpha through while the colour becomes black.
    zero.m[3][3] = 1;
    a.SetColorMatrix(zero);
    EXPECT_EQ(a.Apply(kPfWhite).A(), 0);                          // keyed out
    // This result fixes the order. Had the key run after the remap, the new white would be
    // transparent; had the matrix run on the remapped colour, it would be black again.
    EXPECT_EQ(a.Apply(kPfBlack), kPfWhite);                       // remapped, matrix not applied
    EXPECT_EQ(a.Apply(PfColor(200, 10, 90, 250)), PfColor(200, 0, 0, 0)); // matrix: black, alpha kept
}

TEST(PfImageAttributesTest, MatrixClampsAndGammaBends)
{
    PfImageAttributes a;
    PfColorMatrix m;
    // Row 4 is added to the result, in units of the full range: 0.2 * 255 = 51. Red 250 would
    // reach 301 and is clamped to 255, while green 100 doubles to 200.
    m.m[4][0] = 0.2f;  // red + 51 levels
    m.m[1][1] = 2.0f;  // green doubled
    a.SetColorMatrix(m);
    EXPECT_EQ(a.Apply(PfColor::Rgb(250, 100, 7)), PfColor::Rgb(255, 200, 7));
    PfImageAttributes g;
    EXPECT_FALSE(g.SetGamma(0));
    EXPECT_FALSE(g.SetGamma(NAN));
    ASSERT_TRUE(g.SetGamma(2));
    // The ends of the range are fixed points of a gamma curve. In between, (128 / 255)^2 * 255 is
    // about 64.3, giving 64.
    EXPECT_EQ(g.Apply(PfColor::Rgb(255, 128, 0)), PfColor::Rgb(255, 64, 0));
}

TEST(PfGraphicsTest, NearestStretchAndColourKeyOverTheCanvas)
{
    auto src = PfBitmap::Create(2, 1);
    src->SetPixel(0, 0, PfColor::Rgb(255, 0, 0));
    src->SetPixel(1, 0, kPfWhite);
    auto dst = Filled(4, 2, PfColor::Rgb(0, 0, 255));
    PfGraphics g(*dst);
    // Mode 5 is nearest-neighbour, which keeps colours unmixed, so the exact comparisons below
    // hold at the border of the two pixels.
    g.SetInterpolationMode(5);
    PfImageAttributes key;
    key.SetColorKey(PfColor(0x00FFFFFFu), PfColor(0x00FFFFFFu));
    // The source is doubled in both directions: its red pixel covers columns 0 and 1, its white
    // one columns 2 and 3.
    g.DrawImage(*src, PfRectF{0, 0, 4, 2}, PfRect{0, 0, 2, 1}, &key);
    EXPECT_EQ(dst->GetPixel(0, 0), PfColor::Rgb(255, 0, 0));
    EXPECT_EQ(dst->GetPixel(1, 1), PfColor::Rgb(255, 0, 0));
    EXPECT_EQ(dst->GetPixel(2, 0), PfColor::Rgb(0, 0, 255)) << "white keyed out: the canvas shows";
    EXPECT_EQ(dst->GetPixel(3, 1), PfColor::Rgb(0, 0, 255));
}

TEST(PfGraphicsTest, DrawingOntoItselfReadsTheOldPixels)
{
    auto b = PfBitmap::Create(4, 1);
    for (int x = 0; x < 4; ++x)
        b->SetPixel(x, 0, PfColor::Rgb(static_cast<uint8_t>(x * 10), 0, 0));
    PfGraphics g(*b);
    g.SetInterpolationMode(5);
    // Shift right by one: without a copy the first pixel would smear along.
    g.DrawImage(*b, PfRectF{1, 0, 3, 1}, PfRect{0, 0, 3, 1});
    // The row 0, 10, 20, 30 becomes 0, 0, 10, 20. Copying left to right in place would spread the
    // first 0 over all of it.
    EXPECT_EQ(b->GetPixel(1, 0).R(), 0);
    EXPECT_EQ(b->GetPixel(2, 0).R(), 10);
    EXPECT_EQ(b->GetPixel(3, 0).R(), 20);
}

TEST(PfGraphicsTest, ParallelogramOfAQuarterTurn)
{
    auto src = PfBitmap::Create(2, 1);
    src->SetPixel(0, 0, PfColor::Rgb(255, 0, 0));
    src->SetPixel(1, 0, PfColor::Rgb(0, 255, 0));
    auto dst = Filled(1, 2, kPfWhite);
    PfGraphics g(*dst);
    g.SetInterpolationMode(5);
    // Clockwise on screen: the top-left goes to the top-right corner (1, 0),
    // the top-right to the bottom-right (1, 2), the bottom-left to (0, 0).
    const PfPointF points[3] = {{1, 0}, {1, 2}, {0, 0}};
    // The three points say where the top-left, top-right and bottom-left corners of the source go.
    // Its x axis then runs down the screen, so the 2 by 1 strip fills a 1 by 2 canvas with red on
    // top.
    g.DrawImage(*src, points, PfRect{0, 0, 2, 1});
    EXPECT_EQ(dst->GetPixel(0, 0), PfColor::Rgb(255, 0, 0));
    EXPECT_EQ(dst->GetPixel(0, 1), PfColor::Rgb(0, 255, 0));
}

TEST(PfGraphicsTest, TextureBrushTilesOrClamps)
{
    auto tile = PfBitmap::Create(2, 1);
    tile->SetPixel(0, 0, PfColor::Rgb(255, 0, 0));
    tile->SetPixel(1, 0, PfColor::Rgb(0, 0, 255));
    for (PfWrapMode mode : {PfWrapMode::Tile, PfWrapMode::Clamp}) {
        auto dst = Filled(5, 2, kPfWhite);
        PfGraphics g(*dst);
        // Here tile is still the bitmap from outside the loop. The flag of the same name hides it
        // from the next line on, so this call has to stay above it.
        g.FillRectangle(PfBrush::Texture(*tile, mode), PfRectF{0, 0, 5, 2});
        const bool tile = mode == PfWrapMode::Tile;
        EXPECT_EQ(dst->GetPixel(1, 0), PfColor::Rgb(0, 0, 255));
        // Tiled, column 4 wraps to 4 mod 2 = 0, the red pixel. Clamped, nothing is painted outside
        // the 2 by 1 texture and the canvas stays white.
        EXPECT_EQ(dst->GetPixel(4, 0), tile ? PfColor::Rgb(255, 0, 0) : kPfWhite);
        EXPECT_EQ(dst->GetPixel(1, 1), tile ? PfColor::Rgb(0, 0, 255) : kPfWhite);
    }
}

TEST(PfGraphicsTest, CustomEndCapCoversTheTipAndTheLineStopsShort)
{
    PfPath arrow;
    // The tip is at the origin and the body lies at negative y, behind it. Cap units grow with the
    // pen: at width 2 the base is 4 back from the tip and reaches 4 to each side.
    const PfPointF tri[3] = {{-2, -2}, {0, 0}, {2, -2}}; // x across, y along the line
    arrow.AddPolygon(tri);
    PfCustomLineCap cap(arrow, PfLineCap::Flat, 2);
    PfPen pen(PfColor::Rgb(0, 0, 0), 2);
    pen.SetCustomEndCap(cap);
    ASSERT_NE(pen.CustomEndCap(), nullptr);
    EXPECT_EQ(pen.CustomStartCap(), nullptr);
    auto dst = Filled(40, 20, kPfWhite);
    PfGraphics g(*dst);
    // The line covers rows 9 and 10, as it is 2 wide around y = 10. A black pixel in row 8 can
    // therefore come just from the cap.
    g.DrawLine(pen, PfPointF{2, 10}, PfPointF{30, 10});
    EXPECT_EQ(dst->GetPixel(10, 10), kPfBlack);             // the line
    EXPECT_EQ(dst->GetPixel(27, 8), kPfBlack) << "the cap is 8 wide at 4 back from the tip";
    EXPECT_EQ(dst->GetPixel(10, 7), kPfWhite);              // beside the line
    EXPECT_EQ(dst->GetPixel(33, 10), kPfWhite);             // beyond the tip
}

TEST(PfMatrixTest, OrderOfCombination)
{
    PfMatrix m;
    m.Scale(2, 2);
    m.Translate(10, 0, PfMatrixOrder::Append); // scale first, then move
    // (1, 1) is scaled to (2, 2) and then moved to (12, 2). Prepended below, the move comes first:
    // (11, 1), then scaled to (22, 2).
    EXPECT_EQ(m.Transform(PfPointF{1, 1}), (PfPointF{12, 2}));
    PfMatrix p;
    p.Scale(2, 2);
    p.Translate(10, 0, PfMatrixOrder::Prepend); // move first, then scale
    EXPECT_EQ(p.Transform(PfPointF{1, 1}), (PfPointF{22, 2}));
    PfMatrix r;
    r.Rotate(90);
    const PfPointF q = r.Transform(PfPointF{1, 0});
    // The slack is needed because the cosine of 90 degrees in radians isn't exactly zero in
    // floating point.
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.y, 1, 1e-6);
}

// ---- Regions ----------------------------------------------------------------------

TEST(PfRegionTest, UnionBoundsAndContainment)
{
    PfRegion r;
    EXPECT_TRUE(r.IsEmpty());
    r.Union(PfRect{0, 0, 2, 1});
    r.Union(PfRect{1, 0, 2, 1});
    r.Union(PfRect{5, 5, 0, 3}); // no area: left out
    EXPECT_EQ(r.Bounds(), (PfRect{0, 0, 3, 1}));
    // The rectangles overlap in one pixel, which counts once: 2 + 2 - 1 = 3.
    EXPECT_EQ(r.Area(), 3);
    EXPECT_TRUE(r.Contains(2, 0));
    // The right edge isn't part of the region: x runs from 0 to 2.
    EXPECT_FALSE(r.Contains(3, 0));
    const PfRect two[2] = {{0, 0, 2, 1}, {2, 0, 1, 1}};
    // Regions are equal when they cover the same pixels, even if built from different rectangles.
    EXPECT_EQ(PfRegion::FromRects(two), r);
}

TEST(PfRegionTest, ScaleRoundsCornersAndRefusesBadFactors)
{
    PfRegion r(PfRect{3, 6, 9, 3});
    ASSERT_TRUE(r.Scale(1.0 / 3, 1.0 / 3));
    // The corners (3, 6) and (12, 9) become (1, 2) and (4, 3), and the size follows from them.
    // Rounding is needed since 1.0 / 3 is inexact.
    EXPECT_EQ(r.Bounds(), (PfRect{1, 2, 3, 1}));
    EXPECT_FALSE(r.Scale(0, 1));
    EXPECT_FALSE(r.Scale(NAN, 1));
    EXPECT_FALSE(r.Scale(1e30, 1));
    // A refused factor has to leave the region as it was.
    EXPECT_EQ(r.Bounds(), (PfRect{1, 2, 3, 1}));
}

TEST(PfRegionTest, CoordinatesStayWithinTheLimit)
{
    // Two rectangles far apart: the bounds of their union must still fit.
    const PfRect far[2] = {{-(1 << 30) - 50, 0, 100, 1}, {(1 << 30) - 50, 0, 100, 1}};
    const PfRegion r = PfRegion::FromRects(far);
    const PfRect b = r.Bounds();
    EXPECT_EQ(b.x, -kPfRegionLimit);
    // Summed in 64 bits, so the check itself can't overflow.
    EXPECT_EQ(int64_t{b.x} + b.width, kPfRegionLimit);
    PfRegion wide;
    // Cut at the right limit, this rectangle already spans the whole permitted width. The second
    // one starts at 0 and adds nothing, so a single rectangle remains.
    wide.Union(PfRect{-kPfRegionLimit, 0, INT32_MAX, 1});
    wide.Union(PfRect{0, 0, INT32_MAX, 1});
    EXPECT_EQ(wide.Rects().size(), 1u);
    EXPECT_EQ(wide.Rects()[0].width, 2 * kPfRegionLimit);
    std::vector<uint8_t> block = PfRegionToRgnData(PfRegion(PfRect{0, 0, 1, 1}));
    // After the 32-byte header each rectangle has left, top, right and bottom at four bytes each,
    // so offset 8 is the right edge. The new value 0x50000000 lies above 2^30.
    block[32 + 8] = 0, block[32 + 9] = 0, block[32 + 10] = 0, block[32 + 11] = 0x50; // right = 2^30 + ...
    EXPECT_FALSE(PfRegionFromRgnData(block).has_value());
}

TEST(PfRegionTest, DataBlockRoundTripAndRefusals)
{
    PfRegion r;
    r.Union(PfRect{1, 2, 3, 1});
    r.Union(PfRect{0, 5, 1, 1});
    const std::vector<uint8_t> block = PfRegionToRgnData(r);
    ASSERT_EQ(block.size(), 32u + 2 * 16);
    // Four little-endian words: the header size 32, the type 1 for rectangles, the count 2 and a
    // zero size field.
    const uint8_t head[16] = {32, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(head, head + 16, block.begin()));
    // The bounds follow at byte 16 as left, top, right, bottom. The bottom is 5 + 1 = 6, an edge
    // and not a height.
    EXPECT_EQ(block[16], 0);  // bounds left
    EXPECT_EQ(block[28], 6);  // bounds bottom
    const auto back = PfRegionFromRgnData(block);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, r);

    // Each refusal starts again from the good block, so no earlier damage can be the cause.
    std::vector<uint8_t> bad = block;
    bad[8] = 3; // one rectangle more than the bytes hold
    EXPECT_FALSE(PfRegionFromRgnData(bad).has_value());
    bad = block;
    bad[0] = 40;
    EXPECT_FALSE(PfRegionFromRgnData(bad).has_value());
    bad = block;
    bad[32 + 8] = 0; // right 0 < left 1
    EXPECT_FALSE(PfRegionFromRgnData(bad).has_value());
    // One byte short of the header itself.
    EXPECT_FALSE(PfRegionFromRgnData(std::span<const uint8_t>(block.data(), 31)).has_value());
}

// ---- DIB header bytes ---------------------------------------------------------------

TEST(PfDibTest, InfoHeaderBytesByHand)
{
    // The fields use different bytes, so a wrong byte order or a swapped field shows. The height
    // of -2 must come out as FE FF FF FF, in two's complement.
    PfDibInfoHeader h;
    h.biSize = 40;
    h.biWidth = 0x0102;
    h.biHeight = -2;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biSizeImage = 0x030201;
    uint8_t bytes[40];
    PfWriteDibInfoHeader(h, bytes);
    const uint8_t expected[40] = {40, 0, 0, 0, 0x02, 0x01, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 24, 0, 0, 0, 0, 0,
        0x01, 0x02, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(bytes, bytes + 40, expected));
    // The reader returns an optional, so an empty result fails this comparison too.
    EXPECT_EQ(PfReadDibInfoHeader(std::span<const uint8_t>(bytes, 40)), h);
    EXPECT_FALSE(PfReadDibInfoHeader(std::span<const uint8_t>(bytes, 39)).has_value());
    // All 40 bytes are there, but a size field of 12 announces another kind of header and is
    // refused.
    bytes[0] = 12;
    EXPECT_FALSE(PfReadDibInfoHeader(std::span<const uint8_t>(bytes, 40)).has_value());
}

TEST(PfDibTest, RowBytesInSixtyFourBits)
{
    // Bits are rounded up to whole 32-bit words: 24 bits fill one word, 4 bytes, while 33 bits
    // need two, 8 bytes.
    EXPECT_EQ(PfDibRowBytes(1, 24), 4u);
    EXPECT_EQ(PfDibRowBytes(3, 1), 4u);
    EXPECT_EQ(PfDibRowBytes(33, 1), 8u);
    // The number of bits here is far beyond 32 bits, so the product must be formed in 64; a
    // wrapped one would give a row that is much too small.
    EXPECT_EQ(PfDibRowBytes(0x7FFFFFFF, 64), ((0x7FFFFFFFull * 64 + 31) >> 5) << 2);
    EXPECT_EQ(PfDibRowBytes(0, 24), 0u);
    EXPECT_EQ(PfDibRowBytes(5, 0), 0u);
}

} // namespace

// The difference operator stands in for the inverting raster operations:
// white inverts what lies beneath, and the same figure twice leaves nothing.
TEST(PfGraphicsTest, DifferenceWithWhiteInvertsAndTwiceRestores)
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(4, 1, PfPixelFormat::Argb32);
    b->SetPixel(0, 0, PfColor::Rgb(10, 20, 30));
    b->SetPixel(1, 0, PfColor::Rgb(255, 255, 255));
    b->SetPixel(2, 0, PfColor::Rgb(0, 0, 0));
    b->SetPixel(3, 0, PfColor::Rgb(90, 90, 90));
    PfGraphics g(*b);
    g.SetDifference(true);
    // Covers columns 0 to 2 and leaves column 3 as a control. Each channel becomes its distance
    // from 255: 10, 20, 30 turn into 245, 235, 225, and alpha must stay opaque for the comparison
    // to hold.
    g.FillRectangle(PfBrush::Solid(PfColor::Rgb(255, 255, 255)), PfRectF{0, 0, 3, 1});
    EXPECT_EQ(b->GetPixel(0, 0), PfColor::Rgb(245, 235, 225));
    EXPECT_EQ(b->GetPixel(1, 0), PfColor::Rgb(0, 0, 0));
    EXPECT_EQ(b->GetPixel(2, 0), PfColor::Rgb(255, 255, 255));
    EXPECT_EQ(b->GetPixel(3, 0), PfColor::Rgb(90, 90, 90)); // outside the figure
    g.FillRectangle(PfBrush::Solid(PfColor::Rgb(255, 255, 255)), PfRectF{0, 0, 3, 1});
    EXPECT_EQ(b->GetPixel(0, 0), PfColor::Rgb(10, 20, 30));
    EXPECT_EQ(b->GetPixel(1, 0), PfColor::Rgb(255, 255, 255));
    // Off again: white paints white.
    g.SetDifference(false);
    g.FillRectangle(PfBrush::Solid(PfColor::Rgb(255, 255, 255)), PfRectF{2, 0, 1, 1});
    EXPECT_EQ(b->GetPixel(2, 0), PfColor::Rgb(255, 255, 255));
    // This second fill is the one that tells the modes apart. Pixel 2 was black before the first,
    // where difference would give white as well; white over white would now turn black.
    g.FillRectangle(PfBrush::Solid(PfColor::Rgb(255, 255, 255)), PfRectF{2, 0, 1, 1});
    EXPECT_EQ(b->GetPixel(2, 0), PfColor::Rgb(255, 255, 255));
}
