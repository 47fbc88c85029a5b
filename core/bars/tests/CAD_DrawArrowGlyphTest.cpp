// The arrow glyph, drawn into an image and read back pixel by pixel against
// rows worked out by hand from the anchor and step of each direction.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "core/bars/CAD_DrawArrowGlyph.h"
#include "platform/PfDrawTarget.h"

namespace {

constexpr PfColorRef kInk = 0x000000;
constexpr PfColorRef kPaper = 0xFFFFFF;

using Pixels = std::set<std::pair<int, int>>; // (x, y)

// The inked pixels of the glyph drawn in a 20 × 20 image.
Pixels Draw(const PfRect& rect, unsigned direction)
{
    auto dc = PfDrawTarget::Image(20, 20);
    dc->SetPen(PfDrawTarget::kSolid, 1, kInk);
    CAD_DrawArrowGlyph(*dc, rect, direction);
    Pixels inked;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (dc->GetPixel(x, y) != kPaper)
                inked.insert({x, y});
    return inked;
}

// Horizontal runs [from, to] inclusive on row y.
void Row(Pixels& p, int y, int from, int to)
{
    for (int x = from; x <= to; ++x)
        p.insert({x, y});
}
void Column(Pixels& p, int x, int from, int to)
{
    for (int y = from; y <= to; ++y)
        p.insert({x, y});
}

} // namespace

// (0, 0, 11, 11), left: row 5 from 4 to 6, rows 4 and 6 from 5 to 6, rows 3
// and 7 at 6; rows 2 and 8 get segments of no length.
TEST(CAD_DrawArrowGlyph, LeftInAnElevenPixelSquare)
{
    Pixels expected;
    Row(expected, 5, 4, 6);
    Row(expected, 4, 5, 6);
    Row(expected, 6, 5, 6);
    Row(expected, 3, 6, 6);
    Row(expected, 7, 6, 6);
    EXPECT_EQ(Draw({0, 0, 11, 11}, kArrowLeft), expected);
}

// Right: anchor (R − 4, 5) = (7, 5), step −1: row 5 from 6 down to 4.
TEST(CAD_DrawArrowGlyph, RightMirrorsLeft)
{
    Pixels expected;
    Row(expected, 5, 4, 6);
    Row(expected, 4, 4, 5);
    Row(expected, 6, 4, 5);
    Row(expected, 3, 4, 4);
    Row(expected, 7, 4, 4);
    EXPECT_EQ(Draw({0, 0, 11, 11}, kArrowRight), expected);
}

// Up in (2, 1, 11, 11): anchor ((2 + 13) / 2, 1 + 3) = (7, 4); columns
// downwards from the point at y = 5.
TEST(CAD_DrawArrowGlyph, UpPointsUpFromTheTop)
{
    Pixels expected;
    Column(expected, 7, 5, 7);
    Column(expected, 6, 6, 7);
    Column(expected, 8, 6, 7);
    Column(expected, 5, 7, 7);
    Column(expected, 9, 7, 7);
    EXPECT_EQ(Draw({2, 1, 11, 11}, kArrowUp), expected);
}

// Down in (0, 0, 11, 11): y0 = 11 − 2 − ((11 − 3 − 1) − 3) / 2 = 7, x0 = 5,
// step −1: the point at y = 6, the widest row at y = 4.
TEST(CAD_DrawArrowGlyph, DownPointsDown)
{
    Pixels expected;
    Column(expected, 5, 4, 6);
    Column(expected, 4, 4, 5);
    Column(expected, 6, 4, 5);
    Column(expected, 3, 4, 4);
    Column(expected, 7, 4, 4);
    EXPECT_EQ(Draw({0, 0, 11, 11}, kArrowDown), expected);
}

TEST(CAD_DrawArrowGlyph, OtherDirectionsDrawNothing)
{
    for (unsigned direction : {0u, 1u, 8u, 48u, 96u, 256u, 0xFFFFFFFFu})
        EXPECT_TRUE(Draw({0, 0, 11, 11}, direction).empty()) << direction;
}
