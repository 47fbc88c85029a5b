#include "core/util/CAD_Fmt.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <ctime>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGeAngle.h"
#include "platform/PfLocale.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMmPerInch = 0.03937007874015748; // inches per millimetre
constexpr int kMaxDecimals = 20;
constexpr const char* kNotANumber = "#NOTANUM";
constexpr const char* kInchMark = "\"";
constexpr const char* kFootMark = "'";

// The user's number style: the decimal separator and whether numbers below
// one show their leading zero. Each public call reads the settings once, on
// first need, and every number it writes uses them.
struct NumberStyle {
    bool loaded = false;
    bool leadingZero = true;
    // The separator can be found only where it was put, and no 'e' is in a
    // number's fixed digits: not a digit, a minus or a text with an 'e'.
    bool plainSeparator = true;
    uint8_t separatorSize = 0;
    char separatorBytes[4] = {}; // one character of UTF-8
    std::string_view separator() const { return {separatorBytes, separatorSize}; }
};

// The scope of the call on this thread. Initial-exec: read for every number
// formatted, without a call into the dynamic linker each time.
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local NumberStyle* t_style = nullptr;

void loadStyle(NumberStyle& style)
{
    const int32_t c = KtNumberSetting(kDecimalChar);
    if (c > 0 && c < 0x80) {
        style.separatorBytes[0] = char(c);
        style.separatorSize = 1;
    } else {
        std::string text;
        PfTextCodec::AppendUtf8(text, c > 0 ? char32_t(c) : U'.');
        style.separatorSize = uint8_t(std::min(text.size(), sizeof style.separatorBytes));
        std::memcpy(style.separatorBytes, text.data(), style.separatorSize);
    }
    style.leadingZero = KtNumberSetting(kLeadingZero) != 0;
    const std::string_view separator = style.separator();
    const char first = separator.empty() ? '\0' : separator[0];
    style.plainSeparator = !(first >= '0' && first <= '9') && first != '-' &&
                           separator.find('e') == std::string_view::npos;
    style.loaded = true;
}

const NumberStyle& numberStyle()
{
    if (!t_style) {
        // Outside a call's scope: read afresh.
        thread_local NumberStyle fresh;
        loadStyle(fresh);
        return fresh;
    }
    if (!t_style->loaded)
        loadStyle(*t_style);
    return *t_style;
}

// Held by every public formatter for the length of its call; a nested call
// shares the scope of the outer one.
class StyleScope {
public:
    StyleScope() : m_owner(t_style == nullptr)
    {
        if (m_owner)
            t_style = &m_style;
    }
    ~StyleScope()
    {
        if (m_owner)
            t_style = nullptr;
    }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

private:
    NumberStyle m_style;
    bool m_owner;
};

std::string_view decimalSeparator()
{
    return numberStyle().separator();
}

std::string coreText(unsigned id, const char* fallback)
{
    std::string text = KtCoreText(id);
    return text.empty() ? fallback : text;
}

KtStatus put(const std::string& text, char* buffer, size_t size)
{
    return CAD_StrCopy(buffer, text.c_str(), size);
}

// A number and its label go into the buffer whole or not at all: cut, "12.5
// mm" becomes "12.5 m" and " 1.234567890e5" becomes " 1.23", other values
// that the user would take for the real one. A text that does not fit
// leaves the buffer empty and answers false.
bool putWhole(const std::string& text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return false;
    if (text.size() + 1 > size) {
        buffer[0] = '\0';
        return false;
    }
    put(text, buffer, size);
    return true;
}

KtStatus truncatedStatus()
{
    return KtStatusMake(kIdsTruncating, kMsgWarning);
}

int clampDecimals(int decimals)
{
    return std::clamp(decimals, 0, kMaxDecimals);
}

// A number's text built on the stack: the hot formatters write their digits,
// sign, separator and label here and copy the whole into the caller's buffer
// once, without a string on the heap.
class NumText {
public:
    // 309 integer digits at most, 20 decimals, a separator of up to four
    // bytes, a sign and a unit label.
    static constexpr size_t kRoom = 480;
    char* data() { return m_data; }
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    char* end() { return m_data + m_size; }
    char operator[](size_t i) const { return m_data[i]; }
    void resize(size_t n) { m_size = n; }
    void clear() { m_size = 0; }
    void append(const char* text, size_t n)
    {
        n = std::min(n, kRoom - m_size);
        if (n > 0)
            std::memcpy(m_data + m_size, text, n);
        m_size += n;
    }
    void append(std::string_view text) { append(text.data(), text.size()); }
    void push_back(char c) { append(&c, 1); }
    // Replaces n bytes at pos by text.
    void replace(size_t pos, size_t n, std::string_view text)
    {
        const size_t tail = m_size - pos - n;
        if (m_size - n + text.size() > kRoom)
            return;
        std::memmove(m_data + pos + text.size(), m_data + pos + n, tail);
        if (!text.empty())
            std::memcpy(m_data + pos, text.data(), text.size());
        m_size = m_size - n + text.size();
    }
    void insert(size_t pos, std::string_view text) { replace(pos, 0, text); }
    void erase(size_t pos, size_t n) { replace(pos, n, {}); }
    size_t find(char c, size_t from = 0) const
    {
        if (from >= m_size)
            return std::string::npos;
        const void* hit = std::memchr(m_data + from, c, m_size - from);
        return hit ? size_t(static_cast<const char*>(hit) - m_data) : std::string::npos;
    }
    size_t find(std::string_view text) const { return view().find(text); }
    std::string_view view() const { return {m_data, m_size}; }
    std::string str() const { return std::string(m_data, m_size); }
    // Whether a digit other than zero is shown: a text without one carries
    // no minus sign.
    bool hasNonZeroDigit() const
    {
        for (size_t i = 0; i < m_size; ++i)
            if (m_data[i] >= '1' && m_data[i] <= '9')
                return true;
        return false;
    }

private:
    char m_data[kRoom];
    size_t m_size = 0;
};

bool putWhole(const NumText& text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return false;
    if (text.size() + 1 > size) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return true;
}

// v as printf prints it in the C locale ("%.*f", "%.*e"), whatever locale
// the process runs in, appended to out.
void printedInto(NumText& out, double v, std::chars_format format, int precision)
{
    precision = std::max(precision, 0);
    char local[400];
    if (330 + size_t(precision) <= sizeof local) {
        out.append(local, size_t(std::to_chars(local, local + sizeof local, v, format, precision).ptr - local));
        return;
    }
    std::string big(330 + size_t(precision), '\0');
    big.resize(size_t(std::to_chars(big.data(), big.data() + big.size(), v, format, precision).ptr - big.data()));
    out.append(big);
}

// Precisions here are small: exponents with 9 digits, whole numbers.
std::string printed(double v, std::chars_format format, int precision)
{
    NumText t;
    printedInto(t, v, format, precision);
    return t.str();
}

// Every power of ten a number's decimals take, as an integer.
constexpr uint64_t kTenPowers[] = {1ULL,
                                   10ULL,
                                   100ULL,
                                   1000ULL,
                                   10000ULL,
                                   100000ULL,
                                   1000000ULL,
                                   10000000ULL,
                                   100000000ULL,
                                   1000000000ULL,
                                   10000000000ULL,
                                   100000000000ULL,
                                   1000000000000ULL,
                                   10000000000000ULL,
                                   100000000000000ULL,
                                   1000000000000000ULL,
                                   10000000000000000ULL,
                                   100000000000000000ULL,
                                   1000000000000000000ULL,
                                   10000000000000000000ULL};

// "00" to "99".
constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// The decimal digits of n, at least minDigits of them (zeros in front),
// written to end at end; answers where they begin.
char* integerDigits(char* end, uint64_t n, int minDigits)
{
    char* p = end;
    while (n >= 100) {
        const unsigned pair = unsigned(n % 100) * 2;
        n /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (n >= 10) {
        *--p = kPairs[n * 2 + 1];
        *--p = kPairs[n * 2];
    } else {
        *--p = char('0' + n);
    }
    while (end - p < minDigits)
        *--p = '0';
    return p;
}

// v >= 0 rounded to decimals places (0 to 19), as a count of units of the
// last place, worked out exactly in integers: v is m * 2^-s, so v *
// 10^decimals is the 128-bit m * 10^decimals shifted right by s, and the
// bits shifted out tell the rounding without doubt. A value exactly halfway
// rounds away from zero. False for the values this cannot take (very large
// or very small ones, a halfway value of 2^52 units or more), which the
// general conversion then writes.
bool exactUnits(double v, int decimals, uint64_t& units)
{
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    if ((bits >> 63) != 0 || decimals < 0 || decimals >= int(std::size(kTenPowers)))
        return false; // a sign, or 10^decimals beyond 64 bits
    const int biased = int(bits >> 52) & 0x7FF;
    uint64_t m = bits & ((uint64_t(1) << 52) - 1);
    if (biased == 0) {
        units = 0;
        return m == 0; // zero; a subnormal is too small
    }
    m |= uint64_t(1) << 52;
    const int shift = 1075 - biased; // v = m * 2^-shift
    if (shift < 0 || shift > 120)
        return false;
    const unsigned __int128 product = static_cast<unsigned __int128>(m) * kTenPowers[decimals];
    const unsigned __int128 whole = product >> shift;
    if ((whole >> 63) != 0)
        return false;
    units = uint64_t(whole);
    if (shift > 0) {
        const unsigned __int128 rest = product - (whole << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        // The general conversion sees a halfway value only below 2^52 units,
        // where the scaled value is a double exactly, and rounds the others
        // to the even digit: those are left to it.
        if (rest == half && units >= (uint64_t(1) << 52))
            return false;
        if (rest >= half)
            ++units;
    }
    return true;
}

// The digits of |v| rounded to decimals places (0 to 20), appended to out; a
// value exactly halfway rounds away from zero (12.5% shows as 13%, 0.125
// with two places as 0.13), where the C library would round to the even digit.
void roundedDigitsInto(NumText& out, double v, int decimals)
{
    // Every power of ten up to 10^22 is a double exactly.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double scale = kPowers[decimals];
    const double scaled = v * scale;
    // Exactly halfway only when the product is exact and ends in .5; such a
    // product lies below 2^53, so its whole part plus one is exact too.
    if (std::fma(v, scale, -scaled) != 0.0 || scaled - std::floor(scaled) != 0.5) {
        printedInto(out, v, std::chars_format::fixed, decimals);
        return;
    }
    const size_t begin = out.size();
    printedInto(out, std::floor(scaled) + 1.0, std::chars_format::fixed, 0);
    if (decimals == 0)
        return;
    const size_t n = out.size() - begin;
    if (n <= size_t(decimals)) {
        const std::string zeros(size_t(decimals) + 1 - n, '0');
        out.insert(begin, zeros);
    }
    out.insert(out.size() - size_t(decimals), ".");
}

// The digits of |v| with decimals places and the user's separator, appended
// to out; no sign. Answers where the separator stands (npos: none).
size_t fixedDigitsInto(NumText& out, double v, int decimals, const NumberStyle& style)
{
    decimals = clampDecimals(decimals);
    uint64_t units = 0;
    if (exactUnits(std::fabs(v), decimals, units)) {
        // Written from the right: the decimals, the separator, the whole
        // part; then copied once.
        char text[48];
        char* const end = text + sizeof text;
        if (decimals == 0) {
            const char* const first = integerDigits(end, units, 1);
            out.append(first, size_t(end - first));
            return std::string::npos;
        }
        // The decimals two at a time, dividing by constants only.
        char* first = end;
        uint64_t whole = units;
        int left = decimals;
        for (; left >= 2; left -= 2) {
            const unsigned pair = unsigned(whole % 100) * 2;
            whole /= 100;
            *--first = kPairs[pair + 1];
            *--first = kPairs[pair];
        }
        if (left == 1) {
            *--first = char('0' + whole % 10);
            whole /= 10;
        }
        first -= style.separatorSize;
        std::memcpy(first, style.separatorBytes, style.separatorSize);
        const size_t separatorAt = size_t(end - first);
        if (whole != 0 || style.leadingZero)
            first = integerDigits(first, whole, 1); // ".25" where the user's locale shows no leading zero
        out.append(first, size_t(end - first));
        return out.size() - separatorAt;
    }
    const size_t begin = out.size();
    roundedDigitsInto(out, std::fabs(v), decimals);
    size_t point = out.find('.', begin);
    if (point == std::string::npos)
        return point;
    if (point == begin + 1 && out[begin] == '0' && !style.leadingZero) {
        out.erase(begin, 1); // ".25" where the user's locale shows no leading zero
        point = begin;
    }
    if (style.separatorSize == 1)
        out.data()[point] = style.separatorBytes[0];
    else
        out.replace(point, 1, style.separator());
    return point;
}

size_t fixedDigitsInto(NumText& out, double v, int decimals)
{
    return fixedDigitsInto(out, v, decimals, numberStyle());
}

std::string fixedDigits(double v, int decimals)
{
    NumText t;
    fixedDigitsInto(t, v, decimals);
    return t.str();
}

std::string exponentText(double v)
{
    if (!std::isfinite(v))
        return kNotANumber;
    const std::string s = printed(std::fabs(v), std::chars_format::scientific, 9);
    const size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string out = v < 0 ? "-" : " ";
    out += s.substr(0, 1);
    out += decimalSeparator();
    out += s.substr(2, e - 2) + "e" + std::to_string(exponent);
    return out;
}

// The fixed form for a buffer of size bytes.
std::string fixedText(double v, int width, int decimals, size_t size, KtStatus& status)
{
    status = KT_STATUS_OK;
    if (!std::isfinite(v)) {
        status = KtStatusMake(kIdsBadNumber, kMsgWarning);
        return kNotANumber;
    }
    const std::string digits = fixedDigits(v, decimals);
    // A negative value that rounds to zero shows no minus sign.
    std::string s(v < 0 && digits.find_first_of("123456789") != std::string::npos ? "-" : "");
    s += digits;
    if (s.size() + 4 > size) {
        status = KtStatusMake(kIdsExponentNeeded, kMsgWarning);
        s = exponentText(v);
    }
    if (width > 0 && s.size() < size_t(width))
        s.insert(0, size_t(width) - s.size(), ' ');
    return s;
}

// Drops the zeros that end the decimals of the text of out from begin on, and
// the separator left alone unless keepPoint; what stands before begin is no
// part of it.
void trimZerosFrom(NumText& out, size_t begin, bool keepPoint)
{
    const std::string_view sep = decimalSeparator();
    const std::string_view s = out.view().substr(begin);
    const size_t found = s.find(sep);
    if (found == std::string::npos || s.find('e') != std::string::npos)
        return;
    const size_t point = begin + found;
    size_t end = out.size();
    while (end > point + sep.size() && out[end - 1] == '0')
        --end;
    if (end == point + sep.size() && !keepPoint)
        end = point;
    out.resize(end);
    if (out.size() == begin || (out.size() == begin + 1 && out[begin] == '-')) {
        out.resize(begin);
        out.push_back('0');
    }
}

// int(log10(a)) for a > 0, as the library's log10 gives it: the powers of ten
// decide where a is clearly between two of them, log10 itself near one.
int decimalExponent(double a)
{
    // 10^-6 to 10^11.
    static constexpr double kTen[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2,
                                      1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10, 1e11};
    if (!(a >= 1e-6 && a < 1e11))
        return int(std::log10(a));
    int i = 0; // kTen[i] <= a < kTen[i + 1]
    while (a >= kTen[i + 1])
        ++i;
    if (a < kTen[i] * (1 + 1e-9) || a > kTen[i + 1] * (1 - 1e-9))
        return int(std::log10(a));
    const int k = i - 6;
    return k >= 0 ? k : k + 1; // the logarithm truncated toward zero
}

// The general form of v appended to out; what out holds before it is left
// as it stands.
void generalInto(NumText& out, double v, uint32_t flags, int significant, size_t size, KtStatus& status)
{
    status = KT_STATUS_OK;
    const size_t begin = out.size();
    if (!std::isfinite(v)) {
        status = KtStatusMake(kIdsBadNumber, kMsgErrorBox);
        out.append(kNotANumber);
        return;
    }
    int e = 0;
    if (std::fabs(v) < 1e-6)
        v = 0.0;
    else
        e = decimalExponent(std::fabs(v));
    if (e < -10 || e > 10) {
        status = KtStatusMake(kIdsExponentNeeded, kMsgWarning);
        out.append(exponentText(v));
        return;
    }
    if (v < 0)
        out.push_back('-');
    const NumberStyle& style = numberStyle();
    const size_t point = fixedDigitsInto(out, v, std::max(0, significant - e), style);
    if (!style.plainSeparator) {
        trimZerosFrom(out, begin, (flags & kFmtKeepPoint) != 0);
    } else if (point != std::string::npos) {
        // The separator is where the digits put it: the zeros after it go,
        // and the separator too when no digit is left after it.
        const size_t after = point + style.separatorSize;
        size_t end = out.size();
        while (end > after && out[end - 1] == '0')
            --end;
        if (end == after && !(flags & kFmtKeepPoint))
            end = point;
        out.resize(end);
        if (out.size() == begin || (out.size() == begin + 1 && out[begin] == '-')) {
            out.resize(begin);
            out.push_back('0');
        }
    }
    if (out.size() - begin + 1 > size) {
        status = KtStatusMake(kIdsExponentNeeded, kMsgWarning);
        out.resize(begin);
        out.append(exponentText(v));
    }
}

std::string generalText(double v, uint32_t flags, int significant, size_t size, KtStatus& status)
{
    NumText t;
    generalInto(t, v, flags, significant, size, status);
    return t.str();
}

std::string general(double v, uint32_t flags, size_t size, int significant = 13)
{
    KtStatus status;
    return generalText(v, flags, significant, size, status);
}

std::string fixed(double v, int decimals, size_t size)
{
    KtStatus status;
    return fixedText(v, 0, decimals, size, status);
}

std::string wholeNumber(double v)
{
    return printed(v, std::chars_format::fixed, 0);
}

// A value as whole, "-", numerator, "/", denominator (0.5 as "0-1/2").
std::string fractionText(double v, int32_t denominator)
{
    const double d = denominator;
    const double whole = std::floor(v + (denominator != 0 ? 1e-6 : 0.5));
    const double diff = v - whole;
    long n = long(d * (diff < 0 ? diff + 1e-6 : diff) + 0.5);
    long den = denominator;
    if (n == 0)
        return wholeNumber(whole);
    while (n % 2 == 0 && den % 2 == 0) {
        n /= 2;
        den /= 2;
    }
    if (n == den)
        return wholeNumber(whole + 1);
    return wholeNumber(whole) + "-" + std::to_string(n) + "/" + std::to_string(den);
}

bool drawingEqual(const KtDwgUnits& drawing, double a, double b)
{
    return CAD_MthCompare(a, kMthCmpEq | kMthCmpGivenTol, drawing.DrawingTolerance(), b);
}

// A length x >= 0 in a plain decimal unit: the sign when negative, the number
// in the unit and its label, appended to out.
void decimalLengthInto(NumText& out, const KtUnitRow& row, double x, bool negative, bool precise, int p,
                       uint32_t flags, bool noLabels, size_t size)
{
    const size_t begin = out.size();
    const double f = row.factor;
    if (negative && !(precise && p == 0 && x / f < 0.499999999999)) // no minus zero
        out.push_back('-');
    if (precise) {
        out.append(fixed((x + 1e-13) / f, p, size));
    } else {
        KtStatus status;
        generalInto(out, x / f, 0, 13, size, status);
    }
    if (flags & kFmtTrimZeros)
        trimZerosFrom(out, begin, false);
    if (!(flags & (kFmtNoLabel | kFmtBare)) && !noLabels)
        out.append(row.label);
}

std::string signedLengthText(const KtDwgUnits& drawing, double value, uint32_t flags, size_t size,
                             uint32_t unitType, bool& ok)
{
    ok = true;
    const int32_t t = unitType == kUnitOfDrawing ? drawing.UnitLinearType() : int32_t(unitType);
    const KtUnitRow* row = KtUnitTableRow(KtUnitTable::Linear, t);
    if (!row) {
        ok = false;
        return {};
    }
    if (!std::isfinite(value))
        return kNotANumber;
    const bool precise = (flags & (kFmtFixed | kFmtBare)) != 0;
    const bool noLabels = drawing.UnitNoLabels();
    const int p = clampDecimals(drawing.UnitLinearDecPrec());
    const int32_t denominator = std::max<int32_t>(0, KtFractionDenominator(drawing.UnitLinearFracPrec()));
    std::string out;
    double x = value;
    if (value < 0) {
        out = "-";
        x = -value;
    }
    switch (t) {
    case 2: { // feet and inches
        // Inches shown with fixed decimals round up into the feet, so that
        // 11.9999 with no decimals is 1' 0", never 0' 12".
        const bool fixedInches = precise || noLabels;
        const double r = fixedInches ? 5.0 / std::pow(10.0, p + 1) : 1e-12;
        double feet = std::floor((x + 1e-13 + r) / 12.0);
        double inches = std::max(0.0, x - 12.0 * feet);
        if (inches < (fixedInches ? 1e-8 : 1e-6))
            inches = 0.0;
        if (drawingEqual(drawing, inches, 12.0)) {
            inches = 0.0;
            feet += 1.0;
        }
        out += feet <= 2147483647.0 ? wholeNumber(feet) : general(feet, 0, size);
        out += std::string(kFootMark) + " ";
        out += fixedInches ? fixed(inches, p, size) : general(inches, 0, size);
        return out + kInchMark;
    }
    case 6:
    case 7: { // inches or feet with a fraction
        const bool feet = t == 7;
        const double v = feet ? (x + 1e-13) / 12.0 : x + 1e-13;
        out += v >= 1e11 ? exponentText(v) : fractionText(v, precise ? denominator : 1024);
        if (!(flags & kFmtNoLabel) && !noLabels)
            out += feet ? kFootMark : kInchMark;
        return out;
    }
    case 8: { // feet and inches with a fraction
        if (x >= 1e11) {
            out += exponentText(x);
        } else {
            const int32_t d = precise ? denominator : 1024;
            // Half the last fraction, so that a value that rounds up to a
            // whole foot shows it; a whole inch without a fraction precision.
            const double half = d == 0 ? 0.5 : 1.0 / (2.0 * d);
            const double feet = std::trunc((half + x) / 12.0);
            const double inches = std::max(0.0, x - 12.0 * feet);
            out += wholeNumber(feet) + kFootMark + " " + fractionText(inches, d);
        }
        if (!(flags & kFmtNoLabel) && !noLabels)
            out += kInchMark;
        return out;
    }
    default: break;
    }
    NumText text;
    decimalLengthInto(text, *row, x, !out.empty(), precise, p, flags, noLabels, size);
    return text.str();
}

// Whether a length of unit type t is shown as one decimal number and a label.
bool isDecimalLength(int32_t t)
{
    return t != 2 && t != 6 && t != 7 && t != 8;
}

// A length whose shown digits are all zero carries no minus sign, in every
// unit and form. Written into out: the plain decimal units, the ones shown
// most, without a string on the heap.
void lengthInto(NumText& out, const KtDwgUnits& drawing, double value, uint32_t flags, size_t size,
                uint32_t unitType, bool& ok)
{
    ok = true;
    const int32_t t = unitType == kUnitOfDrawing ? drawing.UnitLinearType() : int32_t(unitType);
    const KtUnitRow* row = isDecimalLength(t) ? KtUnitTableRow(KtUnitTable::Linear, t) : nullptr;
    if (row && std::isfinite(value)) {
        const bool precise = (flags & (kFmtFixed | kFmtBare)) != 0;
        const int p = clampDecimals(drawing.UnitLinearDecPrec());
        decimalLengthInto(out, *row, value < 0 ? -value : value, value < 0, precise, p, flags, drawing.UnitNoLabels(),
                          size);
    } else {
        out.append(signedLengthText(drawing, value, flags, size, unitType, ok));
    }
    if (!out.empty() && out[0] == '-' && !out.hasNonZeroDigit())
        out.erase(0, 1);
}

std::string dmsText(double radians)
{
    std::string out(radians < 0 ? "-" : "");
    radians = std::fabs(radians);
    const double degrees = radians * 180.0 / kPi + 1.0 / 7200.0;
    if (!std::isfinite(degrees))
        return kNotANumber; // a relative angle too large to turn into degrees
    const double d = std::trunc(degrees);
    const long seconds = long((degrees - d) * 3600.0);
    if (d == 0.0 && seconds == 0)
        out.clear(); // no minus zero
    out += wholeNumber(d) + kDegreeSign + std::to_string(seconds / 60) + kFootMark + std::to_string(seconds % 60) +
           kInchMark;
    return out;
}

double normalized(double a)
{
    KtGeAngle angle(a);
    angle.Normalize();
    double v = angle;
    if (v < 0.0)
        v = 0.0; // within the tolerance below zero
    return v;
}

std::string bearingText(double a)
{
    a = normalized(a);
    const std::string north = coreText(kKt2IdsNorth, "N"), south = coreText(kKt2IdsSouth, "S");
    const std::string east = coreText(kKt2IdsEast, "E"), west = coreText(kKt2IdsWest, "W");
    const KtGeAngle angle(a);
    if (angle == kPi / 2)
        return north;
    if (angle == 3 * kPi / 2)
        return south;
    if (a < 1e-6 || a > 2 * kPi - 1e-6)
        return east;
    if (angle == kPi)
        return west;
    const bool toNorth = a < kPi;
    const double distance = std::fabs(a - (toNorth ? kPi / 2 : 3 * kPi / 2));
    const bool toEast = a < kPi / 2 || a > 3 * kPi / 2;
    return (toNorth ? north : south) + " " + dmsText(distance) + " " + (toEast ? east : west);
}

std::string angleText(const KtDwgUnits& drawing, uint32_t type, uint32_t flags, double value, size_t size, bool& ok)
{
    ok = true;
    const int32_t t = drawing.UnitAngularType();
    const KtUnitRow* row = KtUnitTableRow(KtUnitTable::Angular, t);
    if (!row) {
        ok = false;
        return {};
    }
    if (!std::isfinite(value))
        return kNotANumber;
    const bool relative = (type & kTypeRelative) != 0;
    KtGeAngle angle(value);
    if (t == 4 && !relative)
        return bearingText(value);
    angle.Orient(drawing.UnitAnglesCompass(), type);
    double a = angle;
    if (!relative || t == 4)
        a = normalized(a);
    if (t == 1 || t == 4)
        return dmsText(a);
    const double v = a / row->factor;
    std::string out = (flags & (kFmtFixed | kFmtBare)) ? fixed(v, drawing.UnitAngularDecPrec(), size)
                                                           : general(v, 0, size);
    if (!(flags & (kFmtNoLabel | kFmtBare)) && !drawing.UnitNoLabels())
        out += row->label;
    return out;
}

std::string measureText(const KtDwgUnits& drawing, KtUnitTable table, int32_t unit, int decimals, uint32_t flags,
                        double value, size_t size, bool& ok)
{
    const KtUnitRow* row = KtUnitTableRow(table, unit);
    ok = row != nullptr;
    if (!row)
        return {};
    const double v = value / row->factor;
    std::string out = (flags & (kFmtFixed | kFmtBare)) ? fixed(v, decimals, size) : general(v, 0, size);
    if (!(flags & (kFmtNoLabel | kFmtBare)) && !drawing.UnitNoLabels() && std::isfinite(v))
        out += row->label;
    return out;
}

const KtDwgUnits* drawingOrCurrent(const KtDwgUnits* drawing)
{
    return drawing ? drawing : KtCurrentDrawingUnits();
}

bool undefinedType(uint32_t type, char* buffer, size_t size)
{
    CAD_MsgDispatch(kMsgErrorBox, int(kIdsUndefinedType), type);
    put("", buffer, size);
    return false;
}

} // namespace

KtStatus CAD_FmtGeneral(double value, uint32_t flags, char* buffer, size_t size)
{
    const StyleScope style;
    KtStatus status;
    const std::string s = generalText(value, flags, (flags & kFmtShort) ? 7 : 13, size, status);
    return putWhole(s, buffer, size) ? status : truncatedStatus();
}

KtStatus CAD_FmtFixed(double value, int width, int decimals, char* buffer, size_t size)
{
    const StyleScope style;
    KtStatus status;
    const std::string s = fixedText(value, width, decimals, size, status);
    return putWhole(s, buffer, size) ? status : truncatedStatus();
}

void CAD_FmtExponent(double value, char* buffer, size_t size)
{
    const StyleScope style;
    putWhole(exponentText(value), buffer, size);
}

bool CAD_FmtDwgNumber(const KtDwgUnits* drawing, double value, uint32_t flags, char* buffer, size_t size,
                      uint32_t unitType)
{
    const StyleScope style;
    if (!drawing) {
        put("", buffer, size);
        return false;
    }
    bool ok = false;
    NumText text;
    lengthInto(text, *drawing, value, flags, size, unitType, ok);
    return putWhole(text, buffer, size) && ok;
}

bool CAD_FmtNumber(uint32_t type, uint32_t flags, double value, char* buffer, size_t size, const KtDwgUnits* drawing)
{
    const StyleScope style;
    drawing = drawingOrCurrent(drawing);
    static const KtDwgUnitValues defaults;
    const KtDwgUnits& units = drawing ? *drawing : defaults;
    if ((flags & kFmtBar) && !(flags & kFmtFixed) && KtNumberSetting(kEditBarPrecisionLoss))
        flags |= kFmtFixed;
    bool ok = true;
    std::string out;
    switch (KtTypeKind(type)) {
    case KtKind_Percent:
        out = fixed(value * 100.0, 0, size);
        if (!(flags & (kFmtNoLabel | kFmtBare)))
            out += "%";
        break;
    case KtKind_Volume:
        out = measureText(units, KtUnitTable::Volume, units.UnitVolumeType(), units.UnitVolumeDecPrec(), flags, value,
                          size, ok);
        break;
    case KtKind_Area:
        out = measureText(units, KtUnitTable::Area, units.UnitAreaType(), units.UnitAreaDecPrec(), flags, value, size,
                          ok);
        break;
    case KtKind_Scalar:
        if (flags & kFmtFixed)
            out = fixed(value, drawing ? drawing->UnitScalarDecPrec() : 4, size);
        else
            out = general(value, flags, size, (flags & kFmtShort) ? 7 : 13);
        break;
    case KtKind_Length: {
        const uint32_t lengthClass = KtTypeLengthClass(type);
        if (lengthClass == 1) {
            if (KtNumberSetting(kMeasurementSystem) == 1) {
                const int p = drawing ? drawing->UnitLinearDecPrec() : 2;
                out = (flags & kFmtFixed) ? fixed(value, p, size) : general(value, 0, size);
                out += kInchMark;
            } else {
                const int p = drawing ? drawing->UnitLinearDecPrec() : 2;
                const double mm = value / kMmPerInch;
                out = ((flags & kFmtFixed) ? fixed(mm, p, size) : general(mm, 0, size)) + " mm";
            }
            break;
        }
        if (lengthClass == 2 && drawing) {
            if (!(type & kTypeRelative))
                value += KtTypeAxis(type) == 1 ? drawing->SheetOriginY() : drawing->SheetOriginX();
            value *= drawing->DrawingScale();
        }
        if (!drawing) {
            put("", buffer, size);
            return false;
        }
        NumText text;
        lengthInto(text, *drawing, value, flags, size, kUnitOfDrawing, ok);
        return putWhole(text, buffer, size) && ok;
    }
    case KtKind_Angle:
        out = angleText(units, type, flags, value, size, ok);
        break;
    default:
        return undefinedType(type, buffer, size);
    }
    return putWhole(out, buffer, size) && ok;
}

bool CAD_FmtValue(uint32_t type, uint32_t flags, int width, int decimals, const void* value, char* buffer, size_t size)
{
    const StyleScope style;
    if (!value)
        return undefinedType(type, buffer, size);
    const KtDwgUnits* drawing = KtCurrentDrawingUnits();
    const bool commas = (flags & kFmtCommas) != 0;
    std::string out;
    switch (KtTypeData(type)) {
    case KtDataKind::Integer: {
        const int32_t v = *static_cast<const int32_t*>(value);
        if (flags & kFmtFixed) {
            out = std::to_string(v);
        } else if (flags & kFmtNoLabel) {
            out = std::to_string(v);
            if (width > 0 && out.size() < size_t(width))
                out.insert(0, size_t(width) - out.size(), ' ');
        } else if (flags & kFmtShort) {
            for (int bit = 14; bit >= 0; --bit)
                out += (v >> bit) & 1 ? '1' : '0';
        } else if (flags & 0x80) {
            out = Kt_LoadString(nullptr, v ? kIdsTrue : kIdsFalse);
        } else {
            out = std::to_string(v);
        }
        break;
    }
    case KtDataKind::Unsigned: {
        const uint32_t v = *static_cast<const uint32_t*>(value);
        if ((flags & kFmtShort) && !(flags & kFmtFixed)) {
            for (int bit = 30; bit >= 0; --bit)
                out += (v >> bit) & 1 ? '1' : '0';
        } else {
            out = std::to_string(v);
        }
        break;
    }
    case KtDataKind::Double: {
        const double v = *static_cast<const double*>(value);
        if (flags & kFmtNoLabel && !(flags & kFmtFixed)) {
            KtStatus status;
            out = fixedText(v, width, decimals, size, status);
        } else {
            out = general(v, 0, size);
        }
        break;
    }
    case KtDataKind::Text:
        // A text is cut as every copy of a text is.
        put(static_cast<const char*>(value), buffer, size);
        return true;
    case KtDataKind::Size: {
        const double* d = static_cast<const double*>(value);
        double w = d[0], h = d[1];
        if (KtTypeLengthClass(type) == 2 && drawing && drawing->DrawingScale() != 0.0) {
            w /= drawing->DrawingScale();
            h /= drawing->DrawingScale();
        }
        const bool inches = KtNumberSetting(kMeasurementSystem) == 1;
        if (!inches) {
            w /= kMmPerInch;
            h /= kMmPerInch;
        }
        const int p = drawing ? drawing->UnitLinearDecPrec() : 2;
        auto number = [&](double v) { return (flags & kFmtFixed) ? fixed(v, p, size) : general(v, 0, size); };
        out = number(w) + coreText(kKt2IdsSizeBy, " by ") + number(h) +
              (inches ? coreText(kKt2IdsSizeInches, " inches") : coreText(kKt2IdsSizeMm, " mm"));
        break;
    }
    case KtDataKind::Box: {
        const double* d = static_cast<const double*>(value);
        char part[4][128];
        const double coords[4] = {d[0], d[1], d[3], d[4]};
        for (int i = 0; i < 4; ++i)
            CAD_FmtNumber(kTypeLength, kFmtFixed, coords[i], part[i], sizeof part[i], drawing);
        out = std::string(part[0]) + (commas ? "," : " ") + part[1] + " " + part[2] + (commas ? "," : " ") + part[3];
        break;
    }
    case KtDataKind::FourIntegers:
    case KtDataKind::TwoIntegers: {
        const int32_t* v = static_cast<const int32_t*>(value);
        const int n = KtTypeData(type) == KtDataKind::FourIntegers ? 4 : 2;
        for (int i = 0; i < n; ++i) {
            if (i)
                out += commas ? "," : " ";
            out += std::to_string(v[i]);
        }
        break;
    }
    default:
        return undefinedType(type, buffer, size);
    }
    return putWhole(out, buffer, size);
}

bool CAD_FmtRange(uint32_t type, uint32_t flags, double first, double last, double step, char* buffer, size_t size)
{
    const StyleScope style;
    char number[128];
    std::string out;
    bool ok = true;
    const double values[3] = {first, last, step};
    const unsigned words[2] = {kIdsTo, kIdsBy};
    for (int i = 0; i < 3; ++i) {
        ok = CAD_FmtNumber(type, flags, values[i], number, sizeof number) && ok;
        out += std::string(number) + " ";
        if (i < 2)
            out += Kt_LoadString(nullptr, words[i]) + " ";
    }
    return putWhole(out, buffer, size) && ok;
}

bool CAD_FmtCurrentDateTime(uint32_t flags, int, char* buffer, size_t size)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    std::string out;
    if ((flags & 1) && (flags & 4))
        out = PfLocale::User().FormatDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, PfDateStyle::Short).value_or("");
    else if ((flags & 2) && !(flags & 1))
        out = PfLocale::User().FormatTime(tm.tm_hour, tm.tm_min, tm.tm_sec, (flags & 0x20) ? PfTimeStyle::WithSeconds : PfTimeStyle::NoSeconds).value_or("");
    put(out, buffer, size);
    return !out.empty();
}
