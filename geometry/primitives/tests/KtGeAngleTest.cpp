// Angles: tolerant comparisons, the direction rule, normalisation of any value, sweeps and display orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;

// actual is computed while the parameter list is built, before the test bodies run, so the test
// itself only compares two numbers.
struct ValueCase {
    const char* name;
    double actual;
    double expected;
};

class AngleValues : public testing::TestWithParam<ValueCase> {};

// Exact where the rule produces exact constants; within rounding elsewhere.
TEST_P(AngleValues, Match) { EXPECT_NEAR(GetParam().actual, GetParam().expected, 1e-15); }

// The name becomes the test's suffix, so it must be unique. The expected north,
// 1.5707963267948977, lies about 1.1e-15 above pi/2, more than the 1e-15 allowed, so an answer of
// plain pi/2 fails. With a vertex given first, the angle runs counter-clockwise from the second
// point to the third: exchanging them turns a quarter into three quarters. Normal leaves
// -0.0000005 alone but adds a turn to -0.1. Difference runs forward from the first angle: 3pi/2 to
// pi/2 is -pi, plus a turn, pi.
INSTANTIATE_TEST_SUITE_P(KtGeAngle, AngleValues,
    testing::Values(ValueCase{"NoDirection", KtGeAngle::Angle(0.0, 0.0), 0.0},
        ValueCase{"NearlyNorth", KtGeAngle::Angle(1.0, 0.0000005), 1.5707963267948977},
        ValueCase{"South", KtGeAngle::Angle(-1.0, 0.0), 4.712388980384691},
        ValueCase{"JustBelowXAxis", KtGeAngle::Angle(-0.0000001, 1.0), 0.0},
        ValueCase{"SmallPositiveKept", KtGeAngle::Angle(0.01, 1.0), std::atan2(0.01, 1.0)},
        ValueCase{"West", KtGeAngle::Angle(0.0, -1.0), kPi},
        ValueCase{"PointToPoint", KtGeAngle::Angle(AcGePoint2d(1, 1), AcGePoint2d(2, 2)), kPi / 4},
        ValueCase{"Segment", KtGeAngle::Angle(AcGeLineSeg2d(AcGePoint2d(1, 1), AcGePoint2d(0, 0))), 5 * kPi / 4},
        ValueCase{"VertexQuarter",
            KtGeAngle::Angle(AcGePoint2d(0, 0), AcGePoint2d(1, 0), AcGePoint2d(0, 1)), 1.5707963267948977},
        ValueCase{"VertexThreeQuarters",
            KtGeAngle::Angle(AcGePoint2d(0, 0), AcGePoint2d(0, 1), AcGePoint2d(1, 0)),
            kTwoPi - 1.5707963267948977},
        ValueCase{"TwoVectorsSigned", KtGeAngle::Angle(AcGeVector2d(1, 0), AcGeVector2d(0, -1)), -kPi / 2},
        ValueCase{"NormalTinyNegativeStays", KtGeAngle::Normal(-0.0000005), -0.0000005},
        ValueCase{"NormalNegative", KtGeAngle::Normal(-0.1), kTwoPi - 0.1},
        ValueCase{"NormalSeven", KtGeAngle::Normal(7), 7 - kTwoPi},
        ValueCase{"DifferenceHalfTurn", KtGeAngle::Difference(3 * kPi / 2, kPi / 2), kPi},
        ValueCase{"DifferenceWithinTolerance", KtGeAngle::Difference(1, 1.0000001), 0.0},
        ValueCase{"DifferenceForward", KtGeAngle::Difference(0.5, 1.5), 1.0},
        ValueCase{"DegToRad", KtGeAngle::DegToRad(180), kPi},
        ValueCase{"RadToDeg", KtGeAngle::RadToDeg(kPi / 2), 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KtGeAngle, Comparisons)
{
    // The tolerance is 1e-6 on either side, so an offset of 5e-7 counts as equal and one of 2e-6
    // does not.
    KtGeAngle a(1.0);
    EXPECT_TRUE(a == KtGeAngle(1.0000005));
    EXPECT_FALSE(a != 1.0000005);
    EXPECT_TRUE(a != 1.000002);
    EXPECT_TRUE(a <= 0.9999995); // within the tolerance
    EXPECT_TRUE(a < 1.0000005); // plain, though within the tolerance
    EXPECT_TRUE(a >= 1.0000005);
    EXPECT_TRUE(a > 0.9999999);
    EXPECT_TRUE(KtGeAngle(-1.0).IsAcute());
    EXPECT_FALSE(KtGeAngle(kPi / 2).IsAcute());
    EXPECT_TRUE(KtGeAngle(0.0).Is360());
    EXPECT_TRUE(KtGeAngle(kTwoPi).Is360());
    EXPECT_FALSE(KtGeAngle(kPi).Is360());
    KtGeTol loose;
    loose.setEqualAngle(0.1);
    // The values are 0.05 apart: inside the loose 0.1, outside the library's shared tolerance.
    EXPECT_TRUE(a.IsEqualTo(1.05, loose));
    EXPECT_FALSE(a.IsEqualTo(1.05, KtGe::m_tol));
}

TEST(KtGeAngle, Arithmetic)
{
    KtGeAngle a(1.0), b(0.5);
    EXPECT_DOUBLE_EQ(a + b, 1.5);
    EXPECT_DOUBLE_EQ(a - b, 0.5);
    EXPECT_DOUBLE_EQ(2.0 * a, 2.0);
    EXPECT_DOUBLE_EQ(a * 3.0, 3.0);
    EXPECT_DOUBLE_EQ(a / 4.0, 0.25);
    EXPECT_DOUBLE_EQ(a / b, 2.0);
    EXPECT_DOUBLE_EQ(-a, -1.0);
    // The value runs 1 + 0.5 = 1.5, then 1.25, 2.5 and finally 0.5.
    a += b;
    a -= 0.25;
    a *= 2.0;
    a /= 5.0;
    EXPECT_DOUBLE_EQ(a, 0.5);
    EXPECT_DOUBLE_EQ(KtGeAngle(-2.0).Absolute(), 2.0);
    EXPECT_DOUBLE_EQ(KtGeAngle(2.0).Negate(), -2.0);
    AcGeVector2d v = KtGeAngle::Vector(kPi / 2);
    // The cosine of the double nearest pi/2 is about 6e-17, not zero, so an exact comparison would
    // fail.
    EXPECT_NEAR(v.x, 0.0, 1e-16);
    EXPECT_DOUBLE_EQ(v.y, 1.0);
}

TEST(KtGeAngle, NormalizeStartEnd)
{
    // Start must land in [0, 2pi) and end within one turn after it. From -pi/2 to 0, start gains a
    // turn to become 3pi/2 and end follows to 2pi; an end equal to the start moves a whole turn
    // ahead, so the sweep is not empty.
    struct Case {
        const char* name;
        double start, end, wantStart, wantEnd;
    } cases[] = {
        {"EqualMakesFullTurn", 0.5, 0.5, 0.5, 0.5 + kTwoPi},
        {"NegativeStart", -kPi / 2, 0, 3 * kPi / 2, kTwoPi},
        {"EndManyTurnsAhead", 1.0, 1.5 + 3 * kTwoPi, 1.0, 1.5},
        {"StartAtFullTurn", kTwoPi, kTwoPi + 1.0, 0.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeAngle s(c.start), e(c.end);
        KtGeAngle::NormalizeStartEnd(s, e);
        EXPECT_NEAR(s, c.wantStart, 1e-12);
        EXPECT_NEAR(e, c.wantEnd, 1e-12);
        // The casts make these comparisons exact; the angle's own <= would let end pass the limit
        // by up to 1e-6.
        EXPECT_GT(double(e), double(s));
        EXPECT_LE(double(e), double(s) + kTwoPi);
    }
}

TEST(KtGeAngle, CompareFoldsDifference)
{
    double d = 0;
    // The plain difference of about 6.083 is more than half a turn, so it folds to 2pi - 6.083,
    // about 0.2.
    EXPECT_FALSE(KtGeAngle::Compare(0.1, kTwoPi - 0.1, d));
    EXPECT_NEAR(d, 0.2, 1e-15);
    EXPECT_TRUE(KtGeAngle::Compare(kTwoPi, 0.0000001, d));
}

TEST(KtGeAngle, OrientForDisplay)
{
    EXPECT_NEAR(KtGeAngle(0.0).Orient(true, 0x30000), kPi / 2, 1e-15);
    EXPECT_NEAR(KtGeAngle(kPi / 2).Orient(true, 0x30000), 0.0, 1e-15);
    EXPECT_NEAR(KtGeAngle(kPi / 2).Orient(true, 0x30000 | 0x4000000), -kPi / 2, 1e-15);
    EXPECT_EQ(double(KtGeAngle(1.0).Orient(false, 0x30000)), 1.0);
    EXPECT_EQ(double(KtGeAngle(1.0).Orient(true, 0x4000000)), 1.0); // no orientation bits
    EXPECT_NEAR(KtGeAngle(kPi).Orient(true, 0x10000), 3 * kPi / 2, 1e-15); // west is bearing 270 degrees
    KtGeAngle a(0.0);
    a.SetOrientation(KtGeAngle(5.0), true, 0x20000);
    EXPECT_NEAR(a, kPi / 2, 1e-15);
}

TEST(KtGeAngle, HugeAndNonFiniteValuesEndQuickly)
{
    // None of these may loop, and each answers the angle the value stands
    // for. fmod is exact, so the remainder of 1e300 by the library's 2pi is
    // known to the last bit: r, and -1e300 stands for -r.
    const double r = std::fmod(1e300, kTwoPi);
    // The expectations below assume that r is clear of both ends of the turn, where the angle
    // tolerance could alter the results, so a failure here stops the test.
    ASSERT_GT(r, 1e-3);
    ASSERT_LT(r, kTwoPi - 1e-3);
    EXPECT_EQ(double(KtGeAngle::Normal(1e300)), r);
    EXPECT_NEAR(double(KtGeAngle::Normal(-1e300)), kTwoPi - r, 1e-15);
    EXPECT_TRUE(std::isnan(double(KtGeAngle::Normal(INFINITY))));
    // Start into [0, 2pi), end into (start, start + 2pi] by whole turns.
    KtGeAngle s(1e300), e(-1e300);
    KtGeAngle::NormalizeStartEnd(s, e);
    EXPECT_NEAR(double(s), r, 1e-15);
    // -1e300 reduces to 2pi - r, and the extra turn puts end after start. This value fits only an
    // r of at least pi, since end may be no more than a turn past start.
    EXPECT_NEAR(double(e), kTwoPi - r + kTwoPi, 1e-12);
    KtGeAngle s2(3.0), e2(-1e300);
    KtGeAngle::NormalizeStartEnd(s2, e2);
    EXPECT_NEAR(double(s2), 3.0, 1e-15);
    // Here the start is 3, so whether 2pi - r needs another turn depends on which of the two is
    // larger.
    EXPECT_NEAR(double(e2), kTwoPi - r + (kTwoPi - r < 3.0 ? kTwoPi : 0.0), 1e-12);
    // Values that are not finite are left as they are.
    KtGeAngle si(INFINITY), ei(0.0);
    KtGeAngle::NormalizeStartEnd(si, ei);
    EXPECT_TRUE(std::isinf(double(si)));
    EXPECT_EQ(double(ei), 0.0);
    KtGeAngle sn(NAN), en(1.0);
    KtGeAngle::NormalizeStartEnd(sn, en);
    EXPECT_TRUE(std::isnan(double(sn)));
    EXPECT_EQ(double(en), 1.0);
    // The sweep from 1e300 to -1e300 is -2e300, whose remainder is exact too.
    EXPECT_NEAR(double(KtGeAngle::Difference(1e300, -1e300)), std::fmod(-2e300, kTwoPi) + kTwoPi, 1e-12);
    // -1e300 stands for -r, so the sweep to 2 is 2 + r, which may exceed a turn and is reduced
    // once more.
    EXPECT_NEAR(double(KtGeAngle::Difference(-1e300, 2.0)), std::fmod(2.0 + r, kTwoPi), 1e-12);
    EXPECT_TRUE(std::isnan(double(KtGeAngle::Difference(-INFINITY, 0.0))));
    EXPECT_TRUE(std::isnan(KtGeAngle::Angle(NAN, 1.0)));
    double d = 0;
    EXPECT_FALSE(KtGeAngle::Compare(NAN, 0.0, d));
    EXPECT_TRUE(std::isnan(d));
}

// Whole numbers mix with angles as doubles do: the result is an angle, and
// ==, !=, <= and >= keep the angle tolerance (1e-6).
TEST(KtGeAngle, WholeNumbersActAsAngles)
{
    const KtGeAngle a(0.5);
    // The result type is checked at compile time because the expectations below cast to double and
    // would pass for either type.
    static_assert(std::is_same_v<decltype(a + 1), KtGeAngle>);
    static_assert(std::is_same_v<decltype(2 * a), KtGeAngle>);
    EXPECT_DOUBLE_EQ(double(a + 1), 1.5);
    EXPECT_DOUBLE_EQ(double(1 + a), 1.5);
    EXPECT_DOUBLE_EQ(double(a - 1), -0.5);
    EXPECT_DOUBLE_EQ(double(1 - a), 0.5);
    EXPECT_DOUBLE_EQ(double(a * 4), 2.0);
    EXPECT_DOUBLE_EQ(double(3 * a), 1.5);
    EXPECT_DOUBLE_EQ(double(a / 2u), 0.25);
    const KtGeAngle nearOne(1.0 + 1e-7);
    // 1e-7 above 1 lies within the tolerance, so both == and <= hold, with the whole number on
    // either side.
    EXPECT_TRUE(nearOne == 1);
    EXPECT_TRUE(1 == nearOne);
    EXPECT_FALSE(nearOne != 1);
    EXPECT_FALSE(1 != nearOne);
    EXPECT_TRUE(nearOne <= 1);
    EXPECT_TRUE(1 >= nearOne);
    EXPECT_TRUE(nearOne > 1); // < and > are plain
    EXPECT_TRUE(1 < nearOne);
    EXPECT_FALSE(KtGeAngle(1.1) == 1);
    EXPECT_TRUE(KtGeAngle(1.1) != 1);
}

} // namespace
