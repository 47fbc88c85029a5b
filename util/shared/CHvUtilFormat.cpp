#include "util/shared/CHvUtilFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/lexifile/Lexifile.h"
#include "util/shared/CHvUtilString.h"

namespace {

constexpr int kMaxWidth = 4096;

// One conversion's flags, width and precision as written, ready for snprintf.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

std::string Printf(const Conversion& conv, const char* length, auto value)
{
    std::string f = "%" + conv.flags;
    if (conv.width >= 0)
        f += std::to_string(conv.width);
    if (conv.precision >= 0)
        f += "." + std::to_string(conv.precision);
    f += length;
    f += conv.conversion;
    const int n = std::snprintf(nullptr, 0, f.c_str(), value);
    if (n <= 0)
        return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), f.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

long long AsSigned(const CHvUtilFormatArg& arg)
{
    return std::visit(
        [](const auto& v) -> long long {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return std::strtoll(v.c_str(), nullptr, 10);
            else if constexpr (std::is_same_v<T, double>)
                return v == v && v > -9.2e18 && v < 9.2e18 ? static_cast<long long>(v) : 0;
            else
                return static_cast<long long>(v);
        },
        arg.Value());
}

double AsReal(const CHvUtilFormatArg& arg)
{
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return 0.0;
            else
                return static_cast<double>(v);
        },
        arg.Value());
}

std::string AsText(const CHvUtilFormatArg& arg)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return std::to_string(v);
        },
        arg.Value());
}

std::string Convert(const Conversion& conv, const CHvUtilFormatArg* arg)
{
    if (!arg)
        return {};
    switch (conv.conversion) {
    case 'd':
    case 'i':
        return Printf(conv, "ll", AsSigned(*arg));
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return Printf(conv, "ll", static_cast<unsigned long long>(AsSigned(*arg)));
    case 'c':
        return Printf(conv, "", static_cast<int>(static_cast<unsigned char>(AsSigned(*arg))));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        return Printf(conv, "", AsReal(*arg));
    case 's': {
        const std::string text = AsText(*arg);
        return Printf(conv, "", text.c_str());
    }
    default:
        return {};
    }
}

std::string& SharedReal()
{
    static std::string text;
    return text;
}

} // namespace

std::string HvUtilFormatText(const std::string& format, const std::vector<CHvUtilFormatArg>& args)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Conversion conv;
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0", format[j]))
            conv.flags += format[j++];
        auto number = [&](int& into) {
            if (j < format.size() && format[j] == '*') {
                into = next < args.size() ? static_cast<int>(std::clamp<long long>(AsSigned(args[next]), -1, kMaxWidth)) : -1;
                ++next;
                ++j;
                return;
            }
            long long n = -1;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                n = std::min<long long>((n < 0 ? 0 : n) * 10 + (format[j] - '0'), kMaxWidth);
                ++j;
            }
            into = static_cast<int>(n);
        };
        number(conv.width);
        if (j < format.size() && format[j] == '.') {
            ++j;
            number(conv.precision);
            if (conv.precision < 0)
                conv.precision = 0;
        }
        while (j < format.size() && std::strchr("hlLqjzt", format[j]))
            ++j;
        if (j >= format.size()) {
            out.append(format, i, std::string::npos);
            break;
        }
        conv.conversion = format[j];
        if (!std::strchr("diuxXocfFeEgGs", conv.conversion)) {
            out.append(format, i, j - i + 1);
        } else {
            out += Convert(conv, next < args.size() ? &args[next] : nullptr);
            ++next;
        }
        i = j;
    }
    return out;
}

std::string CHvUtilVString::LoadText(unsigned id, PfInstance module)
{
    return Kt_LoadString(module ? module : HalvernUtil_Module(), id);
}

const char* CHvUtilFormat::format(double value, int decimals)
{
    // The shortest digits of the C run time's fixed conversion, read without
    // any locale; a value between -1 and 1 starts with "0." or "-0.".
    decimals = std::clamp(decimals, 0, 340);
    std::vector<char> buffer(static_cast<size_t>(decimals) + 400);
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    std::string& text = SharedReal();
    text.assign(buffer.data(), r.ec == std::errc() ? r.ptr : buffer.data());
    if (decimals == 0 && std::isfinite(value))
        text += '.';
    return text.c_str();
}

const char* CHvUtilFormat::format(int64_t value, kIntegerFormat kind)
{
    const auto v = static_cast<uint32_t>(value);
    const unsigned low = v & 0xFFu;
    char buffer[64];
    switch (kind) {
    case kIntegerFormat::Unsigned: std::snprintf(buffer, sizeof buffer, "%u", v); break;
    case kIntegerFormat::Hex2: std::snprintf(buffer, sizeof buffer, "%02X", low); break;
    case kIntegerFormat::Hex4: std::snprintf(buffer, sizeof buffer, "%04X", v); break;
    case kIntegerFormat::Hex8: std::snprintf(buffer, sizeof buffer, "%08X", v); break;
    case kIntegerFormat::Hex0x2Lower: std::snprintf(buffer, sizeof buffer, "0x%02x", low); break;
    case kIntegerFormat::Hex0x4Lower: std::snprintf(buffer, sizeof buffer, "0x%04x", v); break;
    case kIntegerFormat::Hex0x8Lower: std::snprintf(buffer, sizeof buffer, "0x%08x", v); break;
    case kIntegerFormat::Hex0x2: std::snprintf(buffer, sizeof buffer, "0x%02X", low); break;
    case kIntegerFormat::Hex0x4: std::snprintf(buffer, sizeof buffer, "0x%04X", v); break;
    case kIntegerFormat::Hex0x8: std::snprintf(buffer, sizeof buffer, "0x%08X", v); break;
    default: std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value)); break;
    }
    m_text = buffer;
    return m_text.c_str();
}

const char* CHvUtilFormat::format(const tagRECT* rect, bool spaced)
{
    const tagRECT r = rect ? *rect : tagRECT{};
    m_text = HvUtilFormatText(spaced ? "%d, %d, %d, %d" : "%d,%d,%d,%d", {r.left, r.top, r.right, r.bottom});
    return m_text.c_str();
}

const char* CHvUtilFormat::format(const tagPOINT* point, bool spaced)
{
    const tagPOINT p = point ? *point : tagPOINT{};
    m_text = HvUtilFormatText(spaced ? "%d, %d" : "%d,%d", {p.x, p.y});
    return m_text.c_str();
}

const char* CHvUtilFormat::format(const tagSIZE* size, bool spaced)
{
    const tagSIZE s = size ? *size : tagSIZE{};
    m_text = HvUtilFormatText(spaced ? "%d, %d" : "%d,%d", {s.cx, s.cy});
    return m_text.c_str();
}

namespace {
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kPatterns[] = {"%m/%d/%y",       "%m/%d/%Y",       "%b %d, %Y",      "%B %d, %Y",
                                     "%a, %b %d, %Y",  "%A, %b %d, %Y",  "%a, %B %d, %Y",  "%A, %B %d, %Y",
                                     "%H:%M:%S",       "%I:%M:%S %p"};
} // namespace

std::string CHvUtilFormat::FormatTime(const std::tm& when, const char* pattern)
{
    const int day = std::clamp(when.tm_wday, 0, 6);
    const int month = std::clamp(when.tm_mon, 0, 11);
    auto two = [](int n) { return HvUtilFormatText("%02d", {n}); };
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'a': out.append(kDays[day], 3); break;
        case 'A': out += kDays[day]; break;
        case 'b': out.append(kMonths[month], 3); break;
        case 'B': out += kMonths[month]; break;
        case 'd': out += two(when.tm_mday); break;
        case 'm': out += two(when.tm_mon + 1); break;
        case 'y': out += two(((when.tm_year + 1900) % 100 + 100) % 100); break;
        case 'Y': out += std::to_string(when.tm_year + 1900); break;
        case 'H': out += two(when.tm_hour); break;
        case 'I': out += two(when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12); break;
        case 'M': out += two(when.tm_min); break;
        case 'S': out += two(when.tm_sec); break;
        case 'p': out += when.tm_hour < 12 ? "AM" : "PM"; break;
        default: out += '%'; out += *p; break;
        }
    }
    return out;
}

const char* CHvUtilFormat::format(const CHvUtilDateTime* when, kDateTimeFormat kind)
{
    const int k = static_cast<int>(kind);
    if (k < 0 || k > 9)
        return m_text.c_str();
    if (when && when->status == CHvUtilDateTime::Status::Null) {
        m_text.clear();
    } else if (when && when->status == CHvUtilDateTime::Status::Invalid) {
        m_text = "Invalid DateTime";
    } else {
        std::tm t{};
        if (when) {
            t = when->when;
        } else {
            const std::time_t now = std::time(nullptr);
            localtime_r(&now, &t);
        }
        m_text = FormatTime(t, kPatterns[k]);
    }
    return m_text.c_str();
}
