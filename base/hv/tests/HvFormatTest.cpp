// Typed values turn into text in the fixed styles, and numbers and lists read back from text safely.
#include "base/hv/HvArray.h"
#include "base/hv/HvData.h"
#include "base/hv/HvDate.h"
#include "base/hv/HvFormat.h"
#include "platform/PfLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <vector>

namespace {

// One row of a table: name goes into the failure trace, format is built where the table is
// written, and expected is the exact text, padding included.
struct TextCase {
    const char* name;
    HvFormat format;
    const char* expected;
};

// Uses EXPECT and a trace per row, so one wrong row is named in the output and the rows after it
// still run.
void ExpectTexts(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.format.Text(), c.expected);
    }
}

// Copies the range into a std::vector, which gtest can compare and print. The element type drops
// reference and const, because *begin() may give a reference and a vector cannot hold those.
template <class A>
auto Elements(const A& a)
{
    return std::vector<std::remove_cvref_t<decltype(*a.begin())>>(a.begin(), a.end());
}

} // namespace

TEST(HvFormat, Booleans)
{
    // The last row casts a number that matches no named style: the result is empty text, not a
    // default wording.
    ExpectTexts({
        {"OneZero", HvFormat(true, HvFormat::kOneZero), "1"},
        {"OneZeroFalse", HvFormat(false, HvFormat::kOneZero), "0"},
        {"YesNo", HvFormat(true, HvFormat::kYesNo), "Yes"},
        {"YesNoFalse", HvFormat(false, HvFormat::kYesNo), "No"},
        {"YN", HvFormat(false, HvFormat::kYN), "N"},
        {"Lower", HvFormat(true, HvFormat::kTrueFalseLower), "true"},
        {"Upper", HvFormat(false, HvFormat::kTrueFalseUpper), "FALSE"},
        {"AsStored", HvFormat(true, HvFormat::kTrueFalse), "True"},
        {"OutOfRange", HvFormat(true, static_cast<HvFormat::eBoolean>(6)), ""},
    });
}

TEST(HvFormat, Strings)
{
    // The percent signs show that text is never used as a printf format. An unknown style falls
    // back to the bare text, unlike the other kinds of value, which give empty text. Null counts
    // as empty, so single quotes around it leave ''.
    ExpectTexts({
        {"AsIs", HvFormat("a%b", HvFormat::kAsIs), "a%b"},
        {"Single", HvFormat("it", HvFormat::kSingleQuoted), "'it'"},
        {"Double", HvFormat("it", HvFormat::kDoubleQuoted), "\"it\""},
        {"OtherStyle", HvFormat("it", static_cast<HvFormat::eString>(9)), "it"},
        {"Null", HvFormat(nullptr, HvFormat::kSingleQuoted), "''"},
        {"TextAsIs", HvFormat("100%d"), "100%d"},
    });
}

TEST(HvFormat, Integers)
{
    // An unknown field type such as 9 gives empty text. For attributes, 3 has both low bits set
    // and reads as fixed, while 2 has bit 0 clear and reads as variable.
    ExpectTexts({
        {"Decimal", HvFormat(-42, HvFormat::kDecimal), "-42"},
        {"FieldDouble", HvFormat(7, HvFormat::kFieldType), "dbDouble"},
        {"FieldGuid", HvFormat(15, HvFormat::kFieldType), "dbGUID"},
        {"FieldUnknown", HvFormat(9, HvFormat::kFieldType), ""},
        {"FixedField", HvFormat(3, HvFormat::kFieldAttribute), "dbFixedField"},
        {"VariableField", HvFormat(2, HvFormat::kFieldAttribute), "dbVariableField"},
        {"Percent", HvFormat(50, HvFormat::kPercent), "50%"},
        {"OutOfRange", HvFormat(5, static_cast<HvFormat::eInteger>(5)), ""},
    });
}

TEST(HvFormat, Flags)
{
    // Hex styles keep the low digits and drop the rest: 0x1F3 in two digits is F3, 0xABCDEF in
    // four is cdef. Climate zones use bits 1 to 10, with zone 1 printed first: 6 sets bits 1 and 2
    // and gives 1100000000. The row with 0xFFFFF801 sets bit 0 and bits 11 to 31, which must not
    // show, so bit 10 alone is left as the final 1.
    ExpectTexts({
        {"Unsigned", HvFormat(4294967295u, HvFormat::kUnsigned), "4294967295"},
        {"Hex2", HvFormat(0x1F3u, HvFormat::kHex2), "F3"},
        {"Hex4", HvFormat(0x1F3u, HvFormat::kHex4), "01F3"},
        {"Hex8", HvFormat(0x1F3u, HvFormat::kHex8), "000001F3"},
        {"HexLower4", HvFormat(0xABCDEFu, HvFormat::kHexLower4), "0xcdef"},
        {"HexUpper8", HvFormat(0xABCDEFu, HvFormat::kHexUpper8), "0x00ABCDEF"},
        {"HexUpper2", HvFormat(0xABCDEFu, HvFormat::kHexUpper2), "0xEF"},
        {"Binary8", HvFormat(0xA5u, HvFormat::kBinary8), "10100101"},
        {"Binary16", HvFormat(0x1A5u, HvFormat::kBinary16), "0000000110100101"},
        {"AllZones", HvFormat(2046u, HvFormat::kClimateZones), "1111111111"},
        {"Zones1And2", HvFormat(6u, HvFormat::kClimateZones), "1100000000"},
        {"ZoneBitsOnly", HvFormat(0xFFFFF801u | (1u << 10), HvFormat::kClimateZones), "0000000001"},
        {"OutOfRange", HvFormat(1u, static_cast<HvFormat::eFlags>(14)), ""},
    });
    // Bits 31 and 0 are set, so the 32 characters are a 1, thirty zeros and a 1; losing either end
    // of the range would show.
    EXPECT_EQ(HvFormat(0x80000001u, HvFormat::kBinary32).Text(), "1" + std::string(30, '0') + "1");
}

TEST(HvFormat, Colours)
{
    // Red is the lowest byte: 0x00FF8000 splits into red 0x00, green 0x80 (128) and blue 0xFF
    // (255). Alpha is the top byte and appears in the RGBA styles alone. Decimal parts are padded
    // with blanks to three places.
    ExpectTexts({
        {"Decimal", HvFormat(0x00FF8000ul, HvFormat::kRgbDecimal), "RGB(  0,128,255)"},
        {"Hex", HvFormat(0x00FF8001ul, HvFormat::kRgbHex), "RGB(0x01,0x80,0xFF)"},
        {"RgbaDecimal", HvFormat(0x80FF8000ul, HvFormat::kRgbaDecimal), "RGBA(  0,128,255,128)"},
        {"RgbaHex", HvFormat(0x00FF8001ul, HvFormat::kRgbaHex), "RGBA(0x01,0x80,0xFF,0x00)"},
        {"OutOfRange", HvFormat(0ul, static_cast<HvFormat::eColor>(4)), ""},
    });
}

TEST(HvFormat, Doubles)
{
    // Numbers are right-aligned in 12 characters, and the percent sign comes after those 12. The
    // last argument is the precision: kFixed follows it, while kFixed2 prints two decimals
    // although 0 is passed. 2.5 without decimals gives 2, since an exact tie goes to the even
    // digit. 50.0 as a percentage of a hundred is divided by 100 and prints 0.50%.
    ExpectTexts({
        {"Fixed2", HvFormat(3.14159, HvFormat::kFixed2, 0), "        3.14"},
        {"Exponent", HvFormat(1234.5, HvFormat::kExponent, 0), "1.234500e+03"},
        {"FixedPrecision", HvFormat(2.5, HvFormat::kFixed, 3), "       2.500"},
        {"FixedNoDecimals", HvFormat(2.5, HvFormat::kFixed, 0), "           2"},
        {"PercentOfHundred", HvFormat(50.0, HvFormat::kPercentOfHundred, 0), "        0.50%"},
        {"OutOfRange", HvFormat(1.0, static_cast<HvFormat::eDouble>(6), 2), ""},
    });
}

TEST(HvFormat, Dates)
{
    // The arguments are month, day, year. Month 7 and day 4 differ, so a style that swaps them
    // fails.
    HvDate date(7, 4, 2012);
    ExpectTexts({
        {"DayMonthYear", HvFormat(date, HvFormat::kDayMonthYear), "4/7/2012"},
        {"MonthDayYear2", HvFormat(date, HvFormat::kMonthDayYear2), "7/4/12"},
        {"MonthDayYear", HvFormat(date, HvFormat::kMonthDayYear), "7/4/2012"},
        {"MonDayYear", HvFormat(date, HvFormat::kMonDayYear), "Jul 4, 2012"},
        {"MonthNameDayYear", HvFormat(date, HvFormat::kMonthNameDayYear), "July 4, 2012"},
        {"DayMonDayYear", HvFormat(date, HvFormat::kDayMonDayYear), "Wed, Jul 4, 2012"},
        {"WeekdayMonDayYear", HvFormat(date, HvFormat::kWeekdayMonDayYear), "Wednesday, Jul 4, 2012"},
        {"DayMonthNameDayYear", HvFormat(date, HvFormat::kDayMonthNameDayYear), "Wed, July 4, 2012"},
        {"WeekdayMonthNameDayYear", HvFormat(date, HvFormat::kWeekdayMonthNameDayYear),
            "Wednesday, July 4, 2012"},
        {"OutOfRange", HvFormat(date, static_cast<HvFormat::eDate>(9)), ""},
    });

    // 30 February can be constructed but carries an invalid state, which formats as a fixed
    // message instead of rolling over into March.
    HvDate invalid(2, 30, 2012);
    EXPECT_EQ(HvFormat(invalid, HvFormat::kMonthDayYear).Text(), "Invalid DateTime");
    // A null date is a separate state from an invalid one: it formats as empty text even though a
    // valid day was set before.
    HvDate null(7, 4, 2012);
    null.Value().SetStatus(HvOleDateTime::kNull);
    EXPECT_EQ(HvFormat(null, HvFormat::kMonthDayYear).Text(), "");
}

TEST(HvFormat, Times)
{
    // Hours have no leading zero, minutes and seconds do. In the 12-hour styles 21 becomes 9 PM.
    HvTime evening(21, 5, 0);
    HvTime morning(9, 5, 7);
    ExpectTexts({
        {"HourMinSec", HvFormat(morning, HvFormat::kHourMinSec), "9:05:07"},
        {"HourMin", HvFormat(evening, HvFormat::kHourMin), "21:05"},
        {"HourMinSec12", HvFormat(evening, HvFormat::kHourMinSec12), "9:05:00 PM"},
        {"HourMin12", HvFormat(morning, HvFormat::kHourMin12), "9:05 AM"},
        {"OutOfRange", HvFormat(morning, static_cast<HvFormat::eTime>(4)), ""},
    });
    HvTime invalid(25, 0, 0);
    EXPECT_EQ(HvFormat(invalid, HvFormat::kHourMin).Text(), "Invalid DateTime");
}

TEST(HvData, ParseDouble)
{
    // The number at the start counts and the tail is ignored, so "-1.5e2x" is -150. Text without
    // digits gives 0, and so does an exponent too large for a double, where strtod would give
    // infinity. A value below the smallest normal double, such as 2.5e-310, is kept and not
    // flushed to 0.
    struct Case {
        const char* name;
        const char* text;
        double expected;
    } cases[] = {
        {"SignExponentAndTail", "  -1.5e2x", -150.0},
        {"LeadingPoint", ".5", 0.5},
        {"Plus", "+3", 3.0},
        {"NegativeExponent", "25E-2", 0.25},
        {"Empty", "", 0.0},
        {"Null", nullptr, 0.0},
        {"NoDigits", "abc", 0.0},
        {"CommaIsNotAPoint", "1,5", 1.0},
        {"ExponentTooLarge", "1e999", 0.0},
        {"ZeroTimesHugeExponent", "0e99999", 0.0},
        {"BelowTheSmallestNormal", "2.5e-310", 2.5e-310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(HvData::ParseDouble(c.text, 0), c.expected);
    }
    // The member form reads the object's own text and must agree with the static one.
    EXPECT_DOUBLE_EQ(HvData("2.75").ParseDouble(0), 2.75);
}

TEST(HvData, LeadingDoubleReadsAsStrtodInTheCLocale)
{
    // The decimal point is a point whatever the locale, so "1,5" stops at the comma and gives 1.
    // Unlike strtod, "inf", "nan" and an overflowing "1e999" give 0.
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5", 12.5},
        {"  -1.5e2x", -150.0},
        {"+3", 3.0},
        {"0.3", 0.3}, // to the nearest double, which digit-by-digit sums miss
        {"19.99", 19.99},
        {".25", 0.25},
        {"1,5", 1.0},
        {"+-1", 0.0},
        {"abc", 0.0},
        {"", 0.0},
        {nullptr, 0.0},
        {"1e999", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
    };
    // EXPECT_EQ demands the exact double, where EXPECT_DOUBLE_EQ would let the last bits differ.
    // The message replaces a null text, because streaming a null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(HvData::LeadingDouble(c.text), c.expected) << (c.text ? c.text : "null");
}

TEST(HvData, ParseInteger)
{
    // At most ten digits are read, so "12345678901" loses its last digit and gives 1234567890. Ten
    // digits can still exceed an int: 9999999999 stops at INT_MAX and its negative at INT_MIN,
    // without wrapping.
    struct Case {
        const char* name;
        const char* text;
        int expected;
    } cases[] = {
        {"PlusAndZeros", "+0042", 42},
        {"TenDigitsOnly", "12345678901", 1234567890},
        {"Negative", " \t-17z", -17},
        {"Null", nullptr, 0},
        {"Empty", "", 0},
        {"TooLargeSaturates", "9999999999", INT_MAX},
        {"TooSmallSaturates", "-9999999999", INT_MIN},
        {"Smallest", "-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HvData::ParseInteger(c.text, 0), c.expected);
    }
    EXPECT_EQ(HvData("77").ParseInteger(0), 77);
}

TEST(HvData, ParseBooleanReadsWhatFormatWrites)
{
    // Walks the styles by number, so the enumerators from kOneZero to kTrueFalse must stay
    // consecutive. A new style inside that range must also be readable by ParseBoolean.
    for (int style = HvFormat::kOneZero; style <= HvFormat::kTrueFalse; ++style) {
        SCOPED_TRACE(style);
        auto s = static_cast<HvFormat::eBoolean>(style);
        EXPECT_TRUE(HvData::ParseBoolean(HvFormat(true, s), 0));
        EXPECT_FALSE(HvData::ParseBoolean(HvFormat(false, s), 0));
    }
    // Blanks around a word are ignored, but the whole word must match: "Yess" is not yes, and "2"
    // is not a true value.
    for (const char* other : {"", " yes ", "maybe", "2", "Yess"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(HvData::ParseBoolean(other, 0), std::string(other) == " yes ");
    }
    EXPECT_FALSE(HvData::ParseBoolean(nullptr, 0));
    EXPECT_TRUE(HvData("y").ParseBoolean(0));
}

TEST(HvData, TypeCodes)
{
    EXPECT_EQ(HvData::ToDTC(HvData::kLength), 0x04020103ul);
    EXPECT_EQ(HvData::ToDTC(HvData::kAngle), 0x00030103ul);
    EXPECT_EQ(HvData::ToDTC(HvData::kArea), 0x00040103ul);
    EXPECT_EQ(HvData::ToDTC(HvData::kVolume), 0x000D0103ul);
    EXPECT_EQ(HvData::ToDTC(HvData::kColor), 0x00010103ul);
    // These kinds must survive the trip to a type code and back.
    for (unsigned int kind : {HvData::kLength, HvData::kAngle, HvData::kArea, HvData::kVolume, HvData::kNumber}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(HvData::ToData(HvData::ToDTC(kind)), kind);
    }
    // A code that belongs to no kind falls back to a plain number.
    EXPECT_EQ(HvData::ToData(0x12345678ul), HvData::kNumber);
}

TEST(HvParse, IntegerLists)
{
    // One character after each number is dropped as its separator, and a place without digits
    // yields 0. In "3, 4 ,5" the blank after 4 is the separator, so the comma stands where a
    // number is due and gives the extra 0. In "123456789012" ten digits are taken, the next 1 is
    // dropped and 2 is left.
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"Blanks", "3, 4,5", {3, 4, 5}},
        {"BlankBeforeComma", "3, 4 ,5", {3, 4, 0, 5}},
        {"Letter", "1,x,3", {1, 0, 0, 3}},
        {"Empty", "", {}},
        {"Null", nullptr, {}},
        {"Signs", "-2;+7", {-2, 7}},
        {"TrailingSeparator", "8,", {8}},
        {"TenDigitLimit", "123456789012", {1234567890, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HvIntArray values;
        // The value put in beforehand shows that List replaces the contents instead of appending.
        values.Add(99);
        EXPECT_EQ(HvParse::List(c.text, values, 0), static_cast<int>(c.expected.size()));
        EXPECT_EQ(Elements(values), c.expected);
    }
    HvIntArray values;
    EXPECT_EQ(HvParse("1 2 3").List(values, 0), 3);
}

TEST(HvParse, BoundedIntegerLists)
{
    // The -1 values mark slots that were not written.
    int values[4] = {-1, -1, -1, -1};
    EXPECT_EQ(HvParse::List("1,2,3,4,5", 3, values, 10), 3);
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(values[3], -1); // never written past the maximum

    // The last argument limits the digits of one number; the character after them is dropped even
    // when it is itself a digit.
    int digits[4] = {};
    EXPECT_EQ(HvParse::List("12345", 4, digits, 2), 2); // 12, skip 3, 45
    EXPECT_EQ(digits[0], 12);
    EXPECT_EQ(digits[1], 45);

    EXPECT_EQ(HvParse::List("1,2", 0, values, 10), 0);
    EXPECT_EQ(HvParse::List("1,2", 2, nullptr, 10), 0);
}

TEST(HvParse, DoubleLists)
{
    HvDoubleArray values;
    values.Add(9.0);
    EXPECT_EQ(HvParse::List("1.5, -2e1;.25", values, 0), 3);
    EXPECT_EQ(Elements(values), (std::vector<double>{1.5, -20.0, 0.25}));
    // Empty text still clears the values left by the call before.
    EXPECT_EQ(HvParse::List("", values, 0), 0);
    EXPECT_TRUE(values.IsEmpty());
}

namespace {

// The user's locale formats as United States English: the C locale does.
bool UserLocaleIsUnitedStates(int category)
{
    std::string name = PfLocale::User().GetCategoryName(category);
    // rfind at position 0 is a prefix test, so names with an encoding, such as en_US.UTF-8, count
    // too.
    return name == "C" || name.rfind("en_US", 0) == 0;
}

} // namespace

TEST(HvFormat, UserLocaleStyles)
{
    // The expected texts come from the locale itself, so these checks hold under any user locale.
    // They also fix the text handed over: 1234.5678 with precision 3 is first rounded to
    // "1234.568".
    const PfLocale& user = PfLocale::User();
    EXPECT_EQ(HvFormat(1234, HvFormat::kGrouped).Text(), user.FormatNumber("1234").value());
    EXPECT_EQ(HvFormat(1234.5, HvFormat::kCurrency, 0).Text(), user.FormatCurrency("1234.50").value());
    EXPECT_EQ(HvFormat(1234.5678, HvFormat::kNumber, 3).Text(), user.FormatNumber("1234.568").value());
    // Not a number the locale formats: the plain text stays.
    EXPECT_EQ(HvFormat(INFINITY, HvFormat::kCurrency, 0).Text(), "inf");
    // Literal texts hold under United States rules alone, and numbers and money may follow
    // different locales, so each category has its own check. The locale sets the final decimals:
    // 1234 gains ".00", and "1234.568" is cut to 1,234.57.
    if (UserLocaleIsUnitedStates(LC_NUMERIC)) {
        EXPECT_EQ(HvFormat(1234, HvFormat::kGrouped).Text(), "1,234.00");
        EXPECT_EQ(HvFormat(-1234, HvFormat::kGrouped).Text(), "-1,234.00");
        EXPECT_EQ(HvFormat(1234.5678, HvFormat::kNumber, 3).Text(), "1,234.57");
    }
    if (UserLocaleIsUnitedStates(LC_MONETARY)) {
        EXPECT_EQ(HvFormat(1234.5, HvFormat::kCurrency, 0).Text(), "$1,234.50");
    }
}
