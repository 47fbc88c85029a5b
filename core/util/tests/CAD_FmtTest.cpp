// Numbers are shown in the drawing's units with the right precision, labels and forms.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ios>
#include <random>
#include <string>

#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtNumberSettings.h"
#include "core/util/tests/KtUnitsFixture.h"

namespace {

// CAD_FmtNumber takes no units argument: it reads them from the current drawing, which m_dwg
// stands for here. A test therefore sets the m_dwg fields before it calls Fmt, and a field keeps
// its value until the same test changes it.
class CAD_FmtTest : public KtUnitsTest {
protected:
    // For numbers that must format. A false return is recorded as a failure without ending the
    // test, so the text is still compared. Tests that expect false call CAD_FmtNumber directly.
    // NaN goes through here too: it counts as formatted and gives "#NOTANUM".
    std::string Fmt(uint32_t type, uint32_t flags, double value)
    {
        char buffer[128];
        EXPECT_TRUE(CAD_FmtNumber(type, flags, value, buffer, sizeof buffer));
        return buffer;
    }
};

// One row of LengthsByUnit. The value is in inches whatever the unit shown: 1000 with unit 3 gives
// 25.4 m.
struct LengthCase {
    const char* name;
    int32_t unit;
    int32_t decimals;
    // Picks the smallest fraction of the fixed form in the fraction units. Row 4 rounds to
    // eighths: 2.4 is 19.2 eighths, so 19/8, shown reduced as 2-3/8. Row 0 leaves whole inches:
    // 35.6 becomes 36, or 3' 0". Without kFmtFixed the row is not used and 0.3 becomes 307/1024.
    int32_t fractionRow;
    uint32_t flags;
    double value;
    const char* text;
};

TEST_F(CAD_FmtTest, LengthsByUnit)
{
    // Rounding has to carry into the feet: 35.999 at no decimals is 36 inches, so 3' 0" and not 2'
    // 12". The sign follows the rounded value, so -0.3 at no decimals is 0" without a minus, while
    // -2.5 at two decimals keeps it. Values too large for plain digits take the exponent form but
    // keep their label, even in a fraction unit, and start with a space where a minus would stand.
    const LengthCase cases[] = {
        {"feetInchesFixed", 2, 2, 5, kFmtFixed, 18.5, "1' 6.50\""},
        {"feetInchesRoundsUpToWholeFeet", 2, 0, 5, kFmtFixed, 35.999, "3' 0\""},
        {"feetInchesCarriesTwelveInches", 2, 2, 5, 0, 23.9999999999999, "2' 0\""},
        {"feetInchesGeneral", 2, 2, 5, 0, 66.25, "5' 6.25\""},
        {"feetInchesNegative", 2, 2, 5, 0, -18, "-1' 6\""},
        {"feetInchesHalfInchRoundsUp", 2, 0, 5, kFmtFixed, 18.5, "1' 7\""},
        {"inchFractionHalf", 6, 2, 4, kFmtFixed, 0.5, "0-1/2\""},
        {"inchFractionQuarter", 6, 2, 4, kFmtFixed, 2.25, "2-1/4\""},
        {"inchFractionRoundsToEighth", 6, 2, 4, kFmtFixed, 2.4, "2-3/8\""},
        {"inchFractionWhole", 6, 2, 4, kFmtFixed, 2.999, "3\""},
        {"inchFractionFine", 6, 2, 4, 0, 0.3, "0-307/1024\""},
        {"inchFractionNoLabel", 6, 2, 4, kFmtFixed | kFmtNoLabel, 0.5, "0-1/2"},
        {"inchFractionHuge", 6, 2, 4, 0, 1e12, " 1.000000000e12\""},
        {"feetFraction", 7, 2, 2, kFmtFixed, 66, "5-1/2'"},
        {"feetInchFraction", 8, 2, 5, kFmtFixed, 66.5, "5' 6-1/2\""},
        {"feetInchFractionCarries", 8, 2, 4, kFmtFixed, 35.99, "3' 0\""},
        {"feetInchFractionNoPrecisionRow", 8, 2, 0, kFmtFixed, 35.6, "3' 0\""},
        {"inchesNoMinusZero", 0, 0, 5, kFmtFixed, -0.3, "0\""},
        {"inchesNegative", 0, 2, 5, kFmtFixed, -2.5, "-2.50\""},
        {"inchesGeneralNoMinusZero", 0, 2, 5, 0, -1e-7, "0\""},
        {"millimetersDecimalsNoMinusZero", 5, 1, 5, kFmtFixed, -0.001, "0.0 mm"},
        {"feetInchesNoMinusZero", 2, 0, 5, kFmtFixed, -0.25, "0' 0\""},
        {"inchFractionNoMinusZero", 6, 2, 4, kFmtFixed, -0.05, "0\""},
        {"inchesGeneral", 0, 2, 5, 0, 2.5, "2.5\""},
        {"feetGeneral", 1, 2, 5, 0, 66, "5.5'"},
        {"meters", 3, 2, 5, 0, 1000, "25.4 m"},
        {"centimeters", 4, 1, 5, kFmtFixed, 1, "2.5 cm"},
        {"millimetersFixed", 5, 2, 5, kFmtFixed, 1, "25.40 mm"},
        {"millimetersTrimmed", 5, 2, 5, kFmtFixed | kFmtTrimZeros, 1, "25.4 mm"},
        {"bareNumber", 5, 2, 5, kFmtBare, 1, "25.40"},
        {"inchesHuge", 0, 2, 5, 0, 1e15, " 1.000000000e15\""},
        {"notANumber", 0, 2, 5, 0, NAN, "#NOTANUM"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message. EXPECT_EQ lets the remaining rows run after one has
        // failed.
        SCOPED_TRACE(c.name);
        // All rows share one m_dwg, so each sets all three unit fields. A row that left one out
        // would be formatted with the value of the row before it.
        m_dwg.linearType = c.unit;
        m_dwg.linearDecPrec = c.decimals;
        m_dwg.linearFracPrec = c.fractionRow;
        EXPECT_EQ(Fmt(kTypeLength, c.flags, c.value), c.text);
    }
}

TEST_F(CAD_FmtTest, NoLabelsKeepsOnlyFeetInchMarks)
{
    // The marks of feet and inches stay because they part the two numbers, while a lone inch mark
    // is dropped. The setting also turns the inches to fixed decimals although the flags are 0:
    // 18.5 shows 6.50, where the general form would trim it to 6.5.
    m_dwg.noLabels = true;
    m_dwg.linearType = 0;
    EXPECT_EQ(Fmt(kTypeLength, 0, 2), "2");
    m_dwg.linearType = 2;
    EXPECT_EQ(Fmt(kTypeLength, 0, 18.5), "1' 6.50\"");
    m_dwg.linearDecPrec = 0; // inches shown fixed round up into the feet
    EXPECT_EQ(Fmt(kTypeLength, 0, 35.999), "3' 0\"");
    // An area has no marks that part numbers, so it loses its whole label.
    EXPECT_EQ(Fmt(kTypeArea, 0, 2), "2");
}

TEST_F(CAD_FmtTest, CoordinatesTakeOriginAndScale)
{
    m_dwg.sheetOriginX = 10;
    m_dwg.sheetOriginY = 20;
    m_dwg.drawingScale = 2;
    // The origin is added before the scale is applied: (5 + 10) * 2 = 30 for X and (5 + 20) * 2 =
    // 50 for Y. Scaling first would give 20 and 30.
    EXPECT_EQ(Fmt(0x20020103, 0, 5), "30\"");             // X
    EXPECT_EQ(Fmt(0x21020103, 0, 5), "50\"");             // Y
    EXPECT_EQ(Fmt(0x22020103, 0, 5), "30\"");             // Z takes the X origin
    EXPECT_EQ(Fmt(0x20020103 | kTypeRelative, 0, 5), "10\""); // a distance: scale only
}

TEST_F(CAD_FmtTest, LengthNeedsADrawing)
{
    KtSetCurrentDrawingUnits(nullptr);
    // Starts non-empty, so the empty string found after the failed call proves that the formatter
    // cleared the buffer itself.
    char buffer[32] = "x";
    EXPECT_FALSE(CAD_FmtNumber(kTypeLength, 0, 1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    // This entry point gets the units as its first argument, and null there is answered with false
    // just like a missing current drawing.
    EXPECT_FALSE(CAD_FmtDwgNumber(nullptr, 1, 0, buffer, sizeof buffer));
}

// One row of AnglesByUnit. The angle is written in degrees for the reader, and the loop turns it
// into the formatter's radians with Deg.
struct AngleCase {
    const char* name;
    int32_t unit;
    // Compass angles start at north and run clockwise, which is 90 minus the usual angle: east, 0,
    // shows as 90 and north, 90, shows as 0.
    bool compass;
    // Separates directions from differences. A direction is brought into one full turn, so -90
    // shows as 270; a relative angle keeps its sign and shows as -90.
    uint32_t type;
    uint32_t flags;
    double degrees;
    const char* text;
};

TEST_F(CAD_FmtTest, AnglesByUnit)
{
    // In degrees, minutes and seconds the rounding to a second carries upwards: 29.99999 is 0.036
    // seconds short of 30 and shows as 30°0'0". A bearing counts from north or south towards east
    // or west, so 300 is 30 past south (270) and reads S 30° E. On an axis the letter stands
    // alone. A relative angle has no quadrant, so the bearing unit shows it as plain degrees,
    // minutes and seconds.
    const AngleCase cases[] = {
        {"degrees", 0, false, kTypeAngle, 0, 45, "45\u00B0"},
        {"degreesFixed", 0, false, kTypeAngle, kFmtFixed, 45, "45.00\u00B0"},
        {"degreesNormalised", 0, false, kTypeAngle, 0, -90, "270\u00B0"},
        {"relativeNotNormalised", 0, false, kTypeRelativeAngle, 0, -90, "-90\u00B0"},
        {"compassEastIsNinety", 0, true, kTypeAngle, 0, 0, "90\u00B0"},
        {"compassNorthIsZero", 0, true, kTypeAngle, 0, 90, "0\u00B0"},
        {"degMinSec", 1, false, kTypeAngle, 0, 45.504166666666667, "45\u00B030'15\""},
        {"degMinSecRoundsToSecond", 1, false, kTypeAngle, 0, 29.99999, "30\u00B00'0\""},
        {"minutes", 2, false, kTypeAngle, 0, 1.5, "90'"},
        {"radians", 3, false, kTypeAngle, 0, 180, "3.1415926535898 rad"},
        {"grads", 5, false, kTypeAngle, 0, 90, "100 g"},
        {"bearingNE", 4, false, kTypeAngle, 0, 45, "N 45\u00B00'0\" E"},
        {"bearingNW", 4, false, kTypeAngle, 0, 135, "N 45\u00B00'0\" W"},
        {"bearingSW", 4, false, kTypeAngle, 0, 225, "S 45\u00B00'0\" W"},
        {"bearingSE", 4, false, kTypeAngle, 0, 300, "S 30\u00B00'0\" E"},
        {"bearingNorth", 4, false, kTypeAngle, 0, 90, "N"},
        {"bearingSouth", 4, false, kTypeAngle, 0, 270, "S"},
        {"bearingEast", 4, false, kTypeAngle, 0, 0, "E"},
        {"bearingWest", 4, false, kTypeAngle, 0, 180, "W"},
        {"bearingNegativeAngle", 4, false, kTypeAngle, 0, -45, "S 45\u00B00'0\" E"},
        {"bearingRelativeIsDms", 4, false, kTypeRelativeAngle, 0, 30, "30\u00B00'0\""},
        {"degMinSecNoMinusZero", 1, false, kTypeRelativeAngle, 0, -0.0001, "0\u00B00'0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dwg.angularType = c.unit;
        m_dwg.anglesCompass = c.compass;
        EXPECT_EQ(Fmt(c.type, c.flags, Deg(c.degrees)), c.text);
    }
    m_dwg.angularType = 1; // radians whose degrees pass the largest number
    m_dwg.anglesCompass = false;
    // 1e307 times about 57.3 is 5.7e308, beyond the largest double of about 1.8e308, so the
    // degrees become infinite. The call still succeeds and the text tells the problem.
    EXPECT_EQ(Fmt(kTypeRelativeAngle, 0, 1e307), "#NOTANUM");
}

TEST_F(CAD_FmtTest, AreasVolumesPercentagesAndScalars)
{
    // Areas come in square inches and volumes in cubic inches. The values are picked to give round
    // results: 288 / 144 = 2 square feet, 6272640 / (43560 * 144) = 1 acre, 1728 / (12 * 12 * 12)
    // = 1 cubic foot.
    m_dwg.areaType = 1;
    EXPECT_EQ(Fmt(kTypeArea, 0, 288), "2 sq ft");
    m_dwg.areaType = 3;
    EXPECT_EQ(Fmt(kTypeArea, kFmtFixed, 6272640), "1.00 acres");
    m_dwg.areaType = 6;
    EXPECT_EQ(Fmt(kTypeArea, kFmtBare, 1550.0031000062002), "1.00");
    m_dwg.volumeType = 1;
    EXPECT_EQ(Fmt(kTypeVolume, 0, 1728), "1 cu ft");
    m_dwg.volumeType = 5;
    EXPECT_EQ(Fmt(kTypeVolume, kFmtNoLabel, 61023.74409473229), "1");

    EXPECT_EQ(Fmt(kTypePercent, 0, 0.5), "50%");
    // The percent sign counts as the label, so kFmtNoLabel drops it. The fraction is multiplied by
    // 100 and rounded to a whole number here: 12.6 gives 13.
    EXPECT_EQ(Fmt(kTypePercent, kFmtNoLabel, 0.126), "13");
    EXPECT_EQ(Fmt(kTypePercent, 0, 0.125), "13%"); // exactly halfway rounds up

    // Eleven digits before the point are still written out, as the next check shows; twelve switch
    // to the exponent form with nine decimals.
    EXPECT_EQ(Fmt(kTypeNumber, 0, 123456789012.0), " 1.234567890e11");
    EXPECT_EQ(Fmt(kTypeNumber, 0, 12345678901.0), "12345678901");
    // A scalar this close to zero is shown as a plain 0, with neither a row of zeros nor an
    // exponent.
    EXPECT_EQ(Fmt(kTypeNumber, 0, 0.0000001), "0");
    EXPECT_EQ(Fmt(kTypeNumber, kFmtShort, 1.0 / 3.0), "0.3333333");
    EXPECT_EQ(Fmt(kTypeNumber, kFmtFixed, 2), "2.0000");
}

TEST_F(CAD_FmtTest, UnknownKindIsReported)
{
    char buffer[32];
    EXPECT_FALSE(CAD_FmtNumber(0x00050103, 0, 1, buffer, sizeof buffer));
    // A type code the formatter does not know is a programming error, so besides returning false
    // it shows a message box with the code in eight hex digits.
    EXPECT_TRUE(BoxShown("Undefined data class/type (0x00050103)."));
    m_dwg.linearType = 42; // a unit the table does not have
    EXPECT_FALSE(CAD_FmtNumber(kTypeLength, 0, 1, buffer, sizeof buffer));
}

TEST_F(CAD_FmtTest, NoLeadingZeroStillShowsZero)
{
    PfLocale::User().SetLeadingZero(false);
    char buffer[64];
    CAD_FmtFixed(0.25, 0, 2, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, ".25");
    CAD_FmtGeneral(0.5, 0, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, ".5");
    // Dropping the leading zero must not drop the number's last remaining digit: without this
    // exception zero would show as an empty text.
    CAD_FmtGeneral(0.0, 0, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "0");
    // 60 inches are exactly five feet, and the inches part is a zero of its own that has to
    // survive as well.
    m_dwg.linearType = 2;
    EXPECT_EQ(Fmt(kTypeLength, 0, 60), "5' 0\"");
    m_dwg.linearType = 5;
    // Two settings meet here: with the leading zero gone and the decimals trimmed, nothing would
    // be left of 0.00. One digit must stay in front of the label.
    EXPECT_EQ(Fmt(kTypeLength, kFmtFixed | kFmtTrimZeros, 0), "0 mm");
}

// The general form's digits around every power of ten it shows without an
// exponent, where the count of decimals changes: against printf's digits
// with the decimals from log10, trimmed by hand.
TEST_F(CAD_FmtTest, GeneralFormAroundPowersOfTen)
{
    char buffer[64];
    char expected[400];
    // The range ends at 11 because the values just below 1e11 are the largest ones written without
    // an exponent. The power itself is skipped in the loop.
    for (int k = -5; k <= 11; ++k) {
        const double power = std::pow(10.0, k);
        const double values[] = {std::nextafter(power, 0.0), power, std::nextafter(power, 1e300),
                                 power * (1 - 1e-10), power * (1 + 1e-10), power * (1 - 1e-8), power * (1 + 1e-8),
                                 power * 0.9999999999999, power * 1.0000000000001,
                                 // just past a hair from the power, digits up to the 14th
                                 power * 0.9999999899999, power * 1.0000000100001, power * 3.0000000000001};
        for (double v : values) {
            // The cast cuts towards zero and is not a floor, which matters below 1: 0.5 has the
            // logarithm -0.3, so e is 0 and 13 decimals are printed; 0.05 has -1.3, so e is -1 and
            // 14 are printed. From 1 upwards this gives 14 digits in all: 123 has e = 2 and 11
            // decimals.
            const int e = int(std::log10(v));
            if (e > 10)
                continue; // shown with an exponent
            std::snprintf(expected, sizeof expected, "%.*f", std::max(0, 13 - e), v);
            std::string want = expected;
            if (want.find('.') != std::string::npos) {
                // Erasing the zeros stops at the point, so 100 goes from "100.00000000000" to
                // "100." and then loses the point. Its zeros before the point are never reached.
                want.erase(want.find_last_not_of('0') + 1);
                if (want.back() == '.')
                    want.pop_back();
            }
            CAD_FmtGeneral(v, 0, buffer, sizeof buffer);
            // The hexadecimal form prints the value exactly. Neighbouring doubles such as the
            // nextafter ones could look the same in decimal.
            EXPECT_EQ(buffer, want) << "k " << k << " value " << std::hexfloat << v;
            // The smallest values are near 1e-5 and do not round to zero, so the negative text is
            // the positive one with a minus in front.
            CAD_FmtGeneral(-v, 0, buffer, sizeof buffer);
            EXPECT_EQ(buffer, "-" + want) << "k " << k << " value " << std::hexfloat << -v;
        }
    }
}

TEST_F(CAD_FmtTest, NumberForms)
{
    char buffer[64];
    EXPECT_EQ(CAD_FmtGeneral(2.5, 0, buffer, sizeof buffer), KT_STATUS_OK);
    EXPECT_STREQ(buffer, "2.5");
    CAD_FmtGeneral(2.0, kFmtKeepPoint, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "2.");
    // A status other than OK does not mean an empty buffer: NaN and infinity still leave
    // "#NOTANUM" to show, and a switch to the exponent form is told with 9110 although the text is
    // complete.
    EXPECT_EQ(CAD_FmtGeneral(NAN, 0, buffer, sizeof buffer), KtStatusMake(9080, 0x9820));
    EXPECT_STREQ(buffer, "#NOTANUM");
    EXPECT_EQ(CAD_FmtGeneral(1e20, 0, buffer, sizeof buffer), KtStatusMake(9110, 0x1610));
    EXPECT_STREQ(buffer, " 1.000000000e20");

    EXPECT_EQ(CAD_FmtFixed(3.14159, 8, 2, buffer, sizeof buffer), KT_STATUS_OK);
    // The width of 8 pads on the left, so the number is right-aligned. A width of 0, as in the
    // calls below, adds nothing.
    EXPECT_STREQ(buffer, "    3.14");
    CAD_FmtFixed(-0.25, 0, 2, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "-0.25");
    CAD_FmtFixed(7.6, 0, 0, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "8");
    CAD_FmtFixed(0.125, 0, 2, buffer, sizeof buffer); // halfway: away from zero, not to even
    EXPECT_STREQ(buffer, "0.13");
    CAD_FmtFixed(-2.5, 0, 0, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "-3");
    CAD_FmtFixed(-0.001, 0, 2, buffer, sizeof buffer); // no minus zero
    EXPECT_STREQ(buffer, "0.00");
    // The fixed form gives way to the exponent form before the plain digits fill the buffer:
    // 1234567890.12 with its terminator takes 14 of the 16 bytes, and the exponent form is still
    // chosen.
    EXPECT_EQ(CAD_FmtFixed(1234567890.123, 0, 2, buffer, 16), KtStatusMake(9110, 0x1610));
    EXPECT_STREQ(buffer, " 1.234567890e9");
    EXPECT_EQ(CAD_FmtFixed(INFINITY, 0, 2, buffer, sizeof buffer), KtStatusMake(9080, 0x1610));
    EXPECT_STREQ(buffer, "#NOTANUM");
    CAD_FmtFixed(1.0, 0, 500, buffer, sizeof buffer); // absurd precision stays bounded
    EXPECT_LT(std::string(buffer).size(), sizeof buffer);

    // The first column belongs to the sign, a space or a minus. Nine decimals follow, and the
    // exponent has neither a plus nor padding zeros: e12, e-7.
    CAD_FmtExponent(1.23456789e12, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, " 1.234567890e12");
    CAD_FmtExponent(-2.5e-7, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "-2.500000000e-7");
}

// The fixed form against the standard conversion, which rounds the exact
// binary value correctly: random values over the magnitudes a drawing meets
// and beyond, every number of decimals.
TEST_F(CAD_FmtTest, FixedDigitsEqualTheExactConversion)
{
    // The constant seed gives the same generator sequence on each run, so a failure can be
    // repeated.
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> exponent(-80, 80);
    std::uniform_int_distribution<int> places(0, 20);
    char ours[512];
    char theirs[512];
    for (int i = 0; i < 200000; ++i) {
        // The shift leaves 52 random bits, and dividing by 2^52 makes them a fraction from 0 up to
        // but not including 1. Adding 1 gives a full random mantissa, which ldexp scales by 2^-80
        // to 2^80. Odd rounds are negative.
        const double v = std::ldexp(1.0 + double(random() >> 12) / 4503599627370496.0, exponent(random)) *
                         ((i & 1) ? -1.0 : 1.0);
        const int decimals = places(random);
        // Exactly halfway has its own rule (below): the exact expansion,
        // at most 132 decimals here, shows "5" and zeros after the places.
        char exact[512];
        *std::to_chars(exact, exact + sizeof exact, std::fabs(v), std::chars_format::fixed, 200).ptr = 0;
        // Points at the first digit that will not be shown: for "0.12500..." and two decimals that
        // is the 5. At most 20 places are asked of 200 printed, so it stays inside the text.
        const char* after = std::strchr(exact, '.') + 1 + decimals;
        // A 5 followed by nothing but zeros is an exact tie. Such values follow another rule than
        // to_chars and are left to the next test.
        if (*after == '5' && std::strspn(after + 1, "0") == std::strlen(after + 1))
            continue;
        CAD_FmtFixed(v, 0, decimals, ours, sizeof ours);
        // The digits are written from the second byte on, which keeps the first one free for a
        // minus.
        char* end = std::to_chars(theirs + 1, theirs + sizeof theirs, std::fabs(v), std::chars_format::fixed,
                                  decimals).ptr;
        *end = 0;
        // A negative value that rounds to zero must show no minus: -0.001 with two decimals is
        // 0.00. The minus is expected only if some shown digit is not zero.
        const bool shownNonZero = std::strpbrk(theirs + 1, "123456789") != nullptr;
        theirs[0] = '-';
        const char* expected = v < 0 && shownNonZero ? theirs : theirs + 1;
        // Ends the test at the first difference, so a broken rounding does not print many
        // thousands of failures.
        ASSERT_STREQ(ours, expected) << std::hexfloat << v << " with " << decimals << " decimals";
    }
}

// Exactly halfway: away from zero where the scaled value is a double, to the
// even digit beyond 2^52 units of the last place, where the value itself is
// exact but its scaled form is not.
TEST_F(CAD_FmtTest, FixedDigitsExactlyHalfway)
{
    // 0.125 at two places scales to 12.5, a tie that goes up to 13. 450359962737049.25 at one
    // place scales to 4503599627370492.5, still below 2^52 (4503599627370496), and goes up to .3.
    // 450359962737050.25 would scale to 4503599627370502.5, where doubles are whole numbers, so
    // the tie goes to the even digit and shows .2.
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {3.5, 0, "4"},
        {1.25, 1, "1.3"},
        {0.0009765625, 9, "0.000976563"},
        {4503599627370494.5, 0, "4503599627370495"},
        {450359962737049.25, 1, "450359962737049.3"},
        {450359962737050.25, 1, "450359962737050.2"},
        {0.0, 3, "0.000"},
        {-0.0, 0, "0"},
    };
    char buffer[128];
    for (const Case& c : cases) {
        CAD_FmtFixed(c.value, 0, c.decimals, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
}

TEST_F(CAD_FmtTest, SmallBuffersAreNeverOverrun)
{
    // The formatter is told of 4 of the 6 bytes. The rest is filled with 'x' as a guard, so a
    // write just past the stated size would show at buffer[4].
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    m_dwg.linearType = 8;
    EXPECT_FALSE(CAD_FmtNumber(kTypeLength, 0, 1234.5678, buffer, 4));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[4], 'x');
}

// A number that does not fit its buffer, label included, fails and leaves
// the buffer empty: cut, it would read as another number or another unit.
TEST_F(CAD_FmtTest, NumbersThatDoNotFitFail)
{
    m_dwg.linearType = 5; // millimetres
    m_dwg.linearDecPrec = 1;
    // The inches in one millimetre, 1 / 25.4. Lengths are passed in inches, so 12.5 * mm is shown
    // as 12.5 mm.
    const double mm = 0.03937007874015748;
    const struct {
        const char* name;
        uint32_t type;
        uint32_t flags;
        double value;
        // The size the failing call is told; the real buffer has 64 bytes. "12.5 mm" needs 8 bytes
        // with its terminator, so 7 is one short.
        size_t size;
        // Enough, though not in each row the least possible: 25% needs 4 bytes and its row gives
        // 6.
        size_t room;       // a buffer that holds it
        const char* whole; // what that buffer shows
    } cases[] = {
        {"scalar whose exponent would be cut", 0x00010103, 0, 123456.789, 6, 11, "123456.789"},
        {"exponent form that fits", 0x00010103, 0, 1.5e11, 10, 16, " 1.500000000e11"},
        {"scalar one byte short", 0x00010103, 0, 2.5, 3, 4, "2.5"},
        {"length whose label would be cut", 0x04020103, kFmtFixed, 12.5 * mm, 7, 8, "12.5 mm"},
        {"percentage whose sign would be cut", 0x000A0103, 0, 0.25, 3, 6, "25%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_FALSE(CAD_FmtNumber(c.type, c.flags, c.value, buffer, c.size));
        EXPECT_STREQ(buffer, "");
        // The byte just behind the stated size must be untouched even though the text did not fit.
        EXPECT_EQ(buffer[c.size], 'x');
        // The same number in enough room has to succeed, which shows that the size alone made the
        // first call fail.
        ASSERT_TRUE(CAD_FmtNumber(c.type, c.flags, c.value, buffer, c.room));
        EXPECT_STREQ(buffer, c.whole);
    }

    char buffer[16];
    EXPECT_EQ(CAD_FmtGeneral(123456.789, 0, buffer, 6), KtStatusMake(9118, 0x1610));
    EXPECT_STREQ(buffer, "");
    // The digits 123456.79 would go into 12 bytes, but CAD_FmtFixed has already turned to the
    // exponent form, which needs 15 with its terminator. With neither form accepted the status is
    // 9118, not 9110, and the buffer is emptied.
    EXPECT_EQ(CAD_FmtFixed(123456.789, 0, 2, buffer, 12), KtStatusMake(9118, 0x1610));
    EXPECT_STREQ(buffer, "");
    CAD_FmtExponent(1.5, buffer, 8);
    EXPECT_STREQ(buffer, "");
    const int32_t big = 1234567;
    EXPECT_FALSE(CAD_FmtValue(0x101, kFmtFixed, 0, 0, &big, buffer, 5));
    EXPECT_STREQ(buffer, "");
    // A text value is cut as every text copy is.
    EXPECT_TRUE(CAD_FmtValue(0x204, 0, 0, 0, "abcdef", buffer, 4));
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(CAD_FmtTest, TypedValues)
{
    char buffer[64];
    const int32_t five = 5, one = 1;
    // The value is passed by address and the type code decides how it is read, so the two must
    // agree: 0x101 reads one int32_t and 0x103 one double. With kFmtShort the integer is shown as
    // 15 binary digits: 5 is 101 with twelve zeros before it.
    ASSERT_TRUE(CAD_FmtValue(0x101, kFmtShort, 0, 0, &five, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "000000000000101");
    CAD_FmtValue(0x101, 0x80, 0, 0, &one, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "True");
    CAD_FmtValue(0x101, kFmtNoLabel, 4, 0, &five, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "   5");
    const double d = 2.5;
    CAD_FmtValue(0x103, kFmtNoLabel, 6, 2, &d, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "  2.50");
    const int32_t rect[4] = {1, 2, 3, 4};
    CAD_FmtValue(0x107, 0, 0, 0, rect, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "1 2 3 4");
    // The same array as above, but this type reads just its first two numbers. kFmtCommas puts a
    // comma between them in place of the space.
    CAD_FmtValue(0x109, kFmtCommas, 0, 0, rect, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "1,2");
    // Two points of three coordinates each. The third of each, here 0, is not shown; commas join
    // the coordinates of a point, a space parts the points, and each number carries the inch mark.
    const double box[6] = {1, 2, 0, 3, 4, 0};
    CAD_FmtValue(0x106, kFmtCommas, 0, 0, box, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "1.00\",2.00\" 3.00\",4.00\"");
    EXPECT_FALSE(CAD_FmtValue(0x108, 0, 0, 0, &d, buffer, sizeof buffer));
}

TEST_F(CAD_FmtTest, RangeAndFixedFields)
{
    char buffer[64];
    ASSERT_TRUE(CAD_FmtRange(kTypeNumber, 0, 0, 90, 15, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "0 to 90 by 15 ");

    EXPECT_EQ(CAD_StrPadFixed("abc", 5, buffer, sizeof buffer), KT_STATUS_OK);
    EXPECT_STREQ(buffer, "abc  ");
    // A text too long for the field is cut to it, and the status tells of the cut.
    EXPECT_EQ(CAD_StrPadFixed("abcdef", 3, buffer, sizeof buffer), KtStatusMake(9118, 0x1610));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(CAD_StrPadFixed("\u00E9t\u00E9", 4, buffer, sizeof buffer), KT_STATUS_OK);
    EXPECT_STREQ(buffer, "\u00E9t\u00E9 "); // widths count characters
    // The field itself does not fit into 3 bytes, which has a status of its own, apart from that
    // of a text too long for its field.
    EXPECT_EQ(CAD_StrPadFixed("abc", 5, buffer, 3), KtStatusMake(9108, 0x1610));
    EXPECT_EQ(CAD_StrPadLeftFixed("42", 5, buffer, sizeof buffer), KT_STATUS_OK);
    EXPECT_STREQ(buffer, "   42");
    EXPECT_EQ(CAD_StrPadLeftFixed("123456", 3, buffer, sizeof buffer), KtStatusMake(9118, 0x1610));
    // Padding on the left keeps a text that is too long whole and reports it through the status,
    // unlike CAD_StrPadFixed, which cut "abcdef" to "abc".
    EXPECT_STREQ(buffer, "123456");
}

// Whatever is shown reads back as the same length.
TEST_F(CAD_FmtTest, FormattedLengthsParseBack)
{
    const double values[] = {0, 1, 0.5, 66.5, 1234.5678, -3.25, 100000.125, 1e-3};
    for (int32_t unit = 0; unit <= 8; ++unit) {
        m_dwg.linearType = unit;
        for (double v : values) {
            SCOPED_TRACE(testing::Message() << unit << " " << v);
            const std::string text = Fmt(kTypeLength, 0, v);
            // Starts as NaN so that a parser which returned true without storing a value would
            // fail the comparison below.
            double back = NAN;
            ASSERT_TRUE(CAD_ParNumber(kTypeLength, 0, 0, text.c_str(), &back)) << text;
            // Fractions are 1/1024 of the unit shown: of a foot for feet with fractions.
            const double tolerance = unit == 7 ? 6.0 / 1024 : unit >= 6 ? 0.5 / 1024 : 1e-9;
            // Rounding to a fraction is off by at most half a step: 0.5/1024 inch in the inch
            // fractions, and half of 12/1024, so 6/1024 inch, for fractions of a foot. The other
            // units show enough digits for 1e-9.
            EXPECT_NEAR(back, v, tolerance) << text;
        }
    }
    EXPECT_TRUE(m_out.status.empty());
}

TEST_F(CAD_FmtTest, FormattedAnglesParseBack)
{
    // All within one turn, from 0 to below 360, because kTypeAngle would bring others into that
    // range and they would not read back as the same number.
    const double degrees[] = {0, 30, 45.5, 90, 135, 200.25, 300};
    for (int32_t unit = 0; unit <= 5; ++unit) {
        m_dwg.angularType = unit;
        for (double d : degrees) {
            SCOPED_TRACE(std::to_string(unit) + " " + std::to_string(d));
            const std::string text = Fmt(kTypeAngle, 0, Deg(d));
            double back = NAN;
            ASSERT_TRUE(CAD_ParNumber(kTypeAngle, 0, 0, text.c_str(), &back)) << text;
            // These two units are shown to the whole second, so the parsed angle may differ by up
            // to one second. The other units must come back almost exactly.
            const bool seconds = unit == 1 || unit == 4;
            EXPECT_NEAR(back, Deg(d), seconds ? Deg(1.0 / 3600) : 1e-9) << text;
        }
    }
}

// The decimal separator and the bar precision come from the program settings.
TEST_F(CAD_FmtTest, ProgramSettingsDecideSeparatorAndBarPrecision)
{
    m_numbers.values[kDecimalChar] = ',';
    // With a comma as decimal sign, lists need another separator: "1,5; 2" has to be read as the
    // two numbers 1.5 and 2.
    m_numbers.values[kSeparatorChar] = ';';
    EXPECT_EQ(Fmt(kTypeLength, 0, 2.5), "2,5\"");
    double v = 0;
    EXPECT_TRUE(CAD_ParNumber(kTypeLength, 0, 0, "2,5", &v));
    EXPECT_EQ(v, 2.5);
    double values[4];
    int n = 0;
    EXPECT_TRUE(CAD_ParNumberList(kTypeNumber, nullptr, 0x100, "1,5; 2", values, &n, 4));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(values[0], 1.5);

    EXPECT_EQ(Fmt(kTypeLength, kFmtBar, 2.5), "2,5\"");
    m_numbers.values[kEditBarPrecisionLoss] = 1;
    EXPECT_EQ(Fmt(kTypeLength, kFmtBar, 2.5), "2,50\"");
    // Set back to 0 to show that the setting is read anew on each call. With 1 the bar shows the
    // drawing's fixed decimals, 2,50; with 0 it shows the general form again, 2,5.
    m_numbers.values[kEditBarPrecisionLoss] = 0;
    EXPECT_EQ(Fmt(kTypeLength, kFmtBar, 2.5), "2,5\"");
}

} // namespace
