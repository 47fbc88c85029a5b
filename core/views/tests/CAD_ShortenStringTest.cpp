// Fitting texts into a width by an ellipsis in the middle, measured in a font
// whose widths are known: every one-byte character 10 pixels, every character
// of several bytes 20.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/views/CAD_ShortenString.h"

namespace {

// Checks text shortening against results worked out by hand, with a measure that needs no display
// or real font. The tests hand this measure to the shortening functions, which see widths only
// through it, so each expected string follows from adding tens and twenties. The first test runs a
// table through the whole operation, the later ones take the cutting of one field, long or
// malformed input and the lead byte check on their own. They share no state.
class FixedWidths : public KtTextWidth {
public:
    int64_t Width(std::string_view text) const override
    {
        int64_t width = 0;
        for (const char c : text) {
            // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
            // pass as one-byte characters.
            const auto byte = static_cast<unsigned char>(c);
            // A continuation byte (10xxxxxx) matches neither branch and adds nothing, so C3 A9
            // counts 20 once, at its first byte. A stray 0x80 is 0 wide, an invalid 0xFF 20.
            if (byte < 0x80)
                width += 10;
            else if ((byte & 0xC0) == 0xC0)
                width += 20;
        }
        return width;
    }
};

// A row whose expected text equals its input says that nothing is cut.
struct Case {
    const char* text;
    uint32_t width;
    const char* expected;
};

TEST(CAD_ShortenStringTest, FitsTextsByTheirFieldsAsWorkedOutByHand)
{
    const FixedWidths measure;
    // Widths: "W...w" 50, "W...w|w...w" 110, "..." 30, "|" 10.
    const Case cases[] = {
        { "abcdefghij", 100, "abcdefghij" },                       // exactly as wide: unchanged
        { "abcdefghijklmnopqrstuvwxyz", 49, "abcdefghijklmnopqrstuvwxyz" }, // below "W...w": not cut
        { "abcdefghijklmnopqrst", 100, "abc...rst" },               // both ends one short: 90 wide
        { "ab\xC3\xA9kkkkkkkkkk\xC3\xA9yz", 100, "ab\xC3\xA9...\xC3\xA9yz" }, // whole characters kept: 110
        { "|abcdefghijklmnopqrst", 120, "|abc...qrst" },            // empty left field
        { "ab|cdefghij|klmnopqrstuv", 120, "ab|cd...tuv" },         // the second bar is the right field's
        { "abcdefghijklmnopqrst|xy", 120, "ab...rst|xy" },          // the narrow right leaves its room
        { "abcdefghijklmnop|qrstuvwxyzABCDEF", 130, "a...p|q...EF" }, // both wide: halves
        { "abcdefghijklmnop|qrstuvwxyz", 100, "abcdefghijklmnop|qrstuvwxyz" }, // below "W...w|w...w"
        { "abcdefghij", 0, "abcdefghij" },
        { "abcdefghij", UINT32_MAX, "abcdefghij" },
        { "abcdefghijklmnopqrstuvwxyz", 0x80000000u, "abcdefghijklmnopqrstuvwxyz" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAD_ShortenString(measure, c.text, c.width), c.expected) << c.text << " in " << c.width;
}

TEST(CAD_ShortenStringTest, AFieldWithoutRoomIsTheEllipsisAlone)
{
    const FixedWidths measure;
    // The ellipsis itself is 30 wide, so the result may exceed the width asked for.
    EXPECT_EQ(CAD_ShortenMiddle(measure, "abcdefghij", 20), "...");
    EXPECT_EQ(CAD_ShortenMiddle(measure, "abcdefghij", 0), "...");
    EXPECT_EQ(CAD_ShortenMiddle(measure, "abcdefghij", -5), "...");
    // Even an empty text gets the ellipsis: this function does not first ask whether the text
    // fits.
    EXPECT_EQ(CAD_ShortenMiddle(measure, "", 100), "...");
}

TEST(CAD_ShortenStringTest, TheMiddleOfANarrowTextStopsAtTheTextsEnds)
{
    const FixedWidths measure;
    // The start already takes all three characters, and none is repeated after the ellipsis.
    EXPECT_EQ(CAD_ShortenMiddle(measure, "abc", 1000), "abc...");
    EXPECT_EQ(CAD_ShortenMiddle(measure, "\xC3\xA9\xC3\xA9", 1 << 30), "\xC3\xA9\xC3\xA9...");
}

TEST(CAD_ShortenStringTest, ALongTextAndInvalidBytesComeBackBoundedAndCut)
{
    const FixedWidths measure;
    const std::string longText(10000, 'x');
    const std::string fitted = CAD_ShortenString(measure, longText, 200);
    // 80 + 30 + 80 = 190 fits into 200; nine characters at both ends would need 210.
    EXPECT_EQ(fitted, std::string(8, 'x') + "..." + std::string(8, 'x'));
    const std::string invalid = std::string("ab") + "\xFF\xFE\x80\x80" + std::string(30, 'c');
    const std::string cut = CAD_ShortenString(measure, invalid, 100);
    // The input measures 20 + 40 + 0 + 300 = 360, so it has to be cut. Only the bound and the
    // ellipsis are checked, not which bytes remain.
    EXPECT_LE(measure.Width(cut), 100);
    EXPECT_NE(cut.find("..."), std::string::npos);
}

TEST(CAD_ShortenStringTest, ALeadByteBeginsACharacterOfSeveralBytes)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // True at 1, 3 and 6, where the characters of two, three and four bytes begin; the one-byte
    // 'a' is false.
    const bool expected[] = { false, true, false, true, false, false, true, false, false, false };
    for (int64_t i = 0; i < static_cast<int64_t>(text.size()); ++i)
        EXPECT_EQ(CAD_IsLeadByteAt(text, i), expected[i]) << i;
    // Indexes outside the text, including the one just past its end, answer false.
    EXPECT_FALSE(CAD_IsLeadByteAt(text, -1));
    EXPECT_FALSE(CAD_IsLeadByteAt(text, static_cast<int64_t>(text.size())));
    EXPECT_FALSE(CAD_IsLeadByteAt(text, INT64_MAX));
}

} // namespace
