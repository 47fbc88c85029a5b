// Overlay figures on image targets: a recording's ink painted with the
// difference of the colours, inside the area asked for and the target's
// own clip, leaving every pixel without ink as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/PfDrawTarget.h"

namespace {

// |a - b| per channel.
PfColorRef Difference(PfColorRef a, PfColorRef b)
{
    auto ch = [](int x, int y) { return std::abs(x - y); };
    return PfColorRef(ch(int(a & 0xFF), int(b & 0xFF)) | (ch(int((a >> 8) & 0xFF), int((b >> 8) & 0xFF)) << 8) |
                      (ch(int((a >> 16) & 0xFF), int((b >> 16) & 0xFF)) << 16));
}

// A 40 x 30 image whose pixel (x, y) has a colour of its own.
PfColorRef Background(int x, int y) { return PfColorRef((x * 6) | ((y * 8) << 8) | (((x + y) * 3) << 16)); }

std::unique_ptr<PfDrawTarget> Painted()
{
    auto image = PfDrawTarget::Image(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image->SetPixel(x, y, Background(x, y));
    return image;
}

// Three rows of ink: white on row 5, grey 0x806040 on row 10, black on
// row 15, each from x 2 to 37.
std::unique_ptr<PfDrawTarget> Ink()
{
    auto ink = PfDrawTarget::Recording(40, 30);
    const std::pair<int, PfColorRef> rows[] = {{5, 0xFFFFFF}, {10, 0x406080}, {15, 0x000000}};
    for (const auto& [y, colour] : rows) {
        ink->SetPen(PfDrawTarget::kSolid, 1, colour);
        ink->MoveTo(2, y);
        ink->LineTo(38, y);
    }
    return ink;
}

PfColorRef InkAt(int x, int y)
{
    if (x < 2 || x > 37)
        return 0xFFFFFFFFu;
    return y == 5 ? 0xFFFFFF : y == 10 ? 0x406080 : y == 15 ? 0x000000 : 0xFFFFFFFFu;
}

void ExpectDifference(const PfDrawTarget& image, const PfRect& inside)
{
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = x >= inside.x && x < inside.Right() && y >= inside.y && y < inside.Bottom();
            const PfColorRef ink = InkAt(x, y);
            const PfColorRef want = in && ink != 0xFFFFFFFFu ? Difference(Background(x, y), ink) : Background(x, y);
            ASSERT_EQ(image.GetPixel(x, y) & 0xFFFFFF, want) << x << "," << y;
        }
}

TEST(PfDrawTargetOverlayTest, InkIsPaintedWithTheDifferenceOfTheColoursInsideTheArea)
{
    auto image = Painted();
    auto ink = Ink();
    PfRect bounds;
    ASSERT_TRUE(ink->InkBounds(bounds));
    EXPECT_EQ(bounds.x, 2);
    EXPECT_EQ(bounds.y, 5);
    EXPECT_EQ(bounds.Right(), 38);
    EXPECT_EQ(bounds.Bottom(), 16);
    image->PaintDifference(*ink, PfRect{0, 0, 40, 30});
    ExpectDifference(*image, PfRect{0, 0, 40, 30});
    // Painted again, white and black ink take themselves away, as a second
    // exclusive-or would; grey ink is the difference of the difference.
    image->PaintDifference(*ink, PfRect{0, 0, 40, 30});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const PfColorRef want = y == 10 && InkAt(x, y) != 0xFFFFFFFFu
                                        ? Difference(Difference(Background(x, y), InkAt(x, y)), InkAt(x, y))
                                        : Background(x, y);
            ASSERT_EQ(image->GetPixel(x, y) & 0xFFFFFF, want) << x << "," << y;
        }
}

TEST(PfDrawTargetOverlayTest, TheAreaAndTheTargetsClipBothBound)
{
    {
        auto image = Painted();
        image->PaintDifference(*Ink(), PfRect{10, 8, 15, 20});
        ExpectDifference(*image, PfRect{10, 8, 15, 20});
    }
    {
        auto image = Painted();
        image->SetClipRect(PfRect{0, 0, 20, 12});
        image->PaintDifference(*Ink(), PfRect{5, 0, 35, 30});
        image->SetClipRect(PfRect{0, 0, 40, 30});
        ExpectDifference(*image, PfRect{5, 0, 15, 12});
    }
}

TEST(PfDrawTargetOverlayTest, InkBoxesAreTheGridsSquaresThatHoldInkJoinedInRuns)
{
    auto expect = [](const std::vector<PfRect>& got, const std::vector<PfRect>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << i;
            EXPECT_EQ(got[i].y, want[i].y) << i;
            EXPECT_EQ(got[i].width, want[i].width) << i;
            EXPECT_EQ(got[i].height, want[i].height) << i;
        }
    };
    // Rows 5 to 15 from x 2 to 37: the first row of 16-pixel squares, cut
    // to the target's 40 pixels; black ink is ink too.
    expect(Ink()->InkTiles(), {{0, 0, 40, 16}});
    // A dot at (5, 17) and one at (39, 29): two squares of the second row,
    // cut to the target's 30 rows.
    auto dots = PfDrawTarget::Recording(40, 30);
    dots->SetPixel(5, 17, 0xFFFFFF);
    dots->SetPixel(39, 29, 0x000000);
    expect(dots->InkTiles(), {{0, 16, 16, 14}, {32, 16, 8, 14}});
    // Drawn on again, the boxes follow: the square above the first one
    // joins it.
    dots->SetPixel(1, 1, 0xFFFFFF);
    expect(dots->InkTiles(), {{0, 0, 16, 30}, {32, 16, 8, 14}});
    // A band's box on a pane: its four sides.
    auto band = PfDrawTarget::Recording(400, 300);
    band->SetPen(PfDrawTarget::kSolid, 1, 0xFFFFFF);
    band->MoveTo(40, 40);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{360, 40}, {360, 250}, {40, 250}, {40, 40}})
        band->LineTo(x, y);
    expect(band->InkTiles(), {{32, 32, 336, 16}, {32, 48, 16, 192}, {352, 48, 16, 192}, {32, 240, 336, 16}});
    EXPECT_TRUE(PfDrawTarget::Recording(40, 30)->InkTiles().empty());
}

TEST(PfDrawTargetOverlayTest, RecordingsInkAlikeWhenTheirPixelsInTheAreaAre)
{
    auto a = Ink();
    // The same rows drawn from the other end, in the other order.
    auto b = PfDrawTarget::Recording(40, 30);
    const std::pair<int, PfColorRef> rows[] = {{15, 0x000000}, {10, 0x406080}, {5, 0xFFFFFF}};
    for (const auto& [y, colour] : rows) {
        b->SetPen(PfDrawTarget::kSolid, 1, colour);
        b->MoveTo(37, y);
        b->LineTo(1, y);
    }
    const PfRect all{0, 0, 40, 30};
    EXPECT_TRUE(a->SameInk(*b, all));
    EXPECT_TRUE(b->SameInk(*a, all));
    // One more pixel: not alike, unless it lies outside the area.
    b->SetPixel(30, 25, 0xFFFFFF);
    EXPECT_FALSE(a->SameInk(*b, all));
    EXPECT_FALSE(b->SameInk(*a, all));
    EXPECT_TRUE(a->SameInk(*b, PfRect{0, 0, 40, 20}));
    // Another colour in one pixel of a row.
    auto c = Ink();
    c->SetPixel(20, 10, 0x406081);
    EXPECT_FALSE(a->SameInk(*c, all));
    EXPECT_TRUE(a->SameInk(*c, PfRect{21, 0, 19, 30}));
}

} // namespace
