// Where an array's symbols go: rows along a line with each gap method,
// grids with and without stagger, arcs and circles, the arc of two points
// and an angle, and the guards against spacings that would never end or
// layouts past the instance limit. Expected positions are worked out by
// hand from the guide, or checked by a geometric property (chords, gaps).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/symbols/KtSymbolArrayLayout.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

KtArraySizes Sizes(double qx, double w, int gap, double qy = 0.0, double h = 0.0, bool stagger = false)
{
    KtArraySizes s;
    s.qx = qx;
    s.w = w;
    s.gap = gap;
    s.qy = qy;
    s.h = h;
    s.stagger = stagger;
    return s;
}

std::vector<double> Xs(const std::vector<KtArraySpot>& spots)
{
    std::vector<double> out;
    for (const KtArraySpot& s : spots)
        out.push_back(s.position.x);
    return out;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "symbol " << i;
}

struct LineCase {
    const char* name;
    double length, qx, w;
    int gap;
    std::vector<double> xs;
};

class KtArrayLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(KtArrayLine, SymbolsStandWhereTheGapMethodPutsThem)
{
    const LineCase& c = GetParam();
    std::vector<KtArraySpot> spots;
    const KtArrayResult r = KtArrayLayLine(KtGePoint3d(0, 0, 0), KtGePoint3d(c.length, 0, 0),
        Sizes(c.qx, c.w, c.gap), spots);
    EXPECT_EQ(r, c.xs.empty() ? KtArrayResult::None : KtArrayResult::Laid);
    ExpectNear(Xs(spots), c.xs);
    for (const KtArraySpot& s : spots) {
        EXPECT_NEAR(s.position.y, 0.0, 1e-12);
        EXPECT_NEAR(s.rotation, 0.0, 1e-12);
    }
}

// A line of 10 holds five symbols 2 wide at spacing 2, touching from the
// start; of 11 the left-over 1 is spread between them (the last then
// touches the end) or before, between and after them (1/6 each).
INSTANTIATE_TEST_SUITE_P(Cases, KtArrayLine,
    ::testing::Values(LineCase{"NoGaps", 10, 2, 2, kGapNone, {1, 3, 5, 7, 9}},
        LineCase{"NoGapsLeftOver", 11, 2, 2, kGapNone, {1, 3, 5, 7, 9}},
        LineCase{"MiddleGaps", 11, 2, 2, kGapMiddle, {1, 3.25, 5.5, 7.75, 10}},
        LineCase{"AllGaps", 11, 2, 2, kGapAll, {7.0 / 6, 20.0 / 6, 33.0 / 6, 46.0 / 6, 59.0 / 6}},
        // Exactly n qx + w - qx holds n; a little shorter n - 1.
        LineCase{"ExactlyThree", 5, 2, 1, kGapNone, {0.5, 2.5, 4.5}},
        LineCase{"JustShortOfThree", 4.999, 2, 1, kGapNone, {0.5, 2.5}},
        // One symbol with middle gaps: nothing to spread, it sits at w / 2.
        LineCase{"MiddleGapsOne", 3, 2, 2, kGapMiddle, {1}},
        LineCase{"SpacingLongerThanLine", 3, 4, 1, kGapNone, {}},
        // A spacing wider than the symbol leaves room between them.
        LineCase{"WideSpacing", 10, 3, 1, kGapNone, {0.5, 3.5, 6.5, 9.5}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(KtArrayLayout, ASlantedRowFollowsItsLineAndTurnsWithIt)
{
    std::vector<KtArraySpot> spots;
    // A 3-4-5 line: unit direction (0.6, 0.8).
    ASSERT_EQ(KtArrayLayLine(KtGePoint3d(1, 1, 0), KtGePoint3d(4, 5, 0), Sizes(1, 1, kGapNone), spots),
        KtArrayResult::Laid);
    ASSERT_EQ(spots.size(), 5u);
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const double along = 0.5 + static_cast<double>(k);
        EXPECT_NEAR(spots[k].position.x, 1 + 0.6 * along, 1e-12);
        EXPECT_NEAR(spots[k].position.y, 1 + 0.8 * along, 1e-12);
        EXPECT_NEAR(spots[k].rotation, std::atan2(4.0, 3.0), 1e-12);
    }
}

TEST(KtArrayLayout, UnusableSpacingsLayNothingOutAndEnd)
{
    const double bad[] = {0.0, -1.0, std::nan(""), 1e-300, 1e-6, std::numeric_limits<double>::infinity()};
    for (double q : bad) {
        SCOPED_TRACE(q);
        std::vector<KtArraySpot> spots;
        EXPECT_EQ(KtArrayLayLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), Sizes(q, 1, kGapNone), spots),
            KtArrayResult::None);
        const KtGePoint3d corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        EXPECT_EQ(KtArrayLayGrid(corners, Sizes(q, 1, kGapNone, 1, 1), spots), KtArrayResult::None);
        EXPECT_EQ(KtArrayLayGrid(corners, Sizes(1, 1, kGapNone, q, 1), spots), KtArrayResult::None);
        EXPECT_EQ(KtArrayLayArc(KtGePoint3d(0, 0, 0), 5, 0, 2 * kPi, Sizes(q, 1, kGapNone), spots),
            KtArrayResult::None);
        EXPECT_TRUE(spots.empty());
    }
    // A line of no length, or one at infinity.
    std::vector<KtArraySpot> spots;
    EXPECT_EQ(KtArrayLayLine(KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1, 0), Sizes(1, 1, kGapNone), spots),
        KtArrayResult::None);
    EXPECT_EQ(KtArrayLayLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1e308, 1e308, 0), Sizes(1, 1, kGapNone), spots),
        KtArrayResult::None);
}

TEST(KtArrayLayout, MoreThanTheLimitIsRefusedBeforeAnySpotIsMade)
{
    std::vector<KtArraySpot> spots;
    std::size_t count = 0;
    // 1000 long at spacing 0.001: a million symbols.
    EXPECT_EQ(KtArrayLayLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1000, 0, 0), Sizes(0.001, 0.001, kGapNone), spots,
                  &count),
        KtArrayResult::TooMany);
    EXPECT_TRUE(spots.empty());
    EXPECT_EQ(count, 1000000u);
    // Exactly the limit is laid out.
    EXPECT_EQ(KtArrayLayLine(KtGePoint3d(0, 0, 0), KtGePoint3d(100000, 0, 0), Sizes(1, 1, kGapNone), spots, &count),
        KtArrayResult::Laid);
    EXPECT_EQ(spots.size(), kArrayMaxInstances);
    const KtGePoint3d corners[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    EXPECT_EQ(KtArrayLayGrid(corners, Sizes(1, 1, kGapNone, 1, 1), spots, &count), KtArrayResult::TooMany);
    EXPECT_EQ(count, 1000000u);
    EXPECT_TRUE(spots.empty());
    EXPECT_EQ(KtArrayLayArc(KtGePoint3d(0, 0, 0), 1e6, 0, 2 * kPi, Sizes(1e-3, 1, kGapNone), spots, &count),
        KtArrayResult::TooMany);
}

TEST(KtArrayLayout, AGridFillsItsRectangleRowByRowAndStaggersOddRows)
{
    const KtGePoint3d corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    std::vector<KtArraySpot> spots;
    ASSERT_EQ(KtArrayLayGrid(corners, Sizes(1, 1, kGapNone, 1, 1), spots), KtArrayResult::Laid);
    ASSERT_EQ(spots.size(), 12u);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(spots[i * 4 + k].position.x, 0.5 + static_cast<double>(k), 1e-12);
            EXPECT_NEAR(spots[i * 4 + k].position.y, 0.5 + static_cast<double>(i), 1e-12);
        }
    // Staggered: the middle row holds three, shifted by half a step.
    ASSERT_EQ(KtArrayLayGrid(corners, Sizes(1, 1, kGapNone, 1, 1, true), spots), KtArrayResult::Laid);
    ASSERT_EQ(spots.size(), 11u);
    ExpectNear(Xs(spots), {0.5, 1.5, 2.5, 3.5, 1, 2, 3, 0.5, 1.5, 2.5, 3.5});
    EXPECT_NEAR(spots[4].position.y, 1.5, 1e-12);
    // A zero height takes the row spacing.
    ASSERT_EQ(KtArrayLayGrid(corners, Sizes(1, 1, kGapNone, 1.5, 0), spots), KtArrayResult::Laid);
    EXPECT_EQ(spots.size(), 8u);
    EXPECT_NEAR(spots[4].position.y, 0.75 + 1.5, 1e-12);
}

TEST(KtArrayLayout, ANarrowButTallRectangleStillHoldsAColumnButNotWhenBothSidesAreShort)
{
    const KtGePoint3d narrow[4] = {{0, 0, 0}, {0.5, 0, 0}, {0.5, 3, 0}, {0, 3, 0}};
    std::vector<KtArraySpot> spots;
    ASSERT_EQ(KtArrayLayGrid(narrow, Sizes(1, 0.5, kGapNone, 1, 1), spots), KtArrayResult::Laid);
    ExpectNear(Xs(spots), {0.25, 0.25, 0.25});
    const KtGePoint3d small[4] = {{0, 0, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}};
    EXPECT_EQ(KtArrayLayGrid(small, Sizes(1, 0.5, kGapNone, 1, 0.5), spots), KtArrayResult::None);
}

TEST(KtArrayLayout, ATurnedGridRunsItsRowsAlongSideA)
{
    // Side A up the y axis (length 2), side B along -x (length 1).
    const KtGePoint3d corners[4] = {{0, 0, 0}, {0, 2, 0}, {-1, 2, 0}, {-1, 0, 0}};
    std::vector<KtArraySpot> spots;
    ASSERT_EQ(KtArrayLayGrid(corners, Sizes(1, 1, kGapNone, 1, 1), spots), KtArrayResult::Laid);
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_NEAR(spots[0].position.x, -0.5, 1e-12);
    EXPECT_NEAR(spots[0].position.y, 0.5, 1e-12);
    EXPECT_NEAR(spots[1].position.y, 1.5, 1e-12);
    EXPECT_NEAR(spots[0].rotation, kPi / 2, 1e-12);
}

// The angle of a point about the origin, in [start, start + 2 pi).
double AngleFrom(const KtArraySpot& s, double start)
{
    double a = std::atan2(s.position.y, s.position.x) - start;
    while (a < 0)
        a += 2 * kPi;
    return a;
}

TEST(KtArrayLayout, ACircleSpacesItsSymbolsByTheChordAndSpreadsTheRestByGap)
{
    // Radius 5, chord 3: the step is 2 asin(0.3), of which 2 pi holds 10.
    const double r = 5, q = 3, start = 0.4;
    const double step = 2 * std::asin(q / (2 * r));
    const std::size_t n = static_cast<std::size_t>(std::floor(2 * kPi / step));
    ASSERT_EQ(n, 10u);
    for (int gap : {kGapNone, kGapMiddle, kGapAll}) {
        SCOPED_TRACE(gap);
        std::vector<KtArraySpot> spots;
        ASSERT_EQ(KtArrayLayArc(KtGePoint3d(0, 0, 0), r, start, 2 * kPi, Sizes(q, 1, gap), spots),
            KtArrayResult::Laid);
        ASSERT_EQ(spots.size(), n);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(std::hypot(spots[k].position.x, spots[k].position.y), r, 1e-9);
            // The symbol's y axis points away from the centre.
            EXPECT_NEAR(std::cos(spots[k].rotation + kPi / 2), spots[k].position.x / r, 1e-9);
            EXPECT_NEAR(std::sin(spots[k].rotation + kPi / 2), spots[k].position.y / r, 1e-9);
        }
        const double first = AngleFrom(spots[0], start);
        const double between = AngleFrom(spots[1], start) - first;
        const double after = 2 * kPi - AngleFrom(spots[n - 1], start);
        if (gap == kGapNone) {
            // Neighbours a chord of q apart, the first half a step in.
            EXPECT_NEAR(std::hypot(spots[1].position.x - spots[0].position.x,
                            spots[1].position.y - spots[0].position.y), q, 1e-9);
            EXPECT_NEAR(first, step / 2, 1e-9);
        } else if (gap == kGapMiddle) {
            EXPECT_NEAR(first, step / 2, 1e-9);
            // The last stands half a step before the full turn.
            EXPECT_NEAR(after, step / 2, 1e-9);
        } else {
            // Equal gaps before the first, between each and after the last.
            const double gapAngle = between - step;
            EXPECT_NEAR(first - step / 2, gapAngle, 1e-9);
            EXPECT_NEAR(after - step / 2, gapAngle, 1e-9);
        }
    }
}

TEST(KtArrayLayout, AnArcTooSmallForOneChordHoldsNothing)
{
    std::vector<KtArraySpot> spots;
    EXPECT_EQ(KtArrayLayArc(KtGePoint3d(0, 0, 0), 1, 0, 0.1, Sizes(1, 1, kGapNone), spots), KtArrayResult::None);
    EXPECT_EQ(KtArrayLayArc(KtGePoint3d(0, 0, 0), 1, 0, kPi, Sizes(2.5, 1, kGapNone), spots), KtArrayResult::None);
}

TEST(KtArrayLayout, TheArcOfTwoPointsAndAHalfTurnIsTheSemicircleOnTheChord)
{
    KtGePoint3d centre;
    double r = 0, start = 0, included = 0;
    ASSERT_TRUE(KtArrayArcFromChord(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), kPi, centre, r, start, included));
    EXPECT_NEAR(centre.x, 1, 1e-12);
    EXPECT_NEAR(centre.y, 0, 1e-12);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(included, kPi, 1e-12);
    // Counter-clockwise from the first point: through (1, -1).
    const double middle = start + included / 2;
    EXPECT_NEAR(centre.x + r * std::cos(middle), 1, 1e-12);
    EXPECT_NEAR(centre.y + r * std::sin(middle), -1, 1e-12);
    // A quarter turn on a chord of 2: radius sqrt 2, centre (1, 1).
    ASSERT_TRUE(KtArrayArcFromChord(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), kPi / 2, centre, r, start, included));
    EXPECT_NEAR(r, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(centre.y, 1, 1e-12);
    // No angle, no number, a full turn or more, no chord: no arc.
    for (double bad : {0.0, 1e-9, std::nan(""), 7.0, 2 * kPi})
        EXPECT_FALSE(KtArrayArcFromChord(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), bad, centre, r, start, included))
            << bad;
    EXPECT_FALSE(KtArrayArcFromChord(KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1, 0), kPi, centre, r, start, included));
}

} // namespace
