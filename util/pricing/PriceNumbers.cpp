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

std::optional<double> HvPriceRound(double amount)
{
    if (!std::isfinite(amount))
        return std::nullopt;
    const double magnitude = std::fabs(amount);
    if (magnitude >= kNoCentsAbove)
        return amount;
    // Below half a cent every amount is no cents; the fixed text of a tiny
    // amount would not fit the buffer.
    if (magnitude < 0.004)
        return 0.0;
    // The shortest text that reads back as the amount is the amount as it
    // was written; its third decimal decides.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    if (r.ec != std::errc())
        return std::nullopt;
    const std::string text(buffer, r.ptr);
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    fraction.resize(3, '0');
    int64_t cents = 0;
    for (char c : whole)
        cents = cents * 10 + (c - '0');
    cents = cents * 100 + (fraction[0] - '0') * 10 + (fraction[1] - '0');
    if (fraction[2] >= '5')
        ++cents;
    const double result = static_cast<double>(cents) / 100.0;
    return amount < 0 && cents != 0 ? -result : result;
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
    if (!std::isfinite(amount))
        amount = 0;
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
