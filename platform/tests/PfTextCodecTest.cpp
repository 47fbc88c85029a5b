// Text conversion: UTF-8 <-> Windows-1252 and UTF-16LE, invalid input replaced, cuts on character boundaries, case.
#include "platform/PfTextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace PfTextCodec;

std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s.push_back(static_cast<char>(v));
    return s;
}

TEST(PfTextCodec, Windows1252FullTableRoundTrips)
{
    // Every byte decodes to something that encodes back to the same byte.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        std::string one(1, static_cast<char>(b));
        std::string utf8 = Windows1252ToUtf8(one);
        EXPECT_TRUE(IsValidUtf8(utf8));
        bool lossy = false;
        EXPECT_EQ(Utf8ToWindows1252(utf8, &lossy), one);
        EXPECT_FALSE(lossy);
    }
    struct Case {
        int byte;
        const char* utf8;
    } cases[] = {
        {0x80, "\u20AC"}, {0x85, "\u2026"}, {0x8A, "\u0160"}, {0x92, "\u2019"},
        {0x96, "\u2013"}, {0x9F, "\u0178"}, {0xE9, "\u00E9"}, {0xA0, "\u00A0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(Windows1252ToUtf8(Bytes({c.byte})), c.utf8);
    }
}

TEST(PfTextCodec, UnmappableAndInvalidBecomeQuestionMark)
{
    bool lossy = false;
    EXPECT_EQ(Utf8ToWindows1252("Pav\u00E8 \u4E2D \U0001F600", &lossy), Bytes({'P', 'a', 'v', 0xE8, ' ', '?', ' ', '?'}));
    EXPECT_TRUE(lossy);
    lossy = false;
    EXPECT_EQ(Utf8ToWindows1252(Bytes({'a', 0xC3}), &lossy), "a?"); // truncated sequence
    EXPECT_TRUE(lossy);
}

TEST(PfTextCodec, Utf16SurrogatePairsAndLittleEndianBytes)
{
    const std::string text = "A\u00E9\u20AC\U0001F600";
    std::u16string u = Utf8ToUtf16(text);
    EXPECT_EQ(u, (std::u16string{u'A', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(u), text);

    std::vector<std::uint8_t> le = Utf8ToUtf16LE(text);
    EXPECT_EQ(le, (std::vector<std::uint8_t>{0x41, 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(Utf16LEToUtf8(le), text);
}

TEST(PfTextCodec, InvalidUtf16BecomesReplacement)
{
    struct Case {
        const char* name;
        std::u16string in;
        std::string out;
    } cases[] = {
        {"lone high", {u'a', 0xD800, u'b'}, "a\uFFFDb"},
        {"lone low", {0xDC00}, "\uFFFD"},
        {"high at end", {u'x', 0xDBFF}, "x\uFFFD"},
        {"two highs", {0xD800, 0xD800, 0xDC00}, "\uFFFD\U00010000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16ToUtf8(c.in), c.out);
    }
    // An odd byte count: the last byte is not read as half a unit.
    std::vector<std::uint8_t> odd{0x41, 0x00, 0x42};
    EXPECT_EQ(Utf16LEToUtf8(odd), "A\uFFFD");
}

TEST(PfTextCodec, InvalidUtf8IsReplacedPerMaximalSequence)
{
    struct Case {
        const char* name;
        std::string in;
        std::string valid;
        std::size_t count;
    } cases[] = {
        {"stray continuation", Bytes({'a', 0x80, 'b'}), "a\uFFFDb", 3},
        {"truncated three-byte", Bytes({0xE2, 0x82}), "\uFFFD", 1},
        {"truncated then ascii", Bytes({0xE2, 0x82, 'x'}), "\uFFFDx", 2},
        {"overlong slash", Bytes({0xC0, 0xAF}), "\uFFFD\uFFFD", 2},
        {"overlong three-byte", Bytes({0xE0, 0x80, 0x80}), "\uFFFD\uFFFD\uFFFD", 3},
        {"surrogate encoded", Bytes({0xED, 0xA0, 0x80}), "\uFFFD\uFFFD\uFFFD", 3},
        {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), "\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"F5 lead", Bytes({0xF5}), "\uFFFD", 1},
        {"real replacement char", "\uFFFD", "\uFFFD", 1},
        {"valid mix", "a\u00E9\u20AC\U0001F600", "a\u00E9\u20AC\U0001F600", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeValidUtf8(c.in), c.valid);
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.valid);
        EXPECT_EQ(CodePointCount(c.in), c.count);
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(c.in)), c.valid);
    }
}

TEST(PfTextCodec, CharLengthAndCutsKeepCharactersWhole)
{
    const std::string text = "a\u00E9\u20AC\U0001F600"; // 1 + 2 + 3 + 4 bytes
    EXPECT_EQ(CharLength(text, 0), 1u);
    EXPECT_EQ(CharLength(text, 1), 2u);
    EXPECT_EQ(CharLength(text, 3), 3u);
    EXPECT_EQ(CharLength(text, 6), 4u);
    EXPECT_EQ(CharLength(text, 2), 1u); // inside a character: one stray byte
    EXPECT_EQ(CharLength(text, 10), 0u);
    EXPECT_EQ(CharsToBytes(text, 2), 3u);
    EXPECT_EQ(CharsToBytes(text, 9), 10u);

    struct Case {
        std::size_t max;
        std::size_t kept;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 3}, {6, 6}, {9, 6}, {10, 10}, {99, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        EXPECT_EQ(CutToBytes(text, c.max).size(), c.kept);
    }
    // A truncated sequence at the end is a character of its own and may be kept whole.
    EXPECT_EQ(CutToBytes(Bytes({'a', 0xE2, 0x82}), 2), "a");
}

TEST(PfTextCodec, CaseOfLatinGreekAndCyrillicLetters)
{
    struct Case {
        const char* lower;
        const char* upper;
    } cases[] = {
        {"c\u00E9sped", "C\u00C9SPED"},
        {"bord\u00FCre", "BORD\u00DCRE"},
        {"\u00FF\u0161\u0153\u017E", "\u0178\u0160\u0152\u017D"},
        {"\u0142\u0144\u013A", "\u0141\u0143\u0139"},
        {"\u03B1\u03C9", "\u0391\u03A9"},
        {"\u03AC\u03AD\u03AF\u03CA\u03CB\u03CC\u03CD\u03CE", "\u0386\u0388\u038A\u03AA\u03AB\u038C\u038E\u038F"},
        {"\u0434\u0451", "\u0414\u0401"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        EXPECT_EQ(MakeUpper(c.lower), c.upper);
        EXPECT_EQ(MakeLower(c.upper), c.lower);
    }
    EXPECT_EQ(MakeUpper("stra\u00DFe \u00F7 \u00B5"), "STRA\u00DFE \u00F7 \u00B5");
    EXPECT_EQ(MakeUpper(Bytes({'a', 0xFF, 'b'})), Bytes({'A', 0xFF, 'B'})); // invalid bytes kept
}

TEST(PfTextCodec, CompareNoCase)
{
    EXPECT_EQ(CompareNoCase("C\u00C9SPED", "c\u00E9sped"), 0);
    EXPECT_LT(CompareNoCase("apple", "Banana"), 0);
    EXPECT_GT(CompareNoCase("abc", "AB"), 0);
    EXPECT_LT(CompareNoCase("", "a"), 0);
    EXPECT_GT(CompareNoCase(Bytes({0xFF}), "\U0001F600"), 0); // stray bytes after every character
}

} // namespace

// Bytes of the Windows code pages against the characters their published
// tables give them.
struct CodePageCase {
    const char* name;
    int codePage;
    std::string bytes;
    std::string utf8;
};

class PfTextCodePage : public testing::TestWithParam<CodePageCase> {};

TEST_P(PfTextCodePage, DecodesAndEncodesBack)
{
    const CodePageCase& c = GetParam();
    EXPECT_TRUE(PfTextCodec::IsKnownCodePage(c.codePage));
    EXPECT_EQ(PfTextCodec::CodePageToUtf8(c.codePage, c.bytes), c.utf8);
    bool lossy = false;
    EXPECT_EQ(PfTextCodec::Utf8ToCodePage(c.codePage, c.utf8, &lossy), c.bytes);
    EXPECT_FALSE(lossy);
}

INSTANTIATE_TEST_SUITE_P(Pages, PfTextCodePage,
    testing::Values(
        // "Привет": П 0xCF, р 0xF0, и 0xE8, в 0xE2, е 0xE5, т 0xF2.
        CodePageCase{"Cyrillic1251", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2",
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        // "Łódź": Ł 0xA3, ó 0xF3, d, ź 0x9F.
        CodePageCase{"CentralEuropean1250", 1250, "\xA3\xF3" "d\x9F", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        // "日本" in Shift-JIS: 日 0x93FA, 本 0x967B; then an ASCII 'a'.
        CodePageCase{"Japanese932", 932, "\x93\xFA\x96\x7B" "a", "\xE6\x97\xA5\xE6\x9C\xAC" "a"},
        // Greek alpha 0xE1, Hebrew alef 0xE0, Thai ko kai 0xA1.
        CodePageCase{"Greek1253", 1253, "\xE1", "\xCE\xB1"},
        CodePageCase{"Hebrew1255", 1255, "\xE0", "\xD7\x90"},
        CodePageCase{"Thai874", 874, "\xA1", "\xE0\xB8\x81"},
        // Euro sign 0x80 and e acute 0xE9, as the Windows-1252 table.
        CodePageCase{"Western1252", 1252, "\x80\xE9", "\xE2\x82\xAC\xC3\xA9"}),
    [](const testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

TEST(PfTextCodec, CodePageRefusalsAndUnknownPages)
{
    // A lead byte without its trail byte and a byte 1251 leaves unassigned.
    EXPECT_EQ(PfTextCodec::CodePageToUtf8(932, "a\x93"), "a\xEF\xBF\xBD");
    EXPECT_EQ(PfTextCodec::CodePageToUtf8(1251, "\x98" "b"), "\xEF\xBF\xBD" "b");
    // A character the page cannot hold.
    bool lossy = false;
    EXPECT_EQ(PfTextCodec::Utf8ToCodePage(1251, "\xC3\xA9x", &lossy), "?x");
    EXPECT_TRUE(lossy);
    // A page not supported reads as Windows-1252.
    EXPECT_FALSE(PfTextCodec::IsKnownCodePage(437));
    EXPECT_EQ(PfTextCodec::CodePageToUtf8(437, "\xE9"), "\xC3\xA9");
}

// Search folding against Python's unicodedata (NFKD, marks dropped, casefold,
// NFKD and marks again), the table written from its answers.
TEST(PfTextCodec, FoldForSearchFoldsCaseAndAccentsByUnicodeRules)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"\xc3\x89rable rouge", "erable rouge"},
        {"\xc3\x89RABLE", "erable"},
        {"Stra\xc3\x9f" "e", "strasse"},
        {"\xef\xac\x81ne", "fine"},
        {"\xc3\x85ngstr\xc3\xb6m", "angstrom"},
        {"\xce\x86\xce\xb3\xce\xb9\xce\xbf\xcf\x82", "\xce\xb1\xce\xb3\xce\xb9\xce\xbf\xcf\x83"},
        {"\xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91", "\xcf\x83\xce\xbf\xcf\x86\xce\xb9\xce\xb1"},
        {"\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0", "\xd0\xb5\xd0\xbb\xd0\xba\xd0\xb0"},
        {"\xc4\xb0stanbul", "istanbul"},
        {"Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e", "creme brulee"},
        {"\xc7\x84", "dz"},
        {"\xef\xbd\x86\xef\xbd\x95\xef\xbd\x8c\xef\xbd\x8c", "full"},
        {"Dog Rose", "dog rose"},
        {"a_b%!", "a_b%!"},
        {"E\xcc\x81rable", "erable"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.in);
        EXPECT_EQ(PfTextCodec::FoldForSearch(k.in), k.out);
    }
    EXPECT_EQ(PfTextCodec::FoldForSearch(std::string("Ros\xff")), "ros\xef\xbf\xbd") << "invalid: U+FFFD";
    EXPECT_EQ(PfTextCodec::FoldForSearch(std::string("\xc3\x89\0x", 4)), "e\x7fx") << "a NUL counts";
    EXPECT_EQ(PfTextCodec::FoldForSearch(""), "");
}
