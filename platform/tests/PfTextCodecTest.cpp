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
