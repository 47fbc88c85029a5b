// Code pages and escapes, against the Windows code page tables and the
// escape forms of the format ("\U+" four hex digits, "\M+" a page digit and
// four hex digits).
#include "core/dxf/DxfText.h"
#include "core/dxf/DxfWriter.h"

#include <gtest/gtest.h>

TEST(DxfText, CodePageNames)
{
    struct Case {
        const char* name;
        int page;
    } cases[] = {
        {"ANSI_1252", 1252}, {"ANSI_1251", 1251}, {"ANSI_1250", 1250}, {"ANSI_932", 932}, {"ANSI_936", 936},
        {"ANSI_949", 949},   {"ANSI_950", 950},   {"ANSI_874", 874},   {"ANSI_99999", 1252}, {"abc", 1252},
        {"", 1252},          {"ANSI_", 1252},     {"ANSI_1252x", 1252},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DxfText::CodePageOfName(c.name), c.page) << c.name;
}

TEST(DxfText, DecodesCodePagesAndEscapes)
{
    struct Case {
        std::string bytes;
        int page;
        std::string utf8;
    } cases[] = {
        {"B\xE4ume", 1252, "B\xC3\xA4ume"},                 // ä is 0xE4 in 1252
        {"\x80", 1252, "\xE2\x82\xAC"},                     // € is 0x80 in 1252
        {"\xC0", 1251, "\xD0\x90"},                         // А (U+0410) is 0xC0 in 1251
        {"\x8A\xBF", 932, "\xE6\xBC\xA2"},                  // 漢 (U+6F22) is 8ABF in 932
        {"x\\U+6F22y", 1252, "x\xE6\xBC\xA2y"},
        {"\\u+00e4", 1252, "\xC3\xA4"},
        {"\\U+D83D\\U+DE00", 1252, "\xF0\x9F\x98\x80"},     // a surrogate pair: U+1F600
        {"\\U+D800", 1252, "\\U+D800"},                     // a lone surrogate stays as written
        {"\\U+DC00x", 1252, "\\U+DC00x"},
        {"\\U+110000", 1252, "\xE1\x84\x80" "00"},          // four digits: U+1100, then "00"
        {"\\U+12", 1252, "\\U+12"},                         // too few digits
        {"\\M+18ABF", 1252, "\xE6\xBC\xA2"},                // page 1 is 932
        {"\\M+5BABA", 1252, "\xE6\xB1\x89"},                // page 5 is 936: 汉 (U+6C49) is BABA
        {"\\M+9ABCD", 1252, "\\M+9ABCD"},                   // no such page
        {"ok\xFF\xFE", 65001, "ok\xEF\xBF\xBD\xEF\xBF\xBD"}, // invalid UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(DxfText::Decode(c.bytes, c.page), c.utf8) << c.bytes;
}

TEST(DxfText, EncodesForTheReleases)
{
    struct Case {
        std::string utf8;
        std::string cp1252;
        std::string utf8Out;
    } cases[] = {
        {"B\xC3\xA4ume", "B\xE4ume", "B\xC3\xA4ume"},
        {"\xE2\x82\xAC", "\x80", "\xE2\x82\xAC"},
        {"\xE6\xBC\xA2", "\\U+6F22", "\xE6\xBC\xA2"},
        {"\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},
        {"a\nb\rc\td", "abcd", "abcd"},          // one line a value
        {"\xFF", "\\U+FFFD", "\xEF\xBF\xBD"},    // invalid input
        // A backslash that would start an escape is one itself; others stay.
        {"\\U+0041", "\\U+005CU+0041", "\\U+005CU+0041"},
        {"\\M+18ABF", "\\U+005CM+18ABF", "\\U+005CM+18ABF"},
        {"a\\Pb\\U+12", "a\\Pb\\U+12", "a\\Pb\\U+12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DxfText::EncodeWindows1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(DxfText::EncodeUtf8(c.utf8), c.utf8Out) << c.utf8;
        // What is written reads back.
        EXPECT_EQ(DxfText::Decode(DxfText::EncodeWindows1252(c.utf8), 1252), DxfText::Decode(c.utf8Out, 65001));
    }
}

TEST(DxfWriter, NumbersAtMost16Digits)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.0"},         {-0.0, "0.0"},       {1.0, "1.0"},           {0.5, "0.5"},
        {25.4, "25.4"},       {1e300, "1e+300"},   {-2.5e-7, "-2.5e-07"},  {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.3333333333333333"},         {123456789012345678.0, "1.234567890123457e+17"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DxfWriter::formatReal(c.value, 16), c.text) << c.value;
}
