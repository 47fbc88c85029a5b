/*
 * Converts drawing text between UTF-8 and the bytes of a DXF file, including the backslash escapes
 * that carry characters a code page lacks. Reading goes from a code page name to a page number,
 * then through Decode, which turns bytes into UTF-8 before expanding escapes. Writing goes through
 * one of two encoders, and both escape a backslash that the reader would otherwise take as the
 * start of an escape. The reader and the writers share the hex and digit helpers, so a change to
 * the accepted escape syntax affects both directions.
 */
#include "core/dxf/DxfText.h"

#include "platform/PfTextCodec.h"

#include <charconv>
#include <cstdio>

namespace DxfText {

int CodePageOfName(std::string_view name)
{
    // Stays empty when no prefix matches, which leads to the 1252 fallback below.
    std::string_view digits;
    for (std::string_view prefix : {"ANSI_", "ansi_", "DOS", "dos"}) {
        if (name.substr(0, prefix.size()) == prefix) {
            digits = name.substr(prefix.size());
            break;
        }
    }
    int page = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), page);
    // The number must fill the whole remainder: "ANSI_932" gives 932, while "ANSI_932x" stops
    // early and falls back to 1252.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return 1252;
    return PfTextCodec::IsKnownCodePage(page) ? page : 1252;
}

std::string NameOfCodePage(int codePage) { return "ANSI_" + std::to_string(codePage); }

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Four hex digits at pos, or -1.
int Hex4(std::string_view t, std::size_t pos)
{
    // Callers may pass a position beyond the end, so this check has to come before any indexing.
    if (pos + 4 > t.size())
        return -1;
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        int h = HexValue(t[pos + i]);
        if (h < 0)
            return -1;
        v = v * 16 + h;
    }
    return v;
}

// Maps the digit after \M+ to a double-byte code page; 0 means the digit names none and the escape
// is left as text.
int PageOfMbcsDigit(char d)
{
    switch (d) {
    case '1': return 932;
    case '2': return 950;
    case '3': return 949;
    case '4': return 949;
    case '5': return 936;
    default: return 0;
    }
}

} // namespace

// Expands \U+XXXX and \M+nXXXX in UTF-8 text. Anything malformed is copied through unchanged, so
// no input is rejected.
std::string DecodeEscapes(std::string_view t)
{
    std::string out;
    out.reserve(t.size());
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] == '\\' && i + 2 < t.size() && t[i + 2] == '+' && (t[i + 1] == 'U' || t[i + 1] == 'u')) {
            int cp = Hex4(t, i + 3);
            // A high surrogate is no character by itself; it counts only when a second escape with
            // a low surrogate follows directly.
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // A pair of escapes for a character beyond the first plane.
                std::size_t j = i + 7;
                if (j + 2 < t.size() && t[j] == '\\' && (t[j + 1] == 'U' || t[j + 1] == 'u') && t[j + 2] == '+') {
                    int low = Hex4(t, j + 3);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        // For example, D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                        // 0x1F600.
                        PfTextCodec::AppendUtf8(out, 0x10000 + ((char32_t(cp) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                        i = j + 7;
                        continue;
                    }
                }
            } else if (cp >= 0 && !(cp >= 0xDC00 && cp <= 0xDFFF)) {
                PfTextCodec::AppendUtf8(out, char32_t(cp));
                i += 7;
                continue;
            }
        } else if (t[i] == '\\' && i + 3 < t.size() && (t[i + 1] == 'M' || t[i + 1] == 'm') && t[i + 2] == '+') {
            int page = PageOfMbcsDigit(t[i + 3]);
            int code = Hex4(t, i + 4);
            // A code up to 0xFF has no lead byte, so it is not treated as a double-byte character.
            if (page != 0 && code > 0xFF) {
                char bytes[2] = {char(code >> 8), char(code & 0xFF)};
                std::string decoded = PfTextCodec::CodePageToUtf8(page, std::string_view(bytes, 2));
                // These three bytes are U+FFFD in UTF-8, taken here as a sign that the pair did
                // not decode; the escape then stays visible as text.
                if (decoded.find("\xEF\xBF\xBD") == std::string::npos && !decoded.empty()) {
                    out += decoded;
                    i += 8;
                    continue;
                }
            }
        }
        // Also reached by failed escapes and lone surrogates: only the backslash is consumed, and
        // the rest is scanned again as ordinary text.
        out += t[i];
        ++i;
    }
    return out;
}

std::string Decode(std::string_view bytes, int codePage)
{
    if (codePage == 65001)
        return DecodeEscapes(PfTextCodec::MakeValidUtf8(bytes));
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return bytes.find('\\') == std::string_view::npos ? std::string(bytes) : DecodeEscapes(bytes);
    // The code page is decoded first because the second byte of a double-byte character can be
    // 0x5C, as in 83 5C in page 932, and must not be read as a backslash.
    return DecodeEscapes(PfTextCodec::CodePageToUtf8(codePage, bytes));
}

namespace {
void AppendEscape(std::string& out, char32_t cp)
{
    char buf[40];
    if (cp > 0xFFFF) {
        // The inverse of the pairing in DecodeEscapes: 0x1F600 leaves v = 0xF600, written as
        // \U+D83D\U+DE00.
        char32_t v = cp - 0x10000;
        std::snprintf(buf, sizeof buf, "\\U+%04X\\U+%04X", unsigned(0xD800 + (v >> 10)), unsigned(0xDC00 + (v & 0x3FF)));
    } else {
        std::snprintf(buf, sizeof buf, "\\U+%04X", unsigned(cp));
    }
    out += buf;
}
} // namespace

namespace {
// Whether the backslash at pos would read as an escape: such a backslash is
// written as an escape itself, so that the text reads back as it stands.
bool StartsEscape(std::string_view t, std::size_t pos)
{
    if (pos + 2 >= t.size() || t[pos] != '\\' || t[pos + 2] != '+')
        return false;
    char k = t[pos + 1];
    if (k == 'U' || k == 'u')
        return Hex4(t, pos + 3) >= 0;
    if (k == 'M' || k == 'm')
        return pos + 3 < t.size() && PageOfMbcsDigit(t[pos + 3]) != 0 && Hex4(t, pos + 4) >= 0;
    return false;
}
} // namespace

std::string EncodeWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t len = 1;
        char32_t cp = PfTextCodec::DecodeAt(utf8, pos, len);
        pos += len;
        // Control characters, tabs and line breaks included, are dropped, so the result stays on
        // one line.
        if (cp < 32)
            continue;
        // pos has already moved past the backslash, which is one byte long, hence pos - 1.
        if (cp == '\\' && StartsEscape(utf8, pos - 1)) {
            out += "\\U+005C";
            continue;
        }
        if (cp < 128) {
            out += char(cp);
            continue;
        }
        bool lossy = false;
        char b = PfTextCodec::ToWindows1252(cp, &lossy);
        if (lossy)
            AppendEscape(out, cp);
        else
            out += b;
    }
    return out;
}

std::string EncodeUtf8(std::string_view utf8)
{
    // Repairing the input first lets the loop copy multi-byte sequences byte by byte.
    std::string valid = PfTextCodec::MakeValidUtf8(utf8);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        char c = valid[i];
        if (c == '\\' && StartsEscape(valid, i))
            out += "\\U+005C";
        else if (static_cast<unsigned char>(c) >= 32)
            out += c;
    }
    return out;
}

} // namespace DxfText
