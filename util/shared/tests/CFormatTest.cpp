// Amounts as currency texts of the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>

#include "platform/PfLocale.h"
#include "util/shared/CFormat.h"

namespace {

// True for the C locale and for names that begin with en_US, such as en_US.UTF-8; rfind with
// position 0 looks only at the start of the name.
bool UserCurrencyIsUnitedStates()
{
    const std::string name = PfLocale::User().GetCategoryName(LC_MONETARY);
    return name == "C" || name.rfind("en_US", 0) == 0;
}

TEST(CFormat, CurrencyOfTheUserLocale)
{
    if (!UserCurrencyIsUnitedStates())
        GTEST_SKIP() << "the texts below are United States English";
    EXPECT_EQ(CFormat::FormatCurrency(1234.5), "$1,234.50");
    EXPECT_EQ(CFormat::FormatCurrency(-5), "-$5.00");
    EXPECT_EQ(CFormat::FormatCurrency(0.004), "$0.00");
    EXPECT_EQ(CFormat::FormatCurrency(19.999), "$20.00");
}

// Needs no locale check, since the expected text is empty whatever the currency.
TEST(CFormat, AmountTheLocaleCannotFormatIsEmpty)
{
    EXPECT_EQ(CFormat::FormatCurrency(INFINITY), "");
    EXPECT_EQ(CFormat::FormatCurrency(-INFINITY), "");
    EXPECT_EQ(CFormat::FormatCurrency(NAN), "");
}

TEST(CFormat, HalvesRoundUpAsTheAmountIsWritten)
{
    if (!UserCurrencyIsUnitedStates())
        GTEST_SKIP() << "the texts below are United States English";
    EXPECT_EQ(CFormat::FormatCurrency(20.125), "$20.13");
    // The double nearest to 1.005 lies slightly below it, so rounding the stored value would give
    // $1.00. The expected $1.01 requires rounding the decimal digits as written.
    EXPECT_EQ(CFormat::FormatCurrency(1.005), "$1.01");
    // Halves go away from zero, so the negative amount grows in magnitude.
    EXPECT_EQ(CFormat::FormatCurrency(-0.125), "-$0.13");
}

TEST(CFormat, NumbersShowTheLocaleDecimals)
{
    // The number of decimals is a locale setting apart from the currency, so it is checked as
    // well.
    if (!UserCurrencyIsUnitedStates() || PfLocale::User().GetNumDigits() != 2)
        GTEST_SKIP() << "the texts below are United States English";
    // Rounding happens twice: 1234.5678 is first written with three decimals as 1234.568, then
    // shown with the locale's two as 1,234.57.
    EXPECT_EQ(CFormat::FormatNumber(1234.5678, 3), "1,234.57");
    EXPECT_EQ(CFormat::FormatNumber(1234.5678, 0), "1,235.00"); // written 1235 first
    EXPECT_EQ(CFormat::FormatNumber(2.125, 2), "2.13");
    EXPECT_EQ(CFormat::FormatNumber(-1000000), "-1,000,000.00");
    EXPECT_EQ(CFormat::FormatNumber(0), "0.00");
    EXPECT_EQ(CFormat::FormatNumber(NAN, 2), "");
}

TEST(CFormat, IntegersAndQuotedTexts)
{
    EXPECT_EQ(CFormat::FormatInteger(-42), "-42");
    EXPECT_EQ(CFormat::FormatInteger(INT32_MIN), "-2147483648");
    // Each single quote is doubled, wherever it stands in the text.
    EXPECT_EQ(CFormat::FormatString("O'Brien's"), "O''Brien''s");
    EXPECT_EQ(CFormat::FormatString("''"), "''''");
    EXPECT_EQ(CFormat::FormatString("plain"), "plain");
}

TEST(CFormat, WrittenFormRounding)
{
    // A result of zero loses its minus sign (-0.004 gives 0.00), missing decimals are filled with
    // zeros, large values show no exponent, and -1 decimals leaves the number unrounded.
    struct Row {
        double value;
        int decimals;
        const char* text;
    } const rows[] = {
        {20.125, 2, "20.13"}, {0.995, 2, "1.00"}, {9.995, 2, "10.00"}, {-9.995, 2, "-10.00"},
        {-0.004, 2, "0.00"},  {2.5, 0, "3"},      {1e21, 2, "1000000000000000000000.00"},
        {0.1, 5, "0.10000"},  {123.456, -1, "123.456"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CFormat::Written(row.value, row.decimals), row.text) << row.value;
    // Widened to double, this float is about 1.004999995 and would round to 1.00. The result 1.01
    // needs the float's own short decimal form, 1.005.
    EXPECT_EQ(CFormat::Written(1.005f, 2), "1.01");
    EXPECT_EQ(CFormat::RoundWritten("-0.0049", 2), "0.00");
}

} // namespace
