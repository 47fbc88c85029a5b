/*
 * Does the money arithmetic of a proposal and builds the texts that show it. Rounding avoids
 * binary fractions: an amount is turned into a whole count of 10^-9 units, rounded as an integer
 * and turned back into a double. Money texts come from small format tables indexed by currency
 * indicator and number of decimals. Header numbers pass through text in both directions, so the
 * tax choice and the cell colours read them back with the same decimal symbol that wrote them. No
 * state is kept between calls; a result depends on the arguments alone.
 */
#include "proposal/shell/ProposalCalc.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/hv/HvData.h"
#include "util/db/CPriceRecord.h"

namespace proposal {

namespace {

// Amounts beyond this have no cents a double can hold.
constexpr double kRoundLimit = 1e15;
// The decimals of an amount's written form that the rounding looks at.
constexpr int kWrittenDecimals = 9;

using Wide = unsigned __int128;

// The 128-bit type is needed because an amount just below 1e15 is nearly 1e24 in units of 10^-9,
// far beyond the 1.8e19 that 64 bits hold.
Wide power10(int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The magnitude in units of 10^-9, from its decimal form rounded to nine
// places, so that 1.005 counts as the 1.005 it is written as.
Wide writtenUnits(double magnitude)
{
    // Callers pass magnitudes below 1e15, so the text has at most 15 digits, a point and nine
    // decimals, which fits the buffer easily.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, kWrittenDecimals);
    // Skipping the point while collecting digits scales by 10^9: "1.005000000" becomes 1005000000.
    Wide units = 0;
    for (const char* p = buffer; p < r.ptr; ++p)
        if (*p >= '0' && *p <= '9')
            units = units * 10 + static_cast<unsigned>(*p - '0');
    return units;
}

// units (10^-9) rounded half up to a multiple of step (10^-9 units).
Wide roundUnits(Wide units, Wide step)
{
    // Adding half a step before the integer division makes a half go up: 1005000000 with a cent
    // step of 10000000 becomes 1010000000, which is 1.01.
    return (units + step / 2) / step * step;
}

double fromUnits(Wide units)
{
    // Whole part and fraction are converted separately because the full count may not fit 64 bits,
    // while either part does.
    const Wide scale = power10(kWrittenDecimals);
    return static_cast<double>(static_cast<uint64_t>(units / scale)) +
           static_cast<double>(static_cast<uint64_t>(units % scale)) / static_cast<double>(static_cast<uint64_t>(scale));
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // An empty search text matches at every position, so without this return the loop would not
    // end.
    if (from.empty() || from == to)
        return text;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The format with its "%s" filled in order.
std::string fill(const char* format, std::initializer_list<std::string> args)
{
    std::string out;
    auto it = args.begin();
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            // A placeholder without an argument left becomes nothing, and surplus arguments are
            // ignored.
            if (it != args.end())
                out += *it++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

bool usable(double amount)
{
    // NaN and infinities fail here as well as figures beyond 1e12 of either sign.
    return std::isfinite(amount) && std::fabs(amount) <= kLargestAmount;
}

} // namespace

double RoundAmount(int mode, double amount)
{
    if (!std::isfinite(amount))
        return 0.0;
    const double magnitude = std::fabs(amount);
    // This return also bounds the integer work below, which relies on magnitudes under 1e15.
    if (magnitude >= kRoundLimit)
        return amount;
    const Wide units = writtenUnits(magnitude);
    const Wide cent = power10(kWrittenDecimals - 2);
    Wide rounded = 0;
    switch (mode) {
    case kRoundTenths: rounded = roundUnits(units, power10(kWrittenDecimals - 1)); break;
    case kRoundUnits: rounded = roundUnits(units, power10(kWrittenDecimals)); break;
    case kRoundFives: {
        // Whole cents first, then to the nearest 5 with 2.50 going up.
        const Wide cents = roundUnits(units, cent) / cent;
        // 500 cents make one step of 5. 12.49 is 1249 cents with a rest of 249 and goes down to
        // 10.00; 12.50 has a rest of 250 and goes up to 15.00.
        const Wide rest = cents % 500;
        rounded = (rest < 250 ? cents - rest : cents - rest + 500) * cent;
        break;
    }
    case kRoundTens: rounded = roundUnits(units, power10(kWrittenDecimals + 1)); break;
    case kRoundCents:
    default: rounded = roundUnits(units, cent); break;
    }
    const double result = fromUnits(rounded);
    // Since the magnitude was rounded, halves move away from zero: in whole units 2.5 gives 3 and
    // -2.5 gives -3.
    return amount < 0 ? -result : result;
}

int RoundingDecimals(int rounding)
{
    return rounding == kRoundCents ? 2 : rounding == kRoundTenths ? 1 : 0;
}

int EffectiveCurrencyIndicator(int indicator)
{
    return indicator >= 0 && indicator <= 3 ? indicator : 0;
}

std::string ZeroAmountText(const std::string& symbol, int indicator, int rounding)
{
    // Rows follow the currency indicator; columns run from two decimals down to none, the reverse
    // of the table in MoneyMask.
    static const char* const kZero[4][3] = {
        {"%s0%s00", "%s0%s0", "%s0"},
        {"0%s00%s", "0%s0%s", "0%s"},
        {"%s 0%s00", "%s 0%s0", "%s 0"},
        {"0%s00 %s", "0%s0 %s", "0 %s"},
    };
    const int row = EffectiveCurrencyIndicator(indicator);
    const int decimals = RoundingDecimals(rounding);
    // Indicator 3 with tenths picks row 3, column 1, "0%s0 %s", which "$" turns into "0.0 $".
    const char* format = kZero[row][2 - decimals];
    const bool symbolFirst = row == 0 || row == 2;
    if (decimals == 0)
        return fill(format, {symbol});
    // The arguments must stand in the order of the placeholders, so the symbol changes sides with
    // the row.
    return symbolFirst ? fill(format, {symbol, "."}) : fill(format, {".", symbol});
}

std::string MoneyMask(const std::string& symbol, int indicator, int decimals)
{
    static const char* const kMask[4][3] = {
        {"%s###%s###%s##0", "%s###%s###%s##0%s0", "%s###%s###%s##0%s00"},
        {"###%s###%s##0%s", "###%s###%s##0%s0%s", "###%s###%s##0%s00%s"},
        {"%s ###%s###%s##0", "%s ###%s###%s##0%s0", "%s ###%s###%s##0%s00"},
        {"###%s###%s##0 %s", "###%s###%s##0%s0 %s", "###%s###%s##0%s00 %s"},
    };
    const int row = EffectiveCurrencyIndicator(indicator);
    // Here the column equals the number of decimals, held within 0 to 2 so that the table is not
    // read out of bounds.
    const int column = decimals < 0 ? 0 : decimals > 2 ? 2 : decimals;
    const char* format = kMask[row][column];
    const bool symbolFirst = row == 0 || row == 2;
    // The first column has no decimal point and so takes one argument fewer. "$" with indicator 1
    // and one decimal gives "###,###,##0.0$".
    if (symbolFirst)
        return column == 0 ? fill(format, {symbol, ",", ","}) : fill(format, {symbol, ",", ",", "."});
    return column == 0 ? fill(format, {",", ",", symbol}) : fill(format, {",", ",", ".", symbol});
}

std::string NumberMask()
{
    return fill("###%s###%s##0%s00", {",", ",", "."});
}

std::string HeaderNumberText(double value, int decimals, int width, const std::string& decimalSymbol)
{
    if (!std::isfinite(value))
        value = 0.0;
    // The largest double has 309 digits before the point, so the few decimals of the header fit
    // too.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text = r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
    text = replaceAll(text, ".", decimalSymbol);
    // Short texts are padded and longer ones stay whole: 7.25 with 4 decimals, width 8 and a
    // decimal comma gives "7,2500" and two spaces.
    if (static_cast<int>(text.size()) < width)
        text.append(static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

double ReadHeaderNumber(const std::string& text, const std::string& decimalSymbol)
{
    return HvData::LeadingDouble(replaceAll(text, decimalSymbol, ".").c_str());
}

CellLook ItemCellLook(int column, int absoluteIndex, bool selected, const std::string& value,
                      const std::string& decimalSymbol)
{
    CellLook look;
    // Selection takes precedence over the alternating row colours.
    look.background = selected ? kSelectedRowColour : (absoluteIndex % 2 != 0 ? kOddRowColour : kEvenRowColour);
    switch (column) {
    case 11:
    case 12:
    case 16:
    case 21:
        // These columns are bold italic with a colour of their own, while the next group departs
        // from the system's text colour just for negative values.
        look.text = ReadHeaderNumber(value, decimalSymbol) < 0 ? kNegativeColour : kComputedColour;
        look.boldItalic = true;
        break;
    case 8:
    case 9:
    case 10:
    case 13:
    case 14:
    case 15:
        if (ReadHeaderNumber(value, decimalSymbol) < 0)
            look.text = kNegativeColour;
        break;
    default: break;
    }
    return look;
}

double ChooseTaxRate(const TaxProperties& t, const std::string& decimalSymbol)
{
    const double r = ReadHeaderNumber(t.taxRate, decimalSymbol);
    const double h = ReadHeaderNumber(t.hst, decimalSymbol);
    const double g = ReadHeaderNumber(t.gst, decimalSymbol);
    const double p = ReadHeaderNumber(t.pst, decimalSymbol);
    // A compound pair charges the second tax on the amount plus the first;
    // the first tax itself is not part of the rate.
    if (t.showTaxRate)
        return r;
    // With GST 5 and PST 8 the rate is 1.05 * 0.08 * 100 = 8.4. The order of the tests matters:
    // the pairs must come before the single taxes, or GST alone would win.
    if (t.showGst && t.showPst)
        return (g / 100 + 1) * (p / 100) * 100;
    if (t.showGst && t.showHst)
        return (g / 100 + 1) * (h / 100) * 100;
    if (t.showGst)
        return g;
    if (t.showHst)
        return h;
    if (t.showPst)
        return p;
    return 0.0;
}

ProposalTotals ComputeTotals(const std::vector<std::unique_ptr<CPriceRecord>>& rows, const TaxProperties& taxes,
                             double overrideTotal, const std::string& decimalSymbol)
{
    ProposalTotals out;
    double t = 0, e = 0, dt = 0, de = 0;
    // An unusable amount is left out and flagged, so that one bad figure does not spoil the sums.
    auto add = [&](double& taxable, double& exempt, double amount, bool isTaxable) {
        if (!usable(amount)) {
            out.ignoredAmounts = true;
            return;
        }
        (isTaxable ? taxable : exempt) += amount;
    };
    for (const std::unique_ptr<CPriceRecord>& row : rows) {
        if (!row)
            continue;
        const double q = row->GetQuantity();
        double& taxable = row->IsDiscountRecord() ? dt : t;
        double& exempt = row->IsDiscountRecord() ? de : e;
        // Material and the four charges have separate tax flags, so one row can add to both the
        // taxable and the exempt sum.
        add(taxable, exempt, q * row->GetNet(), row->GetTaxStatusMaterial());
        add(taxable, exempt, row->GetInstallCharge() * q, row->GetInstallTaxStatus() != 0);
        add(taxable, exempt, row->GetLaborCharge() * q, row->GetLaborTaxStatus() != 0);
        add(taxable, exempt, row->GetGuaranteeCharge() * q, row->GetGuaranteeTaxStatus() != 0);
        add(taxable, exempt, row->GetDeliveryCharge() * q, row->GetDeliveryTaxStatus() != 0);
    }
    // Discount rows are added with the sign they carry, so they lower the total when their amounts
    // are negative.
    t += dt;
    e += de;
    out.rate = ChooseTaxRate(taxes, decimalSymbol);
    if (!usable(out.rate)) {
        out.ignoredAmounts = true;
        out.rate = 0;
    }
    // The override replaces both sums: 1000 at 8 percent gives 80 tax and a total of 1080. An
    // unusable override is flagged and the sums of the rows stand.
    if (overrideTotal != 0 && usable(overrideTotal)) {
        t = overrideTotal;
        e = 0;
    } else if (overrideTotal != 0) {
        out.ignoredAmounts = true;
    }
    out.taxable = t;
    out.exempt = e;
    out.taxes = out.rate * t / 100;
    out.total = e + t + out.taxes;
    return out;
}

std::optional<int> QuoteIDFromFormula(const std::string& formula)
{
    // The length of "{QuoteHeader.QuoteID} = ". The prefix is skipped by length and its wording is
    // not compared.
    constexpr size_t kPrefix = 24;
    if (formula.size() <= kPrefix)
        return std::nullopt;
    // std::from_chars does not skip blanks itself, hence this loop. It stops at the first
    // character that is no digit, and a number too large for int gives no ID.
    size_t i = kPrefix;
    while (i < formula.size() && (formula[i] == ' ' || formula[i] == '\t'))
        ++i;
    int value = 0;
    const auto r = std::from_chars(formula.data() + i, formula.data() + formula.size(), value);
    if (r.ec != std::errc())
        return std::nullopt;
    return value;
}

} // namespace proposal
