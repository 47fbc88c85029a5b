#include "core/util/CAD_Par.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "core/util/CAD_Expr.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180.0;

// Tokenizer options of the parsers.
constexpr uint32_t kLengthFlags = kGramNoStrings | kGramSignTokens | kGramCharTokens;
// Areas take exponents, as the exponent form shows large areas; angles do
// not, so that the E of a bearing typed as "N 30E" is not read as one.
constexpr uint32_t kAreaFlags = kGramNoStrings | kGramLetterWords | kGramCharTokens;
constexpr uint32_t kAngleFlags = kAreaFlags | kGramNoExponent | kGramSignTokens;
constexpr uint32_t kEntityFlags = kGramNoStrings | kGramSignTokens;

struct UnitWord {
    const char* pattern;
    double factor;
};

// Tried in this order: a pattern accepts every token that begins with its
// required part, so longer words come before shorter ones that begin alike.
constexpr UnitWord kLengthUnits[] = {
    {"fe*et", 12.0},
    {"'", 12.0},
    {"ft", 12.0},
    {"\"", 1.0},
    {"in*ch", 1.0},
    {"ce*ntimeters", 0.39370078740157477},
    {"cm", 0.39370078740157477},
    {"mm", 0.03937007874015748},
    {"mile", 63360.0},
    {"mill*imeter", 0.03937007874015748},
    {"me*ter", 39.37007874015748},
    {"m", 39.37007874015748},
    {"y*ard", 36.0},
    {"fa*thom", 72.0},
};

constexpr UnitWord kAngleUnits[] = {
    {kDegreeSign, kPi / 180.0},
    {"d*egree", kPi / 180.0},
    {"r*adian", 1.0},
    {"m*inute", kPi / 10800.0},
    {"'", kPi / 10800.0},
    {"s*econd", kPi / 648000.0},
    {"\"", kPi / 648000.0},
    {"g*rad", kPi / 200.0},
};

constexpr UnitWord kAreaUnits[] = {
    {"sqin", 1.0},
    {"sqft", 144.0},
    {"sqmm", 0.0015500031000062},
    {"sqcm", 0.15500031000061998},
    {"sqm", 1550.0031000062002},
    {"sqyd", 1296.0},
};

// The units after the word "square".
constexpr UnitWord kSquareUnits[] = {
    {"in", 1.0},
    {"ft", 144.0},
    {"mm", 0.0015500031000062},
    {"cm", 0.15500031000061998},
    {"m", 1550.0031000062002},
    {"yd", 1296.0},
};

constexpr UnitWord kLandUnits[] = {
    {"a*cre", 6272640.0},
    {"h*ectare", 15500031.000062002},
};

// Compass directions: the angle is k x 22.5 degrees counter-clockwise from east.
struct Direction {
    const char* pattern;
    int k;
};
constexpr Direction kDirections[] = {
    {"nne", 3}, {"ene", 1}, {"ese", 15}, {"sse", 13}, {"ssw", 11}, {"wsw", 9}, {"wnw", 7}, {"nnw", 5},
    {"ne", 2},  {"se", 14}, {"sw", 10},  {"nw", 6},   {"n", 4},    {"e", 0},   {"s", 12},  {"w", 8},
};

// Whether a word token whose first byte is first may match the keyword
// pattern: that byte against the first character of each alternative,
// whatever the case. Never false for a token that matches; an alternative
// that is empty, begins with '*' or with a character beyond ASCII (whose
// case may fold onto a letter of ASCII) leaves the answer to the full test.
bool mayMatch(unsigned char first, const char* pattern)
{
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; };
    if (first >= 0x80)
        return true;
    const unsigned char want = lower(first);
    for (const char* p = pattern;;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '|' || c == '\0' || c == '*' || c >= 0x80 || lower(c) == want)
            return true;
        while (*p && *p != '|')
            ++p;
        if (!*p)
            return false;
        ++p;
    }
}

// The first byte of a token that keyword tests of flags 0 may match; 0 for
// one that none can (only non-empty words are matched).
unsigned char keywordFirst(const KtGrammar& t)
{
    return t.Kind() == kGramWord && !t.Token().empty() ? static_cast<unsigned char>(t.Token()[0]) : 0;
}

template <size_t N>
bool unitWord(KtGrammar& t, const UnitWord (&units)[N], double& factor)
{
    // The unit words are tried in their order, each only when its first
    // character can match: most tokens are passed over by one comparison.
    const unsigned char first = keywordFirst(t);
    if (first == 0)
        return false;
    for (const UnitWord& u : units)
        if (mayMatch(first, u.pattern) && t.IsKeyword(u.pattern)) {
            factor = u.factor;
            return true;
        }
    return false;
}

template <size_t N>
double unitOr(KtGrammar& t, const UnitWord (&units)[N], double fallback)
{
    double factor = fallback;
    unitWord(t, units, factor);
    return factor;
}

bool isSignToken(const KtGrammar& t)
{
    return t.Kind() == kGramWord && (t.Token() == "-" || t.Token() == "+");
}

// An optional sign token: -1 or 1.
double readSign(KtGrammar& t)
{
    if (!isSignToken(t))
        return 1.0;
    const double s = t.Token() == "-" ? -1.0 : 1.0;
    t.GetNextToken();
    return s;
}

// A number token of a tokenizer whose signs belong to the numbers; a sign or
// separator without digits is such a token too, but no number.
bool hasDigits(const KtGrammar& t)
{
    return t.Kind() == kGramNumber && t.Token().find_first_of("0123456789") != std::string::npos;
}

// One signed number where signs belong to the numbers: "-5", or a sign and a
// number apart ("- 5"). A second sign ("+-5") or a sign without digits is
// no number, where the tokenizer alone would read the bare sign as 0.
bool readOwnSignedNumber(KtGrammar& t, double& value)
{
    double s = 1.0;
    if (t.Kind() == kGramNumber && !hasDigits(t)) {
        const std::string sign = t.Token();
        if (sign != "+" && sign != "-")
            return false;
        s = sign == "-" ? -1.0 : 1.0;
        t.GetNextToken();
        const std::string next = t.Token();
        if (!next.empty() && (next[0] == '+' || next[0] == '-'))
            return false;
    }
    double v = 0.0;
    if (!hasDigits(t) || !t.IsNumber(0, &v))
        return false;
    value = s * v;
    return true;
}

double lengthFactor(const KtDwgUnits& drawing)
{
    const KtUnitRow* row = KtUnitTableRow(KtUnitTable::Linear, drawing.UnitLinearType());
    return row ? row->factor : 1.0;
}

double areaFactor(const KtDwgUnits& drawing)
{
    const KtUnitRow* row = KtUnitTableRow(KtUnitTable::Area, drawing.UnitAreaType());
    return row ? row->factor : 1.0;
}

// The drawing whose units a parse reads: the current one, or a temporary new
// drawing that lives for the parse.
class ParseDrawing {
public:
    ParseDrawing()
    {
        m_drawing = KtCurrentDrawingUnits();
        if (!m_drawing) {
            m_temporary = KtNewDrawingUnits();
            m_drawing = m_temporary.get();
        }
    }
    const KtDwgUnits* get() const { return m_drawing; }

private:
    std::unique_ptr<KtDwgUnits> m_temporary;
    const KtDwgUnits* m_drawing = nullptr;
};

bool lengthError()
{
    CAD_MsgDispatch(kMsgErrorBox, int(kIdsBadLength));
    return false;
}

// A / B after the joining "-" or "+".
bool readFraction(KtGrammar& t, double& fraction)
{
    double a = 0.0, b = 0.0;
    if (!t.IsNumber(0, &a) || !t.IsCharacter('/') || !t.IsNumber(0, &b) || b == 0.0)
        return false;
    fraction = a / b;
    return true;
}

// w * 10^e10 correctly rounded, as std::from_chars gives it, for the numbers
// typed most (at most 19 significant digits, a small exponent); false for
// the others, which from_chars then reads. Below 2^53 with |e10| <= 22 both
// w and the power of ten are doubles exactly, and one multiplication or
// division rounds once. Otherwise the extended type's 64-bit product or
// quotient is rounded a second time to a double, which can differ from one
// rounding only where the first result lies exactly halfway between two
// doubles: that case is left to from_chars.
bool quickDecimal(uint64_t w, int e10, double& value)
{
    static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (w == 0) {
        value = 0.0;
        return true;
    }
    const int k = e10 < 0 ? -e10 : e10;
    if (w <= (uint64_t(1) << 53) && k <= 22) {
        const double d = double(w);
        value = e10 < 0 ? d / kTen[k] : d * kTen[k];
        return true;
    }
    if constexpr (std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::radix == 2) {
        // Every power of ten up to 10^27 has at most 64 significant bits.
        static constexpr long double kTenL[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                                1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                                1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
        if (k > 27)
            return false;
        const long double x = static_cast<long double>(w);
        const long double y = e10 < 0 ? x / kTenL[k] : x * kTenL[k];
        // The 64 bits of y's significand, its integer bit included, lead
        // the extended format's bytes; the 11 below a double's 53 say
        // whether y is halfway between two doubles.
        uint64_t significand = 0;
        std::memcpy(&significand, &y, sizeof significand);
        if ((significand & 0x7FF) == 0x400)
            return false;
        value = double(y);
        return true;
    }
    return false;
}

// The number at the start of s as the tokenizer of lengths reads it: a sign,
// digits with at most one '.', an exponent with digits. Sets the end of the
// number, its sign and its unsigned value; false for anything the tokenizer
// would read otherwise (no digits, an exponent without digits or one long
// enough to need its saturating reader, a value out of range). The digits
// are gathered in the one pass that finds the number's end.
bool leadingDecimal(std::string_view s, size_t& end, double& sign, double& value)
{
    const char* const first = s.data();
    const char* const last = first + s.size();
    const char* p = first;
    auto digitOf = [](char c) { return unsigned(static_cast<unsigned char>(c)) - unsigned('0'); };
    sign = 1.0;
    if (p < last && (*p == '+' || *p == '-')) {
        sign = *p == '-' ? -1.0 : 1.0;
        ++p;
    }
    const char* const begin = p;
    // Every digit goes into w; only when more than 19 follow the leading
    // zeros has w wrapped, and then from_chars reads the text.
    uint64_t w = 0;
    while (p < last && digitOf(*p) < 10)
        w = w * 10 + digitOf(*p++);
    const char* const wholeEnd = p;
    const char* fraction = p;
    if (p < last && *p == '.') {
        fraction = ++p;
        while (p < last && digitOf(*p) < 10)
            w = w * 10 + digitOf(*p++);
    }
    const int scale = -int(p - fraction); // minus the digits after the point
    const size_t count = size_t(wholeEnd - begin) + size_t(p - fraction);
    const bool digits = count != 0;
    bool tooMany = false;
    if (count > 19) {
        size_t zeros = 0;
        for (const char* z = begin; z < p && (*z == '0' || *z == '.'); ++z)
            zeros += *z == '0';
        tooMany = count - zeros > 19;
    }
    if (!digits)
        return false;
    int exponent = 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p < last && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        const char* const expBegin = p;
        for (unsigned d; p < last && (d = digitOf(*p)) < 10 && p - expBegin < 7; ++p)
            exponent = exponent * 10 + int(d);
        if (p == expBegin || p - expBegin > 6)
            return false;
        if (negative)
            exponent = -exponent;
    }
    if (tooMany || !quickDecimal(w, scale + exponent, value)) {
        const auto [ptr, ec] = std::from_chars(begin, p, value);
        if (ec != std::errc() || ptr != p)
            return false;
    }
    end = size_t(p - first);
    return true;
}

// Whether an ASCII word matches an ASCII keyword pattern of one alternative
// as the keyword test of the tokenizer decides it: the word agrees with the
// pattern up to the '*' that ends its required part or, without one, up to
// the pattern's end (a pattern without '*' accepts every word that begins
// with it).
bool oneWordKeyword(std::string_view word, const char* pattern, bool fold)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c; };
    size_t i = 0;
    for (const char* p = pattern; *p && *p != '*'; ++p, ++i)
        if (i >= word.size() || (fold ? lower(word[i]) != lower(*p) : word[i] != *p))
            return false;
    return true;
}

constexpr bool oneAlternativeEach(const UnitWord* units, size_t n)
{
    for (size_t k = 0; k < n; ++k)
        for (const char* p = units[k].pattern; *p; ++p)
            if (*p == '|')
                return false;
    return true;
}
static_assert(oneAlternativeEach(kLengthUnits, std::size(kLengthUnits)), "one alternative per length unit");
static_assert(std::size(kLengthUnits) <= 32, "a bit per length unit");

// For each byte, the length units whose pattern begins with it whatever the
// case, one bit per unit in the units' order.
struct UnitsByFirst {
    uint32_t bits[256] = {};
    constexpr UnitsByFirst()
    {
        for (size_t k = 0; k < std::size(kLengthUnits); ++k) {
            const unsigned char c = static_cast<unsigned char>(kLengthUnits[k].pattern[0]);
            bits[c | 0x20] |= uint32_t(1) << k;
        }
    }
    constexpr uint32_t operator[](unsigned char c) const { return bits[c]; }
};
constexpr UnitsByFirst kLengthUnitsByFirst;

// A length typed as a decimal number, optionally followed by blanks and a
// unit word of ASCII letters ("-12.5", "3e2", "2.5 mm"), read without a
// tokenizer. Gives exactly what the tokenizer's path gives such a text: the
// sign times the number times the unit (the drawing's when none is named);
// false for anything else, which the tokenizer then reads.
bool quickLength(std::string_view s, double unit, double& result)
{
    if (s.empty() || !KtGetAppContext())
        return false;
    size_t i = 0;
    double sign = 1.0, v = 0.0;
    if (!leadingDecimal(s, i, sign, v))
        return false;
    const std::string_view number = s.substr(0, i);
    size_t wordBegin = i;
    while (wordBegin < s.size() && (s[wordBegin] == ' ' || (s[wordBegin] >= '\t' && s[wordBegin] <= '\r')))
        ++wordBegin;
    const std::string_view word = s.substr(wordBegin);
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false; // digits, marks, fractions: the tokenizer's path
    if (word.size() > KtGrammar::kMaxToken || (wordBegin == i && !word.empty()))
        return false;
    // The '.' is the separator only where the user's is, and a separator
    // that is a letter would change the words: asked only now, when the
    // text has proved to be this simple.
    const int32_t decimal = KtNumberSetting(kDecimalChar);
    if (number.find('.') != std::string_view::npos && decimal != '.')
        return false;
    if (!word.empty() && decimal > 0 && decimal < 0x80 && word.find(char(decimal)) != std::string_view::npos)
        return false;
    double factor = unit;
    if (!word.empty()) {
        // The unit words are in lower case: a word in lower case matches
        // them alike whether or not case counts, and the setting is not asked.
        bool upper = false;
        for (char c : word)
            upper = upper || (c >= 'A' && c <= 'Z');
        const bool fold = upper && !CAD_StrCaseSensitive(kStrCmpDataCase);
        // Each unit pattern is one word beginning with a character of ASCII:
        // its first character alone tells the patterns the word may match,
        // taken in their order from the set of that character.
        const uint32_t candidates = kLengthUnitsByFirst[static_cast<unsigned char>(word[0] | 0x20)];
        bool found = false;
        for (uint32_t left = candidates; left != 0; left &= left - 1) {
            const UnitWord& u = kLengthUnits[std::countr_zero(left)];
            if (oneWordKeyword(word, u.pattern, fold)) {
                factor = u.factor;
                found = true;
                break;
            }
        }
        if (!found)
            return false; // a word that is no unit: the tokenizer's path warns of it
    }
    const double value = sign * v * factor;
    if (!std::isfinite(value))
        return false;
    result = value;
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

size_t skipBlanks(std::string_view s, size_t i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return i;
}

// Feet and inches as a decimal number, the foot mark, optionally an unsigned
// decimal number of inches and the inch mark ("-12' 3.5\"", "4'", "4'2"),
// blanks allowed between them, read without a tokenizer. Gives exactly what
// the tokenizer's path gives such a text; false for anything else (a
// fraction, a sign before the inches, text after the inch mark), which the
// tokenizer then reads.
bool quickFeetInches(std::string_view s, double& result)
{
    if (s.empty() || !KtGetAppContext())
        return false;
    size_t i = 0;
    double sign = 1.0, feet = 0.0;
    if (!leadingDecimal(s, i, sign, feet))
        return false;
    i = skipBlanks(s, i);
    if (i >= s.size() || s[i] != '\'')
        return false;
    i = skipBlanks(s, i + 1);
    bool hasInches = false;
    double inches = 0.0;
    if (i < s.size() && s[i] != '+' && s[i] != '-') {
        double inchSign = 1.0;
        size_t end = 0;
        if (!leadingDecimal(s.substr(i), end, inchSign, inches))
            return false;
        hasInches = true;
        i = skipBlanks(s, i + end);
        if (i < s.size() && s[i] == '"')
            i = skipBlanks(s, i + 1);
    }
    if (i != s.size())
        return false;
    // The '.' is the separator only where the user's is; a separator that is
    // one of the marks or a blank would read the text otherwise.
    const int32_t decimal = KtNumberSetting(kDecimalChar);
    if (decimal != '.' && (s.find('.') != std::string_view::npos ||
                           (decimal > 0 && decimal < 0x80 && s.find(char(decimal)) != std::string_view::npos)))
        return false;
    const double value = hasInches ? sign * (12.0 * feet + inches + 0.0) : sign * 12.0 * feet;
    if (!std::isfinite(value))
        return false;
    result = value;
    return true;
}

bool parseLength(const char* text, std::string_view whole, const KtDwgUnits& drawing, double& result)
{
    const double f = lengthFactor(drawing);
    // A foot mark cannot be in a text the plain reader takes.
    if (whole.find('\'') != std::string_view::npos ? quickFeetInches(whole, result) : quickLength(whole, f, result))
        return true;
    KtGrammar t(text, kLengthFlags);
    if (t.IsCharacter('=')) {
        double v = 0.0;
        if (!CAD_ParEvaluate(&t, &drawing, &v))
            return false;
        result = v * f;
        return std::isfinite(result) || lengthError();
    }
    const double s = readSign(t);
    double v = 0.0;
    if (!t.IsNumber(0, &v))
        return lengthError();
    double value = 0.0;
    if (t.IsCharacter('\'')) {
        double inches = 0.0;
        if (t.IsNumber(0, &inches)) {
            double fraction = 0.0;
            if (isSignToken(t)) {
                t.GetNextToken();
                if (!readFraction(t, fraction))
                    return lengthError();
            }
            t.IsCharacter('"');
            value = s * (12.0 * v + inches + fraction);
        } else {
            value = s * 12.0 * v;
        }
    } else if (isSignToken(t)) {
        t.GetNextToken();
        double fraction = 0.0;
        if (!readFraction(t, fraction))
            return lengthError();
        const double whole = v + fraction;
        if (t.IsCharacter('\''))
            value = s * 12.0 * whole;
        else if (t.IsCharacter('"'))
            value = s * whole;
        else
            value = s * whole * unitOr(t, kLengthUnits, f);
    } else if (t.IsCharacter('/')) {
        double b = 0.0;
        if (!t.IsNumber(0, &b))
            return lengthError();
        const double unit = unitOr(t, kLengthUnits, f);
        if (b == 0.0)
            return lengthError();
        value = s * v * unit / b;
    } else {
        value = s * v * unitOr(t, kLengthUnits, f);
    }
    if (!std::isfinite(value))
        return lengthError();
    if (!t.IsEOL())
        CAD_MsgDispatch(kMsgWarning, int(kIdsPartOfLength));
    result = value;
    return true;
}

bool degreeMark(KtGrammar& t)
{
    return t.IsKeyword(kDegreeSign) || t.IsKeyword("d*egree");
}

// Minutes and seconds after a degree mark: M, then after "'" or "minute" SS,
// with an optional closing mark.
double minutesAndSeconds(KtGrammar& t)
{
    double minutes = 0.0, seconds = 0.0;
    if (t.IsNumber(0, &minutes)) {
        if (t.IsCharacter('\'') || t.IsKeyword("m*inute")) {
            if (t.IsNumber(0, &seconds)) {
                t.IsCharacter('"');
                t.IsKeyword("s*econd");
            }
        }
    }
    return minutes / 60.0 + seconds / 3600.0;
}

double fromDrawingConvention(const KtDwgUnits& drawing, uint32_t type, double a)
{
    KtGeAngle angle(a);
    angle.SetOrientation(angle, drawing.UnitAnglesCompass(), type);
    return angle;
}

bool parseCompass(KtGrammar& t, double& result)
{
    const unsigned char first = keywordFirst(t);
    if (first == 0)
        return false;
    for (const Direction& d : kDirections) {
        if (!mayMatch(first, d.pattern) || !t.IsKeyword(d.pattern))
            continue;
        double degrees = d.k * 22.5;
        if (d.k == 4 || d.k == 12) {
            const double s = readSign(t);
            double x = 0.0;
            if (t.IsNumber(0, &x)) {
                if (degreeMark(t))
                    x += minutesAndSeconds(t);
                x *= s;
                const bool north = d.k == 4;
                if (t.IsKeyword("e*ast"))
                    degrees = north ? 90.0 - x : 270.0 + x;
                else if (t.IsKeyword("w*est"))
                    degrees = north ? 90.0 + x : 270.0 - x;
                else {
                    CAD_MsgDispatch(kMsgErrorBox, int(kIdsBadBearing));
                    return false;
                }
            }
        }
        result = degrees * kDegree;
        return true;
    }
    return false;
}

bool parseAngle(const char* text, uint32_t type, const KtDwgUnits& drawing, double& result)
{
    KtGrammar t(text, kAngleFlags);
    const double f = drawing.GetAngleFactor();
    double value = 0.0;
    if (t.IsCharacter('=')) {
        double v = 0.0;
        if (!CAD_ParEvaluate(&t, &drawing, &v))
            return false;
        value = fromDrawingConvention(drawing, type, v * f);
    } else {
        const bool signToken = isSignToken(t);
        const double s = readSign(t);
        double v = 0.0;
        bool ignored = false;
        if (t.IsNumber(0, &v)) {
            if (degreeMark(t))
                value = s * (v + minutesAndSeconds(t)) * kDegree;
            else
                value = s * v * unitOr(t, kAngleUnits, f);
            value = fromDrawingConvention(drawing, type, value);
        } else if (parseCompass(t, value)) {
            // Directions and bearings are absolute: a sign before one is
            // text that was not used, and the user is told so.
            ignored = signToken;
        } else {
            return false;
        }
        if (ignored || !t.IsEOL())
            CAD_MsgDispatch(kMsgWarning, int(kIdsPartOfAngle));
    }
    if (!std::isfinite(value))
        return false;
    if (!(type & kTypeRelative)) {
        KtGeAngle a(value);
        a.Normalize();
        value = double(a) < 0.0 ? 0.0 : double(a);
    }
    result = value;
    return true;
}

bool parseArea(const char* text, const KtDwgUnits& drawing, double& result)
{
    KtGrammar t(text, kAreaFlags);
    const double f = areaFactor(drawing);
    double value = 0.0;
    if (t.IsCharacter('=')) {
        double v = 0.0;
        if (!CAD_ParEvaluate(&t, &drawing, &v))
            return false;
        value = v * f;
    } else {
        double v = 0.0;
        if (!readOwnSignedNumber(t, v))
            return false;
        double unit = f;
        if (!unitWord(t, kAreaUnits, unit)) {
            if (t.IsKeyword("sq*uare"))
                unit = unitOr(t, kSquareUnits, f);
            else
                unitWord(t, kLandUnits, unit);
        }
        value = v * unit;
        if (!t.IsEOL())
            CAD_MsgDispatch(kMsgWarning, int(kIdsPartOfArea));
    }
    if (!std::isfinite(value))
        return false;
    result = value;
    return true;
}

// The expression after "=" of a plain number or a percentage. The value is
// given back even when it is not finite; false then says it is no number.
bool parseExpression(KtGrammar& t, const KtDwgUnits& drawing, double& result)
{
    double v = 0.0;
    if (!CAD_ParEvaluate(&t, &drawing, &v))
        return false;
    result = v;
    return std::isfinite(v);
}

bool parsePlain(const char* text, const KtDwgUnits& drawing, double& result)
{
    KtGrammar t(text, kLengthFlags);
    if (t.IsCharacter('='))
        return parseExpression(t, drawing, result);
    // Read again with the signs belonging to the number; what follows it is ignored.
    KtGrammar again(text, 0);
    double v = 0.0;
    if (!readOwnSignedNumber(again, v) || !std::isfinite(v))
        return false;
    result = v;
    return true;
}

bool parsePercent(const char* text, const KtDwgUnits& drawing, double& result)
{
    KtGrammar t(text, kLengthFlags);
    if (t.IsCharacter('='))
        return parseExpression(t, drawing, result);
    const double s = readSign(t);
    if (t.Kind() != kGramNumber)
        return false;
    const bool whole = t.IsInteger();
    double v = 0.0;
    t.IsNumber(0, &v);
    // A whole number is a percentage (50 is a half); a decimal number is the
    // fraction itself unless a "%" follows it.
    const bool percent = t.IsCharacter('%') || whole;
    result = s * (percent ? v / 100.0 : v);
    return std::isfinite(result);
}

bool parseInteger(std::string_view s, bool hex, bool isSigned, int64_t& out)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (!hex && i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    const size_t maxDigits = hex ? 8 : 10;
    int64_t v = 0;
    size_t digits = 0;
    bool ok = true;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0 || digits == maxDigits) {
            ok = false; // the digits so far are kept
            break;
        }
        v = v * (hex ? 16 : 10) + d;
        ++digits;
    }
    if (negative)
        v = -v;
    if (hex || !isSigned) {
        if (v < 0 || v > int64_t(std::numeric_limits<uint32_t>::max()))
            return false;
    } else if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    out = v;
    return ok && digits > 0;
}

bool parseDouble(std::string_view s, double& out)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    size_t begin = i;
    if (i < s.size() && s[i] == '+') {
        begin = ++i; // std::from_chars takes no plus sign
        if (i < s.size() && s[i] == '-')
            return false; // "+-5" has one sign too many
    } else if (i < s.size() && s[i] == '-')
        ++i;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data() + begin, s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(v))
        return false;
    (void)ptr; // trailing text is ignored
    out = v;
    return true;
}

bool parseIntegers(std::string_view s, int n, int32_t* out)
{
    size_t pos = 0;
    for (int k = 0; k < n; ++k) {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
            ++pos;
        size_t end = pos;
        if (end < s.size() && (s[end] == '-' || s[end] == '+'))
            ++end;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9')
            ++end;
        int64_t v = 0;
        if (!parseInteger(s.substr(pos, end - pos), false, true, v))
            return false;
        out[k] = int32_t(v);
        pos = end < s.size() ? end + 1 : end; // one separator character of any kind
    }
    return true;
}

} // namespace

bool CAD_ParNumber(uint32_t type, int, int, const char* text, double* result)
{
    if (!result)
        return false;
    const std::string_view whole = text ? text : "";
    std::string_view s = whole;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    if (s.empty() || s == "=") {
        *result = 0.0;
        return true;
    }
    const ParseDrawing dwg;
    if (!dwg.get())
        return false;
    const KtDwgUnits& drawing = *dwg.get();
    double value = 0.0;
    bool ok = false;
    switch (KtTypeKind(type)) {
    case KtKind_Plain:
    case KtKind_Scalar: ok = parsePlain(text, drawing, value); break;
    case KtKind_Percent: ok = parsePercent(text, drawing, value); break;
    case KtKind_Area: ok = parseArea(text, drawing, value); break;
    case KtKind_Length:
        ok = parseLength(text, whole, drawing, value);
        if (ok && KtTypeLengthClass(type) == 2 && drawing.DrawingScale() != 0.0)
            value /= drawing.DrawingScale();
        break;
    case KtKind_Angle: ok = parseAngle(text, type, drawing, value); break;
    default:
        if (((type >> 8) & 0xFF) != 1) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsUndefinedType), type);
            return false;
        }
        ok = parsePlain(text, drawing, value);
        value = std::trunc(value);
        break;
    }
    if (ok)
        *result = value;
    return ok;
}

bool CAD_ParNumberList(uint32_t type, KtGrammar* tokenizer, uint32_t options, const char* text, double* values,
                       int* count, int capacity)
{
    if (count)
        *count = 0;
    const uint32_t reportBits = options & kGramReportErrors;
    if (type == kTypeNumber) {
        if (!text || !values)
            return false;
        KtGrammar t(text, kLengthFlags | reportBits);
        const char32_t separator = char32_t(KtNumberSetting(kSeparatorChar));
        int n = 0;
        while (!t.IsEOL()) {
            double v = 0.0;
            if (!t.IsNumber(1, &v)) {
                t.BadCommandNamed("Number List");
                return false;
            }
            if (n >= capacity) {
                CAD_MsgDispatch(kMsgErrorBox, int(kIdsTooManyNumbers));
                if (count)
                    *count = n;
                return reportBits == 0;
            }
            values[n++] = v;
            t.IsCharacter(separator);
        }
        if (count)
            *count = n;
        return true;
    }
    if (type != kTypeAngle && type != kTypeLength) {
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsUndefinedType), type);
        return false;
    }
    const ParseDrawing dwg;
    if (!dwg.get())
        return false;
    const double factor = type == kTypeAngle ? dwg.get()->GetAngleFactor() : lengthFactor(*dwg.get());
    if (text) {
        KtGrammar t(text, kLengthFlags | reportBits);
        return CAD_ParListRun(&t, factor, values, count, capacity);
    }
    if (!tokenizer || type != kTypeLength)
        return false;
    return CAD_ParListRun(tokenizer, factor, values, count, capacity);
}

bool CAD_ParEntityList(const char* text, uint32_t* numbers, int* count, int capacity)
{
    if (count)
        *count = 0;
    if (!text || !numbers)
        return false;
    KtGrammar t(text, kEntityFlags);
    double values[kExprMaxList];
    int n = 0;
    if (!CAD_ParListRun(&t, 1.0, values, &n, std::min(capacity, kExprMaxList)))
        return false;
    for (int i = 0; i < n; ++i) {
        const double v = std::trunc(values[i]);
        numbers[i] = v <= 0.0 ? 0u : v >= 4294967295.0 ? 4294967295u : uint32_t(v);
    }
    if (count)
        *count = n;
    return true;
}

bool CAD_ParValue(uint32_t type, uint32_t flags, const char* text, void* result)
{
    const std::string_view s = text ? text : "";
    bool ok = false;
    if (text && result) {
        switch (KtTypeData(type)) {
        case KtDataKind::Integer:
        case KtDataKind::Unsigned: {
            int64_t v = 0;
            const bool hex = (type & 0x20000) != 0;
            const bool isSigned = KtTypeData(type) == KtDataKind::Integer && !hex;
            ok = parseInteger(s, hex, isSigned, v);
            if (KtTypeData(type) == KtDataKind::Integer)
                *static_cast<int32_t*>(result) = int32_t(uint32_t(v));
            else
                *static_cast<uint32_t*>(result) = uint32_t(v);
            break;
        }
        case KtDataKind::Double: ok = parseDouble(s, *static_cast<double*>(result)); break;
        case KtDataKind::Text:
            *static_cast<std::string*>(result) = std::string(s);
            ok = true;
            break;
        case KtDataKind::FourIntegers: ok = parseIntegers(s, 4, static_cast<int32_t*>(result)); break;
        case KtDataKind::TwoIntegers: ok = parseIntegers(s, 2, static_cast<int32_t*>(result)); break;
        default: break;
        }
    }
    if (!ok && (flags & 0x100))
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsNotANumberText), text ? text : "");
    return ok;
}

bool CAD_ParEvaluate(KtGrammar* tokenizer, const KtDwgUnits* drawing, double* value)
{
    return KtExprEvaluate(tokenizer, false, drawing, nullptr, value);
}

bool CAD_ParEvaluateFormula(KtGrammar* tokenizer, const KtDwgUnits* drawing, KtFieldResolver* fields,
                            double* value)
{
    return KtExprEvaluate(tokenizer, true, drawing, fields, value);
}

bool CAD_ParListRun(KtGrammar* tokenizer, double factor, double* values, int* count, int capacity)
{
    if (count)
        *count = 0;
    std::vector<double> run;
    if (!KtExprRunList(tokenizer, run))
        return false;
    int n = 0;
    for (double v : run) {
        if (n >= capacity || !values)
            break;
        values[n++] = v * factor;
    }
    if (count)
        *count = n;
    return true;
}

double CAD_ParScalar(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return 0.0;
    }
    // from_chars also reads "inf" and "nan", neither of them a number here.
    double value = 0.0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, std::chars_format::general);
    if (text.empty() || error != std::errc() || end != last || !std::isfinite(value))
        return 0.0;
    return value;
}

bool CAD_ParIntegerList(KtGrammar* tokenizer, double* values, int* count, int capacity)
{
    if (count)
        *count = 0;
    if (!tokenizer || !values)
        return false;
    int n = 0;
    bool any = false;
    while (tokenizer->Kind() == kGramNumber || tokenizer->IsCharacter(U',')) {
        double v = 0.0;
        if (tokenizer->Kind() != kGramNumber)
            continue;
        if (!tokenizer->IsNumber(0, &v) || !std::isfinite(v))
            return false;
        any = true;
        if (n < capacity)
            values[n++] = std::trunc(v);
    }
    if (count)
        *count = n;
    return any;
}

bool CAD_ParLengthList(KtGrammar* tokenizer, double* values, int* count, int capacity)
{
    if (count)
        *count = 0;
    if (!tokenizer || !values)
        return false;
    int n = 0;
    while (!tokenizer->IsEOL()) {
        if (tokenizer->Kind() == kGramWord && tokenizer->Token() == ",") {
            tokenizer->GetNextToken();
            continue;
        }
        double v = 0.0;
        if (!CAD_ParNumber(kTypeLength, 0, 0, tokenizer->Token().c_str(), &v))
            break;
        if (n >= capacity)
            return false;
        values[n++] = v;
        tokenizer->GetNextToken();
    }
    if (count)
        *count = n;
    return n > 0;
}
