/*
 * Turns the C library's locale data into number, currency, date and time formats written as
 * Windows-style pictures, and uses them to format and compare UTF-8 text. BuildData opens the
 * named locale and FillFromLocale copies its settings into a LocaleData that starts out with
 * United States English values, so a category that is not read keeps those. The finished data is
 * constant and shared by copies of a PfLocale, while the measurement system and leading zero live
 * in each object and are merged in when a format is handed out. Numbers go through FormatAbs,
 * ApplyGrouping and FillPattern, and dates and times through FormatPicture. Collation uses the C
 * library where the locale has an order of its own, and FallbackCollate otherwise.
 */
#include "platform/PfLocale.h"

#include "platform/PfCalendar.h"
#include "platform/PfTextCodec.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include <langinfo.h>
#include <locale.h>

namespace {

// The Windows-style pictures the C library lacks, for the locales the suite
// is used in most; a language alone stands for its main country.
struct Pictures {
    // Either a language with its country or a language alone, without codeset or modifier, because
    // FillFromLocale cuts those off before it compares.
    const char* key;
    const char* shortDate;
    const char* longDate;
    const char* time;
};
// FillFromLocale looks for the full name first and the language second: "fr_CA" gets its own row,
// while "fr_BE" has none and ends at "fr". The order of the rows therefore does not matter, but a
// key must not occur twice, since the last match would win.
constexpr Pictures kPictures[] = {
    {"en_US", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm:ss tt"},
    {"en", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm:ss tt"},
    {"en_GB", "dd/MM/yyyy", "dd MMMM yyyy", "HH:mm:ss"},
    {"en_IE", "dd/MM/yyyy", "dd MMMM yyyy", "HH:mm:ss"},
    {"en_CA", "yyyy-MM-dd", "MMMM d, yyyy", "h:mm:ss tt"},
    {"en_AU", "d/MM/yyyy", "dddd, d MMMM yyyy", "h:mm:ss tt"},
    {"en_NZ", "d/MM/yyyy", "dddd, d MMMM yyyy", "h:mm:ss tt"},
    {"de", "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss"},
    {"fr", "dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm:ss"},
    {"fr_CA", "yyyy-MM-dd", "d MMMM yyyy", "HH:mm:ss"},
    {"it", "dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm:ss"},
    {"es", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "H:mm:ss"},
    {"nl", "d-M-yyyy", "dddd d MMMM yyyy", "HH:mm:ss"},
    {"pt", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "HH:mm:ss"},
    {"ja", "yyyy/MM/dd", "yyyy'\u5E74'M'\u6708'd'\u65E5'", "H:mm:ss"},
};

constexpr const char* kUsMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kUsDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// In these three arrays '1' stands for the grouped number and '$' for the currency symbol. The
// position is the order number callers pass in, so entries must not be moved, and the range checks
// in FormatNumber and FormatCurrency must follow any change of length.
constexpr const char* kNumberNegative[5] = {"(1)", "-1", "- 1", "1-", "1 -"};
constexpr const char* kCurrencyPositive[4] = {"$1", "1$", "$ 1", "1 $"};
constexpr const char* kCurrencyNegative[16] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                               "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

// True for names that mean the built-in formats, including variants with a codeset such as
// "C.UTF-8". The empty name counts too, which is why BuildData has to test for it separately.
bool IsCName(const std::string& name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

locale_t ClassicLocale()
{
    // Made on the first call and kept for the life of the process. It can be null if newlocale
    // fails, which Strftime checks for.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

std::string CategoryName(locale_t loc, int category)
{
    if (!loc)
        return "C";
    // The locale object may hold a different locale for each category, so the name has to be asked
    // for one category at a time.
    const char* n = nl_langinfo_l(_NL_LOCALE_NAME(category), loc);
    return n ? n : "C";
}

std::string Info(locale_t loc, nl_item item)
{
    // The returned text belongs to the locale object, so a copy is taken here and stays valid
    // after the locale is freed. The caller must pass a locale that is not null.
    const char* s = nl_langinfo_l(item, loc);
    return s ? PfTextCodec::MakeValidUtf8(s) : std::string();
}

int InfoChar(locale_t loc, nl_item item, int fallback)
{
    const char* s = nl_langinfo_l(item, loc);
    if (!s)
        return fallback;
    // These items are a single byte holding a small number, not text. CHAR_MAX means the locale
    // does not specify the value. Reading the byte as signed makes 255 negative, so the
    // unspecified mark is caught whether plain char is signed or not.
    int v = static_cast<signed char>(*s);
    return (v < 0 || v == CHAR_MAX) ? fallback : v;
}

// The C library's grouping bytes ("\3\3": the last size repeats; CHAR_MAX
// ends grouping) as a Windows grouping text.
std::string GroupingText(const char* g)
{
    // The bytes 3,3 give "3;0", the bytes 3,2 give "3;2;0", and 3 followed by CHAR_MAX gives "3".
    // Null or empty grouping gives "0", meaning no groups.
    std::vector<int> sizes;
    bool repeat = true;
    for (; g && *g; ++g) {
        int v = static_cast<signed char>(*g);
        if (v <= 0 || v == CHAR_MAX) {
            repeat = false;
            break;
        }
        sizes.push_back(v);
    }
    if (sizes.empty())
        return "0";
    // Equal sizes at the end say nothing new when the last one repeats anyway. Without repetition
    // they must stay, because "3;3" then means exactly two groups of three.
    while (repeat && sizes.size() > 1 && sizes[sizes.size() - 1] == sizes[sizes.size() - 2])
        sizes.pop_back();
    std::string out;
    for (int v : sizes) {
        if (!out.empty())
            out += ';';
        out += std::to_string(v);
    }
    // In the Windows form a closing 0 means that the size before it repeats. The C library has it
    // the other way round: repeating is the default and stopping needs a mark.
    if (repeat)
        out += ";0";
    return out;
}

// A strftime date or time format as a Windows picture.
std::string PictureFromStrftime(std::string_view f, std::string_view ampmFormat)
{
    // Each conversion becomes the picture letters of the same field, so "%d.%m.%Y" gives
    // "dd.MM.yyyy".
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c != '%') {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'')
                out += c == '\'' ? std::string("''") : std::string("'") + c + "'";
            else
                out += c;
            continue;
        }
        if (++i >= f.size())
            break;
        // Only the '-' flag changes the result: "%-d" gives "d" where "%d" gives "dd". The other
        // flags and the E and O modifiers are skipped, so "%Od" is treated like "%d".
        bool noPad = false;
        while (i < f.size() && (f[i] == '-' || f[i] == '_' || f[i] == '0' || f[i] == '^' || f[i] == '#' ||
                                f[i] == 'E' || f[i] == 'O')) {
            noPad = noPad || f[i] == '-';
            ++i;
        }
        if (i >= f.size())
            break;
        switch (f[i]) {
        case 'd': out += noPad ? "d" : "dd"; break;
        case 'e': out += "d"; break;
        case 'm': out += noPad ? "M" : "MM"; break;
        case 'Y': out += "yyyy"; break;
        case 'y': out += "yy"; break;
        case 'b': case 'h': out += "MMM"; break;
        case 'B': out += "MMMM"; break;
        case 'a': out += "ddd"; break;
        case 'A': out += "dddd"; break;
        case 'F': out += "yyyy-MM-dd"; break;
        case 'D': out += "MM/dd/yy"; break;
        case 'H': out += noPad ? "H" : "HH"; break;
        case 'k': out += "H"; break;
        case 'I': out += noPad ? "h" : "hh"; break;
        case 'l': out += "h"; break;
        case 'M': out += "mm"; break;
        case 'S': out += "ss"; break;
        case 'p': case 'P': out += "tt"; break;
        case 'T': out += "HH:mm:ss"; break;
        case 'R': out += "HH:mm"; break;
        // The locale's own 12-hour format is expanded in place. The inner call gets an empty
        // format, so a "%r" inside that text falls back to the fixed one, which contains no "%r",
        // and the recursion ends.
        case 'r': out += PictureFromStrftime(ampmFormat.empty() ? "%I:%M:%S %p" : ampmFormat, {}); break;
        case '%': out += '%'; break;
        // A conversion with no picture counterpart, such as the time zone in "%Z", is dropped
        // without a trace.
        default: break;
        }
    }
    return out;
}

// A long date in the order of the short one, for locales without a table row.
std::string LongDateFor(const std::string& shortDate)
{
    // A letter that is not found gives npos, the largest value, and so counts as coming last.
    // "yyyy-MM-dd" has y at 0 and takes the year-first form; "MM/dd/yyyy" has M before d and takes
    // the month-first form.
    std::size_t d = shortDate.find('d'), m = shortDate.find('M'), y = shortDate.find('y');
    if (y < d && y < m)
        return "dddd, yyyy MMMM d";
    if (m < d)
        return "dddd, MMMM d, yyyy";
    return "dddd d MMMM yyyy";
}

// -------------------------------------------------------------- collation

// The unaccented Latin letter of a character, or 0. '*' marks a character of
// the range that is not a letter.
char BaseLetter(char32_t c)
{
    // The two strings are indexed by the distance from 0xC0 and from 0x100, one letter for each
    // code, so their lengths must match the ranges tested below. For example 0xE9 is entry 41, an
    // 'e'. Capitals and small letters give the same small letter.
    static const char kLatin1[] = "aaaaaaaceeeeiiiidnooooo*ouuuuytsaaaaaaaceeeeiiiidnooooo*ouuuuyty";
    static const char kExtA[] = "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllll"
                                "lllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c);
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c + 32);
    if (c >= 0xC0 && c <= 0xFF)
        return kLatin1[c - 0xC0] == '*' ? 0 : kLatin1[c - 0xC0];
    if (c >= 0x100 && c <= 0x17F)
        return kExtA[c - 0x100];
    if (c == 0x192)
        return 'f';
    return 0;
}

// Punctuation, spaces, control characters and symbols, which MakeKey keeps out of the first three
// levels. In ASCII this is whatever is neither a digit nor a letter; 0xD7 and 0xF7 are the two
// signs that sit among the accented Latin letters.
bool IsIgnorable(char32_t c)
{
    return (c < 0x80 && !(c >= '0' && c <= '9') && BaseLetter(c) == 0) || (c >= 0x80 && c <= 0xBF) || c == 0xD7 ||
           c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F);
}

// The sort key of a text, one list for each level of comparison. The first three have one entry
// for each character that is not ignorable and stay in step with each other; shifted has one entry
// for every character.
struct CollKey {
    std::vector<std::uint32_t> primary, accent, tertiary, shifted;
};

CollKey MakeKey(std::string_view s)
{
    CollKey k;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = 0;
        char32_t cp = PfTextCodec::DecodeAt(s, i, len);
        // The decoder gives the replacement character for bad bytes as well as for a real U+FFFD
        // in the text. The real one takes three bytes in UTF-8, so any other length means bad
        // input.
        bool invalid = cp == PfTextCodec::kReplacement && len != 3;
        // Adding 0x200000 puts bad bytes above the highest code point, 0x10FFFF, so they sort
        // after real characters and do not mix with them. This must be read before i moves on.
        std::uint32_t raw = invalid ? 0x200000u + static_cast<unsigned char>(s[i]) : cp;
        i += len;
        if (!invalid && IsIgnorable(cp)) {
            k.shifted.push_back(cp);
            continue;
        }
        // Larger than any code point, so a punctuation mark sorts before a letter in the same
        // place. "a-b" and "ab" tie on the first three levels; then '-' meets this value at the
        // second position and "a-b" comes first.
        k.shifted.push_back(0xFFFFFFFFu);
        char32_t lower = invalid ? raw : PfTextCodec::ToLower(cp);
        char base = invalid ? 0 : BaseLetter(cp);
        // Digits take 1 to 10, basic letters 100 to 125 and the rest 1000 and up, which yields the
        // order digits, Latin letters, other scripts. An accented letter shares the value of its
        // plain letter here.
        if (!invalid && cp >= '0' && cp <= '9')
            k.primary.push_back(1 + (cp - '0'));
        else if (base)
            k.primary.push_back(100u + static_cast<std::uint32_t>(base - 'a'));
        else
            k.primary.push_back(1000u + lower);
        // Zero for a plain letter, so it sorts before its accented forms. The lower-case code is
        // stored, which keeps a capital and its small letter equal at this level.
        k.accent.push_back(base && lower != static_cast<char32_t>(base) ? lower : 0);
        k.tertiary.push_back(lower != (invalid ? raw : cp) ? 1 : 0); // lower case first
    }
    return k;
}

// The first difference decides; if there is none, the shorter list comes first, as "car" does
// before "cart".
int CompareSeq(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Collation for the C locale in the manner of the English locales: letters
// and digits first without accents or case, then accents, then case (lower
// first), then punctuation and spaces, which count only where all else ties.
int FallbackCollate(std::string_view a, std::string_view b, bool ignoreCase)
{
    // Each level is compared over the whole text before the next one is looked at. "resume" and
    // "Résumé" tie on primary, and the accent level then decides at the second letter, so the
    // capital R is never considered.
    CollKey ka = MakeKey(a), kb = MakeKey(b);
    if (int r = CompareSeq(ka.primary, kb.primary))
        return r;
    if (int r = CompareSeq(ka.accent, kb.accent))
        return r;
    if (!ignoreCase)
        if (int r = CompareSeq(ka.tertiary, kb.tertiary))
            return r;
    if (int r = CompareSeq(ka.shifted, kb.shifted))
        return r;
    // Last resort for texts whose keys are equal: the bytes decide, so 0 is returned only for
    // identical texts, or for texts identical once lowered when case is ignored.
    int r = ignoreCase ? PfTextCodec::MakeLower(a).compare(PfTextCodec::MakeLower(b)) : a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Brings results down to -1, 0 or 1, as strcoll_l and compare promise no more than the sign.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// ------------------------------------------------------------- numbers

std::string ApplyGrouping(const std::string& digits, const std::string& grouping, const std::string& sep)
{
    // With the grouping "3;2;0" the digits "1234567" are cut from the right into "567", "34" and
    // "12" and come out as "12,34,567". With "3" alone they give "1234,567".
    std::vector<int> sizes;
    std::size_t p = 0;
    while (p <= grouping.size()) {
        std::size_t q = grouping.find(';', p);
        if (q == std::string::npos)
            q = grouping.size();
        std::string part = grouping.substr(p, q - p);
        int v = 0;
        for (char c : part)
            if (c >= '0' && c <= '9')
                v = v * 10 + (c - '0');
        // Empty parts are skipped, so an empty grouping yields no sizes and leaves the digits
        // whole. Sizes above 9 are taken as 9.
        if (!part.empty())
            sizes.push_back(std::min(v, 9));
        p = q + 1;
    }
    bool repeat = false;
    // A closing 0 is not a size but the mark that the one before it repeats. The text "0" leaves
    // the list empty, which means no grouping.
    if (!sizes.empty() && sizes.back() == 0) {
        sizes.pop_back();
        repeat = true;
    }
    if (sizes.empty() || sizes.front() == 0)
        return digits;
    std::vector<std::string> parts;
    std::size_t end = digits.size();
    std::size_t gi = 0;
    while (end > 0) {
        std::size_t size;
        if (gi < sizes.size())
            size = static_cast<std::size_t>(sizes[gi++]);
        else if (repeat)
            size = static_cast<std::size_t>(sizes.back());
        else
            size = end;
        // A 0 in the middle, as in "3;0;2", takes all remaining digits as one group. Without this,
        // end would not move in that round.
        if (size == 0)
            size = end;
        std::size_t start = end > size ? end - size : 0;
        parts.push_back(digits.substr(start, end - start));
        end = start;
    }
    std::string out;
    // The groups were collected from the right, so they are joined in reverse. Empty digits, which
    // FormatAbs passes when it drops the leading zero, give an empty text.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        out += (out.empty() ? "" : sep) + *it;
    return out;
}

// The absolute value of a number text in the format; nothing for bad text.
std::optional<std::string> FormatAbs(std::string_view text, const PfNumberFormat& f, bool& negative)
{
    // The work is done on the digits as text, so no binary rounding creeps in and the length is
    // not bound by a numeric type. The sign is returned separately, because where it goes is up to
    // the caller's pattern.
    const int numDigits = f.numDigits;
    negative = false;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    std::string intPart, frac;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        intPart += text[i++];
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            frac += text[i++];
    }
    // The whole text must have been used up and at least one digit seen: ".5" and "5." pass, while
    // ".", "1e3" and "+1" do not.
    if (i != text.size() || (intPart.empty() && frac.empty()) || numDigits < 0 || numDigits > 9)
        return std::nullopt;
    const std::size_t nd = static_cast<std::size_t>(numDigits);
    bool roundUp = false;
    // Only the first dropped digit matters for rounding half away from zero. With two digits
    // "1.005" becomes "1.01".
    if (frac.size() > nd) {
        roundUp = frac[nd] >= '5';
        frac.resize(nd);
    }
    frac.resize(nd, '0');
    // Joining both parts lets a carry run across the point. "9.995" with two digits becomes "999",
    // the carry turns it into "000", a 1 is put in front, and the last two digits of "1000" are
    // split off again to give "10" and "00".
    std::string digits = intPart + frac;
    if (roundUp) {
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        // No digit below 9 was left to raise. This also covers ".5" with no decimals, where the
        // digits are empty and the result is "1".
        if (k == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[k - 1];
    }
    intPart = digits.substr(0, digits.size() - nd);
    frac = digits.substr(digits.size() - nd);
    // Leading zeros go, but one remains if there was nothing else, so "007" becomes "7" and "000"
    // becomes "0".
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    // Tested after rounding, because "-0.004" with two digits becomes zero only there.
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false; // no "-0.00"
    // Done only when decimals follow, so "0.5" may become ".50"; with no decimals the result would
    // otherwise be empty.
    if (intPart == "0" && !f.leadingZero && nd > 0)
        intPart.clear();
    std::string out = ApplyGrouping(intPart, f.grouping, f.thousandSep);
    if (nd > 0)
        out += f.decimalSep + frac;
    return out;
}

// Only the pattern is scanned, not the texts put in, so a '1' in the number or a '$' in the symbol
// is not replaced a second time.
std::string FillPattern(const char* pattern, const std::string& number, const std::string& symbol)
{
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '1')
            out += number;
        else if (*p == '$')
            out += symbol;
        else
            out += *p;
    }
    return out;
}

// ------------------------------------------------------------- dates

std::string Pad(int v, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

} // namespace

// Built once by BuildData and then shared as constant data. It owns the locale handle and frees it
// on destruction, which is why copying is ruled out: two owners would free the same handle.
struct pf_detail::LocaleData {
    locale_t loc = nullptr; // null: the built-in United States English throughout
    // Set when the requested locale could not be opened, which tells that case apart from a C
    // locale asked for by name; loc is null in both.
    bool fallback = false;
    // These select the built-in collation and the C locale for strftime. They are separate because
    // the environment can set one category to C and leave the other.
    bool collateC = true, timeC = true;
    PfNumberFormat number;
    PfCurrencyFormat currency;
    std::string shortDate = "M/d/yyyy", longDate = "dddd, MMMM d, yyyy", time = "h:mm:ss tt";
    std::string months[12], monthsAbbr[12], days[7], daysAbbr[7];
    std::string am = "AM", pm = "PM";
    int measurement = 1;

    LocaleData()
    {
        for (int i = 0; i < 12; ++i) {
            months[i] = kUsMonths[i];
            // The names are plain ASCII here, so the first three bytes are three letters.
            monthsAbbr[i] = months[i].substr(0, 3);
        }
        for (int i = 0; i < 7; ++i) {
            days[i] = kUsDays[i];
            daysAbbr[i] = days[i].substr(0, 3);
        }
    }
    ~LocaleData()
    {
        if (loc)
            freelocale(loc);
    }
    LocaleData(const LocaleData&) = delete;
    LocaleData& operator=(const LocaleData&) = delete;
};

namespace {

using pf_detail::LocaleData;

// Everything the locale says is read once, here.
void FillFromLocale(LocaleData& d)
{
    // The handle must already be in place. Each category is tested by itself, since a user may
    // combine, say, German numbers with C dates; a category that is C keeps the values set at
    // construction.
    locale_t loc = d.loc;
    d.collateC = IsCName(CategoryName(loc, LC_COLLATE));
    if (!IsCName(CategoryName(loc, LC_NUMERIC))) {
        d.number.decimalSep = Info(loc, RADIXCHAR);
        d.number.thousandSep = Info(loc, THOUSEP);
        d.number.grouping = GroupingText(nl_langinfo_l(GROUPING, loc));
        if (d.number.decimalSep.empty())
            d.number.decimalSep = ".";
    }
    if (!IsCName(CategoryName(loc, LC_MONETARY))) {
        PfCurrencyFormat& c = d.currency;
        c.currencySymbol = Info(loc, __CURRENCY_SYMBOL);
        c.decimalSep = Info(loc, __MON_DECIMAL_POINT);
        // Relies on the numeric category having been read above, so that the currency falls back
        // to the locale's own decimal separator.
        if (c.decimalSep.empty())
            c.decimalSep = d.number.decimalSep;
        c.thousandSep = Info(loc, __MON_THOUSANDS_SEP);
        c.grouping = GroupingText(nl_langinfo_l(__MON_GROUPING, loc));
        c.numDigits = InfoChar(loc, __FRAC_DIGITS, 2);
        // FormatAbs refuses more than 9 digits, so a larger value would make all currency
        // formatting with this format return nothing.
        if (c.numDigits > 9)
            c.numDigits = 2;
        const bool pBefore = InfoChar(loc, __P_CS_PRECEDES, 1) != 0;
        // Only the value 1, a space between symbol and number, selects the spaced patterns; any
        // other value is treated as no space.
        const bool pSpace = InfoChar(loc, __P_SEP_BY_SPACE, 0) == 1;
        c.positiveOrder = pBefore ? (pSpace ? 2 : 0) : (pSpace ? 3 : 1);
        const bool nBefore = InfoChar(loc, __N_CS_PRECEDES, 1) != 0;
        const bool nSpace = InfoChar(loc, __N_SEP_BY_SPACE, 0) == 1;
        // The sign position is 0 for parentheses, 1 before and 2 after number and symbol together,
        // 3 right before and 4 right after the symbol. Capping at 4 keeps the index inside the
        // arrays below, and InfoChar does not return a negative number while its fallback is not
        // negative.
        const int posn = std::min(InfoChar(loc, __N_SIGN_POSN, 1), 4);
        // Each array maps the sign position to an index into kCurrencyNegative. With the symbol
        // after the number, a space, and sign position 1, kAfterSpace gives 8, the pattern "-1 $".
        static const int kBeforeTight[5] = {0, 1, 3, 1, 2};
        static const int kBeforeSpace[5] = {14, 9, 11, 9, 12};
        static const int kAfterTight[5] = {4, 5, 7, 6, 7};
        static const int kAfterSpace[5] = {15, 8, 10, 13, 10};
        c.negativeOrder = nBefore ? (nSpace ? kBeforeSpace[posn] : kBeforeTight[posn])
                                  : (nSpace ? kAfterSpace[posn] : kAfterTight[posn]);
    }
    const std::string timeName = CategoryName(loc, LC_TIME);
    d.timeC = IsCName(timeName);
    if (!d.timeC) {
        for (int i = 0; i < 12; ++i) {
            d.months[i] = Info(loc, static_cast<nl_item>(MON_1 + i));
            d.monthsAbbr[i] = Info(loc, static_cast<nl_item>(ABMON_1 + i));
        }
        for (int i = 0; i < 7; ++i) {
            d.days[i] = Info(loc, static_cast<nl_item>(DAY_1 + i));
            d.daysAbbr[i] = Info(loc, static_cast<nl_item>(ABDAY_1 + i));
        }
        d.am = Info(loc, AM_STR);
        d.pm = Info(loc, PM_STR);
        // "de_AT.UTF-8" gives the key "de_AT" and the language "de". No row has that key, so the
        // second search takes the "de" row.
        const std::string key = timeName.substr(0, timeName.find_first_of(".@"));
        const std::string lang = key.substr(0, key.find('_'));
        const Pictures* row = nullptr;
        for (const Pictures& p : kPictures)
            if (key == p.key)
                row = &p;
        if (!row)
            for (const Pictures& p : kPictures)
                if (lang == p.key)
                    row = &p;
        if (row) {
            d.shortDate = row->shortDate;
            d.longDate = row->longDate;
            d.time = row->time;
        } else {
            // With no row the pictures are derived from the locale's strftime formats, and the
            // long date only borrows its field order from the short one.
            const std::string ampm = Info(loc, T_FMT_AMPM);
            d.shortDate = PictureFromStrftime(Info(loc, D_FMT), ampm);
            d.longDate = LongDateFor(d.shortDate);
            d.time = PictureFromStrftime(Info(loc, T_FMT), ampm);
            if (d.shortDate.empty())
                d.shortDate = "M/d/yyyy";
            if (d.time.empty())
                d.time = "HH:mm:ss";
        }
    }
    // The C library uses 1 for metric and 2 for United States units, whereas this class uses 0 and
    // 1. A locale that does not specify it counts as United States.
    if (!IsCName(CategoryName(loc, LC_MEASUREMENT)))
        d.measurement = InfoChar(loc, _NL_MEASUREMENT_MEASUREMENT, 2) == 2 ? 1 : 0;
}

std::shared_ptr<const LocaleData> BuildData(const std::string& name)
{
    auto d = std::make_shared<LocaleData>();
    // The empty name passes IsCName as well but means the environment here, so it must go on to
    // newlocale. For the C names loc stays null, and that selects the built-in formats everywhere.
    if (!name.empty() && IsCName(name))
        return d;
    locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
    if (loc) {
        const char* codeset = nl_langinfo_l(CODESET, loc);
        const std::string ctype = CategoryName(loc, LC_CTYPE);
        // A C character type is left alone, since its codeset is not UTF-8 by name and there is no
        // language to build a new name from.
        if (!IsCName(ctype) && (!codeset || std::strcmp(codeset, "UTF-8") != 0)) {
            // Texts are UTF-8 here: use the UTF-8 form of the same locale.
            freelocale(loc);
            // "de_DE.ISO-8859-1" becomes "de_DE.UTF-8"; a modifier such as "@euro" is cut off too.
            // The name was copied into ctype earlier, so it outlives the locale freed just above.
            const std::string utf8 = ctype.substr(0, ctype.find_first_of(".@")) + ".UTF-8";
            loc = newlocale(LC_ALL_MASK, utf8.c_str(), nullptr);
        }
    }
    // Reached when either the first locale or its UTF-8 form could not be opened. The object then
    // still works, with the United States English values.
    if (!loc) {
        d->fallback = true;
        return d;
    }
    // Handing the handle over before filling means the destructor frees it even if reading the
    // settings throws.
    d->loc = loc;
    FillFromLocale(*d);
    return d;
}

} // namespace

PfLocale::PfLocale() : PfLocale(std::string("C")) {}

// The two adjustable settings are copied out of the shared data, so a setter changes this object
// alone and not the copies that share m_data.
PfLocale::PfLocale(const std::string& name) : m_data(BuildData(name))
{
    m_measurement = m_data->measurement;
    m_leadingZero = m_data->number.leadingZero;
}

PfLocale::~PfLocale() = default;
PfLocale::PfLocale(const PfLocale&) = default;
PfLocale& PfLocale::operator=(const PfLocale&) = default;

PfLocale& PfLocale::User()
{
    // Initialised once, on the first call, even with several threads. Later changes to the
    // environment have no effect, and since a reference is returned, a changed setting is seen by
    // all users of this object.
    static PfLocale user{std::string()};
    return user;
}

bool PfLocale::IsFallback() const { return m_data->fallback; }

std::string PfLocale::GetCategoryName(int category) const
{
    std::string n = CategoryName(m_data->loc, category);
    // Variants such as "C.UTF-8" are reported as plain "C", so callers need to compare with one
    // name only.
    return IsCName(n) ? "C" : n;
}

int PfLocale::Collate(std::string_view a, std::string_view b) const
{
    // The C library would order such a locale by bytes, putting "Z" before "a"; the built-in
    // collation avoids that.
    if (m_data->collateC || !m_data->loc)
        return FallbackCollate(a, b, false);
    // strcoll_l needs text that is valid in the locale's encoding and ends with a zero byte, hence
    // the cleaned copies.
    const std::string sa = PfTextCodec::MakeValidUtf8(a), sb = PfTextCodec::MakeValidUtf8(b);
    int r = Sign(strcoll_l(sa.c_str(), sb.c_str(), m_data->loc));
    // Some locales rank different texts as equal. Comparing the original bytes then gives a stable
    // order, with 0 only for identical texts.
    return r != 0 ? r : Sign(a.compare(b));
}

int PfLocale::CollateNoCase(std::string_view a, std::string_view b) const
{
    if (m_data->collateC || !m_data->loc)
        return FallbackCollate(a, b, true);
    // Case is removed before comparing, and the tie is broken on the lowered texts as well; using
    // the originals there would bring the case difference back.
    const std::string la = PfTextCodec::MakeLower(PfTextCodec::MakeValidUtf8(a));
    const std::string lb = PfTextCodec::MakeLower(PfTextCodec::MakeValidUtf8(b));
    int r = Sign(strcoll_l(la.c_str(), lb.c_str(), m_data->loc));
    return r != 0 ? r : Sign(la.compare(lb));
}

std::string PfLocale::GetDecimalSeparator() const { return m_data->number.decimalSep; }
std::string PfLocale::GetThousandSeparator() const { return m_data->number.thousandSep; }
std::string PfLocale::GetGrouping() const { return m_data->number.grouping; }
std::string PfLocale::GetListSeparator() const { return m_data->number.decimalSep == "," ? ";" : ","; }
int PfLocale::GetNumDigits() const { return m_data->number.numDigits; }
bool PfLocale::GetLeadingZero() const { return m_leadingZero; }
int PfLocale::GetMeasurementSystem() const { return m_measurement; }
// Any value other than 0 is stored as 1, so the getter returns just 0 or 1.
void PfLocale::SetMeasurementSystem(int system) { m_measurement = system != 0 ? 1 : 0; }
void PfLocale::SetLeadingZero(bool on) { m_leadingZero = on; }

PfNumberFormat PfLocale::GetNumberFormat() const
{
    PfNumberFormat f = m_data->number;
    // The shared data still holds the default, so this object's own setting has to be put in here
    // for the formatting functions to see it.
    f.leadingZero = m_leadingZero;
    return f;
}

PfCurrencyFormat PfLocale::GetCurrencyFormat() const
{
    PfCurrencyFormat f = m_data->currency;
    f.leadingZero = m_leadingZero;
    return f;
}

std::string PfLocale::GetCurrencySymbol() const { return m_data->currency.currencySymbol; }

std::optional<std::string> PfLocale::FormatNumber(std::string_view number) const
{
    return FormatNumber(number, GetNumberFormat());
}

std::optional<std::string> PfLocale::FormatNumber(std::string_view number, const PfNumberFormat& f) const
{
    // The order is an index into the pattern array and may come from a caller's own format, so it
    // is checked even when the number turns out positive.
    if (f.negativeOrder < 0 || f.negativeOrder > 4)
        return std::nullopt;
    bool negative = false;
    std::optional<std::string> abs = FormatAbs(number, f, negative);
    if (!abs || !negative)
        return abs;
    return FillPattern(kNumberNegative[f.negativeOrder], *abs, {});
}

std::optional<std::string> PfLocale::FormatCurrency(std::string_view number) const
{
    return FormatCurrency(number, GetCurrencyFormat());
}

std::optional<std::string> PfLocale::FormatCurrency(std::string_view number, const PfCurrencyFormat& f) const
{
    if (f.negativeOrder < 0 || f.negativeOrder > 15 || f.positiveOrder < 0 || f.positiveOrder > 3)
        return std::nullopt;
    bool negative = false;
    std::optional<std::string> abs = FormatAbs(number, f, negative);
    if (!abs)
        return abs;
    // With the default format "-1234.5" becomes "1,234.50" in FormatAbs, and negative order 1, the
    // pattern "-$1", turns that into "-$1,234.50". Unlike plain numbers, positive amounts need a
    // pattern too, for the symbol.
    return FillPattern(negative ? kCurrencyNegative[f.negativeOrder] : kCurrencyPositive[f.positiveOrder], *abs,
                       f.currencySymbol);
}

std::string PfLocale::GetShortDateFormat() const { return m_data->shortDate; }
std::string PfLocale::GetLongDateFormat() const { return m_data->longDate; }
std::string PfLocale::GetTimeFormat() const { return m_data->time; }

std::string PfLocale::GetMonthName(int month, bool abbreviated) const
{
    if (month < 1 || month > 12)
        return {};
    return abbreviated ? m_data->monthsAbbr[month - 1] : m_data->months[month - 1];
}

std::string PfLocale::GetDayName(int weekday, bool abbreviated) const
{
    if (weekday < 0 || weekday > 6)
        return {};
    return abbreviated ? m_data->daysAbbr[weekday] : m_data->days[weekday];
}

std::string PfLocale::GetAmDesignator() const { return m_data->am; }
std::string PfLocale::GetPmDesignator() const { return m_data->pm; }

namespace {

// One set of values for both kinds of picture. FormatDate fills the date members and FormatTime
// the time members; the others stay 0 and are not read, because the date flag of FormatPicture
// shuts out their letters.
struct Fields {
    int year = 0, month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0;
};

struct Names {
    // A reference, so the locale must outlive this object; both users create it on the stack for a
    // single call.
    const PfLocale& locale;
    std::string day(int w, bool abbr) const { return locale.GetDayName(w, abbr); }
    std::string month(int m, bool abbr) const { return locale.GetMonthName(m, abbr); }
    std::string designator(bool am) const { return am ? locale.GetAmDesignator() : locale.GetPmDesignator(); }
};

std::string FormatPicture(std::string_view pic, const Fields& f, bool date, const Names& names)
{
    // The date flag decides which letters are fields. Letters of the other kind are copied as they
    // stand, so an 'h' in a date picture remains an 'h'.
    std::string out;
    std::size_t i = 0;
    while (i < pic.size()) {
        char c = pic[i];
        // Must come before the test for a single quote, which would take the pair as an empty
        // quoted text and print nothing.
        if (c == '\'' && i + 1 < pic.size() && pic[i + 1] == '\'') {
            out += '\''; // a doubled quote outside quoted text is a quote
            i += 2;
            continue;
        }
        if (c == '\'') {
            ++i;
            // A quote that is never closed runs to the end of the picture, and the text is still
            // copied.
            while (i < pic.size()) {
                if (pic[i] == '\'') {
                    if (i + 1 < pic.size() && pic[i + 1] == '\'') {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += pic[i++];
            }
            continue;
        }
        // The number of equal letters picks the form: for 5 March 2024, "d" gives 5, "dd" gives
        // 05, "ddd" the short day name, and four or more the full one.
        std::size_t run = 1;
        while (i + run < pic.size() && pic[i + run] == c)
            ++run;
        const int n = static_cast<int>(run);
        bool used = true;
        if (date && c == 'd')
            out += n == 1 ? std::to_string(f.day) : n == 2 ? Pad(f.day, 2) : names.day(f.weekday, n == 3);
        else if (date && c == 'M')
            out += n == 1 ? std::to_string(f.month) : n == 2 ? Pad(f.month, 2) : names.month(f.month, n == 3);
        else if (date && c == 'y')
            out += n == 1 ? std::to_string(f.year % 100) : n == 2 ? Pad(f.year % 100, 2) : Pad(f.year, 4);
        else if (date && c == 'g')
            ; // eras: the Gregorian calendar has only one, shown as nothing
        else if (!date && c == 'h') {
            // On the 12-hour clock both 0 and 12 are shown as 12, and 13 becomes 1.
            int h = f.hour % 12 == 0 ? 12 : f.hour % 12;
            out += n == 1 ? std::to_string(h) : Pad(h, 2);
        } else if (!date && c == 'H')
            out += n == 1 ? std::to_string(f.hour) : Pad(f.hour, 2);
        else if (!date && c == 'm')
            out += n == 1 ? std::to_string(f.minute) : Pad(f.minute, 2);
        else if (!date && c == 's')
            out += n == 1 ? std::to_string(f.second) : Pad(f.second, 2);
        else if (!date && c == 't') {
            std::string t = names.designator(f.hour < 12);
            // One 't' shows the first character, not the first byte, since a designator may start
            // with a character of several bytes.
            out += n == 1 ? t.substr(0, PfTextCodec::CharLength(t, 0)) : t;
        } else
            used = false;
        if (used) {
            i += run;
        } else {
            // Only one character is copied, not the whole run; the rest of the run comes round
            // again in the next passes.
            out += c;
            ++i;
        }
    }
    return out;
}

// The time picture without its seconds: "h:mm:ss tt" loses ":ss"; a picture
// whose units follow the numbers ("H'h'mm'm'ss's'") loses the seconds and
// their unit instead.
std::string WithoutSeconds(std::string_view pic)
{
    // Split into runs of one time letter and literal runs (quoted text and
    // other characters), keeping each run's original spelling.
    struct Run {
        std::string text;
        bool format;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < pic.size();) {
        std::size_t j = i;
        if (std::strchr("hHmst", pic[i])) {
            while (j < pic.size() && pic[j] == pic[i])
                ++j;
            runs.push_back({std::string(pic.substr(i, j - i)), true});
        } else {
            // Time letters inside quotes belong to the literal, so the 'h' in "H'h'mm" does not
            // start a run of its own.
            bool quoted = false;
            while (j < pic.size() && (quoted || !std::strchr("hHmst", pic[j]))) {
                if (pic[j] == '\'')
                    quoted = !quoted;
                ++j;
            }
            if (!runs.empty() && !runs.back().format)
                runs.back().text += pic.substr(i, j - i);
            else
                runs.push_back({std::string(pic.substr(i, j - i)), false});
        }
        i = j;
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (!runs[k].format || runs[k].text[0] != 's')
            continue;
        // A literal right after the seconds that does not start with a blank
        // is their unit, and goes with them.
        bool unitAfter = false;
        if (k + 1 < runs.size()) {
            const std::string& next = runs[k + 1].text;
            // Looks past an opening quote to the first character that will be shown. In
            // "H'h'mm'm'ss's'" that is 's', so the unit goes with the seconds and "H'h'mm'm'"
            // remains.
            const char first = next[0] == '\'' && next.size() > 1 ? next[1] : next[0];
            unitAfter = first != ' ';
        }
        if (unitAfter) {
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(k), runs.begin() + static_cast<std::ptrdiff_t>(k + 2));
        } else {
            // Takes the separator in front along with the seconds: "HH:mm:ss" becomes "HH:mm". If
            // the seconds come first, or directly follow another field, only they are removed.
            const std::size_t from = (k > 0 && !runs[k - 1].format) ? k - 1 : k;
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(from), runs.begin() + static_cast<std::ptrdiff_t>(k + 1));
        }
        // Erasing has shifted the runs, so k is no longer valid; only the first seconds field is
        // removed.
        break;
    }
    std::string out;
    for (const Run& r : runs)
        out += r.text;
    return out;
}

} // namespace

std::optional<std::string> PfLocale::FormatDate(int year, int month, int day, PfDateStyle style) const
{
    return FormatDate(year, month, day, style == PfDateStyle::Long ? m_data->longDate : m_data->shortDate);
}

std::optional<std::string> PfLocale::FormatDate(int year, int month, int day, std::string_view picture) const
{
    // The order of the tests matters: PfDaysInMonth is called only once year and month are known
    // to be in range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > PfDaysInMonth(year, month))
        return std::nullopt;
    Fields f;
    f.year = year;
    f.month = month;
    f.day = day;
    f.weekday = PfWeekday(year, month, day);
    Names names{*this};
    return FormatPicture(picture, f, true, names);
}

std::optional<std::string> PfLocale::FormatTime(int hour, int minute, int second, PfTimeStyle style) const
{
    return FormatTime(hour, minute, second, m_data->time, style);
}

std::optional<std::string> PfLocale::FormatTime(int hour, int minute, int second, std::string_view shape,
                                                PfTimeStyle style) const
{
    const std::string picture = style == PfTimeStyle::WithSeconds ? std::string(shape) : WithoutSeconds(shape);
    // Second 60, which a std::tm may carry for a leap second, is refused as well.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    Fields f;
    f.hour = hour;
    f.minute = minute;
    f.second = second;
    Names names{*this};
    return FormatPicture(picture, f, false, names);
}

std::string PfLocale::Strftime(std::string_view pattern, const std::tm& time) const
{
    std::string pat(pattern);
    // '-' is the C library's flag for no padding, so "%#d" is rewritten to "%-d".
    for (std::size_t i = 0; i + 1 < pat.size(); ++i) {
        if (pat[i] != '%')
            continue;
        if (pat[i + 1] == '#')
            pat[i + 1] = '-';
        ++i; // skip the conversion character, so "%%#" stays as it is
    }
    // When the time category is C, the locale in use may still have other categories set, so the
    // plain C locale is passed instead.
    locale_t loc = (m_data->timeC || !m_data->loc) ? ClassicLocale() : m_data->loc;
    if (!loc)
        return {};
    // strftime gives 0 both for a result too long and for an empty one: grow
    // the buffer a few times, then take the result as empty.
    std::vector<char> buf(256 + pat.size() * 8);
    // Four tries, each with four times the room, reach 64 times the first size. An empty pattern
    // goes through all of them and ends as an empty text.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::size_t n = strftime_l(buf.data(), buf.size(), pat.c_str(), &time, loc);
        if (n > 0)
            return PfTextCodec::MakeValidUtf8(std::string_view(buf.data(), n));
        buf.resize(buf.size() * 4);
    }
    return {};
}
