// Amounts as currency texts of the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "platform/PfLocale.h"
#include "util/shared/CFormat.h"

namespace {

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

TEST(CFormat, AmountTheLocaleCannotFormatIsEmpty)
{
    EXPECT_EQ(CFormat::FormatCurrency(INFINITY), "");
    EXPECT_EQ(CFormat::FormatCurrency(-INFINITY), "");
    EXPECT_EQ(CFormat::FormatCurrency(NAN), "");
}

} // namespace
