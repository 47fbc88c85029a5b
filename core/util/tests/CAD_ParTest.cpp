// Typed numbers with units, fractions, bearings and expressions read into internal units.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtGrammar.h"
#include "core/util/tests/KtUnitsFixture.h"

namespace {

// Shortens calls to CAD_ParNumber that pass zero for both middle arguments. The drawing m_dwg and
// the recorded messages in m_out come from the base fixture, and tests change them to set the
// scene for a parse.
class CAD_ParTest : public KtUnitsTest {
protected:
    bool Parse(uint32_t type, const std::string& text, double& value)
    {
        // The preset value shows up when a parse reports success without storing a result. It also
        // overwrites what the caller had, so a test that checks for an untouched result has to
        // call CAD_ParNumber directly.
        value = -999.0;
        return CAD_ParNumber(type, 0, 0, text.c_str(), &value);
    }
};

// One accepted text with its result in internal units, inches for lengths, square inches for areas
// and radians for angles. The unit matters where the text names none: "2" with unit 3 is two
// metres, 78.74 inches.
struct ParseCase {
    const char* name;
    uint32_t type;
    int32_t unit; // the drawing's unit of the type's kind
    const char* text;
    double value;
    const char* warning; // status text, or null for none
};

// This goes to the status line while the parse still succeeds with what was read before the
// leftover text.
constexpr const char* kPartOfLength = "Part of length ignored.";

// The leading sign covers the whole feet and inches value: -5' 6 is -(60 + 6) = -66. A fraction
// needs a joiner after a whole number, so with feet as the unit "5 1/2" stops after 5 and gives 60
// with a warning, while "3/4" alone is 9 inches.
TEST_F(CAD_ParTest, TypedTexts)
{
    // Bearings turn from north or south toward east or west: N 30 E is 90 - 30 = 60 degrees, S 45
    // W is 270 - 45 = 225, and N -30 E goes the other way to 120. Plain angles are brought into
    // the full circle, so -90 becomes 270, but relative ones keep their sign. For percents without
    // a sign the decimal point matters: "1" gives 0.01 and "1.0" gives 1.
    const ParseCase cases[] = {
        {"feetInchesFraction", kTypeLength, 1, "5' 6-1/2\"", 66.5, nullptr},
        {"feetInches", kTypeLength, 1, "5'6", 66, nullptr},
        {"negativeFeetInches", kTypeLength, 1, "-5' 6", -66, nullptr},
        {"feetInchesMarks", kTypeLength, 1, "12' 3.5\"", 147.5, nullptr},
        {"feetAlone", kTypeLength, 0, "4'", 48, nullptr},
        {"feetInchesBlanks", kTypeLength, 1, " 4 ' 2 \" ", 50, nullptr},
        {"negativeDecimalFeet", kTypeLength, 1, "-1.5' 0.25\"", -18.25, nullptr},
        {"signedInchesIgnored", kTypeLength, 1, "5' -3\"", 60, kPartOfLength},
        {"textAfterInchMark", kTypeLength, 1, "5' 3\" x", 63, kPartOfLength},
        {"metreWordInCapitals", kTypeLength, 0, "2 M", 78.74015748031496, nullptr},
        {"fractionNeedsJoiner", kTypeLength, 1, "5 1/2", 60, kPartOfLength},
        {"wholeAndFraction", kTypeLength, 5, "3-1/2 in", 3.5, nullptr},
        {"fractionOfInches", kTypeLength, 5, "7/8\"", 0.875, nullptr},
        {"fractionInDrawingUnit", kTypeLength, 1, "3/4", 9, nullptr},
        {"wholeFractionFeet", kTypeLength, 0, "2+1/2'", 30, nullptr},
        {"millimetres", kTypeLength, 0, "10 mm", 0.3937007874015748, nullptr},
        {"millimetreWord", kTypeLength, 0, "10 millimeters", 0.3937007874015748, nullptr},
        {"centimetres", kTypeLength, 0, "2 cm", 0.78740157480314954, nullptr},
        {"metres", kTypeLength, 0, "3.5m", 137.79527559055118, nullptr},
        {"mile", kTypeLength, 0, "1 mile", 63360, nullptr},
        {"minReadAsMetres", kTypeLength, 0, "2 min", 78.74015748031496, nullptr},
        {"yards", kTypeLength, 0, "2 yd", 72, nullptr},
        {"fathom", kTypeLength, 0, "1 fathom", 72, nullptr},
        {"feetWord", kTypeLength, 0, "2 feet", 24, nullptr},
        {"drawingUnit", kTypeLength, 3, "2", 78.74015748031496, nullptr},
        {"exponent", kTypeLength, 0, "1.5e2", 150, nullptr},
        {"expressionInches", kTypeLength, 0, "=2*3+1", 7, nullptr},
        {"expressionFeet", kTypeLength, 1, "=2*3+1", 84, nullptr},
        {"partIgnored", kTypeLength, 0, "5 inches and more", 5, kPartOfLength},
        {"degreesMinutesSeconds", kTypeAngle, 0, "45\u00B030'15\"", Deg(45.50416666666667), nullptr},
        {"degreeWordMinutes", kTypeAngle, 0, "45d30", Deg(45.5), nullptr},
        {"minuteWords", kTypeAngle, 0, "10d 30 min 36 sec", Deg(10.51), nullptr},
        {"radiansWord", kTypeAngle, 0, "1 rad", 1, nullptr},
        {"gradsInDrawingUnit", kTypeAngle, 5, "100", Deg(90), nullptr},
        {"negativeNormalised", kTypeAngle, 0, "-90", Deg(270), nullptr},
        {"relativeKeepsSign", kTypeRelativeAngle, 0, "-90", Deg(-90), nullptr},
        {"north", kTypeAngle, 0, "n", Deg(90), nullptr},
        {"northEast", kTypeAngle, 0, "NE", Deg(45), nullptr},
        {"southSouthWest", kTypeAngle, 0, "ssw", Deg(247.5), nullptr},
        {"bearingNE", kTypeAngle, 0, "N 30 E", Deg(60), nullptr},
        {"bearingSW", kTypeAngle, 0, "S 45 W", Deg(225), nullptr},
        {"bearingWithSeconds", kTypeAngle, 0, "N 44\u00B030'0\" E", Deg(45.5), nullptr},
        {"bearingNegativeFlips", kTypeAngle, 0, "N -30 E", Deg(120), nullptr},
        // A sign cannot turn a direction: it is text left over, and said so.
        {"signBeforeBearing", kTypeAngle, 0, "-N 30 E", Deg(60), "Part of angle ignored."},
        {"signBeforeDirection", kTypeAngle, 0, "+ne", Deg(45), "Part of angle ignored."},
        {"plainSignApart", kTypeNumber, 0, "- 5", -5, nullptr},
        {"angleExpression", kTypeAngle, 0, "=45*2", Deg(90), nullptr},
        {"percentWhole", kTypePercent, 0, "50", 0.5, nullptr},
        {"percentFraction", kTypePercent, 0, "0.5", 0.5, nullptr},
        {"percentSign", kTypePercent, 0, "12.5%", 0.125, nullptr},
        {"percentOne", kTypePercent, 0, "1", 0.01, nullptr},
        {"percentOnePointZero", kTypePercent, 0, "1.0", 1.0, nullptr},
        {"percentNegative", kTypePercent, 0, "-25", -0.25, nullptr},
        {"areaSquareFeet", kTypeArea, 0, "2 square ft", 288, nullptr},
        {"areaSqft", kTypeArea, 0, "2 sqft", 288, nullptr},
        {"areaSqmm", kTypeArea, 0, "1 sqmm", 0.0015500031000062, nullptr},
        {"areaAcre", kTypeArea, 0, "1 acre", 6272640, nullptr},
        {"areaHectares", kTypeArea, 0, "2 hectares", 31000062.000124004, nullptr},
        {"areaDrawingUnit", kTypeArea, 1, "3", 432, nullptr},
        {"areaNegative", kTypeArea, 0, "-2 sqin", -2, nullptr},
        {"areaExponentForm", kTypeArea, 4, " 1.000000000e11 sq mm", 155000310.00062, nullptr},
        {"plainNumber", kTypeNumber, 0, "-3.5 apples", -3.5, nullptr},
        {"plainExpression", kTypePlain, 0, "=sqrt(2)*10", 14.142135623730951, nullptr},
        {"integerKindTruncates", 0x00050103, 0, "7.9", 7, nullptr},
        {"empty", kTypeLength, 0, "", 0, nullptr},
        {"equalsAlone", kTypeAngle, 0, " = ", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up in the fixture, so without this a warning from one row would break the
        // next row that expects none.
        m_out.status.clear();
        // The row's unit is set for all three kinds, which saves a column telling them apart; a
        // row parses one kind and the other settings do not matter to it.
        m_dwg.linearType = c.unit;
        m_dwg.angularType = c.unit;
        m_dwg.areaType = c.unit;
        double v;
        ASSERT_TRUE(Parse(c.type, c.text, v));
        // The tolerance is relative above 1 and absolute below: 6272640 may be off by about 0.006,
        // while 0.00155 for one square millimetre gets 1e-9.
        EXPECT_NEAR(v, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
        if (c.warning)
            EXPECT_TRUE(StatusShown(c.warning));
        else
            EXPECT_TRUE(m_out.status.empty());
    }
    // Boxes are not cleared between rows, so this one check covers the whole table: accepted texts
    // warn in the status line at most.
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(CAD_ParTest, CoordinatesAreDividedByScale)
{
    // 8 / 4 = 2. The sheet origin of 100 is there to be ignored; subtracting it would make the
    // result negative.
    m_dwg.drawingScale = 4;
    m_dwg.sheetOriginX = 100;
    double v;
    ASSERT_TRUE(Parse(0x20020103, "8", v));
    EXPECT_EQ(v, 2.0); // no origin taken off
}

TEST_F(CAD_ParTest, CompassDrawingReadsClockwiseFromNorth)
{
    // A typed angle a is read as 90 - a, so 0 becomes 90 degrees and 90 becomes 0. A bearing
    // already names its directions and is not converted a second time.
    m_dwg.anglesCompass = true;
    double v;
    ASSERT_TRUE(Parse(kTypeAngle, "0", v));
    EXPECT_NEAR(v, Deg(90), 1e-12);
    ASSERT_TRUE(Parse(kTypeAngle, "90", v));
    EXPECT_NEAR(v, 0.0, 1e-12);
    ASSERT_TRUE(Parse(kTypeAngle, "S 45 W", v)); // bearings are absolute
    EXPECT_NEAR(v, Deg(225), 1e-12);
}

// One rejected text. A null box does not mean "not checked": the test then requires that no box
// appeared.
struct BadCase {
    const char* name;
    uint32_t type;
    const char* text;
    const char* box; // message shown, or null for a silent failure
};

TEST_F(CAD_ParTest, BadTextsFailWithTheirMessage)
{
    // Lengths report bad texts in a box, while areas, percents and plain numbers fail silently and
    // leave the message to the caller. The two overflow rows differ: 1e999 is too large by itself,
    // whereas 1e308 is a valid double that overflows when multiplied by the 63360 inches of a
    // mile. An expression that divides by zero has its own message, but one with broken syntax has
    // none.
    const BadCase cases[] = {
        {"fractionWithoutSlash", kTypeLength, "5'6-1", "Invalid length expression."},
        {"joinerWithoutFraction", kTypeLength, "3-x", "Invalid length expression."},
        {"slashWithoutNumber", kTypeLength, "3/", "Invalid length expression."},
        {"divisionByZero", kTypeLength, "1/0 in", "Invalid length expression."},
        {"zeroDenominator", kTypeLength, "3-1/0", "Invalid length expression."},
        {"noNumber", kTypeLength, "abc", "Invalid length expression."},
        {"overflow", kTypeLength, "1e308 miles", "Invalid length expression."},
        {"tooManyDigits", kTypeLength, "1e999", "Invalid length expression."},
        {"expressionDivideByZero", kTypeLength, "=1/0", "Divide by zero."},
        {"expressionSyntaxSilent", kTypeLength, "=1+", nullptr},
        {"bearingWithoutEastWest", kTypeAngle, "N 30", "Invalid bearing; not of form: N|S <degrees> E|W."},
        {"angleWord", kTypeAngle, "up", nullptr},
        {"areaWithoutNumber", kTypeArea, "sqft", nullptr},
        {"percentWord", kTypePercent, "half", nullptr},
        {"plainWord", kTypeNumber, "x", nullptr},
        {"plainTwoSigns", kTypeNumber, "+-5", nullptr},
        {"plainTwoMinus", kTypeNumber, "--5", nullptr},
        {"plainSignWithoutDigits", kTypeNumber, "- x", nullptr},
        {"scalarTwoSigns", kTypePlain, "-+5", nullptr},
        {"plainTwoSignsApart", kTypeNumber, "+ -5", nullptr},
        {"lengthTwoSigns", kTypeLength, "+-5", "Invalid length expression."},
        {"percentTwoSigns", kTypePercent, "+-5", nullptr},
        {"areaTwoSigns", kTypeArea, "+-5", nullptr},
        {"angleTwoSigns", kTypeAngle, "+-5", nullptr},
        {"unknownKind", 0x00050203, "1", "Undefined data class/type (0x00050203)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_out.boxes.clear();
        // Set here and passed straight to CAD_ParNumber, since Parse would replace it with its own
        // preset before the call.
        double v = 123.0;
        EXPECT_FALSE(CAD_ParNumber(c.type, 0, 0, c.text, &v));
        EXPECT_EQ(v, 123.0); // a failed parse leaves the result alone
        if (c.box) {
            EXPECT_TRUE(BoxShown(c.box));
        } else {
            EXPECT_TRUE(m_out.boxes.empty());
        }
    }
}

// Decimal lengths in inches read bit for bit as the standard conversion reads
// the same digits: random texts of 1 to 22 digits with the point anywhere
// and exponents, the integers exactly halfway between two doubles, and
// texts where rounding twice would go wrong.
TEST_F(CAD_ParTest, DecimalTextsReadAsTheStandardConversion)
{
    // Inches are the internal unit, so no conversion factor adds a rounding of its own and the
    // results can be compared bit for bit.
    m_dwg.linearType = 0;
    // 9007199254740993 is 2^53 + 1, exactly between two doubles, and rounds to the even neighbour
    // ...992; ...995 lies between ...994 and ...996 and goes up to ...996. A reader that breaks
    // ties in one fixed direction gets one of the two wrong.
    std::vector<std::string> texts = {"9007199254740993", "9007199254740995", "18014398509481986",
        "18014398509481990", "9007199254740993e-3", "90071992547409930e-4", "9223372036854775807",
        "9999999999999999999", "0.30000000000000004", "0.1", "1e-27", "1e27", "123456789012345678.9e-10",
        "4503599627370496.5", "0.000000000000000000000000001", "5.", ".5", "007.25", "1.7976931348623157e308",
        // Each a digit off if the 64-bit quotient were simply rounded again.
        "61805797173.012043", "0.000064649068615691190", "0.000006314860347679996498"};
    // The fixed seed produces the same texts in every run, so a failure can be repeated.
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 200000; ++i) {
        const int n = 1 + int(random() % 22);
        std::string digits;
        for (int k = 0; k < n; ++k)
            digits += char('0' + random() % 10);
        // The range has one more value than there are places for the point: with 3 digits it is 0
        // to 4, where 0 to 3 insert a point and 4 leaves an integer.
        const size_t point = random() % (digits.size() + 2);
        // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        if (point <= digits.size())
            digits.insert(point, ".");
        // About a third of the texts get an exponent, from -30 to 30.
        if (random() % 3 == 0)
            digits += "e" + std::to_string(int(random() % 61) - 30);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        texts.push_back((random() & 1) ? "-" + digits : digits);
    }
    for (const std::string& text : texts) {
        const bool negative = text[0] == '-';
        double expected = 0.0;
        // Adding the bool steps over the minus sign. The sign is applied after the conversion,
        // which is harmless because rounding to nearest is symmetric around zero.
        const char* first = text.data() + negative;
        const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), expected);
        if (ec != std::errc() || ptr != text.data() + text.size())
            continue; // "." alone: no number for either
        if (negative)
            expected = -expected;
        double v = 0.0;
        // Assertions stop at the first mismatch and print its text, where expectations could flood
        // the log with up to 200000 failures.
        ASSERT_TRUE(Parse(kTypeLength, text, v)) << text;
        // Comparing bits is stricter than comparing values, because 0.0 == -0.0 holds. A text such
        // as "-0" must therefore come back as negative zero.
        ASSERT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(expected)) << text;
    }
}

TEST_F(CAD_ParTest, HugeInputsFailWithoutCrashing)
{
    double v;
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // 20000 nested parentheses would exhaust the stack of a parser that recursed without a limit.
    // The expression is well formed, so the failure expected below comes from its depth.
    const std::string deep = "=" + std::string(20000, '(') + "1" + std::string(20000, ')');
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_FALSE(Parse(kTypeLength, deep, v));
    // The counterpart to the deep case: a long but flat sum has to work, 1 + 2500 * 1 = 2501, so a
    // limit on nesting must not count the terms of a chain.
    std::string sum = "=1";
    for (int i = 0; i < 2500; ++i)
        sum += "+1";
    ASSERT_TRUE(Parse(kTypeLength, sum, v));
    EXPECT_EQ(v, 2501.0);
    // 5000 digits exceed the largest double, about 1.8e308, so the number is refused and not
    // returned as infinity.
    const std::string digits(5000, '7');
    EXPECT_FALSE(Parse(kTypeLength, digits, v));
    const std::string word(5000, 'q');
    EXPECT_FALSE(Parse(kTypeAngle, word, v));
}

TEST_F(CAD_ParTest, WithoutDrawingATemporaryNewDrawingGivesUnits)
{
    // With no current drawing the units are taken from one made by the new-drawing factory, and
    // the parse still succeeds.
    KtSetCurrentDrawingUnits(nullptr);
    double v;
    ASSERT_TRUE(Parse(kTypeLength, "2", v));
    EXPECT_EQ(v, 2.0); // a new drawing is in inches

    // A factory that returns null leaves no source of units at all, and the parse must then fail
    // without using the null pointer.
    KtSetNewDrawingFactory([] { return std::unique_ptr<KtDwgUnits>(); });
    EXPECT_FALSE(Parse(kTypeLength, "2", v));
}

TEST_F(CAD_ParTest, PlainNumberLists)
{
    double values[4];
    int n = 0;
    // Commas and blanks both separate numbers, as the later lists show. The count comes back
    // through n, apart from the return value.
    ASSERT_TRUE(CAD_ParNumberList(kTypeNumber, nullptr, 0x100, "1, -2.5, 3", values, &n, 4));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(values[1], -2.5);

    EXPECT_FALSE(CAD_ParNumberList(kTypeNumber, nullptr, 0x100, "1 x", values, &n, 4));
    EXPECT_TRUE(StatusShown("Invalid Number List option: x."));

    // Three numbers for two places: with 0x100 that is an error with a box, while without the flag
    // the call below succeeds and keeps the first two.
    EXPECT_FALSE(CAD_ParNumberList(kTypeNumber, nullptr, 0x100, "1 2 3", values, &n, 2));
    EXPECT_TRUE(BoxShown("Maximum number of numbers exceeded."));
    ASSERT_TRUE(CAD_ParNumberList(kTypeNumber, nullptr, 0, "1 2 3", values, &n, 2));
    EXPECT_EQ(n, 2);

    // The text is a valid number, so it is the area type that the list reader refuses.
    EXPECT_FALSE(CAD_ParNumberList(kTypeArea, nullptr, 0, "1", values, &n, 4));
}

TEST_F(CAD_ParTest, AngleAndLengthListsTakeDrawingFactor)
{
    double values[8];
    int n = 0;
    // The range is expanded with its end included: 0, 45 and 90 degrees, stored in radians.
    ASSERT_TRUE(CAD_ParNumberList(kTypeAngle, nullptr, 0x100, "0 to 90 by 45", values, &n, 8));
    ASSERT_EQ(n, 3);
    EXPECT_NEAR(values[2], Deg(90), 1e-12);

    m_dwg.linearType = 1;
    // The list can also be read from an existing grammar, in which case the text argument is null.
    // The numbers still take the drawing's unit, feet here, so 2 becomes 24 inches.
    KtGrammar rest("1 2", 0x25);
    ASSERT_TRUE(CAD_ParNumberList(kTypeLength, &rest, 0x100, nullptr, values, &n, 8));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(values[1], 24.0);
}

// The first argument decides how the text is read and must suit the variable that receives the
// result: in these calls 0x101 goes with int32_t, 0x102 with uint32_t, 0x103 with double, 0x104
// with a string and 0x107 with four integers. 0x20101 reads hexadecimal digits into an int32_t.
TEST_F(CAD_ParTest, TypedValues)
{
    int32_t i = 0;
    EXPECT_TRUE(CAD_ParValue(0x101, 0, "  -42", &i));
    EXPECT_EQ(i, -42);
    // Unlike CAD_ParNumber, a failed integer parse may change the output, so a caller has to check
    // the return value before using it.
    EXPECT_FALSE(CAD_ParValue(0x101, 0, "12a", &i));
    EXPECT_EQ(i, 12); // the digits so far are kept
    EXPECT_FALSE(CAD_ParValue(0x101, 0, "99999999999", &i));
    EXPECT_FALSE(CAD_ParValue(0x101, 0, "3000000000", &i)); // beyond 32 bits
    EXPECT_FALSE(CAD_ParValue(0x101, 0, "", &i));
    EXPECT_TRUE(CAD_ParValue(0x20101, 0, "ff", &i));
    EXPECT_EQ(i, 255);
    uint32_t u = 0;
    // 4000000000 exceeds the signed limit of 2147483647 but fits in 32 unsigned bits, so it passes
    // here although 3000000000 failed as a signed value.
    EXPECT_TRUE(CAD_ParValue(0x102, 0, "4000000000", &u));
    EXPECT_EQ(u, 4000000000u);

    double d = 0;
    // Floating-point values tolerate trailing text, 3.5e2 being read and "xyz" left, while the
    // integer type refuses "12a".
    EXPECT_TRUE(CAD_ParValue(0x103, 0, " 3.5e2xyz", &d));
    EXPECT_EQ(d, 350.0);
    EXPECT_TRUE(CAD_ParValue(0x103, 0, "+.5", &d));
    EXPECT_EQ(d, 0.5);
    // One sign only.
    for (const char* twoSigns : {"+-5", "-+5", "--5", "++5", " + -5"}) {
        SCOPED_TRACE(twoSigns);
        // Reset on each pass, so that every text is checked for leaving the double alone. For the
        // integer only the return value is checked.
        d = 7.0;
        EXPECT_FALSE(CAD_ParValue(0x103, 0, twoSigns, &d));
        EXPECT_EQ(d, 7.0);
        i = 7;
        EXPECT_FALSE(CAD_ParValue(0x101, 0, twoSigns, &i));
    }
    EXPECT_FALSE(CAD_ParValue(0x103, 0, "1e999", &d));
    EXPECT_FALSE(CAD_ParValue(0x103, 0, "nan", &d));

    std::string text;
    EXPECT_TRUE(CAD_ParValue(0x104, 0, "any text", &text));
    EXPECT_EQ(text, "any text");

    int32_t rect[4] = {};
    // All four numbers are required: the text with three fails.
    EXPECT_TRUE(CAD_ParValue(0x107, 0, "10 20 -30 40", rect));
    EXPECT_EQ(rect[2], -30);
    EXPECT_FALSE(CAD_ParValue(0x107, 0, "10 20 30", rect));
    EXPECT_FALSE(CAD_ParValue(0x108, 0, "1", rect));

    // With 0x100 in the second argument the failure is also shown to the user, with the offending
    // text quoted in the box.
    EXPECT_FALSE(CAD_ParValue(0x101, 0x100, "x", &i));
    EXPECT_TRUE(BoxShown("The numeric value 'x' is invalid, i.e. it is not a number."));
}

} // namespace

// The result is returned directly with no sign of failure, so a caller cannot tell "abc" from a
// typed 0. Blanks around the number are dropped, but the rest must be a number as a whole: "1.5x"
// gives 0, although CAD_ParValue with 0x103 accepts such a tail. Overflow gives 0 as well, not
// infinity.
TEST(CAD_ParScalarTest, PlainNumbersAndZeroForAnythingElse)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {" -.25 ", -0.25}, {"+2", 2}, {"1e-3", 0.001}, {"\t.5\r", 0.5}, {"+-2", 0}, {"abc", 0},
        {"1.5x", 0}, {"1e309", 0}, {"-1e309", 0}, {"nan", 0}, {"inf", 0}, {"", 0}, {"  ", 0}, {"1,5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAD_ParScalar(c.text), c.value) << c.text;
}
