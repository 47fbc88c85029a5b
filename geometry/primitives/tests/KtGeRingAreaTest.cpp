// The plan area of a ring: the shoelace sum against areas known in closed
// form, its sign by winding, heights ignored, and degenerate rings.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeRingArea.h"

namespace {

struct RingCase {
    const char* name;
    std::vector<KtGePoint3d> points;
    double twiceArea;
};

TEST(KtGeRingArea, TwiceTheSignedAreaOfKnownRings)
{
    const std::vector<RingCase> cases = {
        {"unit square, counter-clockwise", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2},
        {"unit square, clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, -2},
        // Legs 3 and 4: area 6.
        {"right triangle", {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, 12},
        // 10 x 5 far from the origin: the area does not move with it.
        {"moved rectangle", {{100, 200, 0}, {110, 200, 0}, {110, 205, 0}, {100, 205, 0}}, 100},
        // Heights play no part.
        {"square at heights", {{0, 0, 7}, {2, 0, -3}, {2, 2, 1e6}, {0, 2, 0}}, 8},
        // An L of three unit squares.
        {"L shape", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 6},
        {"two points", {{1, 2, 0}, {5, 9, 0}}, 0},
        {"one point", {{3, 4, 0}}, 0},
        {"no points", {}, 0},
    };
    for (const RingCase& c : cases)
        EXPECT_DOUBLE_EQ(KtGeTwiceRingArea(c.points), c.twiceArea) << c.name;
}

} // namespace
