// String functions never write past the buffer size, never split a UTF-8 character, and give the statuses callers test.
#include "core/util/CAD_Str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/kt2/KtTestApp.h"

namespace {

// Runs the string functions on small buffers and tables of literals, checking the text left behind
// together with the returned status, count or pointer. Sizes include the terminator, in bytes for
// UTF-8 text and in 16-bit units for wide text, so a size of 6 leaves room for 5. Where a bounded
// call could write too far, the buffer is a Guarded one, whose bytes behind the given size are
// checked afterwards. The expected counts differ in meaning between functions, so they are part of
// what callers rely on.
constexpr KtStatus kBadCopyTarget = (9096u << 16) | 0x9820;
// Appending a single character to a null buffer gives this status too.
constexpr KtStatus kBadCatTarget = (9095u << 16) | 0x9820;
// Given when the text already in the buffer is longer than the size allows. A source that does not
// fit is only cut, and that still counts as KT_STATUS_OK.
constexpr KtStatus kTooLongForCat = (9108u << 16) | 0x9820;

// A buffer with guard bytes after the size a function is given.
struct Guarded {
    char bytes[32];
    // The initial text is copied with its terminator over the fill, so it may have at most 31
    // bytes.
    explicit Guarded(const char* initial = "")
    {
        std::memset(bytes, 'Z', sizeof bytes);
        std::memcpy(bytes, initial, std::strlen(initial) + 1);
    }
    // The size must also cover the initial text, or that text itself counts as damage. Keep 'Z'
    // out of the texts written, since it looks like the fill.
    bool GuardIntact(size_t size) const
    {
        for (size_t i = size; i < sizeof bytes; ++i)
            if (bytes[i] != 'Z')
                return false;
        return true;
    }
};

TEST(CAD_Str, CopyCutsAtTheLimitWithoutSplittingACharacter)
{
    // With size 6, five bytes of "abcd\xC3\xA9xyz" would end on the lead byte \xC3, so the cut
    // moves back to "abcd". The three-byte character after "ab" needs size 6: 2 + 3 + 1.
    const struct {
        const char* name;
        const char* src;
        size_t size;
        const char* expected;
    } cases[] = {
        {"fits exactly", "hello", 6, "hello"},
        {"ten bytes into six", "0123456789", 6, "01234"},
        {"two-byte character across the cut", "abcd\xC3\xA9xyz", 6, "abcd"},
        {"three-byte character across the cut", "ab\xE2\x82\xAC", 5, "ab"},
        {"character ends at the cut", "ab\xE2\x82\xAC", 6, "ab\xE2\x82\xAC"},
        {"null source", nullptr, 6, ""},
        {"one byte holds only the terminator", "abc", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded buf;
        EXPECT_EQ(CAD_StrCopy(buf.bytes, c.src, c.size), KT_STATUS_OK);
        EXPECT_STREQ(buf.bytes, c.expected);
        EXPECT_TRUE(buf.GuardIntact(c.size));
    }
    char one[1];
    EXPECT_EQ(CAD_StrCopy(nullptr, "x", 4), kBadCopyTarget);
    // Size 0 has no room even for the terminator, so it is refused like a null buffer.
    EXPECT_EQ(CAD_StrCopy(one, "x", 0), kBadCopyTarget);
}

TEST(CAD_Str, CatAndAppendCharAtTheLimit)
{
    // The size is that of the whole buffer, not of the free part: "ab" in a buffer of 5 can take
    // two more bytes. A two-byte character after "abc" would need 6 and is left out whole.
    const struct {
        const char* name;
        const char* dst;
        const char* src;
        size_t size;
        KtStatus status;
        const char* expected;
    } cases[] = {
        {"appends", "ab", "cd", 8, KT_STATUS_OK, "abcd"},
        {"cut to size - 1", "ab", "cdefgh", 5, KT_STATUS_OK, "abcd"},
        {"cut before a whole character", "ab", "c\xC3\xA9", 5, KT_STATUS_OK, "abc"},
        {"full buffer is unchanged", "abcd", "x", 5, KT_STATUS_OK, "abcd"},
        {"longer than the buffer", "abcdef", "x", 5, kTooLongForCat, "abcdef"},
        {"null source", "ab", nullptr, 5, KT_STATUS_OK, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded buf(c.dst);
        EXPECT_EQ(CAD_StrCat(buf.bytes, c.src, c.size), c.status);
        EXPECT_STREQ(buf.bytes, c.expected);
        // In the too-long case "abcdef" fills 7 bytes although the size is 5, so the check has to
        // start at byte 7.
        EXPECT_TRUE(buf.GuardIntact(std::max(c.size, std::strlen(c.dst) + 1)));
    }
    EXPECT_EQ(CAD_StrCat(nullptr, "x", 5), kBadCatTarget);

    Guarded buf("abc");
    EXPECT_EQ(CAD_StrAppendChar(buf.bytes, 'd', 5), KT_STATUS_OK);
    EXPECT_STREQ(buf.bytes, "abcd");
    // A character without room is dropped with KT_STATUS_OK, so the status does not tell a caller
    // whether it was added.
    EXPECT_EQ(CAD_StrAppendChar(buf.bytes, 'e', 5), KT_STATUS_OK); // only the terminator's byte is free
    EXPECT_STREQ(buf.bytes, "abcd");
    Guarded two("ab");
    EXPECT_EQ(CAD_StrAppendChar(two.bytes, 0xE9, 5), KT_STATUS_OK); // é needs two bytes and the terminator
    EXPECT_STREQ(two.bytes, "ab\xC3\xA9");
    EXPECT_EQ(CAD_StrAppendChar(two.bytes, 'x', 5), KT_STATUS_OK);
    EXPECT_STREQ(two.bytes, "ab\xC3\xA9");
    EXPECT_TRUE(two.GuardIntact(5));
    EXPECT_EQ(CAD_StrAppendChar(nullptr, 'x', 5), kBadCatTarget);
}

TEST(CAD_Str, WideCopyKeepsSurrogatePairsWhole)
{
    const char16_t src[] = u"ab\U0001F33Fc"; // a, b, a pair, c
    char16_t dst[8];
    // Three units fit beside the terminator, and the third would be the first half of the pair, so
    // the copy stops after "ab". Size 5 holds the pair but not the "c".
    EXPECT_EQ(CAD_StrWideCopy(dst, src, 4), KT_STATUS_OK);
    EXPECT_EQ(std::u16string(dst), u"ab");
    EXPECT_EQ(CAD_StrWideCopy(dst, src, 5), KT_STATUS_OK);
    EXPECT_EQ(std::u16string(dst), u"ab\U0001F33F");
    EXPECT_EQ(CAD_StrWideCopy(nullptr, src, 5), kBadCopyTarget);
}

class CAD_StrCompareTest : public KtUtilTest {};

TEST_F(CAD_StrCompareTest, TestsAndCaseRules)
{
    // The test is a value and kStrCmpCase a bit added to it. With case on, letters are still
    // compared first and case only breaks a tie, lower before upper, the reverse of ASCII order. A
    // null text gives false even for kStrCmpNe, so false there does not mean that the texts are
    // equal.
    const struct {
        const char* name;
        const char* a;
        unsigned flags;
        const char* b;
        bool expected;
    } cases[] = {
        {"abc less than ABD ignoring case", "abc", kStrCmpLt, "ABD", true},
        {"equal ignoring case", "Rose", kStrCmpEq, "rOSE", true},
        {"not equal with case", "Rose", kStrCmpEq | kStrCmpCase, "rose", false},
        {"lower case sorts first", "rose", kStrCmpLt | kStrCmpCase, "Rose", true},
        {"letters decide before case", "abc", kStrCmpLt | kStrCmpCase, "ABD", true},
        {"accented letters ignore case", "\xC3\xA9t\xC3\xA9", kStrCmpEq, "\xC3\x89T\xC3\x89", true},
        {"greater or equal", "b", kStrCmpGe, "a", true},
        {"less or equal on equal", "a", kStrCmpLe, "A", true},
        {"not equal", "a", kStrCmpNe, "b", true},
        {"greater", "a", kStrCmpGt, "b", false},
        {"unknown test", "a", 7, "a", false},
        {"test 0", "a", 0, "a", false},
        {"null first", nullptr, kStrCmpEq, "a", false},
        {"null second", "a", kStrCmpNe, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CAD_StrCompare(c.a, c.flags, c.b), c.expected);
    }

    // The settings decide case where the flags defer to them; without the
    // settings store their defaults hold (the store's own tests change them).
    EXPECT_FALSE(CAD_StrCompare("A", kStrCmpEq | kStrCmpMacroCase, "a")); // default: sensitive
    EXPECT_TRUE(CAD_StrCompare("A", kStrCmpEq | kStrCmpDataCase, "a"));   // default: insensitive
    EXPECT_TRUE(CAD_StrCompare("A", kStrCmpEq | kStrCmpDataCase | kStrCmpCase, "a")); // the setting, not 0x100

    EXPECT_TRUE(CAD_StrWideCompare(u"\u00C0BC", kStrCmpEq, u"\u00E0bc"));
    EXPECT_FALSE(CAD_StrWideCompare(u"\u00C0BC", kStrCmpEq | kStrCmpCase, u"\u00E0bc"));
    EXPECT_FALSE(CAD_StrWideCompare(u"ab", kStrCmpEq, u"abc"));
}

TEST(CAD_Str, SearchAndSplit)
{
    size_t pos = 99;
    // The third argument is which occurrence to find, counted from 1: the second comma is at byte
    // 3. Occurrence 0 and one past the last both fail.
    EXPECT_TRUE(CAD_StrFindChar("a,b,c", ',', 2, &pos));
    EXPECT_EQ(pos, 3u);
    EXPECT_FALSE(CAD_StrFindChar("a,b", ',', 4, &pos));
    EXPECT_FALSE(CAD_StrFindChar("abc", ',', 0, &pos));

    // The three-byte character stands at bytes 1 and 5, with "y" at 4 between them, so the first
    // and last searches must give different places.
    const char* text = "x\xE2\x82\xAC" "y\xE2\x82\xAC";
    EXPECT_EQ(CAD_StrFindCharMB(text, 0x20AC), text + 1);
    EXPECT_EQ(CAD_StrFindLastChar(text, 0x20AC), text + 5);
    EXPECT_EQ(CAD_StrFindCharMB(text, 'z'), nullptr);
    // A byte inside a character is not found as a character.
    EXPECT_EQ(CAD_StrFindCharMB(text, 0x82), nullptr);

    char list[] = "a|bc|d";
    // Separators are overwritten with terminators in place, and the result points at the last
    // terminator. A caller can step from piece to piece until it gets there.
    char* end = CAD_StrSplitAt(list, '|');
    EXPECT_STREQ(list, "a");
    EXPECT_STREQ(list + 2, "bc");
    EXPECT_STREQ(list + 5, "d");
    EXPECT_EQ(end, list + 6);
    // The literal is in two parts because "b" is a hex digit and would be read into the \xAC
    // escape.
    char wide[] = "a\xE2\x82\xAC" "b";
    // A three-byte separator shrinks to one terminator, so the text behind it moves down: "b" goes
    // from byte 4 to 2 and the end from 5 to 3.
    end = CAD_StrSplitAt(wide, 0x20AC);
    EXPECT_STREQ(wide, "a");
    EXPECT_STREQ(wide + 2, "b");
    EXPECT_EQ(end, wide + 3);
}

TEST(CAD_Str, CsvFieldsAndLines)
{
    const char* line = "a,\"b,c\",d\r\n";
    char field[16];
    // The position is that of the comma before the field. The result is where the field ended,
    // here the comma at 7 after the closing quote, and can be passed straight back in.
    size_t next = CAD_StrGetCsvField(line, 1, "def", field, sizeof field);
    EXPECT_STREQ(field, "b,c");
    EXPECT_EQ(next, 7u);
    next = CAD_StrGetCsvField(line, next, "def", field, sizeof field);
    EXPECT_STREQ(field, "d");
    EXPECT_EQ(next, 9u);
    // Position 9 is the line end. A result of 0 means that there was no field and the default was
    // copied, which is what ends a loop over the fields.
    EXPECT_EQ(CAD_StrGetCsvField(line, next, "def", field, sizeof field), 0u);
    EXPECT_STREQ(field, "def");
    EXPECT_EQ(CAD_StrGetCsvField("a,", 1, "def", field, sizeof field), 0u);
    EXPECT_STREQ(field, "def");
    EXPECT_EQ(CAD_StrGetCsvField("a", 50, nullptr, field, sizeof field), 0u); // past the end
    EXPECT_STREQ(field, "");
    EXPECT_EQ(CAD_StrGetCsvField("a,\"open\r\n", 1, "def", field, sizeof field), 7u); // quote never closed
    EXPECT_STREQ(field, "open");
    Guarded small;
    // Only the copied text is cut; the result still passes the whole field, so a short buffer does
    // not shift the fields after it.
    EXPECT_EQ(CAD_StrGetCsvField("abcdefgh", 0, "", small.bytes, 4), 8u);
    EXPECT_STREQ(small.bytes, "abc");
    EXPECT_TRUE(small.GuardIntact(4));

    // A line too long for the buffer breaks after its last blank, which stays on the line: "hello
    // " leaves "world again" from byte 6. Without a blank it takes size - 2 bytes, or fewer if
    // that would split a character: 4 bytes of "abc\xC3\xA9" end inside it, so 3 are taken.
    const struct {
        const char* name;
        const char* text;
        size_t size;
        const char* line;
        ptrdiff_t rest; // offset of the result, -1 for null
    } lines[] = {
        {"line feed, carriage return dropped", "first\r\nsecond", 16, "first", 7},
        {"last line fits", "second", 16, "second", -1},
        {"broken after the last blank", "hello world again", 12, "hello ", 6},
        {"no blank: size - 2 bytes", "abcdefghij", 6, "abcd", 4},
        {"no blank, not inside a character", "abc\xC3\xA9" "fgh", 6, "abc", 3},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.name);
        Guarded buf;
        const char* rest = CAD_StrNextLine(c.text, buf.bytes, c.size);
        EXPECT_STREQ(buf.bytes, c.line);
        EXPECT_EQ(rest ? rest - c.text : -1, c.rest);
        EXPECT_TRUE(buf.GuardIntact(c.size));
    }
}

TEST(CAD_Str, LineEndsAndTrimming)
{
    Guarded room("a\nb\n");
    // Two added carriage returns turn 4 bytes into 6, so 7 with the terminator is the smallest
    // size that works.
    EXPECT_TRUE(CAD_StrLfToCrLf(room.bytes, 7));
    EXPECT_STREQ(room.bytes, "a\r\nb\r\n");
    Guarded tight("a\nb\n");
    // One byte less leaves the text partly converted: the first line end is changed, the second is
    // not, and false reports it.
    EXPECT_FALSE(CAD_StrLfToCrLf(tight.bytes, 6));
    EXPECT_STREQ(tight.bytes, "a\r\nb\n");
    EXPECT_TRUE(tight.GuardIntact(6));

    Guarded expand("a\r\nb\n");
    // The existing \r\n stays as it is; only the lone \n gets a carriage return.
    EXPECT_TRUE(CAD_StrExpandNewlines(expand.bytes, 8));
    EXPECT_STREQ(expand.bytes, "a\r\nb\r\n");
    Guarded noRoom("a\nb\n");
    // The result is true even though nothing was changed, so it does not tell whether the newlines
    // were expanded.
    EXPECT_TRUE(CAD_StrExpandNewlines(noRoom.bytes, 6)); // all or nothing
    EXPECT_STREQ(noRoom.bytes, "a\nb\n");

    char crlf[] = "a\r\nb\r";
    // Carriage returns are removed wherever they stand, so the lone one at the end goes without
    // becoming a newline.
    CAD_StrCrLfToLf(crlf);
    EXPECT_STREQ(crlf, "a\nb");

    const struct {
        const char* text;
        unsigned flags;
        const char* expected;
    } trims[] = {
        {"  ab", kStrTrimLeft, "ab"},
        {"  ab \t\r\n", kStrTrimRight, "  ab"},
        {"\v ab \f", kStrTrimLeft | kStrTrimRight, "ab"},
        {" \t ", kStrTrimLeft | kStrTrimRight, ""},
    };
    for (const auto& t : trims) {
        SCOPED_TRACE(t.text);
        char buf[32];
        std::strcpy(buf, t.text);
        CAD_StrTrim(buf, t.flags);
        EXPECT_STREQ(buf, t.expected);
    }
    char right[] = "ab \t\n\f\r";
    CAD_StrTrimRight(right);
    EXPECT_STREQ(right, "ab");
}

TEST(CAD_Str, EscapesRoundTripAndStayInBounds)
{
    char out[32];
    // The count includes the terminator: 11 bytes of text and 1 more. The backslash itself is
    // written singly, and the trailing one reads back as a backslash.
    EXPECT_EQ(CAD_StrEscape("a\tb\n\x01\\", out, sizeof out), 12u);
    EXPECT_STREQ(out, "a\\tb\\n\\x01\\");
    char back[32];
    CAD_StrUnescape(out, back);
    EXPECT_STREQ(back, "a\tb\n\x01\\");

    // An escape or a character that does not fit whole is left out.
    Guarded cut;
    // "ab" would need 4 more bytes for \x01 and one for the terminator, 7 in all, so with size 5
    // the escape is dropped whole.
    EXPECT_EQ(CAD_StrEscape("ab\x01", cut.bytes, 5), 3u);
    EXPECT_STREQ(cut.bytes, "ab");
    EXPECT_TRUE(cut.GuardIntact(5));
    EXPECT_EQ(CAD_StrEscape("a\xC3\xA9", cut.bytes, 3), 2u);
    EXPECT_STREQ(cut.bytes, "a");

    // Three digits are a decimal character code: "\065" is 65, "A", and "\233" is 233, stored as
    // two UTF-8 bytes. One hex digit is enough after \x, and an unknown escape such as "\q" loses
    // its backslash. "\0" writes a terminator, which hides the "b" after it.
    const struct {
        const char* src;
        const char* expected;
    } unescapes[] = {
        {"\\x41", "A"}, {"\\065", "A"}, {"\\b\\f\\r", "\b\f\r"}, {"\\q\\\\", "q\\"},
        {"\\x4g", "\x04g"}, {"\\233", "\xC3\xA9"}, {"end\\", "end\\"}, {"a\\0b", "a"},
    };
    for (const auto& u : unescapes) {
        SCOPED_TRACE(u.src);
        char buf[32];
        // The result counts the source bytes read, not the bytes written: 4 for "\x41", though one
        // character comes out.
        EXPECT_EQ(CAD_StrUnescape(u.src, buf), std::strlen(u.src));
        EXPECT_STREQ(buf, u.expected);
    }
    char inPlace[] = "x\\x41\\233";
    // Source and target may be the same buffer; the escapes here shrink as they are read, "\233"
    // from four bytes to two, so writing stays behind reading.
    CAD_StrUnescape(inPlace, inPlace);
    EXPECT_STREQ(inPlace, "xA\xC3\xA9");

    // Unlike CAD_StrEscape, this count leaves out the terminator: "Save && Exit" has 12 bytes.
    EXPECT_EQ(CAD_StrEscapeAmpersand("Save & Exit", out, sizeof out), 12u);
    EXPECT_STREQ(out, "Save && Exit");
    Guarded amp;
    EXPECT_EQ(CAD_StrEscapeAmpersand("ab&c", amp.bytes, 4), 2u); // "&&" does not fit whole
    EXPECT_STREQ(amp.bytes, "ab");
    EXPECT_TRUE(amp.GuardIntact(4));
    EXPECT_EQ(CAD_StrEscapeAmpersand("plain text", amp.bytes, 6), 5u);
    EXPECT_STREQ(amp.bytes, "plain");
}

TEST(CAD_Str, NamesAndCharacters)
{
    char name[16];
    // Digits are dropped only before the first letter, so "12" goes and "3" stays. Blanks and
    // punctuation go everywhere, and a name without letters, such as "42 !", becomes empty.
    EXPECT_EQ(CAD_StrNormalizeName("12 Rose-Bush 3", name, sizeof name), 9u);
    EXPECT_STREQ(name, "rosebush3");
    EXPECT_EQ(CAD_StrNormalizeName("\xC3\x89t\xC3\xA9 1", name, sizeof name), 6u);
    EXPECT_STREQ(name, "\xC3\xA9t\xC3\xA9" "1");
    EXPECT_EQ(CAD_StrNormalizeName("42 !", name, sizeof name), 0u);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(CAD_StrNormalizeName("abcdef", name, 4), 3u);

    // Codes above 127 are read as Latin-1. -61 is what byte 0xC3 becomes in a signed char, and it
    // must be classed like 195, a letter, so plain char values can be passed.
    const struct {
        int c;
        bool space, letter, digit, ident, exponent;
    } chars[] = {
        {'a', false, true, false, true, false},   {'E', false, true, false, true, true},
        {'7', false, false, true, true, false},   {'_', false, false, false, true, false},
        {'\v', true, false, false, false, false}, {' ', true, false, false, false, false},
        {0xE9, false, true, false, true, false},  {-61, false, true, false, true, false},
        {'-', false, false, false, false, false},
    };
    for (const auto& c : chars) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(CAD_StrIsSpace(c.c), c.space);
        EXPECT_EQ(CAD_IsLetter(c.c), c.letter);
        EXPECT_EQ(CAD_IsDigit(c.c), c.digit);
        EXPECT_EQ(CAD_IsLetterOrDigit(c.c), c.letter || c.digit);
        EXPECT_EQ(CAD_IsIdentChar(c.c), c.ident);
        EXPECT_EQ(CAD_IsExponentChar(c.c), c.exponent);
    }
    EXPECT_EQ(CAD_CharLower('Q'), 'q');
    EXPECT_EQ(CAD_CharLower(0xC9), 0xE9);
    EXPECT_EQ(CAD_CharLower(0xD7), 0xD7); // the multiplication sign has no case
    EXPECT_EQ(CAD_CharLower(0x100), 0x100);
    char16_t wide[] = u"AB\u00C9\u0416";
    // The count limits the change to the first two characters; -1 goes on to the terminator and
    // also reaches the Cyrillic letter.
    CAD_StrWideLower(wide, 2);
    EXPECT_EQ(std::u16string(wide), u"ab\u00C9\u0416");
    CAD_StrWideLower(wide, -1);
    EXPECT_EQ(std::u16string(wide), u"ab\u00E9\u0436");
}

TEST(CAD_Str, CharactersAreCountedByCodePoint)
{
    struct Case {
        const char* text;
        int count;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9t\xC3\xA9", 3},                 // two-byte characters
        {"\xE6\x97\xA5\xE6\x9C\xAC", 2},         // three-byte characters
        {"a\xF0\x9F\x8C\xBF", 2},                 // a four-byte character
        {"\xFF\xFEz", 3},                          // stray bytes count one each
        {"ab\0cd", 2},                              // the count ends at the terminator
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAD_StrCharCount(c.text, 1252), c.count) << c.text;
        EXPECT_EQ(CAD_StrCharCount(c.text, 932), c.count) << c.text << ": whatever the code page";
    }
    EXPECT_EQ(CAD_StrCharCount(nullptr, 1252), 0);
}

TEST(CAD_Str, WideConversionsCutWholeCharacters)
{
    char16_t wide[8];
    EXPECT_EQ(CAD_StrToWide("a\xC3\xA9\xF0\x9F\x8C\xBF", wide, 8), 4u);
    EXPECT_EQ(std::u16string(wide), u"a\u00E9\U0001F33F");
    EXPECT_EQ(CAD_StrToWide("a\xC3\xA9\xF0\x9F\x8C\xBF", wide, 4), 2u); // the pair does not fit
    EXPECT_EQ(CAD_StrWideLength(wide), 2u);
    EXPECT_EQ(CAD_StrWideLength(nullptr), 0u);

    Guarded text;
    EXPECT_EQ(CAD_StrFromWide(u"a\u00E9\u20AC", text.bytes, 7), 6u);
    EXPECT_STREQ(text.bytes, "a\xC3\xA9\xE2\x82\xAC");
    Guarded cut;
    // The full text takes 1 + 2 + 3 bytes and a terminator, 7 in all. With 6 the last character is
    // left out whole.
    EXPECT_EQ(CAD_StrFromWide(u"a\u00E9\u20AC", cut.bytes, 6), 3u);
    EXPECT_STREQ(cut.bytes, "a\xC3\xA9");
    EXPECT_TRUE(cut.GuardIntact(6));
    EXPECT_EQ(CAD_StrFromWide(nullptr, text.bytes, 6), 0u);
    EXPECT_STREQ(text.bytes, "");
    EXPECT_EQ(CAD_StrLength(nullptr), 0u);

    EXPECT_EQ(CAD_StrCharsetCodePage(128), 932);
    EXPECT_EQ(CAD_StrCharsetCodePage(204), 1251);
    EXPECT_EQ(CAD_StrCharsetCodePage(238), 1250);
    EXPECT_EQ(CAD_StrCharsetCodePage(0), 1252);
}

} // namespace
