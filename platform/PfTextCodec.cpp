#include "platform/PfTextCodec.h"

#include <glib.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace PfTextCodec {
namespace {

// Windows-1252 bytes 0x80-0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows converts
// them, so that any byte string survives a round trip.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// DecodeAt gives U+FFFD both for a real U+FFFD in the text and for an
// invalid sequence; only the real one is the three bytes EF BF BD.
bool IsInvalidAt(std::string_view text, std::size_t pos, char32_t cp, std::size_t len)
{
    return cp == kReplacement && !(len == 3 && text.substr(pos, 3) == "\xEF\xBF\xBD");
}

// Calls f(cp, pos, len) for each character of a UTF-8 text; stops early when
// f returns false.
template <class F> void ForEachChar(std::string_view text, F f)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 0;
        char32_t cp = DecodeAt(text, i, len);
        if (!f(cp, i, len))
            return;
        i += len;
    }
}

// Decodes one UTF-16 code point at i, advancing i; unpaired surrogates give
// U+FFFD.
char32_t NextUtf16(std::u16string_view s, std::size_t& i)
{
    char32_t u = s[i++];
    if (u >= 0xD800 && u <= 0xDBFF) {
        if (i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            char32_t lo = s[i++];
            return 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        }
        return kReplacement;
    }
    if (u >= 0xDC00 && u <= 0xDFFF)
        return kReplacement;
    return u;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

template <class Map>
std::string MapCase(std::string_view text, Map map)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // An ASCII byte is a whole character, and most texts hold little else.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            AppendUtf8(out, map(static_cast<unsigned char>(text[i])));
            ++i;
            continue;
        }
        std::size_t len = 0;
        const char32_t cp = DecodeAt(text, i, len);
        if (IsInvalidAt(text, i, cp, len))
            out.append(text.substr(i, len)); // invalid bytes are kept as they are
        else
            AppendUtf8(out, map(cp));
        i += len;
    }
    return out;
}

// Key for CompareNoCase: valid characters by their lower case, stray bytes
// after every code point.
char32_t FoldKey(std::string_view text, std::size_t pos, std::size_t& len)
{
    char32_t cp = DecodeAt(text, pos, len);
    if (IsInvalidAt(text, pos, cp, len))
        return 0x110000 + static_cast<unsigned char>(text[pos]);
    return ToLower(cp);
}

} // namespace

char32_t DecodeAt(std::string_view text, std::size_t pos, std::size_t& length)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    length = 1;
    if (pos >= n)
        return kReplacement;
    unsigned char c = s[pos];
    if (c < 0x80)
        return c;
    int need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        cp = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0; // overlong
        else if (c == 0xED)
            hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        cp = c & 0x07;
        if (c == 0xF0)
            lo = 0x90; // overlong
        else if (c == 0xF4)
            hi = 0x8F; // above U+10FFFF
    } else {
        return kReplacement; // stray continuation, C0, C1 or F5-FF
    }
    for (int k = 1; k <= need; ++k) {
        if (pos + k >= n)
            return kReplacement; // truncated: the prefix read so far is one error
        unsigned char t = s[pos + k];
        bool ok = (k == 1) ? (t >= lo && t <= hi) : IsContinuation(t);
        if (!ok)
            return kReplacement;
        cp = (cp << 6) | (t & 0x3F);
        length = static_cast<std::size_t>(k) + 1;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        // An ASCII byte is a whole character, and most texts hold little else.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        const char32_t cp = DecodeAt(text, i, len);
        if (IsInvalidAt(text, i, cp, len))
            return false;
        i += len;
    }
    return true;
}

std::string MakeValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachChar(text, [&](char32_t cp, std::size_t, std::size_t) {
        AppendUtf8(out, cp);
        return true;
    });
    return out;
}

std::size_t CodePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        i += CharLength(text, i);
    return count;
}

std::size_t CharLength(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    std::size_t len = 0;
    DecodeAt(text, pos, len);
    return len;
}

std::size_t CharsToBytes(std::string_view text, std::size_t n)
{
    std::size_t pos = 0;
    for (std::size_t k = 0; k < n && pos < text.size(); ++k)
        pos += CharLength(text, pos);
    return pos;
}

std::string_view CutToBytes(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t len = CharLength(text, pos);
        if (pos + len > maxBytes)
            break;
        pos += len;
    }
    return text.substr(0, pos);
}

char ToWindows1252(char32_t cp, bool* lossy)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int k = 0; k < 32; ++k)
        if (kHigh1252[k] == cp)
            return static_cast<char>(0x80 + k);
    if (lossy)
        *lossy = true;
    return '?';
}

char32_t FromWindows1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh1252[byte - 0x80];
    return byte;
}

std::string Utf8ToWindows1252(std::string_view utf8, bool* lossy)
{
    std::string out;
    out.reserve(utf8.size());
    ForEachChar(utf8, [&](char32_t cp, std::size_t, std::size_t) {
        out.push_back(ToWindows1252(cp, lossy));
        return true;
    });
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, FromWindows1252(static_cast<unsigned char>(c)));
    return out;
}

namespace {

bool IsAsciiText(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The system converter's name of a code page other than 1252; null for
// 1252 and the pages not supported.
const char* ConverterName(int codePage)
{
    switch (codePage) {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    default: return nullptr;
    }
}

// Converters opened once per thread and direction, since opening one costs
// far more than converting a short text; a converter is reset before use.
class Converters {
public:
    ~Converters()
    {
        for (Slot& slot : m_slots)
            if (slot.cd != kNone)
                iconv_close(slot.cd);
    }
    iconv_t Get(int codePage, bool toUtf8)
    {
        const char* name = ConverterName(codePage);
        if (!name)
            return kNone;
        for (Slot& slot : m_slots)
            if (slot.cd != kNone && slot.codePage == codePage && slot.toUtf8 == toUtf8) {
                iconv(slot.cd, nullptr, nullptr, nullptr, nullptr);
                return slot.cd;
            }
        Slot& slot = m_slots[m_next];
        m_next = (m_next + 1) % m_slots.size();
        if (slot.cd != kNone)
            iconv_close(slot.cd);
        slot.cd = toUtf8 ? iconv_open("UTF-8", name) : iconv_open(name, "UTF-8");
        slot.codePage = codePage;
        slot.toUtf8 = toUtf8;
        return slot.cd;
    }

    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

private:
    struct Slot {
        iconv_t cd = kNone;
        int codePage = 0;
        bool toUtf8 = false;
    };
    // Room for both directions of every supported page.
    std::array<Slot, 32> m_slots;
    std::size_t m_next = 0;
};

Converters& ThreadConverters()
{
    thread_local Converters converters;
    return converters;
}

// Converts in to out with cd; at an input the converter refuses, bad(out)
// is appended and skip(pos) bytes are stepped over.
template <class Bad, class Skip>
void Convert(iconv_t cd, std::string_view in, std::string& out, Bad bad, Skip skip)
{
    std::size_t pos = 0;
    char buffer[1024];
    while (pos < in.size()) {
        char* src = const_cast<char*>(in.data() + pos);
        std::size_t srcLeft = in.size() - pos;
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        pos = in.size() - srcLeft;
        if (result != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a character cut off at the end).
        bad(out);
        pos += std::max<std::size_t>(1, skip(pos));
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
}

} // namespace

bool IsKnownCodePage(int codePage)
{
    return codePage == 1252 || ConverterName(codePage) != nullptr;
}

std::string CodePageToUtf8(int codePage, std::string_view bytes)
{
    if (IsAsciiText(bytes))
        return std::string(bytes);
    iconv_t cd = ThreadConverters().Get(codePage, true);
    if (cd == Converters::kNone)
        return Windows1252ToUtf8(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    Convert(
        cd, bytes, out, [](std::string& o) { AppendUtf8(o, kReplacement); }, [](std::size_t) { return 1; });
    return out;
}

std::string Utf8ToCodePage(int codePage, std::string_view utf8, bool* lossy)
{
    if (IsAsciiText(utf8))
        return std::string(utf8);
    iconv_t cd = ThreadConverters().Get(codePage, false);
    if (cd == Converters::kNone)
        return Utf8ToWindows1252(utf8, lossy);
    std::string out;
    out.reserve(utf8.size());
    Convert(
        cd, utf8, out,
        [lossy](std::string& o) {
            o.push_back('?');
            if (lossy)
                *lossy = true;
        },
        [utf8](std::size_t pos) { return CharLength(utf8, pos); });
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    ForEachChar(utf8, [&](char32_t cp, std::size_t, std::size_t) {
        AppendUtf16(out, cp);
        return true;
    });
    return out;
}

std::u32string Utf8ToUtf32(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    ForEachChar(utf8, [&](char32_t cp, std::size_t, std::size_t) {
        out.push_back(cp);
        return true;
    });
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size();)
        AppendUtf8(out, NextUtf16(utf16, i));
    return out;
}

std::vector<std::uint8_t> Utf8ToUtf16LE(std::string_view utf8)
{
    std::u16string units = Utf8ToUtf16(utf8);
    std::vector<std::uint8_t> out;
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return out;
}

std::string Utf16LEToUtf8(std::span<const std::uint8_t> bytes)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    std::string out = Utf16ToUtf8(units);
    if (bytes.size() % 2 != 0)
        AppendUtf8(out, kReplacement);
    return out;
}

char32_t ToUpper(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c < 0x80)
        return c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x131) // dotless i keeps its own form
        return c;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~char32_t(1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 0) ? c - 1 : c;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 32;
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    // Greek letters with tonos or dialytika sit apart from the plain ones.
    if (c == 0x3AC)
        return 0x386;
    if (c >= 0x3AD && c <= 0x3AF)
        return c - 37;
    if (c == 0x3CA || c == 0x3CB)
        return c - 32;
    if (c == 0x3CC)
        return 0x38C;
    if (c == 0x3CD || c == 0x3CE)
        return c - 63;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    return c;
}

char32_t ToLower(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0x80)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    if (c == 0x130) // dotted capital I keeps its own form
        return c;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 37;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 63;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

std::string MakeUpper(std::string_view text) { return MapCase(text, ToUpper); }
std::string MakeLower(std::string_view text) { return MapCase(text, ToLower); }

int CompareNoCase(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        std::size_t la = 0, lb = 0;
        char32_t ka = FoldKey(a, i, la);
        char32_t kb = FoldKey(b, j, lb);
        if (ka != kb)
            return ka < kb ? -1 : 1;
        i += la;
        j += lb;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace PfTextCodec

namespace PfTextCodec {

namespace {

// Decomposed (NFKD) without its combining marks; g_free the result.
gchar* withoutMarks(const gchar* text)
{
    gchar* decomposed = g_utf8_normalize(text, -1, G_NORMALIZE_NFKD);
    if (!decomposed)
        return g_strdup("");
    gchar* out = decomposed;
    for (const gchar* p = decomposed; *p;) {
        const gchar* next = g_utf8_next_char(p);
        if (!g_unichar_ismark(g_utf8_get_char(p)))
            while (p < next)
                *out++ = *p++;
        p = next;
    }
    *out = 0;
    return decomposed;
}

} // namespace

std::string FoldForSearch(std::string_view text)
{
    bool ascii = true;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == 0) {
            ascii = false;
            break;
        }
    if (ascii) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        return out;
    }
    // A NUL would end the text for glib: it reads as U+007F.
    std::string source(text);
    for (char& c : source)
        if (c == 0)
            c = '\x7f';
    gchar* valid = g_utf8_make_valid(source.data(), static_cast<gssize>(source.size()));
    // Marks first, so that a folded letter meets no accent of its own; then
    // once more, for the letters whose folding decomposes.
    gchar* bare = withoutMarks(valid);
    gchar* folded = g_utf8_casefold(bare, -1);
    gchar* done = withoutMarks(folded);
    std::string out(done);
    g_free(done);
    g_free(folded);
    g_free(bare);
    g_free(valid);
    return out;
}

} // namespace PfTextCodec
