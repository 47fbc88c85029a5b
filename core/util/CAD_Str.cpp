/*
 * Text helpers for UTF-8 buffers and UTF-16 arrays: bounded copying, comparing, searching,
 * splitting, escaping, trimming, fixed-width fields and keyword patterns. Where a size is passed
 * it is the whole buffer, terminator included; many writers cut with fitting, which keeps
 * characters whole, and store with place, which also terminates. Comparison and keyword matching
 * take their case rule from CAD_StrCaseSensitive, which can depend on number settings and so
 * change between calls. Characters passed as integers go through normalizeChar first, so a
 * sign-extended byte means the same as its unsigned value.
 */
#include "core/util/CAD_Str.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/util/KtNumberSettings.h"
#include "core/util/KtGrammar.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// A byte read through a signed char arrives negative; adding 256 restores it, so -28 becomes 228
// (0xE4). Values below -128 stay negative.
int32_t normalizeChar(int32_t c)
{
    return (c < 0 && c >= -128) ? c + 256 : c;
}

// Bytes of src that fit into room bytes without splitting a character.
size_t fitting(std::string_view src, size_t room)
{
    return src.size() <= room ? src.size() : PfTextCodec::CutToBytes(src, room).size();
}

// A value from 128 to 255 is taken as the code point of that number, not as a raw byte: 0xE9
// becomes the two bytes C3 A9.
std::string encode(int32_t character)
{
    std::string s;
    PfTextCodec::AppendUtf8(s, char32_t(normalizeChar(character)));
    return s;
}

bool isEndOfLine(char c)
{
    // The terminator counts as a line end, so loops that scan for one stop at the end of the text
    // without a length.
    return c == '\0' || c == '\r' || c == '\n';
}

// Copies n bytes and terminates (the caller has checked n < size).
void place(char* dst, const char* src, size_t n)
{
    // The ranges may overlap: CAD_StrTrim shifts a text within its own buffer.
    std::memmove(dst, src, n);
    dst[n] = '\0';
}

// Only the low four bits choose the relation, so flags in higher bits can be combined with it; a
// value that names no relation answers false for every order.
bool testOrder(int order, unsigned flags)
{
    switch (flags & 0xF) {
    case kStrCmpEq: return order == 0;
    case kStrCmpNe: return order != 0;
    case kStrCmpLt: return order < 0;
    case kStrCmpLe: return order <= 0;
    case kStrCmpGt: return order > 0;
    case kStrCmpGe: return order >= 0;
    default: return false;
    }
}

// Letters first, then case: the first pair of characters that differ only in
// case decides, the lower-case one first.
int compareText(std::string_view a, std::string_view b, bool sensitive)
{
    // Case only breaks ties: "abc" comes before "ABD" with or without the sensitive flag, because
    // the letters already decide.
    int r = PfTextCodec::CompareNoCase(a, b);
    if (r != 0 || !sensitive)
        return r;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t la = 0, lb = 0;
        char32_t ca = PfTextCodec::DecodeAt(a, i, la);
        char32_t cb = PfTextCodec::DecodeAt(b, j, lb);
        // The larger code point sorts first: 'a' (0x61) against 'A' (0x41) gives -1, which is how
        // the lower-case letter gets ahead.
        if (ca != cb)
            return ca > cb ? -1 : 1;
        i += la;
        j += lb;
    }
    // No decoded pair differed, so the bytes settle it: equal texts give 0, and a text that is the
    // start of the other comes first.
    return std::string_view(a).compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Folds A to Z and 0xC0 to 0xDE, whose lower-case forms lie 0x20 higher; 0xD7 is the
// multiplication sign and has none. Letters beyond Latin-1 stay as they are, so a wide comparison
// that ignores case still tells Greek capitals from small letters.
char16_t lowerLatin1(char16_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return char16_t(c + 0x20);
    return c;
}

// The step receives byte offset, byte length and code point, and ends the walk by answering false.
// The length is decoded before the step runs, so a step may overwrite the text up to the end of
// the current character, as CAD_StrSplitAt does.
template <class Step>
void forEachChar(std::string_view text, Step step)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t len = 0;
        char32_t cp = PfTextCodec::DecodeAt(text, i, len);
        if (!step(i, len, cp))
            return;
        i += len;
    }
}

} // namespace

// The macro flag outranks the data flag, and both outrank kStrCmpCase: with either of them set the
// number setting alone decides, even if kStrCmpCase is set too.
bool CAD_StrCaseSensitive(unsigned flags)
{
    if (flags & kStrCmpMacroCase)
        return KtNumberSetting(kMacroCaseSensitive) != 0;
    if (flags & kStrCmpDataCase)
        return KtNumberSetting(kDataCaseSensitive) != 0;
    return (flags & kStrCmpCase) != 0;
}

size_t CAD_StrLength(const char* text)
{
    return text ? std::strlen(text) : 0;
}

// A source that is too long is shortened to whole characters and the status is still OK, so a
// caller that must know about a cut has to compare lengths itself. With size 4, "abé" (four bytes)
// keeps only "ab".
KtStatus CAD_StrCopy(char* dst, const char* src, size_t size)
{
    if (!dst || size == 0)
        return KtStatusMake(kIdsBadCopyTarget, kMsgErrorBox);
    if (!src) {
        dst[0] = '\0';
        return KT_STATUS_OK;
    }
    place(dst, src, fitting(src, size - 1));
    return KT_STATUS_OK;
}

KtStatus CAD_StrCat(char* dst, const char* src, size_t size)
{
    if (!dst)
        return KtStatusMake(kIdsBadCatTarget, kMsgErrorBox);
    if (!src)
        return KT_STATUS_OK;
    // The search for the terminator stops at size, so an unterminated buffer is reported instead
    // of read past its end; size 0 ends up in the same error.
    const size_t len = strnlen(dst, size);
    if (len == size)
        return KtStatusMake(kIdsTooLongForCat, kMsgErrorBox);
    // len is below size here, so the room, size - 1 - len, cannot wrap around; it is 0 for a full
    // buffer.
    place(dst + len, src, fitting(src, size - 1 - len));
    return KT_STATUS_OK;
}

KtStatus CAD_StrAppendChar(char* text, int32_t character, size_t size)
{
    if (!text)
        return KtStatusMake(kIdsBadCatTarget, kMsgErrorBox);
    const size_t len = strnlen(text, size);
    if (len == size)
        return KtStatusMake(kIdsTooLongForCat, kMsgErrorBox);
    if (normalizeChar(character) == 0)
        return KT_STATUS_OK;
    const std::string ch = encode(character);
    // The character goes in whole or not at all. With two bytes left, terminator included, a
    // two-byte character is dropped, the text stays as it was and the status is still OK.
    if (ch.size() + 1 <= size - len)
        place(text + len, ch.data(), ch.size());
    return KT_STATUS_OK;
}

KtStatus CAD_StrWideCopy(char16_t* dst, const char16_t* src, size_t count)
{
    if (!dst || count == 0)
        return KtStatusMake(kIdsBadCopyTarget, kMsgErrorBox);
    // Lengths here are UTF-16 units, not bytes; a null source has length 0 and so gives an empty
    // text.
    const size_t len = CAD_StrWideLength(src);
    size_t n = std::min(len, count - 1);
    if (n > 0 && n < len && src[n - 1] >= 0xD800 && src[n - 1] <= 0xDBFF)
        --n; // keep a surrogate pair whole
    if (n)
        std::memmove(dst, src, n * sizeof(char16_t));
    dst[n] = u'\0';
    return KT_STATUS_OK;
}

// A null on either side answers false for every relation, not-equal included, so the answer for
// kStrCmpNe is not simply the opposite of that for kStrCmpEq.
bool CAD_StrCompare(const char* first, unsigned flags, const char* second)
{
    if (!first || !second)
        return false;
    return testOrder(compareText(first, second, CAD_StrCaseSensitive(flags)), flags);
}

// Orders by the value of the UTF-16 units, unlike CAD_StrCompare: when case counts, "A" comes
// before "a" here and after it there. The two must not be mixed on one sorted list.
bool CAD_StrWideCompare(const char16_t* first, unsigned flags, const char16_t* second)
{
    if (!first || !second)
        return false;
    const bool sensitive = CAD_StrCaseSensitive(flags);
    int order = 0;
    for (size_t i = 0;; ++i) {
        char16_t a = sensitive ? first[i] : lowerLatin1(first[i]);
        char16_t b = sensitive ? second[i] : lowerLatin1(second[i]);
        if (a != b) {
            order = a < b ? -1 : 1;
            break;
        }
        // Both units are equal at this point, so a terminator in one text is the end of both; a
        // shorter text has already left the loop as a difference.
        if (a == u'\0')
            break;
    }
    return testOrder(order, flags);
}

// Looks for a byte, not a character, so a value above 127 can hit inside a multibyte character;
// CAD_StrFindCharMB compares code points instead. A start equal to the length is allowed and finds
// nothing, and position is written only on success.
bool CAD_StrFindChar(const char* text, int byte, size_t start, size_t* position)
{
    if (!text || (byte & 0xFF) == 0)
        return false;
    const size_t len = std::strlen(text);
    if (start > len)
        return false;
    const void* hit = std::memchr(text + start, byte & 0xFF, len - start);
    if (!hit)
        return false;
    if (position)
        *position = size_t(static_cast<const char*>(hit) - text);
    return true;
}

namespace {

// The walk ends before the terminator, so a search for 0 does not give the end of the text as
// strchr would.
const char* findChar(const char* text, int32_t character, bool last)
{
    if (!text)
        return nullptr;
    const char32_t wanted = char32_t(normalizeChar(character));
    const char* found = nullptr;
    forEachChar(text, [&](size_t i, size_t, char32_t cp) {
        if (cp == wanted)
            found = text + i;
        // A search for the last hit walks the whole text and keeps replacing found; a search for
        // the first stops as soon as found is set.
        return last || found == nullptr;
    });
    return found;
}

} // namespace

const char* CAD_StrFindCharMB(const char* text, int32_t character)
{
    return findChar(text, character, false);
}

const char* CAD_StrFindLastChar(const char* text, int32_t character)
{
    return findChar(text, character, true);
}

// Splits in place and returns the address of the final terminator, which a caller needs to know
// where the pieces end. "a,,b" split at the comma becomes "a", "" and "b", and the answer is text
// + 4.
char* CAD_StrSplitAt(char* text, int32_t character)
{
    if (!text)
        return nullptr;
    const char32_t wanted = char32_t(normalizeChar(character));
    // The view fixes the length now; once separators turn into terminators, the text's end could
    // no longer be found by searching.
    const std::string_view view(text);
    // A separator of several bytes becomes one terminator, so the pieces stay
    // consecutive texts.
    size_t out = 0;
    forEachChar(view, [&](size_t i, size_t len, char32_t cp) {
        if (cp == wanted) {
            text[out++] = '\0';
        } else {
            // out never passes i, because a separator takes one byte of output and at least one of
            // input; the bytes still to be read are therefore intact.
            std::memmove(text + out, text + i, len);
            out += len;
        }
        return true;
    });
    text[out] = '\0';
    return text + out;
}

// A line end (CR, LF or the terminator) at the position, or right after one
// skipped comma, copies the default and answers 0. Otherwise one leading comma
// is skipped; a field that starts with a double quote runs to the next double
// quote, any other to the next comma or line end; the answer is the position
// after the field (after its closing quote).
size_t CAD_StrGetCsvField(const char* line, size_t position, const char* deflt, char* field, size_t size)
{
    // A null field or a size of 0 stores nothing, yet the position is still worked out, so a
    // caller can step over fields it does not want.
    auto copyOut = [&](const char* from, size_t n) {
        if (field && size)
            place(field, from, fitting(std::string_view(from, n), size - 1));
    };
    auto useDefault = [&]() -> size_t {
        copyOut(deflt ? deflt : "", deflt ? std::strlen(deflt) : 0);
        return 0;
    };
    if (!line)
        return useDefault();
    const size_t len = std::strlen(line);
    // A position past the end is pulled back to the terminator and so yields the default.
    const char* p = line + std::min(position, len);
    if (isEndOfLine(*p))
        return useDefault();
    // The pointer moves only when a comma stands here. For "a,,b" the positions 0, 1 and 2 give
    // "a", "" and "b" with the answers 1, 2 and 4; position 4 then gives the default and 0.
    if (*p == ',' && isEndOfLine(*++p))
        return useDefault();
    const char* start = p;
    const char* stop = p;
    const char* after = nullptr;
    // Commas between the quotes belong to the field: "a,b" in quotes at the start of a line gives
    // a,b and the answer 5, just past the closing quote.
    if (*p == '"') {
        start = p + 1;
        stop = std::strchr(start, '"');
        if (!stop) {
            // A quote left open runs to the line end, which is not part of the field.
            stop = start;
            while (!isEndOfLine(*stop))
                ++stop;
        }
        after = *stop == '"' ? stop + 1 : stop;
    } else {
        while (!isEndOfLine(*stop) && *stop != ',')
            ++stop;
        after = stop;
    }
    copyOut(start, size_t(stop - start));
    return size_t(after - line);
}

// Copies one line and returns where the next one starts, or null when the text ended within this
// line. A text that ends in LF returns a pointer to its terminator, so the following call gives
// one more, empty line before null.
const char* CAD_StrNextLine(const char* text, char* line, size_t size)
{
    if (!text || !line || size == 0)
        return nullptr;
    const std::string_view all(text);
    const size_t lf = all.find('\n');
    const size_t end = lf == std::string_view::npos ? all.size() : lf;
    size_t lineLen = end;
    // A CR is dropped only directly before the LF; one elsewhere stays part of the line.
    if (lf != std::string_view::npos && lineLen > 0 && text[lineLen - 1] == '\r')
        --lineLen;
    if (lineLen <= size - 1) {
        place(line, text, lineLen);
        return lf == std::string_view::npos ? nullptr : text + lf + 1;
    }
    // Too long: break after the last blank that fits, else at size - 2 bytes
    // (before a whole character); at least one character so callers advance.
    const std::string_view head = all.substr(0, size - 1);
    // The blank stays at the end of the piece, so no byte is lost between calls. With size 8, "to
    // be here" has the head "to be h"; the last blank is at 5, the piece is "to be " and the next
    // call starts at "here".
    const size_t blank = head.find_last_of(' ');
    size_t cut = 0;
    if (blank != std::string_view::npos) {
        cut = blank + 1;
    } else {
        cut = PfTextCodec::CutToBytes(all, size >= 2 ? size - 2 : 0).size();
        // Nothing whole fitted into size - 2 bytes, so the one byte held back is used as well
        // before giving up.
        if (cut == 0)
            cut = PfTextCodec::CutToBytes(all, size - 1).size();
    }
    place(line, text, cut);
    // A cut of 0 means that not even one character fits; null ends the caller's loop, which would
    // otherwise stay on the same spot.
    return cut ? text + cut : nullptr;
}

// Puts a CR before each LF, also where one already stands; CAD_StrExpandNewlines leaves such pairs
// alone. When room is short the first LFs are converted, the rest stay, and the answer is false:
// "a\nb\n" with size 6 has room for one CR and becomes "a\r\nb\n".
bool CAD_StrLfToCrLf(char* text, size_t size)
{
    if (!text)
        return false;
    const size_t len = strnlen(text, size);
    if (len == size)
        return false;
    const size_t count = size_t(std::count(text, text + len, '\n'));
    const size_t room = size - 1 - len;
    const size_t converted = std::min(count, room);
    // The text grows, so writing forward in the same buffer would overwrite bytes not yet read;
    // the result is built aside and copied back.
    std::string out;
    out.reserve(len + converted);
    size_t done = 0;
    for (size_t i = 0; i < len; ++i) {
        if (text[i] == '\n' && done < converted) {
            out += '\r';
            ++done;
        }
        out += text[i];
    }
    place(text, out.data(), out.size());
    return converted == count;
}

// All or nothing: the bare LFs are counted first, and a text whose expanded form would not fit
// stays untouched. The answer is true either way, so it does not tell whether anything changed.
bool CAD_StrExpandNewlines(char* text, size_t size)
{
    if (!text)
        return true;
    const size_t len = strnlen(text, size);
    if (len == size)
        return true;
    size_t need = 0;
    for (size_t i = 0; i < len; ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ++need;
    // The result takes len + need bytes and the terminator: "a\nb" grows from 3 to 4 bytes and
    // needs a size of at least 5.
    if (need == 0 || len + need > size - 1)
        return true;
    std::string out;
    out.reserve(len + need);
    for (size_t i = 0; i < len; ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    place(text, out.data(), out.size());
    return true;
}

// Removes every CR, also one without a LF after it. The write position never passes the read
// position, so the text closes up in its own buffer.
void CAD_StrCrLfToLf(char* text)
{
    if (!text)
        return;
    char* out = text;
    for (const char* p = text; *p; ++p)
        if (*p != '\r')
            *out++ = *p;
    *out = '\0';
}

void CAD_StrTrimRight(char* text)
{
    if (!text)
        return;
    size_t len = std::strlen(text);
    // The vertical tab is not in this set, although CAD_StrIsSpace counts it. strchr would also
    // match a terminator, but the byte before len is never one.
    while (len > 0 && std::strchr("\t\n\f\r ", text[len - 1]))
        --len;
    text[len] = '\0';
}

void CAD_StrTrim(char* text, unsigned flags)
{
    if (!text)
        return;
    size_t len = std::strlen(text);
    // The right end goes first, so with both flags a text of nothing but white space has length 0
    // before the left loop starts, and that loop stops at once.
    if (flags & kStrTrimRight)
        while (len > 0 && CAD_StrIsSpace(text[len - 1]))
            --len;
    size_t start = 0;
    if (flags & kStrTrimLeft)
        while (start < len && CAD_StrIsSpace(text[start]))
            ++start;
    place(text, text + start, len - start);
}

// The answer counts the terminator, unlike that of CAD_StrEscapeAmpersand; 0 means there was no
// buffer. Control codes without a short form become \x and two digits, so 0x0B gives \x0b, while a
// backslash in the source is copied as it stands.
size_t CAD_StrEscape(const char* src, char* dst, size_t size)
{
    if (!dst || size == 0)
        return 0;
    size_t used = 0;
    const std::string_view in = src ? std::string_view(src) : std::string_view();
    size_t i = 0;
    while (i < in.size()) {
        char piece[8];
        size_t n = 0;
        const auto c = static_cast<unsigned char>(in[i]);
        switch (c) {
        // n is set inside the call, so one number serves both as the count to copy and as the
        // length of the piece used below.
        case '\t': std::memcpy(piece, "\\t", n = 2); break;
        case '\n': std::memcpy(piece, "\\n", n = 2); break;
        case '\f': std::memcpy(piece, "\\f", n = 2); break;
        case '\r': std::memcpy(piece, "\\r", n = 2); break;
        default:
            if (c < 32) {
                static const char hex[] = "0123456789abcdef";
                piece[0] = '\\';
                piece[1] = 'x';
                piece[2] = hex[c >> 4];
                piece[3] = hex[c & 15];
                n = 4;
            } else {
                n = PfTextCodec::CharLength(in, i);
                std::memcpy(piece, in.data() + i, n);
            }
        }
        // A control code uses up one source byte however long its escape is; any other character
        // uses up as many bytes as it writes.
        const size_t consumed = c < 32 ? 1 : n;
        // Stops before the first piece that does not fit with its terminator, so an escape or a
        // character is never cut in half.
        if (used + n + 1 > size)
            break;
        std::memcpy(dst + used, piece, n);
        used += n;
        i += consumed;
    }
    dst[used] = '\0';
    return used + 1;
}

// The answer is the length of the source, not of the result. There is no size argument: dst needs
// strlen(src) + 1 bytes, and since writing never gets ahead of reading it may be src itself.
size_t CAD_StrUnescape(const char* src, char* dst)
{
    if (!src || !dst)
        return 0;
    const size_t len = std::strlen(src);
    size_t out = 0;
    auto hexDigit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Values of 128 and above are code points, written as UTF-8; every escape
    // is at least as long as what it stands for, so the output never overtakes
    // the input.
    auto putCode = [&](unsigned value) {
        std::string s;
        PfTextCodec::AppendUtf8(s, char32_t(value));
        std::memcpy(dst + out, s.data(), s.size());
        out += s.size();
    };
    for (size_t i = 0; i < len; ++i) {
        const char c = src[i];
        // A backslash at the very end has nothing to escape and is copied like any other
        // character.
        if (c != '\\' || i + 1 == len) {
            dst[out++] = c;
            continue;
        }
        const char e = src[++i];
        unsigned value = 0;
        // Cases that store their own result go on with the next character by continue; those that
        // collect a numeric code leave the switch by break and reach the code below that stores
        // value.
        switch (e) {
        case 'b': dst[out++] = '\b'; continue;
        case 'f': dst[out++] = '\f'; continue;
        case 'n': dst[out++] = '\n'; continue;
        case 'r': dst[out++] = '\r'; continue;
        case 't': dst[out++] = '\t'; continue;
        case 'x':
        case 'X': {
            int digits = 0;
            while (digits < 2 && i + 1 < len && hexDigit(src[i + 1]) >= 0) {
                value = value * 16 + unsigned(hexDigit(src[++i]));
                ++digits;
            }
            // Without a hexadecimal digit after it, the x stands for itself: \xg gives xg.
            if (digits == 0) {
                dst[out++] = e;
                continue;
            }
            break;
        }
        default:
            // The digits are decimal, not octal, and at most three are read: \065 is 65, the
            // letter A, \0651 gives A1, and \233 is code point 233, written as two bytes.
            if (e >= '0' && e <= '9') {
                value = unsigned(e - '0');
                for (int digits = 1; digits < 3 && i + 1 < len && src[i + 1] >= '0' && src[i + 1] <= '9'; ++digits)
                    value = value * 10 + unsigned(src[++i] - '0');
                break;
            }
            // Any other escaped character stands for itself, so a doubled backslash gives one and
            // \" gives the quote.
            dst[out++] = e;
            continue;
        }
        if (value == 0)
            break; // an escaped terminator ends the text
        if (value < 128)
            dst[out++] = char(value);
        else
            putCode(value);
    }
    dst[out] = '\0';
    return len;
}

// The answer is the length of the result without its terminator.
size_t CAD_StrEscapeAmpersand(const char* src, char* dst, size_t size)
{
    if (!dst || size == 0)
        return 0;
    // A text without an ampersand needs no change; its length is measured in dst because the copy
    // may have been cut.
    if (!src || !std::strchr(src, '&')) {
        CAD_StrCopy(dst, src, size);
        return std::strlen(dst);
    }
    const std::string_view in(src);
    size_t used = 0;
    size_t i = 0;
    while (i < in.size()) {
        const bool amp = in[i] == '&';
        const size_t n = amp ? 2 : PfTextCodec::CharLength(in, i);
        // An ampersand goes in as a pair or not at all, since half a pair would read as a single
        // one. With size 4, "ab&c" gives "ab".
        if (used + n + 1 > size)
            break;
        if (amp) {
            dst[used] = '&';
            dst[used + 1] = '&';
        } else {
            std::memcpy(dst + used, in.data() + i, n);
        }
        used += n;
        i += amp ? 1 : n;
    }
    dst[used] = '\0';
    return used;
}

size_t CAD_StrNormalizeName(const char* text, char* result, size_t size)
{
    if (!result || size == 0)
        return 0;
    std::string out;
    if (text) {
        // Digits count only once a letter has been kept, so a result never begins with one: "2nd
        // Floor-3" gives "ndfloor3". CAD_IsLetter takes every code point from 128 up as a letter,
        // so accented letters stay, and so do signs from that range.
        forEachChar(text, [&](size_t, size_t, char32_t cp) {
            const bool letter = CAD_IsLetter(int32_t(cp));
            const bool digit = CAD_IsDigit(int32_t(cp));
            if (letter || (digit && !out.empty())) {
                std::string ch;
                PfTextCodec::AppendUtf8(ch, PfTextCodec::ToLower(cp));
                // Answering false ends the walk, so the result is cut at this point and no shorter
                // character further on slips in after a gap.
                if (out.size() + ch.size() + 1 > size)
                    return false;
                out += ch;
            }
            return true;
        });
    }
    place(result, out.data(), out.size());
    return out.size();
}

bool CAD_IsExponentChar(int32_t c)
{
    c = normalizeChar(c);
    return c == 'e' || c == 'E';
}

bool CAD_StrIsSpace(int32_t c)
{
    c = normalizeChar(c);
    // The range from tab to carriage return takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool CAD_IsLetter(int32_t c)
{
    c = normalizeChar(c);
    // Everything from 128 up passes as a letter, which lets names in any script through without
    // tables, but also signs such as 0xD7.
    return c >= 128 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool CAD_IsDigit(int32_t c)
{
    c = normalizeChar(c);
    return c >= '0' && c <= '9';
}

bool CAD_IsLetterOrDigit(int32_t c)
{
    return CAD_IsLetter(c) || CAD_IsDigit(c);
}

bool CAD_IsIdentChar(int32_t c)
{
    return CAD_IsLetterOrDigit(c) || normalizeChar(c) == '_';
}

int32_t CAD_CharLower(int32_t c)
{
    c = normalizeChar(c);
    // Values outside one byte come back as they are; without this test the cast to char16_t would
    // change negative numbers and code points above 0xFFFF.
    if (c < 0 || c >= 256)
        return c;
    return int32_t(lowerLatin1(char16_t(c)));
}

void CAD_StrWideLower(char16_t* text, int count)
{
    if (!text)
        return;
    // A negative count runs to the terminator; any other handles exactly that many units, going on
    // past a terminator among them, so the array must really hold count units.
    for (size_t i = 0; count < 0 ? text[i] != u'\0' : i < size_t(count); ++i) {
        const char16_t c = text[i];
        // Half of a surrogate pair is no character by itself, so pairs are left unchanged.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const char32_t lower = PfTextCodec::ToLower(c);
        // The lower-case form must fit the one unit it replaces, because the array cannot grow;
        // otherwise the unit stays.
        if (lower <= 0xFFFF && !(lower >= 0xD800 && lower <= 0xDFFF))
            text[i] = char16_t(lower);
    }
}

// Returns the bytes stored without the terminator, after any cut to whole characters; 0 can mean
// an empty or null source as well as no buffer.
size_t CAD_StrFromWide(const char16_t* wide, char* text, size_t size)
{
    if (!text || size == 0)
        return 0;
    const std::string utf8 = wide ? PfTextCodec::Utf16ToUtf8(wide) : std::string();
    const size_t n = fitting(utf8, size - 1);
    place(text, utf8.data(), n);
    return n;
}

size_t CAD_StrToWide(const char* text, char16_t* wide, size_t count)
{
    if (!wide || count == 0)
        return 0;
    const std::u16string utf16 = text ? PfTextCodec::Utf8ToUtf16(text) : std::u16string();
    size_t n = std::min(utf16.size(), count - 1);
    // If the cut falls inside a surrogate pair, the high half is given up too, so the result never
    // ends in half a character.
    if (n > 0 && n < utf16.size() && utf16[n - 1] >= 0xD800 && utf16[n - 1] <= 0xDBFF)
        --n;
    std::copy_n(utf16.data(), n, wide);
    wide[n] = u'\0';
    return n;
}

size_t CAD_StrWideLength(const char16_t* wide)
{
    return wide ? std::char_traits<char16_t>::length(wide) : 0;
}

// Counts code points, not bytes; the unnamed second argument has no effect.
int CAD_StrCharCount(const char* text, int)
{
    if (!text)
        return 0;
    const std::size_t count = PfTextCodec::CodePointCount(std::string_view(text));
    return count > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(count);
}

// Texts of drawings from Windows with the default character set were written
// in the Western code page, which is what the default stands for here.
int CAD_StrCharsetCodePage(int charset)
{
    // A charset without an entry of its own takes 1252 like charset 1, so there is no failure
    // answer for a caller to test.
    switch (charset) {
    case 1: return 1252;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 1252;
    }
}

// --- Numbers, fixed fields, conversions and keywords ---------------------------------

namespace {

bool isBlankOrLineEnd(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

std::string withoutSpace(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (!isBlankOrLineEnd(c))
            out += c; // bytes of a multibyte character are never white space
    return out;
}

void trimTrailing(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && isBlankOrLineEnd(text[n - 1])) // a vertical tab is text, not white space, here
        --n;
    text[n] = '\0';
}

// A first check only: width characters take at least width bytes and a terminator, but multibyte
// text can need more, which the padding functions test again once the field is built. On failure
// the buffer is emptied, so no old content passes for the result.
bool fieldFits(int width, char* buffer, size_t size, KtStatus& status)
{
    if (!buffer || size < size_t(std::max(width, 0)) + 1) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        status = KtStatusMake(kIdsTooLongForCat, kMsgWarning);
        return false;
    }
    return true;
}

// The text of a fixed field (empty for null), the field's width and the
// text's length, both in characters.
struct FixedField {
    // Refers to the caller's text without copying it, so it must not outlive that text.
    std::string_view text;
    size_t width;
    size_t chars;
};

FixedField fixedField(const char* text, int width)
{
    const std::string_view s = text ? text : "";
    return {s, size_t(std::max(width, 0)), PfTextCodec::CodePointCount(s)};
}

} // namespace

// A buffer that is too short keeps the leading digits and the status is still OK, as CAD_StrCopy
// cuts without a warning: 1234 with size 3 gives "12".
KtStatus CAD_StrFromLong(int32_t value, char* buffer, size_t size)
{
    return CAD_StrCopy(buffer, std::to_string(value).c_str(), size);
}

KtStatus CAD_StrFromInt(int value, char* buffer, size_t size)
{
    return CAD_StrCopy(buffer, std::to_string(value).c_str(), size);
}

KtStatus CAD_StrFromIntRight(int value, int width, char* buffer, size_t size)
{
    const KtStatus truncating = KtStatusMake(kIdsTruncating, kMsgWarning);
    // The field and its terminator must fit; a buffer of width bytes would
    // keep all but the last digit and call it done.
    if (!buffer || width < 0 || size <= size_t(width))
        return truncating;
    // With width 5, 42 gets three blanks in front; with width 2, -123 keeps "-1" and the answer is
    // the truncation warning.
    std::string text = std::to_string(value);
    if (text.size() <= size_t(width)) {
        text.insert(0, size_t(width) - text.size(), ' ');
        CAD_StrCopy(buffer, text.c_str(), size);
        return KT_STATUS_OK;
    }
    CAD_StrCopy(buffer, text.substr(0, size_t(width)).c_str(), size);
    return truncating;
}

namespace {

// The picture characters shown for the control codes 1 to 31 (index 0 is
// unused: a text that starts with its terminator has no character), as the
// system's code-page conversion gives them when asked for glyphs.
constexpr char16_t kControlGlyphs[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char16_t kDeleteGlyph = 0x2302; // for 0x7F

} // namespace

// The answer 0 stands for a null or empty text and also for a first character above 0xFFFF, which
// a single UTF-16 unit cannot hold.
char16_t CAD_StrCharToWide(const char* text, int)
{
    if (!text || !*text)
        return 0;
    size_t len = 1;
    const char32_t c = PfTextCodec::DecodeAt(text, 0, len);
    if (c < 0x20)
        return kControlGlyphs[c];
    if (c == 0x7F)
        return kDeleteGlyph;
    return c > 0xFFFF ? 0 : char16_t(c);
}

size_t CAD_StrCharsToBytes(const char* text, size_t n, int)
{
    return text ? PfTextCodec::CharsToBytes(text, n) : 0;
}

int CAD_StrRemoveSpace(const char* source, char* target)
{
    if (!source || !target)
        return 1;
    // The result is built aside before it is stored, so source and target may be the same buffer;
    // target needs room for the source and its terminator.
    const std::string out = withoutSpace(source);
    std::memmove(target, out.c_str(), out.size() + 1); // never longer than the source
    return 1;
}

KtStatus CAD_StrConvert(uint32_t flags, int width, const char* source, char* target, size_t size)
{
    if (!target || size == 0)
        return KT_STATUS_OK;
    const char* src = source ? source : "";
    // One conversion is chosen, and the first flag that matches wins: 1 fills on the right, 4 on
    // the left, 0x10 removes white space, 0x200 makes an identifier. The helpers' statuses are not
    // passed on, so a text cut to the field still answers OK.
    if (flags & 1)
        CAD_StrPadFixed(src, width, target, size);
    else if (flags & 4)
        CAD_StrPadLeftFixed(src, width, target, size);
    else if (flags & 0x10)
        CAD_StrCopy(target, withoutSpace(src).c_str(), size);
    else if (flags & 0x200)
        CAD_StrToIdentifier(flags, src, target, size);
    else
        CAD_StrCopy(target, src, size);
    // Flag 8 works on top of the conversion chosen above; together with flag 1 it takes the
    // padding off again and leaves the text cut to width characters.
    if (flags & 8)
        trimTrailing(target);
    return KT_STATUS_OK;
}

bool CAD_StrToIdentifier(uint32_t flags, const char* source, char* target, size_t size)
{
    if (!target || size == 0)
        return true;
    const std::string_view s = source ? source : "";
    std::string out;
    for (size_t pos = 0; pos < s.size();) {
        if (out.size() >= size - 1)
            break;
        size_t len = 1;
        const char32_t c = PfTextCodec::DecodeAt(s, pos, len);
        const std::string_view bytes = s.substr(pos, len);
        pos += len;
        // Drops control codes and the block from U+2000 to U+2FFF, which holds typographic
        // punctuation, arrows and other symbols, before they could be escaped below.
        if (c < 32 || (c >= 128 && c <= 159) || (c >= 0x2000 && c <= 0x2FFF))
            continue;
        if (c < 128) {
            const char a = char(c);
            const bool alnum = (a >= '0' && a <= '9') || (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z');
            // Of the ASCII characters only these survive and the others vanish without a
            // substitute: "Wall 1/A" ends up as "WALL1A".
            if (alnum || a == '$' || a == '-' || a == '_')
                out += a;
            continue;
        }
        // Flag 0x400 keeps other characters as UTF-8. Without it each is written as an escape: é
        // becomes \U+00E9, seven bytes, and goes in whole or ends the text.
        if (flags & 0x400) {
            if (out.size() + bytes.size() > size - 1)
                break;
            out += bytes;
            continue;
        }
        char escape[16];
        std::snprintf(escape, sizeof escape, "\\U+%04X", unsigned(c));
        if (out.size() + std::strlen(escape) > size - 1)
            break;
        out += escape;
    }
    // The escapes are already in upper case, so this changes only the letters that were kept.
    out = PfTextCodec::MakeUpper(out);
    CAD_StrCopy(target, out.c_str(), size);
    return true;
}

bool CAD_StrDoubleQuotes(const char* source, char* target, size_t size)
{
    if (!target || size == 0)
        return true;
    const std::string_view s = source ? source : "";
    std::string out;
    for (size_t pos = 0; pos < s.size();) {
        const size_t len = PfTextCodec::CharLength(s, pos);
        const bool quote = s[pos] == '"';
        const size_t need = quote ? 2 : len;
        // A doubled quote goes in whole or ends the text, so a cut never leaves half a pair. The
        // three characters a"b need a size of 5.
        if (out.size() + need + 1 > size)
            break;
        if (quote)
            out += "\"\"";
        else
            out += s.substr(pos, len);
        pos += len;
    }
    std::memcpy(target, out.c_str(), out.size() + 1);
    return true;
}

bool CAD_StrFlattenLines(const char* source, char* target, size_t size)
{
    if (!target || size == 0)
        return true;
    const std::string_view s = source ? source : "";
    // Holds back five bytes for the three dots, the terminator and one spare, so size 20 keeps up
    // to 15 bytes of text. The dots are added even when nothing was cut; with size 5 or less they
    // are all there is.
    std::string out(size > 5 ? PfTextCodec::CutToBytes(s, size - 5) : std::string_view());
    out += "...";
    // Each of these characters becomes its own blank, so a CR LF pair leaves two.
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r')
            c = ' ';
    CAD_StrCopy(target, out.c_str(), size);
    return true;
}

KtStatus CAD_StrPadFixed(const char* text, int width, char* buffer, size_t size)
{
    KtStatus status = KT_STATUS_OK;
    if (!fieldFits(width, buffer, size, status))
        return status;
    // width counts characters while size counts bytes: "é" in a field of 3 gets two blanks and
    // takes four bytes and the terminator.
    const auto [s, w, chars] = fixedField(text, width);
    std::string out(s.substr(0, PfTextCodec::CharsToBytes(s, w)));
    if (chars > w)
        status = KtStatusMake(kIdsTruncating, kMsgWarning);
    else
        out.append(w - chars, ' ');
    // fieldFits allowed one byte for each character, so a field with multibyte text can still be
    // too long for the buffer here.
    if (out.size() + 1 > size) {
        out = std::string(PfTextCodec::CutToBytes(out, size - 1));
        status = KtStatusMake(kIdsTruncating, kMsgWarning);
    }
    CAD_StrCopy(buffer, out.c_str(), size);
    return status;
}

KtStatus CAD_StrPadLeftFixed(const char* text, int width, char* buffer, size_t size)
{
    KtStatus status = KT_STATUS_OK;
    if (!fieldFits(width, buffer, size, status))
        return status;
    const auto [s, w, chars] = fixedField(text, width);
    std::string out;
    if (chars < w)
        out.assign(w - chars, ' ');
    else if (chars > w)
        status = KtStatusMake(kIdsTruncating, kMsgWarning); // kept whole: a cut number would mislead
    out += s;
    // A text wider than the field is stored whole while the buffer has room: "12345" with width 3
    // and size 10 stays "12345" and only the status warns. Past the buffer's end CAD_StrCopy drops
    // the last characters.
    if (out.size() + 1 > size)
        status = KtStatusMake(kIdsTruncating, kMsgWarning);
    CAD_StrCopy(buffer, out.c_str(), size);
    return status;
}

// Tries the alternatives between '|' from left to right. A '*' marks the shortest accepted form:
// once all before it has matched, the rest of the token is not looked at, so "sho*rt" takes "sho",
// "short" and "shovel". With kGramKeyExact the star is an ordinary character. An empty alternative
// matches any token unless exact is asked for.
bool CAD_StrMatchKeyword(uint32_t flags, std::u32string_view token, std::string_view pattern)
{
    if (token.size() > KtGrammar::kMaxToken)
        token = token.substr(0, KtGrammar::kMaxToken);
    const bool fold = !CAD_StrCaseSensitive(flags);
    const bool exact = (flags & kGramKeyExact) != 0;
    size_t pos = 0;
    for (;;) {
        // One alternative, from pos to the next '|' or the end.
        size_t i = 0;
        bool differs = false;
        // After a difference the loop still decodes up to the next '|', so that pos reaches the
        // start of the next alternative.
        while (pos < pattern.size() && pattern[pos] != '|') {
            size_t len = 1;
            const char32_t p = PfTextCodec::DecodeAt(pattern, pos, len);
            if (!differs) {
                if (p == U'*' && !exact)
                    return true;
                const char32_t t = i < token.size() ? token[i] : 0;
                // A token that ends before the alternative or its star counts as different, so
                // "sh" does not match "sho*rt".
                if (i >= token.size() || (fold ? PfTextCodec::ToLower(t) != PfTextCodec::ToLower(p) : t != p))
                    differs = true;
                ++i;
            }
            pos += len;
        }
        if (!differs)
            return !exact || i == token.size(); // exact: a longer token fails the whole match
        if (pos >= pattern.size())
            return false;
        ++pos; // past '|'
    }
}

bool CAD_StrMatchKeyword(uint32_t flags, const char* text, const char* pattern)
{
    if (!text || !pattern)
        return false;
    return CAD_StrMatchKeyword(flags, PfTextCodec::Utf8ToUtf32(text), pattern);
}

// Accepts letters with at most one '*' in each alternative, never in first place: "sho*rt|hid*den"
// passes, while "*x", "a||b" and a pattern with a blank fail. An empty text passes, null does not.
bool CAD_StrIsKeywordPattern(const char* text)
{
    if (!text)
        return false;
    const std::u32string p = PfTextCodec::Utf8ToUtf32(text);
    if (p.empty())
        return true;
    size_t start = 0;
    while (true) {
        size_t end = p.find(U'|', start);
        if (end == std::u32string::npos)
            end = p.size();
        if (end == start || !CAD_IsLetter(int32_t(p[start])))
            return false; // empty alternative (doubled or trailing '|') or no letter first
        int stars = 0;
        for (size_t i = start + 1; i < end; ++i) {
            if (p[i] == U'*')
                ++stars;
            else if (!CAD_IsLetter(int32_t(p[i])))
                return false;
        }
        if (stars > 1)
            return false;
        if (end == p.size())
            return true;
        // After a trailing '|' start equals the size of the pattern; the next round then finds end
        // == start and rejects it before p[start] is read.
        start = end + 1;
    }
}
