// The price windows' numbers: one rounding rule, the texts amounts are shown
// and typed in, and the grid's masks for the currency settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "util/db/CHvDataset.h"
#include "util/pricing/PriceNumbers.h"

namespace {

// Rounding works on the decimal a person would write, not on the binary value behind it. 1.005 is
// stored slightly below the half and plain binary rounding would give 1.00, yet 1.01 is expected.
// 12.344999 must give 12.34: rounding in two steps, through 12.345, would wrongly end at 12.35.
TEST(PriceNumbers, RoundsToCentsHalfAwayFromZeroAsWritten)
{
    struct Case {
        double in, out;
    } cases[] = {
        {12.3456, 12.35}, {12.345, 12.35},   {-12.345, -12.35}, {1.005, 1.01},   {2.675, 2.68},
        {0.005, 0.01},    {12.344999, 12.34}, {-0.004, 0.0},    {7.0, 7.0},      {0.1 + 0.2, 0.3},
        {11.115, 11.12},  {-5.555, -5.56},   {99.995, 100.0},   {1e308, 1e308}, {1e13 + 0.123, 1e13 + 0.123},
        // Tiny amounts, whose fixed text runs to hundreds of digits.
        {1e-308, 0.0},    {-1e-300, 0.0},     {5e-324, 0.0},     {0.0049, 0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.in);
        const std::optional<double> r = HvPriceRound(k.in);
        ASSERT_TRUE(r.has_value());
        // Exact equality is intended: the result has to be the very double that the two-decimal
        // literal gives, so 0.1 + 0.2 must come back as 0.3 without its binary tail.
        EXPECT_EQ(*r, k.out);
    }
    // -0.0 compares equal to 0.0, so the loop above cannot see a negative zero; the sign bit has
    // to be read.
    EXPECT_FALSE(std::signbit(*HvPriceRound(-0.004))) << "no negative zero";
    // Values that are not finite give no result at all, so callers have to test the optional
    // before using it.
    EXPECT_FALSE(HvPriceRound(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(HvPriceRound(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(HvPriceRound(-std::numeric_limits<double>::infinity()));
}

// Net prices of half a cent, each worked out by hand on the decimal values
// (list x (100 - discount) / 100) and rounded half away from zero; many of
// them lie a hair below the half in binary floating point.
TEST(PriceNumbers, NetPricesOfHalfACentRoundAwayFromZeroOnTheDecimalValue)
{
    struct Case {
        double list, discount, net;
    } cases[] = {
        {1.65, 10, 1.49},   // 1.485
        {0.70, 35, 0.46},   // 0.455
        {2.05, 10, 1.85},   // 1.845
        {10.10, 15, 8.59},  // 8.585
        {4.35, 10, 3.92},   // 3.915
        {3.30, 25, 2.48},   // 2.475
        {0.70, 25, 0.53},   // 0.525
        {0.10, 5, 0.10},    // 0.095
        {1.15, 50, 0.58},   // 0.575
        {0.01, 50, 0.01},   // 0.005
        {12.35, 10, 11.12}, // 11.115
        {5.00, 10.1, 4.50}, // 4.495
        {1.01, 50, 0.51},   // 0.505
        {2.01, 50, 1.01},   // 1.005
        {9.99, 50, 5.00},   // 4.995
        {1.05, 10, 0.95},   // 0.945
        {6.15, 10, 5.54},   // 5.535
        {-1.65, 10, -1.49}, // -1.485, away from zero
        {0.70, -35, 0.95},  // 0.945, a negative discount adds
        {20, 10, 18},       {19.99, 0, 19.99}, {7, 100, 0}, {0, 10, 0},
        // Not a half: 0.90 x 0.875 = 0.7875.
        {0.90, 12.5, 0.79},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.list) + " less " + std::to_string(k.discount));
        // The discount is a percentage and keeps its own decimals: 5.00 less 10.1 is 5.00 x 89.9 /
        // 100 = 4.495, which rounds to 4.50.
        const std::optional<double> net = HvNetPrice(k.list, k.discount);
        ASSERT_TRUE(net.has_value());
        EXPECT_EQ(*net, k.net);
        // The shown text is compared too, so the amount and what the user reads cannot drift
        // apart.
        EXPECT_EQ(HvPriceText(*net, HvPriceSymbols{}), HvPriceText(k.net, HvPriceSymbols{}));
    }
    // -0.004 less 10 percent is -0.0036, which rounds to zero and must lose its minus sign.
    EXPECT_FALSE(std::signbit(*HvNetPrice(-0.004, 10))) << "no negative zero";
    EXPECT_FALSE(HvNetPrice(std::numeric_limits<double>::quiet_NaN(), 10));
    EXPECT_FALSE(HvNetPrice(10, std::numeric_limits<double>::infinity()));
    // Amounts past the cents keep the floating-point result.
    EXPECT_EQ(*HvNetPrice(2e13, 50), 1e13);
}

// A cost times its multiplier, hours times the rate: the amount at two
// decimals, the factor as written, the product rounded by hand.
TEST(PriceNumbers, ProductsOfAnAmountAndAFactorRoundOnTheDecimalValue)
{
    // The two arguments are not interchangeable. The amount is rounded to cents first, so 1.005 x
    // 2 becomes 1.01 x 2 = 2.02 and not 2.01. The factor is used unrounded: 10 x 0.0005 is 0.005
    // and rounds to 0.01, while a factor cut to cents would give 0.
    struct Case {
        double amount, factor, product;
    } cases[] = {
        {2.33, 1.5, 3.50},   // 3.495
        {1.10, 1.35, 1.49},  // 1.485
        {8.25, 0.3, 2.48},   // 2.475
        {0.70, 0.65, 0.46},  // 0.455
        {1.005, 2, 2.02},    // 1.01 x 2
        {-2.33, 1.5, -3.50}, // -3.495
        {2.33, -1.5, -3.50},
        {12.50, 1.5, 18.75}, {0.15, 3, 0.45}, {4, 2.5, 10}, {3, 1e-30, 0}, {0.01, 1e5, 1000},
        {10, 0.0005, 0.01}, // 0.005
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.amount) + " x " + std::to_string(k.factor));
        const std::optional<double> product = HvPriceTimes(k.amount, k.factor);
        ASSERT_TRUE(product.has_value());
        EXPECT_EQ(*product, k.product);
    }
    // Both inputs are finite but the product exceeds the range of a double, so there is no value
    // instead of an infinity.
    EXPECT_FALSE(HvPriceTimes(1e308, 10));
    EXPECT_FALSE(HvPriceTimes(std::numeric_limits<double>::quiet_NaN(), 1));
    EXPECT_EQ(*HvPriceTimes(1e13, 3), 3e13);
}

// A stored amount of half a cent shows rounded up: the text's rounding of
// the binary value would show 1.48 for a typed 1.485.
TEST(PriceNumbers, AnAmountsTextRoundsAsTheAmountIsWritten)
{
    EXPECT_EQ(HvPriceText(1.485, HvPriceSymbols{}), "1.49");
    EXPECT_EQ(HvPriceText(0.455, HvPriceSymbols{}), "0.46");
    EXPECT_EQ(HvPriceText(-2.675, HvPriceSymbols{}), "-2.68");
    // Cents are whole numbers under the same rule: 1.485 is 149 and -0.005 is -1, away from zero.
    // At 1e13 the function gives no count, although HvPriceRound still returns amounts of that
    // size.
    EXPECT_EQ(HvPriceCents(1.485), 149);
    EXPECT_EQ(HvPriceCents(-0.005), -1);
    EXPECT_EQ(HvPriceCents(1e13), std::nullopt);
}

TEST(PriceNumbers, TypedAmountsAreWholeFiniteNumbers)
{
    const HvPriceSymbols point = HvPriceSymbols::From(".", ",");
    const HvPriceSymbols comma = HvPriceSymbols::From(",", ".");
    // Thousands symbols are accepted only between proper groups of three, so "1,234.50" reads as
    // 1234.5 while "12,34" and "1,2345" are refused. The same text can change with the symbols:
    // "1.234,5" is 1234.5 with the comma as decimal and refused with the point. "12.5" under the
    // comma symbols is refused too, not read as 125. Forms a C number parser would take, such as
    // "0x10", "inf" and "NaN", are refused, as is "1e400", which overflows.
    struct Case {
        const char* text;
        const HvPriceSymbols* symbols;
        std::optional<double> out;
    } cases[] = {
        {"12.5", &point, 12.5},     {" 3 ", &point, 3.0},        {"+4", &point, 4.0},
        {"-2.25", &point, -2.25},   {"1,234.50", &point, 1234.5}, {"1e3", &point, 1000.0},
        {"12,5", &comma, 12.5},     {"1.234,5", &comma, 1234.5}, {"abc", &point, std::nullopt},
        {"1e400", &point, std::nullopt}, {"NaN", &point, std::nullopt}, {"inf", &point, std::nullopt},
        {"1.234,5", &point, std::nullopt}, {"12,34", &point, std::nullopt}, {"1,2345", &point, std::nullopt},
        {"", &point, std::nullopt},  {"-", &point, std::nullopt}, {"12.5", &comma, std::nullopt},
        {"12.3.4", &point, std::nullopt}, {"0x10", &point, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // The optionals are compared whole, so a refused text cannot be mistaken for an amount of
        // 0.
        EXPECT_EQ(HvParsePriceText(k.text, *k.symbols), k.out);
    }
}

TEST(PriceNumbers, UnusableSymbolsFallBackToThePoint)
{
    // A digit cannot serve as the decimal symbol, so "0" gives way to the point. Where the two
    // symbols are equal or one contains the other, as with "ab" and "a", the decimal symbol is
    // kept as given and the thousands symbol is what yields.
    struct Case {
        const char *decimal, *thousands, *outDecimal, *outThousands;
    } cases[] = {
        {".", ",", ".", ","}, {",", ".", ",", "."}, {"", ",", ".", ","},
        {"0", ",", ".", ","}, {",", ",", ",", ""},  {".", "9", ".", ""},
        {".,", " ", ".", ""}, {"ab", "a", "ab", ""}, {"a", "ab", "a", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.decimal) + "|" + k.thousands);
        const HvPriceSymbols s = HvPriceSymbols::From(k.decimal, k.thousands);
        EXPECT_EQ(s.decimal, k.outDecimal);
        EXPECT_EQ(s.thousands, k.outThousands);
    }
    // A "0" decimal symbol would turn "10.50" into nonsense; it reads as ".".
    EXPECT_EQ(HvParsePriceText("10.50", HvPriceSymbols::From("0", "")), 10.5);
    EXPECT_EQ(HvPriceText(10.5, HvPriceSymbols::From("", "")), "10.50");
}

TEST(PriceNumbers, AmountTextsHaveTwoDecimalsAndTheUsersSymbol)
{
    const HvPriceSymbols comma = HvPriceSymbols::From(",", ".");
    // The amount is rounded before the symbol is put in: 12.3456 becomes 12.35 and shows as
    // "12,35".
    EXPECT_EQ(HvPriceText(12.3456, comma), "12,35");
    EXPECT_EQ(HvPriceText(12.5, HvPriceSymbols{}), "12.50");
    EXPECT_EQ(HvPriceText(-0.001, HvPriceSymbols{}), "0.00");
    // The text has no way to report a bad amount: NaN shows as "0.00", while HvPriceRound gives no
    // value for it.
    EXPECT_EQ(HvPriceText(std::numeric_limits<double>::quiet_NaN(), HvPriceSymbols{}), "0.00");
    // This text carries no thousands symbols, even for millions; grouping comes from the masks
    // tested below.
    EXPECT_EQ(HvPriceText(1234567.891, HvPriceSymbols{}), "1234567.89");
}

TEST(PriceNumbers, CurrencyMasksPlaceTheSymbolByTheIndicator)
{
    // Indicators 0 and 1 put the symbol directly before or after the number, 2 and 3 do the same
    // with a space between. Values outside 0 to 3, here 7 and -1, are treated as 0.
    struct Case {
        int indicator;
        const char *mask, *shown;
    } cases[] = {
        {0, "$###,###,##0.00", "$1,234.50"}, {1, "###,###,##0.00$", "1,234.50$"},
        {2, "$ ###,###,##0.00", "$ 1,234.50"}, {3, "###,###,##0.00 $", "1,234.50 $"},
        {7, "$###,###,##0.00", "$1,234.50"}, {-1, "$###,###,##0.00", "$1,234.50"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.indicator);
        const std::string mask = HvPriceCurrencyMask("$", k.indicator);
        EXPECT_EQ(mask, k.mask);
        // Running the mask through the formatter shows that it is understood there: 1234.5 under
        // indicator 3 becomes "1,234.50 $".
        EXPECT_EQ(HvFormatByMask(1234.5, mask), k.shown);
    }
    EXPECT_EQ(HvPricePlainMask(), "###,###,##0.00");
    // Unused # places vanish together with their commas, so a small amount gets no padding after
    // the symbol.
    EXPECT_EQ(HvFormatByMask(12.35, HvPriceCurrencyMask("$", 0)), "$12.35");
}

TEST(PriceNumbers, ALongCurrencySymbolIsCutToKeepTheMaskAt80Characters)
{
    std::string symbol;
    for (int i = 0; i < 100; ++i)
        symbol += "\xC3\xA9"; // é, two bytes each
    // The number part takes 14 of the 80 characters. That leaves 66 for the symbol under
    // indicators 0 and 1, and 65 under 2 and 3, where the space takes one.
    for (int indicator = 0; indicator < 4; ++indicator) {
        SCOPED_TRACE(indicator);
        const std::string mask = HvPriceCurrencyMask(symbol, indicator);
        size_t characters = 0;
        // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), which gives
        // characters and not bytes. With 66 two-byte symbols the mask is 146 bytes long but still
        // 80 characters.
        for (char c : mask)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_EQ(characters, 80u);
        EXPECT_NE(mask.find("###,###,##0.00"), std::string::npos);
        // Cut on a character boundary: every lead byte is followed by its continuation.
        for (size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] == '\xC3') {
                ASSERT_TRUE(i + 1 < mask.size() && mask[i + 1] == '\xA9');
            }
        }
    }
}

TEST(PriceNumbers, FirstCharactersCountCodePoints)
{
    EXPECT_EQ(HvFirstCharacters("abc", 2), "ab");
    // Two characters here are three bytes, the two-byte é and the t; a cut at two bytes would lose
    // the t.
    EXPECT_EQ(HvFirstCharacters("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    // A limit beyond the length returns the text whole.
    EXPECT_EQ(HvFirstCharacters("ab", 80), "ab");
}

} // namespace
