// The price windows' numbers: one rounding rule, the texts amounts are shown
// and typed in, and the grid's masks for the currency settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/db/CHvDataset.h"
#include "util/pricing/PriceNumbers.h"

namespace {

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
        EXPECT_EQ(*r, k.out);
    }
    EXPECT_FALSE(std::signbit(*HvPriceRound(-0.004))) << "no negative zero";
    EXPECT_FALSE(HvPriceRound(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(HvPriceRound(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(HvPriceRound(-std::numeric_limits<double>::infinity()));
}

TEST(PriceNumbers, TypedAmountsAreWholeFiniteNumbers)
{
    const HvPriceSymbols point = HvPriceSymbols::From(".", ",");
    const HvPriceSymbols comma = HvPriceSymbols::From(",", ".");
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
        EXPECT_EQ(HvParsePriceText(k.text, *k.symbols), k.out);
    }
}

TEST(PriceNumbers, UnusableSymbolsFallBackToThePoint)
{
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
    EXPECT_EQ(HvPriceText(12.3456, comma), "12,35");
    EXPECT_EQ(HvPriceText(12.5, HvPriceSymbols{}), "12.50");
    EXPECT_EQ(HvPriceText(-0.001, HvPriceSymbols{}), "0.00");
    EXPECT_EQ(HvPriceText(std::numeric_limits<double>::quiet_NaN(), HvPriceSymbols{}), "0.00");
    EXPECT_EQ(HvPriceText(1234567.891, HvPriceSymbols{}), "1234567.89");
}

TEST(PriceNumbers, CurrencyMasksPlaceTheSymbolByTheIndicator)
{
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
        EXPECT_EQ(HvFormatByMask(1234.5, mask), k.shown);
    }
    EXPECT_EQ(HvPricePlainMask(), "###,###,##0.00");
    EXPECT_EQ(HvFormatByMask(12.35, HvPriceCurrencyMask("$", 0)), "$12.35");
}

TEST(PriceNumbers, ALongCurrencySymbolIsCutToKeepTheMaskAt80Characters)
{
    std::string symbol;
    for (int i = 0; i < 100; ++i)
        symbol += "\xC3\xA9"; // é, two bytes each
    for (int indicator = 0; indicator < 4; ++indicator) {
        SCOPED_TRACE(indicator);
        const std::string mask = HvPriceCurrencyMask(symbol, indicator);
        size_t characters = 0;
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
    EXPECT_EQ(HvFirstCharacters("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    EXPECT_EQ(HvFirstCharacters("ab", 80), "ab");
}

} // namespace
