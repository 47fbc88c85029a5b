// The proposal window's arithmetic and texts: rounding, masks and zero texts,
// header numbers, cell colours, the tax rule and the totals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "proposal/shell/ProposalCalc.h"
#include "proposal/shell/ProposalLoad.h"
#include "util/db/CPriceRecord.h"

using namespace proposal;

namespace {

// Modes 0, 1 and 2 keep two, one and no decimals; mode 3 rounds to multiples of 5 and mode 4 to
// multiples of 10. With mode 3, 12.50 is 2.5 fives and goes up to 15, while 12.49 is just under
// that half and goes down to 10.
TEST(RoundAmount, ModesRoundAsTheTableSays)
{
    struct Case {
        int mode;
        double in, out;
    } cases[] = {
        {0, 12.344, 12.34}, {0, 12.345, 12.35}, {1, 12.34, 12.3},  {1, 12.35, 12.4}, {2, 12.5, 13},
        {2, 12.49, 12},     {3, 12.49, 10},     {3, 12.50, 15},    {3, 2.49, 0},     {3, 7.5, 10},
        {4, 14.99, 10},     {4, 15, 20},        {4, 4.99, 0},      {0, 0, 0},
        // Halves of the kept place round up as written, not by the binary value.
        {0, 1.005, 1.01},   {0, 2.675, 2.68},   {1, 0.25, 0.3},
        // The magnitude is rounded and the sign kept.
        {0, -1.234, -1.23}, {0, -1.235, -1.24}, {2, -12.5, -13},   {3, -12.5, -15},  {4, -15, -20},
        // A mode outside 0 to 4 rounds to cents.
        {5, 12.345, 12.35}, {-1, 3.14159, 3.14},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " of " << k.in);
        EXPECT_DOUBLE_EQ(RoundAmount(k.mode, k.in), k.out);
    }
}

TEST(RoundAmount, NonFiniteAndHugeAmountsAreSafe)
{
    // NaN equals nothing, itself included, so a plain compare with 0.0 proves that the amount was
    // replaced and not passed through.
    EXPECT_EQ(RoundAmount(0, std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(RoundAmount(2, std::numeric_limits<double>::infinity()), 0.0);
    // Neighbouring doubles near 1e300 lie far more than 10 apart, so there is nothing to round.
    // The amount must come back unchanged, hence the exact compare.
    EXPECT_EQ(RoundAmount(0, 1e300), 1e300);
    EXPECT_EQ(RoundAmount(4, -1e300), -1e300);
    // The largest roundable amounts keep their digits.
    EXPECT_DOUBLE_EQ(RoundAmount(0, 123456789012.345), 123456789012.35);
}

TEST(AmountTexts, ZeroTextsFollowIndicatorAndRounding)
{
    // The indicator places the symbol: 0 in front, 1 behind, 2 in front with a blank, 3 behind
    // with a blank. The rounding mode sets the decimals of the zero: two for 0, one for 1, none
    // for 2 to 4.
    struct Case {
        int indicator, rounding;
        const char* out;
    } cases[] = {
        {0, 0, "$0.00"}, {0, 1, "$0.0"}, {0, 2, "$0"},  {1, 0, "0.00$"},   {1, 1, "0.0$"},
        {1, 4, "0$"},    {2, 0, "$ 0.00"}, {2, 3, "$ 0"}, {3, 1, "0.0 $"}, {3, 2, "0 $"},
        {3, 0, "0.00 $"},
        // Outside 0 to 3 the indicator counts as 0.
        {7, 0, "$0.00"}, {-2, 1, "$0.0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.indicator << "/" << k.rounding);
        EXPECT_EQ(ZeroAmountText("$", k.indicator, k.rounding), k.out);
    }
}

TEST(AmountTexts, MoneyMasksForEveryIndicatorAndDecimals)
{
    // Rows go by indicator and columns by the number of decimals, which is not the rounding mode:
    // mode 0 means column 2. RoundingDecimals makes that change before MoneyMask is called.
    const char* expected[4][3] = {
        {"$###,###,##0", "$###,###,##0.0", "$###,###,##0.00"},
        {"###,###,##0$", "###,###,##0.0$", "###,###,##0.00$"},
        {"$ ###,###,##0", "$ ###,###,##0.0", "$ ###,###,##0.00"},
        {"###,###,##0 $", "###,###,##0.0 $", "###,###,##0.00 $"},
    };
    for (int indicator = 0; indicator < 4; ++indicator)
        for (int decimals = 0; decimals < 3; ++decimals) {
            SCOPED_TRACE(testing::Message() << indicator << "/" << decimals);
            EXPECT_EQ(MoneyMask("$", indicator, decimals), expected[indicator][decimals]);
        }
    EXPECT_EQ(MoneyMask("€", 9, RoundingDecimals(0)), "€###,###,##0.00");
    EXPECT_EQ(MoneyMask("$", 1, RoundingDecimals(2)), "###,###,##0$");
    EXPECT_EQ(NumberMask(), "###,###,##0.00");
}

TEST(AmountTexts, HeaderNumbersUseTheDecimalSymbolAndReadBack)
{
    // The numbers after the value are decimals and width. The text is filled up with blanks on the
    // right: 6,5000 has six characters and gets two more to reach 8.
    EXPECT_EQ(HeaderNumberText(6.5, 4, 8, ","), "6,5000  ");
    EXPECT_EQ(HeaderNumberText(100, 2, 12, ","), "100,00      ");
    EXPECT_EQ(HeaderNumberText(8, 4, 8, "."), "8.0000  ");
    EXPECT_EQ(HeaderNumberText(std::nan(""), 2, 4, "."), "0.00");
    // Read back with the same symbol: 6.5 %, not 6 %.
    EXPECT_DOUBLE_EQ(ReadHeaderNumber("6,5000  ", ","), 6.5);
    // Reading stops at the first character that is no part of the number. Text without a leading
    // number gives 0, and so does 1e999, which is beyond the range of a double.
    EXPECT_DOUBLE_EQ(ReadHeaderNumber("8.25abc", "."), 8.25);
    EXPECT_EQ(ReadHeaderNumber("", ","), 0.0);
    EXPECT_EQ(ReadHeaderNumber("tax", "."), 0.0);
    EXPECT_EQ(ReadHeaderNumber("1e999", "."), 0.0);
}

TEST(CellLook, BackgroundByRowAndTextByColumnAndSign)
{
    // The second row is pale green, the first and third pale cream; selected pale yellow.
    EXPECT_EQ(ItemCellLook(1, 0, false, "", ".").background, 0xEEF5FBu);
    EXPECT_EQ(ItemCellLook(1, 1, false, "", ".").background, 0xC9F1D2u);
    EXPECT_EQ(ItemCellLook(1, 2, false, "", ".").background, 0xEEF5FBu);
    // Selection goes before the row's own colour. Blue is the high byte and red the low one: C8,
    // FF, FF is full red and green with less blue, hence yellow.
    EXPECT_EQ(ItemCellLook(1, 1, true, "", ".").background, 0xC8FFFFu);

    struct Case {
        int column;
        const char* value;
        std::optional<Colour> text;
        bool boldItalic;
    } cases[] = {
        {11, "-5,25", 0x0000FF, true}, {11, "5,25", 0x800000, true}, {21, "-1", 0x0000FF, true},
        {12, "0", 0x800000, true},     {16, "3", 0x800000, true},    {10, "-15", 0x0000FF, false},
        {8, "2", std::nullopt, false}, {15, "-0,5", 0x0000FF, false}, {4, "-3", std::nullopt, false},
        {22, "", std::nullopt, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.column << " " << k.value);
        // The symbol matters for the sign: a reader that stopped at the comma would take -0,5 as
        // zero and miss the negative colour. Column 4 gets no colour even for -3, so the sign
        // alone does not decide.
        const CellLook look = ItemCellLook(k.column, 0, false, k.value, ",");
        EXPECT_EQ(look.text, k.text);
        EXPECT_EQ(look.boldItalic, k.boldItalic);
    }
}

// Builds a row on the heap, as PriceRows holds pointers. The two flags sort the net amount and the
// labor into taxable or exempt; installation and delivery have no flag here and land in the exempt
// amount.
std::unique_ptr<CPriceRecord> row(double quantity, double net, double install, double labor, double guarantee,
                                  double delivery, bool material, bool laborTaxable, bool discount = false)
{
    auto r = std::make_unique<CPriceRecord>(1, 1);
    r->SetQuantity(quantity);
    r->SetNet(net);
    r->SetInstallCharge(install);
    r->SetLaborCharge(labor);
    r->SetGuaranteeCharge(guarantee);
    r->SetDeliveryCharge(delivery);
    r->SetTaxStatusMaterial(material);
    r->SetLaborTaxStatus(laborTaxable);
    r->SetDiscountRecord(discount);
    return r;
}

TaxProperties onlyTaxRate(const char* rate)
{
    TaxProperties t;
    t.taxRate = rate;
    return t;
}

TEST(Totals, TaxableExemptTaxAndTotal)
{
    PriceRows rows;
    rows.push_back(row(2, 100, 10, 20, 0, 5, true, true));
    ProposalTotals t = ComputeTotals(rows, onlyTaxRate("8"), 0, ".");
    // Quantity multiplies the charges as well as the price: material 2 * 100 and labor 2 * 20 are
    // taxable, 240 together; installation 2 * 10 and delivery 2 * 5 are exempt, 30. The tax is 8 %
    // of 240.
    EXPECT_DOUBLE_EQ(t.taxable, 240);
    EXPECT_DOUBLE_EQ(t.exempt, 30);
    EXPECT_DOUBLE_EQ(t.taxes, 19.2);
    EXPECT_DOUBLE_EQ(t.total, 289.2);

    t = ComputeTotals(rows, onlyTaxRate(""), 0, ".");
    EXPECT_EQ(t.taxes, 0);
    EXPECT_DOUBLE_EQ(t.total, 270);

    // A discount row lowers the taxable amount by its own status.
    rows.push_back(row(1, -50, 0, 0, 0, 0, true, false, true));
    t = ComputeTotals(rows, onlyTaxRate("8"), 0, ".");
    EXPECT_DOUBLE_EQ(t.taxable, 190);
    EXPECT_DOUBLE_EQ(t.exempt, 30);

    // A rate written with a decimal comma counts whole.
    t = ComputeTotals(rows, onlyTaxRate("6,5000  "), 0, ",");
    // 6.5 % of 190 is 12.35; a rate cut off at the comma would give 11.40.
    EXPECT_DOUBLE_EQ(t.taxes, 190 * 6.5 / 100);
}

TEST(Totals, TaxRuleByShownProperties)
{
    struct Case {
        const char* name;
        bool taxRate, hst, pst, gst;
        double x;
    } cases[] = {
        // The compound pair charges the PST on the amount plus the GST and
        // leaves the GST itself out: 7.35, not 12.35.
        {"GST and PST", false, false, true, true, 7.35},
        {"GST and HST", false, true, false, true, (0.05 + 1) * 0.13 * 100},
        {"GST alone", false, false, false, true, 5},
        {"HST alone", false, true, false, false, 13},
        {"PST alone", false, false, true, false, 7},
        {"Tax Rate wins", true, true, true, true, 8},
        {"none", false, false, false, false, 0},
    };
    PriceRows rows;
    rows.push_back(row(1, 100, 0, 0, 0, 0, true, false));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The four rates are filled in for each case, so the show flags alone can make the results
        // differ. On 100, GST and HST give (100 + 5) * 0.13 = 13.65.
        TaxProperties t;
        t.taxRate = "8";
        t.hst = "13";
        t.pst = "7";
        t.gst = "5";
        t.showTaxRate = k.taxRate;
        t.showHst = k.hst;
        t.showPst = k.pst;
        t.showGst = k.gst;
        EXPECT_NEAR(ComputeTotals(rows, t, 0, ".").taxes, k.x, 1e-9);
    }
}

TEST(Totals, OverrideEmptyAndBadAmounts)
{
    PriceRows rows;
    rows.push_back(row(1, 0, 0, 0, 0, 300, false, false)); // E = 300
    // The override of 1000 takes the place of the taxable amount and empties the exempt one, so
    // the row's 300 vanish from the total: 1000 plus 10 % is 1100. An override of 0 means none.
    ProposalTotals t = ComputeTotals(rows, onlyTaxRate("10"), 1000, ".");
    EXPECT_DOUBLE_EQ(t.taxable, 1000);
    EXPECT_EQ(t.exempt, 0);
    EXPECT_DOUBLE_EQ(t.taxes, 100);
    EXPECT_DOUBLE_EQ(t.total, 1100);
    t = ComputeTotals(rows, onlyTaxRate("10"), 0, ".");
    EXPECT_EQ(t.taxable, 0);
    EXPECT_DOUBLE_EQ(t.exempt, 300);

    t = ComputeTotals({}, onlyTaxRate("10"), 0, ".");
    EXPECT_EQ(t.taxable, 0);
    EXPECT_EQ(t.exempt, 0);
    EXPECT_EQ(t.taxes, 0);
    EXPECT_EQ(t.total, 0);
    EXPECT_FALSE(t.ignoredAmounts);

    // NaN and 1e300 count as 0 and are reported; the rest still counts.
    rows.push_back(row(1, std::nan(""), 0, 0, 0, 0, true, false));
    rows.push_back(row(1, 1e300, 0, 0, 0, 0, true, false));
    rows.push_back(row(2, 10, 0, 0, 0, 0, true, false));
    t = ComputeTotals(rows, onlyTaxRate("10"), 0, ".");
    EXPECT_TRUE(t.ignoredAmounts);
    EXPECT_DOUBLE_EQ(t.taxable, 20);
    EXPECT_DOUBLE_EQ(t.total, 300 + 20 + 2);
}

TEST(SelectionFormula, QuoteIDAfterTheFixedPrefix)
{
    // Blanks around the number are accepted. No number, letters, a text shorter than the prefix,
    // or a number too big for a 32-bit int (99999999999 against 2147483647) give an empty
    // optional, which cannot be taken for an ID.
    EXPECT_EQ(QuoteIDFromFormula("{QuoteHeader.QuoteID} = 42"), 42);
    EXPECT_EQ(QuoteIDFromFormula("{QuoteHeader.QuoteID} =  7 "), 7);
    EXPECT_EQ(QuoteIDFromFormula("{QuoteHeader.QuoteID} = "), std::nullopt);
    EXPECT_EQ(QuoteIDFromFormula("short"), std::nullopt);
    EXPECT_EQ(QuoteIDFromFormula("{QuoteHeader.QuoteID} = abc"), std::nullopt);
    EXPECT_EQ(QuoteIDFromFormula("{QuoteHeader.QuoteID} = 99999999999"), std::nullopt);
}

} // namespace
