// Where the irrigation layout puts its heads: the segment rule, the corners
// of the counter-clockwise walk, rings, the strip, the centroid head, the
// grid and the limits that refuse a layout before any head is placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "planner/app/LvIrrigationLayout.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-6;

using Kind = LvIrrigationHead::Kind;

std::vector<KtGePoint2d> Rectangle(double x0, double y0, double w, double h)
{
    return { { x0, y0 }, { x0 + w, y0 }, { x0 + w, y0 + h }, { x0, y0 + h } };
}

std::vector<LvIrrigationHead> OfKind(const std::vector<LvIrrigationHead>& heads, Kind kind)
{
    std::vector<LvIrrigationHead> out;
    for (const LvIrrigationHead& h : heads)
        if (h.kind == kind)
            out.push_back(h);
    return out;
}

bool Has(const std::vector<LvIrrigationHead>& heads, Kind kind, double x, double y, double rotation, double arc)
{
    return std::any_of(heads.begin(), heads.end(), [&](const LvIrrigationHead& h) {
        return h.kind == kind && std::fabs(h.position.x - x) < kTol && std::fabs(h.position.y - y) < kTol
            && std::fabs(h.rotation - rotation) < kTol && std::fabs(h.arc - arc) < kTol;
    });
}

struct SegmentCase {
    const char* name;
    double length;
    double spacing;
    std::vector<double> expected;
};

class SegmentRule : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentRule, PutsHeadsAtTheWorkedDistances)
{
    const SegmentCase& c = GetParam();
    const std::vector<double> at = LvIrrigationLayout::SegmentDistances(c.length, c.spacing);
    ASSERT_EQ(at.size(), c.expected.size());
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(at[i], c.expected[i], 0.005) << i;
}

// 120 in spacing: radius 60 in, overlap 0 %.
INSTANTIATE_TEST_SUITE_P(Cases, SegmentRule,
    testing::Values(SegmentCase{ "Edge500SpreadsEvenly", 500, 120, { 120, 206.67, 293.33, 380 } },
        SegmentCase{ "Edge490KeepsTheGapAtTheStart", 490, 120, { 130, 250, 370 } },
        SegmentCase{ "OnePointNineSpacingsGetsNone", 1.9 * 120, 120, {} },
        SegmentCase{ "ExactlyOneSpacingGetsNone", 120, 120, {} },
        SegmentCase{ "ShorterThanTheSpacingGetsNone", 50, 120, {} },
        SegmentCase{ "TwoSpacingsGetOneInTheMiddle", 240, 120, { 120 } },
        SegmentCase{ "ZeroSpacingGetsNone", 500, 0, {} },
        SegmentCase{ "NegativeSpacingGetsNone", 500, -120, {} },
        SegmentCase{ "NanLengthGetsNone", std::numeric_limits<double>::quiet_NaN(), 120, {} }),
    [](const testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

TEST(IrrigationSpacing, OverlapShortensTheDiameter)
{
    EXPECT_DOUBLE_EQ(LvIrrigationLayout(60, 0).Spacing(), 120);
    EXPECT_DOUBLE_EQ(LvIrrigationLayout(60, 50).Spacing(), 60);
    EXPECT_DOUBLE_EQ(LvIrrigationLayout(60, 25).Spacing(), 90);
}

// The 500 x 240 in area of the milestone, radius 60, overlap 0: worked by
// hand. s = 120. Long edges: 4 heads at 120, 206.67, 293.33, 380 from their
// starts; short edges: one at 120. Inside: the extent is 2s high and more
// than 3s wide, so two heads on the centre line s from the ends, and on the
// 260 in between them two more at 120 and 140 from the first.
TEST(IrrigationLayout, MilestoneRectangleWorkedByHand)
{
    LvIrrigationLayout layout(60, 0);
    ASSERT_EQ(layout.LayoutHeads(Rectangle(0, 0, 500, 240), false), LvIrrigationLayout::Result::Ok);
    const auto& heads = layout.Heads();
    const double q = kPi / 2;
    const std::vector<LvIrrigationHead> corners = OfKind(heads, Kind::Corner);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_TRUE(Has(heads, Kind::Corner, 0, 0, 0, q));
    EXPECT_TRUE(Has(heads, Kind::Corner, 500, 0, q, q));
    EXPECT_TRUE(Has(heads, Kind::Corner, 500, 240, kPi, q));
    EXPECT_TRUE(Has(heads, Kind::Corner, 0, 240, 3 * q, q));

    const std::vector<LvIrrigationHead> edges = OfKind(heads, Kind::Edge);
    ASSERT_EQ(edges.size(), 10u);
    for (double d : { 120.0, 206.0 + 2.0 / 3.0, 293.0 + 1.0 / 3.0, 380.0 }) {
        EXPECT_TRUE(Has(heads, Kind::Edge, d, 0, 0, kPi)) << d;
        EXPECT_TRUE(Has(heads, Kind::Edge, 500 - d, 240, kPi, kPi)) << d;
    }
    EXPECT_TRUE(Has(heads, Kind::Edge, 500, 120, q, kPi));
    EXPECT_TRUE(Has(heads, Kind::Edge, 0, 120, 3 * q, kPi));

    const std::vector<LvIrrigationHead> inside = OfKind(heads, Kind::Interior);
    ASSERT_EQ(inside.size(), 4u);
    for (double x : { 120.0, 240.0, 260.0, 380.0 })
        EXPECT_TRUE(Has(heads, Kind::Interior, x, 120, 0, 2 * kPi)) << x;
}

TEST(IrrigationLayout, RightAngleCornerIsAQuarterAlongTheNextEdge)
{
    LvIrrigationLayout layout(60, 0);
    const std::vector<KtGePoint2d> triangle = { { 0, 0 }, { 300, 0 }, { 0, 400 } };
    ASSERT_EQ(layout.LayoutHeads(triangle, false), LvIrrigationLayout::Result::Ok);
    EXPECT_TRUE(Has(layout.Heads(), Kind::Corner, 0, 0, 0, kPi / 2));
    // The other two corners spray their own interior angles.
    EXPECT_TRUE(Has(layout.Heads(), Kind::Corner, 300, 0, std::atan2(400, -300), std::atan2(400, 300)));
    EXPECT_TRUE(Has(layout.Heads(), Kind::Corner, 0, 400, 1.5 * kPi, std::atan2(300, 400)));
}

// Drawn clockwise, the area is walked backwards: the same corners and
// inward half circles, and the heads of the 490 in edges measured from the
// start of each edge in the counter-clockwise walk.
TEST(IrrigationLayout, ClockwiseAreaIsWalkedCounterClockwise)
{
    std::vector<KtGePoint2d> clockwise = Rectangle(0, 0, 490, 240);
    std::reverse(clockwise.begin(), clockwise.end());
    LvIrrigationLayout layout(60, 0);
    ASSERT_EQ(layout.LayoutHeads(clockwise, true), LvIrrigationLayout::Result::Ok);
    const auto& heads = layout.Heads();
    for (const LvIrrigationHead& corner : OfKind(heads, Kind::Corner))
        EXPECT_NEAR(corner.arc, kPi / 2, kTol);
    EXPECT_TRUE(Has(heads, Kind::Corner, 0, 0, 0, kPi / 2));
    for (double d : { 130.0, 250.0, 370.0 }) {
        EXPECT_TRUE(Has(heads, Kind::Edge, d, 0, 0, kPi)) << d;
        EXPECT_TRUE(Has(heads, Kind::Edge, 490 - d, 240, kPi, kPi)) << d;
    }
    EXPECT_FALSE(Has(heads, Kind::Edge, 360, 0, 0, kPi));

    // The same area drawn counter-clockwise gives the same heads.
    LvIrrigationLayout forward(60, 0);
    ASSERT_EQ(forward.LayoutHeads(Rectangle(0, 0, 490, 240), false), LvIrrigationLayout::Result::Ok);
    ASSERT_EQ(forward.Heads().size(), heads.size());
    for (const LvIrrigationHead& h : forward.Heads())
        EXPECT_TRUE(Has(heads, h.kind, h.position.x, h.position.y, h.rotation, h.arc));
}

TEST(IrrigationLayout, NarrowAreaGetsCornerAndEdgeHeadsOnly)
{
    LvIrrigationLayout layout(60, 0);
    ASSERT_EQ(layout.LayoutHeads(Rectangle(0, 0, 1000, 200), false), LvIrrigationLayout::Result::Ok);
    EXPECT_TRUE(OfKind(layout.Heads(), Kind::Interior).empty());
    EXPECT_EQ(OfKind(layout.Heads(), Kind::Corner).size(), 4u);
    // 1000 in: 7 heads leave 160 at the start, so 8 spread from 120 to 880.
    EXPECT_EQ(OfKind(layout.Heads(), Kind::Edge).size(), 16u);
    EXPECT_TRUE(Has(layout.Heads(), Kind::Edge, 120 + 760.0 / 7.0, 0, 0, kPi));
}

// A cross with a longer right arm: every edge is shorter than 2s and its
// area (5,400 sq in) smaller than one head's circle, so one head at the
// area centroid, x = (2600 * 65 + 3200 * 80 - 400 * 65) / 5400.
TEST(IrrigationLayout, SmallAreaGetsOneHeadAtItsCentroid)
{
    const std::vector<KtGePoint2d> cross = { { 55, 0 }, { 75, 0 }, { 75, 55 }, { 160, 55 }, { 160, 75 },
        { 75, 75 }, { 75, 130 }, { 55, 130 }, { 55, 75 }, { 0, 75 }, { 0, 55 }, { 55, 55 } };
    LvIrrigationLayout layout(60, 50);
    ASSERT_EQ(layout.LayoutHeads(cross, false), LvIrrigationLayout::Result::Ok);
    const std::vector<LvIrrigationHead> inside = OfKind(layout.Heads(), Kind::Interior);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_NEAR(inside[0].position.x, 399000.0 / 5400.0, 1e-9);
    EXPECT_NEAR(inside[0].position.y, 65, 1e-9);
    EXPECT_DOUBLE_EQ(inside[0].arc, 2 * kPi);
    EXPECT_EQ(OfKind(layout.Heads(), Kind::Corner).size(), 12u);
    EXPECT_TRUE(OfKind(layout.Heads(), Kind::Edge).empty());
}

// 300 in wide (between 2s and 3s), 1000 tall: two heads on the centre line s
// from the ends, and on the 760 in between six more, 120 + 104k from the
// lower one.
TEST(IrrigationLayout, StripGetsHeadsOnItsCentreLine)
{
    LvIrrigationLayout layout(60, 0);
    ASSERT_EQ(layout.LayoutHeads(Rectangle(0, 0, 300, 1000), false), LvIrrigationLayout::Result::Ok);
    const std::vector<LvIrrigationHead> inside = OfKind(layout.Heads(), Kind::Interior);
    ASSERT_EQ(inside.size(), 8u);
    // The two ends have no rotation; the heads between them are turned
    // along their segment.
    for (double y : { 120.0, 880.0 })
        EXPECT_TRUE(Has(layout.Heads(), Kind::Interior, 150, y, 0, 2 * kPi)) << y;
    for (double y : { 240.0, 344.0, 448.0, 552.0, 656.0, 760.0 })
        EXPECT_TRUE(Has(layout.Heads(), Kind::Interior, 150, y, kPi / 2, 2 * kPi)) << y;
}

// A large square shrinks by s a ring: the corners of six rings (depths 0 to
// 5) get heads, the seventh none.
TEST(IrrigationLayout, RingsStopAfterDepthFive)
{
    LvIrrigationLayout layout(60, 0);
    ASSERT_EQ(layout.LayoutHeads(Rectangle(0, 0, 10000, 10000), false), LvIrrigationLayout::Result::Ok);
    for (int k = 1; k <= 6; ++k) {
        const double d = 120.0 * k;
        EXPECT_TRUE(Has(layout.Heads(), Kind::Interior, d, d, 0, 2 * kPi)) << k;
        EXPECT_TRUE(Has(layout.Heads(), Kind::Interior, 10000 - d, 10000 - d, 0, 2 * kPi)) << k;
    }
    EXPECT_FALSE(Has(layout.Heads(), Kind::Interior, 840, 840, 0, 2 * kPi));
}

TEST(IrrigationLayout, OverlapFiftyHalvesTheSpacing)
{
    LvIrrigationLayout layout(60, 50);
    ASSERT_EQ(layout.LayoutHeads(Rectangle(0, 0, 490, 1000), false), LvIrrigationLayout::Result::Ok);
    // s = 60: 490 in gets n = 7 with 70 left at the start (not above 72).
    for (double x : { 70.0, 130.0, 190.0, 250.0, 310.0, 370.0, 430.0 })
        EXPECT_TRUE(Has(layout.Heads(), Kind::Edge, x, 0, 0, kPi)) << x;
    EXPECT_FALSE(Has(layout.Heads(), Kind::Edge, 60, 0, 0, kPi));
    // The first ring lies s = 60 inside.
    EXPECT_TRUE(Has(layout.Heads(), Kind::Interior, 60, 60, 0, 2 * kPi));
}

// The grid is aligned with the longest edge: on a square of five spacings
// the 4 x 4 inner points, turned with the square.
TEST(IrrigationGrid, KeepsInnerPointsAlignedWithTheLongestEdge)
{
    for (double turn : { 0.0, kPi / 6 }) {
        const double c = std::cos(turn);
        const double s = std::sin(turn);
        auto at = [&](double x, double y) { return KtGePoint2d(10 + x * c - y * s, 20 + x * s + y * c); };
        const std::vector<KtGePoint2d> square = { at(0, 0), at(600, 0), at(600, 600), at(0, 600) };
        LvIrrigationLayout layout(60, 0);
        std::vector<KtGePoint2d> out;
        EXPECT_EQ(layout.GridFill(square, out), 1);
        ASSERT_EQ(out.size(), 16u) << turn;
        for (double x : { 120.0, 240.0, 360.0, 480.0 })
            for (double y : { 120.0, 240.0, 360.0, 480.0 }) {
                const KtGePoint2d want = at(x, y);
                EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const KtGePoint2d& p) {
                    return std::fabs(p.x - want.x) < kTol && std::fabs(p.y - want.y) < kTol;
                })) << turn << " " << x << " " << y;
            }
    }
}

// An area turned inside out goes to the grid: a clockwise square handed to
// the rings as it is.
TEST(IrrigationGrid, ClockwisePolygonGoesToTheGrid)
{
    std::vector<KtGePoint2d> square = Rectangle(0, 0, 600, 600);
    std::reverse(square.begin(), square.end());
    LvIrrigationLayout layout(60, 0);
    std::vector<KtGePoint2d> ring;
    bool closed = true;
    EXPECT_EQ(layout.NextRing(square, true, ring, closed), 1);
    EXPECT_FALSE(closed);
    EXPECT_EQ(ring.size(), 16u);
}

TEST(IrrigationLayout, RefusesLayoutsOfMoreThanTheLimitBeforeAnyHead)
{
    LvIrrigationLayout tiny(1, 0);
    EXPECT_EQ(tiny.LayoutHeads(Rectangle(0, 0, 1e7, 1e7), false), LvIrrigationLayout::Result::TooManyHeads);
    EXPECT_TRUE(tiny.Heads().empty());

    LvIrrigationLayout huge(60, 0);
    EXPECT_EQ(huge.LayoutHeads(Rectangle(0, 0, 1e300, 100), false), LvIrrigationLayout::Result::TooManyHeads);
    EXPECT_TRUE(huge.Heads().empty());
}

TEST(IrrigationLayout, RefusesSpacingsThatCannotEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double radius : { 0.0, -60.0, nan, std::numeric_limits<double>::infinity() }) {
        LvIrrigationLayout layout(radius, 0);
        EXPECT_EQ(layout.LayoutHeads(Rectangle(0, 0, 500, 240), false), LvIrrigationLayout::Result::BadInput)
            << radius;
        EXPECT_TRUE(layout.Heads().empty());
    }
    LvIrrigationLayout layout(60, 0);
    EXPECT_EQ(layout.LayoutHeads({ { 0, 0 }, { 1, 1 } }, false), LvIrrigationLayout::Result::BadInput);
    EXPECT_EQ(layout.LayoutHeads({ { 0, 0 }, { nan, 1 }, { 5, 5 } }, false), LvIrrigationLayout::Result::BadInput);
}

} // namespace
