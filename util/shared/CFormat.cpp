#include "util/shared/CFormat.h"

#include <charconv>
#include <cmath>

#include "platform/PfLocale.h"

namespace {

template <typename Real>
std::string Shortest(Real value)
{
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

std::string NotFinite(double value)
{
    return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
}

} // namespace

std::string CFormat::RoundWritten(const std::string& written, int places)
{
    if (places < 0)
        return written;
    const size_t decimals = static_cast<size_t>(places > 20 ? 20 : places);
    const bool negative = !written.empty() && written[0] == '-';
    const std::string digits = written.substr(negative ? 1 : 0);
    const size_t point = digits.find('.');
    const std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    const bool up = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    std::string all = whole + fraction;
    if (up) {
        size_t i = all.size();
        for (;;) {
            if (i == 0) {
                all.insert(all.begin(), '1');
                break;
            }
            --i;
            if (all[i] != '9') {
                ++all[i];
                break;
            }
            all[i] = '0';
        }
    }
    const bool zero = all.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !zero ? "-" : "";
    out += all.substr(0, all.size() - decimals);
    if (decimals > 0)
        out += "." + all.substr(all.size() - decimals);
    return out;
}

std::string CFormat::Written(double value, int decimals)
{
    if (!std::isfinite(value))
        return NotFinite(value);
    return RoundWritten(Shortest(value), decimals);
}

std::string CFormat::Written(float value, int decimals)
{
    if (!std::isfinite(value))
        return NotFinite(value);
    return RoundWritten(Shortest(value), decimals);
}

std::string CFormat::FormatString(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string CFormat::FormatCurrency(double amount)
{
    if (!std::isfinite(amount))
        return {};
    // The locale rounds half away from zero to its own digits.
    return PfLocale::User().FormatCurrency(Written(amount, -1)).value_or(std::string());
}

std::string CFormat::FormatNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    return PfLocale::User().FormatNumber(Written(value, decimals < 0 ? 0 : decimals)).value_or(std::string());
}

std::string CFormat::FormatNumber(int value)
{
    return PfLocale::User().FormatNumber(std::to_string(value)).value_or(std::string());
}

std::string CFormat::FormatInteger(int value)
{
    return std::to_string(value);
}
