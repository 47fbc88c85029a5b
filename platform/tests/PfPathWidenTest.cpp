#include "platform/PfPathWiden.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// A tiny rectangle around a point: whether the widened area holds it.
bool Holds(const std::vector<std::vector<PfPointF>>& area, float x, float y)
{
    return PfFiguresMeetRect(area, PfRectF{x - 0.01f, y - 0.01f, 0.02f, 0.02f});
}

TEST(PfPathWiden, SegmentBandIsHalfTheWidthOnEachSide)
{
    const PfPointF line[] = {{0, 0}, {100, 0}};
    const auto area = PfWidenPolyline(line, false, PfWidenPen{10});
    EXPECT_TRUE(Holds(area, 50, 4.9f));
    EXPECT_TRUE(Holds(area, 50, -4.9f));
    EXPECT_FALSE(Holds(area, 50, 5.1f));
    EXPECT_FALSE(Holds(area, 100.2f, 0)); // flat caps end at the points
    EXPECT_FALSE(Holds(area, -0.2f, 0));
}

TEST(PfPathWiden, CapsReachAsFarAsTheirShape)
{
    const PfPointF line[] = {{0, 0}, {100, 0}};
    struct Case {
        PfLineCap cap;
        float x, y;
        bool held;
    };
    // Width 10: round and square caps reach half the width past the end;
    // the diamond anchor is a diamond of half-diagonal one width.
    const Case cases[] = {
        {PfLineCap::Round, 104.9f, 0, true},   {PfLineCap::Round, 105.2f, 0, false},
        {PfLineCap::Round, 103.3f, 3.3f, true}, {PfLineCap::Round, 104, 4, false}, // 4.67 and 5.66 from the end
        {PfLineCap::Square, 104.9f, 4.9f, true}, {PfLineCap::Square, 105.2f, 0, false},
        {PfLineCap::DiamondAnchor, 109.8f, 0, true}, {PfLineCap::DiamondAnchor, 110.2f, 0, false},
        {PfLineCap::DiamondAnchor, 104, 5.8f, true}, {PfLineCap::DiamondAnchor, 104, 6.2f, false},
        {PfLineCap::RoundAnchor, 100, 9.7f, true}, {PfLineCap::RoundAnchor, 100, 10.3f, false},
    };
    for (const Case& c : cases) {
        PfWidenPen pen{10};
        pen.endCap = c.cap;
        const auto area = PfWidenPolyline(line, false, pen);
        EXPECT_EQ(Holds(area, c.x, c.y), c.held) << int(c.cap) << " at " << c.x << ", " << c.y;
    }
}

TEST(PfPathWiden, RoundCapsStayWithinTheFlatnessOfTheirCircle)
{
    const PfPointF dot[] = {{0, 0}, {0.0001f, 0}};
    PfWidenPen pen{20};
    pen.startCap = pen.endCap = PfLineCap::Round;
    const auto area = PfWidenPolyline(dot, false, pen);
    for (int step = 0; step < 36; ++step) {
        const double a = step * std::numbers::pi / 18;
        const float c = float(std::cos(a)), s = float(std::sin(a));
        EXPECT_TRUE(Holds(area, 9.7f * c, 9.7f * s)) << step;    // radius 10 less the flatness
        EXPECT_FALSE(Holds(area, 10.1f * c, 10.1f * s)) << step; // never past the circle
    }
}

TEST(PfPathWiden, MiterLimitOneBevelsEveryCorner)
{
    const PfPointF ell[] = {{0, 0}, {100, 0}, {100, 100}};
    PfWidenPen pen{10};
    const auto bevelled = PfWidenPolyline(ell, false, pen);
    // The outer corner (105, -5) is cut by the bevel from (100, -5) to (105, 0).
    EXPECT_TRUE(Holds(bevelled, 102, -2));
    EXPECT_FALSE(Holds(bevelled, 104, -4));
    pen.miterLimit = 2; // the tip lies 7.07 from the corner, within 2 half widths
    const auto mitred = PfWidenPolyline(ell, false, pen);
    EXPECT_TRUE(Holds(mitred, 104, -4));
}

TEST(PfPathWiden, ClosedLinesJoinTheLastPointToTheFirst)
{
    const PfPointF square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const auto open = PfWidenPolyline(square, false, PfWidenPen{4});
    const auto closed = PfWidenPolyline(square, true, PfWidenPen{4});
    EXPECT_FALSE(Holds(open, 0, 50));
    EXPECT_TRUE(Holds(closed, 0, 50));
    EXPECT_FALSE(Holds(closed, 50, 50)); // a stroke, not a fill
}

TEST(PfPathWiden, NothingOrOnlyCapsForTooFewPoints)
{
    EXPECT_TRUE(PfWidenPolyline({}, false, PfWidenPen{10}).empty());
    const PfPointF same[] = {{5, 5}, {5, 5}};
    EXPECT_TRUE(PfWidenPolyline(same, false, PfWidenPen{10}).empty()); // flat caps
    PfWidenPen round{10};
    round.startCap = PfLineCap::Round;
    EXPECT_TRUE(Holds(PfWidenPolyline(same, false, round), 5, 9.5f));
}

TEST(PfPathWiden, EvenOddPolygonLeavesTheStarsCentreOut)
{
    // A five-pointed star drawn in one stroke: its centre pentagon is
    // crossed twice and lies outside under the alternate rule.
    std::vector<PfPointF> star;
    for (int i = 0; i < 5; ++i) {
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star.push_back(PfPointF{float(100 * std::cos(a)), float(100 * std::sin(a))});
    }
    EXPECT_FALSE(PfPolygonMeetsRect(star, PfRectF{-5, -5, 10, 10}));
    EXPECT_TRUE(PfPolygonMeetsRect(star, PfRectF{-1, -90, 2, 2})); // inside the top tip
    EXPECT_FALSE(PfPolygonMeetsRect(star, PfRectF{200, 200, 5, 5}));
    EXPECT_TRUE(PfPolygonMeetsRect(star, PfRectF{-300, -300, 600, 600})); // holds it whole
    const PfPointF line[] = {{0, 0}, {10, 10}};
    EXPECT_FALSE(PfPolygonMeetsRect(line, PfRectF{-1, -1, 20, 20}));
}

} // namespace
