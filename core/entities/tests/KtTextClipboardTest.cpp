// The clipboard's text and typed characters as the in-place editor inserts
// them, and what the text makes of them.
#include <gtest/gtest.h>

#include <string>

#include "core/entities/KtTextClipboard.h"
#include "core/entities/tests/KtDbTextTestAids.h"

namespace {

TEST(KtTextClipboard, PlainTextIsTakenUpToItsNul)
{
    struct Case {
        const char* name;
        // Rows with a NUL inside build the string with an explicit length, since a bare literal
        // would stop at its first NUL and the case would test nothing past it.
        std::string bytes;
        bool ok;
        std::string text;
    } cases[] = {
        {"plain", "Roses", true, "Roses"},
        {"CRLF kept for the text to split", "a\r\nb", true, "a\r\nb"},
        {"lone breaks kept", "a\rb\nc", true, "a\rb\nc"},
        {"ends at the NUL", std::string("ab\0cd", 5), true, "ab"},
        {"a NUL first is nothing", std::string("\0x", 2), true, ""},
        {"beyond the BMP", "\xF0\x9F\x8C\xB9", true, "\xF0\x9F\x8C\xB9"},
        {"Latin-1 bytes", "caf\xE9", false, ""},
        {"a cut sequence", "\xE2\x82", false, ""},
        {"an encoded surrogate", "\xED\xA0\x80", false, ""},
        {"an overlong slash", "\xC0\xAF", false, ""},
        {"bad bytes after the NUL do not count", std::string("ok\0\xFF", 4), true, "ok"},
        {"empty", "", true, ""},
    };
    for (const Case& c : cases) {
        // The result starts non-empty, so the refused rows, which expect an empty text, also prove
        // that a refusal clears what the caller's string held before.
        std::string text = "left over";
        EXPECT_EQ(KtTextFromClipboard(c.bytes, text), c.ok) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(KtTextClipboard, ATypedCharacterIsOneCodePoint)
{
    // Tab, carriage return and line feed pass as themselves. NUL, escape, delete, both ends of the
    // surrogate range and the first value past 0x10FFFF give an empty string, while 0x10FFFF
    // itself still encodes.
    struct Case {
        char32_t c;
        std::string utf8;
    } cases[] = {
        {U'a', "a"},         {0xE9, "\xC3\xA9"},   {0x20AC, "\xE2\x82\xAC"}, {0x1F339, "\xF0\x9F\x8C\xB9"},
        {U'\t', "\t"},       {U'\r', "\r"},        {U'\n', "\n"},            {0, ""},
        {0x1B, ""},          {0x7F, ""},           {0xD800, ""},             {0xDFFF, ""},
        {0x110000, ""},      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtTextTypedCharacter(c.c), c.utf8) << std::hex << static_cast<unsigned>(c.c);
}

TEST(KtTextClipboard, APastedTextEndsParagraphsAtEachBreak)
{
    KtFakeTextServices services;
    KtFakeTextHost host;
    KtDbText t;
    SetText(t, "ab");
    t.BeginInplaceEdit();
    // An empty selection between "a" and "b", so the paste has text on both sides to join.
    t.SetSelection(KtTextPos(0, 1), KtTextPos(0, 1));
    std::string text;
    // The 14 bytes end inside "tail": 7 for the letters and breaks, 4 for the flower, the NUL and
    // "ta". Hence the NUL, not the length, must end the text.
    ASSERT_TRUE(KtTextFromClipboard(std::string("x\r\ny\rz\n\xF0\x9F\x8C\xB9\0tail", 14), text));
    ASSERT_EQ(t.InsertText(text.c_str()), 1);
    // The last literal is in two pieces because "b" is a hex digit and would otherwise be read as
    // part of the \xB9 escape.
    EXPECT_EQ(RunTexts(t.fragments()), "[ax]|[y]|[z]|[\xF0\x9F\x8C\xB9" "b]");
    EXPECT_EQ(t.SelectionEnd(), KtTextPos(3, 1)) << "after the one character of the last line";
}

} // namespace
