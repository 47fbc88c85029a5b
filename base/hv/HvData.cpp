#include "base/hv/HvData.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/hv/HvArray.h"
#include "base/lexifile/Lexifile.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned long kCodeNumber = 0x00010103;
constexpr unsigned long kCodeLength = 0x04020103;
constexpr unsigned long kCodeAngle = 0x00030103;
constexpr unsigned long kCodeArea = 0x00040103;
constexpr unsigned long kCodeVolume = 0x000D0103;

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks, an optional sign and at most digits decimal digits from p, which is
// left after them. The value saturates at the ends of the 32-bit range.
int ScanInteger(const char*& p, int digits)
{
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    int64_t value = 0;
    for (int n = 0; n < digits && IsDigit(*p); ++n, ++p)
        value = value >= INT64_MAX / 100 ? value : value * 10 + (*p - '0');
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// A number as ParseDouble reads it from p, which is left after it.
double ScanDouble(const char*& p)
{
    while (IsBlank(*p))
        ++p;
    double sign = 1.0;
    if (*p == '-' || *p == '+')
        sign = *p++ == '-' ? -1.0 : 1.0;
    double value = 0.0;
    for (; IsDigit(*p); ++p)
        value = value * 10 + (*p - '0');
    if (*p == '.') {
        double f = 0.1;
        for (++p; IsDigit(*p); ++p) {
            value += (*p - '0') * f;
            f /= 10;
        }
    }
    double factor = 1.0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negative = false;
        if (*p == '-' || *p == '+')
            negative = *p++ == '-';
        double exponent = 0.0;
        for (; IsDigit(*p); ++p)
            exponent = exponent * 10 + (*p - '0');
        // 10 to the negative power directly rather than 1 over the positive
        // one, which overflows to infinity below 1e-308 and would read the
        // smallest doubles HvFormat writes as 0.
        factor = std::pow(10.0, negative ? -exponent : exponent);
    }
    double result = sign * value * factor;
    // An exponent too large for a double makes infinity or, times 0, NaN;
    // neither is a number a caller can use.
    return std::isfinite(result) ? result : 0.0;
}

// The list scan shared by the HvParse forms: store(value) for each number
// until the text ends or store answers false.
template <class Scan, class Store>
int ScanList(const char* text, Scan scan, Store store)
{
    if (!text)
        return 0;
    int count = 0;
    const char* p = text;
    while (*p) {
        ++count;
        if (!store(scan(p)))
            break;
        if (*p)
            ++p; // the separator, whatever it is
    }
    return count;
}

} // namespace

double HvData::ParseDouble(const char* text, unsigned)
{
    if (!text || !*text)
        return 0.0;
    return ScanDouble(text);
}

double HvData::LeadingDouble(const char* text)
{
    if (!text)
        return 0.0;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    if (*p == '+' && p[1] != '-')
        ++p; // std::from_chars takes no plus sign
    double value = 0.0;
    const auto result = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

int HvData::ParseInteger(const char* text, unsigned)
{
    if (!text || !*text)
        return 0;
    return ScanInteger(text, 10);
}

bool HvData::ParseBoolean(const char* text, unsigned)
{
    if (!text)
        return false;
    std::string_view t = text;
    while (!t.empty() && IsBlank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back()))
        t.remove_suffix(1);
    if (t == "1")
        return true;
    for (unsigned id : {kIdsYesLetter, kIdsYesWord, kIdsTrueWord}) {
        std::string word = Kt_LoadString(nullptr, id);
        if (!word.empty() && PfTextCodec::CompareNoCase(t, word) == 0)
            return true;
    }
    return false;
}

unsigned long HvData::ToDTC(unsigned int kind)
{
    switch (kind) {
    case kLength: return kCodeLength;
    case kAngle: return kCodeAngle;
    case kArea: return kCodeArea;
    case kVolume: return kCodeVolume;
    default: return kCodeNumber;
    }
}

unsigned int HvData::ToData(unsigned long code)
{
    switch (code) {
    case kCodeAngle: return kAngle;
    case kCodeArea: return kArea;
    case kCodeVolume: return kVolume;
    case kCodeLength: return kLength;
    default: return kNumber;
    }
}

int HvParse::List(const char* text, int maximum, int* values, int digits)
{
    if (!values || maximum <= 0)
        return 0;
    int stored = 0;
    ScanList(
        text, [&](const char*& p) { return ScanInteger(p, digits); },
        [&](int value) {
            values[stored++] = value;
            return stored < maximum;
        });
    return stored;
}

int HvParse::List(const char* text, HvIntArray& values, unsigned)
{
    values.RemoveAll();
    return ScanList(
        text, [](const char*& p) { return ScanInteger(p, 10); },
        [&](int value) {
            values.Add(value);
            return true;
        });
}

int HvParse::List(const char* text, HvDoubleArray& values, unsigned)
{
    values.RemoveAll();
    return ScanList(
        text, [](const char*& p) { return ScanDouble(p); },
        [&](double value) {
            values.Add(value);
            return true;
        });
}
