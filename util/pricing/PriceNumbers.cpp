#include "util/pricing/PriceNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "util/db/CHvDataset.h"

namespace {

constexpr double kNoCentsAbove = 1e13;
constexpr size_t kMaskLimit = 80;
const char* const kMaskBody = "###,###,##0.00";

bool unusableSymbol(const std::string& s)
{
    for (char c : s)
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == ' ' || c == '\t')
            return true;
    return false;
}

} // namespace

std::string HvFirstCharacters(const std::string& text, size_t count)
{
    size_t bytes = 0, seen = 0;
    while (bytes < text.size()) {
        if ((static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80) {
            if (seen == count)
                break;
            ++seen;
        }
        ++bytes;
    }
    return text.substr(0, bytes);
}

namespace {

size_t characterCount(const std::string& text)
{
    size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

namespace {

using Wide = __int128;

// A non-negative finite value as it was written: digits x 10^exponent, from
// the shortest text that reads back as the value (at most 17 digits).
struct Decimal {
    int64_t digits = 0;
    int exponent = 0;
};

Decimal asWritten(double magnitude)
{
    Decimal d;
    if (magnitude == 0)
        return d;
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const char* p = buffer;
    int fractionDigits = 0;
    bool point = false;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        d.digits = d.digits * 10 + (*p - '0');
        if (point)
            ++fractionDigits;
    }
    int exponent = 0;
    bool negative = false;
    if (p < r.ptr)
        ++p; // 'e'
    if (p < r.ptr && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    for (; p < r.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    d.exponent = (negative ? -exponent : exponent) - fractionDigits;
    return d;
}

// value x 10^shift for a value of at least 0, rounded to a whole number, a
// half going up; the caller keeps a positive shift from overflowing.
Wide scaled(Wide value, int shift)
{
    for (; shift > 0; --shift)
        value *= 10;
    if (shift == 0)
        return value;
    // A value below 10^33 (the products here) is nothing past 10^34.
    if (shift < -34)
        return 0;
    Wide divisor = 1;
    for (; shift < 0; ++shift)
        divisor *= 10;
    Wide whole = value / divisor;
    if ((value % divisor) * 2 >= divisor)
        ++whole;
    return whole;
}

// A whole number of cents as an amount, without a negative zero.
double fromCents(Wide cents, bool negative)
{
    const double amount = static_cast<double>(static_cast<int64_t>(cents)) / 100.0;
    return negative && cents != 0 ? -amount : amount;
}

} // namespace

std::optional<int64_t> HvPriceCents(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= kNoCentsAbove)
        return std::nullopt;
    const Decimal d = asWritten(std::fabs(amount));
    const int64_t cents = static_cast<int64_t>(scaled(d.digits, d.exponent + 2));
    return amount < 0 ? -cents : cents;
}

std::optional<double> HvPriceRound(double amount)
{
    if (!std::isfinite(amount))
        return std::nullopt;
    if (std::fabs(amount) >= kNoCentsAbove)
        return amount;
    // The shortest text that reads back as the amount is the amount as it
    // was written; its decimals past the second decide.
    const std::optional<int64_t> cents = HvPriceCents(amount);
    if (!cents)
        return std::nullopt;
    return fromCents(*cents < 0 ? -*cents : *cents, *cents < 0);
}

std::optional<double> HvPriceTimes(double amount, double factor)
{
    if (!std::isfinite(amount) || !std::isfinite(factor))
        return std::nullopt;
    const double plain = amount * factor;
    if (!std::isfinite(plain))
        return std::nullopt;
    // Past the amounts that have cents (or short of half a cent of the
    // largest) the decimal product would not fit; it needs no cents there.
    if (std::fabs(amount) >= kNoCentsAbove || std::fabs(plain) >= kNoCentsAbove / 2)
        return plain;
    const int64_t cents = *HvPriceCents(amount);
    const Decimal f = asWritten(std::fabs(factor));
    const Wide magnitude = static_cast<Wide>(cents < 0 ? -cents : cents) * f.digits;
    return fromCents(scaled(magnitude, f.exponent), (cents < 0) != (factor < 0));
}

std::optional<double> HvNetPrice(double list, double discountPercent)
{
    if (!std::isfinite(list) || !std::isfinite(discountPercent))
        return std::nullopt;
    const double plain = list - list * discountPercent / 100;
    if (!std::isfinite(plain))
        return std::nullopt;
    if (std::fabs(list) >= kNoCentsAbove || std::fabs(discountPercent) >= kNoCentsAbove ||
        std::fabs(plain) >= kNoCentsAbove / 2)
        return plain;
    // In cents and hundredths of a percent: list x (10000 - discount) / 10000.
    const int64_t cents = *HvPriceCents(list);
    const int64_t hundredths = *HvPriceCents(discountPercent);
    const Wide product = static_cast<Wide>(cents) * (10000 - static_cast<Wide>(hundredths));
    const bool negative = product < 0;
    return fromCents(scaled(negative ? -product : product, -4), negative);
}

HvPriceSymbols HvPriceSymbols::From(const std::string& decimal, const std::string& thousands)
{
    HvPriceSymbols s;
    // A point inside a longer decimal symbol would make a typed point ambiguous.
    s.decimal = decimal.empty() || unusableSymbol(decimal) || (decimal != "." && decimal.find('.') != std::string::npos)
                    ? std::string(".")
                    : decimal;
    // Neither symbol may hide inside the other.
    const bool overlaps = !thousands.empty() && (s.decimal.find(thousands) != std::string::npos ||
                                                 thousands.find(s.decimal) != std::string::npos);
    s.thousands = unusableSymbol(thousands) || overlaps ? std::string() : thousands;
    return s;
}

std::string HvPriceText(double amount, const HvPriceSymbols& symbols)
{
    amount = HvPriceRound(amount).value_or(0);
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed, 2);
    std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
    if (text == "-0.00")
        text = "0.00";
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, symbols.decimal);
    return text;
}

std::optional<double> HvParsePriceText(const std::string& text, const HvPriceSymbols& symbols)
{
    return HvParseNumberText(text, symbols.decimal, symbols.thousands);
}

std::string HvPriceCurrencyMask(const std::string& symbol, int indicator)
{
    if (indicator < 0 || indicator > 3)
        indicator = 0;
    const std::string body = kMaskBody;
    const bool blank = indicator >= 2;
    const size_t room = kMaskLimit - body.size() - (blank ? 1 : 0);
    const std::string s = characterCount(symbol) > room ? HvFirstCharacters(symbol, room) : symbol;
    switch (indicator) {
    case 1: return body + s;
    case 2: return s + " " + body;
    case 3: return body + " " + s;
    default: return s + body;
    }
}

std::string HvPricePlainMask()
{
    return kMaskBody;
}
