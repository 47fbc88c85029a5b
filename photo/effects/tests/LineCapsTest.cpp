// Line caps from the cap table, the before-picture frame and the small
// geometry helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "photo/effects/LineCaps.h"
#include "photo/effects/tests/EffectsTestSupport.h"

namespace {

TEST(LineCapTableTest, CodesInsetsAndVertexCounts)
{
    struct Row {
        int code;
        LineCapKind kind;
        int inset;
        size_t vertices;
    } rows[] = {{16, LineCapKind::None, 0, 0}, {255, LineCapKind::None, 0, 0}, {17, LineCapKind::Rectangle, 2, 2},
        {18, LineCapKind::Ellipse, 2, 2}, {19, LineCapKind::Polygon, 3, 5}, {20, LineCapKind::Polygon, 2, 3},
        {241, LineCapKind::Polygon, 2, 9}, {242, LineCapKind::Polygon, 2, 5}, {243, LineCapKind::Polygon, 2, 4},
        {244, LineCapKind::Polygon, 2, 4}};
    // The counts must agree, so a cap added to the table needs a row here too.
    ASSERT_EQ(LineCapTable().size(), std::size(rows));
    for (const Row& r : rows) {
        const LineCapShape s = FindLineCapShape(r.code);
        EXPECT_EQ(s.kind, r.kind) << r.code;
        EXPECT_EQ(s.inset, r.inset) << r.code;
        // Rectangle and ellipse entries are described by two points; the polygons list their
        // corners.
        EXPECT_EQ(s.outline.size(), r.vertices) << r.code;
    }
    // An unknown code is not the same as no cap: it gives a polygon without corners, from which
    // SetPenLineCaps still builds a custom cap, as the test with code 99 below shows.
    const LineCapShape other = FindLineCapShape(99);
    EXPECT_EQ(other.kind, LineCapKind::Polygon);
    EXPECT_EQ(other.inset, 0);
    EXPECT_TRUE(other.outline.empty());
}

TEST(LineCapTableTest, HollowArrowVerticesAtSizeFour)
{
    // Each table vertex is a fixed part plus a part multiplied by h, so the outline can vary with
    // the size. Entry 2, for example, is 2 / √3 - 1.5 / 8, about 0.967.
    const float h = 1.0f / 8, r3 = std::sqrt(3.0f);
    const float expected[9][2] = {{-2, h}, {-3 * r3 * h, h}, {-2, 2 / r3 - 1.5f * h}, {-2, 2 / r3}, {0, 0},
        {-2, -2 / r3}, {-2, 1.5f * h - 2 / r3}, {-3 * r3 * h, -h}, {-2, -h}};
    const LineCapShape s = FindLineCapShape(241);
    // The outline is symmetric about the line: entries i and 8 - i differ just in the sign of y,
    // with the tip, entry 4, at the origin.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(s.outline[i].x + s.outline[i].xh * h, expected[i][0], 1e-6f) << i;
        EXPECT_NEAR(s.outline[i].y + s.outline[i].yh * h, expected[i][1], 1e-6f) << i;
    }
}

TEST(SetPenLineCapsTest, InsetsScaleWithTheSize)
{
    PfPen pen(kPfBlack, 1);
    // The table insets are multiplied by the size: 3 × 4 = 12 for code 19 at the start and 2 × 4 =
    // 8 for code 20 at the end. The last argument 0 asks for both ends.
    SetPenLineCaps(&pen, 19, 20, 4, 4, 0);
    ASSERT_NE(pen.CustomStartCap(), nullptr);
    ASSERT_NE(pen.CustomEndCap(), nullptr);
    EXPECT_EQ(pen.CustomStartCap()->BaseInset(), 12);
    EXPECT_EQ(pen.CustomEndCap()->BaseInset(), 8);
    EXPECT_EQ(pen.CustomEndCap()->WidthScale(), 1);
    EXPECT_EQ(pen.CustomEndCap()->BaseCap(), PfLineCap::Flat);
    EXPECT_EQ(pen.DashCap(), PfLineCap::Flat);
    // The arrow turned to run along y and scaled by 4: its tip at the origin,
    // its back 8 behind, 6.4 across.
    const PfRectF b = pen.CustomEndCap()->FillPath().Bounds();
    // Custom caps are described with the line coming from negative y, so the table's x has to be
    // turned into y. Unturned, the 8 would show up in the width.
    EXPECT_NEAR(b.y, -8, 1e-5);
    EXPECT_NEAR(b.y + b.height, 0, 1e-5);
    EXPECT_NEAR(b.width, 6.4, 1e-5);
}

TEST(SetPenLineCapsTest, WhichEndsGetCaps)
{
    PfPen start(kPfBlack);
    // The last argument selects the ends: 0 both, 1 the start, 2 the end, and 5 neither. An end
    // left out gets NoAnchor even though a valid code was passed for it.
    SetPenLineCaps(&start, 20, 20, 4, 4, 1);
    EXPECT_NE(start.CustomStartCap(), nullptr);
    EXPECT_EQ(start.EndCap(), PfLineCap::NoAnchor);
    PfPen end(kPfBlack);
    SetPenLineCaps(&end, 20, 20, 4, 4, 2);
    EXPECT_EQ(end.StartCap(), PfLineCap::NoAnchor);
    EXPECT_NE(end.CustomEndCap(), nullptr);
    PfPen neither(kPfBlack);
    SetPenLineCaps(&neither, 20, 19, 4, 4, 5);
    EXPECT_EQ(neither.StartCap(), PfLineCap::NoAnchor);
    EXPECT_EQ(neither.EndCap(), PfLineCap::NoAnchor);
    PfPen none(kPfBlack);
    SetPenLineCaps(&none, 16, 255, 4, 4, 0);
    EXPECT_EQ(none.StartCap(), PfLineCap::NoAnchor);
    EXPECT_EQ(none.EndCap(), PfLineCap::NoAnchor) << "255 behaves like 16";
    PfPen custom(kPfBlack);
    SetPenLineCaps(&custom, 99, 20, 0, 0, 0);
    ASSERT_NE(custom.CustomStartCap(), nullptr);
    EXPECT_TRUE(custom.CustomStartCap()->FillPath().IsEmpty());
    EXPECT_EQ(custom.CustomEndCap()->BaseInset(), 0); // size 0: no cap to speak of
    // A null pen is accepted; that the call returns is the whole check.
    SetPenLineCaps(nullptr, 20, 20, 4, 4, 0);
}

TEST(SetPenLineCapsTest, ArrowIsDrawnAtTheLineEnd)
{
    PfPen pen(kPfBlack, 2);
    SetPenLineCaps(&pen, 16, 20, 4, 4, 0);
    auto canvas = SolidPicture(60, 30, kPfWhite);
    PfGraphics g(*canvas);
    // The tip is at x = 50 and the back at 50 - 16 = 34. At x = 38 the arrow still reaches about
    // 4.8 to each side, so rows 12 and 18 are inside it, while the 2 wide line alone would leave
    // them white.
    g.DrawLine(pen, PfPointF{5, 15}, PfPointF{50, 15});
    // The arrow runs 16 back from the tip (inset 8 × width 2), 12.8 across.
    EXPECT_EQ(canvas->GetPixel(38, 12), kPfBlack);
    EXPECT_EQ(canvas->GetPixel(38, 18), kPfBlack);
    EXPECT_EQ(canvas->GetPixel(20, 10), kPfWhite);
    // The cap ends at the line's end point and adds nothing beyond it.
    EXPECT_EQ(canvas->GetPixel(52, 15), kPfWhite);
}

TEST(DrawBeforeImageFrameTest, InnerHalfOfTheFrameShows)
{
    auto picture = SolidPicture(40, 30, kPfWhite);
    DrawBeforeImageFrame(picture.get());
    // White contributes 255 × 30 / 255 = 30 to each channel, and the frame colour 225 / 255 of its
    // own: 0, about 113 and about 56. That gives 30, 143 and 86.
    const PfColor edge = picture->GetPixel(0, 15);
    // Green (0, 128, 64) at alpha 225 over white.
    EXPECT_NEAR(edge.R(), 30, 2);
    EXPECT_NEAR(edge.G(), 143, 2);
    EXPECT_NEAR(edge.B(), 86, 2);
    // Columns 0 to 3 are covered and column 4 is free, so four pixels show. The bottom band
    // likewise begins at row 30 - 4 = 26.
    EXPECT_EQ(picture->GetPixel(3, 15), edge);
    EXPECT_EQ(picture->GetPixel(4, 15), kPfWhite);
    EXPECT_EQ(picture->GetPixel(20, 26), edge);
    DrawBeforeImageFrame(nullptr);
}

TEST(SmallDrawingFunctionsTest, RectanglesColoursDistances)
{
    // A negative width means the rectangle extends to the left: the corner moves to 10 - 4 = 6 and
    // the width becomes 4, covering the same area.
    PfRect r{10, 10, -4, 6};
    NormalizeRectXYWH(r);
    EXPECT_EQ(r, (PfRect{6, 10, 4, 6}));
    PfRect up{0, 5, 3, -5};
    NormalizeRectXYWH(up);
    EXPECT_EQ(up, (PfRect{0, 0, 3, 5}));
    // INT_MIN has no positive counterpart in an int, so the width is held at INT_MAX instead of
    // overflowing.
    PfRect extreme{0, 0, INT_MIN, 1};
    NormalizeRectXYWH(extreme);
    EXPECT_EQ(extreme.width, INT_MAX);
    PfRectF f{1.5f, 0, -1, -2};
    NormalizeRectFXYWH(f);
    EXPECT_EQ(f, (PfRectF{0.5f, -2, 1, 2}));
    EXPECT_EQ(ColorWithAlpha(PfColor(255, 255, 0, 0), 128), PfColor(128, 255, 0, 0));
    EXPECT_EQ(PointDistance(0, 0, 3, 4), 5);
    // The distance is an int: √2, about 1.41, becomes 1. The next case would be 4294967295 and is
    // held at INT_MAX.
    EXPECT_EQ(PointDistance(0, 0, 1, 1), 1);
    EXPECT_EQ(PointDistance(INT_MIN, 0, INT_MAX, 0), INT_MAX);
}

TEST(TurnTestsTest, CrossProductInSixtyFourBits)
{
    // (10 - 0) × (10 - 0) - 0 × 0 = 100. With y pointing down, a positive value is a clockwise
    // turn on the screen.
    EXPECT_EQ(CrossProductZ(0, 0, 10, 0, 10, 10), 100);
    EXPECT_EQ(CrossProductZ(0, 0, 10, 10, 10, 0), -100);
    // Corners at the ends of the 32-bit range: far beyond 32 bits, right sign.
    EXPECT_EQ(CrossProductZ(-65536, -65536, 65536, -65536, 65536, 65536), int64_t{131072} * 131072);
    // Here the differences are 2^32 - 1 and their product exceeds even a signed 64-bit value, so
    // just the sign is checked, not a number.
    EXPECT_GT(CrossProductZ(INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX), 0);
    EXPECT_LT(CrossProductZ(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN), 0);
}

TEST(TurnTestsTest, ConvexQuadsAndPolygons)
{
    // All four turns must be non-negative, so the corners have to be given clockwise on the
    // screen; a zero turn, as with collinear corners, is accepted.
    EXPECT_TRUE(IsConvexQuad(0, 0, 10, 0, 10, 10, 0, 10));
    EXPECT_FALSE(IsConvexQuad(0, 10, 10, 10, 10, 0, 0, 0)) << "the opposite order";
    EXPECT_TRUE(IsConvexQuad(0, 0, 5, 0, 10, 0, 5, 10)) << "three collinear corners";
    EXPECT_FALSE(IsConvexQuad(0, 0, 10, 10, 10, 0, 0, 10)) << "a bow-tie";
    EXPECT_TRUE(IsTurnNonNegative(0, 0, 1, 0, 2, 0));

    const PfPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const PfPoint arrow[] = {{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}};
    const PfPoint line[] = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(PolygonConvexity(square, 4), 1);
    // The turn at the notch (5, 3) is -70 while others are positive, and mixed signs give -1. The
    // result 0 covers the rest: no turn at all, fewer than three points, or no array.
    EXPECT_EQ(PolygonConvexity(arrow, 5), -1);
    EXPECT_EQ(PolygonConvexity(line, 3), 0);
    EXPECT_EQ(PolygonConvexity(square, 2), 0);
    EXPECT_EQ(PolygonConvexity(nullptr, 4), 0);
}

} // namespace
