// Numeric helpers and constants of Hv, and the version texts of about boxes.
#include "base/hv/Hv.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>

#include "platform/PfLocale.h"

namespace {

struct EqualCase {
    const char* name;
    double a;
    double b;
    bool equal;
};

// The tolerance scales with the values: 100 and 100.00005 differ by about 5e-7 of their size and
// are equal, 100 and 100.001 by 1e-5 and are not. At 1e12 a difference of 1e5 is only 1e-7. Near
// zero the difference itself is what counts.
const EqualCase kRelativeEquality[] = {
    {"BothZero", 0, 0, true},
    {"BothBelowTolerance", 0, 1e-7, true},
    {"ZeroAgainstSmallValue", 0, 1e-5, false},
    {"WithinRelativeTolerance", 100, 100.00005, true},
    {"OutsideRelativeTolerance", 100, 100.001, false},
    {"SymmetricWithin", 100.00005, 100, true},
    {"LargeValuesScale", 1e12, 1e12 + 1e5, true},
    {"OppositeSigns", 1, -1, false},
};

} // namespace

TEST(Hv, RelativeEquality)
{
    for (const EqualCase& c : kRelativeEquality) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hv::IsEqualTo(c.a, c.b), c.equal);
    }
}

TEST(Hv, ToleranceTests)
{
    EXPECT_TRUE(Hv::IsZero(-0.5e-6, 1e-6));
    EXPECT_FALSE(Hv::IsZero(1e-6, 1e-6)); // strictly below
    // At exactly the tolerance a value is neither zero nor not zero, so the two tests are not
    // opposites.
    EXPECT_FALSE(Hv::IsNotZero(1e-6, 1e-6)); // strictly above
    EXPECT_TRUE(Hv::IsNotZero(-2e-6, 1e-6));
    EXPECT_TRUE(Hv::IsOne(1.0000001, 1e-6));
    EXPECT_TRUE(Hv::IsEqualTo(2.0, 2.05, 0.1));
    EXPECT_FALSE(Hv::IsEqualTo(2.0, 2.2, 0.1));
    // The tolerance widens the range at both ends, here to -0.1 and 1.1.
    EXPECT_TRUE(Hv::IsBetween(1.05, 0, 1, 0.1));
    EXPECT_FALSE(Hv::IsBetween(1.1, 0, 1, 0.1)); // both ends strict
    EXPECT_FALSE(Hv::IsBetween(-0.1, 0, 1, 0.1));
    EXPECT_TRUE(Hv::IsBetweenZeroAndOne(-0.05, 0.1));
    EXPECT_FALSE(Hv::IsBetweenZeroAndOne(1.1, 0.1));
    EXPECT_TRUE(Hv::IsSameSign(-2, -3, 1e-6));
    // Zero agrees with a negative number here, although Sign(0.0) is 1.
    EXPECT_TRUE(Hv::IsSameSign(0, -3, 1e-6));
    EXPECT_FALSE(Hv::IsSameSign(2, -3, 1e-6));
}

TEST(Hv, SignBoundAndSwap)
{
    EXPECT_EQ(Hv::Sign(0.0), 1);
    EXPECT_EQ(Hv::Sign(-0.25), -1);
    // With the bounds reversed, 5 is below the low bound 10 and gives 10 before the high bound 1
    // matters.
    EXPECT_EQ(Hv::Bound(5, 10, 1), 10); // low is tested first
    EXPECT_EQ(Hv::Bound(15, 1, 10), 10);
    EXPECT_EQ(Hv::Bound(5, 1, 10), 5);
    EXPECT_DOUBLE_EQ(Hv::Bound(-2.5, -1.0, 1.0), -1.0);
    EXPECT_EQ(Hv::Minimum(3, -4), -4);
    EXPECT_DOUBLE_EQ(Hv::Maximum(3.5, -4.0), 3.5);
    EXPECT_EQ(Hv::Absolute(-7), 7);
    // The negation of INT_MIN does not fit an int, so the result is held at INT_MAX.
    EXPECT_EQ(Hv::Absolute(INT_MIN), INT_MAX);

    std::string a = "left", b = "right";
    Hv::Swap(a, b);
    EXPECT_EQ(a, "right");
    EXPECT_EQ(b, "left");
    int i = 1, j = 2;
    Hv::Swap(i, j);
    EXPECT_EQ(i * 10 + j, 21);
}

TEST(Hv, Constants)
{
    // 2046 is 2^11 - 2: bits 1 to 10 are set and bit 0 is clear, since zones count from 1.
    EXPECT_EQ(Hv::kAllZones, 2046u);
    for (int zone = 1; zone <= Hv::kMaxZones; ++zone)
        EXPECT_TRUE(Hv::kAllZones & (1u << zone)) << zone;
    EXPECT_FALSE(Hv::kAllZones & 1u);
    EXPECT_EQ(Hv::kidNotInTable, INT32_MIN);
    EXPECT_EQ(Hv::kidNotFound, -1);
}

TEST(Hv, VersionTexts)
{
    EXPECT_EQ(Hv::GetVersion(), "Version 18.2");
    EXPECT_EQ(Hv::GetBuild(), ""); // the library carries no build text
    // The expected date comes from the user's own locale, so these checks hold in any language;
    // the English wording is checked only under "C" or a name starting with "en_US".
    const std::string longDate = PfLocale::User().FormatDate(2012, 4, 17, PfDateStyle::Long).value();
    EXPECT_EQ(Hv::GetBuildDate(), longDate);
    EXPECT_EQ(Hv::GetAboutVersion(), "Version 18.2 " + longDate);
    std::string timeLocale = PfLocale::User().GetCategoryName(LC_TIME);
    if (timeLocale == "C" || timeLocale.rfind("en_US", 0) == 0) {
        EXPECT_EQ(longDate, "Tuesday, April 17, 2012");
    }
}
