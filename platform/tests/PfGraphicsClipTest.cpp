// The drawing context's world transform, clipping by regions and paths,
// path outlines and the pen's miter limit, and region subtraction.
#include <gtest/gtest.h>

#include "platform/PfBitmap.h"
#include "platform/PfGraphics.h"
#include "platform/PfRegion.h"

namespace {

constexpr PfColor kRed = PfColor::Rgb(255, 0, 0);

std::unique_ptr<PfBitmap> White(int w, int h)
{
    auto b = PfBitmap::Create(w, h);
    PfGraphics g(*b);
    g.Clear(kPfWhite);
    return b;
}

TEST(PfRegionSubtractTest, HoleLeavesTheRing)
{
    PfRegion r(PfRect{0, 0, 10, 10});
    r.Subtract(PfRegion(PfRect{3, 3, 4, 4}));
    EXPECT_EQ(r.Area(), 100 - 16);
    EXPECT_TRUE(r.Contains(2, 2));
    EXPECT_FALSE(r.Contains(4, 4));
    r.Subtract(PfRegion(PfRect{-5, -5, 30, 30}));
    EXPECT_TRUE(r.IsEmpty());
}

TEST(PfGraphicsTransformTest, WorldTransformMovesWhatIsDrawn)
{
    auto b = White(30, 30);
    PfGraphics g(*b);
    PfMatrix m;
    m.Translate(10, 5);
    g.SetTransform(m);
    g.FillRectangle(PfBrush::Solid(kRed), PfRectF{0, 0, 4, 4});
    EXPECT_EQ(b->GetPixel(11, 6), kRed);
    EXPECT_EQ(b->GetPixel(1, 1), kPfWhite);
    float e[6];
    g.GetTransform().GetElements(e);
    EXPECT_EQ(e[4], 10);
    EXPECT_EQ(e[5], 5);
    // A transform without an inverse is refused: the old one stays.
    g.SetTransform(PfMatrix(0, 0, 0, 0, 1, 1));
    g.GetTransform().GetElements(e);
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[4], 10);
    g.ResetTransform();
    EXPECT_TRUE(g.GetTransform().IsIdentity());
    g.FillRectangle(PfBrush::Solid(kRed), PfRectF{0, 0, 4, 4});
    EXPECT_EQ(b->GetPixel(1, 1), kRed);
}

TEST(PfGraphicsTransformTest, QuarterTurnOfAnImage)
{
    // A 4 × 2 image, red on the left half, turned a quarter about the origin
    // and moved right: its left half lands on top.
    auto image = PfBitmap::Create(4, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            image->SetPixel(x, y, x < 2 ? kRed : PfColor::Rgb(0, 0, 255));
    auto b = White(10, 10);
    PfGraphics g(*b);
    g.SetInterpolationMode(5);
    PfMatrix m;
    m.Rotate(90);
    m.Translate(5, 0, PfMatrixOrder::Append);
    g.SetTransform(m);
    g.DrawImage(*image, PfRectF{0, 0, 4, 2}, PfRect{0, 0, 4, 2});
    EXPECT_EQ(b->GetPixel(4, 0), kRed);
    EXPECT_EQ(b->GetPixel(3, 3), PfColor::Rgb(0, 0, 255));
    EXPECT_EQ(b->GetPixel(6, 1), kPfWhite);
}

TEST(PfGraphicsClipTest, RegionAndPathClipsAndTheirReset)
{
    auto b = White(20, 20);
    PfGraphics g(*b);
    PfRegion ring(PfRect{0, 0, 10, 10});
    ring.Subtract(PfRegion(PfRect{3, 3, 4, 4}));
    g.SetClip(ring);
    EXPECT_TRUE(g.IsClipped());
    g.FillRectangle(PfBrush::Solid(kRed), PfRectF{0, 0, 20, 20});
    EXPECT_EQ(b->GetPixel(1, 1), kRed);
    EXPECT_EQ(b->GetPixel(4, 4), kPfWhite);
    EXPECT_EQ(b->GetPixel(15, 15), kPfWhite);

    // Nearest sampling takes the pixel library's short way only unclipped.
    auto blue = PfBitmap::Create(20, 20);
    PfGraphics(*blue).Clear(PfColor::Rgb(0, 0, 255));
    PfPath left;
    left.AddRectangle(PfRectF{0, 0, 5, 20});
    g.SetClip(left);
    g.SetInterpolationMode(5);
    const PfPointF corners[3] = {{0, 0}, {20, 0}, {0, 20}};
    g.DrawImage(*blue, corners, PfRect{0, 0, 20, 20});
    EXPECT_EQ(b->GetPixel(2, 12), PfColor::Rgb(0, 0, 255));
    EXPECT_EQ(b->GetPixel(15, 15), kPfWhite);

    g.ResetClip();
    EXPECT_FALSE(g.IsClipped());
    g.FillRectangle(PfBrush::Solid(kRed), PfRectF{0, 0, 20, 20});
    EXPECT_EQ(b->GetPixel(15, 15), kRed);
}

TEST(PfGraphicsClipTest, PathOutlineAndMiterLimit)
{
    auto b = White(40, 40);
    {
        PfGraphics g(*b);
        PfPath square;
        square.AddRectangle(PfRectF{10, 10, 20, 20});
        g.DrawPath(PfPen(kPfBlack, 2), square);
    }
    EXPECT_EQ(b->GetPixel(20, 10), kPfBlack);
    EXPECT_EQ(b->GetPixel(10, 20), kPfBlack);
    EXPECT_EQ(b->GetPixel(20, 20), kPfWhite);

    // A 60° corner: the miter reaches twice the half width beyond the apex
    // (to y 9.36), the bevel only to y 13.86.
    for (float limit : {10.0f, 1.0f}) {
        auto c = White(60, 60);
        PfGraphics g(*c);
        PfPen pen(kPfBlack, 6);
        pen.SetMiterLimit(limit);
        const PfPointF points[] = {{10, 50}, {30, 15.359f}, {50, 50}};
        PfPath figure;
        figure.AddPolygon(points);
        g.DrawPath(pen, figure);
        if (limit > 2)
            EXPECT_LT(c->GetPixel(30, 11).R(), 128);
        else
            EXPECT_EQ(c->GetPixel(30, 11), kPfWhite);
    }
}

} // namespace
