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

} // namespace
